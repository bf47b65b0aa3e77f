#include "app/root_view.h"
#include "app/zentrel_app.h"
#include "platform/preference_keys.h"
#include "platform/secret_store.h"
#include "support/server/test_server.h"
#include "support/test_support.h"
#include "ui/alerts.h"
#include "ui/mac_scaled.h"
#include "ui/theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include "ui/tab_view.h"
#include <QToolButton>
#include <QtTest>

#include <algorithm>

using namespace ztl;
namespace sample = ztl::test::sample;

// The whole application against the local web service: start, sign in, the tab bar, sign out;
// with screenshots of what a person sees on the way.
class TestAppEndToEnd : public QObject {
    Q_OBJECT

    // A list of the screen has its rows.
    static bool showsRows(const QWidget* screen)
    {
        const auto lists = screen->findChildren<QAbstractItemView*>();
        return std::any_of(lists.begin(), lists.end(), [](const QAbstractItemView* list) {
            return list->isVisible() && list->model() && list->model()->rowCount() > 0;
        });
    }

    void save(QWidget* window, const QString& name)
    {
        QDir().mkpath(QStringLiteral(ZTL_GALLERY_DIR));
        QVERIFY(window->grab().save(QStringLiteral(ZTL_GALLERY_DIR "/") + name + ".png"));
    }

    void signIn(RootView* root, const sample::Credentials& account)
    {
        // The content is built right after the window's first frame.
        QTRY_COMPARE_WITH_TIMEOUT(root->content() ? root->content()->objectName() : QString(), "LoginView", 5000);
        QWidget* login = root->content();
        auto* email = login->findChild<QLineEdit*>("email");
        auto* password = login->findChild<QWidget*>("password")->findChild<QLineEdit*>("input");
        QVERIFY(email && password);
        email->setText(QString::fromUtf8(account.email) + "  "); // trimmed before sending
        password->setText(QString::fromUtf8(account.password));
        auto* button = login->findChild<QPushButton*>("signIn");
        QVERIFY(button->isEnabled());
        button->click();
    }

private slots:
    void cleanup()
    {
        Alerts::setResponder({});
        Theme::setForcedAppearance(std::nullopt);
    }

    void trainerSignsInAndOut_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void trainerSignsInAndOut()
    {
        QFETCH(bool, dark);
        Theme::applyTo(*qApp); // as main does: the look a person sees
        Theme::setForcedAppearance(dark ? Appearance::Dark : Appearance::Light);
        RootView::resetSplashDecisionForTesting();
        test::TestServer server;
        test::ScopedPreferences prefs;
        prefs->set(prefs::serverBaseURL, server.baseUrlText());
        prefs->set(prefs::lastSplashAt, QDateTime::currentMSecsSinceEpoch() / 1000.0);
        auto secrets = SecretStore::inMemory();
        // Answers the sign-out question and anything else with its first button.
        Alerts::setResponder([](const QString&, const QString&, const QList<AlertButton>&) { return 0; });

        ZentrelApp app(*prefs, *secrets);
        app.start();
        RootView* root = app.rootView();
        QVERIFY(root);
        const QString theme = dark ? "dark" : "light";
        // Nothing stored: the splash is laid over the start and leaves once restored.
        QTRY_VERIFY(root->splash());
        QTRY_VERIFY_WITH_TIMEOUT(!root->splash(), 6000);

        signIn(root, sample::trainer);
        QTRY_COMPARE_WITH_TIMEOUT(root->content()->objectName(), "MainTabView", 5000);
        const auto logins = server.requests("auth_login");
        QCOMPARE(logins.size(), 1);
        QCOMPARE(logins.first().json().value("email").toString(), QString::fromUtf8(sample::trainer.email));
        QCOMPARE(logins.first().json().value("access_type").toString(), "trainer");
        auto* tabs = root->content()->findChild<TabView*>("trainerTabs");
        QVERIFY(tabs);
        test::settleLayouts();
        save(app.window(), "app-trainer-tabs-" + theme);

        // The exercises tab loads the sample library from the web service.
        server.clearRequests();
        tabs->setCurrentIndex(2);
        QVERIFY(server.waitForRequests("exercises_list"));
        QCOMPARE(tabs->widget(2)->objectName(), "TrainerExercisesView");
        QTRY_VERIFY(showsRows(tabs->widget(2)));
        test::settleLayouts();
        save(app.window(), "app-exercises-tab-" + theme);

        // Personal mode: the tab bar follows the role the web service returns.
        tabs->setCurrentIndex(1);
        auto* personal = root->content()->findChild<QWidget*>("personalModeCard");
        QVERIFY(personal);
        QTest::mouseClick(personal, Qt::LeftButton);
        QTRY_VERIFY(root->content()->findChild<TabView*>("clientTabs"));
        test::settleLayouts();
        save(app.window(), "app-client-tabs-" + theme);

        auto* tabsNow = root->content()->findChild<TabView*>("clientTabs");
        // The clicked card went with the old tabs: the keyboard's focus is on the new bar.
        QCOMPARE(root->content()->window()->focusWidget(), static_cast<QWidget*>(tabsNow->tabButton(tabsNow->currentIndex())));
        tabsNow->setCurrentIndex(4);
        auto* logout = root->content()->findChild<QPushButton*>("logoutButton");
        QVERIFY(logout);
        logout->click();
        QTRY_COMPARE(root->content()->objectName(), "LoginView");
        QVERIFY(server.waitForRequests("auth_logout"));
        QCOMPARE(prefs->get(prefs::personalMode), false);
    }

    void clientIsRefusedWithTheTrainerOnlyText()
    {
        RootView::resetSplashDecisionForTesting();
        test::TestServer server;
        test::ScopedPreferences prefs;
        prefs->set(prefs::serverBaseURL, server.baseUrlText());
        auto secrets = SecretStore::inMemory();
        ZentrelApp app(*prefs, *secrets);
        app.start();
        signIn(app.rootView(), sample::client);
        QWidget* login = app.rootView()->content();
        auto* error = login->findChild<QLabel*>("errorText");
        QVERIFY(error);
        QTRY_COMPARE(error->text(), AuthStore::trainerOnlyText());
        QCOMPARE(app.rootView()->content()->objectName(), "LoginView");
    }
};

QTEST_MAIN(TestAppEndToEnd)
#include "tst_app_end_to_end.moc"
