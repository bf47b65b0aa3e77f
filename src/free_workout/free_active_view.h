#pragma once

#include "session/session_column.h"

#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace ztl {

class FreeWorkoutController;
struct Services;

// The running free workout: the session column with the free workout's own actions, an
// options menu per exercise, "Serie" below its sets, deleting a set, and the add-exercise
// button below the last card.
class FreeActiveView : public SessionColumn {
    Q_OBJECT
public:
    FreeActiveView(Services& services, FreeWorkoutController& controller, QWidget* parent = nullptr);
    void render();

    QPushButton* addExerciseButton() const { return m_addExercise; }
    // The options menu button of an exercise card.
    QToolButton* optionsButton(qint64 workoutExerciseID) const { return m_options.value(workoutExerciseID); }

signals:
    void pickerRequested();
    // "Trimite partenerului": the screen opens the share sheet.
    void shareRequested();
    void removeRequested(const ztl::SessionExercise& exercise);

private:
    void showAdding();
    void openOptions(const SessionExercise& exercise);

    FreeWorkoutController& m_controller;
    QPointer<QPushButton> m_addExercise;
    QPointer<QWidget> m_addSpinner;
    QPointer<QPushButton> m_share;
    QHash<qint64, QPointer<QToolButton>> m_options;
};

} // namespace ztl
