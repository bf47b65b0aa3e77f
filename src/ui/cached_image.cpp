/*
 * Draws an image from a shared cache, asking for it when the view is shown and painting a
 * placeholder until it is there. A finished load stores the image and schedules a repaint; the
 * paint looks in the cache first and falls back on the stored copy. One child object stands for
 * the load under way, so hiding the view, changing the address or destroying the view ends the
 * load by deleting it.
 */
#include "ui/cached_image.h"

#include <QPaintEvent>
#include <QPainter>
#include <QShowEvent>

#include <atomic>
#include <utility>

namespace ztl {

namespace {
std::atomic<MemoryImageCache*> g_defaultCache{nullptr};
} // namespace

// The default cache is read once, here: naming another later does not reach views already built.
CachedImage::CachedImage(std::optional<QUrl> url, ContentMode mode, QWidget* placeholder, QWidget* parent)
    : CachedImage(g_defaultCache.load(), std::move(url), mode, placeholder, parent)
{
}

CachedImage::CachedImage(MemoryImageCache& cache, std::optional<QUrl> url, ContentMode mode, QWidget* placeholder,
                         QWidget* parent)
    : CachedImage(&cache, std::move(url), mode, placeholder, parent)
{
}

CachedImage::CachedImage(MemoryImageCache* cache, std::optional<QUrl> url, ContentMode mode, QWidget* placeholder,
                         QWidget* parent)
    : QWidget(parent), m_cache(cache), m_url(std::move(url)), m_mode(mode), m_placeholder(placeholder)
{
    if (m_placeholder) {
        m_placeholder->setParent(this);
        m_placeholder->setGeometry(rect());
        // Changing a widget's parent hides it, so the placeholder has to be shown again.
        syncPlaceholder(false);
    }
}

CachedImage::~CachedImage()
{
    // Ends the load while the members its callback writes still exist; left to QObject's deletion
    // of children, it would outlive them.
    cancelLoad();
}

void CachedImage::setDefaultCache(MemoryImageCache* cache)
{
    g_defaultCache.store(cache);
}

void CachedImage::releaseDefaultCache(MemoryImageCache* cache)
{
    // Compares and clears in one step: if A was replaced by B, releasing A leaves B in place.
    g_defaultCache.compare_exchange_strong(cache, nullptr);
}

void CachedImage::setUrl(std::optional<QUrl> url)
{
    if (url == m_url)
        return;
    // Before the address changes, so the old address's callback cannot store its image under the
    // new one.
    cancelLoad();
    m_url = std::move(url);
    m_image = QImage();
    syncPlaceholder(!currentImage().isNull());
    if (isVisible())
        startLoad();
    update();
}

void CachedImage::setContentMode(ContentMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    update();
}

QColor CachedImage::placeholderColor() const
{
    return m_placeholderColor.value_or(palette().color(QPalette::Midlight));
}

void CachedImage::setPlaceholderColor(const QColor& color)
{
    m_placeholderColor = color;
    update();
}

QImage CachedImage::currentImage() const
{
    if (m_url) {
        if (QImage cached = m_cache ? m_cache->get(*m_url) : QImage(); !cached.isNull())
            return cached;
    }
    return m_image;
}

void CachedImage::paintEvent(QPaintEvent*)
{
    const QImage image = currentImage();
    // Keeps a copy of what the cache gave, even when another view loaded it.
    if (!image.isNull())
        m_image = image;
    syncPlaceholder(!image.isNull());
    QPainter painter(this);
    if (!image.isNull())
        drawImage(painter, rect(), image, m_mode);
    else if (!m_placeholder)
        painter.fillRect(rect(), placeholderColor());
}

void CachedImage::resizeEvent(QResizeEvent* event)
{
    if (m_placeholder)
        m_placeholder->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void CachedImage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window coming back from minimised is no new appearance.
    if (!event->spontaneous())
        startLoad();
}

void CachedImage::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous())
        cancelLoad();
    QWidget::hideEvent(event);
}

void CachedImage::startLoad()
{
    if (m_load || !m_cache || !m_url || !m_url->isValid() || m_url->isEmpty() || !currentImage().isNull()) {
        syncPlaceholder(!currentImage().isNull());
        return;
    }
    auto* load = new QObject(this);
    // The callback runs only while `load`, a child of this view, is alive.
    const QImage cached = m_cache->requestImage(*m_url, load, [this](const QImage& image) {
        // Cleared for a failed load too; otherwise the guard in startLoad would block the next
        // attempt.
        delete std::exchange(m_load, nullptr);
        if (image.isNull())
            return;
        m_image = image;
        syncPlaceholder(true);
        update();
    });
    // The image was at hand, so no load is recorded and its context object goes at once.
    if (!cached.isNull()) {
        delete load;
        m_image = cached;
        syncPlaceholder(true);
        update();
        return;
    }
    m_load = load;
    syncPlaceholder(false);
}

void CachedImage::cancelLoad()
{
    delete std::exchange(m_load, nullptr);
}

void CachedImage::syncPlaceholder(bool showsImage)
{
    // Tests the widget's own hidden flag, since isVisible() is also false while a parent is
    // hidden; the comparison skips calls that would change nothing.
    if (m_placeholder && m_placeholder->isHidden() != showsImage)
        m_placeholder->setVisible(!showsImage);
}

} // namespace ztl
