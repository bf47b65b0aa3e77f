#pragma once

#include "models/library_exercise.h"
#include "models/progress.h"
#include "progress/measurement_logic.h"
#include "progress/progress_logic.h"
#include "ui/load_phase.h"

#include <QDateTime>
#include <QObject>
#include <QFutureWatcher>

#include <functional>
#include <optional>

namespace ztl {
class APIClient;
class ExerciseLibrary;
}

namespace ztl::progress {

struct ProgressTabState {
    std::optional<ProgressData> data;
    QList<LibraryExercise> library;
    LoadPhase phase = LoadPhase::Loading; // until the first load ends
    bool refreshing = false; // a later load runs
    std::optional<QString> error;
    int chart = 0;
    Period period = Period::M3;
};

// Everything the tab draws, built from the state and the moment.
struct TabFigures {
    TabSeries series;
    HistoryByExercise history;
    QHash<qint64, LibraryExercise> exercises;
    QList<GrowthItem> growth;
    QList<RecordGroup> records;
    QList<RecordGroup> topRecords;
    QList<MeasurementMetric> metrics;
};
TabFigures buildTabFigures(const ProgressTabState& state, const QDateTime& now);

// The progress tab: loads progress_data, then takes the shared library until one non-empty list came.
// A failed load keeps the record already shown; loads are not merged, the last answer wins.
class ProgressTabController : public QObject {
    Q_OBJECT
public:
    using Now = std::function<QDateTime()>;
    ProgressTabController(APIClient& api, ExerciseLibrary& library, Now now, QObject* parent = nullptr);

    const ProgressTabState& state() const { return m_state; }
    const TabFigures& figures() const { return m_figures; }
    // The figures shown were built on a worker: years of history, whose landing the view spreads
    // over more than one turn of the event loop.
    bool largeFigures() const { return m_large; }
    QDateTime now() const { return m_now(); }

    void load();
    // What a successful progress load does with its record (the benchmark feeds one directly).
    void adopt(ProgressData data);
    void setChart(int chart);
    void setPeriod(Period period);

signals:
    void changed();
    void figuresChanged();

private:
    void rebuild();
    void take(TabFigures figures, bool large);

    APIClient& m_api;
    ExerciseLibrary& m_library;
    quint64 m_generation = 0;
    Now m_now;
    ProgressTabState m_state;
    TabFigures m_figures;
    bool m_large = false;
};

} // namespace ztl::progress
