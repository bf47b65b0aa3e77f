// What the workout detail computes without widgets: the target line and its numbers, the
// exercise order, the header's time, the client's name, the session window of the calories and
// the actions each role gets for each status.
#include "workouts/workout_detail_logic.h"

#include <QtTest>

using namespace ztl;
using namespace Qt::StringLiterals;

// Checks the detail screen's plain functions with tables: a slot ending in _data lists inputs and
// expected results, and the slot of the same name runs once per row. No app, server or widget is
// started. The helpers below build small records, so a row spells out just the fields it is about.
// The metatype declarations let those records and the optionals travel through QTest's typed
// columns.
Q_DECLARE_METATYPE(ztl::WorkoutExercise)
Q_DECLARE_METATYPE(ztl::Workout)
Q_DECLARE_METATYPE(ztl::DetailRole)
Q_DECLARE_METATYPE(ztl::DetailActions)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

using Text = std::optional<QString>;
using Int = std::optional<qint64>;
// A typed empty value is needed because QTest checks the streamed type against the column's, and
// std::nullopt has a type of its own.
const Text none;

// The arguments stand in the order in which the parts appear in the finished text: sets,
// repetitions, weight, duration, distance, rest. Weight and distance are text, the others whole
// numbers.
WorkoutExercise line(Int sets, Int reps, Text weight, Int duration = {}, Text distance = {}, Int rest = {})
{
    WorkoutExercise e;
    e.id = 1;
    e.sets = sets;
    e.targetReps = reps;
    e.targetWeight = std::move(weight);
    e.durationSeconds = duration;
    e.distanceMeters = std::move(distance);
    e.restSeconds = rest;
    return e;
}

// Client and trainer are both present by default, so a row about a missing client or a workout
// without a trainer has to pass {} for it.
Workout withStatus(Text status, Int client = 201, Int trainer = 1)
{
    Workout w;
    w.id = 5;
    w.status = std::move(status);
    w.clientID = client;
    w.trainerID = trainer;
    return w;
}

// The flags not set here keep their defaults, so a finished workout is expected to offer neither
// start, coach mode nor edit.
DetailActions finished(bool repeat)
{
    DetailActions a;
    a.finished = true;
    a.repeat = repeat;
    return a;
}

DetailActions actionList(bool start, bool continues, bool coach, bool edit, bool editEnabled)
{
    DetailActions a;
    a.start = start;
    a.continues = continues;
    a.coachMode = coach;
    a.edit = edit;
    a.editEnabled = editEnabled;
    return a;
}

} // namespace

class TestWorkoutDetailLogic : public QObject {
    Q_OBJECT

private slots:
    void targetLine_data()
    {
        QTest::addColumn<WorkoutExercise>("exercise");
        QTest::addColumn<QString>("line");
        QTest::newRow("strength line") << line(4, 10, u"62.5"_s, {}, none, 90) << u"4 serii · 10 repetări · 62.5 kg · pauză 90s"_s;
        // A zero that is present counts as a value for sets and repetitions. In the next row a
        // zero duration and a zero rest are dropped, and with no part left the line becomes a
        // dash.
        QTest::newRow("zero sets and reps still show") << line(0, 0, none) << u"0 serii · 0 repetări"_s;
        QTest::newRow("zero duration and rest do not") << line({}, {}, none, 0, none, 0) << u"—"_s;
        // The stored text goes through a number before it is shown: "60.00" loses its decimals,
        // while "0.75" in the next row keeps them.
        QTest::newRow("stored weight with decimals") << line({}, {}, u"60.00"_s) << u"60 kg"_s;
        QTest::newRow("quarter weight") << line({}, {}, u"0.75"_s) << u"0.75 kg"_s;
        QTest::newRow("zero weight") << line(3, {}, u"0"_s) << u"3 serii"_s;
        QTest::newRow("negative weight") << line(3, {}, u"-5"_s) << u"3 serii"_s;
        QTest::newRow("decimal comma") << line(3, {}, u"62,5"_s) << u"3 serii"_s;
        QTest::newRow("empty weight") << line(3, {}, u""_s) << u"3 serii"_s;
        QTest::newRow("blank around the weight") << line(3, {}, u" 60"_s) << u"3 serii"_s;
        QTest::newRow("not a number") << line(3, {}, u"nan"_s) << u"3 serii"_s;
        QTest::newRow("duration and distance") << line({}, {}, none, 45, u"1000"_s) << u"45s · 1000 m"_s;
        QTest::newRow("distance with a fraction") << line({}, {}, none, {}, u"1500.5"_s) << u"1500.5 m"_s;
        QTest::newRow("nothing at all") << line({}, {}, none) << u"—"_s;
    }
    void targetLine()
    {
        QFETCH(WorkoutExercise, exercise);
        QFETCH(QString, line);
        QCOMPARE(exerciseTargetLine(exercise), line);
    }

    void plainNumbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 60.0 << u"60"_s;
        QTest::newRow("half") << 22.5 << u"22.5"_s;
        // 0.1 has no exact binary form, so the text must be the shortest one that fits and not a
        // long run of digits.
        QTest::newRow("short fraction") << 0.1 << u"0.1"_s;
        QTest::newRow("two places") << 61.25 << u"61.25"_s;
        // Qt's default number format would write this as 1e+15. The row demands all the digits.
        QTest::newRow("large whole") << 1e15 << u"1000000000000000"_s;
    }
    void plainNumbers()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(plainNumberText(value), text);
    }

    // Absent orders count as 0 and ties keep the order the service sent.
    void exercisesInOrder()
    {
        Workout w;
        QList<WorkoutExercise> list;
        // With ids 10 to 13 the sort keys are 2, 0, 1, 0. The two absent orders come first as 11
        // and 13, then 12, then 10. An unstable sort could swap 11 and 13.
        const QList<Int> orders{2, {}, 1, {}};
        for (int i = 0; i < orders.size(); ++i) {
            WorkoutExercise e;
            e.id = 10 + i;
            e.exerciseOrder = orders[i];
            list.append(e);
        }
        w.exercises = list;
        QList<qint64> ids;
        for (const WorkoutExercise& e : orderedExercises(w))
            ids << e.id;
        QCOMPARE(ids, (QList<qint64>{11, 13, 12, 10}));
        // A workout whose exercises were never set gives an empty list.
        QVERIFY(orderedExercises(Workout()).isEmpty());
    }

    void headerTime_data()
    {
        QTest::addColumn<Text>("time");
        QTest::addColumn<Text>("text");
        // The first five characters are kept behind a dot and a space, so "18:30:00" becomes "·
        // 18:30".
        QTest::newRow("seconds dropped") << Text(u"18:30:00"_s) << Text(u"· 18:30"_s);
        QTest::newRow("five characters") << Text(u"07:05"_s) << Text(u"· 07:05"_s);
        // A text shorter than five characters gives no time at all. It is not padded to 09:00.
        QTest::newRow("four characters") << Text(u"9:00"_s) << none;
        QTest::newRow("absent") << none << none;
    }
    void headerTime()
    {
        QFETCH(Text, time);
        QFETCH(Text, text);
        QCOMPARE(headerTimeText(time), text);
    }

    void clientName_data()
    {
        QTest::addColumn<Text>("openedFirst");
        QTest::addColumn<Text>("openedLast");
        QTest::addColumn<Text>("shownFirst");
        QTest::addColumn<Text>("shownLast");
        QTest::addColumn<Text>("name");
        QTest::newRow("from the opened row") << Text(u"Ana"_s) << Text(u"Pop"_s) << none << none << Text(u"Ana Pop"_s);
        // When both records carry a name, the shown one replaces the opened one.
        QTest::newRow("the shown record wins") << Text(u"Ana"_s) << Text(u"Pop"_s) << Text(u"Ioana"_s) << Text(u"Marin"_s)
                                               << Text(u"Ioana Marin"_s);
        // The fallback works per field: the first name comes from the opened record and the last
        // name from the shown one, which gives "Ana Marin".
        QTest::newRow("each name on its own") << Text(u"Ana"_s) << none << none << Text(u"Marin"_s) << Text(u"Ana Marin"_s);
        // An absent last name leaves no name to show, even though the first is known. An empty
        // first name is different: the last row expects "Pop" alone.
        QTest::newRow("no last name") << Text(u"Ana"_s) << none << none << none << none;
        QTest::newRow("blank names") << Text(u" "_s) << Text(u"\t"_s) << none << none << none;
        // The leading space goes but the line break stays, so this is not QString::trimmed(),
        // which would remove both. The row above still expects a lone space and a lone tab to
        // count as no name.
        QTest::newRow("blanks trimmed, a line break kept") << Text(u" Ana"_s) << Text(u"Pop\n"_s) << none << none
                                                           << Text(u"Ana Pop\n"_s);
        QTest::newRow("empty first name") << Text(u""_s) << Text(u"Pop"_s) << none << none << Text(u"Pop"_s);
    }
    void clientName()
    {
        QFETCH(Text, openedFirst);
        QFETCH(Text, openedLast);
        QFETCH(Text, shownFirst);
        QFETCH(Text, shownLast);
        QFETCH(Text, name);
        Workout opened, shown;
        opened.firstName = openedFirst;
        opened.lastName = openedLast;
        shown.firstName = shownFirst;
        shown.lastName = shownLast;
        QCOMPARE(clientFullName(opened, shown), name);
    }

    void titles()
    {
        Workout w;
        QCOMPARE(displayTitle(w), u"Antrenament"_s);
        w.title = u""_s;
        // An empty title takes the same fallback as an absent one.
        QCOMPARE(displayTitle(w), u"Antrenament"_s);
        w.title = u"<b>Forță</b>"_s;
        // The tags come back untouched: displayTitle() neither strips nor escapes them.
        QCOMPARE(displayTitle(w), u"<b>Forță</b>"_s);
    }

    void caloriesWindow_data()
    {
        QTest::addColumn<Text>("start");
        QTest::addColumn<Text>("finish");
        QTest::addColumn<Int>("total");
        QTest::addColumn<Int>("seconds");
        QTest::newRow("start and finish") << Text(u"2024-05-14 10:00:00"_s) << Text(u"2024-05-14 10:30:00"_s) << Int() << Int(1800);
        // Without a finish the window ends at start plus total: 10:00:00 and 1800 s give 10:30:00.
        QTest::newRow("finish from the total") << Text(u"2024-05-14 10:00:00"_s) << none << Int(1800) << Int(1800);
        // The stored finish gives 600 s, and the total of 1800 is ignored.
        QTest::newRow("a finish wins over the total") << Text(u"2024-05-14 10:00:00"_s) << Text(u"2024-05-14 10:10:00"_s)
                                                      << Int(1800) << Int(600);
        // The shortest window that counts is 300 s, the limit included. One second less, in the
        // next row, gives none.
        QTest::newRow("exactly 300 s") << Text(u"2024-05-14 10:00:00"_s) << Text(u"2024-05-14 10:05:00"_s) << Int() << Int(300);
        QTest::newRow("299 s") << Text(u"2024-05-14 10:00:00"_s) << Text(u"2024-05-14 10:04:59"_s) << Int() << Int();
        // A finish equal to the start still counts as a finish, so the total of 1800 does not step
        // in and the empty window is refused.
        QTest::newRow("finish equal to start") << Text(u"2024-05-14 10:00:00"_s) << Text(u"2024-05-14 10:00:00"_s) << Int(1800)
                                               << Int();
        QTest::newRow("finish before start") << Text(u"2024-05-14 10:00:00"_s) << Text(u"2024-05-14 09:00:00"_s) << Int() << Int();
        // A total alone is not enough, because there is no start to place the window at.
        QTest::newRow("only the total") << none << none << Int(1800) << Int();
        QTest::newRow("unreadable start") << Text(u"ieri"_s) << Text(u"2024-05-14 10:30:00"_s) << Int() << Int();
        // A start with no time of day is read as midnight, so a finish at 01:00:00 is 3600 s
        // later.
        QTest::newRow("day-only start") << Text(u"2024-05-14"_s) << Text(u"2024-05-14 01:00:00"_s) << Int() << Int(3600);
    }
    void caloriesWindow()
    {
        QFETCH(Text, start);
        QFETCH(Text, finish);
        QFETCH(Int, total);
        QFETCH(Int, seconds);
        Workout w;
        w.sessionStart = start;
        w.sessionFinish = finish;
        w.totalSeconds = total;
        // The ztl:: prefix is needed because inside this slot the plain name means the slot
        // itself.
        const auto window = ztl::caloriesWindow(w);
        // "No window" is turned into an absent number, so one column covers both outcomes.
        QCOMPARE(window ? Int(window->seconds) : Int(), seconds);
        // With no stored finish a window can come only from the total, so total has a value here
        // and the finish must lie that many seconds after the start.
        if (window && !finish)
            QCOMPARE(window->finish, window->start.addSecs(*total));
    }

    // The action bar's matrix: role by status, the opened row's client and trainer.
    void actions_data()
    {
        QTest::addColumn<DetailRole>("role");
        QTest::addColumn<Workout>("opened");
        QTest::addColumn<Workout>("shown");
        QTest::addColumn<DetailActions>("actions");
        // The roles differ by three flags. The solo role sets the client's flag and a second one,
        // the admin sets the third alone, and the other role sets none.
        const DetailRole client{true, false, false}, solo{true, true, false}, admin{false, false, true}, other{};
        const Workout scheduled = withStatus(u"SCHEDULED"_s), running = withStatus(u"IN_PROGRESS"_s),
                      done = withStatus(u"COMPLETED"_s), cancelled = withStatus(u"CANCELLED"_s), bare = withStatus(none);
        QTest::newRow("client, scheduled") << client << scheduled << scheduled << actionList(true, false, false, false, false);
        // A running workout sets start and continues together, so continues refines the start
        // action and does not replace it.
        QTest::newRow("client, running") << client << running << running << actionList(true, true, false, false, false);
        QTest::newRow("client, finished") << client << done << done << finished(false);
        QTest::newRow("solo, scheduled") << solo << scheduled << scheduled << actionList(true, false, false, true, true);
        // Edit stays in the bar while the workout runs but is disabled. The admin gets the same
        // treatment below.
        QTest::newRow("solo, running: edit disabled") << solo << running << running << actionList(true, true, false, true, false);
        QTest::newRow("solo, finished: repeat") << solo << done << done << finished(true);
        // A cancelled workout is treated like a scheduled one: it can be started and edited again.
        QTest::newRow("solo, cancelled") << solo << cancelled << cancelled << actionList(true, false, false, true, true);
        QTest::newRow("admin, client's workout") << admin << scheduled << scheduled << actionList(false, false, true, true, true);
        QTest::newRow("admin, running") << admin << running << running << actionList(false, false, true, true, false);
        QTest::newRow("admin, cancelled") << admin << cancelled << cancelled << actionList(false, false, true, true, true);
        // The shown record has client 201 but the opened one has none, and coach mode is off: the
        // opened record decides.
        QTest::newRow("admin, no client") << admin << withStatus(u"SCHEDULED"_s, {}) << scheduled
                                          << actionList(false, false, false, true, true);
        QTest::newRow("admin, finished") << admin << done << done << finished(false);
        // A role with no flag gets no action on an open workout, yet a finished one is still
        // reported as finished in the next row.
        QTest::newRow("other role") << other << scheduled << scheduled << DetailActions{};
        QTest::newRow("other role, finished") << other << done << done << finished(false);
        // Statuses are compared with their case, so "completed" does not finish the workout and
        // start is still offered.
        QTest::newRow("status in another case") << client << scheduled << withStatus(u"completed"_s)
                                                << actionList(true, false, false, false, false);
        // The opened record says COMPLETED and the shown one IN_PROGRESS, and the result is that
        // of a running workout.
        QTest::newRow("shown status wins") << client << done << running << actionList(true, true, false, false, false);
        // With no status on the shown record the opened one's COMPLETED is used, hence finished
        // with repeat.
        QTest::newRow("shown without status") << solo << done << bare << finished(true);
        // A workout without any status is treated as not finished.
        QTest::newRow("no status anywhere") << client << bare << bare << actionList(true, false, false, false, false);
    }
    void actions()
    {
        QFETCH(DetailRole, role);
        QFETCH(Workout, opened);
        QFETCH(Workout, shown);
        QFETCH(DetailActions, actions);
        const DetailActions got = detailActions(opened, shown, role);
        // The flags are written out on failure because a bare comparison would not tell which of
        // the seven differs.
        QVERIFY2(got == actions, qPrintable(u"finished %1 repeat %2 start %3 continues %4 coach %5 edit %6/%7"_s.arg(got.finished)
                                                .arg(got.repeat).arg(got.start).arg(got.continues).arg(got.coachMode)
                                                .arg(got.edit).arg(got.editEnabled)));
    }

    // "Antrenează-te cu un partener": a client-side user's own workout that is not finished.
    void offersPartner_data()
    {
        QTest::addColumn<DetailRole>("role");
        QTest::addColumn<Workout>("shown");
        QTest::addColumn<bool>("offered");
        const DetailRole client{true, false, false}, solo{true, true, false}, admin{false, false, true};
        // The trainer has to be cleared with {}, since withStatus() would otherwise fill in
        // trainer 1 and the workout would not count as the user's own.
        QTest::newRow("solo, own") << solo << withStatus(u"SCHEDULED"_s, 201, {}) << true;
        QTest::newRow("client, own, running") << client << withStatus(u"IN_PROGRESS"_s, 201, {}) << true;
        QTest::newRow("client, the trainer's") << client << withStatus(u"SCHEDULED"_s, 201, 9) << false;
        QTest::newRow("solo, finished") << solo << withStatus(u"COMPLETED"_s, 201, {}) << false;
        QTest::newRow("admin") << admin << withStatus(u"SCHEDULED"_s, 201, {}) << false;
    }
    void offersPartner()
    {
        QFETCH(DetailRole, role);
        QFETCH(Workout, shown);
        QFETCH(bool, offered);
        // The same record is passed as opened and shown, so these rows do not depend on which of
        // the two is read.
        QCOMPARE(detailOffersPartner(shown, shown, role), offered);
    }
};

QTEST_MAIN(TestWorkoutDetailLogic)
#include "tst_workout_detail_logic.moc"
