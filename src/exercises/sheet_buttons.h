#pragma once

class QWidget;

namespace ztl {

// No button of a sheet is a default button: Enter belongs to the fields (a form submits from
// them, only when it can be saved). A dialog otherwise makes its first auto-default button the
// default one, and a focused auto-default button takes Enter for itself. Called again after
// buttons are rebuilt.
void clearDefaultButtons(QWidget* sheet);

} // namespace ztl
