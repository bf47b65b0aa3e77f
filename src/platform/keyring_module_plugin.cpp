// The keyring module: QtKeychain behind KeyringModule, built as a plugin of its own and loaded
// on demand (see keyring_module.h).
#include "platform/keyring_module.h"

#include <QObject>
#include <QPointer>

#include <qt6keychain/keychain.h>

#include <deque>

namespace ztl {

namespace {

// QtKeychain jobs, one at a time, so that a delete asked after a write is applied after it.
class KeychainSecretStore final : public QObject, public SecretStore {
public:
    explicit KeychainSecretStore(QString service) : m_service(std::move(service)) {}

    void read(const QString& account, QObject* context, ReadDone done) override
    {
        auto* job = new QKeychain::ReadPasswordJob(m_service);
        job->setKey(account);
        QPointer<QObject> guard(context);
        // The connection belongs to this store, not to the context, so the guard decides whether
        // the answer is still wanted. A missing item and a failed access both give nothing.
        connect(job, &QKeychain::Job::finished, this, [guard, done = std::move(done)](QKeychain::Job* j) {
            auto* read = static_cast<QKeychain::ReadPasswordJob*>(j);
            if (guard && done)
                done(read->error() == QKeychain::NoError ? std::optional<QByteArray>(read->binaryData())
                                                         : std::nullopt);
        });
        enqueue(job);
    }

    void write(const QString& account, const QByteArray& data) override
    {
        auto* job = new QKeychain::WritePasswordJob(m_service);
        job->setKey(account);
        job->setBinaryData(data);
        enqueue(job);
    }

    void remove(const QString& account) override
    {
        auto* job = new QKeychain::DeletePasswordJob(m_service);
        job->setKey(account);
        enqueue(job);
    }

private:
    // Takes over the job: it deletes itself once finished, and as a child it goes with the store
    // if it is still waiting then.
    void enqueue(QKeychain::Job* job)
    {
        job->setInsecureFallback(false);
        job->setAutoDelete(true);
        job->setParent(this);
        // Connected after the handler in read, so `done` runs before the next job starts. An
        // operation asked for inside `done` finds m_running still set and simply waits in the
        // queue.
        connect(job, &QKeychain::Job::finished, this, [this] {
            m_running = false;
            runNext();
        });
        m_queue.push_back(job);
        runNext();
    }

    void runNext()
    {
        if (m_running || m_queue.empty())
            return;
        // The flag is set and the job taken off the queue before start, so that finishing leads on
        // to the next job and not to this one again.
        m_running = true;
        QKeychain::Job* job = m_queue.front();
        m_queue.pop_front();
        job->start();
    }

    QString m_service;
    std::deque<QKeychain::Job*> m_queue;
    bool m_running = false;
};

} // namespace

// The plugin's root object. Every open makes a store with its own queue, so the order of
// operations holds within one store, not between two.
class QtKeychainModule final : public QObject, public KeyringModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZtlKeyringModule_iid)
    Q_INTERFACES(ztl::KeyringModule)
public:
    std::unique_ptr<SecretStore> open(const QString& service) override
    {
        return std::make_unique<KeychainSecretStore>(service);
    }
};

} // namespace ztl

#include "keyring_module_plugin.moc"
