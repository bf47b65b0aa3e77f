#include "ui/theme.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QFuture>
#include <QMutex>
#include <QMutexLocker>
#include <QStyle>
#include <QStyleFactory>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <utility>

using namespace Qt::StringLiterals;

// Static-library resources are only registered when something calls their initialiser, and
// Q_INIT_RESOURCE must name the global symbol: keep it outside the namespace.
static void initFontResources()
{
    Q_INIT_RESOURCE(ztl_fonts);
}

namespace ztl {

namespace {

// Forced appearance: -1 follows the desktop, else the Appearance value.
std::atomic<int> g_forced{-1};
std::atomic<bool> g_desktopDark{false};

constexpr std::array<DynamicColor, themeColorCount> kColors{{
    {0x1F5FD1, 0x3B82F6}, // Accent: the tint of buttons, links and selection
    {0xF4F6FA, 0x0B1220}, // Background: cool white / deep navy
    {0xFFFFFF, 0x17243B}, // Card: the sign-in card's navy in the dark
    {0xEEF2F8, 0x1F2E4A}, // Card2: the sign-in card's selected navy
    {0xDCE2EC, 0x2C3B57}, // Border
    {0x0F1B2D, 0xF2F5FA}, // Text
    {0x5B6B82, 0x9CADC9}, // TextSecondary: the sign-in card's description blue-gray
    {0x2563EB, 0x60A5FA}, // Blue
    {0x15803D, 0x4ADE80}, // Success
    {0x0369A1, 0x38BDF8}, // Info: 3,105,161 / 56,189,248
    {0xB45309, 0xF59E0B}, // Warning: 180,83,9 / 245,158,11
    {0xA16207, 0xFACC15}, // Yellow: 161,98,7 / 250,204,21
    {0xDC2626, 0xF87171}, // Danger: 220,38,38 / 248,113,113
}};

constexpr DynamicColor kSystemGray{0x8E8E93, 0x8E8E93};
// Colours of their own, the same in both appearances: what they lie on does not change.
constexpr DynamicColor kOnFill{0xFFFFFF, 0xFFFFFF};
// On the warning fill: the dark theme's amber is light, white on it would be unreadable (2.15:1);
// the light theme's text colour there.
constexpr DynamicColor kOnWarning{0xFFFFFF, 0x0F1B2D};
constexpr DynamicColor kPhotoBackdrop{0x000000, 0x000000};
constexpr DynamicColor kSessionFinish{0x16853E, 0x16853E};
constexpr DynamicColor kHeroLeading{0x131F33, 0x131F33};
constexpr DynamicColor kHeroTrailing{0x0E1726, 0x0E1726};
constexpr DynamicColor kHeroHighlight{0x38BDF7, 0x38BDF7};
constexpr DynamicColor kFeaturedLeading{0x0369A1, 0x0369A1};
constexpr DynamicColor kFeaturedTrailing{0x6B45CC, 0x6B45CC};

constexpr std::array<QStringView, themeColorCount> kColorNames{
    u"ztlAccent", u"ztlBackground", u"ztlCard", u"ztlCard2", u"ztlBorder", u"ztlText",
    u"ztlTextSecondary", u"ztlBlue", u"ztlSuccess", u"ztlInfo", u"ztlWarning", u"ztlYellow",
    u"ztlDanger",
};

Appearance currentAppearance()
{
    const int forced = g_forced.load();
    if (forced >= 0)
        return Appearance(forced);
    return g_desktopDark ? Appearance::Dark : Appearance::Light;
}

QColor resolved(ThemeColor c, Appearance a)
{
    return kColors[std::size_t(c)].resolve(a);
}

// The embedded faces and the face each stands in for.
struct EmbeddedFace {
    QStringView file;
    QStringView family;
    QStringView style;
};
constexpr std::array<EmbeddedFace, 5> kEmbeddedFaces{{
    {u"Inter-Regular.otf", u"Inter", u"Regular"},
    {u"Inter-Medium.otf", u"Inter", u"Medium"},
    {u"Inter-SemiBold.otf", u"Inter", u"Semi Bold"},
    {u"Inter-Bold.otf", u"Inter", u"Bold"},
    {u"MaterialIcons-Regular.ttf", u"Material Icons", u"Regular"},
}};

const QStringList& fontFiles()
{
    static const QStringList files = [] {
        QStringList all;
        for (const EmbeddedFace& face : kEmbeddedFaces)
            all.append(u":/ztl/fonts/"_s + face.file);
        return all;
    }();
    return files;
}

// The text styles' font, without making sure the faces are there.
QFont textFont(TextStyle style, QFont::Weight weight)
{
    QFont f(Theme::fontFamily());
    // Inter has no emoji ("💪" in the rest's notice): the colour-emoji face comes next.
    f.setFamilies({Theme::fontFamily(), u"Noto Color Emoji"_s});
    f.setStyleHint(QFont::SansSerif); // the desktop's sans-serif if Inter is missing
    // The sizes are the original platform's points, one logical pixel each; Qt's points are
    // 1/72 inch and would draw a third larger at 96 dpi.
    f.setPixelSize(qRound(Theme::pointSize(style)));
    f.setWeight(weight);
    return f;
}

QString qss(const QColor& c)
{
    if (c.alpha() == 255)
        return c.name(QColor::HexRgb);
    return u"rgba(%1, %2, %3, %4)"_s.arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QColor withAlpha(QColor c, qreal alpha)
{
    c.setAlphaF(float(alpha));
    return c;
}

// Token -> colour; the template below names colours only through these. A token that is the
// start of another ("@card" of "@card2") comes after it.
QList<std::pair<QString, QString>> styleTokens(Appearance a)
{
    const QColor accent = resolved(ThemeColor::Accent, a);
    const QColor text = resolved(ThemeColor::Text, a);
    const bool dark = a == Appearance::Dark;
    return {
        {u"@background"_s, qss(resolved(ThemeColor::Background, a))},
        // A field's arrow in the secondary text colour of each appearance.
        {u"@fieldArrow"_s, dark ? u":/ztl/images/field-arrow-dark.svg"_s : u":/ztl/images/field-arrow-light.svg"_s},
        {u"@card2"_s, qss(resolved(ThemeColor::Card2, a))},
        {u"@card"_s, qss(resolved(ThemeColor::Card, a))},
        {u"@border"_s, qss(resolved(ThemeColor::Border, a))},
        {u"@textSecondary"_s, qss(resolved(ThemeColor::TextSecondary, a))},
        // Fainter than the secondary text: a control that already wears it when enabled.
        {u"@textMuted"_s, qss(withAlpha(resolved(ThemeColor::TextSecondary, a), 0.45))},
        // The tertiary text level, as the painted lists draw it.
        {u"@textTertiary"_s, qss(withAlpha(resolved(ThemeColor::TextSecondary, a), 0.7))},
        {u"@text"_s, qss(text)},
        {u"@accentHover"_s, qss(dark ? accent.lighter(112) : accent.darker(112))},
        {u"@accentPressed"_s, qss(dark ? accent.lighter(125) : accent.darker(125))},
        {u"@accentSoft"_s, qss(withAlpha(accent, 0.15))},
        {u"@accentMuted"_s, qss(withAlpha(accent, 0.4))},
        {u"@accentTintPressed"_s, qss(withAlpha(accent, 0.25))},
        {u"@accent"_s, qss(accent)},
        {u"@dangerSoft"_s, qss(withAlpha(resolved(ThemeColor::Danger, a), 0.08))},
        {u"@danger"_s, qss(resolved(ThemeColor::Danger, a))},
        {u"@navySecondary"_s, qss(resolved(ThemeColor::TextSecondary, Appearance::Dark))},
        {u"@onWarningMuted"_s, qss(withAlpha(kOnWarning.resolve(a), 0.7))},
        {u"@onWarning"_s, qss(kOnWarning.resolve(a))},
        {u"@warningMuted"_s, qss(withAlpha(resolved(ThemeColor::Warning, a), 0.4))},
        {u"@warning"_s, qss(resolved(ThemeColor::Warning, a))},
        {u"@info"_s, qss(resolved(ThemeColor::Info, a))},
        {u"@success"_s, qss(resolved(ThemeColor::Success, a))},
        {u"@blue"_s, qss(resolved(ThemeColor::Blue, a))},
        {u"@outline"_s, qss(withAlpha(resolved(ThemeColor::Border, a), 0.6))},
        {u"@pressed"_s, qss(withAlpha(text, 0.08))},
        {u"@handleHover"_s, qss(withAlpha(text, 0.45))},
        {u"@handle"_s, qss(withAlpha(text, 0.25))},
    };
}

const QString kStyleTemplate = QStringLiteral(
    "QMainWindow, QDialog { background-color: @background; }\n"
    "QToolTip { color: @text; background-color: @card; border: 1px solid @border;"
    " border-radius: 6px; padding: 4px 6px; }\n"
    "*[ztlRole=\"card\"] { background-color: @card; border: 1px solid @border; border-radius: 12px; }\n"
    "*[ztlRole=\"card2\"] { background-color: @card2; border: 1px solid @border; border-radius: 12px; }\n"
    "QLabel { background: transparent; }\n"
    "QLabel[ztlRole=\"secondary\"] { color: @textSecondary; }\n"
    "QLabel[ztlRole=\"tertiary\"] { color: @textTertiary; }\n"
    "QLabel[ztlRole=\"error\"] { color: @danger; }\n"
    "*[ztlRole=\"errorBox\"] { background-color: @dangerSoft; border: none; border-radius: 10px; }\n"
    "*[ztlRole=\"errorBox\"] QLabel { color: @danger; }\n"
    "QLabel[ztlRole=\"onNavy\"] { color: #ffffff; }\n"
    "QLabel[ztlRole=\"onNavySecondary\"] { color: @navySecondary; }\n"

    "QPushButton { color: @text; background-color: @card; border: 1px solid @border;"
    " border-radius: 10px; padding: 8px 16px; }\n"
    "QPushButton:hover { background-color: @card2; }\n"
    "QPushButton:pressed { background-color: @border; }\n"
    "QPushButton:checked { color: @accent; background-color: @accentSoft; border-color: @accent; }\n"
    "QPushButton:disabled { color: @textSecondary; }\n"
    "QPushButton:focus { border-color: @accent; }\n"
    "QPushButton[ztlRole=\"prominent\"] { color: #ffffff; background-color: @accent; border: none; }\n"
    "QPushButton[ztlRole=\"prominent\"]:hover { background-color: @accentHover; }\n"
    "QPushButton[ztlRole=\"prominent\"]:pressed { background-color: @accentPressed; }\n"
    "QPushButton[ztlRole=\"prominent\"]:disabled { color: rgba(255, 255, 255, 180);"
    " background-color: @accentMuted; }\n"
    "QPushButton[ztlRole=\"destructive\"] { color: @danger; }\n"
    "QPushButton[ztlRole=\"destructive\"]:disabled { color: @textSecondary; }\n"
    "QPushButton[ztlRole=\"tinted\"] { color: @accent; background-color: @accentSoft; border: none;"
    " border-radius: 8px; padding: 6px 12px; }\n"
    "QPushButton[ztlRole=\"tinted\"]:pressed { background-color: @accentTintPressed; }\n"
    "QPushButton[ztlRole=\"tinted\"]:disabled { color: @textSecondary; background-color: @card2; }\n"
    "QPushButton[ztlRole=\"plain\"], QToolButton { color: @accent; background: transparent;"
    " border: none; padding: 4px 6px; }\n"
    "QPushButton[ztlRole=\"plain\"]:pressed, QToolButton:pressed { background-color: @pressed; }\n"
    "QPushButton[ztlRole=\"plain\"]:disabled, QToolButton:disabled { color: @textSecondary; }\n"

    "QLabel[ztlRole=\"warning\"] { color: @warning; }\n"
    "QLabel[ztlRole=\"info\"] { color: @info; }\n"
    "QLabel[ztlRole=\"success\"] { color: @success; }\n"
    "QPushButton[ztlRole=\"prominentWarning\"] { color: @onWarning; background-color: @warning; border: none; }\n"
    "QPushButton[ztlRole=\"prominentWarning\"]:pressed { background-color: @border; }\n"
    "QPushButton[ztlRole=\"prominentWarning\"]:disabled { color: @onWarningMuted;"
    " background-color: @warningMuted; }\n"
    "*[ztlRole=\"searchBox\"] { background-color: @card2; border-radius: 10px; }\n"
    "*[ztlRole=\"searchBox\"] QLineEdit { background: transparent; border: none; padding: 0; }\n"
    "*[ztlRole=\"searchBox\"] QToolButton { padding: 0; }\n"
    "QLineEdit[ztlRole=\"search\"] { color: @text; background: @card2; border: none; border-radius: 10px;"
    " padding: 0 14px 0 6px; }\n"
    "QPushButton[ztlRole=\"tile\"], QPushButton[ztlRole=\"chip\"] { background: @card;"
    " border: 1px solid @outline; border-radius: 14px; text-align: left; }\n"
    "QPushButton[ztlRole=\"chip\"] { border-radius: 10px; }\n"
    "QPushButton[ztlRole=\"tile\"]:pressed, QPushButton[ztlRole=\"chip\"]:pressed { background: @card2; }\n"
    "QPushButton[ztlRole=\"circleButton\"] { background: @card; border: none; border-radius: 21px; }\n"
    "*[ztlRole=\"segments\"] { background: @card2; border-radius: 14px; }\n"
    "QPushButton[ztlRole=\"segment\"] { color: @textSecondary; background: transparent; border: none;"
    " border-radius: 10px; font-weight: 500; font-size: 15pt; }\n"
    "QPushButton[ztlRole=\"segment\"]:checked { color: @text; background: @card; font-weight: 700; }\n"
    "QPushButton[ztlRole=\"segment\"]:disabled { color: @textMuted; }\n"
    "QPushButton[ztlRole=\"capsule\"] { color: #ffffff; background: @accent; border: none; border-radius: 20px; }\n"
    "QPushButton[ztlRole=\"capsule\"]:disabled { color: rgba(255, 255, 255, 180); background: @accentMuted; }\n"
    "QLabel[ztlRole=\"iconTile\"] { background: @blue; border-radius: 10px; }\n"
    "QLabel[ztlRole=\"artFrame\"] { background: @card2; border-radius: 10px; }\n"
    "QLabel[ztlRole=\"photoFrame\"] { background: @card2; border-radius: 14px; }\n"

    "QLineEdit, QTextEdit, QPlainTextEdit, QSpinBox, QDoubleSpinBox, QDateEdit, QTimeEdit, QComboBox"
    " { color: @text; background-color: @card; border: 1px solid @border; border-radius: 10px;"
    " padding: 8px 10px; selection-color: #ffffff; selection-background-color: @accent; }\n"
    "QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus,"
    " QDateEdit:focus, QTimeEdit:focus, QComboBox:focus { border-color: @accent; }\n"
    "QLineEdit:disabled, QTextEdit:disabled, QPlainTextEdit:disabled, QSpinBox:disabled,"
    " QDoubleSpinBox:disabled, QComboBox:disabled { color: @textSecondary; background-color: @card2; }\n"
    "*[ztlRole=\"field\"] { background-color: @card; border: 1px solid @border; border-radius: 10px; }\n"
    "*[ztlRole=\"field\"][focused=\"true\"] { border-color: @accent; }\n"
    "*[ztlRole=\"field\"] QLineEdit, *[ztlRole=\"field\"] QToolButton, *[ztlRole=\"field\"] QToolButton:pressed"
    " { background: transparent; border: none; padding: 0px; }\n"
    // Without a rule of its own the arrow's box keeps the platform's sunken frame inside the
    // rounded field.
    "QComboBox::drop-down, QDateEdit::drop-down, QTimeEdit::drop-down { subcontrol-origin: padding;"
    " subcontrol-position: center right; width: 22px; border: none; background: transparent; }\n"
    "QComboBox::down-arrow, QDateEdit::down-arrow, QTimeEdit::down-arrow { image: url(@fieldArrow);"
    " width: 10px; height: 6px; }\n"
    "QComboBox QAbstractItemView { color: @text; background-color: @card; border: 1px solid @border;"
    " selection-color: @text; selection-background-color: @accentSoft; }\n"

    "QAbstractItemView { color: @text; background-color: @background; border: none; outline: 0; }\n"
    "QAbstractItemView::item { border-radius: 8px; }\n"
    "QAbstractItemView::item:selected { color: @text; background-color: @accentSoft; }\n"
    "QScrollArea { background: transparent; border: none; }\n"
    "QScrollArea > QWidget > QWidget { background: transparent; }\n"

    "QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }\n"
    "QScrollBar:horizontal { background: transparent; height: 10px; margin: 0; }\n"
    "QScrollBar::handle { background: @handle; border-radius: 3px; margin: 2px; }\n"
    "QScrollBar::handle:vertical { min-height: 32px; }\n"
    "QScrollBar::handle:horizontal { min-width: 32px; }\n"
    "QScrollBar::handle:hover, QScrollBar::handle:pressed { background: @handleHover; }\n"
    "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; }\n"
    "QScrollBar::add-page, QScrollBar::sub-page { background: none; }\n"

    "QTabWidget::pane { border: none; }\n"
    "QTabBar { background: @card; }\n"
    "QTabBar::tab { color: @textSecondary; background: transparent; border: none;"
    " border-top: 2px solid transparent; padding: 8px 16px; }\n"
    "QTabBar::tab:hover { color: @text; }\n"
    "QTabBar::tab:selected { color: @accent; border-top-color: @accent; }\n"
    "QToolButton[ztlRole=\"tab\"], QToolButton[ztlRole=\"tab\"]:pressed { color: @textSecondary;"
    " background: transparent; border: none; }\n"
    "QToolButton[ztlRole=\"tab\"]:checked { color: @accent; }\n"
    "QToolButton[ztlRole=\"tab\"]:disabled { color: @textMuted; }\n"
    "QToolButton[ztlRole=\"sidebarTab\"], QToolButton[ztlRole=\"sidebarTab\"]:pressed { color: @textSecondary;"
    " background: transparent; border: none; border-radius: 8px; padding: 8px 10px; font-size: 15px; }\n"
    "QToolButton[ztlRole=\"sidebarTab\"]:hover { background-color: @pressed; }\n"
    "QToolButton[ztlRole=\"sidebarTab\"]:checked { color: @accent; background-color: @accentSoft; }\n"
    "QToolButton[ztlRole=\"sidebarTab\"]:disabled { color: @textMuted; background: transparent; }\n"

    "QMenu { color: @text; background-color: @card; border: 1px solid @border; border-radius: 8px;"
    " padding: 4px; }\n"
    "QMenu::item { padding: 6px 20px; border-radius: 6px; }\n"
    "QMenu::item:selected { background-color: @accentSoft; }\n"
    "QMenu::item:disabled { color: @textSecondary; }\n"
    "QMenu::separator { height: 1px; background: @border; margin: 4px 8px; }\n"
    "QCheckBox, QRadioButton { color: @text; spacing: 8px; }\n"
    "QProgressBar { background-color: @card2; border: none; border-radius: 4px; max-height: 8px; }\n"
    "QProgressBar::chunk { background-color: @accent; border-radius: 4px; }\n"

    // Keyboard focus, last so that it wins over the roles above. A 2 px accent ring; the paddings
    // shrink by what the ring adds, so a focused button keeps its size and its text stays put.
    "QPushButton:focus { border: 2px solid @accent; padding: 7px 15px; }\n"
    "QPushButton[ztlRole=\"tinted\"]:focus { border: 2px solid @accent; padding: 4px 10px; }\n"
    "QPushButton[ztlRole=\"segment\"]:focus { border: 2px solid @accent; padding: 6px 14px; }\n"
    "QPushButton[ztlRole=\"circleButton\"]:focus { border: 2px solid @accent; }\n"
    "QPushButton[ztlRole=\"plain\"]:focus, QToolButton:focus, QToolButton[ztlRole=\"tab\"]:focus"
    " { border: 2px solid @accent; border-radius: 8px; padding: 2px 4px; }\n"
    "QToolButton[ztlRole=\"sidebarTab\"]:focus { border: 2px solid @accent; padding: 6px 8px; }\n"
    "*[ztlRole=\"searchBox\"] QToolButton:focus, *[ztlRole=\"field\"] QToolButton:focus"
    " { border: 2px solid @accent; border-radius: 6px; padding: 0; }\n"
    // On an accent fill an accent ring would vanish: the ring stands off the fill by a gap of
    // the surface behind it (the fill drawn inside the border only).
    "QPushButton[ztlRole=\"prominent\"]:focus, QPushButton[ztlRole=\"capsule\"]:focus,"
    " QPushButton[ztlRole=\"prominentWarning\"]:focus"
    " { border: 6px double @accent; background-clip: padding; padding: 2px 10px; }\n"
    "QLineEdit[ztlRole=\"search\"]:focus { border: 2px solid @accent; padding: 0 12px 0 4px; }\n"
    "QCheckBox, QRadioButton { border: 2px solid transparent; border-radius: 6px; }\n"
    "QCheckBox:focus, QRadioButton:focus { border-color: @accent; }\n");

QString roleName(StyleRole role)
{
    switch (role) {
    case StyleRole::None: return {};
    case StyleRole::Card: return u"card"_s;
    case StyleRole::Card2: return u"card2"_s;
    case StyleRole::Prominent: return u"prominent"_s;
    case StyleRole::Destructive: return u"destructive"_s;
    case StyleRole::Plain: return u"plain"_s;
    case StyleRole::Secondary: return u"secondary"_s;
    case StyleRole::Error: return u"error"_s;
    case StyleRole::ErrorBox: return u"errorBox"_s;
    case StyleRole::Tinted: return u"tinted"_s;
    case StyleRole::Field: return u"field"_s;
    case StyleRole::Tab: return u"tab"_s;
    case StyleRole::SidebarTab: return u"sidebarTab"_s;
    case StyleRole::OnNavy: return u"onNavy"_s;
    case StyleRole::OnNavySecondary: return u"onNavySecondary"_s;
    case StyleRole::Warning: return u"warning"_s;
    case StyleRole::Info: return u"info"_s;
    case StyleRole::SearchBox: return u"searchBox"_s;
    case StyleRole::Search: return u"search"_s;
    case StyleRole::Tile: return u"tile"_s;
    case StyleRole::Chip: return u"chip"_s;
    case StyleRole::CircleButton: return u"circleButton"_s;
    case StyleRole::Segments: return u"segments"_s;
    case StyleRole::Segment: return u"segment"_s;
    case StyleRole::Capsule: return u"capsule"_s;
    case StyleRole::IconTile: return u"iconTile"_s;
    case StyleRole::ArtFrame: return u"artFrame"_s;
    case StyleRole::PhotoFrame: return u"photoFrame"_s;
    case StyleRole::AccentText: return u"accent"_s;
    case StyleRole::Success: return u"success"_s;
    case StyleRole::ProminentWarning: return u"prominentWarning"_s;
    case StyleRole::Tertiary: return u"tertiary"_s;
    }
    return {};
}

} // namespace

QColor DynamicColor::resolve() const
{
    return resolve(Theme::appearance());
}

DynamicColor dynamicColor(const QColor& light, const QColor& dark)
{
    return {light.rgb(), dark.rgb()};
}

DynamicColor themeColor(ThemeColor color)
{
    return kColors[std::size_t(color)];
}

QString themeColorName(ThemeColor color)
{
    return kColorNames[std::size_t(color)].toString();
}

std::array<ThemeColor, themeColorCount> allThemeColors()
{
    std::array<ThemeColor, themeColorCount> all{};
    for (int i = 0; i < themeColorCount; ++i)
        all[std::size_t(i)] = ThemeColor(i);
    return all;
}

Theme::Theme()
{
    watchApplication();
}

Theme& Theme::instance()
{
    static Theme* theme = [] {
        auto* t = new Theme; // lives for the process, like the application's colours
        if (qApp && qApp->thread() != QThread::currentThread())
            t->moveToThread(qApp->thread());
        return t;
    }();
    if (!theme->m_watching && qApp && qApp->thread() == QThread::currentThread())
        theme->watchApplication();
    return *theme;
}

void Theme::watchApplication()
{
    if (m_watching || !qApp || qApp->thread() != QThread::currentThread())
        return;
    m_watching = true;
    g_desktopDark = paletteIsDark(QGuiApplication::palette());
    m_last = currentAppearance();
    qApp->installEventFilter(this);
}

Appearance Theme::appearance()
{
    if (g_forced.load() < 0)
        instance(); // starts watching the desktop palette on first use
    return currentAppearance();
}

void Theme::setForcedAppearance(std::optional<Appearance> appearance)
{
    g_forced = appearance ? int(*appearance) : -1;
    Theme& theme = instance();
    if (theme.thread() == QThread::currentThread())
        theme.refresh();
    else // the palette and the style sheet belong to the GUI thread
        QMetaObject::invokeMethod(&theme, [&theme] { theme.refresh(); }, Qt::QueuedConnection);
}

std::optional<Appearance> Theme::forcedAppearance()
{
    const int forced = g_forced.load();
    return forced >= 0 ? std::optional(Appearance(forced)) : std::nullopt;
}

bool Theme::paletteIsDark(const QPalette& palette)
{
    return palette.color(QPalette::Active, QPalette::Window).lightness() < 128;
}

bool Theme::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ApplicationPaletteChange && watched == qApp && !m_installing) {
        // A palette we did not install: the desktop's, or one set by the program.
        g_desktopDark = paletteIsDark(QGuiApplication::palette());
        if (m_applied) {
            // Not while Qt is still handing the new palette to the widgets.
            QTimer::singleShot(0, this, [this] {
                const bool changed = takeChange();
                install();
                if (changed)
                    emit appearanceChanged(appearance());
            });
        } else {
            refresh();
        }
    } else if (event->type() == QEvent::ThemeChange && m_applied && !m_resyncQueued) {
        // Our full palette hides the desktop's: look at it again once per burst of events.
        m_resyncQueued = true;
        QTimer::singleShot(0, this, [this] { resyncWithDesktop(); });
    }
    return QObject::eventFilter(watched, event);
}

void Theme::resyncWithDesktop()
{
    m_resyncQueued = false;
    if (!m_applied)
        return;
    m_installing = true;
    QApplication::setPalette(QPalette()); // an empty palette follows the platform theme again
    g_desktopDark = paletteIsDark(QGuiApplication::palette());
    m_installing = false;
    const bool changed = takeChange();
    install();
    if (changed)
        emit appearanceChanged(appearance());
}

bool Theme::takeChange()
{
    const Appearance now = currentAppearance();
    if (m_last == now)
        return false;
    m_last = now;
    return true;
}

void Theme::refresh()
{
    if (!takeChange())
        return;
    install();
    emit appearanceChanged(*m_last);
}

void Theme::install()
{
    if (!m_applied || !qApp)
        return;
    const Appearance a = currentAppearance();
    m_installing = true;
    QApplication::setPalette(palette(a));
    if (m_sheetApplied)
        qApp->setStyleSheet(styleSheet(a));
    m_installing = false;
}

qreal Theme::pointSize(TextStyle style)
{
    switch (style) {
    case TextStyle::LargeTitle: return 34;
    case TextStyle::Title: return 28;
    case TextStyle::Title2: return 22;
    case TextStyle::Title3: return 20;
    case TextStyle::Headline: return 17;
    case TextStyle::Body: return 17;
    case TextStyle::Callout: return 16;
    case TextStyle::Subheadline: return 15;
    case TextStyle::Footnote: return 13;
    case TextStyle::Caption: return 12;
    case TextStyle::Caption2: return 11;
    }
    return 17;
}

QFont Theme::font(TextStyle style)
{
    return font(style, style == TextStyle::Headline ? QFont::DemiBold : QFont::Normal);
}

QFont Theme::font(TextStyle style, QFont::Weight weight)
{
    loadFonts();
    return textFont(style, weight);
}

QString Theme::fontFamily()
{
    return u"Inter"_s;
}

QStringList Theme::embeddedFontFiles()
{
    return fontFiles();
}

QString Theme::iconFontFile()
{
    return fontFiles().constLast();
}

bool Theme::loadFonts()
{
    static QMutex mutex;
    static bool loaded = false;
    QMutexLocker lock(&mutex);
    if (loaded)
        return true;
    static const bool registered = (initFontResources(), true);
    if (!registered || !qGuiApp)
        return false;
    // Asking the font database starts fontconfig, which the first text drawn needs anyway; a
    // face the system has is not registered again (its copy would cost memory and a second
    // scan of the database).
    bool all = true;
    for (std::size_t i = 0; i < kEmbeddedFaces.size(); ++i) {
        const EmbeddedFace& face = kEmbeddedFaces[i];
        if (!QFontDatabase::styles(face.family.toString()).contains(face.style.toString()))
            all = QFontDatabase::addApplicationFont(fontFiles()[qsizetype(i)]) >= 0 && all;
    }
    loaded = all;
    return all;
}

QPalette Theme::palette(Appearance a)
{
    const QColor background = resolved(ThemeColor::Background, a);
    const QColor card = resolved(ThemeColor::Card, a);
    const QColor card2 = resolved(ThemeColor::Card2, a);
    const QColor border = resolved(ThemeColor::Border, a);
    const QColor text = resolved(ThemeColor::Text, a);
    const QColor secondary = resolved(ThemeColor::TextSecondary, a);
    const QColor accent = resolved(ThemeColor::Accent, a);
    const QColor white(Qt::white);

    QPalette p;
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, background);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, card);
        p.setColor(group, QPalette::AlternateBase, card2);
        p.setColor(group, QPalette::ToolTipBase, card);
        p.setColor(group, QPalette::ToolTipText, text);
        p.setColor(group, QPalette::PlaceholderText, secondary);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, card);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::BrightText, white);
        p.setColor(group, QPalette::Light, a == Appearance::Dark ? card2 : white);
        p.setColor(group, QPalette::Midlight, card2);
        p.setColor(group, QPalette::Mid, border);
        p.setColor(group, QPalette::Dark, border.darker(130));
        p.setColor(group, QPalette::Shadow, QColor(0, 0, 0, 60));
        p.setColor(group, QPalette::Highlight, accent);
        p.setColor(group, QPalette::HighlightedText, white);
        p.setColor(group, QPalette::Link, accent);
        p.setColor(group, QPalette::LinkVisited, accent);
    }
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, secondary);
    p.setColor(QPalette::Disabled, QPalette::Highlight, withAlpha(accent, 0.4));
    return p;
}

QString Theme::styleSheet(Appearance a)
{
    QString sheet = kStyleTemplate;
    for (const auto& [token, value] : styleTokens(a))
        sheet.replace(token, value);
    return sheet;
}

void Theme::applyTo(QApplication& app)
{
    applyBeforeFirstFrame(app);
    applyStyleSheet();
}

namespace {

QFuture<void> g_fontsWarming;

void waitForFontsWarming()
{
    g_fontsWarming.waitForFinished();
}

// Each size and weight of the text styles is a font engine of its own, matched by fontconfig the
// first time a widget measures text in it (half a millisecond to a millisecond each): a screen
// of many styles paid over 10 ms of its construction for them. They are made on this thread's
// font cache (engines are per thread), one per turn of the event loop once the database is up.
void warmTextFonts(int next)
{
    constexpr TextStyle kStyles[] = {TextStyle::LargeTitle, TextStyle::Title, TextStyle::Title2, TextStyle::Title3,
                                     TextStyle::Headline, TextStyle::Body, TextStyle::Callout, TextStyle::Subheadline,
                                     TextStyle::Footnote, TextStyle::Caption, TextStyle::Caption2};
    constexpr QFont::Weight kWeights[] = {QFont::Normal, QFont::Medium, QFont::DemiBold, QFont::Bold};
    constexpr int kCount = int(std::size(kStyles) * std::size(kWeights));
    if (next >= kCount || !qApp)
        return;
    constexpr int kTurnMs = 2;
    if (!g_fontsWarming.isFinished()) {
        QTimer::singleShot(kTurnMs * 5, qApp, [next] { warmTextFonts(next); });
        return;
    }
    const QFont font = textFont(kStyles[next / int(std::size(kWeights))], kWeights[next % int(std::size(kWeights))]);
    QFontMetricsF(font).height();
    QTimer::singleShot(kTurnMs, qApp, [next] { warmTextFonts(next + 1); });
}

} // namespace

void Theme::applyBeforeFirstFrame(QApplication& app)
{
    Theme& theme = instance();
    // The font database's start in a fresh process (fontconfig's configuration, the faces of the
    // system, ours) is 20 ms and more of the construction of the first screen that shows text:
    // begun on a worker, that screen finds it made. Not before the first frame, which would wait
    // for the worker's share on the database's lock: timers run only once the event loop does,
    // and the loop paints the first window in its first turns. The application's teardown waits
    // for the worker before the font database goes.
    static bool scheduled = false;
    if (!scheduled) {
        scheduled = true;
        QTimer::singleShot(100, qApp, [] {
            g_fontsWarming = QtConcurrent::run([] { Theme::loadFonts(); });
            qAddPostRoutine(waitForFontsWarming);
            warmTextFonts(0);
        });
    }
    if (QStyle* fusion = QStyleFactory::create(u"Fusion"_s))
        app.setStyle(fusion);
    // After the style: a new style can bring its own standard palette.
    if (!theme.m_applied)
        g_desktopDark = paletteIsDark(QGuiApplication::palette());
    // The faces are looked for when the first text is measured, not here.
    app.setFont(textFont(TextStyle::Body, QFont::Normal));
    theme.m_applied = true;
    const bool changed = theme.takeChange();
    theme.install();
    if (changed)
        emit theme.appearanceChanged(appearance());
}

void Theme::applyStyleSheet()
{
    Theme& theme = instance();
    if (theme.m_sheetApplied)
        return;
    theme.m_sheetApplied = true;
    theme.install();
}

namespace {

void repolish(QWidget& widget)
{
    widget.style()->unpolish(&widget);
    widget.style()->polish(&widget);
    widget.update();
}

// Polished but hidden: its rules follow the role when it shows, once.
class RepolishOnShow : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            watched->removeEventFilter(this);
            repolish(*static_cast<QWidget*>(watched));
        }
        return false;
    }
};

void repolishWhenShown(QWidget& widget)
{
    static RepolishOnShow* const filter = new RepolishOnShow;
    widget.installEventFilter(filter);
}

} // namespace

void Theme::setStyleRole(QWidget& widget, StyleRole role)
{
    const QString name = roleName(role);
    const QVariant value = name.isEmpty() ? QVariant() : QVariant(name);
    if (widget.property("ztlRole") == value)
        return;
    widget.setProperty("ztlRole", value);
    // A widget not polished yet takes the role when it is first shown; re-polishing it now
    // would match the style sheet's rules twice for every widget a screen builds.
    if (!widget.testAttribute(Qt::WA_WState_Polished))
        return;
    if (widget.isVisible()) {
        repolish(widget);
        return;
    }
    repolishWhenShown(widget);
}

namespace Color {
QColor ztlAccent(Appearance a) { return resolved(ThemeColor::Accent, a); }
QColor ztlBackground(Appearance a) { return resolved(ThemeColor::Background, a); }
QColor ztlCard(Appearance a) { return resolved(ThemeColor::Card, a); }
QColor ztlCard2(Appearance a) { return resolved(ThemeColor::Card2, a); }
QColor ztlBorder(Appearance a) { return resolved(ThemeColor::Border, a); }
QColor ztlText(Appearance a) { return resolved(ThemeColor::Text, a); }
QColor ztlTextSecondary(Appearance a) { return resolved(ThemeColor::TextSecondary, a); }
QColor ztlBlue(Appearance a) { return resolved(ThemeColor::Blue, a); }
QColor ztlSuccess(Appearance a) { return resolved(ThemeColor::Success, a); }
QColor ztlInfo(Appearance a) { return resolved(ThemeColor::Info, a); }
QColor ztlWarning(Appearance a) { return resolved(ThemeColor::Warning, a); }
QColor ztlYellow(Appearance a) { return resolved(ThemeColor::Yellow, a); }
QColor ztlDanger(Appearance a) { return resolved(ThemeColor::Danger, a); }
QColor systemGray(Appearance a) { return kSystemGray.resolve(a); }
QColor onFill(Appearance a) { return kOnFill.resolve(a); }
QColor onWarning(Appearance a) { return kOnWarning.resolve(a); }
DynamicColor onWarningPair() { return kOnWarning; }
QColor photoBackdrop(Appearance a) { return kPhotoBackdrop.resolve(a); }
QColor sessionFinish(Appearance a) { return kSessionFinish.resolve(a); }
QColor heroLeading(Appearance a) { return kHeroLeading.resolve(a); }
QColor heroTrailing(Appearance a) { return kHeroTrailing.resolve(a); }
QColor heroHighlight(Appearance a) { return kHeroHighlight.resolve(a); }
QColor featuredLeading(Appearance a) { return kFeaturedLeading.resolve(a); }
QColor featuredTrailing(Appearance a) { return kFeaturedTrailing.resolve(a); }
} // namespace Color

QColor workoutStatusColor(const std::optional<QString>& code, Appearance a)
{
    if (!code)
        return Color::systemGray(a);
    if (*code == "SCHEDULED"_L1)
        return Color::ztlInfo(a);
    if (*code == "IN_PROGRESS"_L1)
        return Color::ztlWarning(a);
    if (*code == "COMPLETED"_L1)
        return Color::ztlSuccess(a);
    if (*code == "CANCELLED"_L1)
        return Color::ztlDanger(a);
    return Color::systemGray(a);
}

} // namespace ztl
