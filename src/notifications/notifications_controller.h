#pragma once

#include "models/dashboard.h"
#include "notifications/notifications_operations.h"
#include "ui/load_phase.h"

#include <QObject>

#include <functional>
#include <optional>

namespace ztl {
class APIClient;
class Broadcasts;
}

namespace ztl::notifications {

// The symbol of a notification's type (upper-cased), "bell.fill" for any other or none.
QString iconName(const std::optional<QString>& type);
// Only a type written exactly "PARTNER" opens the joint-workout hub.
bool opensSharedHub(const AppNotification& n);

enum class Filter { All = 0, Unread = 1 };

struct NotificationsState {
    QList<AppNotification> notifs; // as the service sent them
    LoadPhase phase = LoadPhase::Loading; // until the first load ends
    bool refreshing = false;       // a later load runs
    std::optional<QString> error;  // of the last load; shown only while notifs is empty
    Filter filter = Filter::All;

    // The rows under the filter, in the service's order.
    QList<AppNotification> visible() const;
    // Over the whole list, whatever the filter hides.
    bool anyUnread() const;
    bool anyRead() const;
    qsizetype unreadCount() const;
};

// The notifications tab: every write reloads the whole list after it succeeded and then posts
// "ztlNotificationsChanged"; a failed write changes nothing. There is no busy flag: repeated
// presses send repeated requests, the last reply to arrive wins.
class NotificationsController : public QObject {
    Q_OBJECT
public:
    NotificationsController(APIClient& api, Broadcasts& broadcasts, QObject* parent = nullptr);

    const NotificationsState& state() const { return m_state; }

    void load();
    void setFilter(Filter filter);
    void markAllRead();
    void deleteRead();
    // `outcome` is told once the list shows the change (a choice the person made).
    void markRead(const AppNotification& n, const QString& outcome = {});
    void deleteNotification(const AppNotification& n);

signals:
    void changed();
    // Only when the filter or the list changed, for the item model.
    void listChanged();
    // A write's outcome, to be said.
    void told(const QString& text);

private:
    void fetch(std::function<void()> then);
    void afterWrite(Result<Sent> result, const QString& outcome = {});

    APIClient& m_api;
    Broadcasts& m_broadcasts;
    NotificationsState m_state;
};

} // namespace ztl::notifications
