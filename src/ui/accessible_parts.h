#pragma once

#include <QAccessible>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractButton;
class QAbstractItemView;
class QComboBox;
class QLineEdit;
class QModelIndex;
class QWidget;

namespace ztl {

// Qt reads a plain frame (every card) as a window's border, which AT-SPI hands on as a
// top-level "frame": never active, so the screen reader drops the focus of each control inside
// it. After this, any frame without an interface of its own (a stack of screens too) reads as a
// grouping, whenever its interface is first made (also while a reader runs, as a screen is
// built). Qt installs its own widget interfaces with the application object and the factory
// installed last is asked first: called once that object exists (the start-up does; so does
// each part below). From then on, too, a list the keyboard enters tells its current row.
void installAccessibleRoles();

// How a screen reader gets a widget that Qt would read as a plain container. Both are called
// before the widget's accessible name or description is set: setting those makes Qt's own
// interface, which is kept for the widget's life.

// A card the person presses (a frame, a row of labels in a button): a button to the screen
// reader, named by the texts of its labels in order while no accessible name is set, so the
// name follows what the card shows.
void readAsOneButton(QWidget& card);

// A drop-down whose accessible name is its label, as a form field's: Qt's own interface on Linux
// names a combo box after its current value (it leaves the label to a relation), and the
// screen reader then says "Română" where the field is "Limbă". The value stays its value, and
// a choice the person makes is announced (the screen reader says nothing of it by itself).
// Every other drop-down is named and valued the same way, by the label a form row or a buddy
// gives it; and a date field's value is the date it shows.
void readAsNamedComboBox(QComboBox& combo);

// Every line field reads whole: its name (its placeholder when nothing else names it), its
// whole value, and the focus told before the caret and the selection that Tab gives it. While
// it hides its text (a password) a screen reader gets no character of it, neither read nor as
// it is typed. This makes sure that reading is installed before the password field's interface
// is made.
void readAsSecret(QLineEdit& field);

// A widget whose role changed (a password field that shows its text is a plain field): a new
// element to the screen reader, which keeps the role it first read of each element. It hears
// the old one go and the new one come, and the focus again where the widget has it.
void readAnew(QWidget& widget);

// A button that shows and hides the part below it: read as expanded or collapsed (its checked
// state), not as a check box. Called before its accessible name is set, as the ones above.
void readAsDisclosure(QAbstractButton& button);

// One of a few cards of which one is chosen (a mode, a day of the week): a radio button to the
// screen reader, which says "selected" only of those; pressed as a button. Called before the
// card's name is set, as the ones above.
void readAsOneChoice(QWidget& card);
// Whether such a card is the chosen one: its selected and checked state, announced as it
// changes.
void setReadSelected(QWidget& card, bool selected);

// A card of read-only facts (a client's data, notes, recent sessions): one element that Tab
// reaches, named `title`, its facts its description (one sentence each), so a screen reader
// reads them without its flat review. Called before the card's name is set, as the ones above.
void readAsFacts(QWidget& card, const QString& title, const QStringList& facts);

// A card whose texts its controls say (a row's buttons tell whose row it is, a start button
// the workout it starts): its labels, and its parts that hold only labels, are not its
// children, so a screen reader entering the screen does not read them loose beside the
// controls. A facts card keeps them out the same way. Called before the card's name is set, as
// the ones above.
void keepLabelsInControls(QWidget& card);
// The texts the labels under `card` show, in their order, as a screen reader says them (a
// control's description, from the card around it).
QString shownTexts(const QWidget& card);

// A picture shown on its own (a photo over the whole window): an image to the screen reader,
// named by its accessible name. Called before that name is set, as the ones above.
void readAsImage(QWidget& widget);

// Tells the screen reader the list's current row as the keyboard's place, as Qt does when a
// row becomes current while the list has the keyboard.
void tellCurrentRow(QAbstractItemView& view);
// The place of the view's row `index` among the items a screen reader gets: every row and
// column of Qt's lists, the rows other than the section titles of a SectionedListView.
int accessibleRowIndex(const QAbstractItemView& view, const QModelIndex& index);

// A screen's title (a label): a heading, named by its text.
void readAsHeading(QWidget& label);

// The page of a pushed screen: a panel the screen reader names as it enters it, by the
// accessible name the page is given (its title).
void readAsPage(QWidget& page);

// A shown text as a screen reader should say it: a change's leading arrow in words ("↑ 4 vs.
// nov." says "în creștere, 4 vs. nov."; "→" before a text that says "the same" says nothing),
// the symbols that only decorate (⚙, ★, ☆, ›) left out.
QString spokenText(const QString& text);

// What a painted widget draws element by element (a chart's bars): each one an element of the
// screen reader's tree with its name and where it is drawn (in the widget's coordinates). The
// list is asked for whenever the screen reader reads the widget.
struct PaintedElement {
    QString name;
    QRect rect;
};
void readPaintedElements(QWidget& widget, QAccessible::Role role, std::function<QList<PaintedElement>()> elements);

// Says `text` without moving the keyboard (an action's outcome, a value that changed, a
// screen's arrival): a screen reader speaks it as a notification of `near`'s window. The one
// way for everything a screen tells in passing; a reader not running hears nothing, and an
// empty text says nothing.
void announce(QWidget& near, const QString& text);
// Empties every window's last announcement, which a screen reader still finds in the tree: a
// sign-out leaves no workout's title or rest for the next person to read.
void clearAnnouncements();

// Says `text` with the element the keyboard lands on (`landing`, focused right after) or is on
// (the focus of `near`'s window): its description while it keeps the focus. A screen being built
// floods the reader, which then drops what it has not read yet, a notification too, but never
// the focus. Without a landing it is announced as well: a focus the reader has read already
// tells nothing of a new description.
void sayWithFocus(QWidget& near, const QString& text, QWidget* landing = nullptr);

// Says `text()` once the typing in `field` pauses (a search's count of results), not over
// every key's echo; nothing while the field is hidden.
void announceWhenTypingPauses(QLineEdit& field, std::function<QString()> text);

// A button that opens a menu says so: Qt 6.4 hands no popup state to AT-SPI, and Orca calls a
// Qt button "menu button" only for a menu child Qt never gives it.
void describeAsMenuButton(QWidget& button);

// A chart's text alternative: its first and last values and which way it went, "De la 80 kg la
// 78,5 kg, în scădere"; empty without values.
QString trendText(const QList<double>& values, const std::function<QString(double)>& valueText);

} // namespace ztl
