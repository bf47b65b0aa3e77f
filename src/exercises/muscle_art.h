#pragma once

#include "ui/theme.h"

#include <QPixmap>
#include <QString>

class QPainter;
class QRectF;

// Our own muscle-group pictures: a simple figure in the theme's colours with the group's
// muscles in the accent colour, one per icon name of muscleIconName.
namespace ztl::MuscleArt {

// True for the 11 icon names that have a picture.
bool has(const QString& iconName);

// Draws the picture fitted and centred in `rect`; false (nothing drawn) for an unknown name.
bool draw(QPainter& painter, const QRectF& rect, const QString& iconName, Appearance appearance = Theme::appearance());

// The picture as a pixmap of the logical size; a null pixmap for an unknown name.
QPixmap pixmap(const QString& iconName, QSize size, qreal devicePixelRatio = 1.0,
               Appearance appearance = Theme::appearance());

} // namespace ztl::MuscleArt
