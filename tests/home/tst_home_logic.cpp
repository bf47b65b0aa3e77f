// The client home's texts without widgets: the card choice, the set progress, the planned
// date, the summary cards and the goal.
#include "core/formatters.h"
#include "home/home_logic.h"
#include "platform/preference_keys.h"
#include "support/test_support.h"

#include <QtTest>

#include <limits>

using namespace ztl;
using namespace ztl::home;
using namespace Qt::StringLiterals;

// The test tables hand their cells over through Qt's meta-type system, so the column types must be
// known to it. The macro has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(QList<double>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// U+2212, the typographic minus of the weight change. The month difference and the remaining goal
// are expected with the plain ASCII hyphen instead, so the two must not be swapped in expected
// texts.
const QString minus = QString(QChar(0x2212));

Workout planned(std::optional<QString> date, std::optional<QString> time)
{
    Workout w;
    w.id = 1;
    w.workoutDate = std::move(date);
    w.workoutTime = std::move(time);
    return w;
}

} // namespace

// Qt Test runs the private slots, and a slot ending in _data fills the rows for the slot of the
// same name. Several slots share a name with the function they test and hide it inside the class,
// hence the home:: in front of those calls.
class TestHomeLogic : public QObject {
    Q_OBJECT
    test::ScopedPreferences prefs;

private slots:
    // Runs before the other slots, since the expected texts are Romanian. In prefs::appLanguage
    // the name before :: is looked up as a namespace, so the member prefs does not get in the way.
    void initTestCase() { prefs->set(prefs::appLanguage, u"ro"_s); }

    void cardChoice()
    {
        QCOMPARE(workoutCardKind(std::nullopt), WorkoutCardKind::Empty);
        DashboardResponse d;
        QCOMPARE(workoutCardKind(d), WorkoutCardKind::Empty);
        d.plan = planned(u"2024-05-01"_s, std::nullopt);
        QCOMPARE(workoutCardKind(d), WorkoutCardKind::Planned);
        // The plan is still set here, so this also checks that an active workout wins over a
        // planned one.
        d.activeWorkout = planned(u"2024-05-01"_s, std::nullopt);
        QCOMPARE(workoutCardKind(d), WorkoutCardKind::Active);
    }

    void plannedWhen()
    {
        const QString date = displayDate(u"2024-05-01"_s);
        QCOMPARE(home::plannedWhen(planned(u"2024-05-01"_s, u"07:30:00"_s)), date + u" · 07:30"_s);
        // A time of only four characters is left out rather than shown or padded, while 07:30:00
        // above loses its seconds. A missing date still gets a dash when there is a time to show.
        QCOMPARE(home::plannedWhen(planned(u"2024-05-01"_s, u"7:30"_s)), date);
        QCOMPARE(home::plannedWhen(planned(u"2024-05-01"_s, std::nullopt)), date);
        QCOMPARE(home::plannedWhen(planned(std::nullopt, u"18:00:00"_s)), u"— · 18:00"_s);
        Workout untitled = planned(std::nullopt, std::nullopt);
        // A title that is present but empty must fall back to the default just as an absent one
        // would.
        untitled.title = u""_s;
        QCOMPARE(workoutTitle(untitled), u"Antrenament"_s);
        QCOMPARE(greeting(QString()), u"Bun venit, !"_s);
    }

    // A total that is absent or 0 counts as 1, which keeps the division defined: 4 done without a
    // total reads 4 / 1 and 400%.
    void setProgress_data()
    {
        QTest::addColumn<std::optional<qint64>>("total");
        QTest::addColumn<std::optional<qint64>>("done");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("percent");
        QTest::newRow("nothing planned") << std::optional<qint64>(0) << std::optional<qint64>(0) << "0 / 1 serii" << "0%";
        QTest::newRow("absent") << std::optional<qint64>() << std::optional<qint64>() << "0 / 1 serii" << "0%";
        // 3 of 8 is 37.5 %, and the percentage is cut down to 37, not rounded to 38.
        QTest::newRow("3 of 8") << std::optional<qint64>(8) << std::optional<qint64>(3) << "3 / 8 serii" << "37%";
        QTest::newRow("6 of 4") << std::optional<qint64>(4) << std::optional<qint64>(6) << "6 / 4 serii" << "150%";
        // A hundred times this count no longer fits 64 bits, so the percentage becomes a dash
        // while the count text stays exact.
        QTest::newRow("beyond the integers") << std::optional<qint64>(1)
                                             << std::optional<qint64>(std::numeric_limits<qint64>::max())
                                             << "9223372036854775807 / 1 serii" << "—";
        // More done than planned reads above 100 % while the bar stays full.
        QTest::newRow("done \"4\", no total") << std::optional<qint64>() << std::optional<qint64>(4) << "4 / 1 serii"
                                              << "400%";
        QTest::newRow("6 of 2") << std::optional<qint64>(2) << std::optional<qint64>(6) << "6 / 2 serii" << "300%";
        // A negative count is raised to 0 before either text is built. The next row takes the
        // lowest value, which has no positive counterpart in 64 bits.
        QTest::newRow("-1 of 2") << std::optional<qint64>(2) << std::optional<qint64>(-1) << "0 / 2 serii" << "0%";
        QTest::newRow("lowest done") << std::optional<qint64>(2) << std::optional<qint64>(std::numeric_limits<qint64>::min())
                                     << "0 / 2 serii" << "0%";
    }
    void setProgress()
    {
        QFETCH(std::optional<qint64>, total);
        QFETCH(std::optional<qint64>, done);
        const SetProgress p = home::setProgress(ActiveProgress{total, done});
        QTEST(p.countText, "count");
        QTEST(p.percentText, "percent");
        QVERIFY(p.fraction >= 0 && p.fraction <= 1);
    }

    void weightSummary_data()
    {
        QTest::addColumn<QList<double>>("series");
        QTest::addColumn<std::optional<double>>("statsWeight");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("trend");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("maximum");
        // The current text is the last value followed by the signed change: 79.5 - 80 gives 0.5
        // with the minus sign.
        QTest::newRow("down") << QList<double>{80, 79.5} << std::optional<double>() << u"79.5 kg "_s + minus + u"0.5 kg"_s
                              << "↓" << "79.5 kg" << "80 kg";
        QTest::newRow("same") << QList<double>{80, 80} << std::optional<double>() << "80 kg" << "→" << "80 kg" << "80 kg";
        // The arrow follows the raw numbers, the texts the rounded ones: 0.01 up still points up
        // although it prints as +0.0. A whole 80 prints without a decimal, 80.01 as 80.0.
        QTest::newRow("a hair up") << QList<double>{80, 80.01} << std::optional<double>() << "80.0 kg +0.0 kg" << "↑"
                                   << "80 kg" << "80.0 kg";
        // A measured series wins over the stats weight of 90. The stats value steps in for an
        // empty series, and then minimum and maximum stay dashes.
        QTest::newRow("one value") << QList<double>{81} << std::optional<double>(90) << "81 kg" << "→" << "81 kg" << "81 kg";
        QTest::newRow("stats only") << QList<double>{} << std::optional<double>(82) << "82 kg" << "→" << "—" << "—";
        QTest::newRow("nothing") << QList<double>{} << std::optional<double>() << "—" << "→" << "—" << "—";
    }
    void weightSummary()
    {
        QFETCH(QList<double>, series);
        QFETCH(std::optional<double>, statsWeight);
        std::optional<DashboardStats> stats;
        // Without a stats weight the whole stats object stays absent, so the empty rows cover a
        // missing object and not merely a missing field.
        if (statsWeight)
            stats = DashboardStats{statsWeight, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
        const WeightSummary s = home::weightSummary(series, stats);
        QTEST(s.current, "current");
        QTEST(s.trend, "trend");
        QTEST(s.minimum, "minimum");
        QTEST(s.maximum, "maximum");
    }

    void monthFigures()
    {
        QCOMPARE(monthDifferenceText(5, 2), u"↑ +3"_s);
        QCOMPARE(monthDifferenceText(2, 5), u"↓ -3"_s);
        QCOMPARE(monthDifferenceText(4, 4), u"→"_s);
        // The difference is 2^64 - 1, which a qint64 cannot hold; a plain signed subtraction would
        // overflow.
        QCOMPARE(monthDifferenceText(std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()),
                 u"↑ +18446744073709551615"_s);

        ProgressData p;
        // Only the first two points count for May: 1200.5 + 800 = 2000.5. The third lies in April,
        // and 1,5 with a comma is not read as a number.
        p.chartVolume = QList<VolumePoint>{{u"2024-05-02"_s, u"1200.5"_s, {}, {}}, {u"2024-05-20"_s, u"800"_s, {}, {}},
                                           {u"2024-04-30"_s, u"999"_s, {}, {}}, {u"2024-05-21"_s, u"1,5"_s, {}, {}}};
        const MonthVolume may = monthVolume(p, QDate(2024, 5, 25));
        QVERIFY(may.anyPoint);
        QCOMPARE(may.sum, 2000.5);
        const MonthVolume june = monthVolume(p, QDate(2024, 6, 1));
        // anyPoint tells whether there are points at all, not whether the asked month has one:
        // June sums to 0 and it is still true.
        QVERIFY(june.anyPoint);
        QCOMPARE(june.sum, 0.0);
        QVERIFY(!monthVolume(std::nullopt, QDate(2024, 6, 1)).anyPoint);

        p.chartFat = QList<FatPoint>{{u"2024-05-02"_s, u"18.5"_s}, {u"2024-05-03"_s, u"x"_s}};
        QCOMPARE(fatValues(p), QList<double>{18.5});
    }

    void goal()
    {
        DashboardGoal g;
        g.title = u"Slăbire"_s;
        g.startValue = u"90"_s;
        g.currentValue = u"84"_s;
        g.targetValue = u"80"_s;
        g.unit = u"kg"_s;
        GoalTexts t = goalTexts(g);
        // Progress is measured from the start value: (90 - 84) / (90 - 80) = 60 %. What remains is
        // target minus current, 80 - 84 = -4.
        QCOMPARE(t.percent, 60.0);
        QCOMPARE(t.percentText, u"60%"_s);
        QCOMPARE(t.remaining, u"-4 kg"_s);
        QCOMPARE(t.current, u"84 kg"_s);
        // Without a current value the percentage falls to 0 and the remaining text is absent, not
        // empty; the unit still follows the dash.
        g.currentValue.reset();
        g.title.reset();
        t = goalTexts(g);
        QCOMPARE(t.title, u"Obiectiv"_s);
        QCOMPARE(t.current, u"— kg"_s);
        QCOMPARE(t.percentText, u"0%"_s);
        QVERIFY(!t.remaining);
    }
};

// Builds a main with a core application only, so the test needs no display. The .moc include below
// is required because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestHomeLogic)
#include "tst_home_logic.moc"
