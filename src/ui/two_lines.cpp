#include "ui/two_lines.h"

#include <QFontMetrics>
#include <QResizeEvent>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace ztl {

QStringList twoLines(const QString& text, const QFont& font, int width, int lastWidth)
{
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(text) <= lastWidth)
        return {text};
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    if (first.isValid())
        first.setLineWidth(width);
    layout.endLayout();
    const int firstLength = first.isValid() ? first.textLength() : int(text.size());
    const QString rest = text.mid(firstLength).trimmed();
    if (rest.isEmpty())
        return {text};
    return {text.left(firstLength).trimmed(), metrics.elidedText(rest, Qt::ElideRight, lastWidth)};
}

TwoLineLabel::TwoLineLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // Its width comes from the layout; the text follows it, never the other way round.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setMinimumWidth(1);
}

void TwoLineLabel::setFullText(const QString& text)
{
    m_full = text;
    // Plain text: a name that looks like markup is shown as it is.
    setToolTip(text.toHtmlEscaped());
    // A screen reader reads the whole text, not what the width left of it.
    setAccessibleName(text);
    relayout();
}

void TwoLineLabel::setSingleLine(bool single, Qt::TextElideMode elide)
{
    m_single = single;
    m_elide = elide;
    relayout();
}

void TwoLineLabel::setShrinkTo(qreal factor)
{
    m_shrinkTo = std::clamp(factor, 0.1, 1.0);
    m_base = font();
    relayout();
}

void TwoLineLabel::setWholeWords(bool whole)
{
    m_wholeWords = whole;
    relayout();
}

void TwoLineLabel::setBreakAfter(const QString& marks)
{
    m_breakAfter = marks;
    relayout();
}

void TwoLineLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        relayout();
}

void TwoLineLabel::relayout()
{
    const int w = std::max(1, contentsRect().width());
    // A zero-width space after each mark is where a line may break; none is shown.
    constexpr QChar breakHere(0x200B);
    QString marked = m_full;
    for (qsizetype i = marked.size(); i-- > 0;) {
        if (m_breakAfter.contains(marked.at(i)))
            marked.insert(i + 1, breakHere);
    }
    const auto layOut = [&](const QFont& f) {
        if (m_single)
            return QFontMetrics(f).elidedText(m_full, m_elide, w);
        return twoLines(marked, f, w, w).join(u'\n').remove(breakHere);
    };
    const auto whole = [&](const QString& shown) {
        // A line broken between words lost its blank; one broken inside a word lost nothing.
        if (m_wholeWords)
            return QString(shown).replace(u'\n', u' ').simplified() == m_full.simplified();
        return QString(shown).remove(u'\n') == m_full;
    };
    // The font shrinks down to its factor for the text to be shown whole, and only then is it
    // elided.
    if (m_shrinkTo < 1.0 && m_base.pixelSize() > 0) {
        QFont fitted = m_base;
        const int smallest = int(std::ceil(m_base.pixelSize() * m_shrinkTo));
        for (int px = m_base.pixelSize(); px >= smallest; --px) {
            fitted.setPixelSize(px);
            if (whole(layOut(fitted)))
                break;
        }
        if (fitted != font())
            setFont(fitted);
    }
    const QString shown = layOut(font());
    if (shown != text())
        setText(shown);
}

} // namespace ztl
