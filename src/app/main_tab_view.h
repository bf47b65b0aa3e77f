#pragma once

#include "services/services.h"

#include <QWidget>

namespace ztl {

class TabView;

// What the window shows while someone is signed in: the trainer tabs, or the client tabs for
// the roles "CLIENT" and "SOLO". The tab bar follows the role: a personal-mode switch that
// changes it rebuilds the tabs. Only the client tabs follow the go-to broadcasts and refresh the
// server strings when they come on screen and whenever the application becomes active.
class MainTabView : public QWidget {
    Q_OBJECT
public:
    explicit MainTabView(Services& context, QWidget* parent = nullptr);

    bool showsClientTabs() const { return m_clientTabs; }
    TabView* tabs() const { return m_tabs; }
    void selectTab(int tag);

    // Health imports (none on this desktop), then the server strings.
    void syncHealthAndStrings();

signals:
    // A run of syncHealthAndStrings started (tests count them).
    void syncStarted();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();

    Services& m_context;
    TabView* m_tabs = nullptr;
    bool m_clientTabs = false;
    bool m_syncedOnShow = false;
};

} // namespace ztl
