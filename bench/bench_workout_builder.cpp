// The workout builder with 30 lines of 10 sets each: from the stored workout's arrival to the
// first painted frame (target under 100 ms) and one keystroke in a per-set field to the repaint
// (target under 8 ms). The same screen opened as a window: its first frame and the longest
// main-thread gap while the cards below the screen are built (target under 16 ms beyond the
// idle floor), and a keystroke to the window's own repaint of the field. The trainer's workouts tab with 5,000 workouts: the search per keystroke
// (target under 2 ms) and the list's first paint (target under 50 ms).
#include "api/api_client.h"
#include "planning/builder_line_card.h"
#include "planning/trainer_workouts_view.h"
#include "planning/workout_builder_view.h"
#include "platform/preferences.h"
#include "platform/secret_store.h"
#include "services/service_graph.h"
#include "ui/theme.h"

#include "screen_open_meter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QScrollArea>

#include <algorithm>
#include <cstdio>

using namespace ztl;

namespace {

Workout storedWorkout()
{
    Workout w;
    w.id = 1;
    w.title = QStringLiteral("Forță");
    w.workoutDate = QStringLiteral("2024-05-14");
    w.workoutTime = QStringLiteral("18:00:00");
    QList<WorkoutExercise> lines;
    for (int i = 0; i < 30; ++i) {
        WorkoutExercise e;
        e.id = i + 1;
        e.exerciseID = i + 1;
        e.exerciseTypeID = 1;
        e.exerciseOrder = i;
        e.sets = 10;
        e.targetReps = 10;
        e.targetWeight = QStringLiteral("60.00");
        e.restSeconds = 90;
        e.setWeights = QStringLiteral("[50,52.5,55,57.5,60,60,62.5,62.5,65,65]");
        e.setReps = QStringLiteral("[12,12,10,10,10,8,8,8,6,6]");
        lines.append(e);
    }
    w.exercises = lines;
    return w;
}

// The time from a key sent to `field` until the window has painted the field again.
class PaintSeen : public QObject {
public:
    bool seen = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            seen = true;
        return false;
    }
};

double keystrokeToRepaint(QApplication& app, QLineEdit* field, int keystrokes)
{
    PaintSeen paint;
    field->installEventFilter(&paint);
    QElapsedTimer t;
    qint64 total = 0;
    for (int i = 0; i < keystrokes; ++i) {
        const bool erase = i % 2;
        QKeyEvent press(QEvent::KeyPress, erase ? Qt::Key_Backspace : Qt::Key_5, Qt::NoModifier,
                        erase ? QString() : QStringLiteral("5"));
        paint.seen = false;
        t.start();
        QApplication::sendEvent(field, &press);
        while (!paint.seen && t.elapsed() < 1000)
            app.processEvents();
        total += t.nsecsElapsed();
        // The cursor's blink is not the key's repaint.
        app.processEvents();
    }
    field->removeEventFilter(&paint);
    return double(total) / 1e6 / keystrokes;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Theme::applyTo(app);
    auto prefs = Preferences::inMemory();
    auto secrets = SecretStore::inMemory();
    ServiceGraph graph(*prefs, *secrets);
    Services& services = graph.services();
    services.api.setBaseURL(QStringLiteral("http://127.0.0.1:1")); // refused at once: the load ends

    // Builder: the load fails fast, then the stored workout arrives.
    BuilderInputs inputs;
    inputs.editWorkoutID = 1;
    inputs.clientID = 7;
    QElapsedTimer t;
    t.start();
    WorkoutBuilderView builder(services, inputs);
    builder.resize(560, 900);
    builder.show();
    const double construction = double(t.nsecsElapsed()) / 1e6;
    while (builder.controller().state().phase == LoadPhase::Loading)
        app.processEvents(QEventLoop::WaitForMoreEvents, 50);
    const Workout stored = storedWorkout();
    QPixmap frame(builder.size());
    t.restart();
    builder.controller().prefill(stored);
    app.processEvents();
    builder.render(&frame);
    const double openToFrame = construction + double(t.nsecsElapsed()) / 1e6;

    // The cards below the screen are built while idle; the keystroke is measured on a settled
    // screen.
    t.restart();
    int passes = 0;
    while (!builder.linesBuilt() && passes < 100) {
        app.processEvents();
        ++passes;
    }
    app.processEvents(); // the new widgets' queued shows and the form's layout
    const double settled = double(t.nsecsElapsed()) / 1e6;

    BuilderLineCard* card = builder.lineCard(15);
    QLineEdit* field = card->perSetField(Progression::Weights, 5);
    field->setFocus();
    QPixmap cardFrame(card->size());
    const int keystrokes = 200;
    // The share of the card's whole render: the window's own repaint of what the key changed
    // happens in processEvents.
    qint64 rendering = 0;
    QElapsedTimer r;
    t.restart();
    for (int i = 0; i < keystrokes; ++i) {
        const bool erase = i % 2;
        QKeyEvent press(QEvent::KeyPress, erase ? Qt::Key_Backspace : Qt::Key_5, Qt::NoModifier,
                        erase ? QString() : QStringLiteral("5"));
        QApplication::sendEvent(field, &press);
        app.processEvents();
        r.start();
        card->render(&cardFrame);
        rendering += r.nsecsElapsed();
    }
    const double perKeystroke = double(t.nsecsElapsed()) / 1e6 / keystrokes;
    const double perCardRender = double(rendering) / 1e6 / keystrokes;

    // The screen opened as a window, in the application's order: shown, its own library load
    // refused (the client's resends take their time, outside the meter), then the stored
    // workout arrives; the meter runs from its arrival until 2 s after the window's first
    // frame with it.
    // One builder at a time, as in the application (a sheet over the main window): left
    // shown, the first one's 300 fields would take the new window's activation change
    // (5-6 ms) inside the measured span.
    builder.hide();
    auto* window = new WorkoutBuilderView(services, inputs);
    window->resize(560, 900);
    window->show();
    while (window->controller().state().phase == LoadPhase::Loading)
        app.processEvents(QEventLoop::WaitForMoreEvents, 50);
    bench::spin(200);
    QWidget* opened = nullptr;
    const bench::OpenFigures open = bench::measureOpen(
        [&] {
            window->controller().prefill(stored);
            return window;
        },
        &opened);
    window->activateWindow();
    QLineEdit* windowField = window->lineCard(15)->perSetField(Progression::Weights, 5);
    window->findChild<QScrollArea*>(QStringLiteral("builderForm"))->ensureWidgetVisible(windowField);
    windowField->setFocus();
    bench::spin(200);
    const double windowKeystroke = keystrokeToRepaint(app, windowField, keystrokes);
    delete window;

    // Workouts tab.
    QList<Workout> workouts;
    const QStringList titles{"Piept + Triceps", "Spate + Biceps", "Picioare", "Forță – ziua A", "Umeri", "Full body"};
    const QStringList first{"Ioana", "Mihai", "Ana-Maria", "Elena", "Cristian"};
    const QStringList last{"Marin", "Georgescu", "Ștefănescu", "Dumitrescu", "Pavel"};
    const QStringList statuses{"SCHEDULED", "COMPLETED", "DRAFT", "CANCELLED", "IN_PROGRESS"};
    for (int i = 0; i < 5000; ++i) {
        Workout w;
        w.id = i + 1;
        w.title = titles[i % titles.size()] + QStringLiteral(" ") + QString::number(i);
        w.firstName = first[i % first.size()];
        w.lastName = last[(i / 3) % last.size()];
        w.status = statuses[i % statuses.size()];
        w.workoutDate = QDate(2024, 1, 1).addDays(i % 400).toString(u"yyyy-MM-dd");
        workouts.append(w);
    }
    WorkoutListModel model;
    TrainerWorkoutsFilter filter(model);
    QListView list;
    list.setModel(&filter);
    list.setItemDelegate(new TrainerWorkoutDelegate(&list));
    list.setUniformItemSizes(true);
    list.resize(460, 800);
    list.show();
    QPixmap listFrame(list.size());
    t.restart();
    model.setWorkouts(workouts);
    list.render(&listFrame);
    const double firstPaint = double(t.nsecsElapsed()) / 1e6;

    const QStringList typed{"p", "pi", "pie", "piep", "piept", "", "ștef", "ioana", "xyz", "1"};
    const int rounds = 20;
    qsizetype sink = 0;
    t.restart();
    for (int r = 0; r < rounds; ++r) {
        for (const QString& q : typed) {
            filter.setSearch(q);
            sink += filter.rowCount();
        }
    }
    const double perSearch = double(t.nsecsElapsed()) / 1e6 / (rounds * typed.size());

    std::printf("builder, 30 lines x 10 sets, stored workout to first frame: %.1f ms (target < 100 ms)\n", openToFrame);
    std::printf("builder, the cards below the screen built after that frame: %.1f ms (no target)\n", settled);
    std::printf("builder, per-set keystroke to repaint: %.3f ms (target < 8 ms)\n", perKeystroke);
    std::printf("builder, of which the whole card rendered again: %.3f ms (no target)\n", perCardRender);
    bench::printOpen("builder window, 30 lines x 10 sets, opened", open);
    std::printf("builder window, per-set keystroke to the window's repaint of the field: %.3f ms (target < 8 ms)\n",
                windowKeystroke);
    std::printf("workouts tab, search per keystroke, 5000 workouts: %.3f ms (target < 2 ms)\n", perSearch);
    std::printf("workouts tab, first paint, 5000 workouts: %.1f ms (target < 50 ms)\n", firstPaint);
    return sink > 0 ? 0 : 1;
}
