/*
 * Checks which JSON bodies FreeActiveResponse and FreeStartResponse accept, and what the first of
 * them holds after decoding. Each _data slot fills a table, and Qt Test runs the slot of the same
 * name once per row. A row's body goes through test::json into fromJson, whose empty result means
 * the reply was rejected as a whole.
 */
#include "models/free_workout.h"
#include "support/test_support.h"

#include <QtTest>

using namespace ztl;

// Test tables carry their values through the meta-type system, so the optional id is declared to
// it before addColumn and QFETCH use it.
Q_DECLARE_METATYPE(std::optional<qint64>)

class TestFreeWorkout : public QObject {
    Q_OBJECT
private slots:
    void activeReply_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<bool>("active");
        QTest::addColumn<std::optional<qint64>>("workoutID");
        QTest::newRow("only active false") << R"({"active":false})" << true << false << std::optional<qint64>();
        QTest::newRow("running") << R"({"active":true,"workout_id":12,"session_id":7})" << true << true << std::optional<qint64>(12);
        // A null id decodes like a missing one, to an empty optional, whereas a null "active"
        // further down rejects the reply.
        QTest::newRow("null ids") << R"({"active":true,"workout_id":null})" << true << true << std::optional<qint64>();
        QTest::newRow("extra keys ignored") << R"({"active":false,"x":"y"})" << true << false << std::optional<qint64>();
        // The number 1 is not taken for true. In rows that do not decode, the last two columns are
        // never compared.
        QTest::newRow("active as number") << R"({"active":1,"workout_id":12})" << false << false << std::optional<qint64>();
        QTest::newRow("id as text") << R"({"active":true,"workout_id":"12"})" << false << false << std::optional<qint64>();
        QTest::newRow("active missing") << R"({"workout_id":12})" << false << false << std::optional<qint64>();
        QTest::newRow("active null") << R"({"active":null})" << false << false << std::optional<qint64>();
        // Ids name records, numbered from 1.
        QTest::newRow("workout id -2^63") << R"({"active":true,"workout_id":-9223372036854775808})" << false << false
                                          << std::optional<qint64>();
        // Zero is the nearest value below the allowed range. The valid session id 7 does not save
        // the reply.
        QTest::newRow("workout id 0") << R"({"active":true,"workout_id":0,"session_id":7})" << false << false
                                      << std::optional<qint64>();
        // The session id is checked too, although the table has no column for its value.
        QTest::newRow("session id -1") << R"({"active":true,"workout_id":12,"session_id":-1})" << false << false
                                       << std::optional<qint64>();
    }
    void activeReply()
    {
        QFETCH(QString, body);
        QFETCH(bool, decodes);
        QFETCH(bool, active);
        QFETCH(std::optional<qint64>, workoutID);
        const auto r = FreeActiveResponse::fromJson(test::json(body.toUtf8().constData()));
        // A mismatch here leaves the function, so the fields are read only when the outcome was
        // the expected one.
        QCOMPARE(r.has_value(), decodes);
        if (r) {
            QCOMPARE(r->active, active);
            QCOMPARE(r->workoutID, workoutID);
        }
    }

    void startReply_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("full") << R"({"success":true,"workout_id":3,"session_id":4,"resumed":false})" << true;
        // Ids may be absent, but "resumed" may not, as the next row shows.
        QTest::newRow("without workout id") << R"({"success":true,"resumed":false})" << true;
        QTest::newRow("without resumed") << R"({"success":true,"workout_id":3})" << false;
        // A refusal from the server yields no value, even with its other keys well formed.
        QTest::newRow("success false") << R"({"success":false,"workout_id":3,"resumed":false})" << false;
        QTest::newRow("success as 1") << R"({"success":1,"workout_id":3,"resumed":false})" << false;
        QTest::newRow("resumed null") << R"({"success":true,"resumed":null})" << false;
        QTest::newRow("session id as text") << R"({"success":true,"session_id":"4","resumed":true})" << false;
        QTest::newRow("workout id 0") << R"({"success":true,"workout_id":0,"session_id":4,"resumed":false})" << false;
        // This is the smallest qint64, so it fits the type and is refused for its range.
        QTest::newRow("session id -2^63") << R"({"success":true,"session_id":-9223372036854775808,"resumed":true})" << false;
    }
    void startReply()
    {
        QFETCH(QString, body);
        QFETCH(bool, decodes);
        QCOMPARE(FreeStartResponse::fromJson(test::json(body.toUtf8().constData())).has_value(), decodes);
    }
};

QTEST_GUILESS_MAIN(TestFreeWorkout)
#include "tst_free_workout.moc"
