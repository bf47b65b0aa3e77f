#include "free_workout/free_session_copy.h"

#include "platform/preference_keys.h"

#include <QJsonDocument>

namespace ztl {

void FreeSessionCopy::store(const Session& session, std::optional<qint64> workoutID)
{
    m_prefs.set(prefs::freeSession, QJsonDocument(session.toJson()).toJson(QJsonDocument::Compact));
    if (workoutID)
        m_prefs.set(prefs::freeWorkoutID, *workoutID);
}

void FreeSessionCopy::clear()
{
    m_prefs.remove(prefs::freeSession);
    m_prefs.remove(prefs::freeWorkoutID);
}

std::optional<Session> FreeSessionCopy::session() const
{
    const auto data = m_prefs.find(prefs::freeSession);
    if (!data || data->isEmpty())
        return std::nullopt;
    auto decoded = decodeReply<Session>(*data);
    if (!decoded)
        return std::nullopt;
    return std::move(*decoded);
}

qint64 FreeSessionCopy::workoutID() const
{
    return m_prefs.get(prefs::freeWorkoutID);
}

} // namespace ztl
