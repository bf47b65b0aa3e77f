#pragma once

#include "api/api_client.h"
#include "api/auth_store.h"
#include "app/app_context.h"
#include "execution/rest_timer.h"

#include <QObject>
#include <QWidget>

#include <memory>

namespace ztl {

class RootView;
class SecretStore;

// The application: the three application-wide stores (the web service client, the session
// store, the rest timer) and the one window whose content is the root view.
class ZentrelApp : public QObject {
    Q_OBJECT
public:
    ZentrelApp(Preferences& prefs, SecretStore& secrets, QObject* parent = nullptr);
    ~ZentrelApp() override;

    AppContext& context() { return m_context; }
    QWidget* window() const { return m_window.get(); }
    RootView* rootView() const { return m_root; }

    // Shows the window with the splash when one is due by the time (else with the content), and
    // right after that first frame applies the style sheet, builds the content and starts the
    // launch services and the session restore.
    void start();

private:
    void showContent();

    Preferences& m_prefs;
    SecretStore& m_secrets;
    APIClient m_api;
    AuthStore m_auth;
    RestTimer m_rest;
    AppContext m_context;
    std::unique_ptr<QWidget> m_window;
    RootView* m_root = nullptr;
};

} // namespace ztl
