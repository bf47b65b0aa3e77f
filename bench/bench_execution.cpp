// The execution screen with a session of 12 exercises x 6 sets: from the decoded session_get
// reply to the first painted frame (target under 80 ms); the opening's first frame and longest
// main-thread gap beside the idle floor, also with 100,000 sets (1 x 100,000 and 10,000 x 10; first
// frame under 200 ms, memory under 300 MB); a keystroke in a set field to the window's repaint
// (target under 8 ms); one tick from the click to the repainted row, the request's round trip
// taken out (target under 8 ms), also in the exercise of 100,000 sets; the rest cover's frame
// while the ring animates (target under 4 ms a frame).
#include "api/api_client.h"
#include "devserver/devserver.h"
#include "execution/execution_operations.h"
#include "session/rest_popup_view.h"
#include "session/session_column.h"
#include "session/session_views.h"
#include "execution/workout_execution_view.h"
#include "models/session.h"
#include "platform/preferences.h"
#include "platform/secret_store.h"
#include "screen_open_meter.h"
#include "session_screen_bench.h"
#include "services/rest_timer.h"
#include "services/service_graph.h"
#include "ui/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPixmap>
#include <QPushButton>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

using namespace ztl;
using ztl::bench::median;
using namespace Qt::StringLiterals;

namespace {

QJsonObject sessionReply(int exerciseCount = 12, int setCount = 6)
{
    const QStringList names{"Împins la piept", "Genuflexiuni", "Îndreptări", "Tracțiuni", "Presă umeri", "Fandări",
                            "Ramat cu bara", "Flotări la paralele", "Extensii triceps", "Flexii biceps", "Plank", "Ridicări gambe"};
    const QStringList groups{"CHEST", "LEGS", "BACK", "BACK", "SHOULDERS", "LEGS", "BACK", "CHEST", "ARMS", "ARMS", "CORE", "LEGS"};
    QJsonArray exercises;
    qint64 setID = 1000;
    for (int i = 0; i < exerciseCount; ++i) {
        QJsonArray sets;
        QJsonArray lastSets;
        for (int n = 1; n <= setCount; ++n) {
            sets.append(QJsonObject{{"id", ++setID},
                                    {"set_number", n},
                                    {"target_reps", 12 - n},
                                    {"target_weight", QString::number(40 + 2.5 * n, 'f', 2)},
                                    {"status", "PENDING"}});
            if (n <= 6)
                lastSets.append(QJsonObject{{"set_number", n}, {"actual_reps", 12 - n}, {"actual_weight", QString::number(37.5 + 2.5 * n, 'f', 2)}});
        }
        exercises.append(QJsonObject{{"id", i + 1},
                                     {"exercise_id", 100 + i},
                                     {"exercise_order", i},
                                     {"name", names[i % 12]},
                                     {"muscle_group", groups[i % 12]},
                                     {"image_url", "uploads/exercises/" + QString::number(100 + i % 12) + ".jpg"},
                                     {"rest_seconds", 90},
                                     {"has_sets", 1},
                                     {"has_reps", 1},
                                     {"has_weight", 1},
                                     {"has_rest", qEnvironmentVariableIsEmpty("NOREST") ? 1 : 0},
                                     {"best_weight", 55},
                                     {"last_date", "2024-05-07"},
                                     {"sets", sets},
                                     {"last_sets", lastSets}});
    }
    return QJsonObject{{"id", 77}, {"workout_id", 501}, {"client_id", 201}, {"started_at", "2024-05-14 18:00:00"},
                       {"title", "Forță"}, {"exercises", exercises}};
}

// CPU time of the calling thread, so work of the service's thread and waiting are left out.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct TickFigures {
    double cpuMs = 0; // the main thread's, the request's client side included
    double wallMs = 0;
};

// Ticks and unticks the set `count` times; the rest a tick starts is stopped, and the screen it
// uncovers repainted, before the next click. The median main-thread CPU time from the click to
// the repainted row, and the wall time beside it.
TickFigures tickFigures(QApplication& app, Services& services, WorkoutExecutionView& view, qint64 setID, int count)
{
    // Built only near the viewport: scrolled to first, and again after each rest, whose end
    // takes the keyboard (and the column) to the first open set, which may drop the row.
    SessionSetRow* row = view.column()->scrollToSet(setID);
    app.processEvents();
    QPixmap rowFrame(row->size());
    const qint64 before = view.controller().sets().digest().completed;
    const auto settle = [&](bool completed) {
        while (view.controller().sets().busySetID() || (view.controller().sets().digest().completed > before) != completed)
            app.processEvents(QEventLoop::WaitForMoreEvents, 5);
        app.processEvents();
        row->render(&rowFrame);
    };
    std::vector<double> ticks;
    std::vector<double> walls;
    QElapsedTimer t;
    for (int i = 0; i < count; ++i) {
        const bool completing = i % 2 == 0;
        const double cpu = threadCpuMs();
        t.restart();
        row->tickButton()->click();
        app.processEvents();
        row->render(&rowFrame);
        settle(completing);
        ticks.push_back(threadCpuMs() - cpu);
        walls.push_back(double(t.nsecsElapsed()) / 1e6);
        services.rest.stop(true);
        for (int k = 0; k < 3; ++k)
            app.processEvents();
        row = view.column()->scrollToSet(setID);
        app.processEvents();
    }
    return {median(ticks), median(walls)};
}

// The client's share of a tick's request sent alone.
double requestCpuMs(QApplication& app, Services& services, qint64 setID)
{
    std::vector<double> requests;
    for (int i = 0; i < 60; ++i) {
        bool answered = false;
        QObject context;
        const double cpu = threadCpuMs();
        SetResult set;
        set.id = setID;
        execution::setComplete(services.api, execution::completionFor(set, u"8"_s, u"50"_s), 201, &context,
                               [&](auto) { answered = true; });
        while (!answered)
            app.processEvents(QEventLoop::WaitForMoreEvents, 5);
        requests.push_back(threadCpuMs() - cpu);
    }
    return median(requests);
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

    // The set actions are answered at once by a local service on a thread of its own, so its
    // work is not the screen's; the screen's own load is refused, so the session arrives
    // through the measured path only.
    QThread serverThread;
    serverThread.start();
    QObject serverSide;
    serverSide.moveToThread(&serverThread);
    std::unique_ptr<dev::DevServer> server;
    QMetaObject::invokeMethod(
        &serverSide,
        [&] {
            server = std::make_unique<dev::DevServer>();
            const auto ok = [](dev::RequestContext&) { return dev::Reply::success(); };
            for (const QString& action : {u"set_complete"_s, u"set_uncomplete"_s, u"rest_log"_s})
                server->addHandler(action, dev::Method::Post, dev::Access::Public, ok);
            if (server->start() == 0)
                server.reset();
        },
        Qt::BlockingQueuedConnection);
    const auto stopServer = [&] {
        QMetaObject::invokeMethod(&serverSide, [&] { server.reset(); }, Qt::BlockingQueuedConnection);
        serverThread.quit();
        serverThread.wait();
    };
    if (!server) {
        std::fprintf(stderr, "local web service did not start\n");
        stopServer();
        return 2;
    }
    services.api.setBaseURL(u"http://127.0.0.1:1"_s);

    // Opening: the screen is up (its own load refused) when the decoded session comes; 100,000
    // sets in one exercise and in ten thousand.
    struct OpenCase {
        const char* name;
        int exercises;
        int sets;
    };
    const OpenCase cases[] = {{"execution, 12 exercises x 6 sets, open", 12, 6},
                              {"execution, 1 exercise x 100,000 sets, open", 1, 100'000},
                              {"execution, 10,000 exercises x 10 sets, open", 10'000, 10}};
    QStringList only = app.arguments().mid(1);
    for (const OpenCase& c : cases) {
        const bool large = c.sets * c.exercises > 1000;
        if (!only.isEmpty() && !only.contains(large ? u"large"_s : u"small"_s))
            continue;
        // Decoded and digested as the reply's worker hands it over.
        PreparedSession prepared = PreparedSession::of(*Session::fromJson(sessionReply(c.exercises, c.sets)));
        auto* screen = new WorkoutExecutionView(services, ExecutionInputs{501, u"Forță"_s, 201, u"Ana Pop"_s});
        screen->resize(420, 800);
        screen->show();
        while (screen->controller().state().phase == LoadPhase::Loading)
            app.processEvents(QEventLoop::WaitForMoreEvents, 50);
        bench::spin(200);
        bench::resetPeakMemory();
        QWidget* opened = nullptr;
        const bench::OpenFigures f = bench::measureOpen(
            [&]() -> QWidget* {
                screen->controller().showSession(std::move(prepared));
                return screen;
            },
            &opened, 2000);
        bench::printOpen(c.name, f, large ? 200 : 100);
        std::printf("  peak memory %.0f MB (target < 300 MB)\n", bench::peakResidentMB());
        // A tick in the one exercise of 100,000 sets, its first set.
        if (c.exercises == 1) {
            services.api.setBaseURL(server->baseUrl().toString());
            const TickFigures tick = tickFigures(app, services, *screen, 1001, 20);
            const double request = requestCpuMs(app, services, 1001);
            services.api.setBaseURL(u"http://127.0.0.1:1"_s);
            std::printf("  tick to repainted row, request excluded: %.2f ms (target < 8 ms; main thread %.2f ms, %.2f ms wall)\n",
                        std::max(0.0, tick.cpuMs - request), tick.cpuMs, tick.wallMs);
        }
        delete opened;
    }
    if (!only.isEmpty() && !only.contains(u"small"_s)) {
        stopServer();
        return 0;
    }

    const QByteArray replyBytes = QJsonDocument(sessionReply()).toJson(QJsonDocument::Compact);
    WorkoutExecutionView view(services, ExecutionInputs{501, u"Forță"_s, 201, u"Ana Pop"_s});
    view.resize(420, 800);
    view.show();
    while (view.controller().state().phase == LoadPhase::Loading)
        app.processEvents(QEventLoop::WaitForMoreEvents, 50);

    // Open: decoding is the reply's share; the screen's share runs from the decoded record.
    QElapsedTimer t;
    t.start();
    auto decoded = Session::fromJson(QJsonDocument::fromJson(replyBytes).object());
    const double decode = double(t.nsecsElapsed()) / 1e6;
    if (!decoded) {
        std::fprintf(stderr, "session did not decode\n");
        return 2;
    }
    QPixmap frame(view.size());
    t.restart();
    view.controller().showSession(std::move(*decoded));
    app.processEvents();
    static_cast<QWidget&>(view).render(&frame);
    const double openToFrame = double(t.nsecsElapsed()) / 1e6;
    // The blocks below the fold follow the first frame.
    t.restart();
    app.processEvents();
    static_cast<QWidget&>(view).render(&frame);
    const double restOfBlocks = double(t.nsecsElapsed()) / 1e6;

    const double keystroke = bench::keystrokeMs(view.findChild<SessionSetRow*>(u"setRow_1002"_s)->weightField());

    // A set of the sixth exercise. The screen's share is the main thread's CPU time from the
    // click to the repainted row, less the client's share of the same request sent alone; the
    // wall time, waiting included, is shown beside it.
    services.api.setBaseURL(server->baseUrl().toString());
    const qint64 setID = 1000 + 5 * 6 + 3;
    const TickFigures tick = tickFigures(app, services, view, setID, 60);
    const double tickCpu = tick.cpuMs;
    const double requestCpu = requestCpuMs(app, services, setID);

    // The rest cover over the whole window while the ring eases to its new value.
    services.rest.start(90, u"Împins la piept"_s, true);
    app.processEvents();
    RestPopupView* cover = view.restPopup();
    QPixmap coverFrame(cover->size());
    std::vector<double> frames;
    for (int i = 0; i < 240; ++i) {
        if (i % 40 == 0)
            services.rest.adjust(i % 80 == 0 ? 15 : -15); // a new ring target starts the animation
        app.processEvents(QEventLoop::AllEvents, 16);
        t.restart();
        cover->render(&coverFrame);
        frames.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    services.rest.stop(true);
    stopServer();

    std::printf("execution, 12 exercises x 6 sets, decoding the session_get reply: %.1f ms (the reply's share)\n", decode);
    std::printf("execution, decoded session to first frame: %.1f ms (target < 80 ms)\n", openToFrame);
    std::printf("execution, the blocks below the fold and the next frame: %.1f ms\n", restOfBlocks);
    std::printf("execution, keystroke in a set field to the window's repaint: %.2f ms median (target < 8 ms)\n", keystroke);
    std::printf("execution, tick to repainted row, request excluded: %.2f ms (target < 8 ms; main thread %.2f ms, "
                "%.2f ms of it the request's client side; %.2f ms wall with the request and the wait)\n",
                std::max(0.0, tickCpu - requestCpu), tickCpu, requestCpu, tick.wallMs);
    std::printf("rest cover, frame while the ring animates: %.2f ms median, %.2f ms worst (target < 4 ms)\n", median(frames),
                *std::max_element(frames.begin(), frames.end()));
    return 0;
}
