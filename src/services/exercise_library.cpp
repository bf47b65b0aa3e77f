/*
 * Fetches the exercise list and keeps one copy in memory for its askers. The first asker without a
 * copy starts a load and later ones only queue; a list that arrives is stored, announced by
 * changed, then handed to the queue. A failed load still serves the queue but leaves m_loaded
 * false, so a later use loads again.
 */
#include "services/exercise_library.h"

#include "api/auth_store.h"

using namespace Qt::StringLiterals;

namespace ztl {

void exercisesList(APIClient& api, QObject* context, ExercisesDone done, std::optional<qint64> clientID)
{
    QueryItems query;
    if (clientID)
        query.append({u"client_id"_s, QString::number(*clientID)});
    api.get<QList<LibraryExercise>>(u"exercises_list"_s, query, context, std::move(done));
}

QHash<qint64, QString> libraryNames(const QList<LibraryExercise>& library)
{
    QHash<qint64, QString> names;
    names.reserve(library.size());
    // On a repeated id the later entry wins.
    for (const LibraryExercise& e : library)
        names.insert(e.id, e.displayName());
    return names;
}

void nameAsLibrary(std::optional<QString>& name, std::optional<qint64> exerciseID, const QHash<qint64, QString>& names)
{
    if (!exerciseID)
        return;
    if (const auto it = names.constFind(*exerciseID); it != names.cend() && name != *it)
        name = *it;
}

void nameAsLibrary(QString& name, qint64 exerciseID, const QHash<qint64, QString>& names)
{
    if (const auto it = names.constFind(exerciseID); it != names.cend())
        name = *it;
}

ExerciseLibrary::ExerciseLibrary(APIClient& api, AuthStore& auth, QObject* parent) : QObject(parent), m_api(api)
{
    // The next account has personal exercises of its own.
    connect(&auth, &AuthStore::stateChanged, this, [this](AuthStore::State state) {
        if (state == AuthStore::State::LoggedOut)
            clear();
    });
}

void ExerciseLibrary::use(QObject* context, Ready ready)
{
    if (m_loaded)
        return ready(m_exercises);
    // Queued before the load starts, so its answer finds this asker. Three askers during one load
    // cost one request.
    m_waiters.append({context, std::move(ready)});
    if (!m_load)
        load();
}

void ExerciseLibrary::load()
{
    auto* load = new QObject(this);
    m_load = load;
    exercisesList(m_api, load, [this, load](Result<QList<LibraryExercise>> r) {
        if (load != m_load)
            return; // a newer list came meanwhile, or the account signed out
        // Dropped before serve, so that after a failure a callback calling use again can start a
        // new load.
        dropLoad();
        if (r)
            return adopt(*r);
        // Nothing kept: the next screen that asks tries again.
        serve();
    });
}

void ExerciseLibrary::dropLoad()
{
    // Deleted later, since this can run inside the callback whose context it is.
    if (m_load)
        m_load->deleteLater();
    m_load = nullptr;
}

void ExerciseLibrary::adopt(const QList<LibraryExercise>& exercises)
{
    dropLoad();
    m_exercises = exercises;
    m_loaded = true;
    emit changed();
    serve();
}

void ExerciseLibrary::serve()
{
    // The queue is emptied first because a callback may call use and append to it.
    const QList<Waiter> waiters = std::exchange(m_waiters, {});
    for (const Waiter& w : waiters) {
        if (w.context)
            w.ready(m_exercises);
    }
}

void ExerciseLibrary::clear()
{
    dropLoad();
    // Waiters are dropped without a call: their ready never runs.
    m_waiters.clear();
    m_exercises.clear();
    m_loaded = false;
    emit changed();
}

} // namespace ztl
