// Starts of the program where no window can be opened: --help and --version answer anyway, and
// a start without a display (none named, or one named that is not there) says so in one line
// and exits with an error; none of them leaves a crash report, and a report waiting from an
// earlier run is still there for the next start when no window system was tried.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestStartWithoutDisplay : public QObject {
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM, "" for unset
        QTest::addColumn<QString>("display");  // DISPLAY, "" for unset
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("printed"); // on standard output
        QTest::addColumn<bool>("earlierReportKept");
        QTest::newRow("--help") << QStringList{"--help"} << "" << "" << 0 << "--server" << true;
        QTest::newRow("--help, xcb asked for") << QStringList{"--help"} << "xcb" << "" << 0 << "--settings" << true;
        QTest::newRow("--version") << QStringList{"--version"} << "" << "" << 0 << "Zentrel Zizazaze " ZTL_APP_VERSION << true;
        QTest::newRow("--version, wayland asked for") << QStringList{"--version"} << "wayland" << "" << 0 << ZTL_APP_VERSION << true;
        QTest::newRow("a start") << QStringList{} << "" << "" << 1 << "" << true;
        QTest::newRow("a start, xcb asked for") << QStringList{"--no-keyring"} << "xcb" << "" << 1 << "" << true;
        // The platform plugin finds out: the report taken at the handler's install goes with it.
        QTest::newRow("a display that is not there") << QStringList{"--no-keyring"} << "xcb" << ":4711" << 1 << "" << false;
    }
    void answers()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, platform);
        QFETCH(QString, display);
        QFETCH(int, exitCode);
        QFETCH(QString, printed);
        QFETCH(bool, earlierReportKept);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString diagnostics = home.filePath("state/" ZTL_BUNDLE_ID "/diagnostics");
        QVERIFY(QDir().mkpath(diagnostics));
        const QString report = diagnostics + "/pending-crash";
        const QByteArray earlier = "version 0.9\nsignal SIGSEGV\n";
        if (earlierReportKept) {
            QFile file(report);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(earlier);
        }

        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            env.remove(name);
        if (!platform.isEmpty())
            env.insert("QT_QPA_PLATFORM", platform);
        if (!display.isEmpty())
            env.insert("DISPLAY", display);
        env.insert("HOME", home.path());
        env.insert("XDG_STATE_HOME", home.filePath("state"));
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_RUNTIME_DIR", home.path()); // no compositor's socket in it
        process.setProcessEnvironment(env);
        process.start(ZTL_APP_PATH, arguments);
        QVERIFY(process.waitForFinished(30000));
        const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(process.readAllStandardError());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(process.exitCode() == exitCode, qPrintable(err));
        if (exitCode == 0) {
            QVERIFY2(out.contains(printed), qPrintable(out));
        } else {
            // One line, naming the program, and nothing on standard output.
            QVERIFY2(err.startsWith("zentrel: ") && err.count('\n') == 1 && err.endsWith('\n'), qPrintable(err));
            QVERIFY(out.isEmpty());
        }
        if (!display.isEmpty())
            QVERIFY2(err.contains(display), qPrintable(err));
        if (earlierReportKept) {
            QFile file(report);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), earlier);
        } else {
            QVERIFY2(!QFile::exists(report), "a crash report was written");
        }
        QCOMPARE(QDir(diagnostics).entryList(QDir::Files | QDir::Hidden).size(), earlierReportKept ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(TestStartWithoutDisplay)
#include "tst_start_without_display.moc"
