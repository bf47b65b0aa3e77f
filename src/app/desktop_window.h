#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

class QWidget;

namespace ztl {

struct StartActivation;

// The desktop window's title and size limits (logical pixels, which Qt scales as the original
// scales points).
namespace desktopWindow {
inline constexpr QSize minimumSize{420, 760};
inline constexpr QSize initialMaximumSize{420, 900};
inline constexpr QSize widenedMaximumSize{4000, 4000};
inline constexpr int widenDelayMs = 800;
QString title();
// What a window may take of the screen that shows it: the screen's available area less the
// window manager's frame.
QSize roomOnScreen(const QWidget& window);
} // namespace desktopWindow

// Gives the window holding `window` the title "Zentrel Zizazaze", a minimum of 420 × 760 and a
// maximum of 420 × 900, and 0.8 s later a maximum of 4000 × 4000: the window opens at its design
// width and may be widened after. On a screen with less room than the design size (a laptop's,
// a scaled one) the screen wins: the minimum is bounded by its available area, frame included,
// and follows the window to another screen. Each call schedules its own
// widening; nothing happens for a null widget or once the window is gone. Main thread.
void configureMacWindow(QWidget* window);

// The window's size, place and maximised state, to be given back to restoreWindowPlace at the
// next start.
QByteArray windowPlace(const QWidget& window);
// Gives the top-level window `window` the place it had, on the screen it was on, or kept inside
// the screens there are now, with room for a frame also where none was reported when it was
// left; with the window's limits as widened, since the user chose that size. False (the window unchanged) for an empty or unreadable place.
bool restoreWindowPlace(QWidget& window, const QByteArray& place);
// The title and limits of a window whose place was restored: as configureMacWindow's once
// widened, so that nothing narrows it again.
void keepWidenedWindow(QWidget* window);

// The size a window first opens at: the design minimum, as far as its screen has room for it.
QSize openingSize(const QWidget& window);

// Brings the window to the front: shown, no longer minimised, raised and asked for the keyboard,
// with the activation a later start handed over (see bringWindowForward).
void raiseDesktopWindow(QWidget* window, const StartActivation& activation);

} // namespace ztl
