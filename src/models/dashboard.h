#pragma once

#include "models/workout.h"

namespace ztl {

// Set counts of the workout under way. Lenient: each count is a whole number or integer
// text, anything else leaves it absent; only a non-object fails.
struct ActiveProgress {
    std::optional<qint64> total;
    std::optional<qint64> done;

    static Decoded<ActiveProgress> fromJson(const QJsonValue& v);
    bool operator==(const ActiveProgress&) const = default;
};

struct DashboardStats {
    std::optional<double> weight;
    std::optional<double> weightDelta;
    std::optional<qint64> monthDone;
    std::optional<qint64> monthPrev;
    std::optional<qint64> prCount;

    static Decoded<DashboardStats> fromJson(const QJsonValue& v);
    bool operator==(const DashboardStats&) const = default;
};

// The client's goal; the three values travel as decimal text.
struct DashboardGoal {
    qint64 id = 0;
    std::optional<QString> title;
    std::optional<QString> startValue;
    std::optional<QString> currentValue;
    std::optional<QString> targetValue;
    std::optional<QString> unit;
    std::optional<QString> deadline;

    static Decoded<DashboardGoal> fromJson(const QJsonValue& v);
    bool operator==(const DashboardGoal&) const = default;

    // How far current has moved from start towards target, 0...100; 0 when a value is
    // missing or unreadable. Works for falling goals too.
    double progressPercent() const;
    // Target minus current, sign kept; absent when either is missing or unreadable.
    std::optional<double> remaining() const;
};

struct CoachNote {
    std::optional<QString> content;
    std::optional<QString> createdAt;

    static Decoded<CoachNote> fromJson(const QJsonValue& v);
    bool operator==(const CoachNote&) const = default;
};

// The reply of dashboard. Lenient per key: a key that fails its own rules is dropped and
// the rest stays; only a non-object fails.
struct DashboardResponse {
    std::optional<QList<Workout>> inProgress;
    std::optional<QList<Workout>> today;
    std::optional<QList<Workout>> upcoming;
    std::optional<QList<Workout>> completed;
    std::optional<Workout> activeWorkout;
    std::optional<ActiveProgress> activeProgress;
    std::optional<Workout> plan;
    std::optional<DashboardStats> stats;
    std::optional<DashboardGoal> goal;
    std::optional<CoachNote> coachNote;
    std::optional<QString> heroBg;

    static Decoded<DashboardResponse> fromJson(const QJsonValue& v);
};
// Whether two replies hold the same, each workout whole (sameContent).
bool sameContent(const DashboardResponse& a, const DashboardResponse& b);

// Lists use id as the row identity.
struct AppNotification {
    qint64 id = 0;
    std::optional<qint64> userID;
    std::optional<QString> type;
    std::optional<QString> title;
    std::optional<QString> message;
    std::optional<QString> link;
    std::optional<qint64> isRead;
    std::optional<QString> createdAt;
    std::optional<QString> readAt;

    static Decoded<AppNotification> fromJson(const QJsonValue& v);
    bool operator==(const AppNotification&) const = default;

    // The flag as the screens read it: absent or 0 is unread.
    bool wasRead() const { return isRead.value_or(0) != 0; }
};

// The reply of notifications_list.
struct NotificationsResponse {
    std::optional<QList<AppNotification>> notifications;
    std::optional<qint64> unread;

    static Decoded<NotificationsResponse> fromJson(const QJsonValue& v);
    bool operator==(const NotificationsResponse&) const = default;
};

// The reply of notifications_read and notifications_delete: only whether it decodes counts.
struct NotificationWriteReply {
    std::optional<bool> success;

    static Decoded<NotificationWriteReply> fromJson(const QJsonValue& v);
};

} // namespace ztl
