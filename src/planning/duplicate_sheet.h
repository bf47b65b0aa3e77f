#pragma once

#include "models/workout.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ztl {

struct Services;
class BusyIndicator;

// Tomorrow: the same time of day, the next calendar day.
QDateTime duplicateDefaultDate(const QDateTime& now);

// The sheet that copies a workout to a new day with an optional new title. It sends
// workout_duplicate and closes itself on success; the caller reloads when it goes away.
class DuplicateSheet : public QDialog {
    Q_OBJECT
public:
    DuplicateSheet(Services& services, Workout workout, QWidget* parent = nullptr);

    QDate date() const;
    bool saving() const { return m_saving; }
    std::optional<QString> error() const { return m_error; }
    void duplicate();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();

    Services& m_services;
    Workout m_workout;
    bool m_saving = false;
    std::optional<QString> m_error;
    QDateEdit* m_date = nullptr;
    QLineEdit* m_title = nullptr;
    QLabel* m_errorLabel = nullptr;
    QPushButton* m_create = nullptr;
    BusyIndicator* m_busy = nullptr;
};

} // namespace ztl
