#include "platform/secret_store.h"

#include <QHash>
#include <QPointer>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <atomic>
#include <deque>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

std::atomic<SecretStore*> g_shared{nullptr};

// Runs the completion only while its context lives.
void deliver(QObject* context, SecretStore::ReadDone done, std::optional<QByteArray> value)
{
    if (!done)
        return;
    QPointer<QObject> guard(context);
    QTimer::singleShot(0, context, [guard, done = std::move(done), value = std::move(value)] {
        if (guard)
            done(value);
    });
}

class MemorySecretStore final : public SecretStore {
public:
    void read(const QString& account, QObject* context, ReadDone done) override
    {
        const auto it = m_items.constFind(account);
        deliver(context, std::move(done), it == m_items.cend() ? std::nullopt : std::optional<QByteArray>(*it));
    }
    void write(const QString& account, const QByteArray& data) override { m_items.insert(account, data); }
    void remove(const QString& account) override { m_items.remove(account); }

private:
    QHash<QString, QByteArray> m_items;
};

// QtKeychain jobs, one at a time, so that a delete asked after a write is applied after it.
class KeychainSecretStore final : public QObject, public SecretStore {
public:
    explicit KeychainSecretStore(QString service) : m_service(std::move(service)) {}

    void read(const QString& account, QObject* context, ReadDone done) override
    {
        auto* job = new QKeychain::ReadPasswordJob(m_service);
        job->setKey(account);
        QPointer<QObject> guard(context);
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
    void enqueue(QKeychain::Job* job)
    {
        job->setInsecureFallback(false);
        job->setAutoDelete(true);
        job->setParent(this);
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

SecretStore& SecretStore::shared()
{
    if (SecretStore* s = g_shared.load())
        return *s;
    static SecretStore* fallback = keychain(QStringLiteral(ZTL_BUNDLE_ID)).release();
    SecretStore* expected = nullptr;
    g_shared.compare_exchange_strong(expected, fallback);
    return *g_shared.load();
}

void SecretStore::setShared(SecretStore* store)
{
    g_shared.store(store);
}

std::unique_ptr<SecretStore> SecretStore::keychain(const QString& service)
{
    return std::make_unique<KeychainSecretStore>(service);
}

std::unique_ptr<SecretStore> SecretStore::inMemory()
{
    return std::make_unique<MemorySecretStore>();
}

} // namespace ztl
