#pragma once

#include "models/session.h"
#include "session/session_logic.h"

#include <QByteArray>
#include <QFuture>

#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace ztl {

class Preferences;

// The local copy of the running free workout in the stored preferences: its session as the
// record's own JSON and its workout id. Every write goes to disk at once (the preferences write
// their file on their worker thread: it is tens of kilobytes), so the copy survives a crash as
// well as a lost connection; a write that fails (a full disk) is the preferences' to tell.
// A long session's text is made on a worker (100,000 sets took 0.7 s, at every tick): the latest
// store wins, a change of the stored copy by anyone else meanwhile (a sign-out) drops it, and a
// read, a clear or the end of this object waits for it, so nothing is lost.
class FreeSessionCopy {
public:
    explicit FreeSessionCopy(Preferences& prefs);
    ~FreeSessionCopy();

    // The session, and the workout id when one is given.
    void store(const Session& session, std::optional<qint64> workoutID = std::nullopt);
    void clear();

    // The stored session, when it decodes.
    std::optional<Session> session() const;
    // The stored workout id, 0 when none is stored.
    qint64 workoutID() const;

    // The stored session decoded and digested on a worker thread (a long workout's copy takes
    // tens of milliseconds): `done` gets it on `context`'s thread, and never once `context` is
    // gone. The stored text is taken at the call; a short copy is decoded at once and `done`
    // runs before this returns.
    void readSession(QObject* context, std::function<void(std::optional<PreparedSession>)> done);
    // Starts decoding the stored session before it is asked for, unless that decoding is
    // under way; readSession takes the result while the stored text is still the one decoded.
    void prefetchSession();

private:
    struct Read {
        QByteArray stored;
        QFuture<std::optional<PreparedSession>> decoded;
    };
    static Read startRead(QByteArray stored);
    bool readsStored(const QByteArray& stored) const;
    void dropRead();
    struct Write {
        QFuture<QByteArray> text;
        std::optional<qint64> workoutID;
        quint64 number = 0;
    };
    // Writes the text being made now, waiting for it.
    void settleWrite() const;
    void write(const QByteArray& text, std::optional<qint64> workoutID) const;

    Preferences& m_prefs;
    std::optional<Read> m_read;
    // Hears the worker's text and the preferences' changes; goes with this object.
    std::unique_ptr<QObject> m_context;
    mutable std::optional<Write> m_write;
    quint64 m_writes = 0;
    mutable bool m_writing = false;
};

} // namespace ztl
