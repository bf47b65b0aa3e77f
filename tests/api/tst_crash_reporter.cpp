/*
 * Checks how CrashReporter turns crash and hang diagnostics into JSON reports, keeps the
 * breadcrumb trail that goes with them and posts them to the server. The early tests call the
 * report, stack text and address steps directly with rows of data, while payloadOrder() and
 * request() let real requests travel through Qt's network code to a local TestServer. The trail
 * and the shared preferences outlive a single test, so init() installs fresh preferences and
 * clears the trail, and cleanup() drops the preferences again. In the network tests the server
 * address has to be stored before anything is delivered or reported.
 */
#include "api/api_client.h"
#include "api/crash_reporter.h"
#include "api/network_transport.h"
#include "platform/preference_keys.h"
#include "support/server/test_server.h"
#include "support/test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <optional>

using namespace ztl;
using namespace std::chrono_literals;

namespace {

// Keeps the body of every POST in the order the reporter handed them to the network.
class RecordingNetwork : public QNetworkAccessManager {
public:
    QList<QJsonObject> bodies;

protected:
    // QNetworkAccessManager starts every request through this virtual, so a body is recorded when
    // it is handed over, before any answer exists. That makes the list reflect the sending order
    // even if the server finishes requests in another order.
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override
    {
        // peek() leaves the bytes in the device, so the base class can still send them; read()
        // would consume them and post an empty body. A body that is no JSON object is recorded as
        // an empty object, so it still counts.
        if (op == PostOperation && data)
            bodies.append(QJsonDocument::fromJson(data->peek(data->bytesAvailable())).object());
        return QNetworkAccessManager::createRequest(op, request, data);
    }
};

// A value that is no object becomes an empty one through toObject() and is written as {}.
QByteArray compact(const QJsonValue& value)
{
    return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

// One stack of `depth` frames, each the only sub-frame of the one before.
QByteArray deepTree(int depth)
{
    QJsonObject frame;
    // Builds from the innermost frame outwards, because each frame has to contain the finished one
    // below it. With depth 2 the first pass makes the leaf with offset 1, the second wraps it in a
    // frame with offset 0. The offset therefore equals the frame's depth, which
    // callStackText_data() relies on for its expected lines.
    for (int i = depth - 1; i >= 0; --i) {
        QJsonObject outer{{"binaryName", "libdeep.so"}, {"offsetIntoBinaryTextSegment", i}};
        // Empty only on the first pass, so the leaf gets no "subFrames" member at all.
        if (!frame.isEmpty())
            outer.insert("subFrames", QJsonArray{frame});
        frame = outer;
    }
    const QJsonObject stack{{"threadAttributed", true}, {"callStackRootFrames", QJsonArray{frame}}};
    return compact(QJsonObject{{"callStacks", QJsonArray{stack}}});
}

QStringList sortedKeys(const QJsonObject& object)
{
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

// Must stay in alphabetical order, since it is compared with the output of sortedKeys(). The
// comparison is exact: a member added to or dropped from the report fails the tests until this
// list follows.
const QStringList crashKeys{"app_version", "breadcrumbs", "build", "device", "exception", "kind",
                            "message", "occurred_at", "os_version", "platform", "stack"};

// An absent value is passed as std::nullopt, which is not the same as 0. Everything else keeps its
// default, so the tests using this also cover reports with no metadata, version or stack.
CrashDiagnostic crashWith(std::optional<qint64> exceptionType, std::optional<qint64> signal)
{
    CrashDiagnostic crash;
    crash.exceptionType = exceptionType;
    crash.signal = signal;
    return crash;
}

HangDiagnostic hangOf(std::chrono::milliseconds duration)
{
    HangDiagnostic hang;
    hang.hangDuration = duration;
    return hang;
}

} // namespace

class TestCrashReporter : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_prefs.emplace();
        CrashReporter::resetBreadcrumbsForTesting(); // each case is a fresh run
    }
    void cleanup() { m_prefs.reset(); }

    void breadcrumbTrailKeepsLast25()
    {
        // One entry more than the trail holds: action1 is pushed out, action2 becomes the oldest
        // and action26 the newest.
        for (int i = 1; i <= 26; ++i)
            CrashReporter::addBreadcrumb(QString("GET action%1").arg(i));
        const QStringList trail = CrashReporter::breadcrumbs();
        QCOMPARE(trail.size(), 25);
        QVERIFY(trail.first().endsWith(" GET action2"));
        QVERIFY(trail.last().endsWith(" GET action26"));
        // Each entry is a time of day, HH:MM:SS, then one space and the text, which makes a prefix
        // of nine characters.
        const QRegularExpression line("^\\d\\d:\\d\\d:\\d\\d GET action\\d+$");
        for (const QString& entry : trail)
            QVERIFY2(line.match(entry).hasMatch(), qPrintable(entry));
    }

    void breadcrumbTextCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::newRow("short") << "POST set_complete" << "POST set_complete";
        // The limit is 80 characters, without the time in front.
        QTest::newRow("200 letters") << QString(200, 'a') << QString(80, 'a');
        // Characters as the user sees them: a letter with its accent, a flag, count once.
        QTest::newRow("combining accents") << QString("e\u0301").repeated(200) << QString("e\u0301").repeated(80);
        // One flag is two code points and four UTF-16 units, so the 80 flags kept are 320 units
        // long. A cut at 80 units would leave only 20 flags, and one at an odd place could split a
        // flag into stray halves.
        QTest::newRow("flags") << QString("🇷🇴").repeated(100) << QString("🇷🇴").repeated(80);
    }

    void breadcrumbTextCut()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        CrashReporter::addBreadcrumb(text);
        // Skips the eight characters of the time and the space after it.
        QCOMPARE(CrashReporter::breadcrumbs().last().mid(9), stored);
    }

    // A restart is a new preferences object on the same file; one entry is the INI's own case.
    void breadcrumbsSurviveRestart()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("prefs.ini");
        {
            // This object lives only until the end of the block, so the one opened afterwards can
            // learn of the entry only from the file.
            auto before = Preferences::atFile(path);
            Preferences::setShared(before.get());
            CrashReporter::addBreadcrumb("GET dashboard");
            CrashReporter::storeBreadcrumbs(); // the batch, or the store at quit
        }
        // Forgets the trail in memory; without this the first entry would still be there and the
        // test would pass without reading anything back.
        CrashReporter::resetBreadcrumbsForTesting();
        auto after = Preferences::atFile(path);
        Preferences::setShared(after.get());
        // Adding must not replace what was stored: the earlier run's entry has to be taken up
        // first, so that the new one lands behind it.
        CrashReporter::addBreadcrumb("POST set_complete");
        const QStringList trail = CrashReporter::breadcrumbs();
        QCOMPARE(trail.size(), 2);
        QVERIFY(trail[0].endsWith(" GET dashboard"));
        QVERIFY(trail[1].endsWith(" POST set_complete"));
    }

    // A request adds a line in memory only; the preferences are written once per batch.
    void trailIsStoredInBatches()
    {
        QStringList written;
        // Collects the name of each changed preference, so both an unwanted write and a repeated
        // one show up in the list.
        connect(&prefs(), &Preferences::changed, this, [&written](const QString& name) { written << name; });
        for (int i = 0; i < 30; ++i)
            CrashReporter::addBreadcrumb(QString("GET action%1").arg(i));
        // Thirty entries are past the limit of 25, so dropping old entries causes no write either.
        QCOMPARE(written, QStringList());
        QVERIFY(!prefs().contains(prefs::breadcrumbs));

        CrashReporter::storeBreadcrumbs();
        QCOMPARE(written, QStringList{"ztl_breadcrumbs"});
        QCOMPARE(prefs().get(prefs::breadcrumbs), CrashReporter::breadcrumbs());
        // The stored list has the same limit as the one in memory: 25 of the 30 entries added.
        QCOMPARE(prefs().get(prefs::breadcrumbs).size(), 25);
        CrashReporter::storeBreadcrumbs(); // nothing new
        QCOMPARE(written.size(), 1);
        // The lambda holds a reference to the local list, while both the sender and the context
        // object live longer than this function.
        disconnect(&prefs(), &Preferences::changed, this, nullptr);
    }

    // The report of an earlier run's crash carries that run's trail, not this one's.
    void crashCarriesItsOwnTrail()
    {
        // Belongs to the current run and must not appear in either report below.
        CrashReporter::addBreadcrumb("GET dashboard");
        CrashDiagnostic crash = crashWith(std::nullopt, 11);
        crash.breadcrumbs = QStringList{"09:59:58 POST set_complete"};
        QCOMPARE(CrashReporter::crashReport(crash)["breadcrumbs"].toVariant().toStringList(),
                 QStringList{"09:59:58 POST set_complete"});
        // A list that is set but empty stays empty. Only a crash with no list set takes the
        // current trail, as commonMembers() shows.
        crash.breadcrumbs = QStringList();
        QCOMPARE(CrashReporter::crashReport(crash)["breadcrumbs"].toArray().size(), 0);
    }

    void crashReport_data()
    {
        QTest::addColumn<qint64>("exceptionType"); // -1: none
        QTest::addColumn<qint64>("signal");        // -1: none
        QTest::addColumn<QString>("reason");       // null: none
        QTest::addColumn<QString>("exception");
        QTest::addColumn<QString>("message");
        QTest::newRow("exception and signal") << 1LL << 11LL << "SIGSEGV code 1" << "EXC 1 signal 11" << "SIGSEGV code 1";
        QTest::newRow("only a signal") << -1LL << 6LL << QString() << "Crash signal 6" << "";
        QTest::newRow("neither") << -1LL << -1LL << QString() << "Crash" << "";
        // The reason here is an empty string that is set, while the two rows above leave it unset;
        // both give an empty message. A set but empty text must therefore not be turned into a
        // null one in this table.
        QTest::newRow("only an exception type") << 10LL << -1LL << "" << "EXC 10" << "";
    }

    void crashReport()
    {
        QFETCH(qint64, exceptionType);
        QFETCH(qint64, signal);
        QFETCH(QString, reason);
        QFETCH(QString, exception);
        QFETCH(QString, message);
        CrashDiagnostic crash = crashWith(exceptionType >= 0 ? std::optional(exceptionType) : std::nullopt,
                                          signal >= 0 ? std::optional(signal) : std::nullopt);
        // Tells a null string, meaning no reason at all, from an empty one, which is passed on.
        if (!reason.isNull())
            crash.terminationReason = reason;
        const QJsonObject report = CrashReporter::crashReport(crash);
        // All members are present even when the diagnostic has neither type nor signal, so the
        // server gets the same shape for each crash.
        QCOMPARE(sortedKeys(report), crashKeys);
        QCOMPARE(report["kind"].toString(), "crash");
        QCOMPARE(report["exception"].toString(), exception);
        QCOMPARE(report["message"].toString(), message);
    }

    void hangReport_data()
    {
        QTest::addColumn<qint64>("milliseconds");
        QTest::addColumn<QString>("exception");
        // The duration is cut to whole seconds, not rounded: 2900 ms gives 2, 999 ms gives 0 and
        // 61999 ms gives 61, with no change to minutes.
        QTest::newRow("2.9 s") << 2900LL << "Hang 2 s";
        QTest::newRow("under a second") << 999LL << "Hang 0 s";
        QTest::newRow("whole seconds") << 3000LL << "Hang 3 s";
        QTest::newRow("a minute and more") << 61999LL << "Hang 61 s";
    }

    void hangReport()
    {
        QFETCH(qint64, milliseconds);
        QFETCH(QString, exception);
        const QJsonObject report = CrashReporter::hangReport(hangOf(std::chrono::milliseconds(milliseconds)));
        QStringList keys = crashKeys;
        // A hang report leaves the member out altogether, whereas a crash without a reason sends
        // it as an empty string.
        keys.removeOne("message");
        QCOMPARE(sortedKeys(report), keys);
        QCOMPARE(report["kind"].toString(), "hang");
        QCOMPARE(report["exception"].toString(), exception);
    }

    void commonMembers_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the diagnostic's version") << "0.9.0" << "0.9.0";
        QTest::newRow("none given: this build's") << "" << ZTL_APP_VERSION;
    }

    void commonMembers()
    {
        QFETCH(QString, version);
        QFETCH(QString, expected);
        CrashReporter::addBreadcrumb("GET dashboard");
        CrashReporter::addBreadcrumb("POST set_complete");
        const DiagnosticMetadata meta{"90", "Debian GNU/Linux 12 (bookworm)", "x86_64"};
        CrashDiagnostic crash;
        crash.applicationVersion = version;
        crash.metaData = meta;
        HangDiagnostic hang = hangOf(3s);
        hang.applicationVersion = version;
        hang.metaData = meta;

        // The report takes its time when it is built, so it has to lie between these two readings.
        // Both ends are included because whole seconds often make all three equal.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const QList<QJsonObject> reports{CrashReporter::crashReport(crash), CrashReporter::hangReport(hang)};
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        for (const QJsonObject& report : reports) {
            // A fixed text, independent of the system and device named in the metadata.
            QCOMPARE(report["platform"].toString(), "ios");
            QCOMPARE(report["app_version"].toString(), expected);
            QCOMPARE(report["build"].toString(), "90");
            QCOMPARE(report["os_version"].toString(), "Debian GNU/Linux 12 (bookworm)");
            QCOMPARE(report["device"].toString(), "x86_64");
            // Neither diagnostic brings a trail of its own, so both reports carry the current one.
            QCOMPARE(report["breadcrumbs"].toVariant().toStringList(), CrashReporter::breadcrumbs());
            // A missing or non-numeric time becomes -1, which fails the lower bound below.
            const qint64 at = report["occurred_at"].toInteger(-1);
            QVERIFY(at >= before && at <= after);
        }
    }

    void callStackText_data()
    {
        QTest::addColumn<QByteArray>("tree");
        QTest::addColumn<QString>("text");
        // Each line is the frame's depth, the binary's name and the offset after a plus sign. A
        // stack marked false is passed over, so A never appears.
        QTest::newRow("attributed second stack")
            << QByteArray(R"({"callStacks":[
                {"threadAttributed":false,"callStackRootFrames":[{"binaryName":"A","offsetIntoBinaryTextSegment":1}]},
                {"threadAttributed":true,"callStackRootFrames":[{"binaryName":"B","offsetIntoBinaryTextSegment":2,
                    "subFrames":[{"binaryName":"C","offsetIntoBinaryTextSegment":3}]}]}]})")
            << "0 B +2\n1 C +3";
        // Only the first root and, at each level, the first sub-frame are followed. R2 and S2 are
        // left out, which keeps the text a single path.
        QTest::newRow("first root, first sub-frame")
            << QByteArray(R"({"callStacks":[{"threadAttributed":true,"callStackRootFrames":[
                {"binaryName":"R1","offsetIntoBinaryTextSegment":10,"subFrames":[
                    {"binaryName":"S1","offsetIntoBinaryTextSegment":11,"subFrames":[{"binaryName":"T","offsetIntoBinaryTextSegment":12}]},
                    {"binaryName":"S2","offsetIntoBinaryTextSegment":13}]},
                {"binaryName":"R2","offsetIntoBinaryTextSegment":14}]}]})")
            << "0 R1 +10\n1 S1 +11\n2 T +12";
        // A stack without the mark is accepted like a marked one, so order decides: X comes first
        // and Y is not reached.
        QTest::newRow("unmarked stack first: taken, the walk ends")
            << QByteArray(R"({"callStacks":[{"callStackRootFrames":[{"binaryName":"X","offsetIntoBinaryTextSegment":1}]},
                {"threadAttributed":true,"callStackRootFrames":[{"binaryName":"Y","offsetIntoBinaryTextSegment":2}]}]})")
            << "0 X +1";
        // A stack without root frames yields no lines and does not end the search.
        QTest::newRow("empty attributed stack: the walk goes on")
            << QByteArray(R"({"callStacks":[{"threadAttributed":true,"callStackRootFrames":[]},
                {"callStackRootFrames":[{"binaryName":"Z","offsetIntoBinaryTextSegment":5}]}]})")
            << "0 Z +5";
        // The number 1 is not read as true or false; the stack counts as one without the mark and
        // is accepted.
        QTest::newRow("threadAttributed not a Bool: unmarked")
            << QByteArray(R"({"callStacks":[{"threadAttributed":1,"callStackRootFrames":[{"binaryName":"A","offsetIntoBinaryTextSegment":1}]}]})")
            << "0 A +1";
        // The outer frame lacks both members and the inner one has them with the wrong types. Both
        // fall back to "?" and 0, and the frame still takes its line and leads on to its
        // sub-frames.
        QTest::newRow("name and offset missing or mistyped")
            << QByteArray(R"({"callStacks":[{"threadAttributed":true,"callStackRootFrames":[
                {"subFrames":[{"binaryName":7,"offsetIntoBinaryTextSegment":"12"}]}]}]})")
            << "0 ? +0\n1 ? +0";
        QStringList thirty;
        // The tree below is 40 frames deep but the text stops after 30 lines. Both places of %1
        // take the same number, because deepTree() gives each frame its depth as offset.
        for (int i = 0; i < 30; ++i)
            thirty.append(QString("%1 libdeep.so +%1").arg(i));
        QTest::newRow("deep stack: 30 lines") << deepTree(40) << thirty.join('\n');
        QTest::newRow("no attributed stack")
            << QByteArray(R"({"callStacks":[{"threadAttributed":false,"callStackRootFrames":[{"binaryName":"A"}]}]})")
            << "";
        QTest::newRow("malformed JSON") << QByteArray(R"({"callStacks":[)") << "";
        QTest::newRow("not an object") << QByteArray("[]") << "";
        QTest::newRow("callStacks not an array") << QByteArray(R"({"callStacks":{}})") << "";
        // One element of the wrong type makes the whole list unusable, even though the second
        // stack alone would give a line. The next row shows the same for root frames.
        QTest::newRow("a stack that is no object")
            << QByteArray(R"({"callStacks":[1,{"threadAttributed":true,"callStackRootFrames":[{"binaryName":"A"}]}]})")
            << "";
        QTest::newRow("root frames with one that is no object")
            << QByteArray(R"({"callStacks":[{"threadAttributed":true,"callStackRootFrames":[{"binaryName":"A"},2]}]})")
            << "";
    }

    void callStackText()
    {
        QFETCH(QByteArray, tree);
        QFETCH(QString, text);
        QCOMPARE(CrashReporter::callStackText(tree), text);
    }

    void reportAddress_data()
    {
        QTest::addColumn<QString>("stored"); // null: nothing stored
        QTest::addColumn<QString>("address"); // empty: the report is dropped
        const QString tail = "/api.php?action=crash_report";
        QTest::newRow("trailing slash") << "http://127.0.0.1:8080/" << "http://127.0.0.1:8080" + tail;
        QTest::newRow("with a path") << "https://x.example/base" << "https://x.example/base" + tail;
        // Exactly one slash is taken off the end, so the address with two keeps one and the result
        // has a double slash before api.php.
        QTest::newRow("only one slash removed") << "https://x.example//" << "https://x.example/" + tail;
        QTest::newRow("nothing stored") << QString() << APIClient::defaultBaseURL() + tail;
        QTest::newRow("former default kept") << APIClient::formerDefaultBaseURL()
                                             << APIClient::formerDefaultBaseURL() + tail;
        // An unusable address gives no request. It does not fall back to the default, which is
        // used only when nothing is stored.
        QTest::newRow("not an address") << "not an address" << "";
        QTest::newRow("empty") << "" << "";
    }

    void reportAddress()
    {
        QFETCH(QString, stored);
        QFETCH(QString, address);
        // An empty text is really stored, unlike a null one; the two rows lead to different
        // results.
        if (!stored.isNull())
            prefs().set(prefs::serverBaseURL, stored);
        const std::optional<TransportRequest> request = CrashReporter::reportRequest();
        QCOMPARE(request.has_value(), !address.isEmpty());
        if (!request)
            return;
        QCOMPARE(request->url.toString(), address);
        QCOMPARE(request->transferTimeoutMs, 20000);
    }

    void payloadOrder_data()
    {
        QTest::addColumn<bool>("twoPayloads");
        QTest::addColumn<bool>("fromWorkerThread");
        QTest::addColumn<QStringList>("sent");
        // The crash with signal 6 is second in the same payload here, so it goes ahead of the
        // hang. In the list below it comes in a later payload and has to wait for the first
        // payload's hang.
        const QStringList one{"Crash signal 11", "EXC 1 signal 6", "Hang 2 s"};
        const QStringList two{"Crash signal 11", "Hang 2 s", "EXC 1 signal 6"};
        QTest::newRow("one payload") << false << false << one;
        QTest::newRow("one payload, worker thread") << false << true << one;
        QTest::newRow("two payloads") << true << false << two;
    }

    // Each payload's crashes in order, then its hangs; one request each, also when delivered
    // on another thread and when subscribed twice.
    void payloadOrder()
    {
        QFETCH(bool, twoPayloads);
        QFETCH(bool, fromWorkerThread);
        QFETCH(QStringList, sent);
        test::TestServer server;
        prefs().set(prefs::serverBaseURL, server.baseUrlText());
        // Declared before the client, so that it is destroyed after the transport that holds a
        // pointer to it.
        RecordingNetwork network;
        APIClient api(prefs(), std::make_unique<NetworkTransport>(&network));
        // Reports go out through the shared client's network, which is how the recording network
        // gets to see them.
        APIClient::setShared(&api);

        const CrashDiagnostic first = crashWith(std::nullopt, 11);
        const CrashDiagnostic second = crashWith(1, 6);
        const HangDiagnostic hang = hangOf(2900ms);
        // Each payload is a list of crashes followed by a list of hangs; the second payload of the
        // pair has no hangs.
        const QList<DiagnosticPayload> payloads =
            twoPayloads ? QList<DiagnosticPayload>{{{first}, {hang}}, {{second}, {}}}
                        : QList<DiagnosticPayload>{{{first, second}, {hang}}};

        DiagnosticsSource source;
        // Subscribing to the same source again must change nothing. If it counted twice, the three
        // reports would become six.
        CrashReporter::shared().subscribe(source);
        CrashReporter::shared().subscribe(source);
        if (fromWorkerThread) {
            // The lambda uses locals by reference, so the thread is waited for before the test
            // goes on.
            std::unique_ptr<QThread> worker(QThread::create([&] { source.deliver(payloads); }));
            worker->start();
            QVERIFY(worker->wait(5000));
        } else {
            source.deliver(payloads);
        }

        // Processes events while it waits, so that work queued for this thread can run.
        QTRY_COMPARE(network.bodies.size(), 3);
        QStringList exceptions;
        for (const QJsonObject& body : network.bodies)
            exceptions.append(body["exception"].toString());
        QCOMPARE(exceptions, sent);
        QVERIFY(server.waitForRequests("crash_report", 3));
        // Gives surplus requests time to appear before the count is checked again.
        QTest::qWait(100);
        QCOMPARE(network.bodies.size(), 3);
    }

    void request_data()
    {
        QTest::addColumn<bool>("sharedClient");
        QTest::newRow("the reporter's own network") << false;
        QTest::newRow("the shared client's network") << true;
    }

    // The request on the wire: outside the request path, sent once whatever the answer.
    void request()
    {
        QFETCH(bool, sharedClient);
        test::TestServer server;
        // The extra slash has to be removed on the way, or the path checked below would not be
        // "/api.php".
        prefs().set(prefs::serverBaseURL, server.baseUrlText() + "/");
        // Switched on so that the missing X-Ztl-Mode header is checked while the mode is active.
        prefs().set(prefs::personalMode, true);
        std::optional<APIClient> api;
        if (sharedClient) {
            api.emplace(prefs());
            // The token and the cookie lie ready in the client. The cookie goes along because it
            // sits in the jar of the network manager used, while the token must stay out of the
            // request.
            api->setCsrfToken("csrf-1");
            networkManagerOf(api->transport())->cookieJar()->setCookiesFromUrl({QNetworkCookie("PHPSESSID", "session-1")},
                                                          server.baseUrl());
            APIClient::setShared(&*api);
        }
        // What would make the request path renew the session and send again.
        server->failNext("crash_report", 403, R"({"error":"CSRF token invalid."})");
        CrashReporter::addBreadcrumb("GET dashboard");
        // Taken before sending, so the later comparisons would notice an entry added by the
        // report's own request.
        const QStringList trail = CrashReporter::breadcrumbs();

        CrashDiagnostic crash = crashWith(1, 11);
        crash.applicationVersion = "0.9.0";
        crash.metaData = {"90", "Debian GNU/Linux 12 (bookworm)", "x86_64"};
        crash.terminationReason = "SIGSEGV code 1 at 0x10";
        crash.callStackTree = R"({"callStacks":[{"threadAttributed":true,"callStackRootFrames":[{"binaryName":"zentrel","offsetIntoBinaryTextSegment":4242}]}]})";
        CrashReporter::shared().reportCrash(crash);

        QVERIFY(server.waitForRequests("crash_report"));
        // Leaves time for a second attempt after the 403. The count below covers requests of any
        // action, so a session renewal would be noticed too.
        QTest::qWait(300);
        QCOMPARE(server.requests().size(), 1);
        const dev::RecordedRequest sent = server.requests().first();
        QCOMPARE(sent.method, "POST");
        QCOMPARE(sent.path, "/api.php");
        QCOMPARE(sent.rawQuery, "action=crash_report");
        QCOMPARE(sent.header("Content-Type"), "application/json");
        QCOMPARE(sent.header("User-Agent"), "Zentrel-iOS/" ZTL_APP_VERSION);
        QVERIFY(!sent.hasHeader("X-CSRF-Token"));
        QVERIFY(!sent.hasHeader("X-Ztl-Mode"));
        // Without a shared client the reporter uses a network of its own, whose jar has no
        // session.
        QCOMPARE(sent.sessionCookie, sharedClient ? QByteArray("session-1") : QByteArray());

        const QJsonObject body = sent.json();
        QCOMPARE(sortedKeys(body), crashKeys);
        QCOMPARE(body["platform"].toString(), "ios");
        QCOMPARE(body["kind"].toString(), "crash");
        QCOMPARE(body["app_version"].toString(), "0.9.0");
        QCOMPARE(body["build"].toString(), "90");
        QCOMPARE(body["os_version"].toString(), "Debian GNU/Linux 12 (bookworm)");
        QCOMPARE(body["device"].toString(), "x86_64");
        QCOMPARE(body["breadcrumbs"].toVariant().toStringList(), trail);
        QCOMPARE(body["exception"].toString(), "EXC 1 signal 11");
        QCOMPARE(body["message"].toString(), "SIGSEGV code 1 at 0x10");
        QCOMPARE(body["stack"].toString(), "0 zentrel +4242");
        QCOMPARE(CrashReporter::breadcrumbs(), trail); // sending added none
        QCOMPARE(prefs().get(prefs::breadcrumbs), trail); // and stored the trail
    }

private:
    // The first star opens the optional, the second gets the Preferences from the scoped object.
    // Valid only between init() and cleanup().
    Preferences& prefs() { return **m_prefs; }

    std::optional<test::ScopedPreferences> m_prefs;
};

// A core application is enough here, as it provides the event loop the network needs. The moc
// output is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCrashReporter)
#include "tst_crash_reporter.moc"
