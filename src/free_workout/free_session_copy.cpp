#include "free_workout/free_session_copy.h"

#include "api/api_client.h"
#include "platform/preference_keys.h"

#include <QFutureWatcher>
#include <QJsonDocument>
#include <QtConcurrent/QtConcurrentRun>

namespace ztl {

namespace {

// Below this size a copy decodes in a millisecond or two on the caller's thread (a workout of
// some hundred sets): sooner than a round trip through a worker.
constexpr qsizetype kWorkerBytes = 128 * 1024;

std::optional<Session> decodeSession(const QByteArray& data)
{
    if (data.isEmpty())
        return std::nullopt;
    auto decoded = decodeReply<Session>(data);
    if (!decoded)
        return std::nullopt;
    return std::move(*decoded);
}

std::optional<PreparedSession> prepareSession(const QByteArray& data)
{
    std::optional<Session> session = decodeSession(data);
    if (!session)
        return std::nullopt;
    return PreparedSession::of(std::move(*session));
}

} // namespace

FreeSessionCopy::~FreeSessionCopy()
{
    dropRead();
}

void FreeSessionCopy::store(const Session& session, std::optional<qint64> workoutID)
{
    dropRead();
    m_prefs.set(prefs::freeSession, QJsonDocument(session.toJson()).toJson(QJsonDocument::Compact));
    if (workoutID)
        m_prefs.set(prefs::freeWorkoutID, *workoutID);
}

void FreeSessionCopy::clear()
{
    dropRead();
    m_prefs.remove(prefs::freeSession);
    m_prefs.remove(prefs::freeWorkoutID);
}

std::optional<Session> FreeSessionCopy::session() const
{
    return decodeSession(m_prefs.find(prefs::freeSession).value_or(QByteArray()));
}

qint64 FreeSessionCopy::workoutID() const
{
    return m_prefs.get(prefs::freeWorkoutID);
}

FreeSessionCopy::Read FreeSessionCopy::startRead(QByteArray stored)
{
    Read read{std::move(stored), {}};
    read.decoded = QtConcurrent::run([stored = read.stored] { return prepareSession(stored); });
    return read;
}

bool FreeSessionCopy::readsStored(const QByteArray& stored) const
{
    // The text decoded ahead is still the stored one when it is the same shared buffer (the
    // read holds it, so no later value can have taken its place).
    return m_read && m_read->stored.constData() == stored.constData() && m_read->stored.size() == stored.size();
}

void FreeSessionCopy::prefetchSession()
{
    // The preferences hold the value in memory: taking it is a shared copy, not a read.
    QByteArray stored = m_prefs.find(prefs::freeSession).value_or(QByteArray());
    // A decoding of this same text under way goes on.
    if (readsStored(stored))
        return;
    dropRead();
    if (stored.size() >= kWorkerBytes)
        m_read = startRead(std::move(stored));
}

void FreeSessionCopy::readSession(QObject* context, std::function<void(std::optional<PreparedSession>)> done)
{
    QByteArray stored = m_prefs.find(prefs::freeSession).value_or(QByteArray());
    if (stored.size() < kWorkerBytes)
        return done(prepareSession(stored));
    const Read read = readsStored(stored) ? *std::exchange(m_read, std::nullopt) : startRead(std::move(stored));
    auto* watcher = new QFutureWatcher<std::optional<PreparedSession>>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        done(watcher->future().takeResult());
    });
    watcher->setFuture(read.decoded);
}

void FreeSessionCopy::dropRead()
{
    // A decoded session not taken is freed off the caller's thread.
    if (auto read = std::exchange(m_read, std::nullopt))
        disposeInBackground(std::move(*read));
}

} // namespace ztl
