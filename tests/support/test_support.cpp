#include "support/test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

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

ScopedPreferences::ScopedPreferences() : m_prefs(Preferences::inMemory())
{
    Preferences::setShared(m_prefs.get());
}

ScopedPreferences::~ScopedPreferences()
{
    Preferences::setShared(nullptr);
}

} // namespace ztl::test
