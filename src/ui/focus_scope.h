#pragma once

#include <QList>
#include <Qt>

class QWidget;

namespace ztl {

// The widget holding the keyboard in `widget`'s window. Inside the scaled content the
// application's focus widget is the host's view, never a control of the content: asking it,
// "does this card hold the focus?" is always no there.
QWidget* focusIn(const QWidget& widget);

// The widgets inside `root` that Tab reaches (shown, enabled, taking Tab focus, no focus proxy),
// in Tab order.
QList<QWidget*> tabStops(const QWidget& root);

// The same stops in reading order (top to bottom, then left to right on a row), each where it
// lies with the scrolls at their start, so the order does not change as a screen scrolls. A
// widget added to a screen after the window was built joins the end of the window's chain,
// behind the tab bar: walking the chain, Tab left the screen before reaching it.
QList<QWidget*> tabStopsInReadingOrder(const QWidget& root);

// Gives `target` the focus and scrolls every scroll area around it to show it, as Qt's own Tab
// does: a focus set directly leaves a control scrolled out of sight.
void focusAndReveal(QWidget& target, Qt::FocusReason reason);

// Gives the focus to the first stop of `root` in reading order (a screen that replaced another
// takes the keyboard over); false when `root` has none.
bool focusFirstStop(QWidget& root, Qt::FocusReason reason = Qt::OtherFocusReason);

// Moves the focus to the stop after (or before) the focused one, wrapping around, so that Tab
// stays inside `root`: a cover over a screen keeps the keyboard off the controls under it.
// False when `root` has no stop.
bool cycleFocusWithin(QWidget& root, bool next);

} // namespace ztl
