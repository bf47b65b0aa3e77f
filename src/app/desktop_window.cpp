#include "app/desktop_window.h"

#include "platform_gui/window_activation.h"
#include "ui/sheets.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace ztl {

QString desktopWindow::title()
{
    // The product's name: not translated.
    return u"Zentrel Zizazaze"_s;
}

QSize desktopWindow::roomOnScreen(const QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return widenedMaximumSize;
    return screen->availableGeometry().marginsRemoved(windowFrameAllowance(&window)).size().expandedTo(QSize(1, 1));
}

namespace {

constexpr char kScreenFitName[] = "ztlScreenFit";

// Keeps a window's minimum within the screen that shows it: the design size where the screen
// has room for it, the screen's available area (less the frame) where it has not, so that the
// window manager can make the window fit a laptop's or a scaled screen. Follows the window to
// another screen, a change of its screen's area, and the frame once the window manager tells it.
class ScreenFit final : public QObject {
public:
    explicit ScreenFit(QWidget& top) : QObject(&top), m_top(top)
    {
        setObjectName(QString::fromLatin1(kScreenFitName));
        top.installEventFilter(this);
        follow();
    }

    static ScreenFit& of(QWidget& top)
    {
        auto* fit = dynamic_cast<ScreenFit*>(
            top.findChild<QObject*>(QString::fromLatin1(kScreenFitName), Qt::FindDirectChildrenOnly));
        return fit ? *fit : *new ScreenFit(top);
    }

    void apply()
    {
        m_top.setMinimumSize(openingSize(m_top));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The native window comes with the first show, and the frame when the window manager
        // has placed it.
        if (watched == &m_top && (event->type() == QEvent::Show || event->type() == QEvent::Move)) {
            follow();
            apply();
        }
        return false;
    }

private:
    void follow()
    {
        QWindow* handle = m_top.windowHandle();
        if (handle && handle != m_window) {
            m_window = handle;
            connect(handle, &QWindow::screenChanged, this, [this] {
                follow();
                apply();
            });
        }
        QScreen* screen = m_top.screen();
        if (screen != m_screen) {
            if (m_screen)
                disconnect(m_screen, nullptr, this, nullptr);
            m_screen = screen;
            if (screen)
                connect(screen, &QScreen::availableGeometryChanged, this, &ScreenFit::apply);
        }
    }

    QWidget& m_top;
    QPointer<QWindow> m_window;
    QPointer<QScreen> m_screen;
};

// The window holding `window`, titled and at least the design size, as far as its screen has
// room for it.
QWidget* titledAtLeastDesignSize(QWidget& window)
{
    QWidget* top = window.window();
    top->setWindowTitle(desktopWindow::title());
    ScreenFit::of(*top).apply();
    return top;
}

} // namespace

void configureMacWindow(QWidget* window)
{
    if (!window)
        return;
    QWidget* top = titledAtLeastDesignSize(*window);
    top->setMaximumSize(desktopWindow::initialMaximumSize);
    // Precise: a coarse timer may fire up to 5 % early.
    QTimer::singleShot(desktopWindow::widenDelayMs, Qt::PreciseTimer, top,
                       [top] { top->setMaximumSize(desktopWindow::widenedMaximumSize); });
}

QByteArray windowPlace(const QWidget& window)
{
    return window.saveGeometry();
}

bool restoreWindowPlace(QWidget& window, const QByteArray& place)
{
    if (place.isEmpty())
        return false;
    const QSize minimum = window.minimumSize();
    const QSize maximum = window.maximumSize();
    window.setMinimumSize(openingSize(window));
    window.setMaximumSize(desktopWindow::widenedMaximumSize);
    if (window.restoreGeometry(place)) {
        // A place left where no frame was reported (Wayland, the compositor drawing the title
        // bar) may take the whole screen: the window keeps the room of a frame, as at a first start.
        if (!(window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && window.screen()) {
            const QRect area = window.screen()->availableGeometry();
            const QMargins frame = windowFrameAllowance(&window);
            QRect placed = window.geometry();
            placed.setSize(placed.size().boundedTo(desktopWindow::roomOnScreen(window)));
            if (placed.bottom() + frame.bottom() > area.bottom())
                placed.moveBottom(area.bottom() - frame.bottom());
            if (placed.right() + frame.right() > area.right())
                placed.moveRight(area.right() - frame.right());
            if (placed != window.geometry())
                window.setGeometry(placed);
        }
        return true;
    }
    window.setMinimumSize(minimum);
    window.setMaximumSize(maximum);
    return false;
}

void keepWidenedWindow(QWidget* window)
{
    if (window)
        titledAtLeastDesignSize(*window)->setMaximumSize(desktopWindow::widenedMaximumSize);
}

QSize openingSize(const QWidget& window)
{
    return desktopWindow::minimumSize.boundedTo(desktopWindow::roomOnScreen(window));
}

void raiseDesktopWindow(QWidget* window, const StartActivation& activation)
{
    if (!window)
        return;
    QWidget* top = window->window();
    top->show();
    bringWindowForward(top->windowHandle(), activation);
}

} // namespace ztl
