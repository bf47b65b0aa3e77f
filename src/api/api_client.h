#pragma once

#include "api/api_error.h"
#include "api/transport.h"
#include "models/decode.h"
#include "platform/preferences.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace ztl {

// Query items of a request, sent in this order after `action`.
using QueryItems = QList<std::pair<QString, QString>>;

// The two HTTP methods of the web service: GET carries no body, POST a JSON body.
enum class Method { Get, Post };

// A reply that is an object of texts only ({"success":"1"}); anything else fails.
using TextMap = QMap<QString, QString>;

// Renews an expired session for the client: signs in again with the stored credentials and
// calls `done(true)` when that worked. Concurrent callers share one attempt.
class SessionRenewer {
public:
    virtual ~SessionRenewer() = default;
    virtual void relogin(std::function<void(bool)> done) = 0;
    // How many relogins have succeeded so far: a request sent before the latest one finished
    // carried the old session. A renewer that does not count gives 0.
    virtual quint64 completedRelogins() const { return 0; }
};

// A transport failure exactly as the network layer reported it (the upload passes these on
// unconverted, so that its caller can tell a time-out apart).
struct TransportError {
    QNetworkReply::NetworkError code = QNetworkReply::NoError;
    bool timedOut = false;
    QString description;
};

using UploadError = std::variant<APIError, TransportError>;
using UploadResult = std::expected<QByteArray, UploadError>;

// How a reply body becomes the record T: a record's own fromJson, a list of records, or a
// map of texts.
template <typename T>
struct ReplyDecoder {
    static Decoded<T> decode(const QByteArray& bytes) { return decodeReply<T>(bytes); }
};
template <typename T>
struct ReplyDecoder<QList<T>> {
    static Decoded<QList<T>> decode(const QByteArray& bytes) { return decodeListReply<T>(bytes); }
};
template <>
struct ReplyDecoder<TextMap> {
    static Decoded<TextMap> decode(const QByteArray& bytes);
};

// Bodies from this size on are parsed and decoded on a worker thread: below it the work takes
// well under a frame on the main thread, above it a worker's hand-off is cheaper than the stall.
inline constexpr qsizetype kWorkerDecodeBytes = 256 * 1024;

// Destroys `value` on a worker thread: freeing a list of thousands of records costs the main
// thread tens of milliseconds.
void disposeInBackground(std::shared_ptr<void> value);
template <typename T>
void disposeInBackground(T&& value)
{
    disposeInBackground(std::shared_ptr<void>(std::make_shared<std::decay_t<T>>(std::forward<T>(value))));
}

namespace detail {
// The completion of one request. decode() turns the body of a 200 reply into the caller's
// value, on a worker thread for a large body; deliver() and fail() run on the main thread.
class Completion {
public:
    virtual ~Completion() = default;
    // False when the body is handed over as it is (nothing worth a worker thread).
    virtual bool decodes() const { return true; }
    virtual void decode(QByteArray body) = 0;
    virtual void deliver() = 0;
    virtual void fail(APIError error) = 0;
    // The caller went away: its completion is forgotten (on the main thread).
    virtual void drop() = 0;
};

template <typename T, typename F>
class TypedCompletion final : public Completion {
public:
    explicit TypedCompletion(F done) : m_done(std::move(done)) {}
    void decode(QByteArray body) override { m_decoded.emplace(ReplyDecoder<T>::decode(body)); }
    void deliver() override
    {
        if (!m_decoded || !*m_decoded)
            return fail(APIError::server(QString::fromUtf16(errorText::invalidServerReply)));
        // Moved, never copied: a decoded list can hold hundreds of thousands of records.
        Result<T> result(std::move(**m_decoded));
        m_decoded.reset();
        run(std::move(result));
    }
    void fail(APIError error) override { run(std::unexpected(std::move(error))); }
    void drop() override { m_done.reset(); }

private:
    void run(Result<T>&& result)
    {
        if (auto done = std::exchange(m_done, std::nullopt))
            (*done)(std::move(result));
    }
    std::optional<F> m_done;
    std::optional<Decoded<T>> m_decoded;
};
} // namespace detail

// The one client of the web service. Every operation goes to the base address followed by
// "/api.php" with the operation in the query item `action`. All retry rules live here: one
// resend after 0.6 s for a transient transport failure (for a change only when it never left,
// see isResentAfter), one shared relogin and one resend for a 401 (or a 403 whose body
// mentions "CSRF"); `auth_login` is never resent.
//
// Every call takes a context object: when it is destroyed, the request is aborted and its
// completion dropped. Completions always run later from the event loop, never inside the call.
class APIClient : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString baseURL READ baseURL WRITE setBaseURL NOTIFY baseURLChanged)
    Q_PROPERTY(QString csrfToken READ csrfToken WRITE setCsrfToken NOTIFY csrfTokenChanged)

public:
    using BytesDone = std::function<void(Result<QByteArray>)>;
    using UploadDone = std::function<void(UploadResult)>;
    using UploadProgress = std::function<void(qint64 sent, qint64 total)>;

    // Reads the base address from `server_base_url` (see defaultBaseURL()). Uses the given
    // transport, else one of the network module, created at the first request.
    explicit APIClient(Preferences& prefs, std::unique_ptr<Transport> transport = {}, QObject* parent = nullptr);
    ~APIClient() override;

    // The process-wide instance, installed by the application (and by tests that need it).
    static APIClient& shared();
    static bool hasShared();
    static void setShared(APIClient* client);

    static QString defaultBaseURL();
    static QString formerDefaultBaseURL();
    // The base-address rule: the stored text, the default when none is stored or when the
    // former default is stored, then one trailing "/" removed.
    static QString baseURLFromStored(const std::optional<QString>& stored);

    QString baseURL() const { return m_baseURL; }
    // Stored at once, unchanged (the trailing "/" rule runs only at the next start).
    void setBaseURL(const QString& url);
    void saveBaseURL();

    QString csrfToken() const { return m_csrfToken; }
    void setCsrfToken(const QString& token);

    // The session store registers itself; the client does not keep it alive.
    void setSessionRenewer(SessionRenewer* renewer, QObject* lifetime);

    // Every request of the client goes through it; downloads outside the request path may too.
    Transport& transport();
    // The disk cache of the transport, set up when the transport is created.
    void setDiskCache(const QString& directory, qint64 maxBytes);

    // The transfer time-outs (silence): 30 s for requests, 25 s for uploads. Tests shorten them.
    void setTimeouts(int requestMs, int uploadMs);
    int requestTimeoutMs() const { return m_requestTimeoutMs; }
    int uploadTimeoutMs() const { return m_uploadTimeoutMs; }
    // Besides the silence, no call may last longer than this from its first send to its result,
    // resends included (a build setting, 120 s), nor a reply exceed the size cap (a build
    // setting, 64 MB). Tests lower them.
    void setLimits(int deadlineMs, qint64 maxReplyBytes);
    int deadlineMs() const { return m_deadlineMs; }
    qint64 maxReplyBytes() const { return m_maxReplyBytes; }
    // Forgets the session cookie (sign-out).
    void clearCookies();
    // Empties the disk cache set up with setDiskCache (sign-out), also one a previous run left.
    void clearDiskCache();

    // The request path. `body` is sent as JSON for POST; GET passes none.
    void request(Method method, const QString& action, const QueryItems& query,
                 const std::optional<QJsonObject>& body, QObject* context, BytesDone done);

    // The typed operations: the reply decoded as T (on a worker thread when it is large), the
    // completion on the main thread.
    template <typename T, typename F>
    void get(const QString& action, const QueryItems& query, QObject* context, F done)
    {
        send(Method::Get, action, query, std::nullopt, context,
             std::make_shared<detail::TypedCompletion<T, F>>(std::move(done)));
    }

    template <typename T, typename F>
    void post(const QString& action, const QJsonObject& body, QObject* context, F done)
    {
        send(Method::Post, action, {}, body, context, std::make_shared<detail::TypedCompletion<T, F>>(std::move(done)));
    }

    // A multipart form with the text fields and, when both are given, one file part. Any 2xx
    // is a success; a transport failure comes back unconverted.
    void postMultipart(const QString& action, const QueryItems& fields, const std::optional<QString>& fileField,
                       const std::optional<QByteArray>& fileData, const QString& fileName, const QString& mediaType,
                       QObject* context, UploadDone done, UploadProgress progress = {});

    // The multipart body (public for tests): fields, the optional file part, the closing line.
    static QByteArray multipartBody(const QString& boundary, const QueryItems& fields,
                                    const std::optional<QString>& fileField, const std::optional<QByteArray>& fileData,
                                    const QString& fileName, const QString& mediaType);

    // Server-relative picture paths on the current base address; exercise images go through
    // the thumbnail script.
    std::optional<QUrl> absoluteURL(const std::optional<QString>& path) const;
    std::optional<QUrl> mediaURL(const std::optional<QString>& path, int width) const;

    static bool isTransientNetworkError(QNetworkReply::NetworkError code, bool timedOut);
    // Whether the request may have got to the web service before the failure: false only when
    // the failure says it never left this machine (no network, no host, a refused connection).
    static bool mayHaveReachedService(QNetworkReply::NetworkError code, bool timedOut);
    // The one resend rule: a read is resent after any transient failure, a change (a POST, an
    // upload) only when it never left.
    static bool isResentAfter(bool changesData, QNetworkReply::NetworkError code, bool timedOut);

signals:
    void baseURLChanged();
    void csrfTokenChanged();

private:
    friend class NetworkCall;
    friend class ApiCall;
    friend class UploadCall;

    void send(Method method, const QString& action, const QueryItems& query, const std::optional<QJsonObject>& body,
              QObject* context, std::shared_ptr<detail::Completion> completion);
    SessionRenewer* renewer() const { return m_renewerLifetime ? m_renewer : nullptr; }
    QString userAgent() const;
    bool personalModeOn() const;

    Preferences& m_prefs;
    std::unique_ptr<Transport> m_transport;
    std::optional<std::pair<QString, qint64>> m_diskCache;
    QString m_baseURL;
    QString m_csrfToken;
    int m_requestTimeoutMs = 30000;
    int m_uploadTimeoutMs = 25000;
    int m_deadlineMs;
    qint64 m_maxReplyBytes;
    SessionRenewer* m_renewer = nullptr;
    QPointer<QObject> m_renewerLifetime;
};

// The query of a request, every reserved character of names and values percent-encoded
// ("+" too: the web service reads a bare "+" as a blank).
QString encodeQuery(const QueryItems& items);

} // namespace ztl
