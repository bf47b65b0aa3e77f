// The exercise library's operations: exercises_list, exercise_favorite_toggle,
// custom_exercise_create / _update (multipart) / _delete, and the pictures behind them
// ("/uploads/exercises/<name>" and "/thumb.php?p=<path>&w=<width>").
//
// Sample files: exercises.json (the shared library), exercises_personal.json (exercises with a
// `user_id`), exercises_usage.json (the favourites and recent use every account starts from).
// Records are kept in their wire form; keys they leave out are sent as null. A sample picture
// "ex_<id>.jpg" is drawn on request while exercise <id> names it; uploaded photos are kept in
// memory.
#include "handlers.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QSet>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace ztl::dev {

namespace {

// It has no leading slash, as in the `p` query of a thumbnail and in the image_url that save()
// stores; the upload route adds the slash itself.
const QString uploadsPrefix = u"uploads/exercises/"_s;
constexpr int maxThumbWidth = 2000;

// Keys of an exercise record sent as null when the record leaves them out.
const QString nullableKeys[] = {u"name_en"_s,        u"muscle_group"_s, u"equipment_id"_s,   u"equipment_name"_s,
                                u"equipment_text"_s, u"description"_s,  u"instructions"_s,   u"description_en"_s,
                                u"instructions_en"_s, u"image_url"_s,   u"video_url"_s,      u"last_used_at"_s};

// One account's own marks, kept apart from the exercise records so that accounts sharing an
// exercise do not share its favourites or use.
struct AccountState {
    QSet<qint64> favourites;
    QHash<qint64, QJsonObject> usage; // exercise id -> {"usage_count", "last_used_at"}
};

// A plain card with one shape, its colour and shape chosen by the seed.
QImage drawCard(qint64 seed, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The hue follows from the seed alone, so an exercise keeps its colour between requests: seed
    // 12 gives 564 % 360 = 204.
    const QColor background = QColor::fromHsv(int((seed * 47) % 360), 70, 235);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background.darker(160));
    // The shape is a centred square half as wide as the shorter side: a 640x480 card gets side 240
    // with its corner at (200, 120).
    const qreal side = std::min(width, height) * 0.5;
    const QRectF box((width - side) / 2, (height - side) / 2, side, side);
    // Ids 3, 4 and 5 give a circle, a rounded square and a triangle, in that order.
    switch (seed % 3) {
    case 0:
        painter.drawEllipse(box);
        break;
    case 1:
        painter.drawRoundedRect(box, side / 6, side / 6);
        break;
    default:
        painter.drawPolygon(QPolygonF({QPointF(box.center().x(), box.top()), box.bottomRight(), box.bottomLeft()}));
        break;
    }
    return image;
}

Reply jpegReply(const QByteArray& bytes)
{
    return Reply::bytes(bytes, "image/jpeg");
}

Reply notFoundExercise()
{
    return Reply::error(404, u"Exercițiul nu există."_s);
}

Reply notFoundFile()
{
    return Reply::error(404, u"Fișierul nu există."_s);
}

qint64 idOf(const QJsonObject& e)
{
    return e.value(u"id"_s).toInteger();
}

// The presence of the key decides, not its value: a record without `user_id` is shared, while one
// with a null there counts as owned by account 0.
std::optional<qint64> ownerOf(const QJsonObject& e)
{
    return e.contains(u"user_id"_s) ? std::optional(e.value(u"user_id"_s).toInteger()) : std::nullopt;
}

// A text field as the form sent it; an empty one is no value.
void setText(QJsonObject& e, const QString& key, const QString& value)
{
    // Removing the key, rather than storing an empty text, lets list() send null for it.
    if (value.isEmpty())
        e.remove(key);
    else
        e.insert(key, value);
}

// Holds one table of shared and personal exercises plus per-account marks. Requests look a record
// up through placeOf(), which needs its index dropped by changed() whenever the table changes.
// Pictures are not in the records: a record holds only a path, and picture() or m_photos turns the
// file name into bytes.
class Exercises final : public ExerciseLibrary {
public:
    explicit Exercises(DevServer& server) : m_server(server) {}

    // Returns a copy, so the caller's record stays valid when the table later changes. It does not
    // look at the owner; that is left to the caller.
    std::optional<QJsonObject> exercise(qint64 id) const override
    {
        const qsizetype at = placeOf(id);
        return at < 0 ? std::nullopt : std::optional(m_exercises.at(at));
    }

    // Grows with each changed(), so a caller that keeps something worked out from the exercises
    // can compare numbers to see whether it is stale. Toggling a favourite does not move it.
    quint64 revision() const override { return m_revision; }

    // Puts everything back to the sample files, losing created exercises, photos and each
    // account's marks.
    void reset()
    {
        const auto& files = m_server.data().files;
        m_exercises.clear();
        // Dropping the index before the refill is enough because nothing below looks up an id; the
        // next lookup builds it from the full table.
        changed();
        // The shared file goes first, so if both files use an id, placeOf() finds the shared
        // record.
        for (const QString& file : {u"exercises"_s, u"exercises_personal"_s}) {
            for (const QJsonValue& v : files.value(file).object().value(u"exercises"_s).toArray())
                m_exercises.append(v.toObject());
        }
        const QJsonObject usage = files.value(u"exercises_usage"_s).object();
        m_defaults = {};
        for (const QJsonValue& id : usage.value(u"favourites"_s).toArray())
            m_defaults.favourites.insert(id.toInteger());
        for (const QJsonValue& v : usage.value(u"recents"_s).toArray()) {
            // The id is taken out of the object and becomes the key. What remains is only the
            // fields that list() lays over the exercise record.
            QJsonObject used = v.toObject();
            m_defaults.usage.insert(used.take(u"exercise_id"_s).toInteger(), used);
        }
        m_accounts.clear();
        m_photos.clear();
        // New ids start above the highest one loaded: ids 3 and 8 give 9, an empty table gives 1.
        // Until the next reset they only go up, so a favourite left behind by a deleted exercise
        // cannot land on a new one.
        m_nextId = 1;
        for (const QJsonObject& e : std::as_const(m_exercises))
            m_nextId = std::max(m_nextId, idOf(e) + 1);
    }

    Reply list(RequestContext& ctx)
    {
        const AccountState& state = stateFor(ctx.account->id);
        QJsonArray out;
        // Each record is copied, so the per-account fields added below go into the reply and not
        // into the shared table.
        for (QJsonObject e : std::as_const(m_exercises)) {
            if (!visibleTo(e, ctx.account->id))
                continue;
            const qint64 id = idOf(e);
            const QJsonObject used = state.usage.value(id);
            // Usage fields replace those of the same name in the record. This must come before the
            // nulls are filled in, or a known last_used_at would still be right but an absent one
            // could not be told apart.
            for (auto u = used.begin(); u != used.end(); ++u)
                e.insert(u.key(), *u);
            for (const QString& key : nullableKeys) {
                if (!e.contains(key))
                    e.insert(key, QJsonValue::Null);
            }
            // Only the reply gets the expanded address. The table keeps the stored form, which
            // dropPhoto() and picture() compare with uploadsPrefix.
            if (e.value(u"image_url"_s).isString())
                e.insert(u"image_url"_s, ctx.expand(e.value(u"image_url"_s).toString()));
            // An exercise this account has no usage for gets a count of 0 rather than null.
            e.insert(u"usage_count"_s, e.value(u"usage_count"_s).toInteger(0));
            e.insert(u"is_base"_s, e.value(u"is_base"_s).toInt(0));
            e.insert(u"is_system"_s, ownerOf(e) ? 0 : 1);
            e.insert(u"is_favorite"_s, state.favourites.contains(id) ? 1 : 0);
            out.append(e);
        }
        return Reply::jsonArray(out);
    }

    Reply toggleFavourite(RequestContext& ctx)
    {
        const std::optional<qint64> id = readId(ctx.body.value(u"exercise_id"_s));
        if (!id)
            return Reply::error(400, u"Cerere invalidă: exercise_id."_s);
        // Another account's exercise gets the same 404 as an unknown id, so the reply does not
        // tell that it exists.
        const QJsonObject* e = find(*id);
        if (!e || !visibleTo(*e, ctx.account->id))
            return notFoundExercise();
        QSet<qint64>& favourites = stateFor(ctx.account->id).favourites;
        // remove() tells whether the id was there, which makes it both the test and half of the
        // toggle. With {5} stored, toggling 5 removes it and gives false; toggling again finds
        // nothing, gives true and inserts it.
        const bool now = !favourites.remove(*id);
        if (now)
            favourites.insert(*id);
        // Texts only: the client reads the reply as an object of text values.
        return Reply::json({{u"status"_s, u"ok"_s},
                            {u"exercise_id"_s, QString::number(*id)},
                            {u"is_favorite"_s, now ? u"1"_s : u"0"_s}});
    }

    // Serves both create and update. All refusals come before the first change to a record, so a
    // failed request leaves the table, the photos and the revision as they were.
    Reply save(RequestContext& ctx, bool create)
    {
        const auto parts = ctx.request.formParts();
        if (!parts)
            return Reply::error(400, u"Cerere invalidă: se așteaptă multipart/form-data."_s);
        QHash<QString, QString> fields;
        std::optional<QByteArray> photo;
        for (const FormPart& part : *parts) {
            // A part without a file name is a text field, and the last one of a name wins. Among
            // file parts only a non-empty "photo" counts; an empty one is treated as no new photo,
            // not as a wish to remove the old one.
            if (part.fileName.isNull())
                fields.insert(part.name, QString::fromUtf8(part.data));
            else if (part.name == u"photo" && !part.data.isEmpty())
                photo = part.data;
        }
        // The photo is decoded here just to test it; the bytes themselves are stored further down.
        if (photo && QImage::fromData(*photo).isNull())
            return Reply::error(400, u"Fotografia nu poate fi citită."_s);
        const QString name = fields.value(u"name"_s).trimmed();
        if (name.isEmpty())
            return Reply::error(400, u"Numele exercițiului este obligatoriu."_s);

        // Points into m_exercises, so nothing may be appended to or removed from the table between
        // here and the reply.
        QJsonObject* target = nullptr;
        if (create) {
            m_exercises.append({{u"id"_s, m_nextId++}, {u"user_id"_s, ctx.account->id}});
            target = &m_exercises.last();
        } else {
            // The id arrives as form text here, while remove() gets it from the body; readId()
            // serves both.
            auto own = ownExercise(ctx, readId(fields.value(u"id"_s)));
            if (!own)
                return own.error();
            target = *own;
        }
        // A created record is missing from any index built earlier, so without this the next
        // lookup would not find it. An update keeps its place but still has to move the revision.
        changed();
        const qint64 id = idOf(*target);
        target->insert(u"name"_s, name);
        // The form replaces these fields as a whole: on an update, a field left out is cleared
        // just like one sent empty.
        setText(*target, u"muscle_group"_s, fields.value(u"muscle_group"_s));
        setText(*target, u"equipment_text"_s, fields.value(u"equipment"_s).trimmed());
        // Unlike the fields above, an empty description is kept as an empty text; only a form
        // without the field clears it.
        if (fields.contains(u"description"_s))
            target->insert(u"description"_s, fields.value(u"description"_s));
        else
            target->remove(u"description"_s);
        // A new photo also drops the old one, so no bytes stay behind without a record naming
        // them. With neither a photo nor the flag, the current picture stays.
        if (photo || fields.value(u"remove_photo"_s) == u"1")
            dropPhoto(target->take(u"image_url"_s).toString());
        if (photo) {
            // The counter gives each upload its own name, custom_12_1.jpg and then
            // custom_12_2.jpg, so a client that keeps pictures by address will ask again after a
            // change.
            const QString file = u"custom_"_s + QString::number(id) + u'_' + QString::number(++m_photoRevision) + u".jpg"_s;
            m_photos.insert(file, *photo);
            target->insert(u"image_url"_s, QString(uploadsPrefix + file));
        }
        // With no picture, value() is undefined and QJsonObject leaves such a key out, so
        // image_url is then absent from the reply.
        return Reply::json({{u"success"_s, true}, {u"id"_s, id}, {u"image_url"_s, target->value(u"image_url"_s)}});
    }

    Reply remove(RequestContext& ctx)
    {
        auto own = ownExercise(ctx, readId(ctx.body.value(u"id"_s)));
        if (!own)
            return own.error();
        // The id is copied first because the removal below makes the pointer in `own` invalid.
        const qint64 id = idOf(**own);
        dropPhoto((*own)->value(u"image_url"_s).toString());
        m_exercises.removeIf([id](const QJsonObject& e) { return idOf(e) == id; });
        changed();
        // Texts only, and no "success" key: one caller reads texts, another an optional flag.
        return Reply::json({{u"status"_s, u"deleted"_s}, {u"id"_s, QString::number(id)}});
    }

    Reply upload(RequestContext& ctx)
    {
        // The extra 1 is the slash in front of the prefix: 19 characters go from
        // "/uploads/exercises/ex_5.jpg", leaving "ex_5.jpg".
        const QString name = ctx.request.path.mid(1 + uploadsPrefix.size());
        // Uploaded photos go out byte for byte. Only a drawn card is encoded, so a photo loses no
        // quality here.
        if (const auto it = m_photos.find(name); it != m_photos.end())
            return jpegReply(*it);
        const std::optional<QImage> image = picture(name);
        return image ? jpegReply(jpeg(*image)) : notFoundFile();
    }

    Reply thumbnail(RequestContext& ctx)
    {
        bool ok = false;
        const int width = ctx.query(u"w"_s).toInt(&ok);
        // A missing or non-numeric width fails in toInt(). The upper bound limits the size of the
        // image that one request can have built.
        if (!ok || width < 1 || width > maxThumbWidth)
            return Reply::error(400, u"Lățime invalidă."_s);
        const QString path = ctx.query(u"p"_s);
        if (!path.startsWith(uploadsPrefix) || path.contains(u".."))
            return notFoundFile();
        const std::optional<QImage> image = picture(path.mid(uploadsPrefix.size()));
        if (!image)
            return notFoundFile();
        // The height follows the proportions: w=320 turns a 640x480 card into 320x240. A width
        // above the picture's own enlarges it.
        return jpegReply(jpeg(image->scaledToWidth(width, Qt::SmoothTransformation)));
    }

private:
    static bool visibleTo(const QJsonObject& e, qint64 accountId)
    {
        const auto owner = ownerOf(e);
        return !owner || *owner == accountId;
    }

    // The first request of an account copies the defaults into an entry of its own. The returned
    // reference is good only until another account is added to m_accounts.
    AccountState& stateFor(qint64 accountId)
    {
        const auto it = m_accounts.find(accountId);
        return it != m_accounts.end() ? *it : *m_accounts.insert(accountId, m_defaults);
    }

    // The pointer lets callers edit the record in place; it lasts until the table grows, shrinks
    // or is reloaded.
    QJsonObject* find(qint64 id)
    {
        const qsizetype at = placeOf(id);
        return at < 0 ? nullptr : &m_exercises[at];
    }

    // Has to accompany every change to m_exercises: a stale index would send placeOf() to the
    // wrong record or past the end.
    void changed()
    {
        m_places.reset();
        ++m_revision;
    }

    // Where the exercise is in m_exercises, -1 when nowhere: every workout line joins its
    // exercise, so the places are worked out once per change of the table.
    qsizetype placeOf(qint64 id) const
    {
        // Filled from the back, so an earlier record overwrites a later one: ids 4, 7, 4 give
        // place 0 for id 4.
        if (!m_places) {
            m_places.emplace();
            for (qsizetype i = m_exercises.size() - 1; i >= 0; --i) // the first of an id wins
                m_places->insert(idOf(m_exercises.at(i)), i);
        }
        return m_places->value(id, -1);
    }

    // The caller's own exercise, or the reply that refuses it.
    std::expected<QJsonObject*, Reply> ownExercise(const RequestContext& ctx, std::optional<qint64> id)
    {
        // The checks go from 400 for an unreadable id, through 404 for an unknown one, to 403 for
        // an exercise that is not the caller's.
        if (!id)
            return std::unexpected(Reply::error(400, u"Cerere invalidă: id."_s));
        QJsonObject* e = find(*id);
        if (!e)
            return std::unexpected(notFoundExercise());
        // A shared exercise has no owner, and an empty optional equals no account id, so shared
        // exercises are refused here too.
        if (ownerOf(*e) != ctx.account->id)
            return std::unexpected(Reply::error(403, u"Poți modifica doar exercițiile tale."_s));
        return e;
    }

    void dropPhoto(const QString& path)
    {
        // An empty path or one outside the prefix is ignored, and a drawn "ex_4.jpg" has no stored
        // bytes, so callers can pass any image_url.
        if (path.startsWith(uploadsPrefix))
            m_photos.remove(path.mid(uploadsPrefix.size()));
    }

    // The picture behind a file name under uploads/exercises/, at its own size: an uploaded
    // photo, or the drawn card of the exercise that names "ex_<id>.jpg" (portrait for a
    // personal one, as a phone takes it).
    std::optional<QImage> picture(const QString& name) const
    {
        if (const auto it = m_photos.find(name); it != m_photos.end()) {
            QImage image = QImage::fromData(*it);
            return image.isNull() ? std::nullopt : std::optional(image);
        }
        for (const QJsonObject& e : m_exercises) {
            const qint64 id = idOf(e);
            // Both conditions matter: once an exercise has been given an uploaded photo or lost
            // its picture, its old "ex_" name is no longer drawn. Comparing the end accepts an
            // image_url with something in front of the prefix.
            if (name == u"ex_"_s + QString::number(id) + u".jpg"_s && e.value(u"image_url"_s).toString().endsWith(uploadsPrefix + name))
                return ownerOf(e) ? drawCard(id, 900, 1200) : drawCard(id, 640, 480);
        }
        return std::nullopt;
    }

    DevServer& m_server;
    QList<QJsonObject> m_exercises;
    mutable std::optional<QHash<qint64, qsizetype>> m_places; // none once the table changed
    quint64 m_revision = 0;
    QHash<QString, QByteArray> m_photos; // uploaded photos by file name, as sent
    // reset() leaves this alone, so a photo name from before a reset is not used again after it.
    int m_photoRevision = 0;
    qint64 m_nextId = 1;
    AccountState m_defaults;
    QHash<qint64, AccountState> m_accounts;
};

} // namespace

// The hook and handlers share ownership of one object, which is also returned for other handlers
// to look exercises up in. The table stays empty until the reset hook runs, and the server must
// outlive the object, which keeps a reference to it.
std::shared_ptr<ExerciseLibrary> registerExerciseHandlers(DevServer& server)
{
    auto h = std::make_shared<Exercises>(server);
    auto on = [h](Reply (Exercises::*f)(RequestContext&)) { return [h, f](RequestContext& c) { return (*h.*f)(c); }; };
    server.addResetHook([h] { h->reset(); });
    server.addHandler(u"exercises_list"_s, Method::Get, Access::Session, on(&Exercises::list));
    server.addHandler(u"exercise_favorite_toggle"_s, Method::Post, Access::Session, on(&Exercises::toggleFavourite));
    server.addHandler(u"custom_exercise_create"_s, Method::Post, Access::Session,
                      [h](RequestContext& c) { return h->save(c, true); });
    server.addHandler(u"custom_exercise_update"_s, Method::Post, Access::Session,
                      [h](RequestContext& c) { return h->save(c, false); });
    server.addHandler(u"custom_exercise_delete"_s, Method::Post, Access::Session, on(&Exercises::remove));
    server.addPathHandler(u"/thumb.php"_s, Method::Get, on(&Exercises::thumbnail));
    server.addPrefixHandler(u'/' + uploadsPrefix, Method::Get, on(&Exercises::upload));
    return h;
}

// Encodes in memory at quality 85; the buffer writes straight into `bytes`.
QByteArray jpeg(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}

} // namespace ztl::dev
