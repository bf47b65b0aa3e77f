/*
 * Looks an icon name up in a fixed table, paints a faint full figure in a 100 x 120 box, and lays
 * the highlighted muscles over it in the accent colour. The same lookup decides for all three
 * public functions whether a name has a picture. The pixmap function renders through draw and
 * keeps the result in Qt's application-wide pixmap cache, under a key built from its arguments. On
 * a repeated call with the same arguments the cached copy can save the path work.
 */
#include "exercises/muscle_art.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

#include <array>

using namespace Qt::StringLiterals;

namespace ztl::MuscleArt {

namespace {

// Body parts of a figure in a 100 x 120 box, front view.
enum Part : unsigned {
    // Each part is a bit of its own, so one highlight can combine several. Calves has to stay the
    // highest bit, because the loop in draw stops there.
    Head = 1u << 0, Neck = 1u << 1, Traps = 1u << 2, Shoulders = 1u << 3, Chest = 1u << 4, Abs = 1u << 5,
    Biceps = 1u << 6, Triceps = 1u << 7, Forearms = 1u << 8, Back = 1u << 9, Glutes = 1u << 10,
    Thighs = 1u << 11, Calves = 1u << 12,
};

struct Picture {
    QStringView name;
    unsigned highlight;
    bool backView; // the back muscles are shown from behind
};

// The view must suit the highlight. partPath gives an empty path for Back, Glutes and Triceps from
// the front, and for Chest, Abs and Biceps from behind, so a wrong flag leaves the figure without
// its accent.
constexpr std::array<Picture, 11> pictures{{
    {u"icon_abs", Abs, false},
    {u"icon_antebrate", Forearms, false},
    {u"icon_spate", Back, true},
    {u"icon_biceps", Biceps, false},
    {u"icon_piept", Chest, false},
    {u"icon_fesieri", Glutes, true},
    {u"icon_gambe", Calves, true},
    {u"icon_picioare", Thighs, false},
    {u"icon_umeri", Shoulders, false},
    {u"icon_trapez", Traps, true},
    {u"icon_triceps", Triceps, true},
}};

// The match is exact and case-sensitive. The pointer leads into the static table, so it stays
// valid and nobody owns it.
const Picture* find(const QString& name)
{
    for (const auto& p : pictures)
        if (p.name == name)
            return &p;
    return nullptr;
}

// Turns the line into a closed outline that can be filled without a pen. The round caps reach half
// the width past each end, so a limb of width 7 is 3.5 longer at both ends.
void limb(QPainterPath& path, QPointF a, QPointF b, qreal width)
{
    QPainterPath line;
    line.moveTo(a);
    line.lineTo(b);
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    path.addPath(stroker.createStroke(line));
}

// Returns an empty path for a part that cannot be seen from the chosen side; drawing that path
// paints nothing.
QPainterPath partPath(Part part, bool back)
{
    QPainterPath p;
    switch (part) {
    case Head: p.addEllipse(QPointF(50, 12), 9, 10); break;
    case Neck: p.addRect(QRectF(46, 20, 8, 6)); break;
    case Traps:
        p.moveTo(40, 27); p.lineTo(50, 22); p.lineTo(60, 27); p.lineTo(50, back ? 42 : 31); p.closeSubpath();
        break;
    case Shoulders:
        p.addEllipse(QPointF(31, 31), 7, 6);
        p.addEllipse(QPointF(69, 31), 7, 6);
        break;
    case Chest:
        if (back) break;
        p.addRoundedRect(QRectF(37, 29, 12.5, 13), 4, 4);
        p.addRoundedRect(QRectF(50.5, 29, 12.5, 13), 4, 4);
        break;
    case Back:
        if (!back) break;
        p.moveTo(37, 30); p.lineTo(63, 30); p.lineTo(59, 56); p.lineTo(50, 60); p.lineTo(41, 56); p.closeSubpath();
        break;
    case Abs:
        if (back) break;
        // The rows start at y 44, 50.5 and 57; with a height of 5.5 that leaves a gap of 1 between
        // them.
        for (int row = 0; row < 3; ++row) {
            p.addRoundedRect(QRectF(42.5, 44 + row * 6.5, 7, 5.5), 2, 2);
            p.addRoundedRect(QRectF(50.5, 44 + row * 6.5, 7, 5.5), 2, 2);
        }
        break;
    case Biceps:
    case Triceps:
        // Biceps show only from the front and triceps only from behind; both use the same
        // upper-arm shape.
        if ((part == Biceps) == back) break;
        limb(p, QPointF(29, 38), QPointF(26, 52), 7);
        limb(p, QPointF(71, 38), QPointF(74, 52), 7);
        break;
    case Forearms:
        limb(p, QPointF(25, 57), QPointF(22, 71), 6);
        limb(p, QPointF(75, 57), QPointF(78, 71), 6);
        break;
    case Glutes:
        if (!back) break;
        p.addEllipse(QPointF(44, 70), 7, 7);
        p.addEllipse(QPointF(56, 70), 7, 7);
        break;
    case Thighs:
        limb(p, QPointF(43.5, 78), QPointF(42, 94), 10);
        limb(p, QPointF(56.5, 78), QPointF(58, 94), 10);
        break;
    case Calves:
        limb(p, QPointF(42, 101), QPointF(41.5, 112), 7.5);
        limb(p, QPointF(58, 101), QPointF(58.5, 112), 7.5);
        break;
    }
    return p;
}

// The outline of the whole figure.
QPainterPath bodyPath()
{
    QPainterPath p;
    p.addEllipse(QPointF(50, 12), 9, 10);
    p.addRect(QRectF(46, 19, 8, 8));
    p.addRoundedRect(QRectF(35, 25, 30, 40), 9, 9); // torso
    p.addRoundedRect(QRectF(36, 58, 28, 18), 7, 7); // hips
    limb(p, QPointF(31, 31), QPointF(26, 53), 10);
    limb(p, QPointF(69, 31), QPointF(74, 53), 10);
    limb(p, QPointF(26, 55), QPointF(22, 73), 8);
    limb(p, QPointF(74, 55), QPointF(78, 73), 8);
    limb(p, QPointF(43.5, 72), QPointF(42, 98), 13);
    limb(p, QPointF(56.5, 72), QPointF(58, 98), 13);
    limb(p, QPointF(42, 98), QPointF(41.5, 115), 10);
    limb(p, QPointF(58, 98), QPointF(58.5, 115), 10);
    return p.simplified();
}

} // namespace

bool has(const QString& iconName) { return find(iconName) != nullptr; }

bool draw(QPainter& painter, const QRectF& rect, const QString& iconName, Appearance appearance)
{
    const Picture* picture = find(iconName);
    if (!picture)
        return false;
    constexpr qreal w = 100, h = 120;
    // The smaller ratio fits the whole box. In a 200 x 120 rectangle the scale is 1, and the
    // translation leaves 50 free on the left and on the right.
    const qreal scale = std::min(rect.width() / w, rect.height() / h);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.center().x() - w * scale / 2, rect.center().y() - h * scale / 2);
    painter.scale(scale, scale);

    QColor body = Color::ztlTextSecondary(appearance);
    body.setAlphaF(0.28f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    // The body is filled as one path, so its 0.28 alpha does not add up where torso, hips and
    // limbs overlap.
    painter.drawPath(bodyPath());

    QColor muscle = Color::ztlAccent(appearance);
    painter.setBrush(muscle);
    for (unsigned bit = 1; bit <= Calves; bit <<= 1) {
        if (picture->highlight & bit)
            painter.drawPath(partPath(Part(bit), picture->backView));
    }
    painter.restore();
    return true;
}

QPixmap pixmap(const QString& iconName, QSize size, qreal devicePixelRatio, Appearance appearance)
{
    if (!has(iconName) || size.isEmpty())
        return {};
    // The picker draws a picture per muscle group each time it opens; its figure's outline is a
    // path union that costs more than the drawing.
    const QString key = u"muscleArt:%1:%2x%3@%4:%5"_s.arg(iconName)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(devicePixelRatio)
                            .arg(appearance == Appearance::Dark ? 1 : 0);
    QPixmap pm;
    if (QPixmapCache::find(key, &pm))
        return pm;
    // The buffer is counted in device pixels: 40 x 48 at ratio 2 takes 80 x 96. Setting the ratio
    // lets draw go on working in logical units.
    pm = QPixmap(size * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's content is undefined, so it is cleared before the translucent body is blended
    // in.
    pm.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is handed to the cache.
        QPainter painter(&pm);
        draw(painter, QRectF(QPointF(0, 0), QSizeF(size)), iconName, appearance);
    }
    // The cache may refuse or later evict the pixmap; the caller's copy does not depend on it.
    QPixmapCache::insert(key, pm);
    return pm;
}

} // namespace ztl::MuscleArt
