#pragma once

#include "models/trainer_client.h"
#include "planning/builder_lines.h"
#include "ui/load_phase.h"
#include "planning/planning_inputs.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace ztl {

struct Services;

struct BuilderState {
    QString title;
    QDate date;
    bool includeTime = false;
    QString timeSlot = QStringLiteral("18:00");
    QString notes;
    QList<BuilderItem> items;
    QList<LibraryExercise> exercises;
    QList<ExerciseTypeModel> types;
    QList<TrainerClient> clients;
    std::optional<qint64> pickedClientID;
    LoadPhase phase = LoadPhase::Loading;
    bool saving = false;
    // A create went unanswered: the service's list is read to find out whether it was made.
    bool checking = false;
    bool showSaved = false;
    // Editing: the stored workout has been read into the form. Until then a save would send
    // an empty form over the stored workout.
    bool workoutLoaded = false;
    std::optional<QString> error;
};

// The workout builder's state and requests: the load, the library refresh, the lines and
// the save. `changed` follows every change of the whole state; `lineChanged` one line's
// fields (typing), so that a view repaints just that line.
class WorkoutBuilderController : public QObject {
    Q_OBJECT
public:
    WorkoutBuilderController(Services& services, BuilderInputs inputs, QObject* parent = nullptr);

    const BuilderState& state() const { return m_state; }
    const BuilderInputs& inputs() const { return m_inputs; }
    bool isEditing() const { return m_inputs.editWorkoutID.has_value(); }
    // The solo user plans for themselves: the fixed row shows their name.
    bool isSolo() const;
    QString soloName() const;

    void load();
    void refreshLibrary();
    void prefill(const Workout& workout);
    void addExercise(const LibraryExercise& exercise, int targetID);
    bool canSave() const;
    // Something was typed or chosen since the form opened (opening a line's advanced options is
    // not a change); Escape then asks before it throws the form away.
    bool hasChanges() const { return m_changed; }
    void save();

    // The client the workout is for: the fixed one, else the picked one.
    std::optional<qint64> client() const;
    std::optional<QString> pickedClientName() const;

    void setTitle(const QString& title);
    void setDate(QDate date);
    void setIncludeTime(bool on);
    void setTimeSlot(const QString& slot);
    void setNotes(const QString& notes);
    void pickClient(qint64 id);

    // One line's edit; an index outside the lines is dropped.
    void editLine(int index, const std::function<void(BuilderItem&)>& edit);
    void removeLine(int index);
    void moveLine(int from, int to);

signals:
    void changed();
    void lineChanged(int index);
    // The save succeeded without a caller's completion: the success alert, whose "OK" closes
    // the screen.
    void savedAlertRequested();

private:
    struct Run;
    struct Save;
    void markChanged() { m_changed = true; }
    void startLibraryLoad(bool firstLoad);
    void finishLibraryLoad(const std::shared_ptr<Run>& run);
    void loadClientsThen(std::function<void()> next);
    void loadWorkout();
    void fail(const QString& text);

    Services& m_services;
    BuilderInputs m_inputs;
    BuilderState m_state;
    bool m_changed = false;
    // The body of a create whose answer never came and that was not found since: sent again
    // only after another look.
    std::optional<QJsonObject> m_unconfirmedCreate;
};

} // namespace ztl
