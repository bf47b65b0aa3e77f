/*
 * Checks an icon set drawn from a font: its lookup table, the font behind it, and the pixmaps and
 * icons rendered from it. The table is held against the font itself, by shaping a Material name
 * through the font's ligatures and comparing glyph indexes. Rendering is judged from pixels,
 * through helpers that reduce a pixmap to ink statistics or to an image without its density. The
 * last test forces an application-wide appearance and clears it again on leaving.
 */
#include "ui/icons.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextLayout>
#include <QtTest>

using namespace ztl;

namespace {

// The glyph that the font's own ligature for a Material name shapes to.
QList<quint32> ligatureGlyphs(const QString& materialName)
{
    // Layout calls must come in this order before glyph runs can be read. No width is set, so the
    // one line takes the whole name.
    QTextLayout layout(materialName, Icons::font(24));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    // A name that forms no ligature gives several indexes, roughly one per letter, so the caller's
    // comparison with a one-element list fails.
    QList<quint32> glyphs;
    for (const QGlyphRun& run : layout.glyphRuns())
        glyphs += run.glyphIndexes();
    return glyphs;
}

// Gives 0, the font index for a missing glyph, also when the text maps to anything but one glyph,
// so callers need to test only against 0.
quint32 glyphIndex(char32_t codepoint)
{
    const QList<quint32> indexes = Icons::rawFont(24).glyphIndexesForString(QString::fromUcs4(&codepoint, 1));
    return indexes.size() == 1 ? indexes.first() : 0;
}

// What a pixmap shows: how many pixels have any alpha, the highest alpha, and the colour found
// there. The colour stays invalid when nothing was drawn.
struct Ink {
    int pixels = 0;
    int maxAlpha = 0;
    QColor strongest;
};

Ink ink(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    Ink result;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Soft edge pixels count as ink too, but their colour is imprecise: at low alpha,
            // rounding loses much of it. Hence the colour is taken where alpha is highest.
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 0)
                ++result.pixels;
            // Strictly greater, so the first of several equally strong pixels, in row order, gives
            // the colour.
            if (c.alpha() > result.maxAlpha) {
                result.maxAlpha = c.alpha();
                result.strongest = c;
            }
        }
    return result;
}

// The pixels alone, whatever density the image is tagged with.
QImage pixels(const QPixmap& pixmap)
{
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    // QCOMPARE on images also compares their pixel ratio, so a 2x image and a 1x image with equal
    // pixels would differ without this.
    image.setDevicePixelRatio(1.0);
    return image;
}

} // namespace

class TestIcons : public QObject {
    Q_OBJECT

private slots:
    // Lookups are a binary search over the table.
    void tableIsSortedAndUnique()
    {
        const auto table = Icons::table();
        QVERIFY(table.size() > 90);
        // Strict less-than checks order and uniqueness in one pass: two equal neighbours fail as
        // well as two swapped ones.
        for (std::size_t i = 1; i < table.size(); ++i)
            QVERIFY2(table[i - 1].name < table[i].name, qPrintable(table[i].name.toString()));
        // Every entry must be found again under its own name and lead back to its own values.
        for (const Icons::Symbol& s : table) {
            QVERIFY(Icons::has(s.name));
            QCOMPARE(Icons::glyph(s.name), s.codepoint);
            QCOMPARE(Icons::materialName(s.name), s.materialName.toString());
        }
    }

    void everySymbolHasItsGlyph_data()
    {
        QTest::addColumn<QString>("materialName");
        QTest::addColumn<uint>("codepoint");
        for (const Icons::Symbol& s : Icons::table())
            QTest::newRow(s.name.toUtf8().constData()) << s.materialName.toString() << uint(s.codepoint);
        // The fallback is not taken from the table, so it needs its own row to be checked against
        // the font.
        QTest::newRow("(fallback)") << QString("help_outline") << uint(Icons::fallbackCodepoint);
    }

    // The codepoint exists in the embedded font and is the very glyph its Material name
    // names, so a wrong number in the table cannot pass as some other icon.
    void everySymbolHasItsGlyph()
    {
        QFETCH(QString, materialName);
        QFETCH(uint, codepoint);
        const QRawFont font = Icons::rawFont(24);
        QCOMPARE(font.familyName(), "Material Icons");
        QVERIFY(font.supportsCharacter(codepoint));
        const quint32 index = glyphIndex(codepoint);
        QVERIFY(index != 0);
        QCOMPARE(ligatureGlyphs(materialName), QList<quint32>{index});
    }

    // The rows fix the fallback rule in one direction: "globe.fill" is served by the plain entry,
    // but "house" does not find a filled one. A bare ".fill" must not match an empty base name.
    void lookup_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("material");
        QTest::newRow("exact") << "eye.slash" << true << "visibility_off";
        QTest::newRow("exact fill") << "dumbbell.fill" << true << "fitness_center";
        QTest::newRow("fill of a plain entry") << "globe.fill" << true << "language";
        QTest::newRow("plain of a fill entry") << "house" << false << "help_outline";
        QTest::newRow("unknown") << "gearshape.2.fill" << false << "help_outline";
        QTest::newRow("case matters") << "Globe" << false << "help_outline";
        QTest::newRow("empty") << "" << false << "help_outline";
        QTest::newRow("only fill") << ".fill" << false << "help_outline";
    }

    void lookup()
    {
        QFETCH(QString, name);
        QFETCH(bool, known);
        QFETCH(QString, material);
        // An announced message that does not arrive fails the test, so this demands the warning as
        // well as hiding it. It must be set before the first lookup.
        if (!known)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no glyph for symbol"));
        QCOMPARE(Icons::has(name), known);
        QCOMPARE(Icons::materialName(name), material);
        if (!known) {
            QCOMPARE(Icons::glyph(name), Icons::fallbackCodepoint);
            // A real glyph of the font (see the fallback row above), never an empty box.
            QVERIFY(ink(Icons::pixmap(name, Qt::black, 24)).pixels > 40);
        }
    }

    void rendering_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<double>("dpr");
        QTest::newRow("16 at 1x") << "chevron.right" << 16 << 1.0;
        QTest::newRow("24 at 1x") << "dumbbell.fill" << 24 << 1.0;
        QTest::newRow("24 at 2x") << "dumbbell.fill" << 24 << 2.0;
        QTest::newRow("20 at 1.5x") << "bell.badge.fill" << 20 << 1.5;
        QTest::newRow("44 at 2x") << "wifi.exclamationmark" << 44 << 2.0;
    }

    void rendering()
    {
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(double, dpr);
        const QColor color(0x1F, 0x5F, 0xD1);
        // Side length in device pixels: 20 at 1.5x gives 30.
        const int device = qRound(size * dpr);

        const QPixmap direct = Icons::pixmap(name, color, size, dpr);
        QCOMPARE(direct.size(), QSize(device, device));
        QCOMPARE(direct.devicePixelRatio(), dpr);
        const Ink drawn = ink(direct);
        // More than a twentieth of the square must carry ink; for 24 at 2x that is over 115 of
        // 2304 pixels.
        QVERIFY(drawn.pixels > device * device / 20);
        // Thin strokes at small sizes may never cover a whole pixel.
        QVERIFY2(drawn.maxAlpha >= 224, qPrintable(QString::number(drawn.maxAlpha)));
        // The tolerance of 4 per channel leaves room for rounding between premultiplied and
        // straight alpha.
        QVERIFY(qAbs(drawn.strongest.red() - color.red()) <= 4 && qAbs(drawn.strongest.green() - color.green()) <= 4
                && qAbs(drawn.strongest.blue() - color.blue()) <= 4);

        // Drawn at device resolution: the same pixels as a 1x glyph of the device size,
        // not a scaled-up small one.
        QCOMPARE(pixels(direct), pixels(Icons::pixmap(name, color, device, 1.0)));

        // The icon must take the same path as the direct pixmap: it offers just its logical size,
        // yet gives device-sized pixels for the requested ratio.
        const QIcon icon = Icons::icon(name, color, size);
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(size, size)});
        const QPixmap fromIcon = icon.pixmap(QSize(size, size), dpr);
        QCOMPARE(fromIcon.size(), QSize(device, device));
        QCOMPARE(fromIcon.deviceIndependentSize(), QSizeF(size, size));
        QCOMPARE(pixels(fromIcon), pixels(direct));

        // Disabled icons are drawn at 40% opacity: a peak alpha of 255 becomes 102, give or take 2
        // for rounding.
        const Ink disabled = ink(icon.pixmap(QSize(size, size), dpr, QIcon::Disabled));
        QVERIFY2(qAbs(disabled.maxAlpha - drawn.maxAlpha * 0.4) <= 2, qPrintable(QString::number(disabled.maxAlpha)));
    }

    // Painting onto a high-density target draws the glyph at that density.
    void paintsIntoHighDensityTarget()
    {
        // 96 device pixels at ratio 2 are 48 logical ones, so the 48x48 rectangle below fills the
        // target.
        QPixmap target(96, 96);
        target.setDevicePixelRatio(2.0);
        target.fill(Qt::transparent);
        {
            // The inner block ends the painter before the target is read.
            QPainter painter(&target);
            Icons::icon(u"checkmark.circle.fill", Qt::red, 48).paint(&painter, QRect(0, 0, 48, 48));
        }
        QCOMPARE(pixels(target), pixels(Icons::pixmap(u"checkmark.circle.fill", Qt::red, 96)));
    }

    // After a light / dark switch, a themed icon drawn again (the same QIcon, with its light
    // pixmap in the cache) takes the dark colour, in a shown button too; a label showing a
    // pixmap draws it again when it follows the appearance; a fixed colour stays.
    void themedIconsFollowTheAppearance()
    {
        // A failing check returns from the function at once; the guard clears the forced
        // appearance on that path too.
        const auto restore = qScopeGuard([] { Theme::setForcedAppearance(std::nullopt); });
        Theme::applyTo(*qApp);
        Theme::setForcedAppearance(Appearance::Light);
        const DynamicColor accent = themeColor(ThemeColor::Accent);
        // With equal colours the checks after the switch would pass without any redraw.
        QVERIFY(accent.light() != accent.dark());
        const QIcon themed = Icons::icon(u"dumbbell.fill", ThemeColor::Accent, 24);
        const QIcon fixed = Icons::icon(u"dumbbell.fill", accent.light(), 24);
        QCOMPARE(ink(themed.pixmap(24)).strongest.rgb(), accent.light().rgb());

        QPushButton button;
        button.setIcon(themed);
        button.setIconSize(QSize(24, 24));
        button.resize(80, 40);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        // Looks for one pixel of exactly this colour, which needs a spot the glyph covers
        // completely. RGB32 pixels read as opaque, like the value they are compared with.
        const auto buttonHas = [&button](const QColor& color) {
            const QImage image = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixel(x, y) == color.rgb())
                        return true;
            return false;
        };
        QVERIFY(buttonHas(accent.light()));

        QLabel label;
        int drawn = 0;
        // The callback runs once on registration and once more for the switch, so the count goes
        // from 1 to 2.
        Icons::followAppearance(&label, [&] {
            ++drawn;
            label.setPixmap(Icons::pixmap(u"dumbbell.fill", accent, 24));
        });
        QCOMPARE(drawn, 1);
        QCOMPARE(ink(label.pixmap()).strongest.rgb(), accent.light().rgb());

        Theme::setForcedAppearance(Appearance::Dark);
        QCOMPARE(ink(themed.pixmap(24)).strongest.rgb(), accent.dark().rgb());
        QCOMPARE(ink(Icons::pixmap(u"dumbbell.fill", accent, 24)).strongest.rgb(), accent.dark().rgb());
        QCOMPARE(ink(fixed.pixmap(24)).strongest.rgb(), accent.light().rgb());
        QCOMPARE(drawn, 2);
        QCOMPARE(ink(label.pixmap()).strongest.rgb(), accent.dark().rgb());
        // Polled, because the shown button may need the event loop before it has the new look.
        // Afterwards no light pixel may remain.
        QTRY_VERIFY(buttonHas(accent.dark()));
        QVERIFY(!buttonHas(accent.light()));
    }
};

// The Q_OBJECT class lives in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
