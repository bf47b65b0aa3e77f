// What the advanced analytics draw of their reply: the state shown, the comparison tiles, the
// strength changes, the muscle bars, the consistency texts, the heatmap's cells and side.
#include "core/interface_language.h"
#include "progress/advanced_logic.h"

#include <QtTest>

using namespace ztl;
using namespace ztl::progress;
using namespace Qt::StringLiterals;

// QTest data columns carry their values through Qt's meta-type system, so the enum, the colour and
// the optional text used as columns below are declared to it. The macro specialises a template in
// the global namespace, so these lines must stay outside any namespace.
Q_DECLARE_METATYPE(ztl::progress::AdvancedState)
Q_DECLARE_METATYPE(ztl::ThemeColor)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {
// The minus sign U+2212, not the ASCII hyphen. The two look alike in an editor, so it is built
// from its code point.
const QString minus = QString(QChar(0x2212));
using Day = AdvancedProgress::Day;
} // namespace

// QTest runs the private slots as tests. A slot ending in _data fills a table for the slot of the
// same name, which then runs once per row.
class TestAdvancedLogic : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the other slots. The expected titles and units below are Romanian, so the
    // preferred language is fixed here first.
    void initTestCase()
    {
        StringsStore::setPreferredLocalizationsSource([] { return QStringList{u"ro_RO"_s}; });
    }

    // The rows fix the precedence: loading wins over an earlier error, and data already received
    // wins over a later one. A reply without data is Empty, while no reply and no error is
    // Nothing.
    void states_data()
    {
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("reply");
        QTest::addColumn<bool>("hasData");
        QTest::addColumn<bool>("error");
        QTest::addColumn<AdvancedState>("state");
        QTest::newRow("first frame") << true << false << false << false << AdvancedState::Loading;
        QTest::newRow("retry after a failure") << true << false << false << true << AdvancedState::Loading;
        QTest::newRow("failed") << false << false << false << true << AdvancedState::Failed;
        QTest::newRow("content") << false << true << true << false << AdvancedState::Content;
        QTest::newRow("empty") << false << true << false << false << AdvancedState::Empty;
        QTest::newRow("reload failed keeps content") << false << true << true << true << AdvancedState::Content;
        QTest::newRow("nothing") << false << false << false << false << AdvancedState::Nothing;
    }
    void states()
    {
        QFETCH(bool, loading);
        QFETCH(bool, reply);
        QFETCH(bool, hasData);
        QFETCH(bool, error);
        QFETCH(AdvancedState, state);
        QCOMPARE(advancedState(loading, reply, hasData, error), state);
    }

    void compareTiles()
    {
        // Current period first, previous second; each of the four numbers feeds the tile at the
        // same position. Tile 0 gives 8 - 10 = -2, so a down arrow with the unsigned 2; tile 1
        // gives 12500 - 11800.5 = 699.5.
        AdvancedProgress::Compare c{{8, 12500, 0, 3}, {10, 11800.5, 0, 3}};
        // The qualifier is needed: inside the class, the plain name finds this slot and hides the
        // function under test.
        const auto tiles = progress::compareTiles(c);
        QCOMPARE(tiles.size(), 4);
        QCOMPARE(tiles.at(0).title, u"Antrenamente"_s);
        QCOMPARE(tiles.at(0).value, u"8"_s);
        QCOMPARE(tiles.at(0).change, std::optional(u"▼ 2"_s));
        QCOMPARE(tiles.at(0).changeColor, ThemeColor::Danger);
        QCOMPARE(tiles.at(1).value, u"12500 kg"_s);
        QCOMPARE(tiles.at(1).change, std::optional(u"▲ 699.5 kg"_s));
        QCOMPARE(tiles.at(1).changeColor, ThemeColor::Success);
        QCOMPARE(tiles.at(2).value, u"0"_s);
        QCOMPARE(tiles.at(2).change, std::optional<QString>()); // zero on both sides
        // 3 against 3 still shows a change line, in the neutral colour; only zero on both sides
        // drops it.
        QCOMPARE(tiles.at(3).change, std::optional(u"▲ 0"_s));
        QCOMPARE(tiles.at(3).changeColor, ThemeColor::TextSecondary);
    }

    void volumeChange_data()
    {
        QTest::addColumn<double>("current");
        QTest::addColumn<double>("previous");
        QTest::addColumn<std::optional<QString>>("change");
        QTest::addColumn<ThemeColor>("color");
        QTest::newRow("up") << 12500.0 << 11800.5 << std::optional(u"▲ 699.5 kg"_s) << ThemeColor::Success;
        QTest::newRow("the largest, equal") << 1e308 << 1e308 << std::optional(u"▲ 0 kg"_s) << ThemeColor::TextSecondary;
        // The difference overflows the double: no change line rather than "▲ inf kg".
        QTest::newRow("1e308 after -1e308") << 1e308 << -1e308 << std::optional<QString>() << ThemeColor::TextSecondary;
        // Here the difference overflows to minus infinity; the colour falls back to neutral as
        // well, not to Danger.
        QTest::newRow("-1e308 after 1e308") << -1e308 << 1e308 << std::optional<QString>() << ThemeColor::TextSecondary;
    }
    void volumeChange()
    {
        QFETCH(double, current);
        QFETCH(double, previous);
        const auto tiles = progress::compareTiles(AdvancedProgress::Compare{{1, current, 0, 0}, {1, previous, 0, 0}});
        // QTEST fetches the expected value from the named column itself, so these two columns need
        // no QFETCH.
        QTEST(tiles.at(1).change, "change");
        QTEST(tiles.at(1).changeColor, "color");
    }

    void strengthChange_data()
    {
        QTest::addColumn<double>("pct");
        QTest::addColumn<QString>("text");
        QTest::addColumn<ThemeColor>("color");
        // The explicit QString keeps the streamed type equal to the column's type, even when +
        // yields a QStringBuilder expression.
        QTest::newRow("down") << -3.4 << QString(minus + u"3.4%"_s) << ThemeColor::Danger;
        QTest::newRow("up") << 12.0 << u"+12%"_s << ThemeColor::Success;
        // Zero takes the plus sign in the text but not the colour of a gain.
        QTest::newRow("zero") << 0.0 << u"+0%"_s << ThemeColor::TextSecondary;
    }
    void strengthChange()
    {
        QFETCH(double, pct);
        QFETCH(QString, text);
        QFETCH(ThemeColor, color);
        QCOMPARE(strengthChangeText(pct), text);
        QCOMPARE(strengthChangeColor(pct), color);
    }

    void muscleBars()
    {
        // The result is at least 1, for an empty list as for all-zero muscles, which keeps a
        // division by it defined.
        QCOMPARE(maxSets({}), 1);
        QCOMPARE(maxSets({{u"CHEST"_s, 0, 0, u"none"_s}}), 1);
        // The maximum is taken over the second number of each muscle: 12, although a first number
        // reaches 20.
        QCOMPARE(maxSets({{u"CHEST"_s, 9, 4, u"low"_s}, {u"BACK"_s, 20, 12, u"ok"_s}}), 12);
        QCOMPARE(muscleBadge(u"none"_s), std::optional(u"Neantrenat"_s));
        QCOMPARE(muscleBadge(u"low"_s), std::optional(u"Slab"_s));
        QCOMPARE(muscleBadge(u"ok"_s), std::optional<QString>());
        QCOMPARE(muscleBarColor(u"ok"_s), ThemeColor::Accent);
        // An unknown status is not an error: its bar takes the warning colour.
        QCOMPARE(muscleBarColor(u"weird"_s), ThemeColor::Warning);
    }

    void consistencyAndPlateauTexts()
    {
        AdvancedProgress::Consistency c;
        c.avgPerWeek = 2.5;
        c.currentStreak = 0;
        c.bestStreak = 7;
        QCOMPARE(consistencyTexts(c).perWeek, u"2.5"_s);
        QCOMPARE(consistencyTexts(c).currentStreak, u"0 săpt."_s);
        QCOMPARE(consistencyTexts(c).bestStreak, u"7 săpt."_s);
        // A whole average loses its decimals: 3.0 reads "3", while 2.5 keeps its fraction.
        c.avgPerWeek = 3.0;
        QCOMPARE(consistencyTexts(c).perWeek, u"3"_s);
        QCOMPARE(plateauText(6), u"fără progres de 6 săpt."_s);
    }

    // The last column is this week from Monday: days after today have no count.
    void heatmapLastColumn_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("counted"); // cells of the last column with a count
        QTest::newRow("Wednesday") << QDate(2026, 12, 16) << 3;
        QTest::newRow("Sunday") << QDate(2026, 12, 20) << 7;
        QTest::newRow("Monday") << QDate(2026, 12, 14) << 1;
    }
    void heatmapLastColumn()
    {
        QFETCH(QDate, today);
        QFETCH(int, counted);
        // With no days passed in, a count can only come from the date rule: days up to today get
        // one, even without data.
        const auto cells = heatmapCells({}, QDateTime(today, QTime(9, 0)));
        QCOMPARE(cells.size(), kHeatColumns * kHeatRows);
        // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so Wednesday the 16th moves back 2
        // days to the 14th.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        // Cells run column by column, seven days each from Monday. Index 52 * 7 = 364 therefore
        // starts the last column, and the first cell lies 364 days before it.
        QCOMPARE(cells.at(52 * 7).day, monday);
        QCOMPARE(cells.first().day, monday.addDays(-52 * 7));
        int withCount = 0;
        for (int r = 0; r < 7; ++r)
            withCount += cells.at(52 * 7 + r).count.has_value();
        QCOMPARE(withCount, counted);
    }

    void heatmapCounts()
    {
        const QDate wednesday(2026, 12, 16);
        // Deliberately unordered, with an explicit zero, a day just before the first column
        // (2025-12-15), a future day, a malformed date and a repeated one.
        const QList<Day> days{{u"2026-12-15"_s, 1},        {u"2026-12-14"_s, 3},        {u"2026-12-09"_s, 0},
                              {u"2025-12-14"_s, 2},        {u"2026-12-17"_s, 4},        {u"2026-12-1"_s, 5},
                              {u"2026-12-10"_s, 1},        {u"2026-12-10"_s, 2}};
        const auto cells = heatmapCells(days, QDateTime(wednesday, QTime(9, 0)));
        QHash<QDate, HeatCell> byDay;
        for (const HeatCell& c : cells)
            byDay.insert(c.day, c);
        // One workout gives a partial opacity, three the full one; a listed zero and an unlisted
        // day both give 0.0.
        QCOMPARE(heatCellAccentOpacity(byDay.value(QDate(2026, 12, 15))), std::optional(0.55));
        QCOMPARE(heatCellAccentOpacity(byDay.value(QDate(2026, 12, 14))), std::optional(1.0));
        QCOMPARE(heatCellAccentOpacity(byDay.value(QDate(2026, 12, 9))), std::optional(0.0));
        QCOMPARE(heatCellAccentOpacity(byDay.value(QDate(2026, 12, 8))), std::optional(0.0)); // missing
        QCOMPARE(byDay.value(QDate(2026, 12, 17)).count, std::optional<qint64>()); // after today
        QVERIFY(!byDay.contains(QDate(2025, 12, 14)));                              // before column 0
        // Only the presence of a count is checked; whether 1, 2 or their sum is kept stays open
        // here.
        QVERIFY(byDay.value(QDate(2026, 12, 10)).count.has_value());               // a repeated day still draws
        QCOMPARE(byDay.value(QDate(2026, 12, 1)).count, std::optional<qint64>(0)); // "2026-12-1" matches nothing
    }

    void heatmapSide_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("side");
        // The expected side is (width - 104) / 53, so 400 gives 296 / 53, about 5.58. For 250 it
        // would be 146 / 53, about 2.75, which is raised to the minimum of 4.
        QTest::newRow("400") << 400.0 << 296.0 / 53.0;
        QTest::newRow("250 clamps to 4") << 250.0 << 4.0;
        QTest::newRow("900") << 900.0 << 796.0 / 53.0;
    }
    void heatmapSide()
    {
        QFETCH(double, width);
        QFETCH(double, side);
        // QCOMPARE compares doubles with a relative tolerance, so rounding in the division does
        // not fail the row.
        QCOMPARE(heatmapCellSide(width), side);
    }
};

// The guiless main creates a QCoreApplication, so the tests need no display. The .moc include
// after it is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestAdvancedLogic)
#include "tst_advanced_logic.moc"
