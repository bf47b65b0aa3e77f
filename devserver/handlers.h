#pragma once

#include "devserver.h"

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>

#include <memory>

namespace ztl::dev {

// A sample date written "{today}", "{today-3}" or "{today+1} 18:00:00": that day (and the rest of
// the text), as of `now`; "{now-45m}" or "{now-2h}": that long before `now`, to the second; any
// other text as it is.
QString resolveDay(const QString& text, const QDateTime& now);

// The picture as the JPEG bytes the sample's pictures are served as.
QByteArray jpeg(const QImage& image);

// One function per subsystem, each in its own handlers_<subsystem>.cpp, called by the DevServer
// constructor (see README.md).
void registerAuthHandlers(DevServer& server);
void registerAppHandlers(DevServer& server);
// The one exercise table every subsystem reads: the shared library and the accounts' own
// exercises as created, edited and deleted at run time.
class ExerciseLibrary {
public:
    virtual ~ExerciseLibrary() = default;
    // The stored record (any owner's), in its wire form without the nulls; none once deleted.
    virtual std::optional<QJsonObject> exercise(qint64 id) const = 0;
    // Changes whenever a record is added, edited or deleted (and at a reset).
    virtual quint64 revision() const = 0;
};
std::shared_ptr<ExerciseLibrary> registerExerciseHandlers(DevServer& server);
class MeasurementHistory;
// Planning's stored workouts as the session handlers reach them.
class PlannedWorkouts {
public:
    virtual ~PlannedWorkouts() = default;
    // The workout as workout_get sends it, when the request may see it.
    virtual std::optional<QJsonObject> visibleWorkout(const RequestContext& ctx, qint64 id) = 0;
    // Sets these stored fields of the workout (a finished session: status, times, volume).
    virtual void updateWorkout(qint64 id, const QJsonObject& fields) = 0;
    // Stores a new workout with these fields; its id.
    virtual qint64 addWorkout(const QJsonObject& fields) = 0;

    // The trainers' clients (profiles), kept here since workouts are planned for them; their
    // latest weight is the newest measurement of `history`, as the service works it out.
    virtual void readWeightsFrom(std::weak_ptr<const MeasurementHistory> history) = 0;
    virtual std::optional<QJsonObject> clientRecord(qint64 clientId) const = 0;
    virtual QList<QJsonObject> clientRecords() const = 0;
    // Stores a new client profile; its id.
    virtual qint64 addClient(QJsonObject client) = 0;
    // The client's workouts as workouts_list rows, newest day first.
    virtual QJsonArray clientWorkouts(const RequestContext& ctx, qint64 clientId) const = 0;
    // What workouts_list answers the request.
    virtual QJsonArray listedWorkouts(const RequestContext& ctx) = 0;
};
std::shared_ptr<PlannedWorkouts> registerPlanningHandlers(DevServer& server, std::shared_ptr<const ExerciseLibrary> library);
// Execution's sessions as the free workout's handlers reach them.
class SessionStore {
public:
    virtual ~SessionStore() = default;
    // Opens a new session of the workout (as session_start does); its id.
    virtual qint64 openNewSession(const QJsonObject& workout) = 0;
    // The stored session record, edited in place; null when there is none.
    virtual QJsonObject* session(qint64 sessionId) = 0;
    // A session exercise made from a workout line, with its pending sets.
    virtual QJsonObject sessionExercise(const QJsonObject& line) = 0;
    // The finished sessions of one client (a profile id), oldest first.
    virtual QList<QJsonObject> finishedSessions(qint64 clientId) const = 0;
    // The workout's session still open, if any.
    virtual std::optional<QJsonObject> openSessionOf(qint64 workoutId) const = 0;
};
std::shared_ptr<SessionStore> registerExecutionHandlers(DevServer& server, std::shared_ptr<PlannedWorkouts> workouts,
                                                        std::shared_ptr<const ExerciseLibrary> library);
void registerFreeHandlers(DevServer& server, std::shared_ptr<PlannedWorkouts> workouts, std::shared_ptr<SessionStore> sessions);
// Measurements as the clients' handlers read them (one person's entries, newest first).
class MeasurementHistory {
public:
    virtual ~MeasurementHistory() = default;
    virtual QJsonArray weights(qint64 person) const = 0;
    virtual QJsonArray bodyMeasurements(qint64 person) const = 0;
};
// Progress figures are computed from the sample history and the sessions finished since; a
// trainer's entries for a client are checked against the planned clients.
std::shared_ptr<MeasurementHistory> registerProgressHandlers(DevServer& server, std::shared_ptr<SessionStore> sessions,
                                                             std::shared_ptr<PlannedWorkouts> planned,
                                                             std::shared_ptr<const ExerciseLibrary> library);
// The trainer's clients and the client's trainer requests.
void registerClientHandlers(DevServer& server, std::shared_ptr<PlannedWorkouts> planned, std::shared_ptr<SessionStore> sessions,
                            std::shared_ptr<MeasurementHistory> measurements);
// Partners and joint workouts copy workouts into the user's own and read finished sessions.
void registerPartnersHandlers(DevServer& server, std::shared_ptr<PlannedWorkouts> workouts,
                              std::shared_ptr<SessionStore> sessions);
// Profile and account, and the health imports.
void registerProfileHandlers(DevServer& server);
// The dashboard is built from the workouts, progress and free workout that the other handlers
// answer, and the sets of the sessions they hold.
void registerHomeHandlers(DevServer& server, std::shared_ptr<PlannedWorkouts> planned, std::shared_ptr<SessionStore> sessions);

} // namespace ztl::dev
