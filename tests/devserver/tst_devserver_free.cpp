// The free workout at the local web service, over plain HTTP: one running free workout per
// account, built exercise by exercise over the execution's session, ticked and finished like any
// session, then listed as a finished free workout; the refusals of each operation, and the
// scripted loss of the running workout; exercises made at run time named in the sessions.
#include "devserver/wire_session.h"

#include <QDate>

using namespace ztl;
using namespace Qt::StringLiterals;
using test::Reply;
using test::Session;

namespace {

const QJsonObject kLine{{u"exercise_id"_s, 1}, {u"exercise_type_id"_s, 1}, {u"sets"_s, 3},
                        {u"rest_seconds"_s, 90}, {u"target_reps"_s, 10}, {u"target_weight"_s, 62.5}};

QJsonArray exercisesOf(Session& s, qint64 workoutId)
{
    return s.get(u"session_get"_s, u"workout_id="_s + QString::number(workoutId)).object().value(u"exercises"_s).toArray();
}

} // namespace

class TestDevServerFree : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestServer> m_server;

    Session trainer() { return Session(m_server->baseUrl(), test::sample::trainer); }

private slots:
    void init() { m_server = std::make_unique<test::TestServer>(); }
    void cleanup() { m_server.reset(); }

    void buildTickFinishAndList()
    {
        Session s = trainer();
        QCOMPARE(s.get(u"free_active"_s).object(), (QJsonObject{{u"active"_s, false}}));
        const QJsonObject started = s.post(u"free_start"_s, {}).object();
        QCOMPARE(started.value(u"success"_s), QJsonValue(true));
        QCOMPARE(started.value(u"resumed"_s), QJsonValue(false));
        const qint64 workoutId = started.value(u"workout_id"_s).toInteger();
        const qint64 sessionId = started.value(u"session_id"_s).toInteger();
        QVERIFY(workoutId > 0 && sessionId > 0);
        // One free workout per account: a second start resumes it.
        const QJsonObject again = s.post(u"free_start"_s, {}).object();
        QCOMPARE(again.value(u"resumed"_s), QJsonValue(true));
        QCOMPARE(again.value(u"workout_id"_s).toInteger(), workoutId);
        QCOMPARE(s.get(u"free_active"_s).object(),
                 (QJsonObject{{u"active"_s, true}, {u"workout_id"_s, workoutId}, {u"session_id"_s, sessionId}}));

        QCOMPARE(s.post(u"free_add_exercise"_s, {{u"workout_id"_s, workoutId}, {u"exercise"_s, kLine}}).status, 200);
        QJsonObject second = kLine;
        second.remove(u"target_weight"_s);
        second.insert(u"exercise_id"_s, 13);
        second.insert(u"sets"_s, 1);
        QCOMPARE(s.post(u"free_add_exercise"_s, {{u"workout_id"_s, workoutId}, {u"exercise"_s, second}}).status, 200);
        QJsonArray exercises = exercisesOf(s, workoutId);
        QCOMPARE(exercises.size(), 2);
        const QJsonObject first = exercises.at(0).toObject();
        QCOMPARE(first.value(u"exercise_order"_s).toInteger(), 1);
        QCOMPARE(first.value(u"rest_seconds"_s).toInteger(), 90);
        QCOMPARE(first.value(u"name"_s).toString(), u"Împins la piept"_s);
        const QJsonArray sets = first.value(u"sets"_s).toArray();
        QCOMPARE(sets.size(), 3);
        QCOMPARE(sets.at(2).toObject().value(u"set_number"_s).toInteger(), 3);
        QCOMPARE(sets.at(0).toObject().value(u"target_reps"_s).toInteger(), 10);
        QCOMPARE(sets.at(0).toObject().value(u"target_weight"_s).toString(), u"62.50"_s);
        QVERIFY(exercises.at(1).toObject().value(u"sets"_s).toArray().at(0).toObject().value(u"target_weight"_s).isNull());

        // A set more, numbered after the last; a set less; an exercise less.
        const qint64 firstId = first.value(u"id"_s).toInteger();
        QCOMPARE(s.post(u"free_add_set"_s, {{u"workout_exercise_id"_s, firstId}}).status, 200);
        QJsonArray grown = exercisesOf(s, workoutId).at(0).toObject().value(u"sets"_s).toArray();
        QCOMPARE(grown.size(), 4);
        QCOMPARE(grown.at(3).toObject().value(u"set_number"_s).toInteger(), 4);
        QCOMPARE(grown.at(3).toObject().value(u"target_reps"_s).toInteger(), 10);
        QCOMPARE(s.post(u"free_remove_set"_s, {{u"set_id"_s, grown.at(1).toObject().value(u"id"_s)}}).status, 200);
        QCOMPARE(exercisesOf(s, workoutId).at(0).toObject().value(u"sets"_s).toArray().size(), 3);
        QCOMPARE(s.post(u"free_remove_exercise"_s, {{u"workout_exercise_id"_s, exercises.at(1).toObject().value(u"id"_s)}}).status, 200);
        QCOMPARE(exercisesOf(s, workoutId).size(), 1);

        // Ticked and finished with the session operations; named afterwards.
        const QJsonValue setId = grown.at(0).toObject().value(u"id"_s);
        QCOMPARE(s.post(u"set_complete"_s, {{u"set_id"_s, setId}, {u"actual_reps"_s, 8}, {u"actual_weight"_s, 60}}).status, 200);
        QCOMPARE(s.post(u"session_complete"_s, {{u"session_id"_s, sessionId}}).status, 200);
        QCOMPARE(s.get(u"free_active"_s).object(), (QJsonObject{{u"active"_s, false}}));
        QCOMPARE(s.post(u"free_set_title"_s, {{u"workout_id"_s, workoutId}, {u"title"_s, u"Piept"_s}}).status, 200);
        // It is the trainer's own: listed in personal mode, not among the clients' workouts.
        QVERIFY(!test::idsOf(s.get(u"workouts_list"_s).array()).contains(workoutId));
        Session own(m_server->baseUrl(), test::sample::trainer, true);
        QJsonObject listed;
        for (const QJsonValue& v : own.get(u"workouts_list"_s).array()) {
            if (v.toObject().value(u"id"_s).toInteger() == workoutId)
                listed = v.toObject();
        }
        QCOMPARE(listed.value(u"is_free"_s).toInt(), 1);
        QCOMPARE(listed.value(u"status"_s).toString(), u"COMPLETED"_s);
        QCOMPARE(listed.value(u"title"_s).toString(), u"Piept"_s);
        QCOMPARE(listed.value(u"workout_date"_s).toString(), QDate::currentDate().toString(u"yyyy-MM-dd"));
        QCOMPARE(listed.value(u"volume"_s).toDouble(), 480.0);
        QCOMPARE(listed.value(u"exercise_names"_s).toString(), u"Împins la piept"_s);
        // A new start after the finish is a new workout.
        QVERIFY(s.post(u"free_start"_s, {}).object().value(u"workout_id"_s).toInteger() != workoutId);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        // "W" stands for the running workout's id, "X" for its first session exercise's.
        QJsonObject noType = kLine;
        noType.remove(u"exercise_type_id"_s);
        QJsonObject textReps = kLine;
        textReps.insert(u"target_reps"_s, u"10"_s);
        QTest::newRow("null workout id") << "free_add_exercise" << QJsonObject{{"workout_id", QJsonValue::Null}, {"exercise", kLine}} << 400 << "Cerere invalidă: workout_id.";
        QTest::newRow("workout id as text") << "free_add_exercise" << QJsonObject{{"workout_id", "W"}, {"exercise", kLine}} << 400 << "Cerere invalidă: workout_id.";
        QTest::newRow("line without type") << "free_add_exercise" << QJsonObject{{"workout_id", "#W"}, {"exercise", noType}} << 400 << "Cerere invalidă: exercise_type_id.";
        QTest::newRow("reps as text") << "free_add_exercise" << QJsonObject{{"workout_id", "#W"}, {"exercise", textReps}} << 400 << "Cerere invalidă: target_reps.";
        QTest::newRow("another workout") << "free_add_exercise" << QJsonObject{{"workout_id", 501}, {"exercise", kLine}} << 404 << "Antrenamentul liber nu există.";
        QTest::newRow("unknown exercise") << "free_remove_exercise" << QJsonObject{{"workout_exercise_id", 4242}} << 404 << "Exercițiul nu există.";
        QTest::newRow("unknown set") << "free_remove_set" << QJsonObject{{"set_id", 4242}} << 404 << "Seria nu există.";
        QTest::newRow("empty title") << "free_set_title" << QJsonObject{{"workout_id", "#W"}, {"title", " "}} << 400 << "Cerere invalidă: title.";
        QTest::newRow("title of a planned workout") << "free_set_title" << QJsonObject{{"workout_id", 501}, {"title", "x"}} << 404 << "Antrenamentul liber nu există.";
    }
    void refusals()
    {
        QFETCH(QString, action);
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        QFETCH(QString, error);
        Session s = trainer();
        const qint64 workoutId = s.post(u"free_start"_s, {}).object().value(u"workout_id"_s).toInteger();
        if (body.value(u"workout_id"_s) == QJsonValue(u"#W"_s))
            body.insert(u"workout_id"_s, workoutId);
        else if (body.value(u"workout_id"_s) == QJsonValue(u"W"_s))
            body.insert(u"workout_id"_s, QString::number(workoutId));
        const Reply r = s.post(action, body);
        QCOMPARE(r.status, status);
        QCOMPARE(r.error(), error);
    }

    void lostWorkoutIsForgotten()
    {
        Session s = trainer();
        const qint64 workoutId = s.post(u"free_start"_s, {}).object().value(u"workout_id"_s).toInteger();
        QCOMPARE(s.post(u"devserver_free_lose"_s, {}).status, 200);
        QCOMPARE(s.get(u"free_active"_s).object(), (QJsonObject{{u"active"_s, false}}));
        const Reply r = s.post(u"free_add_exercise"_s, {{u"workout_id"_s, workoutId}, {u"exercise"_s, kLine}});
        QCOMPARE(r.status, 404);
        QCOMPARE(r.error(), u"Antrenamentul liber nu există."_s);
        QVERIFY(s.post(u"free_start"_s, {}).object().value(u"workout_id"_s).toInteger() != workoutId);
    }

    // An own exercise made, renamed and deleted while the service runs is the one the sessions
    // name: in a free workout and in a planned one run in Coach Mode.
    void ownExerciseNamedInSessions_data()
    {
        QTest::addColumn<bool>("free");
        QTest::newRow("free workout") << true;
        QTest::newRow("planned workout in Coach Mode") << false;
    }
    void ownExerciseNamedInSessions()
    {
        QFETCH(bool, free);
        Session s = trainer();
        const Reply made = s.postForm(u"custom_exercise_create"_s, {{u"name"_s, u"Fandări bulgărești cu gantere"_s},
                                                                    {u"muscle_group"_s, u"LEGS"_s}});
        QCOMPARE(made.status, 200);
        const qint64 exerciseId = made.object().value(u"id"_s).toInteger();
        QJsonObject line = kLine;
        line.insert(u"exercise_id"_s, exerciseId);

        qint64 workoutId = 0;
        QString coach;
        if (free) {
            workoutId = s.post(u"free_start"_s, {}).object().value(u"workout_id"_s).toInteger();
            QCOMPARE(s.post(u"free_add_exercise"_s, {{u"workout_id"_s, workoutId}, {u"exercise"_s, line}}).status, 200);
        } else {
            const Reply planned = s.post(u"workout_create"_s, {{u"client_id"_s, 201},
                                                               {u"workout_date"_s, QDate::currentDate().toString(u"yyyy-MM-dd")},
                                                               {u"status"_s, u"SCHEDULED"_s},
                                                               {u"exercises"_s, QJsonArray{line}}});
            QCOMPARE(planned.status, 200);
            workoutId = planned.object().value(u"id"_s).toInteger();
            coach = u"&coach_client_id=201"_s;
            QCOMPARE(s.post(u"session_start"_s, {{u"workout_id"_s, workoutId}, {u"coach_client_id"_s, 201}}).status, 200);
        }
        const auto named = [&] {
            const Reply r = s.get(u"session_get"_s, u"workout_id="_s + QString::number(workoutId) + coach);
            const QJsonObject e = r.object().value(u"exercises"_s).toArray().at(0).toObject();
            return std::pair(e.value(u"name"_s).toString(), e.value(u"muscle_group"_s).toString());
        };
        QCOMPARE(named(), std::pair(u"Fandări bulgărești cu gantere"_s, u"LEGS"_s));

        QCOMPARE(s.postForm(u"custom_exercise_update"_s, {{u"id"_s, QString::number(exerciseId)},
                                                          {u"name"_s, u"Fandări bulgărești"_s},
                                                          {u"muscle_group"_s, u"FESIERI"_s}})
                     .status,
                 200);
        QCOMPARE(named(), std::pair(u"Fandări bulgărești"_s, u"FESIERI"_s));
        // The workout's own read names the line as the session does.
        const QJsonObject stored = s.get(u"workout_get"_s, u"id="_s + QString::number(workoutId)).object();
        QCOMPARE(stored.value(u"exercises"_s).toArray().at(0).toObject().value(u"name"_s).toString(), u"Fandări bulgărești"_s);

        // Deleted, it stays named in the session that holds it.
        QCOMPARE(s.post(u"custom_exercise_delete"_s, {{u"id"_s, exerciseId}}).status, 200);
        QCOMPARE(named(), std::pair(u"Fandări bulgărești"_s, u"FESIERI"_s));
    }

    void accountsKeepTheirOwn()
    {
        Session mine = trainer();
        Session client(m_server->baseUrl(), test::sample::client);
        const qint64 workoutId = mine.post(u"free_start"_s, {}).object().value(u"workout_id"_s).toInteger();
        QCOMPARE(client.get(u"free_active"_s).object(), (QJsonObject{{u"active"_s, false}}));
        QCOMPARE(client.post(u"free_add_exercise"_s, {{u"workout_id"_s, workoutId}, {u"exercise"_s, kLine}}).status, 404);
        QCOMPARE(client.post(u"free_set_title"_s, {{u"workout_id"_s, workoutId}, {u"title"_s, u"x"_s}}).status, 404);
        QCOMPARE(client.get(u"session_get"_s, u"workout_id="_s + QString::number(workoutId)).status, 404);
    }
};

QTEST_GUILESS_MAIN(TestDevServerFree)
#include "tst_devserver_free.moc"
