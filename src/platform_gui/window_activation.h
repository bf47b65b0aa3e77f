#pragma once

#include "platform/single_instance.h"

class QWindow;

namespace ztl {

// Brings `window` to the front: out of its minimised state, raised, and activated. Under
// Wayland a client may activate only with a token the compositor issued (to a launcher, to a
// notification server): given one, it is used for this activation, as Qt's Wayland plugin reads
// it from the environment; without one the compositor at most flags the window. Under X11 a
// launch's startup id ends that launch's feedback and goes on the window.
void bringWindowForward(QWindow* window, const StartActivation& activation = {});

// The application's window the user was last in, else its first shown window, brought forward.
void bringApplicationForward(const StartActivation& activation = {});

} // namespace ztl
