#pragma once

#include "models/library_exercise.h"
#include "models/workout.h"
#include "models/workout_copy.h"

#include <QDate>
#include <QJsonObject>
#include <QStringList>
#include <QUuid>

#include <optional>

// The workout builder's data work: its editable lines, the JSON they become, and the reading
// back of a stored workout. No widgets, no requests.
namespace ztl {

// One exercise line of the builder. Every number is kept as the text typed and read only
// when the workout is sent.
struct BuilderItem {
    QUuid id = QUuid::createUuid();
    std::optional<LibraryExercise> exercise;
    qint64 typeID = 0;
    QString sets = QStringLiteral("3");
    QString reps = QStringLiteral("10");
    QString weight;
    QString duration;
    QString distance;
    QString rest = QStringLiteral("90");
    QString notes;
    QString tempo;
    bool weightProg = false;
    QStringList setWeights;
    bool repsProg = false;
    QStringList setReps;
    bool advOpen = false;

    // Holds a typed count of sets at this bound: a huge count would build that many per-set
    // fields and array entries.
    static constexpr qint64 maxSets = 100;

    // The typed count when it reads as an integer of at least 1 (at most maxSets), else 1.
    int setCount() const;
    // Exactly `count` texts: the list's first entries, then `fill` for the missing ones.
    static QStringList perSetValues(const QStringList& list, int count, const QString& fill);
    // The line object sent inside `exercises`; nothing for a line without an exercise.
    std::optional<QJsonObject> payload() const;
    // "Opțiuni avansate (activate)": a progression on, or a tempo typed.
    bool advancedInUse() const;
};

// Where the exercise picker puts its pick: -1 appends a new line, 0 or more replaces the
// exercise of that line.
struct PickerTarget {
    static constexpr int newLine = -1;
    int id = newLine;
};

// The first type whose code is exactly "STRENGTH", else the first type, else 0.
qint64 defaultTypeID(const QList<ExerciseTypeModel>& types);

// What the builder's form holds of the workout itself.
struct WorkoutDraft {
    qint64 clientID = 0;
    QString title;
    QString notes;
    QDate date;
    bool includeTime = false;
    QString timeSlot = QStringLiteral("18:00");
    std::optional<qint64> editWorkoutID;
};

// The body of workout_create (no `id`) and workout_update (with `id`). The date is the local
// calendar day in ASCII digits, whatever the regional settings.
QJsonObject workoutPayload(const WorkoutDraft& draft, const QList<BuilderItem>& items);

// "yyyy-MM-dd" of a day, Gregorian and ASCII whatever the locale.
QString wireDate(QDate date);

// A stored line read back into a new builder line against the loaded library and types.
BuilderItem readBackLine(const WorkoutExercise& stored, const QList<LibraryExercise>& library,
                         const QList<ExerciseTypeModel>& types);

// A stored per-set text (a JSON array of numbers and nulls) as line texts; anything that is
// not such an array gives an empty list.
QStringList parseSetValueList(const std::optional<QString>& text);

// The half-hour slot at or below an "HH:mm" text.
QString snapTimeSlot(const QString& text);
// The 48 half-hour slots of a day, "00:00" to "23:30".
const QStringList& timeSlots();

// Per-set editing of one line (the weight or the repetitions progression).
enum class Progression { Weights, Reps };

// Turns the progression on; a list shorter than the set count is replaced by copies of the
// common value.
void turnProgressionOn(BuilderItem& item, Progression which);
// Entry k (0-based) of the per-set list, or the empty text.
QString perSetText(const BuilderItem& item, Progression which, int k);
// Writes entry k, first filling the list up to the set count with the common value.
void setPerSetText(BuilderItem& item, Progression which, int k, const QString& text);

// Which fields a line's card shows for its type (no type: sets, reps, weight and rest on,
// duration and distance off).
struct LineFields {
    bool setsRow = true;
    bool reps = true;
    bool weightRow = true;
    bool rest = true;
    bool durationRow = false;
    bool distance = false;
    bool weightMode = true;
    bool repsMode = true;
};
LineFields lineFields(const ExerciseTypeModel* type);
const ExerciseTypeModel* typeOf(const QList<ExerciseTypeModel>& types, qint64 typeID);

} // namespace ztl
