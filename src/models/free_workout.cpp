/*
 * Decodes the two replies in two steps: readBool takes the required Booleans first, then a
 * StrictReader takes the optional ids and its finish gives the filled struct or the error. A
 * Boolean that fails ends the decode before any id is read.
 */
#include "models/free_workout.h"

namespace ztl {

using namespace Qt::StringLiterals;

namespace {

// A strict Boolean: true or false, never a number or a text.
bool readBool(const QJsonObject& o, QLatin1StringView key, bool& out, std::optional<DecodeError>& error)
{
    const QJsonValue v = o.value(key);
    if (!v.isBool()) {
        // An absent key and an explicit null both give "missing"; 1 or "true" gives "not a
        // boolean".
        error = DecodeError{QString(key), v.isUndefined() || v.isNull() ? u"missing"_s : u"not a boolean"_s};
        return false;
    }
    out = v.toBool();
    return true;
}

} // namespace

Decoded<FreeActiveResponse> FreeActiveResponse::fromJson(const QJsonValue& v)
{
    if (!v.isObject())
        return std::unexpected(notAnObject());
    FreeActiveResponse out;
    std::optional<DecodeError> error;
    if (!readBool(v.toObject(), "active"_L1, out.active, error))
        return std::unexpected(*error);
    StrictReader r(v.toObject());
    r.optionalId("workout_id"_L1, out.workoutID);
    r.optionalId("session_id"_L1, out.sessionID);
    return std::move(r).finish(std::move(out));
}

Decoded<FreeStartResponse> FreeStartResponse::fromJson(const QJsonValue& v)
{
    if (!v.isObject())
        return std::unexpected(notAnObject());
    const QJsonObject o = v.toObject();
    FreeStartResponse out;
    std::optional<DecodeError> error;
    // Both flags are checked before the value of success counts, so a false success without
    // resumed is reported as resumed missing.
    if (!readBool(o, "success"_L1, out.success, error) || !readBool(o, "resumed"_L1, out.resumed, error))
        return std::unexpected(*error);
    if (!out.success)
        return std::unexpected(DecodeError{u"success"_s, u"false"_s});
    StrictReader r(o);
    r.optionalId("workout_id"_L1, out.workoutID);
    r.optionalId("session_id"_L1, out.sessionID);
    return std::move(r).finish(std::move(out));
}

} // namespace ztl
