/*
 * Loads the trainer's clients for the current search text and the rows waiting for approval, and
 * tells the screen when either changes. Each client load gets a fresh context object that replaces
 * the previous one, so a single client reply can be pending. A failed load sets the error but
 * leaves the clients already held.
 */
#include "clients/client_list_controller.h"

#include "clients/clients_operations.h"

namespace ztl::clients {

ClientListController::ClientListController(APIClient& api, QObject* parent) : QObject(parent), m_api(api) {}

// Returns a reference, so the case without clients needs a list that outlives the call: one shared
// static empty list.
const QList<TrainerClient>& ClientListController::clients() const
{
    static const QList<TrainerClient> none;
    return m_state.data && m_state.data->clients ? *m_state.data->clients : none;
}

// Held data wins over an error: when a refresh fails after a good load, the answer is still List
// or Empty, and the error is found only in the state.
ClientListContent ClientListController::content() const
{
    if (m_state.phase == LoadPhase::Loading && !m_state.data)
        return ClientListContent::Loading;
    if (m_state.error && !m_state.data)
        return ClientListContent::Error;
    if (!clients().isEmpty())
        return ClientListContent::List;
    return ClientListContent::Empty;
}

void ClientListController::load()
{
    m_state.error.reset();
    // The phase is Loading only until a load first ends, so a search typed before that replaces
    // the request and still counts as the first load, with refreshing false.
    m_state.refreshing = m_state.phase != LoadPhase::Loading;
    delete m_load;
    m_load = new QObject(this);
    trainerClients(m_api, m_state.searchText, kClientsPerRequest, m_load, [this, load = m_load.data()](Result<ClientsResponse> r) {
        // The callback is running on this context, so it is deleted later and not at once.
        load->deleteLater();
        m_state.refreshing = false;
        if (!r) {
            m_state.error = r.error().errorDescription();
            m_state.phase = LoadPhase::Failed;
            emit changed();
            return;
        }
        m_state.data = std::move(*r);
        m_state.phase = LoadPhase::Ready;
        emit clientsChanged();
        emit changed();
    });
    emit changed();
}

void ClientListController::setSearchText(const QString& text)
{
    if (text == m_state.searchText)
        return;
    m_state.searchText = text;
    load();
}

void ClientListController::setViewMode(int mode)
{
    if (mode == m_state.viewMode)
        return;
    m_state.viewMode = mode;
    emit changed();
    if (mode == 1 && m_state.approvals.isEmpty())
        loadApprovals();
}

void ClientListController::loadApprovals()
{
    m_state.approvalsLoading = true;
    approvalsList(m_api, this, [this](Result<QList<ApprovalRow>> r) {
        if (r) {
            m_state.approvals = std::move(*r);
        } else {
            m_state.approvalsError = true;
            m_state.approvalsMessage = r.error().errorDescription();
        }
        m_state.approvalsLoading = false;
        emit changed();
    });
    emit changed();
}

} // namespace ztl::clients
