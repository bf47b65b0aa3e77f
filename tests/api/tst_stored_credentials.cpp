/*
 * Checks how credentials are saved to, loaded from and removed from a secret store, and for which
 * server addresses they may be used. Loading is asynchronous, so most tests go through a helper
 * that runs the event loop until the answer arrives. Small stores defined here stand in for the
 * platform's: one exposes its raw items, another delays its answer. Some tests write raw JSON past
 * the save path to see what the loader refuses.
 */
#include "api/stored_credentials.h"
#include "platform/secret_store.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace ztl;

namespace {

// Raw items are written under this name, so it must equal the account the credentials code uses;
// roundTrip() checks that it does.
const QString kAccount = QStringLiteral("credentials");

// A secret store that shows every item it holds.
class VisibleSecretStore final : public SecretStore {
public:
    // Public so that tests can inspect the stored bytes and account names directly.
    QHash<QString, QByteArray> items;

    // The value is taken at the time of the call but delivered from the event loop, so the
    // callback never runs inside read(). If the context object dies first, the timer drops the
    // callback.
    void read(const QString& account, QObject* context, ReadDone done) override
    {
        const auto it = items.constFind(account);
        // A missing item gives nullopt, which is distinct from an item that exists and holds zero
        // bytes.
        const std::optional<QByteArray> value = it == items.cend() ? std::nullopt : std::optional(*it);
        QTimer::singleShot(0, context, [done, value] { done(value); });
    }
    void write(const QString& account, const QByteArray& data) override { items.insert(account, data); }
    void remove(const QString& account) override { items.remove(account); }
};

// Turns the asynchronous load into a direct result by spinning the event loop for up to five
// seconds.
std::optional<StoredCredentials> loadNow(SecretStore& store)
{
    QObject context;
    bool arrived = false;
    std::optional<StoredCredentials> result;
    StoredCredentials::load(store, &context, [&](std::optional<StoredCredentials> loaded) {
        arrived = true;
        result = std::move(loaded);
    });
    // qFatal ends the process, so a returned nullopt means that the load did answer, with no
    // credentials. A timeout cannot be mistaken for it.
    if (!QTest::qWaitFor([&] { return arrived; }, 5000))
        qFatal("no completion for the credentials load");
    return result;
}

} // namespace

// The macro specialises a template of Qt's, so it stands at global scope, and it must come before
// the type is used as a test data column.
Q_DECLARE_METATYPE(ztl::StoredCredentials)

class TestStoredCredentials : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<StoredCredentials>("credentials");
        QTest::newRow("plain") << StoredCredentials{"trainer@zentrel.example", "Antrenor-2024!", "trainer", "https://api.zentrel.example/zentrel"};
        QTest::newRow("romanian diacritics")
            << StoredCredentials{QStringLiteral("ștefan.țăran@zentrel.example"), QStringLiteral("Parolă-ȘțĂÎâ-îș 2024"),
                                 "trainer", "http://127.0.0.1:8765"};
        // Quotes, a backslash, a line break and braces must be escaped in the JSON text and come
        // back unchanged.
        QTest::newRow("json-special characters")
            << StoredCredentials{"a+b@zentrel.example", "q\"u\\o/te\n{}", "trainer", "https://[::1]:8443/a b"};
        // Four empty texts still form a record. Loading must return it, not nullopt as it does
        // when a field such as the password is absent.
        QTest::newRow("empty texts") << StoredCredentials{"", "", "", ""};
    }
    void roundTrip()
    {
        QFETCH(StoredCredentials, credentials);
        VisibleSecretStore store;
        StoredCredentials::save(store, credentials);
        QCOMPARE(loadNow(store), std::optional(credentials));

        // The item is the record's JSON object with its camel-case keys, under one account.
        QCOMPARE(store.items.keys(), QStringList{kAccount});
        // Checks the key names on their own: a key misspelt alike in saving and loading would
        // still survive the round trip above.
        const QJsonObject stored = QJsonDocument::fromJson(store.items.value(kAccount)).object();
        // The extra parentheses keep the commas inside the braces from being read as macro
        // arguments.
        QCOMPARE(stored, (QJsonObject{{"email", credentials.email},
                                      {"password", credentials.password},
                                      {"accessType", credentials.accessType},
                                      {"server", credentials.server}}));
    }

    void secondSaveReplacesFirst()
    {
        VisibleSecretStore store;
        const StoredCredentials first{"trainer@zentrel.example", "Antrenor-2024!", "trainer", "https://api.zentrel.example/zentrel"};
        const StoredCredentials second{"trainer2@zentrel.example", "Antrenoare-2024!", "trainer", "https://api.zentrel.example/zentrel"};
        // Both saves go to the same account, so the second insert overwrites the first item and
        // the size stays at one.
        StoredCredentials::save(store, first);
        StoredCredentials::save(store, second);
        QCOMPARE(store.items.size(), 1);
        QCOMPARE(loadNow(store), std::optional(second));
    }

    // The object rows each spoil a single required field, by leaving it out, renaming it or giving
    // it a wrong type. The others are no complete JSON object at all.
    void unreadableItemLoadsAsNone_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::newRow("no accessType") << QByteArray("{\"email\":\"a@b.ro\",\"password\":\"x\"}");
        QTest::newRow("no password") << QByteArray("{\"email\":\"a@b.ro\",\"accessType\":\"trainer\"}");
        QTest::newRow("snake-case access_type")
            << QByteArray("{\"email\":\"a@b.ro\",\"password\":\"x\",\"access_type\":\"trainer\"}");
        QTest::newRow("accessType not a text")
            << QByteArray("{\"email\":\"a@b.ro\",\"password\":\"x\",\"accessType\":1}");
        QTest::newRow("password null") << QByteArray("{\"email\":\"a@b.ro\",\"password\":null,\"accessType\":\"t\"}");
        QTest::newRow("array") << QByteArray("[\"a@b.ro\",\"x\",\"trainer\"]");
        QTest::newRow("truncated") << QByteArray("{\"email\":\"a@b.ro\",\"password\":\"x\",\"accessT");
        // Here the item exists with no bytes in it, which is another case than an account that was
        // never written.
        QTest::newRow("empty") << QByteArray();
    }
    void unreadableItemLoadsAsNone()
    {
        QFETCH(QByteArray, item);
        VisibleSecretStore store;
        // Written straight into the store, because save() could not produce such items.
        store.write(kAccount, item);
        QCOMPARE(loadNow(store), std::nullopt);
    }

    // An item of an earlier version, without its server, still reads, and is bound to none.
    void itemWithoutServerReadsBoundToNone()
    {
        VisibleSecretStore store;
        store.write(kAccount, R"({"email":"a@b.ro","password":"x","accessType":"trainer"})");
        const auto loaded = loadNow(store);
        QVERIFY(loaded);
        // QString compares null and empty as equal, so this accepts either form of a missing
        // server.
        QCOMPARE(loaded->server, QString());
        // Two empty addresses do not count as a match; otherwise credentials without a server
        // would be allowed wherever no address is set.
        QVERIFY(!loaded->isFor(QString()));
        QVERIFY(!loaded->isFor("https://api.zentrel.example"));
    }

    // They go only to the server they were typed for: its scheme, host and port; the path and
    // the letter case of the host aside.
    void boundToTheirServer_data()
    {
        QTest::addColumn<QString>("typedFor");
        QTest::addColumn<QString>("sentTo");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("the same") << "http://127.0.0.1:8822" << "http://127.0.0.1:8822" << true;
        QTest::newRow("another path") << "https://api.zentrel.example/zentrel" << "https://API.zentrel.example" << true;
        // 443 is the default port of https, so naming it changes nothing: both addresses mean the
        // same scheme, host and port.
        QTest::newRow("the default port named") << "https://api.zentrel.example" << "https://api.zentrel.example:443" << true;
        // Only the port differs, 8822 against 8832, and that alone is enough to refuse.
        QTest::newRow("another port") << "http://127.0.0.1:8822" << "http://127.0.0.1:8832" << false;
        QTest::newRow("another host") << "https://api.zentrel.example" << "https://evil.example" << false;
        QTest::newRow("another scheme") << "https://api.zentrel.example" << "http://api.zentrel.example" << false;
        QTest::newRow("no address") << "https://api.zentrel.example" << "" << false;
        // An empty address equals itself as text but names no server, so the answer is still no.
        QTest::newRow("typed for none") << "" << "" << false;
    }
    void boundToTheirServer()
    {
        QFETCH(QString, typedFor);
        QFETCH(QString, sentTo);
        QFETCH(bool, allowed);
        QCOMPARE((StoredCredentials{"a@b.ro", "x", "trainer", typedFor}.isFor(sentTo)), allowed);
    }

    void removeForgetsTheItem()
    {
        const auto store = SecretStore::inMemory();
        QCOMPARE(loadNow(*store), std::nullopt);
        // Nothing stored yet: no failure, nothing appears.
        StoredCredentials::remove(*store);
        QCOMPARE(loadNow(*store), std::nullopt);

        StoredCredentials::save(*store, {"trainer@zentrel.example", "Antrenor-2024!", "trainer", "https://api.zentrel.example/zentrel"});
        // Shows that the item was there before the removal; without this the last check would hold
        // even if saving did nothing.
        QVERIFY(loadNow(*store));
        StoredCredentials::remove(*store);
        QCOMPARE(loadNow(*store), std::nullopt);
    }

    // The wait is bounded at 200 ms: an answer after 0 ms lies within it, one after 600 ms does
    // not.
    void boundedWaitForTheStore_data()
    {
        QTest::addColumn<int>("answerMs"); // when the store answers
        QTest::addColumn<bool>("stored"); // whether the credentials came back
        QTest::newRow("in time") << 0 << true;
        QTest::newRow("too late") << 600 << false;
    }
    // A store that answers after the wait gives nothing, once, and says it did not answer;
    // its late answer is dropped.
    void boundedWaitForTheStore()
    {
        QFETCH(int, answerMs);
        QFETCH(bool, stored);
        // Holds one item for whatever account is named, and answers with a value each time, never
        // nullopt. An empty result in this test can therefore come only from the bounded wrapper
        // or the loader.
        struct Slow final : SecretStore {
            int answerMs = 0;
            QByteArray item;
            void read(const QString&, QObject* context, ReadDone done) override
            {
                QTimer::singleShot(answerMs, context, [done, value = item] { done(value); });
            }
            void write(const QString&, const QByteArray& data) override { item = data; }
            void remove(const QString&) override { item.clear(); }
        };
        auto slow = std::make_unique<Slow>();
        // Set before the store is moved into the wrapper, since the local pointer is empty after
        // that.
        slow->answerMs = answerMs;
        const std::unique_ptr<SecretStore> store = SecretStore::bounded(std::move(slow), 200);
        const StoredCredentials credentials{"a@b.ro", "x", "trainer", "https://api.zentrel.example/zentrel"};
        StoredCredentials::save(*store, credentials);
        QObject context;
        // A list instead of a flag, so that a second call of the callback would be noticed.
        QList<std::optional<StoredCredentials>> answers;
        StoredCredentials::load(*store, &context, [&](std::optional<StoredCredentials> c) { answers.append(std::move(c)); });
        QTRY_COMPARE(answers.size(), 1);
        QCOMPARE(answers.first().has_value(), stored);
        // Tells a store that stayed silent from one that answered with nothing, which the empty
        // optional alone cannot do.
        QCOMPARE(store->lastReadUnanswered(), !stored);
        // Waits past the moment of the late answer. In the slow row the first result comes after
        // about 200 ms and this adds 700, well beyond the 600 at which the inner store replies.
        QTest::qWait(answerMs + 100);
        QCOMPARE(answers.size(), 1);
    }

    void removeLeavesOtherItems()
    {
        VisibleSecretStore store;
        store.write("other", "kept");
        StoredCredentials::save(store, {"a@b.ro", "x", "trainer", "https://api.zentrel.example/zentrel"});
        StoredCredentials::remove(store);
        // Compares the whole content: the credentials item must be gone and the other one
        // untouched.
        QCOMPARE(store.items, (QHash<QString, QByteArray>{{"other", "kept"}}));
    }
};

// No widgets are used, but the timers need an event loop, which a plain core application provides.
QTEST_GUILESS_MAIN(TestStoredCredentials)
#include "tst_stored_credentials.moc"
