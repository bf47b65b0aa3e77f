#pragma once

#include "models/session.h"

#include <QHash>
#include <QScrollArea>
#include <QUrl>

class QPushButton;
class QToolButton;

namespace ztl {

class FreeWorkoutController;
class SessionExerciseHeader;
class SessionHeaderCard;
class SessionSetRow;
struct Services;

// The running free workout: the header card, one card per exercise with its options menu,
// set rows and "Serie" button, and the add-exercise button. Built from the controller's state;
// rebuilt when the exercises or sets change, updated in place otherwise so typed text and
// focus stay.
class FreeActiveView : public QScrollArea {
    Q_OBJECT
public:
    FreeActiveView(Services& services, FreeWorkoutController& controller, QWidget* parent = nullptr);
    void render();

    QPushButton* addExerciseButton() const { return m_addExercise; }
    SessionSetRow* setRow(qint64 setID) const { return m_rows.value(setID); }
    // The options menu button of an exercise card.
    QToolButton* optionsButton(qint64 workoutExerciseID) const { return m_options.value(workoutExerciseID); }

signals:
    void pickerRequested();
    void removeRequested(const ztl::SessionExercise& exercise);
    void photoRequested(const QUrl& url);

private:
    void rebuild(const Session& session);
    void openOptions(const SessionExercise& exercise);

    Services& m_services;
    FreeWorkoutController& m_controller;
    QList<qint64> m_shape;
    QWidget* m_content = nullptr;
    SessionHeaderCard* m_header = nullptr;
    QPushButton* m_addExercise = nullptr;
    QWidget* m_addSpinner = nullptr;
    QHash<qint64, SessionSetRow*> m_rows;
    QHash<qint64, SessionExerciseHeader*> m_heads;
    QHash<qint64, QToolButton*> m_options;
};

} // namespace ztl
