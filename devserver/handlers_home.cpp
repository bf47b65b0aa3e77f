// The home and the notifications: dashboard, notifications_list, notifications_read and
// notifications_delete.
//
// The dashboard is built for each request from what the service holds for the signed-in user
// (a trainer in personal mode is their own client): the workouts workouts_list shows them, the
// weights of progress_data, the free workout free_active names, and the sets of the active
// workout's open session. The notifications of an account that notifications.json names are
// that file's, in its order (its dates relative to the reset, "{now-45m}"); every other account gets its own
// sample notifications at the first request after a reset, one of every type, read and unread.
#include "handlers.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ztl::dev {

namespace {

// A nested answer counts only when its status is 200. A failed one becomes an empty object, so the
// dashboard's lookups on it yield false, 0 or an empty array instead of the error's body.
QJsonObject objectReply(const Reply& reply)
{
    return reply.status == 200 ? QJsonDocument::fromJson(reply.body).object() : QJsonObject();
}

// Keeps the yyyy-MM-dd part, so "2024-05-03 18:00:00" and "2024-05-03" give the same day. In that
// form, text order is date order, which lets the dashboard compare days with == and >.
QString dayOf(const QJsonObject& w)
{
    return w.value(u"workout_date"_s).toString().left(10);
}

// The flag may be stored as true or as the number 1. Both tests are needed: toBool() gives false
// for a number and toInteger() gives 0 for a boolean.
bool isFree(const QJsonObject& w)
{
    const QJsonValue v = w.value(u"is_free"_s);
    return v.toBool() || v.toInteger() == 1;
}

// The home's greeting picture: drawn here (a sunrise over a running track), as the sample has
// no pictures of its own.
const QString heroPrefix = u"/uploads/hero/"_s;
// Has no leading slash, as this is the form sent in `hero_bg`; the file handler puts the slash in
// front before comparing it with the request's path.
const QString heroPicturePath = u"uploads/hero/home.jpg"_s;

// Paints the picture anew on each call and returns it as JPEG bytes; nothing is cached or written
// to disk.
QByteArray heroPicture()
{
    QImage image(840, 320, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 320);
    sky.setColorAt(0, QColor(0xF9, 0x8B, 0x3C));
    sky.setColorAt(0.55, QColor(0xF6, 0xC1, 0x6A));
    sky.setColorAt(1, QColor(0x2E, 0x7D, 0x6B));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 244, 214, 220));
    p.drawEllipse(QPointF(620, 170), 70, 70);
    p.setBrush(QColor(0xB4, 0x4A, 0x2C));
    p.drawRect(0, 230, 840, 90);
    // The lane lines spread slightly to the right, 22 pixels apart at the left edge and 26 at the
    // right: lane 0 runs from y 245 to 235, lane 3 from 311 to 313.
    p.setPen(QPen(QColor(255, 255, 255, 200), 4));
    for (int lane = 0; lane < 4; ++lane)
        p.drawLine(QPointF(0, 245 + lane * 22), QPointF(840, 235 + lane * 26));
    // The painter has to let go of the image before it is encoded; otherwise it would still be
    // active on it while jpeg() reads it.
    p.end();
    return jpeg(image);
}

// Answers the home and notification requests. The dashboard is computed from other stores each
// time; the only state kept here is the notification lists and the id counter, which reset() and
// the first request of an account fill.
class Home {
public:
    Home(DevServer& server, std::shared_ptr<PlannedWorkouts> planned, std::shared_ptr<SessionStore> sessions)
        : m_server(server), m_planned(std::move(planned)), m_sessions(std::move(sessions))
    {
    }

    // Rebuilds the notifications from the sample data. Lists generated for other accounts are
    // dropped too, so those accounts get new samples at their next notification request.
    void reset()
    {
        m_notifications.clear();
        const QDateTime now = QDateTime::currentDateTime();
        const QJsonArray stored =
            m_server.data().files.value(u"notifications"_s).object().value(u"notifications"_s).toArray();
        // A first pass over all entries moves the counter past the highest stored id, before any
        // id is handed out. With a stored id of 80010 the next one is 80011. Merged with the loop
        // below, a generated id could equal one further down the file.
        for (const QJsonValue& v : stored)
            m_nextId = std::max(m_nextId, v[u"id"_s].toInteger() + 1);
        for (const QJsonValue& v : stored) {
            QJsonObject n = v.toObject();
            // isDouble() is true for any JSON number, so numeric ids are kept; a missing id or one
            // written as text is replaced.
            if (!n.value(u"id"_s).isDouble())
                n.insert(u"id"_s, m_nextId++);
            // Every entry is resolved against the one `now` taken above, so the distances between
            // relative dates stay exact.
            if (n.value(u"created_at"_s).isString())
                n.insert(u"created_at"_s, resolveDay(n.value(u"created_at"_s).toString(), now));
            // Appending keeps the order of the file within each account. An entry without a
            // `user_id` lands under 0, the key notificationsOf() uses for a request without an
            // account.
            m_notifications[n.value(u"user_id"_s).toInteger()].append(n);
        }
    }

    // Sorts the user's workouts into lists in one pass, then adds the active workout, the next
    // plan, the weight figures and the fixed texts. Keys such as `active_workout`, `plan` and
    // `goal` are present only when there is something to put in them.
    Reply dashboard(RequestContext& ctx)
    {
        const QJsonArray workouts = m_planned->listedWorkouts(ctx);
        // These two go through the server's own handlers with the same context, so the dashboard
        // shows the figures those actions would give this user.
        const QJsonObject progress = objectReply(m_server.answerAs(u"progress_data"_s, Method::Get, ctx));
        const QJsonObject free = objectReply(m_server.answerAs(u"free_active"_s, Method::Get, ctx));
        // 0 stands for "no free workout running", which keeps a free workout with a real id out of
        // the list below.
        const qint64 runningFree = free.value(u"active"_s).toBool() ? free.value(u"workout_id"_s).toInteger() : 0;
        const QDate today = QDate::currentDate();
        const QString todayKey = today.toString(u"yyyy-MM-dd"_s);

        QJsonArray inProgress, todays, upcoming, completed;
        qint64 monthDone = 0, monthPrev = 0;
        // addMonths() shortens the day where needed (31 March gives the last day of February), so
        // this is in the previous month whatever today's date. In January it falls in the previous
        // year, hence the year tests below.
        const QDate lastMonth = today.addMonths(-1);
        // The first matching branch wins: a workout in progress stays out of `today` even when
        // dated today, and a scheduled one from a past day enters no list.
        for (const QJsonValue& v : workouts) {
            const QJsonObject w = v.toObject();
            const QString status = w.value(u"status"_s).toString();
            const QString day = dayOf(w);
            if (status == u"IN_PROGRESS"_s) {
                // A free workout the service no longer runs cannot be continued: free_active
                // and the dashboard name the same one.
                if (!isFree(w) || w.value(u"id"_s).toInteger() == runningFree)
                    inProgress.append(w);
            }
            else if (day == todayKey && status != u"COMPLETED"_s)
                todays.append(w);
            else if (status == u"SCHEDULED"_s && day > todayKey)
                upcoming.prepend(w); // the list comes newest first; the soonest leads here
            // Stands apart from the chain above, none of whose branches takes a completed workout.
            // The list stops at 12 but the counting goes on: 15 completed this month give 12
            // entries and a `month_done` of 15.
            if (status == u"COMPLETED"_s) {
                if (completed.size() < 12)
                    completed.append(w);
                const QDate d = QDate::fromString(day, u"yyyy-MM-dd"_s);
                if (d.year() == today.year() && d.month() == today.month())
                    ++monthDone;
                else if (d.year() == lastMonth.year() && d.month() == lastMonth.month())
                    ++monthPrev;
            }
        }

        QJsonObject reply{{u"in_progress"_s, inProgress}, {u"today"_s, todays}, {u"upcoming"_s, upcoming},
                          {u"completed"_s, completed}};
        // With several workouts in progress, the first in the list is the active one, and its
        // progress is counted from its open session.
        if (!inProgress.isEmpty()) {
            const QJsonObject active = inProgress.first().toObject();
            reply.insert(u"active_workout"_s, active);
            reply.insert(u"active_progress"_s, setCounts(active.value(u"id"_s).toInteger()));
        }
        // The plan is the first scheduled workout, looking through today's before the upcoming
        // ones. The status is tested because `today` can hold other statuses; once `plan` is set,
        // later candidates are passed over.
        for (const QJsonArray& list : {todays, upcoming}) {
            for (const QJsonValue& v : list) {
                if (!reply.contains(u"plan"_s) && v.toObject().value(u"status"_s).toString() == u"SCHEDULED"_s)
                    reply.insert(u"plan"_s, v);
            }
        }

        QJsonObject stats{{u"month_done"_s, monthDone}, {u"month_prev"_s, monthPrev}, {u"pr_count"_s, 0}};
        const QJsonArray weights = progress.value(u"weights"_s).toArray();
        QString latest, first;
        double latestWeight = 0, firstWeight = 0;
        // Finds the newest and the oldest weighing by comparing the timestamps as text, so the
        // order of the list does not matter. On equal timestamps the entry met first stays.
        for (const QJsonValue& v : weights) {
            const QJsonObject m = v.toObject();
            const QString at = m.value(u"measured_at"_s).toString();
            // The weight is expected as text: toString() on a JSON number gives an empty string,
            // which becomes 0 and is skipped below, as are unreadable and negative values.
            const double kg = m.value(u"weight"_s).toString().toDouble();
            if (kg <= 0)
                continue;
            if (latest.isEmpty() || at > latest) {
                latest = at;
                latestWeight = kg;
            }
            if (first.isEmpty() || at < first) {
                first = at;
                firstWeight = kg;
            }
        }
        // Without a usable weighing, neither the weight figures nor the goal are sent. With 82.0
        // first and 79.5 latest, the delta is -2.5 and the goal runs from "82.0" over "79.5" to
        // the target "76.0". The goal's values are text with one decimal, the figures in `stats`
        // plain numbers.
        if (!latest.isEmpty()) {
            stats.insert(u"weight"_s, latestWeight);
            stats.insert(u"weight_delta"_s, latestWeight - firstWeight);
            reply.insert(u"goal"_s, QJsonObject{{u"id"_s, 1},
                                                {u"title"_s, u"Greutate țintă"_s},
                                                {u"start_value"_s, QString::number(firstWeight, 'f', 1)},
                                                {u"current_value"_s, QString::number(latestWeight, 'f', 1)},
                                                {u"target_value"_s, QString::number(firstWeight - 6, 'f', 1)},
                                                {u"unit"_s, u"kg"_s}});
        }
        reply.insert(u"stats"_s, stats);
        reply.insert(u"hero_bg"_s, heroPicturePath);
        if (ctx.role() == u"CLIENT"_s) {
            reply.insert(u"coach_note"_s,
                         QJsonObject{{u"content"_s, u"Bravo pentru săptămâna trecută! Azi ținem pauzele scurte."_s},
                                     {u"created_at"_s, QDateTime::currentDateTime().addDays(-1).toString(u"yyyy-MM-dd HH:mm:ss"_s)}});
        }
        return Reply::json(reply);
    }

    // Sends the account's list in its stored order, without sorting. A notification that has no
    // `is_read` counts as unread, since a missing value reads as 0.
    Reply list(RequestContext& ctx)
    {
        const QList<QJsonObject>& mine = notificationsOf(ctx);
        QJsonArray out;
        qint64 unread = 0;
        for (const QJsonObject& n : mine) {
            out.append(n);
            if (n.value(u"is_read"_s).toInt() == 0)
                ++unread;
        }
        return Reply::json({{u"notifications"_s, out}, {u"unread"_s, unread}});
    }

    // Marks one notification or, with `all`, every one in the account's list. An id that is not in
    // the list still gives success and changes nothing; one already read gets a new `read_at`.
    Reply read(RequestContext& ctx)
    {
        QList<QJsonObject>& mine = notificationsOf(ctx);
        const bool all = ctx.body.value(u"all"_s).toBool();
        const auto id = readId(ctx.body.value(u"id"_s));
        if (!all && !id)
            return Reply::error(400, u"Lipsește id-ul notificării."_s);
        const QString now = QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
        for (QJsonObject& n : mine) {
            // `all` must be tested first: `id` may be empty then, and the short circuit keeps it
            // from being dereferenced.
            if (all || n.value(u"id"_s).toInteger() == *id) {
                n.insert(u"is_read"_s, 1);
                n.insert(u"read_at"_s, now);
            }
        }
        return Reply::success();
    }

    // With `read` true, removes everything already read and ignores the id; otherwise removes the
    // one with that id. An unknown id is still a success, so repeating a delete does no harm.
    Reply remove(RequestContext& ctx)
    {
        QList<QJsonObject>& mine = notificationsOf(ctx);
        const bool read = ctx.body.value(u"read"_s).toBool();
        const auto id = readId(ctx.body.value(u"id"_s));
        if (!read && !id)
            return Reply::error(400, u"Lipsește id-ul notificării."_s);
        mine.removeIf([&](const QJsonObject& n) {
            return read ? n.value(u"is_read"_s).toInt() != 0 : n.value(u"id"_s).toInteger() == *id;
        });
        return Reply::success();
    }

private:
    // The sets of the workout's open session: all of them, and those ticked.
    QJsonObject setCounts(qint64 workoutId) const
    {
        // Both counts stay 0 when the workout has no open session, so the reply keeps its shape.
        qint64 total = 0, done = 0;
        if (const auto session = m_sessions->openSessionOf(workoutId)) {
            for (const QJsonValue& e : session->value(u"exercises"_s).toArray()) {
                for (const QJsonValue& set : e.toObject().value(u"sets"_s).toArray()) {
                    ++total;
                    if (set.toObject().value(u"status"_s).toString() == u"COMPLETED"_s)
                        ++done;
                }
            }
        }
        return {{u"total"_s, total}, {u"done"_s, done}};
    }

    // Returns the stored list itself, so changes made by read() and remove() last until the next
    // reset.
    QList<QJsonObject>& notificationsOf(RequestContext& ctx)
    {
        const qint64 user = ctx.account ? ctx.account->id : 0;
        // find() tells an account with no list yet from one whose list is empty. A user who
        // deletes everything keeps an empty list and does not get the samples back.
        auto it = m_notifications.find(user);
        if (it == m_notifications.end())
            it = m_notifications.insert(user, samples(user));
        return *it;
    }

    // One of every type, newest first; a lower-case "partner" that is no hub link.
    QList<QJsonObject> samples(qint64 user)
    {
        // `minutesAgo` counts back from the moment the samples are made; `read` is sent unchanged
        // as `is_read`, 0 or 1.
        struct Sample {
            const char16_t* type;
            const char16_t* title;
            const char16_t* message;
            int minutesAgo;
            int read;
        };
        // The rows must stay in order of rising age, as nothing sorts them later and the reply
        // follows this order.
        static const Sample table[] = {
            {u"WORKOUT", u"Antrenament nou", u"Antrenorul ți-a programat „Picioare + Abdomen” pentru mâine.", 12, 0},
            {u"PARTNER", u"Invitație la antrenament comun", u"Andrei te-a invitat la un antrenament comun.", 45, 0},
            {u"PR", u"Record personal!", u"Genuflexiuni: 100 kg × 5. Felicitări!", 90, 0},
            {u"STREAK", u"5 zile la rând", u"Ții ritmul: cinci zile de antrenament consecutive.", 180, 0},
            {u"NOTE", u"Mesaj de la antrenor", u"Nu uita de încălzire înainte de fiecare serie grea.", 300, 1},
            {u"SESSION", u"Antrenament finalizat", u"Ai terminat „Spate + Biceps” în 52 de minute.", 60 * 24, 1},
            {u"MEASUREMENT", u"Măsurători noi", u"Au fost adăugate măsurătorile de azi.", 60 * 26, 0},
            {u"WEEKLY", u"Rezumatul săptămânii", u"4 antrenamente, 18.450 kg ridicate.", 60 * 48, 1},
            {u"APPROVAL", u"Cont aprobat", u"Contul tău a fost aprobat de antrenor.", 60 * 72, 1},
            {u"ASSIGN", u"Antrenor nou", u"Ai fost asociat cu antrenorul tău.", 60 * 96, 1},
            {u"INFO", u"Noutăți în aplicație", u"", 60 * 120, 1},
            {u"partner", u"Partener nou", u"Maria a acceptat invitația ta.", 60 * 150, 1},
        };
        QList<QJsonObject> out;
        const QDateTime now = QDateTime::currentDateTime();
        for (const Sample& s : table) {
            // The ids come from the counter shared by all accounts, so two accounts' samples do
            // not overlap. From 80001, the twelve rows take 80001 to 80012.
            QJsonObject n{{u"id"_s, m_nextId++},
                          {u"user_id"_s, user},
                          {u"type"_s, QString::fromUtf16(s.type)},
                          {u"title"_s, QString::fromUtf16(s.title)},
                          {u"message"_s, QString::fromUtf16(s.message)},
                          {u"is_read"_s, s.read},
                          {u"created_at"_s, now.addSecs(-60 * s.minutesAgo).toString(u"yyyy-MM-dd HH:mm:ss"_s)}};
            out.append(n);
        }
        return out;
    }

    DevServer& m_server;
    std::shared_ptr<PlannedWorkouts> m_planned;
    std::shared_ptr<SessionStore> m_sessions;
    // By account id. An entry, even an empty one, means the account's notifications have been made
    // since the last reset.
    QHash<qint64, QList<QJsonObject>> m_notifications;
    // The next free id. reset() only raises it and does not set it back, so generated ids are not
    // reused after a reset.
    qint64 m_nextId = 80001;
};

} // namespace

// Creates one Home and shares it between the reset hook and the handlers. Each lambda holds a
// shared pointer, so the object lives as long as any of them.
void registerHomeHandlers(DevServer& server, std::shared_ptr<PlannedWorkouts> planned, std::shared_ptr<SessionStore> sessions)
{
    auto h = std::make_shared<Home>(server, std::move(planned), std::move(sessions));
    // Turns a member function into a handler that keeps `h` alive and calls the method on it.
    auto on = [h](Reply (Home::*f)(RequestContext&)) { return [h, f](RequestContext& c) { return (*h.*f)(c); }; };
    server.addResetHook([h] { h->reset(); });
    server.addHandler(u"dashboard"_s, Method::Get, Access::Session, on(&Home::dashboard));
    // The handler takes the whole prefix, but one picture exists; any other path below it is
    // answered with 404.
    server.addPrefixHandler(heroPrefix, Method::Get, [](RequestContext& ctx) {
        if (ctx.request.path != u'/' + heroPicturePath)
            return Reply::error(404, u"Fișierul nu există."_s);
        return Reply::bytes(heroPicture(), "image/jpeg");
    });
    server.addHandler(u"notifications_list"_s, Method::Get, Access::Session, on(&Home::list));
    server.addHandler(u"notifications_read"_s, Method::Post, Access::Session, on(&Home::read));
    server.addHandler(u"notifications_delete"_s, Method::Post, Access::Session, on(&Home::remove));
}

} // namespace ztl::dev
