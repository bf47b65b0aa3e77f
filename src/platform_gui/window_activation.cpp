#include "platform_gui/window_activation.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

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

xcb_atom_t internedAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// X11's startup notification for a launch that the running window answers: the launch's id goes
// on the window (_NET_STARTUP_ID, where the window manager looks for the launch's time), and the
// launcher's feedback (a busy pointer, a spinning entry) ends with the protocol's "remove"
// message, which the process of that launch exits without sending.
void completeStartup(QWindow& window, const QString& startupId)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || startupId.isEmpty())
        return;
    const auto id = window.winId();
    const QByteArray value = startupId.toUtf8();
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(id), internedAtom(connection, "_NET_STARTUP_ID"),
                        internedAtom(connection, "UTF8_STRING"), 8, uint32_t(value.size()), value.constData());
    QByteArray quoted = value;
    quoted.replace('\\', "\\\\").replace('"', "\\\"");
    const QByteArray message = "remove: ID=\"" + quoted + "\"" + '\0';
    const xcb_atom_t begin = internedAtom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = internedAtom(connection, "_NET_STARTUP_INFO");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // In pieces of 20 bytes, the first marked as the beginning.
    for (qsizetype at = 0; at < message.size(); at += 20) {
        xcb_client_message_event_t piece{};
        piece.response_type = XCB_CLIENT_MESSAGE;
        piece.format = 8;
        piece.window = xcb_window_t(id);
        piece.type = at == 0 ? begin : more;
        std::memcpy(piece.data.data8, message.constData() + at, size_t(std::min<qsizetype>(20, message.size() - at)));
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&piece));
    }
    xcb_flush(connection);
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
    completeStartup(*window, activation.startupId);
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
