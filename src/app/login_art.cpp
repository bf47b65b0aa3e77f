/*
 * Paints the sign-in graphics in code. The coach picture is drawn in fixed grid units:
 * paintLoginCoach scales the painter once, then the dumbbell and the figure use plain grid
 * coordinates. The widgets around it set their size limits in the constructor and repaint from a
 * few fields, reading theme colours at that moment. What a click or a selection means is left to
 * the owner.
 */
#include "app/login_art.h"

#include "ui/focus_ring.h"
#include "ui/icons.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTimer>

namespace ztl {

namespace {

// The picture is drawn on a 92 x 100 grid, then scaled.
constexpr qreal kGridWidth = 92;
// The same proportion as loginCoachAspect in the header (92 / 100 = 0.92); if the two part,
// LoginArt shows empty bands around the picture.
constexpr qreal kGridHeight = 100;

const QColor kShirt = QColor::fromRgbF(0.22f, 0.74f, 0.95f);
const QColor kShirtShade(0x1f, 0x8f, 0xd0);
const QColor kSkin(0xf1, 0xc7, 0xa0);
const QColor kCap(0x1e, 0x2a, 0x44);
const QColor kSteel(0x9c, 0xad, 0xc9);
const QColor kBar(0xd6, 0xde, 0xea);
const QColor kPaper(0xf5, 0xf7, 0xfa);
const QColor kWhistle(0xfa, 0xcc, 0x15);

void paintDumbbell(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kBar);
    p.drawRoundedRect(QRectF(12, 90.5, 68, 3), 1.5, 1.5);
    p.setBrush(kSteel);
    // Each end has a tall outer plate and a shorter inner one towards the middle: x = 6 gives 6 to
    // 11 and 11 to 15, x = 75 gives 75 to 80 and, by the -4, 71 to 75. Bar and plates share the
    // centre line y = 92.
    for (qreal x : {6.0, 75.0}) {
        p.drawRoundedRect(QRectF(x, 84, 5, 16), 2, 2);
        p.drawRoundedRect(QRectF(x + (x < 40 ? 5 : -4), 86.5, 4, 11), 1.5, 1.5);
    }
}

// Draws from back to front, so the order of the blocks is the overlap: the clipboard lies over the
// shirt, the hand over the clipboard's edge. Pen and brush carry over from one block to the next
// (the eyes use the cap's brush), so a block that is moved must set its own.
void paintFigure(QPainter& p)
{
    // Shirt: shoulders falling from the neck to the floor line.
    QPainterPath shirt;
    shirt.moveTo(20, 89);
    shirt.lineTo(22, 68);
    shirt.cubicTo(23, 60, 30, 57, 39, 55);
    shirt.lineTo(53, 55);
    shirt.cubicTo(62, 57, 69, 60, 70, 68);
    shirt.lineTo(72, 89);
    shirt.closeSubpath();
    QLinearGradient shirtFill(0, 55, 0, 89);
    shirtFill.setColorAt(0, kShirt);
    shirtFill.setColorAt(1, kShirtShade);
    p.setPen(Qt::NoPen);
    p.setBrush(shirtFill);
    p.drawPath(shirt);

    // Neck and head.
    p.setBrush(kSkin);
    p.drawRoundedRect(QRectF(41, 45, 10, 12), 3, 3);
    p.drawEllipse(QPointF(46, 37), 12, 12.5);

    // Cap: the crown over the head's top and a brim to the right.
    QPainterPath crown;
    crown.moveTo(33.5, 35);
    crown.cubicTo(33.5, 22, 58.5, 22, 58.5, 35);
    crown.closeSubpath();
    p.setBrush(kCap);
    p.drawPath(crown);
    p.drawRoundedRect(QRectF(50, 32, 14, 4), 2, 2);

    // Face: eyes and a smile.
    p.drawEllipse(QPointF(42, 39.5), 1.2, 1.3);
    p.drawEllipse(QPointF(50, 39.5), 1.2, 1.3);
    p.setPen(QPen(kCap, 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock: from 200°
    // through 270°, the lowest point, to 340°, which leaves the bottom of the ellipse as a smile.
    p.drawArc(QRectF(42.5, 40, 7, 5), 200 * 16, 140 * 16);

    // Whistle on its cord.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 220), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath cord;
    cord.moveTo(40, 56);
    cord.quadTo(42, 66, 46, 70);
    cord.quadTo(50, 66, 52, 56);
    p.drawPath(cord);
    p.setPen(Qt::NoPen);
    p.setBrush(kWhistle);
    p.drawRoundedRect(QRectF(42.5, 69, 7, 4.5), 2, 2);

    // Clipboard held before the chest, slightly tilted.
    p.save();
    p.translate(61, 77);
    p.rotate(-8);
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(-10, -12, 20, 25), 2.5, 2.5);
    p.setBrush(kSteel);
    p.drawRoundedRect(QRectF(-4.5, -14, 9, 4.5), 1.5, 1.5);
    p.setPen(QPen(kShirtShade, 1.6, Qt::SolidLine, Qt::RoundCap));
    for (qreal y : {-5.0, -0.5, 4.0})
        p.drawLine(QPointF(-6, y), QPointF(y > 2 ? 2 : 6, y));
    p.setPen(QPen(QColor(0x16, 0xa3, 0x4a), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QList<QPointF>{{3, 3.5}, {4.8, 5.6}, {8, 1.8}});
    p.restore();

    // The arm that holds it.
    p.setPen(QPen(kShirtShade, 6.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath arm;
    arm.moveTo(27, 66);
    arm.quadTo(34, 82, 50, 81);
    p.drawPath(arm);
    p.setPen(Qt::NoPen);
    p.setBrush(kSkin);
    p.drawEllipse(QPointF(52, 80.5), 3.6, 3.4);
}

} // namespace

void paintLoginCoach(QPainter& p, const QRectF& rect)
{
    // The smaller ratio keeps the whole grid inside the rect, and the spare space is split evenly.
    // For the card's 70 x 76 picture, 70 / 92 = 0.761 and 76 / 100 = 0.76, so 0.76 is used and the
    // picture is 69.92 wide, starting at x = 0.04.
    const qreal scale = std::min(rect.width() / kGridWidth, rect.height() / kGridHeight);
    const QSizeF size(kGridWidth * scale, kGridHeight * scale);
    const QPointF origin(rect.center().x() - size.width() / 2, rect.center().y() - size.height() / 2);

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(origin);
    p.scale(scale, scale);

    QRadialGradient glow(QPointF(46, 52), 44);
    glow.setColorAt(0, QColor::fromRgbF(0.22f, 0.74f, 0.95f, 0.38f));
    glow.setColorAt(1, QColor::fromRgbF(0.22f, 0.74f, 0.95f, 0.0f));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(46, 52), 44, 44);

    paintDumbbell(p);
    paintFigure(p);
    p.restore();
}

LoginArt::LoginArt(int height, QWidget* parent) : QWidget(parent)
{
    setFixedSize(qRound(height * loginCoachAspect), height);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize LoginArt::sizeHint() const
{
    return size();
}

void LoginArt::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintLoginCoach(p, rect());
}

BrandMark::BrandMark(QString symbol, int diameter, int glyphPixels, QWidget* parent)
    : QWidget(parent), m_symbol(std::move(symbol)), m_glyphPixels(glyphPixels)
{
    setFixedSize(diameter, diameter);
}

void BrandMark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Color::ztlAccent());
    p.drawEllipse(rect());
    const QPixmap glyph = Icons::pixmap(m_symbol, Qt::white, m_glyphPixels, devicePixelRatioF());
    // A pixmap counts in device pixels while the painter works in logical ones, so centring needs
    // the divided size: 76 device pixels at ratio 2 are 38, which in an 84-wide mark start at (84
    // - 38) / 2 = 23.
    const QSizeF glyphSize = QSizeF(glyph.size()) / glyph.devicePixelRatio();
    p.drawPixmap(QPointF((width() - glyphSize.width()) / 2, (height() - glyphSize.height()) / 2), glyph);
}

// The timer is created here but started in showEvent and stopped in hideEvent, so a hidden spinner
// asks for no repaints. Steps of 30° every 40 ms make a full turn in 12 ticks, 480 ms; the
// remainder keeps the angle within 0 to 330.
Spinner::Spinner(int size, QColor color, QWidget* parent) : QWidget(parent), m_color(color)
{
    setFixedSize(size, size);
    m_timer = new QTimer(this);
    m_timer->setInterval(40);
    QObject::connect(m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 30) % 360;
        update();
    });
}

void Spinner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = m_color.isValid() ? m_color : Color::ztlTextSecondary();
    // A ninth of the width, but at least 2: a spinner 20 wide gets about 2.2. The inset of a whole
    // pen width keeps the stroke, which reaches half of that outwards, inside the widget.
    const qreal pen = std::max(2.0, width() / 9.0);
    const QRectF ring = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    QColor track = color;
    track.setAlphaF(0.25f);
    p.setPen(QPen(track, pen));
    p.drawEllipse(ring);
    p.setPen(QPen(color, pen, Qt::SolidLine, Qt::RoundCap));
    // Positive angles run anticlockwise in Qt, so the minus sign makes the arc turn clockwise as
    // the angle grows.
    p.drawArc(ring, -m_angle * 16, 100 * 16);
}

void Spinner::showEvent(QShowEvent*)
{
    m_timer->start();
}

void Spinner::hideEvent(QHideEvent*)
{
    m_timer->stop();
}

// The card is one button: its labels and picture let the mouse through, so a click on them arrives
// at the card. setChecked does nothing on a button that is not checkable, and setSelected needs
// the mark label, so setCheckable comes early and setSelected last.
AccessCard::AccessCard(const QString& title, const QString& description, const Look& look, QWidget* parent)
    : QAbstractButton(parent), m_look(look)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(title);
    setMinimumHeight(96);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(14);
    row->addWidget(new LoginArt(76, this));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("title"));
    titleLabel->setFont(Theme::font(TextStyle::Headline));
    Theme::setStyleRole(*titleLabel, StyleRole::OnNavy);
    auto* descriptionLabel = new QLabel(description, this);
    descriptionLabel->setObjectName(QStringLiteral("description"));
    descriptionLabel->setFont(Theme::font(TextStyle::Caption));
    descriptionLabel->setWordWrap(true);
    Theme::setStyleRole(*descriptionLabel, StyleRole::OnNavySecondary);
    for (QLabel* l : {titleLabel, descriptionLabel}) {
        l->setTextFormat(Qt::PlainText);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(l);
    }
    texts->addStretch();
    texts->insertStretch(0);
    row->addLayout(texts, 1);

    m_mark = new QLabel(this);
    m_mark->setObjectName(QStringLiteral("mark"));
    m_mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_mark);
    setSelected(false);
}

// Emits no clicked, so an owner may call it from its own answer to a tap without a loop. The mark
// is rendered anew at each call, with the pixel ratio the card has then.
void AccessCard::setSelected(bool selected)
{
    setChecked(selected);
    m_mark->setPixmap(selected ? Icons::pixmap(u"checkmark.circle.fill", m_look.accent, 20, devicePixelRatioF())
                               : Icons::pixmap(u"circle", QColor(255, 255, 255, 64), 20, devicePixelRatioF()));
    update();
}

void AccessCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool selected = isChecked();
    const qreal line = selected ? 2 : 1;
    // A stroke lies half on either side of its path, so the shape is inset by half the line, 1
    // when selected and 0.5 otherwise, to keep the whole border inside the widget.
    const QRectF shape = QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
    p.setPen(selected ? QPen(m_look.accent, line) : QPen(QColor(255, 255, 255, 31), line));
    p.setBrush(selected ? m_look.navyCardSelected : m_look.navyCard);
    p.drawRoundedRect(shape, 14, 14);
    // Inside the border: a selected card's border is the accent too.
    paintFocusRingIfFocused(p, *this, shape.adjusted(3, 3, -3, -3), 11);
}

namespace {
constexpr qreal kFaceDiameter = 54;
constexpr qreal kShadowRadius = 6;
constexpr qreal kShadowDrop = 2;
} // namespace

RoundMenuButton::RoundMenuButton(QString symbol, QWidget* parent) : QToolButton(parent), m_symbol(std::move(symbol))
{
    // The widget is larger than the face to hold the shadow: 54 + 2 * 6 = 66 wide and 68 high,
    // since the shadow hangs 2 lower.
    const int side = int(kFaceDiameter + 2 * kShadowRadius);
    setFixedSize(side, side + int(kShadowDrop));
    setPopupMode(QToolButton::InstantPopup);
    setCursor(Qt::PointingHandCursor);
}

QRectF RoundMenuButton::circle() const
{
    return QRectF(kShadowRadius, kShadowRadius, kFaceDiameter, kFaceDiameter);
}

// Compares squared distances with 27 * 27 = 729, so no root is needed: the face's left edge (6,
// 33) gives 729 and is a hit, the widget's corner (0, 0) gives 2178 and is not.
bool RoundMenuButton::hitButton(const QPoint& pos) const
{
    const QPointF d = QPointF(pos) - circle().center();
    return d.x() * d.x() + d.y() * d.y() <= kFaceDiameter * kFaceDiameter / 4;
}

void RoundMenuButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF face = circle();

    // A soft shadow: black at 12 % under the face, fading over the radius.
    QRadialGradient shadow(face.center() + QPointF(0, kShadowDrop), kFaceDiameter / 2 + kShadowRadius);
    const qreal inner = (kFaceDiameter / 2 - kShadowRadius) / (kFaceDiameter / 2 + kShadowRadius);
    shadow.setColorAt(0, QColor(0, 0, 0, 31));
    shadow.setColorAt(inner, QColor(0, 0, 0, 31));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(face.center() + QPointF(0, kShadowDrop), kFaceDiameter / 2 + kShadowRadius,
                  kFaceDiameter / 2 + kShadowRadius);

    p.setBrush(isDown() ? Color::ztlCard2() : Color::ztlCard());
    p.setPen(QPen(Color::ztlBorder(), 1.5));
    p.drawEllipse(face.adjusted(0.75, 0.75, -0.75, -0.75));
    paintFocusRingIfFocused(p, *this, face.adjusted(-3, -3, 3, 3), kFaceDiameter / 2 + 3);

    const int glyphPixels = qRound(Theme::pointSize(TextStyle::Title3) * 1.2);
    const QPixmap glyph = Icons::pixmap(m_symbol, Color::ztlInfo(), glyphPixels, devicePixelRatioF());
    const QSizeF glyphSize = QSizeF(glyph.size()) / glyph.devicePixelRatio();
    p.drawPixmap(face.center() - QPointF(glyphSize.width() / 2, glyphSize.height() / 2), glyph);
}

} // namespace ztl
