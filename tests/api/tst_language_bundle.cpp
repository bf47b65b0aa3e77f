/*
 * Checks which text QCoreApplication::translate() gives once LanguageBundle is installed, both for
 * the app's "Zentrel" context and for Qt's own contexts. The answer depends on the language
 * preference, the system's language list, the server's table in StringsStore and the embedded
 * catalogues, and the tests vary these one by one. The bundle is installed once for the whole run,
 * so a test that removes it must put it back. init() empties the store and starts each test in
 * English with fresh preferences. Qt asks the translator installed last first, which is why some
 * tests reinstall the bundle after adding another.
 */
#include "api/api_error.h"
#include "api/language_bundle.h"
#include "api/strings_store.h"
#include "platform/preference_keys.h"
#include "support/test_support.h"

#include <QAtomicInt>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QXmlStreamReader>
#include <QtTest>

using namespace ztl;
using namespace Qt::StringLiterals;
using StringsStore::Table;

namespace {

// Goes through Qt's normal lookup instead of calling the bundle, so it also covers the
// installation. When no translator answers, Qt returns the source text.
QString lookUp(const char* text)
{
    return QCoreApplication::translate("Zentrel", text);
}

// The data rows write "no disambiguation" as an empty array, which is passed on as a null pointer,
// the way Qt's own calls without one do it.
QString lookUpQt(const QByteArray& context, const QByteArray& source, const QByteArray& disambiguation = {})
{
    return QCoreApplication::translate(context.constData(), source.constData(),
                                       disambiguation.isEmpty() ? nullptr : disambiguation.constData());
}

struct CatalogueEntry {
    QByteArray context;
    QByteArray source;
    QByteArray disambiguation;
    QString translation;
};

// The Romanian catalogue of Qt's texts as written, to check its entries against what the
// bundle answers.
QList<CatalogueEntry> readQtCatalogue()
{
    // If the file can't be opened the list is empty, which qtCatalogueEntries_data() turns into a
    // failure.
    QFile file(QStringLiteral(ZTL_QT_RO_TS));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<CatalogueEntry> entries;
    QXmlStreamReader xml(&file);
    QByteArray context;
    CatalogueEntry entry;
    // A parse error also ends the loop, and the entries read until then are returned.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        // The context's name comes once, ahead of its messages, so it is kept for all of them.
        // Each new message starts with a blank entry, or a disambiguation would carry over to the
        // next message that has none.
        if (name == u"name")
            context = xml.readElementText().toUtf8();
        else if (name == u"message")
            entry = {context, {}, {}, {}};
        else if (name == u"source")
            entry.source = xml.readElementText().toUtf8();
        else if (name == u"comment")
            entry.disambiguation = xml.readElementText().toUtf8();
        else if (name == u"translation") {
            // The translation is the last part of a message that matters here, so the entry is
            // complete and can be stored.
            entry.translation = xml.readElementText();
            entries.append(entry);
        }
    }
    return entries;
}

// What a translation must keep of its source: the arguments, one accelerator where the source
// has one, the line breaks and the space a caller appends to.
QString markers(const QString& text)
{
    QStringList args;
    static const QRegularExpression arg(QStringLiteral("%\\d"));
    for (const auto& m : arg.globalMatch(text))
        args.append(m.captured());
    // A translation may use the arguments in a different order, so only the set counts, including
    // repeats.
    args.sort();
    // A doubled ampersand shows a literal one and is no accelerator, so both its characters are
    // taken off: "Yes to &All" gives 1, while "A && B" gives 2 - 2 = 0.
    const qsizetype accelerators = text.count(u'&') - 2 * text.count(u"&&");
    return u"args %1, & %2, lines %3, trailing space %4"_s.arg(args.join(u' '))
        .arg(accelerators)
        .arg(text.count(u'\n'))
        .arg(text.endsWith(u' '));
}

// Counts reads of the stored server table.
class CountingBackend final : public PreferencesBackend {
public:
    // The counter belongs to the test, because the backend itself is handed over to the
    // Preferences object and can't be asked later.
    explicit CountingBackend(QAtomicInt& reads) : m_reads(reads) {}
    std::optional<QVariant> read(const QString& name) const override
    {
        // Counted before the value is looked up, so an attempt to read a table that isn't there
        // counts as well.
        if (name == prefs::serverStrings.name)
            m_reads.fetchAndAddOrdered(1);
        const auto it = m_values.constFind(name);
        return it == m_values.cend() ? std::nullopt : std::optional<QVariant>(*it);
    }
    void write(const QString& name, const QVariant& value) override { m_values.insert(name, value); }
    void remove(const QString& name) override { m_values.remove(name); }

private:
    QAtomicInt& m_reads;
    QHash<QString, QVariant> m_values;
};

// Another translator, as Qt's own would be, answering one context only.
class OtherTranslator final : public QTranslator {
public:
    QString translate(const char* context, const char*, const char*, int) const override
    {
        // A null string tells Qt that this translator has no answer, so the next one is asked.
        return qstrcmp(context, "Other") == 0 ? QStringLiteral("from other") : QString();
    }
    // A translator with no file loaded reports itself empty, and installTranslator() returns false
    // for an empty one, which would fail the checks in the tests.
    bool isEmpty() const override { return false; }
};

} // namespace

class TestLanguageBundle : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ScopedPreferences> prefs;

private slots:
    void initTestCase() { QVERIFY(LanguageBundle::install()); }
    void cleanupTestCase() { LanguageBundle::uninstall(); }
    void init()
    {
        StringsStore::resetForTesting();
        prefs = std::make_unique<test::ScopedPreferences>();
        (*prefs)->set(prefs::appLanguage, QStringLiteral("en"));
    }
    void cleanup()
    {
        // The language source is cleared as well, so a list set by one test doesn't decide the
        // language in the next.
        prefs.reset();
        StringsStore::setPreferredLocalizationsSource({});
    }

    void englishPrecedence_data()
    {
        QTest::addColumn<Table>("server");
        QTest::addColumn<QString>("expected");
        QTest::newRow("server text wins") << Table{{"Acasă", "My place"}} << "My place";
        // An empty text from the server counts as missing, so the built-in English is used and no
        // blank label appears.
        QTest::newRow("empty server text") << Table{{"Acasă", ""}} << "Home";
        QTest::newRow("no entry") << Table{{"Profil", "Me"}} << "Home";
        QTest::newRow("no table") << Table{} << "Home";
    }
    void englishPrecedence()
    {
        QFETCH(Table, server);
        QFETCH(QString, expected);
        StringsStore::save(server);
        QCOMPARE(lookUp("Acasă"), expected);
        // Holds in all rows, including the one where the server's text wins the normal lookup.
        QCOMPARE(LanguageBundle::builtinText(QStringLiteral("Acasă")), u"Home"); // never the server's
    }

    void englishWithoutTranslationGivesKey()
    {
        // The table has an entry, but for another key, so neither it nor the catalogue can answer
        // and the Romanian key comes back.
        StringsStore::save({{"Profil", "Me"}});
        QCOMPARE(lookUp("Text fără traducere"), u"Text fără traducere");
        QCOMPARE(LanguageBundle::builtinText(QStringLiteral("Text fără traducere")), u"Text fără traducere");
    }

    void romanianNeverReadsTable()
    {
        QAtomicInt reads;
        // The counter above must outlive this object, whose backend refers to it.
        Preferences counted(std::make_unique<CountingBackend>(reads));
        StringsStore::usePreferences(&counted);
        // Declared after the counted preferences, so it runs before they are destroyed and the
        // store never keeps a pointer to a dead object.
        const auto restore = qScopeGuard([this] { StringsStore::usePreferences(&**prefs); });
        counted.set(prefs::appLanguage, QStringLiteral("ro"));
        counted.set(prefs::serverStrings, QByteArray(R"({"Acasă":"My place"})"));

        QCOMPARE(lookUp("Acasă"), u"Acasă");
        QCOMPARE(LanguageBundle::builtinText(QStringLiteral("Acasă")), u"Acasă");
        // Zero shows that Romanian returns before the table is consulted. Comparing texts alone
        // would not show a read whose result is thrown away.
        QCOMPARE(reads.loadRelaxed(), 0);

        // A table already in memory is not used either.
        StringsStore::save({{"Acasă", "My place"}});
        QCOMPARE(lookUp("Acasă"), u"Acasă");
    }

    void followsLanguageRule_data()
    {
        QTest::addColumn<QString>("appLanguage");
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<QString>("expected");
        // An explicit "ro" or "en" overrides the system's list, which is why these two rows give
        // the opposite language there.
        QTest::newRow("ro") << "ro" << QStringList{"en-US"} << "Acasă";
        QTest::newRow("en") << "en" << QStringList{"ro-RO"} << "Home";
        QTest::newRow("system en-US") << "system" << QStringList{"en-US"} << "Home";
        QTest::newRow("system ro-RO") << "system" << QStringList{"ro-RO"} << "Acasă";
        // Under "system" only an English entry leads to English; an empty list, German and "C" all
        // end in Romanian.
        QTest::newRow("system none") << "system" << QStringList{} << "Acasă";
        QTest::newRow("system en-GB") << "system" << QStringList{"en-GB"} << "Home";
        QTest::newRow("system de-DE: Romanian") << "system" << QStringList{"de-DE"} << "Acasă";
        QTest::newRow("system C: Romanian") << "system" << QStringList{"C"} << "Acasă";
        // The setting is compared with case, so "EN" is not taken for English.
        QTest::newRow("EN is not en") << "EN" << QStringList{"ro"} << "Acasă";
    }
    void followsLanguageRule()
    {
        QFETCH(QString, appLanguage);
        QFETCH(QStringList, preferred);
        QFETCH(QString, expected);
        (*prefs)->set(prefs::appLanguage, appLanguage);
        // The list is captured by value, since the function stays registered until cleanup()
        // replaces it.
        StringsStore::setPreferredLocalizationsSource([preferred] { return preferred; });
        QCOMPARE(lookUp("Acasă"), expected);
    }

    void languageChangeTakesEffectAtNextLookup()
    {
        StringsStore::save({{"Clienți", "Customers"}});
        QCOMPARE(lookUp("Clienți"), u"Customers");
        (*prefs)->set(prefs::appLanguage, QStringLiteral("ro"));
        QCOMPARE(lookUp("Clienți"), u"Clienți");
        (*prefs)->set(prefs::appLanguage, QStringLiteral("en"));
        // The table was not saved again: the time in Romanian left it in place, and it applies
        // once English is back.
        QCOMPARE(lookUp("Clienți"), u"Customers");
    }

    void otherContextsReachOtherTranslators()
    {
        OtherTranslator other;
        QVERIFY(QCoreApplication::installTranslator(&other));
        // Runs on every way out, a failed comparison included, so the extra translator doesn't
        // answer in later tests.
        const auto remove = qScopeGuard([&other] { QCoreApplication::removeTranslator(&other); });
        // Installing puts a translator at the front, so the other one is now ahead of the bundle.
        // Only with the bundle first does the test show that it passes foreign contexts on.
        LanguageBundle::uninstall();
        QVERIFY(LanguageBundle::install()); // consulted first again

        QCOMPARE(QCoreApplication::translate("Other", "Acasă"), u"from other");
        QCOMPARE(QCoreApplication::translate("Unknown", "Acasă"), u"Acasă");
        QCOMPARE(lookUp("Acasă"), u"Home");
    }

    // Qt's own texts: Romanian from our catalogue in Romanian, Qt's English sources otherwise,
    // decided again at each lookup.
    void qtTextsFollowInterfaceLanguage_data()
    {
        // There is no column for English, because the expected English is the source text itself.
        QTest::addColumn<QByteArray>("qtContext");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("disambiguation");
        QTest::addColumn<QString>("romanian");
        QTest::newRow("standard button") << "QPlatformTheme"_ba << "Cancel"_ba << ""_ba << u"Anulează"_s;
        QTest::newRow("accelerator") << "QPlatformTheme"_ba << "Yes to &All"_ba << ""_ba << u"Da la &toate"_s;
        QTest::newRow("GNOME button") << "QGnomeTheme"_ba << "&Cancel"_ba << ""_ba << u"&Anulează"_s;
        QTest::newRow("message box") << "QMessageBox"_ba << "Show Details..."_ba << ""_ba << u"Arată detaliile..."_s;
        QTest::newRow("edit menu") << "QWidgetTextControl"_ba << "&Paste"_ba << ""_ba << u"&Lipește"_s;
        // The disambiguation is part of the key, so this entry is found only when it is passed
        // along.
        QTest::newRow("disambiguated") << "QFileSystemModel"_ba << "Type"_ba << "All other platforms"_ba << u"Tip"_s;
        QTest::newRow("lines and argument")
            << "QFileDialog"_ba << "%1 already exists.\nDo you want to replace it?"_ba << ""_ba
            << u"%1 există deja.\nVrei să îl înlocuiești?"_s;
    }
    void qtTextsFollowInterfaceLanguage()
    {
        QFETCH(QByteArray, qtContext);
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, disambiguation);
        QFETCH(QString, romanian);
        (*prefs)->set(prefs::appLanguage, QStringLiteral("ro"));
        QCOMPARE(lookUpQt(qtContext, source, disambiguation), romanian);
        (*prefs)->set(prefs::appLanguage, QStringLiteral("en"));
        QCOMPARE(lookUpQt(qtContext, source, disambiguation), QString::fromUtf8(source));
        (*prefs)->set(prefs::appLanguage, QStringLiteral("system"));
        // The setting stays on "system" while only the list behind it changes, and the bundle
        // isn't reinstalled, so a language remembered from an earlier lookup would fail here.
        StringsStore::setPreferredLocalizationsSource([] { return QStringList{u"ro-RO"_s}; });
        QCOMPARE(lookUpQt(qtContext, source, disambiguation), romanian);
        StringsStore::setPreferredLocalizationsSource([] { return QStringList{u"en-GB"_s}; });
        QCOMPARE(lookUpQt(qtContext, source, disambiguation), QString::fromUtf8(source));
    }

    // In Romanian, what the catalogue lacks is still answered: by another translator, or by
    // Qt's own text.
    void qtTextsTheCatalogueLacks_data()
    {
        QTest::addColumn<QByteArray>("qtContext");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("disambiguation");
        QTest::addColumn<QString>("expected");
        QTest::newRow("key name") << "QShortcut"_ba << "Ctrl"_ba << ""_ba << u"Ctrl"_s;
        QTest::newRow("shortcut text") << "QFileDialog"_ba << "Alt+Left"_ba << ""_ba << u"Alt+Left"_s;
        // Sources have to match exactly: the catalogue covers "Yes to &All", and the same words
        // without the ampersand are another key.
        QTest::newRow("other source") << "QPlatformTheme"_ba << "Yes to All"_ba << ""_ba << u"Yes to All"_s;
        QTest::newRow("other platform's disambiguation")
            << "QFileSystemModel"_ba << "Kind"_ba << "Match OS X Finder"_ba << u"Kind"_s;
        QTest::newRow("context not covered") << "QWizard"_ba << "&Next >"_ba << ""_ba << u"&Next >"_s;
        // The source "Cancel" is in the catalogue, but under another context, so the bundle must
        // leave this lookup to the other translator.
        QTest::newRow("another translator's") << "Other"_ba << "Cancel"_ba << ""_ba << u"from other"_s;
    }
    void qtTextsTheCatalogueLacks()
    {
        QFETCH(QByteArray, qtContext);
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, disambiguation);
        QFETCH(QString, expected);
        OtherTranslator other;
        QVERIFY(QCoreApplication::installTranslator(&other));
        const auto remove = qScopeGuard([&other] { QCoreApplication::removeTranslator(&other); });
        // Moves the bundle ahead of the other translator, so that each lookup reaches it first.
        LanguageBundle::uninstall();
        QVERIFY(LanguageBundle::install()); // consulted first again
        (*prefs)->set(prefs::appLanguage, QStringLiteral("ro"));
        QCOMPARE(lookUpQt(qtContext, source, disambiguation), expected);
    }

    // Every entry of the Romanian catalogue is embedded and answered, and keeps what Qt's code
    // relies on in its source.
    void qtCatalogueEntries_data()
    {
        QTest::addColumn<QByteArray>("qtContext");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("disambiguation");
        QTest::addColumn<QString>("translation");
        const QList<CatalogueEntry> entries = readQtCatalogue();
        // Without this a missing or damaged catalogue would give few rows or none, and the test
        // would check nothing much.
        QVERIFY(entries.size() > 100);
        // Line breaks and runs of spaces in the source are reduced to single spaces, which keeps
        // each row's name on one line.
        for (const CatalogueEntry& e : entries)
            QTest::addRow("%s %s", e.context.constData(), e.source.simplified().constData())
                << e.context << e.source << e.disambiguation << e.translation;
    }
    void qtCatalogueEntries()
    {
        QFETCH(QByteArray, qtContext);
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, disambiguation);
        QFETCH(QString, translation);
        QVERIFY(!translation.isEmpty());
        // For "%1 already exists.\nDo you want to replace it?" both sides must have one %1, no
        // accelerator, one line break and no trailing space.
        QCOMPARE(markers(translation), markers(QString::fromUtf8(source)));
        (*prefs)->set(prefs::appLanguage, QStringLiteral("ro"));
        QCOMPARE(lookUpQt(qtContext, source, disambiguation), translation);
    }

    void installOnceAndUninstall()
    {
        // The bundle is already there from initTestCase(), so both calls have to return that same
        // object.
        LanguageBundle* first = LanguageBundle::install();
        QCOMPARE(LanguageBundle::install(), first);
        LanguageBundle::uninstall();
        QCOMPARE(lookUp("Acasă"), u"Acasă"); // no bundle: Qt gives the source
        // Also puts the bundle back for the tests that follow.
        QVERIFY(LanguageBundle::install());
        QCOMPARE(lookUp("Acasă"), u"Home");
        // The catalogues are compiled in as resources, so the lookups need no files beside the
        // program.
        QVERIFY(QFile::exists(QStringLiteral(":/i18n/zentrel_en.qm")));
        QVERIFY(QFile::exists(QStringLiteral(":/i18n/zentrel_qt_ro.qm")));
    }

    // The client's own failure texts have their English forms (a source typed differently
    // from the code's text would silently stay Romanian).
    void clientFailureTextsTranslated_data()
    {
        QTest::addColumn<int>("row");
        // These names and the errors in the test below are matched by position, so both lists need
        // the same order and length.
        const char* names[] = {"network", "bad URL", "unauthorized", "e-mail not verified",
                               "invalid server reply", "invalid reply", "CSRF"};
        for (int i = 0; i < int(std::size(names)); ++i)
            QTest::newRow(names[i]) << i;
    }
    void clientFailureTextsTranslated()
    {
        QFETCH(int, row);
        const APIError errors[] = {
            APIError::network("timeout"),
            APIError::badURL(),
            APIError::unauthorized(),
            APIError::emailNotVerified(),
            APIError::server(QString::fromUtf16(errorText::invalidServerReply)),
            APIError::server(QString::fromUtf16(errorText::invalidReply)),
            APIError::server(QString::fromUtf16(errorText::csrfInvalid)),
        };
        const APIError& error = errors[row];
        // Still English from init(). The same object is asked again after the switch, so the text
        // has to be looked up at each call and not when the error is made.
        const QString english = error.errorDescription();
        (*prefs)->set(prefs::appLanguage, QStringLiteral("ro"));
        const QString romanian = error.errorDescription();
        // Without an English entry the lookup would return the Romanian source in both languages,
        // and the two texts would be equal.
        QVERIFY2(english != romanian, qPrintable(romanian));
        QVERIFY(!english.isEmpty());
    }
};

// Translators can be installed only on an application object, and a core application without a GUI
// is enough for that.
QTEST_GUILESS_MAIN(TestLanguageBundle)
#include "tst_language_bundle.moc"
