/*
 * Checks how the stored language choice and the system's list of preferred localisations give two
 * codes, one from languageCodeFor() and one from interfaceLanguageCodeFor(). The table in
 * rule_data() drives these two functions with explicit input, then readsStoredChoice() takes the
 * path through the stored preference and a replaced source of localisations. That source is shared
 * by the whole program, so cleanup() has to reset it.
 */
#include "core/interface_language.h"
#include "platform/preference_keys.h"
#include "support/test_support.h"

#include <QtTest>

using namespace ztl;

class TestInterfaceLanguage : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this after each test function and data row, also after a failed one, so the
    // fixed list of one test can't decide the language in the next.
    void cleanup() { StringsStore::setPreferredLocalizationsSource({}); }

    // Two rules for "system": the interface texts are English only for an English first
    // localisation, the server's strings and the formats Romanian only for a Romanian one.
    void rule_data()
    {
        QTest::addColumn<QString>("appLanguage");
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("interface");
        QTest::newRow("ro chosen") << "ro" << QStringList{"en-US"} << "ro" << "ro";
        QTest::newRow("en chosen") << "en" << QStringList{"ro-RO"} << "en" << "en";
        QTest::newRow("system ro-RO") << "system" << QStringList{"ro-RO"} << "ro" << "ro";
        QTest::newRow("system en-GB") << "system" << QStringList{"en-GB"} << "en" << "en";
        // German shows where the two rules part: it is not Romanian, so the first code is en, and
        // it is not English, so the interface code is ro.
        QTest::newRow("system de") << "system" << QStringList{"de"} << "en" << "ro";
        QTest::newRow("system de-DE") << "system" << QStringList{"de-DE"} << "en" << "ro";
        QTest::newRow("system C") << "system" << QStringList{"C"} << "en" << "ro";
        // With no localisation at all both codes are Romanian, unlike a list holding "C", which
        // gives en and ro.
        QTest::newRow("system none") << "system" << QStringList{} << "ro" << "ro";
        // The choice is compared with its letter case: "EN" is not "en", so the list decides and
        // gives ro.
        QTest::newRow("unknown choice follows system") << "EN" << QStringList{"ro"} << "ro" << "ro";
        QTest::newRow("only the first counts") << "system" << QStringList{"fr", "ro"} << "en" << "ro";
        QTest::newRow("only the first counts, en second") << "system" << QStringList{"fr", "en-US"} << "en" << "ro";
    }
    void rule()
    {
        QFETCH(QString, appLanguage);
        QFETCH(QStringList, preferred);
        QTEST(StringsStore::languageCodeFor(appLanguage, preferred), "expected");
        QTEST(StringsStore::interfaceLanguageCodeFor(appLanguage, preferred), "interface");
    }

    void readsStoredChoice()
    {
        test::ScopedPreferences prefs;
        StringsStore::setPreferredLocalizationsSource([] { return QStringList{"de-DE"}; });
        QCOMPARE(StringsStore::languageCode(), u"en"); // nothing stored: "system"
        QCOMPARE(StringsStore::interfaceLanguageCode(), u"ro");
        // The variable prefs does not get in the way of prefs::appLanguage: before "::" only
        // namespaces and types are looked up.
        prefs->set(prefs::appLanguage, QStringLiteral("ro"));
        QCOMPARE(StringsStore::languageCode(), u"ro");
        prefs->set(prefs::appLanguage, QStringLiteral("system"));
        StringsStore::setPreferredLocalizationsSource([] { return QStringList{"ro-RO", "en-US"}; });
        QCOMPARE(StringsStore::languageCode(), u"ro");
    }
};

QTEST_GUILESS_MAIN(TestInterfaceLanguage)
#include "tst_interface_language.moc"
