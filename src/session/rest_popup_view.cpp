#include "session/rest_popup_view.h"
#include "session/session_paint.h"

#include "api/api_client.h"
#include "core/formatters.h"
#include "core/interface_language.h"
#include "core/number_text.h"
#include "core/text.h"
#include "platform/clock.h"
#include "services/rest_timer.h"
#include "ui/accessible_parts.h"
#include "ui/busy_indicator.h"
#include "ui/cached_image.h"
#include "ui/focus_scope.h"
#include "ui/icons.h"
#include "ui/two_lines.h"
#include "ui/sheets.h"
#include "ui/theme.h"

#include <QAccessible>
#include <QAccessibleWidget>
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

using namespace session_paint;

// --- Rest cover ---

namespace {

// The cover: a grouping named by its time, the time its value.
class CoverAccessible final : public QAccessibleWidget {
public:
    explicit CoverAccessible(RestPopupView* cover) : QAccessibleWidget(cover, QAccessible::Grouping) {}
    QString text(QAccessible::Text t) const override
    {
        const auto* cover = static_cast<const RestPopupView*>(widget());
        if (t == QAccessible::Name)
            return cover->spokenTime();
        if (t == QAccessible::Value)
            return cover->spokenTime().section(u", "_s, -1);
        return QAccessibleWidget::text(t);
    }
};

// A button of the cover. "Sari peste" says what comes after the rest (and what the tick that
// started it recorded): the keyboard lands on it as the rest starts, and the screen reader says
// the cover's name (the time) before it, so the start is heard once, whole. -15s and +15s say
// the time, for the one moved to.
class CoverButtonAccessible final : public QAccessibleWidget {
public:
    explicit CoverButtonAccessible(QPushButton* button) : QAccessibleWidget(button, QAccessible::Button) {}
    QPushButton* button() const { return static_cast<QPushButton*>(widget()); }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return button()->text();
        if (t == QAccessible::Description) {
            if (auto* cover = qobject_cast<RestPopupView*>(widget()->parentWidget()))
                return widget() == cover->skipButton() ? cover->spokenNext() : cover->spokenTime();
        }
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            button()->click();
    }
};

// Asked also while the buttons are being made (their texts are set then): the cover is their
// parent already.
QAccessibleInterface* coverAccessible(const QString&, QObject* object)
{
    if (auto* cover = qobject_cast<RestPopupView*>(object))
        return new CoverAccessible(cover);
    auto* button = qobject_cast<QPushButton*>(object);
    if (button && qobject_cast<RestPopupView*>(button->parentWidget()))
        return new CoverButtonAccessible(button);
    return nullptr;
}

} // namespace

RestPopupView::RestPopupView(RestTimer& rest, QWidget* parent) : QWidget(parent), m_rest(rest), m_animation(new QTimer(this))
{
    // Before the cover's first accessible event: its interface is made with it.
    installAccessibleRoles();
    [[maybe_unused]] static const bool accessible = (QAccessible::installFactory(coverAccessible), true);
    setObjectName(u"restCover"_s);
    // Painted: what it shows is read from its name ("Pauză" and the time) and description.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_minus = new QPushButton(Icons::icon(u"minus", ThemeColor::Accent, 16), localized(u"-15s"_s), this);
    m_minus->setObjectName(u"restMinus"_s);
    m_plus = new QPushButton(Icons::icon(u"plus", ThemeColor::Accent, 16), localized(u"+15s"_s), this);
    m_plus->setObjectName(u"restPlus"_s);
    m_skip = new QPushButton(localized(u"Sari peste"_s), this);
    m_skip->setObjectName(u"restSkip"_s);
    m_skip->setFont(Theme::font(TextStyle::Headline));
    Theme::setStyleRole(*m_skip, StyleRole::Prominent);
    for (QPushButton* b : {m_minus, m_plus})
        b->setMinimumHeight(40);
    m_skip->setMinimumHeight(44);
    connect(m_minus, &QPushButton::clicked, this, [this] { adjust(-15); });
    connect(m_plus, &QPushButton::clicked, this, [this] { adjust(15); });
    connect(m_skip, &QPushButton::clicked, this, [this] { m_rest.stop(true); });
    m_animation->setInterval(16);
    connect(m_animation, &QTimer::timeout, this, [this] {
        const double t = std::clamp(double(Clock::system().elapsedMs() - m_animStartMs) / 400.0, 0.0, 1.0);
        m_shownProgress = m_fromProgress + (m_targetProgress - m_fromProgress) * t;
        if (t >= 1.0)
            m_animation->stop();
        update();
    });
    connect(&m_rest, &RestTimer::changed, this, &RestPopupView::follow);
    if (parent)
        parent->installEventFilter(this);
    hide();
}

bool RestPopupView::ringSettled() const
{
    return !m_animation->isActive();
}

void RestPopupView::setNextHint(const std::optional<QString>& hint)
{
    m_hint = hint;
    describe();
    update();
}

QString RestPopupView::hintText() const
{
    return m_hint.value_or(u"Seria următoare te așteaptă 💪"_s);
}

void RestPopupView::adjust(int by)
{
    m_adjusting = true;
    m_rest.adjust(by);
    m_adjusting = false;
}

QString RestPopupView::spokenTime() const
{
    return localized(u"Pauză"_s) + u", "_s + m_rest.remainingText();
}

QString RestPopupView::spokenNext() const
{
    // The cheer drawn after the default hint is no word.
    const QString next = hintText().remove(u"💪"_s).trimmed();
    return m_recorded.isEmpty() ? next : m_recorded + u". "_s + next;
}

void RestPopupView::tellRecorded(const QString& said)
{
    m_recorded = said;
    // A rest that follows says it at its start; without one it is said here, once the tick's
    // own work is done.
    QTimer::singleShot(0, this, [this, said] {
        if (m_recorded == said && !m_rest.isRunning()) {
            m_recorded.clear();
            ztl::announce(*this, said);
        }
    });
}

void RestPopupView::announce(bool starting)
{
    // At the start the keyboard lands on "Sari peste", which says it all (spokenNext()).
    if (!QAccessible::isActive() || starting)
        return;
    QAccessibleEvent name(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
    QAccessibleValueChangeEvent value(this, m_rest.remainingText());
    QAccessible::updateAccessibility(&value);
    if (QWidget* focused = focusWidget(); focused && focused != this && focused != m_skip && isAncestorOf(focused)) {
        QAccessibleEvent description(focused, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&description);
    }
    ztl::announce(*this, spokenTime());
}

void RestPopupView::describe()
{
    // What the cover paints besides its buttons, for the screen reader.
    QStringList parts;
    if (!m_rest.currentExercise().isEmpty())
        parts.append(m_rest.currentExercise());
    parts.append(localized(u"În continuare"_s) + u": "_s + hintText());
    setAccessibleDescription(parts.join(u", "_s));
}

void RestPopupView::follow()
{
    const double target = std::clamp(m_rest.progress(), 0.02, 1.0);
    if (m_rest.isRunning() && !isVisible()) {
        m_shownProgress = m_fromProgress = m_targetProgress = target;
        describe();
        place();
        show();
        raise();
        // On "Sari peste", where the ring shows it: Enter or Space skip, Escape still does.
        m_skip->setFocus(Qt::OtherFocusReason);
        announce(true);
    } else if (!m_rest.isRunning() && isVisible()) {
        announce();
        m_recorded.clear();
        hide();
        m_animation->stop();
        emit closed();
    } else if (m_rest.isRunning() && (m_adjusting || (m_lastRemaining > 10 && m_rest.remaining() <= 10))) {
        announce();
    }
    m_lastRemaining = m_rest.isRunning() ? m_rest.remaining() : 0;
    if (target != m_targetProgress) {
        // Changes of the ring move linearly over 0.4 s.
        m_fromProgress = m_shownProgress;
        m_targetProgress = target;
        m_animStartMs = Clock::system().elapsedMs();
        m_animation->start();
    }
    update();
}

void RestPopupView::place()
{
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    const int cx = width() / 2;
    const int ring = std::min(int(0.68 * width()), 280);
    const int column = std::min(width() - 48, 360);
    int y = ringSquare().top() - 7 + ring + 18;
    m_minus->setGeometry(cx - 6 - 110, y, 110, 40);
    m_plus->setGeometry(cx + 6, y, 110, 40);
    y += 40 + 18;
    m_skip->setGeometry(cx - column / 2, y, column, 44);
}

bool RestPopupView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QWidget::eventFilter(watched, event);
}

bool RestPopupView::focusNextPrevChild(bool next)
{
    // Going, the cover hands the keyboard on to the screen, not to a button of its own.
    if (!isVisible())
        return QWidget::focusNextPrevChild(next);
    return cycleFocusWithin(*this, next) || QWidget::focusNextPrevChild(next);
}

void RestPopupView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        m_rest.stop(true);
        return;
    }
    QWidget::keyPressEvent(event);
}

QString RestPopupView::stillKey() const
{
    // Everything the still layer depends on, so a change draws it again.
    return QString::number(width()) + u'x' + QString::number(height()) + u'@' + QString::number(devicePixelRatioF())
           + u'|' + QString::number(int(Theme::appearance())) + u'|' + m_rest.currentExercise() + u'|'
           + m_hint.value_or(u"\x01"_s);
}

void RestPopupView::paintStill(QPainter& p) const
{
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Color::ztlBackground());
    const int ring = std::min(int(0.68 * width()), 280);
    const QStringList lines = nameLines();
    if (!lines.isEmpty()) {
        p.setFont(Theme::font(TextStyle::Headline));
        p.setPen(Color::ztlText());
        p.drawText(nameRect(), Qt::AlignHCenter | Qt::AlignTop, lines.join(u'\n'));
    }
    QFont caption = Theme::font(TextStyle::Caption, QFont::DemiBold);
    caption.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    p.setFont(caption);
    p.setPen(Color::ztlTextSecondary());
    p.drawText(captionRect(), Qt::AlignCenter, localized(u"Pauză"_s).toUpper());
    int y = int(ringSquare().top()) - 7;
    const QRectF square = ringSquare();
    p.setPen(QPen(Color::ztlCard2(), 14));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(square);
    QFont small = Theme::font(TextStyle::Caption2, QFont::Medium);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(small);
    p.setPen(Color::ztlTextSecondary());
    // "rest" is Romanian for what is left (of the pause), not the English word.
    p.drawText(square.adjusted(0, 58, 0, 0), Qt::AlignCenter, localized(u"rest"_s).toUpper());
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
    p.drawText(QRect(24, y + 22, width() - 48, 40), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, hintText());
}

QRectF RestPopupView::ringSquare() const
{
    const int cx = width() / 2;
    const int ring = std::min(int(0.68 * width()), 280);
    const int y = captionRect().bottom() + 1 + 2 + 18;
    return {cx - ring / 2.0 + 7, y + 7.0, ring - 14.0, ring - 14.0};
}

QStringList RestPopupView::nameLines() const
{
    const QString name = m_rest.currentExercise();
    if (name.isEmpty())
        return {};
    const int room = std::max(1, width() - 48);
    return twoLines(name, Theme::font(TextStyle::Headline), room, room);
}

// The name's lines from the top of the block down, "PAUZĂ" under them: a long name takes a
// second line and pushes the rest down rather than running over the caption.
QRect RestPopupView::nameRect() const
{
    const QFontMetrics metrics(Theme::font(TextStyle::Headline));
    const int nameHeight
        = std::max(22, metrics.boundingRect(QRect(0, 0, width() - 48, 10000), Qt::AlignHCenter | Qt::AlignTop, nameLines().join(u'\n')).height());
    const int ring = std::min(int(0.68 * width()), 280);
    const int block = 12 + nameHeight + 22 + 18 + ring + 18 + 40 + 18 + 44 + 18 + 60;
    return {24, std::max(0, (height() - block) / 2) + 12, width() - 48, nameHeight};
}

QRect RestPopupView::captionRect() const
{
    return {0, nameRect().bottom() + 1 + 2, width(), 18};
}

void RestPopupView::paintEvent(QPaintEvent*)
{
    // The texts and the track change rarely; each animation frame draws them from a picture
    // and paints only the arc and the time.
    if (const QString key = stillKey(); key != m_stillKey || m_still.isNull()) {
        const qreal dpr = devicePixelRatioF();
        m_still = QPixmap((QSizeF(size()) * dpr).toSize());
        m_still.setDevicePixelRatio(dpr);
        QPainter still(&m_still);
        paintStill(still);
        m_stillKey = key;
    }
    QPainter p(this);
    p.drawPixmap(0, 0, m_still);
    p.setRenderHint(QPainter::Antialiasing);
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
    const QRectF ringBox = square.adjusted(-8, -8, 8, 8);
    if (ringKey != m_ringKey || m_ring.isNull()) {
        const qreal dpr = devicePixelRatioF();
        m_ring = QPixmap((ringBox.size() * dpr).toSize());
        m_ring.setDevicePixelRatio(dpr);
        m_ring.fill(Qt::transparent);
        QPainter ring(&m_ring);
        ring.setRenderHint(QPainter::Antialiasing);
        const QRectF local = square.translated(-ringBox.topLeft());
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
        pie.arcTo(ringBox.adjusted(-4, -4, 4, 4), 90, -progress * 360);
        pie.closeSubpath();
        p.save();
        p.setClipPath(pie);
        p.drawPixmap(ringBox.topLeft(), m_ring);
        p.restore();
        const double a = qDegreesToRadians(90 - progress * 360);
        // The ends lie on the track: painted opaque as the arc shows there, so they do not
        // darken where they overlap it.
        const QColor track = Color::ztlCard2();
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
        p.drawPie(startCap, 90 * 16, 180 * 16);
        p.setBrush(shown(end, start, 1 - progress));
        p.drawEllipse(QPointF(c.x() + r * std::cos(a), c.y() - r * std::sin(a)), 7, 7);
    }
    const QString time = m_rest.remainingText();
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
    const QRectF centre = square.adjusted(0, -14, 0, -14);
    p.drawStaticText(QPointF(centre.center().x() - ts.width() / 2, centre.center().y() - ts.height() / 2), m_time);
}

} // namespace ztl
