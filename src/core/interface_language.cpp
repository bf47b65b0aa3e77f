/*
 * Turns the stored language choice and the desktop's preferred localisations into "ro" or "en".
 * Two pure rules decide; the variants without arguments feed them the bound Preferences and the
 * current localisation source, read afresh at each call, so a changed choice counts from the next
 * call on.
 */
#include "core/interface_language.h"

#include "platform/preference_keys.h"

#include <QLocale>
#include <QMutex>

#include <atomic>

namespace ztl::StringsStore {

namespace {
QMutex g_sourceMutex;
std::function<QStringList()> g_source;
std::atomic<Preferences*> g_prefs{nullptr};
} // namespace

void usePreferences(Preferences* prefs)
{
    g_prefs.store(prefs);
}

void releasePreferences(Preferences* prefs)
{
    // The slot is cleared only while it still holds this pointer, so a late release cannot unbind
    // preferences that were bound after it.
    g_prefs.compare_exchange_strong(prefs, nullptr);
}

Preferences* boundPreferences()
{
    return g_prefs.load();
}

QString languageCodeFor(const QString& appLanguage, const QStringList& preferred)
{
    if (appLanguage == u"ro")
        return QStringLiteral("ro");
    if (appLanguage == u"en")
        return QStringLiteral("en");
    const QString first = preferred.isEmpty() ? QStringLiteral("ro") : preferred.first();
    return first.startsWith(u"ro") ? QStringLiteral("ro") : QStringLiteral("en");
}

QString interfaceLanguageCodeFor(const QString& appLanguage, const QStringList& preferred)
{
    if (appLanguage == u"ro" || appLanguage == u"en")
        return appLanguage;
    // Parts from languageCodeFor only when the first localisation is neither Romanian nor English:
    // with "system" stored and "de-DE" preferred this gives "ro", the other "en".
    return !preferred.isEmpty() && preferred.first().startsWith(u"en") ? QStringLiteral("en") : QStringLiteral("ro");
}

QStringList preferredLocalizations()
{
    {
        // The source runs with the lock held and QMutex is not recursive, so it must not call this
        // function or the setter.
        QMutexLocker lock(&g_sourceMutex);
        if (g_source)
            return g_source();
    }
    return QLocale::system().uiLanguages();
}

void setPreferredLocalizationsSource(std::function<QStringList()> source)
{
    QMutexLocker lock(&g_sourceMutex);
    g_source = std::move(source);
}

namespace {
QString storedAppLanguage()
{
    const Preferences* stored = g_prefs.load();
    return stored ? stored->get(prefs::appLanguage) : prefs::appLanguage.defaultValue;
}
} // namespace

QString languageCode()
{
    return languageCodeFor(storedAppLanguage(), preferredLocalizations());
}

QString interfaceLanguageCode()
{
    return interfaceLanguageCodeFor(storedAppLanguage(), preferredLocalizations());
}

} // namespace ztl::StringsStore

#include <QCoreApplication>

namespace ztl {

QString localized(const QString& text)
{
    if (text.isEmpty() || !QCoreApplication::instance())
        return text;
    const QByteArray key = text.toUtf8();
    return QCoreApplication::translate("Zentrel", key.constData());
}

} // namespace ztl

namespace ztl {

QList<LanguageOption> languageOptions()
{
    // "system" equals neither code the two rules test for, so storing it hands the decision to the
    // preferred localisations.
    return {
        {QStringLiteral("system"), QStringLiteral("Setările telefonului")},
        {QStringLiteral("ro"), QStringLiteral("Română")},
        {QStringLiteral("en"), QStringLiteral("English")},
    };
}

} // namespace ztl
