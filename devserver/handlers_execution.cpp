// Guided workout execution's operations: session_start, session_get, set_complete,
// set_uncomplete, rest_log and session_complete (the joint workouts are the partners' handlers').
//
// Sessions live in memory, one per start of a workout; a session's exercises and sets are made
// from the workout's lines (the set lists of the plan give each set's target). A trainer acts on
// a client's session only in Coach Mode (`coach_client_id` naming the workout's client). A
// finished session marks its workout completed with its times, pauses and volume, so the
// workouts list shows it. Its exercises are named from the exercise library as it is when read.
#include "handlers.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace ztl::dev {

namespace {

qint64 idOf(const QJsonObject& o)
{
    return o.value(u"id"_s).toInteger();
}

// The session times are written in this form, and complete reads started_at back with the same
// pattern; changing one without the other would break the duration.
QString nowText()
{
    return QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss");
}

// Accepts a JSON number or its text, so "52.50" and 52.5 both give 52.5. Null and other text give
// nothing, and so do "inf" and "nan", which the conversion alone would let through.
std::optional<double> decimalOf(const QJsonValue& v)
{
    if (v.isDouble())
        return v.toDouble();
    bool ok = false;
    const double d = v.toString().toDouble(&ok);
    return ok && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

// Weights are kept as text with two decimals, 52.5 as "52.50", and decimalOf reads them back. No
// value becomes null.
QJsonValue decimalText(std::optional<double> v)
{
    return v ? QJsonValue(QString::number(*v, 'f', 2)) : QJsonValue(QJsonValue::Null);
}

// One entry of a plan's per-set list ("[50,55,60]"), when the list has one for the set.
QJsonValue planEntry(const QJsonValue& column, qsizetype index)
{
    // A null column or text that is not a JSON list gives an empty list. With "[50,55,60]", index
    // 1 gives 55 and index 3 gives Undefined, which tells the caller to use the line's own target.
    const QJsonArray list = QJsonDocument::fromJson(column.toString().toUtf8()).array();
    return index < list.size() ? list.at(index) : QJsonValue(QJsonValue::Undefined);
}

// Each session is one JSON object with its exercises and their sets nested inside. Reading a
// nested value gives a copy, so every change has to be written back up to the session. The
// SessionStore part lets other handlers open and read the same sessions.
class Execution final : public SessionStore {
public:
    Execution(DevServer& server, std::shared_ptr<PlannedWorkouts> workouts, std::shared_ptr<const ExerciseLibrary> library)
        : m_server(server), m_workouts(std::move(workouts)), m_library(std::move(library))
    {
    }

    void reset()
    {
        m_sessions.clear();
        m_restIds.clear();
        // Both counters start over, so the same steps after a reset give the same ids.
        m_nextSessionId = 7001;
        m_nextSetId = 80001;
        m_types.clear();
        // Indexed by id, because sessionExercises looks up the type of each workout line.
        for (const QJsonValue& v : m_server.data().files.value(u"exercise_types"_s).object().value(u"types"_s).toArray())
            m_types.insert(idOf(v.toObject()), v.toObject());
    }

    // Starting is repeatable: while the workout has an open session, another start answers with
    // its id and resumed set to true, and makes no new one.
    Reply start(RequestContext& ctx)
    {
        const auto workoutId = readId(ctx.body.value(u"workout_id"_s));
        // readId also takes text, so the number type is required separately.
        if (!workoutId || !ctx.body.value(u"workout_id"_s).isDouble())
            return Reply::error(400, u"Cerere invalidă: workout_id."_s);
        auto workout = allowedWorkout(ctx, *workoutId, ctx.body.value(u"coach_client_id"_s));
        if (!workout)
            return workout.error();
        if (QJsonObject* open = openSession(*workoutId))
            return Reply::json({{u"success"_s, true}, {u"session_id"_s, idOf(*open)}, {u"resumed"_s, true}});
        const qint64 id = begin(*workout, ctx.body.contains(u"coach_client_id"_s) ? u"COACH"_s : u"SELF"_s);
        return Reply::json({{u"success"_s, true}, {u"session_id"_s, id}, {u"resumed"_s, false}});
    }

    // Looks for no open session and checks no access, unlike start; the caller has to have settled
    // both.
    qint64 openNewSession(const QJsonObject& workout) override
    {
        return begin(workout, u"FREE"_s);
    }

    // Gives a pointer into m_sessions for changing in place. It stops being valid when a session
    // is added or the list is reset.
    QJsonObject* session(qint64 sessionId) override
    {
        for (QJsonObject& s : m_sessions) {
            if (idOf(s) == sessionId)
                return &s;
        }
        return nullptr;
    }

    // A session counts as finished once completed_at is no longer null. The results are copies
    // with current exercise names, in the order the sessions were started.
    QList<QJsonObject> finishedSessions(qint64 clientId) const override
    {
        QList<QJsonObject> out;
        for (const QJsonObject& s : m_sessions) {
            if (!s.value(u"completed_at"_s).isNull() && s.value(u"client_id"_s).toInteger() == clientId)
                out.append(named(s));
        }
        return out;
    }

    std::optional<QJsonObject> openSessionOf(qint64 workoutId) const override
    {
        // openSession is not const because its other callers change what it finds; here the result
        // is only read and copied.
        if (const QJsonObject* open = const_cast<Execution*>(this)->openSession(workoutId))
            return named(*open);
        return std::nullopt;
    }

    QJsonObject sessionExercise(const QJsonObject& line) override
    {
        // Wraps the line as a workout with a single exercise, so that it goes through the same
        // building steps. One line gives exactly one entry, and its sets take fresh ids from the
        // shared counter.
        return sessionExercises({{u"exercises"_s, QJsonArray{line}}}).first().toObject();
    }

    Reply get(RequestContext& ctx)
    {
        const auto workoutId = readId(QJsonValue(ctx.query(u"workout_id"_s)));
        if (!workoutId)
            return Reply::error(400, u"Cerere invalidă: workout_id."_s);
        const QString coach = ctx.query(u"coach_client_id"_s);
        // A null text means the parameter is absent, and becomes a null JSON value, which
        // allowedWorkout reads as no Coach Mode. A parameter that is present but empty is passed
        // on and has to match the client.
        auto workout = allowedWorkout(ctx, *workoutId, coach.isNull() ? QJsonValue() : QJsonValue(coach));
        if (!workout)
            return workout.error();
        // Goes from the back, since begin appends: when a workout was run more than once, the
        // latest session is answered, open or finished.
        for (auto it = m_sessions.rbegin(); it != m_sessions.rend(); ++it) {
            if (it->value(u"workout_id"_s).toInteger() == *workoutId) {
                // Kept as read, so that an exercise deleted later keeps the name last shown.
                *it = named(*it);
                // The history is added to a copy on the way out, so it is worked out afresh at
                // each read and not stored.
                return Reply::json(withHistory(*it));
            }
        }
        return Reply::error(404, u"Sesiunea nu există."_s);
    }

    Reply completeSet(RequestContext& ctx)
    {
        const QJsonValue reps = ctx.body.value(u"actual_reps"_s), weight = ctx.body.value(u"actual_weight"_s);
        // Leaving the value out is allowed, but an explicit null is refused, as is 8.5; 8 and 8.0
        // both pass.
        if (!reps.isUndefined() && !(reps.isDouble() && reps.toDouble() == std::floor(reps.toDouble())))
            return Reply::error(400, u"Cerere invalidă: actual_reps."_s);
        if (!weight.isUndefined() && !weight.isDouble())
            return Reply::error(400, u"Cerere invalidă: actual_weight."_s);
        // The values are checked before the search, and the edit runs only after editSet has found
        // the set and accepted the request. Completing a set again overwrites its values and its
        // time.
        return editSet(ctx, [&](QJsonObject& s) {
            s.insert(u"status"_s, u"COMPLETED"_s);
            // A value left out is stored as null, so it also clears what an earlier completion had
            // recorded.
            s.insert(u"actual_reps"_s, reps.isUndefined() ? QJsonValue(QJsonValue::Null) : QJsonValue(reps.toInteger()));
            s.insert(u"actual_weight"_s, weight.isUndefined() ? QJsonValue(QJsonValue::Null) : decimalText(weight.toDouble()));
            s.insert(u"completed_at"_s, nowText());
        });
    }

    Reply uncompleteSet(RequestContext& ctx)
    {
        // Returns the set to the state sessionExercises gave it; its id, number and targets stay.
        return editSet(ctx, [](QJsonObject& s) {
            s.insert(u"status"_s, u"PENDING"_s);
            for (const QString& key : {u"actual_reps"_s, u"actual_weight"_s, u"completed_at"_s})
                s.insert(key, QJsonValue::Null);
        });
    }

    Reply restLog(RequestContext& ctx)
    {
        // Only capital letters match, so one id cannot be counted twice under two spellings.
        static const QRegularExpression uuid(u"^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"_s);
        const QJsonValue seconds = ctx.body.value(u"seconds"_s);
        const QString restId = ctx.body.value(u"rest_id"_s).toString();
        // toInteger(-1) gives -1 for a number that is not whole, so 12.5 is refused together with
        // the negative ones; 0 passes.
        if (!seconds.isDouble() || seconds.toInteger(-1) < 0)
            return Reply::error(400, u"Cerere invalidă: seconds."_s);
        if (!uuid.match(restId).hasMatch())
            return Reply::error(400, u"Cerere invalidă: rest_id."_s);
        QJsonObject* session = ownSession(ctx, readId(ctx.body.value(u"session_id"_s)));
        // The rest id has not been recorded yet at this point, so a log refused here can be sent
        // again and still count.
        if (!session)
            return Reply::error(404, u"Sesiunea nu există."_s);
        // A resent log counts once.
        if (!m_restIds.contains(restId)) {
            m_restIds.insert(restId);
            // Pauses add up over the session: 45 seconds stored and 30 sent make 75. A repeated
            // rest_id skips this and still gets a success.
            session->insert(u"pause_seconds"_s, session->value(u"pause_seconds"_s).toInteger() + seconds.toInteger());
        }
        return Reply::success();
    }

    // Finishes the session and copies its totals to the workout. It may be called again: the first
    // finish time and duration are kept, and the workout is updated and answered from them once
    // more.
    Reply complete(RequestContext& ctx)
    {
        QJsonObject* session = ownSession(ctx, readId(ctx.body.value(u"session_id"_s)));
        if (!session)
            return Reply::error(404, u"Sesiunea nu există."_s);
        // ownSession has tested only that the workout is visible; this adds the Coach Mode rules
        // before anything is changed.
        auto workout = allowedWorkout(ctx, session->value(u"workout_id"_s).toInteger(), ctx.body.value(u"coach_client_id"_s));
        if (!workout)
            return workout.error();
        const QDateTime started = QDateTime::fromString(session->value(u"started_at"_s).toString(), u"yyyy-MM-dd HH:mm:ss");
        const QString finished = nowText();
        if (session->value(u"completed_at"_s).isNull()) {
            session->insert(u"completed_at"_s, finished);
            // Zero is the floor in case the clock was set back after the start.
            session->insert(u"duration_seconds"_s, std::max<qint64>(0, started.secsTo(QDateTime::currentDateTime())));
        }
        // Weight times repetitions, summed over the completed sets: 10 at 50.00 and 8 at 55.00
        // give 500 + 440 = 940.
        double volume = 0;
        for (const QJsonValue& e : session->value(u"exercises"_s).toArray()) {
            for (const QJsonValue& v : e.toObject().value(u"sets"_s).toArray()) {
                const QJsonObject s = v.toObject();
                // Sets still pending are left out. A completed set without a weight or without
                // repetitions adds 0.
                if (s.value(u"status"_s).toString() == u"COMPLETED")
                    volume += decimalOf(s.value(u"actual_weight"_s)).value_or(0) * double(s.value(u"actual_reps"_s).toInteger());
            }
        }
        // The duration runs from start to finish with the pauses included; they are reported
        // beside it, not taken off.
        const qint64 duration = session->value(u"duration_seconds"_s).toInteger();
        const qint64 pauses = session->value(u"pause_seconds"_s).toInteger();
        // The finish time is read from the session instead of the local variable, so that a
        // repeated call passes on the original one.
        m_workouts->updateWorkout(session->value(u"workout_id"_s).toInteger(),
                                  {{u"status"_s, u"COMPLETED"_s},
                                   {u"session_finish"_s, session->value(u"completed_at"_s)},
                                   {u"total_seconds"_s, duration},
                                   {u"pause_seconds"_s, pauses},
                                   {u"volume"_s, volume}});
        return Reply::json({{u"success"_s, true}, {u"pause_seconds"_s, pauses}, {u"duration_seconds"_s, duration}});
    }

private:
    // Shared by start and openNewSession. It checks nothing, takes the next session id and returns
    // it.
    qint64 begin(const QJsonObject& workout, const QString& entryMode)
    {
        // The title, date and exercises are copied at this moment, so later changes to the plan do
        // not reach a session already begun.
        QJsonObject session{{u"id"_s, m_nextSessionId++},
                            {u"workout_id"_s, idOf(workout)},
                            {u"client_id"_s, workout.value(u"client_id"_s)},
                            {u"started_at"_s, nowText()},
                            {u"completed_at"_s, QJsonValue::Null},
                            {u"title"_s, workout.value(u"title"_s)},
                            {u"workout_date"_s, workout.value(u"workout_date"_s)},
                            {u"entry_mode"_s, entryMode},
                            {u"pause_seconds"_s, 0},
                            {u"exercises"_s, sessionExercises(workout)}};
        m_sessions.append(session);
        // The workout gets the session's own started_at, not a second reading of the clock, so the
        // two times agree.
        m_workouts->updateWorkout(idOf(workout), {{u"status"_s, u"IN_PROGRESS"_s}, {u"session_start"_s, session.value(u"started_at"_s)}});
        return idOf(session);
    }

    static bool isTrainer(const RequestContext& ctx)
    {
        return ctx.role() == u"ADMIN" || ctx.role() == u"SUPERADMIN";
    }

    // The workout, when this request may run it: the client their own; a trainer a workout of
    // their own, a client's one only in Coach Mode naming that client.
    std::expected<QJsonObject, Reply> allowedWorkout(const RequestContext& ctx, qint64 workoutId, const QJsonValue& coach)
    {
        // A workout the account may not see gets the same 404 as one that does not exist.
        const auto workout = m_workouts->visibleWorkout(ctx, workoutId);
        if (!workout)
            return std::unexpected(Reply::error(404, u"Antrenamentul nu există."_s));
        const qint64 client = workout->value(u"client_id"_s).toInteger();
        const qint64 own = ctx.account->profile.value(u"id"_s).toInteger();
        // Undefined and null both mean that Coach Mode was not asked for; any other value has to
        // pass the two checks below.
        if (!coach.isUndefined() && !coach.isNull()) {
            if (!isTrainer(ctx))
                return std::unexpected(Reply::error(403, u"Doar antrenorii folosesc Coach Mode."_s));
            // An id that cannot be read is an empty optional, which differs from every number, so
            // it is refused here as well.
            if (readId(coach) != client)
                return std::unexpected(Reply::error(403, u"Clientul nu corespunde antrenamentului."_s));
        } else if (isTrainer(ctx) && client != own) {
            // A trainer whose own profile id is the workout's client passes without Coach Mode;
            // for example, profile 107 may run a workout of client 107.
            return std::unexpected(Reply::error(403, u"Antrenamentul unui client se rulează în Coach Mode."_s));
        }
        // Someone who is not a trainer gets here on visibleWorkout's decision alone.
        return *workout;
    }

    // Open means completed_at is null. This is what start uses to resume, so finishing a session
    // lets the next start make a new one.
    QJsonObject* openSession(qint64 workoutId)
    {
        for (QJsonObject& s : m_sessions) {
            if (s.value(u"workout_id"_s).toInteger() == workoutId && s.value(u"completed_at"_s).isNull())
                return &s;
        }
        return nullptr;
    }

    // Tests only whether the workout is visible; complete checks the Coach Mode rules itself. An
    // unreadable id, an unknown session and an unseen one all give null, and so the same 404.
    QJsonObject* ownSession(const RequestContext& ctx, std::optional<qint64> id)
    {
        if (!id)
            return nullptr;
        for (QJsonObject& s : m_sessions) {
            if (idOf(s) == *id && m_workouts->visibleWorkout(ctx, s.value(u"workout_id"_s).toInteger()))
                return &s;
        }
        return nullptr;
    }

    // Finds the set of `set_id` in an open session the request may act on, edits it and stores
    // it back.
    Reply editSet(const RequestContext& ctx, const std::function<void(QJsonObject&)>& edit)
    {
        const auto setId = readId(ctx.body.value(u"set_id"_s));
        if (!setId || !ctx.body.value(u"set_id"_s).isDouble())
            return Reply::error(400, u"Cerere invalidă: set_id."_s);
        // The request names only the set, so all sessions are searched. Set ids come from one
        // counter shared by all of them, so the first match is the only one.
        for (QJsonObject& session : m_sessions) {
            QJsonArray exercises = session.value(u"exercises"_s).toArray();
            for (qsizetype e = 0; e < exercises.size(); ++e) {
                QJsonObject exercise = exercises.at(e).toObject();
                QJsonArray sets = exercise.value(u"sets"_s).toArray();
                for (qsizetype i = 0; i < sets.size(); ++i) {
                    if (idOf(sets.at(i).toObject()) != *setId)
                        continue;
                    // Comes before the access check, and keeps the totals that complete passed to
                    // the workout from going out of date.
                    if (!session.value(u"completed_at"_s).isNull())
                        return Reply::error(409, u"Sesiunea este deja finalizată."_s);
                    auto workout = allowedWorkout(ctx, session.value(u"workout_id"_s).toInteger(), ctx.body.value(u"coach_client_id"_s));
                    if (!workout)
                        return workout.error();
                    // Each level is a copy, so the edited set is put back step by step: into the
                    // sets, the exercise, the exercises and finally the session. Leaving out one
                    // step would lose the edit without any error.
                    QJsonObject set = sets.at(i).toObject();
                    edit(set);
                    sets.replace(i, set);
                    exercise.insert(u"sets"_s, sets);
                    exercises.replace(e, exercise);
                    session.insert(u"exercises"_s, exercises);
                    return Reply::success();
                }
            }
        }
        return Reply::error(404, u"Seria nu există."_s);
    }

    // Builds the session's exercises from the workout's lines, in their order, with every set
    // pending. Each call uses up set ids, even for the same lines.
    QJsonArray sessionExercises(const QJsonObject& workout)
    {
        QJsonArray out;
        for (const QJsonValue& v : workout.value(u"exercises"_s).toArray()) {
            const QJsonObject line = v.toObject();
            const QJsonObject type = m_types.value(line.value(u"exercise_type_id"_s).toInteger());
            // With an unknown type every measure is switched on, so that nothing is hidden; a
            // known type that lacks the key gives 0.
            auto flag = [&](const QString& key) { return type.isEmpty() ? 1 : type.value(key).toInt(); };
            QJsonArray sets;
            // A line with no set count, or with 0, still gets one set.
            const qint64 count = std::max<qint64>(1, line.value(u"sets"_s).toInteger());
            for (qint64 i = 0; i < count; ++i) {
                // The plan's lists go first and the line's own target fills the gaps: with 4 sets
                // and weights "[50,55,60]", the first three get "50.00", "55.00" and "60.00", and
                // the fourth gets the line's target_weight.
                const QJsonValue repsPlan = planEntry(line.value(u"set_reps"_s), i);
                const QJsonValue weightPlan = planEntry(line.value(u"set_weights"_s), i);
                sets.append(QJsonObject{
                    {u"id"_s, m_nextSetId++},
                    {u"set_number"_s, i + 1},
                    {u"target_reps"_s, repsPlan.isDouble() ? QJsonValue(repsPlan.toInteger()) : line.value(u"target_reps"_s)},
                    {u"target_weight"_s, weightPlan.isDouble() ? decimalText(weightPlan.toDouble()) : line.value(u"target_weight"_s)},
                    {u"actual_reps"_s, QJsonValue::Null},
                    {u"actual_weight"_s, QJsonValue::Null},
                    {u"status"_s, u"PENDING"_s},
                    {u"completed_at"_s, QJsonValue::Null}});
            }
            // The entry keeps the id of the workout's line, while exercise_id points into the
            // library, where withExercise finds the name.
            out.append(withExercise(QJsonObject{{u"id"_s, idOf(line)},
                                                {u"exercise_id"_s, line.value(u"exercise_id"_s)},
                                                {u"exercise_order"_s, line.value(u"exercise_order"_s)},
                                                {u"rest_seconds"_s, line.value(u"rest_seconds"_s)},
                                                {u"duration_seconds"_s, line.value(u"duration_seconds"_s)},
                                                {u"distance_meters"_s, line.value(u"distance_meters"_s)},
                                                {u"has_reps"_s, flag(u"has_reps"_s)},
                                                {u"has_weight"_s, flag(u"has_weight"_s)},
                                                {u"has_duration"_s, flag(u"has_duration"_s)},
                                                {u"has_distance"_s, flag(u"has_distance"_s)},
                                                {u"has_rest"_s, flag(u"has_rest"_s)},
                                                {u"sets"_s, sets}}));
        }
        return out;
    }

    // A session exercise named as its exercise is now (renamed since, or made at run time); one
    // deleted since keeps the name it had.
    QJsonObject withExercise(QJsonObject sessionExercise) const
    {
        const auto exercise = m_library->exercise(sessionExercise.value(u"exercise_id"_s).toInteger());
        if (!exercise)
            return sessionExercise;
        // Inserting an undefined value removes the key, so a field the library does not have also
        // disappears from the session.
        for (const QString& key : {u"name"_s, u"muscle_group"_s, u"image_url"_s})
            sessionExercise.insert(key, exercise->value(key));
        return sessionExercise;
    }

    // The stored session with every exercise named as it is now.
    QJsonObject named(QJsonObject session) const
    {
        // The array is built anew because its entries are copies. The argument is a copy too, so
        // the stored session stays unchanged unless the caller assigns the result back, as get
        // does.
        QJsonArray exercises;
        for (const QJsonValue& v : session.value(u"exercises"_s).toArray())
            exercises.append(withExercise(v.toObject()));
        session.insert(u"exercises"_s, exercises);
        return session;
    }

    // The session with each exercise's last time and best weight, from the client's earlier
    // finished sessions.
    QJsonObject withHistory(const QJsonObject& session) const
    {
        QJsonObject out = session;
        // The running total of pauses is kept for complete and is not part of this answer.
        out.remove(u"pause_seconds"_s);
        QJsonArray exercises;
        for (const QJsonValue& v : session.value(u"exercises"_s).toArray()) {
            QJsonObject e = v.toObject();
            std::optional<double> best;
            QJsonArray lastSets;
            QJsonValue lastDate = QJsonValue::Null;
            // Sessions stand in the order they were started, so later matches overwrite earlier
            // ones, and last_sets ends up with the most recently started session that qualifies.
            for (const QJsonObject& earlier : m_sessions) {
                // Skips the session itself, those still open and those of other clients. Sessions
                // of other workouts do count, since exercises are matched by exercise_id.
                if (idOf(earlier) == idOf(session) || earlier.value(u"completed_at"_s).isNull()
                    || earlier.value(u"client_id"_s) != session.value(u"client_id"_s))
                    continue;
                for (const QJsonValue& ev : earlier.value(u"exercises"_s).toArray()) {
                    const QJsonObject other = ev.toObject();
                    if (other.value(u"exercise_id"_s) != e.value(u"exercise_id"_s))
                        continue;
                    QJsonArray done;
                    for (const QJsonValue& sv : other.value(u"sets"_s).toArray()) {
                        const QJsonObject s = sv.toObject();
                        if (s.value(u"status"_s).toString() != u"COMPLETED")
                            continue;
                        // Compared as numbers, because as text "95.00" would rank above "100.00".
                        // The best weight is taken over all matching sessions, not only the last.
                        if (const auto w = decimalOf(s.value(u"actual_weight"_s)); w && (!best || *w > *best))
                            best = w;
                        done.append(QJsonObject{{u"set_number"_s, s.value(u"set_number"_s)},
                                                {u"actual_reps"_s, s.value(u"actual_reps"_s)},
                                                {u"actual_weight"_s, s.value(u"actual_weight"_s)}});
                    }
                    // A session in which no set of the exercise was completed does not replace the
                    // previous result.
                    if (!done.isEmpty()) {
                        lastSets = done;
                        // Keeps only the date: "2025-03-10 18:20:00" becomes "2025-03-10".
                        lastDate = earlier.value(u"completed_at"_s).toString().left(10);
                    }
                }
            }
            // An exercise without history gets an empty list, a null date and a null best weight,
            // so all three keys are present either way.
            e.insert(u"last_sets"_s, lastSets);
            e.insert(u"last_date"_s, lastDate);
            e.insert(u"best_weight"_s, best ? QJsonValue(QString::number(*best, 'f', 2)) : QJsonValue(QJsonValue::Null));
            exercises.append(e);
        }
        out.insert(u"exercises"_s, exercises);
        return out;
    }

    DevServer& m_server;
    std::shared_ptr<PlannedWorkouts> m_workouts;
    // In starting order, with finished sessions kept until a reset, since the history and the
    // client's page are read from them.
    QList<QJsonObject> m_sessions;
    // Rest ids already counted, across all sessions.
    QSet<QString> m_restIds;
    QHash<qint64, QJsonObject> m_types;
    // Only read here; asking it at each read is what makes a renamed exercise show its new name.
    std::shared_ptr<const ExerciseLibrary> m_library;
    qint64 m_nextSessionId = 7001;
    qint64 m_nextSetId = 80001;
};

} // namespace

std::shared_ptr<SessionStore> registerExecutionHandlers(DevServer& server, std::shared_ptr<PlannedWorkouts> workouts,
                                                        std::shared_ptr<const ExerciseLibrary> library)
{
    auto h = std::make_shared<Execution>(server, std::move(workouts), std::move(library));
    auto on = [h](Reply (Execution::*f)(RequestContext&)) { return [h, f](RequestContext& c) { return (*h.*f)(c); }; };
    // The exercise types are loaded only by this hook. Before it runs, every line counts as having
    // an unknown type.
    server.addResetHook([h] { h->reset(); });
    server.addHandler(u"session_start"_s, Method::Post, Access::Session, on(&Execution::start));
    server.addHandler(u"session_get"_s, Method::Get, Access::Session, on(&Execution::get));
    server.addHandler(u"set_complete"_s, Method::Post, Access::Session, on(&Execution::completeSet));
    server.addHandler(u"set_uncomplete"_s, Method::Post, Access::Session, on(&Execution::uncompleteSet));
    server.addHandler(u"rest_log"_s, Method::Post, Access::Session, on(&Execution::restLog));
    server.addHandler(u"session_complete"_s, Method::Post, Access::Session, on(&Execution::complete));
    // The returned store is the same object the handlers use, so whoever receives it sees sessions
    // as they change.
    return h;
}

} // namespace ztl::dev
