// The shell's own paths through the assembled application (the real root view, every screen
// registered as the application registers them) against the local web service, driven through
// the window: the keyboard going round the signed-out screens, another server named by a later
// start, a partner notification opening the partners' hub, what a session's end leaves.
#include "api/language_bundle.h"
#include "api/stored_credentials.h"
#include "app/root_view.h"
#include "app/zentrel_app.h"
#include "journey_driver.h"
#include "notifications/notifications_view.h"
#include "platform/preference_keys.h"
#include "platform/secret_store.h"
#include "profile/profile_logic.h"
#include "support/screen_reader.h"
#include "support/server/test_server.h"
#include "support/test_support.h"
#include "ui/alerts.h"
#include "ui/navigation_stack.h"
#include "ui/tab_view.h"
#include "ui/theme.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDirIterator>
#include <QStandardPaths>
#include <QJsonObject>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace ztl;
using namespace Qt::StringLiterals;
namespace sample = ztl::test::sample;

using test::Input;

class TestShellJourneys : public QObject {
    Q_OBJECT

    std::unique_ptr<test::AssembledApp> m_run;

    test::JourneyDriver& d() const { return *m_run->driver; }
    test::TestServer& server() const { return *m_run->server; }
    ZentrelApp& app() const { return *m_run->app; }

    void launch(QSize size = QSize(420, 860)) { m_run->launch(size); }
    void signIn(const sample::Credentials& account) { m_run->signIn(account); }

    // What the focused widget is called: its accessible name, else its text, else its object
    // name.
    QString focusName() const
    {
        QWidget* f = d().focus();
        if (!f)
            return u"(nothing)"_s;
        if (!f->accessibleName().isEmpty())
            return test::JourneyDriver::plain(f->accessibleName());
        if (auto* b = qobject_cast<QAbstractButton*>(f); b && !b->text().isEmpty())
            return test::JourneyDriver::plain(b->text());
        return f->objectName();
    }

    // Presses Tab (or Shift+Tab) `count` times from where the focus is; the names it went by.
    QStringList walk(int count, bool backwards)
    {
        QStringList names;
        for (int i = 0; i < count; ++i) {
            d().key(backwards ? Qt::Key_Backtab : Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
            names.append(focusName());
        }
        return names;
    }

    // From the focused control, Tab goes round the screen and back to it, never leaving it,
    // and Shift+Tab goes the same round the other way.
    void goesRound(QWidget* screen, const QStringList& expected)
    {
        const QString start = focusName();
        QStringList forward = walk(int(expected.size()), false);
        QVERIFY2(forward.last() == start, qPrintable(u"Tab from "_s + start + u": "_s + forward.join(u" → "_s)));
        QCOMPARE(forward, expected);
        QVERIFY(screen->isAncestorOf(d().focus()));
        QVERIFY(d().focusIsSeen());
        QStringList backward = walk(int(expected.size()), true);
        QStringList reversed(expected.crbegin() + 1, expected.crend());
        reversed.append(start);
        QCOMPARE(backward, reversed);
    }

    // The same without a list of its controls: Tab comes back to where it started, through
    // controls of `screen` only, one after another, and Shift+Tab walks the same round back.
    void comesBackRound(QWidget* screen)
    {
        QWidget* start = d().focus();
        QVERIFY(start && screen->isAncestorOf(start));
        QList<QWidget*> round;
        QStringList names;
        for (int i = 0; i < 100 && (round.isEmpty() || round.last() != start); ++i) {
            QWidget* before = d().focus();
            d().key(Qt::Key_Tab);
            round.append(d().focus());
            names.append(focusName());
            QVERIFY2(round.last() != before, qPrintable(u"Tab stays on "_s + names.join(u" → "_s)));
            QVERIFY2(screen->isAncestorOf(round.last()), qPrintable(u"Tab leaves the screen: "_s + names.join(u" → "_s)));
        }
        QVERIFY2(round.last() == start, qPrintable(u"Tab never comes back: "_s + names.join(u" → "_s)));
        QVERIFY2(round.size() > 2, qPrintable(names.join(u" → "_s)));
        for (qsizetype i = round.size() - 2; i >= 0; --i) {
            d().key(Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(d().focus(), round[i]);
        }
        d().key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(d().focus(), start);
    }

    QString describeFocus() const
    {
        QString chain;
        for (QWidget* w = d().focus(); w; w = w->parentWidget())
            chain += QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName() + u" < "_s;
        return chain.isEmpty() ? u"nothing"_s : chain;
    }

    TabView* tabs() const { return d().tabs(); }

    // The screen on top of the current tab's navigation stack; the tab's screen without one.
    QWidget* screenOnTop() const
    {
        QWidget* tab = tabs()->widget(tabs()->currentIndex());
        auto* stack = qobject_cast<NavigationStack*>(tab);
        return stack ? stack->top() : tab;
    }

    // From the trainer's tabs to the client tabs, through the workouts tab's mode card.
    void toPersonalMode(Input input)
    {
        QVERIFY(press(u"Antrenamente"_s, input));
        QVERIFY(press(u"Mod personal"_s, input));
        QTRY_VERIFY_WITH_TIMEOUT(d().content()->findChild<TabView*>(u"clientTabs"_s), 8000);
    }

    bool press(const QString& text, Input input)
    {
        return input == Input::Mouse ? d().click(text) : d().activate(text);
    }

private slots:
    void initTestCase()
    {
        Theme::applyTo(*qApp);
        LanguageBundle::install();
        qRegisterMetaType<Input>();
    }

    void init()
    {
        m_run = std::make_unique<test::AssembledApp>();
        test::answerAlertsAsAPerson();
    }

    void cleanup()
    {
        m_run.reset();
        Alerts::setResponder({});
    }

    // The sign-in screen: from the e-mail field Tab goes through every control, the language
    // button last, and on to the e-mail field again; the registration screen pushed over it
    // the same, from its back button.
    void tabGoesRoundTheSignedOutScreens()
    {
        STEP(launch());
        QTRY_COMPARE_WITH_TIMEOUT(d().content()->objectName(), u"LoginView"_s, 8000);
        QWidget* login = d().content();
        QTRY_COMPARE(focusName(), u"Email"_s);
        STEP(goesRound(login, {u"Parolă"_s, u"Arată parola"_s, u"Ai uitat parola?"_s, u"Nu ai cont? Creează unul"_s, u"Limbă"_s,
                          u"Zizazaze"_s, u"Email"_s}));

        QVERIFY(d().click(u"Nu ai cont? Creează unul"_s));
        QWidget* registration = nullptr;
        QTRY_VERIFY((registration = login->findChild<QWidget*>(u"RegisterView"_s)) && registration->isVisible());
        QTRY_VERIFY(d().focus() && registration->isAncestorOf(d().focus()));
        STEP(comesBackRound(registration));
        QVERIFY(d().click(u"Închide"_s));
        QTRY_VERIFY(!registration->isVisible());
        // Back on its opener, and round again from there.
        QTRY_COMPARE(focusName(), u"Nu ai cont? Creează unul"_s);
        STEP(goesRound(login, {u"Limbă"_s, u"Zizazaze"_s, u"Email"_s, u"Parolă"_s, u"Arată parola"_s, u"Ai uitat parola?"_s,
                               u"Nu ai cont? Creează unul"_s}));
    }


    // Signed in against one web service, the password typed there never goes to another: a
    // later start naming another server, or preferences edited to name one between two starts,
    // bring the sign-in screen back, and that server receives no sign-in. The old one is told
    // of the sign-out.
    void anotherServerSignsOut_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("a later start's --server") << "later start";
        QTest::newRow("preferences edited between starts") << "preferences";
    }
    void anotherServerSignsOut()
    {
        QFETCH(QString, road);
        test::TestServer other;
        STEP(launch());
        STEP(signIn(sample::trainer));
        // The old service's data on screen.
        QVERIFY(server().waitForRequests(u"trainer_clients"_s));
        if (road == u"later start") {
            server().clearRequests();
            QCOMPARE(app().applyLaterStart({u"zentrel"_s, u"--server"_s, other.baseUrlText()}), QString());
            QVERIFY(server().waitForRequests(u"auth_logout"_s));
        } else {
            m_run->quit();
            (*m_run->prefs)->set(prefs::serverBaseURL, other.baseUrlText());
            STEP(launch());
        }
        QTRY_COMPARE_WITH_TIMEOUT(d().content()->objectName(), u"LoginView"_s, 8000);
        QTRY_VERIFY(d().focusIsSeen());
        QCOMPARE(app().context().api.baseURL(), other.baseUrlText());
        QCOMPARE((*m_run->prefs)->get(prefs::serverBaseURL), other.baseUrlText());
        QTest::qWait(300);
        QCOMPARE(other.requests(u"auth_login"_s).size(), 0);
        bool loaded = false;
        std::optional<StoredCredentials> kept;
        StoredCredentials::load(*m_run->secrets, &app(), [&](std::optional<StoredCredentials> c) {
            kept = std::move(c);
            loaded = true;
        });
        QTRY_VERIFY(loaded);
        QCOMPARE(kept, std::nullopt);

        // Signing in there is the person's own doing, with what they type.
        STEP(signIn(sample::trainer));
        QCOMPARE(other.requests(u"auth_login"_s).size(), 1);
    }

    // A partner's notification, clicked or chosen with Enter, opens the partners' hub on the
    // notifications tab and is marked read, in the trainer's tabs and in the client tabs; back
    // from the hub, the list is where it was.
    void partnerNotificationOpensTheHub_data()
    {
        QTest::addColumn<Input>("input");
        QTest::addColumn<bool>("clientTabs");
        QTest::newRow("mouse, trainer tabs") << Input::Mouse << false;
        QTest::newRow("keyboard, trainer tabs") << Input::Keyboard << false;
        QTest::newRow("mouse, client tabs") << Input::Mouse << true;
        QTest::newRow("keyboard, client tabs") << Input::Keyboard << true;
    }
    void partnerNotificationOpensTheHub()
    {
        QFETCH(Input, input);
        QFETCH(bool, clientTabs);
        STEP(launch());
        STEP(signIn(sample::trainer));
        if (clientTabs)
            STEP(toPersonalMode(input));

        // The notifications tab, fourth in both sets.
        if (input == Input::Keyboard)
            d().key(Qt::Key_4, Qt::ControlModifier);
        else
            test::JourneyDriver::clickOn(tabs()->tabButton(3));
        QTRY_COMPARE(tabs()->currentIndex(), 3);
        QListView* list = nullptr;
        QTRY_VERIFY((list = screenOnTop()->findChild<QListView*>(u"notificationsList"_s)) && list->isVisible());
        auto* model = qobject_cast<notifications::NotificationsModel*>(list->model());
        QVERIFY(model);
        QModelIndex partner;
        qint64 id = 0;
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
            for (int r = 0; r < model->rowCount(); ++r) {
                const AppNotification& n = model->at(r);
                if (n.type == u"PARTNER"_s && !n.wasRead()) {
                    partner = model->index(r, 0);
                    id = n.id;
                    return true;
                }
            }
            return false;
        }()), 8000);
        server().clearRequests();

        if (input == Input::Keyboard) {
            QVERIFY(d().tabToWidget(list));
            if (!list->currentIndex().isValid())
                d().key(Qt::Key_Down);
            for (int i = 0; i < list->model()->rowCount() && list->currentIndex() != partner; ++i)
                d().key(list->currentIndex().row() < partner.row() ? Qt::Key_Down : Qt::Key_Up);
            QCOMPARE(list->currentIndex(), partner);
            d().key(Qt::Key_Return);
        } else {
            list->scrollTo(partner);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(partner).center());
        }
        QTRY_COMPARE_WITH_TIMEOUT(screenOnTop()->objectName(), u"SharedHubView"_s, 8000);
        QVERIFY(server().waitForRequests(u"notifications_read"_s));
        QCOMPARE(server().requests(u"notifications_read"_s).first().json(), (QJsonObject{{u"id"_s, id}}));
        QVERIFY(server().waitForRequests(u"partners_overview"_s));
        // The keyboard goes with the person, onto the hub.
        QTRY_VERIFY2(d().focus() && screenOnTop()->isAncestorOf(d().focus()) && d().focus()->isVisible(),
                     qPrintable(u"focus on "_s + describeFocus()));

        // Back: the list again, its row read now.
        if (input == Input::Keyboard)
            d().key(Qt::Key_Escape);
        else
            QVERIFY(d().click(u"Înapoi"_s));
        QTRY_COMPARE(screenOnTop()->objectName(), u"NotificationsView"_s);
        QTRY_VERIFY(list->isVisible());
        QTRY_COMPARE(d().focus(), static_cast<QWidget*>(list));
        QTRY_VERIFY(model->at(partner.row()).wasRead());
    }

    // Every file of the folder and its subfolders.
    static QStringList filesUnder(const QString& folder)
    {
        QStringList out;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            out.append(it.next());
        return out;
    }

    // What the windows' announcers still hold, as a screen reader reads them in the tree.
    static QStringList announcements()
    {
        QStringList out;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            for (QWidget* w : window->findChildren<QWidget*>(u"ztlAnnouncer"_s, Qt::FindDirectChildrenOnly)) {
                if (const QString said = QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); !said.isEmpty())
                    out.append(said);
            }
        }
        return out;
    }

    // On a shared computer, the session's end by each of its roads leaves nothing of the
    // account: its data export is gone, the web cache holds none of its clients' photos, the
    // decoded pictures are dropped and the screen reader finds no last announcement.
    void signOutLeavesNothingBehind_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("the profile's sign-out") << u"profile"_s;
        QTest::newRow("another server") << u"server"_s;
        QTest::newRow("a relogin refused") << u"relogin"_s;
    }
    void signOutLeavesNothingBehind()
    {
        QFETCH(QString, road);
        test::startScreenReader(); // the announcer speaks only to a reader
        Alerts::setResponder([](const QString& title, const QString&, const QList<AlertButton>& buttons) {
            return title == u"Sigur vrei să te deconectezi?"_s ? 0 : test::finishOrTurnDown(buttons);
        });
        test::TestServer other;
        STEP(launch());
        STEP(signIn(sample::trainer));

        // A client with a photo, found and opened: her page is announced.
        QLineEdit* search = nullptr;
        QTRY_VERIFY((search = screenOnTop()->findChild<QLineEdit*>()) && search->isVisible());
        QVERIFY(d().fill(search, u"Ioana"_s, false));
        auto* list = screenOnTop()->findChild<QListView*>(u"clientsList"_s);
        QVERIFY(list);
        QTRY_VERIFY_WITH_TIMEOUT(list->model()->rowCount() == 1, 8000);
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u"/network"_s;
        QTRY_VERIFY_WITH_TIMEOUT(!app().context().images.addresses().isEmpty(), 8000);
        QTRY_VERIFY_WITH_TIMEOUT(!filesUnder(cache).isEmpty(), 8000);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
        QTRY_COMPARE_WITH_TIMEOUT(screenOnTop()->objectName(), u"ClientDetailView"_s, 8000);
        QTRY_VERIFY(announcements().contains(u"Ioana Marin"_s));

        // The data export.
        QVERIFY(d().click(u"Profil"_s));
        QVERIFY(d().click(u"Descarcă datele mele"_s));
        const QDir exports(profile::exportDirectory());
        QTRY_VERIFY_WITH_TIMEOUT(!filesUnder(exports.path()).isEmpty(), 8000);

        if (road == u"profile") {
            QVERIFY(d().click(u"Deconectare"_s));
        } else if (road == u"server") {
            QCOMPARE(app().applyLaterStart({u"zentrel"_s, u"--server"_s, other.baseUrlText()}), QString());
        } else {
            // The password changed elsewhere: the next request's relogin is refused.
            server()->data().accountById(sample::trainer.id)->password = u"Alta-Parolă-2025!"_s;
            server()->expireSessions();
            test::JourneyDriver::clickOn(tabs()->tabButton(3));
        }
        QTRY_COMPARE_WITH_TIMEOUT(d().content()->objectName(), u"LoginView"_s, 8000);
        QStringList left = filesUnder(exports.path()) + filesUnder(cache) + announcements();
        for (const QUrl& picture : app().context().images.addresses())
            left.append(u"decoded "_s + picture.toString());
        QVERIFY2(left.isEmpty(), qPrintable(u"left behind: "_s + left.join(u"; "_s)));
    }
};

QTEST_MAIN(TestShellJourneys)
#include "tst_shell_journeys.moc"
