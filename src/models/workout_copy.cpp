/*
 * Decodes the replies of two workout writes, one leniently and one strictly; a value that is not a
 * JSON object fails in both.
 */
#include "models/workout_copy.h"

namespace ztl {

using namespace Qt::StringLiterals;

Decoded<CreateR> CreateR::fromJson(const QJsonValue& v)
{
    if (!v.isObject())
        return std::unexpected(notAnObject());
    const QJsonValue id = v.toObject().value(u"id"_s);
    CreateR r;
    // Missing and null leave the id absent, while an unreadable one such as "abc" becomes 0 below.
    if (id.isUndefined() || id.isNull())
        return r;
    if (id.isString())
        r.id = parseIntegerText(id.toString()).value_or(0);
    else
        r.id = json::integerOf(id).value_or(0);
    return r;
}

Decoded<WorkoutDuplicateResponse> WorkoutDuplicateResponse::fromJson(const QJsonValue& v)
{
    if (!v.isObject())
        return std::unexpected(notAnObject());
    const QJsonObject o = v.toObject();
    WorkoutDuplicateResponse out;
    // contains() is also true for an explicit null, so a null success is refused and not taken as
    // missing.
    if (o.contains("success"_L1)) {
        if (!o.value("success"_L1).isBool())
            return std::unexpected(DecodeError{u"success"_s, u"not a boolean"_s});
        out.success = o.value("success"_L1).toBool();
    }
    if (o.contains("id"_L1)) {
        out.id = json::integerValue(o.value("id"_L1));
        if (!out.id)
            return std::unexpected(DecodeError{u"id"_s, u"not an integer"_s});
    }
    return out;
}

} // namespace ztl
