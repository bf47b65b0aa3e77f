// The trainer's clients and the client's trainer requests: client_detail, client_add_note,
// approvals_list, trainer_client_create, my_trainer, trainer_request_create and
// trainer_request_cancel, and the clients' photos under /uploads/clients/ (trainer_clients
// itself is planning's, which keeps the client profiles).
//
// Sample file: client_records.json (notes, recent sessions, open requests).
#include "handlers.h"

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ztl::dev {

namespace {

// Used both to register the photo route and to cut the file name out of the path, so the two
// cannot drift apart.
const QString photosPrefix = u"/uploads/clients/"_s;

// Gives 0 when the id is missing or is not a whole number.
qint64 idOf(const QJsonObject& o)
{
    return o.value(u"id"_s).toInteger();
}

// Local time with fixed-width fields, largest unit first, so comparing two of these texts also
// compares their times. The sorting in detail depends on that.
QString nowText()
{
    return QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss");
}

// A plain picture for a client's photo: a colour from the name and its initial's circle.
QByteArray photo(const QString& name)
{
    QImage image(160, 160, QImage::Format_RGB32);
    // The remainder is taken before the cast, which keeps the hue within 0 to 359 however large
    // the hash is. The same name gives the same colour throughout a run.
    image.fill(QColor::fromHsv(int(qHash(name) % 360), 90, 200));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(255, 255, 255, 120));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(80, 62), 30, 30);
    // The lower ellipse reaches down to y = 190 in a picture 160 high, so its bottom is cut off
    // and it reads as shoulders under the head.
    p.drawEllipse(QRectF(30, 100, 100, 90));
    // The painter has to let go of the image before it is encoded.
    p.end();
    return jpeg(image);
}

// Keeps the notes, sample sessions and trainer requests in memory. The client records themselves
// belong to PlannedWorkouts, finished sessions to SessionStore and measurements to
// MeasurementHistory, so an answer such as detail is put together from all four.
class Clients {
public:
    Clients(DevServer& server, std::shared_ptr<PlannedWorkouts> planned, std::shared_ptr<SessionStore> sessions,
            std::shared_ptr<MeasurementHistory> measurements)
        : m_server(server), m_planned(std::move(planned)), m_sessions(std::move(sessions)), m_measurements(std::move(measurements))
    {
    }

    // Drops everything added at run time and loads the sample records again. A missing file or key
    // reads as empty and simply gives empty lists.
    void reset()
    {
        const QJsonObject records = m_server.data().files.value(u"client_records"_s).object();
        // One moment serves all records, so their days stay consistent with each other even if
        // loading crosses midnight.
        const QDateTime now = QDateTime::currentDateTime();
        const auto load = [&](const QString& key, QList<QJsonObject>& into) {
            into.clear();
            for (const QJsonValue& v : records.value(key).toArray()) {
                QJsonObject o = v.toObject();
                // Only text is resolved; a null or missing time, such as that of something
                // unfinished, stays as it is.
                for (const QString& field : {u"created_at"_s, u"started_at"_s, u"completed_at"_s}) {
                    if (o.value(field).isString())
                        o.insert(field, resolveDay(o.value(field).toString(), now));
                }
                into.append(o);
            }
        };
        load(u"notes"_s, m_notes);
        load(u"sessions"_s, m_clientSessions);
        load(u"requests"_s, m_requests);
        // Numbering goes on above the largest loaded id: notes 3 and 7 make the next one 8, and an
        // empty list starts at 1.
        m_nextNoteId = 1;
        for (const QJsonObject& n : std::as_const(m_notes))
            m_nextNoteId = std::max(m_nextNoteId, idOf(n) + 1);
        m_nextRequestId = 1;
        for (const QJsonObject& r : std::as_const(m_requests))
            m_nextRequestId = std::max(m_nextRequestId, idOf(r) + 1);
    }

    Reply detail(RequestContext& ctx)
    {
        // The query gives text, which is wrapped as a JSON value so that the same readId serves
        // both the query and the body.
        auto client = ownClient(ctx, readId(QJsonValue(ctx.query(u"client_id"_s))));
        if (!client)
            return client.error();
        const qint64 id = idOf(*client);
        QJsonObject profile = *client;
        // Removed from a copy; the stored record keeps its trainer, which ownClient needs for its
        // check.
        profile.remove(u"trainer_id"_s);
        QList<QJsonObject> notes;
        for (const QJsonObject& n : std::as_const(m_notes)) {
            if (n.value(u"client_id"_s).toInteger() == id)
                notes.append(n);
        }
        QList<QJsonObject> sessions;
        for (const QJsonObject& s : std::as_const(m_clientSessions)) {
            if (s.value(u"client_id"_s).toInteger() == id)
                sessions.append(s);
        }
        // Sessions finished during this run are added to those of the sample file, cut down to the
        // same summary fields; their exercises and sets are not sent.
        for (const QJsonObject& s : m_sessions->finishedSessions(id)) {
            sessions.append(QJsonObject{{u"id"_s, idOf(s)},
                                        {u"workout_id"_s, s.value(u"workout_id"_s)},
                                        {u"client_id"_s, id},
                                        {u"started_at"_s, s.value(u"started_at"_s)},
                                        {u"completed_at"_s, s.value(u"completed_at"_s)},
                                        {u"duration_seconds"_s, s.value(u"duration_seconds"_s)},
                                        {u"day_name"_s, s.value(u"day_name"_s)}});
        }
        // Makes a newest-first comparison for the given field. The inner function copies the key
        // because it outlives the call that made it.
        const auto newest = [](const QString& key) {
            return [key](const QJsonObject& a, const QJsonObject& b) { return a.value(key).toString() > b.value(key).toString(); };
        };
        // The sort is stable, so notes written within the same second keep the order in which they
        // were added.
        std::stable_sort(notes.begin(), notes.end(), newest(u"created_at"_s));
        std::stable_sort(sessions.begin(), sessions.end(), newest(u"started_at"_s));
        const auto array = [](const QList<QJsonObject>& list) {
            QJsonArray out;
            for (const QJsonObject& o : list)
                out.append(o);
            return out;
        };
        // The weights and measurements are asked for by the client's profile id, the same id that
        // filters the notes and sessions above.
        return Reply::json({{u"client"_s, profile},
                            {u"workouts"_s, m_planned->clientWorkouts(ctx, id)},
                            {u"weights"_s, m_measurements->weights(id)},
                            {u"body_measurements"_s, m_measurements->bodyMeasurements(id)},
                            {u"notes"_s, array(notes)},
                            {u"sessions"_s, array(sessions)}});
    }

    Reply addNote(RequestContext& ctx)
    {
        const QJsonValue clientId = ctx.body.value(u"client_id"_s);
        // readId takes text as well, as the query in detail shows, so the body's value is first
        // required to be a number.
        if (!clientId.isDouble())
            return Reply::error(400, u"Cerere invalidă: client_id."_s);
        auto client = ownClient(ctx, readId(clientId));
        if (!client)
            return client.error();
        // Content made only of spaces counts as empty, but a note that passes is stored as sent,
        // with its outer spaces.
        const QJsonValue content = ctx.body.value(u"content"_s);
        if (!content.isString() || content.toString().trimmed().isEmpty())
            return Reply::error(400, u"Nota este goală."_s);
        // The author comes from the signed-in account, not from the body. A null read_at marks the
        // note as not yet read. The place in the list does not matter, since detail sorts by
        // created_at.
        m_notes.append(QJsonObject{{u"id"_s, m_nextNoteId++},
                                   {u"client_id"_s, idOf(*client)},
                                   {u"author_id"_s, ctx.account->id},
                                   {u"author_email"_s, ctx.account->email},
                                   {u"content"_s, content.toString()},
                                   {u"read_at"_s, QJsonValue::Null},
                                   {u"created_at"_s, nowText()}});
        return Reply::success();
    }

    // Lists the open requests addressed to the signed-in trainer; those for other trainers are
    // skipped silently.
    Reply approvals(RequestContext& ctx)
    {
        if (!isTrainer(ctx))
            return Reply::error(403, u"Doar antrenorii aprobă cereri."_s);
        QJsonArray pending;
        for (const QJsonObject& r : std::as_const(m_requests)) {
            if (r.value(u"trainer_id"_s).toInteger() != ctx.account->id)
                continue;
            const qint64 profile = r.value(u"client_profile_id"_s).toInteger();
            QJsonObject row{{u"request_id"_s, idOf(r)}, {u"client_profile_id"_s, profile}, {u"kind"_s, u"TRAINER_REQUEST"_s}};
            // A request names a profile, and not every profile has an account. Without one the row
            // is still sent, but has no id, email, name or role.
            if (const Account* a = accountOfProfile(profile)) {
                row.insert(u"id"_s, a->id);
                row.insert(u"email"_s, a->email);
                // Trimming removes the joining space when one name is missing: "Ana" with no last
                // name gives "Ana", not "Ana ".
                row.insert(u"name"_s, QString(a->profile.value(u"first_name"_s).toString() + u' ' + a->profile.value(u"last_name"_s).toString()).trimmed());
                row.insert(u"role"_s, a->role);
            }
            pending.append(row);
        }
        return Reply::json({{u"pending"_s, pending}});
    }

    Reply createClient(RequestContext& ctx)
    {
        if (!isTrainer(ctx))
            return Reply::error(403, u"Doar antrenorii creează clienți."_s);
        // Missing keys and values that are not text come out empty, so the check below refuses
        // them together with blank ones.
        const auto text = [&](const QString& key) { return ctx.body.value(key).toString().trimmed(); };
        const QString email = text(u"email"_s), first = text(u"first_name"_s), last = text(u"last_name"_s);
        if (first.isEmpty() || last.isEmpty() || !email.contains(u'@') || !email.contains(u'.'))
            return Reply::error(400, u"Completează numele și un email valid."_s);
        // An address can be held by an account or only by a client record, so both are searched;
        // the records are compared without regard to letter case.
        const bool taken = m_server.data().accountByEmail(email)
                        || std::ranges::any_of(m_planned->clientRecords(), [&](const QJsonObject& c) {
                               return c.value(u"email"_s).toString().compare(email, Qt::CaseInsensitive) == 0;
                           });
        // The service refuses a known address in a 200 answer, as its other acknowledgements do.
        if (taken)
            return Reply::json({{u"success"_s, false}, {u"error"_s, u"Există deja un cont cu acest email."_s}});
        // The record carries no id here; addClient returns the one it is stored under. The trainer
        // is the signed-in account, whatever the body says.
        QJsonObject client{{u"trainer_id"_s, ctx.account->id}, {u"first_name"_s, first}, {u"last_name"_s, last},
                           {u"email"_s, email},                {u"active"_s, 1},         {u"created_at"_s, nowText()}};
        if (!text(u"phone"_s).isEmpty())
            client.insert(u"phone"_s, text(u"phone"_s));
        const qint64 id = m_planned->addClient(client);
        return Reply::json({{u"success"_s, true}, {u"client_id"_s, id}});
    }

    // Answers with the current trainer and the pending request side by side. Both keys are present
    // in every reply, null when there is nothing to show.
    Reply myTrainer(RequestContext& ctx)
    {
        const qint64 profile = profileOf(ctx);
        QJsonObject reply;
        const auto record = m_planned->clientRecord(profile);
        // When a client record exists it decides alone: a record with trainer 0 means no trainer,
        // even if the account's profile names one. The profile counts only for a client without a
        // record.
        const qint64 trainerId = record ? record->value(u"trainer_id"_s).toInteger() : ctx.account->profile.value(u"trainer_id"_s).toInteger();
        if (trainerId > 0) {
            if (const Account* t = m_server.data().accountById(trainerId))
                reply.insert(u"trainer"_s, trainerObject(*t));
        }
        if (const QJsonObject* r = requestOf(profile)) {
            // The request is reported even when its trainer's account is not found; then only the
            // trainer key is absent from it.
            QJsonObject pending{{u"request_id"_s, idOf(*r)}};
            if (const Account* t = m_server.data().accountById(r->value(u"trainer_id"_s).toInteger()))
                pending.insert(u"trainer"_s, trainerObject(*t));
            reply.insert(u"pending"_s, pending);
        } else {
            reply.insert(u"pending"_s, QJsonValue::Null);
        }
        if (!reply.contains(u"trainer"_s))
            reply.insert(u"trainer"_s, QJsonValue::Null);
        return Reply::json(reply);
    }

    // Stores a request for the client's own profile. A trainer who does not exist and one who is
    // not public get the same refusal.
    Reply requestCreate(RequestContext& ctx)
    {
        const auto trainerId = readId(ctx.body.value(u"trainer_id"_s));
        // An unreadable id gives a null trainer and is refused below, so trainerId holds a value
        // wherever it is dereferenced later.
        const Account* trainer = trainerId ? m_server.data().accountById(*trainerId) : nullptr;
        if (!trainer || !trainer->publicTrainer)
            return Reply::error(400, u"Antrenorul nu există."_s);
        const qint64 profile = profileOf(ctx);
        const auto record = m_planned->clientRecord(profile);
        if (record && record->value(u"trainer_id"_s).toInteger() > 0)
            return Reply::json({{u"success"_s, false}, {u"error"_s, u"Ai deja un antrenor."_s}});
        // A new request replaces the client's earlier one, whichever trainer that named. This
        // keeps at most one per profile for requests made here, which requestOf relies on when it
        // returns the first match.
        m_requests.removeIf([&](const QJsonObject& r) { return r.value(u"client_profile_id"_s).toInteger() == profile; });
        m_requests.append(QJsonObject{{u"id"_s, m_nextRequestId++},
                                      {u"client_profile_id"_s, profile},
                                      {u"trainer_id"_s, *trainerId},
                                      {u"created_at"_s, nowText()}});
        return Reply::success();
    }

    Reply requestCancel(RequestContext& ctx)
    {
        const qint64 profile = profileOf(ctx);
        // removeIf returns how many entries it removed; zero means there was nothing to cancel,
        // and the refusal goes out in a 200 answer.
        if (m_requests.removeIf([&](const QJsonObject& r) { return r.value(u"client_profile_id"_s).toInteger() == profile; }) == 0)
            return Reply::json({{u"success"_s, false}, {u"error"_s, u"Nu ai nicio cerere în așteptare."_s}});
        return Reply::success();
    }

    Reply clientPhoto(RequestContext& ctx)
    {
        // Anchored at both ends: "c_12.jpg" gives profile 12, while "c_12.png" or a name with a
        // further folder does not match and ends as a 404.
        static const QRegularExpression name(u"^c_(\\d+)\\.jpg$"_s);
        const auto match = name.match(ctx.request.path.mid(photosPrefix.size()));
        const auto record = match.hasMatch() ? m_planned->clientRecord(match.captured(1).toLongLong()) : std::nullopt;
        // The record's photo field only tells that a photo exists; the picture is drawn from the
        // name, so its value is not used.
        if (!record || !record->value(u"photo"_s).isString())
            return Reply::error(404, u"Fișierul nu există."_s);
        return Reply::bytes(photo(record->value(u"first_name"_s).toString() + record->value(u"last_name"_s).toString()), "image/jpeg");
    }

private:
    static bool isTrainer(const RequestContext& ctx) { return ctx.role() == u"ADMIN" || ctx.role() == u"SUPERADMIN"; }
    // The profile's id, not the account's; 0 when the profile has none.
    static qint64 profileOf(const RequestContext& ctx) { return ctx.account->profile.value(u"id"_s).toInteger(); }

    // The keys are in camel case here, unlike those of the stored profiles. Only the id and the
    // name go out, not the trainer's address.
    static QJsonObject trainerObject(const Account& t)
    {
        return {{u"id"_s, t.id},
                {u"firstName"_s, t.profile.value(u"first_name"_s)},
                {u"lastName"_s, t.profile.value(u"last_name"_s)}};
    }

    // The client of the signed-in trainer, or the reply that refuses it.
    std::expected<QJsonObject, Reply> ownClient(const RequestContext& ctx, std::optional<qint64> id) const
    {
        // The order decides the answer: role first, then a readable id, then existence, and
        // ownership last. Callers pass the returned error on unchanged.
        if (!isTrainer(ctx))
            return std::unexpected(Reply::error(403, u"Doar antrenorii au clienți."_s));
        if (!id)
            return std::unexpected(Reply::error(400, u"Cerere invalidă: client_id."_s));
        const auto record = m_planned->clientRecord(*id);
        if (!record)
            return std::unexpected(Reply::error(404, u"Clientul nu există."_s));
        // A record with no trainer reads as 0 here and is refused as well.
        if (record->value(u"trainer_id"_s).toInteger() != ctx.account->id)
            return std::unexpected(Reply::error(403, u"Clientul nu îți aparține."_s));
        return *record;
    }

    // Points into the server's list of accounts, so the result is good only until that list
    // changes.
    const Account* accountOfProfile(qint64 profile) const
    {
        for (const Account& a : m_server.data().accounts) {
            if (a.profile.value(u"id"_s).toInteger() == profile)
                return &a;
        }
        return nullptr;
    }

    // Points into m_requests; it must be used before a request is added or removed.
    const QJsonObject* requestOf(qint64 profile) const
    {
        for (const QJsonObject& r : m_requests) {
            if (r.value(u"client_profile_id"_s).toInteger() == profile)
                return &r;
        }
        return nullptr;
    }

    // Held by reference, so the server has to outlive this object.
    DevServer& m_server;
    std::shared_ptr<PlannedWorkouts> m_planned;
    std::shared_ptr<SessionStore> m_sessions;
    std::shared_ptr<MeasurementHistory> m_measurements;
    QList<QJsonObject> m_notes;
    // Filled only by reset; sessions run through the server stay in m_sessions and are joined in
    // by detail.
    QList<QJsonObject> m_clientSessions;
    QList<QJsonObject> m_requests;
    qint64 m_nextNoteId = 1;
    qint64 m_nextRequestId = 1;
};

} // namespace

void registerClientHandlers(DevServer& server, std::shared_ptr<PlannedWorkouts> planned, std::shared_ptr<SessionStore> sessions,
                            std::shared_ptr<MeasurementHistory> measurements)
{
    auto h = std::make_shared<Clients>(server, std::move(planned), std::move(sessions), std::move(measurements));
    // Wraps a member function as a plain handler. Each wrapper holds its own shared pointer, which
    // keeps the Clients object alive for as long as the server holds its handlers.
    auto on = [h](Reply (Clients::*f)(RequestContext&)) { return [h, f](RequestContext& c) { return (*h.*f)(c); }; };
    // The constructor loads nothing: the lists stay empty until this hook has run.
    server.addResetHook([h] { h->reset(); });
    server.addHandler(u"client_detail"_s, Method::Get, Access::Session, on(&Clients::detail));
    server.addHandler(u"client_add_note"_s, Method::Post, Access::Session, on(&Clients::addNote));
    server.addHandler(u"approvals_list"_s, Method::Get, Access::Session, on(&Clients::approvals));
    server.addHandler(u"trainer_client_create"_s, Method::Post, Access::Session, on(&Clients::createClient));
    server.addHandler(u"my_trainer"_s, Method::Get, Access::Session, on(&Clients::myTrainer));
    server.addHandler(u"trainer_request_create"_s, Method::Post, Access::Session, on(&Clients::requestCreate));
    server.addHandler(u"trainer_request_cancel"_s, Method::Post, Access::Session, on(&Clients::requestCancel));
    // Registered by prefix because the file name varies; clientPhoto reads the profile id from the
    // rest of the path.
    server.addPrefixHandler(photosPrefix, Method::Get, on(&Clients::clientPhoto));
}

} // namespace ztl::dev
