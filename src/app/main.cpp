#include "api/api_client.h"
#include "api/crash_reporter.h"
#include "api/stored_credentials.h"
#include "app/command_line.h"
#include "app/desktop_window.h"
#include "app/first_frame.h"
#include "api/language_bundle.h"
#include "app/zentrel_app.h"
#include "core/interface_language.h"
#include "platform/diagnostics.h"
#include "platform/preference_keys.h"
#include "platform/secret_store.h"
#include "platform/single_instance.h"
#include "platform/termination.h"
#include "profile/profile_logic.h"
#include "ui/button_keys.h"
#include "ui/theme.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    QApplication::setApplicationName(QStringLiteral("Zentrel Zizazaze"));
    QApplication::setOrganizationDomain(QStringLiteral(ZTL_BUNDLE_ID));
    QApplication::setApplicationVersion(QStringLiteral(ZTL_APP_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(ZTL_BUNDLE_ID));
    // Options that need no window are answered before there is one; a start without a display
    // ends here, before the crash handler takes the last run's report or could write one.
    if (const auto status = ztl::command_line::answerBeforeWindowSystem(argc, argv))
        return *status;

    // Before the application object: the thread it starts to read the display connection gets
    // a spare signal stack as every later one does.
    ztl::SystemDiagnostics::shared().installCrashHandler();

    // Before the application object, whose X11 plugin takes the startup id out of the environment.
    const ztl::StartActivation activation = ztl::StartActivation::fromEnvironment();
    ztl::command_line::watchWindowSystemSetUp();
    QApplication app(argc, argv);
    ztl::command_line::windowSystemSetUpDone();

    ztl::CommandLine line;
    QCommandLineParser& parser = line.parser;
    parser.process(app);

    // One instance per preferences file: a later start hands its arguments to the running one,
    // which applies them and raises its window.
    const QString prefsPath = parser.isSet(line.settings) ? QFileInfo(parser.value(line.settings)).absoluteFilePath()
                                                           : ztl::Preferences::standardPath();
    ztl::SingleInstance instance(prefsPath);
    instance.setActivation(activation);
    switch (instance.claim(QCoreApplication::arguments())) {
    case ztl::SingleInstance::Role::Secondary:
        if (!instance.answer().isEmpty()) {
            std::fprintf(stderr, "zentrel: %s\n", qPrintable(instance.answer()));
            return 1;
        }
        return 0;
    case ztl::SingleInstance::Role::Unanswered:
        std::fprintf(stderr, "zentrel: another instance with the preferences %s is running and does not answer\n",
                     qPrintable(prefsPath));
        return 1;
    case ztl::SingleInstance::Role::Primary:
    case ztl::SingleInstance::Role::Unguarded:
        break;
    }

    // An address the running instance would refuse is refused here too: said, and nothing stored.
    if (parser.isSet(line.server)) {
        if (const auto refusal = ztl::command_line::serverRefusal(parser.value(line.server))) {
            std::fprintf(stderr, "zentrel: %s\n", qPrintable(*refusal));
            return 1;
        }
    }
    auto prefs = parser.isSet(line.settings) ? ztl::Preferences::atFile(prefsPath) : ztl::Preferences::standard();
    ztl::Preferences::setShared(prefs.get());
    ztl::StringsStore::usePreferences(prefs.get());
    if (parser.isSet(line.server))
        prefs->set(ztl::prefs::serverBaseURL, ztl::profile::normalizedServerURL(parser.value(line.server)));

    // Every text lookup goes through the language bundle before the first window is built. The
    // style sheet comes after the first frame (ZentrelApp::start).
    ztl::LanguageBundle::install();
    ztl::Theme::applyBeforeFirstFrame(app);
    ztl::installButtonKeys(app);

    // A crash of the last run is reported once the first frame is out (it was taken when the
    // handler was installed); hangs of this one as they end. The watchdog's thread and the
    // report's delivery would otherwise start inside that frame.
    ztl::CrashReporter::shared().subscribe(ztl::SystemDiagnostics::shared());

    std::unique_ptr<ztl::SecretStore> memorySecrets;
    if (parser.isSet(line.noKeyring)) {
        memorySecrets = ztl::SecretStore::inMemory();
        ztl::SecretStore::setShared(memorySecrets.get());
        if (parser.isSet(line.storedSignIn))
            ztl::StoredCredentials::save(*memorySecrets, {u"trainer@example.invalid"_s, u"-"_s, u"trainer"_s,
                                                          ztl::APIClient::baseURLFromStored(prefs->find(ztl::prefs::serverBaseURL))});
    }
    ztl::quitOnTerminationSignals();
    ztl::ZentrelApp zentrel(*prefs, ztl::SecretStore::shared());
    zentrel.start();
    instance.setHandler([&zentrel](const QStringList& arguments) { return zentrel.applyLaterStart(arguments); });
    QObject::connect(&instance, &ztl::SingleInstance::anotherStart, &zentrel,
                     [&zentrel](const QStringList&, const ztl::StartActivation& activation) {
                         ztl::raiseDesktopWindow(zentrel.window(), activation);
                     });
    ztl::firstFrame::after(zentrel.window(), &app, [] {
        ztl::SystemDiagnostics::shared().start();
        // After the first frame: the icon loads Qt's SVG icon engine.
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/ztl/app-icon.svg")));
    });
    // The window is painted from the event loop, so the watch set up now sees its first frame.
    if (parser.isSet(line.startupProbe)) {
        const bool untilSignIn = parser.value(line.startupProbe) == u"sign-in";
        ztl::firstFrame::after(zentrel.window(), &app, [untilSignIn] {
            ztl::firstFrame::report("first-frame");
            if (!untilSignIn)
                QCoreApplication::quit();
        });
        if (untilSignIn) {
            ztl::firstFrame::afterFirstPaint([](const QWidget* w) { return w->objectName() == u"LoginView"; }, &app, [] {
                ztl::firstFrame::report("sign-in");
                QCoreApplication::quit();
            });
        }
    }
    const int status = app.exec();
    prefs->sync();
    return status;
}
