/*
 * Tests the table of server-supplied texts: decoding the reply, filling placeholders, choosing
 * between server and bundled text, caching, and refreshing over the network. The table lives in
 * process-wide state with a copy in the preferences, so each test row starts by resetting that
 * state and most set up preferences of their own before touching the store. A refresh runs against
 * a local test server, and only a usable, non-empty table may replace what is held in memory and
 * in the preferences.
 */
#include "api/api_client.h"
#include "api/language_bundle.h"
#include "api/strings_store.h"
#include "platform/preference_keys.h"
#include "support/server/test_server.h"
#include "support/test_support.h"

#include <QAtomicInt>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QThread>
#include <QtTest>

#include <limits>

using namespace ztl;
using StringsStore::Table;
using StringsStore::TextArgs;

// Lets argument lists serve as a test data column; like other metatype declarations it stands at
// global scope, before its first use.
Q_DECLARE_METATYPE(ztl::StringsStore::TextArgs)

namespace {

// Holds values in memory and counts the reads of the stored table, each slowed down so that
// concurrent first loads overlap.
class CountingBackend final : public PreferencesBackend {
public:
    // The counter belongs to the test and is held by reference, because the backend itself is
    // handed over to Preferences. It must outlive the backend.
    explicit CountingBackend(QAtomicInt& reads) : m_reads(reads) {}
    std::optional<QVariant> read(const QString& name) const override
    {
        // Only reads of the table are counted and delayed; those of other preferences pass at once
        // and leave the count alone.
        if (name == prefs::serverStrings.name) {
            // Atomic because two threads may be in here together.
            m_reads.fetchAndAddOrdered(1);
            QThread::msleep(50);
        }
        const auto it = m_values.constFind(name);
        return it == m_values.cend() ? std::nullopt : std::optional<QVariant>(*it);
    }
    void write(const QString& name, const QVariant& value) override { m_values.insert(name, value); }
    void remove(const QString& name) override { m_values.remove(name); }

private:
    QAtomicInt& m_reads;
    // Has no lock: the racing test stores its value before it starts the threads, which then need
    // only to read.
    QHash<QString, QVariant> m_values;
};

// Lenient on purpose of comparison: bytes that are no JSON object give an empty table and a value
// that is no text gives an empty one, so neither can equal a filled expected table.
Table tableOf(const QByteArray& json)
{
    Table t;
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    for (auto it = o.begin(); it != o.end(); ++it)
        t.insert(it.key(), it.value().toString());
    return t;
}

} // namespace

class TestStringsStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(LanguageBundle::install()); }
    void cleanupTestCase() { LanguageBundle::uninstall(); }
    // The table outlives a single test, so without this reset one row would see the texts saved by
    // the row before.
    void init() { StringsStore::resetForTesting(); }

    // Three outcomes are kept apart: a reply with a table, which may be empty, a valid reply
    // without one, and a reply that fails to decode. A null or absent table belongs to the second,
    // a wrong type inside or in place of it to the third.
    void decodesReply_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<bool>("hasTable");
        QTest::addColumn<Table>("table");
        QTest::newRow("texts") << QByteArray(R"({"strings":{"Acasă":"Home","x":""}})") << true << true
                               << Table{{"Acasă", "Home"}, {"x", ""}};
        QTest::newRow("empty object") << QByteArray(R"({"strings":{}})") << true << true << Table{};
        QTest::newRow("absent") << QByteArray(R"({"other":1})") << true << false << Table{};
        QTest::newRow("null") << QByteArray(R"({"strings":null})") << true << false << Table{};
        QTest::newRow("a number inside") << QByteArray(R"({"strings":{"a":"b","c":1}})") << false << false
                                         << Table{};
        QTest::newRow("null inside") << QByteArray(R"({"strings":{"a":null}})") << false << false << Table{};
        QTest::newRow("a list") << QByteArray(R"({"strings":["a"]})") << false << false << Table{};
        QTest::newRow("not an object") << QByteArray(R"(["strings"])") << false << false << Table{};
    }
    void decodesReply()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, decodes);
        QFETCH(bool, hasTable);
        QFETCH(Table, table);
        const auto r = decodeReply<StringsStore::R>(body);
        QCOMPARE(r.has_value(), decodes);
        // Past this point the reply is dereferenced, which is allowed only when it was decoded.
        if (!decodes)
            return;
        QCOMPARE(r->strings.has_value(), hasTable);
        if (hasTable)
            QCOMPARE(*r->strings, table);
    }

    void formats_data()
    {
        constexpr qint64 maxInt = std::numeric_limits<qint64>::max();
        constexpr qint64 minInt = std::numeric_limits<qint64>::min();
        QTest::addColumn<QString>("format");
        QTest::addColumn<TextArgs>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("lld") << "%lld exerciții" << TextArgs{3} << "3 exerciții";
        QTest::newRow("d") << "%d/500 caractere" << TextArgs{42} << "42/500 caractere";
        QTest::newRow("text") << "Salut, %@!" << TextArgs{"Ana"} << "Salut, Ana!";
        QTest::newRow("in order") << "%@: %lld din %d" << TextArgs{"Ana", 2, 5} << "Ana: 2 din 5";
        // Inserted text is not scanned again, so placeholders and percent signs inside an argument
        // stay as they are.
        QTest::newRow("text argument is not a format") << "%@" << TextArgs{"%d %@ 100%"} << "%d %@ 100%";
        QTest::newRow("huge") << "%lld" << TextArgs{maxInt} << "9223372036854775807";
        // %d takes the full 64-bit range just like %lld; this value does not fit in 32 bits.
        QTest::newRow("smallest") << "%d" << TextArgs{minInt} << "-9223372036854775808";
        QTest::newRow("negative") << "%lld kg" << TextArgs{-5} << "-5 kg";
        QTest::newRow("percent") << "100%% gata" << TextArgs{} << "100% gata";
        // "%%" is consumed as a pair and gives one percent sign, so the "d" after it is plain text
        // and 7 goes to the second placeholder.
        QTest::newRow("percent before d") << "%%d %d" << TextArgs{7} << "%d 7";
        QTest::newRow("percent then placeholder") << "%lld%%" << TextArgs{80} << "80%";
        // A percent sign that starts no known placeholder is kept as it stands, here before a
        // space and in the next row at the very end.
        QTest::newRow("stray") << "50% reducere" << TextArgs{} << "50% reducere";
        QTest::newRow("stray at end") << "100%" << TextArgs{} << "100%";
        // Widths, positions and other printf forms are not placeholders here and come out
        // unchanged, even with arguments at hand.
        QTest::newRow("not ours") << "%s %i %ld %5d %1$@" << TextArgs{"a", 1} << "%s %i %ld %5d %1$@";
        // A placeholder without an argument stays visible: "Ana" fills the first and "%lld" is
        // left in the result.
        QTest::newRow("missing argument") << "%@ și %lld" << TextArgs{"Ana"} << "Ana și %lld";
        // The conversion goes one way: a text cannot fill an integer placeholder, while an integer
        // can fill %@, as the next row shows.
        QTest::newRow("text for an integer") << "%d seturi" << TextArgs{"x"} << "%d seturi";
        QTest::newRow("integer for a text") << "%@ seturi" << TextArgs{4} << "4 seturi";
        QTest::newRow("extra arguments") << "gata" << TextArgs{1, "x"} << "gata";
    }
    void formats()
    {
        QFETCH(QString, format);
        QFETCH(TextArgs, args);
        QFETCH(QString, expected);
        QCOMPARE(StringsStore::formatText(format, args), expected);
    }

    // StringsStore::text in English with a server text for the key: the server text is used
    // only when its placeholders are the key's.
    void textFallsBackOnOtherPlaceholders_data()
    {
        // The expected texts show the order of choice in English: the server text, then the
        // bundled translation, then the key itself. Whichever is chosen is formatted with the same
        // arguments.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("server");
        QTest::addColumn<TextArgs>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("same") << "en" << "%lld exerciții" << "%lld items" << TextArgs{3} << "3 items";
        // %d and %lld count as the same kind, so this server text is accepted for a key that uses
        // the other spelling.
        QTest::newRow("d for lld") << "en" << "%lld exerciții" << "%d items" << TextArgs{3} << "3 items";
        // The stray percent sign is no placeholder, so both sides still have just one integer and
        // the server text is used.
        QTest::newRow("stray percent kept") << "en" << "%lld exerciții" << "%lld items (100%)" << TextArgs{3}
                                            << "3 items (100%)";
        QTest::newRow("other kind") << "en" << "%lld exerciții" << "%@ items" << TextArgs{3} << "3 exercises";
        QTest::newRow("printf text") << "en" << "%lld exerciții" << "%s items" << TextArgs{3} << "3 exercises";
        QTest::newRow("one more") << "en" << "%lld exerciții" << "%lld of %lld" << TextArgs{3} << "3 exercises";
        QTest::newRow("none") << "en" << "%lld exerciții" << "items" << TextArgs{3} << "3 exercises";
        // The server text asks for a text where the key has an integer, and the bundle has no
        // translation, so the Romanian key is formatted: "3 seturi".
        QTest::newRow("no translation: the key") << "en" << "%lld seturi" << "%@ sets" << TextArgs{3}
                                                 << "3 seturi";
        // An empty server text counts as missing, so the bundled English is used.
        QTest::newRow("empty server text") << "en" << "%d/500 caractere" << "" << TextArgs{9}
                                           << "9/500 characters";
        QTest::newRow("romanian ignores the table") << "ro" << "%lld exerciții" << "%lld items" << TextArgs{3}
                                                    << "3 exerciții";
    }
    void textFallsBackOnOtherPlaceholders()
    {
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(QString, server);
        QFETCH(TextArgs, args);
        QFETCH(QString, expected);
        // The variable does not get in the way of the namespace of the same name: before "::" only
        // namespaces and types are looked up.
        test::ScopedPreferences prefs;
        prefs->set(prefs::appLanguage, language);
        // Must follow the creation of the preferences, because saving also writes the stored copy
        // into them.
        StringsStore::save({{key, server}});
        QCOMPARE(StringsStore::text(key, args), expected);
    }

    void firstLoadsRacingReadStoredCopyOnce()
    {
        QAtomicInt reads;
        Preferences prefs(std::make_unique<CountingBackend>(reads));
        StringsStore::usePreferences(&prefs);
        // Declared after the preferences and so run before they are destroyed, on a failed check
        // too. The store never keeps a pointer to a dead object.
        const auto uninstall = qScopeGuard([] { StringsStore::usePreferences(nullptr); });
        prefs.set(prefs::serverStrings, QByteArray(R"({"Acasă":"Home"})"));

        // Each thread writes its own element, so the results need no lock.
        Table seen[2];
        std::unique_ptr<QThread> threads[2];
        // The threads are all created before any is started, so that the starts lie close together
        // and fall within the 50 ms delay of a read.
        for (int i = 0; i < 2; ++i)
            threads[i].reset(QThread::create([&seen, i] { seen[i] = StringsStore::loadCached(); }));
        for (auto& t : threads)
            t->start();
        // Waiting for the end of both threads also makes their results visible here; wait()
        // returns false after five seconds, so a deadlock fails the test.
        for (auto& t : threads)
            QVERIFY(t->wait(5000));

        const Table expected{{"Acasă", "Home"}};
        QCOMPARE(seen[0], expected);
        QCOMPARE(seen[1], expected);
        QCOMPARE(StringsStore::loadCached(), expected);
        // Three loads were made, two of them at once, and the backend was asked a single time. Two
        // threads each reading for themselves would give 2.
        QCOMPARE(reads.loadRelaxed(), 1);
    }

    void damagedStoredCopyIsIgnored_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<Table>("expected");
        QTest::newRow("good") << QByteArray(R"({"Acasă":"Home","Profil":"Profile"})")
                              << Table{{"Acasă", "Home"}, {"Profil", "Profile"}};
        // The length is given because the data starts with a zero byte, at which a plain C string
        // would end: two raw bytes, a space and seven letters make 10.
        QTest::newRow("not JSON") << QByteArray("\x00\xff garbage", 10) << Table{};
        QTest::newRow("cut short") << QByteArray("{\"Acasă\":\"Ho") << Table{};
        QTest::newRow("a list") << QByteArray(R"(["Acasă","Home"])") << Table{};
        // One value of a wrong type discards the whole table, the valid "Acasă" entry included.
        QTest::newRow("a number inside") << QByteArray(R"({"Acasă":"Home","n":1})") << Table{};
    }
    void damagedStoredCopyIsIgnored()
    {
        QFETCH(QByteArray, stored);
        QFETCH(Table, expected);
        test::ScopedPreferences prefs;
        prefs->set(prefs::serverStrings, stored);
        QCOMPARE(StringsStore::loadCached(), expected);
        // Read once only: a later change of the stored copy is not picked up.
        prefs->set(prefs::serverStrings, QByteArray(R"({"Acasă":"Later"})"));
        // For the damaged rows this means that the empty result is remembered as well, and the
        // stored copy is not tried again.
        QCOMPARE(StringsStore::loadCached(), expected);
    }

    void saveReplacesTableAndStoredCopy()
    {
        test::ScopedPreferences prefs;
        // An older stored copy that is not loaded before the first save; its entry must not turn
        // up in any later result.
        prefs->set(prefs::serverStrings, QByteArray(R"({"Vechi":"Old"})"));
        StringsStore::save({{"Acasă", "Home"}, {"Profil", "Profile"}});
        // Held as a value, so the next save must leave it unchanged; a caller may go on using a
        // table while another replaces it.
        const Table snapshot = StringsStore::loadCached();
        StringsStore::save({{"Clienți", "Clients"}});

        const Table latest{{"Clienți", "Clients"}};
        QCOMPARE(StringsStore::loadCached(), latest); // no merge, and the old stored copy never read
        QCOMPARE(snapshot, (Table{{"Acasă", "Home"}, {"Profil", "Profile"}}));
        QCOMPARE(tableOf(prefs->get(prefs::serverStrings)), latest);

        // What the next process reads.
        StringsStore::resetForTesting();
        QCOMPARE(StringsStore::loadCached(), latest);
    }

    void refresh_data()
    {
        // An empty or absent table counts as unusable although the request succeeded, just as a
        // body that cannot be decoded or an error status does.
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("status"); // 0: the sample data's answer
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("english") << "en" << 0 << QByteArray() << "en" << true;
        QTest::newRow("romanian") << "ro" << 0 << QByteArray() << "ro" << true;
        QTest::newRow("empty table") << "en" << 200 << QByteArray(R"({"strings":{}})") << "en" << false;
        QTest::newRow("no table") << "en" << 200 << QByteArray(R"({"strings":null})") << "en" << false;
        QTest::newRow("a number inside") << "en" << 200 << QByteArray(R"({"strings":{"Acasă":1}})") << "en"
                                         << false;
        QTest::newRow("not JSON") << "en" << 200 << QByteArray("<html>") << "en" << false;
        QTest::newRow("server error") << "en" << 500 << QByteArray(R"({"error":"boom"})") << "en" << false;
    }
    void refresh()
    {
        QFETCH(QString, language);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, lang);
        QFETCH(bool, replaced);

        test::TestServer server;
        test::ScopedPreferences prefs;
        prefs->set(prefs::appLanguage, language);
        APIClient api(*prefs);
        api.setBaseURL(server.baseUrlText());
        const Table previous{{"Acasă", "Home"}};
        // Gives the store something to lose: without an earlier table, "kept" and "never filled"
        // would look the same.
        StringsStore::save(previous);
        // The raw bytes are kept so that a refused reply can be shown to leave the stored copy
        // exactly as it was.
        const QByteArray previousStored = prefs->get(prefs::serverStrings);
        // Also used for status 200, to send a successful reply with a body of the test's choosing.
        // With 0 the server answers from its own sample data.
        if (status)
            server->failNext("strings_get", status, body);

        bool finished = false;
        StringsStore::refresh(api, [&finished] { finished = true; });
        // The callback must come after failures too, since every row waits for it here.
        QTRY_VERIFY_WITH_TIMEOUT(finished, 10000);

        const auto requests = server.requests("strings_get");
        // Exactly one request is expected in every row, so a failed refresh is not repeated on its
        // own.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().queryValue("lang"), lang);
        if (replaced) {
            Table expected;
            const QJsonObject sample = server->data().strings.value(lang);
            for (auto it = sample.begin(); it != sample.end(); ++it)
                expected.insert(it.key(), it.value().toString());
            // An empty sample would prove nothing, because an empty table is not taken over.
            QVERIFY(!expected.isEmpty());
            QCOMPARE(StringsStore::loadCached(), expected);
            QCOMPARE(tableOf(prefs->get(prefs::serverStrings)), expected);
        } else {
            // Memory and stored copy are checked separately, as a refused reply must change
            // neither.
            QCOMPARE(StringsStore::loadCached(), previous);
            QCOMPARE(prefs->get(prefs::serverStrings), previousStored);
        }
    }
};

// The network client and the test server need an event loop but no windows.
QTEST_GUILESS_MAIN(TestStringsStore)
#include "tst_strings_store.moc"
