#pragma once

namespace ztl {

// The state of a controller's load, the same for every screen with data: loading until the
// first answer, then failed (with the controller's error text) or ready.
enum class LoadPhase { Loading, Failed, Ready };

} // namespace ztl
