#pragma once

#include "api/api_error.h"
#include "session/session_logic.h"
#include "models/library_exercise.h"
#include "models/session.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

// What the free workout decides from values, without widgets.
namespace ztl {
class Preferences;
}

namespace ztl::free_workout {

// The type an added exercise gets: the first "STRENGTH" (exact), else the first type, else 1.
qint64 defaultTypeId(const QList<ExerciseTypeModel>& types);

// The text of a failed action: the failure's own, unless the web service does not know the
// action yet ("Acțiune necunoscută"), which names the operation instead.
QString actionErrorText(const APIError& error, const QString& operation);

// Whether a failure of free_add_exercise says the web service lost the free workout.
bool isLostWorkout(const APIError& error);
// What a screen tells when the web service no longer has the running free workout; `adding`:
// an exercise waits to start the new one.
QString lostWorkoutTitle();
QString lostWorkoutMessage(bool adding);
// Lets the local copy of a free workout the web service lost go, from whichever screen told it.
void forgetLostWorkout(Preferences& prefs);

// The add-exercise sheet's rest: presets, their chips and the text of a length.
inline constexpr std::array<int, 6> restPresets{30, 45, 60, 90, 120, 180};
QString restChipText(int seconds);    // "30s", "1m", "90s"
QString restDurationText(int seconds); // "fără pauză", "45 sec", "1 min", "1 min 15 s"
// The same as a screen reader should say them, in words: a chip "1 minut", "90 de secunde"; a
// length "1 minut și 15 secunde".
QString restChipSpoken(int seconds);
QString restSpokenText(int seconds);

// A weight as typed in the sheet: "," read as ".", blanks and tabs around it ignored, then a
// finite plain decimal, or nothing.
std::optional<double> typedWeight(const QString& text);

// Up to three muscle-group labels of the session's exercises in order, without repeats,
// joined by " + ".
QString nameSuggestion(const std::optional<Session>& session);

// The session's exercises in exerciseOrder (absent counts 0, stable).
QList<SessionExercise> orderedExercises(const std::optional<Session>& session);

} // namespace ztl::free_workout
