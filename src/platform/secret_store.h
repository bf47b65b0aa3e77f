#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace ztl {

// Secrets of the application (the stored credentials), kept by the desktop's Secret Service.
// Operations are asynchronous and applied in the order they were asked for; a completion is
// dropped when its context is destroyed, the operation itself still runs.
class SecretStore {
public:
    using ReadDone = std::function<void(std::optional<QByteArray>)>;

    virtual ~SecretStore() = default;
    virtual void read(const QString& account, QObject* context, ReadDone done) = 0;
    virtual void write(const QString& account, const QByteArray& data) = 0;
    virtual void remove(const QString& account) = 0;
    // The last read gave up waiting: the store did not answer (a keyring that hangs).
    virtual bool lastReadUnanswered() const { return false; }

    // The process-wide store: the Secret Service unless another one is installed.
    static SecretStore& shared();
    static void setShared(SecretStore* store);

    // The Secret Service through QtKeychain (its module loaded at the first operation), items
    // under the given service name; no plaintext fallback when no keyring is available
    // (nothing is stored then).
    static std::unique_ptr<SecretStore> keychain(const QString& service);
    // `inner` with each read bounded: one not answered within `waitMs` gets nothing, counts as
    // unanswered, and its late answer is dropped. Writes and removals pass through.
    static std::unique_ptr<SecretStore> bounded(std::unique_ptr<SecretStore> inner, int waitMs);
    // Kept in memory only: for tests.
    static std::unique_ptr<SecretStore> inMemory();
};

} // namespace ztl
