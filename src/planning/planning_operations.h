#pragma once

#include "api/api_client.h"
#include "api/operations.h"
#include "models/library_exercise.h"
#include "models/trainer_client.h"
#include "models/workout.h"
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
// exercises_list, with `client_id` only when a client is given.
void exercisesList(APIClient& api, std::optional<qint64> clientID, QObject* context,
                   Done<QList<LibraryExercise>> done);
void workoutsList(APIClient& api, QObject* context, Done<QList<Workout>> done);
void workoutGet(APIClient& api, qint64 id, QObject* context, Done<Workout> done);
// `payload` is workoutPayload() without an id.
void workoutCreate(APIClient& api, const QJsonObject& payload, QObject* context, Done<CreateR> done);
// `payload` is workoutPayload() with the id.
void workoutUpdate(APIClient& api, const QJsonObject& payload, QObject* context, Done<Sent> done);
void workoutDelete(APIClient& api, qint64 id, QObject* context, Done<Sent> done);
void workoutDuplicate(APIClient& api, const QJsonObject& body, QObject* context, Done<Sent> done);
// trainer_clients with `per` (one page of that many clients).
void trainerClients(APIClient& api, int per, QObject* context, Done<ClientsResponse> done);

// The body of workout_duplicate: the workout, its client (0 without one), the day in ASCII
// Gregorian digits and the title as typed.
QJsonObject duplicateBody(const Workout& workout, QDate date, const QString& title);

// The text a screen shows for a failure.
QString failureText(const APIError& error);

} // namespace ztl::planning
