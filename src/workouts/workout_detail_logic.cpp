/*
 * Turns workout records into the texts, order, session window and action flags of the detail
 * screen. The functions keep no state of their own. Where both an opened and a shown record are
 * passed, names and status come from the shown one first and fall back to the opened one. That
 * status then decides the actions, and the partner offer is built on the same decision, so the two
 * agree on when a workout is finished.
 */
#include "workouts/workout_detail_logic.h"

#include "api/strings_store.h"
#include "core/formatters.h"
#include "core/interface_language.h"
#include "core/number_text.h"
#include "models/exercise_order.h"
#include "ui/workout_row_texts.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

// The whole text as a C-locale double; blanks, a decimal comma or trailing characters fail.
std::optional<double> positiveNumber(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const auto v = parseDecimalText(*text);
    if (v && *v > 0)
        return v;
    return std::nullopt;
}

// Blanks and tabs only: a line break inside a name stays.
QString trimmedBlanks(const QString& text)
{
    // The kept part is the half-open range from..to. Text made only of blanks moves from up to the
    // end and gives an empty string.
    qsizetype from = 0, to = text.size();
    while (from < to && (text[from] == u' ' || text[from] == u'\t'))
        ++from;
    while (to > from && (text[to - 1] == u' ' || text[to - 1] == u'\t'))
        --to;
    return text.mid(from, to - from);
}

} // namespace

QString plainNumberText(double value)
{
    if (const auto whole = wholeInt64(value))
        return QString::number(*whole);
    return shortestDoubleText(value);
}

QString exerciseTargetLine(const WorkoutExercise& e)
{
    // Sets and repetitions appear whenever present, even as 0, while the other pieces need a value
    // above zero. Three sets, 45 seconds and a rest of 0 give the sets piece and "45s", with no
    // rest piece.
    QStringList pieces;
    if (e.sets)
        pieces.append(StringsStore::text(u"%lld serii"_s, {*e.sets}));
    if (e.targetReps)
        pieces.append(StringsStore::text(u"%lld repetări"_s, {*e.targetReps}));
    if (const auto w = positiveNumber(e.targetWeight))
        pieces.append(plainNumberText(*w) + u" kg"_s);
    if (e.durationSeconds && *e.durationSeconds > 0)
        pieces.append(QString::number(*e.durationSeconds) + u's');
    if (const auto d = positiveNumber(e.distanceMeters))
        pieces.append(plainNumberText(*d) + u" m"_s);
    if (e.restSeconds && *e.restSeconds > 0)
        pieces.append(StringsStore::text(u"pauză %llds"_s, {*e.restSeconds}));
    return pieces.isEmpty() ? u"—"_s : pieces.join(u" · "_s);
}

QList<WorkoutExercise> orderedExercises(const Workout& workout)
{
    return orderedExercises(workout.exercises.value_or(QList<WorkoutExercise>{}));
}

QList<WorkoutExercise> orderedExercises(QList<WorkoutExercise> list)
{
    // Lines come in order: the record's list is shared, not copied (100,000 lines are ~70 MB).
    const auto byOrder = [](const WorkoutExercise& a, const WorkoutExercise& b) {
        return a.exerciseOrder.value_or(0) < b.exerciseOrder.value_or(0);
    };
    // Equal orders count as sorted, so ties alone never start a sort. Orders 2, absent, 1 compare
    // as 2, 0, 1 and are sorted to absent, 1, 2. The const iterators keep the check from detaching
    // the shared list.
    if (!std::is_sorted(list.cbegin(), list.cend(), byOrder))
        sortExercisesByOrder(list);
    return list;
}

std::optional<QString> headerTimeText(const std::optional<QString>& workoutTime)
{
    // "18:30:00" gives "· 18:30", while "8:30" has four characters and gives nothing. Only the
    // length is checked.
    if (!workoutTime || workoutTime->size() < 5)
        return std::nullopt;
    return u"· "_s + workoutTime->left(5);
}

QString displayTitle(const Workout& workout)
{
    // A bar's line at most: the record keeps the whole title.
    if (workout.title && !workout.title->isEmpty())
        return clippedText(*workout.title, kRowTextChars);
    return localized(u"Antrenament"_s);
}

std::optional<QString> clientFullName(const Workout& opened, const Workout& shown)
{
    // The fallback is per name and depends on presence: an empty first name in the shown record
    // still wins over the opened one. With "Ana" as last name the joined " Ana" is trimmed to
    // "Ana".
    const auto first = shown.firstName ? shown.firstName : opened.firstName;
    const auto last = shown.lastName ? shown.lastName : opened.lastName;
    if (!first || !last)
        return std::nullopt;
    const QString name = trimmedBlanks(*first + u' ' + *last);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> shownStatus(const Workout& opened, const Workout& shown)
{
    return shown.status ? shown.status : opened.status;
}

std::optional<SessionWindow> caloriesWindow(const Workout& shown)
{
    const auto start = parseServerDate(shown.sessionStart);
    auto finish = parseServerDate(shown.sessionFinish);
    // A finish that parses wins over totalSeconds. Without one, a start at 10:00 and 2700 seconds
    // give a finish at 10:45.
    if (!finish && start && shown.totalSeconds)
        finish = start->addSecs(*shown.totalSeconds);
    if (!start || !finish || *finish <= *start)
        return std::nullopt;
    // The division drops the fraction, so a session of 299.9 s counts as 299 and falls below the
    // limit.
    const qint64 seconds = start->msecsTo(*finish) / 1000;
    if (seconds < 300)
        return std::nullopt;
    return SessionWindow{*start, *finish, seconds};
}

DetailActions detailActions(const Workout& opened, const Workout& shown, const DetailRole& role)
{
    DetailActions a;
    const auto status = shownStatus(opened, shown);
    // An absent status equals neither text compared here, so such a workout is treated as not
    // finished and not running. The early return leaves the other actions off for a finished one.
    if (status == u"COMPLETED") {
        a.finished = true;
        a.repeat = role.solo;
        return a;
    }
    a.start = role.clientSide;
    a.continues = a.start && status == u"IN_PROGRESS";
    a.coachMode = role.admin && opened.clientID.has_value();
    a.edit = role.admin || role.solo;
    // For a solo client-side user with a running workout, start, continues and edit are true and
    // editEnabled is false: the entry stays visible but cannot be pressed.
    a.editEnabled = a.edit && status != u"IN_PROGRESS";
    return a;
}

bool detailOffersPartner(const Workout& opened, const Workout& shown, const DetailRole& role)
{
    return role.clientSide && !shown.trainerID && !detailActions(opened, shown, role).finished;
}

} // namespace ztl
