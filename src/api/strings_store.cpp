/*
 * Turns a key into a finished text and keeps one process-wide table of server wordings behind a
 * mutex. A refresh hands a fetched table to save, which writes the preferences first and then
 * replaces the shared table; loadCached fills that table from the preferences once and gives out
 * snapshots. Looked-up wording passes a placeholder check before formatText fills it in. The check
 * and the formatter both read "%" sequences through specAt, so they agree on what counts as a
 * placeholder.
 */
#include "api/strings_store.h"

#include "api/api_client.h"
#include "api/language_bundle.h"
#include "platform/preference_keys.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

using namespace Qt::StringLiterals;

namespace ztl::StringsStore {

namespace {

struct State {
    // Guards both fields below; take it before touching either.
    QMutex mutex;
    Table table;
    // Set once the stored copy has been tried, even if nothing usable was found.
    bool loaded = false;
};

State& state()
{
    static State s;
    return s;
}

// All or nothing: one value that is not a text rejects the whole table, and the error carries its
// key.
Decoded<Table> tableFromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(notAnObject());
    const QJsonObject o = value.toObject();
    Table table;
    table.reserve(o.size());
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
        if (!it.value().isString())
            return std::unexpected(DecodeError{it.key(), u"expected a text"_s});
        table.insert(it.key(), it.value().toString());
    }
    return table;
}

// One "%" sequence of a format, as the formatter reads it.
struct Spec {
    enum What { Stray, Percent, Text, Integer };
    What what = Stray;
    // A stray "%" counts as one character, so a scan steps over it alone and still sees what
    // follows.
    qsizetype length = 1;
};

// `s[i]` is a "%".
Spec specAt(QStringView s, qsizetype i)
{
    // For a "%" at the very end the rest is empty, no prefix matches, and the result is Stray.
    const QStringView rest = s.sliced(i + 1);
    if (rest.startsWith(u'%'))
        return {Spec::Percent, 2};
    if (rest.startsWith(u'@'))
        return {Spec::Text, 2};
    if (rest.startsWith(u'd'))
        return {Spec::Integer, 2};
    if (rest.startsWith(u"lld"))
        return {Spec::Integer, 4};
    return {};
}

QList<Spec::What> placeholderKinds(QStringView s)
{
    QList<Spec::What> kinds;
    // Jumping by the whole sequence matters: in "%%@" the first two characters are one escape, so
    // the "@" is plain text and no placeholder is counted.
    for (qsizetype i = s.indexOf(u'%'); i >= 0; i = s.indexOf(u'%', i)) {
        const Spec spec = specAt(s, i);
        if (spec.what == Spec::Text || spec.what == Spec::Integer)
            kinds.append(spec.what);
        i += spec.length;
    }
    return kinds;
}

} // namespace

Decoded<R> R::fromJson(const QJsonValue& value)
{
    StrictReader r(value);
    R reply;
    r.optionalWith("strings"_L1, reply.strings, tableFromJson);
    return std::move(r).finish(std::move(reply));
}

QString formatText(QStringView format, const TextArgs& args)
{
    // Example: "%@: %d%%" with "Ana" and 5 gives "Ana: 5%". Arguments go straight to the output
    // and are not scanned again, so a "%" inside one stays literal.
    QString out;
    out.reserve(format.size() + 16);
    qsizetype nextArg = 0;
    qsizetype copied = 0;
    for (qsizetype i = format.indexOf(u'%'); i >= 0; i = format.indexOf(u'%', i)) {
        const Spec spec = specAt(format, i);
        if (spec.what == Spec::Stray) {
            // `copied` stays put, so the stray "%" goes out with the next literal run.
            ++i;
            continue;
        }
        out += format.sliced(copied, i - copied);
        const QStringView spelled = format.sliced(i, spec.length);
        const TextArg* arg = nullptr;
        if (spec.what != Spec::Percent && nextArg < args.size())
            arg = &args.at(nextArg);
        switch (spec.what) {
        case Spec::Percent:
            out += u'%';
            break;
        case Spec::Text:
            if (!arg)
                out += spelled;
            else if (const auto* text = std::get_if<QString>(arg))
                out += *text;
            else
                out += QString::number(std::get<qint64>(*arg));
            break;
        case Spec::Integer:
            // A missing argument and a text argument end the same way: the placeholder is written
            // as spelled.
            if (const auto* n = arg ? std::get_if<qint64>(arg) : nullptr)
                out += QString::number(*n);
            else
                out += spelled;
            break;
        case Spec::Stray:
            break;
        }
        // A mismatched argument is still used up, which keeps later ones in position: "%d %@" with
        // "a" and "b" gives "%d b".
        if (spec.what != Spec::Percent)
            ++nextArg;
        i += spec.length;
        copied = i;
    }
    out += format.sliced(copied);
    return out;
}

bool samePlaceholders(QStringView a, QStringView b)
{
    // Order counts: "%@ %d" and "%d %@" differ, while "%d" and "%lld" are the same kind and "%%"
    // is ignored.
    return placeholderKinds(a) == placeholderKinds(b);
}

QString text(const QString& key, const TextArgs& args)
{
    QString chosen = localized(key);
    // A server text with other placeholders would take the wrong arguments.
    if (chosen != key && !samePlaceholders(chosen, key)) {
        // The built-in text is checked too; the key is the last resort, since the arguments follow
        // its placeholders.
        chosen = LanguageBundle::builtinText(key);
        if (!samePlaceholders(chosen, key))
            chosen = key;
    }
    return formatText(chosen, args);
}

void refresh(APIClient& api, std::function<void()> finished)
{
    const QString lang = languageCode() == u"en" ? u"en"_s : u"ro"_s;
    // The client is the context: the refresh outlives the screen that started it.
    api.get<R>(u"strings_get"_s, QueryItems{{u"lang"_s, lang}}, &api,
               [finished = std::move(finished)](Result<R> reply) {
                   // A failed or empty answer leaves the current table in place.
                   if (reply && reply->strings && !reply->strings->isEmpty())
                       save(*reply->strings);
                   // Runs after the save, so the callback already sees the new table.
                   if (finished)
                       finished();
               });
}

Table loadCached()
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    // The lock is held across the read, so two first callers cannot both load.
    if (!s.loaded) {
        const Preferences* bound = boundPreferences();
        if (const auto stored = bound ? bound->find(prefs::serverStrings) : std::nullopt) {
            // A damaged copy is ignored: the table stays empty until a refresh succeeds.
            const QJsonDocument doc = QJsonDocument::fromJson(*stored);
            if (doc.isObject()) {
                if (auto table = tableFromJson(doc.object()))
                    s.table = std::move(*table);
            }
        }
        // Also set when no preferences are bound, so they must be bound before the first call.
        s.loaded = true;
    }
    return s.table; // implicitly shared: a reference count, not a copy of the entries
}

void save(const Table& table)
{
    QJsonObject object;
    for (auto it = table.constBegin(); it != table.constEnd(); ++it)
        object.insert(it.key(), it.value());
    // Written before the lock is taken: the lock never waits on storage except at first load.
    if (Preferences* bound = boundPreferences())
        bound->set(prefs::serverStrings, QJsonDocument(object).toJson(QJsonDocument::Compact));

    State& s = state();
    QMutexLocker lock(&s.mutex);
    s.table = table;
    // Keeps a later loadCached from reading the stored copy over this table.
    s.loaded = true;
}

// The copy in the preferences stays, so the next loadCached reads it again.
void resetForTesting()
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    s.table.clear();
    s.loaded = false;
}

} // namespace ztl::StringsStore
