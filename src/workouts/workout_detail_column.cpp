#include "workouts/workout_detail_cards.h"

#include "api/api_client.h"
#include "ui/focus_scope.h"
#include "ui/theme.h"
#include "ui/workout_row_texts.h"
#include "workouts/workout_detail_card_metrics.h"
#include "workouts/workout_detail_logic.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QFutureWatcher>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <unordered_map>

using namespace Qt::StringLiterals;

// The column of a workout's exercise cards: the cards in and near the viewport are built, the
// others are estimated from their texts' lengths.

namespace ztl {

using namespace detail_card;

DetailColumnRows prepareDetailColumnRows(QList<WorkoutExercise> exercises, const std::atomic<bool>* cancelled)
{
    const auto stopped = [cancelled] { return cancelled && cancelled->load(std::memory_order_relaxed); };
    DetailColumnRows rows;
    rows.exercises = orderedExercises(std::move(exercises));
    if (stopped())
        return {};
    const auto length = [](const std::optional<QString>& text, qsizetype max) {
        return text ? int(std::min(text->size(), max)) : 0;
    };
    // A shape as one number: the lengths are bounded by the texts' clips.
    static_assert(kRowTextChars < (1 << 16) && kCardTextChars + 3 < (1 << 20));
    const auto key = [](const DetailRowShape& s) {
        return quint64(s.name) | quint64(s.instructions) << 16 | quint64(s.notes) << 36 | quint64(s.thumb) << 56
            | quint64(s.chips) << 57;
    };
    std::unordered_map<quint64, quint32> known;
    rows.shapeOf.reserve(size_t(rows.exercises.size()));
    qsizetype done = 0;
    for (const WorkoutExercise& e : std::as_const(rows.exercises)) {
        if (++done % 4096 == 0 && stopped())
            return {};
        const DetailRowShape shape{e.name ? length(e.name, kRowTextChars) : 9, length(e.instructions, kCardTextChars),
                                   e.notes && !e.notes->isEmpty() ? length(e.notes, kCardTextChars) + 3 : 0,
                                   e.imageURL && !e.imageURL->isEmpty(),
                                   (e.muscleGroup && !e.muscleGroup->isEmpty()) || (e.typeName && !e.typeName->isEmpty())};
        const auto [at, added] = known.try_emplace(key(shape), quint32(rows.shapes.size()));
        if (added) {
            rows.shapes.push_back(shape);
            rows.rowsPerShape.push_back(0);
        }
        ++rows.rowsPerShape[at->second];
        rows.shapeOf.push_back(at->second);
    }
    return rows;
}

DetailExerciseColumn::DetailExerciseColumn(QList<WorkoutExercise> exercises, APIClient& api, QScrollArea& scroll,
                                           QWidget* parent)
    : QWidget(parent), m_exercises(std::move(exercises)), m_api(api), m_scroll(scroll)
{
    setObjectName(u"exerciseColumn"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (m_exercises.size() < kWorkerRows) {
        adopt(prepareDetailColumnRows(m_exercises));
    } else {
        // Reading every line of a long record takes tens of milliseconds: the worker reads its
        // own reference to the list (shared, never written) and stops when the column goes.
        m_cancelled = std::make_shared<std::atomic<bool>>(false);
        m_preparing = new QFutureWatcher<DetailColumnRows>(this);
        connect(m_preparing, &QFutureWatcherBase::finished, this, [this] {
            if (!m_ready)
                adopt(m_preparing->future().takeResult());
        });
        m_preparing->setFuture(QtConcurrent::run(
            [exercises = m_exercises, cancelled = m_cancelled] { return prepareDetailColumnRows(exercises, cancelled.get()); }));
    }
    QScrollBar* bar = scroll.verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
        m_atBottom = bar->maximum() > 0 && value >= bar->maximum();
        syncCards();
    });
    // Cards measured above the shown ones, or at the end, move the view with them.
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int max) {
        if (m_atBottom)
            bar->setValue(max);
        else if (std::exchange(m_pendingShift, false))
            bar->setValue(bar->value() + m_shift);
    });
    scroll.viewport()->installEventFilter(this);
    m_around.setSingleShot(true);
    m_around.setInterval(0);
    connect(&m_around, &QTimer::timeout, this, [this] {
        const QScopedValueRollback around(m_buildAround, true);
        syncCards();
    });
}

DetailExerciseColumn::~DetailExerciseColumn()
{
    if (m_cancelled)
        m_cancelled->store(true, std::memory_order_relaxed);
}

void DetailExerciseColumn::adopt(DetailColumnRows rows)
{
    m_exercises = std::move(rows.exercises);
    m_shapes = std::move(rows.shapes);
    m_rowsPerShape = std::move(rows.rowsPerShape);
    m_shapeOf = std::move(rows.shapeOf);
    m_ready = true;
    m_width = -1;
    m_totals.clear();
    if (!m_preparing)
        return;
    m_preparing->deleteLater();
    m_preparing = nullptr;
    updateGeometry();
    if (isVisible())
        syncCards();
    emit ready();
}

namespace {

struct Estimates {
    qreal nameLine, nameAdvance, targetLine, footLine, footAdvance, chips;
};

const Estimates& estimates()
{
    static const Estimates e = [] {
        const QFontMetricsF name(Theme::font(TextStyle::Headline, QFont::DemiBold));
        const QFontMetricsF target(Theme::font(TextStyle::Subheadline));
        const QFontMetricsF foot(Theme::font(TextStyle::Footnote));
        return Estimates{name.height(), name.averageCharWidth(), target.height(), foot.height(), foot.averageCharWidth(),
                         std::ceil(chipCapsule(u"Piept"_s).size().height())};
    }();
    return e;
}

qreal linesOf(qsizetype chars, qreal advance, qreal width, qreal lineHeight)
{
    return std::max<qreal>(1, std::ceil(qreal(chars) * advance / std::max<qreal>(1, width))) * lineHeight;
}

} // namespace

int DetailExerciseColumn::estimate(const DetailRowShape& shape, int width) const
{
    // What the card lays out, from the texts' lengths alone: a line's height per line's worth of
    // characters. The built card's own height replaces it.
    const Estimates& m = estimates();
    const qreal text = width - cardPadding - badgeSize - columnGap - (shape.thumb ? thumbSize + columnGap : 0) - cardPadding;
    qreal y = linesOf(shape.name, m.nameAdvance, text, m.nameLine);
    y += lineGap + std::ceil(m.targetLine) + lineGap;
    y += shape.chips ? m.chips : 0;
    if (shape.instructions > 0)
        y += lineGap + 2 + linesOf(shape.instructions, m.footAdvance, text, m.footLine);
    if (shape.notes > 0)
        y += lineGap + linesOf(shape.notes, m.footAdvance, text, m.footLine);
    return std::max({int(std::ceil(y)), badgeSize, shape.thumb ? thumbSize : 0}) + 2 * cardPadding;
}

void DetailExerciseColumn::measureFor(int width) const
{
    if (width == m_width || !m_ready)
        return;
    m_width = width;
    const size_t n = size_t(m_exercises.size());
    std::vector<int> byShape(m_shapes.size());
    for (size_t k = 0; k < m_shapes.size(); ++k)
        byShape[k] = estimate(m_shapes[k], width);
    m_heights.resize(n);
    for (size_t i = 0; i < n; ++i)
        m_heights[i] = byShape[m_shapeOf[i]];
    for (const auto& [row, card] : m_cards)
        m_heights[size_t(row)] = card->heightForWidth(width);
    m_topsStale = true;
}

int DetailExerciseColumn::topOf(int row) const
{
    if (m_topsStale) {
        m_tops.resize(m_heights.size() + 1);
        int y = 0;
        for (size_t i = 0; i < m_heights.size(); ++i) {
            m_tops[i] = y;
            y += m_heights[i] + cardGap;
        }
        m_tops[m_heights.size()] = std::max(0, y - cardGap);
        m_topsStale = false;
    }
    return m_tops[size_t(row)];
}

int DetailExerciseColumn::heightForWidth(int width) const
{
    if (!m_ready)
        return 0;
    if (width == m_width)
        return topOf(count());
    // A layout asks at several widths (with and without the scroll bar): each is worked out
    // once, without moving the cards laid out at the current width.
    if (const auto it = m_totals.constFind(width); it != m_totals.cend())
        return *it;
    qint64 total = 0;
    for (size_t k = 0; k < m_shapes.size(); ++k)
        total += qint64(estimate(m_shapes[k], width) + cardGap) * m_rowsPerShape[k];
    for (const auto& [row, card] : m_cards)
        total += card->heightForWidth(width) - estimate(m_shapes[m_shapeOf[size_t(row)]], width);
    const int height = int(std::clamp<qint64>(total - cardGap, 0, QWIDGETSIZE_MAX));
    m_totals.insert(width, height);
    return height;
}

QSize DetailExerciseColumn::sizeHint() const
{
    // At the width laid out last, so that asking does not measure every card again.
    const int width = m_width > 0 ? m_width : 360;
    return {width, heightForWidth(width)};
}

bool DetailExerciseColumn::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll.viewport() && event->type() == QEvent::Resize)
        syncCards();

    return QWidget::eventFilter(watched, event);
}

void DetailExerciseColumn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    syncCards();
}

void DetailExerciseColumn::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    syncCards();
}

void DetailExerciseColumn::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    syncCards();
}

void DetailExerciseColumn::paintEvent(QPaintEvent*)
{
    // The frame with the cards shown is under way: those around them come after it.
    if (std::exchange(m_aroundAfterPaint, false))
        m_around.start();
}

void DetailExerciseColumn::syncCards()
{
    if (m_syncing || !m_ready || m_exercises.isEmpty() || width() <= 0)
        return;
    const QScopedValueRollback guard(m_syncing, true);
    const int width = this->width();
    measureFor(width);
    const QWidget* viewport = m_scroll.viewport();
    // The viewport in the column's coordinates, and half a viewport more each way, so that a
    // wheel step finds its cards built.
    const int top = -mapTo(viewport, QPoint(0, 0)).y();
    const int reach = std::max(200, viewport->height() / 2);
    const int from = top - reach, to = top + viewport->height() + reach;
    topOf(0);
    const auto firstAfter = [this](int y) {
        return int(std::upper_bound(m_tops.begin(), m_tops.end() - 1, y) - m_tops.begin());
    };
    const int first = std::max(0, firstAfter(from) - 1);
    const int last = std::min(count() - 1, std::max(first, firstAfter(to) - 1));

    const QWidget* focused = focusIn(*this);
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        const bool holdsFocus = focused && it->second->isAncestorOf(focused);
        if ((it->first < first || it->first > last) && !holdsFocus) {
            delete it->second;
            it = m_cards.erase(it);
        } else {
            ++it;
        }
    }
    // The first row on screen stays where it is when the cards above it take their heights.
    const int anchor = std::max(0, firstAfter(top) - 1);
    // What the viewport shows is built now; the cards around it after the frame, which they
    // would otherwise lengthen by as much again.
    const int shownLast = std::min(last, std::max(anchor, firstAfter(top + viewport->height()) - 1));
    bool around = false;
    bool built = false;
    int shift = 0;
    bool changed = false;
    for (int row = first; row <= last; ++row) {
        if (m_cards.contains(row))
            continue;
        if (!m_buildAround && (row < anchor || row > shownLast)) {
            around = true;
            continue;
        }
        auto* card = new DetailExerciseCard(row + 1, m_exercises.at(row), m_api, this);
        built = true;
        connect(card, &DetailExerciseCard::photoRequested, this, &DetailExerciseColumn::photoRequested);
        m_cards.emplace(row, card);
        const int h = card->heightForWidth(width);
        if (h != m_heights[size_t(row)]) {
            if (row < anchor)
                shift += h - m_heights[size_t(row)];
            m_heights[size_t(row)] = h;
            changed = true;
        }
    }
    if (changed) {
        m_topsStale = true;
        m_totals.clear();
        m_pendingShift = shift != 0;
        m_shift = shift;
        updateGeometry();
    }
    for (const auto& [row, card] : m_cards) {
        card->setGeometry(0, topOf(row), width, m_heights[size_t(row)]);
        card->show();
    }
    // Tab goes through the cards in their order, whenever each was built: a card's thumbnail,
    // then the card, as they read from the top. Qt moves a widget with the descendants that
    // follow it in the chain, so the thumbnail is put before its card from the widget that
    // precedes the card, never from one the card lies in.
    if (built) {
        QWidget* previous = nullptr;
        for (const auto& [row, card] : m_cards) {
            if (previous)
                QWidget::setTabOrder(previous, card);
            if (QWidget* thumb = card->thumb()) {
                QWidget* before = card->previousInFocusChain();
                const bool inPlace = before == thumb || thumb->isAncestorOf(before);
                if (!inPlace && !before->isAncestorOf(card))
                    QWidget::setTabOrder(before, thumb);
            }
            previous = card;
        }
    }
    if (around)
        m_aroundAfterPaint = true;
}

bool DetailExerciseColumn::focusNextPrevChild(bool next)
{
    // Within the column Tab goes thumbnail, card, next card's thumbnail..., also to cards not
    // built yet (the neighbour is built and shown).
    const QWidget* focused = focusIn(*this);
    std::optional<int> toRow;
    QWidget* target = nullptr;
    for (const auto& [row, card] : m_cards) {
        if (!focused || (card != focused && !card->isAncestorOf(focused)))
            continue;
        QWidget* thumb = card->thumb();
        if (next && thumb && focused == thumb)
            target = card;
        else if (next && focused == card && row + 1 < count())
            toRow = row + 1;
        else if (!next && thumb && focused == card)
            target = thumb;
        else if (!next && focused == card->firstPart() && row > 0)
            toRow = row - 1;
        break;
    }
    if (toRow) {
        const auto built = m_cards.find(*toRow);
        DetailExerciseCard* card = built != m_cards.end() ? built->second : showRow(*toRow);
        if (card)
            target = next ? card->firstPart() : static_cast<QWidget*>(card);
    }
    if (!target)
        return QWidget::focusNextPrevChild(next);
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    m_scroll.ensureWidgetVisible(target, 0, cardGap);
    return true;
}

DetailExerciseCard* DetailExerciseColumn::showRow(int row)
{
    if (row < 0 || row >= count())
        return nullptr;
    if (!m_ready) {
        m_preparing->waitForFinished();
        adopt(m_preparing->future().takeResult());
    }
    QScrollBar* bar = m_scroll.verticalScrollBar();
    // A card measured on the way may move the row: aim again until it holds still.
    for (int attempt = 0; attempt < 4; ++attempt) {
        measureFor(width());
        const int target = y() + topOf(row);
        if (bar->maximum() < target) {
            updateGeometry();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
        bar->setValue(target);
        syncCards();
        if (m_cards.contains(row) && y() + topOf(row) == target)
            break;
    }
    const auto it = m_cards.find(row);
    return it == m_cards.end() ? nullptr : it->second;
}

} // namespace ztl
