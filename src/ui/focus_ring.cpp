/*
 * Draws a rounded accent ring inside a control's edge. Controls that paint themselves pass their
 * own painter; for others an event filter, owned by the button, lets it paint first and then draws
 * the ring on top.
 */
#include "ui/focus_ring.h"

#include "ui/theme.h"

#include <QAbstractButton>
#include <QEvent>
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
    // A 2 px pen lies half on each side of its path: inset by 1, it covers the outer 2 px of
    // `rect` and nothing beyond. The radius shrinks by the same 1, so 8 becomes 7.
    const QRectF ring = rect.adjusted(1, 1, -1, -1);
    painter.drawRoundedRect(ring, std::max<qreal>(0, radius - 1), std::max<qreal>(0, radius - 1));
    painter.restore();
}

void paintFocusRingIfFocused(QPainter& painter, const QWidget& widget, const QRectF& rect, qreal radius)
{
    if (widget.hasFocus())
        paintFocusRing(painter, rect, radius);
}

namespace {

class FocusOverlay : public QObject {
public:
    FocusOverlay(QWidget& button, qreal radius, bool onAccent)
        : QObject(&button), m_button(button), m_radius(radius), m_onAccent(onAccent)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_button || event->type() != QEvent::Paint || m_painting)
            return false;
        // The button paints itself first; the ring goes over it.
        m_painting = true;
        // event() is protected in QWidget but public in QObject; being virtual, it still reaches
        // the button's own handler.
        static_cast<QObject&>(m_button).event(event);
        m_painting = false;
        if (m_button.hasFocus()) {
            QPainter painter(&m_button);
            const QRectF rect(m_button.rect());
            paintFocusRing(painter, rect, m_radius);
            if (m_onAccent) {
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(QPen(QColor(Qt::white), 1.5));
                // The 1.5 px pen covers 2.75 to 4.25 px from the edge, just clear of the ring's 2.
                painter.drawRoundedRect(rect.adjusted(3.5, 3.5, -3.5, -3.5), std::max<qreal>(0, m_radius - 3),
                                        std::max<qreal>(0, m_radius - 3));
            }
        }
        // The button has had the event already; passing it on would paint it again, over the ring.
        return true;
    }

private:
    QWidget& m_button;
    qreal m_radius;
    bool m_onAccent;
    bool m_painting = false;
};

} // namespace

void ringWhenFocused(QWidget& button, qreal radius, bool onAccent)
{
    button.installEventFilter(new FocusOverlay(button, radius, onAccent));
}

} // namespace ztl
