/*
 * Holds what is known of one client and changes it through two requests, a load and a measurement
 * delete. Both report through changed(), after which a reader asks content() which of three views
 * fits the state. A successful delete touches no state itself but runs load(), and only a
 * successful load raises version.
 */
#include "clients/client_detail_controller.h"

#include "clients/clients_operations.h"
#include "progress/progress_operations.h"

namespace ztl::clients {

ClientDetailController::ClientDetailController(APIClient& api, qint64 clientID, QString clientName, QObject* parent)
    : QObject(parent), m_api(api)
{
    m_state.clientID = clientID;
    m_state.clientName = std::move(clientName);
}

ClientDetailContent ClientDetailController::content() const
{
    // phase never returns to Loading, so a retry after a failed first load, with the error cleared
    // and no data, gives Cards.
    if (m_state.phase == LoadPhase::Loading && !m_state.data)
        return ClientDetailContent::Loading;
    if (m_state.error && !m_state.data)
        return ClientDetailContent::Error;
    return ClientDetailContent::Cards;
}

void ClientDetailController::load()
{
    m_state.error.reset();
    m_state.deleteError.reset();
    // A reload after a delete and one from a closed sheet can cross: the newer one aborts the
    // older, whose late reply would bring back what was deleted.
    delete m_load;
    m_load = new QObject(this);
    clientDetail(m_api, m_state.clientID, m_load, [this, load = m_load.data()](Result<ClientDetailResponse> r) {
        load->deleteLater();
        if (r) {
            m_state.data = std::move(*r);
            ++m_state.version;
        } else
            m_state.error = r.error().errorDescription();
        m_state.phase = r ? LoadPhase::Ready : LoadPhase::Failed;
        emit changed();
    });
    emit changed();
}

void ClientDetailController::deleteMeasurement(qint64 id, MeasurementType type)
{
    const auto kind = type == MeasurementType::Weight ? progress::MeasurementKind::Weight : progress::MeasurementKind::Body;
    progress::myMeasurementsDelete(m_api, id, kind, m_state.clientID, this, [this](Result<Sent> r) {
        if (r)
            return load();
        // While data is held, content() still answers Cards despite this error, so deleteError
        // carries the text to the page.
        m_state.error = r.error().errorDescription();
        m_state.deleteError = m_state.error;
        emit changed();
    });
}

} // namespace ztl::clients
