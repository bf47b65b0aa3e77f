#include "platform/preference_keys.h"

#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace ztl;

namespace {

int mode(const QString& path)
{
    struct stat info{};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 0777);
}

} // namespace

class TestPreferences : public QObject {
    Q_OBJECT
private slots:
    void backends_data()
    {
        QTest::addColumn<bool>("onDisk");
        QTest::newRow("memory") << false;
        QTest::newRow("ini file") << true;
    }

    // Every value type reads back as written, also after the file is read again.
    void backends()
    {
        QFETCH(bool, onDisk);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("prefs.ini"));
        auto prefs = onDisk ? Preferences::atFile(path) : Preferences::inMemory();

        QCOMPARE(prefs->get(prefs::appLanguage), u"system");
        QVERIFY(!prefs->contains(prefs::appLanguage));
        QCOMPARE(prefs->get(prefs::personalMode), false);

        prefs->set(prefs::appLanguage, QStringLiteral("en"));
        prefs->set(prefs::personalMode, true);
        prefs->set(prefs::lastSplashAt, 1700000000.25);
        prefs->set(prefs::serverStrings, QByteArray("{\"a\":\"b\"}"));
        prefs->set(prefs::breadcrumbs, QStringList{"10:00:00 GET dashboard", "10:00:01 POST set_complete"});
        prefs->set(prefs::macUpdatePrompted(QStringLiteral("1.2.0")), true);

        if (onDisk) {
            prefs->sync();
            prefs = Preferences::atFile(path);
        }
        QCOMPARE(prefs->get(prefs::appLanguage), u"en");
        QCOMPARE(prefs->get(prefs::personalMode), true);
        QCOMPARE(prefs->get(prefs::lastSplashAt), 1700000000.25);
        QCOMPARE(prefs->get(prefs::serverStrings), QByteArray("{\"a\":\"b\"}"));
        QCOMPARE(prefs->get(prefs::breadcrumbs).size(), 2);
        QCOMPARE(prefs->get(prefs::macUpdatePrompted(QStringLiteral("1.2.0"))), true);
        QCOMPARE(prefs->get(prefs::macUpdatePrompted(QStringLiteral("1.3.0"))), false);

        prefs->remove(prefs::personalMode);
        QVERIFY(!prefs->contains(prefs::personalMode));
    }

    void unreadableValueGivesDefault()
    {
        auto prefs = Preferences::inMemory();
        const PrefKey<QString> asText{prefs::lastSplashAt.name, {}};
        prefs->set(asText, QStringLiteral("yesterday"));
        QVERIFY(!prefs->find(prefs::lastSplashAt));
        QCOMPARE(prefs->get(prefs::lastSplashAt), 0.0);
    }

    void announcesChanges()
    {
        auto prefs = Preferences::inMemory();
        QSignalSpy spy(prefs.get(), &Preferences::changed);
        prefs->set(prefs::appLanguage, QStringLiteral("ro"));
        prefs->remove(prefs::appLanguage);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toString(), u"appLanguage");
    }

    // The file will hold a workout's local copy: only the user may read it, whatever the umask.
    void filesArePrivate_data()
    {
        QTest::addColumn<bool>("standard");
        QTest::addColumn<bool>("existing"); // folder 0755 and file 0644 beforehand
        QTest::addColumn<int>("folderMode");
        QTest::newRow("standard place, new") << true << false << 0700;
        QTest::newRow("standard place, readable by all before") << true << true << 0700;
        QTest::newRow("file given, new folder") << false << false << 0700;
        QTest::newRow("file given, folder of the user's choice") << false << true << 0755;
    }
    void filesArePrivate()
    {
        QFETCH(bool, standard);
        QFETCH(bool, existing);
        QFETCH(int, folderMode);
        const mode_t umask = ::umask(022);
        QTemporaryDir tmp;
        const QString path = standard ? QSettings(QSettings::IniFormat, QSettings::UserScope, ZTL_BUNDLE_ID, "preferences").fileName()
                                      : tmp.filePath("state/prefs.ini");
        const QString folder = QFileInfo(path).absolutePath();
        QDir(folder).removeRecursively();
        if (existing) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        }

        auto prefs = standard ? Preferences::standard() : Preferences::atFile(path);
        for (const char* language : {"en", "ro"}) { // written, then rewritten
            prefs->set(prefs::appLanguage, QString(language));
            prefs->sync();
            QCOMPARE(mode(path), 0600);
        }
        QCOMPARE(mode(folder), folderMode);
        prefs.reset();
        QCOMPARE(Preferences::atFile(path)->get(prefs::appLanguage), u"ro");
        ::umask(umask);
    }

    void sharedInstanceIsReplaceable()
    {
        auto mine = Preferences::inMemory();
        Preferences::setShared(mine.get());
        QCOMPARE(&Preferences::shared(), mine.get());
        mine.reset(); // destroying the installed instance uninstalls it
        QVERIFY(&Preferences::shared() != nullptr);
    }
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
