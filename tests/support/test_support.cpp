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
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        qFatal("bad JSON in test: %s (%s)", text, qPrintable(error.errorString()));
    return doc.array().at(0);
}

void settleLayouts()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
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
