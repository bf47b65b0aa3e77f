// Two starts of the program with one preferences file: the second hands over to the first,
// which raises its window, and exits before it opens a window or its preferences; one with
// other preferences runs beside it; the first ended by a signal quits cleanly, and then the
// next start runs.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestSingleStart : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    static QString writeSettings(const QString& path)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("[General]\nserver_base_url=http://127.0.0.1:9\n");
        return path;
    }

    std::unique_ptr<QProcess> start(const QString& settings, const QStringList& extra = {})
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process->setProcessEnvironment(env);
        process->start(ZTL_APP_PATH, QStringList{"--settings", settings, "--no-keyring"} + extra);
        return process;
    }

    // The running instance has claimed its place once its lock is beside its preferences.
    static bool claimed(const QString& settings) { return QFile::exists(settings + ".instance"); }

    // A first start with these preferences, once it has claimed its place; null when it did not.
    std::unique_ptr<QProcess> running(const QString& settings)
    {
        auto first = start(settings);
        if (!first->waitForStarted() || !QTest::qWaitFor([&] { return claimed(settings); }, 20000))
            return nullptr;
        return first;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
    }

    void aSecondStartRaisesTheFirst()
    {
        const QString settings = writeSettings(m_dir.filePath("preferences.ini"));
        auto first = running(settings);
        QVERIFY(first);

        // A window would report its first frame: the second start makes none, and exits at once.
        auto second = start(settings, {"--startup-probe", "first-frame"});
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QVERIFY(!second->readAllStandardOutput().contains("first-frame-ns"));
        // The first was asked to come forward (the offscreen platform says it cannot).
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += first->readAllStandardError()).contains("raise()"), 5000);
        QVERIFY2(first->state() == QProcess::Running, said.constData());

        // Other preferences: an instance of its own.
        auto other = start(writeSettings(m_dir.filePath("other.ini")), {"--startup-probe", "first-frame"});
        QVERIFY(other->waitForFinished(30000));
        QCOMPARE(other->exitCode(), 0);
        QVERIFY(other->readAllStandardOutput().contains("first-frame-ns"));

        // Ended by a signal (as at the end of a session), it quits as by its own quit: its
        // window's place is written. Then the next start with its preferences runs.
        first->terminate();
        QVERIFY(first->waitForFinished(10000));
        QCOMPARE(first->exitStatus(), QProcess::NormalExit);
        QCOMPARE(first->exitCode(), 0);
        QFile kept(settings);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QVERIFY(kept.readAll().contains("ztl_window_place="));
        auto next = start(settings, {"--startup-probe", "first-frame"});
        QVERIFY(next->waitForFinished(30000));
        QCOMPARE(next->exitCode(), 0);
        QVERIFY(next->readAllStandardOutput().contains("first-frame-ns"));
    }

    // With no instance running, --server follows the same rule: an address the rule refuses is
    // said on standard error in the second start's words, the start ends with an error before
    // any window, and the preferences keep the address they had; one it takes is stored as the
    // server form stores it.
    void aFirstStartChecksTheServer_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QByteArray>("said"); // after "zentrel: --server <address> was not applied: "; empty when taken
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("plain http to another host") << "http://example.com" << QByteArray("plain http goes only to this machine")
                                                    << QByteArray("http://127.0.0.1:9");
        QTest::newRow("not an address") << "notaurl" << QByteArray("it is not an http:// or https:// address with a host")
                                        << QByteArray("http://127.0.0.1:9");
        QTest::newRow("taken, trimmed") << " http://127.0.0.1:8/zentrel/ " << QByteArray() << QByteArray("http://127.0.0.1:8/zentrel");
    }
    void aFirstStartChecksTheServer()
    {
        QFETCH(QString, server);
        QFETCH(QByteArray, said);
        QFETCH(QByteArray, stored);
        const QString settings = writeSettings(m_dir.filePath(u"first-%1.ini"_qs.arg(QTest::currentDataTag()).replace(' ', '-')));
        auto first = start(settings, {"--server", server, "--startup-probe", "first-frame"});
        QVERIFY(first->waitForFinished(30000));
        QCOMPARE(first->exitStatus(), QProcess::NormalExit);
        const QByteArray error = first->readAllStandardError();
        if (said.isEmpty()) {
            QCOMPARE(first->exitCode(), 0);
        } else {
            QCOMPARE(first->exitCode(), 1);
            QVERIFY2(error == "zentrel: --server " + server.toUtf8() + " was not applied: " + said
                                  + (said.startsWith("plain") ? " (ZTL_ALLOW_INSECURE_HTTP=1 allows a test server)\n" : "\n"),
                     error.constData());
            QVERIFY(!first->readAllStandardOutput().contains("first-frame-ns"));
        }
        QFile kept(settings);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        const QByteArray content = kept.readAll();
        QVERIFY2(content.contains("server_base_url=" + stored + "\n"), content.constData());
    }

    // A second start's --server is applied by the running instance with the profile's rule,
    // and kept in its preferences; one the rule refuses is said on the second start's standard
    // error, which exits with an error, and the address stays.
    void aSecondStartHandsTheServerOver()
    {
        const QString settings = writeSettings(m_dir.filePath("server.ini"));
        auto first = running(settings);
        QVERIFY(first);

        auto taken = start(settings, {"--server", " http://127.0.0.1:8/zentrel/ "});
        QVERIFY(taken->waitForFinished(10000));
        QCOMPARE(taken->exitCode(), 0);
        QCOMPARE(taken->readAllStandardError(), QByteArray());
        for (const char* refused : {"ftp://127.0.0.1:8", "http://192.0.2.7"}) {
            auto second = start(settings, {"--server", refused});
            QVERIFY(second->waitForFinished(10000));
            QCOMPARE(second->exitCode(), 1);
            const QByteArray said = second->readAllStandardError();
            QVERIFY2(said.startsWith(QByteArray("zentrel: --server ") + refused + " was not applied: ") && said.count('\n') == 1,
                     said.constData());
        }

        first->terminate();
        QVERIFY(first->waitForFinished(10000));
        QCOMPARE(first->exitCode(), 0);
        QFile kept(settings);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        const QByteArray stored = kept.readAll();
        QVERIFY2(stored.contains("server_base_url=http://127.0.0.1:8/zentrel\n"), stored.constData());
    }
};

QTEST_GUILESS_MAIN(TestSingleStart)
#include "tst_single_start.moc"
