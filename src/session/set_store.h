#pragma once

#include "api/api_error.h"
#include "core/text.h"
#include "session/rest_logger.h"
#include "session/session_logic.h"
#include "models/session.h"

#include <QObject>

#include <memory>
#include <optional>

namespace ztl {

struct Services;

// The sets of one running session, whichever screen shows it: the session as last known, the
// texts typed per set, the set whose tick or untick is on its way, the rests a tick starts and
// the seconds rested. The store is the context of its own requests, so it can outlive the
// screen that made it; a rest's log goes through its RestLogger and outlives the store too.
class SetStore : public QObject {
    Q_OBJECT
public:
    explicit SetStore(Services& services, QObject* parent = nullptr);

    // Coach Mode: ticks and unticks name the client.
    void setCoachClientID(std::optional<qint64> id) { m_coachClientID = id; }
    // The blanks ignored around a typed weight.
    void setWeightBlanks(Blanks blanks) { m_weightBlanks = blanks; }

    const std::optional<Session>& session() const { return m_session; }
    // The order, counts and next set of session(); empty without one.
    const SessionDigest& digest() const { return m_digest; }
    // A set newly completed (by this or by a reload) taps the haptics. A long session replaced
    // is freed on a worker. Its exercises are named as the shared library names them.
    void setSession(std::optional<Session> session);
    void setSession(PreparedSession prepared);
    void clearSession();
    // The session rest_log counts against; without one nothing is logged.
    void setRestSessionID(std::optional<qint64> id) { m_logger->setSessionID(id); }
    const std::shared_ptr<RestLogger>& restLogger() const { return m_logger; }
    // Seconds rested so far in this session.
    qint64 pauseSeconds() const { return m_logger->pauseSeconds(); }

    const SetInputs& inputs() const { return m_inputs; }
    SetInput input(qint64 setID) const { return m_inputs.value(setID); }
    void setInput(qint64 setID, const SetInput& input) { m_inputs.insert(setID, input); }
    void forgetInput(qint64 setID) { m_inputs.remove(setID); }
    void clearInputs() { m_inputs.clear(); }
    std::optional<qint64> busySetID() const { return m_busySetID; }
    // Ticks and unticks sent and not answered yet.
    int callsUnderWay() const { return m_callsUnderWay; }

    // Sends the typed values (else the targets), marks the set done and starts its exercise's
    // rest.
    void completeSet(qint64 setID);
    // Marks the set pending again, gives its recorded values back as typed text and ends a
    // running rest.
    void uncompleteSet(qint64 setID);
    // A rest whose end is counted and logged against this session.
    void startRest(int seconds, const QString& exercise);

    std::optional<QString> nextHint() const;

signals:
    void changed();
    // A tick or untick the web service refused, with its text; the session is as it was.
    void failed(const QString& text);
    // After failed(): the request may have reached the web service all the same (it timed
    // out, its connection broke), so the session shown may not be the stored one: read it back.
    void readBackNeeded();
    // A tick or untick is about to change the session in place, and has when sessionMarked
    // follows: a copy of its lists held in between would make the change copy them all.
    void aboutToMarkSet();
    // A tick or untick changed the session here, without a reload.
    void sessionMarked();
    // A tick was answered: what it recorded, "Seria 2, 40 kg × 10"; before the screen shows it
    // and before the rest it starts.
    void recorded(const QString& said);
    // The last tick or untick under way has answered (after its changes).
    void callsEnded();

private:
    // The answered tick or untick, into the session and its digest in place.
    void markSet(qint64 setID, const std::function<void(SetResult&)>& change);
    // Counts out a call whose answer has been handled.
    void callAnswered();
    void fail(const APIError& error);

    Services& m_services;
    std::optional<Session> m_session;
    SessionDigest m_digest;
    std::optional<qint64> m_coachClientID;
    Blanks m_weightBlanks = Blanks::SpacesAndTabs;
    SetInputs m_inputs;
    std::optional<qint64> m_busySetID;
    int m_callsUnderWay = 0;
    std::shared_ptr<RestLogger> m_logger;
};

} // namespace ztl
