/*
 * Turns the exercise library, a search text and a muscle code into the flat list of rows the
 * picker shows. The functions in chooser hold no state: they filter, split own exercises from
 * library ones, group the latter and lay everything out as headers and items. The controller keeps
 * the inputs, and each of its setters ends in update, which works the rows out again from the full
 * library, hands them to the model and then emits changed.
 */
#include "planning/filtered_exercise_picker_controller.h"

#include "core/formatters.h"
#include "core/interface_language.h"
#include "exercises/exercise_operations.h"
#include "services/services.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ztl {

namespace chooser {

QList<LibraryExercise> filtered(const QList<LibraryExercise>& exercises, const QString& search,
                                const std::optional<QString>& muscle)
{
    QList<LibraryExercise> out;
    for (const LibraryExercise& e : exercises) {
        // With a muscle chosen, an exercise that has no muscle group differs from it and is left
        // out too.
        if (muscle && e.muscleGroup != muscle)
            continue;
        if (!search.isEmpty() && !e.displayName().contains(search, Qt::CaseInsensitive))
            continue;
        out.append(e);
    }
    return out;
}

QList<LibraryExercise> ownExercises(const QList<LibraryExercise>& filtered)
{
    QList<LibraryExercise> out;
    std::copy_if(filtered.begin(), filtered.end(), std::back_inserter(out),
                 [](const LibraryExercise& e) { return e.userId.has_value(); });
    return out;
}

// Sorts by the raw key, not by the title shown, so the order of the groups doesn't follow the
// translated labels.
QList<std::pair<QString, QList<LibraryExercise>>> libraryGroups(const QList<LibraryExercise>& filtered)
{
    QList<LibraryExercise> library;
    std::copy_if(filtered.begin(), filtered.end(), std::back_inserter(library),
                 [](const LibraryExercise& e) { return !e.userId.has_value(); });
    const auto groups = groupExercisesByMuscleOrOther(library);
    QStringList keys = groups.keys();
    std::sort(keys.begin(), keys.end());
    QList<std::pair<QString, QList<LibraryExercise>>> out;
    out.reserve(keys.size());
    for (const QString& key : std::as_const(keys))
        out.append({key, groups.value(key)});
    return out;
}

// Exercises without a group add no code, so they have no chip of their own and are listed only
// while no muscle is chosen.
QStringList muscleCodes(const QList<LibraryExercise>& exercises)
{
    QStringList codes;
    for (const LibraryExercise& e : exercises) {
        if (e.muscleGroup)
            codes.append(*e.muscleGroup);
    }
    std::sort(codes.begin(), codes.end());
    // unique drops only neighbouring repeats, hence the sort before it: b, a, b becomes a, b, b
    // and then a, b.
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

QString groupTitle(const QString& key)
{
    return muscleGroupName(key).toUpper();
}

QString ownSubtitle(const LibraryExercise& e)
{
    return localized(u"al tău"_s) + u" · "_s + muscleGroupName(e.muscleGroup);
}

// Two own exercises and three library ones in two groups give 1 + 2 + 2 + 3 = 8 rows. The key
// prefixes keep sections apart: an own and a library exercise with id 7 are o:7 and l:7, and a
// group named own is g:own.
QList<ChooserRow> rows(const QList<LibraryExercise>& filtered)
{
    using Kind = ChooserRow::Kind;
    QList<ChooserRow> out;
    const QList<LibraryExercise> own = ownExercises(filtered);
    if (!own.isEmpty()) {
        out.append({Kind::Header, localized(u"Exercițiile mele"_s), {}, std::nullopt, u"own"_s});
        for (const LibraryExercise& e : own)
            out.append({Kind::Own, e.displayName(), ownSubtitle(e), e, u"o:"_s + QString::number(e.id)});
    }
    const auto groups = libraryGroups(filtered);
    // Looks at the library part alone, so the text can also stand below matching own exercises.
    if (groups.isEmpty())
        out.append({Kind::NoMatch, localized(u"Nicio potrivire."_s), {}, std::nullopt, u"none"_s});
    for (const auto& [key, items] : groups) {
        out.append({Kind::Header, groupTitle(key), {}, std::nullopt, u"g:"_s + key});
        for (const LibraryExercise& e : items)
            out.append({Kind::Library, e.displayName(), {}, e, u"l:"_s + QString::number(e.id)});
    }
    return out;
}

} // namespace chooser

int ChooserListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ChooserListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.model() != this || index.row() >= m_rows.size())
        return {};
    const ChooserRow& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole: return row.text;
    // Sent as an int, which the delegate casts back to the kind.
    case KindRole: return int(row.kind);
    case SubtitleRole: return row.subtitle;
    default: return {};
    }
}

// Gives updateRows the key that identifies a row and the test for equal content.
void ChooserListModel::setRows(QList<ChooserRow> rows)
{
    updateRows(m_rows, std::move(rows), [](const ChooserRow& r) { return r.key; },
               [](const ChooserRow& a, const ChooserRow& b) { return a == b; });
}

ExercisePickerController::ExercisePickerController(Services& services, QList<LibraryExercise> exercises, QObject* parent)
    : QObject(parent), m_services(services), m_model(this)
{
    // Fills the model during construction; the changed signal this emits comes before anyone can
    // connect to it.
    setExercises(std::move(exercises));
}

void ExercisePickerController::setExercises(QList<LibraryExercise> exercises)
{
    m_state.exercises = std::move(exercises);
    // Taken from the whole library rather than the filtered rows, so the set of chips stays the
    // same while the user types or picks a muscle. It reads the stored list, as the parameter has
    // been moved from.
    m_state.muscleCodes = chooser::muscleCodes(m_state.exercises);
    update();
}

void ExercisePickerController::setSearch(const QString& search)
{
    m_state.search = search;
    update();
}

// Updates even when the code is the one already chosen: the clicked chip has toggled itself, and
// only the changed signal gets it checked again.
void ExercisePickerController::setMuscle(const std::optional<QString>& code)
{
    m_state.muscle = code;
    update();
}

// Leaves the list alone; the exercise disappears when setExercises brings a library without it.
void ExercisePickerController::deleteExercise(const LibraryExercise& exercise)
{
    // Any outcome reloads: a failed delete shows only as the exercise still being listed.
    customExerciseDelete(m_services.api, exercise.id, IdEncoding::Text, this,
                         [this](const ChangeResult&) { emit libraryChanged(); });
}

void ExercisePickerController::update()
{
    // The model is filled before changed goes out, so listeners find rows and state in agreement.
    m_model.setRows(chooser::rows(chooser::filtered(m_state.exercises, m_state.search, m_state.muscle)));
    emit changed();
}

} // namespace ztl
