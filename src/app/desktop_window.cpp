#include "app/desktop_window.h"

#include <QTimer>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace ztl {

QString desktopWindow::title()
{
    // The product's name: not translated.
    return u"Zentrel Zizazaze"_s;
}

namespace {

// The window holding `window`, titled and at least the design size.
QWidget* titledAtLeastDesignSize(QWidget& window)
{
    QWidget* top = window.window();
    top->setWindowTitle(desktopWindow::title());
    top->setMinimumSize(desktopWindow::minimumSize);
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
    window.setMinimumSize(desktopWindow::minimumSize);
    window.setMaximumSize(desktopWindow::widenedMaximumSize);
    if (window.restoreGeometry(place))
        return true;
    window.setMinimumSize(minimum);
    window.setMaximumSize(maximum);
    return false;
}

void keepWidenedWindow(QWidget* window)
{
    if (window)
        titledAtLeastDesignSize(*window)->setMaximumSize(desktopWindow::widenedMaximumSize);
}

void raiseDesktopWindow(QWidget* window)
{
    if (!window)
        return;
    QWidget* top = window->window();
    if (top->isMinimized())
        top->setWindowState((top->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    top->show();
    top->raise();
    top->activateWindow();
}

} // namespace ztl
