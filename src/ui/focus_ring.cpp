#include "ui/focus_ring.h"

#include "ui/theme.h"

#include <QPainter>
#include <QPen>
#include <QWidget>

namespace ztl {

void paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(themeColor(ThemeColor::Accent).resolve(), 2);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF ring = rect.adjusted(1, 1, -1, -1);
    painter.drawRoundedRect(ring, std::max<qreal>(0, radius - 1), std::max<qreal>(0, radius - 1));
    painter.restore();
}

void paintFocusRingIfFocused(QPainter& painter, const QWidget& widget, const QRectF& rect, qreal radius)
{
    if (widget.hasFocus())
        paintFocusRing(painter, rect, radius);
}

} // namespace ztl
