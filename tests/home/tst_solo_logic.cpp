// The solo home's figures without widgets: the series, the key-figure texts, the week card,
// the volume and calorie screens. Today is fixed; nothing reads the clock.
#include "home/home_pieces.h"
#include "home/solo_logic.h"
#include "platform/preference_keys.h"
#include "support/test_support.h"

#include <QtTest>

#include <limits>

using namespace ztl;
using namespace ztl::home;
using namespace Qt::StringLiterals;

// QFETCH and addColumn need these list types registered with the meta-type system, and the macro
// works only at global scope.
Q_DECLARE_METATYPE(QList<double>)
Q_DECLARE_METATYPE(QList<qint64>)

namespace {

// A Wednesday; its week starts on Monday 2024-06-10.
const QDate today(2024, 6, 12);

// A volume left out stays absent, which is a different input from a volume of 0; the tests use
// both.
Workout workout(qint64 id, std::optional<QString> date, std::optional<double> volume = std::nullopt)
{
    Workout w;
    w.id = id;
    w.workoutDate = std::move(date);
    w.volume = volume;
    w.status = u"COMPLETED"_s;
    return w;
}

// The value is text, as in the chart data, so a test can pass an unreadable number such as 12,5 or
// none at all.
KcalPoint kcal(const QString& d, std::optional<QString> value)
{
    KcalPoint p;
    p.d = d;
    p.kcal = std::move(value);
    return p;
}

// Date and weight are optional texts, which lets a test leave either out or add a time of day to
// the date.
WeightMeasurement weighing(qint64 id, std::optional<QString> at, std::optional<QString> kg)
{
    WeightMeasurement m;
    m.id = id;
    m.measuredAt = std::move(at);
    m.weight = std::move(kg);
    return m;
}

} // namespace

// The functions under test get the day as an argument, so each expected week and month follows
// from the fixed dates here. Slots named like a tested function hide it, which is why those calls
// carry home:: in front.
class TestSoloLogic : public QObject {
    Q_OBJECT
    test::ScopedPreferences prefs;

private slots:
    // The language must be set before any text is built, because the expected strings are
    // Romanian.
    void initTestCase() { prefs->set(prefs::appLanguage, u"ro"_s); }

    // The chart's readable values in server order win; without one, the records by date.
    void weightSeries()
    {
        ProgressData chart;
        chart.chartWeights = QList<WeightPoint>{{u"2024-01-01"_s, u"81.2"_s}, {u"2024-01-02"_s, u""_s},
                                                {u"2024-01-03"_s, u"abc"_s}, {u"2024-01-04"_s, u"80.9"_s},
                                                {u"2024-01-05"_s, u"80,5"_s}, {u"2024-01-06"_s, u"nan"_s}};
        // An empty text, letters, a decimal comma and nan all count as unreadable. Letting nan
        // through would spoil later comparisons and sums.
        QCOMPARE(home::weightSeries(chart), (QList<double>{81.2, 80.9}));

        ProgressData records;
        // The chart has a point here but no readable one, and that is enough to fall back to the
        // records.
        records.chartWeights = QList<WeightPoint>{{u"2024-01-01"_s, u"x"_s}};
        records.weights = QList<WeightMeasurement>{weighing(1, u"2024-03-02 08:00:00"_s, u"80.5"_s),
                                                   weighing(2, u"2024-03-01"_s, u"81.0"_s),
                                                   weighing(3, u"2024-03-01"_s, u"80,5"_s)};
        // The records arrive newest first and come out oldest first: 81.0 from 1 March, then 80.5
        // from 2 March. The record with the comma is dropped here too.
        QCOMPARE(home::weightSeries(records), (QList<double>{81.0, 80.5}));
        QVERIFY(home::weightSeries(std::nullopt).isEmpty());
    }

    void monthlyCountsAndWeeklyVolume()
    {
        const QList<Workout> ws{workout(1, u"2024-03-01"_s), workout(2, u"2024-03-31"_s), workout(3, u"2024-02-29"_s),
                                workout(4, u"2023-03-10"_s), workout(5, std::nullopt)};
        // Two months ending in March 2024, oldest first: one workout on 29 February, two in March.
        // March 2023 must not be counted by its month number alone, and the undated workout
        // belongs nowhere.
        QCOMPARE(monthlyWorkoutCounts(ws, 2, QDate(2024, 3, 15)), (QList<qint64>{1, 2}));
        QVERIFY(monthlyWorkoutCounts(ws, 0, QDate(2024, 3, 15)).isEmpty());

        // This week runs Monday 10 to Sunday 16 June; the Monday after is in no week.
        const QList<Workout> week{workout(1, u"2024-06-10"_s, 100), workout(2, u"2024-06-16"_s, 50),
                                  workout(3, u"2024-06-17"_s, 999), workout(4, u"2024-06-09"_s, 30),
                                  workout(5, u"2024-06-11"_s), workout(6, u"2024-06-12"_s, std::numeric_limits<double>::infinity())};
        // Six weeks, oldest first, with this week last: 100 + 50 = 150. Sunday 9 June closes the
        // week before and gives 30. The missing and the infinite volume add nothing; one infinity
        // would otherwise swallow the whole sum.
        QCOMPARE(weeklyVolume(week, 6, today), (QList<double>{0, 0, 0, 0, 30, 150}));
        QVERIFY(weeklyVolume(week, 0, today).isEmpty());
    }

    void kcalWeeks()
    {
        ProgressData p;
        p.chartKcal = QList<KcalPoint>{kcal(u"2024-06-03"_s, u"100"_s), kcal(u"2024-06-09"_s, u"50"_s),
                                       kcal(u"2024-06-12"_s, u"300"_s), kcal(u"2024-06-17"_s, u"999"_s),
                                       kcal(u"2024-04-29"_s, u"999"_s), kcal(u"2024-05-06"_s, u"7"_s),
                                       kcal(u"2024-06-11"_s, u"12,5"_s), kcal(u"junk"_s, u"5"_s)};
        // The oldest of the six weeks starts on Monday 6 May, so its 7 counts and the value of 29
        // April does not. Both ends of the week from 3 to 9 June are included: 100 + 50 = 150. An
        // unreadable value or date skips that point alone.
        QCOMPARE(home::kcalWeeks(p, today), (QList<double>{7, 0, 0, 0, 150, 300}));
        // No data gives six zero weeks rather than an empty list, unlike weightSeries.
        QCOMPARE(home::kcalWeeks(std::nullopt, today), QList<double>(6, 0.0));
    }

    void weightMetric()
    {
        // Zero, negative and undated weighings are left out. The rest is ordered by date, so the
        // first record moves to the end, and the two from 1 March keep the order 5, 6.
        const auto metric = soloWeightMetric({weighing(1, u"2024-03-02"_s, u"80"_s), weighing(2, u"2024-03-01"_s, u"0"_s),
                                              weighing(3, u"2024-03-01"_s, u"-2"_s), weighing(4, std::nullopt, u"79"_s),
                                              weighing(5, u"2024-03-01"_s, u"81"_s), weighing(6, u"2024-03-01"_s, u"82"_s)});
        QCOMPARE(metric.id, u"weight"_s);
        // Falling weight is treated as the improvement.
        QVERIFY(metric.lowerIsBetter);
        QList<qint64> ids;
        for (const auto& e : metric.entries)
            ids.append(e.weight->id);
        QCOMPARE(ids, (QList<qint64>{5, 6, 1}));
    }

    // A tile shows the last value and compares it with the one before. The rows come in two
    // groups, chosen by the first column, because the two tiles treat the empty case differently:
    // no weight is a dash without a unit, no volume is 0 kg.
    void weightAndVolumeTiles_data()
    {
        QTest::addColumn<bool>("volume");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("change");
        QTest::newRow("no weight") << false << QList<double>{} << "—" << "" << "";
        // The step of 0.04 disappears at one decimal, so it reads as unchanged instead of as a
        // rise of 0.0.
        QTest::newRow("weight same") << false << QList<double>{80.0, 80.04} << "80.0" << "kg" << "→ la fel ca anterior";
        QTest::newRow("weight down") << false << QList<double>{80, 79.5} << "79.5" << "kg" << "↓ 0.5 față de anterior";
        QTest::newRow("weight up") << false << QList<double>{80, 81} << "81" << "kg" << "↑ 1 față de anterior";
        // A last value that is not finite drops the unit and the change along with the number.
        QTest::newRow("weight not finite") << false << QList<double>{80, qQNaN()} << "—" << "" << "";
        QTest::newRow("no volume") << true << QList<double>{} << "0" << "kg" << "";
        QTest::newRow("999 kg") << true << QList<double>{999} << "999" << "kg" << "";
        // From 1000 kg on the tile switches to tonnes with at most one decimal: 1250 kg is 1.25 t
        // and shows as 1.3, while 1000 kg shows as 1 without a trailing zero.
        QTest::newRow("1250 kg") << true << QList<double>{1250} << "1.3" << "t" << "";
        QTest::newRow("1000 kg") << true << QList<double>{1000} << "1" << "t" << "";
        // A previous week of 0 gives no base for a percentage, so the change text stays empty.
        QTest::newRow("after an empty week") << true << QList<double>{0, 500} << "500" << "kg" << "";
        // 5 kg on 1000 is half a percent, and so small a change counts as the same as last week.
        QTest::newRow("half a percent") << true << QList<double>{1000, 1005} << "1" << "t" << "→ ca săpt. trecută";
        QTest::newRow("half more") << true << QList<double>{1000, 1500} << "1.5" << "t" << "↑ 50% vs. săpt. trecută";
        // The rise is finite, about 1e22 percent, but too large for a 64-bit integer: the number
        // turns into a dash and the arrow stays.
        QTest::newRow("beyond 64 bits") << true << QList<double>{1e-10, 1e10} << "10000000" << "t" << "↑ —% vs. săpt. trecută";
        // Here the ratio itself overflows a double, so the change text disappears altogether. The
        // value, 1e297 t, is a dash but keeps its unit.
        QTest::newRow("beyond a double") << true << QList<double>{1e-300, 1e300} << "—" << "t" << "";
    }
    void weightAndVolumeTiles()
    {
        QFETCH(bool, volume);
        QFETCH(QList<double>, values);
        const KpiTexts t = volume ? volumeTile(values) : weightTile(values);
        QTEST(t.value, "value");
        // The unit is optional; an absent one is compared as an empty text, so the table does not
        // tell the two apart.
        QTEST(t.unit.value_or(QString()), "unit");
        QTEST(t.change, "change");
    }

    void kcalTile_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("change");
        QTest::newRow("empty") << QList<double>{} << "0" << "";
        // Unlike the volume tile, a rise from 0 is reported here, as 100%.
        QTest::newRow("from nothing") << QList<double>{0, 350} << "350" << "↑ 100% vs. săpt. trecută";
        // The number is rounded to 401, yet the change of 0.15 percent still counts as none.
        QTest::newRow("same") << QList<double>{400, 400.6} << "401" << "→ ca săpt. trecută";
        QTest::newRow("fewer") << QList<double>{1000, 800} << "800" << "↓ 20% vs. săpt. trecută";
        // The dot groups thousands and is no decimal point: 2350.4 is rounded to 2350 and written
        // 2.350. A single value has nothing to compare with.
        QTest::newRow("grouped") << QList<double>{2350.4} << "2.350" << "";
        QTest::newRow("infinite") << QList<double>{100, qInf()} << "—" << "";
    }
    void kcalTile()
    {
        QFETCH(QList<double>, values);
        const KpiTexts t = home::kcalTile(values);
        QTEST(t.value, "value");
        // The unit stays even where the value is a dash.
        QCOMPARE(t.unit, u"kcal"_s);
        QTEST(t.change, "change");
    }

    void workoutsTile()
    {
        const QString thisMonth = monthAbbreviation(0, today);
        const QString lastMonth = monthAbbreviation(-1, today);
        // The texts below are built from these abbreviations. Were they empty or equal, a tile
        // naming the wrong month could still pass.
        QVERIFY(!thisMonth.isEmpty() && thisMonth != lastMonth && thisMonth == thisMonth.toLower());
        QCOMPARE(home::workoutsTile({}, today).value, u"0"_s);
        QCOMPARE(home::workoutsTile({}, today).unit, thisMonth);
        // The counts come oldest first, so 2, 5 is a rise of 3.
        QCOMPARE(home::workoutsTile({2, 5}, today).change, u"↑ 3 vs. "_s + lastMonth);
        QCOMPARE(home::workoutsTile({4, 4}, today).change, u"→ ca în "_s + lastMonth);
        // 64-bit counts far apart: the size of the difference is still exact.
        const qint64 lo = std::numeric_limits<qint64>::min(), hi = std::numeric_limits<qint64>::max();
        // From the highest to the lowest qint64 the fall is 2^64 - 1, beyond the signed range, so
        // the size must be worked out unsigned.
        QCOMPARE(home::workoutsTile({hi, lo}, today).change, u"↓ 18446744073709551615 vs. "_s + lastMonth);
    }

    // Monday 10 June is index 0; Sunday 16 index 6; the next Monday is no part of the week.
    void weekCard()
    {
        const QDate start = weekStart(today, 0);
        QCOMPARE(start, QDate(2024, 6, 10));
        // The offset counts whole weeks: 14 days before 10 June is 27 May.
        QCOMPARE(weekStart(today, -2), QDate(2024, 5, 27));
        // The empty date and the dotted one are not read as dates, and 17 June lies past the week,
        // so four of the seven workouts are placed.
        const auto days = workoutsByDay({workout(12, u"2024-06-11"_s), workout(40, u"2024-06-11"_s), workout(3, u"2024-06-13"_s),
                                         workout(4, u"2024-06-16"_s), workout(5, u"2024-06-17"_s), workout(6, u""_s),
                                         workout(7, u"11.06.2024"_s)},
                                        start);
        QCOMPARE(days[1].size(), 2);
        // Within one day the higher id comes first, although 12 stood before 40 in the input.
        QCOMPARE(days[1].first().id, 40);
        QCOMPARE(days[6].first().id, 4);
        QCOMPARE(std::accumulate(days.begin(), days.end(), qsizetype(0), [](qsizetype n, const auto& d) { return n + d.size(); }), 4);

        // Without a choice the card lands on Sunday, the latest day that has a workout. With the
        // flag set the chosen day holds, even though Monday is empty. An empty week without a
        // choice has no day at all, so callers must handle nullopt.
        QCOMPARE(dayInEffect({}, days), 6);
        QCOMPARE(dayInEffect({0, 0, true}, days), 0);
        QCOMPARE(dayInEffect({-1, 0, false}, workoutsByDay({}, weekStart(today, -1))), std::nullopt);
        QCOMPARE(todayIndex(today, 0), 2);
        // Today has an index only in its own week; in any other week nothing may be marked as
        // today.
        QCOMPARE(todayIndex(today, -1), std::nullopt);

        QCOMPARE(weekTitle(start, 0), u"Săptămâna asta"_s);
        QCOMPARE(weekTitle(weekStart(today, -1), -1), u"Săptămâna trecută"_s);
        // The two nearest weeks have names of their own, and two weeks back the title is a date
        // range. Only the dash between the dates is checked, and the message prints the title if
        // that fails.
        QVERIFY2(weekTitle(weekStart(today, -2), -2).contains(u" – "_s), qPrintable(weekTitle(weekStart(today, -2), -2)));
        QCOMPARE(weekSummary(0), u"Niciun antrenament în această săptămână."_s);
        // One workout takes the singular of both words, so the text cannot be made by putting a
        // number in front of a fixed phrase.
        QCOMPARE(weekSummary(1), u"1 antrenament finalizat"_s);
        QCOMPARE(weekSummary(2), u"2 antrenamente finalizate"_s);
    }

    void weekWorkoutSubtitle()
    {
        Workout w = workout(1, u"2024-06-11"_s);
        // With no groups, volume or duration, the date alone fills the line.
        const QString dateOnly = home::weekWorkoutSubtitle(w);
        QVERIFY(!dateOnly.isEmpty() && dateOnly != u"—"_s);
        // The stray spaces and the empty entry between the commas must go: two groups remain,
        // joined by a single comma.
        w.workedGroups = u" CHEST ,, BACK "_s;
        w.volume = 1250.5;
        w.totalSeconds = 3720;
        const QStringList parts = home::weekWorkoutSubtitle(w).split(u" · "_s);
        // Three parts and not four: once there is something else to show, the date gives way.
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts[0].count(u", "_s), 1);
        QCOMPARE(parts[1], u"1250.5 kg"_s);
        QCOMPARE(parts[2], formatDuration(3720));
    }

    // The same number goes through both formatters. Volume keeps one decimal and turns to tonnes
    // at 1000, so 1249 becomes 1.2 t. Calories are rounded to whole numbers, 850.5 to 851, and
    // grouped with a dot. An infinite volume loses its unit, infinite calories keep theirs.
    void screenTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("kcal");
        QTest::newRow("850") << 850.0 << "850 kg" << "850 kcal";
        QTest::newRow("850.5") << 850.5 << "850.5 kg" << "851 kcal";
        QTest::newRow("1000") << 1000.0 << "1 t" << "1.000 kcal";
        QTest::newRow("1249") << 1249.0 << "1.2 t" << "1.249 kcal";
        QTest::newRow("12345.4") << 12345.4 << "12.3 t" << "12.345 kcal";
        QTest::newRow("infinite") << qInf() << "—" << "— kcal";
    }
    void screenTexts()
    {
        QFETCH(double, value);
        QTEST(volumeText(value), "volume");
        QTEST(kcalText(value), "kcal");
    }

    // The change is taken against last week: (1500 - 1200) / 1200 = 25 %.
    void thisWeekChange_data()
    {
        QTest::addColumn<QList<double>>("weeks");
        QTest::addColumn<QString>("change");
        QTest::newRow("up 25") << QList<double>{1200, 1500} << "↑ 25% față de săptămâna trecută";
        QTest::newRow("down 25") << QList<double>{1200, 900} << "↓ 25% față de săptămâna trecută";
        // Equal weeks read as a rise of 0 percent here, where the tiles say "same as last week".
        QTest::newRow("equal") << QList<double>{1200, 1200} << "↑ 0% față de săptămâna trecută";
        // Halves are rounded away from zero in both directions: 12.5 up and 12.5 down both show as
        // 13.
        QTest::newRow("up 12.5") << QList<double>{800, 900} << "↑ 13% față de săptămâna trecută";
        QTest::newRow("down 12.5") << QList<double>{800, 700} << "↓ 13% față de săptămâna trecută";
        // With last week at 0, with a single bar, or with a ratio that overflows a double, there
        // is no text at all.
        QTest::newRow("last week empty") << QList<double>{0, 700} << "";
        QTest::newRow("one bar") << QList<double>{700} << "";
        QTest::newRow("beyond 64 bits") << QList<double>{1e-300, 1e300} << "";
    }
    void thisWeekChange()
    {
        QFETCH(QList<double>, weeks);
        QList<WeekBar> bars;
        for (double v : weeks)
            bars.append({u"x"_s, v});
        // The result is optional; the rows write its absence as an empty text.
        QTEST(home::thisWeekChange(bars).value_or(QString()), "change");
    }

    void volumeScreen()
    {
        const auto bars = volumeWeekBars({workout(1, u"2024-06-12"_s, 0.4)}, today);
        QCOMPARE(bars.size(), 12);
        QCOMPARE(bars.last().value, 0.4);
        // The tallest bar is 0.4, but the scale does not drop below 1, so a tiny volume is not
        // drawn as a full bar.
        QCOMPARE(barScale(bars), 1.0);
        QCOMPARE(bars.last().label, bars.last().label.trimmed());
        QVERIFY(bars.first().label != bars.last().label);

        QList<qint64> order;
        for (const Workout& w : volumeWorkouts({workout(5, u"2024-06-10"_s, 10), workout(9, u"2024-06-10"_s, 10),
                                               workout(7, u"2024-06-12"_s, 10), workout(8, std::nullopt, 10),
                                               workout(3, u"2024-06-12"_s, 0), workout(4, u"2024-06-12"_s)}))
            order.append(w.id);
        // Newest day first, and within a day the higher id first, so 9 stands before 5. The
        // undated workout goes last instead of being dropped, while those with a volume of 0 or
        // none are left out.
        QCOMPARE(order, (QList<qint64>{7, 9, 5, 8}));
    }

    void kcalScreen()
    {
        const auto points = kcalDayPoints({kcal(u"2024-06-10"_s, u"200"_s), kcal(u"2024-06-09"_s, u"100"_s),
                                           kcal(u"2024-06-09"_s, u"50"_s), kcal(u"2024-03-01"_s, u"70"_s),
                                           kcal(u"2024-06-11"_s, u"0"_s), kcal(u"2024-06-11"_s, u" 5"_s),
                                           kcal(u"bad"_s, u"5"_s), kcal(u"2024-06-11"_s, std::nullopt)});
        // Four of the eight points survive. Dropped are the 0, the 5 with a space in front, the
        // bad date and the missing value. Both points of 9 June are kept as separate entries, and
        // the result is sorted by date.
        QCOMPARE(points.size(), 4);
        QCOMPARE(points.first().date, QDate(2024, 3, 1));
        const auto bars = kcalWeekBars(points, today);
        QCOMPARE(bars.size(), 12);
        // The twelve bars run oldest first, so index 11 is this week. Index 10 adds up the two
        // points of 9 June: 100 + 50.
        QCOMPARE(bars[11].value, 200.0);
        QCOMPARE(bars[10].value, 150.0);
        const double total = std::accumulate(bars.begin(), bars.end(), 0.0, [](double s, const WeekBar& b) { return s + b.value; });
        QCOMPARE(total, 350.0); // the March point is 14 weeks back
        // The title puts the month in upper case at its start, Iunie, whereas the banner subtitle
        // expects iunie; contains is case-sensitive, so the two forms cannot be mixed.
        QCOMPARE(dayTitle(QDate(2024, 6, 10)).left(5), u"Luni,"_s);
        QVERIFY(dayTitle(QDate(2024, 6, 10)).contains(u"Iunie"_s));
    }

    void banner()
    {
        // The case of the text does not matter. Any other value, and no value, picks the neutral
        // picture.
        QCOMPARE(heroImageName(u"female"_s), u"hero_female"_s);
        QCOMPARE(heroImageName(u"MALE"_s), u"hero_male"_s);
        QCOMPARE(heroImageName(u"OTHER"_s), u"hero_gym"_s);
        QCOMPARE(heroImageName(std::nullopt), u"hero_gym"_s);
        const QString subtitle = soloGreetingSubtitle(today);
        // Only the beginning is fixed; the words after the dot are left open.
        QVERIFY2(subtitle.startsWith(u"Miercuri, 12 iunie · "_s), qPrintable(subtitle));
    }

    // The scale is the larger of the two side ratios, so the picture covers the banner. First row:
    // 388 / 1200 beats 112 / 800, the height becomes 258.67 and the focus row lies at 72.43, so y
    // = 56 - 72.43 = -16.43. In the second row x would be 50 - 360 = -310 and is held at -300. The
    // .0 in 1200.0 matters: integer division would cut the height to 258.
    void heroImageFrame_data()
    {
        QTest::addColumn<QSizeF>("image");
        QTest::addColumn<QPointF>("focus");
        QTest::addColumn<QSizeF>("banner");
        QTest::addColumn<QRectF>("frame");
        // 1200 × 800 in 388 × 112: scaled to the width, the focus row as near the middle as it goes.
        QTest::newRow("wide banner, focus high") << QSizeF(1200, 800) << QPointF(0.62, 0.28) << QSizeF(388, 112)
                                                 << QRectF(0, 56 - 0.28 * 388 * 800 / 1200, 388, 388 * 800 / 1200.0);
        // The focus at 0.9 would uncover the right edge: the picture stops at it.
        QTest::newRow("focus near an edge") << QSizeF(400, 100) << QPointF(0.9, 0.5) << QSizeF(100, 100)
                                            << QRectF(-300, 0, 400, 100);
        // Tall picture in a wide banner: the width rules, y kept inside the picture.
        QTest::newRow("tall picture, focus at the top") << QSizeF(100, 400) << QPointF(0.5, 0.0) << QSizeF(200, 100)
                                                        << QRectF(0, 0, 200, 800);
        // No picture in the bundle counts as 1 × 1.
        QTest::newRow("no picture") << QSizeF() << QPointF(0.62, 0.5) << QSizeF(300, 112)
                                    << QRectF(0, -(300 * 0.5 - 56), 300, 300);
    }
    void heroImageFrame()
    {
        QFETCH(QSizeF, image);
        QFETCH(QPointF, focus);
        QFETCH(QSizeF, banner);
        QFETCH(QRectF, frame);
        const QRectF got = home::heroImageFrame(image, focus, banner);
        // Each side is compared with an absolute tolerance, because some expected coordinates are
        // 0 and a relative comparison fails there on the smallest error. The covering check below
        // shrinks the banner by the same amount for rounding.
        QVERIFY2(qAbs(got.x() - frame.x()) < 1e-9 && qAbs(got.y() - frame.y()) < 1e-9
                     && qAbs(got.width() - frame.width()) < 1e-9 && qAbs(got.height() - frame.height()) < 1e-9,
                 qPrintable(QString::asprintf("%g %g %g %g", got.x(), got.y(), got.width(), got.height())));
        // It always covers the banner.
        QVERIFY(got.contains(QRectF(QPointF(), banner).adjusted(1e-9, 1e-9, -1e-9, -1e-9)));
    }

    // The bundle has each picture a gender can pick, with its own focus point.
    void bannerPictures()
    {
        // These names are the ones heroImageName can return. A new picture needs its size and
        // focus point added here too.
        for (const auto& [name, focus] : {std::pair(u"hero_male"_s, QPointF(0.62, 0.28)),
                                          std::pair(u"hero_female"_s, QPointF(0.55, 0.25)),
                                          std::pair(u"hero_gym"_s, QPointF(0.62, 0.5))}) {
            QVERIFY2(!heroPictureSize(name).isEmpty(), qPrintable(name));
            QCOMPARE(heroFocusPoint(name), focus);
        }
        // An unknown name gives an empty size, which shows that the check in the loop can really
        // tell a missing picture.
        QVERIFY(heroPictureSize(u"hero_unknown"_s).isEmpty());
    }
};

// The picture sizes are read under a core application too, so those lookups must work without a
// GUI application.
QTEST_GUILESS_MAIN(TestSoloLogic)
#include "tst_solo_logic.moc"
