/*
 * Holds the notification list, its filter and its load phase, and follows each successful write
 * with a full reload. Loads and writes meet in fetch(), which replaces the list on success and
 * keeps the old one on failure. listChanged goes out before changed, so a listener that fills an
 * item model on the first finds it filled when it redraws on the second.
 */
#include "notifications/notifications_controller.h"

#include "platform/broadcasts.h"

using namespace Qt::StringLiterals;

namespace ztl::notifications {

QString iconName(const std::optional<QString>& type)
{
    if (!type)
        return u"bell.fill"_s;
    // Built once, on the first call that has a type. The keys are upper case like the looked-up
    // text, so "pr" and "PR" both give "trophy.fill".
    static const QHash<QString, QString> symbols{
        {u"WORKOUT"_s, u"dumbbell.fill"_s},
        {u"APPROVAL"_s, u"person.badge.shield.checkmark.fill"_s},
        {u"ASSIGN"_s, u"person.badge.shield.checkmark.fill"_s},
        {u"NOTE"_s, u"note.text"_s},
        {u"INFO"_s, u"info.circle.fill"_s},
        {u"PR"_s, u"trophy.fill"_s},
        {u"SESSION"_s, u"checkmark.seal.fill"_s},
        {u"MEASUREMENT"_s, u"ruler.fill"_s},
        {u"STREAK"_s, u"flame.fill"_s},
        {u"WEEKLY"_s, u"chart.bar.fill"_s},
    };
    return symbols.value(type->toUpper(), u"bell.fill"_s);
}

bool opensSharedHub(const AppNotification& n)
{
    return n.type == u"PARTNER"_s;
}

QList<AppNotification> NotificationsState::visible() const
{
    if (filter != Filter::Unread)
        return notifs;
    QList<AppNotification> unread;
    for (const AppNotification& n : notifs) {
        if (!n.wasRead())
            unread.append(n);
    }
    return unread;
}

bool NotificationsState::anyUnread() const
{
    return std::ranges::any_of(notifs, [](const AppNotification& n) { return !n.wasRead(); });
}

bool NotificationsState::anyRead() const
{
    return std::ranges::any_of(notifs, [](const AppNotification& n) { return n.wasRead(); });
}

qsizetype NotificationsState::unreadCount() const
{
    return std::ranges::count_if(notifs, [](const AppNotification& n) { return !n.wasRead(); });
}

NotificationsController::NotificationsController(APIClient& api, Broadcasts& broadcasts, QObject* parent)
    : QObject(parent), m_api(api), m_broadcasts(broadcasts)
{
}

void NotificationsController::load()
{
    fetch({});
}

void NotificationsController::fetch(std::function<void()> then)
{
    m_state.error.reset();
    // Only the wait for the first reply counts as Loading. After a failed first load the phase is
    // Failed, so a retry already counts as refreshing.
    m_state.refreshing = m_state.phase != LoadPhase::Loading;
    notificationsList(m_api, this, [this, then = std::move(then)](Result<NotificationsResponse> r) {
        m_state.refreshing = false;
        if (r) {
            // A successful reply without a list empties the rows, the same as an empty list.
            m_state.notifs = std::move(r->notifications).value_or(QList<AppNotification>());
            emit listChanged();
        } else {
            m_state.error = r.error().errorDescription();
        }
        m_state.phase = r ? LoadPhase::Ready : LoadPhase::Failed;
        emit changed();
        // Runs after a failed reload too: the write before it had succeeded, so its broadcast and
        // outcome still go out.
        if (then)
            then();
    });
    emit changed();
}

void NotificationsController::setFilter(Filter filter)
{
    if (m_state.filter == filter)
        return;
    m_state.filter = filter;
    // No request is needed, as visible() filters the rows already held.
    emit listChanged();
    emit changed();
}

void NotificationsController::afterWrite(Result<Sent> result, const QString& outcome)
{
    if (!result)
        return;
    fetch([this, outcome] {
        m_broadcasts.post(broadcast::notificationsChanged);
        if (!outcome.isEmpty())
            emit told(outcome);
    });
}

void NotificationsController::markAllRead()
{
    notificationsRead(m_api, Target::all(), this, [this](Result<Sent> r) { afterWrite(std::move(r)); });
}

void NotificationsController::deleteRead()
{
    notificationsDelete(m_api, Target::read(), this, [this](Result<Sent> r) { afterWrite(std::move(r)); });
}

void NotificationsController::markRead(const AppNotification& n, const QString& outcome)
{
    notificationsRead(m_api, Target::one(n.id), this,
                      [this, outcome](Result<Sent> r) { afterWrite(std::move(r), outcome); });
}

void NotificationsController::deleteNotification(const AppNotification& n)
{
    notificationsDelete(m_api, Target::one(n.id), this, [this](Result<Sent> r) { afterWrite(std::move(r)); });
}

} // namespace ztl::notifications
