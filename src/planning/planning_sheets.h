#pragma once

class QDialog;
class QWidget;

namespace ztl {

// Opens `sheet` as a real modal window over the desktop window that shows `screen`, outside
// the scaled content, at its content's size; Escape closes it and it is deleted when closed.
// It also closes when `screen` goes away.
void openSheet(QWidget* screen, QDialog* sheet);

} // namespace ztl
