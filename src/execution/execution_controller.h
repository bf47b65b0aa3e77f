#pragma once

#include "execution/execution_inputs.h"
#include "session/set_store.h"
#include "ui/load_phase.h"
#include "models/session.h"

#include <QObject>

#include <optional>

namespace ztl {

struct Services;

// The session itself, the typed texts and the busy set are the SetStore's.
struct ExecutionState {
    LoadPhase phase = LoadPhase::Loading;
    std::optional<QString> error;
    std::optional<QString> actionError;
    bool finished = false;
    bool justResumed = false;
    qint64 summaryDuration = 0;
    qint64 pauseAccum = 0;
    std::optional<qint64> sharedID;
};

// Guided execution's own flows around the session's sets: start (or resume), reload and finish.
// The controller is the context of its requests, so replies that come after the screen closed
// are dropped; the sets are the SetStore's and only the rest log outlives them.
class ExecutionController : public QObject {
    Q_OBJECT
public:
    ExecutionController(Services& services, ExecutionInputs inputs, QObject* parent = nullptr);

    const ExecutionState& state() const { return m_state; }
    const ExecutionInputs& inputs() const { return m_inputs; }
    SetStore& sets() const { return *m_sets; }
    bool coachMode() const { return m_inputs.coachClientID.has_value(); }

    void start();
    // The session as session_get answered it; start() ends here.
    void showSession(Session session);
    void showSession(PreparedSession prepared);
    void reload();
    // Finishes at once when every set is done, else asks (finishConfirmationRequested).
    void requestFinish();
    void finish();
    void clearActionError();
    // The summary's "Gata".
    void done();

signals:
    void changed();
    void actionFailed(const QString& text);
    void finishConfirmationRequested();
    void closeRequested();

private:
    void setSession(PreparedSession prepared);
    void fail(const QString& text);

    Services& m_services;
    ExecutionInputs m_inputs;
    ExecutionState m_state;
    SetStore* m_sets;
};

} // namespace ztl
