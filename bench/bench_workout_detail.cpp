// The workout detail opened on a cached record of 10 exercises (pictures, instructions, notes)
// and a finished session: from the push to the first painted frame (target under 30 ms). The
// fetch that follows is refused at once, so only the cached path is measured. Then the screen's
// opening with 30 exercises (first frame under 100 ms, longest main-thread gap under 16 ms beyond
// the floor) and with 100,000 (first frame under 200 ms, memory under 300 MB).
#include "models/workout.h"
#include "platform/preferences.h"
#include "platform/secret_store.h"
#include "screen_open_meter.h"
#include "services/service_graph.h"
#include "ui/image_cache.h"
#include "ui/navigation_stack.h"
#include "ui/theme.h"
#include "workouts/workout_detail_cards.h"
#include "workouts/workout_detail_controller.h"
#include "workouts/workout_detail_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace ztl;
using ztl::bench::median;
using namespace Qt::StringLiterals;

namespace {

Workout cachedRecord(int count = 10, qint64 id = 501)
{
    const QStringList names{"Împins la piept", "Genuflexiuni", "Îndreptări", "Tracțiuni", "Presă umeri",
                            "Fandări", "Ramat cu bara", "Flotări la paralele", "Extensii triceps", "Flexii biceps"};
    const QStringList groups{"CHEST", "LEGS", "BACK", "BACK", "SHOULDERS", "LEGS", "BACK", "CHEST", "ARMS", "ARMS"};
    QJsonArray lines;
    for (int i = 0; i < count; ++i) {
        lines.append(QJsonObject{{"id", 100 + i},
                                 {"exercise_order", i + 1},
                                 {"name", names[i % names.size()]},
                                 {"muscle_group", groups[i % groups.size()]},
                                 {"type_name", "Strength"},
                                 {"image_url", "uploads/exercises/ex_" + QString::number(i + 1) + ".jpg"},
                                 {"sets", 4},
                                 {"target_reps", 10},
                                 {"target_weight", QString::number(40 + 2.5 * i, 'f', 2)},
                                 {"rest_seconds", 90},
                                 {"instructions", "Păstrează spatele drept și respiră constant."},
                                 {"notes", i % 3 == 0 ? QJsonValue("Coborâre lentă, 3 secunde.") : QJsonValue()}});
    }
    return Workout::fromObject(QJsonObject{{"id", id},
                                           {"client_id", 201},
                                           {"trainer_id", 1},
                                           {"workout_date", "2024-05-14"},
                                           {"workout_time", "18:00:00"},
                                           {"title", "Piept + Triceps"},
                                           {"notes", "Încălzire 10 minute pe bandă."},
                                           {"status", "COMPLETED"},
                                           {"session_start", "2024-05-14 18:02:10"},
                                           {"session_finish", "2024-05-14 18:55:40"},
                                           {"total_seconds", 3210},
                                           {"exercises", lines}});
}

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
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
    services.api.setBaseURL(u"http://127.0.0.1:1"_s);

    const Workout record = cachedRecord();
    // A revisited workout finds its thumbnails in the picture cache too.
    QImage picture(240, 240, QImage::Format_RGB32);
    picture.fill(Qt::darkGray);
    for (const WorkoutExercise& e : *record.exercises)
        services.images.set(*services.api.mediaURL(e.imageURL, 240), picture);
    services.workoutDetails.store(record);
    Workout row = record;
    row.exercises.reset(); // what a list row holds

    NavigationStack stack(new QWidget);
    stack.resize(420, 860);
    stack.show();
    app.processEvents();
    QPixmap frame(stack.size());

    std::vector<double> opens;
    std::vector<double> cpu;
    QElapsedTimer t;
    for (int i = 0; i < 41; ++i) {
        const double cpuBefore = threadCpuMs();
        t.start();
        auto* detail = new WorkoutDetailView(services, row);
        stack.push(detail, detail->controller().title());
        app.processEvents();
        stack.render(&frame);
        opens.push_back(double(t.nsecsElapsed()) / 1e6);
        cpu.push_back(threadCpuMs() - cpuBefore);
        stack.pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app.processEvents();
    }
    // The first open pays for the fonts and the style sheet's first use; it is shown apart.
    const double first = opens.front();
    opens.erase(opens.begin());
    cpu.erase(cpu.begin());
    std::printf("workout detail, cached record of 10 exercises to first painted frame: %.1f ms median, %.1f ms worst, "
                "%.1f ms the first open (target < 30 ms)\n",
                median(opens), *std::max_element(opens.begin(), opens.end()), first);
    // The main thread's own time, which other work on a busy machine does not stretch.
    std::printf("workout detail, the same on the main thread's clock: %.1f ms median\n", median(cpu));

    // The screen's opening in a window of its own, the record in the cache.
    const auto openOf = [&](qint64 id) {
        return [&services, id]() -> QWidget* {
            auto* window = new NavigationStack(new QWidget);
            window->resize(420, 860);
            Workout listRow = *services.workoutDetails.find(id);
            listRow.exercises.reset();
            auto* detail = new WorkoutDetailView(services, listRow);
            window->push(detail, detail->controller().title());
            return window;
        };
    };
    const Workout thirty = cachedRecord(30, 502);
    for (const WorkoutExercise& e : *thirty.exercises)
        services.images.set(*services.api.mediaURL(e.imageURL, 240), picture);
    services.workoutDetails.store(thirty);
    for (int run = 0; run < 3; ++run)
        bench::printOpen("workout detail screen, 30 exercises", bench::measureOpen(openOf(502)));

    // Built as records, not through a JSON text, so that the peak memory is the screen's and
    // the record's.
    {
        const Workout ten = cachedRecord(10, 503);
        Workout large = ten;
        QList<WorkoutExercise> lines;
        lines.reserve(100'000);
        for (int i = 0; i < 100'000; ++i) {
            WorkoutExercise e = ten.exercises->at(i % 10);
            e.id = 100 + i;
            e.exerciseOrder = i + 1;
            e.name = *e.name + u' ' + QString::number(i + 1);
            lines.append(std::move(e));
        }
        large.exercises = std::move(lines);
        services.workoutDetails.store(large);
    }
    const double before = bench::peakResidentMB();
    // The lines are put in order and measured on a worker: the first frame shows the header and
    // the cards follow; the time until they are built is shown beside it.
    double cardsAt = -1;
    QElapsedTimer sinceOpen;
    const auto openLarge = [&]() -> QWidget* {
        sinceOpen.start();
        QWidget* window = openOf(503)();
        // The column is made as the screen is first shown.
        window->show();
        if (auto* column = window->findChild<DetailExerciseColumn*>()) {
            QObject::connect(column, &DetailExerciseColumn::ready, column,
                             [&] { cardsAt = double(sinceOpen.nsecsElapsed()) / 1e6; });
        }
        return window;
    };
    bench::printOpen("workout detail screen, 100000 exercises", bench::measureOpen(openLarge), 200);
    std::printf("workout detail screen, 100000 exercises: the cards built %.1f ms after the open (target < 200 ms)\n",
                cardsAt);
    std::printf("workout detail screen, 100000 exercises: peak memory %.0f MB (%.0f MB before the open, the record "
                "included; target < 300 MB)\n",
                bench::peakResidentMB(), before);
    return 0;
}
