/*
 * Tests the personal exercise form in two layers: first its pure decision functions (initial
 * filling, save request, save permission, failure text) through data tables, then the real widget.
 * A widget test opens the form with open(), drives it through child widgets found by object name,
 * and reads back what reached the local test server, with multipartParts() and textFields()
 * unpacking uploads. Dialogs and photo pickers are replaced once for the whole run by callbacks
 * that read members such as alertAnswer and galleryBytes. init() restores those members and starts
 * a fresh signed-in app before each test row, and cleanup() stops it, so rows do not depend on
 * each other.
 */
#include "api/auth_store.h"
#include "services/services.h"
#include "services/rest_timer.h"
#include "exercises/custom_exercise_form_logic.h"
#include "exercises/custom_exercise_form_view.h"
#include "exercises/exercise_photo.h"
#include "platform/secret_store.h"
#include "support/app_fixture.h"
#include "support/server/test_server.h"
#include "exercise_replies.h"
#include "support/test_support.h"
#include "ui/alerts.h"
#include "ui/cached_image.h"
#include "ui/theme.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

using namespace ztl;
using ztl::test::pngOf;
namespace sample = ztl::test::sample;

// Lets the gallery table hold Appearance values, since test data columns are stored through Qt's
// meta type system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(ztl::Appearance)

namespace {

// One part of a recorded multipart body.
struct FormPart {
    QString name;
    QString fileName; // null for a text field
    QByteArray contentType;
    QByteArray data;
};

// Walks the body from delimiter to delimiter and cuts out one part per step. Without a boundary
// the result is empty; a part with no blank line or no following delimiter ends the walk, and the
// parts read so far are returned.
QList<FormPart> multipartParts(const dev::RecordedRequest& request)
{
    const QByteArray type = request.header("Content-Type");
    const qsizetype at = type.indexOf("boundary=");
    if (at < 0)
        return {};
    // Everything after "boundary=" (9 characters) is taken as the boundary, so it has to be the
    // last parameter and unquoted. In the body it carries two more dashes: boundary=abc is
    // searched for as --abc.
    const QByteArray delimiter = "--" + type.mid(at + 9).trimmed();
    QList<FormPart> parts;
    qsizetype pos = request.body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        // Two dashes right behind the delimiter mark the end of the whole body, not another part.
        if (request.body.mid(pos, 2) == "--")
            break;
        pos += 2; // CRLF after the delimiter
        const qsizetype headersEnd = request.body.indexOf("\r\n\r\n", pos);
        // If the blank line was not found, headersEnd is -1 here, which indexOf() accepts as a
        // start position; the check below covers both results.
        const qsizetype next = request.body.indexOf(delimiter, headersEnd);
        if (headersEnd < 0 || next < 0)
            break;
        FormPart part;
        // Splitting at the line feed leaves a carriage return on each line, which the trimming
        // removes.
        for (const QByteArray& line : request.body.mid(pos, headersEnd - pos).split('\n')) {
            const QByteArray l = line.trimmed();
            // Header names are compared in lower case because their case carries no meaning. The
            // 13 is the length of "content-type:".
            if (l.toLower().startsWith("content-type:"))
                part.contentType = l.mid(13).trimmed();
            if (!l.toLower().startsWith("content-disposition:"))
                continue;
            // The header is cut at each semicolon, so a field or file name that itself contains
            // one would be truncated.
            for (const QByteArray& item : l.split(';')) {
                const QByteArray kv = item.trimmed();
                // The match is anchored at the start of the item, so filename= does not count as
                // name= here.
                if (kv.startsWith("name="))
                    part.name = QString::fromUtf8(kv.mid(5)).remove('"');
                if (kv.startsWith("filename="))
                    part.fileName = QString::fromUtf8(kv.mid(9)).remove('"');
            }
        }
        // The data begins 4 bytes after headersEnd, past the blank line, and stops 2 bytes before
        // the next delimiter, whose leading CRLF is not content. With headersEnd 50 and next 59
        // the length is 59 - 50 - 4 - 2 = 3 bytes.
        part.data = request.body.mid(headersEnd + 4, next - headersEnd - 4 - 2);
        parts.append(part);
        // Stays on the delimiter instead of stepping over it, because the top of the loop adds its
        // length.
        pos = next;
    }
    return parts;
}

// Maps field name to value for the parts without a file name. Of two parts with the same name only
// the later one survives, so a repeated field shows only when the number of parts is compared with
// the number of fields.
QMap<QString, QString> textFields(const QList<FormPart>& parts)
{
    QMap<QString, QString> out;
    for (const FormPart& p : parts)
        if (p.fileName.isNull())
            out.insert(p.name, QString::fromUtf8(p.data));
    return out;
}


// An exercise whose values expose wrong handling: the two equipment texts differ, so using the
// wrong one is noticed, and the description has outer blanks that must survive.
LibraryExercise personal(qint64 id, std::optional<QString> muscle, std::optional<QString> image)
{
    LibraryExercise e;
    e.id = id;
    e.name = "Fandări";
    e.muscleGroup = std::move(muscle);
    e.equipmentText = "Gantere";
    e.equipmentName = "Dumbbell";
    e.description = "  lent  ";
    e.userId = 1;
    e.imageURL = std::move(image);
    return e;
}

} // namespace

// The personal exercise form: its decisions as tables, then the real form against the local
// web service (every request checked as it arrived there).
class TestCustomExerciseForm : public test::AppTestCase {
    Q_OBJECT

    QList<LibraryExercise> library;
    // Title and buttons of each alert the form raised since init(), in order.
    QList<std::pair<QString, QList<AlertButton>>> alerts;
    // Index of the button the scripted alert presses. An index past the last button presses
    // nothing, which the camera test uses when only two buttons exist.
    int alertAnswer = 0;
    // What the next gallery pick delivers; read at the moment of the pick, so a test can change it
    // between two picks.
    QByteArray galleryBytes;
    int galleryPicks = 0;

    // Signs in and loads the library that own() searches. A failed check returns from this helper
    // only, but as it runs inside init(), Qt Test then skips the test row.
    void signIn()
    {
        QVERIFY(fixture->signIn());
        bool loaded = false;
        api->get<QList<LibraryExercise>>("exercises_list", {}, this, [&](Result<QList<LibraryExercise>> r) {
            QVERIFY(r);
            library = *r;
            // Reached only after a good reply; otherwise the wait below runs out and fails as
            // well.
            loaded = true;
        });
        QTRY_VERIFY(loaded);
        // Drops the requests made so far, so that tests count only what the form itself sends.
        server->clearRequests();
    }
    // The trainer's own exercise with or without a stored photo.
    LibraryExercise own(bool withPhoto)
    {
        for (const LibraryExercise& e : library)
            if (e.userId && e.imageURL.has_value() == withPhoto)
                return e;
        // Ends the whole run, as the tests that need such an exercise cannot mean anything without
        // it.
        qFatal("no personal exercise in the sample library");
    }

    static QPushButton* button(QWidget& w, const char* name) { return w.findChild<QPushButton*>(name); }
    // Asks whether the child would be visible once its window is, so the answer does not depend on
    // the window being on screen. A child that does not exist counts as not shown.
    static bool shown(QWidget& w, const char* name)
    {
        auto* child = w.findChild<QWidget*>(name);
        return child && child->isVisibleTo(&w);
    }
    // The initial group is handed over before show(), so it is in place when the form first
    // appears. The caller owns the form, which is destroyed as the test function returns and thus
    // before cleanup() stops the app it works with.
    std::unique_ptr<CustomExerciseFormView> open(std::optional<LibraryExercise> exercise,
                                                 std::optional<QString> initialMuscle = {})
    {
        auto form = std::make_unique<CustomExerciseFormView>(*context, std::move(exercise));
        form->setInitialMuscleGroup(initialMuscle);
        form->show();
        return form;
    }
    // Checks first that the button can be used, because a click on a disabled button is silently
    // ignored and the test would fail later at a less telling place. The button's name becomes the
    // failure message.
    void click(QWidget& w, const char* name)
    {
        QPushButton* b = button(w, name);
        QVERIFY2(b && b->isVisibleTo(&w) && b->isEnabled(), name);
        QTest::mouseClick(b, Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        Theme::applyTo(*qobject_cast<QApplication*>(QCoreApplication::instance()));
        // Answers at once instead of opening a dialog, so an alert is already recorded and decided
        // when the click that raised it returns.
        Alerts::setResponder([this](const QString& title, const QString&, const QList<AlertButton>& buttons) {
            alerts.append({title, buttons});
            return alertAnswer;
        });
        // Delivers the bytes within the click itself; what still takes time afterwards is the
        // form's own preparation of the picture.
        ExercisePhotoSources::setGallerySource([this](QWidget*, ExercisePhotoSources::BytesDone done) {
            ++galleryPicks;
            done(galleryBytes);
        });
        ExercisePhotoSources::setCameraAvailability([] { return false; });
    }
    // The app has to start first, as api and the server are used right after it. The sign-in comes
    // last because it already needs the timeouts.
    void init()
    {
        startApp();
        api->setTimeouts(3000, 3000);
        alerts.clear();
        alertAnswer = 0;
        galleryBytes = pngOf(4000, 3000);
        galleryPicks = 0;
        // Repeated here because the camera test installs its own answer, which would otherwise
        // reach the tests after it.
        ExercisePhotoSources::setCameraAvailability([] { return false; });
        signIn();
    }
    void cleanup()
    {
        // The forced appearance is undone here rather than in the screenshot test, so it is also
        // reset when that test stops early.
        stopApp();
        Theme::setForcedAppearance(std::nullopt);
    }

    // --- Decisions ------------------------------------------------------------------------

    void fillsFromTheInputs_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("stored");   // "-" for none
        QTest::addColumn<QString>("initial");  // "-" for none
        // "muscle" is the code the form holds and would send, "shownRow" the code of the list row
        // it marks. They differ for an alias: LEGS stays LEGS in the state while the CVADRICEPS
        // row is marked.
        QTest::addColumn<QString>("muscle");
        QTest::addColumn<QString>("shownRow");
        QTest::newRow("create, initial group") << false << "-" << "BICEPS" << "BICEPS" << "BICEPS";
        QTest::newRow("create, empty initial") << false << "-" << "" << "CHEST" << "CHEST";
        QTest::newRow("create, no initial") << false << "-" << "-" << "CHEST" << "CHEST";
        QTest::newRow("create, alias kept as given") << false << "-" << "LEGS" << "LEGS" << "CVADRICEPS";
        QTest::newRow("edit ignores the initial group") << true << "BACK" << "BICEPS" << "BACK" << "BACK";
        QTest::newRow("edit, alias shows its code") << true << "FESIERI" << "-" << "FESIERI" << "GLUTES";
        QTest::newRow("edit, no group is CHEST") << true << "-" << "-" << "CHEST" << "CHEST";
        // An unknown code comes back unchanged, and since no row has that code, none is marked.
        QTest::newRow("edit, unknown code marks no row") << true << "NECK" << "-" << "NECK" << "NECK";
    }
    void fillsFromTheInputs()
    {
        QFETCH(bool, edit);
        QFETCH(QString, stored);
        QFETCH(QString, initial);
        QFETCH(QString, muscle);
        QFETCH(QString, shownRow);
        // Keeps a missing value apart from an empty one: "-" becomes nullopt, while "" stays a
        // string, as in the row with the empty initial group.
        const auto opt = [](const QString& s) { return s == "-" ? std::nullopt : std::optional<QString>(s); };
        CustomExerciseFormState state;
        const auto exercise = edit ? std::optional(personal(7, opt(stored), std::nullopt)) : std::nullopt;
        fillCustomExerciseForm(state, exercise, opt(initial));
        QCOMPARE(state.muscle, muscle);
        QCOMPARE(shownMuscleCode(state.muscle), shownRow);
        if (edit) {
            QCOMPARE(state.equipment, "Gantere"); // equipmentText, never equipmentName
            QCOMPARE(state.description, "  lent  ");
        }
    }

    // The rows pin down when remove_photo is sent: in an edit, with a stored photo, with
    // keepExisting off and without a new photo. If one of these does not hold, the field must be
    // absent.
    void saveRequest_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("storedPhoto");
        QTest::addColumn<bool>("keepExisting");
        QTest::addColumn<bool>("newPhoto");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("extraFields");
        QTest::addColumn<bool>("filePart");
        QTest::newRow("create") << false << false << true << false << "custom_exercise_create" << QStringList() << false;
        QTest::newRow("create, photo") << false << false << true << true << "custom_exercise_create" << QStringList() << true;
        QTest::newRow("create, keepExisting off") << false << false << false << false << "custom_exercise_create" << QStringList() << false;
        QTest::newRow("edit, stored kept") << true << true << true << false << "custom_exercise_update" << QStringList{"id"} << false;
        QTest::newRow("edit, stored removed") << true << true << false << false << "custom_exercise_update" << QStringList{"id", "remove_photo"} << false;
        QTest::newRow("edit, removed then new") << true << true << true << true << "custom_exercise_update" << QStringList{"id"} << true;
        // A new picture outranks the removal flag: the upload replaces the stored photo, so asking
        // for its removal too would contradict it.
        QTest::newRow("edit, new while flag off") << true << true << false << true << "custom_exercise_update" << QStringList{"id"} << true;
        QTest::newRow("edit, no stored photo") << true << false << false << false << "custom_exercise_update" << QStringList{"id"} << false;
    }
    void saveRequest()
    {
        QFETCH(bool, edit);
        QFETCH(bool, storedPhoto);
        QFETCH(bool, keepExisting);
        QFETCH(bool, newPhoto);
        QFETCH(QString, action);
        QFETCH(QStringList, extraFields);
        QFETCH(bool, filePart);
        CustomExerciseFormState state;
        // Name and equipment have outer blanks and tabs that must be gone from the request, while
        // the description has to arrive exactly as typed, trailing line break included.
        state.name = " \tRamat  ";
        state.muscle = "FESIERI";
        state.equipment = "  bandă\t";
        state.description = "  încet \n";
        state.keepExisting = keepExisting;
        if (newPhoto)
            state.newPhotoData = QByteArray("jpeg");
        // The stored group BACK differs from the FESIERI in the state, which shows that the
        // request takes the form's value and not the exercise's.
        const auto exercise = edit ? std::optional(personal(42, "BACK", storedPhoto ? std::optional<QString>("uploads/exercises/a.jpg") : std::nullopt))
                                   : std::nullopt;
        const CustomExerciseSave save = customExerciseSave(state, exercise);
        QCOMPARE(save.action, action);
        QMap<QString, QString> fields;
        for (const auto& [k, v] : save.fields)
            fields.insert(k, v);
        QCOMPARE(fields.value("name"), "Ramat");
        QCOMPARE(fields.value("muscle_group"), "FESIERI");
        QCOMPARE(fields.value("equipment"), "bandă");
        QCOMPARE(fields.value("description"), "  încet \n");
        // The keys of a QMap come out sorted, so once the four common names are removed the rest
        // can be compared with the sorted expectation. An unexpected field makes the comparison
        // fail.
        QStringList extra = fields.keys();
        for (const char* base : {"name", "muscle_group", "equipment", "description"})
            extra.removeOne(base);
        extraFields.sort();
        QCOMPARE(extra, extraFields);
        if (edit)
            QCOMPARE(fields.value("id"), "42");
        if (extraFields.contains("remove_photo"))
            QCOMPARE(fields.value("remove_photo"), "1");
        QCOMPARE(save.fileField.has_value(), filePart);
        QCOMPARE(save.fileData.has_value(), filePart);
        // Name and media type are filled in even when there is no file; fileField and fileData
        // tell whether a file part is sent.
        QCOMPARE(save.fileName, "photo.jpg");
        QCOMPARE(save.mediaType, "image/jpeg");
    }

    void saveNeedsAName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks and tabs") << " \t " << false;
        QTest::newRow("a line break is not blank") << "\n" << true;
        QTest::newRow("a name") << " x " << true;
    }
    void saveNeedsAName()
    {
        QFETCH(QString, name);
        QFETCH(bool, enabled);
        CustomExerciseFormState state;
        state.name = name;
        QCOMPARE(canSaveCustomExercise(state), enabled);
        // A running save blocks another one whatever the name is, so this must hold for the rows
        // with a good name too.
        state.busy = true;
        QVERIFY(!canSaveCustomExercise(state));
    }

    void saveFailureText_data()
    {
        QTest::addColumn<bool>("timedOut");
        QTest::addColumn<QString>("text");
        QTest::newRow("time-out") << true << "Serverul nu a răspuns la timp. Verifică conexiunea și încearcă din nou.";
        QTest::newRow("other transport failure") << false << "Nu m-am putut conecta la server. Verifică internetul. (refused)";
    }
    void saveFailureText()
    {
        QFETCH(bool, timedOut);
        QFETCH(QString, text);
        // Both rows pass the same network error and differ only in the time-out flag, so the flag
        // alone picks the text. The detail "refused" may appear only in the second one.
        QCOMPARE(customExerciseSaveFailureText(TransportError{QNetworkReply::ConnectionRefusedError, timedOut, "refused"}), text);
        // A message that came from the server is shown as it is, without the connection wording.
        QCOMPARE(customExerciseSaveFailureText(APIError::server("Eroare server (500).")), "Eroare server (500).");
    }

    // --- The form against the local web service -----------------------------------------

    void createsWithTheTypedValues()
    {
        auto form = open(std::nullopt, "BICEPS");
        QSignalSpy saved(form.get(), &CustomExerciseFormView::saved);
        QSignalSpy dismissed(form.get(), &CustomExerciseFormView::dismissed);
        QVERIFY(!shown(*form, "delete"));
        QCOMPARE(form->findChild<QComboBox*>("muscle")->currentText(), "Biceps");
        QVERIFY(!button(*form, "save")->isEnabled());
        QTest::keyClicks(form->findChild<QLineEdit*>("name"), "   ");
        QVERIFY(!button(*form, "save")->isEnabled());
        // Inserted at the cursor, behind the three blanks typed before, so the name has blanks at
        // both ends and the request must trim them.
        form->findChild<QLineEdit*>("name")->insert("Flotări diamant ");
        QTest::keyClicks(form->findChild<QLineEdit*>("equipment"), " saltea ");
        form->findChild<QPlainTextEdit*>("description")->setPlainText(" coate lipite ");
        click(*form, "galleryPhoto");
        // The picture is prepared in the background, so it is not there yet when the click
        // returns.
        QTRY_VERIFY(form->state().newPhotoData);
        QVERIFY(shown(*form, "removePhoto") && !shown(*form, "galleryPhoto"));
        click(*form, "save");
        QTRY_COMPARE(dismissed.size(), 1);
        // The saved signal has to be out by the time the form is dismissed, and just once.
        QCOMPARE(saved.size(), 1);

        const auto requests = server->requests("custom_exercise_create");
        QCOMPARE(requests.size(), 1);
        const QList<FormPart> parts = multipartParts(requests.first());
        const QMap<QString, QString> fields = textFields(parts);
        // The whole map is compared, so a stray id or remove_photo in a create request would fail
        // here.
        QCOMPARE(fields, (QMap<QString, QString>{{"name", "Flotări diamant"}, {"muscle_group", "BICEPS"},
                                                   {"equipment", "saltea"}, {"description", " coate lipite "}}));
        QCOMPARE(parts.last().name, "photo");
        QCOMPARE(parts.last().fileName, "photo.jpg");
        QCOMPARE(parts.last().contentType, "image/jpeg");
        // The longer side is brought down to 1200 with the proportions kept: 4000 x 3000 times 0.3
        // is 1200 x 900. Reading strictly as JPEG also proves that the PNG from the gallery was
        // converted.
        QCOMPARE(QImage::fromData(parts.last().data, "JPEG").size(), QSize(1200, 900));
    }

    void editSendsStoredAliasAndRemovesThePhoto()
    {
        const LibraryExercise exercise = own(true);
        auto form = open(exercise);
        QSignalSpy dismissed(form.get(), &CustomExerciseFormView::dismissed);
        QCOMPARE(form->findChild<QLineEdit*>("name")->text(), exercise.name.value_or(QString()));
        QVERIFY(shown(*form, "storedPhoto") && shown(*form, "changePhoto") && shown(*form, "removePhoto"));
        QVERIFY(!shown(*form, "takePhoto")); // no camera on this machine
        click(*form, "removePhoto");
        // With the stored photo removed, the form offers the ways to add a picture instead of
        // those to change or remove one.
        QVERIFY(!shown(*form, "storedPhoto") && shown(*form, "galleryPhoto") && !shown(*form, "removePhoto"));
        click(*form, "save");
        QTRY_COMPARE(dismissed.size(), 1);
        const auto requests = server->requests("custom_exercise_update");
        QCOMPARE(requests.size(), 1);
        const QList<FormPart> parts = multipartParts(requests.first());
        const QMap<QString, QString> fields = textFields(parts);
        QCOMPARE(fields.value("id"), QString::number(exercise.id));
        // The list was not touched, so the stored code goes back as it was, even if the marked row
        // has another code.
        QCOMPARE(fields.value("muscle_group"), exercise.muscleGroup.value_or("CHEST"));
        QCOMPARE(fields.value("remove_photo"), "1");
        QCOMPARE(parts.size(), fields.size()); // no file part
    }

    void choosingARowSendsItsCode()
    {
        const LibraryExercise exercise = own(true); // stored under an alias in the sample data
        auto form = open(exercise);
        QSignalSpy dismissed(form.get(), &CustomExerciseFormView::dismissed);
        auto* muscle = form->findChild<QComboBox*>("muscle");
        const int glutes = muscle->findData("GLUTES");
        muscle->setCurrentIndex(glutes);
        // setCurrentIndex() does not emit activated, which stands for a choice by the user, so the
        // signal is sent by hand.
        emit muscle->activated(glutes);
        click(*form, "save");
        QTRY_COMPARE(dismissed.size(), 1);
        QCOMPARE(textFields(multipartParts(server->requests("custom_exercise_update").first())).value("muscle_group"),
                 "GLUTES");
    }

    void removeThenNewPhotoSendsTheFile()
    {
        auto form = open(own(true));
        QSignalSpy dismissed(form.get(), &CustomExerciseFormView::dismissed);
        click(*form, "removePhoto");
        click(*form, "galleryPhoto");
        QTRY_VERIFY(form->state().newPhotoData);
        // Choosing a new picture turns the flag back on after the removal had cleared it, so the
        // update carries the file and no remove_photo.
        QVERIFY(form->state().keepExisting);
        click(*form, "save");
        QTRY_COMPARE(dismissed.size(), 1);
        const QList<FormPart> parts = multipartParts(server->requests("custom_exercise_update").first());
        QVERIFY(!textFields(parts).contains("remove_photo"));
        QCOMPARE(parts.last().fileName, "photo.jpg");
    }

    // A preparation that ends after the photo was removed, or replaced, does not come back.
    void onlyTheLatestPhotoChoiceApplies_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("removed while preparing") << false;
        QTest::newRow("replaced while preparing") << true;
    }
    void onlyTheLatestPhotoChoiceApplies()
    {
        QFETCH(bool, replace);
        auto form = open(own(true));
        alertAnswer = 0; // "Alege din galerie" (no camera)
        // Large enough that the first preparation is likely still running when the next click
        // comes.
        galleryBytes = pngOf(6000, 4000); // slow to prepare
        click(*form, "changePhoto");
        QTRY_COMPARE(galleryPicks, 1);
        if (replace) {
            click(*form, "removePhoto");
            galleryBytes = pngOf(300, 200);
            click(*form, "galleryPhoto");
            QCOMPARE(galleryPicks, 2);
        } else {
            click(*form, "removePhoto");
        }
        // Waits until the background work has ended, then lets the event loop deliver its result.
        // Without both steps the checks below could pass merely because the outdated picture had
        // not arrived yet.
        QThreadPool::globalInstance()->waitForDone();
        QTest::qWait(50);
        if (replace) {
            QVERIFY(form->state().newPhotoData);
            // A picture below the limit keeps its size. The outdated one would have come out as
            // 1200 x 800, so the size tells which choice won.
            QCOMPARE(QImage::fromData(*form->state().newPhotoData).size(), QSize(300, 200));
        } else {
            QVERIFY(!form->state().newPhotoData);
            QVERIFY(!form->state().keepExisting);
            QVERIFY(shown(*form, "galleryPhoto"));
        }
    }

    void fieldsAreFilledOnce()
    {
        auto form = open(own(false));
        auto* name = form->findChild<QLineEdit*>("name");
        name->selectAll();
        QTest::keyClicks(name, "Nume nou");
        // Showing the form again must not fill the fields from the exercise a second time, which
        // would wipe out what was typed.
        form->hide();
        form->show();
        QCOMPARE(name->text(), "Nume nou");
        QCOMPARE(form->state().name, "Nume nou");
    }

    void saveTimesOut()
    {
        // A limit of 150 against an answer held back by 1500 lets the save time out quickly.
        api->setTimeouts(3000, 150);
        (*server)->delayNext("custom_exercise_update", 1500, 2); // the resend too
        auto form = open(own(false));
        QSignalSpy saved(form.get(), &CustomExerciseFormView::saved);
        click(*form, "save");
        // Checked right after the click, while the request is still under way.
        QVERIFY(shown(*form, "uploadProgress"));
        QVERIFY(!button(*form, "save")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(shown(*form, "error"), 5000);
        QCOMPARE(form->findChild<QLabel*>("error")->text(),
                 "Serverul nu a răspuns la timp. Verifică conexiunea și încearcă din nou.");
        // After the failure the form has to be usable again: no longer busy, still open, and
        // nothing reported as saved.
        QVERIFY(!form->state().busy);
        QVERIFY(form->isVisible());
        QCOMPARE(saved.size(), 0);
    }

    void serverErrorKeepsValuesAndClearsOnRetry()
    {
        (*server)->failNext("custom_exercise_update", 500, "{\"error\":\"Baza de date e ocupată.\"}", 1);
        (*server)->delayNext("custom_exercise_update", 300, 1);
        auto form = open(own(false));
        auto* name = form->findChild<QLineEdit*>("name");
        name->setText("Păstrat");
        click(*form, "save");
        QTRY_VERIFY(shown(*form, "error"));
        QCOMPARE(form->findChild<QLabel*>("error")->text(), "Baza de date e ocupată.");
        QCOMPARE(name->text(), "Păstrat");
        // The failure was set up for one request, so this retry does not meet it.
        click(*form, "save");
        QVERIFY(!shown(*form, "error")); // cleared as the next save starts
    }

    void cancelAbortsTheUpload()
    {
        (*server)->delayNext("custom_exercise_update", 800, 1);
        auto form = open(own(false));
        QSignalSpy saved(form.get(), &CustomExerciseFormView::saved);
        QSignalSpy dismissed(form.get(), &CustomExerciseFormView::dismissed);
        click(*form, "save");
        // Cancelling before the request has arrived would not test the abort of a running upload.
        QVERIFY(server->waitForRequests("custom_exercise_update"));
        click(*form, "cancel");
        QCOMPARE(dismissed.size(), 1);
        QVERIFY(!form->isVisible());
        // Longer than the 800 the answer is held back, so a late reply would have arrived by now
        // and could have caused a second signal or an error text.
        QTest::qWait(1200);
        QCOMPARE(saved.size(), 0);
        QCOMPARE(dismissed.size(), 1);
        QVERIFY(!form->state().errorMessage);
    }

    // Enter in the name field saves once when the form can be saved (a second Enter while the
    // save runs sends nothing more); otherwise it sends nothing and the form keeps what was typed.
    void enterInTheNameField_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("saves");
        QTest::newRow("create, named") << false << "Flotări" << true;
        QTest::newRow("create, blank name") << false << "  " << false;
        QTest::newRow("edit, named") << true << "Fandări lungi" << true;
        QTest::newRow("edit, name cleared") << true << "" << false;
    }
    void enterInTheNameField()
    {
        QFETCH(bool, edit);
        QFETCH(QString, name);
        QFETCH(bool, saves);
        const QString action = edit ? "custom_exercise_update" : "custom_exercise_create";
        (*server)->delayNext(action, 200);
        auto form = edit ? open(own(false)) : open(std::nullopt);
        // The key presses below go to a focused field, so the window has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QSignalSpy saved(form.get(), &CustomExerciseFormView::saved);
        QSignalSpy dismissed(form.get(), &CustomExerciseFormView::dismissed);
        auto* field = form->findChild<QLineEdit*>("name");
        auto* equipment = form->findChild<QLineEdit*>("equipment");
        equipment->setText("bandă");
        field->setText(name);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        // The server holds back its answer, so this second press falls into the running save. It
        // also covers the keypad's Enter, which is a different key from Return.
        QTest::keyClick(field, Qt::Key_Enter);
        if (saves) {
            QTRY_COMPARE(dismissed.size(), 1);
            QCOMPARE(saved.size(), 1);
        } else {
            // Nothing is expected to happen, so time has to pass before the absence of a request
            // means anything.
            QTest::qWait(300);
            QVERIFY(form->isVisible());
            QCOMPARE(dismissed.size(), 0);
            QCOMPARE(field->text(), name);
            QCOMPARE(equipment->text(), "bandă");
        }
        QCOMPARE(server->requests(action).size(), saves ? 1 : 0);
    }

    // Tab leaves the description for the next control and Shift+Tab goes back, typing nothing.
    void tabLeavesTheDescription()
    {
        auto form = open(std::nullopt);
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        // A widget reports focus only while its window is the active one, so the checks below
        // depend on this.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        auto* description = form->findChild<QPlainTextEdit*>("description");
        description->setPlainText("lent");
        description->setFocus();
        // By default a plain text editor types a tab character here, which is why the text is
        // compared afterwards.
        QTest::keyClick(description, Qt::Key_Tab);
        QTRY_VERIFY(!description->hasFocus());
        QCOMPARE(description->toPlainText(), "lent");
        // Sent to whichever control Tab reached. Shift+Tab arrives in Qt as its own key, Backtab,
        // with the Shift modifier.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY(description->hasFocus());
        QCOMPARE(description->toPlainText(), "lent");
    }

    // Escape or the window's close button with something typed or chosen asks "Renunți la
    // modificări?": "Renunță" closes the form, "Continuă editarea" keeps it and what was typed.
    // A form left as it was filled closes at once, also one whose value was typed back.
    void dismissalWithChangesAsks_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("change"); // none, name, back, description, photo
        QTest::addColumn<bool>("escape");
        QTest::addColumn<int>("answer"); // 0 "Renunță", 1 "Continuă editarea"
        QTest::addColumn<bool>("asks");
        QTest::addColumn<bool>("closes");
        QTest::newRow("create, untouched, Escape") << false << "none" << true << 0 << false << true;
        QTest::newRow("edit, untouched, close") << true << "none" << false << 0 << false << true;
        // A typed and deleted "x" leaves the value equal to the filled one, so the form has to
        // compare values; remembering that a key was pressed would ask needlessly.
        QTest::newRow("edit, name typed back") << true << "back" << true << 0 << false << true;
        QTest::newRow("create, name, Escape, discard") << false << "name" << true << 0 << true << true;
        QTest::newRow("create, name, Escape, keep editing") << false << "name" << true << 1 << true << false;
        QTest::newRow("edit, description, close, keep editing") << true << "description" << false << 1 << true << false;
        QTest::newRow("edit, description, close, discard") << true << "description" << false << 0 << true << true;
        QTest::newRow("create, photo, Escape, keep editing") << false << "photo" << true << 1 << true << false;
    }
    void dismissalWithChangesAsks()
    {
        QFETCH(bool, edit);
        QFETCH(QString, change);
        QFETCH(bool, escape);
        QFETCH(int, answer);
        QFETCH(bool, asks);
        QFETCH(bool, closes);
        auto form = edit ? open(own(false)) : open(std::nullopt);
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QSignalSpy dismissed(form.get(), &CustomExerciseFormView::dismissed);
        auto* name = form->findChild<QLineEdit*>("name");
        const QString filledName = name->text();
        // Puts the cursor behind the filled name without selecting, so "x" is appended and
        // Backspace removes just that letter.
        name->end(false);
        if (change == "name" || change == "back")
            QTest::keyClicks(name, "x");
        if (change == "back")
            QTest::keyClick(name, Qt::Key_Backspace);
        if (change == "description")
            QTest::keyClicks(form->findChild<QPlainTextEdit*>(), "lent");
        if (change == "photo") {
            click(*form, "galleryPhoto");
            QTRY_VERIFY(form->state().newPhotoData);
        }
        alertAnswer = answer;
        // The key goes to the focused control, as it would for a user, and has to find its way up
        // to the form from there.
        if (escape)
            QTest::keyClick(form->focusWidget() ? form->focusWidget() : form.get(), Qt::Key_Escape);
        else
            form->close();
        // The scripted alert answers at once, so the number is final as soon as the key press or
        // close() returns.
        QCOMPARE(alerts.size(), asks ? 1 : 0);
        if (asks) {
            QCOMPARE(alerts.first().first, "Renunți la modificări?");
            QCOMPARE(alerts.first().second.size(), 2);
        }
        QTRY_COMPARE(dismissed.size(), closes ? 1 : 0);
        QCOMPARE(form->isVisible(), !closes);
        if (!closes && change == "name")
            QCOMPARE(name->text(), filledName + "x");
        // Leaving the form must not send anything, whether it was discarded or kept open.
        QCOMPARE(server->requests(edit ? "custom_exercise_update" : "custom_exercise_create").size(), 0);
    }

    void deleteSendsTheIdAsText()
    {
        const LibraryExercise exercise = own(false);
        auto form = open(exercise);
        QSignalSpy saved(form.get(), &CustomExerciseFormView::saved);
        QSignalSpy dismissed(form.get(), &CustomExerciseFormView::dismissed);
        alertAnswer = 1; // "Anulează"
        click(*form, "delete");
        QCOMPARE(alerts.last().first, "Ștergi definitiv acest exercițiu personal?");
        // Leaves time for a request sent in spite of the refusal to reach the server before the
        // count is checked.
        QTest::qWait(50);
        QCOMPARE(server->requests("custom_exercise_delete").size(), 0);
        alertAnswer = 0; // "Șterge"
        click(*form, "delete");
        QTRY_COMPARE(dismissed.size(), 1);
        QCOMPARE(saved.size(), 1);
        const QJsonObject body = server->requests("custom_exercise_delete").first().json();
        // The delete request is JSON, not multipart, and holds just the id, written as a string:
        // 42 would go out as "42".
        QCOMPARE(body, (QJsonObject{{"id", QString::number(exercise.id)}}));
    }

    // A reply with status 200 is not yet a success: the body has to be an object that does not
    // report success as false. Error texts from the server are shown as sent, while an unreadable
    // reply gets the form's own text.
    void deleteFailureKeepsTheForm_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("success false") << 200 << QByteArray("{\"success\":false,\"error\":\"E folosit într-un antrenament.\"}")
                                       << "E folosit într-un antrenament.";
        QTest::newRow("not an object") << 200 << QByteArray("[\"x\"]") << "Răspuns invalid de la server.";
        QTest::newRow("server error") << 404 << QByteArray("{\"error\":\"Exercițiul nu există.\"}") << "Exercițiul nu există.";
    }
    void deleteFailureKeepsTheForm()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        (*server)->failNext("custom_exercise_delete", status, body);
        auto form = open(own(false));
        QSignalSpy dismissed(form.get(), &CustomExerciseFormView::dismissed);
        // alertAnswer is still 0 from init(), so this click also confirms the question.
        click(*form, "delete");
        QTRY_VERIFY(shown(*form, "error"));
        QCOMPARE(form->findChild<QLabel*>("error")->text(), text);
        QVERIFY(button(*form, "delete")->isEnabled());
        QCOMPARE(dismissed.size(), 0);
    }

    void cameraChoiceOnlyWithACamera_data()
    {
        QTest::addColumn<bool>("camera");
        QTest::addColumn<QStringList>("sourceButtons");
        QTest::newRow("camera") << true << QStringList{"Fă o fotografie", "Alege din galerie", "Anulează"};
        QTest::newRow("no camera") << false << QStringList{"Alege din galerie", "Anulează"};
    }
    void cameraChoiceOnlyWithACamera()
    {
        QFETCH(bool, camera);
        QFETCH(QStringList, sourceButtons);
        ExercisePhotoSources::setCameraAvailability([camera] { return camera; });
        int cameraOpened = 0;
        ExercisePhotoSources::setCameraSource([&](QWidget*, ExercisePhotoSources::BytesDone done) {
            ++cameraOpened;
            done(pngOf(3000, 4000));
        });
        auto form = open(own(true));
        alertAnswer = 2; // "Anulează" with a camera; nothing without
        click(*form, "changePhoto");
        QStringList texts;
        for (const AlertButton& b : alerts.last().second)
            texts << b.text;
        QCOMPARE(texts, sourceButtons);
        QCOMPARE(alerts.last().first, "Schimbă fotografia");
        // The change was not carried through, so the stored photo is still there to be removed;
        // only then does the form offer its direct source buttons.
        click(*form, "removePhoto");
        QCOMPARE(shown(*form, "takePhoto"), camera);
        if (camera) {
            click(*form, "takePhoto");
            QTRY_VERIFY(form->state().newPhotoData);
            // An upright picture is limited by its height: 3000 x 4000 times 0.3 is 900 x 1200.
            QCOMPARE(QImage::fromData(*form->state().newPhotoData).size(), QSize(900, 1200));
        }
        QCOMPARE(cameraOpened, camera ? 1 : 0);
        // The installed source refers to the local counter, so it has to be taken out before that
        // variable goes out of scope.
        ExercisePhotoSources::setCameraSource({});
    }

    // --- Screenshots ----------------------------------------------------------------------

    void gallery_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("light") << Appearance::Light << "light";
        QTest::newRow("dark") << Appearance::Dark << "dark";
    }
    void gallery()
    {
        QFETCH(Appearance, appearance);
        QFETCH(QString, suffix);
        QVERIFY(QDir().mkpath(ZTL_GALLERY_DIR));
        // Set before the forms are created, so they are built in the right colours from the start.
        Theme::setForcedAppearance(appearance);
        const auto save = [&](QWidget& w, const QString& name) {
            // Gives the form time to lay itself out and repaint before it is captured.
            QTest::qWait(80);
            const QImage image = w.grab().toImage();
            // The suffix keeps the two rows apart, for example custom-exercise-create-light.png
            // and custom-exercise-create-dark.png.
            const QString path = QDir(ZTL_GALLERY_DIR).filePath(name + "-" + suffix + ".png");
            QVERIFY(image.save(path));
            qInfo("%s", qPrintable(path));
        };
        auto create = open(std::nullopt, "BACK");
        QVERIFY(QTest::qWaitForWindowExposed(create.get()));
        save(*create, "custom-exercise-create");
        (*server)->failNext("custom_exercise_update", 500, "{\"error\":\"Baza de date e ocupată.\"}", 1);
        auto edit = open(own(true));
        edit->resize(440, 860); // the whole form, error and delete included
        QVERIFY(QTest::qWaitForWindowExposed(edit.get()));
        // The stored photo has come.
        QTRY_VERIFY(std::ranges::none_of(edit->findChildren<CachedImage*>(), &CachedImage::isLoading));
        // This save meets the failure set up above, which is how the error text gets into the
        // picture.
        click(*edit, "save");
        QTRY_VERIFY(shown(*edit, "error"));
        save(*edit, "custom-exercise-edit");
    }
};

// Creates the QApplication that initTestCase() casts to and runs the private slots as tests. The
// generated moc source is included below because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_MAIN(TestCustomExerciseForm)
#include "tst_custom_exercise_form.moc"
