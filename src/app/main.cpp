#include "api/crash_reporter.h"
#include "api/language_bundle.h"
#include "app/zentrel_app.h"
#include "platform/diagnostics.h"
#include "platform/preference_keys.h"
#include "platform/secret_store.h"
#include "ui/theme.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

// Quits right after the first paint of the sign-in screen, or of the splash laid over it when
// one is due (an opaque splash keeps the screen under it from being painted).
class FirstFrameWatch : public QObject {
public:
    explicit FirstFrameWatch(bool on)
    {
        if (on)
            qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint
            && (watched->objectName() == u"LoginView" || watched->objectName() == u"SplashView")) {
            qApp->removeEventFilter(this);
            // The moment on the monotonic clock, which the benchmark compares with its own.
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("first-frame-ns %lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zentrel Zizazaze"));
    QApplication::setOrganizationDomain(QStringLiteral(ZTL_BUNDLE_ID));
    QApplication::setApplicationVersion(QStringLiteral(ZTL_APP_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(ZTL_BUNDLE_ID));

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
    // For trials and the start-up benchmark: credentials kept in memory for this run only.
    QCommandLineOption noKeyringOption(QStringLiteral("no-keyring"),
                                       QStringLiteral("Do not use the desktop keyring (nothing is remembered)."));
    parser.addOption(noKeyringOption);
    QCommandLineOption firstFrameOption(QStringLiteral("quit-after-sign-in-frame"),
                                        QStringLiteral("Quit once the sign-in screen has been painted (benchmark)."));
    firstFrameOption.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(firstFrameOption);
    parser.process(app);

    auto prefs = parser.isSet(settingsOption) ? ztl::Preferences::atFile(parser.value(settingsOption))
                                              : ztl::Preferences::standard();
    ztl::Preferences::setShared(prefs.get());
    if (parser.isSet(serverOption))
        prefs->set(ztl::prefs::serverBaseURL, parser.value(serverOption));

    // Every text lookup goes through the language bundle before the first window is built.
    ztl::LanguageBundle::install();
    ztl::Theme::applyTo(app);

    // A crash of the last run is reported now; hangs of this one as they end.
    ztl::CrashReporter::shared().subscribe(ztl::SystemDiagnostics::shared());
    ztl::SystemDiagnostics::shared().start();

    std::unique_ptr<ztl::SecretStore> memorySecrets;
    if (parser.isSet(noKeyringOption)) {
        memorySecrets = ztl::SecretStore::inMemory();
        ztl::SecretStore::setShared(memorySecrets.get());
    }
    FirstFrameWatch firstFrame(parser.isSet(firstFrameOption));

    ztl::ZentrelApp zentrel(*prefs, ztl::SecretStore::shared());
    zentrel.start();
    const int status = app.exec();
    prefs->sync();
    return status;
}
