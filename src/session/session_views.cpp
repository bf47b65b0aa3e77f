/*
 * Paints the pieces of a session screen with QPainter instead of building them from labels: a
 * header card with clock, progress and totals, an elided title, a finish button and an exercise
 * heading. The card and the heading compare incoming data with what they keep and return early
 * when nothing shown has changed; otherwise they store it, ask for a new layout where the height
 * may differ, and repaint. Their height calculations and paint code use the same pixel offsets, so
 * a change to one needs the matching change in the other. Painted text is invisible to a screen
 * reader, so it is also given as the accessible name.
 */
#include "session/session_views.h"
#include "session/session_paint.h"

#include "api/api_client.h"
#include "api/strings_store.h"
#include "core/formatters.h"
#include "core/interface_language.h"
#include "core/number_text.h"
#include "core/text.h"
#include "platform/clock.h"
#include "services/rest_timer.h"
#include "ui/busy_indicator.h"
#include "ui/cached_image.h"
#include "ui/focus_ring.h"
#include "ui/icons.h"
#include "ui/sheets.h"
#include "ui/theme.h"
#include "ui/two_lines.h"

#include <QApplication>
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
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ztl {

using namespace session_paint;

// --- Header card ---

SessionHeaderCard::SessionHeaderCard(QWidget* parent) : QWidget(parent), m_clock(new QTimer(this))
{
    setObjectName(u"sessionHeaderCard"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Painted figures: Tab reaches the card, which reads them as its name.
    setFocusPolicy(Qt::TabFocus);
    m_clock->setInterval(1000);
    // A tick only repaints. The elapsed time is worked out from the dates at each paint, so late
    // or skipped ticks cause no drift. The overload has to be named because QWidget::update has
    // several.
    connect(m_clock, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void SessionHeaderCard::setSession(const Session& session, const QString& badge, const std::optional<QString>& note)
{
    // The counts go over every set: worked out once per change, not again at each paint.
    setSession(session, headerCounts(session), badge, note);
}

void SessionHeaderCard::setSession(const Session& session, HeaderCounts counts, const QString& badge,
                                   const std::optional<QString>& note)
{
    // The screen hands the card every change of the session; most leave its texts as they are.
    const bool same = badge == m_badge && note == m_note && session.startedAt == m_startedAt
                      && session.completedAt == m_completedAt && counts == m_counts;
    m_startedAt = session.startedAt;
    m_completedAt = session.completedAt;
    // Must stay below the comparison, which still needs counts before it is moved from.
    m_counts = std::move(counts);
    // The first call has to go through even if its data equals the empty members, or the card
    // would get no accessible name and its clock would not start.
    if (same && m_shown)
        return;
    m_shown = true;
    m_badge = badge;
    // The note is the only part that changes the card's height.
    const bool relayout = note != m_note;
    m_note = note;
    if (relayout)
        updateGeometry();
    // Reads the members, so it comes after all of them are stored.
    nameForReader();
    // The clock runs only with a readable start and no readable end. A finished session shows a
    // fixed duration and needs no timer.
    if (parseServerDate(m_startedAt) && !parseServerDate(m_completedAt))
        m_clock->start();
    else
        m_clock->stop();
    update();
}

QString SessionHeaderCard::spokenText() const
{
    // Joins the parts in the order they are painted, leaving out an empty badge, an unknown
    // duration and an absent note, so no stray commas are read. The progress bar is not spoken.
    QStringList parts;
    if (!m_badge.isEmpty())
        parts.append(m_badge);
    if (const QString clock = clockText(); !clock.isEmpty())
        parts.append(StringsStore::text(u"durată %@"_s, {clock}));
    parts.append(m_counts.sets + u' ' + localized(u"serii"_s) + u", "_s + m_counts.volume + u' ' + localized(u"kg volum"_s)
                 + u", "_s + m_counts.exercises + u' ' + localized(u"exerciții"_s));
    if (m_note)
        parts.append(*m_note);
    return parts.join(u", "_s);
}

void SessionHeaderCard::nameForReader()
{
    // Setting a name can notify assistive tools, so an unchanged one is not set again.
    if (const QString name = spokenText(); name != accessibleName())
        setAccessibleName(name);
}

void SessionHeaderCard::focusInEvent(QFocusEvent* event)
{
    // Clock ticks do not touch the name, so its duration grows old between session changes. It is
    // brought up to date here, before the base class handles the focus.
    nameForReader();
    QWidget::focusInEvent(event);
    update();
}

void SessionHeaderCard::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

QString SessionHeaderCard::clockText() const
{
    const auto start = parseServerDate(m_startedAt);
    if (!start)
        return {};
    const auto end = parseServerDate(m_completedAt);
    // A start later than this device's clock gives a negative span, which is held at zero. Without
    // an end date the span runs to the current time.
    const qint64 s = std::max<qint64>(0, start->secsTo(end ? *end : QDateTime::currentDateTime()));
    // Minutes are padded to two digits only when hours precede them: 125 seconds give 2:05, and
    // 3725 give 1:02:05.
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
    // Takes off the card's padding on both sides and the box's 8 + 8, but keeps at least 40 pixels
    // so that wrapping still works on a very narrow card. The height of 10000 below leaves the
    // wrapped text room to grow while it is measured.
    const int textWidth = std::max(40, width - 2 * kPad - 16);
    const QRect bounds = fm.boundingRect(QRect(0, 0, textWidth, 10000), Qt::AlignLeft | Qt::TextWordWrap, *m_note);
    return {0, 0, textWidth, std::max(16, bounds.height())};
}

int SessionHeaderCard::heightForWidth(int width) const
{
    // From the top: the badge and clock row of 28, a gap of 10, the bar of 6, another gap of 10
    // and the totals of 20 + 16, which is 90 plus padding. A note of the minimum 16 pixels adds 10
    // + 16 + 16 = 42.
    const int base = kPad * 2 + 28 + 10 + 6 + 10 + 36;
    return m_note ? base + 10 + noteTextRect(width).height() + 16 : base;
}

void SessionHeaderCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintCard(p, rect());
    paintFocusRingIfFocused(p, *this, QRectF(rect()).adjusted(1, 1, -1, -1), 14);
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
    const HeaderCounts& counts = m_counts;
    paintCapsule(p, QRectF(x, y, w, 6), Color::ztlCard2());
    // Progress is a fraction of the track: 0.25 on a track of 320 fills 80. At zero nothing is
    // painted over the track.
    if (counts.progress > 0)
        paintCapsule(p, QRectF(x, y, w * counts.progress, 6), Color::ztlAccent());
    y += 6 + 10;
    int cx = x;
    const std::pair<QString, QString> columns[] = {{counts.sets, localized(u"serii"_s)},
                                                   {counts.volume, localized(u"kg volum"_s)},
                                                   {counts.exercises, localized(u"exerciții"_s)}};
    for (const auto& [value, label] : columns) {
        const QFont vf = Theme::font(TextStyle::Subheadline, QFont::Bold), lf = Theme::font(TextStyle::Caption2);
        // A column is as wide as the wider of its value and label. With a value of 30 and a label
        // of 42 the next column starts 42 + 16 = 58 further right.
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
        // Measured from the full card width, as heightForWidth does, so the box fills exactly the
        // height reserved for it. Passing the inner width w would take the padding off twice.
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
    // No minimum width, so the title can be made narrower than its text, which paintEvent then
    // elides. The height is still the label's own.
    return {0, QLabel::minimumSizeHint().height()};
}

void SessionBarTitle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Replaces QLabel's painting, so the label's alignment and text format have no effect here:
    // the text is drawn as plain characters, centred, with an ellipsis when it is too wide. The
    // colour still follows the palette.
    p.setPen(palette().color(foregroundRole()));
    p.drawText(rect(), Qt::AlignCenter, fontMetrics().elidedText(text(), Qt::ElideRight, width()));
}

void SessionCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintCard(p, rect());
}

// --- Finish button ---

SessionFinishToolbarButton::SessionFinishToolbarButton(QWidget* parent) : QPushButton(parent)
{
    setObjectName(u"finishButton"_s);
    setText(localized(u"Termină antrenamentul"_s));
    setAccessibleName(localized(u"Finalizează antrenamentul"_s));
    setFont(Theme::font(TextStyle::Subheadline, QFont::Bold));
    setCursor(Qt::PointingHandCursor);
    // 24 is the padding of 12 at each end, 22 the icon of 16 and its gap of 6, so a text of 150
    // makes a button of 196. The size is fixed once, here: a later change of text or font would
    // have to set it again.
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
    // Stays in force for the rest of the paint, so a disabled button fades as a whole, icon and
    // text included.
    p.setOpacity(isEnabled() ? 1.0 : 0.5);
    paintCapsule(p, rect(), Color::sessionFinish());
    p.drawPixmap(12, (height() - 16) / 2, Icons::pixmap(u"flag.checkered", Color::onFill(), 16, devicePixelRatioF()));
    p.setPen(Color::onFill());
    p.setFont(font());
    p.drawText(rect().adjusted(12 + 16 + 6, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
    paintFocusRingIfFocused(p, *this, rect(), height() / 2.0);
}

// --- Exercise header ---

SessionExerciseHeader::SessionExerciseHeader(int index, const SessionExercise& ex, APIClient& api, QWidget* parent)
    : SessionExerciseHeader(index, ex, std::nullopt, api, parent)
{
}

SessionExerciseHeader::SessionExerciseHeader(int index, const SessionExercise& ex, std::optional<bool> record,
                                             APIClient& api, QWidget* parent)
    : QWidget(parent), m_index(index), m_api(api)
{
    setObjectName(u"exerciseHeader"_s);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Comes last and does the full setup, since nothing has been shown yet and the early return
    // cannot apply.
    setExercise(ex, record);
}

namespace {

// What the exercise header shows of its exercise.
bool sameHeader(const SessionExercise& a, const SessionExercise& b)
{
    // Holds the exercise fields the header paints. A field newly painted there has to be added
    // here too, or a change to it would leave the old picture standing. The record mark also
    // depends on the sets and is compared separately.
    return a.name == b.name && a.imageURL == b.imageURL && a.muscleGroup == b.muscleGroup && a.hasRest == b.hasRest
           && a.restSeconds == b.restSeconds && a.lastDate == b.lastDate && a.lastSets == b.lastSets;
}

// No header is wide enough to show more of a name than this: longer ones are cut before they
// are measured (a name of megabytes would take seconds to lay out).
constexpr qsizetype kShownNameChars = 400;
// A tooltip shows no more either.
constexpr qsizetype kTooltipChars = 2000;

constexpr int kNameLine = 24;

} // namespace

QString exerciseName(const SessionExercise& ex)
{
    // Only an absent name gets the generic word; a name that is present but empty stays empty.
    return ex.name.value_or(localized(u"Exercițiu"_s));
}

void SessionExerciseHeader::setIndex(int index)
{
    if (index == m_index)
        return;
    // A repaint is enough: the number sits in a circle of fixed size and does not affect the
    // layout.
    m_index = index;
    update();
}

void SessionExerciseHeader::setExercise(const SessionExercise& ex, std::optional<bool> known)
{
    // The record mark goes over every completed set: the column passes the one its digest
    // worked out, and the header looks only when it has none, never at each paint and layout.
    const bool record = known ? *known : beatsBest(ex);
    // The screen hands every header its exercise on each change; a tick changes one at most.
    if (m_shown && record == m_record && sameHeader(ex, m_ex)) {
        // The copy is renewed even though nothing visible differs, so fields outside the
        // comparison stay current. It passes through withoutSets, so whatever needs the sets must
        // read ex, as the record check above does.
        m_ex = withoutSets(ex);
        return;
    }
    m_record = record;
    // Has to be worked out before m_ex is overwritten below.
    const bool nameChanged = !m_shown || ex.name != m_ex.name;
    m_shown = true;
    m_ex = withoutSets(ex);
    const auto thumb = m_api.mediaURL(ex.imageURL, 240);
    // The image widget is rebuilt only when its address changes, so a new rest time or record mark
    // leaves the loaded picture alone. An exercise that loses its picture ends with a null
    // m_image.
    if (thumb != m_thumb) {
        m_thumb = thumb;
        delete m_image;
        m_image = nullptr;
        if (m_thumb) {
            auto* image = new CachedImage(m_thumb, ContentMode::Fill, nullptr, this);
            image->setPlaceholderColor(Color::ztlCard2());
            // Lets presses fall through to the header, whose own mouse handlers decide what a
            // click on the thumbnail does.
            image->setAttribute(Qt::WA_TransparentForMouseEvents);
            image->setGeometry(thumbRect());
            m_image = image;
        }
    }
    if (nameChanged) {
        const QString name = exerciseName(m_ex);
        setToolTip(name.size() > kTooltipChars ? name.left(kTooltipChars) + u'…' : name);
        // Painted: the screen reader reads the exercise it heads by its name.
        setAccessibleName(toolTip());
    }
    // Drops the cached lines, since the name, the record mark or the thumbnail may have changed
    // the room for them. It must precede updateGeometry(), which leads to the height being asked
    // for again.
    m_linesWidth = -1;
    setCursor(m_thumb ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The height follows the name's lines and last time's line; the whole screen's relayout on
    // every tick is what asking only then saves.
    updateGeometry();
    update();
}

QString SessionExerciseHeader::lastTimeText() const
{
    // Without a summary there is no line at all, even if a date is known. heightForWidth and
    // paintEvent both test for the empty text.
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

int SessionExerciseHeader::textLeft() const
{
    // Text starts at 98 beside a thumbnail and at 42 without one. It depends on m_thumb, not on
    // whether the picture has loaded, so nothing shifts when it arrives.
    return 30 + 12 + (m_thumb ? 44 + 12 : 0);
}

QStringList SessionExerciseHeader::nameLinesFor(int width) const
{
    // Height requests and repaints ask for the same width again and again, so the last result is
    // kept. setExercise resets the width to -1 to force a new split.
    if (width == m_linesWidth)
        return m_lines;
    m_linesWidth = width;
    const QFont font = Theme::font(TextStyle::Headline);
    // Room for the record mark after the name.
    const int lineWidth = std::max(40, width - textLeft() - (m_record ? 80 : 0));
    const QString name = exerciseName(m_ex).left(kShownNameChars);
    // Both lines get the reduced width, because either may be the last, and the mark follows the
    // last. At width 360 with a thumbnail and a record that is 360 - 98 - 80 = 182 pixels a line.
    m_lines = twoLines(name, font, lineWidth, lineWidth);
    return m_lines;
}

int SessionExerciseHeader::heightForWidth(int width) const
{
    // One name line with last time's text needs 24 + 4 + 20 + 4 + 32 = 84, and without that text
    // 48. The tag row is counted even when there are no tags; paintEvent then moves the last line
    // up into its place.
    const int name = kNameLine + (nameLinesFor(width).size() > 1 ? QFontMetrics(Theme::font(TextStyle::Headline)).lineSpacing() : 0);
    return std::max(44, name + 4 + 20 + (lastTimeText().isEmpty() ? 0 : 4 + 32));
}

QSize SessionExerciseHeader::sizeHint() const
{
    return {360, heightForWidth(width() > 0 ? width() : 360)};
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
    int x = textLeft();
    const int w = width() - x;
    const QFont nameFont = Theme::font(TextStyle::Headline);
    const QStringList lines = nameLines();
    const int lineSpacing = QFontMetrics(nameFont).lineSpacing();
    p.setFont(nameFont);
    p.setPen(Color::ztlText());
    int nameY = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        p.drawText(QRect(x, nameY, w, kNameLine), Qt::AlignVCenter | Qt::AlignLeft, lines[i]);
        // Advances only between lines, so nameY ends at the last line's top. The record mark and
        // the rows below are placed from it.
        if (i + 1 < lines.size())
            nameY += lineSpacing;
    }
    if (m_record) {
        const QFont f = Theme::font(TextStyle::Caption2, QFont::Bold);
        const QString t = localized(u"Record"_s);
        // The width is the text plus 6 + 6 of padding, a trophy of 14 and a gap of 2. The text
        // below therefore starts 6 + 16 = 22 pixels into the mark.
        const int tw = QFontMetrics(f).horizontalAdvance(t) + 12 + 14 + 2;
        // Measures the last name line to stand right after it, so there must be at least one line
        // here.
        const QRectF mark(x + QFontMetrics(nameFont).horizontalAdvance(lines.last()) + 6, nameY + 3, tw, 18);
        paintCapsule(p, mark, withAlpha(Color::ztlYellow(), 0.2));
        p.drawPixmap(QPointF(mark.x() + 6, mark.y() + 2), Icons::pixmap(u"trophy.fill", Color::ztlWarning(), 14, devicePixelRatioF()));
        p.setFont(f);
        p.setPen(Color::ztlWarning());
        p.drawText(mark.adjusted(6 + 16, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, t);
    }
    int y = nameY + kNameLine + 4;
    int tx = x;
    QStringList tags;
    if (m_ex.muscleGroup && !m_ex.muscleGroup->isEmpty())
        tags.append(muscleGroupName(m_ex.muscleGroup));
    // The rest tag needs the flag and a positive number of seconds; zero or an absent value shows
    // none.
    if (m_ex.hasRest && m_ex.restSeconds && *m_ex.restSeconds > 0)
        tags.append(localized(u"pauză"_s) + u' ' + QString::number(*m_ex.restSeconds) + u's');
    const QFont tf = Theme::font(TextStyle::Caption2);
    for (const QString& tag : tags) {
        const QRectF r(tx, y, QFontMetrics(tf).horizontalAdvance(tag) + 16, 20);
        paintCapsule(p, r, Color::ztlCard2());
        p.setFont(tf);
        p.setPen(Color::ztlTextSecondary());
        p.drawText(r, Qt::AlignCenter, tag);
        // Tags run on in a single row with gaps of 6 and do not wrap, as the height has room for
        // one row only.
        tx += int(r.width()) + 6;
    }
    if (!tags.isEmpty())
        y += 20 + 4;
    if (const QString last = lastTimeText(); !last.isEmpty()) {
        p.drawPixmap(x, y + 1, Icons::pixmap(u"clock.arrow.circlepath", Color::ztlTextSecondary(), 13, devicePixelRatioF()));
        p.setFont(Theme::font(TextStyle::Caption));
        p.setPen(Color::ztlTextSecondary());
        // The 17 pixels are the clock icon of 13 and a gap of 4. The height of 32 is the same that
        // heightForWidth reserves, so longer text gets no further room.
        p.drawText(QRect(x + 17, y, w - 17, 32), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, last);
    }
}

// A press on the thumbnail is taken, so that its release comes back here inside the window's
// scaled content; elsewhere the header lets it pass.
void SessionExerciseHeader::mousePressEvent(QMouseEvent* event)
{
    event->setAccepted(m_thumb && event->button() == Qt::LeftButton && thumbRect().contains(event->position().toPoint()));
}

void SessionExerciseHeader::mouseReleaseEvent(QMouseEvent* event)
{
    // A release away from the thumbnail cancels the click. The signal carries the picture's own
    // address instead of the one requested at 240, falling back to the thumbnail's when there is
    // none; reading *m_thumb relies on the check in this condition.
    if (m_thumb && thumbRect().contains(event->position().toPoint()))
        emit photoRequested(m_api.absoluteURL(m_ex.imageURL).value_or(*m_thumb),
                            localized(u"Fotografie"_s) + u": "_s + exerciseName(m_ex));
}

} // namespace ztl
