#pragma once

#include <QtGlobal>

#include <functional>

#include <QtGlobal>

#include <optional>

namespace ztl {

// The training partners' screens that other subsystems open through the navigator: the
// partners screen (from the profile and the joint-workout hub) and the joint-workout hub (from
// the workouts hub's partner card and the partner notifications). Both take no inputs.
struct PartnersInputs {};
struct SharedHubInputs {};

// The partner's progress during the joint workout `sharedID`, embedded by the session screens;
// `onPlanChanged` (optional) runs once per change of the plan.
struct PartnerBannerInputs {
    qint64 sharedID = 0;
    std::function<void()> onPlanChanged;
};

// The sheet that sends a workout to a partner (from the workout detail and the free workout).
// Without a workout id (a free workout not saved yet) the sheet is empty.
struct SharePartnerInputs {
    std::optional<qint64> workoutID;
};

// The comparison of a joint workout's two results (from the session summary).
struct SharedCompareInputs {
    qint64 sharedID = 0;
};

} // namespace ztl
