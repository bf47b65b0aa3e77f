#pragma once

namespace ztl {

struct Services;

// Registers every screen that one subsystem opens for another on the services' navigator, built
// with these services. The application does it at start; the test fixture does the same, and a
// test may then replace a destination with a fake.
void registerScreens(Services& services);

} // namespace ztl
