#pragma once

#include <QListView>
#include <QString>

class QLineEdit;
class QStackedWidget;
class QToolButton;
class QWidget;

namespace ztl {

// The search row of a list screen: a borderless field on the second card surface, the
// magnifier before it and a clear button after it, shown by the screen while there is text.
// Object names "searchBox", "searchField" and "clearSearchButton".
struct SearchBox {
    QWidget* box = nullptr;
    QLineEdit* field = nullptr;
    QToolButton* clear = nullptr;
};
SearchBox makeSearchBox(const QString& placeholder, QWidget* parent);

// The stacked area of a list screen, its pages in this order: the loading state, the error
// holder, the list page (for the screen to fill) and the empty holder. Object names
// "listContent" and "loadingView".
struct ListPages {
    QStackedWidget* area = nullptr;
    QWidget* errorHolder = nullptr;
    QWidget* listPage = nullptr;
    QWidget* emptyHolder = nullptr;
    enum Index { Loading = 0, Error = 1, List = 2, Empty = 3 };
};
ListPages makeListPages(QWidget* parent);

// A page of a stacked area holding one child that a screen replaces (an error or empty state).
QWidget* holderPage(QWidget* parent);
// Deletes the holder's child and shows `child` in its place (none when null).
void replaceChild(QWidget* holder, QWidget* child);

// A list under section titles: rows its model does not make selectable (the keyboard passes
// over them). A screen reader gets its other rows only as the list's items, so it counts and
// reads those ("List with 6 items"), and hears of the current and chosen rows by their place
// among them, not by the model's row.
class SectionedListView : public QListView {
    Q_OBJECT
public:
    explicit SectionedListView(QWidget* parent = nullptr);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
};

} // namespace ztl
