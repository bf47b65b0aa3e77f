#pragma once

// The first finished frame of a window, for the start-up order and its benchmark. Header-only:
// the benchmark's floor programs use it with nothing but Qt Widgets.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <functional>
#include <utility>

namespace ztl::firstFrame {

// Calls `done` (dropped with `context`) on the event-loop turn after the first paint of a widget
// that `matches`: a frame's paint and its backing-store flush are one step, so the frame is
// finished by then.
inline void afterFirstPaint(std::function<bool(const QWidget*)> matches, QObject* context, std::function<void()> done)
{
    class Watch : public QObject {
    public:
        Watch(std::function<bool(const QWidget*)> matches, QObject* context, std::function<void()> done)
            : QObject(context), m_matches(std::move(matches)), m_done(std::move(done))
        {
            qApp->installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && watched->isWidgetType() && m_matches(static_cast<QWidget*>(watched))) {
                qApp->removeEventFilter(this);
                QTimer::singleShot(0, this, [this] {
                    m_done();
                    deleteLater();
                });
            }
            return false;
        }

    private:
        std::function<bool(const QWidget*)> m_matches;
        std::function<void()> m_done;
    };
    new Watch(std::move(matches), context, std::move(done));
}

// After the first finished frame of `window` (any of its widgets painted).
inline void after(QWidget* window, QObject* context, std::function<void()> done)
{
    const QPointer<QWidget> target(window);
    afterFirstPaint([target](const QWidget* w) { return target && w->window() == target; }, context, std::move(done));
}


// The moment on the monotonic clock, which the benchmark compares with its own.
inline long long monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The process's peak resident memory (VmHWM) in KiB; -1 where /proc does not tell.
inline long long peakRssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The benchmark's report lines on stdout: "<what>-ns <moment>" and "<what>-rss-kib <peak>".
inline void report(const char* what)
{
    const long long now = monotonicNs();
    std::printf("%s-ns %lld\n%s-rss-kib %lld\n", what, now, what, peakRssKiB());
    std::fflush(stdout);
}

} // namespace ztl::firstFrame
