/*
 * Feeds hand-written JSON replies to decodeReply and checks whether they decode and what the
 * resulting object holds. QtTest pairs each test slot with the slot of the same name ending in
 * _data: the data slot fills a table, then the test slot runs once per row and reads the row's
 * columns with QFETCH. The first three pairs work on SharedOverview and PartnersOverview, the last
 * on the records in the partners namespace, which accept less. That last pair reduces five record
 * types to one line of text, so a single table can cover them all.
 */
#include "models/shared_workouts.h"
#include "support/test_support.h"

#include <QtTest>

using namespace ztl;
using namespace Qt::StringLiterals;

// Must stay at global scope and ahead of the class, since addColumn and QFETCH pass values by
// metatype. Where qsizetype is 64 bits wide it is the same type as qint64, so this declaration
// also serves the count column of partners_data.
Q_DECLARE_METATYPE(std::optional<qint64>)

class TestSharedWorkouts : public QObject {
    Q_OBJECT
private slots:
    // Lists of another type are skipped; an entry without an integer id fails the whole reply,
    // other fields of an entry are tolerant.
    void overview_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<int>("received"); // -1: absent
        QTest::addColumn<int>("active");   // -1: absent
        QTest::newRow("both lists") << QByteArray(R"({"received":[{"id":1}],"active":[{"id":2,"workout_id":9,"my_state":"JOINED"},{"id":3}]})") << true << 1 << 2;
        QTest::newRow("empty object") << QByteArray("{}") << true << -1 << -1;
        // Absent and empty are different outcomes: the object under "received" gives no list at
        // all (-1), while the empty array under "active" gives a list of size 0.
        QTest::newRow("a list of another type") << QByteArray(R"({"received":{},"active":[]})") << true << -1 << 0;
        QTest::newRow("fields of another type") << QByteArray(R"({"active":[{"id":2,"workout_id":"9","my_state":4}]})") << true << -1 << 1;
        // In this row and the next two the zeros are mere fillers, because overview() returns
        // before comparing counts when nothing decodes.
        QTest::newRow("entry without id") << QByteArray(R"({"active":[{"workout_id":9}]})") << false << 0 << 0;
        QTest::newRow("id as text") << QByteArray(R"({"received":[{"id":"1"}]})") << false << 0 << 0;
        QTest::newRow("not an object") << QByteArray("[]") << false << 0 << 0;
    }
    void overview()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, decodes);
        QFETCH(int, received);
        QFETCH(int, active);
        // The unqualified SharedOverview is the tolerant type. partners::SharedOverview, used in
        // strictRecords, rejects the {"received":{}} that is accepted here.
        const auto r = decodeReply<SharedOverview>(reply);
        QCOMPARE(r.has_value(), decodes);
        // A failed reply has no object to look into, so the expected failure ends the row here.
        if (!r)
            return;
        QCOMPARE(r->received ? int(r->received->size()) : -1, received);
        QCOMPARE(r->active ? int(r->active->size()) : -1, active);
    }

    // Only an active joint workout of that very workout counts; the first one wins.
    void sharedIDFor_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<std::optional<qint64>>("shared");
        // Both entries match workout 9, and the expected 2 is the id of the earlier one, so the
        // order within the reply matters.
        QTest::newRow("first of two") << QByteArray(R"({"active":[{"id":2,"workout_id":9},{"id":3,"workout_id":9}]})") << std::optional<qint64>(2);
        QTest::newRow("another workout") << QByteArray(R"({"active":[{"id":2,"workout_id":8}]})") << std::optional<qint64>();
        // The entry would match by workout id, but it sits in "received", which the lookup must
        // not consult.
        QTest::newRow("received only") << QByteArray(R"({"received":[{"id":2,"workout_id":9}]})") << std::optional<qint64>();
        QTest::newRow("no workout id") << QByteArray(R"({"active":[{"id":2}]})") << std::optional<qint64>();
    }
    void sharedIDFor()
    {
        QFETCH(QByteArray, reply);
        QFETCH(std::optional<qint64>, shared);
        const auto r = decodeReply<SharedOverview>(reply);
        QVERIFY(r.has_value());
        // The workout asked for is fixed at 9, so a row controls the outcome only through the ids
        // in its reply.
        QCOMPARE(r->sharedIDFor(9), shared);
    }

    // Only the number of received entries is of interest here: an entry needs no id, so
    // [{},{"id":4}] counts as 2, but one element that is not an object fails the reply. A null
    // list counts as absent, whereas a number in its place is an error.
    void partners_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<std::optional<qsizetype>>("count");
        QTest::newRow("two invitations") << QByteArray(R"({"received":[{},{"id":4}]})") << true << std::optional<qsizetype>(2);
        QTest::newRow("none") << QByteArray(R"({"received":[]})") << true << std::optional<qsizetype>(0);
        QTest::newRow("absent") << QByteArray("{}") << true << std::optional<qsizetype>();
        QTest::newRow("null") << QByteArray(R"({"received":null})") << true << std::optional<qsizetype>();
        QTest::newRow("not a list") << QByteArray(R"({"received":3})") << false << std::optional<qsizetype>();
        QTest::newRow("an entry not an object") << QByteArray(R"({"received":[{},1]})") << false << std::optional<qsizetype>();
        QTest::newRow("not an object") << QByteArray("[]") << false << std::optional<qsizetype>();
    }
    void partners()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, decodes);
        QFETCH(std::optional<qsizetype>, count);
        const auto r = decodeReply<PartnersOverview>(reply);
        QCOMPARE(r.has_value(), decodes);
        if (r)
            QCOMPARE(r->receivedCount, count);
    }
    // The partners' own records decode strictly: a wrong type anywhere fails the whole reply, a
    // null or missing optional key is absent, keys no record lists are ignored. `summary` shows
    // what a screen would read of a reply that decodes.
    void strictRecords_data()
    {
        // Selects the type that strictRecords() decodes into; a name it does not recognise ends up
        // in its last branch, as an AnswerReply.
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("summary"); // "" when the reply fails
        const auto row = [](const char* name, const char* record, const char* reply, const char* summary) {
            QTest::newRow(name) << QString::fromLatin1(record) << QByteArray(reply) << QString::fromUtf8(summary);
        };
        // In a summary "-" stands for an absent value or list. A list that is present but empty
        // adds nothing after its label, so "sent -" and a bare "sent" mean different things.
        row("partners: empty object", "partners", "{}", "eligible - suspended - remaining - partners - sent -");
        row("partners: remaining as text", "partners", R"({"remaining_today":"3"})", "");
        row("partners: eligible as a number", "partners", R"({"eligible":1})", "");
        row("partners: sent without id", "partners", R"({"sent":[{"email":"a@b.ro"}]})", "");
        row("partners: null e-mail", "partners", R"({"sent":[{"id":5,"email":null,"status":"pending"}]})",
            "eligible - suspended - remaining - partners - sent 5:-:pending");
        row("partners: full", "partners",
            R"({"eligible":true,"suspended":false,"remaining_today":4,"partners":[{"id":3,"name":"Ana","since":"2024-05-01 10:00:00","x":1}],"sent":[],"extra":{"a":[1]}})",
            "eligible 1 suspended 0 remaining 4 partners 3:Ana sent");
        row("partners: a partner's name as a number", "partners", R"({"partners":[{"id":3,"name":7}]})", "");
        // Neither "blocked" nor "received" appears in the partners summary, so this row and the
        // next can observe them only by the reply failing.
        row("partners: a list of another type", "partners", R"({"blocked":{}})", "");
        row("partners: received id 2.5", "partners", R"({"received":[{"id":2.5}]})", "");
        row("shared: empty object", "shared", "{}", "received - active -");
        row("shared: null and missing state", "shared", R"({"active":[{"id":1,"my_state":null},{"id":2,"workout_id":9}]})",
            "received - active 1:-:- 2:9:-");
        row("shared: state as a number", "shared", R"({"active":[{"id":1,"my_state":4}]})", "");
        row("shared: received of another type", "shared", R"({"received":{}})", "");
        row("status: without plan_rev", "status",
            R"({"me":{"state":"in_progress","done":1,"total":4},"partner":{"state":"finished","done":4,"total":4}})",
            "partner finished 4/4 name - rev -");
        row("status: without partner", "status", R"({"me":{"state":"x","done":0,"total":1}})", "");
        row("status: partner's done as text", "status",
            R"({"me":{"state":"x","done":0,"total":1},"partner":{"state":"x","done":"1","total":1}})", "");
        row("status: all keys", "status",
            R"({"me":{"state":"x","done":0,"total":1},"partner":{"state":"in_progress","done":0,"total":6},"partner_name":"Ana","plan_rev":"7"})",
            "partner in_progress 0/6 name Ana rev 7");
        // A null partner is allowed and prints as "-", and the empty exercise list leaves the text
        // ending at its label. The next three rows show that partner_finished and exercises may
        // not be missing and that sets must be whole.
        row("compare: partner null", "compare",
            R"({"partner_finished":true,"me":{"sets":3,"volume":120,"duration_seconds":60},"partner":null,"exercises":[]})",
            "finished 1 me 3/120/60 partner - exercises");
        row("compare: without partner_finished", "compare", R"({"me":{"sets":3,"volume":1,"duration_seconds":6},"exercises":[]})", "");
        row("compare: sets 3.5", "compare", R"({"partner_finished":false,"me":{"sets":3.5,"volume":1,"duration_seconds":6},"exercises":[]})", "");
        row("compare: without exercises", "compare", R"({"partner_finished":false,"me":{"sets":3,"volume":1,"duration_seconds":6}})", "");
        // Volume may have a fraction, unlike sets. The exercise has no "me", hence the "-", and
        // its partner side prints as best weight by best repetitions, 62.5x8.
        row("compare: an exercise without me", "compare",
            R"({"partner_finished":false,"me":{"sets":1,"volume":2.5,"duration_seconds":6},"partner":{"sets":2,"volume":3,"duration_seconds":7},"exercises":[{"exercise_id":4,"name":"Genuflexiuni","partner":{"best_weight":62.5,"best_reps":8,"volume":500,"sets":2}}]})",
            "finished 0 me 1/2.5/6 partner 2/3/7 exercises 4:Genuflexiuni:-:62.5x8");
        // A side of an exercise may be missing altogether, but once present it must be complete:
        // the missing best_reps fails the whole reply.
        row("compare: me without best_reps", "compare",
            R"({"partner_finished":false,"me":{"sets":1,"volume":2,"duration_seconds":6},"exercises":[{"exercise_id":4,"name":"A","me":{"best_weight":1,"volume":2,"sets":1}}]})",
            "");
        row("compare: exercise name missing", "compare",
            R"({"partner_finished":false,"me":{"sets":1,"volume":2,"duration_seconds":6},"exercises":[{"exercise_id":4}]})", "");
        // Decoding is independent of the answer's meaning: success false is still a valid reply.
        row("answer: workout id", "answer", R"({"success":false,"workout_id":12})", "success 0 workout 12");
        row("answer: success as text", "answer", R"({"success":"true"})", "");
        row("answer: not an object", "answer", "[]", "");
    }
    void strictRecords()
    {
        QFETCH(QString, record);
        QFETCH(QByteArray, reply);
        QFETCH(QString, summary);
        // Prints an optional, or "-" when it is empty. The compile-time branch is needed because
        // QString::number has no overload for text; bools come out as 1 or 0.
        const auto o = [](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::optional<QString>>)
                return v ? *v : u"-"_s;
            else
                return v ? QString::number(*v) : u"-"_s;
        };
        // Stays empty unless a branch decodes its reply. Each branch starts its text with a fixed
        // word, so an empty summary can stand for failure without ambiguity.
        QString got;
        bool decoded = false;
        if (record == u"partners") {
            const auto r = decodeReply<partners::PartnersOverview>(reply);
            // Assigns and tests in one step, because r ends with this branch while the flag is
            // compared after it.
            if ((decoded = r.has_value())) {
                got = u"eligible %1 suspended %2 remaining %3 partners"_s.arg(o(r->eligible), o(r->suspended), o(r->remainingToday));
                if (!r->partners)
                    got += u" -"_s;
                // An absent list is replaced by an empty one, so the loop adds nothing after the
                // dash. The list returned by value_or lives until the loop ends.
                for (const auto& p : r->partners.value_or(QList<partners::Partner>{}))
                    got += u" %1:%2"_s.arg(p.id).arg(o(p.name));
                got += u" sent"_s;
                if (!r->sent)
                    got += u" -"_s;
                // The id goes in first, then both texts in a single arg call, so a percent marker
                // inside an e-mail would not be filled with the status.
                for (const auto& x : r->sent.value_or(QList<partners::SentInvite>{}))
                    got += u" %1:%2:%3"_s.arg(x.id).arg(o(x.email), o(x.status));
            }
        } else if (record == u"shared") {
            const auto r = decodeReply<partners::SharedOverview>(reply);
            if ((decoded = r.has_value())) {
                got = r->received ? u"received %1"_s.arg(r->received->size()) : u"received -"_s;
                got += u" active"_s;
                if (!r->active)
                    got += u" -"_s;
                for (const auto& x : r->active.value_or(QList<partners::SharedItem>{}))
                    got += u" %1:%2:%3"_s.arg(x.id).arg(o(x.workoutId), o(x.myState));
            }
        } else if (record == u"status") {
            const auto r = decodeReply<partners::SharedStatus>(reply);
            if ((decoded = r.has_value()))
                got = u"partner %1 %2/%3 name %4 rev %5"_s.arg(r->partner.state).arg(r->partner.done).arg(r->partner.total)
                          .arg(o(r->partnerName), o(r->planRev));
        } else if (record == u"compare") {
            const auto r = decodeReply<partners::SharedCompare>(reply);
            if ((decoded = r.has_value())) {
                // Formats one side as sets/volume/seconds, such as 3/120/60.
                const auto side = [](const std::optional<partners::SharedCompare::Side>& s) {
                    return s ? u"%1/%2/%3"_s.arg(s->sets).arg(s->volume).arg(s->durationSeconds) : u"-"_s;
                };
                got = u"finished %1 me %2 partner %3 exercises"_s.arg(int(r->partnerFinished)).arg(side(r->me), side(r->partner));
                for (const auto& e : r->exercises) {
                    const auto ex = [](const std::optional<partners::SharedCompare::ExSide>& s) {
                        return s ? u"%1x%2"_s.arg(s->bestWeight).arg(s->bestReps) : u"-"_s;
                    };
                    got += u" %1:%2:%3:%4"_s.arg(e.exerciseId).arg(e.name, ex(e.me), ex(e.partner));
                }
            }
        } else {
            const auto r = decodeReply<partners::AnswerReply>(reply);
            if ((decoded = r.has_value()))
                got = u"success %1 workout %2"_s.arg(o(r->success), o(r->workoutId));
        }
        // Compared before the text, so a wrong decoding result shows up as such and not as a text
        // mismatch.
        QCOMPARE(decoded, !summary.isEmpty());
        QCOMPARE(got, summary);
    }
};

// Runs the slots under a QCoreApplication, with no display needed. The moc include must follow the
// class, because Q_OBJECT is used in a source file and the generated code needs the full
// definition.
QTEST_GUILESS_MAIN(TestSharedWorkouts)
#include "tst_shared_workouts.moc"
