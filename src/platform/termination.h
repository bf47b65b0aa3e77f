#pragma once

namespace ztl {

// SIGTERM, SIGINT and SIGHUP (the end of a desktop session, a `kill`, Ctrl+C in a terminal)
// quit the application's event loop as its own quit would, so the window's place and the
// preferences are written on the way out instead of the process dying mid-write. Call once, from
// the main thread, with the application object made.
void quitOnTerminationSignals();

} // namespace ztl
