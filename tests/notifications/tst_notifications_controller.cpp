// The notifications list against the local web service: the load and its failures, the
// filter and the toolbar's conditions over the whole list, the four writes with their exact
// bodies, each followed by one reload and one broadcast, and nothing at all after a failure.
#include "notifications/notifications_controller.h"
#include "platform/broadcasts.h"
#include "support/app_fixture.h"

#include <QtTest>

using namespace ztl;
using namespace ztl::notifications;
using namespace Qt::StringLiterals;

// init gives each test a signed-in app and its own controller, so state from one test does not
// reach the next.
class TestNotificationsController : public test::AppTestCase {
    Q_OBJECT
    std::unique_ptr<NotificationsController> controller;
    int broadcasts = 0;

    // Starts one load and waits until the server has its request and the controller is out of the
    // Loading phase. The request count is taken beforehand, so the helper also works for a second
    // or third load in the same test.
    void loadAndWait()
    {
        const qsizetype before = (*server)->requests(u"notifications_list"_s).size();
        controller->load();
        QTRY_COMPARE((*server)->requests(u"notifications_list"_s).size(), before + 1);
        QTRY_VERIFY(controller->state().phase != LoadPhase::Loading);
    }

private slots:
    void init()
    {
        startApp();
        QVERIFY(fixture->signIn());
        controller = std::make_unique<NotificationsController>(*api, context->broadcasts);
        // One test object serves all slots, so the counter has to go back to zero by hand before
        // the observer is added.
        broadcasts = 0;
        context->broadcasts.observe(broadcast::notificationsChanged, controller.get(), [this] { ++broadcasts; });
    }
    void cleanup()
    {
        // The controller was built from the app's api and broadcasts, so it is destroyed before
        // the app is stopped.
        controller.reset();
        stopApp();
    }

    void loadFilterAndToolbar()
    {
        loadAndWait();
        // A reference, so the later checks see the controller's current state after the filter
        // change and the reload.
        const NotificationsState& s = controller->state();
        QCOMPARE(s.notifs.size(), 12);
        // 12 rows with 5 unread leave 7 read; the numbers in writes_data follow from these.
        QCOMPARE(s.unreadCount(), 5);
        controller->setFilter(Filter::Unread);
        QCOMPARE(s.visible().size(), 5);
        QVERIFY(std::ranges::none_of(s.visible(), &AppNotification::wasRead));
        // Neither loading nor filtering counts as a change to announce.
        QCOMPARE(broadcasts, 0);

        // Every notification read: nothing unread to show, yet the read ones may be deleted
        // while the filter hides them.
        controller->markAllRead();
        // The checks below do not wait, so the reloaded list must be in the state by the time the
        // broadcast goes out.
        QTRY_COMPARE(broadcasts, 1);
        QVERIFY(s.visible().isEmpty());
        QVERIFY(!s.anyUnread());
        QVERIFY(s.anyRead());
        // The reload does not reset the chosen filter.
        QCOMPARE(s.filter, Filter::Unread);
    }

    // The expected counts start from 12 rows, 5 of them unread. Deleting the 7 read ones leaves 5,
    // all unread; marking one read keeps 12 and leaves 4 unread; deleting one unread row leaves 11
    // and 4.
    void writes_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("body"); // {id} stands for the first notification's id
        QTest::addColumn<int>("remaining");
        QTest::addColumn<int>("unread");
        QTest::newRow("mark all read") << 0 << "notifications_read" << R"({"all":true})" << 12 << 0;
        QTest::newRow("delete the read ones") << 1 << "notifications_delete" << R"({"read":true})" << 5 << 5;
        QTest::newRow("mark one read") << 2 << "notifications_read" << R"({"id":{id}})" << 12 << 4;
        QTest::newRow("delete one") << 3 << "notifications_delete" << R"({"id":{id}})" << 11 << 4;
    }
    void writes()
    {
        QFETCH(int, which);
        QFETCH(QString, action);
        QFETCH(QString, body);
        loadAndWait();
        // A copy, because the reload after the successful write replaces the list it came from.
        const AppNotification first = controller->state().notifs.first();
        // The last two table rows expect the unread count to fall from 5 to 4, which holds only if
        // the first notification is unread.
        QVERIFY(!first.wasRead());
        const auto write = [&] {
            switch (which) {
            case 0: return controller->markAllRead();
            case 1: return controller->deleteRead();
            case 2: return controller->markRead(first);
            default: return controller->deleteNotification(first);
            }
        };

        // A failed write: no reload, no broadcast, the list as it was.
        (*server)->failNext(action, 500, R"({"error":"x"})");
        const qsizetype lists = (*server)->requests(u"notifications_list"_s).size();
        write();
        QTRY_COMPARE((*server)->requests(action).size(), 1);
        // Nothing can be awaited when nothing should happen, so a stray reload or broadcast gets
        // 100 ms to show up.
        QTest::qWait(100);
        QCOMPARE((*server)->requests(u"notifications_list"_s).size(), lists);
        QCOMPARE(broadcasts, 0);
        QCOMPARE(controller->state().notifs.size(), 12);

        // The same write again, now answered normally.
        write();
        QTRY_COMPARE(broadcasts, 1);
        const auto sent = (*server)->requests(action);
        // The failed attempt and this one: the controller has not retried by itself.
        QCOMPARE(sent.size(), 2);
        // With an id of 12, {"id":{id}} becomes {"id":12}; the bodies without the mark stay as
        // they are.
        const QByteArray expected = body.replace(u"{id}"_s, QString::number(first.id)).toUtf8();
        // Both sides are compact JSON, so spacing does not matter but an extra or missing key
        // fails.
        QCOMPARE(QJsonDocument(sent.last().json()).toJson(QJsonDocument::Compact), expected);
        QCOMPARE((*server)->requests(u"notifications_list"_s).size(), lists + 1);
        // QTEST compares with the named column, and the types must agree, hence the cast to int.
        QTEST(int(controller->state().notifs.size()), "remaining");
        QTEST(int(controller->state().unreadCount()), "unread");
        // Time for a second, unwanted broadcast to arrive.
        QTest::qWait(100);
        QCOMPARE(broadcasts, 1);
    }

    // A failed reload keeps the rows (the failure is not shown); a reply without the list
    // leaves none.
    void loadFailures()
    {
        (*server)->failNext(u"notifications_list"_s, 500, R"({"error":"Fără rețea."})");
        loadAndWait();
        // With no rows yet, the message from the reply's "error" field ends up in the state.
        QCOMPARE(controller->state().error, u"Fără rețea."_s);
        QVERIFY(controller->state().notifs.isEmpty());

        loadAndWait();
        // A successful load clears the earlier error.
        QVERIFY(!controller->state().error);
        (*server)->failNext(u"notifications_list"_s, 500, R"({"error":"Fără rețea."})");
        loadAndWait();
        QTRY_VERIFY(controller->state().error);
        QCOMPARE(controller->state().notifs.size(), 12);

        (*server)->failNext(u"notifications_list"_s, 200, R"({"unread":3})");
        loadAndWait();
        // Status 200 makes this a success without rows rather than a failure: the 12 old rows go
        // and the error is cleared.
        QTRY_VERIFY(controller->state().notifs.isEmpty());
        QVERIFY(!controller->state().error);
    }

    // The icon ignores case ("workout", "Session"), while opening the hub needs exactly "PARTNER".
    // A partner notification has no icon of its own and gets the bell, as unknown and absent types
    // do.
    void icons_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("hub");
        QTest::newRow("workout") << "workout" << "dumbbell.fill" << false;
        QTest::newRow("approval") << "APPROVAL" << "person.badge.shield.checkmark.fill" << false;
        QTest::newRow("assign") << "ASSIGN" << "person.badge.shield.checkmark.fill" << false;
        QTest::newRow("note") << "NOTE" << "note.text" << false;
        QTest::newRow("info") << "INFO" << "info.circle.fill" << false;
        QTest::newRow("pr") << "PR" << "trophy.fill" << false;
        QTest::newRow("session") << "Session" << "checkmark.seal.fill" << false;
        QTest::newRow("measurement") << "MEASUREMENT" << "ruler.fill" << false;
        QTest::newRow("streak") << "STREAK" << "flame.fill" << false;
        QTest::newRow("weekly") << "WEEKLY" << "chart.bar.fill" << false;
        QTest::newRow("partner") << "PARTNER" << "bell.fill" << true;
        QTest::newRow("partner in lower case") << "partner" << "bell.fill" << false;
        QTest::newRow("other") << "SOMETHING" << "bell.fill" << false;
    }
    void icons()
    {
        QFETCH(QString, type);
        QTEST(iconName(type), "icon");
        AppNotification n;
        n.type = type;
        QTEST(opensSharedHub(n), "hub");
        QCOMPARE(iconName(std::nullopt), u"bell.fill"_s);
    }
};

QTEST_MAIN(TestNotificationsController)
#include "tst_notifications_controller.moc"
