#pragma once

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <map>
#include <tuple>
#include <vector>

class QPainter;

namespace ztl {

// A scrolling column of any number of items of which only those in and near the viewport have
// widgets. Items are placed by their measured height once built, by an estimate before; what the
// viewport shows is built before the next paint, its surroundings in short slices after it, and
// widgets far from the viewport are dropped, except the one holding the keyboard focus. Tab and
// Backtab move through the items in reading order, building the next one when needed; Tab on
// the column itself goes to its first control from the top. A column given the keyboard by the
// program (a screen that lands on it) hands it on to its first control in view.
class LazyColumn : public QAbstractScrollArea {
    Q_OBJECT
public:
    struct Item {
        int gap = 0;       // space above the item
        int inset = 0;     // space left and right
        int estimate = 40; // height until built
    };
    // Items alike in a row, as most of a long column's are: spliced without a list of them all.
    struct Run {
        Item item;
        int count = 1;
    };
    // Makes the widget of an item, a child of `parent`.
    using Create = std::function<QWidget*(int index, QWidget* parent)>;
    // Lets an item's widget go (the default deletes it).
    using Drop = std::function<void(int index, QWidget* widget)>;

    explicit LazyColumn(QWidget* parent = nullptr);
    ~LazyColumn() override;

    void setBuilder(Create create, Drop drop = {});
    void setBottomMargin(int margin);
    // How far beyond the viewport items are built (and, twice as far, kept).
    void setOverscan(int pixels) { m_overscan = pixels; }
    // The longest an event may spend building items, the viewport's included: what does not fit
    // is built in the next slices, the top first, each after the paint of what is built. 0 (the
    // default) builds the whole viewport before its paint.
    void setBuildBudget(qint64 nanoseconds) { m_budgetNs = nanoseconds; }

    int count() const { return int(m_slots.size()); }
    // Replaces `remove` items from `at` by `items`; widgets of the other items stay as they are.
    void splice(int at, int remove, const QList<Item>& items);
    void splice(int at, int remove, const QList<Run>& runs);
    void setItem(int index, const Item& item);
    QWidget* widget(int index) const;
    // The item whose widget is, or holds, `w`; -1 when none.
    int indexOf(const QWidget* w) const;
    int builtCount() const { return m_built; }
    // The items that have a widget now, in order.
    const std::vector<int>& builtItems() const { return m_builtAt; }
    // Builds the item and scrolls just enough for all of it to be seen.
    QWidget* scrollToItem(int index);
    // The item's place in the viewport's coordinates (estimated when not built).
    QRect itemRect(int index) const;
    // The items the viewport shows, first to last; (0, -1) when none.
    std::pair<int, int> visibleItems() const;
    // The built item widgets measure themselves again (after a change of their size hints).
    void remeasure();

protected:
    // Painted on the viewport under the item widgets, for the items `first` to `last`.
    virtual void paintUnder(QPainter& painter, int first, int last);
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // One per item, kept small: a long column's slots are its largest part. Its item is one of
    // the few kinds the column has; its widget, when built, is in m_builtWidgets.
    struct Slot {
        int kind = 0;
        int height = -1; // as last measured
    };
    const Item& itemOf(const Slot& s) const { return m_kinds[size_t(s.kind)]; }
    int kindOf(const Item& item);
    // Forgets the kinds no item has any more (a column whose items vary without end).
    void compactKinds();
    int heightOf(const Slot& s) const { return s.height >= 0 ? s.height : itemOf(s).estimate; }
    int spanOf(const Slot& s) const { return itemOf(s).gap + heightOf(s); }
    // Where the item is or would be in m_builtAt.
    size_t builtPlace(int index) const;
    // Replaces `remove` slots from `at` by `added` new ones, which `fill` makes from their first.
    template <class Fill>
    void spliceSlots(int at, int remove, size_t added, Fill fill);
    void ensureOffsets() const;
    void spanChanged(int index, int delta);
    // The top of the item's gap: the spans of all items above it.
    int offsetOf(int index) const;
    int itemTop(int index) const;
    int contentHeight() const;
    int itemAt(int y) const;
    void build(int index);
    void dropWidget(int index);
    bool measure(int index);
    void layoutItems();
    std::vector<QRect> shownRects() const;
    void buildSlice();
    void startTurn();
    // The turn's building has used its budget.
    bool budgetSpent() const;
    void placeWidgets();
    void updateScrollBar();
    bool holdsFocus(const QWidget* w) const;
    QWidget* focusableIn(int index, bool first) const;
    // The column itself was given the keyboard (a screen landing on it, before its items came):
    // the first control in view takes it over as soon as there is one.
    void handFocusOn();
    bool m_handFocusOn = false;

    Create m_create;
    Drop m_drop;
    std::vector<Slot> m_slots;
    std::vector<Item> m_kinds;
    std::map<std::tuple<int, int, int>, int> m_kindIndex;
    // The items' spans (gap and height) as a Fenwick tree, rebuilt after a splice.
    mutable std::vector<int> m_tree{0};
    mutable bool m_treeStale = false;
    // The items that have a widget, in order, and their widgets.
    std::vector<int> m_builtAt;
    std::vector<QWidget*> m_builtWidgets;
    int m_bottom = 0;
    int m_overscan = 900;
    int m_built = 0;
    int m_width = -1;
    bool m_inLayout = false;
    bool m_slicesAfterPaint = false;
    qint64 m_budgetNs = 0;
    // Since the start of the turn of the event loop building items, and how many it built.
    QElapsedTimer m_eventClock;
    int m_builtInEvent = 0;
    bool m_turnOpen = false;
    // Items were replaced, or the width changed, since the last paint was asked for.
    bool m_shapeChanged = true;
    QTimer m_slice;
    QMetaObject::Connection m_focusWatch;
};

} // namespace ztl
