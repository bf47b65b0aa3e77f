/*
 * Draws the pieces of a workout session: the header card, a row for each set, the exercise
 * headers, the rest countdown, the closing summary and the enlarged photo. Session data comes in
 * through setters that compare it with what is shown and ask for a new layout only when a height
 * may change. Ticks, typed texts and taps go out as signals, and a new workout name through a
 * callback, so the session itself is changed elsewhere. The rest cover instead follows and steers
 * its RestTimer directly. Much is painted by hand, so size methods and paint methods must keep the
 * same sums.
 */
#include "execution/session_views.h"

#include "api/api_client.h"
#include "core/formatters.h"
#include "core/interface_language.h"
#include "core/number_text.h"
#include "core/text.h"
#include "platform/clock.h"
#include "services/rest_timer.h"
#include "ui/busy_indicator.h"
#include "ui/cached_image.h"
#include "ui/icons.h"
#include "ui/sheets.h"
#include "ui/theme.h"

#include <QConicalGradient>
#include <QContextMenuEvent>
#include <QMenu>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QStaticText>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

// Inner margin of the header card; heightForWidth(), noteTextRect() and paintEvent() all build on
// it.
constexpr int kPad = 14;

// Keeps the theme colour's name rather than a fixed colour, so each change of appearance resolves
// it anew. The widget is the connection's context, which ends the connection with the widget and
// keeps the captured reference from outliving it.
void tint(QWidget& w, ThemeColor color)
{
    auto apply = [&w, color] {
        QPalette p = w.palette();
        p.setColor(QPalette::WindowText, themeColor(color).resolve());
        p.setColor(QPalette::Text, themeColor(color).resolve());
        w.setPalette(p);
    };
    apply();
    QObject::connect(&Theme::instance(), &Theme::appearanceChanged, &w, apply);
}

QLabel* makeLabel(QWidget* parent, TextStyle style, QFont::Weight weight, ThemeColor color, const QString& text = {})
{
    auto* l = new QLabel(text, parent);
    // Exercise names and other data end up in these labels; plain text shows a "<" as typed
    // instead of reading it as markup.
    l->setTextFormat(Qt::PlainText);
    l->setFont(Theme::font(style, weight));
    tint(*l, color);
    return l;
}

void paintCard(QPainter& p, const QRectF& r, qreal radius = 14)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Color::ztlBorder(), 1));
    p.setBrush(Color::ztlCard());
    // A 1 px pen is centred on its path: the half-pixel inset keeps the whole border inside the
    // rectangle and on whole pixels.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

QColor withAlpha(QColor c, qreal a)
{
    c.setAlphaF(float(a));
    return c;
}

// Sets neither antialiasing nor a saved state: the caller turns antialiasing on beforehand and
// must set its own pen and brush again afterwards.
void paintCapsule(QPainter& p, const QRectF& r, const QColor& fill)
{
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
}

} // namespace

// --- Header card ---

SessionHeaderCard::SessionHeaderCard(QWidget* parent) : QWidget(parent), m_clock(new QTimer(this))
{
    setObjectName(u"sessionHeaderCard"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_clock->setInterval(1000);
    // Each second only repaints; clockText() reads the current time itself, so a late or lost tick
    // never makes the clock drift.
    connect(m_clock, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void SessionHeaderCard::setSession(const Session& session, const QString& badge, const std::optional<QString>& note)
{
    // The screen hands the card every change of the session; most leave its texts as they are.
    const bool same = badge == m_badge && note == m_note && session.startedAt == m_session.startedAt
                      && headerCounts(session) == headerCounts(m_session);
    // The comparison above needs the old session, so it comes first. The new one is stored even
    // when nothing visible changed.
    m_session = session;
    if (same && m_shown)
        return;
    m_shown = true;
    m_badge = badge;
    // The note is the only part that changes the card's height.
    const bool relayout = note != m_note;
    m_note = note;
    if (relayout)
        updateGeometry();
    // Without a readable start there is no clock to show, and the timer would repaint the card
    // every second for nothing.
    if (parseServerDate(m_session.startedAt))
        m_clock->start();
    else
        m_clock->stop();
    update();
}

// Elapsed time since the session's start: 75 s gives "1:15", and 3725 s gives "1:02:05", where the
// minutes gain a leading zero because hours stand before them. Empty when the start can't be read.
QString SessionHeaderCard::clockText() const
{
    const auto start = parseServerDate(m_session.startedAt);
    if (!start)
        return {};
    // A start that lies ahead of this computer's clock counts as zero instead of giving a negative
    // time.
    const qint64 s = std::max<qint64>(0, start->secsTo(QDateTime::currentDateTime()));
    const QString mmss = u"%1:%2"_s.arg((s / 60) % 60, s >= 3600 ? 2 : 1, 10, QChar(u'0')).arg(s % 60, 2, 10, QChar(u'0'));
    return s >= 3600 ? QString::number(s / 3600) + u':' + mmss : mmss;
}

QSize SessionHeaderCard::sizeHint() const
{
    return {360, heightForWidth(360)};
}

bool SessionHeaderCard::hasHeightForWidth() const
{
    return true;
}

// The note's text inside its box, for a card of this width; its box adds 8 around it.
QRect SessionHeaderCard::noteTextRect(int width) const
{
    if (!m_note)
        return {};
    const QFontMetrics fm(Theme::font(TextStyle::Caption, QFont::DemiBold));
    // The 16 are the box's 8 px on both sides: a card 360 wide leaves 360 - 28 - 16 = 316 for the
    // text. The floor of 40 keeps the wrapping from running into a zero or negative width.
    const int textWidth = std::max(40, width - 2 * kPad - 16);
    const QRect bounds = fm.boundingRect(QRect(0, 0, textWidth, 10000), Qt::AlignLeft | Qt::TextWordWrap, *m_note);
    return {0, 0, textWidth, std::max(16, bounds.height())};
}

int SessionHeaderCard::heightForWidth(int width) const
{
    const int base = kPad * 2 + 28 + 10 + 6 + 10 + 36;
    return m_note ? base + 10 + noteTextRect(width).height() + 16 : base;
}

void SessionHeaderCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintCard(p, rect());
    const int x = kPad, w = width() - 2 * kPad;
    int y = kPad;
    p.drawPixmap(x, y + 5, Icons::pixmap(u"bolt.fill", Color::ztlWarning(), 16, devicePixelRatioF()));
    p.setFont(Theme::font(TextStyle::Footnote, QFont::DemiBold));
    p.setPen(Color::ztlWarning());
    p.drawText(QRect(x + 20, y, w - 20, 28), Qt::AlignVCenter | Qt::AlignLeft, m_badge);
    if (const QString clock = clockText(); !clock.isEmpty()) {
        p.setFont(Theme::font(TextStyle::Title3, QFont::Bold));
        p.setPen(Color::ztlText());
        p.drawText(QRect(x, y, w, 28), Qt::AlignVCenter | Qt::AlignRight, clock);
    }
    y += 28 + 10;
    const HeaderCounts counts = headerCounts(m_session);
    paintCapsule(p, QRectF(x, y, w, 6), Color::ztlCard2());
    // The track is already drawn at full width. At zero progress nothing goes over it; at 0.5 a
    // card 360 wide fills 166 of its 332 px.
    if (counts.progress > 0)
        paintCapsule(p, QRectF(x, y, w * counts.progress, 6), Color::ztlAccent());
    y += 6 + 10;
    int cx = x;
    const std::pair<QString, QString> columns[] = {{counts.sets, localized(u"serii"_s)},
                                                   {counts.volume, localized(u"kg volum"_s)},
                                                   {counts.exercises, localized(u"exerciții"_s)}};
    for (const auto& [value, label] : columns) {
        const QFont vf = Theme::font(TextStyle::Subheadline, QFont::Bold), lf = Theme::font(TextStyle::Caption2);
        // Each column is as wide as the wider of its value and its label, so neither is cut and
        // the next column starts 16 px after it.
        const int cw = std::max(QFontMetrics(vf).horizontalAdvance(value), QFontMetrics(lf).horizontalAdvance(label));
        p.setFont(vf);
        p.setPen(Color::ztlText());
        p.drawText(QRect(cx, y, cw, 20), Qt::AlignLeft | Qt::AlignVCenter, value);
        p.setFont(lf);
        p.setPen(Color::ztlTextSecondary());
        p.drawText(QRect(cx, y + 20, cw, 16), Qt::AlignLeft | Qt::AlignVCenter, label);
        cx += cw + 16;
    }
    y += 36;
    if (m_note) {
        y += 10;
        const QRect text = noteTextRect(width());
        const QRectF box(x, y, w, text.height() + 16);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(Color::ztlAccent(), 0.1));
        p.drawRoundedRect(box, 10, 10);
        p.setFont(Theme::font(TextStyle::Caption, QFont::DemiBold));
        p.setPen(Color::ztlInfo());
        p.drawText(box.adjusted(8, 8, -8, -8), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, *m_note);
    }
}

QSize SessionBarTitle::minimumSizeHint() const
{
    // A label normally asks for its full text width. Zero lets the bar squeeze the title, and
    // paintEvent() then shortens it with an ellipsis.
    return {0, QLabel::minimumSizeHint().height()};
}

void SessionBarTitle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(foregroundRole()));
    p.drawText(rect(), Qt::AlignCenter, fontMetrics().elidedText(text(), Qt::ElideRight, width()));
}

// --- Finish button ---

SessionFinishToolbarButton::SessionFinishToolbarButton(QWidget* parent) : QPushButton(parent)
{
    setObjectName(u"finishButton"_s);
    setText(localized(u"Termină antrenamentul"_s));
    setAccessibleName(localized(u"Finalizează antrenamentul"_s));
    setFont(Theme::font(TextStyle::Subheadline, QFont::Bold));
    setCursor(Qt::PointingHandCursor);
    // The text plus 12 px at each end, the 16 px icon and the 6 px after it. paintEvent() places
    // icon and text by the same numbers.
    const int w = QFontMetrics(font()).horizontalAdvance(text()) + 24 + 22;
    setFixedSize(w, QFontMetrics(font()).height() + 16);
}

void SessionFinishToolbarButton::setState(bool visible, bool disabled)
{
    setVisible(visible);
    setEnabled(!disabled);
}

void SessionFinishToolbarButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The button paints itself entirely, so the disabled look has to be made here too.
    p.setOpacity(isEnabled() ? 1.0 : 0.5);
    // The same green in both appearances.
    paintCapsule(p, rect(), QColor::fromRgbF(0.086f, 0.522f, 0.243f));
    p.drawPixmap(12, (height() - 16) / 2, Icons::pixmap(u"flag.checkered", Qt::white, 16, devicePixelRatioF()));
    p.setPen(Qt::white);
    p.setFont(font());
    p.drawText(rect().adjusted(12 + 16 + 6, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
}

// --- Set row ---

SessionSetRow::SessionSetRow(const SetResult& set, const SessionExercise& ex, const SetInput& input, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"setRow_"_s + QString::number(set.id));
    // Placed by hand (place()): a tick changes one row, and a layout of its own would ask the
    // whole column of rows to lay out again.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The wrapped target text makes the height depend on the width; the layout has to know this to
    // ask heightForWidth().
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_primary = makeLabel(this, TextStyle::Subheadline, QFont::DemiBold, ThemeColor::Success);
    m_primary->setObjectName(u"actualSummary"_s);
    m_secondary = makeLabel(this, TextStyle::Caption, QFont::Normal, ThemeColor::TextSecondary);
    m_secondary->setObjectName(u"targetSummary"_s);
    m_secondary->setWordWrap(true);
    // Makes one field with its unit label below. The pointers come in by reference, so each call
    // fills a pair of the row's members.
    auto field = [this](QLineEdit*& edit, QLabel*& unit, const QString& name) {
        edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setPlaceholderText(u"—"_s);
        edit->setAlignment(Qt::AlignCenter);
        edit->setFont(Theme::font(TextStyle::Body, QFont::DemiBold));
        edit->setFixedSize(58, 34);
        unit = makeLabel(this, TextStyle::Caption2, QFont::Medium, ThemeColor::TextSecondary);
        unit->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    };
    field(m_weight, m_weightUnit, u"weightField"_s);
    field(m_reps, m_repsUnit, u"repsField"_s);
    m_weightUnit->setText(u"kg"_s);
    m_tick = new QPushButton(this);
    m_tick->setObjectName(u"tickButton"_s);
    m_tick->setFixedSize(44, 44);
    m_tick->setIconSize(QSize(26, 26));
    m_tick->setCursor(Qt::PointingHandCursor);
    setTabOrder(m_weight, m_reps);
    setTabOrder(m_reps, m_tick);
    m_tick->setFocusPolicy(Qt::StrongFocus);

    // textEdited reports the user's typing only, not setText(). The texts that update() puts in
    // are therefore not sent back as input.
    connect(m_weight, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_input.weight = t;
        emit inputChanged(m_set.id, m_input);
    });
    connect(m_reps, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_input.reps = t;
        emit inputChanged(m_set.id, m_input);
    });
    // Only asks for the change; the row keeps its state until update() brings the new set. Enter
    // in either field does the same as a click, and while a request is under way all three do
    // nothing.
    auto press = [this] {
        if (m_busy)
            return;
        if (m_set.isCompleted())
            emit uncompleteRequested(m_set.id);
        else
            emit completeRequested(m_set.id);
    };
    connect(m_tick, &QPushButton::clicked, this, press);
    connect(m_weight, &QLineEdit::returnPressed, this, press);
    connect(m_reps, &QLineEdit::returnPressed, this, press);
    connect(&Theme::instance(), &Theme::appearanceChanged, this, &SessionSetRow::applyColors);
    // The first call finds m_shown unset and so fills in everything, even when the set equals a
    // default one.
    update(set, ex, input, false);
}

namespace {

// Measures shared by place() and the height methods. The badge's column is its 28 px circle and 10
// px of space after it.
constexpr int kRowBadge = 28 + 10;
constexpr int kRowSpacing = 10;
constexpr int kRowPad = 2;
constexpr int kFieldWidth = 58;

} // namespace

// Width taken at the right by the tick and the shown fields: 44 for a ticked set, 44 + 2 * 68 =
// 180 with both fields open.
int SessionSetRow::trailingWidth() const
{
    int w = m_tick->width();
    for (QLineEdit* edit : {m_weight, m_reps}) {
        // isHidden() tells what update() decided for the field. isVisible() would also be false
        // while the screen itself is not shown yet, and the row would be measured without its
        // fields.
        if (!edit->isHidden())
            w += kFieldWidth + kRowSpacing;
    }
    return w;
}

// One field with its unit below. Both pairs are built alike, so the weight's pair stands for
// either, and it can be measured while hidden.
int SessionSetRow::fieldHeight() const
{
    return m_weight->height() + m_weightUnit->sizeHint().height();
}

int SessionSetRow::targetHeight(int textWidth) const
{
    // Two lines at most; measured once per width and text, since every layout pass of the
    // screen asks each row, at several widths.
    if (m_secondary->text() != m_targetText || m_secondary->font() != m_targetFont) {
        // The stored heights hold for one text and one font; a change of either makes them all
        // useless.
        m_targetText = m_secondary->text();
        m_targetFont = m_secondary->font();
        m_targetHeights.clear();
    }
    if (const auto it = m_targetHeights.constFind(textWidth); it != m_targetHeights.cend())
        return *it;
    // Dragging a window's edge asks for ever new widths, so the store is emptied once it holds
    // more than 16.
    if (m_targetHeights.size() > 16)
        m_targetHeights.clear();
    const QFontMetrics fm(m_targetFont);
    const int h = fm.boundingRect(QRect(0, 0, std::max(1, textWidth), 10'000), Qt::TextWordWrap, m_targetText).height();
    return *m_targetHeights.insert(textWidth, std::min(h, 2 * fm.lineSpacing()));
}

int SessionSetRow::textHeight(int width) const
{
    // Has to be the same width that place() gives the labels, or the measured lines and the shown
    // lines differ. A pending row 360 wide with both fields leaves 360 - 38 - 10 - 180 = 132.
    const int textWidth = width - kRowBadge - kRowSpacing - trailingWidth();
    int h = targetHeight(textWidth);
    if (!m_primary->isHidden())
        h += m_primary->sizeHint().height() + 1;
    return h;
}

int SessionSetRow::heightForWidth(int width) const
{
    // The tick's 44 px are the floor, so a row is at least 48 high with its two pads.
    int inner = std::max(textHeight(width), m_tick->height());
    // A set with fields keeps their height once ticked, so a tick moves nothing below it.
    if (m_hasFields)
        inner = std::max(inner, fieldHeight());
    return inner + 2 * kRowPad;
}

bool SessionSetRow::hasHeightForWidth() const
{
    return true;
}

QSize SessionSetRow::sizeHint() const
{
    return {360, heightForWidth(360)};
}

QSize SessionSetRow::minimumSizeHint() const
{
    // The narrowest row leaves the texts no room at all. Its height is taken for 120 px of text
    // instead, since wrapping at zero width would tell nothing useful.
    return {kRowBadge + kRowSpacing + trailingWidth(), heightForWidth(kRowBadge + kRowSpacing + trailingWidth() + 120)};
}

void SessionSetRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

// Lays the row out from the right: tick, second field, weight field, and the texts in what
// remains. It runs on each resize and from update() when the height stays, because a tick hides
// the fields and widens the texts without any resize.
void SessionSetRow::place()
{
    const int h = height();
    int right = width();
    right -= m_tick->width();
    m_tick->move(right, (h - m_tick->height()) / 2);
    const int fh = fieldHeight();
    for (auto [edit, unit] : {std::pair{m_reps, m_repsUnit}, std::pair{m_weight, m_weightUnit}}) {
        // A hidden field takes no room, so the one to its left and the texts move up to the tick.
        if (edit->isHidden())
            continue;
        right -= kRowSpacing + kFieldWidth;
        const int top = (h - fh) / 2;
        edit->move(right, top);
        unit->setGeometry(right, top + edit->height(), kFieldWidth, fh - edit->height());
    }
    // The texts share the row's height, each centred in its half (a wrapped target takes more).
    const int textWidth = std::max(0, right - kRowSpacing - kRowBadge);
    const int inner = h - 2 * kRowPad;
    int y = kRowPad;
    if (!m_primary->isHidden()) {
        // The summary gets half the height unless the target needs more, but never less than its
        // own height. With 50 px inside and a target of 16, it gets min(24, 33) = 24 and the
        // target 25; a wrapped target of 30 leaves it 19.
        const int ph = std::max(m_primary->sizeHint().height(), std::min((inner - 1) / 2, inner - 1 - targetHeight(textWidth)));
        m_primary->setGeometry(kRowBadge, y, textWidth, ph);
        y += ph + 1;
    }
    m_secondary->setGeometry(kRowBadge, y, textWidth, kRowPad + inner - y);
}

namespace {

// What a set row shows of its exercise: its kinds of values and its target fallbacks.
bool sameRowShape(const SessionExercise& a, const SessionExercise& b)
{
    // A field that targetSummary() or setFields() comes to read must be added here, or update()
    // skips rows that should change.
    return a.hasWeight == b.hasWeight && a.hasReps == b.hasReps && a.hasDuration == b.hasDuration &&
           a.hasDistance == b.hasDistance && a.durationSeconds == b.durationSeconds && a.distanceMeters == b.distanceMeters;
}

} // namespace

// Brings the row to the given state. It hides QWidget::update(), so a plain repaint has to be
// asked for by its full name.
void SessionSetRow::update(const SetResult& set, const SessionExercise& ex, const SetInput& input, bool busy)
{
    // The screen updates every row on each change; a tick changes one, and restyling the
    // others is most of the tick's cost.
    if (m_shown && set == m_set && busy == m_busy && input == m_input && sameRowShape(ex, m_ex))
        return;
    // Taken before m_set is replaced, as it compares the old state with the new one.
    const bool doneChanged = !m_shown || set.isCompleted() != m_set.isCompleted();
    m_shown = true;
    m_set = set;
    m_ex = ex;
    m_busy = busy;
    const bool done = set.isCompleted();
    const SetFields fields = setFields(ex);
    m_primary->setVisible(done);
    m_primary->setText(done ? actualSummary(set) : QString());
    m_secondary->setText(targetSummary(set, ex));
    // A new font or icon asks for a new layout even when equal: set only on a change.
    if (doneChanged)
        m_secondary->setFont(Theme::font(done ? TextStyle::Caption2 : TextStyle::Caption));
    // Remembered apart from the fields' visibility: a ticked row hides them but heightForWidth()
    // still counts their height.
    m_hasFields = fields.weight || fields.second;
    const bool showWeight = !done && fields.weight, showReps = !done && fields.second;
    m_weight->setVisible(showWeight);
    m_weightUnit->setVisible(showWeight);
    m_reps->setVisible(showReps);
    m_repsUnit->setVisible(showReps);
    // The second field is not tied to reps: setFields() decides from the exercise whether it is
    // there and which unit stands below it.
    m_repsUnit->setText(fields.secondUnit);
    // The typed text is the screen's; only a change from outside replaces what is shown.
    if (!(input == m_input)) {
        m_input = input;
        // After the user's own typing the text is already the same. Setting it again would throw
        // the cursor to the end in the middle of a word.
        if (m_weight->text() != input.weight.value_or(QString()))
            m_weight->setText(input.weight.value_or(QString()));
        if (m_reps->text() != input.reps.value_or(QString()))
            m_reps->setText(input.reps.value_or(QString()));
    }
    const QString number = QString::number(set.setNumber.value_or(0));
    m_tick->setAccessibleName((done ? localized(u"Debifează seria "_s) : localized(u"Bifează seria "_s)) + number);
    if (doneChanged)
        applyColors();
    // Busy blocks only a pending tick visibly. A completed one keeps its normal look, and its
    // clicks are stopped by the m_busy test in the press handler.
    m_tick->setEnabled(!(m_busy && !done));
    // Only a new height concerns the rows around.
    if (heightForWidth(width()) != height())
        updateGeometry();
    else
        place();
    // The badge's number and colour are painted by the row itself, so no child widget's change
    // would redraw them.
    QWidget::update();
}

// Runs when a set's completion changes and on each change of appearance, because the icons carry
// resolved colours. It relies on m_set and m_busy being up to date.
void SessionSetRow::applyColors()
{
    const bool done = m_set.isCompleted();
    m_tick->setIcon(done ? Icons::icon(u"checkmark.circle.fill", Color::ztlSuccess(), 30)
                         : Icons::icon(u"checkmark", Qt::white, 22));
    // Pending: the accent square (dimmed while busy); completed: the plain check mark.
    Theme::setStyleRole(*m_tick, done ? StyleRole::Plain : StyleRole::Prominent);
    m_tick->setEnabled(!(m_busy && !done));
}

void SessionSetRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool done = m_set.isCompleted();
    // Centred on the row's height like the tick, so the two stay level when a long target makes
    // the row taller.
    const QRectF badge(0, (height() - 28) / 2.0, 28, 28);
    p.setPen(Qt::NoPen);
    p.setBrush(done ? withAlpha(Color::ztlSuccess(), 0.18) : Color::ztlCard2());
    p.drawEllipse(badge);
    p.setPen(done ? Color::ztlSuccess() : Color::ztlText());
    p.setFont(Theme::font(TextStyle::Footnote, QFont::Bold));
    p.drawText(badge, Qt::AlignCenter, QString::number(m_set.setNumber.value_or(0)));
}

void SessionSetRow::contextMenuEvent(QContextMenuEvent* event)
{
    // The base class ignores the event, which passes the right click on to the parent widget.
    if (!offersDelete())
        return QWidget::contextMenuEvent(event);
    auto* menu = new QMenu(this);
    menu->setObjectName(u"setRowMenu"_s);
    // Each right click builds a new menu; without this attribute they would pile up as children of
    // the row.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(Icons::icon(u"trash", Color::ztlDanger(), 18), localized(u"Șterge seria"_s), this,
                    [this] { if (m_deleteAction) m_deleteAction(); });
    popupMenuAt(menu, this, event->globalPos());
}

// --- Exercise header ---

SessionExerciseHeader::SessionExerciseHeader(int index, const SessionExercise& ex, APIClient& api, QWidget* parent)
    : QWidget(parent), m_index(index), m_api(api)
{
    setObjectName(u"exerciseHeader"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setExercise(ex);
}

namespace {

// What the exercise header shows of its exercise.
bool sameHeader(const SessionExercise& a, const SessionExercise& b)
{
    // beatsBest() is compared by its result, not by the sets behind it: a tick that makes no
    // record leaves the header alone.
    return a.name == b.name && a.imageURL == b.imageURL && a.muscleGroup == b.muscleGroup && a.hasRest == b.hasRest
           && a.restSeconds == b.restSeconds && a.lastDate == b.lastDate && a.lastSets == b.lastSets
           && beatsBest(a) == beatsBest(b);
}

} // namespace

void SessionExerciseHeader::setExercise(const SessionExercise& ex)
{
    // The screen hands every header its exercise on each change; a tick changes one at most.
    if (m_shown && sameHeader(ex, m_ex)) {
        // Kept all the same, so that painting and photo taps read the current exercise and not the
        // one of the last visible change.
        m_ex = ex;
        return;
    }
    m_shown = true;
    // Only last time's line changes the height; a relayout of the whole screen on every tick
    // is what this saves.
    const bool lastLineBefore = !lastTimeText().isEmpty();
    m_ex = ex;
    const auto thumb = m_api.mediaURL(ex.imageURL, 240);
    // The picture is rebuilt only for a new address, so other changes of the header don't load it
    // again.
    if (thumb != m_thumb) {
        m_thumb = thumb;
        delete m_image;
        m_image = nullptr;
        if (m_thumb) {
            auto* image = new CachedImage(m_thumb, ContentMode::Fill, nullptr, this);
            image->setPlaceholderColor(Color::ztlCard2());
            // Clicks pass through the picture to the header, whose mouseReleaseEvent() opens the
            // photo.
            image->setAttribute(Qt::WA_TransparentForMouseEvents);
            image->setGeometry(thumbRect());
            m_image = image;
        }
    }
    setCursor(m_thumb ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Compares only whether the line is there. Its text may change freely, since sizeHint() gives
    // it a fixed 32 px.
    if (lastLineBefore != !lastTimeText().isEmpty())
        updateGeometry();
    update();
}

// The line about last time, with the date in brackets when one is known. Empty without earlier
// sets; setExercise() and sizeHint() take that as "no line".
QString SessionExerciseHeader::lastTimeText() const
{
    const auto summary = m_ex.lastSetsSummary();
    if (!summary)
        return {};
    QString text = localized(u"Data trecută"_s);
    if (m_ex.lastDate && !m_ex.lastDate->isEmpty())
        text += u" ("_s + displayDate(m_ex.lastDate) + u')';
    return text + u": "_s + *summary;
}

QRect SessionExerciseHeader::thumbRect() const
{
    return {30 + 12, 0, 44, 44};
}

QSize SessionExerciseHeader::sizeHint() const
{
    // Name 24, gap 4 and tags 20 make 48, and last time's line brings it to 84. The tags' height
    // is counted even when there are none.
    return {360, std::max(44, 24 + 4 + 20 + (lastTimeText().isEmpty() ? 0 : 4 + 32))};
}

void SessionExerciseHeader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(Color::ztlAccent(), 0.14));
    p.drawEllipse(QRectF(0, 0, 30, 30));
    p.setPen(Color::ztlInfo());
    p.setFont(Theme::font(TextStyle::Subheadline, QFont::Bold));
    p.drawText(QRectF(0, 0, 30, 30), Qt::AlignCenter, QString::number(m_index));
    // The texts start at 42 beside the number's circle, or at 98 when the picture stands between.
    int x = 30 + 12 + (m_thumb ? 44 + 12 : 0);
    const int w = width() - x;
    const QFont nameFont = Theme::font(TextStyle::Headline);
    const QString name = m_ex.name.value_or(localized(u"Exercițiu"_s));
    p.setFont(nameFont);
    p.setPen(Color::ztlText());
    // 80 px stay free for the record mark whether or not it is drawn, so a new record does not
    // shorten the name.
    const QString shown = QFontMetrics(nameFont).elidedText(name, Qt::ElideRight, w - 80);
    p.drawText(QRect(x, 0, w, 24), Qt::AlignVCenter | Qt::AlignLeft, shown);
    if (beatsBest(m_ex)) {
        const QFont f = Theme::font(TextStyle::Caption2, QFont::Bold);
        const QString t = localized(u"Record"_s);
        // The mark's width from left to right: 6 padding, 14 icon, 2 gap, the text and 6 padding,
        // thus the text plus 28. The text rectangle below removes the same 22 and 6.
        const int tw = QFontMetrics(f).horizontalAdvance(t) + 12 + 14 + 2;
        const QRectF mark(x + QFontMetrics(nameFont).horizontalAdvance(shown) + 6, 3, tw, 18);
        paintCapsule(p, mark, withAlpha(Color::ztlYellow(), 0.2));
        p.drawPixmap(QPointF(mark.x() + 6, mark.y() + 2), Icons::pixmap(u"trophy.fill", Color::ztlWarning(), 14, devicePixelRatioF()));
        p.setFont(f);
        p.setPen(Color::ztlWarning());
        p.drawText(mark.adjusted(6 + 16, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, t);
    }
    int y = 28;
    int tx = x;
    QStringList tags;
    if (m_ex.muscleGroup && !m_ex.muscleGroup->isEmpty())
        tags.append(muscleGroupName(m_ex.muscleGroup));
    if (m_ex.hasRest && m_ex.restSeconds && *m_ex.restSeconds > 0)
        tags.append(localized(u"pauză"_s) + u' ' + QString::number(*m_ex.restSeconds) + u's');
    const QFont tf = Theme::font(TextStyle::Caption2);
    for (const QString& tag : tags) {
        const QRectF r(tx, y, QFontMetrics(tf).horizontalAdvance(tag) + 16, 20);
        paintCapsule(p, r, Color::ztlCard2());
        p.setFont(tf);
        p.setPen(Color::ztlTextSecondary());
        p.drawText(r, Qt::AlignCenter, tag);
        tx += int(r.width()) + 6;
    }
    // Without tags last time's line moves up into their place.
    if (!tags.isEmpty())
        y += 20 + 4;
    if (const QString last = lastTimeText(); !last.isEmpty()) {
        p.drawPixmap(x, y + 1, Icons::pixmap(u"clock.arrow.circlepath", Color::ztlTextSecondary(), 13, devicePixelRatioF()));
        p.setFont(Theme::font(TextStyle::Caption));
        p.setPen(Color::ztlTextSecondary());
        p.drawText(QRect(x + 17, y, w - 17, 32), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, last);
    }
}

void SessionExerciseHeader::mouseReleaseEvent(QMouseEvent* event)
{
    // The header shows a reduced picture; a tap hands out the address of the original, or the
    // reduced one's when that can't be formed.
    if (m_thumb && thumbRect().contains(event->position().toPoint()))
        emit photoRequested(m_api.absoluteURL(m_ex.imageURL).value_or(*m_thumb));
}

// --- Rest cover ---

RestCover::RestCover(RestTimer& rest, QWidget* parent) : QWidget(parent), m_rest(rest), m_animation(new QTimer(this))
{
    setObjectName(u"restCover"_s);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the widget before painting, so paintEvent() has to cover every pixel.
    // The still layer does so with its background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_minus = new QPushButton(Icons::icon(u"minus", Color::ztlAccent(), 16), localized(u"-15s"_s), this);
    m_minus->setObjectName(u"restMinus"_s);
    m_plus = new QPushButton(Icons::icon(u"plus", Color::ztlAccent(), 16), localized(u"+15s"_s), this);
    m_plus->setObjectName(u"restPlus"_s);
    m_skip = new QPushButton(localized(u"Sari peste"_s), this);
    m_skip->setObjectName(u"restSkip"_s);
    m_skip->setFont(Theme::font(TextStyle::Headline));
    Theme::setStyleRole(*m_skip, StyleRole::Prominent);
    for (QPushButton* b : {m_minus, m_plus})
        b->setMinimumHeight(40);
    m_skip->setMinimumHeight(44);
    connect(m_minus, &QPushButton::clicked, this, [this] { m_rest.adjust(-15); });
    connect(m_plus, &QPushButton::clicked, this, [this] { m_rest.adjust(15); });
    connect(m_skip, &QPushButton::clicked, this, [this] { m_rest.stop(true); });
    m_animation->setInterval(16);
    connect(m_animation, &QTimer::timeout, this, [this] {
        // The position comes from the time passed, not from a count of frames, so slow frames
        // still end after 0.4 s. From 0.50 to 0.40, 100 ms in, the ring shows 0.475.
        const double t = std::clamp(double(Clock::system().elapsedMs() - m_animStartMs) / 400.0, 0.0, 1.0);
        m_shownProgress = m_fromProgress + (m_targetProgress - m_fromProgress) * t;
        if (t >= 1.0)
            m_animation->stop();
        update();
    });
    connect(&m_rest, &RestTimer::changed, this, &RestCover::follow);
    // The cover lies over its parent without a layout, so it must watch the parent's resizes
    // itself.
    if (parent)
        parent->installEventFilter(this);
    // A child is shown along with its parent unless hidden explicitly; follow() shows the cover
    // when a running timer reports a change.
    hide();
}

void RestCover::setNextHint(const std::optional<QString>& hint)
{
    m_hint = hint;
    update();
}

// Brings the cover in line with the timer at each of its changes: shows or hides it and sends the
// ring towards the new progress.
void RestCover::follow()
{
    // At least 0.02, so a small piece of the ring remains to the end.
    const double target = std::clamp(m_rest.progress(), 0.02, 1.0);
    if (m_rest.isRunning() && !isVisible()) {
        // All three start equal, so a new rest begins at its own value instead of gliding there
        // from where the last one ended.
        m_shownProgress = m_fromProgress = m_targetProgress = target;
        place();
        show();
        raise();
        // Keys only reach the widget with the focus; Escape depends on this.
        setFocus();
    } else if (!m_rest.isRunning() && isVisible()) {
        hide();
        m_animation->stop();
    }
    if (target != m_targetProgress) {
        // Changes of the ring move linearly over 0.4 s.
        m_fromProgress = m_shownProgress;
        // The move starts from what the ring shows now, so a change in the middle of another move
        // makes no jump.
        m_targetProgress = target;
        m_animStartMs = Clock::system().elapsedMs();
        m_animation->start();
    }
    update();
}

// Covers the parent and sets the buttons. In 600 x 800 the ring is 280 and the whole block 552,
// which starts at 124: the side buttons stand at 496 and the skip button at 554. paintStill() and
// ringSquare() repeat these sums, so a changed distance has to be changed in all three.
void RestCover::place()
{
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    const int cx = width() / 2;
    const int ring = std::min(int(0.68 * width()), 280);
    const int column = std::min(width() - 48, 360);
    const int block = 12 + 44 + 18 + ring + 18 + 40 + 18 + 44 + 18 + 60;
    int y = std::max(0, (height() - block) / 2) + 12 + 44 + 18 + ring + 18;
    m_minus->setGeometry(cx - 6 - 110, y, 110, 40);
    m_plus->setGeometry(cx + 6, y, 110, 40);
    y += 40 + 18;
    m_skip->setGeometry(cx - column / 2, y, column, 44);
}

bool RestCover::eventFilter(QObject* watched, QEvent* event)
{
    // While hidden the cover ignores resizes; follow() places it again before showing it. The
    // event itself goes on to the parent untouched.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QWidget::eventFilter(watched, event);
}

void RestCover::keyPressEvent(QKeyEvent* event)
{
    // The same call as the skip button makes.
    if (event->key() == Qt::Key_Escape) {
        m_rest.stop(true);
        return;
    }
    QWidget::keyPressEvent(event);
}

// A new text or measure drawn by paintStill() must enter this key, or the old picture stays. The
// control character keeps a missing hint apart from an empty one, since only the missing one is
// replaced by the default sentence.
QString RestCover::stillKey() const
{
    // Everything the still layer depends on, so a change draws it again.
    return QString::number(width()) + u'x' + QString::number(height()) + u'@' + QString::number(devicePixelRatioF())
           + u'|' + QString::number(int(Theme::appearance())) + u'|' + m_rest.currentExercise() + u'|'
           + m_hint.value_or(u"\x01"_s);
}

// Paints what stays the same between frames: background, texts and the ring's track. The distances
// are those of place(), which leaves the gaps for the buttons.
void RestCover::paintStill(QPainter& p) const
{
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Color::ztlBackground());
    const int ring = std::min(int(0.68 * width()), 280);
    const int block = 12 + 44 + 18 + ring + 18 + 40 + 18 + 44 + 18 + 60;
    int y = std::max(0, (height() - block) / 2) + 12;
    if (!m_rest.currentExercise().isEmpty()) {
        p.setFont(Theme::font(TextStyle::Headline));
        p.setPen(Color::ztlText());
        p.drawText(QRect(24, y, width() - 48, 22), Qt::AlignCenter | Qt::TextWordWrap, m_rest.currentExercise());
    }
    QFont caption = Theme::font(TextStyle::Caption, QFont::DemiBold);
    caption.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    p.setFont(caption);
    p.setPen(Color::ztlTextSecondary());
    p.drawText(QRect(0, y + 24, width(), 18), Qt::AlignCenter, localized(u"Pauză"_s).toUpper());
    y += 44 + 18;
    const QRectF square = ringSquare();
    p.setPen(QPen(Color::ztlCard2(), 14));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(square);
    QFont small = Theme::font(TextStyle::Caption2, QFont::Medium);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(small);
    p.setPen(Color::ztlTextSecondary());
    // Moving the top edge by 58 lowers the centre by 29, which puts the word under the time.
    p.drawText(square.adjusted(0, 58, 0, 0), Qt::AlignCenter, localized(u"rest"_s).toUpper());
    // Steps over the ring and both rows of buttons to the hint, at 616 in a cover of 600 x 800.
    y += ring + 18 + 40 + 18 + 44 + 18;
    QFont next = Theme::font(TextStyle::Caption2, QFont::DemiBold);
    next.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    p.setFont(next);
    p.drawText(QRect(24, y, width() - 48, 16), Qt::AlignCenter, localized(u"În continuare"_s).toUpper());
    if (m_hint) {
        p.setFont(Theme::font(TextStyle::Footnote, QFont::DemiBold));
        p.setPen(Color::ztlText());
    } else {
        p.setFont(Theme::font(TextStyle::Footnote));
        p.setPen(Color::ztlTextSecondary());
    }
    p.drawText(QRect(24, y + 22, width() - 48, 40), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               m_hint.value_or(u"Seria următoare te așteaptă 💪"_s));
}

// The line along which the ring is drawn. It lies 7 px inside the ring's box, half of the 14 px
// pen, so the stroke ends exactly at the box: a ring of 280 gives a square of 266.
QRectF RestCover::ringSquare() const
{
    const int cx = width() / 2;
    const int ring = std::min(int(0.68 * width()), 280);
    const int block = 12 + 44 + 18 + ring + 18 + 40 + 18 + 44 + 18 + 60;
    const int y = std::max(0, (height() - block) / 2) + 12 + 44 + 18;
    return {cx - ring / 2.0 + 7, y + 7.0, ring - 14.0, ring - 14.0};
}

void RestCover::paintEvent(QPaintEvent*)
{
    // The texts and the track change rarely; each animation frame draws them from a picture
    // and paints only the arc and the time.
    if (const QString key = stillKey(); key != m_stillKey || m_still.isNull()) {
        const qreal dpr = devicePixelRatioF();
        // Made in device pixels and then marked with the ratio, so it is sharp on dense screens
        // and still drawn in the widget's own units.
        m_still = QPixmap((QSizeF(size()) * dpr).toSize());
        m_still.setDevicePixelRatio(dpr);
        QPainter still(&m_still);
        paintStill(still);
        m_stillKey = key;
    }
    QPainter p(this);
    p.drawPixmap(0, 0, m_still);
    p.setRenderHint(QPainter::Antialiasing);
    // In the last three seconds the ring and the time change colour; the ring's key holds this, so
    // its picture is made again.
    const bool urgent = m_rest.remaining() <= 3;
    const QRectF square = ringSquare();
    // Clockwise from the top: the painter's conical gradient runs counter-clockwise.
    const QColor start = urgent ? Color::ztlWarning() : Color::ztlAccent();
    const QColor end = urgent ? Color::ztlAccent() : withAlpha(Color::ztlAccent(), 0.55);
    // A gradient stroke costs most of a frame: the whole ring is drawn once per look, and a
    // frame shows the part of it that the progress covers, with its two round ends.
    const QString ringKey = QString::number(width()) + u'x' + QString::number(height()) + u'@'
                            + QString::number(devicePixelRatioF()) + u'|' + QString::number(int(Theme::appearance()))
                            + (urgent ? u"!"_s : u""_s);
    // The stroke reaches 7 px beyond the line; the eighth leaves room for its smoothed edge.
    const QRectF ringBox = square.adjusted(-8, -8, 8, 8);
    if (ringKey != m_ringKey || m_ring.isNull()) {
        const qreal dpr = devicePixelRatioF();
        m_ring = QPixmap((ringBox.size() * dpr).toSize());
        m_ring.setDevicePixelRatio(dpr);
        m_ring.fill(Qt::transparent);
        QPainter ring(&m_ring);
        ring.setRenderHint(QPainter::Antialiasing);
        const QRectF local = square.translated(-ringBox.topLeft());
        // Starts at 90 degrees, the top, and runs counter-clockwise. With `end` at 0 and `start`
        // at 1, going clockwise leads from `start` to `end`.
        QConicalGradient gradient(local.center(), 90);
        gradient.setColorAt(0, end);
        gradient.setColorAt(1, start);
        ring.setPen(QPen(QBrush(gradient), 14));
        ring.drawEllipse(local);
        m_ringKey = ringKey;
    }
    const double progress = std::clamp(m_shownProgress, 0.0, 1.0);
    const QPointF c = square.center();
    const double r = square.width() / 2;
    if (progress >= 1.0) {
        p.drawPixmap(ringBox.topLeft(), m_ring);
    } else if (progress > 0) {
        QPainterPath pie(c);
        // A negative sweep goes clockwise. The slice reaches beyond the ring's outer edge, so only
        // its two straight sides cut the picture.
        pie.arcTo(ringBox.adjusted(-4, -4, 4, 4), 90, -progress * 360);
        pie.closeSubpath();
        p.save();
        p.setClipPath(pie);
        p.drawPixmap(ringBox.topLeft(), m_ring);
        p.restore();
        // The angle where the arc stops, measured like the painter's: a progress of 0.25 gives 0
        // degrees, three o'clock.
        const double a = qDegreesToRadians(90 - progress * 360);
        // The ends lie on the track: painted opaque as the arc shows there, so they do not
        // darken where they overlap it.
        const QColor track = Color::ztlCard2();
        // Mixes the two colours at `t`, then lays the result over the track by its alpha. An end
        // of alpha 0.55 becomes 0.55 of itself and 0.45 of the track, fully opaque.
        const auto shown = [&track](const QColor& x, const QColor& y, double t) {
            const double a = x.alphaF() + (y.alphaF() - x.alphaF()) * t;
            const auto channel = [&](double cx, double cy, double under) { return float(a * (cx + (cy - cx) * t) + (1 - a) * under); };
            return QColor::fromRgbF(channel(x.redF(), y.redF(), track.redF()), channel(x.greenF(), y.greenF(), track.greenF()),
                                    channel(x.blueF(), y.blueF(), track.blueF()));
        };
        p.setPen(Qt::NoPen);
        // The start's cap straddles the gradient's seam at the top: its left half has the
        // gradient's other end.
        const QRectF startCap(c.x() - 7, c.y() - r - 7, 14, 14);
        p.setBrush(shown(start, start, 0));
        p.drawEllipse(startCap);
        p.setBrush(shown(end, end, 0));
        // drawPie counts in sixteenths of a degree: from the top, half a turn counter-clockwise,
        // which is the left half.
        p.drawPie(startCap, 90 * 16, 180 * 16);
        // Clockwise progress runs against the gradient, so the colour there is found at 1 -
        // progress: at 0.25 it is three quarters of the way from `end` to `start`.
        p.setBrush(shown(end, start, 1 - progress));
        p.drawEllipse(QPointF(c.x() + r * std::cos(a), c.y() - r * std::sin(a)), 7, 7);
    }
    const QString time = m_rest.remainingText();
    // The text is laid out only when it changes, while the animation may paint many frames in
    // between. The colour is left to the pen, so turning urgent needs no new layout.
    if (m_time.text() != time) {
        m_time.setText(time);
        m_time.setTextFormat(Qt::PlainText);
        QFont digits = Theme::font(TextStyle::LargeTitle, QFont::Bold);
        digits.setPixelSize(58);
        digits.setStyleStrategy(QFont::PreferAntialias);
        m_timeFont = digits;
        m_time.prepare(QTransform(), digits);
    }
    p.setFont(m_timeFont);
    p.setPen(urgent ? Color::ztlAccent() : Color::ztlText());
    const QSizeF ts = m_time.size();
    // Raised by 14 px to leave room for the word below the time.
    const QRectF centre = square.adjusted(0, -14, 0, -14);
    p.drawStaticText(QPointF(centre.center().x() - ts.width() / 2, centre.center().y() - ts.height() / 2), m_time);
}

// --- Summary ---

SessionSummaryView::SessionSummaryView(std::optional<Session> session, qint64 durationSeconds, qint64 pauseSeconds,
                                       std::optional<qint64>, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"SessionSummaryView"_s);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    // Kept with the button below, so showNameSection() can later put its box between the records
    // and the button.
    m_column = column;
    column->setContentsMargins(20, 24, 20, 20);
    column->setSpacing(18);
    auto* seal = new QLabel(this);
    seal->setPixmap(Icons::pixmap(u"checkmark.seal.fill", Color::ztlSuccess(), 54, devicePixelRatioF()));
    seal->setAlignment(Qt::AlignCenter);
    column->addWidget(seal);
    auto* title = makeLabel(this, TextStyle::Title, QFont::Bold, ThemeColor::Text, localized(u"Antrenament finalizat!"_s));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    // The health store is not available on this desktop: no heart rate, no measured energy,
    // no known weight; the calories are the estimate.
    std::optional<Calories> calories;
    // Without a readable start the duration has no basis, so no calories are handed to the tiles.
    if (session && parseServerDate(session->startedAt)) {
        if (const auto k = estimateWorkoutKcal(durationSeconds, std::nullopt))
            calories = Calories{*k, true};
    }
    m_tiles = summaryTiles(session, durationSeconds, pauseSeconds, std::nullopt, calories);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    for (int i = 0; i < m_tiles.size(); ++i) {
        auto* tile = new QWidget(this);
        tile->setObjectName(u"summaryTile"_s);
        // A plain QWidget does not draw a style sheet's background without this.
        tile->setAttribute(Qt::WA_StyledBackground);
        Theme::setStyleRole(*tile, StyleRole::Card);
        auto* l = new QVBoxLayout(tile);
        l->setContentsMargins(14, 14, 14, 14);
        l->setSpacing(4);
        auto* icon = new QLabel(tile);
        icon->setPixmap(Icons::pixmap(m_tiles[i].symbol, Color::ztlInfo(), 18, devicePixelRatioF()));
        l->addWidget(icon);
        auto* value = makeLabel(tile, TextStyle::Title3, QFont::Bold, ThemeColor::Text, m_tiles[i].value);
        value->setObjectName(u"tileValue"_s);
        l->addWidget(value);
        l->addWidget(makeLabel(tile, TextStyle::Caption, QFont::Normal, ThemeColor::TextSecondary, m_tiles[i].label));
        grid->addWidget(tile, i / 2, i % 2);
    }
    column->addLayout(grid);
    if (session) {
        const QList<RecordRow> rows = recordRows(*session);
        if (!rows.isEmpty()) {
            auto* box = new QWidget(this);
            box->setObjectName(u"recordsSection"_s);
            box->setAttribute(Qt::WA_StyledBackground);
            Theme::setStyleRole(*box, StyleRole::Card2);
            auto* l = new QVBoxLayout(box);
            l->setContentsMargins(14, 14, 14, 14);
            l->setSpacing(8);
            auto* head = makeLabel(box, TextStyle::Headline, QFont::DemiBold, ThemeColor::Warning, localized(u"Recorduri noi"_s));
            l->addWidget(head);
            for (const RecordRow& r : rows) {
                auto* line = new QHBoxLayout;
                line->addWidget(makeLabel(box, TextStyle::Subheadline, QFont::Normal, ThemeColor::Text, r.name), 1);
                line->addWidget(makeLabel(box, TextStyle::Subheadline, QFont::Bold, ThemeColor::Text, r.weight));
                if (!r.gain.isEmpty())
                    line->addWidget(makeLabel(box, TextStyle::Caption, QFont::Normal, ThemeColor::Success, r.gain));
                l->addLayout(line);
            }
            column->addWidget(box);
        }
    }
    auto* done = new QPushButton(localized(u"Gata"_s), this);
    m_done = done;
    done->setObjectName(u"summaryDone"_s);
    done->setFont(Theme::font(TextStyle::Headline));
    done->setMinimumHeight(46);
    Theme::setStyleRole(*done, StyleRole::Prominent);
    connect(done, &QPushButton::clicked, this, &SessionSummaryView::doneRequested);
    column->addWidget(done);
    column->addStretch(1);
}

// Adds the box for naming the workout, once. A later call only replaces the suggestion and the
// save callback and leaves the typed text alone.
void SessionSummaryView::showNameSection(const std::optional<QString>& suggestion, SaveName save)
{
    m_suggestion = suggestion;
    m_saveName = std::move(save);
    if (m_nameField)
        return;
    auto* box = new QWidget(this);
    box->setObjectName(u"nameSection"_s);
    box->setAttribute(Qt::WA_StyledBackground);
    Theme::setStyleRole(*box, StyleRole::Card);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(14, 14, 14, 14);
    l->setSpacing(8);
    l->addWidget(makeLabel(box, TextStyle::Subheadline, QFont::DemiBold, ThemeColor::Text, localized(u"Denumește antrenamentul"_s)));
    auto* hint = makeLabel(box, TextStyle::Caption, QFont::Normal, ThemeColor::TextSecondary,
                           localized(u"Apare așa în istoric și îl poți repeta oricând cu „Repetă azi”."_s));
    hint->setWordWrap(true);
    l->addWidget(hint);
    auto* line = new QHBoxLayout;
    m_nameField = new QLineEdit(box);
    m_nameField->setObjectName(u"nameField"_s);
    m_nameField->setPlaceholderText(localized(u"ex: Piept + Triceps"_s));
    line->addWidget(m_nameField, 1);
    m_saveNameButton = new QPushButton(box);
    m_saveNameButton->setObjectName(u"saveNameButton"_s);
    m_saveNameButton->setFixedSize(44, std::max(34, m_nameField->sizeHint().height()));
    m_saveNameButton->setIconSize(QSize(18, 18));
    m_saveNameBusy = new BusyIndicator(16, m_saveNameButton);
    m_saveNameBusy->setGeometry((m_saveNameButton->width() - 16) / 2, (m_saveNameButton->height() - 16) / 2, 16, 16);
    // The indicator lies on the button, which should still get the clicks there.
    m_saveNameBusy->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(m_saveNameButton);
    l->addLayout(line);
    // Looks the button up at this moment, because the records' box above it is not always there.
    m_column->insertWidget(m_column->indexOf(m_done), box);
    connect(m_nameField, &QLineEdit::textChanged, this, &SessionSummaryView::renderNameSection);
    connect(m_saveNameButton, &QPushButton::clicked, this, &SessionSummaryView::saveName);
    connect(&Theme::instance(), &Theme::appearanceChanged, this, &SessionSummaryView::renderNameSection);
    // On a summary already on screen no show event will follow, so the suggestion goes in here;
    // otherwise showEvent() does it. Neither replaces a text already there.
    if (isVisible() && m_nameField->text().isEmpty())
        m_nameField->setText(m_suggestion.value_or(QString()));
    renderNameSection();
}

void SessionSummaryView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_nameField && m_nameField->text().isEmpty())
        m_nameField->setText(m_suggestion.value_or(QString()));
}

// Hands the trimmed name to the callback and waits for its answer. A second click during the wait
// does nothing.
void SessionSummaryView::saveName()
{
    if (!m_saveName || m_savingName)
        return;
    // Set and shown before the call, so an answer that comes at once still finds the waiting state
    // and ends it.
    m_savingName = true;
    renderNameSection();
    const QString name = trimmedBlanks(m_nameField->text()).toString();
    // The answer may come after the summary is gone.
    m_saveName(name, [self = QPointer<SessionSummaryView>(this)](bool saved) {
        if (!self)
            return;
        self->m_nameSaved = saved;
        self->m_savingName = false;
        self->renderNameSection();
    });
}

// Draws the save button from the two flags and the text: off while saving or when only blanks are
// typed, and with the indicator in place of the icon during the wait.
void SessionSummaryView::renderNameSection()
{
    // Before showNameSection() has built the box there is nothing to draw, and the pointers used
    // below are not set.
    if (!m_saveNameButton)
        return;
    m_saveNameButton->setEnabled(!m_savingName && !trimmedBlanks(m_nameField->text()).isEmpty());
    m_saveNameBusy->setVisible(m_savingName);
    m_saveNameButton->setIcon(m_savingName ? QIcon()
                              : Icons::icon(m_nameSaved ? u"checkmark"_s : u"square.and.arrow.down"_s, Color::ztlAccent(), 18));
}

// --- Full-screen photo ---

FullScreenPhoto::FullScreenPhoto(const QUrl& url, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"FullScreenPhoto"_s);
    auto* image = new CachedImage(std::optional<QUrl>(url), ContentMode::Fit, nullptr, this);
    image->setPlaceholderColor(Qt::black);
    // With picture and hint both letting clicks through, a tap anywhere reaches this widget and
    // closes the photo.
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(image, 1);
    auto* hint = new QLabel(localized(u"Tap pentru închidere"_s), this);
    hint->setTextFormat(Qt::PlainText);
    hint->setFont(Theme::font(TextStyle::Footnote));
    QPalette pal = hint->palette();
    pal.setColor(QPalette::WindowText, QColor(255, 255, 255, 178));
    hint->setPalette(pal);
    hint->setAlignment(Qt::AlignCenter);
    hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(hint);
    layout->addSpacing(24);
}

void FullScreenPhoto::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Qt::black);
}

void FullScreenPhoto::mouseReleaseEvent(QMouseEvent*)
{
    // Only asks to be closed; whoever opened the photo removes it.
    emit closeRequested();
}

} // namespace ztl
