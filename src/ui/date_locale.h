#pragma once

#include <QDateEdit>
#include <QLocale>

class QCalendarWidget;
class QDateEdit;

namespace ztl {

class Preferences;

// The locale that names months and weekdays in the interface language: ro_RO, or en_US in
// English (StringsStore::languageCode), whatever the system locale is.
QLocale interfaceLocale();

// Date fields and calendars name months and weekdays by their own locale (the default QLocale
// when they are made), not through the translators: these set the interface language's on the
// widget (and on a field's calendar) now and again after every change of the stored language
// choice in `prefs`, while the widget lives.
void followInterfaceLanguage(QDateEdit& field, Preferences& prefs);
void followInterfaceLanguage(QCalendarWidget& calendar, Preferences& prefs);

// A date field that Tab leaves as it leaves any other field: QDateEdit's Tab walks its day,
// month and year first (three presses per date on the way through a form). The arrow keys
// still move between them. It is wide enough for any month's date: QDateEdit measures only its
// first and last dates, and leaves part of the style sheet's padding and arrow out of its size,
// so "20 dec. 2026" lost its last digit. A date the person changes is announced as it shows.
class DateField : public QDateEdit {
public:
    explicit DateField(QWidget* parent = nullptr);
    explicit DateField(QDate date, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Inside an event of the person's (a key, the wheel, an arrow): a change then is theirs.
    int m_inPersonsEvent = 0;
    mutable QString m_hintKey;
    mutable QSize m_hint;
};

} // namespace ztl
