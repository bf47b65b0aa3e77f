#include "api/api_client.h"

#include "api/crash_reporter.h"
#include "core/secure_address.h"
#include "models/account.h"
#include "platform/preference_keys.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QThreadPool>
#include <QTimer>
#include <QUuid>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

constexpr int kResendDelayMs = 600;
// How far the network thread may read ahead of the body collected against the size cap.
constexpr qint64 kReadAheadBytes = 4 * 1024 * 1024;

std::atomic<APIClient*> g_shared{nullptr};

const QString kAuthLogin = u"auth_login"_s;

// Invalid sequences come back as U+FFFD, so only valid UTF-8 survives the round trip.
bool isValidUtf8(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

bool mentionsCsrf(const QByteArray& body)
{
    return isValidUtf8(body) && body.contains("CSRF");
}

// A failure on the way (the connection, a time-out, an abort) even when a status line had
// arrived. Every other code that comes with a status (a proxy code for 407, a content code for
// 404) is Qt's name for that status: the server answered.
bool brokeOnTheWay(QNetworkReply::NetworkError code)
{
    return code != QNetworkReply::NoError && code < QNetworkReply::ProxyConnectionRefusedError;
}

bool isServerAnswer(const TransportReply& reply)
{
    return reply.httpStatus().has_value() && !brokeOnTheWay(reply.error());
}

// The headers every call of the client carries.
void addCommonHeaders(TransportRequest& request, const QString& userAgent, bool personalMode)
{
    request.headers.emplace_back("User-Agent", userAgent.toUtf8());
    if (personalMode)
        request.headers.emplace_back("X-Ztl-Mode", "personal");
}

// A URL only when the text parses strictly as an absolute address.
std::optional<QUrl> strictURL(const QString& text)
{
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace

// What both kinds of call share: the reply in flight, our own aborts told apart from Qt's
// transfer time-out (Qt reports both as a cancellation), the deadline and size cap of a send,
// and the end of the call when its context goes away (the request is aborted, nothing is called).
class NetworkCall : public QObject {
protected:
    NetworkCall(APIClient* client, QObject* context) : QObject(client), m_client(client)
    {
        connect(context, &QObject::destroyed, this, &NetworkCall::cancel);
        // The silence time-out never ends a reply that trickles in; the deadline does.
        m_deadline.setSingleShot(true);
        m_deadline.setTimerType(Qt::PreciseTimer);
        m_deadline.callOnTimeout(this, [this] {
            m_pastDeadline = true;
            abortReply();
        });
    }

    // The completion is still wanted.
    virtual bool active() const = 0;
    virtual void dropCompletion() = 0;
    virtual void replyFinished(TransportReply& reply) = 0;

    void send(TransportRequest request, std::function<void(qint64, qint64)> uploadProgress = {})
    {
        m_abortedByUs = false;
        m_pastDeadline = false;
        m_tooLarge = false;
        m_body.clear();
        // One deadline for the whole call: a resend gets what is left of it, not a new one.
        if (!m_callStarted) {
            m_callStarted = true;
            m_callDeadline.setRemainingTime(m_client->deadlineMs());
        }
        SessionRenewer* renewer = m_client->renewer();
        m_reloginsAtSend = renewer ? renewer->completedRelogins() : 0;

        TransportReply::Handlers handlers;
        handlers.finished = [this](TransportReply& reply) {
            // Freed when this turn is over: the reply is ours until then.
            const std::unique_ptr<TransportReply> done = std::exchange(m_reply, nullptr);
            m_deadline.stop();
            if (active())
                replyFinished(reply);
        };
        // An oversized reply is refused as it arrives, never held whole: the network thread
        // buffers little ahead of us, and the body is collected here against the cap.
        const qint64 cap = m_client->maxReplyBytes();
        request.readBufferSize = kReadAheadBytes;
        handlers.metaDataChanged = [this, cap](TransportReply& reply) {
            const std::optional<qint64> length = reply.contentLength();
            if (!length)
                return;
            if (*length > cap)
                return refuseOversized();
            m_body.reserve(*length);
        };
        handlers.readyRead = [this, cap](TransportReply& reply) {
            const qint64 available = reply.bytesAvailable();
            if (m_tooLarge || available <= 0)
                return;
            if (m_body.size() + available > cap)
                return refuseOversized();
            // Read straight into the body: one copy of a large reply, not two.
            const qsizetype before = m_body.size();
            m_body.resize(before + available);
            const qint64 read = reply.read(m_body.data() + before, available);
            m_body.resize(before + std::max<qint64>(read, 0));
        };
        handlers.uploadProgress = std::move(uploadProgress);
        m_reply = m_client->transport().send(request, std::move(handlers));
        m_deadline.start(int(std::max<qint64>(0, m_callDeadline.remainingTime())));
    }

    // The whole body of a finished reply.
    QByteArray takeBody(TransportReply& reply)
    {
        m_body += reply.readAll();
        return std::exchange(m_body, {});
    }

    bool timedOut(QNetworkReply::NetworkError error) const
    {
        return error == QNetworkReply::TimeoutError
               || (error == QNetworkReply::OperationCanceledError && (!m_abortedByUs || m_pastDeadline));
    }
    bool tooLarge() const { return m_tooLarge; }
    // Nothing is resent once the call's deadline has passed. A coarse timer may fire a little
    // before the deadline it stands for: its firing ends the call all the same.
    bool mayResend() const { return !m_pastDeadline && !m_callDeadline.hasExpired(); }

    // A session renewal finished after this send went out: it carried the old session.
    bool sentBeforeLastRelogin() const
    {
        SessionRenewer* renewer = m_client->renewer();
        return renewer && renewer->completedRelogins() > m_reloginsAtSend;
    }

    APIClient* m_client;
    std::unique_ptr<TransportReply> m_reply;

private:
    void cancel()
    {
        dropCompletion();
        abortReply();
        deleteLater();
    }

    void abortReply()
    {
        if (m_reply) {
            m_abortedByUs = true;
            m_reply->abort();
        }
    }

    void refuseOversized()
    {
        if (m_tooLarge)
            return;
        m_tooLarge = true;
        m_body = QByteArray();
        abortReply();
    }

    QTimer m_deadline;
    QDeadlineTimer m_callDeadline;
    bool m_callStarted = false;
    QByteArray m_body;
    quint64 m_reloginsAtSend = 0;
    bool m_abortedByUs = false;
    bool m_pastDeadline = false;
    bool m_tooLarge = false;
};

// The completion of the untyped request path: the body as it came.
class BytesCompletion final : public detail::Completion {
public:
    explicit BytesCompletion(APIClient::BytesDone done) : m_done(std::move(done)) {}
    bool decodes() const override { return false; }
    void decode(QByteArray body) override { m_body = std::move(body); }
    void deliver() override { run(std::move(m_body)); }
    void fail(APIError error) override { run(std::unexpected(std::move(error))); }
    void drop() override { m_done = nullptr; }

private:
    void run(Result<QByteArray>&& result)
    {
        if (auto done = std::exchange(m_done, nullptr))
            done(std::move(result));
    }
    APIClient::BytesDone m_done;
    QByteArray m_body;
};

// One request of the request path, with its resend and relogin. Lives until its completion
// has run, or until its context goes away.
class ApiCall final : public NetworkCall {
public:
    ApiCall(APIClient* client, Method method, QString action, QueryItems query, std::optional<QJsonObject> body,
            QObject* context, std::shared_ptr<detail::Completion> completion)
        : NetworkCall(client, context), m_method(method), m_action(std::move(action)),
          m_query(std::move(query)), m_body(std::move(body)), m_completion(std::move(completion))
    {
    }

    void start(bool isRetry)
    {
        m_isRetry = isRetry;
        CrashReporter::addBreadcrumb((m_method == Method::Post ? u"POST "_s : u"GET "_s) + m_action);

        auto url = strictURL(m_client->baseURL() + u"/api.php");
        if (!url)
            return finishLater(APIError::badURL());
        if (!isSecureAddress(*url))
            return finishLater(APIError::insecureURL());
        QueryItems items{{u"action"_s, m_action}};
        items.append(m_query);
        url->setQuery(encodeQuery(items), QUrl::StrictMode);
        if (!url->isValid())
            return finishLater(APIError::badURL());

        TransportRequest request;
        request.url = *url;
        request.transferTimeoutMs = m_client->requestTimeoutMs();
        // Replies of the web service stay off the disk cache: their headers carry the session.
        request.storeInCache = false;
        addCommonHeaders(request, m_client->userAgent(), m_client->personalModeOn());

        if (m_method == Method::Post) {
            request.headers.emplace_back("Content-Type", "application/json");
            if (!m_client->csrfToken().isEmpty())
                request.headers.emplace_back("X-CSRF-Token", m_client->csrfToken().toUtf8());
            request.postBody = QJsonDocument(m_body.value_or(QJsonObject())).toJson(QJsonDocument::Compact);
        }
        send(std::move(request));
    }

private:
    bool active() const override { return !m_finished; }
    void dropCompletion() override
    {
        m_finished = true;
        m_completion->drop();
        // A large body may be decoding, or decoded and not yet delivered: its records are
        // freed on the worker, not here.
        if (m_decoding)
            disposeInBackground(std::shared_ptr<void>(std::exchange(m_completion, nullptr)));
    }

    void replyFinished(TransportReply& reply) override
    {
        if (tooLarge())
            return fail(APIError::server(QString::fromUtf16(errorText::invalidReply)));
        const QNetworkReply::NetworkError error = reply.error();
        if (!isServerAnswer(reply)) {
            if (error == QNetworkReply::NoError)
                return fail(APIError::server(QString::fromUtf16(errorText::invalidReply)));
            const bool expired = timedOut(error);
            // A status line that came means the request was there.
            const bool arrived = reply.httpStatus().has_value() || APIClient::mayHaveReachedService(error, expired);
            if (!m_isRetry && m_action != kAuthLogin && mayResend()
                && APIClient::isResentAfter(m_method == Method::Post, error, expired)) {
                QTimer::singleShot(kResendDelayMs, this, [this] { start(true); });
                return;
            }
            if (expired)
                return fail(APIError::timedOut(reply.errorString()));
            return fail(APIError::network(reply.errorString(), arrived));
        }
        mapStatus(*reply.httpStatus(), takeBody(reply));
    }

    void mapStatus(int status, QByteArray body)
    {
        if (status == 200)
            return finish(std::move(body));
        if (status == 401 || status == 403) {
            const bool reloginAllowed = !m_isRetry && (status == 401 || mentionsCsrf(body));
            SessionRenewer* renewer = m_client->renewer();
            if (reloginAllowed && m_action != kAuthLogin && renewer) {
                // The session was renewed while this was on its way: no second relogin.
                if (sentBeforeLastRelogin())
                    return start(true);
                QPointer<ApiCall> self(this);
                renewer->relogin([self, status, body](bool renewed) {
                    if (!self || !self->active())
                        return;
                    if (renewed)
                        self->start(true);
                    else
                        self->refuse(status, body);
                });
                return;
            }
            return refuse(status, body);
        }
        const auto error = decodeReply<APIErrorBody>(body);
        if (!error)
            return fail(APIError::server(errorText::serverStatus(status)));
        if (error->code == u"EMAIL_NOT_VERIFIED")
            return fail(APIError::emailNotVerified());
        if (error->error)
            return fail(APIError::server(*error->error));
        fail(APIError::server(errorText::serverStatus(status)));
    }

    // A 401 or 403 that was not (or could not be) renewed.
    void refuse(int status, const QByteArray& body)
    {
        if (m_action == kAuthLogin && status == 401) {
            const auto error = decodeReply<APIErrorBody>(body);
            if (error && error->error && !error->error->isEmpty())
                return fail(APIError::server(*error->error));
        }
        if (status == 401)
            return fail(APIError::unauthorized());
        fail(APIError::server(QString::fromUtf16(errorText::csrfInvalid)));
    }

    // A large body is parsed and decoded on a worker thread; the completion still runs here,
    // and not at all once the context is gone.
    void finish(QByteArray body)
    {
        if (!m_completion->decodes() || body.size() < kWorkerDecodeBytes) {
            m_completion->decode(std::move(body));
            return done([](detail::Completion& c) { c.deliver(); });
        }
        m_decoding = true;
        // A watcher owned by the call rather than QFuture::then(this, ...): Qt 6.4's
        // continuation asserts (and misbehaves) when its context dies before the work ends.
        auto* watcher = new QFutureWatcher<void>(this);
        connect(watcher, &QFutureWatcher<void>::finished, this, [this, watcher] {
            watcher->deleteLater();
            done([](detail::Completion& c) { c.deliver(); });
        });
        watcher->setFuture(QtConcurrent::run([completion = m_completion, body = std::move(body)]() mutable {
            completion->decode(std::move(body));
        }));
    }

    void fail(APIError error)
    {
        done([&error](detail::Completion& c) { c.fail(std::move(error)); });
    }

    template <typename F>
    void done(F&& complete)
    {
        if (std::exchange(m_finished, true))
            return;
        complete(*m_completion);
        deleteLater();
    }

    // Failures found before anything was sent still reach the caller from the event loop.
    void finishLater(APIError error)
    {
        QTimer::singleShot(0, this, [this, error] { fail(error); });
    }

    Method m_method;
    QString m_action;
    QueryItems m_query;
    std::optional<QJsonObject> m_body;
    std::shared_ptr<detail::Completion> m_completion;
    bool m_isRetry = false;
    bool m_finished = false;
    bool m_decoding = false;
};

// One multipart upload with its resend and relogin.
class UploadCall final : public NetworkCall {
public:
    UploadCall(APIClient* client, QString action, QueryItems fields, std::optional<QString> fileField,
               std::optional<QByteArray> fileData, QString fileName, QString mediaType, QObject* context,
               APIClient::UploadDone done, APIClient::UploadProgress progress)
        : NetworkCall(client, context), m_action(std::move(action)), m_fields(std::move(fields)),
          m_fileField(std::move(fileField)), m_fileData(std::move(fileData)), m_fileName(std::move(fileName)),
          m_mediaType(std::move(mediaType)), m_done(std::move(done)), m_progress(std::move(progress))
    {
    }

    void start(bool isRetry)
    {
        m_isRetry = isRetry;
        const auto url = strictURL(m_client->baseURL() + u"/api.php?action=" + m_action);
        if (!url)
            return finishLater(APIError::badURL());
        if (!isSecureAddress(*url))
            return finishLater(APIError::insecureURL());

        const QString boundary = u"ZTL"_s + QUuid::createUuid().toString(QUuid::Id128).toUpper();
        TransportRequest request;
        request.url = *url;
        request.transferTimeoutMs = m_client->uploadTimeoutMs();
        request.headers.emplace_back("Content-Type", "multipart/form-data; boundary=" + boundary.toUtf8());
        addCommonHeaders(request, m_client->userAgent(), m_client->personalModeOn());
        if (!m_client->csrfToken().isEmpty())
            request.headers.emplace_back("X-CSRF-Token", m_client->csrfToken().toUtf8());
        request.postBody =
            APIClient::multipartBody(boundary, m_fields, m_fileField, m_fileData, m_fileName, m_mediaType);

        std::function<void(qint64, qint64)> progress;
        if (m_progress)
            progress = [this](qint64 sent, qint64 total) {
                if (m_progress)
                    m_progress(sent, total);
            };
        send(std::move(request), std::move(progress));
    }

private:
    bool active() const override { return bool(m_done); }
    void dropCompletion() override
    {
        m_done = nullptr;
        m_progress = nullptr;
    }

    void replyFinished(TransportReply& reply) override
    {
        if (tooLarge())
            return finish(std::unexpected(APIError::server(QString::fromUtf16(errorText::invalidReply))));
        const QNetworkReply::NetworkError error = reply.error();
        if (brokeOnTheWay(error)) {
            const bool expired = timedOut(error);
            if (!m_isRetry && mayResend() && APIClient::isResentAfter(true, error, expired)) {
                QTimer::singleShot(kResendDelayMs, this, [this] { start(true); });
                return;
            }
            return finish(std::unexpected(TransportError{error, expired, reply.errorString()}));
        }
        if (!isServerAnswer(reply))
            return finish(std::unexpected(APIError::badURL()));

        const int code = *reply.httpStatus();
        const QByteArray body = takeBody(reply);
        if (code == 401 || (code == 403 && mentionsCsrf(body))) {
            SessionRenewer* renewer = m_client->renewer();
            if (m_isRetry || !renewer)
                return finish(std::unexpected(APIError::unauthorized()));
            if (sentBeforeLastRelogin())
                return start(true);
            QPointer<UploadCall> self(this);
            renewer->relogin([self](bool renewed) {
                if (!self || !self->m_done)
                    return;
                if (renewed)
                    self->start(true);
                else
                    self->finish(std::unexpected(APIError::unauthorized()));
            });
            return;
        }
        if (code >= 200 && code <= 299)
            return finish(body);
        const QJsonDocument doc = QJsonDocument::fromJson(body);
        const QJsonValue message = doc.isObject() ? doc.object().value("error"_L1) : QJsonValue();
        if (message.isString())
            return finish(std::unexpected(APIError::server(message.toString())));
        finish(std::unexpected(APIError::server(errorText::serverStatus(code))));
    }

    void finish(UploadResult result)
    {
        m_progress = nullptr;
        if (auto done = std::exchange(m_done, nullptr))
            done(std::move(result));
        deleteLater();
    }

    void finishLater(APIError error)
    {
        QTimer::singleShot(0, this, [this, error] { finish(std::unexpected(error)); });
    }

    QString m_action;
    QueryItems m_fields;
    std::optional<QString> m_fileField;
    std::optional<QByteArray> m_fileData;
    QString m_fileName;
    QString m_mediaType;
    APIClient::UploadDone m_done;
    APIClient::UploadProgress m_progress;
    bool m_isRetry = false;
};

// APIClient

APIClient::APIClient(Preferences& prefs, std::unique_ptr<Transport> transport, QObject* parent)
    : QObject(parent), m_prefs(prefs), m_transport(std::move(transport)),
      m_deadlineMs(ZTL_REQUEST_DEADLINE_S * 1000), m_maxReplyBytes(qint64(ZTL_MAX_REPLY_MB) * 1024 * 1024)
{
    m_baseURL = baseURLFromStored(m_prefs.find(prefs::serverBaseURL));
}

APIClient::~APIClient()
{
    APIClient* self = this;
    g_shared.compare_exchange_strong(self, nullptr);
}

Transport& APIClient::transport()
{
    // Created at the first request, not with the client: the start does not load the network.
    if (!m_transport) {
        m_transport = createNetworkTransport();
        if (m_diskCache)
            m_transport->setDiskCache(m_diskCache->first, m_diskCache->second);
    }
    return *m_transport;
}

void APIClient::setDiskCache(const QString& directory, qint64 maxBytes)
{
    m_diskCache.emplace(directory, maxBytes);
    if (m_transport)
        m_transport->setDiskCache(directory, maxBytes);
}

APIClient& APIClient::shared()
{
    APIClient* client = g_shared.load();
    Q_ASSERT_X(client, "APIClient::shared", "no client installed");
    return *client;
}

bool APIClient::hasShared()
{
    return g_shared.load() != nullptr;
}

void APIClient::setShared(APIClient* client)
{
    g_shared.store(client);
}

QString APIClient::defaultBaseURL()
{
    return QStringLiteral(ZTL_DEFAULT_SERVER_URL);
}

QString APIClient::formerDefaultBaseURL()
{
    return QStringLiteral(ZTL_FORMER_SERVER_URL);
}

QString APIClient::baseURLFromStored(const std::optional<QString>& stored)
{
    QString url = (!stored || *stored == formerDefaultBaseURL()) ? defaultBaseURL() : *stored;
    if (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

void APIClient::setBaseURL(const QString& url)
{
    m_baseURL = url;
    saveBaseURL();
    emit baseURLChanged();
}

void APIClient::saveBaseURL()
{
    m_prefs.set(prefs::serverBaseURL, m_baseURL);
}

void APIClient::setCsrfToken(const QString& token)
{
    if (token == m_csrfToken)
        return;
    m_csrfToken = token;
    emit csrfTokenChanged();
}

void APIClient::setTimeouts(int requestMs, int uploadMs)
{
    m_requestTimeoutMs = requestMs;
    m_uploadTimeoutMs = uploadMs;
}

void APIClient::setLimits(int deadlineMs, qint64 maxReplyBytes)
{
    m_deadlineMs = deadlineMs;
    m_maxReplyBytes = maxReplyBytes;
}

void APIClient::setSessionRenewer(SessionRenewer* renewer, QObject* lifetime)
{
    m_renewer = renewer;
    m_renewerLifetime = lifetime;
}

void APIClient::clearCookies()
{
    if (m_transport)
        m_transport->clearCookies();
}

void APIClient::clearDiskCache()
{
    if (m_diskCache)
        transport().clearDiskCache();
}

QString APIClient::userAgent() const
{
    return u"Zentrel-iOS/"_s + QStringLiteral(ZTL_APP_VERSION);
}

bool APIClient::personalModeOn() const
{
    return m_prefs.get(prefs::personalMode);
}

void APIClient::request(Method method, const QString& action, const QueryItems& query,
                        const std::optional<QJsonObject>& body, QObject* context, BytesDone done)
{
    send(method, action, query, body, context, std::make_shared<BytesCompletion>(std::move(done)));
}

void APIClient::send(Method method, const QString& action, const QueryItems& query,
                     const std::optional<QJsonObject>& body, QObject* context,
                     std::shared_ptr<detail::Completion> completion)
{
    Q_ASSERT(context);
    auto* call = new ApiCall(this, method, action, query, body, context, std::move(completion));
    call->start(false);
}

void APIClient::postMultipart(const QString& action, const QueryItems& fields, const std::optional<QString>& fileField,
                              const std::optional<QByteArray>& fileData, const QString& fileName,
                              const QString& mediaType, QObject* context, UploadDone done, UploadProgress progress)
{
    Q_ASSERT(context);
    auto* call = new UploadCall(this, action, fields, fileField, fileData, fileName, mediaType, context,
                                std::move(done), std::move(progress));
    call->start(false);
}

QByteArray APIClient::multipartBody(const QString& boundary, const QueryItems& fields,
                                    const std::optional<QString>& fileField, const std::optional<QByteArray>& fileData,
                                    const QString& fileName, const QString& mediaType)
{
    const QByteArray b = boundary.toUtf8();
    QByteArray body;
    for (const auto& [name, value] : fields) {
        body += "--" + b + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + name.toUtf8() + "\"\r\n\r\n";
        body += value.toUtf8() + "\r\n";
    }
    if (fileField && fileData) {
        body += "--" + b + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + fileField->toUtf8() + "\"; filename=\""
                + fileName.toUtf8() + "\"\r\n";
        body += "Content-Type: " + mediaType.toUtf8() + "\r\n\r\n";
        body += *fileData + "\r\n";
    }
    body += "--" + b + "--\r\n";
    return body;
}

std::optional<QUrl> APIClient::absoluteURL(const std::optional<QString>& path) const
{
    if (!path || path->isEmpty())
        return std::nullopt;
    const QUrl url(path->startsWith(u"http") ? *path : m_baseURL + u'/' + *path);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

std::optional<QUrl> APIClient::mediaURL(const std::optional<QString>& path, int width) const
{
    if (!path)
        return std::nullopt;
    if (path->startsWith(u"uploads/exercises/")) {
        // Letters, digits and "/._-" stay; "~" and everything else is percent-encoded.
        const QByteArray encoded = QUrl::toPercentEncoding(*path, "/", "~");
        const QUrl url(m_baseURL + u"/thumb.php?p=" + QString::fromLatin1(encoded) + u"&w=" + QString::number(width),
                       QUrl::StrictMode);
        if (url.isValid())
            return url;
    }
    return absoluteURL(path);
}

bool APIClient::isTransientNetworkError(QNetworkReply::NetworkError code, bool timedOut)
{
    if (timedOut)
        return true;
    switch (code) {
    case QNetworkReply::RemoteHostClosedError:     // connection lost
    case QNetworkReply::TemporaryNetworkFailureError: // not connected
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ConnectionRefusedError:    // cannot connect to host
    case QNetworkReply::HostNotFoundError:         // cannot find host, DNS lookup failed
    case QNetworkReply::BackgroundRequestNotAllowedError: // data not allowed
        return true;
    default:
        return false;
    }
}

bool APIClient::mayHaveReachedService(QNetworkReply::NetworkError code, bool timedOut)
{
    if (timedOut)
        return true;
    switch (code) {
    case QNetworkReply::TemporaryNetworkFailureError: // not connected
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
        return false;
    default:
        return true;
    }
}

bool APIClient::isResentAfter(bool changesData, QNetworkReply::NetworkError code, bool timedOut)
{
    if (!isTransientNetworkError(code, timedOut))
        return false;
    // A change sent twice is made twice: it goes again only when it never left.
    return !changesData || !mayHaveReachedService(code, timedOut);
}

Decoded<TextMap> ReplyDecoder<TextMap>::decode(const QByteArray& bytes)
{
    auto root = parseReply(bytes);
    if (!root)
        return std::unexpected(std::move(root.error()));
    if (!root->isObject())
        return std::unexpected(notAnObject());
    const QJsonObject o = root->toObject();
    TextMap map;
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
        if (!it.value().isString())
            return std::unexpected(DecodeError{it.key(), QStringLiteral("expected a text")});
        map.insert(it.key(), it.value().toString());
    }
    return map;
}

void disposeInBackground(std::shared_ptr<void> value)
{
    QThreadPool::globalInstance()->start([value = std::move(value)]() mutable { value.reset(); });
}

QString encodeQuery(const QueryItems& items)
{
    QString query;
    for (const auto& [name, value] : items) {
        if (!query.isEmpty())
            query += u'&';
        // Only the unreserved characters stay as they are.
        query += QString::fromLatin1(QUrl::toPercentEncoding(name)) + u'='
                 + QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    return query;
}

} // namespace ztl
