// What the session screens compute without widgets: the set order, the value suggestion and
// the next-set line, the header counts (also from the digest a long session is prepared with on a
// worker), the finish decision, the calorie estimate, the summary's tiles and its records.
#include "session/session_logic.h"

#include "platform/clock.h"

#include <QtTest>

#include <limits>

using namespace ztl;
using namespace Qt::StringLiterals;

// The data tables below have columns of these types. QTest keeps a column's values by metatype,
// and QFETCH must name the very type its addColumn gave.
Q_DECLARE_METATYPE(ztl::Session)
Q_DECLARE_METATYPE(ztl::SetInputs)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<ztl::Calories>)

namespace {

// An open set. Reps and weight go in as targets and the actual values stay unset, so a figure read
// from such a set can come from its target alone. The number may be missing, as a set can arrive
// without one.
SetResult pending(qint64 id, std::optional<qint64> number, std::optional<qint64> reps = std::nullopt,
                  std::optional<QString> weight = std::nullopt)
{
    SetResult s;
    s.id = id;
    s.setNumber = number;
    s.targetReps = reps;
    s.targetWeight = weight;
    s.status = QString("PENDING");
    return s;
}

// A recorded set, built on pending() without targets: what a test reads back from it must come
// from the actual reps and weight. The weight is text, so a row can give "60.00", "nan" or "inf"
// as received.
SetResult done(qint64 id, std::optional<qint64> number, std::optional<qint64> reps, std::optional<QString> weight)
{
    SetResult s = pending(id, number);
    s.actualReps = reps;
    s.actualWeight = weight;
    s.status = QString("COMPLETED");
    return s;
}

// Keeps the sets in the order given, unsorted, so that a test can hand them over out of order.
// Rest, last time's sets and the best weight are left for the test that needs them.
SessionExercise exercise(qint64 id, std::optional<QString> name, std::optional<qint64> order, QList<SetResult> sets)
{
    SessionExercise e;
    e.id = id;
    e.name = name;
    e.exerciseOrder = order;
    e.hasReps = e.hasWeight = true;
    e.setResults = std::move(sets);
    return e;
}

SessionExercise::LastSet last(std::optional<qint64> number, std::optional<qint64> reps, std::optional<QString> weight)
{
    return {number, reps, weight};
}

// The exercises stay in list order, whatever their exerciseOrder says; several rows rely on the
// two differing. Start, duration and title are left unset, and exportToHealth fills them in.
Session sessionOf(QList<SessionExercise> exercises)
{
    Session s;
    s.id = 9;
    s.exercises = std::move(exercises);
    return s;
}

// Ids are enough to check an order, and a failed comparison of them is easy to read.
QList<qint64> idsOf(const QList<SetResult>& sets)
{
    QList<qint64> ids;
    for (const SetResult& s : sets)
        ids.append(s.id);
    return ids;
}

QString optionalText(const std::optional<QString>& t)
{
    return t ? *t : QString("<none>");
}

} // namespace

// The slots share no state: each builds its own sessions from the helpers above, so they can run
// alone or in any order. A slot with a _data partner runs once per row of it.
class TestSessionLogic : public QObject {
    Q_OBJECT
private slots:
    void setOrder_data()
    {
        QTest::addColumn<QList<SetResult>>("received");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("3, 1, 2") << QList<SetResult>{pending(3, 3), pending(1, 1), pending(2, 2)} << QList<qint64>{1, 2, 3};
        // Id 7 is received second and is the larger id, so its missing number is what puts it
        // first.
        QTest::newRow("no number before 1")
            << QList<SetResult>{pending(1, 1), pending(7, std::nullopt)} << QList<qint64>{7, 1};
        // The sort has to be stable. Ids 5 and 4 both carry number 2 and 5 was received first;
        // falling back on the id would give 1, 4, 5.
        QTest::newRow("equal numbers keep their order")
            << QList<SetResult>{pending(5, 2), pending(1, 1), pending(4, 2)} << QList<qint64>{1, 5, 4};
    }
    void setOrder()
    {
        QFETCH(QList<SetResult>, received);
        QFETCH(QList<qint64>, ids);
        sortSetsBySetNumber(received);
        QCOMPARE(idsOf(received), ids);
    }

    // The suggestion for set 2 of one exercise: the set before it when done, else last time's
    // set of that number (or last time's last), else the target.
    void suggestion_data()
    {
        QTest::addColumn<SetResult>("first");
        QTest::addColumn<QList<SessionExercise::LastSet>>("lastTime");
        QTest::addColumn<QString>("reps");
        QTest::addColumn<QString>("weight");
        // Last time's figures differ from the target (10 × 50) and from the first set's in the
        // rows below, so the expected texts show which source was used. "57.50" also checks that
        // trailing zeros go.
        const QList<SessionExercise::LastSet> lastTime{last(1, 10, "55.0"), last(2, 9, "57.50")};
        QTest::newRow("previous set done") << done(1, 1, 8, "60.00") << lastTime << "8" << "60";
        // Zero reps are a recorded value and are suggested as "0", but a weight of 0 suggests
        // nothing. The missing weight isn't filled from last time either, which would give 57.5: a
        // done set before this one settles both values.
        QTest::newRow("previous set done, no weight, 0 reps") << done(1, 1, 0, "0") << lastTime << "0" << "<none>";
        // Reps and weight are judged apart: the weight that is no number is dropped, the 8 reps
        // beside it stay.
        QTest::newRow("previous set done, unreadable weight") << done(1, 1, 8, "nan") << lastTime << "8" << "<none>";
        QTest::newRow("previous pending: last time's set 2") << pending(1, 1) << lastTime << "9" << "57.5";
        // Last time had sets 1 and 3 but no 2. The fallback is the last of them, 6 × 45, not the
        // nearest lower one, 12 × 40.
        QTest::newRow("last time without set 2: its last set")
            << pending(1, 1) << QList<SessionExercise::LastSet>{last(1, 12, "40"), last(3, 6, "45")} << "6" << "45";
        QTest::newRow("no last time: the target") << pending(1, 1) << QList<SessionExercise::LastSet>{} << "10" << "50";
    }
    void suggestion()
    {
        QFETCH(SetResult, first);
        QFETCH(QList<SessionExercise::LastSet>, lastTime);
        QFETCH(QString, reps);
        QFETCH(QString, weight);
        // The set asked about is the same in every row; its target shows up when nothing else
        // offers a value, with "50.00" written as "50".
        const SetResult second = pending(2, 2, 10, "50.00");
        // Set 2 is put ahead of set 1 on purpose: the set before it has to be found by number, as
        // by position it would have none.
        SessionExercise ex = exercise(1, "Genuflexiuni", 1, {second, first});
        ex.lastSets = lastTime;
        const SetInput s = suggestedSetInput(second, ex);
        QCOMPARE(optionalText(s.reps), reps);
        QCOMPARE(optionalText(s.weight), weight);
    }

    // What an unticked set gets back as typed text: ticked again, it sends what was recorded.
    void refill_data()
    {
        QTest::addColumn<std::optional<qint64>>("reps");
        QTest::addColumn<std::optional<QString>>("recorded");
        QTest::addColumn<QString>("repsText");
        QTest::addColumn<QString>("weightText");
        QTest::newRow("whole weight") << std::optional<qint64>(8) << std::optional<QString>("60.0") << "8" << "60";
        QTest::newRow("two decimals kept") << std::optional<qint64>(5) << std::optional<QString>("61.25") << "5" << "61.25";
        // With one decimal 62.25 would turn into 62.2 or 62.3, and ticking the set again would
        // record a weight that was never lifted.
        QTest::newRow("not rounded to one decimal") << std::optional<qint64>(6) << std::optional<QString>("62.25") << "6" << "62.25";
        // Negative, zero and unreadable weights all come back as an empty field, while the reps
        // beside them are kept.
        QTest::newRow("negative weight") << std::optional<qint64>(4) << std::optional<QString>("-2.5") << "4" << "";
        QTest::newRow("server's two decimals") << std::optional<qint64>(5) << std::optional<QString>("62.50") << "5" << "62.5";
        QTest::newRow("zero weight") << std::optional<qint64>(12) << std::optional<QString>("0") << "12" << "";
        QTest::newRow("nothing recorded") << std::optional<qint64>() << std::optional<QString>() << "" << "";
        QTest::newRow("unreadable") << std::optional<qint64>(3) << std::optional<QString>("inf") << "3" << "";
    }
    void refill()
    {
        QFETCH(std::optional<qint64>, reps);
        QFETCH(std::optional<QString>, recorded);
        QFETCH(QString, repsText);
        QFETCH(QString, weightText);
        SetResult set;
        set.actualReps = reps;
        set.actualWeight = recorded;
        // The expected texts are wrapped as present values, so a field with nothing to show must
        // be an empty text and not a missing one. The difference matters in nextSet, where an
        // empty text counts as typed and keeps the suggestion out.
        QCOMPARE(inputFromRecorded(set), (SetInput{repsText, weightText}));
    }

    // A tick rests only for an exercise that rests at least a second; 0 s starts no rest.
    void restAfterTick_data()
    {
        QTest::addColumn<bool>("hasRest");
        QTest::addColumn<std::optional<qint64>>("seconds");
        QTest::addColumn<int>("rest");
        QTest::newRow("rests") << true << std::optional<qint64>(90) << 90;
        QTest::newRow("one second") << true << std::optional<qint64>(1) << 1;
        QTest::newRow("zero") << true << std::optional<qint64>(0) << 0;
        // A negative length is treated like none, so the caller can test for rest > 0 and needs no
        // other check.
        QTest::newRow("negative") << true << std::optional<qint64>(-30) << 0;
        QTest::newRow("no length") << true << std::optional<qint64>() << 0;
        // The exercise's flag wins over its length: 90 seconds are stored, yet no rest follows.
        QTest::newRow("without rest") << false << std::optional<qint64>(90) << 0;
        // 2^32 cut down to 32 bits would be 0 and the rest would silently vanish; the length is
        // held at the largest int instead.
        QTest::newRow("beyond an int") << true << std::optional<qint64>(qint64(1) << 32) << std::numeric_limits<int>::max();
    }
    void restAfterTick()
    {
        QFETCH(bool, hasRest);
        QFETCH(std::optional<qint64>, seconds);
        QFETCH(int, rest);
        SessionExercise ex;
        ex.hasRest = hasRest;
        ex.restSeconds = seconds;
        // The ztl:: is needed: inside the class the bare name finds the slot, which takes no
        // arguments and hides the function. The same goes for headerCounts, recordRows and
        // summaryTiles below.
        QCOMPARE(ztl::restAfterTick(ex), rest);
    }

    // The line names the first open set, taking exercises by exerciseOrder and sets by number,
    // then adds weight and reps. For each of the two a typed text comes first and the suggestion
    // fills in when nothing was typed; a piece with no value is left out along with its separator.
    void nextSet_data()
    {
        QTest::addColumn<Session>("session");
        QTest::addColumn<SetInputs>("inputs");
        QTest::addColumn<QString>("text");
        // Received as sets 3, 1, 2 with 3 open, so the line must reach id 13 past two done sets.
        // Set 2's record and set 3's own target are both 60 × 8, so this exercise doesn't tell
        // those two sources apart.
        const SessionExercise squat = exercise(1, "Genuflexiuni", 1, {pending(13, 3, 8, "60"), done(11, 1, 8, "60.00"), done(12, 2, 8, "60")});
        const SessionExercise plank = exercise(2, "Plank", 2, {pending(21, 1)});
        QTest::newRow("values of the previous set, sets out of order")
            << sessionOf({plank, squat}) << SetInputs{} << "Următoarea: Genuflexiuni · seria 3 · 60 kg × 8";
        // Plank has no target, no last time and no earlier set, so no value can be suggested and
        // the line ends after the set number.
        QTest::newRow("no values: two pieces") << sessionOf({exercise(2, "Plank", 2, {pending(21, 1)})}) << SetInputs{}
                                              << "Următoarea: Plank · seria 1";
        // The first exercise in order with a pending set, though a later one was started.
        const SessionExercise press = exercise(3, "Împins", 5, {done(31, 1, 10, "40"), pending(32, 2)});
        QTest::newRow("exercise order wins") << sessionOf({press, plank}) << SetInputs{} << "Următoarea: Plank · seria 1";
        // Typed text is shown untouched, decimal comma included, and isn't reformatted as a
        // suggested weight is. The reps were not typed, so the suggested 8 joins it.
        QTest::newRow("typed weight as typed, reps suggested")
            << sessionOf({squat}) << SetInputs{{13, SetInput{std::nullopt, QString("62,5")}}}
            << "Următoarea: Genuflexiuni · seria 3 · 62,5 kg × 8";
        // An emptied field is a choice of the user: the suggested 8 must not come back, and "× 8"
        // disappears while the weight stays.
        QTest::newRow("typed empty reps count as typed")
            << sessionOf({squat}) << SetInputs{{13, SetInput{QString(""), std::nullopt}}}
            << "Următoarea: Genuflexiuni · seria 3 · 60 kg";
        QTest::newRow("both typed empty: no value piece")
            << sessionOf({squat}) << SetInputs{{13, SetInput{QString(""), QString("")}}} << "Următoarea: Genuflexiuni · seria 3";
        // Inputs are keyed by set id. Text typed for set 11, already done, must not leak into the
        // line about set 13.
        QTest::newRow("typing for another set changes nothing")
            << sessionOf({squat}) << SetInputs{{11, SetInput{QString("1"), QString("1")}}}
            << "Următoarea: Genuflexiuni · seria 3 · 60 kg × 8";
        QTest::newRow("no name, no number")
            << sessionOf({exercise(4, std::nullopt, std::nullopt, {pending(41, std::nullopt, 12)})}) << SetInputs{}
            << "Următoarea: Exercițiu · seria 0 · × 12";
        QTest::newRow("every set done") << sessionOf({exercise(3, "Împins", 1, {done(31, 1, 10, "40")})}) << SetInputs{} << "<none>";
        QTest::newRow("no exercises") << Session{} << SetInputs{} << "<none>";
    }
    void nextSet()
    {
        QFETCH(Session, session);
        QFETCH(SetInputs, inputs);
        QFETCH(QString, text);
        QCOMPARE(optionalText(nextSetSummary(session, inputs)), text);
        // The digest a long session is prepared with gives the same line.
        QCOMPARE(optionalText(nextSetSummary(digestSession(session), inputs)), text);
    }

    // The counts are done sets over all sets, the volume (reps × weight of the done sets) and the
    // number of exercises; progress is the first pair as a fraction.
    void headerCounts_data()
    {
        QTest::addColumn<Session>("session");
        QTest::addColumn<QStringList>("counts");
        QTest::addColumn<double>("progress");
        // With no sets the progress must be 0.0; dividing 0 by 0 would give a NaN, which no bar
        // can show.
        QTest::newRow("no exercises") << Session{} << QStringList{"0/0", "0", "0"} << 0.0;
        QTest::newRow("no sets") << sessionOf({exercise(1, "A", 1, {}), exercise(2, "B", 2, {})}) << QStringList{"0/0", "0", "2"}
                                 << 0.0;
        // 10 × 125.00 is 1250, written without a decimal. The three open sets add nothing to the
        // volume but bring the progress down to 1/4.
        QTest::newRow("whole volume")
            << sessionOf({exercise(1, "A", 1, {done(1, 1, 10, "125.00"), pending(2, 2), pending(3, 3), pending(4, 4)})})
            << QStringList{"1/4", "1250", "1"} << 0.25;
        // 10 × 125.05 gives 1250.5. The set of "inf" kg adds 0 instead of spoiling the sum, and
        // still counts as done: 2/2 and progress 1.0.
        QTest::newRow("volume with a decimal, unreadable weight counts 0")
            << sessionOf({exercise(1, "A", 1, {done(1, 1, 10, "125.05"), done(2, 2, 5, "inf")})}) << QStringList{"2/2", "1250.5", "1"}
            << 1.0;
    }
    void headerCounts()
    {
        QFETCH(Session, session);
        QFETCH(QStringList, counts);
        QFETCH(double, progress);
        const HeaderCounts c = ztl::headerCounts(session);
        QCOMPARE((QStringList{c.sets, c.volume, c.exercises}), counts);
        QCOMPARE(c.progress, progress);
        QCOMPARE(digestSession(session).header, c);
    }

    // The digest's order is the screen's (exercises by order, sets by number); its per-exercise
    // hash of set ids tells a change of shape from a change of values.
    void digestOrderAndShape_data()
    {
        QTest::addColumn<Session>("before");
        QTest::addColumn<Session>("after");
        QTest::addColumn<bool>("sameShape");
        // The squat comes second by order but is listed first in the sessions below, and its sets
        // are received as 3, 1, 2, so the digest has to sort both levels.
        const SessionExercise squat = exercise(1, "Genuflexiuni", 2, {pending(13, 3), done(11, 1, 8, "60"), pending(12, 2)});
        const SessionExercise plank = exercise(2, "Plank", 1, {pending(21, 1)});
        SessionExercise ticked = squat;
        // Index 0 is set 13, as the list isn't sorted. Its id and number stay the same and just
        // its record changes, which must leave the hash alone.
        ticked.setResults[0] = done(13, 3, 8, "60");
        SessionExercise added = squat;
        added.setResults.append(pending(14, 4));
        SessionExercise removed = squat;
        removed.setResults.removeAt(2);
        SessionExercise renumbered = squat;
        // Set 13 moves from number 3 to 0, so the screen's order goes from 11, 12, 13 to 13, 11,
        // 12. The ids are the same ones, so the hash has to depend on their order too, or the rows
        // would not be rearranged.
        renumbered.setResults[0].setNumber = 0;
        QTest::newRow("a set ticked") << sessionOf({squat, plank}) << sessionOf({ticked, plank}) << true;
        QTest::newRow("a set added") << sessionOf({squat, plank}) << sessionOf({added, plank}) << false;
        QTest::newRow("a set removed") << sessionOf({squat, plank}) << sessionOf({removed, plank}) << false;
        QTest::newRow("sets in another order") << sessionOf({squat, plank}) << sessionOf({renumbered, plank}) << false;
    }
    void digestOrderAndShape()
    {
        QFETCH(Session, before);
        QFETCH(Session, after);
        QFETCH(bool, sameShape);
        for (const Session& session : {before, after}) {
            const SessionDigest d = digestSession(session);
            const QList<SessionExercise> order = sortedExercises(session);
            QCOMPARE(d.order.size(), order.size());
            for (qsizetype i = 0; i < order.size(); ++i) {
                // Sorted here in a copy with the function setOrder checks, so the digest is held
                // to the same order the unsorted session would get.
                QList<SetResult> sets = order[i].setResults;
                sortSetsBySetNumber(sets);
                QCOMPARE(d.order[i].id, order[i].id);
                QCOMPARE(idsOf(d.order[i].setResults), idsOf(sets));
            }
            QCOMPARE(d.completed, session.completedSetCount());
            QCOMPARE(d.total, session.totalSetCount());
            const auto next = nextOpenSet(session), fromDigest = nextOpenSet(d);
            // Compared before the ids are: a failed QCOMPARE leaves the slot, so the digest's
            // result is not dereferenced below when it is empty.
            QCOMPARE(fromDigest.has_value(), next.has_value());
            if (next)
                QCOMPARE(fromDigest->set.id, next->set.id);
        }
        // The plank's card is the same either way; the squat's shape is what changed, or not.
        const SessionDigest a = digestSession(before), b = digestSession(after);
        // The digest's index 0 is the plank, by exerciseOrder, though the squat is listed first.
        QCOMPARE(a.setIDsHash[0], b.setIDsHash[0]);
        QCOMPARE(a.setIDsHash[1] == b.setIDsHash[1], sameShape);
    }

    // A tick answered changes the session and its digest in place: both end as the session
    // marked anew and its fresh digest, whether the digest shares the session's lists or sorted
    // its own, and a copy held elsewhere (a screen's) keeps what it had.
    void changeSetInPlace_data()
    {
        QTest::addColumn<Session>("session");
        QTest::addColumn<QList<qint64>>("marks"); // a set id to tick, its negation to untick
        const SessionExercise squat = exercise(1, "Genuflexiuni", 1, {done(11, 1, 8, "60"), pending(12, 2), pending(13, 3)});
        const SessionExercise plank = exercise(2, "Plank", 2, {pending(21, 1)});
        SessionExercise heavy = exercise(3, "Împins", 3, {pending(31, 1), pending(32, 2)});
        // A tick below records 10 × 80, which beats 70, so marking set 31 or 32 changes this
        // exercise's record as well as its volume and counts. The other exercises have no best and
        // so no record to beat.
        heavy.bestWeight = 70;
        const SessionExercise unsorted = exercise(4, "Fandări", 4, {pending(43, 3), done(41, 1, 10, "20"), pending(42, 2)});
        // The marks drive the next open set forward and back: 12, 13 and 21 move it on to 31, then
        // -12 brings it back to the first exercise. Near the end -11 moves it to 11, and 11
        // returns it to 12.
        QTest::newRow("in order: the lists are shared")
            << sessionOf({squat, plank, heavy}) << QList<qint64>{12, 13, 21, -12, 31, 32, -11, 11};
        QTest::newRow("exercises out of order") << sessionOf({heavy, plank, squat}) << QList<qint64>{21, 31, -21, 12, -31};
        QTest::newRow("sets out of order") << sessionOf({unsorted, squat}) << QList<qint64>{42, 43, -41, 12, -43};
        // With a single set the next open set disappears, comes back and disappears again.
        QTest::newRow("every set done, then one undone") << sessionOf({plank}) << QList<qint64>{21, -21, 21};
        // Both a tick and an untick of an unknown id must report that nothing was found and leave
        // session and digest as they were.
        QTest::newRow("an id no set has") << sessionOf({squat}) << QList<qint64>{99, -99};
    }
    void changeSetInPlace()
    {
        QFETCH(Session, session);
        QFETCH(QList<qint64>, marks);
        Session expected = session;
        // Made once and then carried through all the marks, so a figure left stale by one change
        // is still wrong at the later ones.
        SessionDigest digest = digestSession(session);
        for (const qint64 mark : marks) {
            // Qt's lists are implicitly shared, so this copy points at the same sets until one
            // side detaches. It stands for the screen's copy and is taken anew before each mark.
            const Session held = session;
            const qint64 id = std::abs(mark);
            const auto change = [mark](SetResult& set) {
                if (mark > 0)
                    set.markCompleted(10, 80.0);
                else
                    set.markPending();
            };
            const bool found = changeSet(session, digest, id, change);
            // The reference way: a whole new session is returned for the mark, and the one changed
            // in place has to equal it.
            expected = mark > 0 ? expected.markSetCompleted(id, 10, 80.0) : expected.markSetPending(id);
            // "Found" can be read off a difference because the marks in the rows flip their set's
            // state. A row that unticks a set already open would change nothing and break this
            // comparison.
            QCOMPARE(found, expected != held);
            QCOMPARE(session, expected);
            // Had the change been written through the shared lists, held would have changed too
            // and would equal session here.
            QVERIFY(held != session || !found);
            // Digesting from scratch is the measure for the fields kept up to date in place; a
            // field added to the digest needs a line of its own below.
            const SessionDigest fresh = digestSession(expected);
            QCOMPARE(digest.order, fresh.order);
            QCOMPARE(digest.setIDsHash, fresh.setIDsHash);
            QCOMPARE(digest.records, fresh.records);
            QCOMPARE(digest.volumes, fresh.volumes);
            QCOMPARE(digest.completed, fresh.completed);
            QCOMPARE(digest.total, fresh.total);
            QCOMPARE(digest.header, fresh.header);
            QCOMPARE(digest.nextCard, fresh.nextCard);
            QCOMPARE(digest.nextSet, fresh.nextSet);
        }
    }

    // Without a client's name the note falls back on the plain word "client" and keeps the rest of
    // the sentence.
    void coachNoteNamesTheClient()
    {
        QCOMPARE(coachNote(QString("Ana Pop")), QString("Coach Mode — seriile se înregistrează pentru Ana Pop"));
        QCOMPARE(coachNote(std::nullopt), QString("Coach Mode — seriile se înregistrează pentru client"));
    }

    void recordMark_data()
    {
        QTest::addColumn<QList<SetResult>>("sets");
        QTest::addColumn<std::optional<double>>("best");
        QTest::addColumn<bool>("shows");
        QTest::newRow("above the best") << QList<SetResult>{done(1, 1, 5, "82.5"), done(2, 2, 5, "70")} << std::optional<double>(80) << true;
        // A record has to be strictly heavier: "80.00" reads as 80 and only equals the best.
        QTest::newRow("equal to the best") << QList<SetResult>{done(1, 1, 5, "80.00")} << std::optional<double>(80) << false;
        // With no best to compare with there is no record, however heavy the set; a first time is
        // not marked.
        QTest::newRow("never done before") << QList<SetResult>{done(1, 1, 5, "200")} << std::optional<double>() << false;
        // The 90 kg is the target of an open set and was not lifted. The heaviest done set is 75,
        // below 80.
        QTest::newRow("heavier but pending") << QList<SetResult>{pending(1, 1, 5, "90"), done(2, 2, 5, "75")} << std::optional<double>(80)
                                             << false;
        // "nan" is no weight and "1e999" is beyond a double's range; taken as infinite, it would
        // beat any best.
        QTest::newRow("unreadable weight") << QList<SetResult>{done(1, 1, 5, "nan"), done(2, 2, 5, "1e999")} << std::optional<double>(80)
                                           << false;
    }
    void recordMark()
    {
        QFETCH(QList<SetResult>, sets);
        QFETCH(std::optional<double>, best);
        QFETCH(bool, shows);
        SessionExercise ex = exercise(1, "Împins la piept", 1, sets);
        ex.bestWeight = best;
        QCOMPARE(beatsBest(ex), shows);
        // The mark on an exercise and its row in the summary must agree, so both are checked
        // against the same answer.
        QCOMPARE(ztl::recordRows(sessionOf({ex})).size(), shows ? 1 : 0);
    }

    void recordsSection()
    {
        // The heavier set, 82.5, makes the row and its gain over 80 is 2.5. The second set equals
        // the best and adds no row: an exercise gets one at most.
        SessionExercise press = exercise(1, "Împins la piept", 2, {done(1, 1, 5, "82.50"), done(2, 2, 5, "80")});
        press.bestWeight = 80;
        SessionExercise unnamed = exercise(2, std::nullopt, 1, {done(3, 1, 3, "100")});
        unnamed.bestWeight = 97.5;
        SessionExercise same = exercise(3, "Fandări", 3, {done(4, 1, 3, "20")});
        same.bestWeight = 20;
        const QList<RecordRow> rows = ztl::recordRows(sessionOf({press, same, unnamed}));
        // The exercise that equals its best is left out. The size is checked first because the
        // lines below index both rows.
        QCOMPARE(rows.size(), 2);
        // In the session's own order of exercises.
        QCOMPARE((QStringList{rows[0].name, rows[0].weight, rows[0].gain}), (QStringList{"Împins la piept", "82.5 kg", "(+2.5)"}));
        QCOMPARE((QStringList{rows[1].name, rows[1].weight, rows[1].gain}), (QStringList{"Exercițiu", "100 kg", "(+2.5)"}));
    }

    // Finishing goes ahead unasked just when there is at least one set and all are done; anything
    // else asks first.
    void finishDecision_data()
    {
        QTest::addColumn<bool>("hasSession");
        QTest::addColumn<Session>("session");
        QTest::addColumn<bool>("asks");
        QTest::newRow("no session") << false << Session{} << true;
        // "No set is open" is true of an empty session too, so the lack of sets has to be tested
        // for itself.
        QTest::newRow("no sets") << true << sessionOf({exercise(1, "A", 1, {})}) << true;
        QTest::newRow("an open set")
            << true << sessionOf({exercise(1, "A", 1, {done(1, 1, 5, "10")}), exercise(2, "B", 2, {pending(2, 1)})}) << true;
        QTest::newRow("every set done")
            << true << sessionOf({exercise(1, "A", 1, {done(1, 1, 5, "10")}), exercise(2, "B", 2, {done(2, 1, 5, "10")})}) << false;
    }
    void finishDecision()
    {
        QFETCH(bool, hasSession);
        QFETCH(Session, session);
        QFETCH(bool, asks);
        // The table holds a plain Session, so a flag says when to pass nullopt instead of an empty
        // session.
        QCOMPARE(finishNeedsConfirmation(hasSession ? std::optional<Session>(session) : std::nullopt), asks);
    }

    // The results fit 5 × weight × hours, with 75 kg when no weight is usable: 5 × 80 × 0.75 is
    // 300, and 5 × 75 × 0.75 is 281.25, shown as 281. Under 300 seconds there is no estimate.
    void calorieEstimate_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<std::optional<double>>("weight");
        QTest::addColumn<std::optional<qint64>>("kcal");
        QTest::newRow("45 min at 80 kg") << qint64(2700) << std::optional<double>(80) << std::optional<qint64>(300);
        QTest::newRow("45 min, no weight") << qint64(2700) << std::optional<double>() << std::optional<qint64>(281);
        QTest::newRow("299 s") << qint64(299) << std::optional<double>() << std::optional<qint64>();
        QTest::newRow("300 s, no weight") << qint64(300) << std::optional<double>() << std::optional<qint64>(31);
        QTest::newRow("weight 0 counts as none") << qint64(2700) << std::optional<double>(0) << std::optional<qint64>(281);
        // 5 × 75 × 0.1 is 37.5, which must go up to 38.
        QTest::newRow("half rounds away from zero") << qint64(360) << std::optional<double>(75) << std::optional<qint64>(38);
        // 5 × 0.1 × 1/12 is about 0.04. An estimate that rounds to 0 is withheld, not shown as 0
        // kcal.
        QTest::newRow("rounds to 0: nothing") << qint64(300) << std::optional<double>(0.1) << std::optional<qint64>();
        // Weights and durations no body or session has: a number or nothing, never a wrapped one.
        const qint64 longest = std::numeric_limits<qint64>::max();
        // The product is far past qint64, and converting such a double to an integer is undefined
        // behaviour in C++, so the range has to be checked before the conversion.
        QTest::newRow("weight 1e300") << qint64(3600) << std::optional<double>(1e300) << std::optional<qint64>();
        QTest::newRow("weight -1e300 counts as none") << qint64(2700) << std::optional<double>(-1e300) << std::optional<qint64>(281);
        QTest::newRow("weight 1e19") << qint64(3600) << std::optional<double>(1e19) << std::optional<qint64>();
        QTest::newRow("weight infinite") << qint64(3600) << std::optional<double>(qInf()) << std::optional<qint64>();
        // NaN is treated like a missing weight, 5 × 75 × 1 = 375, whereas an infinite one gives no
        // estimate at all.
        QTest::newRow("weight not a number counts as none")
            << qint64(3600) << std::optional<double>(qQNaN()) << std::optional<qint64>(375);
        // About 9.6e17 still fits in a qint64, so a number is due. Its last digits are those of
        // the nearest double, not of the exact product. At 1000 kg the result would be about
        // 1.28e19, past the limit of 9.22e18.
        QTest::newRow("longest duration, no weight") << longest << std::optional<double>() << std::optional<qint64>(960767920505705856);
        QTest::newRow("longest duration at 1000 kg") << longest << std::optional<double>(1000) << std::optional<qint64>();
    }
    void calorieEstimate()
    {
        QFETCH(qint64, seconds);
        QFETCH(std::optional<double>, weight);
        QFETCH(std::optional<qint64>, kcal);
        QCOMPARE(estimateWorkoutKcal(seconds, weight), kcal);
    }

    // After the server took the completion: exported only to a connected store, over the
    // session's start and duration (now for what is unknown).
    void exportToHealth_data()
    {
        // The number is cast to HealthKitManager::Connection in the test: 2 is connected, 1 not
        // connected, 0 no store. Reordering that enum would change what these rows mean. An
        // invalid start stands for "nothing exported".
        QTest::addColumn<int>("connection");
        QTest::addColumn<std::optional<QString>>("startedAt");
        QTest::addColumn<std::optional<qint64>>("duration");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        const QDateTime now(QDate(2024, 5, 14), QTime(11, 0));
        const QDateTime started(QDate(2024, 5, 14), QTime(10, 0));
        const std::optional<QString> text(u"2024-05-14 10:00:00"_s);
        QTest::newRow("start and duration") << 2 << text << std::optional<qint64>(1800) << started << started.addSecs(1800);
        QTest::newRow("no duration: until now") << 2 << text << std::optional<qint64>() << started << now;
        // A start that can't be read as a time counts as unknown. The span then begins at 11:00
        // and ends 600 seconds later, at 11:10, ahead of the clock.
        QTest::newRow("no start: from now") << 2 << std::optional<QString>(u"ieri"_s) << std::optional<qint64>(600) << now << now.addSecs(600);
        QTest::newRow("not connected") << 1 << text << std::optional<qint64>(1800) << QDateTime() << QDateTime();
        QTest::newRow("no store") << 0 << text << std::optional<qint64>(1800) << QDateTime() << QDateTime();
    }
    void exportToHealth()
    {
        QFETCH(int, connection);
        QFETCH(std::optional<QString>, startedAt);
        QFETCH(std::optional<qint64>, duration);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        FakeHealthKitManager health;
        health.connectionState = HealthKitManager::Connection(connection);
        // Must be the same moment as now in the data function, since the rows with an unknown
        // start or duration expect exactly that time.
        FakeClock clock(QDateTime(QDate(2024, 5, 14), QTime(11, 0)));
        // One set done and one open: the export should carry 10 × 100 = 1000 kg and 1 set, with
        // the open set's target in neither figure.
        Session session = sessionOf({exercise(1, "A", 1, {done(1, 1, 10, "100"), pending(2, 2, 10, "100")})});
        session.startedAt = startedAt;
        session.durationSeconds = duration;
        session.title = u"Picioare"_s;
        exportSessionToHealth(health, clock, session);
        QCOMPARE(health.exports.size(), start.isValid() ? 1 : 0);
        if (start.isValid()) {
            const auto& e = health.exports.first();
            QCOMPARE(e.start, start);
            QCOMPARE(e.end, end);
            QCOMPARE(e.volumeKg, 1000.0);
            QCOMPARE(e.sets, qint64(1));
            QCOMPARE(e.title, std::optional<QString>(u"Picioare"_s));
        }
    }

    // Each tile as "symbol | value | label", in the order shown.
    void summaryTiles_data()
    {
        // A table column can hold the optional pulse and calories but the session goes by a flag,
        // as in finishDecision.
        QTest::addColumn<bool>("hasSession");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<qint64>("pause");
        QTest::addColumn<std::optional<qint64>>("heartRate");
        QTest::addColumn<std::optional<Calories>>("calories");
        QTest::addColumn<QStringList>("tiles");
        // Zero duration and pause show a dash, while volume and sets show their 0. Pulse and
        // calories have no placeholder: their tiles are left out.
        QTest::newRow("no session, nothing measured")
            << false << qint64(0) << qint64(0) << std::optional<qint64>() << std::optional<Calories>()
            << QStringList{"timer | — | durată", "scalemass.fill | 0 kg | volum ridicat", "checkmark.circle.fill | 0 | serii completate",
                           "pause.circle.fill | — | pauze"};
        // 3725 seconds are 1 h 2 min 5 s, and the seconds are dropped. A pause of 40 seconds was
        // measured, so it reads "0min" and not the dash. The "≈" comes from the flag that marks
        // the calories as estimated.
        QTest::newRow("session with pulse and estimate")
            << true << qint64(3725) << qint64(40) << std::optional<qint64>(124) << std::optional<Calories>(Calories{281, true})
            << QStringList{"timer | 1h 2min | durată",
                           "scalemass.fill | 1250.5 kg | volum ridicat",
                           "checkmark.circle.fill | 2 | serii completate",
                           "pause.circle.fill | 0min | pauze",
                           "heart.fill | 124 bpm | puls mediu",
                           "flame.fill | ≈ 281 | calorii"};
        // Measured calories of 0 are still a measurement and keep their tile, without the "≈".
        // With no pulse the calories follow the pauses directly.
        QTest::newRow("measured calories, no pulse: no gap")
            << true << qint64(600) << qint64(120) << std::optional<qint64>() << std::optional<Calories>(Calories{0, false})
            << QStringList{"timer | 10min | durată", "scalemass.fill | 1250.5 kg | volum ridicat",
                           "checkmark.circle.fill | 2 | serii completate", "pause.circle.fill | 2min | pauze", "flame.fill | 0 | calorii"};
    }
    void summaryTiles()
    {
        QFETCH(bool, hasSession);
        QFETCH(qint64, duration);
        QFETCH(qint64, pause);
        QFETCH(std::optional<qint64>, heartRate);
        QFETCH(std::optional<Calories>, calories);
        QFETCH(QStringList, tiles);
        // The volume is 10 × 100 + 5 × 50.1 = 1250.5 over two done sets; the open set adds to
        // neither.
        const Session session =
            sessionOf({exercise(1, "A", 1, {done(1, 1, 10, "100"), pending(2, 2, 10, "100")}), exercise(2, "B", 2, {done(3, 1, 5, "50.1")})});
        QStringList shown;
        for (const SummaryTile& t : ztl::summaryTiles(hasSession ? std::optional<Session>(session) : std::nullopt, duration, pause,
                                                      heartRate, calories))
            shown.append(t.symbol + " | " + t.value + " | " + t.label);
        QCOMPARE(shown, tiles);
    }
};

// Runs on a QCoreApplication, so the tests need no display. A test that creates a widget can't go
// here; it needs QTEST_MAIN.
QTEST_GUILESS_MAIN(TestSessionLogic)
#include "tst_session_logic.moc"
