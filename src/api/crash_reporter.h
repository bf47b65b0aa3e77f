#pragma once

#include "api/transport.h"
#include "platform/diagnostics.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QTimer;
#include <optional>

namespace ztl {

// Posts one report per crash or hang diagnostic to the web service action "crash_report",
// with the breadcrumb trail attached, and owns that trail.
//
// Reports are built on whichever thread delivers the diagnostics and sent from the main thread,
// through the shared APIClient's transport when one is installed (its session cookie goes
// along), else through one of the reporter's own. They bypass the request path: no CSRF token, no
// personal-mode header, no breadcrumb, no resend; the answer is not read. A report that cannot
// be built or sent is lost.
class CrashReporter : public QObject {
    Q_OBJECT
public:
    // Created on first use, on the main thread's side; lives for the process.
    static CrashReporter& shared();

    // Takes the source's payloads on the thread that delivers them; subscribing twice to the
    // same source has no further effect.
    void subscribe(DiagnosticsSource& source);

    // For each payload in order: its crashes in order, then its hangs. One request each.
    void didReceiveDiagnosticPayloads(const QList<ztl::DiagnosticPayload>& payloads);
    void reportCrash(const CrashDiagnostic& crash);
    void reportHang(const HangDiagnostic& hang);
    // POSTs the report as compact JSON; dropped when the address is no valid one.
    void send(const QJsonObject& report);

    // The report objects, built now (occurred_at is the current time, not the crash's).
    static QJsonObject crashReport(const CrashDiagnostic& crash);
    static QJsonObject hangReport(const HangDiagnostic& hang);
    // One path of the attributed thread's stack, "N binary +offset" per frame, at most 30
    // lines; empty when the tree is unreadable.
    static QString callStackText(const QByteArray& callStackTree);
    // The request for a report: the stored `server_base_url` as it is (else the default) less
    // one trailing "/", then "/api.php?action=crash_report"; nothing when that is no address.
    // The body is not part of it.
    static std::optional<TransportRequest> reportRequest();

    // The breadcrumb trail of the last web requests, carried by every report: at most 25 lines
    // "HH:mm:ss text", oldest first, each text cut to 80 characters. Kept in memory and handed
    // to the crash handler at each line (a crash report carries its own run's trail); stored in
    // the preference "ztl_breadcrumbs" in batches (storeDelayMs after the first unstored line),
    // when a report is sent and at quit, so that the next run goes on from it. Any thread.
    static void addBreadcrumb(const QString& text);
    static QStringList breadcrumbs();
    static constexpr int storeDelayMs = 10000;
    // Writes the trail now when lines are unstored.
    static void storeBreadcrumbs();
    // Tests only: forgets the trail in memory, as a new run does; the next use reads the stored one.
    static void resetBreadcrumbsForTesting();

private:
    CrashReporter();
    Transport& transport();
    void scheduleStore();

    std::unique_ptr<Transport> m_ownTransport; // made on first use, main thread only
    QTimer* m_storeTimer = nullptr;            // main thread only
};

} // namespace ztl
