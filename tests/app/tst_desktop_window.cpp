#include "app/desktop_window.h"
#include "clients/client_forms_view.h"
#include "clients/client_workout_sheet.h"
#include "exercises/custom_exercise_form_view.h"
#include "exercises/exercise_preview_view.h"
#include "free_workout/free_add_exercise_sheet.h"
#include "partners/partners_view.h"
#include "partners/share_partner_sheet.h"
#include "planning/client_chooser_sheet.h"
#include "planning/duplicate_sheet.h"
#include "planning/workout_builder_view.h"
#include "profile/profile_controller.h"
#include "profile/profile_sheets.h"
#include "progress/progress_screens.h"
#include "ui/focus_scope.h"
#include "app/zentrel_app.h"
#include "journey_driver.h"
#include "platform/preference_keys.h"
#include "platform/secret_store.h"
#include "support/test_support.h"
#include "ui/mac_scaled.h"
#include "ui/sheets.h"
#include "ui/tab_view.h"
#include "ui/theme.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollArea>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QToolButton>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <QtTest>

using namespace ztl;
using namespace Qt::StringLiterals;

namespace {

// Where `widget` of the scaled content shows in its desktop window.
QRect shownIn(const MacScaled& scaled, const QWidget& widget)
{
    const QPointF topLeft = scaled.mapFromContent(&widget, QPointF(0, 0));
    const QPointF bottomRight = scaled.mapFromContent(&widget, QPointF(widget.width(), widget.height()));
    const QPoint offset = scaled.mapTo(scaled.window(), QPoint(0, 0));
    return QRectF(topLeft, bottomRight).toAlignedRect().translated(offset);
}

// Makes a sheet over the signed-in window; what it needs lives as long as the sheet.
using SheetMaker = std::function<QDialog*(Services&)>;

// A long text, as a note or an exercise's instructions may hold.
const QString kLongText = QString(u"Genunchii peste vârfuri, spatele drept, coborâre lentă. "_s).repeated(12);

// The part of `widget` that its parents up to `window` leave uncut, in the window's coordinates.
QRect shownInside(const QWidget& widget, const QWidget& window)
{
    QRect part = widget.rect();
    for (const QWidget* w = &widget; w != &window && w->parentWidget(); w = w->parentWidget())
        part = part.translated(w->pos()).intersected(w->parentWidget()->rect());
    return part;
}

// Scrolls every scroll area around `widget` until the whole of it shows, where it can (a
// field's own reveal shows only its text cursor).
void scrollToWhole(QWidget& widget)
{
    for (QWidget* p = widget.parentWidget(); p; p = p->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(p); area && area->widget() && area->widget()->isAncestorOf(&widget)) {
            const QPoint middle = widget.mapTo(area->widget(), widget.rect().center());
            area->ensureVisible(middle.x(), middle.y(), widget.width() / 2 + 1, widget.height() / 2 + 1);
        }
    }
    QCoreApplication::processEvents();
}

} // namespace

Q_DECLARE_METATYPE(SheetMaker)

class TestDesktopWindow : public QObject {
    Q_OBJECT

    // One signed-in application for every sheet of a run, in personal mode.
    std::unique_ptr<test::AssembledApp> m_signedIn;

    test::AssembledApp* signedIn()
    {
        if (m_signedIn)
            return m_signedIn.get();
        // The application's own style and text font, as its start sets them: the sheets' sizes
        // come from them. Last of this test's functions, since it stays for the process.
        Theme::applyBeforeFirstFrame(*qApp);
        auto run = std::make_unique<test::AssembledApp>();
        run->start();
        if (!QTest::qWaitForWindowExposed(run->app->window()))
            return nullptr;
        run->waitPastSplash();
        if (!QTest::qWaitFor([&] { return run->driver->content()->objectName() == u"LoginView"_s; }, 8000)
            || !QTest::qWaitFor([&] { return qobject_cast<QLineEdit*>(run->driver->focus()); }, 5000))
            return nullptr;
        run->driver->type(QString::fromUtf8(test::sample::trainer.email));
        run->driver->key(Qt::Key_Tab);
        run->driver->type(QString::fromUtf8(test::sample::trainer.password));
        run->driver->key(Qt::Key_Return);
        if (!QTest::qWaitFor([&] { return run->driver->content()->objectName() == u"MainTabView"_s; }, 8000))
            return nullptr;
        // In the trainer's personal mode, where the profile editor holds the most.
        if (!run->driver->click(u"Profil"_s) || !run->driver->click(u"Pornește modul personal"_s)
            || !QTest::qWaitFor([&] { return run->driver->content()->findChild<TabView*>(u"clientTabs"_s); }, 8000))
            return nullptr;
        m_signedIn = std::move(run);
        return m_signedIn.get();
    }

    // Waits for the widening and checks it did not come before its 0.8 s.
    static bool waitForWidening(QWidget& window, const QElapsedTimer& since)
    {
        if (!QTest::qWaitFor([&] { return window.maximumSize() == QSize(4000, 4000); }, 5000))
            return false;
        return since.elapsed() >= 800;
    }

private slots:
    void cleanupTestCase() { m_signedIn.reset(); }

    // On the screen it is given (a laptop's, a short one, one scaled by 1.5 or 2, one with room:
    // the runs of this test), the window with a usual frame fits inside the screen's available
    // area also at its smallest, the design size where there is room for it, and there, at its
    // smallest, the sign-in's button and every tab of the bar are on the screen in the window.
    void screenWinsOverTheDesignSize()
    {
        test::AssembledApp run;
        run.start();
        QWidget* window = run.app->window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        run.waitPastSplash();
        QTRY_COMPARE_WITH_TIMEOUT(window->maximumSize(), desktopWindow::widenedMaximumSize, 3000);

        const QRect available = window->screen()->availableGeometry();
        const QMargins frame = windowFrameAllowance(window);
        const auto fits = [&](QSize size) {
            const QSize framed = size.grownBy(frame);
            return framed.width() <= available.width() && framed.height() <= available.height();
        };
        const QString sizes = u"screen %1 x %2 at %3, window %4 x %5, minimum %6 x %7"_s.arg(available.width())
                                  .arg(available.height()).arg(window->devicePixelRatioF())
                                  .arg(window->width()).arg(window->height())
                                  .arg(window->minimumWidth()).arg(window->minimumHeight());
        QVERIFY2(fits(window->minimumSize()), qPrintable(sizes));
        QVERIFY2(fits(window->size()), qPrintable(sizes));
        QCOMPARE(window->minimumSize() == desktopWindow::minimumSize, fits(desktopWindow::minimumSize));

        window->resize(window->minimumSize());
        QTRY_COMPARE(window->size(), window->minimumSize());
        auto* scaled = run.app->rootView()->scaled();
        QVERIFY(scaled);
        // What of the window the screen shows.
        const QRect seen = QRect(window->mapToGlobal(QPoint(0, 0)), window->size()).intersected(available)
                               .translated(-window->mapToGlobal(QPoint(0, 0)));
        const auto where = [&](const QRect& r) {
            return u"%1..%2 of %3..%4"_s.arg(r.top()).arg(r.bottom()).arg(seen.top()).arg(seen.bottom());
        };
        QTRY_COMPARE_WITH_TIMEOUT(run.driver->content()->objectName(), u"LoginView"_s, 8000);
        auto* signIn = run.driver->content()->findChild<QPushButton*>(u"signIn"_s);
        QVERIFY(signIn);
        test::JourneyDriver::reveal(signIn);
        QVERIFY2(seen.contains(shownIn(*scaled, *signIn)), qPrintable(u"sign-in: "_s + where(shownIn(*scaled, *signIn))));

        QTRY_VERIFY(qobject_cast<QLineEdit*>(run.driver->focus()));
        run.driver->type(QString::fromUtf8(test::sample::trainer.email));
        run.driver->key(Qt::Key_Tab);
        run.driver->type(QString::fromUtf8(test::sample::trainer.password));
        run.driver->key(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(run.driver->content()->objectName(), u"MainTabView"_s, 8000);
        test::settleLayouts();
        TabView* tabs = run.driver->tabs();
        QVERIFY(tabs && tabs->count() > 0);
        // Whichever screen is chosen: none asks for more height than the window has.
        for (int chosen = 0; chosen < tabs->count(); ++chosen) {
            QTest::mouseClick(tabs->tabButton(chosen), Qt::LeftButton);
            test::settleLayouts();
            for (int i = 0; i < tabs->count(); ++i) {
                QWidget* tab = tabs->tabButton(i);
                QVERIFY2(tab->isVisible() && seen.contains(shownIn(*scaled, *tab)),
                         qPrintable(u"tab %1 on screen %2: "_s.arg(i).arg(chosen) + where(shownIn(*scaled, *tab))));
            }
        }
    }

    // Sizes asked for by the user or the desktop, and what the window takes, before and after
    // the widening.
    void sizeLimits_data()
    {
        QTest::addColumn<bool>("widened");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("at first: wider and taller is held at 420 x 900") << false << QSize(1000, 1000) << QSize(420, 900);
        QTest::newRow("at first: smaller is held at 420 x 760") << false << QSize(300, 500) << QSize(420, 760);
        QTest::newRow("at first: height within the range") << false << QSize(420, 800) << QSize(420, 800);
        QTest::newRow("after: wider") << true << QSize(1200, 1000) << QSize(1200, 1000);
        QTest::newRow("after: beyond 4000") << true << QSize(5000, 4500) << QSize(4000, 4000);
        QTest::newRow("after: never below 420 x 760") << true << QSize(100, 100) << QSize(420, 760);
    }
    void sizeLimits()
    {
        QFETCH(bool, widened);
        QFETCH(QSize, requested);
        QFETCH(QSize, expected);
        QMainWindow window;
        auto* content = new QWidget;
        window.setCentralWidget(content);
        window.resize(1000, 1000);
        window.show();
        QElapsedTimer since;
        since.start();
        // The root view passes its content; the limits belong to its window.
        configureMacWindow(content);
        QCOMPARE(window.windowTitle(), QStringLiteral("Zentrel Zizazaze"));
        QCOMPARE(window.minimumSize(), QSize(420, 760));
        QCOMPARE(window.maximumSize(), QSize(420, 900));
        QCOMPARE(window.size(), QSize(420, 900));
        if (widened)
            QVERIFY(waitForWidening(window, since));
        window.resize(requested);
        QCOMPARE(window.size(), expected);
        QCOMPARE(window.minimumSize(), QSize(420, 760));
    }

    // Each run (the root view's content shown again after a language change) holds the width
    // again and schedules its own widening.
    void rerunSchedulesItsOwnWidening()
    {
        QWidget window;
        QElapsedTimer since;
        since.start();
        configureMacWindow(&window);
        QVERIFY(waitForWidening(window, since));
        window.resize(1500, 1000);

        since.restart();
        configureMacWindow(&window);
        QCOMPARE(window.maximumSize(), QSize(420, 900));
        QCOMPARE(window.size(), QSize(420, 900));
        QVERIFY(waitForWidening(window, since));
    }

    void windowGoneBeforeTheWidening()
    {
        configureMacWindow(nullptr);
        QPointer<QWidget> window = new QWidget;
        configureMacWindow(window);
        delete window;
        QTest::qWait(1000); // the widening must not touch the destroyed window
        QVERIFY(!window);
    }

    // A place given back: the size and position, the maximised state, and a place on a screen
    // that is gone brought inside the screens there are.
    void placeComesBack_data()
    {
        QTest::addColumn<QRect>("left");
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<bool>("sameRect");
        QTest::newRow("wide, where it was") << QRect(40, 30, 700, 800) << false << true;
        QTest::newRow("the design width") << QRect(10, 40, 420, 760) << false << true;
        QTest::newRow("maximised") << QRect(40, 30, 500, 800) << true << false;
        QTest::newRow("on a screen that is gone") << QRect(5000, 4000, 600, 800) << false << false;
        // As a compositor that reports no frame lets it be left.
        QTest::newRow("the screen's whole height") << QRect(0, 0, 700, 1200) << false << false;
    }
    void placeComesBack()
    {
        QFETCH(QRect, left);
        QFETCH(bool, maximised);
        QFETCH(bool, sameRect);
        QByteArray place;
        QRect was;
        {
            QWidget window;
            keepWidenedWindow(&window);
            window.setGeometry(left);
            if (maximised)
                window.showMaximized();
            else
                window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            place = windowPlace(window);
            was = window.geometry();
        }
        QWidget again;
        QVERIFY(restoreWindowPlace(again, place));
        QCOMPARE(again.maximumSize(), desktopWindow::widenedMaximumSize);
        QCOMPARE(again.minimumSize(), desktopWindow::minimumSize);
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QCOMPARE(again.isMaximized(), maximised);
        if (sameRect) {
            QCOMPARE(was.size(), left.size());
            QCOMPARE(again.geometry(), was);
        }
        const QRect screens = again.screen()->availableVirtualGeometry();
        QVERIFY2(screens.intersects(again.frameGeometry()), "the window is outside every screen");
        // Framed as a window manager may frame it, it still fits its screen, and no edge is past it.
        const QRect area = again.screen()->availableGeometry();
        const QRect framed = again.geometry().marginsAdded(windowFrameAllowance(&again));
        const QString where = u"%1,%2 %3 x %4"_s.arg(framed.x()).arg(framed.y()).arg(framed.width()).arg(framed.height());
        if (!maximised) {
            QVERIFY2(framed.width() <= area.width() && framed.height() <= area.height(), qPrintable(where));
            QVERIFY2(framed.bottom() <= area.bottom() && framed.right() <= area.right(), qPrintable(where));
        }
    }

    void noPlaceLeavesTheWindowAsItIs_data()
    {
        QTest::addColumn<QByteArray>("place");
        QTest::newRow("none yet") << QByteArray();
        QTest::newRow("unreadable") << QByteArray("not a window's place");
    }
    void noPlaceLeavesTheWindowAsItIs()
    {
        QFETCH(QByteArray, place);
        QWidget window;
        configureMacWindow(&window);
        QVERIFY(!restoreWindowPlace(window, place));
        QCOMPARE(window.maximumSize(), desktopWindow::initialMaximumSize);
    }

    // The application closed at a size opens at it the next time, and stays at it once its
    // content is shown: the design width is only for a first start.
    void theApplicationOpensWhereItWasLeft()
    {
        test::ScopedPreferences prefs;
        prefs->set(prefs::serverBaseURL, QStringLiteral("http://127.0.0.1:9"));
        auto secrets = SecretStore::inMemory();
        {
            ZentrelApp app(*prefs, *secrets);
            app.start();
            QVERIFY(QTest::qWaitForWindowExposed(app.window()));
            QTRY_COMPARE_WITH_TIMEOUT(app.window()->maximumSize(), desktopWindow::widenedMaximumSize, 3000);
            app.window()->resize(900, 800);
            app.window()->close();
        }
        QVERIFY(!prefs->get(prefs::windowPlace).isEmpty());
        ZentrelApp app(*prefs, *secrets);
        app.start();
        QVERIFY(QTest::qWaitForWindowExposed(app.window()));
        QCOMPARE(app.window()->size(), QSize(900, 800));
        QTest::qWait(desktopWindow::widenDelayMs + 200);
        QCOMPARE(app.window()->size(), QSize(900, 800));
    }

    // Every sheet, on the screen of the run (the runs of this test are the screens the window
    // is tried on): framed, it lies inside the screen's available area, its least height too,
    // and each of its controls can be scrolled into view inside it.
    void everySheetFitsItsScreen_data()
    {
        QTest::addColumn<SheetMaker>("make");
        QTest::newRow("profile editor") << SheetMaker([](Services& s) { return new EditProfileSheet(s); });
        QTest::newRow("account deletion") << SheetMaker([](Services& s) { return new DeleteAccountSheet(s); });
        QTest::newRow("feedback") << SheetMaker([](Services& s) { return new FeedbackFormView(s); });
        QTest::newRow("server address") << SheetMaker([](Services& s) {
            auto* controller = new ProfileController(s);
            auto* sheet = new ServerAddressSheet(*controller, u"https://api.zentrel.example"_s);
            controller->setParent(sheet);
            return sheet;
        });
        QTest::newRow("new client") << SheetMaker([](Services& s) { return new CreateClientFormView(s, nullptr); });
        QTest::newRow("client note") << SheetMaker([](Services& s) { return new AddNoteSheet(s, 1, nullptr); });
        QTest::newRow("client's workout") << SheetMaker([](Services& s) {
            return new ClientWorkoutSheet(s, ClientDetailInputs{1, u"Elena Dumitrescu"_s});
        });
        QTest::newRow("workout builder") << SheetMaker([](Services& s) { return new WorkoutBuilderView(s); });
        QTest::newRow("client chooser") << SheetMaker([](Services&) {
            QList<TrainerClient> clients;
            for (int i = 1; i <= 40; ++i) {
                TrainerClient c;
                c.id = i;
                c.firstName = u"Client"_s;
                c.lastName = QString::number(i);
                clients.append(c);
            }
            return new ClientChooserSheet(clients);
        });
        QTest::newRow("duplicate") << SheetMaker([](Services& s) {
            Workout w;
            w.id = 1;
            w.title = u"Picioare"_s;
            w.workoutDate = u"2025-03-07"_s;
            return new DuplicateSheet(s, w);
        });
        QTest::newRow("existing workouts") << SheetMaker([](Services&) {
            QList<Workout> workouts;
            for (int i = 1; i <= 40; ++i) {
                Workout w;
                w.id = i;
                w.title = u"Antrenament %1"_s.arg(i);
                workouts.append(w);
            }
            return new ExistingWorkoutsSheet(workouts);
        });
        QTest::newRow("measurement") << SheetMaker([](Services& s) { return new progress::MeasurementFormSheet(s, {}); });
        QTest::newRow("custom exercise") << SheetMaker([](Services& s) { return new CustomExerciseFormView(s, std::nullopt); });
        QTest::newRow("exercise preview") << SheetMaker([](Services& s) {
            LibraryExercise e;
            e.id = 1;
            e.name = u"Genuflexiuni"_s;
            e.muscleGroup = u"LEGS"_s;
            e.instructions = kLongText;
            return new ExercisePreviewView(s, e);
        });
        QTest::newRow("free workout exercise") << SheetMaker([](Services& s) {
            LibraryExercise e;
            e.id = 1;
            e.name = u"Genuflexiuni"_s;
            return new FreeAddExerciseSheet(e, s.api);
        });
        QTest::newRow("share with a partner") << SheetMaker([](Services& s) { return new partners::SharePartnerSheet(s, std::nullopt); });
        QTest::newRow("partner report") << SheetMaker([](Services&) {
            return new partners::PartnerReportSheet(partners::ReportTarget{u"partnership"_s, 3, u"Ana Pop"_s}, [](auto&&...) {});
        });
    }
    void everySheetFitsItsScreen()
    {
        QFETCH(SheetMaker, make);
        test::AssembledApp* run = signedIn();
        QVERIFY(run);
        QWidget* opener = run->driver->content();
        QPointer<QDialog> sheet = make(run->app->context());
        const auto closeSheet = qScopeGuard([&] {
            if (sheet) {
                sheet->reject();
                delete sheet;
            }
        });
        presentSheet(opener, sheet);
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        test::settleLayouts();

        const QRect area = sheet->screen()->availableGeometry();
        const QMargins frame = windowFrameAllowance(sheet);
        const QRect framed = sheet->geometry().marginsAdded(frame);
        const auto shown = [](const QRect& r) { return u"%1,%2 %3 x %4"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); };
        const QString where = u"sheet framed %1 on %2, least height %3"_s.arg(shown(framed), shown(area)).arg(sheet->minimumHeight());
        QVERIFY2(area.contains(framed), qPrintable(where));
        QVERIFY2(sheet->minimumHeight() + frame.top() + frame.bottom() <= area.height(), qPrintable(where));
        // Fields moved to scroll below the bar keep Tab going down the sheet as it reads.
        const auto names = [](const QList<QWidget*>& stops) {
            QStringList named;
            for (const QWidget* stop : stops)
                named.append(stop->objectName().isEmpty() ? QString::fromLatin1(stop->metaObject()->className()) : stop->objectName());
            return named;
        };
        if (sheet->findChild<QScrollArea*>(u"sheetBodyScroll"_s))
            QCOMPARE(names(tabStops(*sheet)), names(tabStopsInReadingOrder(*sheet)));
        for (QWidget* control : tabStops(*sheet)) {
            scrollToWhole(*control);
            const QRect seen = shownInside(*control, *sheet);
            // A list taller than the sheet scrolls itself: enough of it shows to be used.
            const bool whole = !qobject_cast<QAbstractScrollArea*>(control);
            QVERIFY2(whole ? seen.size() == control->size() : !seen.isEmpty(),
                     qPrintable(u"%1 (%2): %3 of %4 x %5 seen; "_s.arg(control->objectName(), control->metaObject()->className(), shown(seen))
                                    .arg(control->width()).arg(control->height()) + where));
        }
    }
};

QTEST_MAIN(TestDesktopWindow)
#include "tst_desktop_window.moc"
