#include "platform/preference_keys.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace ztl;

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
