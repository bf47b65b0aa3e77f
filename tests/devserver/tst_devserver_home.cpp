// The dashboard at the local web service is worked out from what it holds, over plain HTTP: the
// active workout and its set counts from the open session, the same free workout as
// free_active, a repeated free workout that runs as a planned one; and the profile's keys.
#include "devserver/wire_session.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace ztl;
using namespace Qt::StringLiterals;
using test::Session;

namespace {

const QJsonObject kLine{{u"exercise_id"_s, 1}, {u"exercise_type_id"_s, 1}, {u"sets"_s, 4},
                        {u"rest_seconds"_s, 90}, {u"target_reps"_s, 10}};

QJsonArray setsOf(Session& s, qint64 workoutId)
{
    QJsonArray all;
    const QJsonArray exercises =
        s.get(u"session_get"_s, u"workout_id="_s + QString::number(workoutId)).object().value(u"exercises"_s).toArray();
    for (const QJsonValue& e : exercises) {
        for (const QJsonValue& set : e.toObject().value(u"sets"_s).toArray())
            all.append(set);
    }
    return all;
}

void tick(Session& s, const QJsonArray& sets, int count)
{
    for (int i = 0; i < count; ++i)
        QCOMPARE(s.post(u"set_complete"_s, {{u"set_id"_s, sets.at(i).toObject().value(u"id"_s)}, {u"actual_reps"_s, 8}}).status, 200);
}

} // namespace

class TestDevServerHome : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestServer> m_server;

    Session personal() { return Session(m_server->baseUrl(), test::sample::trainer, true); }

private slots:
    void init() { m_server = std::make_unique<test::TestServer>(); }
    void cleanup() { m_server.reset(); }

    // The running free workout is the dashboard's active one, counted from its session as sets
    // are added and ticked; once the service no longer runs it, neither names it.
    void activeFreeWorkoutIsFreeActives()
    {
        Session s = personal();
        QVERIFY(!s.get(u"dashboard"_s).object().contains(u"active_workout"_s));
        const qint64 workoutId = s.post(u"free_start"_s, {}).object().value(u"workout_id"_s).toInteger();
        QCOMPARE(s.post(u"free_add_exercise"_s, {{u"workout_id"_s, workoutId}, {u"exercise"_s, kLine}}).status, 200);
        QJsonObject second = kLine;
        second.insert(u"sets"_s, 2);
        QCOMPARE(s.post(u"free_add_exercise"_s, {{u"workout_id"_s, workoutId}, {u"exercise"_s, second}}).status, 200);

        QJsonObject home = s.get(u"dashboard"_s).object();
        QCOMPARE(home.value(u"active_workout"_s).toObject().value(u"id"_s).toInteger(), workoutId);
        QCOMPARE(s.get(u"free_active"_s).object().value(u"workout_id"_s).toInteger(), workoutId);
        QCOMPARE(home.value(u"active_progress"_s).toObject(), (QJsonObject{{u"total"_s, 6}, {u"done"_s, 0}}));
        tick(s, setsOf(s, workoutId), 3);
        home = s.get(u"dashboard"_s).object();
        QCOMPARE(home.value(u"active_progress"_s).toObject(), (QJsonObject{{u"total"_s, 6}, {u"done"_s, 3}}));
        QCOMPARE(s.post(u"set_uncomplete"_s, {{u"set_id"_s, setsOf(s, workoutId).at(0).toObject().value(u"id"_s)}}).status, 200);
        QCOMPARE(s.get(u"dashboard"_s).object().value(u"active_progress"_s).toObject().value(u"done"_s).toInteger(), 2);

        QCOMPARE(s.post(u"devserver_free_lose"_s, {}).status, 200);
        home = s.get(u"dashboard"_s).object();
        QVERIFY(!home.contains(u"active_workout"_s));
        QVERIFY(home.value(u"in_progress"_s).toArray().isEmpty());
    }

    // "Repetă azi" under a past free workout: the copy is a planned workout of today, started
    // with session_start, the dashboard's active one with its own counts; free_active knows of
    // no free workout.
    void repeatedFreeWorkoutRunsAsPlanned()
    {
        Session s = personal();
        QJsonObject source;
        for (const QJsonValue& v : s.get(u"workouts_list"_s).array()) {
            const QJsonObject w = v.toObject();
            if (w.value(u"is_free"_s).toInteger() == 1 && w.value(u"status"_s).toString() == u"COMPLETED"_s) {
                source = w;
                break;
            }
        }
        QVERIFY(!source.isEmpty());
        const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
        const QJsonObject copied = s.post(u"workout_duplicate"_s, {{u"workout_id"_s, source.value(u"id"_s)},
                                                                   {u"client_id"_s, 101},
                                                                   {u"workout_date"_s, today}})
                                       .object();
        const qint64 copyId = copied.value(u"id"_s).toInteger();
        QVERIFY(copyId > 0);
        const QJsonObject copy = s.get(u"workout_get"_s, u"id="_s + QString::number(copyId)).object();
        QVERIFY(!copy.contains(u"is_free"_s));
        QCOMPARE(copy.value(u"status"_s).toString(), u"SCHEDULED"_s);
        QVERIFY(!copy.value(u"exercises"_s).toArray().isEmpty());

        QCOMPARE(s.post(u"session_start"_s, {{u"workout_id"_s, copyId}}).status, 200);
        const QJsonArray sets = setsOf(s, copyId);
        QVERIFY(!sets.isEmpty());
        tick(s, sets, 1);
        const QJsonObject home = s.get(u"dashboard"_s).object();
        const QJsonObject active = home.value(u"active_workout"_s).toObject();
        QCOMPARE(active.value(u"id"_s).toInteger(), copyId);
        QVERIFY(!active.contains(u"is_free"_s));
        QCOMPARE(home.value(u"active_progress"_s).toObject(),
                 (QJsonObject{{u"total"_s, sets.size()}, {u"done"_s, 1}}));
        QCOMPARE(s.get(u"free_active"_s).object(), (QJsonObject{{u"active"_s, false}}));
    }

    // A data folder that names an account's notifications gives that account those, in their
    // order and with their dates resolved; an account it does not name keeps the sample set.
    void notificationsFromTheDataFolder()
    {
        QTemporaryDir dir;
        const QDir sample(u":/devserver/sample"_s);
        for (const QString& name : sample.entryList({u"*.json"_s}, QDir::Files))
            QVERIFY(QFile::copy(sample.filePath(name), dir.filePath(name)));
        const QJsonArray named{
            QJsonObject{{u"id"_s, 7}, {u"user_id"_s, 1}, {u"type"_s, u"SESSION"_s}, {u"title"_s, u"Ioana a terminat"_s},
                        {u"message"_s, u"Spate + Biceps"_s}, {u"is_read"_s, 0}, {u"created_at"_s, u"{today-1} 18:00:00"_s}},
            QJsonObject{{u"id"_s, 5}, {u"user_id"_s, 1}, {u"type"_s, u"NOTE"_s}, {u"title"_s, u"Mesaj"_s},
                        {u"message"_s, u""_s}, {u"is_read"_s, 1}, {u"created_at"_s, u"2024-01-02 08:00:00"_s}}};
        QFile file(dir.filePath(u"notifications.json"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{u"notifications"_s, named}}).toJson());
        file.close();
        const auto loaded = (*m_server)->loadData(dir.path());
        QVERIFY2(loaded.has_value(), qPrintable(loaded ? QString() : loaded.error()));

        Session trainer(m_server->baseUrl(), test::sample::trainer);
        const QJsonObject mine = trainer.get(u"notifications_list"_s).object();
        QJsonArray expected = named;
        QJsonObject first = expected.at(0).toObject();
        first.insert(u"created_at"_s, QDate::currentDate().addDays(-1).toString(u"yyyy-MM-dd"_s) + u" 18:00:00"_s);
        expected.replace(0, first);
        QCOMPARE(mine.value(u"notifications"_s).toArray(), expected);
        QCOMPARE(mine.value(u"unread"_s).toInteger(), 1);

        Session client(m_server->baseUrl(), test::sample::client);
        QCOMPARE(client.get(u"notifications_list"_s).object().value(u"notifications"_s).toArray().size(), 12);
    }

    // The profile speaks the application's keys: the height under "height".
    void profileKeys()
    {
        Session s = personal();
        const QJsonObject profile = s.get(u"auth_me"_s).object().value(u"profile"_s).toObject();
        QCOMPARE(profile.value(u"height"_s).toInteger(), 181);
        QVERIFY(!profile.contains(u"height_cm"_s));
    }
};

QTEST_GUILESS_MAIN(TestDevServerHome)
#include "tst_devserver_home.moc"
