#pragma once

#include "models/session.h"

#include <optional>

namespace ztl {

class Preferences;

// The local copy of the running free workout in the stored preferences: its session as the
// record's own JSON and its workout id. Every write goes to disk at once (the preferences write
// their file on their worker thread: it is tens of kilobytes), so the copy survives a crash as
// well as a lost connection; a write that fails (a full disk) is the preferences' to tell.
class FreeSessionCopy {
public:
    explicit FreeSessionCopy(Preferences& prefs) : m_prefs(prefs) {}

    // The session, and the workout id when one is given.
    void store(const Session& session, std::optional<qint64> workoutID = std::nullopt);
    void clear();

    // The stored session, when it decodes.
    std::optional<Session> session() const;
    // The stored workout id, 0 when none is stored.
    qint64 workoutID() const;

private:
    Preferences& m_prefs;
};

} // namespace ztl
