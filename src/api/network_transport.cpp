/*
 * Carries requests over QNetworkAccessManager and wraps each Qt reply in an object whose handlers
 * can be cut off. send translates the request's options into Qt's and returns the wrapper, whose
 * owner decides how it ends: destroying it cancels the transfer, detaching it lets the transfer
 * run on unheard. The wrapper watches its Qt reply through a guarded pointer, because the manager
 * may delete the reply first. Cookies and the disk cache sit in the manager, so its requests share
 * them.
 */
#include "api/network_transport.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkDiskCache>
#include <QNetworkRequest>
#include <QPointer>

namespace ztl {

namespace {

QNetworkRequest::Priority priorityOf(TransportRequest::Priority priority)
{
    // Having no default label lets the compiler warn about an enumerator added later.
    switch (priority) {
    case TransportRequest::Priority::High:
        return QNetworkRequest::HighPriority;
    case TransportRequest::Priority::Low:
        return QNetworkRequest::LowPriority;
    case TransportRequest::Priority::Normal:
        break;
    }
    return QNetworkRequest::NormalPriority;
}

// The connected lambdas capture this object, so they must be disconnected before it goes.
class NetworkReply final : public TransportReply {
public:
    NetworkReply(QNetworkReply* reply, Handlers handlers) : m_reply(reply), m_handlers(std::move(handlers))
    {
        // Each handler is copied before it runs: it may destroy this reply.
        const auto relay = [this](std::function<void(TransportReply&)> Handlers::*handler) {
            return [this, handler] {
                // Nothing may follow the call, since this object may no longer exist when it
                // returns.
                if (auto run = m_handlers.*handler)
                    run(*this);
            };
        };
        // Qt runs slots in the order they were connected, so m_finished is set before the finished
        // handler, which may destroy this object.
        m_connections = {
            QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, relay(&Handlers::metaDataChanged)),
            QObject::connect(reply, &QNetworkReply::readyRead, reply, relay(&Handlers::readyRead)),
            QObject::connect(reply, &QNetworkReply::finished, reply, [this] { m_finished = true; }),
            QObject::connect(reply, &QNetworkReply::finished, reply, relay(&Handlers::finished)),
            QObject::connect(reply, &QNetworkReply::uploadProgress, reply,
                             [this](qint64 sent, qint64 total) {
                                 if (auto run = m_handlers.uploadProgress)
                                     run(sent, total);
                             }),
            // Deleted with its manager before it finished (no context: the reply is going).
            QObject::connect(reply, &QObject::destroyed,
                             [this] {
                                 // The flag keeps the ordinary deletion after a finished reply
                                 // from being reported as a loss.
                                 if (auto run = m_handlers.lost; run && !m_finished)
                                     run();
                             }),
        };
    }

    ~NetworkReply() override
    {
        // This comes first because cancelling makes Qt emit finished, which would run handlers of
        // an object being destroyed.
        dropHandlers();
        if (m_reply)
            cancel(*m_reply);
    }

    void detach() override
    {
        dropHandlers();
        if (!m_reply)
            return;
        // A finished reply does not emit finished again, so waiting for the signal would leave it
        // alive until its manager goes.
        if (m_reply->isFinished())
            m_reply->deleteLater();
        else
            QObject::connect(m_reply, &QNetworkReply::finished, m_reply, &QObject::deleteLater);
        // Forgetting the reply keeps the destructor from cancelling it, so a caller can detach and
        // drop the wrapper at once, as CrashReporter::send does.
        m_reply = nullptr;
    }

    void abort() override
    {
        // The handlers stay connected, so aborting a running reply still reaches the finished
        // handler.
        if (m_reply)
            cancel(*m_reply);
    }
    QNetworkReply::NetworkError error() const override
    {
        // A reply that is gone reads as cancelled, so it cannot pass for a success.
        return m_reply ? m_reply->error() : QNetworkReply::OperationCanceledError;
    }
    QString errorString() const override
    {
        return m_reply ? m_reply->errorString() : QCoreApplication::translate("QNetworkReply", "Operation canceled");
    }
    std::optional<int> httpStatus() const override
    {
        // Before a status line has arrived there is no attribute, which gives nothing rather than
        // 0.
        const QVariant status = m_reply ? m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute) : QVariant();
        return status.isValid() ? std::optional(status.toInt()) : std::nullopt;
    }
    std::optional<qint64> contentLength() const override
    {
        const QVariant length = m_reply ? m_reply->header(QNetworkRequest::ContentLengthHeader) : QVariant();
        return length.isValid() ? std::optional(length.toLongLong()) : std::nullopt;
    }
    qint64 bytesAvailable() const override { return m_reply ? m_reply->bytesAvailable() : 0; }
    // As in QIODevice, -1 means that no more can be read, while 0 would mean no data for now.
    qint64 read(char* data, qint64 maxSize) override { return m_reply ? m_reply->read(data, maxSize) : -1; }
    QByteArray readAll() override { return m_reply ? m_reply->readAll() : QByteArray(); }

private:
    // Fails the reply once, as cancelled, and frees it. The network thread may already have
    // queued the reply's own failure (a 404, a refused connection): delivered after an abort,
    // Qt fails the reply a second time. What it queued so far is dropped here, and what comes
    // later finds the reply gone. A reply that has failed on its own already is left to end
    // by itself. Never deleted at once: this may run inside one of its signals.
    static void cancel(QNetworkReply& reply)
    {
        reply.deleteLater();
        if (reply.error() != QNetworkReply::NoError)
            return;
        // The deferred delete posted above is another type of event, so it stays queued.
        QCoreApplication::removePostedEvents(&reply, QEvent::MetaCall);
        reply.abort();
    }

    void dropHandlers()
    {
        // The stored handles also reach the destroyed connection, which has no context object to
        // disconnect by.
        for (const QMetaObject::Connection& connection : std::as_const(m_connections))
            QObject::disconnect(connection);
        m_connections.clear();
    }

    QPointer<QNetworkReply> m_reply;
    Handlers m_handlers;
    QList<QMetaObject::Connection> m_connections;
    bool m_finished = false;
};

} // namespace

// m_manager reads m_own, so m_own has to stay declared first in the class.
NetworkTransport::NetworkTransport(QNetworkAccessManager* manager)
    : m_own(manager ? nullptr : std::make_unique<QNetworkAccessManager>()), m_manager(manager ? manager : m_own.get())
{
}

NetworkTransport::~NetworkTransport() = default;

std::unique_ptr<TransportReply> NetworkTransport::send(const TransportRequest& request, TransportReply::Handlers handlers)
{
    QNetworkRequest out(request.url);
    if (request.transferTimeoutMs > 0)
        out.setTransferTimeout(request.transferTimeoutMs);
    if (!request.storeInCache)
        out.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // This governs reading from the cache only; whether the answer is stored is decided separately
    // above.
    if (request.alwaysNetwork)
        out.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    if (request.priority != TransportRequest::Priority::Normal)
        out.setPriority(priorityOf(request.priority));
    for (const auto& [name, value] : request.headers)
        out.setRawHeader(name, value);
    // An empty body still makes a POST; an absent one makes a GET.
    QNetworkReply* reply = request.postBody ? m_manager->post(out, *request.postBody) : m_manager->get(out);
    // Qt stops taking data from the network once the buffer is full, so the caller has to read for
    // the transfer to go on.
    if (request.readBufferSize > 0)
        reply->setReadBufferSize(request.readBufferSize);
    return std::make_unique<NetworkReply>(reply, std::move(handlers));
}

void NetworkTransport::clearCookies()
{
    // The manager takes over the new, empty jar, and any session kept in the old cookies ends.
    m_manager->setCookieJar(new QNetworkCookieJar(m_manager));
}

void NetworkTransport::setDiskCache(const QString& directory, qint64 maxBytes)
{
    auto* cache = new QNetworkDiskCache(m_manager);
    cache->setCacheDirectory(directory);
    cache->setMaximumCacheSize(maxBytes);
    // The manager owns its cache and deletes the one it replaces.
    m_manager->setCache(cache);
}

void NetworkTransport::clearDiskCache()
{
    if (QAbstractNetworkCache* cache = m_manager->cache())
        cache->clear();
}

QObject* NetworkTransport::backend()
{
    return m_manager;
}

QNetworkAccessManager* networkManagerOf(Transport& transport)
{
    // The cast gives null for a missing backend as well as for one of another type.
    return qobject_cast<QNetworkAccessManager*>(transport.backend());
}

} // namespace ztl
