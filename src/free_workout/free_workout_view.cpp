#include "free_workout/free_workout_view.h"

#include "core/interface_language.h"
#include "ui/navigation_stack.h"

namespace ztl {

FreeWorkoutView::FreeWorkoutView(Services& services, QWidget* parent) : QWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("FreeWorkoutView"));
}

void pushFreeWorkout(Services& services, NavigationStack& stack)
{
    auto* screen = new FreeWorkoutView(services);
    QObject::connect(screen, &FreeWorkoutView::closeRequested, screen, &QObject::deleteLater);
    stack.push(screen, localized(QStringLiteral("Antrenament liber")));
}

} // namespace ztl
