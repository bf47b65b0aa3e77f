// Training partners and joint workouts: partners_overview and the partner actions
// (partner_invite, partner_invite_respond, partner_invite_cancel, partner_remove,
// partner_block, partner_unblock, partner_report), shared_overview, shared_invite,
// shared_respond, shared_status and shared_compare.
//
// Each account has a book of partners made at the reset from sample/partners.json; accounts
// without one (the solo user) start with every list empty. Accepting an invitation that carries
// a workout stores a copy of it as the user's own workout (the partner's weights are not sent).
// The partner of a joint workout advances on their own: one exercise every `step_seconds` from
// the first time the joint workout is asked about, and the plan's revision changes once, when the
// partner finishes the first exercise, so that the banner and the comparison move while trying.
#include "handlers.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ztl::dev {

namespace {

// A date the given number of days back, at a fixed hour. A negative number goes forward:
// daysAgo(-3) is three days from today at 10:00:00, which is how expiry dates are made. A value
// that is no number counts as 0, today.
QString daysAgo(const QJsonValue& days, const QString& time = u"10:00:00"_s)
{
    return QDate::currentDate().addDays(-days.toInteger()).toString(u"yyyy-MM-dd") + u' ' + time;
}

// Local time in the same layout as daysAgo(), so dates from the sample and those made by an action
// look alike to the client.
QString nowStamp()
{
    return QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss");
}

// Gives 0 for an entry without a numeric id.
qint64 idIn(const QJsonObject& o)
{
    return o.value(u"id"_s).toInteger();
}

// The first entry of `list` with this id; -1 when none.
qsizetype indexOf(const QJsonArray& list, qint64 id)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (idIn(list.at(i).toObject()) == id)
            return i;
    }
    return -1;
}

// Everything one account sees of its partners. The defaults are those of an account that the
// sample does not name: eligible, not suspended, five invitations left and all lists empty.
// Entries are plain JSON objects, largely in the form in which they are sent.
struct Book {
    bool eligible = true;
    bool suspended = false;
    QString reason;
    qint64 remainingToday = 5;
    QJsonArray partners, received, sent, blocked;
    QJsonArray sharedReceived, sharedSent, sharedActive;
    QJsonArray reports;
};

// Keeps the books and answers the partner actions on them. The workouts themselves are in the
// shared PlannedWorkouts store and the finished sessions in SessionStore; a book refers to a joint
// workout's plan by `workout_id` only.
class Partners {
public:
    Partners(DevServer& server, std::shared_ptr<PlannedWorkouts> workouts, std::shared_ptr<SessionStore> sessions)
        : m_server(server), m_workouts(std::move(workouts)), m_sessions(std::move(sessions))
    {
    }

    // Throws away all changes and reads the books again. The start times must go together with the
    // books: the id counter returns to 900, so a new joint workout could otherwise take over the
    // start time of an old one with the same id.
    void reset()
    {
        m_books.clear();
        m_started.clear();
        m_nextId = 900;
        const QJsonObject root = m_server.data().files.value(u"partners"_s).object();
        // Replaces a relative day count with a date: `since_days` 12 becomes `since`, twelve days
        // before today. take() removes the count, so it does not reach the client; entries without
        // one pass unchanged.
        const auto dated = [](const QJsonArray& list, const QString& from, const QString& to) {
            QJsonArray out;
            for (const QJsonValue& v : list) {
                QJsonObject o = v.toObject();
                if (o.contains(from))
                    o.insert(to, daysAgo(o.take(from)));
                out.append(o);
            }
            return out;
        };
        for (const QJsonValue& v : root.value(u"books"_s).toArray()) {
            const QJsonObject b = v.toObject();
            Book book;
            book.eligible = b.value(u"eligible"_s).toBool(true);
            book.suspended = b.value(u"suspended"_s).toBool(false);
            book.reason = b.value(u"reason"_s).toString();
            book.remainingToday = b.value(u"remaining_today"_s).toInteger(5);
            book.partners = dated(b.value(u"partners"_s).toArray(), u"since_days"_s, u"since"_s);
            book.blocked = dated(b.value(u"blocked"_s).toArray(), u"since_days"_s, u"since"_s);
            book.received = dated(b.value(u"received"_s).toArray(), u"created_days"_s, u"created_at"_s);
            // Received invitations expire three days after the reset, whatever their creation
            // date, so they are open when trying the app. toObject() gives a copy, hence the
            // assignment back through the reference.
            for (QJsonValueRef r : book.received) {
                QJsonObject o = r.toObject();
                o.insert(u"expires_at"_s, daysAgo(-3));
                r = o;
            }
            book.sent = dated(b.value(u"sent"_s).toArray(), u"created_days"_s, u"created_at"_s);
            book.sharedReceived = dated(b.value(u"shared_received"_s).toArray(), u"created_days"_s, u"created_at"_s);
            book.sharedActive = dated(b.value(u"shared_active"_s).toArray(), u"created_days"_s, u"created_at"_s);
            // Should two books name the same account, the later one replaces the earlier.
            m_books.insert(b.value(u"account_id"_s).toInteger(), book);
        }
        m_people = root.value(u"people"_s).toArray();
    }

    // Sends the book's lists as stored, except that received invitations lose their private
    // fields: the workout lines have to stay in the book for respond() but are not shown before
    // accepting.
    Reply overview(RequestContext& ctx)
    {
        const Book& b = book(ctx);
        QJsonArray received;
        for (const QJsonValue& v : b.received)
            received.append(withoutPrivate(v.toObject()));
        return Reply::json({{u"success"_s, true},
                            {u"eligible"_s, b.eligible},
                            {u"suspended"_s, b.suspended},
                            {u"reason"_s, b.reason.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(b.reason)},
                            {u"remaining_today"_s, b.remainingToday},
                            {u"partners"_s, b.partners},
                            {u"received"_s, received},
                            {u"sent"_s, b.sent},
                            {u"blocked"_s, b.blocked}});
    }

    // Checks suspension, address, daily quota and duplicates in that order, and changes the book
    // only once all have passed, so a refused invitation costs nothing. With five left, the sixth
    // invitation gets 429.
    Reply invite(RequestContext& ctx)
    {
        Book& b = book(ctx);
        if (b.suspended)
            return Reply::error(403, u"Funcția de parteneri este suspendată."_s);
        const QString email = ctx.body.value(u"email"_s).toString().trimmed();
        if (!email.contains(u'@') || !email.contains(u'.'))
            return Reply::error(400, u"Adresa de email nu este validă."_s);
        if (b.remainingToday <= 0)
            return Reply::error(429, u"Ai trimis toate invitațiile de azi."_s);
        // Only a pending invitation blocks another one to the same address, whatever its letter
        // case; after a cancelled one the person can be invited again.
        for (const QJsonValue& v : b.sent) {
            const QJsonObject o = v.toObject();
            if (o.value(u"email"_s).toString().compare(email, Qt::CaseInsensitive) == 0
                && o.value(u"status"_s) == u"pending"_s)
                return Reply::error(409, u"Ai trimis deja o invitație acestei persoane."_s);
        }
        // The quota goes down here and is not given back by a cancellation; the next reset
        // restores it.
        --b.remainingToday;
        QJsonObject sent{{u"id"_s, m_nextId++}, {u"email"_s, email}, {u"status"_s, u"pending"_s},
                         {u"created_at"_s, nowStamp()}, {u"expires_at"_s, daysAgo(-3)}};
        b.sent.prepend(sent);
        return Reply::success();
    }

    // Answers a received invitation. Declining only removes it, `decline_block` also lists the
    // sender as blocked, and accepting adds a partner and, if a workout came with it, a joint
    // workout on a copy of that workout.
    Reply respond(RequestContext& ctx)
    {
        Book& b = book(ctx);
        const auto id = readId(ctx.body.value(u"id"_s));
        const QString action = ctx.body.value(u"action"_s).toString();
        const qsizetype at = id ? indexOf(b.received, *id) : -1;
        if (at < 0)
            return Reply::error(404, u"Invitația nu mai există."_s);
        if (action != u"accept"_s && action != u"decline"_s && action != u"decline_block"_s)
            return Reply::error(400, u"Cerere invalidă: action."_s);
        // Taken out only after the action has been checked, so an invalid action leaves the
        // invitation in place. A second answer to the same invitation finds nothing and gets 404.
        const QJsonObject invite = b.received.takeAt(at).toObject();
        const QString name = invite.value(u"from"_s).toString();
        if (action == u"decline_block"_s)
            b.blocked.prepend(QJsonObject{{u"id"_s, m_nextId++}, {u"name"_s, name}, {u"since"_s, nowStamp()}});
        if (action != u"accept"_s)
            return Reply::success();
        // The partner gets an id of its own, not the invitation's; partner_remove and
        // partner_block look for this new one.
        b.partners.append(QJsonObject{{u"id"_s, m_nextId++}, {u"name"_s, name}, {u"since"_s, nowStamp()}});
        if (!invite.contains(u"workout"_s))
            return Reply::success();
        const qint64 workoutId = copyWorkout(ctx, invite.value(u"workout_title"_s).toString(), invite.value(u"workout"_s).toArray());
        // `step_seconds` sets the partner's pace: one exercise every 25 seconds, read by
        // partnerDone(). The joint workout also has its own id, separate from the partner's and
        // the workout's.
        b.sharedActive.append(QJsonObject{{u"id"_s, m_nextId++}, {u"name"_s, name},
                                          {u"status"_s, u"active"_s}, {u"created_at"_s, nowStamp()},
                                          {u"workout_id"_s, workoutId}, {u"step_seconds"_s, 25}});
        return Reply::json({{u"success"_s, true}, {u"workout_id"_s, workoutId}});
    }

    // partner_invite_cancel, partner_remove, partner_block, partner_unblock.
    Reply change(RequestContext& ctx, const QString& action)
    {
        // One method serves four actions, since each finds an entry by id in one list. The action
        // is bound at registration and does not come from the request.
        Book& b = book(ctx);
        const auto id = readId(ctx.body.value(u"id"_s));
        // A reference into the book, so the changes below are made in place. `remove` and `block`
        // both fall to the last choice, the partners.
        QJsonArray& list = action == u"cancel"_s ? b.sent : action == u"unblock"_s ? b.blocked : b.partners;
        const qsizetype at = id ? indexOf(list, *id) : -1;
        if (at < 0)
            return Reply::error(404, u"Nu există."_s);
        // A cancelled invitation stays in the list with its new status, and only a pending one can
        // be cancelled: a second cancel gives 409, not 404.
        if (action == u"cancel"_s) {
            QJsonObject o = list.at(at).toObject();
            if (o.value(u"status"_s) != u"pending"_s)
                return Reply::error(409, u"Invitația nu mai poate fi anulată."_s);
            o.insert(u"status"_s, u"cancelled"_s);
            // `o` is a copy, so the changed object must be written back to the array.
            list[at] = o;
            return Reply::success();
        }
        // Remove, block and unblock all take the entry out. Blocking then puts the name in the
        // blocked list under a new id; unblocking does not make the person a partner again.
        const QJsonObject gone = list.takeAt(at).toObject();
        if (action == u"block"_s)
            b.blocked.prepend(QJsonObject{{u"id"_s, m_nextId++}, {u"name"_s, gone.value(u"name"_s)}, {u"since"_s, nowStamp()}});
        return Reply::success();
    }

    // Accepts a report after checking its fields and keeps the whole request body in the book
    // until the reset.
    Reply report(RequestContext& ctx)
    {
        Book& b = book(ctx);
        const QString kind = ctx.body.value(u"kind"_s).toString();
        const QString reason = ctx.body.value(u"reason"_s).toString();
        const auto id = readId(ctx.body.value(u"id"_s));
        if ((kind != u"partnership"_s && kind != u"invitation"_s) || !id)
            return Reply::error(400, u"Cerere invalidă: kind."_s);
        if (reason != u"spam"_s && reason != u"abuse"_s && reason != u"other"_s)
            return Reply::error(400, u"Cerere invalidă: reason."_s);
        // `details` must be present as text, though it may be empty, and hold at most 2000 UTF-16
        // units, the unit in which QString counts.
        if (!ctx.body.value(u"details"_s).isString() || ctx.body.value(u"details"_s).toString().size() > 2000)
            return Reply::error(400, u"Cerere invalidă: details."_s);
        b.reports.append(ctx.body);
        return Reply::success();
    }

    // Lists the joint workouts. The title and the user's state are read from the workout at each
    // request and not stored in the book, so they follow what the user does with it.
    Reply sharedOverview(RequestContext& ctx)
    {
        const Book& b = book(ctx);
        QJsonArray received, active;
        for (const QJsonValue& v : b.sharedReceived)
            received.append(withoutPrivate(v.toObject()));
        for (const QJsonValue& v : b.sharedActive) {
            QJsonObject o = withoutPrivate(v.toObject());
            const auto workout = m_workouts->visibleWorkout(ctx, o.value(u"workout_id"_s).toInteger());
            // If the workout can no longer be seen by this user, the entry is still listed, with
            // just the fields it was stored with.
            if (workout) {
                o.insert(u"workout_title"_s, workout->value(u"title"_s));
                o.insert(u"my_state"_s, myState(*workout));
            }
            active.append(o);
        }
        return Reply::json({{u"success"_s, true},
                            {u"remaining_today"_s, b.remainingToday},
                            {u"received"_s, received},
                            {u"sent"_s, b.sharedSent},
                            {u"active"_s, active}});
    }

    // Records an invitation to do one of the user's own workouts with a partner. The partner is
    // looked up first, then the workout; either one missing gives 404.
    Reply sharedInvite(RequestContext& ctx)
    {
        Book& b = book(ctx);
        const auto workoutId = readId(ctx.body.value(u"workout_id"_s));
        const auto partnerId = readId(ctx.body.value(u"partner_id"_s));
        const qsizetype at = partnerId ? indexOf(b.partners, *partnerId) : -1;
        // This return also guards the use of `ctx.account` below: without an account the book is
        // empty, so no partner is found and the code stops here.
        if (at < 0)
            return Reply::error(404, u"Partenerul nu există."_s);
        const auto workout = workoutId ? m_workouts->visibleWorkout(ctx, *workoutId) : std::nullopt;
        // Only the user's own workout goes to a partner (a trainer sees the clients' too).
        if (!workout || workout->value(u"client_id"_s) != ctx.account->profile.value(u"id"_s))
            return Reply::error(404, u"Antrenamentul nu există."_s);
        // Newest first. The entry keeps a copy of the name and title, so it stays readable if the
        // partner is removed or the workout renamed.
        b.sharedSent.prepend(QJsonObject{{u"id"_s, m_nextId++}, {u"name"_s, b.partners.at(at)[u"name"_s]},
                                         {u"workout_title"_s, workout->value(u"title"_s)}, {u"status"_s, u"invited"_s},
                                         {u"created_at"_s, nowStamp()}, {u"workout_id"_s, *workoutId}});
        return Reply::success();
    }

    // Accepting turns the received entry itself into an active joint workout: it keeps its id and
    // name, while respond() makes a new entry with a new id.
    Reply sharedRespond(RequestContext& ctx)
    {
        Book& b = book(ctx);
        const auto id = readId(ctx.body.value(u"id"_s));
        const QString action = ctx.body.value(u"action"_s).toString();
        const qsizetype at = id ? indexOf(b.sharedReceived, *id) : -1;
        if (at < 0)
            return Reply::error(404, u"Invitația nu mai există."_s);
        if (action != u"accept"_s && action != u"decline"_s)
            return Reply::error(400, u"Cerere invalidă: action."_s);
        // Removed only after the id and the action have been found valid; a bad action leaves the
        // invitation to be answered again.
        QJsonObject item = b.sharedReceived.takeAt(at).toObject();
        if (action == u"decline"_s)
            return Reply::success();
        // take() hands over the lines and removes them from the entry at once, so the active list
        // does not carry a second copy of the plan.
        const qint64 workoutId = copyWorkout(ctx, item.value(u"workout_title"_s).toString(), item.take(u"workout"_s).toArray());
        item.insert(u"workout_id"_s, workoutId);
        item.insert(u"status"_s, u"active"_s);
        item.insert(u"step_seconds"_s, 25);
        b.sharedActive.append(item);
        return Reply::json({{u"success"_s, true}, {u"workout_id"_s, workoutId}});
    }

    // Reports both sides' progress in exercises. The partner's is computed from the time passed.
    // The user's own count stays 0 until the workout is completed and then jumps to the total.
    Reply status(RequestContext& ctx)
    {
        const auto joint = active(ctx);
        if (!joint)
            return Reply::error(404, u"Antrenamentul comun nu există."_s);
        const auto& [item, workout] = *joint;
        // At least 1, so that a workout without exercises does not make the partner finished at
        // once (0 of 0).
        const qint64 total = std::max<qint64>(1, workout.value(u"exercises"_s).toArray().size());
        const qint64 done = partnerDone(item, total);
        const QString mine = myState(workout);
        return Reply::json({{u"me"_s, QJsonObject{{u"state"_s, mine}, {u"done"_s, mine == u"finished"_s ? total : 0}, {u"total"_s, total}}},
                            {u"partner"_s, QJsonObject{{u"state"_s, done >= total ? u"finished"_s : u"in_progress"_s},
                                                       {u"done"_s, done}, {u"total"_s, total}}},
                            {u"partner_name"_s, item.value(u"name"_s)},
                            {u"plan_rev"_s, done >= 1 ? u"2"_s : u"1"_s}});
    }

    // Builds the comparison line by line from the plan: the user's side from their last finished
    // session of this workout, the partner's from fixed figures. A side is left out of an exercise
    // it has not done.
    Reply compare(RequestContext& ctx)
    {
        const auto joint = active(ctx);
        if (!joint)
            return Reply::error(404, u"Antrenamentul comun nu există."_s);
        const auto& [item, workout] = *joint;
        const QJsonArray lines = workout.value(u"exercises"_s).toArray();
        const qint64 total = std::max<qint64>(1, lines.size());
        const qint64 done = partnerDone(item, total);
        const QJsonObject session = lastSession(ctx, idIn(workout));
        // Session exercises by exercise id, so that each plan line can find its own; plan and
        // session need not have the same order.
        QHash<qint64, QJsonObject> mine;
        for (const QJsonValue& v : session.value(u"exercises"_s).toArray())
            mine.insert(v[u"exercise_id"_s].toInteger(), v.toObject());
        QJsonArray exercises;
        qint64 mySets = 0;
        double myVolume = 0;
        qint64 partnerSets = 0;
        double partnerVolume = 0;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QJsonObject line = lines.at(i).toObject();
            const qint64 exerciseId = line.value(u"exercise_id"_s).toInteger();
            const QJsonObject ex = mine.value(exerciseId);
            // The name comes from the session. For an exercise the session lacks, a numbered one
            // stands in, counted from 1: the first line becomes "Exercițiul 1".
            QJsonObject entry{{u"exercise_id"_s, exerciseId},
                              {u"name"_s, ex.value(u"name"_s).toString(u"Exercițiul %1"_s.arg(i + 1))}};
            if (const auto side = doneSide(ex)) {
                entry.insert(u"me"_s, *side);
                mySets += side->value(u"sets"_s).toInteger();
                myVolume += side->value(u"volume"_s).toDouble();
            }
            // The partner's side of the exercises already done: fixed figures by position.
            if (i < done) {
                // 20 kg for the first exercise and 5 more for each next one, ten repetitions a
                // set. With three sets, the first gives 20 × 10 × 3 = 600 and the second 25 × 10 ×
                // 3 = 750.
                const double weight = 20 + 5 * double(i);
                // A line without a set count is taken as one set, so an exercise the partner has
                // done does not show zero sets.
                const qint64 sets = std::max<qint64>(1, line.value(u"sets"_s).toInteger());
                entry.insert(u"partner"_s, QJsonObject{{u"best_weight"_s, weight}, {u"best_reps"_s, 10},
                                                      {u"volume"_s, weight * 10 * double(sets)}, {u"sets"_s, sets}});
                partnerSets += sets;
                partnerVolume += weight * 10 * double(sets);
            }
            exercises.append(entry);
        }
        QJsonObject reply{{u"partner_finished"_s, done >= total},
                          {u"partner_name"_s, item.value(u"name"_s)},
                          {u"me"_s, QJsonObject{{u"sets"_s, mySets}, {u"volume"_s, myVolume},
                                               {u"duration_seconds"_s, workout.value(u"total_seconds"_s).toInteger()}}},
                          {u"exercises"_s, exercises}};
        // The partner's totals appear with their first finished exercise. Each counts as 12
        // minutes, so two give 1440 seconds, independent of the faster pace set by `step_seconds`.
        if (done > 0)
            reply.insert(u"partner"_s, QJsonObject{{u"sets"_s, partnerSets}, {u"volume"_s, partnerVolume},
                                                  {u"duration_seconds"_s, done * 12 * 60}}); // a sample pace
        return Reply::json(reply);
    }

private:
    // Gives the book an action works on, as a reference so that changes stay. An account met for
    // the first time gets a default book, created by the lookup in `m_books`.
    Book& book(const RequestContext& ctx)
    {
        // A trainer's own book is only for their personal mode; a trainer at work has none.
        static Book none;
        if (!ctx.account)
            return none = Book{};
        const bool clientSide = ctx.personal || ctx.role() == u"CLIENT"_s || ctx.role() == u"SOLO"_s;
        none = Book{};
        // A trainer outside personal mode gets `eligible` false and empty lists, so actions that
        // look up an entry end in 404.
        none.eligible = clientSide;
        if (!clientSide)
            return none;
        return m_books[ctx.account->id];
    }

    // Works on a copy (the parameter is taken by value), so the stored entry keeps the workout and
    // the pace that later steps need.
    static QJsonObject withoutPrivate(QJsonObject o)
    {
        o.remove(u"workout"_s);
        o.remove(u"step_seconds"_s);
        return o;
    }

    // Every status other than COMPLETED and IN_PROGRESS reads as not started.
    static QString myState(const QJsonObject& workout)
    {
        const QString status = workout.value(u"status"_s).toString();
        if (status == u"COMPLETED"_s)
            return u"finished"_s;
        return status == u"IN_PROGRESS"_s ? u"in_progress"_s : u"not_started"_s;
    }

    // Stores the lines as a new workout of the user, scheduled for today, and returns its id.
    // Needs `ctx.account`; the callers have it, as they found the invitation in an account's book.
    qint64 copyWorkout(const RequestContext& ctx, const QString& title, const QJsonArray& lines)
    {
        QJsonArray exercises;
        qint64 order = 1;
        for (const QJsonValue& v : lines) {
            QJsonObject line = v.toObject();
            // Each line gets a new id and its order from its position, 1 upwards; values already
            // in the line are overwritten, so the same source can be copied more than once.
            line.insert(u"id"_s, m_nextId++);
            line.insert(u"exercise_order"_s, order++);
            exercises.append(line);
        }
        return m_workouts->addWorkout({{u"client_id"_s, ctx.account->profile.value(u"id"_s)},
                                       {u"title"_s, title},
                                       {u"status"_s, u"SCHEDULED"_s},
                                       {u"workout_date"_s, QDate::currentDate().toString(u"yyyy-MM-dd")},
                                       {u"exercises"_s, exercises}});
    }

    // Finds the joint workout named by `id` in the query, together with the user's workout, for
    // status() and compare(). Empty if the entry is missing or its workout is not visible to the
    // user.
    std::optional<std::pair<QJsonObject, QJsonObject>> active(RequestContext& ctx)
    {
        const Book& b = book(ctx);
        const auto id = readId(QJsonValue(ctx.query(u"id"_s)));
        const qsizetype at = id ? indexOf(b.sharedActive, *id) : -1;
        if (at < 0)
            return std::nullopt;
        const QJsonObject item = b.sharedActive.at(at).toObject();
        const auto workout = m_workouts->visibleWorkout(ctx, item.value(u"workout_id"_s).toInteger());
        if (!workout)
            return std::nullopt;
        // The partner's clock starts at the first successful lookup, by either action, and later
        // lookups leave it alone. It is kept by joint workout id alone, so that id has to be
        // unique across all books.
        if (!m_started.contains(*id))
            m_started.insert(*id, QDateTime::currentDateTime());
        return std::pair{item, *workout};
    }

    // Whole steps since the start, limited to the number of exercises: 60 seconds at 25 a step
    // give 2. active() must have run first, as it sets the start time.
    qint64 partnerDone(const QJsonObject& item, qint64 total) const
    {
        // A missing pace counts as 25. The lower limit of 1 keeps a pace of 0 from dividing by
        // zero.
        const qint64 step = std::max<qint64>(1, item.value(u"step_seconds"_s).toInteger(25));
        const qint64 elapsed = m_started.value(idIn(item)).secsTo(QDateTime::currentDateTime());
        // The lower bound also covers a system clock set back after the start, when the elapsed
        // time is negative.
        return std::clamp<qint64>(elapsed / step, 0, total);
    }

    // Walks the finished sessions from the end, so if the workout was done more than once, the
    // last in the list is used. Without one the result is an empty object, and compare() shows no
    // side for the user.
    QJsonObject lastSession(const RequestContext& ctx, qint64 workoutId) const
    {
        const QList<QJsonObject> finished = m_sessions->finishedSessions(ctx.account->profile.value(u"id"_s).toInteger());
        for (auto it = finished.crbegin(); it != finished.crend(); ++it) {
            if (it->value(u"workout_id"_s).toInteger() == workoutId)
                return *it;
        }
        return {};
    }

    // One exercise of a finished session: its best set, volume and sets done.
    static std::optional<QJsonObject> doneSide(const QJsonObject& exercise)
    {
        // Starts below zero so that a set with 0 kg, such as a bodyweight exercise, still becomes
        // the best and brings its repetitions along.
        double best = -1, volume = 0;
        qint64 bestReps = 0, sets = 0;
        for (const QJsonValue& v : exercise.value(u"sets"_s).toArray()) {
            const QJsonObject s = v.toObject();
            if (s.value(u"status"_s) != u"COMPLETED"_s)
                continue;
            const QJsonValue w = s.value(u"actual_weight"_s);
            // The weight may be stored as text or as a number; a missing one counts as 0, so the
            // set is counted but adds no volume.
            const double weight = w.isString() ? w.toString().toDouble() : w.toDouble();
            const qint64 reps = s.value(u"actual_reps"_s).toInteger();
            ++sets;
            volume += weight * double(reps);
            // On equal weights the earlier set stays. Done sets of 60 × 10, 80 × 5 and 80 × 6 give
            // a best of 80 × 5, a volume of 600 + 400 + 480 = 1480 and 3 sets.
            if (weight > best) {
                best = weight;
                bestReps = reps;
            }
        }
        // No completed set means no side at all, so a skipped exercise is not shown as a zero
        // result.
        if (sets == 0)
            return std::nullopt;
        return QJsonObject{{u"best_weight"_s, best}, {u"best_reps"_s, bestReps}, {u"volume"_s, volume}, {u"sets"_s, sets}};
    }

    DevServer& m_server;
    std::shared_ptr<PlannedWorkouts> m_workouts;
    std::shared_ptr<SessionStore> m_sessions;
    // By account id; filled by reset() and, for accounts the sample does not name, on first use by
    // book().
    QHash<qint64, Book> m_books;
    // When each joint workout was first asked about, by its id. The partner's progress is derived
    // from this and not stored.
    QHash<qint64, QDateTime> m_started;
    QJsonArray m_people;
    // One counter for partners, invitations, joint workouts and copied exercise lines. The ids in
    // the sample are not scanned, so they must stay below 900 to remain distinct.
    qint64 m_nextId = 900;
};

} // namespace

// Creates one Partners object, shared by the reset hook and all handlers, so that an action's
// change is seen by the next overview.
void registerPartnersHandlers(DevServer& server, std::shared_ptr<PlannedWorkouts> workouts,
                              std::shared_ptr<SessionStore> sessions)
{
    auto h = std::make_shared<Partners>(server, std::move(workouts), std::move(sessions));
    server.addResetHook([h] { h->reset(); });
    const auto on = [h](Reply (Partners::*f)(RequestContext&)) {
        return [h, f](RequestContext& ctx) { return ((*h).*f)(ctx); };
    };
    // Binds the action's name into the handler, as the four actions share change() and the request
    // body carries only an id.
    const auto changing = [h](const QString& action) {
        return [h, action](RequestContext& ctx) { return h->change(ctx, action); };
    };
    server.addHandler(u"partners_overview"_s, Method::Get, Access::Session, on(&Partners::overview));
    server.addHandler(u"partner_invite"_s, Method::Post, Access::Session, on(&Partners::invite));
    server.addHandler(u"partner_invite_respond"_s, Method::Post, Access::Session, on(&Partners::respond));
    server.addHandler(u"partner_invite_cancel"_s, Method::Post, Access::Session, changing(u"cancel"_s));
    server.addHandler(u"partner_remove"_s, Method::Post, Access::Session, changing(u"remove"_s));
    server.addHandler(u"partner_block"_s, Method::Post, Access::Session, changing(u"block"_s));
    server.addHandler(u"partner_unblock"_s, Method::Post, Access::Session, changing(u"unblock"_s));
    server.addHandler(u"partner_report"_s, Method::Post, Access::Session, on(&Partners::report));
    server.addHandler(u"shared_overview"_s, Method::Get, Access::Session, on(&Partners::sharedOverview));
    server.addHandler(u"shared_invite"_s, Method::Post, Access::Session, on(&Partners::sharedInvite));
    server.addHandler(u"shared_respond"_s, Method::Post, Access::Session, on(&Partners::sharedRespond));
    server.addHandler(u"shared_status"_s, Method::Get, Access::Session, on(&Partners::status));
    server.addHandler(u"shared_compare"_s, Method::Get, Access::Session, on(&Partners::compare));
}

} // namespace ztl::dev
