#pragma once

#include "api/auth_store.h"
#include "services/services.h"
#include "app/splash_view.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace ztl {

class MacScaled;
class SecretStore;

// The start-up work of the window that lives outside the root view (push-token upload, window
// set-up, update check), handed in so that tests can count it.
struct RootServices {
    std::function<void()> uploadPendingToken;
    std::function<void(QWidget* window)> configureWindow;
    std::function<void(QWidget* parent)> checkUpdate;
    bool reduceMotion = false;
    // The application's start: the content waits for buildContent() (called right after the
    // first frame; without a splash that frame shows an unscaled connecting view), and what the
    // splash writes down waits for the first frame too.
    bool deferToFirstFrame = false;
};

// The window's content: "Se conectează…" while the session is restored, the sign-in screen when
// signed out, the tab bar when signed in, scaled for tall windows, with the splash laid over the
// start. A change of the interface language rebuilds the whole content.
class RootView : public QWidget {
    Q_OBJECT
public:
    RootView(Services& context, SecretStore& secrets, RootServices services, QWidget* parent = nullptr);
    ~RootView() override;

    // Nothing until the content is built (at the start without a splash: the connecting view
    // of the first frame, not yet scaled).
    QWidget* content() const;
    SplashView* splash() const { return m_splash; }
    MacScaled* scaled() const { return m_scaled; }

    // Builds the content for the session's state, once; the constructor does it unless deferred.
    void buildContent();

    // The splash is decided once per process; tests start over.
    static void resetSplashDecisionForTesting();

    static constexpr int updateCheckDelayMs = 5000;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeContent();
    void replaceContent();
    void rebuild();
    void onStateChanged(AuthStore::State state);
    void onContentShown();
    void decideSplash();
    void runSplash();
    void pollSplash(int polls);
    void hideSplash();

    Services& m_context;
    SecretStore& m_secrets;
    RootServices m_services;
    MacScaled* m_scaled = nullptr;
    QPointer<QWidget> m_standIn;
    QPointer<SplashView> m_splash;
    QTimer m_updateCheck;
    bool m_shown = false;
};

} // namespace ztl
