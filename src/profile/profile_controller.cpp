/*
 * Runs the profile screen's actions against the services and keeps their outcome in one state
 * object. An action sets its busy flag, emits changed(), and its callback stores the result,
 * clears the flag and emits again, so the screen only has to read state() at each signal. The busy
 * flags also keep a second mode switch or export from starting while one runs.
 */
#include "profile/profile_controller.h"

#include "api/auth_store.h"
#include "core/interface_language.h"
#include "partners/partners_operations.h"
#include "platform/clock.h"
#include "platform/private_files.h"
#include "profile/profile_operations.h"
#include "services/services.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace ztl {

ProfileController::ProfileController(Services& services, QObject* parent) : QObject(parent), m_services(services)
{
}

void ProfileController::switchMode()
{
    if (m_state.switchingMode)
        return;
    m_state.switchingMode = true;
    m_state.personalError.reset();
    emit changed();
    // The target is the opposite of the mode at the time of the call; the flag stays set until the
    // answer, whether it succeeds or fails.
    m_services.auth.setPersonalMode(!m_services.auth.personalMode(), this, [this](std::optional<APIError> error) {
        if (error)
            m_state.personalError = error->errorDescription();
        m_state.switchingMode = false;
        emit changed();
    });
}

void ProfileController::loadPartnerInvites()
{
    partners::partnersOverview<profile::ReceivedInvites>(m_services.api, this, [this](Result<profile::ReceivedInvites> r) {
        if (!r)
            return;
        m_state.partnerInvites = r->count;
        emit changed();
    });
}

void ProfileController::exportData()
{
    if (m_state.exporting)
        return;
    m_state.exporting = true;
    m_state.exportError.reset();
    emit changed();
    profile::userDataExport(m_services.api, this, [this](Result<QByteArray> r) {
        // Checked before the result is looked at, so neither a file nor an error text comes from a
        // session that ended.
        if (m_services.auth.state() != AuthStore::State::LoggedIn) {
            // Signed out meanwhile: the account's data is not written after its exports went.
            m_state.exporting = false;
            emit changed();
            return;
        }
        if (!r) {
            m_state.exportError = r.error().errorDescription();
        } else {
            const QString folder = profile::exportDirectory();
            const QString path = QDir(folder).filePath(profile::exportFileName(m_services.clock.now().date()));
            std::optional<QString> failure;
            // The folder must exist before the file is written; a failure at either step ends in
            // exportError and leaves exportFile untouched.
            if (!makePrivateDirectory(folder))
                failure = localized(u"Dosarul exporturilor nu poate fi creat."_s);
            else
                failure = writePrivateFile(path, *r);
            if (failure)
                m_state.exportError = *failure;
            else
                m_state.exportFile = path;
        }
        m_state.exporting = false;
        emit changed();
    });
}

profile::ServerURLCheck ProfileController::saveServerURL(const QString& typed, bool confirmed)
{
    return profile::useServerURL(m_services.auth, typed, confirmed);
}

} // namespace ztl
