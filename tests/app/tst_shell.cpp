#include "api/language_bundle.h"
#include "app/main_tab_view.h"
#include "app/mode_switch_cards.h"
#include "app/root_view.h"
#include "app/splash_view.h"
#include "services/rest_timer.h"
#include "platform/broadcasts.h"
#include "platform/preference_keys.h"
#include "platform/secret_store.h"
#include "support/app_fixture.h"
#include "support/server/test_server.h"
#include "support/test_support.h"
#include "ui/alerts.h"
#include "ui/button_keys.h"
#include "ui/mac_scaled.h"
#include "ui/navigation_stack.h"
#include "ui/tab_view.h"
#include "ui/theme.h"

#include <QAccessible>
#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using namespace ztl;
using namespace Qt::StringLiterals;
namespace sample = ztl::test::sample;

namespace {

QPalette windowPalette(const QColor& window)
{
    QPalette p;
    p.setColor(QPalette::Window, window);
    return p;
}

} // namespace

// The shell against the local web service: root view states, the splash rule, the two tab
// bars and the mode switch, driven through the real widgets.
class TestShell : public test::AppTestCase {
    Q_OBJECT


    void signIn(const sample::Credentials& account) { QVERIFY(fixture->signIn(account)); }

    // Signs the account in on the web service while the store believes it is a trainer: the
    // client-side tab bar needs a client-side role, which this edition refuses at sign-in.
    void signInAs(const char* role)
    {
        for (auto& account : (*server)->data().accounts) {
            if (account.email == QString::fromUtf8(sample::trainer.email))
                account.role = QString::fromUtf8(role);
        }
        (*prefs).set(prefs::personalMode, false);
        bool done = false;
        StoredCredentials::save(*secrets, {QString::fromUtf8(sample::trainer.email),
                                           QString::fromUtf8(sample::trainer.password), "trainer", api->baseURL()});
        auth->relogin([&](bool ok) {
            QVERIFY(ok);
            done = true;
        });
        QTRY_VERIFY(done);
    }

private slots:
    void initTestCase()
    {
        QApplication::setPalette(windowPalette(QColor(0xF0, 0xF0, 0xF0)));
        Theme::applyTo(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    }
    void init()
    {
        startApp();
        RootView::resetSplashDecisionForTesting();
    }
    void cleanup()
    {
        Alerts::setResponder({});
        stopApp();
        Theme::setForcedAppearance(std::nullopt);
        QApplication::setPalette(windowPalette(QColor(0xF0, 0xF0, 0xF0)));
        QTRY_COMPARE(Theme::appearance(), Appearance::Light);
    }

    void rootViewFollowsTheSession()
    {
        int uploads = 0;
        RootServices services;
        services.uploadPendingToken = [&] { ++uploads; };
        RootView root(*context, *secrets, services);
        root.resize(420, 760);
        root.show();
        QCOMPARE(root.content()->objectName(), "ConnectingView");

        auth->restore(); // nothing stored: signed out
        QTRY_COMPARE(root.content()->objectName(), "LoginView");
        QCOMPARE(uploads, 0);

        signIn(sample::trainer);
        QTRY_COMPARE(root.content()->objectName(), "MainTabView");
        QCOMPARE(uploads, 1);

        // A token announced while signed in goes up at once; signed out it waits.
        context->broadcasts.post(broadcast::pushTokenReady);
        QCOMPARE(uploads, 2);
        auth->logout();
        QTRY_COMPARE(root.content()->objectName(), "LoginView");
        context->broadcasts.post(broadcast::pushTokenReady);
        QCOMPARE(uploads, 2);
    }

    // The sign-in form held the keyboard's focus; signing in must not leave the window with none
    // (the first key typed after it was lost), and signing out gives it back to the form.
    void focusSurvivesTheContentChange()
    {
        RootView root(*context, *secrets, {});
        root.resize(420, 760);
        root.show();
        QVERIFY(QTest::qWaitForWindowActive(&root));
        auth->restore();
        QTRY_COMPARE(root.content()->objectName(), "LoginView");
        // The content is a window of its own inside the scaling view: its focus is its own.
        auto* email = root.content()->findChild<QLineEdit*>();
        QVERIFY(email);
        email->setFocus();
        QTRY_COMPARE(root.content()->focusWidget(), static_cast<QWidget*>(email));

        signIn(sample::trainer);
        QTRY_COMPARE(root.content()->objectName(), "MainTabView");
        auto* tabs = root.content()->findChild<TabView*>();
        QTRY_COMPARE(root.content()->focusWidget(), static_cast<QWidget*>(tabs->tabButton(tabs->currentIndex())));
        QTest::keyClick(root.content()->focusWidget(), Qt::Key_Right);
        QCOMPARE(tabs->currentIndex(), 1);

        auth->logout();
        QTRY_COMPARE(root.content()->objectName(), "LoginView");
        QTRY_VERIFY(root.content()->focusWidget() != nullptr);
    }

    void languageChangeRebuildsTheContent()
    {
        int windowSetups = 0;
        RootServices services;
        services.configureWindow = [&](QWidget*) { ++windowSetups; };
        RootView root(*context, *secrets, services);
        root.show();
        signIn(sample::trainer);
        QTRY_COMPARE(root.content()->objectName(), "MainTabView");
        auto* tabs = root.content()->findChild<TabView*>();
        tabs->setCurrentIndex(3);
        const QPointer<QWidget> before = root.content();
        const int setupsBefore = windowSetups;
        QTRY_VERIFY(root.splash()); // nothing stored at start: the splash is up
        const SplashView* splashBefore = root.splash();

        LanguageBundle::install();
        QCOMPARE(tabs->tabText(0), QStringLiteral("Clienți"));
        (*prefs).set(prefs::appLanguage, QStringLiteral("en"));
        QTRY_VERIFY(!before);
        auto* rebuilt = root.content()->findChild<TabView*>();
        QCOMPARE(rebuilt->currentIndex(), 0);
        QCOMPARE(rebuilt->tabText(0), QStringLiteral("Clients")); // every text looked up again
        LanguageBundle::uninstall();
        QCOMPARE(windowSetups, setupsBefore + 1);
        QCOMPARE(root.splash(), splashBefore); // the splash is not decided again
    }

    void splashRule_data()
    {
        QTest::addColumn<bool>("credentials");
        QTest::addColumn<double>("secondsSinceLast");
        QTest::addColumn<bool>("shows");
        QTest::newRow("nothing stored") << false << 10.0 << true;
        QTest::newRow("stored, recent") << true << 10.0 << false;
        QTest::newRow("stored, under three hours") << true << 10790.0 << false;
        QTest::newRow("stored, more than three hours") << true << 10810.0 << true;
    }
    void splashRule()
    {
        QFETCH(bool, credentials);
        QFETCH(double, secondsSinceLast);
        QFETCH(bool, shows);
        if (credentials)
            StoredCredentials::save(*secrets, {"a@b.ro", "p", "trainer", api->baseURL()});
        const double now = QDateTime::currentMSecsSinceEpoch() / 1000.0;
        (*prefs).set(prefs::lastSplashAt, now - secondsSinceLast);
        std::optional<bool> due;
        SplashView::shouldShow(*secrets, *prefs, this, [&](bool d) { due = d; });
        QTRY_VERIFY(due.has_value());
        QCOMPARE(*due, shows);
        // Strictly more than three hours.
        QVERIFY(!SplashView::dueAfter(0, 10800));
        QVERIFY(SplashView::dueAfter(0, 10800.001));
    }

    // Shown once per process, for at least the minimum time, then gone once restored.
    void splashTiming()
    {
        RootServices services;
        services.reduceMotion = true; // 0.4 s minimum keeps the test short
        RootView root(*context, *secrets, services);
        root.resize(420, 760);
        root.show();
        QTRY_VERIFY(root.splash());
        QVERIFY((*prefs).get(prefs::lastSplashAt) > 0);
        auth->restore();
        QTest::qWait(200);
        QVERIFY(root.splash()); // the minimum holds even though the restore is done
        QTRY_VERIFY_WITH_TIMEOUT(!root.splash(), 3000);

        RootView second(*context, *secrets, services);
        second.show();
        QTest::qWait(100);
        QVERIFY(!second.splash());
    }

    void tabBarFollowsTheRole_data()
    {
        QTest::addColumn<QByteArray>("role");
        QTest::addColumn<QString>("tabs");
        QTest::addColumn<QStringList>("titles");
        const QStringList trainer{"Clienți", "Antrenamente", "Exerciții", "Notificări", "Profil"};
        const QStringList client{"Acasă", "Antrenamente", "Progres", "Notificări", "Profil"};
        QTest::newRow("ADMIN") << QByteArray("ADMIN") << "trainerTabs" << trainer;
        QTest::newRow("SUPERADMIN") << QByteArray("SUPERADMIN") << "trainerTabs" << trainer;
        QTest::newRow("CLIENT") << QByteArray("CLIENT") << "clientTabs" << client;
        QTest::newRow("SOLO") << QByteArray("SOLO") << "clientTabs" << client;
    }
    void tabBarFollowsTheRole()
    {
        QFETCH(QByteArray, role);
        QFETCH(QString, tabs);
        QFETCH(QStringList, titles);
        signInAs(role.constData());
        MainTabView view(*context);
        view.show();
        QCOMPARE(view.tabs()->objectName(), tabs);
        QStringList seen;
        for (int i = 0; i < view.tabs()->count(); ++i)
            seen << view.tabs()->tabText(i);
        QCOMPARE(seen, titles);
    }

    // The client side's second tab is the workouts hub; the mode cards come first while the
    // account may switch, above the partner card.
    void workoutsTabIsTheHubWithTheModeCardsFirst_data()
    {
        QTest::addColumn<bool>("canPersonal");
        QTest::newRow("may switch") << true;
        QTest::newRow("may not") << false;
    }
    void workoutsTabIsTheHubWithTheModeCardsFirst()
    {
        QFETCH(bool, canPersonal);
        for (auto& account : (*server)->data().accounts) {
            if (account.email == QString::fromUtf8(sample::trainer.email))
                account.canPersonal = canPersonal;
        }
        signInAs("SOLO");
        MainTabView view(*context);
        view.resize(420, 800);
        view.show();
        view.tabs()->setCurrentIndex(1);
        QWidget* tab = view.tabs()->widget(1);
        QCOMPARE(tab->objectName(), "WorkoutsTabView");
        auto* cards = tab->findChild<ModeSwitchCards*>();
        auto* partners = tab->findChild<QWidget*>("partnersPromoCard");
        QVERIFY(cards && partners);
        QTRY_VERIFY(partners->isVisible());
        QCOMPARE(cards->isVisible(), canPersonal);
        if (canPersonal)
            QVERIFY(cards->mapTo(tab, QPoint()).y() < partners->mapTo(tab, QPoint()).y());
    }

    void goToBroadcastsSwitchClientTabsOnly()
    {
        signIn(sample::trainer);
        MainTabView trainerTabs(*context);
        trainerTabs.show();
        context->broadcasts.post(broadcast::goToProgress);
        QCOMPARE(trainerTabs.tabs()->currentIndex(), 0);

        signInAs("CLIENT");
        MainTabView clientTabs(*context);
        clientTabs.show();
        context->broadcasts.post(broadcast::goToProgress);
        QCOMPARE(clientTabs.tabs()->currentIndex(), 2);
        context->broadcasts.post(broadcast::goToNotifications);
        QCOMPARE(clientTabs.tabs()->currentIndex(), 3);
    }

    void onlyClientTabsRefreshStrings()
    {
        signIn(sample::trainer);
        {
            MainTabView trainerTabs(*context);
            QSignalSpy syncs(&trainerTabs, &MainTabView::syncStarted);
            trainerTabs.show();
            QTest::qWait(50);
            QCOMPARE(syncs.count(), 0);
        }
        signInAs("SOLO");
        server->clearRequests();
        MainTabView clientTabs(*context);
        QSignalSpy syncs(&clientTabs, &MainTabView::syncStarted);
        clientTabs.show();
        QCOMPARE(syncs.count(), 1);
        QVERIFY(server->waitForRequests("strings_get"));
    }

    // By keyboard alone in the assembled window: Shift+Tab from the last tab ("Profil") enters
    // its screen, and after each mode switch from the profile's button (the tabs rebuilt under
    // it) a shown control inside the content holds the keyboard, and Tab goes on from it.
    void keyboardStaysInTheContent()
    {
        signIn(sample::trainer);
        QVERIFY(auth->canPersonal());
        RootView root(*context, *secrets, {});
        root.resize(420, 760);
        root.show();
        QVERIFY(QTest::qWaitForWindowActive(&root));
        QTRY_COMPARE(root.content()->objectName(), "MainTabView");
        QWindow* win = root.windowHandle();
        const auto profileTab = [&]() -> QPushButton* {
            auto* tabs = root.content()->findChild<TabView*>();
            if (!tabs)
                return nullptr;
            const int profile = tabs->count() - 1;
            tabs->setCurrentIndex(profile);
            tabs->tabButton(profile)->setFocus(Qt::TabFocusReason);
            auto* mode = tabs->widget(profile)->findChild<QPushButton*>("modeButton");
            return mode && mode->isVisible() ? mode : nullptr;
        };
        const auto holdsTheKeyboard = [&] {
            QWidget* now = root.content()->focusWidget();
            return now && now->isVisible() && (now->focusPolicy() & Qt::TabFocus)
                   && root.findChild<MacScaled*>()->view()->scene()->focusItem();
        };
        for (const char* tabsAfter : {"clientTabs", "trainerTabs"}) {
            QPushButton* mode = nullptr;
            QTRY_VERIFY((mode = profileTab()));
            auto* tabs = root.content()->findChild<TabView*>();
            QWidget* tab = tabs->tabButton(tabs->count() - 1);
            QCOMPARE(root.content()->focusWidget(), tab);
            QTest::keyClick(win, Qt::Key_Backtab, Qt::ShiftModifier);
            QVERIFY(tabs->widget(tabs->count() - 1)->isAncestorOf(root.content()->focusWidget()));
            mode->setFocus(Qt::TabFocusReason);
            QTest::keyClick(win, Qt::Key_Space);
            QTRY_COMPARE(root.content()->findChild<TabView*>()->objectName(), QString(tabsAfter));
            QTRY_VERIFY(holdsTheKeyboard());
            QWidget* before = root.content()->focusWidget();
            QTest::keyClick(win, Qt::Key_Tab);
            QVERIFY(holdsTheKeyboard());
            QVERIFY(root.content()->focusWidget() != before);
        }
    }

    void personalModeSwitchFollowsTheReply()
    {
        signIn(sample::trainer);
        QVERIFY(auth->canPersonal());
        ModeSwitchCards cards(*auth);
        cards.show();
        auto* personal = cards.findChild<ModeCard*>("personalModeCard");
        auto* trainer = cards.findChild<ModeCard*>("trainerModeCard");
        QVERIFY(trainer->isSelected());

        server->clearRequests();
        QTest::mouseClick(trainer, Qt::LeftButton); // already selected: nothing
        QTest::mouseClick(personal, Qt::LeftButton);
        QTest::mouseClick(personal, Qt::LeftButton); // a second tap while switching: nothing
        QTRY_VERIFY(!cards.switching());
        QCOMPARE(server->requests("auth_me").size(), 1);
        QVERIFY(personal->isSelected());
        QVERIFY(auth->isSolo());

        // A failure shows its text until the next switch starts.
        (*server)->failNext("auth_me", 500, "{\"error\":\"Serverul nu răspunde.\"}");
        QTest::mouseClick(trainer, Qt::LeftButton);
        QTRY_VERIFY(!cards.switching());
        QCOMPARE(cards.error(), QStringLiteral("Serverul nu răspunde."));
        QVERIFY(personal->isSelected());
        QTest::mouseClick(trainer, Qt::LeftButton);
        QVERIFY(!cards.error());
        QTRY_VERIFY(!cards.switching());
        QVERIFY(trainer->isSelected());
    }

    // A screen open through a light -> dark switch, by the desktop or by the forced appearance,
    // takes the dark colours: its cards and its failure text.
    void appearanceSwitchRestylesAnOpenScreen_data()
    {
        QTest::addColumn<bool>("desktop");
        QTest::newRow("desktop palette") << true;
        QTest::newRow("forced appearance") << false;
    }
    void appearanceSwitchRestylesAnOpenScreen()
    {
        QFETCH(bool, desktop);
        signIn(sample::trainer);
        ModeSwitchCards cards(*auth);
        cards.resize(400, 220);
        cards.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cards));
        (*server)->failNext("auth_me", 500, "{\"error\":\"Serverul nu răspunde.\"}");
        auto* personal = cards.findChild<ModeCard*>("personalModeCard");
        QTest::mouseClick(personal, Qt::LeftButton);
        QTRY_VERIFY(cards.error());
        auto* error = cards.findChild<QLabel*>("modeSwitchError");
        const auto cardColour = [&] { return personal->grab().toImage().pixelColor(personal->width() / 2, 4); };
        const auto errorColour = [&] {
            error->grab(); // paints with the colours of its current style
            return error->palette().color(QPalette::WindowText);
        };
        QCOMPARE(cardColour(), Color::ztlCard(Appearance::Light));
        QCOMPARE(errorColour(), Color::ztlDanger(Appearance::Light));

        if (desktop)
            QApplication::setPalette(windowPalette(QColor(0x20, 0x20, 0x20)));
        else
            Theme::setForcedAppearance(Appearance::Dark);
        QTRY_COMPARE(Theme::appearance(), Appearance::Dark);
        QTRY_COMPARE(cardColour(), Color::ztlCard(Appearance::Dark));
        QTRY_COMPARE(errorColour(), Color::ztlDanger(Appearance::Dark));
    }

    // A relogin that fails replaces the content while the sign-out confirmation (a real message
    // box) is open: the box closes with its screen and its button runs nothing.
    void confirmationEndsWithItsScreen()
    {
        RootView root(*context, *secrets, {});
        root.show();
        signIn(sample::trainer);
        QTRY_COMPARE(root.content()->objectName(), "MainTabView");
        root.content()->findChild<QPushButton*>("logoutButton")->click();
        const QPointer<QMessageBox> box = root.findChild<QMessageBox*>();
        QVERIFY(box);
        QTRY_VERIFY(box->isVisible());
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        QPointer<QAbstractButton> confirm;
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == QStringLiteral("Deconectare"))
                confirm = b;
        }
        QVERIFY(confirm);

        (*server)->expireSessions();
        StoredCredentials::remove(*secrets);
        api->get<TextMap>("auth_me", {}, this, [](Result<TextMap>) {});
        QTRY_COMPARE(root.content()->objectName(), "LoginView");
        QCOMPARE(auth->state(), AuthStore::State::LoggedOut);
        const qsizetype logouts = server->requests("auth_logout").size();
        if (confirm)
            confirm->click();
        QTest::qWait(100);
        QCOMPARE(server->requests("auth_logout").size(), logouts);
        QVERIFY(!box || !box->isVisible());
        QTRY_VERIFY(!box);
    }

    void signOutFromTheProfileTab()
    {
        Alerts::setResponder([](const QString& title, const QString&, const QList<AlertButton>& buttons) {
            return title == QStringLiteral("Sigur vrei să te deconectezi?") && buttons.size() == 2 ? 0 : 1;
        });
        RootView root(*context, *secrets, {});
        root.show();
        signIn(sample::trainer);
        QTRY_COMPARE(root.content()->objectName(), "MainTabView");
        auto* logout = root.content()->findChild<QPushButton*>("logoutButton");
        QVERIFY(logout);
        logout->click();
        QTRY_COMPARE(root.content()->objectName(), "LoginView");
        QCOMPARE(auth->state(), AuthStore::State::LoggedOut);
    }
    // The trainer's tabs take the sidebar in a wide window, given the window's whole width;
    // at the design width, and the client tabs at every width, keep the bar under the design
    // column. The unread count shows on the Notificări entry, read with its spoken name.
    void sidebarIsTheTrainersInAWideWindow_data()
    {
        QTest::addColumn<QByteArray>("role");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("sidebar");
        QTest::newRow("trainer, full screen") << QByteArray("ADMIN") << QSize(1600, 1000) << true;
        QTest::newRow("trainer, 420 px") << QByteArray("ADMIN") << QSize(420, 860) << false;
        QTest::newRow("solo, full screen") << QByteArray("SOLO") << QSize(1600, 1000) << false;
    }
    void sidebarIsTheTrainersInAWideWindow()
    {
        QFETCH(QByteArray, role);
        QFETCH(QSize, window);
        QFETCH(bool, sidebar);
        signInAs(role.constData());
        RootView root(*context, *secrets, {});
        root.resize(window);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QTRY_COMPARE(root.content()->objectName(), "MainTabView");
        auto* main = qobject_cast<MainTabView*>(root.content());
        const ScaledGeometry g = macScaledGeometry(QSizeF(window), sidebar ? TabView::sidebarFrom : 0);
        QTRY_COMPARE(main->width(), qRound(g.contentSize.width()));
        QCOMPARE(main->tabs()->showsSidebar(), sidebar);
        QVERIFY(sidebar || main->width() <= macMaxContentWidth);
        QTRY_VERIFY(!main->tabs()->badge(3).isEmpty());
        QToolButton* entry = main->tabs()->tabButton(3);
        QVERIFY(entry->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)->isVisible());
        QCOMPARE(QAccessible::queryAccessibleInterface(entry)->text(QAccessible::Name),
                 u"Notificări, %1 necitite"_s.arg(main->tabs()->badge(3)));
    }

    // Resized across the threshold and back, live: the same content and tab, every tab's
    // screens and what was pushed over one, the search typed, and the keyboard on the tab.
    void sidebarFollowsTheWindowLive()
    {
        signIn(sample::trainer);
        RootView root(*context, *secrets, {});
        const QSize narrow(420, 860);
        const QSize wide(1600, 1000);
        root.resize(narrow);
        root.show();
        QVERIFY(QTest::qWaitForWindowActive(&root));
        QTRY_COMPARE(root.content()->objectName(), "MainTabView");
        auto* main = qobject_cast<MainTabView*>(root.content());
        TabView* tabs = main->tabs();
        QList<QWidget*> screens;
        for (int i = 0; i < tabs->count(); ++i)
            screens.append(tabs->widget(i));
        auto* search = tabs->widget(0)->findChild<QLineEdit*>();
        QVERIFY(search);
        search->setText(u"Ana"_s);
        auto* stack = qobject_cast<NavigationStack*>(tabs->widget(1));
        QVERIFY(stack);
        auto* detail = new QLabel(u"Forță"_s);
        stack->push(detail, u"Forță"_s);
        tabs->setCurrentIndex(1);
        tabs->tabButton(1)->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(detail->isVisible());

        for (const QSize& size : {wide, narrow, wide}) {
            root.resize(size);
            const bool sidebar = size == wide;
            QTRY_COMPARE(main->width(), qRound(macScaledGeometry(QSizeF(size), TabView::sidebarFrom).contentSize.width()));
            QCOMPARE(tabs->showsSidebar(), sidebar);
            QCOMPARE(root.content(), main);
            QCOMPARE(main->tabs(), tabs);
            QCOMPARE(tabs->currentIndex(), 1);
            for (int i = 0; i < tabs->count(); ++i)
                QCOMPARE(tabs->widget(i), screens.at(i));
            QCOMPARE(stack->top(), detail);
            QVERIFY(detail->isVisible());
            QCOMPARE(search->text(), u"Ana"_s);
            QCOMPARE(root.content()->focusWidget(), tabs->tabButton(1));
        }
    }

    // By keyboard alone in a full-screen window: the sidebar is one Tab stop, the arrows walk
    // down it, Space and Enter press an entry, and Ctrl+1..Ctrl+5 choose a tab from a screen.
    void sidebarByKeyboard()
    {
        installButtonKeys(*qobject_cast<QApplication*>(QCoreApplication::instance())); // as the application does
        signIn(sample::trainer);
        RootView root(*context, *secrets, {});
        root.resize(1600, 1000);
        root.show();
        QVERIFY(QTest::qWaitForWindowActive(&root));
        QTRY_COMPARE(root.content()->objectName(), "MainTabView");
        TabView* tabs = qobject_cast<MainTabView*>(root.content())->tabs();
        QTRY_VERIFY(tabs->showsSidebar());
        QWindow* win = root.windowHandle();
        const auto focused = [&] { return root.content()->focusWidget(); };
        // From the first tab's screen, Tab comes to its entry after the screen's controls.
        QTRY_VERIFY(tabs->widget(0)->isAncestorOf(focused()));
        for (int i = 0; i < 40 && tabs->widget(0)->isAncestorOf(focused()); ++i)
            QTest::keyClick(win, Qt::Key_Tab);
        QCOMPARE(focused(), static_cast<QWidget*>(tabs->tabButton(0)));
        for (int i = 1; i < tabs->count(); ++i) {
            QTest::keyClick(win, Qt::Key_Down);
            QCOMPARE(tabs->currentIndex(), i);
            QVERIFY(tabs->widget(i)->isVisible());
            // The screen coming in (the exercises once loaded) leaves the keyboard on the tabs.
            QTest::qWait(100);
            QCOMPARE(focused(), static_cast<QWidget*>(tabs->tabButton(i)));
        }
        QTest::keyClick(win, Qt::Key_Tab);
        QVERIFY(tabs->widget(4)->isAncestorOf(focused()));
        QTest::keyClick(win, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focused(), static_cast<QWidget*>(tabs->tabButton(4)));

        for (const auto& [entry, key] : {std::pair{1, Qt::Key_Space}, std::pair{2, Qt::Key_Return}}) {
            tabs->tabButton(entry)->setFocus(Qt::TabFocusReason);
            QTest::keyClick(win, key);
            QCOMPARE(tabs->currentIndex(), entry);
        }

        for (int i = 0; i < tabs->count(); ++i) {
            QTest::keyClick(win, Qt::Key_Tab); // into the screen
            QVERIFY(tabs->widget(tabs->currentIndex())->isAncestorOf(focused()));
            QTest::keyClick(win, Qt::Key(Qt::Key_1 + i), Qt::ControlModifier);
            QCOMPARE(tabs->currentIndex(), i);
            QCOMPARE(focused(), static_cast<QWidget*>(tabs->tabButton(i)));
        }
    }
};

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
