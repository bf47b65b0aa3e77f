#pragma once

#include "exercises/custom_exercise_form_logic.h"
#include "exercises/opener.h"
#include "models/library_exercise.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <optional>

namespace ztl {

class APIClient;

// What the personal exercise form holds and does: its values, the photo preparation, the
// save (create or update, with the photo) and the delete. A child of its view. A save or a
// delete goes on when the form is gone (only cancelSave() stops a save): it runs on the
// opener's context, and its success reaches the opener's onChanged once the form is gone
// (while the form lives, through saved()). A running photo preparation ends with the form.
class CustomExerciseFormController : public QObject {
    Q_OBJECT
public:
    // No exercise creates a new one.
    CustomExerciseFormController(APIClient& api, std::optional<LibraryExercise> exercise, QObject* parent);

    const CustomExerciseFormState& state() const { return m_state; }
    const std::optional<LibraryExercise>& exercise() const { return m_exercise; }
    bool isEditing() const { return m_exercise.has_value(); }
    bool isFilled() const { return m_filled; }
    // Something typed or chosen since the fill that a dismissal would throw away; not while a
    // save or a delete is on its way (it goes on after the form closes).
    bool hasChanges() const;
    // Where a save or a delete runs and reports once the form is gone; set before either.
    void setOpener(Opener opener) { m_opener = std::move(opener); }

    // Fills the values from the inputs, once.
    void fill(const std::optional<QString>& initialMuscleGroup);
    void setName(const QString& name);
    void setMuscle(const QString& code);
    void setEquipment(const QString& equipment);
    void setDescription(const QString& description);

    // Prepares the chosen picture in the background; only the latest choice applies, and a
    // picture that cannot be decoded changes nothing.
    void choosePhoto(const QByteArray& bytes);
    void removePhoto();

    void save();
    // Aborts a running save ("Anulează"); its late outcome reaches no one.
    void cancelSave();
    void deleteExercise();

signals:
    void changed();
    // The library changed: the save or the delete went through.
    void saved();

private:
    void saveFinished(const UploadResult& result);
    void deleteFinished(const ChangeResult& result);

    APIClient& m_api;
    const std::optional<LibraryExercise> m_exercise;
    CustomExerciseFormState m_state;
    Opener m_opener;
    bool m_filled = false;
    CustomExerciseFormState m_filledState;
    // Each photo choice (and a removal) takes a new number; a preparation that finishes for
    // an older one is dropped.
    quint64 m_photoChoice = 0;
    // Lifetimes of the running save and delete (children of the opener's context): deleting
    // one aborts its request.
    QPointer<QObject> m_saveCall;
    QPointer<QObject> m_deleteCall;
};

} // namespace ztl
