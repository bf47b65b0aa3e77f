#pragma once

// An exercise card's measures, shared by the card and by the column that estimates the cards
// it has not built.
#include "ui/status_badge.h"
#include "ui/theme.h"

namespace ztl::detail_card {

constexpr int cardPadding = 16;
constexpr int badgeSize = 30;
constexpr int thumbSize = 44;
constexpr int columnGap = 12;
constexpr int lineGap = 6;
constexpr qreal chipGap = 6;
constexpr qsizetype kChipChars = 80;
constexpr qsizetype kCardTextChars = 8000;

inline Capsule chipCapsule(const QString& text)
{
    return Capsule{text, Theme::font(TextStyle::Caption2), Color::ztlText(), Color::ztlCard2(), 8, 3};
}

} // namespace ztl::detail_card
