#pragma once

#include "models/workout.h"

#include <QHash>
#include <QMutex>
#include <QObject>

#include <optional>

namespace ztl {

class AuthStore;

// The last full record fetched for each workout id, shared by every workout detail built with
// the same services, so that a workout opened again shows its exercises at once. Safe from any
// thread. Emptied when the account signs out, so the next account never sees its workouts.
class WorkoutDetailCache : public QObject {
    Q_OBJECT
public:
    explicit WorkoutDetailCache(AuthStore& auth, QObject* parent = nullptr);

    std::optional<Workout> find(qint64 id) const;
    void store(const Workout& workout);
    void clear();

private:
    mutable QMutex m_lock;
    QHash<qint64, Workout> m_records;
};

} // namespace ztl
