// Screenshots of the workout detail for a look by eye, light and dark: a trainer's planned
// workout of a client (Coach Mode) and a finished personal workout (calories, repeat).
#include "api/auth_store.h"
#include "planning/planning_operations.h"
#include "support/app_fixture.h"
#include "ui/cached_image.h"
#include "ui/navigation_stack.h"
#include "ui/navigator.h"
#include "ui/theme.h"
#include "workouts/workout_detail_cards.h"
#include "workouts/workout_detail_controller.h"
#include "workouts/workout_detail_view.h"
#include "workouts/workouts_inputs.h"

#include <QApplication>
#include <QDir>
#include <QtTest>

#include <algorithm>

using namespace ztl;
using namespace Qt::StringLiterals;

// Renders the detail screen once per data row and saves the window as a PNG in ZTL_GALLERY_DIR.
// Each row starts its own app, signs in, forces an appearance and switches to personal mode where
// asked. It then fetches the workout through the list call and hands that record to the navigator,
// as a tap in the list would. The grab waits until the details, the calories card and the pictures
// have settled, and no pixels are compared.
Q_DECLARE_METATYPE(ztl::Appearance)

class TestWorkoutDetailGallery : public test::AppTestCase {
    Q_OBJECT

    // The workout as the list sends it.
    std::optional<Workout> listRow(qint64 id)
    {
        std::optional<Workout> found;
        bool answered = false;
        // A failed call and an empty list end the same way: value_or gives no rows and the caller
        // gets nullopt. The answered flag separates those from a reply that never came, which is
        // logged after 5 s.
        planning::workoutsList(*api, this, [&](Result<QList<Workout>> r) {
            answered = true;
            for (const Workout& w : r.value_or(QList<Workout>{})) {
                if (w.id == id)
                    found = w;
            }
        });
        if (!QTest::qWaitFor([&] { return answered; }, 5000))
            qWarning("the workouts list did not answer");
        return found;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(ZTL_GALLERY_DIR));
        Theme::applyTo(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    }
    void init()
    {
        startApp();
        QVERIFY(fixture->signIn());
    }
    void cleanup()
    {
        stopApp();
        // The forced appearance is static state of Theme, so it would outlive this row's app if it
        // were not reset.
        Theme::setForcedAppearance(std::nullopt);
    }

    void detail_data()
    {
        QTest::addColumn<bool>("personal");
        QTest::addColumn<qint64>("workoutID");
        QTest::addColumn<Appearance>("appearance");
        QTest::newRow("trainer light") << false << qint64(501) << Appearance::Light;
        QTest::newRow("trainer dark") << false << qint64(501) << Appearance::Dark;
        QTest::newRow("personal light") << true << qint64(601) << Appearance::Light;
        QTest::newRow("personal dark") << true << qint64(601) << Appearance::Dark;
    }
    void detail()
    {
        QFETCH(bool, personal);
        QFETCH(qint64, workoutID);
        QFETCH(Appearance, appearance);
        Theme::setForcedAppearance(appearance);
        if (personal) {
            bool switched = false;
            // The switch has to be answered before listRow() asks for the workouts, because the
            // personal rows look for 601 in personal mode.
            auth->setPersonalMode(true, this, [&](auto&&...) { switched = true; });
            QTRY_VERIFY(switched);
        }
        const auto row = listRow(workoutID);
        QVERIFY(row);
        NavigationStack stack(new QWidget);
        stack.resize(420, 860);
        stack.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stack));
        auto* view = qobject_cast<WorkoutDetailView*>(context->navigator.open(stack, WorkoutDetailInputs{*row}));
        QTRY_VERIFY(view->controller().state().fetched);
        // One check serves both kinds of row: the card must show for 601 and stay hidden for 501.
        QTRY_COMPARE(view->findChild<DetailCaloriesCard*>()->isVisible(), personal);
        // The thumbnails: every picture has come (or failed).
        QTRY_VERIFY(std::ranges::none_of(view->findChildren<CachedImage*>(), &CachedImage::isLoading));
        // The row "personal dark" gives detail-personal-dark.png, so the four rows write four
        // separate files.
        const QString name = u"detail-%1-%2.png"_s.arg(personal ? u"personal"_s : u"trainer"_s,
                                                       appearance == Appearance::Dark ? u"dark"_s : u"light"_s);
        QVERIFY(stack.grab().toImage().save(QDir(ZTL_GALLERY_DIR).filePath(name)));
    }
};

QTEST_MAIN(TestWorkoutDetailGallery)
#include "tst_workout_detail_gallery.moc"
