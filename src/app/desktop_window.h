#pragma once

#include <QSize>
#include <QString>

class QWidget;

namespace ztl {

// The desktop window's title and size limits (logical pixels, which Qt scales as the original
// scales points).
namespace desktopWindow {
inline constexpr QSize minimumSize{420, 760};
inline constexpr QSize initialMaximumSize{420, 900};
inline constexpr QSize widenedMaximumSize{4000, 4000};
inline constexpr int widenDelayMs = 800;
QString title();
} // namespace desktopWindow

// Gives the window holding `window` the title "Zentrel Zizazaze", a minimum of 420 × 760 and a
// maximum of 420 × 900, and 0.8 s later a maximum of 4000 × 4000: the window opens at its design
// width and may be widened after. Each call schedules its own widening; nothing happens for a
// null widget or once the window is gone. Main thread.
void configureMacWindow(QWidget* window);

} // namespace ztl
