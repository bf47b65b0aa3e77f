#include "workouts/workout_detail_view.h"

#include "core/interface_language.h"
#include "ui/navigation_stack.h"
#include "ui/shared_views.h"

using namespace Qt::StringLiterals;

namespace ztl {

WorkoutDetailView::WorkoutDetailView(Services& services, Workout workout, QWidget* parent)
    : QWidget(parent), m_services(services), m_workout(std::move(workout))
{
    setObjectName(u"WorkoutDetailView"_s);
}

void pushWorkoutDetail(Services& services, NavigationStack& stack, const Workout& workout)
{
    stack.push(new WorkoutDetailView(services, workout), localized(u"Detalii antrenament"_s));
}

void openWorkoutDetailsOn(Services& services, NavigationStack& stack, QWidget& screen)
{
    QObject::connect(&workoutDetailDestination(screen), &WorkoutDetailDestination::detailRequested, &stack,
                     [&services, &stack](const Workout& workout) { pushWorkoutDetail(services, stack, workout); });
}

} // namespace ztl
