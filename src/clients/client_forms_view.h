#pragma once

#include "models/workout.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ztl {

struct Services;
class BusyIndicator;

namespace clients {
class NewClientController;
class NoteSheetController;
} // namespace clients

// The new-client form: names, e-mail and telephone posted as trainer_client_create. It never
// closes itself: "Anulează" rejects it, and `onCreated` runs 1.4 s after a success. The
// creation runs on `opener`, so it outlives the form.
class CreateClientFormView : public QDialog {
    Q_OBJECT
public:
    CreateClientFormView(Services& services, QObject* opener, QWidget* parent = nullptr);

    clients::NewClientController& controller() const { return *m_controller; }
    void setOnCreated(std::function<void()> onCreated);
    QSize sizeHint() const override;

private:
    void refresh();

    clients::NewClientController* m_controller;
    QList<QLineEdit*> m_fields;
    QPushButton* m_create = nullptr;
    BusyIndicator* m_busy = nullptr;
    QLabel* m_message = nullptr;
};

// The add-note sheet: a multi-line editor, "Salvează" while the trimmed text is not empty. A
// success closes the sheet; the save runs on `opener`.
class AddNoteSheet : public QDialog {
    Q_OBJECT
public:
    AddNoteSheet(Services& services, qint64 clientID, QObject* opener, QWidget* parent = nullptr);

    clients::NoteSheetController& controller() const { return *m_controller; }
    QSize sizeHint() const override;

private:
    void refresh();

    clients::NoteSheetController* m_controller;
    QPlainTextEdit* m_editor = nullptr;
    QPushButton* m_save = nullptr;
    BusyIndicator* m_busy = nullptr;
    QLabel* m_error = nullptr;
};

// The client's workouts that are not completed, to run one in Coach Mode: a row hands its
// workout's id and the title as shown to `chosen`; "Anulează" rejects it. Shown as the content
// of the client's workout sheet, which replaces it on a choice.
class ExistingWorkoutsSheet : public QDialog {
    Q_OBJECT
public:
    ExistingWorkoutsSheet(const QList<Workout>& workouts, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // Another list in place of the shown one, the keyboard kept on the workout it was on.
    void setWorkouts(const QList<Workout>& workouts);

signals:
    void chosen(qint64 workoutID, const QString& title);

private:
    QList<Workout> m_workouts;
    QWidget* m_rows = nullptr;
};

} // namespace ztl
