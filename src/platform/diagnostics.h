#pragma once

// Crash and hang diagnostics of the running application: a fatal-signal handler that leaves a
// report for the next start, a watchdog on the main thread's event loop, and the source that
// hands both to a subscriber (the crash reporter).

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

class QThread;

namespace ztl {

// The build and machine a diagnostic comes from.
struct DiagnosticMetadata {
    QString applicationBuildVersion;
    QString osVersion;  // "Debian GNU/Linux 12 (bookworm), linux 6.1.0-18-amd64"
    QString deviceType; // the CPU architecture, "x86_64"

    // This process's build and machine.
    static DiagnosticMetadata current();
    friend bool operator==(const DiagnosticMetadata&, const DiagnosticMetadata&) = default;
};

// Call stacks as JSON: {"callStacks":[{"threadAttributed":true,"callStackRootFrames":[frame]}]}
// where a frame is {"binaryName":..,"binaryUUID":..(the build id),"offsetIntoBinaryTextSegment":..,
// "address":..,"subFrames":[caller]}; the root frame is the innermost one.
inline constexpr char emptyCallStackTree[] = "{\"callStackPerThread\":true,\"callStacks\":[]}";

// A crash of an earlier run of the application.
struct CrashDiagnostic {
    QString applicationVersion; // of the build that crashed
    DiagnosticMetadata metaData;
    std::optional<qint64> exceptionType; // a Mach exception number; Linux has none
    std::optional<qint64> signal;
    std::optional<QString> terminationReason;
    QByteArray callStackTree;
    // The breadcrumb trail of the run that crashed, oldest first; absent in a report written
    // before any trail was handed to the handler.
    std::optional<QStringList> breadcrumbs;
};

// A stretch of time in which the main thread answered no event.
struct HangDiagnostic {
    QString applicationVersion;
    DiagnosticMetadata metaData;
    std::chrono::milliseconds hangDuration{0};
    QByteArray callStackTree;
};

struct DiagnosticPayload {
    QList<CrashDiagnostic> crashDiagnostics;
    QList<HangDiagnostic> hangDiagnostics;
};

// Hands diagnostics to its subscribers. Tests deliver payloads directly.
class DiagnosticsSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Emits payloadsReceived on the calling thread (any thread); an empty list is not delivered.
    void deliver(const QList<ztl::DiagnosticPayload>& payloads);

signals:
    void payloadsReceived(const QList<ztl::DiagnosticPayload>& payloads);
};

// The fatal-signal handler (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT). On a crash it writes the
// pending report, a text file "pending-crash" (mode 0600) in a private directory (0700):
//
//   ztl-crash 2
//   signal 11
//   code 1                        si_code; > 0 when the kernel raised it
//   address 0x10                  si_addr
//   time 1714557600               seconds since 1970
//   version 1.0.0
//   build 1.0.0
//   os Debian GNU/Linux 12 (bookworm), linux 6.1.0-18-amd64
//   device x86_64
//   breadcrumbs                   the trail last handed over, when one was
//   breadcrumb 10:00:01 GET dashboard
//   ...
//   frame zentrel+0x1234 0x55d0c0a01234
//                                 innermost first, from where the signal struck: the module's
//                                 file name and the offset inside it (what `addr2line -e` and
//                                 `eu-addr2line -e` take), then the address; only the address
//                                 for a frame in no module
//   ...
//   module zentrel 9f3c... /usr/bin/zentrel
//                                 each module named, its GNU build id ("-": none) and path
//   ...
//   end
//
// Version 1 reports (bare frame addresses and a "maps" section with a copy of the memory map)
// are still read.
// and then lets the signal take its default action. Only async-signal-safe calls run in the
// handler; everything it needs is prepared by install(). A report cut short by a second fault
// is still read when it has its signal line.
class CrashHandler {
public:
    // $XDG_STATE_HOME (or ~/.local/state)/<bundle id>/diagnostics
    static QString defaultDirectory();
    static QString reportPath(const QString& directory);

    // Creates the directory (0700; an existing one of ours is narrowed to 0700) and installs the
    // handler for the whole process, with an alternate signal stack for the calling thread and
    // for every thread started from then on (threads already running have none).
    // False when the directory is unusable.
    static bool install(const QString& directory);

    // Reads and removes the report a crash left; nothing when there is none or it is unreadable.
    static std::optional<CrashDiagnostic> takePendingReport(const QString& directory);

    // The trail a crash report carries, rendered now for the handler, which may not format.
    // Any thread, before or after install(); lines beyond the handler's room are dropped from
    // the oldest end, line breaks inside a line become blanks.
    static void setBreadcrumbs(const QStringList& lines);
};

struct WatchdogTimings {
    std::chrono::milliseconds interval{250};   // pause between two pings
    std::chrono::milliseconds threshold{2000}; // an answer later than this is a hang
};

// Pings the event loop of the thread it was created on from a thread of its own. A ping
// answered later than the threshold is reported, with the time it waited, once the answer
// comes; a thread that never answers again is never reported.
class MainThreadWatchdog : public QObject {
    Q_OBJECT
public:
    explicit MainThreadWatchdog(WatchdogTimings timings = {}, QObject* parent = nullptr);
    ~MainThreadWatchdog() override;

    void start();
    // Waits for the watchdog's thread to end. Call on the watched thread.
    void stop();

signals:
    // Emitted on the watchdog's own thread.
    void hangDetected(const ztl::HangDiagnostic& hang);

private:
    void run();
    void answer(quint64 ping);

    const WatchdogTimings m_timings;
    std::unique_ptr<QThread> m_thread;
    // The standard ones rather than Qt's: a thread sanitizer sees their waits, which Qt's
    // uninstrumented QWaitCondition hides from it.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    quint64 m_sent = 0; // never reused, so that a late answer of an earlier run cannot match
    quint64 m_answered = 0;
    std::chrono::steady_clock::time_point m_answeredAt;
};

// The diagnostics of this process: the report of the previous run's crash and the main
// thread's hangs. Hang payloads are delivered on the watchdog's thread.
class SystemDiagnostics final : public DiagnosticsSource {
    Q_OBJECT
public:
    explicit SystemDiagnostics(QObject* parent = nullptr);
    ~SystemDiagnostics() override;

    static SystemDiagnostics& shared();

    // Takes the pending crash report and installs the crash handler at once; the report is
    // delivered and the watchdog started on the next turn of the event loop, so subscribe
    // before the loop runs. Call once, on the main thread. False when the handler could not be
    // installed (the watchdog runs anyway).
    bool start(const QString& directory = CrashHandler::defaultDirectory(), WatchdogTimings timings = {});
    // The first half of start(), for the very beginning of main(), before the application
    // object: the threads it starts (the display connection's reader) get a spare signal stack
    // too. start() then delivers the report taken here. False when the handler could not be
    // installed.
    bool installCrashHandler(const QString& directory = CrashHandler::defaultDirectory());

private:
    std::unique_ptr<MainThreadWatchdog> m_watchdog;
    std::optional<CrashDiagnostic> m_pending;
    std::optional<bool> m_installed;
};

} // namespace ztl
