#pragma once

#include <QRectF>

class QAbstractButton;
class QPainter;
class QWidget;

namespace ztl {

// The keyboard focus of a painted control (a card, a chip, a set check, a row's button): a 2 px
// ring in the accent colour just inside `rect`, following its corners. Controls styled by the
// style sheet get theirs from the sheet; this is for those that paint themselves.
void paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius);

// Paints the ring when `widget` has the keyboard focus.
void paintFocusRingIfFocused(QPainter& painter, const QWidget& widget, const QRectF& rect, qreal radius);

// Paints the ring over a button (or a card) once its own painting is done, while it has the keyboard focus:
// for buttons whose style leaves the focus unseen (an accent fill, an icon without a frame).
// `onAccent` adds a light edge inside the ring, which an accent fill would swallow.
void ringWhenFocused(QWidget& button, qreal radius, bool onAccent = false);

} // namespace ztl
