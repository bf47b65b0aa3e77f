/*
 * Keeps workout records by id in a hash that one mutex guards. store replaces a record with the
 * same id, find returns a copy, and a sign-out empties the hash.
 */
#include "services/workout_detail_cache.h"

#include "api/auth_store.h"

#include <QMutexLocker>

namespace ztl {

WorkoutDetailCache::WorkoutDetailCache(AuthStore& auth, QObject* parent) : QObject(parent)
{
    connect(&auth, &AuthStore::stateChanged, this, [this](AuthStore::State state) {
        if (state == AuthStore::State::LoggedOut)
            clear();
    });
}

std::optional<Workout> WorkoutDetailCache::find(qint64 id) const
{
    QMutexLocker locker(&m_lock);
    const auto it = m_records.constFind(id);
    if (it == m_records.cend())
        return std::nullopt;
    return *it;
}

void WorkoutDetailCache::store(const Workout& workout)
{
    QMutexLocker locker(&m_lock);
    m_records.insert(workout.id, workout);
}

void WorkoutDetailCache::clear()
{
    // Declared before the locker, so it is destroyed after it; freeing the records under the lock
    // would hold up other threads.
    QHash<qint64, Workout> dropped; // freed after the lock is released
    QMutexLocker locker(&m_lock);
    dropped.swap(m_records);
}

} // namespace ztl
