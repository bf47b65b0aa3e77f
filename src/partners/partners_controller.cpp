/*
 * Holds the state behind the partners screen and runs the requests that alter it. A change follows
 * one path: a busy key is set, a sender posts the request under a detached task, a success sets
 * its message and reloads the overview, and a failure sets an error text instead. Inviting follows
 * the same steps with its own sending flag, while a report is posted first and then hands its
 * follow-up, if it has one, to that path. The changed signal announces new state and told carries
 * an outcome's text.
 */
#include "partners/partners_controller.h"

#include "core/interface_language.h"
#include "partners/partners_operations.h"
#include "services/services.h"

using namespace Qt::StringLiterals;

namespace ztl::partners {

// Parenting the task to the client frees it from the controller's lifetime. Each completion has to
// call deleteLater on it, or it stays until the client goes.
QObject* detachedTask(Services& services)
{
    return new QObject(&services.api);
}

namespace {

// A completion that ends its detached task and reaches the controller only while it lives.
template <class T, class F>
Done<T> onController(QObject* task, QPointer<PartnersController> controller, F f)
{
    // The task is released before the controller is looked at, so it goes even when the controller
    // is dead. The deletion waits for the event loop, so the task is not destroyed inside its own
    // callback.
    return [task, controller, f = std::move(f)](Result<T> r) mutable {
        task->deleteLater();
        if (controller)
            f(*controller, std::move(r));
    };
}

// Reduces a typed result to what Finish takes; the reply's value is dropped, because a change gets
// its new state from the reload.
template <class T>
std::optional<QString> errorOf(const Result<T>& r)
{
    return r ? std::nullopt : std::optional<QString>(r.error().errorDescription());
}

} // namespace

PartnersController::PartnersController(Services& services, QObject* parent) : QObject(parent), m_services(services) {}

// The previous overview stays in place while the request runs and when it fails. The context is
// the controller itself, not a detached task, since a reload serves nothing but this state.
void PartnersController::load(std::function<void()> after)
{
    m_state.phase = LoadPhase::Loading;
    emit changed();
    partnersOverview(m_services.api, this, [this, after = std::move(after)](Result<PartnersOverview> r) {
        if (r) {
            m_state.overview = std::move(*r);
            // A success text stays; an error goes with the load that succeeded.
            if (m_state.isError) {
                m_state.message.reset();
                m_state.isError = false;
            }
        } else {
            showError(r.error().errorDescription());
        }
        // The callback runs before the last changed, so a busy key or sending flag it clears
        // belongs to the same update as the new overview. It runs after a failed load too, or that
        // marker would stay set.
        m_state.phase = LoadPhase::Ready;
        if (after)
            after();
        emit changed();
    });
}

// Does not emit changed: the callers still have a phase, flag or busy key to settle and emit it
// themselves afterwards.
void PartnersController::showError(const QString& text)
{
    m_state.isError = true;
    m_state.message = text;
    emit told(text);
}

void PartnersController::sendInvite()
{
    // The flag drops a second press while the first invitation, or the reload after it, is still
    // running.
    if (!emailValid() || m_state.sending)
        return;
    m_state.sending = true;
    emit changed();
    QObject* task = detachedTask(m_services);
    partnerInvite(m_services.api, trimBlanks(m_state.email), std::nullopt, task,
                  onController<ActionReply>(task, this, [](PartnersController& c, Result<ActionReply> r) {
                      // A failure leaves the typed address in the state for another try.
                      if (!r) {
                          c.showError(r.error().errorDescription());
                          c.m_state.sending = false;
                          emit c.changed();
                          return;
                      }
                      c.m_state.email.clear();
                      c.m_state.message = localized(u"Invitația a fost trimisă."_s);
                      c.m_state.isError = false;
                      emit c.told(*c.m_state.message);
                      // The reload's first changed already covers the emptied address and the
                      // message. If the reload fails, its error text replaces the success message.
                      c.load([&c] { c.m_state.sending = false; });
                  }));
}

void PartnersController::change(const QString& busyKey, const QString& successText,
                                Send send, std::function<void()> ended)
{
    m_state.busy = busyKey;
    emit changed();
    QObject* task = detachedTask(m_services);
    send(task, [task, successText, ended, self = QPointer(this)](std::optional<QString> error) {
        task->deleteLater();
        // With the controller gone there is no state to update or reload, but a waiting caller
        // still learns that the change is over.
        if (!self) {
            if (ended)
                ended();
            return;
        }
        if (error) {
            self->showError(*error);
            self->m_state.busy.reset();
            emit self->changed();
            if (ended)
                ended();
            return;
        }
        self->m_state.message = successText;
        self->m_state.isError = false;
        emit self->told(successText);
        self->load([c = self.data(), ended] {
            c->m_state.busy.reset();
            if (ended)
                ended();
        });
    });
}

void PartnersController::respond(const ReceivedInvite& invite, const QString& action)
{
    const qint64 id = invite.id;
    change(u"r-"_s + QString::number(id), respondSuccessText(action), [this, id, action](QObject* task, Finish finish) {
        partnerInviteRespond(m_services.api, id, action, task, [finish](Result<AnswerReply> r) { finish(errorOf(r)); });
    });
}

namespace {
// The sender keeps a reference to the client, so the client must outlive it; change runs it before
// returning.
PartnersController::Send actionSender(APIClient& api, PartnerAction action, qint64 id)
{
    return [&api, action, id](QObject* task, PartnersController::Finish finish) {
        partnerAction(api, action, id, task, [finish](Result<ActionReply> r) { finish(errorOf(r)); });
    };
}
} // namespace

void PartnersController::cancelInvite(const SentInvite& invite)
{
    // The prefix keeps records of different kinds apart when their ids match: sent invitation 5 is
    // "s-5", partner 5 is "p-5".
    change(u"s-"_s + QString::number(invite.id), localized(u"Invitația a fost anulată."_s),
           actionSender(m_services.api, PartnerAction::Cancel, invite.id));
}

void PartnersController::block(const Partner& partner)
{
    change(u"p-"_s + QString::number(partner.id), localized(u"Utilizatorul a fost blocat."_s),
           actionSender(m_services.api, PartnerAction::Block, partner.id));
}

void PartnersController::remove(const Partner& partner)
{
    change(u"p-"_s + QString::number(partner.id), localized(u"Partenerul a fost eliminat."_s),
           actionSender(m_services.api, PartnerAction::Remove, partner.id));
}

void PartnersController::unblock(const Partner& partner)
{
    change(u"b-"_s + QString::number(partner.id), localized(u"Utilizatorul a fost deblocat."_s),
           actionSender(m_services.api, PartnerAction::Unblock, partner.id));
}

PartnersController::Send PartnersController::followUpSender(const ReportTarget& target)
{
    const qint64 id = target.targetId;
    switch (target.followUp) {
    case FollowUp::BlockPartner:
        return actionSender(m_services.api, PartnerAction::Block, id);
    case FollowUp::RemovePartner:
        return actionSender(m_services.api, PartnerAction::Remove, id);
    // None is listed only to complete the switch, as submitReport returns before asking for its
    // sender. For DeclineBlock the id is an invitation's, not a partner's.
    case FollowUp::DeclineBlock:
    case FollowUp::None:
        break;
    }
    return [this, id](QObject* task, Finish finish) {
        partnerInviteRespond(m_services.api, id, u"decline_block"_s, task,
                             [finish](Result<AnswerReply> r) { finish(errorOf(r)); });
    };
}

void PartnersController::submitReport(const ReportTarget& target, const QString& reason, const QString& details,
                                      ReportDone done)
{
    QObject* task = detachedTask(m_services);
    partnerReport(m_services.api, reportBody(target.kind, target.targetId, reason, details), task,
                  [task, target, done, self = QPointer(this)](Result<ActionReply> r) {
                      task->deleteLater();
                      // A failed report reaches done alone: the state's message is untouched and
                      // no follow-up is sent.
                      if (!r)
                          return done(r.error().errorDescription());
                      if (!self)
                          return done(std::nullopt);
                      const QString text = reportSuccessText(target.followUp);
                      if (target.followUp == FollowUp::None) {
                          self->m_state.message = text;
                          self->m_state.isError = false;
                          emit self->told(text);
                          emit self->changed();
                          return done(std::nullopt);
                      }
                      const QString prefix = target.followUp == FollowUp::DeclineBlock ? u"r-"_s : u"p-"_s;
                      // The sheet waits for the follow-up and the reload after it.
                      self->change(prefix + QString::number(target.targetId), text, self->followUpSender(target),
                                   [done] { done(std::nullopt); });
                  });
}

} // namespace ztl::partners
