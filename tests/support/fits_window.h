#pragma once

// What of a screen does not fit a window of a given width: every shown widget that reaches past
// the window's right edge or past its parent's (cut there, with no sideways scroll), and every
// one-line text of a label or a button that is cut without an ellipsis. Empty when all fits.
//
//   QVERIFY2(test::offWindow(screen, 420).isEmpty(), qPrintable(test::offWindow(screen, 420).join(u'\n')));
#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

namespace ztl::test {

namespace fits_detail {

using namespace Qt::StringLiterals;

inline QString nameOf(const QWidget& w)
{
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(&w))
        text = label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(&w))
        text = button->text();
    QString out = QString::fromLatin1(w.metaObject()->className()) + u'#' + w.objectName();
    if (!text.isEmpty())
        out += u" \""_s + text.left(70) + u'"';
    return out;
}

// A one-line text wider than the room it is drawn in, and not ending in an ellipsis.
inline bool textCut(const QWidget& w)
{
    if (auto* label = qobject_cast<const QLabel*>(&w)) {
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText || !label->pixmap().isNull())
            return false;
        const QString text = label->text();
        if (label->wordWrap())
            return label->heightForWidth(label->contentsRect().width()) > label->contentsRect().height() + 1;
        int widest = 0;
        for (const QString& line : text.split(u'\n'))
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
        return widest > label->contentsRect().width() + 1 && !text.endsWith(QChar(0x2026));
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(&w)) {
        const QString text = button->text();
        if (text.isEmpty() || text.endsWith(QChar(0x2026)))
            return false;
        int needed = button->fontMetrics().horizontalAdvance(text);
        if (!button->icon().isNull())
            needed += button->iconSize().width() + 4;
        return needed > button->width();
    }
    return false;
}

inline void walk(const QWidget& w, const QWidget& window, int width, QStringList& faults)
{
    for (QObject* child : w.children()) {
        auto* c = qobject_cast<QWidget*>(child);
        if (!c || c->isWindow() || !c->isVisibleTo(&window) || c->width() <= 0 || c->height() <= 0)
            continue;
        const int right = c->mapTo(&window, QPoint(c->width(), 0)).x();
        if (right > width)
            faults.append(nameOf(*c) + u": right edge at "_s + QString::number(right) + u" of "_s + QString::number(width));
        else if (c->geometry().right() > w.width() - 1 && !w.inherits("QAbstractScrollArea"))
            faults.append(nameOf(*c) + u": past its parent "_s + nameOf(w) + u" by "_s
                          + QString::number(c->geometry().right() - w.width() + 1));
        else if (textCut(*c))
            faults.append(nameOf(*c) + u": text cut without an ellipsis"_s);
        walk(*c, window, width, faults);
    }
}

} // namespace fits_detail

// `window` itself counts: one wider than `width` (held so by its minimum size) is a fault too.
inline QStringList offWindow(const QWidget& window, int width)
{
    using namespace Qt::StringLiterals;
    QStringList faults;
    if (window.width() > width)
        faults.append(fits_detail::nameOf(window) + u": "_s + QString::number(window.width()) + u" wide"_s);
    fits_detail::walk(window, window, width, faults);
    return faults;
}

} // namespace ztl::test
