// The free workout's local copy when its file cannot be written (the disk full, for root too):
// the user is told once that the workout is kept only on the web service, the workout goes on,
// and the next change writes the whole copy again once there is room.
#include "../platform/file_size_limit.h"
#include "free_workout/free_session_copy.h"
#include "free_workout/free_workout_controller.h"
#include "free_workout/free_workout_logic.h"
#include "platform/preference_keys.h"
#include "platform_gui/local_notifications.h"
#include "services/rest_timer.h"
#include "services/services.h"
#include "support/app_fixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace ztl;

class TestFreeCopyDiskFull : public test::AppTestCase {
    Q_OBJECT
    FakeLocalNotifications notifications;
    QTemporaryDir dir;
    std::unique_ptr<Preferences> disk;
    std::optional<Services> onDisk;

    QString path() const { return dir.filePath("prefs.ini"); }
    std::optional<Session> copyOnDisk() const { return FreeSessionCopy(*Preferences::atFile(path())).session(); }

    // Ticks a set with the disk full or not; back once the copy's write has been tried.
    void tick(FreeWorkoutController& c, qint64 setID, bool diskFull)
    {
        test::FileSizeLimit full(diskFull ? 256 : RLIM_INFINITY);
        QVERIFY(full.active());
        c.sets().completeSet(setID);
        QTRY_VERIFY(!c.sets().busySetID());
        disk->sync();
        QCOMPARE(disk->saveFailing(), diskFull);
    }

private slots:
    void init()
    {
        startApp();
        prefs->set(prefs::appLanguage, QString("ro"));
        rest->setNotifications(notifications); // the rests after the ticks stay in the test
        QVERIFY(fixture->signIn());
        disk = Preferences::atFile(path());
        const Services& s = *context;
        onDisk.emplace(Services{*disk, s.secrets, s.api, s.auth, s.rest, s.images, s.broadcasts, s.clock, s.lifecycle,
                                s.notifications, s.push, s.haptics, s.health, s.workoutDetails, s.navigator,
                                s.localNotifications, s.exerciseLibrary});
    }
    void cleanup()
    {
        rest->stop(true);
        onDisk.reset();
        disk.reset();
        stopApp();
    }

    void toldOnceThenWrittenAgain()
    {
        FreeWorkoutController c(*onDisk);
        c.load();
        QTRY_VERIFY(c.state().phase != LoadPhase::Loading);
        LibraryExercise exercise;
        exercise.id = 1;
        c.addExercise(exercise, 4, 10, std::nullopt, 90);
        QTRY_VERIFY(!c.state().adding);
        disk->sync();
        const Session started = *c.sets().session();
        QCOMPARE(copyOnDisk(), std::optional(started));
        const auto sets = free_workout::orderedExercises(c.sets().session()).at(0).setResults;
        QCOMPARE(sets.size(), 4);
        QSignalSpy told(&c, &FreeWorkoutController::actionFailed);

        tick(c, sets[0].id, true);
        tick(c, sets[1].id, true);
        QTRY_COMPARE(told.size(), 1);
        QCOMPARE(told.first().first().toString(),
                 u"Nu mai este loc pe disc: antrenamentul este păstrat doar pe server până se eliberează spațiu.");
        QCOMPARE(copyOnDisk(), std::optional(started)); // the file as it was
        QCOMPARE(free_workout::orderedExercises(c.sets().session()).at(0).setResults.at(1).status,
                 std::optional<QString>("COMPLETED")); // the workout went on

        // Room again: the next tick writes all three.
        tick(c, sets[2].id, false);
        QCOMPARE(copyOnDisk(), c.sets().session());
        QCOMPARE(told.size(), 1);

        // A full disk later on is told again.
        tick(c, sets[3].id, true);
        QTRY_COMPARE(told.size(), 2);
    }
};

QTEST_MAIN(TestFreeCopyDiskFull)
#include "tst_free_copy_disk_full.moc"
