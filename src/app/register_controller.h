#pragma once

#include "app/register_logic.h"
#include "models/account.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace ztl {

class APIClient;

// What the registration screen shows.
struct RegisterState {
    registration::Form form;
    bool submitting = false;
    // The last submission's failure.
    std::optional<QString> error;
    // The service's confirmation; once there, it replaces the form.
    std::optional<QString> successMessage;
    std::optional<LegalVersionsResponse> legal;
    // Loaded but not shown.
    QList<PublicTrainer> trainers;
};

// The registration flow: the public trainers, then the legal versions, loaded for each
// appearance of the screen; the submission to auth_register. Emits `changed` after every
// change of the state.
class RegisterController : public QObject {
    Q_OBJECT

public:
    // `accountType` is "CLIENT", "SOLO" or "ADMIN".
    RegisterController(APIClient& api, const QString& accountType, QObject* parent = nullptr);

    const RegisterState& state() const { return m_state; }

    // The form as entered now.
    void setForm(const registration::Form& form);

    // The loads of one appearance: start() begins them again, stop() drops what is in flight.
    void startLoads();
    void stopLoads();

    bool canSubmit() const;
    // Nothing while a submission runs. The request outlives the controller; its outcome is
    // dropped when the controller has gone.
    void submit();

    std::optional<QUrl> termsURL() const;
    std::optional<QUrl> privacyURL() const;

signals:
    void changed();

private:
    void loadLegalVersions();

    APIClient& m_api;
    RegisterState m_state;
    // The context of the loads of one appearance.
    QPointer<QObject> m_loads;
};

} // namespace ztl
