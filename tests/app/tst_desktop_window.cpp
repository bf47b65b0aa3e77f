#include "app/desktop_window.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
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
};

QTEST_MAIN(TestDesktopWindow)
#include "tst_desktop_window.moc"
