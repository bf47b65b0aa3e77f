/*
 * Parses test JSON, flushes pending layouts and guards scopes: preferences, time zone and a
 * watchdog thread take effect in a constructor and end in its destructor.
 */
#include "support/test_support.h"

#include "core/interface_language.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <ctime>

namespace ztl::test {

QJsonValue json(const char* text)
{
    // Wrapped so that scalars parse too.
    const QByteArray wrapped = QByteArray("[") + text + "]";
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(wrapped, &error);
    // Empty text gives [] and "1, 2" gives two elements; both parse, so the size check rejects
    // them.
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        qFatal("bad JSON in test: %s (%s)", text, qPrintable(error.errorString()));
    return doc.array().at(0);
}

void settleLayouts()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    // Events handled above can post new layout requests; this delivers those too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// The thread starts here, so m_watch is declared last, after the members it uses.
HangGuard::HangGuard(const char* what, std::chrono::milliseconds bound)
    : m_watch([this, what, bound] {
          std::unique_lock lock(m_mutex);
          if (m_done.wait_for(lock, bound, [this] { return m_finished; }))
              return;
          std::fprintf(stderr, "FAIL!  : %s did not end within %lld ms\n", what, static_cast<long long>(bound.count()));
          std::fflush(stderr);
          std::_Exit(1);
      })
{
}

HangGuard::~HangGuard()
{
    {
        // Without the lock, the watcher could miss the notify between its check and its sleep.
        std::lock_guard lock(m_mutex);
        m_finished = true;
    }
    m_done.notify_one();
    m_watch.join();
}

ScopedPreferences::ScopedPreferences() : m_prefs(Preferences::inMemory())
{
    Preferences::setShared(m_prefs.get());
    StringsStore::usePreferences(m_prefs.get());
}

ScopedPreferences::~ScopedPreferences()
{
    StringsStore::releasePreferences(m_prefs.get());
    Preferences::setShared(nullptr);
}

// qgetenv gives an empty array for an unset TZ and an empty one; m_had tells them apart.
ScopedTimeZone::ScopedTimeZone(const QByteArray& zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ"))
{
    qputenv("TZ", zone);
    tzset();
}

ScopedTimeZone::~ScopedTimeZone()
{
    if (m_had)
        qputenv("TZ", m_old);
    else
        qunsetenv("TZ");
    tzset();
}

} // namespace ztl::test
