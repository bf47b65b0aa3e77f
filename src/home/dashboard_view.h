#pragma once

#include "home/dashboard_controller.h"
#include "models/flex.h"
#include "ui/content_swap.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace ztl {

class NavigationStack;
class RefreshButton;
struct Services;

namespace home {
class SoloWeekCard;
}

// The solo home's key-figure destinations.
enum class SoloHomeDest { Weight, History, Volume, Kcal };

// The home tab: the brand bar (with the bell for a solo user), the first-load spinner or the
// error with its retry, otherwise the solo home or the client home in a scroll, at the root
// of the tab's navigation stack. One load each time it is shown (back at the stack's root too),
// one more on F5.
class DashboardView : public QWidget {
    Q_OBJECT
public:
    explicit DashboardView(Services& services, QWidget* parent = nullptr);
    ~DashboardView() override;

    home::DashboardController& controller() const { return *m_controller; }
    NavigationStack& stack() const { return *m_stack; }
    // Opens the screen behind a key figure.
    void openSoloDestination(SoloHomeDest dest);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Each appearance of the home loads it: shown, or back at its stack's root.
    void appeared();
    void refresh();
    void showState();
    void rebuildContent();
    void buildClientHome(QVBoxLayout* column);
    void buildSoloHome(QVBoxLayout* column);
    QWidget* workoutCard(const Workout& workout, bool active, const QString& title);
    QWidget* plannedCard(const Workout& plan);
    QWidget* progressSummary();
    QWidget* goalCard(const DashboardGoal& goal);
    QWidget* timeline();
    QWidget* soloBanner();
    QWidget* soloSection();
    QWidget* kpiRow();
    void openWorkout(const Workout& workout);
    void startWorkout(const Workout& workout);
    void openRepeatTarget();
    void showRepeatError();
    void tellFreeWorkoutLost();

    // What the content was built from: the same again is built no more (a screen reader is told
    // of every widget a build makes and of every one it replaces).
    struct BuiltFrom {
        std::optional<DashboardResponse> data;
        std::optional<ProgressData> prog;
        std::optional<QList<Workout>> soloHistory;
        std::optional<FlexMap> profile;
        QDate today;
        bool solo = false;
        bool completedOpen = false;
        bool sameAs(const BuiltFrom& other) const;
    };
    BuiltFrom builtFromNow() const;

    Services& m_services;
    home::DashboardController* m_controller;
    NavigationStack* m_stack;
    RefreshButton* m_reload;
    QToolButton* m_bell;
    QStackedWidget* m_area;
    QWidget* m_errorHolder;
    QScrollArea* m_scroll;
    QPointer<home::SoloWeekCard> m_weekCard;
    QPointer<QWidget> m_stepsBanner; // loads today's steps itself: kept across rebuilds
    std::optional<BuiltFrom> m_built; // of the content shown
    bool m_showingRepeatError = false;
    bool m_tellingLost = false;
    ContentSwap m_swap{*this};
};

} // namespace ztl
