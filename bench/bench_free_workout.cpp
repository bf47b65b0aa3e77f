// The free workout's local copy of a session of 30 exercises x 10 sets, in a settings file as the
// application keeps it: writing it (what the caller waits for: encoding and storing, the flush
// running on the preferences' worker; target under 5 ms), the same until it is on disk, and
// reading it back in a fresh settings object (reading, decoding; target under 5 ms). Medians of
// 200 runs, beside the share of the JSON encoding and parsing alone in the same run. Then a burst
// of ticks as a workout has them, with the event loop running: the main thread's longest stall
// beyond the caller's own wait (a rewrite of the file on the main thread shows here), beside the
// idle floor of the same run. Last, the copies of 100,000 sets decoded and written. Pass "small" or
// "large" to run one part only.
#include "free_sessions.h"
#include "screen_open_meter.h"
#include "free_workout/free_session_copy.h"
#include "models/session.h"
#include "platform/preferences.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

using namespace ztl;
using ztl::bench::median;

namespace {

Session bigSession(int exerciseCount = 30, int setCount = 10)
{
    return bench::freeSession(exerciseCount, setCount,
                              {true, QStringLiteral("Împins la piept "), std::numeric_limits<int>::max(), true});
}

// The copy of a session of 100,000 sets decoded as the screen's load does it (on a worker),
// beside the same on this thread and the shares of the JSON parse and of the records alone.
// Medians of 5 runs.
void decodeLargeCopies()
{
    struct Case {
        const char* name;
        int exercises, sets;
    };
    for (const Case c : {Case{"1 exercise x 100,000 sets", 1, 100'000}, Case{"10,000 exercises x 10 sets", 10'000, 10}}) {
        const QByteArray bytes = QJsonDocument(bigSession(c.exercises, c.sets).toJson()).toJson(QJsonDocument::Compact);
        std::vector<double> onWorker, here, parse, records;
        QElapsedTimer t;
        for (int i = 0; i < 5; ++i) {
            double workerMs = 0;
            // The decoded session is freed after the clock stops: the screen keeps it.
            std::thread worker([&] {
                QElapsedTimer w;
                w.start();
                const auto decoded = decodeReply<Session>(bytes);
                workerMs = decoded ? w.nsecsElapsed() / 1e6 : -1;
            });
            worker.join();
            onWorker.push_back(workerMs);
            t.start();
            const auto decoded = decodeReply<Session>(bytes);
            here.push_back(t.nsecsElapsed() / 1e6);
            if (!decoded)
                std::exit(1);
            t.start();
            const QJsonObject root = QJsonDocument::fromJson(bytes).object();
            parse.push_back(t.nsecsElapsed() / 1e6);
            t.start();
            if (!Session::fromJson(root))
                std::exit(1);
            records.push_back(t.nsecsElapsed() / 1e6);
        }
        std::printf("free workout copy, %s (%.1f MB of JSON), decoded: %.1f ms median on a fresh worker thread, "
                    "%.1f ms on this thread (the whole text parsed alone %.1f ms, its records alone %.1f ms)\n",
                    c.name, bytes.size() / 1e6, median(onWorker), median(here), median(parse), median(records));
        // A tick's write of the copy: what the caller waits for (the text is made on a worker),
        // and until it is stored.
        const Session session = bigSession(c.exercises, c.sets);
        auto prefs = Preferences::inMemory();
        std::vector<double> caller, stored;
        for (int i = 0; i < 5; ++i) {
            FreeSessionCopy copy(*prefs);
            t.start();
            copy.store(session, 12);
            caller.push_back(t.nsecsElapsed() / 1e6);
            if (copy.workoutID() != 12)
                std::exit(1);
            stored.push_back(t.nsecsElapsed() / 1e6);
        }
        std::printf("free workout copy, %s, written: %.2f ms median on the caller's thread (target < 16 ms), "
                    "stored after %.1f ms\n",
                    c.name, median(caller), median(stored));
    }
}

// The longest interval between ticks of a 1 ms timer on the main thread, less the time spent in
// `work` within it, while `work` runs every `everyMs`, `times` times (none: only the timer).
struct Stalls {
    double longestMs = 0;
    int over2Ms = 0; // stalls of more than 2 ms beyond the work
};
Stalls measureStalls(int times, int everyMs, const std::function<void()>& work)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, inWork = 0;
    Stalls out;
    QTimer meter;
    meter.setTimerType(Qt::PreciseTimer);
    meter.setInterval(1);
    QObject::connect(&meter, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const double stall = (now - last - inWork) / 1e6;
        out.longestMs = std::max(out.longestMs, stall);
        out.over2Ms += stall > 2;
        last = now;
        inWork = 0;
    });
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(everyMs);
    QEventLoop loop;
    int done = 0;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        if (done++ == times)
            return loop.quit();
        if (!work)
            return;
        const qint64 start = clock.nsecsElapsed();
        work();
        inWork += clock.nsecsElapsed() - start;
    });
    meter.start();
    ticks.start();
    loop.exec();
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList only = app.arguments().mid(1);
    if (only == QStringList{QStringLiteral("large")})
        return decodeLargeCopies(), 0;
    QTemporaryDir dir;
    auto prefs = Preferences::atFile(dir.filePath("settings.ini"));
    FreeSessionCopy copy(*prefs);
    const Session session = bigSession();
    constexpr int kRuns = 200;
    std::vector<double> writes, flushed, reads, encodes, parses;
    QElapsedTimer t;
    for (int i = 0; i < kRuns; ++i) {
        t.start();
        copy.store(session, 12);
        writes.push_back(t.nsecsElapsed() / 1e6);
        prefs->sync();
        flushed.push_back(t.nsecsElapsed() / 1e6);
        // Another process's view of the file: a fresh settings object each time.
        auto reopened = Preferences::atFile(dir.filePath("settings.ini"));
        FreeSessionCopy back(*reopened);
        t.start();
        const auto read = back.session();
        reads.push_back(t.nsecsElapsed() / 1e6);
        if (!read || *read != session) {
            std::fprintf(stderr, "the copy did not read back\n");
            return 1;
        }
        t.start();
        const QByteArray bytes = QJsonDocument(session.toJson()).toJson(QJsonDocument::Compact);
        encodes.push_back(t.nsecsElapsed() / 1e6);
        t.start();
        const auto parsed = Session::fromJson(QJsonDocument::fromJson(bytes).object());
        parses.push_back(t.nsecsElapsed() / 1e6);
        if (!parsed)
            return 1;
    }
    const qsizetype size = prefs->get(PrefKey<QByteArray>{QStringLiteral("ztl_free_session"), {}}).size();
    std::printf("free workout copy, 30 exercises x 10 sets (%lld bytes of JSON):\n", static_cast<long long>(size));
    std::printf("  write, what the caller waits for: %.2f ms median (target < 5 ms; encoding alone %.2f ms)\n",
                median(writes), median(encodes));
    std::printf("  write until flushed to disk: %.2f ms median\n", median(flushed));
    std::printf("  read back (read, decode): %.2f ms median (target < 5 ms; parsing and decoding alone %.2f ms)\n",
                median(reads), median(parses));

    // A tick every 20 ms, each storing the copy: what the main thread does beyond the stores.
    constexpr int kTicks = 150;
    const Stalls idle = measureStalls(kTicks, 20, {});
    const Stalls burst = measureStalls(kTicks, 20, [&] { copy.store(session); });
    prefs->sync();
    std::printf("  burst of %d ticks, one every 20 ms: longest main-thread stall beyond the stores %.2f ms, %d over "
                "2 ms (idle floor of this run %.2f ms, %d over 2 ms)\n",
                kTicks, burst.longestMs, burst.over2Ms, idle.longestMs, idle.over2Ms);
    if (!only.contains(QStringLiteral("small")))
        decodeLargeCopies();
    return 0;
}
