/*
 * Puts the hub at the bottom of a navigation stack and turns its requests into screens opened on
 * that stack. The hub itself opens nothing: it emits a signal, and the tab picks the inputs,
 * passing a list's flags on as they came.
 */
#include "workouts/workouts_tab_view.h"

#include "core/interface_language.h"
#include "free_workout/free_workout_inputs.h"
#include "partners/partners_inputs.h"
#include "services/services.h"
#include "ui/navigation_stack.h"
#include "ui/navigator.h"
#include "ui/shared_views.h"
#include "workouts/workouts_hub_view.h"
#include "workouts/workouts_inputs.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

// The stack takes the hub as its first page, so m_hub has to be declared, and thereby initialised,
// before m_stack.
WorkoutsTabView::WorkoutsTabView(Services& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_hub(new WorkoutsHubView(services)), m_stack(new NavigationStack(m_hub, this))
{
    setObjectName(u"WorkoutsTabView"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    connect(m_hub, &WorkoutsHubView::partnersRequested, this,
            [this] { m_services.navigator.open(*m_stack, SharedHubInputs{}); });
    connect(m_hub, &WorkoutsHubView::freeWorkoutRequested, this,
            [this] { m_services.navigator.open(*m_stack, FreeWorkoutInputs{}); });
    connect(m_hub, &WorkoutsHubView::listRequested, this,
            [this](WorkoutsListFlags flags) { m_services.navigator.open(*m_stack, WorkoutsListInputs{flags}); });
}

void WorkoutsTabView::setModeSwitch(QWidget* cards)
{
    m_hub->setModeSwitch(cards);
}

} // namespace ztl
