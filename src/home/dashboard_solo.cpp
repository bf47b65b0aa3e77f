// The solo user's home: the greeting, the free workout and the planned one, the week, the key
// figures and the screens behind them.

#include "home/dashboard_view.h"
#include "ui/accessible_parts.h"

#include "api/auth_store.h"
#include "core/formatters.h"
#include "core/interface_language.h"
#include "execution/execution_inputs.h"
#include "free_workout/free_workout_inputs.h"
#include "health/health_inputs.h"
#include "home/home_charts.h"
#include "home/home_logic.h"
#include "home/home_pieces.h"
#include "home/solo_logic.h"
#include "home/solo_screens.h"
#include "home/solo_week_card.h"
#include "platform/broadcasts.h"
#include "platform/clock.h"
#include "progress/progress_inputs.h"
#include "services/services.h"
#include "ui/focus_ring.h"
#include "ui/icons.h"
#include "ui/navigation_stack.h"
#include "ui/navigator.h"
#include "ui/shared_views.h"
#include "ui/theme.h"
#include "ui/two_lines.h"
#include "workouts/workouts_inputs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

using namespace home;

// Fills the column that rebuildContent() made, from the banner down to the goal. Most parts are
// made anew on each build. The week card and the steps banner are members, made once and put into
// each new column, so what they hold outlives the content around them.
void DashboardView::buildSoloHome(QVBoxLayout* column)
{
    QWidget* parent = column->parentWidget();
    column->setSpacing(12);
    const auto& s = m_controller->state();
    auto inset = [column](QWidget* w) { addInset(column, w); };
    inset(soloBanner());
    // A running workout takes the place of the start section, so the home offers either to
    // continue or to begin, not both. A missing isFree counts as not free and gives the title
    // "Antrenament activ".
    if (s.data && s.data->activeWorkout)
        inset(workoutCard(*s.data->activeWorkout, true,
                          localized(s.data->activeWorkout->isFree.value_or(false) ? u"Antrenament liber"_s : u"Antrenament activ"_s)));
    else
        inset(soloSection());

    // The signals are connected only where the card is made. Connected on each build, one click
    // after three builds would open the workout three times.
    if (!m_weekCard) {
        m_weekCard = new SoloWeekCard(m_services.clock);
        connect(m_weekCard, &SoloWeekCard::workoutChosen, this, &DashboardView::openWorkout);
        connect(m_weekCard, &SoloWeekCard::repeatRequested, m_controller, &DashboardController::repeatWorkout);
    }
    // The kept card gets the new figures on each build. The last input is true while no workout is
    // active. The repeatChanged slot in the constructor passes the same three, so a change of the
    // inputs belongs in both places.
    m_weekCard->setInputs(s.soloWorkouts(), s.repeatingID, !(s.data && s.data->activeWorkout));
    inset(m_weekCard);
    inset(kpiRow());

    // Nothing may come back, hence the second check before it is inset. The member then stays null
    // and the next build asks again.
    if (!m_stepsBanner)
        m_stepsBanner = m_services.navigator.make(*this, HealthStepsBannerInputs{});
    if (m_stepsBanner)
        inset(m_stepsBanner);

    auto* progress = new QPushButton(localized(u"Vezi progresul ›"_s), parent);
    progress->setObjectName(u"seeProgress"_s);
    progress->setAccessibleName(spokenText(progress->text()));
    progress->setFont(Theme::font(TextStyle::Subheadline, QFont::DemiBold));
    Theme::setStyleRole(*progress, StyleRole::Plain);
    progress->setStyleSheet(u"text-align: right;"_s);
    ringWhenFocused(*progress, 6);
    // Only posts the wish to see the progress: nothing is pushed on the home's own stack here.
    connect(progress, &QPushButton::clicked, this, [this] { m_services.broadcasts.post(broadcast::goToProgress); });
    inset(progress);
    if (s.data && s.data->goal)
        inset(goalCard(*s.data->goal));
}

QWidget* DashboardView::soloBanner()
{
    const auto& profile = m_services.auth.profile();
    // Gives nothing when no profile is held or the key is absent, so the callers need no check of
    // their own: the first name falls back to an empty text, and heroImageName() takes the missing
    // gender as it is.
    auto text = [&profile](const QString& key) -> std::optional<QString> {
        if (!profile || !profile->contains(key))
            return std::nullopt;
        return profile->value(key).text();
    };
    auto* banner = new SoloHomeBanner(heroImageName(text(u"gender"_s)));
    banner->setObjectName(u"soloBanner"_s);
    banner->setFixedHeight(112);
    auto* column = new QVBoxLayout(banner);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(2);
    // The stretch before the labels takes the spare height and pushes both lines to the bottom of
    // the 112 px banner.
    column->addStretch(1);
    auto* hello = label(greeting(text(u"first_name"_s).value_or(QString())), TextStyle::Title3, banner, QFont::Bold, StyleRole::OnNavy);
    hello->setObjectName(u"greeting"_s);
    column->addWidget(hello);
    column->addWidget(label(soloGreetingSubtitle(m_services.clock.now().date()), TextStyle::Caption, banner, QFont::Normal,
                            StyleRole::OnNavySecondary));
    return banner;
}

// The start section, shown while no workout is active: the free workout button, then the planned
// workout if the dashboard has one. The card is returned without a parent and the caller puts it
// in the column.
QWidget* DashboardView::soloSection()
{
    const auto& s = m_controller->state();
    QVBoxLayout* inner;
    auto* c = card(nullptr, 14, 10, &inner);
    c->setObjectName(u"soloSection"_s);
    inner->addWidget(smallTitle(u"SOLO"_s, c));
    auto* free = prominent(u"ÎNCEPE ANTRENAMENT LIBER"_s, u"bolt.fill"_s, c, 12);
    free->setObjectName(u"startFreeWorkout"_s);
    connect(free, &QPushButton::clicked, this, [this] { m_services.navigator.open(*m_stack, FreeWorkoutInputs{}); });
    inner->addWidget(free);
    if (s.data && s.data->plan) {
        // A copy, because the click handler below outlives this build's view of the state: a later
        // reply replaces the dashboard while this button is still on screen.
        const Workout plan = *s.data->plan;
        auto* link = new QPushButton(c);
        link->setObjectName(u"planCard"_s);
        readAsOneButton(*link);
        link->setAttribute(Qt::WA_StyledBackground);
        Theme::setStyleRole(*link, StyleRole::Card2);
        ringWhenFocused(*link, 10);
        auto* row = new QHBoxLayout(link);
        row->setContentsMargins(10, 10, 10, 10);
        row->setSpacing(10);
        auto* icon = new QLabel(link);
        icon->setPixmap(Icons::pixmap(u"calendar", themeColor(ThemeColor::Info), 18, link->devicePixelRatioF()));
        row->addWidget(icon);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto* t = plainTextLabel(workoutTitle(plan), TextStyle::Subheadline, link, QFont::DemiBold);
        // Ignored keeps a long title from widening the card by its own width: it gets what the
        // icon and "Începe" leave, through the stretch of 1 on the texts.
        t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(t);
        auto* when = plainTextLabel(localized(u"Programat · "_s) + plannedWhen(plan), TextStyle::Caption, link);
        Theme::setStyleRole(*when, StyleRole::Secondary);
        texts->addWidget(when);
        row->addLayout(texts, 1);
        auto* go = plainTextLabel(localized(u"Începe"_s), TextStyle::Subheadline, link, QFont::Bold);
        Theme::setStyleRole(*go, StyleRole::Info);
        row->addWidget(go);
        // A push button takes its size hint from its own text and icon, not from a layout inside
        // it. This one has neither, so without the minimum the two text lines could be cut off.
        link->setMinimumHeight(row->sizeHint().height());
        connect(link, &QPushButton::clicked, this, [this, plan] {
            m_services.navigator.open(*m_stack, ExecutionInputs{plan.id, workoutTitle(plan), std::nullopt, std::nullopt});
        });
        inner->addWidget(link);
    }
    return c;
}

// Four tiles from two sources: weight and calories come from the progress reply, workouts and
// volume from the completed workouts. The local function below builds one tile, and each call
// gives it a text and a chart made from the same series, so figure and curve agree.
QWidget* DashboardView::kpiRow()
{
    const auto& s = m_controller->state();
    // Read once and passed on, so that the tiles agree on the date even when the row is built
    // around midnight.
    const QDate today = m_services.clock.now().date();
    const QList<Workout> history = s.soloWorkouts();
    const QList<double> weights = home::weightSeries(s.prog);
    const QList<qint64> monthly = monthlyWorkoutCounts(history, 6, today);
    const QList<double> volume = weeklyVolume(history, 6, today);
    const QList<double> kcal = home::kcalWeeks(s.prog, today);
    // The bars take doubles and the tile's text takes whole counts, so the counts are kept in both
    // forms.
    QList<double> monthlyValues;
    for (qint64 m : monthly)
        monthlyValues.append(double(m));

    auto* row = new QWidget;
    row->setObjectName(u"kpiRow"_s);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto tile = [&](const QString& name, const QString& title, const KpiTexts& t, QWidget* chart, const QString& hint,
                    SoloHomeDest dest) {
        auto* area = new PressArea(row);
        area->setObjectName(name);
        Theme::setStyleRole(*area, StyleRole::Card);
        readAsOneButton(*area);
        area->setAccessibleDescription(localized(hint));
        // The destination is captured by value: the handler lives as long as the tile, long after
        // this function's locals, which the surrounding lambda holds by reference, are gone.
        area->pressed = [this, dest] { openSoloDestination(dest); };
        // With the width hint ignored and an equal stretch, the tiles share the row evenly
        // whatever their texts. In a row of 400 px the three gaps take 24, each tile gets 94 and
        // its margins leave 76 for the contents.
        area->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto* v = new QVBoxLayout(area);
        v->setContentsMargins(9, 9, 9, 9);
        v->setSpacing(2);
        // Four to a row at 420 px: "Antrenamente" shrinks to fit rather than lose its end.
        auto* head = new TwoLineLabel(area);
        head->setFont(Theme::font(TextStyle::Caption2));
        head->setSingleLine(true);
        head->setShrinkTo(0.7);
        head->setFullText(localized(title));
        Theme::setStyleRole(*head, StyleRole::Secondary);
        v->addWidget(head);
        auto* figure = new QHBoxLayout;
        figure->setSpacing(2);
        auto* value = new FittedFigure(t.value, Theme::font(TextStyle::Headline, QFont::Bold), area);
        value->setObjectName(u"kpiValue"_s);
        figure->addWidget(value);
        if (t.unit) {
            auto* unit = plainTextLabel(*t.unit, TextStyle::Caption2, area);
            unit->setObjectName(u"kpiUnit"_s);
            Theme::setStyleRole(*unit, StyleRole::Secondary);
            figure->addWidget(unit, 0, Qt::AlignBottom);
        }
        figure->addStretch(1);
        v->addLayout(figure);
        // On two lines at most: a change of eleven digits shrinks, then ends in "…".
        auto* change = new TwoLineLabel(area);
        change->setObjectName(u"kpiChange"_s);
        change->setFont(Theme::font(TextStyle::Caption2, QFont::DemiBold));
        change->setWholeWords(true);
        change->setShrinkTo(0.8);
        // An empty change becomes one space, so the label keeps a line of text; its accessible
        // name is still made from the real text. The minimum height below holds the place of the
        // change, so that the charts start level across the tiles.
        change->setFullText(t.change.isEmpty() ? u" "_s : t.change);
        Theme::setStyleRole(*change, StyleRole::Secondary);
        change->setAccessibleName(spokenText(t.change));
        change->setMinimumHeight(26);
        change->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        v->addWidget(change);
        // The caller makes the chart without a parent; from here the tile owns it.
        chart->setParent(area);
        chart->setFixedHeight(26);
        v->addWidget(chart);
        line->addWidget(area, 1);
    };
    tile(u"weightTile"_s, u"Greutate"_s, weightTile(weights), new Sparkline(weights), u"Deschide evoluția greutății"_s,
         SoloHomeDest::Weight);
    tile(u"workoutsTile"_s, u"Antrenamente"_s, workoutsTile(monthly, today), new MiniBars(monthlyValues),
         u"Deschide istoricul antrenamentelor"_s, SoloHomeDest::History);
    tile(u"volumeTile"_s, u"Volum săpt."_s, volumeTile(volume), new Sparkline(volume), u"Deschide volumul pe săptămâni"_s,
         SoloHomeDest::Volume);
    tile(u"kcalTile"_s, u"Calorii săpt."_s, kcalTile(kcal), new Sparkline(kcal), u"Deschide caloriile pe săptămâni"_s,
         SoloHomeDest::Kcal);
    return row;
}

// Opens what a tile stands for. The state is read at the press, not when the tile was built, so
// the screen gets the newest replies even if the tile still shows older ones.
void DashboardView::openSoloDestination(SoloHomeDest dest)
{
    const auto& s = m_controller->state();
    const QDate today = m_services.clock.now().date();
    switch (dest) {
    case SoloHomeDest::Weight: {
        // No progress and progress without weights both give an empty list: the screen opens all
        // the same. The callback passed with it lets that screen have the home loaded again.
        const auto weights = s.prog ? s.prog->weights.value_or(QList<WeightMeasurement>()) : QList<WeightMeasurement>();
        m_services.navigator.open(*m_stack, MeasurementDetailInputs{soloWeightMetric(weights), [this] { m_controller->load(); }});
        break;
    }
    case SoloHomeDest::History:
        m_services.navigator.open(*m_stack, WorkoutsListInputs{{.historyOnly = true, .trainerOnly = false}});
        break;
    case SoloHomeDest::Volume: {
        // Made here and pushed directly, without the navigator. A workout chosen in it goes
        // through openWorkout() to the same stack, so its details open above the volume and going
        // back returns there.
        auto* screen = new SoloVolumeView(s.soloWorkouts(), today);
        connect(screen, &SoloVolumeView::workoutChosen, this, &DashboardView::openWorkout);
        m_stack->push(screen, localized(u"Volum"_s));
        break;
    }
    case SoloHomeDest::Kcal:
        // As with the weights, missing points open the screen with an empty list.
        m_stack->push(new SoloKcalView(s.prog ? s.prog->chartKcal.value_or(QList<KcalPoint>()) : QList<KcalPoint>(), today),
                      localized(u"Calorii"_s));
        break;
    }
}

} // namespace ztl
