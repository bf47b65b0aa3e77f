#pragma once

#include "models/workout.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace ztl {

// What a workout row says, without drawing: the texts that lists search and sort by too.

// The title, or "Antrenament" when it is absent or empty (shown verbatim, like the title).
QString workoutRowTitle(const Workout& workout);

// Texts from the server can be megabytes long; a row shows a line of them at most, a tooltip a
// paragraph. What is measured or laid out is cut to these many characters.
inline constexpr qsizetype kRowTextChars = 1024;
inline constexpr qsizetype kTooltipTextChars = 2000;
// The text itself when it has at most `maxChars` characters, else its first ones (a surrogate
// pair kept whole) and "…".
QString clippedText(const QString& text, qsizetype maxChars);
// The "SOLO" mark: only when the caller asks for the source and the workout has no trainer.
bool workoutRowShowsSolo(const Workout& workout, bool showSource);
// " · 18:05–19:10", " · 18:05–", " · –19:10" or empty: the hours and minutes (characters 12
// to 16) of each session time that has at least 16 characters.
QString workoutSessionRange(const Workout& workout);
// displayFullDate of the date, then " · " and the planned time's first five characters when
// there is no session range and the time has five or more, then the session range.
QString workoutDateLine(const Workout& workout);
// The parts of workedGroups split at ",", empty parts dropped, not trimmed, in order; of a text
// longer than a row can show, the parts of its first kRowTextChars characters.
QStringList workoutMuscleGroupParts(const Workout& workout);
// "First Last" trimmed of blanks and tabs, only when both names are present and that leaves
// something.
std::optional<QString> workoutClientName(const Workout& workout);
// What a row shows beside its title, for the screen reader: the date line, the client, the
// status badge's label, the session's figures ("Durată 52 min") and the muscle groups, those
// present, joined by ", ".
QString workoutRowDescription(const Workout& workout);

} // namespace ztl
