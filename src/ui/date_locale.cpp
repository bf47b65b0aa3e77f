#include "ui/date_locale.h"

#include "core/interface_language.h"
#include "platform/preference_keys.h"
#include "ui/accessible_parts.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QChildEvent>
#include <QDateEdit>
#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace ztl {

namespace {

void applyTo(QDateEdit& field)
{
    const QLocale locale = interfaceLocale();
    field.setLocale(locale);
    // A calendar handed to the field with a locale set on it would keep that one.
    if (auto* calendar = field.findChild<QCalendarWidget*>())
        calendar->setLocale(locale);
}

// The calendar a field makes for its pop-up takes the interface language as it is first
// polished (as it shows), not with the field: made then, it moves the keyboard into itself while
// hidden, and a screen reader hears a calendar cell take the focus as the form is built.
class CalendarLanguage final : public QObject {
public:
    explicit CalendarLanguage(QDateEdit& field) : QObject(&field) { field.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded && watched == parent()) {
            // The pop-up that will hold the calendar, still being made.
            if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
                child->installEventFilter(this);
        } else if (event->type() == QEvent::ChildPolished) {
            if (auto* calendar = qobject_cast<QCalendarWidget*>(static_cast<QChildEvent*>(event)->child()))
                calendar->setLocale(interfaceLocale());
        }
        return false;
    }
};

template <typename Widget>
void follow(Widget& widget, Preferences& prefs, void (*apply)(Widget&))
{
    apply(widget);
    QObject::connect(&prefs, &Preferences::changed, &widget, [&widget, apply](const QString& name) {
        if (name == prefs::appLanguage.name)
            apply(widget);
    });
}

} // namespace

QLocale interfaceLocale()
{
    return StringsStore::interfaceLanguageCode() == u"en" ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                          : QLocale(QLocale::Romanian, QLocale::Romania);
}

void followInterfaceLanguage(QDateEdit& field, Preferences& prefs)
{
    new CalendarLanguage(field);
    follow<QDateEdit>(field, prefs, applyTo);
}

DateField::DateField(QWidget* parent) : DateField(QDate(2000, 1, 1), parent) {}

DateField::DateField(QDate date, QWidget* parent) : QDateEdit(date, parent)
{
    // Changed by the person: the keys on the field, or a day chosen in its calendar. A date set
    // by the program says nothing.
    connect(this, &QDateEdit::dateChanged, this, [this] {
        const QWidget* popup = QApplication::activePopupWidget();
        if (m_inPersonsEvent > 0 || (popup && popup->parentWidget() == this))
            announce(*this, text());
    });
}

bool DateField::event(QEvent* event)
{
    // The keys, the wheel, the arrows pressed or held (their repeat is a timer of the field).
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Timer: {
        ++m_inPersonsEvent;
        const bool done = QDateEdit::event(event);
        --m_inPersonsEvent;
        return done;
    }
    default:
        return QDateEdit::event(event);
    }
}

QSize DateField::sizeHint() const
{
    QSize hint = QDateEdit::sizeHint();
    // Layouts ask often; the answer changes only with what it is made of.
    const QString key = locale().name() + u'|' + displayFormat() + u'|' + lineEdit()->font().key() + u'|'
                        + QString::number(hint.width()) + u'x' + QString::number(hint.height())
                        + (calendarPopup() ? u"|popup" : u"|arrows");
    if (key == m_hintKey)
        return m_hint;
    // The widest text: a two-digit day of each month, in the field's own font and locale.
    const QFontMetrics metrics(lineEdit()->font());
    int text = 0;
    for (int month = 1; month <= 12; ++month)
        text = std::max(text, metrics.horizontalAdvance(locale().toString(QDate(2088, month, 28), displayFormat())));
    text += metrics.horizontalAdvance(u' ') + 2; // as QDateEdit leaves room for the caret
    // What the frame, its padding and the arrow (or the arrows) leave of the width, at the
    // hint's size.
    int edit = 0;
    if (calendarPopup()) {
        QStyleOptionComboBox option;
        option.initFrom(this);
        option.rect = QRect(QPoint(), hint);
        option.editable = true;
        option.frame = true;
        option.subControls = QStyle::SC_All;
        edit = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this).width();
    } else {
        QStyleOptionSpinBox option;
        initStyleOption(&option);
        option.rect = QRect(QPoint(), hint);
        edit = style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, this).width();
    }
    if (edit > 0 && edit < text)
        hint.rwidth() += text - edit;
    m_hintKey = key;
    m_hint = hint;
    return hint;
}

void DateField::changeEvent(QEvent* event)
{
    QDateEdit::changeEvent(event);
    // Month names are the locale's: another locale, another width.
    if (event->type() == QEvent::LocaleChange)
        updateGeometry();
}

void followInterfaceLanguage(QCalendarWidget& calendar, Preferences& prefs)
{
    follow<QCalendarWidget>(calendar, prefs, [](QCalendarWidget& c) { c.setLocale(interfaceLocale()); });
}

} // namespace ztl
