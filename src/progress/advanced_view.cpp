// The advanced analytics screen: its load and states, and the five sections drawn from the
// reply (comparison, strength, muscle balance, consistency with the heatmap, plateaus).
#include "core/formatters.h"
#include "core/interface_language.h"
#include "core/number_text.h"
#include "platform/clock.h"
#include "progress/progress_operations.h"
#include "progress/progress_screens.h"
#include "progress/progress_views.h"
#include "services/exercise_library.h"
#include "services/services.h"
#include "ui/accessible_parts.h"
#include "ui/busy_indicator.h"
#include "ui/navigation_stack.h"
#include "ui/refresh_button.h"
#include "ui/shared_views.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace ztl::progress {

AdvancedProgressController::AdvancedProgressController(APIClient& api, ExerciseLibrary& library, QObject* parent)
    : QObject(parent), m_api(api), m_library(library)
{
}

// Works in two callbacks, the server's reply and then the exercise library, and emits changed at
// the start and at the end. With data already held the phase stays Ready and only refreshing is
// set, so the old content remains on screen meanwhile. An error from an earlier load is kept until
// a load succeeds.
void AdvancedProgressController::load()
{
    m_state.phase = m_state.data ? LoadPhase::Ready : LoadPhase::Loading;
    m_state.refreshing = m_state.data.has_value();
    emit changed();
    progressAdvanced(m_api, this, [this](Result<AdvancedProgress> r) {
        // Both outcomes finish here, after data or error has been written: the view reads the
        // state while changed is being emitted.
        const auto end = [this] {
            m_state.phase = LoadPhase::Ready;
            m_state.refreshing = false;
            emit changed();
        };
        if (!r) {
            // Data from an earlier load is left in place, and advancedState then shows it in
            // preference to this error.
            m_state.error = r.error().errorDescription();
            return end();
        }
        // The server names an exercise in Romanian: shown once the library names it.
        auto data = std::make_shared<AdvancedProgress>(std::move(*r));
        // The reply is held by a shared pointer because the callback needs it after this
        // function's local is gone, and because a lambda that is not mutable could not rename
        // entries in a reply captured by value.
        m_library.use(this, [this, data, end](const QList<LibraryExercise>& library) {
            const QHash<qint64, QString> names = libraryNames(library);
            for (AdvancedProgress::Strength& s : data->strength)
                nameAsLibrary(s.name, s.id, names);
            for (AdvancedProgress::Plateau& p : data->plateaus)
                nameAsLibrary(p.name, p.id, names);
            // The renamed reply replaces the old one whole, so the view never draws a reply with
            // only part of its names matched.
            m_state.data = std::move(*data);
            m_state.error.reset();
            end();
        });
    });
}

namespace {

// A small line of values, painted: the strength estimates of one exercise.
class MiniChart final : public QWidget {
public:
    MiniChart(QList<double> values, QWidget* parent) : QWidget(parent), m_values(std::move(values)) { setFixedHeight(56); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Without this return minmax_element would give end iterators, which the span below
        // dereferences.
        if (m_values.isEmpty())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto [lo, hi] = std::minmax_element(m_values.cbegin(), m_values.cend());
        // A flat series has a span of 0. Dividing by 1 instead puts its points on the bottom edge.
        const double span = *hi - *lo > 0 ? *hi - *lo : 1;
        // The inset of 4 holds the dots at the edges: a radius of 2.5 plus half of the 2-wide pen
        // reaches 3.5.
        const QRectF r = QRectF(rect()).adjusted(4, 4, -4, -4);
        auto at = [&](qsizetype i) {
            // Points are spaced evenly by index, whatever time lies between them. A single point
            // is centred, as size - 1 would divide by zero. For y, the values 80, 90 and 100 in a
            // plot 48 high put 90 at 24 above the bottom.
            const double x = m_values.size() == 1 ? r.center().x() : r.left() + r.width() * double(i) / double(m_values.size() - 1);
            return QPointF(x, r.bottom() - (m_values.at(i) - *lo) / span * r.height());
        };
        QPainterPath line(at(0));
        for (qsizetype i = 1; i < m_values.size(); ++i)
            line.lineTo(at(i));
        p.setPen(QPen(Color::ztlAccent(), 2));
        p.drawPath(line);
        // Set only after the line is drawn: drawPath fills with the current brush, which would
        // colour the area between the line and its chord.
        p.setBrush(Color::ztlAccent());
        for (qsizetype i = 0; i < m_values.size(); ++i)
            p.drawEllipse(at(i), 2.5, 2.5);
    }

private:
    QList<double> m_values;
};

// A capsule track with a filled part: one muscle group's sets against the largest.
class CapsuleBar final : public QWidget {
public:
    CapsuleBar(double fraction, ThemeColor color, QWidget* parent) : QWidget(parent), m_fraction(fraction), m_color(color)
    {
        setFixedHeight(8);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Color::ztlCard2());
        p.drawRoundedRect(rect(), 4, 4);
        // The clamp keeps the filled part inside the track for any fraction passed in. At 0.5 a
        // bar 200 wide is filled to 100, and at 0 only the track is drawn.
        const double w = width() * std::clamp(m_fraction, 0.0, 1.0);
        if (w > 0) {
            p.setBrush(themeColor(m_color).resolve());
            p.drawRoundedRect(QRectF(0, 0, w, height()), 4, 4);
        }
    }

private:
    double m_fraction;
    ThemeColor m_color;
};

// Workouts per week as bars, painted; no axis labels.
class WeekBars final : public QWidget {
public:
    WeekBars(QList<qint64> counts, QWidget* parent) : QWidget(parent), m_counts(std::move(counts)) { setFixedHeight(90); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_counts.isEmpty())
            return;
        // The floor of 1 keeps the division defined when all weeks are 0, and the bars then have
        // no height.
        const qint64 top = std::max<qint64>(1, *std::max_element(m_counts.cbegin(), m_counts.cend()));
        const double slot = double(width()) / double(m_counts.size());
        p.setPen(Qt::NoPen);
        p.setBrush(Color::ztlAccent());
        for (qsizetype i = 0; i < m_counts.size(); ++i) {
            // Heights are relative to the busiest week, with 4 pixels left free above it: at
            // height 90 and a top of 4, a week with 2 workouts gets 86 * 2 / 4 = 43.
            const double h = (height() - 4) * double(m_counts.at(i)) / double(top);
            // Each bar takes the middle 70% of its slot, so 15% on either side forms the gap to
            // its neighbours.
            p.drawRoundedRect(QRectF(i * slot + slot * 0.15, height() - h, slot * 0.7, h), 3, 3);
        }
    }

private:
    QList<qint64> m_counts;
};

// Title and subtitle are localized here, so callers pass the Romanian source text and must not
// localize it first.
QWidget* sectionCard(const QString& title, const QString& symbol, const std::optional<QString>& subtitle, QWidget* parent)
{
    auto* c = card(parent);
    cardLayout(c)->addWidget(cardTitle(localized(title), symbol, c));
    if (subtitle) {
        auto* s = coloredLabel(localized(*subtitle), TextStyle::Caption, ThemeColor::TextSecondary, c);
        s->setWordWrap(true);
        cardLayout(c)->addWidget(s);
    }
    return c;
}

// The cast is unchecked: pass only widgets that came from sectionCard.
QVBoxLayout* bodyOf(QWidget* section)
{
    return cardLayout(static_cast<QFrame*>(section));
}

QLabel* emptyText(const QString& text, QWidget* parent)
{
    auto* l = coloredLabel(localized(text), TextStyle::Subheadline, ThemeColor::TextSecondary, parent);
    l->setWordWrap(true);
    return l;
}

QWidget* compareSection(const AdvancedProgress::Compare& compare, QWidget* parent)
{
    QWidget* s = sectionCard(u"Ultimele 30 de zile"_s, u"arrow.left.arrow.right"_s, u"față de cele 30 dinainte"_s, parent);
    s->setObjectName(u"compareSection"_s);
    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    int i = 0;
    for (const CompareTile& t : compareTiles(compare)) {
        // The title is already localized by compareTiles, so it goes in as it is, unlike the
        // section titles.
        auto* tile = statTile(t.title, t.value, ThemeColor::Text, s);
        tile->setObjectName(u"compareTile%1"_s.arg(i));
        if (t.change) {
            auto* change = coloredLabel(*t.change, TextStyle::Caption, t.changeColor, tile, QFont::DemiBold);
            change->setObjectName(u"compareChange"_s);
            tile->layout()->addWidget(change);
        }
        // Two tiles to a row: index 3 lands in row 1, column 1.
        grid->addWidget(tile, i / 2, i % 2);
        ++i;
    }
    bodyOf(s)->addLayout(grid);
    return s;
}

QWidget* strengthSection(const QList<AdvancedProgress::Strength>& strength, QWidget* parent)
{
    QWidget* s = sectionCard(u"Forță estimată (1RM)"_s, u"bolt.fill"_s,
                             u"Estimare după formula Epley, din seriile tale cu 1–12 repetări."_s, parent);
    s->setObjectName(u"strengthSection"_s);
    if (strength.isEmpty())
        bodyOf(s)->addWidget(emptyText(u"Încă nu avem destule date: completează același exercițiu în cel puțin 2 antrenamente, cu greutate și 1–12 repetări."_s, s));
    // With an empty list this loop does nothing, and the card holds only the explanation added
    // above.
    for (qsizetype i = 0; i < strength.size(); ++i) {
        const auto& e = strength.at(i);
        auto* head = new QHBoxLayout;
        // The stretch of 1 gives the name the spare width and pushes the estimate and its change
        // to the right edge.
        head->addWidget(plainTextLabel(e.name, TextStyle::Subheadline, s, QFont::DemiBold), 1);
        head->addWidget(plainTextLabel(formatDecimal(e.current) + u" kg"_s, TextStyle::Subheadline, s, QFont::Bold));
        head->addWidget(coloredLabel(strengthChangeText(e.changePct), TextStyle::Caption, strengthChangeColor(e.changePct), s,
                                     QFont::DemiBold));
        bodyOf(s)->addLayout(head);
        QList<double> values;
        for (const auto& p : e.series)
            values.append(p.e1rm);
        bodyOf(s)->addWidget(new MiniChart(values, s));
        bodyOf(s)->addWidget(coloredLabel(localized(u"Cel mai bun"_s) + u": "_s + formatDecimal(e.best) + u" kg"_s,
                                          TextStyle::Caption2, ThemeColor::TextSecondary, s));
        // Dividers stand only between exercises, so the last one gets none.
        if (i + 1 < strength.size()) {
            auto* line = new QFrame(s);
            line->setFrameShape(QFrame::HLine);
            line->setObjectName(u"strengthDivider"_s);
            bodyOf(s)->addWidget(line);
        }
    }
    return s;
}

QWidget* muscleSection(const QList<AdvancedProgress::Group>& groups, QWidget* parent)
{
    QWidget* s = sectionCard(u"Echilibru muscular"_s, u"figure.arms.open"_s, u"Seturi pe grupă musculară în ultimele 4 săptămâni."_s,
                             parent);
    s->setObjectName(u"muscleSection"_s);
    if (groups.isEmpty())
        bodyOf(s)->addWidget(emptyText(u"Fără seturi finalizate încă."_s, s));
    // All bars share this one scale, so their lengths can be compared across groups: with a
    // largest count of 20, a group of 5 fills a quarter and the largest fills its track.
    const qint64 top = maxSets(groups);
    for (const auto& g : groups) {
        auto* head = new QHBoxLayout;
        head->addWidget(plainTextLabel(muscleGroupName(g.group), TextStyle::Subheadline, s));
        if (const auto badge = muscleBadge(g.status)) {
            auto* b = coloredLabel(*badge, TextStyle::Caption2, ThemeColor::Warning, s, QFont::Bold);
            b->setObjectName(u"muscleBadge"_s);
            head->addWidget(b);
        }
        // Placed after the optional badge, the stretch keeps the badge beside the name and the
        // count at the right edge, with or without a badge.
        head->addStretch(1);
        head->addWidget(plainTextLabel(QString::number(g.sets4w), TextStyle::Subheadline, s, QFont::Bold));
        bodyOf(s)->addLayout(head);
        bodyOf(s)->addWidget(new CapsuleBar(double(g.sets4w) / double(top), muscleBarColor(g.status), s));
    }
    return s;
}

QWidget* consistencySection(const AdvancedProgress::Consistency& c, const QDateTime& now, QWidget* parent)
{
    QWidget* s = sectionCard(u"Consistență"_s, u"calendar"_s, std::nullopt, parent);
    s->setObjectName(u"consistencySection"_s);
    const ConsistencyTexts t = consistencyTexts(c);
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(10);
    tiles->addWidget(statTile(localized(u"Pe săptămână"_s), t.perWeek, ThemeColor::Text, s), 1);
    tiles->addWidget(statTile(localized(u"Serie curentă"_s), t.currentStreak, ThemeColor::Text, s), 1);
    tiles->addWidget(statTile(localized(u"Cea mai bună serie"_s), t.bestStreak, ThemeColor::Text, s), 1);
    bodyOf(s)->addLayout(tiles);
    QList<qint64> weeks;
    for (const auto& w : c.weeks)
        weeks.append(w.sessions);
    bodyOf(s)->addWidget(new WeekBars(weeks, s));
    bodyOf(s)->addWidget(coloredLabel(localized(u"Activitate pe 12 luni"_s), TextStyle::Caption, ThemeColor::TextSecondary, s));
    // The cells are fixed when the section is built, so a new day shows up in the heatmap only
    // after the next refresh() builds the section again.
    bodyOf(s)->addWidget(new ActivityHeatmap(heatmapCells(c.days, now), s));
    return s;
}

QWidget* plateausSection(const QList<AdvancedProgress::Plateau>& plateaus, QWidget* parent)
{
    QWidget* s = sectionCard(u"Platouri"_s, u"chart.line.flattrend.xyaxis"_s, u"Exerciții fără progres de cel puțin 4 săptămâni."_s,
                             parent);
    s->setObjectName(u"plateausSection"_s);
    if (plateaus.isEmpty()) {
        bodyOf(s)->addWidget(emptyText(u"Niciun platou — continuă tot așa!"_s, s));
        // Leaves before the advice below, which is meant only for a list with plateaus in it.
        return s;
    }
    for (const auto& p : plateaus) {
        auto* row = new QHBoxLayout;
        row->addWidget(plainTextLabel(p.name, TextStyle::Subheadline, s, QFont::DemiBold), 1);
        row->addWidget(coloredLabel(plateauText(p.weeks), TextStyle::Caption, ThemeColor::Warning, s));
        bodyOf(s)->addLayout(row);
    }
    auto* advice = emptyText(u"Încearcă să crești greutatea, repetările sau să schimbi varianta."_s, s);
    // emptyText is reused for its colour and word wrap, and its Subheadline font is replaced here
    // by the smaller caption style.
    advice->setFont(Theme::font(TextStyle::Caption));
    bodyOf(s)->addWidget(advice);
    return s;
}

} // namespace

ActivityHeatmap::ActivityHeatmap(QList<HeatCell> cells, QWidget* parent) : QWidget(parent), m_cells(std::move(cells))
{
    setObjectName(u"activityHeatmap"_s);
    setFixedHeight(65);
    // Painted: the screen reader gets the months' workouts, first to last.
    QList<double> months;
    // A default QDate is invalid and differs from any real first of the month, so the first cell
    // always opens a sum before months.last() is used.
    QDate month;
    // This relies on the cells running in day order: a new sum starts whenever the month changes,
    // even inside a column, so 31 March and 1 April of the same week are counted apart.
    for (const HeatCell& c : std::as_const(m_cells)) {
        const QDate first(c.day.year(), c.day.month(), 1);
        if (first != month) {
            month = first;
            months.append(0);
        }
        // A day still to come has no count and adds 0, though it can open a month of its own.
        months.last() += double(c.count.value_or(0));
    }
    setAccessibleName(localized(u"Antrenamente pe lună"_s));
    setAccessibleDescription(trendText(months, [](double v) { return QString::number(qint64(v)); }));
}

// Derived from the current width on each call, so the grid follows a resize without any stored
// size.
double ActivityHeatmap::cellSide() const
{
    return heatmapCellSide(width());
}

void ActivityHeatmap::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double side = cellSide();
    for (qsizetype i = 0; i < m_cells.size(); ++i) {
        const auto opacity = heatCellAccentOpacity(m_cells.at(i));
        if (!opacity)
            continue; // a day still to come stays transparent
        // An opacity of 0 does not mean invisible here: it marks a day without a workout, painted
        // in the second card colour at its own alpha. Only the accent squares get their alpha
        // changed below.
        QColor fill = *opacity == 0 ? Color::ztlCard2() : Color::ztlAccent();
        if (*opacity > 0)
            fill.setAlphaF(float(*opacity));
        p.setBrush(fill);
        // Undoes the column-by-column order of heatmapCells: index 15 is column 2, row 1, the
        // Tuesday of the third week.
        const int column = int(i / kHeatRows), row = int(i % kHeatRows);
        // The step of side + 2 uses the same gap that heatmapCellSide subtracts from the width, so
        // the two must change together.
        p.drawRoundedRect(QRectF(column * (side + 2), row * (side + 2), side, side), 1.5, 1.5);
    }
}

AdvancedProgressView::AdvancedProgressView(Services& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_controller(new AdvancedProgressController(services.api, services.exerciseLibrary, this))
{
    setObjectName(u"AdvancedProgressView"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_area = new QStackedWidget(this);
    // The order of the pages matters, because refresh() selects them by index: the loading page is
    // 0 and the holder, filled anew for the other states, is 1.
    m_area->addWidget(loadingStateView(m_area));
    m_holder = new QWidget(m_area);
    m_holder->setLayout(new QVBoxLayout);
    m_holder->layout()->setContentsMargins(0, 0, 0, 0);
    m_area->addWidget(m_holder);
    QWidget* items = NavigationStack::barItems(*this);
    m_reload = new RefreshButton(this, [this] { m_controller->load(); }, items);
    items->layout()->addWidget(m_reload);
    column->addWidget(items, 0, Qt::AlignRight);
    column->addWidget(m_area);
    // Connected before any load can start, since the first one comes from showEvent, so the view
    // misses no change of state.
    connect(m_controller, &AdvancedProgressController::changed, this, &AdvancedProgressView::refresh);
}

void AdvancedProgressView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each appearance loads (coming back from a pushed screen too); a window restored does not.
    if (!event->spontaneous())
        m_controller->load();
}

// Redraws the screen from the controller's state on each changed signal. Apart from Loading, each
// state empties the holder and builds its widgets again, so pointers to them must not be kept
// between calls. A reload over held data does this twice, once when it starts and once when it
// ends.
void AdvancedProgressView::refresh()
{
    const AdvancedState_& s = m_controller->state();
    m_reload->setRefreshing(s.refreshing);
    // hasData is read only behind the check for data, because there is no reply to ask before the
    // first success.
    const AdvancedState state = advancedState(s.phase == LoadPhase::Loading, s.data.has_value(), s.data && s.data->hasData, s.error.has_value());
    if (state == AdvancedState::Loading) {
        m_area->setCurrentIndex(0);
        return;
    }
    // The old widgets have to go first, or the new state would be added to the layout beneath the
    // previous one.
    clearLayout(m_holder->layout());
    m_area->setCurrentIndex(1);
    if (state == AdvancedState::Failed) {
        // The error can be dereferenced because advancedState returns Failed only when one is set.
        // The retry runs the same load(), which shows the loading page again since no data is
        // held.
        auto* e = errorStateView(*s.error, [this] { m_controller->load(); }, m_holder);
        e->setObjectName(u"advancedError"_s);
        m_holder->layout()->addWidget(e);
        return;
    }
    if (state == AdvancedState::Empty) {
        auto* e = new EmptyStateView(u"chart.bar.xaxis"_s, localized(u"Progres avansat"_s),
                                     localized(u"Nicio dată încă. Termină câteva antrenamente ca să vezi analizele."_s),
                                     std::nullopt, {}, m_holder);
        e->setObjectName(u"advancedEmpty"_s);
        m_holder->layout()->addWidget(e);
        return;
    }
    // What remains is Nothing, neither loading nor holding a reply or an error: the holder stays
    // blank.
    if (state != AdvancedState::Content)
        return;
    auto* scroll = columnScroll(m_holder);
    scroll->setObjectName(u"advancedContent"_s);
    auto* content = new QWidget(scroll);
    auto* sections = new QVBoxLayout(content);
    sections->setContentsMargins(16, 16, 16, 16);
    sections->setSpacing(14);
    // Content is returned only with a reply held, so the dereference is valid. The sections copy
    // what they paint into their own widgets and do not depend on this reference afterwards.
    const AdvancedProgress& a = *s.data;
    sections->addWidget(compareSection(a.compare, content));
    sections->addWidget(strengthSection(a.strength, content));
    sections->addWidget(muscleSection(a.muscles.groups, content));
    // The time comes from the services' clock, and it decides which week is the heatmap's last
    // column and which days are still to come.
    sections->addWidget(consistencySection(a.consistency, m_services.clock.now(), content));
    sections->addWidget(plateausSection(a.plateaus, content));
    // Takes up the spare height, so that short sections stay at the top instead of being spread
    // apart.
    sections->addStretch(1);
    // Handed over once its layout is in place, as QScrollArea needs in order to size the content.
    scroll->setWidget(content);
    m_holder->layout()->addWidget(scroll);
}

} // namespace ztl::progress
