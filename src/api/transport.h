#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <QtPlugin>

// The network library is loaded on demand (zentrel_network), so only its header is used here:
// its error codes name transport failures, and no symbol of it is linked.
#include <QtNetwork/qnetworkreply.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QObject;

namespace ztl {

// One HTTP exchange as the client hands it to the transport.
struct TransportRequest {
    enum class Priority { Normal, High, Low };

    QUrl url;
    std::optional<QByteArray> postBody; // POST with this body; GET when absent
    QList<std::pair<QByteArray, QByteArray>> headers;
    int transferTimeoutMs = 0; // the silence after which the transfer fails; 0: none
    bool storeInCache = true;  // the reply may be kept in the disk cache
    bool alwaysNetwork = false; // never answered from the disk cache
    Priority priority = Priority::Normal;
    qint64 readBufferSize = 0; // how far the transport may read ahead of us; 0: no limit
};

// A reply in flight. Handlers run on the thread of the transport, from its event loop, except
// that abort() finishes the reply at once; a handler may destroy the reply. Destroying a reply
// drops its handlers and aborts a transfer still running.
class TransportReply {
public:
    struct Handlers {
        std::function<void(TransportReply&)> metaDataChanged; // the status line and headers arrived
        std::function<void(TransportReply&)> readyRead;
        std::function<void(qint64 sent, qint64 total)> uploadProgress;
        std::function<void(TransportReply&)> finished;
        std::function<void()> lost; // the transport went away before the reply finished
    };

    virtual ~TransportReply() = default;
    virtual void abort() = 0;
    // Drops the handlers and lets the transfer run to its end, unread; it is freed then. The
    // reply may be destroyed at once.
    virtual void detach() = 0;
    virtual QNetworkReply::NetworkError error() const = 0;
    virtual QString errorString() const = 0;
    // The HTTP status, once a status line has arrived.
    virtual std::optional<int> httpStatus() const = 0;
    virtual std::optional<qint64> contentLength() const = 0;
    virtual qint64 bytesAvailable() const = 0;
    virtual qint64 read(char* data, qint64 maxSize) = 0;
    virtual QByteArray readAll() = 0;
};

// HTTP for the application, with an in-memory cookie jar (the session cookie is never written
// out) and an optional disk cache.
class Transport {
public:
    virtual ~Transport() = default;
    virtual std::unique_ptr<TransportReply> send(const TransportRequest& request, TransportReply::Handlers handlers) = 0;
    virtual void clearCookies() = 0;
    virtual void setDiskCache(const QString& directory, qint64 maxBytes) = 0;
    // Removes every reply the disk cache holds (sign-out).
    virtual void clearDiskCache() = 0;
    // The object doing the work (a network manager), for tests that watch it.
    virtual QObject* backend() = 0;
};

// The plugin that brings the transport: the network library and what it links (Kerberos,
// proxy, compression) are loaded with it, not at every start.
class NetworkModule {
public:
    virtual ~NetworkModule() = default;
    virtual std::unique_ptr<Transport> createTransport() = 0;
};

// A new transport of the network module, loaded on the first call (main thread). When the
// module cannot be loaded, every request fails as a network error.
std::unique_ptr<Transport> createNetworkTransport();

} // namespace ztl

#define ZtlNetworkModule_iid "ro.zentrel.trainer.NetworkModule/1"
Q_DECLARE_INTERFACE(ztl::NetworkModule, ZtlNetworkModule_iid)
