/*
 * Starts a development server and talks to it over real HTTP, checking the exercise library: the
 * list format, access rules, favourites, creating, changing and deleting personal exercises, and
 * their photos and thumbnails. Qt Test calls init() before each test function and each data row,
 * so each one meets a new server with the sample data and fixed counts such as "four own
 * exercises" hold. A test usually takes a client from signedIn(), reads the list, sends one change
 * and reads the list again, because the second reading shows what was stored. The client keeps the
 * session cookies and the CSRF token between requests, so signing in has to come first. Small
 * helpers pick records out of the list and check JSON types.
 */
#include "support/server/test_server.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <memory>

using namespace ztl;

namespace {

// Outcome of one request. The status stays 0 when no HTTP response arrived, for example after an
// abort, so a comparison with a real status fails then.
struct Answer {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    // Returned const on purpose: indexing the temporary then picks the read-only operator, which
    // gives Undefined for a missing key instead of inserting it and handing back a reference into
    // the temporary. A body that does not parse, or is not an object, gives an empty object.
    const QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    const QJsonArray array() const { return QJsonDocument::fromJson(body).array(); }
};

// The defaults describe an ordinary JPEG upload, so a test need only set `data`. The type is a
// claim sent along with the bytes and is not derived from them.
struct FilePart {
    QByteArray name = "photo";
    QByteArray fileName = "photo.jpg";
    QByteArray type = "image/jpeg";
    QByteArray data;
};

// Encodes a picture of one colour in memory. Callers keep the bytes and compare them with what the
// server later returns, so encode once and reuse the result.
QByteArray jpegOf(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// One client is one session: the cookies live in the network manager, the token in `csrf`. Two
// objects can therefore be signed in to different accounts at the same time without disturbing
// each other.
class Http {
public:
    explicit Http(QUrl base) : m_base(std::move(base)) {}

    // Goes out as a header with every request while it is not empty. login() fills it; clearing it
    // afterwards leaves a client with a valid session but no token.
    QByteArray csrf;

    // Makes the asynchronous network call look synchronous: it sends, runs the event loop until
    // the reply is finished, then copies out everything a test needs. Empty `body` and `type` suit
    // a GET.
    Answer send(const QByteArray& method, const QString& target, const QByteArray& body, const QByteArray& type)
    {
        // Base and target are joined as text, so the target may carry its own query. Strict
        // parsing does not repair bad characters, so callers must percent-encode whatever needs
        // it.
        QNetworkRequest request(QUrl(m_base.toString() + target, QUrl::StrictMode));
        // Shorter than the 15 seconds waited below, so a stalled transfer normally ends by itself
        // and the abort is only the last resort.
        request.setTransferTimeout(10000);
        if (!csrf.isEmpty())
            request.setRawHeader("X-CSRF-Token", csrf);
        if (!type.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, type);
        QNetworkReply* reply = m_nam->sendCustomRequest(request, method, body);
        // The reply can only make progress while this thread handles events, which qWaitFor does;
        // a plain sleep would never see it finish.
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 15000))
            reply->abort();
        Answer answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = reply->readAll();
        answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        reply->deleteLater();
        return answer;
    }
    Answer get(const QString& target) { return send("GET", target, {}, {}); }
    Answer list() { return get("/api.php?action=exercises_list"); }
    Answer post(const QString& action, const QJsonObject& body)
    {
        return send("POST", "/api.php?action=" + action, QJsonDocument(body).toJson(QJsonDocument::Compact),
                    "application/json");
    }
    // Encoded by hand, so that the server's reading is checked against the format, not against
    // the client's encoder. `quoted` sends the boundary parameter in quotes.
    Answer multipart(const QString& action, const QList<std::pair<QByteArray, QByteArray>>& fields,
                     const std::optional<FilePart>& file = {}, bool quoted = false)
    {
        // A quoted boundary may hold ";" and blanks.
        const QByteArray boundary = quoted ? "----ztl;b=7 x" : "ZTLPLAIN";
        // The format lets text stand before the first delimiter and has readers skip it. Sending
        // some checks that the server looks for the delimiter instead of expecting it at byte 0.
        QByteArray body = "preamble to ignore\r\n";
        // The line break after a value belongs to the next delimiter, not to the value: name=X
        // goes out as "X\r\n--ZTLPLAIN", and the server must read "X". Names and values are
        // inserted unescaped, so a name must not contain quotes or line breaks.
        for (const auto& [name, value] : fields)
            body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value
                + "\r\n";
        if (file)
            body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + file->name + "\"; filename=\""
                + file->fileName + "\"\r\nContent-Type: " + file->type + "\r\n\r\n" + file->data + "\r\n";
        // The two extra dashes mark the end of the body; without them the last part would not be
        // properly closed.
        body += "--" + boundary + "--\r\n";
        // The charset stands after the boundary in one form and before it in the other, so the
        // boundary has to be found in both places. In the quoted form, cutting the header at every
        // ";" would break "----ztl;b=7 x" after "----ztl".
        const QByteArray type = quoted ? "multipart/form-data; boundary=\"" + boundary + "\"; charset=utf-8"
                                       : "multipart/form-data; charset=utf-8; boundary=" + boundary;
        return send("POST", "/api.php?action=" + action, body, type);
    }
    // Signs in and keeps the token for later requests; the session cookie stays in the network
    // manager. The access type is "trainer" for all accounts, the client account included. An
    // answer without a token leaves `csrf` empty.
    bool login(const test::sample::Credentials& account)
    {
        const Answer answer = post("auth_login", {{"email", account.email},
                                                  {"password", account.password},
                                                  {"access_type", "trainer"}});
        csrf = answer.json()["csrf_token"].toString().toLatin1();
        return answer.status == 200;
    }

private:
    QUrl m_base;
    // Held by pointer because a QObject cannot be moved, while Http objects are returned by value.
    // The default cookie jar inside it carries the session.
    std::unique_ptr<QNetworkAccessManager> m_nam = std::make_unique<QNetworkAccessManager>();
};

// Gives an empty object when the id is not in the list, so callers can test for absence with
// isEmpty(). toInteger() reads anything but a whole number as 0, so 0 is no useful id to ask for.
QJsonObject byId(const QJsonArray& list, qint64 id)
{
    for (const QJsonValue& v : list) {
        if (v["id"].toInteger() == id)
            return v.toObject();
    }
    return {};
}

// A personal exercise is recognised by having the "user_id" key at all, whatever its value. The
// order of the list is kept, which the create test relies on when it takes the last entry as the
// new one.
QList<QJsonObject> own(const QJsonArray& list)
{
    QList<QJsonObject> out;
    for (const QJsonValue& v : list) {
        if (v.toObject().contains("user_id"))
            out.append(v.toObject());
    }
    return out;
}

// First personal exercise with a photo, or an empty object if there is none. Looking it up spares
// the tests from fixing an id or a file name.
QJsonObject ownWithPhoto(const QJsonArray& list)
{
    for (const QJsonObject& o : own(list)) {
        if (o["image_url"].isString())
            return o;
    }
    return {};
}

// The emptiness check matters: all_of is true for an empty range, so an unreadable answer, which
// parses to an empty object, would otherwise pass.
bool allTexts(const QJsonObject& o)
{
    return !o.isEmpty() && std::all_of(o.begin(), o.end(), [](const QJsonValue& v) { return v.isString(); });
}

// toInteger() gives 0 for a number with a fraction, so 5001.5 is compared with 0 and fails, while
// 5001 equals itself. The text "5001" fails already at isDouble().
bool isIntegral(const QJsonValue& v)
{
    return v.isDouble() && v.toDouble() == double(v.toInteger());
}

} // namespace

class TestDevServerExercises : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestServer> m_server;
    // Hands out a client that is certainly signed in. QVERIFY cannot be used here, since it leaves
    // with a plain `return` and this function returns a value; qFatal ends the whole run instead.
    Http signedIn(const test::sample::Credentials& account = test::sample::trainer)
    {
        Http http(m_server->baseUrl());
        if (!http.login(account))
            qFatal("sign-in failed");
        return http;
    }
    // The dispatcher's refusal of a body it could not read: a multipart body answered so never
    // reached its handler.
    static bool multipartBlocked(const Answer& a)
    {
        return a.status == 400 && a.json()["error"].toString() == QStringLiteral("Cerere invalidă.");
    }

private slots:
    // Runs before each test function and each data row, so an exercise deleted or created in one
    // row is not seen by the next.
    void init() { m_server = std::make_unique<test::TestServer>(); }
    void cleanup() { m_server.reset(); }

    // Checks the JSON type of each field in each record, not only its value, since a client may
    // read 1, "1" and true differently.
    void listRecordsKeepTheWireTypes()
    {
        Http http = signedIn();
        const Answer answer = http.list();
        QCOMPARE(answer.status, 200);
        const QJsonArray list = answer.array();
        QVERIFY2(list.size() >= 300, qPrintable(QString::number(list.size())));
        const QRegularExpression dateTime("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$");
        const QStringList textKeys{"name", "name_en", "muscle_group", "equipment_name", "equipment_text",
                                   "description", "instructions", "description_en", "instructions_en",
                                   "image_url", "video_url", "last_used_at"};
        QSet<qint64> ids;
        for (const QJsonValue& v : list) {
            // A const object gives Undefined for a missing key, which is neither text nor null.
            // The checks below therefore also demand that the keys are present.
            const QJsonObject o = v.toObject();
            QVERIFY(isIntegral(o["id"]));
            QVERIFY2(!ids.contains(o["id"].toInteger()), "duplicate id");
            ids.insert(o["id"].toInteger());
            // The flags must be the numbers 0 or 1. A JSON true or false compares unequal to both
            // and fails.
            for (const char* flag : {"is_favorite", "is_base", "is_system"})
                QVERIFY2(o[flag] == QJsonValue(0) || o[flag] == QJsonValue(1), flag);
            QVERIFY(isIntegral(o["usage_count"]));
            QVERIFY(o["equipment_id"].isNull() || isIntegral(o["equipment_id"]));
            for (const QString& key : textKeys)
                QVERIFY2(o[key].isString() || o[key].isNull(), qPrintable(key));
            // Null and an empty text both turn into an empty string here and are accepted;
            // anything else must match the full date and time pattern.
            const QString last = o["last_used_at"].toString();
            QVERIFY2(last.isEmpty() || dateTime.match(last).hasMatch(), qPrintable(last));
            // Two forms are allowed: a path relative to the server, or a full address on this same
            // server. Null counts as "no picture".
            const QString image = o["image_url"].toString();
            QVERIFY2(image.isEmpty() || image.startsWith("uploads/exercises/")
                         || image.startsWith(m_server->baseUrlText() + "/uploads/exercises/"),
                     qPrintable(image));
            if (o.contains("user_id"))
                QCOMPARE(o["user_id"].toInteger(), test::sample::trainer.id);
        }
    }

    // What the screens need to find in the library to show every one of their cases.
    void libraryCoversTheScreensCases_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value"); // Undefined: the key is absent
        for (const char* code : {"CHEST", "BACK", "SHOULDERS", "BICEPS", "TRICEPS", "CVADRICEPS", "FEMURALI",
                                 "GLUTES", "GAMBE", "ABS", "TRAPEZ", "ANTEBRATE", "FULL_BODY", "LEGS", "CALVES",
                                 "ABDOMEN", "FESIERI"})
            QTest::newRow(code) << "muscle_group" << QJsonValue(code);
        // Null and the empty text are separate rows because they are different JSON values and a
        // screen has to cope with both. The same holds for "never used" and "used, empty date"
        // below.
        QTest::newRow("no muscle group") << "muscle_group" << QJsonValue(QJsonValue::Null);
        QTest::newRow("empty muscle group") << "muscle_group" << QJsonValue("");
        QTest::newRow("favourite") << "is_favorite" << QJsonValue(1);
        QTest::newRow("not base") << "is_base" << QJsonValue(0);
        QTest::newRow("never used") << "last_used_at" << QJsonValue(QJsonValue::Null);
        QTest::newRow("used, empty date") << "last_used_at" << QJsonValue("");
        QTest::newRow("no picture") << "image_url" << QJsonValue(QJsonValue::Null);
        QTest::newRow("list of equipment") << "equipment_text" << QJsonValue("Barbell, Bench");
        QTest::newRow("equipment by name") << "equipment_name" << QJsonValue("Smith Machine");
        QTest::newRow("diacritics") << "name" << QJsonValue("Împins la piept cu bandă elastică");
        QTest::newRow("English name") << "name_en" << QJsonValue("Band Chest Press");
        QTest::newRow("blank English instructions") << "instructions_en" << QJsonValue("   ");
    }
    // One matching record is enough for a row. The match is exact in type and text, so the three
    // blanks of "blank English instructions" must arrive untrimmed.
    void libraryCoversTheScreensCases()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        Http http = signedIn();
        const QJsonArray list = http.list().array();
        const bool found = std::any_of(list.begin(), list.end(), [&](const QJsonValue& v) {
            return v.toObject().contains(key) && v[key] == value;
        });
        QVERIFY(found);
    }

    void everyEquipmentNameIsOfTheLabelTable()
    {
        const QSet<QString> names{"Barbell", "Dumbbell", "Cable Machine", "Machine", "Bodyweight",
                                  "Resistance Band", "Smith Machine", "EZ Bar", "Exercise Ball", "Medicine Ball",
                                  "Landmine", "Gymnastic Rings", "Pull-Up Bar", "Bench", "Plyo Box", "Sandbag",
                                  "Tire", "Ski Erg", "Air Bike", "Weight Plate", "Parallel Bars", "Towel",
                                  "Weighted Vest"};
        Http http = signedIn();
        for (const QJsonValue& v : http.list().array()) {
            // Records whose name is null are passed over; only a name that is given must be one of
            // the table.
            if (v["equipment_name"].isString())
                QVERIFY2(names.contains(v["equipment_name"].toString()), qPrintable(v["equipment_name"].toString()));
        }
    }

    void personalExercisesBelongToTheirOwner_data()
    {
        // The number is an index into the `accounts` array of the test below, so the rows and that
        // array must be kept in the same order.
        QTest::addColumn<int>("account");
        QTest::addColumn<int>("ownCount");
        QTest::newRow("trainer") << 0 << 4;
        QTest::newRow("solo") << 1 << 1;
        QTest::newRow("second trainer") << 2 << 1;
        QTest::newRow("client") << 3 << 0;
    }
    // Each account sees exactly its own personal exercises: both the count and the owner of each
    // record are compared, so a foreign exercise in the list fails the test.
    void personalExercisesBelongToTheirOwner()
    {
        QFETCH(int, account);
        QFETCH(int, ownCount);
        using namespace test::sample;
        const Credentials accounts[] = {trainer, solo, trainer2, client};
        Http http = signedIn(accounts[account]);
        const QList<QJsonObject> mine = own(http.list().array());
        QCOMPARE(mine.size(), ownCount);
        for (const QJsonObject& o : mine) {
            QCOMPARE(o["user_id"].toInteger(), accounts[account].id);
            QCOMPARE(o["is_base"], QJsonValue(0));
        }
    }

    void accessRules_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("session");
        QTest::addColumn<int>("status");
        // 401 stands for no session, 403 for a session without the token. The rows without a
        // session send no token either and still expect 401, so the session has to be judged
        // first.
        QTest::newRow("list, no session") << "exercises_list" << false << 401;
        for (const char* action : {"exercise_favorite_toggle", "custom_exercise_create", "custom_exercise_update",
                                   "custom_exercise_delete"}) {
            QTest::addRow("%s, no session", action) << action << false << 401;
            QTest::addRow("%s, no CSRF token", action) << action << true << 403;
        }
    }
    void accessRules()
    {
        QFETCH(QString, action);
        QFETCH(bool, session);
        QFETCH(int, status);
        Http http(m_server->baseUrl());
        // Signing in fills the token, so it must be cleared after this step and not before. The
        // cookies stay, which leaves exactly the "session, no token" case.
        if (session)
            QVERIFY(http.login(test::sample::trainer));
        http.csrf.clear();
        // The changing actions all get the same multipart body, even those that other tests call
        // with JSON, because the expected refusal depends on session and token alone.
        const Answer answer = action == "exercises_list"
            ? http.list()
            : http.multipart(action, {{"id", "5001"}, {"name", "X"}}, FilePart{.data = jpegOf(8, 8, Qt::red)});
        QCOMPARE(answer.status, status);
        // Works in both directions: a 403 must mention CSRF, and a 401 must not.
        QCOMPARE(answer.json()["error"].toString().contains("CSRF"), status == 403);
    }

    void favouriteToggleFlips_data()
    {
        QTest::addColumn<QJsonValue>("id");
        QTest::addColumn<int>("status");
        QTest::newRow("favourite, as text") << QJsonValue("17") << 200;
        QTest::newRow("not favourite, as text") << QJsonValue("2") << 200;
        QTest::newRow("own exercise") << QJsonValue("5002") << 200;
        QTest::newRow("unknown") << QJsonValue("99999") << 404;
        // Answered like an unknown id, with 404. Updating or deleting the same exercise gives 403
        // instead.
        QTest::newRow("another user's exercise") << QJsonValue("5006") << 404;
        QTest::newRow("not a number") << QJsonValue("abc") << 400;
        QTest::newRow("missing") << QJsonValue() << 400;
    }
    // Toggles twice and reads the list after each call: the first must flip the flag, the second
    // must bring back the starting state. Rows that expect a refusal stop after the status.
    void favouriteToggleFlips()
    {
        QFETCH(QJsonValue, id);
        QFETCH(int, status);
        Http http = signedIn();
        // Only used to find the record in the list; the request sends `id` as the row gives it.
        // Text such as "abc" becomes 0 here.
        const qint64 numeric = id.toString().toLongLong();
        const QJsonValue before = byId(http.list().array(), numeric)["is_favorite"];

        QJsonObject body;
        if (!id.isUndefined())
            body.insert("exercise_id", id);
        const Answer first = http.post("exercise_favorite_toggle", body);
        QCOMPARE(first.status, status);
        if (status != 200)
            return;
        QVERIFY2(allTexts(first.json()), first.body.constData());
        const QJsonValue after = byId(http.list().array(), numeric)["is_favorite"];
        // 1 minus the old flag is the flipped one: 1 becomes 0 and 0 becomes 1.
        QCOMPARE(after.toInt(), 1 - before.toInt());
        // The toggle answers with texts while the list holds numbers, so the list's 0 is turned
        // into "0" before comparing.
        QCOMPARE(first.json()["is_favorite"].toString(), QString::number(after.toInt()));

        // Per account: the second trainer still sees the starting state.
        Http other = signedIn(test::sample::trainer2);
        // The personal exercise 5002 is not in the second trainer's list, so there would be
        // nothing to compare. Library ids lie below 5000 and are visible to both.
        if (numeric < 5000)
            QCOMPARE(byId(other.list().array(), numeric)["is_favorite"], before);

        QCOMPARE(http.post("exercise_favorite_toggle", body).status, 200);
        QCOMPARE(byId(http.list().array(), numeric)["is_favorite"], before);
    }

    void createStoresFieldsAndPhoto_data()
    {
        QTest::addColumn<bool>("withPhoto");
        QTest::addColumn<bool>("quotedBoundary");
        QTest::newRow("with photo") << true << false;
        QTest::newRow("without photo") << false << false;
        QTest::newRow("quoted boundary") << true << true;
    }
    // Creates an exercise, finds it again in the list and, if a photo went along, downloads that
    // too. Name and equipment are sent with outer blanks and must come back trimmed; the
    // description must come back untouched.
    void createStoresFieldsAndPhoto()
    {
        QFETCH(bool, withPhoto);
        QFETCH(bool, quotedBoundary);
        Http http = signedIn();
        const QByteArray photo = jpegOf(300, 200, Qt::darkGreen);
        std::optional<FilePart> file;
        if (withPhoto)
            file = FilePart{.data = photo};
        // A description with a line that looks like a delimiter of another boundary.
        const QByteArray description = "  Pași:\r\n--altceva\r\nrepetă  ";
        const Answer answer = http.multipart("custom_exercise_create",
                                             {{"name", "  Fandări cu săritură\t"},
                                              {"muscle_group", "FESIERI"},
                                              {"equipment", " Bancă, Prosop "},
                                              {"description", description}},
                                             file, quotedBoundary);
        QVERIFY2(!multipartBlocked(answer), "the dispatcher refused the multipart body before the handler");
        QCOMPARE(answer.status, 200);

        const QList<QJsonObject> mine = own(http.list().array());
        // The trainer starts with four personal exercises, so one more makes five.
        QCOMPARE(mine.size(), 5);
        const QJsonObject created = mine.last();
        // toInteger() gives 0 for a text, so this holds only if the create answer carries the id
        // as a JSON number.
        QCOMPARE(created["id"].toInteger(), answer.json()["id"].toInteger());
        QCOMPARE(created["user_id"].toInteger(), test::sample::trainer.id);
        QCOMPARE(created["name"].toString(), QString("Fandări cu săritură"));
        QCOMPARE(created["muscle_group"].toString(), QString("FESIERI"));
        QCOMPARE(created["equipment_text"].toString(), QString("Bancă, Prosop"));
        // The two blanks at either end, the line breaks and the "--altceva" line must all survive.
        // A reader that ends a part at any line starting with "--" would cut the text there.
        QCOMPARE(created["description"].toString(), QString::fromUtf8(description));
        QCOMPARE(created["is_base"], QJsonValue(0));
        if (!withPhoto) {
            QVERIFY(created["image_url"].isNull());
            return;
        }
        const QString path = created["image_url"].toString();
        QVERIFY2(path.startsWith("uploads/exercises/"), qPrintable(path));
        const Answer stored = http.get("/" + path);
        QCOMPARE(stored.status, 200);
        QCOMPARE(stored.contentType, QByteArray("image/jpeg"));
        // Compared byte for byte: the photo must be stored as it was sent, without being encoded
        // again.
        QCOMPARE(stored.body, photo);
    }

    void createRefusesBadInput_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("photo");
        QTest::newRow("blank name") << QByteArray(" \t ") << QByteArray();
        // The part still claims to be "image/jpeg", so the refusal has to come from looking at the
        // bytes.
        QTest::newRow("photo that is no picture") << QByteArray("Ramat") << QByteArray("not a jpeg");
    }
    void createRefusesBadInput()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, photo);
        Http http = signedIn();
        std::optional<FilePart> file;
        if (!photo.isEmpty())
            file = FilePart{.data = photo};
        const Answer answer = http.multipart("custom_exercise_create", {{"name", name}, {"muscle_group", "BACK"}}, file);
        // Needed because the expected status is 400 as well: a body refused before the handler
        // would otherwise pass for a refused name or photo.
        QVERIFY2(!multipartBlocked(answer), "the dispatcher refused the multipart body before the handler");
        QCOMPARE(answer.status, 400);
        // Still the starting count, so a refused request has left no half-made exercise behind.
        QCOMPARE(own(http.list().array()).size(), 4);
    }

    void updateKeepsRemovesOrReplacesThePhoto_data()
    {
        QTest::addColumn<bool>("removePhoto");
        QTest::addColumn<bool>("newPhoto");
        QTest::newRow("keep") << false << false;
        QTest::newRow("remove") << true << false;
        QTest::newRow("replace") << false << true;
    }
    // Follows one exercise and its file through an update. The form fields are the same in all
    // rows; only the removal flag and the file part differ.
    void updateKeepsRemovesOrReplacesThePhoto()
    {
        QFETCH(bool, removePhoto);
        QFETCH(bool, newPhoto);
        Http http = signedIn();
        const QJsonObject before = ownWithPhoto(http.list().array());
        QVERIFY(!before.isEmpty());
        const QString oldPath = before["image_url"].toString();
        // Shows that the old photo is served at the start; without this, a later 404 would not
        // prove that the update removed it.
        QCOMPARE(http.get("/" + oldPath).status, 200);

        // Empty fields are sent, not left out. An empty equipment clears the stored text, and the
        // list then shows null.
        QList<std::pair<QByteArray, QByteArray>> fields{{"id", QByteArray::number(before["id"].toInteger())},
                                                         {"name", "Genuflexiuni noi"},
                                                         {"muscle_group", "LEGS"},
                                                         {"equipment", ""},
                                                         {"description", ""}};
        if (removePhoto)
            fields.emplaceBack("remove_photo", "1");
        const QByteArray photo = jpegOf(120, 90, Qt::blue);
        std::optional<FilePart> file;
        if (newPhoto)
            file = FilePart{.data = photo};
        const Answer answer = http.multipart("custom_exercise_update", fields, file);
        QVERIFY2(!multipartBlocked(answer), "the dispatcher refused the multipart body before the handler");
        QCOMPARE(answer.status, 200);

        const QJsonObject after = byId(http.list().array(), before["id"].toInteger());
        QCOMPARE(after["name"].toString(), QString("Genuflexiuni noi"));
        QVERIFY(after["equipment_text"].isNull());
        const QString path = after["image_url"].toString();
        if (removePhoto) {
            QVERIFY(after["image_url"].isNull());
            QCOMPARE(http.get("/" + oldPath).status, 404);
        } else if (newPhoto) {
            // A replacement must get a path of its own, and the old path must stop working, so
            // that the former photo is not left behind.
            QVERIFY(path != oldPath);
            QCOMPARE(http.get("/" + path).body, photo);
            QCOMPARE(http.get("/" + oldPath).status, 404);
        } else {
            QCOMPARE(path, oldPath);
            QCOMPARE(http.get("/" + path).status, 200);
        }
    }

    void updateOnlyOwnExercises_data()
    {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<int>("status");
        QTest::newRow("base exercise") << QByteArray("1") << 403;
        QTest::newRow("another user's exercise") << QByteArray("5006") << 403;
        QTest::newRow("unknown") << QByteArray("99999") << 404;
        // The id part is still sent, but with an empty value.
        QTest::newRow("no id") << QByteArray() << 400;
    }
    void updateOnlyOwnExercises()
    {
        QFETCH(QByteArray, id);
        QFETCH(int, status);
        Http http = signedIn();
        const Answer answer = http.multipart("custom_exercise_update", {{"id", id}, {"name", "Altul"}});
        QVERIFY2(!multipartBlocked(answer), "the dispatcher refused the multipart body before the handler");
        QCOMPARE(answer.status, status);
    }

    void deleteTakesNumberOrTextIds_data()
    {
        QTest::addColumn<QJsonValue>("id");
        QTest::addColumn<int>("status");
        QTest::newRow("number") << QJsonValue(5001) << 200;
        QTest::newRow("decimal text") << QJsonValue("5003") << 200;
        QTest::newRow("base exercise") << QJsonValue(1) << 403;
        QTest::newRow("another user's exercise") << QJsonValue("5006") << 403;
        QTest::newRow("unknown") << QJsonValue(99999) << 404;
        // Must be refused and not rounded: cutting 5001.5 down to 5001 would delete an exercise
        // that exists.
        QTest::newRow("fraction") << QJsonValue(5001.5) << 400;
        QTest::newRow("not a number") << QJsonValue("5001x") << 400;
    }
    void deleteTakesNumberOrTextIds()
    {
        QFETCH(QJsonValue, id);
        QFETCH(int, status);
        Http http = signedIn();
        // Used only to look in the list afterwards. The fraction and "5001x" both become 0 here,
        // and their rows check nothing but the status.
        const qint64 numeric = id.isString() ? id.toString().toLongLong() : id.toInteger();
        const Answer answer = http.post("custom_exercise_delete", {{"id", id}});
        QCOMPARE(answer.status, status);
        const bool present = !byId(http.list().array(), numeric).isEmpty();
        if (status == 200) {
            // Read both as texts and as an optional "success" flag: texts only, no "success".
            QVERIFY2(allTexts(answer.json()), answer.body.constData());
            QVERIFY(!answer.json().contains("success"));
            QVERIFY(!present);
            // One of the four starting exercises is gone and the other three remain.
            QCOMPARE(own(http.list().array()).size(), 3);
        } else if (status == 403 && numeric == 1) {
            QVERIFY(present);
        }
    }

    // Asks for the photo before and after the delete, so the 404 is known to come from the delete.
    // The thumbnail must vanish with it, even though it is served by a different address.
    void deletedPhotoIsNoLongerServed()
    {
        Http http = signedIn();
        const QJsonObject withPhoto = ownWithPhoto(http.list().array());
        const QString path = withPhoto["image_url"].toString();
        QCOMPARE(http.get("/" + path).status, 200);
        QCOMPARE(http.post("custom_exercise_delete", {{"id", withPhoto["id"]}}).status, 200);
        QCOMPARE(http.get("/" + path).status, 404);
        QCOMPARE(http.get("/thumb.php?p=" + path + "&w=240").status, 404);
    }

    void thumbnailsAreJpegsOfTheAskedWidth_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("width");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("height"); // 0: not checked
        // The height follows from the picture's proportions: at 4:3 a width of 240 gives 180, and
        // 52 gives 39. The portrait photo below is 3:4, so 240 gives 320.
        QTest::newRow("library picture") << "uploads/exercises/ex_1.jpg" << "240" << 200 << 180;
        QTest::newRow("library picture, small") << "uploads/exercises/ex_2.jpg" << "52" << 200 << 39;
        // An empty path tells the test to look up the photo of one of the trainer's own exercises
        // at run time.
        QTest::newRow("stored portrait photo") << "" << "240" << 200 << 320;
        QTest::newRow("exercise without picture") << "uploads/exercises/ex_5.jpg" << "240" << 404 << 0;
        QTest::newRow("unknown file") << "uploads/exercises/nope.jpg" << "240" << 404 << 0;
        QTest::newRow("outside the folder") << "uploads/other/ex_1.jpg" << "240" << 404 << 0;
        // This path leads back to ex_1.jpg, which the first row shows to exist. The 404 therefore
        // comes from the ".." itself and not from a missing file.
        QTest::newRow("climbing out") << "uploads/exercises/../exercises/ex_1.jpg" << "240" << 404 << 0;
        QTest::newRow("zero width") << "uploads/exercises/ex_1.jpg" << "0" << 400 << 0;
        QTest::newRow("width not a number") << "uploads/exercises/ex_1.jpg" << "wide" << 400 << 0;
    }
    void thumbnailsAreJpegsOfTheAskedWidth()
    {
        QFETCH(QString, path);
        QFETCH(QString, width);
        QFETCH(int, status);
        QFETCH(int, height);
        Http http = signedIn();
        if (path.isEmpty())
            path = ownWithPhoto(http.list().array())["image_url"].toString();
        // Thumbnails are loaded by the image cache, without the session.
        Http anonymous(m_server->baseUrl());
        // Slashes stay as they are and all else that needs it is encoded, because send() parses
        // the address strictly.
        const Answer answer = anonymous.get("/thumb.php?p=" + QUrl::toPercentEncoding(path, "/") + "&w=" + width);
        QCOMPARE(answer.status, status);
        if (status != 200)
            return;
        QCOMPARE(answer.contentType, QByteArray("image/jpeg"));
        // QBuffer wants a pointer to non-const data, but the reader only reads from it. `answer`
        // has to outlive the buffer, which does not copy the bytes.
        QBuffer buffer(const_cast<QByteArray*>(&answer.body));
        QImageReader reader(&buffer);
        // No format is given to the reader, so it is recognised from the content. This checks the
        // bytes themselves, independently of the content type above.
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage image = reader.read();
        QCOMPARE(image.width(), width.toInt());
        QCOMPARE(image.height(), height);
    }

    void libraryPicturesAreServedUnderTheirPath()
    {
        Http http = signedIn();
        int checked = 0;
        for (const QJsonValue& v : http.list().array()) {
            const QString path = v["image_url"].toString();
            // The counter goes up only for relative paths, as && is tested first and ||
            // afterwards. The first three are downloaded; later ones are counted but skipped,
            // which keeps the test short.
            if (!path.startsWith("uploads/") || ++checked > 3)
                continue;
            const Answer answer = http.get("/" + path);
            QCOMPARE(answer.status, 200);
            QVERIFY(!QImage::fromData(answer.body, "JPG").isNull());
        }
        // Without this the test would also pass if the list held no pictures at all.
        QVERIFY(checked >= 3);
    }

    // Deletes one of the four personal exercises, loads the sample data into the running server
    // and expects four again. Signing in anew keeps the check independent of whether the old
    // session outlives the reload.
    void reloadingDataStartsTheLibraryOver()
    {
        Http http = signedIn();
        QCOMPARE(http.post("custom_exercise_delete", {{"id", 5001}}).status, 200);
        QVERIFY(m_server->server().loadSampleData());
        Http again = signedIn();
        QCOMPARE(own(again.list().array()).size(), 4);
    }
};

// Runs the tests under a QCoreApplication: there is an event loop for the network but no display
// is needed, and QImage works without one.
QTEST_GUILESS_MAIN(TestDevServerExercises)
#include "tst_devserver_exercises.moc"
