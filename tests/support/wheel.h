#pragma once

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

namespace ztl::test {

// Turns the mouse wheel over the middle of `widget` as the window system would (negative
// notches roll towards the user, down the page). The event is spontaneous: only then does the
// application give a wheel-focus widget the focus and pass an ignored wheel on to the parents,
// which a wheel event sent by a test never gets.
inline void turnWheel(QWidget& widget, int notches = -1)
{
    const QPointF local = QRectF(widget.rect()).center();
    QWheelEvent event(local, widget.mapToGlobal(local), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(&widget, &event);
}

} // namespace ztl::test
