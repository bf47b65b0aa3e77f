/*
 * Checks the hub of the workouts tab: which cards a role gets, how the partner card counts its two
 * replies, and which screens the cards open on the tab's own stack. Each test starts an app signed
 * in as a trainer and changes the role with test::switchToRole() where it needs another. Many
 * checks count requests, and since showing the partner card sends two of them, the order of
 * clearing, showing and waiting matters. The last slot saves pictures for light and dark.
 */
#include "platform/preference_keys.h"
#include "ui/navigation_stack.h"
#include "ui/theme.h"
#include "workouts/workouts_hub_view.h"
#include "workouts/workouts_list_view.h"
#include "workouts/workouts_tab_view.h"
#include "workouts_test_support.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QAbstractButton>
#include <QtTest>

using namespace ztl;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(ztl::Appearance)

namespace {

// "kind title / message -> list flags" per entry.
QStringList describe(const QList<HubEntry>& entries)
{
    QStringList out;
    for (const HubEntry& e : entries) {
        switch (e.kind) {
        // The mode and partner entries are reduced to a fixed word, so their titles and messages
        // are not compared. A free workout is compared by its message, a list by its title and
        // flags.
        case HubEntry::ModeSwitch: out << u"mode cards"_s; break;
        case HubEntry::Partners: out << u"partners"_s; break;
        case HubEntry::FreeWorkout: out << u"free: "_s + e.message; break;
        case HubEntry::WorkoutsList:
            out << e.title + (e.flags.historyOnly ? u" (history)"_s : QString())
                       + (e.flags.trainerOnly ? u" (trainer only)"_s : QString());
            break;
        }
    }
    return out;
}

// Solo and client users both get the free workout card, and its message is what tells them apart.
const QString soloFree = u"free: Începe un antrenament și alege exercițiile după cum vrei."_s;
const QString clientFree = u"free: Antrenează-te liber, în plus față de programul antrenorului tău."_s;
const QString history = u"Istoric antrenamente (history)"_s;

} // namespace

class TestWorkoutsHub : public test::AppTestCase {
    Q_OBJECT

    std::unique_ptr<WorkoutsTabView> shownTab()
    {
        // The tab has to be really shown, because the partner card asks for its counts when it
        // comes into view. The caller owns the tab, and as a local of the test it is destroyed
        // before cleanup() stops the app whose context it uses.
        auto tab = std::make_unique<WorkoutsTabView>(*context);
        tab->resize(420, 800);
        tab->show();
        return tab;
    }

    // The card is looked up at each call because it comes and goes with the role. Null means the
    // hub has none.
    PartnersPromoCard* partnerCard(WorkoutsTabView& tab) { return tab.findChild<PartnersPromoCard*>(u"partnersPromoCard"_s); }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(ZTL_GALLERY_DIR));
        Theme::applyTo(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    }

    void init()
    {
        startApp();
        // The expected texts in these tests are Romanian, so the language is fixed before anything
        // is shown.
        prefs->set(prefs::appLanguage, u"ro"_s);
        QVERIFY(fixture->signIn());
        // Requests made while signing in must not enter the counts of the tests.
        server->clearRequests();
    }

    void cleanup()
    {
        stopApp();
        Theme::setForcedAppearance(std::nullopt);
    }

    void entries_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("canPersonal");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("solo") << u"SOLO"_s << false
                              << QStringList{u"partners"_s, soloFree, u"Antrenament programat"_s, history};
        // For a client the list of scheduled workouts becomes the trainer's workouts, with the
        // trainerOnly flag set. The history keeps its plain form.
        QTest::newRow("client") << u"CLIENT"_s << false
                                << QStringList{u"partners"_s, clientFree, u"Antrenamentele antrenorului (trainer only)"_s, history};
        QTest::newRow("personal mode") << u"SOLO"_s << true
                                       << QStringList{u"mode cards"_s, u"partners"_s, soloFree, u"Antrenament programat"_s, history};
        QTest::newRow("trainer") << u"ADMIN"_s << true
                                 << QStringList{u"mode cards"_s, u"Antrenament programat"_s, history};
        // Without a role just the two lists remain, the same result as after a logout.
        QTest::newRow("no role") << QString() << false << QStringList{u"Antrenament programat"_s, history};
    }
    void entries()
    {
        QFETCH(QString, role);
        QFETCH(bool, canPersonal);
        QFETCH(QStringList, entries);
        // The account is already a trainer after init(), so that row is not switched and its
        // canPersonal value is not passed on.
        if (role != u"ADMIN"_s)
            QVERIFY(test::switchToRole(*auth, *server, role, canPersonal));
        QCOMPARE(describe(hubEntries(*auth)), entries);
        // The hub shows them in that order, the mode cards only where the account may switch.
        auto tab = shownTab();
        QCOMPARE(tab->hub().entries(), hubEntries(*auth));
        QCOMPARE(partnerCard(*tab) != nullptr, entries.contains(u"partners"_s));
        // The free workout goes to solo and client users, while a trainer and a user without a
        // role get no such card.
        QCOMPARE(tab->findChild<QWidget*>(u"freeWorkoutCard"_s) != nullptr, role == u"SOLO"_s || role == u"CLIENT"_s);
    }

    void noUserLeavesTheListsOnly()
    {
        auto tab = shownTab();
        // The logout happens while the tab is open, and the checks follow without a wait, so the
        // hub must have changed by the time logout() returns.
        auth->logout();
        QCOMPARE(describe(tab->hub().entries()), (QStringList{u"Antrenament programat"_s, history}));
        QVERIFY(!partnerCard(*tab));
    }

    // Every Tab stop of the hub is a card that shows its focus: no stop that holds the focus
    // invisibly (its scroll area was one).
    void everyTabStopIsACard()
    {
        QVERIFY(test::switchToRole(*auth, *server, u"SOLO"_s));
        auto tab = shownTab();
        QWidget* hub = &tab->hub();
        int stops = 0;
        // The focus chain is a ring through the whole window, so the walk ends when it is back at
        // the hub and has to skip widgets that lie outside it.
        for (QWidget* w = hub->nextInFocusChain(); w != hub; w = w->nextInFocusChain()) {
            // isVisibleTo(hub) asks about visibility relative to the hub. Testing the TabFocus bit
            // also catches StrongFocus and WheelFocus, which contain it.
            if (!hub->isAncestorOf(w) || !w->isVisibleTo(hub) || !(w->focusPolicy() & Qt::TabFocus))
                continue;
            ++stops;
            QVERIFY2(qobject_cast<QAbstractButton*>(w), qPrintable(w->metaObject()->className() + u" "_s + w->objectName()));
        }
        // Without a minimum the test would pass on a hub where the loop finds no stop at all.
        QVERIFY(stops >= 3);
    }

    void switchingModeRebuildsTheHub()
    {
        auto tab = shownTab();
        QVERIFY(!partnerCard(*tab));
        // The role changes under a tab that is already shown. The same tab must then have the
        // partner card, with no new tab and no wait.
        QVERIFY(test::switchToRole(*auth, *server, u"SOLO"_s));
        QVERIFY(partnerCard(*tab));
        QCOMPARE(describe(tab->hub().entries()).first(), u"mode cards"_s);
    }

    void todo_data()
    {
        QTest::addColumn<QByteArray>("shared");
        QTest::addColumn<QByteArray>("partners");
        QTest::addColumn<int>("todo");
        QTest::addColumn<QString>("message");
        // This reply counts 4: two received invitations, and two of the three active workouts,
        // since the finished one is left out. A missing my_state, as in id 4, counts as not
        // finished.
        const QByteArray invitations = R"({"success": true,
            "received": [{"id": 1, "name": "Ana"}, {"id": 2}],
            "active": [{"id": 3, "my_state": "finished"}, {"id": 4}, {"id": 5, "my_state": "in_progress"}]})";
        // 4 from the shared reply and 1 partner invitation make 5.
        QTest::newRow("everything counts")
            << invitations << QByteArray(R"({"received": [{"id": 9}]})") << 5
            << u"5 de făcut: invitații sau antrenamente comune"_s;
        // An empty body stands for a failed request. It adds nothing, and the other reply still
        // counts.
        QTest::newRow("partners fail: the shared counts only") << invitations << QByteArray() << 4
                                                               << u"4 de făcut: invitații sau antrenamente comune"_s;
        QTest::newRow("only finished joint workouts")
            << QByteArray(R"({"active": [{"id": 3, "my_state": "finished"}]})") << QByteArray(R"({"received": []})") << 0
            << u"Trimite un antrenament și faceți-l împreună."_s;
        QTest::newRow("both fail") << QByteArray() << QByteArray() << 0 << u"Trimite un antrenament și faceți-l împreună."_s;
        // One received workout without an id makes the shared reply undecodable, so it adds 0. The
        // partner invitations count even as empty objects, which gives 2.
        QTest::newRow("an undecodable reply counts as absent")
            << QByteArray(R"({"received": [{"name": "no id"}]})") << QByteArray(R"({"received": [{}, {}]})") << 2
            << u"2 de făcut: invitații sau antrenamente comune"_s;
    }
    void todo()
    {
        QFETCH(QByteArray, shared);
        QFETCH(QByteArray, partners);
        QFETCH(int, todo);
        QFETCH(QString, message);
        QVERIFY(test::switchToRole(*auth, *server, u"SOLO"_s));
        server->clearRequests();
        // The replies are planted before the tab exists, because showing it sends the requests.
        // With status 200 failNext() simply supplies the body for the next call.
        for (const auto& [action, body] : {std::pair{u"shared_overview"_s, shared}, std::pair{u"partners_overview"_s, partners}}) {
            if (body.isEmpty())
                (*server)->failNext(action, 500, R"({"error":"Indisponibil."})");
            else
                (*server)->failNext(action, 200, body);
        }
        // The slower answer comes first: both are asked before either is answered.
        (*server)->delayNext(u"shared_overview"_s, 300);
        auto tab = shownTab();
        auto* card = partnerCard(*tab);
        QVERIFY(card);
        // Before any answer the card already shows the invitation text, the same one it shows for
        // a count of 0.
        QCOMPARE(card->message(), u"Trimite un antrenament și faceți-l împreună."_s);
        QVERIFY(server->waitForRequests(u"partners_overview"_s));
        QVERIFY(server->waitForRequests(u"shared_overview"_s));
        QTRY_COMPARE(card->message(), message);
        QCOMPARE(card->controller().todo(), todo);
        for (const QString& action : {u"shared_overview"_s, u"partners_overview"_s}) {
            // One showing of the card must lead to exactly one request per action.
            QCOMPARE(server->requests(action).size(), 1);
            QCOMPARE(server->requests(action).first().query.size(), 1); // the action alone
        }
    }

    // The sample trainer's personal mode: two partner invitations, one joint-workout invitation
    // and one joint workout not finished.
    void partnersOverviewCountsTheLocalSample()
    {
        QVERIFY(test::switchToRole(*auth, *server, u"SOLO"_s));
        auto tab = shownTab();
        auto* card = partnerCard(*tab);
        QTRY_COMPARE(server->requests(u"partners_overview"_s).size(), 1);
        QTRY_COMPARE(server->requests(u"shared_overview"_s).size(), 1);
        // The counts above prove that both requests arrived, not that their answers were handled,
        // so the replies get a moment more.
        QTest::qWait(100);
        QCOMPARE(card->controller().todo(), 4);
    }

    // Each card pushes its screen; coming back shows the partner card again, which counts anew.
    void cardsPushTheirScreens()
    {
        QVERIFY(test::switchToRole(*auth, *server, u"SOLO"_s));
        auto tab = shownTab();
        // The first showing has to be counted before a card is clicked, because the later totals
        // build on this 1.
        QTRY_COMPARE(server->requests(u"partners_overview"_s).size(), 1);
        NavigationStack& stack = tab->stack();
        auto open = [&](const QString& card) {
            auto* button = tab->findChild<QAbstractButton*>(card);
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        };
        // The title label is not inside the page itself but under the page's parent, so the search
        // starts there.
        auto title = [&] { return stack.top()->parentWidget()->findChild<QLabel*>(u"navigationTitle"_s)->text(); };

        open(u"historyCard"_s);
        auto* list = qobject_cast<WorkoutsListView*>(stack.top());
        QVERIFY(list);
        QCOMPARE(title(), u"Istoric"_s);
        QVERIFY(list->controller().flags().historyOnly);
        QTRY_VERIFY(list->controller().state().phase != LoadPhase::Loading);
        stack.pop();
        // One request from the first showing and one from coming back make 2.
        QTRY_COMPARE(server->requests(u"partners_overview"_s).size(), 2);

        open(u"scheduledCard"_s);
        QCOMPARE(title(), u"Antrenamente"_s);
        stack.pop();

        open(u"freeWorkoutCard"_s);
        // The pointer is kept to prove later that going back reveals this same widget and not a
        // new one.
        QWidget* free = stack.top();
        QCOMPARE(free->objectName(), u"FreeWorkoutView"_s);
        // Its repeat link pushes the history on the same stack; back returns to the free workout.
        auto* repeat = free->findChild<QAbstractButton*>(u"repeatButton"_s);
        QVERIFY(repeat);
        QTRY_VERIFY(repeat->isVisible());
        QTest::mouseClick(repeat, Qt::LeftButton);
        auto* history = qobject_cast<WorkoutsListView*>(stack.top());
        QVERIFY(history);
        QVERIFY(history->controller().flags().historyOnly);
        QVERIFY(!history->controller().flags().trainerOnly);
        stack.pop();
        QCOMPARE(stack.top(), free);
        stack.pop();

        // Shown again after each of the three screens.
        QTRY_COMPARE(server->requests(u"partners_overview"_s).size(), 4);
        // The first showing plus three returns to the hub make 4. The history opened from the free
        // workout adds none, since closing it reveals the free workout and not the hub.
        QTRY_COMPARE(server->requests(u"shared_overview"_s).size(), 4);
        // Late traffic gets time to arrive before the record is cleared, so that it does not fall
        // into the counts of 1 expected below.
        QTest::qWait(50);
        server->clearRequests();
        open(u"partnersPromoCard"_s);
        QCOMPARE(stack.top()->objectName(), u"SharedHubView"_s);
        QCOMPARE(title(), u"Antrenament comun"_s);
        // The joint-workout hub reads its three records once when it comes into view.
        for (const QString& action : {u"shared_overview"_s, u"partners_overview"_s, u"workouts_list"_s})
            QTRY_COMPARE(server->requests(action).size(), 1);
    }

    // The tab opens the list and the free workout through the navigator, on its own stack.
    void cardsAskTheNavigator()
    {
        // The fakes take the place of the real screens at the navigator and note the inputs and
        // the opener of each request. They have to be in place before the clicks.
        test::FakeDestination<WorkoutsListInputs> lists(context->navigator);
        test::FakeDestination<FreeWorkoutInputs> free(context->navigator);
        QVERIFY(test::switchToRole(*auth, *server, u"SOLO"_s));
        auto tab = shownTab();
        for (const char* card : {"historyCard", "scheduledCard", "freeWorkoutCard"}) {
            auto* button = tab->findChild<QAbstractButton*>(QString::fromUtf8(card));
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // Two of the three cards ask for a list: the history with historyOnly set, then the
        // scheduled one with default flags.
        QCOMPARE(lists.asked.size(), 2);
        QCOMPARE(lists.asked.at(0).flags, (WorkoutsListFlags{.historyOnly = true, .trainerOnly = false}));
        QCOMPARE(lists.asked.at(1).flags, WorkoutsListFlags{});
        QCOMPARE(free.asked.size(), 1);
        QWidget* stack = &tab->stack();
        // Each request names the tab's stack as its opener, which is where a real screen would be
        // pushed.
        QCOMPARE(lists.openers, (QList<QPointer<QWidget>>{stack, stack}));
        QCOMPARE(free.openers, QList<QPointer<QWidget>>{stack});
        // The fakes push nothing, so the hub is still the one page on the stack after three
        // clicks.
        QCOMPARE(tab->stack().depth(), 1);
    }

    void gallery_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::newRow("light") << Appearance::Light;
        QTest::newRow("dark") << Appearance::Dark;
    }
    void gallery()
    {
        QFETCH(Appearance, appearance);
        Theme::setForcedAppearance(appearance);
        const QString suffix = appearance == Appearance::Dark ? u"dark"_s : u"light"_s;
        QVERIFY(test::switchToRole(*auth, *server, u"SOLO"_s));
        auto tab = shownTab();
        // The pause leaves time for the partner card's replies, so the picture shows its count.
        QTest::qWait(100);
        QVERIFY(tab->grab().toImage().save(QDir(ZTL_GALLERY_DIR).filePath(u"workouts-hub-"_s + suffix + u".png"_s)));
        // The flags are given by position: historyOnly true, trainerOnly false.
        auto* history = qobject_cast<WorkoutsListView*>(context->navigator.open(tab->stack(), WorkoutsListInputs{{true, false}}));
        QTRY_VERIFY(history->controller().state().phase != LoadPhase::Loading);
        QTest::qWait(50);
        QVERIFY(tab->grab().toImage().save(QDir(ZTL_GALLERY_DIR).filePath(u"workouts-history-"_s + suffix + u".png"_s)));
        // The history is closed first, so the next list lies directly on the hub as it does after
        // a click on a card.
        tab->stack().pop();
        auto* open = qobject_cast<WorkoutsListView*>(context->navigator.open(tab->stack(), WorkoutsListInputs{}));
        QTRY_VERIFY(open->controller().state().phase != LoadPhase::Loading);
        QTest::qWait(50);
        QVERIFY(tab->grab().toImage().save(QDir(ZTL_GALLERY_DIR).filePath(u"workouts-list-"_s + suffix + u".png"_s)));
        // The row under the pointer with its buttons.
        const QRect row = open->list()->visualRect(open->model().index(1, 0));
        // The pointer goes first to a point 60 pixels below the row's bottom edge and then to its
        // centre, so that it enters the row from outside.
        QTest::mouseMove(open->list()->viewport(), row.bottomLeft() + QPoint(0, 60));
        QTest::mouseMove(open->list()->viewport(), row.center());
        QTest::qWait(50);
        QVERIFY(tab->grab().toImage().save(QDir(ZTL_GALLERY_DIR).filePath(u"workouts-list-row-"_s + suffix + u".png"_s)));
    }
};

QTEST_MAIN(TestWorkoutsHub)
#include "tst_workouts_hub.moc"
