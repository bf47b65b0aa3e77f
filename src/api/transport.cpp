/*
 * Supplies the HTTP transport of the network plugin, or a fallback whose requests all fail when
 * the plugin cannot be loaded. The fallback answers each send with a reply that reports a network
 * error through the usual finished handler, so callers need no separate path for a missing module.
 */
#include "api/transport.h"

#include "platform/modules.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

namespace ztl {

namespace {

// What the client talks to when the network module is missing: every request fails.
class UnavailableReply final : public TransportReply {
public:
    explicit UnavailableReply(Handlers handlers) : m_handlers(std::move(handlers))
    {
        // Deferred to the event loop, so send has returned the reply before its handler runs.
        QTimer::singleShot(0, &m_guard, [this] { finish(); });
    }
    void abort() override { finish(); }
    void detach() override { m_handlers = {}; }
    QNetworkReply::NetworkError error() const override { return QNetworkReply::UnknownNetworkError; }
    QString errorString() const override { return QStringLiteral("The network module is not available"); }
    std::optional<int> httpStatus() const override { return std::nullopt; }
    std::optional<qint64> contentLength() const override { return std::nullopt; }
    qint64 bytesAvailable() const override { return 0; }
    qint64 read(char*, qint64) override { return -1; }
    QByteArray readAll() override { return {}; }

private:
    void finish()
    {
        // After an abort the pending timer still fires; this keeps the handler from running twice.
        if (std::exchange(m_finished, true))
            return;
        // Called through a copy, because the handler may destroy this reply and m_handlers with
        // it.
        if (auto finished = m_handlers.finished)
            finished(*this);
    }
    Handlers m_handlers;
    QObject m_guard; // the pending finish goes with the reply
    bool m_finished = false;
};

class UnavailableTransport final : public Transport {
public:
    std::unique_ptr<TransportReply> send(const TransportRequest&, TransportReply::Handlers handlers) override
    {
        return std::make_unique<UnavailableReply>(std::move(handlers));
    }
    void clearCookies() override {}
    void setDiskCache(const QString&, qint64) override {}
    void clearDiskCache() override {}
    QObject* backend() override { return nullptr; }
};

} // namespace

std::unique_ptr<Transport> createNetworkTransport()
{
    // Loaded once per process; a failed load is remembered too, and later calls get the fallback.
    static NetworkModule* const module =
        qobject_cast<NetworkModule*>(loadModule(ZTL_NETWORK_MODULE_NAME, ZTL_NETWORK_MODULE_PATH));
    if (module)
        return module->createTransport();
    return std::make_unique<UnavailableTransport>();
}

} // namespace ztl
