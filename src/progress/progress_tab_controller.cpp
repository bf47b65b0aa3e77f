#include "progress/progress_tab_controller.h"

#include "services/exercise_library.h"
#include "progress/progress_operations.h"

#include <QtConcurrent/QtConcurrentRun>

#include <future>

namespace ztl::progress {

namespace {
// From this many history points the tab's figures are built off the main thread.
constexpr qsizetype kBackgroundBuildPoints = 4000;
} // namespace

TabFigures buildTabFigures(const ProgressTabState& s, const QDateTime& now)
{
    TabFigures f;
    // The records and the measurements need nothing of the rest: built beside it when the
    // history is long enough to be worth a thread.
    const auto others = [&s, &f] {
        f.records = recordGroups(s.data, s.library);
        f.topRecords = topRecordGroups(f.records);
        const auto weights = s.data && s.data->weights ? *s.data->weights : QList<WeightMeasurement>();
        const auto bodies = s.data && s.data->bodyMeasurements ? *s.data->bodyMeasurements : QList<BodyMeasurement>();
        f.metrics = measurementMetrics(weights, bodies);
    };
    const bool beside = s.data && s.data->exerciseHistory && s.data->exerciseHistory->size() >= kBackgroundBuildPoints;
    std::future<void> besideDone = beside ? std::async(std::launch::async, others) : std::future<void>();
    f.series = tabSeries(s.data, s.period, now);
    f.history = historyByExercise(s.data);
    f.exercises = exerciseByID(s.library);
    f.growth = growthItems(s.data, f.history, f.exercises, s.period, now);
    if (beside)
        besideDone.get();
    else
        others();
    return f;
}

ProgressTabController::ProgressTabController(APIClient& api, ExerciseLibrary& library, Now now, QObject* parent)
    : QObject(parent), m_api(api), m_library(library), m_now(std::move(now))
{
}

void ProgressTabController::load()
{
    m_state.error.reset();
    m_state.refreshing = m_state.phase != LoadPhase::Loading;
    emit changed();
    // The controller is the context: a load outlives a tab switch, and a reply that arrives
    // after the tab is gone is dropped with it.
    progressData(m_api, this, [this](Result<ProgressData> r) {
        m_state.refreshing = false;
        if (!r) {
            m_state.error = r.error().errorDescription();
            m_state.phase = LoadPhase::Failed;
            emit changed();
            return;
        }
        adopt(std::move(*r));
        if (!m_state.library.isEmpty())
            return;
        m_library.use(this, [this](const QList<LibraryExercise>& library) {
            m_state.library = library;
            rebuild();
        });
    });
}

void ProgressTabController::adopt(ProgressData data)
{
    m_state.data = std::move(data);
    m_state.phase = LoadPhase::Ready;
    rebuild();
}

void ProgressTabController::setChart(int chart)
{
    if (m_state.chart == chart)
        return;
    m_state.chart = chart;
    emit changed();
}

void ProgressTabController::setPeriod(Period period)
{
    if (m_state.period == period)
        return;
    m_state.period = period;
    rebuild();
}

void ProgressTabController::rebuild()
{
    const quint64 generation = ++m_generation;
    const qsizetype size = m_state.data && m_state.data->exerciseHistory ? m_state.data->exerciseHistory->size() : 0;
    if (size < kBackgroundBuildPoints)
        return take(buildTabFigures(m_state, m_now()), false);
    // Years of history take tens of milliseconds to sort and group: built on a worker, the
    // newest build wins. The watcher is the controller's child, so nothing lands after it.
    auto* watcher = new QFutureWatcher<TabFigures>(this);
    connect(watcher, &QFutureWatcher<TabFigures>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation == m_generation)
            take(watcher->result(), true);
    });
    watcher->setFuture(QtConcurrent::run([state = m_state, now = m_now()] { return buildTabFigures(state, now); }));
}

void ProgressTabController::take(TabFigures figures, bool large)
{
    m_figures = std::move(figures);
    m_large = large;
    emit figuresChanged();
    emit changed();
}

} // namespace ztl::progress
