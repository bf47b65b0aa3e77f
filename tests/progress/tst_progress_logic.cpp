// What the progress tab computes without widgets: the period cut-off, the series, the chart's y
// domain and weight texts, the tiles, the growths and the records, the exercise detail's figures.
#include "core/interface_language.h"
#include "progress/charts_module.h"
#include "progress/progress_logic.h"
#include "support/test_support.h"

#include <QLineF>
#include <cfloat>
#include <cmath>
#include <limits>
#include <QTimeZone>
#include <QtTest>

using namespace ztl;
using namespace ztl::progress;
using namespace Qt::StringLiterals;

// Checks the figures behind the progress tab, from the raw texts of a ProgressData to the series,
// tile texts, growth list, record groups and chart geometry. Helpers build points and records
// around one fixed moment, now, which is passed to the functions that depend on the period, so the
// results do not change with the day of the run. Most tests are tables: a _data slot fills the
// rows and the slot of the same name runs once for each. The language source is shared by the
// whole process and set to Romanian at the start, so a test that changes it has to put it back.
Q_DECLARE_METATYPE(ztl::progress::Period)
Q_DECLARE_METATYPE(QList<double>)
Q_DECLARE_METATYPE(ztl::ThemeColor)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// U+2212, the sign that the formatted differences carry. An ASCII hyphen in an expected text would
// not match it.
const QString minus = QString(QChar(0x2212));

// 15:00 on a fixed day; the tests never read the clock.
const QDateTime now(QDate(2026, 12, 16), QTime(15, 0));

// Gives a date without a time, which is read as the start of that day, 15 hours before the time of
// day of now. dayText(28) therefore falls just outside a window of 28 days.
QString dayText(int daysAgo)
{
    return now.date().addDays(-daysAgo).toString(u"yyyy-MM-dd");
}

// One point a day at 15:00, oldest first, with the last one the day before now. Three values fall
// on 13, 14 and 15 December, which is why the chart readings below expect "15 dec.".
QList<ChartPoint> points(const QList<double>& values)
{
    QList<ChartPoint> out;
    for (qsizetype i = 0; i < values.size(); ++i)
        out.append(ChartPoint{now.addDays(-values.size() + i), values.at(i)});
    return out;
}

// Fills the record weight and leaves the two further weights absent. exerciseRecordTiles builds
// its records directly because it needs those as well.
PersonalRecord record(qint64 id, const QString& name, std::optional<QString> maxW)
{
    return PersonalRecord{id, name, std::move(maxW), std::nullopt, std::nullopt};
}

LibraryExercise exercise(qint64 id, const QString& name, std::optional<QString> muscle)
{
    LibraryExercise e;
    e.id = id;
    e.name = name;
    e.muscleGroup = std::move(muscle);
    return e;
}

// Writes each group as its title and the ids of its records, such as "Piept:2,1,8,8", so one
// comparison covers the order of the groups and the order inside them.
QStringList groupTitles(const QList<RecordGroup>& groups)
{
    QStringList out;
    for (const RecordGroup& g : groups) {
        QStringList ids;
        for (const PersonalRecord& r : g.items)
            ids.append(QString::number(r.id));
        out.append(g.group + u':' + ids.join(u','));
    }
    return out;
}

} // namespace

class TestProgressLogic : public QObject {
    Q_OBJECT
private slots:
    // Muscle-group titles in Romanian, whatever the desktop's language.
    void initTestCase()
    {
        // oneNamePerExercise replaces this source for a while and then installs the Romanian one
        // again. Tests after it rely on that.
        StringsStore::setPreferredLocalizationsSource([] { return QStringList{u"ro_RO"_s}; });
    }

    // The cut-off is now minus the window in days at the same time of day.
    void periodCutOff_data()
    {
        QTest::addColumn<Period>("period");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<bool>("inside");
        const QDateTime midnight(now.date(), QTime(0, 0));
        QTest::newRow("27 days, 4 weeks") << Period::W4 << midnight.addDays(-27) << true;
        // With now at 15:00 on 16 December the cut-off is 15:00 on 18 November, so midnight of
        // that day is 15 hours too early. The next row is the cut-off itself and counts as inside.
        QTest::newRow("28 days at midnight, 4 weeks") << Period::W4 << midnight.addDays(-28) << false;
        QTest::newRow("28 days at the same time") << Period::W4 << now.addDays(-28) << true;
        // This row and the next pin the three months between 91 and 92 days: a fixed number of
        // days, not a step of calendar months.
        QTest::newRow("91 days, 3 months") << Period::M3 << now.addDays(-91) << true;
        QTest::newRow("92 days, 3 months") << Period::M3 << now.addDays(-92) << false;
        // One second before the point 182 days back is already outside, so the half-year window is
        // no longer than 182 days.
        QTest::newRow("182 days, 6 months") << Period::M6 << now.addDays(-182).addSecs(-1) << false;
        QTest::newRow("365 days, a year") << Period::Y1 << now.addDays(-365) << true;
        QTest::newRow("ten years, all") << Period::All << now.addYears(-10) << true;
    }
    void periodCutOff()
    {
        QFETCH(Period, period);
        QFETCH(QDateTime, date);
        QFETCH(bool, inside);
        QCOMPARE(insidePeriod(date, period, now), inside);
    }

    // The reader of history days finds each day's first moment as the formatting kernel does,
    // around every change of the clocks: Havana changes them at midnight (the day begins at
    // 01:00 in March, midnight comes twice in November), Bucharest at 03:00 and 04:00; a TZ
    // changed between two readers is followed.
    void dayReaderAgreesWithTheKernel_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("UTC") << QByteArray("UTC");
        QTest::newRow("Bucharest") << QByteArray("Europe/Bucharest");
        QTest::newRow("Havana") << QByteArray("America/Havana");
        QTest::newRow("Santiago") << QByteArray("America/Santiago");
        // Fourteen hours ahead of UTC, so a local day begins while UTC is still on the previous
        // date. Mixing the two dates up would show here.
        QTest::newRow("UTC+14") << QByteArray("Pacific/Kiritimati");
    }
    void dayReaderAgreesWithTheKernel()
    {
        QFETCH(QByteArray, zone);
        // On a system without this zone's data the row is skipped, since comparing the two readers
        // in some other zone would prove nothing about this one.
        if (!QTimeZone(zone).isValid())
            QSKIP("time zone data missing");
        // The zone is set first and the reader is made after it, so the reader of each row starts
        // under its own zone.
        test::ScopedTimeZone tz(zone);
        // One reader goes through the whole list, so whatever it keeps from one day must not spoil
        // the next.
        DayReader read;
        QStringList texts;
        // Covers the whole of 2024 with some days on either side: a leap day, two turns of the
        // year and both clock changes of the zones that have them.
        for (QDate d(2023, 12, 25); d <= QDate(2025, 1, 5); d = d.addDays(1))
            texts.append(d.toString(u"yyyy-MM-dd"));
        // Days before 1970 and far ahead, a day that does not exist and a month without its
        // leading zero. The test does not fix whether they are read, only that both readers agree.
        texts << u"1969-07-20"_s << u"2150-01-01"_s << u"2024-02-30"_s << u"2024-1-05"_s;
        for (const QString& text : std::as_const(texts)) {
            const auto expected = Formatters::day(text);
            const auto day = read(text);
            // Agreement on failure counts too. When both find no day there is nothing more to
            // compare, and the loop goes on to the next text.
            QCOMPARE(day.has_value(), expected.has_value());
            if (!day)
                continue;
            QCOMPARE(day->at, expected->toMSecsSinceEpoch());
            QCOMPARE(day->start.toMSecsSinceEpoch(), day->at);
            QCOMPARE(day->start.date(), expected->date());
            // Matters on days without a midnight: in Havana the first moment of the March change
            // is 01:00, so assuming 00:00 would fail.
            QCOMPARE(day->start.time(), expected->time());
        }
    }

    // Years of history are grouped in slices: each exercise's points by day, those of one day in
    // the order sent, across the slices' joins too.
    void longHistoryGroupsInOrder()
    {
        ProgressData d;
        // The history is an optional list, so it has to exist before entries can be appended.
        d.exerciseHistory.emplace();
        // The value is the entry's own number and so records the order sent. For exercise 1,
        // today's entries are 0, 3, 6 and so on up to 27.
        for (int i = 0; i < 20001; ++i) // thirty entries a day, the days running backwards
            d.exerciseHistory->append({i % 3 + 1, dayText(i / 30), QString::number(i)});
        const HistoryByExercise h = historyByExercise(d);
        QCOMPARE(h.size(), 3);
        qsizetype total = 0;
        for (qint64 id = 1; id <= 3; ++id) {
            const QList<ChartPoint>& points = h.value(id);
            total += points.size();
            for (qsizetype k = 1; k < points.size(); ++k) {
                const ChartPoint& a = points.at(k - 1);
                const ChartPoint& b = points.at(k);
                // Days must rise although they were sent falling, while the values within one day
                // must keep rising as sent. Simply reversing the input would pass the first
                // condition and fail the second.
                if (a.at > b.at || (a.at == b.at && a.value > b.value))
                    QFAIL(qPrintable(u"exercise %1: point %2 out of order"_s.arg(id).arg(k)));
            }
        }
        // The ordering check alone would not notice entries dropped or doubled where two slices
        // join; the total does.
        QCOMPARE(total, 20001);
    }

    // At midnight the point of exactly 28 days ago is the cut-off itself: inside.
    void cutOffAtMidnight()
    {
        const QDateTime midnight(now.date(), QTime(0, 0));
        // The same date was outside in periodCutOff_data, where now is 15:00. With now at midnight
        // the cut-off moves back by those 15 hours and meets it.
        QVERIFY(insidePeriod(midnight.addDays(-28), Period::W4, midnight));
    }

    // The series keep the order sent, skip what does not read and keep 0 and negatives.
    void seriesKeepOrderAndSkipUnreadable()
    {
        ProgressData d;
        // The rows for four days ago all hold something unreadable: nothing, a comma, a leading
        // blank, an empty text, nan, inf and a number beyond the double. The dotted date drops its
        // row although its value is fine.
        d.chartWeights = QList<WeightPoint>{{dayText(3), u"82"_s},   {dayText(5), u"80"_s},  {u"05.12.2026"_s, u"81"_s},
                                            {dayText(4), std::nullopt}, {dayText(4), u"82,5"_s}, {dayText(4), u" 82"_s},
                                            {dayText(4), u""_s},     {dayText(4), u"nan"_s}, {dayText(4), u"inf"_s},
                                            {dayText(4), u"1e999"_s}, {dayText(2), u"0"_s},   {dayText(1), u"-2"_s}};
        const TabSeries s = tabSeries(d, Period::All, now);
        QList<double> values;
        for (const ChartPoint& p : s.weight)
            values.append(p.value);
        // 82 is from three days ago and 80 from five, so sorting by date would put 80 first. 0 and
        // -2 stay, unlike in the measurement series, which needs values above 0.
        QCOMPARE(values, (QList<double>{82, 80, 0, -2}));
        QCOMPARE(s.weight.first().date, QDateTime(now.date().addDays(-3), QTime(0, 0)));
        // The tile compares the first and last sent, not the earliest and the latest.
        QCOMPARE(weightChangeText(points({80, 78})), minus + u"2.5%"_s);
    }

    void chartYDomain_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        // Without points there is still a range, 0 to 2, so an empty chart has an axis to draw.
        QTest::newRow("none") << QList<double>{} << 0.0 << 2.0;
        // A flat series gets a tenth of its value on either side: 80 ± 8. The row for 5 shows the
        // least margin, 1, where a tenth would be only 0.5.
        QTest::newRow("one 80") << QList<double>{80} << 72.0 << 88.0;
        QTest::newRow("80 and 80") << QList<double>{80, 80} << 72.0 << 88.0;
        QTest::newRow("5 and 5") << QList<double>{5, 5} << 4.0 << 6.0;
        // A tenth of 0 is nothing, so the least margin of 1 is what keeps the two ends apart.
        QTest::newRow("one 0") << QList<double>{0} << -1.0 << 1.0;
        // The order of the values does not matter. The spread of 10 is padded by 15 percent, 1.5
        // at each end, giving 68.5 and 81.5.
        QTest::newRow("70 and 80") << QList<double>{80, 70} << 68.5 << 81.5;
        // 15 percent of the spread of 0.2 would be 0.03. The padding does not go below 0.5, hence
        // 0.5 and 1.7.
        QTest::newRow("1.0 and 1.2") << QList<double>{1.0, 1.2} << 0.5 << 1.7;
        // Near the double's limits the spread and the pad overflow: the domain stays finite.
        QTest::newRow("-1e308 and 1e308") << QList<double>{-1e308, 1e308} << -1.3e308 << 1.3e308;
        // Padding would push both ends past the largest double, so they are held at the limits. A
        // single largest value keeps its lower margin and is held only at the top.
        QTest::newRow("the largest apart") << QList<double>{DBL_MAX, -DBL_MAX} << -DBL_MAX << DBL_MAX;
        QTest::newRow("one largest") << QList<double>{DBL_MAX} << 0.9 * DBL_MAX << DBL_MAX;
        QTest::newRow("one lowest") << QList<double>{-DBL_MAX} << -DBL_MAX << -0.9 * DBL_MAX;
    }
    void chartYDomain()
    {
        QFETCH(QList<double>, values);
        QFETCH(double, lower);
        QFETCH(double, upper);
        // Qualified because this slot has the same name and would hide the function.
        const YDomain d = progress::chartYDomain(points(values));
        QCOMPARE(d.lower, lower);
        QCOMPARE(d.upper, upper);
        // Holds for every row whatever its numbers: drawing divides by upper minus lower, as
        // endLabelKeepsOffTheLine does, so the ends must be finite and apart.
        QVERIFY(std::isfinite(d.lower) && std::isfinite(d.upper) && d.lower < d.upper);
    }

    // The y axis ticks at round values inside the domain, whatever its bounds ("83.05" was a tick).
    void axisTicksAreRound_data()
    {
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("anchor");
        QTest::addColumn<double>("interval");
        QTest::addColumn<int>("decimals");
        // The span is 10.27, which a step of 2.5 divides into about 4.1 parts. The first multiple
        // of 2.5 at or above 79.515 is 80, and the half in the step needs one decimal.
        QTest::newRow("two years of weights") << 79.515 << 89.785 << 80.0 << 2.5 << 1;
        // A step of 2.5 would cut the span of 16 into 6.4 parts, more than the five allowed, so
        // the step is 5 and the first tick 75.
        QTest::newRow("one value 80") << 72.0 << 88.0 << 75.0 << 5.0 << 0;
        QTest::newRow("70 and 80") << 68.5 << 81.5 << 70.0 << 5.0 << 0;
        QTest::newRow("no points") << 0.0 << 2.0 << 0.0 << 0.5 << 1;
        QTest::newRow("one value 0") << -1.0 << 1.0 << -1.0 << 0.5 << 1;
        QTest::newRow("1.0 and 1.2") << 0.5 << 1.7 << 0.5 << 0.25 << 2;
        QTest::newRow("volume bars") << 0.0 << 5940.0 << 0.0 << 2000.0 << 0;
        // The step comes out as a whole 1 and must be labelled without a decimal, not as "1.0".
        QTest::newRow("a step of ten tenths") << 0.0 << 4.5 << 0.0 << 1.0 << 0;
        // Rounding -0.05 up to a multiple of 0.25 gives negative zero in floating point, which
        // would be labelled with a minus sign.
        QTest::newRow("negative zero anchor") << -0.05 << 1.0 << 0.0 << 0.25 << 2;
    }
    void axisTicksAreRound()
    {
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(double, anchor);
        QFETCH(double, interval);
        QFETCH(int, decimals);
        const auto t = axisTicks(lower, upper);
        // The result is optional. QVERIFY leaves the slot when it is empty, so the accesses below
        // do not read a missing value.
        QVERIFY(t);
        QCOMPARE(t->anchor, anchor);
        // -0.0 and 0.0 compare equal, so the comparison above cannot tell them apart; the sign bit
        // can.
        QVERIFY(!std::signbit(t->anchor) || anchor < 0);
        QCOMPARE(t->interval, interval);
        QCOMPARE(t->decimals, decimals);
        // The anchor is the first tick inside the range: not below the lower end and less than one
        // step above it.
        QVERIFY(t->anchor >= lower && t->anchor < lower + t->interval);
        // The range must hold two to five steps. The small allowance covers rounding in the
        // division when the result is exactly five.
        const double steps = (upper - lower) / t->interval;
        QVERIFY2(steps >= 2 && steps <= 5.0 + 1e-9, qPrintable(QString::number(steps)));
        // A tick's label in the chart's locale, as the axis writes it.
        const QLocale ro(QLocale::Romanian, QLocale::Romania);
        // Reading the label back must give the tick itself, so the number of decimals is
        // sufficient. For the first row, 80 + 2.5 is written "82,5"; without decimals the half
        // would be lost.
        const QString label = ro.toString(t->anchor + t->interval, 'f', t->decimals);
        QCOMPARE(ro.toDouble(label), t->anchor + t->interval);
    }
    void axisTicksNeedARange_data()
    {
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::newRow("reversed") << 6.0 << 5.0;
        QTest::newRow("infinite") << 0.0 << qInf();
        QTest::newRow("not a number") << qQNaN() << 1.0;
        // Both ends are finite, but the distance of 2.6e308 is more than a double can hold, so
        // there is no usable span to divide.
        QTest::newRow("a span beyond the double") << -1.3e308 << 1.3e308;
    }
    void axisTicksNeedARange()
    {
        QFETCH(double, lower);
        QFETCH(double, upper);
        // The result is empty rather than a made-up scale. Equal ends are not refused:
        // axisTicksStepForward_data widens 5 to 5 into 4 to 6.
        QVERIFY(!axisTicks(lower, upper));
    }

    // However narrow the range, every step moves the value: an axis adds the interval until it
    // passes the end (an interval under half the values' spacing froze the tab). A range too
    // narrow to divide is shown as a flat series would be.
    void axisTicksStepForward_data()
    {
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("shownLower");
        QTest::addColumn<double>("shownUpper");
        // Moves n representable doubles upwards, so a row can state the width of its range in
        // neighbouring values instead of decimals.
        const auto up = [](double v, int n = 1) {
            while (n-- > 0)
                v = std::nextafter(v, qInf());
            return v;
        };
        // The smallest positive double, the narrowest range there can be next to 0.
        const double tiny = std::numeric_limits<double>::denorm_min();
        // Body fat of 20 and 20 + 1e-15, from a server's arithmetic.
        QTest::newRow("one double at 20") << 20.0 << 20.000000000000004 << 18.0 << 22.0;
        // Still too narrow, as steps between the ends would be about as small as the spacing of
        // the doubles. The range becomes 18 to 22, the same tenth either way that chartYDomain
        // gives a flat series of 20.
        QTest::newRow("four doubles at 20") << 20.0 << up(20, 4) << 18.0 << 22.0;
        QTest::newRow("empty") << 5.0 << 5.0 << 4.0 << 6.0;
        // For a negative value the tenth is taken from its size, so the lower end is the larger in
        // magnitude: -22 to -18.
        QTest::newRow("one double at -20") << std::nextafter(-20.0, -qInf()) << -20.0 << -22.0 << -18.0;
        QTest::newRow("one double at 1e20") << 1e20 << 1.0000000000000002e20 << 0.9e20 << 1.1e20;
        QTest::newRow("one double at -1e20") << -1.0000000000000002e20 << -1e20 << -1.1e20 << -0.9e20;
        // A tenth above the largest double does not exist, so the upper end stays at the limit and
        // only the lower end gets its margin.
        QTest::newRow("the largest doubles") << std::nextafter(DBL_MAX, 0.0) << DBL_MAX << 0.9 * DBL_MAX << DBL_MAX;
        QTest::newRow("one subnormal") << 0.0 << tiny << -1.0 << 1.0;
        QTest::newRow("one subnormal below 0") << -tiny << 0.0 << -1.0 << 1.0;
        QTest::newRow("a few subnormals") << 0.0 << 1e-323 << -1.0 << 1.0;
        // 1e-308 is below the smallest normal double, about 2.2e-308, so the range is shown as a
        // flat 0 would be, from -1 to 1.
        QTest::newRow("under the normal doubles") << 0.0 << 1e-308 << -1.0 << 1.0;
        QTest::newRow("one double at 1e-300") << 1e-300 << up(1e-300) << -1.0 << 1.0;
        // Ranges that divide keep their ends, however many decimals their labels need.
        QTest::newRow("a thousand doubles at 20") << 20.0 << up(20, 1000) << 20.0 << up(20, 1000);
        // Doubles near 1e20 lie 16384 apart, so ten million spans about 610 of them, enough for
        // distinct ticks. The range keeps its ends.
        QTest::newRow("ten million over 1e20") << 1e20 << 1e20 + 1e7 << 1e20 << 1e20 + 1e7;
        QTest::newRow("tiny values") << 1e-300 << 3e-300 << 1e-300 << 3e-300;
        QTest::newRow("negative hundredths") << -0.05 << -0.01 << -0.05 << -0.01;
    }
    void axisTicksStepForward()
    {
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(double, shownLower);
        QFETCH(double, shownUpper);
        const auto t = axisTicks(lower, upper);
        QVERIFY(t);
        QCOMPARE(t->lower, shownLower);
        QCOMPARE(t->upper, shownUpper);
        // Widening may only add room: a shown range that cut into the requested one would lose
        // data at the edge.
        QVERIFY(t->lower <= lower && t->upper >= upper);
        QVERIFY(std::isfinite(t->interval) && t->interval > 0);
        QVERIFY(t->anchor >= t->lower && t->anchor <= t->upper);
        // The walk of Qt Charts' dynamic ticks: from the first tick at or above the lower end.
        double tick = t->anchor - std::floor((t->anchor - t->lower) / t->interval) * t->interval;
        // The count is bounded in the loop condition too, so a step that is far too small fails
        // the final check instead of running on for a very long time.
        int ticks = 0;
        QString label;
        for (; tick <= t->upper && ticks <= 6; ++ticks) {
            const double next = tick + t->interval;
            // An interval below half the spacing of the doubles leaves tick + interval equal to
            // tick, and a walk like this one would not end. Seventeen digits in the message
            // identify the double exactly.
            QVERIFY2(next > tick, qPrintable(QString::number(tick, 'g', 17)));
            // Two ticks never carry one label.
            const QString previous = std::exchange(label, QLocale::c().toString(tick, 'f', t->decimals));
            // Too few decimals would write neighbouring ticks alike. The first tick is compared
            // with the empty text, so it passes.
            QVERIFY2(label != previous, qPrintable(label));
            tick = next;
        }
        // Between two and six ticks, which matches the two to five steps checked in
        // axisTicksAreRound.
        QVERIFY2(ticks >= 2 && ticks <= 6, qPrintable(QString::number(ticks)));
    }

    // Ranges at the double's ends still tick, at a finite, non-zero interval inside the range.
    void axisTicksAtTheEnds_data()
    {
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::newRow("0 to 1e308") << 0.0 << 1e308;
        QTest::newRow("narrow normal") << 0.0 << 1e-300;
    }
    void axisTicksAtTheEnds()
    {
        QFETCH(double, lower);
        QFETCH(double, upper);
        const auto t = axisTicks(lower, upper);
        QVERIFY(t);
        QVERIFY(std::isfinite(t->interval) && t->interval > 0);
        // Also shows that 0 to 1e-300 is divided as it is. Shown as a flat range it would start at
        // -1 with an anchor below 0, and this check would fail.
        QVERIFY(std::isfinite(t->anchor) && t->anchor >= lower);
    }

    void pointsAndAnnotations()
    {
        // 40 is the last count with fully opaque points; from 41 on they are drawn faint.
        QCOMPARE(pointOpacity(40), 1.0);
        QCOMPARE(pointOpacity(41), 0.4);
        QCOMPARE(annotationText(80, u"kg"_s), u"80 kg"_s);
        // Rounds to one decimal, and without a unit no blank is left at the end.
        QCOMPARE(annotationText(79.46, {}), u"79.5"_s);
    }

    // A chart read as its annotations and axes show it: the last value on its day, the range
    // of the values and the way they went; a single point says only its value.
    void chartReadings_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        // The description takes the range from the extremes, 77 and 83, and the direction from the
        // ends, 80 and 78.5. The rise to 83 in between does not change "în scădere".
        QTest::newRow("weight down") << QList<double>{80, 77, 83, 78.5} << u"kg"_s << u"Ultima valoare 78.5 kg, pe 15 dec."_s
                                     << u"Între 77 kg și 83 kg. De la 80 kg la 78.5 kg, în scădere"_s;
        // With lowest and highest equal the sentence about the range is left out, and the
        // direction is "constant".
        QTest::newRow("flat calories") << QList<double>{300, 300} << u"kcal"_s << u"Ultima valoare 300 kcal, pe 15 dec."_s
                                       << u"De la 300 kcal la 300 kcal, constant"_s;
        QTest::newRow("no unit") << QList<double>{1, 2} << QString() << u"Ultima valoare 2, pe 15 dec."_s
                                 << u"Între 1 și 2. De la 1 la 2, în creștere"_s;
        QTest::newRow("one point") << QList<double>{82} << u"kg"_s << u"Ultima valoare 82 kg, pe 15 dec."_s << QString();
        QTest::newRow("none") << QList<double>{} << u"kg"_s << QString() << QString();
    }
    void chartReadings()
    {
        QFETCH(QList<double>, values);
        QFETCH(QString, unit);
        QFETCH(QString, name);
        QFETCH(QString, description);
        // The locale gives the day as "15 dec.", while the numbers keep a decimal point, 78.5,
        // although Romanian writes a comma.
        const ChartReading read = chartReading(points(values), unit, QLocale(QLocale::Romanian, QLocale::Romania));
        QCOMPARE(read.name, name);
        QCOMPARE(read.description, description);
    }

    // A long series is thinned to the plot's pixels: ends, order and a lone peak or dip kept.
    void decimationKeepsTheShape_data()
    {
        QTest::addColumn<qsizetype>("count");
        QTest::addColumn<qsizetype>("threshold");
        QTest::addColumn<qsizetype>("shown");
        QTest::newRow("two years on 350 px") << qsizetype(730) << qsizetype(350) << qsizetype(350);
        // With fewer points than the threshold nothing is thinned, so the line comes back at its
        // full 91 points.
        QTest::newRow("fewer than the pixels") << qsizetype(91) << qsizetype(350) << qsizetype(91);
        // With both ends kept, five places remain for the 999 points between them, which do not
        // divide evenly.
        QTest::newRow("odd buckets") << qsizetype(1001) << qsizetype(7) << qsizetype(7);
    }
    void decimationKeepsTheShape()
    {
        QFETCH(qsizetype, count);
        QFETCH(qsizetype, threshold);
        QFETCH(qsizetype, shown);
        QList<QPointF> line;
        // x is a time in milliseconds, one day apart, and y moves between 80.0 and 80.6 in a
        // weekly pattern. The size of x matters: areas or slopes computed from it work with
        // numbers around 1e12.
        for (qsizetype i = 0; i < count; ++i)
            line.append(QPointF(1.7e12 + double(i) * 86400000.0, 80.0 + double(i % 7) * 0.1));
        // One peak of 95 and one dip of 60 among values near 80. Averaging or taking every n-th
        // point would be likely to lose them.
        line[count / 3].setY(95.0);
        line[2 * count / 3].setY(60.0);
        const QList<QPointF> thin = decimatedPoints(line, threshold);
        QCOMPARE(thin.size(), shown);
        QCOMPARE(thin.first(), line.first());
        QCOMPARE(thin.last(), line.last());
        QVERIFY(std::is_sorted(thin.cbegin(), thin.cend(), [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); }));
        // In the row of 1001 points the peak at 333 and the dip at 667 both have to be among the
        // five points kept between the ends.
        QVERIFY(thin.contains(line.at(count / 3)));
        QVERIFY(thin.contains(line.at(2 * count / 3)));
    }

    // The last point's label ("81.3 kg") keeps off the line and inside the plot: in a chart of a
    // 420 px window and of a wide one, the last point at the top, the bottom or the middle of the
    // range, the line coming to it from above or below or zigzagging under the label.
    void endLabelKeepsOffTheLine_data()
    {
        QTest::addColumn<QRectF>("plot");
        QTest::addColumn<QList<double>>("values");
        // Swings between 80.0 and 82.6 and ends at their middle, 81.3, so the line passes both
        // above and below the place where the label would naturally go.
        QList<double> zigzag;
        for (int i = 0; i < 60; ++i)
            zigzag.append(i % 2 ? 82.6 : 80.0);
        zigzag.append(81.3);
        const std::pair<const char*, QList<double>> series[] = {
            {"rising to the top", {78.0, 78.4, 79.1, 79.8, 80.6, 81.3}},
            {"falling to the bottom", {84.0, 83.6, 83.1, 82.4, 81.9, 81.3}},
            {"dropping onto the last", {80.0, 80.4, 84.5, 81.3}},
            {"climbing onto the last", {84.0, 83.1, 79.0, 81.3}},
            {"flat", {81.3, 81.3, 81.3}},
            {"zigzag under the label", zigzag},
        };
        // Every series is placed in both plots, and the row name carries size and shape so that a
        // failure tells which combination broke.
        for (const auto& [name, values] : series) {
            QTest::addRow("420 px, %s", name) << QRectF(36, 12, 344, 176) << values;
            QTest::addRow("1600 px, %s", name) << QRectF(40, 12, 1480, 260) << values;
        }
    }
    void endLabelKeepsOffTheLine()
    {
        QFETCH(QRectF, plot);
        QFETCH(QList<double>, values);
        // Placed as the chart places them: a day of room on either side, the domain of the tab.
        const YDomain domain = progress::chartYDomain(points(values));
        // Screen y grows downwards, so the domain's lower end lies at the plot's bottom. Dividing
        // the width by one more than the number of points leaves a gap at both sides: three points
        // stand at a quarter, a half and three quarters.
        QList<QPointF> line;
        for (qsizetype i = 0; i < values.size(); ++i)
            line.append({plot.left() + plot.width() * double(i + 1) / double(values.size() + 1),
                         plot.bottom() - plot.height() * (values.at(i) - domain.lower) / (domain.upper - domain.lower)});
        const QRectF label = annotationRect(plot, line, line.last(), QSizeF(56, 17), 6);
        const auto where = [&] {
            return u"label %1,%2 %3x%4, last point %5,%6"_s.arg(label.x()).arg(label.y()).arg(label.width())
                .arg(label.height()).arg(line.last().x()).arg(line.last().y());
        };
        QVERIFY2(plot.contains(label), qPrintable(where()));
        // The label has to be moved to fit; making it smaller would satisfy the other checks but
        // cut its text.
        QCOMPARE(label.size(), QSizeF(56, 17));
        // Clear of the line's stroke, and of the last point's dot.
        const QRectF clear = label.adjusted(-1.5, -1.5, 1.5, 1.5);
        // Testing the points alone is not enough, since a segment can cross the label with both of
        // its ends outside.
        for (qsizetype i = 0; i + 1 < line.size(); ++i) {
            const QLineF segment(line.at(i), line.at(i + 1));
            // The ends are tested first, because a segment lying entirely inside the rectangle
            // crosses none of its edges.
            bool crosses = clear.contains(segment.p1()) || clear.contains(segment.p2());
            // Listed in order around the rectangle, so that neighbours form its edges and (k + 1)
            // % 4 joins the last corner to the first.
            const QPointF corners[] = {clear.topLeft(), clear.topRight(), clear.bottomRight(), clear.bottomLeft()};
            for (int k = 0; k < 4 && !crosses; ++k)
                crosses = segment.intersects(QLineF(corners[k], corners[(k + 1) % 4]), nullptr) == QLineF::BoundedIntersection;
            QVERIFY2(!crosses, qPrintable(where() + u", segment %1"_s.arg(i)));
        }
        // Growing the label by 4 on each side and finding the last point outside it leaves room
        // for that point's dot.
        QVERIFY2(!label.adjusted(-4, -4, 4, 4).contains(line.last()), qPrintable(where()));
    }

    void weightTexts_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none") << std::optional<QString>() << u"—"_s;
        QTest::newRow("100.0") << std::optional(u"100.0"_s) << u"100"_s;
        QTest::newRow("82.50") << std::optional(u"82.50"_s) << u"82.5"_s;
        // Trailing zeros go but real decimals stay, unlike annotationText, which rounds to one
        // decimal.
        QTest::newRow("82.25 not cut") << std::optional(u"82.25"_s) << u"82.25"_s;
        // A text that does not read as a number is shown unchanged instead of being replaced by a
        // dash, which stands for a missing value. "nan" is treated the same way.
        QTest::newRow("abc as sent") << std::optional(u"abc"_s) << u"abc"_s;
        QTest::newRow("nan as sent") << std::optional(u"nan"_s) << u"nan"_s;
    }
    void weightTexts()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(QString, shown);
        QCOMPARE(formatRecordWeight(text), shown);
    }

    void tiles_data()
    {
        QTest::addColumn<QList<double>>("weights");
        QTest::addColumn<QString>("change");
        QTest::addColumn<ThemeColor>("trend");
        // (78 - 80) / 80 is -2.5 percent. The colour follows the direction, and a falling weight
        // is Success.
        QTest::newRow("down") << QList<double>{80, 79, 78} << QString(minus + u"2.5%"_s) << ThemeColor::Success;
        // Only the first and last points count, so the rise to 82 in between leaves +0% and the
        // neutral colour.
        QTest::newRow("same") << QList<double>{80, 82, 80} << u"+0%"_s << ThemeColor::Accent;
        QTest::newRow("up") << QList<double>{80, 84} << u"+5%"_s << ThemeColor::Danger;
        QTest::newRow("one point") << QList<double>{80} << u"—"_s << ThemeColor::Accent;
        // There is no percentage of 0, so the text is a dash, and the trend stays neutral although
        // the weight went up.
        QTest::newRow("first 0") << QList<double>{0, 80} << u"—"_s << ThemeColor::Accent;
        // The percentage overflows and gives a dash, but the direction is still known, so the
        // colour is that of a rise. The next row shows the same for a fall whose difference
        // overflows.
        QTest::newRow("a change beyond the double") << QList<double>{1, 1e308} << u"—"_s << ThemeColor::Danger;
        QTest::newRow("1e308 to -1e308") << QList<double>{1e308, -1e308} << u"—"_s << ThemeColor::Success;
    }
    void tiles()
    {
        QFETCH(QList<double>, weights);
        QFETCH(QString, change);
        QFETCH(ThemeColor, trend);
        QCOMPARE(weightChangeText(points(weights)), change);
        QCOMPARE(weightTrendColor(points(weights)), trend);
    }

    void countTiles()
    {
        QCOMPARE(recordCountText(std::nullopt), u"—"_s);
        // Lists that were not sent give a dash, not 0, so "unknown" and "none" stay distinct.
        QCOMPARE(measurementCountText(ProgressData{}), u"—"_s);
        QCOMPARE(kcalTotalText({}), u"—"_s);
        // The sum 320.6 is rounded once, to 321. Rounding the parts first would give 120 + 200 =
        // 320.
        QCOMPARE(kcalTotalText(points({120.4, 200.2})), u"321"_s);
        // Points exist, so a total that rounds to zero is written "0"; the dash is kept for having
        // no points.
        QCOMPARE(kcalTotalText(points({0.1, 0.2})), u"0"_s);
        QCOMPARE(kcalTotalText(points({1234.5})), u"1.235"_s); // ro_RO grouping, half away from zero
        ProgressData d;
        d.prs = QList<PersonalRecord>{record(1, u"a"_s, u"1"_s), record(2, u"b"_s, u"2"_s)};
        d.weights = QList<WeightMeasurement>{WeightMeasurement{}};
        d.bodyMeasurements = QList<BodyMeasurement>{BodyMeasurement{}, BodyMeasurement{}};
        QCOMPARE(recordCountText(d), u"2"_s);
        // One weight record and two body records make 3. Their fields are empty, so it is the
        // records that are counted and not their readable values.
        QCOMPARE(measurementCountText(d), u"3"_s);
    }

    // The period changes what growths count; the detail's list stays whole.
    void growthItems_data()
    {
        QTest::addColumn<Period>("period");
        QTest::addColumn<QStringList>("rows"); // id:first→last in display order
        // Within 28 days exercise 1 keeps 80 and 87.5 and loses the 60 from day 60. Exercise 2 has
        // just one readable value left, so it shows no growth and drops out.
        QTest::newRow("4 weeks") << Period::W4 << QStringList{u"1:80→87.5"_s, u"3:100→90"_s};
        // Ordered from the largest gain to the loss: +27.5, +20 and -10 kg. Exercise 4 has a
        // single point and exercise 5 no readable one, so neither appears.
        QTest::newRow("all") << Period::All << QStringList{u"1:60→87.5"_s, u"2:50→70"_s, u"3:100→90"_s};
    }
    void growthItems()
    {
        QFETCH(Period, period);
        QFETCH(QStringList, rows);
        ProgressData d;
        d.exerciseHistory = QList<ExerciseHistoryPoint>{
            {1, dayText(2), u"87.5"_s}, {1, dayText(10), u"80"_s},   {1, dayText(60), u"60"_s}, // sent newest first
            {2, dayText(100), u"50"_s}, {2, dayText(5), u"70"_s},   {2, dayText(40), u"abc"_s},
            {3, dayText(20), u"100"_s}, {3, dayText(3), u"90"_s},   {4, dayText(1), u"40"_s},
            {5, u"2026/12/01"_s, u"40"_s}, {5, dayText(2), u"82,5"_s},
        };
        const auto history = historyByExercise(d);
        // Two of the three entries, as "abc" is left out. The grouping knows no period, so the
        // value from 100 days ago is there even when growthItems looks at four weeks.
        QCOMPARE(history.value(2).size(), 2);
        QStringList shown;
        // The first value is the earliest by date, not the first sent: exercise 1 was sent newest
        // first and still reads 80→87.5 over four weeks.
        for (const GrowthItem& g : progress::growthItems(d, history, {}, period, now))
            shown.append(QString::number(g.id) + u':' + formatWeight(g.firstValue) + u"→"_s + formatWeight(g.lastValue));
        QCOMPARE(shown, rows);
    }

    void growthNames()
    {
        ProgressData d;
        d.exerciseHistory = QList<ExerciseHistoryPoint>{{1, dayText(2), u"1"_s}, {1, dayText(1), u"2"_s},
                                                        {2, dayText(2), u"1"_s}, {2, dayText(1), u"2"_s},
                                                        {3, dayText(2), u"1"_s}, {3, dayText(1), u"2"_s}};
        // Exercise 2 has two records under different names and is not in the library. Which of the
        // names wins is left open, so the check below accepts either.
        d.prs = QList<PersonalRecord>{record(2, u"Din record"_s, u"2"_s), record(2, u"Dublură"_s, u"1"_s)};
        const QHash<qint64, LibraryExercise> library{{1, exercise(1, u"Din bibliotecă"_s, u"CHEST"_s)}};
        QStringList names;
        for (const GrowthItem& g : progress::growthItems(d, historyByExercise(d), library, Period::All, now))
            names.append(g.name);
        QCOMPARE(names.size(), 3);
        // The library supplies the name of exercise 1, a record that of exercise 2, and exercise
        // 3, found in neither, gets a dash. All three grow from 1 to 2, and on this tie they
        // appear in the order of their ids.
        QCOMPARE(names.at(0), u"Din bibliotecă"_s);
        QVERIFY(names.at(1) == u"Din record"_s || names.at(1) == u"Dublură"_s);
        QCOMPARE(names.at(2), u"—"_s);
    }

    // An exercise of the library is named alike in the growth list and in the records: by the
    // language of the server's names, English under a system locale neither Romanian nor English.
    void oneNamePerExercise_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("name");
        QTest::newRow("ro_RO") << u"ro_RO"_s << u"Genuflexiuni"_s;
        QTest::newRow("C") << u"C"_s << u"Squat"_s;
        QTest::newRow("en_US") << u"en_US"_s << u"Squat"_s;
    }
    void oneNamePerExercise()
    {
        QFETCH(QString, locale);
        QFETCH(QString, name);
        // The lambda copies the locale, because the source is stored and called later, after this
        // statement is done.
        StringsStore::setPreferredLocalizationsSource([locale] { return QStringList{locale}; });
        ProgressData d;
        d.exerciseHistory = QList<ExerciseHistoryPoint>{{121, dayText(2), u"60"_s}, {121, dayText(1), u"80"_s}};
        // The record carries the Romanian name itself, so the English rows pass only if the
        // library's name takes its place.
        d.prs = QList<PersonalRecord>{record(121, u"Genuflexiuni"_s, u"80"_s)};
        LibraryExercise squat = exercise(121, u"Genuflexiuni"_s, u"CVADRICEPS"_s);
        squat.nameEn = u"Squat"_s;
        const auto growth = progress::growthItems(d, historyByExercise(d), {{121, squat}}, Period::All, now);
        const auto records = progress::recordGroups(d, {squat});
        // Restored before the first check, since a failing QCOMPARE leaves the slot at once and
        // the following tests would then run in this row's language.
        StringsStore::setPreferredLocalizationsSource([] { return QStringList{u"ro_RO"_s}; });
        QCOMPARE(growth.size(), 1);
        QCOMPARE(growth.first().name, name);
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().items.first().name, std::optional(name));
    }

    void growthTexts_data()
    {
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("last");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QString>("growth");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<ThemeColor>("color");
        QTest::addColumn<ThemeColor>("percentColor");
        // 7.5 / 80 is 9.375 percent, shown as 9.4 in the list. exerciseFigures_data expects the
        // unrounded 9.375 for the same values.
        QTest::newRow("up") << 80.0 << 87.5 << u"80 kg → 87.5 kg"_s << u"+7.5 kg"_s << u"+9.4%"_s << ThemeColor::Success
                            << ThemeColor::Success;
        QTest::newRow("down") << 100.0 << 90.0 << u"100 kg → 90 kg"_s << QString(minus + u"10 kg"_s)
                              << QString(minus + u"10%"_s) << ThemeColor::Danger << ThemeColor::Danger;
        QTest::newRow("flat") << 60.0 << 60.0 << u"60 kg → 60 kg"_s << u"+0 kg"_s << u"+0%"_s << ThemeColor::TextSecondary
                              << ThemeColor::TextSecondary;
        // The growth is positive and coloured so, but there is no percentage of 0, so that part is
        // a dash in the neutral colour. The two colours are decided separately.
        QTest::newRow("from 0") << 0.0 << 20.0 << u"0 kg → 20 kg"_s << u"+20 kg"_s << u"—"_s << ThemeColor::Success
                                << ThemeColor::TextSecondary;
        // Differences that overflow the double have no text, and no colour of a sign.
        QTest::newRow("-1e308 to 1e308") << -1e308 << 1e308 << QString()
                                         << u"—"_s << u"—"_s << ThemeColor::TextSecondary << ThemeColor::TextSecondary;
        // The growth rounds to 1 kg, while 1 / 1e-310 is beyond the double, so only the percentage
        // turns into a dash.
        QTest::newRow("a percent beyond the double") << 1e-310 << 1.0 << QString() << u"+1 kg"_s << u"—"_s
                                                     << ThemeColor::Success << ThemeColor::TextSecondary;
    }
    void growthTexts()
    {
        QFETCH(double, first);
        QFETCH(double, last);
        QFETCH(QString, range);
        QFETCH(QString, growth);
        QFETCH(QString, percent);
        QFETCH(ThemeColor, color);
        QFETCH(ThemeColor, percentColor);
        const GrowthTexts t = progress::growthTexts(GrowthItem{1, u"x"_s, first, last});
        // A null text in the range column means that the row does not check the range. The
        // overflow rows use it.
        if (!range.isNull()) {
            QCOMPARE(t.range, range);
            // Read as words: both weights, no arrow.
            QVERIFY(!t.spokenRange.contains(u'→'));
            // Splits the expected range at the arrow: the spoken form has to contain the first
            // weight and end with the last, so it names them in the same order.
            QVERIFY(t.spokenRange.contains(range.section(u" → "_s, 0, 0)) && t.spokenRange.endsWith(range.section(u" → "_s, 1)));
        }
        QCOMPARE(t.growth, growth);
        QCOMPARE(t.percent, percent);
        QCOMPARE(t.growthColor, color);
        QCOMPARE(t.percentColor, percentColor);
    }

    // Eight records over three groups: sorted within and between groups, the first six shown.
    void recordGroupsAndTopSix()
    {
        ProgressData d;
        // Id 8 is sent twice with different names, and both records must survive. Ids 3 and 6 have
        // no readable weight.
        d.prs = QList<PersonalRecord>{record(1, u"a"_s, u"100"_s), record(2, u"b"_s, u"120"_s), record(3, u"c"_s, u"abc"_s),
                                      record(4, u"d"_s, u"140"_s), record(5, u"e"_s, u"60"_s),  record(6, u"f"_s, std::nullopt),
                                      record(7, u"g"_s, u"30"_s),  record(8, u"h"_s, u"90"_s),  record(8, u"h2"_s, u"95"_s)};
        // LEGS and CVADRICEPS share one title, an unknown code such as ODD becomes its own title,
        // and an empty one goes to "Alte exerciții", as does record 3, which the library lacks.
        // Exercise 8 is listed twice and must not multiply its records.
        const QList<LibraryExercise> library{exercise(1, u"a"_s, u"CHEST"_s), exercise(2, u"b"_s, u"CHEST"_s),
                                             exercise(4, u"d"_s, u"LEGS"_s),  exercise(5, u"e"_s, u"CVADRICEPS"_s),
                                             exercise(6, u"f"_s, u""_s),      exercise(7, u"g"_s, u"ODD"_s),
                                             exercise(8, u"h"_s, u"CHEST"_s), exercise(8, u"h"_s, u"CHEST"_s)};
        const auto groups = progress::recordGroups(d, library);
        // Records are ordered by weight within a group, 120 before 100 before the two of id 8, and
        // the groups by their best record: 140, 120, 30. The group without a readable weight comes
        // last.
        QCOMPARE(groupTitles(groups), (QStringList{u"Picioare:4,5"_s, u"Piept:2,1,8,8"_s, u"ODD:7"_s,
                                                   u"Alte exerciții:3,6"_s}));
        // Two records of the first group and four of the second make six, so the later groups
        // disappear entirely instead of staying as empty titles.
        QCOMPARE(groupTitles(topRecordGroups(groups)), (QStringList{u"Picioare:4,5"_s, u"Piept:2,1,8,8"_s}));
        QCOMPARE(recordWeightText(std::nullopt), u"— kg"_s);
        QCOMPARE(recordWeightText(u"abc"_s), u"abc kg"_s);
        // Without a library every record is "Alte exerciții".
        QCOMPARE(groupTitles(progress::recordGroups(d, {})).first().section(u':', 0, 0), u"Alte exerciții"_s);
        // Without a list of records there are no groups, even when a library is present.
        QVERIFY(progress::recordGroups(ProgressData{}, library).isEmpty());
    }

    void exerciseFigures_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QString>("growth");
        QTest::addColumn<QString>("percent");
        QTest::newRow("up") << QList<double>{80, 87.5} << u"+7.5 kg"_s << u"+9.375%"_s;
        // Taken from the first to the last point, so the 95 between them has no effect.
        QTest::newRow("down") << QList<double>{100, 95, 90} << QString(minus + u"10 kg"_s) << QString(minus + u"10%"_s);
        QTest::newRow("equal") << QList<double>{70, 70} << u"+0 kg"_s << u"+0%"_s;
        QTest::newRow("from 0") << QList<double>{0, 20} << u"+20 kg"_s << u"—"_s;
        // A single point has no growth, so both texts are dashes, while two equal points give +0.
        QTest::newRow("one") << QList<double>{80} << u"—"_s << u"—"_s;
        QTest::newRow("none") << QList<double>{} << u"—"_s << u"—"_s;
    }
    void exerciseFigures()
    {
        QFETCH(QList<double>, values);
        QFETCH(QString, growth);
        QFETCH(QString, percent);
        const ExerciseFigures f = progress::exerciseFigures(record(1, u"x"_s, u"100"_s), points(values));
        QCOMPARE(f.growth, growth);
        QCOMPARE(f.percent, percent);
    }

    void exerciseRecordTiles()
    {
        PersonalRecord pr{1, u"x"_s, u"100.0"_s, std::nullopt, std::nullopt};
        // No points are passed, so these tiles come from the record alone.
        ExerciseFigures f = progress::exerciseFigures(pr, {});
        QCOMPARE(f.record, u"100 kg"_s);
        // The record has no maximum of its own here, so the tile falls back to the record weight.
        // The minimum has no such fallback and stays a dash.
        QCOMPARE(f.maximum, u"100 kg"_s);
        QCOMPARE(f.minimum, u"—"_s);
        pr = PersonalRecord{1, u"x"_s, std::nullopt, u"60"_s, u"110.50"_s};
        f = progress::exerciseFigures(pr, {});
        // The fallback does not work the other way: a known maximum of 110.5 does not fill in a
        // missing record weight.
        QCOMPARE(f.record, u"— kg"_s);
        QCOMPARE(f.maximum, u"110.5 kg"_s);
        QCOMPARE(f.minimum, u"60 kg"_s);
    }

    void historyDatesInRomanian()
    {
        // No leading zero on the day, and the month abbreviated in lower case with a dot.
        QCOMPARE(romanianDay(QDateTime(QDate(2024, 3, 5), QTime(0, 0))), u"5 mar. 2024"_s);
    }

    // The calorie chart's empty text names the health store only where there is one; the
    // other charts' texts do not depend on it.
    void emptyChartTexts_data()
    {
        // The chart is chosen by number; going by these rows, 1 is the volume and 2 the calories.
        QTest::addColumn<int>("chart");
        QTest::addColumn<bool>("healthStore");
        QTest::addColumn<QString>("message");
        const QString withStore = u"Caloriile apar după sesiuni de ≥ 5 minute — aceeași estimare pe care o trimitem în Apple Health."_s;
        QTest::newRow("calories, a health store") << 2 << true << withStore;
        // The same opening sentence without its second half, so a desktop without a health store
        // is not promised one.
        QTest::newRow("calories, none") << 2 << false << u"Caloriile apar după sesiuni de ≥ 5 minute."_s;
        QTest::newRow("volume, none") << 1 << false << u"Volumul apare după ce finalizezi sesiuni de antrenament."_s;
    }
    void emptyChartTexts()
    {
        QFETCH(int, chart);
        QFETCH(bool, healthStore);
        QFETCH(QString, message);
        QCOMPARE(chartEmptyTexts(chart, healthStore).message, message);
    }
};

// Runs on a QCoreApplication: chart geometry and colours are checked as plain values, so no window
// system is needed.
QTEST_GUILESS_MAIN(TestProgressLogic)
#include "tst_progress_logic.moc"
