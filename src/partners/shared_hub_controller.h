#pragma once

#include "partners/partners_logic.h"
#include "ui/load_phase.h"

#include <QObject>
#include <QPointer>

namespace ztl {

struct Services;

namespace partners {

// The joint-workout hub's state. `busy`: "s-" + a joint workout's id, "p-" + a partner
// invitation's id.
struct SharedHubState {
    std::optional<SharedOverview> shared;
    std::optional<PartnersOverview> partners;
    QList<Workout> workouts;
    LoadPhase phase = LoadPhase::Loading; // until the first load has ended
    bool refreshing = false;              // a later load's reads are on their way
    std::optional<QString> busy;
    std::optional<QString> message;
    bool isError = false;
};

class SharedHubController : public QObject {
    Q_OBJECT
public:
    explicit SharedHubController(Services& services, QObject* parent = nullptr);

    const SharedHubState& state() const { return m_state; }
    QList<Workout> shareable() const { return shareableWorkouts(m_state.workouts); }

    // The three reads at once, applied in a fixed order once all have answered: a failed
    // overview becomes absent, a failed workouts list keeps the previous workouts.
    void load(std::function<void()> after = {});
    void acceptShared(const SharedItem& item);
    void declineShared(const SharedItem& item);
    void acceptPartnerInvite(const ReceivedInvite& invite);
    void declinePartnerInvite(const ReceivedInvite& invite);

signals:
    void changed();
    // An accepted invitation's workout, after the reload: the screen opens its execution.
    void startRequested(qint64 workoutID, const QString& title);

private:
    struct Target {
        qint64 workoutID;
        QString title;
    };
    using Outcome = std::function<void(SharedHubController& c, const AnswerReply& reply)>;
    void answer(const QString& busyKey, bool shared, qint64 id, const QString& action, Outcome outcome);
    void finishAction(const QString& message, std::optional<Target> target);

    Services& m_services;
    SharedHubState m_state;
};

} // namespace partners
} // namespace ztl
