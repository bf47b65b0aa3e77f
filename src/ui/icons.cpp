/*
 * Turns symbol names into glyphs of an icon font, drawn as icons or pixmaps. A name goes through
 * resolve() to a row of the table, or to the fallback; a GlyphIconEngine keeps that row with a
 * colour, and its painting ends in drawGlyph(), which asks rawFont() for the font at the size
 * needed. Shared between calls are the font's bytes, the names already warned about, one base font
 * per thread, and QPixmapCache, used on the GUI thread only.
 */
#include "ui/icons.h"

#include "ui/theme.h"

#include <QFile>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPixmapCache>
#include <QResource>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcIcons, "ztl.icons")

namespace ztl::Icons {

namespace {

// Codepoints read from the font: each is the glyph its Material ligature shapes to.
constexpr Symbol kSymbols[] = {
    {u"applewatch",                           u"watch", 0xe334},
    {u"arrow.2.squarepath",                   u"repeat", 0xe040},
    {u"arrow.clockwise",                      u"refresh", 0xe5d5},
    {u"arrow.left.arrow.right",               u"swap_horiz", 0xe8d4},
    {u"arrow.up.forward",                     u"north_east", 0xf1e1},
    {u"bell",                                 u"notifications_none", 0xe7f5},
    {u"bell.badge.fill",                      u"notifications_active", 0xe7f7},
    {u"bell.fill",                            u"notifications", 0xe7f4},
    {u"bell.slash",                           u"notifications_off", 0xe7f6},
    {u"bolt.badge.clock",                     u"update", 0xe923},
    {u"bolt.fill",                            u"bolt", 0xea0b},
    {u"books.vertical.fill",                  u"library_books", 0xe02f},
    {u"bubble.left.and.text.bubble.right",    u"forum", 0xe0bf},
    {u"bubble.left.fill",                     u"chat_bubble", 0xe0ca},
    {u"calendar",                             u"calendar_today", 0xe935},
    {u"camera",                               u"photo_camera", 0xe412},
    {u"camera.viewfinder",                    u"center_focus_strong", 0xe3b4},
    {u"chart.bar",                            u"bar_chart", 0xe26b},
    {u"chart.bar.fill",                       u"insert_chart", 0xe24b},
    {u"chart.bar.xaxis",                      u"bar_chart", 0xe26b},
    {u"chart.line.flattrend.xyaxis",          u"trending_flat", 0xe8e4},
    {u"chart.line.uptrend.xyaxis",            u"trending_up", 0xe8e5},
    {u"chart.xyaxis.line",                    u"show_chart", 0xe6e1},
    {u"checkmark",                            u"check", 0xe5ca},
    {u"checkmark.circle",                     u"check_circle_outline", 0xe92d},
    {u"checkmark.circle.fill",                u"check_circle", 0xe86c},
    {u"checkmark.seal.fill",                  u"verified", 0xef76},
    {u"chevron.down",                         u"expand_more", 0xe5cf},
    {u"chevron.left",                         u"chevron_left", 0xe5cb},
    {u"chevron.right",                        u"chevron_right", 0xe5cc},
    {u"chevron.up",                           u"expand_less", 0xe5ce},
    {u"chevron.up.chevron.down",              u"unfold_more", 0xe5d7},
    {u"circle",                               u"radio_button_unchecked", 0xe836},
    {u"clock",                                u"schedule", 0xe8b5},
    {u"clock.arrow.circlepath",               u"history", 0xe889},
    {u"doc.on.doc",                           u"content_copy", 0xe14d},
    {u"doc.text",                             u"description", 0xe873},
    {u"dumbbell",                             u"fitness_center", 0xeb43},
    {u"dumbbell.fill",                        u"fitness_center", 0xeb43},
    {u"ellipsis",                             u"more_horiz", 0xe5d3},
    {u"envelope",                             u"mail_outline", 0xe0e1},
    {u"envelope.badge",                       u"mark_email_unread", 0xf18a},
    {u"envelope.badge.checkmark",             u"mark_email_read", 0xf18c},
    {u"exclamationmark.triangle.fill",        u"warning", 0xe002},
    {u"eye",                                  u"visibility", 0xe8f4},
    {u"eye.slash",                            u"visibility_off", 0xe8f5},
    {u"figure.arms.open",                     u"accessibility_new", 0xe92c},
    {u"figure.stand",                         u"man", 0xe4eb},
    {u"figure.strengthtraining.traditional",  u"sports_gymnastics", 0xebc4},
    {u"figure.walk",                          u"directions_walk", 0xe536},
    {u"flag.checkered",                       u"sports_score", 0xf06e},
    {u"flame",                                u"local_fire_department", 0xef55},
    {u"flame.fill",                           u"local_fire_department", 0xef55},
    {u"globe",                                u"language", 0xe894},
    {u"hand.draw",                            u"swipe", 0xe9ec},
    {u"hand.tap",                             u"touch_app", 0xe913},
    {u"heart.fill",                           u"favorite", 0xe87d},
    {u"heart.text.square.fill",               u"monitor_heart", 0xeaa2},
    {u"house.fill",                           u"home", 0xe88a},
    {u"info.circle",                          u"info_outline", 0xe88f},
    {u"info.circle.fill",                     u"info", 0xe88e},
    {u"link",                                 u"link", 0xe157},
    {u"link.badge.plus",                      u"add_link", 0xe178},
    {u"list.bullet",                          u"format_list_bulleted", 0xe241},
    {u"lock.fill",                            u"lock", 0xe897},
    {u"lock.shield",                          u"security", 0xe32a},
    {u"magnifyingglass",                      u"search", 0xe8b6},
    {u"minus",                                u"remove", 0xe15b},
    {u"moon.zzz",                             u"bedtime", 0xef44},
    {u"note.text",                            u"sticky_note_2", 0xf1fc},
    {u"paperplane",                           u"send", 0xe163},
    {u"pause.circle.fill",                    u"pause_circle_filled", 0xe035},
    {u"pencil",                               u"edit", 0xe3c9},
    {u"person.2",                             u"people_outline", 0xe7fc},
    {u"person.2.fill",                        u"people", 0xe7fb},
    {u"person.badge.plus",                    u"person_add", 0xe7fe},
    {u"person.badge.shield.checkmark.fill",   u"verified_user", 0xe8e8},
    {u"person.crop.circle.badge.checkmark",   u"how_to_reg", 0xe174},
    {u"person.crop.circle.fill",              u"account_circle", 0xe853},
    {u"phone",                                u"phone", 0xe0cd},
    {u"photo",                                u"photo", 0xe410},
    {u"photo.on.rectangle",                   u"photo_library", 0xe413},
    {u"play.circle.fill",                     u"play_circle_filled", 0xe038},
    {u"play.fill",                            u"play_arrow", 0xe037},
    {u"plus",                                 u"add", 0xe145},
    {u"plus.circle",                          u"add_circle_outline", 0xe148},
    {u"plus.circle.fill",                     u"add_circle", 0xe147},
    {u"rectangle.portrait.and.arrow.right",   u"logout", 0xe9ba},
    {u"ruler",                                u"straighten", 0xe41c},
    {u"ruler.fill",                           u"straighten", 0xe41c},
    {u"scalemass",                            u"monitor_weight", 0xf039},
    {u"scalemass.fill",                       u"monitor_weight", 0xf039},
    {u"square.and.arrow.down",                u"download", 0xf090},
    {u"square.and.arrow.up",                  u"ios_share", 0xe6b8},
    {u"square.and.pencil",                    u"edit_note", 0xe745},
    {u"star",                                 u"star_outline", 0xf06f},
    {u"star.fill",                            u"star", 0xe838},
    {u"sun.max.fill",                         u"wb_sunny", 0xe430},
    {u"timer",                                u"timer", 0xe425},
    {u"trash",                                u"delete_outline", 0xe92e},
    {u"trophy",                               u"emoji_events", 0xea23},
    {u"trophy.fill",                          u"emoji_events", 0xea23},
    {u"wifi.exclamationmark",                 u"wifi_off", 0xe648},
    {u"xmark",                                u"close", 0xe5cd},
    {u"xmark.circle.fill",                    u"cancel", 0xe5c9},
};

// Kept out of the table, so table() does not list it and has() stays false for a name that ends up
// here.
constexpr Symbol kFallback{u"", u"help_outline", fallbackCodepoint};

// Binary search, so the rows of kSymbols must stay sorted by name in code unit order:
// "arrow.2.squarepath" stands before "arrow.clockwise" because '2' sorts before 'c'. A row put in
// the wrong place can go unfound. lower_bound gives the first name not less than the one sought,
// which may be another name or the end, hence the second test.
const Symbol* find(QStringView name)
{
    const auto* end = std::end(kSymbols);
    const auto* it = std::lower_bound(std::begin(kSymbols), end, name,
                                      [](const Symbol& s, QStringView n) { return s.name < n; });
    return it != end && it->name == name ? it : nullptr;
}

// An exact row wins; failing that, a filled name takes its outline row. "calendar.fill" has no
// row, loses its last 5 characters and finds "calendar". It does not work the other way: "house"
// finds nothing, though "house.fill" is there.
const Symbol* lookup(QStringView name)
{
    if (const Symbol* s = find(name))
        return s;
    if (name.endsWith(u".fill"))
        return find(name.chopped(5));
    return nullptr;
}

// An unknown name gives the fallback and is logged once for the life of the process; the mutex
// guards that set of names, and known names return before reaching it. The references point at
// constants, so they may be kept.
const Symbol& resolve(QStringView name)
{
    if (const Symbol* s = lookup(name))
        return *s;
    static QMutex mutex;
    static QSet<QString> warned;
    QMutexLocker lock(&mutex);
    if (!warned.contains(name.toString())) {
        warned.insert(name.toString());
        qCWarning(lcIcons) << "no glyph for symbol" << name << "- showing" << kFallback.materialName;
    }
    return kFallback;
}

// Draws nothing, and reports nothing, when the box is empty, the font is not available or the
// codepoint does not give exactly one glyph.
void drawGlyph(QPainter& painter, const QRectF& box, char32_t codepoint, const QColor& color)
{
    const qreal side = std::min(box.width(), box.height());
    if (side <= 0)
        return;
    // The shorter side is the font size, so the em box fits: in a 40 x 24 box the font is 24 px,
    // and with an advance of 24 the glyph starts at x = (40 - 24) / 2 = 8. Vertically the origin
    // is the baseline, so the ascent is added to the top of the centred line box.
    const QRawFont font = rawFont(side);
    if (!font.isValid())
        return;
    const QList<quint32> indexes = font.glyphIndexesForString(QString::fromUcs4(&codepoint, 1));
    if (indexes.size() != 1)
        return;
    const qreal advance = font.advancesForGlyphIndexes(indexes).value(0).x();
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(indexes);
    run.setPositions({QPointF(0, 0)});
    // The glyphs are drawn on a square em box: centre the box, not the ink.
    const QPointF origin(box.x() + (box.width() - advance) / 2,
                         box.y() + (box.height() - (font.ascent() + font.descent())) / 2 + font.ascent());
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(color);
    painter.drawGlyphRun(origin, run);
    painter.restore();
}

// One symbol in one colour for QIcon, drawn at the size asked for rather than scaled from a stored
// image. The selected and active modes and the on state look like the normal icon; only the
// disabled mode differs.
class GlyphIconEngine final : public QIconEngine {
public:
    GlyphIconEngine(const Symbol& symbol, const QColor& color, int pixelSize)
        : m_symbol(symbol), m_color(color), m_size(std::max(1, pixelSize))
    {
    }
    GlyphIconEngine(const Symbol& symbol, DynamicColor color, int pixelSize)
        : m_symbol(symbol), m_themed(color), m_size(std::max(1, pixelSize))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        if (painter)
            drawGlyph(*painter, QRectF(rect), m_symbol.codepoint, colorFor(mode));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        return render(size, 1.0, mode);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        return render(size, scale, mode);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(m_size, m_size)}; }
    QString iconName() override { return m_symbol.materialName.toString(); }
    QString key() const override { return u"ztl.glyph"_s; }
    QIconEngine* clone() const override { return new GlyphIconEngine(*this); }
    bool isNull() override { return false; }

    // size is in device pixels.
    QPixmap render(const QSize& size, qreal scale, QIcon::Mode mode) const
    {
        if (size.isEmpty())
            return {};
        const QColor color = colorFor(mode);
        // QPixmapCache belongs to the GUI thread; elsewhere, or without an application object,
        // each call draws its own image.
        const bool guiThread = qApp && QThread::currentThread() == qApp->thread();
        // Holds what the pixels depend on: glyph, colour with alpha, and size. "arrow.clockwise"
        // in opaque black at 48 x 48 gives "ztl.glyph:e5d5:ff000000:48x48". The scale is left out
        // since it changes no pixel: that image serves 24 px at scale 2 and 48 px at scale 1.
        // "dumbbell" and "dumbbell.fill" have the same codepoint and share an entry.
        const QString cacheKey = u"ztl.glyph:%1:%2:%3x%4"_s.arg(uint(m_symbol.codepoint), 0, 16)
                                     .arg(color.rgba(), 0, 16).arg(size.width()).arg(size.height());
        QPixmap cached;
        if (guiThread && QPixmapCache::find(cacheKey, &cached)) {
            // Sets the ratio on this copy alone; the cached entry keeps its own, so each caller
            // gets the scale it asked for.
            cached.setDevicePixelRatio(scale);
            return cached;
        }
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The painter has its own block because it must end before the image is moved into the
            // pixmap.
            QPainter painter(&image);
            drawGlyph(painter, QRectF(QPointF(0, 0), QSizeF(size)), m_symbol.codepoint, color);
        }
        QPixmap result = QPixmap::fromImage(std::move(image));
        if (guiThread)
            QPixmapCache::insert(cacheKey, result);
        result.setDevicePixelRatio(scale);
        return result;
    }

private:
    // A themed colour is resolved at each draw, so the cache key below follows the appearance.
    QColor colorFor(QIcon::Mode mode) const
    {
        QColor c = m_themed ? m_themed->resolve() : m_color;
        // Dims the colour it has rather than setting a fixed alpha: 0.5 goes to 0.2.
        if (mode == QIcon::Disabled)
            c.setAlphaF(c.alphaF() * 0.4f);
        return c;
    }

    Symbol m_symbol;
    QColor m_color;
    // When set, it wins and m_color is not read.
    std::optional<DynamicColor> m_themed;
    // Only reported, through availableSizes(); what is drawn takes its size from the request.
    int m_size;
};

} // namespace

std::span<const Symbol> table()
{
    return kSymbols;
}

// Follows the same rule as drawing, so "calendar.fill" is true without a row of that name. Unlike
// glyph() and materialName(), it logs nothing for an unknown name.
bool has(QStringView symbolName)
{
    return lookup(symbolName) != nullptr;
}

char32_t glyph(QStringView symbolName)
{
    return resolve(symbolName).codepoint;
}

QString materialName(QStringView symbolName)
{
    return resolve(symbolName).materialName.toString();
}

// An invalid font means that the bytes could not be read or that there is no QGuiApplication;
// callers must check, as drawGlyph() does.
QRawFont rawFont(qreal pixelSize)
{
    // Read once the resources are there; QRawFont itself is not shared across threads.
    static QMutex mutex;
    static QByteArray data;
    {
        QMutexLocker lock(&mutex);
        // Filled by the first call that succeeds. A failed read leaves it empty, so the next call
        // tries again.
        if (data.isEmpty()) {
            Theme::loadFonts();
            // Stored uncompressed, it is used where it lies, without a copy.
            const QResource resource(Theme::iconFontFile());
            if (resource.compressionAlgorithm() == QResource::NoCompression && resource.data()) {
                // fromRawData keeps only the pointer, so the resource must stay registered for as
                // long as fonts are made from these bytes.
                data = QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size());
            } else if (QFile file(Theme::iconFontFile()); file.open(QIODevice::ReadOnly)) {
                data = file.readAll();
            }
        }
    }
    // Loaded at a thread's first use and kept for that thread. While the bytes or the application
    // object are lacking it stays invalid, and a later call tries again.
    thread_local QRawFont base;
    if (!base.isValid() && !data.isEmpty() && qGuiApp)
        base.loadFromData(data, 24, QFont::PreferNoHinting);
    // setPixelSize() detaches this copy, so the base stays at 24 and serves the next size without
    // loading the font again.
    QRawFont sized = base;
    if (sized.isValid())
        sized.setPixelSize(pixelSize);
    return sized;
}

QFont font(int pixelSize)
{
    // A family has to be registered before a QFont can find it by name, so the fonts are loaded
    // first.
    Theme::loadFonts();
    QFont f(u"Material Icons"_s);
    f.setPixelSize(std::max(1, pixelSize));
    return f;
}

// The name is resolved now, so an unknown one is logged here and not at the first painting. QIcon
// owns the engine. The colour stays as given when the appearance changes.
QIcon icon(QStringView symbolName, const QColor& color, int pixelSize)
{
    return QIcon(new GlyphIconEngine(resolve(symbolName), color, pixelSize));
}

// Here the colour is resolved at each draw, so after an appearance change the same icon shows the
// new one once its widget repaints.
QIcon icon(QStringView symbolName, DynamicColor color, int pixelSize)
{
    return QIcon(new GlyphIconEngine(resolve(symbolName), color, pixelSize));
}

QIcon icon(QStringView symbolName, ThemeColor color, int pixelSize)
{
    return icon(symbolName, themeColor(color), pixelSize);
}

// Resolves the colour once: a finished pixmap does not follow the appearance and has to be made
// again, for instance from followAppearance().
QPixmap pixmap(QStringView symbolName, DynamicColor color, int pixelSize, qreal devicePixelRatio)
{
    return pixmap(symbolName, color.resolve(), pixelSize, devicePixelRatio);
}

// Runs `apply` at once and again at each appearance change, until `context` is destroyed; what
// `apply` captures by reference must live as long. Without a context or a function nothing
// happens, not even the first run.
void followAppearance(QObject* context, std::function<void()> apply)
{
    if (!context || !apply)
        return;
    apply();
    QObject::connect(&Theme::instance(), &Theme::appearanceChanged, context, [apply = std::move(apply)] { apply(); });
}

QPixmap pixmap(QStringView symbolName, const QColor& color, int pixelSize, qreal devicePixelRatio)
{
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // 18 px at a ratio of 1.25 is 22.5, rounded to a 23 px image. A `pixelSize` of 0 gives an
    // empty size, for which render() returns a null pixmap.
    const int device = int(std::lround(pixelSize * dpr));
    return GlyphIconEngine(resolve(symbolName), color, pixelSize).render(QSize(device, device), dpr, QIcon::Normal);
}

} // namespace ztl::Icons
