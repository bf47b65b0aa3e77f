// What the workouts tab reads at the local web service: each user's own workouts and the
// training partners' overview, over plain HTTP.
#include "devserver/wire_session.h"

#include <QDate>

using namespace ztl;
using namespace Qt::StringLiterals;
using test::idsOf;
using test::Session;

class TestDevServerWorkouts : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestServer> m_server;

private slots:
    void init() { m_server = std::make_unique<test::TestServer>(); }
    void cleanup() { m_server.reset(); }

    // A client, a solo user and a trainer in personal mode each get their own workouts: over
    // several weeks, some finished with a duration and a volume, some free.
    void ownWorkouts_data() { test::ownTrainingRows(); }
    void ownWorkouts()
    {
        QFETCH(QString, account);
        QFETCH(bool, personal);
        QFETCH(qint64, profile);
        const auto& credentials = test::credentialsOf(account);
        Session s(m_server->baseUrl(), credentials, personal);
        const test::Reply r = s.get(u"workouts_list"_s);
        QCOMPARE(r.status, 200);
        const QJsonArray list = r.array();
        QVERIFY(list.size() >= 5);
        QSet<qint64> mondays;
        int finished = 0, free = 0;
        for (const QJsonValue& v : list) {
            QCOMPARE(v[u"client_id"_s].toInteger(), profile);
            const QDate day = QDate::fromString(v[u"workout_date"_s].toString(), u"yyyy-MM-dd");
            QVERIFY(day.isValid());
            mondays.insert(day.addDays(1 - day.dayOfWeek()).toJulianDay());
            if (v[u"status"_s] == u"COMPLETED"_s && v[u"total_seconds"_s].toInteger() > 0
                && v[u"volume"_s].toString().toDouble() > 0)
                ++finished;
            free += v[u"is_free"_s].toInteger() == 1;
        }
        QVERIFY(mondays.size() >= 4);
        QVERIFY(finished >= 2);
        QVERIFY(free >= 1);
        // Each of them sees no one else's.
        QVERIFY(!idsOf(list).contains(501));
    }

    void partnersOverviewIsEmpty()
    {
        Session s(m_server->baseUrl(), test::sample::solo);
        const test::Reply r = s.get(u"partners_overview"_s);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.object().value(u"success"_s), QJsonValue(true));
        for (const QString& key : {u"partners"_s, u"received"_s, u"sent"_s, u"blocked"_s}) {
            QVERIFY2(r.object().value(key).isArray(), qPrintable(key));
            QVERIFY(r.object().value(key).toArray().isEmpty());
        }
    }

    void partnersOverviewNeedsASession()
    {
        QNetworkAccessManager nam;
        QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(m_server->baseUrlText() + u"/api.php?action=partners_overview"_s)));
        QVERIFY(QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 401);
        reply->deleteLater();
    }
};

QTEST_MAIN(TestDevServerWorkouts)
#include "tst_devserver_workouts.moc"
