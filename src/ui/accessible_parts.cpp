#include "ui/accessible_parts.h"

#include "api/strings_store.h"
#include "core/interface_language.h"
#include "ui/accessible_lists.h"
#include "ui/list_parts.h"
#include "ui/segmented_choice.h"
#include "ui/sheets.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QApplication>
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHash>
#include <QPointer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QValidator>
#include <QWidget>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

constexpr const char* kRoleProperty = "ztlAccessibleRole";
constexpr const char* kSelectedProperty = "ztlAccessibleSelected";
constexpr const char* kDisclosureProperty = "ztlAccessibleDisclosure";
constexpr const char* kAnnouncementProperty = "ztlAnnouncement";
const QString kAnnouncerName = u"ztlAnnouncer"_s;

// What a window tells in passing: a notification, which a screen reader speaks (its name) each
// time it shows. Changes of a name or a description reach Orca from Qt 6.4 without their new
// text, and only those of the focused control are spoken.
class AnnouncerAccessible final : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(QWidget* announcer) : QAccessibleWidget(announcer, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return widget()->property(kAnnouncementProperty).toString();
        return QAccessibleWidget::text(t);
    }
};

// The labels' texts under `iface`, in the order of the tree.
void labelTexts(QAccessibleInterface* iface, QStringList& out, int depth = 0);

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

constexpr const char* kHidesLabelsProperty = "ztlAccessibleHidesLabels";

// A card read as one button is named by its labels, so they are not its children too: a screen
// reader would read them again beside it (Orca reads a page's loose labels as it enters it).
// Nor are those of a card whose texts its name, its description or its controls say.
bool hidesLabels(QWidget* w)
{
    if (w->property(kHidesLabelsProperty).toBool())
        return true;
    const QVariant role = w->property(kRoleProperty);
    return role.isValid() && (role.toInt() == QAccessible::Button || role.toInt() == QAccessible::RadioButton)
           && !elementsOf(w);
}

// A label, or a part of a card that holds only labels (a note's texts, a row of texts and
// icons): nothing in it the keyboard reaches or a screen reader reads on its own.
bool onlyTexts(const QWidget* w)
{
    if (qobject_cast<const QLabel*>(w))
        return true;
    if ((w->focusPolicy() & Qt::TabFocus) || w->property(kRoleProperty).isValid() || elementsOf(const_cast<QWidget*>(w)))
        return false;
    const QString className = QString::fromLatin1(w->metaObject()->className());
    if (className != u"QWidget"_s && className != u"QFrame"_s)
        return false;
    for (const QObject* child : w->children()) {
        auto* cw = qobject_cast<const QWidget*>(child);
        if (cw && !cw->isWindow() && !onlyTexts(cw))
            return false;
    }
    return true;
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

class MarkedAccessible : public QAccessibleWidget {
public:
    MarkedAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    mutable QHash<int, QAccessible::Id> m_elements;

    QComboBox* comboBox() const { return role() == QAccessible::ComboBox ? qobject_cast<QComboBox*>(widget()) : nullptr; }
    bool pressable() const { return role() == QAccessible::Button || role() == QAccessible::RadioButton; }

    QAbstractButton* segment() const
    {
        if (role() != QAccessible::RadioButton || !qobject_cast<SegmentedChoice*>(widget()->parentWidget()))
            return nullptr;
        return qobject_cast<QAbstractButton*>(widget());
    }

    QString text(QAccessible::Text t) const override
    {
        if (auto* combo = comboBox(); combo && t == QAccessible::Value)
            return combo->currentText();
        QString s = QAccessibleWidget::text(t);
        // With no label to be named by, the choice is all there is to say.
        if (auto* combo = comboBox(); combo && t == QAccessible::Name && s.isEmpty())
            return combo->currentText();
        if (t == QAccessible::Name && s.isEmpty() && role() == QAccessible::Heading) {
            if (auto* label = qobject_cast<QLabel*>(widget()))
                return label->text();
        }
        if (auto* b = segment(); b && t == QAccessible::Name && s.isEmpty())
            return spokenText(b->text().remove(u'&'));
        if (t == QAccessible::Name && s.isEmpty() && pressable()) {
            if (auto* b = qobject_cast<QAbstractButton*>(widget()); b && !b->text().isEmpty())
                return spokenText(b->text().remove(u'&'));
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
        if (const QVariant selected = widget()->property(kSelectedProperty); selected.isValid()) {
            s.selectable = true;
            s.selected = selected.toBool();
            s.checkable = true;
            s.checked = s.selected;
        }
        if (widget()->property(kDisclosureProperty).toBool()) {
            if (auto* b = qobject_cast<QAbstractButton*>(widget())) {
                s.expandable = true;
                s.expanded = b->isChecked();
            }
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

    // The widget's children as Qt's own interface has them, its labels left out unless asked.
    QList<QAccessibleInterface*> widgetChildren(bool withLabels) const
    {
        QList<QAccessibleInterface*> out;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface* c = QAccessibleWidget::child(i);
            auto* w = c ? qobject_cast<QWidget*>(c->object()) : nullptr;
            if (c && (withLabels || !w || !onlyTexts(w)))
                out.append(c);
        }
        return out;
    }
    QList<QAccessibleInterface*> shownChildren() const { return widgetChildren(false); }

    // A drop-down's one child is its list, as in Qt's own interface; a painted widget's are its
    // child widgets (a button over the painting), then its elements; a card's, its widgets but
    // its labels.
    int childCount() const override
    {
        if (comboBox())
            return 1;
        if (PaintedElements* e = elementsOf(widget()))
            return QAccessibleWidget::childCount() + int(e->list().size());
        if (hidesLabels(widget()))
            return int(shownChildren().size());
        return QAccessibleWidget::childCount();
    }
    QAccessibleInterface* child(int index) const override
    {
        if (auto* combo = comboBox())
            return index == 0 ? QAccessible::queryAccessibleInterface(combo->view()) : nullptr;
        if (hidesLabels(widget()))
            return shownChildren().value(index);
        if (elementsOf(widget())) {
            const int widgets = QAccessibleWidget::childCount();
            if (index < widgets)
                return QAccessibleWidget::child(index);
            if (index >= childCount())
                return nullptr;
            const int element = index - widgets;
            if (!m_elements.contains(element))
                m_elements.insert(element, QAccessible::registerAccessibleInterface(new ElementAccessible(widget(), element)));
            return QAccessible::accessibleInterface(m_elements.value(element));
        }
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (auto* combo = comboBox())
            return child && child->object() == combo->view() ? 0 : -1;
        if (elementsOf(widget())) {
            if (child && child->object())
                return QAccessibleWidget::indexOfChild(child);
            for (auto it = m_elements.cbegin(); it != m_elements.cend(); ++it) {
                if (QAccessible::accessibleInterface(it.value()) == child)
                    return QAccessibleWidget::childCount() + it.key();
            }
            return -1;
        }
        if (hidesLabels(widget()))
            return int(shownChildren().indexOf(const_cast<QAccessibleInterface*>(child)));
        return QAccessibleWidget::indexOfChild(child);
    }

    QStringList actionNames() const override
    {
        if (comboBox())
            return {showMenuAction(), pressAction()};
        if (segment())
            return {pressAction(), toggleAction()};
        return pressable() ? QStringList{pressAction()} : QAccessibleWidget::actionNames();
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
        if (action != pressAction() || !pressable()) {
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

void labelTexts(QAccessibleInterface* iface, QStringList& out, int depth)
{
    if (!iface || depth > 8)
        return;
    // A card's labels are its name: asked of the card itself, as they are not its children.
    auto* card = dynamic_cast<MarkedAccessible*>(iface);
    QList<QAccessibleInterface*> children;
    if (card && hidesLabels(qobject_cast<QWidget*>(card->object()))) {
        children = card->widgetChildren(true);
    } else {
        for (int i = 0; i < iface->childCount(); ++i)
            children.append(iface->child(i));
    }
    for (QAccessibleInterface* child : std::as_const(children)) {
        if (!child || child->state().invisible)
            continue;
        if (child->role() == QAccessible::StaticText) {
            if (const QString t = spokenText(child->text(QAccessible::Name)); !t.isEmpty())
                out.append(t);
        } else {
            labelTexts(child, out, depth + 1);
        }
    }
}

// A control's value as a read-only text with no selection and no cursor: the only way some
// values reach the screen reader over AT-SPI.
class ValueText : public QAccessibleTextInterface {
public:
    virtual QString value() const = 0;

    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override
    {
        const QString v = value();
        start = std::clamp(start, 0, int(v.size()));
        end = end < 0 ? int(v.size()) : std::clamp(end, start, int(v.size()));
        return v.mid(start, end - start);
    }
    int characterCount() const override { return int(value().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }
};

// A drop-down's value as its read-only text too: over AT-SPI the value text reaches the screen
// reader only so (Orca reads a combo box's text when its list offers no selection).
class ComboAccessible final : public MarkedAccessible, public ValueText {
public:
    explicit ComboAccessible(QComboBox* combo) : MarkedAccessible(combo, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return MarkedAccessible::interface_cast(t);
    }

    QString value() const override { return comboBox() ? comboBox()->currentText() : QString(); }

    using MarkedAccessible::text;
    using ValueText::text;
};

// A date field's value is the date it shows, as its text: Qt reads it as a number (0.0), and
// its changes by the keys reach the screen reader as nothing it speaks.
class DateAccessible final : public QAccessibleWidget, public ValueText {
public:
    explicit DateAccessible(QDateEdit* field) : QAccessibleWidget(field, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString value() const override { return static_cast<QDateEdit*>(widget())->text(); }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? value() : QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        return s;
    }

    using ValueText::text;
};

// Whether a text has a letter or a digit to say (not a dash alone).
bool saysSomething(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); });
}

// Every line field. Qt's own interface gives each offset of a field's text an empty run of
// attributes, and a screen reader that reads a line run by run (Orca, by language) then drops
// the last character of every value: "90" reads "9", "Spate" "Spat". Here the text is one run,
// whole. While the field hides its text (a password) it offers no text interface: Qt's hands
// the screen reader every typed character in its text-changed events, and Orca speaks them (it
// expects the toolkit to send bullets), while Qt's bridge sends no text event for an object
// without one. Named by its placeholder when nothing else names it.
class FieldAccessible final : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface {
public:
    explicit FieldAccessible(QLineEdit* field) : QAccessibleWidget(field, QAccessible::EditableText)
    {
        addControllingSignal(u"textChanged(const QString&)"_s);
        addControllingSignal(u"returnPressed()"_s);
    }

    QLineEdit* field() const { return static_cast<QLineEdit*>(widget()); }
    bool hidden() const { return field()->echoMode() != QLineEdit::Normal; }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return hidden() ? nullptr : static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return hidden() ? nullptr : static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return hidden() ? QString() : field()->text();
        QString s = QAccessibleWidget::text(t);
        // The placeholder describes the field only while it shows, in an empty field: read
        // after a value, it is a second name ("Nume text, Popescu selected, Nume *"). A dash
        // that only marks the field empty says nothing: read, it sounds like a value.
        if (s.isEmpty() && (t == QAccessible::Name || (t == QAccessible::Description && field()->text().isEmpty()))
            && saysSomething(field()->placeholderText()))
            s = field()->placeholderText();
        return s;
    }
    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        QString checked = text;
        int at = 0;
        if (const QValidator* v = field()->validator(); v && v->validate(checked, at) != QValidator::Acceptable)
            return;
        field()->setText(checked);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.readOnly = field()->isReadOnly();
        s.passwordEdit = hidden();
        s.selectableText = true;
        return s;
    }

    // One run without attributes over the whole text.
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }
    QString text(int start, int end) const override
    {
        if (hidden())
            return {};
        const QString all = field()->text();
        start = std::clamp(start, 0, int(all.size()));
        end = end < 0 ? int(all.size()) : std::clamp(end, start, int(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return hidden() ? 0 : int(field()->text().size()); }
    int cursorPosition() const override { return hidden() ? 0 : field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        if (index != 0 || !field()->hasSelectedText())
            return;
        *start = field()->selectionStart();
        *end = field()->selectionEnd();
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            field()->deselect();
    }
    void setSelection(int index, int start, int end) override
    {
        if (index == 0)
            field()->setSelection(start, end - start);
    }
    // -2 is the caret's offset.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return QAccessibleTextInterface::textBeforeOffset(offset == -2 ? cursorPosition() : offset, type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return QAccessibleTextInterface::textAfterOffset(offset == -2 ? cursorPosition() : offset, type, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return QAccessibleTextInterface::textAtOffset(offset == -2 ? cursorPosition() : offset, type, start, end);
    }
    // Measured from the caret, where the field has scrolled its text to.
    QRect characterRect(int offset) const override
    {
        const QString shown = text(0, -1);
        if (offset < 0 || offset >= shown.size())
            return {};
        const QFontMetrics metrics(field()->font());
        const QRect caret = field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int x = caret.center().x() + metrics.horizontalAdvance(shown.left(offset))
                      - metrics.horizontalAdvance(shown.left(field()->cursorPosition()));
        const QRect r(x, caret.top(), metrics.horizontalAdvance(shown.mid(offset, 1)), metrics.height());
        return QRect(field()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override { return field()->cursorPositionAt(field()->mapFromGlobal(point)); }
    void scrollToSubstring(int start, int end) override
    {
        field()->setCursorPosition(end);
        field()->setCursorPosition(start);
    }

    // Its children are the buttons of its actions that say what they do: an icon that only
    // decorates (a search glass) is no nameless button to the screen reader.
    QList<QAccessibleInterface*> shownChildren() const
    {
        QList<QAccessibleInterface*> out;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface* c = QAccessibleWidget::child(i);
            if (c && !(c->role() == QAccessible::Button && c->text(QAccessible::Name).isEmpty()))
                out.append(c);
        }
        return out;
    }
    int childCount() const override { return int(shownChildren().size()); }
    QAccessibleInterface* child(int index) const override { return shownChildren().value(index); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return int(shownChildren().indexOf(const_cast<QAccessibleInterface*>(child)));
    }

    void deleteText(int start, int end) override { field()->setText(field()->text().remove(start, end - start)); }
    void insertText(int offset, const QString& text) override { field()->setText(field()->text().insert(offset, text)); }
    void replaceText(int start, int end, const QString& text) override
    {
        field()->setText(field()->text().replace(start, end - start, text));
    }
};

// The button of a field's action: named by its action, the field's own clear button as the
// search boxes' clear button is ("Șterge căutarea": only search fields offer one); pressed as
// the action.
class FieldActionAccessible final : public QAccessibleWidget {
public:
    explicit FieldActionAccessible(QToolButton* button) : QAccessibleWidget(button, QAccessible::Button) {}
    QAction* action() const { return static_cast<QToolButton*>(widget())->defaultAction(); }
    QString text(QAccessible::Text t) const override
    {
        QString s = QAccessibleWidget::text(t);
        if (t != QAccessible::Name || !s.isEmpty() || !action())
            return s;
        // Qt's own name for the clear button's action.
        if (action()->objectName() == u"_q_qlineeditclearaction"_s)
            return localized(u"Șterge căutarea"_s);
        return spokenText(action()->text().remove(u'&'));
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && action())
            action()->trigger();
    }
};

// A dialog shown inside another (a sheet's content) is a part of that sheet: as a second,
// nameless dialog the screen reader says "dialog" again as the focus enters it.
class DialogAccessible final : public QAccessibleWidget {
public:
    explicit DialogAccessible(QDialog* dialog) : QAccessibleWidget(dialog, QAccessible::Dialog) {}
    QAccessible::Role role() const override { return widget()->isWindow() ? QAccessible::Dialog : QAccessible::Grouping; }
};

// A grouping (a card, a stack) that hands its focus to a control inside it (a field on its card)
// does not say it holds the focus itself: Qt's widgets report the focus of their proxy, and the
// screen reader hears a nameless panel focused around the field.
class GroupingAccessible final : public QAccessibleWidget {
public:
    explicit GroupingAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Grouping) {}
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (widget()->focusProxy())
            s.focused = false;
        return s;
    }
};

// Qt selects a field's text as Tab reaches it, in the field's focus-in, and so tells the screen
// reader of that selection and of the caret before it tells of the focus: Orca then moves its
// focus to the field in silence with the caret and takes the focus that follows for one it has,
// and an empty field is never said. (Telling the focus first as well does not help: Orca drops
// the first of two alike focus events.) While a reader runs the field gets its focus-in without
// the selection, which it gets once Qt has told of the focus, unless a key has changed the field
// in between.
class FocusBeforeCaret final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::FocusIn || !QAccessible::isActive())
            return false;
        auto* field = qobject_cast<QLineEdit*>(watched);
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (!field || !field->inputMask().isEmpty() || field->hasSelectedText()
            || (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::ShortcutFocusReason))
            return false;
        QFocusEvent quiet(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(field, &quiet);
        QTimer::singleShot(0, field, [field, text = field->text(), caret = field->cursorPosition()] {
            if (field->hasFocus() && !field->hasSelectedText() && field->text() == text && field->cursorPosition() == caret)
                field->selectAll();
        });
        return true;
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
    if (auto* list = qobject_cast<SectionedListView*>(widget))
        return sectionedListAccessible(*list);
    if (const QVariant role = widget->property(kRoleProperty); role.isValid()) {
        if (auto* combo = qobject_cast<QComboBox*>(widget); combo && role.toInt() == QAccessible::ComboBox)
            return new ComboAccessible(combo);
        return new MarkedAccessible(widget, QAccessible::Role(role.toInt()));
    }
    if (auto* field = qobject_cast<QLineEdit*>(widget); field && className == u"QLineEdit"_s)
        return new FieldAccessible(field);
    if (auto* button = qobject_cast<QToolButton*>(widget); button && className == u"QLineEditIconButton"_s)
        return new FieldActionAccessible(button);
    if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && className == u"QDialog"_s)
        return new DialogAccessible(dialog);
    if (qobject_cast<SegmentedChoice*>(widget))
        return new GroupingAccessible(widget);
    // Every drop-down is named by its label (a form row's, a buddy's) and valued by its choice:
    // Qt's own on Linux says the choice for both.
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && className == u"QComboBox"_s)
        return new ComboAccessible(combo);
    if (auto* date = qobject_cast<QDateEdit*>(widget); date && className == u"QDateEdit"_s)
        return new DateAccessible(date);
    if (widget->objectName() == kAnnouncerName && className == u"QWidget"_s)
        return new AnnouncerAccessible(widget);
    if (qobject_cast<QAbstractButton*>(widget) && qobject_cast<SegmentedChoice*>(widget->parentWidget()))
        return new MarkedAccessible(widget, QAccessible::RadioButton);
    // A stack of screens is a layered pane to Qt, which Orca names on every move into it ("layered
    // pane"); an unnamed grouping it passes over in silence, and the page on top says its title.
    if (className == u"QFrame"_s || className == u"QStackedWidget"_s)
        return new GroupingAccessible(widget);
    return nullptr;
}

void mark(QWidget& widget, QAccessible::Role role)
{
    installAccessibleRoles();
    widget.setProperty(kRoleProperty, int(role));
}

QtMessageHandler g_passOn = nullptr;

// A hidden password field has no text interface (FieldAccessible), and Qt's bridge warns at each
// of its caret moves: an expected warning, not passed on.
void dropSecretCaretWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && context.category && qstrcmp(context.category, "qt.accessibility.atspi") == 0
        && message.startsWith(u"Sending TextCaretMoved from object that does not implement text interface"_s))
        return;
    if (g_passOn)
        g_passOn(type, context, message);
    else
        std::fputs(qPrintable(qFormatLogMessage(type, context, message) + u'\n'), stderr);
}

} // namespace

void installAccessibleRoles()
{
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    QAccessible::installFactory(markedAccessible);
    QCoreApplication::instance()->installEventFilter(new FocusBeforeCaret(QCoreApplication::instance()));
    g_passOn = qInstallMessageHandler(dropSecretCaretWarning);
    installCurrentRowReader(*QCoreApplication::instance());
}

void readAsOneButton(QWidget& card)
{
    mark(card, QAccessible::Button);
}

void readAsSecret(QLineEdit&)
{
    installAccessibleRoles();
}

void readAnew(QWidget& widget)
{
    QAccessibleEvent gone(&widget, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&gone);
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(&widget)));
    if (!widget.isVisible())
        return;
    QAccessibleEvent come(&widget, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&come);
    if (widget.hasFocus()) {
        QAccessibleEvent focus(&widget, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void readAsDisclosure(QAbstractButton& button)
{
    mark(button, QAccessible::Button);
    button.setProperty(kDisclosureProperty, true);
    QObject::connect(&button, &QAbstractButton::toggled, &button, [&button] {
        QAccessible::State changed;
        changed.expanded = true;
        QAccessibleStateChangeEvent event(&button, changed);
        QAccessible::updateAccessibility(&event);
    });
}

void readAsFacts(QWidget& card, const QString& title, const QStringList& facts)
{
    mark(card, QAccessible::Grouping);
    card.setProperty(kHidesLabelsProperty, true);
    card.setFocusPolicy(Qt::TabFocus);
    // Told again (new figures), a card changes only what differs: each change is an event the
    // screen reader queues.
    if (const QString name = spokenText(title); card.accessibleName() != name)
        card.setAccessibleName(name);
    // One sentence each: a pause between the facts, none inside one ("Cardio, 25 dec., 52min").
    QStringList said;
    for (const QString& fact : facts) {
        QString t = spokenText(fact);
        if (t.isEmpty())
            continue;
        if (!t.endsWith(u'.') && !t.endsWith(u'!') && !t.endsWith(u'?'))
            t += u'.';
        said.append(t);
    }
    if (const QString description = said.join(u' '); card.accessibleDescription() != description)
        card.setAccessibleDescription(description);
}

void keepLabelsInControls(QWidget& card)
{
    if (!card.property(kRoleProperty).isValid())
        mark(card, QAccessible::Grouping);
    card.setProperty(kHidesLabelsProperty, true);
}

QString shownTexts(const QWidget& card)
{
    QStringList said;
    for (const QLabel* label : card.findChildren<QLabel*>()) {
        if (label->isHidden())
            continue;
        if (const QString t = spokenText(label->text()); !t.isEmpty())
            said.append(t);
    }
    return said.join(u", "_s);
}

void readAsImage(QWidget& widget)
{
    mark(widget, QAccessible::Graphic);
}

void readAsHeading(QWidget& label)
{
    mark(label, QAccessible::Heading);
}

void readAsPage(QWidget& page)
{
    mark(page, QAccessible::Grouping);
}

void readAsOneChoice(QWidget& card)
{
    mark(card, QAccessible::RadioButton);
}

void setReadSelected(QWidget& card, bool selected)
{
    const QVariant was = card.property(kSelectedProperty);
    card.setProperty(kSelectedProperty, selected);
    if (was.isValid() && was.toBool() == selected)
        return;
    QAccessible::State changed;
    changed.selected = true;
    changed.checked = true;
    QAccessibleStateChangeEvent event(&card, changed);
    QAccessible::updateAccessibility(&event);
}

QString spokenText(const QString& text)
{
    QString s = text;
    for (const QChar symbol : {QChar(u'⚙'), QChar(u'★'), QChar(u'☆'), QChar(u'›')})
        s.remove(symbol);
    s = s.simplified();
    if (s.isEmpty())
        return s;
    const QChar first = s.front();
    if (first != u'↑' && first != u'↓' && first != u'→')
        return s;
    const QString rest = s.mid(1).trimmed();
    if (first == u'→')
        return rest;
    const QString way = localized(first == u'↑' ? u"în creștere"_s : u"în scădere"_s);
    return rest.isEmpty() ? way : way + u", "_s + rest;
}

void readAsNamedComboBox(QComboBox& combo)
{
    mark(combo, QAccessible::ComboBox);
    // Only a person's choice (the list, the arrows, the wheel) is said: filling by code is not.
    QObject::connect(&combo, &QComboBox::activated, &combo, [&combo] { announce(combo, combo.currentText()); });
}

void readPaintedElements(QWidget& widget, QAccessible::Role role, std::function<QList<PaintedElement>()> elements)
{
    new PaintedElements(widget, std::move(elements));
    mark(widget, role);
}

void announce(QWidget& near, const QString& text)
{
    if (!QAccessible::isActive() || text.isEmpty())
        return;
    installAccessibleRoles();
    // In the desktop window, also for a sheet's text: Orca reads a notification inside a dialog
    // after the dialog's name and every loose label in it.
    QWidget* window = desktopWindowOf(&near);
    while (qobject_cast<QDialog*>(window) && window->parentWidget())
        window = desktopWindowOf(window->parentWidget());
    if (!window)
        return;
    auto* announcer = window->findChild<QWidget*>(kAnnouncerName, Qt::FindDirectChildrenOnly);
    if (!announcer) {
        // Shown, one pixel under everything else, out of the keyboard's and the mouse's way: Orca
        // speaks only what is showing. Qt tells of its first showing itself, with the text.
        announcer = new QWidget(window);
        announcer->setObjectName(kAnnouncerName);
        announcer->setFocusPolicy(Qt::NoFocus);
        announcer->setAttribute(Qt::WA_TransparentForMouseEvents);
        announcer->setGeometry(0, 0, 1, 1);
        announcer->setProperty(kAnnouncementProperty, text);
        announcer->lower();
        announcer->show();
        if (window->isVisible())
            return;
    }
    announcer->setProperty(kAnnouncementProperty, text);
    QAccessibleEvent shown(announcer, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

void clearAnnouncements()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* announcer = window->findChild<QWidget*>(kAnnouncerName, Qt::FindDirectChildrenOnly);
        if (!announcer || announcer->property(kAnnouncementProperty).toString().isEmpty())
            continue;
        announcer->setProperty(kAnnouncementProperty, QString());
        QAccessibleEvent emptied(announcer, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&emptied);
    }
}

namespace {

// Gives a widget its own description back once the keyboard leaves it. Found by its name: a
// class without its own meta-object would match any child in findChild.
constexpr auto kOwnDescriptionName = "ztlOwnDescription";

class OwnDescription final : public QObject {
public:
    explicit OwnDescription(QWidget& widget) : QObject(&widget), m_own(widget.accessibleDescription())
    {
        setObjectName(QLatin1StringView(kOwnDescriptionName));
        widget.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            static_cast<QWidget*>(watched)->setAccessibleDescription(m_own);
            watched->removeEventFilter(this);
            setParent(nullptr);
            deleteLater();
        }
        return false;
    }

private:
    QString m_own;
};

} // namespace

void sayWithFocus(QWidget& near, const QString& text, QWidget* landing)
{
    if (!QAccessible::isActive() || text.isEmpty())
        return;
    // The window's focus, also while another window is active: it comes back with it.
    QWidget* on = landing ? landing : near.window()->focusWidget();
    if (on) {
        if (!on->findChild<QObject*>(QLatin1StringView(kOwnDescriptionName), Qt::FindDirectChildrenOnly))
            new OwnDescription(*on);
        on->setAccessibleDescription(text);
    }
    // A focus already read: Orca speaks no change of its description (Qt 6.4 hands it on
    // without the text), so it is announced too.
    if (!landing)
        announce(near, text);
}

void announceWhenTypingPauses(QLineEdit& field, std::function<QString()> text)
{
    auto* pause = new QTimer(&field);
    pause->setSingleShot(true);
    pause->setInterval(700);
    QObject::connect(&field, &QLineEdit::textEdited, pause, qOverload<>(&QTimer::start));
    QObject::connect(pause, &QTimer::timeout, &field, [&field, text = std::move(text)] {
        if (field.isVisible())
            announce(field, text());
    });
}

void describeAsMenuButton(QWidget& button)
{
    button.setAccessibleDescription(localized(u"Deschide un meniu"_s));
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
