#pragma once

namespace ztl {

// The free workout screen finds the user's running free workout or starts one: it is opened
// with nothing.
struct FreeWorkoutInputs {};

} // namespace ztl
