/*
 * Turns values into the decisions and texts of the free workout: which type an added exercise
 * gets, what a failure means, how a rest length is written or spoken, and which name to suggest.
 * The functions share no state and can be called in any order; forgetLostWorkout alone has an
 * effect, on the local copy kept in the preferences. Written and spoken rest texts split seconds
 * and minutes by the same tests, so a change to one belongs in the other too.
 */
#include "free_workout/free_workout_logic.h"

#include "api/strings_store.h"
#include "core/formatters.h"
#include "core/interface_language.h"
#include "core/number_text.h"
#include "execution/execution_operations.h"
#include "free_workout/free_session_copy.h"
#include "models/exercise_order.h"

using namespace Qt::StringLiterals;

namespace ztl::free_workout {

qint64 defaultTypeId(const QList<ExerciseTypeModel>& types)
{
    // A type without a code is passed over here, but can still be the fallback when it comes
    // first.
    for (const ExerciseTypeModel& t : types) {
        if (t.code && *t.code == u"STRENGTH")
            return t.id;
    }
    return types.isEmpty() ? 1 : types.first().id;
}

QString actionErrorText(const APIError& error, const QString& operation)
{
    const QString text = error.errorDescription();
    // The suffix brings its own leading space, so the operation is passed without a trailing one.
    if (text.contains(u"Acțiune necunoscută"_s, Qt::CaseInsensitive))
        return operation + localized(u" va fi disponibilă după actualizarea serverului."_s);
    return text;
}

bool isLostWorkout(const APIError& error)
{
    // The phrase is looked for in the payload, not in the text shown to the user. Other wording
    // from the web service would make the loss an ordinary failure.
    return error.kind() == APIError::Kind::Server
           && error.payload().contains(u"Antrenamentul liber nu există"_s, Qt::CaseInsensitive);
}

QString lostWorkoutTitle()
{
    return localized(u"Antrenamentul s-a pierdut pe server"_s);
}

QString lostWorkoutMessage(bool adding)
{
    return localized(u"Serverul nu mai are antrenamentul liber în curs: exercițiile și seriile bifate până acum s-au pierdut."_s)
           + u' ' + (adding ? localized(u"Începi unul nou cu exercițiul ales?"_s) : localized(u"Începi unul nou?"_s));
}

void forgetLostWorkout(Preferences& prefs)
{
    FreeSessionCopy(prefs).clear();
}

QString restChipText(int seconds)
{
    // 45 stays "45s", 90 is no whole minute and stays "90s", 120 becomes "2m".
    if (seconds < 60 || seconds % 60 != 0)
        return QString::number(seconds) + u's';
    return QString::number(seconds / 60) + u'm';
}

QString restDurationText(int seconds)
{
    // Zero is tested first, or it would read "0 sec".
    if (seconds == 0)
        return u"fără pauză"_s;
    if (seconds < 60)
        return QString::number(seconds) + u" sec"_s;
    if (seconds % 60 == 0)
        return QString::number(seconds / 60) + u" min"_s;
    return QString::number(seconds / 60) + u" min "_s + QString::number(seconds % 60) + u" s"_s;
}

namespace {

// Romanian counts from twenty on take "de" ("20 de secunde"), unless their last two digits
// are 1 to 19 ("101 secunde").
bool countTakesDe(qint64 n)
{
    // Without the lower bound 0 would pass, as 0 % 100 is 0. 119 leaves 19 and takes no "de"; 120
    // leaves 20 and does.
    return n >= 20 && (n % 100 == 0 || n % 100 >= 20);
}

QString secondsSpoken(qint64 n)
{
    if (n == 1)
        return localized(u"1 secundă"_s);
    return countTakesDe(n) ? StringsStore::text(u"%lld de secunde"_s, {n}) : StringsStore::text(u"%lld secunde"_s, {n});
}

QString minutesSpoken(qint64 n)
{
    if (n == 1)
        return localized(u"1 minut"_s);
    return countTakesDe(n) ? StringsStore::text(u"%lld de minute"_s, {n}) : StringsStore::text(u"%lld minute"_s, {n});
}

} // namespace

QString restChipSpoken(int seconds)
{
    if (seconds < 60 || seconds % 60 != 0)
        return secondsSpoken(seconds);
    return minutesSpoken(seconds / 60);
}

QString restSpokenText(int seconds)
{
    if (seconds == 0)
        return localized(u"fără pauză"_s);
    if (seconds < 60)
        return secondsSpoken(seconds);
    const QString minutes = minutesSpoken(seconds / 60);
    if (seconds % 60 == 0)
        return minutes;
    // 75 gives one minute and a remainder of 15: "1 minut și 15 secunde".
    return StringsStore::text(u"%@ și %@"_s, {minutes, secondsSpoken(seconds % 60)});
}

std::optional<double> typedWeight(const QString& text)
{
    // The same reading as a ticked set's typed weight, without a target to fall back to.
    return execution::completionFor(SetResult{}, std::nullopt, text).weight;
}

QList<SessionExercise> orderedExercises(const std::optional<Session>& session)
{
    // No session and a session without exercises both give an empty list; the sort works on this
    // copy, not on the session.
    QList<SessionExercise> list = session ? session->exercises.value_or(QList<SessionExercise>{}) : QList<SessionExercise>{};
    sortExercisesByOrder(list);
    return list;
}

QString nameSuggestion(const std::optional<Session>& session)
{
    QStringList labels;
    for (const SessionExercise& ex : orderedExercises(session)) {
        const QString label = muscleGroupName(ex.muscleGroup);
        // Compared by label, so two groups shown under the same label count once. No labels at all
        // give an empty string.
        if (!label.isEmpty() && !labels.contains(label))
            labels.append(label);
    }
    return labels.mid(0, 3).join(u" + "_s);
}

} // namespace ztl::free_workout
