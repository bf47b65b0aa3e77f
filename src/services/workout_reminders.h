#pragma once

#include "models/workout.h"
#include "platform_gui/local_notifications.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace ztl {
class Clock;
}

// The local reminders of today's scheduled workouts, fifteen minutes before each starts. No
// state of their own: every home load replaces the pending "workout-" requests by the ones
// still due, and a sign-out withdraws them.
namespace ztl::reminders {

inline constexpr QLatin1StringView identifierPrefix{"workout-"};

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    bool operator==(const TimeOfDay&) const = default;
};

// "yyyy-MM-dd" in ASCII Gregorian digits.
QString dayKey(QDate date);
// The day of a server date or date-time text; none when it reads as neither.
std::optional<QString> normalizedDay(const std::optional<QString>& text);
// The first two numeric pieces between colons as hour and minute, each in range.
std::optional<TimeOfDay> parseTime(const std::optional<QString>& text);

// The requests due for these workouts at `now`: scheduled today, with a time whose reminder
// is still ahead; one per workout (a workout listed twice keeps its first place).
QList<LocalNotificationRequest> dueRequests(const QList<Workout>& workouts, const QDateTime& now);

// Asks for the permission when it was never asked, stops when it is denied, removes every
// pending "workout-" request (others stay) and adds the due ones. `done` runs at the end on
// `context`, whatever happened.
void schedule(LocalNotifications& notifications, const QList<Workout>& workouts, const Clock& clock,
              QObject* context, std::function<void()> done = {});
// Removes every pending and shown "workout-" request.
void withdraw(LocalNotifications& notifications, QObject* context);

// What an authorised run hands to the push side (the application installs it: the push
// registrar and its notification delegate live there).
void setPushHandOver(std::function<void()> handOver);

} // namespace ztl::reminders
