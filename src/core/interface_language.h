#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace ztl {
class Preferences;
}

// The effective interface language. StringsStore is a namespace: the web service client adds
// the server-provided table to it; the language rule lives here, below the wire records that
// need it.
namespace ztl::StringsStore {

// The preferences the stored choice (and the stored server table) are read from. The language
// is process-wide like the translator that follows it, so whoever assembles the application
// (its service graph, a test's preferences) names them; none read as nothing stored. The object
// must outlive its use; binding nullptr, or destroying the graph, lets go of it.
void usePreferences(Preferences* prefs);
// Lets go only when `prefs` is still the one in use.
void releasePreferences(Preferences* prefs);
Preferences* boundPreferences();

// "ro" or "en": the stored appLanguage when it is "ro" or "en", else the first preferred
// localisation ("ro" when there is none): "ro" when it begins with "ro", else "en".
QString languageCode();

// The rule itself, for a stored choice and the desktop's preferred localisations.
QString languageCodeFor(const QString& appLanguage, const QStringList& preferredLocalizations);

// The language of the interface texts (the language bundle): the stored appLanguage when it is
// "ro" or "en", else "en" when the first preferred localisation begins with "en", and "ro"
// otherwise and when there is none. The display formats follow it too, so a screen is in one
// language; the server's strings (their table, English names) keep languageCode().
QString interfaceLanguageCode();
QString interfaceLanguageCodeFor(const QString& appLanguage, const QStringList& preferredLocalizations);

// The desktop's preferred localisations, first the preferred one (the system locale's UI
// languages). Tests replace the source; an empty function restores it.
QStringList preferredLocalizations();
void setPreferredLocalizationsSource(std::function<QStringList()> source);

} // namespace ztl::StringsStore

namespace ztl {

// The interface languages a user picks from, in order: the stored value and its label's key.
struct LanguageOption {
    QString value;
    QString label;
};
QList<LanguageOption> languageOptions();

// A Romanian interface text, looked up through the installed translators (the language
// bundle): itself in Romanian, its English form otherwise. The text is its own key.
QString localized(const QString& text);

} // namespace ztl
