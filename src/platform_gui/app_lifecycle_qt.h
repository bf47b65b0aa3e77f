#pragma once

#include "platform/app_lifecycle.h"
#include "platform/clock.h"

namespace ztl {

// The desktop's application state (QGuiApplication::applicationStateChanged): active while
// one of the application's windows has the focus.
class QtAppLifecycle final : public AppLifecycle {
    Q_OBJECT
public:
    // An inactive spell shorter than this is focus passing between the application's own
    // windows (a dialog opening or closing), not the user coming back.
    static constexpr qint64 handOverMs = 300;

    // Needs a QGuiApplication.
    explicit QtAppLifecycle(const Clock& clock = Clock::system(), QObject* parent = nullptr);

    // The process-wide instance, created on first use; lives as long as the application object.
    static QtAppLifecycle& instance();

    bool isActive() const override { return m_active; }

    // One application state as QGuiApplication reports it; public so tests can feed states.
    void handleState(Qt::ApplicationState state);

private:
    const Clock& m_clock;
    bool m_active = false;
    qint64 m_inactiveSinceMs = 0;
};

// The desktop's application state (QtAppLifecycle::instance()), for what is built before the
// services or outside them; screens take Services::lifecycle.
AppLifecycle& appLifecycle();

} // namespace ztl
