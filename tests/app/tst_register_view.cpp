// The registration screen driven offscreen by object name against the local web service, its
// decisions, and screenshots in both appearances.
#include "api/api_client.h"
#include "api/auth_store.h"
#include "services/services.h"
#include "app/register_logic.h"
#include "app/register_view.h"
#include "services/rest_timer.h"
#include "platform_gui/external_links.h"
#include "platform/secret_store.h"
#include "support/app_fixture.h"
#include "support/server/test_server.h"
#include "support/test_support.h"
#include "ui/password_field.h"
#include "ui/theme.h"

#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace ztl;
namespace sample = ztl::test::sample;

// Lets gallery_data() use the appearance as a column type.
Q_DECLARE_METATYPE(ztl::Appearance)

namespace {

// 13 characters, one above the minimum of 12 that submitButtonRule_data() probes.
const QString kPassword = QStringLiteral("parola-sigura");

// Expected bodies are compared as JSON objects, so the order of the keys in these texts does not
// matter.
QJsonObject object(const char* text)
{
    return test::json(text).toObject();
}

} // namespace

// Each test starts a fresh application context and web service, scripts the replies it needs, then
// calls open(), fill() and submitNow() in that order. Replies for the loads have to be scripted
// before open(), because showing the screen already sends those requests.
class TestRegisterView : public test::AppTestCase {
    Q_OBJECT

    std::unique_ptr<RegisterView> view;
    // Collects the addresses the screen wants opened, in order, so no browser is started.
    QList<QUrl> opened;

    // Looks a widget up by object name and type. A missing one ends the run with its name, so the
    // callers can use the result without a null check.
    template <typename T = QWidget>
    T* child(const QString& name) const
    {
        T* w = view->findChild<T*>(name);
        if (!w)
            qFatal("no child %s", qPrintable(name));
        return w;
    }
    QLineEdit* field(const char* name) const { return child<QLineEdit>(name); }
    // The toggle field is a compound widget, so the tests type into the line edit inside it.
    QLineEdit* password() const { return child<PasswordFieldWithToggle>("password")->lineEdit(); }
    QAbstractButton* button(const QString& name) const { return child<QAbstractButton>(name); }
    // Asks about visibility relative to the screen, so the answer depends on the widget and the
    // parents between, not on whether the window itself is showing.
    bool shown(const char* name) const { return child(name)->isVisibleTo(view.get()); }
    // A real mouse event, not a call to click(): a disabled button ignores it as it would for a
    // user.
    void click(const QString& name) { QTest::mouseClick(button(name), Qt::LeftButton); }

    // Opens the screen and waits until both loads have been answered.
    void open(const QString& accountType)
    {
        // Taken before the screen exists, so the wait below is for the request of this opening and
        // not for an earlier one.
        const qsizetype before = server->requests("legal_versions").size();
        view = std::make_unique<RegisterView>(*context, accountType);
        view->resize(420, 760);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        // The screen asks for the legal versions after the trainers, so this request is the last
        // of the two loads.
        QVERIFY(server->waitForRequests("legal_versions", int(before) + 1));
        // The service having the request does not mean that the screen has its reply; this pause
        // runs the event loop until it can be handled.
        QTest::qWait(50);
    }
    void enter(QLineEdit* edit, const QString& text)
    {
        // insert() adds at the cursor, so an earlier text has to go first.
        edit->clear();
        edit->insert(text);
    }
    // Writes all the required texts and ticks the two consents. The consents are toggles that get
    // clicked, so a second call on the same screen would untick them again.
    void fill(const QString& first, const QString& last, const QString& mail, const QString& pass, bool terms = true,
              bool privacy = true)
    {
        enter(field("firstName"), first);
        enter(field("lastName"), last);
        enter(field("email"), mail);
        enter(password(), pass);
        if (terms)
            click("acceptTerms");
        if (privacy)
            click("ackPrivacy");
    }
    // Taps the enabled button and waits until the service has the request.
    void submitNow()
    {
        // Counts first and waits for one more, so a test that submits twice does not mistake the
        // earlier request for the new one.
        const qsizetype before = server->requests("auth_register").size();
        QVERIFY(button("submit")->isEnabled());
        click("submit");
        QVERIFY(server->waitForRequests("auth_register", int(before) + 1));
    }

private slots:
    void initTestCase()
    {
        Theme::applyTo(*qobject_cast<QApplication*>(QCoreApplication::instance()));
        // Replaces the opener for the whole run; the list it fills belongs to this object and is
        // emptied before each test.
        ExternalLinks::setOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }

    void init()
    {
        startApp();
        // Short limits, so a reply that never comes ends in an error rather than a long wait.
        api->setTimeouts(3000, 3000);
        opened.clear();
    }

    void cleanup()
    {
        // The screen was built on the context, so it has to go before stopApp() takes that down.
        view.reset();
        stopApp();
        Theme::setForcedAppearance(std::nullopt);
    }

    // --- Enabling rule --------------------------------------------------------------------

    void submitButtonRule_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QString>("pass");
        QTest::addColumn<bool>("terms");
        QTest::addColumn<bool>("privacy");
        QTest::addColumn<bool>("enabled");
        // Shows that the length rule counts characters as a reader sees them. "parol" + ă +
        // "-sigu" is 5 + 1 + 5 = 11 characters but 12 code units, and stays too short; one more
        // letter makes 12 and is accepted.
        const QString decomposed = QString::fromUtf16(u"a\u0306"); // "ă" as two code units
        // Eleven of these are 22 code units and still count as 11, so the button stays disabled.
        const QString emoji = QString::fromUtf16(u"\U0001F4AA");    // two UTF-16 units
        QTest::newRow("complete") << "Ana" << "Pop" << "ana@b.ro" << kPassword << true << true << true;
        QTest::newRow("11 characters") << "Ana" << "Pop" << "ana@b.ro" << "parola-sigu" << true << true << false;
        // Blanks count towards the password length, also the one at the end.
        QTest::newRow("12 characters with blanks") << "Ana" << "Pop" << "ana@b.ro" << "parola sigu " << true << true
                                                   << true;
        QTest::newRow("11 perceived, 12 code units")
            << "Ana" << "Pop" << "ana@b.ro" << "parol" + decomposed + "-sigu" << true << true << false;
        QTest::newRow("12 perceived with a decomposed ă")
            << "Ana" << "Pop" << "ana@b.ro" << "parol" + decomposed + "-sigur" << true << true << true;
        QTest::newRow("11 emoji") << "Ana" << "Pop" << "ana@b.ro" << emoji.repeated(11) << true << true << false;
        QTest::newRow("12 emoji") << "Ana" << "Pop" << "ana@b.ro" << emoji.repeated(12) << true << true << true;
        // Names are checked as typed, not trimmed: three blanks enable the button, while an empty
        // last name in the next row does not. The requestBody row with the same name shows what is
        // then sent.
        QTest::newRow("first name of blanks") << "   " << "Pop" << "ana@b.ro" << kPassword << true << true << true;
        QTest::newRow("no last name") << "Ana" << "" << "ana@b.ro" << kPassword << true << true << false;
        QTest::newRow("no email") << "Ana" << "Pop" << "" << kPassword << true << true << false;
        QTest::newRow("terms not accepted") << "Ana" << "Pop" << "ana@b.ro" << kPassword << false << true << false;
        QTest::newRow("privacy not acknowledged") << "Ana" << "Pop" << "ana@b.ro" << kPassword << true << false << false;
    }
    void submitButtonRule()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, mail);
        QFETCH(QString, pass);
        QFETCH(bool, terms);
        QFETCH(bool, privacy);
        QFETCH(bool, enabled);
        open("CLIENT");
        // A new, empty form starts disabled, so an enabled button below is the work of fill().
        QVERIFY(!button("submit")->isEnabled());
        fill(first, last, mail, pass, terms, privacy);
        QCOMPARE(button("submit")->isEnabled(), enabled);
    }

    // --- Request body ---------------------------------------------------------------------

    void requestBody_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("legalFails");
        QTest::addColumn<QJsonObject>("body");
        // Names and address lose their outer blanks and tabs, but the capitals of the address are
        // kept.
        QTest::newRow("client with a gender, blanks and capitals")
            << "CLIENT" << QStringList{"gender.FEMALE"} << " Ana\t" << "  Ana.Pop@Example.COM \t" << "" << false
            << object("{\"first_name\":\"Ana\",\"last_name\":\"Pop\",\"email\":\"Ana.Pop@Example.COM\","
                      "\"password\":\"parola-sigura\",\"phone\":\"\",\"account_type\":\"CLIENT\","
                      "\"gender\":\"FEMALE\",\"trainer_id\":0,\"terms_accepted\":true,\"terms_version\":\"2.1\","
                      "\"privacy_acknowledged\":true,\"privacy_version\":\"1.3\"}");
        // The chosen gender is not sent for a trainer account, whose form hides that field. The
        // phone number loses its outer blanks only: " 0722 123 456 " becomes "0722 123 456".
        QTest::newRow("gender chosen, then trainer")
            << "CLIENT" << QStringList{"gender.MALE", "accountType.ADMIN"} << "Ion" << "ion@b.ro" << " 0722 123 456 "
            << false
            << object("{\"first_name\":\"Ion\",\"last_name\":\"Pop\",\"email\":\"ion@b.ro\","
                      "\"password\":\"parola-sigura\",\"phone\":\"0722 123 456\",\"account_type\":\"ADMIN\","
                      "\"gender\":\"\",\"trainer_id\":0,\"terms_accepted\":true,\"terms_version\":\"2.1\","
                      "\"privacy_acknowledged\":true,\"privacy_version\":\"1.3\"}");
        // When the legal versions cannot be loaded, both go out as "1.0" in place of the service's
        // "2.1" and "1.3", and the registration remains possible.
        QTest::newRow("solo, no gender, legal versions unavailable")
            << "ADMIN" << QStringList{"accountType.SOLO"} << "Ana" << "solo2@b.ro" << "" << true
            << object("{\"first_name\":\"Ana\",\"last_name\":\"Pop\",\"email\":\"solo2@b.ro\","
                      "\"password\":\"parola-sigura\",\"phone\":\"\",\"account_type\":\"SOLO\","
                      "\"gender\":\"\",\"trainer_id\":0,\"terms_accepted\":true,\"terms_version\":\"1.0\","
                      "\"privacy_acknowledged\":true,\"privacy_version\":\"1.0\"}");
        // Trimming happens after the enabling rule, so the blanks that satisfied the button arrive
        // as an empty name.
        QTest::newRow("first name of blanks is sent empty")
            << "CLIENT" << QStringList{} << "   " << "gol@b.ro" << "" << false
            << object("{\"first_name\":\"\",\"last_name\":\"Pop\",\"email\":\"gol@b.ro\","
                      "\"password\":\"parola-sigura\",\"phone\":\"\",\"account_type\":\"CLIENT\","
                      "\"gender\":\"\",\"trainer_id\":0,\"terms_accepted\":true,\"terms_version\":\"2.1\","
                      "\"privacy_acknowledged\":true,\"privacy_version\":\"1.3\"}");
    }
    void requestBody()
    {
        QFETCH(QString, opener);
        QFETCH(QStringList, clicks);
        QFETCH(QString, first);
        QFETCH(QString, mail);
        QFETCH(QString, phone);
        QFETCH(bool, legalFails);
        QFETCH(QJsonObject, body);
        // Scripted before open(), which sends this request as soon as the screen shows.
        if (legalFails)
            (*server)->failNext("legal_versions", 500, "{\"error\":\"Indisponibil.\"}");
        open(opener);
        // The clicks run in the given order, which matters in the trainer row: the gender has to
        // be chosen while it is still visible.
        for (const QString& name : clicks)
            click(name);
        fill(first, "Pop", mail, kPassword);
        enter(field("phone"), phone);
        submitNow();
        const auto request = server->requests("auth_register").last();
        QCOMPARE(request.json(), body);
        // An integer on the wire, not 0.0.
        QVERIFY(request.body.contains("\"trainer_id\":0,") || request.body.contains("\"trainer_id\":0}"));
    }

    // The service's message replaces the form, verbatim; the button there dismisses.
    void successViewShowsTheServiceText()
    {
        open("CLIENT");
        fill("Ana", "Pop", "ana@b.ro", kPassword);
        (*server)->failNext("auth_register", 200, "{\"success\":true,\"message\":\"Cont <b>creat</b>.\"}");
        submitNow();
        QTRY_VERIFY(shown("success"));
        QVERIFY(!shown("fields"));
        QCOMPARE(child<QLabel>("successMessage")->text(), "Cont <b>creat</b>.");
        // As rich text the tags would vanish from the screen and turn into formatting; the text
        // comparison above cannot see that difference.
        QCOMPARE(child<QLabel>("successMessage")->textFormat(), Qt::PlainText);
        QVERIFY(shown("close"));
        // Created before the click, because a spy records only what is emitted after it is
        // connected.
        QSignalSpy dismissed(view.get(), &RegisterView::dismissed);
        click("goToSignIn");
        QCOMPARE(dismissed.size(), 1);
    }

    // Changing the account type hides the gender but keeps the choice. Going from client to
    // trainer and on to solo brings it back checked, so the user need not choose again.
    void genderStaysChosenWhileHidden()
    {
        open("CLIENT");
        QVERIFY(shown("gender"));
        const auto genders = child("gender")->findChildren<QPushButton*>();
        // Nothing is preselected; a registration without a choice sends an empty gender.
        QVERIFY(std::none_of(genders.begin(), genders.end(), [](QPushButton* b) { return b->isChecked(); }));
        click("gender.OTHER");
        click("accountType.ADMIN");
        QVERIFY(!shown("gender"));
        QCOMPARE(child<QLabel>("accountTypeDescription")->text(), "Gestionează clienți și antrenamente.");
        click("accountType.SOLO");
        QVERIFY(shown("gender"));
        QVERIFY(button("gender.OTHER")->isChecked());
        QCOMPARE(child<QLabel>("accountTypeDescription")->text(), "Antrenează-te independent, fără antrenor.");
    }

    // --- Failures -------------------------------------------------------------------------

    void failuresShowInTheFooter_data()
    {
        QTest::addColumn<QString>("mail");
        QTest::addColumn<int>("status"); // 0: the service's own answer
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("shown");
        // The address belongs to an account the service already has, so this row needs no scripted
        // reply.
        QTest::newRow("existing account") << QString::fromUtf8(sample::trainer.email) << 0 << QByteArray()
                                          << "Există deja un cont cu acest email.";
        // The status says success but the message is a list where a text is needed, so the reply
        // counts as a failure to decode.
        QTest::newRow("undecodable reply") << "nou@b.ro" << 200 << QByteArray("{\"message\":[1]}")
                                           << "Răspuns invalid de la server.";
        // Both the tags and the entities have to stay as written: "&lt;azi&gt;" must not be shown
        // as "<azi>".
        QTest::newRow("server text that looks like markup")
            << "nou@b.ro" << 400 << QByteArray("{\"error\":\"<i>Oprit</i> &lt;azi&gt;\"}") << "<i>Oprit</i> &lt;azi&gt;";
    }
    void failuresShowInTheFooter()
    {
        QFETCH(QString, mail);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        // This local name hides the member function of the same name, hence the this-> further
        // down.
        QFETCH(QString, shown);
        open("CLIENT");
        fill("Ana", "Pop", mail, kPassword);
        if (status != 0)
            (*server)->failNext("auth_register", status, reply);
        submitNow();
        // submitNow() returns when the service has the request; the footer changes only once the
        // reply has been handled, so it is polled.
        QTRY_COMPARE(child<QLabel>("footer")->text(), shown);
        QCOMPARE(child<QLabel>("footer")->textFormat(), Qt::PlainText);
        QVERIFY(this->shown("fields"));
        // After a failure the form is ready for another try: fields visible, button enabled, and
        // the address and password still as typed.
        QVERIFY(button("submit")->isEnabled());
        QCOMPARE(field("email")->text(), mail);
        QCOMPARE(password()->text(), kPassword);
    }

    // A success without a message has nothing to show in place of the form. The screen ends the
    // running state and returns to the form with its usual footer, not with an error.
    void replyWithoutMessageKeepsTheForm()
    {
        open("CLIENT");
        fill("Ana", "Pop", "ana@b.ro", kPassword);
        (*server)->failNext("auth_register", 200, "{\"success\":true}");
        submitNow();
        QVERIFY(!button("submit")->isEnabled()); // running
        QVERIFY(shown("submitSpinner"));
        // The end of the request is seen by the button coming back; the checks after it rely on
        // that.
        QTRY_VERIFY(button("submit")->isEnabled());
        QVERIFY(shown("fields"));
        QVERIFY(!shown("submitSpinner"));
        QCOMPARE(child<QLabel>("footer")->text(), "După creare, îți verifici adresa de email și intri în cont.");
    }

    // Dismissing does not abort the request: the account is still created.
    void submissionOutlivesTheScreen()
    {
        open("SOLO");
        fill("Ana", "Pop", "tarziu@b.ro", kPassword);
        (*server)->delayNext("auth_register", 300);
        submitNow();
        click("close");
        // Destroys the screen while the service still holds the reply for 300 ms. The request must
        // not belong to the screen, and its completion must cope with the screen being gone.
        view.reset();
        QTRY_VERIFY((*server)->data().accountByEmail("tarziu@b.ro") != nullptr);
    }

    // --- Loads and links ------------------------------------------------------------------

    void loadsOnEachAppearance()
    {
        open("CLIENT");
        // Makes sure that there is a list to lose; with no trainers loaded the comparison at the
        // end would prove nothing.
        QTRY_VERIFY(!view->trainers().isEmpty());
        const qsizetype loaded = view->trainers().size();
        // Reads the routes in the order they arrived, so the comparisons check the sequence of the
        // two loads as well as their number.
        const auto routes = [&] {
            QStringList r;
            for (const auto& request : server->requests())
                r.append(request.route());
            return r;
        };
        QCOMPARE(routes(), QStringList({"trainers_public", "legal_versions"}));

        // A reply with an undecodable trainer is ignored; the legal versions still follow.
        (*server)->failNext("trainers_public", 200, "{\"trainers\":[{\"id\":1},{\"first_name\":\"X\"}]}");
        // Hiding and showing the same object has to load again, so the requests are tied to the
        // screen appearing and not to its construction.
        view->hide();
        view->show();
        QVERIFY(server->waitForRequests("legal_versions", 2));
        QCOMPARE(routes(), QStringList({"trainers_public", "legal_versions", "trainers_public", "legal_versions"}));
        QTest::qWait(50);
        // The first entry of the bad reply has an id, the second has none. The old list stays as a
        // whole: it is neither emptied nor replaced by the one readable entry.
        QCOMPARE(view->trainers().size(), loaded);
    }

    void legalLinks_data()
    {
        QTest::addColumn<QByteArray>("legal"); // empty: legal_versions fails
        QTest::addColumn<QString>("terms");   // empty: no link; "local" is the test server
        QTest::addColumn<QString>("privacy");
        // The "{base}" in the reply stands for the service's own address, which is why the
        // expected targets start with "local".
        QTest::newRow("both") << QByteArray("{\"terms_url\":\"{base}/t.php\",\"privacy_url\":\"{base}/p.php\"}")
                              << "local/t.php" << "local/p.php";
        QTest::newRow("no terms address") << QByteArray("{\"privacy_url\":\"https:\\/\\/legal.example\\/p\"}") << ""
                                          << "https://legal.example/p";
        // Only web addresses become links. Text from the service must not make the desktop run a
        // script or open a local file.
        QTest::newRow("other schemes are not opened")
            << QByteArray("{\"terms_url\":\"javascript:alert(1)\",\"privacy_url\":\"file:\\/\\/\\/etc\\/passwd\"}")
            << "" << "";
        // A relative text with a blank and an empty text are both no address, and each hides its
        // link.
        QTest::newRow("not an address") << QByteArray("{\"terms_url\":\"ter men\",\"privacy_url\":\"\"}") << "" << "";
        QTest::newRow("service unavailable") << QByteArray() << "" << "";
    }
    void legalLinks()
    {
        QFETCH(QByteArray, legal);
        QFETCH(QString, terms);
        QFETCH(QString, privacy);
        // The port differs from run to run, so the expected addresses can only be completed here
        // and not in the data table.
        const QString local = server->baseUrlText();
        terms.replace("local", local);
        privacy.replace("local", local);
        if (legal.isEmpty())
            (*server)->failNext("legal_versions", 503, "{\"error\":\"Indisponibil.\"}");
        else
            (*server)->data().legal = QJsonDocument::fromJson(legal).object();
        open("CLIENT");
        // An address that cannot be opened hides its link instead of leaving one that does
        // nothing.
        QCOMPARE(shown("termsLink"), !terms.isEmpty());
        QCOMPARE(shown("privacyLink"), !privacy.isEmpty());
        QList<QUrl> expected;
        for (const auto& [name, target] : {std::pair{"termsLink", terms}, std::pair{"privacyLink", privacy}}) {
            if (target.isEmpty())
                continue;
            click(name);
            expected.append(QUrl(target));
        }
        // Compares the whole list, so an extra opening or a swapped pair fails too.
        QCOMPARE(opened, expected);
        // The toggles work without the links.
        click("acceptTerms");
        QVERIFY(button("acceptTerms")->isChecked());
    }

    // --- Screenshots ----------------------------------------------------------------------

    void gallery_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("light") << Appearance::Light << "light";
        QTest::newRow("dark") << Appearance::Dark << "dark";
    }
    // Saves a picture of a filled form for each appearance and checks one pixel of it. The rest is
    // meant to be looked at.
    void gallery()
    {
        QFETCH(Appearance, appearance);
        QFETCH(QString, suffix);
        QVERIFY(QDir().mkpath(ZTL_GALLERY_DIR));
        // Set before open(), so the screen is built in this appearance and not switched
        // afterwards.
        Theme::setForcedAppearance(appearance);
        open("CLIENT");
        // Privacy is left unticked, so the picture shows one ticked and one open consent together
        // with a disabled button.
        fill("Ana", "Pop", "ana@b.ro", kPassword, true, false);
        click("gender.FEMALE");
        // Pending layout changes, such as those after the clicks, have to be done before the grab
        // or the picture shows a state in between.
        test::settleLayouts();
        const QImage image = view->grab().toImage();
        const QString path = QDir(ZTL_GALLERY_DIR).filePath("register-" + suffix + ".png");
        QVERIFY(image.save(path));
        qInfo("%s", qPrintable(path));
        // Two pixels in from the bottom left corner there is only background, so this finds a
        // picture painted in the wrong appearance.
        QCOMPARE(image.pixelColor(2, image.height() - 2), Color::ztlBackground(appearance));
    }
};

QTEST_MAIN(TestRegisterView)
#include "tst_register_view.moc"
