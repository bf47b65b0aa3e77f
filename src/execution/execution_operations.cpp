/*
 * Turns the steps of a workout session into web requests: query items for the one read, a JSON
 * body for the posts. Starting, reading and completing a session hand a typed answer to `done`;
 * ticks, unticks and rests go through postUnread and report Sent. For a tick, completionFor()
 * first works out the values and setComplete() then sends them. Nothing is kept between calls.
 */
#include "execution/execution_operations.h"

#include "core/number_text.h"

#include <QUuid>

using namespace Qt::StringLiterals;

namespace ztl::execution {

namespace {

void putCoach(QJsonObject& body, std::optional<qint64> coachClientID)
{
    if (coachClientID)
        body.insert(u"coach_client_id"_s, *coachClientID);
}

QueryItems sessionQuery(qint64 workoutID, std::optional<qint64> coachClientID)
{
    // Query items are pairs of texts, so the ids are written out in digits here, while the JSON
    // bodies carry them as numbers.
    QueryItems q{{u"workout_id"_s, QString::number(workoutID)}};
    if (coachClientID)
        q.append({u"coach_client_id"_s, QString::number(*coachClientID)});
    return q;
}

} // namespace

void sessionStart(APIClient& api, qint64 workoutID, std::optional<qint64> coachClientID, QObject* context,
                  Done<SessionStartResponse> done)
{
    QJsonObject body{{u"workout_id"_s, workoutID}};
    putCoach(body, coachClientID);
    api.post<SessionStartResponse>(u"session_start"_s, body, context, std::move(done));
}

void sessionGet(APIClient& api, qint64 workoutID, std::optional<qint64> coachClientID, QObject* context,
                Done<PreparedSession> done)
{
    api.get<PreparedSession>(u"session_get"_s, sessionQuery(workoutID, coachClientID), context, std::move(done));
}

QJsonObject setCompleteBody(const SetCompletion& completion, std::optional<qint64> coachClientID)
{
    // Unknown reps or weight leave their key out instead of sending a zero: a set with 8 reps and
    // no weight gives only set_id and actual_reps.
    QJsonObject body{{u"set_id"_s, completion.setID}};
    putCoach(body, coachClientID);
    if (completion.reps)
        body.insert(u"actual_reps"_s, *completion.reps);
    if (completion.weight)
        body.insert(u"actual_weight"_s, *completion.weight);
    return body;
}

void setComplete(APIClient& api, const SetCompletion& completion, std::optional<qint64> coachClientID,
                 QObject* context, Done<Sent> done)
{
    postUnread(api, u"set_complete"_s, setCompleteBody(completion, coachClientID), context, std::move(done));
}

void setUncomplete(APIClient& api, qint64 setID, std::optional<qint64> coachClientID, QObject* context,
                   Done<Sent> done)
{
    QJsonObject body{{u"set_id"_s, setID}};
    putCoach(body, coachClientID);
    postUnread(api, u"set_uncomplete"_s, body, context, std::move(done));
}

QString newRestID()
{
    // QUuid writes its digits in lower case, hence the toUpper().
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

void restLog(APIClient& api, qint64 sessionID, int seconds, const QString& restID, QObject* context, Done<Sent> done)
{
    // The rest id is the caller's, so the same rest can be sent again under the same id.
    postUnread(api, u"rest_log"_s, {{u"session_id"_s, sessionID}, {u"seconds"_s, seconds}, {u"rest_id"_s, restID}},
               context, std::move(done));
}

void sessionComplete(APIClient& api, qint64 sessionID, std::optional<qint64> coachClientID, QObject* context,
                     Done<SessionCompleteResponse> done)
{
    QJsonObject body{{u"session_id"_s, sessionID}};
    putCoach(body, coachClientID);
    api.post<SessionCompleteResponse>(u"session_complete"_s, body, context, std::move(done));
}

SetCompletion completionFor(const SetResult& set, const std::optional<QString>& typedReps,
                            const std::optional<QString>& typedWeight, Blanks blanks)
{
    SetCompletion c;
    c.setID = set.id;
    // Tests whether a number was read, not its value: a typed "0" is kept, while an empty text or
    // "8x" falls back to the target.
    if (const auto reps = parseIntegerText(typedReps.value_or(QString())))
        c.reps = reps;
    else
        c.reps = set.targetReps;
    QString weight = typedWeight.value_or(QString());
    // The comma becomes a point before parsing, so " 62,5 " is sent as 62.5. With neither a
    // readable text nor a target, the weight stays empty.
    weight.replace(u',', u'.');
    if (const auto typed = parseDecimalText(trimmedBlanks(weight, blanks)))
        c.weight = typed;
    else if (set.targetWeight)
        c.weight = parseDecimalText(*set.targetWeight);
    return c;
}

} // namespace ztl::execution
