#pragma once

#include "models/trainer_client.h"
#include "progress/measurement_logic.h"

#include <QString>

#include <functional>
#include <optional>

// What other subsystems open progress screens with, through the navigator.
namespace ztl {

// The measurement form, for oneself or (with a client id) for a client; with an entry to change
// it changes that entry. `closed` runs when the sheet closes, saved or not.
struct MeasurementFormSheetInputs {
    std::optional<qint64> clientID;
    std::optional<QString> clientName;
    std::optional<WeightMeasurement> editWeight;
    std::optional<BodyMeasurement> editBody;
    std::function<void()> closed;
};

// One metric's detail screen (the solo home's weight figure); `changed` runs each time one of
// its entries was edited.
struct MeasurementDetailInputs {
    progress::MeasurementMetric metric;
    std::function<void()> changed;
};

} // namespace ztl
