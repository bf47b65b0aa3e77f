#pragma once

#include "partners/partner_rows.h"
#include "partners/partners_logic.h"
#include "ui/load_phase.h"

#include <QDialog>
#include <QObject>


namespace ztl {

class RefreshButton;
struct Services;

namespace partners {

struct CompareState {
    std::optional<SharedCompare> data;
    std::optional<QString> error;
    LoadPhase phase = LoadPhase::Loading; // a load runs while nothing is loaded yet
    bool refreshing = false;              // a later load is on its way
};

class CompareController : public QObject {
    Q_OBJECT
public:
    CompareController(Services& services, qint64 sharedID, QObject* parent = nullptr);
    const CompareState& state() const { return m_state; }
    void load();

signals:
    void changed();

private:
    Services& m_services;
    qint64 m_sharedID;
    CompareState m_state;
};

// "Comparație": the totals side by side and, per exercise, the best set and the volume; while
// the partner has not finished, a card says so and the partner's exercise cells stay "—".
// "Reîncarcă" in its bar and F5 load again. Any number of exercises: cards are built only near
// the viewport.
class SharedComparisonView : public QDialog {
    Q_OBJECT
public:
    SharedComparisonView(Services& services, qint64 sharedID, QWidget* parent = nullptr);
    CompareController& controller() const { return *m_controller; }
    RowListView& list() const { return *m_list; }
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void render();

    CompareController* m_controller;
    RowListView* m_list;
    RefreshButton* m_reload = nullptr;
    qint64 m_generation = 0;
    bool m_shown = false;
};

} // namespace partners
} // namespace ztl
