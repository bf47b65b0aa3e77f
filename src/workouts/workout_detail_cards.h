#pragma once

#include "models/workout.h"

#include <QFrame>
#include <QHash>
#include <QTextLayout>

#include <memory>
#include <vector>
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

// One exercise line, painted: its number, the thumbnail, the name, the target line, the chips,
// the instructions and the trainer's note. Painted rather than built of labels, so that a long
// workout opens at once; every text is drawn as plain text.
class DetailExerciseCard : public QWidget {
    Q_OBJECT
public:
    DetailExerciseCard(int number, const WorkoutExercise& exercise, APIClient& api, QWidget* parent = nullptr);

    struct Texts {
        QString number;
        QString name;
        QString target;
        QStringList chips;
        QString instructions; // empty when none
        QString notes;        // "📌 " and the note; empty when none
    };
    const Texts& texts() const { return m_texts; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The thumbnail was clicked: the photo to show full screen.
    void photoRequested(const QUrl& url);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Block {
        QString text;
        QFont font;
        bool secondary = false;
        int gapAbove = 0;
    };
    qreal textLeft() const;
    // Each text is shaped once; a new card width only breaks its lines again.
    int layoutFor(int width) const;

    Texts m_texts;
    QList<Block> m_blocks;
    std::vector<std::unique_ptr<QTextLayout>> m_layouts;
    qreal m_chipsHeight = 0;
    QWidget* m_thumb = nullptr;
    mutable int m_laidOutWidth = -1;
    mutable int m_laidOutHeight = 0;
    mutable QHash<int, int> m_heights;
};

} // namespace ztl
