/*
 * Builds the texts of a workout row from the workout's optional fields, without any drawing, so
 * that painting, searching and the screen reader share one wording. Absent fields drop out of the
 * result together with their separators. The length limits are applied here too, since the
 * server's texts may be far longer than a row can show.
 */
#include "ui/workout_row_texts.h"

#include "core/formatters.h"
#include "core/text.h"
#include "ui/session_stats_bar.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

const QString kMiddleDot = u" \u00B7 "_s;
const QString kEnDash = u"\u2013"_s;

std::optional<QString> clockPart(const std::optional<QString>& sessionTime)
{
    if (!sessionTime || sessionTime->size() < 16)
        return std::nullopt;
    // In "yyyy-MM-dd 18:05:00" the five characters from index 11 are "18:05". Only the length is
    // checked, not the characters.
    return sessionTime->mid(11, 5);
}

} // namespace

QString workoutRowTitle(const Workout& workout)
{
    if (workout.title && !workout.title->isEmpty())
        return *workout.title;
    return u"Antrenament"_s;
}

// The ellipsis counts towards the limit: "abcdefg" cut to 5 becomes "abcd…".
QString clippedText(const QString& text, qsizetype maxChars)
{
    if (text.size() <= maxChars)
        return text;
    qsizetype cut = std::max<qsizetype>(0, maxChars - 1);
    // A cut right after a high surrogate would leave half a character, so it moves back by one.
    if (cut > 0 && text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + u'…';
}

bool workoutRowShowsSolo(const Workout& workout, bool showSource)
{
    return showSource && !workout.trainerID;
}

QString workoutSessionRange(const Workout& workout)
{
    const auto start = clockPart(workout.sessionStart);
    const auto finish = clockPart(workout.sessionFinish);
    if (start && finish)
        return kMiddleDot + *start + kEnDash + *finish;
    if (start)
        return kMiddleDot + *start + kEnDash;
    if (finish)
        return kMiddleDot + kEnDash + *finish;
    return {};
}

QString workoutDateLine(const Workout& workout)
{
    const QString range = workoutSessionRange(workout);
    QString planned;
    // The planned time gives way to the session's times as soon as either of them is known.
    if (range.isEmpty() && workout.workoutTime && workout.workoutTime->size() >= 5)
        planned = kMiddleDot + workout.workoutTime->left(5);
    return displayFullDate(workout.workoutDate) + planned + range;
}

QStringList workoutMuscleGroupParts(const Workout& workout)
{
    if (!workout.workedGroups)
        return {};
    QStringList parts;
    // The text is cut before it is split, so the last part of an overlong text may be an
    // incomplete code. The parts are views into the workout's string and are copied for the list.
    for (const QStringView part : QStringView(*workout.workedGroups).left(kRowTextChars).split(u',', Qt::SkipEmptyParts))
        parts.append(part.toString());
    return parts;
}

std::optional<QString> workoutClientName(const Workout& workout)
{
    if (!workout.firstName || !workout.lastName)
        return std::nullopt;
    // Kept in a variable because the trimmed name below is only a view into it.
    const QString joined = *workout.firstName + u' ' + *workout.lastName;
    const QStringView name = trimmedBlanks(joined);
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name.toString());
}

QString workoutRowDescription(const Workout& workout)
{
    QStringList parts{workoutDateLine(workout)};
    if (const auto client = workoutClientName(workout))
        parts.append(clippedText(*client, kRowTextChars));
    if (const QString status = workoutStatusLabel(workout.status); !status.isEmpty())
        parts.append(status);
    for (const SessionStatCell& cell : sessionStatCells(workout))
        parts.append(cell.label + u' ' + cell.value);
    // The groups as the row's chips name them, not the codes the service sends.
    for (const QString& group : workoutMuscleGroupParts(workout))
        parts.append(muscleGroupName(group));
    return parts.join(u", "_s);
}

} // namespace ztl
