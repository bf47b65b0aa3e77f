#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace ztl {

class SecretStore;

// The e-mail, password and access type of the last successful sign-in, kept only in the
// secret store (account "credentials") as a JSON object {email, password, accessType, server}.
// `server` is the base address they were typed for: they are never sent anywhere else.
struct StoredCredentials {
    QString email;
    QString password;
    QString accessType;
    QString server;

    // Whether they may be sent to this base address: the one they were typed for, on the same
    // server. Credentials that name no server (kept by an earlier version) go nowhere.
    bool isFor(const QString& baseURL) const;

    QByteArray toJson() const;
    static std::optional<StoredCredentials> fromJson(const QByteArray& bytes);

    // Replaces any stored item. Never fails visibly.
    static void save(SecretStore& store, const StoredCredentials& credentials);
    // None when nothing readable is stored.
    static void load(SecretStore& store, QObject* context, std::function<void(std::optional<StoredCredentials>)> done);
    static void remove(SecretStore& store);

    bool operator==(const StoredCredentials&) const = default;
};

// Whether two base addresses reach the same server: the same scheme, host and port.
bool sameServer(const QString& a, const QString& b);

} // namespace ztl
