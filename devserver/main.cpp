// devserver [--host 127.0.0.1] [--port 8765] [--data sample|<folder>] [--quiet] [--announce-release]
//           [--delay ACTION=MS]... [--late ACTION=MS]...
// Prints the base address on the first line, then one line per sample account, and serves until
// killed.
#include "devserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <utility>

using namespace Qt::StringLiterals;

// Startup has a fixed order: options are parsed, data is loaded, faults and the release flag are
// set, the server starts listening, and only then is anything printed to standard output. A
// malformed value found here exits with 2, while data that will not load or an address that cannot
// be bound exits with 1. Diagnostics go to standard error, so a script can read standard output
// for the address and accounts alone.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"devserver"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Local stand-in for the Zentrel web service."_s);
    parser.addHelpOption();
    const QCommandLineOption hostOption(u"host"_s, u"Address to listen on."_s, u"address"_s,
                                        u"127.0.0.1"_s);
    const QCommandLineOption portOption(u"port"_s, u"Port to listen on; 0 picks a free one."_s,
                                        u"port"_s, u"8765"_s);
    const QCommandLineOption dataOption(
        u"data"_s, u"\"sample\" for the built-in sample set, or a folder of JSON files."_s,
        u"source"_s, u"sample"_s);
    const QCommandLineOption quietOption(u"quiet"_s, u"Do not log each request."_s);
    const QCommandLineOption releaseOption(
        u"announce-release"_s,
        u"Announce the sample's newer release (release.json) instead of the application's own version, "
        "to try the update prompt."_s);
    const QCommandLineOption delayOption(
        u"delay"_s, u"Answer every request of ACTION after MS milliseconds (repeatable)."_s, u"ACTION=MS"_s);
    const QCommandLineOption lateOption(
        u"late"_s, u"Carry out every request of ACTION at once but answer it after MS milliseconds (repeatable)."_s,
        u"ACTION=MS"_s);
    parser.addOptions({hostOption, portOption, dataOption, quietOption, releaseOption, delayOption, lateOption});
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    bool portOk = false;
    // The conversion also enforces the range: 70000 or -1 does not fit 16 bits and leaves portOk
    // false.
    const quint16 port = parser.value(portOption).toUShort(&portOk);
    QHostAddress address;
    // setAddress parses IP literals and does no name lookup, so "localhost" is refused here.
    if (!portOk || !address.setAddress(parser.value(hostOption))) {
        err << "devserver: invalid --host or --port\n";
        return 2;
    }
    if (!address.isLoopback())
        err << "devserver: listening beyond loopback; anyone on the network can reach it\n";

    ztl::dev::DevServer server;
    if (const auto loaded = server.loadData(parser.value(dataOption)); !loaded) {
        err << "devserver: " << loaded.error() << '\n';
        return 1;
    }
    server.setVerbose(!parser.isSet(quietOption));
    // Both options share one syntax and one parser; the flag alone tells whether the action runs
    // at once or after the wait.
    for (const auto& [option, actsAtOnce] : {std::pair{&delayOption, false}, std::pair{&lateOption, true}}) {
        for (const QString& value : parser.values(*option)) {
            const QStringList parts = value.split(u'=');
            bool msOk = false;
            ztl::dev::Fault fault;
            fault.times = ztl::dev::Fault::Always;
            // "login=250" splits into "login" and "250". With no "=" or more than one, toInt is
            // never called, so msOk stays false and the check below rejects the value.
            fault.delayMs = parts.size() == 2 ? parts[1].toInt(&msOk) : 0;
            fault.actsAtOnce = actsAtOnce;
            // split returns at least one part, so parts[0] exists even for an empty value; "=250"
            // fails on its empty name.
            if (!msOk || fault.delayMs < 0 || parts[0].isEmpty()) {
                err << "devserver: expected ACTION=MS, got " << value << '\n';
                return 2;
            }
            server.addFault(parts[0], fault);
        }
    }
    server.setAnnouncesNewerRelease(parser.isSet(releaseOption));
    if (!server.start(address, port)) {
        err << "devserver: cannot listen on " << address.toString() << ':' << port << '\n';
        return 1;
    }

    // The address is read after start has succeeded, because port 0 is resolved only by listening.
    out << server.baseUrl().toString() << '\n';
    for (const ztl::dev::Account& account : server.data().accounts) {
        out << "account " << account.role << ' ' << account.email << ' ' << account.password
            << (account.emailVerified ? "" : " (e-mail not verified)") << '\n';
    }
    // exec blocks while the server runs, so without this flush a program reading through a pipe
    // could wait for lines still held in the buffer.
    out.flush();
    return QCoreApplication::exec();
}
