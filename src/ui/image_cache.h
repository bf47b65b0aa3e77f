#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>

class QByteArray;
class QObject;
class QPainter;
class QRectF;

namespace ztl {

class APIClient;
class ImageFetcher;

// How an image fills the rectangle it is given, always with its own aspect ratio.
enum class ContentMode {
    Fit,  // all of the image, centred, the rest left empty
    Fill, // the whole rectangle, centred, the overflow clipped
};

// Decoded remote images by address: at most `cap` of them, evicted first in, first out (a read
// or a replacement never makes an address younger). get/set are safe from any thread; the
// lock is never held during a download or a decode.
//
// The network side (prefetch, requestImage) runs on the GUI thread through the transport of the
// client it is given (the web service client, so pictures share its cookies and disk cache),
// or a private one when none is;
// bytes are decoded into QImage on worker threads, never on the GUI thread.
class MemoryImageCache {
public:
    static constexpr qsizetype cap = 120;

    MemoryImageCache();
    ~MemoryImageCache();
    MemoryImageCache(const MemoryImageCache&) = delete;
    MemoryImageCache& operator=(const MemoryImageCache&) = delete;

    // The client whose transport downloads; not owned, nullptr falls back to a private one.
    void setClient(APIClient* client);
    APIClient* client() const;

    // The image stored for the address; a null image when none is.
    QImage get(const QUrl& url) const;
    // Stores the image (a null image is ignored). A new address is appended as the youngest
    // and evicts the oldest beyond `cap`; a cached one is replaced in place.
    void set(const QUrl& url, const QImage& image);
    // The cached addresses, oldest first.
    QList<QUrl> addresses() const;
    // Forgets every image, and every download and decode under way (their results are thrown
    // away, their callbacks never run): a signed-out account's pictures stay nowhere. GUI thread.
    void clear();

    // Warms the cache in the background and returns at once: missing addresses are dropped,
    // cached ones skipped, the rest downloaded one after another in list order (each waited
    // for at most prefetchTimeout(), then skipped and left running) and decoded on workers.
    // Results are stored in list order. GUI thread only.
    void prefetch(const QList<std::optional<QUrl>>& urls);

    // Called with the prepared image once it is cached, or with a null image when the
    // download or the decode failed. Never called once the receiver is destroyed.
    using ImageReady = std::function<void(const QImage&)>;

    // The widget-free load for views that paint themselves (item delegates): returns the
    // cached image at once when there is one (and does not call `done`); otherwise a null
    // image, and `done` runs on the GUI thread when the load ends (an empty or invalid address
    // gives a null image and no call). Requests for the same address share one download; a
    // receiver asking again replaces its earlier callback. When every receiver of a download
    // is destroyed, the download is aborted. GUI thread only.
    QImage requestImage(const QUrl& url, QObject* receiver, ImageReady done);

    // How long the prefetch waits for one address (30 s; tests shorten it).
    std::chrono::milliseconds prefetchTimeout() const { return m_prefetchTimeout; }
    void setPrefetchTimeout(std::chrono::milliseconds timeout) { m_prefetchTimeout = timeout; }

    // Bytes to an image prepared for drawing (alpha premultiplied, or 32-bit opaque), EXIF
    // orientation applied; a null image when the bytes are not an image. Any thread.
    static QImage decode(const QByteArray& bytes);

private:
    ImageFetcher& fetcher();

    mutable QMutex m_lock;
    QHash<QUrl, QImage> m_dict;
    std::deque<QUrl> m_order; // oldest first; exactly the keys of m_dict
    QPointer<QObject> m_fetcher; // GUI thread only; owned by the application object
    QPointer<APIClient> m_client;
    std::chrono::milliseconds m_prefetchTimeout{30000};
};

// Draws the image into `rect` by `mode` (GUI thread). The scaled pixmap is kept in
// QPixmapCache, so repeated paints at one size do not scale again.
void drawImage(QPainter& painter, const QRectF& rect, const QImage& image, ContentMode mode);

} // namespace ztl
