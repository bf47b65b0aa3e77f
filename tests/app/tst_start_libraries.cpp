// What the start loads: the network, keyring and multimedia libraries come with plugins loaded
// when first needed, so a run to the first frame maps none of them, and the keyring's comes
// with the first operation on the stored secrets.
#include "platform/secret_store.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace ztl;

namespace {

// The libraries the dynamic loader maps (LD_DEBUG=files) in one run of the application to its
// first finished frame; empty when the run did not reach it.
QStringList librariesOfAStart(const QString& settings)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_DEBUG", "files");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.start(ZTL_APP_PATH, {"--settings", settings, "--no-keyring", "--startup-probe", "first-frame"});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    if (!process.readAllStandardOutput().contains("first-frame-ns "))
        return {};
    QStringList files;
    for (const QByteArray& line : process.readAllStandardError().split('\n')) {
        const qsizetype at = line.indexOf("file=");
        if (at >= 0)
            files.append(QString::fromUtf8(line.mid(at + 5).split(' ').first()));
    }
    return files;
}

bool mappedHere(const QString& library)
{
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library.toUtf8());
}

} // namespace

class TestStartLibraries : public QObject {
    Q_OBJECT

private slots:
    // One start, against an address nobody answers, for every row.
    void initTestCase()
    {
        QTemporaryDir dir;
        const QString settings = dir.filePath("preferences.ini");
        QFile file(settings);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nserver_base_url=http://127.0.0.1:9\n");
        file.close();
        m_start = librariesOfAStart(settings);
        QVERIFY2(!m_start.isEmpty(), "the application did not report its first frame");
        QVERIFY(!m_start.filter("libQt6Widgets.so").isEmpty());
    }

    void startLeavesOut_data()
    {
        QTest::addColumn<QString>("library");
        QTest::newRow("network") << "libQt6Network.so";
        QTest::newRow("keyring") << "libqt6keychain.so";
        QTest::newRow("multimedia") << "libQt6Multimedia.so";
        QTest::newRow("charts") << "libQt6Charts.so";
    }
    void startLeavesOut()
    {
        QFETCH(QString, library);
        const QStringList loaded = m_start.filter(library);
        QVERIFY2(loaded.isEmpty(), qPrintable(loaded.join(", ")));
    }

    // The keyring's library arrives with the first operation, not with the store.
    void keyringLoadsAtFirstUse()
    {
        const QString library = "libqt6keychain.so";
        auto store = SecretStore::keychain("ro.zentrel.trainer.test-start");
        QVERIFY(!mappedHere(library));
        store->remove("nobody@zentrel.example");
        QVERIFY(mappedHere(library));
    }

private:
    QStringList m_start;
};

QTEST_GUILESS_MAIN(TestStartLibraries)
#include "tst_start_libraries.moc"
