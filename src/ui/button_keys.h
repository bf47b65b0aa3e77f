#pragma once

class QApplication;

namespace ztl {

// Enter and Return press the focused button, chip or painted card, as Space does: Qt's push
// buttons take Enter only as a dialog's default button, and tool buttons and our own cards never.
// The key goes no further, so a form around the button neither saves nor closes on it; a text
// field's Enter keeps its own meaning, and check boxes and radio buttons stay on Space.
// The menu key (or Shift+F10) on a list opens the current row's menu, the one a right click opens.
// A list that Tab reaches with no current row makes its first row in view current, so the
// keyboard's ring shows at once.
// Installed once for the whole application; a second call changes nothing.
void installButtonKeys(QApplication& app);

} // namespace ztl
