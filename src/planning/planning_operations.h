#pragma once

#include "api/api_client.h"
#include "api/operations.h"
#include "models/library_exercise.h"
#include "models/workout.h"
#include "models/workout_copy.h"
#include "planning/builder_lines.h"

#include <QDate>
#include <functional>

// The web operations of workout planning, one typed function each: the action, the
// parameters built from typed arguments, and the one reader of the reply. Every call takes a
// context: when it goes away the request is aborted and the completion dropped.
namespace ztl::planning {

using ztl::Done;
using ztl::Sent;

void exerciseTypes(APIClient& api, QObject* context, Done<QList<ExerciseTypeModel>> done);
void workoutsList(APIClient& api, QObject* context, Done<QList<Workout>> done);
void workoutGet(APIClient& api, qint64 id, QObject* context, Done<Workout> done);
// `payload` is workoutPayload() without an id.
void workoutCreate(APIClient& api, const QJsonObject& payload, QObject* context, Done<CreateR> done);
// `payload` is workoutPayload() with the id.
void workoutUpdate(APIClient& api, const QJsonObject& payload, QObject* context, Done<Sent> done);
// After a create whose answer never came: the id of the workout the service holds for
// `payload` (the same client, title and day, the newest such), none when it holds none.
void findCreatedWorkout(APIClient& api, const QJsonObject& payload, QObject* context, Done<std::optional<qint64>> done);
void workoutDelete(APIClient& api, qint64 id, QObject* context, Done<Sent> done);

// What workout_duplicate copies: the workout to a day for a client, under a title when one is
// given; the copy runs under `runTitle`.
struct WorkoutCopy {
    qint64 workoutID = 0;
    // 0 lets the service keep the source's client; none is refused before anything is sent.
    std::optional<qint64> clientID;
    QDate date;
    std::optional<QString> title;
    QString runTitle;
};
// The duplicate sheet's copy: the workout's client (0 without one), the day and the title as
// typed.
WorkoutCopy duplicateCopy(const Workout& workout, QDate date, const QString& title);
// "Repetă azi": today, for the given client, else the workout's own; no title is sent, the
// copy runs under the workout's title ("Antrenament" without one).
WorkoutCopy repeatCopy(const Workout& workout, std::optional<qint64> clientID, QDate today);
// The body of workout_duplicate: the ids, the day in ASCII Gregorian digits, the title when given.
QJsonObject duplicateBody(const WorkoutCopy& copy);
// The duplicate sheet's copy: any successful reply counts as done, its body is not read (a
// reply without the copy's id is still a copy made).
void workoutDuplicate(APIClient& api, const WorkoutCopy& copy, QObject* context, Done<Sent> done);
// "Repetă azi": the copy is run at once, so its id must come back; a reply without one is a
// failure.
void workoutRepeat(APIClient& api, const WorkoutCopy& copy, QObject* context, Done<RepeatTarget> done);

// The text a screen shows for a failure.
QString failureText(const APIError& error);

} // namespace ztl::planning
