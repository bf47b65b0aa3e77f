// The free workout's operations: free_active, free_start, free_add_exercise,
// free_remove_exercise, free_add_set, free_remove_set, free_set_title.
//
// A free workout is a stored workout of the user (`is_free` 1, dated today) with an open
// session kept by the execution handlers; its sets are ticked, rested and finished with the
// session operations like any other. One free workout runs per account. `devserver_free_lose`
// makes the service forget the caller's running free workout, as the real one can, so that the
// next free_add_exercise answers "Antrenamentul liber nu există.".
#include "handlers.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace ztl::dev {

namespace {

// Used both when no free workout is running and when the named workout is not the caller's.
const QString kLost = u"Antrenamentul liber nu există."_s;

qint64 idOf(const QJsonObject& o)
{
    return o.value(u"id"_s).toInteger();
}

// A JSON integer (never a text, never null).
std::optional<qint64> integerOf(const QJsonValue& v)
{
    // toInteger() gives 0 for a number with a fraction, so 3.5 is compared with 0 and refused,
    // while 3.0 equals 3 and passes. The text "3" fails at isDouble().
    if (!v.isDouble() || v.toDouble() != double(v.toInteger()))
        return std::nullopt;
    return v.toInteger();
}

// Keeps three things in step: the session being trained, the stored workout, and m_lines, which
// holds each exercise in its planned form. Edits go to the session first, and storeLines() then
// rebuilds the workout's exercises from it.
class FreeWorkouts {
public:
    FreeWorkouts(std::shared_ptr<PlannedWorkouts> workouts, std::shared_ptr<SessionStore> sessions)
        : m_workouts(std::move(workouts)), m_sessions(std::move(sessions))
    {
    }

    // Forgets only what is kept here; the workouts and sessions belong to the two stores passed
    // in.
    void reset()
    {
        m_running.clear();
        m_owned.clear();
        m_lines.clear();
        m_nextLineId = 90001;
    }

    Reply active(RequestContext& ctx)
    {
        const auto running = runningOf(ctx);
        if (!running)
            return Reply::json({{u"active"_s, false}});
        return Reply::json({{u"active"_s, true}, {u"workout_id"_s, running->workoutId}, {u"session_id"_s, running->sessionId}});
    }

    Reply start(RequestContext& ctx)
    {
        // Starting twice is harmless to the first workout: the caller gets the same ids back,
        // marked as resumed, and nothing new is stored.
        if (const auto running = runningOf(ctx)) {
            return Reply::json({{u"success"_s, true}, {u"workout_id"_s, running->workoutId},
                                {u"session_id"_s, running->sessionId}, {u"resumed"_s, true}});
        }
        const qint64 profile = ctx.account->profile.value(u"id"_s).toInteger();
        QJsonObject fields{{u"client_id"_s, profile},
                           {u"trainer_id"_s, ctx.account->id},
                           {u"title"_s, QJsonValue::Null},
                           {u"workout_date"_s, QDate::currentDate().toString(u"yyyy-MM-dd")},
                           {u"status"_s, u"SCHEDULED"_s},
                           {u"is_free"_s, 1},
                           {u"exercises"_s, QJsonArray()}};
        const qint64 workoutId = m_workouts->addWorkout(fields);
        // The session is opened from the same fields, so the id given by addWorkout() has to be
        // added before openNewSession() sees them.
        fields.insert(u"id"_s, workoutId);
        const qint64 sessionId = m_sessions->openNewSession(fields);
        m_running.insert(ctx.account->id, {workoutId, sessionId});
        // Kept apart from m_running because ownership lasts after the workout ends, which
        // setTitle() relies on.
        m_owned.insert(workoutId, ctx.account->id);
        return Reply::json({{u"success"_s, true}, {u"workout_id"_s, workoutId}, {u"session_id"_s, sessionId}, {u"resumed"_s, false}});
    }

    // Everything in the request is checked before a line id is used or anything is stored, so a
    // refused request changes nothing.
    Reply addExercise(RequestContext& ctx)
    {
        const auto workoutId = integerOf(ctx.body.value(u"workout_id"_s));
        if (!workoutId)
            return Reply::error(400, u"Cerere invalidă: workout_id."_s);
        const QJsonObject line = ctx.body.value(u"exercise"_s).toObject();
        // These four are required, and the reply names the first one that is missing or not an
        // integer.
        for (const QString& key : {u"exercise_id"_s, u"exercise_type_id"_s, u"sets"_s, u"rest_seconds"_s}) {
            if (!integerOf(line.value(key)))
                return Reply::error(400, u"Cerere invalidă: "_s + key + u'.');
        }
        // The targets may be left out, but a null is refused: the key is then present and its
        // value is not a number. A weight, unlike the repetitions, may have a fraction.
        if (line.contains(u"target_reps"_s) && !integerOf(line.value(u"target_reps"_s)))
            return Reply::error(400, u"Cerere invalidă: target_reps."_s);
        if (line.contains(u"target_weight"_s) && !line.value(u"target_weight"_s).isDouble())
            return Reply::error(400, u"Cerere invalidă: target_weight."_s);
        const qint64 sets = line.value(u"sets"_s).toInteger();
        if (sets < 1 || sets > 20)
            return Reply::error(400, u"Cerere invalidă: sets."_s);
        // Asks for the running workout by id, so a client still showing an earlier workout gets a
        // 404 instead of adding to the current one.
        QJsonObject* session = runningSession(ctx, *workoutId);
        if (!session)
            return Reply::error(404, kLost);
        QJsonArray exercises = session->value(u"exercises"_s).toArray();
        // The planned form of the exercise: `sets` is a count here, while in the session it is an
        // array. Targets left out are stored as null, and a weight becomes text with two decimals,
        // so 22.5 is kept as "22.50".
        QJsonObject stored{{u"id"_s, m_nextLineId++},
                           {u"exercise_id"_s, line.value(u"exercise_id"_s)},
                           {u"exercise_type_id"_s, line.value(u"exercise_type_id"_s)},
                           {u"exercise_order"_s, exercises.size() + 1},
                           {u"sets"_s, sets},
                           {u"rest_seconds"_s, line.value(u"rest_seconds"_s)},
                           {u"target_reps"_s, line.contains(u"target_reps"_s) ? line.value(u"target_reps"_s) : QJsonValue()},
                           {u"target_weight"_s, line.contains(u"target_weight"_s)
                                                    ? QJsonValue(QString::number(line.value(u"target_weight"_s).toDouble(), 'f', 2))
                                                    : QJsonValue()}};
        // Must come before storeLines(), which looks the line up by its id.
        m_lines.insert(idOf(stored), stored);
        exercises.append(m_sessions->sessionExercise(stored));
        // toArray() gave a copy, so the longer array has to be put back for the session to change.
        session->insert(u"exercises"_s, exercises);
        storeLines(*workoutId, *session);
        return Reply::success();
    }

    // Only the session's entry is removed. The line stays in m_lines but drops out of the workout,
    // since storeLines() lists just what the session still holds.
    Reply removeExercise(RequestContext& ctx)
    {
        const auto lineId = integerOf(ctx.body.value(u"workout_exercise_id"_s));
        if (!lineId)
            return Reply::error(400, u"Cerere invalidă: workout_exercise_id."_s);
        return editExercises(ctx, [&](QJsonArray& exercises) {
            for (qsizetype i = 0; i < exercises.size(); ++i) {
                if (idOf(exercises.at(i).toObject()) == *lineId) {
                    exercises.removeAt(i);
                    return true;
                }
            }
            return false;
        }, u"Exercițiul nu există."_s);
    }

    Reply addSet(RequestContext& ctx)
    {
        const auto lineId = integerOf(ctx.body.value(u"workout_exercise_id"_s));
        if (!lineId)
            return Reply::error(400, u"Cerere invalidă: workout_exercise_id."_s);
        return editExercises(ctx, [&](QJsonArray& exercises) {
            for (qsizetype i = 0; i < exercises.size(); ++i) {
                QJsonObject ex = exercises.at(i).toObject();
                if (idOf(ex) != *lineId)
                    continue;
                QJsonArray sets = ex.value(u"sets"_s).toArray();
                // Numbering goes on from the highest number, not from the count: after removing
                // set 2 of 1, 2, 3 the new one is 4, where counting would give a second 3. With no
                // sets left it is 1.
                qint64 number = 0;
                for (const QJsonValue& s : sets)
                    number = std::max(number, s.toObject().value(u"set_number"_s).toInteger());
                // A copy of the planned line, cut down to one set, goes through sessionExercise()
                // so that the new set is built just like the first ones. Only that set is used;
                // the exercise made around it is thrown away.
                QJsonObject one = m_lines.value(*lineId);
                one.insert(u"sets"_s, 1);
                QJsonObject set = m_sessions->sessionExercise(one).value(u"sets"_s).toArray().first().toObject();
                set.insert(u"set_number"_s, number + 1);
                sets.append(set);
                ex.insert(u"sets"_s, sets);
                // `ex` and `sets` are copies, so the change reaches the session only by putting
                // each back into the one that holds it.
                exercises.replace(i, ex);
                return true;
            }
            return false;
        }, u"Exercițiul nu există."_s);
    }

    // The request names only the set, so all exercises of the running workout are searched.
    // Removing the last set leaves the exercise in place with none, and its stored line then says
    // 0 sets.
    Reply removeSet(RequestContext& ctx)
    {
        const auto setId = integerOf(ctx.body.value(u"set_id"_s));
        if (!setId)
            return Reply::error(400, u"Cerere invalidă: set_id."_s);
        return editExercises(ctx, [&](QJsonArray& exercises) {
            for (qsizetype i = 0; i < exercises.size(); ++i) {
                QJsonObject ex = exercises.at(i).toObject();
                QJsonArray sets = ex.value(u"sets"_s).toArray();
                for (qsizetype j = 0; j < sets.size(); ++j) {
                    if (idOf(sets.at(j).toObject()) != *setId)
                        continue;
                    sets.removeAt(j);
                    ex.insert(u"sets"_s, sets);
                    exercises.replace(i, ex);
                    return true;
                }
            }
            return false;
        }, u"Seria nu există."_s);
    }

    Reply setTitle(RequestContext& ctx)
    {
        const auto workoutId = integerOf(ctx.body.value(u"workout_id"_s));
        const QJsonValue title = ctx.body.value(u"title"_s);
        if (!workoutId)
            return Reply::error(400, u"Cerere invalidă: workout_id."_s);
        if (!title.isString() || title.toString().trimmed().isEmpty())
            return Reply::error(400, u"Cerere invalidă: title."_s);
        // Checks ownership rather than the running workout, so a title can still be given after
        // the workout is finished or has been lost.
        if (m_owned.value(*workoutId) != ctx.account->id)
            return Reply::error(404, kLost);
        // Trimming serves only the check for an empty title; the text is stored as it was sent.
        m_workouts->updateWorkout(*workoutId, {{u"title"_s, title.toString()}});
        return Reply::success();
    }

    // Drops only the link to the running workout. Its session, stored workout and owner remain, so
    // free_active answers false and free_start opens a new one, while free_set_title still works
    // for the old one.
    Reply lose(RequestContext& ctx)
    {
        m_running.remove(ctx.account->id);
        return Reply::success();
    }

private:
    struct Running {
        qint64 workoutId = 0;
        qint64 sessionId = 0;
    };

    // The caller's running free workout: its session exists and is not finished.
    std::optional<Running> runningOf(const RequestContext& ctx)
    {
        // Entries are cleared lazily: finishing a session tells this class nothing, so the next
        // request that asks finds out and removes the entry.
        const auto it = m_running.constFind(ctx.account->id);
        if (it == m_running.constEnd())
            return std::nullopt;
        const QJsonObject* session = m_sessions->session(it->sessionId);
        // isNull() is true only for an explicit null. An open session must therefore carry
        // completed_at as null; one without the key would count as finished.
        if (!session || !session->value(u"completed_at"_s).isNull()) {
            m_running.remove(ctx.account->id);
            return std::nullopt;
        }
        return *it;
    }

    // Without a workout id any running workout of the caller will do. The pointer leads into the
    // session store, so changes made through it are changes to the session itself.
    QJsonObject* runningSession(const RequestContext& ctx, std::optional<qint64> workoutId)
    {
        const auto running = runningOf(ctx);
        if (!running || (workoutId && *workoutId != running->workoutId))
            return nullptr;
        return m_sessions->session(running->sessionId);
    }

    // Shared path of the three edits that name a line or a set. `edit` works on a copy of the
    // exercises and returns whether it found its target; on false the copy is dropped and
    // `missing` is the 404 text.
    Reply editExercises(const RequestContext& ctx, const std::function<bool(QJsonArray&)>& edit, const QString& missing)
    {
        QJsonObject* session = runningSession(ctx, std::nullopt);
        if (!session)
            return Reply::error(404, kLost);
        QJsonArray exercises = session->value(u"exercises"_s).toArray();
        if (!edit(exercises))
            return Reply::error(404, missing);
        session->insert(u"exercises"_s, exercises);
        storeLines(session->value(u"workout_id"_s).toInteger(), *session);
        return Reply::success();
    }

    // The workout's lines follow its session, so the list names its exercises.
    void storeLines(qint64 workoutId, const QJsonObject& session)
    {
        QJsonArray lines;
        for (const QJsonValue& v : session.value(u"exercises"_s).toArray()) {
            // Order and membership come from the session, the other fields from m_lines. Only the
            // count is worked out anew: an exercise planned with 3 sets and then given one more is
            // stored with 4.
            QJsonObject line = m_lines.value(idOf(v.toObject()));
            line.insert(u"sets"_s, v.toObject().value(u"sets"_s).toArray().size());
            lines.append(line);
        }
        m_workouts->updateWorkout(workoutId, {{u"exercises"_s, lines}});
    }

    std::shared_ptr<PlannedWorkouts> m_workouts;
    std::shared_ptr<SessionStore> m_sessions;
    // At most one entry for each account; start() adds one only after runningOf() found none.
    QHash<qint64, Running> m_running; // by account
    QHash<qint64, qint64> m_owned;    // workout -> account
    // Planned lines by line id, the source for both addSet() and storeLines().
    QHash<qint64, QJsonObject> m_lines;
    qint64 m_nextLineId = 90001;
};

} // namespace

// The two stores are shared with whoever passed them in, so workouts and sessions made here are
// visible there too. The hook and handlers keep the one FreeWorkouts object alive.
void registerFreeHandlers(DevServer& server, std::shared_ptr<PlannedWorkouts> workouts, std::shared_ptr<SessionStore> sessions)
{
    auto h = std::make_shared<FreeWorkouts>(std::move(workouts), std::move(sessions));
    auto on = [h](Reply (FreeWorkouts::*f)(RequestContext&)) { return [h, f](RequestContext& c) { return (*h.*f)(c); }; };
    server.addResetHook([h] { h->reset(); });
    server.addHandler(u"free_active"_s, Method::Get, Access::Session, on(&FreeWorkouts::active));
    server.addHandler(u"free_start"_s, Method::Post, Access::Session, on(&FreeWorkouts::start));
    server.addHandler(u"free_add_exercise"_s, Method::Post, Access::Session, on(&FreeWorkouts::addExercise));
    server.addHandler(u"free_remove_exercise"_s, Method::Post, Access::Session, on(&FreeWorkouts::removeExercise));
    server.addHandler(u"free_add_set"_s, Method::Post, Access::Session, on(&FreeWorkouts::addSet));
    server.addHandler(u"free_remove_set"_s, Method::Post, Access::Session, on(&FreeWorkouts::removeSet));
    server.addHandler(u"free_set_title"_s, Method::Post, Access::Session, on(&FreeWorkouts::setTitle));
    server.addHandler(u"devserver_free_lose"_s, Method::Post, Access::Session, on(&FreeWorkouts::lose));
}

} // namespace ztl::dev
