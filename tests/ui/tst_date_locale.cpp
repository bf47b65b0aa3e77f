/*
 * Checks that date fields and calendars take their month names from the language chosen in the
 * preferences, that Tab leaves a date field in one press, and that dates fit the field's width.
 * The language tests set appLanguage in a ScopedPreferences, tie a widget to it with
 * followInterfaceLanguage, then change the preference and read the widget again. Qt Test runs init
 * and cleanup around each data row, so each row starts from the same default locale and the same
 * desktop languages.
 */
#include "core/interface_language.h"
#include "platform/preference_keys.h"
#include "support/test_support.h"
#include "ui/date_locale.h"
#include "ui/theme.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QToolButton>
#include <QtTest>

using namespace ztl;

namespace {

// QLocale's equality takes in the territory as well as the language, so the code under test must
// produce en_US and ro_RO exactly.
const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale romanian(QLocale::Romanian, QLocale::Romania);
const QDate fifthOfDecember(2026, 12, 5);

QString monthButtonText(const QCalendarWidget& calendar)
{
    // QCalendarWidget has no public accessor for its month button, so it is found by the object
    // name Qt gives it. If that name finds nothing, the empty text fails the caller's comparison
    // instead of dereferencing null.
    const auto* button = calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    return button ? button->text() : QString();
}

} // namespace

class TestDateLocale : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The widgets would otherwise take this default, neither language of the interface.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // The "system" choice is resolved from this list, so the rows that use it expect Romanian
        // whatever the desktop running the tests is set to.
        StringsStore::setPreferredLocalizationsSource([] { return QStringList{QStringLiteral("ro-RO")}; });
    }
    void cleanup()
    {
        // Both settings belong to the process, not to a widget, and would carry over into the next
        // test.
        QLocale::setDefault(QLocale::system());
        StringsStore::setPreferredLocalizationsSource({});
    }

    void interfaceLocale_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QLocale>("expected");
        QTest::newRow("ro") << "ro" << romanian;
        QTest::newRow("en") << "en" << english;
        QTest::newRow("system, a Romanian desktop") << "system" << romanian;
    }
    void interfaceLocale()
    {
        QFETCH(QString, choice);
        QFETCH(QLocale, expected);
        test::ScopedPreferences prefs;
        // The local object does not get in the way of prefs::appLanguage: before "::" C++ looks up
        // only namespaces, types and templates.
        prefs->set(prefs::appLanguage, choice);
        // The qualifier is needed: inside this class the bare name finds the test method, which
        // hides the free function.
        QCOMPARE(ztl::interfaceLocale(), expected);
    }

    // A language switch while the field and its calendar are open renames the months in both.
    void switchWithTheFieldOpen_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QLocale>("first");
        QTest::addColumn<QLocale>("then");
        QTest::newRow("ro to en") << "ro" << "en" << romanian << english;
        QTest::newRow("en to ro") << "en" << "ro" << english << romanian;
        // Here the new choice is not a language code; it reaches Romanian through the list that
        // init supplies.
        QTest::newRow("en to the Romanian desktop") << "en" << "system" << english << romanian;
    }
    void switchWithTheFieldOpen()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QLocale, first);
        QFETCH(QLocale, then);
        test::ScopedPreferences prefs;
        // Set before the field is tied to the preferences, so the first group of checks covers the
        // language taken at the start and the second group the switch.
        prefs->set(prefs::appLanguage, before);
        QDateEdit field(fifthOfDecember);
        // Without the popup, calendarWidget() returns null and there is no calendar to follow the
        // language.
        field.setCalendarPopup(true);
        field.setDisplayFormat(QStringLiteral("d MMM yyyy"));
        followInterfaceLanguage(field, *prefs);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QCalendarWidget* calendar = field.calendarWidget();
        QVERIFY(calendar);
        calendar->show();
        QCOMPARE(field.text(), first.toString(fifthOfDecember, QStringLiteral("d MMM yyyy")));
        QCOMPARE(calendar->locale(), first);
        QCOMPARE(monthButtonText(*calendar), first.standaloneMonthName(12));

        prefs->set(prefs::appLanguage, after);
        // No events run between the change and these two checks, so the field's text and the
        // calendar's locale must be updated within the call to set. Only the month button below is
        // given time to catch up.
        QCOMPARE(field.text(), then.toString(fifthOfDecember, QStringLiteral("d MMM yyyy")));
        QCOMPARE(calendar->locale(), then);
        QTRY_COMPARE(monthButtonText(*calendar), then.standaloneMonthName(12));
        // Guards the test itself: if both languages wrote this date alike, the comparisons above
        // would pass without any switch.
        QVERIFY(field.text() != first.toString(fifthOfDecember, QStringLiteral("d MMM yyyy")));
        QCOMPARE(field.date(), fifthOfDecember); // only the names changed
    }

    // A calendar on its own follows as well; another preference changes nothing.
    void calendarOnItsOwn()
    {
        test::ScopedPreferences prefs;
        prefs->set(prefs::appLanguage, QStringLiteral("en"));
        QCalendarWidget calendar;
        followInterfaceLanguage(calendar, *prefs);
        QCOMPARE(calendar.locale(), english);
        // The C locale serves as a marker. If a change of personalMode applied the language again,
        // English would replace it and the next check would fail.
        calendar.setLocale(QLocale::c());
        prefs->set(prefs::personalMode, true);
        QCOMPARE(calendar.locale(), QLocale::c());
        prefs->set(prefs::appLanguage, QStringLiteral("ro"));
        QCOMPARE(calendar.locale(), romanian);
    }

    // Tab and Backtab leave the field from any of its parts; the arrows still move between them.
    void tabLeavesTheField_data()
    {
        QTest::addColumn<int>("section"); // the part the caret is in when Tab is pressed
        QTest::addColumn<bool>("backwards");
        // These are the pairs where a plain QDateEdit would only move to its next or previous
        // part, such as from day to month on Tab. Tab from the year and Backtab from the day would
        // leave it anyway.
        QTest::newRow("day, Tab") << int(QDateTimeEdit::DaySection) << false;
        QTest::newRow("month, Tab") << int(QDateTimeEdit::MonthSection) << false;
        QTest::newRow("month, Backtab") << int(QDateTimeEdit::MonthSection) << true;
        QTest::newRow("year, Backtab") << int(QDateTimeEdit::YearSection) << true;
    }
    void tabLeavesTheField()
    {
        QFETCH(int, section);
        QFETCH(bool, backwards);
        QWidget form;
        auto* layout = new QVBoxLayout(&form);
        // Tab order follows the order in which the widgets are created, not the layout, so the
        // field has to be made between the two edits.
        auto* before = new QLineEdit(&form);
        auto* field = new DateField(QDate(2026, 12, 5), &form);
        field->setDisplayFormat(QStringLiteral("d MMM yyyy"));
        auto* after = new QLineEdit(&form);
        layout->addWidget(before);
        layout->addWidget(field);
        layout->addWidget(after);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        field->setCurrentSection(QDateTimeEdit::DaySection);
        // How many presses it takes to leave the day depends on where the caret stands in it. The
        // limit of three makes a stuck caret fail the check below instead of looping forever.
        for (int i = 0; i < 3 && field->currentSection() == QDateTimeEdit::DaySection; ++i)
            QTest::keyClick(field, Qt::Key_Right);
        QCOMPARE(field->currentSection(), QDateTimeEdit::MonthSection);
        QVERIFY(field->hasFocus());
        // The arrow check has left the caret in the month, so the row's own part is chosen only
        // now.
        field->setCurrentSection(QDateTimeEdit::Section(section));
        QTest::keyClick(field, backwards ? Qt::Key_Backtab : Qt::Key_Tab);
        QTRY_VERIFY((backwards ? before : after)->hasFocus());
        QCOMPARE(field->date(), QDate(2026, 12, 5));
    }

    // Under the application's style sheet, in either language and with or without the calendar,
    // every month's longest date shows whole, also after a switch of language in place.
    void longestDateShowsWhole_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("switchedTo");
        QTest::addColumn<bool>("calendar");
        QTest::newRow("ro, calendar") << "ro" << "" << true;
        QTest::newRow("ro, arrows") << "ro" << "" << false;
        QTest::newRow("en, calendar") << "en" << "" << true;
        QTest::newRow("en switched to ro") << "en" << "ro" << true;
    }
    void longestDateShowsWhole()
    {
        QFETCH(QString, language);
        QFETCH(QString, switchedTo);
        QFETCH(bool, calendar);
        Theme::applyTo(*qApp);
        test::ScopedPreferences prefs;
        prefs->set(prefs::appLanguage, language);
        QWidget form;
        form.resize(420, 120);
        auto* row = new QHBoxLayout(&form);
        // The stretch takes the spare width of the row, so the field gets the width it asks for.
        // Filling the 420 px form would hide a size hint that is too small.
        row->addStretch(1);
        auto* field = new DateField(&form);
        field->setCalendarPopup(calendar);
        field->setDisplayFormat(QStringLiteral("d MMM yyyy"));
        followInterfaceLanguage(*field, *prefs);
        row->addWidget(field);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The form is already on screen by now, so the field has to make room for the new month
        // names in place.
        if (!switchedTo.isEmpty())
            prefs->set(prefs::appLanguage, switchedTo);
        // The inner line edit is measured because its width leaves out the calendar button or the
        // arrows.
        const auto* edit = field->findChild<QLineEdit*>();
        QVERIFY(edit);
        for (int month = 1; month <= 12; ++month) {
            // The 28th exists in every month, February included, and has two digits.
            field->setDate(QDate(2026, month, 28));
            const QFontMetrics metrics(edit->font());
            QTRY_VERIFY2(metrics.horizontalAdvance(field->text()) <= edit->width(),
                         qPrintable(field->text() + QStringLiteral(" in %1 px").arg(edit->width())));
        }
    }
};

QTEST_MAIN(TestDateLocale)
#include "tst_date_locale.moc"
