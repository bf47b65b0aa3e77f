/*
 * Hosts one content widget at a time in a dialog and swaps it as the workout flow moves on, from
 * the builder or the list of open workouts to Coach Mode. The show methods build a content, wire
 * its closing to closeFromContent and hand it to replaceContent with its mode. The mode is also a
 * guard: the builder's save and closeFromContent check it before acting, and it returns to None
 * once the dialog finishes.
 */
#include "clients/client_workout_sheet.h"

#include "clients/client_forms_view.h"
#include "core/interface_language.h"
#include "execution/execution_inputs.h"
#include "planning/planning_inputs.h"
#include "services/services.h"
#include "ui/focus_scope.h"
#include "ui/navigator.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

ClientWorkoutSheet::ClientWorkoutSheet(Services& services, ClientDetailInputs client, QWidget* parent)
    : QDialog(parent), m_services(services), m_client(std::move(client))
{
    setObjectName(u"ClientWorkoutSheet"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // With the mode back at None, a save that arrives after closing opens no Coach Mode, and the
    // next showExistingWorkouts builds a new list instead of updating the old one.
    connect(this, &QDialog::finished, this, [this] { m_mode = Mode::None; });
}

QSize ClientWorkoutSheet::sizeHint() const
{
    // The builder's and the execution's phone-sized screen, whichever comes first.
    return {460, 860};
}

void ClientWorkoutSheet::showNewWorkout()
{
    BuilderInputs inputs;
    inputs.clientID = m_client.clientID;
    inputs.clientName = m_client.clientName;
    inputs.onCreated = [self = QPointer(this)](qint64 id, const QString& title) {
        // Right away: the builder must not stay to be saved a second time.
        if (self && self->m_mode == Mode::NewWorkout)
            self->showCoachMode(id, title, localized(u"Antrenamentul a fost salvat cu succes."_s));
    };
    replaceContent(m_services.navigator.make(*this, SheetContent<BuilderInputs>{inputs, [this] { closeFromContent(); }}),
                   Mode::NewWorkout);
}

void ClientWorkoutSheet::showExistingWorkouts(const QList<Workout>& workouts)
{
    // Shown already: the list follows in place.
    if (auto* shown = qobject_cast<ExistingWorkoutsSheet*>(m_content.data()); shown && m_mode == Mode::ExistingWorkouts) {
        shown->setWorkouts(workouts);
        return;
    }
    auto* list = new ExistingWorkoutsSheet(workouts, this);
    // A QDialog is a window of its own by default; as a plain widget it can sit in this sheet's
    // layout.
    list->setWindowFlags(Qt::Widget);
    connect(list, &ExistingWorkoutsSheet::chosen, this, [this](qint64 id, const QString& title) { showCoachMode(id, title); });
    // "Anulează" and Escape reject it.
    connect(list, &QDialog::finished, this, &ClientWorkoutSheet::closeFromContent);
    replaceContent(list, Mode::ExistingWorkouts);
}

void ClientWorkoutSheet::showCoachMode(qint64 workoutID, const QString& title, const std::optional<QString>& arrivalNote)
{
    const ExecutionInputs inputs{workoutID, title, m_client.clientID, m_client.clientName, arrivalNote};
    replaceContent(m_services.navigator.make(*this, SheetContent<ExecutionInputs>{inputs, [this] { closeFromContent(); }}),
                   Mode::CoachMode);
}

void ClientWorkoutSheet::replaceContent(QWidget* content, Mode mode)
{
    m_mode = mode;
    if (m_content) {
        // Often replaced from inside its own signal (a row's click, the builder's save).
        m_content->disconnect(this);
        // Deletion waits for the event loop, since the old content may still be on the call stack.
        // Hiding takes it out of the layout's space at once, and the disconnect above keeps a late
        // finished signal from closing the sheet.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content;
    if (!content)
        return;
    setWindowTitle(content->windowTitle().isEmpty() ? m_client.clientName : content->windowTitle());
    layout()->addWidget(content);
    content->show();
    // When nothing inside takes the focus, the content itself does, so the keyboard still has a
    // target after the swap.
    if (!focusFirstStop(*content)) {
        content->setFocusPolicy(Qt::StrongFocus);
        content->setFocus(Qt::OtherFocusReason);
    }
}

void ClientWorkoutSheet::closeFromContent()
{
    // reject() emits finished, which sets None, so a second request to close does nothing.
    if (m_mode != Mode::None)
        reject();
}

} // namespace ztl
