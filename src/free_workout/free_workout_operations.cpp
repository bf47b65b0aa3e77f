/*
 * Puts the free workout's requests into the form the web service expects: the operation's name and
 * its JSON fields. Each function passes the caller's context and reply handler on to the client
 * and keeps nothing itself. Asking for the active workout and starting one give a typed response,
 * while the changes report only Sent, so a caller that needs the new state has to read the session
 * again.
 */
#include "free_workout/free_workout_operations.h"

using namespace Qt::StringLiterals;

namespace ztl::free_workout {

QJsonObject ExerciseLine::toJson() const
{
    QJsonObject o{{u"exercise_id"_s, exerciseID},
                  {u"exercise_type_id"_s, typeID},
                  {u"sets"_s, sets},
                  {u"rest_seconds"_s, restSeconds}};
    // Tests presence, not value: a target of 0 is still sent.
    if (targetReps)
        o.insert(u"target_reps"_s, *targetReps);
    if (targetWeight)
        o.insert(u"target_weight"_s, *targetWeight);
    return o;
}

void freeActive(APIClient& api, QObject* context, Done<FreeActiveResponse> done)
{
    api.get<FreeActiveResponse>(u"free_active"_s, {}, context, std::move(done));
}

void freeStart(APIClient& api, QObject* context, Done<FreeStartResponse> done)
{
    // The body is an empty object, as a start takes nothing from the caller.
    api.post<FreeStartResponse>(u"free_start"_s, QJsonObject(), context, std::move(done));
}

void freeAddExercise(APIClient& api, qint64 workoutID, const ExerciseLine& line, QObject* context, Done<Sent> done)
{
    postUnread(api, u"free_add_exercise"_s, {{u"workout_id"_s, workoutID}, {u"exercise"_s, line.toJson()}}, context,
               std::move(done));
}

// The ID is that of the exercise's entry in the workout, not the library's exerciseID that an
// ExerciseLine carries.
void freeRemoveExercise(APIClient& api, qint64 workoutExerciseID, QObject* context, Done<Sent> done)
{
    postUnread(api, u"free_remove_exercise"_s, {{u"workout_exercise_id"_s, workoutExerciseID}}, context, std::move(done));
}

void freeAddSet(APIClient& api, qint64 workoutExerciseID, QObject* context, Done<Sent> done)
{
    postUnread(api, u"free_add_set"_s, {{u"workout_exercise_id"_s, workoutExerciseID}}, context, std::move(done));
}

void freeRemoveSet(APIClient& api, qint64 setID, QObject* context, Done<Sent> done)
{
    postUnread(api, u"free_remove_set"_s, {{u"set_id"_s, setID}}, context, std::move(done));
}

void freeSetTitle(APIClient& api, qint64 workoutID, const QString& title, QObject* context, Done<Sent> done)
{
    postUnread(api, u"free_set_title"_s, {{u"workout_id"_s, workoutID}, {u"title"_s, title}}, context, std::move(done));
}

} // namespace ztl::free_workout
