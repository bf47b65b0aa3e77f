#pragma once

#include "models/trainer_client.h"
#include "ui/load_phase.h"

#include <QObject>
#include <QPointer>

#include <optional>

namespace ztl {

class APIClient;

namespace clients {

enum class MeasurementType { Weight, Body };

struct ClientDetailState {
    qint64 clientID = 0;
    QString clientName;
    std::optional<ClientDetailResponse> data; // kept while a reload runs and after it fails
    LoadPhase phase = LoadPhase::Loading;     // until the first load ends
    std::optional<QString> error;             // the last failed load or delete
    // A failed delete while the cards are shown: its text, shown above the cards until the
    // next load starts.
    std::optional<QString> deleteError;
    // Counts the replies taken: the cards are rebuilt only for a new one.
    quint64 version = 0;
};

enum class ClientDetailContent { Loading, Error, Cards };

// One client's page: the load (only the newest one's reply counts) and the measurement
// deletes. The controller is the context of both, so they end with the screen.
class ClientDetailController : public QObject {
    Q_OBJECT
public:
    ClientDetailController(APIClient& api, qint64 clientID, QString clientName, QObject* parent = nullptr);

    const ClientDetailState& state() const { return m_state; }
    ClientDetailContent content() const;

    void load();
    // POST my_measurements_delete for the client; a success reloads, a failure keeps the cards.
    void deleteMeasurement(qint64 id, MeasurementType type);

signals:
    void changed();

private:
    APIClient& m_api;
    ClientDetailState m_state;
    QPointer<QObject> m_load;
};

} // namespace clients
} // namespace ztl
