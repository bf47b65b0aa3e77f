#include "app/zentrel_app.h"

#include "app/desktop_window.h"
#include "app/first_frame.h"
#include "app/push_registrar.h"
#include "app/root_view.h"
#include "app/update_check.h"
#include "ui/theme.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QStandardPaths>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {
constexpr qint64 kDiskCacheBytes = 150'000'000;
}

ZentrelApp::ZentrelApp(Preferences& prefs, SecretStore& secrets, QObject* parent)
    : QObject(parent), m_prefs(prefs), m_secrets(secrets), m_api(prefs), m_auth(m_api, prefs, secrets),
      m_context{m_api, m_auth, m_rest, prefs}
{
    APIClient::setShared(&m_api);
    // Pictures and other cacheable replies; the web service's own replies never go to disk.
    auto* cache = new QNetworkDiskCache(&m_api.network());
    cache->setCacheDirectory(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u"/network"_s);
    cache->setMaximumCacheSize(kDiskCacheBytes);
    m_api.network().setCache(cache);
}

ZentrelApp::~ZentrelApp()
{
    m_window.reset();
    APIClient::setShared(nullptr);
}

void ZentrelApp::start()
{
    m_window = std::make_unique<QWidget>();
    m_window->setObjectName(u"ZentrelWindow"_s);
    m_window->setWindowTitle(u"Zentrel Zizazaze"_s);
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);

    RootServices services;
    services.uploadPendingToken = [this] { PushRegistrar::shared().uploadPendingToken(m_api, this); };
    services.configureWindow = [](QWidget* window) { configureMacWindow(window); };
    services.checkUpdate = [this](QWidget* parent) { checkMacUpdate(m_api.baseURL(), parent, &m_api.network()); };
    services.deferToFirstFrame = true;
    m_root = new RootView(m_context, m_secrets, std::move(services), m_window.get());
    layout->addWidget(m_root);
    m_window->resize(420, 760);
    // A splash due by the time is the whole first frame; without one the content is.
    if (!m_root->splash())
        showContent();
    firstFrame::after(m_window.get(), this, [this] {
        showContent();
        // What the application delegate does when launching ends: push and notifications (the
        // crash reporter is subscribed by main, before anything else can go wrong). Like the
        // restore, it talks to the session bus, which must not hold the first frame back.
        configurePushLaunchServices();
        m_auth.restore();
    });
    m_window->show();
}

void ZentrelApp::showContent()
{
    Theme::applyStyleSheet();
    m_root->buildContent();
}

} // namespace ztl
