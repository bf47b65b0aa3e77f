// The workouts list with 5,000 workouts: the filter and week grouping per keystroke (target
// under 2 ms), the filter applied to the list's rows of every week, and the first paint from the
// loaded list to a rendered frame (target under 50 ms).
#include "ui/theme.h"
#include "ui/workout_list_model.h"
#include "workouts/workouts_list_filter.h"
#include "workouts/workouts_list_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QPixmap>

#include <algorithm>
#include <cstdio>
#include <numeric>

using namespace ztl;

namespace {

QList<int> everyEntry(const QList<WorkoutsListEntry>& entries)
{
    QList<int> all(entries.size());
    std::iota(all.begin(), all.end(), 0);
    return all;
}

QList<Workout> sampleWorkouts(QDate today)
{
    const QStringList titles{"Piept + Triceps", "Spate + Biceps", "Picioare", "Forță – ziua A", "Umeri", "Full body", ""};
    const QStringList names{"Împins la piept, Fluturări", "Ramat, Tracțiuni", "Genuflexiuni, Îndreptări", "Presă, Ridicări laterale"};
    const QStringList groups{"CHEST,TRICEPS", "BACK,BICEPS", "LEGS,GLUTES", "SHOULDERS", "FULL_BODY"};
    const QStringList statuses{"SCHEDULED", "COMPLETED", "COMPLETED", "DRAFT", "CANCELLED", "IN_PROGRESS"};
    QList<Workout> out;
    for (int i = 0; i < 5000; ++i) {
        Workout w;
        w.id = 5000 - i;
        const QString& title = titles[i % titles.size()];
        if (!title.isEmpty())
            w.title = title + QStringLiteral(" ") + QString::number(i);
        w.exerciseNames = names[i % names.size()];
        w.workedGroups = groups[(i / 2) % groups.size()];
        w.status = statuses[i % statuses.size()];
        if (i % 9)
            w.trainerID = 1;
        // About seven a week over two years, newest first as the service sends them.
        w.workoutDate = today.addDays(14 - i / 7).toString(u"yyyy-MM-dd");
        w.totalSeconds = 2400 + i % 1800;
        w.volume = 1000.0 + i % 3000;
        w.exercises = QList<WorkoutExercise>{};
        out.append(w);
    }
    return out;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Theme::applyTo(app);
    const QDateTime now = QDateTime::currentDateTime();
    const QList<Workout> workouts = sampleWorkouts(now.date());

    // First paint: the loaded list's search keys, the filter, the weeks, the rows and one frame.
    QList<double> firstPaints;
    for (int run = 0; run < 5; ++run) {
        QListView list;
        WorkoutsListFilter model;
        list.setModel(&model);
        list.setItemDelegate(new WorkoutsListDelegate(false, &list));
        list.setLayoutMode(QListView::Batched);
        list.setBatchSize(60);
        list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        list.resize(420, 760);
        list.show();
        QPixmap frame(list.size());
        QElapsedTimer t;
        t.start();
        const QList<WorkoutsListEntry> entries = workoutsListEntries(workouts);
        model.setWeeks(entries, weekGroups(entries, everyEntry(entries), now), filterWorkoutsList(entries, {}));
        list.render(&frame);
        firstPaints.append(double(t.nsecsElapsed()) / 1e6);
    }

    // Keystrokes: a word typed and erased, a muscle group, no match, back to nothing.
    const QList<WorkoutsListEntry> entries = workoutsListEntries(workouts);
    WorkoutsListFilter model;
    model.setWeeks(entries, weekGroups(entries, everyEntry(entries), now), filterWorkoutsList(entries, {}));
    const QStringList typed{"p", "pi", "pie", "piep", "piept", "piep", "pie", "pi", "p", "", "legs", "xyz", "", "ță", ""};
    const int rounds = 20;
    QList<double> grouping, withRows;
    qsizetype sink = 0;
    for (int r = 0; r < rounds; ++r) {
        for (const QString& q : typed) {
            QElapsedTimer t;
            t.start();
            const auto groups = weekGroups(entries, filterWorkoutsList(entries, {{}, 0, q}), now);
            grouping.append(double(t.nsecsElapsed()) / 1e6);
            sink += groups.size();
            // What the screen does per keystroke: the filter, then the proxy over every week.
            t.restart();
            model.setKept(filterWorkoutsList(entries, {{}, 0, q}));
            withRows.append(double(t.nsecsElapsed()) / 1e6);
            sink += model.rowCount();
        }
    }

    std::printf("workouts list, 5000 workouts: filter and week grouping per keystroke, median %.3f ms, worst %.3f ms"
                " (target < 2 ms)\n",
                median(grouping), *std::max_element(grouping.begin(), grouping.end()));
    std::printf("workouts list, the filter applied to the list's rows (what a keystroke costs the screen): median %.3f ms,"
                " worst %.3f ms (no target)\n",
                median(withRows), *std::max_element(withRows.begin(), withRows.end()));
    std::printf("workouts list, 5000 workouts: first paint, first run %.1f ms, median of 5 %.1f ms (target < 50 ms)\n",
                firstPaints.first(), median(firstPaints));
    return sink > 0 ? 0 : 1;
}
