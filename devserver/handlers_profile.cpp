// Profile and account, and the health imports: profile_update, user_data_export,
// user_account_delete (the account is gone for good: its sessions end and it can no longer sign
// in), feedback_create, the legal pages (/terms.php, /privacy.php) and health_workouts_import
// (it counts what it had not seen before for that account; the weights' import is progress's).
#include "handlers.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

using namespace Qt::StringLiterals;

namespace ztl::dev {

namespace {

// toInteger() falls back to 0 for a number with a fraction, so 2.5 is compared with 0 and refused,
// while 3 and 3.0 both pass. A missing key is not a double and fails at the first test.
bool isInteger(const QJsonValue& v)
{
    return v.isDouble() && v.toDouble() == double(v.toInteger());
}

// The length test holds the text to the full ten characters, and the parse then refuses days that
// do not exist: 2023-02-30 has the right shape but no valid date.
bool isDay(const QString& text)
{
    return text.size() == 10 && QDate::fromString(text, u"yyyy-MM-dd"_s).isValid();
}

// Its methods read ctx.account without testing it, so a request must carry a signed-in account by
// the time it gets here. Feedback and imported workout keys live only in this object's memory, per
// account id; the profile itself is kept in the server's account.
class Profile {
public:
    explicit Profile(DevServer& server) : m_server(server) {}

    // Puts the object back to its freshly built state, so feedback ids start again from 1 and a
    // workout imported before the reset counts as new afterwards.
    void reset()
    {
        m_feedback.clear();
        m_workoutIds.clear();
        m_nextFeedbackId = 1;
    }

    // The nine keys, each of its JSON type, as the edit form sends them.
    Reply update(RequestContext& ctx)
    {
        // All checks come before the first insert below, so a refused form leaves the stored
        // profile as it was.
        const QJsonObject& b = ctx.body;
        for (const auto& key : {u"first_name"_s, u"last_name"_s, u"phone"_s, u"gender"_s, u"objective"_s, u"date_of_birth"_s}) {
            if (!b.value(key).isString())
                return Reply::error(400, u"Câmp invalid: "_s + key);
        }
        if (!b.value(u"height"_s).isDouble())
            return Reply::error(400, u"Câmp invalid: height"_s);
        for (const auto& key : {u"audio_rest"_s, u"solo_visible_to_trainer"_s}) {
            if (!isInteger(b.value(key)))
                return Reply::error(400, u"Câmp invalid: "_s + key);
        }
        const QString dob = b.value(u"date_of_birth"_s).toString();
        // An empty date of birth is accepted and stored as an empty string; only a date that was
        // filled in has to be a real day.
        if (!dob.isEmpty() && !isDay(dob))
            return Reply::error(400, u"Data nașterii este invalidă."_s);
        if (b.value(u"first_name"_s).toString().isEmpty())
            return Reply::error(400, u"Prenumele este obligatoriu."_s);
        QJsonObject& profile = ctx.account->profile;
        // Keys are merged one by one into the stored profile, so keys the form does not send, such
        // as the profile's id, keep their values. A height of 0 stands for "not given" and is
        // stored as null.
        for (auto it = b.begin(); it != b.end(); ++it) {
            if (it.key() == u"height"_s && it.value().toDouble() == 0)
                profile.insert(it.key(), QJsonValue::Null);
            else
                profile.insert(it.key(), it.value());
        }
        return Reply::json({{u"success"_s, true}, {u"profile"_s, profile}});
    }

    Reply exportData(RequestContext& ctx)
    {
        // The account part is put together field by field, so a field added to Account appears in
        // the export only when it is also added here. An account without feedback gets an empty
        // array.
        const Account& a = *ctx.account;
        QJsonArray feedback;
        for (const QJsonObject& f : m_feedback.value(a.id))
            feedback.append(f);
        const QJsonObject doc{
            {u"exported_at"_s, QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s)},
            {u"account"_s, QJsonObject{{u"id"_s, a.id}, {u"email"_s, a.email}, {u"role"_s, a.role}}},
            {u"profile"_s, a.profile},
            {u"feedback"_s, feedback},
        };
        return Reply::bytes(QJsonDocument(doc).toJson(QJsonDocument::Indented), "application/json");
    }

    // The password as typed (no trimming) must be the account's.
    Reply deleteAccount(RequestContext& ctx)
    {
        const QJsonValue password = ctx.body.value(u"password"_s);
        if (!password.isString() || password.toString() != ctx.account->password)
            return Reply::error(400, u"Parola este incorectă."_s);
        // The id is copied because it is still needed after the sessions end and while the account
        // is being removed from the list.
        const qint64 id = ctx.account->id;
        for (const Session& s : m_server.sessions()) {
            if (s.accountId == id)
                m_server.endSession(s.id);
        }
        auto& accounts = m_server.data().accounts;
        accounts.removeIf([id](const Account& a) { return a.id == id; });
        // The account and session these pointers referred to are gone, so they are cleared to keep
        // later code on this request from following them.
        ctx.account = nullptr;
        ctx.session = nullptr;
        return Reply::success();
    }

    Reply feedback(RequestContext& ctx)
    {
        static const QSet<QString> categories{u"SUGESTIE"_s, u"PROBLEMA"_s, u"BUG"_s, u"ALTELEVA"_s};
        const QJsonValue category = ctx.body.value(u"category"_s);
        const QJsonValue message = ctx.body.value(u"message"_s);
        if (!category.isString() || !categories.contains(category.toString()))
            return Reply::error(400, u"Categorie invalidă."_s);
        // Trimming serves the emptiness test alone: a message of blanks is refused, but an
        // accepted one is stored with its spaces as typed.
        if (!message.isString() || message.toString().trimmed().isEmpty())
            return Reply::error(400, u"Mesajul este obligatoriu."_s);
        // The number is taken after both checks, so refused feedback uses up no id. The counter is
        // shared by all accounts.
        const qint64 id = m_nextFeedbackId++;
        m_feedback[ctx.account->id].append({{u"id"_s, id}, {u"category"_s, category}, {u"message"_s, message}});
        return Reply::json({{u"success"_s, true}, {u"id"_s, id}});
    }

    // Each item checked, counted when its key was not sent before by this account.
    template <typename Key, typename Valid>
    Reply importItems(RequestContext& ctx, QHash<qint64, QSet<QString>>& seenBy, Key key, Valid valid)
    {
        const QJsonValue items = ctx.body.value(u"items"_s);
        if (!items.isArray())
            return Reply::error(400, u"Cerere invalidă."_s);
        // A reference into the hash, created empty on the account's first import, so the inserts
        // below are remembered for the next request.
        QSet<QString>& seen = seenBy[ctx.account->id];
        qint64 imported = 0;
        for (const QJsonValue& v : items.toArray()) {
            const QJsonObject item = v.toObject();
            if (!valid(item))
                return Reply::error(400, u"Cerere invalidă."_s);
            const QString k = key(item);
            // The set also catches repeats inside one request: keys A, B, A give imported 2, and
            // sending the same list again gives 0.
            if (!seen.contains(k)) {
                seen.insert(k);
                ++imported;
            }
        }
        return Reply::json({{u"success"_s, true}, {u"imported"_s, imported}});
    }

    Reply importWorkouts(RequestContext& ctx)
    {
        // The uuid is the key that tells workouts apart, which is why the check refuses an empty
        // one. An item that is not an object reads as an empty object and fails there too. The
        // fields kcal and title may be left out, but must have the right type when present.
        return importItems(
            ctx, m_workoutIds, [](const QJsonObject& item) { return item.value(u"uuid"_s).toString(); },
            [](const QJsonObject& item) {
                return !item.value(u"uuid"_s).toString().isEmpty()
                    && QDateTime::fromString(item.value(u"start"_s).toString(), u"yyyy-MM-dd HH:mm:ss"_s).isValid()
                    && isInteger(item.value(u"duration_seconds"_s)) && item.value(u"source"_s).isString()
                    && (!item.contains(u"kcal"_s) || isInteger(item.value(u"kcal"_s)))
                    && (!item.contains(u"title"_s) || item.value(u"title"_s).isString());
            });
    }

private:
    DevServer& m_server;
    // Both hashes are keyed by account id, not by the profile id that the progress handlers use.
    QHash<qint64, QList<QJsonObject>> m_feedback;
    QHash<qint64, QSet<QString>> m_workoutIds;
    qint64 m_nextFeedbackId = 1;
};

// Title and text go into the page without escaping, so callers must pass text that is already
// valid HTML. The charset is stated in the header as well as in the page because the texts hold
// Romanian letters.
Reply legalPage(const QString& title, const QString& text)
{
    const QString html = u"<!doctype html><html lang=\"ro\"><head><meta charset=\"utf-8\"><title>"_s + title
        + u"</title></head><body><h1>"_s + title + u"</h1><p>"_s + text + u"</p></body></html>"_s;
    return Reply::bytes(html.toUtf8(), "text/html; charset=utf-8");
}

} // namespace

void registerProfileHandlers(DevServer& server)
{
    // Every handler and the reset hook hold a copy of this pointer, so the object lives as long as
    // one of them does. It keeps a plain reference to the server, which therefore has to outlive
    // it.
    auto h = std::make_shared<Profile>(server);
    // Turns a member function into a callable bound to the shared object, so that all five
    // handlers work on the same feedback and import state.
    auto on = [h](Reply (Profile::*f)(RequestContext&)) { return [h, f](RequestContext& c) { return (*h.*f)(c); }; };
    server.addResetHook([h] { h->reset(); });
    server.addHandler(u"profile_update"_s, Method::Post, Access::Session, on(&Profile::update));
    server.addHandler(u"user_data_export"_s, Method::Get, Access::Session, on(&Profile::exportData));
    server.addHandler(u"user_account_delete"_s, Method::Post, Access::Session, on(&Profile::deleteAccount));
    server.addHandler(u"feedback_create"_s, Method::Post, Access::Session, on(&Profile::feedback));
    server.addHandler(u"health_workouts_import"_s, Method::Post, Access::Session, on(&Profile::importWorkouts));
    server.addPathHandler(u"/terms.php"_s, Method::Get, [](RequestContext&) {
        return legalPage(u"Termeni și condiții"_s, u"Termenii de utilizare ai serviciului Zentrel (pagină de probă)."_s);
    });
    server.addPathHandler(u"/privacy.php"_s, Method::Get, [](RequestContext&) {
        return legalPage(u"Politica de confidențialitate"_s, u"Cum prelucrează Zentrel datele tale (pagină de probă)."_s);
    });
}

} // namespace ztl::dev
