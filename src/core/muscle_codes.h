#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The muscle-group and equipment vocabulary of the exercise screens.
namespace ztl {

// A muscle group the personal exercise form offers, with its Romanian picker label.
struct MuscleCode {
    QString code;
    QString label;

    // The 13 selectable groups in picker order.
    static const QList<MuscleCode>& all();
    // A selectable code as is, an alias ("LEGS", "CALVES", "ABDOMEN", "FESIERI") as its
    // selectable code, anything else (also other case or blanks) as nothing.
    static std::optional<QString> normalize(const std::optional<QString>& text);
};

// Display order of muscle-group cards: the selectable codes and the aliases beside them.
const QStringList& muscleGroupOrder();

// Codes by their first position in `order`; unlisted codes after all listed ones, among
// themselves (and for equal codes) in code-point order.
bool groupOrderLess(const QString& a, const QString& b, const QStringList& order);

// The picture asset of a group card, or the empty text when the group has none.
QString muscleIconName(const QString& code);

// English equipment names to their Romanian display texts.
const QHash<QString, QString>& equipmentLabels();

// A comma-separated equipment text with each known name translated, joined by " + "
// ("Barbell, Bench" gives "Bară + Bancă"); empty pieces are dropped.
QString equipmentDisplayText(const std::optional<QString>& text);

} // namespace ztl
