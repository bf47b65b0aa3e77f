// Process start to the first finished frame (painted and flushed), for the application and two
// floors started the same way in the same run: an empty window and a window showing one line of
// text in the application's font. The application starts twice: as on a first start (nothing
// stored, the splash due) and as a returning user's (settings kept, a stored sign-in, the splash
// shown an hour ago, so none). Runs are interleaved, so load on the machine meets all four;
// medians are reported. Peak memory: the application once its sign-in screen is on screen
// against the one-line window at its first frame.
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr double kFrameTarget = 1.2;  // application / one-line window, to the finished frame
constexpr double kMemoryTarget = 1.4; // application at the sign-in screen / one-line window

struct Run {
    double frameMs = -1;  // process start to the first finished frame
    double peakMiB = -1;  // peak resident memory at the last report
};

std::optional<qint64> reported(const QByteArray& out, const QByteArray& key)
{
    const qsizetype at = out.indexOf(key + ' ');
    if (at < 0)
        return std::nullopt;
    bool ok = false;
    const qint64 value = out.mid(at + key.size() + 1).split('\n').first().trimmed().toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// From just before the process is started to the moment it reports its first finished frame
// (both on the monotonic clock); the teardown after it does not count. `last` names the report
// whose peak memory is taken.
Run runOnce(const QString& program, const QStringList& args, const QByteArray& last = "first-frame")
{
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    const auto started = std::chrono::steady_clock::now().time_since_epoch();
    process.start(program, args);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s did not finish cleanly\n", qPrintable(program));
        return {};
    }
    const QByteArray out = process.readAllStandardOutput();
    const auto frame = reported(out, "first-frame-ns");
    const auto peak = reported(out, last + "-rss-kib");
    if (!frame || !peak) {
        std::fprintf(stderr, "%s reported no %s\n", qPrintable(program), last.constData());
        return {};
    }
    return {(*frame - std::chrono::nanoseconds(started).count()) / 1e6, *peak / 1024.0};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir dir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
    const QString settings = dir.filePath(QStringLiteral("preferences.ini"));
    const QString zentrel = QStringLiteral(ZTL_APP_PATH);
    const QString empty = QStringLiteral(ZTL_EMPTY_WINDOW_PATH);
    const QString oneLine = QStringLiteral(ZTL_ONE_LINE_WINDOW_PATH);
    // The application with an address nobody answers: it reaches the sign-in screen without the
    // web service. The address is in the settings beforehand, as after a first run; a returning
    // start also has the time of the last splash (an hour ago) and a stored sign-in.
    const auto appArgs = [&](const char* until, bool returning) {
        QFile file(settings);
        QByteArray content = "[General]\nserver_base_url=http://127.0.0.1:9\n";
        if (returning)
            content += "last_splash_at=" + QByteArray::number(QDateTime::currentSecsSinceEpoch() - 3600) + "\n";
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) < 0)
            std::fprintf(stderr, "cannot write %s\n", qPrintable(settings));
        QStringList args{QStringLiteral("--settings"), settings, QStringLiteral("--no-keyring"),
                         QStringLiteral("--startup-probe"), QString::fromLatin1(until)};
        if (returning)
            args << QStringLiteral("--stored-sign-in");
        return args;
    };
    // Warm the caches of all of them.
    runOnce(empty, {});
    runOnce(oneLine, {});
    runOnce(zentrel, appArgs("first-frame", false));
    runOnce(zentrel, appArgs("first-frame", true));

    // Enough rounds that the medians hold on a machine busy with other work (15 moved by 0.1).
    constexpr int kRounds = 41;
    std::vector<double> emptyMs, oneLineMs, appMs, returningMs, emptyMiB, oneLineMiB;
    for (int i = 0; i < kRounds; ++i) {
        const Run e = runOnce(empty, {});
        const Run o = runOnce(oneLine, {});
        const Run a = runOnce(zentrel, appArgs("first-frame", false));
        const Run r = runOnce(zentrel, appArgs("first-frame", true));
        emptyMs.push_back(e.frameMs);
        oneLineMs.push_back(o.frameMs);
        appMs.push_back(a.frameMs);
        returningMs.push_back(r.frameMs);
        emptyMiB.push_back(e.peakMiB);
        oneLineMiB.push_back(o.peakMiB);
    }
    // The sign-in screen comes after the splash (seconds): a few runs for the memory.
    std::vector<double> signInMiB;
    for (int i = 0; i < 3; ++i)
        signInMiB.push_back(runOnce(zentrel, appArgs("sign-in", false), "sign-in").peakMiB);

    const double e = median(emptyMs), o = median(oneLineMs), a = median(appMs), r = median(returningMs);
    const double frameRatio = a / o;
    const double returningRatio = r / o;
    const double memoryRatio = median(signInMiB) / median(oneLineMiB);
    const auto verdict = [](double ratio) { return ratio <= kFrameTarget ? "ok" : "OVER TARGET"; };
    std::printf("start to first finished frame (median of %d interleaved runs):\n"
                "  empty window %.1f ms, one-line window %.1f ms, first start %.1f ms, returning start %.1f ms\n"
                "  first start / one-line %.2f  %s (target <= %.1f); first start / empty %.2f; one-line / empty %.2f\n"
                "  returning start / one-line %.2f  %s (target <= %.1f); returning start / empty %.2f\n",
                kRounds, e, o, a, r, frameRatio, verdict(frameRatio), kFrameTarget, a / e, o / e, returningRatio,
                verdict(returningRatio), kFrameTarget, r / e);
    std::printf("peak memory: empty window %.1f MiB, one-line window %.1f MiB, application at the sign-in screen "
                "%.1f MiB\n  application / one-line %.2f  %s (target <= %.1f)\n",
                median(emptyMiB), median(oneLineMiB), median(signInMiB), memoryRatio,
                memoryRatio <= kMemoryTarget ? "ok" : "OVER TARGET", kMemoryTarget);
    return frameRatio <= kFrameTarget && returningRatio <= kFrameTarget && memoryRatio <= kMemoryTarget ? 0 : 1;
}
