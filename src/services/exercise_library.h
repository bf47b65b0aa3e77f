#pragma once

#include "api/api_client.h"
#include "models/library_exercise.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace ztl {

class AuthStore;

using ExercisesDone = std::function<void(Result<QList<LibraryExercise>>)>;

// GET exercises_list: the whole library, base and own exercises; with `client_id` when a client
// is given (the builder's pickers, planning for that client).
void exercisesList(APIClient& api, QObject* context, ExercisesDone done, std::optional<qint64> clientID = std::nullopt);

// The names the library gives its exercises, by id, in the interface language of the moment.
QHash<qint64, QString> libraryNames(const QList<LibraryExercise>& library);
// A record's exercise named as the library names it; the record's own name for an id the
// library does not know.
void nameAsLibrary(std::optional<QString>& name, std::optional<qint64> exerciseID, const QHash<qint64, QString>& names);
void nameAsLibrary(QString& name, qint64 exerciseID, const QHash<qint64, QString>& names);

// The exercise library, one copy for every screen that names an exercise by it: a workout's
// lines and a session's exercises carry only the Romanian name. Loaded once, at the first screen
// that asks, replaced whenever a screen fetches the whole list again, emptied at sign-out.
class ExerciseLibrary : public QObject {
    Q_OBJECT
public:
    using Ready = std::function<void(const QList<LibraryExercise>&)>;

    ExerciseLibrary(APIClient& api, AuthStore& auth, QObject* parent = nullptr);

    // Empty until a list came.
    const QList<LibraryExercise>& exercises() const { return m_exercises; }
    bool isLoaded() const { return m_loaded; }
    // The copy, at once when there is one; else once the one load every asker shares has ended
    // (empty when it failed: the records' own names stand). Dropped when `context` is gone.
    void use(QObject* context, Ready ready);
    // A whole list a screen fetched itself (no client filter) replaces the copy.
    void adopt(const QList<LibraryExercise>& exercises);
    void clear();

signals:
    // The copy was replaced.
    void changed();

private:
    struct Waiter {
        QPointer<QObject> context;
        Ready ready;
    };
    void load();
    void dropLoad();
    void serve();

    APIClient& m_api;
    QList<LibraryExercise> m_exercises;
    bool m_loaded = false;
    QList<Waiter> m_waiters;
    // The context of the load under way: deleting it drops that load's answer.
    QPointer<QObject> m_load;
};

} // namespace ztl
