// The sign-in and registration flows without widgets: their controllers against the local web
// service, state by state.
#include "api/auth_store.h"
#include "app/login_controller.h"
#include "app/login_logic.h"
#include "app/register_controller.h"
#include "support/app_fixture.h"
#include "support/server/test_server.h"

#include <QSignalSpy>
#include <QtTest>

using namespace ztl;
namespace sample = ztl::test::sample;

// Drives LoginController and RegisterController through their public calls, then compares the
// state they publish with the requests the test server recorded. Qt Test runs init() and cleanup()
// around every data row, so request counts and first() concern that row alone. The cases share one
// pattern: call the controller, check the busy state at once, let a QTRY macro run the event loop
// until the answer lands, then check the outcome. Canned replies are queued on the server before
// the call they are meant for, and a signal spy is created just before the changes it has to
// count.
class TestAuthControllers : public test::AppTestCase {
    Q_OBJECT

    static registration::Form filledForm()
    {
        // These fields are enough for canSubmit() once the legal versions are loaded: submission()
        // sees it go from false to true on setForm() alone.
        registration::Form form;
        form.accountType = QStringLiteral("CLIENT");
        form.firstName = QStringLiteral(" Ana ");
        form.lastName = QStringLiteral("Pop");
        form.email = QStringLiteral("ana.noua@b.ro");
        form.gender = QStringLiteral("FEMALE");
        form.password = QStringLiteral("parola-sigura");
        form.acceptTerms = true;
        form.ackPrivacy = true;
        return form;
    }

private slots:
    void init()
    {
        startApp();
        api->setTimeouts(3000, 3000);
    }
    void cleanup() { stopApp(); }

    // --- Sign-in --------------------------------------------------------------------------

    void signInOutcomes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("error");   // empty: none
        QTest::addColumn<QString>("pending"); // empty: not waiting for verification
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("signed in") << QString::fromUtf8(sample::trainer.email)
                                   << QString::fromUtf8(sample::trainer.password) << QString() << QString() << true;
        // Qt Test turns a plain literal into a QString, which suits these columns; a QByteArray
        // column, as in the tables further down, needs its value wrapped explicitly.
        QTest::newRow("wrong password") << QString::fromUtf8(sample::trainer.email) << "nope"
                                        << "Email sau parolă incorectă." << QString() << false;
        QTest::newRow("not verified: the trimmed address waits")
            << "\t unverified@zentrel.example  " << QString::fromUtf8(sample::unverified.password) << QString()
            << "unverified@zentrel.example" << false;
    }
    void signInOutcomes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, password);
        QFETCH(QString, error);
        QFETCH(QString, pending);
        QFETCH(bool, signedIn);
        LoginController login(*auth, *api);
        // The spy has to exist before the setters run, since their two signals are part of the
        // expected four.
        QSignalSpy changes(&login, &LoginController::changed);
        login.setEmail(typed);
        login.setPassword(password);
        QVERIFY(login.canSignIn());

        login.signIn();
        // No event has been processed since signIn(), so the phase must change inside the call
        // itself. That is what turns canSignIn() off before a second press could send another
        // request.
        QVERIFY(login.state().phase == LoadPhase::Loading);
        QVERIFY(!login.canSignIn());
        QTRY_VERIFY(login.state().phase != LoadPhase::Loading);
        // The phase and its result must arrive in one signal: with a wrong password, leaving
        // Loading and setting the error separately would make five.
        QCOMPARE(changes.size(), 4); // two fields, start, outcome
        // A missing error and an empty one compare equal here, which lets an empty column stand
        // for none.
        QCOMPARE(login.state().error.value_or(QString()), error);
        QCOMPARE(login.state().awaitingVerification, !pending.isEmpty());
        QCOMPARE(login.state().pendingEmail, pending);
        QCOMPARE(auth->state() == AuthStore::State::LoggedIn, signedIn);
        QCOMPARE(server->requests("auth_login").first().json().value("email").toString(), typed.trimmed());
    }

    // An address the client refuses is what the sign-in says; once the address is corrected
    // that error goes, and the next sign-in reaches the new one.
    void oldServersErrorGoesWithItsAddress()
    {
        const QString good = api->baseURL();
        api->setBaseURL("http://example.com");
        LoginController login(*auth, *api);
        login.setEmail(QString::fromUtf8(sample::trainer.email));
        login.setPassword(QString::fromUtf8(sample::trainer.password));
        login.signIn();
        QTRY_VERIFY(login.state().phase != LoadPhase::Loading);
        QCOMPARE(login.state().error, std::optional<QString>("Adresa serverului trebuie să înceapă cu https://."));
        QCOMPARE(server->requests("auth_login").size(), 0);

        // Created after the failed attempt, so it counts only what the address change causes.
        QSignalSpy changes(&login, &LoginController::changed);
        // The controller is not called here; it has to follow the API client's address by itself,
        // and before setBaseURL() returns, because the next check does not wait.
        api->setBaseURL(good);
        QCOMPARE(login.state().error, std::nullopt);
        QCOMPARE(changes.size(), 1);
        // The email and password are not typed again, so this also relies on the fields surviving
        // both the failure and the address change.
        login.signIn();
        QTRY_COMPARE(auth->state(), AuthStore::State::LoggedIn);
        QCOMPARE(server->requests("auth_login").size(), 1);
    }

    void resendVerification_data()
    {
        QTest::addColumn<int>("status"); // 0: the service's own answer
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("sent") << 0 << QByteArray() << login::resendSentText();
        QTest::newRow("refused") << 429 << QByteArray("{\"error\":\"Prea multe cereri.\"}") << "Prea multe cereri.";
        // The reply is valid JSON with a success status, but its value is a boolean instead of a
        // text, so it must end as an invalid answer and not as a sent message.
        QTest::newRow("not an object of texts") << 200 << QByteArray("{\"success\":true}")
                                                << "Răspuns invalid de la server.";
    }
    void resendVerification()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        LoginController login(*auth, *api);
        // The count of one request further down also covers this call: had it sent anything, there
        // would be two.
        login.resendVerification(); // nothing pending: nothing sent
        QVERIFY(!login.state().resendBusy);

        login.setEmail(QString::fromUtf8(sample::unverified.email));
        login.setPassword(QString::fromUtf8(sample::unverified.password));
        login.signIn();
        QTRY_VERIFY(login.state().awaitingVerification);
        // Despite its name, failNext() also serves status 200 with a chosen body. Status 0 skips
        // it and lets the service answer.
        if (status != 0)
            (*server)->failNext("resend_verification", status, reply);
        login.resendVerification();
        QVERIFY(login.state().resendBusy);
        QVERIFY(!login.state().resendMessage);
        QTRY_VERIFY(!login.state().resendBusy);
        // Success and failure texts share this one field, so a single column covers both.
        QCOMPARE(login.state().resendMessage.value_or(QString()), message);
        const auto sent = server->requests("resend_verification");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json(), QJsonObject({{"email", QString::fromUtf8(sample::unverified.email)}}));

        // Back to the form: the typed fields stay, the pending address and outcome go.
        login.backToSignIn();
        QVERIFY(!login.state().awaitingVerification);
        QVERIFY(login.state().pendingEmail.isEmpty());
        QVERIFY(!login.state().resendMessage);
        QCOMPARE(login.state().email, QString::fromUtf8(sample::unverified.email));
        login.resendVerification();
        // Gives a request time to reach the server before the count is read; checking immediately
        // would pass even if one were on its way.
        QTest::qWait(50);
        QCOMPARE(server->requests("resend_verification").size(), 1);
    }

    // --- Registration ---------------------------------------------------------------------

    // The trainers first, then the legal versions; stopped loads drop their answers.
    void loadsOfOneAppearance()
    {
        RegisterController registration(*api, QStringLiteral("CLIENT"));
        registration.startLoads();
        // The legal versions are requested last, so once they are present the trainers have been
        // answered too.
        QTRY_VERIFY(registration.state().legal.has_value());
        QVERIFY(!registration.state().trainers.isEmpty());
        QStringList routes;
        for (const auto& request : server->requests())
            routes.append(request.route());
        QCOMPARE(routes, QStringList({"trainers_public", "legal_versions"}));

        // The log is emptied so that the wait below sees the second load's request. The queued
        // reply has an empty trainer list: if it were applied after the stop, the trainers kept
        // from the first load would vanish and the check would notice.
        server->clearRequests();
        (*server)->failNext("trainers_public", 200, "{\"trainers\":[]}");
        (*server)->delayNext("trainers_public", 200);
        QSignalSpy changes(&registration, &RegisterController::changed);
        registration.startLoads();
        // Stopping must happen while the request is in flight; before it reached the server there
        // would be no answer to drop.
        QVERIFY(server->waitForRequests("trainers_public"));
        registration.stopLoads();
        // Outlasts the delay of 200 put on the reply, so the dropped answer has had its chance to
        // arrive.
        QTest::qWait(400);
        // The second request starts only from the first one's answer, so a stopped load must never
        // get to it.
        QCOMPARE(server->requests("legal_versions").size(), 0);
        QVERIFY(!registration.state().trainers.isEmpty());
        QCOMPARE(changes.size(), 0);
    }

    void submission_data()
    {
        QTest::addColumn<int>("status"); // 0: the service's own answer
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("success"); // empty: the form stays
        QTest::addColumn<QString>("error");   // empty: none
        QTest::newRow("confirmation") << 200 << QByteArray("{\"success\":true,\"message\":\"Verifică emailul.\"}")
                                      << "Verifică emailul." << QString();
        // A success without a message sets neither text, so submitting ends with the form still in
        // place and no error.
        QTest::newRow("no message") << 200 << QByteArray("{\"success\":true}") << QString() << QString();
        QTest::newRow("refused") << 409 << QByteArray("{\"error\":\"Există deja un cont.\"}") << QString()
                                 << "Există deja un cont.";
    }
    void submission()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, success);
        QFETCH(QString, error);
        RegisterController registration(*api, QStringLiteral("CLIENT"));
        registration.startLoads();
        QTRY_VERIFY(registration.state().legal.has_value());
        // The legal versions are already loaded here, so only the unfilled form can hold
        // submission back.
        QVERIFY(!registration.canSubmit());
        registration.setForm(filledForm());
        QVERIFY(registration.canSubmit());

        (*server)->failNext("auth_register", status, reply);
        registration.submit();
        QVERIFY(registration.state().submitting);
        QVERIFY(!registration.canSubmit());
        registration.submit(); // while one runs: nothing
        QTRY_VERIFY(!registration.state().submitting);
        QCOMPARE(registration.state().successMessage.value_or(QString()), success);
        QCOMPARE(registration.state().error.value_or(QString()), error);
        const auto sent = server->requests("auth_register");
        // One request proves that the second submit() was ignored.
        QCOMPARE(sent.size(), 1);
        // The body carries the versions just loaded.
        QCOMPARE(sent.first().json(), registration::requestBody(filledForm(), registration.state().legal));
        // Without this, the comparison above would also hold for two bodies that both lack a terms
        // version.
        QVERIFY(registration.state().legal->termsVersion.has_value());
    }
};

// Runs on a QCoreApplication, which supplies the event loop that the requests and waits need
// without a display.
QTEST_GUILESS_MAIN(TestAuthControllers)
#include "tst_auth_controllers.moc"
