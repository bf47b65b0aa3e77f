#include "ui/accessible_lists.h"

#include "ui/accessible_parts.h"
#include "ui/list_parts.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTimer>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

// A row of a SectionedListView that is no section title.
bool isItemRow(const QAbstractItemModel& model, const QModelIndex& index)
{
    return model.flags(index) & Qt::ItemIsSelectable;
}

// One row of a SectionedListView, named by its text as Qt's own rows are.
class SectionRowAccessible final : public QAccessibleInterface {
public:
    SectionRowAccessible(QAbstractItemView* view, const QModelIndex& index)
        : m_view(view), m_index(index)
    {
    }
    bool isValid() const override { return m_view && m_index.isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_view.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name) {
            const QString name = m_index.data(Qt::AccessibleTextRole).toString();
            return name.isEmpty() ? m_index.data(Qt::DisplayRole).toString() : name;
        }
        if (t == QAccessible::Description)
            return m_index.data(Qt::AccessibleDescriptionRole).toString();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect r = m_view->visualRect(m_index);
        return QRect(m_view->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State st;
        if (!isValid())
            return st;
        st.selectable = true;
        st.focusable = true;
        st.selected = m_view->selectionModel() && m_view->selectionModel()->isSelected(m_index);
        st.focused = m_view->hasFocus() && m_view->currentIndex() == m_index;
        st.active = st.focused;
        if (!m_view->viewport()->rect().intersects(m_view->visualRect(m_index)))
            st.offscreen = true;
        return st;
    }
    QModelIndex index() const { return m_index; }

private:
    QPointer<QAbstractItemView> m_view;
    QPersistentModelIndex m_index;
};

// A SectionedListView to a screen reader: a list of its rows without the section titles.
// Qt's own counts every row of the model ("List with 15 items" for 13 exercises under two
// titles). The rows' interfaces are kept while their rows are, as Qt keeps its own.
class SectionedListAccessible final : public QAccessibleWidget {
public:
    explicit SectionedListAccessible(QAbstractItemView* view)
        : QAccessibleWidget(view, QAccessible::List)
    {
    }
    ~SectionedListAccessible() override { forget(true); }

    QAbstractItemView* view() const { return static_cast<QAbstractItemView*>(widget()); }

    int childCount() const override
    {
        const QAbstractItemModel* model = view()->model();
        if (!model)
            return 0;
        int count = 0;
        for (int row = 0; row < model->rowCount(view()->rootIndex()); ++row)
            count += isItemRow(*model, model->index(row, 0, view()->rootIndex())) ? 1 : 0;
        return count;
    }
    QAccessibleInterface* child(int item) const override
    {
        const QAbstractItemModel* model = view()->model();
        if (!model || item < 0)
            return nullptr;
        for (int row = 0; row < model->rowCount(view()->rootIndex()); ++row) {
            const QModelIndex index = model->index(row, 0, view()->rootIndex());
            if (isItemRow(*model, index) && item-- == 0)
                return rowInterface(index);
        }
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (const auto& [row, id] : m_rows) {
            if (QAccessible::accessibleInterface(id) == child)
                return row.isValid() ? accessibleRowIndex(*view(), row) : -1;
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() && view()->model() && isItemRow(*view()->model(), index) ? rowInterface(index) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        const QModelIndex current = view()->currentIndex();
        return view()->hasFocus() && current.isValid() ? rowInterface(current) : nullptr;
    }

private:
    QAccessibleInterface* rowInterface(const QModelIndex& index) const
    {
        forget(false);
        for (const auto& [row, id] : m_rows) {
            if (row == index)
                return QAccessible::accessibleInterface(id);
        }
        auto* row = new SectionRowAccessible(view(), index);
        m_rows.append({QPersistentModelIndex(index), QAccessible::registerAccessibleInterface(row)});
        return row;
    }
    // Drops the interfaces of rows that are gone (all of them with `all`).
    void forget(bool all) const
    {
        m_rows.removeIf([this, all](const std::pair<QPersistentModelIndex, QAccessible::Id>& kept) {
            const bool gone = all || !kept.first.isValid() || kept.first.model() != view()->model();
            if (gone)
                QAccessible::deleteAccessibleInterface(kept.second);
            return gone;
        });
    }

    // Searched in turn, not hashed: a row's index changes in place as rows come and go above it.
    mutable QList<std::pair<QPersistentModelIndex, QAccessible::Id>> m_rows;
};

// A list the keyboard enters tells of the list only: Qt tells of a row as it becomes current,
// before the list's own focus (it makes the first row current as the list takes the keyboard),
// or not at all when a row was current already, and Orca reads "List with 15 items" and no
// row, so the first Down reads the second. The current row is told once the list's own focus
// has been.
class CurrentRowReader final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::FocusIn || !QAccessible::isActive())
            return false;
        auto* view = qobject_cast<QAbstractItemView*>(watched);
        if (!view)
            return false;
        QTimer::singleShot(0, view, [list = QPointer<QAbstractItemView>(view)] {
            if (list && list->hasFocus())
                tellCurrentRow(*list);
        });
        return false;
    }
};

} // namespace

QAccessibleInterface* sectionedListAccessible(SectionedListView& list)
{
    return new SectionedListAccessible(&list);
}

void installCurrentRowReader(QCoreApplication& app)
{
    app.installEventFilter(new CurrentRowReader(&app));
}

void tellCurrentRow(QAbstractItemView& view)
{
    const QModelIndex current = view.currentIndex();
    if (!QAccessible::isActive() || !current.isValid() || !view.model())
        return;
    QAccessibleEvent focus(&view, QAccessible::Focus);
    focus.setChild(accessibleRowIndex(view, current));
    QAccessible::updateAccessibility(&focus);
}

int accessibleRowIndex(const QAbstractItemView& view, const QModelIndex& index)
{
    const QAbstractItemModel* model = view.model();
    if (!model || !index.isValid())
        return -1;
    if (!qobject_cast<const SectionedListView*>(&view)) {
        // Qt's lists: their rows are their interface's children in order, one per row and column.
        return index.row() * model->columnCount(view.rootIndex()) + index.column();
    }
    int item = 0;
    for (int row = 0; row < index.row(); ++row)
        item += isItemRow(*model, model->index(row, 0, view.rootIndex())) ? 1 : 0;
    return item;
}

} // namespace ztl
