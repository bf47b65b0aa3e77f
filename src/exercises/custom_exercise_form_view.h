#pragma once

#include "exercises/custom_exercise_form_controller.h"
#include "exercises/opener.h"
#include "models/library_exercise.h"

#include <QDialog>
#include <QPointer>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QScrollArea;
class QPushButton;

namespace ztl {

struct Services;
class BusyIndicator;
class CachedImage;

// The modal form that creates, edits or deletes one of the user's own exercises, with an
// optional photo from the gallery or the camera. Its controller talks to the web service; the
// form reports through saved() (the exercise list changed; always before dismissed()) and
// dismissed() (the form is done). "Anulează" aborts a running upload and closes the form.
// Escape and the window's close are the platform dismissal: with changes typed they first ask
// "Renunți la modificări?"; the form closes and a running save or delete goes on, on the
// opener's context (see setOpener). Enter in a field saves
// when the form can be saved and does nothing otherwise.
class CustomExerciseFormView : public QDialog {
    Q_OBJECT

public:
    // No exercise creates a new one.
    CustomExerciseFormView(Services& context, std::optional<LibraryExercise> exercise, QWidget* parent = nullptr);
    ~CustomExerciseFormView() override;

    // The muscle code preselected when creating (ignored when editing); set before showing.
    void setInitialMuscleGroup(const std::optional<QString>& code) { m_initialMuscleGroup = code; }

    CustomExerciseFormController& controller() const { return *m_controller; }
    bool isEditing() const { return m_controller->isEditing(); }
    const CustomExerciseFormState& state() const { return m_controller->state(); }

    // The opener's context and what it does when the library changed: saved() reaches it
    // while the form lives, and a save or delete that finishes after the form is gone still
    // does. Set before showing.
    void setOpener(Opener opener);

    // "Anulează": cancels a running save, then closes.
    void cancel();
    // Escape and the window's close: closes, a running save or delete goes on.
    void reject() override;

    QSize sizeHint() const override;

signals:
    void saved();
    void dismissed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    void loadFields();
    void refresh();
    void refreshPreview();
    void succeeded();
    void confirmDelete();
    void chooseSource();
    void takePhoto();
    void pickFromGallery();
    void submit();
    void finish(bool accepted);

    Services& m_context;
    CustomExerciseFormController* m_controller = nullptr;
    std::optional<QString> m_initialMuscleGroup;
    // The new photo the preview shows, to redraw it only when the choice changed.
    std::optional<QByteArray> m_shownPhoto;

    QWidget* m_bar = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_title = nullptr;
    QPushButton* m_cancel = nullptr;
    QWidget* m_preview = nullptr;
    CachedImage* m_storedPhoto = nullptr;
    QPushButton* m_changePhoto = nullptr;
    QPushButton* m_removePhoto = nullptr;
    QPushButton* m_takePhoto = nullptr;
    QPushButton* m_galleryPhoto = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_muscle = nullptr;
    QLineEdit* m_equipment = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_save = nullptr;
    BusyIndicator* m_saveSpinner = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_delete = nullptr;
};

} // namespace ztl
