#include "progress/progress_tab_controller.h"

#include "exercises/exercise_operations.h"
#include "progress/progress_operations.h"

namespace ztl::progress {

TabFigures buildTabFigures(const ProgressTabState& s, const QDateTime& now)
{
    TabFigures f;
    f.series = tabSeries(s.data, s.period, now);
    f.history = historyByExercise(s.data);
    f.exercises = exerciseByID(s.library);
    f.growth = growthItems(s.data, f.history, f.exercises, s.period, now);
    f.records = recordGroups(s.data, s.library);
    f.topRecords = topRecordGroups(f.records);
    const auto weights = s.data && s.data->weights ? *s.data->weights : QList<WeightMeasurement>();
    const auto bodies = s.data && s.data->bodyMeasurements ? *s.data->bodyMeasurements : QList<BodyMeasurement>();
    f.metrics = measurementMetrics(weights, bodies);
    return f;
}

ProgressTabController::ProgressTabController(APIClient& api, Now now, QObject* parent)
    : QObject(parent), m_api(api), m_now(std::move(now))
{
}

void ProgressTabController::load()
{
    m_state.error.reset();
    emit changed();
    // The controller is the context: a load outlives a tab switch, and a reply that arrives
    // after the tab is gone is dropped with it.
    progressData(m_api, this, [this](Result<ProgressData> r) {
        if (!r) {
            m_state.error = r.error().errorDescription();
            m_state.loading = false;
            emit changed();
            return;
        }
        m_state.data = std::move(*r);
        m_state.loading = false;
        rebuild();
        if (!m_state.library.isEmpty())
            return;
        exercisesList(m_api, this, [this](Result<QList<LibraryExercise>> lib) {
            m_state.library = lib ? std::move(*lib) : QList<LibraryExercise>();
            rebuild();
        });
    });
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
    m_figures = buildTabFigures(m_state, m_now());
    emit figuresChanged();
    emit changed();
}

} // namespace ztl::progress
