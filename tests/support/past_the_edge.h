#pragma once

#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

namespace ztl::test {

// What of the screen `root` a person cannot read whole, each as "Class#name: what": a shown
// widget reaching past root's right edge (a screen widened past its window), a label reaching
// past its parent's right edge, a label's shown line or word wider than the label (cut without
// an ellipsis) and a label lower than its lines. A text elided with "…" fits, and so passes.
// Empty when all is inside.
inline QStringList pastTheEdge(QWidget& root)
{
    QStringList faults;
    const auto where = [](const QWidget& w) {
        return QString::fromLatin1(w.metaObject()->className()) + u'#' + w.objectName();
    };
    for (QWidget* w : root.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != root.window())
            continue;
        const int right = w->mapTo(&root, QPoint(w->width() - 1, 0)).x();
        if (right > root.width())
            faults.append(where(*w) + QStringLiteral(": reaches %1 of %2").arg(right + 1).arg(root.width()));
        auto* label = qobject_cast<QLabel*>(w);
        if (!label || label->text().isEmpty() || label->textFormat() == Qt::RichText)
            continue;
        if (QWidget* parent = label->parentWidget(); parent && label->geometry().right() > parent->width())
            faults.append(where(*w) + QStringLiteral(": past its parent, at %1 of %2")
                                          .arg(label->geometry().right() + 1)
                                          .arg(parent->width()));
        const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        if (needed > label->height() + 1)
            faults.append(where(*w) + QStringLiteral(": \"%1\" cut at the bottom, %2 px of %3")
                                          .arg(label->text())
                                          .arg(label->height())
                                          .arg(needed));
        const QFontMetrics metrics(label->font());
        const int room = label->contentsRect().width() - 2 * label->margin() - 2 * std::max(0, label->indent());
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        const QStringList pieces = label->wordWrap() ? label->text().split(blanks, Qt::SkipEmptyParts)
                                                     : label->text().split(u'\n');
        for (const QString& piece : pieces) {
            if (metrics.horizontalAdvance(piece) > room + 1)
                faults.append(where(*w) + QStringLiteral(": \"%1\" cut at %2 px of %3")
                                              .arg(piece)
                                              .arg(room)
                                              .arg(metrics.horizontalAdvance(piece)));
        }
    }
    return faults;
}

} // namespace ztl::test
