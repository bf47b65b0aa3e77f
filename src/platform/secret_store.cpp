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
            static KeyringModule* const module =
                qobject_cast<KeyringModule*>(loadModule(ZTL_KEYRING_MODULE_NAME, ZTL_KEYRING_MODULE_PATH));
            m_store = module ? module->open(m_service) : std::make_unique<NoSecretStore>();
        }
        return *m_store;
    }

    QString m_service;
    std::unique_ptr<SecretStore> m_store;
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
    return std::make_unique<KeyringSecretStore>(service);
}

std::unique_ptr<SecretStore> SecretStore::inMemory()
{
    return std::make_unique<MemorySecretStore>();
}

} // namespace ztl
