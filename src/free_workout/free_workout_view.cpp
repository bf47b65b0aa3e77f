#include "free_workout/free_workout_view.h"

namespace ztl {

FreeWorkoutView::FreeWorkoutView(Services& services, QWidget* parent) : QWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("FreeWorkoutView"));
}

} // namespace ztl
