#include "session/session_views.h"
#include "session/session_paint.h"

#include "api/api_client.h"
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
    m_clock->setInterval(1000);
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
    const bool same = badge == m_badge && note == m_note && session.startedAt == m_startedAt && counts == m_counts;
    m_startedAt = session.startedAt;
    m_counts = std::move(counts);
    if (same && m_shown)
        return;
    m_shown = true;
    m_badge = badge;
    // The note is the only part that changes the card's height.
    const bool relayout = note != m_note;
    m_note = note;
    if (relayout)
        updateGeometry();
    if (parseServerDate(m_startedAt))
        m_clock->start();
    else
        m_clock->stop();
    update();
}

QString SessionHeaderCard::clockText() const
{
    const auto start = parseServerDate(m_startedAt);
    if (!start)
        return {};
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
    const HeaderCounts& counts = m_counts;
    paintCapsule(p, QRectF(x, y, w, 6), Color::ztlCard2());
    if (counts.progress > 0)
        paintCapsule(p, QRectF(x, y, w * counts.progress, 6), Color::ztlAccent());
    y += 6 + 10;
    int cx = x;
    const std::pair<QString, QString> columns[] = {{counts.sets, localized(u"serii"_s)},
                                                   {counts.volume, localized(u"kg volum"_s)},
                                                   {counts.exercises, localized(u"exerciții"_s)}};
    for (const auto& [value, label] : columns) {
        const QFont vf = Theme::font(TextStyle::Subheadline, QFont::Bold), lf = Theme::font(TextStyle::Caption2);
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
    return {0, QLabel::minimumSizeHint().height()};
}

void SessionBarTitle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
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
    p.setOpacity(isEnabled() ? 1.0 : 0.5);
    paintCapsule(p, rect(), Color::sessionFinish());
    p.drawPixmap(12, (height() - 16) / 2, Icons::pixmap(u"flag.checkered", Color::onFill(), 16, devicePixelRatioF()));
    p.setPen(Color::onFill());
    p.setFont(font());
    p.drawText(rect().adjusted(12 + 16 + 6, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
    paintFocusRingIfFocused(p, *this, rect(), height() / 2.0);
}

// --- Set row ---

SessionSetRow::SessionSetRow(const SetResult& set, const SessionExercise& ex, const SetInput& input, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"setRow_"_s + QString::number(set.id));
    // Placed by hand (place()): a tick changes one row, and a layout of its own would ask the
    // whole column of rows to lay out again.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Laid out as plain labels are: left and centred in height, the target wrapping; each unit
    // centred under its field.
    constexpr int labelFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs;
    m_primary = Text(Theme::font(TextStyle::Subheadline, QFont::DemiBold), labelFlags, ThemeColor::Success);
    m_secondary = Text(Theme::font(TextStyle::Caption), labelFlags | Qt::TextWordWrap, ThemeColor::TextSecondary);
    const QFont unitFont = Theme::font(TextStyle::Caption2, QFont::Medium);
    constexpr int unitFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextExpandTabs;
    m_weightUnit = Text(unitFont, unitFlags, ThemeColor::TextSecondary, u"kg"_s);
    m_repsUnit = Text(unitFont, unitFlags, ThemeColor::TextSecondary);
    for (auto [edit, name] : {std::pair{&m_weight, u"weightField"_s}, std::pair{&m_reps, u"repsField"_s}}) {
        *edit = new QLineEdit(this);
        (*edit)->setObjectName(name);
        (*edit)->setPlaceholderText(u"—"_s);
        (*edit)->setAlignment(Qt::AlignCenter);
        (*edit)->setFont(Theme::font(TextStyle::Body, QFont::DemiBold));
        (*edit)->setFixedSize(58, 34);
    }
    m_tick = new QPushButton(this);
    ringWhenFocused(*m_tick, 10);
    m_tick->setObjectName(u"tickButton"_s);
    m_tick->setFixedSize(44, 44);
    m_tick->setIconSize(QSize(26, 26));
    m_tick->setCursor(Qt::PointingHandCursor);
    setTabOrder(m_weight, m_reps);
    setTabOrder(m_reps, m_tick);
    m_tick->setFocusPolicy(Qt::StrongFocus);

    connect(m_weight, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_input.weight = t;
        emit inputChanged(m_set.id, m_input);
    });
    connect(m_reps, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_input.reps = t;
        emit inputChanged(m_set.id, m_input);
    });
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
    update(set, ex, input, false);
}

namespace {

constexpr int kRowBadge = 28 + 10;
constexpr int kRowSpacing = 10;
constexpr int kRowPad = 2;
constexpr int kFieldWidth = 58;

} // namespace

int SessionSetRow::trailingWidth() const
{
    int w = m_tick->width();
    for (QLineEdit* edit : {m_weight, m_reps}) {
        if (!edit->isHidden())
            w += kFieldWidth + kRowSpacing;
    }
    return w;
}

int SessionSetRow::fieldHeight() const
{
    return m_weight->height() + m_weightUnit.height();
}

int SessionSetRow::targetHeight(int textWidth) const
{
    // Two lines at most; measured once per width and text, since every layout pass of the
    // screen asks each row, at several widths.
    if (m_secondary.text != m_targetText || m_secondary.font != m_targetFont) {
        m_targetText = m_secondary.text;
        m_targetFont = m_secondary.font;
        m_targetHeights.clear();
    }
    if (const auto it = m_targetHeights.constFind(textWidth); it != m_targetHeights.cend())
        return *it;
    if (m_targetHeights.size() > 16)
        m_targetHeights.clear();
    const QFontMetrics fm(m_targetFont);
    const int h = fm.boundingRect(QRect(0, 0, std::max(1, textWidth), 10'000), Qt::TextWordWrap, m_targetText).height();
    return *m_targetHeights.insert(textWidth, std::min(h, 2 * fm.lineSpacing()));
}

int SessionSetRow::textHeight(int width) const
{
    const int textWidth = width - kRowBadge - kRowSpacing - trailingWidth();
    int h = targetHeight(textWidth);
    if (m_primary.shown)
        h += m_primary.height() + 1;
    return h;
}

int SessionSetRow::heightForWidth(int width) const
{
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
    return {kRowBadge + kRowSpacing + trailingWidth(), heightForWidth(kRowBadge + kRowSpacing + trailingWidth() + 120)};
}

void SessionSetRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void SessionSetRow::place()
{
    const int h = height();
    int right = width();
    right -= m_tick->width();
    m_tick->move(right, (h - m_tick->height()) / 2);
    const int fh = fieldHeight();
    for (auto [edit, unit] : {std::pair{m_reps, &m_repsUnit}, std::pair{m_weight, &m_weightUnit}}) {
        unit->shown = !edit->isHidden();
        if (edit->isHidden())
            continue;
        right -= kRowSpacing + kFieldWidth;
        const int top = (h - fh) / 2;
        edit->move(right, top);
        unit->rect = QRect(right, top + edit->height(), kFieldWidth, fh - edit->height());
    }
    // The texts share the row's height, each centred in its half (a wrapped target takes more).
    const int textWidth = std::max(0, right - kRowSpacing - kRowBadge);
    const int inner = h - 2 * kRowPad;
    int y = kRowPad;
    if (m_primary.shown) {
        const int ph = std::max(m_primary.height(), std::min((inner - 1) / 2, inner - 1 - targetHeight(textWidth)));
        m_primary.rect = QRect(kRowBadge, y, textWidth, ph);
        y += ph + 1;
    }
    m_secondary.rect = QRect(kRowBadge, y, textWidth, kRowPad + inner - y);
}

namespace {

// What a set row shows of its exercise: its kinds of values and its target fallbacks.
// What a row or a header keeps of its exercise: all but its sets. Kept sets would share the
// session's list, and a tick changing one set in place would have to copy all of them.
SessionExercise withoutSets(const SessionExercise& ex)
{
    SessionExercise kept = ex;
    kept.setResults = {};
    return kept;
}

bool sameRowShape(const SessionExercise& a, const SessionExercise& b)
{
    return a.hasWeight == b.hasWeight && a.hasReps == b.hasReps && a.hasDuration == b.hasDuration &&
           a.hasDistance == b.hasDistance && a.durationSeconds == b.durationSeconds && a.distanceMeters == b.distanceMeters;
}

} // namespace

void SessionSetRow::update(const SetResult& set, const SessionExercise& ex, const SetInput& input, bool busy)
{
    // The screen updates every row on each change; a tick changes one, and restyling the
    // others is most of the tick's cost.
    if (m_shown && set == m_set && busy == m_busy && input == m_input && sameRowShape(ex, m_ex))
        return;
    const bool doneChanged = !m_shown || set.isCompleted() != m_set.isCompleted();
    m_shown = true;
    m_set = set;
    m_ex = withoutSets(ex);
    m_busy = busy;
    const bool done = set.isCompleted();
    const SetFields fields = setFields(ex);
    m_primary.shown = done;
    m_primary.text = done ? actualSummary(set) : QString();
    m_secondary.text = targetSummary(set, ex);
    if (doneChanged)
        m_secondary.font = Theme::font(done ? TextStyle::Caption2 : TextStyle::Caption);
    setAccessibleDescription(done ? m_primary.text + u", "_s + m_secondary.text : m_secondary.text);
    m_hasFields = fields.weight || fields.second;
    const bool showWeight = !done && fields.weight, showReps = !done && fields.second;
    m_weight->setVisible(showWeight);
    m_reps->setVisible(showReps);
    m_repsUnit.text = fields.secondUnit;
    // The typed text is the screen's; only a change from outside replaces what is shown.
    if (!(input == m_input)) {
        m_input = input;
        if (m_weight->text() != input.weight.value_or(QString()))
            m_weight->setText(input.weight.value_or(QString()));
        if (m_reps->text() != input.reps.value_or(QString()))
            m_reps->setText(input.reps.value_or(QString()));
    }
    const QString number = QString::number(set.setNumber.value_or(0));
    m_tick->setAccessibleName((done ? localized(u"Debifează seria "_s) : localized(u"Bifează seria "_s)) + number);
    if (doneChanged)
        applyColors();
    m_tick->setEnabled(!(m_busy && !done));
    // Only a new height concerns the rows around.
    if (heightForWidth(width()) != height())
        updateGeometry();
    else
        place();
    QWidget::update();
}

void SessionSetRow::applyColors()
{
    const bool done = m_set.isCompleted();
    m_tick->setIcon(done ? Icons::icon(u"checkmark.circle.fill", ThemeColor::Success, 30)
                         : Icons::icon(u"checkmark", Color::onFill(), 22));
    // Pending: the accent square (dimmed while busy); completed: the plain check mark.
    Theme::setStyleRole(*m_tick, done ? StyleRole::Plain : StyleRole::Prominent);
    m_tick->setEnabled(!(m_busy && !done));
}

void SessionSetRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool done = m_set.isCompleted();
    const QRectF badge(0, (height() - 28) / 2.0, 28, 28);
    p.setPen(Qt::NoPen);
    p.setBrush(done ? withAlpha(Color::ztlSuccess(), 0.18) : Color::ztlCard2());
    p.drawEllipse(badge);
    p.setPen(done ? Color::ztlSuccess() : Color::ztlText());
    p.setFont(Theme::font(TextStyle::Footnote, QFont::Bold));
    p.drawText(badge, Qt::AlignCenter, QString::number(m_set.setNumber.value_or(0)));
    for (const Text* t : {&m_primary, &m_secondary, &m_weightUnit, &m_repsUnit})
        t->paint(p);
}

int SessionSetRow::Text::height() const
{
    // A label's size hint: its text's bounds with the centring left out, whose halving rounds.
    const int measured = flags & ~(Qt::AlignVCenter | Qt::AlignHCenter);
    return QFontMetrics(font).boundingRect(0, 0, 2000, 2000, measured, text).height();
}

void SessionSetRow::Text::paint(QPainter& p) const
{
    if (!shown || text.isEmpty() || rect.isEmpty())
        return;
    // Clipped to its box, as a label is to itself.
    p.save();
    p.setClipRect(rect);
    p.setFont(font);
    p.setPen(themeColor(color).resolve());
    p.drawText(rect, flags | Qt::AlignAbsolute | Qt::TextForceLeftToRight, text);
    p.restore();
}

void SessionSetRow::contextMenuEvent(QContextMenuEvent* event)
{
    if (!offersDelete())
        return QWidget::contextMenuEvent(event);
    auto* menu = new QMenu(this);
    menu->setObjectName(u"setRowMenu"_s);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(Icons::icon(u"trash", ThemeColor::Danger, 18), localized(u"Șterge seria"_s), this,
                    [this] { if (m_deleteAction) m_deleteAction(); });
    popupMenuAt(menu, this, event->globalPos());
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
    setExercise(ex, record);
}

namespace {

// What the exercise header shows of its exercise.
bool sameHeader(const SessionExercise& a, const SessionExercise& b)
{
    return a.name == b.name && a.imageURL == b.imageURL && a.muscleGroup == b.muscleGroup && a.hasRest == b.hasRest
           && a.restSeconds == b.restSeconds && a.lastDate == b.lastDate && a.lastSets == b.lastSets;
}

// No header is wide enough to show more of a name than this: longer ones are cut before they
// are measured (a name of megabytes would take seconds to lay out).
constexpr qsizetype kShownNameChars = 400;
// A tooltip shows no more either.
constexpr qsizetype kTooltipChars = 2000;

constexpr int kNameLine = 24;

QString exerciseName(const SessionExercise& ex)
{
    return ex.name.value_or(localized(u"Exercițiu"_s));
}

} // namespace

void SessionExerciseHeader::setIndex(int index)
{
    if (index == m_index)
        return;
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
        m_ex = withoutSets(ex);
        return;
    }
    m_record = record;
    const bool nameChanged = !m_shown || ex.name != m_ex.name;
    m_shown = true;
    m_ex = withoutSets(ex);
    const auto thumb = m_api.mediaURL(ex.imageURL, 240);
    if (thumb != m_thumb) {
        m_thumb = thumb;
        delete m_image;
        m_image = nullptr;
        if (m_thumb) {
            auto* image = new CachedImage(m_thumb, ContentMode::Fill, nullptr, this);
            image->setPlaceholderColor(Color::ztlCard2());
            image->setAttribute(Qt::WA_TransparentForMouseEvents);
            image->setGeometry(thumbRect());
            m_image = image;
        }
    }
    if (nameChanged) {
        const QString name = exerciseName(m_ex);
        setToolTip(name.size() > kTooltipChars ? name.left(kTooltipChars) + u'…' : name);
    }
    m_linesWidth = -1;
    setCursor(m_thumb ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The height follows the name's lines and last time's line; the whole screen's relayout on
    // every tick is what asking only then saves.
    updateGeometry();
    update();
}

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

int SessionExerciseHeader::textLeft() const
{
    return 30 + 12 + (m_thumb ? 44 + 12 : 0);
}

QStringList SessionExerciseHeader::nameLinesFor(int width) const
{
    if (width == m_linesWidth)
        return m_lines;
    m_linesWidth = width;
    const QFont font = Theme::font(TextStyle::Headline);
    // Room for the record mark after the name.
    const int lineWidth = std::max(40, width - textLeft() - (m_record ? 80 : 0));
    const QString name = exerciseName(m_ex).left(kShownNameChars);
    m_lines = twoLines(name, font, lineWidth, lineWidth);
    return m_lines;
}

int SessionExerciseHeader::heightForWidth(int width) const
{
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
        if (i + 1 < lines.size())
            nameY += lineSpacing;
    }
    if (m_record) {
        const QFont f = Theme::font(TextStyle::Caption2, QFont::Bold);
        const QString t = localized(u"Record"_s);
        const int tw = QFontMetrics(f).horizontalAdvance(t) + 12 + 14 + 2;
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
    if (m_thumb && thumbRect().contains(event->position().toPoint()))
        emit photoRequested(m_api.absoluteURL(m_ex.imageURL).value_or(*m_thumb));
}

} // namespace ztl
