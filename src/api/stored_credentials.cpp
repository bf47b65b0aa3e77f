#include "api/stored_credentials.h"

#include "platform/secret_store.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {
const QString kAccount = u"credentials"_s;
}

QByteArray StoredCredentials::toJson() const
{
    return QJsonDocument(QJsonObject{{u"email"_s, email}, {u"password"_s, password}, {u"accessType"_s, accessType}})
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
    if (!email.isString() || !password.isString() || !accessType.isString())
        return std::nullopt;
    return StoredCredentials{email.toString(), password.toString(), accessType.toString()};
}

void StoredCredentials::save(SecretStore& store, const StoredCredentials& credentials)
{
    // A write replaces the item: there is never more than one.
    store.write(kAccount, credentials.toJson());
}

void StoredCredentials::load(SecretStore& store, QObject* context,
                             std::function<void(std::optional<StoredCredentials>)> done)
{
    store.read(kAccount, context, [done = std::move(done)](std::optional<QByteArray> bytes) {
        done(bytes ? fromJson(*bytes) : std::nullopt);
    });
}

void StoredCredentials::remove(SecretStore& store)
{
    store.remove(kAccount);
}

} // namespace ztl
