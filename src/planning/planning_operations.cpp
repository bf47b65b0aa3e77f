#include "planning/planning_operations.h"

using namespace Qt::StringLiterals;

namespace ztl::planning {

void exerciseTypes(APIClient& api, QObject* context, Done<QList<ExerciseTypeModel>> done)
{
    api.get<QList<ExerciseTypeModel>>(u"exercise_types"_s, {}, context, std::move(done));
}

void exercisesList(APIClient& api, std::optional<qint64> clientID, QObject* context,
                   Done<QList<LibraryExercise>> done)
{
    QueryItems query;
    if (clientID)
        query.append({u"client_id"_s, QString::number(*clientID)});
    api.get<QList<LibraryExercise>>(u"exercises_list"_s, query, context, std::move(done));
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

void workoutDelete(APIClient& api, qint64 id, QObject* context, Done<Sent> done)
{
    postUnread(api, u"workout_delete"_s, {{u"id"_s, id}}, context, std::move(done));
}

void workoutDuplicate(APIClient& api, const QJsonObject& body, QObject* context, Done<Sent> done)
{
    postUnread(api, u"workout_duplicate"_s, body, context, std::move(done));
}

void trainerClients(APIClient& api, int per, QObject* context, Done<ClientsResponse> done)
{
    api.get<ClientsResponse>(u"trainer_clients"_s, {{u"per"_s, QString::number(per)}}, context, std::move(done));
}

QJsonObject duplicateBody(const Workout& workout, QDate date, const QString& title)
{
    return {{u"workout_id"_s, workout.id},
            {u"client_id"_s, workout.clientID.value_or(0)},
            {u"workout_date"_s, wireDate(date)},
            {u"title"_s, title}};
}

QString failureText(const APIError& error)
{
    return error.errorDescription();
}

} // namespace ztl::planning
