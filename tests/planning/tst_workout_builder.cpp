#include "api/auth_store.h"
#include "planning/builder_line_card.h"
#include "planning/planning_operations.h"
#include "exercises/exercise_picker_list.h"
#include "exercises/exercise_picker_view.h"
#include "planning/workout_builder_view.h"
#include "platform/broadcasts.h"
#include "platform/preference_keys.h"
#include "support/app_fixture.h"
#include "support/screen_reader.h"
#include "support/test_support.h"
#include "support/wheel.h"
#include "ui/alerts.h"
#include "ui/sheets.h"
#include "ui/theme.h"
#include "ui/two_lines.h"

#include <QApplication>
#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QListView>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QAccessible>
#include <QtTest>

#include <algorithm>

using namespace ztl;
using namespace Qt::StringLiterals;
namespace sample = ztl::test::sample;

Q_DECLARE_METATYPE(ztl::Appearance)

namespace {

std::optional<LibraryExercise> sampleExercise(qint64 id)
{
    LibraryExercise e;
    e.id = id;
    e.name = u"Împins la piept"_s;
    e.muscleGroup = u"CHEST"_s;
    return e;
}

BuilderInputs inputsFor(std::optional<qint64> client, std::optional<LibraryExercise> prefill = std::nullopt,
                        std::optional<qint64> edit = std::nullopt, std::optional<QString> name = std::nullopt)
{
    BuilderInputs inputs;
    inputs.clientID = client;
    inputs.prefillExercise = std::move(prefill);
    inputs.editWorkoutID = edit;
    inputs.clientName = std::move(name);
    return inputs;
}

// A stored workout of `count` lines of ten sets, both progressions on in every line.
Workout longWorkout(int count)
{
    Workout w;
    w.id = 501;
    w.title = u"Forță"_s;
    w.workoutDate = u"2024-05-14"_s;
    QList<WorkoutExercise> lines;
    for (int i = 0; i < count; ++i) {
        WorkoutExercise e;
        e.id = i + 1;
        e.exerciseID = i + 1;
        e.exerciseTypeID = 1;
        e.exerciseOrder = i;
        e.sets = 10;
        e.targetReps = 10;
        e.targetWeight = u"60.00"_s;
        e.setWeights = u"[50,52.5,55,57.5,60,60,62.5,62.5,65,65]"_s;
        e.setReps = u"[12,12,10,10,10,8,8,8,6,6]"_s;
        lines.append(e);
    }
    w.exercises = lines;
    return w;
}

// Counts the resizes of the widgets it watches.
struct ResizeCount : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        count += e->type() == QEvent::Resize;
        return false;
    }
};

// Types `text` key by key, letters beyond Latin-1 ("ă", "ș") too.
void typeInto(QWidget* widget, const QString& text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

int builtCards(const WorkoutBuilderView& view)
{
    const auto cards = view.lineCards();
    return int(std::ranges::count_if(cards, [](BuilderLineCard* c) { return c->isBuilt(); }));
}

} // namespace

class TestWorkoutBuilder : public test::AppTestCase {
    Q_OBJECT

    QList<std::pair<QString, QString>> alerts;
    QList<AlertButton> lastButtons;
    int alertAnswer = 0;

    std::unique_ptr<WorkoutBuilderController> loaded(BuilderInputs inputs = {})
    {
        auto c = std::make_unique<WorkoutBuilderController>(*context, std::move(inputs));
        c->load();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(c->state().phase != LoadPhase::Loading, 5000); }();
        return c;
    }

    // Shown and active, its first line prefilled, library exercises added up to `lines` lines.
    static bool showWithLines(WorkoutBuilderView& view, int lines)
    {
        view.resize(560, 900);
        view.show();
        if (!QTest::qWaitForWindowActive(&view) || !QTest::qWaitFor([&] { return view.lineCards().size() == 1; }))
            return false;
        auto& c = view.controller();
        for (int i = 1; i < lines; ++i)
            c.addExercise(c.state().exercises.at(i), PickerTarget::newLine);
        // The cards below the screen follow in slices.
        return QTest::qWaitFor([&] { return view.linesBuilt(); }) && view.lineCards().size() == lines;
    }

    // Shown as for a stored workout: the sheet first, its loads done; the test then prefills it.
    static bool showBeforeTheWorkout(WorkoutBuilderView& view)
    {
        view.resize(560, 900);
        view.show();
        return QTest::qWaitFor([&] { return view.controller().state().phase != LoadPhase::Loading; });
    }

    // Clicks the builder's client button, once its clients are there, and waits for the chooser
    // it opens to take the keyboard.
    static QDialog* openClientChooser(WorkoutBuilderView& view)
    {
        if (!view.isVisible())
            view.show();
        auto* button = view.findChild<QPushButton*>(u"clientMenu"_s);
        if (!QTest::qWaitForWindowActive(&view) || !QTest::qWaitFor([&] { return button->isVisible() && button->isEnabled(); }))
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        QDialog* sheet = view.clientChooser();
        const auto typingThere = [sheet] { return QApplication::focusWidget() && QApplication::focusWidget()->window() == sheet; };
        return sheet && QTest::qWaitFor(typingThere) ? sheet : nullptr;
    }

    // A builder for client 201 as a sheet over `window`, shown, active and with its first line.
    WorkoutBuilderView* sheetOver(QWidget& window)
    {
        window.resize(480, 860);
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            return nullptr;
        auto* view = new WorkoutBuilderView(*context, inputsFor(201));
        view->setAttribute(Qt::WA_DeleteOnClose);
        presentSheet(&window, view);
        const bool ready = QTest::qWaitForWindowActive(view) && QTest::qWaitFor([view] { return view->lineCards().size() == 1; });
        return ready ? view : nullptr;
    }

    QJsonObject storedWorkout(qint64 id)
    {
        std::optional<QJsonObject> out;
        planning::workoutGet(*api, id, this, [&](Result<Workout> r) {
            out = r ? r->toJson() : QJsonObject{{u"failed"_s, true}};
        });
        [&] { QTRY_VERIFY(out.has_value()); }();
        return out.value_or(QJsonObject{});
    }

private slots:
    void initTestCase()
    {
        test::startScreenReader();
        QVERIFY(QDir().mkpath(ZTL_GALLERY_DIR));
        Theme::applyTo(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    }

    void init()
    {
        startApp();
        prefs->set(prefs::appLanguage, u"ro"_s);
        alerts.clear();
        alertAnswer = 0;
        Alerts::setResponder([this](const QString& title, const QString& message, const QList<AlertButton>& buttons) {
            alerts.append({title, message});
            lastButtons = buttons;
            return alertAnswer;
        });
        QVERIFY(fixture->signIn());
        server->clearRequests();
    }

    void cleanup()
    {
        Alerts::setResponder({});
        stopApp();
        Theme::setForcedAppearance(std::nullopt);
    }

    // --- The load: which requests, with which parameters ---

    void newWorkoutFromTheTab()
    {
        auto c = loaded();
        QCOMPARE(server->requests(u"exercises_list"_s).size(), 1);
        QVERIFY(server->requests(u"exercises_list"_s).first().queryValue(u"client_id"_s).isNull());
        QCOMPARE(server->requests(u"exercise_types"_s).size(), 1);
        QCOMPARE(server->requests(u"trainer_clients"_s).size(), 1);
        QCOMPARE(server->requests(u"trainer_clients"_s).first().queryValue(u"per"_s), u"100"_s);
        QVERIFY(server->requests(u"workout_get"_s).isEmpty());
        const BuilderState& s = c->state();
        QCOMPARE(s.items.size(), 1);
        QVERIFY(!s.items.first().exercise);
        QCOMPARE(s.items.first().typeID, qint64(1)); // STRENGTH
        QCOMPARE(s.clients.size(), 65); // every client of the sample trainer
        QVERIFY(!s.exercises.isEmpty());
        QVERIFY(!c->canSave());
        c->pickClient(201);
        QVERIFY(!c->canSave()); // the line has no exercise yet
        c->addExercise(s.exercises.first(), 0);
        QVERIFY(c->canSave());
        QCOMPARE(c->pickedClientName(), std::optional<QString>(u"Ioana Marin"_s));
    }

    void fixedClientAndSolo_data()
    {
        QTest::addColumn<bool>("solo");
        QTest::newRow("trainer with a fixed client") << false;
        QTest::newRow("solo user") << true;
    }
    void fixedClientAndSolo()
    {
        QFETCH(bool, solo);
        if (solo) {
            auth->logout();
            QVERIFY(fixture->signIn(sample::trainer));
            bool switched = false;
            auth->setPersonalMode(true, this, [&](auto&&...) { switched = true; });
            QTRY_VERIFY(switched);
            QVERIFY(auth->isSolo());
            server->clearRequests();
        }
        BuilderInputs inputs;
        inputs.clientID = solo ? *auth->profileID() : 201;
        inputs.clientName = u"Ioana Marin"_s;
        inputs.prefillExercise = sampleExercise(1);
        auto c = loaded(inputs);
        QVERIFY(server->requests(u"trainer_clients"_s).isEmpty());
        QCOMPARE(server->requests(u"exercises_list"_s).first().queryValue(u"client_id"_s),
                 QString::number(*inputs.clientID));
        QCOMPARE(c->state().items.first().exercise->id, qint64(1));
        QVERIFY(c->canSave());
        QCOMPARE(c->isSolo(), solo);
    }

    // --- Edit: the read-back of a stored workout and its save ---

    void editReadsTheStoredWorkoutBack()
    {
        BuilderInputs inputs;
        inputs.editWorkoutID = 501;
        inputs.clientID = 201;
        auto c = loaded(inputs);
        QCOMPARE(server->requests(u"workout_get"_s).first().queryValue(u"id"_s), u"501"_s);
        const BuilderState& s = c->state();
        QCOMPARE(s.title, u"Piept + Triceps"_s);
        QVERIFY(s.includeTime);
        QCOMPARE(s.timeSlot, u"18:00"_s);
        QCOMPARE(s.date, QDate::currentDate().addDays(1));
        QCOMPARE(s.items.size(), 3);
        QCOMPARE(s.items[0].exercise->id, qint64(1));
        QCOMPARE(s.items[0].weight, u"62.5"_s);
        QVERIFY(s.items[0].weightProg && s.items[0].advOpen);
        QCOMPARE(s.items[0].setWeights, (QStringList{u"50"_s, u"55"_s, u"60"_s, u"62.5"_s}));
        QCOMPARE(s.items[1].tempo, u"2-1-2"_s);
        QVERIFY(!s.items[1].advOpen);
        QVERIFY(s.items[2].repsProg);
        QVERIFY(c->canSave());

        // Change one set and save: the service stores it as it comes back on the next get.
        c->editLine(0, [](BuilderItem& line) { setPerSetText(line, Progression::Weights, 3, u"65,5"_s); });
        c->save();
        QTRY_VERIFY(!c->state().saving);
        QVERIFY(!c->state().error);
        QVERIFY(c->state().showSaved);
        const QJsonObject sent = server->requests(u"workout_update"_s).first().json();
        QCOMPARE(sent.value(u"id"_s).toInteger(), qint64(501));
        QCOMPARE(sent.value(u"status"_s).toString(), u"SCHEDULED"_s);
        QCOMPARE(sent.value(u"workout_time"_s).toString(), u"18:00"_s);
        const QJsonObject stored = storedWorkout(501);
        const QJsonObject first = stored.value(u"exercises"_s).toArray().first().toObject();
        QCOMPARE(first.value(u"set_weights"_s).toString(), u"[50,55,60,65.5]"_s);
        QCOMPARE(first.value(u"target_weight"_s).toString(), u"65.50"_s);

        auto again = loaded(inputs);
        QCOMPARE(again->state().items[0].setWeights, (QStringList{u"50"_s, u"55"_s, u"60"_s, u"65.5"_s}));
        QCOMPARE(again->state().items[0].weight, u"65.5"_s);
    }

    void failedWorkoutGetBlocksTheSave_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("server error") << 500 << QByteArray(R"({"error":"Baza de date nu răspunde."})")
                                      << u"Baza de date nu răspunde."_s;
        QTest::newRow("a reply naming no workout") << 200 << QByteArray(R"({"id":"501","title":7,"exercises":[]})")
                                                   << u"Răspuns invalid de la server."_s;
    }
    // A failed load of the stored workout can never overwrite it with an empty form.
    void failedWorkoutGetBlocksTheSave()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        (*server)->failNext(u"workout_get"_s, status, body);
        BuilderInputs inputs;
        inputs.editWorkoutID = 501;
        inputs.clientID = 201;
        auto c = loaded(inputs);
        QCOMPARE(c->state().error, std::optional<QString>(error));
        QVERIFY(c->state().items.isEmpty());
        c->addExercise(c->state().exercises.first(), PickerTarget::newLine);
        QVERIFY(!c->canSave());
        c->save();
        QTest::qWait(50);
        QVERIFY(server->requests(u"workout_update"_s).isEmpty());
        QCOMPARE(storedWorkout(501).value(u"exercises"_s).toArray().size(), 3);
    }

    void createWithAndWithoutCompletion_data()
    {
        QTest::addColumn<bool>("withCompletion");
        QTest::newRow("from the tab: the alert") << false;
        QTest::newRow("from a client: the completion") << true;
    }
    void createWithAndWithoutCompletion()
    {
        QFETCH(bool, withCompletion);
        std::optional<std::pair<qint64, QString>> created;
        BuilderInputs inputs;
        inputs.clientID = 202;
        inputs.prefillExercise = sampleExercise(5);
        if (withCompletion)
            inputs.onCreated = [&](qint64 id, const QString& title) { created = {id, title}; };
        auto c = loaded(inputs);
        QSignalSpy saved(c.get(), &WorkoutBuilderController::savedAlertRequested);
        c->setTitle(u" Forță "_s);
        c->save();
        QTRY_VERIFY(!c->state().saving);
        QCOMPARE(server->requests(u"workout_create"_s).size(), 1);
        const QJsonObject sent = server->requests(u"workout_create"_s).first().json();
        QVERIFY(!sent.contains(u"id"_s));
        QCOMPARE(sent.value(u"title"_s).toString(), u" Forță "_s);
        QCOMPARE(sent.value(u"workout_date"_s).toString(), QDate::currentDate().toString(u"yyyy-MM-dd"));
        QCOMPARE(c->state().showSaved, !withCompletion);
        QCOMPARE(saved.size(), withCompletion ? 0 : 1);
        QCOMPARE(created.has_value(), withCompletion);
        if (withCompletion) {
            QVERIFY(created->first > 510);
            QCOMPARE(created->second, u" Forță "_s);
            QCOMPARE(storedWorkout(created->first).value(u"title"_s).toString(), u" Forță "_s);
        }
    }

    void unansweredCreateIsLookedFor_data()
    {
        QTest::addColumn<bool>("made"); // the service made it, its answer came too late
        QTest::newRow("made: the success") << true;
        QTest::newRow("not made: told, then sent again") << false;
    }
    // A create whose answer never came is looked for in the service's list before anything
    // else: found, it is the success alert; not there, the form says so and "Salvează" sends it.
    // Either way the service holds it once.
    void unansweredCreateIsLookedFor()
    {
        QFETCH(bool, made);
        BuilderInputs inputs;
        inputs.clientID = 202;
        inputs.prefillExercise = sampleExercise(5);
        auto c = loaded(inputs);
        QSignalSpy saved(c.get(), &WorkoutBuilderController::savedAlertRequested);
        c->setTitle(u"Spate lent"_s);
        api->setTimeouts(300, 300);
        dev::Fault late;
        late.delayMs = 1500;
        late.actsAtOnce = made;
        (*server)->addFault(u"workout_create"_s, late);
        c->save();
        QTRY_VERIFY_WITH_TIMEOUT(!c->state().saving, 5000);
        QCOMPARE(server->requests(u"workouts_list"_s).size(), 1);
        QVERIFY(!c->state().checking);
        if (!made) {
            QCOMPARE(c->state().error, std::optional<QString>(u"Antrenamentul nu a fost salvat. Încearcă din nou."_s));
            QCOMPARE(saved.size(), 0);
            QVERIFY(c->canSave());
            c->save();
            QTRY_VERIFY_WITH_TIMEOUT(!c->state().saving, 5000);
        }
        QVERIFY(!c->state().error);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(server->requests(u"workout_create"_s).size(), made ? 1 : 2);
        std::optional<qsizetype> stored;
        planning::workoutsList(*api, this, [&](Result<QList<Workout>> r) {
            stored = r ? std::count_if(r->begin(), r->end(), [](const Workout& w) { return w.title == u"Spate lent"_s; }) : -1;
        });
        QTRY_VERIFY(stored.has_value());
        QCOMPARE(*stored, qsizetype(1));
    }

    void createReplyWithoutIdCallsNothing()
    {
        (*server)->addHandler(u"workout_create"_s, dev::Method::Post, dev::Access::Session,
                              [](dev::RequestContext&) { return dev::Reply::json({{u"success"_s, true}}); });
        bool called = false;
        BuilderInputs inputs;
        inputs.clientID = 202;
        inputs.prefillExercise = sampleExercise(5);
        inputs.onCreated = [&](qint64, const QString&) { called = true; };
        auto c = loaded(inputs);
        c->save();
        QTRY_VERIFY(!c->state().saving);
        QVERIFY(!called && !c->state().showSaved && !c->state().error);
    }

    void failedSaveKeepsTheForm()
    {
        (*server)->failNext(u"workout_create"_s, 400, R"({"error":"Data este invalidă."})");
        BuilderInputs inputs;
        inputs.clientID = 202;
        inputs.prefillExercise = sampleExercise(5);
        auto c = loaded(inputs);
        c->setTitle(u"Spate"_s);
        c->save();
        QTRY_VERIFY(!c->state().saving);
        QCOMPARE(c->state().error, std::optional<QString>(u"Data este invalidă."_s));
        QCOMPARE(c->state().title, u"Spate"_s);
        QCOMPARE(c->state().items.size(), 1);
        QVERIFY(c->canSave());
    }

    void libraryRefreshKeepsTheForm()
    {
        BuilderInputs inputs;
        inputs.editWorkoutID = 501;
        auto c = loaded(inputs);
        c->pickClient(201);
        c->setTitle(u"Schimbat"_s);
        c->editLine(1, [](BuilderItem& line) { line.sets = u"6"_s; });
        const QList<BuilderItem> before = c->state().items;
        c->refreshLibrary();
        c->refreshLibrary();
        QTRY_COMPARE(server->requests(u"trainer_clients"_s).size(), 3);
        QTRY_COMPARE(server->requests(u"exercise_types"_s).size(), 3);
        QTest::qWait(50);
        QCOMPARE(server->requests(u"exercises_list"_s).last().queryValue(u"client_id"_s), u"201"_s);
        QCOMPARE(server->requests(u"workout_get"_s).size(), 1);
        QCOMPARE(c->state().title, u"Schimbat"_s);
        QCOMPARE(c->state().items.size(), before.size());
        for (qsizetype i = 0; i < before.size(); ++i)
            QCOMPARE(c->state().items[i].id, before[i].id);
        QCOMPARE(c->state().items[1].sets, u"6"_s);
        QCOMPARE(c->state().pickedClientID, std::optional<qint64>(201));
    }

    void addAndReplaceExercises()
    {
        auto c = loaded();
        c->editLine(0, [](BuilderItem& line) { line.typeID = 3; line.weight = u"40"_s; });
        const auto& lib = c->state().exercises;
        c->addExercise(lib.at(0), PickerTarget::newLine);
        c->addExercise(lib.at(1), 1); // replace the exercise of line 2 only
        c->addExercise(lib.at(2), 0);
        c->addExercise(lib.at(2), 5); // no such line: nothing
        c->addExercise(lib.at(2), -3);
        QCOMPARE(c->state().items.size(), 2);
        QCOMPARE(c->state().items[0].exercise->id, lib.at(2).id);
        QCOMPARE(c->state().items[0].typeID, qint64(3));
        QCOMPARE(c->state().items[0].weight, u"40"_s);
        QCOMPARE(c->state().items[1].exercise->id, lib.at(1).id);
        QCOMPARE(c->state().items[1].typeID, qint64(1));
        c->moveLine(1, 0);
        QCOMPARE(c->state().items[0].exercise->id, lib.at(1).id);
        c->removeLine(0);
        c->removeLine(0);
        QVERIFY(c->state().items.isEmpty());
    }

    // --- The screen ---

    // The number cells follow the line's type: made the first time it shows them, they take
    // their place in the Tab order and what is typed goes to the line.
    void typeShowsItsNumberCells_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("strength") << qint64(1) << QStringList{u"sets"_s, u"reps"_s, u"weight"_s, u"rest"_s};
        // The rest sits in the weight's row.
        QTest::newRow("bodyweight") << qint64(2) << QStringList{u"sets"_s, u"reps"_s};
        QTest::newRow("time") << qint64(3) << QStringList{u"sets"_s, u"duration"_s};
        QTest::newRow("distance") << qint64(4) << QStringList{u"duration"_s, u"distance"_s};
    }
    void typeShowsItsNumberCells()
    {
        QFETCH(qint64, type);
        QFETCH(QStringList, cells);
        WorkoutBuilderView view(*context, inputsFor(201, sampleExercise(1)));
        QVERIFY(showWithLines(view, 1));
        auto& c = view.controller();
        BuilderLineCard* card = view.lineCards().first();
        c.editLine(0, [type](BuilderItem& line) { line.typeID = type; });
        QList<QWidget*> expected;
        for (const QString& name : {u"sets"_s, u"reps"_s, u"weight"_s, u"rest"_s, u"duration"_s, u"distance"_s}) {
            auto* cell = card->findChild<QWidget*>(name);
            QCOMPARE(cell && cell->isVisible(), cells.contains(name));
            if (cells.contains(name))
                expected.append(cell->findChild<QLineEdit*>());
        }
        expected.append(card->findChild<QWidget*>(u"advancedToggle"_s));
        QWidget* from = card->findChild<QWidget*>(u"lineType"_s);
        from->setFocus(Qt::TabFocusReason);
        for (QWidget* next : std::as_const(expected)) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        auto* last = qobject_cast<QLineEdit*>(expected.at(expected.size() - 2));
        last->setFocus();
        last->selectAll();
        QTest::keyClicks(last, u"45"_s);
        const BuilderItem& line = c.state().items.first();
        const QHash<QString, QString> values{{u"reps"_s, line.reps}, {u"rest"_s, line.rest},
                                             {u"duration"_s, line.duration}, {u"distance"_s, line.distance}};
        QCOMPARE(values.value(cells.last()), u"45"_s);
    }

    void hugeSetCountIsHeld()
    {
        WorkoutBuilderView view(*context, inputsFor(201, sampleExercise(1)));
        view.resize(560, 800);
        view.show();
        QTRY_COMPARE(view.lineCards().size(), 1);
        BuilderLineCard* card = view.lineCards().first();
        // The card's content is built once the form has been painted.
        QTRY_VERIFY(card->findChild<QWidget*>(u"advancedToggle"_s));
        QTest::mouseClick(card->findChild<QWidget*>(u"advancedToggle"_s), Qt::LeftButton);
        // A click lands only on a button that has been laid out.
        auto* perSet = card->findChild<QPushButton*>(u"weightModePerSet"_s);
        QTRY_VERIFY(perSet->isVisible() && !perSet->rect().isEmpty());
        QTest::mouseClick(perSet, Qt::LeftButton);
        QVERIFY(card->perSetField(Progression::Weights, 2));
        card->setsField()->selectAll();
        QTest::keyClicks(card->setsField(), u"100000000"_s);
        QCOMPARE(view.controller().state().items.first().sets, u"100000000"_s);
        QVERIFY(card->perSetField(Progression::Weights, 99));
        QVERIFY(!card->perSetField(Progression::Weights, 100));
    }

    void wheelOverTheLineType_data()
    {
        QTest::addColumn<bool>("focused");
        QTest::newRow("passing over it") << false;
        QTest::newRow("clicked into") << true;
    }
    // Scrolling the form over a line's "Tip" leaves the type alone and scrolls on; once the
    // field has been clicked into, the wheel changes the type.
    void wheelOverTheLineType()
    {
        QFETCH(bool, focused);
        WorkoutBuilderView view(*context, inputsFor(201, sampleExercise(1)));
        view.resize(560, 600);
        view.show();
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QTRY_COMPARE(view.lineCards().size(), 1);
        view.controller().addExercise(view.controller().state().exercises.at(0), PickerTarget::newLine);
        auto* form = view.findChild<QScrollArea*>(u"builderForm"_s);
        QTRY_VERIFY(form->verticalScrollBar()->maximum() > 0);
        auto* type = view.lineCards().first()->findChild<QComboBox*>(u"lineType"_s);
        QVERIFY(type);
        QTRY_VERIFY(type->isVisible() && !type->rect().isEmpty());
        const qint64 before = view.controller().state().items.first().typeID;
        QCOMPARE(type->currentText(), u"Forță"_s);
        if (focused)
            QTest::mouseClick(type, Qt::LeftButton); // opens the list; a second click closes it
        if (focused && QApplication::activePopupWidget())
            QApplication::activePopupWidget()->close();
        QTRY_COMPARE(type->hasFocus(), focused);

        test::turnWheel(*type);

        QCOMPARE(type->hasFocus(), focused);
        if (focused) {
            QVERIFY(view.controller().state().items.first().typeID != before);
            QCOMPARE(form->verticalScrollBar()->value(), 0);
        } else {
            QCOMPARE(view.controller().state().items.first().typeID, before);
            QCOMPARE(type->currentText(), u"Forță"_s);
            QVERIFY(form->verticalScrollBar()->value() > 0);
        }
    }

    // Escape throws a changed form away only after "Renunță"; an untouched one (opening the
    // advanced options changes nothing) closes at once.
    void escapeAsksBeforeDiscarding_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
        QTest::newRow("untouched") << "none" << 0 << false << true;
        QTest::newRow("advanced options opened") << "advanced" << 0 << false << true;
        QTest::newRow("title typed, keep editing") << "title" << 1 << true << false;
        QTest::newRow("title typed, discard") << "title" << 0 << true << true;
        QTest::newRow("sets typed, keep editing") << "sets" << 1 << true << false;
    }
    void escapeAsksBeforeDiscarding()
    {
        QFETCH(QString, change);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, closed);
        alertAnswer = answer;
        WorkoutBuilderView view(*context, inputsFor(201, sampleExercise(1)));
        view.show();
        QTRY_COMPARE(view.lineCards().size(), 1);
        BuilderLineCard* card = view.lineCards().first();
        auto* title = view.findChild<QLineEdit*>(u"titleField"_s);
        if (change == u"title") {
            title->setFocus();
            QTest::keyClicks(title, u"Piept"_s);
        } else if (change == u"sets") {
            card->setsField()->setFocus();
            card->setsField()->selectAll();
            QTest::keyClicks(card->setsField(), u"5"_s);
        } else if (change == u"advanced") {
            auto* toggle = card->findChild<QWidget*>(u"advancedToggle"_s);
            QTRY_VERIFY(toggle->isVisible());
            QTest::mouseClick(toggle, Qt::LeftButton);
        }
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &view, Qt::Key_Escape);
        QTRY_COMPARE(view.isVisible(), !closed);
        QCOMPARE(alerts.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(alerts.first().first, u"Renunți la modificări?"_s);
            QCOMPARE(lastButtons.size(), 2);
            QCOMPARE(lastButtons[0].text, u"Renunță"_s);
            QCOMPARE(lastButtons[1].text, u"Continuă editarea"_s);
            // The cancel role makes it the default button.
            QCOMPARE(lastButtons[1].role, AlertButton::Role::Cancel);
        }
        QVERIFY(server->requests(u"workout_create"_s).isEmpty());
    }

    // The builder opens with the focus in its title: typed text is not lost.
    void opensWithTheFocusInTheTitle()
    {
        WorkoutBuilderView view(*context, inputsFor(201, sampleExercise(1)));
        view.show();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QTRY_COMPARE(QApplication::focusWidget(), view.findChild<QLineEdit*>(u"titleField"_s));
        QTest::keyClicks(QApplication::focusWidget(), u"Spate"_s);
        QCOMPARE(view.controller().state().title, u"Spate"_s);
    }

    // Enter in a field saves a form that can be saved, once, as "Salvează" does, and does
    // nothing otherwise; Tab walks the line.
    void enterInAFieldSavesWhenItCan_data()
    {
        QTest::addColumn<bool>("savable");
        QTest::addColumn<QString>("field");
        QTest::newRow("title") << true << u"titleField"_s;
        QTest::newRow("date") << true << u"dateField"_s;
        QTest::newRow("sets of the line") << true << u"sets"_s;
        QTest::newRow("title, no exercise chosen") << false << u"titleField"_s;
    }
    void enterInAFieldSavesWhenItCan()
    {
        QFETCH(bool, savable);
        QFETCH(QString, field);
        WorkoutBuilderView view(*context, inputsFor(201, savable ? sampleExercise(1) : std::nullopt));
        view.show();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QTRY_COMPARE(view.lineCards().size(), savable ? 1 : 0);
        QTRY_VERIFY(view.controller().state().phase == LoadPhase::Ready);
        QCOMPARE(view.findChild<QPushButton*>(u"saveButton"_s)->isEnabled(), savable);
        auto* title = view.findChild<QLineEdit*>(u"titleField"_s);
        title->setFocus();
        QTest::keyClicks(title, u"Piept"_s);
        QWidget* target = field == u"sets"_s ? view.lineCards().first()->setsField() : view.findChild<QWidget*>(field);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClick(target, Qt::Key_Enter);
        if (savable) {
            QTRY_COMPARE(alerts.size(), 1);
            QCOMPARE(alerts.first().first, u"Succes"_s);
            QTRY_VERIFY(!view.isVisible());
        } else {
            QTest::qWait(50);
            QVERIFY(view.isVisible());
        }
        QCOMPARE(server->requests(u"workout_create"_s).size(), savable ? 1 : 0);
        if (savable)
            QCOMPARE(server->requests(u"workout_create"_s).first().json().value(u"title"_s).toString(), u"Piept"_s);
    }

    void tabWalksTheLine()
    {
        WorkoutBuilderView view(*context, inputsFor(201, sampleExercise(1)));
        view.show();
        QTRY_COMPARE(view.lineCards().size(), 1);
        BuilderLineCard* card = view.lineCards().first();
        card->setsField()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), card->findChild<QWidget*>(u"reps"_s)->findChild<QLineEdit*>());
        QVERIFY(view.findChild<QPushButton*>(u"saveButton"_s)->isEnabled());
        QVERIFY(!view.findChild<QPushButton*>(u"saveButton"_s)->isDefault());
    }

    // A save the service did not answer in time (nor make) is told where the person is
    // looking, beside "Salvează", with the form at its top and a long list of lines below, and
    // heard: the look for it, then its outcome. It went out once, and the lists are told to read
    // the workouts back (it may have been made).
    void saveFailureInSight()
    {
        WorkoutBuilderView view(*context, inputsFor(201, sampleExercise(1)));
        QVERIFY(showWithLines(view, 8));
        const qsizetype heard = test::heardEvents().size();
        view.findChild<QScrollArea*>(u"builderForm"_s)->verticalScrollBar()->setValue(0);
        int readBacks = 0;
        QObject observer;
        context->broadcasts.observe(broadcast::workoutsChanged, &observer, [&] { ++readBacks; });
        api->setTimeouts(300, 300);
        (*server)->delayNext(u"workout_create"_s, 1500, dev::Fault::Always);
        QTest::mouseClick(view.findChild<QPushButton*>(u"saveButton"_s), Qt::LeftButton);
        auto* error = view.findChild<QLabel*>(u"builderError"_s);
        QVERIFY(error);
        QTRY_VERIFY_WITH_TIMEOUT(error->isVisible(), 5000);
        // The service's list, read after the time-out, has no such workout.
        QTRY_COMPARE_WITH_TIMEOUT(error->text(), u"Antrenamentul nu a fost salvat. Încearcă din nou."_s, 5000);
        QTRY_VERIFY(!error->visibleRegion().isEmpty());
        QCOMPARE(test::announcements(heard), (QStringList{u"Se verifică dacă antrenamentul a fost salvat…"_s,
                                                          u"Antrenamentul nu a fost salvat. Încearcă din nou."_s}));
        QCOMPARE(server->requests(u"workout_create"_s).size(), 1);
        QCOMPARE(readBacks, 1);
    }

    // Tab from "Salvează" goes into the form and the form scrolls to show where it went, also
    // when the form was scrolled to its end.
    void tabFromSaveShowsItsStop()
    {
        WorkoutBuilderView view(*context, inputsFor(201, sampleExercise(1)));
        QVERIFY(showWithLines(view, 4));
        view.resize(420, 600);
        auto* scroll = view.findChild<QScrollArea*>(u"builderForm"_s);
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        auto* save = view.findChild<QPushButton*>(u"saveButton"_s);
        save->setFocus(Qt::TabFocusReason);
        QTest::keyClick(save, Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        QVERIFY(now && scroll->widget()->isAncestorOf(now));
        const QRect shown = QRect(now->mapTo(scroll->viewport(), QPoint(0, 0)), now->size());
        QVERIFY2(scroll->viewport()->rect().contains(shown), qPrintable(now->objectName()));
        QTest::keyClick(now, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(save));
    }

    // Opened as a sheet of a phone-wide or a full-screen window, with a long exercise name and
    // both progressions open: every control of the line lies inside the sheet, none is cut at
    // its right edge.
    void lineFitsTheSheet_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("420 px") << 420;
        QTest::newRow("full screen") << 1280;
    }
    void lineFitsTheSheet()
    {
        QFETCH(int, width);
        QWidget window;
        window.setGeometry(QRect(QPoint(0, 0), QSize(width, 820)));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto exercise = sampleExercise(1);
        exercise->name = u"Genuflexiuni bulgărești cu gantere și piciorul din spate pe bancă"_s;
        auto* view = new WorkoutBuilderView(*context, inputsFor(201, exercise));
        view->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<WorkoutBuilderView> guard(view);
        presentSheet(&window, view);
        QTRY_COMPARE(view->lineCards().size(), 1);
        view->controller().pickClient(202);
        view->controller().editLine(0, [](BuilderItem& line) {
            line.sets = u"5"_s;
            line.advOpen = true;
            turnProgressionOn(line, Progression::Weights);
            turnProgressionOn(line, Progression::Reps);
            line.tempo = u"2-1-2"_s;
        });
        BuilderLineCard* card = view->lineCards().first();
        QVERIFY(card->perSetField(Progression::Reps, 4));
        auto* form = view->findChild<QScrollArea*>(u"builderForm"_s);
        QTRY_VERIFY(card->perSetField(Progression::Reps, 4)->isVisible());
        QTest::qWait(50); // the new fields' layout
        const QRect sheet = view->rect();
        const QRect viewport(form->viewport()->mapTo(view, QPoint(0, 0)), form->viewport()->size());
        int checked = 0;
        for (QWidget* w : card->findChildren<QWidget*>()) {
            if (!w->isVisible() || !(qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)
                                     || qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w)))
                continue;
            const QRect r(w->mapTo(view, QPoint(0, 0)), w->size());
            const QString where = u"%1 %2 at %3..%4, sheet %5, viewport %6..%7"_s.arg(
                QString::fromLatin1(w->metaObject()->className()), w->objectName())
                .arg(r.left()).arg(r.right()).arg(sheet.width()).arg(viewport.left()).arg(viewport.right());
            QVERIFY2(r.left() >= viewport.left() && r.right() <= viewport.right(), qPrintable(where));
            ++checked;
        }
        QVERIFY(checked > 20);
        QVERIFY(window.geometry().contains(view->geometry()));
        // The chosen client's name and the question above it, both whole.
        for (const auto* label : {view->findChild<QLabel*>(u"clientChoice"_s)}) {
            if (label->isVisible())
                QVERIFY(label->width() >= label->sizeHint().width());
        }
        view->close();
    }

    // A line added, removed or moved, or a set count changed, updates the cards in place: the
    // field being typed in keeps the focus and its text, the other cards are the same widgets.
    void shapeChangesInPlace_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("line above removed") << u"remove above"_s;
        QTest::newRow("line added") << u"add"_s;
        QTest::newRow("lines moved") << u"move"_s;
        QTest::newRow("set count typed") << u"sets"_s;
    }
    void shapeChangesInPlace()
    {
        QFETCH(QString, change);
        WorkoutBuilderView view(*context, inputsFor(201, sampleExercise(1)));
        QVERIFY(showWithLines(view, 3));
        auto& c = view.controller();
        QCOMPARE(view.lineCards().size(), 3);
        const QUuid typedLine = c.state().items.at(1).id;
        BuilderLineCard* typedCard = view.lineCards().at(1);
        BuilderLineCard* otherCard = view.lineCards().at(2);
        QLineEdit* weight = typedCard->findChild<QWidget*>(u"weight"_s)->findChild<QLineEdit*>();
        weight->setFocus();
        QTest::keyClicks(weight, u"42.5"_s);
        if (change == u"remove above") {
            c.removeLine(0);
        } else if (change == u"add") {
            c.addExercise(c.state().exercises.at(3), PickerTarget::newLine);
        } else if (change == u"move") {
            c.moveLine(2, 0);
        } else {
            c.editLine(1, [](BuilderItem& line) {
                line.advOpen = true;
                turnProgressionOn(line, Progression::Weights);
            });
            QLineEdit* sets = typedCard->setsField();
            sets->setFocus();
            sets->selectAll();
            QTest::keyClicks(sets, u"6"_s);
            QVERIFY(typedCard->perSetField(Progression::Weights, 5));
            QCOMPARE(QApplication::focusWidget(), sets);
            QCOMPARE(sets->text(), u"6"_s);
            weight->setFocus();
        }
        QCOMPARE(QApplication::focusWidget(), weight);
        QCOMPARE(weight->text(), u"42.5"_s);
        QVERIFY(view.lineCards().contains(typedCard));
        QVERIFY(view.lineCards().contains(otherCard));
        const int at = int(view.lineCards().indexOf(typedCard));
        QCOMPARE(c.state().items.at(at).id, typedLine);
        QCOMPARE(c.state().items.at(at).weight, u"42.5"_s);
        QCOMPARE(typedCard->index(), at);
        // The next key still goes to the same line.
        QTest::keyClicks(weight, u"0"_s);
        QCOMPARE(c.state().items.at(at).weight, u"42.50"_s);
        QTRY_VERIFY(view.linesBuilt());
        QCOMPARE(view.lineCards().size(), c.state().items.size());
        for (int i = 0; i < view.lineCards().size(); ++i)
            QCOMPARE(view.lineCards().at(i)->lineID(), c.state().items.at(i).id);
    }

    // A long stored workout: the cards below the screen follow in slices after the first frame,
    // and none is built once the sheet is closed; shown again, the rest follows.
    void slicesStopWhenTheSheetCloses()
    {
        WorkoutBuilderView view(*context, inputsFor(201, std::nullopt, 501, u"Ioana Marin"_s));
        QVERIFY(showBeforeTheWorkout(view));
        view.controller().prefill(longWorkout(30));
        QVERIFY(view.lineCards().size() < 30); // the lines below the screen have none yet
        QVERIFY(view.lineCards().first()->isBaseBuilt());
        QTRY_VERIFY(builtCards(view) > 1); // the slices have started
        view.hide();
        const int atClose = builtCards(view);
        const qsizetype madeAtClose = view.lineCards().size();
        QVERIFY(atClose < 30);
        QTest::qWait(200);
        QCOMPARE(builtCards(view), atClose);
        QCOMPARE(view.lineCards().size(), madeAtClose);
        view.show();
        QTRY_VERIFY_WITH_TIMEOUT(view.linesBuilt(), 20000);
        QCOMPARE(builtCards(view), 30);
        // Every card then holds its line's per-set values.
        QCOMPARE(view.lineCards().last()->perSetField(Progression::Reps, 9)->text(), u"6"_s);
    }

    // The card on screen when a stored workout arrives shows its fields as they will stay: its
    // estimated height never spreads its rows apart, whether the card is shorter than the
    // estimate (a cardio line) or its advanced options are still to be made.
    void arrivingCardKeepsItsRowsTogether_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<bool>("perSet");
        QTest::addColumn<QString>("cell");
        QTest::newRow("cardio, no options") << qint64(5) << false << u"duration"_s;
        QTest::newRow("strength, per-set weights to come") << qint64(1) << true << u"sets"_s;
    }
    void arrivingCardKeepsItsRowsTogether()
    {
        QFETCH(qint64, type);
        QFETCH(bool, perSet);
        QFETCH(QString, cell);
        WorkoutBuilderView view(*context, inputsFor(201, std::nullopt, 501, u"Ioana Marin"_s));
        QVERIFY(showBeforeTheWorkout(view));
        Workout stored = longWorkout(3);
        for (WorkoutExercise& e : *stored.exercises) {
            e.exerciseTypeID = type;
            if (!perSet) {
                e.setWeights.reset();
                e.setReps.reset();
            }
        }
        view.controller().prefill(stored);
        QCoreApplication::processEvents();
        BuilderLineCard* card = view.lineCards().first();
        auto* numbers = card->findChild<QWidget*>(cell);
        QVERIFY(numbers && numbers->isVisible());
        // Each number cell at its own height, the rows following at the layout's spacing.
        QList<std::pair<int, int>> rows;
        for (QWidget* child : card->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->isVisible())
                continue;
            if (child->inherits("ztl::LabeledNumberField")) {
                const int own = child->sizeHint().height();
                QVERIFY2(child->height() <= own + 1, qPrintable(u"%1: %2 for %3"_s.arg(child->objectName()).arg(child->height()).arg(own)));
            }
            rows.append({child->y(), child->geometry().bottom()});
        }
        std::ranges::sort(rows);
        int bottom = rows.first().second;
        for (const auto& [top, end] : std::as_const(rows)) {
            QVERIFY2(top - bottom < 12, qPrintable(u"%1 below %2"_s.arg(top).arg(bottom)));
            bottom = std::max(bottom, end);
        }
    }

    // The per-set cells of a card built in the slices, made a few at a time, are in their
    // reading order for Tab.
    void perSetCellsInTabOrder()
    {
        WorkoutBuilderView view(*context, inputsFor(201, std::nullopt, 501, u"Ioana Marin"_s));
        QVERIFY(showBeforeTheWorkout(view));
        QVERIFY(QTest::qWaitForWindowActive(&view));
        view.controller().prefill(longWorkout(4));
        QTRY_VERIFY(view.linesBuilt());
        BuilderLineCard* card = view.lineCards().at(3);
        QList<QWidget*> expected;
        for (int k = 1; k <= 10; ++k)
            expected.append(card->findChild<QWidget*>(u"setWeight%1"_s.arg(k))->findChild<QLineEdit*>());
        for (int k = 1; k <= 10; ++k)
            expected.append(card->findChild<QWidget*>(u"setReps%1"_s.arg(k))->findChild<QLineEdit*>());
        QWidget* tempo = card->findChild<QWidget*>(u"tempo"_s)->findChild<QLineEdit*>();
        expected.append(tempo);
        // The fields Tab reaches from the weight's mode to the tempo (the reps' modes between).
        card->findChild<QWidget*>(u"weightModePerSet"_s)->setFocus(Qt::TabFocusReason);
        QList<QWidget*> walked;
        for (int i = 0; i < 40 && QApplication::focusWidget() != tempo; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (qobject_cast<QLineEdit*>(QApplication::focusWidget()))
                walked.append(QApplication::focusWidget());
        }
        QCOMPARE(walked, expected);
    }

    // A stored workout's lines arriving in a shown sheet: the cards in view are shown and placed
    // at once (a paint queued before the arrival would otherwise show them piled where they
    // were made), and the form is laid out once. The lines below hold their places: the form is
    // as tall as they will be.
    void arrivingLinesArePlacedOnce()
    {
        WorkoutBuilderView view(*context, inputsFor(201, std::nullopt, 501, u"Ioana Marin"_s));
        QVERIFY(showBeforeTheWorkout(view));
        QWidget* form = view.findChild<QScrollArea*>(u"builderForm"_s)->widget();
        ResizeCount resizes;
        form->installEventFilter(&resizes);
        view.controller().prefill(longWorkout(30));
        const QList<BuilderLineCard*> cards = view.lineCards();
        QVERIFY(!cards.isEmpty());
        QVERIFY(cards.size() < 30);
        QWidget* header = view.findChild<QLabel*>(u"linesHeader"_s);
        for (qsizetype i = 0; i < cards.size(); ++i) {
            QVERIFY2(cards.at(i)->isVisible(), qPrintable(QString::number(i)));
            const int above = i > 0 ? cards.at(i - 1)->geometry().bottom() : header->geometry().bottom();
            QVERIFY2(cards.at(i)->y() > above, qPrintable(QString::number(i)));
        }
        const int estimate = BuilderLineCard::estimatedHeight(view.controller().state().items.last());
        QVERIFY2(form->height() > 29 * estimate, qPrintable(QString::number(form->height())));
        // The pass of the loop that would have shown them one by one; the slices wait a frame.
        QCoreApplication::processEvents();
        form->removeEventFilter(&resizes);
        QVERIFY2(resizes.count <= 2, qPrintable(QString::number(resizes.count)));
    }

    // Cards made out of order (scrolled to) and lines changed before every card is made: once
    // all are made, each card is its line's, in the lines' order, and no place is left over.
    void cardsTakeTheirLinesPlaces_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("scrolled to the end") << QString();
        QTest::newRow("first line removed") << u"remove"_s;
        QTest::newRow("a line without its card removed") << u"remove 10"_s;
        QTest::newRow("a made card moved among lines without") << u"move"_s;
        QTest::newRow("line added") << u"add"_s;
    }
    void cardsTakeTheirLinesPlaces()
    {
        QFETCH(QString, change);
        WorkoutBuilderView view(*context, inputsFor(201, std::nullopt, 501, u"Ioana Marin"_s));
        QVERIFY(showBeforeTheWorkout(view));
        auto& c = view.controller();
        c.prefill(longWorkout(30));
        auto* scroll = view.findChild<QScrollArea*>(u"builderForm"_s);
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        const QUuid last = c.state().items.last().id;
        QVERIFY(std::ranges::any_of(view.lineCards(), [&](BuilderLineCard* card) { return card->lineID() == last; }));
        QVERIFY(view.lineCards().size() < 30);
        if (change == u"remove")
            c.removeLine(0);
        else if (change == u"remove 10")
            c.removeLine(10);
        else if (change == u"move")
            c.moveLine(29, 1);
        else if (change == u"add")
            c.addExercise(c.state().exercises.at(3), PickerTarget::newLine);
        QTRY_VERIFY_WITH_TIMEOUT(view.linesBuilt(), 20000);
        QCoreApplication::processEvents();
        const auto& items = c.state().items;
        const QList<BuilderLineCard*> cards = view.lineCards();
        QCOMPARE(cards.size(), items.size());
        for (qsizetype i = 0; i < cards.size(); ++i) {
            QCOMPARE(cards.at(i)->lineID(), items.at(i).id);
            QCOMPARE(cards.at(i)->index(), int(i));
            if (i > 0)
                QVERIFY2(cards.at(i)->y() > cards.at(i - 1)->geometry().bottom(), qPrintable(QString::number(i)));
        }
        // "Adaugă exercițiu" follows the last card, nothing held between.
        const int below = view.findChild<QWidget*>(u"addExercise"_s)->y() - cards.last()->geometry().bottom();
        QVERIFY2(below > 0 && below < 40, qPrintable(QString::number(below)));
    }

    // The frame that shows the cards just built is painted before a slice adds to the form: a
    // slice in the same pass of the loop held that frame, and every event behind it, back.
    void firstFrameBeforeTheSlices()
    {
        // Read while the sheet is hidden, then shown.
        WorkoutBuilderView view(*context, inputsFor(201, std::nullopt, 501, u"Ioana Marin"_s));
        QVERIFY(showBeforeTheWorkout(view));
        view.hide();
        view.controller().prefill(longWorkout(30));
        QWidget* form = view.findChild<QScrollArea*>(u"builderForm"_s)->widget();
        struct FirstPaint : QObject {
            QWidget* form = nullptr;
            qsizetype widgetsAtPaint = -1;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Paint && widgetsAtPaint < 0)
                    widgetsAtPaint = form->findChildren<QWidget*>().size();
                return false;
            }
        } paint;
        paint.form = form;
        BuilderLineCard* first = view.lineCards().first();
        QVERIFY(first->isBaseBuilt());
        first->installEventFilter(&paint);
        const qsizetype made = form->findChildren<QWidget*>().size();
        view.show();
        QTRY_VERIFY(paint.widgetsAtPaint >= 0);
        QCOMPARE(paint.widgetsAtPaint, made);
        QTRY_VERIFY(form->findChildren<QWidget*>().size() > made); // the slices follow
        first->removeEventFilter(&paint);
    }

    // A long stored workout: the cards on screen keep their size while the ones below are
    // built (laid out first at the form's old height, each slice shrank them and grew them back).
    void cardsOnScreenStayWhileTheRestIsBuilt()
    {
        WorkoutBuilderView view(*context, inputsFor(201, std::nullopt, 501, u"Ioana Marin"_s));
        QVERIFY(showBeforeTheWorkout(view));
        view.controller().prefill(longWorkout(30));
        BuilderLineCard* first = view.lineCards().first();
        QTRY_VERIFY(builtCards(view) >= 3);
        ResizeCount resizes;
        first->installEventFilter(&resizes);
        const QSize size = first->size();
        QTRY_COMPARE_WITH_TIMEOUT(builtCards(view), 30, 20000);
        QTest::qWait(50);
        QCOMPARE(resizes.count, 0);
        QCOMPARE(first->size(), size);
    }

    // By keyboard alone: Space or Enter on "Alege exercițiul" opens the picker, a search and
    // Enter on a result fill the line the picker was opened for; no line is added.
    void keyboardChoiceFillsItsLine_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("enter") << int(Qt::Key_Return);
    }
    void keyboardChoiceFillsItsLine()
    {
        QFETCH(int, key);
        QWidget window;
        WorkoutBuilderView* view = sheetOver(window);
        QVERIFY(view);
        auto* choose = view->lineCards().first()->findChild<QPushButton*>(u"chooseExercise"_s);
        QTRY_VERIFY(choose->isVisible());
        choose->setFocus(Qt::TabFocusReason);
        QTest::keyClick(choose, Qt::Key(key));
        QTRY_VERIFY(view->exerciseChooser());
        auto* picker = qobject_cast<ExercisePickerViewV2*>(view->exerciseChooser());
        QVERIFY(picker);
        QVERIFY(QTest::qWaitForWindowActive(picker));
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == picker);
        QTest::keyClicks(QApplication::focusWidget(), u"Împins"_s);
        QTRY_VERIFY(picker->shownList());
        auto* list = picker->shownList()->findChild<QListView*>();
        QVERIFY(list);
        QTRY_VERIFY(list->model()->rowCount() > 0);
        int row = 0;
        while (row < list->model()->rowCount() && !(list->model()->flags(list->model()->index(row, 0)) & Qt::ItemIsSelectable))
            ++row;
        list->setFocus(Qt::TabFocusReason);
        list->setCurrentIndex(list->model()->index(row, 0));
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(!view->exerciseChooser());
        const auto& items = view->controller().state().items;
        QCOMPARE(items.size(), 1);
        QVERIFY(items.first().exercise.has_value());
        QVERIFY(view->controller().hasChanges());
        auto* chosen = view->lineCards().first()->findChild<QPushButton*>(u"chosenExercise"_s);
        QVERIFY(chosen->isVisible());
        // Back in the builder the keyboard is on the chosen exercise, where it was, not on a field
        // at the top of the form.
        QTRY_COMPARE(view->focusWidget(), static_cast<QWidget*>(chosen));
        // Made when the exercise was chosen, the button comes first in its card's Tab order
        // (up and down are off for the only line).
        QTest::keyClick(chosen, Qt::Key_Tab);
        QCOMPARE(view->focusWidget()->objectName(), u"removeLine"_s);
        QTest::keyClick(view->focusWidget(), Qt::Key_Backtab);
        QCOMPARE(view->focusWidget(), static_cast<QWidget*>(chosen));
        QTest::keyClick(chosen, Qt::Key_Backtab);
        QCOMPARE(view->focusWidget(), view->findChild<QWidget*>(u"notesField"_s));
        view->controller().removeLine(0); // no question on close
        delete view;
    }

    // An own exercise renamed inside the open picker: the picker is handed the reloaded library,
    // though it holds as many exercises as before, and the line takes the renamed record.
    void renamedInThePickerReachesTheLine()
    {
        QWidget window;
        WorkoutBuilderView* view = sheetOver(window);
        QVERIFY(view);
        auto* choose = view->lineCards().first()->findChild<QPushButton*>(u"chooseExercise"_s);
        QTRY_VERIFY(choose->isVisible());
        QTest::mouseClick(choose, Qt::LeftButton);
        QTRY_VERIFY(view->exerciseChooser());
        auto* picker = qobject_cast<ExercisePickerViewV2*>(view->exerciseChooser());
        QVERIFY(QTest::qWaitForWindowActive(picker));
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == picker);
        picker->findChild<QLineEdit*>(u"pickerSearch"_s)->setText(u"Technogym"_s);
        QTRY_VERIFY(picker->shownList());
        ExercisePickerListV2& list = *picker->shownList();
        const auto rowOf = [&](const QString& name) {
            const QModelIndexList found = list.model().match(list.model().index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
            return found.value(0);
        };
        QTRY_VERIFY(rowOf(u"Împins la aparatul Technogym"_s).isValid());
        const qsizetype before = view->controller().state().exercises.size();

        // ⓘ on the row, "Editează" in the preview, a new name in the form.
        list.view().setFocus(Qt::TabFocusReason);
        list.view().setCurrentIndex(rowOf(u"Împins la aparatul Technogym"_s));
        QTest::keyClick(&list.view(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        const auto shownSheet = [](const char* type) -> QWidget* {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->inherits(type))
                    return w;
            return nullptr;
        };
        QTRY_VERIFY(shownSheet("ztl::ExercisePreviewView"));
        QTest::mouseClick(shownSheet("ztl::ExercisePreviewView")->findChild<QPushButton*>(u"previewEdit"_s), Qt::LeftButton);
        QTRY_VERIFY(shownSheet("ztl::CustomExerciseFormView"));
        QWidget* form = shownSheet("ztl::CustomExerciseFormView");
        auto* name = form->findChild<QLineEdit*>(u"name"_s);
        QTRY_COMPARE(name->text(), u"Împins la aparatul Technogym"_s);
        name->setText(u"Împins Technogym, priză largă"_s);
        QTest::mouseClick(form->findChild<QPushButton*>(u"save"_s), Qt::LeftButton);
        QVERIFY(server->waitForRequests(u"custom_exercise_update"_s));

        QTRY_VERIFY(rowOf(u"Împins Technogym, priză largă"_s).isValid());
        QVERIFY(!rowOf(u"Împins la aparatul Technogym"_s).isValid());
        QCOMPARE(view->controller().state().exercises.size(), before);
        QTRY_VERIFY(!shownSheet("ztl::CustomExerciseFormView"));
        const QModelIndex renamed = rowOf(u"Împins Technogym, priză largă"_s);
        list.view().scrollTo(renamed);
        QTest::mouseClick(list.view().viewport(), Qt::LeftButton, {}, list.view().visualRect(renamed).center());
        QTRY_VERIFY(!view->exerciseChooser());
        const auto& items = view->controller().state().items;
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first().exercise->name, std::optional(u"Împins Technogym, priză largă"_s));
        auto* chosen = view->lineCards().first()->findChild<QPushButton*>(u"chosenExercise"_s);
        QTRY_VERIFY(chosen->isVisible());
        QCOMPARE(chosen->findChild<TwoLineLabel*>()->fullText(), u"Împins Technogym, priză largă"_s);
        view->controller().removeLine(0); // no question on close
        delete view;
    }

    // Tab follows the reading order: the details, each line from its exercise to its last
    // field, then "Adaugă exercițiu"; Enter presses a focused button or box and does not save.
    void tabOrderAndEnterOnButtons()
    {
        WorkoutBuilderView view(*context, inputsFor(201, sampleExercise(1)));
        QVERIFY(showWithLines(view, 2));
        auto& c = view.controller();
        const auto chainFrom = [&](QWidget* start, int steps) {
            QList<QWidget*> walked;
            start->setFocus(Qt::TabFocusReason);
            for (int i = 0; i < steps; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                walked.append(QApplication::focusWidget());
            }
            return walked;
        };
        auto* notes = view.findChild<QWidget*>(u"notesField"_s);
        BuilderLineCard* first = view.lineCards().at(0);
        BuilderLineCard* second = view.lineCards().at(1);
        QTRY_VERIFY(second->findChild<QWidget*>(u"chosenExercise"_s)->isVisible());
        QList<QWidget*> walked = chainFrom(notes, 40);
        const auto at = [&](QWidget* w) { return walked.indexOf(w); };
        QCOMPARE(walked.first(), first->findChild<QWidget*>(u"chosenExercise"_s));
        QVERIFY(at(first->findChild<QWidget*>(u"moveDown"_s)) > 0);
        QVERIFY(at(first->findChild<QWidget*>(u"removeLine"_s)) > at(first->findChild<QWidget*>(u"moveDown"_s)));
        QVERIFY(at(first->findChild<QWidget*>(u"lineType"_s)) > at(first->findChild<QWidget*>(u"removeLine"_s)));
        QVERIFY(at(first->findChild<QWidget*>(u"advancedToggle"_s)) > at(first->setsField()));
        QVERIFY(at(second->findChild<QWidget*>(u"chosenExercise"_s)) > at(first->findChild<QWidget*>(u"advancedToggle"_s)));
        QVERIFY(at(view.findChild<QWidget*>(u"addExercise"_s)) > at(second->findChild<QWidget*>(u"advancedToggle"_s)));

        auto* toggle = qobject_cast<QAbstractButton*>(second->findChild<QWidget*>(u"advancedToggle"_s));
        toggle->setFocus(Qt::TabFocusReason);
        QTest::keyClick(toggle, Qt::Key_Return);
        QTRY_VERIFY(c.state().items.at(1).advOpen);
        QTest::qWait(50);
        QVERIFY(server->requests(u"workout_create"_s).isEmpty());
        QVERIFY(view.isVisible());
    }

    // A line's move and remove buttons say which line they act on, and follow it as it moves;
    // a move says where the line went, the advanced options that they opened or closed.
    void lineButtonsNameTheirLineAndMovesAreHeard()
    {
        WorkoutBuilderView view(*context, inputsFor(201, sampleExercise(1)));
        QVERIFY(showWithLines(view, 3));
        BuilderLineCard* moved = view.lineCards().at(0);
        const auto told = [](BuilderLineCard* card) {
            QStringList out;
            for (const char* name : {"moveUp", "moveDown", "removeLine"}) {
                QAccessibleInterface* read = QAccessible::queryAccessibleInterface(card->findChild<QWidget*>(QString::fromUtf8(name)));
                out.append(read->text(QAccessible::Name) + u" / "_s + read->text(QAccessible::Description));
            }
            return out;
        };
        QCOMPARE(told(moved), (QStringList{u"Mută mai sus / Exercițiul 1: Împins la piept"_s,
                                           u"Mută mai jos / Exercițiul 1: Împins la piept"_s,
                                           u"Șterge / Exercițiul 1: Împins la piept"_s}));
        const QString secondName = view.controller().state().items.at(1).exercise->displayName();
        QCOMPARE(told(view.lineCards().at(1)).first(), u"Mută mai sus / Exercițiul 2: "_s + secondName);

        test::heardEvents().clear();
        QTest::mouseClick(moved->findChild<QWidget*>(u"moveDown"_s), Qt::LeftButton);
        QCOMPARE(view.lineCards().at(1), moved);
        QCOMPARE(told(moved).last(), u"Șterge / Exercițiul 2: Împins la piept"_s);
        QCOMPARE(told(view.lineCards().at(0)).last(), u"Șterge / Exercițiul 1: "_s + secondName);
        QTest::mouseClick(moved->findChild<QWidget*>(u"moveDown"_s), Qt::LeftButton);
        QCOMPARE(view.lineCards().at(2), moved);
        auto* toggle = moved->findChild<QAbstractButton*>(u"advancedToggle"_s);
        toggle->click();
        QTRY_VERIFY(view.controller().state().items.at(2).advOpen);
        toggle->click();
        QCOMPARE(test::announcements(), (QStringList{u"Mutat pe poziția 2 din 3"_s, u"Mutat pe poziția 3 din 3"_s,
                                                     u"Opțiuni avansate afișate"_s, u"Opțiuni avansate ascunse"_s}));
    }

    // By the keyboard: a line moved to the top or the bottom keeps the keyboard on its move
    // buttons (on the other one once it can go no further, never on "Șterge", whose Space would
    // delete it); a removed line hands it to the line that takes its place (the one above after
    // the last, "Adaugă exercițiu" after the only one), and the removal is said.
    void keyboardStaysThroughMovesAndRemovals_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<int>("landsOnLine"); // -1: "Adaugă exercițiu"
        QTest::addColumn<QString>("landsOn");
        QTest::addColumn<QStringList>("heard");
        const QStringList removed{u"Exercițiu șters"_s};
        QTest::newRow("up to the top") << 3 << 1 << u"moveUp"_s << 0 << u"moveDown"_s << QStringList{u"Mutat pe poziția 1 din 3"_s};
        QTest::newRow("down to the bottom") << 3 << 1 << u"moveDown"_s << 2 << u"moveUp"_s
                                            << QStringList{u"Mutat pe poziția 3 din 3"_s};
        QTest::newRow("down, not yet the bottom") << 3 << 0 << u"moveDown"_s << 1 << u"moveDown"_s
                                                  << QStringList{u"Mutat pe poziția 2 din 3"_s};
        // Of two lines the other move button was disabled until the move.
        QTest::newRow("two: the bottom one up") << 2 << 1 << u"moveUp"_s << 0 << u"moveDown"_s
                                                << QStringList{u"Mutat pe poziția 1 din 2"_s};
        QTest::newRow("two: the top one down") << 2 << 0 << u"moveDown"_s << 1 << u"moveUp"_s
                                               << QStringList{u"Mutat pe poziția 2 din 2"_s};
        QTest::newRow("remove the first") << 3 << 0 << u"removeLine"_s << 0 << u"chosenExercise"_s << removed;
        QTest::newRow("remove the last") << 3 << 2 << u"removeLine"_s << 1 << u"chosenExercise"_s << removed;
        QTest::newRow("remove the only one") << 1 << 0 << u"removeLine"_s << -1 << u"addExercise"_s << removed;
    }
    void keyboardStaysThroughMovesAndRemovals()
    {
        QFETCH(int, lines);
        QFETCH(int, line);
        QFETCH(QString, pressed);
        QFETCH(int, landsOnLine);
        QFETCH(QString, landsOn);
        QFETCH(QStringList, heard);
        WorkoutBuilderView view(*context, inputsFor(201, sampleExercise(1)));
        QVERIFY(showWithLines(view, lines));
        const QUuid moved = view.lineCards().at(line)->lineID();
        auto* button = view.lineCards().at(line)->findChild<QAbstractButton*>(pressed);
        QVERIFY(button);
        test::heardEvents().clear();
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QWidget* expected = landsOnLine < 0 ? view.findChild<QWidget*>(u"addExercise"_s)
                                            : view.lineCard(landsOnLine)->findChild<QWidget*>(landsOn);
        QVERIFY(expected);
        QCOMPARE(view.focusWidget(), expected);
        QCOMPARE(test::lastFocusHeard(), expected);
        QCOMPARE(test::announcements(), heard);
        if (pressed != u"removeLine"_s)
            QCOMPARE(view.lineCards().at(landsOnLine)->lineID(), moved);
        else
            QCOMPARE(view.controller().state().items.size(), lines - 1);
    }

    // The buttons whose style shows no focus paint the ring when Tab reaches them: the accent
    // ring just inside the edge, on the accent-filled "Alege exercițiul" a light edge inside it.
    void focusedButtonsShowTheRing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("onAccent");
        QTest::newRow("Alege exercițiul") << u"chooseExercise"_s << true;
        QTest::newRow("remove line") << u"removeLine"_s << false;
        QTest::newRow("advanced options") << u"advancedToggle"_s << false;
        QTest::newRow("Adaugă exercițiu") << u"addExercise"_s << false;
    }
    void focusedButtonsShowTheRing()
    {
        QFETCH(QString, name);
        QFETCH(bool, onAccent);
        WorkoutBuilderView view(*context, inputsFor(201));
        view.resize(560, 900);
        view.show();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QTRY_COMPARE(view.lineCards().size(), 1);
        auto* button = view.findChild<QAbstractButton*>(name);
        QVERIFY(button);
        QTRY_VERIFY(button->isVisible() && button->width() > 10);
        const auto edgePixel = [&](bool focused) {
            if (focused)
                button->setFocus(Qt::TabFocusReason);
            else
                view.findChild<QWidget*>(u"titleField"_s)->setFocus(Qt::TabFocusReason);
            if (!QTest::qWaitFor([&] { return button->hasFocus() == focused; }))
                return QColor();
            const QImage image = button->grab().toImage();
            const qreal dpr = image.devicePixelRatio();
            return image.pixelColor(QPoint(int(button->width() / 2 * dpr), int((onAccent ? 3.2 : 1.5) * dpr)));
        };
        const QColor accent = Color::ztlAccent();
        const auto near = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 60;
        };
        const QColor ring = edgePixel(true);
        QVERIFY(button->hasFocus());
        const QColor plain = edgePixel(false);
        QVERIFY(!button->hasFocus());
        const QColor expected = onAccent ? QColor(Qt::white) : accent;
        QVERIFY2(near(ring, expected), qPrintable(ring.name()));
        QVERIFY2(!near(plain, expected), qPrintable(plain.name()));
    }

    void successAlertClosesTheScreen()
    {
        WorkoutBuilderView view(*context, inputsFor(201, sampleExercise(1)));
        view.show();
        QTRY_VERIFY(view.findChild<QPushButton*>(u"saveButton"_s)->isEnabled());
        QTest::mouseClick(view.findChild<QPushButton*>(u"saveButton"_s), Qt::LeftButton);
        QTRY_COMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first(), std::pair(u"Succes"_s, u"Antrenamentul a fost salvat cu succes."_s));
        QTRY_VERIFY(!view.isVisible());
        QCOMPARE(view.result(), int(QDialog::Accepted));
        QCOMPARE(server->requests(u"workout_create"_s).size(), 1);
    }

    void clientRow()
    {
        WorkoutBuilderView view(*context);
        view.show();
        auto* choice = view.findChild<QLabel*>(u"clientChoice"_s);
        auto* menu = view.findChild<QPushButton*>(u"clientMenu"_s);
        QTRY_VERIFY(view.controller().state().phase != LoadPhase::Loading);
        QCOMPARE(choice->text(), u"Alege clientul"_s);
        QVERIFY(menu->isEnabled());
        view.controller().pickClient(203);
        QCOMPARE(choice->text(), u"Ana-Maria Ștefănescu"_s);
        view.controller().pickClient(9999);
        QCOMPARE(choice->text(), u"Alege clientul"_s);
        QCOMPARE(view.findChild<QLabel*>(u"linesHeader"_s)->text(), u"Exerciții (1)"_s);

        WorkoutBuilderView fixed(*context, inputsFor(201));
        fixed.show();
        QVERIFY(!fixed.findChild<QPushButton*>(u"clientMenu"_s)->isVisible());
        QCOMPARE(fixed.findChild<QLabel*>(u"fixedClient"_s)->text(), u"—"_s);
    }

    // The client button opens a sheet with a search over the clients: typing narrows the list
    // by name, letter case and diacritics aside.
    void clientChooserFilters_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("names"); // none: every client, in the builder's order
        QTest::newRow("nothing typed") << QString() << QStringList();
        QTest::newRow("with diacritics") << u"Tănase"_s << QStringList{u"Monica Tănase"_s, u"Ștefania Tănase"_s, u"Monica Tănase"_s};
        QTest::newRow("without diacritics") << u"stef"_s << QStringList{u"Ana-Maria Ștefănescu"_s, u"Ștefania Tănase"_s};
        QTest::newRow("upper case") << u"IOANA"_s << QStringList{u"Ioana Marin"_s};
        QTest::newRow("blanks around") << u"  marin "_s << QStringList{u"Ioana Marin"_s};
        QTest::newRow("no one") << u"xyz"_s << QStringList();
    }
    void clientChooserFilters()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, names);
        // Typing refilters the list, whose rows are asked for with no current row: no warning.
        QTest::failOnWarning(QRegularExpression(u"checkIndex|is not valid"_s));
        WorkoutBuilderView view(*context);
        QDialog* sheet = openClientChooser(view);
        QVERIFY(sheet);
        QCOMPARE(sheet->windowTitle(), u"Programare pentru client"_s);
        auto* list = sheet->findChild<QListView*>(u"clientList"_s);
        QCOMPARE(QAccessible::queryAccessibleInterface(list)->text(QAccessible::Name), u"Clienți"_s);
        QAbstractItemModelTester tester(list->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto shown = [&] {
            QStringList out;
            for (int row = 0; row < list->model()->rowCount(); ++row)
                out.append(list->model()->index(row, 0).data().toString());
            return out;
        };
        QStringList all;
        for (const TrainerClient& c : view.controller().state().clients)
            all.append(c.displayName());
        QCOMPARE(all.size(), 65);
        QCOMPARE(shown(), all);
        // Typed where the keyboard is when the sheet opens.
        QCOMPARE(QApplication::focusWidget(), sheet->findChild<QLineEdit*>(u"searchField"_s));
        typeInto(QApplication::focusWidget(), query);
        QCOMPARE(shown(), query.isEmpty() ? all : names);
        // Wiping the search brings every client back.
        sheet->findChild<QLineEdit*>(u"searchField"_s)->clear();
        QCOMPARE(shown(), all);
        sheet->reject();
    }

    // A click or Enter on a row sets the builder's client and its button's text; Escape closes
    // the sheet and keeps the client chosen before. Neither reaches the builder behind it.
    void clientChooserPicks_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<qint64>("client");
        QTest::addColumn<QString>("name");
        QTest::newRow("click") << u"click"_s << qint64(339) << u"Ștefania Tănase"_s;
        QTest::newRow("keyboard") << u"keyboard"_s << qint64(339) << u"Ștefania Tănase"_s;
        QTest::newRow("escape") << u"escape"_s << qint64(201) << u"Ioana Marin"_s;
    }
    void clientChooserPicks()
    {
        QFETCH(QString, how);
        QFETCH(qint64, client);
        QFETCH(QString, name);
        WorkoutBuilderView view(*context);
        view.resize(420, 820);
        auto* choice = view.findChild<QLabel*>(u"clientChoice"_s);
        view.controller().pickClient(201);
        QDialog* sheet = openClientChooser(view);
        QVERIFY(sheet);
        QCOMPARE(choice->text(), u"Ioana Marin"_s);
        QTest::keyClicks(QApplication::focusWidget(), u"stef"_s);
        auto* list = sheet->findChild<QListView*>(u"clientList"_s);
        QCOMPARE(list->model()->rowCount(), 2);
        if (how == u"click") {
            const QModelIndex row = list->model()->index(1, 0);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QCOMPARE(QApplication::focusWidget(), list);
            QCOMPARE(list->currentIndex().row(), 0);
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, how == u"escape" ? Qt::Key_Escape : Qt::Key_Return);
        }
        QTRY_VERIFY(!view.clientChooser());
        QCOMPARE(view.controller().client(), std::optional<qint64>(client));
        QCOMPARE(choice->text(), name);
        QVERIFY(view.isVisible());
        QVERIFY(alerts.isEmpty());
    }

    // Opened from the builder in a phone-wide window, the chooser lies inside the window, its
    // search and rows inside the sheet.
    void clientChooserFitsANarrowWindow()
    {
        QWidget window;
        window.setGeometry(QRect(QPoint(0, 0), QSize(420, 820)));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* view = new WorkoutBuilderView(*context);
        view->setAttribute(Qt::WA_DeleteOnClose);
        presentSheet(&window, view);
        QDialog* sheet = openClientChooser(*view);
        QVERIFY(sheet);
        test::settleLayouts();
        QVERIFY2(window.geometry().contains(sheet->geometry()),
                 qPrintable(u"%1,%2 %3x%4"_s.arg(sheet->x()).arg(sheet->y()).arg(sheet->width()).arg(sheet->height())));
        auto* list = sheet->findChild<QListView*>(u"clientList"_s);
        for (QWidget* part : {sheet->findChild<QWidget*>(u"searchBox"_s), static_cast<QWidget*>(list)}) {
            const QRect r(part->mapTo(sheet, QPoint(0, 0)), part->size());
            QVERIFY2(sheet->rect().contains(r), qPrintable(part->objectName()));
        }
        // Several rows at once, each as wide as the list.
        const QRect first = list->visualRect(list->model()->index(0, 0));
        QVERIFY(first.height() >= 36);
        QVERIFY(list->viewport()->height() >= 5 * first.height());
        QCOMPARE(first.width(), list->viewport()->width());
        view->close();
    }

    void gallery_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::addColumn<QString>("mode");
        for (const auto& [a, suffix] : {std::pair(Appearance::Light, "light"), std::pair(Appearance::Dark, "dark")}) {
            QTest::addRow("empty %s", suffix) << a << u"empty"_s;
            QTest::addRow("three lines %s", suffix) << a << u"lines"_s;
            QTest::addRow("edit %s", suffix) << a << u"edit"_s;
        }
    }
    void gallery()
    {
        QFETCH(Appearance, appearance);
        QFETCH(QString, mode);
        Theme::setForcedAppearance(appearance);
        BuilderInputs inputs;
        if (mode == u"edit")
            inputs = inputsFor(201, std::nullopt, 501, u"Ioana Marin"_s);
        WorkoutBuilderView view(*context, inputs);
        view.resize(560, mode == u"lines" ? 1500 : 980);
        view.show();
        QTRY_VERIFY(view.controller().state().phase != LoadPhase::Loading);
        if (mode == u"lines") {
            auto& c = view.controller();
            c.pickClient(202);
            c.setTitle(u"Piept + Triceps"_s);
            const auto& lib = c.state().exercises;
            c.addExercise(lib.at(0), 0);
            c.addExercise(lib.at(4), PickerTarget::newLine);
            c.addExercise(lib.at(12), PickerTarget::newLine);
            c.editLine(0, [](BuilderItem& line) {
                line.sets = u"4"_s;
                line.weight = u"60"_s;
                line.advOpen = true;
                turnProgressionOn(line, Progression::Weights);
                setPerSetText(line, Progression::Weights, 3, u"70"_s);
            });
        }
        // The line cards are built after the form's paints: all of them before the picture.
        QTRY_VERIFY(std::ranges::all_of(view.lineCards(), [](BuilderLineCard* card) {
            return card->findChild<QWidget*>(u"advancedToggle"_s) != nullptr;
        }));
        const QImage image = view.grab().toImage();
        const QString file = u"builder-%1-%2.png"_s.arg(mode, appearance == Appearance::Dark ? u"dark"_s : u"light"_s);
        QVERIFY(image.save(QDir(ZTL_GALLERY_DIR).filePath(file)));
    }
};

QTEST_MAIN(TestWorkoutBuilder)
#include "tst_workout_builder.moc"
