#pragma once

#include "progress/progress_tab_controller.h"

#include <QWidget>

class QLabel;
class QStackedWidget;
class QTimer;
class QVBoxLayout;

namespace ztl {

class RefreshButton;

class NavigationStack;
struct Services;

namespace progress {
class ChartHost;

// The root screen of the progress tab: loading, error or the content (advanced card, period,
// tiles, chart, growths, records, measurements), with the refresh and add buttons.
class ProgressContentView : public QWidget {
    Q_OBJECT
public:
    explicit ProgressContentView(Services& services, QWidget* parent = nullptr);
    ProgressTabController& controller() const { return *m_controller; }
    // Opens the add sheet; its closing reloads.
    void openAddSheet();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void rebuildSections();
    void rebuildChart();
    void rebuildCards();
    void runLater();
    void replace(QWidget*& slot, QWidget* fresh);
    void openExercise(const PersonalRecord& record);
    void openMetric(const QString& metricId);
    void openAllMeasurements();
    void openAllRecords();

    Services& m_services;
    ProgressTabController* m_controller;
    RefreshButton* m_reload;
    QStackedWidget* m_area;
    QWidget* m_errorHolder;
    QVBoxLayout* m_tiles;
    QLabel* m_chartTitle;
    QWidget* m_chartCard;
    // The next chart drawn is the one a person's choice asked for.
    bool m_tellChart = false;
    ChartHost* m_chart;
    QVBoxLayout* m_sections;
    enum Later { LaterCards = 1, LaterChart = 2 };
    int m_later = 0; // what of a large landing is still to be built
    QTimer* m_laterTimer;
    QWidget* m_growth = nullptr;
    QWidget* m_records = nullptr;
    QWidget* m_measurements = nullptr;
    // What the records and measurements cards show: a period change leaves both as they are.
    std::optional<QList<RecordGroup>> m_shownRecords;
    std::optional<QList<MeasurementMetric>> m_shownMetrics;
};

} // namespace progress

// The client tab bar's "Progres" tab: the content with the screens it opens pushed over it.
class ProgressTabView : public QWidget {
    Q_OBJECT
public:
    explicit ProgressTabView(Services& services, QWidget* parent = nullptr);
    NavigationStack& stack() const { return *m_stack; }
    progress::ProgressContentView& content() const { return *m_content; }

private:
    progress::ProgressContentView* m_content;
    NavigationStack* m_stack;
};

} // namespace ztl
