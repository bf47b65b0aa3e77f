#pragma once

#include "models/workout.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// What the workout detail computes from its records, without widgets: the exercise order and
// target lines, the names and titles it shows or hands on, the session's length for its
// calories, and which actions the signed-in role gets.
namespace ztl {

// A decimal that already parsed: whole values within 64 bits as integer digits ("60"), else the
// shortest text that reads back as the same number ("22.5", "0.75").
QString plainNumberText(double value);

// "4 serii · 10 repetări · 62.5 kg · pauză 90s"; "—" when the line has none of its pieces.
QString exerciseTargetLine(const WorkoutExercise& exercise);

// By exerciseOrder (absent counts 0), ties in the order received; shown numbered from 1.
QList<WorkoutExercise> orderedExercises(const Workout& workout);
QList<WorkoutExercise> orderedExercises(QList<WorkoutExercise> exercises);

// "· 18:30" from a time of at least five characters, else nothing.
std::optional<QString> headerTimeText(const std::optional<QString>& workoutTime);

// The record's title cut to a line's worth (kRowTextChars), or "Antrenament" when it has none.
QString displayTitle(const Workout& workout);

// "First Last" from the shown record's names, else the opened one's, each name taken as a whole;
// nothing when either name is missing or the joined text is blank.
std::optional<QString> clientFullName(const Workout& opened, const Workout& shown);

// The shown record's status, else the opened one's.
std::optional<QString> shownStatus(const Workout& opened, const Workout& shown);

// Whole seconds of the record's session when it lasted at least 300 s: from its start to its
// finish, or to start + totalSeconds when it has no finish.
struct SessionWindow {
    QDateTime start;
    QDateTime finish;
    qint64 seconds = 0;
};
std::optional<SessionWindow> caloriesWindow(const Workout& shown);

// The signed-in role as the detail's actions read it.
struct DetailRole {
    bool clientSide = false;
    bool solo = false;
    bool admin = false;
};

// What the action bar offers for a role and a workout.
struct DetailActions {
    bool finished = false;      // the finished label instead of the action list
    bool repeat = false;        // "Repetă azi" under the label
    bool start = false;         // start or continue
    bool continues = false;     // the start entry reads "Continuă antrenamentul"
    bool coachMode = false;
    bool edit = false;
    bool editEnabled = false;   // not while the workout runs
    bool operator==(const DetailActions&) const = default;
};
DetailActions detailActions(const Workout& opened, const Workout& shown, const DetailRole& role);
// "Antrenează-te cu un partener" in the action list: a client-side user's own workout (no trainer).
bool detailOffersPartner(const Workout& opened, const Workout& shown, const DetailRole& role);

} // namespace ztl
