/*
 * Runs the API client against local servers and checks what it sends, how it reads replies and
 * when it repeats a call. Each case gets a fresh test server, preferences and client from init;
 * most queue answers on the server, send, then compare the result and the recorded requests. Where
 * that server can't produce the situation, a scripted one trickles or oversizes its body, and a
 * threaded one answers while the main thread is blocked. Small probes count sends, relogins and
 * copies and note threads. Completions arrive through the event loop, so the cases wait by running
 * it.
 */
#include "api/api_client.h"
#include "api/crash_reporter.h"
#include "models/dashboard.h"
#include "platform/preference_keys.h"
#include "support/server/test_server.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QtTest>

#include <atomic>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace ztl;
using namespace Qt::StringLiterals;

// The test tables carry the kind inside a QVariant, which needs a metatype for it.
Q_DECLARE_METATYPE(ztl::APIError::Kind)

namespace {

// Collects the one completion of a call.
template <typename T>
struct Outcome {
    std::optional<T> result;
    // The callback writes into this object, so the Outcome must outlive the call or the call's
    // context must go first.
    auto callback()
    {
        return [this](T r) { result = std::move(r); };
    }
    bool arrived() const { return result.has_value(); }
};

// A session store stand-in that answers every relogin the same way, counting them.
class FakeRenewer : public QObject, public SessionRenewer {
public:
    bool answer = true;
    int calls = 0;
    // The answer comes from the event loop and not from within relogin, so the client has to keep
    // its waiting request until then. The answer is read when it is given, not when relogin is
    // called.
    void relogin(std::function<void(bool)> done) override
    {
        ++calls;
        QTimer::singleShot(0, this, [this, done] { done(answer); });
    }
};

// An upload without a file, waited for.
UploadResult uploadNoFile(APIClient& api, const QString& action)
{
    Outcome<UploadResult> out;
    // Declared after `out` and so destroyed before it: with the context gone, no completion can
    // write into a dead Outcome.
    QObject context;
    // Both the field name and the data are missing, so the body has no file part and the name and
    // type given here go unused.
    api.postMultipart(action, {}, std::nullopt, std::nullopt, "photo.jpg", "image/jpeg", &context, out.callback());
    // qWaitFor runs the event loop while it waits. Without a completion there is no result to
    // return, so the whole run is ended with the action's name.
    if (!QTest::qWaitFor([&] { return out.arrived(); }, 10000))
        qFatal("no completion for the upload %s", qPrintable(action));
    return *out.result;
}

// Sends one call and waits up to 15 s for its outcome, which leaves room for a time-out, the pause
// before a resend and the second try. Without `body` the request carries none.
Result<QByteArray> send(APIClient& api, Method method, const QString& action, const QueryItems& query = {},
                        const std::optional<QJsonObject>& body = std::nullopt)
{
    Outcome<Result<QByteArray>> out;
    QObject context;
    api.request(method, action, query, body, &context, out.callback());
    if (!QTest::qWaitFor([&] { return out.arrived(); }, 15000))
        qFatal("no completion for %s", qPrintable(action));
    return *out.result;
}

// The network transport, counting the sends of the client (Qt's own reconnects stay below it).
class CountingTransport final : public Transport {
public:
    std::unique_ptr<Transport> inner = createNetworkTransport();
    int sends = 0;
    // Counts before handing on, so a send that fails at once is counted too. The other calls go to
    // the real transport unchanged.
    std::unique_ptr<TransportReply> send(const TransportRequest& request, TransportReply::Handlers handlers) override
    {
        ++sends;
        return inner->send(request, std::move(handlers));
    }
    void clearCookies() override { inner->clearCookies(); }
    void setDiskCache(const QString& directory, qint64 maxBytes) override { inner->setDiskCache(directory, maxBytes); }
    void clearDiskCache() override { inner->clearDiskCache(); }
    QObject* backend() override { return inner->backend(); }
};

// How a request fails on its way.
enum class WayFault { TimedOut, Dropped, Refused };
// Read is sent as a GET, Change as a POST with a JSON body, Upload as a multipart POST.
enum class Call { Read, Change, Upload };

// A web service that answers the way the local one cannot: a reply that trickles in, or one far
// larger than the client accepts. The n-th request gets the n-th answer (the last one repeats).
class ScriptedHttpServer : public QTcpServer {
public:
    struct Answer {
        QByteArray head;      // status line and headers
        // Independent of any Content-Length in `head`, so a script can announce more than it
        // sends.
        qint64 bodyBytes = 0; // body bytes sent in all
        int chunk = 64 * 1024;
        int intervalMs = 0;   // pause between two writes; 0 writes as fast as the client reads
    };

    // Listens on a free port of the loopback address; baseUrl() tells which one was given.
    explicit ScriptedHttpServer(QList<Answer> script) : m_script(std::move(script))
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting connections, so the queue is
            // emptied.
            while (QTcpSocket* socket = nextPendingConnection())
                serve(socket);
        });
        if (!listen(QHostAddress::LocalHost))
            qFatal("the scripted server did not start");
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

    // Complete request heads seen, over all connections: a resend shows here whether or not it
    // reuses its connection.
    int requests = 0;
    // Bytes handed to the sockets, which may be slightly ahead of what the client has read.
    qint64 bodyBytesSent = 0;

private:
    void serve(QTcpSocket* socket)
    {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
            *received += socket->readAll();
            // A head can come in several pieces; nothing is answered before its closing empty line
            // is in.
            if (!received->contains("\r\n\r\n"))
                return;
            // Cleared so that the next request on a kept connection is collected from its start.
            received->clear();
            // `requests` still holds the number of earlier requests. With a script of two answers
            // the indexes run 0, 1, 1: the third request gets the second answer again.
            const Answer answer = m_script.at(std::min<qsizetype>(requests, m_script.size() - 1));
            ++requests;
            socket->write(answer.head + "\r\n\r\n");
            // The pump is copied into the connection below, and all its copies have to count down
            // the same number, hence the shared pointer.
            auto left = std::make_shared<qint64>(answer.bodyBytes);
            auto pump = [this, socket, left, answer] {
                // At most about four chunks wait in the socket, 256 KB at the default size. A
                // client that stops reading therefore stops the count as well, which lets
                // boundedReplies prove that a large body was cut short.
                while (*left > 0 && socket->bytesToWrite() < 4 * answer.chunk) {
                    const qint64 n = std::min<qint64>(*left, answer.chunk);
                    socket->write(QByteArray(n, 'x'));
                    *left -= n;
                    bodyBytesSent += n;
                    // With a pause set, one tick writes one chunk.
                    if (answer.intervalMs > 0)
                        break;
                }
                // Without a Content-Length the end of the body is the end of the connection, so it
                // is closed once everything is written out.
                if (*left == 0 && socket->bytesToWrite() == 0 && answer.head.contains("Connection: close"))
                    socket->disconnectFromHost();
            };
            // A paced answer is driven by a timer that belongs to the socket and stops with it; an
            // unpaced one by bytesWritten, which asks for more as soon as the client has taken
            // some.
            if (answer.intervalMs > 0) {
                auto* timer = new QTimer(socket);
                timer->callOnTimeout(socket, pump);
                timer->start(answer.intervalMs);
            } else {
                connect(socket, &QTcpSocket::bytesWritten, socket, pump);
            }
            pump();
        });
    }

    QList<Answer> m_script;
};

// A record that notes the thread it was decoded on and, through its witness, the thread its
// last copy was freed on. Its decoding waits while `hold` is taken, so that a test can act in
// the middle of it.
struct ThreadProbe {
    // Shared by all copies of a record, so its destructor runs when the last of them is freed, on
    // the thread that frees it. The note is atomic because the worker writes it and the test reads
    // it.
    struct Witness {
        ~Witness() { freedOn = QThread::currentThread(); }
        static inline std::atomic<QThread*> freedOn{nullptr};
    };
    QThread* decodedOn = nullptr;
    std::shared_ptr<Witness> witness;

    ThreadProbe() = default;
    ThreadProbe(QThread* thread, std::shared_ptr<Witness> w) : decodedOn(thread), witness(std::move(w)) {}
    // Copies are counted and moves are not, so a count of zero proves that the record was moved
    // all the way to the completion.
    ThreadProbe(const ThreadProbe& other) : decodedOn(other.decodedOn), witness(other.witness) { ++copies; }
    ThreadProbe(ThreadProbe&&) = default;
    ThreadProbe& operator=(const ThreadProbe& other)
    {
        ++copies;
        decodedOn = other.decodedOn;
        witness = other.witness;
        return *this;
    }
    ThreadProbe& operator=(ThreadProbe&&) = default;

    static Decoded<ThreadProbe> fromJson(const QJsonValue&)
    {
        // Set before the wait, so a test can see that decoding has begun and act while it is held
        // up.
        decoding = true;
        // Waits only when a test has taken the permit, and puts it back afterwards so that the
        // count returns to one. The 5 s limit keeps a test that fails before its release from
        // blocking the worker for good.
        if (hold.available() == 0 && hold.tryAcquire(1, 5000))
            hold.release();
        return ThreadProbe(QThread::currentThread(), std::make_shared<Witness>());
    }

    static inline std::atomic<int> copies{0};
    static inline std::atomic<bool> decoding{false};
    static inline QSemaphore hold{1}; // taken by a test: decoding waits until it is released
};

// A JSON object of about `size` bytes.
QByteArray paddedObject(qsizetype size)
{
    // The text around the padding takes 10 bytes, 8 before and 2 after. A size of 1024 gives 1014
    // letters and a body of exactly 1024 bytes; sizes below 10 give the 10 bytes of an empty pad.
    return "{\"pad\":\"" + QByteArray(std::max<qsizetype>(size - 10, 0), 'a') + "\"}";
}


// A web service on a thread of its own: its answer reaches the network thread while the main
// thread is busy, so that the reply's own outcome is already queued when the main thread acts.
// With `trickle`, the body never ends and the server notes when the client closes.
class ThreadedHttpServer {
public:
    ThreadedHttpServer(QByteArray head, bool trickle) : m_head(std::move(head)), m_trickle(trickle)
    {
        // Plain sockets need no event loop, neither on the server's thread nor on the blocked main
        // thread.
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The address has no port, so bind takes a free one and getsockname reads back which. The
        // listener is ready before the thread starts, so an early connection waits in the backlog.
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(m_listener, 4) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            qFatal("the threaded server did not start");
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~ThreadedHttpServer()
    {
        // The thread uses the listener until it ends, so it is stopped and joined before the
        // socket is closed. Its waits look at the flag about every 20 ms, which keeps the join
        // short.
        m_stop = true;
        m_thread.join();
        ::close(m_listener);
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

    std::atomic<bool> answered{false};
    std::atomic<bool> closedByClient{false};

private:
    // Waits for `events` on `fd` while the server runs; false once it stops.
    bool waitFor(int fd, short events)
    {
        // Short polls instead of one endless wait, so that m_stop is noticed. An error on the
        // socket ends the wait too and shows in the call that follows.
        pollfd p{fd, events, 0};
        while (!m_stop) {
            if (::poll(&p, 1, 20) > 0)
                return true;
        }
        return false;
    }

    // Serves a single connection with a single answer: it waits for the request's head, sends its
    // own, then stays with the connection until the client closes it or the server stops.
    void serve()
    {
        if (!waitFor(m_listener, POLLIN))
            return;
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        QByteArray request;
        char buffer[4096];
        while (!request.contains("\r\n\r\n") && waitFor(client, POLLIN)) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            request.append(buffer, n);
        }
        const QByteArray head = m_head + "\r\n\r\n";
        ::send(client, head.constData(), size_t(head.size()), MSG_NOSIGNAL);
        // Set after the head has been handed to the system, so a test that sees it knows that the
        // answer is on its way.
        answered = true;
        const QByteArray chunk(1024, 'x');
        while (!m_stop) {
            // The poll serves two ends: it sees the client close, and its 20 ms set the pace of
            // the trickle. At 1 KB a round, the 10,000,000 bytes promised in givenUpTransferEnds
            // would take over three minutes, far longer than that case waits.
            pollfd p{client, POLLIN | POLLRDHUP, 0};
            if (::poll(&p, 1, 20) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR))) {
                closedByClient = true;
                break;
            }
            // Writing to a closed connection would raise SIGPIPE and end the test program;
            // MSG_NOSIGNAL turns it into a failed send, which is another sign that the client
            // closed.
            if (m_trickle && ::send(client, chunk.constData(), size_t(chunk.size()), MSG_NOSIGNAL) < 0) {
                closedByClient = true;
                break;
            }
        }
        ::close(client);
    }

    const QByteArray m_head;
    const bool m_trickle;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// How a reply in flight is given up: its screen closes, its owner drops it, or aborts it.
enum class GiveUp { ContextGoes, Dropped, Aborted };

// Shared by the two tests that give a reply up, so both run through the same three ways.
void addGiveUpRows()
{
    QTest::addColumn<GiveUp>("giveUp");
    QTest::newRow("the context goes") << GiveUp::ContextGoes;
    QTest::newRow("the reply is dropped") << GiveUp::Dropped;
    QTest::newRow("the reply is aborted") << GiveUp::Aborted;
}

// Collects Qt's complaint of a reply failed twice (an abort racing the reply's own error).
class FailedTwiceWatch {
public:
    // Qt's message handler is a plain function without an object, so the state is static and one
    // watch at a time can be in use. The count starts at zero with each watch.
    FailedTwiceWatch()
    {
        s_seen = 0;
        s_previous = qInstallMessageHandler(&FailedTwiceWatch::handle);
    }
    ~FailedTwiceWatch() { qInstallMessageHandler(s_previous); }
    int seen() const { return s_seen; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        // Recognised by a piece of Qt's own wording. The handler may be called on the network
        // thread, hence the atomic counter.
        if (message.contains(QLatin1String("must only be called once")))
            ++s_seen;
        // Passed on to the former handler, so that messages still reach the test's output.
        if (s_previous)
            s_previous(type, context, message);
    }

    static inline std::atomic<int> s_seen{0};
    static inline QtMessageHandler s_previous = nullptr;

public:
    // The destructor of a copy would put the former handler back while the first watch is still
    // counting.
    FailedTwiceWatch(const FailedTwiceWatch&) = delete;
    FailedTwiceWatch& operator=(const FailedTwiceWatch&) = delete;
};
} // namespace

// Column types of the tables below. The macro has to stand at global scope, so it comes after the
// unnamed namespace is closed.
Q_DECLARE_METATYPE(QList<ScriptedHttpServer::Answer>)
Q_DECLARE_METATYPE(WayFault)
Q_DECLARE_METATYPE(Call)

class TestAPIClient : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestServer> server;
    // Declared before `api` because the client is built on these preferences and must not outlive
    // them.
    std::unique_ptr<test::ScopedPreferences> prefs;
    std::unique_ptr<APIClient> api;

private slots:
    // Qt Test calls this before every test function and every data row, so queued answers,
    // recorded requests and stored settings do not carry over.
    void init()
    {
        server = std::make_unique<test::TestServer>();
        prefs = std::make_unique<test::ScopedPreferences>();
        CrashReporter::resetBreadcrumbsForTesting(); // each case is a fresh run
        api = std::make_unique<APIClient>(**prefs);
        api->setBaseURL(server->baseUrlText());
    }
    void cleanup()
    {
        // Taken down in the reverse order of init: the client goes before the preferences it was
        // built on and the server it may still be talking to.
        api.reset();
        prefs.reset();
        server.reset();
    }

    void baseAddressRule_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing stored") << QVariant() << APIClient::defaultBaseURL();
        QTest::newRow("trailing slash") << QVariant("https://a.example/") << "https://a.example";
        // One slash is removed, not all of them, so two stored slashes leave one.
        QTest::newRow("two trailing slashes") << QVariant("https://a.example//") << "https://a.example/";
        QTest::newRow("as stored") << QVariant("http://10.0.0.2:8080") << "http://10.0.0.2:8080";
        QTest::newRow("former default") << QVariant(APIClient::formerDefaultBaseURL()) << APIClient::defaultBaseURL();
        // The former default is replaced when the stored text equals it exactly. With a slash at
        // the end it does not match, so it loses the slash and stays the former address.
        QTest::newRow("former default with slash")
            << QVariant(APIClient::formerDefaultBaseURL() + "/") << APIClient::formerDefaultBaseURL();
    }
    void baseAddressRule()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, expected);
        // Preferences of its own, since init has already stored the test server's address in the
        // shared ones.
        auto mine = Preferences::inMemory();
        // An invalid QVariant in the table stands for nothing stored.
        if (stored.isValid())
            mine->set(prefs::serverBaseURL, stored.toString());
        APIClient client(*mine);
        QCOMPARE(client.baseURL(), expected);
        // Reading never rewrites what is stored.
        QCOMPARE(mine->find(prefs::serverBaseURL), stored.isValid() ? std::optional(stored.toString()) : std::nullopt);
        QVERIFY(APIClient::defaultBaseURL().startsWith("https://"));
    }

    // The slash rule of baseAddressRule belongs to what a new client reads from its preferences.
    // An address assigned at run time keeps its slash, both in use and in the store.
    void assignedAddressIsStoredUnchanged()
    {
        api->setBaseURL("https://b.example/");
        QCOMPARE(api->baseURL(), "https://b.example/");
        QCOMPARE((*prefs)->get(prefs::serverBaseURL), "https://b.example/");
    }

    void getRequestShape_data()
    {
        QTest::addColumn<bool>("personal");
        QTest::newRow("normal") << false;
        QTest::newRow("personal mode") << true;
    }
    // failNext queues an answer for the next request of an action, and despite its name it is used
    // here for a plain 200.
    void getRequestShape()
    {
        QFETCH(bool, personal);
        (*prefs)->set(prefs::personalMode, personal);
        // A token is set on purpose, so that its absence from the recorded request shows that a
        // GET leaves it out.
        api->setCsrfToken("token");
        (*server)->failNext("dashboard", 200, "{}");
        QVERIFY(send(*api, Method::Get, "dashboard"));

        const auto sent = server->requests("dashboard");
        QCOMPARE(sent.size(), 1);
        const dev::RecordedRequest& r = sent.first();
        QCOMPARE(r.method, "GET");
        QCOMPARE(r.path, "/api.php");
        QCOMPARE(r.rawQuery, "action=dashboard");
        QCOMPARE(r.header("User-Agent"), "Zentrel-iOS/" ZTL_APP_VERSION);
        // In normal mode the header is missing altogether, not sent with an empty value.
        QCOMPARE(r.hasHeader("X-Ztl-Mode"), personal);
        if (personal)
            QCOMPARE(r.header("X-Ztl-Mode"), "personal");
        QVERIFY(!r.hasHeader("Content-Type"));
        QVERIFY(!r.hasHeader("X-CSRF-Token"));
        QVERIFY(r.body.isEmpty());
    }

    // The one queued answer serves both posts. The first goes out before there is a token and
    // carries no token header; the second carries it. An empty object is still sent as the body
    // "{}".
    void postRequestShape()
    {
        (*server)->failNext("set_complete", 200, "{}", 2);
        QVERIFY(send(*api, Method::Post, "set_complete", {}, QJsonObject()));
        api->setCsrfToken("tok-1");
        QVERIFY(send(*api, Method::Post, "set_complete", {}, QJsonObject{{"set_id", 55}, {"note", "a/b"}}));

        const auto sent = server->requests("set_complete");
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].header("Content-Type"), "application/json");
        QVERIFY(!sent[0].hasHeader("X-CSRF-Token"));
        QCOMPARE(sent[0].body, "{}");
        QCOMPARE(sent[1].header("X-CSRF-Token"), "tok-1");
        QCOMPARE(sent[1].json(), (QJsonObject{{"set_id", 55}, {"note", "a/b"}}));
    }

    // A PHP endpoint reads a bare "+" as a blank: every reserved character must be encoded.
    void queryItemsArriveIntact()
    {
        // Holds the characters that would break a query if left bare: a plus in a value and in a
        // name, the separators & and =, a #, a blank and letters outside ASCII.
        const QueryItems query{{"email", "ana+test@zentrel.example"},
                               {"q", "a&b=c#d e"},
                               {"name+x", QStringLiteral("împins ăîșț")}};
        (*server)->failNext("search", 200, "{}");
        QVERIFY(send(*api, Method::Get, "search", query));
        const dev::RecordedRequest r = server->requests("search").first();
        QCOMPARE(r.queryValue("email"), "ana+test@zentrel.example");
        QCOMPARE(r.queryValue("q"), "a&b=c#d e");
        QCOMPARE(r.queryValue("name+x"), QStringLiteral("împins ăîșț"));
        // The action stands before the caller's own items.
        QCOMPARE(r.query.first(), (std::pair<QString, QString>("action", "search")));
        // With a literal plus encoded and blanks not written as one, the raw query contains no
        // plus at all.
        QVERIFY(!r.rawQuery.contains('+'));
    }

    // For a JSON call 200 is the one success. Otherwise a text under "error" becomes the message,
    // and a general text with the status stands in when there is none. 401, 403 and the code for
    // an unverified address have rules of their own, and a login reads its 401 differently.
    void statusMapping_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<APIError::Kind>("kind");
        QTest::addColumn<QString>("text");
        using K = APIError::Kind;
        const QString csrf = QStringLiteral("CSRF invalid. Reîncarcă pagina.");
        QTest::newRow("201 is no success") << "x" << 201 << QByteArray("{}") << K::Server << "Eroare server (201).";
        QTest::newRow("204 empty") << "x" << 204 << QByteArray() << K::Server << "Eroare server (204).";
        QTest::newRow("500 html") << "x" << 500 << QByteArray("<html>oops</html>") << K::Server
                                  << "Eroare server (500).";
        QTest::newRow("500 message") << "x" << 500 << QByteArray(R"({"error":"Ceva nu a mers."})") << K::Server
                                     << "Ceva nu a mers.";
        // An empty text still counts as a message and is kept, so the general text with the status
        // does not step in.
        QTest::newRow("400 empty message") << "x" << 400 << QByteArray(R"({"error":""})") << K::Server << "";
        // The code decides here: the kind and the text are the client's own and the server's "x"
        // is dropped.
        QTest::newRow("400 not verified") << "x" << 400
                                          << QByteArray(R"({"error":"x","code":"EMAIL_NOT_VERIFIED"})")
                                          << K::EmailNotVerified << "Emailul nu este verificat.";
        QTest::newRow("404 message of wrong type") << "x" << 404 << QByteArray(R"({"error":5})") << K::Server
                                                   << "Eroare server (404).";
        QTest::newRow("422 array body") << "x" << 422 << QByteArray("[]") << K::Server << "Eroare server (422).";
        QTest::newRow("401 without store") << "x" << 401 << QByteArray() << K::Unauthorized
                                           << "Sesiunea a expirat. Autentifică-te din nou.";
        QTest::newRow("403 CSRF without store") << "x" << 403 << QByteArray(R"({"error":"CSRF token"})") << K::Server
                                                << csrf;
        // Without a renewer a 403 gets the CSRF text whatever its body says; the server's
        // "Interzis" is not shown.
        QTest::newRow("403 other") << "x" << 403 << QByteArray(R"({"error":"Interzis"})") << K::Server << csrf;
        QTest::newRow("407 with message") << "x" << 407 << QByteArray(R"({"error":"Proxy?"})") << K::Server
                                          << "Proxy?";
        QTest::newRow("407 html") << "x" << 407 << QByteArray("<html>proxy</html>") << K::Server
                                  << "Eroare server (407).";
        // For a login, 401 means that the credentials were refused and not that a session ended,
        // so the server's message is passed on. With an empty message or no body it falls back to
        // the text of an expired session.
        QTest::newRow("login 401 message") << "auth_login" << 401 << QByteArray(R"({"error":"Parolă incorectă."})")
                                           << K::Server << QStringLiteral("Parolă incorectă.");
        QTest::newRow("login 401 empty message") << "auth_login" << 401 << QByteArray(R"({"error":""})")
                                                 << K::Unauthorized << "Sesiunea a expirat. Autentifică-te din nou.";
        QTest::newRow("login 401 no body") << "auth_login" << 401 << QByteArray() << K::Unauthorized
                                           << "Sesiunea a expirat. Autentifică-te din nou.";
    }
    void statusMapping()
    {
        QFETCH(QString, action);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(APIError::Kind, kind);
        QFETCH(QString, text);
        (*server)->failNext(action, status, body);
        const auto r = send(*api, Method::Post, action, {}, QJsonObject());
        QVERIFY(!r);
        QCOMPARE(r.error().kind(), kind);
        QCOMPARE(r.error().errorDescription(), text);
        // With no renewer set, no status in the table leads to a second send.
        QCOMPARE(server->requests(action).size(), 1);
    }

    // `failures` is how often the server gives the failing answer before a 200. For "401 once" the
    // first send fails, the relogin succeeds and the second send gets the 200: one relogin, two
    // sends.
    void renewal_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("failures");
        QTest::addColumn<bool>("renewed");
        QTest::addColumn<int>("relogins");
        QTest::addColumn<int>("sends");
        QTest::addColumn<bool>("succeeds");
        const QByteArray csrf(R"({"error":"CSRF token invalid."})");
        QTest::newRow("401 once") << 401 << QByteArray() << 1 << true << 1 << 2 << true;
        // A call gets one relogin. The second send fails as well, and that 401 is the result,
        // without another round.
        QTest::newRow("401 twice") << 401 << QByteArray() << 2 << true << 1 << 2 << false;
        QTest::newRow("401, relogin fails") << 401 << QByteArray() << 1 << false << 1 << 1 << false;
        QTest::newRow("403 CSRF once") << 403 << csrf << 1 << true << 1 << 2 << true;
        // The word is matched with its case, so this 403 is an ordinary refusal and starts no
        // relogin.
        QTest::newRow("403 lower-case csrf") << 403 << QByteArray(R"({"error":"csrf"})") << 1 << true << 0 << 1
                                             << false;
        // A body that is not valid UTF-8 cannot be read as a text, so the CSRF in its bytes is not
        // noticed.
        QTest::newRow("403 not UTF-8") << 403 << QByteArray("CSRF\xff\xfe") << 1 << true << 0 << 1 << false;
    }
    void renewal()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, failures);
        QFETCH(bool, renewed);
        QFETCH(int, relogins);
        QFETCH(int, sends);
        QFETCH(bool, succeeds);
        FakeRenewer renewer;
        renewer.answer = renewed;
        // The fake is both the renewer and a QObject, and is passed for both arguments. The
        // answers queued next are used in order, so the 200 is reached only once the failures are
        // used up.
        api->setSessionRenewer(&renewer, &renewer);
        (*server)->failNext("x", status, body, failures);
        (*server)->failNext("x", 200, "{}");
        const auto r = send(*api, Method::Post, "x", {}, QJsonObject());
        QCOMPARE(r.has_value(), succeeds);
        QCOMPARE(renewer.calls, relogins);
        QCOMPARE(server->requests("x").size(), sends);
    }

    // Two halves: a refused login does not ask the renewer, and a login whose connection drops is
    // not sent a second time by the client.
    void loginIsNeverRenewedNorResent()
    {
        FakeRenewer renewer;
        api->setSessionRenewer(&renewer, &renewer);
        (*server)->failNext("auth_login", 401, R"({"error":"Email sau parolă incorectă."})");
        QVERIFY(!send(*api, Method::Post, "auth_login", {}, QJsonObject()));
        QCOMPARE(renewer.calls, 0);

        (*server)->dropNext("auth_login", 2);
        // The client's one send takes both drops, because Qt reconnects once by itself. Had the
        // client sent again, the request count would be above three: one from the first half and
        // two from here.
        const auto r = send(*api, Method::Post, "auth_login", {}, QJsonObject());
        QVERIFY(!r);
        QCOMPARE(r.error().kind(), APIError::Kind::Network);
        QCOMPARE(server->requests("auth_login").size(), 3); // Qt's own reconnect counts one
    }

    // The two drops are spent on the first send and on Qt's reconnect, so the 200 is met by the
    // client's own second send.
    void transientFailureIsResentOnce()
    {
        (*server)->dropNext("x", 2);
        (*server)->failNext("x", 200, R"({"ok":1})");
        QElapsedTimer timer;
        timer.start();
        const auto r = send(*api, Method::Get, "x");
        QVERIFY(r);
        QCOMPARE(*r, R"({"ok":1})");
        // The limit is 50 ms below the pause, to allow for the timer's tolerance.
        QVERIFY2(timer.elapsed() >= 550, "the resend waits about 0.6 s");
        // Two sends of ours; Qt adds one reconnect of its own when a connection drops.
        QCOMPARE(server->requests("x").size(), 3);
    }

    void secondTransientFailureIsReported()
    {
        (*server)->dropNext("x", dev::Fault::Always);
        const auto r = send(*api, Method::Get, "x");
        QVERIFY(!r);
        QCOMPARE(r.error().kind(), APIError::Kind::Network);
        QVERIFY(r.error().errorDescription().startsWith(
            QStringLiteral("Nu m-am putut conecta la server. Verifică internetul. (")));
        // The fixed sentence is followed by the transport's own detail in brackets, which varies,
        // so only both ends of the text are compared.
        QVERIFY(r.error().errorDescription().endsWith(')'));
        // Two sends of ours (one breadcrumb each), whatever Qt's reconnects add on the wire.
        QCOMPARE(CrashReporter::breadcrumbs().filter(" GET x").size(), 2);
        // Two sends with at most one reconnect each make four requests at the most.
        QVERIFY(server->requests("x").size() <= 4);
    }

    // The first send times out and its resend gets the 401. The call has had its one repeat by
    // then, so the 401 is reported and no relogin is started.
    void timeoutThenUnauthorizedGetsNoRelogin()
    {
        FakeRenewer renewer;
        api->setSessionRenewer(&renewer, &renewer);
        // Well below the 1500 ms delay of the first answer, so that send is sure to time out.
        api->setTimeouts(300, 300);
        (*server)->delayNext("x", 1500);
        (*server)->failNext("x", 401, "{}");
        const auto r = send(*api, Method::Get, "x");
        QVERIFY(!r);
        QCOMPARE(r.error().kind(), APIError::Kind::Unauthorized);
        QCOMPARE(renewer.calls, 0);
    }

    void connectionRefusedIsNetwork()
    {
        // The port is read while the server still exists; afterwards it is free and a connection
        // to it is refused.
        api->setBaseURL(QStringLiteral("http://127.0.0.1:%1").arg(server->port()));
        server.reset(); // nobody listens there any more
        const auto r = send(*api, Method::Get, "x");
        QVERIFY(!r);
        QCOMPARE(r.error().kind(), APIError::Kind::Network);
    }

    void badAddress_data()
    {
        QTest::addColumn<QString>("base");
        QTest::newRow("empty") << "";
        QTest::newRow("no scheme") << "zentrel";
        QTest::newRow("blank inside") << "https://a b.example";
    }
    void badAddress()
    {
        QFETCH(QString, base);
        api->setBaseURL(base);
        const auto r = send(*api, Method::Get, "dashboard");
        QVERIFY(!r);
        QCOMPARE(r.error().kind(), APIError::Kind::BadURL);
        QCOMPARE(r.error().errorDescription(), QStringLiteral("Adresa serverului este invalidă."));
        // The address is refused before a request is made.
        QVERIFY(server->requests().isEmpty());
    }

    // A password never goes out in plain http to another machine: refused before anything is sent.
    void plainHttpToAnotherHost_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("upload");
        QTest::newRow("address") << "http://192.0.2.7" << false;
        QTest::newRow("host name, port") << "http://zentrel.example:8080" << false;
        QTest::newRow("upload") << "http://zentrel.example" << true;
    }
    // Plain http stays possible on this machine, where all the other cases run. Setting such an
    // address is accepted; the refusal comes with the send, for a JSON call and for an upload
    // alike.
    void plainHttpToAnotherHost()
    {
        QFETCH(QString, base);
        QFETCH(bool, upload);
        api->setBaseURL(base);
        std::optional<APIError> error;
        if (upload) {
            const UploadResult r = uploadNoFile(*api, "custom_exercise_update");
            QVERIFY(!r);
            // An upload's error is either an APIError or a TransportError. A refusal by the
            // client's own rules comes as the first.
            const auto* e = std::get_if<APIError>(&r.error());
            QVERIFY(e);
            error = *e;
        } else {
            const auto r = send(*api, Method::Post, "auth_login", {}, QJsonObject{{"password", "x"}});
            QVERIFY(!r);
            error = r.error();
        }
        QCOMPARE(error->kind(), APIError::Kind::InsecureURL);
        QCOMPARE(error->errorDescription(), QStringLiteral("Adresa serverului trebuie să înceapă cu https://."));
    }

    void typedReplies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("object") << QByteArray(R"({"today":[]})") << true;
        // Valid JSON, but the reply has to be an object.
        QTest::newRow("list") << QByteArray("[]") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("truncated") << QByteArray(R"({"today":[{"id":)") << false;
        // Large enough for the worker, so a parse error there has to come back as the same message
        // as one found on the main thread.
        QTest::newRow("10 MB garbage") << QByteArray(10 * 1024 * 1024, 'x') << false;
        // A key the dashboard would drop when odd, but a size no screen can show.
        QByteArray longList = "{\"today\":[{}";
        // The list starts with one entry and gets kMaxListEntries more, which is exactly one above
        // the limit.
        for (qsizetype i = 0; i < kMaxListEntries; ++i)
            longList += ",{}";
        QTest::newRow("a list beyond the limit") << longList + "]}" << false;
    }
    void typedReplies()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, decodes);
        (*server)->failNext("dashboard", 200, body);
        Outcome<Result<DashboardResponse>> out;
        QObject context;
        api->get<DashboardResponse>("dashboard", {}, &context, out.callback());
        QTRY_VERIFY_WITH_TIMEOUT(out.arrived(), 10000);
        QCOMPARE(out.result->has_value(), decodes);
        // Whatever is wrong with the body, the user gets the same text.
        if (!decodes)
            QCOMPARE(out.result->error().errorDescription(), QStringLiteral("Răspuns invalid de la server."));
    }

    // A TextMap takes text values only: a boolean makes the whole reply fail, while "1" and "0" as
    // texts pass. The second call waits for the first to finish, so the queued answers meet the
    // calls in order.
    void textMapReplies()
    {
        (*server)->failNext("exercise_favorite_toggle", 200, R"({"success":true})");
        (*server)->failNext("exercise_favorite_toggle", 200, R"({"success":"1","is_favorite":"0"})");
        QObject context;
        Outcome<Result<TextMap>> first;
        Outcome<Result<TextMap>> second;
        api->post<TextMap>("exercise_favorite_toggle", {}, &context, first.callback());
        QTRY_VERIFY(first.arrived());
        api->post<TextMap>("exercise_favorite_toggle", {}, &context, second.callback());
        QTRY_VERIFY(second.arrived());
        QVERIFY(!first.result->has_value());
        QVERIFY(second.result->has_value());
        QCOMPARE(second.result->value().value("is_favorite"), "0");
    }

    // Large bodies are parsed and decoded on a worker; the completion always runs here, with
    // the record moved in, never copied.
    void largeRepliesDecodeOnAWorker_data()
    {
        // The sizes leave the exact limit open: it lies somewhere between 100 KB and 300 KB.
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<bool>("onWorker");
        QTest::newRow("1 KB") << qsizetype(1024) << false;
        QTest::newRow("100 KB") << qsizetype(100 * 1024) << false;
        QTest::newRow("300 KB") << qsizetype(300 * 1024) << true;
        QTest::newRow("8 MB") << qsizetype(8 * 1024 * 1024) << true;
    }
    void largeRepliesDecodeOnAWorker()
    {
        QFETCH(qsizetype, size);
        QFETCH(bool, onWorker);
        (*server)->failNext("x", 200, paddedObject(size));
        // The counter is shared by all rows and has to start again for each.
        ThreadProbe::copies = 0;
        QThread* completedOn = nullptr;
        Outcome<Result<ThreadProbe>> out;
        QObject context;
        // A callback of its own instead of the Outcome's, because it also notes the thread it runs
        // on.
        api->get<ThreadProbe>("x", {}, &context, [&](Result<ThreadProbe> r) {
            completedOn = QThread::currentThread();
            out.result = std::move(r);
        });
        QTRY_VERIFY_WITH_TIMEOUT(out.arrived(), 10000);
        QVERIFY(out.result->has_value());
        QCOMPARE(completedOn, QThread::currentThread());
        // The probe was decoded elsewhere exactly when the body was large. The completion, checked
        // above, runs on the test's thread in both cases.
        QCOMPARE((*out.result)->decodedOn != QThread::currentThread(), onWorker);
        QCOMPARE(ThreadProbe::copies.load(), 0);
    }

    // A screen that closes while its large reply decodes: nothing is called, and the decoded
    // record is freed on the worker.
    void closedContextDuringDecode()
    {
        (*server)->failNext("x", 200, paddedObject(1024 * 1024));
        // Both notes are static and may hold values of earlier cases, where records were decoded
        // and freed as well.
        ThreadProbe::decoding = false;
        ThreadProbe::Witness::freedOn = nullptr;
        // With the permit taken, the decoding stops right after it has begun. The body of 1 MB is
        // above the worker's limit, so the main thread stays free to close the context meanwhile.
        QVERIFY(ThreadProbe::hold.tryAcquire());
        bool called = false;
        auto context = std::make_unique<QObject>();
        api->get<ThreadProbe>("x", {}, context.get(), [&](Result<ThreadProbe>) { called = true; });
        // The context must go in the middle of the decoding: destroyed earlier, it would merely
        // cancel the request.
        QTRY_VERIFY_WITH_TIMEOUT(ThreadProbe::decoding.load(), 5000);
        context.reset();
        ThreadProbe::hold.release();
        // The record is freed a little after the release, on the worker, so the test waits for the
        // note before it compares threads.
        QTRY_VERIFY(ThreadProbe::Witness::freedOn.load() != nullptr);
        QVERIFY(ThreadProbe::Witness::freedOn.load() != QThread::currentThread());
        // Leaves time for a completion that had been queued in spite of the closed context to show
        // itself.
        QTest::qWait(50);
        QVERIFY(!called);
    }

    // Replies refused as they arrive, sends that may not last for ever.
    void boundedReplies_data()
    {
        using Answer = ScriptedHttpServer::Answer;
        QTest::addColumn<QList<Answer>>("script");
        QTest::addColumn<qint64>("bodySize"); // -1: the call fails
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("requests");
        const QByteArray ok = "HTTP/1.1 200 OK\r\nContent-Type: application/json";
        const QString invalid = QStringLiteral("Răspuns invalid.");
        // The same limit as the test passes to setLimits.
        const qint64 cap = 1024 * 1024;
        // The header alone is enough for the refusal: the server sends no byte of the body.
        QTest::newRow("size header over the cap")
            << QList<Answer>{{ok + "\r\nContent-Length: " + QByteArray::number(cap + 1), 0}} << qint64(-1) << invalid
            << 1;
        // Without a size header the client has to count what arrives. The body is 32 times the
        // cap, so stopping early is clearly visible in the server's count.
        QTest::newRow("no size header, body over the cap")
            << QList<Answer>{{ok + "\r\nConnection: close", 32 * cap}} << qint64(-1) << invalid << 1;
        // The limit is inclusive: a body of exactly 1 MB is accepted.
        QTest::newRow("at the cap")
            << QList<Answer>{{ok + "\r\nContent-Length: " + QByteArray::number(cap), cap}} << cap << QString() << 1;
        // The deadline counts from the first send to the result: a send it ends is not resent.
        const Answer trickle{ok + "\r\nContent-Length: 1000", 1000, 1, 100};
        // At one byte every 100 ms the 1000 bytes would need 100 s against a deadline of 1.5 s. A
        // resend would meet the second answer and succeed with 2 bytes, so the failure and the
        // single request show that there was none.
        QTest::newRow("trickles past the deadline, not resent")
            << QList<Answer>{trickle, {ok + "\r\nContent-Length: 2", 2}} << qint64(-1)
            << QStringLiteral("Serverul nu a răspuns la timp.") << 1;
    }
    void boundedReplies()
    {
        QFETCH(QList<ScriptedHttpServer::Answer>, script);
        QFETCH(qint64, bodySize);
        QFETCH(QString, text);
        QFETCH(int, requests);
        ScriptedHttpServer scripted(script);
        api->setBaseURL(scripted.baseUrl());
        api->setLimits(1500, 1024 * 1024);
        Outcome<Result<QByteArray>> out;
        QObject context;
        api->request(Method::Get, "workouts_list", {}, std::nullopt, &context, out.callback());
        QTRY_VERIFY_WITH_TIMEOUT(out.arrived(), 10000);
        // A failed call is written as -1, which no body size can be.
        QCOMPARE(out.result->has_value() ? out.result->value().size() : qint64(-1), bodySize);
        if (!out.result->has_value())
            QVERIFY2(out.result->error().errorDescription().startsWith(text),
                     qPrintable(out.result->error().errorDescription()));
        QCOMPARE(scripted.requests, requests);
        // The row without a body has sent 0 bytes; raising its bound to 1 lets the strict
        // comparison hold there too.
        if (bodySize < 0) // refused while it arrived: the rest of the body was never sent
            QVERIFY(scripted.bodyBytesSent < std::max<qint64>(script.first().bodyBytes, 1));
    }

    // The announced 2,000,000 bytes exceed the cap of 1,048,576. The deadline of 5 s is long
    // enough that the refusal comes from the size, and it arrives as an APIError with the same
    // text as for a JSON call.
    void uploadReplyOverTheCap()
    {
        ScriptedHttpServer scripted({{"HTTP/1.1 200 OK\r\nContent-Length: 2000000", 0}});
        api->setBaseURL(scripted.baseUrl());
        api->setLimits(5000, 1024 * 1024);
        const UploadResult result = uploadNoFile(*api, "custom_exercise_update");
        QVERIFY(!result);
        const auto* error = std::get_if<APIError>(&result.error());
        QVERIFY(error);
        QCOMPARE(error->errorDescription(), QStringLiteral("Răspuns invalid."));
    }

    void givingUpRacesTheReplysOwnError_data()
    {
        addGiveUpRows();
    }
    // The reply has already failed on the network thread (a 404 of a picture) when it is given
    // up: it is failed once, and a caller that aborts it is told once, as cancelled.
    void givingUpRacesTheReplysOwnError()
    {
        QFETCH(GiveUp, giveUp);
        // Installed before the reply exists, so a complaint at any point of the race is counted.
        const FailedTwiceWatch watch;
        ThreadedHttpServer threaded("HTTP/1.1 404 Not Found\r\nContent-Length: 0", false);
        api->setBaseURL(threaded.baseUrl());
        int finishedCalls = 0;
        std::optional<QNetworkReply::NetworkError> error;
        auto context = std::make_unique<QObject>();
        std::unique_ptr<TransportReply> reply;
        // A context belongs to the client's request(), which does not hand out its reply. Dropping
        // and aborting need the reply itself, so those rows go to the transport directly.
        if (giveUp == GiveUp::ContextGoes) {
            api->request(Method::Get, "dashboard", {}, std::nullopt, context.get(), [&](Result<QByteArray>) { ++finishedCalls; });
        } else {
            TransportRequest request;
            request.url = QUrl(threaded.baseUrl() + "/thumb.php?p=a.jpg&w=240");
            TransportReply::Handlers handlers;
            handlers.finished = [&](TransportReply& r) {
                ++finishedCalls;
                error = r.error();
            };
            reply = api->transport().send(request, std::move(handlers));
        }
        // The main thread stays busy while the answer comes in and is queued for it.
        QElapsedTimer waited;
        waited.start();
        // msleep runs no events, so the reply's outcome stays queued for this thread. A wait that
        // ran the event loop would deliver it and end the race before it began.
        while (!threaded.answered && waited.elapsed() < 5000)
            QThread::msleep(5);
        QVERIFY(threaded.answered);
        // The server has sent its answer; this gives the network thread time to read it and to
        // fail the reply.
        QThread::msleep(150);

        switch (giveUp) {
        case GiveUp::ContextGoes:
            context.reset();
            break;
        case GiveUp::Dropped:
            reply.reset();
            break;
        case GiveUp::Aborted:
            // abort() reports at once, from within the call: the checks below run before any event
            // is handled.
            reply->abort();
            QCOMPARE(finishedCalls, 1);
            QCOMPARE(error, std::optional(QNetworkReply::OperationCanceledError));
            // The 404 had already arrived but was not delivered. After the abort the reply shows
            // neither its status nor a body, only the cancellation.
            QCOMPARE(reply->httpStatus(), std::optional<int>());
            QVERIFY(reply->readAll().isEmpty());
            reply.reset();
            break;
        }
        // Now the event loop runs and the queued outcome of the 404 is handled; it must not reach
        // the caller any more.
        QTest::qWait(200);
        QCOMPARE(watch.seen(), 0);
        // An abort tells its caller once. A dropped reply or a closed context tells nobody.
        QCOMPARE(finishedCalls, giveUp == GiveUp::Aborted ? 1 : 0);
    }

    void givenUpTransferEnds_data()
    {
        addGiveUpRows();
    }
    // A reply given up while its body still comes closes its connection.
    void givenUpTransferEnds()
    {
        QFETCH(GiveUp, giveUp);
        // The promised length is far more than the server sends during the test, so the transfer
        // cannot end by itself.
        ThreadedHttpServer threaded("HTTP/1.1 200 OK\r\nContent-Length: 10000000", true);
        api->setBaseURL(threaded.baseUrl());
        auto context = std::make_unique<QObject>();
        std::unique_ptr<TransportReply> reply;
        if (giveUp == GiveUp::ContextGoes) {
            api->request(Method::Get, "dashboard", {}, std::nullopt, context.get(), [](Result<QByteArray>) {});
        } else {
            TransportRequest request;
            request.url = QUrl(threaded.baseUrl() + "/big");
            reply = api->transport().send(request, {});
        }
        QTRY_VERIFY(threaded.answered);
        // The connection is still open after a while of trickling, so the close seen later comes
        // from giving the reply up.
        QTest::qWait(100);
        QVERIFY(!threaded.closedByClient);
        if (giveUp == GiveUp::ContextGoes)
            context.reset();
        else if (giveUp == GiveUp::Aborted)
            reply->abort();
        else
            reply.reset();
        // The server notes the close on its own thread, so the test waits for it, for 3 s at the
        // most.
        QTRY_VERIFY_WITH_TIMEOUT(threaded.closedByClient, 3000);
    }

    // A screen that closes takes its loads with it.
    void destroyedContextDropsTheCompletion()
    {
        (*server)->delayNext("dashboard", 500);
        bool called = false;
        auto context = std::make_unique<QObject>();
        api->request(Method::Get, "dashboard", {}, std::nullopt, context.get(), [&](Result<QByteArray>) { called = true; });
        // The context goes once the request has reached the server, so a reply is really pending
        // at that moment.
        QVERIFY(server->waitForRequests("dashboard"));
        context.reset();
        // Longer than the 500 ms delay, so the answer would have arrived within the wait.
        QTest::qWait(800);
        QVERIFY(!called);
    }

    // The two drops are spent on the first send and Qt's reconnect, and the second send gets the
    // 200. That leaves two breadcrumbs for three requests on the wire.
    void everySendLeavesABreadcrumb()
    {
        (*server)->dropNext("dashboard", 2);
        (*server)->failNext("dashboard", 200, "{}");
        const qsizetype before = CrashReporter::breadcrumbs().size();
        QVERIFY(send(*api, Method::Get, "dashboard"));
        const QStringList crumbs = CrashReporter::breadcrumbs();
        QCOMPARE(crumbs.size(), before + 2);
        QVERIFY(crumbs.last().endsWith(" GET dashboard"));
        // Eight characters, a blank and the 13 of "GET dashboard": 22 in all, so nothing else is
        // written into the crumb.
        QCOMPARE(crumbs.last().size(), 8 + 1 + 13);
    }

    void mediaAddresses_data()
    {
        QTest::addColumn<QVariant>("path");
        QTest::addColumn<QString>("media");
        QTest::addColumn<QString>("absolute");
        const QString b = "https://z.example";
        // A missing path and an empty one both give no address, which the test writes as an empty
        // text.
        QTest::newRow("none") << QVariant() << "" << "";
        QTest::newRow("empty") << QVariant("") << "" << "";
        // An image of an exercise is asked for as a thumbnail, with its path as a query value and
        // the width at the end. The blank becomes %20 and the letter its two UTF-8 bytes, while
        // the slashes stay. The absolute address leads to the picture itself.
        QTest::newRow("exercise image") << QVariant("uploads/exercises/a b~ă.jpg")
                                        << b + "/thumb.php?p=uploads/exercises/a%20b~%C4%83.jpg&w=240" // QUrl keeps "~" bare
                                        << b + "/uploads/exercises/a%20b~%C4%83.jpg";
        // A path that is already a full address is used as it is, without the base and without a
        // thumbnail.
        QTest::newRow("full address") << QVariant("https:\u002F\u002Fcdn.example/x.png") << "https://cdn.example/x.png"
                                      << "https://cdn.example/x.png";
        QTest::newRow("other relative") << QVariant("uploads/clients/p.jpg") << b + "/uploads/clients/p.jpg"
                                        << b + "/uploads/clients/p.jpg";
        // The path is joined to the base with a slash in any case, so one that starts with a slash
        // yields two.
        QTest::newRow("leading slash") << QVariant("/uploads/p.jpg") << b + "//uploads/p.jpg" << b + "//uploads/p.jpg";
    }
    void mediaAddresses()
    {
        QFETCH(QVariant, path);
        QFETCH(QString, media);
        QFETCH(QString, absolute);
        api->setBaseURL("https://z.example");
        const std::optional<QString> p = path.isValid() ? std::optional(path.toString()) : std::nullopt;
        // The number is the width that ends up as w=240 in the thumbnail's address.
        const auto m = api->mediaURL(p, 240);
        const auto a = api->absoluteURL(p);
        QCOMPARE(m ? QString::fromLatin1(m->toEncoded()) : QString(), media);
        QCOMPARE(a ? QString::fromLatin1(a->toEncoded()) : QString(), absolute);
    }

    void multipartBodyLayout()
    {
        // A fixed boundary makes the whole body comparable byte by byte. The fields come in the
        // order given and the file last, with an empty line between a part's headers and its
        // content; the closing boundary has two more dashes.
        const QByteArray body = APIClient::multipartBody(
            "ZTLB", {{"name", QStringLiteral("Flotări")}, {"muscle_group", "CHEST"}}, QString("photo"),
            QByteArray("JPEG"), "photo.jpg", "image/jpeg");
        QCOMPARE(body, QByteArray("--ZTLB\r\nContent-Disposition: form-data; name=\"name\"\r\n\r\n")
                           + QStringLiteral("Flotări").toUtf8()
                           + "\r\n--ZTLB\r\nContent-Disposition: form-data; name=\"muscle_group\"\r\n\r\nCHEST\r\n"
                             "--ZTLB\r\nContent-Disposition: form-data; name=\"photo\"; filename=\"photo.jpg\"\r\n"
                             "Content-Type: image/jpeg\r\n\r\nJPEG\r\n--ZTLB--\r\n");
        // A file part needs both the field and the data.
        QCOMPARE(APIClient::multipartBody("B", {}, QString("photo"), std::nullopt, "photo.jpg", "image/jpeg"),
                 "--B--\r\n");
        QCOMPARE(APIClient::multipartBody("B", {}, std::nullopt, QByteArray("x"), "photo.jpg", "image/jpeg"),
                 "--B--\r\n");
    }

    void upload_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("text");
        QTest::newRow("200") << 200 << QByteArray(R"({"success":true,"id":9})") << true << "";
        // Unlike the JSON calls, where 201 is an error, an upload takes it as a success.
        QTest::newRow("201 is a success") << 201 << QByteArray("{}") << true << "";
        // The server's message is kept for an upload's 403, where a JSON call would show its own
        // CSRF text.
        QTest::newRow("403 with message") << 403 << QByteArray(R"({"error":"Nu ai voie."})") << false
                                          << "Nu ai voie.";
        QTest::newRow("500 html") << 500 << QByteArray("<html>x</html>") << false << "Eroare server (500).";
        QTest::newRow("407 with message") << 407 << QByteArray(R"({"error":"Proxy?"})") << false << "Proxy?";
        QTest::newRow("400 message not a text") << 400 << QByteArray(R"({"error":[1]})") << false
                                                << "Eroare server (400).";
    }
    void upload()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, succeeds);
        QFETCH(QString, text);
        (*prefs)->set(prefs::personalMode, true);
        // Set together with personal mode, to show at the end that an upload carries the same
        // headers as a JSON call.
        api->setCsrfToken("tok");
        (*server)->failNext("custom_exercise_create", status, body);
        Outcome<UploadResult> out;
        QObject context;
        api->postMultipart("custom_exercise_create", {{"name", "Flotari"}}, QString("photo"), QByteArray("JPEG"),
                           "photo.jpg", "image/jpeg", &context, out.callback());
        QTRY_VERIFY(out.arrived());
        QCOMPARE(out.result->has_value(), succeeds);
        if (!succeeds)
            QCOMPARE(std::get<APIError>(out.result->error()).errorDescription(), text);

        const dev::RecordedRequest r = server->requests("custom_exercise_create").first();
        QCOMPARE(r.rawQuery, "action=custom_exercise_create");
        const QByteArray type = r.header("Content-Type");
        QVERIFY(type.startsWith("multipart/form-data; boundary=ZTL"));
        // The 9 skips "boundary=" itself.
        const QByteArray boundary = type.mid(type.indexOf("boundary=") + 9);
        // The prefix ZTL and 32 more characters.
        QCOMPARE(boundary.size(), 35);
        // In the body the boundary has two dashes in front, in the header it has none; a mismatch
        // would make the parts unreadable for the server.
        QVERIFY(r.body.startsWith("--" + boundary + "\r\n"));
        QVERIFY(r.body.endsWith("--" + boundary + "--\r\n"));
        QCOMPARE(r.header("X-CSRF-Token"), "tok");
        QCOMPARE(r.header("X-Ztl-Mode"), "personal");
        QCOMPARE(r.header("User-Agent"), "Zentrel-iOS/" ZTL_APP_VERSION);
    }

    // A read goes again after any transient failure; a change (a POST, an upload) only when it
    // never left this machine: once it may have reached the service, a second send could make
    // it twice. A time-out reads as one.
    void resendRules_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<WayFault>("fault");
        QTest::addColumn<int>("sends");        // ours, whatever Qt's reconnects add on the wire
        QTest::addColumn<bool>("mayHaveArrived");
        const QList<std::pair<const char*, Call>> calls{
            {"read", Call::Read}, {"change", Call::Change}, {"upload", Call::Upload}};
        for (const auto& [name, call] : calls) {
            const bool read = call == Call::Read;
            // A read is sent twice, a change or an upload once, because the request was already
            // out when the time ran out.
            QTest::addRow("%s, timed out", name) << call << WayFault::TimedOut << (read ? 2 : 1) << true;
            QTest::addRow("%s, connection lost", name) << call << WayFault::Dropped << (read ? 2 : 1) << true;
            // A refused connection carried nothing, so all three calls may go again and the error
            // says that nothing can have arrived.
            QTest::addRow("%s, connection refused", name) << call << WayFault::Refused << 2 << false;
        }
    }
    void resendRules()
    {
        QFETCH(Call, call);
        QFETCH(WayFault, fault);
        QFETCH(int, sends);
        QFETCH(bool, mayHaveArrived);
        auto counting = std::make_unique<CountingTransport>();
        // The client takes over the transport below, so a reference is kept for reading the count.
        // It is valid as long as the client lives.
        CountingTransport& transport = *counting;
        // A client of its own, because the transport is given at construction and the shared one
        // already has its own.
        APIClient client(**prefs, std::move(counting));
        client.setBaseURL(server->baseUrlText());
        client.setTimeouts(300, 300);
        const QString action = call == Call::Upload ? u"custom_exercise_update"_s : u"workout_create"_s;
        switch (fault) {
        case WayFault::TimedOut:
            (*server)->delayNext(action, 1500, dev::Fault::Always);
            break;
        case WayFault::Dropped:
            (*server)->dropNext(action, dev::Fault::Always);
            break;
        case WayFault::Refused: {
            // Listening for a moment yields a port that was free, and closing it makes connections
            // to it fail.
            QTcpServer gone;
            QVERIFY(gone.listen(QHostAddress::LocalHost));
            client.setBaseURL(QStringLiteral("http://127.0.0.1:%1").arg(gone.serverPort()));
            gone.close(); // nobody listens there any more
            break;
        }
        }

        if (call == Call::Upload) {
            const UploadResult r = uploadNoFile(client, action);
            QVERIFY(!r);
            // A failure on the way reaches an upload's caller as a TransportError, where a JSON
            // call reports an APIError of the kind Network.
            const auto* error = std::get_if<TransportError>(&r.error());
            QVERIFY(error);
            QCOMPARE(error->timedOut, fault == WayFault::TimedOut);
        } else {
            const auto r = send(client, call == Call::Read ? Method::Get : Method::Post, action, {},
                                call == Call::Read ? std::nullopt : std::optional(QJsonObject{{"title", "Forță"}}));
            QVERIFY(!r);
            QCOMPARE(r.error().kind(), APIError::Kind::Network);
            QCOMPARE(r.error().isTimeout(), fault == WayFault::TimedOut);
            QCOMPARE(r.error().mayHaveArrived(), mayHaveArrived);
            const QString text = r.error().errorDescription();
            if (fault == WayFault::TimedOut)
                QCOMPARE(text, QStringLiteral("Serverul nu a răspuns la timp. Verifică conexiunea și încearcă din nou."));
            else
                QVERIFY2(text.startsWith(QStringLiteral("Nu m-am putut conecta la server. Verifică internetul. (")),
                         qPrintable(text));
        }
        // Counted at the transport, so Qt's reconnects cannot blur the number as they would at the
        // server.
        QCOMPARE(transport.sends, sends);
        // What reached the service: a delayed send is there once per send of ours.
        if (fault == WayFault::TimedOut)
            QCOMPARE(server->requests(action).size(), sends);
    }

    // The upload follows the same rule as the "401 twice" row of renewal: send, one relogin, send
    // again, and the second 401 is the result.
    void uploadRenewal()
    {
        FakeRenewer renewer;
        api->setSessionRenewer(&renewer, &renewer);
        (*server)->failNext("custom_exercise_update", 401, "{}", 2);
        const UploadResult result = uploadNoFile(*api, "custom_exercise_update");
        QCOMPARE(renewer.calls, 1);
        QCOMPARE(std::get<APIError>(result.error()).kind(), APIError::Kind::Unauthorized);
        QCOMPARE(server->requests("custom_exercise_update").size(), 2);
    }
};

// The client needs an event loop but no windows, so the tests run on a QCoreApplication and need
// no display. The moc output is included below because the test class is declared in this source
// file.
QTEST_GUILESS_MAIN(TestAPIClient)
#include "tst_api_client.moc"
