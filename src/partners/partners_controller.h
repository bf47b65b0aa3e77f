#pragma once

#include "partners/partners_logic.h"
#include "ui/load_phase.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace ztl {

struct Services;

namespace partners {

// The context of a request that runs to its end even when its screen closes (a change sent by
// a button, a report): it lives under the web client and goes once the request has ended.
QObject* detachedTask(Services& services);

// The partners screen's state. `busy` holds one key ("p-", "r-", "s-", "b-" and the record's id).
struct PartnersState {
    std::optional<PartnersOverview> overview;
    LoadPhase phase = LoadPhase::Loading;
    QString email;
    bool sending = false;
    std::optional<QString> busy;
    std::optional<QString> message;
    bool isError = false;
};

class PartnersController : public QObject {
    Q_OBJECT
public:
    explicit PartnersController(Services& services, QObject* parent = nullptr);

    const PartnersState& state() const { return m_state; }
    bool emailValid() const { return isEmailValid(m_state.email); }
    // The invite field's text; no `changed` (the field shows it already).
    void setEmail(const QString& email) { m_state.email = email; }

    // `after`, when given, runs once this load has ended (the changes await their reload).
    void load(std::function<void()> after = {});
    void sendInvite();
    void respond(const ReceivedInvite& invite, const QString& action);
    void cancelInvite(const SentInvite& invite);
    void block(const Partner& partner);
    void remove(const Partner& partner);
    void unblock(const Partner& partner);
    // Sends the report, then its follow-up; `done` gets the report's failure text, or nothing
    // once the report was accepted and its follow-up (with the reload after it) has ended.
    using ReportDone = std::function<void(std::optional<QString> error)>;
    void submitReport(const ReportTarget& target, const QString& reason, const QString& details, ReportDone done);

signals:
    void changed();
    // An action's outcome, as its message is set: a success or an error.
    void told(const QString& text);

public:
    using Finish = std::function<void(std::optional<QString> error)>;
    using Send = std::function<void(QObject* task, Finish finish)>;

private:
    // One change: the busy key while it runs, its success text and a reload, or its error.
    // `ended` runs when the change is over (after the reload when it succeeded).
    void change(const QString& busyKey, const QString& successText,
                Send send, std::function<void()> ended = {});
    Send followUpSender(const ReportTarget& target);
    void showError(const QString& text);

    Services& m_services;
    PartnersState m_state;
};

} // namespace partners
} // namespace ztl
