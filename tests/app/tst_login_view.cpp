// The sign-in screen and its password field, driven offscreen by object name against the local
// web service; its decisions checked without drawing; screenshots in both appearances.
#include "api/api_client.h"
#include "api/auth_store.h"
#include "api/language_bundle.h"
#include "api/strings_store.h"
#include "services/services.h"
#include "app/login_logic.h"
#include "app/login_view.h"
#include "app/register_view.h"
#include "services/rest_timer.h"
#include "platform_gui/external_links.h"
#include "platform/preference_keys.h"
#include "platform/secret_store.h"
#include "support/app_fixture.h"
#include "support/server/test_server.h"
#include "support/test_support.h"
#include "ui/password_field.h"
#include "ui/theme.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace ztl;
namespace sample = ztl::test::sample;

// QVariant has to know the enum, since gallery_data() passes it to gallery() through a test-data
// column.
Q_DECLARE_METATYPE(ztl::Appearance)

class TestLoginView : public test::AppTestCase {
    Q_OBJECT

    std::unique_ptr<LoginView> view;
    // Filled by the opener that initTestCase() installs once for the whole run, and emptied in
    // init(), so a test can compare the full list.
    QList<QUrl> opened;

    // Searches the whole widget tree of the current view by object name and type. A missing name
    // or a wrong type ends the entire run through qFatal, so callers may use the result without a
    // null check.
    template <typename T = QWidget>
    T* child(const char* name) const
    {
        T* w = view->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no child %s", name);
        return w;
    }
    QLineEdit* email() const { return child<QLineEdit>("email"); }
    // The object name belongs to the wrapper widget; the text, key presses and echo mode belong to
    // the line edit inside it.
    QLineEdit* password() const { return child<PasswordFieldWithToggle>("password")->lineEdit(); }
    QPushButton* button(const char* name) const { return child<QPushButton>(name); }
    QString text(const char* name) const { return child<QLabel>(name)->text(); }
    // Asks whether the widget would be visible with the view on screen, so the answer depends on
    // what was hidden inside the view and not on the state of the window.
    bool shown(const char* name) const { return child(name)->isVisibleTo(view.get()); }

    // Typed key by key, or inserted as a paste when the text holds what keys cannot type.
    static void enter(QLineEdit* field, const QString& text)
    {
        // A test may fill the same field twice; without clearing, the second text would be added
        // to the first.
        field->clear();
        // Typeable means 0x21 to 0x7e, so a single space sends the whole text through insert(). An
        // empty text passes the check and types nothing, which leaves the field cleared.
        const bool typeable = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; });
        if (typeable)
            QTest::keyClicks(field, text);
        else
            field->insert(text);
    }
    void enterCredentials(const QString& mail, const QString& pass)
    {
        enter(email(), mail);
        enter(password(), pass);
    }
    void clickSignIn()
    {
        // QVERIFY returns from this helper only. With a disabled button the test is marked as
        // failed, yet the caller goes on to its next line.
        QVERIFY(button("signIn")->isEnabled());
        QTest::mouseClick(button("signIn"), Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        Theme::applyTo(*qobject_cast<QApplication*>(QCoreApplication::instance()));
        // The lambda records the URL and opens nothing. It captures the test object, not the view,
        // so it stays valid while views are replaced.
        ExternalLinks::setOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }

    // Runs before every test function and again for each data row, so no row sees the fields,
    // requests or preferences left in a previous view.
    void init()
    {
        // Has to come first: the api, server and context used below and in the tests belong to the
        // fixture.
        startApp();
        api->setTimeouts(3000, 3000);
        view = std::make_unique<LoginView>(*context);
        view->resize(420, 760);
        view->show();
        // Mouse and key events are sent only once the window is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        opened.clear();
    }

    void cleanup()
    {
        // The view was built on the fixture's context, so it goes before stopApp().
        view.reset();
        LanguageBundle::uninstall();
        StringsStore::resetForTesting();
        stopApp();
        // cleanup() also runs after a failed test, which is why global state such as the forced
        // appearance is reset here and not at the end of the test that set it.
        Theme::setForcedAppearance(std::nullopt);
    }

    // --- Decisions ------------------------------------------------------------------------

    void trimmedEmail_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::newRow("spaces") << "  a@b.ro  " << "a@b.ro";
        QTest::newRow("tabs") << "\ta@b.ro\t\t" << "a@b.ro";
        // Covers no-break, em, ideographic and narrow no-break spaces, two on each side.
        QTest::newRow("every space separator")
            << QString::fromUtf16(u"\u00a0\u2003a@b.ro\u3000\u202f") << "a@b.ro";
        // Line breaks are not trimmed and also stop the trimming: the space before "\r\n" is no
        // longer at the end of the text, so it stays too. QString::trimmed() would remove all of
        // them.
        QTest::newRow("line breaks stay") << "\na@b.ro \r\n" << "\na@b.ro \r\n";
        QTest::newRow("inner blanks stay") << " a @b.ro " << "a @b.ro";
    }
    void trimmedEmail()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QCOMPARE(login::trimmedEmail(typed), sent);
    }

    void registrationAccountType_data()
    {
        QTest::addColumn<QString>("accessType");
        QTest::addColumn<QString>("accountType");
        QTest::newRow("trainer") << "trainer" << "ADMIN";
        QTest::newRow("solo") << "solo" << "SOLO";
        QTest::newRow("client") << "client" << "CLIENT";
        // The match is exact. Whatever is neither "trainer" nor "solo" falls back to CLIENT,
        // including a capitalised "Trainer" and the empty text.
        QTest::newRow("letter case counts") << "Trainer" << "CLIENT";
        QTest::newRow("empty") << "" << "CLIENT";
    }
    void registrationAccountType()
    {
        QFETCH(QString, accessType);
        QFETCH(QString, accountType);
        QCOMPARE(login::registrationAccountType(accessType), accountType);
    }

    void pendingVerificationText_data()
    {
        QTest::addColumn<QString>("pendingEmail");
        QTest::addColumn<QString>("text");
        QTest::newRow("address") << "ana@b.ro"
                                 << "Te-am trimis să-ți verifici adresa de email (ana@b.ro). Deschide linkul primit "
                                    "pe email pentru a-ți activa contul.";
        // Without an address the parentheses and the space before them go as well, so the sentence
        // ends directly after "email".
        QTest::newRow("no address")
            << "" << "Te-am trimis să-ți verifici adresa de email. Deschide linkul primit pe email pentru a-ți activa contul.";
        // The address must come through unchanged even when it holds format specifiers.
        QTest::newRow("placeholder-like address is only text")
            << "%@%d" << "Te-am trimis să-ți verifici adresa de email (%@%d). Deschide linkul primit pe email pentru a-ți "
                         "activa contul.";
    }
    void pendingVerificationText()
    {
        QFETCH(QString, pendingEmail);
        QFETCH(QString, text);
        QCOMPARE(login::pendingVerificationText(pendingEmail), text);
    }

    // --- Sign-in --------------------------------------------------------------------------

    void signInSendsTheTrimmedEmail_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("password");
        QTest::newRow("spaces") << "  trainer@zentrel.example  " << QString::fromUtf8(sample::trainer.password);
        QTest::newRow("tabs") << "\ttrainer@zentrel.example\t" << QString::fromUtf8(sample::trainer.password);
        QTest::newRow("no-break and ideographic spaces")
            << QString::fromUtf16(u"\u00a0trainer@zentrel.example\u3000") << QString::fromUtf8(sample::trainer.password);
        // Only the email is trimmed. The blanks around this password must reach the server, and
        // the test looks at the request alone, so it does not matter whether the sign-in succeeds.
        QTest::newRow("password kept as typed") << "trainer@zentrel.example" << " Antrenor-2024! ";
    }
    void signInSendsTheTrimmedEmail()
    {
        QFETCH(QString, typed);
        QFETCH(QString, password);
        enterCredentials(typed, password);
        clickSignIn();
        // The click only starts the request; reading the list before one has arrived would call
        // first() on an empty list.
        QVERIFY(server->waitForRequests("auth_login"));
        const QJsonObject body = server->requests("auth_login").first().json();
        QCOMPARE(body.value("email").toString(), "trainer@zentrel.example");
        QCOMPARE(body.value("password").toString(), password);
        // Nobody typed this value: the screen adds it to each sign-in checked here.
        QCOMPARE(body.value("access_type").toString(), "trainer");
    }

    void signInButtonRule_data()
    {
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QString>("pass");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("both empty") << "" << "" << false;
        QTest::newRow("no password") << "a@b.ro" << "" << false;
        QTest::newRow("no email") << "" << "secret" << false;
        // The rule looks at the raw text: three blanks enable the button although the trimmed
        // email would be empty.
        QTest::newRow("blanks count as typed") << "   " << " " << true;
        QTest::newRow("both filled") << "a@b.ro" << "secret" << true;
    }
    void signInButtonRule()
    {
        QFETCH(QString, mail);
        QFETCH(QString, pass);
        QFETCH(bool, enabled);
        enterCredentials(mail, pass);
        QCOMPARE(button("signIn")->isEnabled(), enabled);
    }

    // The button is off and shows a spinner while the sign-in runs; a new attempt hides the
    // last failure at once.
    void runningSignIn()
    {
        // The first attempt only puts a failure on screen, so that the second has one to hide.
        enterCredentials(QString::fromUtf8(sample::trainer.email), "wrong");
        clickSignIn();
        QTRY_VERIFY(shown("error"));
        QCOMPARE(text("errorText"), "Email sau parolă incorectă.");

        (*server)->delayNext("auth_login", 400);
        // With the answer held back, the checks that follow see the running state. They do not
        // wait, so the view must change within the click itself.
        clickSignIn();
        QVERIFY(!button("signIn")->isEnabled());
        QVERIFY(shown("signInSpinner"));
        QVERIFY(button("signIn")->text().isEmpty());
        QVERIFY(!shown("error"));
        // Only the button is waited for. The error and the spinner are checked straight after, so
        // they must have changed by the time the button is enabled again.
        QTRY_VERIFY(button("signIn")->isEnabled());
        QVERIFY(shown("error"));
        QVERIFY(!shown("signInSpinner"));
        QCOMPARE(email()->text(), QString::fromUtf8(sample::trainer.email));
        QCOMPARE(password()->text(), "wrong");
    }

    void submitKeyStartsSignInWhateverTheButton()
    {
        enterCredentials("", "secret");
        QVERIFY(!button("signIn")->isEnabled());
        // Return in the password field does not go through the button, so it starts a sign-in even
        // while the button is disabled.
        QTest::keyClick(password(), Qt::Key_Return);
        QVERIFY(server->waitForRequests("auth_login"));
        // The empty email is sent as it is, and the failure text appears once the attempt has
        // ended.
        QCOMPARE(server->requests("auth_login").first().json().value("email").toString(), "");
        QTRY_COMPARE(text("errorText"), "Emailul și parola sunt obligatorii.");
    }

    void failureTexts_data()
    {
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QString>("pass");
        QTest::addColumn<QByteArray>("fault"); // a 500 answer's body; empty: the normal answer
        QTest::addColumn<QString>("shown");
        QTest::newRow("wrong password") << QString::fromUtf8(sample::trainer.email) << "nope" << QByteArray()
                                        << "Email sau parolă incorectă.";
        // The credentials are right, but this screen refuses a client account and shows the
        // store's own text.
        QTest::newRow("client account refused") << QString::fromUtf8(sample::client.email)
                                                << QString::fromUtf8(sample::client.password) << QByteArray()
                                                << AuthStore::trainerOnlyText();
        QTest::newRow("server text that looks like markup")
            << QString::fromUtf8(sample::trainer.email) << QString::fromUtf8(sample::trainer.password)
            << QByteArray("{\"error\":\"<b>Serviciu</b> oprit &amp; <a href='x'>aici</a>\"}")
            << "<b>Serviciu</b> oprit &amp; <a href='x'>aici</a>";
    }
    void failureTexts()
    {
        QFETCH(QString, mail);
        QFETCH(QString, pass);
        QFETCH(QByteArray, fault);
        // This local variable hides the member function of the same name, hence the this-> in the
        // wait below.
        QFETCH(QString, shown);
        // An empty fault leaves the server's normal answer in place.
        if (!fault.isEmpty())
            (*server)->failNext("auth_login", 500, fault);
        enterCredentials(mail, pass);
        clickSignIn();
        QTRY_VERIFY(this->shown("error"));
        QCOMPARE(text("errorText"), shown);
        // A label left to detect the format itself could render the tags of the markup row; plain
        // text shows them literally.
        QCOMPARE(child<QLabel>("errorText")->textFormat(), Qt::PlainText);
        // The message alone would not prove a refusal: for the client row the password is correct,
        // so the store's state is checked as well.
        QCOMPARE(auth->state() == AuthStore::State::LoggedIn, false);
        QVERIFY(button("signIn")->isEnabled());
    }

    // --- Verification pending -------------------------------------------------------------

    void unverifiedAccountWaitsForVerification()
    {
        // The blanks and the tab make enter() insert this text as a paste, and they let the test
        // tell the trimmed address from the typed one.
        enterCredentials("  unverified@zentrel.example\t", QString::fromUtf8(sample::unverified.password));
        clickSignIn();
        QTRY_VERIFY(shown("pending"));
        QVERIFY(!shown("form"));
        QVERIFY(!shown("error"));
        QVERIFY(shown("languageMenu"));
        // The parentheses and the full stop pin the address exactly; a leftover blank or tab would
        // break the match.
        QVERIFY(text("pendingText").contains("(unverified@zentrel.example)."));
        QVERIFY(!shown("resendMessage"));

        // The resend carries the trimmed address; its button gives way to a spinner meanwhile.
        (*server)->delayNext("resend_verification", 300);
        QTest::mouseClick(button("resend"), Qt::LeftButton);
        QVERIFY(!shown("resend"));
        QVERIFY(shown("resendSpinner"));
        QTRY_VERIFY(shown("resendMessage"));
        QVERIFY(shown("resend"));
        QCOMPARE(text("resendMessage"),
                 "Dacă adresa este asociată unui cont neverificat, vei primi un nou email de verificare.");
        const auto resends = server->requests("resend_verification");
        QCOMPARE(resends.size(), 1);
        // Compares the whole body, so an additional field would fail too.
        QCOMPARE(resends.first().json(), QJsonObject({{"email", "unverified@zentrel.example"}}));

        // Back to the form: the fields keep their contents, the outcome is forgotten.
        QTest::mouseClick(button("backToSignIn"), Qt::LeftButton);
        QVERIFY(shown("form"));
        QVERIFY(!shown("pending"));
        // Trimming applies to what is sent and shown; the field itself keeps its blanks.
        QCOMPARE(email()->text(), "  unverified@zentrel.example\t");

        // The same account under another spelling comes back with the new address.
        enter(email(), "UNVERIFIED@zentrel.example");
        clickSignIn();
        QTRY_VERIFY(shown("pending"));
        QVERIFY(text("pendingText").contains("(UNVERIFIED@zentrel.example)."));
        // The message from the earlier resend must not reappear with the new pending address.
        QVERIFY(!shown("resendMessage"));
    }

    void failedResendShowsItsText()
    {
        enterCredentials(QString::fromUtf8(sample::unverified.email), QString::fromUtf8(sample::unverified.password));
        clickSignIn();
        QTRY_VERIFY(shown("pending"));
        (*server)->failNext("resend_verification", 429, "{\"error\":\"Prea multe cereri. <i>Revino</i>.\"}");
        QTest::mouseClick(button("resend"), Qt::LeftButton);
        // The server's text is shown as received, tags included, and the button comes back so that
        // the user can try again.
        QTRY_COMPARE(text("resendMessage"), "Prea multe cereri. <i>Revino</i>.");
        QCOMPARE(child<QLabel>("resendMessage")->textFormat(), Qt::PlainText);
        QVERIFY(shown("resend"));
        QVERIFY(!shown("resendSpinner"));
    }

    void emptyPendingAddressSendsNothing()
    {
        (*server)->failNext("auth_login", 400, "{\"error\":\"Emailul nu este verificat.\",\"code\":\"EMAIL_NOT_VERIFIED\"}");
        enterCredentials("", "secret");
        // The email is empty, so the button is disabled and Return is the way to submit. The
        // prepared answer then leads to the pending screen without an address.
        QTest::keyClick(password(), Qt::Key_Return);
        QTRY_VERIFY(shown("pending"));
        QVERIFY(!text("pendingText").contains('('));
        QTest::mouseClick(button("resend"), Qt::LeftButton);
        // There is no event to wait for when a request must not happen; the pause gives a stray
        // one time to reach the server.
        QTest::qWait(150);
        QCOMPARE(server->requests("resend_verification").size(), 0);
        QVERIFY(!shown("resendSpinner"));
        QVERIFY(!shown("resendMessage"));
    }

    // --- Links and menu -------------------------------------------------------------------

    void passwordResetLink_data()
    {
        QTest::addColumn<QString>("base"); // "local": the test server
        QTest::addColumn<QString>("target"); // empty: no link
        QTest::newRow("local service") << "local" << "local/forgot-password.php";
        // The page is appended to the base address, so the "/app" path is kept.
        QTest::newRow("changed address") << "https://coach.example/app" << "https://coach.example/app/forgot-password.php";
        QTest::newRow("other scheme") << "ftp://files.example" << "";
        QTest::newRow("no address") << "" << "";
        QTest::newRow("not an address") << "coach example" << "";
    }
    void passwordResetLink()
    {
        QFETCH(QString, base);
        QFETCH(QString, target);
        const QString local = server->baseUrlText();
        // The test server's address is known only at run time, so the rows carry a placeholder.
        // Rows without it pass through unchanged.
        base.replace("local", local);
        target.replace("local", local);
        // The view already exists here, so the link must follow a change of address without being
        // rebuilt.
        api->setBaseURL(base);
        QCOMPARE(shown("forgotPassword"), !target.isEmpty());
        if (target.isEmpty())
            return;
        QTest::mouseClick(button("forgotPassword"), Qt::LeftButton);
        // Comparing the whole list also proves that one click opens the page once.
        QCOMPARE(opened, QList<QUrl>{QUrl(target)});
    }

    void languageMenuStoresTheChoice_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("stored");
        QTest::newRow("English") << "language.en" << "en";
        QTest::newRow("Romanian") << "language.ro" << "ro";
        QTest::newRow("the desktop's") << "language.system" << "system";
    }
    void languageMenuStoresTheChoice()
    {
        QFETCH(QString, action);
        QFETCH(QString, stored);
        // Starts from a different value than the one chosen, so that each row is a real change:
        // "ro" starts from "en", while "en" and "system" start from "ro".
        prefs->set(prefs::appLanguage, stored == "ro" ? QString("en") : QString("ro"));
        // Created after the preset above, which would otherwise be counted as a second change.
        QSignalSpy changes(prefs, &Preferences::changed);
        auto* menuButton = child<QToolButton>("languageMenu");
        auto* menu = child<QMenu>("languageChoices");
        QCOMPARE(menuButton->accessibleName(), "Limbă");
        QAction* choice = menu->findChild<QAction*>(action);
        QVERIFY(choice);
        // Triggering the action directly needs no open menu, so storing the choice is tested apart
        // from opening.
        choice->trigger();
        QCOMPARE(prefs->get(prefs::appLanguage), stored);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().first().toString(), "appLanguage");
    }

    // The menu opens without a nested event loop: the click returns with the menu still open.
    void languageMenuOpensWithoutWaiting()
    {
        auto* menu = child<QMenu>("languageChoices");
        prefs->set(prefs::appLanguage, QString("en"));
        // A menu that ran its own loop would only return once this closes it.
        QTimer closer;
        closer.setSingleShot(true);
        connect(&closer, &QTimer::timeout, menu, &QMenu::close);
        closer.start(300);
        QTest::mouseClick(child<QToolButton>("languageMenu"), Qt::LeftButton);
        // A single-shot timer becomes inactive once it fires. If it is still active, the click
        // returned before the 300 ms were over.
        QVERIFY(closer.isActive());
        QVERIFY(menu->isVisible());
        QVERIFY(menu->findChild<QAction*>("language.en")->isChecked()); // the stored choice, marked at opening
        menu->close();
    }

    // The menu opens under its button at the window's right edge: it must not be cut off there.
    void languageMenuStaysInsideTheWindow()
    {
        auto* menu = child<QMenu>("languageChoices");
        QTest::mouseClick(child<QToolButton>("languageMenu"), Qt::LeftButton);
        QTRY_VERIFY(menu->isVisible());
        // A popup menu is a window of its own with its geometry in screen coordinates, so the
        // view's rectangle is mapped to the screen before the two are compared.
        const QRect window(view->mapToGlobal(QPoint(0, 0)), view->size());
        QVERIFY2(window.contains(menu->geometry()),
                 qPrintable(QStringLiteral("menu at %1,%2 %3x%4").arg(menu->x()).arg(menu->y()).arg(menu->width()).arg(menu->height())));
        menu->close();
    }

    // Typing after start goes into the e-mail field, and Tab goes on to the password.
    void emailFieldHasFocusAtStart()
    {
        view->activateWindow();
        // QApplication::focusWidget() is null while no window of the application is active.
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
        QTRY_COMPARE(QApplication::focusWidget(), email());
        QTest::keyClick(email(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), password());
    }

    void registrationIsPushedAndPopped()
    {
        QTest::mouseClick(button("register"), Qt::LeftButton);
        RegisterView* registration = view->registration();
        QVERIFY(registration);
        QVERIFY(registration->isVisible());
        QVERIFY(!child("form")->isVisible());
        // ADMIN is the type that login::registrationAccountType() gives for "trainer".
        QVERIFY(registration->findChild<QPushButton*>("accountType.ADMIN")->isChecked());
        QTest::mouseClick(registration->findChild<QPushButton*>("close"), Qt::LeftButton);
        // The pointer taken above must not be used from here on: closing makes registration()
        // return null at once.
        QVERIFY(!view->registration());
        QVERIFY(child("form")->isVisible());
    }

    // A server-provided English text with "&" shows it, instead of a keyboard mnemonic.
    void serverTextsShowAsWritten()
    {
        // What a button or menu entry draws: "&&" is one "&", a single "&" vanishes.
        const auto drawn = [](const QString& text) {
            QString out;
            for (qsizetype i = 0; i < text.size(); ++i) {
                // Skips the first "&" and takes the next character as it is: "&&now" gives "&now",
                // while "&now" gives "now" and would fail the comparison. An "&" at the very end
                // is kept.
                if (text[i] == '&' && i + 1 < text.size())
                    ++i;
                out += text[i];
            }
            return out;
        };
        LanguageBundle::install();
        prefs->set(prefs::appLanguage, QString("en"));
        // Keys are the texts as written in the code, values their replacements. They are saved
        // before the new view is built, because the one from init() was created without them.
        StringsStore::save({{"Nu ai cont? Creează unul", "No account? Sign up &now"}, {"English", "English & more"}});
        view = std::make_unique<LoginView>(*context);
        view->show();
        QCOMPARE(drawn(button("register")->text()), "No account? Sign up &now");
        QAction* english = child<QMenu>("languageChoices")->findChild<QAction*>("language.en");
        QCOMPARE(drawn(english->text()), "English & more");
        // This text has no entry in the map saved above, so saved texts add to the other English
        // ones and do not replace them all.
        QCOMPARE(button("signIn")->text(), "Sign in");
    }

    // --- Password field -------------------------------------------------------------------

    void passwordFieldToggle()
    {
        PasswordFieldWithToggle field("Parolă");
        QSignalSpy edits(&field, &PasswordFieldWithToggle::textChanged);
        field.show();
        QLineEdit* input = field.lineEdit();
        QToolButton* eye = field.toggleButton();
        // QLineEdit::setEchoMode() clears both hints when it switches to Normal, so the field has
        // to set them again after each toggle. That is why this is checked in all three states.
        const auto noCapitalsNoCorrection = [&] {
            const Qt::InputMethodHints hints = input->inputMethodHints();
            return hints.testFlag(Qt::ImhNoAutoUppercase) && hints.testFlag(Qt::ImhNoPredictiveText);
        };
        QCOMPARE(input->placeholderText(), "Parolă");
        QCOMPARE(input->echoMode(), QLineEdit::Password);
        QCOMPARE(eye->accessibleName(), "Arată parola");
        QVERIFY(noCapitalsNoCorrection());

        QTest::keyClicks(input, "abc");
        QTest::mouseClick(eye, Qt::LeftButton);
        QCOMPARE(input->echoMode(), QLineEdit::Normal);
        QCOMPARE(eye->accessibleName(), "Ascunde parola");
        QVERIFY(noCapitalsNoCorrection());
        // Typing goes on while the text is readable, which shows that the toggle keeps both the
        // content and the cursor position.
        QTest::keyClicks(input, "de");
        QTest::mouseClick(eye, Qt::LeftButton);
        QCOMPARE(input->echoMode(), QLineEdit::Password);
        QCOMPARE(eye->accessibleName(), "Arată parola");
        QVERIFY(noCapitalsNoCorrection());
        QCOMPARE(field.text(), "abcde");
        // One signal for each of the five keys; the two toggles must not emit any.
        QCOMPARE(edits.size(), 5);
        QCOMPARE(edits.last().first().toString(), "abcde");
    }

    // --- Screenshots ----------------------------------------------------------------------

    void gallery_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("light") << Appearance::Light << "light";
        QTest::newRow("dark") << Appearance::Dark << "dark";
    }
    void gallery()
    {
        QFETCH(Appearance, appearance);
        QFETCH(QString, suffix);
        QVERIFY(QDir().mkpath(ZTL_GALLERY_DIR));
        // Must precede the new view, so that it is built in the forced appearance; cleanup() lifts
        // it again.
        Theme::setForcedAppearance(appearance);
        view = std::make_unique<LoginView>(*context);
        view->resize(420, 760);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        enterCredentials(QString::fromUtf8(sample::unverified.email), "Neverificat-2024!");

        // The checks inside return from this lambda only, so a failed image does not stop the rest
        // of the test. Names combine both parts, as in "login-pending-dark.png".
        const auto save = [&](const QString& name) {
            // A grab taken before pending layout work is done could show widgets at old positions.
            test::settleLayouts();
            const QImage image = view->grab().toImage();
            const QString path = QDir(ZTL_GALLERY_DIR).filePath(name + "-" + suffix + ".png");
            QVERIFY(image.save(path));
            qInfo("%s", qPrintable(path));
            // Samples a point near the bottom left corner, where the plain background is expected;
            // a view that ignored the forced appearance would have the wrong colour there.
            QCOMPARE(image.pixelColor(2, image.height() - 2), Color::ztlBackground(appearance));
        };
        save("login");
        clickSignIn();
        QTRY_VERIFY(shown("pending"));
        QTest::mouseClick(button("resend"), Qt::LeftButton);
        // Waits for the outcome so that the second image includes the message and not the spinner.
        QTRY_VERIFY(shown("resendMessage"));
        save("login-pending");
    }
};

// Creates the QApplication that initTestCase() casts to. The moc file is included below because a
// class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestLoginView)
#include "tst_login_view.moc"
