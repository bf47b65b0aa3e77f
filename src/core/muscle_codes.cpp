/*
 * Holds the fixed muscle and equipment tables and the lookups over them. The tables are
 * function-local statics, built on the first call and shared afterwards, so callers can keep the
 * returned references. Lookups are exact and case-sensitive, and a miss has a different result by
 * function: nothing, an empty text, a rank behind the listed codes, or the input itself.
 */
#include "core/muscle_codes.h"

#include "core/text.h"

#include <QStringView>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ztl {

const QList<MuscleCode>& MuscleCode::all()
{
    static const QList<MuscleCode> codes{
        {u"CHEST"_s, u"Piept"_s},
        {u"BACK"_s, u"Spate"_s},
        {u"SHOULDERS"_s, u"Umeri"_s},
        {u"BICEPS"_s, u"Biceps"_s},
        {u"TRICEPS"_s, u"Triceps"_s},
        {u"CVADRICEPS"_s, u"Cvadriceps"_s},
        {u"FEMURALI"_s, u"Femurali"_s},
        {u"GLUTES"_s, u"Fesieri"_s},
        {u"GAMBE"_s, u"Gambe"_s},
        {u"ABS"_s, u"Abdomen"_s},
        {u"TRAPEZ"_s, u"Trapez"_s},
        {u"ANTEBRATE"_s, u"Antebrațe"_s},
        {u"FULL_BODY"_s, u"Corp întreg"_s},
    };
    return codes;
}

// Selectable codes are tried before aliases: "LEGS" is not in all(), so it resolves to
// "CVADRICEPS", while "legs" is in neither table and gives nothing. An alias target must itself be
// a code in all(), as the result is not checked again.
std::optional<QString> MuscleCode::normalize(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    for (const MuscleCode& entry : all()) {
        if (entry.code == *text)
            return entry.code;
    }
    static const QHash<QString, QString> aliases{
        {u"LEGS"_s, u"CVADRICEPS"_s},
        {u"CALVES"_s, u"GAMBE"_s},
        {u"ABDOMEN"_s, u"ABS"_s},
        {u"FESIERI"_s, u"GLUTES"_s},
    };
    const auto alias = aliases.constFind(*text);
    if (alias != aliases.cend())
        return *alias;
    return std::nullopt;
}

// An alias stands next to its selectable code so that their cards sort together. Passed to
// groupOrderLess, the position is the rank, from 0 for "ABS" to 16 for "FULL_BODY".
const QStringList& muscleGroupOrder()
{
    static const QStringList order{
        u"ABS"_s,    u"ABDOMEN"_s, u"ANTEBRATE"_s, u"BACK"_s,       u"BICEPS"_s,   u"CHEST"_s,
        u"GLUTES"_s, u"FESIERI"_s, u"CALVES"_s,    u"GAMBE"_s,      u"LEGS"_s,     u"CVADRICEPS"_s,
        u"FEMURALI"_s, u"SHOULDERS"_s, u"TRAPEZ"_s, u"TRICEPS"_s, u"FULL_BODY"_s,
    };
    return order;
}

namespace {

// QString's operator< compares UTF-16 units, which puts U+10000 and above before U+E000..U+FFFF.
bool codePointLess(QStringView a, QStringView b)
{
    // Decoded to code points, U+FF01 comes before U+1F600, whose leading surrogate 0xD83D would
    // compare lower as a UTF-16 unit.
    const QList<uint> x = a.toUcs4();
    const QList<uint> y = b.toUcs4();
    return std::lexicographical_compare(x.cbegin(), x.cend(), y.cbegin(), y.cend());
}

} // namespace

bool groupOrderLess(const QString& a, const QString& b, const QStringList& order)
{
    const auto rank = [&order](const QString& code) {
        const qsizetype index = order.indexOf(code);
        // indexOf gives -1 for an unlisted code, which would sort it first; the list's size puts
        // it behind the last listed one, at 17 for muscleGroupOrder().
        return index < 0 ? order.size() : index;
    };
    const qsizetype ra = rank(a);
    const qsizetype rb = rank(b);
    if (ra != rb)
        return ra < rb;
    // Equal ranks mean the same listed code twice or two unlisted ones; identical codes give
    // false, as a sort comparator must.
    return codePointLess(a, b);
}

QString muscleIconName(const QString& code)
{
    static const QHash<QString, QString> icons{
        {u"ABS"_s, u"icon_abs"_s},
        {u"ABDOMEN"_s, u"icon_abs"_s},
        {u"ANTEBRATE"_s, u"icon_antebrate"_s},
        {u"BACK"_s, u"icon_spate"_s},
        {u"BICEPS"_s, u"icon_biceps"_s},
        {u"CHEST"_s, u"icon_piept"_s},
        {u"GLUTES"_s, u"icon_fesieri"_s},
        {u"FESIERI"_s, u"icon_fesieri"_s},
        {u"CALVES"_s, u"icon_gambe"_s},
        {u"GAMBE"_s, u"icon_gambe"_s},
        {u"CVADRICEPS"_s, u"icon_picioare"_s},
        {u"LEGS"_s, u"icon_picioare"_s},
        {u"SHOULDERS"_s, u"icon_umeri"_s},
        {u"TRAPEZ"_s, u"icon_trapez"_s},
        {u"TRICEPS"_s, u"icon_triceps"_s},
    };
    // "FEMURALI" and "FULL_BODY" have no entry, so the default-constructed empty string comes back
    // for them.
    return icons.value(code);
}

const QHash<QString, QString>& equipmentLabels()
{
    static const QHash<QString, QString> labels{
        {u"Barbell"_s, u"Bară"_s},
        {u"Dumbbell"_s, u"Gantere"_s},
        {u"Cable Machine"_s, u"Cablu"_s},
        {u"Machine"_s, u"Aparat"_s},
        {u"Bodyweight"_s, u"Fără echipament"_s},
        {u"Resistance Band"_s, u"Bandă elastică"_s},
        {u"Smith Machine"_s, u"Smith"_s},
        {u"EZ Bar"_s, u"Bară EZ"_s},
        {u"Exercise Ball"_s, u"Minge fitness"_s},
        {u"Medicine Ball"_s, u"Minge medicale"_s},
        {u"Landmine"_s, u"Landmine"_s},
        {u"Gymnastic Rings"_s, u"Cerc gimnastic"_s},
        {u"Pull-Up Bar"_s, u"Bară tracțiuni"_s},
        {u"Bench"_s, u"Bancă"_s},
        {u"Plyo Box"_s, u"Plyo box"_s},
        {u"Sandbag"_s, u"Sandbag"_s},
        {u"Tire"_s, u"Anvelopă"_s},
        {u"Ski Erg"_s, u"Ski erg"_s},
        {u"Air Bike"_s, u"Bicicletă aer"_s},
        {u"Weight Plate"_s, u"Discuri"_s},
        {u"Parallel Bars"_s, u"Bară paralelă"_s},
        {u"Towel"_s, u"Prosop"_s},
        {u"Weighted Vest"_s, u"Vestă cu greutate"_s},
    };
    return labels;
}

QString equipmentDisplayText(const std::optional<QString>& text)
{
    if (!text)
        return {};
    const QHash<QString, QString>& labels = equipmentLabels();
    QStringList pieces;
    for (const QStringView raw : QStringView(*text).split(u',', Qt::SkipEmptyParts)) {
        // The table's keys have no blanks around them, so the one after a comma must go before the
        // lookup. A piece of blanks alone passes SkipEmptyParts and is dropped below.
        const QStringView piece = trimmedBlanks(raw);
        if (piece.isEmpty())
            continue;
        const QString name = piece.toString();
        // The name is also the fallback, so an unknown one stays as typed: "Barbell, Rope" gives
        // "Bară + Rope".
        pieces << labels.value(name, name);
    }
    return pieces.join(u" + "_s);
}

} // namespace ztl
