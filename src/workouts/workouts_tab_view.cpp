#include "workouts/workouts_tab_view.h"

#include "core/interface_language.h"
#include "free_workout/free_workout_inputs.h"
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

namespace {

// The hub of joint workouts and partner invitations belongs to the training partners, not
// built yet: a titled screen that loads nothing stands in its place.
QWidget* sharedHubView()
{
    auto* screen = new QWidget;
    screen->setObjectName(u"SharedHubView"_s);
    auto* column = new QVBoxLayout(screen);
    column->setContentsMargins(20, 24, 20, 24);
    auto* note = plainTextLabel(localized(u"Această secțiune vine în curând."_s), TextStyle::Subheadline, screen);
    note->setWordWrap(true);
    Theme::setStyleRole(*note, StyleRole::Secondary);
    column->addWidget(note);
    column->addStretch(1);
    return screen;
}

} // namespace

WorkoutsTabView::WorkoutsTabView(Services& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_hub(new WorkoutsHubView(services)), m_stack(new NavigationStack(m_hub, this))
{
    setObjectName(u"WorkoutsTabView"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    connect(m_hub, &WorkoutsHubView::partnersRequested, this,
            [this] { m_stack->push(sharedHubView(), localized(u"Antrenament comun"_s)); });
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
