#pragma once

#include "exercises/exercises_inputs.h"
#include "models/library_exercise.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace ztl {

struct Services;

// The description card's text: in English first descriptionEn, then instructionsEn; then in
// every language description, then instructions; each trimmed, the first not empty wins.
std::optional<QString> previewDescriptionText(const LibraryExercise& e, const QString& languageCode);
// "Descriere" when description is present and not empty as stored, else "Instrucțiuni".
QString previewDescriptionHeading(const LibraryExercise& e);

// One exercise on a page of its own: photo, name, muscle chip, description, and the add,
// owner and close buttons the caller asks for. Makes no request of its own.
class ExercisePreviewView : public QDialog {
    Q_OBJECT
public:
    ExercisePreviewView(Services& context, LibraryExercise exercise, QWidget* parent = nullptr);

    const LibraryExercise& exercise() const { return m_exercise; }
    // Rebuilds the button rows for the caller's choices (none by default).
    void setActions(PreviewActions actions);
    const PreviewActions& actions() const { return m_actions; }

    QSize sizeHint() const override;

signals:
    void dismissed();

protected:
    void done(int result) override;

private:
    void rebuildButtons();

    Services& m_context;
    LibraryExercise m_exercise;
    PreviewActions m_actions;
    QWidget* m_bar = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_buttons = nullptr;
};

} // namespace ztl
