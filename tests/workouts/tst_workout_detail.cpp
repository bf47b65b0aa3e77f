// The workout detail against the local web service: the cache read first and workout_get after
// (what the reply brings is drawn, the very same record leaves the screen alone), the silent failure, the cache emptied at sign-out,
// the calories measured or estimated, the action bar per role and status and where each action
// leads (Coach Mode with the client, start, free workout, repeat today, edit), and the trainer's
// workouts tab that opens it.
#include "api/auth_store.h"
#include "app/main_tab_view.h"
#include "execution/workout_execution_view.h"
#include "free_workout/free_workout_view.h"
#include "planning/planning_operations.h"
#include "planning/trainer_workouts_view.h"
#include "planning/workout_builder_view.h"
#include "platform/broadcasts.h"
#include "platform/health_kit_manager.h"
#include "support/app_fixture.h"
#include "ui/alerts.h"
#include "ui/navigation_stack.h"
#include "ui/tab_view.h"
#include "ui/theme.h"
#include "workouts/workout_detail_cards.h"
#include "workouts/workout_detail_controller.h"
#include "workouts/workout_detail_view.h"
#include "workouts_test_support.h"
#include "session/session_views.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QAccessible>
#include <QtTest>

using namespace ztl;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(ztl::HealthKitManager::Connection)

namespace {

using Connection = HealthKitManager::Connection;

// The services of the fixture with another health store.
Services withHealth(const Services& s, HealthKitManager& health)
{
    return test::withSwapped(s, {.health = &health});
}

// A row of the trainer's workouts list: no exercises, as the list sends it.
Workout row501()
{
    Workout w;
    w.id = 501;
    w.clientID = 201;
    w.trainerID = 1;
    w.title = u"Piept + Triceps"_s;
    w.status = u"SCHEDULED"_s;
    w.firstName = u"Ioana"_s;
    w.lastName = u"Marin"_s;
    return w;
}

Workout rowOf(qint64 id, std::optional<QString> status = std::nullopt)
{
    Workout w;
    w.id = id;
    w.status = std::move(status);
    return w;
}

QStringList buttonNames(QWidget* view)
{
    QStringList names;
    for (auto* b : view->findChild<QWidget*>(u"actionBar"_s)->findChildren<QPushButton*>())
        names << b->objectName();
    return names;
}

QByteArray compact(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// A workout of `count` lines, every fifth with instructions long enough to wrap, every
// seventh with a note.
Workout longWorkout(qint64 id, int count)
{
    Workout w = rowOf(id, u"SCHEDULED"_s);
    QList<WorkoutExercise> lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        WorkoutExercise e;
        e.id = i + 1;
        e.exerciseOrder = i + 1;
        e.name = u"Exercițiul "_s + QString::number(i + 1);
        e.sets = 3;
        e.targetReps = 10;
        if (i % 5 == 0)
            e.instructions = u"Păstrează spatele drept, coboară lent și respiră constant pe toată mișcarea. "_s.repeated(3);
        if (i % 7 == 0)
            e.notes = u"Fără greutate la început."_s;
        e.muscleGroup = u"CHEST"_s;
        lines.append(e);
    }
    w.exercises = lines;
    return w;
}

// The built cards, top to bottom: each below the one before, none overlapping.
bool cardsInOrder(const QList<DetailExerciseCard*>& cards)
{
    QList<DetailExerciseCard*> sorted = cards;
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
    for (qsizetype i = 1; i < sorted.size(); ++i) {
        if (sorted[i]->y() < sorted[i - 1]->geometry().bottom()
            || sorted[i]->texts().number.toInt() <= sorted[i - 1]->texts().number.toInt())
            return false;
    }
    return true;
}

} // namespace

class TestWorkoutDetail : public test::AppTestCase {
    Q_OBJECT

    QList<std::pair<QString, QString>> alerts;
    std::unique_ptr<NavigationStack> stack;

    WorkoutDetailView* open(const Workout& workout)
    {
        if (!stack) {
            stack = std::make_unique<NavigationStack>(new QWidget);
            stack->resize(420, 800);
            stack->show();
        }
        return qobject_cast<WorkoutDetailView*>(context->navigator.open(*stack, WorkoutDetailInputs{workout}));
    }

    QString barTitle() const
    {
        const auto titles = stack->findChildren<QLabel*>(u"navigationTitle"_s);
        for (QLabel* t : titles) {
            if (t->isVisible())
                return t->text();
        }
        return {};
    }

    // The workout as the list sends it: every field but the exercise lines.
    Workout listRow(qint64 id)
    {
        std::optional<Workout> found;
        bool answered = false;
        planning::workoutsList(*api, this, [&](Result<QList<Workout>> r) {
            answered = true;
            for (const Workout& w : r.value_or(QList<Workout>{})) {
                if (w.id == id)
                    found = w;
            }
        });
        if (!QTest::qWaitFor([&] { return answered; }, 5000))
            qWarning("the workouts list did not answer");
        server->clearRequests();
        if (!found)
            qWarning("workout %lld is not in the list", id);
        return found.value_or(rowOf(id));
    }

    void personalMode()
    {
        bool switched = false;
        auth->setPersonalMode(true, this, [&](auto&&...) { switched = true; });
        QTRY_VERIFY(switched);
        QVERIFY(auth->isSolo());
        server->clearRequests();
    }

private slots:
    void init()
    {
        startApp();
        alerts.clear();
        Alerts::setResponder([this](const QString& title, const QString& message, const QList<AlertButton>&) {
            alerts.append({title, message});
            return 0;
        });
        QVERIFY(fixture->signIn());
        server->clearRequests();
    }
    void cleanup()
    {
        stack.reset();
        Alerts::setResponder({});
        stopApp();
    }

    // First visit from a row: the row at once without the no-exercises text, then the full
    // record; the second visit shows the cached record before any reply, and still fetches.
    void cacheFirstThenFetch()
    {
        WorkoutDetailView* first = open(row501());
        QVERIFY(!first->controller().state().fetched);
        QCOMPARE(first->findChildren<DetailExerciseCard*>().size(), 0);
        QVERIFY(!first->findChild<QWidget*>(u"noExercisesCard"_s));
        QVERIFY(server->waitForRequests(u"workout_get"_s));
        QCOMPARE(server->requests(u"workout_get"_s).first().queryValue(u"id"_s), u"501"_s);
        QTRY_COMPARE(first->findChildren<DetailExerciseCard*>().size(), 3);
        QVERIFY(first->controller().state().fetched);
        QCOMPARE(context->workoutDetails.find(501)->exercises->size(), 3);
        stack->pop();

        WorkoutDetailView* second = open(row501());
        QVERIFY(second->controller().state().fetched);
        QCOMPARE(second->findChildren<DetailExerciseCard*>().size(), 3);
        QVERIFY(server->waitForRequests(u"workout_get"_s, 2));
    }

    void fetchedRecordIsWhatIsDrawn_data()
    {
        QTest::addColumn<QString>("change"); // what the fresh reply changes of the cached record
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("firstTarget");
        QTest::newRow("nothing") << u""_s << u"Piept + Triceps"_s << QString() << QString();
        // Under Workout's own equality (id, status, duration, volume, line count) all of
        // these are the same workout: what the screen draws must still be the reply.
        QTest::newRow("the title and the reps of an edit")
            << u"edit"_s << u"Piept + Triceps (nou)"_s << QString() << u"12 repetări"_s;
        QTest::newRow("an exercise renamed") << u"rename"_s << u"Piept + Triceps"_s << u"Împins cu gantere"_s << QString();
        // A library exercise is named by the library, whatever the record calls it: nothing to draw.
        QTest::newRow("a library exercise's record name") << u"record name"_s << u"Piept + Triceps"_s << QString() << QString();
    }
    // The cached record first, then workout_get: the reply is drawn unless it brings the very
    // same record, which leaves the screen's widgets alone.
    void fetchedRecordIsWhatIsDrawn()
    {
        QFETCH(QString, change);
        QFETCH(QString, title);
        QFETCH(QString, firstName);
        QFETCH(QString, firstTarget);
        open(row501());
        QTRY_VERIFY(context->workoutDetails.find(501) && context->workoutDetails.find(501)->exercises->size() == 3);
        stack->pop();
        QJsonObject reply = context->workoutDetails.find(501)->toJson();
        QJsonArray lines = reply.value(u"exercises"_s).toArray();
        QJsonObject first = lines.at(0).toObject();
        if (change == u"edit"_s) {
            reply.insert(u"title"_s, title);
            first.insert(u"target_reps"_s, 12);
        } else if (change == u"rename"_s) {
            // A line of an exercise the library does not know: the record's name is its name.
            first.remove(u"exercise_id"_s);
            first.insert(u"name"_s, firstName);
        } else if (change == u"record name"_s) {
            first.insert(u"name"_s, u"Împins cu gantere"_s);
        }
        lines.replace(0, first);
        reply.insert(u"exercises"_s, lines);
        (*server)->failNext(u"workout_get"_s, 200, compact(reply));

        WorkoutDetailView* view = open(row501());
        QSignalSpy replaced(&view->controller(), &WorkoutDetailController::detailChanged);
        QPointer<DetailExerciseCard> card = view->findChild<DetailExerciseCard*>();
        const auto firstCard = [view]() -> const DetailExerciseCard::Texts* {
            for (auto* c : view->findChildren<DetailExerciseCard*>()) {
                if (c->texts().number == u"1"_s)
                    return &c->texts();
            }
            return nullptr;
        };
        const QString shownName = firstCard()->name;
        const QString shownTarget = firstCard()->target;
        QVERIFY(server->waitForRequests(u"workout_get"_s));
        if (change.isEmpty() || change == u"record name"_s) {
            QTest::qWait(100);
            QCOMPARE(replaced.size(), 0);
            QVERIFY(card);
        } else {
            QTRY_COMPARE(replaced.size(), 1);
        }
        QCOMPARE(barTitle(), title);
        QTRY_VERIFY(firstCard());
        QCOMPARE(firstCard()->name, firstName.isEmpty() ? shownName : firstName);
        if (firstTarget.isEmpty())
            QCOMPARE(firstCard()->target, shownTarget);
        else
            QVERIFY2(firstCard()->target.contains(firstTarget), qPrintable(firstCard()->target));
    }

    // "Modifică antrenamentul", a new title, "Salvează" and "OK": the detail under the closed
    // editor shows the edit at once.
    void editShowsOnTheDetail()
    {
        WorkoutDetailView* view = open(row501());
        QTRY_VERIFY(view->controller().state().fetched);
        QTest::mouseClick(view->findChild<QPushButton*>(u"editButton"_s), Qt::LeftButton);
        QPointer<WorkoutBuilderView> editor = stack->window()->findChild<WorkoutBuilderView*>(u"detailEditor"_s);
        QVERIFY(editor);
        QTRY_VERIFY(editor->controller().state().workoutLoaded);
        auto* titleField = editor->findChild<QLineEdit*>(u"titleField"_s);
        QVERIFY(titleField);
        titleField->selectAll();
        QTest::keyClicks(titleField, u"Piept nou"_s);
        QCOMPARE(editor->controller().state().title, u"Piept nou"_s);
        QTest::mouseClick(editor->findChild<QPushButton*>(u"saveButton"_s), Qt::LeftButton);
        QVERIFY(server->waitForRequests(u"workout_update"_s));
        QTRY_VERIFY(!editor || !editor->isVisible());
        QTRY_COMPARE(barTitle(), u"Piept nou"_s);
        QCOMPARE(view->controller().state().detail.title, std::optional<QString>(u"Piept nou"_s));
    }

    // A reply that differs replaces the record and the title; an empty title reads "Antrenament".
    void changedRecordReplacesTheShownOne()
    {
        Workout row = rowOf(504);
        row.title = u"Din listă"_s;
        WorkoutDetailView* view = open(row);
        QCOMPARE(barTitle(), u"Din listă"_s);
        QSignalSpy replaced(&view->controller(), &WorkoutDetailController::detailChanged);
        QTRY_VERIFY(view->controller().state().fetched);
        QCOMPARE(replaced.size(), 1); // the draft has no title and an empty line list
        QCOMPARE(barTitle(), u"Antrenament"_s);
        QVERIFY(view->findChild<QWidget*>(u"noExercisesCard"_s));
    }

    void failedFetchChangesNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("server error") << 500 << QByteArray(R"({"error":"Eroare internă."})");
        // Never a blank workout with id 0 in place of the shown one.
        QTest::newRow("a reply naming no workout") << 200 << QByteArray(R"({"id":"501","title":7,"exercises":[]})");
    }
    void failedFetchChangesNothing()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        open(row501());
        QTRY_VERIFY(context->workoutDetails.find(501).has_value());
        stack->pop();
        const Workout cached = *context->workoutDetails.find(501);
        (*server)->failNext(u"workout_get"_s, status, body);
        WorkoutDetailView* view = open(row501());
        QVERIFY(server->waitForRequests(u"workout_get"_s, 2));
        QTest::qWait(50);
        QVERIFY(alerts.isEmpty());
        QCOMPARE(view->findChildren<DetailExerciseCard*>().size(), 3);
        QCOMPARE(view->controller().state().detail.id, 501);
        QCOMPARE(barTitle(), u"Piept + Triceps"_s);
        QCOMPARE(context->workoutDetails.find(501)->exercises->size(), cached.exercises->size());
        QVERIFY(!context->workoutDetails.find(0));

        // Never fetched: the no-exercises text stays hidden.
        (*server)->failNext(u"workout_get"_s, status, body);
        WorkoutDetailView* draft = open(rowOf(504));
        QVERIFY(server->waitForRequests(u"workout_get"_s, 3));
        QTest::qWait(50);
        QVERIFY(!draft->controller().state().fetched);
        QVERIFY(!draft->findChild<QWidget*>(u"noExercisesCard"_s));
    }

    // The next account never sees the previous one's workouts first.
    void signOutEmptiesTheCache()
    {
        open(row501());
        QTRY_VERIFY(context->workoutDetails.find(501).has_value());
        stack.reset();
        auth->logout();
        QVERIFY(!context->workoutDetails.find(501).has_value());
    }

    // From the record's session: measured when the store is connected and has energy, else the
    // estimate (with the store's weight only when connected).
    void calories_data()
    {
        QTest::addColumn<Connection>("connection");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<std::optional<double>>("energy");
        QTest::addColumn<std::optional<double>>("heartRate");
        QTest::addColumn<std::optional<double>>("weight");
        QTest::addColumn<std::optional<qint64>>("kcal");
        QTest::addColumn<bool>("estimated");
        QTest::addColumn<std::optional<qint64>>("bpm");
        using D = std::optional<double>;
        using I = std::optional<qint64>;
        QTest::newRow("measured") << Connection::Connected << qint64(3000) << D(412.6) << D(131.5) << D(80) << I(413) << false << I(132);
        QTest::newRow("no energy, a weight") << Connection::Connected << qint64(1800) << D() << D(131.5) << D(80) << I(200) << true
                                             << I(132);
        QTest::newRow("zero energy and heart rate, no weight")
            << Connection::Connected << qint64(1800) << D(0) << D(0) << D() << I(188) << true << I();
        QTest::newRow("not connected: no weight looked up")
            << Connection::NotConnected << qint64(3600) << D(500) << D(120) << D(80) << I(375) << true << I();
        QTest::newRow("unavailable") << Connection::Unavailable << qint64(300) << D() << D() << D() << I(31) << true << I();
        QTest::newRow("too short") << Connection::Connected << qint64(299) << D(50) << D(120) << D(80) << I() << false << I();
        // Readings no session can have are no measurements: never a wrapped number.
        QTest::newRow("energy 1e300: the estimate")
            << Connection::Connected << qint64(1800) << D(1e300) << D(131.5) << D(80) << I(200) << true << I(132);
        QTest::newRow("infinite energy, heart rate 1e19: the estimate")
            << Connection::Connected << qint64(1800) << D(qInf()) << D(1e19) << D(80) << I(200) << true << I();
        QTest::newRow("weight 1e300: no estimate")
            << Connection::Connected << qint64(1800) << D() << D(qQNaN()) << D(1e300) << I(0) << true << I();
    }
    void calories()
    {
        QFETCH(Connection, connection);
        QFETCH(qint64, seconds);
        QFETCH(std::optional<double>, energy);
        QFETCH(std::optional<double>, heartRate);
        QFETCH(std::optional<double>, weight);
        QFETCH(std::optional<qint64>, kcal);
        QFETCH(bool, estimated);
        QFETCH(std::optional<qint64>, bpm);
        FakeHealthKitManager health;
        health.connectionState = connection;
        health.activeEnergy = energy;
        health.heartRate = heartRate;
        health.weight = weight;
        Services services = withHealth(*context, health);
        Workout w = rowOf(77, u"COMPLETED"_s);
        w.sessionStart = u"2024-05-14 10:00:00"_s;
        w.totalSeconds = seconds;
        WorkoutDetailController controller(services, w);
        QSignalSpy changed(&controller, &WorkoutDetailController::healthChanged);
        controller.loadHealth();
        if (kcal)
            QTRY_VERIFY(changed.size() > 0);
        QTest::qWait(20);
        QCOMPARE(changed.size(), kcal ? 1 : 0);
        const auto& s = controller.state();
        QCOMPARE(s.healthKcal, kcal);
        QCOMPARE(s.healthKcalEstimated, estimated);
        QCOMPARE(s.healthHR, bpm);
        const bool asked = connection == Connection::Connected && seconds >= 300;
        QCOMPARE(health.energyPeriods.size(), asked ? 1 : 0);
        QCOMPARE(health.heartRatePeriods.size(), asked ? 1 : 0);
        if (asked) {
            const QDateTime start = QDateTime::fromString(u"2024-05-14 10:00:00"_s, u"yyyy-MM-dd HH:mm:ss"_s);
            QCOMPARE(health.energyPeriods.first(), std::make_pair(start, start.addSecs(seconds)));
        }
        QCOMPARE(health.weightReads, asked && estimated ? 1 : 0);
    }

    // On this desktop the store is unavailable: a finished workout's session shows the estimate,
    // without a heart-rate line; a workout never run shows no calories card.
    void caloriesCardOnThisDesktop()
    {
        WorkoutDetailView* done = open(listRow(505));
        QTRY_VERIFY(done->findChild<DetailCaloriesCard*>()->isVisible());
        // 3210 s at 375 kcal an hour.
        QCOMPARE(done->findChild<QLabel*>(u"kcalFigure"_s)->text(), u"≈ 334 kcal"_s);
        QCOMPARE(done->findChild<QLabel*>(u"kcalCaption"_s)->text(),
                 u"Calorii estimate — durata antrenamentului × greutatea ta (ca în Apple Health)."_s);
        QVERIFY(!done->findChild<QWidget*>(u"heartRow"_s)->isVisible());
        QVERIFY(!done->findChild<QWidget*>(u"heartDivider"_s)->isVisible());

        WorkoutDetailView* planned = open(row501());
        QTRY_VERIFY(planned->controller().state().fetched);
        QVERIFY(!planned->findChild<DetailCaloriesCard*>()->isVisible());
    }

    void measuredCaloriesCard()
    {
        FakeHealthKitManager health;
        health.activeEnergy = 250;
        health.heartRate = 128.4;
        Services services = withHealth(*context, health);
        stack = std::make_unique<NavigationStack>(new QWidget);
        stack->resize(420, 800);
        stack->show();
        // Built here: the navigator's detail would have the fixture's health store.
        auto* view = new WorkoutDetailView(services, listRow(505));
        stack->push(view, view->controller().title());
        QTRY_COMPARE(view->findChild<QLabel*>(u"kcalFigure"_s)->text(), u"250 kcal"_s);
        QCOMPARE(view->findChild<QLabel*>(u"kcalCaption"_s)->text(), u"Calorii măsurate de Apple Health pentru această sesiune."_s);
        QVERIFY(view->findChild<QWidget*>(u"heartRow"_s)->isVisible());
        QCOMPARE(view->findChild<QLabel*>(u"heartRate"_s)->text(), u"Puls mediu: 128 bpm"_s);
    }

    // A trainer runs a client's workout in Coach Mode: the execution is pushed with the
    // client's id and name, its session requests carry the client, and it leaves the stack
    // when it closes; the detail then fetches again.
    void coachModeRunsTheWorkoutForTheClient()
    {
        WorkoutDetailView* view = open(row501());
        QTRY_VERIFY(view->controller().state().fetched);
        QCOMPARE(buttonNames(view), (QStringList{u"coachModeButton"_s, u"editButton"_s}));
        QTest::mouseClick(view->findChild<QPushButton*>(u"coachModeButton"_s), Qt::LeftButton);
        auto* execution = qobject_cast<WorkoutExecutionView*>(stack->top());
        QVERIFY(execution);
        QVERIFY(!execution->parentWidget()->findChild<QWidget*>(u"navigationBar"_s));
        const ExecutionInputs& inputs = execution->controller().inputs();
        QCOMPARE(inputs.workoutID, 501);
        QCOMPARE(inputs.title, u"Piept + Triceps"_s);
        QCOMPARE(inputs.coachClientID, std::optional<qint64>(201));
        QCOMPARE(inputs.coachClientName, std::optional<QString>(u"Ioana Marin"_s));
        QVERIFY(server->waitForRequests(u"session_start"_s));
        QCOMPARE(server->requests(u"session_start"_s).first().json(),
                 (QJsonObject{{u"workout_id"_s, 501}, {u"coach_client_id"_s, 201}}));
        const int fetches = server->requests(u"workout_get"_s).size();
        emit execution->closeRequested();
        QTRY_COMPARE(stack->top(), view);
        QCOMPARE(stack->depth(), 2);
        QVERIFY(server->waitForRequests(u"workout_get"_s, fetches + 1));
    }

    // The trainer's workouts tab sits on a stack: a chosen row opens the detail, whose Coach
    // Mode starts the client's session.
    void trainersTabOpensTheDetail()
    {
        MainTabView tabs(*context);
        tabs.resize(420, 800);
        tabs.show();
        tabs.selectTab(1);
        auto* workoutsStack = tabs.findChild<NavigationStack*>(u"trainerWorkoutsStack"_s);
        QVERIFY(workoutsStack);
        auto* list = workoutsStack->findChild<TrainerWorkoutsView*>()->list();
        QTRY_VERIFY(list->model()->rowCount() > 0);
        QModelIndex row;
        for (int i = 0; i < list->model()->rowCount(); ++i) {
            if (list->model()->index(i, 0).data(WorkoutListModel::WorkoutRole).value<Workout>().id == 502)
                row = list->model()->index(i, 0);
        }
        QVERIFY(row.isValid());
        list->setFocus();
        list->setCurrentIndex(row);
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(!tabs.findChild<WorkoutBuilderView*>());
        auto* detail = qobject_cast<WorkoutDetailView*>(workoutsStack->top());
        QVERIFY(detail);
        QCOMPARE(detail->controller().state().workout.id, 502);
        QTRY_VERIFY(detail->controller().state().fetched);
        QTest::mouseClick(detail->findChild<QPushButton*>(u"coachModeButton"_s), Qt::LeftButton);
        QVERIFY(qobject_cast<WorkoutExecutionView*>(workoutsStack->top()));
        QVERIFY(server->waitForRequests(u"session_start"_s));
        QCOMPARE(server->requests(u"session_start"_s).first().json(),
                 (QJsonObject{{u"workout_id"_s, 502}, {u"coach_client_id"_s, 202}}));
    }

    // Personal mode (role "SOLO"): a planned workout starts without a coach; a running one
    // continues, with its edit disabled; a free one continues in the free workout screen.
    void personalStartAndContinue()
    {
        personalMode();
        WorkoutDetailView* view = open(listRow(602));
        QTRY_VERIFY(view->controller().state().fetched);
        // The user's own workout may also be sent to a training partner.
        QCOMPARE(buttonNames(view), (QStringList{u"startButton"_s, u"partnerButton"_s, u"editButton"_s}));
        auto* start = view->findChild<QPushButton*>(u"startButton"_s);
        QCOMPARE(start->text(), u"Începe antrenamentul"_s);
        QTest::mouseClick(start, Qt::LeftButton);
        auto* execution = qobject_cast<WorkoutExecutionView*>(stack->top());
        QVERIFY(execution);
        QCOMPARE(execution->controller().inputs().coachClientID, std::nullopt);
        QVERIFY(server->waitForRequests(u"session_start"_s));
        QCOMPARE(server->requests(u"session_start"_s).first().json(), (QJsonObject{{u"workout_id"_s, 602}}));
        emit execution->closeRequested();
        QTRY_COMPARE(stack->top(), view);
        QTRY_COMPARE(view->findChild<QPushButton*>(u"startButton"_s)->text(), u"Continuă antrenamentul"_s);
        QVERIFY(!view->findChild<QPushButton*>(u"editButton"_s)->isEnabled());

        Workout free = rowOf(602, u"IN_PROGRESS"_s);
        free.isFree = true;
        WorkoutDetailView* freeView = open(free);
        QTest::mouseClick(freeView->findChild<QPushButton*>(u"startButton"_s), Qt::LeftButton);
        QVERIFY(qobject_cast<FreeWorkoutView*>(stack->top()));
    }

    // "Repetă azi" copies the finished workout for today for the signed-in profile and runs the
    // copy; a failure shows its text under "Eroare" and may be tried again.
    void repeatToday()
    {
        personalMode();
        QStringList posted;
        context->broadcasts.observe(broadcast::workoutsChanged, this, [&posted] { posted << u"changed"_s; });
        WorkoutDetailView* view = open(listRow(601));
        QTRY_VERIFY(view->controller().state().fetched);
        QVERIFY(view->findChild<QWidget*>(u"completedLabel"_s));
        QCOMPARE(buttonNames(view), QStringList{u"repeatButton"_s});

        (*server)->failNext(u"workout_duplicate"_s, 500, R"({"error":"Încearcă mai târziu."})");
        QTest::mouseClick(view->findChild<QPushButton*>(u"repeatButton"_s), Qt::LeftButton);
        QVERIFY(!view->findChild<QPushButton*>(u"repeatButton"_s)->isEnabled());
        QTRY_COMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first(), std::make_pair(u"Eroare"_s, u"Încearcă mai târziu."_s));
        QTRY_VERIFY(!view->controller().state().repeatError);
        QVERIFY(view->findChild<QPushButton*>(u"repeatButton"_s)->isEnabled());
        QCOMPARE(stack->top(), view);
        QVERIFY(posted.isEmpty());

        QTest::mouseClick(view->findChild<QPushButton*>(u"repeatButton"_s), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<WorkoutExecutionView*>(stack->top()));
        const auto copies = server->requests(u"workout_duplicate"_s);
        QCOMPARE(copies.size(), 2);
        QCOMPARE(copies.last().json(), (QJsonObject{{u"workout_id"_s, 601},
                                                    {u"client_id"_s, 101},
                                                    {u"workout_date"_s, QDate::currentDate().toString(u"yyyy-MM-dd")}}));
        QCOMPARE(posted, QStringList{u"changed"_s});
        auto* execution = qobject_cast<WorkoutExecutionView*>(stack->top());
        const qint64 copyID = execution->controller().inputs().workoutID;
        QVERIFY(copyID != 601);
        QCOMPARE(execution->controller().inputs().title, u"Push acasă"_s);
        QCOMPARE(execution->controller().inputs().coachClientID, std::nullopt);
        QVERIFY(server->waitForRequests(u"session_start"_s));
        QCOMPARE(server->requests(u"session_start"_s).first().json(), (QJsonObject{{u"workout_id"_s, copyID}}));
        emit execution->closeRequested();
        QTRY_COMPARE(stack->top(), view);
        QVERIFY(!view->controller().state().repeatTarget);
    }

    // The actions open other subsystems' screens through the navigator, with the detail as
    // the opener: Coach Mode the execution for the client, edit the builder (its close fetches
    // again), and in personal mode a free workout's start the free workout screen.
    void actionsAskTheNavigator()
    {
        test::FakeDestination<ExecutionInputs> execution(context->navigator);
        QPointer<QDialog> editor;
        test::FakeDestination<BuilderInputs> builder(context->navigator, [&](QWidget&, const BuilderInputs&) {
            editor = new QDialog;
            return editor.data();
        });
        test::FakeDestination<FreeWorkoutInputs> free(context->navigator);
        WorkoutDetailView* view = open(row501());
        QTRY_VERIFY(view->controller().state().fetched);
        QTest::mouseClick(view->findChild<QPushButton*>(u"coachModeButton"_s), Qt::LeftButton);
        QCOMPARE(execution.asked, (QList<ExecutionInputs>{{501, u"Piept + Triceps"_s, 201, u"Ioana Marin"_s}}));
        QCOMPARE(execution.openers.first().data(), static_cast<QWidget*>(view));
        QVERIFY(!view->pushedScreen());

        const int fetches = server->requests(u"workout_get"_s).size();
        QTest::mouseClick(view->findChild<QPushButton*>(u"editButton"_s), Qt::LeftButton);
        QCOMPARE(builder.asked.size(), 1);
        QCOMPARE(builder.asked.first().editWorkoutID, std::optional<qint64>(501));
        QCOMPARE(builder.asked.first().clientID, std::optional<qint64>(201));
        QVERIFY(editor);
        QCOMPARE(editor->objectName(), u"detailEditor"_s);
        editor->reject();
        QVERIFY(server->waitForRequests(u"workout_get"_s, fetches + 1));
        delete editor.data();

        personalMode();
        Workout running = rowOf(602, u"IN_PROGRESS"_s);
        running.isFree = true;
        WorkoutDetailView* freeView = open(running);
        QTest::mouseClick(freeView->findChild<QPushButton*>(u"startButton"_s), Qt::LeftButton);
        QCOMPARE(free.asked.size(), 1);
        QCOMPARE(free.openers.first().data(), static_cast<QWidget*>(freeView));
        QVERIFY(execution.asked.size() == 1);
    }

    // The editor opens for this workout with its client; closing it fetches the record again.
    void editorReloadsWhenClosed()
    {
        WorkoutDetailView* view = open(row501());
        QTRY_VERIFY(view->controller().state().fetched);
        const int fetches = server->requests(u"workout_get"_s).size();
        QTest::mouseClick(view->findChild<QPushButton*>(u"editButton"_s), Qt::LeftButton);
        auto* editor = stack->window()->findChild<WorkoutBuilderView*>(u"detailEditor"_s);
        QVERIFY(editor);
        const BuilderInputs inputs = view->controller().editorInputs();
        QCOMPARE(inputs.editWorkoutID, std::optional<qint64>(501));
        QCOMPARE(inputs.clientID, std::optional<qint64>(201));
        QCOMPARE(inputs.clientName, std::optional<QString>(u"Ioana Marin"_s));
        // The builder loads the workout it edits.
        QVERIFY(server->waitForRequests(u"workout_get"_s, fetches + 1));
        editor->reject();
        QVERIFY(server->waitForRequests(u"workout_get"_s, fetches + 2));
        QCOMPARE(server->requests(u"workout_get"_s).last().queryValue(u"id"_s), u"501"_s);
    }

    // Record texts are shown as they are, never as markup.
    void recordTextsArePlain()
    {
        QJsonObject record{{u"id"_s, 501},
                           {u"status"_s, u"SCHEDULED"_s},
                           {u"title"_s, u"<b>Forță</b>"_s},
                           {u"notes"_s, u"<i>notă</i>"_s},
                           {u"exercises"_s, QJsonArray{QJsonObject{{u"id"_s, 1},
                                                                   {u"name"_s, u"<u>Împins</u>"_s},
                                                                   {u"instructions"_s, u"<a href='x'>aici</a>"_s},
                                                                   {u"notes"_s, u"<s>lent</s>"_s},
                                                                   {u"type_name"_s, u"<b>tip</b>"_s}}}}};
        (*server)->failNext(u"workout_get"_s, 200, compact(record));
        WorkoutDetailView* view = open(row501());
        QTRY_VERIFY(view->findChild<DetailExerciseCard*>());
        int marked = 0;
        for (QLabel* label : stack->findChildren<QLabel*>()) {
            if (!label->text().contains(u'<'))
                continue;
            ++marked;
            QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->text()));
        }
        QCOMPARE(marked, 2); // the bar's title and the notes; the exercise cards paint their texts
        const DetailExerciseCard::Texts& texts = view->findChild<DetailExerciseCard*>()->texts();
        QCOMPARE(texts.name, u"<u>Împins</u>"_s);
        QCOMPARE(texts.instructions, u"<a href='x'>aici</a>"_s);
        QCOMPARE(texts.notes, u"📌 <s>lent</s>"_s);
        QCOMPARE(texts.chips, QStringList{u"<b>tip</b>"_s});
    }

    void typeChip_data()
    {
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<QString>("typeCode"); // empty: not sent
        QTest::addColumn<QString>("chip");
        QTest::newRow("name") << u"Strength"_s << QString() << u"Forță"_s;
        QTest::newRow("name as a code") << u"STRENGTH"_s << QString() << u"Forță"_s;
        QTest::newRow("name and code") << u"Bodyweight"_s << u"BODYWEIGHT"_s << u"Greutatea corpului"_s;
        QTest::newRow("the code decides") << u"Intervale"_s << u"CARDIO"_s << u"Cardio"_s;
        QTest::newRow("stretching") << u"Stretching"_s << QString() << u"Întinderi"_s;
        QTest::newRow("unknown name") << u"Pilates reformer"_s << QString() << u"Pilates reformer"_s;
        QTest::newRow("unknown code") << u"Yoga"_s << u"YOGA"_s << u"Yoga"_s;
    }
    // The type chip speaks the builder's words for the server's type.
    void typeChip()
    {
        QFETCH(QString, typeName);
        QFETCH(QString, typeCode);
        QFETCH(QString, chip);
        WorkoutExercise e;
        e.id = 1;
        e.name = u"Împins"_s;
        e.typeName = typeName;
        if (!typeCode.isEmpty())
            e.typeCode = typeCode;
        const DetailExerciseCard card(1, e, *api);
        QCOMPARE(card.texts().chips, QStringList{chip});
    }

    // A workout of 100,000 lines opens with a few cards built, those that can be seen; the
    // scroll bar reaches the last, which shows its number, and still only a few exist.
    void longWorkoutBuildsWhatCanBeSeen()
    {
        const int count = 100'000;
        context->workoutDetails.store(longWorkout(9001, count));
        WorkoutDetailView* view = open(rowOf(9001));
        QVERIFY(view->exercises());
        QCOMPARE(view->exercises()->count(), count);
        QTRY_VERIFY(view->findChild<DetailExerciseCard*>(u"exerciseCard_1"_s));
        QVERIFY(view->findChildren<DetailExerciseCard*>().size() < 40);
        QVERIFY(cardsInOrder(view->findChildren<DetailExerciseCard*>()));
        // The cards below the viewport follow its first frame, so that a wheel step finds them.
        const QWidget* viewport = view->findChild<QScrollArea*>(u"detailScroll"_s)->viewport();
        const auto builtBelow = [&] {
            const auto cards = view->findChildren<DetailExerciseCard*>();
            return std::any_of(cards.begin(), cards.end(), [viewport](DetailExerciseCard* c) {
                return c->mapTo(viewport, QPoint(0, 0)).y() > viewport->height() + 150;
            });
        };
        QTRY_VERIFY(builtBelow());

        QScrollBar* bar = view->findChild<QScrollArea*>(u"detailScroll"_s)->verticalScrollBar();
        const auto lastShown = [&] {
            bar->setValue(bar->maximum());
            auto* last = view->findChild<DetailExerciseCard*>(u"exerciseCard_100000"_s);
            return last && !last->visibleRegion().isEmpty();
        };
        QTRY_VERIFY(lastShown());
        QCOMPARE(view->findChild<DetailExerciseCard*>(u"exerciseCard_100000"_s)->texts().number, u"100000"_s);
        QVERIFY(!view->findChild<DetailExerciseCard*>(u"exerciseCard_1"_s));
        QTRY_VERIFY(view->findChildren<DetailExerciseCard*>().size() < 40);
        QVERIFY(cardsInOrder(view->findChildren<DetailExerciseCard*>()));

        // Any row in between, straight away.
        DetailExerciseCard* middle = view->exercises()->showRow(49'999);
        QVERIFY(middle);
        QCOMPARE(middle->texts().number, u"50000"_s);
        QVERIFY(!middle->visibleRegion().isEmpty());
        QVERIFY(view->exercises()->builtCards() < 40);
        QVERIFY(cardsInOrder(view->findChildren<DetailExerciseCard*>()));
    }

    // The lines show in their exerciseOrder whatever the record's order, a long list (put in
    // order on a worker, the column empty until then) as a short one.
    void linesInOrder_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("reversed");
        QTest::newRow("short, in order") << 30 << false;
        QTest::newRow("short, reversed") << 30 << true;
        QTest::newRow("long, in order") << 20'000 << false;
        QTest::newRow("long, reversed") << 20'000 << true;
    }
    void linesInOrder()
    {
        QFETCH(int, count);
        QFETCH(bool, reversed);
        Workout w = longWorkout(9010, count);
        if (reversed)
            std::reverse(w.exercises->begin(), w.exercises->end());
        context->workoutDetails.store(w);
        WorkoutDetailView* view = open(rowOf(9010));
        DetailExerciseColumn* column = view->exercises();
        QVERIFY(column);
        QCOMPARE(column->count(), count);
        QCOMPARE(column->isReady(), count < DetailExerciseColumn::kWorkerRows);
        QTRY_VERIFY(view->findChild<DetailExerciseCard*>(u"exerciseCard_1"_s));
        QCOMPARE(view->findChild<DetailExerciseCard*>(u"exerciseCard_1"_s)->texts().name, u"Exercițiul 1"_s);
        QCOMPARE(column->showRow(count - 1)->texts().name, u"Exercițiul "_s + QString::number(count));
        QVERIFY(cardsInOrder(view->findChildren<DetailExerciseCard*>()));
    }

    // A long column, measured on a worker, is as tall as its short pieces laid end to end.
    void longColumnMeasuresAsItsPieces()
    {
        QList<WorkoutExercise> period;
        for (int i = 0; i < 35; ++i) {
            WorkoutExercise e;
            e.id = i + 1;
            e.exerciseOrder = i + 1;
            e.name = u"Exercițiul"_s;
            if (i % 5 == 0)
                e.instructions = u"Păstrează spatele drept, coboară lent și respiră constant pe toată mișcarea. "_s.repeated(3);
            if (i % 7 == 0)
                e.notes = u"Fără greutate la început."_s;
            if (i % 3 == 0)
                e.muscleGroup = u"CHEST"_s;
            if (i % 4 == 0)
                e.imageURL = u"uploads/exercises/ex.jpg"_s;
            period.append(e);
        }
        const auto repeated = [&period](int times) {
            QList<WorkoutExercise> lines;
            for (int t = 0; t < times; ++t) {
                for (WorkoutExercise e : period) {
                    e.exerciseOrder = *e.exerciseOrder + 35 * t;
                    lines.append(e);
                }
            }
            return lines;
        };
        QScrollArea scroll;
        DetailExerciseColumn one(period, *api, scroll);
        DetailExerciseColumn two(repeated(2), *api, scroll);
        DetailExerciseColumn many(repeated(100), *api, scroll);
        QVERIFY(one.isReady() && two.isReady());
        QCOMPARE(many.heightForWidth(380), 0);
        QTRY_VERIFY(many.isReady());
        for (const int width : {300, 380, 720}) {
            const int gap = two.heightForWidth(width) - 2 * one.heightForWidth(width);
            QVERIFY(gap > 0);
            QCOMPARE(many.heightForWidth(width), 100 * one.heightForWidth(width) + 99 * gap);
        }
    }

    // A long list still being prepared when the screen goes: nothing arrives after it.
    void screenGoneWhileLinesArePrepared()
    {
        context->workoutDetails.store(longWorkout(9011, 100'000));
        QPointer<DetailExerciseColumn> column = open(rowOf(9011))->exercises();
        QVERIFY(column && !column->isReady());
        QSignalSpy ready(column.data(), &DetailExerciseColumn::ready);
        stack.reset();
        QVERIFY(!column);
        QTest::qWait(300);
        QCOMPARE(ready.size(), 0);
    }

    // The reply replacing a cached long list still being prepared: the reply's lines show, and
    // the long list never comes back.
    void replyReplacesLinesBeingPrepared()
    {
        context->workoutDetails.store(longWorkout(9012, 100'000));
        Workout fresh = longWorkout(9012, 3);
        fresh.title = u"Din răspuns"_s;
        (*server)->failNext(u"workout_get"_s, 200, compact(fresh.toJson()));
        WorkoutDetailView* view = open(rowOf(9012));
        QPointer<DetailExerciseColumn> cached = view->exercises();
        QVERIFY(cached && !cached->isReady());
        QTRY_VERIFY(view->exercises() && view->exercises()->count() == 3);
        QVERIFY(!cached);
        QTest::qWait(300);
        QCOMPARE(view->exercises()->count(), 3);
        QCOMPARE(view->findChildren<DetailExerciseCard*>().size(), 3);
        QCOMPARE(barTitle(), u"Din răspuns"_s);
    }

    // A title of megabytes: the bar shows the start of it, the record keeps all of it.
    void longTitleKeepsTheRecord()
    {
        Workout w = longWorkout(9002, 2);
        w.title = QString(10'000'000, u'T');
        context->workoutDetails.store(w);
        WorkoutDetailView* view = open(rowOf(9002));
        QVERIFY(barTitle().size() <= 1024);
        QVERIFY(barTitle().startsWith(u"TTTT"_s));
        QCOMPARE(view->controller().state().detail.title->size(), 10'000'000);
        QVERIFY(view->findChild<DetailExerciseCard*>(u"exerciseCard_2"_s));
    }

    // The bar's buttons and the thumbnails show the keyboard's focus in the accent colour, and
    // Enter presses a button as Space does.
    void keyboardFocusAndKeys()
    {
        WorkoutDetailView* view = open(row501());
        QTRY_VERIFY(view->controller().state().fetched);
        auto* coach = view->findChild<QPushButton*>(u"coachModeButton"_s);
        QVERIFY(coach);
        const QColor accent = Color::ztlAccent();
        const QRect edge = QRect(QPoint(0, 0), coach->size()).adjusted(0, 0, -1, -1);
        const QRect band(edge.left(), edge.top(), edge.width(), 3);
        const int unfocused = test::pixelsNear(coach->grab().toImage(), band, accent);
        stack->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(stack.get()));
        coach->setFocus(Qt::TabFocusReason);
        QVERIFY(coach->hasFocus());
        QVERIFY(test::pixelsNear(coach->grab().toImage(), band, accent) > unfocused + coach->width() / 3);
        QTest::keyClick(coach, Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<WorkoutExecutionView*>(stack->top()));
        stack->pop();
        stack->pop();

        view = open(row501());
        QTRY_VERIFY(view->controller().state().fetched);
        QTRY_VERIFY(view->findChild<QWidget*>(u"exerciseThumb"_s));
        QWidget* thumb = view->findChild<QWidget*>(u"exerciseThumb"_s);
        thumb->setFocus(Qt::TabFocusReason);
        QVERIFY(thumb->hasFocus());
        const QImage ringed = thumb->grab().toImage();
        QVERIFY(test::pixelsNear(ringed, QRect(0, 20, 3, 4), accent) > 0);
        QTest::keyClick(thumb, Qt::Key_Space);
        QVERIFY(stack->findChild<FullScreenPhoto*>());
    }

    // A screen reader gets each exercise card as one element the keyboard stops at, named by
    // everything it shows; the thumbnail is a button that opens the photo.
    void exerciseCardReadWhole()
    {
        WorkoutExercise e;
        e.id = 7;
        e.name = u"Îndreptări"_s;
        e.sets = 5;
        e.targetReps = 5;
        e.targetWeight = u"140"_s;
        e.restSeconds = 90;
        e.muscleGroup = u"BACK"_s;
        e.typeName = u"Strength"_s;
        e.instructions = u"Spatele drept"_s;
        e.notes = u"Încet"_s;
        e.imageURL = u"uploads/exercises/deadlift.jpg"_s;
        DetailExerciseCard card(2, e, *api);
        card.resize(388, card.heightForWidth(388));
        card.show();
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&card);
        QVERIFY(read->state().focusable);
        QCOMPARE(read->role(), QAccessible::Grouping);
        QCOMPARE(read->text(QAccessible::Name),
                 u"2. Îndreptări, 5 serii, 5 repetări, 140 kg, pauză 90s, Spate, Forță, Spatele drept, Încet"_s);
        // Its texts are said once, in its name: none is an element of its own, which a screen
        // reader entering the screen reads loose, card after card.
        QStringList elements;
        for (int i = 0; i < read->childCount(); ++i) {
            if (read->child(i)->role() == QAccessible::StaticText)
                elements.append(read->child(i)->text(QAccessible::Name));
        }
        QCOMPARE(elements, QStringList());
        auto* thumb = card.findChild<QWidget*>(u"exerciseThumb"_s);
        QVERIFY(thumb);
        QAccessibleInterface* photo = QAccessible::queryAccessibleInterface(thumb);
        QCOMPARE(photo->role(), QAccessible::Button);
        QCOMPARE(photo->text(QAccessible::Name), u"Fotografie: Îndreptări"_s);
        // A child of the card in the tree too, where the screen reader looks for what it focuses.
        QCOMPARE(photo->parent(), read);
        QVERIFY(read->indexOfChild(photo) >= 0);
        QCOMPARE(read->child(read->indexOfChild(photo)), photo);
        QSignalSpy requested(&card, &DetailExerciseCard::photoRequested);
        photo->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(requested.count(), 1);
    }

    // Tab walks the cards in their order, each card's thumbnail then the card, past the cards built
    // at the start; Shift+Tab walks back the same way.
    void tabWalksTheCardsInOrder_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("two, the second with a photo") << 2;
        QTest::newRow("300, every third with a photo") << 300;
    }
    void tabWalksTheCardsInOrder()
    {
        QFETCH(int, count);
        Workout w = longWorkout(9002, count);
        for (int i = 1; i < count; i += 3)
            (*w.exercises)[i].imageURL = u"uploads/exercises/"_s + QString::number(i) + u".jpg"_s;
        context->workoutDetails.store(w);
        WorkoutDetailView* view = open(rowOf(9002));
        stack->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(stack.get()));
        QTRY_VERIFY(view->findChild<DetailExerciseCard*>(u"exerciseCard_1"_s));
        QVERIFY(view->exercises()->builtCards() < 40);
        const auto where = [] {
            QWidget* f = QApplication::focusWidget();
            if (auto* card = qobject_cast<DetailExerciseCard*>(f))
                return card->texts().number;
            if (auto* card = f ? qobject_cast<DetailExerciseCard*>(f->parentWidget()) : nullptr)
                return card->texts().number + u" photo"_s;
            return u"elsewhere"_s;
        };
        QStringList expected;
        for (int row = 1; row <= std::min(count, 60); ++row) {
            if ((row - 2) % 3 == 0)
                expected.append(QString::number(row) + u" photo"_s);
            expected.append(QString::number(row));
        }
        view->findChild<DetailExerciseCard*>(u"exerciseCard_1"_s)->setFocus(Qt::TabFocusReason);
        QStringList walked{where()};
        while (walked.size() < expected.size()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked.append(where());
        }
        QCOMPARE(walked, expected);
        QVERIFY(!QApplication::focusWidget()->visibleRegion().isEmpty());
        QStringList back{where()};
        while (back.size() < expected.size()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            back.append(where());
        }
        std::reverse(expected.begin(), expected.end());
        QCOMPARE(back, expected);
    }

    // The thumbnail opens the picture over the whole stack; a click closes it.
    void photoOpensAndCloses()
    {
        WorkoutDetailView* view = open(row501());
        QTRY_VERIFY(view->findChild<QWidget*>(u"exerciseThumb"_s));
        QTest::mouseClick(view->findChild<QWidget*>(u"exerciseThumb"_s), Qt::LeftButton);
        auto* photo = stack->findChild<FullScreenPhoto*>();
        QVERIFY(photo);
        QVERIFY(photo->isVisible());
        QCOMPARE(photo->geometry(), stack->rect());
        QPointer<FullScreenPhoto> guard(photo);
        QTest::mouseClick(photo, Qt::LeftButton);
        QTRY_VERIFY(!guard);
    }
};

QTEST_MAIN(TestWorkoutDetail)
#include "tst_workout_detail.moc"
