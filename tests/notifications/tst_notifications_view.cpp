// The notifications tab on screen against the local web service: the model under
// QAbstractItemModelTester, the filter and the toolbar, the row menu (a read row offers no
// "mark unread"), a "PARTNER" row that opens the joint-workout hub and marks itself read, the
// empty states, and the badge's count.
#include "notifications/notifications_controller.h"
#include "notifications/notifications_view.h"
#include "partners/partners_inputs.h"
#include "platform/preference_keys.h"
#include "support/app_fixture.h"
#include "support/refresh_check.h"
#include "support/fake_destination.h"
#include "ui/empty_state_view.h"
#include "ui/theme.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace ztl;
using namespace ztl::notifications;
using namespace Qt::StringLiterals;

// Each test builds its own view on a freshly started app, and finds the inner widgets by object
// name, so those names are part of what the tests depend on.
class TestNotificationsView : public test::AppTestCase {
    Q_OBJECT

    std::unique_ptr<NotificationsView> shownList()
    {
        auto view = std::make_unique<NotificationsView>(*context);
        // The tester is a child of the view and goes with it. It watches the model through every
        // load and filter change, and an inconsistent signal or index fails the running test.
        new QAbstractItemModelTester(view->list()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest, view.get());
        view->resize(420, 820);
        view->show();
        return view;
    }
    static int rows(NotificationsView& v) { return v.list()->model()->rowCount(); }

    // The names of the row menu's items for a visible row.
    QStringList menuOf(NotificationsView& v, int row)
    {
        // The menu is then looked for by name for up to 3 seconds. If it does not appear, the
        // empty list returned makes the caller's comparison fail.
        v.showRowMenu(row, v.list()->mapToGlobal(QPoint(10, 10)));
        QMenu* menu = nullptr;
        if (!QTest::qWaitFor([&] { return (menu = v.findChild<QMenu*>(u"notificationMenu"_s)) && menu->isVisible(); }, 3000))
            return {};
        QStringList names;
        for (QAction* a : menu->actions())
            names.append(a->objectName());
        menu->close();
        // Deleted at once rather than later, so that the next call cannot find this menu in place
        // of its own.
        delete menu;
        return names;
    }

private slots:
    // The cast gives null unless the application is a QApplication, which QTEST_MAIN creates when
    // Qt Widgets is linked.
    void initTestCase() { Theme::applyTo(*qobject_cast<QApplication*>(QCoreApplication::instance())); }
    void init()
    {
        startApp();
        // The messages are compared in Romanian, so the language is set before any view is built.
        prefs->set(prefs::appLanguage, u"ro"_s);
        QVERIFY(fixture->signIn());
    }
    void cleanup() { stopApp(); }

    void filterToolbarAndBadge()
    {
        auto view = shownList();
        // Attached before the event loop runs again, so the count from the first load's answer is
        // not missed.
        QSignalSpy unread(view.get(), &NotificationsView::unreadCountChanged);
        QTRY_COMPARE(rows(*view), 12);
        QTRY_VERIFY(!unread.isEmpty());
        // The latest emission is the one that matters; earlier ones may carry other counts.
        QCOMPARE(unread.last().first().value<qsizetype>(), 5);
        auto* markAll = view->findChild<QToolButton*>(u"markAllRead"_s);
        auto* deleteRead = view->findChild<QToolButton*>(u"deleteRead"_s);
        QVERIFY(markAll->isEnabled() && deleteRead->isEnabled());

        view->findChild<QPushButton*>(u"filter1"_s)->click();
        // filter1 shows the unread rows. The filter works on rows already loaded, so the result is
        // there without waiting.
        QCOMPARE(rows(*view), 5);
        markAll->click();
        QTRY_COMPARE(unread.last().first().value<qsizetype>(), 0);
        QTRY_VERIFY(!markAll->isEnabled());
        QVERIFY(deleteRead->isEnabled());
        // The unread filter is still on, so no row is left to show although all 12 still exist and
        // can be deleted.
        QCOMPARE(rows(*view), 0);
        auto* empty = view->findChild<EmptyStateView*>(u"notificationsEmpty"_s);
        QVERIFY(empty && empty->isVisible());
        QCOMPARE(empty->message(), u"Nu ai notificări necitite."_s);

        view->findChild<QPushButton*>(u"filter0"_s)->click();
        QCOMPARE(rows(*view), 12);
        deleteRead->click();
        // All 12 were marked read above, so deleting the read ones empties the list.
        QTRY_COMPARE(rows(*view), 0);
        QTRY_VERIFY(!deleteRead->isEnabled());
        // The message depends on the filter: this is the one for the whole list, the one above for
        // the unread rows. The widget is looked up again, which holds even if the view has rebuilt
        // it.
        QCOMPARE(view->findChild<EmptyStateView*>(u"notificationsEmpty"_s)->message(), u"Notificările tale vor apărea aici."_s);
    }

    void reloadsByItsButtonAndF5()
    {
        auto view = shownList();
        QTRY_COMPARE(rows(*view), 12);
        test::checkRefresh(*view, *server, u"notifications_list"_s);
        // A reload replaces the rows; appending them would give 24.
        QCOMPARE(rows(*view), 12);
    }

    // An unread row: delete and mark read; a read row: delete only.
    void rowMenu()
    {
        auto view = shownList();
        QTRY_COMPARE(rows(*view), 12);
        // No filter is set, so an index in this list is also the row number in the view.
        const auto& notifs = view->controller().state().notifs;
        // A search without a match would give 12, one past the last row, so the sample must hold
        // both a read and an unread notification.
        const int unreadRow = int(std::ranges::find_if(notifs, [](const AppNotification& n) { return !n.wasRead(); }) - notifs.begin());
        const int readRow = int(std::ranges::find_if(notifs, &AppNotification::wasRead) - notifs.begin());
        // The order counts too: delete comes first.
        QCOMPARE(menuOf(*view, unreadRow), (QStringList{u"deleteNotification"_s, u"markRead"_s}));
        QCOMPARE(menuOf(*view, readRow), QStringList{u"deleteNotification"_s});
    }

    // Only a type written "PARTNER" opens the hub; it is marked read on the way.
    void partnerRowOpensTheHub()
    {
        // Registered before any row is activated, so that it receives the requests for the hub and
        // records them in asked.
        test::FakeDestination<SharedHubInputs> hub(context->navigator);
        auto view = shownList();
        QTRY_COMPARE(rows(*view), 12);
        const auto& notifs = view->controller().state().notifs;
        // Compares the type with its case, so "partner" and "PARTNER" find different rows.
        const auto rowOf = [&](const QString& type) {
            return int(std::ranges::find(notifs, std::optional<QString>(type), &AppNotification::type) - notifs.begin());
        };
        view->activateRow(rowOf(u"partner"_s));
        view->activateRow(rowOf(u"WORKOUT"_s));
        QCOMPARE(hub.asked.size(), 0);
        // A copy keeps the id and the unread state from before the reload replaces the list.
        const AppNotification partner = notifs.at(rowOf(u"PARTNER"_s));
        QVERIFY(!partner.wasRead());
        view->activateRow(rowOf(u"PARTNER"_s));
        QCOMPARE(hub.asked.size(), 1);
        // One request in total, so activating the two other rows marked nothing as read.
        QTRY_COMPARE((*server)->requests(u"notifications_read"_s).size(), 1);
        QCOMPARE((*server)->requests(u"notifications_read"_s).first().json(), (QJsonObject{{u"id"_s, partner.id}}));
        // The row is searched anew on each try, because the reload may replace the list while this
        // waits.
        QTRY_VERIFY(view->controller().state().notifs.at(rowOf(u"PARTNER"_s)).wasRead());
        // Read now: a second tap opens the hub and sends nothing.
        view->activateRow(rowOf(u"PARTNER"_s));
        QCOMPARE(hub.asked.size(), 2);
        // Leaves time for a second write to show up before the count is checked.
        QTest::qWait(100);
        QCOMPARE((*server)->requests(u"notifications_read"_s).size(), 1);
    }

    void firstLoadFails()
    {
        (*server)->addFault(u"notifications_list"_s, {.times = 2, .status = 500, .body = R"({"error":"Fără rețea."})"});
        auto view = shownList();
        EmptyStateView* error = nullptr;
        QTRY_VERIFY((error = view->findChild<EmptyStateView*>(u"notificationsError"_s)));
        QCOMPARE(error->message(), u"Fără rețea."_s);
        // Two requests use up the two prepared failures before the button is pressed. A click any
        // earlier could meet the second failure instead of succeeding.
        QTRY_COMPARE((*server)->requests(u"notifications_list"_s).size(), 2);
        // Looked up again, because the second failure may have replaced the widget found above.
        error = view->findChild<EmptyStateView*>(u"notificationsError"_s);
        QVERIFY(error);
        error->actionButton()->click();
        QTRY_COMPARE(rows(*view), 12);
        QVERIFY(view->list()->isVisible());
    }

    // Saves one picture of the loaded list per appearance. Only the saving is checked, not what
    // the picture shows.
    void gallery()
    {
        QVERIFY(QDir().mkpath(ZTL_GALLERY_DIR));
        for (Appearance a : {Appearance::Light, Appearance::Dark}) {
            // Forced before the view is built, so the view is drawn in that appearance from the
            // start.
            Theme::setForcedAppearance(a);
            auto view = shownList();
            QTRY_COMPARE(rows(*view), 12);
            // Gives the layout and painting time to settle before the grab.
            QTest::qWait(150);
            QVERIFY(view->grab().toImage().save(
                QDir(ZTL_GALLERY_DIR).filePath(a == Appearance::Dark ? u"notifications-dark.png"_s : u"notifications-light.png"_s)));
        }
        // The forced appearance is global to the process, so it is taken back at the end.
        Theme::setForcedAppearance(std::nullopt);
    }
};

QTEST_MAIN(TestNotificationsView)
#include "tst_notifications_view.moc"
