// The sample set agrees with itself: one id names one record of its kind across every file,
// every reference names a record that exists (and the right one), no recorded moment lies
// after the load, and a figure two screens show comes from one place.
#include "devserver/sample_data.h"
#include "devserver/wire_session.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

using namespace ztl;
using namespace Qt::StringLiterals;
using test::Session;

namespace {

// A key missing from the object gives an empty array, not an error, so a loop over the result then
// checks nothing. Callers that depend on records being there must test for emptiness themselves.
QJsonArray listOf(const dev::SampleData& data, const QString& file, const QString& key)
{
    return data.files.value(file).object().value(key).toArray();
}

// Keeps the order and any duplicates of the input lists. The uniqueness test relies on that:
// merging equal records here would hide the repeated ids it looks for.
QJsonArray concat(std::initializer_list<QJsonArray> lists)
{
    QJsonArray out;
    for (const QJsonArray& list : lists)
        for (const QJsonValue& v : list)
            out.append(v);
    return out;
}

// A missing or non-numeric id reads as 0, so a result of 0 does not show whether the record had an
// id at all.
qint64 idOf(const QJsonValue& v)
{
    return v[u"id"_s].toInteger();
}

} // namespace

// The tests work at two levels. The first two check the loaded records directly through the
// members below; the others start their own server, sign in and compare what its different answers
// say about the same client or workout.
class TestDevServerSamples : public QObject {
    Q_OBJECT

    dev::SampleData m_data;
    // The list keeps two workouts with the same id side by side, where the hash below would keep
    // just the later one. The uniqueness test therefore reads this list, and the hash serves
    // lookups.
    QJsonArray m_workouts;
    QHash<qint64, QJsonObject> m_workoutById;
    QSet<qint64> m_accounts;
    QSet<qint64> m_profiles; // account profiles and trainers' clients: one id space
    QSet<qint64> m_exercises;

private slots:
    // Qt Test runs this once before the test functions and skips them if it fails. The members
    // filled here are read but not changed by the tests, so the order of the tests does not
    // matter.
    void initTestCase()
    {
        auto loaded = dev::SampleData::load(u"sample"_s);
        QVERIFY2(loaded.has_value(), qPrintable(loaded.error()));
        // From here on the data lives in the member. The sets and the hash below are built from
        // it, so this has to come first.
        m_data = std::move(*loaded);
        m_workouts = concat({listOf(m_data, u"workouts"_s, u"workouts"_s), listOf(m_data, u"workouts_own"_s, u"workouts"_s)});
        for (const QJsonValue& w : std::as_const(m_workouts))
            m_workoutById.insert(idOf(w), w.toObject());
        // Account profiles and clients go into one set, so a person who is both appears once and a
        // client_id may name either.
        for (const dev::Account& a : std::as_const(m_data.accounts)) {
            m_accounts.insert(a.id);
            m_profiles.insert(a.profile.value(u"id"_s).toInteger());
        }
        for (const QJsonValue& c : listOf(m_data, u"clients"_s, u"clients"_s))
            m_profiles.insert(idOf(c));
        for (const QJsonValue& e : concat({listOf(m_data, u"exercises"_s, u"exercises"_s),
                                           listOf(m_data, u"exercises_personal"_s, u"exercises"_s)}))
            m_exercises.insert(idOf(e));
    }

    // Two records of one kind never share an id, whichever files they are in; a client that is
    // also an account's profile is the same person.
    void idsAreUniquePerKind_data()
    {
        // The strings are the keys that the branches of the test compare against. A kind without a
        // branch of its own falls into the last one, the partner records, so a new row needs a new
        // branch.
        QTest::addColumn<QString>("kind");
        QTest::newRow("workouts") << "workouts";
        QTest::newRow("workout lines") << "lines";
        QTest::newRow("exercises") << "exercises";
        QTest::newRow("clients") << "clients";
        QTest::newRow("accounts") << "accounts";
        QTest::newRow("notes") << "notes";
        QTest::newRow("client sessions") << "sessions";
        QTest::newRow("partner records") << "partners";
    }
    // Each row gathers its records from every place that kind is stored, then makes a single pass
    // with a set of the ids met so far. Workout lines are collected across all workouts, so two
    // workouts may not share a line id either.
    void idsAreUniquePerKind()
    {
        QFETCH(QString, kind);
        QJsonArray records;
        if (kind == u"workouts")
            records = m_workouts;
        else if (kind == u"lines")
            for (const QJsonValue& w : std::as_const(m_workouts))
                records = concat({records, w[u"exercises"_s].toArray()});
        else if (kind == u"exercises")
            records = concat({listOf(m_data, u"exercises"_s, u"exercises"_s), listOf(m_data, u"exercises_personal"_s, u"exercises"_s)});
        else if (kind == u"clients")
            records = listOf(m_data, u"clients"_s, u"clients"_s);
        else if (kind == u"accounts")
            records = listOf(m_data, u"accounts"_s, u"accounts"_s);
        else if (kind == u"notes")
            records = listOf(m_data, u"client_records"_s, u"notes"_s);
        else if (kind == u"sessions")
            records = listOf(m_data, u"client_records"_s, u"sessions"_s);
        else
            for (const QJsonValue& book : listOf(m_data, u"partners"_s, u"books"_s))
                for (const QString& list : {u"partners"_s, u"received"_s, u"sent"_s, u"blocked"_s, u"shared_received"_s, u"shared_active"_s})
                    records = concat({records, book[list].toArray()});
        // With no records the loop below would pass without checking anything, for example after a
        // key was renamed in the sample.
        QVERIFY(!records.isEmpty());
        QSet<qint64> seen;
        for (const QJsonValue& r : std::as_const(records)) {
            // The type is checked before the value because idOf turns a missing id into 0, and a
            // single record without an id would otherwise pass as number 0.
            QVERIFY2(r[u"id"_s].isDouble(), qPrintable(kind));
            // For notes with ids 7, 9, 7 the third one stops the test with "notes 7 twice".
            QVERIFY2(!seen.contains(idOf(r)), qPrintable(u"%1 %2 twice"_s.arg(kind).arg(idOf(r))));
            seen.insert(idOf(r));
        }

        if (kind == u"clients") {
            for (const dev::Account& a : std::as_const(m_data.accounts)) {
                for (const QJsonValue& c : std::as_const(records)) {
                    // Names are compared just for pairs that share an id. An account whose profile
                    // is nobody's client is allowed and matches nothing here.
                    if (idOf(c) != a.profile.value(u"id"_s).toInteger())
                        continue;
                    QCOMPARE(c[u"first_name"_s], a.profile.value(u"first_name"_s));
                    QCOMPARE(c[u"last_name"_s], a.profile.value(u"last_name"_s));
                }
            }
        }
    }

    // Every id a record names is a record of that kind, and a session of a workout is the
    // workout's own client's.
    void referencesResolve()
    {
        // The message carries the workout's id, because a failure inside a loop would otherwise
        // not tell which record is wrong.
        for (const QJsonValue& w : std::as_const(m_workouts)) {
            const QString what = u"workout "_s + QString::number(idOf(w));
            QVERIFY2(m_profiles.contains(w[u"client_id"_s].toInteger()), qPrintable(what));
            // The trainer may be left out, but the test is for an absent key: a null trainer_id is
            // still looked up, as 0.
            if (!w[u"trainer_id"_s].isUndefined())
                QVERIFY2(m_accounts.contains(w[u"trainer_id"_s].toInteger()), qPrintable(what));
            for (const QJsonValue& line : w[u"exercises"_s].toArray())
                QVERIFY2(m_exercises.contains(line[u"exercise_id"_s].toInteger()), qPrintable(what));
        }
        for (const QJsonValue& c : listOf(m_data, u"clients"_s, u"clients"_s))
            QVERIFY(m_accounts.contains(c[u"trainer_id"_s].toInteger()));
        for (const QJsonValue& n : listOf(m_data, u"client_records"_s, u"notes"_s))
            QVERIFY(m_profiles.contains(n[u"client_id"_s].toInteger()));
        for (const QJsonValue& s : listOf(m_data, u"client_records"_s, u"sessions"_s)) {
            QVERIFY(m_profiles.contains(s[u"client_id"_s].toInteger()));
            // A session need not come from a workout. Its client has been checked by then, and the
            // rest applies to sessions that name one.
            if (s[u"workout_id"_s].isUndefined())
                continue;
            // An unknown id gives an empty object, which the next check reports as such before the
            // client and the title are compared.
            const QJsonObject workout = m_workoutById.value(s[u"workout_id"_s].toInteger());
            QVERIFY2(!workout.isEmpty(), "a session's workout");
            QCOMPARE(workout.value(u"client_id"_s), s[u"client_id"_s]);
            QCOMPARE(workout.value(u"title"_s), s[u"day_name"_s]);
        }
        for (const QJsonValue& r : listOf(m_data, u"client_records"_s, u"requests"_s)) {
            QVERIFY(m_profiles.contains(r[u"client_profile_id"_s].toInteger()));
            QVERIFY(m_accounts.contains(r[u"trainer_id"_s].toInteger()));
        }
        for (const QJsonValue& p : listOf(m_data, u"progress"_s, u"people"_s)) {
            QVERIFY(m_profiles.contains(p[u"client_id"_s].toInteger()));
            for (const QJsonValue& group : p[u"rotation"_s].toArray())
                for (const QJsonValue& e : group.toArray())
                    QVERIFY(m_exercises.contains(idOf(e)));
        }
        for (const QJsonValue& book : listOf(m_data, u"partners"_s, u"books"_s)) {
            // The lookup gives a pointer that is tested before use, since the joint workouts below
            // must belong to this account's own profile.
            const dev::Account* account = m_data.accountById(book[u"account_id"_s].toInteger());
            QVERIFY(account);
            for (const QJsonValue& joint : book[u"shared_active"_s].toArray()) {
                // An unknown workout needs no check of its own: its client_id reads as 0 from the
                // empty object and fails to match the account's profile id.
                const QJsonObject workout = m_workoutById.value(joint[u"workout_id"_s].toInteger());
                QCOMPARE(workout.value(u"client_id"_s).toInteger(), account->profile.value(u"id"_s).toInteger());
            }
        }
        // The two lists differ in shape: favourites are bare exercise ids, recents are objects
        // that hold the id under exercise_id.
        const QJsonObject usage = m_data.files.value(u"exercises_usage"_s).object();
        for (const QJsonValue& f : usage.value(u"favourites"_s).toArray())
            QVERIFY(m_exercises.contains(f.toInteger()));
        for (const QJsonValue& r : usage.value(u"recents"_s).toArray())
            QVERIFY(m_exercises.contains(r[u"exercise_id"_s].toInteger()));
    }

    // As the service sends them at any hour: no client's last activity, session or note is
    // later than the moment it answers.
    void noRecordedMomentInTheFuture()
    {
        test::TestServer server;
        Session s(server.baseUrl(), test::sample::trainer);
        const QJsonArray clients = s.get(u"trainer_clients"_s, u"per=500"_s).object().value(u"clients"_s).toArray();
        // The format runs from year to second at fixed width, so comparing the strings compares
        // the moments. It is read after the client list has arrived, so a moment stamped while
        // answering is not taken for a future one.
        const QString now = QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
        QVERIFY(!clients.isEmpty());
        for (const QJsonValue& c : clients) {
            const QString seen = c[u"last_activity"_s].toString();
            // A client without any activity gives an empty string, which sorts before every date
            // and passes. The same holds below for a session that has no completed_at.
            QVERIFY2(seen <= now, qPrintable(u"client %1: %2"_s.arg(idOf(c)).arg(seen)));
        }
        for (const qint64 id : {201, 202, 203}) {
            const QJsonObject detail = s.get(u"client_detail"_s, u"client_id="_s + QString::number(id)).object();
            for (const QJsonValue& session : detail.value(u"sessions"_s).toArray())
                for (const QString& key : {u"started_at"_s, u"completed_at"_s})
                    QVERIFY2(session[key].toString() <= now, qPrintable(session[key].toString()));
            for (const QJsonValue& note : detail.value(u"notes"_s).toArray())
                QVERIFY(note[u"created_at"_s].toString() <= now);
        }
    }

    // Every workout a client's page lists opens, for each trainer.
    void everyListedWorkoutOpens_data()
    {
        QTest::addColumn<bool>("second");
        QTest::newRow("the sample trainer") << false;
        QTest::newRow("the second trainer") << true;
    }
    void everyListedWorkoutOpens()
    {
        QFETCH(bool, second);
        test::TestServer server;
        Session s(server.baseUrl(), second ? test::sample::trainer2 : test::sample::trainer);
        // Counts the workouts actually opened, so that a trainer with empty lists fails at the end
        // instead of passing with nothing tried.
        int opened = 0;
        for (const QJsonValue& c : s.get(u"trainer_clients"_s, u"per=500"_s).object().value(u"clients"_s).toArray()) {
            const QString client = u"client_id="_s + QString::number(idOf(c));
            for (const QJsonValue& w : s.get(u"client_detail"_s, client).object().value(u"workouts"_s).toArray()) {
                const test::Reply got = s.get(u"workout_get"_s, u"id="_s + QString::number(idOf(w)));
                QVERIFY2(got.status == 200, qPrintable(client + u", workout "_s + QString::number(idOf(w))));
                // Status 200 alone would also accept another workout's page, so the id that comes
                // back is compared with the one asked for.
                QCOMPARE(idOf(got.object()), idOf(w));
                ++opened;
            }
        }
        QVERIFY(opened >= 1);
    }

    // The weight of the client list is the newest on the client's page, and one the trainer
    // enters moves both; a client without measurements shows none.
    void oneWeightForTheListAndThePage()
    {
        test::TestServer server;
        Session s(server.baseUrl(), test::sample::trainer);
        // Asks the server again at each call. The checks after a post need the list as it is then,
        // not the one read at the start.
        const auto listed = [&] {
            QHash<qint64, QJsonValue> out;
            for (const QJsonValue& c : s.get(u"trainer_clients"_s, u"per=500"_s).object().value(u"clients"_s).toArray())
                out.insert(idOf(c), c[u"latest_weight"_s]);
            return out;
        };
        const QHash<qint64, QJsonValue> before = listed();
        int weighed = 0;
        for (auto it = before.begin(); it != before.end(); ++it) {
            const QJsonObject detail = s.get(u"client_detail"_s, u"client_id="_s + QString::number(it.key())).object();
            const QJsonArray weights = detail.value(u"weights"_s).toArray();
            // The page lists weights newest first. Without measurements the expected value is
            // Undefined, which equals an absent key but not a JSON null, so the field has to be
            // missing from both answers.
            const QJsonValue newest = weights.isEmpty() ? QJsonValue(QJsonValue::Undefined) : weights.first()[u"weight"_s];
            QVERIFY2(it.value() == newest, qPrintable(QString::number(it.key())));
            QCOMPARE(detail.value(u"client"_s)[u"latest_weight"_s], newest);
            weighed += !weights.isEmpty();
        }
        // Both cases must occur in the sample: at least three clients with a weight and, by the
        // next line, at least one without. Otherwise one half of the comparison above would go
        // untested.
        QVERIFY(weighed >= 3);
        QVERIFY(weighed < before.size());

        // The weight goes out as the number 66.5 and is expected back as the text 66.50, with two
        // decimals. The entry is dated today so that it becomes the newest one.
        QJsonObject entry{{u"measured_at"_s, QDate::currentDate().toString(u"yyyy-MM-dd"_s)}, {u"weight"_s, 66.5}, {u"body_fat"_s, 0}};
        for (const char* key : {"chest", "waist", "hips", "neck", "left_arm", "right_arm", "left_thigh", "right_thigh"})
            entry.insert(QLatin1StringView(key), 0);
        for (const qint64 id : {201, 356}) {
            // Replaces the previous client's id in the same entry, so both clients get identical
            // measurements.
            entry.insert(u"client_id"_s, id);
            QCOMPARE(s.post(u"my_measurements_add"_s, entry).status, 200);
            QCOMPARE(listed().value(id), QJsonValue(u"66.50"_s));
            const QJsonObject detail = s.get(u"client_detail"_s, u"client_id="_s + QString::number(id)).object();
            QCOMPARE(detail.value(u"weights"_s).toArray().first()[u"weight"_s], QJsonValue(u"66.50"_s));
        }
    }
};

// No window system is needed, but an application object is: the network replies arrive through its
// event loop.
QTEST_GUILESS_MAIN(TestDevServerSamples)
#include "tst_devserver_samples.moc"
