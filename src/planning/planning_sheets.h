#pragma once

#include "models/library_exercise.h"

#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace ztl {

struct Services;

// Opens `sheet` as a real modal window over the desktop window that shows `screen`, outside
// the scaled content, at its content's size; Escape closes it and it is deleted when closed.
// It also closes when `screen` goes away.
void openSheet(QWidget* screen, QDialog* sheet);

// The library's exercise picker, opened for the builder: `onSelect` gets the pick, `onChanged`
// hears that the library may have changed. Returns the picker so that the caller can hand it
// a reloaded library (setChooserExercises).
QDialog* openExerciseChooser(Services& services, QWidget* screen, const QList<LibraryExercise>& exercises,
                             std::optional<qint64> clientID, std::function<void(const LibraryExercise&)> onSelect,
                             std::function<void()> onChanged);
void setChooserExercises(QDialog* chooser, const QList<LibraryExercise>& exercises);

} // namespace ztl
