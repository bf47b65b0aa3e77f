#include "ui/focus_scope.h"

#include <QWidget>

namespace ztl {

QList<QWidget*> tabStops(const QWidget& root)
{
    QList<QWidget*> stops;
    for (QWidget* w = root.nextInFocusChain(); w && w != &root; w = w->nextInFocusChain()) {
        if (root.isAncestorOf(w) && w->isVisibleTo(&root) && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            stops.append(w);
    }
    return stops;
}

bool cycleFocusWithin(QWidget& root, bool next)
{
    const QList<QWidget*> stops = tabStops(root);
    if (stops.isEmpty())
        return false;
    // The root's own window knows its focus also inside the scaled host.
    const qsizetype at = stops.indexOf(root.window()->focusWidget());
    const qsizetype count = stops.size();
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    stops[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace ztl
