// What the clients' screens read and write at the local web service, over plain HTTP: the
// searched client list, one client's detail, notes, new clients, the client's trainer
// requests with the trainer's approvals, and a client's measurement delete.
#include "devserver/wire_session.h"

using namespace ztl;
using namespace Qt::StringLiterals;
using test::idsOf;
using test::Session;

class TestDevServerClients : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestServer> m_server;
    Session trainer() { return Session(m_server->baseUrl(), test::sample::trainer); }

private slots:
    void init() { m_server = std::make_unique<test::TestServer>(); }
    void cleanup() { m_server.reset(); }

    // The sample trainer has more clients than one request brings; the search reads names and
    // e-mail without letter case, and a query with reserved characters arrives whole.
    void searchAndCount_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("received");
        QTest::addColumn<qint64>("total");
        QTest::newRow("no search") << "per=50" << 50 << qint64(65);
        QTest::newRow("a name, any case") << "per=50&q=MARIN" << 1 << qint64(1);
        QTest::newRow("first and last name") << "per=50&q=ioana%20marin" << 1 << qint64(1);
        QTest::newRow("part of an e-mail") << "per=50&q=client%40zentrel" << 1 << qint64(1);
        QTest::newRow("reserved characters") << "per=50&q=a%26b%3Dc%2Bd%23e" << 0 << qint64(0);
        QTest::newRow("inactive only") << "per=50&status=inactive" << 8 << qint64(8);
    }
    void searchAndCount()
    {
        QFETCH(QString, query);
        QFETCH(int, received);
        QFETCH(qint64, total);
        Session s = trainer();
        const test::Reply r = s.get(u"trainer_clients"_s, query);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.object().value(u"clients"_s).toArray().size(), received);
        QCOMPARE(r.object().value(u"total"_s).toInteger(), total);
        if (query.contains(u"%26"_s))
            QCOMPARE(m_server->requests(u"trainer_clients"_s).last().queryValue(u"q"_s), u"a&b=c+d#e"_s);
    }

    // A workout the client made herself is on her page, and her trainer runs it in Coach Mode
    // naming her; not outside Coach Mode, and not another trainer.
    void coachRunsAWorkoutTheClientMade()
    {
        Session s = trainer();
        const QJsonArray workouts = s.get(u"client_detail"_s, u"client_id=103"_s).object().value(u"workouts"_s).toArray();
        QVERIFY(idsOf(workouts).contains(607));
        QCOMPARE(s.post(u"session_start"_s, {{u"workout_id"_s, 607}}).status, 403);
        QCOMPARE(Session(m_server->baseUrl(), test::sample::trainer2).post(u"session_start"_s, {{u"workout_id"_s, 607}, {u"coach_client_id"_s, 103}}).status,
                 404);
        const test::Reply started = s.post(u"session_start"_s, {{u"workout_id"_s, 607}, {u"coach_client_id"_s, 103}});
        QCOMPARE(started.status, 200);
        const test::Reply session = s.get(u"session_get"_s, u"workout_id=607&coach_client_id=103"_s);
        QCOMPARE(session.status, 200);
        QVERIFY(!session.object().value(u"exercises"_s).toArray().isEmpty());
    }

    // A client with every card's data; a client of another trainer, a missing id and a
    // non-trainer are refused.
    void detail()
    {
        Session s = trainer();
        const test::Reply r = s.get(u"client_detail"_s, u"client_id=201"_s);
        QCOMPARE(r.status, 200);
        const QJsonObject d = r.object();
        QCOMPARE(d.value(u"client"_s)[u"first_name"_s].toString(), u"Ioana"_s);
        QVERIFY(!d.value(u"client"_s).toObject().contains(u"trainer_id"_s));
        for (const char* key : {"workouts", "weights", "body_measurements", "notes", "sessions"})
            QVERIFY2(!d.value(QLatin1StringView(key)).toArray().isEmpty(), key);
        const QJsonArray sessions = d.value(u"sessions"_s).toArray();
        QVERIFY(sessions.first()[u"started_at"_s].toString() >= sessions.last()[u"started_at"_s].toString());

        QCOMPARE(s.get(u"client_detail"_s, u"client_id=205"_s).status, 403);
        QCOMPARE(s.get(u"client_detail"_s, u"client_id=999999"_s).status, 404);
        QCOMPARE(s.get(u"client_detail"_s).status, 400);
        Session solo(m_server->baseUrl(), test::sample::solo);
        QCOMPARE(solo.get(u"client_detail"_s, u"client_id=201"_s).status, 403);
    }

    // A note keeps its inner line breaks and comes first; an empty one is refused.
    void notes()
    {
        Session s = trainer();
        const QString content = u"Prima linie\nA doua linie"_s;
        QCOMPARE(s.post(u"client_add_note"_s, {{u"client_id"_s, 201}, {u"content"_s, content}}).status, 200);
        const QJsonArray notes = s.get(u"client_detail"_s, u"client_id=201"_s).object().value(u"notes"_s).toArray();
        QCOMPARE(notes.first()[u"content"_s].toString(), content);
        QCOMPARE(notes.first()[u"author_email"_s].toString(), QString::fromLatin1(test::sample::trainer.email));
        QCOMPARE(s.post(u"client_add_note"_s, {{u"client_id"_s, 201}, {u"content"_s, u" \n "_s}}).status, 400);
        QCOMPARE(s.post(u"client_add_note"_s, {{u"client_id"_s, 205}, {u"content"_s, u"x"_s}}).status, 403);
    }

    // A new client joins the list; a known address is refused inside a 200 answer.
    void createClient()
    {
        Session s = trainer();
        const QJsonObject body{{u"email"_s, u"nou@zentrel.example"_s}, {u"first_name"_s, u"Nou"_s},
                               {u"last_name"_s, u"Client"_s}, {u"phone"_s, u""_s}};
        const test::Reply created = s.post(u"trainer_client_create"_s, body);
        QCOMPARE(created.status, 200);
        QCOMPARE(created.object().value(u"success"_s), QJsonValue(true));
        const test::Reply found = s.get(u"trainer_clients"_s, u"per=50&q=nou%40zentrel"_s);
        QCOMPARE(idsOf(found.object().value(u"clients"_s).toArray()), {created.object().value(u"client_id"_s).toInteger()});
        QCOMPARE(s.get(u"trainer_clients"_s, u"per=50"_s).object().value(u"total"_s).toInteger(), 66);

        const test::Reply again = s.post(u"trainer_client_create"_s, body);
        QCOMPARE(again.status, 200);
        QCOMPARE(again.object().value(u"success"_s), QJsonValue(false));
        QVERIFY(!again.error().isEmpty());
        QCOMPARE(s.post(u"trainer_client_create"_s, QJsonObject{{u"email"_s, u"x"_s}}).status, 400);
    }

    // The client sees the own trainer; an account without one withdraws and opens requests,
    // which the trainer sees among the approvals.
    void trainerRequests()
    {
        Session client(m_server->baseUrl(), test::sample::client);
        const QJsonObject mine = client.get(u"my_trainer"_s).object();
        QCOMPARE(mine.value(u"trainer"_s)[u"firstName"_s].toString(), u"Andrei"_s);
        QCOMPARE(mine.value(u"trainer"_s)[u"id"_s].toInteger(), test::sample::trainer.id);
        QCOMPARE(client.post(u"trainer_request_create"_s, {{u"trainer_id"_s, 6}}).object().value(u"success"_s), QJsonValue(false));

        Session solo(m_server->baseUrl(), test::sample::solo);
        QJsonObject state = solo.get(u"my_trainer"_s).object();
        QVERIFY(state.value(u"trainer"_s).isNull());
        QCOMPARE(state.value(u"pending"_s)[u"trainer"_s][u"lastName"_s].toString(), u"Popescu"_s);
        Session t = trainer();
        const QJsonArray pending = t.get(u"approvals_list"_s).object().value(u"pending"_s).toArray();
        QCOMPARE(pending.size(), 1);
        QCOMPARE(pending.first()[u"email"_s].toString(), QString::fromLatin1(test::sample::solo.email));

        QCOMPARE(solo.post(u"trainer_request_cancel"_s, {}).object().value(u"success"_s), QJsonValue(true));
        QVERIFY(solo.get(u"my_trainer"_s).object().value(u"pending"_s).isNull());
        QCOMPARE(solo.post(u"trainer_request_cancel"_s, {}).object().value(u"success"_s), QJsonValue(false));
        QVERIFY(t.get(u"approvals_list"_s).object().value(u"pending"_s).toArray().isEmpty());

        QCOMPARE(solo.post(u"trainer_request_create"_s, {{u"trainer_id"_s, 6}}).status, 200);
        state = solo.get(u"my_trainer"_s).object();
        QCOMPARE(state.value(u"pending"_s)[u"trainer"_s][u"id"_s].toInteger(), test::sample::trainer2.id);
        QCOMPARE(solo.post(u"trainer_request_create"_s, {{u"trainer_id"_s, 5}}).status, 400); // not public
    }

    // With `client_id` the delete takes the client's entry; another trainer's client is refused.
    void clientMeasurementDelete()
    {
        Session s = trainer();
        const QJsonArray weights = s.get(u"client_detail"_s, u"client_id=201"_s).object().value(u"weights"_s).toArray();
        QVERIFY(!weights.isEmpty());
        const qint64 id = weights.first()[u"id"_s].toInteger();
        QCOMPARE(s.post(u"my_measurements_delete"_s, {{u"id"_s, id}, {u"type"_s, u"weight"_s}, {u"client_id"_s, 205}}).status, 403);
        QCOMPARE(s.post(u"my_measurements_delete"_s, {{u"id"_s, id}, {u"type"_s, u"weight"_s}}).status, 404); // not the trainer's own
        QCOMPARE(s.post(u"my_measurements_delete"_s, {{u"id"_s, id}, {u"type"_s, u"weight"_s}, {u"client_id"_s, 201}}).status, 200);
        const QJsonArray after = s.get(u"client_detail"_s, u"client_id=201"_s).object().value(u"weights"_s).toArray();
        QCOMPARE(after.size(), weights.size() - 1);
        QVERIFY(!idsOf(after).contains(id));
    }
};

QTEST_GUILESS_MAIN(TestDevServerClients)
#include "tst_devserver_clients.moc"
