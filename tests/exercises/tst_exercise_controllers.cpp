/*
 * Drives three screen controllers against a local test server and checks the state they hold, the
 * signals they emit and the requests they send. Before a case runs, init() starts the app fixture
 * and registers an exercises_list handler that answers from `served`; cleanup() stops it. A test
 * sets up replies, failures or delays, builds a controller and calls it. Checks placed straight
 * after the call see the state before the reply; the QTRY_ macros then run the event loop until
 * the reply has been handled. Methods ending in _data supply the rows for the method of the same
 * name.
 */
#include "exercises/custom_exercise_form_controller.h"
#include "exercises/exercise_picker_list_controller.h"
#include "exercises/trainer_exercises_controller.h"
#include "platform/preference_keys.h"
#include "support/app_fixture.h"
#include "support/server/test_server.h"
#include "exercise_replies.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace ztl;
using ztl::test::pngOf;

// QTest keeps column values as QVariant, so the enum must be a known metatype before addColumn and
// QFETCH can use it.
Q_DECLARE_METATYPE(ztl::LoadPhase)

namespace {

// Builds one record as the service would send it. With the default owner of -1 the user_id key is
// left out altogether, which is how a shared exercise differs here from a personal one.
QJsonObject exerciseJson(qint64 id, const char* name, qint64 owner = -1)
{
    QJsonObject o{{"id", id}, {"name", QString::fromUtf8(name)}, {"is_base", 1}};
    // An owner of 0 is still written; a negative one means no owner.
    if (owner >= 0)
        o.insert("user_id", owner);
    return o;
}

// Goes through the same JSON parsing as a served record. The result is dereferenced without a
// check, so the JSON built above must stay something fromJson() accepts.
LibraryExercise exercise(qint64 id, const char* name, qint64 owner = -1)
{
    return *LibraryExercise::fromJson(exerciseJson(id, name, owner));
}

// Keeps order and duplicates, so comparing the result also checks how the controller sorted or
// filtered its list.
QList<qint64> ids(const QList<LibraryExercise>& list)
{
    QList<qint64> out;
    for (const auto& e : list)
        out.append(e.id);
    return out;
}


} // namespace

// The controllers of the exercise screens, without widgets, against the local web service.
class TestExerciseControllers : public test::AppTestCase {
    Q_OBJECT

    QJsonArray served;

private slots:
    // Runs before each test function and again before each data row, so no state carries over.
    // startApp() comes first because the lines after it use the preferences and the server.
    void init()
    {
        startApp();
        prefs->set(prefs::appLanguage, QStringLiteral("ro"));
        // The first two have no owner and the third belongs to user 1. The tab test relies on this
        // split: 1 and 2 on the first tab, 10 on the second.
        served = {exerciseJson(1, "Împins"), exerciseJson(2, "Fandări"), exerciseJson(10, "Al meu", 1)};
        (*server)->addHandler("exercises_list", dev::Method::Get, dev::Access::Public, [this](dev::RequestContext&) {
            dev::Reply r;
            r.body = QJsonDocument(served).toJson(QJsonDocument::Compact);
            return r;
        });
    }
    void cleanup() { stopApp(); }

    // --- The trainer's tab ---

    // The first load, a failed one, a retry and a failed refresh.
    void trainerLoadPhases_data()
    {
        QTest::addColumn<QList<int>>("statuses"); // one per load in turn
        QTest::addColumn<LoadPhase>("phase");
        QTest::addColumn<int>("records");
        QTest::addColumn<bool>("error");
        QTest::newRow("loaded") << QList<int>{200} << LoadPhase::Ready << 3 << false;
        QTest::newRow("failed") << QList<int>{500} << LoadPhase::Failed << 0 << true;
        QTest::newRow("retried") << QList<int>{500, 200} << LoadPhase::Ready << 3 << false;
        // The first load brings three records and the second fails. The phase ends as Failed with
        // an error, yet the three records remain, so Failed does not imply an empty list.
        QTest::newRow("failed refresh keeps the list") << QList<int>{200, 500} << LoadPhase::Failed << 3 << true;
    }
    // Runs one load per listed status on the same controller, checking the state right after the
    // call and again after the reply. The row's last three columns describe the state after the
    // final load.
    void trainerLoadPhases()
    {
        QFETCH(QList<int>, statuses);
        QFETCH(LoadPhase, phase);
        QFETCH(int, records);
        QFETCH(bool, error);
        // Locals are destroyed in reverse order, so the screen is still there when the controller
        // goes.
        QObject screen;
        TrainerExercisesController controller(*api, &screen);
        QCOMPARE(controller.state().phase, LoadPhase::Loading);
        QSignalSpy changed(&controller, &TrainerExercisesController::changed);
        for (qsizetype i = 0; i < statuses.size(); ++i) {
            // A 200 needs no setup because the handler from init() answers it. A failure set with
            // failNext() covers a single request, which is what lets {500, 200} succeed on its
            // second load.
            if (statuses[i] != 200)
                (*server)->failNext("exercises_list", statuses[i], "{\"error\":\"Baza de date nu răspunde.\"}");
            // Read before load(), which may change the phase at once. For {500, 200} the second
            // pass starts at Failed and must show Ready as soon as load() returns, with the old
            // error cleared.
            const LoadPhase before = controller.state().phase;
            controller.load();
            // A retry leaves the failure at once; the spinner is only for the first load.
            QCOMPARE(controller.state().phase, before == LoadPhase::Loading ? LoadPhase::Loading : LoadPhase::Ready);
            QVERIFY(!controller.state().error);
            // One change as the load starts, one with its reply.
            QTRY_COMPARE(changed.size(), 2 * (i + 1));
            QCOMPARE(controller.state().error.has_value(), statuses[i] != 200);
        }
        QCOMPARE(controller.state().phase, phase);
        QCOMPARE(controller.state().exercises.size(), records);
        QCOMPARE(controller.state().error.has_value(), error);
        if (error)
            QCOMPARE(*controller.state().error, QString("Baza de date nu răspunde."));
    }

    // Follows one controller through tab and search changes after a single load; the results are
    // computed from the list already held.
    void trainerTabsAndSearch()
    {
        TrainerExercisesController controller(*api, nullptr);
        controller.load();
        QTRY_COMPARE(controller.state().phase, LoadPhase::Ready);
        QCOMPARE(ids(controller.tabExercises()), (QList<qint64>{1, 2}));
        // Blanks alone do not count as a search.
        controller.setSearch("  ");
        QVERIFY(!controller.searching());
        controller.setSearch("FAND");
        QVERIFY(controller.searching());
        QCOMPARE(ids(controller.searchResults()), (QList<qint64>{2}));
        // The query survives the tab change. "FAND" is now matched against the second tab, whose
        // one exercise is "Al meu", so nothing is found.
        controller.setTab(1);
        QCOMPARE(ids(controller.searchResults()), QList<qint64>{});
        controller.setSearch("");
        QCOMPARE(ids(controller.tabExercises()), (QList<qint64>{10}));
    }

    void trainerDelete_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failure");
        QTest::newRow("deleted") << 200 << QByteArray("{\"success\":true}") << "";
        // A refusal arrives with status 200, so the body has to be read before the row may leave
        // the list.
        QTest::newRow("refused") << 200 << QByteArray("{\"success\":false,\"error\":\"E folosit.\"}") << "E folosit.";
        QTest::newRow("gone") << 404 << QByteArray("{\"error\":\"Exercițiul nu există.\"}") << "Exercițiul nu există.";
    }
    // Deletes the personal exercise 10 and follows it through the `deleting` set, which holds the
    // id from the call until the reply is handled, whatever the outcome.
    void trainerDelete()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        test::replyWith(*server, "custom_exercise_delete", status, body);
        TrainerExercisesController controller(*api, nullptr);
        controller.load();
        QTRY_COMPARE(controller.state().exercises.size(), 3);
        QSignalSpy failed(&controller, &TrainerExercisesController::deleteFailed);
        controller.deleteExercise(10);
        QVERIFY(controller.state().deleting.contains(10));
        QTRY_VERIFY(controller.state().deleting.isEmpty());
        // toInteger() returns 0 for a JSON string, so this also shows that the id is sent as a
        // number.
        QCOMPARE(server->requests("custom_exercise_delete").first().json().value("id").toInteger(), 10);
        // On failure the list must still hold all three, since a row is taken out only once the
        // server has agreed.
        QCOMPARE(ids(controller.state().exercises), failure.isEmpty() ? (QList<qint64>{1, 2}) : (QList<qint64>{1, 2, 10}));
        QCOMPARE(failed.size(), failure.isEmpty() ? 0 : 1);
        if (!failure.isEmpty())
            QCOMPARE(failed.first().first().toString(), failure);
        // No reload: the list shortens in place.
        QCOMPARE(server->requests("exercises_list").size(), 1);
    }

    // A screen that goes while its load is on its way takes the completion with it.
    void trainerCallsEndWithTheScreen()
    {
        (*server)->delayNext("exercises_list", 200);
        // Held by pointer so that it can be destroyed halfway through the test.
        auto screen = std::make_unique<QObject>();
        // After the reset the controller is not touched again; the spy keeps its own record of
        // what was emitted.
        auto* controller = new TrainerExercisesController(*api, screen.get());
        QSignalSpy changed(controller, &TrainerExercisesController::changed);
        controller->load();
        screen.reset();
        // Waiting 400 ms outlasts the 200 ms delay, so a completion that still ran would show up
        // as a second change.
        QTest::qWait(400);
        QCOMPARE(changed.size(), 1); // the load's start only
    }

    // --- The picker's list ---

    void pickerStar_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("kept");
        QTest::newRow("kept") << 200 << QByteArray("{\"success\":true}") << true;
        QTest::newRow("refused") << 200 << QByteArray("{\"success\":false,\"error\":\"Nu\"}") << false;
        QTest::newRow("server error") << 500 << QByteArray("{\"error\":\"Eroare\"}") << false;
    }
    // The star is set before the server answers and taken back if the answer is a failure.
    // Exercise 2 stays in `busyIds` for as long as the request is open.
    void pickerStar()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, kept);
        test::replyWith(*server, "exercise_favorite_toggle", status, body);
        PickerListInputs in;
        in.exercises = {exercise(1, "Împins"), exercise(2, "Fandări")};
        ExercisePickerListController controller(*api, in, nullptr);
        QSignalSpy failed(&controller, &ExercisePickerListController::failed);
        QSignalSpy library(&controller, &ExercisePickerListController::libraryChanged);
        controller.toggleFavorite(in.exercises[1]);
        // The star shows at once, before the reply.
        QCOMPARE(controller.state().favorites.value(2), true);
        QVERIFY(controller.state().busyIds.contains(2));
        // The sections follow the early star too: the favorites section is already first while the
        // request is open.
        QCOMPARE(controller.sections().first().key, sectionFavorites);
        QTRY_VERIFY(controller.state().busyIds.isEmpty());
        // value() gives false both for a missing id and for a stored false, so either way of
        // undoing the star passes.
        QCOMPARE(controller.state().favorites.value(2), kept);
        QCOMPARE(failed.size(), kept ? 0 : 1);
        // A star is not a change to the library, unlike the delete tested below.
        QCOMPARE(library.size(), 0);
    }

    void pickerDeleteAlwaysReportsAChange_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("failures");
        QTest::newRow("deleted") << 200 << QByteArray("{\"success\":true}") << 0;
        QTest::newRow("refused") << 200 << QByteArray("{\"success\":false,\"error\":\"Folosit\"}") << 1;
        QTest::newRow("server error") << 500 << QByteArray("{\"error\":\"x\"}") << 1;
    }
    // Even a refused delete must emit libraryChanged once; `failed` is what tells the outcomes
    // apart.
    void pickerDeleteAlwaysReportsAChange()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, failures);
        test::replyWith(*server, "custom_exercise_delete", status, body);
        PickerListInputs in;
        in.exercises = {exercise(10, "Al meu", 1)};
        ExercisePickerListController controller(*api, in, nullptr);
        QSignalSpy failed(&controller, &ExercisePickerListController::failed);
        QSignalSpy library(&controller, &ExercisePickerListController::libraryChanged);
        controller.deleteExercise(in.exercises[0]);
        QVERIFY(controller.state().busyIds.contains(10));
        // Waits for the signal rather than for the busy set, so the next line also checks that the
        // id has been released by then.
        QTRY_COMPARE(library.size(), 1);
        QVERIFY(controller.state().busyIds.isEmpty());
        QCOMPARE(failed.size(), failures);
        // JSON numbers read as double in Qt; an id sent as text would fail here.
        QVERIFY(server->requests("custom_exercise_delete").first().json().value("id").isDouble());
    }

    void pickerSearchAndWarning()
    {
        PickerListInputs in;
        in.exercises = {exercise(1, "Fandări"), exercise(2, "Fandări laterale"), exercise(3, "Împins")};
        ExercisePickerListController controller(*api, in, nullptr);
        controller.checkPersonalName();
        QVERIFY(!controller.state().personalWarning); // no query, no warning
        // Typed without diacritics, it still finds "Fandări" and "Fandări laterale" but not
        // "Împins". With no favorites the two matches share one section.
        controller.setSearch("fandari");
        QCOMPARE(controller.sections().size(), 1);
        QCOMPARE(controller.sections().first().items.size(), 2);
        controller.checkPersonalName();
        // The warning names the exercises that match the query, joined by a comma, so both have to
        // appear in list order.
        QVERIFY(controller.state().personalWarning->contains("Fandări, Fandări laterale"));
        // Replaces the query typed before instead of adding to it: "impins" leaves just exercise
        // 3.
        controller.setExternalSearch("impins");
        QCOMPARE(controller.query(), QString("impins"));
        QCOMPARE(ids(controller.sections().first().items), (QList<qint64>{3}));
        // The warning stays once shown.
        controller.setSearch("");
        QVERIFY(controller.state().personalWarning);
    }

    // --- The personal exercise form ---

    void formSaveAndDelete_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QString>("action");
        QTest::newRow("create") << false << false << "custom_exercise_create";
        QTest::newRow("update") << true << false << "custom_exercise_update";
        QTest::newRow("delete") << true << true << "custom_exercise_delete";
    }
    // One body covers create, update and delete. The action column names the endpoint that must
    // receive exactly one request.
    void formSaveAndDelete()
    {
        QFETCH(bool, edit);
        QFETCH(bool, remove);
        QFETCH(QString, action);
        test::replyWith(*server, action, 200, "{\"success\":true}");
        // Whether an exercise is passed in decides between the modes: without one the form
        // creates, with one it updates or deletes.
        const auto own = edit ? std::optional(exercise(10, "Al meu", 1)) : std::nullopt;
        CustomExerciseFormController controller(*api, own, nullptr);
        controller.fill(QStringLiteral("BACK"));
        controller.setName(" Ramat ");
        QSignalSpy saved(&controller, &CustomExerciseFormController::saved);
        if (remove)
            controller.deleteExercise();
        else
            controller.save();
        QVERIFY(controller.state().busy);
        // `busy` covers both operations, while `uploading` is set for a save alone.
        QCOMPARE(controller.state().uploading, !remove);
        QTRY_COMPARE(saved.size(), 1);
        QCOMPARE(server->requests(action).size(), 1);
        // toString() gives an empty string for a JSON number, so a numeric id would fail the
        // comparison.
        if (remove) // the form sends the id as text
            QCOMPARE(server->requests(action).first().json().value("id").toString(), QString("10"));
        QCOMPARE(controller.state().busy, remove); // a delete keeps it: the form is closing
        QVERIFY(!controller.state().errorMessage);
    }

    void formFailuresKeepTheValues_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("save") << false << "custom_exercise_update" << 500 << QByteArray("{\"error\":\"Plin.\"}") << "Plin.";
        QTest::newRow("delete refused") << true << "custom_exercise_delete" << 200
                                        << QByteArray("{\"success\":false,\"error\":\"Folosit.\"}") << "Folosit.";
    }
    // A failed save or delete must show the server's text, release the form and leave the name as
    // it was, so that the user can try again.
    void formFailuresKeepTheValues()
    {
        QFETCH(bool, remove);
        QFETCH(QString, action);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        // The failNext() below decides the answer to the one request sent here, so this body is
        // not the one the form reads. In the second row it carries a refusal with status 200.
        test::replyWith(*server, action, 200, "{}");
        (*server)->failNext(action, status, body);
        CustomExerciseFormController controller(*api, exercise(10, "Al meu", 1), nullptr);
        // No name is typed afterwards, so the "Al meu" checked at the end comes from the exercise
        // being edited.
        controller.fill(std::nullopt);
        QSignalSpy saved(&controller, &CustomExerciseFormController::saved);
        remove ? controller.deleteExercise() : controller.save();
        QTRY_VERIFY(controller.state().errorMessage);
        QCOMPARE(*controller.state().errorMessage, text);
        QVERIFY(!controller.state().busy);
        QCOMPARE(controller.state().name, QString("Al meu"));
        QCOMPARE(saved.size(), 0);
    }

    void formCancelAbortsTheSave()
    {
        (*server)->delayNext("custom_exercise_create", 300);
        CustomExerciseFormController controller(*api, std::nullopt, nullptr);
        controller.fill(std::nullopt);
        controller.setName("Nou");
        QSignalSpy saved(&controller, &CustomExerciseFormController::saved);
        controller.save();
        // Called before the event loop runs again, so the request is still open; both flags must
        // drop at once, without waiting for a reply.
        controller.cancelSave();
        QVERIFY(!controller.state().busy);
        QVERIFY(!controller.state().uploading);
        // Longer than the 300 ms delay, so a late reply would show itself as a saved signal or an
        // error message.
        QTest::qWait(500);
        QCOMPARE(saved.size(), 0);
        QVERIFY(!controller.state().errorMessage);
    }

    // Only the latest choice applies; a removal drops a preparation still running.
    void formPhotoChoices()
    {
        CustomExerciseFormController controller(*api, std::nullopt, nullptr);
        controller.choosePhoto(pngOf(600, 400));
        controller.choosePhoto(pngOf(300, 200));
        QTRY_VERIFY(controller.state().newPhotoData);
        // The data may appear while the first picture is still being prepared. The extra wait
        // gives that one time to finish, and the size check then shows that it did not replace the
        // 300 by 200 choice.
        QTest::qWait(100);
        QCOMPARE(QImage::fromData(*controller.state().newPhotoData).size(), QSize(300, 200));
        // Two things must go here: the photo already prepared and the 200 by 100 one just started.
        controller.choosePhoto(pngOf(200, 100));
        controller.removePhoto();
        QTest::qWait(300);
        QVERIFY(!controller.state().newPhotoData);
        QVERIFY(!controller.state().keepExisting);
        // Bytes that do not decode as an image must leave the form without a new photo.
        controller.choosePhoto("not a picture");
        QTest::qWait(200);
        QVERIFY(!controller.state().newPhotoData);
    }
};

// Supplies main(). The .moc include after it is needed because the Q_OBJECT class is defined in a
// .cpp file, and its generated code must see that class.
QTEST_MAIN(TestExerciseControllers)
#include "tst_exercise_controllers.moc"
