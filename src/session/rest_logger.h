#pragma once

#include <QObject>
#include <QPointer>

#include <optional>

namespace ztl {

class APIClient;

// What the rest timer reports a rest's end to, also after the screen that started the rest
// has closed: the session to log against and the rest seconds counted so far. The rest_log
// request runs with the long-lived context (the rest timer), so it is sent even when the screen
// is gone; the logger itself is the receiver of the rest's end.
class RestLogger : public QObject {
public:
    RestLogger(APIClient& api, QObject& longLived) : m_api(api), m_longLived(&longLived) {}

    void setSessionID(std::optional<qint64> id) { m_sessionID = id; }
    std::optional<qint64> sessionID() const { return m_sessionID; }
    qint64 pauseSeconds() const { return m_pauseSeconds; }

    // Counts the seconds at once, then posts rest_log with a fresh id (nothing without a
    // session); a failure is ignored.
    void log(int seconds);

private:
    APIClient& m_api;
    QPointer<QObject> m_longLived;
    std::optional<qint64> m_sessionID;
    qint64 m_pauseSeconds = 0;
};

} // namespace ztl
