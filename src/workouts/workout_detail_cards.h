#pragma once

#include "models/workout.h"
#include "ui/accessible_parts.h"

#include <QFrame>
#include <QHash>
#include <QTextLayout>
#include <QTimer>

#include <QUrl>

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QScrollArea;
template <typename T>
class QFutureWatcher;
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
    // The card as a screen reader says it: "1. Îndreptări, 5 serii, 5 repetări, …, Spate".
    static QString spokenCardText(const Texts& texts);
    // The thumbnail that opens the photo; null without a picture.
    QWidget* thumb() const { return m_thumb; }
    // The card's first Tab stop: its thumbnail, or the card itself.
    QWidget* firstPart() const { return m_thumb ? m_thumb : const_cast<DetailExerciseCard*>(this); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The thumbnail was clicked: the photo to show full screen, and its name ("Fotografie:
    // Îndreptări").
    void photoRequested(const QUrl& url, const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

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

// What an estimate of a card's height reads of its line, gathered once: a new width then
// reads no record.
struct DetailRowShape {
    int name = 0;
    int instructions = 0; // 0: none
    int notes = 0;        // 0: none
    bool thumb = false;
    bool chips = false;
    bool operator==(const DetailRowShape&) const = default;
};

// The lines of a detail column in their order, with each row's shape as an index into the
// distinct shapes (a long workout repeats a few of them), so that heights at a width cost an
// estimate per distinct shape and a look-up per row.
struct DetailColumnRows {
    QList<WorkoutExercise> exercises;
    std::vector<DetailRowShape> shapes;
    std::vector<qsizetype> rowsPerShape;
    std::vector<quint32> shapeOf;
};
// Plain work on values, safe on a worker; an empty result once `cancelled` is set.
DetailColumnRows prepareDetailColumnRows(QList<WorkoutExercise> exercises, const std::atomic<bool>* cancelled = nullptr);

// The exercise cards of the detail as a lazy column: only the cards within reach of the scroll
// area's viewport exist (a workout of 100,000 lines opens at once, in bounded memory). Cards not
// built yet take an estimated height, replaced by the card's own once it is built; the column
// keeps the visible cards where they are when a card above them changes its height.
// The lines come as the record holds them; a long list is put in order and measured on a
// worker, the column staying empty until then (a shorter one is ready at once).
class DetailExerciseColumn : public QWidget {
    Q_OBJECT
public:
    DetailExerciseColumn(QList<WorkoutExercise> exercises, APIClient& api, QScrollArea& scroll, QWidget* parent = nullptr);
    ~DetailExerciseColumn() override;

    // From this many lines on, their order and shapes are worked out on a worker.
    static constexpr qsizetype kWorkerRows = 2000;

    int count() const { return int(m_exercises.size()); }
    // The lines are in order and measured: the cards can be built.
    bool isReady() const { return m_ready; }
    // The cards built now; far fewer than count() for a long workout.
    int builtCards() const { return int(m_cards.size()); }
    // The card of row `row` (0-based), scrolled into view and built.
    DetailExerciseCard* showRow(int row);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {200, 0}; }

signals:
    void photoRequested(const QUrl& url, const QString& name);
    // The worker's preparation arrived (not sent for a short list, ready at once).
    void ready();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int cardGap = 16;
    void adopt(DetailColumnRows rows);
    int estimate(const DetailRowShape& shape, int width) const;
    // Heights for `width`: the built cards' own, estimated for the others.
    void measureFor(int width) const;
    int topOf(int row) const;
    void syncCards();

    QList<WorkoutExercise> m_exercises;
    std::vector<DetailRowShape> m_shapes;
    std::vector<qsizetype> m_rowsPerShape;
    std::vector<quint32> m_shapeOf;
    bool m_ready = false;
    QFutureWatcher<DetailColumnRows>* m_preparing = nullptr;
    std::shared_ptr<std::atomic<bool>> m_cancelled;
    APIClient& m_api;
    QScrollArea& m_scroll;
    mutable int m_width = -1;
    mutable std::vector<int> m_heights;
    // Row tops, m_tops[count()] the total; rebuilt when a height changed.
    mutable std::vector<int> m_tops;
    mutable bool m_topsStale = true;
    // Total heights asked for at other widths.
    mutable QHash<int, int> m_totals;
    std::map<int, DetailExerciseCard*> m_cards;
    bool m_syncing = false;
    // The cards around the viewport wait for the column's next paint; a zero timer then builds
    // them.
    QTimer m_around;
    bool m_aroundAfterPaint = false;
    bool m_buildAround = false;
    bool m_atBottom = false;
    bool m_pendingShift = false;
    int m_shift = 0;
};

} // namespace ztl
