// The free workout of 30 exercises x 10 sets opened from its local copy, the web service
// unreachable, each time in a fresh process whose first window it is: the longest main-thread gap
// from the screen's construction until two seconds after its rows are built, beside the idle floor
// measured just before in the same process (target under 16 ms beyond it in every run). The
// median and the worst of 12 processes are reported.
#include "free_workout/free_active_view.h"
#include "free_workout/free_session_copy.h"
#include "free_workout/free_workout_controller.h"
#include "free_workout/free_workout_view.h"
#include "models/session.h"
#include "platform/preferences.h"
#include "platform/secret_store.h"
#include "free_sessions.h"
#include "screen_open_meter.h"
#include "services/service_graph.h"
#include "ui/theme.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace ztl;
using namespace Qt::StringLiterals;

namespace {

constexpr int kRuns = 12;
constexpr double kGapTarget = 16;

// One fresh process: prints "floor <ms>", "gap <ms>", "ended <ms>" and "frame <ms>" (when the
// active view holds its rows).
int child(QApplication& app)
{
    Theme::applyTo(app);
    auto prefs = Preferences::inMemory();
    auto secrets = SecretStore::inMemory();
    ServiceGraph graph(*prefs, *secrets);
    Services& services = graph.services();
    services.api.setBaseURL(u"offline://nowhere"_s);
    FreeSessionCopy(*prefs).store(bench::freeSession(30, 10), 12);

    // A second of nothing first: what the process starts in the background is under way by then.
    const double floor = bench::idleFloorMs();

    QElapsedTimer clock;
    bench::GapMeter meter;
    meter.start();
    clock.start();
    auto* view = new FreeWorkoutView(services);
    view->resize(420, 820);
    view->show();
    double frameAt = -1;
    while (frameAt < 0 && clock.elapsed() < 30000) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (view->activeView()->isVisible() && view->activeView()->setRow(5006))
            frameAt = clock.nsecsElapsed() / 1e6;
    }
    bench::spin(2000);
    meter.stop();
    std::printf("floor %.3f\ngap %.3f\nended %.1f\nframe %.1f\n", floor, meter.longestMs(), meter.longestEndedAtMs(),
                frameAt);
    delete view;
    return frameAt < 0 ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0) {
        QApplication app(argc, argv);
        return child(app);
    }
    QCoreApplication app(argc, argv);
    std::vector<double> beyond, gaps, floors;
    double worstEnded = 0, worst = -1;
    for (int run = 0; run <= kRuns; ++run) {
        const auto report = bench::runChild(u"--child"_s, 60000);
        if (!report) {
            std::fprintf(stderr, "a run did not finish cleanly\n");
            return 2;
        }
        if (run == 0)
            continue; // the files' first reads from disk
        const double floor = report->value("floor"), gap = report->value("gap");
        floors.push_back(floor);
        gaps.push_back(gap);
        beyond.push_back(gap - floor);
        if (gap - floor > worst) {
            worst = gap - floor;
            worstEnded = report->value("ended");
        }
    }
    const double median = bench::median(beyond);
    std::printf("free workout, 30 exercises x 10 sets from its local copy, opened in a fresh process (%d runs): longest "
                "main-thread gap beyond the floor median %.1f ms, worst %.1f ms (ended at +%.0f ms), best %.1f ms "
                "(target < %.0f ms in every run); gap median %.1f ms, floor median %.1f ms  %s\n",
                kRuns, median, worst, worstEnded, *std::min_element(beyond.begin(), beyond.end()), kGapTarget,
                bench::median(gaps), bench::median(floors), worst < kGapTarget ? "ok" : "OVER TARGET");
    return worst < kGapTarget ? 0 : 1;
}
