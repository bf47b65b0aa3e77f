#include "workouts/workout_detail_cards.h"

#include "api/api_client.h"
#include "api/strings_store.h"
#include "core/formatters.h"
#include "core/interface_language.h"
#include "models/library_exercise.h"
#include "ui/focus_scope.h"
#include "ui/cached_image.h"
#include "ui/focus_ring.h"
#include "ui/icons.h"
#include "ui/shared_views.h"
#include "ui/status_badge.h"
#include "ui/theme.h"
#include "ui/workout_row_texts.h"
#include "workouts/workout_detail_logic.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

QLabel* iconLabel(const QString& symbol, const QColor& color, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(Icons::pixmap(symbol, color, size, parent->devicePixelRatioF()));
    label->setFixedSize(size, size);
    return label;
}

// The type's name in the builder's words ("Strength" and "STRENGTH" read "Forță"); a type the
// builder does not name shows as the server sends it.
QString exerciseTypeChip(const WorkoutExercise& e)
{
    ExerciseTypeModel type;
    type.code = e.typeCode && !e.typeCode->isEmpty() ? *e.typeCode : e.typeName->toUpper();
    type.name = e.typeName;
    return type.label();
}

QLabel* wrappedLabel(const QString& text, TextStyle style, QWidget* parent, QFont::Weight weight = QFont::Normal)
{
    auto* label = plainTextLabel(text, style, parent, weight);
    label->setWordWrap(true);
    return label;
}

QLabel* secondaryLabel(const QString& text, TextStyle style, QWidget* parent)
{
    auto* label = wrappedLabel(text, style, parent);
    Theme::setStyleRole(*label, StyleRole::Secondary);
    return label;
}

// Over a painted control whose children cover it: its focus ring, drawn above them.
class FocusRingOverlay : public QWidget {
public:
    FocusRingOverlay(qreal radius, QWidget* control) : QWidget(control), m_radius(radius)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(control->rect());
        raise();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        paintFocusRingIfFocused(p, *parentWidget(), QRectF(rect()), m_radius);
    }

private:
    qreal m_radius;
};

// The 44-point thumbnail; a click, Space or Enter asks for the photo.
class PhotoThumb : public QWidget {
public:
    PhotoThumb(const QUrl& thumb, std::function<void()> clicked, QWidget* parent)
        : QWidget(parent), m_clicked(std::move(clicked))
    {
        setObjectName(u"exerciseThumb"_s);
        setFixedSize(44, 44);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        auto* image = new CachedImage(thumb, ContentMode::Fill, nullptr, this);
        image->setPlaceholderColor(Color::ztlCard2());
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        image->setGeometry(rect());
        m_ring = new FocusRingOverlay(6, this);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_clicked();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_clicked();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QWidget::focusInEvent(event);
        m_ring->update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QWidget::focusOutEvent(event);
        m_ring->update();
    }

private:
    std::function<void()> m_clicked;
    QWidget* m_ring;
};

} // namespace

DetailCard::DetailCard(QWidget* parent) : QFrame(parent)
{
    Theme::setStyleRole(*this, StyleRole::Card);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(8);
}

DetailHeaderCard::DetailHeaderCard(QWidget* parent) : DetailCard(parent)
{
    setObjectName(u"headerCard"_s);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* dates = new QVBoxLayout;
    dates->setSpacing(6);
    m_weekday = plainTextLabel(QString(), TextStyle::Headline, this, QFont::DemiBold);
    m_weekday->setObjectName(u"weekdayDate"_s);
    dates->addWidget(m_weekday);
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    m_date = plainTextLabel(QString(), TextStyle::Subheadline, this);
    m_date->setObjectName(u"date"_s);
    Theme::setStyleRole(*m_date, StyleRole::Secondary);
    m_time = plainTextLabel(QString(), TextStyle::Subheadline, this);
    m_time->setObjectName(u"time"_s);
    Theme::setStyleRole(*m_time, StyleRole::Secondary);
    line->addWidget(m_date);
    line->addWidget(m_time);
    line->addStretch(1);
    dates->addLayout(line);
    row->addLayout(dates, 1);
    m_badge = new StatusBadge(std::nullopt, this);
    m_badge->setObjectName(u"statusBadge"_s);
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
    column()->addLayout(row);
}

void DetailHeaderCard::setWorkout(const Workout& workout)
{
    m_weekday->setText(displayWeekdayDate(workout.workoutDate));
    m_date->setText(displayDate(workout.workoutDate));
    const auto time = headerTimeText(workout.workoutTime);
    m_time->setText(time.value_or(QString()));
    m_time->setVisible(time.has_value());
    m_badge->setStatus(workout.status);
}

DetailCaloriesCard::DetailCaloriesCard(QWidget* parent) : DetailCard(parent)
{
    setObjectName(u"caloriesCard"_s);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    m_flame = iconLabel(u"flame.fill"_s, Color::ztlWarning(), 22, this);
    row->addWidget(m_flame, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_figure = plainTextLabel(QString(), TextStyle::Headline, this, QFont::Bold);
    m_figure->setObjectName(u"kcalFigure"_s);
    texts->addWidget(m_figure);
    m_caption = secondaryLabel(QString(), TextStyle::Caption, this);
    m_caption->setObjectName(u"kcalCaption"_s);
    texts->addWidget(m_caption);
    row->addLayout(texts, 1);
    column()->addLayout(row);

    m_divider = new QFrame(this);
    m_divider->setObjectName(u"heartDivider"_s);
    m_divider->setFrameShape(QFrame::HLine);
    m_divider->setFixedHeight(1);
    Theme::setStyleRole(*m_divider, StyleRole::Card2);
    column()->addWidget(m_divider);
    m_heartRow = new QWidget(this);
    m_heartRow->setObjectName(u"heartRow"_s);
    auto* heart = new QHBoxLayout(m_heartRow);
    heart->setContentsMargins(0, 0, 0, 0);
    heart->setSpacing(10);
    m_heart = iconLabel(u"heart.fill"_s, Color::ztlDanger(), 22, m_heartRow);
    heart->addWidget(m_heart);
    m_heartText = plainTextLabel(QString(), TextStyle::Headline, m_heartRow, QFont::DemiBold);
    m_heartText->setObjectName(u"heartRate"_s);
    heart->addWidget(m_heartText, 1);
    column()->addWidget(m_heartRow);
}

void DetailCaloriesCard::setFigures(qint64 kcal, bool estimated, std::optional<qint64> heartRate)
{
    m_figure->setText((estimated ? u"≈ "_s : QString()) + QString::number(kcal) + u" kcal"_s);
    m_caption->setText(estimated ? localized(u"Calorii estimate — durata antrenamentului × greutatea ta (ca în Apple Health)."_s)
                                 : localized(u"Calorii măsurate de Apple Health pentru această sesiune."_s));
    m_divider->setVisible(heartRate.has_value());
    m_heartRow->setVisible(heartRate.has_value());
    if (heartRate)
        m_heartText->setText(StringsStore::text(u"Puls mediu: %lld bpm"_s, {*heartRate}));
}

namespace {

constexpr int cardPadding = 16;
constexpr int badgeSize = 30;
constexpr int thumbSize = 44;
constexpr int columnGap = 12;
constexpr int lineGap = 6;
constexpr qreal chipGap = 6;
constexpr qsizetype kChipChars = 80;
constexpr qsizetype kCardTextChars = 8000;

Capsule chipCapsule(const QString& text)
{
    return Capsule{text, Theme::font(TextStyle::Caption2), Color::ztlText(), Color::ztlCard2(), 8, 3};
}

} // namespace

DetailExerciseCard::DetailExerciseCard(int number, const WorkoutExercise& e, APIClient& api, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"exerciseCard_"_s + QString::number(e.id));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Server texts are cut to what a card can show: a name to a line's worth, the instructions
    // and the note to a page's.
    m_texts.number = QString::number(number);
    m_texts.name = clippedText(e.name.value_or(localized(u"Exercițiu"_s)), kRowTextChars);
    m_texts.target = clippedText(exerciseTargetLine(e), kRowTextChars);
    if (e.muscleGroup && !e.muscleGroup->isEmpty())
        m_texts.chips.append(clippedText(muscleGroupName(e.muscleGroup), kChipChars));
    if (e.typeName && !e.typeName->isEmpty())
        m_texts.chips.append(clippedText(exerciseTypeChip(e), kChipChars));
    if (e.instructions && !e.instructions->isEmpty())
        m_texts.instructions = clippedText(*e.instructions, kCardTextChars);
    if (e.notes && !e.notes->isEmpty())
        m_texts.notes = u"📌 "_s + clippedText(*e.notes, kCardTextChars);
    m_blocks = {{m_texts.name, Theme::font(TextStyle::Headline, QFont::DemiBold), false, 0},
                {m_texts.target, Theme::font(TextStyle::Subheadline), true, lineGap}};
    if (!m_texts.instructions.isEmpty())
        m_blocks.append({m_texts.instructions, Theme::font(TextStyle::Footnote), true, lineGap + 2});
    if (!m_texts.notes.isEmpty())
        m_blocks.append({m_texts.notes, Theme::font(TextStyle::Footnote), true, lineGap});
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const Block& b : std::as_const(m_blocks)) {
        auto layout = std::make_unique<QTextLayout>(b.text, b.font);
        layout->setTextOption(wrap);
        layout->setCacheEnabled(true);
        m_layouts.push_back(std::move(layout));
    }
    for (const QString& chip : std::as_const(m_texts.chips))
        m_chipsHeight = std::max(m_chipsHeight, std::ceil(chipCapsule(chip).size().height()));
    if (const auto thumb = api.mediaURL(e.imageURL, 240)) {
        const QUrl photo = api.absoluteURL(e.imageURL).value_or(*thumb);
        m_thumb = new PhotoThumb(*thumb, [this, photo] { emit photoRequested(photo); }, this);
        m_thumb->move(cardPadding + badgeSize + columnGap, cardPadding);
    }
}

qreal DetailExerciseCard::textLeft() const
{
    return cardPadding + badgeSize + columnGap + (m_thumb ? thumbSize + columnGap : 0);
}

int DetailExerciseCard::layoutFor(int width) const
{
    if (m_laidOutWidth == width)
        return m_laidOutHeight;
    const qreal textWidth = std::max(1, width - int(textLeft()) - cardPadding);
    qreal y = 0;
    for (size_t i = 0; i < m_layouts.size(); ++i) {
        y += m_blocks[qsizetype(i)].gapAbove;
        QTextLayout& layout = *m_layouts[i];
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(textWidth);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        y = std::ceil(y);
        if (i == 1) // the chips follow the target line; an empty row still takes its gap
            y += lineGap + m_chipsHeight;
    }
    m_laidOutWidth = width;
    m_laidOutHeight = std::max({int(y), badgeSize, m_thumb ? thumbSize : 0}) + 2 * cardPadding;
    m_heights.insert(width, m_laidOutHeight);
    return m_laidOutHeight;
}

int DetailExerciseCard::heightForWidth(int width) const
{
    if (const auto it = m_heights.constFind(width); it != m_heights.cend())
        return *it;
    return layoutFor(width);
}

QSize DetailExerciseCard::sizeHint() const
{
    return {360, heightForWidth(360)};
}

QSize DetailExerciseCard::minimumSizeHint() const
{
    return {200, std::max(badgeSize, m_thumb ? thumbSize : 0) + 2 * cardPadding};
}

void DetailExerciseCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateGeometry();
}

void DetailExerciseCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    p.fillPath(shape, Color::ztlCard());
    p.setPen(QPen(Color::ztlBorder(), 1));
    p.drawPath(shape);

    QColor fill = Color::ztlAccent();
    fill.setAlphaF(0.12);
    const QRectF badge(cardPadding, cardPadding, badgeSize, badgeSize);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(badge);
    p.setPen(Color::ztlInfo());
    p.setFont(Theme::font(TextStyle::Subheadline, QFont::Bold));
    p.drawText(badge, Qt::AlignCenter, m_texts.number);

    const qreal left = textLeft();
    layoutFor(width());
    qreal chipsTop = 0;
    for (size_t i = 0; i < m_layouts.size(); ++i) {
        const Block& b = m_blocks[qsizetype(i)];
        p.setPen(b.secondary ? Color::ztlTextSecondary() : Color::ztlText());
        m_layouts[i]->draw(&p, QPointF(left, cardPadding));
        if (i == 1 && m_layouts[i]->lineCount() > 0) {
            const QTextLine last = m_layouts[i]->lineAt(m_layouts[i]->lineCount() - 1);
            chipsTop = cardPadding + std::ceil(last.y() + last.height()) + lineGap;
        }
    }
    qreal x = left;
    for (const QString& text : m_texts.chips) {
        const Capsule chip = chipCapsule(text);
        chip.paint(p, QPointF(x, chipsTop));
        x += chip.size().width() + chipGap;
    }
}

} // namespace ztl

namespace ztl {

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
    if (around)
        m_aroundAfterPaint = true;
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
