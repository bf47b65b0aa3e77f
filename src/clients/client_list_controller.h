#pragma once

#include "models/trainer_client.h"
#include "ui/load_phase.h"

#include <QObject>
#include <QPointer>

#include <optional>

namespace ztl {

class APIClient;

namespace clients {

struct ClientListState {
    std::optional<ClientsResponse> data; // kept when a later load fails
    LoadPhase phase = LoadPhase::Loading; // until the first load ends
    bool refreshing = false;             // a later load runs
    std::optional<QString> error;
    QString searchText;
    int viewMode = 0; // 0 "Clienți", 1 "Aprobări"
    QList<ApprovalRow> approvals;
    bool approvalsLoading = false;
    std::optional<QString> approvalsMessage;
    bool approvalsError = false;
};

// What the list screen shows, tested in this order.
enum class ClientListContent { Loading, Error, List, Empty };

// The trainer's client list: the searched load (only the newest one's reply counts) and the
// approvals of the "Aprobări" segment.
class ClientListController : public QObject {
    Q_OBJECT
public:
    explicit ClientListController(APIClient& api, QObject* parent = nullptr);

    const ClientListState& state() const { return m_state; }
    const QList<TrainerClient>& clients() const;
    ClientListContent content() const;

    // A new load aborts the one still running: a slow reply of an older search never
    // replaces a newer one.
    void load();
    // Every change loads at once.
    void setSearchText(const QString& text);
    // Choosing "Aprobări" loads the approvals while none are held.
    void setViewMode(int mode);
    void loadApprovals();

signals:
    void changed();
    // The clients of the reply changed (a successful load).
    void clientsChanged();

private:
    APIClient& m_api;
    ClientListState m_state;
    // The context of the load in flight: deleting it aborts that request.
    QPointer<QObject> m_load;
};

} // namespace clients
} // namespace ztl
