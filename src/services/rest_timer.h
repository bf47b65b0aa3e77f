#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QTimer;

namespace ztl {

class AppLifecycle;
class BeepPlayer;
class Clock;
class LocalNotifications;
class Vibration;

// The one rest countdown of the application. Created once by the service graph and handed to
// every screen; building it has no side effects (no timer, no observers). Time is read from the
// clock's elapsed milliseconds, which keep counting while the machine sleeps: a tick that comes
// more than 3 s after the previous one means the process was suspended.
class RestTimer : public QObject {
    Q_OBJECT
public:
    static inline const QString notificationID = QStringLiteral("zentrel-rest-timer");

    explicit RestTimer(QObject* parent = nullptr);
    ~RestTimer() override;

    // The layers the countdown talks to; not owned. Until set, notifications and the beep go
    // nowhere: the service graph gives the desktop's.
    void setClock(const Clock& clock) { m_clock = &clock; }
    void setNotifications(LocalNotifications& notifications) { m_notifications = &notifications; }
    void setBeepPlayer(BeepPlayer& beep) { m_beep = &beep; }
    void setVibration(Vibration& vibration) { m_vibration = &vibration; }
    // Followed from the first start on.
    void setLifecycle(AppLifecycle& lifecycle) { m_lifecycle = &lifecycle; }

    int remaining() const { return m_remaining; }
    int total() const { return m_total; }
    bool isRunning() const { return m_isRunning; }
    QString currentExercise() const { return m_currentExercise; }
    bool restCompleted() const { return m_restCompleted; }
    bool soundEnabled() const { return m_soundEnabled; }
    bool completionSoundPlayed() const { return m_completionSoundPlayed; }

    // A rest of `seconds` (nothing when not above 0); a running one is stopped silently first
    // and reports to its own starter. The seconds rested go to `onEnd` when this rest ends or
    // is stopped, only while `receiver` lives: screens start rests in turn, and each hears the
    // end of its own only.
    void start(int seconds, const QString& exercise, bool sound, const QObject* receiver = nullptr,
               std::function<void(int)> onEnd = {});
    // Every caller outside the timer passes silent = true.
    void stop(bool silent);
    void adjust(int by);

    double progress() const;
    QString remainingText() const;
    static QString remainingText(int seconds);

    // One step of the countdown; the one-second timer calls it, tests too.
    void tick();
    // The application came to the front / left it.
    void handleForeground();
    void handleBackground();

signals:
    // Any of the values above changed.
    void changed();
    // A rest ended or was stopped after `seconds` of it (above 0).
    void ended(int seconds);

private:
    void finishRest(bool suspended);
    void installLifecycleObservers();
    void scheduleEndNotification(int seconds);
    void withdrawEndShownAway();

    int m_remaining = 0;
    int m_total = 0;
    bool m_isRunning = false;
    QString m_currentExercise;
    bool m_restCompleted = false;
    bool m_completionSoundPlayed = false;
    bool m_soundEnabled = true;
    QTimer* m_timer = nullptr;
    std::optional<qint64> m_startMs;
    std::optional<qint64> m_endMs;
    std::optional<qint64> m_lastTickMs;
    bool m_observing = false;
    bool m_backgroundedDuringRest = false;
    // The rest ended while the window was not the active one: its notification was shown then
    // and stays until the window is active again.
    bool m_endShownAway = false;

    const Clock* m_clock;
    LocalNotifications* m_notifications;
    BeepPlayer* m_beep;
    Vibration* m_vibration;
    AppLifecycle* m_lifecycle = nullptr;
    QMetaObject::Connection m_starter;
    // Which rest a late answer (the notification centre's) belongs to.
    quint64 m_restID = 0;
};

} // namespace ztl
