#pragma once

#include <QStringView>

namespace ztl {

// Trims blanks as the desktop's whitespace set for names does: Unicode space separators and
// tab. Line breaks stay.
QStringView trimmedBlanks(QStringView text);

} // namespace ztl
