#include "ui/accessible_parts.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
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

class MarkedAccessible final : public QAccessibleWidget {
public:
    MarkedAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    QString text(QAccessible::Text t) const override
    {
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty() && role() == QAccessible::Button) {
            if (auto* b = qobject_cast<QAbstractButton*>(widget()); b && !b->text().isEmpty())
                return b->text().remove(u'&');
            QStringList parts;
            labelTexts(const_cast<MarkedAccessible*>(this), parts);
            s = parts.join(u", "_s);
        }
        return s;
    }

    QStringList actionNames() const override
    {
        return role() == QAccessible::Button ? QStringList{pressAction()} : QAccessibleWidget::actionNames();
    }

    // A press is the key a person presses on the focused card.
    void doAction(const QString& action) override
    {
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

QAccessibleInterface* markedAccessible(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    const QVariant role = widget->property(kRoleProperty);
    return role.isValid() ? new MarkedAccessible(widget, QAccessible::Role(role.toInt())) : nullptr;
}

void mark(QWidget& widget, QAccessible::Role role)
{
    [[maybe_unused]] static const bool installed = (QAccessible::installFactory(markedAccessible), true);
    widget.setProperty(kRoleProperty, int(role));
}

} // namespace

void readAsOneButton(QWidget& card)
{
    mark(card, QAccessible::Button);
}

void readAsChoices(QWidget& row)
{
    mark(row, QAccessible::Grouping);
}

} // namespace ztl
