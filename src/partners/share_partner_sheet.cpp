/*
 * Sends a workout to a training partner, or invites someone by email with the workout attached.
 * ShareController keeps the state and runs the requests; each change emits changed(), and the
 * sheet then rebuilds its rows from that state. The partners are loaded once, when the sheet is
 * first shown with a workout id. Sends run on a detached task instead of the controller, so their
 * callbacks check whether the controller still exists before they touch its state.
 */
#include "partners/share_partner_sheet.h"

#include "api/strings_store.h"
#include "core/interface_language.h"
#include "partners/partners_controller.h"
#include "partners/partners_operations.h"
#include "services/services.h"
#include "ui/busy_indicator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl::partners {

ShareController::ShareController(Services& services, std::optional<qint64> workoutID, QObject* parent)
    : QObject(parent), m_services(services), m_workoutID(workoutID)
{
}

// A failed request and a reply without partners end the same way, in an empty list with the phase
// Ready. The sheet then leaves its progress row and still offers the invitation by email.
void ShareController::loadPartners()
{
    partnersOverview(m_services.api, this, [this](Result<PartnersOverview> r) {
        m_state.partners = r ? r->partners.value_or(QList<Partner>{}) : QList<Partner>{};
        m_state.phase = LoadPhase::Ready;
        emit changed();
    });
}

// Allows one partner send at a time. m_state.sending holds the partner's id, not just a flag, so
// rows() can tell the row that is sending from those that must wait.
void ShareController::sendToPartner(const Partner& partner)
{
    if (!m_workoutID || m_state.sending)
        return;
    m_state.sending = partner.id;
    emit changed();
    // The request's context is separate from the controller, so closing the sheet does not take it
    // away.
    QObject* task = detachedTask(m_services);
    sharedInvite(m_services.api, *m_workoutID, partner.id, task,
                 [task, name = nameOrDash(partner.name), self = QPointer(this)](Result<ActionReply> r) {
                     // Comes before the test of `self`, since the task must be released even when
                     // the sheet has been closed in the meantime. The partner's name was captured
                     // at the start for the same independence from later state.
                     task->deleteLater();
                     if (!self)
                         return;
                     self->m_state.isError = !r;
                     self->m_state.message = r ? StringsStore::text(u"Invitația a fost trimisă lui %@."_s, {name})
                                               : r.error().errorDescription();
                     self->m_state.sending.reset();
                     emit self->changed();
                 });
}

// Has its own flag, so an email invitation and a partner send can be under way together; both
// write to the one message, and the later answer is the one that stays. The address is trimmed for
// the request only.
void ShareController::inviteByEmail()
{
    if (!m_workoutID || !emailValid() || m_state.emailSending)
        return;
    m_state.emailSending = true;
    emit changed();
    QObject* task = detachedTask(m_services);
    partnerInvite(m_services.api, trimBlanks(m_state.email), m_workoutID, task,
                  [task, self = QPointer(this)](Result<ActionReply> r) {
                      task->deleteLater();
                      if (!self)
                          return;
                      self->m_state.isError = !r;
                      if (r) {
                          // The address is cleared only on success; after an error it stays in the
                          // field to be corrected or sent again.
                          self->m_state.email.clear();
                          self->m_state.message = localized(u"Invitația a fost trimisă. Când acceptă, primește antrenamentul."_s);
                      } else {
                          self->m_state.message = r.error().errorDescription();
                      }
                      self->m_state.emailSending = false;
                      emit self->changed();
                  });
}

SharePartnerSheet::SharePartnerSheet(Services& services, std::optional<qint64> workoutID, QWidget* parent)
    : QDialog(parent), m_controller(new ShareController(services, workoutID, this)), m_list(new RowListView(this))
{
    setObjectName(u"SharePartnerSheet"_s);
    m_list->setObjectName(u"shareList"_s);
    m_list->setAccessibleName(localized(u"Parteneri de antrenament"_s));
    frameListSheet(*this, localized(u"Antrenează-te cu un partener"_s), m_list);
    connect(m_controller, &ShareController::changed, this, &SharePartnerSheet::render);
    render();
}

QSize SharePartnerSheet::sizeHint() const
{
    return {480, 520};
}

void SharePartnerSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Later show events do not load again. Without a workout id the flag stays unset and no
    // request is made, in keeping with rows(), which is empty then.
    if (!m_shown && m_controller->workoutID()) {
        m_shown = true;
        m_controller->loadPartners();
    }
}

void SharePartnerSheet::render()
{
    m_list->setRows(rows());
}

// While the partners load, only the progress row and a possible message are listed. Afterwards the
// email form is offered whether or not there are partners; only its header differs.
QList<RowSpec> SharePartnerSheet::rows()
{
    QList<RowSpec> out;
    // A free workout not saved yet has nothing to send.
    if (!m_controller->workoutID())
        return out;
    const ShareState& s = m_controller->state();
    if (s.phase == LoadPhase::Loading) {
        out.append(centeredProgressRow());
    } else {
        for (const Partner& p : s.partners) {
            const bool mine = s.sending == p.id;
            const bool other = s.sending && !mine;
            // The last part tells the three looks of a row apart: 0 is idle, 1 is sending, 2 is
            // waiting for another row. With partners 4 and 9 and a send to 4, row 4 ends in "|1"
            // and shows the spinner, while row 9 ends in "|2" and its button is disabled.
            out.append({u"p|"_s + QString::number(p.id) + u'|' + nameOrDash(p.name) + (mine ? u"|1"_s : other ? u"|2"_s : u"|0"_s),
                        {2, 16, 52}, [this, p, mine, other](QWidget* parent) -> QWidget* {
                            QLayout* inner = nullptr;
                            QWidget* card = cardRow(parent, inner, false);
                            card->setObjectName(u"sharePartnerRow"_s);
                            inner->addWidget(textLabel(nameOrDash(p.name), TextStyle::Subheadline, StyleRole::None, card,
                                                       QFont::DemiBold));
                            static_cast<QBoxLayout*>(inner)->setStretch(0, 1);
                            if (mine) {
                                auto* spinner = new BusyIndicator(18, card);
                                spinner->setObjectName(u"rowSpinner"_s);
                                inner->addWidget(spinner);
                            } else {
                                auto* send = rowButton(localized(u"Trimite"_s), StyleRole::Prominent, u"sendButton"_s, card);
                                send->setEnabled(!other);
                                connect(send, &QPushButton::clicked, m_controller,
                                        [c = m_controller, p] { c->sendToPartner(p); });
                                inner->addWidget(send);
                            }
                            return card;
                        }});
        }
        out.append(footerRow(localized(u"Partenerul primește o copie a antrenamentului, fără greutățile tale. Voi vedeți "
                                       "doar cât a avansat celălalt; la final comparați rezultatele."_s)));
        out.append(headerRow(localized(s.partners.isEmpty() ? u"Invită un prieten"_s : u"Sau invită un prieten nou"_s)));
        out.append({u"invite|"_s + (s.emailSending ? u"1"_s : u"0"_s), {4, 16, 52},
                    [this](QWidget* parent) { return inviteRow(parent); }});
        out.append(footerRow(localized(
            u"Prietenul primește o singură invitație. Când acceptă, devine partenerul tău și primește antrenamentul."_s)));
    }
    if (s.message)
        out.append(messageRow(*s.message, s.isError));
    return out;
}

// The field takes its text from the controller's state and writes edits back, so a row built anew
// when sending starts or ends keeps the address.
QWidget* SharePartnerSheet::inviteRow(QWidget* parent)
{
    QLineEdit* field = nullptr;
    ShareController* c = m_controller;
    QWidget* row = emailInviteRow({c->state().email, c->state().emailSending,
                                   [c](const QString& text) { c->setEmail(text); }, [c] { return c->emailValid(); },
                                   [this, c] {
                                       c->inviteByEmail();
                                   }},
                                  field, parent);
    row->setObjectName(u"shareInviteRow"_s);
    return row;
}

} // namespace ztl::partners
