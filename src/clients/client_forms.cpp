/*
 * Holds the state behind two entry forms, one that adds a note to a client and one that creates a
 * client. Setters store the text and emit changed, on which a view rereads state(); the saving
 * flag blocks a second request while one runs. Requests run on the opener, so their callbacks can
 * outlive the controller and test a QPointer before touching it. A create that may have arrived
 * without an answer is followed by a lookup by e-mail, so that a retry does not blindly create the
 * client twice.
 */
#include "clients/client_forms.h"

#include "clients/clients_logic.h"
#include "clients/clients_operations.h"
#include "core/interface_language.h"
#include "core/text.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace ztl::clients {

NoteSheetController::NoteSheetController(APIClient& api, qint64 clientID, QObject* opener, QObject* parent)
    : QObject(parent), m_api(api), m_clientID(clientID), m_opener(opener)
{
}

bool NoteSheetController::canSave() const
{
    return !m_state.saving && !trimmedNote(m_state.content).isEmpty();
}

void NoteSheetController::setContent(const QString& content)
{
    if (content == m_state.content)
        return;
    m_state.content = content;
    emit changed();
}

void NoteSheetController::save()
{
    // With the opener already destroyed the request would have no context to run on, so nothing is
    // sent and the state stays as it is.
    if (!canSave() || !m_opener)
        return;
    m_state.saving = true;
    emit changed();
    clientAddNote(m_api, m_clientID, trimmedNote(m_state.content), m_opener, [self = QPointer(this)](Result<Sent> r) {
        if (!self)
            return;
        if (r) {
            emit self->saved();
        } else {
            self->m_state.error = r.error().errorDescription();
        }
        self->m_state.saving = false;
        emit self->changed();
    });
}

NewClientController::NewClientController(APIClient& api, QObject* opener, std::function<void()> onCreated, QObject* parent)
    : QObject(parent), m_api(api), m_opener(opener), m_onCreated(std::move(onCreated))
{
}

bool NewClientController::canCreate() const
{
    return canCreateClient(m_state.firstName, m_state.lastName, m_state.email);
}

void NewClientController::set(QString NewClientState::*field, const QString& text)
{
    if (m_state.*field == text)
        return;
    m_state.*field = text;
    emit changed();
}

void NewClientController::setFirstName(const QString& text) { set(&NewClientState::firstName, text); }
void NewClientController::setLastName(const QString& text) { set(&NewClientState::lastName, text); }
void NewClientController::setEmail(const QString& text) { set(&NewClientState::email, text); }
void NewClientController::setPhone(const QString& text) { set(&NewClientState::phone, text); }

void NewClientController::create()
{
    if (m_state.saving || !canCreate() || !m_opener)
        return;
    m_state.saving = true; // an earlier message stays until this attempt ends
    emit changed();
    const auto trimmed = [](const QString& t) { return trimmedBlanks(t).toString(); };
    const NewClient client{trimmed(m_state.firstName), trimmed(m_state.lastName), trimmed(m_state.email), trimmed(m_state.phone)};
    // A client sent before with this e-mail, whose answer never came, is looked for first.
    if (m_unconfirmedEmail && m_unconfirmedEmail->compare(client.email, Qt::CaseInsensitive) == 0)
        return lookFor(client, std::nullopt);
    send(client);
}

// onCreated is copied into the callback because a success must still run it after the form is
// gone. A later setOnCreated therefore does not reach a request already sent.
void NewClientController::send(const NewClient& client)
{
    QObject* opener = m_opener;
    trainerClientCreate(m_api, client, opener, [self = QPointer(this), opener, onCreated = m_onCreated, client](Result<Sent> r) {
        if (r)
            return created(self, opener, onCreated);
        if (!self)
            return;
        if (r.error().mayHaveArrived())
            return self->lookFor(client, r.error());
        self->told(r.error().errorDescription());
    });
}

// Found means the earlier create worked, and it ends as a success. Not found ends with a message
// right after an unanswered create, but sends the client when the person asked again; if that send
// goes unanswered too, it passes its error along, so the two methods cannot call each other
// endlessly. A lookup that itself fails leaves m_unconfirmedEmail set, and the next create() with
// that e-mail looks again first.
void NewClientController::lookFor(const NewClient& client, std::optional<APIError> unanswered)
{
    m_unconfirmedEmail = client.email;
    m_state.checking = true;
    emit changed();
    QObject* opener = m_opener;
    findClientByEmail(m_api, client.email, opener, [self = QPointer(this), opener, onCreated = m_onCreated, client, unanswered](Result<bool> found) {
        if (found && *found)
            return created(self, opener, onCreated);
        if (!self)
            return;
        if (!found)
            return self->told((unanswered ? *unanswered : found.error()).errorDescription());
        self->m_unconfirmedEmail.reset();
        self->m_state.checking = false;
        if (!unanswered)
            return self->send(client);
        self->told(localized(u"Clientul nu a fost creat. Încearcă din nou."_s));
    });
}

void NewClientController::told(const QString& error)
{
    m_state.isError = true;
    m_state.message = error;
    m_state.saving = false;
    m_state.checking = false;
    emit changed();
}

void NewClientController::created(QPointer<NewClientController> self, QPointer<QObject> opener, std::function<void()> onCreated)
{
    if (self) {
        self->m_unconfirmedEmail.reset();
        self->m_state.isError = false;
        self->m_state.checking = false;
        self->m_state.message = localized(u"Client creat. Emailul de validare a plecat spre el."_s);
        emit self->changed();
    }
    if (!opener)
        return;
    // saving stays true through the pause, which keeps create() from sending the same client
    // again. onCreated runs first and may destroy the form, so self is tested after it. The opener
    // is the timer's context: if it is destroyed during the pause, the callback does not run.
    QTimer::singleShot(kCreatedPauseMs, opener, [self, onCreated = std::move(onCreated)] {
        if (onCreated)
            onCreated();
        if (self) {
            self->m_state.saving = false;
            emit self->changed();
        }
    });
}

} // namespace ztl::clients
