#pragma once

#include "partners/partner_rows.h"
#include "partners/shared_hub_controller.h"

#include <QWidget>

namespace ztl {

class RefreshButton;

struct Services;

namespace partners {

// "Antrenament comun": invitations to answer, joint workouts under way, a workout to send and
// the way to the partners screen.
class SharedHubView : public QWidget {
    Q_OBJECT
public:
    explicit SharedHubView(Services& services, QWidget* parent = nullptr);

    SharedHubController& controller() const { return *m_controller; }
    RowListView& list() const { return *m_list; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void render();
    QList<RowSpec> rows();
    void share(const Workout& workout);
    void compare(qint64 sharedID);
    void start(qint64 workoutID, const QString& title);

    Services& m_services;
    SharedHubController* m_controller;
    RowListView* m_list;
    RefreshButton* m_reload = nullptr;
};

} // namespace partners
} // namespace ztl
