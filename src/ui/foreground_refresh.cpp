#include "ui/foreground_refresh.h"

#include "platform_gui/app_lifecycle_qt.h"

#include <QEvent>
#include <QWidget>

namespace ztl {

ForegroundRefreshModifier::ForegroundRefreshModifier(QWidget& screen, Reload reload, AppLifecycle& lifecycle,
                                                     const Clock& clock)
    : QObject(&screen), m_screen(&screen), m_reload(std::move(reload)), m_clock(clock), m_lastLoadMs(clock.elapsedMs())
{
    setObjectName(QStringLiteral("foregroundRefresh"));
    screen.installEventFilter(this);
    connect(&lifecycle, &AppLifecycle::becameActive, this, &ForegroundRefreshModifier::handleBecameActive);
}

bool ForegroundRefreshModifier::eventFilter(QObject* watched, QEvent* event)
{
    // Restoring a minimised window sends spontaneous show events to every widget in it; that
    // is the application coming back, not the screen coming into view, and must not reset
    // the stamp just before the activation that follows.
    if (watched == m_screen && event->type() == QEvent::Show && !event->spontaneous())
        m_lastLoadMs = m_clock.elapsedMs();
    return QObject::eventFilter(watched, event);
}

void ForegroundRefreshModifier::handleBecameActive()
{
    const qint64 now = m_clock.elapsedMs();
    if (!foregroundRefreshDue(m_lastLoadMs, now))
        return;
    m_lastLoadMs = now; // when the reload starts, not when it ends
    emit reloadStarted();
    // A task of its own: the activation handler does not wait for the load.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_reload)
                m_reload();
        },
        Qt::QueuedConnection);
}

ForegroundRefreshModifier* refreshOnForeground(QWidget& screen, ForegroundRefreshModifier::Reload reload)
{
    return refreshOnForeground(screen, std::move(reload), appLifecycle(), Clock::system());
}

ForegroundRefreshModifier* refreshOnForeground(QWidget& screen, ForegroundRefreshModifier::Reload reload,
                                               AppLifecycle& lifecycle, const Clock& clock)
{
    return new ForegroundRefreshModifier(screen, std::move(reload), lifecycle, clock);
}

} // namespace ztl
