// The free workout screen opened on its local copy (the web service unreachable): 30 exercises x
// 10 sets (first frame under 100 ms, longest main-thread gap under 16 ms beyond the idle floor)
// and 100,000 sets (1 x 100,000 and 10,000 x 10; first frame under 200 ms; the copy's decoding,
// on a worker for a long one, is measured alone too, and the screen's own part from the moment
// the session reaches it; memory under 300 MB); a keystroke in a set field to the window's repaint (target under 8 ms).
// Pass "small" or "large" to run one group of cases only.
#include "free_workout/free_active_view.h"
#include "free_workout/free_session_copy.h"
#include "free_workout/free_workout_controller.h"
#include "free_workout/free_workout_view.h"
#include "models/session.h"
#include "platform/preferences.h"
#include "platform/secret_store.h"
#include "free_sessions.h"
#include "screen_open_meter.h"
#include "session_screen_bench.h"
#include "services/service_graph.h"
#include "session/session_column.h"
#include "session/session_views.h"
#include "ui/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>

#include <algorithm>
#include <malloc.h>
#include <cstdio>
#include <vector>

using namespace ztl;
using namespace Qt::StringLiterals;

namespace {

// Notes the first paint of the screen's active view, once it is on screen.
class ActiveFirstFrame : public QObject {
public:
    ActiveFirstFrame(FreeWorkoutView& view, QElapsedTimer& clock) : m_view(view), m_clock(clock) {}
    double frameAt = -1;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        if (frameAt < 0 && event->type() == QEvent::Paint && w && m_view.activeView()->isVisible()
            && (w == m_view.activeView() || m_view.activeView()->isAncestorOf(w))) {
            QTimer::singleShot(0, this, [this] {
                if (frameAt < 0)
                    frameAt = m_clock.nsecsElapsed() / 1e6;
            });
        }
        return false;
    }

private:
    FreeWorkoutView& m_view;
    QElapsedTimer& m_clock;
};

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
    // Nothing answers, at once and without a resend (a refused connection is resent after a
    // pause): the screen falls back to its local copy.
    services.api.setBaseURL(u"offline://nowhere"_s);

    struct OpenCase {
        const char* name;
        int exercises;
        int sets;
    };
    const OpenCase cases[] = {{"free workout, 30 exercises x 10 sets from its local copy, open", 30, 10},
                              {"free workout, 1 exercise x 100,000 sets from its local copy, open", 1, 100'000},
                              {"free workout, 10,000 exercises x 10 sets from its local copy, open", 10'000, 10}};
    const QStringList only = app.arguments().mid(1);
    // Without a copy: the share of the unreachable web service alone (the application has
    // talked to it before the screen opens, as here).
    {
        QElapsedTimer t;
        t.start();
        FreeWorkoutView view(services);
        view.resize(420, 820);
        view.show();
        while (view.controller().state().phase == LoadPhase::Loading)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        const double first = t.nsecsElapsed() / 1e6;
        t.restart();
        view.controller().load();
        while (view.controller().state().phase == LoadPhase::Loading)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        std::printf("free workout, no copy: the web service found unreachable after %.1f ms (%.1f ms the first time)\n",
                    t.nsecsElapsed() / 1e6, first);
    }
    for (const OpenCase& c : cases) {
        const bool large = c.exercises * c.sets > 1000;
        if (!only.isEmpty() && !only.contains(large ? u"large"_s : u"small"_s))
            continue;
        FreeSessionCopy(*prefs).store(bench::freeSession(c.exercises, c.sets), 12);
        // Reading the copy is the controller's share of the open: measured alone.
        QElapsedTimer read;
        read.start();
        const bool readBack = FreeSessionCopy(*prefs).session().has_value();
        const double readMs = read.nsecsElapsed() / 1e6;
        if (!readBack)
            return 1;
        // What that read freed goes back to the system: the open's peak is its own (its decoding
        // on a worker allocates in that thread's own heap, not in what the read left here).
        malloc_trim(0);
        const double floor = bench::idleFloorMs();
        bench::resetPeakMemory();
        QElapsedTimer clock;
        bench::GapMeter meter;
        meter.start();
        clock.start();
        auto* view = new FreeWorkoutView(services);
        // When the decoded copy reaches the screen (a long one is decoded on a worker).
        double sessionAt = -1;
        QObject::connect(&view->controller(), &FreeWorkoutController::changed, view, [&] {
            if (sessionAt < 0 && view->controller().sets().session())
                sessionAt = clock.nsecsElapsed() / 1e6;
        });
        ActiveFirstFrame first(*view, clock);
        qApp->installEventFilter(&first);
        view->resize(420, 820);
        view->show();
        while (first.frameAt < 0 && clock.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        bench::spin(2000);
        meter.stop();
        qApp->removeEventFilter(&first);
        bench::OpenFigures f;
        f.firstFrameMs = first.frameAt;
        f.longestGapMs = meter.longestMs();
        f.longestGapEndedAtMs = meter.longestEndedAtMs();
        f.floorMs = floor;
        bench::printOpen(c.name, f, large ? 200 : 100);
        std::printf("  reading the copy alone on this thread %.1f ms; the session on the screen after %.1f ms, the "
                    "screen's own part from there to the first frame %.1f ms; peak memory %.0f MB (target < 300 MB)\n",
                    readMs, sessionAt, first.frameAt - sessionAt, bench::peakResidentMB());
        if (!large) {
            // The first pending set, on screen.
            const qint64 setID = view->controller().sets().session()->exercises->at(0).setResults.at(c.sets / 2).id;
            SessionSetRow* row = view->activeView()->setRow(setID);
            if (row)
                std::printf("free workout, 30 x 10, keystroke in a set field to the window's repaint: %.2f ms median "
                            "(target < 8 ms)\n",
                            bench::keystrokeMs(row->weightField()));
        }
        delete view;
        FreeSessionCopy(*prefs).clear();
        // What the screen left to the event loop goes before the next case's floor.
        bench::spin(500);
    }
    return 0;
}
