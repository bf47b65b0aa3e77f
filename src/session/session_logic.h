#pragma once

#include "models/library_exercise.h"
#include "models/session.h"
#include "platform/health_kit_manager.h" // estimateWorkoutKcal

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

// What the session screens compute from a Session, without widgets: the set texts, the
// next-set hint, the header counts and the summary figures.
namespace ztl {

class Clock;

// The texts typed for one set, exactly as typed; absent until the field is first edited.
struct SetInput {
    std::optional<QString> reps;
    std::optional<QString> weight;
    bool operator==(const SetInput&) const = default;
};
using SetInputs = QHash<qint64, SetInput>;

// Ascending by setNumber (absent counts 0), stable.
void sortSetsBySetNumber(QList<SetResult>& sets);
bool setsInOrder(const QList<SetResult>& sets);
QList<SessionExercise> sortedExercises(const Session& session);

// "țintă 50 kg × 10", "țintă 45s 200 m", "țintă —".
QString targetSummary(const SetResult& set, const SessionExercise& ex);
// "52.5 kg × 8", "× 15", "60 kg", "finalizat".
QString actualSummary(const SetResult& set);

// Which input fields a pending set shows, and the second field's unit.
struct SetFields {
    bool weight = false;
    bool second = false;
    QString secondUnit; // "rep", "sec" or "m"
};
SetFields setFields(const SessionExercise& ex);

// The value suggestion for a set: the previous completed set of this session, else last
// time's set, else the target.
SetInput suggestedSetInput(const SetResult& set, const SessionExercise& ex);
// The first set not completed, in the order the screen shows them: exercises by their order,
// sets by their number. Nothing when every set is done.
struct NextSet {
    SessionExercise exercise;
    SetResult set;
};
std::optional<NextSet> nextOpenSet(const Session& session);
// "Următoarea: Genuflexiuni · seria 3 · 60 kg × 8", or nothing when every set is done.
std::optional<QString> nextSetSummary(const Session& session, const SetInputs& inputs);

// The typed texts an unticked set gets back: its reps, and its weight as the shortest text that
// reads back as the recorded number (empty for none or for 0 and below), so a tick again sends
// what was recorded.
SetInput inputFromRecorded(const SetResult& set);

// The rest a tick starts: the exercise's rest seconds when it rests at all and they are at
// least 1 (beyond an int's range: the longest), else 0 for none.
int restAfterTick(const SessionExercise& ex);

// The header card's counts: "7/20", the volume, the number of exercises.
struct HeaderCounts {
    QString sets;
    QString volume;
    QString exercises;
    double progress = 0; // completed / total, 0 without sets
    bool operator==(const HeaderCounts&) const = default;
};
HeaderCounts headerCounts(const Session& session);

// What the screens read of a session at each change, worked out in one pass over its sets, so
// that a long session's can be prepared on the worker that decoded it and the screen's share is
// what it shows.
struct SessionDigest {
    // The exercises as the screen shows them (by their order), each with its sets by number.
    QList<SessionExercise> order;
    // Per exercise of `order`: a hash of its set ids in order, so a change of shape is found
    // without going over the sets.
    std::vector<quint64> setIDsHash;
    // Per exercise of `order`: whether its record mark shows (beatsBest).
    std::vector<bool> records;
    // Per exercise of `order`: kilograms lifted in its completed sets (Session::completedVolume).
    std::vector<double> volumes;
    qint64 completed = 0;
    qint64 total = 0;
    HeaderCounts header;
    // The first set not done, in `order`; -1 when every set is done.
    int nextCard = -1;
    qsizetype nextSet = -1;
};
SessionDigest digestSession(const Session& session);
// Counts, order and next set of the digest, as the functions over the session give them.
std::optional<NextSet> nextOpenSet(const SessionDigest& digest);
std::optional<QString> nextSetSummary(const SessionDigest& digest, const SetInputs& inputs);

// Changes the set of this id in the session and in its digest alike (a tick answered): the sets
// the two share are not copied, and only that exercise's sets are gone over. False when no set
// has the id.
bool changeSet(Session& session, SessionDigest& digest, qint64 setID, const std::function<void(SetResult&)>& change);

// A session with its digest, worked out where it was decoded: a long session is taken in by
// moving these, without a pass over its sets on the main thread.
struct PreparedSession {
    Session session;
    SessionDigest digest;

    static PreparedSession of(Session session);
    // A session_get reply or a stored copy, decoded and digested (on the worker of a long reply).
    static Decoded<PreparedSession> fromBytes(const QByteArray& bytes);
    static Decoded<PreparedSession> fromJson(const QJsonValue& v);
};
// The session's exercises named as the library names them (LibraryExercise::displayName), in
// the session and its digest alike, so every screen gives an exercise the library's one name;
// an exercise the library lacks keeps the session's name.
void nameAsLibrary(PreparedSession& prepared, const QList<LibraryExercise>& library);
QString coachNote(const std::optional<QString>& clientName);

// What a set row or an exercise header keeps of its exercise: all but its sets. Kept sets would
// share the session's list, and a tick changing one set in place would have to copy all of them.
SessionExercise withoutSets(const SessionExercise& ex);

// Whether the record mark shows: this session's heaviest beats a known best.
bool beatsBest(const SessionExercise& ex);

// The exercise that holds the set of this id, and the set through `set`; null when none does.
const SessionExercise* exerciseOfSet(const std::optional<Session>& session, qint64 setID, const SetResult** set);

// The finish button: finishing needs a confirmation unless every set of a session with sets is
// done.
bool finishNeedsConfirmation(const std::optional<Session>& session);

// After the server accepted a session's completion: the session into the health store when
// there is one and it is connected (start: the session's start, else now; end: start plus its
// duration, else now). Nothing waits for it or hears of it.
void exportSessionToHealth(HealthKitManager& health, const Clock& clock, const Session& session);

// One tile of the summary.
struct SummaryTile {
    QString symbol;
    QString value;
    QString label;
};
struct Calories {
    qint64 value = 0;
    bool estimated = false;
};
QList<SummaryTile> summaryTiles(const std::optional<Session>& session, qint64 durationSeconds, qint64 pauseSeconds,
                                std::optional<qint64> avgHeartRate, std::optional<Calories> calories);
// One row of the records section: name, "82.5 kg", "(+2.5)" or empty.
struct RecordRow {
    QString name;
    QString weight;
    QString gain;
};
QList<RecordRow> recordRows(const Session& session);

} // namespace ztl
