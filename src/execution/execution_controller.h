#pragma once

#include "execution/execution_inputs.h"
#include "session/rest_logger.h"
#include "session/session_logic.h"
#include "models/session.h"

#include <QObject>

#include <memory>
#include <optional>

namespace ztl {

struct Services;

struct ExecutionState {
    std::optional<Session> session;
    bool loading = true;
    std::optional<QString> error;
    SetInputs inputs;
    std::optional<qint64> busySetID;
    std::optional<QString> actionError;
    bool finished = false;
    bool justResumed = false;
    qint64 summaryDuration = 0;
    qint64 pauseAccum = 0;
    std::optional<qint64> sharedID;
};

// The execution screen's state and its flows: start (or resume), tick, untick, finish. The
// controller is the context of its requests, so replies that come after the screen closed are
// dropped; only the rest log outlives it, through its RestLogger.
class ExecutionController : public QObject {
    Q_OBJECT
public:
    ExecutionController(Services& services, ExecutionInputs inputs, QObject* parent = nullptr);

    const ExecutionState& state() const { return m_state; }
    const ExecutionInputs& inputs() const { return m_inputs; }
    const std::shared_ptr<RestLogger>& restLogger() const { return m_logger; }
    bool coachMode() const { return m_inputs.coachClientID.has_value(); }

    void start();
    // The session as session_get answered it; start() ends here.
    void showSession(Session session);
    void reload();
    void setInput(qint64 setID, const SetInput& input);
    SetInput input(qint64 setID) const { return m_state.inputs.value(setID); }
    void completeSet(qint64 setID);
    void uncompleteSet(qint64 setID);
    // Finishes at once when every set is done, else asks (finishConfirmationRequested).
    void requestFinish();
    void finish();
    void clearActionError();
    // The summary's "Gata".
    void done();

    std::optional<QString> nextHint() const;

signals:
    void changed();
    void actionFailed(const QString& text);
    void finishConfirmationRequested();
    void closeRequested();

private:
    void setSession(std::optional<Session> session);
    const SessionExercise* exerciseOfSet(qint64 setID, const SetResult** set) const;

    Services& m_services;
    ExecutionInputs m_inputs;
    ExecutionState m_state;
    std::shared_ptr<RestLogger> m_logger;
};

} // namespace ztl
