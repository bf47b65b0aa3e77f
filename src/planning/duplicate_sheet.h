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

// The width a field leaves to its placeholder.
int placeholderRoom(const QLineEdit& field);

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
    // A new date or a typed title: Escape asks before throwing them away.
    bool hasChanges() const;
    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void fitTitleHint();

    Services& m_services;
    Workout m_workout;
    bool m_saving = false;
    QDate m_shownDate;
    std::optional<QString> m_error;
    QDateEdit* m_date = nullptr;
    QLineEdit* m_title = nullptr;
    QLabel* m_titleHint = nullptr;
    QString m_titleHintText;
    QLabel* m_errorLabel = nullptr;
    QPushButton* m_create = nullptr;
    BusyIndicator* m_busy = nullptr;
};

} // namespace ztl
