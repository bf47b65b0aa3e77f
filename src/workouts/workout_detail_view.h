#pragma once

#include "models/workout.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace ztl {

class BusyIndicator;
class DetailCaloriesCard;
class DetailExerciseColumn;
class DetailHeaderCard;
class FullScreenPhoto;
class WorkoutDetailController;
struct ExecutionInputs;
struct Services;

// The detail of one workout: what every workout row of the application opens. A summary
// column (date and status, the session's calories, notes, the exercises) over an action bar
// that starts, continues, repeats or edits the workout, or runs it for a client in Coach Mode.
// Each appearance fetches the full record again.
class WorkoutDetailView : public QWidget {
    Q_OBJECT
public:
    WorkoutDetailView(Services& services, Workout workout, QWidget* parent = nullptr);

    WorkoutDetailController& controller() const { return *m_controller; }
    // The exercise cards, built for what can be seen; none without exercises.
    DetailExerciseColumn* exercises() const { return m_exercises; }
    // The screen pushed by the last start, Coach Mode or repeat, while it is open.
    QWidget* pushedScreen() const { return m_pushed; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void renderSummary();
    void renderHealth();
    void renderActions();
    void renderTitle();
    void openExecution(const ExecutionInputs& inputs, bool forRepeat);
    void openStart();
    void openEditor();
    void openPhoto(const QUrl& url, const QString& name);
    void onRepeatChanged();

    Services& m_services;
    WorkoutDetailController* m_controller;
    QScrollArea* m_scroll;
    QVBoxLayout* m_summary = nullptr;
    DetailHeaderCard* m_header = nullptr;
    DetailCaloriesCard* m_calories = nullptr;
    QWidget* m_notes = nullptr;
    QLabel* m_notesText = nullptr;
    DetailExerciseColumn* m_exercises = nullptr;
    QWidget* m_actionBar;
    QVBoxLayout* m_actions;
    QPointer<QWidget> m_pushed;
    QPointer<FullScreenPhoto> m_photo;
    bool m_alertShown = false;
    bool m_repeatOpen = false;
    bool m_built = false;
};

} // namespace ztl
