#pragma once

#include "core/interface_language.h"
#include "models/decode.h"

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

namespace ztl {
class APIClient;
}

// The server-provided texts (`strings_get`), beside the language rule of interface_language.h.
// The table maps a Romanian source text to the text the web service gives for it; the language
// bundle reads it in English. All functions may be called from any thread except refresh.
namespace ztl::StringsStore {

using Table = QHash<QString, QString>;

// The reply of strings_get.
struct R {
    std::optional<Table> strings; // absent or null gives none; a value that is not a text fails

    static Decoded<R> fromJson(const QJsonValue& value);
};

// A format argument: a text for "%@", an integer for "%d" and "%lld".
using TextArg = std::variant<QString, qint64>;
using TextArgs = QList<TextArg>;

// The key looked up through the language bundle, then formatted with `args`. A looked-up text
// whose placeholders differ from the key's is not used: the built-in text takes its place.
QString text(const QString& key, const TextArgs& args = {});

// Asks the web service for the table of the current language and saves a non-empty answer.
// Failures are silent. `finished`, when given, runs once the reply has been handled, whatever
// the outcome. Runs its request through `api`, on api's thread.
void refresh(APIClient& api, std::function<void()> finished = {});

// The current table. The stored copy is read on the first call of the process only; the
// result is a snapshot that later replacements leave alone.
Table loadCached();

// Stores the table in the preferences and makes it the current one (no merge).
void save(const Table& table);

// Tests only: forgets the table and that the stored copy was read.
void resetForTesting();

// The checked formatter. Placeholders: "%@" (a text; an integer is written as its digits),
// "%d" and "%lld" (an integer, ASCII digits); "%%" is one "%". A placeholder without an
// argument of its kind stays as written; a "%" that begins no placeholder stays as it is.
// Arguments are used in order, one per placeholder; extra ones are ignored.
QString formatText(QStringView format, const TextArgs& args);

// Whether two texts hold the same sequence of placeholder kinds (text or integer), so that
// one can stand in for the other with the same arguments.
bool samePlaceholders(QStringView a, QStringView b);

} // namespace ztl::StringsStore
