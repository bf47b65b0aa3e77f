#pragma once

#include <QMargins>
#include <QPoint>
#include <QString>

#include <functional>

class QDialog;
class QMenu;
class QWidget;

namespace ztl {

// The desktop window that shows `widget`, also when it sits inside the scaled content (whose
// own window() is the content itself).
QWidget* desktopWindowOf(QWidget* widget);

// Sheets and dialogs open as real windows of the desktop window, outside the scaled scene: a
// dialog embedded in the scene is a tiny proxy window with a foreign title bar, and a file
// dialog there paints black.
//
// Makes `dialog` (a sheet, a message box, a file dialog) such a window of the desktop window
// that shows `opener`: its child, window-modal, bypassing the scene, deleted once the opener
// is destroyed. The one way every dialog a screen opens is made. The desktop window, or null
// when there is none (the dialog is then application-modal).
QWidget* adoptByDesktopWindow(QWidget* opener, QDialog* dialog);

// Opens `sheet` window-modal over the desktop window that shows `opener`, at the size its
// content asks for (bounded by that window, and by the screen), centred on it, with open():
// no nested event loop. Escape rejects it (the platform dismissal). When the opener is
// destroyed first, the sheet is deleted with it. The caller keeps deciding what happens on
// close (deleteLater on finished, as before).
void presentSheet(QWidget* opener, QDialog* sheet);
// An open sheet whose content grew (a line of text shown after it was sized) grows with it, as
// far as the screen below it reaches, rather than squeezing the fields above that line.
void growToContent(QWidget& sheet);

// Asks for one image file with a file dialog of a usable size (the desktop's own where the
// platform offers one, Qt's otherwise), filtered by `nameFilter`, starting in the folder chosen
// last time. `done` gets the chosen path; nothing runs when the dialog is cancelled or the
// opener is gone.
void chooseImageFile(QWidget* opener, const QString& title, const QString& nameFilter,
                     std::function<void(const QString& path)> done);

// Asks where to save a file with a file dialog of the same kind, opening at `suggested` (a
// folder and a file name), filtered by `nameFilter`; replacing an existing file is confirmed in
// it. `done` gets the chosen path; nothing runs when the dialog is cancelled or the opener is
// gone.
void chooseSaveFile(QWidget* opener, const QString& title, const QString& suggested, const QString& nameFilter,
                    std::function<void(const QString& path)> done);

// When `window` (a sheet, an alert, a menu) closes, the keyboard goes back to the control that
// holds it now in the window that shows `from` (`from` itself when none does), once the event
// loop has run the close's own work: unless that control is gone or hidden, another window or
// menu opened from the choice, or the choice placed the keyboard on another shown control
// itself. Left alone, the keyboard would stay on nothing (after a menu) or on the scaling
// host's view (after a sheet). Called before `window` opens.
void giveKeyboardBackOnClose(QWidget* window, QWidget* from);

// Opens `menu` under `anchor` with popup() (no nested event loop), kept inside the window that
// shows the anchor: aligned to the anchor's right edge when it would cross the window's right
// edge, above the anchor when it would cross the bottom.
void popupMenu(QMenu* menu, QWidget* anchor);
// A context menu at the pointer (global position), kept inside the window that shows `anchor`.
// Both open the menu on its first item and give the keyboard back to the control that had it
// (the anchor when none had) as the menu closes, where the screen reader hears it again.
void popupMenuAt(QMenu* menu, QWidget* anchor, QPoint globalPos);

// The Menu key and Shift+F10 on `widget` (or on a control inside it that leaves them alone)
// open the context menu a right click opens: the widget gets a keyboard QContextMenuEvent at
// its middle. Qt sends none itself inside the scaled content. A second call changes nothing.
void openContextMenuByKeys(QWidget& widget);

// What the window manager's frame adds around `window`: the frame the platform reports once it
// knows it, and at least a usual title bar and border before then, so that a window sized by
// it still fits its screen once framed.
QMargins windowFrameAllowance(const QWidget* window);

// The folder the file dialog opens in: the one chosen last (kept for the process), else the
// user's pictures folder, else the home folder.
QString lastImageFolder();

// No button of a sheet is a default button: Enter belongs to the fields (a form submits from
// them, only when it can be saved). A dialog otherwise makes its first auto-default button the
// default one, and a focused auto-default button takes Enter for itself. Called again after
// buttons are rebuilt.
void clearDefaultButtons(QWidget* sheet);
// The same for every push button the sheet's window gets later, as it gets the focus and
// whenever Enter reaches the window; presentSheet and clearDefaultButtons install it.
void keepWithoutDefaultButtons(QWidget* sheet);

} // namespace ztl
