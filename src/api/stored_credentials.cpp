/*
 * Keeps one sign-in record as JSON in the secret store and tells whether it belongs to a given
 * server. Saving and loading go through toJson and fromJson under one fixed key, so both must
 * agree on the member names. Loading does not compare servers; isFor is the separate step for
 * that.
 */
#include "api/stored_credentials.h"

#include "platform/secret_store.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {
const QString kAccount = u"credentials"_s;
}

bool sameServer(const QString& a, const QString& b)
{
    const QUrl one(a);
    const QUrl other(b);
    // Filling in the default port makes an https address without a port equal to the same host
    // with port 443. Paths and user names are not compared.
    const auto port = [](const QUrl& u) { return u.port(u.scheme().compare(u"https"_s, Qt::CaseInsensitive) == 0 ? 443 : 80); };
    return one.scheme().compare(other.scheme(), Qt::CaseInsensitive) == 0
        && one.host().compare(other.host(), Qt::CaseInsensitive) == 0 && port(one) == port(other);
}

bool StoredCredentials::isFor(const QString& baseURL) const
{
    // Two empty addresses compare equal, so without the first test a record bound to no server
    // would match an empty base.
    return !server.isEmpty() && sameServer(server, baseURL);
}

QByteArray StoredCredentials::toJson() const
{
    return QJsonDocument(QJsonObject{{u"email"_s, email},
                                     {u"password"_s, password},
                                     {u"accessType"_s, accessType},
                                     {u"server"_s, server}})
        .toJson(QJsonDocument::Compact);
}

std::optional<StoredCredentials> StoredCredentials::fromJson(const QByteArray& bytes)
{
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    const QJsonValue email = o.value("email"_L1);
    const QJsonValue password = o.value("password"_L1);
    const QJsonValue accessType = o.value("accessType"_L1);
    // One missing or non-string member rejects the record, while an empty string passes.
    if (!email.isString() || !password.isString() || !accessType.isString())
        return std::nullopt;
    // Without its server (an earlier version's item) the record still reads, bound to none.
    return StoredCredentials{email.toString(), password.toString(), accessType.toString(), o.value("server"_L1).toString()};
}

void StoredCredentials::save(SecretStore& store, const StoredCredentials& credentials)
{
    // A write replaces the item: there is never more than one.
    store.write(kAccount, credentials.toJson());
}

void StoredCredentials::load(SecretStore& store, QObject* context,
                             std::function<void(std::optional<StoredCredentials>)> done)
{
    // The callback gets nothing both for an absent item and for one that does not parse.
    store.read(kAccount, context, [done = std::move(done)](std::optional<QByteArray> bytes) {
        done(bytes ? fromJson(*bytes) : std::nullopt);
    });
}

void StoredCredentials::remove(SecretStore& store)
{
    store.remove(kAccount);
}

} // namespace ztl
