/*
 * Shows one workout as a scrolled summary over a fixed action bar and opens the screens its
 * buttons lead to. The controller holds the data; its signals decide which part is drawn again,
 * and the render methods read its state afresh each time. Nothing is drawn before the first
 * appearance, which builds both parts and then asks for the record and the health figures, as each
 * later appearance does. The summary is replaced as a whole and the bar is emptied and refilled,
 * so pointers to their widgets last only until the next rendering. A repeat runs through the
 * controller and returns to onRepeatChanged, which opens the copy or shows the error.
 */
#include "workouts/workout_detail_view.h"

#include "api/auth_store.h"
#include "core/interface_language.h"
#include "execution/execution_inputs.h"
#include "free_workout/free_workout_inputs.h"
#include "partners/partners_inputs.h"
#include "planning/planning_inputs.h"
#include "services/services.h"
#include "session/session_views.h"
#include "ui/accessible_parts.h"
#include "ui/busy_indicator.h"
#include "ui/focus_ring.h"
#include "ui/icons.h"
#include "ui/navigation_stack.h"
#include "ui/navigator.h"
#include "ui/shared_views.h"
#include "ui/theme.h"
#include "workouts/workout_detail_cards.h"
#include "workouts/workout_detail_controller.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

// The old widgets leave at once but are deleted later: the button whose click rebuilt the bar
// is still inside its click.
void clearLayout(QLayout* layout)
{
    // takeAt passes the item to the caller, so it is deleted here. Deleting the item does not
    // delete its widget, which is why the widget is handled separately.
    while (auto* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
}

// The filled buttons of the bar have no border for the style sheet's focus colour: they draw
// the focus ring themselves, with a light inner line that reads on the accent fill too. Enter
// presses them as Space does.
class ActionButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The base class paints first so that the ring lies on top of the fill instead of under
        // it.
        QPushButton::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter p(this);
        paintFocusRing(p, QRectF(rect()), 10);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Color::ztlCard(), 1.5));
        // The pen is centred on its path, so a width of 1.5 at an inset of 2.75 covers the band
        // from 2 to 3.5 inside the edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(2.75, 2.75, -2.75, -2.75), 7.5, 7.5);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Handled here and not passed on. With another modifier held the key goes to the base
        // class; the keypad's Enter brings its own modifier and goes there too.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
            animateClick();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

// A full-width action button: a symbol and a text in the headline font, `padding` points above
// and below.
QPushButton* actionButton(const QString& objectName, const QString& text, const QString& symbol, const QColor& symbolColor,
                          StyleRole role, int padding, QWidget* parent)
{
    auto* button = new ActionButton(text, parent);
    button->setObjectName(objectName);
    button->setIcon(Icons::icon(symbol, symbolColor, 18));
    button->setIconSize(QSize(18, 18));
    button->setFont(Theme::font(TextStyle::Headline, QFont::DemiBold));
    // Measured after the font is set, since the height follows from it: a font 20 high with a
    // padding of 14 gives at least 48.
    button->setMinimumHeight(QFontMetrics(button->font()).height() + 2 * padding);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Theme::setStyleRole(*button, role);
    return button;
}

} // namespace

// The controller is a child of this widget and is deleted with it, so the connections below need
// no separate clean-up.
WorkoutDetailView::WorkoutDetailView(Services& services, Workout workout, QWidget* parent)
    : QWidget(parent), m_services(services), m_controller(new WorkoutDetailController(services, std::move(workout), this))
{
    setObjectName(u"WorkoutDetailView"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_scroll = columnScroll(this);
    m_scroll->setObjectName(u"detailScroll"_s);
    // The stretch gives the spare height to the scroll area, which keeps the action bar at the
    // bottom at its own height.
    layout->addWidget(m_scroll, 1);

    m_actionBar = new QWidget(this);
    m_actionBar->setObjectName(u"actionBar"_s);
    m_actions = new QVBoxLayout(m_actionBar);
    m_actions->setContentsMargins(16, 8, 16, 8);
    m_actions->setSpacing(8);
    layout->addWidget(m_actionBar);

    // The status, notes, exercises and title may all differ in a new record, so each part that
    // shows them is drawn again.
    connect(m_controller, &WorkoutDetailController::detailChanged, this, [this] {
        renderSummary();
        renderActions();
        renderTitle();
    });
    connect(m_controller, &WorkoutDetailController::fetchedChanged, this, [this] {
        // Only the place of the exercises can change: the no-exercises text appears.
        const auto& exercises = m_controller->state().detail.exercises;
        if (!exercises || exercises->isEmpty())
            renderSummary();
    });
    connect(m_controller, &WorkoutDetailController::healthChanged, this, &WorkoutDetailView::renderHealth);
    connect(m_controller, &WorkoutDetailController::repeatChanged, this, &WorkoutDetailView::onRepeatChanged);
    // The actions depend on the signed-in role as well as on the workout, so a change of session
    // redraws the bar alone.
    connect(&services.auth, &AuthStore::sessionChanged, this, &WorkoutDetailView::renderActions);
    // Icons are drawn as pixmaps in the theme's colours of that moment, so both parts are built
    // again when the appearance changes.
    connect(&Theme::instance(), &Theme::appearanceChanged, this, [this] {
        renderSummary();
        renderActions();
    });
}

void WorkoutDetailView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each appearance on the stack, not a window coming back from the task bar.
    if (event->spontaneous())
        return;
    // Built once in place: widgets made before the screen is pushed would all be restyled when
    // the stack adopts it.
    if (!m_built) {
        // Set before the two calls, because both return at once while it is false.
        m_built = true;
        renderSummary();
        renderActions();
    }
    // The fetch answers later, so the health figures start from the record shown now. If the
    // answer carries another id, the controller reads them again itself.
    m_controller->loadDetail();
    m_controller->loadHealth();
}

void WorkoutDetailView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The photo lies over the navigation stack, outside this widget's layout, so its size is set
    // by hand. The QPointer is null once the photo is gone.
    if (m_photo && m_photo->parentWidget())
        m_photo->setGeometry(m_photo->parentWidget()->rect());
}

void WorkoutDetailView::renderTitle()
{
    // Does nothing when the view is used outside a navigation stack.
    if (auto* stack = NavigationStack::of(this))
        stack->setTitle(this, m_controller->title());
}

void WorkoutDetailView::renderSummary()
{
    // Signals can arrive before the first appearance, for example when the exercise library loads.
    // They are skipped here, and the first build reads the state as it is by then.
    if (!m_built)
        return;
    const WorkoutDetailState& s = m_controller->state();
    // The new column is built in full beside the old one, which stays in place until setWidget
    // swaps them.
    auto* content = new QWidget(m_scroll->viewport());
    content->setObjectName(u"summary"_s);
    m_summary = new QVBoxLayout(content);
    m_summary->setContentsMargins(16, 16, 16, 16);
    m_summary->setSpacing(16);

    m_header = new DetailHeaderCard(content);
    m_header->setWorkout(s.detail);
    m_summary->addWidget(m_header);

    // Added even without figures, so that renderHealth can show or hide it later without
    // rebuilding the summary.
    m_calories = new DetailCaloriesCard(content);
    m_summary->addWidget(m_calories);

    if (s.detail.notes && !s.detail.notes->isEmpty()) {
        auto* notes = new DetailCard(content);
        notes->setObjectName(u"notesCard"_s);
        auto* heading = new QHBoxLayout;
        heading->setSpacing(6);
        auto* icon = new QLabel(notes);
        // The pixmap is made for the screen's pixel ratio so that it stays sharp on a scaled
        // display.
        icon->setPixmap(Icons::pixmap(u"note.text", Color::ztlText(), 18, devicePixelRatioF()));
        heading->addWidget(icon);
        heading->addWidget(plainTextLabel(localized(u"Note"_s), TextStyle::Headline, notes, QFont::DemiBold));
        heading->addStretch(1);
        notes->column()->addLayout(heading);
        auto* text = plainTextLabel(*s.detail.notes, TextStyle::Subheadline, notes);
        text->setObjectName(u"notesText"_s);
        text->setWordWrap(true);
        Theme::setStyleRole(*text, StyleRole::Secondary);
        notes->column()->addWidget(text);
        readAsFacts(*notes, localized(u"Note"_s), {*s.detail.notes});
        ringWhenFocused(*notes, 12);
        m_summary->addWidget(notes);
    }

    // The column puts the lines in order (a long list on a worker).
    QList<WorkoutExercise> exercises = s.detail.exercises.value_or(QList<WorkoutExercise>{});
    // The previous column goes away with the old content, so the pointer is cleared for the case
    // where no new one is made.
    m_exercises = nullptr;
    if (!exercises.isEmpty()) {
        m_exercises = new DetailExerciseColumn(std::move(exercises), m_services.api, *m_scroll, content);
        connect(m_exercises, &DetailExerciseColumn::photoRequested, this, &WorkoutDetailView::openPhoto);
        m_summary->addWidget(m_exercises);
    } else if (s.fetched) {
        // Shown only once a record was fetched or came from the cache: the opened record may
        // simply lack its exercise list.
        auto* empty = new DetailCard(content);
        empty->setObjectName(u"noExercisesCard"_s);
        auto* text = plainTextLabel(localized(u"Acest antrenament nu are exerciții încă."_s), TextStyle::Subheadline, empty);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        Theme::setStyleRole(*text, StyleRole::Secondary);
        empty->column()->addWidget(text);
        m_summary->addWidget(empty);
    }
    m_summary->addStretch(1);
    // The scroll area takes ownership and deletes the previous content. The layout has to be in
    // place before this call for the content to be sized by it.
    m_scroll->setWidget(content);
    // The calories card is new and still without figures, so the known ones are put in again.
    renderHealth();
}

void WorkoutDetailView::renderHealth()
{
    // Health answers can come before the first summary exists; the card then gets its figures when
    // it is built.
    if (!m_calories)
        return;
    const WorkoutDetailState& s = m_controller->state();
    // A figure of 0 still shows the card; only an absent one hides it.
    m_calories->setVisible(s.healthKcal.has_value());
    if (s.healthKcal)
        m_calories->setFigures(*s.healthKcal, s.healthKcalEstimated, s.healthHR);
}

void WorkoutDetailView::renderActions()
{
    if (!m_built)
        return;
    // The bar is filled from empty each time, so buttons of an earlier role or status cannot
    // remain.
    clearLayout(m_actions);
    const DetailActions a = m_controller->actions();
    const WorkoutDetailState& s = m_controller->state();
    if (a.finished) {
        auto* label = new QWidget(m_actionBar);
        label->setObjectName(u"completedLabel"_s);
        auto* row = new QHBoxLayout(label);
        row->setContentsMargins(0, 8, 0, 0);
        row->setSpacing(6);
        row->addStretch(1);
        auto* icon = new QLabel(label);
        icon->setPixmap(Icons::pixmap(u"checkmark.seal.fill", Color::ztlSuccess(), 20, devicePixelRatioF()));
        row->addWidget(icon);
        auto* text = plainTextLabel(localized(u"Antrenament finalizat"_s), TextStyle::Headline, label, QFont::DemiBold);
        Theme::setStyleRole(*text, StyleRole::Success);
        row->addWidget(text);
        row->addStretch(1);
        m_actions->addWidget(label);
        if (a.repeat) {
            auto* repeat = actionButton(u"repeatButton"_s, localized(u"Repetă azi"_s), u"arrow.clockwise"_s, Qt::white,
                                        StyleRole::Prominent, 14, m_actionBar);
            if (s.repeating) {
                // The spinner takes the place of the icon. It is centred by the minimum height:
                // with 48 it sits at (48 - 18) / 2 = 15 from the top.
                repeat->setIcon(QIcon());
                auto* spinner = new BusyIndicator(18, repeat);
                spinner->setObjectName(u"repeatSpinner"_s);
                spinner->move(16, (repeat->minimumHeight() - 18) / 2);
            }
            // Disabled while a copy is being made, in step with repeatToday, which ignores calls
            // during that time.
            repeat->setEnabled(!s.repeating);
            connect(repeat, &QPushButton::clicked, m_controller, &WorkoutDetailController::repeatToday);
            m_actions->addWidget(repeat);
        }
        // A finished workout offers nothing beyond its label and the repeat, so the buttons below
        // are left out.
        return;
    }
    if (a.start) {
        const QString text = a.continues ? localized(u"Continuă antrenamentul"_s) : localized(u"Începe antrenamentul"_s);
        auto* start = actionButton(u"startButton"_s, text, u"play.fill"_s, Qt::white, StyleRole::Prominent, 14, m_actionBar);
        connect(start, &QPushButton::clicked, this, &WorkoutDetailView::openStart);
        m_actions->addWidget(start);
    }
    if (m_controller->offersPartner()) {
        auto* partner = actionButton(u"partnerButton"_s, localized(u"Antrenează-te cu un partener"_s), u"person.2.fill"_s,
                                     Color::ztlAccent(), StyleRole::None, 12, m_actionBar);
        connect(partner, &QPushButton::clicked, this, [this] {
            // The id is that of the opened record, read at the moment of the click.
            m_services.navigator.open(*this, SharePartnerInputs{m_controller->state().workout.id});
        });
        m_actions->addWidget(partner);
    }
    if (a.coachMode) {
        auto* coach = actionButton(u"coachModeButton"_s, localized(u"Execută pentru client (Coach Mode)"_s), u"person.2.fill"_s,
                                   Qt::white, StyleRole::ProminentWarning, 14, m_actionBar);
        coach->setIcon(Icons::icon(u"person.2.fill", Color::onWarningPair(), 18)); // dark on the dark theme's amber
        connect(coach, &QPushButton::clicked, this, [this] { openExecution(m_controller->coachModeInputs(), false); });
        m_actions->addWidget(coach);
    }
    if (a.edit) {
        auto* edit = actionButton(u"editButton"_s, localized(u"Modifică antrenamentul"_s), u"pencil"_s, Color::ztlAccent(),
                                  StyleRole::None, 12, m_actionBar);
        // While the workout runs the button stays in the bar but is disabled, so its place does
        // not change.
        edit->setEnabled(a.editEnabled);
        connect(edit, &QPushButton::clicked, this, &WorkoutDetailView::openEditor);
        m_actions->addWidget(edit);
    }
}

void WorkoutDetailView::openExecution(const ExecutionInputs& inputs, bool forRepeat)
{
    QWidget* screen = m_services.navigator.open(*this, inputs);
    // Closing the repeated workout clears the target, and the signal that follows resets
    // m_repeatOpen, so a later repeat can open its own screen.
    if (screen && forRepeat)
        connect(screen, &QObject::destroyed, m_controller, &WorkoutDetailController::clearRepeatTarget);
    // Held as a QPointer, so pushedScreen() returns null once the screen is destroyed.
    m_pushed = screen;
}

void WorkoutDetailView::openStart()
{
    // An absent flag counts as not free. A free workout opens its own screen, with inputs that
    // carry no id of this workout.
    if (!m_controller->state().workout.isFree.value_or(false))
        return openExecution(m_controller->startInputs(), false);
    m_pushed = m_services.navigator.open(*this, FreeWorkoutInputs{});
}

void WorkoutDetailView::openEditor()
{
    QWidget* builder = m_services.navigator.open(*this, m_controller->editorInputs());
    if (!builder)
        return;
    builder->setObjectName(u"detailEditor"_s);
    // Saved, cancelled or closed: the record is fetched again.
    whenClosed(builder, m_controller, [controller = m_controller] { controller->loadDetail(); });
}

void WorkoutDetailView::openPhoto(const QUrl& url, const QString& name)
{
    // One photo at a time: an earlier one still open is removed first. Its QPointer is null if it
    // has closed, and the delete then does nothing.
    delete m_photo;
    // The photo is laid over the whole stack where there is one, otherwise over this view only.
    QWidget* over = NavigationStack::of(this);
    if (!over)
        over = this;
    m_photo = FullScreenPhoto::showOver(*over, url, name);
}

void WorkoutDetailView::onRepeatChanged()
{
    // Each change redraws the bar first, since the spinner and the enabled state of the repeat
    // button follow the same signal.
    renderActions();
    const WorkoutDetailState& s = m_controller->state();
    // The signal also comes while the copy is open, so the flag keeps the same target from opening
    // twice. It is set before the call, because opening a screen may lead back here.
    if (s.repeatTarget && !m_repeatOpen) {
        m_repeatOpen = true;
        openExecution(m_controller->repeatInputs(), true);
    } else if (!s.repeatTarget) {
        m_repeatOpen = false;
    }
    // The flag prevents a second alert for an error still on screen. Closing the alert lowers it
    // and clears the error; the repeatChanged sent by that clearing finds no error left and shows
    // nothing.
    if (s.repeatError && !m_alertShown) {
        m_alertShown = true;
        Alerts::show(this, localized(u"Eroare"_s), *s.repeatError, {alertOKButton()}, [this](int) {
            m_alertShown = false;
            m_controller->clearRepeatError();
        });
    }
}

} // namespace ztl
