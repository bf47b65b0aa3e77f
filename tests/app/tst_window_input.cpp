// The mouse and the keyboard as the desktop delivers them to the assembled application: a click
// goes to the window at a place, and through the scaled content's scene to what lies there; a
// key goes to the window in front, which hands it to where its keyboard is, shortcuts first.
#include "api/language_bundle.h"
#include "app/splash_view.h"
#include "app/zentrel_app.h"
#include "journey_driver.h"
#include "session/session_views.h"
#include "support/server/test_server.h"
#include "support/test_support.h"
#include "ui/alerts.h"
#include "ui/cached_image.h"
#include "ui/navigation_stack.h"
#include "ui/tab_view.h"
#include "ui/theme.h"
#include "ui/workout_list_model.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QShortcut>
#include <QtTest>

#include <functional>
#include <memory>

using namespace ztl;
using namespace Qt::StringLiterals;
namespace sample = ztl::test::sample;

class TestWindowInput : public QObject {
    Q_OBJECT

    std::unique_ptr<test::AssembledApp> m_run;

    test::JourneyDriver& d() const { return *m_run->driver; }
    test::TestServer& server() const { return *m_run->server; }
    ZentrelApp& app() const { return *m_run->app; }

    // Started at `size`, the trainer signed in.
    void startSignedIn(QSize size = QSize(420, 860))
    {
        STEP(m_run->launch(size));
        STEP(m_run->signIn(sample::trainer));
        // Nothing of the splash is left over the window to take the clicks.
        QTRY_VERIFY_WITH_TIMEOUT(!app().window()->findChild<SplashView*>(), 8000);
    }

    void toPersonalMode()
    {
        QVERIFY(d().click(u"Antrenamente"_s));
        QVERIFY(d().click(u"Mod personal"_s));
        QTRY_VERIFY_WITH_TIMEOUT(d().content()->findChild<TabView*>(u"clientTabs"_s), 8000);
    }

    // The screen on top of the current tab's navigation stack; the tab's screen without one.
    QWidget* screenOnTop() const
    {
        TabView* tabs = d().tabs();
        QWidget* tab = tabs->widget(tabs->currentIndex());
        auto* stack = qobject_cast<NavigationStack*>(tab);
        if (!stack)
            stack = tab->findChild<NavigationStack*>();
        return stack ? stack->top() : tab;
    }

    // Personal mode's "Antrenament programat": the list of the trainer's own workouts, pushed.
    QListView* ownWorkoutsList()
    {
        toPersonalMode();
        if (QTest::currentTestFailed())
            return nullptr;
        if (!d().click(u"Antrenamente"_s) || !d().click(u"Antrenament programat"_s))
            return nullptr;
        QListView* list = nullptr;
        (void)QTest::qWaitFor([&] {
            list = screenOnTop()->objectName() == u"WorkoutsListView"_s ? screenOnTop()->findChild<QListView*>() : nullptr;
            return list && list->isVisible();
        }, 8000);
        return list;
    }

    // The row of the workout titled `title`, once the list shows it.
    static QModelIndex rowTitled(QListView* list, const QString& title)
    {
        QModelIndex found;
        (void)QTest::qWaitFor([&] {
            for (int r = 0; r < list->model()->rowCount(); ++r) {
                const QModelIndex i = list->model()->index(r, 0);
                if (const auto w = WorkoutListModel::workoutAt(i); w && w->title == title)
                    found = i;
            }
            return found.isValid();
        }, 8000);
        return found;
    }

    // A click on the row titled `title` of `list`, through the window; the detail that opens.
    QWidget* openDetail(QListView* list, const QString& title)
    {
        const QModelIndex row = rowTitled(list, title);
        if (!row.isValid())
            return nullptr;
        list->scrollTo(row);
        test::JourneyDriver::clickThroughWindow(list->viewport(), list->visualRect(row).center());
        QWidget* detail = nullptr;
        (void)QTest::qWaitFor([&] {
            detail = screenOnTop()->objectName() == u"WorkoutDetailView"_s ? screenOnTop() : nullptr;
            return detail != nullptr;
        }, 8000);
        return detail;
    }

    // The free workout with "Împins la piept" added: its screen.
    QWidget* freeWorkoutWithAnExercise()
    {
        toPersonalMode();
        if (QTest::currentTestFailed() || !d().click(u"ÎNCEPE ANTRENAMENT LIBER"_s))
            return nullptr;
        if (!d().click(u"ÎNCEPE ANTRENAMENTUL LIBER"_s))
            return nullptr;
        if (!QTest::qWaitFor([&] { return d().sheet() && d().sheet()->windowTitle() == u"Alege exercițiu"_s; }, 8000))
            return nullptr;
        d().type(u"Împins la piept"_s);
        QListView* list = nullptr;
        QModelIndex row;
        (void)QTest::qWaitFor([&] {
            for (auto* v : d().sheet()->findChildren<QListView*>(u"exerciseList"_s)) {
                for (int r = 0; v->isVisible() && v->model() && r < v->model()->rowCount(); ++r) {
                    if (v->model()->index(r, 0).data().toString() == u"Împins la piept"_s) {
                        list = v;
                        row = v->model()->index(r, 0);
                        return true;
                    }
                }
            }
            return false;
        }, 8000);
        if (!list)
            return nullptr;
        const QRect r = list->visualRect(row);
        test::JourneyDriver::clickThroughWindow(list->viewport(), QPoint(r.left() + 120, r.center().y()));
        if (!QTest::qWaitFor([&] { return d().sheet() && d().sheet()->windowTitle() == u"Adaugă exercițiu"_s; }, 8000))
            return nullptr;
        if (!d().click(u"ADAUGĂ ȘI EXECUTĂ"_s) || !QTest::qWaitFor([&] { return !d().sheet(); }, 8000))
            return nullptr;
        return QTest::qWaitFor([&] { return d().button(u"Bifează seria"_s, true) != nullptr; }, 8000) ? screenOnTop() : nullptr;
    }

private slots:
    void initTestCase()
    {
        Theme::applyTo(*qApp);
        LanguageBundle::install();
    }

    void init()
    {
        m_run = std::make_unique<test::AssembledApp>();
        test::answerAlertsAsAPerson();
    }

    void cleanup()
    {
        m_run.reset();
        Alerts::setResponder({});
    }

    // An exercise's photo opens with a click on its thumbnail and closes with a click on it,
    // on each screen that shows one.
    void photoOpensAndClosesByMouse_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("a workout's detail") << u"detail"_s;
        QTest::newRow("the free workout") << u"free"_s;
        QTest::newRow("a scheduled workout run from the home") << u"execution"_s;
    }
    void photoOpensAndClosesByMouse()
    {
        QFETCH(QString, screen);
        STEP(startSignedIn());
        QWidget* thumb = nullptr;
        QPoint at;
        if (screen == u"detail"_s) {
            QListView* list = ownWorkoutsList();
            QVERIFY(list);
            QWidget* detail = openDetail(list, u"Forță – ziua B"_s);
            QVERIFY(detail);
            QTRY_VERIFY_WITH_TIMEOUT((thumb = detail->findChild<QWidget*>(u"exerciseThumb"_s)) && thumb->isVisible(), 8000);
            at = thumb->rect().center();
        } else {
            QWidget* session = nullptr;
            if (screen == u"free"_s) {
                session = freeWorkoutWithAnExercise();
            } else {
                STEP(toPersonalMode());
                QVERIFY(d().click(u"Acasă"_s));
                QWidget* plan = nullptr;
                QTRY_VERIFY_WITH_TIMEOUT((plan = d().content()->findChild<QWidget*>(u"planCard"_s)) && plan->isVisible(), 8000);
                test::JourneyDriver::clickThroughWindow(plan);
                QTRY_VERIFY_WITH_TIMEOUT(d().button(u"Bifează seria"_s, true), 8000);
                session = screenOnTop();
                QCOMPARE(QString::fromLatin1(session->metaObject()->className()), u"ztl::WorkoutExecutionView"_s);
            }
            QVERIFY(session);
            SessionExerciseHeader* header = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((header = session->findChild<SessionExerciseHeader*>()) && header->findChild<CachedImage*>(), 8000);
            thumb = header;
            at = header->findChild<CachedImage*>()->geometry().center();
        }
        test::JourneyDriver::clickThroughWindow(thumb, at);
        QPointer<FullScreenPhoto> photo;
        QTRY_VERIFY_WITH_TIMEOUT((photo = d().content()->findChild<FullScreenPhoto*>()) && photo->isVisible(), 3000);
        QCOMPARE(d().focus(), photo.data());
        // It says which exercise it shows.
        QVERIFY2(photo->accessibleName().startsWith(u"Fotografie: "_s) && photo->accessibleName().size() > 12,
                 qPrintable(photo->accessibleName()));
        test::JourneyDriver::clickThroughWindow(photo);
        QTRY_VERIFY(!photo || !photo->isVisible());
        QTRY_VERIFY(!d().content()->findChild<FullScreenPhoto*>());
    }

    // The list pushed from "Antrenament programat" opens a workout, whose title is changed in
    // its detail: back on the list, the row shows the new title, well within the list's own
    // reload throttle.
    void pushedListShowsAnEdit()
    {
        STEP(startSignedIn());
        QListView* list = ownWorkoutsList();
        QVERIFY(list);
        QWidget* detail = openDetail(list, u"Forță – ziua B"_s);
        QVERIFY(detail);
        QVERIFY(d().click(u"Modifică antrenamentul"_s));
        QLineEdit* title = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(d().sheet() && (title = d().sheet()->findChild<QLineEdit*>(u"titleField"_s)), 8000);
        QVERIFY(d().fill(title, u"Piept greu"_s, false));
        QVERIFY(d().click(u"Salvează"_s));
        QVERIFY(server().waitForRequests(u"workout_update"_s));
        QTRY_VERIFY_WITH_TIMEOUT(!d().sheet(), 8000);
        QTRY_VERIFY_WITH_TIMEOUT(d().label(u"Piept greu"_s), 8000);
        const qsizetype lists = server().requests(u"workouts_list"_s).size();
        QVERIFY(d().click(u"Înapoi"_s));
        QTRY_COMPARE_WITH_TIMEOUT(screenOnTop()->objectName(), u"WorkoutsListView"_s, 8000);
        QVERIFY(rowTitled(list, u"Piept greu"_s).isValid());
        QVERIFY(!rowTitled(list, u"Forță – ziua B"_s).isValid());
        // Shown from what the detail fetched: the throttled list asks for nothing.
        QCOMPARE(server().requests(u"workouts_list"_s).size(), lists);
    }

    // F5 reloads a screen with a reload button from wherever its keyboard is: a field, a list,
    // the bar's back button.
    void reloadKeyWhereverTheKeyboardIs_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("focusOn"); // an object name, or "back"
        QTest::newRow("personal Acasă, on its bell") << u"home"_s << u"dashboard"_s << u"bell"_s;
        QTest::newRow("Clienți, in its search") << u"clients"_s << u"trainer_clients"_s << u"search"_s;
        QTest::newRow("Clienți, on its list") << u"clients"_s << u"trainer_clients"_s << u"clientsList"_s;
        QTest::newRow("the pushed workouts list, on the back button") << u"own list"_s << u"workouts_list"_s << u"back"_s;
    }
    void reloadKeyWhereverTheKeyboardIs()
    {
        QFETCH(QString, screen);
        QFETCH(QString, action);
        QFETCH(QString, focusOn);
        STEP(startSignedIn());
        QWidget* shown = nullptr;
        if (screen == u"own list"_s) {
            // A list that could not load is never throttled.
            server()->failNext(u"workouts_list"_s, 500, R"({"error":"boom"})", 100);
            QVERIFY(ownWorkoutsList());
            QVERIFY(server().waitForRequests(u"workouts_list"_s));
            shown = screenOnTop()->parentWidget();
            while (shown && !qobject_cast<NavigationStack*>(shown))
                shown = shown->parentWidget();
        } else if (screen == u"home"_s) {
            toPersonalMode();
            QVERIFY(d().click(u"Acasă"_s));
            shown = screenOnTop();
        } else {
            QVERIFY(d().click(u"Clienți"_s));
            shown = screenOnTop();
        }
        QVERIFY(shown);
        QVERIFY(server().waitForRequests(action));
        QWidget* target = nullptr;
        if (focusOn == u"back"_s) {
            target = d().button(u"Înapoi"_s);
        } else if (focusOn == u"search"_s) {
            for (auto* field : shown->findChildren<QLineEdit*>()) {
                if (field->isVisible() && !target)
                    target = field;
            }
        } else {
            target = shown->findChild<QWidget*>(focusOn);
        }
        QVERIFY2(target, qPrintable(focusOn));
        QTRY_VERIFY(target->isVisible());
        QTest::qWait(300); // the screen's first load has ended
        QVERIFY(d().tabToWidget(target));
        const qsizetype before = server().requests(action).size();
        d().keyThroughWindow(Qt::Key_F5);
        QVERIFY2(server().waitForRequests(action, int(before) + 1), qPrintable(action));
        QCOMPARE(d().focus(), target);
    }

    // The sidebar form: after a click on "Clienți" in the sidebar and Tab to the list, End, Home,
    // Down and PageDown move in the list; the sidebar stays on "Clienți".
    void sidebarListTakesItsKeys()
    {
        STEP(startSignedIn(QSize(1400, 1000)));
        TabView* tabs = d().tabs();
        QTRY_VERIFY(tabs->showsSidebar());
        QAbstractButton* entry = d().button(u"Clienți"_s);
        QVERIFY(entry);
        test::JourneyDriver::clickThroughWindow(entry);
        QTRY_VERIFY(entry->isChecked());
        const int clients = tabs->currentIndex();
        auto* list = d().content()->findChild<QListView*>(u"clientsList"_s);
        QVERIFY(list);
        QTRY_VERIFY_WITH_TIMEOUT(list->isVisible() && list->model()->rowCount() > 3, 8000);
        for (int i = 0; i < 40 && d().focus() != list; ++i)
            d().keyThroughWindow(Qt::Key_Tab);
        QCOMPARE(d().focus(), static_cast<QWidget*>(list));
        const int last = list->model()->rowCount() - 1;
        const auto row = [&] { return list->currentIndex().row(); };
        d().keyThroughWindow(Qt::Key_End);
        QCOMPARE(row(), last);
        d().keyThroughWindow(Qt::Key_Home);
        QCOMPARE(row(), 0);
        d().keyThroughWindow(Qt::Key_Down);
        QCOMPARE(row(), 1);
        d().keyThroughWindow(Qt::Key_PageDown);
        QVERIFY(row() > 1);
        QCOMPARE(tabs->currentIndex(), clients);
        QCOMPARE(d().focus(), static_cast<QWidget*>(list));
    }
};

QTEST_MAIN(TestWindowInput)
#include "tst_window_input.moc"
