#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

#include <memory>
#include <optional>

namespace ztl {

class APIClient;

// What the rest timer reports to after the screen that started the rest has closed: the
// session to log against and the rest seconds counted so far. The rest_log request runs with
// the long-lived context (the rest timer), so it is sent even when the screen is gone.
class RestLogger {
public:
    RestLogger(APIClient& api, QObject& longLived) : m_api(api), m_longLived(&longLived) {}

    void setSessionID(std::optional<qint64> id) { m_sessionID = id; }
    std::optional<qint64> sessionID() const { return m_sessionID; }
    qint64 pauseSeconds() const { return m_pauseSeconds; }

    // Counts the seconds at once, then posts rest_log with a fresh id (nothing without a
    // session); a failure is ignored.
    void log(int seconds);

    // The handler a screen installs in RestTimer::onEnd.
    static std::function<void(int)> handler(const std::shared_ptr<RestLogger>& logger)
    {
        return [logger](int seconds) { logger->log(seconds); };
    }

private:
    APIClient& m_api;
    QPointer<QObject> m_longLived;
    std::optional<qint64> m_sessionID;
    qint64 m_pauseSeconds = 0;
};

} // namespace ztl
