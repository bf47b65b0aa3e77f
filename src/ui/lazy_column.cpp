#include "ui/focus_scope.h"
#include "ui/lazy_column.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>

#include <algorithm>

namespace ztl {

namespace {

// A slice of building after the first frame: short enough to leave room for a frame.
constexpr qint64 kSliceNs = 6'000'000;

} // namespace

LazyColumn::LazyColumn(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(24);
    m_slice.setSingleShot(true);
    m_slice.setInterval(0);
    connect(&m_slice, &QTimer::timeout, this, &LazyColumn::buildSlice);
    // A widget kept only for its focus goes once the focus has left it.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        if (old && viewport()->isAncestorOf(old) && isVisible())
            m_slice.start();
    });
}

LazyColumn::~LazyColumn()
{
    // The item widgets go after this, the focused one moving the focus: nothing may answer.
    disconnect(m_focusWatch);
    m_slice.stop();
    // The widgets go with the viewport; the drop hook must not see them go.
    m_drop = {};
}

void LazyColumn::setBuilder(Create create, Drop drop)
{
    m_create = std::move(create);
    m_drop = std::move(drop);
}

void LazyColumn::setBottomMargin(int margin)
{
    m_bottom = margin;
    updateScrollBar();
}

bool LazyColumn::measure(int index)
{
    Slot& s = m_slots[size_t(index)];
    QWidget* w = widget(index);
    const int width = std::max(1, viewport()->width() - 2 * itemOf(s).inset);
    // A minimum size hint of a height-for-width widget is its height at its narrowest: not this one's.
    const int h = std::clamp(w->hasHeightForWidth() ? w->heightForWidth(width)
                                                    : std::max(w->sizeHint().height(), w->minimumSizeHint().height()),
                             w->minimumHeight(), w->maximumHeight());
    if (h == s.height)
        return false;
    const int before = spanOf(s);
    s.height = h;
    spanChanged(index, spanOf(s) - before);
    return true;
}

void LazyColumn::build(int index)
{
    if (widget(index) || !m_create)
        return;
    QWidget* w = m_create(index, viewport());
    if (!w)
        return;
    ++m_built;
    ++m_builtInEvent;
    const size_t at = builtPlace(index);
    m_builtAt.insert(m_builtAt.begin() + qsizetype(at), index);
    m_builtWidgets.insert(m_builtWidgets.begin() + qsizetype(at), w);
    measure(index);
    w->setGeometry(itemRect(index));
    w->show();
}

void LazyColumn::dropWidget(int index)
{
    const size_t at = builtPlace(index);
    if (at == m_builtAt.size() || m_builtAt[at] != index)
        return;
    QWidget* w = m_builtWidgets[at];
    --m_built;
    m_builtAt.erase(m_builtAt.begin() + qsizetype(at));
    m_builtWidgets.erase(m_builtWidgets.begin() + qsizetype(at));
    if (m_drop)
        m_drop(index, w);
    else
        delete w;
}

bool LazyColumn::holdsFocus(const QWidget* w) const
{
    const QWidget* focus = focusIn(*this);
    return focus && (focus == w || w->isAncestorOf(focus));
}

void LazyColumn::updateScrollBar()
{
    QScrollBar* bar = verticalScrollBar();
    const bool was = m_inLayout;
    m_inLayout = true;
    bar->setPageStep(viewport()->height());
    bar->setRange(0, std::max(0, contentHeight() - viewport()->height()));
    // The bar comes or goes now, not at the area's queued turn: the items are measured and
    // painted at the final width, not a first time at the other one.
    if (verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded && (bar->maximum() > 0) != bar->isVisibleTo(this)) {
        QEvent relayout(QEvent::LayoutRequest);
        QAbstractScrollArea::event(&relayout);
    }
    m_inLayout = was;
}

void LazyColumn::placeWidgets()
{
    for (size_t k = 0; k < m_builtAt.size(); ++k)
        m_builtWidgets[k]->setGeometry(itemRect(m_builtAt[k]));
}

std::vector<QRect> LazyColumn::shownRects() const
{
    std::vector<QRect> rects;
    const auto [first, last] = visibleItems();
    for (int i = first; i <= last; ++i)
        rects.push_back(itemRect(i));
    return rects;
}

void LazyColumn::startTurn()
{
    // One budget for the whole turn of the event loop: an opening lays the column out more than
    // once (its items replaced, then shown, then resized).
    if (m_turnOpen)
        return;
    m_turnOpen = true;
    m_eventClock.start();
    m_builtInEvent = 0;
    QMetaObject::invokeMethod(this, [this] { m_turnOpen = false; }, Qt::QueuedConnection);
}

bool LazyColumn::budgetSpent() const
{
    // At least one item an event, so that a slow item still comes.
    return m_budgetNs > 0 && m_builtInEvent > 0 && m_eventClock.nsecsElapsed() > m_budgetNs;
}

void LazyColumn::layoutItems()
{
    if (m_inLayout)
        return;
    m_inLayout = true;
    startTurn();
    // What is painted under the items follows their places on screen; a layout that moved none
    // of them (items built or dropped out of sight) repaints nothing.
    const std::vector<QRect> shownBefore = shownRects();
    QScrollBar* bar = verticalScrollBar();
    updateScrollBar();
    if (viewport()->width() != m_width) {
        m_shapeChanged = true;
        m_width = viewport()->width();
        for (int i : m_builtAt)
            measure(i);
    }
    // What the viewport shows is built now, as far as the budget goes (from the top); the first
    // item on screen stays where it is while heights above it become known.
    const int anchor = m_slots.empty() ? 0 : itemAt(bar->value());
    const int anchorShift = m_slots.empty() ? 0 : offsetOf(anchor) - bar->value();
    bool cut = false;
    for (int pass = 0; pass < 8 && !m_slots.empty() && !cut; ++pass) {
        updateScrollBar();
        bar->setValue(offsetOf(std::min(anchor, count() - 1)) - anchorShift);
        const auto [first, last] = visibleItems();
        bool built = false;
        for (int i = first; i <= last && !cut; ++i) {
            if (!widget(i)) {
                cut = budgetSpent();
                if (!cut) {
                    build(i);
                    built = true;
                }
            }
        }
        if (!built)
            break;
    }
    updateScrollBar();
    // Far from the viewport: dropped, unless it holds the focus.
    const int top = bar->value() - 2 * m_overscan, bottom = bar->value() + viewport()->height() + 2 * m_overscan;
    for (int i : std::vector<int>(m_builtAt)) {
        if ((offsetOf(i) > bottom || offsetOf(i + 1) < top) && !holdsFocus(widget(i)))
            dropWidget(i);
    }
    // Only the items within the overscan can still be waiting for a slice.
    bool pending = false;
    if (!m_slots.empty()) {
        for (int i = itemAt(top + m_overscan), end = itemAt(bottom - m_overscan); i <= end && !pending; ++i)
            pending = !widget(i) && offsetOf(i) <= bottom - m_overscan && offsetOf(i + 1) >= top + m_overscan;
    }
    placeWidgets();
    m_inLayout = false;
    if (std::exchange(m_shapeChanged, false)) {
        viewport()->update();
    } else {
        // From the first item that moved or changed size down: rows built below the header leave
        // the header's paint alone.
        const std::vector<QRect> shownAfter = shownRects();
        const size_t n = std::min(shownAfter.size(), shownBefore.size());
        size_t k = 0;
        while (k < n && shownAfter[k] == shownBefore[k])
            ++k;
        QRegion changed;
        if (k == 0 && (!shownAfter.empty() || !shownBefore.empty()))
            changed = viewport()->rect();
        else if (k < shownAfter.size() || k < shownBefore.size())
        {
            // With the item's gap, where what is painted under it may start.
            const int item = visibleItems().first + int(k);
            const int gap = item < count() ? itemOf(m_slots[size_t(item)]).gap : 0;
            const int top = std::min(k < shownAfter.size() ? shownAfter[k].top() : viewport()->height(),
                                     k < shownBefore.size() ? shownBefore[k].top() : viewport()->height()) - gap;
            changed = QRect(0, top, viewport()->width(), viewport()->height() - top);
        }
        if (!changed.isEmpty())
            viewport()->update(changed);
    }
    // The rest after the frame being prepared: the paint starts the slices.
    m_slicesAfterPaint = pending && isVisible();
    // The scroll bar came or went meanwhile: the items measure at the new width.
    if (viewport()->width() != m_width)
        layoutItems();
    handFocusOn();
}

void LazyColumn::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    m_handFocusOn = event->reason() == Qt::OtherFocusReason;
    handFocusOn();
}

void LazyColumn::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    m_handFocusOn = false;
}

void LazyColumn::handFocusOn()
{
    if (!m_handFocusOn || m_inLayout || focusIn(*this) != this)
        return;
    const auto [first, last] = visibleItems();
    for (int i = first; i <= last; ++i) {
        if (QWidget* w = focusableIn(i, true)) {
            m_handFocusOn = false;
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void LazyColumn::buildSlice()
{
    if (m_inLayout || !isVisible())
        return;
    QScrollBar* bar = verticalScrollBar();
    startTurn();
    const qint64 budget = m_budgetNs > 0 ? m_budgetNs : kSliceNs;
    bool more = false;
    {
        m_inLayout = true;
        const int anchor = m_slots.empty() ? 0 : itemAt(bar->value());
        const int anchorShift = m_slots.empty() ? 0 : offsetOf(anchor) - bar->value();
        while (!m_slots.empty()) {
            const int top = offsetOf(anchor) - anchorShift;
            const auto [first, last] = visibleItems();
            // What the viewport shows, from the top; then nearest to the viewport: below, above.
            int next = -1;
            for (int i = first; i <= last && next < 0; ++i) {
                if (!widget(i))
                    next = i;
            }
            for (int i = last + 1; next < 0 && i < count() && offsetOf(i) <= top + viewport()->height() + m_overscan; ++i) {
                if (!widget(i))
                    next = i;
            }
            for (int i = first - 1; next < 0 && i >= 0 && offsetOf(i + 1) >= top - m_overscan; --i) {
                if (!widget(i))
                    next = i;
            }
            if (next < 0)
                break;
            if (m_builtInEvent > 0 && m_eventClock.nsecsElapsed() > budget) {
                // A piece of the screen waits for the paint of what is built; out of sight, the
                // next turn.
                more = next < first || next > last;
                break;
            }
            build(next);
            updateScrollBar();
            bar->setValue(offsetOf(anchor) - anchorShift);
        }
        m_inLayout = false;
    }
    // Also drops what is far now, within what is left of the budget.
    layoutItems();
    if (more)
        m_slice.start();
}

void LazyColumn::remeasure()
{
    bool changed = false;
    for (int i : m_builtAt)
        changed |= measure(i);
    if (changed)
        layoutItems();
}

QWidget* LazyColumn::scrollToItem(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    build(index);
    QScrollBar* bar = verticalScrollBar();
    updateScrollBar();
    const int top = itemTop(index), h = heightOf(m_slots[size_t(index)]);
    const int gap = itemOf(m_slots[size_t(index)]).gap;
    if (top - gap < bar->value())
        bar->setValue(top - gap);
    else if (top + h > bar->value() + viewport()->height())
        bar->setValue(top + h - viewport()->height());
    layoutItems();
    return widget(index);
}

void LazyColumn::paintUnder(QPainter&, int, int) {}

void LazyColumn::scrollContentsBy(int, int)
{
    if (m_inLayout)
        return;
    // What is painted under the items moved with them: the widgets' moves alone repaint only
    // where a widget was or is, and in a window of its own (a sheet) the gaps kept old pixels.
    m_shapeChanged = true;
    layoutItems();
}

void LazyColumn::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    layoutItems();
}

void LazyColumn::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    layoutItems();
}

void LazyColumn::hideEvent(QHideEvent* event)
{
    QAbstractScrollArea::hideEvent(event);
    m_slice.stop();
}

bool LazyColumn::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint: {
        if (std::exchange(m_slicesAfterPaint, false))
            m_slice.start();
        QPainter p(viewport());
        const auto [first, last] = visibleItems();
        if (first <= last)
            paintUnder(p, first, last);
        return true;
    }
    case QEvent::LayoutRequest:
        // An item's size hint changed.
        remeasure();
        return true;
    default:
        return QAbstractScrollArea::viewportEvent(event);
    }
}

QWidget* LazyColumn::focusableIn(int index, bool first) const
{
    QWidget* item = widget(index);
    if (!item)
        return nullptr;
    // An item that is itself a control (a field) comes before what it holds.
    QWidget* found = (item->focusPolicy() & Qt::TabFocus) && item->isEnabled() ? item : nullptr;
    if (found && first)
        return found;
    for (QWidget* w = item->nextInFocusChain(); w && w != item; w = w->nextInFocusChain()) {
        if (!item->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(item) || !w->isEnabled())
            continue;
        found = w;
        if (first)
            break;
    }
    return found;
}

bool LazyColumn::focusNextPrevChild(bool next)
{
    QWidget* focus = focusIn(*this);
    const int at = indexOf(focus);
    if (at < 0 && (focus == this || focus == viewport()) && next) {
        // From the column itself, its first control from the top: the focus chain has the items
        // in the order they were built, which is any order once the column scrolled.
        for (int i = 0; i < count() && i < 64; ++i) {
            scrollToItem(i);
            if (QWidget* w = focusableIn(i, true)) {
                w->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    }
    if (at < 0)
        return QAbstractScrollArea::focusNextPrevChild(next);
    // Within the item, in its own order: the item itself first when it is a stop too (a row read
    // as one element, before its buttons).
    QWidget* item = widget(at);
    QList<QWidget*> inItem;
    if ((item->focusPolicy() & Qt::TabFocus) && item->isEnabled())
        inItem.append(item);
    for (QWidget* w = item->nextInFocusChain(); w && w != item; w = w->nextInFocusChain()) {
        if (item->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(item) && w->isEnabled())
            inItem.append(w);
    }
    const qsizetype k = inItem.indexOf(focus);
    QWidget* target = nullptr;
    if (k >= 0 && (next ? k + 1 < inItem.size() : k > 0))
        target = inItem[next ? k + 1 : k - 1];
    // Then the nearest item that takes the focus; items without a control are passed over.
    for (int i = at + (next ? 1 : -1), tried = 0; !target && i >= 0 && i < count() && tried < 64; i += next ? 1 : -1, ++tried) {
        scrollToItem(i);
        target = focusableIn(i, next);
    }
    if (!target) {
        // Out of the column: the next control of the window outside it.
        for (QWidget* w = next ? nextInFocusChain() : previousInFocusChain(); w && w != this;
             w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
            if (!isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
                target = w;
                break;
            }
        }
    }
    if (!target)
        return false;
    const int targetItem = indexOf(target);
    if (targetItem >= 0)
        scrollToItem(targetItem);
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace ztl
