#pragma once

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

#include "ui/two_lines.h"

#include <algorithm>

namespace ztl::test {

namespace edge_detail {

inline QString where(const QWidget& w)
{
    QString out = QString::fromLatin1(w.metaObject()->className()) + u'#' + w.objectName();
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(&w))
        text = label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(&w))
        text = button->text();
    if (!text.isEmpty())
        out += QStringLiteral(" \"%1\"").arg(text.left(70));
    return out;
}

inline void labelCut(const QLabel& label, QStringList& faults)
{
    if (label.text().isEmpty() || label.textFormat() == Qt::RichText || !label.pixmap().isNull())
        return;
    const int needed = label.wordWrap() ? label.heightForWidth(label.width()) : label.sizeHint().height();
    if (needed > label.height() + 1)
        faults.append(where(label) + QStringLiteral(": cut at the bottom, %1 px of %2").arg(label.height()).arg(needed));
    // A line (or, wrapped, a word) wider than the label's room is cut; one elided with "…" fits.
    const QFontMetrics metrics(label.font());
    const int room = label.contentsRect().width() - 2 * label.margin() - 2 * std::max(0, label.indent());
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList pieces = label.wordWrap() ? label.text().split(blanks, Qt::SkipEmptyParts) : label.text().split(u'\n');
    for (const QString& piece : pieces) {
        if (metrics.horizontalAdvance(piece) > room + 1)
            faults.append(where(label) + QStringLiteral(": \"%1\" cut at %2 px of %3")
                                             .arg(piece)
                                             .arg(room)
                                             .arg(metrics.horizontalAdvance(piece)));
    }
}

inline void buttonCut(const QAbstractButton& button, QStringList& faults)
{
    const QString text = button.text();
    if (text.isEmpty() || text.endsWith(QChar(0x2026)))
        return;
    int needed = button.fontMetrics().horizontalAdvance(text);
    if (!button.icon().isNull())
        needed += button.iconSize().width() + 4;
    if (needed > button.width())
        faults.append(where(button) + QStringLiteral(": text needs %1 px of %2").arg(needed).arg(button.width()));
}

} // namespace edge_detail

// What of the screen `root` a person cannot read whole, each as "Class#name "text": what", empty
// when all is inside:
//  - root wider than `width` (held so by its minimum size), when a width is given;
//  - a shown widget reaching past root's left or right edge (a screen widened past its window,
//    with no sideways scroll) or past its parent's right edge;
//  - a label's line or wrapped word wider than the label, or a label lower than its lines;
//  - a button's text wider than the button, unless elided with "…".
//
//   const QStringList faults = test::pastTheEdge(*screen, 420);
//   QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
inline QStringList pastTheEdge(QWidget& root, int width = -1)
{
    using namespace edge_detail;
    QStringList faults;
    if (width >= 0 && root.width() > width)
        faults.append(where(root) + QStringLiteral(": %1 wide of %2").arg(root.width()).arg(width));
    const int edge = width >= 0 ? std::min(width, root.width()) : root.width();
    for (QWidget* w : root.findChildren<QWidget*>()) {
        if (w->window() != root.window() || !w->isVisibleTo(&root) || w->width() <= 0 || w->height() <= 0)
            continue;
        const QRect r(w->mapTo(&root, QPoint(0, 0)), w->size());
        QWidget* parent = w->parentWidget();
        if (r.left() < 0 || r.right() >= edge)
            faults.append(where(*w) + QStringLiteral(": reaches %1..%2 of %3").arg(r.left()).arg(r.right() + 1).arg(edge));
        else if (parent && parent != &root && w->geometry().right() >= parent->width()
                 && !parent->inherits("QAbstractScrollArea"))
            faults.append(where(*w) + QStringLiteral(": past its parent %1, at %2 of %3")
                                          .arg(where(*parent))
                                          .arg(w->geometry().right() + 1)
                                          .arg(parent->width()));
        if (auto* label = qobject_cast<QLabel*>(w))
            labelCut(*label, faults);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            buttonCut(*button, faults);
    }
    return faults;
}

// What is wrong with `name` as `label` shows it by the two-line rule, empty when nothing: the
// whole name is its full text, shown on at most two lines each inside the label, its end elided
// when not all of it shows.
inline QString twoLineNameFault(const TwoLineLabel& label, const QString& name)
{
    if (label.fullText() != name)
        return QStringLiteral("full text \"%1\"").arg(label.fullText());
    const QStringList lines = label.text().split(u'\n');
    if (lines.size() > 2)
        return QStringLiteral("%1 lines").arg(lines.size());
    if (QString(label.text()).remove(u'\n').remove(u' ') != QString(name).remove(u' ') && !lines.last().endsWith(QChar(0x2026)))
        return QStringLiteral("cut without \"…\": ") + label.text();
    for (const QString& line : lines) {
        if (label.fontMetrics().horizontalAdvance(line) > label.contentsRect().width())
            return QStringLiteral("\"%1\" wider than %2 px").arg(line).arg(label.contentsRect().width());
    }
    return {};
}

} // namespace ztl::test
