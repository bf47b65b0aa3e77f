#include "api/auth_store.h"
#include "platform/clock.h"
#include "platform/health_kit_manager.h"
#include "platform/preference_keys.h"
#include "profile/profile_controller.h"
#include "profile/profile_logic.h"
#include "profile/profile_sheets.h"
#include "profile/profile_view.h"
#include "platform_gui/external_links.h"
#include "support/app_fixture.h"
#include "ui/mac_scaled.h"
#include "ui/alerts.h"
#include "ui/busy_indicator.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

#include <sys/stat.h>

using namespace ztl;
using namespace Qt::StringLiterals;

namespace {

// The mask keeps the nine permission bits and drops the file type, so the result compares directly
// with octal values such as 0600. A path that cannot be read gives -1, which equals no such value.
int mode(const QString& path)
{
    struct stat info{};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 0777);
}

// Finds the first visible top-level window of the given type, or null. A sheet that was closed but
// not yet deleted counts as gone, so tests can wait for its closing with this.
template <typename Sheet>
Sheet* shown()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* s = qobject_cast<Sheet*>(w); s && s->isVisible())
            return s;
    }
    return nullptr;
}

// Works the file dialogs that open, as a person does, however they were opened: notes where
// each one is, goes to `folder`, types `name`, presses Enter, and says yes to replacing a file.
struct FileDialogPerson {
    QString folder;
    QString name;
    QStringList seen; // per dialog: "window" or what it was instead
    // Ends with the struct, and takes along the connection whose lambda holds a pointer to the
    // struct.
    QTimer timer;

    FileDialogPerson(QString folderIn, QString nameIn) : folder(std::move(folderIn)), name(std::move(nameIn))
    {
        // Polling by timer also works while a dialog runs its own event loop, when the code that
        // opened it has not returned yet.
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] { look(); });
        timer.start();
    }

    // Does at most one thing per tick. The question about replacing a file is looked for first,
    // because the file dialog behind it is still open at that moment.
    void look()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && box->button(QMessageBox::Yes)) {
                box->button(QMessageBox::Yes)->click();
                return;
            }
        }
        // Goes through all widgets, not only the top-level ones, so a dialog that is no window of
        // its own is found too and noted as such.
        for (QWidget* w : QApplication::allWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog || !dialog->isVisible() || dialog->property("worked").toBool())
                continue;
            // Marks the dialog as handled, so later ticks leave it alone while it is closing and
            // the list holds one entry per dialog.
            dialog->setProperty("worked", true);
            seen.append(dialog->graphicsProxyWidget() ? u"embedded in the scene"_s
                        : !dialog->isWindow()         ? u"not a window"_s
                                                      : u"window"_s);
            dialog->setDirectory(folder);
            // This is the object name of the name field in the file dialog Qt draws itself; a
            // dialog of the platform has no such child.
            auto* edit = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
            edit->setText(name);
            // After this look: the question before replacing a file runs its own event loop.
            QTimer::singleShot(0, edit, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
            return;
        }
    }
};

} // namespace

// The objects used here without a declaration, such as server, auth, api, prefs and context, come
// from the base class and are renewed by startApp.
class TestProfileScreens : public test::AppTestCase {
    Q_OBJECT

private slots:
    // The language is set after the start, because the preferences are there only then, and before
    // any view is built, because the tests look for Romanian texts.
    void init()
    {
        startApp();
        prefs->set(prefs::appLanguage, u"ro"_s);
        QVERIFY(fixture->signIn());
    }
    void cleanup()
    {
        // The responder may hold references to locals of the test that just ended, so it is
        // removed first.
        Alerts::setResponder({});
        // Deleting one dialog can delete another that is its child. The QPointer then turns null,
        // and deleting null does nothing.
        QList<QPointer<QDialog>> sheets;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<QDialog*>(w))
                sheets.append(d);
        }
        for (const QPointer<QDialog>& d : sheets)
            delete d.data();
        // Comes last, because the sheets deleted above were built on the app's services.
        stopApp();
    }

    // The export lands whole in a private folder under the day's name; a failure later keeps
    // the earlier file offered and untouched.
    void exportIsAPrivateFile()
    {
        // Fixes the day, so the file name is known in advance. The clock is declared before the
        // controller and therefore outlives it.
        FakeClock clock(QDateTime(QDate(2025, 3, 3), QTime(9, 0)));
        Services services = test::withSwapped(*context, {.clock = &clock});
        ProfileController controller(services);
        controller.exportData();
        // Holds right after the call, before an answer can have come: the flag is raised by the
        // call itself, so waiting for it to drop is meaningful.
        QVERIFY(controller.state().exporting);
        QTRY_VERIFY(!controller.state().exporting);
        QCOMPARE(controller.state().exportError, std::optional<QString>());
        const QString path = QDir(profile::exportDirectory()).filePath(u"zentrel-date-export-2025-03-03.json"_s);
        QCOMPARE(controller.state().exportFile, std::optional<QString>(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        QCOMPARE(QJsonDocument::fromJson(content)[u"account"_s][u"email"_s].toString(), QString::fromUtf8(test::sample::trainer.email));
        // Only the owner may read and write the file, and only the owner may enter the folder
        // (0700), since the export holds personal data.
        QCOMPARE(mode(path), 0600);
        QCOMPARE(mode(profile::exportDirectory()), 0700);

        // Makes just the next export fail, with the text the screen is expected to show.
        server->server().failNext(u"user_data_export"_s, 500, R"({"error":"Exportul a eșuat."})");
        controller.exportData();
        QTRY_VERIFY(!controller.state().exporting);
        QCOMPARE(controller.state().exportError, std::optional<QString>(u"Exportul a eșuat."_s));
        QCOMPARE(controller.state().exportFile, std::optional<QString>(path));
        // The first readAll left the position at the end, so without going back the second would
        // return nothing.
        QVERIFY(file.seek(0));
        QCOMPARE(file.readAll(), content);
    }

    // An export the service answers after the sign-out is not written: the sign-out removed
    // the account's exports, and none comes back for the next person.
    void exportAnsweredAfterTheSignOutIsNotWritten()
    {
        ProfileController controller(*context);
        dev::Fault late;
        // The delay leaves 400 ms between the request and its answer, and the sign-out has to fall
        // into that gap.
        late.delayMs = 400;
        late.actsAtOnce = true;
        server->server().addFault(u"user_data_export"_s, late);
        controller.exportData();
        // Makes sure the request has reached the server before the sign-out; otherwise the test
        // could pass without an export under way.
        QVERIFY(server->waitForRequests(u"user_data_export"_s));
        auth->logout();
        QTRY_VERIFY_WITH_TIMEOUT(!controller.state().exporting, 3000);
        QCOMPARE(controller.state().exportFile, std::optional<QString>());
        // The controller runs on the context's own clock here, so the name that must not exist is
        // built from the same clock.
        const QString today = profile::exportFileName(context->clock.now().date());
        QVERIFY(!QDir(profile::exportDirectory()).exists(today));
    }

    // "Salvează o copie…" asks where in a file dialog that is a window of its own beside the
    // scaled window, and Enter there writes the copy, over the file that was at the place; a
    // copy that cannot be made (the export gone from its folder meanwhile) leaves that file as
    // it was and is said.
    void exportCopiedThroughItsDialog_data()
    {
        QTest::addColumn<bool>("exportGone");
        QTest::newRow("copied") << false;
        QTest::newRow("the export gone") << true;
    }
    void exportCopiedThroughItsDialog()
    {
        QFETCH(bool, exportGone);
        QStringList alerts;
        // Stands in for the user: it records each alert and answers with the index of a button,
        // the one that saves a copy where there is one, else the last.
        Alerts::setResponder([&alerts](const QString& title, const QString& message, const QList<AlertButton>& buttons) {
            alerts.append(title + u" | "_s + message);
            for (int i = 0; i < buttons.size(); ++i) {
                if (buttons[i].text == u"Salvează o copie…"_s)
                    return i;
            }
            return int(buttons.size()) - 1;
        });
        auto* view = new ProfileView(*context);
        MacScaled host(view);
        host.resize(420, 780);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        view->findChild<QPushButton*>(u"exportButton"_s)->click();
        auto* offer = view->findChild<QPushButton*>(u"exportFileButton"_s);
        QTRY_VERIFY(offer->isVisibleTo(view));
        // The path is read from the view's own controller, so the test checks the file this very
        // view offers.
        const QString exportPath = view->findChild<ProfileController*>()->state().exportFile.value_or(QString());
        QFile exported(exportPath);
        QVERIFY(exported.open(QIODevice::ReadOnly));
        const QByteArray content = exported.readAll();
        exported.close();
        // Guards the later comparison, which would prove nothing if the export were empty.
        QVERIFY(!content.isEmpty());
        if (exportGone)
            QVERIFY(QFile::remove(exportPath));

        QTemporaryDir folder;
        const QString target = folder.filePath(u"copie.json"_s);
        QFile earlier(target);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        // Known content at the target tells the two rows apart afterwards: it must be replaced in
        // one and still be there in the other.
        earlier.write("earlier copy");
        earlier.close();
        // Has to be running before the click, as the dialog may keep control until somebody works
        // it.
        FileDialogPerson person(folder.path(), u"copie.json"_s);
        offer->click();
        QTRY_COMPARE(person.seen.size(), 1);
        QCOMPARE(person.seen, QStringList{u"window"_s});
        QTRY_VERIFY(!test::openDialog<QFileDialog>());

        QFile copy(target);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        if (exportGone) {
            QCOMPARE(copy.readAll(), QByteArray("earlier copy"));
            // The first alert is the offer to save a copy and the second says that the copy
            // failed. The failure names the target path, not the export's.
            QTRY_COMPARE(alerts.size(), 2);
            QVERIFY2(alerts.last().startsWith(u"Copia nu a putut fi salvată. | "_s + target), qPrintable(alerts.last()));
        } else {
            QCOMPARE(copy.readAll(), content);
            // A false failure alert could arrive late, so the test waits a little before it counts
            // the offer as the only alert.
            QTest::qWait(50);
            QCOMPARE(alerts.size(), 1);
        }
    }

    // The legal pages, with no browser to start: the page is said not to open, and where it is.
    void legalLinkWithoutABrowserIsTold_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("page");
        QTest::newRow("terms") << u"termsLink"_s << u"/terms.php"_s;
        QTest::newRow("privacy") << u"privacyLink"_s << u"/privacy.php"_s;
    }
    void legalLinkWithoutABrowserIsTold()
    {
        QFETCH(QString, link);
        QFETCH(QString, page);
        QList<QUrl> handed;
        // Takes the place of the browser. Returning false reports that the page could not be
        // opened, which is what leads to the alert.
        ExternalLinks::setOpener([&handed](const QUrl& url) {
            handed.append(url);
            return false;
        });
        QStringList alerts;
        Alerts::setResponder([&alerts](const QString& title, const QString& message, const QList<AlertButton>&) {
            alerts.append(title + u" | "_s + message);
            return 0;
        });
        ProfileView view(*context);
        view.resize(420, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* button = view.findChild<QPushButton*>(link);
        QVERIFY(button);
        button->click();
        // Done before the comparisons, since a failing one leaves the function at once, and the
        // opener refers to a local list.
        ExternalLinks::setOpener({});
        QCOMPARE(handed.size(), 1);
        QVERIFY(handed.first().path().endsWith(page));
        QCOMPARE(alerts, QStringList{u"Pagina nu a putut fi deschisă | Deschide adresa într-un browser:\n"_s
                                     + handed.first().toString()});
    }

    // While the export runs its button spins where its icon was, beside "Se generează…".
    void exportShowsItsProgress()
    {
        ProfileView view(*context);
        view.resize(420, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The button is looked up at each use, so the test holds no pointer to one that was
        // replaced meanwhile.
        const auto button = [&view] { return view.findChild<QPushButton*>(u"exportButton"_s); };
        const auto spinning = [&] { return button()->findChild<ButtonSpinner*>()->isBusy(); };
        QVERIFY(!spinning());
        // Keeps the answer back for 600 ms, long enough to see the busy state and at least one
        // change of the spinner.
        server->server().delayNext(u"user_data_export"_s, 600);
        button()->click();
        QCOMPARE(button()->text(), u"Se generează…"_s);
        QVERIFY(spinning());
        // One frame is kept as an image and the icon must differ from it later. That shows the
        // spinner moves and is not just a still picture.
        const QImage frame = button()->icon().pixmap(18).toImage();
        QTRY_VERIFY(button()->icon().pixmap(18).toImage() != frame);
        QTRY_COMPARE(button()->text(), u"Descarcă datele mele"_s);
        QVERIFY(!spinning());
    }

    // Saved trimmed and without one trailing "/"; another origin signs out (the session's
    // cookie and token and the stored sign-in go); plain http to another host waits for a
    // confirmation.
    void serverAddress()
    {
        ProfileController controller(*context);
        // Shows there is a token to lose, so finding it empty after the change of origin means
        // something.
        QVERIFY(!api->csrfToken().isEmpty());
        const QString base = server->baseUrlText();
        using profile::ServerURLCheck;
        // Blanks on both ends and the slash go, and the path is added. Scheme, host and port stay
        // those of the test server, so this counts as the same origin.
        QCOMPARE(controller.saveServerURL(u"  "_s + base + u"/zentrel/ "_s, false), ServerURLCheck::Accepted);
        QCOMPARE(api->baseURL(), base + u"/zentrel"_s);
        QCOMPARE(prefs->get(prefs::serverBaseURL), base + u"/zentrel"_s);
        QVERIFY(!api->csrfToken().isEmpty()); // the same origin keeps its session
        QCOMPARE(auth->state(), AuthStore::State::LoggedIn);
        QCOMPARE(controller.saveServerURL(u" \t"_s, false), ServerURLCheck::Empty);
        QCOMPARE(controller.saveServerURL(u"ftp://x.ro"_s, false), ServerURLCheck::Invalid);
        // Refused while the client would not send there; asked first when it would.
        QCOMPARE(controller.saveServerURL(u"http://192.168.1.20"_s, true), ServerURLCheck::Unencrypted);
        qputenv("ZTL_ALLOW_INSECURE_HTTP", "1");
        // The same address now gets a question instead of a refusal, because the variable allows
        // plain http. With false as the second argument it is still not stored, as the next
        // comparison shows.
        QCOMPARE(controller.saveServerURL(u"http://192.168.1.20"_s, false), ServerURLCheck::NeedsConfirmation);
        qunsetenv("ZTL_ALLOW_INSECURE_HTTP");
        // None of the four attempts above changed the address in use.
        QCOMPARE(api->baseURL(), base + u"/zentrel"_s);
        QCOMPARE(controller.saveServerURL(u"https://api.zentrel.example/"_s, false), ServerURLCheck::Accepted);
        QCOMPARE(api->baseURL(), u"https://api.zentrel.example"_s);
        QVERIFY(api->csrfToken().isEmpty());
        QCOMPARE(auth->state(), AuthStore::State::LoggedOut);
        // Starts with a value, so that seeing none later proves the callback ran and found nothing
        // stored.
        std::optional<StoredCredentials> kept = StoredCredentials{};
        StoredCredentials::load(*secrets, &controller, [&](std::optional<StoredCredentials> c) { kept = std::move(c); });
        QTRY_COMPARE(kept, std::nullopt);
        // The legal pages follow the address at once.
        ProfileView view(*context);
        QCOMPARE(view.findChild<QPushButton*>(u"termsLink"_s)->toolTip(), u"https://api.zentrel.example/terms.php"_s);
    }

    void personalModeSwitch()
    {
        ProfileController controller(*context);
        // The first switch has to fail, so the test can show that the mode is unchanged after an
        // error and that a second press works.
        server->server().failNext(u"auth_me"_s, 500, R"({"error":"Serverul nu răspunde."})");
        controller.switchMode();
        QVERIFY(controller.state().switchingMode);
        QTRY_VERIFY(!controller.state().switchingMode);
        QCOMPARE(controller.state().personalError, std::optional<QString>(u"Serverul nu răspunde."_s));
        QVERIFY(!auth->personalMode());
        controller.switchMode();
        // Checked without waiting, so the old error goes at the press and not when the answer
        // arrives.
        QVERIFY(!controller.state().personalError); // cleared at the next press
        QTRY_VERIFY(!controller.state().switchingMode);
        QVERIFY(auth->personalMode());
        QVERIFY(auth->isClientSide());
    }

    void partnerBadge()
    {
        QJsonArray received;
        // The handler refers to the local list, so changing that list changes the next reply
        // without a new handler.
        server->server().addHandler(u"partners_overview"_s, dev::Method::Get, dev::Access::Session, [&](dev::RequestContext&) {
            return dev::Reply::json({{u"received"_s, received}, {u"partners"_s, QJsonArray{}}});
        });
        ProfileController controller(*context);
        controller.loadPartnerInvites();
        QTRY_COMPARE(server->requests(u"partners_overview"_s).size(), 1);
        // The count starts at 0, so it cannot show that the reply was handled. The request is
        // awaited first, then a short pause gives the reply time to take effect.
        QTest::qWait(50);
        QCOMPARE(controller.state().partnerInvites, 0);
        received = {QJsonObject{{u"id"_s, 1}}, QJsonObject{{u"id"_s, 2}}, QJsonObject{{u"id"_s, 3}}};
        controller.loadPartnerInvites();
        QTRY_COMPARE(controller.state().partnerInvites, 3);
        // A failed refresh must leave the last known count, 3, and not fall back to 0.
        server->server().failNext(u"partners_overview"_s, 500);
        controller.loadPartnerInvites();
        QTRY_COMPARE(server->requests(u"partners_overview"_s).size(), 3);
        QTest::qWait(50);
        QCOMPARE(controller.state().partnerInvites, 3);
    }

    // Filled once from the session; the nine keys go out with their JSON types; the reply's
    // profile becomes the session's.
    void editProfileSaves()
    {
        // Created on the heap because it closes by itself after saving. If a check fails earlier,
        // cleanup deletes what is left.
        auto* sheet = new EditProfileSheet(*context);
        sheet->show();
        auto* first = sheet->findChild<QLineEdit*>(u"firstNameField"_s);
        QVERIFY(!first->text().isEmpty());
        first->setText(u"  Andrei \t"_s);
        sheet->findChild<QLineEdit*>(u"heightField"_s)->setText(u"182,5"_s);
        sheet->findChild<QCheckBox*>(u"audioSwitch"_s)->setChecked(false);
        // Asks whether the switch itself was hidden. isVisible would also be false if just the
        // sheet around it were not shown.
        QVERIFY(sheet->findChild<QCheckBox*>(u"soloSwitch"_s)->isHidden()); // not a client
        auto* dobSwitch = sheet->findChild<QCheckBox*>(u"dobSwitch"_s);
        auto* dob = sheet->findChild<QDateEdit*>(u"dobField"_s);
        QVERIFY(!dobSwitch->isChecked());
        QVERIFY(!dob->isVisible()); // a date picker only while a date of birth is set
        dobSwitch->setChecked(true);
        QVERIFY(dob->isVisible());
        dob->setDate(QDate(1990, 5, 17));
        // Tab leaves the date for the next field, not for the date's month.
        QApplication::setActiveWindow(sheet);
        // Moving the focus needs an active window, which is why the sheet is activated first.
        dob->setFocus();
        QTest::keyClick(dob, Qt::Key_Tab);
        QVERIFY(!dob->hasFocus());
        sheet->save();
        // The saving state is raised by the call itself. The sheet goes only after the reply,
        // which the next line waits for.
        QVERIFY(sheet->saving());
        QTRY_VERIFY(!shown<EditProfileSheet>());
        const QJsonObject body = server->requests(u"profile_update"_s).first().json();
        // QJsonObject returns its keys sorted, so the expected list is alphabetical. The
        // soloSwitch is hidden for a trainer, yet its key is sent.
        QCOMPARE(body.keys(), (QStringList{u"audio_rest"_s, u"date_of_birth"_s, u"first_name"_s, u"gender"_s, u"height"_s, u"last_name"_s,
                                           u"objective"_s, u"phone"_s, u"solo_visible_to_trainer"_s}));
        QCOMPARE(body.value(u"first_name"_s), QJsonValue(u"Andrei"_s));
        QCOMPARE(body.value(u"height"_s), QJsonValue(182.5));
        QCOMPARE(body.value(u"audio_rest"_s), QJsonValue(0));
        QCOMPARE(body.value(u"date_of_birth"_s), QJsonValue(u"1990-05-17"_s));
        // A JSON number is required here; a boolean or a text would fail.
        QVERIFY(body.value(u"solo_visible_to_trainer"_s).isDouble());
        // The session now shows the new name and the sound switched off, without a new sign-in.
        QVERIFY(auth->displayName().startsWith(u"Andrei "_s));
        QVERIFY(!auth->audioRestEnabled());
    }

    // A profile without a goal (the trainer's) opens with none chosen and is saved with none; a
    // goal chosen once is the one the next editor opens with and saves.
    void editProfileKeepsTheGoal()
    {
        // Runs one whole edit and returns two things: the goal the picker showed on opening, and
        // the goal sent. An empty goal leaves the picker alone.
        const auto saveAs = [this](const QString& name, const QString& goal) {
            auto* sheet = new EditProfileSheet(*context);
            sheet->show();
            auto* objective = sheet->findChild<QComboBox*>(u"objectivePicker"_s);
            const QString opened = objective->currentText();
            if (!goal.isEmpty())
                objective->setCurrentIndex(objective->findText(goal));
            sheet->findChild<QLineEdit*>(u"firstNameField"_s)->setText(name);
            // Empties the server's record, so the first profile_update found below belongs to this
            // save and not to an earlier one.
            server->clearRequests();
            sheet->save();
            // On failure QTRY_VERIFY expands to a plain return, which does not compile in a lambda
            // that returns a pair. The inner lambda returns nothing, so the macro can be used
            // there.
            [&] { QTRY_VERIFY(!shown<EditProfileSheet>()); }();
            return std::pair(opened, server->requests(u"profile_update"_s).value(0).json().value(u"objective"_s));
        };
        QVERIFY(!auth->profile()->contains(u"objective"_s));
        QCOMPARE(saveAs(u"Andrei A"_s, {}), std::pair(u"—"_s, QJsonValue(u""_s)));
        // The repeat shows that saving without a goal did not store one: the next editor still
        // opens with the dash.
        QCOMPARE(saveAs(u"Andrei B"_s, {}), std::pair(u"—"_s, QJsonValue(u""_s)));
        QCOMPARE(saveAs(u"Andrei C"_s, u"Forță"_s), std::pair(u"—"_s, QJsonValue(u"STRENGTH"_s)));
        // No goal is chosen this time. The picker opens with the one saved before and sends it
        // again, so an edit of the name does not lose it.
        QCOMPARE(saveAs(u"Andrei Ion"_s, {}), std::pair(u"Forță"_s, QJsonValue(u"STRENGTH"_s)));
    }

    // A height that is no number is refused in the form (the stored one is not overwritten
    // with 0); a reply without a profile keeps the session's.
    void editProfileRefusals()
    {
        const auto before = auth->profile();
        auto* sheet = new EditProfileSheet(*context);
        sheet->show();
        auto* height = sheet->findChild<QLineEdit*>(u"heightField"_s);
        auto* save = sheet->findChild<QPushButton*>(u"confirmButton"_s);
        height->setText(u"180cm"_s);
        QVERIFY(!save->isEnabled());
        QVERIFY(sheet->findChild<QLabel*>(u"heightError"_s)->isVisible());
        // Calls save directly, past the disabled button, to show that the form itself refuses and
        // does not rely on the button.
        sheet->save();
        QTest::qWait(30);
        QCOMPARE(server->requests(u"profile_update"_s).size(), 0);
        height->setText(u" 180 "_s);
        QVERIFY(save->isEnabled());
        // Reports success but carries no profile. The sheet still closes, and the session's
        // profile must stay as it was, not become empty.
        server->server().failNext(u"profile_update"_s, 200, R"({"success":true})");
        sheet->save();
        QTRY_VERIFY(!shown<EditProfileSheet>());
        QCOMPARE(server->requests(u"profile_update"_s).first().json().value(u"height"_s), QJsonValue(180));
        QCOMPARE(auth->profile(), before);
    }

    void editProfileHeightFromHealth_data()
    {
        QTest::addColumn<bool>("storedHeight");
        QTest::newRow("empty height: completed") << false;
        QTest::newRow("a stored height stays") << true;
    }
    void editProfileHeightFromHealth()
    {
        QFETCH(bool, storedHeight);
        FlexMap p = *auth->profile();
        // The profile is changed before the sheet is built, because the sheet takes its values
        // from the session when it opens.
        if (storedHeight)
            p.insert(u"height"_s, Flex::fromInt(175));
        else
            p.remove(u"height"_s);
        auth->replaceProfile(p);
        FakeHealthKitManager health;
        health.height = 181;
        Services services = test::withSwapped(*context, {.health = &health});
        EditProfileSheet sheet(services);
        auto* field = sheet.findChild<QLineEdit*>(u"heightField"_s);
        QTest::qWait(30);
        // With a stored height the health data is not even asked for, so the count is 0. Only an
        // empty field leads to one reading, 181, which then fills it.
        QCOMPARE(health.heightReads, storedHeight ? 0 : 1);
        if (!storedHeight)
            QCOMPARE(field->text(), u"181"_s);
        else
            QCOMPARE(field->text(), u"175"_s);
    }

    // The password goes as typed; a refusal keeps it and shows the text; a deletion signs out,
    // closes the sheet, and the account can no longer sign in. Nothing closes it meanwhile.
    void deleteAccount()
    {
        auto* sheet = new DeleteAccountSheet(*context);
        sheet->show();
        auto* password = sheet->findChild<QLineEdit*>(u"passwordField"_s);
        auto* remove = sheet->findChild<QPushButton*>(u"deleteButton"_s);
        // An empty password keeps the button off. A single blank turns it on, since the text is
        // not trimmed before it is judged.
        QVERIFY(!remove->isEnabled());
        password->setText(u" "_s);
        QVERIFY(remove->isEnabled());
        // The right password with a blank in front is a wrong one. If the sheet trimmed it, the
        // account would be deleted here and the refusal below would not come.
        const QString typed = u" "_s + QString::fromUtf8(test::sample::trainer.password);
        password->setText(typed);
        QTest::mouseClick(remove, Qt::LeftButton);
        QTRY_VERIFY(!sheet->deleting());
        QCOMPARE(server->requests(u"user_account_delete"_s).first().json().value(u"password"_s).toString(), typed);
        QCOMPARE(sheet->error(), std::optional<QString>(u"Parola este incorectă."_s));
        QCOMPARE(password->text(), typed);
        QVERIFY(remove->isEnabled());

        password->setText(QString::fromUtf8(test::sample::trainer.password));
        // Keeps the deletion under way for 200 ms, so that the attempts to close the sheet fall
        // into it.
        server->server().delayNext(u"user_account_delete"_s, 200);
        QTest::mouseClick(remove, Qt::LeftButton);
        QVERIFY(sheet->deleting());
        // Both ways out, the call and the Escape key, must be ignored while the deletion runs.
        sheet->reject();
        QTest::keyClick(sheet, Qt::Key_Escape);
        QVERIFY(sheet->isVisible());
        QTRY_COMPARE(auth->state(), AuthStore::State::LoggedOut);
        QTRY_VERIFY(!shown<DeleteAccountSheet>());
        // The same sign-in worked in init, so its failure shows that the account is gone on the
        // server and not just signed out here.
        QVERIFY(!fixture->signIn());
    }

    void feedback()
    {
        auto* sheet = new FeedbackFormView(*context);
        sheet->show();
        auto* message = sheet->findChild<QPlainTextEdit*>(u"messageField"_s);
        auto* send = sheet->findChild<QPushButton*>(u"sendButton"_s);
        // Blanks, tabs and line breaks alone count as no message. The refusal comes at once and
        // sends no request.
        message->setPlainText(u"  \n\t \n"_s);
        QTest::mouseClick(send, Qt::LeftButton);
        QCOMPARE(sheet->errorMessage(), std::optional<QString>(u"Introdu un mesaj."_s));
        QVERIFY(!sheet->busy());
        QTest::qWait(20);
        QCOMPARE(server->requests(u"feedback_create"_s).size(), 0);

        auto* category = sheet->findChild<QComboBox*>(u"categoryPicker"_s);
        category->setCurrentIndex(category->findText(u"Altceva"_s));
        message->setPlainText(u"\n  Cronometrul\nde pauză  \n"_s);
        server->server().failNext(u"feedback_create"_s, 500, R"({"error":"Încearcă din nou."})");
        QTest::mouseClick(send, Qt::LeftButton);
        QVERIFY(sheet->busy());
        QTRY_VERIFY(!sheet->busy());
        QCOMPARE(sheet->errorMessage(), std::optional<QString>(u"Încearcă din nou."_s));
        // After the failure the form stays open with its text. The second press below sends that
        // same message without typing it again.
        QVERIFY(!sheet->sent());
        // A reply whose success is false still thanks.
        server->server().failNext(u"feedback_create"_s, 200, R"({"success":false})");
        QTest::mouseClick(send, Qt::LeftButton);
        // The old error is cleared at the press, before the new reply has come.
        QVERIFY(!sheet->errorMessage());
        QTRY_VERIFY(sheet->sent());
        QVERIFY(sheet->findChild<QWidget*>(u"feedbackThanks"_s)->isVisible());
        const QJsonObject body = server->requests(u"feedback_create"_s).last().json();
        // The category goes out as the code ALTELEVA for the label "Altceva". The message loses
        // the blanks and line breaks at its ends and keeps the one in the middle.
        QCOMPARE(body, (QJsonObject{{u"category"_s, u"ALTELEVA"_s}, {u"message"_s, u"Cronometrul\nde pauză"_s}}));
    }

    void sectionsFollowTheSession()
    {
        ProfileView view(*context);
        view.resize(420, 800);
        view.show();
        // The trainer may switch to personal mode but is not client-side yet, so there is a mode
        // card and no health, partners or personal data.
        QCOMPARE(view.sectionNames(), (QStringList{u"modeSection"_s, u"headerSection"_s, u"languageSection"_s, u"feedbackSection"_s,
                                                   u"accountSection"_s, u"dataPrivacySection"_s, u"appSection"_s}));
        // The edit button belongs to the personal data section, which is not there yet; it appears
        // with that section after the switch.
        QVERIFY(!view.findChild<QPushButton*>(u"editProfileButton"_s));
        QTest::mouseClick(view.findChild<QPushButton*>(u"modeButton"_s), Qt::LeftButton);
        QTRY_VERIFY(auth->personalMode());
        // The same view rebuilds its sections when the session changes. No trainer section
        // appears, as personal mode is not the role of a client.
        QTRY_COMPARE(view.sectionNames(),
                     (QStringList{u"modeSection"_s, u"headerSection"_s, u"healthSection"_s, u"partnersSection"_s, u"personalDataSection"_s,
                                  u"languageSection"_s, u"feedbackSection"_s, u"accountSection"_s, u"dataPrivacySection"_s,
                                  u"appSection"_s}));
        QVERIFY(view.findChild<QPushButton*>(u"editProfileButton"_s));
        QCOMPARE(view.findChild<QPushButton*>(u"modeButton"_s)->text(), u"Înapoi la modul antrenor"_s);
    }

    // The site shown is the product's own, a build setting (a reserved example host by default).
    void siteIsTheBuildSetting()
    {
        ProfileView view(*context);
        auto* section = view.findChild<QWidget*>(u"appSection"_s);
        QVERIFY(section);
        QStringList texts;
        for (auto* label : section->findChildren<QLabel*>())
            texts << label->text();
        // ZTL_SITE_URL is set when the program is built and must be a string literal for
        // QStringLiteral. Only its host is expected on the screen.
        QVERIFY2(texts.contains(QUrl(QStringLiteral(ZTL_SITE_URL)).host()), qPrintable(texts.join(u" | ")));
        QVERIFY(!texts.join(u' ').contains(u"zentrel.ro"_s));
    }

    void superadminSeesTheServer()
    {
        // The start signed in the trainer, so that session has to end before the other account can
        // sign in.
        auth->logout();
        QTRY_COMPARE(auth->state(), AuthStore::State::LoggedOut);
        QVERIFY(fixture->signIn(test::sample::superadmin));
        ProfileView view(*context);
        QVERIFY(view.sectionNames().contains(u"serverSection"_s));
        QTest::mouseClick(view.findChild<QPushButton*>(u"serverButton"_s), Qt::LeftButton);
        QTRY_VERIFY(shown<ServerAddressSheet>());
        // The field opens with the address in use, so a small correction does not need the whole
        // address typed again.
        QCOMPARE(shown<ServerAddressSheet>()->field()->text(), api->baseURL());
    }

    // Each refusal is said by its own reason, below a field still whole, and nothing is stored;
    // a taken address is stored in its normal form.
    void serverForm_data()
    {
        // Each row fills either "said" or "stored": a refusal has a text and stores nothing, and a
        // taken address has no text.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("said");   // empty: taken
        QTest::addColumn<QString>("stored"); // empty: the address before
        QTest::newRow("no scheme") << u"api.zentrel.example"_s << profile::invalidServerText() << QString();
        QTest::newRow("port past 65535") << u"https://api.zentrel.example:99999"_s << profile::badPortText() << QString();
        QTest::newRow("user and password") << u"https://user:pw@api.zentrel.example"_s << profile::credentialsInAddressText()
                                           << QString();
        QTest::newRow("plain http to another host") << u"http://192.168.1.20"_s << profile::unencryptedServerText() << QString();
        QTest::newRow("capitals") << u"HTTPS://Api.Zentrel.Example/Zentrel"_s << QString()
                                  << u"https://api.zentrel.example/Zentrel"_s;
    }
    void serverForm()
    {
        QFETCH(QString, typed);
        QFETCH(QString, said);
        QFETCH(QString, stored);
        auth->logout();
        QTRY_COMPARE(auth->state(), AuthStore::State::LoggedOut);
        QVERIFY(fixture->signIn(test::sample::superadmin));
        const QString before = prefs->get(prefs::serverBaseURL);
        ProfileView view(*context);
        view.resize(420, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.findChild<QPushButton*>(u"serverButton"_s)->click();
        QTRY_VERIFY(shown<ServerAddressSheet>());
        // A taken address closes the sheet, which may delete it. The QPointer lets the wait below
        // ask about it without touching a deleted object.
        QPointer<ServerAddressSheet> sheet = shown<ServerAddressSheet>();
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        sheet->field()->setText(typed);
        QTest::keyClick(sheet->field(), Qt::Key_Return);
        if (said.isEmpty()) {
            QTRY_VERIFY(!sheet || !sheet->isVisible());
            QCOMPARE(prefs->get(prefs::serverBaseURL), stored);
            return;
        }
        QCOMPARE(sheet->errorText(), said);
        QCOMPARE(prefs->get(prefs::serverBaseURL), before);
        // Lets the layout settle after the error text has appeared, so the heights measured next
        // are the final ones.
        QCoreApplication::processEvents();
        QLineEdit* field = sheet->field();
        // The new error line needs room, and the field must not be squeezed below its natural
        // height to make it.
        QVERIFY2(field->height() >= field->sizeHint().height(),
                 qPrintable(u"the field is %1 px high of %2"_s.arg(field->height()).arg(field->sizeHint().height())));
        auto* error = sheet->findChild<QLabel*>(u"serverError"_s);
        // A wrapped text needs more height the narrower it is, so the label is measured against
        // the height for its present width. The next check makes sure it lies inside the sheet.
        QVERIFY(error->height() >= error->heightForWidth(error->width()));
        QVERIFY(sheet->rect().contains(error->geometry()));
        delete sheet;
    }

    // The row opens its sheet by a click where the user clicks it: on the screen in the
    // scaled window, on its label.
    void serverRowOpensByMouseInTheWindow()
    {
        auth->logout();
        QTRY_COMPARE(auth->state(), AuthStore::State::LoggedOut);
        QVERIFY(fixture->signIn(test::sample::superadmin));
        auto* view = new ProfileView(*context);
        MacScaled host(view);
        host.resize(420, 780);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        auto* button = view->findChild<QPushButton*>(u"serverButton"_s);
        // A click on the screen reaches only what is in sight, and the row may lie below the
        // visible part of the page.
        if (auto* scroll = view->findChild<QScrollArea*>())
            scroll->ensureWidgetVisible(button);
        QTRY_VERIFY(button->isVisible());
        const QPointF onLabel(20, button->height() / 2.0);
        // The click goes to the window, not to the button, so it must find its own way through the
        // scaling. The host therefore converts the point, 20 px from the button's left edge at
        // half its height, into window coordinates.
        QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, host.mapFromContent(button, onLabel).toPoint());
        QTRY_VERIFY(shown<ServerAddressSheet>());
        delete shown<ServerAddressSheet>();
    }

    // Opened from the profile in a narrow window, the deletion sheet shows its whole text.
    void deletionTextIsWhole_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::newRow("420 px") << 420;
        QTest::newRow("360 px") << 360;
    }
    void deletionTextIsWhole()
    {
        QFETCH(int, windowWidth);
        auto* view = new ProfileView(*context);
        MacScaled host(view);
        host.resize(windowWidth, 780);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        view->findChild<QPushButton*>(u"deleteAccountButton"_s)->click();
        QTRY_VERIFY(shown<DeleteAccountSheet>());
        auto* sheet = shown<DeleteAccountSheet>();
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        // The sheet with its frame must fit the width of the window it was opened from, which
        // forces the texts to wrap more at 360 px.
        QVERIFY(sheet->frameGeometry().width() <= host.width());
        for (auto* label : sheet->findChildren<QLabel*>()) {
            // Only a label that wraps can lose lines at its lower edge. Each visible one must be
            // at least as high as its text needs at its width; the message names the label by its
            // first 20 characters.
            if (label->isVisible() && label->wordWrap())
                QVERIFY2(label->height() >= label->heightForWidth(label->width()),
                         qPrintable(u"%1: %2 < %3"_s.arg(label->text().left(20)).arg(label->height()).arg(label->heightForWidth(label->width()))));
        }
        delete sheet;
    }

    // A value elided in a narrow row shows whole again once the row is wide enough.
    void labeledValueFollowsItsWidth()
    {
        const QString address = u"http://localhost:8765"_s;
        LabeledRow row(u"Adresă"_s, address, true);
        row.resize(110, 30);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        auto* value = row.findChild<QLabel*>(u"labeledValue"_s);
        QTRY_VERIFY(value->text() != address);
        // Wide enough by calculation: the natural width of the first label, the width of the whole
        // address in the value's font, and 40 px to spare.
        row.resize(row.findChild<QLabel*>()->sizeHint().width() + value->fontMetrics().horizontalAdvance(address) + 40, 30);
        QTRY_COMPARE(value->text(), address);
        // The row keeps the full value apart from the shown text, so shortening the text on the
        // screen does not change what it reports.
        QCOMPARE(row.value(), address);
    }

    void languageIsStored()
    {
        ProfileView view(*context);
        auto* picker = view.findChild<QComboBox*>(u"languagePicker"_s);
        QCOMPARE(picker->currentData().toString(), u"ro"_s);
        QCOMPARE(picker->count(), 3);
        for (const auto& [index, stored] : {std::pair{2, u"en"_s}, std::pair{0, u"system"_s}}) {
            // QComboBox emits activated only for a choice by the user, not when the index is set
            // in code, so the signal is sent by hand.
            emit picker->activated(index);
            QCOMPARE(prefs->get(prefs::appLanguage), stored);
        }
    }

    void logoutAsksFirst()
    {
        ProfileView view(*context);
        // The index of the button to press: 1 refuses and 0 confirms. The responder refers to this
        // variable, so changing it changes the next answer.
        int answer = 1;
        QString asked;
        Alerts::setResponder([&](const QString& title, const QString&, const QList<AlertButton>&) {
            asked = title;
            return answer;
        });
        QTest::mouseClick(view.findChild<QPushButton*>(u"logoutButton"_s), Qt::LeftButton);
        QTRY_COMPARE(asked, u"Sigur vrei să te deconectezi?"_s);
        // A wrong sign-out would come after the alert was answered, so a short wait is needed
        // before the session is found still there.
        QTest::qWait(20);
        QCOMPARE(auth->state(), AuthStore::State::LoggedIn);
        answer = 0;
        QTest::mouseClick(view.findChild<QPushButton*>(u"logoutButton"_s), Qt::LeftButton);
        QTRY_COMPARE(auth->state(), AuthStore::State::LoggedOut);
    }
};

// Creates a full QApplication, which the widgets in these tests need.
QTEST_MAIN(TestProfileScreens)
#include "tst_profile_screens.moc"
