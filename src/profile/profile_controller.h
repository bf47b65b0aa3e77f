#pragma once

#include "profile/profile_logic.h"

#include <QObject>

#include <optional>

namespace ztl {

struct Services;

// The profile screen's data: the personal-mode switch, the partner invitations' count, the data
// export and the server address. A child of the screen and the context of its calls.
class ProfileController : public QObject {
    Q_OBJECT
public:
    struct State {
        bool switchingMode = false;
        std::optional<QString> personalError;
        bool exporting = false;
        std::optional<QString> exportFile;
        std::optional<QString> exportError;
        qint64 partnerInvites = 0;
    };

    explicit ProfileController(Services& services, QObject* parent = nullptr);
    const State& state() const { return m_state; }

    // To personal mode and back; a failure leaves the mode and shows its text.
    void switchMode();
    // The badge of the partners row; a failure keeps the count.
    void loadPartnerInvites();
    // The export into the private folder, replacing the day's file at once; a failure keeps the
    // file of an earlier export offered.
    void exportData();

    // Saves a typed server address: nothing when empty, refused when not an http(s) address
    // with a host, asked first (`confirmed` false) for plain http to another host. A new origin
    // drops the session (cookie and CSRF token). The outcome tells the sheet what to do.
    profile::ServerURLCheck saveServerURL(const QString& typed, bool confirmed);

signals:
    void changed();

private:
    Services& m_services;
    State m_state;
};

} // namespace ztl
