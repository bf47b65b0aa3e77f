#include "platform/preferences.h"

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
    parser.process(app);

    auto prefs = parser.isSet(settingsOption) ? ztl::Preferences::atFile(parser.value(settingsOption))
                                              : ztl::Preferences::standard();
    ztl::Preferences::setShared(prefs.get());

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Zentrel Zizazaze"));
    window.resize(420, 760);
    window.show();
    return app.exec();
}
