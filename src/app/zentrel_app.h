#pragma once

#include "services/service_graph.h"

#include <QObject>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace ztl {

class RootView;
class SecretStore;

// The application: the application-wide services and the one window whose content is the
// root view.
class ZentrelApp : public QObject {
    Q_OBJECT
public:
    ZentrelApp(Preferences& prefs, SecretStore& secrets, QObject* parent = nullptr);
    ~ZentrelApp() override;

    Services& context() { return m_graph.services(); }
    QWidget* window() const { return m_window.get(); }
    RootView* rootView() const { return m_root; }

    // Shows the window with the splash when one is due by the time (else with the connecting
    // view alone, unscaled, before the style sheet), and
    // right after that first frame applies the style sheet, builds the content and starts the
    // launch services and the session restore. A window closed before opens where it was left.
    void start();

    // A later start's arguments (its program name first), applied here as the screens would
    // apply them: a server address with the profile's rule. What was not applied, said for that
    // start's standard error; empty when everything was.
    QString applyLaterStart(const QStringList& arguments);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showContent();
    void rememberWindowPlace();

    Preferences& m_prefs;
    SecretStore& m_secrets;
    ServiceGraph m_graph;
    std::unique_ptr<QWidget> m_window;
    RootView* m_root = nullptr;
};

} // namespace ztl
