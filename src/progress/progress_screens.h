#pragma once

#include "models/progress_advanced.h"
#include "progress/advanced_logic.h"
#include "progress/measurement_logic.h"
#include "progress/progress_inputs.h"
#include "progress/progress_logic.h"
#include "ui/load_phase.h"

#include <QAbstractListModel>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QDateEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace ztl {
class APIClient;
class ExerciseLibrary;
class RefreshButton;
struct Services;
}

namespace ztl::progress {

class ChartHost;

// The tab's cards.
QWidget* growthSection(const QList<GrowthItem>& items, QWidget* parent);
QWidget* recordsSection(const QList<RecordGroup>& topGroups, QWidget* parent,
                        std::function<void(const PersonalRecord&)> open, std::function<void()> seeAll);
QWidget* measurementsSection(const QList<MeasurementMetric>& metrics, QWidget* parent,
                             std::function<void(const QString& metricId)> open, std::function<void()> seeAll);

// One exercise's record, figures, chart and sessions over the tab's period.
class ExerciseDetailView : public QWidget {
    Q_OBJECT
public:
    ExerciseDetailView(Services& services, const PersonalRecord& pr, std::optional<LibraryExercise> exercise,
                       QList<ChartPoint> history, Period period, const QDateTime& now, QWidget* parent = nullptr);
};

// Every record by muscle group; each opens its exercise.
class AllRecordsView : public QWidget {
    Q_OBJECT
public:
    AllRecordsView(Services& services, QList<RecordGroup> groups, QHash<qint64, LibraryExercise> exercises,
                   HistoryByExercise history, Period period, const QDateTime& now, QWidget* parent = nullptr);
};

// One body metric: current value, change, figures, chart and history, each entry editable.
class MeasurementDetailView : public QWidget {
    Q_OBJECT
public:
    MeasurementDetailView(Services& services, MeasurementMetric metric, QWidget* parent = nullptr);
    void setMetric(MeasurementMetric metric);
    const MeasurementMetric& metric() const { return m_metric; }
    // Opens the form of the entry at `index` of the newest-first history.
    void editEntry(qsizetype index);

signals:
    // An edit sheet closed, saved or not.
    void changed();

private:
    void rebuild();
    Services& m_services;
    MeasurementMetric m_metric;
    QVBoxLayout* m_column;
};

// The rows of the all-measurements list: weights, then body entries.
class MeasurementListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles { DateRole = Qt::UserRole + 1, ValueRole, DetailRole, HeaderRole };
    struct Row {
        std::optional<WeightMeasurement> weight;
        std::optional<BodyMeasurement> body;
        QString header; // non-empty for a card title row
        bool operator==(const Row&) const = default;
    };
    MeasurementListModel(QList<WeightMeasurement> weights, QList<BodyMeasurement> bodies, QObject* parent = nullptr);
    // The entries of a reload; nothing changes when they are the ones shown.
    void setEntries(QList<WeightMeasurement> weights, QList<BodyMeasurement> bodies);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    const Row& row(int r) const { return m_rows.at(r); }
    // Drops the entry's row (and its card's title when it was the last).
    void removeEntry(qint64 id, MeasurementKind kind);

private:
    QList<Row> m_rows;
};

// Every weight and body entry the tab loaded; each can be changed or deleted.
class AllMeasurementsView : public QWidget {
    Q_OBJECT
public:
    AllMeasurementsView(Services& services, QList<WeightMeasurement> weights, QList<BodyMeasurement> bodies,
                        QWidget* parent = nullptr);
    MeasurementListModel& model() const { return *m_model; }
    QListView& list() const { return *m_list; }
    void editRow(int row);
    void askDelete(int row);
    // The entries of the tab's reload after a change (the list showed the entry as it was).
    void setEntries(QList<WeightMeasurement> weights, QList<BodyMeasurement> bodies);

signals:
    // An entry was deleted or its form closed.
    void changed();

private:
    void showMenu(const QPoint& at);
    Services& m_services;
    MeasurementListModel* m_model;
    QListView* m_list;
};

// Adds or changes a weight (with body fat) and the eight circumferences, for oneself or a client.
class MeasurementFormSheet : public QDialog {
    Q_OBJECT
public:
    MeasurementFormSheet(Services& services, MeasurementFormSheetInputs inputs, QWidget* parent = nullptr);
    MeasurementTexts texts() const;
    QDate day() const;
    bool saving() const { return m_saving; }
    void save();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void updateSaveButton();
    Services& m_services;
    MeasurementFormInputs m_inputs;
    QList<QLineEdit*> m_fields; // in MeasurementTexts order
    QDateEdit* m_date;
    QPushButton* m_saveButton;
    QLabel* m_error;
    bool m_saving = false;
    bool m_loaded = false;
    MeasurementTexts m_initial;
};

struct AdvancedState_ {
    std::optional<AdvancedProgress> data;
    LoadPhase phase = LoadPhase::Loading;
    std::optional<QString> error;
    bool refreshing = false; // a later load is on its way
};

// The advanced analytics' one load; a reload keeps the reply shown.
class AdvancedProgressController : public QObject {
    Q_OBJECT
public:
    AdvancedProgressController(APIClient& api, ExerciseLibrary& library, QObject* parent = nullptr);
    const AdvancedState_& state() const { return m_state; }
    void load();

signals:
    void changed();

private:
    APIClient& m_api;
    ExerciseLibrary& m_library;
    AdvancedState_ m_state;
};

class AdvancedProgressView : public QWidget {
    Q_OBJECT
public:
    explicit AdvancedProgressView(Services& services, QWidget* parent = nullptr);
    AdvancedProgressController& controller() const { return *m_controller; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    Services& m_services;
    AdvancedProgressController* m_controller;
    QStackedWidget* m_area;
    QWidget* m_holder;
    RefreshButton* m_reload = nullptr;
};

// The twelve months of workouts, painted.
class ActivityHeatmap : public QWidget {
    Q_OBJECT
public:
    ActivityHeatmap(QList<HeatCell> cells, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {320, 65}; }
    double cellSide() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<HeatCell> m_cells;
};

} // namespace ztl::progress
