/*
 * Keeps secrets by account name and answers reads asynchronously through the event loop. The
 * process-wide store is built on first use as a chain: a time limit on reads wraps a store that
 * loads the keyring module at its first operation and forwards everything to it. If the module
 * cannot be had, a store that keeps nothing takes its place, so reads still complete, with no
 * value. An in-memory store can be used instead.
 */
#include "platform/secret_store.h"

#include "platform/keyring_module.h"
#include "platform/modules.h"

#include <QHash>
#include <QPointer>
#include <QTimer>

#include <atomic>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

std::atomic<SecretStore*> g_shared{nullptr};

// Runs the completion only while its context lives.
void deliver(QObject* context, SecretStore::ReadDone done, std::optional<QByteArray> value)
{
    // A read without a completion has nobody to tell, so nothing is queued.
    if (!done)
        return;
    QPointer<QObject> guard(context);
    // The zero timer runs the completion from the context's event loop, so it never runs inside
    // the read() call that asked for it.
    QTimer::singleShot(0, context, [guard, done = std::move(done), value = std::move(value)] {
        if (guard)
            done(value);
    });
}

class MemorySecretStore final : public SecretStore {
public:
    void read(const QString& account, QObject* context, ReadDone done) override
    {
        // The value is looked up now and only its delivery is deferred: a write made right after
        // this call does not change the answer.
        const auto it = m_items.constFind(account);
        deliver(context, std::move(done), it == m_items.cend() ? std::nullopt : std::optional<QByteArray>(*it));
    }
    void write(const QString& account, const QByteArray& data) override { m_items.insert(account, data); }
    void remove(const QString& account) override { m_items.remove(account); }

private:
    QHash<QString, QByteArray> m_items;
};

// Nothing kept, nothing found: where the keyring module is missing.
class NoSecretStore final : public SecretStore {
public:
    void read(const QString&, QObject* context, ReadDone done) override { deliver(context, std::move(done), std::nullopt); }
    void write(const QString&, const QByteArray&) override {}
    void remove(const QString&) override {}
};

// The keyring module's store, loaded at the first operation.
class KeyringSecretStore final : public SecretStore {
public:
    explicit KeyringSecretStore(QString service) : m_service(std::move(service)) {}

    void read(const QString& account, QObject* context, ReadDone done) override
    {
        store().read(account, context, std::move(done));
    }
    void write(const QString& account, const QByteArray& data) override { store().write(account, data); }
    void remove(const QString& account) override { store().remove(account); }

private:
    SecretStore& store()
    {
        if (!m_store) {
            // One load attempt serves every instance in the process; a failed one leaves null here
            // and is not repeated.
            static KeyringModule* const module =
                qobject_cast<KeyringModule*>(loadModule(ZTL_KEYRING_MODULE_NAME, ZTL_KEYRING_MODULE_PATH));
            m_store = module ? module->open(m_service) : std::make_unique<NoSecretStore>();
        }
        return *m_store;
    }

    QString m_service;
    std::unique_ptr<SecretStore> m_store;
};

// A keyring that does not answer would hold the start for the length of a D-Bus time-out.
constexpr int kKeyringWaitMs = 4000;

class BoundedSecretStore final : public SecretStore {
public:
    BoundedSecretStore(std::unique_ptr<SecretStore> inner, int waitMs) : m_inner(std::move(inner)), m_waitMs(waitMs) {}

    void read(const QString& account, QObject* context, ReadDone done) override
    {
        // Whichever comes first, the answer or the end of the wait, is the one delivered.
        auto pending = std::make_shared<ReadDone>(std::move(done));
        // Both callbacks share one completion, and whichever runs first takes it and leaves it
        // empty. With a 4000 ms wait, an answer at 1500 ms is delivered and the timer then finds
        // nothing; an answer at 5000 ms comes after the timer has delivered no value and set the
        // flag, so it is dropped and the flag stays true.
        const auto deliverOnce = [pending, unanswered = m_unanswered](std::optional<QByteArray> value, bool gaveUp) {
            if (ReadDone d = std::exchange(*pending, nullptr)) {
                *unanswered = gaveUp;
                d(std::move(value));
            }
        };
        m_inner->read(account, context, [deliverOnce](std::optional<QByteArray> value) { deliverOnce(std::move(value), false); });
        // The wait starts once the inner read() has returned, so time spent inside that call, such
        // as loading the module, is not counted.
        QTimer::singleShot(m_waitMs, context, [deliverOnce] { deliverOnce(std::nullopt, true); });
    }
    void write(const QString& account, const QByteArray& data) override { m_inner->write(account, data); }
    void remove(const QString& account) override { m_inner->remove(account); }
    // Tells about the read that finished last, which need not be the one started last when several
    // overlap.
    bool lastReadUnanswered() const override { return *m_unanswered; }

private:
    std::unique_ptr<SecretStore> m_inner;
    int m_waitMs;
    // Shared with the reads in flight, which may end after the store.
    std::shared_ptr<bool> m_unanswered = std::make_shared<bool>(false);
};

} // namespace

SecretStore& SecretStore::shared()
{
    if (SecretStore* s = g_shared.load())
        return *s;
    static SecretStore* fallback = keychain(QStringLiteral(ZTL_BUNDLE_ID)).release();
    SecretStore* expected = nullptr;
    // Takes effect only while nothing is installed, so a store set by another thread in the
    // meantime is kept.
    g_shared.compare_exchange_strong(expected, fallback);
    return *g_shared.load();
}

void SecretStore::setShared(SecretStore* store)
{
    // Ownership is not taken, and the store installed before is not deleted.
    g_shared.store(store);
}

std::unique_ptr<SecretStore> SecretStore::keychain(const QString& service)
{
    return bounded(std::make_unique<KeyringSecretStore>(service), kKeyringWaitMs);
}

std::unique_ptr<SecretStore> SecretStore::bounded(std::unique_ptr<SecretStore> inner, int waitMs)
{
    return std::make_unique<BoundedSecretStore>(std::move(inner), waitMs);
}

std::unique_ptr<SecretStore> SecretStore::inMemory()
{
    return std::make_unique<MemorySecretStore>();
}

} // namespace ztl
