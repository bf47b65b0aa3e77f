#pragma once

#include "clients/clients_inputs.h"
#include "models/workout.h"

#include <QDialog>
#include <QPointer>

namespace ztl {

struct Services;

// The client detail's workout sheet: one window whose content follows what it shows (the
// builder with the client fixed, the client's open workouts, Coach Mode of one workout). The
// content is replaced while the sheet stays open; a content that asks to be closed (its cancel,
// Escape, the execution's close after its summary) closes the sheet.
class ClientWorkoutSheet : public QDialog {
    Q_OBJECT
public:
    enum class Mode { None, NewWorkout, ExistingWorkouts, CoachMode };

    ClientWorkoutSheet(Services& services, ClientDetailInputs client, QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    QWidget* content() const { return m_content; }

    void showNewWorkout();
    void showExistingWorkouts(const QList<Workout>& workouts);
    // `arrivalNote`: what led to it, said as its session starts.
    void showCoachMode(qint64 workoutID, const QString& title, const std::optional<QString>& arrivalNote = std::nullopt);

    QSize sizeHint() const override;

private:
    void replaceContent(QWidget* content, Mode mode);
    void closeFromContent();

    Services& m_services;
    ClientDetailInputs m_client;
    Mode m_mode = Mode::None;
    QPointer<QWidget> m_content;
};

} // namespace ztl
