#pragma once

#include "platform/preferences.h"

#include <QByteArray>
#include <QJsonValue>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace ztl::test {

// Parses a JSON text written in a test (an object, array or scalar); fails the test on a typo.
// moc reads "//" inside a raw string literal as a comment and then drops the class:
// write URLs in test JSON with escaped slashes ("https:\/\/host").
QJsonValue json(const char* text);

// Delivers the layout requests and other events already posted, so that a grab shows the
// laid-out screen (instead of a fixed pause before it).
void settleLayouts();

// Installs in-memory preferences as the process-wide instance, and as the ones the interface
// language reads, for the fixture's lifetime.
class ScopedPreferences {
public:
    ScopedPreferences();
    ~ScopedPreferences();
    Preferences& operator*() { return *m_prefs; }
    Preferences* operator->() { return m_prefs.get(); }

private:
    std::unique_ptr<Preferences> m_prefs;
};

// Local time in the named zone (the TZ variable) for the fixture's lifetime.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const QByteArray& zone);
    ~ScopedTimeZone();

private:
    bool m_had;
    QByteArray m_old;
};

// Ends the test program with a failure when the steps of its lifetime outlast `bound`: a step
// that never returns (a layout spinning on the main thread) fails the test instead of running
// until the machine kills it.
class HangGuard {
public:
    HangGuard(const char* what, std::chrono::milliseconds bound);
    ~HangGuard();

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_watch;
};

} // namespace ztl::test
