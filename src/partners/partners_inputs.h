#pragma once

namespace ztl {

// The training partners' screens that other subsystems open through the navigator: the
// partners screen (from the profile and the joint-workout hub) and the joint-workout hub (from
// the workouts hub's partner card and the partner notifications). Both take no inputs.
struct PartnersInputs {};
struct SharedHubInputs {};

} // namespace ztl
