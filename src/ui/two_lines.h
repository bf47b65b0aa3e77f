#pragma once

#include <QFont>
#include <QLabel>
#include <QStringList>

class QFont;

namespace ztl {

// A name on at most two lines: the first as far as it fits `width` (at a word where it can), the
// rest on the second, elided to `lastWidth`. One line when all of it fits `lastWidth`, so that
// variants with long names can still be told apart without the row growing for short ones.
QStringList twoLines(const QString& text, const QFont& font, int width, int lastWidth);

// A label that shows its text by that rule (or on one elided line) at its own width, the whole
// text as its tooltip and accessible name. It never asks for more width than it is given.
class TwoLineLabel : public QLabel {
    Q_OBJECT
public:
    explicit TwoLineLabel(QWidget* parent = nullptr);
    void setFullText(const QString& text);
    QString fullText() const { return m_full; }
    // One line, elided at the label's width (a short name in a narrow tile); an address is
    // elided in the middle, so that both its start and its domain stay.
    void setSingleLine(bool single, Qt::TextElideMode elide = Qt::ElideRight);
    // On two lines, the first ends after one of `marks` where one fits (an address after its
    // "@" or a ".", never inside a word of it), else at a word or anywhere as usual.
    void setBreakAfter(const QString& marks);
    // The font first shrinks down to `factor` of the label's font for the text to be shown
    // whole, and only then is it elided (a tile's title four to a row at 420 px, an address
    // beside a button).
    void setShrinkTo(qreal factor);
    // Lines break only between words: a word too long for a line makes the font shrink (as far
    // as setShrinkTo lets it) before the word is split (a muscle group's name on a tile).
    void setWholeWords(bool whole);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    QString m_full;
    bool m_single = false;
    Qt::TextElideMode m_elide = Qt::ElideRight;
    qreal m_shrinkTo = 1.0;
    bool m_wholeWords = false;
    QFont m_base;
    QString m_breakAfter;
};

} // namespace ztl
