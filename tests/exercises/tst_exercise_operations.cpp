/*
 * Checks the functions behind deleting an exercise, starring it and uploading the form, at three
 * levels. The reply readers take raw bytes and return a failure text or nothing. The two calls go
 * through the test server, which records what was sent, and hand their outcome to a callback. The
 * upload builders send nothing, so their returned action, fields and photo part are examined
 * directly.
 */
#include "exercises/exercise_operations.h"
#include "platform/preference_keys.h"
#include "support/app_fixture.h"
#include "support/server/test_server.h"
#include "exercise_replies.h"

#include <QJsonDocument>
#include <QtTest>

using namespace ztl;

// Needed for the encoding column below, since QTest stores its cells as QVariant.
Q_DECLARE_METATYPE(ztl::IdEncoding)

// The exercise library's web operations: how each reply reads, then what each sends.
class TestExerciseOperations : public test::AppTestCase {
    Q_OBJECT

private slots:
    void init()
    {
        startApp();
        // Some expected texts, such as "Operația nu a reușit.", are not in any reply: the app
        // supplies them, so its language is fixed to the one the rows are written in.
        prefs->set(prefs::appLanguage, QStringLiteral("ro"));
    }
    void cleanup() { stopApp(); }

    // Every screen's delete reads its reply here: the rows the three screens' readers had.
    void deleteReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("failure"); // empty: success
        // An object passes unless its `success` value says otherwise. A missing key is no refusal,
        // which is why this row and the empty object succeed.
        QTest::newRow("texts") << QByteArray("{\"status\":\"deleted\",\"id\":\"5\"}") << "";
        QTest::newRow("success true") << QByteArray("{\"success\":true}") << "";
        QTest::newRow("success as text") << QByteArray("{\"success\":\"1\"}") << "";
        QTest::newRow("non-text values") << QByteArray("{\"success\":1,\"id\":5}") << "";
        QTest::newRow("empty object") << QByteArray("{}") << "";
        QTest::newRow("no success key") << QByteArray("{\"deleted\":1}") << "";
        // Null is read like a missing key, not like false.
        QTest::newRow("success null") << QByteArray("{\"success\":null}") << "";
        QTest::newRow("a message without a refusal") << QByteArray("{\"message\":\"ok\"}") << "";
        // The refusal text may come under `error` or under `message`.
        QTest::newRow("success false with error") << QByteArray("{\"success\":false,\"error\":\"Nu se poate.\"}") << "Nu se poate.";
        QTest::newRow("success false with message") << QByteArray("{\"success\":false,\"message\":\"E folosit.\"}") << "E folosit.";
        // A text of blanks counts as none, so the app's own sentence is shown instead of an empty
        // message.
        QTest::newRow("success false with a blank error") << QByteArray("{\"success\":false,\"error\":\" \"}")
                                                          << "Exercițiul nu a putut fi șters.";
        QTest::newRow("success false alone") << QByteArray("{\"success\":false}") << "Exercițiul nu a putut fi șters.";
        // Zero, "0" and "false" all refuse just as the boolean does.
        QTest::newRow("success 0") << QByteArray("{\"success\":0}") << "Exercițiul nu a putut fi șters.";
        QTest::newRow("success text 0") << QByteArray("{\"success\":\"0\"}") << "Exercițiul nu a putut fi șters.";
        QTest::newRow("success text false") << QByteArray("{\"success\":\"false\"}") << "Exercițiul nu a putut fi șters.";
        // Anything but a JSON object is a failure of its own kind, even with nothing in it that
        // refuses.
        QTest::newRow("array") << QByteArray("[]") << "Răspuns invalid de la server.";
        QTest::newRow("not an object") << QByteArray("[1]") << "Răspuns invalid de la server.";
        QTest::newRow("not json") << QByteArray("ok") << "Răspuns invalid de la server.";
        QTest::newRow("html") << QByteArray("<html>") << "Răspuns invalid de la server.";
    }
    void deleteReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, failure);
        // No failure is compared as an empty string, which matches the empty cells of the success
        // rows.
        QCOMPARE(customExerciseDeleteFailure(reply).value_or(QString()), failure);
    }

    // The star tolerates any body but a refusal.
    void favoriteReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("failure");
        QTest::newRow("success true") << QByteArray("{\"success\":true}") << "";
        QTest::newRow("no success key") << QByteArray("{\"deleted\":1}") << "";
        QTest::newRow("success text") << QByteArray("{\"success\":\"1\"}") << "";
        QTest::newRow("success false with error") << QByteArray("{\"success\":false,\"error\":\"Nu poți\"}") << "Nu poți";
        QTest::newRow("success zero") << QByteArray("{\"success\":0}") << "Operația nu a reușit.";
        // The same bytes fail a delete with "Răspuns invalid de la server."; for the star they
        // count as success.
        QTest::newRow("not an object, tolerated") << QByteArray("ok") << "";
        QTest::newRow("array, tolerated") << QByteArray("[1]") << "";
    }
    void favoriteReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, failure);
        QCOMPARE(favoriteToggleFailure(reply).value_or(QString()), failure);
    }

    // What goes on the wire and what comes back to the screen, status failures included.
    void changesOnTheWire_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<IdEncoding>("encoding");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failure");
        // The pair of rows from here sends the same id in both encodings: 77 as a JSON number,
        // then "77" as text.
        QTest::newRow("delete as number") << "custom_exercise_delete" << IdEncoding::Number << 200
                                          << QByteArray("{\"success\":true}") << QByteArray("{\"id\":77}") << "";
        QTest::newRow("delete as text") << "custom_exercise_delete" << IdEncoding::Text << 200
                                        << QByteArray("{\"success\":true}") << QByteArray("{\"id\":\"77\"}") << "";
        QTest::newRow("delete refused") << "custom_exercise_delete" << IdEncoding::Number << 200
                                        << QByteArray("{\"success\":false,\"error\":\"Folosit\"}")
                                        << QByteArray("{\"id\":77}") << "Folosit";
        // Here the status is the failure, and the text still comes from the body's `error`.
        QTest::newRow("delete not found") << "custom_exercise_delete" << IdEncoding::Number << 404
                                          << QByteArray("{\"error\":\"Exercițiul nu există.\"}")
                                          << QByteArray("{\"id\":77}") << "Exercițiul nu există.";
        // The star sends its id under `exercise_id`, as text, and succeeds even though "ok" is not
        // JSON.
        QTest::newRow("star") << "exercise_favorite_toggle" << IdEncoding::Text << 200 << QByteArray("ok")
                              << QByteArray("{\"exercise_id\":\"77\"}") << "";
        QTest::newRow("star refused") << "exercise_favorite_toggle" << IdEncoding::Text << 200
                                      << QByteArray("{\"success\":false}") << QByteArray("{\"exercise_id\":\"77\"}")
                                      << "Operația nu a reușit.";
    }
    // Sends one change for id 77, waits for the callback, then checks the recorded request before
    // the result.
    void changesOnTheWire()
    {
        QFETCH(QString, action);
        QFETCH(IdEncoding, encoding);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        test::replyWith(*server, action, status, reply);
        std::optional<ChangeResult> outcome;
        // Fills the local `outcome`, which stays empty until the reply has been read; the
        // QTRY_VERIFY below waits for exactly that.
        const auto done = [&](ChangeResult r) { outcome = r; };
        if (action == "custom_exercise_delete")
            customExerciseDelete(*api, 77, encoding, this, done);
        else
            exerciseFavoriteToggle(*api, 77, this, done);
        QTRY_VERIFY(outcome);
        const auto sent = server->requests(action);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, "POST");
        // Compared as parsed objects, so spacing and key order do not matter, while 77 and "77"
        // still differ.
        QCOMPARE(sent.first().json(), QJsonDocument::fromJson(body).object());
        // A value means success. error() is read only after this check, and only in rows that
        // expect a failure.
        QCOMPARE(outcome->has_value(), failure.isEmpty());
        if (!failure.isEmpty())
            QCOMPARE(outcome->error(), failure);
    }

    // A create and an update carry the action, the fields and the photo part the form asks for.
    void uploadForms_data()
    {
        QTest::addColumn<bool>("update");
        QTest::addColumn<bool>("removePhoto");
        QTest::addColumn<bool>("photo");
        QTest::addColumn<QString>("action");
        // The keys are compared as a list, so their order is part of what is checked.
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("create") << false << false << false << "custom_exercise_create"
                                << QStringList{"name", "muscle_group", "equipment", "description"};
        // The same keys as without a photo: the picture travels in the separate file part, not
        // among the fields.
        QTest::newRow("create with photo") << false << false << true << "custom_exercise_create"
                                           << QStringList{"name", "muscle_group", "equipment", "description"};
        QTest::newRow("update") << true << false << false << "custom_exercise_update"
                                << QStringList{"name", "muscle_group", "equipment", "description", "id"};
        // `remove_photo` is added when asked for; the plain update above has no such key at all.
        QTest::newRow("update removing the photo")
            << true << true << false << "custom_exercise_update"
            << QStringList{"name", "muscle_group", "equipment", "description", "id", "remove_photo"};
    }
    // Builds the upload and inspects it without a server. The update rows use id 9.
    void uploadForms()
    {
        QFETCH(bool, update);
        QFETCH(bool, removePhoto);
        QFETCH(bool, photo);
        QFETCH(QString, action);
        QFETCH(QStringList, keys);
        const CustomExerciseFields fields{"Ramat", "BACK", "bandă", "încet"};
        // These bytes are no real image. They must come back unchanged, so the builder does not
        // decode or convert them.
        const std::optional<QByteArray> jpeg = photo ? std::optional(QByteArray("jpeg")) : std::nullopt;
        const CustomExerciseUpload upload =
            update ? customExerciseUpdateForm(9, fields, removePhoto, jpeg) : customExerciseCreateForm(fields, jpeg);
        QCOMPARE(upload.action, action);
        QStringList sentKeys;
        for (const auto& [key, value] : upload.fields)
            sentKeys.append(key);
        QCOMPARE(sentKeys, keys);
        // Fields are read by position: index 1 is the muscle group, and index 4 is the id, which
        // exists for an update alone and is sent as the text "9".
        QCOMPARE(upload.fields.at(1).second, "BACK");
        if (update)
            QCOMPARE(upload.fields.at(4).second, "9");
        // The file part's name and data go together: both are set with a photo and both absent
        // without one.
        QCOMPARE(upload.fileField, photo ? std::optional<QString>("photo") : std::nullopt);
        QCOMPARE(upload.fileData, jpeg);
    }
};

QTEST_MAIN(TestExerciseOperations)
#include "tst_exercise_operations.moc"
