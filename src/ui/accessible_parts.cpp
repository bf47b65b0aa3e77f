#include "ui/accessible_parts.h"

#include "api/strings_store.h"
#include "core/interface_language.h"
#include "ui/segmented_choice.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QHash>
#include <QPointer>
#include <QKeyEvent>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

constexpr const char* kRoleProperty = "ztlAccessibleRole";

// The labels' texts under `iface`, in the order of the tree.
void labelTexts(QAccessibleInterface* iface, QStringList& out, int depth = 0)
{
    if (!iface || depth > 8)
        return;
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        if (!child || child->state().invisible)
            continue;
        if (child->role() == QAccessible::StaticText) {
            if (const QString t = child->text(QAccessible::Name).simplified(); !t.isEmpty())
                out.append(t);
        } else {
            labelTexts(child, out, depth + 1);
        }
    }
}

// Holds a widget's painted elements for its interface, and dies with the widget.
class PaintedElements final : public QObject {
public:
    PaintedElements(QWidget& widget, std::function<QList<PaintedElement>()> elements)
        : QObject(&widget), list(std::move(elements))
    {
        setObjectName(u"ztlPaintedElements"_s);
    }
    std::function<QList<PaintedElement>()> list;
};

PaintedElements* elementsOf(QWidget* widget)
{
    return widget ? widget->findChild<PaintedElements*>(u"ztlPaintedElements"_s, Qt::FindDirectChildrenOnly) : nullptr;
}

// One painted element: read-only text at its place in the widget.
class ElementAccessible final : public QAccessibleInterface {
public:
    ElementAccessible(QWidget* widget, int index) : m_widget(widget), m_index(index) {}

    bool isValid() const override { return m_widget && m_index < int(elements().size()); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_widget ? m_widget->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_widget.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? elements().value(m_index).name : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!m_widget)
            return {};
        const QRect r = elements().value(m_index).rect;
        return QRect(m_widget->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = !m_widget || !m_widget->isVisible();
        s.readOnly = true;
        return s;
    }

private:
    QList<PaintedElement> elements() const
    {
        PaintedElements* e = elementsOf(m_widget);
        return e ? e->list() : QList<PaintedElement>();
    }
    QPointer<QWidget> m_widget;
    int m_index;
};

class MarkedAccessible final : public QAccessibleWidget {
public:
    MarkedAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    mutable QHash<int, QAccessible::Id> m_elements;

    QComboBox* comboBox() const { return role() == QAccessible::ComboBox ? qobject_cast<QComboBox*>(widget()) : nullptr; }

    QAbstractButton* segment() const
    {
        return role() == QAccessible::RadioButton ? qobject_cast<QAbstractButton*>(widget()) : nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        if (auto* combo = comboBox(); combo && t == QAccessible::Value)
            return combo->currentText();
        QString s = QAccessibleWidget::text(t);
        if (auto* b = segment(); b && t == QAccessible::Name && s.isEmpty())
            return b->text().remove(u'&');
        if (t == QAccessible::Name && s.isEmpty() && role() == QAccessible::Button) {
            if (auto* b = qobject_cast<QAbstractButton*>(widget()); b && !b->text().isEmpty())
                return b->text().remove(u'&');
            QStringList parts;
            labelTexts(const_cast<MarkedAccessible*>(this), parts);
            s = parts.join(u", "_s);
        }
        return s;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (auto* combo = comboBox()) {
            s.expandable = true;
            s.expanded = combo->view()->isVisible();
        }
        if (auto* b = segment()) {
            s.checkable = true;
            s.checked = b->isChecked();
        }
        return s;
    }

    ~MarkedAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_elements))
            QAccessible::deleteAccessibleInterface(id);
    }

    // A drop-down's one child is its list, as in Qt's own interface; a painted widget's are its
    // elements.
    int childCount() const override
    {
        if (comboBox())
            return 1;
        if (PaintedElements* e = elementsOf(widget()))
            return int(e->list().size());
        return QAccessibleWidget::childCount();
    }
    QAccessibleInterface* child(int index) const override
    {
        if (auto* combo = comboBox())
            return index == 0 ? QAccessible::queryAccessibleInterface(combo->view()) : nullptr;
        if (elementsOf(widget())) {
            if (index < 0 || index >= childCount())
                return nullptr;
            if (!m_elements.contains(index))
                m_elements.insert(index, QAccessible::registerAccessibleInterface(new ElementAccessible(widget(), index)));
            return QAccessible::accessibleInterface(m_elements.value(index));
        }
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (auto* combo = comboBox())
            return child && child->object() == combo->view() ? 0 : -1;
        if (elementsOf(widget())) {
            for (auto it = m_elements.cbegin(); it != m_elements.cend(); ++it) {
                if (QAccessible::accessibleInterface(it.value()) == child)
                    return it.key();
            }
            return -1;
        }
        return QAccessibleWidget::indexOfChild(child);
    }

    QStringList actionNames() const override
    {
        if (comboBox())
            return {showMenuAction(), pressAction()};
        if (segment())
            return {pressAction(), toggleAction()};
        return role() == QAccessible::Button ? QStringList{pressAction()} : QAccessibleWidget::actionNames();
    }

    // A press is the key a person presses on the focused card.
    void doAction(const QString& action) override
    {
        if (auto* combo = comboBox(); combo && (action == showMenuAction() || action == pressAction())) {
            combo->showPopup();
            return;
        }
        if (auto* b = segment(); b && (action == pressAction() || action == toggleAction())) {
            if (!b->isChecked())
                b->click();
            return;
        }
        if (action != pressAction() || role() != QAccessible::Button) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (auto* b = qobject_cast<QAbstractButton*>(widget())) {
            b->click();
            return;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, u" "_s);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, u" "_s);
        QCoreApplication::sendEvent(widget(), &press);
        QCoreApplication::sendEvent(widget(), &release);
    }
};

// Asked for each class of a widget from its own up: a marked widget first, then what the widget
// is (a segment of a segmented choice: it may be asked for while the button is still being
// made, its parent already set), and a frame that no class below it gave an interface.
QAccessibleInterface* markedAccessible(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (const QVariant role = widget->property(kRoleProperty); role.isValid())
        return new MarkedAccessible(widget, QAccessible::Role(role.toInt()));
    if (qobject_cast<SegmentedChoice*>(widget))
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    if (qobject_cast<QAbstractButton*>(widget) && qobject_cast<SegmentedChoice*>(widget->parentWidget()))
        return new MarkedAccessible(widget, QAccessible::RadioButton);
    if (className == u"QFrame"_s)
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    return nullptr;
}

void mark(QWidget& widget, QAccessible::Role role)
{
    installAccessibleRoles();
    widget.setProperty(kRoleProperty, int(role));
}

} // namespace

void installAccessibleRoles()
{
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    QAccessible::installFactory(markedAccessible);
}

void readAsOneButton(QWidget& card)
{
    mark(card, QAccessible::Button);
}

void readAsNamedComboBox(QComboBox& combo)
{
    mark(combo, QAccessible::ComboBox);
}

void readPaintedElements(QWidget& widget, QAccessible::Role role, std::function<QList<PaintedElement>()> elements)
{
    new PaintedElements(widget, std::move(elements));
    mark(widget, role);
}

QString trendText(const QList<double>& values, const std::function<QString(double)>& valueText)
{
    if (values.isEmpty())
        return {};
    const double first = values.first(), last = values.last();
    const QString way = last > first   ? localized(u"în creștere"_s)
                        : last < first ? localized(u"în scădere"_s)
                                       : localized(u"constant"_s);
    return StringsStore::text(u"De la %@ la %@"_s, {valueText(first), valueText(last)}) + u", "_s + way;
}

} // namespace ztl
