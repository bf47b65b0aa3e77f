#pragma once

#include "models/workout.h"

#include <QWidget>

namespace ztl {

class NavigationStack;
struct Services;

// The detail of one workout: what every workout row of the application opens.
class WorkoutDetailView : public QWidget {
    Q_OBJECT
public:
    WorkoutDetailView(Services& services, Workout workout, QWidget* parent = nullptr);

private:
    Services& m_services;
    Workout m_workout;
};

// Pushes the workout's detail on the stack.
void pushWorkoutDetail(Services& services, NavigationStack& stack, const Workout& workout);
// The screen's workout rows (through its WorkoutDetailDestination) open their detail on the stack.
void openWorkoutDetailsOn(Services& services, NavigationStack& stack, QWidget& screen);

} // namespace ztl
