#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPalette>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class QApplication;
class QWidget;

// The shared look of every screen: thirteen theme colours in a light and a dark appearance,
// the text styles in Inter, and the palette and style sheet built from them.
namespace ztl {

enum class Appearance { Light, Dark };

// A colour that resolves per appearance. Opacity is always 1.
class DynamicColor {
public:
    constexpr DynamicColor() = default;
    constexpr DynamicColor(QRgb light, QRgb dark) : m_light(light | 0xff000000u), m_dark(dark | 0xff000000u) {}

    QColor light() const { return QColor::fromRgb(m_light); }
    QColor dark() const { return QColor::fromRgb(m_dark); }
    QColor resolve(Appearance appearance) const { return appearance == Appearance::Dark ? dark() : light(); }
    // For the appearance the theme has now.
    QColor resolve() const;

    friend constexpr bool operator==(const DynamicColor&, const DynamicColor&) = default;

private:
    QRgb m_light = 0xff000000u;
    QRgb m_dark = 0xff000000u;
};

// The light colour in the light appearance and the dark one in the dark appearance; any
// opacity given is dropped.
DynamicColor dynamicColor(const QColor& light, const QColor& dark);

enum class ThemeColor {
    Accent, Background, Card, Card2, Border, Text, TextSecondary, Blue, Success,
    Info, Warning, Yellow, Danger,
};
inline constexpr int themeColorCount = 13;

DynamicColor themeColor(ThemeColor color);
// "ztlAccent", "ztlBackground", ...
QString themeColorName(ThemeColor color);
std::array<ThemeColor, themeColorCount> allThemeColors();

// The text styles of the screens; Theme::font gives each its Inter face and point size.
enum class TextStyle {
    LargeTitle, Title, Title2, Title3, Headline, Body, Callout, Subheadline, Footnote, Caption, Caption2,
};

// How a widget takes part in the style sheet (see Theme::setStyleRole).
enum class StyleRole {
    None,
    Card,        // card surface, border, rounded corners
    Card2,       // second card surface
    Prominent,   // filled accent button with white text
    Destructive, // button with danger text
    Plain,       // borderless accent-coloured button
    Secondary,   // secondary text colour
    Error,       // danger text colour
    ErrorBox,    // soft danger panel; its labels in the danger colour
    Tinted,      // accent text on a soft accent fill
    Field,       // a frame drawn as a text field around borderless inner controls
    Tab,         // a tab bar button: secondary text, accent when checked
    SidebarTab,  // a sidebar's tab entry: secondary text, accent on a soft accent fill when checked
    OnNavy,      // white text on the navy sign-in card (the same in both appearances)
    OnNavySecondary, // the sign-in card's blue-gray description text
    Warning,     // warning text colour
    Info,        // info text colour
    SearchBox,   // second card surface holding a borderless line edit and its clear button
    Search,      // borderless line edit on the second card surface
    Tile,        // card-faced button with a faint outline, large corners
    Chip,        // card-faced button with a faint outline, small corners
    CircleButton, // round card-faced button of 42 points
    Segments,    // the track of a segmented picker
    Segment,     // a checkable segment on that track
    Capsule,     // filled accent capsule button with white text
    IconTile,    // blue square behind a white symbol
    ArtFrame,    // second card surface behind a picture, small corners
    PhotoFrame,  // second card surface behind a picture, large corners
    AccentText,  // accent-coloured text
    Success,     // success text colour
    ProminentWarning, // filled warning-coloured button, its text in Color::onWarning
    Tertiary,    // tertiary text colour: fainter than the secondary (a note's date)
};

class Theme final : public QObject {
    Q_OBJECT

public:
    static Theme& instance();

    // The forced appearance when one is set, else dark exactly when the desktop's palette has
    // a dark window colour. Safe from any thread.
    static Appearance appearance();
    static bool isDark() { return appearance() == Appearance::Dark; }
    // Tests and the gallery force an appearance; std::nullopt follows the desktop again.
    static void setForcedAppearance(std::optional<Appearance> appearance);
    static std::optional<Appearance> forcedAppearance();
    static bool paletteIsDark(const QPalette& palette);

    static qreal pointSize(TextStyle style);
    // Inter at the style's point size; headline is semibold, the rest regular.
    static QFont font(TextStyle style);
    static QFont font(TextStyle style, QFont::Weight weight);
    static QString fontFamily();

    // Makes sure of the Inter faces and the icon font once: the system's where it has them, else
    // the embedded copies, registered with the font database. Needs a QGuiApplication; true when
    // every face is there.
    static bool loadFonts();
    // The resource paths of the embedded font files.
    static QStringList embeddedFontFiles();
    static QString iconFontFile();

    static QPalette palette(Appearance appearance);
    static QString styleSheet(Appearance appearance);
    static QString styleSheet() { return styleSheet(appearance()); }

    // Fusion style, body as the default font, the palette and the style sheet of the current
    // appearance; reinstalled whenever the appearance changes.
    static void applyTo(QApplication& app);
    // All of applyTo but the style sheet, which applyStyleSheet() adds: the start-up applies it
    // after the first frame (parsing it and polishing with it is the costly part).
    static void applyBeforeFirstFrame(QApplication& app);
    static void applyStyleSheet();

    // Sets the dynamic property the style sheet selects on ("ztlRole") and repolishes when it
    // changed. The application's sheet restyles every role on an appearance change.
    static void setStyleRole(QWidget& widget, StyleRole role);

signals:
    void appearanceChanged(ztl::Appearance appearance);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Theme();
    void watchApplication();
    bool takeChange();
    void refresh();
    void install();
    void resyncWithDesktop();

    bool m_watching = false;
    bool m_applied = false;
    bool m_sheetApplied = false;
    bool m_installing = false;
    bool m_resyncQueued = false;
    std::optional<Appearance> m_last;
};

namespace Color {
QColor ztlAccent(Appearance appearance = Theme::appearance());
QColor ztlBackground(Appearance appearance = Theme::appearance());
QColor ztlCard(Appearance appearance = Theme::appearance());
QColor ztlCard2(Appearance appearance = Theme::appearance());
QColor ztlBorder(Appearance appearance = Theme::appearance());
QColor ztlText(Appearance appearance = Theme::appearance());
QColor ztlTextSecondary(Appearance appearance = Theme::appearance());
QColor ztlBlue(Appearance appearance = Theme::appearance());
QColor ztlSuccess(Appearance appearance = Theme::appearance());
QColor ztlInfo(Appearance appearance = Theme::appearance());
QColor ztlWarning(Appearance appearance = Theme::appearance());
QColor ztlYellow(Appearance appearance = Theme::appearance());
QColor ztlDanger(Appearance appearance = Theme::appearance());
// The neutral gray of absent or unknown statuses.
QColor systemGray(Appearance appearance = Theme::appearance());
// Text and symbols on a filled colour (accent, the finish green, a gradient, a photo).
QColor onFill(Appearance appearance = Theme::appearance());
// Text and symbols on the warning fill (StyleRole::ProminentWarning).
QColor onWarning(Appearance appearance = Theme::appearance());
// Both appearances' onWarning, for an icon that follows an appearance change.
DynamicColor onWarningPair();
// Behind a full-screen photo.
QColor photoBackdrop(Appearance appearance = Theme::appearance());
// The session's finish button.
QColor sessionFinish(Appearance appearance = Theme::appearance());
// The free workout's hero card: its gradient and its light-blue symbols.
QColor heroLeading(Appearance appearance = Theme::appearance());
QColor heroTrailing(Appearance appearance = Theme::appearance());
QColor heroHighlight(Appearance appearance = Theme::appearance());
// The workouts hub's featured card: its gradient.
QColor featuredLeading(Appearance appearance = Theme::appearance());
QColor featuredTrailing(Appearance appearance = Theme::appearance());
} // namespace Color

// SCHEDULED info, IN_PROGRESS warning, COMPLETED success, CANCELLED danger; gray for no code,
// DRAFT and any other code.
QColor workoutStatusColor(const std::optional<QString>& code, Appearance appearance = Theme::appearance());

} // namespace ztl
