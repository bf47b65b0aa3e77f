// The home's loads against the local web service: the requests per role and their order, a
// failed dashboard that stops the load and shows only while nothing is held, the broadcasts
// that reload, the unread count, and the repeat with its busy id, its target and its error.
#include "api/auth_store.h"
#include "home/dashboard_controller.h"
#include "platform_gui/local_notifications.h"
#include "platform/preference_keys.h"
#include "platform/broadcasts.h"
#include "support/app_fixture.h"

#include <QtTest>

using namespace ztl;
using namespace ztl::home;
using namespace Qt::StringLiterals;

namespace {

QStringList actionsSince(test::TestServer& server, qsizetype from)
{
    QStringList actions;
    const auto all = server.requests();
    for (qsizetype i = from; i < all.size(); ++i)
        actions.append(all[i].action);
    return actions;
}

} // namespace

class TestDashboardController : public test::AppTestCase {
    Q_OBJECT
    std::unique_ptr<DashboardController> controller;

    bool loadOnce()
    {
        const qsizetype before = (*server)->requests(u"dashboard"_s).size();
        QSignalSpy ended(controller.get(), &DashboardController::loadEnded);
        controller->load();
        return ended.wait(5000) && controller->state().phase != LoadPhase::Loading && (*server)->requests(u"dashboard"_s).size() == before + 1;
    }

    // Only trainers sign in here; in personal mode the service answers them as a solo user.
    bool signIn(bool personal)
    {
        prefs->set(ztl::prefs::personalMode, personal);
        return fixture->signIn(test::sample::trainer) && auth->isSolo() == personal;
    }

private slots:
    void init()
    {
        startApp();
        controller = std::make_unique<DashboardController>(*context);
    }
    void cleanup()
    {
        controller.reset();
        stopApp();
    }

    // A solo user (and a trainer in personal mode) loads four records, one after the other;
    // everyone else the first two.
    void loadOrderByRole_data()
    {
        QTest::addColumn<bool>("personal");
        QTest::addColumn<QStringList>("actions");
        const QStringList four{u"dashboard"_s, u"progress_data"_s, u"workouts_list"_s, u"notifications_list"_s};
        const QStringList two{u"dashboard"_s, u"progress_data"_s};
        QTest::newRow("trainer in personal mode (solo)") << true << four;
        QTest::newRow("trainer") << false << two;
    }
    void loadOrderByRole()
    {
        QFETCH(bool, personal);
        QVERIFY(signIn(personal));
        const qsizetype from = (*server)->requests().size();
        QVERIFY(loadOnce());
        QTEST(actionsSince(*server, from), "actions");
        const DashboardState& s = controller->state();
        QVERIFY(s.data && s.prog && !s.error);
        QCOMPARE(s.soloHistory.has_value(), personal);
        if (s.soloHistory) {
            QVERIFY(!s.soloHistory->isEmpty());
            QVERIFY(std::ranges::all_of(*s.soloHistory, [](const Workout& w) { return w.status == u"COMPLETED"_s; }));
            // The sample notifications: five of every type are unread.
            QCOMPARE(s.unreadCount, 5);
        } else {
            QCOMPARE(s.unreadCount, 0);
        }
    }

    // The first failure shows (nothing is held); a later one keeps the record and hides; a
    // failed progress record is dropped without stopping the load.
    void failures()
    {
        QVERIFY(signIn(true));
        (*server)->failNext(u"dashboard"_s, 500, R"({"error":"Serverul doarme."})");
        const qsizetype from = (*server)->requests().size();
        QVERIFY(loadOnce());
        QCOMPARE(actionsSince(*server, from), QStringList{u"dashboard"_s});
        QCOMPARE(controller->state().error, u"Serverul doarme."_s);
        QVERIFY(controller->state().showsError());
        QVERIFY(controller->state().phase != LoadPhase::Loading);

        QVERIFY(loadOnce());
        QVERIFY(!controller->state().error && controller->state().data);

        (*server)->failNext(u"progress_data"_s, 500, R"({"error":"x"})");
        QVERIFY(loadOnce());
        QCOMPARE((*server)->requests(u"notifications_list"_s).size(), 2);
        QVERIFY(!controller->state().prog);

        (*server)->failNext(u"dashboard"_s, 500, R"({"error":"Din nou."})");
        QVERIFY(loadOnce());
        QVERIFY(controller->state().error);
        QVERIFY(controller->state().data);
        QVERIFY(!controller->state().showsError());
    }

    void broadcastsReload_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("workouts") << broadcast::workoutsChanged;
        QTest::newRow("weights") << broadcast::weightsImported;
        QTest::newRow("notifications") << broadcast::notificationsChanged;
    }
    void broadcastsReload()
    {
        QFETCH(QString, name);
        QVERIFY(signIn(false));
        context->broadcasts.post(name);
        QTRY_COMPARE((*server)->requests(u"dashboard"_s).size(), 1);
        context->broadcasts.post(u"ztlSomethingElse"_s);
        QTest::qWait(100);
        QCOMPARE((*server)->requests(u"dashboard"_s).size(), 1);
    }

    // A previous account's reminders never speak: a sign-out withdraws them, others stay.
    void signOutWithdrawsReminders()
    {
        QVERIFY(signIn(true));
        context->localNotifications.add({u"workout-77"_s, u"Antrenament programat"_s, u"„Picioare”"_s, true, 600});
        context->localNotifications.add({u"zentrel-rest-timer"_s, u"Pauza"_s, u"b"_s, true, 600});
        auth->logout();
        QTRY_COMPARE(auth->state(), AuthStore::State::LoggedOut);
        std::optional<QStringList> pending;
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     pending.reset();
                                     context->localNotifications.pendingIdentifiers(controller.get(), [&](const QStringList& ids) { pending = ids; });
                                     return QTest::qWaitFor([&] { return pending.has_value(); }, 1000) && !pending->contains(u"workout-77"_s);
                                 }()),
                                 5000);
        QVERIFY(pending->contains(u"zentrel-rest-timer"_s));
    }

    // The copy runs under its own id; the busy id is held while the request runs.
    void repeat()
    {
        QVERIFY(signIn(true));
        QVERIFY(loadOnce());
        const Workout source = controller->state().soloHistory->first();
        QSignalSpy changes(controller.get(), &DashboardController::repeatChanged);
        controller->repeatWorkout(source);
        QCOMPARE(controller->state().repeatingID, source.id);
        QTRY_VERIFY(controller->state().repeatTarget);
        QVERIFY(!controller->state().repeatingID);
        QVERIFY(controller->state().repeatTarget->id != source.id);
        const auto sent = (*server)->requests(u"workout_duplicate"_s);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json().value(u"workout_id"_s).toInteger(), source.id);
        QCOMPARE(sent.first().json().value(u"client_id"_s).toInteger(), *auth->profileID());
        // The copy changes the workouts: the home loads again.
        QTRY_COMPARE((*server)->requests(u"dashboard"_s).size(), 2);
        controller->clearRepeatTarget();
        QVERIFY(!controller->state().repeatTarget);

        (*server)->failNext(u"workout_duplicate"_s, 500, R"({"error":"Nu se poate copia."})");
        controller->repeatWorkout(source);
        QTRY_COMPARE(controller->state().repeatError, u"Nu se poate copia."_s);
        QVERIFY(!controller->state().repeatingID && !controller->state().repeatTarget);
        controller->clearRepeatError();
        QVERIFY(!controller->state().repeatError);
    }
};

QTEST_MAIN(TestDashboardController)
#include "tst_dashboard_controller.moc"
