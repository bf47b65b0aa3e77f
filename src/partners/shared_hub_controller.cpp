/*
 * Keeps the state of the joint-workout hub and answers its invitations. A load runs three reads
 * side by side and applies them together when the last one ends. An answer marks its invitation
 * busy, sends the reply, and on success goes through finishAction(), which reloads everything
 * before the busy mark is lifted. If the accepted invitation brought a workout, startRequested()
 * follows once that reload has been applied.
 */
#include "partners/shared_hub_controller.h"

#include "core/interface_language.h"
#include "partners/partners_controller.h"
#include "partners/partners_operations.h"
#include "planning/planning_operations.h"
#include "platform/broadcasts.h"
#include "services/services.h"

using namespace Qt::StringLiterals;

namespace ztl::partners {

SharedHubController::SharedHubController(Services& services, QObject* parent) : QObject(parent), m_services(services) {}

void SharedHubController::load(std::function<void()> after)
{
    struct Replies {
        std::optional<SharedOverview> shared;
        std::optional<PartnersOverview> partners;
        std::optional<QList<Workout>> workouts;
        int pending = 3;
    };
    // Shared by the three callbacks, each of which holds its own copy of finish; the common
    // counter is what lets the last one detect that it is last.
    auto replies = std::make_shared<Replies>();
    // The first load stays in the Loading phase and emits nothing here. A load that begins while
    // another is refreshing does not signal again either.
    if (m_state.phase != LoadPhase::Loading && !m_state.refreshing) {
        m_state.refreshing = true;
        emit changed();
    }
    auto finish = [this, replies, after = std::move(after)] {
        if (--replies->pending > 0)
            return;
        m_state.shared = std::move(replies->shared);
        m_state.partners = std::move(replies->partners);
        if (replies->workouts)
            m_state.workouts = std::move(*replies->workouts);
        m_state.phase = LoadPhase::Ready;
        m_state.refreshing = false;
        // Runs before changed(), so whatever it alters, such as the busy mark, reaches the view in
        // the same render as the new lists.
        if (after)
            after();
        emit changed();
    };
    sharedOverview(m_services.api, this, [replies, finish](Result<SharedOverview> r) {
        if (r)
            replies->shared = std::move(*r);
        finish();
    });
    partnersOverview(m_services.api, this, [replies, finish](Result<PartnersOverview> r) {
        if (r)
            replies->partners = std::move(*r);
        finish();
    });
    planning::workoutsList(m_services.api, this, [replies, finish](Result<QList<Workout>> r) {
        if (r)
            replies->workouts = std::move(*r);
        finish();
    });
}

// Sends one answer and passes a successful reply to outcome. The request is tied to a separate
// task object instead of this controller, so the callback checks self before touching any state.
// On failure the busy mark is cleared here, which brings the buttons back; on success it stays
// until the reload in finishAction() ends.
void SharedHubController::answer(const QString& busyKey, bool shared, qint64 id, const QString& action, Outcome outcome)
{
    m_state.busy = busyKey;
    emit changed();
    QObject* task = detachedTask(m_services);
    auto done = [task, outcome, self = QPointer(this)](Result<AnswerReply> r) {
        task->deleteLater();
        if (!self)
            return;
        if (!r) {
            self->m_state.isError = true;
            self->m_state.message = r.error().errorDescription();
            self->m_state.busy.reset();
            emit self->changed();
            return;
        }
        outcome(*self, *r);
    };
    if (shared)
        sharedRespond(m_services.api, id, action, task, std::move(done));
    else
        partnerInviteRespond(m_services.api, id, action, task, std::move(done));
}

void SharedHubController::finishAction(const QString& message, std::optional<Target> target)
{
    m_state.message = message;
    m_state.isError = false;
    m_services.broadcasts.post(broadcast::workoutsChanged);
    load([this, target] {
        m_state.busy.reset();
        // Queued so that the signal goes out after load() has emitted changed(): the hub shows its
        // new lists before the workout opens.
        if (target)
            QMetaObject::invokeMethod(this, [this, target] { emit startRequested(target->workoutID, target->title); },
                                      Qt::QueuedConnection);
    });
}

void SharedHubController::acceptShared(const SharedItem& item)
{
    const QString title = item.workoutTitle.value_or(QString());
    // The prefix keeps the two invitation families apart: joint workout 7 is busy as "s-7",
    // partner invitation 7 as "p-7". The hub view builds the same strings to find the busy row.
    answer(u"s-"_s + QString::number(item.id), true, item.id, u"accept"_s, [title](SharedHubController& c, const AnswerReply& r) {
        c.finishAction(localized(u"Antrenamentul comun e gata."_s),
                       r.workoutId ? std::optional<Target>(Target{*r.workoutId, title}) : std::nullopt);
    });
}

void SharedHubController::declineShared(const SharedItem& item)
{
    answer(u"s-"_s + QString::number(item.id), true, item.id, u"decline"_s, [](SharedHubController& c, const AnswerReply&) {
        c.finishAction(localized(u"Invitația a fost respinsă."_s), std::nullopt);
    });
}

void SharedHubController::acceptPartnerInvite(const ReceivedInvite& invite)
{
    const QString title = invite.workoutTitle.value_or(QString());
    answer(u"p-"_s + QString::number(invite.id), false, invite.id, u"accept"_s,
           [title](SharedHubController& c, const AnswerReply& r) {
               // A partner invitation may come without a workout. Then the message only confirms
               // the partnership and nothing is started.
               if (r.workoutId)
                   c.finishAction(localized(u"Antrenamentul comun e gata."_s), Target{*r.workoutId, title});
               else
                   c.finishAction(localized(u"Acum sunteți parteneri de antrenament."_s), std::nullopt);
           });
}

void SharedHubController::declinePartnerInvite(const ReceivedInvite& invite)
{
    answer(u"p-"_s + QString::number(invite.id), false, invite.id, u"decline"_s,
           [](SharedHubController& c, const AnswerReply&) {
               c.finishAction(localized(u"Invitația a fost respinsă."_s), std::nullopt);
           });
}

} // namespace ztl::partners
