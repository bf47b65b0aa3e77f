/*
 * Fills the server's dispatch table with the built-in handlers, and fills in the address
 * placeholders of sample JSON by a recursive walk.
 */
#include "handlers.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace ztl::dev {

void registerBuiltinHandlers(DevServer& server)
{
    registerAuthHandlers(server);
    registerAppHandlers(server);
    registerExerciseHandlers(server);
}

namespace {

// Returns a rebuilt copy, leaving the input as it was; keys are not expanded. With host
// "localhost", "{host}/a" becomes "localhost/a".
QJsonValue expand(const QJsonValue& value, const QString& base, const QString& host)
{
    if (value.isString())
        return value.toString().replace(u"{base}"_s, base).replace(u"{host}"_s, host);
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue& item : value.toArray())
            out.append(expand(item, base, host));
        return out;
    }
    if (value.isObject()) {
        QJsonObject out;
        const QJsonObject in = value.toObject();
        for (auto it = in.begin(); it != in.end(); ++it)
            out.insert(it.key(), expand(it.value(), base, host));
        return out;
    }
    // Numbers, booleans and null hold no text to replace.
    return value;
}

} // namespace

QJsonObject expandPlaceholders(const QJsonObject& object, const RequestContext& ctx)
{
    // An object always comes back as an object, so toObject() loses nothing.
    return expand(object, ctx.baseUrl(), ctx.request.host).toObject();
}

} // namespace ztl::dev
