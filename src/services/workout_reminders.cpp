/*
 * Turns the day's scheduled workouts into local notifications due 15 minutes before the start.
 * schedule settles permission first, then replaceAll removes the pending reminders and adds those
 * dueRequests works out; withdraw removes pending and shown ones. The answers arrive through
 * callbacks, so the notifications and the clock, held by reference, must outlive them, while the
 * workouts are copied. The push hand-over is one function shared by the process, run once
 * permission is there.
 */
#include "services/workout_reminders.h"

#include "core/formatters.h"
#include "core/number_text.h"
#include "platform/clock.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace ztl::reminders {

namespace {

std::function<void()>& pushHandOver()
{
    static std::function<void()> handOver;
    return handOver;
}

void handOver()
{
    if (pushHandOver())
        pushHandOver()();
}

QString reminderBody(const Workout& w, TimeOfDay time)
{
    const QString name = w.title && !w.title->isEmpty() ? *w.title : u"Antrenament"_s;
    return u"„"_s + name + u"” începe la "_s + QString::number(time.hour) + u':'
           + QString::number(time.minute).rightJustified(2, u'0') + u". Mai ai 15 minute. 💪"_s;
}

void replaceAll(LocalNotifications& notifications, const QList<Workout>& workouts, const Clock& clock,
                QObject* context, std::function<void()> done)
{
    notifications.pendingIdentifiers(context, [&notifications, workouts, &clock, done = std::move(done)](const QStringList& ids) {
        for (const QString& id : ids) {
            // Removing first drops reminders of workouts since moved or cancelled; ids without the
            // prefix belong to others and stay.
            if (id.startsWith(identifierPrefix))
                notifications.remove(id);
        }
        // The time is read here, when the pending list has arrived, so the delays count from the
        // moment of adding.
        for (const LocalNotificationRequest& request : dueRequests(workouts, clock.now()))
            notifications.add(request);
        if (done)
            done();
    });
}

} // namespace

QString dayKey(QDate date)
{
    return date.toString(u"yyyy-MM-dd"_s);
}

std::optional<QString> normalizedDay(const std::optional<QString>& text)
{
    if (const auto date = parseServerDate(text.value_or(QString())))
        return dayKey(date->date());
    return std::nullopt;
}

std::optional<TimeOfDay> parseTime(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    // Pieces that are not integers are dropped and numbers after the second ignored: "18:30:00"
    // gives 18:30, while "18" alone gives nothing.
    QList<qint64> numbers;
    for (const QString& piece : text->split(u':', Qt::SkipEmptyParts)) {
        if (const auto n = parseIntegerText(piece))
            numbers.append(*n);
    }
    if (numbers.size() < 2)
        return std::nullopt;
    if (numbers[0] < 0 || numbers[0] > 23 || numbers[1] < 0 || numbers[1] > 59)
        return std::nullopt;
    return TimeOfDay{int(numbers[0]), int(numbers[1])};
}

QList<LocalNotificationRequest> dueRequests(const QList<Workout>& workouts, const QDateTime& now)
{
    QList<LocalNotificationRequest> requests;
    const QString today = dayKey(now.date());
    for (const Workout& w : workouts) {
        if (w.status != u"SCHEDULED"_s || normalizedDay(w.workoutDate) != today)
            continue;
        const auto time = parseTime(w.workoutTime);
        if (!time)
            continue;
        const QDateTime start(now.date(), QTime(time->hour, time->minute));
        if (!start.isValid())
            continue;
        // A start at 18:30 gives 18:15; at 17:00 that is 4500 seconds away, and from 18:15 on the
        // workout is skipped. The 900 seconds must match the 15 minutes named in reminderBody.
        const QDateTime remindAt = start.addSecs(-900);
        if (remindAt <= now)
            continue;
        LocalNotificationRequest r;
        r.identifier = identifierPrefix + QString::number(w.id);
        r.title = u"Antrenament programat"_s;
        r.body = reminderBody(w, *time);
        r.sound = true;
        r.afterSeconds = int(now.secsTo(remindAt));
        // A workout listed twice keeps one request, the later data in the earlier place.
        const auto same = std::ranges::find(requests, r.identifier, &LocalNotificationRequest::identifier);
        if (same != requests.end())
            *same = r;
        else
            requests.append(r);
    }
    return requests;
}

void schedule(LocalNotifications& notifications, const QList<Workout>& workouts, const Clock& clock, QObject* context,
              std::function<void()> done)
{
    notifications.authorization(context, [&notifications, workouts, &clock, context, done = std::move(done)](NotificationAuthorization status) mutable {
        switch (status) {
        case NotificationAuthorization::Denied:
            // Pending reminders stay as they are, but done still runs so the caller is not left
            // waiting.
            if (done)
                done();
            return;
        case NotificationAuthorization::NotDetermined:
            notifications.requestAuthorization(context, [&notifications, workouts, &clock, context, done = std::move(done)](bool granted) mutable {
                if (granted)
                    handOver();
                // Runs after a refusal too, so the pending set still follows the workouts and done
                // is called; only the hand-over depends on the grant.
                replaceAll(notifications, workouts, clock, context, std::move(done));
            });
            return;
        case NotificationAuthorization::Authorized:
        case NotificationAuthorization::Provisional:
        case NotificationAuthorization::Ephemeral:
            handOver();
            break;
        }
        replaceAll(notifications, workouts, clock, context, std::move(done));
    });
}

void withdraw(LocalNotifications& notifications, QObject* context)
{
    notifications.pendingIdentifiers(context, [&notifications](const QStringList& ids) {
        for (const QString& id : ids) {
            if (id.startsWith(identifierPrefix))
                notifications.remove(id);
        }
    });
    // Shown notifications are asked for separately from pending ones and carry workout titles too,
    // so both lists are searched.
    notifications.delivered(context, [&notifications](const QStringList& ids) {
        for (const QString& id : ids) {
            if (id.startsWith(identifierPrefix))
                notifications.remove(id);
        }
    });
}

void setPushHandOver(std::function<void()> handOver)
{
    pushHandOver() = std::move(handOver);
}

} // namespace ztl::reminders
