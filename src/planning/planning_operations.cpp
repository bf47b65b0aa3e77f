/*
 * Turns typed arguments into named requests on the API client and passes the typed reply, or the
 * error, to the caller's completion. Nothing is kept between calls. Both kinds of copy start as a
 * WorkoutCopy from duplicateCopy or repeatCopy, pass the same client check and share the body
 * built by duplicateBody; they part only over the reply, which one ignores and the other needs for
 * the new id.
 */
#include "planning/planning_operations.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace ztl::planning {

void exerciseTypes(APIClient& api, QObject* context, Done<QList<ExerciseTypeModel>> done)
{
    api.get<QList<ExerciseTypeModel>>(u"exercise_types"_s, {}, context, std::move(done));
}

void workoutsList(APIClient& api, QObject* context, Done<QList<Workout>> done)
{
    api.get<QList<Workout>>(u"workouts_list"_s, {}, context, std::move(done));
}

void workoutGet(APIClient& api, qint64 id, QObject* context, Done<Workout> done)
{
    api.get<Workout>(u"workout_get"_s, {{u"id"_s, QString::number(id)}}, context, std::move(done));
}

void workoutCreate(APIClient& api, const QJsonObject& payload, QObject* context, Done<CreateR> done)
{
    api.post<CreateR>(u"workout_create"_s, payload, context, std::move(done));
}

void workoutUpdate(APIClient& api, const QJsonObject& payload, QObject* context, Done<Sent> done)
{
    postUnread(api, u"workout_update"_s, payload, context, std::move(done));
}

void findCreatedWorkout(APIClient& api, const QJsonObject& payload, QObject* context, Done<std::optional<qint64>> done)
{
    // A payload without client_id reads as 0 here; a workout that has no client at all still does
    // not equal 0.
    const qint64 client = payload.value(u"client_id"_s).toInteger();
    // Trimmed here and again on each workout, so spaces around a title do not hide the match.
    const QString title = payload.value(u"title"_s).toString().trimmed();
    const QString day = payload.value(u"workout_date"_s).toString();
    workoutsList(api, context, [client, title, day, done = std::move(done)](Result<QList<Workout>> r) {
        // A failed list goes on as an error, so the caller can tell "could not look" from "holds
        // none".
        if (!r)
            return done(std::unexpected(std::move(r.error())));
        std::optional<qint64> found;
        // The highest matching id wins whatever the list's order: matches 41, 57 and 50 leave 57.
        for (const Workout& w : std::as_const(*r)) {
            // The day as the service writes it, with or without a time after it.
            if (w.clientID == client && w.title.value_or(QString()).trimmed() == title
                && w.workoutDate.value_or(QString()).left(10) == day && w.id > found.value_or(0))
                found = w.id;
        }
        done(found);
    });
}

void workoutDelete(APIClient& api, qint64 id, QObject* context, Done<Sent> done)
{
    postUnread(api, u"workout_delete"_s, {{u"id"_s, id}}, context, std::move(done));
}

WorkoutCopy duplicateCopy(const Workout& workout, QDate date, const QString& title)
{
    // The typed title serves twice, as the text sent and as runTitle. An empty one still counts as
    // given, so duplicateBody sends it.
    return {workout.id, workout.clientID.value_or(0), date, title, title};
}

WorkoutCopy repeatCopy(const Workout& workout, std::optional<qint64> clientID, QDate today)
{
    const QString title = workout.title && !workout.title->isEmpty() ? *workout.title : u"Antrenament"_s;
    // With no client given and none on the workout the id stays empty, and workoutRepeat then
    // refuses the copy.
    return {workout.id, clientID ? clientID : workout.clientID, today, std::nullopt, title};
}

QJsonObject duplicateBody(const WorkoutCopy& copy)
{
    QJsonObject body{{u"workout_id"_s, copy.workoutID},
                     {u"client_id"_s, copy.clientID.value_or(0)},
                     {u"workout_date"_s, wireDate(copy.date)}};
    // Tests whether a title was given, not whether it has text; without one the key is left out
    // altogether.
    if (copy.title)
        body.insert(u"title"_s, *copy.title);
    return body;
}

namespace {

// Neither kind of copy is sent without a client to copy for.
template <typename T>
bool refusedWithoutClient(const WorkoutCopy& copy, QObject* context, Done<T>& done)
{
    // Presence is what counts: a client id of 0 passes.
    if (copy.clientID)
        return false;
    // `done` is moved away only on refusal, so after a false the caller can still hand it to the
    // request. The zero timer delivers the error from the event loop, after the calling function
    // has returned, and drops it if `context` is destroyed first.
    QTimer::singleShot(0, context, [done = std::move(done)] {
        done(std::unexpected(APIError::server(u"Profilul nu este încărcat. Încearcă din nou."_s)));
    });
    return true;
}

} // namespace

void workoutDuplicate(APIClient& api, const WorkoutCopy& copy, QObject* context, Done<Sent> done)
{
    if (refusedWithoutClient(copy, context, done))
        return;
    postUnread(api, u"workout_duplicate"_s, duplicateBody(copy), context, std::move(done));
}

void workoutRepeat(APIClient& api, const WorkoutCopy& copy, QObject* context, Done<RepeatTarget> done)
{
    if (refusedWithoutClient(copy, context, done))
        return;
    // The title is copied into the completion because `copy` is a reference that may be gone when
    // the reply arrives.
    api.post<WorkoutDuplicateResponse>(u"workout_duplicate"_s, duplicateBody(copy), context,
                                       [done = std::move(done), title = copy.runTitle](Result<WorkoutDuplicateResponse> r) {
                                           if (!r)
                                               return done(std::unexpected(r.error()));
                                           if (!r->id)
                                               return done(std::unexpected(APIError::server(u"Copia nu a putut fi creată."_s)));
                                           done(RepeatTarget{*r->id, title});
                                       });
}

QString failureText(const APIError& error)
{
    return error.errorDescription();
}

} // namespace ztl::planning
