/*
 * Tests an in-memory image cache, its prefetch and single loads, and the widget that shows its
 * images, mostly against a local HTTP server. Every test function and data row starts with a new
 * server, client and cache, and records the replies the client finishes, so aborts and request
 * counts can be checked beside the pictures. Colours act as identities: they reveal a mix-up
 * between addresses and tell image from placeholder in a grab. Server delays hold a download open
 * while a test acts on it.
 */
#include "api/api_client.h"
#include "api/network_transport.h"
#include "support/server/test_server.h"
#include "support/test_support.h"
#include "ui/cached_image.h"
#include "platform/secret_store.h"
#include "services/service_graph.h"
#include "ui/image_cache.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

using namespace ztl;
using namespace std::chrono_literals;

// Lets the enum be a test data column and be read with QFETCH. It stands outside any namespace and
// before the first use, as the macro requires.
Q_DECLARE_METATYPE(ztl::ContentMode)

namespace {

const QColor red(255, 0, 0);
const QColor green(0, 255, 0);
const QColor blue(0, 0, 255);
const QColor grey(128, 128, 128);

QImage solid(const QColor& color, QSize size = {1, 1})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// A 1x1 image whose colour names the index, so that a mix-up between addresses shows.
QImage tagged(int index)
{
    // Index 300 becomes red 44, green 1; the fixed blue of 7 marks the image as a tag. Indexes up
    // to 65535 stay distinct.
    return solid(QColor(index % 256, index / 256, 7));
}

int tagOf(const QImage& image)
{
    // Reverses the tagging, red 44 and green 1 giving 300 again; a picture without the blue mark
    // gives -1, which matches no index.
    const QColor c = image.pixelColor(0, 0);
    return c.blue() == 7 ? c.red() + 256 * c.green() : -1;
}

QByteArray encoded(const QImage& image, const char* format = "PNG")
{
    QByteArray bytes;
    // PNG, the default, is lossless and keeps tag and test colours exact; JPG may shift them.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Both ends are included: 0 to 4 gives five numbers.
QList<int> seq(int first, int last)
{
    QList<int> out;
    for (int i = first; i <= last; ++i)
        out.append(i);
    return out;
}

QUrl address(int index)
{
    // These addresses serve as cache keys only; the tests that use them download nothing.
    return QUrl(QStringLiteral("http://images.test/%1.jpg").arg(index));
}

bool sameColor(const QImage& image, QPoint at, const QColor& expected)
{
    const QColor got = image.pixelColor(at);
    if (got.rgb() == expected.rgb())
        return true;
    // QVERIFY reports just the failed expression, so the position and both colours are logged
    // here.
    qWarning() << "pixel" << at << "is" << got.name() << "expected" << expected.name();
    return false;
}

} // namespace

class TestImageCache : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestServer> server;
    std::unique_ptr<test::ScopedPreferences> prefs;
    // Handed to the cache as a plain pointer while this fixture keeps ownership; one test destroys
    // it early and goes on using the cache.
    std::unique_ptr<APIClient> api;
    std::unique_ptr<MemoryImageCache> cache;
    // Every reply the shared network manager finished, with its outcome.
    QList<std::pair<QUrl, QNetworkReply::NetworkError>> finished;

    // Serves the bytes at "/img/<name>" and gives the address.
    QUrl serve(const QString& name, const QByteArray& bytes)
    {
        const QString path = "/img/" + name;
        (*server)->addPathHandler(path, dev::Method::Get, [bytes](dev::RequestContext&) {
            dev::Reply reply;
            reply.body = bytes;
            // Sent for JPEG and HTML bytes too, so the header does not tell the cache whether a
            // picture arrived.
            reply.contentType = "image/png";
            return reply;
        });
        return QUrl(server->baseUrlText() + path);
    }
    // Counts what reached the server under this name; a refused connection leaves no trace here.
    int requestsFor(const QString& name) const { return int(server->requests("/img/" + name).size()); }

    // The resources the table-driven tests name; "gone" answers 404, "refused" has no server,
    // "-" is no address.
    std::optional<QUrl> named(const QString& name)
    {
        if (name == "-")
            return std::nullopt;
        if (name == "refused")
            return QUrl("http://127.0.0.1:1/img/refused");
        if (name == "gone")
            return QUrl(server->baseUrlText() + "/img/gone");
        if (name == "bad")
            return serve(name, "<html>not an image</html>");
        if (name == "big") {
            // Large and noisy: its decode takes longer than the small ones after it.
            QImage noise(2400, 1800, QImage::Format_RGB32);
            auto* rng = QRandomGenerator::global();
            for (int y = 0; y < noise.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(noise.scanLine(y));
                // Random pixels compress badly, which keeps the file large. The top byte is forced
                // to 0xff because RGB32 expects it.
                for (int x = 0; x < noise.width(); ++x)
                    line[x] = rng->generate() | 0xff000000u;
            }
            return serve(name, encoded(noise, "JPG"));
        }
        // The hash picks the colour, so two names can share one. Tests that use these images go by
        // address or by whether there is an image, not by colour.
        const QColor colors[] = {red, green, blue, grey};
        const int index = int(qHash(name) % 4);
        return serve(name, encoded(solid(colors[index], {4, 4})));
    }

private slots:
    void init()
    {
        server = std::make_unique<test::TestServer>();
        prefs = std::make_unique<test::ScopedPreferences>();
        api = std::make_unique<APIClient>(**prefs);
        api->setBaseURL(server->baseUrlText());
        cache = std::make_unique<MemoryImageCache>();
        cache->setClient(api.get());
        // QtTest runs all functions on one object, so entries from the test before would still be
        // here.
        finished.clear();
        connect(networkManagerOf(api->transport()), &QNetworkAccessManager::finished, this,
                [this](QNetworkReply* reply) { finished.append({reply->url(), reply->error()}); });
    }
    void cleanup()
    {
        // Torn down from user to used: the cache before its client, the client before the
        // preferences and the server.
        cache.reset();
        api.reset();
        prefs.reset();
        server.reset();
    }

    // Storing

    void storeAndEvict_data()
    {
        QTest::addColumn<int>("fill");
        QTest::addColumn<QStringList>("ops"); // "g<i>" reads, "r<i>" replaces, "s<i>" stores
        QTest::addColumn<QList<int>>("expected");

        QTest::newRow("under the cap all stay") << 5 << QStringList{} << seq(0, 4);
        // Addresses 0 to 120 are stored, one more than the cap of 120, so address 0 leaves.
        QTest::newRow("the 121st evicts the first") << 121 << QStringList{} << seq(1, 120);
        // Eviction goes by the order of first storing, not by last use: reading address 0 does not
        // save it when 120 arrives.
        QTest::newRow("a read does not make an address younger") << 120 << QStringList{"g0", "s120"} << seq(1, 120);
        QTest::newRow("a replaced image keeps its place") << 120 << QStringList{"r0", "s120"} << seq(1, 120);
        QTest::newRow("a replacement at the cap evicts nothing") << 120 << QStringList{"r119", "r3"} << seq(0, 119);
        // Replacing 1 and then 0 leaves their places alone: storing 120 evicts 0, and storing 121
        // evicts 1.
        QTest::newRow("replacements do not reorder later evictions")
            << 120 << QStringList{"r1", "r0", "s120", "s121"} << seq(2, 121);
    }
    void storeAndEvict()
    {
        QFETCH(int, fill);
        QFETCH(QStringList, ops);
        QFETCH(QList<int>, expected);

        MemoryImageCache store;
        for (int i = 0; i < fill; ++i)
            store.set(address(i), tagged(i));
        // Remembers which addresses must show the replacement's tag in the final check.
        QSet<int> replaced;
        for (const QString& op : ops) {
            // An operation is one letter and an index: "r119" replaces address 119.
            const int i = op.mid(1).toInt();
            if (op.startsWith('g'))
                QCOMPARE(tagOf(store.get(address(i))), i);
            else if (op.startsWith('r')) {
                // The offset of 1000 keeps replacement tags apart from the original ones, which
                // stay below 122.
                store.set(address(i), tagged(1000 + i));
                replaced.insert(i);
            } else
                store.set(address(i), tagged(i));
        }

        QList<QUrl> expectedOrder;
        for (int i : expected)
            expectedOrder.append(address(i));
        QCOMPARE(store.addresses(), expectedOrder);
        for (int i : expected)
            QCOMPARE(tagOf(store.get(address(i))), replaced.contains(i) ? 1000 + i : i);
        // The expected addresses are one unbroken run, so everything below its first number must
        // have been evicted. The loop is empty when the run starts at 0.
        const int first = expected.first();
        for (int i = 0; i < first; ++i)
            QVERIFY(store.get(address(i)).isNull());
    }

    // Each address is stored only with its own tag, so whatever the interleaving, a read may give
    // a null image or that tag and nothing else.
    void concurrentStoresAndReads()
    {
        MemoryImageCache store;
        constexpr int threads = 8;
        // Well above the cap of 120, so evictions keep happening while other threads read.
        constexpr int addresses = 400;
        std::atomic<int> mixups{0};
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&store, &mixups, t] {
                // A seed per thread gives different sequences that repeat from run to run, though
                // the interleaving still varies.
                QRandomGenerator rng(quint32(t + 1));
                for (int n = 0; n < 20000; ++n) {
                    const int i = int(rng.bounded(addresses));
                    if (rng.bounded(2) == 0) {
                        store.set(address(i), tagged(i));
                    } else if (const QImage image = store.get(address(i)); !image.isNull() && tagOf(image) != i) {
                        // Counted and compared after the join, because a failing QCOMPARE in here
                        // would only return from the lambda.
                        ++mixups;
                    }
                }
            });
        }
        for (auto& worker : workers)
            worker.join();

        QCOMPARE(mixups.load(), 0);
        // Some 80,000 stores over 400 addresses have filled the cache by now, so it must hold
        // exactly the cap, with no address listed twice.
        const QList<QUrl> order = store.addresses();
        QCOMPARE(order.size(), MemoryImageCache::cap);
        QCOMPARE(QSet<QUrl>(order.begin(), order.end()).size(), MemoryImageCache::cap);
        // The index is read back from the address: "137.jpg" gives 137.
        for (const QUrl& url : order)
            QCOMPARE(tagOf(store.get(url)), url.fileName().section('.', 0, 0).toInt());
    }

    void decodePreparesForDrawing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("format");

        QImage translucent(3, 3, QImage::Format_ARGB32);
        translucent.fill(QColor(10, 20, 30, 128));
        QImage indexed = solid(red, {3, 3}).convertToFormat(QImage::Format_Indexed8);
        QTest::newRow("opaque jpeg") << encoded(solid(red, {8, 8}), "JPG") << int(QImage::Format_RGB32);
        QTest::newRow("palette png") << encoded(indexed) << int(QImage::Format_RGB32);
        QTest::newRow("translucent png") << encoded(translucent) << int(QImage::Format_ARGB32_Premultiplied);
        QTest::newRow("html") << QByteArray("<html></html>") << int(QImage::Format_Invalid);
        // Forty bytes keep the PNG signature and header, so the format can be recognised while the
        // pixels are missing. Such a partial file must give no image.
        QTest::newRow("truncated png") << encoded(solid(red, {64, 64})).left(40) << int(QImage::Format_Invalid);
        QTest::newRow("empty") << QByteArray() << int(QImage::Format_Invalid);
    }
    void decodePreparesForDrawing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, format);
        const QImage image = MemoryImageCache::decode(bytes);
        QCOMPARE(int(image.format()), format);
        // Format and null state must agree: undecodable bytes give a null image, not an empty one
        // with a format.
        QCOMPARE(image.isNull(), format == QImage::Format_Invalid);
    }

    // Prefetch

    void prefetch_data()
    {
        // An entry is a resource name, and names may repeat. Those missing from "stored" must
        // leave no trace in the cache.
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("precached");
        QTest::addColumn<QStringList>("stored");    // cache order afterwards
        QTest::addColumn<QVariantMap>("requests"); // per resource

        QTest::newRow("missing entries are dropped")
            << QStringList{"-", "a", "-", "b"} << QStringList{} << QStringList{"a", "b"}
            << QVariantMap{{"a", 1}, {"b", 1}};
        QTest::newRow("a cached address is not downloaded")
            << QStringList{"a", "b"} << QStringList{"a"} << QStringList{"a", "b"} << QVariantMap{{"a", 0}, {"b", 1}};
        QTest::newRow("a duplicate is found in the cache")
            << QStringList{"a", "a", "b", "a"} << QStringList{} << QStringList{"a", "b"}
            << QVariantMap{{"a", 1}, {"b", 1}};
        // "refused" has no request count, as its connection does not reach the test server.
        QTest::newRow("bad bytes and failed downloads are skipped")
            << QStringList{"bad", "gone", "refused", "b"} << QStringList{} << QStringList{"b"}
            << QVariantMap{{"bad", 1}, {"gone", 1}, {"b", 1}};
        // A failure is not remembered: the second "bad" goes to the server again, hence two
        // requests.
        QTest::newRow("a failed address is tried again")
            << QStringList{"bad", "a", "bad"} << QStringList{} << QStringList{"a"} << QVariantMap{{"bad", 2}, {"a", 1}};
        // The big image takes longest to decode, so storing on completion, without waiting for it,
        // would put "a" and "b" first.
        QTest::newRow("stored in list order")
            << QStringList{"big", "a", "b"} << QStringList{} << QStringList{"big", "a", "b"}
            << QVariantMap{{"big", 1}, {"a", 1}, {"b", 1}};
        // The second "big" must find the first one cached. Moving on before the decode had been
        // stored would request it twice.
        QTest::newRow("a duplicate right after a slow decode")
            << QStringList{"big", "big", "a"} << QStringList{} << QStringList{"big", "a"}
            << QVariantMap{{"big", 1}, {"a", 1}};
    }
    void prefetch()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, precached);
        QFETCH(QStringList, stored);
        QFETCH(QVariantMap, requests);

        // One address per name, so that repeated entries share it and its handler is registered
        // once.
        QHash<QString, std::optional<QUrl>> urls;
        for (const QString& name : entries + QStringList{"end"}) {
            if (!urls.contains(name))
                urls.insert(name, named(name));
        }
        // A precached name has to occur among the entries as well, since only those have an
        // address in the map.
        for (const QString& name : precached)
            cache->set(*urls[name], solid(red));
        QList<std::optional<QUrl>> list;
        for (const QString& name : entries)
            list.append(urls[name]);
        // Fetched and stored in order: once the last entry is cached, every one before is done.
        list.append(urls["end"]);

        cache->prefetch(list);
        QList<QUrl> expected;
        for (const QString& name : stored + QStringList{"end"})
            expected.append(*urls[name]);
        // The whole order is compared, so this passes only once "end" is stored. The request
        // counts below are final by then.
        QTRY_COMPARE_WITH_TIMEOUT(cache->addresses(), expected, 10000);
        for (auto it = requests.cbegin(); it != requests.cend(); ++it)
            QCOMPARE(requestsFor(it.key()), it.value().toInt());
    }

    void prefetchSkipsAnAddressAfterItsWait()
    {
        const QUrl slow = *named("slow");
        const QUrl next = *named("next");
        // The wait of 200 ms is far shorter than the server's 1500 ms delay, so the slow address
        // is given up.
        cache->setPrefetchTimeout(200ms);
        (*server)->delayNext("/img/slow", 1500);

        cache->prefetch({slow, next});
        // The limit of 1200 ms lies before the slow answer is due: the next image must arrive
        // without waiting for it.
        QTRY_COMPARE_WITH_TIMEOUT(cache->addresses(), QList<QUrl>{next}, 1200);
        // The skipped download is left to run to its end, and its image is not kept.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 3000);
        // NoError shows that the skipped download was completed, not aborted.
        QVERIFY(finished.contains(std::pair(slow, QNetworkReply::NoError)));
        // Gives a late decode the chance to store its image, so that the check after it means
        // something.
        QTest::qWait(50);
        QCOMPARE(cache->addresses(), QList<QUrl>{next});
    }

    // The view

    void viewStates_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<bool>("widgetPlaceholder");
        QTest::addColumn<bool>("showsImage");
        QTest::addColumn<int>("requests");

        // The request count covers all paths on the server, so an unexpected download under
        // another name fails the row too.
        QTest::newRow("no address") << "-" << false << false << 0;
        QTest::newRow("image") << "red" << false << true << 1;
        QTest::newRow("bytes that are no image") << "bad" << false << false << 1;
        QTest::newRow("error page") << "gone" << false << false << 1;
        QTest::newRow("connection refused") << "refused" << false << false << 0;
        QTest::newRow("already cached") << "cached" << false << true << 0;
        QTest::newRow("widget placeholder, image") << "red" << true << true << 1;
        QTest::newRow("widget placeholder, no image") << "bad" << true << false << 1;
    }
    void viewStates()
    {
        QFETCH(QString, resource);
        QFETCH(bool, widgetPlaceholder);
        QFETCH(bool, showsImage);
        QFETCH(int, requests);

        std::optional<QUrl> url;
        if (resource == "red")
            url = serve(resource, encoded(solid(red, {60, 40})));
        else if (resource == "cached") {
            // No handler is set up for this path: the picture can come only from the cache, and a
            // request would show in the count.
            url = QUrl(server->baseUrlText() + "/img/cached");
            cache->set(*url, solid(red, {60, 40}));
        } else
            url = named(resource);

        QWidget* placeholder = nullptr;
        if (widgetPlaceholder) {
            placeholder = new QWidget;
            // Without this a plain child widget paints no background, and its green would not
            // appear in the grab.
            placeholder->setAutoFillBackground(true);
            QPalette palette;
            palette.setColor(QPalette::Window, green);
            placeholder->setPalette(palette);
        }
        CachedImage view(*cache, url, ContentMode::Fill, placeholder);
        // Set beside the widget placeholder as well; blue in those rows would mean that the colour
        // was drawn in place of the widget.
        view.setPlaceholderColor(blue);
        view.resize(60, 40);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Views without an address or with a cached image may be done at once; the others finish
        // through the event loop.
        QTRY_VERIFY(!view.isLoading());
        QTest::qWait(20);

        QCOMPARE(server->requests().size(), requests);
        QCOMPARE(!view.currentImage().isNull(), showsImage);
        const QColor placeholderColor = widgetPlaceholder ? green : blue;
        const QImage shot = view.grab().toImage();
        // Two points near opposite corners and one in the middle, so an image or placeholder
        // covering only part of the view is noticed.
        for (QPoint at : {QPoint(2, 2), QPoint(30, 20), QPoint(57, 37)})
            QVERIFY(sameColor(shot, at, showsImage ? red : placeholderColor));
    }

    void contentMode_data()
    {
        QTest::addColumn<ContentMode>("mode");
        QTest::addColumn<QColor>("corner"); // invalid: not the image

        QTest::newRow("fit leaves bands") << ContentMode::Fit << QColor();
        QTest::newRow("fill covers and crops") << ContentMode::Fill << red;
    }
    void contentMode()
    {
        QFETCH(ContentMode, mode);
        QFETCH(QColor, corner);

        // 2:1, left half red, right half green, into a square.
        QImage image(120, 60, QImage::Format_RGB32);
        image.fill(red);
        for (int y = 0; y < 60; ++y)
            for (int x = 60; x < 120; ++x)
                image.setPixelColor(x, y, green);
        const QUrl url("http://images.test/halves.png");
        // Cached beforehand, so the view needs no download and can be grabbed as soon as it is
        // exposed.
        cache->set(url, image);

        CachedImage view(*cache, url, mode);
        view.setPlaceholderColor(blue);
        view.resize(60, 60);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage shot = view.grab().toImage();
        // Both colours show in either mode. Fill keeps the middle 60 of 120 columns, so x = 10 is
        // image column 40, red, and x = 50 is column 80, green.
        QVERIFY(sameColor(shot, {10, 30}, red));
        QVERIFY(sameColor(shot, {50, 30}, green));
        // Fit scales the image to 60x30, leaving bands 15 pixels high above and below, so y = 4
        // lies in a band. With Fill the same point is image.
        const QColor top = shot.pixelColor(10, 4);
        if (corner.isValid())
            QVERIFY(sameColor(shot, {10, 4}, corner));
        else
            QVERIFY2(top != red && top != blue, qPrintable(top.name()));
    }

    void newAddressForgetsTheOldImage()
    {
        const QUrl first = serve("first", encoded(solid(red, {8, 8})));
        const QUrl second = serve("second", encoded(solid(green, {8, 8})));
        CachedImage view(*cache, first, ContentMode::Fill);
        view.setPlaceholderColor(blue);
        view.resize(20, 20);
        view.show();
        QTRY_VERIFY(!view.currentImage().isNull());
        // The old picture has to be on screen first, or its disappearance below would prove
        // nothing.
        QVERIFY(sameColor(view.grab().toImage(), {10, 10}, red));

        (*server)->delayNext("/img/second", 300);
        view.setUrl(second);
        // Checked without returning to the event loop: the new address takes effect inside setUrl,
        // and the 300 ms delay keeps its image away during the grab.
        QVERIFY(view.isLoading());
        QVERIFY(sameColor(view.grab().toImage(), {10, 10}, blue));
        QTRY_VERIFY(!view.isLoading());
        QVERIFY(sameColor(view.grab().toImage(), {10, 10}, green));
        QCOMPARE(requestsFor("second"), 1);
    }

    // The application's cache downloads through the application's client (its cookies, its
    // disk cache), in the test fixture too, where no process-wide client is installed.
    void serviceGraphCacheUsesItsClient()
    {
        auto secrets = SecretStore::inMemory();
        // Builds its own client and image cache, apart from the fixture's, sharing only the
        // preferences.
        ServiceGraph graph(**prefs, *secrets);
        Services& services = graph.services();
        QList<QUrl> seen;
        connect(networkManagerOf(services.api.transport()), &QNetworkAccessManager::finished, this,
                [&seen](QNetworkReply* reply) { seen.append(reply->url()); });
        const QUrl url = serve("graph", encoded(solid(red, {4, 4})));
        QObject receiver;
        bool loaded = false;
        services.images.requestImage(url, &receiver, [&loaded](const QImage& image) { loaded = !image.isNull(); });
        QTRY_VERIFY_WITH_TIMEOUT(loaded, 5000);
        // The address must appear exactly once at the graph's own network manager; a download
        // through another client would leave this list empty.
        QCOMPARE(seen, QList{url});
    }

    // A download whose client goes away ends for its receiver with a null image, from the event
    // loop rather than inside the client's teardown.
    void clientGoingAwayEndsTheLoad()
    {
        const QUrl url = serve("slow", encoded(solid(red, {8, 8})));
        (*server)->delayNext("/img/slow", 3000);
        QObject receiver;
        // An optional tells "not called yet" from "called with a null image".
        std::optional<QImage> delivered;
        QVERIFY(cache->requestImage(url, &receiver, [&](const QImage& image) { delivered = image; }).isNull());
        // The request must have reached the server, or there would be no download under way to
        // interrupt.
        QVERIFY(server->waitForRequests("/img/slow"));

        api.reset();
        // Destroying the client must not call the receiver directly; the call may come only once
        // events run.
        QVERIFY(!delivered);
        // One second is less than the server's delay of three, so the call comes from the client's
        // end, not from a late answer.
        QTRY_VERIFY_WITH_TIMEOUT(delivered.has_value(), 1000);
        QVERIFY(delivered->isNull());
        QVERIFY(cache->get(url).isNull());
    }

    void leavingAbortsTheDownload_data()
    {
        QTest::addColumn<bool>("destroy"); // otherwise hidden, then shown again
        QTest::newRow("destroyed") << true;
        QTest::newRow("hidden") << false;
    }
    void leavingAbortsTheDownload()
    {
        QFETCH(bool, destroy);
        const QUrl url = serve("slow", encoded(solid(red, {8, 8})));
        (*server)->delayNext("/img/slow", 3000);
        auto view = std::make_unique<CachedImage>(*cache, url, ContentMode::Fill);
        view->resize(20, 20);
        view->show();
        // Leaving the view earlier could come before the download had started, and there would be
        // no reply to abort.
        QVERIFY(server->waitForRequests("/img/slow"));

        if (destroy)
            view.reset();
        else
            view->hide();
        const auto aborted = std::pair(url, QNetworkReply::OperationCanceledError);
        // The whole list is compared: exactly one reply, cancelled, and well before the server's
        // 3000 ms are up.
        QTRY_COMPARE_WITH_TIMEOUT(finished, (QList{aborted}), 1000);
        QVERIFY(cache->get(url).isNull());
        if (destroy)
            return;

        // A hidden view is idle, not stuck in loading. Showing it starts a second request, which
        // brings the image.
        QVERIFY(!view->isLoading());
        view->show();
        QTRY_VERIFY(!view->currentImage().isNull());
        QCOMPARE(requestsFor("slow"), 2);
    }

    // A sign-out's clear forgets every image at once, and a download under way at that moment
    // ends without storing its picture or calling back.
    void clearForgetsLoadsUnderWay_data()
    {
        QTest::addColumn<bool>("prefetched"); // otherwise a view's load
        QTest::newRow("a view's load") << false;
        QTest::newRow("a prefetch") << true;
    }
    void clearForgetsLoadsUnderWay()
    {
        QFETCH(bool, prefetched);
        // An image already stored, to show that clear empties the cache as well as dropping the
        // load under way.
        const QUrl kept = *named("kept");
        cache->set(kept, solid(red));
        const QUrl slow = serve("slow", encoded(solid(green, {8, 8})));
        (*server)->delayNext("/img/slow", 500);
        QObject receiver;
        int calls = 0;
        if (prefetched)
            cache->prefetch({slow});
        else
            QVERIFY(cache->requestImage(slow, &receiver, [&](const QImage&) { ++calls; }).isNull());
        QVERIFY(server->waitForRequests("/img/slow"));

        cache->clear();
        // Checked right after the call: the cache is empty at once, without waiting for the open
        // download.
        QCOMPARE(cache->addresses(), QList<QUrl>());
        QVERIFY(cache->get(kept).isNull());
        // Only the number of replies matters, so the download may end by being aborted or by
        // running through.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 3000);
        QTest::qWait(100); // a decode would have ended by now
        QCOMPARE(cache->addresses(), QList<QUrl>());
        QCOMPARE(calls, 0);
    }

    // The widget-free load: two receivers share a download; a gone one is never called, a
    // receiver asking twice is called once.
    void requestImage_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<bool>("loads");
        QTest::newRow("image") << "red" << true;
        QTest::newRow("bytes that are no image") << "bad" << false;
    }
    void requestImage()
    {
        QFETCH(QString, resource);
        QFETCH(bool, loads);
        const QUrl url = *named(resource);
        (*server)->delayNext("/img/" + resource, 200);

        // Held by pointer so that this receiver can be destroyed while the download is still open;
        // the 200 ms delay leaves time for that.
        auto gone = std::make_unique<QObject>();
        QObject stays;
        int goneCalls = 0;
        int replacedCalls = 0;
        QList<QImage> delivered;
        QVERIFY(cache->requestImage(url, gone.get(), [&](const QImage&) { ++goneCalls; }).isNull());
        // The next call has the same receiver and address and replaces this callback, so its
        // counter must stay at 0.
        QVERIFY(cache->requestImage(url, &stays, [&](const QImage&) { ++replacedCalls; }).isNull());
        QVERIFY(cache->requestImage(url, &stays, [&](const QImage& i) { delivered.append(i); }).isNull());
        gone.reset();

        QTRY_COMPARE(delivered.size(), 1);
        QCOMPARE(delivered.first().isNull(), !loads);
        QCOMPARE(goneCalls, 0);
        QCOMPARE(replacedCalls, 0);
        // Three calls for one address led to a single download.
        QCOMPARE(requestsFor(resource), 1);
        QCOMPARE(cache->get(url).isNull(), !loads);
        // A cached image is the return value itself, and the callback is not used. The wait below
        // would let a mistaken later call show up in the counter.
        if (loads)
            QVERIFY(!cache->requestImage(url, &stays, [&](const QImage&) { ++replacedCalls; }).isNull());
        QTest::qWait(20);
        QCOMPARE(replacedCalls, 0);
    }
};

QTEST_MAIN(TestImageCache)
#include "tst_image_cache.moc"
