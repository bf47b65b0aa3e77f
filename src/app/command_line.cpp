#include "app/command_line.h"

#include "profile/profile_logic.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace ztl {

CommandLine::CommandLine()
    : settings(u"settings"_s, u"Keep the preferences in this INI file."_s, u"file"_s),
      server(u"server"_s, u"Use this web service address (stored as the server address)."_s, u"url"_s),
      // For trials and the start-up benchmark: credentials kept in memory for this run only.
      noKeyring(u"no-keyring"_s, u"Do not use the desktop keyring (nothing is remembered)."_s),
      startupProbe(u"startup-probe"_s,
                   u"Report the first finished frame and quit after it (first-frame) or after the sign-in screen's "
                   "(sign-in) (benchmark)."_s,
                   u"until"_s),
      storedSignIn(u"stored-sign-in"_s, u"With --no-keyring: start as a returning user, with a sign-in stored (benchmark)."_s)
{
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(settings);
    parser.addOption(server);
    parser.addOption(noKeyring);
    startupProbe.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(startupProbe);
    storedSignIn.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(storedSignIn);
}

namespace command_line {

namespace {

// The platforms this start asks Qt for (-platform, else QT_QPA_PLATFORM; a list is tried in
// order), without their parameters; none when it leaves the choice to Qt.
QStringList requestedPlatforms(const QStringList& arguments)
{
    QString spec = qEnvironmentVariable("QT_QPA_PLATFORM");
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == u"-platform" || arguments[i] == u"--platform")
            spec = arguments[i + 1];
    }
    QStringList names;
    for (const QString& one : spec.split(u';', Qt::SkipEmptyParts))
        names.append(one.section(u':', 0, 0).trimmed());
    return names;
}

bool hasX11Display(const QStringList& arguments)
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || arguments.contains(u"-display"_s) || arguments.contains(u"--display"_s);
}

bool hasWaylandDisplay()
{
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    // A compositor's default socket, found without the variable as the client library does.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + u"/wayland-0"_s);
}

// Whether a display this start can open a window on is named. Platforms without one (offscreen,
// minimal, a frame buffer) need none; a named display that is not there is the set-up's watch's.
bool displayNamed(const QStringList& arguments)
{
    const QStringList platforms = requestedPlatforms(arguments);
    if (platforms.isEmpty())
        return hasX11Display(arguments) || hasWaylandDisplay();
    return std::any_of(platforms.cbegin(), platforms.cend(), [&](const QString& name) {
        if (name == u"xcb")
            return hasX11Display(arguments);
        if (name.startsWith(u"wayland"))
            return hasWaylandDisplay();
        return true;
    });
}

struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

QtMessageHandler g_passOn = nullptr;
QList<HeldMessage>& held()
{
    static QList<HeldMessage> messages;
    return messages;
}

void holdSetUpMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        // What the platform said first names what is missing (the display it could not reach);
        // Qt's own last words suggest reinstalling, which would not help.
        const QString reason = held().isEmpty() ? text.section(u'\n', 0, 0) : held().constFirst().text;
        std::fprintf(stderr, "zentrel: cannot open a window: %s\n", qPrintable(reason));
        std::_Exit(1);
    }
    held().append({type, context.file, context.function, context.category, context.line, text});
}

} // namespace

std::optional<QString> serverRefusal(const QString& typed)
{
    using profile::ServerURLCheck;
    switch (profile::checkServerURL(profile::normalizedServerURL(typed))) {
    case ServerURLCheck::Accepted:
    case ServerURLCheck::NeedsConfirmation:
        return std::nullopt;
    case ServerURLCheck::Empty:
        return u"--server was not applied: the address is empty"_s;
    case ServerURLCheck::Invalid:
        return u"--server %1 was not applied: it is not an http:// or https:// address with a host"_s.arg(typed);
    case ServerURLCheck::BadPort:
        return u"--server %1 was not applied: its port is not between 1 and 65535"_s.arg(typed);
    case ServerURLCheck::Credentials:
        // Not repeated: the password would land in the terminal's history.
        return u"--server was not applied: the address carries a user name or password"_s;
    case ServerURLCheck::Unencrypted:
        return u"--server %1 was not applied: plain http goes only to this machine (ZTL_ALLOW_INSECURE_HTTP=1 allows a test server)"_s
            .arg(typed);
    }
    return std::nullopt;
}

std::optional<int> answerBeforeWindowSystem(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    CommandLine line;
    // Qt's own options (-platform, -display, ...) are unknown to this parser: such a start is
    // read once the application object has taken them.
    if (line.parser.parse(arguments)
        && (line.parser.isSet(u"help"_s) || line.parser.isSet(u"help-all"_s) || line.parser.isSet(u"version"_s))) {
        QCoreApplication app(argc, argv);
        line.parser.process(app); // prints and exits
        return 0;
    }
    if (!displayNamed(arguments)) {
        std::fputs("zentrel: no display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set\n", stderr);
        return 1;
    }
    return std::nullopt;
}

void watchWindowSystemSetUp()
{
    g_passOn = qInstallMessageHandler(holdSetUpMessage);
}

void windowSystemSetUpDone()
{
    qInstallMessageHandler(g_passOn);
    for (const HeldMessage& m : std::as_const(held())) {
        const QMessageLogContext context(m.file.constData(), m.line, m.function.constData(), m.category.constData());
        g_passOn(m.type, context, m.text);
    }
    held().clear();
}

} // namespace command_line
} // namespace ztl
