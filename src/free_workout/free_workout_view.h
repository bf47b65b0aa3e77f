#pragma once

#include <QWidget>

namespace ztl {

class NavigationStack;
struct Services;

// The free workout screen: finds the user's running free workout, or starts one with the
// first exercise added.
class FreeWorkoutView : public QWidget {
    Q_OBJECT
public:
    explicit FreeWorkoutView(Services& services, QWidget* parent = nullptr);

signals:
    // The screen is done (finished or left); its opener removes it.
    void closeRequested();

private:
    Services& m_services;
};

// Pushes the free workout screen on the stack (the hub, the list, a detail and the homes do).
void pushFreeWorkout(Services& services, NavigationStack& stack);

} // namespace ztl
