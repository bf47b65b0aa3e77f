#pragma once

namespace ztl {

// The health parts other screens embed: the profile's health section (which starts the watch
// link on first use) and the home's banner of today's steps.
struct HealthSectionInputs {};
struct HealthStepsBannerInputs {};

} // namespace ztl
