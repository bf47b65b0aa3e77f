/*
 * Labels made here take theme colours that follow appearance changes, while the paint functions
 * leave their pen and brush set on the caller's painter.
 */
#pragma once

// Drawing helpers of the session views (header card, set rows, rest cover, summary).
#include "ui/theme.h"

#include <QLabel>
#include <QPainter>
#include <QWidget>

namespace ztl::session_paint {

constexpr int kPad = 14;

inline void tint(QWidget& w, ThemeColor color)
{
    auto apply = [&w, color] {
        QPalette p = w.palette();
        p.setColor(QPalette::WindowText, themeColor(color).resolve());
        p.setColor(QPalette::Text, themeColor(color).resolve());
        w.setPalette(p);
    };
    apply();
    // The widget as context ends the connection with it, which the captured reference relies on; a
    // second tint adds another connection, and the later colour wins.
    QObject::connect(&Theme::instance(), &Theme::appearanceChanged, &w, apply);
}

inline QLabel* makeLabel(QWidget* parent, TextStyle style, QFont::Weight weight, ThemeColor color, const QString& text = {})
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setFont(Theme::font(style, weight));
    tint(*l, color);
    return l;
}

inline void paintCard(QPainter& p, const QRectF& r, qreal radius = 14)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Color::ztlBorder(), 1));
    p.setBrush(Color::ztlCard());
    // Half a pixel in on each side keeps the border inside r: a 100-wide card strokes from 0 to
    // 100.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

inline QColor withAlpha(QColor c, qreal a)
{
    c.setAlphaF(float(a));
    return c;
}

// Antialiasing is left to the caller, unlike in paintCard.
inline void paintCapsule(QPainter& p, const QRectF& r, const QColor& fill)
{
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
}


} // namespace ztl::session_paint
