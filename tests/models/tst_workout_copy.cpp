/*
 * Checks how decodeReply turns the JSON bodies of two calls into CreateR and
 * WorkoutDuplicateResponse. A _data slot fills a table and the slot of the same name runs once per
 * row of it. The two types differ in strictness: a mistyped id in the create reply still decodes,
 * as 0, while in the duplicate reply it fails the whole decode. Both refuse a JSON array at the
 * top level.
 */
#include "models/workout_copy.h"
#include "support/test_support.h"

#include <QtTest>

using namespace ztl;

// QTest keeps table cells as QVariant, so the optional types must be known to the meta-type system
// before addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<bool>)

class TestWorkoutCopy : public QObject {
    Q_OBJECT
private slots:
    void createReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<qint64>("id"); // -1: absent
        QTest::newRow("number") << QByteArray(R"({"id":57,"success":true})") << true << qint64(57);
        QTest::newRow("text") << QByteArray(R"({"id":"57"})") << true << qint64(57);
        QTest::newRow("signed text") << QByteArray(R"({"id":"+7"})") << true << qint64(7);
        // A key that is present but gives no whole number yields 0; absence (-1) is kept for null
        // and for a missing key.
        QTest::newRow("empty text") << QByteArray(R"({"id":""})") << true << qint64(0);
        QTest::newRow("other text") << QByteArray(R"({"id":"x"})") << true << qint64(0);
        // The fraction is not cut down to 5.
        QTest::newRow("fraction") << QByteArray(R"({"id":5.5})") << true << qint64(0);
        QTest::newRow("bool") << QByteArray(R"({"id":true})") << true << qint64(0);
        QTest::newRow("null") << QByteArray(R"({"id":null})") << true << qint64(-1);
        QTest::newRow("no key") << QByteArray(R"({"success":true})") << true << qint64(-1);
        QTest::newRow("array") << QByteArray(R"([57])") << false << qint64(-1);
    }
    void createReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, decodes);
        QFETCH(qint64, id);
        const auto r = decodeReply<CreateR>(reply);
        QCOMPARE(r.has_value(), decodes);
        if (decodes)
            QCOMPARE(r->id.value_or(-1), id);
    }

    // The copy's id is what "Repetă azi" runs: a wrong type fails the reply rather than
    // running some other workout.
    void duplicateReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<std::optional<bool>>("success");
        QTest::addColumn<std::optional<qint64>>("id");
        QTest::newRow("the service's reply") << QByteArray(R"({"success":true,"id":57})") << true << std::optional(true) << std::optional<qint64>(57);
        // JSON does not tell 57 from 57.0, so the value decides: 57.0 is whole and passes, 5.5
        // below is not.
        QTest::newRow("whole number as 57.0") << QByteArray(R"({"id":57.0})") << true << std::optional<bool>() << std::optional<qint64>(57);
        QTest::newRow("no id") << QByteArray(R"({"success":false})") << true << std::optional(false) << std::optional<qint64>();
        QTest::newRow("id as text") << QByteArray(R"({"id":"57"})") << false << std::optional<bool>() << std::optional<qint64>();
        QTest::newRow("id a fraction") << QByteArray(R"({"id":5.5})") << false << std::optional<bool>() << std::optional<qint64>();
        // A missing id is accepted, an explicit null is not, unlike in the create reply.
        QTest::newRow("id null") << QByteArray(R"({"id":null})") << false << std::optional<bool>() << std::optional<qint64>();
        QTest::newRow("success as 1") << QByteArray(R"({"success":1,"id":57})") << false << std::optional<bool>() << std::optional<qint64>();
        QTest::newRow("a list") << QByteArray(R"([57])") << false << std::optional<bool>() << std::optional<qint64>();
    }
    void duplicateReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, decodes);
        QFETCH(std::optional<bool>, success);
        QFETCH(std::optional<qint64>, id);
        const auto r = decodeReply<WorkoutDuplicateResponse>(reply);
        QCOMPARE(r.has_value(), decodes);
        // Failing rows have nothing to dereference; their last two columns are fillers.
        if (!r)
            return;
        QCOMPARE(r->success, success);
        QCOMPARE(r->id, id);
    }
};

QTEST_GUILESS_MAIN(TestWorkoutCopy)
#include "tst_workout_copy.moc"
