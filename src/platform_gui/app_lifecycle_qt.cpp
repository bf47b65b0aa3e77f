/*
 * Turns Qt's application state into becameInactive() and becameActive(): a loss of focus is
 * reported at once, a return only if the inactive spell lasted at least handOverMs.
 */
#include "platform_gui/app_lifecycle_qt.h"

#include <QGuiApplication>

namespace ztl {

QtAppLifecycle::QtAppLifecycle(const Clock& clock, QObject* parent) : AppLifecycle(parent), m_clock(clock)
{
    m_inactiveSinceMs = m_clock.elapsedMs();
    if (qGuiApp) {
        m_active = QGuiApplication::applicationState() == Qt::ApplicationActive;
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &QtAppLifecycle::handleState);
    }
}

QtAppLifecycle& QtAppLifecycle::instance()
{
    static QtAppLifecycle* lifecycle = new QtAppLifecycle(Clock::system(), qGuiApp);
    return *lifecycle;
}

void QtAppLifecycle::handleState(Qt::ApplicationState state)
{
    const bool active = state == Qt::ApplicationActive;
    if (active == m_active)
        return;
    m_active = active;
    const qint64 now = m_clock.elapsedMs();
    if (!active) {
        m_inactiveSinceMs = now;
        emit becameInactive();
        return;
    }
    // Lost at 1000 and regained at 1200 gives 200, so nothing is emitted although m_active is true
    // again; regained at 1300 gives 300 and is announced.
    if (now - m_inactiveSinceMs >= handOverMs)
        emit becameActive();
}

AppLifecycle& appLifecycle()
{
    return QtAppLifecycle::instance();
}

} // namespace ztl
