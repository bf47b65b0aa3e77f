#include "services/rest_timer.h"

#include "platform/app_lifecycle.h"
#include "platform/clock.h"
#include "platform/haptics.h"
#include "platform_gui/local_notifications.h"
#include "services/rest_beep.h"

#include <QTimer>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

// What a timer talks to until it is given the desktop's: nothing shows, nothing sounds, and the
// questions get the answers of a desktop without a notification service.
class NoLocalNotifications final : public LocalNotifications {
public:
    void add(const LocalNotificationRequest&) override {}
    void remove(const QString&) override {}
    void delivered(QObject* context, std::function<void(QStringList)> done) override
    {
        QTimer::singleShot(0, context, [done = std::move(done)] { done({}); });
    }
    void authorization(QObject* context, std::function<void(NotificationAuthorization)> done) override
    {
        QTimer::singleShot(0, context, [done = std::move(done)] { done(NotificationAuthorization::NotDetermined); });
    }
    void pendingIdentifiers(QObject* context, std::function<void(QStringList)> done) override
    {
        QTimer::singleShot(0, context, [done = std::move(done)] { done({}); });
    }
    void requestAuthorization(QObject* context, std::function<void(bool)> done) override
    {
        QTimer::singleShot(0, context, [done = std::move(done)] { done(false); });
    }
};

class NoBeep final : public BeepPlayer {
public:
    void playBeep() override {}
};

LocalNotificationRequest endNotification(bool sound, int afterSeconds)
{
    return {RestTimer::notificationID, u"Pauza s-a terminat"_s, u"Seria următoare te așteaptă 💪"_s, sound, afterSeconds};
}

LocalNotifications& noNotifications()
{
    static NoLocalNotifications none;
    return none;
}

BeepPlayer& noBeep()
{
    static NoBeep none;
    return none;
}

} // namespace

RestTimer::RestTimer(QObject* parent)
    : QObject(parent), m_clock(&Clock::system()), m_notifications(&noNotifications()), m_beep(&noBeep()),
      m_vibration(&Vibration::none())
{
}

RestTimer::~RestTimer() = default;

void RestTimer::start(int seconds, const QString& exercise, bool sound, const QObject* receiver,
                      std::function<void(int)> onEnd)
{
    if (seconds <= 0)
        return;
    if (m_isRunning)
        stop(true);
    withdrawEndShownAway();
    if (receiver && onEnd)
        m_starter = connect(this, &RestTimer::ended, receiver, std::move(onEnd));
    m_soundEnabled = sound;
    // The desktop has no shared audio session to prepare: the sound module mixes by itself.
    m_total = seconds;
    m_remaining = seconds;
    m_currentExercise = exercise;
    const qint64 now = m_clock->elapsedMs();
    m_startMs = now;
    m_endMs = now + qint64(seconds) * 1000;
    m_restCompleted = false;
    m_completionSoundPlayed = false;
    m_lastTickMs = now;
    m_backgroundedDuringRest = false;
    m_isRunning = true;
    ++m_restID;
    installLifecycleObservers();
    m_timer = new QTimer(this);
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &RestTimer::tick);
    m_timer->start();
    scheduleEndNotification(seconds);
    emit changed();
}

void RestTimer::tick()
{
    if (!m_isRunning || !m_endMs)
        return;
    const qint64 now = m_clock->elapsedMs();
    const bool suspended = m_lastTickMs && now - *m_lastTickMs > 3000;
    m_lastTickMs = now;
    const qint64 left = *m_endMs - now;
    // Rounded up: a rest of 90 s shows 90 until a whole second has passed.
    m_remaining = int(std::max<qint64>(0, left <= 0 ? 0 : (left + 999) / 1000));
    emit changed();
    if (m_remaining == 0)
        finishRest(suspended && m_backgroundedDuringRest);
}

void RestTimer::finishRest(bool suspended)
{
    m_remaining = 0;
    m_restCompleted = true;
    if (!suspended) {
        // On a desktop the process runs on behind another window: the end is told now, as
        // the notification, before the stop below would take the pending one away.
        if (m_lifecycle && !m_lifecycle->isActive()) {
            m_endShownAway = true;
            m_notifications->add(endNotification(m_soundEnabled, 0));
        }
        stop(false);
        return;
    }
    // The rest ran out while the machine slept: the notification may already have told. The
    // answers act on this rest only, never on one started while they were on their way.
    LocalNotifications* notifications = m_notifications;
    const quint64 rest = m_restID;
    const auto current = [this, rest] { return m_isRunning && m_restID == rest; };
    notifications->delivered(this, [this, notifications, current](const QStringList& shown) {
        if (!current())
            return;
        if (shown.contains(notificationID)) {
            notifications->remove(notificationID);
            m_completionSoundPlayed = true;
            stop(false);
            return;
        }
        notifications->authorization(this, [this, current](NotificationAuthorization status) {
            if (!current())
                return;
            if (status == NotificationAuthorization::Authorized || status == NotificationAuthorization::Provisional
                || status == NotificationAuthorization::Ephemeral)
                m_completionSoundPlayed = true;
            stop(false);
        });
    });
}

void RestTimer::stop(bool silent)
{
    // The seconds the rest ran, from its start to now or to its end if that came first. Not
    // total - remaining: an adjustment raises total to the new remaining, and the wait so far
    // would be lost.
    int elapsed = 0;
    if (m_isRunning && m_startMs && m_endMs) {
        const qint64 ranMs = std::min(m_clock->elapsedMs(), *m_endMs) - *m_startMs;
        elapsed = int(std::max<qint64>(0, (ranMs + 500) / 1000));
    }
    m_startMs.reset();
    delete m_timer;
    m_timer = nullptr;
    m_endMs.reset();
    m_isRunning = false;
    m_remaining = 0;
    m_total = 0;
    if (!m_endShownAway)
        m_notifications->remove(notificationID);
    m_restCompleted = true;
    if (!silent && !m_completionSoundPlayed) {
        if (m_soundEnabled)
            m_beep->playBeep();
        m_vibration->vibrate();
        m_completionSoundPlayed = true;
    }
    emit changed();
    // The starter hears this rest's end once; the next rest has its own.
    const QMetaObject::Connection starter = std::exchange(m_starter, {});
    if (elapsed > 0)
        emit ended(elapsed);
    disconnect(starter);
}

void RestTimer::adjust(int by)
{
    if (!m_isRunning || !m_endMs)
        return;
    m_remaining = std::max(0, m_remaining + by);
    if (m_total < m_remaining)
        m_total = m_remaining;
    m_endMs = m_clock->elapsedMs() + qint64(m_remaining) * 1000;
    scheduleEndNotification(m_remaining);
    emit changed();
}

double RestTimer::progress() const
{
    if (m_total <= 0)
        return 0;
    return double(m_remaining) / double(m_total);
}

QString RestTimer::remainingText(int seconds)
{
    return QString::number(seconds / 60) + u':' + u"%1"_s.arg(seconds % 60, 2, 10, QChar(u'0'));
}

QString RestTimer::remainingText() const
{
    return remainingText(m_remaining);
}

void RestTimer::scheduleEndNotification(int seconds)
{
    if (seconds <= 0)
        return;
    m_notifications->add(endNotification(m_soundEnabled, seconds));
}

void RestTimer::withdrawEndShownAway()
{
    if (!std::exchange(m_endShownAway, false))
        return;
    m_notifications->remove(notificationID);
}

void RestTimer::installLifecycleObservers()
{
    if (m_observing || !m_lifecycle)
        return;
    m_observing = true;
    connect(m_lifecycle, &AppLifecycle::becameActive, this, &RestTimer::handleForeground);
    connect(m_lifecycle, &AppLifecycle::becameInactive, this, &RestTimer::handleBackground);
}

void RestTimer::handleForeground()
{
    withdrawEndShownAway();
    if (m_isRunning && m_endMs)
        tick();
    if (m_isRunning && m_remaining > 0)
        m_backgroundedDuringRest = false;
}

void RestTimer::handleBackground()
{
    if (m_isRunning)
        m_backgroundedDuringRest = true;
}

} // namespace ztl
