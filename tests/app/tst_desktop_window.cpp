#include "app/desktop_window.h"
#include "app/zentrel_app.h"
#include "platform/preference_keys.h"
#include "platform/secret_store.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QtTest>

using namespace ztl;

class TestDesktopWindow : public QObject {
    Q_OBJECT

    // Waits for the widening and checks it did not come before its 0.8 s.
    static bool waitForWidening(QWidget& window, const QElapsedTimer& since)
    {
        if (!QTest::qWaitFor([&] { return window.maximumSize() == QSize(4000, 4000); }, 5000))
            return false;
        return since.elapsed() >= 800;
    }

private slots:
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
};

QTEST_MAIN(TestDesktopWindow)
#include "tst_desktop_window.moc"
