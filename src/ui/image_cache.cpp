#include "ui/image_cache.h"

#include "api/api_client.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFutureWatcher>
#include <QImageReader>
#include <QMutexLocker>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

// Decodes at most this many prefetched images at once: the downloads stay one at a time, and
// the bytes waiting for a decode stay bounded.
constexpr qsizetype prefetchDecodes = 2;
// A transfer that receives nothing for this long fails.
constexpr int idleTimeoutMs = 60000;

bool onGuiThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

// The network half of the cache: the widget-free loads and the prefetch queue. Lives on the
// GUI thread, the thread of the network manager; owned by the application object so that it
// ends before the statics do.
class ImageFetcher : public QObject {
public:
    explicit ImageFetcher(MemoryImageCache& cache);
    ~ImageFetcher() override;

    QImage request(const QUrl& url, QObject* receiver, MemoryImageCache::ImageReady done);
    void enqueue(const QList<QUrl>& urls);
    // Drops every load, queued address and decode: none of them stores anything any more.
    void forget();

private:
    struct Waiter {
        QPointer<QObject> receiver;
        MemoryImageCache::ImageReady done;
        QMetaObject::Connection gone;
    };
    struct Load {
        quint64 id = 0;
        std::shared_ptr<TransportReply> reply; // null once downloaded; shared: QHash copies values
        QList<Waiter> waiters;
    };
    struct PendingDecode {
        QUrl url;
        QFutureWatcher<QImage>* watcher = nullptr;
    };

    Transport& transport();
    // Sends the request; `done` is called once with the body, or with nothing when the reply
    // vanished with its transport.
    std::unique_ptr<TransportReply> fetch(const QUrl& url, TransportRequest::Priority priority,
                                          std::function<void(QByteArray)> done);

    void dropWaiter(const QUrl& url, quint64 id, QObject* receiver);
    void loadDownloaded(const QUrl& url, quint64 id, const QByteArray& bytes);
    void loadDecoded(const QUrl& url, quint64 id, const QImage& image);

    void pump();
    void prefetchDownloaded(const QByteArray& bytes);
    void prefetchTimedOut();
    void storeDecoded();

    MemoryImageCache& m_cache;
    QThreadPool m_viewPool;     // loads someone is waiting for
    QThreadPool m_prefetchPool; // background warming, fewer threads, lower priority
    std::unique_ptr<Transport> m_ownTransport;

    QHash<QUrl, Load> m_loads;
    quint64 m_nextId = 0;

    std::deque<QUrl> m_queue;
    std::unique_ptr<TransportReply> m_current;
    QUrl m_currentUrl;
    QTimer m_wait;
    std::deque<PendingDecode> m_decodes; // in list order
};

ImageFetcher::ImageFetcher(MemoryImageCache& cache) : m_cache(cache)
{
    m_viewPool.setMaxThreadCount(std::max(2, QThread::idealThreadCount() / 2));
    m_prefetchPool.setMaxThreadCount(int(prefetchDecodes));
    m_prefetchPool.setThreadPriority(QThread::LowPriority);
    m_wait.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this, [this] { prefetchTimedOut(); });
}

ImageFetcher::~ImageFetcher()
{
    forget();
}

void ImageFetcher::forget()
{
    m_wait.stop();
    // Downloads still running are aborted as their replies go.
    for (auto it = m_loads.begin(); it != m_loads.end(); ++it) {
        for (const Waiter& waiter : std::as_const(it->waiters))
            disconnect(waiter.gone);
    }
    m_loads.clear();
    m_queue.clear();
    m_current.reset();
    m_currentUrl = QUrl();
    // Decodes still running finish into watchers that are gone; the pools wait for them.
    for (const PendingDecode& pending : m_decodes)
        delete pending.watcher;
    m_decodes.clear();
}

Transport& ImageFetcher::transport()
{
    if (APIClient* client = m_cache.client())
        return client->transport();
    if (!m_ownTransport)
        m_ownTransport = createNetworkTransport();
    return *m_ownTransport;
}

std::unique_ptr<TransportReply> ImageFetcher::fetch(const QUrl& url, TransportRequest::Priority priority,
                                                    std::function<void(QByteArray)> done)
{
    TransportRequest request;
    request.url = url;
    request.priority = priority;
    request.transferTimeoutMs = idleTimeoutMs;
    TransportReply::Handlers handlers;
    // A transport failure leaves no bytes; an error page's bytes simply fail to decode.
    handlers.finished = [done](TransportReply& reply) { done(reply.readAll()); };
    // Gone with its transport (the client is going away): end later, not inside that teardown.
    handlers.lost = [this, done] { QMetaObject::invokeMethod(this, [done] { done({}); }, Qt::QueuedConnection); };
    return transport().send(request, std::move(handlers));
}

// Loads for receivers

QImage ImageFetcher::request(const QUrl& url, QObject* receiver, MemoryImageCache::ImageReady done)
{
    if (QImage cached = m_cache.get(url); !cached.isNull())
        return cached;
    if (!receiver || !url.isValid() || url.isEmpty())
        return {};

    auto it = m_loads.find(url);
    if (it == m_loads.end()) {
        Load load;
        load.id = ++m_nextId;
        const quint64 id = load.id;
        load.reply = fetch(url, TransportRequest::Priority::High,
                           [this, url, id](QByteArray bytes) { loadDownloaded(url, id, bytes); });
        it = m_loads.insert(url, std::move(load));
    }
    for (Waiter& waiter : it->waiters) {
        if (waiter.receiver == receiver) {
            waiter.done = std::move(done);
            return {};
        }
    }
    const quint64 id = it->id;
    Waiter waiter{receiver, std::move(done), {}};
    waiter.gone = connect(receiver, &QObject::destroyed, this,
                          [this, url, id, receiver] { dropWaiter(url, id, receiver); });
    it->waiters.append(std::move(waiter));
    return {};
}

void ImageFetcher::dropWaiter(const QUrl& url, quint64 id, QObject* receiver)
{
    const auto it = m_loads.find(url);
    if (it == m_loads.end() || it->id != id)
        return;
    it->waiters.removeIf([receiver](const Waiter& w) { return w.receiver.isNull() || w.receiver == receiver; });
    // A decode already under way still ends in the cache; a download nobody waits for stops.
    if (it->waiters.isEmpty() && it->reply)
        m_loads.erase(it); // aborted as its reply goes
}

void ImageFetcher::loadDownloaded(const QUrl& url, quint64 id, const QByteArray& bytes)
{
    const auto it = m_loads.find(url);
    if (it == m_loads.end() || it->id != id)
        return;
    it->reply = nullptr;
    if (bytes.isEmpty())
        return loadDecoded(url, id, {});
    auto* watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, url, id] {
        const QImage image = watcher->result();
        watcher->deleteLater();
        loadDecoded(url, id, image);
    });
    watcher->setFuture(QtConcurrent::run(&m_viewPool, &MemoryImageCache::decode, bytes));
}

void ImageFetcher::loadDecoded(const QUrl& url, quint64 id, const QImage& image)
{
    const auto it = m_loads.find(url);
    if (it == m_loads.end() || it->id != id)
        return;
    const QList<Waiter> waiters = std::move(it->waiters);
    m_loads.erase(it);
    if (!image.isNull())
        m_cache.set(url, image);
    for (const Waiter& waiter : waiters)
        disconnect(waiter.gone);
    // A callback may destroy another receiver: check each before calling it.
    for (const Waiter& waiter : waiters) {
        if (waiter.receiver && waiter.done)
            waiter.done(image);
    }
}

// Prefetch

void ImageFetcher::enqueue(const QList<QUrl>& urls)
{
    m_queue.insert(m_queue.end(), urls.begin(), urls.end());
    // From the event loop, so that the caller never waits for a request to be set up.
    QMetaObject::invokeMethod(this, [this] { pump(); }, Qt::QueuedConnection);
}

void ImageFetcher::pump()
{
    while (!m_current && !m_queue.empty() && qsizetype(m_decodes.size()) < prefetchDecodes) {
        const QUrl& next = m_queue.front();
        // A decode of the same address still running decides whether this entry is needed.
        if (std::any_of(m_decodes.begin(), m_decodes.end(), [&](const PendingDecode& d) { return d.url == next; }))
            return;
        const QUrl url = next;
        m_queue.pop_front();
        if (!m_cache.get(url).isNull())
            continue;
        m_currentUrl = url;
        m_current = fetch(url, TransportRequest::Priority::Low, [this](QByteArray bytes) { prefetchDownloaded(bytes); });
        m_wait.start(m_cache.prefetchTimeout());
    }
}

void ImageFetcher::prefetchDownloaded(const QByteArray& bytes)
{
    m_wait.stop();
    m_current.reset();
    const QUrl url = std::exchange(m_currentUrl, QUrl());
    if (!bytes.isEmpty()) {
        auto* watcher = new QFutureWatcher<QImage>(this);
        connect(watcher, &QFutureWatcher<QImage>::finished, this, [this] { storeDecoded(); });
        m_decodes.push_back({url, watcher});
        watcher->setFuture(QtConcurrent::run(&m_prefetchPool, &MemoryImageCache::decode, bytes));
    }
    pump();
}

void ImageFetcher::prefetchTimedOut()
{
    if (!m_current)
        return;
    // Skipped, not cancelled: the transfer runs on and its answer is thrown away.
    std::exchange(m_current, nullptr)->detach();
    m_currentUrl = QUrl();
    pump();
}

void ImageFetcher::storeDecoded()
{
    // Stored in list order, so that a list longer than the cap evicts its own first images.
    while (!m_decodes.empty() && m_decodes.front().watcher->isFinished()) {
        const PendingDecode done = m_decodes.front();
        m_decodes.pop_front();
        const QImage image = done.watcher->result();
        done.watcher->deleteLater();
        if (!image.isNull())
            m_cache.set(done.url, image);
    }
    pump();
}

// MemoryImageCache

MemoryImageCache::MemoryImageCache() = default;

MemoryImageCache::~MemoryImageCache()
{
    delete m_fetcher.data();
}

void MemoryImageCache::setClient(APIClient* client)
{
    m_client = client;
}

APIClient* MemoryImageCache::client() const
{
    return m_client.data();
}

QImage MemoryImageCache::get(const QUrl& url) const
{
    const QMutexLocker locker(&m_lock);
    return m_dict.value(url);
}

void MemoryImageCache::set(const QUrl& url, const QImage& image)
{
    if (image.isNull())
        return;
    QImage evicted; // freed after the lock is released
    const QMutexLocker locker(&m_lock);
    const auto it = m_dict.find(url);
    if (it != m_dict.end()) {
        evicted = std::exchange(*it, image);
        return;
    }
    m_dict.insert(url, image);
    m_order.push_back(url);
    if (qsizetype(m_order.size()) > cap) {
        evicted = m_dict.take(m_order.front());
        m_order.pop_front();
    }
}

QList<QUrl> MemoryImageCache::addresses() const
{
    const QMutexLocker locker(&m_lock);
    return QList<QUrl>(m_order.begin(), m_order.end());
}

void MemoryImageCache::clear()
{
    if (m_fetcher)
        static_cast<ImageFetcher*>(m_fetcher.data())->forget();
    QHash<QUrl, QImage> dropped; // freed after the lock is released
    {
        const QMutexLocker locker(&m_lock);
        dropped.swap(m_dict);
        m_order.clear();
    }
}

ImageFetcher& MemoryImageCache::fetcher()
{
    Q_ASSERT_X(onGuiThread(), "MemoryImageCache", "network loads run on the GUI thread");
    if (!m_fetcher) {
        auto* fetcher = new ImageFetcher(*this);
        fetcher->setParent(QCoreApplication::instance());
        m_fetcher = fetcher;
    }
    return *static_cast<ImageFetcher*>(m_fetcher.data());
}

void MemoryImageCache::prefetch(const QList<std::optional<QUrl>>& urls)
{
    QList<QUrl> present;
    present.reserve(urls.size());
    for (const std::optional<QUrl>& url : urls) {
        if (url && url->isValid() && !url->isEmpty())
            present.append(*url);
    }
    if (!present.isEmpty())
        fetcher().enqueue(present);
}

QImage MemoryImageCache::requestImage(const QUrl& url, QObject* receiver, ImageReady done)
{
    if (QImage cached = get(url); !cached.isNull())
        return cached;
    return fetcher().request(url, receiver, std::move(done));
}

QImage MemoryImageCache::decode(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // The two formats the raster painter draws without converting first.
    const QImage::Format drawable =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != drawable)
        image.convertTo(drawable);
    return image.format() == drawable ? image : QImage();
}

void drawImage(QPainter& painter, const QRectF& rect, const QImage& image, ContentMode mode)
{
    if (image.isNull() || rect.isEmpty())
        return;
    const QSizeF size = QSizeF(image.size())
                            .scaled(rect.size(), mode == ContentMode::Fit ? Qt::KeepAspectRatio
                                                                          : Qt::KeepAspectRatioByExpanding);
    QRectF target(QPointF(), size);
    target.moveCenter(rect.center());
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels = (size * dpr).toSize().expandedTo(QSize(1, 1));

    const QString key = u"ztl-image:"_s + QString::number(image.cacheKey()) + u':' + QString::number(pixels.width())
                        + u'x' + QString::number(pixels.height());
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap::fromImage(image.size() == pixels
                                        ? image
                                        : image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        QPixmapCache::insert(key, pixmap);
    }
    pixmap.setDevicePixelRatio(dpr);
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.drawPixmap(target, pixmap, QRectF(pixmap.rect()));
    painter.restore();
}

} // namespace ztl
