#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include <optional>

namespace ztl {

// The program's options, read for this start and again for the arguments a later start hands
// to the running instance.
struct CommandLine {
    CommandLine();

    QCommandLineParser parser;
    QCommandLineOption settings;
    QCommandLineOption server;
    QCommandLineOption noKeyring;
    QCommandLineOption startupProbe;
    QCommandLineOption storedSignIn;
};

namespace command_line {

// Why the server address a --server names is not taken (as the profile's server form would
// refuse it), said for standard error; none when it may be used. The command line counts as
// the confirmation plain http to another host would need.
std::optional<QString> serverRefusal(const QString& typed);

// Before any window system: --help and --version print and end the process with 0 (on a core
// application of their own), and a start whose platform has no display to open a window on says
// so on standard error and gets 1 to exit with. Otherwise nothing, and the start goes on.
std::optional<int> answerBeforeWindowSystem(int argc, char* argv[]);

// The platform plugin's fatal error while the application object connects to the display (a
// display that is named but not there) ends the process with 1 and one line on standard error,
// not with an abort and a crash report. Messages of the set-up are held until it ends and then
// passed on; `done` hands them on and stops the watch.
void watchWindowSystemSetUp();
void windowSystemSetUpDone();

} // namespace command_line
} // namespace ztl
