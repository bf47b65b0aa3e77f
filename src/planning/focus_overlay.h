#pragma once

#include <QtGlobal>

class QAbstractButton;

namespace ztl {

// Paints the focus ring over a button once its own painting is done, while it has the keyboard
// focus: the buttons of the planning screens whose style leaves the focus unseen (an accent fill,
// an icon without a frame). `onAccent` adds a light edge inside the ring, which an accent fill
// would swallow.
void ringWhenFocused(QAbstractButton& button, qreal radius, bool onAccent = false);

} // namespace ztl
