// Large workouts_list replies through APIClient: the main thread's longest gap (a 1 ms timer)
// while a reply is fetched and decoded, beside a bare QNetworkAccessManager fetch of the same
// body; and the time from request to records against decoding the fetched body on the main
// thread. The body comes from a small server on a thread of its own.
#include "api/api_client.h"
#include "models/workout.h"
#include "sample_replies.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace ztl;
using namespace Qt::StringLiterals;

namespace {

constexpr int kRuns = 7;
constexpr double kGapTargetMs = 16.0;
constexpr double kTimeTargetRatio = 1.2;

// Answers every request with the same body, keeping the connection alive.
class BodyServer : public QTcpServer {
public:
    QByteArray body;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
            *received += socket->readAll();
            while (received->contains("\r\n\r\n")) {
                received->remove(0, received->indexOf("\r\n\r\n") + 4);
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                              + QByteArray::number(body.size()) + "\r\n\r\n");
                socket->write(body);
            }
        });
    }
};

// The longest stretch between two ticks of a 1 ms timer on the main thread.
class GapMeter {
public:
    GapMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        m_timer.callOnTimeout([this] { tick(); });
    }
    void start()
    {
        m_worst = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    double stopMs()
    {
        tick();
        m_timer.stop();
        return m_worst / 1e6;
    }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_worst = std::max(m_worst, now - m_last);
        m_last = now;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_worst = 0;
};

struct Run {
    double gapMs;
    double totalMs;
};

// One fetch: `send(done)` starts it and calls done when the records (or bytes) are in.
Run measure(GapMeter& meter, const std::function<void(std::function<void()>)>& send)
{
    QEventLoop loop;
    QElapsedTimer clock;
    double total = 0;
    meter.start();
    clock.start();
    send([&] {
        total = clock.nsecsElapsed() / 1e6;
        // Whatever the completion left behind is freed before the gap is read.
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
    });
    loop.exec();
    return {meter.stopMs(), total};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    auto prefs = Preferences::inMemory();
    Preferences::setShared(prefs.get());

    QThread serverThread;
    BodyServer server;
    server.moveToThread(&serverThread);
    serverThread.start();
    quint16 port = 0;
    QMetaObject::invokeMethod(&server, [&] {
        server.listen(QHostAddress::LocalHost);
        port = server.serverPort();
    }, Qt::BlockingQueuedConnection);
    const QString base = u"http://127.0.0.1:"_s + QString::number(port);
    const QUrl url(base + u"/api.php?action=workouts_list"_s);

    QNetworkAccessManager bare;
    APIClient api(*prefs);
    api.setBaseURL(base);
    QObject context;
    GapMeter meter;

    auto bareFetch = [&](bool decode) {
        return [&, decode](std::function<void()> done) {
            QNetworkReply* reply = bare.get(QNetworkRequest(url));
            QObject::connect(reply, &QNetworkReply::finished, reply, [reply, decode, done] {
                reply->deleteLater();
                const QByteArray body = reply->readAll();
                if (decode) {
                    auto records = decodeListReply<Workout>(body);
                    if (!records)
                        std::fprintf(stderr, "on-thread decode failed\n");
                    // Freed off the main thread, as the client's records are.
                    disposeInBackground(std::move(records));
                }
                done();
            });
        };
    };
    auto clientFetch = [&](std::function<void()> done) {
        api.get<QList<Workout>>(u"workouts_list"_s, {}, &context, [done](Result<QList<Workout>> r) {
            if (!r)
                std::fprintf(stderr, "failed: %s\n", qPrintable(r.error().errorDescription()));
            // A screen's model takes the records and hands the ones it replaces to a worker.
            disposeInBackground(std::move(r));
            done();
        });
    };

    bool ok = true;
    const struct {
        const char* name;
        qsizetype bytes;
    } sizes[] = {{"25 MB", 25 * 1024 * 1024}, {"1 MB", 1024 * 1024}, {"100 KB", 100 * 1024}};
    const QByteArray sample = bench::workoutsList(100, 6);
    for (const auto& size : sizes) {
        const int workouts = std::max(1, int(size.bytes * 100 / sample.size()));
        const QByteArray body = bench::workoutsList(workouts, 6);
        QMetaObject::invokeMethod(&server, [&] { server.body = body; }, Qt::BlockingQueuedConnection);

        std::vector<double> bareGaps, clientGaps, onThreadTimes, clientTimes;
        measure(meter, bareFetch(false)); // warm-up: connection, first allocations
        measure(meter, clientFetch);
        for (int run = 0; run < kRuns; ++run) {
            bareGaps.push_back(measure(meter, bareFetch(false)).gapMs);
            const Run client = measure(meter, clientFetch);
            clientGaps.push_back(client.gapMs);
            clientTimes.push_back(client.totalMs);
            onThreadTimes.push_back(measure(meter, bareFetch(true)).totalMs);
        }
        const double gap = median(clientGaps);
        const bool gapOk = gap < kGapTargetMs;
        std::printf("workouts_list %-6s (%6.2f MiB, %5d workouts): longest main-thread gap APIClient %6.1f ms, "
                    "bare fetch %6.1f ms  %s\n",
                    size.name, body.size() / 1048576.0, workouts, gap, median(bareGaps),
                    gapOk ? "ok (< 16 ms)" : "OVER TARGET (16 ms)");
        ok = ok && gapOk;
        if (size.bytes >= 25 * 1024 * 1024) {
            const double client = median(clientTimes);
            const double onThread = median(onThreadTimes);
            const double ratio = client / onThread;
            const bool timeOk = ratio <= kTimeTargetRatio;
            std::printf("  request to records: APIClient %.1f ms, decoded on the main thread %.1f ms, ratio %.2f  %s\n",
                        client, onThread, ratio, timeOk ? "ok (<= 1.2)" : "OVER TARGET (1.2)");
            ok = ok && timeOk;
        }
    }

    // Where the worker starts to pay: parsing and decoding on the main thread, by body size.
    std::printf("decode on the main thread:");
    for (const qsizetype bytes : {qsizetype(64 * 1024), qsizetype(128 * 1024), kWorkerDecodeBytes,
                                  qsizetype(512 * 1024)}) {
        const QByteArray body = bench::workoutsList(std::max(1, int(bytes * 100 / sample.size())), 6);
        std::vector<double> times;
        for (int run = 0; run < 21; ++run) {
            QElapsedTimer clock;
            clock.start();
            auto records = decodeListReply<Workout>(body);
            records = {};
            times.push_back(clock.nsecsElapsed() / 1e6);
        }
        std::printf("  %lld KiB %.2f ms", static_cast<long long>(bytes / 1024), median(times));
    }
    std::printf("  (worker from %lld KiB)\n", static_cast<long long>(kWorkerDecodeBytes / 1024));

    QMetaObject::invokeMethod(&server, [&] { server.close(); }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    Preferences::setShared(nullptr);
    return ok ? 0 : 1;
}
