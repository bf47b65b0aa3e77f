/*
 * Checks the date, duration and label formatters against fixed texts in Romanian and English, in
 * several time zones and from several threads. The tests choose the language by writing it into
 * scoped preferences that live for the whole run, and the formatters follow it on their next call.
 * Formatters once built stay in a cache shared by all the tests, so the test that expects an empty
 * cache has to run first. Table slots supply the inputs, and small helpers turn the expected dates
 * into local moments or into empty optionals.
 */
#include "core/formatters.h"
#include "core/interface_language.h"
#include "platform/preference_keys.h"
#include "support/test_support.h"

#include <QScopeGuard>
#include <QtTest>

#include <ctime>
#include <memory>
#include <thread>
#include <vector>

using namespace ztl;

Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

using test::ScopedTimeZone;

// The placeholder expected wherever a formatter has nothing to show. It is written as an escape so
// that it can't be mistaken for a hyphen.
const QString dash = QStringLiteral("\u2014");


// The moment belongs to the time zone in force, so tests that switch zones must call this after
// the switch.
QDateTime local(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::LocalTime);
}

// Tables hold plain QDateTime values and use an invalid one for "no date"; this turns it into the
// empty optional that the parsers return.
std::optional<QDateTime> asOptional(const QDateTime& moment)
{
    return moment.isValid() ? std::optional<QDateTime>(moment) : std::nullopt;
}

} // namespace

// Qt Test runs the slots in the order of their declaration, and the cache test relies on that. The
// preferences exist from initTestCase to cleanupTestCase, so setLanguage may be called only
// between the two.
class TestFormatters : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ScopedPreferences> m_prefs;

    // The first dereference reaches the scoped object, the arrow then reaches the preferences it
    // holds.
    void setLanguage(const QString& code) { (*m_prefs)->set(prefs::appLanguage, code); }

private slots:
    void initTestCase() { m_prefs = std::make_unique<test::ScopedPreferences>(); }
    void cleanupTestCase() { m_prefs.reset(); }

    // First, while the cache is still empty.
    void displayCacheFollowsLanguage()
    {
        // Fails if any test placed above has already formatted a date.
        QCOMPARE(Formatters::displayCacheKeys(), QStringList{});
        setLanguage("ro");
        QCOMPARE(displayDate(QString("2024-05-01")), "1 mai 2024");
        // A key is the formatter's name, an underscore and the language code.
        QCOMPARE(Formatters::displayCacheKeys(), QStringList{"displayDate_ro"});
        // Keeps the address to compare it after two language switches.
        const DisplayDateFormat* romanian = &Formatters::display("displayDate", "d MMM yyyy");

        setLanguage("en");
        QCOMPARE(displayDate(QString("2024-05-01")), "May 1, 2024");
        // Switching adds an entry and leaves the Romanian one in place. The list has "en" before
        // "ro" although "ro" was made first.
        QCOMPARE(Formatters::displayCacheKeys(), (QStringList{"displayDate_en", "displayDate_ro"}));
        QCOMPARE(Formatters::display("displayDate", "d MMM yyyy").localeName(), "en_US");

        setLanguage("ro");
        QCOMPARE(displayDate(QString("2024-05-01")), "1 mai 2024");
        // The same object must come back, not an equal new one: references handed out earlier have
        // to survive a change of language.
        QCOMPARE(&Formatters::display("displayDate", "d MMM yyyy"), romanian);
        QCOMPARE(Formatters::displayCacheKeys().size(), 2);
    }

    // Compares three parsers on the same text. day takes a bare date, dateTime takes a full date
    // and time, and parseServerDate tries more: when the whole text fits neither form, a valid
    // date in its first ten characters is enough.
    void wireParsers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("day");       // invalid: no date
        QTest::addColumn<QDateTime>("dateTime");
        QTest::addColumn<QDateTime>("serverDate");
        // A default QDateTime is invalid, which asOptional reads as "no date".
        const QDateTime none;
        const QDateTime midnight = local(2024, 5, 1);
        QTest::newRow("date-time") << "2024-05-01 18:30:00" << none << local(2024, 5, 1, 18, 30) << local(2024, 5, 1, 18, 30);
        QTest::newRow("bare date") << "2024-05-01" << midnight << none << midnight;
        // Both strict forms refuse the "T" and the "Z". The server parser keeps "2024-05-01" and
        // gives local midnight, so the 18:30 and the zone are lost.
        QTest::newRow("ISO with zone") << "2024-05-01T18:30:00Z" << none << none << midnight;
        QTest::newRow("date then junk") << "2024-05-01abc" << none << none << midnight;
        // The impossible hour spoils only the time; the date in front of it is still used.
        QTest::newRow("hour 24") << "2024-05-01 24:00:00" << none << none << midnight;
        QTest::newRow("leap second") << "2024-05-01 23:59:60" << none << none << midnight;
        QTest::newRow("no seconds") << "2024-05-01 18:30" << none << none << midnight;
        QTest::newRow("trailing blank") << "2024-05-01 18:30:00 " << none << none << midnight;
        QTest::newRow("leap day") << "2024-02-29" << local(2024, 2, 29) << none << local(2024, 2, 29);
        QTest::newRow("no leap day") << "2023-02-29" << none << none << none;
        QTest::newRow("month 13") << "2024-13-01" << none << none << none;
        // QDate has no year 0, so the text is refused although its shape is right.
        QTest::newRow("year 0") << "0000-01-01" << none << none << none;
        QTest::newRow("short month") << "2024-5-01" << none << none << none;
        QTest::newRow("short text") << "2024-05-1" << none << none << none;
        // The first ten characters are " 2024-05-0", which is no date, and nothing is trimmed.
        QTest::newRow("leading blank") << " 2024-05-01" << none << none << none;
        // Ten characters long, and a lenient number conversion would read "+5" as 5; each place of
        // a field has to be a digit.
        QTest::newRow("signed field") << "2024-+5-01" << none << none << none;
        // Unicode counts these as decimal digits, so a check such as QChar::isDigit would let them
        // through; just ASCII digits are accepted.
        QTest::newRow("arabic-indic digits") << QStringLiteral("\u0662\u0660\u0662\u0664-05-01") << none << none << none;
        QTest::newRow("fullwidth digits") << QStringLiteral("2024-05-0\uFF11") << none << none << none;
        QTest::newRow("letters") << "abc" << none << none << none;
        QTest::newRow("empty") << "" << none << none << none;
    }
    void wireParsers()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, day);
        QFETCH(QDateTime, dateTime);
        QFETCH(QDateTime, serverDate);
        QCOMPARE(Formatters::day(text), asOptional(day));
        QCOMPARE(Formatters::dateTime(text), asOptional(dateTime));
        QCOMPARE(parseServerDate(text), asOptional(serverDate));
    }

    void parseServerDateWithoutText() { QCOMPARE(parseServerDate(std::nullopt), std::nullopt); }

    // The far zones show an accidental use of UTC. Midnight UTC on 1 May is still 30 April, 13:00,
    // in Pago Pago, and local midnight in Kiritimati is 30 April, 10:00, in UTC.
    void timeZones_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("Bucharest") << QByteArray("Europe/Bucharest");
        QTest::newRow("UTC+14") << QByteArray("Pacific/Kiritimati");
        QTest::newRow("UTC-11") << QByteArray("Pacific/Pago_Pago");
    }
    void timeZones()
    {
        QFETCH(QByteArray, zone);
        // Qt needs the system's zone data for these names; without it the row is skipped and does
        // not count as a failure.
        if (!QTimeZone(zone).isValid())
            QSKIP("time zone data missing");
        // Has to come before the parse, which resolves midnight in the zone in force.
        ScopedTimeZone tz(zone);
        setLanguage("ro");
        const QDateTime midnight = *parseServerDate(QString("2024-05-01"));
        QCOMPARE(midnight.toLocalTime().date(), QDate(2024, 5, 1));
        QCOMPARE(midnight.toLocalTime().time(), QTime(0, 0));
        // Days are days, not moments: no zone shifts the displayed date.
        QCOMPARE(displayDate(QString("2024-05-01")), "1 mai 2024");
        // A shift of one day back would change the weekday, the month and the year here.
        QCOMPARE(displayFullDate(QString("2024-01-01")), "Luni, 1 Ianuarie 2024");
    }

    // Covers local times that don't exist because the clocks jump over them. The parser must still
    // give a valid moment. Each zone has its own block, so the first one ends before the second
    // begins.
    void daylightSavingGaps()
    {
        if (!QTimeZone("America/Santiago").isValid() || !QTimeZone("Europe/Bucharest").isValid())
            QSKIP("time zone data missing");
        {
            // Chile moves its clocks at midnight: the day begins at 01:00.
            ScopedTimeZone tz("America/Santiago");
            const auto day = parseServerDate(QString("2024-09-08"));
            QVERIFY(day && day->isValid());
            // Midnight is skipped on this day, so the first existing moment stands for it.
            QCOMPARE(day->toLocalTime(), local(2024, 9, 8, 1, 0));
        }
        {
            ScopedTimeZone tz("Europe/Bucharest");
            // 03:00 becomes 04:00 on 31 March 2024.
            const auto moment = parseServerDate(QString("2024-03-31 03:30:00"));
            QVERIFY(moment && moment->isValid());
            // 03:30 is read with the offset before the jump, UTC+2, which gives 01:30 UTC. On the
            // wall clock that is 04:30.
            QCOMPARE(moment->toUTC(), QDateTime(QDate(2024, 3, 31), QTime(1, 30), Qt::UTC));
            // That day has 23 hours and still reads as one day.
            setLanguage("en");
            // Dividing the elapsed time would give "23 hr. ago"; the count goes by calendar days.
            QCOMPARE(relativeDateText(QString("2024-03-30 12:00:00"), local(2024, 3, 31, 12, 0)), "1 day ago");
        }
    }

    void displayDates_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("weekdayDate");
        QTest::addColumn<QString>("fullDate");
        using T = std::optional<QString>;
        // The short date keeps the lower-case Romanian month, while the two forms with a weekday
        // capitalise each word.
        QTest::newRow("ro") << "ro" << T("2024-05-01") << "1 mai 2024" << "Miercuri, 1 Mai" << "Miercuri, 1 Mai 2024";
        QTest::newRow("en") << "en" << T("2024-05-01") << "May 1, 2024" << "Wednesday, May 1" << "Wednesday, May 1, 2024";
        QTest::newRow("ro accented weekday") << "ro" << T("2024-05-04") << "4 mai 2024" << "Sâmbătă, 4 Mai" << "Sâmbătă, 4 Mai 2024";
        // The weekday form abbreviates the month and the full form spells it out; the Romanian
        // abbreviation keeps its full stop.
        QTest::newRow("ro abbreviated month") << "ro" << T("2024-09-03") << "3 sept. 2024" << "Marți, 3 Sept." << "Marți, 3 Septembrie 2024";
        // Every word capitalised, the month too, as in the English forms.
        QTest::newRow("ro every word") << "ro" << T("2026-12-19") << "19 dec. 2026" << "Sâmbătă, 19 Dec." << "Sâmbătă, 19 Decembrie 2026";
        QTest::newRow("en abbreviated month") << "en" << T("2024-09-03") << "Sep 3, 2024" << "Tuesday, Sep 3" << "Tuesday, September 3, 2024";
        // ICU would switch to the Julian calendar before 1582; QDate does not.
        QTest::newRow("before 1582") << "en" << T("1500-03-01") << "Mar 1, 1500" << "Thursday, Mar 1" << "Thursday, March 1, 1500";
        // The display functions accept only a bare date, so this text gives the dash although
        // parseServerDate can read it.
        QTest::newRow("date-time") << "ro" << T("2024-05-01 18:30:00") << dash << dash << dash;
        QTest::newRow("impossible date") << "en" << T("2024-04-31") << dash << dash << dash;
        QTest::newRow("empty") << "ro" << T("") << dash << dash << dash;
        QTest::newRow("no text") << "en" << T() << dash << dash << dash;
    }
    void displayDates()
    {
        QFETCH(QString, language);
        QFETCH(std::optional<QString>, text);
        setLanguage(language);
        // QTEST compares the result with the column of that name in the current row.
        QTEST(displayDate(text), "date");
        QTEST(displayWeekdayDate(text), "weekdayDate");
        QTEST(displayFullDate(text), "fullDate");
    }

    // Under the system language the formats speak the interface's language: Romanian unless
    // the first preferred language is English.
    void systemLanguageFormats_data()
    {
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<QString>("date");
        QTest::newRow("C") << QStringList{"C"} << "Miercuri, 1 Mai 2024";
        QTest::newRow("de-DE") << QStringList{"de-DE"} << "Miercuri, 1 Mai 2024";
        // Just the language counts, not the region: British English still gets the month before
        // the day.
        QTest::newRow("en-GB") << QStringList{"en-GB"} << "Wednesday, May 1, 2024";
        QTest::newRow("ro-RO") << QStringList{"ro-RO"} << "Miercuri, 1 Mai 2024";
        // An empty list has no first language, so it ends in Romanian like the other languages
        // that aren't English.
        QTest::newRow("none") << QStringList{} << "Miercuri, 1 Mai 2024";
    }
    void systemLanguageFormats()
    {
        QFETCH(QStringList, preferred);
        setLanguage("system");
        // The list is captured by value, so the source doesn't depend on this function's local
        // variable.
        StringsStore::setPreferredLocalizationsSource([preferred] { return preferred; });
        // QTEST returns from the function when it fails, so the source is reset by a guard and not
        // by a last statement. Otherwise one failed row would leave its languages to the tests
        // after it.
        const auto restore = qScopeGuard([] { StringsStore::setPreferredLocalizationsSource({}); });
        QTEST(displayFullDate(QString("2024-05-01")), "date");
    }

    // The first character of each word upper case, the rest lower case; words end at blanks,
    // tabs and line breaks.
    void capitalizedWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("romanian") << "sâmbătă, 19 dec." << "Sâmbătă, 19 Dec.";
        // The rest of each word is lowered too, so it isn't enough to raise the first letter.
        QTest::newRow("upper case lowered") << "LUNI, 1 IANUARIE" << "Luni, 1 Ianuarie";
        QTest::newRow("diacritic first") << "ștefan țuțea" << "Ștefan Țuțea";
        QTest::newRow("tab and line break") << "a\tb\nc" << "A\tB\nC";
        // Leading, trailing and double blanks survive, which a split and join on words would lose.
        QTest::newRow("blanks kept") << "  două  cuvinte " << "  Două  Cuvinte ";
        // The first character of "1st" is a digit, so the word is left as it is and the "s" is not
        // raised instead.
        QTest::newRow("digits") << "1st may" << "1st May";
        QTest::newRow("empty") << "" << "";
    }
    void capitalizedWords()
    {
        QFETCH(QString, text);
        // The qualifier is needed because the slot of the same name hides the free function.
        QTEST(ztl::capitalizedWords(text), "expected");
    }

    // The rows sit on both sides of each change of unit. Units are cut down, not rounded: 59 min
    // 59 s is still 59 minutes, and one second more makes an hour.
    void relativeDate_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QString>("expected");
        using T = std::optional<QString>;
        // Against 2024-05-10 12:00:00 local time.
        QTest::newRow("now") << "en" << T("2024-05-10 12:00:00") << "now";
        QTest::newRow("59 s") << "en" << T("2024-05-10 11:59:01") << "59 sec. ago";
        QTest::newRow("60 s") << "en" << T("2024-05-10 11:59:00") << "1 min. ago";
        QTest::newRow("59 min 59 s") << "en" << T("2024-05-10 11:00:01") << "59 min. ago";
        QTest::newRow("1 h") << "en" << T("2024-05-10 11:00:00") << "1 hr. ago";
        QTest::newRow("23 h") << "en" << T("2024-05-09 12:00:01") << "23 hr. ago";
        QTest::newRow("1 day") << "en" << T("2024-05-09 12:00:00") << "1 day ago";
        // A bare date means midnight, so two and a half days have passed and two are shown.
        QTest::newRow("bare date") << "en" << T("2024-05-08") << "2 days ago";
        QTest::newRow("6 days") << "en" << T("2024-05-04 11:00:00") << "6 days ago";
        QTest::newRow("7 days") << "en" << T("2024-05-03 12:00:00") << "1 wk. ago";
        // 29 days make four whole weeks, and the month isn't complete yet: 11 April plus one month
        // is 11 May, a day after the reference.
        QTest::newRow("4 weeks") << "en" << T("2024-04-11 12:00:00") << "4 wk. ago";
        QTest::newRow("1 month") << "en" << T("2024-04-10 12:00:00") << "1 mo. ago";
        // One second short of a full year, so eleven whole months are shown.
        QTest::newRow("11 months") << "en" << T("2023-05-10 12:00:01") << "11 mo. ago";
        QTest::newRow("1 year") << "en" << T("2023-05-10 12:00:00") << "1 yr. ago";
        QTest::newRow("future") << "en" << T("2024-05-12 12:00:00") << "in 2 days";
        QTest::newRow("ro this second") << "ro" << T("2024-05-10 12:00:00") << "acum";
        // Less than a minute in the future still reads as "now", so a server clock slightly ahead
        // doesn't produce a future text.
        QTest::newRow("ro server 1 s ahead") << "ro" << T("2024-05-10 12:00:01") << "acum";
        QTest::newRow("ro 59 s ahead") << "ro" << T("2024-05-10 12:00:59") << "acum";
        // From 60 s ahead the future wording begins.
        QTest::newRow("ro 1 min ahead") << "ro" << T("2024-05-10 12:01:00") << "peste 1 min.";
        QTest::newRow("ro past") << "ro" << T("2024-05-10 11:57:00") << "acum 3 min.";
        QTest::newRow("ro days") << "ro" << T("2024-05-07 12:00:00") << "acum 3 zile";
        QTest::newRow("ro future") << "ro" << T("2026-05-10 12:00:00") << "peste 2 ani";
        QTest::newRow("not a date") << "ro" << T("abc") << dash;
        QTest::newRow("no text") << "en" << T() << dash;
    }
    void relativeDate()
    {
        QFETCH(QString, language);
        QFETCH(std::optional<QString>, text);
        setLanguage(language);
        // The reference is passed in, so the real clock plays no part.
        QTEST(relativeDateText(text, local(2024, 5, 10, 12, 0)), "expected");
    }

    // 31 January plus one month is 29 February, which has passed by 1 March; plus two it is 31
    // March, which has not. From 1 February to 1 March is exactly one month, where counting weeks
    // over the 29 days would give four.
    void relativeMonthsAreCalendarMonths()
    {
        setLanguage("en");
        // 31 January to 1 March: one whole month has passed, not two.
        QCOMPARE(relativeDateText(QString("2024-01-31 12:00:00"), local(2024, 3, 1, 12, 0)), "1 mo. ago");
        // 29 days in February 2024: a month, though fewer than 30 days.
        QCOMPARE(relativeDateText(QString("2024-02-01 12:00:00"), local(2024, 3, 1, 12, 0)), "1 mo. ago");
    }

    void formatDuration_data()
    {
        QTest::addColumn<std::optional<qint64>>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no value") << std::optional<qint64>() << dash;
        // Zero and negative values count as no duration and give the dash, unlike the positive
        // values under a minute below, which give "0min".
        QTest::newRow("zero") << std::optional<qint64>(0) << dash;
        QTest::newRow("negative") << std::optional<qint64>(-5) << dash;
        QTest::newRow("1 s") << std::optional<qint64>(1) << "0min";
        QTest::newRow("59 s") << std::optional<qint64>(59) << "0min";
        QTest::newRow("60 s") << std::optional<qint64>(60) << "1min";
        // Minutes are cut down; rounding would show 60.
        QTest::newRow("3599 s") << std::optional<qint64>(3599) << "59min";
        // Once there are hours the minutes are always written, even when they are 0.
        QTest::newRow("3600 s") << std::optional<qint64>(3600) << "1h 0min";
        // Two hours take 7200 s; the remaining 125 s give 2 minutes, and 5 s are dropped.
        QTest::newRow("7325 s") << std::optional<qint64>(7325) << "2h 2min";
        // 360059 s is 100 hours and 59 s; hours are not carried over into days.
        QTest::newRow("100 h") << std::optional<qint64>(360059) << "100h 0min";
    }
    void formatDuration()
    {
        QFETCH(std::optional<qint64>, seconds);
        QTEST(ztl::formatDuration(seconds), "expected");
    }

    // One table serves four functions whose fallbacks differ. An unknown code comes back unchanged
    // for muscle, objective and status, but as the dash for gender. A missing code gives empty
    // text for muscle and status, and the dash for gender and objective.
    void codeLabels_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("language");
        QTest::addColumn<std::optional<QString>>("code");
        QTest::addColumn<QString>("expected");
        using T = std::optional<QString>;
        QTest::newRow("muscle ro") << "muscle" << "ro" << T("ANTEBRATE") << "Antebrațe";
        QTest::newRow("muscle en") << "muscle" << "en" << T("ANTEBRATE") << "Forearms";
        QTest::newRow("muscle alias") << "muscle" << "ro" << T("LEGS") << "Picioare";
        QTest::newRow("muscle alias en") << "muscle" << "en" << T("FESIERI") << "Glutes";
        // Codes are matched with their case, so this one is unknown and returned as it came.
        QTest::newRow("muscle lower case") << "muscle" << "en" << T("chest") << "chest";
        QTest::newRow("muscle none") << "muscle" << "ro" << T() << "";
        QTest::newRow("gender ro") << "gender" << "ro" << T("FEMALE") << "Feminin";
        QTest::newRow("gender en") << "gender" << "en" << T("OTHER") << "Other";
        QTest::newRow("gender unknown") << "gender" << "ro" << T("X") << dash;
        QTest::newRow("gender none") << "gender" << "en" << T() << dash;
        QTest::newRow("objective ro") << "objective" << "ro" << T("MAINTENANCE") << "Menținere";
        QTest::newRow("objective en") << "objective" << "en" << T("FAT_LOSS") << "Fat loss";
        QTest::newRow("objective unknown") << "objective" << "ro" << T("YOGA") << "YOGA";
        QTest::newRow("objective none") << "objective" << "ro" << T() << dash;
        QTest::newRow("status ro") << "status" << "ro" << T("IN_PROGRESS") << "În desfășurare";
        QTest::newRow("status en") << "status" << "en" << T("CANCELLED") << "Cancelled";
        QTest::newRow("status unknown") << "status" << "en" << T("ARCHIVED") << "ARCHIVED";
        QTest::newRow("status none") << "status" << "ro" << T() << "";
        QTest::newRow("status empty code") << "status" << "ro" << T("") << "";
        // The blank is not trimmed, so the code doesn't match and is returned with the blank.
        QTest::newRow("status trailing blank") << "status" << "en" << T("DRAFT ") << "DRAFT ";
    }
    void codeLabels()
    {
        QFETCH(QString, function);
        QFETCH(QString, language);
        QFETCH(std::optional<QString>, code);
        setLanguage(language);
        QString actual;
        // The names in the table must match these words exactly, as any other word goes to the
        // status function.
        if (function == "muscle")
            actual = muscleGroupName(code);
        else if (function == "gender")
            actual = genderLabel(code);
        else if (function == "objective")
            actual = objectiveLabel(code);
        else
            actual = workoutStatusLabel(code);
        QTEST(actual, "expected");
    }

    // Callers racing for a new key all get the one formatter, and it formats for each of them.
    void firstUseFromManyThreads()
    {
        // The language is set before the threads start and stays unchanged while they run, so all
        // of them ask for the same keys.
        setLanguage("en");
        constexpr int threadCount = 8;
        constexpr int keyCount = 50;
        // The outer vector gets its full size before any thread starts and doesn't grow
        // afterwards. Each thread writes to its own element, so no lock is needed.
        std::vector<std::vector<const DisplayDateFormat*>> seen(threadCount);
        // The threads count mismatches and leave the checking to the main thread, because QCOMPARE
        // inside the lambda would return from the lambda and not from the test.
        std::vector<int> wrong(threadCount, 0);
        std::vector<std::thread> threads;
        for (int t = 0; t < threadCount; ++t) {
            // The index is captured by value because the loop goes on changing it. The other
            // variables are captured by reference and outlive the threads, which are joined below.
            threads.emplace_back([&, t] {
                for (int k = 0; k < keyCount; ++k) {
                    const DisplayDateFormat& format = Formatters::display(QString("race%1").arg(k), "d MMM yyyy");
                    seen[t].push_back(&format);
                    // Each thread formats its own day, from 1 to 8 May, so a result mixed up
                    // between threads shows as a wrong number.
                    if (format.format(QDate(2024, 5, 1 + t)) != QString("May %1, 2024").arg(1 + t))
                        ++wrong[t];
                }
            });
        }
        // The joins must come before the results are read; destroying a thread that is still
        // joinable would end the program.
        for (auto& thread : threads)
            thread.join();
        for (int t = 0; t < threadCount; ++t) {
            QCOMPARE(wrong[t], 0);
            // Compares addresses key by key with those of the first thread, so a second formatter
            // built for the same key would be noticed.
            QCOMPARE(seen[t], seen[0]);
        }
        const QStringList keys = Formatters::displayCacheKeys();
        // The filter leaves out the entries of earlier tests. Eight threads asking for 50 keys
        // must leave 50 entries.
        QCOMPARE(keys.filter(QRegularExpression("^race\\d+_en$")).size(), keyCount);
    }
};

// Creates an application object without a GUI, so these tests need no display.
QTEST_GUILESS_MAIN(TestFormatters)
#include "tst_formatters.moc"
