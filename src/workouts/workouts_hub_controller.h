#pragma once

#include "execution/execution_operations.h"
#include "partners/partners_operations.h"
#include "workouts/workouts_list_controller.h"

#include <QObject>
#include <QPointer>

namespace ztl {

class AuthStore;
struct Services;

// One entry of the workouts hub, top to bottom.
struct HubEntry {
    enum Kind { ModeSwitch, Partners, FreeWorkout, WorkoutsList };
    Kind kind = WorkoutsList;
    QString icon;
    // Looked up.
    QString title;
    QString message;
    // The list an entry of kind WorkoutsList opens.
    WorkoutsListFlags flags;

    bool operator==(const HubEntry&) const = default;
};

// The hub's entries for the signed-in user: the mode cards while the account may switch, the
// partner card on the client side, the free workout for a client or a solo user, the
// trainer's workouts (role "CLIENT") or the scheduled ones, and the history.
QList<HubEntry> hubEntries(const AuthStore& auth);

// What waits for the user with training partners: received joint-workout and partner
// invitations, and the joint workouts the user has not finished. An absent overview counts 0.
int partnersTodo(const std::optional<execution::SharedOverview>& shared,
                 const std::optional<ztl::PartnersOverview>& partners);
// The partner card's second line (looked up).
QString partnersPromoMessage(int todo);

// The partner card's count: both overviews asked at once, the count set once both have
// answered; a failed read counts as an absent overview. A new load drops the one under way.
class PartnersPromoController : public QObject {
    Q_OBJECT
public:
    explicit PartnersPromoController(Services& services, QObject* parent = nullptr);

    int todo() const { return m_todo; }
    void load();
    // Leaving the hub ends the load under way.
    void cancel();

signals:
    void changed();

private:
    Services& m_services;
    int m_todo = 0;
    QPointer<QObject> m_load;
};

} // namespace ztl
