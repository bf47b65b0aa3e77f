#include "ui/button_keys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QRadioButton>

namespace ztl {
namespace {

class ButtonKeys final : public QObject {
public:
    explicit ButtonKeys(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("ztlButtonKeys")); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            if (auto* list = qobject_cast<QAbstractItemView*>(watched))
                markFirstRowInView(*list, static_cast<QFocusEvent&>(*event).reason());
            return false;
        }
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (auto* list = qobject_cast<QAbstractItemView*>(watched); list && isMenuKey(*key))
            return openRowMenu(*list, *event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
            return false;
        // Only where the key starts: one a focused child passed up is not the button's. The
        // button's own window knows its focus also inside the scaled host, where the
        // application's focus widget is the host's view.
        const QWidget* focus = button->window()->focusWidget();
        if (focus && focus != button)
            return false;
        // The button claims the key, so a window's Enter shortcut does not take it first.
        event->accept();
        if (event->type() == QEvent::KeyPress && button->isEnabled() && !key->isAutoRepeat())
            button->click();
        return true;
    }

private:
    // Qt makes the first row current only when it is selectable: a list opening on a section
    // title got the focus with no row current, so no ring showed until an arrow was pressed.
    static void markFirstRowInView(QAbstractItemView& list, Qt::FocusReason reason)
    {
        if ((reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) || list.currentIndex().isValid()
            || !list.model() || !list.selectionModel())
            return;
        const QAbstractItemModel& model = *list.model();
        QModelIndex row = list.indexAt(QPoint(1, 1));
        for (int r = row.isValid() ? row.row() : 0; r < model.rowCount(list.rootIndex()); ++r) {
            row = model.index(r, 0, list.rootIndex());
            if ((model.flags(row) & (Qt::ItemIsEnabled | Qt::ItemIsSelectable)) == (Qt::ItemIsEnabled | Qt::ItemIsSelectable)) {
                list.selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
                return;
            }
        }
    }

    static bool isMenuKey(const QKeyEvent& key)
    {
        const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
        return (key.key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
               || (key.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
    }

    // The row menu a right click opens, for the current row: Qt's own keyboard menu event lands
    // at a point of the widget, not of the row, and inside the scaled host not at all.
    static bool openRowMenu(QAbstractItemView& list, QEvent& event)
    {
        const QModelIndex current = list.currentIndex();
        if (list.contextMenuPolicy() != Qt::CustomContextMenu || !current.isValid())
            return false;
        event.accept();
        if (event.type() == QEvent::KeyPress) {
            list.scrollTo(current);
            emit list.customContextMenuRequested(list.visualRect(current).center());
        }
        return true;
    }
};

} // namespace

void installButtonKeys(QApplication& app)
{
    if (app.findChild<QObject*>(QStringLiteral("ztlButtonKeys"), Qt::FindDirectChildrenOnly))
        return;
    app.installEventFilter(new ButtonKeys(&app));
}

} // namespace ztl
