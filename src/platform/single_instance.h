#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;
class QTimer;

namespace ztl {

// What a launcher gives the program it starts so that its window may come forward: Wayland's
// activation token (a client may not raise itself without one) and X11's startup notification
// id. Either is empty when the launcher gave none.
struct StartActivation {
    QString xdgActivationToken; // XDG_ACTIVATION_TOKEN
    QString startupId;          // DESKTOP_STARTUP_ID
    // This process's own, from its environment.
    static StartActivation fromEnvironment();
    bool operator==(const StartActivation&) const = default;
};

// One running instance of the application per user and preferences file. The first start holds
// a lock beside the preferences file and listens on a local socket; a later start with the same
// preferences hands its arguments over that socket and exits, so no two processes write one
// preferences file or one local copy of the free workout. The lock lives with the file it
// guards, whatever the environment of each start; the socket is in Linux's abstract namespace
// (no file to go stale), named after the user and the file, and both ends check that the other
// is the same user. Plain POSIX sockets: the program does not load QtNetwork at start. Main
// thread.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        Primary,    // this process runs the application and hears later starts
        Secondary,  // the running instance took this start's arguments: exit
        Unanswered, // another instance holds the lock and did not take them: exit with an error
        Unguarded,  // no lock could be made beside the file: run without the guard
    };

    // `preferencesPath` is the preferences file's absolute path (its folder is made if missing).
    explicit SingleInstance(const QString& preferencesPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // What this start hands over to come forward with: by default its environment's when the
    // object was made. Qt's X11 plugin takes the startup id out of the environment as the
    // application object is made, so a start reads it before and gives it here.
    void setActivation(const StartActivation& activation) { m_activation = activation; }

    // Claims the instance for this process, or hands `arguments` (and this start's activation,
    // so that the running window may come forward) to the one that has it, waiting at most
    // `timeoutMs` for it to answer.
    Role claim(const QStringList& arguments, int timeoutMs = 3000);
    // As a secondary: what the running instance said back (empty when it took everything).
    QString answer() const { return m_answer; }

    // As the primary: reads a later start's arguments (its program name first) before it is
    // answered; what it returns is said back to that start (empty: everything was applied).
    using Handler = std::function<QString(const QStringList& arguments)>;
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    QString lockPath() const { return m_lockPath; }
    // The socket's name in the abstract namespace (without its leading zero byte).
    QByteArray socketName() const { return m_socketName; }

    // A message longer than this is not read (nothing this program sends comes near it).
    static constexpr qsizetype maximumMessageBytes = 64 * 1024;

signals:
    // The arguments of a later start (its program name first) and what its launcher gave it to
    // come forward with, once it was answered.
    void anotherStart(const QStringList& arguments, const ztl::StartActivation& activation);

private:
    struct Peer;
    bool listen();
    void accept();
    void readFrom(Peer* peer);
    void drop(Peer* peer);

    QString m_lockPath;
    QByteArray m_socketName; // in the abstract namespace: no leading zero byte here
    std::unique_ptr<QLockFile> m_lock;
    int m_listener = -1;
    QSocketNotifier* m_acceptNotifier = nullptr;
    std::vector<std::unique_ptr<Peer>> m_peers;
    Handler m_handler;
    QString m_answer;
    StartActivation m_activation = StartActivation::fromEnvironment();
};

} // namespace ztl

Q_DECLARE_METATYPE(ztl::StartActivation)
