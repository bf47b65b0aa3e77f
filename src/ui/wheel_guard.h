#pragma once

class QWidget;

namespace ztl {

// Combo boxes, spin boxes and date or time fields take the mouse wheel only once they have the
// focus (a click or Tab): otherwise the wheel scrolls the form around them instead of changing
// a value the pointer happened to pass over. The wheel never gives them the focus either.
//
// Guards `root` itself when it is such a field, and every such field below it now. Fields made
// later are guarded by a later call; guarding a field twice changes nothing.
void guardWheel(QWidget& root);

} // namespace ztl
