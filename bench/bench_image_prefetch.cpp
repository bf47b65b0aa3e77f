// 120 photo-like 1200x900 JPEGs prefetched from the local web service into a fresh image cache:
// images per second, and the GUI thread's longest stall while the prefetch runs (a 1 ms timer
// records the largest gap between its ticks), beside the longest gap of the same meter on an idle
// loop in the same run (the floor; target under 16 ms beyond it). The service answers from its
// own thread, as a remote one would, so that only the client's work lands on the measured thread.
#include "api/api_client.h"
#include "devserver/devserver.h"
#include "screen_open_meter.h"
#include "ui/image_cache.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace ztl;
using namespace Qt::StringLiterals;

namespace {

constexpr int kImages = 120;
constexpr int kRounds = 5;
constexpr double kStallTargetMs = 16.0;

// Gradients, shapes and grain, so that the file has a photo's size and decoding cost.
QByteArray photo(int seed)
{
    QRandomGenerator rng(quint32(seed) + 1);
    QImage image(1200, 900, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 1200, 900);
    sky.setColorAt(0, QColor::fromHsv(int(rng.bounded(360)), 120, 230));
    sky.setColorAt(1, QColor::fromHsv(int(rng.bounded(360)), 200, 90));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 40; ++i) {
        painter.setBrush(QColor::fromHsv(int(rng.bounded(360)), 160, 200, 160));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(rng.bounded(1200.0), rng.bounded(900.0)), 20.0 + rng.bounded(200.0),
                            20.0 + rng.bounded(200.0));
    }
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = int(rng.bounded(24)) - 12;
            const QRgb p = line[x];
            line[x] = qRgb(std::clamp(qRed(p) + grain, 0, 255), std::clamp(qGreen(p) + grain, 0, 255),
                           std::clamp(qBlue(p) + grain, 0, 255));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}

struct Round {
    double seconds = 0;
    double longestStallMs = 0;
    bool complete = false;
};

Round prefetchRound(const QList<std::optional<QUrl>>& urls)
{
    MemoryImageCache cache;
    Round round;
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 lastTick = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.nsecsElapsed();
        round.longestStallMs = std::max(round.longestStallMs, (now - lastTick) / 1e6);
        lastTick = now;
        if (cache.addresses().size() == urls.size()) {
            round.seconds = now / 1e9;
            round.complete = true;
            loop.quit();
        }
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);

    clock.start();
    ticker.start();
    cache.prefetch(urls); // the call itself counts as a stall until the first tick
    loop.exec();
    return round;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);

    std::vector<int> seeds(kImages);
    for (int i = 0; i < kImages; ++i)
        seeds[size_t(i)] = i;
    const QList<QByteArray> files = QtConcurrent::blockingMapped<QList<QByteArray>>(seeds, photo);
    qint64 totalBytes = 0;
    for (const QByteArray& file : files)
        totalBytes += file.size();

    QThread serverThread;
    serverThread.setObjectName(u"local web service"_s);
    auto* server = new dev::DevServer;
    for (int i = 0; i < kImages; ++i) {
        const QByteArray body = files[i];
        server->addPathHandler(u"/photos/%1.jpg"_s.arg(i), dev::Method::Get, [body](dev::RequestContext&) {
            dev::Reply reply;
            reply.body = body;
            reply.contentType = "image/jpeg";
            return reply;
        });
    }
    server->moveToThread(&serverThread);
    serverThread.start();
    quint16 port = 0;
    QMetaObject::invokeMethod(server, [&] { port = server->start(); }, Qt::BlockingQueuedConnection);
    if (port == 0) {
        std::fprintf(stderr, "local web service did not start\n");
        return 2;
    }

    auto prefs = Preferences::inMemory();
    Preferences::setShared(prefs.get());
    APIClient api(*prefs);
    api.setBaseURL(u"http://127.0.0.1:%1"_s.arg(port));
    APIClient::setShared(&api);

    QList<std::optional<QUrl>> urls;
    for (int i = 0; i < kImages; ++i)
        urls.append(QUrl(api.baseURL() + u"/photos/%1.jpg"_s.arg(i)));

    prefetchRound(urls.mid(0, 8)); // warm up: connections, workers, the JPEG plugin
    std::vector<double> rates;
    double worstStall = 0;
    double floor = 0;
    bool complete = true;
    for (int r = 0; r < kRounds; ++r) {
        // Each round beside an idle second of its own: load on the machine meets both.
        floor = std::max(floor, bench::idleFloorMs());
        const Round round = prefetchRound(urls);
        complete = complete && round.complete;
        rates.push_back(kImages / round.seconds);
        worstStall = std::max(worstStall, round.longestStallMs);
    }
    std::sort(rates.begin(), rates.end());
    const double rate = rates[rates.size() / 2];
    const bool ok = complete && worstStall - floor < kStallTargetMs;
    std::printf("prefetch of %d JPEGs 1200x900 (%.0f KB each): %.1f images/s (median of %d), "
                "longest GUI-thread stall %.2f ms, idle floor %.2f ms, %.2f ms beyond it  %s\n",
                kImages, totalBytes / 1024.0 / kImages, rate, kRounds, worstStall, floor, worstStall - floor,
                !complete ? "INCOMPLETE" : ok ? "ok (< 16 ms)" : "OVER TARGET (16 ms)");

    APIClient::setShared(nullptr);
    Preferences::setShared(nullptr);
    QMetaObject::invokeMethod(server, [server] { delete server; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    return ok ? 0 : 1;
}
