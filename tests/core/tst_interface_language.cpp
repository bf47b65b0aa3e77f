#include "core/interface_language.h"
#include "platform/preference_keys.h"
#include "support/test_support.h"

#include <QtTest>

using namespace ztl;

class TestInterfaceLanguage : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { StringsStore::setPreferredLocalizationsSource({}); }

    void rule_data()
    {
        QTest::addColumn<QString>("appLanguage");
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ro chosen") << "ro" << QStringList{"en-US"} << "ro";
        QTest::newRow("en chosen") << "en" << QStringList{"ro-RO"} << "en";
        QTest::newRow("system ro-RO") << "system" << QStringList{"ro-RO"} << "ro";
        QTest::newRow("system de") << "system" << QStringList{"de"} << "en";
        QTest::newRow("system none") << "system" << QStringList{} << "ro";
        QTest::newRow("unknown choice follows system") << "EN" << QStringList{"ro"} << "ro";
        QTest::newRow("only the first counts") << "system" << QStringList{"fr", "ro"} << "en";
    }
    void rule()
    {
        QFETCH(QString, appLanguage);
        QFETCH(QStringList, preferred);
        QFETCH(QString, expected);
        QCOMPARE(StringsStore::languageCodeFor(appLanguage, preferred), expected);
    }

    void readsStoredChoice()
    {
        test::ScopedPreferences prefs;
        StringsStore::setPreferredLocalizationsSource([] { return QStringList{"de-DE"}; });
        QCOMPARE(StringsStore::languageCode(), u"en"); // nothing stored: "system"
        prefs->set(prefs::appLanguage, QStringLiteral("ro"));
        QCOMPARE(StringsStore::languageCode(), u"ro");
        prefs->set(prefs::appLanguage, QStringLiteral("system"));
        StringsStore::setPreferredLocalizationsSource([] { return QStringList{"ro-RO", "en-US"}; });
        QCOMPARE(StringsStore::languageCode(), u"ro");
    }
};

QTEST_GUILESS_MAIN(TestInterfaceLanguage)
#include "tst_interface_language.moc"
