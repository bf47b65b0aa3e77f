#include "ui/focus_scope.h"

#include <QWidget>

#include <algorithm>

namespace ztl {

QWidget* focusIn(const QWidget& widget)
{
    return widget.window()->focusWidget();
}

QList<QWidget*> tabStops(const QWidget& root)
{
    QList<QWidget*> stops;
    for (QWidget* w = root.nextInFocusChain(); w && w != &root; w = w->nextInFocusChain()) {
        // A widget with a focus proxy (a view's viewport) gives its focus away: the proxy is the
        // stop, if it takes Tab at all.
        if (root.isAncestorOf(w) && w->isVisibleTo(&root) && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy())
            stops.append(w);
    }
    return stops;
}

QList<QWidget*> tabStopsInReadingOrder(const QWidget& root)
{
    QList<QWidget*> stops = tabStops(root);
    QList<std::pair<QPoint, QWidget*>> placed;
    placed.reserve(stops.size());
    // By the middle of each control: a taller button on a row does not come before its
    // neighbours on the left.
    for (QWidget* w : stops)
        placed.append({w->mapTo(&root, QPoint(0, w->height() / 2)), w});
    // Stable: controls at one place (stacked, or sharing a row start) keep the chain's order.
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
        return a.first.y() != b.first.y() ? a.first.y() < b.first.y() : a.first.x() < b.first.x();
    });
    for (qsizetype i = 0; i < placed.size(); ++i)
        stops[i] = placed[i].second;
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
