/*
 * Turns requests for a screen into the screen itself: a caller hands the navigator an inputs
 * struct, and the handler registered for that struct's type builds the view. Handlers work in one
 * of three ways: push the view on the navigation stack around the opener, open a dialog as a sheet
 * over the opener, or build a child widget and return it for the embedding screen to place.
 * registerScreens fills the navigator, so it has to run before the first request. Results travel
 * back through callbacks in the inputs, connected to the view's signals here.
 */
#include "app/screen_destinations.h"

#include "clients/client_detail_view.h"
#include "clients/clients_inputs.h"
#include "clients/my_trainer_section.h"
#include "core/interface_language.h"
#include "execution/execution_inputs.h"
#include "execution/workout_execution_view.h"
#include "exercises/custom_exercise_form_view.h"
#include "exercises/exercise_picker_view.h"
#include "exercises/exercise_preview_view.h"
#include "exercises/exercises_inputs.h"
#include "free_workout/free_workout_inputs.h"
#include "free_workout/free_workout_view.h"
#include "health/health_inputs.h"
#include "health/health_views.h"
#include "health/phone_watch_sync.h"
#include "partners/partner_widgets.h"
#include "partners/partners_inputs.h"
#include "partners/partners_view.h"
#include "partners/share_partner_sheet.h"
#include "partners/shared_comparison_view.h"
#include "partners/shared_hub_view.h"
#include "planning/duplicate_sheet.h"
#include "planning/planning_inputs.h"
#include "planning/planning_sheets.h"
#include "planning/workout_builder_view.h"
#include "progress/progress_inputs.h"
#include "progress/progress_screens.h"
#include "services/services.h"
#include "ui/navigation_stack.h"
#include "ui/navigator.h"
#include "workouts/workout_detail_controller.h"
#include "workouts/workout_detail_view.h"
#include "workouts/workouts_inputs.h"
#include "workouts/workouts_list_view.h"

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

// Sheets are deleted when they close and open over their opener, outside the scaled content.
QDialog* presented(QWidget& opener, QDialog* sheet)
{
    // The sheet is on its way to the screen from here, so callers finish its set-up and
    // connections first. The returned pointer is good only until the sheet closes.
    openSheet(&opener, sheet);
    return sheet;
}

QWidget* pushWorkoutDetail(Services& services, NavigationStack& stack, const WorkoutDetailInputs& inputs)
{
    // Built before the push because the title is read from the view's own controller.
    auto* detail = new WorkoutDetailView(services, inputs.workout);
    stack.push(detail, detail->controller().title());
    return detail;
}

QWidget* pushClientDetail(Services& services, NavigationStack& stack, const ClientDetailInputs& inputs)
{
    auto* detail = new ClientDetailView(services, inputs);
    stack.push(detail, inputs.clientName);
    return detail;
}

QWidget* pushWorkoutsList(Services& services, NavigationStack& stack, const WorkoutsListInputs& inputs)
{
    auto* list = new WorkoutsListView(services, inputs.flags);
    stack.push(list, list->title());
    return list;
}

QWidget* pushExecution(Services& services, NavigationStack& stack, const ExecutionInputs& inputs)
{
    auto* screen = new WorkoutExecutionView(services, inputs);
    // The screen leaves by being deleted, not through a call to the stack. The deletion is
    // deferred because the signal comes from the screen's own code, which still has to return
    // after the emit.
    QObject::connect(screen, &WorkoutExecutionView::closeRequested, screen, &QObject::deleteLater);
    stack.push(screen, inputs.title, true);
    return screen;
}

// The free workout's "repeat" shows the workout history on the same stack.
QWidget* pushFreeWorkout(Services& services, NavigationStack& stack, const FreeWorkoutInputs&)
{
    auto* screen = new FreeWorkoutView(services);
    QObject::connect(screen, &FreeWorkoutView::closeRequested, screen, &QObject::deleteLater);
    // The stack passes itself as the opener, so the handler's NavigationStack::of has to resolve
    // to this same stack for the history to land above the workout. With the stack as context, the
    // connection ends when either the screen or the stack goes.
    QObject::connect(screen, &FreeWorkoutView::repeatRequested, &stack, [&services, &stack] {
        services.navigator.open(stack, WorkoutsListInputs{{.historyOnly = true, .trainerOnly = false}});
    });
    // The screen draws its own bar: its back button hides once the workout is finished.
    stack.push(screen, localized(u"Antrenament liber"_s), true);
    return screen;
}

QWidget* pushMeasurementDetail(Services& services, NavigationStack& stack, const MeasurementDetailInputs& inputs)
{
    auto* detail = new progress::MeasurementDetailView(services, inputs.metric);
    // The callback is optional. Its context is the stack, not the screen that asked, so it can
    // still run after that screen has gone; whatever it captures must last as long as the stack
    // and this detail view.
    if (inputs.changed)
        QObject::connect(detail, &progress::MeasurementDetailView::changed, &stack, inputs.changed);
    stack.push(detail, inputs.metric.name);
    return detail;
}

QWidget* openExercisePicker(Services& services, QWidget& opener, const ExercisePickerInputs& inputs)
{
    auto* picker = new ExercisePickerViewV2(services, inputs.exercises, inputs.clientID);
    picker->setObjectName(u"exercisePicker"_s);
    // With the opener as context, Qt drops the connection when the opener is destroyed, so a
    // picker that outlives it calls nothing.
    if (inputs.onSelect)
        QObject::connect(picker, &ExercisePickerViewV2::selected, &opener, inputs.onSelect);
    if (inputs.onChanged)
        QObject::connect(picker, &ExercisePickerViewV2::changed, &opener, inputs.onChanged);
    // The feed runs the other way: whoever holds it calls follow to give the open picker a newer
    // exercise list. Each picker opened with the same feed replaces follow, so only the latest one
    // is updated.
    if (inputs.feed)
        inputs.feed->follow = [guard = QPointer(picker)](const QList<LibraryExercise>& exercises) {
            // The feed can outlive the picker; once that is deleted the guard is null and a call
            // does nothing.
            if (guard)
                guard->setExercises(exercises);
        };
    return presented(opener, picker);
}

QWidget* openExercisePreview(Services& services, QWidget& opener, const ExercisePreviewInputs& inputs)
{
    auto* preview = new ExercisePreviewView(services, inputs.exercise);
    preview->setObjectName(u"exercisePreview"_s);
    preview->setActions(inputs.actions);
    return presented(opener, preview);
}

QWidget* openExerciseForm(Services& services, QWidget& opener, const CustomExerciseFormInputs& inputs)
{
    auto* form = new CustomExerciseFormView(services, inputs.exercise);
    form->setObjectName(u"exerciseForm"_s);
    if (inputs.onSaved)
        QObject::connect(form, &CustomExerciseFormView::saved, &opener, inputs.onSaved);
    return presented(opener, form);
}

QWidget* openMeasurementForm(Services& services, QWidget& opener, const MeasurementFormSheetInputs& inputs)
{
    auto* form = new progress::MeasurementFormSheet(services, inputs);
    // QDialog emits finished for accept and reject alike, so the callback runs after a cancel as
    // well as after a save.
    if (inputs.closed)
        QObject::connect(form, &QDialog::finished, &opener, inputs.closed);
    return presented(opener, form);
}

// A dialog shown as the content of another sheet is a child widget there: its cancel, Escape
// and accept hide it and report `finished`, which the owning sheet takes as its close.
QWidget* embedded(QDialog* content, const std::function<void()>& closed)
{
    // A QDialog is a window even when it has a parent; clearing the window type makes it an
    // ordinary child. This comes before the dialog is shown, since changing the flags of a visible
    // widget hides it.
    content->setWindowFlags(Qt::Widget);
    // An empty std::function throws when called, so it is never connected.
    if (closed)
        QObject::connect(content, &QDialog::finished, content, closed);
    return content;
}

QWidget* makeBuilderContent(Services& services, QWidget& parent, const SheetContent<BuilderInputs>& content)
{
    return embedded(new WorkoutBuilderView(services, content.inputs, &parent), content.closed);
}

QWidget* makeExecutionContent(Services& services, QWidget& parent, const SheetContent<ExecutionInputs>& content)
{
    // This view asks to leave through closeRequested rather than a dialog's finished, so it
    // doesn't go through embedded(). Unlike in pushExecution, it isn't deleted on that signal: the
    // callback tells the owner, and the parent owns the widget.
    auto* screen = new WorkoutExecutionView(services, content.inputs, &parent);
    if (content.closed)
        QObject::connect(screen, &WorkoutExecutionView::closeRequested, screen, content.closed);
    return screen;
}

QWidget* pushPartners(Services& services, NavigationStack& stack, const PartnersInputs&)
{
    auto* screen = new partners::PartnersView(services);
    stack.push(screen, localized(u"Parteneri de antrenament"_s));
    return screen;
}

QWidget* pushSharedHub(Services& services, NavigationStack& stack, const SharedHubInputs&)
{
    auto* screen = new partners::SharedHubView(services);
    stack.push(screen, localized(u"Antrenament comun"_s));
    return screen;
}

} // namespace

// The handlers keep a reference to `services`, which must therefore outlive every request made
// through the navigator.
void registerScreens(Services& services)
{
    Navigator& n = services.navigator;
    // Adapts a function taking (services, opener, inputs) to the navigator's (opener, inputs). The
    // function is captured by value because the handler is kept after this call returns.
    const auto with = [&services](auto open) {
        return [&services, open](QWidget& opener, const auto& inputs) { return open(services, opener, inputs); };
    };
    // Pushed on the opener's stack; nothing opens away from one.
    const auto onStack = [&services](auto push) {
        return [&services, push](QWidget& opener, const auto& inputs) -> QWidget* {
            // Looked up before anything is built: with no stack around the opener, no view is
            // created and the caller gets null.
            NavigationStack* stack = NavigationStack::of(&opener);
            return stack ? push(services, *stack, inputs) : nullptr;
        };
    };
    n.add<WorkoutDetailInputs>(onStack(pushWorkoutDetail));
    n.add<MeasurementFormSheetInputs>(with(openMeasurementForm));
    n.add<MeasurementDetailInputs>(onStack(pushMeasurementDetail));
    n.add<WorkoutsListInputs>(onStack(pushWorkoutsList));
    n.add<ClientDetailInputs>(onStack(pushClientDetail));
    n.add<ExecutionInputs>(onStack(pushExecution));
    n.add<FreeWorkoutInputs>(onStack(pushFreeWorkout));
    // The inputs' type alone picks the handler: bare BuilderInputs opens the builder as its own
    // sheet, while SheetContent<BuilderInputs> below makes it a child inside a sheet that already
    // exists.
    n.add<BuilderInputs>([&services](QWidget& opener, const BuilderInputs& inputs) -> QWidget* {
        return presented(opener, new WorkoutBuilderView(services, inputs));
    });
    n.add<SheetContent<BuilderInputs>>(with(makeBuilderContent));
    n.add<SheetContent<ExecutionInputs>>(with(makeExecutionContent));
    n.add<DuplicateWorkoutInputs>([&services](QWidget& opener, const DuplicateWorkoutInputs& inputs) -> QWidget* {
        return presented(opener, new DuplicateSheet(services, inputs.workout));
    });
    n.add<ExercisePickerInputs>(with(openExercisePicker));
    n.add<ExercisePreviewInputs>(with(openExercisePreview));
    n.add<CustomExerciseFormInputs>(with(openExerciseForm));
    n.add<PartnersInputs>(onStack(pushPartners));
    n.add<SharedHubInputs>(onStack(pushSharedHub));
    n.add<SharePartnerInputs>([&services](QWidget& opener, const SharePartnerInputs& inputs) -> QWidget* {
        return presented(opener, new partners::SharePartnerSheet(services, inputs.workoutID));
    });
    n.add<SharedCompareInputs>([&services](QWidget& opener, const SharedCompareInputs& inputs) -> QWidget* {
        return presented(opener, new partners::SharedComparisonView(services, inputs.sharedID));
    });

    // Parts other screens embed, made as children of the embedding screen.
    n.add<PartnerBannerInputs>([&services](QWidget& parent, const PartnerBannerInputs& inputs) -> QWidget* {
        return partners::makePartnerBanner(services, inputs.sharedID, inputs.onPlanChanged, &parent);
    });
    n.add<HealthSectionInputs>([&services](QWidget& parent, const HealthSectionInputs&) -> QWidget* {
        // The watch link starts with its first use, here.
        return new HealthSectionView(services.health, PhoneWatchSync::shared(), &parent);
    });
    n.add<HealthStepsBannerInputs>([&services](QWidget& parent, const HealthStepsBannerInputs&) -> QWidget* {
        return new HealthStepsBanner(services, &parent);
    });
    n.add<MyTrainerSectionInputs>([&services](QWidget& parent, const MyTrainerSectionInputs&) -> QWidget* {
        return new MyTrainerSection(services, &parent);
    });
}

} // namespace ztl
