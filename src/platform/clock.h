#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <chrono>
#include <ctime>
#include <utility>

namespace ztl {

// The time where a rule depends on it. Screens and stores take a Clock so tests can move time
// by hand; the application passes Clock::system().
class Clock {
public:
    virtual ~Clock() = default;

    // The wall-clock time, in the local time zone. Can jump when the user or NTP sets the clock.
    virtual QDateTime now() const = 0;

    // Milliseconds on a clock that never goes back and keeps counting while the machine sleeps,
    // for "more than N seconds since": a laptop that wakes after an hour has been away an hour.
    virtual qint64 elapsedMs() const = 0;

    static const Clock& system();
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }

    qint64 elapsedMs() const override
    {
#if defined(CLOCK_BOOTTIME)
        // CLOCK_MONOTONIC (and so QElapsedTimer and steady_clock) stops during suspend.
        timespec ts{};
        if (clock_gettime(CLOCK_BOOTTIME, &ts) == 0)
            return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
#endif
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

inline const Clock& Clock::system()
{
    static const SystemClock clock;
    return clock;
}

// A clock that moves only when told: advance() moves both readings, setNow() only the wall
// clock (a clock set by hand or by NTP).
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2024, 5, 1), QTime(12, 0)), qint64 elapsedStartMs = 1'000'000)
        : m_now(std::move(start)), m_elapsed(elapsedStartMs)
    {
    }

    QDateTime now() const override { return m_now; }
    qint64 elapsedMs() const override { return m_elapsed; }

    void advance(qint64 ms)
    {
        m_now = m_now.addMSecs(ms);
        m_elapsed += ms;
    }
    void setNow(const QDateTime& now) { m_now = now; }

private:
    QDateTime m_now;
    qint64 m_elapsed;
};

} // namespace ztl
