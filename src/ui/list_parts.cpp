/*
 * Makes the common parts of a list screen: a search box, a stack of pages for its states, and a
 * list view that reports rows to the screen reader itself. makeListPages fills the error and empty
 * pages with bare holders from holderPage, and replaceChild later swaps their content. Widgets
 * belong to the parent passed in; the returned structs only point to them.
 */
#include "ui/list_parts.h"

#include "core/interface_language.h"
#include "ui/accessible_parts.h"
#include "ui/busy_indicator.h"
#include "ui/icons.h"
#include "ui/theme.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

SearchBox makeSearchBox(const QString& placeholder, QWidget* parent)
{
    SearchBox s;
    s.box = new QWidget(parent);
    s.box->setObjectName(u"searchBox"_s);
    s.box->setAttribute(Qt::WA_StyledBackground);
    Theme::setStyleRole(*s.box, StyleRole::SearchBox);
    auto* layout = new QHBoxLayout(s.box);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(8);
    auto* glass = new QLabel(s.box);
    glass->setPixmap(Icons::pixmap(u"magnifyingglass", Color::ztlTextSecondary(), 18, s.box->devicePixelRatioF()));
    layout->addWidget(glass);
    s.field = new QLineEdit(s.box);
    s.field->setObjectName(u"searchField"_s);
    s.field->setPlaceholderText(placeholder);
    // The box has no text label, so the placeholder also names the field for the screen reader.
    s.field->setAccessibleName(placeholder);
    s.field->setFont(Theme::font(TextStyle::Body));
    Theme::setStyleRole(*s.field, StyleRole::Search);
    layout->addWidget(s.field, 1);
    s.clear = new QToolButton(s.box);
    s.clear->setObjectName(u"clearSearchButton"_s);
    s.clear->setIcon(Icons::icon(u"xmark.circle.fill", ThemeColor::TextSecondary, 18));
    s.clear->setAutoRaise(true);
    s.clear->setAccessibleName(localized(u"Șterge căutarea"_s));
    // The field starts empty, with nothing to clear; showing the button once there is text is left
    // to the caller.
    s.clear->hide();
    layout->addWidget(s.clear);
    QObject::connect(s.clear, &QToolButton::clicked, s.field, &QLineEdit::clear);
    return s;
}

// The pages go in as loading, error, list, empty. A stack shows the first page added, so loading
// is what appears until the caller switches. listPage comes without a layout.
ListPages makeListPages(QWidget* parent)
{
    ListPages pages;
    pages.area = new QStackedWidget(parent);
    pages.area->setObjectName(u"listContent"_s);
    QWidget* loading = loadingStateView(pages.area);
    loading->setObjectName(u"loadingView"_s);
    pages.area->addWidget(loading);
    pages.errorHolder = holderPage(pages.area);
    pages.area->addWidget(pages.errorHolder);
    pages.listPage = new QWidget(pages.area);
    pages.area->addWidget(pages.listPage);
    pages.emptyHolder = holderPage(pages.area);
    pages.area->addWidget(pages.emptyHolder);
    return pages;
}

QWidget* holderPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    new QVBoxLayout(page);
    return page;
}

// The holder must have a layout, as holderPage gives it. The old content is deleted at once, so
// `child` must not be the widget already held, and pointers to the old one end here. A null child
// just empties the holder.
void replaceChild(QWidget* holder, QWidget* child)
{
    auto* layout = holder->layout();
    while (auto* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!child)
        return;
    layout->addWidget(child);
    // Added to a holder already on screen, a new child stays hidden until shown.
    child->show();
}

SectionedListView::SectionedListView(QWidget* parent)
    : QListView(parent)
{
    installAccessibleRoles();
}

// QListView's own tell the reader the model's row, which counts the titles: past the first
// title every row would be read as the one after it.
void SectionedListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (current.isValid() && hasFocus())
        tellCurrentRow(*this);
    // Goes past QListView to its base, since QListView's version would send its own event with the
    // model's row.
    QAbstractItemView::currentChanged(current, previous);
}

void SectionedListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    if (QAccessible::isActive()) {
        const auto tell = [this](const QItemSelection& rows, QAccessible::Event type) {
            // Only the first index of the change is told; an empty selection yields an invalid one
            // and sends nothing.
            const QModelIndex row = rows.indexes().value(0);
            if (!row.isValid())
                return;
            QAccessibleEvent event(this, type);
            event.setChild(accessibleRowIndex(*this, row));
            QAccessible::updateAccessibility(&event);
        };
        tell(selected, QAccessible::SelectionAdd);
        tell(deselected, QAccessible::SelectionRemove);
    }
    QAbstractItemView::selectionChanged(selected, deselected);
}

} // namespace ztl
