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
// Below this many sets a session's text is made in a few milliseconds on the caller's thread.
constexpr qint64 kWorkerSets = 1000;

QByteArray encodeSession(const Session& session)
{
    return QJsonDocument(session.toJson()).toJson(QJsonDocument::Compact);
}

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

FreeSessionCopy::FreeSessionCopy(Preferences& prefs) : m_prefs(prefs), m_context(std::make_unique<QObject>())
{
    QObject::connect(&m_prefs, &Preferences::changed, m_context.get(), [this](const QString& name) {
        if (!m_writing && (name == prefs::freeSession.name || name == prefs::freeWorkoutID.name))
            m_write.reset();
    });
}

FreeSessionCopy::~FreeSessionCopy()
{
    settleWrite();
    dropRead();
}

void FreeSessionCopy::write(const QByteArray& text, std::optional<qint64> workoutID) const
{
    m_writing = true;
    m_prefs.set(prefs::freeSession, text);
    if (workoutID)
        m_prefs.set(prefs::freeWorkoutID, *workoutID);
    m_writing = false;
}

void FreeSessionCopy::store(const Session& session, std::optional<qint64> workoutID)
{
    dropRead();
    // A text still being made for an earlier store is not written: this one is newer.
    m_write.reset();
    if (session.totalSetCount() < kWorkerSets)
        return write(encodeSession(session), workoutID);
    const quint64 number = ++m_writes;
    // The worker reads its own copy: the session here may change at the next tick.
    m_write = Write{QtConcurrent::run([session] { return encodeSession(session); }), workoutID, number};
    auto* watcher = new QFutureWatcher<QByteArray>(m_context.get());
    QObject::connect(watcher, &QFutureWatcherBase::finished, m_context.get(), [this, watcher, number] {
        watcher->deleteLater();
        if (m_write && m_write->number == number)
            settleWrite();
    });
    watcher->setFuture(m_write->text);
}

void FreeSessionCopy::settleWrite() const
{
    if (auto pending = std::exchange(m_write, std::nullopt))
        write(pending->text.result(), pending->workoutID);
}

void FreeSessionCopy::clear()
{
    m_write.reset();
    dropRead();
    m_prefs.remove(prefs::freeSession);
    m_prefs.remove(prefs::freeWorkoutID);
}

std::optional<Session> FreeSessionCopy::session() const
{
    settleWrite();
    return decodeSession(m_prefs.find(prefs::freeSession).value_or(QByteArray()));
}

qint64 FreeSessionCopy::workoutID() const
{
    settleWrite();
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
    settleWrite();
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
    settleWrite();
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
