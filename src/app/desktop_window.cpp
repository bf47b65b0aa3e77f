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

void configureMacWindow(QWidget* window)
{
    if (!window)
        return;
    QWidget* top = window->window();
    top->setWindowTitle(desktopWindow::title());
    top->setMinimumSize(desktopWindow::minimumSize);
    top->setMaximumSize(desktopWindow::initialMaximumSize);
    // Precise: a coarse timer may fire up to 5 % early.
    QTimer::singleShot(desktopWindow::widenDelayMs, Qt::PreciseTimer, top,
                       [top] { top->setMaximumSize(desktopWindow::widenedMaximumSize); });
}

} // namespace ztl
