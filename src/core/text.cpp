/*
 * Trims blanks off both ends of a text without copying: the result is a view into the caller's
 * characters, which must outlive it.
 */
#include "core/text.h"

namespace ztl {

namespace {
bool isBlank(QChar c, Blanks blanks)
{
    // Tab is a control character, not a space separator, hence its own test; a no-break space
    // counts only under SpaceSeparators.
    return c == u'\t' || (blanks == Blanks::SpacesAndTabs ? c == u' ' : c.category() == QChar::Separator_Space);
}
} // namespace

QStringView trimmedBlanks(QStringView text, Blanks blanks)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin], blanks))
        ++begin;
    while (end > begin && isBlank(text[end - 1], blanks))
        --end;
    return text.sliced(begin, end - begin);
}

QStringView trimmedBlanks(QStringView text)
{
    return trimmedBlanks(text, Blanks::SpaceSeparators);
}

} // namespace ztl
