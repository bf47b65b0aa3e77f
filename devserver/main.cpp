// devserver [--host 127.0.0.1] [--port 8765] [--data sample|<folder>] [--quiet] [--announce-release]
// Prints the base address on the first line, then one line per sample account, and serves until
// killed.
#include "devserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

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
    parser.addOptions({hostOption, portOption, dataOption, quietOption, releaseOption});
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    bool portOk = false;
    const quint16 port = parser.value(portOption).toUShort(&portOk);
    QHostAddress address;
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
    server.setAnnouncesNewerRelease(parser.isSet(releaseOption));
    if (!server.start(address, port)) {
        err << "devserver: cannot listen on " << address.toString() << ':' << port << '\n';
        return 1;
    }

    out << server.baseUrl().toString() << '\n';
    for (const ztl::dev::Account& account : server.data().accounts) {
        out << "account " << account.role << ' ' << account.email << ' ' << account.password
            << (account.emailVerified ? "" : " (e-mail not verified)") << '\n';
    }
    out.flush();
    return QCoreApplication::exec();
}
