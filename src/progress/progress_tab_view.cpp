/*
 * Builds the progress tab: a bar with reload and add buttons over three stacked pages for loading,
 * error and content. Showing the tab, closing the add sheet or an import of weights makes the
 * controller load; its figuresChanged signal rebuilds the tiles and cards, and the changed signal
 * after it picks the page and redraws the chart. Costly steps wait as bits in m_later and a zero
 * timer runs them one per turn of the event loop. Rows and buttons push further screens on the
 * navigation stack, and the two measurement screens stay connected to the controller, so later
 * loads reach them while open.
 */
#include "progress/progress_tab_view.h"

#include "core/interface_language.h"
#include "platform/broadcasts.h"
#include "platform/clock.h"
#include "platform/health_kit_manager.h"
#include "progress/progress_inputs.h"
#include "progress/progress_screens.h"
#include "progress/progress_views.h"
#include "services/services.h"
#include "ui/accessible_parts.h"
#include "ui/busy_indicator.h"
#include "ui/refresh_button.h"
#include "ui/focus_ring.h"
#include "ui/icons.h"
#include "ui/navigation_stack.h"
#include "ui/navigator.h"
#include "ui/shared_views.h"

#include <QGridLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

namespace progress {

namespace {

// The button shows only a symbol, so the label serves twice: as the name a screen reader speaks
// and as the tooltip. The caller connects the click.
QToolButton* barButton(const QString& name, const QString& symbol, const QString& label, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(Icons::icon(symbol, ThemeColor::Accent, 22));
    b->setIconSize(QSize(22, 22));
    b->setAutoRaise(true);
    b->setAccessibleName(label);
    b->setToolTip(label);
    return b;
}

// The entry card of the advanced analytics: a button painted with its fixed gradient (the
// same in both appearances), white texts over it.
class AdvancedProgressCard final : public QPushButton {
public:
    explicit AdvancedProgressCard(QWidget* parent) : QPushButton(parent)
    {
        setObjectName(u"advancedProgressCard"_s);
        setMinimumHeight(76);
        setCursor(Qt::PointingHandCursor);
        // The texts are only painted, never set on the button, so a screen reader would find none
        // without these two.
        setAccessibleName(localized(u"Progres avansat"_s));
        setAccessibleDescription(localized(u"Forță, echilibru muscular, consistență."_s));
    }
    QSize sizeHint() const override { return {320, 76}; }

protected:
    // Replaces the style's drawing of the button altogether, which is why the focus ring has to be
    // painted here too, last and over the fill.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fill(rect().topLeft(), rect().bottomRight());
        fill.setColorAt(0, QColor::fromRgbF(0.55f, 0.24f, 0.78f));
        fill.setColorAt(1, QColor::fromRgbF(0.01f, 0.41f, 0.63f));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(rect(), 14, 14);
        // The wide right inset keeps the texts clear of the chevron, which starts 30 px from the
        // right edge, 6 px beyond where the texts end.
        const QRect inner = rect().adjusted(16, 12, -36, -12);
        p.setPen(Color::onFill());
        p.setFont(Theme::font(TextStyle::Headline));
        const int titleHeight = p.fontMetrics().height();
        // Drawing text at a point puts its baseline there, so the ascent is added to make the
        // title's top meet the inner rectangle's. The title's height was measured before the font
        // changes, because the second text starts below it.
        p.drawText(inner.topLeft() + QPoint(0, p.fontMetrics().ascent()), localized(u"Progres avansat"_s));
        QColor soft = Color::onFill();
        soft.setAlphaF(0.9f);
        p.setPen(soft);
        p.setFont(Theme::font(TextStyle::Subheadline));
        p.drawText(inner.adjusted(0, titleHeight + 4, 0, 0), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                   localized(u"Forță, echilibru muscular, consistență."_s));
        soft.setAlphaF(0.8f);
        // Half the symbol's 16 px is taken off the middle to centre it: at the minimum height of
        // 76 its top is at 38 - 8 = 30.
        p.drawPixmap(QPoint(width() - 30, height() / 2 - 8), Icons::pixmap(u"chevron.right", soft, 16, devicePixelRatioF()));
        paintFocusRingIfFocused(p, *this, QRectF(rect()).adjusted(1, 1, -1, -1), 14);
    }
};

} // namespace

// Creates every lasting part once: the pages, the pickers, the chart's card and the empty layouts
// for tiles and cards, which rebuildSections() fills. The controller gets the services' clock as a
// function, so each build of figures asks for the current moment.
ProgressContentView::ProgressContentView(Services& services, QWidget* parent)
    : QWidget(parent), m_services(services),
      m_controller(new ProgressTabController(services.api, services.exerciseLibrary, [&services] { return services.clock.now(); }, this))
{
    setObjectName(u"ProgressContentView"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 8, 12, 4);
    bar->addWidget(plainTextLabel(localized(u"Progres"_s), TextStyle::Title2, this, QFont::Bold), 1);
    m_reload = new RefreshButton(this, [this] { m_controller->load(); });
    bar->addWidget(m_reload);
    auto* add = barButton(u"addMeasurements"_s, u"plus"_s, localized(u"Adaugă măsurători"_s), this);
    connect(add, &QToolButton::clicked, this, &ProgressContentView::openAddSheet);
    bar->addWidget(add);
    column->addLayout(bar);

    m_area = new QStackedWidget(this);
    // The order in which pages are added is their index, and refresh() selects by number: 0
    // loading, 1 error, 2 content.
    m_area->addWidget(loadingStateView(m_area));
    m_errorHolder = new QWidget(m_area);
    m_errorHolder->setLayout(new QVBoxLayout);
    m_area->addWidget(m_errorHolder);

    auto* scroll = columnScroll(m_area);
    scroll->setObjectName(u"progressContent"_s);
    auto* content = new QWidget(scroll);
    auto* stackLayout = new QVBoxLayout(content);
    stackLayout->setContentsMargins(16, 16, 16, 16);
    stackLayout->setSpacing(14);
    auto* advanced = new AdvancedProgressCard(content);
    connect(advanced, &QPushButton::clicked, this, [this] {
        if (auto* stack = NavigationStack::of(this))
            stack->push(new AdvancedProgressView(m_services), localized(u"Progres avansat"_s));
    });
    stackLayout->addWidget(advanced);
    QStringList periods;
    for (Period p : allPeriods())
        periods.append(localized(periodRawValue(p)));
    // The choice is an index both ways: int(period) marks the current one and
    // allPeriods().value(i) turns a click back into a period. The enum's values and the order of
    // allPeriods() must therefore stay the same.
    stackLayout->addWidget(segmentedPicker(u"periodPicker"_s, localized(u"Perioadă"_s), periods,
                                           int(m_controller->state().period), content,
                                           [this](int i) {
                                               // Set before the controller is told, because with a
                                               // short history the new chart may be drawn inside
                                               // that very call.
                                               m_tellChart = true;
                                               m_controller->setPeriod(allPeriods().value(i));
                                           }));
    m_tiles = new QVBoxLayout;
    stackLayout->addLayout(m_tiles);
    // The position is the chart number that rebuildChart() switches on: 0 weight, 1 volume, 2
    // calories, 3 fat. Reordering the labels means reordering the cases there. A choice emits only
    // `changed`, so the tiles and cards are left alone.
    stackLayout->addWidget(segmentedPicker(u"chartPicker"_s, localized(u"Grafic"_s),
                                           {localized(u"Greutate"_s), localized(u"Volum"_s), localized(u"Calorii"_s),
                                            localized(u"Grăsime"_s)},
                                           0, content, [this](int i) {
                                               m_tellChart = true;
                                               m_controller->setChart(i);
                                           }));
    auto* chartCard = card(content);
    chartCard->setObjectName(u"chartCard"_s);
    // The chart's text alternative is the card's, and Tab reaches it (rebuildChart()).
    readAsFacts(*chartCard, QString(), {});
    ringWhenFocused(*chartCard, 16);
    m_chartCard = chartCard;
    m_chartTitle = plainTextLabel(QString(), TextStyle::Headline, chartCard, QFont::DemiBold);
    cardLayout(chartCard)->addWidget(m_chartTitle);
    m_chart = new ChartHost(chartCard);
    cardLayout(chartCard)->addWidget(m_chart);
    stackLayout->addWidget(chartCard);
    m_sections = new QVBoxLayout;
    m_sections->setSpacing(14);
    stackLayout->addLayout(m_sections);
    stackLayout->addStretch(1);
    scroll->setWidget(content);
    m_area->addWidget(scroll);
    column->addWidget(m_area, 1);

    // (A timer, not a queued call: queued calls run in the same batch as the cards' own events.)
    m_laterTimer = new QTimer(this);
    // One shot runs one step; runLater() starts the timer again while steps remain.
    m_laterTimer->setSingleShot(true);
    m_laterTimer->setInterval(0);
    connect(m_laterTimer, &QTimer::timeout, this, &ProgressContentView::runLater);
    services.broadcasts.observe(broadcast::weightsImported, this, [this] { m_controller->load(); });
    // The controller emits figuresChanged before `changed`, so rebuildSections() has already
    // decided what m_later holds when refresh() reads it. With the signals the other way round,
    // the chart of a long history would be drawn before its cards.
    connect(m_controller, &ProgressTabController::changed, this, &ProgressContentView::refresh);
    connect(m_controller, &ProgressTabController::figuresChanged, this, &ProgressContentView::rebuildSections);
    // Nothing is loaded yet, so this brings up the loading page.
    refresh();
}

// Loads on each show, not just the first, so coming back to the tab fetches fresh data while the
// record already held stays in view.
void ProgressContentView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The chart comes with the figures: its libraries are mapped while they load.
    preloadChartsModule();
    m_controller->load();
}

void ProgressContentView::openAddSheet()
{
    // The sheet may close after the tab is gone, so the callback holds the controller through a
    // QPointer, which turns null when it is destroyed.
    m_services.navigator.open(*this, MeasurementFormSheetInputs{
                                         .clientID = {}, .clientName = {}, .editWeight = {}, .editBody = {},
                                         .closed = [guard = QPointer(m_controller)] {
                                             if (guard)
                                                 guard->load();
                                         }});
}

// Chooses the page from the state. Loading and error take over the tab only while there is no
// data; a later load that fails leaves the earlier content up.
void ProgressContentView::refresh()
{
    const ProgressTabState& s = m_controller->state();
    m_reload->setRefreshing(s.refreshing);
    if (s.phase == LoadPhase::Loading && !s.data) {
        m_area->setCurrentIndex(0);
        return;
    }
    if (s.error && !s.data) {
        // The error view is built anew each time because its text may differ, and the previous one
        // is removed first so that they do not pile up.
        clearLayout(m_errorHolder->layout());
        auto* empty = errorStateView(*s.error, [this] { m_controller->load(); }, m_errorHolder);
        empty->setObjectName(u"progressError"_s);
        m_errorHolder->layout()->addWidget(empty);
        m_area->setCurrentIndex(1);
        return;
    }
    m_area->setCurrentIndex(2);
    // The process's first chart (Qt Charts' start, its first scene) comes a turn after the
    // cards, so that the two do not stall one frame together.
    if (!m_later && m_chart->chart())
        return rebuildChart();
    // Reached when no chart exists yet or a step is still waiting. The bit is added to those
    // already set: with LaterCards pending, the cards run in the next turn and the chart in the
    // one after.
    m_later |= LaterChart;
    m_laterTimer->start();
}

void ProgressContentView::runLater()
{
    // Does a single step per call, cards before chart. Each bit is cleared before its work starts,
    // so a request made during that work is kept for another turn. With no bits set, a late
    // timeout does nothing.
    if (m_later & LaterCards) {
        m_later &= ~LaterCards;
        rebuildCards();
    } else if (m_later & LaterChart) {
        m_later &= ~LaterChart;
        rebuildChart();
    }
    if (m_later)
        m_laterTimer->start();
}

// Draws the chosen series in its own form: lines for weight and fat, bars for volume and calories.
// Every path also refreshes what a screen reader gets, so the drawn and the spoken chart stay in
// step.
void ProgressContentView::rebuildChart()
{
    const int chart = m_controller->state().chart;
    const TabSeries& s = m_controller->figures().series;
    m_chartTitle->setText(chartTitle(chart));
    // A chart number other than 0, 1 or 2 falls through to fat, here and in the choice of form
    // below; the two chains must agree.
    const QList<ChartPoint>& points = chart == 0 ? s.weight : chart == 1 ? s.volume : chart == 2 ? s.kcal : s.fat;
    if (points.isEmpty())
        m_chart->showEmpty(chartEmptyTexts(chart, m_services.health.isHealthDataAvailable()));
    else if (chart == 0)
        m_chart->showLine(points, u"kg"_s);
    else if (chart == 1)
        m_chart->showBars(points, ThemeColor::Accent, u"kg"_s);
    else if (chart == 2)
        m_chart->showBars(points, ThemeColor::Warning, u"kcal"_s);
    else
        m_chart->showLinePoints(points, ThemeColor::Warning, u"%"_s);
    // Read as its title and what it shows: the values and their trend, or why it is empty.
    const ChartReading& reading = m_chart->reading();
    const EmptyTexts empty = chartEmptyTexts(chart, m_services.health.isHealthDataAvailable());
    const QStringList facts = points.isEmpty() ? QStringList{empty.title, empty.message}
                                               : QStringList{reading.name, reading.description};
    // This must come before the announcement, which reads the card's accessible name and
    // description back. The flag is cleared as it is read, so one choice is announced once and a
    // later reload stays silent.
    readAsFacts(*m_chartCard, chartTitle(chart), facts);
    // A period or a chart the person chose is told by the chart it brings, not only by the choice.
    if (std::exchange(m_tellChart, false))
        announce(*m_chartCard, m_chartCard->accessibleName() + u". "_s + m_chartCard->accessibleDescription());
}

// Runs whenever a build of figures lands. The tiles and the growth card are rebuilt each time; the
// records and measurements go through rebuildCards(), at once or a turn later depending on the
// size of the history.
void ProgressContentView::rebuildSections()
{
    const ProgressTabState& s = m_controller->state();
    const TabFigures& f = m_controller->figures();
    clearLayout(m_tiles);
    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    // The colour is part of the tile's data because the weight trend picks its own from the
    // series, while the others are fixed.
    const struct {
        const char16_t* title;
        const char16_t* symbol;
        QString value;
        ThemeColor color;
    } tiles[] = {
        {u"Recorduri", u"trophy.fill", recordCountText(s.data), ThemeColor::Accent},
        {u"Evoluție", u"chart.line.uptrend.xyaxis", weightChangeText(f.series.weight), weightTrendColor(f.series.weight)},
        {u"Măsurători", u"ruler", measurementCountText(s.data), ThemeColor::Accent},
        {u"Calorii", u"flame.fill", kcalTotalText(f.series.kcal), ThemeColor::Warning},
    };
    int i = 0;
    for (const auto& t : tiles) {
        auto* tile = statTile(localized(QString::fromUtf16(t.title)), t.value, t.color, this, QString::fromUtf16(t.symbol));
        tile->setObjectName(u"summaryTile%1"_s.arg(i));
        // A key figure Tab reaches, read as its title and its value.
        readAsFacts(*tile, localized(QString::fromUtf16(t.title)), {t.value});
        ringWhenFocused(*tile, 12);
        // The four tiles fill two rows of two, from (0,0) to (1,1).
        grid->addWidget(tile, i / 2, i % 2);
        ++i;
    }
    m_tiles->addLayout(grid);

    // Each card is replaced in its place; the two the period does not touch only when their
    // figures changed (rebuilding them cost a period change a few milliseconds and a repaint).
    replace(m_growth, growthSection(f.growth, this));
    // Years of history land over three turns of the event loop (these cards, the records and
    // measurements, the chart), so that none of them stalls a frame.
    if (m_controller->largeFigures()) {
        // Assigned, not added: a chart still waiting for the previous figures is dropped, and the
        // refresh() that follows asks for it again. m_later thus goes from LaterCards to both
        // bits, cards first.
        m_later = LaterCards;
        m_laterTimer->start();
    } else {
        // Cancels whatever was waiting, as the cards are built right here and the chart follows
        // from refresh().
        m_later = 0;
        rebuildCards();
    }
}

// Swaps a card while keeping its position. The slot is a reference to the member, so the member
// points at the new card afterwards. The first time, the card goes to the end, which makes the
// order of the first builds the order on screen: growth, records, measurements.
void ProgressContentView::replace(QWidget*& slot, QWidget* fresh)
{
    if (slot) {
        // replaceWidget() returns the old layout item for the caller to delete and leaves the old
        // widget alive, hence two deletes.
        delete m_sections->replaceWidget(slot, fresh);
        delete slot;
    } else {
        m_sections->addWidget(fresh);
    }
    slot = fresh;
}

// Compares the figures by value with those last shown and skips a card that would look the same. A
// card left in place still opens current data, since its handlers read the controller when
// clicked.
void ProgressContentView::rebuildCards()
{
    const TabFigures& f = m_controller->figures();
    if (m_shownRecords != f.topRecords) {
        m_shownRecords = f.topRecords;
        replace(m_records, recordsSection(
                               f.topRecords, this, [this](const PersonalRecord& r) { openExercise(r); },
                               [this] { openAllRecords(); }));
    }
    if (m_shownMetrics != f.metrics) {
        m_shownMetrics = f.metrics;
        replace(m_measurements, measurementsSection(
                                    f.metrics, this, [this](const QString& id) { openMetric(id); },
                                    [this] { openAllMeasurements(); }));
    }
}

// Takes the history, the period and the moment as they are at the click. An exercise missing from
// the library is passed as none, with whatever history its id has.
void ProgressContentView::openExercise(const PersonalRecord& record)
{
    const TabFigures& f = m_controller->figures();
    const auto exercise = f.exercises.constFind(record.id);
    auto* screen = new ExerciseDetailView(
        m_services, record, exercise == f.exercises.cend() ? std::nullopt : std::optional(*exercise),
        f.history.value(record.id), m_controller->state().period, m_controller->now());
    if (auto* stack = NavigationStack::of(this))
        stack->push(screen, record.name.value_or(u"Exercițiu"_s));
}

// Passes the complete groups, where the card has only the top ones. The screen gets copies and is
// not connected to later loads.
void ProgressContentView::openAllRecords()
{
    const TabFigures& f = m_controller->figures();
    auto* screen = new AllRecordsView(m_services, f.records, f.exercises, f.history, m_controller->state().period,
                                      m_controller->now());
    if (auto* stack = NavigationStack::of(this))
        stack->push(screen, localized(u"Recorduri personale"_s));
}

void ProgressContentView::openMetric(const QString& metricId)
{
    // Looks the metric up in the current figures; if a reload has removed its id since the row was
    // drawn, no screen opens.
    for (const MeasurementMetric& m : m_controller->figures().metrics) {
        if (m.id != metricId)
            continue;
        auto* screen = new MeasurementDetailView(m_services, m);
        // An edit reloads the tab; the reload's metric reaches the open screen.
        connect(screen, &MeasurementDetailView::changed, m_controller, &ProgressTabController::load);
        // The screen is the connection's context, so the updates end when it is closed. If the new
        // figures no longer hold this id, the screen keeps the metric it last had.
        connect(m_controller, &ProgressTabController::figuresChanged, screen, [this, screen, metricId] {
            for (const MeasurementMetric& fresh : m_controller->figures().metrics) {
                if (fresh.id == metricId)
                    screen->setMetric(fresh);
            }
        });
        if (auto* stack = NavigationStack::of(this))
            stack->push(screen, m.name);
        return;
    }
}

void ProgressContentView::openAllMeasurements()
{
    const auto& data = m_controller->state().data;
    // A list the data does not have, or no data at all, is passed as an empty one.
    auto* screen = new AllMeasurementsView(m_services, data && data->weights ? *data->weights : QList<WeightMeasurement>(),
                                           data && data->bodyMeasurements ? *data->bodyMeasurements
                                                                          : QList<BodyMeasurement>());
    // A delete or a change reloads the tab at once, so nothing deleted stays openable from it;
    // the reload's entries reach the open list (a changed entry showed its old values).
    connect(screen, &AllMeasurementsView::changed, m_controller, &ProgressTabController::load);
    // The entries come from the state rather than the figures, yet this signal suits them: adopt()
    // stores the new data before it rebuilds, so they are current by then. A change of period also
    // passes here and sets the same entries again.
    connect(m_controller, &ProgressTabController::figuresChanged, screen, [this, screen] {
        const auto& fresh = m_controller->state().data;
        screen->setEntries(fresh && fresh->weights ? *fresh->weights : QList<WeightMeasurement>(),
                           fresh && fresh->bodyMeasurements ? *fresh->bodyMeasurements : QList<BodyMeasurement>());
    });
    if (auto* stack = NavigationStack::of(this))
        stack->push(screen, localized(u"Toate măsurătorile"_s));
}

} // namespace progress

// Wraps the content in a navigation stack as its first page. The stack is built from m_content,
// and members are initialised in the order of their declaration, so m_content must be declared
// before m_stack.
ProgressTabView::ProgressTabView(Services& services, QWidget* parent)
    : QWidget(parent), m_content(new progress::ProgressContentView(services)), m_stack(new NavigationStack(m_content, this))
{
    setObjectName(u"ProgressTabView"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
}

} // namespace ztl
