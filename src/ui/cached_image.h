#pragma once

#include "ui/image_cache.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <optional>

namespace ztl {

// A remote image shown through MemoryImageCache, with a placeholder until it is there.
//
// Content, evaluated at every paint: the cache's image for the address, else the image this
// view loaded, else the placeholder (a widget given by the caller, or a plain fill in
// placeholderColor()). The image is fitted into the widget by the content mode; the caller
// gives the size.
//
// The load starts when the view is shown, is cancelled (download aborted) when it is hidden
// or destroyed, and restarts for a new address. Failures keep the placeholder and are not
// retried until the view is shown again.
class CachedImage : public QWidget {
    Q_OBJECT

public:
    // `placeholder` is adopted as a child; none paints the placeholder colour. Without a cache
    // the view takes the default one, and with none keeps its placeholder.
    explicit CachedImage(std::optional<QUrl> url, ContentMode mode = ContentMode::Fill, QWidget* placeholder = nullptr,
                         QWidget* parent = nullptr);
    CachedImage(MemoryImageCache& cache, std::optional<QUrl> url, ContentMode mode = ContentMode::Fill,
                QWidget* placeholder = nullptr, QWidget* parent = nullptr);
    ~CachedImage() override;

    // The cache of the views built without one: the service graph names its own while it
    // lives. Views must not outlive it. Release lets go only when `cache` is still the one.
    static void setDefaultCache(MemoryImageCache* cache);
    static void releaseDefaultCache(MemoryImageCache* cache);

    std::optional<QUrl> url() const { return m_url; }
    // A different address forgets the image of the previous one and loads anew.
    void setUrl(std::optional<QUrl> url);

    ContentMode contentMode() const { return m_mode; }
    void setContentMode(ContentMode mode);

    QWidget* placeholder() const { return m_placeholder; }
    // The fill used when no placeholder widget was given; a neutral palette colour by default.
    QColor placeholderColor() const;
    void setPlaceholderColor(const QColor& color);

    // The image the view shows now; null while it shows the placeholder.
    QImage currentImage() const;
    bool isLoading() const { return m_load != nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    CachedImage(MemoryImageCache* cache, std::optional<QUrl> url, ContentMode mode, QWidget* placeholder,
                QWidget* parent);
    void startLoad();
    void cancelLoad();
    void syncPlaceholder(bool showsImage);

    MemoryImageCache* m_cache;
    std::optional<QUrl> m_url;
    ContentMode m_mode;
    QPointer<QWidget> m_placeholder;
    std::optional<QColor> m_placeholderColor;
    // The image loaded by this view, or taken from the cache when shown, so that an eviction
    // does not turn a visible image back into the placeholder.
    QImage m_image;
    // The current load's lifetime: deleting it drops the callback and aborts the download.
    QObject* m_load = nullptr;
};

} // namespace ztl
