#include "platform_gui/window_activation.h"

#include <QGuiApplication>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

// Qt 6.4's Wayland plugin takes the token from the environment at the next activation request
// and removes it there. Elsewhere it is left out of the environment: the programs this one starts
// would inherit a token that is not theirs.
void offerActivationToken(const StartActivation& activation)
{
    if (activation.xdgActivationToken.isEmpty() || !QGuiApplication::platformName().startsWith(u"wayland"_s))
        return;
    qputenv("XDG_ACTIVATION_TOKEN", activation.xdgActivationToken.toUtf8());
}

} // namespace

void bringWindowForward(QWindow* window, const StartActivation& activation)
{
    if (!window)
        return;
    if (window->windowStates() & Qt::WindowMinimized)
        window->setWindowStates((window->windowStates() & ~Qt::WindowMinimized) | Qt::WindowActive);
    if (!window->isVisible())
        window->setVisible(true);
    window->raise();
    offerActivationToken(activation);
    window->requestActivate();
}

void bringApplicationForward(const StartActivation& activation)
{
    QWindow* target = QGuiApplication::focusWindow();
    if (!target) {
        const auto windows = QGuiApplication::topLevelWindows();
        for (QWindow* window : windows) {
            if (window->isVisible() && (window->type() == Qt::Window || window->type() == Qt::Dialog)) {
                target = window;
                break;
            }
        }
    }
    bringWindowForward(target, activation);
}

} // namespace ztl
