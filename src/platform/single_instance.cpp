/*
 * Keeps one process per preferences file running and passes a later start's arguments to it.
 * claim() tries the lock file: the winner goes on to listen(), the loser encodes its arguments and
 * deliver() sends them over an abstract Unix socket. In the primary the event loop drives accept()
 * and then readFrom() for each Peer, which gathers bytes until the announced length is there, runs
 * the handler, answers and drops the peer. encode() and decode() share one layout and must change
 * together. The sending side blocks, while the primary's sockets are non-blocking.
 */
#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace ztl {

namespace {

// First byte of the reply: deliver() counts the arguments as taken only when it reads this, and
// treats what follows as the handler's text.
constexpr char kAnswer = 'k';
// A peer that connects and says nothing is let go after this.
constexpr int kPeerTimeoutMs = 5000;

// Starts the activation after the arguments: a byte UTF-8 never holds, so no argument begins with it.
constexpr char kActivationMark = '\xff';
constexpr QByteArrayView kTokenName = "XDG_ACTIVATION_TOKEN=";
constexpr QByteArrayView kStartupIdName = "DESKTOP_STARTUP_ID=";

// A length, then the arguments in UTF-8, each ended by a zero byte (which no argument holds),
// then, when the start has any, the mark and its activation entries ("NAME=value", ended alike).
QByteArray encode(const QStringList& arguments, const StartActivation& activation)
{
    // With the arguments "ztl" and "a" and no activation the body is 6 bytes, so the message is
    // 10: the number 6 in four big-endian bytes, then the body. An empty argument still costs its
    // zero byte, so decode() gives it back in its place.
    QByteArray body;
    for (const QString& argument : arguments)
        body += argument.toUtf8() + '\0';
    QByteArray entries;
    if (!activation.xdgActivationToken.isEmpty())
        entries += kTokenName.toByteArray() + activation.xdgActivationToken.toUtf8() + '\0';
    if (!activation.startupId.isEmpty())
        entries += kStartupIdName.toByteArray() + activation.startupId.toUtf8() + '\0';
    if (!entries.isEmpty())
        body += kActivationMark + entries;
    QByteArray message(4, Qt::Uninitialized);
    qToBigEndian(quint32(body.size()), message.data());
    return message + body;
}

// Needs a body that is empty or ends in a zero byte, which readFrom() checks first: otherwise
// indexOf() could return -1 and the slicing would go out of range. Entries with an unknown name
// are passed over, and a missing one leaves its field as it was.
QStringList decode(QByteArrayView body, StartActivation& activation)
{
    QStringList arguments;
    bool entries = false;
    while (!body.isEmpty()) {
        // Each turn begins at an item boundary, so the mark counts only as the first byte of an
        // item.
        if (!entries && body.front() == kActivationMark) {
            entries = true;
            body = body.sliced(1);
            continue;
        }
        const qsizetype end = body.indexOf('\0');
        const QByteArrayView item = body.first(end);
        body = body.sliced(end + 1);
        if (!entries)
            arguments.append(QString::fromUtf8(item));
        else if (item.startsWith(kTokenName))
            activation.xdgActivationToken = QString::fromUtf8(item.sliced(kTokenName.size()));
        else if (item.startsWith(kStartupIdName))
            activation.startupId = QString::fromUtf8(item.sliced(kStartupIdName.size()));
    }
    return arguments;
}

// An address in the abstract namespace: a zero byte, then the name.
socklen_t fillAddress(const QByteArray& name, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // A name too long for sun_path is cut, with one byte kept for the leading zero; both ends come
    // through here, so they cut alike.
    const qsizetype size = qMin<qsizetype>(name.size(), qsizetype(sizeof address.sun_path) - 1);
    std::memcpy(address.sun_path + 1, name.constData(), size_t(size));
    // Counts just the bytes in use, 3 past the offset of sun_path for a two-byte name. Every
    // counted byte belongs to an abstract name, trailing zeros too, so bind and connect must pass
    // the same length.
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(size));
}

int localSocket()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

// Only the same user may talk to the instance (the directory is private too).
bool sameUser(int fd)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.uid == ::geteuid();
}

// Also true when the peer hung up or the socket failed, since poll() reports those unasked; the
// recv() that follows tells which it is.
bool waitFor(int fd, short events, const QDeadlineTimer& deadline)
{
    pollfd entry{fd, events, 0};
    for (;;) {
        // Worked out anew on each turn, so interruptions by signals do not stretch the wait. A
        // negative value would make poll() wait without limit.
        const int left = int(qMax<qint64>(0, deadline.remainingTime()));
        const int ready = ::poll(&entry, 1, left);
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// Hands the message to the instance listening at `path` and waits for its answer: a 'k', then
// what it says back in UTF-8 (into `said`), to the end of the connection.
bool deliver(const QByteArray& name, const QByteArray& message, const QDeadlineTimer& deadline, QByteArray& said)
{
    sockaddr_un address;
    const socklen_t length = fillAddress(name, address);
    int fd = -1;
    // The running instance may hold the lock and not listen yet: it is starting too.
    for (;;) {
        fd = localSocket();
        if (fd < 0)
            return false;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0)
            break;
        ::close(fd);
        fd = -1;
        // Tested after a failed try, so at least one connection is attempted even when no time is
        // left.
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    // Checked before the first byte goes out, so the arguments do not reach another user's process
    // that holds the name.
    bool delivered = sameUser(fd);
    for (qsizetype sent = 0; delivered && sent < message.size();) {
        const ssize_t n = ::send(fd, message.constData() + sent, size_t(message.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        delivered = n > 0;
        sent += n > 0 ? n : 0;
    }
    char answer = 0;
    if (delivered)
        delivered = waitFor(fd, POLLIN, deadline) && ::recv(fd, &answer, 1, 0) == 1 && answer == kAnswer;
    // Once the 'k' has come the arguments are taken, so running out of time here only cuts the
    // text short and the result stays true. The usual end is recv() returning 0, when drop()
    // closes the other side.
    while (delivered && said.size() <= SingleInstance::maximumMessageBytes && waitFor(fd, POLLIN, deadline)) {
        char chunk[4096];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        said.append(chunk, n);
    }
    ::close(fd);
    return delivered;
}

} // namespace

StartActivation StartActivation::fromEnvironment()
{
    return {qEnvironmentVariable("XDG_ACTIVATION_TOKEN"), qEnvironmentVariable("DESKTOP_STARTUP_ID")};
}

// One accepted connection. It lives on the heap so that its address, which the lambdas in accept()
// capture, stays valid while m_peers grows.
struct SingleInstance::Peer {
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    std::unique_ptr<QTimer> timeout;
    QByteArray buffer;
};

SingleInstance::SingleInstance(const QString& preferencesPath, QObject* parent)
    : QObject(parent), m_lockPath(preferencesPath + QStringLiteral(".instance"))
{
    // The path's digest keeps the name short; the user's id keeps two users apart.
    const QByteArray digest = QCryptographicHash::hash(preferencesPath.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    // The path is hashed as text, so two starts meet only if they spell it the same way.
    m_socketName = QByteArrayLiteral(ZTL_BUNDLE_ID "-") + QByteArray::number(::geteuid()) + '-' + digest;
    // Without the folder m_lock stays null, and claim() then returns Unguarded.
    if (!QDir().mkpath(QFileInfo(m_lockPath).absolutePath()))
        return;
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // Only a lock whose process is gone is stale, however old it is.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    m_peers.clear();
    if (m_listener >= 0) {
        // Goes before the descriptor is closed, so it does not watch a number that is closed or
        // reused.
        delete m_acceptNotifier;
        ::close(m_listener);
    }
}

SingleInstance::Role SingleInstance::claim(const QStringList& arguments, int timeoutMs)
{
    if (!m_lock)
        return Role::Unguarded;
    if (m_lock->tryLock(0)) {
        // The lock alone makes this process the primary, so a failure here costs only the
        // hand-over.
        if (!listen())
            qWarning("Later starts cannot reach this one: the local socket is taken");
        return Role::Primary;
    }
    // Only LockFailedError means that another process holds the lock; an error such as a missing
    // write permission says nothing about a running instance.
    if (m_lock->error() != QLockFile::LockFailedError)
        return Role::Unguarded;
    QByteArray said;
    if (!deliver(m_socketName, encode(arguments, m_activation), QDeadlineTimer(timeoutMs), said))
        return Role::Unanswered;
    m_answer = QString::fromUtf8(said);
    return Role::Secondary;
}

bool SingleInstance::listen()
{
    sockaddr_un address;
    const socklen_t length = fillAddress(m_socketName, address);
    const int fd = localSocket();
    if (fd < 0)
        return false;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    // Set only after bind and listen have worked, so the destructor can take a value of 0 or more
    // as the sign that the notifier exists too.
    m_listener = fd;
    m_acceptNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_acceptNotifier, &QSocketNotifier::activated, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::accept()
{
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        if (!sameUser(fd)) {
            ::close(fd);
            continue;
        }
        auto peer = std::make_unique<Peer>();
        Peer* p = peer.get();
        p->fd = fd;
        p->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(p->notifier.get(), &QSocketNotifier::activated, this, [this, p] { readFrom(p); });
        p->timeout = std::make_unique<QTimer>();
        p->timeout->setSingleShot(true);
        connect(p->timeout.get(), &QTimer::timeout, this, [this, p] { drop(p); });
        p->timeout->start(kPeerTimeoutMs);
        m_peers.push_back(std::move(peer));
    }
}

void SingleInstance::readFrom(Peer* peer)
{
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::recv(peer->fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            peer->buffer.append(chunk, n);
            // The cap is 65540 bytes, 4 for the length and 65536 for the body, and holds even
            // before the length is looked at.
            if (peer->buffer.size() > 4 + maximumMessageBytes)
                return drop(peer);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        return drop(peer); // closed before the whole message, or an error
    }
    if (peer->buffer.size() < 4)
        return;
    const quint32 length = qFromBigEndian<quint32>(peer->buffer.constData());
    if (length > quint32(maximumMessageBytes))
        return drop(peer);
    // Incomplete: the bytes stay in the buffer for the next notification. The timer started in
    // accept() is not renewed, so the whole message must arrive within that one span.
    if (peer->buffer.size() < 4 + qsizetype(length))
        return;
    const QByteArrayView body = QByteArrayView(peer->buffer).sliced(4, length);
    if (!body.isEmpty() && body.back() != '\0')
        return drop(peer);
    StartActivation activation;
    const QStringList arguments = decode(body, activation);
    const QByteArray answer = kAnswer + (m_handler ? m_handler(arguments) : QString()).toUtf8();
    (void)::send(peer->fd, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL);
    // Frees the peer, so nothing below may use it. Closing also ends the read loop in deliver(),
    // so the other start does not wait for the slots of anotherStart().
    drop(peer);
    emit anotherStart(arguments, activation);
}

void SingleInstance::drop(Peer* peer)
{
    // Called from the peer's own notifier or timer: deleted after their signal returns.
    const auto at = std::find_if(m_peers.begin(), m_peers.end(), [peer](const auto& p) { return p.get() == peer; });
    if (at == m_peers.end())
        return;
    std::unique_ptr<Peer> owned = std::move(*at);
    m_peers.erase(at);
    // Both are silenced first, because they outlive the Peer until deleteLater() takes effect and
    // their lambdas still hold its address.
    owned->notifier->setEnabled(false);
    owned->timeout->stop();
    ::close(owned->fd);
    QObject* notifier = owned->notifier.release();
    QObject* timeout = owned->timeout.release();
    notifier->deleteLater();
    timeout->deleteLater();
}

} // namespace ztl
