#pragma once

#include "models/library_exercise.h"

#include <QList>

#include <functional>
#include <memory>
#include <optional>

namespace ztl {

// An open exercise picker as its opener sees it: the library can change while the picker is
// open (an own exercise saved from it), the opener reloads it and hands the new list here.
struct ExercisePickerFeed {
    // Set by the picker while it is open.
    std::function<void(const QList<LibraryExercise>&)> follow;

    void setExercises(const QList<LibraryExercise>& exercises) const
    {
        if (follow)
            follow(exercises);
    }
};

// The library's exercise picker (a sheet over the opener). `onSelect` gets the pick (the
// picker then closes); `onChanged` hears that the library may have changed.
struct ExercisePickerInputs {
    QList<LibraryExercise> exercises;
    std::optional<qint64> clientID;
    std::function<void(const LibraryExercise&)> onSelect;
    std::function<void()> onChanged;
    // Kept by the opener for a reloaded library; none when the library cannot change.
    std::shared_ptr<ExercisePickerFeed> feed;
};

// What the caller of a preview offers. The owner row shows only for an owner with at least
// one of edit and delete.
struct PreviewActions {
    bool isOwner = false;
    std::function<void()> onEdit;
    std::function<void()> onDelete;
    bool showsAddButton = false;
    std::function<void()> onAdd;
};

// One exercise on a sheet of its own, with the buttons the caller asks for.
struct ExercisePreviewInputs {
    LibraryExercise exercise;
    PreviewActions actions;
};

// The form of one of the user's own exercises: none creates one. `onSaved` hears that the
// library changed.
struct CustomExerciseFormInputs {
    std::optional<LibraryExercise> exercise;
    std::function<void()> onSaved;
};

} // namespace ztl
