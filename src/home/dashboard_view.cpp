/*
 * Shows the home of both kinds of user from the controller's state and opens further screens on a
 * navigation stack of its own. An appearance starts a load, and each change of the state comes to
 * refresh(), which updates the bar and asks for showState(). That picks the spinner, the error or
 * the content, and rebuilds the content only when something it is built from differs, as a rule
 * after the load's last reply. A rebuild replaces the whole content, carrying over the focus, the
 * scroll position and two kept widgets. Clicks end in the navigator, a broadcast or the
 * controller, not in changes to the widgets.
 */
#include "home/dashboard_view.h"

#include "api/auth_store.h"
#include "core/formatters.h"
#include "core/interface_language.h"
#include "execution/execution_inputs.h"
#include "free_workout/free_workout_inputs.h"
#include "free_workout/free_workout_logic.h"
#include "home/home_logic.h"
#include "home/home_pieces.h"
#include "home/solo_logic.h"
#include "home/solo_week_card.h"
#include "notifications/notifications_texts.h"
#include "platform/broadcasts.h"
#include "platform/clock.h"
#include "services/services.h"
#include "ui/alerts.h"
#include "ui/busy_indicator.h"
#include "ui/empty_state_view.h"
#include "ui/focus_ring.h"
#include "ui/icons.h"
#include "ui/navigation_stack.h"
#include "ui/navigator.h"
#include "ui/refresh_button.h"
#include "ui/shared_views.h"
#include "ui/theme.h"
#include "workouts/workouts_inputs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace ztl {

using namespace home;

// Builds the frame that stays for the view's life: the stack, its root with the bar, and an area
// of three pages for spinner, error and content. Only the last two pages get their contents later,
// from showState().
DashboardView::DashboardView(Services& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_controller(new DashboardController(services, this))
{
    setObjectName(u"DashboardView"_s);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* root = new QWidget;
    m_stack = new NavigationStack(root, this);
    m_stack->setObjectName(u"homeStack"_s);
    outer->addWidget(m_stack);
    // The home's own stack keeps this view shown while a pushed screen covers the home: back
    // at the root is an appearance of the home too.
    connect(m_stack, &NavigationStack::depthChanged, this, [this](int depth) {
        // Depth 1 is the root alone. While the view is hidden nothing is loaded here, since
        // showEvent() does it when the view comes back.
        if (depth == 1 && isVisible())
            appeared();
    });

    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(kInset, 10, 10, 6);
    auto* brand = plainTextLabel(u"Zentrel"_s, TextStyle::Title2, root, QFont::Bold);
    brand->setObjectName(u"brandTitle"_s);
    bar->addWidget(brand, 1);
    m_reload = new RefreshButton(this, [this] { m_controller->load(); }, root);
    bar->addWidget(m_reload);
    m_bell = new QToolButton(root);
    m_bell->setObjectName(u"bell"_s);
    m_bell->setAutoRaise(true);
    m_bell->setIconSize(QSize(24, 24));
    ringWhenFocused(*m_bell, 8);
    connect(m_bell, &QToolButton::clicked, this, [this] { m_services.broadcasts.post(broadcast::goToNotifications); });
    bar->addWidget(m_bell);
    column->addLayout(bar);

    // The loading page has to be added first: showState() picks it by index 0, the other two by
    // pointer.
    m_area = new QStackedWidget(root);
    m_area->addWidget(loadingStateView(m_area));
    m_errorHolder = new QWidget(m_area);
    new QVBoxLayout(m_errorHolder);
    m_area->addWidget(m_errorHolder);
    m_scroll = columnScroll(m_area);
    m_scroll->setObjectName(u"homeScroll"_s);
    m_area->addWidget(m_scroll);
    column->addWidget(m_area, 1);

    // Back at the root, what changed unseen is built before the home shows again: never the old
    // home shown and replaced under the screen reader.
    connect(m_stack, &NavigationStack::aboutToReveal, this, [this](QWidget* page, QPointer<QWidget>* returnFocus) {
        // Only a return to the root matters, and only when a home was built before. The refresh
        // below builds nothing unless the stack already reports depth 1 when it sends this signal.
        QWidget* was = m_scroll->widget();
        if (page != m_stack->root() || !was)
            return;
        // The widget due to get the focus back sits in the old content, which a rebuild replaces.
        // It is therefore noted as a mark first and looked up by that mark in the new content.
        const auto mark = *returnFocus ? focusMarkOf(*was, **returnFocus) : std::nullopt;
        refresh();
        // If the content was not replaced, the old pointer is still right and stays. It also stays
        // when the new content has no match for the mark.
        if (QWidget* now = m_scroll->widget(); now != was && mark) {
            if (QWidget* again = findMarked(*now, *mark))
                *returnFocus = again;
        }
    });
    connect(m_controller, &DashboardController::changed, this, &DashboardView::refresh);
    connect(m_controller, &DashboardController::freeWorkoutLost, this, &DashboardView::tellFreeWorkoutLost);
    // The week card is fed directly, because the id of the workout being repeated is not part of
    // BuiltFrom: a change of it alone would never cause a rebuild.
    connect(m_controller, &DashboardController::repeatChanged, this, [this] {
        if (m_weekCard) {
            const auto& s = m_controller->state();
            m_weekCard->setInputs(s.soloWorkouts(), s.repeatingID, !(s.data && s.data->activeWorkout));
        }
        openRepeatTarget();
        showRepeatError();
    });
    refresh();
}

// Told here, before "ÎNCEPE ANTRENAMENT LIBER" offers a new one; either answer lets the copy go.
void DashboardView::tellFreeWorkoutLost()
{
    // A hidden home says nothing and leaves the stored id alone, so the next load that misses the
    // workout reports it again. The flag keeps a second load from putting another alert over the
    // open one.
    if (!isVisible() || m_tellingLost)
        return;
    m_tellingLost = true;
    Alerts::show(this, free_workout::lostWorkoutTitle(), free_workout::lostWorkoutMessage(false),
                 {{localized(u"Începe unul nou"_s), AlertButton::Role::Default}, {localized(u"Anulează"_s), AlertButton::Role::Cancel}},
                 [this](int button) {
                     m_tellingLost = false;
                     // Forgotten before the free workout screen opens, so that the new one does
                     // not start from the lost copy. Button 0 is the first in the list above.
                     free_workout::forgetLostWorkout(m_services.prefs);
                     if (button == 0)
                         m_services.navigator.open(*m_stack, FreeWorkoutInputs{});
                 });
}

// Also runs when the window system shows the window again, such as after it was minimized, so that
// loads the home too.
void DashboardView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    appeared();
}

void DashboardView::appeared()
{
    // One load per appearance (a second one only asked for every figure again), which builds
    // what changed unseen too, once its replies are in.
    m_controller->load();
}

void DashboardView::refresh()
{
    // A home under another screen (a workout run from it) is built by the load of its next
    // appearance: built unseen, each of its labels would tell the screen reader of its change, a
    // flood in which the reader drops what the screen on top says.
    if (!isVisible() || m_stack->depth() > 1)
        return;
    // Past this point the bar changes at once, while the content waits for m_swap.
    const DashboardState& s = m_controller->state();
    const bool solo = s.solo;
    m_reload->setRefreshing(s.refreshing);
    // A client has no bell, and the load does not ask for a client's unread count either.
    m_bell->setVisible(solo);
    if (solo) {
        const bool unread = s.unreadCount > 0;
        m_bell->setIcon(Icons::icon(unread ? u"bell.badge.fill" : u"bell", ThemeColor::Accent, 24));
        // Each reply refreshes the bar: only a new count is told.
        if (const QString name = notificationsName(s.unreadCount); m_bell->accessibleName() != name) {
            m_bell->setAccessibleName(name);
            m_bell->setToolTip(name);
        }
    }
    // Each reply builds the home anew, never under a click.
    m_swap.request([this] { showState(); });
}

// Chooses the page for the current state. Spinner and error are possible only while no dashboard
// is held: once there is one, a failed reload leaves the last home in place.
void DashboardView::showState()
{
    const DashboardState& s = m_controller->state();
    if (s.showsSpinner()) {
        m_area->setCurrentIndex(0);
        return;
    }
    if (s.showsError()) {
        // The earlier error view goes first, or repeated failures would pile up below each other.
        // takeAt() hands over the layout item only, so the widget is deleted separately.
        auto* layout = m_errorHolder->layout();
        while (auto* item = layout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        auto* error = errorStateView(*s.error, [this] { m_controller->load(); });
        error->setObjectName(u"homeError"_s);
        layout->addWidget(error);
        m_area->setCurrentWidget(m_errorHolder);
        return;
    }
    BuiltFrom now = builtFromNow();
    // False also when a home was built but the spinner or the error is in front. The comparison
    // alone must not end the method then, as the content page still has to be brought forward.
    const bool shown = m_built && m_area->currentWidget() == m_scroll;
    if (shown && m_built->sameAs(now))
        return;
    // A load's replies come one after the other: the home is built once, as its last one came
    // (the person's own choice, the finished workouts opened, at once).
    const bool loading = s.phase == LoadPhase::Loading || s.refreshing;
    // A solo load that succeeds throughout emits changed() six times: at its start, after each of
    // four replies and at its end. The first five stop here and the sixth builds. A retry after a
    // failed first load comes here too: its error is cleared and its phase still Failed, so
    // neither check above holds and this branch shows the spinner.
    if (loading && !(shown && m_built->completedOpen != now.completedOpen)) {
        if (!shown)
            m_area->setCurrentIndex(0);
        return;
    }
    // Kept as the measure for the next refresh. A build made in the middle of a load, for the
    // finished workouts, holds that moment's replies, so the end of the load builds again if more
    // has changed.
    m_built = std::move(now);
    rebuildContent();
    m_area->setCurrentWidget(m_scroll);
}

// A copy of what the content is built from. Anything new that the build methods read has to be
// added here and in sameAs(), or its changes will not show. The date is included because texts and
// weekly figures depend on it: the first refresh after midnight rebuilds even with the same
// replies.
DashboardView::BuiltFrom DashboardView::builtFromNow() const
{
    const DashboardState& s = m_controller->state();
    return {s.data, s.prog, s.soloHistory, m_services.auth.profile(), m_services.clock.now().date(), s.solo, s.completedOpen};
}

bool DashboardView::BuiltFrom::sameAs(const BuiltFrom& o) const
{
    // Presence is compared first, so that the contents are read only when both sides hold some. A
    // missing history and an empty one therefore count as different and cause a rebuild.
    const bool sameData = data.has_value() == o.data.has_value() && (!data || sameContent(*data, *o.data));
    const bool sameHistory = soloHistory.has_value() == o.soloHistory.has_value() && (!soloHistory || sameContent(*soloHistory, *o.soloHistory));
    return sameData && sameHistory && prog == o.prog && profile == o.profile && today == o.today && solo == o.solo
        && completedOpen == o.completedOpen;
}

DashboardView::~DashboardView()
{
    // Kept across rebuilds, they may be between parents.
    for (QWidget* kept : {static_cast<QWidget*>(m_weekCard.data()), m_stepsBanner.data()}) {
        // With a parent they are deleted along with it. They have none after a change from the
        // solo home to the client one: rebuildContent() takes them out of the old content and
        // buildClientHome() does not put them in the new.
        if (kept && !kept->parent())
            delete kept;
    }
}

// Replaces the whole content. The order matters: note the focus, take the kept widgets out, note
// the scroll position, build, swap, scroll back.
void DashboardView::rebuildContent()
{
    // Read before the week card is taken out, since a widget loses the focus when it leaves its
    // window. On the first build there is no content yet.
    const auto focus = focusMarkIn(m_scroll->widget());
    // The week card keeps its shown week and picked day across rebuilds.
    if (m_weekCard)
        m_weekCard->setParent(nullptr);
    // Taken out for the same reason as the week card: left inside, it would be deleted with the
    // old content.
    if (m_stepsBanner)
        m_stepsBanner->setParent(nullptr);
    const int scrolled = m_scroll->verticalScrollBar() ? m_scroll->verticalScrollBar()->value() : 0;
    auto* content = new QWidget;
    content->setObjectName(u"homeContent"_s);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 4, 0, 20);
    if (m_controller->state().solo)
        buildSoloHome(column);
    else
        buildClientHome(column);
    column->addStretch(1);
    ContentSwap::replace(*m_scroll, content, focus);
    // New content would start at the top. If it is shorter than the old one, the scroll bar limits
    // the value to its own range.
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

// Fills the column for a client of a trainer: the greeting, one workout card, the progress
// summary, then the goal and the coach's note if there are any, and the lists of workouts.
void DashboardView::buildClientHome(QVBoxLayout* column)
{
    QWidget* parent = column->parentWidget();
    column->setSpacing(16);
    const auto& s = m_controller->state();
    auto inset = [column](QWidget* w) { addInset(column, w); };

    // The greeting on the brand gradient.
    auto* hero = new HeroBackdrop(parent, &m_services.images, s.data ? m_services.api.absoluteURL(s.data->heroBg) : std::nullopt);
    hero->setObjectName(u"greetingHero"_s);
    hero->setFixedHeight(160);
    auto* heroColumn = new QVBoxLayout(hero);
    heroColumn->setContentsMargins(20, 20, 20, 20);
    heroColumn->setSpacing(4);
    heroColumn->addStretch(1);
    // No profile, no such key and a value without text all lead to an empty name, which greeting()
    // then gets.
    const QString firstName = m_services.auth.profile() && m_services.auth.profile()->contains(u"first_name"_s)
                                  ? m_services.auth.profile()->value(u"first_name"_s).text().value_or(QString())
                                  : QString();
    auto* hello = label(greeting(firstName), TextStyle::Title, hero, QFont::Bold, StyleRole::OnNavy);
    hello->setObjectName(u"greeting"_s);
    heroColumn->addWidget(hello);
    heroColumn->addWidget(label(localized(u"Ce facem azi?"_s), TextStyle::Subheadline, hero, QFont::Normal, StyleRole::OnNavySecondary));
    inset(hero);

    // The cases read the active workout and the plan without a check. They rely on
    // workoutCardKind() giving Active or Planned only when the dashboard and that workout are
    // present.
    switch (workoutCardKind(s.data)) {
    case WorkoutCardKind::Active:
        inset(workoutCard(*s.data->activeWorkout, true, localized(u"Antrenament activ"_s)));
        break;
    case WorkoutCardKind::Planned:
        inset(plannedCard(*s.data->plan));
        break;
    case WorkoutCardKind::Empty: {
        // card() sets this pointer to the layout for the rows, so nothing may be added before that
        // call.
        QVBoxLayout* inner;
        auto* empty = card(parent, 18, 8, &inner);
        empty->setObjectName(u"emptyWorkoutCard"_s);
        inner->addWidget(smallTitle(localized(u"ANTRENAMENTUL MEU"_s), empty));
        inner->addWidget(label(localized(u"Niciun antrenament astăzi"_s), TextStyle::Title3, empty, QFont::DemiBold));
        inner->addWidget(label(localized(u"Verifică cu antrenorul programul"_s), TextStyle::Subheadline, empty, QFont::Normal, StyleRole::Secondary));
        inset(empty);
        break;
    }
    }

    // Always present: without progress or statistics the method still builds its weight and
    // workouts cards.
    inset(progressSummary());
    if (s.data && s.data->goal)
        inset(goalCard(*s.data->goal));
    if (s.data && s.data->coachNote) {
        QVBoxLayout* inner;
        auto* note = card(parent, 16, 8, &inner);
        note->setObjectName(u"coachNote"_s);
        auto* head = new QHBoxLayout;
        head->setSpacing(6);
        auto* symbol = new QLabel(note);
        symbol->setObjectName(u"coachNoteSymbol"_s);
        Icons::followAppearance(symbol, [symbol] {
            symbol->setPixmap(Icons::pixmap(u"bubble.left.fill", themeColor(ThemeColor::TextSecondary), 12, symbol->devicePixelRatioF()));
        });
        head->addWidget(symbol);
        head->addWidget(label(localized(u"Mesaj de la antrenor"_s), TextStyle::Caption, note, QFont::Bold, StyleRole::Secondary), 1);
        inner->addLayout(head);
        // A note without content still gets its card, with an empty text above the date.
        inner->addWidget(label(s.data->coachNote->content.value_or(QString()), TextStyle::Subheadline, note));
        auto* when = label(relativeDateText(s.data->coachNote->createdAt), TextStyle::Caption2, note, QFont::Normal, StyleRole::Tertiary);
        when->setObjectName(u"coachNoteDate"_s);
        inner->addWidget(when);
        inset(note);
    }
    inset(timeline());
}

// The card of a running workout, for both homes; the solo one passes a different title for a free
// workout. The set count and the bar come from the state, not from the workout passed in, so that
// has to be the dashboard's active one. The flag decides only the colour of the badge.
QWidget* DashboardView::workoutCard(const Workout& workout, bool active, const QString& title)
{
    const auto& s = m_controller->state();
    QVBoxLayout* inner;
    auto* c = card(nullptr, 18, 10, &inner);
    c->setObjectName(u"activeWorkoutCard"_s);
    auto* header = new QHBoxLayout;
    header->addWidget(smallTitle(u"ANTRENAMENT ACTIV"_s, c), 1);
    auto* badge = label(u"În desfășurare"_s, TextStyle::Caption, c, QFont::DemiBold, active ? StyleRole::Warning : StyleRole::Secondary);
    header->addWidget(badge);
    inner->addLayout(header);
    inner->addWidget(label(title, TextStyle::Title2, c, QFont::Bold));
    inner->addWidget(label(workoutTitle(workout), TextStyle::Subheadline, c, QFont::Normal, StyleRole::Secondary));
    if (s.data && s.data->activeProgress) {
        const SetProgress p = setProgress(*s.data->activeProgress);
        auto* row = new QHBoxLayout;
        auto* count = label(p.countText, TextStyle::Subheadline, c, QFont::Normal, StyleRole::Secondary);
        count->setObjectName(u"setCount"_s);
        row->addWidget(count, 1);
        auto* percent = plainTextLabel(p.percentText, TextStyle::Subheadline, c, QFont::Bold);
        percent->setObjectName(u"setPercent"_s);
        row->addWidget(percent);
        inner->addLayout(row);
        auto* bar = new QProgressBar(c);
        bar->setRange(0, 1000);
        // The bar counts in thousandths, finer than whole percents. The cast cuts off instead of
        // rounding: a fraction of 0.6667 gives 666. The fraction has to lie between 0 and 1, since
        // a progress bar ignores a value outside its range.
        bar->setValue(int(p.fraction * 1000));
        bar->setTextVisible(false);
        bar->setFixedHeight(6);
        inner->addWidget(bar);
    } else {
        inner->addWidget(label(localized(u"Următorul programat"_s), TextStyle::Subheadline, c, QFont::Normal, StyleRole::Secondary));
    }
    auto* start = prominent(u"CONTINUĂ ANTRENAMENTUL"_s, u"play.fill"_s, c);
    start->setObjectName(u"startWorkout"_s);
    // Captures a copy: the argument refers into the dashboard, which the next reply replaces while
    // this card is still shown.
    connect(start, &QPushButton::clicked, this, [this, workout] { startWorkout(workout); });
    inner->addWidget(start);
    return c;
}

// The card of the next planned workout, with two ways on: the large button runs it, the small one
// below opens its details. Both handlers hold their own copy of the plan.
QWidget* DashboardView::plannedCard(const Workout& plan)
{
    QVBoxLayout* inner;
    auto* c = card(nullptr, 18, 10, &inner);
    c->setObjectName(u"plannedCard"_s);
    auto* header = new QHBoxLayout;
    header->addWidget(smallTitle(u"ANTRENAMENT PROGRAMAT"_s, c), 1);
    auto* badge = label(plannedWhen(plan), TextStyle::Caption, c, QFont::DemiBold, StyleRole::Secondary);
    badge->setObjectName(u"plannedWhen"_s);
    header->addWidget(badge);
    inner->addLayout(header);
    inner->addWidget(label(u"Antrenament programat"_s, TextStyle::Title2, c, QFont::Bold));
    inner->addWidget(label(workoutTitle(plan), TextStyle::Subheadline, c, QFont::Normal, StyleRole::Secondary));
    inner->addWidget(label(localized(u"Următorul programat"_s), TextStyle::Subheadline, c, QFont::Normal, StyleRole::Secondary));
    auto* start = prominent(u"ÎNCEPE ANTRENAMENTUL"_s, u"play.fill"_s, c);
    start->setObjectName(u"startWorkout"_s);
    connect(start, &QPushButton::clicked, this, [this, plan] { startWorkout(plan); });
    inner->addWidget(start);
    auto* preview = new QPushButton(localized(u"Previzualizează exercițiile"_s), c);
    preview->setObjectName(u"previewExercises"_s);
    preview->setFont(Theme::font(TextStyle::Footnote));
    Theme::setStyleRole(*preview, StyleRole::Plain);
    ringWhenFocused(*preview, 6);
    connect(preview, &QPushButton::clicked, this, [this, plan] { openWorkout(plan); });
    inner->addWidget(preview, 0, Qt::AlignLeft);
    return c;
}

// The summary is one press area that leads to the progress screen, with up to four cards inside.
// Weight and workouts are always there; volume and body fat come only when the progress has values
// for them.
QWidget* DashboardView::progressSummary()
{
    const auto& s = m_controller->state();
    auto* area = new PressArea(nullptr);
    area->setObjectName(u"progressSummary"_s);
    area->setAccessibleName(localized(u"Progres"_s));
    area->pressed = [this] { m_services.broadcasts.post(broadcast::goToProgress); };
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto addCard = [&](const QString& title, const QList<QWidget*>& rows) {
        QVBoxLayout* inner;
        auto* c = card(area, 16, 6, &inner);
        // Mouse events pass by the card and the labels in it, so a press anywhere on the summary
        // goes to the area itself.
        c->setAttribute(Qt::WA_TransparentForMouseEvents);
        inner->addWidget(label(localized(title), TextStyle::Caption2, c, QFont::Bold, StyleRole::Secondary));
        for (QWidget* r : rows) {
            // The rows are made without a parent in the calls below and belong to their card from
            // here on.
            r->setParent(c);
            inner->addWidget(r);
        }
        column->addWidget(c);
    };
    const QDate today = m_services.clock.now().date();
    const WeightSummary w = weightSummary(home::weightSeries(s.prog), s.data ? s.data->stats : std::nullopt);
    addCard(u"EVOLUȚIA GREUTĂȚII CORPORALE"_s, {summaryRow(u"Actual"_s, w.current, w.trend, nullptr),
                                                summaryRow(u"Minim"_s, w.minimum, std::nullopt, nullptr),
                                                summaryRow(u"Maxim"_s, w.maximum, std::nullopt, nullptr)});
    // Missing statistics count as 0 in both months, so the card shows zeros instead of staying
    // away.
    const qint64 done = s.data && s.data->stats ? s.data->stats->monthDone.value_or(0) : 0;
    const qint64 prev = s.data && s.data->stats ? s.data->stats->monthPrev.value_or(0) : 0;
    addCard(u"ANTRENAMENTE"_s, {summaryRow(localized(u"Luna aceasta"_s), QString::number(done), std::nullopt, nullptr),
                                summaryRow(localized(u"Luna trecută"_s), QString::number(prev), std::nullopt, nullptr),
                                summaryRow(localized(u"Diferența"_s), monthDifferenceText(done, prev), std::nullopt, nullptr)});
    // Asks for any point, not for a sum above 0: a month whose points add up to 0 still gets its
    // card.
    if (const MonthVolume v = monthVolume(s.prog, today); v.anyPoint)
        addCard(u"VOLUM"_s, {summaryRow(localized(u"Luna curentă"_s), formatDecimal(v.sum) + u' ' + localized(u"kg ridicate"_s),
                                        std::nullopt, nullptr)});
    // The check for an empty list is needed by what follows, as neither last() nor minmax() may be
    // called without a value. The last entry is shown as the current one, so the series has to run
    // from old to new: 21.5, 19.8, 20.4 gives 20.4 as current, 19.8 as minimum and 21.5 as
    // maximum.
    if (const QList<double> fat = fatValues(s.prog); !fat.isEmpty()) {
        const auto [lo, hi] = std::ranges::minmax(fat);
        addCard(u"GRĂSIME CORPORALĂ"_s, {summaryRow(u"Actual"_s, formatDecimal(fat.last()) + u'%', std::nullopt, nullptr),
                                         summaryRow(u"Minim"_s, formatDecimal(lo) + u'%', std::nullopt, nullptr),
                                         summaryRow(u"Maxim"_s, formatDecimal(hi) + u'%', std::nullopt, nullptr)});
    }
    return area;
}

QWidget* DashboardView::goalCard(const DashboardGoal& goal)
{
    const GoalTexts g = goalTexts(goal);
    QVBoxLayout* inner;
    auto* c = card(nullptr, 18, 10, &inner);
    c->setObjectName(u"goalCard"_s);
    inner->addWidget(smallTitle(localized(u"OBIECTIV"_s), c));
    inner->addWidget(label(g.title, TextStyle::Headline, c));
    auto* values = new QHBoxLayout;
    values->addWidget(label(g.current, TextStyle::Subheadline, c, QFont::Normal, StyleRole::Secondary), 1);
    values->addWidget(plainTextLabel(g.target, TextStyle::Subheadline, c));
    inner->addLayout(values);
    auto* bar = new QProgressBar(c);
    bar->setObjectName(u"goalBar"_s);
    bar->setRange(0, 1000);
    // Ten steps of the bar make one percent: 42.5 gives 425. The percent has to be within 0 and
    // 100, as the bar does not take a value beyond its range.
    bar->setValue(int(g.percent * 10));
    bar->setTextVisible(false);
    bar->setFixedHeight(8);
    inner->addWidget(bar);
    auto* figures = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    auto* percent = plainTextLabel(g.percentText, TextStyle::Headline, c);
    percent->setObjectName(u"goalPercent"_s);
    left->addWidget(percent);
    left->addWidget(label(localized(u"progres"_s), TextStyle::Caption2, c, QFont::Normal, StyleRole::Secondary));
    figures->addLayout(left, 1);
    // Without a remaining amount the whole right-hand column is left out, caption included, and
    // the percentage has the row to itself.
    if (g.remaining) {
        auto* right = new QVBoxLayout;
        right->setSpacing(2);
        auto* remaining = plainTextLabel(*g.remaining, TextStyle::Headline, c);
        remaining->setObjectName(u"goalRemaining"_s);
        remaining->setAlignment(Qt::AlignRight);
        right->addWidget(remaining);
        auto* caption = label(localized(u"rămăși"_s), TextStyle::Caption2, c, QFont::Normal, StyleRole::Secondary);
        caption->setAlignment(Qt::AlignRight);
        right->addWidget(caption);
        figures->addLayout(right);
    }
    inner->addLayout(figures);
    return c;
}

// The client's workouts by state: running, today, planned and, when opened, recently finished. The
// local function builds one titled card from a list, and the rows in it open the workout's
// details.
QWidget* DashboardView::timeline()
{
    const auto& s = m_controller->state();
    auto* box = new QWidget;
    box->setObjectName(u"timeline"_s);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(20);
    auto section = [&](const QList<Workout>& list, const QString& title, const QString& symbol, StyleRole color) {
        auto* part = new QWidget(box);
        part->setObjectName(u"timelineSection"_s);
        auto* v = new QVBoxLayout(part);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(10);
        auto* head = new QHBoxLayout;
        auto* icon = new QLabel(part);
        // The picture needs a theme colour while the title takes a style role, so the role is
        // translated here. Any role other than the three named becomes the secondary text colour,
        // which is what "Programate" uses. A section with a new role needs its own case.
        icon->setPixmap(Icons::pixmap(symbol, themeColor(color == StyleRole::Warning ? ThemeColor::Warning
                                                         : color == StyleRole::Info  ? ThemeColor::Info
                                                         : color == StyleRole::Success ? ThemeColor::Success
                                                                                       : ThemeColor::TextSecondary),
                                      18, part->devicePixelRatioF()));
        head->addWidget(icon);
        auto* name = label(localized(title), TextStyle::Headline, part, QFont::DemiBold, color);
        name->setObjectName(u"sectionTitle"_s);
        head->addWidget(name, 1);
        v->addLayout(head);
        QVBoxLayout* inner;
        auto* c = card(part, 14, 8, &inner);
        for (const Workout& w : list) {
            auto* link = workoutRowLink(w, c);
            connect(link, &WorkoutRowLink::workoutChosen, this, &DashboardView::openWorkout);
            inner->addWidget(link);
        }
        v->addWidget(c);
        column->addWidget(part);
    };
    // Treats a missing list and an empty one alike, so no heading stands above an empty card.
    auto present = [](const std::optional<QList<Workout>>& l) { return l && !l->isEmpty(); };
    if (s.data && present(s.data->inProgress))
        section(*s.data->inProgress, u"În desfășurare"_s, u"play.circle.fill"_s, StyleRole::Warning);
    if (s.data && present(s.data->today))
        section(*s.data->today, u"Astăzi"_s, u"sun.max.fill"_s, StyleRole::Info);
    if (s.data && present(s.data->upcoming))
        section(*s.data->upcoming, u"Programate"_s, u"calendar"_s, StyleRole::Secondary);
    // The toggle stays as long as there are finished workouts; only the section under it comes and
    // goes. Whether it is open is kept in the controller's state, because this button is made anew
    // on each build.
    if (s.data && present(s.data->completed)) {
        auto* toggle = new QPushButton(box);
        toggle->setObjectName(u"completedToggle"_s);
        toggle->setText(localized(u"Finalizate recent"_s) + (s.completedOpen ? u"  ▲"_s : u"  ▼"_s));
        toggle->setIcon(Icons::icon(u"checkmark.circle.fill", ThemeColor::Success, 18));
        toggle->setFont(Theme::font(TextStyle::Headline));
        toggle->setFlat(true);
        toggle->setStyleSheet(u"text-align: left;"_s);
        ringWhenFocused(*toggle, 8);
        // The click flips the flag, and the change comes back through refresh() to showState(),
        // which lets this one difference rebuild the home even during a load.
        connect(toggle, &QPushButton::clicked, m_controller, &DashboardController::toggleCompleted);
        column->addWidget(toggle);
        if (s.completedOpen)
            section(*s.data->completed, u"Finalizate recent"_s, u"checkmark.circle.fill"_s, StyleRole::Success);
    }
    return box;
}


void DashboardView::openWorkout(const Workout& workout)
{
    m_services.navigator.open(*m_stack, WorkoutDetailInputs{workout});
}

// A free workout has a screen of its own, opened without an id; others open the execution by id
// and title. A missing isFree counts as not free.
void DashboardView::startWorkout(const Workout& workout)
{
    if (workout.isFree.value_or(false))
        m_services.navigator.open(*m_stack, FreeWorkoutInputs{});
    else
        m_services.navigator.open(*m_stack, ExecutionInputs{workout.id, workoutTitle(workout), std::nullopt, std::nullopt});
}

void DashboardView::openRepeatTarget()
{
    const auto& target = m_controller->state().repeatTarget;
    if (!target)
        return;
    // Copied because the reference points into the state, which the next line empties. Clearing
    // emits repeatChanged, whose slot calls this method again; that inner call finds no target and
    // returns. Opened before it was cleared, the same copy could be opened twice.
    const RepeatTarget copy = *target;
    m_controller->clearRepeatTarget();
    m_services.navigator.open(*m_stack, ExecutionInputs{copy.id, copy.title, std::nullopt, std::nullopt});
}

void DashboardView::showRepeatError()
{
    const auto& error = m_controller->state().repeatError;
    // The error stays in the state while its alert is open, and other repeatChanged signals may
    // arrive meanwhile. The flag keeps them from showing it again.
    if (!error || m_showingRepeatError)
        return;
    m_showingRepeatError = true;
    Alerts::show(this, localized(u"Eroare"_s), *error, {alertOKButton()}, [this](int) {
        m_showingRepeatError = false;
        // Emits repeatChanged and so leads back here, where the error is gone by then and nothing
        // more is shown.
        m_controller->clearRepeatError();
    });
}

} // namespace ztl
