#pragma once

// What the picker's screen and its library page share.

#include "ui/shared_views.h"
#include "ui/theme.h"

#include <QLabel>

namespace ztl::picker_parts {

// Text labels in the primary or the secondary text colour of the theme, which let the mouse
// through to the button they are the face of.
enum class Tone { Primary, Secondary };

inline QLabel* label(const QString& text, TextStyle style, QFont::Weight weight, Tone tone, QWidget* parent)
{
    QLabel* l = plainTextLabel(text, style, parent, weight);
    if (tone == Tone::Secondary)
        Theme::setStyleRole(*l, StyleRole::Secondary);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

} // namespace ztl::picker_parts
