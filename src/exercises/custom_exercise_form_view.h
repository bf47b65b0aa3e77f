#pragma once

#include "exercises/custom_exercise_form_logic.h"
#include "models/library_exercise.h"

#include <QDialog>
#include <QPointer>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace ztl {

struct Services;
class BusyIndicator;
class CachedImage;

// The modal form that creates, edits or deletes one of the user's own exercises, with an
// optional photo from the gallery or the camera. It talks to the web service itself and
// reports through saved() (the exercise list changed; always before dismissed()) and
// dismissed() (the form is done). Escape and the window's close act as "Anulează": a running
// upload is aborted and only dismissed() follows.
class CustomExerciseFormView : public QDialog {
    Q_OBJECT

public:
    // No exercise creates a new one.
    CustomExerciseFormView(Services& context, std::optional<LibraryExercise> exercise, QWidget* parent = nullptr);
    ~CustomExerciseFormView() override;

    // The muscle code preselected when creating (ignored when editing); set before showing.
    void setInitialMuscleGroup(const std::optional<QString>& code) { m_initialMuscleGroup = code; }

    bool isEditing() const { return m_exercise.has_value(); }
    const CustomExerciseFormState& state() const { return m_state; }

    // "Anulează".
    void reject() override;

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
    void save();
    void saveFinished(const UploadResult& result);
    void confirmDelete();
    void startDelete();
    void chooseSource();
    void takePhoto();
    void pickFromGallery();
    void removePhoto();
    void photoChosen(const QByteArray& bytes);
    void finish(bool accepted);

    Services& m_context;
    const std::optional<LibraryExercise> m_exercise;
    std::optional<QString> m_initialMuscleGroup;
    CustomExerciseFormState m_state;
    bool m_filled = false;
    // Each photo choice (and a removal) takes a new number; a preparation that finishes for
    // an older one is dropped.
    quint64 m_photoChoice = 0;
    // Lifetimes of the running save and delete: deleting one aborts its request.
    QPointer<QObject> m_saveCall;
    QPointer<QObject> m_deleteCall;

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
