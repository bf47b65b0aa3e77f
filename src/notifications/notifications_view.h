#pragma once

#include "models/dashboard.h"
#include "ui/ranged_list_model.h"

#include <QStyledItemDelegate>
#include <QWidget>

class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace ztl {

class RefreshButton;
struct Services;

namespace notifications {

class NotificationsController;

// How the row's actions are reached, as a screen reader says it: by the row menu's key.
QString actionsHint(const AppNotification& n);

// The rows of the list, moved from one list to the next in ranges.
class NotificationsModel : public RangedListModel {
    Q_OBJECT
public:
    enum Role { NotificationRole = Qt::UserRole + 1 };
    using RangedListModel::RangedListModel;
    void setNotifications(QList<AppNotification> next);
    const AppNotification& at(int row) const { return m_rows.at(row); }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<AppNotification> m_rows;
};

// One card per row: the type's symbol (accent when unread), the title (bold when unread), the
// message, the time, and the unread dot. Texts are cut to the card's width.
class NotificationsDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace notifications

// The notifications tab: the filter and the toolbar above the list, the row menu (delete, and
// on an unread row mark read), a "PARTNER" row that opens the joint-workout hub. Loads each
// time it is shown and on F5.
class NotificationsView : public QWidget {
    Q_OBJECT
public:
    explicit NotificationsView(Services& services, QWidget* parent = nullptr);

    notifications::NotificationsController& controller() const { return *m_controller; }
    QListView* list() const { return m_list; }
    // The row menu of the visible row (what a right click opens).
    void showRowMenu(int row, QPoint globalPos);
    void activateRow(int row);

signals:
    // The unread notifications of the whole list, after every load.
    void unreadCountChanged(qsizetype count);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    Services& m_services;
    notifications::NotificationsController* m_controller;
    notifications::NotificationsModel* m_model;
    QStackedWidget* m_area;
    QWidget* m_holder;
    QListView* m_list;
    RefreshButton* m_reload;
    QToolButton* m_markAll;
    QToolButton* m_deleteRead;
    QList<QPushButton*> m_segments;
};

} // namespace ztl
