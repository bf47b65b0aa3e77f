#include "free_workout/free_workout_logic.h"

#include "core/formatters.h"
#include "core/interface_language.h"
#include "core/number_text.h"
#include "execution/execution_operations.h"
#include "models/exercise_order.h"

using namespace Qt::StringLiterals;

namespace ztl::free_workout {

qint64 defaultTypeId(const QList<ExerciseTypeModel>& types)
{
    for (const ExerciseTypeModel& t : types) {
        if (t.code && *t.code == u"STRENGTH")
            return t.id;
    }
    return types.isEmpty() ? 1 : types.first().id;
}

QString actionErrorText(const APIError& error, const QString& operation)
{
    const QString text = error.errorDescription();
    if (text.contains(u"Acțiune necunoscută"_s, Qt::CaseInsensitive))
        return operation + localized(u" va fi disponibilă după actualizarea serverului."_s);
    return text;
}

bool isLostWorkout(const APIError& error)
{
    return error.kind() == APIError::Kind::Server
           && error.payload().contains(u"Antrenamentul liber nu există"_s, Qt::CaseInsensitive);
}

QString restChipText(int seconds)
{
    if (seconds < 60 || seconds % 60 != 0)
        return QString::number(seconds) + u's';
    return QString::number(seconds / 60) + u'm';
}

QString restDurationText(int seconds)
{
    if (seconds == 0)
        return u"fără pauză"_s;
    if (seconds < 60)
        return QString::number(seconds) + u" sec"_s;
    if (seconds % 60 == 0)
        return QString::number(seconds / 60) + u" min"_s;
    return QString::number(seconds / 60) + u" min "_s + QString::number(seconds % 60) + u" s"_s;
}

std::optional<double> typedWeight(const QString& text)
{
    // The same reading as a ticked set's typed weight, without a target to fall back to.
    return execution::completionFor(SetResult{}, std::nullopt, text).weight;
}

QList<SessionExercise> orderedExercises(const std::optional<Session>& session)
{
    QList<SessionExercise> list = session ? session->exercises.value_or(QList<SessionExercise>{}) : QList<SessionExercise>{};
    sortExercisesByOrder(list);
    return list;
}

QString nameSuggestion(const std::optional<Session>& session)
{
    QStringList labels;
    for (const SessionExercise& ex : orderedExercises(session)) {
        const QString label = muscleGroupName(ex.muscleGroup);
        if (!label.isEmpty() && !labels.contains(label))
            labels.append(label);
    }
    return labels.mid(0, 3).join(u" + "_s);
}

} // namespace ztl::free_workout
