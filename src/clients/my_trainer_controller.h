#pragma once

#include "models/registration.h"
#include "models/trainer_client.h"
#include "ui/load_phase.h"

#include <QObject>

#include <optional>

namespace ztl {

class APIClient;

namespace clients {

struct MyTrainerState {
    LoadPhase phase = LoadPhase::Loading;
    std::optional<MyTrainerResponse::Trainer> trainer;
    std::optional<MyTrainerResponse::Pending> pending;
    QList<PublicTrainer> trainers; // fetched only while empty
    std::optional<qint64> requesting;
    bool cancelling = false;
    std::optional<QString> message;
    bool isError = false;
};

// What the section's state rows show, in this precedence.
enum class MyTrainerContent { Loading, Trainer, Pending, Trainers, None };
MyTrainerContent myTrainerContent(const MyTrainerState& state);
// "First Last" of the parts that are set.
QString publicTrainerName(const PublicTrainer& trainer);

// The client's side of the trainer relationship.
class MyTrainerController : public QObject {
    Q_OBJECT
public:
    explicit MyTrainerController(APIClient& api, QObject* parent = nullptr);

    const MyTrainerState& state() const { return m_state; }
    void load();
    void sendRequest(qint64 trainerID);
    void cancelRequest();

signals:
    void changed();

private:
    // Reloads, then runs `after`.
    void reload(std::function<void()> after);

    APIClient& m_api;
    MyTrainerState m_state;
};

} // namespace clients
} // namespace ztl
