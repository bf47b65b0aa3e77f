#include "models/shared_workouts.h"
#include "support/test_support.h"

#include <QtTest>

using namespace ztl;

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
        QTest::newRow("a list of another type") << QByteArray(R"({"received":{},"active":[]})") << true << -1 << 0;
        QTest::newRow("fields of another type") << QByteArray(R"({"active":[{"id":2,"workout_id":"9","my_state":4}]})") << true << -1 << 1;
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
        const auto r = decodeReply<SharedOverview>(reply);
        QCOMPARE(r.has_value(), decodes);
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
        QTest::newRow("first of two") << QByteArray(R"({"active":[{"id":2,"workout_id":9},{"id":3,"workout_id":9}]})") << std::optional<qint64>(2);
        QTest::newRow("another workout") << QByteArray(R"({"active":[{"id":2,"workout_id":8}]})") << std::optional<qint64>();
        QTest::newRow("received only") << QByteArray(R"({"received":[{"id":2,"workout_id":9}]})") << std::optional<qint64>();
        QTest::newRow("no workout id") << QByteArray(R"({"active":[{"id":2}]})") << std::optional<qint64>();
    }
    void sharedIDFor()
    {
        QFETCH(QByteArray, reply);
        QFETCH(std::optional<qint64>, shared);
        const auto r = decodeReply<SharedOverview>(reply);
        QVERIFY(r.has_value());
        QCOMPARE(r->sharedIDFor(9), shared);
    }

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
};

QTEST_GUILESS_MAIN(TestSharedWorkouts)
#include "tst_shared_workouts.moc"
