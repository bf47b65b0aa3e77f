/*
 * Keeps the state of the client's trainer relationship and announces its changes through
 * changed(). Loading, requesting and cancelling work on one shared MyTrainerState; a successful
 * request or cancellation ends in a reload, so the relationship shown comes from the service and
 * not from a local guess. myTrainerContent reduces that state to the one thing to show.
 */
#include "clients/my_trainer_controller.h"

#include "clients/clients_operations.h"
#include "core/interface_language.h"

using namespace Qt::StringLiterals;

namespace ztl::clients {

MyTrainerContent myTrainerContent(const MyTrainerState& s)
{
    if (s.phase == LoadPhase::Loading)
        return MyTrainerContent::Loading;
    if (s.trainer)
        return MyTrainerContent::Trainer;
    // A pending request without a trainer name falls through to the trainer list, or to None when
    // that is empty.
    if (s.pending && s.pending->trainerName)
        return MyTrainerContent::Pending;
    if (!s.trainers.isEmpty())
        return MyTrainerContent::Trainers;
    return MyTrainerContent::None;
}

QString publicTrainerName(const PublicTrainer& t)
{
    return MyTrainerResponse::Trainer{t.id, t.firstName, t.lastName}.displayName();
}

MyTrainerController::MyTrainerController(APIClient& api, QObject* parent) : QObject(parent), m_api(api) {}

void MyTrainerController::load()
{
    reload({});
}

void MyTrainerController::reload(std::function<void()> after)
{
    m_state.phase = LoadPhase::Loading;
    emit changed();
    myTrainer(m_api, this, [this, after = std::move(after)](Result<MyTrainerResponse> r) {
        // `after` runs before the last changed(), so listeners see the busy mark cleared together
        // with the reloaded state. It is captured by copy because finish itself is copied into a
        // second callback.
        auto finish = [this, after] {
            m_state.phase = m_state.isError ? LoadPhase::Failed : LoadPhase::Ready;
            if (after)
                after();
            emit changed();
        };
        if (!r) {
            m_state.isError = true;
            m_state.message = r.error().errorDescription();
            return finish();
        }
        m_state.trainer = std::move(r->trainer);
        m_state.pending = std::move(r->pending);
        m_state.message.reset();
        // The public trainers are needed just when there is neither a trainer nor a pending
        // request; once fetched, they are kept for later reloads. The phase stays Loading until
        // that second reply is in.
        if (m_state.trainer || m_state.pending || !m_state.trainers.isEmpty())
            return finish();
        emit changed();
        trainersPublic(m_api, this, [this, finish](Result<QList<PublicTrainer>> t) {
            if (t)
                m_state.trainers = std::move(*t);
            finish();
        });
    });
}

void MyTrainerController::sendRequest(qint64 trainerID)
{
    m_state.requesting = trainerID;
    emit changed();
    trainerRequestCreate(m_api, trainerID, this, [this](Result<Sent> r) {
        if (!r) {
            m_state.isError = true;
            m_state.message = r.error().errorDescription();
            m_state.requesting.reset();
            emit changed();
            return;
        }
        m_state.message = localized(u"Cererea a fost trimisă."_s);
        // Reset before reload(), whose finish derives the phase from it.
        m_state.isError = false;
        reload([this] { m_state.requesting.reset(); });
    });
}

void MyTrainerController::cancelRequest()
{
    // A flag is enough here, unlike the id kept while requesting one of several trainers: the
    // state holds a single pending request.
    m_state.cancelling = true;
    emit changed();
    trainerRequestCancel(m_api, this, [this](Result<Sent> r) {
        if (!r) {
            m_state.isError = true;
            m_state.message = r.error().errorDescription();
            m_state.cancelling = false;
            emit changed();
            return;
        }
        m_state.message = localized(u"Cererea a fost anulată."_s);
        m_state.isError = false;
        reload([this] { m_state.cancelling = false; });
    });
}

} // namespace ztl::clients
