#include "ui/sheets.h"

#include "ui/focus_scope.h"
#include "ui/shared_views.h"
#include "ui/wheel_guard.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QAccessible>
#include <QContextMenuEvent>
#include <QApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHeaderView>
#include <QTreeView>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

// The room a sheet leaves around itself inside its window.
constexpr int kSheetMargin = 16;
// Below this Qt's own file dialog cuts off its columns and buttons.
constexpr QSize kFileDialogSize{820, 560};
// What a window manager's frame may add around a window (the title bar on top), so that the
// framed window still fits where it is placed.
constexpr QMargins kFrameAllowance{4, 32, 4, 4};

QString& rememberedFolder()
{
    static QString folder;
    return folder;
}

// Where a window of `size` may go: inside the host window when there is one, else the screen.
QRect placementArea(QWidget* host, const QWidget* sheet)
{
    const QScreen* screen = host ? host->screen() : sheet->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    if (!host)
        return available;
    const QRect window = host->geometry();
    return window.intersected(available).isEmpty() ? window : window.intersected(available);
}

// Centred on `centre`, moved as little as needed to lie inside `bounds` with its frame.
void placeCentred(QWidget* window, QSize size, QPoint centre, QRect bounds)
{
    bounds = bounds.marginsRemoved(windowFrameAllowance(window));
    size = size.boundedTo(bounds.size());
    window->resize(size);
    QRect frame(centre - QPoint(size.width() / 2, size.height() / 2), size);
    frame.moveLeft(std::clamp(frame.left(), bounds.left(), bounds.right() - size.width() + 1));
    frame.moveTop(std::clamp(frame.top(), bounds.top(), bounds.bottom() - size.height() + 1));
    window->setGeometry(frame);
}

// What the sheet's content asks for: its size hint, grown by what its scrolling parts hide (a
// scroll area's own hint is a small fixed size, whatever it holds).
QSize contentSize(QDialog* sheet)
{
    QSize wanted = sheet->sizeHint().expandedTo(sheet->minimumSizeHint()).expandedTo(sheet->minimumSize());
    for (const QScrollArea* scroll : sheet->findChildren<QScrollArea*>()) {
        const QWidget* inner = scroll->widget();
        if (!inner)
            continue;
        const QSize shown = scroll->sizeHint();
        const QSize held = inner->sizeHint().grownBy(scroll->contentsMargins());
        wanted += QSize(std::max(0, held.width() - shown.width()), std::max(0, held.height() - shown.height()));
        break; // one scrolling body per sheet; nested ones scroll inside it
    }
    return wanted;
}

// The height the sheet's fields need at least at `width`: below it they would overlap.
int minimumHeight(QDialog& sheet, int width)
{
    QLayout* layout = sheet.layout();
    int needed = std::max(sheet.minimumSizeHint().height(), sheet.minimumHeight());
    if (layout) {
        needed = std::max(needed, layout->totalMinimumSize().height());
        if (layout->hasHeightForWidth())
            needed = std::max(needed, layout->totalMinimumHeightForWidth(width));
    }
    return needed;
}

// Moves what lies below the sheet's bar into a scroll area filling the rest of the sheet, for a
// sheet whose fields need more height than its screen has: the bar (title, "Anulează", the
// confirming button) stays in view, the fields scroll. Sheets that scroll their body themselves
// need none of it.
void scrollBody(QDialog& sheet)
{
    auto* column = qobject_cast<QBoxLayout*>(sheet.layout());
    if (!column || column->direction() != QBoxLayout::TopToBottom || !sheet.findChildren<QScrollArea*>().isEmpty())
        return;
    int kept = 0;
    while (kept < column->count() && column->itemAt(kept)->layout()
           && column->itemAt(kept)->layout()->objectName() == u"sheetBar"_s)
        ++kept;
    auto* scroll = columnScroll(&sheet);
    scroll->setObjectName(u"sheetBodyScroll"_s);
    auto* body = new QWidget(scroll);
    body->setObjectName(u"sheetBody"_s);
    auto* inner = new QVBoxLayout(body);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(column->spacing());
    while (column->count() > kept) {
        const int stretch = column->stretch(kept);
        QLayoutItem* item = column->takeAt(kept);
        if (QWidget* widget = item->widget()) {
            inner->addWidget(widget, stretch, item->alignment());
            delete item;
        } else if (QLayout* layout = item->layout()) {
            inner->addLayout(layout, stretch);
        } else {
            inner->addItem(item);
        }
    }
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    guardWheel(*body);
    column->activate();
}

// A sheet that has not placed the keyboard itself opens on its first field: left to Qt, the
// focus lands on the first button of the bar, "Anulează", and Enter closes the sheet.
void focusFirstField(QDialog& sheet)
{
    if (sheet.focusWidget())
        return;
    for (QWidget* stop : tabStops(sheet)) {
        if (qobject_cast<QLineEdit*>(stop) || qobject_cast<QTextEdit*>(stop) || qobject_cast<QPlainTextEdit*>(stop)
            || qobject_cast<QAbstractSpinBox*>(stop) || qobject_cast<QComboBox*>(stop)
            || qobject_cast<QAbstractItemView*>(stop)) {
            stop->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void dropDefaults(QPushButton* button)
{
    button->setAutoDefault(false);
    button->setDefault(false);
}

// Keeps a dialog free of default buttons also for the buttons made after it opened (a session's
// rows, a list's rows): a focused auto-default button makes itself the dialog's default, and
// stays so after the focus moves on, so Enter in a field would press it.
class DefaultButtonGuard : public QObject {
public:
    explicit DefaultButtonGuard(QDialog* dialog) : QObject(dialog), m_dialog(dialog)
    {
        setObjectName(u"defaultButtonGuard"_s);
        dialog->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            auto* button = qobject_cast<QPushButton*>(now);
            if (button && button->window() == m_dialog)
                dropDefaults(button);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Before the dialog looks for its default button, whatever was built since the last check.
        if (watched == m_dialog && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                for (QPushButton* button : m_dialog->findChildren<QPushButton*>())
                    dropDefaults(button);
            }
        }
        return false;
    }

private:
    QDialog* m_dialog;
};

} // namespace

QMargins windowFrameAllowance(const QWidget* window)
{
    const QWindow* handle = window ? window->windowHandle() : nullptr;
    const QMargins known = handle ? handle->frameMargins() : QMargins();
    return {std::max(known.left(), kFrameAllowance.left()), std::max(known.top(), kFrameAllowance.top()),
            std::max(known.right(), kFrameAllowance.right()), std::max(known.bottom(), kFrameAllowance.bottom())};
}

void keepWithoutDefaultButtons(QWidget* sheet)
{
    auto* dialog = qobject_cast<QDialog*>(sheet ? sheet->window() : nullptr);
    if (dialog && !dialog->findChild<QObject*>(u"defaultButtonGuard"_s, Qt::FindDirectChildrenOnly))
        new DefaultButtonGuard(dialog);
}

QWidget* desktopWindowOf(QWidget* widget)
{
    QWidget* top = widget ? widget->window() : nullptr;
    while (top) {
        QGraphicsProxyWidget* proxy = top->graphicsProxyWidget();
        if (!proxy || !proxy->scene() || proxy->scene()->views().isEmpty())
            break;
        top = proxy->scene()->views().first()->window();
    }
    return top;
}

QWidget* adoptByDesktopWindow(QWidget* opener, QDialog* dialog)
{
    QWidget* host = desktopWindowOf(opener);
    const Qt::WindowFlags flags = (dialog->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog;
    dialog->setParent(host, flags | Qt::BypassGraphicsProxyWidget);
    dialog->setWindowModality(host ? Qt::WindowModal : Qt::ApplicationModal);
    if (opener && opener != host) {
        QPointer<QDialog> guard(dialog);
        QObject::connect(opener, &QObject::destroyed, dialog, [guard] {
            if (guard)
                guard->deleteLater();
        });
    }
    return host;
}

namespace {

// Watches a window for its closing and hands the keyboard back then.
class KeyboardReturn : public QObject {
public:
    KeyboardReturn(QWidget* window, QWidget* opener) : QObject(window), m_opener(opener)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched == parent() && m_opener)
            QTimer::singleShot(0, m_opener, [opener = m_opener] { giveBack(opener); });
        return false;
    }
    QWidget* opener() const { return m_opener; }

private:
    static void giveBack(QWidget* opener)
    {
        if (!opener->isVisible() || !opener->isEnabled() || QApplication::activeModalWidget()
            || QApplication::activePopupWidget())
            return;
        QWidget* now = focusIn(*opener);
        if (now && now != opener && now != now->window() && now->isVisible())
            return;
        opener->setFocus(Qt::PopupFocusReason);
    }

    QPointer<QWidget> m_opener;
};

// After a menu, Qt hands the focus back to the control that had it without telling the screen
// reader (the control never lost it): it is told here, so the opener is heard again.
class MenuReturn final : public KeyboardReturn {
public:
    using KeyboardReturn::KeyboardReturn;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool closing = event->type() == QEvent::Hide && watched == parent() && opener();
        QPointer<QWidget> before = closing ? focusIn(*opener()) : nullptr;
        KeyboardReturn::eventFilter(watched, event);
        // After the keyboard is given back: a control that got it anew was heard then.
        if (closing)
            QTimer::singleShot(0, opener(), [opener = opener(), before] {
                QWidget* now = focusIn(*opener);
                if (!now || now != before || now == now->window() || !now->isVisible() || !QAccessible::isActive()
                    || QApplication::activePopupWidget() || QApplication::activeModalWidget())
                    return;
                QAccessibleEvent heard(now, QAccessible::Focus);
                QAccessible::updateAccessibility(&heard);
            });
        return false;
    }
};

// The control holding the keyboard in the window that shows `widget`, else `widget` itself.
QWidget* keyboardHolder(QWidget* widget)
{
    QWidget* now = widget ? focusIn(*widget) : nullptr;
    return now && now != now->window() && now->isVisible() ? now : widget;
}

} // namespace

void giveKeyboardBackOnClose(QWidget* window, QWidget* from)
{
    if (!window || !from)
        return;
    if (qobject_cast<QMenu*>(window))
        new MenuReturn(window, keyboardHolder(from));
    else
        new KeyboardReturn(window, keyboardHolder(from));
}

void presentSheet(QWidget* opener, QDialog* sheet)
{
    giveKeyboardBackOnClose(sheet, opener);
    QWidget* host = adoptByDesktopWindow(opener, sheet);
    sheet->ensurePolished();
    if (sheet->layout())
        sheet->layout()->activate();
    const QRect area = placementArea(host, sheet).adjusted(kSheetMargin, kSheetMargin, -kSheetMargin, -kSheetMargin);
    const QSize room = area.marginsRemoved(windowFrameAllowance(sheet)).size();
    // Narrowed to the window, wrapped texts take more lines than the hint's width gave them.
    const int width = room.width();
    if (minimumHeight(*sheet, std::min(width, contentSize(sheet).width())) > room.height())
        scrollBody(*sheet);
    QSize wanted = contentSize(sheet);
    if (wanted.width() > width && sheet->layout() && sheet->layout()->hasHeightForWidth())
        wanted.setHeight(std::max(wanted.height(), sheet->layout()->totalHeightForWidth(width)));
    placeCentred(sheet, wanted, area.center(), area);
    clearDefaultButtons(sheet);
    focusFirstField(*sheet);
    sheet->open();
}

void growToContent(QWidget& sheet)
{
    QLayout* layout = sheet.layout();
    if (!sheet.isVisible() || !layout)
        return;
    layout->activate();
    const int needed = layout->hasHeightForWidth() ? layout->totalHeightForWidth(sheet.width()) : layout->totalSizeHint().height();
    const QRect screenArea = sheet.screen() ? sheet.screen()->availableGeometry() : QRect();
    const int room = screenArea.isValid() ? screenArea.bottom() - sheet.geometry().top() : needed;
    if (sheet.height() < needed)
        sheet.resize(sheet.width(), std::min(needed, std::max(sheet.height(), room)));
}

namespace {

// The rectangle, in global coordinates, that a popup of `anchor` must stay inside. Inside the
// scaled content the menu is embedded beside the content, in the content's coordinates.
QRect popupBounds(const QWidget* anchor)
{
    const QWidget* window = anchor->window();
    return QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
}

// A menu opens on its first item, as a desktop's keyboard-opened menu does: with none active,
// a screen reader says nothing until an arrow is pressed.
void activateFirstItem(QMenu& menu)
{
    for (QAction* action : menu.actions()) {
        if (action->isVisible() && action->isEnabled() && !action->isSeparator()) {
            menu.setActiveAction(action);
            return;
        }
    }
}

// Moved left or up as little as needed for `size` at `at` to fit inside `bounds`.
QPoint keptInside(QPoint at, QSize size, const QRect& bounds)
{
    at.setX(std::clamp(at.x(), bounds.left(), std::max(bounds.left(), bounds.right() + 1 - size.width())));
    at.setY(std::clamp(at.y(), bounds.top(), std::max(bounds.top(), bounds.bottom() + 1 - size.height())));
    return at;
}

} // namespace

void popupMenu(QMenu* menu, QWidget* anchor)
{
    menu->ensurePolished();
    const QSize size = menu->sizeHint();
    const QRect bounds = popupBounds(anchor);
    const QRect button(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    QPoint at(button.left(), button.bottom() + 1);
    if (at.x() + size.width() > bounds.right() + 1)
        at.setX(button.right() + 1 - size.width());
    if (at.y() + size.height() > bounds.bottom() + 1 && button.top() - size.height() >= bounds.top())
        at.setY(button.top() - size.height());
    giveKeyboardBackOnClose(menu, anchor);
    menu->popup(keptInside(at, size, bounds));
    activateFirstItem(*menu);
}

void popupMenuAt(QMenu* menu, QWidget* anchor, QPoint globalPos)
{
    menu->ensurePolished();
    const QSize size = menu->sizeHint();
    const QRect bounds = popupBounds(anchor);
    QPoint at = globalPos;
    // Like a desktop context menu: it opens to the left of the pointer, or above it, when there
    // is no room to the right or below.
    if (at.x() + size.width() > bounds.right() + 1)
        at.setX(at.x() - size.width());
    if (at.y() + size.height() > bounds.bottom() + 1)
        at.setY(at.y() - size.height());
    giveKeyboardBackOnClose(menu, anchor);
    menu->popup(keptInside(at, size, bounds));
    activateFirstItem(*menu);
}

namespace {

// Opens the widget's context menu, as a right click in its middle would, on the Menu key or
// Shift+F10 pressed on it or on a control inside it that leaves the key alone.
class ContextMenuKeys final : public QObject {
public:
    explicit ContextMenuKeys(QWidget& widget) : QObject(&widget)
    {
        setObjectName(u"ztlContextMenuKeys"_s);
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != parent() || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        const bool menuKey = (key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
                             || (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
        if (!menuKey)
            return false;
        // Claimed before any shortcut of the window takes it.
        event->accept();
        if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) {
            auto* widget = static_cast<QWidget*>(parent());
            const QPoint middle = widget->rect().center();
            QContextMenuEvent open(QContextMenuEvent::Keyboard, middle, widget->mapToGlobal(middle), key->modifiers());
            QCoreApplication::sendEvent(widget, &open);
        }
        return true;
    }
};

} // namespace

void openContextMenuByKeys(QWidget& widget)
{
    if (!widget.findChild<QObject*>(u"ztlContextMenuKeys"_s, Qt::FindDirectChildrenOnly))
        new ContextMenuKeys(widget);
}

QString lastImageFolder()
{
    if (!rememberedFolder().isEmpty() && QFileInfo(rememberedFolder()).isDir())
        return rememberedFolder();
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return pictures;
    return QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
}

namespace {

// A file dialog of a usable size as a real window of the desktop window that shows `opener`,
// opened with open(); `done` gets the chosen path unless the opener went meanwhile.
void openFileDialog(QWidget* opener, QFileDialog* dialog, std::function<void(const QString& path)> done)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Qt's own dialog keeps its name column wide and squeezes size and type to "122…tes".
    if (auto* details = dialog->findChild<QTreeView*>(u"treeView"_s)) {
        QHeaderView* header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    // Wider than a narrow window may be: it only has to stay on the screen.
    QWidget* host = adoptByDesktopWindow(opener, dialog);
    const QRect screenArea = placementArea(nullptr, host ? host : dialog);
    placeCentred(dialog, kFileDialogSize, host ? host->geometry().center() : screenArea.center(), screenArea);
    QPointer<QWidget> openerGuard(opener);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [openerGuard, hadOpener = opener != nullptr, done = std::move(done)](const QString& path) {
                         if (hadOpener && !openerGuard)
                             return;
                         done(path);
                     });
    dialog->open();
}

} // namespace

void chooseImageFile(QWidget* opener, const QString& title, const QString& nameFilter,
                     std::function<void(const QString& path)> done)
{
    auto* dialog = new QFileDialog(nullptr, title, lastImageFolder(), nameFilter);
    dialog->setObjectName(u"imageFileDialog"_s);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    openFileDialog(opener, dialog, [done = std::move(done)](const QString& path) {
        rememberedFolder() = QFileInfo(path).absolutePath();
        done(path);
    });
}

void chooseSaveFile(QWidget* opener, const QString& title, const QString& suggested, const QString& nameFilter,
                    std::function<void(const QString& path)> done)
{
    auto* dialog = new QFileDialog(nullptr, title, suggested, nameFilter);
    dialog->setObjectName(u"saveFileDialog"_s);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    openFileDialog(opener, dialog, std::move(done));
}

void clearDefaultButtons(QWidget* sheet)
{
    for (QPushButton* button : sheet->findChildren<QPushButton*>())
        dropDefaults(button);
    keepWithoutDefaultButtons(sheet);
}

} // namespace ztl
