#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace ztl {

class SecretStore;

// The e-mail, password and access type of the last successful sign-in, kept only in the
// secret store (account "credentials") as a JSON object {email, password, accessType}.
struct StoredCredentials {
    QString email;
    QString password;
    QString accessType;

    QByteArray toJson() const;
    static std::optional<StoredCredentials> fromJson(const QByteArray& bytes);

    // Replaces any stored item. Never fails visibly.
    static void save(SecretStore& store, const StoredCredentials& credentials);
    // None when nothing readable is stored.
    static void load(SecretStore& store, QObject* context, std::function<void(std::optional<StoredCredentials>)> done);
    static void remove(SecretStore& store);

    bool operator==(const StoredCredentials&) const = default;
};

} // namespace ztl
