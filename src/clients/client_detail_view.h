#pragma once

#include "clients/client_workout_sheet.h"
#include "clients/clients_inputs.h"
#include "ui/content_swap.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace ztl {

struct Services;

namespace clients {
class ClientDetailController;
} // namespace clients


// One client's page: the cards, the toolbar menu (measurements, note) and the workout menu
// (the builder with the client fixed, or a workout picked from the client's own), each ending
// in Coach Mode in the same workout sheet. Every sheet that closes reloads the page once.
class ClientDetailView : public QWidget {
    Q_OBJECT
public:
    ClientDetailView(Services& services, ClientDetailInputs inputs, QWidget* parent = nullptr);

    clients::ClientDetailController& controller() const { return *m_controller; }
    const ClientDetailInputs& inputs() const { return m_inputs; }

    // The toolbar menu's and the workout menu's choices.
    void addMeasurement();
    void addNote();
    void newWorkout();
    void existingWorkout();
    // The workout sheet shows the workout's execution, in Coach Mode for this client.
    void openCoachMode(qint64 workoutID, const QString& title);
    // The workout sheet while it is open.
    ClientWorkoutSheet* openWorkoutSheet() const { return m_workoutSheet; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void showState();
    void renderCards();
    void reload();
    void listExistingWorkouts();
    void followExistingWorkouts();
    // The open workout sheet, or a new one presented over the page.
    ClientWorkoutSheet& workoutSheet();

    Services& m_services;
    ClientDetailInputs m_inputs;
    clients::ClientDetailController* m_controller;
    QToolButton* m_menu = nullptr;
    QStackedWidget* m_area = nullptr;
    QWidget* m_errorHolder = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_deleteError = nullptr;
    std::optional<QString> m_shownError;
    quint64 m_renderedVersion = ~quint64(0);
    quint64 m_listedVersion = 0; // the reply the open list of existing workouts shows
    QPointer<ClientWorkoutSheet> m_workoutSheet;
    ContentSwap m_swap{*this};
};

} // namespace ztl
