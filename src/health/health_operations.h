#pragma once

#include "api/operations.h"
#include "models/decode.h"

#include <QJsonArray>

#include <optional>

// The web operations of the health imports.
namespace ztl::health {

using ztl::Done;

// The reply of both imports; either key may be absent.
struct ImportResponse {
    std::optional<bool> success;
    std::optional<qint64> imported;

    static Decoded<ImportResponse> fromJson(const QJsonValue& v);
};

// POST my_measurements_import {"items": [{"date", "weight"}]}.
void measurementsImport(APIClient& api, const QJsonArray& items, QObject* context, Done<ImportResponse> done);
// POST health_workouts_import {"items": [{"uuid", "start", "duration_seconds", "source", "kcal"?, "title"?}]}.
void workoutsImport(APIClient& api, const QJsonArray& items, QObject* context, Done<ImportResponse> done);

} // namespace ztl::health
