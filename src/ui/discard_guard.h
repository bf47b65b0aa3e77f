#pragma once

#include <functional>

class QDialog;

namespace ztl {

// A form's Escape and its window's close button, while `hasChanges()` holds, ask "Renunți la
// modificări?" ("Renunță" / "Continuă editarea", the latter the default, so a second Escape keeps
// the form) before the dialog is rejected; a form without changes closes at once. The guard lives
// as long as the dialog.
void guardDiscard(QDialog& dialog, std::function<bool()> hasChanges);

} // namespace ztl
