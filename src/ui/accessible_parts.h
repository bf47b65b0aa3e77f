#pragma once

#include <QAccessible>

class QWidget;

namespace ztl {

// How a screen reader gets a widget that Qt would read as a plain container. Both are called
// before the widget's accessible name or description is set: setting those makes Qt's own
// interface, which is kept for the widget's life.

// A card the person presses (a frame, a row of labels in a button): a button to the screen
// reader, named by the texts of its labels in order while no accessible name is set, so the
// name follows what the card shows.
void readAsOneButton(QWidget& card);

// A row of checkable buttons of which one is chosen (a segmented picker): a group of choices,
// named by its accessible name; each button reports its own checked state.
void readAsChoices(QWidget& row);

} // namespace ztl
