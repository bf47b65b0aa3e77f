// Workout planning at the local web service, spoken to over plain HTTP so that the service is
// checked against the wire, not against the application's client.
#include "devserver/wire_session.h"
#include "support/server/test_server.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QHash>
#include <QSet>
#include <QtTest>

#include <memory>

using namespace ztl;
using namespace Qt::StringLiterals;
using test::idsOf;
using test::Reply;
using test::Session;

namespace {

// A workout as the builder sends it: two lines, a per-set weight list with a gap, a time.
QJsonObject builderWorkout(qint64 client = 201)
{
    return {{u"client_id"_s, client},
            {u"title"_s, u"Forță – ziua A"_s},
            {u"notes"_s, u"Încălzire 10 minute."_s},
            {u"workout_date"_s, u"2030-05-14"_s},
            {u"workout_time"_s, u"07:30"_s},
            {u"status"_s, u"SCHEDULED"_s},
            {u"exercises"_s,
             QJsonArray{QJsonObject{{u"exercise_id"_s, 1},
                                    {u"exercise_type_id"_s, 1},
                                    {u"sets"_s, 3},
                                    {u"target_reps"_s, 10},
                                    {u"target_weight"_s, 60.5},
                                    {u"rest_seconds"_s, 90},
                                    {u"tempo"_s, u"2-1-2"_s},
                                    {u"set_weights"_s, QJsonArray{50, QJsonValue::Null, 60.5}}},
                        QJsonObject{{u"exercise_id"_s, 13},
                                    {u"exercise_type_id"_s, 2},
                                    {u"sets"_s, 2},
                                    {u"target_reps"_s, 15},
                                    {u"notes"_s, u"lent"_s},
                                    {u"set_reps"_s, QJsonArray{15, 12}}}}}};
}

// What workout_get gives back for builderWorkout(), line ids left out.
QJsonObject storedForm(qint64 id)
{
    const QJsonValue null = QJsonValue::Null;
    return {{u"id"_s, id},
            {u"client_id"_s, 201},
            {u"trainer_id"_s, 1},
            {u"title"_s, u"Forță – ziua A"_s},
            {u"notes"_s, u"Încălzire 10 minute."_s},
            {u"workout_date"_s, u"2030-05-14"_s},
            {u"workout_time"_s, u"07:30:00"_s},
            {u"status"_s, u"SCHEDULED"_s},
            {u"first_name"_s, u"Ioana"_s},
            {u"last_name"_s, u"Marin"_s},
            {u"exercises"_s,
             QJsonArray{QJsonObject{{u"workout_id"_s, id},
                                    {u"exercise_id"_s, 1},
                                    {u"exercise_type_id"_s, 1},
                                    {u"exercise_order"_s, 1},
                                    {u"sets"_s, 3},
                                    {u"target_reps"_s, 10},
                                    {u"target_weight"_s, u"60.50"_s},
                                    {u"duration_seconds"_s, null},
                                    {u"distance_meters"_s, null},
                                    {u"rest_seconds"_s, 90},
                                    {u"tempo"_s, u"2-1-2"_s},
                                    {u"notes"_s, null},
                                    {u"set_weights"_s, u"[50,null,60.5]"_s},
                                    {u"set_reps"_s, null},
                                    {u"name"_s, u"Împins la piept"_s},
                                    {u"muscle_group"_s, u"CHEST"_s},
                                    {u"image_url"_s, u"uploads/exercises/ex_1.jpg"_s},
                                    {u"instructions"_s, null},
                                    {u"type_code"_s, u"STRENGTH"_s},
                                    {u"type_name"_s, u"Strength"_s}},
                        QJsonObject{{u"workout_id"_s, id},
                                    {u"exercise_id"_s, 13},
                                    {u"exercise_type_id"_s, 2},
                                    {u"exercise_order"_s, 2},
                                    {u"sets"_s, 2},
                                    {u"target_reps"_s, 15},
                                    {u"target_weight"_s, null},
                                    {u"duration_seconds"_s, null},
                                    {u"distance_meters"_s, null},
                                    {u"rest_seconds"_s, null},
                                    {u"tempo"_s, null},
                                    {u"notes"_s, u"lent"_s},
                                    {u"set_weights"_s, null},
                                    {u"set_reps"_s, u"[15,12]"_s},
                                    {u"name"_s, u"Flotări"_s},
                                    {u"muscle_group"_s, u"CHEST"_s},
                                    {u"image_url"_s, u"uploads/exercises/ex_13.jpg"_s},
                                    {u"instructions"_s, null},
                                    {u"type_code"_s, u"BODYWEIGHT"_s},
                                    {u"type_name"_s, u"Bodyweight"_s}}}}};
}

// The stored workout with its line ids taken out (checked to be distinct numbers).
QJsonObject withoutLineIds(QJsonObject w)
{
    QJsonArray lines;
    QSet<qint64> seen;
    for (const QJsonValue& v : w.value(u"exercises"_s).toArray()) {
        QJsonObject line = v.toObject();
        const qint64 id = line.take(u"id"_s).toInteger();
        if (id > 0)
            seen.insert(id);
        lines.append(line);
    }
    if (seen.size() != lines.size())
        return {{u"bad line ids"_s, true}};
    w.insert(u"exercises"_s, lines);
    return w;
}

} // namespace

class TestDevServerPlanning : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestServer> m_server;
    Session trainer() { return Session(m_server->baseUrl(), test::sample::trainer); }

private slots:
    void init() { m_server = std::make_unique<test::TestServer>(); }
    void cleanup() { m_server.reset(); }

    void exerciseTypes()
    {
        Session s = trainer();
        const Reply r = s.get(u"exercise_types"_s);
        QCOMPARE(r.status, 200);
        QVERIFY(r.array().size() >= 3);
        const QJsonObject strength = r.array().first().toObject();
        QCOMPARE(strength.value(u"code"_s), QJsonValue(u"STRENGTH"_s));
        for (const QJsonValue& t : r.array()) {
            for (const char* flag : {"has_sets", "has_reps", "has_weight", "has_duration", "has_distance", "has_rest", "has_tempo"}) {
                const QJsonValue v = t[QLatin1StringView(flag)];
                QVERIFY2(v == QJsonValue(0) || v == QJsonValue(1), flag);
            }
        }
    }

    void trainerClients_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("status");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<qint64>("totalPages");
        using L = QList<qint64>;
        // The sample trainer's clients in sample order: the first five, then 301 to 360.
        const auto sampleIds = [](qint64 count) {
            L ids{103, 201, 202, 203, 204};
            for (qint64 id = 301; ids.size() < count; ++id)
                ids.append(id);
            return ids.first(count);
        };
        QTest::newRow("default page") << "" << 200 << sampleIds(20) << qint64(4);
        QTest::newRow("per 100, as the builder asks") << "per=100" << 200 << sampleIds(65) << qint64(1);
        QTest::newRow("second page of two") << "per=2&page=2" << 200 << L{202, 203} << qint64(33);
        QTest::newRow("per 0") << "per=0" << 400 << L{} << qint64(0);
        QTest::newRow("per above the bound") << "per=501" << 400 << L{} << qint64(0);
        QTest::newRow("per not a number") << "per=abc" << 400 << L{} << qint64(0);
        QTest::newRow("page 0") << "page=0" << 400 << L{} << qint64(0);
    }
    void trainerClients()
    {
        QFETCH(QString, query);
        QFETCH(int, status);
        QFETCH(QList<qint64>, ids);
        QFETCH(qint64, totalPages);
        Session s = trainer();
        const Reply r = s.get(u"trainer_clients"_s, query);
        QCOMPARE(r.status, status);
        if (status != 200) {
            QVERIFY(!r.error().isEmpty());
            return;
        }
        QCOMPARE(idsOf(r.object().value(u"clients"_s).toArray()), ids);
        QCOMPARE(r.object().value(u"total"_s).toInteger(), 65);
        QCOMPARE(r.object().value(u"total_pages"_s).toInteger(), totalPages);
    }

    // A client's count of scheduled workouts in the list follows every change that makes or
    // ends a scheduled workout of theirs.
    void scheduledCountFollowsChanges_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<qint64>("change");
        QJsonObject draft = builderWorkout();
        draft.insert(u"status"_s, u"DRAFT"_s);
        QJsonObject done = builderWorkout();
        done.insert(u"id"_s, 501);
        done.insert(u"status"_s, u"COMPLETED"_s);
        QTest::newRow("a scheduled workout created") << "workout_create" << builderWorkout() << qint64(1);
        QTest::newRow("a draft created") << "workout_create" << draft << qint64(0);
        QTest::newRow("a scheduled one saved as completed") << "workout_update" << done << qint64(-1);
        QTest::newRow("a scheduled one deleted") << "workout_delete" << QJsonObject{{u"id"_s, 501}} << qint64(-1);
        QTest::newRow("a finished one repeated")
            << "workout_duplicate"
            << QJsonObject{{u"workout_id"_s, 505}, {u"client_id"_s, 201}, {u"workout_date"_s, u"2030-05-14"_s}} << qint64(1);
        QTest::newRow("a scheduled one coached")
            << "session_start" << QJsonObject{{u"workout_id"_s, 501}, {u"coach_client_id"_s, 201}} << qint64(-1);
    }
    void scheduledCountFollowsChanges()
    {
        QFETCH(QString, action);
        QFETCH(QJsonObject, body);
        QFETCH(qint64, change);
        Session s = trainer();
        const auto scheduled = [&s] {
            QHash<qint64, qint64> out;
            for (const QJsonValue& c : s.get(u"trainer_clients"_s, u"per=500"_s).object().value(u"clients"_s).toArray())
                out.insert(c[u"id"_s].toInteger(), c[u"scheduled_count"_s].toInteger());
            return out;
        };
        const QHash<qint64, qint64> before = scheduled();
        QVERIFY(before.value(201) >= 1);
        QCOMPARE(s.post(action, body).status, 200);
        QHash<qint64, qint64> expected = before;
        expected[201] += change;
        QCOMPARE(scheduled(), expected);
    }

    void clientsAreForTrainersOnly()
    {
        Session solo(m_server->baseUrl(), test::sample::solo);
        QCOMPARE(solo.get(u"trainer_clients"_s, u"per=100"_s).status, 403);
    }

    // The list: the trainer's own workouts only, newest day first, the client's names joined,
    // the lines folded into exercise_names.
    void workoutsList()
    {
        Session s = trainer();
        const Reply r = s.get(u"workouts_list"_s);
        QCOMPARE(r.status, 200);
        const QJsonArray list = r.array();
        QCOMPARE(list.size(), 8);
        QVERIFY(!idsOf(list).contains(509)); // another trainer's
        QString previous = u"9999-12-31"_s;
        for (const QJsonValue& v : list) {
            const QString day = v[u"workout_date"_s].toString();
            QVERIFY2(day <= previous, qPrintable(day));
            previous = day;
            QVERIFY(!v.toObject().contains(u"exercises"_s));
        }
        QJsonObject first;
        for (const QJsonValue& v : list) {
            if (v[u"id"_s].toInteger() == 501)
                first = v.toObject();
        }
        QCOMPARE(first.value(u"first_name"_s), QJsonValue(u"Ioana"_s));
        QCOMPARE(first.value(u"last_name"_s), QJsonValue(u"Marin"_s));
        QCOMPARE(first.value(u"workout_date"_s), QJsonValue(QDate::currentDate().addDays(1).toString(u"yyyy-MM-dd")));
        QVERIFY(first.value(u"exercise_names"_s).toString().startsWith(u"Împins la piept"_s));
    }

    void workoutGetRefusals_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("status");
        QTest::newRow("no id") << "" << 400;
        QTest::newRow("not a number") << "id=abc" << 400;
        QTest::newRow("missing workout") << "id=99999" << 404;
        QTest::newRow("another trainer's workout") << "id=509" << 404;
    }
    void workoutGetRefusals()
    {
        QFETCH(QString, query);
        QFETCH(int, status);
        Session s = trainer();
        const Reply r = s.get(u"workout_get"_s, query);
        QCOMPARE(r.status, status);
        QVERIFY(!r.error().isEmpty());
    }

    // A saved workout comes back exactly as the service stores and joins it; an update
    // replaces the fields and lines, and drops the time when none is sent.
    void savedWorkoutReadsBack()
    {
        Session s = trainer();
        const Reply created = s.post(u"workout_create"_s, builderWorkout());
        QCOMPARE(created.status, 200);
        QCOMPARE(created.object().value(u"success"_s), QJsonValue(true));
        const qint64 id = created.object().value(u"id"_s).toInteger();
        QVERIFY(id > 509);
        const Reply got = s.get(u"workout_get"_s, u"id="_s + QString::number(id));
        QCOMPARE(got.status, 200);
        QCOMPARE(withoutLineIds(got.object()), storedForm(id));
        QVERIFY(idsOf(s.get(u"workouts_list"_s).array()).contains(id));

        QJsonObject changed = builderWorkout();
        changed.insert(u"id"_s, id);
        changed.insert(u"title"_s, u"Forță – ziua B"_s);
        changed.remove(u"workout_time"_s);
        changed.insert(u"exercises"_s, QJsonArray{changed.value(u"exercises"_s).toArray().at(1)});
        QCOMPARE(s.post(u"workout_update"_s, changed).status, 200);
        QJsonObject expected = storedForm(id);
        expected.insert(u"title"_s, u"Forță – ziua B"_s);
        expected.insert(u"workout_time"_s, QJsonValue::Null);
        QJsonObject line = expected.value(u"exercises"_s).toArray().at(1).toObject();
        line.insert(u"exercise_order"_s, 1);
        expected.insert(u"exercises"_s, QJsonArray{line});
        QCOMPARE(withoutLineIds(s.get(u"workout_get"_s, u"id="_s + QString::number(id)).object()), expected);
    }

    void saveRefusals_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<int>("status");
        QTest::newRow("create: another trainer's client") << "workout_create" << "client_id" << QJsonValue(205) << 403;
        QTest::newRow("create: unknown client") << "workout_create" << "client_id" << QJsonValue(99999) << 403;
        QTest::newRow("create: client as text") << "workout_create" << "client_id" << QJsonValue(u"201"_s) << 400;
        QTest::newRow("create: no such day") << "workout_create" << "workout_date" << QJsonValue(u"2030-02-30"_s) << 400;
        QTest::newRow("create: regional date") << "workout_create" << "workout_date" << QJsonValue(u"14.05.2030"_s) << 400;
        QTest::newRow("create: time outside a day") << "workout_create" << "workout_time" << QJsonValue(u"24:00"_s) << 400;
        QTest::newRow("create: no lines list") << "workout_create" << "exercises" << QJsonValue(u"[]"_s) << 400;
        QTest::newRow("update: missing workout") << "workout_update" << "id" << QJsonValue(99999) << 404;
        QTest::newRow("update: another trainer's workout") << "workout_update" << "id" << QJsonValue(509) << 404;
        QTest::newRow("update: another trainer's client") << "workout_update" << "client_id" << QJsonValue(205) << 403;
        QTest::newRow("update: bad date") << "workout_update" << "workout_date" << QJsonValue(u"2030-5-14"_s) << 400;
    }
    void saveRefusals()
    {
        QFETCH(QString, action);
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(int, status);
        Session s = trainer();
        QJsonObject body = builderWorkout();
        if (action == u"workout_update")
            body.insert(u"id"_s, 501);
        body.insert(key, value);
        const QJsonObject before = s.get(u"workout_get"_s, u"id=501"_s).object();
        const int count = int(s.get(u"workouts_list"_s).array().size());
        const Reply r = s.post(action, body);
        QCOMPARE(r.status, status);
        QVERIFY(!r.error().isEmpty());
        // Nothing was stored or changed.
        QCOMPARE(s.get(u"workouts_list"_s).array().size(), count);
        QCOMPARE(s.get(u"workout_get"_s, u"id=501"_s).object(), before);
    }

    void deleteWorkout()
    {
        Session s = trainer();
        QCOMPARE(s.post(u"workout_delete"_s, {{u"id"_s, 502}}).status, 200);
        QCOMPARE(s.get(u"workout_get"_s, u"id=502"_s).status, 404);
        QVERIFY(!idsOf(s.get(u"workouts_list"_s).array()).contains(502));
        QCOMPARE(s.post(u"workout_delete"_s, {{u"id"_s, 502}}).status, 404);
        QCOMPARE(s.post(u"workout_delete"_s, {{u"id"_s, 509}}).status, 404);
        QCOMPARE(s.post(u"workout_delete"_s, QJsonObject{}).status, 400);
    }

    // A copy for a new day: the source's lines under new ids, status SCHEDULED, the client
    // kept for client 0.
    void duplicateWorkout_data()
    {
        QTest::addColumn<qint64>("client");
        QTest::addColumn<qint64>("storedClient");
        QTest::newRow("same client") << qint64(0) << qint64(201);
        QTest::newRow("another client") << qint64(202) << qint64(202);
    }
    void duplicateWorkout()
    {
        QFETCH(qint64, client);
        QFETCH(qint64, storedClient);
        Session s = trainer();
        const Reply r = s.post(u"workout_duplicate"_s,
                               {{u"workout_id"_s, 505}, {u"workout_date"_s, u"2031-01-01"_s}, {u"client_id"_s, client}});
        QCOMPARE(r.status, 200);
        const qint64 id = r.object().value(u"id"_s).toInteger();
        const QJsonObject source = s.get(u"workout_get"_s, u"id=505"_s).object();
        const QJsonObject copy = s.get(u"workout_get"_s, u"id="_s + QString::number(id)).object();
        QCOMPARE(copy.value(u"client_id"_s).toInteger(), storedClient);
        QCOMPARE(copy.value(u"workout_date"_s), QJsonValue(u"2031-01-01"_s));
        QCOMPARE(copy.value(u"status"_s), QJsonValue(u"SCHEDULED"_s));
        QCOMPARE(copy.value(u"title"_s), source.value(u"title"_s));
        // The source's finished session is not copied.
        QVERIFY(source.contains(u"session_start"_s));
        for (const QString& key : {u"session_start"_s, u"session_finish"_s, u"total_seconds"_s, u"pause_seconds"_s, u"volume"_s})
            QVERIFY2(!copy.contains(key), qPrintable(key));
        const QJsonArray from = source.value(u"exercises"_s).toArray(), to = copy.value(u"exercises"_s).toArray();
        QCOMPARE(to.size(), from.size());
        for (qsizetype i = 0; i < to.size(); ++i) {
            QJsonObject a = from.at(i).toObject(), b = to.at(i).toObject();
            QVERIFY(a.take(u"id"_s) != b.take(u"id"_s));
            a.remove(u"workout_id"_s);
            b.remove(u"workout_id"_s);
            QCOMPARE(b, a);
        }
    }

    // A finished sample workout carries its session, dated like the workout itself.
    void sampleSessionTimesFollowTheDay()
    {
        Session s = trainer();
        const QJsonObject w = s.get(u"workout_get"_s, u"id=505"_s).object();
        const QString day = QDate::currentDate().addDays(-2).toString(u"yyyy-MM-dd");
        QCOMPARE(w.value(u"workout_date"_s).toString(), day);
        QCOMPARE(w.value(u"session_start"_s).toString(), day + u" 18:02:10"_s);
        QCOMPARE(w.value(u"session_finish"_s).toString(), day + u" 18:55:40"_s);
        QCOMPARE(w.value(u"total_seconds"_s).toInteger(), 3210);
    }

    void duplicateRefusals_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        const auto body = [](QJsonValue workout, QJsonValue date, QJsonValue client) {
            return QJsonObject{{u"workout_id"_s, workout}, {u"workout_date"_s, date}, {u"client_id"_s, client}};
        };
        QTest::newRow("missing workout") << body(99999, u"2031-01-01"_s, 0) << 404;
        QTest::newRow("another trainer's workout") << body(509, u"2031-01-01"_s, 0) << 404;
        QTest::newRow("bad date") << body(501, u"2031-13-01"_s, 0) << 400;
        QTest::newRow("date with a time") << body(501, u"2031-01-01T00:00:00Z"_s, 0) << 400;
        QTest::newRow("another trainer's client") << body(501, u"2031-01-01"_s, 205) << 403;
        QTest::newRow("negative client") << body(501, u"2031-01-01"_s, -1) << 400;
    }
    void duplicateRefusals()
    {
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        Session s = trainer();
        const int count = int(s.get(u"workouts_list"_s).array().size());
        const Reply r = s.post(u"workout_duplicate"_s, body);
        QCOMPARE(r.status, status);
        QVERIFY(!r.error().isEmpty());
        QCOMPARE(s.get(u"workouts_list"_s).array().size(), count);
    }
};

QTEST_MAIN(TestDevServerPlanning)
#include "tst_devserver_planning.moc"
