#include "ui/focus_scope.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QScrollArea>
#include <QScrollBar>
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

namespace {

// Where `w`'s point lies in `root` with every scroll between them at its start: a control
// scrolled above the view keeps its place after the controls over the scroll.
QPoint unscrolledPos(const QWidget& w, QPoint point, const QWidget& root)
{
    QPoint at = point;
    for (const QWidget* cur = &w; cur && cur != &root; cur = cur->parentWidget()) {
        at += cur->pos();
        const QWidget* parent = cur->parentWidget();
        const auto* area = parent ? qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) : nullptr;
        if (area && area->viewport() == parent)
            at += QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
    }
    return at;
}

} // namespace

QList<QWidget*> tabStopsInReadingOrder(const QWidget& root)
{
    QList<QWidget*> stops = tabStops(root);
    struct Placed {
        QPoint middle;
        int height;
        QWidget* widget;
        int row = 0;
    };
    QList<Placed> placed;
    placed.reserve(stops.size());
    // By the middle of each control: a taller button on a row does not come before its
    // neighbours on the left. A button over a list's row (its delete, its star) reads with the
    // list, after it: by its own middle it came before the list, whose middle lies further down.
    const auto placeOf = [&root, &stops](QWidget* w) {
        const QPoint middle = w->mapToGlobal(w->rect().center());
        for (QWidget* v : std::as_const(stops)) {
            auto* list = qobject_cast<QAbstractItemView*>(v);
            if (list && list != w && !list->isAncestorOf(w)
                && QRect(list->mapToGlobal(QPoint(0, 0)), list->size()).contains(middle))
                return unscrolledPos(*list, QPoint(0, list->height() / 2), root);
        }
        return unscrolledPos(*w, QPoint(0, w->height() / 2), root);
    };
    for (QWidget* w : stops)
        placed.append({placeOf(w), w->height(), w});
    // Stable: controls at one place (stacked, or sharing a row start) keep the chain's order.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.middle.y() != b.middle.y() ? a.middle.y() < b.middle.y() : a.middle.x() < b.middle.x();
    });
    // Controls whose middles lie a pixel or two apart share a row (a bar's buttons of a pixel's
    // difference in height): left to right there, "Înapoi" before the bar's own buttons.
    for (qsizetype i = 1, start = 0; i < placed.size(); ++i) {
        const Placed& first = placed[start];
        if (placed[i].middle.y() - first.middle.y() > std::min(first.height, placed[i].height) / 4)
            start = i;
        placed[i].row = int(start);
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.row != b.row ? a.row < b.row : a.middle.x() < b.middle.x();
    });
    for (qsizetype i = 0; i < placed.size(); ++i)
        stops[i] = placed[i].widget;
    return stops;
}

bool focusFirstStop(QWidget& root, Qt::FocusReason reason)
{
    const QList<QWidget*> stops = tabStopsInReadingOrder(root);
    if (stops.isEmpty())
        return false;
    focusAndReveal(*stops.first(), reason);
    return true;
}

void focusAndReveal(QWidget& target, Qt::FocusReason reason)
{
    target.setFocus(reason);
    // Innermost first: an outer scroll then shows the inner one where the control now is.
    for (QWidget* cur = target.parentWidget(); cur; cur = cur->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(cur); area && area->widget() && area->widget()->isAncestorOf(&target))
            area->ensureWidgetVisible(&target);
    }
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
