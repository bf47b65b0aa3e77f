#pragma once

#include "platform/app_lifecycle.h"
#include "platform/clock.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace ztl {

inline constexpr qint64 foregroundRefreshAfterMs = 10'000;

// An activation reloads only when more than 10 s have passed since the last load it counts.
inline bool foregroundRefreshDue(qint64 lastLoadMs, qint64 nowMs)
{
    return nowMs - lastLoadMs > foregroundRefreshAfterMs;
}

// Reloads a screen when the application comes back to the front more than 10 s after the
// screen came into view or after this modifier's own last reload. The screen's other loads
// do not count. Lives as a child of the screen, so its subscription ends with the screen.
class ForegroundRefreshModifier final : public QObject {
    Q_OBJECT
public:
    using Reload = std::function<void()>;

    // The clock must outlive the screen.
    ForegroundRefreshModifier(QWidget& screen, Reload reload, AppLifecycle& lifecycle, const Clock& clock);

    // Clock::elapsedMs() of the last appearance or foreground reload.
    qint64 lastLoadMs() const { return m_lastLoadMs; }

signals:
    // A reload was decided; the reload itself runs from the event loop.
    void reloadStarted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handleBecameActive();

    QPointer<QWidget> m_screen;
    Reload m_reload;
    const Clock& m_clock;
    qint64 m_lastLoadMs;
};

// Applies the modifier to a screen with its own load; the desktop's lifecycle and clock unless
// given. Returns the modifier, owned by the screen.
ForegroundRefreshModifier* refreshOnForeground(QWidget& screen, ForegroundRefreshModifier::Reload reload);
ForegroundRefreshModifier* refreshOnForeground(QWidget& screen, ForegroundRefreshModifier::Reload reload,
                                               AppLifecycle& lifecycle, const Clock& clock = Clock::system());

} // namespace ztl
