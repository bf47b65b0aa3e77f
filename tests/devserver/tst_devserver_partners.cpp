// The training partners at the local web service, over plain HTTP: the sample trainer's
// partners in personal mode, the changes and their refusals, joint workouts.
#include "devserver/wire_session.h"

using namespace ztl;
using namespace Qt::StringLiterals;
using test::idsOf;
using test::Session;

class TestDevServerPartners : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestServer> m_server;

    Session personal() { return Session(m_server->baseUrl(), test::sample::trainer, true); }

private slots:
    void init() { m_server = std::make_unique<test::TestServer>(); }
    void cleanup() { m_server.reset(); }

    // Only the trainer's personal mode has the sample book; at work the trainer may not invite.
    void overviewByMode()
    {
        Session s = personal();
        const QJsonObject o = s.get(u"partners_overview"_s).object();
        QCOMPARE(idsOf(o[u"partners"_s].toArray()), (QList<qint64>{31, 32}));
        QCOMPARE(idsOf(o[u"received"_s].toArray()), (QList<qint64>{41, 42}));
        QVERIFY(!o[u"received"_s][1].toObject().contains(u"workout"_s)); // the copy's lines stay private
        QCOMPARE(o[u"received"_s][1][u"workout_title"_s], QJsonValue(u"Spate și umeri"_s));
        Session work(m_server->baseUrl(), test::sample::trainer, false);
        QCOMPARE(work.get(u"partners_overview"_s).object()[u"eligible"_s], QJsonValue(false));
        Session client(m_server->baseUrl(), test::sample::client, false);
        QCOMPARE(client.get(u"partners_overview"_s).object()[u"reason"_s], QJsonValue(u"SUSPENDED"_s));
        QCOMPARE(client.post(u"partner_invite"_s, {{u"email"_s, u"a@b.ro"_s}}).status, 403);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("invite without @") << u"partner_invite"_s << QJsonObject{{u"email"_s, u"ab.ro"_s}} << 400;
        QTest::newRow("invite pending twice") << u"partner_invite"_s << QJsonObject{{u"email"_s, u"ALEX.marin@exemplu.ro"_s}} << 409;
        QTest::newRow("respond unknown") << u"partner_invite_respond"_s << QJsonObject{{u"id"_s, 9}, {u"action"_s, u"accept"_s}} << 404;
        QTest::newRow("respond bad action") << u"partner_invite_respond"_s << QJsonObject{{u"id"_s, 41}, {u"action"_s, u"ok"_s}} << 400;
        QTest::newRow("cancel a declined one") << u"partner_invite_cancel"_s << QJsonObject{{u"id"_s, 52}} << 409;
        QTest::newRow("block unknown") << u"partner_block"_s << QJsonObject{{u"id"_s, 99}} << 404;
        QTest::newRow("report bad reason") << u"partner_report"_s
                                           << QJsonObject{{u"kind"_s, u"partnership"_s}, {u"id"_s, 31}, {u"reason"_s, u"rude"_s},
                                                          {u"details"_s, u""_s}} << 400;
        QTest::newRow("share to a stranger") << u"shared_invite"_s << QJsonObject{{u"workout_id"_s, 621}, {u"partner_id"_s, 61}} << 404;
        QTest::newRow("share another's workout") << u"shared_invite"_s << QJsonObject{{u"workout_id"_s, 603}, {u"partner_id"_s, 31}} << 404;
    }
    void refusals()
    {
        QFETCH(QString, action);
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        Session s = personal();
        QCOMPARE(s.post(action, body).status, status);
    }

    // Accepting an invitation that carries a workout stores the user's own copy and a joint
    // workout under way; block moves a partner to the blocked list.
    void acceptWithWorkoutAndBlock()
    {
        Session s = personal();
        const test::Reply accepted = s.post(u"partner_invite_respond"_s, {{u"id"_s, 42}, {u"action"_s, u"accept"_s}});
        QCOMPARE(accepted.status, 200);
        const qint64 workout = accepted.object()[u"workout_id"_s].toInteger();
        QVERIFY(idsOf(s.get(u"workouts_list"_s).array()).contains(workout));
        const QJsonArray active = s.get(u"shared_overview"_s).object()[u"active"_s].toArray();
        QCOMPARE(active.last()[u"workout_id"_s].toInteger(), workout);
        QCOMPARE(active.last()[u"my_state"_s], QJsonValue(u"not_started"_s));
        QCOMPARE(s.post(u"partner_block"_s, {{u"id"_s, 31}}).status, 200);
        const QJsonObject o = s.get(u"partners_overview"_s).object();
        QVERIFY(!idsOf(o[u"partners"_s].toArray()).contains(31));
        QCOMPARE(o[u"blocked"_s][0][u"name"_s], QJsonValue(u"Maria Ionescu"_s));
    }

    // The joint workout's status and comparison decode as the app reads them; an unknown id is 404.
    void statusAndCompare()
    {
        Session s = personal();
        const QJsonObject status = s.get(u"shared_status"_s, u"id=71"_s).object();
        QCOMPARE(status[u"partner"_s][u"total"_s].toInteger(), 2);
        QCOMPARE(status[u"partner_name"_s], QJsonValue(u"Maria Ionescu"_s));
        QCOMPARE(status[u"plan_rev"_s], QJsonValue(u"1"_s));
        const QJsonObject compare = s.get(u"shared_compare"_s, u"id=71"_s).object();
        QCOMPARE(compare[u"partner_finished"_s], QJsonValue(false));
        QCOMPARE(compare[u"exercises"_s].toArray().size(), 2);
        QVERIFY(!compare.contains(u"partner"_s));
        QCOMPARE(s.get(u"shared_status"_s, u"id=5"_s).status, 404);
    }
};

QTEST_MAIN(TestDevServerPartners)
#include "tst_devserver_partners.moc"
