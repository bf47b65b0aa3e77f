#include "platform/diagnostics.h"

#include "platform/crash_report_reader.h"

#include "platform/private_files.h"

#include <QCoreApplication>
#include <QMutex>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <new>

#include <dlfcn.h>
#include <execinfo.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <ucontext.h>
#include <unistd.h>

// A sanitizer runtime intercepts pthread_create itself (it tracks every thread and gives each
// its own signal stack); a definition here would take the place of its interceptor, and clang's
// ASan then aborts at the first join, its TSan at start. Such builds keep the runtime's.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZTL_SANITIZER_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer) \
    || __has_feature(hwaddress_sanitizer)
#define ZTL_SANITIZER_BUILD 1
#endif
#endif

using namespace Qt::StringLiterals;
using namespace std::chrono;

namespace ztl {

// DiagnosticMetadata

DiagnosticMetadata DiagnosticMetadata::current()
{
    return {
        QStringLiteral(ZTL_APP_VERSION),
        QSysInfo::prettyProductName() + u", "_s + QSysInfo::kernelType() + u' ' + QSysInfo::kernelVersion(),
        QSysInfo::currentCpuArchitecture(),
    };
}

// DiagnosticsSource

void DiagnosticsSource::deliver(const QList<DiagnosticPayload>& payloads)
{
    if (!payloads.isEmpty())
        emit payloadsReceived(payloads);
}

// CrashHandler

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kMaxFrames = 64;
constexpr qint64 kMaxReportBytes = 4 * 1024 * 1024;
// Version 1 listed bare addresses and a copy of the memory map; version 2 places each frame in
// its module and names the modules' build ids. Both are read.

// Everything the handler needs, prepared before any crash: it may not allocate or format.
struct HandlerState {
    char path[4096];
    char header[2048]; // the version, build, os and device lines
    std::size_t headerLength;
    std::uintptr_t pageSize;
};
HandlerState g_state;
std::atomic<bool> g_reporting{false};
// The breadcrumb trail, rendered ahead in two buffers: the handler copies the published one
// while the next trail is written into the other.
constexpr std::size_t kMaxBreadcrumbBytes = 24 * 1024;
struct BreadcrumbBuffer {
    char text[kMaxBreadcrumbBytes];
    std::size_t length;
};
BreadcrumbBuffer g_breadcrumbs[2];
std::atomic<int> g_publishedBreadcrumbs{-1}; // none yet
std::atomic<bool> g_installed{false};
// Room to run the handler when the crash is a stack overflow: the main thread's, and one
// mapped per thread for every other (see pthread_create below).
constexpr std::size_t kAlternateStackBytes = 64 * 1024;
alignas(16) char g_alternateStack[kAlternateStackBytes];

#ifndef ZTL_SANITIZER_BUILD
// The spare signal stack of a thread other than the main one, for as long as it runs.
class ThreadAlternateStack {
public:
    ThreadAlternateStack()
    {
        void* memory = ::mmap(nullptr, kAlternateStackBytes, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (memory == MAP_FAILED)
            return;
        stack_t alternate{};
        alternate.ss_sp = memory;
        alternate.ss_size = kAlternateStackBytes;
        if (::sigaltstack(&alternate, nullptr) == 0)
            m_memory = memory;
        else
            ::munmap(memory, kAlternateStackBytes);
    }
    ~ThreadAlternateStack()
    {
        if (!m_memory)
            return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        ::sigaltstack(&off, nullptr);
        ::munmap(m_memory, kAlternateStackBytes);
    }
    ThreadAlternateStack(const ThreadAlternateStack&) = delete;
    ThreadAlternateStack& operator=(const ThreadAlternateStack&) = delete;

private:
    void* m_memory = nullptr;
};

struct ThreadStart {
    void* (*routine)(void*);
    void* argument;
};

void* startWithAlternateStack(void* raw)
{
    const ThreadStart start = *static_cast<ThreadStart*>(raw);
    delete static_cast<ThreadStart*>(raw);
    const ThreadAlternateStack stack;
    return start.routine(start.argument);
}
#endif

std::size_t textLength(const char* text)
{
    std::size_t n = 0;
    while (text[n] != '\0')
        ++n;
    return n;
}

void writeAll(int fd, const char* data, std::size_t length)
{
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        data += n;
        length -= std::size_t(n);
    }
}

void writeText(int fd, const char* text)
{
    writeAll(fd, text, textLength(text));
}

void writeDecimal(int fd, long long value)
{
    char digits[24];
    int pos = sizeof digits;
    const bool negative = value < 0;
    unsigned long long rest = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
    do {
        digits[--pos] = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (negative)
        digits[--pos] = '-';
    writeAll(fd, digits + pos, sizeof digits - pos);
}

void writeHex(int fd, std::uintptr_t value)
{
    char digits[2 + 2 * sizeof value];
    int pos = sizeof digits;
    do {
        digits[--pos] = "0123456789abcdef"[value & 0xf];
        value >>= 4;
    } while (value != 0);
    digits[--pos] = 'x';
    digits[--pos] = '0';
    writeAll(fd, digits + pos, sizeof digits - pos);
}

// Where the signal interrupted the thread, when this architecture tells.
std::uintptr_t interruptedAt(const void* context)
{
    if (!context)
        return 0;
    const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return std::uintptr_t(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
    return std::uintptr_t(uc->uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
    return std::uintptr_t(uc->uc_mcontext.pc);
#else
    (void)uc;
    return 0;
#endif
}

// The memory map as the handler reads it from /proc/self/maps (modules loaded at any time are
// in it; the loader's own tables are not safe to walk here: their lock may be held).
constexpr std::size_t kMapsBytes = 512 * 1024;
constexpr std::size_t kMaxMapEntries = 8192;
struct MapEntry {
    std::uintptr_t start;
    std::uintptr_t end;
    const char* path; // inside g_mapsText, not terminated
    std::size_t pathLength;
    bool readable;
};
char g_mapsText[kMapsBytes];
MapEntry g_mapEntries[kMaxMapEntries];
std::size_t g_mapEntryCount = 0;

// A module named by a frame: its file, where it starts and its load bias.
struct Module {
    const MapEntry* first; // its lowest mapping
    std::uintptr_t bias;   // the address minus the bias is the address inside the ELF file
};
Module g_modules[kMaxFrames];
std::size_t g_moduleCount = 0;

bool parseHex(const char*& at, const char* end, std::uintptr_t& value)
{
    value = 0;
    const char* begin = at;
    for (; at < end; ++at) {
        const char c = *at;
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            break;
        value = value * 16 + std::uintptr_t(digit);
    }
    return at != begin;
}

void skipField(const char*& at, const char* end)
{
    while (at < end && *at != ' ')
        ++at;
    while (at < end && *at == ' ')
        ++at;
}

// "55d0c0a00000-55d0c0a21000 r-xp 00001000 08:01 1234   /usr/bin/zentrel"
void readMaps()
{
    g_mapEntryCount = 0;
    const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    std::size_t length = 0;
    while (length < sizeof g_mapsText) {
        const ssize_t n = ::read(fd, g_mapsText + length, sizeof g_mapsText - length);
        if (n > 0)
            length += std::size_t(n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(fd);
    const char* const end = g_mapsText + length;
    for (const char* line = g_mapsText; line < end && g_mapEntryCount < kMaxMapEntries;) {
        const char* lineEnd = line;
        while (lineEnd < end && *lineEnd != '\n')
            ++lineEnd;
        const char* at = line;
        MapEntry entry{};
        if (parseHex(at, lineEnd, entry.start) && at < lineEnd && *at++ == '-' && parseHex(at, lineEnd, entry.end)) {
            while (at < lineEnd && *at == ' ')
                ++at;
            entry.readable = at < lineEnd && *at == 'r';
            for (int field = 0; field < 4; ++field) // perms, offset, device, inode
                skipField(at, lineEnd);
            entry.path = at;
            entry.pathLength = std::size_t(lineEnd - at);
            if (entry.end > entry.start)
                g_mapEntries[g_mapEntryCount++] = entry;
        }
        line = lineEnd + 1;
    }
}

bool samePath(const MapEntry& a, const MapEntry& b)
{
    return a.pathLength == b.pathLength && std::memcmp(a.path, b.path, a.pathLength) == 0;
}

// True when [address, address + size) lies in readable mappings of the module's file.
bool readable(const MapEntry& module, std::uintptr_t address, std::size_t size)
{
    if (address + size < address)
        return false;
    for (std::size_t i = 0; i < g_mapEntryCount; ++i) {
        const MapEntry& e = g_mapEntries[i];
        if (e.readable && samePath(e, module) && address >= e.start && address + size <= e.end)
            return true;
    }
    return false;
}

// The program headers of the ELF file mapped at the module's start, when they can be read.
const ElfW(Phdr)* programHeaders(const MapEntry& module, std::size_t& count)
{
    const std::uintptr_t base = module.start;
    if (!readable(module, base, sizeof(ElfW(Ehdr))))
        return nullptr;
    const auto* header = reinterpret_cast<const ElfW(Ehdr)*>(base);
    if (std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_phentsize != sizeof(ElfW(Phdr)))
        return nullptr;
    count = header->e_phnum;
    const std::uintptr_t table = base + header->e_phoff;
    if (!readable(module, table, count * sizeof(ElfW(Phdr))))
        return nullptr;
    return reinterpret_cast<const ElfW(Phdr)*>(table);
}

// The module a frame lies in, or none (anonymous memory, the kernel's pages).
const Module* moduleOf(std::uintptr_t address)
{
    const MapEntry* inside = nullptr;
    for (std::size_t i = 0; i < g_mapEntryCount && !inside; ++i) {
        const MapEntry& e = g_mapEntries[i];
        if (address >= e.start && address < e.end && e.pathLength > 0 && e.path[0] == '/')
            inside = &e;
    }
    if (!inside)
        return nullptr;
    const MapEntry* first = inside;
    for (std::size_t i = 0; i < g_mapEntryCount; ++i) {
        if (g_mapEntries[i].start < first->start && samePath(g_mapEntries[i], *inside))
            first = &g_mapEntries[i];
    }
    for (std::size_t i = 0; i < g_moduleCount; ++i) {
        if (g_modules[i].first == first)
            return &g_modules[i];
    }
    if (g_moduleCount == kMaxFrames)
        return nullptr;
    // The bias is where the first loadable segment's page is mapped, less its own address: 0
    // for a shared library or a position-independent program, as dladdr counts.
    std::uintptr_t bias = first->start;
    std::size_t count = 0;
    if (const ElfW(Phdr)* headers = programHeaders(*first, count)) {
        for (std::size_t i = 0; i < count; ++i) {
            if (headers[i].p_type == PT_LOAD) {
                bias = first->start - (headers[i].p_vaddr & ~(g_state.pageSize - 1));
                break;
            }
        }
    }
    g_modules[g_moduleCount] = Module{first, bias};
    return &g_modules[g_moduleCount++];
}

void writeFileName(int fd, const MapEntry& module)
{
    std::size_t from = module.pathLength;
    while (from > 0 && module.path[from - 1] != '/')
        --from;
    writeAll(fd, module.path + from, module.pathLength - from);
}

// The GNU build id of the module, in hex; "-" when it has none that can be read.
void writeBuildId(int fd, const Module& module)
{
    std::size_t count = 0;
    const ElfW(Phdr)* headers = programHeaders(*module.first, count);
    for (std::size_t i = 0; headers && i < count; ++i) {
        if (headers[i].p_type != PT_NOTE)
            continue;
        std::uintptr_t at = module.bias + headers[i].p_vaddr;
        const std::uintptr_t end = at + headers[i].p_memsz;
        if (end < at || !readable(*module.first, at, std::size_t(end - at)))
            continue;
        while (at + sizeof(ElfW(Nhdr)) <= end) {
            const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
            const std::uintptr_t name = at + sizeof(ElfW(Nhdr));
            const std::uintptr_t desc = name + ((note->n_namesz + 3) & ~3U);
            const std::uintptr_t next = desc + ((note->n_descsz + 3) & ~3U);
            if (next > end || next <= at)
                break;
            if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4
                && std::memcmp(reinterpret_cast<const char*>(name), "GNU", 4) == 0 && note->n_descsz > 0) {
                const auto* bytes = reinterpret_cast<const unsigned char*>(desc);
                char hex[2 * 64];
                std::size_t n = 0;
                for (std::size_t b = 0; b < note->n_descsz && n + 2 <= sizeof hex; ++b) {
                    hex[n++] = "0123456789abcdef"[bytes[b] >> 4];
                    hex[n++] = "0123456789abcdef"[bytes[b] & 0xf];
                }
                writeAll(fd, hex, n);
                return;
            }
            at = next;
        }
    }
    writeText(fd, "-");
}

void writeReport(int signal, const siginfo_t* info, const void* context)
{
    const int fd = ::open(g_state.path, O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    writeText(fd, "ztl-crash 2\nsignal ");
    writeDecimal(fd, signal);
    if (info) {
        writeText(fd, "\ncode ");
        writeDecimal(fd, info->si_code);
        writeText(fd, "\naddress ");
        writeHex(fd, reinterpret_cast<std::uintptr_t>(info->si_addr));
    }
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    writeText(fd, "\ntime ");
    writeDecimal(fd, now.tv_sec);
    writeText(fd, "\n");
    writeAll(fd, g_state.header, g_state.headerLength);
    if (const int crumbs = g_publishedBreadcrumbs.load(std::memory_order_acquire); crumbs >= 0)
        writeAll(fd, g_breadcrumbs[crumbs].text, g_breadcrumbs[crumbs].length);

    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    // The handler's own frames and the kernel's trampoline go; the stack starts where the
    // signal struck (or, where that is unknown, after this function).
    int first = 1;
    const std::uintptr_t pc = interruptedAt(context);
    for (int i = 0; i < count && pc != 0; ++i) {
        if (reinterpret_cast<std::uintptr_t>(frames[i]) == pc) {
            first = i;
            break;
        }
    }
    readMaps();
    g_moduleCount = 0;
    for (int i = first; i < count; ++i) {
        const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
        writeText(fd, "frame ");
        if (const Module* module = moduleOf(address)) {
            writeFileName(fd, *module->first);
            writeText(fd, "+");
            writeHex(fd, address - module->bias);
            writeText(fd, " ");
        }
        writeHex(fd, address);
        writeText(fd, "\n");
    }
    for (std::size_t i = 0; i < g_moduleCount; ++i) {
        writeText(fd, "module ");
        writeFileName(fd, *g_modules[i].first);
        writeText(fd, " ");
        writeBuildId(fd, g_modules[i]);
        writeText(fd, " ");
        writeAll(fd, g_modules[i].first->path, g_modules[i].first->pathLength);
        writeText(fd, "\n");
    }
    writeText(fd, "end\n");
    ::close(fd);
}

extern "C" void onFatalSignal(int signal, siginfo_t* info, void* context)
{
    if (g_reporting.exchange(true)) {
        // Another thread is writing its report and ends the process when done.
        for (int i = 0; i < 200; ++i) {
            timespec pause{0, 10'000'000};
            ::nanosleep(&pause, nullptr);
        }
    } else {
        writeReport(signal, info, context);
    }
    struct sigaction fallback{};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    // Blocked while the handler runs: delivered with the default action when it returns (a
    // fault would simply recur then too).
    ::raise(signal);
}

// One line of the report's header: no line breaks inside.
QByteArray headerLine(const char* key, const QString& value)
{
    QByteArray text = value.toUtf8();
    text.replace('\n', ' ').replace('\r', ' ');
    return QByteArray(key) + ' ' + text + '\n';
}

} // namespace

QString CrashHandler::defaultDirectory()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state)) // relative values are to be ignored
        state = QDir::homePath() + u"/.local/state"_s;
    return state + u'/' + QStringLiteral(ZTL_BUNDLE_ID) + u"/diagnostics"_s;
}

QString CrashHandler::reportPath(const QString& directory)
{
    return directory + u"/pending-crash"_s;
}

bool CrashHandler::install(const QString& directory)
{
    if (!makePrivateDirectory(directory))
        return false;
    const QByteArray path = QFile::encodeName(reportPath(directory));
    const DiagnosticMetadata meta = DiagnosticMetadata::current();
    const QByteArray header = headerLine("version", QStringLiteral(ZTL_APP_VERSION))
                              + headerLine("build", meta.applicationBuildVersion)
                              + headerLine("os", meta.osVersion) + headerLine("device", meta.deviceType);
    if (std::size_t(path.size()) >= sizeof g_state.path || std::size_t(header.size()) > sizeof g_state.header)
        return false;

    // The unwinder is loaded on first use, which allocates: not in the handler. Asked for no
    // frames, glibc loads it and walks nothing, so the unwind tables are not read at start.
    void* warmUp[1];
    (void)::backtrace(warmUp, 0);

    std::memcpy(g_state.path, path.constData(), std::size_t(path.size()) + 1);
    std::memcpy(g_state.header, header.constData(), std::size_t(header.size()));
    g_state.headerLength = std::size_t(header.size());
    g_state.pageSize = std::uintptr_t(::sysconf(_SC_PAGESIZE));

    stack_t alternate{};
    alternate.ss_sp = g_alternateStack;
    alternate.ss_size = sizeof g_alternateStack;
    ::sigaltstack(&alternate, nullptr);
    g_installed.store(true, std::memory_order_release);

    struct sigaction action{};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // No second fatal signal interrupts the report on the crashing thread.
    for (int signal : kFatalSignals)
        sigaddset(&action.sa_mask, signal);
    for (int signal : kFatalSignals)
        ::sigaction(signal, &action, nullptr);
    return true;
}

std::optional<CrashDiagnostic> CrashHandler::takePendingReport(const QString& directory)
{
    const QString path = reportPath(directory);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(kMaxReportBytes);
    file.close();
    QFile::remove(path); // read once, whatever it held
    return crash::parsePendingReport(bytes);
}

void CrashHandler::setBreadcrumbs(const QStringList& lines)
{
    QByteArray rendered;
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QByteArray line = headerLine("breadcrumb", lines[i]);
        if (std::size_t(rendered.size() + line.size()) + sizeof "breadcrumbs\n" > kMaxBreadcrumbBytes)
            break;
        rendered.prepend(line);
    }
    rendered.prepend("breadcrumbs\n");

    static QMutex writing;
    QMutexLocker lock(&writing);
    // A crash under way reads the published buffer: leave both alone.
    if (g_reporting.load())
        return;
    const int next = g_publishedBreadcrumbs.load(std::memory_order_relaxed) == 0 ? 1 : 0;
    std::memcpy(g_breadcrumbs[next].text, rendered.constData(), std::size_t(rendered.size()));
    g_breadcrumbs[next].length = std::size_t(rendered.size());
    g_publishedBreadcrumbs.store(next, std::memory_order_release);
}

// MainThreadWatchdog

MainThreadWatchdog::MainThreadWatchdog(WatchdogTimings timings, QObject* parent)
    : QObject(parent), m_timings(timings)
{
}

MainThreadWatchdog::~MainThreadWatchdog()
{
    stop();
}

void MainThreadWatchdog::start()
{
    if (m_thread)
        return;
    m_stopping = false;
    m_thread.reset(QThread::create([this] { run(); }));
    m_thread->setObjectName(u"ztl-watchdog"_s);
    m_thread->start(QThread::LowPriority);
}

void MainThreadWatchdog::stop()
{
    if (!m_thread)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread->wait();
    m_thread.reset();
}

void MainThreadWatchdog::answer(quint64 ping)
{
    {
        std::lock_guard lock(m_mutex);
        m_answered = ping;
        m_answeredAt = steady_clock::now();
    }
    m_wake.notify_all();
}

void MainThreadWatchdog::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        const quint64 sent = ++m_sent;
        const auto sentAt = steady_clock::now();
        lock.unlock();
        // Dropped by Qt when the watchdog is destroyed before the event is handled.
        QMetaObject::invokeMethod(this, [this, sent] { answer(sent); }, Qt::QueuedConnection);
        lock.lock();
        m_wake.wait(lock, [&] { return m_stopping || m_answered == sent; });
        if (m_stopping)
            break;

        const auto waited = duration_cast<milliseconds>(m_answeredAt - sentAt);
        if (waited > m_timings.threshold) {
            const HangDiagnostic hang{QStringLiteral(ZTL_APP_VERSION), DiagnosticMetadata::current(), waited,
                                      QByteArray(emptyCallStackTree)};
            lock.unlock();
            emit hangDetected(hang);
            lock.lock();
        }

        const auto next = steady_clock::now() + m_timings.interval;
        m_wake.wait_until(lock, next, [&] { return m_stopping; });
    }
}

// SystemDiagnostics

SystemDiagnostics::SystemDiagnostics(QObject* parent) : DiagnosticsSource(parent) {}

SystemDiagnostics::~SystemDiagnostics()
{
    // Its thread may be delivering through this object: end it while the object is whole.
    m_watchdog.reset();
}

SystemDiagnostics& SystemDiagnostics::shared()
{
    // Lives for the process: the crash handler and the watchdog do too.
    static SystemDiagnostics* instance = new SystemDiagnostics;
    return *instance;
}

bool SystemDiagnostics::installCrashHandler(const QString& directory)
{
    if (m_installed)
        return *m_installed;
    // The previous run's report, read before this run could write one of its own.
    m_pending = CrashHandler::takePendingReport(directory);
    m_installed = CrashHandler::install(directory);
    return *m_installed;
}

bool SystemDiagnostics::start(const QString& directory, WatchdogTimings timings)
{
    if (m_watchdog)
        return false;
    const bool installed = m_installed ? *m_installed : installCrashHandler(directory);
    std::optional<CrashDiagnostic> pending = std::exchange(m_pending, std::nullopt);

    m_watchdog = std::make_unique<MainThreadWatchdog>(timings);
    connect(m_watchdog.get(), &MainThreadWatchdog::hangDetected, this,
            [this](const HangDiagnostic& hang) { deliver({DiagnosticPayload{{}, {hang}}}); }, Qt::DirectConnection);
    // The watchdog's pings would otherwise go to a loop that is gone.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, m_watchdog.get(), &MainThreadWatchdog::stop);

    QTimer::singleShot(0, this, [this, pending] {
        if (pending)
            deliver({DiagnosticPayload{{*pending}, {}}});
        m_watchdog->start();
    });
    return installed;
}

} // namespace ztl

#ifndef ZTL_SANITIZER_BUILD
namespace {
// A runtime preloaded into a program built without it: its interceptor is what RTLD_NEXT finds,
// and the threads are left as it starts them.
bool sanitizerRuntimeLoaded()
{
    static const bool loaded = ::dlsym(RTLD_DEFAULT, "__asan_init") || ::dlsym(RTLD_DEFAULT, "__tsan_init")
                               || ::dlsym(RTLD_DEFAULT, "__msan_init") || ::dlsym(RTLD_DEFAULT, "__hwasan_init");
    return loaded;
}
} // namespace

// Every thread started after the handler is installed gets a spare signal stack of its own: the
// kernel gives a new thread none, and a stack overflow then leaves the handler no room to run.
// Qt, the C++ library and every loaded library start their threads here: a definition in the
// program takes the place of the C library's for all of them.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*),
                              void* argument) noexcept
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const Create next = reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "pthread_create"));
    if (!ztl::g_installed.load(std::memory_order_acquire) || sanitizerRuntimeLoaded())
        return next(thread, attributes, routine, argument);
    auto* start = new (std::nothrow) ztl::ThreadStart{routine, argument};
    if (!start)
        return next(thread, attributes, routine, argument);
    const int result = next(thread, attributes, ztl::startWithAlternateStack, start);
    if (result != 0)
        delete start;
    return result;
}
#endif
