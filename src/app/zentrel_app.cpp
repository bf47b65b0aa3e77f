#include "app/zentrel_app.h"

#include "app/command_line.h"
#include "app/desktop_window.h"
#include "app/first_frame.h"
#include "app/push_registrar.h"
#include "app/root_view.h"
#include "app/screen_destinations.h"
#include "app/update_check.h"
#include "platform/broadcasts.h"
#include "platform/preference_keys.h"
#include "platform/push_platform.h"
#include "platform_gui/desktop_notifications.h"
#include "profile/profile_logic.h"
#include "profile/profile_operations.h"
#include "ui/accessible_parts.h"
#include "ui/theme.h"

#include <QEvent>
#include <QStandardPaths>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {
constexpr qint64 kDiskCacheBytes = 150'000'000;

ServiceGraph::Options graphOptions()
{
    ServiceGraph::Options options;
    options.diskCacheDirectory = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u"/network"_s;
    options.diskCacheBytes = kDiskCacheBytes;
    options.accountFolders = {profile::exportDirectory()};
    // The push registration and the notification delegate reach these without the services.
    options.broadcasts = &Broadcasts::shared();
    options.notifications = &DesktopNotifications::shared();
    options.push = &PushPlatform::shared();
    return options;
}

} // namespace

ZentrelApp::ZentrelApp(Preferences& prefs, SecretStore& secrets, QObject* parent)
    : QObject(parent), m_prefs(prefs), m_secrets(secrets), m_graph(prefs, secrets, graphOptions())
{
    // Before the first screen: a reader that already runs gets its cards' roles right.
    installAccessibleRoles();
    registerScreens(m_graph.services());
}

ZentrelApp::~ZentrelApp()
{
    if (m_window && m_window->isVisible())
        rememberWindowPlace();
    m_window.reset();
}

QString ZentrelApp::applyLaterStart(const QStringList& arguments)
{
    CommandLine line;
    if (!line.parser.parse(arguments))
        return line.parser.errorText();
    if (!line.parser.isSet(line.server))
        return {};
    // Typed on the command line, a plain-http address that may be used needs no second question.
    const QString url = line.parser.value(line.server);
    if (const auto refusal = command_line::serverRefusal(url))
        return *refusal;
    (void)profile::useServerURL(context().auth, url, true);
    return {};
}

bool ZentrelApp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window.get() && event->type() == QEvent::Close)
        rememberWindowPlace();
    return QObject::eventFilter(watched, event);
}

void ZentrelApp::rememberWindowPlace()
{
    m_prefs.set(prefs::windowPlace, windowPlace(*m_window));
}

void ZentrelApp::start()
{
    m_window = std::make_unique<QWidget>();
    m_window->setObjectName(u"ZentrelWindow"_s);
    m_window->setWindowTitle(u"Zentrel Zizazaze"_s);
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);

    RootServices services;
    services.uploadPendingToken = [this] { PushRegistrar::shared().uploadPendingToken(context().api, this); };
    m_window->resize(openingSize(*m_window));
    const bool placed = restoreWindowPlace(*m_window, m_prefs.get(prefs::windowPlace));
    m_window->installEventFilter(this);
    services.configureWindow = [placed](QWidget* window) { placed ? keepWidenedWindow(window) : configureMacWindow(window); };
    services.checkUpdate = [this](QWidget* parent) { checkMacUpdate(context().api.baseURL(), parent, &context().api.transport()); };
    services.deferToFirstFrame = true;
    m_root = new RootView(context(), m_secrets, std::move(services), m_window.get());
    layout->addWidget(m_root);
    // A splash due by the time is the whole first frame; without one the root view's connecting
    // view is. Either way the style sheet and the content come right after it.
    firstFrame::after(m_window.get(), this, [this] {
        showContent();
        // What the application delegate does when launching ends: push and notifications (the
        // crash reporter is subscribed by main, before anything else can go wrong). Like the
        // restore, it talks to the session bus, which must not hold the first frame back.
        configurePushLaunchServices();
        context().auth.restore();
    });
    m_window->show();
}

void ZentrelApp::showContent()
{
    Theme::applyStyleSheet();
    m_root->buildContent();
}

} // namespace ztl
