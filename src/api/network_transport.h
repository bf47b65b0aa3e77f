#pragma once

#include "api/transport.h"

class QNetworkAccessManager;

namespace ztl {

// The transport over QNetworkAccessManager: the network module's, and linked directly by
// tests that hand the client a manager of their own.
class NetworkTransport final : public Transport {
public:
    // Works through `manager` when one is given (not owned), else through its own.
    explicit NetworkTransport(QNetworkAccessManager* manager = nullptr);
    ~NetworkTransport() override;

    std::unique_ptr<TransportReply> send(const TransportRequest& request, TransportReply::Handlers handlers) override;
    void clearCookies() override;
    void setDiskCache(const QString& directory, qint64 maxBytes) override;
    void clearDiskCache() override;
    QObject* backend() override;

private:
    std::unique_ptr<QNetworkAccessManager> m_own;
    QNetworkAccessManager* m_manager;
};

// The network manager behind a transport, for tests; nullptr when it has none.
QNetworkAccessManager* networkManagerOf(Transport& transport);

} // namespace ztl
