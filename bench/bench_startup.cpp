// Process start to the first painted frame of the sign-in screen, against a minimal Qt Widgets
// program that opens one empty window; both started the same way, median of several runs.
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// From just before the process is started to the moment it reports its first painted frame
// (both on the monotonic clock); the teardown after it does not count.
double runOnce(const QString& program, const QStringList& args)
{
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    const auto started = std::chrono::steady_clock::now().time_since_epoch();
    process.start(program, args);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s did not finish cleanly\n", qPrintable(program));
        return -1;
    }
    const QByteArray out = process.readAllStandardOutput();
    const qsizetype at = out.indexOf("first-frame-ns ");
    if (at < 0) {
        std::fprintf(stderr, "%s reported no first frame\n", qPrintable(program));
        return -1;
    }
    bool ok = false;
    const qint64 frame = out.mid(at + 15).trimmed().split('\n').first().toLongLong(&ok);
    const qint64 start = std::chrono::nanoseconds(started).count();
    return ok ? (frame - start) / 1e6 : -1;
}

double median(const QString& program, const QStringList& args, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(runOnce(program, args));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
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
    const QString minimal = QStringLiteral(ZTL_MINIMAL_PATH);
    // The application against an address nobody answers: with nothing stored it goes straight
    // to the sign-in screen without asking the web service.
    const QStringList appArgs{QStringLiteral("--settings"), settings, QStringLiteral("--no-keyring"),
                              QStringLiteral("--server"), QStringLiteral("http://127.0.0.1:9"),
                              QStringLiteral("--quit-after-sign-in-frame")};
    runOnce(minimal, {}); // warm the caches of both
    runOnce(zentrel, appArgs);
    constexpr int kRuns = 9;
    const double reference = median(minimal, {}, kRuns);
    const double ours = median(zentrel, appArgs, kRuns);
    const double ratio = ours / reference;
    std::printf("start to first frame: minimal window %.1f ms, sign-in screen %.1f ms, ratio %.2f  %s\n", reference,
                ours, ratio, ratio <= 1.5 ? "ok (<= 1.5)" : "OVER TARGET (1.5)");
    return ratio <= 1.5 ? 0 : 1;
}
