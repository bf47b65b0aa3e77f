/*
 * Pins down how loosely typed values, users, sign-in replies and small server records are read
 * from JSON, and which malformed input is refused. Most checks are table driven: a function ending
 * in _data fills the rows and QtTest runs the slot of the same name once per row. Text goes
 * through test::json and then a type's fromJson, whose result holds either a value or an error
 * with a path. The last pair starts from raw bytes through decodeReply instead, so text that does
 * not parse is covered too. The slots share no state and can run singly.
 */
#include "models/account.h"
#include "support/test_support.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace ztl;


// QTest keeps table cells by metatype, so the types used as columns below are declared here; a new
// column type of this sort belongs in the list.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(ztl::Flex)
Q_DECLARE_METATYPE(ztl::Flex::Kind)

class TestAccount : public QObject {
    Q_OBJECT
private slots:
    // Flex has no kind for a list or an object: both decode to Null rather than to an error, so a
    // caller cannot tell them from a JSON null.
    void flexKinds_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<Flex::Kind>("kind");
        QTest::newRow("integer") << "3" << Flex::Kind::Int;
        QTest::newRow("fraction") << "3.5" << Flex::Kind::Double;
        QTest::newRow("numeric text") << "\"3\"" << Flex::Kind::String;
        QTest::newRow("true") << "true" << Flex::Kind::Bool;
        QTest::newRow("null") << "null" << Flex::Kind::Null;
        QTest::newRow("array") << "[1]" << Flex::Kind::Null;
        QTest::newRow("object") << "{\"a\":1}" << Flex::Kind::Null;
        // The largest qint64 is 9223372036854775807; 9.3e18 lies above it and falls back to
        // Double.
        QTest::newRow("beyond int64") << "9300000000000000000" << Flex::Kind::Double;
        // The exact limit must stay Int. Read through a double it would round up to 2^63, which no
        // longer fits.
        QTest::newRow("int64 max") << "9223372036854775807" << Flex::Kind::Int;
    }
    void flexKinds()
    {
        QFETCH(QString, json);
        QFETCH(Flex::Kind, kind);
        QCOMPARE(Flex::fromJson(test::json(json.toUtf8().constData())).kind(), kind);
    }

    // Each row gives one Flex and its three views. An empty optional means the value has no such
    // view, which differs from zero or an empty text.
    void flexViews_data()
    {
        QTest::addColumn<Flex>("flex");
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<std::optional<qint64>>("intValue");
        QTest::addColumn<std::optional<double>>("doubleValue");
        using T = std::optional<QString>;
        using I = std::optional<qint64>;
        using D = std::optional<double>;
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("int") << Flex::fromInt(-12) << T("-12") << I(-12) << D(-12.0);
        QTest::newRow("whole double") << Flex::fromDouble(80.0) << T("80") << I(80) << D(80.0);
        // The integer view cuts towards zero: 72.5 gives 72 and, two rows down, -7.9 gives -7, not
        // -8.
        QTest::newRow("fraction") << Flex::fromDouble(72.5) << T("72.5") << I(72) << D(72.5);
        // The text drops the sign of negative zero. The double column cannot show a lost sign, as
        // -0.0 == 0.0.
        QTest::newRow("negative zero") << Flex::fromDouble(-0.0) << T("0") << I(0) << D(-0.0);
        QTest::newRow("negative fraction") << Flex::fromDouble(-7.9) << T("-7.9") << I(-7) << D(-7.9);
        // Too large for qint64, so only the integer view is missing; text and double remain.
        QTest::newRow("1e19") << Flex::fromDouble(1e19) << T("1e+19") << I() << D(1e19);
        QTest::newRow("9.3e18") << Flex::fromDouble(9.3e18) << T("9.3e+18") << I() << D(9.3e18);
        // An infinite double keeps its double view, whereas the text "inf" further down has no
        // numeric view.
        QTest::newRow("infinite") << Flex::fromDouble(inf) << T("inf") << I() << D(inf);
        QTest::newRow("text +42") << Flex::fromString("+42") << T("+42") << I(42) << D(42.0);
        QTest::newRow("text -0") << Flex::fromString("-0") << T("-0") << I(0) << D(-0.0);
        // Text with a fraction or an exponent still has an integer view: "12.7" gives 12 and "1e3"
        // gives 1000.
        QTest::newRow("text 12.7") << Flex::fromString("12.7") << T("12.7") << I(12) << D(12.7);
        QTest::newRow("text 1e3") << Flex::fromString("1e3") << T("1e3") << I(1000) << D(1000.0);
        // Blanks are not trimmed: one in front removes both numeric views, and the text comes back
        // unchanged.
        QTest::newRow("text leading blank") << Flex::fromString(" 42") << T(" 42") << I() << D();
        QTest::newRow("text 1e30") << Flex::fromString("1e30") << T("1e30") << I() << D(1e30);
        QTest::newRow("text inf") << Flex::fromString("inf") << T("inf") << I() << D();
        QTest::newRow("text nan") << Flex::fromString("nan") << T("nan") << I() << D();
        QTest::newRow("text comma") << Flex::fromString("72,5") << T("72,5") << I() << D();
        QTest::newRow("empty text") << Flex::fromString("") << T("") << I() << D();
        QTest::newRow("false") << Flex::fromBool(false) << T("0") << I(0) << D(0.0);
        QTest::newRow("true") << Flex::fromBool(true) << T("1") << I(1) << D(1.0);
        QTest::newRow("null") << Flex() << T() << I() << D();
    }
    void flexViews()
    {
        QFETCH(Flex, flex);
        QFETCH(std::optional<QString>, text);
        QFETCH(std::optional<qint64>, intValue);
        QFETCH(std::optional<double>, doubleValue);
        QCOMPARE(flex.text(), text);
        QCOMPARE(flex.intValue(), intValue);
        QCOMPARE(flex.doubleValue(), doubleValue);
    }

    // The id must be a whole JSON number within qint64. Other known keys may be missing or null,
    // but a wrong type in one of them refuses the whole user.
    void user_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("id only") << R"({"id":5})" << true;
        QTest::newRow("all keys") << R"({"id":5,"email":"a@b.ro","role":"ADMIN","is_demo":false,"extra":[1]})" << true;
        QTest::newRow("no id") << R"({"email":"a@b.ro"})" << false;
        QTest::newRow("null id") << R"({"id":null})" << false;
        QTest::newRow("id as text") << R"({"id":"5"})" << false;
        QTest::newRow("fractional id") << R"({"id":5.5})" << false;
        // This is 2^63, one more than qint64 can hold; it must be refused, not wrapped or rounded.
        QTest::newRow("id beyond int64") << R"({"id":9223372036854775808})" << false;
        QTest::newRow("demo flag as number") << R"({"id":5,"is_demo":0})" << false;
        QTest::newRow("role as number") << R"({"id":5,"role":1})" << false;
        QTest::newRow("null optional") << R"({"id":5,"role":null})" << true;
        QTest::newRow("not an object") << R"([{"id":5}])" << false;
    }
    void user()
    {
        QFETCH(QString, json);
        QFETCH(bool, decodes);
        const auto u = User::fromJson(test::json(json.toUtf8().constData()));
        QCOMPARE(u.has_value(), decodes);
        // A refused user has no value to dereference. The rows that decode all carry id 5, so a
        // new one must do so too.
        if (decodes)
            QCOMPARE(u->id, 5);
    }

    // No key is required here, so "{}" decodes, but a key with the wrong type fails the whole
    // reply, also when the fault is inside the nested user or consent.
    void authResponse_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("empty") << "{}" << true;
        QTest::newRow("sign-in reply")
            << R"({"success":true,"user":{"id":7,"role":"ADMIN"},"csrf_token":"t","can_personal":true,
                  "personal_mode":false,"consent":{"required":false,"terms_version":"3"},"profile":{}})"
            << true;
        QTest::newRow("profile array") << R"({"profile":[]})" << false;
        QTest::newRow("profile text") << R"({"profile":"x"})" << false;
        QTest::newRow("profile null") << R"({"profile":null})" << true;
        QTest::newRow("can_personal number") << R"({"can_personal":1})" << false;
        QTest::newRow("can_personal null") << R"({"can_personal":null})" << true;
        QTest::newRow("user demo flag number") << R"({"user":{"id":1,"is_demo":0}})" << false;
        QTest::newRow("user without id") << R"({"user":{}})" << false;
        QTest::newRow("consent wrong type") << R"({"consent":{"required":"yes"}})" << false;
        QTest::newRow("csrf number") << R"({"csrf_token":5})" << false;
    }
    void authResponse()
    {
        QFETCH(QString, json);
        QFETCH(bool, decodes);
        QCOMPARE(AuthResponse::fromJson(test::json(json.toUtf8().constData())).has_value(), decodes);
    }

    // Profile values keep the JSON type they came with: "180" stays text while 80 is an integer.
    void profileValues()
    {
        const auto a = AuthResponse::fromJson(
            test::json(R"({"profile":{"height":"180","weight":80,"audio_rest":true,"phone":null,"tags":["a"]}})"));
        // Stops the test before the dereference below if either the reply or its profile is
        // absent.
        QVERIFY(a && a->profile);
        const FlexMap& p = *a->profile;
        QCOMPARE(p.value("height").kind(), Flex::Kind::String);
        QCOMPARE(p.value("weight").kind(), Flex::Kind::Int);
        QCOMPARE(p.value("audio_rest").kind(), Flex::Kind::Bool);
        QCOMPARE(p.value("phone").kind(), Flex::Kind::Null);
        QCOMPARE(p.value("tags").kind(), Flex::Kind::Null);
        // Null values and the list, which also turns into Null, keep their keys, so all five
        // entries count.
        QCOMPARE(p.size(), 5);
    }

    // The path joins the keys from the outside in with dots, so a fault in a nested record names
    // the parent as well.
    void errorPathsNameTheField()
    {
        const auto a = AuthResponse::fromJson(test::json(R"({"user":{"id":"x"}})"));
        QVERIFY(!a);
        QCOMPARE(a.error().path, "user.id");
    }

    void smallRecords()
    {
        // JSON may write a slash as \/; the parsed address must hold plain slashes.
        const auto l = LegalVersionsResponse::fromJson(
            test::json(R"({"terms_version":"2","privacy_version":"3","terms_url":"https:\/\/x\/t","privacy_url":"https:\/\/x\/p"})"));
        QVERIFY(l);
        QCOMPARE(l->termsURL, "https://x/t");
        QVERIFY(!LegalVersionsResponse::fromJson(test::json(R"({"terms_version":2})")));

        const auto e = APIErrorBody::fromJson(test::json(R"({"error":"Parolă greșită","code":"BAD","suggest_access":"x"})"));
        QVERIFY(e);
        QCOMPARE(e->error, QStringLiteral("Parolă greșită"));
        QCOMPARE(e->suggestAccess, "x");
        // An object under "error" is refused, not flattened into text.
        QVERIFY(!APIErrorBody::fromJson(test::json(R"({"error":{"message":"x"}})")));
    }

    // Replies that are not what they should be yield an error, never a crash.
    void hostileReplies_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("html") << QByteArray("<html><body>502 Bad Gateway</body></html>");
        QTest::newRow("truncated") << QByteArray(R"({"success":true,"user":{"id":)");
        // Deep and never closed: the decoder must give up with an error instead of exhausting the
        // stack.
        QTest::newRow("deep nesting") << QByteArray(100000, '[');
        QTest::newRow("deep objects") << QByteArray(R"({"user":)").repeated(5000);
        // No finite double holds 1e999, so it cannot pass as an id.
        QTest::newRow("huge number") << QByteArray(R"({"user":{"id":1e999}})");
        // One mebibyte of a byte that cannot occur in UTF-8.
        QTest::newRow("garbage") << QByteArray(1 << 20, '\xff');
        // Valid JSON, unlike the rows above it that break off or are no JSON at all; it fails
        // because the reply is not an object.
        QTest::newRow("array") << QByteArray("[1,2,3]");
    }
    void hostileReplies()
    {
        QFETCH(QByteArray, bytes);
        const auto a = decodeReply<AuthResponse>(bytes);
        QVERIFY(!a);
        // The error must also have a readable text, whichever stage refused the bytes.
        QVERIFY(!a.error().toString().isEmpty());
    }
};

// The models need no window system, so a core application is enough.
QTEST_GUILESS_MAIN(TestAccount)
#include "tst_account.moc"
