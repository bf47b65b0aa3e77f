#include "api/crash_reporter.h"
#include "api/language_bundle.h"
#include "platform/diagnostics.h"
#include "platform/preference_keys.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zentrel Zizazaze"));
    QApplication::setOrganizationDomain(QStringLiteral(ZTL_BUNDLE_ID));
    QApplication::setApplicationVersion(QStringLiteral(ZTL_APP_VERSION));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption settingsOption(QStringLiteral("settings"),
                                      QStringLiteral("Keep the preferences in this INI file."),
                                      QStringLiteral("file"));
    parser.addOption(settingsOption);
    QCommandLineOption serverOption(QStringLiteral("server"),
                                    QStringLiteral("Use this web service address (stored as the server address)."),
                                    QStringLiteral("url"));
    parser.addOption(serverOption);
    parser.process(app);

    auto prefs = parser.isSet(settingsOption) ? ztl::Preferences::atFile(parser.value(settingsOption))
                                              : ztl::Preferences::standard();
    ztl::Preferences::setShared(prefs.get());
    if (parser.isSet(serverOption))
        prefs->set(ztl::prefs::serverBaseURL, parser.value(serverOption));
    ztl::LanguageBundle::install();

    // A crash of the last run is reported now; hangs of this one as they end.
    ztl::CrashReporter::shared().subscribe(ztl::SystemDiagnostics::shared());
    ztl::SystemDiagnostics::shared().start();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Zentrel Zizazaze"));
    window.resize(420, 760);
    window.show();
    return app.exec();
}
