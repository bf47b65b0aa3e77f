/*
 * Runs the development server and talks to it over real HTTP, checking both the answers a client
 * gets and the accounts, sessions and requests the server keeps. init() makes a new server for
 * each test row; the tests set its state and faults directly and send requests through Http, which
 * has its own cookies. Http::login() must come before a post() that needs a CSRF token, as it
 * stores the token that post() sends. program() is the exception in that it starts the stand-alone
 * executable as a child process.
 */
#include "support/child_process.h"
#include "support/server/test_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ztl;
using dev::Fault;

namespace {

// What the tests need from a finished reply, taken out so that the reply itself can be deleted.
// Status 0 means that no HTTP answer arrived, for example after a dropped connection; error then
// tells the reason.
struct Answer {
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QList<QNetworkReply::RawHeaderPair> headers;

    // const, so that ["a"]["b"] reads rather than makes references.
    const QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    // Header names have no letter case in HTTP, hence the comparison. A missing header and one
    // with an empty value both give an empty result.
    QByteArray header(const QByteArray& name) const
    {
        for (const auto& [key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return {};
    }
};

// A bare HTTP client with its own cookie jar, as the application has one.
class Http {
public:
    explicit Http(QUrl base) : m_base(std::move(base)) {}

    // The token post() sends, where empty means no header at all. Only login() fills it; tests
    // overwrite it to send a forged, foreign or renewed one.
    QByteArray csrf;
    // Goes out with each request while set, not just with the login, because auth_me is expected
    // to report the mode as well.
    bool personal = false;

    Answer send(const QByteArray& method, const QString& target, const QByteArray& body = {},
                const QList<std::pair<QByteArray, QByteArray>>& headers = {})
    {
        // Base and target are joined as text, so the target can bring its own query. Strict mode
        // does not repair a malformed address, so a mistake in a test's target isn't hidden.
        QNetworkRequest request(QUrl(m_base.toString() + target, QUrl::StrictMode));
        // A transfer that stalls for 10 seconds ends by itself, before the 15 seconds of the wait
        // below run out. abort() then covers what is left and finishes the reply, so that its
        // fields can be read in each case.
        request.setTransferTimeout(10000);
        if (personal)
            request.setRawHeader("X-Ztl-Mode", "personal");
        for (const auto& [key, value] : headers)
            request.setRawHeader(key, value);
        // Set after the caller's headers, so a POST goes out as JSON whatever they say.
        if (method == "POST")
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        // The custom form takes the method as bytes, so one path serves GET and POST, and a test
        // table can name the method.
        QNetworkReply* reply = m_nam.sendCustomRequest(request, method, body);
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 15000))
            reply->abort();
        Answer answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.error = reply->error();
        answer.body = reply->readAll();
        answer.headers = reply->rawHeaderPairs();
        // Must come after the last read. The reply is deleted once control is back in an event
        // loop, not at this line.
        reply->deleteLater();
        return answer;
    }
    Answer get(const QString& action, const QString& query = {})
    {
        // The query is appended as it stands, so a caller has to percent-encode it.
        return send("GET", "/api.php?action=" + action + (query.isEmpty() ? "" : "&" + query));
    }
    Answer post(const QString& action, const QJsonObject& body)
    {
        QList<std::pair<QByteArray, QByteArray>> headers;
        if (!csrf.isEmpty())
            headers.append({"X-CSRF-Token", csrf});
        return send("POST", "/api.php?action=" + action,
                    QJsonDocument(body).toJson(QJsonDocument::Compact), headers);
    }
    // Signs in as a trainer application does. The cookie jar keeps the session cookie by itself;
    // the CSRF token comes in the JSON body and is kept only on success, so a refused login leaves
    // an older token in place.
    Answer login(const test::sample::Credentials& account)
    {
        const Answer answer = post("auth_login", {{"email", account.email},
                                                  {"password", account.password},
                                                  {"access_type", "trainer"}});
        if (answer.status == 200)
            csrf = answer.json()["csrf_token"].toString().toLatin1();
        return answer;
    }
    // Reads what the jar would send to the server now. It is empty before a login and after an
    // answer that clears the cookie.
    QByteArray sessionCookie()
    {
        for (const QNetworkCookie& c : m_nam.cookieJar()->cookiesForUrl(m_base)) {
            if (c.name() == "PHPSESSID")
                return c.value();
        }
        return {};
    }

private:
    QUrl m_base;
    QNetworkAccessManager m_nam;
};

// "a.0.b" walks objects by key and arrays by index.
QJsonValue at(const QJsonValue& root, const QString& path)
{
    QJsonValue value = root;
    // Cutting at each dot means that a key which itself contains a dot can't be reached.
    for (const QString& part : path.split('.')) {
        bool isIndex = false;
        const int index = part.toInt(&isIndex);
        // A number is an index only where the value is an array; in an object "0" is still a key.
        // A step that leads nowhere gives Undefined and the walk goes on from there, so a wrong
        // path ends in a failed comparison and not in a crash. "trainers.1.last_name" takes the
        // key, then the second element, then its key.
        value = isIndex && value.isArray() ? value.toArray().at(index) : value.toObject().value(part);
    }
    return value;
}

// A body that auth_register accepts as it stands. registration() changes one key of it per row, so
// that a refusal has one known cause.
QJsonObject registrationBody()
{
    return {{"first_name", "Maria"},    {"last_name", "Pop"},           {"email", "maria@zentrel.example"},
            {"password", "Parola-Lunga-1"}, {"phone", ""},              {"account_type", "CLIENT"},
            {"gender", "FEMALE"},       {"trainer_id", 0},              {"terms_accepted", true},
            {"terms_version", "2.1"},   {"privacy_acknowledged", true}, {"privacy_version", "1.3"}};
}

} // namespace

class TestDevServer : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestServer> m_server;
    // Two levels are in use: server() with a dot gives the addresses and the recorded requests,
    // with an arrow it reaches the accounts, sessions, faults and handlers behind it.
    test::TestServer& server() { return *m_server; }
    // Http holds a QNetworkAccessManager and so can be neither copied nor moved. Returning it
    // works because the object is built directly in the caller's variable.
    Http http() { return Http(m_server->baseUrl()); }

private slots:
    // A fresh server per test row: no state leaks from one case into the next.
    void init() { m_server = std::make_unique<test::TestServer>(); }
    // QtTest calls this after a failed test too, so the server is gone in that case as well.
    void cleanup() { m_server.reset(); }

    void login_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("code");
        using namespace test::sample;
        QTest::newRow("trainer") << trainer.email << trainer.password << 200 << "ADMIN" << "";
        QTest::newRow("superadmin") << superadmin.email << superadmin.password << 200 << "SUPERADMIN" << "";
        // The service signs clients in; refusing them is the desktop client's business.
        QTest::newRow("client") << client.email << client.password << 200 << "CLIENT" << "";
        QTest::newRow("solo") << solo.email << solo.password << 200 << "SOLO" << "";
        // The address is matched without regard to letter case.
        QTest::newRow("e-mail letter case") << "Trainer@Zentrel.EXAMPLE" << trainer.password << 200 << "ADMIN" << "";
        // A wrong password and an unknown address get the same status, so the answer does not tell
        // whether an account exists.
        QTest::newRow("wrong password") << trainer.email << "Antrenor-2023!" << 401 << "" << "";
        QTest::newRow("unknown e-mail") << "nobody@zentrel.example" << trainer.password << 401 << "" << "";
        // Not 401/403: the client reads the code from any other status.
        QTest::newRow("unverified") << unverified.email << unverified.password << 400 << "" << "EMAIL_NOT_VERIFIED";
        // An incomplete request is 400, not 401, so it is not taken for wrong credentials.
        QTest::newRow("empty password") << trainer.email << "" << 400 << "" << "";
    }
    void login()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(int, status);
        QFETCH(QString, role);
        QFETCH(QString, code);
        Http client = http();
        const Answer answer = client.post(
            "auth_login", {{"email", email}, {"password", password}, {"access_type", "trainer"}});
        QCOMPARE(answer.status, status);
        const QJsonObject body = answer.json();
        // Asked before the two outcomes part, as it shows for both whether the login left a
        // session: 401 after a refusal, 200 after a success.
        const Answer me = client.get("auth_me");

        if (status != 200) {
            QVERIFY(answer.header("Set-Cookie").isEmpty());
            QVERIFY(!body["error"].toString().isEmpty());
            // A missing code reads as empty text, so the rows with an empty code also check that
            // none is sent.
            QCOMPARE(body["code"].toString(), code);
            if (status == 401) // a relogin deletes stored credentials on this word
                QVERIFY(body["error"].toString().contains("incorect", Qt::CaseInsensitive));
            QCOMPARE(me.status, 401);
            // Refused attempts are not counted, so tests can use the count to see how often a
            // client really signed in.
            QCOMPARE(server()->loginCount(), 0);
            return;
        }
        const QByteArray cookie = answer.header("Set-Cookie");
        QVERIFY2(cookie.startsWith("PHPSESSID=") && cookie.contains("HttpOnly")
                     && cookie.contains("Path=/"),
                 cookie.constData());
        QCOMPARE(body["user"]["role"].toString(), role);
        // The JSON types are checked besides the values: an id sent as text or a flag sent as 0
        // would fail.
        QVERIFY(body["user"]["id"].isDouble());
        QVERIFY(body["user"]["is_demo"].isBool());
        QVERIFY(body["profile"].isObject());
        QVERIFY(body["can_personal"].isBool());
        // Compared as a JSON value, since toBool() would read a missing key as false and pass.
        QCOMPARE(body["personal_mode"], QJsonValue(false));
        QCOMPARE(body["consent"]["terms_version"].toString(), "2.1");
        QVERIFY(body["csrf_token"].toString().size() >= 32);
        QCOMPARE(server()->loginCount(), 1);

        // The cookie alone carries the session to the next request.
        QCOMPARE(me.status, 200);
        QCOMPARE(me.json()["user"], body["user"]);
        QCOMPARE(me.json()["csrf_token"], body["csrf_token"]);
    }

    void sessionRequired_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("cookie");
        QTest::newRow("auth_me, no cookie") << QByteArray("GET") << "auth_me" << QByteArray();
        // A well-formed cookie that the server never issued must count as no session.
        QTest::newRow("auth_me, stale cookie") << QByteArray("GET") << "auth_me" << QByteArray("PHPSESSID=0123abcd");
        QTest::newRow("push_register, no cookie") << QByteArray("POST") << "push_register" << QByteArray();
    }
    void sessionRequired()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, action);
        QFETCH(QByteArray, cookie);
        QList<std::pair<QByteArray, QByteArray>> headers;
        if (!cookie.isEmpty())
            headers.append({"Cookie", cookie});
        // The body is a valid registration, so the 401 can only come from the missing session.
        const QByteArray body = method == "POST" ? "{\"token\":\"ab\",\"platform\":\"ios\"}" : "";
        // A new Http has an empty jar, so the server sees the cookie of the row or none at all.
        const Answer answer = http().send(method, "/api.php?action=" + action, body, headers);
        QCOMPARE(answer.status, 401);
        QVERIFY(!answer.json()["error"].toString().isEmpty());
    }

    void csrf_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<int>("status");
        QTest::newRow("none") << "none" << 403;
        QTest::newRow("wrong") << "wrong" << 403;
        QTest::newRow("another session's") << "other" << 403;
        QTest::newRow("own") << "own" << 200;
    }
    void csrf()
    {
        QFETCH(QString, token);
        QFETCH(int, status);
        Http trainer = http();
        // The second login supplies a token that is genuine but belongs to another session, which
        // a check for known tokens alone would accept.
        Http other = http();
        QCOMPARE(trainer.login(test::sample::trainer).status, 200);
        QCOMPARE(other.login(test::sample::trainer2).status, 200);
        const QByteArray own = trainer.csrf;
        // The table can only name the tokens, as they exist only after the logins above. "none"
        // gives an empty one, for which post() leaves the header out.
        trainer.csrf = token == "own" ? own : token == "other" ? other.csrf
                     : token == "wrong" ? QByteArray("0123456789abcdef")
                                        : QByteArray();

        const Answer answer = trainer.post("push_register", {{"token", "0aff"}, {"platform", "ios"}});
        QCOMPARE(answer.status, status);
        // Refers to the server's own list rather than the answer, so the 403 rows also prove that
        // nothing was stored.
        const auto& tokens = server()->data().accountById(test::sample::trainer.id)->pushTokens;
        if (status == 403) {
            QVERIFY2(answer.body.contains("CSRF"), answer.body.constData());
            QVERIFY(tokens.isEmpty());
        } else {
            QCOMPARE(answer.json()["success"], QJsonValue(true));
            // The pairs hold platform first, then token, the reverse of the sequence in the
            // request.
            QCOMPARE(tokens, (QList<std::pair<QString, QString>>{{"ios", "0aff"}}));
        }
    }

    void personalMode_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("header");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("personal");
        using namespace test::sample;
        QTest::newRow("trainer, personal") << trainer.email << trainer.password << true << "SOLO" << true;
        QTest::newRow("trainer, normal") << trainer.email << trainer.password << false << "ADMIN" << false;
        // An account without personal mode is not refused for the header; it gets its normal role
        // and personal_mode false.
        QTest::newRow("trainer without personal mode") << trainer2.email << trainer2.password << true << "ADMIN" << false;
        QTest::newRow("client") << client.email << client.password << true << "CLIENT" << false;
    }
    void personalMode()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, header);
        QFETCH(QString, role);
        QFETCH(bool, personal);
        Http client = http();
        client.personal = header;
        // constData() points into these two arrays, so they have to stay alive while login() runs.
        // The id of 0 has no effect, because login() sends only the e-mail and the password.
        const QByteArray e = email.toLatin1(), p = password.toLatin1();
        const Answer login = client.login({0, e.constData(), p.constData()});
        QCOMPARE(login.status, 200);
        // The login answer and a later auth_me must agree, as a client may take its role from
        // either.
        for (const Answer& answer : {login, client.get("auth_me")}) {
            QCOMPARE(answer.status, 200);
            QCOMPARE(answer.json()["user"]["role"].toString(), role);
            QCOMPARE(answer.json()["personal_mode"].toBool(), personal);
        }
    }

    void sessionControl()
    {
        Http client = http();
        QCOMPARE(client.login(test::sample::trainer).status, 200);

        // The jar still holds the cookie; it is the server that no longer knows the session.
        server()->expireSessions();
        QCOMPARE(client.get("auth_me").status, 401);
        // This login carries the CSRF token of the ended session and must succeed all the same.
        QCOMPARE(client.login(test::sample::trainer).status, 200);
        // The count covers the server's whole life: 1 + 1 = 2, and ending the sessions does not
        // set it back.
        QCOMPARE(server()->loginCount(), 2);
        QCOMPARE(client.get("auth_me").status, 200);

        server()->invalidateCsrfTokens();
        // Built once and sent twice, so the token in the header is the only difference between the
        // 403 and the 200.
        const QJsonObject push{{"token", "0aff"}, {"platform", "ios"}};
        const Answer rejected = client.post("push_register", push);
        QCOMPARE(rejected.status, 403);
        QVERIFY(rejected.body.contains("CSRF"));
        // The session itself survives; auth_me hands out the new token.
        const QByteArray renewed = client.get("auth_me").json()["csrf_token"].toString().toLatin1();
        QVERIFY(!renewed.isEmpty() && renewed != client.csrf);
        // get() does not touch the stored token, so the new one has to be put in place by hand.
        client.csrf = renewed;
        QCOMPARE(client.post("push_register", push).status, 200);
    }

    void logout()
    {
        Http client = http();
        QCOMPARE(client.login(test::sample::trainer).status, 200);
        // Kept aside now, because the logout answer removes it from the jar and the test needs it
        // afterwards.
        const QByteArray cookie = client.sessionCookie();
        QVERIFY(!cookie.isEmpty());
        const QByteArray token = client.csrf;

        // A refused logout must leave the session alone, which the auth_me after it confirms.
        client.csrf = "forged";
        QCOMPARE(client.post("auth_logout", {}).status, 403);
        QCOMPARE(client.get("auth_me").status, 200);

        client.csrf = token;
        const Answer answer = client.post("auth_logout", {});
        QCOMPARE(answer.status, 200);
        QVERIFY(client.sessionCookie().isEmpty()); // the answer clears the cookie
        // The old cookie is sent by hand, past the emptied jar. That proves the session has ended
        // on the server and was not merely forgotten by the client.
        const Answer stale = client.send("GET", "/api.php?action=auth_me", {},
                                         {{"Cookie", "PHPSESSID=" + cookie}});
        QCOMPARE(stale.status, 401);
        // Without a session there is nothing to end, and nothing to refuse.
        QCOMPARE(client.post("auth_logout", {}).status, 200);
    }

    void registration_data()
    {
        // One change per row to the complete body; an empty key leaves the body as it is.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value"); // Undefined removes the key
        QTest::addColumn<int>("status");
        QTest::newRow("complete") << "" << QJsonValue() << 200;
        QTest::newRow("trainer account, no gender") << "account_type" << QJsonValue("ADMIN") << 200;
        // Twelve characters pass without a digit or punctuation. Together with the 11 of
        // "Parola-1234" below, which are refused, this puts the minimum at 12.
        QTest::newRow("12 letters with diacritics") << "password" << QJsonValue("ăâîșțăâîșțăâ") << 200;
        QTest::newRow("11 characters") << "password" << QJsonValue("Parola-1234") << 400;
        QTest::newRow("public trainer chosen") << "trainer_id" << QJsonValue(6) << 200;
        QTest::newRow("trainer that is not public") << "trainer_id" << QJsonValue(2) << 400;
        // The id must be a JSON number: the text "0" is refused although the number 0 is accepted.
        QTest::newRow("trainer_id as text") << "trainer_id" << QJsonValue("0") << 400;
        QTest::newRow("terms not accepted") << "terms_accepted" << QJsonValue(false) << 400;
        QTest::newRow("privacy not acknowledged") << "privacy_acknowledged" << QJsonValue(false) << 400;
        // Consent has to be the JSON value true; a number that merely counts as true in many
        // languages is not enough.
        QTest::newRow("terms_accepted as 1") << "terms_accepted" << QJsonValue(1) << 400;
        QTest::newRow("gender missing") << "gender" << QJsonValue(QJsonValue::Undefined) << 400;
        QTest::newRow("empty first name") << "first_name" << QJsonValue("") << 400;
        QTest::newRow("unknown account type") << "account_type" << QJsonValue("TRAINER") << 400;
        // The comparison with existing accounts ignores letter case, as the login does. A taken
        // address has a status of its own, 409.
        QTest::newRow("e-mail taken") << "email" << QJsonValue("TRAINER@zentrel.example") << 409;
    }
    void registration()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(int, status);
        QJsonObject body = registrationBody();
        // Changing the account type also empties the gender, so the ADMIN row proves that such an
        // account needs none.
        if (key == "account_type")
            body["gender"] = "";
        // The casts to void give both branches one type, which the conditional operator needs:
        // remove() returns nothing, the assignment a reference.
        if (!key.isEmpty())
            value.isUndefined() ? void(body.remove(key)) : void(body[key] = value);
        // Taken before the request, so that a refusal can be shown to have added no account.
        const int before = server()->data().accounts.size();

        const Answer answer = http().post("auth_register", body);
        QCOMPARE(answer.status, status);
        if (status != 200) {
            QVERIFY(!answer.json()["error"].toString().isEmpty());
            QCOMPARE(server()->data().accounts.size(), before);
            return;
        }
        QVERIFY(answer.json()["message"].toString().contains(body["email"].toString()));
        const dev::Account* created = server()->data().accountByEmail(body["email"].toString());
        QVERIFY(created);
        // For a new account the stored role is the requested account type itself, for example
        // "ADMIN".
        QCOMPARE(created->role, body["account_type"].toString());
        QVERIFY(!created->emailVerified);
    }

    // Registration does not sign in: the new address must be verified first.
    void registeredAccountNeedsVerification()
    {
        Http client = http();
        const QJsonObject body = registrationBody();
        QCOMPARE(client.post("auth_register", body).status, 200);
        // Taken from the registration body, so both logins below use exactly what was registered
        // and differ only in whether the address is verified.
        const QJsonObject credentials{{"email", body["email"]}, {"password", body["password"]},
                                      {"access_type", "trainer"}};
        const Answer refused = client.post("auth_login", credentials);
        QCOMPARE(refused.status, 400);
        QCOMPARE(refused.json()["code"].toString(), "EMAIL_NOT_VERIFIED");

        const Answer resend = client.post("resend_verification", {{"email", body["email"]}});
        QCOMPARE(resend.status, 200);
        const QJsonObject reply = resend.json();
        QVERIFY(!reply.isEmpty());
        for (const QJsonValue& v : reply) // decoded by the client as a map of texts
            QVERIFY(v.isString());
        dev::Account* account = server()->data().accountByEmail(body["email"].toString());
        // The count covers the account's whole life; the resend alone would make it 1.
        QCOMPARE(account->verificationEmailsSent, 2);

        // Sets the flag in the server's own account, in place of opening the link from the e-mail.
        account->emailVerified = true;
        const Answer accepted = client.post("auth_login", credentials);
        QCOMPARE(accepted.status, 200);
        QCOMPARE(accepted.json()["user"]["role"].toString(), "CLIENT");
    }

    // Answered without a session.
    void publicOperations_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected"); // "{base}" stands for the server's address
        // The texts are keyed by their Romanian wording, so the path names the Romanian text and
        // the English one is expected.
        QTest::newRow("strings en") << QByteArray("GET") << "/api.php?action=strings_get&lang=en" << QByteArray() << "strings.Intră în cont" << "Sign in";
        QTest::newRow("strings ro") << QByteArray("GET") << "/api.php?action=strings_get&lang=ro" << QByteArray() << "strings.Clienți" << "Clienți";
        // A language without texts of its own gets the Romanian ones, not an error.
        QTest::newRow("strings, other language") << QByteArray("GET") << "/api.php?action=strings_get&lang=de" << QByteArray() << "strings.Clienți" << "Clienți";
        QTest::newRow("legal terms") << QByteArray("GET") << "/api.php?action=legal_versions" << QByteArray() << "terms_url" << "{base}/legal/terms.php";
        QTest::newRow("legal privacy") << QByteArray("GET") << "/api.php?action=legal_versions" << QByteArray() << "privacy_version" << "1.3";
        QTest::newRow("public trainers") << QByteArray("GET") << "/api.php?action=trainers_public" << QByteArray() << "trainers.1.last_name" << "Mărgărit";
        // An unknown address is answered with "ok" too, so the reply does not reveal which
        // accounts exist.
        QTest::newRow("resend verification") << QByteArray("POST") << "/api.php?action=resend_verification" << QByteArray("{\"email\":\"nobody@zentrel.example\"}") << "status" << "ok";
        QTest::newRow("push_diag") << QByteArray("POST") << "/api.php?action=push_diag" << QByteArray("{\"state\":\"state=2\",\"error\":\"state=2\"}") << "success" << "true";
        QTest::newRow("crash_report") << QByteArray("POST") << "/api.php?action=crash_report" << QByteArray("{\"platform\":\"ios\",\"kind\":\"crash\",\"exception\":\"Crash\"}") << "success" << "true";
        // By default the manifest names the version being built, so a client of that version finds
        // nothing newer.
        QTest::newRow("release manifest: this version") << QByteArray("GET") << "/downloads/mac/latest.json" << QByteArray() << "version" << ZTL_APP_VERSION;
    }
    void publicOperations()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, target);
        QFETCH(QByteArray, body);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        const Answer answer = http().send(method, target, body);
        QCOMPARE(answer.status, 200);
        const QJsonValue value = at(answer.json(), path);
        // Booleans are written out as text so that one text column can serve all rows; toString()
        // alone would give an empty text for them. The placeholder is filled in here because the
        // address is known only once the server runs.
        QCOMPARE(value.isBool() ? QString(value.toBool() ? "true" : "false") : value.toString(),
                 QString(expected).replace("{base}", server().baseUrlText()));
    }

    // The sample's newer release only when asked for, so that the update prompt is tried on purpose.
    void releaseManifestAnnouncesNewerOnRequest()
    {
        server()->setAnnouncesNewerRelease(true);
        // A failed QCOMPARE returns from the function at once; the guard switches the setting back
        // on that way out as well.
        auto reset = qScopeGuard([this] { server()->setAnnouncesNewerRelease(false); });
        const Answer answer = http().send("GET", "/downloads/mac/latest.json", {});
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.json()["version"].toString(), "1.1.0");
        QCOMPARE(answer.json()["url"].toString(), "https://127.0.0.1/downloads/mac/Zentrel-1.1.0.tar.gz");
    }

    void routing_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        // The codes tell the cases apart: 400 for no action or an unusable body, 404 for an
        // unknown action or path, 405 for a known one asked with the wrong method.
        QTest::newRow("no action") << QByteArray("GET") << "/api.php" << QByteArray() << 400;
        QTest::newRow("unknown action") << QByteArray("GET") << "/api.php?action=nope" << QByteArray() << 404;
        QTest::newRow("GET of a POST action") << QByteArray("GET") << "/api.php?action=auth_login" << QByteArray() << 405;
        QTest::newRow("POST of a GET action") << QByteArray("POST") << "/api.php?action=strings_get" << QByteArray("{}") << 405;
        QTest::newRow("body not JSON") << QByteArray("POST") << "/api.php?action=auth_login" << QByteArray("email=a") << 400;
        // Valid JSON is not enough, the body has to be an object.
        QTest::newRow("body a JSON array") << QByteArray("POST") << "/api.php?action=auth_login" << QByteArray("[]") << 400;
        QTest::newRow("unknown path") << QByteArray("GET") << "/index.php" << QByteArray() << 404;
        QTest::newRow("POST of the manifest") << QByteArray("POST") << "/downloads/mac/latest.json" << QByteArray("{}") << 405;
    }
    void routing()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, target);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        const Answer answer = http().send(method, target, body);
        QCOMPARE(answer.status, status);
        // Each refusal has a JSON body with a text, so a client can show an error without a
        // special case per status.
        QVERIFY(!answer.json()["error"].toString().isEmpty());
    }

    // An exact path wins over a prefix, a longer prefix over a shorter one.
    void prefixRoutes_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("served"); // which route answered
        QTest::newRow("below the prefix") << QByteArray("GET") << "/files/a.jpg" << 200 << "prefix";
        QTest::newRow("deeper") << QByteArray("GET") << "/files/x/y/a.jpg" << 200 << "prefix";
        QTest::newRow("longer prefix") << QByteArray("GET") << "/files/big/a.jpg" << 200 << "big";
        QTest::newRow("exact path") << QByteArray("GET") << "/files/big/index.json" << 200 << "exact";
        // The prefix ends in a slash, so "/files" does not begin with it and no route matches.
        QTest::newRow("the folder without its slash") << QByteArray("GET") << "/files" << 404 << "";
        // The path is known, only not for this method, hence 405 and not 404.
        QTest::newRow("POST below a GET prefix") << QByteArray("POST") << "/files/a.jpg" << 405 << "";
    }
    void prefixRoutes()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, target);
        QFETCH(int, status);
        QFETCH(QString, served);
        // Makes handlers that answer with their own name and the path they saw. The inner lambda
        // copies the pointer, and the names are string literals, so a handler stays valid after
        // this function has returned and the server still holds it.
        auto answer = [](const char* name) {
            return [name](dev::RequestContext& ctx) {
                return dev::Reply::json({{"route", name}, {"path", ctx.request.path}});
            };
        };
        // Added from the most general to the most exact, so a server that took the first match
        // would answer "prefix" for "/files/big/a.jpg" and fail.
        server()->addPrefixHandler("/files/", dev::Method::Get, answer("prefix"));
        server()->addPrefixHandler("/files/big/", dev::Method::Get, answer("big"));
        server()->addPathHandler("/files/big/index.json", dev::Method::Get, answer("exact"));
        const Answer reply = http().send(method, target, method == "POST" ? "{}" : "");
        QCOMPARE(reply.status, status);
        // An error answer has no "route", which reads as empty text and matches the empty column.
        QCOMPARE(reply.json()["route"].toString(), served);
        if (status == 200)
            QCOMPARE(reply.json()["path"].toString(), target);
        // Requests are recorded whether a route answered or not, and can be looked up by path as
        // well as by action.
        QCOMPARE(server().requests(target).size(), 1);
    }

    void scriptedAnswers_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("times");
        QTest::addColumn<QList<int>>("scripted"); // one fault per status, queued in order
        QTest::addColumn<QList<int>>("expected");
        const QString strings = "strings_get";
        // The fault is used up by the first request and the normal answer follows: 503, then 200.
        QTest::newRow("once") << strings << 1 << QList<int>{503} << QList<int>{503, 200};
        QTest::newRow("twice") << strings << 2 << QList<int>{503} << QList<int>{503, 503, 200};
        QTest::newRow("always") << strings << Fault::Always << QList<int>{503} << QList<int>{503, 503, 503};
        // Faults wait in a queue: the 500 is used up before the 401 gets its turn, and the third
        // request is answered normally.
        QTest::newRow("queued") << strings << 1 << QList<int>{500, 401} << QList<int>{500, 401, 200};
        // 304 carries no body: the same connection must still read the next answer right.
        QTest::newRow("a path, no body") << "/downloads/mac/latest.json" << 1 << QList<int>{304} << QList<int>{304, 200};
        QTest::newRow("204") << strings << 1 << QList<int>{204} << QList<int>{204, 200};
    }
    void scriptedAnswers()
    {
        QFETCH(QString, route);
        QFETCH(int, times);
        QFETCH(QList<int>, scripted);
        QFETCH(QList<int>, expected);
        for (int status : scripted)
            server()->failNext(route, status, "{\"error\":\"scripted " + QByteArray::number(status) + "\"}", times);
        // A route that begins with a slash is a path, another one the name of an action; the
        // server's fault functions get the same text.
        const QString target = route.startsWith('/') ? route : "/api.php?action=" + route;
        // One client for all requests, so that they can share a connection and a badly framed
        // answer would spoil the next one.
        Http client = http();
        QList<int> statuses;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const Answer answer = client.send("GET", target);
            statuses.append(answer.status);
            const bool hasBody = answer.status != 204 && answer.status != 304;
            // The index is that of the fault, not of its repeats, so in the "twice" and "always"
            // rows only the first body is compared.
            if (i < scripted.size() && answer.status == scripted[i] && hasBody)
                QCOMPARE(answer.json()["error"].toString(), "scripted " + QString::number(scripted[i]));
        }
        // Compared as a whole after the loop, so that a failure comes after all requests were made
        // and not at the first wrong status.
        QCOMPARE(statuses, expected);
        QCOMPARE(server().requests(route).size(), expected.size()); // scripted ones are recorded too
    }

    void delayedAnswer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("expected");
        // Status 0 in a fault means no scripted answer: the request is only delayed and then
        // handled as usual.
        QTest::newRow("normal answer") << 0 << 200;
        QTest::newRow("scripted answer") << 500 << 500;
    }
    void delayedAnswer()
    {
        QFETCH(int, status);
        QFETCH(int, expected);
        Fault fault;
        fault.delayMs = 400;
        fault.status = status;
        server()->addFault("strings_get", fault);
        QElapsedTimer timer;
        timer.start();
        const Answer answer = http().get("strings_get", "lang=en");
        // Only the lower bound is checked, since a busy machine may take longer.
        QVERIFY2(timer.elapsed() >= 400, QByteArray::number(timer.elapsed()).constData());
        QCOMPARE(answer.status, expected);
        // The connection stays usable after a delayed answer.
        Http client = http();
        // Two requests from one client, so the second can use the connection the first has left
        // open.
        QCOMPARE(client.get("strings_get").status, 200);
        QCOMPARE(client.get("strings_get").status, 200);
    }

    // The normal answer of a delayed request reflects the state when it is sent.
    void delayedAnswerSeesLaterState()
    {
        Http client = http();
        QCOMPARE(client.login(test::sample::trainer).status, 200);
        server()->delayNext("auth_me", 300);
        // Fires at 50 ms, inside the 300 ms delay, so the session ends between the arrival of the
        // request and its answer. Handled at sending time, the request finds no session and gets
        // 401. With the server as context object the timer is dropped if the server goes first.
        QTimer::singleShot(50, &server().server(), [this] { server()->expireSessions(); });
        QCOMPARE(client.get("auth_me").status, 401);
    }

    // A request that acts at once is carried out on arrival, only its answer waits: the answer
    // is of the state it found (a service that stored a change and then hung).
    void lateAnswerActsAtOnce()
    {
        Http client = http();
        QCOMPARE(client.login(test::sample::trainer).status, 200);
        Fault late;
        late.delayMs = 300;
        // The sole difference to the test above: the same expiry at 50 ms no longer matters, as
        // the request was handled on arrival while the session still existed.
        late.actsAtOnce = true;
        server()->addFault("auth_me", late);
        QTimer::singleShot(50, &server().server(), [this] { server()->expireSessions(); });
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(client.get("auth_me").status, 200);
        // Without this check an answer sent at once, before the sessions end, would give 200 as
        // well.
        QVERIFY2(timer.elapsed() >= 300, QByteArray::number(timer.elapsed()).constData());
    }

    // Qt resends a request by itself once when the connection closes before any answer, so a
    // single drop goes unnoticed by the client; the header tells test writers to drop twice.
    void droppedConnection_data()
    {
        QTest::addColumn<int>("times");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("recorded");
        // The server records the dropped request and Qt's resend, hence 2 although the test sends
        // one.
        QTest::newRow("once: Qt's own resend succeeds") << 1 << 200 << 2;
        // The second drop hits the resend, after which Qt gives up and no status arrives.
        QTest::newRow("twice: the client sees it") << 2 << 0 << 2;
        // Still 2 recorded: Qt resends once, however long the server goes on dropping.
        QTest::newRow("always") << int(Fault::Always) << 0 << 2;
    }
    void droppedConnection()
    {
        QFETCH(int, times);
        QFETCH(int, status);
        QFETCH(int, recorded);
        Http client = http();
        QCOMPARE(client.get("strings_get").status, 200); // a reused connection, as in the app
        // Removes the request that opened the connection, which would otherwise be counted below.
        server().clearRequests();
        server()->dropNext("strings_get", times);

        const Answer answer = client.get("strings_get");
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.error, status ? QNetworkReply::NoError : QNetworkReply::RemoteHostClosedError);
        QCOMPARE(server().requests("strings_get").size(), recorded);

        // The "always" fault never runs out, so the last request would be dropped too without
        // this.
        server()->clearFaults();
        QCOMPARE(client.get("strings_get").status, 200);
    }

    void recordsRequests()
    {
        QSignalSpy received(&server().server(), &dev::DevServer::requestReceived);
        Http client = http();
        QCOMPARE(client.login(test::sample::trainer).status, 200);
        // As PHP reads a query: "+" is a blank, "%2B" a plus sign.
        QCOMPARE(client.send("GET", "/api.php?action=strings_get&plus=a%2Bb&blank=a+b&text=%C8%99").status, 200);
        QCOMPARE(client.post("push_diag", {{"state", "state=2"}, {"error", "state=2"}}).status, 200);

        // A list of its own, so the references taken from it below stay valid when the server's
        // record is cleared at the end.
        const QList<dev::RecordedRequest> all = server().requests();
        QCOMPARE(all.size(), 3);
        QCOMPARE(received.size(), 3);
        const dev::RecordedRequest& login = all[0];
        QCOMPARE(login.method, "POST");
        QCOMPARE(login.path, "/api.php");
        QCOMPARE(login.action, "auth_login");
        QCOMPARE(login.json()["email"].toString(), test::sample::trainer.email);
        // The session begins with the answer to this request, so the request itself can't carry a
        // cookie yet.
        QVERIFY(login.sessionCookie.isEmpty());

        const dev::RecordedRequest& get = all[1];
        QCOMPARE(get.queryValue("plus"), "a+b");
        QCOMPARE(get.queryValue("blank"), "a b");
        QCOMPARE(get.queryValue("text"), "ș");
        // Null, not merely empty, so a test can tell a missing parameter from one without a value.
        QVERIFY(get.queryValue("missing").isNull());
        // The raw query keeps the percent codes, for tests that check how a client encodes.
        QVERIFY(get.rawQuery.contains("plus=a%2Bb"));
        QCOMPARE(get.query.first(), (std::pair<QString, QString>("action", "strings_get")));
        QCOMPARE(get.sessionCookie, client.sessionCookie());
        // post() alone adds the token, so a GET goes without it even after a login.
        QVERIFY(!get.hasHeader("X-CSRF-Token"));

        const dev::RecordedRequest& post = all[2];
        // Looked up in lower case although it was sent in mixed case, so the lookup must ignore
        // letter case.
        QCOMPARE(post.header("x-csrf-token"), client.csrf);
        QCOMPARE(post.header("Content-Type"), "application/json");
        // QJsonObject keeps its keys sorted, so "error" comes first although the call above names
        // "state" first.
        QCOMPARE(post.body, "{\"error\":\"state=2\",\"state\":\"state=2\"}");

        QCOMPARE(server().requests("auth_login").size(), 1);
        QCOMPARE(server().requests("auth_me").size(), 0);
        server().clearRequests();
        QVERIFY(server().requests().isEmpty());
    }

    void loadsFolder_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("error"); // empty: loads
        QTest::newRow("accounts") << "accounts.json"
            << QByteArray("{\"accounts\":[{\"id\":7,\"email\":\"a@zentrel.example\",\"password\":\"pw\",\"role\":\"CLIENT\"}]}") << "";
        // A folder with other files only is refused; the accounts are required.
        QTest::newRow("no accounts.json") << "strings.json" << QByteArray("{}") << "accounts.json";
        QTest::newRow("broken JSON") << "accounts.json" << QByteArray("{\"accounts\": [") << "accounts.json";
        // The message has to name the missing field, so that the mistake in the file can be found.
        QTest::newRow("account without e-mail") << "accounts.json"
            << QByteArray("{\"accounts\":[{\"id\":7,\"password\":\"pw\",\"role\":\"CLIENT\"}]}") << "email";
    }
    void loadsFolder()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        QTemporaryDir dir;
        QFile out(dir.filePath(file));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
        // Closing writes the buffered bytes to disk; the server might otherwise read an empty or
        // partial file.
        out.close();

        // The result holds either success or a message, so error() may be read only after the
        // check that it failed.
        const auto loaded = server()->loadData(dir.path());
        QCOMPARE(loaded.has_value(), error.isEmpty());
        if (!loaded) {
            QVERIFY2(loaded.error().contains(error), qPrintable(loaded.error()));
            // A failed load must change nothing: the sample account from before can still sign in.
            QCOMPARE(Http(server().baseUrl()).login(test::sample::trainer).status, 200); // data kept
            return;
        }
        Http client = http();
        // A successful load replaces the accounts and does not add to them, so the sample trainer
        // is unknown now.
        QCOMPARE(client.login(test::sample::trainer).status, 401);
        QCOMPARE(client.login({7, "a@zentrel.example", "pw"}).status, 200);
    }

    void program()
    {
        ZTL_REQUIRE_CHILD_PROCESSES();
        QProcess process;
        // Port 0 lets the system choose a free one, so parallel runs can't collide. The real
        // address is then read from the program's output.
        process.start(DEVSERVER_PROGRAM, {"--port", "0", "--quiet"});
        QVERIFY(process.waitForStarted());
        // Waits for a complete line, since readLine() could otherwise return half an address.
        QTRY_VERIFY_WITH_TIMEOUT(process.canReadLine(), 10000);
        // The first line must be the address alone. trimmed() removes its line break, which does
        // not belong in a URL.
        const QUrl base(QString::fromUtf8(process.readLine()).trimmed());
        QCOMPARE(base.host(), "127.0.0.1");
        QVERIFY(base.port() > 0);
        QByteArray accounts;
        // The rest may arrive in pieces. The macro evaluates its expression again and again, so
        // each round adds what is new and searches all the text so far. The accounts are printed
        // even with --quiet.
        QTRY_VERIFY_WITH_TIMEOUT((accounts += process.readAll()).contains(test::sample::trainer.password), 10000);
        QCOMPARE(Http(base).login(test::sample::trainer).status, 200);
        // The server runs until it is stopped. Waiting afterwards makes sure the child has ended
        // before its QProcess is destroyed.
        process.kill();
        process.waitForFinished();

        QProcess failing;
        failing.start(DEVSERVER_PROGRAM, {"--port", "0", "--data", "/nonexistent/zentrel"});
        // A data folder that can't be loaded ends the program with code 1 instead of leaving it
        // running on the sample data. The time limit turns a program that keeps running into a
        // failure.
        QVERIFY(failing.waitForFinished(10000));
        QCOMPARE(failing.exitCode(), 1);
    }
};

// Makes a QCoreApplication, whose event loop the network classes need, and no GUI, so no display
// is required. The moc file is included because the class with Q_OBJECT is defined in a source
// file and not in a header.
QTEST_GUILESS_MAIN(TestDevServer)
#include "tst_devserver.moc"
