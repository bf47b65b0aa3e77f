// The home on a year of data: 365 daily weights and calorie points, 365 finished workouts and a
// plan. Computing every series and text of the solo home (target under 10 ms), the solo home's
// first painted frame once its records arrived (target under 80 ms), and the notifications list
// with 5,000 entries: its rows and first frame (target under 50 ms).
#include "app/screen_destinations.h"
#include "home/dashboard_view.h"
#include "home/solo_logic.h"
#include "notifications/notifications_view.h"
#include "platform/preferences.h"
#include "platform/secret_store.h"
#include "screen_open_meter.h"
#include "services/service_graph.h"
#include "ui/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QPixmap>

#include <cstdio>
#include <vector>

using namespace ztl;
using namespace ztl::home;
using ztl::bench::median;
using namespace Qt::StringLiterals;

namespace {

// Builds fixed-pattern records ending today once, outside the timers, and feeds the same set to
// two measurements: first the pure functions behind the solo home, then a real dashboard widget
// that adopts the records and renders into a pixmap. The notifications list is then measured the
// same way with its own generated entries. Each run adds one sample in milliseconds to a vector,
// from which a median and either the worst or the first run are printed. The targets appear in the
// printed text and do not affect the exit code.
QString dayText(QDate d)
{
    return d.toString(u"yyyy-MM-dd"_s);
}

// The arguments the dashboard adopts together. `history` holds all 365 workouts, while
// `data.completed` repeats its newest twelve.
struct Year {
    DashboardResponse data;
    ProgressData prog;
    QList<Workout> history;
};

Year aYear(QDate today)
{
    Year y;
    QList<WeightPoint> chartWeights;
    QList<WeightMeasurement> weights;
    QList<KcalPoint> kcal;
    for (int i = 0; i < 365; ++i) {
        // Oldest first: i = 0 is 364 days ago and i = 364 is today. The slice taken for
        // `completed` relies on this order.
        const QDate d = today.addDays(-364 + i);
        // A slow fall with a five-day ripple, so neighbouring points differ: i = 0 gives "88.00",
        // i = 7 gives 88 - 0.14 + 0.2 = "88.06", i = 364 gives "81.12".
        const QString w = QString::number(88.0 - i * 0.02 + (i % 5) * 0.1, 'f', 2);
        chartWeights.append({dayText(d), w});
        WeightMeasurement m;
        m.id = 1000 + i;
        m.measuredAt = dayText(d);
        m.weight = w;
        weights.append(m);
        kcal.append({dayText(d), QString::number(300 + (i % 9) * 20)});
        Workout done;
        done.id = 5000 + i;
        done.status = u"COMPLETED"_s;
        done.title = u"Antrenament %1"_s.arg(i);
        done.workoutDate = dayText(d);
        // Cycles through eleven values from 3000 to 5505, so weekly sums vary.
        done.volume = 3000 + (i % 11) * 250.5;
        done.totalSeconds = 3000 + i;
        done.workedGroups = u"CHEST,BACK"_s;
        y.history.append(done);
    }
    y.prog.chartWeights = chartWeights;
    y.prog.weights = weights;
    y.prog.chartKcal = kcal;
    Workout plan;
    plan.id = 9999;
    plan.status = u"SCHEDULED"_s;
    plan.title = u"Picioare"_s;
    plan.workoutDate = dayText(today.addDays(1));
    plan.workoutTime = u"18:00:00"_s;
    y.data.plan = plan;
    // Indices 353 to 364, the last twelve days including today.
    y.data.completed = y.history.mid(y.history.size() - 12);
    return y;
}

// Every series and text the solo home shows, from the loaded records.
qsizetype soloFigures(const Year& y, QDate today)
{
    // Adds up the lengths of the results so that each has a use and the timed work cannot be
    // optimised away.
    qsizetype sink = 0;
    const QList<double> weights = weightSeries(y.prog);
    const QList<qint64> monthly = monthlyWorkoutCounts(y.history, 6, today);
    const QList<double> volume = weeklyVolume(y.history, 6, today);
    const QList<double> kcal = kcalWeeks(y.prog, today);
    sink += weightTile(weights).value.size() + workoutsTile(monthly, today).change.size() + volumeTile(volume).change.size()
            + kcalTile(kcal).change.size();
    const QDate start = weekStart(today, 0);
    const auto days = workoutsByDay(y.history, start);
    for (const auto& day : days) {
        for (const Workout& w : day)
            sink += weekWorkoutSubtitle(w).size();
    }
    sink += weekTitle(start, 0).size() + weekSummary(days[0].size()).size() + soloGreetingSubtitle(today).size();
    // `weights` is dereferenced unchecked, so the records passed in must have it set, as aYear
    // does.
    sink += soloWeightMetric(*y.prog.weights).entries.size();
    return sink;
}

QList<AppNotification> sampleNotifications(int n)
{
    static const QStringList types{u"WORKOUT"_s, u"PR"_s, u"PARTNER"_s, u"NOTE"_s, u"STREAK"_s, u"SESSION"_s};
    QList<AppNotification> out;
    // Read once, so entries lie exactly one minute apart, newest first; the last of 5,000 is 83
    // hours 19 minutes old.
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < n; ++i) {
        AppNotification a;
        a.id = i + 1;
        a.type = types[i % types.size()];
        a.title = u"Notificarea %1"_s.arg(i);
        a.message = u"Un mesaj ceva mai lung, ca să fie tăiat la lățimea rândului: %1"_s.arg(i);
        // Every third entry is unread, 1,667 of 5,000. As the types repeat every six, only WORKOUT
        // and NOTE entries are unread.
        a.isRead = i % 3 == 0 ? 0 : 1;
        a.createdAt = now.addSecs(-60 * i).toString(u"yyyy-MM-dd HH:mm:ss"_s);
        out.append(a);
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    // Must precede QApplication, which chooses its platform plugin when constructed. It replaces a
    // value set outside, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Theme::applyTo(app);
    // Taken once, so the records and the week and month windows computed from them share one date
    // even if a run crosses midnight.
    const QDate today = QDate::currentDate();
    const Year year = aYear(today);

    std::vector<double> figures;
    qsizetype sink = 0;
    for (int run = 0; run < 50; ++run) {
        QElapsedTimer t;
        t.start();
        sink += soloFigures(year, today);
        figures.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("solo home, a year of data: every series and text, median %.2f ms, worst %.2f ms (target < 10 ms)\n",
                median(figures), *std::max_element(figures.begin(), figures.end()));

    // Both stores are declared before the graph built on them, so they are destroyed after it.
    auto prefs = Preferences::inMemory();
    auto secrets = SecretStore::inMemory();
    ServiceGraph graph(*prefs, *secrets);
    // The parts the home embeds from other subsystems (the steps banner), as the application has them.
    registerScreens(graph.services());
    std::vector<double> homePaints;
    for (int run = 0; run < 5; ++run) {
        // A new view for each run, since a view that had already adopted the records would not be
        // painting its first frame. Construction, showing and the pixmap's allocation stay outside
        // the timer.
        DashboardView home(graph.services());
        home.resize(420, 900);
        home.show();
        bench::spin(200); // its own loads fail at once here: no web service
        QPixmap frame(home.size());
        QElapsedTimer t;
        t.start();
        // Adopting and rendering run back to back without returning to the event loop, so the
        // sample covers taking in the records, pending layout and painting.
        home.controller().adopt(year.data, year.prog, year.history, true);
        home.render(&frame);
        homePaints.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    // The first run is printed separately because it bears one-time costs of the process that the
    // median would hide.
    std::printf("solo home, a year of data: records in to first frame, first run %.1f ms, median of 5 %.1f ms"
                " (target < 80 ms)\n",
                homePaints.front(), median(homePaints));

    const QList<AppNotification> many = sampleNotifications(5000);
    std::vector<double> listPaints;
    for (int run = 0; run < 5; ++run) {
        QListView list;
        notifications::NotificationsModel model;
        list.setModel(&model);
        // The view does not take ownership of a delegate; the parent given here deletes it with
        // the list.
        list.setItemDelegate(new notifications::NotificationsDelegate(&list));
        // Rows are laid out in batches from the event loop, so the first frame need not wait for
        // the layout of all 5,000.
        list.setLayoutMode(QListView::Batched);
        list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        list.resize(420, 760);
        // Shown while the model is still empty, so the timed part is filling the model and
        // painting the rows.
        list.show();
        QPixmap frame(list.size());
        QElapsedTimer t;
        t.start();
        model.setNotifications(many);
        list.render(&frame);
        listPaints.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("notifications list, 5000 entries: first paint, first run %.1f ms, median of 5 %.1f ms (target < 50 ms)\n",
                listPaints.front(), median(listPaints));
    // Uses the sum from the figure runs; it is positive when they produced any text or entries.
    return sink > 0 ? 0 : 1;
}
