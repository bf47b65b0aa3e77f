/*
 * Turns item indexes into pixel offsets and back through a tree of prefix sums, and edits the list
 * of items behind it. Lookups go through offsetOf or itemAt, which first rebuild the tree if a
 * splice left it stale; a single changed span is patched in by spanChanged. Built widgets sit in
 * two parallel lists sorted by index, which a splice renumbers before it lays the column out.
 * setItem does no layout itself, so the widgets keep their places until the next one.
 */
#include "ui/lazy_column.h"

#include <QScrollBar>

#include <algorithm>
#include <bit>

namespace ztl {

// The column's items apart from their widgets' lives: their kinds, their places and their splices.

void LazyColumn::ensureOffsets() const
{
    if (!m_treeStale)
        return;
    // A Fenwick tree of the items' spans, built in one pass: a height measured later changes
    // O(log n) of it, not every offset below the item.
    const size_t n = m_slots.size();
    m_tree.assign(n + 1, 0);
    for (size_t i = 0; i < n; ++i)
        m_tree[i + 1] = spanOf(m_slots[i]);
    for (size_t i = 1; i <= n; ++i) {
        // The lowest set bit of i is how many items node i sums, and adding it gives the node
        // above: node 6 holds items 4 and 5 and feeds node 8.
        const size_t up = i + (i & (~i + 1));
        if (up <= n)
            m_tree[up] += m_tree[i];
    }
    m_treeStale = false;
}

void LazyColumn::spanChanged(int index, int delta)
{
    // A stale tree is rebuilt from the slots, which already hold the new value when this is
    // called; adding the delta too would be wasted.
    if (m_treeStale || delta == 0)
        return;
    for (size_t k = size_t(index) + 1; k < m_tree.size(); k += k & (~k + 1))
        m_tree[k] += delta;
}

// Takes count() as well, giving the sum of all spans. For index 6 it adds node 6 (items 4 and 5)
// and node 4 (items 0 to 3).
int LazyColumn::offsetOf(int index) const
{
    ensureOffsets();
    int sum = 0;
    for (size_t k = size_t(index); k > 0; k -= k & (~k + 1))
        sum += m_tree[k];
    return sum;
}

int LazyColumn::itemTop(int index) const
{
    return offsetOf(index) + itemOf(m_slots[size_t(index)]).gap;
}

int LazyColumn::contentHeight() const
{
    return offsetOf(count()) + m_bottom;
}

// Walks down the tree by halving steps, relying on spans not being negative. With spans 10, 20, 30
// and y 35, step 2 takes 30 and leaves 5, step 1 finds 30 too much, so the answer is item 2. A y
// above the first item gives 0, one past the end the last item.
int LazyColumn::itemAt(int y) const
{
    ensureOffsets();
    // The last item whose top offset is at or above y.
    const size_t n = m_slots.size();
    size_t pos = 0;
    int rest = y;
    for (size_t step = std::bit_floor(std::max<size_t>(n, 1)); step > 0; step >>= 1) {
        if (pos + step <= n && m_tree[pos + step] <= rest) {
            pos += step;
            rest -= m_tree[pos];
        }
    }
    return std::clamp(int(pos), 0, std::max(0, int(n) - 1));
}

std::pair<int, int> LazyColumn::visibleItems() const
{
    if (m_slots.empty())
        return {0, -1};
    const int top = verticalScrollBar()->value();
    return {itemAt(top), itemAt(top + viewport()->height())};
}

size_t LazyColumn::builtPlace(int index) const
{
    return size_t(std::lower_bound(m_builtAt.begin(), m_builtAt.end(), index) - m_builtAt.begin());
}

QWidget* LazyColumn::widget(int index) const
{
    const size_t at = builtPlace(index);
    return at < m_builtAt.size() && m_builtAt[at] == index ? m_builtWidgets[at] : nullptr;
}

int LazyColumn::kindOf(const Item& item)
{
    const auto [it, added] = m_kindIndex.try_emplace({item.gap, item.inset, item.estimate}, int(m_kinds.size()));
    if (added)
        m_kinds.push_back(item);
    return it->second;
}

// Renumbers kinds in order of first use, so slots of kinds 5, 2, 5 become 0, 1, 0.
void LazyColumn::compactKinds()
{
    std::vector<int> renumbered(m_kinds.size(), -1);
    std::vector<Item> kept;
    for (Slot& s : m_slots) {
        int& to = renumbered[size_t(s.kind)];
        if (to < 0) {
            to = int(kept.size());
            kept.push_back(m_kinds[size_t(s.kind)]);
        }
        s.kind = to;
    }
    m_kinds = std::move(kept);
    m_kindIndex.clear();
    for (size_t k = 0; k < m_kinds.size(); ++k)
        m_kindIndex.emplace(std::tuple{m_kinds[k].gap, m_kinds[k].inset, m_kinds[k].estimate}, int(k));
}

int LazyColumn::indexOf(const QWidget* w) const
{
    while (w && w->parentWidget() != viewport())
        w = w->parentWidget();
    if (!w)
        return -1;
    const auto at = std::find(m_builtWidgets.begin(), m_builtWidgets.end(), w);
    return at == m_builtWidgets.end() ? -1 : m_builtAt[size_t(at - m_builtWidgets.begin())];
}

QRect LazyColumn::itemRect(int index) const
{
    const Slot& s = m_slots[size_t(index)];
    const int inset = itemOf(s).inset;
    return {inset, itemTop(index) - verticalScrollBar()->value(), viewport()->width() - 2 * inset, heightOf(s)};
}

template <class Fill>
void LazyColumn::spliceSlots(int at, int remove, size_t added, Fill fill)
{
    // Dropped first, while m_builtAt and the index given to the drop hook still use the old
    // numbering.
    for (int i = at; i < at + remove; ++i)
        dropWidget(i);
    m_slots.erase(m_slots.begin() + at, m_slots.begin() + at + remove);
    if (m_slots.empty()) {
        m_kinds.clear();
        m_kindIndex.clear();
    }
    fill(m_slots.insert(m_slots.begin() + at, added, Slot{}));
    if (m_kinds.size() > 2 * m_slots.size() + 64)
        compactKinds();
    const int shift = int(added) - remove;
    // Removing 2 items at 3 and adding 5 makes item 5 item 8. The order stays sorted, as the
    // binary search in builtPlace needs.
    for (int& i : m_builtAt) {
        if (i >= at + remove)
            i += shift;
    }
    m_shapeChanged = true;
    m_treeStale = true;
    layoutItems();
}

void LazyColumn::splice(int at, int remove, const QList<Item>& items)
{
    spliceSlots(at, remove, size_t(items.size()), [&](auto place) {
        std::transform(items.cbegin(), items.cend(), place, [this](const Item& item) { return Slot{kindOf(item)}; });
    });
}

void LazyColumn::splice(int at, int remove, const QList<Run>& runs)
{
    size_t added = 0;
    // A negative count is taken as 0 here and in the fill below, so the slots made and the slots
    // filled agree.
    for (const Run& run : runs)
        added += size_t(std::max(0, run.count));
    spliceSlots(at, remove, added, [&](auto place) {
        for (const Run& run : runs)
            place = std::fill_n(place, std::max(0, run.count), Slot{kindOf(run.item)});
    });
}

void LazyColumn::setItem(int index, const Item& item)
{
    Slot& s = m_slots[size_t(index)];
    const Item& was = itemOf(s);
    if (was.gap == item.gap && was.inset == item.inset && was.estimate == item.estimate)
        return;
    // Read before kindOf, which may grow m_kinds and leave `was` dangling.
    const int before = spanOf(s);
    s.kind = kindOf(item);
    m_shapeChanged = true;
    spanChanged(index, spanOf(s) - before);
    if (widget(index))
        measure(index);
}

} // namespace ztl
