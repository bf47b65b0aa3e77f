/*
 * Checks the records used when registering: a public trainer, the list of trainers and the answer
 * to a registration. The trainer's id is required while its names are optional, and encoding has
 * to keep an absent name apart from a present one. The replies test decodes the same JSON as two
 * different reply types, so each row states what both make of it.
 */
#include "models/registration.h"
#include "support/test_support.h"

#include <QSet>
#include <QtTest>

using namespace ztl;

class TestRegistration : public QObject {
    Q_OBJECT
private slots:
    void publicTrainer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<qint64>("id");
        // A null QString in this column means that the optional must be empty; publicTrainer()
        // does that translation.
        QTest::addColumn<QString>("firstName"); // null: absent
        QTest::newRow("complete") << QByteArray("{\"id\":7,\"first_name\":\"Ana\",\"last_name\":\"Pop\"}") << true
                                  << qint64(7) << "Ana";
        QTest::newRow("names absent, unknown keys") << QByteArray("{\"id\":7,\"photo\":\"x\"}") << true << qint64(7)
                                                    << QString();
        QTest::newRow("names null") << QByteArray("{\"id\":7,\"first_name\":null}") << true << qint64(7) << QString();
        // 7.0 is a whole number in another spelling and gives the id 7, while the text "7" is
        // refused two rows below.
        QTest::newRow("whole number written as 7.0") << QByteArray("{\"id\":7.0}") << true << qint64(7) << QString();
        QTest::newRow("id missing") << QByteArray("{\"first_name\":\"Ana\"}") << false << qint64(0) << QString();
        QTest::newRow("id as text") << QByteArray("{\"id\":\"7\"}") << false << qint64(0) << QString();
        // An optional name may be missing or null, but a name of the wrong type fails the trainer
        // instead of being dropped.
        QTest::newRow("name of the wrong type") << QByteArray("{\"id\":7,\"first_name\":3}") << false << qint64(0)
                                                << QString();
    }
    void publicTrainer()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        QFETCH(qint64, id);
        QFETCH(QString, firstName);
        const auto trainer = decodeReply<PublicTrainer>(json);
        QCOMPARE(trainer.has_value(), decodes);
        // Refused rows carry an id of 0 and a null name just to fill their columns; these are not
        // compared.
        if (!decodes)
            return;
        QCOMPARE(trainer->id, id);
        QCOMPARE(trainer->firstName, firstName.isNull() ? std::nullopt : std::optional(firstName));
        // Encoding writes present fields only and reads back the same.
        const auto again = PublicTrainer::fromJson(trainer->toJson());
        QVERIFY(again.has_value());
        QCOMPARE(*again, *trainer);
        // An absent name is left out of the JSON altogether, not written as null.
        QCOMPARE(trainer->toJson().contains("first_name"), !firstName.isNull());
    }

    void publicTrainerIdentity()
    {
        const PublicTrainer a{1, QString("Ana"), std::nullopt};
        const PublicTrainer b{1, QString("Ana"), std::nullopt};
        // The last name is a present, empty text, not an absent one. The two count as different
        // trainers, so == has to compare the optionals themselves and not just their text.
        const PublicTrainer emptyName{1, QString("Ana"), QString()};
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));
        QVERIFY(!(a == emptyName));
        // `a` and `b` share one place, since they are equal and hash alike, and `emptyName` takes
        // the second. Equal trainers with different hashes could both stay in the set.
        QCOMPARE(QSet<PublicTrainer>({a, b, emptyName}).size(), 2);
    }

    void replies_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("trainersDecode");
        QTest::addColumn<int>("trainerCount"); // -1: absent
        QTest::addColumn<bool>("registerDecodes");
        QTest::newRow("empty object") << QByteArray("{}") << true << -1 << true;
        QTest::newRow("nulls") << QByteArray("{\"trainers\":null,\"success\":null,\"message\":null}") << true << -1
                               << true;
        // One trainer without an id fails the whole list. The registration answer doesn't read
        // "trainers" and still decodes. The count of 0 is not compared, because the list has no
        // result.
        QTest::newRow("one trainer lacks its id") << QByteArray("{\"trainers\":[{\"id\":1},{\"first_name\":\"X\"}]}")
                                                  << false << 0 << true;
        QTest::newRow("two trainers, success and message")
            << QByteArray("{\"trainers\":[{\"id\":1},{\"id\":2}],\"success\":true,\"message\":\"Gata\"}") << true << 2
            << true;
        // The opposite case: "success" as text breaks the registration answer, while the trainers
        // reply doesn't read that key and decodes without a list.
        QTest::newRow("success as text") << QByteArray("{\"success\":\"1\"}") << true << -1 << false;
        QTest::newRow("message as number") << QByteArray("{\"message\":5}") << true << -1 << false;
        QTest::newRow("not an object") << QByteArray("[]") << false << 0 << false;
    }
    void replies()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, trainersDecode);
        QFETCH(int, trainerCount);
        QFETCH(bool, registerDecodes);
        const auto trainers = decodeReply<TrainersPublicResponse>(json);
        QCOMPARE(trainers.has_value(), trainersDecode);
        // -1 keeps an absent list apart from an empty one, which would count as 0.
        if (trainers)
            QCOMPARE(trainers->trainers ? int(trainers->trainers->size()) : -1, trainerCount);
        const auto registered = decodeReply<RegisterResponse>(json);
        QCOMPARE(registered.has_value(), registerDecodes);
        // Reads the encoded answer back and compares its message, including the rows where the
        // message is absent.
        if (registered)
            QCOMPARE(RegisterResponse::fromJson(registered->toJson())->message, registered->message);
    }
};

QTEST_GUILESS_MAIN(TestRegistration)
#include "tst_registration.moc"
