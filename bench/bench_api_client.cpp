// 1,000 sequential GETs of a small reply from the local web service: through APIClient, and
// through a bare QNetworkAccessManager loop, in one run.
#include "api/api_client.h"
#include "devserver/devserver.h"
#include "models/account.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace ztl;
using namespace Qt::StringLiterals;

namespace {

// Times one batch of requests through two senders and turns the two medians into an exit code.
// Each sender is a callable that sends one request and calls a continuation when it is answered,
// so runSequential can drive either without knowing which. It runs its own event loop, so a call
// blocks until the batch ends. Exit 0 means the client's median is at most 1.2 times the bare one,
// 1 that it is over, 2 that the service did not start.
constexpr int kRequests = 1000;

// Runs `count` requests one after the other; `one(next)` sends one and calls next when done.
double runSequential(int count, const std::function<void(std::function<void()>)>& one)
{
    QEventLoop loop;
    int left = count;
    // Called count + 1 times: with 50, calls 1 to 50 send a request and call 51 finds left at 0
    // and quits. The references stay valid because exec() below does not return before that.
    std::function<void()> next = [&] {
        if (left-- == 0)
            return loop.quit();
        one(next);
    };
    QElapsedTimer timer;
    timer.start();
    // Queued so that the first call runs inside exec(); a quit() made before the loop starts, as
    // with a count of 0, would be lost.
    QMetaObject::invokeMethod(&loop, next, Qt::QueuedConnection);
    loop.exec();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    dev::DevServer server;
    if (!server.loadSampleData() || server.start() == 0) {
        std::fprintf(stderr, "local web service did not start\n");
        return 2;
    }
    const QString base = server.baseUrl().toString();
    auto prefs = Preferences::inMemory();
    Preferences::setShared(prefs.get());

    QNetworkAccessManager bare;
    const QUrl url(base + u"/api.php?action=legal_versions"_s);
    auto bareOne = [&](std::function<void()> next) {
        QNetworkRequest request(url);
        request.setTransferTimeout(30000);
        QNetworkReply* reply = bare.get(request);
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, next] {
            // The body is read before next() so both paths pay for taking the data, and an empty
            // one still calls next() to keep the batch going.
            const QByteArray body = reply->readAll();
            reply->deleteLater();
            if (body.isEmpty())
                std::fprintf(stderr, "empty reply\n");
            next();
        });
    };

    APIClient api(*prefs);
    api.setBaseURL(base);
    QObject context;
    auto clientOne = [&](std::function<void()> next) {
        api.get<LegalVersionsResponse>(u"legal_versions"_s, {}, &context, [next](Result<LegalVersionsResponse> r) {
            if (!r)
                std::fprintf(stderr, "failed: %s\n", qPrintable(r.error().errorDescription()));
            next();
        });
    };

    // Warm up both paths, then alternate rounds so that drift hits both alike.
    runSequential(50, bareOne);
    runSequential(50, clientOne);
    std::vector<double> bareTimes;
    std::vector<double> clientTimes;
    for (int round = 0; round < 9; ++round) {
        bareTimes.push_back(runSequential(kRequests, bareOne));
        clientTimes.push_back(runSequential(kRequests, clientOne));
    }
    std::sort(bareTimes.begin(), bareTimes.end());
    std::sort(clientTimes.begin(), clientTimes.end());
    // With nine rounds this is index 4, the fifth smallest.
    const double b = bareTimes[bareTimes.size() / 2];
    const double c = clientTimes[clientTimes.size() / 2];
    const double ratio = c / b;
    std::printf("%d sequential GETs: bare QNetworkAccessManager %.1f ms, APIClient %.1f ms, ratio %.2f  %s\n",
                kRequests, b, c, ratio, ratio <= 1.2 ? "ok (<= 1.2)" : "OVER TARGET (1.2)");
    // prefs dies when main returns, so the shared raw pointer is cleared first.
    Preferences::setShared(nullptr);
    return ratio <= 1.2 ? 0 : 1;
}
