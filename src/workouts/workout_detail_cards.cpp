/*
 * Builds the cards of a workout's detail screen: a header with date and status, a calories card
 * with an optional heart rate line, and a card for one exercise. The first two are made of labels
 * that their setters refill, together with what a screen reader says. The exercise card takes its
 * texts once, in its constructor, and paints them itself from one QTextLayout per block, with only
 * the photo thumbnail as a child widget. Its height depends on its width, so measuring and
 * painting both go through layoutFor, which lays the blocks out for one width at a time.
 */
#include "workouts/workout_detail_cards.h"
#include "workouts/workout_detail_card_metrics.h"

#include "api/api_client.h"
#include "api/strings_store.h"
#include "core/formatters.h"
#include "core/interface_language.h"
#include "models/library_exercise.h"
#include "ui/accessible_parts.h"
#include "ui/cached_image.h"
#include "ui/focus_ring.h"
#include "ui/icons.h"
#include "ui/shared_views.h"
#include "ui/status_badge.h"
#include "ui/theme.h"
#include "ui/workout_row_texts.h"
#include "workouts/workout_detail_logic.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

QLabel* iconLabel(const QString& symbol, const QColor& color, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Drawn at the parent's pixel ratio as it is when the label is made, so the parent has to
    // exist by then.
    label->setPixmap(Icons::pixmap(symbol, color, size, parent->devicePixelRatioF()));
    label->setFixedSize(size, size);
    return label;
}

// The type's name in the builder's words ("Strength" and "STRENGTH" read "Forță"); a type the
// builder does not name shows as the server sends it.
QString exerciseTypeChip(const WorkoutExercise& e)
{
    ExerciseTypeModel type;
    // A missing or empty code is replaced by the name in capitals. The caller must have checked
    // that typeName is set, because it is read here without a test.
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
    // Must be made after the control has its size and its other children: the geometry is taken
    // once, and raise() puts the overlay above the children that exist by then.
    FocusRingOverlay(qreal radius, QWidget* control) : QWidget(control), m_radius(radius)
    {
        // Clicks go through to the control beneath, and the overlay never takes the focus whose
        // ring it draws.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(control->rect());
        raise();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // It is the parent's focus that is asked for, not the overlay's own.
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
        // Fixed before the children are made, because the image and the ring copy rect() as their
        // geometry.
        setFixedSize(44, 44);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        // A button that opens the photo, named by the card as it is made.
        readAsOneButton(*this);
        auto* image = new CachedImage(thumb, ContentMode::Fill, nullptr, this);
        image->setPlaceholderColor(Color::ztlCard2());
        // Without this the image would receive the clicks meant for the thumbnail.
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        image->setGeometry(rect());
        m_ring = new FocusRingOverlay(6, this);
    }

protected:
    // Taken, so that the release comes back here inside the window's scaled content.
    void mousePressEvent(QMouseEvent* event) override { event->setAccepted(event->button() == Qt::LeftButton); }
    // Acts on release, and only inside the thumbnail, so a press can be called off by dragging
    // away.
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
        // Other keys take the default path, so Tab and the screen's shortcuts go on working.
        QWidget::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QWidget::focusInEvent(event);
        // The ring is painted by the overlay, so the overlay is what has to be repainted.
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

// Gives the derived cards a styled frame and one vertical layout, to which they add their rows
// through column().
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
    // Starts without facts; setWorkout supplies them once there is a workout.
    readAsFacts(*this, QString(), {});
    ringWhenFocused(*this, 12);
}

// Fills the labels first and then reads their texts back for the screen reader, so what is spoken
// matches what is shown. The badge has to get its status before its text is read.
void DetailHeaderCard::setWorkout(const Workout& workout)
{
    m_weekday->setText(displayWeekdayDate(workout.workoutDate));
    m_date->setText(displayDate(workout.workoutDate));
    const auto time = headerTimeText(workout.workoutTime);
    m_time->setText(time.value_or(QString()));
    m_time->setVisible(time.has_value());
    m_badge->setStatus(workout.status);
    QStringList facts{m_date->text()};
    // The dot that sets the time apart from the date on screen is not spoken: "· 18:30" becomes
    // "18:30". Without a time the fact is left out.
    if (time)
        facts.append(QString(*time).remove(u'·').trimmed());
    facts.append(m_badge->text());
    readAsFacts(*this, m_weekday->text(), facts);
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
    readAsFacts(*this, QString(), {});
    ringWhenFocused(*this, 12);
}

// May be called again with new figures. An estimate of 320 shows as "≈ 320 kcal", a measured value
// as "320 kcal", and the caption below says which of the two it is.
void DetailCaloriesCard::setFigures(qint64 kcal, bool estimated, std::optional<qint64> heartRate)
{
    m_figure->setText((estimated ? u"≈ "_s : QString()) + QString::number(kcal) + u" kcal"_s);
    m_caption->setText(estimated ? localized(u"Calorii estimate — durata antrenamentului × greutatea ta (ca în Apple Health)."_s)
                                 : localized(u"Calorii măsurate de Apple Health pentru această sesiune."_s));
    // The divider belongs to the heart rate line, so both come and go together.
    m_divider->setVisible(heartRate.has_value());
    m_heartRow->setVisible(heartRate.has_value());
    if (heartRate)
        m_heartText->setText(StringsStore::text(u"Puls mediu: %lld bpm"_s, {*heartRate}));
    QStringList facts{m_caption->text()};
    // A label hidden above may still hold an earlier heart rate, so the fact is added only when
    // there is a value now.
    if (heartRate)
        facts.append(m_heartText->text());
    readAsFacts(*this, m_figure->text(), facts);
}

using namespace detail_card;

// Works in a fixed order: cut the texts, turn them into blocks, make a layout for each block,
// measure the chips, then place the thumbnail. No line is laid out here, because the width is not
// known yet and the thumbnail moves the text's left edge.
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
    // The name and the target line are always the first two blocks, even when the target is empty.
    // layoutFor and paintEvent rely on the target having index 1 to place the chips under it.
    m_blocks = {{m_texts.name, Theme::font(TextStyle::Headline, QFont::DemiBold), false, 0},
                {m_texts.target, Theme::font(TextStyle::Subheadline), true, lineGap}};
    if (!m_texts.instructions.isEmpty())
        m_blocks.append({m_texts.instructions, Theme::font(TextStyle::Footnote), true, lineGap + 2});
    if (!m_texts.notes.isEmpty())
        m_blocks.append({m_texts.notes, Theme::font(TextStyle::Footnote), true, lineGap});
    QTextOption wrap;
    // Breaks at words where it can and inside a word where it must, so a long text without blanks
    // does not run out of the card.
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The layouts stand in the same order as the blocks; the two lists are read side by side by
    // index.
    for (const Block& b : std::as_const(m_blocks)) {
        auto layout = std::make_unique<QTextLayout>(b.text, b.font);
        layout->setTextOption(wrap);
        // Keeps the shaped glyphs between paints, which pays off with long instructions.
        layout->setCacheEnabled(true);
        m_layouts.push_back(std::move(layout));
    }
    // The tallest chip sets the height of the chip row; without chips it stays as it was.
    for (const QString& chip : std::as_const(m_texts.chips))
        m_chipsHeight = std::max(m_chipsHeight, std::ceil(chipCapsule(chip).size().height()));
    // One element the keyboard stops at, read as a whole and once: its painted texts are no
    // elements of their own, which a screen reader would read again, loose, entering the screen.
    readAsFacts(*this, spokenCardText(m_texts), {});
    setFocusPolicy(Qt::StrongFocus);
    // Without a usable image address there is no thumbnail, and the text starts right after the
    // number's badge.
    if (const auto thumb = api.mediaURL(e.imageURL, 240)) {
        // The click opens the full photo where it has an address of its own, otherwise the
        // thumbnail's picture.
        const QUrl photo = api.absoluteURL(e.imageURL).value_or(*thumb);
        const QString name = localized(u"Fotografie"_s) + u": "_s + m_texts.name;
        // The callback holds copies of the address and the name, and its use of this is covered by
        // the thumbnail being a child of the card.
        m_thumb = new PhotoThumb(*thumb, [this, photo, name] { emit photoRequested(photo, name); }, this);
        // 16 + 30 + 12 = 58 from the left, just past the badge. textLeft counts the same measures,
        // so the two have to change together.
        m_thumb->move(cardPadding + badgeSize + columnGap, cardPadding);
        m_thumb->setAccessibleName(name);
    }
}

namespace {

// The target line's dots said as pauses; the note without its pin.
QString spokenTarget(const QString& target)
{
    return QString(target).replace(u" · "_s, u", "_s);
}

QString spokenNote(const QString& notes)
{
    // Drops everything up to the first blank, which is the pin the constructor puts in front: "📌
    // Slow down" is read as "Slow down". A text without a blank stays whole, since -1 + 1 is 0.
    return notes.mid(notes.indexOf(u' ') + 1);
}

} // namespace

// Joins the parts in the order they are painted, so a card begins with "3. " and its name, then
// the target, the chips, the instructions and the note. Empty instructions and notes are left out,
// so no stray comma is read.
QString DetailExerciseCard::spokenCardText(const Texts& t)
{
    QStringList parts{t.number + u". "_s + t.name, spokenTarget(t.target)};
    parts += t.chips;
    if (!t.instructions.isEmpty())
        parts.append(t.instructions);
    if (!t.notes.isEmpty())
        parts.append(spokenNote(t.notes));
    return spokenText(parts.join(u", "_s));
}

void DetailExerciseCard::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The card paints its own focus ring, so gaining or losing the focus needs a repaint.
    update();
}

void DetailExerciseCard::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

// 16 + 30 + 12 = 58 without a thumbnail, 58 + 44 + 12 = 114 with one.
qreal DetailExerciseCard::textLeft() const
{
    return cardPadding + badgeSize + columnGap + (m_thumb ? thumbSize + columnGap : 0);
}

// Lays the blocks out for this width and returns the card's whole height. Though const, it
// rewrites the shared layouts, which hold the lines of one width only; m_laidOutWidth says which,
// and asking for the same width again costs nothing.
int DetailExerciseCard::layoutFor(int width) const
{
    if (m_laidOutWidth == width)
        return m_laidOutHeight;
    // A card 360 wide with a thumbnail has 360 - 114 - 16 = 230 for its text. The lower bound of 1
    // keeps a very narrow card from getting a zero or negative line width.
    const qreal textWidth = std::max(1, width - int(textLeft()) - cardPadding);
    qreal y = 0;
    for (size_t i = 0; i < m_layouts.size(); ++i) {
        y += m_blocks[qsizetype(i)].gapAbove;
        QTextLayout& layout = *m_layouts[i];
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(textWidth);
            // The y runs on through the blocks instead of starting again in each, so paintEvent
            // can draw them all from one origin.
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        // Each block ends on a whole unit, so the next one does not start at a fraction.
        // paintEvent rounds the same way to find the chips.
        y = std::ceil(y);
        if (i == 1) // the chips follow the target line; an empty row still takes its gap
            y += lineGap + m_chipsHeight;
    }
    m_laidOutWidth = width;
    // The badge and the thumbnail set the least height: 30 + 32 = 62, or 44 + 32 = 76 with a
    // photo. Text 120 high gives 120 + 32 = 152.
    m_laidOutHeight = std::max({int(y), badgeSize, m_thumb ? thumbSize : 0}) + 2 * cardPadding;
    m_heights.insert(width, m_laidOutHeight);
    return m_laidOutHeight;
}

int DetailExerciseCard::heightForWidth(int width) const
{
    // Heights found before are answered without touching the layouts, so a parent that tries
    // several widths does not cause a new layout each time. This holds because the texts and fonts
    // do not change after construction.
    if (const auto it = m_heights.constFind(width); it != m_heights.cend())
        return *it;
    return layoutFor(width);
}

QSize DetailExerciseCard::sizeHint() const
{
    return {360, heightForWidth(360)};
}

// Allows only for the badge or the thumbnail, not for the text; the height the text needs comes
// from heightForWidth.
QSize DetailExerciseCard::minimumSizeHint() const
{
    return {200, std::max(badgeSize, m_thumb ? thumbSize : 0) + 2 * cardPadding};
}

void DetailExerciseCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The height follows from the width, so the parent layout is told to ask for the size again.
    updateGeometry();
}

void DetailExerciseCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Moved in by half a unit so that the border, one unit wide, lies inside the widget and on
    // whole pixels.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    p.fillPath(shape, Color::ztlCard());
    p.setPen(QPen(Color::ztlBorder(), 1));
    p.drawPath(shape);
    paintFocusRingIfFocused(p, *this, QRectF(rect()), 14);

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
    // A height question may have left the layouts at another width, so they are brought back to
    // the real one before any line is drawn.
    layoutFor(width());
    qreal chipsTop = 0;
    for (size_t i = 0; i < m_layouts.size(); ++i) {
        const Block& b = m_blocks[qsizetype(i)];
        p.setPen(b.secondary ? Color::ztlTextSecondary() : Color::ztlText());
        m_layouts[i]->draw(&p, QPointF(left, cardPadding));
        if (i == 1 && m_layouts[i]->lineCount() > 0) {
            const QTextLine last = m_layouts[i]->lineAt(m_layouts[i]->lineCount() - 1);
            // Comes to the same place layoutFor reserved: a last target line at 26 with height
            // 17.5 ends at 44 after rounding, so the chips start at 16 + 44 + 6 = 66.
            chipsTop = cardPadding + std::ceil(last.y() + last.height()) + lineGap;
        }
    }
    qreal x = left;
    // The chips stay in one row and do not wrap, matching the single row of height that layoutFor
    // sets aside; what passes the card's right edge is cut off by the widget.
    for (const QString& text : m_texts.chips) {
        const Capsule chip = chipCapsule(text);
        chip.paint(p, QPointF(x, chipsTop));
        x += chip.size().width() + chipGap;
    }
}

} // namespace ztl
