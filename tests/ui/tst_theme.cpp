/*
 * Checks the application's theme through its public calls: colours per appearance, contrast,
 * fonts, style sheets and palettes, and how it reacts when palettes or forced modes change. Slots
 * ending in _data fill tables, and the matching slot runs once for each row, fetching columns by
 * name and type. The anonymous namespace supplies the expected side: a map from colour to
 * accessor, contrast arithmetic and one-colour palettes. The application palette and the forced
 * appearance are process-wide state shared by the tests, so each test has to leave a light palette
 * behind for the next, and the test that installs the theme runs last.
 */
#include "ui/theme.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QRawFont>
#include <QScreen>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace ztl;

// Test columns hold their values as meta types, so each type used in addColumn and QFETCH is
// declared here. Appearance is also read back out of a recorded signal argument with
// value<Appearance>().
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(ztl::ThemeColor)
Q_DECLARE_METATYPE(ztl::TextStyle)
Q_DECLARE_METATYPE(ztl::Appearance)
Q_DECLARE_METATYPE(ztl::StyleRole)

namespace {

using Accessor = QColor (*)(Appearance);

// Ties each enumerator to the accessor that should serve it, independently of the theme's own
// table, so a swapped entry shows up as a mismatch. Callers invoke the result directly, so a new
// ThemeColor needs a case here before it is used in these tests; otherwise they would call through
// null. With no default label, a compiler can warn about the enumerator left out.
Accessor accessorFor(ThemeColor c)
{
    switch (c) {
    case ThemeColor::Accent: return &Color::ztlAccent;
    case ThemeColor::Background: return &Color::ztlBackground;
    case ThemeColor::Card: return &Color::ztlCard;
    case ThemeColor::Card2: return &Color::ztlCard2;
    case ThemeColor::Border: return &Color::ztlBorder;
    case ThemeColor::Text: return &Color::ztlText;
    case ThemeColor::TextSecondary: return &Color::ztlTextSecondary;
    case ThemeColor::Blue: return &Color::ztlBlue;
    case ThemeColor::Success: return &Color::ztlSuccess;
    case ThemeColor::Info: return &Color::ztlInfo;
    case ThemeColor::Warning: return &Color::ztlWarning;
    case ThemeColor::Yellow: return &Color::ztlYellow;
    case ThemeColor::Danger: return &Color::ztlDanger;
    }
    return nullptr;
}

// Relative luminance as WCAG defines it: each sRGB channel is first made linear, then weighted,
// green counting most. The weights add up to 1, so white gives 1 and black gives 0.
double luminance(const QColor& c)
{
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// WCAG contrast ratio, from 1 for equal colours to 21 for black on white: (1 + 0.05) / (0 + 0.05).
// Taking the lighter colour as the numerator makes the order of the arguments irrelevant. Alpha is
// not considered, so both colours must be opaque for the result to mean anything.
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Stands in for a desktop palette in the tests. Only the Window role is set, so a change of
// appearance seen after installing it comes from the window colour.
QPalette windowPalette(const QColor& window)
{
    QPalette p;
    p.setColor(QPalette::Window, window);
    return p;
}

// The expected colour for a workout with no code, a draft, or a code that is not recognised; it is
// the same in both appearances.
const QColor kGray(0x8E, 0x8E, 0x93);

} // namespace

// Qt Test runs the private slots in the order they are declared, which is what keeps
// applyToFollowsTheDesktop() at the end. A slot added after it would run with the theme's style
// sheet, font and palette already on the application.
class TestTheme : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other tests and gives them a known start. The theme object is created
    // before the palette is set, and a near-white window must then read as Light whatever the
    // desktop uses.
    void initTestCase()
    {
        Theme::instance();
        QApplication::setPalette(windowPalette(QColor(0xF0, 0xF0, 0xF0)));
        QCOMPARE(Theme::appearance(), Appearance::Light);
    }

    // Runs after every test function and every data row, even a failed one, so a forced mode
    // cannot leak into the next. It does not restore the palette; a test that changes that has to
    // put a light one back itself.
    void cleanup() { Theme::setForcedAppearance(std::nullopt); }

    void dynamicColors_data()
    {
        QTest::addColumn<ThemeColor>("color");
        QTest::addColumn<QColor>("light");
        QTest::addColumn<QColor>("dark");
        QTest::newRow("info") << ThemeColor::Info << QColor(3, 105, 161) << QColor(56, 189, 248);
        QTest::newRow("warning") << ThemeColor::Warning << QColor(180, 83, 9) << QColor(245, 158, 11);
        QTest::newRow("yellow") << ThemeColor::Yellow << QColor(161, 98, 7) << QColor(250, 204, 21);
        QTest::newRow("danger") << ThemeColor::Danger << QColor(220, 38, 38) << QColor(248, 113, 113);
    }

    // Each row is checked twice: through the accessor with an explicit appearance, then through
    // resolve() with no argument under a forced mode. Using fixed RGB values as expectations
    // catches a wrong table entry that both routes would share.
    void dynamicColors()
    {
        QFETCH(ThemeColor, color);
        QFETCH(QColor, light);
        QFETCH(QColor, dark);
        QCOMPARE(accessorFor(color)(Appearance::Light), light);
        QCOMPARE(accessorFor(color)(Appearance::Dark), dark);
        // The accessors without an argument resolve for the appearance in force.
        Theme::setForcedAppearance(Appearance::Dark);
        QCOMPARE(themeColor(color).resolve(), dark);
        Theme::setForcedAppearance(Appearance::Light);
        QCOMPARE(themeColor(color).resolve(), light);
    }

    // QColor equality includes alpha, and a QColor built from three numbers has alpha 255. So the
    // partly transparent 40 and the fully transparent 0 must both come out as 255 while the RGB
    // channels stay as given.
    void dynamicColorDropsOpacity()
    {
        const DynamicColor c = dynamicColor(QColor(10, 20, 30, 40), QColor(50, 60, 70, 0));
        QCOMPARE(c.light(), QColor(10, 20, 30));
        QCOMPARE(c.dark(), QColor(50, 60, 70));
        QCOMPARE(c.resolve(Appearance::Dark).alpha(), 255);
    }

    // Each accessor returns its own table entry, under its own name.
    void accessorsAndNames()
    {
        QSet<QString> names;
        for (ThemeColor c : allThemeColors()) {
            const QString name = themeColorName(c);
            QVERIFY(name.startsWith("ztl"));
            names.insert(name);
            QCOMPARE(accessorFor(c)(Appearance::Light), themeColor(c).light());
            QCOMPARE(accessorFor(c)(Appearance::Dark), themeColor(c).dark());
            QVERIFY2(themeColor(c).light() != themeColor(c).dark(), qPrintable(name));
        }
        // A set drops duplicates, so reaching the full count proves that no two colours share a
        // name and that allThemeColors() leaves none out.
        QCOMPARE(names.size(), themeColorCount);
        QVERIFY(names.contains("ztlTextSecondary") && names.contains("ztlCard2") && names.contains("ztlAccent"));
    }

    // Text stays readable on the surfaces it is drawn on, in both appearances.
    void readableContrast_data()
    {
        QTest::addColumn<ThemeColor>("foreground");
        QTest::addColumn<ThemeColor>("background");
        QTest::addColumn<double>("minimum");
        // Three surfaces with three foregrounds give nine rows. Main text has the strictest
        // minimum, secondary text a lower one and the accent the lowest. The row name is built in
        // a temporary, which is enough because newRow() copies it.
        for (ThemeColor surface : {ThemeColor::Background, ThemeColor::Card, ThemeColor::Card2}) {
            const QByteArray s = themeColorName(surface).toUtf8();
            QTest::newRow(("text on " + s).constData()) << ThemeColor::Text << surface << 7.0;
            QTest::newRow(("secondary on " + s).constData()) << ThemeColor::TextSecondary << surface << 4.5;
            QTest::newRow(("accent on " + s).constData()) << ThemeColor::Accent << surface << 3.0;
        }
    }

    void readableContrast()
    {
        QFETCH(ThemeColor, foreground);
        QFETCH(ThemeColor, background);
        QFETCH(double, minimum);
        // Both appearances are tried in one row, so the failure message carries the measured ratio
        // and the numeric value of the appearance that fell short.
        for (Appearance a : {Appearance::Light, Appearance::Dark}) {
            const double ratio = contrast(themeColor(foreground).resolve(a), themeColor(background).resolve(a));
            QVERIFY2(ratio >= minimum, qPrintable(QString("%1 in %2").arg(ratio).arg(int(a))));
        }
        // White text on the prominent (accent) buttons.
        QVERIFY(contrast(Qt::white, Color::ztlAccent(Appearance::Light)) >= 4.5);
        // White has luminance 1, so a ratio of 3.0 allows the accent a luminance of at most 1.05 /
        // 3.0 - 0.05 = 0.30. The light accent's 4.5 is tighter, at about 0.183, so lightening
        // either accent is limited by these two lines.
        QVERIFY(contrast(Qt::white, Color::ztlAccent(Appearance::Dark)) >= 3.0);
    }

    // The warning-filled buttons ("ÎNCEPE (Coach Mode)") as the application's style sheet draws
    // them: their text and symbol readable on the fill in both appearances, the fill the theme's.
    void warningButtonReadable_data() { styleSheets_data(); }
    void warningButtonReadable()
    {
        QFETCH(Appearance, appearance);
        QPushButton button(QStringLiteral("ÎNCEPE (Coach Mode)"));
        Theme::setStyleRole(button, StyleRole::ProminentWarning);
        button.setStyleSheet(Theme::styleSheet(appearance));
        // Polishing normally waits until a widget is shown, and this button never is. Forcing it
        // makes the style sheet's colours reach the button's palette, which is read next; the role
        // has to be set before this so that the matching rules apply.
        button.ensurePolished();
        const QColor fill = button.palette().color(QPalette::Button);
        const QColor text = button.palette().color(QPalette::ButtonText);
        QCOMPARE(fill, Color::ztlWarning(appearance));
        QVERIFY2(contrast(text, fill) >= 4.5, qPrintable(QString::number(contrast(text, fill))));
        // The text colour is compared by both routes, the direct accessor and the light/dark pair,
        // so the two cannot drift apart from each other or from the sheet.
        QCOMPARE(Color::onWarning(appearance), text);
        QCOMPARE(Color::onWarningPair().resolve(appearance), text);
    }

    // Covers the recognised codes and the ways to miss them. An absent code and a present but
    // empty one are different optionals, yet both give grey. Matching is case-sensitive:
    // "IN_PROGRESS" is amber while "in_progress" falls back to grey.
    void workoutStatusColor_data()
    {
        using T = std::optional<QString>;
        QTest::addColumn<T>("code");
        QTest::addColumn<QColor>("light");
        QTest::addColumn<QColor>("dark");
        QTest::newRow("no code") << T() << kGray << kGray;
        QTest::newRow("DRAFT") << T("DRAFT") << kGray << kGray;
        QTest::newRow("SCHEDULED") << T("SCHEDULED") << QColor(3, 105, 161) << QColor(56, 189, 248);
        QTest::newRow("IN_PROGRESS") << T("IN_PROGRESS") << QColor(180, 83, 9) << QColor(245, 158, 11);
        QTest::newRow("COMPLETED") << T("COMPLETED") << Color::ztlSuccess(Appearance::Light)
                                   << Color::ztlSuccess(Appearance::Dark);
        QTest::newRow("CANCELLED") << T("CANCELLED") << QColor(220, 38, 38) << QColor(248, 113, 113);
        QTest::newRow("lower case") << T("in_progress") << kGray << kGray;
        QTest::newRow("empty") << T("") << kGray << kGray;
        QTest::newRow("other") << T("PAUSED") << kGray << kGray;
    }

    void workoutStatusColor()
    {
        QFETCH(std::optional<QString>, code);
        QFETCH(QColor, light);
        QFETCH(QColor, dark);
        // The ztl:: qualifier is required: inside this class the plain name finds the test slot
        // itself, not the function being tested.
        QCOMPARE(ztl::workoutStatusColor(code, Appearance::Light), light);
        QCOMPARE(ztl::workoutStatusColor(code, Appearance::Dark), dark);
        // The form without an appearance must follow the mode in force, so dark is forced over the
        // light palette to tell the two answers apart. cleanup() lifts it again.
        Theme::setForcedAppearance(Appearance::Dark);
        QCOMPARE(ztl::workoutStatusColor(code), dark);
    }

    void appearanceFollowsPalette()
    {
        // The spy counts real switches, not palette changes. No event loop runs between a change
        // and its check, so the theme has to update and emit before setPalette() or
        // setForcedAppearance() returns.
        QSignalSpy spy(&Theme::instance(), &Theme::appearanceChanged);
        QApplication::setPalette(windowPalette(QColor(0x1E, 0x1E, 0x1E)));
        QCOMPARE(Theme::appearance(), Appearance::Dark);
        QCOMPARE(Color::ztlBackground(), Color::ztlBackground(Appearance::Dark));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<Appearance>(), Appearance::Dark);

        // Another dark palette is no change of appearance.
        QApplication::setPalette(windowPalette(QColor(0x30, 0x28, 0x40)));
        QCOMPARE(spy.count(), 1);

        // A forced mode wins over the palette until it is lifted.
        Theme::setForcedAppearance(Appearance::Light);
        QCOMPARE(Theme::appearance(), Appearance::Light);
        QCOMPARE(spy.count(), 2);
        Theme::setForcedAppearance(std::nullopt);
        // Lifting the forced mode falls back to the last palette, which is still dark, so this is
        // a switch too and brings the signal count to 3.
        QCOMPARE(Theme::appearance(), Appearance::Dark);

        // The fourth switch, back to light. It also restores the light palette that later tests
        // start from.
        QApplication::setPalette(windowPalette(QColor(0xFA, 0xFA, 0xFA)));
        QCOMPARE(Theme::appearance(), Appearance::Light);
        QCOMPARE(spy.count(), 4);
    }

    void fonts_data()
    {
        QTest::addColumn<TextStyle>("style");
        QTest::addColumn<double>("points");
        QTest::addColumn<int>("weight");
        QTest::newRow("large title") << TextStyle::LargeTitle << 34.0 << int(QFont::Normal);
        QTest::newRow("title") << TextStyle::Title << 28.0 << int(QFont::Normal);
        QTest::newRow("title 2") << TextStyle::Title2 << 22.0 << int(QFont::Normal);
        QTest::newRow("title 3") << TextStyle::Title3 << 20.0 << int(QFont::Normal);
        QTest::newRow("headline") << TextStyle::Headline << 17.0 << int(QFont::DemiBold);
        QTest::newRow("body") << TextStyle::Body << 17.0 << int(QFont::Normal);
        QTest::newRow("callout") << TextStyle::Callout << 16.0 << int(QFont::Normal);
        QTest::newRow("subheadline") << TextStyle::Subheadline << 15.0 << int(QFont::Normal);
        QTest::newRow("footnote") << TextStyle::Footnote << 13.0 << int(QFont::Normal);
        QTest::newRow("caption") << TextStyle::Caption << 12.0 << int(QFont::Normal);
        QTest::newRow("caption 2") << TextStyle::Caption2 << 11.0 << int(QFont::Normal);
    }

    void fonts()
    {
        QFETCH(TextStyle, style);
        QFETCH(double, points);
        QFETCH(int, weight);
        // QFont::pixelSize() is -1 for a font sized in points, so this passes only if the theme
        // sizes in pixels. At 96 dots per inch a 17-point font would come out near 22.7 pixels
        // instead of 17.
        const QFont font = Theme::font(style);
        QCOMPARE(qreal(font.pixelSize()), points);
        QCOMPARE(int(font.weight()), weight);
        // QFont only states what was asked for; QFontInfo reports the font actually matched. That
        // catches a missing Inter being replaced silently by another family.
        const QFontInfo info(font);
        QCOMPARE(info.family(), "Inter");
        QCOMPARE(int(info.weight()), weight);
        // One logical pixel per point, whatever the screen's dots per inch.
        QCOMPARE(info.pixelSize(), qRound(points));
    }

    void weightsResolveToTheirFaces_data()
    {
        QTest::addColumn<int>("weight");
        QTest::addColumn<QString>("styleName");
        QTest::newRow("regular") << int(QFont::Normal) << "Regular";
        QTest::newRow("medium") << int(QFont::Medium) << "Medium";
        QTest::newRow("semibold") << int(QFont::DemiBold) << "Semi Bold";
        QTest::newRow("bold") << int(QFont::Bold) << "Bold";
    }

    // The style name shows which face was picked. If a weight had no face of its own, the match
    // would land on a neighbouring one and report that face's name, even though the requested
    // weight still looked right.
    void weightsResolveToTheirFaces()
    {
        QFETCH(int, weight);
        QFETCH(QString, styleName);
        const QFontInfo info(Theme::font(TextStyle::Caption2, QFont::Weight(weight)));
        QCOMPARE(info.family(), "Inter");
        QCOMPARE(info.styleName(), styleName);
    }

    // The embedded faces themselves carry the Romanian letters, so they render on any desktop.
    void romanianLetters()
    {
        QVERIFY(Theme::loadFonts());
        // The spaces only separate the letters for reading. Each of the ten left fits in one
        // QChar, so walking the string by QChar visits whole letters.
        const QString letters = QString::fromUtf8("ș ț ă î â Ș Ț Ă Î Â").remove(' ');
        const QStringList files = Theme::embeddedFontFiles();
        QCOMPARE(files.size(), 5);
        // The order of the list matters: the first four files must be the Inter faces. The fifth
        // is counted but not held to the family name or the letters.
        for (const QString& file : files.mid(0, 4)) {
            QFile f(file);
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(file));
            // Loading the raw bytes bypasses font matching, so another installed font cannot fill
            // in for a missing letter.
            const QRawFont raw(f.readAll(), 17);
            QVERIFY2(raw.isValid(), qPrintable(file));
            QCOMPARE(raw.familyName(), "Inter");
            for (QChar c : letters)
                QVERIFY2(raw.supportsCharacter(c), qPrintable(file + ": " + c));
        }
        const QFontMetricsF metrics(Theme::font(TextStyle::Body));
        for (QChar c : letters)
            QVERIFY2(metrics.inFont(c), qPrintable(QString(c)));
        const QRawFont used = QRawFont::fromFont(Theme::font(TextStyle::Headline));
        QCOMPARE(used.familyName(), "Inter");
        // U+0219 and U+021B are ș and ț with a comma below, distinct characters from the cedilla
        // forms ş and ţ, so support for those would not satisfy this.
        QVERIFY(used.supportsCharacter(QChar(0x0219)) && used.supportsCharacter(QChar(0x021B)));
    }

    // Inter has no emoji: "Seria următoare te așteaptă 💪" draws the arm from the colour-emoji
    // face behind it, in colour, not a box in the text's own colour.
    void emojiFallBackToColour()
    {
        QVERIFY(Theme::loadFonts());
        QVERIFY(Theme::font(TextStyle::Body).families().contains(QStringLiteral("Noto Color Emoji")));
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            // The inner scope ends the painter before the pixels are read.
            QPainter p(&image);
            QFont f = Theme::font(TextStyle::Body);
            f.setPixelSize(32);
            p.setFont(f);
            p.setPen(Qt::black);
            p.drawText(image.rect(), Qt::AlignCenter, QString::fromUtf8("💪"));
        }
        int coloured = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Adds one for each pixel whose strongest and weakest channels differ by more than
                // 60. Black, white and grey have equal channels and count 0, while a pixel such as
                // (255, 200, 60) differs by 195 and counts. A box drawn with the black pen would
                // thus stay far from the 50 needed.
                coloured += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60;
            }
        }
        QVERIFY2(coloured > 50, qPrintable(QString::number(coloured)));
    }

    void styleSheets_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::newRow("light") << Appearance::Light;
        QTest::newRow("dark") << Appearance::Dark;
    }

    // Checks the sheet as text and the palette by value, for one appearance per row. Unequal brace
    // counts would mean a rule left open or closed twice, which can spoil the rules around it.
    void styleSheets()
    {
        QFETCH(Appearance, appearance);
        const QString sheet = Theme::styleSheet(appearance);
        QVERIFY2(!sheet.contains('@'), qPrintable(sheet.mid(sheet.indexOf('@'), 40)));
        QCOMPARE(sheet.count('{'), sheet.count('}'));
        // name() yields lower-case "#rrggbb" and the search is case-sensitive, so the sheet has to
        // write these colours in exactly that form.
        for (ThemeColor c : {ThemeColor::Background, ThemeColor::Card, ThemeColor::Card2, ThemeColor::Border,
                             ThemeColor::Text, ThemeColor::TextSecondary, ThemeColor::Accent, ThemeColor::Danger})
            QVERIFY2(sheet.contains(themeColor(c).resolve(appearance).name()), qPrintable(themeColorName(c)));
        const Appearance other = appearance == Appearance::Light ? Appearance::Dark : Appearance::Light;
        // Finding the other appearance's background would mean that colours of both modes were
        // mixed in one sheet.
        QVERIFY(!sheet.contains(Color::ztlBackground(other).name()));

        const QPalette p = Theme::palette(appearance);
        QCOMPARE(p.color(QPalette::Window), Color::ztlBackground(appearance));
        QCOMPARE(p.color(QPalette::Text), Color::ztlText(appearance));
        QCOMPARE(p.color(QPalette::Highlight), Color::ztlAccent(appearance));
        // A palette made by the theme must be classified as the appearance it was made for;
        // otherwise reading it back would suggest the opposite mode.
        QCOMPARE(Theme::paletteIsDark(p), appearance == Appearance::Dark);
    }

    // A disabled button of every style role looks disabled by its text or its face, not only
    // by a dimmed icon: drawn without one, it differs from the enabled button.
    void disabledButtonsLookDisabled_data()
    {
        QTest::addColumn<bool>("tool");
        QTest::addColumn<StyleRole>("role");
        QTest::addColumn<bool>("checked");
        const std::pair<const char*, StyleRole> pushRoles[] = {
            {"none", StyleRole::None},         {"prominent", StyleRole::Prominent}, {"destructive", StyleRole::Destructive},
            {"plain", StyleRole::Plain},       {"tinted", StyleRole::Tinted},       {"tile", StyleRole::Tile},
            {"chip", StyleRole::Chip},         {"circle", StyleRole::CircleButton}, {"segment", StyleRole::Segment},
            {"capsule", StyleRole::Capsule},   {"prominent warning", StyleRole::ProminentWarning},
        };
        for (const auto& [name, role] : pushRoles)
            QTest::newRow(name) << false << role << false;
        QTest::newRow("checked segment") << false << StyleRole::Segment << true;
        QTest::newRow("tool button") << true << StyleRole::None << false;
        QTest::newRow("tab") << true << StyleRole::Tab << false;
        QTest::newRow("sidebar tab") << true << StyleRole::SidebarTab << false;
    }
    void disabledButtonsLookDisabled()
    {
        QFETCH(bool, tool);
        QFETCH(StyleRole, role);
        QFETCH(bool, checked);
        for (Appearance a : {Appearance::Light, Appearance::Dark}) {
            // A new parent for each appearance, so no styling carries over from the previous pass.
            // It owns the button and deletes it at the end of the pass.
            QWidget box;
            box.setStyleSheet(Theme::styleSheet(a));
            QAbstractButton* button = tool ? static_cast<QAbstractButton*>(new QToolButton(&box)) : new QPushButton(&box);
            button->setText("Repetă azi");
            // Checkable has to come first, because setChecked() is ignored on a button that is not
            // checkable.
            button->setCheckable(checked);
            button->setChecked(checked);
            Theme::setStyleRole(*button, role);
            button->resize(160, 40);
            // grab() renders a widget that was never shown, applying the style first. Text, size
            // and role stay the same for both pictures, so a difference can only come from the
            // disabled state.
            const QImage enabled = button->grab().toImage();
            button->setEnabled(false);
            QVERIFY2(button->grab().toImage() != enabled, a == Appearance::Light ? "light" : "dark");
        }
    }

    // Last: installs the theme on the application for good.
    void applyToFollowsTheDesktop()
    {
        // Qt reports a sheet it cannot parse only as a warning and carries on without it. This
        // turns such a warning into a failure for the rest of this test.
        QTest::failOnWarning(QRegularExpression("style ?sheet", QRegularExpression::CaseInsensitiveOption));
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        // The dark palette goes in before applyTo(), so the first installation has to pick the
        // dark sheet and palette from it.
        QApplication::setPalette(windowPalette(QColor(0x20, 0x20, 0x20)));
        Theme::applyTo(*app);
        QCOMPARE(Theme::appearance(), Appearance::Dark);
        QCOMPARE(QApplication::palette().color(QPalette::Window), Color::ztlBackground(Appearance::Dark));
        QCOMPARE(app->styleSheet(), Theme::styleSheet(Appearance::Dark));
        QCOMPARE(QApplication::font().family(), "Inter");
        QCOMPARE(QApplication::font().pixelSize(), 17);

        // The sheet parses: a prominent button takes the accent as its background.
        QPushButton button("Intră în cont");
        Theme::setStyleRole(button, StyleRole::Prominent);
        button.resize(200, 48);
        QLineEdit edit;
        edit.resize(200, 48);
        // Samples the horizontal middle, 4 pixels below the top edge: for these 200 by 48 widgets
        // that is (100, 4), past a thin border and above the text, so it shows plain background.
        const auto centre = [](QWidget& w) { return w.grab().toImage().pixelColor(w.width() / 2, 4); };
        QCOMPARE(centre(button), Color::ztlAccent(Appearance::Dark));
        QCOMPARE(centre(edit), Color::ztlCard(Appearance::Dark));

        // The program (or the desktop) sets a light palette: the theme turns light and
        // puts its own light palette in place.
        QSignalSpy spy(&Theme::instance(), &Theme::appearanceChanged);
        QApplication::setPalette(windowPalette(QColor(0xEE, 0xEE, 0xEE)));
        // The theme may replace the foreign palette a little later, from the event loop, so this
        // check retries where the earlier ones compare directly.
        QTRY_COMPARE(QApplication::palette().color(QPalette::Window), Color::ztlBackground(Appearance::Light));
        QCOMPARE(app->styleSheet(), Theme::styleSheet(Appearance::Light));
        // One signal for the whole exchange: putting the theme's own light palette in place must
        // not count as another change.
        QCOMPARE(spy.count(), 1);
        // The existing button is grabbed again without being rebuilt, so the new application sheet
        // has to reach widgets that are already alive.
        QCOMPARE(centre(button), Color::ztlAccent(Appearance::Light));

        // A forced mode reinstalls at once.
        Theme::setForcedAppearance(Appearance::Dark);
        QCOMPARE(QApplication::palette().color(QPalette::Window), Color::ztlBackground(Appearance::Dark));
        // With the forced mode gone, the theme must return to light, the appearance last read from
        // outside, and not stay with the dark palette it has just installed itself.
        Theme::setForcedAppearance(std::nullopt);
        QCOMPARE(app->styleSheet(), Theme::styleSheet(Appearance::Light));

        // A desktop theme change is read from the platform's palette (light offscreen), not
        // from the palette the theme installed.
        Theme::setForcedAppearance(Appearance::Dark);
        // A palette that arrives while a mode is forced must be remembered. Dark is in force
        // either way, so only lifting the mode, after pending events have run, shows that the dark
        // palette was taken in.
        QApplication::setPalette(windowPalette(QColor(0x10, 0x10, 0x10)));
        QCoreApplication::processEvents();
        Theme::setForcedAppearance(std::nullopt);
        QTRY_COMPARE(Theme::appearance(), Appearance::Dark);
        // The theme is dark at this point while the platform's palette is light, so the event has
        // a visible effect only if the platform is consulted. The test therefore depends on a
        // platform plugin whose palette is light. Sending the event twice in a row must still
        // settle on light.
        QWindow window;
        QEvent themeChange(QEvent::ThemeChange);
        QCoreApplication::sendEvent(&window, &themeChange);
        QCoreApplication::sendEvent(&window, &themeChange);
        QTRY_COMPARE(Theme::appearance(), Appearance::Light);
        QCOMPARE(QApplication::palette().color(QPalette::Window), Color::ztlBackground(Appearance::Light));
    }
};

// Supplies main() with a QApplication, which the palettes, fonts and widgets need and which the
// cast in applyToFollowsTheDesktop() relies on. The moc output is included below because the
// Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
