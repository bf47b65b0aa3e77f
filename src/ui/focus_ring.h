#pragma once

#include <QRectF>

class QPainter;
class QWidget;

namespace ztl {

// The keyboard focus of a painted control (a card, a chip, a set check, a row's button): a 2 px
// ring in the accent colour just inside `rect`, following its corners. Controls styled by the
// style sheet get theirs from the sheet; this is for those that paint themselves.
void paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius);

// Paints the ring when `widget` has the keyboard focus.
void paintFocusRingIfFocused(QPainter& painter, const QWidget& widget, const QRectF& rect, qreal radius);

} // namespace ztl
