// Workout planning's operations: exercise_types, trainer_clients, workouts_list, workout_get,
// workout_create, workout_update, workout_delete, workout_duplicate.
//
// Sample files: exercise_types.json, clients.json (the trainers' clients, by profile id),
// workouts.json and workouts_own.json (the users' own), whose dates are relative to the day of
// the reset ("{today+2}"). Workouts are kept as the service stores them: decimals as texts with
// two decimals, per-set lists as the text of a JSON array, times as "HH:mm:ss"; workout_get
// joins the exercise's name and muscle group, picture and instructions (from the exercise
// library as it is now) and the type's code and name.
#include "handlers.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace ztl::dev {

namespace {

// A missing, non-numeric or fractional id reads as 0, because toInteger falls back to its default
// instead of failing.
qint64 idOf(const QJsonObject& o)
{
    return o.value(u"id"_s).toInteger();
}

// "{today}", "{today+3}", "{today-7}" as a date relative to `today`, a time after it kept
// ("{today-2} 18:00:00"); other texts unchanged.
bool isWireDate(const QJsonValue& v)
{
    // The pattern fixes the shape (four, two and two digits) and QDate checks the calendar: a 30th
    // of February passes the first test and fails the second. Later code compares these dates as
    // plain text, so the zero padding matters.
    static const QRegularExpression pattern(u"^\\d{4}-\\d{2}-\\d{2}$"_s);
    return v.isString() && pattern.match(v.toString()).hasMatch()
           && QDate::fromString(v.toString(), u"yyyy-MM-dd").isValid();
}

// A decimal column: two decimals, as text.
QJsonValue decimalColumn(const QJsonValue& v)
{
    // Only a JSON number is converted: 62.5 becomes "62.50", while a missing value or the text
    // "62.5" becomes null.
    if (!v.isDouble() || !std::isfinite(v.toDouble()))
        return QJsonValue::Null;
    return QString::number(v.toDouble(), 'f', 2);
}

QJsonValue integerColumn(const QJsonValue& v)
{
    // Comparing with the floor lets 8 and 8.0 through and turns 8.5 into null instead of rounding
    // it. Missing values and texts become null too.
    if (!v.isDouble() || v.toDouble() != std::floor(v.toDouble()))
        return QJsonValue::Null;
    return v.toInteger();
}

// An empty text is kept as an empty text; null stands only for a value that is not a text.
QJsonValue textColumn(const QJsonValue& v)
{
    return v.isString() ? v : QJsonValue(QJsonValue::Null);
}

// A per-set list as the column keeps it: the compact text of the array sent.
QJsonValue arrayColumn(const QJsonValue& v)
{
    // The list [60,62.5] is kept as the text "[60,62.5]" and an empty list as "[]"; anything that
    // is not an array becomes null.
    if (!v.isArray())
        return QJsonValue::Null;
    return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
}

// Holds clients, exercise types and workouts in memory, with three results derived from the
// workouts: scheduled counts, list replies and list rows. Code that changes m_workouts must call
// workoutsChanged, or these keep serving the old state. The data itself is filled by reset(), not
// by the constructor.
class Planning final : public PlannedWorkouts {
public:
    Planning(DevServer& server, std::shared_ptr<const ExerciseLibrary> library) : m_server(server), m_library(std::move(library)) {}

    // Also a workout a client of this trainer made: the client's page offers it to run in Coach
    // Mode, which the execution's checks then require.
    std::optional<QJsonObject> visibleWorkout(const RequestContext& ctx, qint64 id) override
    {
        // The explicit optional picks the private overload, which finds the stored workout and
        // applies visibleTo. Passing the plain id would call this same method again without end.
        // The result is a pointer inside an expected, hence the two dereferences.
        if (auto w = visibleWorkout(ctx, std::optional<qint64>(id)))
            return wire(**w, ctx);
        if (!isTrainer(ctx))
            return std::nullopt;
        // The private lookup compares the workout's trainer_id, which create() sets only when a
        // trainer is the maker. For a client's own workout the link therefore goes through the
        // client record: workout to client_id, client to trainer_id, and that to the account.
        for (const QJsonObject& w : std::as_const(m_workouts)) {
            if (idOf(w) != id)
                continue;
            const QJsonObject* client = findClient(clientOf(w));
            if (client && client->value(u"trainer_id"_s).toInteger() == ctx.account->id)
                return wire(w, ctx);
        }
        return std::nullopt;
    }

    // Merges the given fields over the stored ones: keys not named stay as they are, and a key can
    // be set to null but not removed. Values are stored unchecked, so the caller must pass them in
    // stored form. An unknown id changes no workout.
    void updateWorkout(qint64 id, const QJsonObject& fields) override
    {
        workoutsChanged(id);
        for (QJsonObject& w : m_workouts) {
            if (idOf(w) != id)
                continue;
            for (auto it = fields.begin(); it != fields.end(); ++it)
                w.insert(it.key(), it.value());
        }
    }

    void readWeightsFrom(std::weak_ptr<const MeasurementHistory> history) override { m_weights = std::move(history); }

    // Returns a copy with the weight filled in, so editing the result does not change the stored
    // client; an unknown id gives nullopt.
    std::optional<QJsonObject> clientRecord(qint64 clientId) const override
    {
        const QJsonObject* c = findClient(clientId);
        return c ? std::optional(withLatestWeight(*c)) : std::nullopt;
    }

    QList<QJsonObject> clientRecords() const override
    {
        QList<QJsonObject> out;
        for (const QJsonObject& c : std::as_const(m_clients))
            out.append(withLatestWeight(c));
        return out;
    }

    // The new id is one above the highest in use, so ids 3 and 7 give 8 and an empty list gives 1;
    // an id already in the record is overwritten. Clients are only appended between resets, which
    // keeps the places already held in m_clientIndex valid.
    qint64 addClient(QJsonObject client) override
    {
        qint64 id = 1;
        for (const QJsonObject& c : std::as_const(m_clients))
            id = std::max(id, idOf(c) + 1);
        client.insert(u"id"_s, id);
        m_clients.append(client);
        m_clientIndex.insert(id, m_clients.size() - 1);
        return id;
    }

    // Selects by client alone and does not consult the request: workouts planned by a trainer and
    // those the client made are both listed.
    QJsonArray clientWorkouts(const RequestContext&, qint64 clientId) const override
    {
        QList<QJsonObject> own;
        for (const QJsonObject& w : std::as_const(m_workouts)) {
            if (clientOf(w) == clientId)
                own.append(w);
        }
        return listRows(own);
    }

    // Stores the fields as given, without readWorkout's checks, and replaces any id among them
    // with the next free one.
    qint64 addWorkout(const QJsonObject& fields) override
    {
        QJsonObject w = fields;
        const qint64 id = m_nextWorkoutId++;
        w.insert(u"id"_s, id);
        m_workouts.append(w);
        workoutsChanged(id);
        return id;
    }

    // Rebuilds the whole state from the sample files, dropping whatever requests have changed. The
    // order matters: clients are loaded and indexed first, then workouts, and the list rows come
    // last because they join the clients' names.
    void reset()
    {
        const auto& files = m_server.data().files;
        m_types.clear();
        for (const QJsonValue& v : files.value(u"exercise_types"_s).object().value(u"types"_s).toArray())
            m_types.append(v.toObject());
        // One moment is taken for the whole reset, so that every relative date resolves against
        // the same day even if midnight passes meanwhile.
        const QDateTime now = QDateTime::currentDateTime();
        m_clients.clear();
        for (const QJsonValue& v : files.value(u"clients"_s).object().value(u"clients"_s).toArray()) {
            QJsonObject c = v.toObject();
            if (c.value(u"last_activity"_s).isString())
                c.insert(u"last_activity"_s, resolveDay(c.value(u"last_activity"_s).toString(), now));
            m_clients.append(c);
        }
        indexClients();
        m_workouts.clear();
        workoutsChanged();
        // Both counters start again at 1 and are raised past each stored id in the loop below:
        // stored workouts 4 and 9 leave the next id at 10. Line ids have their own counter, shared
        // by the lines of all workouts.
        m_nextWorkoutId = 1;
        m_nextLineId = 1;
        QJsonArray stored = files.value(u"workouts"_s).object().value(u"workouts"_s).toArray();
        for (const QJsonValue& v : files.value(u"workouts_own"_s).object().value(u"workouts"_s).toArray())
            stored.append(v);
        for (const QJsonValue& v : std::as_const(stored)) {
            QJsonObject w = v.toObject();
            // Only texts are resolved; a key that is absent or null stays so, and a workout
            // without a session does not gain one.
            for (const QString& key : {u"workout_date"_s, u"session_start"_s, u"session_finish"_s}) {
                if (w.value(key).isString())
                    w.insert(key, resolveDay(w.value(key).toString(), now));
            }
            m_nextWorkoutId = std::max(m_nextWorkoutId, idOf(w) + 1);
            for (const QJsonValue& line : w.value(u"exercises"_s).toArray())
                m_nextLineId = std::max(m_nextLineId, idOf(line.toObject()) + 1);
            m_workouts.append(w);
        }
        // The rows of every list, worked out now rather than by a five-year account's first list.
        for (const QJsonObject& w : std::as_const(m_workouts))
            listRow(w);
    }

    Reply exerciseTypes(RequestContext&)
    {
        QJsonArray out;
        for (const QJsonObject& t : std::as_const(m_types))
            out.append(t);
        return Reply::jsonArray(out);
    }

    Reply trainerClients(RequestContext& ctx)
    {
        if (!isTrainer(ctx))
            return Reply::error(403, u"Doar antrenorii au clienți."_s);
        bool ok = false;
        qint64 per = ctx.query(u"per"_s).toLongLong(&ok);
        // The missing parameter is tested before the parse result, since a null text fails to
        // parse as well: no "per" means 20, while "per=abc", 0 or 501 is refused.
        if (ctx.query(u"per"_s).isNull())
            per = 20;
        else if (!ok || per < 1 || per > 500)
            return Reply::error(400, u"Cerere invalidă: per."_s);
        ok = true; // an absent page is the first
        qint64 page = ctx.query(u"page"_s).isNull() ? 1 : ctx.query(u"page"_s).toLongLong(&ok);
        if (!ok || page < 1)
            return Reply::error(400, u"Cerere invalidă: page."_s);
        // The search reads names and e-mail, letter case ignored; `status` keeps the active or
        // the inactive clients.
        const QString q = ctx.query(u"q"_s).toCaseFolded();
        const QString status = ctx.query(u"status"_s);
        QJsonArray all;
        // Filtering comes before paging, so total and total_pages count the clients that match the
        // search and status, not all the trainer's clients.
        for (QJsonObject c : clientRecords()) {
            if (c.value(u"trainer_id"_s).toInteger() != ctx.account->id)
                continue;
            const QString haystack = QStringList{c.value(u"first_name"_s).toString(), c.value(u"last_name"_s).toString(),
                                                 c.value(u"email"_s).toString()}.join(u' ').toCaseFolded();
            if (!q.isEmpty() && !haystack.contains(q))
                continue;
            // A client without an "active" value counts as active. A status other than the two
            // tested below filters nothing out.
            const bool active = c.value(u"active"_s).toInteger(1) != 0;
            if ((status == u"active" && !active) || (status == u"inactive" && active))
                continue;
            // A client with nothing scheduled is absent from the counts, and value() then gives 0.
            c.insert(u"scheduled_count"_s, scheduledCounts().value(idOf(c)));
            all.append(c);
        }
        const qint64 total = all.size();
        QJsonArray pageItems;
        // With 45 matches and 20 per page, page 3 runs from index 40 to 44, and total_pages is (45
        // + 19) / 20 = 3. A page past the end yields an empty list rather than an error, and no
        // matches give 0 pages.
        for (qint64 i = (page - 1) * per; i < std::min(total, page * per); ++i)
            pageItems.append(all.at(i));
        return Reply::json({{u"clients"_s, pageItems},
                            {u"total"_s, total},
                            {u"page"_s, page},
                            {u"per"_s, per},
                            {u"total_pages"_s, (total + per - 1) / per}});
    }

    Reply list(RequestContext& ctx) { return Reply::jsonArray(listedWorkouts(ctx)); }

    // Worked out once per change of the workouts or the exercises: a five-year account's list
    // (and every dashboard, built from it) costs one pass, not one per request.
    QJsonArray listedWorkouts(const RequestContext& ctx) override
    {
        // A trainer's list is the clients' workouts: the trainer's own (a free one too) are
        // listed in personal mode.
        const bool trainer = isTrainer(ctx);
        // The key carries everything of the request that the filter below depends on: account id,
        // trainer or not, and profile id. If the filter comes to read anything else from the
        // request, it must join the key, or one caller would get another's list.
        const QString key =
            QString::number(ctx.account->id) + (trainer ? u"/trainer/"_s : u"/"_s) + QString::number(profileId(ctx));
        // The replies depend on the workouts and on the exercise names, so a step in either
        // revision drops all of them at once.
        const auto revision = std::pair(m_workoutsRevision, m_library->revision());
        if (m_listedRevision != revision) {
            m_listed.clear();
            m_listedRevision = revision;
        }
        if (const auto it = m_listed.constFind(key); it != m_listed.cend())
            return *it;
        QList<QJsonObject> visible;
        for (const QJsonObject& w : std::as_const(m_workouts)) {
            // A workout must pass the same test as the single-workout operations; for a trainer,
            // those whose client is the trainer's own profile are then left out.
            if (visibleTo(ctx, w) && !(trainer && clientOf(w) == profileId(ctx)))
                visible.append(w);
        }
        return *m_listed.insert(key, listRows(visible));
    }

    // Workouts as the list sends them: newest day first, the lines folded into their names.
    QJsonArray listRows(const QList<QJsonObject>& visible) const
    {
        // Newest day first, as the service lists them; the keys read once, not at every comparison.
        struct Key {
            // The day is year-month-day text with leading zeros, so comparing texts compares
            // dates. The last member is the workout's place in the list passed in, which lets the
            // small keys be sorted instead of whole workouts.
            QString day;
            qint64 id;
            qsizetype at;
        };
        std::vector<Key> order;
        order.reserve(visible.size());
        for (qsizetype i = 0; i < visible.size(); ++i)
            order.push_back({visible[i].value(u"workout_date"_s).toString(), idOf(visible[i]), i});
        // Within one day the higher id comes first, compared as a number, so 12 precedes 9.
        std::stable_sort(order.begin(), order.end(),
                         [](const Key& a, const Key& b) { return a.day != b.day ? a.day > b.day : a.id > b.id; });
        QJsonArray out;
        for (const Key& key : order)
            out.append(listRow(visible[key.at]));
        return out;
    }

    // wire() without its lines, which the list folds into their exercises' names; kept until
    // the workout or the exercise table changes.
    QJsonObject listRow(const QJsonObject& stored) const
    {
        // Rows contain exercise names, so a new library revision invalidates every one of them,
        // whichever workout it belongs to.
        if (m_rowsLibraryRevision != m_library->revision()) {
            m_rows.clear();
            m_rowsLibraryRevision = m_library->revision();
        }
        // A hit is decided by id alone; the stored workout is not compared with the row. The row
        // also holds the client's names, so code that starts editing stored clients must drop the
        // affected rows as well.
        if (const auto it = m_rows.constFind(idOf(stored)); it != m_rows.cend())
            return *it;
        QJsonObject row = stored;
        // take() both reads the lines and removes them from the copy, so the row goes out without
        // them; the stored workout keeps its own.
        const QJsonArray lines = row.take(u"exercises"_s).toArray();
        joinClient(row);
        QStringList names;
        for (const QJsonValue& line : lines) {
            // An exercise the library does not know adds an empty name instead of being skipped,
            // so three lines with an unknown second one read "A, , C". The field is null only for
            // a workout without lines.
            const auto exercise = m_library->exercise(line[u"exercise_id"_s].toInteger());
            names.append(exercise ? exercise->value(u"name"_s).toString() : QString());
        }
        row.insert(u"exercise_names"_s, names.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(names.join(u", ")));
        m_rows.insert(idOf(stored), row);
        return row;
    }

    // Every column of the workout present (null when empty), and the client's names.
    void joinClient(QJsonObject& w) const
    {
        // A workout whose client is not on record still gets both name keys, as null.
        const QJsonObject* client = findClient(clientOf(w));
        for (const QString& key : {u"trainer_id"_s, u"workout_time"_s, u"title"_s, u"notes"_s})
            w.insert(key, w.value(key).isUndefined() ? QJsonValue(QJsonValue::Null) : w.value(key));
        w.insert(u"first_name"_s, client ? client->value(u"first_name"_s) : QJsonValue(QJsonValue::Null));
        w.insert(u"last_name"_s, client ? client->value(u"last_name"_s) : QJsonValue(QJsonValue::Null));
    }

    // A trainer reads a workout one of their clients made too: the client's page lists it.
    Reply get(RequestContext& ctx)
    {
        // readId takes a JSON value, so the query's text is wrapped in one; the other operations
        // pass a value straight from the body.
        const auto id = readId(QJsonValue(ctx.query(u"id"_s)));
        if (!id)
            return Reply::error(400, u"Cerere invalidă: id."_s);
        if (auto w = visibleWorkout(ctx, *id))
            return Reply::json(*w);
        return Reply::error(404, u"Antrenamentul nu există."_s);
    }

    // readWorkout checks the body and the right to plan for this client before anything is stored,
    // so a refused request adds no workout. Its result has no id and no trainer_id; both are added
    // here.
    Reply create(RequestContext& ctx)
    {
        auto fields = readWorkout(ctx);
        if (!fields)
            return fields.error();
        QJsonObject w = *fields;
        const qint64 id = m_nextWorkoutId++;
        w.insert(u"id"_s, id);
        // This mark is what puts the workout in the trainer's list. One made by a client goes
        // without it, and the trainer reaches it only through the client's record.
        if (isTrainer(ctx))
            w.insert(u"trainer_id"_s, ctx.account->id);
        m_workouts.append(w);
        workoutsChanged(id);
        return Reply::json({{u"success"_s, true}, {u"id"_s, id}});
    }

    Reply update(RequestContext& ctx)
    {
        // The target points into m_workouts, so nothing may add or remove a workout before the
        // last write through it. readWorkout keeps to that: it advances only the line id counter.
        auto target = visibleWorkout(ctx, readId(ctx.body.value(u"id"_s)));
        if (!target)
            return target.error();
        auto fields = readWorkout(ctx);
        if (!fields)
            return fields.error();
        QJsonObject& w = **target;
        workoutsChanged(idOf(w));
        // Fields that readWorkout does not produce, such as trainer_id and the session times,
        // survive the update. The exercises are replaced as a whole, and their lines get new ids.
        for (auto it = fields->begin(); it != fields->end(); ++it)
            w.insert(it.key(), it.value());
        // readWorkout leaves the time out when the body has none, and the merge above would then
        // keep the old one. Removing it is how an update clears the time.
        if (!fields->contains(u"workout_time"_s))
            w.remove(u"workout_time"_s);
        return Reply::success();
    }

    Reply remove(RequestContext& ctx)
    {
        auto target = visibleWorkout(ctx, readId(ctx.body.value(u"id"_s)));
        if (!target)
            return target.error();
        // The id is copied out first because the target points at the very element that the next
        // step removes.
        const qint64 id = idOf(**target);
        m_workouts.removeIf([id](const QJsonObject& w) { return idOf(w) == id; });
        workoutsChanged(id);
        return Reply::success();
    }

    Reply duplicate(RequestContext& ctx)
    {
        auto source = visibleWorkout(ctx, readId(ctx.body.value(u"workout_id"_s)));
        if (!source)
            return source.error();
        if (!isWireDate(ctx.body.value(u"workout_date"_s)))
            return Reply::error(400, u"Data este invalidă."_s);
        // Client 0 means the source's own client. A missing, textual, negative or fractional
        // client_id is refused; for 2.5, toInteger gives its default of -1.
        const QJsonValue clientValue = ctx.body.value(u"client_id"_s);
        qint64 client = clientValue.toInteger(-1);
        if (!clientValue.isDouble() || client < 0)
            return Reply::error(400, u"Cerere invalidă: client_id."_s);
        if (client == 0)
            client = clientOf(**source);
        // Runs after 0 has been replaced, so the source's client is checked just like one named in
        // the body.
        if (auto refused = refuseClient(ctx, client))
            return *refused;
        // The copy is taken before the append below, which may move the list's elements and leave
        // the source pointer dangling. It keeps the source's trainer_id, so a client's copy of a
        // trainer's workout still appears in that trainer's list.
        QJsonObject copy = **source;
        const qint64 id = m_nextWorkoutId++;
        copy.insert(u"id"_s, id);
        copy.insert(u"client_id"_s, client);
        copy.insert(u"workout_date"_s, ctx.body.value(u"workout_date"_s));
        copy.insert(u"status"_s, u"SCHEDULED"_s);
        // A copy is a new plan: the source's session stays with the source, and a copy of a
        // free workout is planned like any other (run by session_start, not free_active's).
        for (const QString& key : {u"session_start"_s, u"session_finish"_s, u"total_seconds"_s, u"pause_seconds"_s,
                                   u"volume"_s, u"is_free"_s})
            copy.remove(key);
        // A missing or empty title keeps the source's.
        if (const QString title = ctx.body.value(u"title"_s).toString(); !title.isEmpty())
            copy.insert(u"title"_s, title);
        QJsonArray lines;
        for (const QJsonValue& v : copy.value(u"exercises"_s).toArray()) {
            QJsonObject line = v.toObject();
            // The lines get ids of their own; otherwise two workouts would hold lines with the
            // same id.
            line.insert(u"id"_s, m_nextLineId++);
            lines.append(line);
        }
        copy.insert(u"exercises"_s, lines);
        m_workouts.append(copy);
        workoutsChanged(id);
        return Reply::json({{u"success"_s, true}, {u"id"_s, id}});
    }

private:
    // Only these two roles act as trainers; any other role is held to the workouts of its own
    // profile.
    static bool isTrainer(const RequestContext& ctx)
    {
        const QString role = ctx.role();
        return role == u"ADMIN" || role == u"SUPERADMIN";
    }

    // Two kinds of id are in play: client_id on a workout refers to a profile, while trainer_id on
    // a workout or client refers to an account. Mixing them up would match the wrong records.
    static qint64 profileId(const RequestContext& ctx)
    {
        return ctx.account->profile.value(u"id"_s).toInteger();
    }

    static qint64 clientOf(const QJsonObject& w)
    {
        return w.value(u"client_id"_s).toInteger();
    }

    bool visibleTo(const RequestContext& ctx, const QJsonObject& w) const
    {
        if (isTrainer(ctx))
            return w.value(u"trainer_id"_s).toInteger() == ctx.account->id;
        return clientOf(w) == profileId(ctx);
    }

    // On success gives a pointer into m_workouts, good only until the list next changes. A workout
    // that exists but is not visible to the caller gets the same 404 as one that does not exist;
    // an unreadable id gets a 400.
    std::expected<QJsonObject*, Reply> visibleWorkout(const RequestContext& ctx, std::optional<qint64> id)
    {
        if (!id)
            return std::unexpected(Reply::error(400, u"Cerere invalidă: id."_s));
        const auto it = std::find_if(m_workouts.begin(), m_workouts.end(),
                                     [&](const QJsonObject& w) { return idOf(w) == *id; });
        if (it == m_workouts.end() || !visibleTo(ctx, *it))
            return std::unexpected(Reply::error(404, u"Antrenamentul nu există."_s));
        return &*it;
    }

    // The pointer leads into m_clients and must not be kept across addClient or reset; null means
    // no such client.
    const QJsonObject* findClient(qint64 id) const
    {
        const auto at = m_clientIndex.constFind(id);
        return at == m_clientIndex.cend() ? nullptr : &m_clients.at(*at);
    }

    // insert() replaces an earlier entry, so going from last to first leaves the lowest place: for
    // an id at places 2 and 6, 6 is written first and then overwritten by 2.
    void indexClients()
    {
        m_clientIndex.clear();
        for (qsizetype i = m_clients.size() - 1; i >= 0; --i) // the first of an id wins
            m_clientIndex.insert(idOf(m_clients.at(i)), i);
    }

    // Every change of a stored workout (its status among others) comes through here: of the
    // one named, or of all of them.
    void workoutsChanged(std::optional<qint64> changed = std::nullopt)
    {
        // The list replies are not cleared here: the raised revision makes listedWorkouts drop
        // them on its next call. With an id given only that workout's row is rebuilt, and the
        // others are reused.
        m_scheduledCounts.reset();
        ++m_workoutsRevision;
        if (changed)
            m_rows.remove(*changed);
        else
            m_rows.clear();
    }

    // Each client's scheduled workouts, counted once after a change rather than for every
    // client of every list.
    const QHash<qint64, qint64>& scheduledCounts() const
    {
        // An empty optional means "not counted since the last change"; a counted but empty table
        // is a valid result and is not counted again. The returned reference holds until the next
        // workoutsChanged.
        if (!m_scheduledCounts) {
            QHash<qint64, qint64> counts;
            for (const QJsonObject& w : m_workouts) {
                if (w.value(u"status"_s).toString() == u"SCHEDULED")
                    ++counts[clientOf(w)];
            }
            m_scheduledCounts = std::move(counts);
        }
        return *m_scheduledCounts;
    }

    // A trainer plans for the clients of their own; anyone else only for themselves.
    std::optional<Reply> refuseClient(const RequestContext& ctx, qint64 client) const
    {
        // Returns the refusal, or nullopt when planning is allowed. For a trainer, an unknown
        // client is refused just like another trainer's.
        if (isTrainer(ctx)) {
            const QJsonObject* c = findClient(client);
            if (!c || c->value(u"trainer_id"_s).toInteger() != ctx.account->id)
                return Reply::error(403, u"Clientul nu îți aparține."_s);
        } else if (client != profileId(ctx)) {
            return Reply::error(403, u"Poți planifica doar pentru tine."_s);
        }
        return std::nullopt;
    }

    // The stored fields of a create or update body, or the reply that refuses it.
    std::expected<QJsonObject, Reply> readWorkout(const RequestContext& ctx)
    {
        const QJsonObject& b = ctx.body;
        const auto client = readId(b.value(u"client_id"_s));
        // readId also accepts texts, as workout_get's query shows, so the second test holds
        // client_id to a JSON number.
        if (!client || !b.value(u"client_id"_s).isDouble())
            return std::unexpected(Reply::error(400, u"Alege clientul."_s));
        if (auto refused = refuseClient(ctx, *client))
            return std::unexpected(*refused);
        if (!isWireDate(b.value(u"workout_date"_s)))
            return std::unexpected(Reply::error(400, u"Data este invalidă."_s));
        // Missing title and notes become empty texts. A missing status becomes SCHEDULED, on an
        // update too, so a body meant to keep another status must send it.
        QJsonObject w{{u"client_id"_s, *client},
                      {u"workout_date"_s, b.value(u"workout_date"_s)},
                      {u"title"_s, b.value(u"title"_s).toString()},
                      {u"notes"_s, b.value(u"notes"_s).toString()},
                      {u"status"_s, b.value(u"status"_s).toString(u"SCHEDULED"_s)}};
        // The key's presence decides, not its value: a null time is refused, and no time is
        // expressed by leaving the key out. "07:30" is stored as "07:30:00", while "7:30" and
        // "24:00" are refused.
        if (b.contains(u"workout_time"_s)) {
            static const QRegularExpression hhmm(u"^([01]\\d|2[0-3]):[0-5]\\d$"_s);
            if (!hhmm.match(b.value(u"workout_time"_s).toString()).hasMatch())
                return std::unexpected(Reply::error(400, u"Ora este invalidă."_s));
            w.insert(u"workout_time"_s, QString(b.value(u"workout_time"_s).toString() + u":00"_s));
        }
        if (!b.value(u"exercises"_s).isArray())
            return std::unexpected(Reply::error(400, u"Cerere invalidă: exercises."_s));
        QJsonArray lines;
        qint64 order = 0;
        for (const QJsonValue& v : b.value(u"exercises"_s).toArray()) {
            const QJsonObject e = v.toObject();
            const auto exercise = readId(e.value(u"exercise_id"_s));
            const QJsonValue sets = integerColumn(e.value(u"sets"_s));
            // The counter still holds the number of lines accepted so far, so the message adds
            // one: with the third line bad it is 2 and the text says 3.
            if (!exercise || sets.isNull() || sets.toInteger() < 1)
                return std::unexpected(Reply::error(400, u"Cerere invalidă: exercițiul "_s + QString::number(order + 1) + u'.'));
            // The position comes from the order in the array, starting at 1, and not from the
            // body. Line ids used before a later line is refused are not given back, which only
            // leaves gaps.
            lines.append(QJsonObject{{u"id"_s, m_nextLineId++},
                                     {u"exercise_id"_s, *exercise},
                                     {u"exercise_type_id"_s, integerColumn(e.value(u"exercise_type_id"_s))},
                                     {u"exercise_order"_s, ++order},
                                     {u"sets"_s, sets},
                                     {u"target_reps"_s, integerColumn(e.value(u"target_reps"_s))},
                                     {u"target_weight"_s, decimalColumn(e.value(u"target_weight"_s))},
                                     {u"duration_seconds"_s, integerColumn(e.value(u"duration_seconds"_s))},
                                     {u"distance_meters"_s, decimalColumn(e.value(u"distance_meters"_s))},
                                     {u"rest_seconds"_s, integerColumn(e.value(u"rest_seconds"_s))},
                                     {u"tempo"_s, textColumn(e.value(u"tempo"_s))},
                                     {u"notes"_s, textColumn(e.value(u"notes"_s))},
                                     {u"set_weights"_s, arrayColumn(e.value(u"set_weights"_s))},
                                     {u"set_reps"_s, arrayColumn(e.value(u"set_reps"_s))}});
        }
        w.insert(u"exercises"_s, lines);
        return w;
    }

    // A stored workout as workout_get sends it: every column present (null when empty), the
    // client's names and each line's exercise and type joined.
    QJsonObject wire(const QJsonObject& stored, const RequestContext& ctx) const
    {
        // Works on a copy, so the joined names and the null fillers go into the reply and not into
        // the stored workout.
        QJsonObject w = stored;
        joinClient(w);
        QJsonArray lines;
        static const QString lineKeys[] = {u"exercise_type_id"_s, u"target_reps"_s,  u"target_weight"_s,
                                           u"duration_seconds"_s, u"distance_meters"_s, u"rest_seconds"_s,
                                           u"tempo"_s, u"notes"_s, u"set_weights"_s, u"set_reps"_s};
        for (const QJsonValue& v : w.value(u"exercises"_s).toArray()) {
            QJsonObject line = v.toObject();
            line.insert(u"workout_id"_s, idOf(w));
            for (const QString& key : lineKeys) {
                if (!line.contains(key))
                    line.insert(key, QJsonValue::Null);
            }
            // An exercise no longer in the library becomes an empty object, and each field joined
            // from it below then falls to null while the line itself stays.
            const QJsonObject exercise = m_library->exercise(line.value(u"exercise_id"_s).toInteger()).value_or(QJsonObject());
            line.insert(u"name"_s, exercise.value(u"name"_s).isString() ? exercise.value(u"name"_s) : QJsonValue(QJsonValue::Null));
            line.insert(u"muscle_group"_s, exercise.value(u"muscle_group"_s).isString() ? exercise.value(u"muscle_group"_s) : QJsonValue(QJsonValue::Null));
            // These two texts go through the request's expand, which is why this method needs the
            // request and listRow does not.
            for (const QString& key : {u"image_url"_s, u"instructions"_s})
                line.insert(key, exercise.value(key).isString() ? QJsonValue(ctx.expand(exercise.value(key).toString())) : QJsonValue(QJsonValue::Null));
            // A null type reads as id 0 here, so code and name stay null unless a type has that
            // id.
            const auto type = std::find_if(m_types.begin(), m_types.end(), [&](const QJsonObject& t) {
                return idOf(t) == line.value(u"exercise_type_id"_s).toInteger();
            });
            line.insert(u"type_code"_s, type != m_types.end() ? type->value(u"code"_s) : QJsonValue(QJsonValue::Null));
            line.insert(u"type_name"_s, type != m_types.end() ? type->value(u"name"_s) : QJsonValue(QJsonValue::Null));
            lines.append(line);
        }
        w.insert(u"exercises"_s, lines);
        return w;
    }

    DevServer& m_server;
    QList<QJsonObject> m_types;
    // The list's and the client page's weight is one figure: the newest measurement.
    QJsonObject withLatestWeight(QJsonObject client) const
    {
        // Any weight the record already carries is dropped first, so a client without measurements
        // has no latest_weight instead of an outdated one. The first entry is used, which relies
        // on weights() giving the newest first.
        client.remove(u"latest_weight"_s);
        if (const auto history = m_weights.lock()) {
            const QJsonArray weights = history->weights(idOf(client));
            if (!weights.isEmpty())
                client.insert(u"latest_weight"_s, weights.first()[u"weight"_s]);
        }
        return client;
    }

    QList<QJsonObject> m_clients;
    QHash<qint64, qsizetype> m_clientIndex; // client id -> its place in m_clients
    mutable std::optional<QHash<qint64, qint64>> m_scheduledCounts;
    // The workouts_list replies worked out since the workouts or the exercises last changed,
    // by whom they are for.
    quint64 m_workoutsRevision = 0;
    // Starts at a value the counters do not begin with, so the first list request sees a
    // difference and records the real revisions.
    std::pair<quint64, quint64> m_listedRevision{~quint64(0), ~quint64(0)};
    QHash<QString, QJsonArray> m_listed;
    // Each workout's list row, by its id, for the exercise table's revision.
    mutable QHash<qint64, QJsonObject> m_rows;
    mutable quint64 m_rowsLibraryRevision = ~quint64(0);
    // A weak reference, so this class does not keep the history alive; when it is unset or gone,
    // clients are sent without a latest weight.
    std::weak_ptr<const MeasurementHistory> m_weights;
    std::shared_ptr<const ExerciseLibrary> m_library;
    QList<QJsonObject> m_workouts;
    // Both counters only grow between resets, so the id of a deleted workout is not given out
    // again.
    qint64 m_nextWorkoutId = 1;
    qint64 m_nextLineId = 1;
};

} // namespace

QString resolveDay(const QString& text, const QDateTime& now)
{
    // On the 10th of a month "{today-2} 18:00:00" gives the 8th at 18:00:00. For a bare "{today}"
    // the first capture is empty and parses as 0, so the day stays.
    static const QRegularExpression day(u"^\\{today([+-]\\d+)?\\}( .+)?$"_s);
    static const QRegularExpression before(u"^\\{now-(\\d+)([mh])\\}$"_s);
    if (const auto match = day.match(text); match.hasMatch())
        return now.date().addDays(match.captured(1).toLongLong()).toString(u"yyyy-MM-dd") + match.captured(2);
    if (const auto match = before.match(text); match.hasMatch()) {
        // "{now-90m}" is 90 * 60 = 5400 seconds back, so at 10:00:00 it gives 08:30:00. The
        // subtraction is done on the full date and time, so just after midnight it lands on the
        // day before.
        const qint64 seconds = match.captured(1).toLongLong() * (match.captured(2) == u"h" ? 3600 : 60);
        return now.addSecs(-seconds).toString(u"yyyy-MM-dd HH:mm:ss");
    }
    return text;
}

// The reset hook, each handler and the caller share one Planning, so what one operation changes
// the others see, and the object lives as long as any of them holds it.
std::shared_ptr<PlannedWorkouts> registerPlanningHandlers(DevServer& server, std::shared_ptr<const ExerciseLibrary> library)
{
    auto h = std::make_shared<Planning>(server, std::move(library));
    // Turns a member function into a plain callable that carries its own shared pointer to the
    // object.
    auto on = [h](Reply (Planning::*f)(RequestContext&)) { return [h, f](RequestContext& c) { return (*h.*f)(c); }; };
    server.addResetHook([h] { h->reset(); });
    // Each operation asks only for a session here; what a role may do is decided inside the
    // methods, through isTrainer, visibleTo and refuseClient.
    server.addHandler(u"exercise_types"_s, Method::Get, Access::Session, on(&Planning::exerciseTypes));
    server.addHandler(u"trainer_clients"_s, Method::Get, Access::Session, on(&Planning::trainerClients));
    server.addHandler(u"workouts_list"_s, Method::Get, Access::Session, on(&Planning::list));
    server.addHandler(u"workout_get"_s, Method::Get, Access::Session, on(&Planning::get));
    server.addHandler(u"workout_create"_s, Method::Post, Access::Session, on(&Planning::create));
    server.addHandler(u"workout_update"_s, Method::Post, Access::Session, on(&Planning::update));
    server.addHandler(u"workout_delete"_s, Method::Post, Access::Session, on(&Planning::remove));
    server.addHandler(u"workout_duplicate"_s, Method::Post, Access::Session, on(&Planning::duplicate));
    return h;
}

} // namespace ztl::dev
