/*
 * Crashes copies of this same program on purpose and checks the reports they leave, then blocks
 * the main thread to check hang reports. crashInChild() restarts the executable with --crash,
 * main() passes that to crashChild(), and the dying child leaves a file in the test's temporary
 * directory. The parent takes the report through CrashHandler or SystemDiagnostics, or reads its
 * raw text, and attributedFrames() flattens the call tree for comparison. Other tests write report
 * text by hand to pin down the format. The kind strings in the test rows and in crashChild() must
 * match.
 */
#include "platform/diagnostics.h"
#include "support/child_process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <dlfcn.h>
#include <sys/prctl.h>
#include <sys/stat.h>

using namespace ztl;
using namespace std::chrono_literals;

namespace {

// Hidden from the optimiser, so that the store below really faults.
volatile std::uintptr_t g_badAddress = 16;

// Stays out of line so that it keeps a symbol and an address range of its own: crashLeavesReport()
// compares the crashing frame with &fault, and reportSymbolises() looks for the name. The store
// goes to address 16, shown in reports as 0x10.
[[gnu::noinline]] void fault()
{
    *reinterpret_cast<volatile int*>(g_badAddress) = 1;
}

// Deep enough to overflow any thread's stack; the volatile test keeps it from being proven
// endless or turned into a loop.
[[gnu::noinline]] int recurse(int depth)
{
    // At least 512 bytes go with each call, so a stack of 8 MiB, for instance, is used up within
    // 16384 calls. The addition after the recursive call keeps it from becoming a tail call that
    // would reuse the frame.
    volatile char frame[512];
    frame[0] = char(depth);
    if (g_badAddress == 0)
        return frame[0];
    return recurse(depth + 1) + frame[0];
}

// The trail the crashing child hands over, the second one after the handler is installed.
const QStringList childTrail{"10:00:01 GET dashboard", "10:00:02 POST set_complete", "10:00:03 GET two\nlines"};

// The child side of the crash tests: installs the handler, then crashes as asked; "-bare" hands
// over no breadcrumbs.
int crashChild(const char* directory, const char* kindAndTrail)
{
    ::prctl(PR_SET_DUMPABLE, 0); // no core files from these
    QByteArray kindText(kindAndTrail);
    const bool bare = kindText.endsWith("-bare");
    if (bare)
        kindText.chop(5);
    const char* kind = kindText.constData();
    // One line before the install and the full trail after it: a handler that kept what it had at
    // install time would fail the test.
    if (!bare)
        CrashHandler::setBreadcrumbs(childTrail.mid(0, 1));
    // "early-": installed as main() does before the application object.
    const bool early = kindText.startsWith("early-");
    if (early)
        kindText.remove(0, 6);
    // Fetched again because remove() may move the bytes the earlier pointer led to.
    kind = kindText.constData();
    const QString folder = QString::fromLocal8Bit(directory);
    if (!(early ? SystemDiagnostics::shared().installCrashHandler(folder) : CrashHandler::install(folder)))
        return 2;
    if (!bare)
        CrashHandler::setBreadcrumbs(childTrail);
    if (std::strcmp(kind, "segv") == 0)
        fault();
    else if (std::strcmp(kind, "segv-thread") == 0)
        std::thread([] { fault(); }).join();
    else if (std::strcmp(kind, "overflow-thread") == 0)
        std::thread([] { recurse(0); }).join();
    else if (std::strcmp(kind, "overflow-qthread") == 0) {
        QThread* thread = QThread::create([] { recurse(0); });
        thread->start();
        thread->wait();
    }
    else if (std::strcmp(kind, "abort") == 0)
        std::abort();
    else if (std::strcmp(kind, "bus") == 0)
        std::raise(SIGBUS);
    else if (std::strcmp(kind, "fpe") == 0)
        std::raise(SIGFPE);
    // Reached for an unknown kind, or when the signal did not kill the process; the normal exit
    // then fails the parent's check for CrashExit.
    return 3;
}

// Permission bits of the path itself, without following a symbolic link, or -1, which equals no
// mode, when it cannot be read. The mask drops the file type, so a directory gives 0700 and not
// 040700.
int mode(const QString& path)
{
    struct stat info{};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 0777);
}

struct Frame {
    QString binary; // empty when the frame has none
    // Stays -1 when the tree has no integer there, so a missing offset cannot pass for offset 0.
    qint64 offset = -1;
    QString buildId;
};

// The frames of the first attributed stack, root first, along the first sub-frames.
QList<Frame> attributedFrames(const QByteArray& tree)
{
    QList<Frame> frames;
    const QJsonArray stacks = QJsonDocument::fromJson(tree).object().value("callStacks").toArray();
    for (const QJsonValue& stack : stacks) {
        if (!stack["threadAttributed"].toBool())
            continue;
        QJsonArray level = stack["callStackRootFrames"].toArray();
        while (!level.isEmpty()) {
            const QJsonObject frame = level.first().toObject();
            frames.append({frame["binaryName"].toString(), frame["offsetIntoBinaryTextSegment"].toInteger(-1),
                           frame["binaryUUID"].toString()});
            level = frame["subFrames"].toArray();
        }
        break;
    }
    return frames;
}

// What a tool of the distribution prints, or nothing when it is missing or fails.
QString toolOutput(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(20000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// Starts the test program as a crashing child and waits for it to die.
void crashInChild(const QString& directory, const QString& kind, int signal)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--crash", directory, kind});
    QVERIFY(child.waitForFinished(20000));
    // On Unix, exitCode() of a crashed process is the number of the signal that killed it. The
    // handler must therefore let the original signal end the process once the report is written;
    // an exit of its own would fail here.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QCOMPARE(child.exitCode(), signal);
}

} // namespace

class TestDiagnostics : public QObject {
    Q_OBJECT
private slots:
    void defaultDirectory_data()
    {
        QTest::addColumn<QByteArray>("stateHome");
        QTest::addColumn<QString>("expected");
        const QString fallback = QDir::homePath() + "/.local/state/" ZTL_BUNDLE_ID "/diagnostics";
        QTest::newRow("XDG_STATE_HOME") << QByteArray("/srv/me/state") << QString("/srv/me/state/" ZTL_BUNDLE_ID "/diagnostics");
        QTest::newRow("relative, ignored") << QByteArray("state") << fallback;
        QTest::newRow("unset") << QByteArray() << fallback;
    }

    void defaultDirectory()
    {
        QFETCH(QByteArray, stateHome);
        QFETCH(QString, expected);
        const QByteArray saved = qgetenv("XDG_STATE_HOME");
        if (stateHome.isNull())
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", stateHome);
        // Read into a local first: QCOMPARE returns from the slot on failure, so comparing before
        // the next line would leave this row's value in the environment for later tests.
        const QString directory = CrashHandler::defaultDirectory();
        qputenv("XDG_STATE_HOME", saved);
        QCOMPARE(directory, expected);
    }

    // The rows name a kind for crashChild() and what its report must show. The address 0x10 and a
    // frame inside fault() are expected only where fault() ran: an overflow fails on the stack
    // itself, and abort() and raise() involve no bad memory access.
    void crashLeavesReport_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("faultInFunction"); // raised by the kernel inside fault()
        QTest::addColumn<bool>("directoryExists"); // beforehand, readable by all
        QTest::newRow("segv") << "segv" << SIGSEGV << true << false;
        QTest::newRow("segv, no breadcrumbs handed over") << "segv-bare" << SIGSEGV << true << false;
        // The directory exists with mode 0755 here, so the handler must tighten it to 0700; in the
        // rows with false it must create it, parent included.
        QTest::newRow("segv on another thread") << "segv-thread" << SIGSEGV << true << true;
        // A handler cannot run on a stack that has overflowed and needs an alternate one, which
        // sigaltstack() sets for one thread at a time. These threads start after the install, so
        // the handler has to cover threads that did not exist yet.
        QTest::newRow("stack overflow on another thread") << "overflow-thread" << SIGSEGV << false << false;
        QTest::newRow("stack overflow on a QThread") << "overflow-qthread" << SIGSEGV << false << false;
        QTest::newRow("installed early, stack overflow on a QThread")
            << "early-overflow-qthread" << SIGSEGV << false << false;
        QTest::newRow("abort") << "abort" << SIGABRT << false << false;
        QTest::newRow("raised SIGBUS") << "bus" << SIGBUS << false << true;
        QTest::newRow("raised SIGFPE") << "fpe" << SIGFPE << false << false;
    }

    // A crashing process leaves a private report that the next start reads once.
    void crashLeavesReport()
    {
        ZTL_REQUIRE_CHILD_PROCESSES();
        QFETCH(QString, kind);
        QFETCH(int, signal);
        QFETCH(bool, faultInFunction);
        QFETCH(bool, directoryExists);
        QTemporaryDir tmp;
        const QString directory = tmp.filePath("state/diagnostics");
        const QString path = CrashHandler::reportPath(directory);
        if (directoryExists) {
            QVERIFY(QDir().mkpath(directory));
            QVERIFY(::chmod(QFile::encodeName(directory).constData(), 0755) == 0);
        }

        crashInChild(directory, kind, signal);
        QCOMPARE(mode(directory), 0700);
        QCOMPARE(mode(path), 0600);

        const std::optional<CrashDiagnostic> crash = CrashHandler::takePendingReport(directory);
        QVERIFY(crash);
        QVERIFY(!QFile::exists(path));
        QVERIFY(!CrashHandler::takePendingReport(directory));

        QCOMPARE(crash->signal.value_or(-1), signal);
        QVERIFY(!crash->exceptionType);
        QCOMPARE(crash->applicationVersion, ZTL_APP_VERSION);
        QCOMPARE(crash->metaData, DiagnosticMetadata::current());
        const QString reason = crash->terminationReason.value_or(QString());
        QVERIFY2(QRegularExpression(", \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$").match(reason).hasMatch(),
                 qPrintable(reason));
        // 0x10 is g_badAddress, 16, in hexadecimal. The comma in the pattern keeps a longer
        // address such as 0x100 from matching.
        QCOMPARE(reason.contains(" at 0x10,"), faultInFunction);
        // The last trail handed over, line breaks inside a line as blanks.
        if (kind.endsWith("-bare"))
            QVERIFY(!crash->breadcrumbs);
        else
            QCOMPARE(crash->breadcrumbs.value_or(QStringList{"none"}),
                     (QStringList{"10:00:01 GET dashboard", "10:00:02 POST set_complete", "10:00:03 GET two lines"}));

        // Frames of this program are placed in it by their offset from its load address.
        const QList<Frame> frames = attributedFrames(crash->callStackTree);
        const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QList<qint64> ours;
        for (const Frame& frame : frames) {
            if (frame.binary == self)
                ours.append(frame.offset);
        }
        QVERIFY2(!ours.isEmpty(), crash->callStackTree.constData());
        if (faultInFunction) {
            // dladdr() gives the address the program was loaded at, which can differ between
            // parent and child, while the offset from it is the same in both. Loaded at 0x5000
            // with fault() at 0x6200, the offset is 0x1200, and frames from 0x1200 to 0x12ff pass.
            Dl_info info{};
            QVERIFY(::dladdr(reinterpret_cast<void*>(&fault), &info) != 0);
            const qint64 faultOffset = reinterpret_cast<qint64>(&fault) - reinterpret_cast<qint64>(info.dli_fbase);
            // The frame nearest the crash comes first in the tree, so the first one of this
            // program must lie in fault(); 256 bytes leave room for its few instructions.
            QVERIFY2(ours.first() >= faultOffset && ours.first() < faultOffset + 256,
                     qPrintable(QString("frame +%1, fault() at +%2").arg(ours.first()).arg(faultOffset)));
        }
    }

    void pendingReportReading_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("readable");
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("another file") << QByteArray("hello\n") << false;
        // Formats 1 and 2 are accepted in these tests; 3 must be turned away although its other
        // lines look right.
        QTest::newRow("another format") << QByteArray("ztl-crash 3\nsignal 6\nend\n") << false;
        QTest::newRow("no signal") << QByteArray("ztl-crash 1\ntime 5\nend\n") << false;
        // The text breaks off inside the word "frame": the whole frame line before it counts, the
        // fragment is dropped, and the missing end line does no harm.
        QTest::newRow("cut short") << QByteArray("ztl-crash 1\nsignal 6\ncode -6\naddress 0x1f4\ntime 1714557600\n"
                                                 "version 0.9.0\nbuild 90\nframe 0x10\nfra")
                                   << true;
    }

    // Whatever the file holds, it is read once; a report cut short still counts.
    void pendingReportReading()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, readable);
        QTemporaryDir tmp;
        QFile file(CrashHandler::reportPath(tmp.path()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
        file.close();

        const std::optional<CrashDiagnostic> crash = CrashHandler::takePendingReport(tmp.path());
        // The file goes even when it could not be understood, so a broken report is not tried
        // again at the next start.
        QVERIFY(!file.exists());
        QCOMPARE(crash.has_value(), readable);
        if (!crash)
            return;
        QCOMPARE(crash->signal.value_or(-1), 6);
        QCOMPARE(crash->applicationVersion, "0.9.0"); // the build that crashed, not this one
        QCOMPARE(crash->metaData.applicationBuildVersion, "90");
        // 1714557600 seconds after the start of 1970 is 2024-05-01 10:00 UTC. The address 0x1f4
        // from the input must not appear: a code of zero or less means that a process sent the
        // signal, and no fault address goes with it.
        QCOMPARE(crash->terminationReason, "SIGABRT code -6, 2024-05-01T10:00:00Z");
        const QList<Frame> frames = attributedFrames(crash->callStackTree);
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames[0].binary, QString()); // in no known mapping
        QCOMPARE(frames[0].offset, 16);
    }

    void placedFramesAreRead_data()
    {
        QTest::addColumn<QByteArray>("frames");
        QTest::addColumn<QString>("binary");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<QString>("buildId");
        // The module line follows the frame that needs it, so a build id can be matched only after
        // the later lines have been read.
        const QByteArray module = "module libQt6Core.so.6 5e1f00aa /usr/lib/x86_64-linux-gnu/libQt6Core.so.6.4.2\n";
        QTest::newRow("in a module with a build id")
            << "frame libQt6Core.so.6+0x2b52ac 0x7f20293b52ac\n" + module << "libQt6Core.so.6" << qint64(0x2b52ac)
            << "5e1f00aa";
        QTest::newRow("a module without one") << QByteArray("frame zentrel+0x10 0x5510\nmodule zentrel - /usr/bin/zentrel\n")
                                              << "zentrel" << qint64(0x10) << "";
        QTest::newRow("in no module") << QByteArray("frame 0x7f20293b52ac\n") << "" << qint64(0x7f20293b52ac) << "";
        // The name runs up to the plus sign, not to the first blank. No module line describes this
        // file, and the frame still keeps its name and offset, only without a build id.
        QTest::newRow("a file name with blanks") << QByteArray("frame my lib.so+0x20 0x7f0000000020\n") << "my lib.so"
                                                 << qint64(0x20) << "";
        // "zz" is not a hexadecimal number. The whole line is dropped, without falling back on its
        // address 0x10, so one frame remains.
        QTest::newRow("a broken frame is skipped") << "frame zentrel+zz 0x10\nframe libQt6Core.so.6+0x8 0x7f08\n" + module
                                                   << "libQt6Core.so.6" << qint64(8) << "5e1f00aa";
    }
    // A report of this version places each frame in its module by the handler's reckoning.
    void placedFramesAreRead()
    {
        QFETCH(QByteArray, frames);
        QTemporaryDir tmp;
        QFile file(CrashHandler::reportPath(tmp.path()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("ztl-crash 2\nsignal 11\ncode 1\naddress 0x10\ntime 1714557600\n" + frames + "end\n");
        file.close();
        const std::optional<CrashDiagnostic> crash = CrashHandler::takePendingReport(tmp.path());
        QVERIFY(crash);
        QCOMPARE(crash->terminationReason, "SIGSEGV code 1 at 0x10, 2024-05-01T10:00:00Z");
        const QList<Frame> read = attributedFrames(crash->callStackTree);
        QCOMPARE(read.size(), 1);
        QTEST(read[0].binary, "binary");
        QTEST(read[0].offset, "offset");
        QTEST(read[0].buildId, "buildId");
    }

    // The report of a crash in fault() names fault() once symbolised with the distribution's
    // tools, and names this program's build id.
    void reportSymbolises()
    {
        ZTL_REQUIRE_CHILD_PROCESSES();
        const QString addr2line = QStandardPaths::findExecutable("addr2line");
        if (addr2line.isEmpty())
            QSKIP("addr2line (binutils) is not installed");
        QTemporaryDir tmp;
        const QString directory = tmp.filePath("diagnostics");
        crashInChild(directory, "segv", SIGSEGV);
        // Read directly, because takePendingReport() would remove the file and return a parsed
        // form instead of these lines.
        QFile file(CrashHandler::reportPath(directory));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString report = QString::fromUtf8(file.readAll());
        QVERIFY2(report.startsWith("ztl-crash 2\n"), qPrintable(report));

        const QString self = QCoreApplication::applicationFilePath();
        const QString name = QFileInfo(self).fileName();
        // The first match is this program's frame nearest the crash. Capture 1 is the offset from
        // the load address, which is what addr2line expects for a position-independent executable;
        // the absolute address after it has a meaning only in the process that died.
        const auto frame = QRegularExpression("^frame " + QRegularExpression::escape(name) + "\\+(0x[0-9a-f]+) 0x[0-9a-f]+$",
                                              QRegularExpression::MultilineOption)
                               .match(report);
        QVERIFY2(frame.hasMatch(), qPrintable(report));
        const QString function = toolOutput(addr2line, {"-f", "-C", "-e", self, frame.captured(1)});
        QVERIFY2(function.section('\n', 0, 0).contains("fault"), qPrintable(function));
        if (const QString eu = QStandardPaths::findExecutable("eu-addr2line"); !eu.isEmpty()) {
            const QString euFunction = toolOutput(eu, {"-f", "-C", "-e", self, frame.captured(1)});
            QVERIFY2(euFunction.contains("fault"), qPrintable(euFunction));
        }

        const auto module = QRegularExpression("^module " + QRegularExpression::escape(name) + " ([0-9a-f]+|-) (.+)$",
                                               QRegularExpression::MultilineOption)
                                .match(report);
        QVERIFY2(module.hasMatch(), qPrintable(report));
        QCOMPARE(QFileInfo(module.captured(2)).canonicalFilePath(), QFileInfo(self).canonicalFilePath());
        const QString notes = toolOutput("readelf", {"-n", self});
        const auto buildId = QRegularExpression("Build ID: ([0-9a-f]+)").match(notes);
        // Skipped when readelf is missing or the program was linked without a build id.
        if (buildId.hasMatch())
            QCOMPARE(module.captured(1), buildId.captured(1));
    }

    // A main thread that answers no event for 600 ms is reported once it answers again.
    void watchdogReportsBlockedMainThread()
    {
        const WatchdogTimings timings{50ms, 250ms};
        MainThreadWatchdog watchdog(timings);
        // Declared before the receiver, so the connection is gone before the list is. The receiver
        // also makes the lambda run in this thread even if the signal comes from another, so the
        // list needs no lock.
        QList<HangDiagnostic> hangs;
        QObject receiver;
        connect(&watchdog, &MainThreadWatchdog::hangDetected, &receiver,
                [&](const HangDiagnostic& hang) { hangs.append(hang); });
        watchdog.start();
        QTest::qWait(150);
        // qWait() above runs the event loop, so the watchdog first sees a thread that answers;
        // msleep() then blocks it with no event handled.
        QThread::msleep(600);
        QTRY_VERIFY(!hangs.isEmpty());
        QTest::qWait(200);
        watchdog.stop();

        // A slow machine may add hangs of its own, but each one is over the threshold.
        qsizetype blocked = 0;
        for (const HangDiagnostic& hang : hangs) {
            QVERIFY(hang.hangDuration > timings.threshold);
            // The 600 ms may be measured somewhat short, since the watchdog need not notice the
            // block at its first moment. Hangs between 250 and 500 ms are put down to the machine
            // and do not count as the block.
            if (hang.hangDuration >= 500ms) {
                ++blocked;
                QVERIFY2(hang.hangDuration < 1500ms, qPrintable(QString::number(hang.hangDuration.count())));
            }
            QCOMPARE(hang.applicationVersion, ZTL_APP_VERSION);
            QCOMPARE(hang.metaData, DiagnosticMetadata::current());
            QCOMPARE(hang.callStackTree, QByteArray(emptyCallStackTree));
        }
        QCOMPARE(blocked, 1);
    }

    // Installed before the application object, the handler has already taken the previous
    // run's report: start() delivers that one.
    void earlyInstallThenStart()
    {
        ZTL_REQUIRE_CHILD_PROCESSES();
        QTemporaryDir tmp;
        const QString directory = tmp.filePath("diagnostics");
        crashInChild(directory, "abort", SIGABRT);

        SystemDiagnostics diagnostics;
        QVERIFY(diagnostics.installCrashHandler(directory));
        QVERIFY(!QFile::exists(CrashHandler::reportPath(directory)));
        QList<DiagnosticPayload> payloads;
        QObject receiver;
        connect(&diagnostics, &DiagnosticsSource::payloadsReceived, &receiver,
                [&](const QList<DiagnosticPayload>& delivered) { payloads += delivered; });
        // The threshold of 2000 ms keeps a pause on a slow machine from adding a hang payload,
        // since exactly one payload is expected.
        QVERIFY(diagnostics.start(directory, {50ms, 2000ms}));
        QTRY_COMPARE(payloads.size(), 1);
        QCOMPARE(payloads[0].crashDiagnostics.size(), 1);
        QCOMPARE(payloads[0].crashDiagnostics[0].signal.value_or(-1), SIGABRT);
    }

    // The system source hands over the previous run's crash after start() returns, then hangs.
    void systemSourceDeliversCrashThenHangs()
    {
        ZTL_REQUIRE_CHILD_PROCESSES();
        QTemporaryDir tmp;
        const QString directory = tmp.filePath("diagnostics");
        crashInChild(directory, "abort", SIGABRT);

        SystemDiagnostics diagnostics;
        QList<DiagnosticPayload> payloads;
        QObject receiver;
        connect(&diagnostics, &DiagnosticsSource::payloadsReceived, &receiver,
                [&](const QList<DiagnosticPayload>& delivered) { payloads += delivered; });
        QVERIFY(diagnostics.start(directory, {50ms, 250ms}));
        // The report is already gone from the disk, yet nothing has been delivered: a receiver
        // connected right after start() would still get it.
        QVERIFY(payloads.isEmpty());
        QVERIFY(!QFile::exists(CrashHandler::reportPath(directory)));

        QTRY_COMPARE(payloads.size(), 1);
        QCOMPARE(payloads[0].crashDiagnostics.size(), 1);
        QVERIFY(payloads[0].hangDiagnostics.isEmpty());
        QCOMPARE(payloads[0].crashDiagnostics[0].signal.value_or(-1), SIGABRT);

        QTest::qWait(100);
        QThread::msleep(600);
        // At least two, since a slow machine may add hangs. The last payload must hold a hang
        // alone, so the crash is not delivered with it again.
        QTRY_VERIFY(payloads.size() >= 2);
        QVERIFY(payloads.last().crashDiagnostics.isEmpty());
        QCOMPARE(payloads.last().hangDiagnostics.size(), 1);
    }
};

int main(int argc, char** argv)
{
    // Comes before the application object, so the child crashes without one and the early kind
    // meets the state it is meant to test. Other argument lists go on to Qt Test.
    if (argc == 4 && std::strcmp(argv[1], "--crash") == 0)
        return crashChild(argv[2], argv[3]);
    QCoreApplication app(argc, argv);
    TestDiagnostics test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_diagnostics.moc"
