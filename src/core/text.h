#pragma once

#include <QStringView>

namespace ztl {

// Trims blanks as the desktop's whitespace set for names does: Unicode space separators and
// tab. Line breaks stay.
QStringView trimmedBlanks(QStringView text);

// Which blanks a typed value may have around it: spaces and tabs only, or tabs and every
// Unicode space separator as above. Never line breaks.
enum class Blanks { SpacesAndTabs, SpaceSeparators };
QStringView trimmedBlanks(QStringView text, Blanks blanks);

} // namespace ztl
