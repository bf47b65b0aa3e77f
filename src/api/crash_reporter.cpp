/*
 * Turns crash and hang diagnostics into JSON reports and posts them, and keeps the short trail of
 * recent lines that goes along. Payloads arrive through subscribe, are built into a report on the
 * delivering thread, and pass as a finished request to the reporter's own thread, where a
 * transport sends it. The trail is one process-wide object behind a mutex: each added line is
 * copied to the crash handler at once and reaches the preferences later, by a timer, with a report
 * or at quit.
 */
#include "api/crash_reporter.h"

#include "core/secure_address.h"

#include "api/api_client.h"
#include "platform/preference_keys.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QTextBoundaryFinder>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

constexpr qsizetype kMaxBreadcrumbs = 25;
constexpr qsizetype kMaxBreadcrumbLength = 80;
constexpr qsizetype kMaxStackLines = 30;
constexpr int kSendTimeoutMs = 20000;

// The trail in memory; `loaded` once the stored one was read, `unstored` while lines are not
// in the preferences yet.
struct Trail {
    QMutex lock;
    QStringList lines;
    bool loaded = false;
    bool unstored = false;
};

Trail& trail()
{
    // The language builds this once, even when several threads arrive together.
    static Trail t;
    return t;
}

// Under the trail's lock.
void loadTrail(Trail& t)
{
    // A second read would replace the lines added since with the older stored ones.
    if (t.loaded)
        return;
    t.lines = Preferences::shared().get(prefs::breadcrumbs);
    t.loaded = true;
}

// The first `count` user-perceived characters (a letter with its combining marks counts once).
QString firstCharacters(const QString& text, qsizetype count)
{
    // Counting grapheme boundaries keeps the cut from splitting a surrogate pair or parting a
    // letter from its marks. For "e", a combining accent and "x", a count of 1 returns the first
    // two code units.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype seen = 0;
    while (seen < count) {
        if (finder.toNextBoundary() < 0)
            return text;
        ++seen;
    }
    return text.left(finder.position());
}

// The first element of an array whose elements are all objects; nothing otherwise.
std::optional<QJsonObject> firstObject(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray array = value.toArray();
    // One element of another type rejects the whole array, even when the first is an object.
    if (array.isEmpty() || !std::all_of(array.begin(), array.end(), [](const QJsonValue& v) { return v.isObject(); }))
        return std::nullopt;
    return array.first().toObject();
}

// Members both kinds of report share (a JSON object keeps no member order).
QJsonObject commonMembers(const QString& kind, const QString& applicationVersion, const DiagnosticMetadata& meta,
                          const std::optional<QStringList>& breadcrumbs = std::nullopt)
{
    // Without a given trail the current one is read, which takes the trail's lock, so a caller
    // must not hold it.
    return {
        {u"platform"_s, u"ios"_s},
        {u"kind"_s, kind},
        {u"app_version"_s, applicationVersion.isEmpty() ? QStringLiteral(ZTL_APP_VERSION) : applicationVersion},
        {u"build"_s, meta.applicationBuildVersion},
        {u"os_version"_s, meta.osVersion},
        {u"device"_s, meta.deviceType},
        {u"breadcrumbs"_s, QJsonArray::fromStringList(breadcrumbs ? *breadcrumbs : CrashReporter::breadcrumbs())},
        {u"occurred_at"_s, QDateTime::currentSecsSinceEpoch()},
    };
}

QString crashExceptionText(const CrashDiagnostic& crash)
{
    // Type 1 with signal 11 gives "EXC 1 signal 11"; signal 11 alone gives "Crash signal 11".
    QString text = crash.exceptionType ? u"EXC "_s + QString::number(*crash.exceptionType) : u"Crash"_s;
    if (crash.signal)
        text += u" signal "_s + QString::number(*crash.signal);
    return text;
}

} // namespace

CrashReporter::CrashReporter() = default;

CrashReporter& CrashReporter::shared()
{
    // Held by pointer and never deleted, so no destructor runs during exit. The move to the
    // application's thread happens in the initialiser because moveToThread has to be called from
    // the thread the object still belongs to.
    static CrashReporter* instance = [] {
        auto* reporter = new CrashReporter;
        // Its own network manager must live where the event loop runs.
        if (QCoreApplication* app = QCoreApplication::instance())
            reporter->moveToThread(app->thread());
        return reporter;
    }();
    return *instance;
}

void CrashReporter::subscribe(DiagnosticsSource& source)
{
    // A direct connection handles the payloads before the emit returns, without waiting for the
    // main event loop.
    connect(&source, &DiagnosticsSource::payloadsReceived, this, &CrashReporter::didReceiveDiagnosticPayloads,
            Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));
}

void CrashReporter::didReceiveDiagnosticPayloads(const QList<DiagnosticPayload>& payloads)
{
    for (const DiagnosticPayload& payload : payloads) {
        for (const CrashDiagnostic& crash : payload.crashDiagnostics)
            reportCrash(crash);
        for (const HangDiagnostic& hang : payload.hangDiagnostics)
            reportHang(hang);
    }
}

void CrashReporter::reportCrash(const CrashDiagnostic& crash)
{
    send(crashReport(crash));
}

void CrashReporter::reportHang(const HangDiagnostic& hang)
{
    send(hangReport(hang));
}

QJsonObject CrashReporter::crashReport(const CrashDiagnostic& crash)
{
    // A crash of an earlier run carries that run's trail.
    QJsonObject report = commonMembers(u"crash"_s, crash.applicationVersion, crash.metaData, crash.breadcrumbs);
    report.insert(u"exception"_s, crashExceptionText(crash));
    // The member is present even without a reason, then as an empty string.
    report.insert(u"message"_s, crash.terminationReason.value_or(QString()));
    report.insert(u"stack"_s, callStackText(crash.callStackTree));
    return report;
}

QJsonObject CrashReporter::hangReport(const HangDiagnostic& hang)
{
    // No trail is passed, so a hang carries the lines as they stand now.
    QJsonObject report = commonMembers(u"hang"_s, hang.applicationVersion, hang.metaData);
    // The cast cuts towards zero: 2.9 seconds are reported as "Hang 2 s".
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(hang.hangDuration).count();
    report.insert(u"exception"_s, QString(u"Hang "_s + QString::number(seconds) + u" s"_s));
    report.insert(u"stack"_s, callStackText(hang.callStackTree));
    return report;
}

QString CrashReporter::callStackText(const QByteArray& callStackTree)
{
    QJsonParseError error;
    // Unreadable input ends in an empty text rather than an error, so the report still goes out,
    // without its stack.
    const QJsonDocument doc = QJsonDocument::fromJson(callStackTree, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return {};
    const QJsonValue stacks = doc.object().value(u"callStacks"_s);
    if (!stacks.isArray())
        return {};
    const QJsonArray stackList = stacks.toArray();
    if (!std::all_of(stackList.begin(), stackList.end(), [](const QJsonValue& v) { return v.isObject(); }))
        return {};

    QStringList lines;
    for (const QJsonValue& entry : stackList) {
        const QJsonObject stack = entry.toObject();
        const QJsonValue attributed = stack.value(u"threadAttributed"_s);
        // The loop ends once a line exists, so lines is still empty here: a missing or non-boolean
        // flag counts as true, and an explicit false skips the thread.
        const bool taken = attributed.isBool() ? attributed.toBool() : lines.isEmpty();
        if (!taken)
            continue;
        std::optional<QJsonObject> frame;
        if (lines.size() < kMaxStackLines)
            frame = firstObject(stack.value(u"callStackRootFrames"_s));
        // Goes down through the first sub-frame at each level and leaves its siblings out. The
        // line count doubles as the frame number, and a missing offset is written as "+0".
        while (frame) {
            const QJsonValue name = frame->value(u"binaryName"_s);
            const qint64 offset = frame->value(u"offsetIntoBinaryTextSegment"_s).toInteger(0);
            lines.append(QString::number(lines.size()) + u' ' + (name.isString() ? name.toString() : u"?"_s)
                         + u" +"_s + QString::number(offset));
            // With 30 lines collected, numbered 0 to 29, the walk stops even if deeper frames
            // remain.
            frame = lines.size() < kMaxStackLines ? firstObject(frame->value(u"subFrames"_s)) : std::nullopt;
        }
        // A thread that gave no frame lets the next one be tried.
        if (!lines.isEmpty())
            break;
    }
    return lines.join(u'\n');
}

std::optional<TransportRequest> CrashReporter::reportRequest()
{
    // Unlike the request path, a stored former default is taken as it is.
    QString base = Preferences::shared().find(prefs::serverBaseURL).value_or(APIClient::defaultBaseURL());
    // A base kept with its slash would put two slashes before "api.php".
    if (base.endsWith(u'/'))
        base.chop(1);
    // Strict parsing makes a malformed address invalid instead of letting Qt repair it.
    const QUrl url(base + u"/api.php?action=crash_report"_s, QUrl::StrictMode);
    // A report holds the device's state: never in plain http to another host.
    if (!url.isValid() || url.host().isEmpty() || !isSecureAddress(url))
        return std::nullopt;
    TransportRequest request;
    request.url = url;
    request.transferTimeoutMs = kSendTimeoutMs;
    request.headers = {{"Content-Type", "application/json"}, {"User-Agent", "Zentrel-iOS/" ZTL_APP_VERSION}};
    return request;
}

void CrashReporter::send(const QJsonObject& report)
{
    // Checked first, so a report without a usable address is dropped before anything is stored.
    std::optional<TransportRequest> request = reportRequest();
    if (!request)
        return;
    // NetworkTransport::send posts when a body is set and would send a GET without one.
    request->postBody = QJsonDocument(report).toJson(QJsonDocument::Compact);
    storeBreadcrumbs();
    // Transports belong to the main thread; reports may come from any thread. The reply is
    // let go at once: the report goes on, its answer unread.
    QMetaObject::invokeMethod(this, [this, request = std::move(*request)] { transport().send(request, {})->detach(); });
}

Transport& CrashReporter::transport()
{
    // Asked again for each report, so a shared client installed later takes over from the
    // reporter's own transport.
    if (APIClient::hasShared())
        return APIClient::shared().transport();
    if (!m_ownTransport)
        m_ownTransport = createNetworkTransport();
    return *m_ownTransport;
}

void CrashReporter::addBreadcrumb(const QString& text)
{
    // The time is taken before the lock, so lines from two threads can end up slightly out of
    // order.
    const QString line = QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + u' '
                         + firstCharacters(text, kMaxBreadcrumbLength);
    bool firstUnstored = false;
    {
        Trail& t = trail();
        QMutexLocker lock(&t.lock);
        // Loading has to come before the append; done later, the stored lines would replace the
        // new one.
        loadTrail(t);
        t.lines.append(line);
        // The oldest lines go first: with 25 held, the append makes 26 and one is removed. A
        // longer stored trail is cut the same way.
        if (t.lines.size() > kMaxBreadcrumbs)
            t.lines.remove(0, t.lines.size() - kMaxBreadcrumbs);
        // The old flag tells whether this line is the first unstored one. Lines after it need no
        // scheduling until a store clears the flag.
        firstUnstored = !std::exchange(t.unstored, true);
        // The handler's copy follows every line: a crash may come before any store.
        CrashHandler::setBreadcrumbs(t.lines);
    }
    // The timer belongs to the reporter's thread, so a line from another thread queues the call
    // there. The trail's lock is already released, as a direct call may run at once.
    if (firstUnstored) {
        CrashReporter& reporter = shared();
        QMetaObject::invokeMethod(&reporter, [&reporter] { reporter.scheduleStore(); });
    }
}

QStringList CrashReporter::breadcrumbs()
{
    Trail& t = trail();
    QMutexLocker lock(&t.lock);
    loadTrail(t);
    return t.lines;
}

void CrashReporter::storeBreadcrumbs()
{
    QStringList lines;
    {
        Trail& t = trail();
        QMutexLocker lock(&t.lock);
        // The flag is raised only after loading, so a trail never loaded cannot overwrite the
        // stored one with an empty list.
        if (!t.unstored)
            return;
        // Cleared under the same lock as the copy: a line added during the write raises it again
        // and gets a store of its own.
        t.unstored = false;
        lines = t.lines;
    }
    // Outside the lock: observers of the preferences may start requests, which add lines.
    Preferences::shared().set(prefs::breadcrumbs, lines);
}

void CrashReporter::resetBreadcrumbsForTesting()
{
    Trail& t = trail();
    QMutexLocker lock(&t.lock);
    t.lines.clear();
    t.loaded = false;
    // With the flag down, a timer still running finds nothing to write.
    t.unstored = false;
}

void CrashReporter::scheduleStore()
{
    // The quit hook is connected along with the timer, so it is made once however often a store is
    // scheduled.
    if (!m_storeTimer) {
        m_storeTimer = new QTimer(this);
        m_storeTimer->setSingleShot(true);
        m_storeTimer->setInterval(storeDelayMs);
        connect(m_storeTimer, &QTimer::timeout, this, &CrashReporter::storeBreadcrumbs);
        if (QCoreApplication* app = QCoreApplication::instance())
            connect(app, &QCoreApplication::aboutToQuit, this, &CrashReporter::storeBreadcrumbs);
    }
    // A report may have stored the trail while the timer ran. The next line then uses the time
    // that is left instead of starting the delay over.
    if (!m_storeTimer->isActive())
        m_storeTimer->start();
}

} // namespace ztl
