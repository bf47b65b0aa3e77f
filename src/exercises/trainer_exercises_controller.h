#pragma once

#include "ui/load_phase.h"
#include "models/library_exercise.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

namespace ztl {

class APIClient;
class ExerciseLibrary;

// Loading before the first reply; failed while a load failed; ready otherwise.

struct TrainerExercisesState {
    LoadPhase phase = LoadPhase::Loading;
    bool refreshing = false;          // a load after the first runs
    QList<LibraryExercise> exercises; // kept through a failed refresh
    std::optional<QString> error;     // the last load failure, cleared by the next load
    QSet<qint64> deleting;            // deletes on their way
    int tab = 0;                      // 0 the application's exercises, 1 the trainer's own
    QString search;
};

// What the trainer's exercises tab holds and does: the library load, the tab and search
// choice, deletes that shorten the list in place. A child of its view, the context of its
// calls: what is on its way dies with the screen.
class TrainerExercisesController : public QObject {
    Q_OBJECT
public:
    TrainerExercisesController(APIClient& api, QObject* parent);
    // Each whole list loaded replaces the copy every screen names exercises by.
    void shareWith(ExerciseLibrary& library) { m_shared = &library; }

    const TrainerExercisesState& state() const { return m_state; }

    // The exercises of the current tab, and what the search finds among them.
    QList<LibraryExercise> tabExercises() const;
    bool searching() const;
    QList<LibraryExercise> searchResults() const;

    void load();
    void setTab(int tab);
    void setSearch(const QString& text);
    void deleteExercise(qint64 id);

signals:
    void changed();
    // A delete the service refused or that did not reach it; the list is unchanged.
    void deleteFailed(const QString& text);

private:
    APIClient& m_api;
    ExerciseLibrary* m_shared = nullptr;
    TrainerExercisesState m_state;
};

} // namespace ztl
