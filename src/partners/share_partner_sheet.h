#pragma once

#include "partners/partner_rows.h"
#include "partners/partners_logic.h"
#include "ui/load_phase.h"

#include <QDialog>
#include <QPointer>
#include <QObject>

class QLineEdit;

namespace ztl {

struct Services;

namespace partners {

struct ShareState {
    QList<Partner> partners;
    LoadPhase phase = LoadPhase::Loading;
    std::optional<qint64> sending; // the partner a send runs to
    std::optional<QString> message;
    bool isError = false;
    QString email;
    bool emailSending = false;
};

// Sends one workout to a partner (shared_invite) or invites a new friend by e-mail with it.
class ShareController : public QObject {
    Q_OBJECT
public:
    ShareController(Services& services, std::optional<qint64> workoutID, QObject* parent = nullptr);

    const ShareState& state() const { return m_state; }
    std::optional<qint64> workoutID() const { return m_workoutID; }
    bool emailValid() const { return isEmailValid(m_state.email); }
    void setEmail(const QString& email) { m_state.email = email; }

    // A failed load shows an empty list and no message.
    void loadPartners();
    void sendToPartner(const Partner& partner);
    void inviteByEmail();

signals:
    void changed();

private:
    Services& m_services;
    std::optional<qint64> m_workoutID;
    ShareState m_state;
};

// "Antrenează-te cu un partener": the partners with a send button each, and the invitation by
// e-mail. Neither closes the sheet; "Închide" (or Escape) does.
class SharePartnerSheet : public QDialog {
    Q_OBJECT
public:
    SharePartnerSheet(Services& services, std::optional<qint64> workoutID, QWidget* parent = nullptr);

    ShareController& controller() const { return *m_controller; }
    RowListView& list() const { return *m_list; }
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void render();
    QList<RowSpec> rows();
    QWidget* inviteRow(QWidget* parent);

    ShareController* m_controller;
    RowListView* m_list;
    bool m_shown = false;
};

} // namespace partners
} // namespace ztl
