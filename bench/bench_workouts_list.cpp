// The workouts list with 5,000 workouts: the filter and week grouping per keystroke (target
// under 2 ms), the filter applied to the list's rows of every week, and the first paint from the
// loaded list to a rendered frame (target under 50 ms). Then the screen itself against a local
// web service on its own thread: its opening with 5,000 workouts, a keystroke in its search end
// to end, and the longest main-thread gap while a list of 100,000 workouts, one of a 10 MB title
// and a replaced or emptied large list arrive (target under 16 ms beyond the floor). Last, in a
// fresh process, the peak memory while 100,000 workouts arrive (target under 300 MB) and the time
// until their rows are on screen (target under 400 ms), beside the memory before and a
// QJsonDocument parse of the same reply.
#include "devserver/devserver.h"
#include "platform/clock.h"
#include "platform/preferences.h"
#include "platform/secret_store.h"
#include "screen_open_meter.h"
#include "session_screen_bench.h"
#include "services/service_graph.h"
#include "ui/theme.h"
#include "ui/workout_list_model.h"
#include "workouts/workouts_list_filter.h"
#include "workouts/workouts_list_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMutex>
#include <QPixmap>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <numeric>

using namespace ztl;
using namespace Qt::StringLiterals;

namespace {

QList<int> everyEntry(const QList<WorkoutsListEntry>& entries)
{
    QList<int> all(entries.size());
    std::iota(all.begin(), all.end(), 0);
    return all;
}

QList<Workout> sampleWorkouts(QDate today, int count = 5000)
{
    const QStringList titles{"Piept + Triceps", "Spate + Biceps", "Picioare", "Forță – ziua A", "Umeri", "Full body", ""};
    const QStringList names{"Împins la piept, Fluturări", "Ramat, Tracțiuni", "Genuflexiuni, Îndreptări", "Presă, Ridicări laterale"};
    const QStringList groups{"CHEST,TRICEPS", "BACK,BICEPS", "LEGS,GLUTES", "SHOULDERS", "FULL_BODY"};
    const QStringList statuses{"SCHEDULED", "COMPLETED", "COMPLETED", "DRAFT", "CANCELLED", "IN_PROGRESS"};
    QList<Workout> out;
    for (int i = 0; i < count; ++i) {
        Workout w;
        w.id = count - i;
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

QByteArray replyOf(const QList<Workout>& workouts)
{
    QJsonArray array;
    for (const Workout& w : workouts)
        array.append(w.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// The local web service on a thread of its own, answering workouts_list with the bytes set last.
class ListServer {
public:
    ListServer()
    {
        m_thread.start();
        m_side.moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            &m_side,
            [this] {
                m_server = std::make_unique<dev::DevServer>();
                m_server->addHandler(u"workouts_list"_s, dev::Method::Get, dev::Access::Public, [this](dev::RequestContext&) {
                    QMutexLocker lock(&m_mutex);
                    return dev::Reply::bytes(m_body, "application/json");
                });
                if (m_server->start() == 0)
                    m_server.reset();
            },
            Qt::BlockingQueuedConnection);
    }
    ~ListServer()
    {
        QMetaObject::invokeMethod(&m_side, [this] { m_server.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    bool running() const { return m_server != nullptr; }
    QString baseUrl() const { return m_server->baseUrl().toString(); }
    void serve(QByteArray body)
    {
        QMutexLocker lock(&m_mutex);
        m_body = std::move(body);
    }

private:
    QThread m_thread;
    QObject m_side;
    QMutex m_mutex;
    QByteArray m_body;
    std::unique_ptr<dev::DevServer> m_server;
};

// When a list's viewport first painted, from `clock`'s start.
class ListFrame : public QObject {
public:
    QElapsedTimer clock;
    double at = -1;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (at < 0 && event->type() == QEvent::Paint)
            at = double(clock.nsecsElapsed()) / 1e6;
        return false;
    }
};

// Runs the loop until `done` or 60 s.
template <class Done>
bool spinUntil(Done done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// The screen against the local service: each load past the 60 s throttle.
struct ListScreen {
    ListServer& server;
    Services& services;
    FakeClock& clock;

    // A load of `body` on the shown screen: the main thread's longest gap from the load to
    // 1 s after the model holds `rows` rows, and the time until it does.
    std::pair<double, double> reload(WorkoutsListView& view, QByteArray body, int rows)
    {
        server.serve(std::move(body));
        clock.advance(61'000);
        bench::GapMeter meter;
        QElapsedTimer t;
        meter.start();
        t.start();
        const auto before = view.controller().state().lastLoaded;
        view.controller().load();
        spinUntil([&] { return view.controller().state().lastLoaded != before && view.model().weeks().rowCount() >= rows; });
        const double arrived = double(t.nsecsElapsed()) / 1e6;
        bench::spin(1000);
        meter.stop();
        return {meter.longestMs(), arrived};
    }
};

// The graph's services on a clock of the benchmark's.
Services withClock(const Services& g, FakeClock& clock)
{
    return Services{g.prefs,  g.secrets,       g.api,  g.auth,    g.rest,   g.images, g.broadcasts,
                    clock,    g.lifecycle,     g.notifications, g.push, g.haptics, g.health, g.workoutDetails,
                    g.navigator, g.localNotifications, g.exerciseLibrary};
}

// A fresh process: the screen shown empty, then 100,000 workouts arriving. Prints the resident
// memory before the load (its floor), the peak until the rows are on screen and a second after,
// when they were, and a QJsonDocument parse of the same reply alone (the time's floor).
int memoryChild(QApplication& app)
{
    Theme::applyTo(app);
    ListServer server;
    if (!server.running())
        return 2;
    auto prefs = Preferences::inMemory();
    auto secrets = SecretStore::inMemory();
    ServiceGraph graph(*prefs, *secrets);
    const QDateTime now = QDateTime::currentDateTime();
    FakeClock clock(now);
    Services services = withClock(graph.services(), clock);
    services.api.setBaseURL(server.baseUrl());
    ListScreen screen{server, services, clock};
    server.serve("[]");
    auto* view = new WorkoutsListView(services, {});
    view->resize(420, 860);
    view->show();
    spinUntil([&] { return view->controller().state().phase != LoadPhase::Loading; });
    QByteArray large = replyOf(sampleWorkouts(now.date(), 100'000));
    QElapsedTimer t;
    t.start();
    const bool parsed = !QJsonDocument::fromJson(large).isNull();
    const double parseMs = double(t.nsecsElapsed()) / 1e6;
    const double megabytes = double(large.size()) / 1e6;
    bench::spin(200);
    malloc_trim(0);
    const double before = bench::residentMB();
    bench::resetPeakMemory();
    const double at = screen.reload(*view, std::move(large), 100'000).second;
    std::printf("reply %.1f\nbefore %.1f\npeak %.1f\nrows %.1f\nparse %.1f\n", megabytes, before,
                bench::peakResidentMB(), at, parseMs);
    delete view;
    return parsed ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && qstrcmp(argv[1], "--memory-child") == 0) {
        QApplication app(argc, argv);
        return memoryChild(app);
    }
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

    ListServer server;
    if (!server.running()) {
        std::fprintf(stderr, "local web service did not start\n");
        return 2;
    }
    auto prefs = Preferences::inMemory();
    auto secrets = SecretStore::inMemory();
    ServiceGraph graph(*prefs, *secrets);
    FakeClock clock(now);
    Services services = withClock(graph.services(), clock);
    services.api.setBaseURL(server.baseUrl());
    ListScreen screen{server, services, clock};

    // Opening: the screen sends its load, the reply of 5,000 workouts fills it. Its first frame
    // is the loading page; the list's own first frame follows the reply.
    const QByteArray five = replyOf(workouts);
    server.serve(five);
    for (int run = 0; run < 3; ++run) {
        clock.advance(61'000);
        ListFrame listFrame;
        const auto f = bench::measureOpen(
            [&]() -> QWidget* {
                listFrame.clock.start();
                auto* opened = new WorkoutsListView(services, {});
                opened->resize(420, 860);
                opened->list()->viewport()->installEventFilter(&listFrame);
                return opened;
            },
            nullptr, 2000);
        bench::printOpen("workouts list screen, 5000 workouts", f);
        std::printf("  the list's own first frame %.1f ms after the open (the reply's decoding on a worker included)\n",
                    listFrame.at);
    }

    // The list arriving into a shown screen, then replaced, then the screen's search.
    auto* view = new WorkoutsListView(services, {});
    view->resize(420, 860);
    view->show();
    spinUntil([&] { return view->controller().state().phase != LoadPhase::Loading; });
    {
        const auto [gap, at] = screen.reload(*view, replyOf(sampleWorkouts(now.date(), 5000).mid(7)), 100);
        std::printf("workouts list screen, 5000 workouts replaced by 4993 others: longest main-thread gap %.1f ms "
                    "(target < 16 ms beyond the floor), rows after %.0f ms\n", gap, at);
    }
    const double floor = bench::idleFloorMs();
    std::printf("workouts list screen: idle floor %.1f ms\n", floor);

    // Keystrokes in the search field: from the key to the window's repaint of the list, and the
    // main thread's longest gap around it.
    {
        auto* search = view->findChild<QLineEdit*>(u"searchField"_s);
        view->activateWindow();
        search->setFocus();
        QApplication::processEvents();
        QList<double> walls, gaps;
        const QString word = u"piept"_s;
        for (int r = 0; r < 6; ++r) {
            for (int i = 0; i < 2 * word.size(); ++i) {
                const bool typing = i < word.size();
                bench::GapMeter meter;
                meter.start();
                walls.append(bench::keyToRepaintMs(search, typing ? Qt::Key(word.at(i).toUpper().unicode()) : Qt::Key_Backspace,
                                                   typing ? QString(word.at(i)) : QString()));
                bench::spin(30);
                meter.stop();
                gaps.append(meter.longestMs());
            }
        }
        std::printf("workouts list screen, 5000 workouts: a keystroke in the search to the window's repaint, median %.1f ms, "
                    "worst %.1f ms (target < 8 ms); longest main-thread gap around it median %.1f ms, worst %.1f ms\n",
                    median(walls), *std::max_element(walls.begin(), walls.end()), median(gaps),
                    *std::max_element(gaps.begin(), gaps.end()));
    }

    // Hardening: 100,000 workouts, then one workout of a 10 MB title, then the large list emptied.
    {
        const QByteArray large = replyOf(sampleWorkouts(now.date(), 100'000));
        const auto [gap, at] = screen.reload(*view, large, 100'000);
        std::printf("workouts list screen, 100000 workouts (%.1f MB reply): longest main-thread gap %.1f ms, floor %.1f ms "
                    "(target < 16 ms beyond it), rows after %.0f ms; peak memory %.0f MB\n",
                    double(large.size()) / 1e6, gap, floor, at, bench::peakResidentMB());
    }
    {
        Workout titled = workouts.first();
        titled.title = QString(10'000'000, u'a');
        const auto [gap, at] = screen.reload(*view, replyOf({titled}), 2);
        std::printf("workouts list screen, the 100000 replaced by one workout of a 10 MB title: longest main-thread gap %.1f ms "
                    "(target < 16 ms beyond the floor), rows after %.0f ms\n", gap, at);
        QPixmap frame(view->size());
        QElapsedTimer t;
        t.start();
        view->render(&frame);
        std::printf("workouts list screen, the 10 MB title row painted in %.1f ms\n", double(t.nsecsElapsed()) / 1e6);
    }
    {
        const QByteArray large = replyOf(sampleWorkouts(now.date(), 50'000));
        screen.reload(*view, large, 50'000);
        const auto [gap, at] = screen.reload(*view, "[]", 0);
        std::printf("workouts list screen, a list of 50000 workouts (%.1f MB reply) emptied: longest main-thread gap %.1f ms "
                    "(target < 16 ms beyond the floor)\n", double(large.size()) / 1e6, gap);
    }
    delete view;

    // The memory of 100,000 workouts, in a process of its own: the peaks above are the sum of
    // everything this one did.
    {
        const auto report = bench::runChild(u"--memory-child"_s, 120000);
        if (!report) {
            std::fprintf(stderr, "the memory run did not finish cleanly\n");
            return 1;
        }
        const double peak = report->value("peak"), rows = report->value("rows");
        std::printf("workouts list screen, 100000 workouts (%.1f MB reply) in a fresh process: peak memory %.0f MB, "
                    "%.0f MB before the load (target < 300 MB); rows on screen after %.0f ms (target < 400 ms), a "
                    "QJsonDocument parse of the reply alone %.0f ms  %s\n",
                    report->value("reply"), peak, report->value("before"), rows, report->value("parse"),
                    peak < 300 && rows < 400 ? "ok" : "OVER TARGET");
    }
    return sink > 0 ? 0 : 1;
}
