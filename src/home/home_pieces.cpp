/*
 * Builds the widgets that home screens are assembled from: inset rows, cards, labels, buttons, a
 * shrinking figure, a pressable card and two banner backgrounds. The free functions hand back
 * widgets parented to the caller's widget, while the classes override Qt events to fit, press or
 * paint themselves. Both banners clip to one rounded shape; one paints picture and shades itself,
 * the other paints a gradient and stacks a picture and a shade as child widgets over it. Parsed
 * banner artwork is kept in one shared map for the whole run.
 */
#include "home/home_pieces.h"

#include "core/interface_language.h"
#include "home/solo_logic.h"
#include "ui/cached_image.h"
#include "ui/focus_ring.h"
#include "ui/icons.h"
#include "ui/shared_views.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegion>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include <cmath>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace ztl::home {

// The margins sit on a row of the widget's own, so a column can mix inset widgets with ones that
// run edge to edge.
void addInset(QVBoxLayout* column, QWidget* w)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(kInset, 0, kInset, 0);
    row->addWidget(w);
    column->addLayout(row);
}

// The caller fills the card through `inner`, which must point to a real variable: it is written
// without a check.
QFrame* card(QWidget* parent, int padding, int spacing, QVBoxLayout** inner)
{
    auto* c = new QFrame(parent);
    Theme::setStyleRole(*c, StyleRole::Card);
    *inner = new QVBoxLayout(c);
    (*inner)->setContentsMargins(padding, padding, padding, padding);
    (*inner)->setSpacing(spacing);
    return c;
}

// The text wraps, so a long translation grows downwards instead of widening the column. With
// StyleRole::None no role is set at all.
QLabel* label(const QString& text, TextStyle style, QWidget* parent, QFont::Weight weight,
              StyleRole role)
{
    auto* l = plainTextLabel(text, style, parent, weight);
    l->setWordWrap(true);
    if (role != StyleRole::None)
        Theme::setStyleRole(*l, role);
    return l;
}

FittedFigure::FittedFigure(const QString& text, const QFont& font, QWidget* parent, qreal shrinkTo)
    : QLabel(parent), m_full(text), m_base(font), m_shrinkTo(shrinkTo)
{
    setTextFormat(Qt::PlainText);
    setFont(m_base);
    setText(m_full);
    setToolTip(m_full.toHtmlEscaped());
    setAccessibleName(m_full);
}

// Measured from the full text and base font, not from what is shown now. Otherwise a shrunken
// figure would ask for less room and could never grow back. The width is rounded up so that the
// text fits in whole pixels.
QSize FittedFigure::sizeHint() const
{
    const QFontMetricsF metrics(m_base);
    const QMargins m = contentsMargins();
    return {int(std::ceil(metrics.horizontalAdvance(m_full))) + m.left() + m.right(),
            int(std::ceil(metrics.height())) + m.top() + m.bottom()};
}

// Only the width of "…" is demanded, which lets a layout squeeze the figure far enough for fit()
// to act. The height stays that of the base font, so rows don't jump when the text shrinks.
QSize FittedFigure::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    return {QFontMetrics(m_base).horizontalAdvance(u"…"_s) + m.left() + m.right(), sizeHint().height()};
}

void FittedFigure::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    fit();
}

// Starts again from the base font and full text on each resize, so growing restores what narrowing
// took. With room 200, a base of 20 px and a shrink limit of 0.7, a text needing 250 gets scale
// 0.8 and 16 px; one needing 400 would want 0.5, stops at 0.7 (14 px) and is elided.
void FittedFigure::fit()
{
    const int room = contentsRect().width();
    const qreal needed = QFontMetricsF(m_base).horizontalAdvance(m_full);
    QFont f = m_base;
    if (needed > room && room > 0) {
        const double scale = std::max(m_shrinkTo, double(room) / double(needed));
        // A font holds either a pixel or a point size, and pixelSize() is -1 when it was set in
        // points, hence the two branches.
        if (f.pixelSize() > 0)
            f.setPixelSize(std::max(1, int(f.pixelSize() * scale)));
        else
            f.setPointSizeF(f.pointSizeF() * scale);
    }
    // Font and text are set only when they differ, which spares a layout pass on resizes that
    // change nothing.
    if (f != font())
        setFont(f);
    // Measured in fractions: elidedText cuts a text whose rounded width says it fits.
    const QString shown = QFontMetricsF(f).horizontalAdvance(m_full) <= room
                              ? m_full
                              : QFontMetrics(f).elidedText(m_full, Qt::ElideRight, room);
    if (shown != text())
        setText(shown);
}

// The spacing is added to a copy of the label's own font, so it must follow label(), which sets
// size and weight. The letters' case isn't changed here; callers pass the capitals.
QLabel* smallTitle(const QString& text, QWidget* parent)
{
    auto* l = label(text, TextStyle::Caption, parent, QFont::Bold, StyleRole::Secondary);
    QFont f = l->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    l->setFont(f);
    return l;
}

// The height is one 22 px line plus the padding above and below: the default 13 gives 48.
QPushButton* prominent(const QString& text, const QString& symbol, QWidget* parent, int padding)
{
    auto* b = new QPushButton(localized(text), parent);
    b->setIcon(Icons::icon(symbol, QColor(Qt::white), 16));
    b->setFont(Theme::font(TextStyle::Headline));
    b->setMinimumHeight(22 + 2 * padding);
    Theme::setStyleRole(*b, StyleRole::Prominent);
    ringWhenFocused(*b, 10, true);
    return b;
}

// The name takes all the spare width, which pushes value and trend to the far end. Without a trend
// no third label is made. Only a trend that is exactly "→" is toned down; other texts get the
// accent.
QWidget* summaryRow(const QString& name, const QString& value, const std::optional<QString>& trend, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(label(name, TextStyle::Subheadline, row, QFont::Normal, StyleRole::Secondary), 1);
    line->addWidget(plainTextLabel(value, TextStyle::Subheadline, row, QFont::DemiBold));
    if (trend) {
        auto* t = plainTextLabel(*trend, TextStyle::Subheadline, row, QFont::Bold);
        Theme::setStyleRole(*t, *trend == u"→"_s ? StyleRole::Secondary : StyleRole::AccentText);
        line->addWidget(t);
    }
    return row;
}

PressArea::PressArea(QWidget* parent) : QFrame(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

// Taken here, so that the release comes back to this card.
void PressArea::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

// The press counts only if the left button is let go inside the card, so dragging off before
// release cancels it.
void PressArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        pressed();
}

// Keys that aren't handled, or arrive while no handler is set, go to the base class so that they
// can still reach the parent.
void PressArea::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && pressed)
        return pressed();
    QFrame::keyPressEvent(event);
}

// The ring comes after the frame's own painting, so the card's background can't cover it.
void PressArea::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintFocusRingIfFocused(p, *this, QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 12);
}

namespace {

constexpr qreal kHeroRadius = 14;

QPainterPath heroShape(const QRect& r)
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(r), kHeroRadius, kHeroRadius);
    return shape;
}

// Over the picture (or the gradient): darker towards the texts at the bottom.
class HeroShade : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipPath(heroShape(rect()));
        QLinearGradient shade(QPointF(0, 0), QPointF(0, height()));
        shade.setColorAt(0, QColor(0, 0, 0, 0));
        shade.setColorAt(1, QColor(0, 0, 0, 191));
        p.fillRect(rect(), shade);
    }
};

} // namespace

namespace {

// The bundle's banner pictures, parsed once per run; null for a name the bundle lacks.
QSvgRenderer* heroArtwork(const QString& name)
{
    static std::map<QString, std::unique_ptr<QSvgRenderer>> artwork;
    auto it = artwork.find(name);
    if (it == artwork.end()) {
        auto renderer = std::make_unique<QSvgRenderer>(u":/ztl/home/"_s + name + u".svg"_s);
        if (!renderer->isValid())
            renderer.reset();
        // A failed load is stored as null too, so a missing picture isn't looked for again at each
        // repaint.
        it = artwork.emplace(name, std::move(renderer)).first;
    }
    return it->second.get();
}

} // namespace

SoloHomeBanner::SoloHomeBanner(const QString& imageName, QWidget* parent) : QFrame(parent), m_imageName(imageName)
{
    setProperty("heroImage", imageName);
}

QSizeF heroPictureSize(const QString& name)
{
    QSvgRenderer* art = heroArtwork(name);
    return art ? QSizeF(art->defaultSize()) : QSizeF();
}

void SoloHomeBanner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipPath(heroShape(rect()));
    // The frame usually reaches past the banner, because the picture covers it; the clip path set
    // above cuts off the excess.
    if (QSvgRenderer* art = heroArtwork(m_imageName))
        art->render(&p, heroImageFrame(art->defaultSize(), heroFocusPoint(m_imageName), size()));
    const QColor navy = QColor::fromRgbF(0.01f, 0.02f, 0.09f);
    QLinearGradient across(QPointF(0, 0), QPointF(width(), 0));
    // One colour with falling alpha (0.85, 0.4, 0) keeps the hue steady across the fade, where a
    // fade to transparent black would shift it.
    QColor c = navy;
    c.setAlphaF(0.85f);
    across.setColorAt(0, c);
    c.setAlphaF(0.4f);
    across.setColorAt(0.5, c);
    c.setAlphaF(0);
    across.setColorAt(1, c);
    p.fillRect(rect(), across);
    // The gradient starts at half height; above that its first, transparent stop carries on, so
    // the upper half isn't darkened.
    QLinearGradient down(QPointF(0, height() / 2.0), QPointF(0, height()));
    down.setColorAt(0, QColor(0, 0, 0, 0));
    down.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0.5f));
    p.fillRect(rect(), down);
}

HeroBackdrop::HeroBackdrop(QWidget* parent, MemoryImageCache* cache, std::optional<QUrl> picture) : QFrame(parent)
{
    // Made first, so that the block's texts lie over them.
    if (picture) {
        m_picture = cache ? new CachedImage(*cache, picture, ContentMode::Fill, nullptr, this)
                          : new CachedImage(picture, ContentMode::Fill, nullptr, this);
        m_picture->setObjectName(u"heroPicture"_s);
        // While it is missing, the gradient painted below shows through.
        m_picture->setPlaceholderColor(Qt::transparent);
        m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Created after the picture, so it stacks above it. Like the picture it lets the mouse through
    // to the block.
    m_shade = new HeroShade(this);
    m_shade->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// No layout manages the two children, so their geometry must follow the block by hand here.
void HeroBackdrop::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    if (m_picture) {
        m_picture->setGeometry(rect());
        // The block's rounded corners cut the picture too.
        m_picture->setMask(QRegion(heroShape(rect()).toFillPolygon().toPolygon()));
    }
    m_shade->setGeometry(rect());
}

// Qt paints a parent before its children, so this gradient always lies beneath picture and shade.
void HeroBackdrop::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipPath(heroShape(rect()));
    QLinearGradient brand(rect().topLeft(), rect().bottomRight());
    brand.setColorAt(0, QColor::fromRgbF(0.02f, 0.52f, 0.78f));
    brand.setColorAt(1, QColor::fromRgbF(0.06f, 0.09f, 0.16f));
    p.fillRect(rect(), brand);
}

} // namespace ztl::home
