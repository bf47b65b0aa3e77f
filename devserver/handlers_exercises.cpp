// The exercise library's operations: exercises_list, exercise_favorite_toggle,
// custom_exercise_create / _update (multipart) / _delete, and the pictures behind them
// ("/uploads/exercises/<name>" and "/thumb.php?p=<path>&w=<width>").
//
// The library is generated in code, the same on every start: 312 exercises of the 13 muscle
// codes (some stored under an alias code), a few without a group, and personal exercises of
// some sample accounts. Favourites and usage start the same for every account and then change
// per account. Pictures are drawn on request; uploaded photos are kept in memory.
#include "handlers.h"

#include <QBuffer>
#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QPainter>
#include <QPolygonF>
#include <QSet>

#include <algorithm>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace ztl::dev {

namespace {

const QString uploadsPrefix = u"uploads/exercises/"_s;
// A key of SampleData::files: present while the store matches the loaded data, gone after
// loadData() replaces it.
const QString seededMarker = u"exercises.state"_s;
constexpr qint64 firstPersonalId = 5001;
constexpr int maxThumbWidth = 2000;

struct Exercise {
    qint64 id = 0;
    QString name, nameEn;
    QString muscleGroup; // null = none
    std::optional<qint64> equipmentId;
    QString equipmentName, equipmentText; // null = none
    QString description, instructions, descriptionEn, instructionsEn;
    QString image; // a path under uploads/exercises/, "{base}/..." for an absolute one, null = none
    std::optional<qint64> owner;
    bool isBase = false;
    bool isSystem = false;
};

struct Usage {
    qint64 count = 0;
    QString lastUsedAt; // null = never
};

struct AccountState {
    QSet<qint64> favourites;
    QHash<qint64, Usage> usage;
};

QJsonValue text(const QString& value)
{
    return value.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(value);
}

QString generatedName(qint64 id)
{
    return u"ex_"_s + QString::number(id) + u".jpg"_s;
}

// A plain card with one shape, its colour and shape chosen by the seed.
QImage drawCard(qint64 seed, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    const QColor background = QColor::fromHsv(int((seed * 47) % 360), 70, 235);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background.darker(160));
    const qreal side = std::min(width, height) * 0.5;
    const QRectF box((width - side) / 2, (height - side) / 2, side, side);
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

QByteArray jpeg(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}

// --- The sample library ------------------------------------------------------------------------

struct Movement {
    const char16_t* ro;
    const char16_t* en;
    const char16_t* equipment;
};

struct Group {
    const char16_t* code;
    const char16_t* alias; // stored instead of the code for some exercises; may be null
    const char16_t* label;
    Movement movements[6];
};

const Group groups[] = {
    {u"CHEST", nullptr, u"piept",
     {{u"Împins la piept", u"Chest Press", u"Barbell"}, {u"Împins înclinat", u"Incline Press", u"Smith Machine"},
      {u"Fluturări", u"Chest Fly", u"Dumbbell"}, {u"Flotări", u"Push-Up", u"Bodyweight"},
      {u"Pullover", u"Pullover", u"Bench"}, {u"Încrucișări la cablu", u"Cable Crossover", u"Cable Machine"}}},
    {u"BACK", nullptr, u"spate",
     {{u"Ramat", u"Row", u"Barbell"}, {u"Tracțiuni", u"Pull-Up", u"Pull-Up Bar"},
      {u"Tras la helcometru", u"Lat Pulldown", u"Cable Machine"}, {u"Îndreptări", u"Deadlift", u"Weight Plate"},
      {u"Hiperextensii", u"Back Extension", u"Bench"}, {u"Ramat T", u"T-Bar Row", u"Landmine"}}},
    {u"SHOULDERS", nullptr, u"umeri",
     {{u"Presă deasupra capului", u"Overhead Press", u"Barbell"}, {u"Ridicări laterale", u"Lateral Raise", u"Dumbbell"},
      {u"Ridicări frontale", u"Front Raise", u"Weight Plate"}, {u"Fluturări inverse", u"Reverse Fly", u"Machine"},
      {u"Presă Arnold", u"Arnold Press", u"Dumbbell"}, {u"Face pull", u"Face Pull", u"Cable Machine"}}},
    {u"BICEPS", nullptr, u"biceps",
     {{u"Flexii biceps", u"Biceps Curl", u"EZ Bar"}, {u"Flexii ciocan", u"Hammer Curl", u"Dumbbell"},
      {u"Flexii concentrate", u"Concentration Curl", u"Dumbbell"}, {u"Flexii la banca Scott", u"Preacher Curl", u"EZ Bar"},
      {u"Flexii cu priză inversă", u"Reverse Curl", u"Barbell"}, {u"Flexii în suspensie", u"Ring Curl", u"Gymnastic Rings"}}},
    {u"TRICEPS", nullptr, u"triceps",
     {{u"Extensii triceps", u"Triceps Extension", u"Dumbbell"}, {u"Flotări la paralele", u"Dips", u"Parallel Bars"},
      {u"Împins cu priză îngustă", u"Close-Grip Press", u"Barbell"}, {u"Extensii la scripete", u"Pushdown", u"Cable Machine"},
      {u"Kickback", u"Kickback", u"Dumbbell"}, {u"Extensii franceze", u"Skull Crusher", u"EZ Bar"}}},
    {u"CVADRICEPS", u"LEGS", u"cvadriceps",
     {{u"Genuflexiuni", u"Squat", u"Barbell"}, {u"Fandări", u"Lunge", u"Dumbbell"},
      {u"Presă pentru picioare", u"Leg Press", u"Machine"}, {u"Extensii cvadriceps", u"Leg Extension", u"Machine"},
      {u"Genuflexiuni bulgărești", u"Bulgarian Split Squat", u"Bench"}, {u"Urcări pe cutie", u"Box Step-Up", u"Plyo Box"}}},
    {u"FEMURALI", nullptr, u"femurali",
     {{u"Flexii femurali", u"Leg Curl", u"Machine"}, {u"Îndreptări românești", u"Romanian Deadlift", u"Barbell"},
      {u"Good morning", u"Good Morning", u"Barbell"}, {u"Flexii nordice", u"Nordic Curl", u"Bodyweight"},
      {u"Balans cu sacul", u"Sandbag Swing", u"Sandbag"}, {u"Îndreptări cu picioare întinse", u"Stiff-Leg Deadlift", u"Dumbbell"}}},
    {u"GLUTES", u"FESIERI", u"fesieri",
     {{u"Hip thrust", u"Hip Thrust", u"Barbell"}, {u"Pod fesier", u"Glute Bridge", u"Bodyweight"},
      {u"Abducții", u"Hip Abduction", u"Machine"}, {u"Kickback fesier", u"Glute Kickback", u"Cable Machine"},
      {u"Fandări laterale", u"Side Lunge", u"Dumbbell"}, {u"Genuflexiuni sumo", u"Sumo Squat", u"Weighted Vest"}}},
    {u"GAMBE", u"CALVES", u"gambe",
     {{u"Ridicări pe vârfuri", u"Calf Raise", u"Smith Machine"}, {u"Ridicări pe vârfuri șezând", u"Seated Calf Raise", u"Machine"},
      {u"Sărituri pe cutie", u"Box Jump", u"Plyo Box"}, {u"Ridicări pe vârfuri unilaterale", u"Single-Leg Calf Raise", u"Bodyweight"},
      {u"Mers pe vârfuri", u"Tiptoe Walk", u"Bodyweight"}, {u"Presă gambe", u"Calf Press", u"Machine"}}},
    {u"ABS", u"ABDOMEN", u"abdomen",
     {{u"Abdomene", u"Crunch", u"Bodyweight"}, {u"Planșă", u"Plank", u"Bodyweight"},
      {u"Ridicări de picioare", u"Leg Raise", u"Pull-Up Bar"}, {u"Răsuciri rusești", u"Russian Twist", u"Medicine Ball"},
      {u"Rulări pe minge", u"Ball Rollout", u"Exercise Ball"}, {u"Cățărător", u"Mountain Climber", u"Bodyweight"}}},
    {u"TRAPEZ", nullptr, u"trapez",
     {{u"Ridicări de umeri", u"Shrug", u"Barbell"}, {u"Ramat vertical", u"Upright Row", u"EZ Bar"},
      {u"Mersul fermierului", u"Farmer's Walk", u"Dumbbell"}, {u"Ridicări Y", u"Y Raise", u"Bench"},
      {u"Smulgere înaltă", u"High Pull", u"Barbell"}, {u"Ridicări de umeri la aparat", u"Machine Shrug", u"Machine"}}},
    {u"ANTEBRATE", nullptr, u"antebrațe",
     {{u"Flexii de încheietură", u"Wrist Curl", u"Barbell"}, {u"Extensii de încheietură", u"Wrist Extension", u"Dumbbell"},
      {u"Agățare la bară", u"Dead Hang", u"Pull-Up Bar"}, {u"Strângeri de prosop", u"Towel Grip Hold", u"Towel"},
      {u"Prindere discuri", u"Plate Pinch", u"Weight Plate"}, {u"Răsuciri de încheietură", u"Wrist Twist", u"Resistance Band"}}},
    {u"FULL_BODY", nullptr, u"tot corpul",
     {{u"Burpees", u"Burpee", u"Bodyweight"}, {u"Aruncări cu mingea medicinală", u"Medicine Ball Slam", u"Medicine Ball"},
      {u"Întoarceri de anvelopă", u"Tire Flip", u"Tire"}, {u"Ski erg", u"Ski Erg", u"Ski Erg"},
      {u"Sprint pe bicicleta cu aer", u"Air Bike Sprint", u"Air Bike"}, {u"Thruster", u"Thruster", u"Barbell"}}},
};

struct Variant {
    const char16_t* ro;       // appended to the Romanian name
    const char16_t* en;       // put before the English name
    const char16_t* equipment; // null keeps the movement's own
};

const Variant variants[] = {
    {u"", u"", nullptr},
    {u" cu gantere", u"Dumbbell ", u"Dumbbell"},
    {u" la aparat", u"Machine ", u"Machine"},
    {u" cu bandă elastică", u"Band ", u"Resistance Band"},
};

QString ds(const char16_t* s)
{
    return s ? QString::fromUtf16(s) : QString();
}

// A date of last use, "yyyy-MM-dd HH:mm:ss", earlier for higher ids.
QString lastUsedFor(qint64 id)
{
    const QDateTime start(QDate(2024, 6, 30), QTime(18, 30, 15));
    return QLocale::c().toString(start.addSecs(-id * 37 * 3600), u"yyyy-MM-dd HH:mm:ss"_s);
}

QList<Exercise> sampleLibrary()
{
    QList<Exercise> list;
    qint64 id = 0;
    for (const Group& group : groups) {
        for (const Movement& movement : group.movements) {
            for (const Variant& variant : variants) {
                Exercise e;
                e.id = ++id;
                e.name = ds(movement.ro) + ds(variant.ro);
                e.nameEn = ds(variant.en) + ds(movement.en);
                e.muscleGroup = group.alias && id % 3 == 0 ? ds(group.alias) : ds(group.code);
                const QString equipment = variant.equipment ? ds(variant.equipment) : ds(movement.equipment);
                if (id % 11 == 0) {
                    // neither name nor text
                } else if (id % 5 == 0) {
                    e.equipmentText = equipment + u", Bench"_s;
                } else if (id % 13 == 0) {
                    e.equipmentText = u"aparat Technogym"_s;
                    e.equipmentName = equipment;
                } else {
                    e.equipmentName = equipment;
                    e.equipmentId = 1 + (id % 23);
                }
                if (id % 3 != 1) {
                    e.description = u"Exercițiu pentru "_s + ds(group.label) + u", cu mișcare controlată."_s;
                    e.descriptionEn = u"An exercise for the "_s + ds(movement.en).toLower() + u" pattern."_s;
                }
                if (id % 4 == 0) {
                    e.instructions = u"Păstrează spatele drept și respiră constant."_s;
                    e.instructionsEn = id % 8 == 0 ? u"Keep your back straight and breathe steadily."_s : u"   "_s;
                }
                if (id % 6 != 5)
                    e.image = QString(id == 8 ? u"{base}/"_s : QString()) + uploadsPrefix + generatedName(id);
                e.isSystem = true;
                e.isBase = id % 4 != 3;
                list.append(e);
            }
        }
    }
    // Exercises without a muscle group: absent, and stored as the empty text.
    const std::pair<const char16_t*, const char16_t*> ungrouped[] = {
        {u"Încălzire articulară", u"Joint Warm-Up"},
        {u"Stretching general", u"General Stretching"},
        {u"Mobilitate de șold", u"Hip Mobility"},
        {u"Respirație diafragmatică", u"Diaphragmatic Breathing"},
    };
    for (const auto& [ro, en] : ungrouped) {
        Exercise e;
        e.id = ++id;
        e.name = ds(ro);
        e.nameEn = ds(en);
        if (id % 2 == 0)
            e.muscleGroup = u""_s;
        e.equipmentName = u"Bodyweight"_s;
        e.isSystem = true;
        e.isBase = true;
        list.append(e);
    }
    return list;
}

AccountState sampleAccountState(const QList<Exercise>& library)
{
    AccountState state;
    for (const Exercise& e : library) {
        if (e.id % 17 == 0)
            state.favourites.insert(e.id);
        if (e.id % 7 == 0)
            state.usage.insert(e.id, Usage{1 + e.id % 9, lastUsedFor(e.id)});
        else if (e.id % 10 == 1)
            state.usage.insert(e.id, Usage{e.id % 4, QString()}); // used in the past, no date kept
    }
    state.usage.insert(3, Usage{1, u""_s}); // a last use whose date is the empty text
    state.favourites.insert(firstPersonalId);
    return state;
}

// --- Multipart bodies --------------------------------------------------------------------------

struct Part {
    QString name;
    QString fileName; // null when the part is not a file
    QByteArray contentType;
    QByteArray data;
};

// A header parameter (`boundary=...`, `name="..."`), quoted or not.
QByteArray headerParameter(const QByteArray& header, QByteArrayView key)
{
    qsizetype i = 0;
    while (i < header.size()) {
        qsizetype semi = header.indexOf(';', i);
        // A quoted value may hold ';'.
        const qsizetype quote = header.indexOf('"', i);
        if (quote >= 0 && (semi < 0 || quote < semi)) {
            const qsizetype close = header.indexOf('"', quote + 1);
            semi = close < 0 ? -1 : header.indexOf(';', close);
        }
        const QByteArray piece = header.mid(i, semi < 0 ? -1 : semi - i).trimmed();
        const qsizetype eq = piece.indexOf('=');
        if (eq > 0 && QByteArrayView(piece).first(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            QByteArray value = piece.mid(eq + 1).trimmed();
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
                value = value.mid(1, value.size() - 2).replace("\\\"", "\"");
            return value;
        }
        if (semi < 0)
            break;
        i = semi + 1;
    }
    return {};
}

std::optional<QList<Part>> parseMultipart(const QByteArray& contentType, const QByteArray& body)
{
    if (!contentType.trimmed().toLower().startsWith("multipart/form-data"))
        return std::nullopt;
    const QByteArray boundary = headerParameter(contentType, "boundary");
    if (boundary.isEmpty())
        return std::nullopt;
    const QByteArray delimiter = "--" + boundary;
    const QByteArray separator = "\r\n" + delimiter; // what ends each part's data
    qsizetype pos = body.startsWith(delimiter) ? 0 : body.indexOf(separator);
    if (pos < 0)
        return std::nullopt;
    pos = body.indexOf(delimiter, pos) + delimiter.size();
    QList<Part> parts;
    while (true) {
        if (body.mid(pos, 2) == "--")
            return parts; // the closing delimiter
        if (body.mid(pos, 2) != "\r\n")
            return std::nullopt;
        pos += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", pos);
        if (headersEnd < 0)
            return std::nullopt;
        Part part;
        for (const QByteArray& line : body.mid(pos, headersEnd - pos).split('\n')) {
            const QByteArray trimmed = line.trimmed();
            const qsizetype colon = trimmed.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray key = trimmed.left(colon).trimmed().toLower();
            const QByteArray value = trimmed.mid(colon + 1).trimmed();
            if (key == "content-disposition") {
                part.name = QString::fromUtf8(headerParameter(value, "name"));
                if (value.contains("filename="))
                    part.fileName = QString::fromUtf8(headerParameter(value, "filename"));
                if (part.fileName.isNull() && value.contains("filename="))
                    part.fileName = u""_s;
            } else if (key == "content-type") {
                part.contentType = value;
            }
        }
        const qsizetype dataStart = headersEnd + 4;
        const qsizetype next = body.indexOf(separator, dataStart);
        if (next < 0)
            return std::nullopt;
        part.data = body.mid(dataStart, next - dataStart);
        if (part.name.isEmpty())
            return std::nullopt;
        parts.append(part);
        pos = next + 2 + delimiter.size();
    }
}

// --- The store ---------------------------------------------------------------------------------

class Store {
public:
    QList<Exercise> exercises;
    QHash<QString, QByteArray> photos; // uploaded photos by file name, as sent
    int photoRevision = 0;

    // Starts over when the server's data was (re)loaded since the last request.
    void ensure(DevServer& server)
    {
        if (server.data().files.contains(seededMarker))
            return;
        server.data().files.insert(seededMarker, QJsonDocument());
        reset();
    }

    void reset()
    {
        exercises = sampleLibrary();
        m_defaults = sampleAccountState(exercises);
        m_accounts.clear();
        photos.clear();
        photoRevision = 0;
        seedPersonal();
    }

    AccountState& stateFor(qint64 accountId)
    {
        const auto it = m_accounts.find(accountId);
        return it != m_accounts.end() ? *it : *m_accounts.insert(accountId, m_defaults);
    }

    Exercise* find(qint64 id)
    {
        const auto it = std::find_if(exercises.begin(), exercises.end(), [id](const Exercise& e) { return e.id == id; });
        return it == exercises.end() ? nullptr : &*it;
    }

    qint64 nextId() const
    {
        qint64 highest = firstPersonalId - 1;
        for (const Exercise& e : exercises)
            highest = std::max(highest, e.id);
        return highest + 1;
    }

    QString storePhoto(qint64 exerciseId, const QByteArray& bytes)
    {
        const QString name =
            u"custom_"_s + QString::number(exerciseId) + u'_' + QString::number(++photoRevision) + u".jpg"_s;
        photos.insert(name, bytes);
        return uploadsPrefix + name;
    }

    void dropPhoto(const QString& path)
    {
        if (path.startsWith(uploadsPrefix))
            photos.remove(path.mid(uploadsPrefix.size()));
    }

    // The picture behind a file name under uploads/exercises/, at its own size.
    std::optional<QImage> picture(const QString& name) const
    {
        if (const auto it = photos.find(name); it != photos.end()) {
            QImage image = QImage::fromData(*it);
            return image.isNull() ? std::nullopt : std::optional<QImage>(image);
        }
        for (const Exercise& e : exercises) {
            if (e.image.endsWith(u'/' + name) && name == generatedName(e.id))
                return drawCard(e.id, 640, 480);
        }
        return std::nullopt;
    }

private:
    // Accounts of accounts.json: the trainer (1), the solo user (4), the second trainer (6).
    void seedPersonal()
    {
        struct Seed {
            qint64 owner;
            const char16_t* name;
            const char16_t* muscle;
            const char16_t* equipment;
            bool photo;
        };
        const Seed seeds[] = {
            {1, u"Genuflexiuni cu pauză", u"LEGS", u"Barbell, Bench", true},
            {1, u"Împins la aparatul Technogym", u"CHEST", u"aparat Technogym", false},
            {1, u"Pod fesier cu bandă", u"FESIERI", u"Resistance Band", true},
            {1, u"Circuit de încălzire", nullptr, nullptr, false},
            {4, u"Alergare ușoară în parc", u"FULL_BODY", nullptr, false},
            {6, u"Ramat cu prosop", u"BACK", u"Towel", false},
        };
        for (const Seed& seed : seeds) {
            Exercise e;
            e.id = nextId();
            e.name = ds(seed.name);
            e.muscleGroup = ds(seed.muscle);
            e.equipmentText = ds(seed.equipment);
            e.description = u"Varianta mea, cu tempo lent."_s;
            e.owner = seed.owner;
            if (seed.photo)
                e.image = storePhoto(e.id, jpeg(drawCard(e.id, 900, 1200)));
            exercises.append(e);
        }
    }

    AccountState m_defaults;
    QHash<qint64, AccountState> m_accounts;
};

QJsonObject toJson(const Exercise& e, const AccountState& state, const RequestContext& ctx)
{
    const Usage usage = state.usage.value(e.id);
    QJsonObject o{
        {u"id"_s, e.id},
        {u"name"_s, e.name},
        {u"name_en"_s, text(e.nameEn)},
        {u"muscle_group"_s, text(e.muscleGroup)},
        {u"equipment_id"_s, e.equipmentId ? QJsonValue(*e.equipmentId) : QJsonValue(QJsonValue::Null)},
        {u"equipment_name"_s, text(e.equipmentName)},
        {u"equipment_text"_s, text(e.equipmentText)},
        {u"description"_s, text(e.description)},
        {u"instructions"_s, text(e.instructions)},
        {u"description_en"_s, text(e.descriptionEn)},
        {u"instructions_en"_s, text(e.instructionsEn)},
        {u"image_url"_s, e.image.isNull() ? QJsonValue(QJsonValue::Null)
                                          : QJsonValue(QString(e.image).replace(u"{base}"_s, ctx.baseUrl()))},
        {u"video_url"_s, QJsonValue(QJsonValue::Null)},
        {u"is_system"_s, e.isSystem ? 1 : 0},
        {u"is_base"_s, e.isBase ? 1 : 0},
        {u"is_favorite"_s, state.favourites.contains(e.id) ? 1 : 0},
        {u"usage_count"_s, usage.count},
        {u"last_used_at"_s, text(usage.lastUsedAt)},
    };
    if (e.owner)
        o.insert(u"user_id"_s, *e.owner);
    return o;
}

// A positive id given as a JSON number or as decimal text.
std::optional<qint64> readId(const QJsonValue& value)
{
    qint64 id = 0;
    if (value.isDouble()) {
        if (value.toDouble() != double(value.toInteger()))
            return std::nullopt;
        id = value.toInteger();
    } else if (value.isString()) {
        bool ok = false;
        id = value.toString().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    return id > 0 ? std::optional<qint64>(id) : std::nullopt;
}

Reply jsonArray(const QJsonArray& array)
{
    Reply reply;
    reply.body = QJsonDocument(array).toJson(QJsonDocument::Compact);
    return reply;
}

Reply imageReply(const QByteArray& bytes)
{
    Reply reply;
    reply.contentType = "image/jpeg";
    reply.body = bytes;
    return reply;
}

Reply notFoundExercise()
{
    return Reply::error(404, u"Exercițiul nu există."_s);
}

// The caller's own exercise, or the reply that refuses it.
std::expected<Exercise*, Reply> ownExercise(Store& store, const RequestContext& ctx, std::optional<qint64> id)
{
    if (!id)
        return std::unexpected(Reply::error(400, u"Cerere invalidă: id."_s));
    Exercise* e = store.find(*id);
    if (!e)
        return std::unexpected(notFoundExercise());
    if (e->owner != ctx.account->id)
        return std::unexpected(Reply::error(403, u"Poți modifica doar exercițiile tale."_s));
    return e;
}

class Handlers {
public:
    explicit Handlers(DevServer& server) : m_server(server) {}

    Reply list(RequestContext& ctx)
    {
        m_store.ensure(ctx.server);
        const AccountState& state = m_store.stateFor(ctx.account->id);
        QJsonArray out;
        for (const Exercise& e : m_store.exercises) {
            if (!e.owner || *e.owner == ctx.account->id)
                out.append(toJson(e, state, ctx));
        }
        return jsonArray(out);
    }

    Reply toggleFavourite(RequestContext& ctx)
    {
        m_store.ensure(ctx.server);
        const std::optional<qint64> id = readId(ctx.body.value(u"exercise_id"_s));
        if (!id)
            return Reply::error(400, u"Cerere invalidă: exercise_id."_s);
        const Exercise* e = m_store.find(*id);
        if (!e || (e->owner && *e->owner != ctx.account->id))
            return notFoundExercise();
        QSet<qint64>& favourites = m_store.stateFor(ctx.account->id).favourites;
        const bool now = !favourites.contains(*id);
        if (now)
            favourites.insert(*id);
        else
            favourites.remove(*id);
        // Texts only: the client reads the reply as an object of text values.
        return Reply::json({{u"status"_s, u"ok"_s},
                            {u"exercise_id"_s, QString::number(*id)},
                            {u"is_favorite"_s, now ? u"1"_s : u"0"_s}});
    }

    Reply save(RequestContext& ctx, bool create)
    {
        m_store.ensure(ctx.server);
        const auto parts = parseMultipart(ctx.request.header("Content-Type"), ctx.request.body);
        if (!parts)
            return Reply::error(400, u"Cerere invalidă: se așteaptă multipart/form-data."_s);
        QHash<QString, QString> fields;
        std::optional<Part> photo;
        for (const Part& part : *parts) {
            if (part.fileName.isNull())
                fields.insert(part.name, QString::fromUtf8(part.data));
            else if (part.name == u"photo" && !part.data.isEmpty())
                photo = part;
        }
        if (photo && QImage::fromData(photo->data).isNull())
            return Reply::error(400, u"Fotografia nu poate fi citită."_s);
        const QString name = fields.value(u"name"_s).trimmed();
        if (name.isEmpty())
            return Reply::error(400, u"Numele exercițiului este obligatoriu."_s);

        Exercise* target = nullptr;
        if (create) {
            Exercise e;
            e.id = m_store.nextId();
            e.owner = ctx.account->id;
            m_store.exercises.append(e);
            target = &m_store.exercises.last();
        } else {
            auto own = ownExercise(m_store, ctx, readId(fields.value(u"id"_s)));
            if (!own)
                return own.error();
            target = *own;
        }
        target->name = name;
        const QString muscle = fields.value(u"muscle_group"_s);
        target->muscleGroup = muscle.isEmpty() ? QString() : muscle;
        const QString equipment = fields.value(u"equipment"_s).trimmed();
        target->equipmentText = equipment.isEmpty() ? QString() : equipment;
        target->description = fields.contains(u"description"_s) ? fields.value(u"description"_s) : QString();
        if (photo || (!create && fields.value(u"remove_photo"_s) == u"1")) {
            m_store.dropPhoto(target->image);
            target->image = QString();
        }
        if (photo) {
            target->image = m_store.storePhoto(target->id, photo->data);
            addPhotoRoute(target->image);
        }
        return Reply::json({{u"success"_s, true},
                            {u"id"_s, target->id},
                            {u"image_url"_s, text(target->image)}});
    }

    Reply remove(RequestContext& ctx)
    {
        m_store.ensure(ctx.server);
        auto own = ownExercise(m_store, ctx, readId(ctx.body.value(u"id"_s)));
        if (!own)
            return own.error();
        const qint64 id = (*own)->id;
        m_store.dropPhoto((*own)->image);
        m_store.exercises.removeIf([id](const Exercise& e) { return e.id == id; });
        // Texts only, and no "success" key: one caller reads texts, another an optional flag.
        return Reply::json({{u"status"_s, u"deleted"_s}, {u"id"_s, QString::number(id)}});
    }

    Reply upload(RequestContext& ctx, const QString& name)
    {
        m_store.ensure(ctx.server);
        if (const auto it = m_store.photos.find(name); it != m_store.photos.end())
            return imageReply(*it);
        const std::optional<QImage> image = m_store.picture(name);
        return image ? imageReply(jpeg(*image)) : Reply::error(404, u"Fișierul nu există."_s);
    }

    Reply thumbnail(RequestContext& ctx)
    {
        m_store.ensure(ctx.server);
        bool ok = false;
        const int width = ctx.query(u"w"_s).toInt(&ok);
        if (!ok || width < 1 || width > maxThumbWidth)
            return Reply::error(400, u"Lățime invalidă."_s);
        const QString path = ctx.query(u"p"_s);
        if (!path.startsWith(uploadsPrefix) || path.contains(u".."))
            return Reply::error(404, u"Fișierul nu există."_s);
        const std::optional<QImage> image = m_store.picture(path.mid(uploadsPrefix.size()));
        if (!image)
            return Reply::error(404, u"Fișierul nu există."_s);
        return imageReply(jpeg(image->scaledToWidth(width, Qt::SmoothTransformation)));
    }

    void addPhotoRoute(const QString& path)
    {
        const QString name = path.mid(uploadsPrefix.size());
        m_server.addPathHandler(u'/' + path, Method::Get, [this, name](RequestContext& ctx) { return upload(ctx, name); });
    }

private:
    DevServer& m_server;
    Store m_store;
};

} // namespace

void registerExerciseHandlers(DevServer& server)
{
    auto h = std::make_shared<Handlers>(server);
    server.addHandler(u"exercises_list"_s, Method::Get, Access::Session, [h](RequestContext& c) { return h->list(c); });
    server.addHandler(u"exercise_favorite_toggle"_s, Method::Post, Access::Session,
                      [h](RequestContext& c) { return h->toggleFavourite(c); });
    server.addHandler(u"custom_exercise_create"_s, Method::Post, Access::Session,
                      [h](RequestContext& c) { return h->save(c, true); });
    server.addHandler(u"custom_exercise_update"_s, Method::Post, Access::Session,
                      [h](RequestContext& c) { return h->save(c, false); });
    server.addHandler(u"custom_exercise_delete"_s, Method::Post, Access::Session,
                      [h](RequestContext& c) { return h->remove(c); });
    server.addPathHandler(u"/thumb.php"_s, Method::Get, [h](RequestContext& c) { return h->thumbnail(c); });
    // Paths are matched exactly: one route per picture of the starting library, and one per
    // photo as it is uploaded.
    Store initial;
    initial.reset();
    for (const Exercise& e : initial.exercises) {
        if (!e.image.isNull())
            h->addPhotoRoute(e.image.mid(e.image.indexOf(uploadsPrefix)));
    }
}

} // namespace ztl::dev
