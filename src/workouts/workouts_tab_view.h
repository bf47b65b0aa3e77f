#pragma once

#include <QWidget>

namespace ztl {

class NavigationStack;
class WorkoutsHubView;
struct Services;

// The client side's "Antrenamente" tab: the hub, with the screens its cards open pushed over it.
class WorkoutsTabView : public QWidget {
    Q_OBJECT
public:
    explicit WorkoutsTabView(Services& services, QWidget* parent = nullptr);

    NavigationStack& stack() const { return *m_stack; }
    WorkoutsHubView& hub() const { return *m_hub; }
    // The mode switch cards (built by the shell), shown first in the hub.
    void setModeSwitch(QWidget* cards);

private:
    Services& m_services;
    WorkoutsHubView* m_hub;
    NavigationStack* m_stack;
};

} // namespace ztl
