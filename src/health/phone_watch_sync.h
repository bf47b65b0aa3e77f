#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace ztl {

class Clock;

// The companion watch's workout events as three values screens follow. On this desktop there is
// no watch session and no listener of any kind: nothing can deliver a payload, and the values
// keep their initial state. A payload is trusted on its texts alone, so only the platform's
// pairing may ever hand one in.
class PhoneWatchSync : public QObject {
    Q_OBJECT

public:
    explicit PhoneWatchSync(const Clock& clock, QObject* parent = nullptr);

    // The process-wide link, made at its first use (the profile's health section).
    static PhoneWatchSync& shared();

    bool watchWorkoutActive() const { return m_active; }
    const std::optional<QString>& lastEvent() const { return m_lastEvent; }
    const std::optional<QDateTime>& lastEventTime() const { return m_lastEventTime; }

    // A message or application context of the watch, on the thread that delivered it: only
    // {"source": "zentrel_watch", "event": <text>} is applied, later, on this object's thread.
    void handlePayload(const QVariantMap& payload);
    // Started, finished or recovered; any other text changes nothing.
    void applyEvent(const QString& event);

signals:
    void changed();

private:
    const Clock& m_clock;
    bool m_active = false;
    std::optional<QString> m_lastEvent;
    std::optional<QDateTime> m_lastEventTime;
};

} // namespace ztl
