// The foreground reload of a screen, on an injected clock and a lifecycle driven by hand, and
// the desktop lifecycle's reading of Qt's application states.
#include "platform_gui/app_lifecycle_qt.h"
#include "ui/foreground_refresh.h"

#include <QApplication>
#include <QStackedWidget>
#include <QtTest>

using namespace ztl;

namespace {

// A screen in a stack, as the tabs and navigation stacks hold them.
struct Fixture {
    // Members are destroyed in reverse order, so the stack and its pages go before the clock and
    // the lifecycle that refreshOnForeground was given.
    FakeClock clock;
    FakeAppLifecycle lifecycle;
    QStackedWidget stack;
    // Both pages start without a parent; adding them to the stack in the constructor hands it
    // their ownership.
    QWidget* other = new QWidget;
    QWidget* screen = new QWidget;
    int reloads = 0;

    Fixture()
    {
        stack.addWidget(other);
        stack.addWidget(screen);
        // The screen is still out of view when the refresh is attached, so a script's first "show"
        // is its first appearance.
        stack.setCurrentWidget(other);
        stack.resize(200, 200);
        stack.show();
        refreshOnForeground(*screen, [this] { ++reloads; }, lifecycle, clock);
    }

    // One step of a script: "show", "hide", "wait:<ms>", "front", "restore", "clockBack:<ms>".
    void run(const QString& step)
    {
        // "wait:5000" splits into "wait" and 5000; a step without a colon, such as "front", gets
        // 0.
        const QString verb = step.section(':', 0, 0);
        const qint64 arg = step.section(':', 1, 1).toLongLong();
        if (verb == "show")
            stack.setCurrentWidget(screen);
        else if (verb == "hide")
            stack.setCurrentWidget(other);
        else if (verb == "wait")
            clock.advance(arg);
        else if (verb == "front")
            lifecycle.returnToForeground();
        else if (verb == "restore") {
            // Qt shows every widget of a restored window again, with spontaneous show events.
            stack.setWindowState(Qt::WindowMinimized);
            stack.setWindowState(Qt::WindowNoState);
        } else if (verb == "clockBack")
            clock.setNow(clock.now().addMSecs(-arg));
        else
            QFAIL(qPrintable("unknown step " + step));
    }
};

} // namespace

class TestForegroundRefresh : public QObject {
    Q_OBJECT

private slots:
    void reloads_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("reloads");

        QTest::newRow("back 5 s after shown") << "show wait:5000 front" << 0;
        QTest::newRow("back 11 s after shown") << "show wait:11000 front" << 1;
        QTest::newRow("exactly 10 s is not more than 10 s") << "show wait:10000 front" << 0;
        QTest::newRow("10.001 s") << "show wait:10001 front" << 1;
        // The first return reloads after 60 s; the second comes 3 s after that reload and does
        // not.
        QTest::newRow("two activations 3 s apart after a long absence") << "show wait:60000 front wait:3000 front" << 1;
        // Reloads at 11 s, not 9 s later, then again at 9 + 2 = 11 s after the first reload. If
        // the skipped return restarted the count, the last would see only 2 s and the total would
        // be 1.
        QTest::newRow("each foreground reload restarts the 10 s")
            << "show wait:11000 front wait:9000 front wait:2000 front" << 2;
        // 13 s after the first appearance but only 5 s after the second, which is the one that
        // counts.
        QTest::newRow("coming into view again restarts it") << "show wait:8000 hide show wait:5000 front" << 0;
        QTest::newRow("the stamp starts when the modifier is made") << "wait:11000 front wait:5000 front" << 1;
        // If the show events of the restore counted as an appearance, the 60 s would be forgotten
        // and nothing would reload.
        QTest::newRow("restoring a minimised window is no appearance") << "show wait:60000 restore front" << 1;
        QTest::newRow("a screen out of view still reloads") << "show hide wait:11000 front" << 1;
        // By the wall clock the screen's age is 11 s less an hour, a negative time, which must not
        // hold the reload back.
        QTest::newRow("wall clock set back an hour") << "show wait:11000 clockBack:3600000 front" << 1;
    }

    void reloads()
    {
        QFETCH(QString, script);
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.stack));
        for (const QString& step : script.split(' '))
            f.run(step);
        // Reloads are queued, so the counter is read only after the events have run. A script can
        // queue several before this point, which means the 10 s must restart when a reload is
        // decided, not when it runs.
        QCoreApplication::processEvents();
        QTEST(f.reloads, "reloads");
    }

    void reloadRunsLaterAndEndsWithTheScreen()
    {
        Fixture f;
        f.run("wait:11000");
        f.run("front");
        // The activation handler does not run the load itself.
        QCOMPARE(f.reloads, 0);
        QCoreApplication::processEvents();
        QCOMPARE(f.reloads, 1);

        // A reload decided just before the screen closes never reaches it.
        f.run("wait:11000");
        f.run("front");
        // From here on the script may use only "wait" and "front"; "show" would touch the deleted
        // screen.
        delete f.screen;
        QCoreApplication::processEvents();
        QCOMPARE(f.reloads, 1);
        // The first round covered a reload already queued; this one covers an activation that
        // comes after the screen is gone.
        f.run("wait:11000");
        f.run("front");
        QCoreApplication::processEvents();
        QCOMPARE(f.reloads, 1);
    }

    void desktopStates_data()
    {
        QTest::addColumn<QString>("script"); // <state>:<ms spent in it before the next>
        QTest::addColumn<int>("activations");

        QTest::newRow("away and back") << "inactive:5000 active:0" << 1;
        QTest::newRow("minimised") << "hidden:60000 active:0" << 1;
        QTest::newRow("suspended") << "suspended:60000 active:0" << 1;
        // An absence of 120 ms is too short to count, while the rows around it count absences of
        // 1000 ms and more.
        QTest::newRow("focus passing to a dialog") << "inactive:120 active:0" << 0;
        QTest::newRow("twice away") << "inactive:1000 active:4000 inactive:2000 active:0" << 2;
        // The absence runs from the first state that is not active: 100 + 900 = 1000 ms, reported
        // once.
        QTest::newRow("inactive to hidden is one absence") << "inactive:100 hidden:900 active:0" << 1;
        QTest::newRow("already active") << "active:0 active:0" << 0;
    }

    void desktopStates()
    {
        QFETCH(QString, script);
        FakeClock clock;
        QtAppLifecycle lifecycle(clock);
        // The starting state is set before the spy listens, so a signal it might cause is not
        // counted.
        lifecycle.handleState(Qt::ApplicationActive);
        QSignalSpy activations(&lifecycle, &AppLifecycle::becameActive);
        const QHash<QString, Qt::ApplicationState> states{
            {"active", Qt::ApplicationActive}, {"inactive", Qt::ApplicationInactive},
            {"hidden", Qt::ApplicationHidden}, {"suspended", Qt::ApplicationSuspended},
        };
        for (const QString& step : script.split(' ')) {
            // The state is entered first and the time passes afterwards, so "inactive:5000
            // active:0" returns after 5000 ms away. A name not in the table gives the enum's zero
            // value, ApplicationSuspended, so new rows must use the four names above.
            lifecycle.handleState(states.value(step.section(':', 0, 0)));
            clock.advance(step.section(':', 1, 1).toLongLong());
        }
        QTEST(int(activations.size()), "activations");
        // Holds for each row because each script ends in "active".
        QVERIFY(lifecycle.isActive());
    }
};

QTEST_MAIN(TestForegroundRefresh)
#include "tst_foreground_refresh.moc"
