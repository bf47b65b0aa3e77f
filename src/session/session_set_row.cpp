// The row of one set: its number, what was done or is aimed at, the weight and repetition
// fields and the tick. Placed and painted by hand: a long session has thousands.
#include "session/session_views.h"
#include "session/session_paint.h"

#include "core/interface_language.h"
#include "ui/focus_ring.h"
#include "ui/icons.h"
#include "ui/sheets.h"
#include "ui/theme.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <tuple>

using namespace Qt::StringLiterals;

namespace ztl {

using namespace session_paint;

SessionSetRow::SessionSetRow(const SetResult& set, const SessionExercise& ex, const SetInput& input, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"setRow_"_s + QString::number(set.id));
    openContextMenuByKeys(*this);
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
        // 58 wide, wider for a longer number (place()).
        (*edit)->setFixedHeight(34);
        (*edit)->setMinimumWidth(58);
        (*edit)->resize(58, 34);
        connect(*edit, &QLineEdit::textChanged, this, [this] {
            const int weight = m_weightWanted, reps = m_repsWanted;
            measureFields();
            if (weight == m_weightWanted && reps == m_repsWanted) {
                place(); // the digits may have to shrink
                return;
            }
            if (heightForWidth(width()) != height())
                updateGeometry();
            place();
            QWidget::update();
        });
    }
    m_tick = new QPushButton(this);
    ringWhenFocused(*m_tick, 10);
    m_tick->setObjectName(u"tickButton"_s);
    m_tick->setFixedSize(44, 44);
    m_tick->setIconSize(QSize(26, 26));
    m_tick->setCursor(Qt::PointingHandCursor);
    for (QWidget* control : {static_cast<QWidget*>(m_weight), static_cast<QWidget*>(m_reps), static_cast<QWidget*>(m_tick)})
        control->installEventFilter(this);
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
    m_fieldFont = m_weight->font();
    // The frame and padding around a field's text, as the field's own size hint counts them.
    m_fieldFrame = m_weight->sizeHint().width() - 17 * m_weight->fontMetrics().horizontalAdvance(u'x');
    measureFields();
    update(set, ex, input, false);
}

namespace {

constexpr int kRowBadge = 28 + 10;
constexpr int kRowSpacing = 10;
constexpr int kRowPad = 2;
constexpr int kFieldWidth = 58;
// What the target keeps beside fields grown for long numbers.
constexpr int kMinTargetWidth = 40;
// How far a long number's digits shrink before the field scrolls.
constexpr qreal kSmallestDigits = 0.6;

} // namespace

void SessionSetRow::measureFields()
{
    for (auto [edit, wanted] : {std::pair{m_weight, &m_weightWanted}, std::pair{m_reps, &m_repsWanted}}) {
        const QString shown = edit->text().isEmpty() ? edit->placeholderText() : edit->text();
        // With room for the cursor after the last digit.
        *wanted = std::max(kFieldWidth, m_fieldFrame + QFontMetrics(m_fieldFont).horizontalAdvance(shown) + 2);
    }
}

void SessionSetRow::fitFont(QLineEdit* edit, int width)
{
    // A number longer than the row has room for: smaller digits before any is hidden, as the
    // row's other texts shrink before they are cut.
    const int room = width - m_fieldFrame - 2;
    const int needed = QFontMetrics(m_fieldFont).horizontalAdvance(edit->text());
    QFont font = m_fieldFont;
    if (needed > room && room > 0) {
        const qreal scale = std::max(kSmallestDigits, qreal(room) / needed);
        if (font.pixelSize() > 0)
            font.setPixelSize(std::max(1, int(font.pixelSize() * scale)));
        else
            font.setPointSizeF(font.pointSizeF() * scale);
    }
    if (edit->font() != font)
        edit->setFont(font);
}

std::pair<int, int> SessionSetRow::fieldWidths(int width) const
{
    int weight = m_weight->isHidden() ? 0 : m_weightWanted;
    int reps = m_reps->isHidden() ? 0 : m_repsWanted;
    const int fields = (weight > 0) + (reps > 0);
    // The row less its badge, a narrow target, the tick and the spacing.
    const int room = width - kRowBadge - kRowSpacing - kMinTargetWidth - m_tick->width() - fields * kRowSpacing;
    if (fields == 0 || weight + reps <= room)
        return {weight, reps};
    const auto cut = [](int w, int to) { return w ? std::clamp(to, kFieldWidth, w) : 0; };
    if (fields == 1)
        return {cut(weight, room), cut(reps, room)};
    // A field that asks for less than half leaves the rest to the other.
    const int half = room / 2;
    if (weight <= half)
        return {weight, cut(reps, room - weight)};
    if (reps <= half)
        return {cut(weight, room - reps), reps};
    return {cut(weight, half), cut(reps, room - half)};
}

int SessionSetRow::trailingWidth(int width) const
{
    const auto [weight, reps] = fieldWidths(width);
    return m_tick->width() + (weight ? weight + kRowSpacing : 0) + (reps ? reps + kRowSpacing : 0);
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
    const int textWidth = width - kRowBadge - kRowSpacing - trailingWidth(width);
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
    const int least = kRowBadge + kRowSpacing + trailingWidth(0);
    return {least, heightForWidth(least + 120)};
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
    const auto [weightWidth, repsWidth] = fieldWidths(width());
    for (auto [edit, unit, w] : {std::tuple{m_reps, &m_repsUnit, repsWidth}, std::tuple{m_weight, &m_weightUnit, weightWidth}}) {
        unit->shown = !edit->isHidden();
        if (edit->isHidden())
            continue;
        right -= kRowSpacing + w;
        const int top = (h - fh) / 2;
        edit->setGeometry(right, top, w, edit->height());
        unit->rect = QRect(right, top + edit->height(), w, fh - edit->height());
        fitFont(edit, w);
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
    // A done set shows what was done in place of its fields: the tick, where the keyboard is,
    // says it.
    if (const QString doneText = done ? m_primary.text : QString(); m_tick->accessibleDescription() != doneText)
        m_tick->setAccessibleDescription(doneText);
    // The fields show only a dash until typed in: the set and the unit say what goes in them.
    const QString setName = localized(u"Seria "_s) + number + u", "_s;
    m_weight->setAccessibleName(setName + m_weightUnit.text);
    m_reps->setAccessibleName(setName + m_repsUnit.text);
    m_weight->setAccessibleDescription(m_secondary.text);
    m_reps->setAccessibleDescription(m_secondary.text);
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

bool SessionSetRow::eventFilter(QObject* watched, QEvent* event)
{
    // Qt tells the screen reader of the focus after the control's own focus event.
    if (event->type() == QEvent::FocusIn)
        emit keyboardEntered(static_cast<QWidget*>(watched));
    return QWidget::eventFilter(watched, event);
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

} // namespace ztl
