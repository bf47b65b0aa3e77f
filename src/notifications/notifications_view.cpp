/*
 * Shows the notifications tab: a bar of two bulk actions, a filter, and a stack that holds the
 * loading page, an error or empty page, or the list. User actions go to the controller, whose
 * listChanged refills the model and whose changed redraws the buttons and picks the page. The page
 * choice reads the model's row count, so the model must be filled first. The delegate draws a row
 * from the same layout that gives its height, and the row menu and activation act on copies of the
 * notification.
 */
#include "notifications/notifications_view.h"

#include "core/formatters.h"
#include "core/interface_language.h"
#include "notifications/notifications_controller.h"
#include "partners/partners_inputs.h"
#include "services/services.h"
#include "ui/accessible_parts.h"
#include "ui/busy_indicator.h"
#include "ui/empty_state_view.h"
#include "ui/focus_ring.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/refresh_button.h"
#include "ui/segmented_choice.h"
#include "ui/sheets.h"
#include "ui/theme.h"
#include "ui/workout_row_texts.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

namespace notifications {

namespace {

constexpr int kPadding = 14;
constexpr int kSpacing = 10; // between cards
constexpr int kIconWidth = 32;
// Diameter of the unread dot. With a gap of 12 it takes 21 px from the right of an unread row's
// text.
constexpr int kDot = 9;

// A server text cut to what a row shows; the row elides it further.
QString rowText(const std::optional<QString>& text)
{
    return clippedText(text.value_or(QString()), 300);
}

// The parts of one row, shared by paint() and sizeHint() so that the height asked for fits what is
// drawn. The message rectangle stays empty when there is no message, and paint() tests for that.
struct RowLayout {
    QRectF card, icon, title, message, time, dot;
};

// Places the parts from the top down. The text positions follow from the rectangle's top, left and
// right; its height only sets the bottom of the card.
RowLayout rowLayout(const QRect& rect, const AppNotification& n)
{
    RowLayout l;
    // The gap between cards is the lowest 10 px of each row, as the list's own spacing is 0.
    l.card = QRectF(rect).adjusted(16, 0, -16, -kSpacing);
    const QRectF inner = l.card.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    l.icon = QRectF(inner.left(), inner.top(), kIconWidth, 28);
    const qreal textLeft = l.icon.right() + 12;
    // In a row 420 wide the card runs from 16 to 404 and its content from 30 to 390, so the text
    // starts at 74. It ends at 390 when read, at 369 when unread, which leaves 316 or 295 px.
    const qreal textRight = inner.right() - (n.wasRead() ? 0 : kDot + 12);
    // The title line is measured in the headline font even for a read row, which paint() draws in
    // the subheadline font. Marking a row as read therefore does not change its height.
    const QFontMetricsF title(Theme::font(TextStyle::Headline));
    const QFontMetricsF message(Theme::font(TextStyle::Subheadline));
    const QFontMetricsF caption(Theme::font(TextStyle::Caption));
    qreal y = inner.top();
    l.title = QRectF(textLeft, y, textRight - textLeft, title.height());
    y = l.title.bottom() + 4;
    // Without a message the time moves up to the line below the title, and no gap is left.
    if (n.message && !n.message->isEmpty()) {
        l.message = QRectF(textLeft, y, textRight - textLeft, message.height());
        y = l.message.bottom() + 4;
    }
    l.time = QRectF(textLeft, y, textRight - textLeft, caption.height());
    l.dot = QRectF(inner.right() - kDot, inner.top() + 6, kDot, kDot);
    return l;
}

} // namespace

// Serves both the row's accessible description and activateRow(). The actions named here must
// match those showRowMenu() offers: a read row has only the deletion.
QString actionsHint(const AppNotification& n)
{
    // The row menu's actions, which nothing on the row shows.
    return localized(n.wasRead() ? u"Shift+F10 pentru meniu: Șterge notificarea"_s
                                 : u"Shift+F10 pentru meniu: Marchează ca citită, Șterge notificarea"_s);
}

void NotificationsModel::setNotifications(QList<AppNotification> next)
{
    // The id identifies a row between the old and the new list, and the equality tells whether its
    // content changed.
    updateRows(m_rows, std::move(next), [](const AppNotification& n) { return n.id; },
               [](const AppNotification& a, const AppNotification& b) { return a == b; });
}

int NotificationsModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent, which is one of the rows, has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant NotificationsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const AppNotification& n = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return n.title.value_or(u"—"_s);
    // What the row shows under its title, its unread mark first: the dot is only a colour.
    case Qt::AccessibleDescriptionRole: {
        // An unread row reads as "necitită, message, time. hint". An empty message is left out, so
        // no doubled comma is heard.
        QStringList parts;
        if (!n.wasRead())
            parts.append(localized(u"necitită"_s));
        if (const QString message = rowText(n.message); !message.isEmpty())
            parts.append(message);
        parts.append(relativeDateText(n.createdAt));
        return QString(parts.join(u", "_s) + u". "_s + actionsHint(n));
    }
    case NotificationRole:
        // Gives the row number and not the notification itself, which is read through the model's
        // at().
        return QVariant::fromValue(index.row());
    default:
        return {};
    }
}

void NotificationsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The index must come straight from a NotificationsModel. Behind a proxy model the cast gives
    // null, and the row would be neither drawn nor given a height.
    const auto* model = qobject_cast<const NotificationsModel*>(index.model());
    if (!model)
        return;
    const AppNotification& n = model->at(index.row());
    const Appearance a = Theme::appearance();
    const RowLayout l = rowLayout(option.rect, n);
    const bool unread = !n.wasRead();

    // The view uses one painter for its rows, so the font, pen, brush and render hint set here
    // must be undone by the restore() at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(l.card, 14, 14);
    painter->fillPath(card, Color::ztlCard(a));
    if (option.state & QStyle::State_HasFocus)
        paintFocusRing(*painter, l.card, 14);

    const QColor iconColor = unread ? Color::ztlAccent(a) : Color::ztlTextSecondary(a);
    // The pixmap is asked for at the device's pixel ratio to stay sharp on a scaled display. At 26
    // px and shifted by 2 it stays within the 32 px icon column.
    painter->drawPixmap(l.icon.topLeft() + QPointF(2, 0), Icons::pixmap(iconName(n.type), iconColor, 26, painter->device()->devicePixelRatioF()));

    const QFont titleFont = unread ? Theme::font(TextStyle::Headline) : Theme::font(TextStyle::Subheadline);
    painter->setFont(titleFont);
    painter->setPen(Color::ztlText(a));
    // The text is elided with the font it is drawn in, not with the one rowLayout() measured,
    // because the two differ for a read row.
    painter->drawText(l.title, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetricsF(titleFont).elidedText(rowText(n.title.value_or(u"—"_s)), Qt::ElideRight, l.title.width()));
    if (!l.message.isEmpty()) {
        const QFont f = Theme::font(TextStyle::Subheadline);
        painter->setFont(f);
        painter->setPen(Color::ztlTextSecondary(a));
        painter->drawText(l.message, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetricsF(f).elidedText(rowText(n.message), Qt::ElideRight, l.message.width()));
    }
    const QFont caption = Theme::font(TextStyle::Caption);
    painter->setFont(caption);
    // A copy of the secondary colour, made 70 % opaque to set the time apart from the message.
    QColor tertiary = Color::ztlTextSecondary(a);
    tertiary.setAlphaF(0.7f);
    painter->setPen(tertiary);
    painter->drawText(l.time, Qt::AlignLeft | Qt::AlignVCenter, relativeDateText(n.createdAt));
    if (unread) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(Color::ztlAccent(a));
        painter->drawEllipse(l.dot);
    }
    painter->restore();
}

QSize NotificationsDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const NotificationsModel*>(index.model());
    if (!model)
        return {};
    // Only vertical positions are read from this layout, and they depend on neither the width nor
    // the height given here. The minimum of 200 still keeps the text width positive: 75 px for an
    // unread row.
    const RowLayout l = rowLayout(QRect(0, 0, std::max(option.rect.width(), 200), 1000), model->at(index.row()));
    // The taller of text and icon decides. With title, message and time lines of 20, 18 and 15 px,
    // the time ends at 14 + 20 + 4 + 18 + 4 + 15 = 75, and the row is 99 high. The icon ends at
    // 42, so no row is lower than 66.
    const qreal bottom = std::max(l.time.bottom(), l.icon.bottom()) + kPadding + kSpacing;
    // Font heights can be fractional; rounding up keeps the last part of a pixel inside the row.
    return QSize(option.rect.width(), int(std::ceil(bottom)));
}

} // namespace notifications

using notifications::Filter;
using notifications::NotificationsController;

namespace {

// The rows take the viewport's width; a width change lays them out again (heights differ).
class NotificationsList : public QListView {
public:
    using QListView::QListView;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QListView::resizeEvent(event);
        // The layout is delayed until control returns to the event loop, so several resizes in a
        // row can share one.
        scheduleDelayedItemsLayout();
    }
};

// Takes untranslated texts and localizes them here. The short label is what the button shows,
// while the fuller text serves as both its accessible name and its tooltip.
QToolButton* toolbarButton(const QString& symbol, const QString& label, const QString& accessible, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(localized(label));
    b->setAccessibleName(localized(accessible));
    b->setToolTip(localized(accessible));
    b->setIcon(Icons::icon(symbol, ThemeColor::Accent, 18));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setFont(Theme::font(TextStyle::Footnote, QFont::DemiBold));
    b->setFocusPolicy(Qt::StrongFocus);
    Theme::setStyleRole(*b, StyleRole::Plain);
    ringWhenFocused(*b, 8);
    return b;
}

} // namespace

// Builds the widgets, connects them to the controller and draws the first state. The controller,
// the model and the widgets have Qt parents, so they are destroyed with the view.
NotificationsView::NotificationsView(Services& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_controller(new NotificationsController(services.api, services.broadcasts, this)),
      m_model(new notifications::NotificationsModel(this))
{
    setObjectName(u"NotificationsView"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(16, 10, 12, 0);
    auto* title = new QLabel(localized(u"Notificări"_s), this);
    title->setFont(Theme::font(TextStyle::Title2, QFont::Bold));
    top->addWidget(title, 1);
    m_markAll = toolbarButton(u"checkmark.circle"_s, u"Marchează tot"_s, u"Marchează tot ca citit"_s, this);
    m_markAll->setObjectName(u"markAllRead"_s);
    connect(m_markAll, &QToolButton::clicked, m_controller, &NotificationsController::markAllRead);
    m_deleteRead = toolbarButton(u"trash"_s, u"Șterge cititele"_s, u"Șterge notificările citite"_s, this);
    m_deleteRead->setObjectName(u"deleteRead"_s);
    connect(m_deleteRead, &QToolButton::clicked, m_controller, &NotificationsController::deleteRead);
    top->addWidget(m_markAll);
    top->addWidget(m_deleteRead);
    column->addLayout(top);

    // The filter: two segments on their track.
    auto* filterBar = new QWidget(this);
    auto* filterRow = new QHBoxLayout(filterBar);
    filterRow->setContentsMargins(16, 6, 16, 6);
    auto* picker = new SegmentedChoice(localized(u"Filtru"_s), filterBar);
    picker->setObjectName(u"filter"_s);
    picker->setAttribute(Qt::WA_StyledBackground);
    Theme::setStyleRole(*picker, StyleRole::Segments);
    picker->row()->setContentsMargins(3, 3, 3, 3);
    picker->row()->setSpacing(3);
    const QStringList labels{localized(u"Toate"_s), localized(u"Necitite"_s)};
    // The position of a label becomes its button id, and the click handler below casts that id to
    // Filter. The labels must therefore keep the order of the enum: 0 is All, 1 is Unread.
    for (int i = 0; i < labels.size(); ++i) {
        QPushButton* b = picker->addSegment(labels[i], i);
        b->setObjectName(u"filter"_s + QString::number(i));
        b->setChecked(i == 0);
        b->setMinimumHeight(30);
        // With the Ignored policy the length of a label does not affect the width its segment
        // gets.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        b->setFont(Theme::font(TextStyle::Footnote, QFont::DemiBold));
        Theme::setStyleRole(*b, StyleRole::Segment);
        ringWhenFocused(*b, 7);
        m_segments.append(b);
    }
    connect(picker->group(), &QButtonGroup::idClicked, this, [this](int id) { m_controller->setFilter(Filter(id)); });
    filterRow->addWidget(picker, 1);
    // Beside the filter: the bar above is full at 420 px with its two text buttons.
    m_reload = new RefreshButton(this, [this] { m_controller->load(); }, filterBar);
    filterRow->addWidget(m_reload);
    column->addWidget(filterBar);

    m_area = new QStackedWidget(this);
    // This page must stay the first one added, because refresh() selects it by index 0.
    m_area->addWidget(loadingStateView(m_area));
    // One page serves both the error and the empty state; refresh() puts the fitting child into
    // it.
    m_holder = new QWidget(m_area);
    new QVBoxLayout(m_holder);
    m_area->addWidget(m_holder);
    m_list = new NotificationsList(m_area);
    m_list->setObjectName(u"notificationsList"_s);
    m_list->setAccessibleName(localized(u"Notificări"_s));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new notifications::NotificationsDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are laid out in batches, with events handled in between, so a long list does not block
    // the window.
    m_list->setLayoutMode(QListView::Batched);
    m_list->setSpacing(0);
    m_list->viewport()->setAutoFillBackground(false);
    // Without this policy the list would not emit the signal connected next.
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QListView::customContextMenuRequested, this, [this](QPoint at) {
        // The point is in viewport coordinates, which is what indexAt() expects, and so it is also
        // the viewport that maps it to the screen.
        const QModelIndex index = m_list->indexAt(at);
        if (index.isValid())
            showRowMenu(index.row(), m_list->viewport()->mapToGlobal(at));
    });
    connect(m_list, &QListView::activated, this, [this](const QModelIndex& index) { activateRow(index.row()); });
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { activateRow(index.row()); });
    m_area->addWidget(m_list);
    column->addWidget(m_area, 1);

    // The keyboard's way to the row menu, beside the right click.
    auto* menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), m_list, nullptr, nullptr, Qt::WidgetShortcut);
    connect(menuKey, &QShortcut::activated, this, [this] {
        // There is no pointer position to use here, so the menu opens at the centre of the current
        // row. An empty list has no current row, and the key then does nothing.
        const QModelIndex index = m_list->currentIndex();
        if (index.isValid())
            showRowMenu(index.row(), m_list->viewport()->mapToGlobal(m_list->visualRect(index).center()));
    });
    connect(m_controller, &NotificationsController::listChanged, this, [this] {
        // The model gets the filtered rows, while the count comes from the whole list. With 5
        // notifications of which 2 are unread, choosing the unread filter leaves 2 rows and still
        // reports 2.
        m_model->setNotifications(m_controller->state().visible());
        emit unreadCountChanged(m_controller->state().unreadCount());
    });
    connect(m_controller, &NotificationsController::changed, this, &NotificationsView::refresh);
    connect(m_controller, &NotificationsController::told, this, [this](const QString& text) { announce(*this, text); });
    // Nothing was requested yet, so this shows the loading page.
    refresh();
    // The tab's badge shows the unread count before the list was ever opened.
    QTimer::singleShot(0, m_controller, &NotificationsController::load);
}

void NotificationsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Showing the tab again reloads it. Rows already held stay visible meanwhile, since only the
    // first load has the Loading phase.
    m_controller->load();
}

void NotificationsView::refresh()
{
    const auto& s = m_controller->state();
    m_reload->setRefreshing(s.refreshing);
    m_markAll->setEnabled(s.anyUnread());
    m_deleteRead->setEnabled(s.anyRead());
    auto replaceHolder = [this](QWidget* child) {
        auto* layout = m_holder->layout();
        while (auto* item = layout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        layout->addWidget(child);
        m_area->setCurrentWidget(m_holder);
    };
    // The cases are tried in order, and the first two need an empty list. A reload that fails over
    // existing rows thus leaves them on screen.
    if (s.phase == LoadPhase::Loading && s.notifs.isEmpty()) {
        m_area->setCurrentIndex(0);
    } else if (s.error && s.notifs.isEmpty()) {
        auto* error = errorStateView(*s.error, [this] { m_controller->load(); });
        error->setObjectName(u"notificationsError"_s);
        replaceHolder(error);
    } else if (m_model->rowCount() == 0) {
        // The row count is the filtered one, so this page also appears when notifications exist
        // but all are read. The text then speaks of unread ones only.
        const bool unreadOnly = s.filter == Filter::Unread;
        auto* empty = new EmptyStateView(u"bell.slash"_s, localized(u"Nicio notificare"_s),
                                         localized(unreadOnly ? u"Nu ai notificări necitite."_s : u"Notificările tale vor apărea aici."_s));
        empty->setObjectName(u"notificationsEmpty"_s);
        replaceHolder(empty);
    } else {
        m_area->setCurrentWidget(m_list);
    }
}

void NotificationsView::showRowMenu(int row, QPoint globalPos)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // A copy, because the actions run later and a reload may have replaced or moved the rows while
    // the menu was open.
    const AppNotification n = m_model->at(row);
    auto* menu = new QMenu(this);
    menu->setObjectName(u"notificationMenu"_s);
    auto* remove = menu->addAction(Icons::icon(u"trash", ThemeColor::Danger, 18), localized(u"Șterge notificarea"_s));
    remove->setObjectName(u"deleteNotification"_s);
    connect(remove, &QAction::triggered, m_controller, [this, n] { m_controller->deleteNotification(n); });
    // A read notification offers nothing more: the service has no request that marks unread.
    if (!n.wasRead()) {
        auto* read = menu->addAction(Icons::icon(u"envelope", ThemeColor::Accent, 18), localized(u"Marchează ca citită"_s));
        read->setObjectName(u"markRead"_s);
        // Being chosen from the menu, this write passes an outcome text, which is announced after
        // the reload that follows it.
        connect(read, &QAction::triggered, m_controller,
                [this, n] { m_controller->markRead(n, localized(u"Marcată ca citită"_s)); });
    }
    popupMenuAt(menu, m_list, globalPos);
}

void NotificationsView::activateRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Copied before the hub is opened, so the id marked as read below is that of the activated row
    // whatever happens to the model.
    const AppNotification n = m_model->at(row);
    // A row that opens nothing says where its actions are.
    if (!notifications::opensSharedHub(n))
        return announce(*m_list, notifications::actionsHint(n));
    m_services.navigator.open(*this, SharedHubInputs{});
    // Marked without an outcome text, so nothing is announced over the opened hub. A row already
    // read sends no request.
    if (!n.wasRead())
        m_controller->markRead(n);
}

} // namespace ztl
