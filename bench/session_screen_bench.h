#pragma once

// What the session screens' benchmarks share: the peak memory of one case, and a keystroke in a
// set field to the window's repaint.

#include "screen_open_meter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <vector>

namespace ztl::bench {

// Starts the peak resident memory over from the current one (Linux), so each case counts its own.
inline void resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Median time from a typed character (or a backspace) in `field` to the repaint it causes.
inline double keystrokeMs(QLineEdit* field)
{
    QWidget* window = field->window();
    window->activateWindow();
    field->setFocus();
    QApplication::processEvents();
    struct Painted : QObject {
        QWidget* window = nullptr;
        bool seen = false;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // The field's repaint is the window's: what the backing store flushes.
            if (event->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == window)
                seen = true;
            return false;
        }
    } painted;
    painted.window = window;
    qApp->installEventFilter(&painted);
    std::vector<double> times;
    QElapsedTimer t;
    for (int i = 0; i < 60; ++i) {
        const QString text = i % 10 == 9 ? QString() : QString(QChar(u'0' + i % 10));
        const int key = text.isEmpty() ? Qt::Key_Backspace : Qt::Key_0 + i % 10;
        painted.seen = false;
        t.start();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(field, &press);
        QApplication::sendEvent(field, &release);
        while (!painted.seen && t.elapsed() < 1000)
            QApplication::processEvents();
        // The paint being delivered, and its flush.
        QApplication::processEvents();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
        spin(20);
    }
    qApp->removeEventFilter(&painted);
    field->clear();
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace ztl::bench
