#pragma once

#include "ui/theme.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QRawFont>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <span>

// The screens name their symbols as the original platform does ("dumbbell.fill",
// "eye.slash"); one table maps each to a glyph of the embedded Material Icons font.
namespace ztl::Icons {

struct Symbol {
    QStringView name;         // the screens' symbol name
    QStringView materialName; // the Material Icons ligature of the glyph
    char32_t codepoint;
};

// Sorted by name.
std::span<const Symbol> table();

// The glyph shown for a name the table does not know ("help_outline").
inline constexpr char32_t fallbackCodepoint = 0xe8fd;

// True when the name resolves without the fallback: it is in the table, or it ends in
// ".fill" and the name without it is.
bool has(QStringView symbolName);
// The glyph's codepoint; the fallback's for an unknown name.
char32_t glyph(QStringView symbolName);
QString materialName(QStringView symbolName);

// The icon font from the resources, at a pixel size. Needs a QGuiApplication.
QRawFont rawFont(qreal pixelSize);
QFont font(int pixelSize);

// A scalable icon: the glyph in the colour, filling a square of the requested size and
// drawn at the target's device pixel ratio. pixelSize is the size it reports as its own.
// Disabled mode draws the colour at 40 % opacity.
QIcon icon(QStringView symbolName, const QColor& color, int pixelSize = 24);
// The same in a colour of the theme, resolved each time it is drawn: a shown icon takes the new
// colour at its next paint after an appearance change (the style sheet's repolish repaints it).
QIcon icon(QStringView symbolName, DynamicColor color, int pixelSize = 24);
QIcon icon(QStringView symbolName, ThemeColor color, int pixelSize = 24);

// The glyph in a square of pixelSize logical pixels, rendered at devicePixelRatio.
QPixmap pixmap(QStringView symbolName, const QColor& color, int pixelSize, qreal devicePixelRatio = 1.0);
// In the theme colour of the appearance now; a pixmap is fixed once drawn, so a label keeps up
// through followAppearance.
QPixmap pixmap(QStringView symbolName, DynamicColor color, int pixelSize, qreal devicePixelRatio = 1.0);

// Runs `apply` now and after every appearance change, while `context` lives: the way a label
// showing a pixmap (or anything else holding a resolved colour) draws it again.
void followAppearance(QObject* context, std::function<void()> apply);

} // namespace ztl::Icons
