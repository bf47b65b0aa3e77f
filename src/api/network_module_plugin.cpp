// The network module: NetworkTransport behind NetworkModule, built as a plugin of its own and
// loaded on the first request (see transport.h).
#include "api/network_transport.h"

#include <QObject>

namespace ztl {

class QtNetworkModule final : public QObject, public NetworkModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZtlNetworkModule_iid)
    Q_INTERFACES(ztl::NetworkModule)
public:
    std::unique_ptr<Transport> createTransport() override { return std::make_unique<NetworkTransport>(); }
};

} // namespace ztl

#include "network_module_plugin.moc"
