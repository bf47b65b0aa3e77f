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
    field->window()->activateWindow();
    field->setFocus();
    QApplication::processEvents();
    std::vector<double> times;
    for (int i = 0; i < 60; ++i) {
        const QString text = i % 10 == 9 ? QString() : QString(QChar(u'0' + i % 10));
        times.push_back(keyToRepaintMs(field, text.isEmpty() ? Qt::Key_Backspace : Qt::Key_0 + i % 10, text));
        spin(20);
    }
    field->clear();
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace ztl::bench
