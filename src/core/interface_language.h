#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The effective interface language. StringsStore is a namespace: the web service client adds
// the server-provided table to it; the language rule lives here, below the wire records that
// need it.
namespace ztl::StringsStore {

// "ro" or "en": the stored appLanguage when it is "ro" or "en", else the first preferred
// localisation ("ro" when there is none): "ro" when it begins with "ro", else "en".
QString languageCode();

// The rule itself, for a stored choice and the desktop's preferred localisations.
QString languageCodeFor(const QString& appLanguage, const QStringList& preferredLocalizations);

// The desktop's preferred localisations, first the preferred one (the system locale's UI
// languages). Tests replace the source; an empty function restores it.
QStringList preferredLocalizations();
void setPreferredLocalizationsSource(std::function<QStringList()> source);

} // namespace ztl::StringsStore

namespace ztl {

// A Romanian interface text, looked up through the installed translators (the language
// bundle): itself in Romanian, its English form otherwise. The text is its own key.
QString localized(const QString& text);

} // namespace ztl
