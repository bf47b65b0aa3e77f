#pragma once

#include "models/workout.h"

#include <QFrame>
#include <QUrl>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace ztl {

class APIClient;
class StatusBadge;

// A card of the detail's summary column: content stacked 8 points apart, padded 16, on the card
// surface.
class DetailCard : public QFrame {
    Q_OBJECT
public:
    explicit DetailCard(QWidget* parent = nullptr);
    QVBoxLayout* column() const { return m_column; }

private:
    QVBoxLayout* m_column;
};

// The header card: the weekday date, the date and time, and the status badge.
class DetailHeaderCard : public DetailCard {
    Q_OBJECT
public:
    explicit DetailHeaderCard(QWidget* parent = nullptr);
    void setWorkout(const Workout& workout);

private:
    QLabel* m_weekday;
    QLabel* m_date;
    QLabel* m_time;
    StatusBadge* m_badge;
};

// The session's calories, measured or estimated, and the average heart rate when measured.
class DetailCaloriesCard : public DetailCard {
    Q_OBJECT
public:
    explicit DetailCaloriesCard(QWidget* parent = nullptr);
    void setFigures(qint64 kcal, bool estimated, std::optional<qint64> heartRate);

private:
    QLabel* m_flame;
    QLabel* m_figure;
    QLabel* m_caption;
    QFrame* m_divider;
    QWidget* m_heartRow;
    QLabel* m_heart;
    QLabel* m_heartText;
};

// One exercise line: its number, the thumbnail, the name, the target line, the chips, the
// instructions and the trainer's note.
class DetailExerciseCard : public QFrame {
    Q_OBJECT
public:
    DetailExerciseCard(int number, const WorkoutExercise& exercise, APIClient& api, QWidget* parent = nullptr);

signals:
    // The thumbnail was clicked: the photo to show full screen.
    void photoRequested(const QUrl& url);
};

// The number badge of an exercise card.
class NumberBadge : public QWidget {
    Q_OBJECT
public:
    explicit NumberBadge(int number, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {30, 30}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

// Capsules side by side on one line (the exercise's muscle group and type).
class ChipRow : public QWidget {
    Q_OBJECT
public:
    explicit ChipRow(QStringList texts, QWidget* parent = nullptr);
    const QStringList& texts() const { return m_texts; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_texts;
};

} // namespace ztl
