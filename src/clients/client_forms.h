#pragma once

#include "api/api_error.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace ztl {

class APIClient;

namespace clients {

struct NewClient;

struct NoteSheetState {
    QString content;
    bool saving = false;
    std::optional<QString> error; // kept through later attempts until another failure
};

// The add-note sheet. The save runs on the opener's context: closing the sheet does not
// cancel it.
class NoteSheetController : public QObject {
    Q_OBJECT
public:
    NoteSheetController(APIClient& api, qint64 clientID, QObject* opener, QObject* parent = nullptr);

    const NoteSheetState& state() const { return m_state; }
    bool canSave() const;
    void setContent(const QString& content);
    void save();

signals:
    void changed();
    void saved(); // the sheet closes

private:
    APIClient& m_api;
    qint64 m_clientID;
    QPointer<QObject> m_opener;
    NoteSheetState m_state;
};

struct NewClientState {
    QString firstName;
    QString lastName;
    QString email;
    QString phone;
    bool saving = false;
    // A create went unanswered: the clients list is read for its e-mail.
    bool checking = false;
    std::optional<QString> message;
    bool isError = false;
};

// The new-client form. The creation runs on the opener's context: "Anulează" while it runs
// closes the form, and a success still calls `onCreated` after the pause.
class NewClientController : public QObject {
    Q_OBJECT
public:
    static constexpr int kCreatedPauseMs = 1400;

    NewClientController(APIClient& api, QObject* opener, std::function<void()> onCreated, QObject* parent = nullptr);

    const NewClientState& state() const { return m_state; }
    void setOnCreated(std::function<void()> onCreated) { m_onCreated = std::move(onCreated); }
    bool canCreate() const;
    void setFirstName(const QString& text);
    void setLastName(const QString& text);
    void setEmail(const QString& text);
    void setPhone(const QString& text);
    void create();

signals:
    void changed();

private:
    void set(QString NewClientState::*field, const QString& text);
    void send(const NewClient& client);
    // `unanswered`: the create that just went unanswered; without it the person asked again,
    // and a client not found is sent.
    void lookFor(const NewClient& client, std::optional<APIError> unanswered);
    void told(const QString& error);
    // Told to the form while it lives; `onCreated` runs after the pause even when it is gone.
    static void created(QPointer<NewClientController> self, QPointer<QObject> opener, std::function<void()> onCreated);

    APIClient& m_api;
    QPointer<QObject> m_opener;
    std::function<void()> m_onCreated;
    NewClientState m_state;
    // The e-mail of a create whose answer never came and that was not found since.
    std::optional<QString> m_unconfirmedEmail;
};

} // namespace clients
} // namespace ztl
