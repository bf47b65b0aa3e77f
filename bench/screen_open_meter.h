#pragma once

// How a screen's opening feels: the time to its first painted frame and the longest main-thread
// gap from the start of the open until two seconds after that frame, beside the longest gap of
// the same meter on an idle loop in the same run (the floor; absolute times move with the
// machine, the distance to the floor does not).

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

namespace ztl::bench {

// The longest interval between two ticks of a 1 ms timer on the main thread.
class GapMeter : public QObject {
public:
    GapMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    }
    void start()
    {
        m_longest = 0;
        m_longestEnd = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    void stop()
    {
        tick();
        m_timer.stop();
    }
    double longestMs() const { return m_longest / 1e6; }
    // When the longest gap ended, from start(): says which step of an open it was.
    double longestEndedAtMs() const { return m_longestEnd / 1e6; }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        if (now - m_last > m_longest) {
            m_longest = now - m_last;
            m_longestEnd = now;
        }
        m_last = now;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_longestEnd = 0;
};

// Runs the event loop for `ms` with nothing else to do.
inline void spin(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// From a key typed in `field` to the repaint of its window it causes (what the backing store
// flushes), or 1 s when nothing is repainted.
inline double keyToRepaintMs(QLineEdit* field, int key, const QString& text)
{
    struct Painted : QObject {
        QWidget* window = nullptr;
        bool seen = false;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == window)
                seen = true;
            return false;
        }
    } painted;
    painted.window = field->window();
    qApp->installEventFilter(&painted);
    QElapsedTimer t;
    t.start();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &press);
    QApplication::sendEvent(field, &release);
    while (!painted.seen && t.elapsed() < 1000)
        QApplication::processEvents();
    // The paint being delivered, and its flush.
    QApplication::processEvents();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    qApp->removeEventFilter(&painted);
    return ms;
}

inline double idleFloorMs(int ms = 1000)
{
    GapMeter meter;
    meter.start();
    spin(ms);
    meter.stop();
    return meter.longestMs();
}

// What a run of this benchmark in a fresh process printed: lines of "<key> <number>".
class ChildReport {
public:
    explicit ChildReport(QByteArray out) : m_out(std::move(out)) {}
    // The number after `key`, or -1 when the run printed none.
    double value(const QByteArray& key) const
    {
        for (const QByteArray& line : m_out.split('\n')) {
            if (line.startsWith(key + ' '))
                return line.mid(key.size() + 1).toDouble();
        }
        return -1;
    }

private:
    QByteArray m_out;
};

// Runs this benchmark again with `argument` in a process of its own; none when that run does not
// finish cleanly within `timeoutMs`. Its error output goes to ours.
inline std::optional<ChildReport> runChild(const QString& argument, int timeoutMs)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {argument});
    if (!child.waitForFinished(timeoutMs) || child.exitCode() != 0)
        return std::nullopt;
    return ChildReport(child.readAllStandardOutput());
}

// The middle of a run's samples.
inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A memory figure of this process's /proc status ("VmHWM", "VmRSS"), in MB (Linux).
inline double statusMB(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// Peak resident memory of this process so far, in MB (Linux).
inline double peakResidentMB()
{
    return statusMB("VmHWM");
}

// Resident memory of this process now, in MB (Linux).
inline double residentMB()
{
    return statusMB("VmRSS");
}

struct OpenFigures {
    double firstFrameMs = -1;
    double longestGapMs = 0;
    double longestGapEndedAtMs = -1;
    double floorMs = 0;
};

namespace detail {
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QElapsedTimer& clock) : m_clock(clock) {}
    QPointer<QWidget> window;
    double at = -1;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Any widget of the window: a window already shown paints only what changed.
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (at < 0 && event->type() == QEvent::Paint && window && widget && widget->window() == window.data()) {
            // Runs once the paint being delivered, and its flush, are done.
            QTimer::singleShot(0, this, [this] {
                if (at < 0)
                    at = m_clock.nsecsElapsed() / 1e6;
            });
        }
        return false;
    }

private:
    QElapsedTimer& m_clock;
};
} // namespace detail

// `open()` builds the screen and returns its window (shown here if it is not yet); the meter runs
// from just before `open()` until `settleMs` after the window's first frame. The window is
// returned through `opened` for checks, or deleted when `opened` is null.
template <class Open>
OpenFigures measureOpen(Open open, QWidget** opened = nullptr, int settleMs = 2000)
{
    OpenFigures f;
    f.floorMs = idleFloorMs();
    QElapsedTimer clock;
    detail::FirstPaint first(clock);
    qApp->installEventFilter(&first);
    GapMeter meter;
    meter.start();
    clock.start();
    QWidget* w = open();
    first.window = w ? w->window() : nullptr;
    if (first.window && !first.window->isVisible())
        first.window->show();
    while (first.at < 0 && clock.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    f.firstFrameMs = first.at;
    spin(settleMs);
    meter.stop();
    qApp->removeEventFilter(&first);
    f.longestGapMs = meter.longestMs();
    f.longestGapEndedAtMs = meter.longestEndedAtMs();
    if (opened)
        *opened = w;
    else if (w)
        delete w->window();
    return f;
}

inline void printOpen(const char* what, const OpenFigures& f, double frameTarget = 100, double gapTarget = 16)
{
    std::printf("%s: first frame %.1f ms (target < %.0f ms); longest main-thread gap %.1f ms (ended at +%.0f ms), "
                "floor %.1f ms, %.1f ms beyond it (target < %.0f ms)\n",
                what, f.firstFrameMs, frameTarget, f.longestGapMs, f.longestGapEndedAtMs, f.floorMs,
                f.longestGapMs - f.floorMs, gapTarget);
}

} // namespace ztl::bench
