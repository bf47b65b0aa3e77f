// The joint-workout hub against the local web service, as the sample trainer in personal mode.
#include "execution/execution_inputs.h"
#include "free_workout/free_workout_inputs.h"
#include "partners/partners_inputs.h"
#include "partners/shared_hub_view.h"
#include "partners_test_support.h"
#include "platform/broadcasts.h"
#include "platform/preference_keys.h"
#include "support/fake_destination.h"
#include "support/refresh_check.h"

#include <QPushButton>

using namespace ztl;
using namespace ztl::partners;
using namespace Qt::StringLiterals;

class TestSharedHub : public test::PersonalTestCase {
    Q_OBJECT

    std::unique_ptr<SharedHubView> shownHub()
    {
        auto view = std::make_unique<SharedHubView>(*context);
        view->resize(420, 800);
        view->show();
        return view;
    }

    static bool loaded(SharedHubView& view)
    {
        return QTest::qWaitFor([&] { return view.controller().state().phase != LoadPhase::Loading; }, 5000);
    }

    static QStringList headers(SharedHubView& view)
    {
        QStringList out;
        for (const RowSpec& r : view.list().rows()) {
            if (r.signature.startsWith(u"header|"_s))
                out.append(r.signature.mid(7));
        }
        return out;
    }

private slots:
    void init() { QVERIFY(startPersonal()); }
    void cleanup() { stopApp(); }

    // On its stack, as the app pushes it: the bar's reload by mouse and by F5.
    void reloadFromTheBar()
    {
        auto* view = new SharedHubView(*context);
        test::checkRefreshOnAStack(view, *server, u"shared_overview"_s, [view] { return loaded(*view); });
    }

    // The three reads go out at once and are applied together, whatever order they answer in.
    void readsApplyInAFixedOrder()
    {
        (*server)->delayNext(u"shared_overview"_s, 300);
        auto view = shownHub();
        QVERIFY(view->list().rowWidget(u"spinner"_s));
        for (const QString& a : {u"shared_overview"_s, u"partners_overview"_s, u"workouts_list"_s})
            QVERIFY(server->waitForRequests(a));
        QTest::qWait(150);
        // The fast replies wait for the slow one.
        QVERIFY(view->controller().state().phase == LoadPhase::Loading);
        QVERIFY(!view->controller().state().partners);
        QVERIFY(loaded(*view));
        QCOMPARE(headers(*view), (QStringList{u"Invitații"_s, u"Antrenamente comune active"_s, u"Trimite un antrenament"_s}));
        // Joint-workout invitations first, then partner invitations, each in reply order.
        QCOMPARE(view->list().rowWidget(u"inv|s-72|"_s)->findChild<QLabel*>(u"headline"_s)->text(),
                 u"Maria Ionescu te invită să te antrenezi împreună: „Cardio de dimineață”"_s);
        QCOMPARE(view->list().rowWidget(u"inv|p-41|"_s)->findChild<QLabel*>(u"headline"_s)->text(),
                 u"Cristi Pavel vrea să fie partenerul tău de antrenament"_s);
        QCOMPARE(view->list().rowWidget(u"inv|p-42|"_s)->findChild<QPushButton*>(u"acceptButton"_s)->text(),
                 u"Acceptă și începe"_s);
        QCOMPARE(view->list().rowWidget(u"inv|p-41|"_s)->findChild<QPushButton*>(u"acceptButton"_s)->text(), u"Acceptă"_s);
        int order = 0;
        for (const RowSpec& r : view->list().rows()) {
            if (r.signature.startsWith(u"inv|s-"_s))
                QCOMPARE(order, 0);
            if (r.signature.startsWith(u"inv|p-"_s))
                order = 1;
        }
        // The active joint workout of a scheduled workout starts; "Compară" is always there.
        QWidget* active = view->list().rowWidget(u"active|71|"_s);
        QCOMPARE(active->findChild<QLabel*>(u"activeState"_s)->text(), u"Forță – ziua B · nepornit"_s);
        QCOMPARE(active->findChild<QPushButton*>(u"startButton"_s)->text(), u"Începe"_s);
        QVERIFY(active->findChild<QPushButton*>(u"compareButton"_s));
        // The trainer's own scheduled workouts may be sent; the finished ones not.
        QVERIFY(view->list().rowWidget(u"share|621|"_s));
        QVERIFY(view->list().rowWidget(u"share|625|"_s));
        QVERIFY(!view->list().rowWidget(u"share|622|"_s));
    }

    // Failed overviews are absent on the next load; a failed workouts list keeps the last one.
    void failedReads()
    {
        auto view = shownHub();
        QVERIFY(loaded(*view));
        (*server)->failNext(u"shared_overview"_s, 500, R"({"error":"x"})");
        (*server)->failNext(u"partners_overview"_s, 500, R"({"error":"x"})");
        (*server)->failNext(u"workouts_list"_s, 500, R"({"error":"x"})");
        const qsizetype before = server->requests(u"workouts_list"_s).size();
        QTest::keyClick(view.get(), Qt::Key_F5);
        QTRY_COMPARE(server->requests(u"workouts_list"_s).size(), before + 1);
        QTRY_VERIFY(!view->controller().state().shared);
        QCOMPARE(headers(*view), (QStringList{u"Trimite un antrenament"_s}));
        QVERIFY(view->list().rowWidget(u"share|621|"_s));
        QCOMPARE(test::statusLine(view->list()), QString()); // reads show no error
    }

    // Accepting a joint-workout invitation: busy row, broadcast, reload, then the execution
    // screen of the workout the reply names.
    void acceptSharedStartsTheWorkout()
    {
        test::FakeDestination<ExecutionInputs> execution(context->navigator);
        int broadcasts = 0;
        context->broadcasts.observe(broadcast::workoutsChanged, this, [&] { ++broadcasts; });
        auto view = shownHub();
        QVERIFY(loaded(*view));
        (*server)->delayNext(u"shared_respond"_s, 200);
        const qsizetype loads = server->requests(u"shared_overview"_s).size();
        QTest::mouseClick(view->list().rowWidget(u"inv|s-72|"_s)->findChild<QPushButton*>(u"acceptButton"_s), Qt::LeftButton);
        QCOMPARE(view->controller().state().busy, std::optional<QString>(u"s-72"_s));
        QVERIFY(view->list().rowWidget(u"inv|s-72|"_s)->findChild<QWidget*>(u"rowSpinner"_s));
        QVERIFY(server->waitForRequests(u"shared_respond"_s));
        QCOMPARE(server->requests(u"shared_respond"_s).last().json(), (QJsonObject{{u"id"_s, 72}, {u"action"_s, u"accept"_s}}));
        QTRY_COMPARE(execution.asked.size(), 1);
        QCOMPARE(server->requests(u"shared_overview"_s).size(), loads + 1); // after the reload
        QCOMPARE(execution.asked[0].title, u"Cardio de dimineață"_s);
        QVERIFY(!execution.asked[0].coachClientID);
        QCOMPARE(broadcasts, 1);
        QCOMPARE(test::statusLine(view->list()), u"Antrenamentul comun e gata."_s);
        QVERIFY(!view->controller().state().busy);
        // The new joint workout is under way now, with its own workout.
        QVERIFY(!view->list().rowWidget(u"inv|s-72|"_s));
        QVERIFY(view->list().rowWidget(u"active|72|"_s));
    }

    // The answers' texts; a partner invitation without a workout opens nothing; a failure
    // shows in red and leaves the invitation listed.
    void answers_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("started");
        QTest::newRow("partner accept, no workout") << u"inv|p-41|"_s << u"acceptButton"_s << u"partner_invite_respond"_s
                                                    << u"Acum sunteți parteneri de antrenament."_s << 0;
        QTest::newRow("partner accept with a workout") << u"inv|p-42|"_s << u"acceptButton"_s << u"partner_invite_respond"_s
                                                       << u"Antrenamentul comun e gata."_s << 1;
        QTest::newRow("decline joint workout") << u"inv|s-72|"_s << u"declineButton"_s << u"shared_respond"_s
                                               << u"Invitația a fost respinsă."_s << 0;
        QTest::newRow("decline partner") << u"inv|p-41|"_s << u"declineButton"_s << u"partner_invite_respond"_s
                                         << u"Invitația a fost respinsă."_s << 0;
    }
    void answers()
    {
        QFETCH(QString, row);
        QFETCH(QString, button);
        QFETCH(QString, action);
        QFETCH(QString, text);
        QFETCH(int, started);
        test::FakeDestination<ExecutionInputs> execution(context->navigator);
        auto view = shownHub();
        QVERIFY(loaded(*view));
        // First a failure, after an earlier success: red, the invitation stays.
        (*server)->failNext(action, 500, R"({"error":"Nu a mers."})");
        QTest::mouseClick(view->list().rowWidget(row)->findChild<QPushButton*>(button), Qt::LeftButton);
        QTRY_COMPARE(test::statusLine(view->list()), u"Nu a mers."_s);
        QVERIFY(test::statusIsError(view->list()));
        QVERIFY(view->list().rowWidget(row));
        QTest::mouseClick(view->list().rowWidget(row)->findChild<QPushButton*>(button), Qt::LeftButton);
        QTRY_COMPARE(test::statusLine(view->list()), text);
        QVERIFY(!test::statusIsError(view->list()));
        QTRY_VERIFY(!view->list().rowWidget(row));
        QTest::qWait(50);
        QCOMPARE(execution.asked.size(), started);
    }

    // Nothing to send: the hint and the way to a free workout; the partners row opens the
    // partners screen.
    void links()
    {
        test::FakeDestination<FreeWorkoutInputs> free(context->navigator);
        test::FakeDestination<PartnersInputs> partnersScreen(context->navigator);
        (*server)->failNext(u"workouts_list"_s, 200, "[]");
        auto view = shownHub();
        QVERIFY(loaded(*view));
        QVERIFY(view->list().rowWidget(u"noShareable"_s)->findChild<QLabel*>(u"noShareableHint"_s));
        QTest::mouseClick(view->list().rowWidget(u"noShareable"_s)->findChild<QPushButton*>(u"freeWorkoutLink"_s), Qt::LeftButton);
        QCOMPARE(free.asked.size(), 1);
        QTest::mouseClick(qobject_cast<QPushButton*>(view->list().rowWidget(u"partnersLink"_s)), Qt::LeftButton);
        QCOMPARE(partnersScreen.asked.size(), 1);
    }
};

QTEST_MAIN(TestSharedHub)
#include "tst_shared_hub.moc"
