/*
 * Derives from a session what its screens show: set summaries, suggested input, the next open set,
 * header counts, record marks and summary tiles. digestSession walks the session once and stores
 * the results beside the exercises in order; changeSet then alters one set in both the session and
 * the digest and corrects just the figures that depend on it. The session and the digest may share
 * Qt list storage, so much of the code reads through const access and writes late, as a write
 * through a shared list copies it. The digest overloads rely on digest and session having been
 * changed together.
 */
#include "session/session_logic.h"

#include "api/strings_store.h"
#include "core/formatters.h"
#include "core/interface_language.h"
#include "core/number_text.h"
#include "models/exercise_order.h"
#include "platform/clock.h"
#include "services/exercise_library.h"

#include <QStringList>

#include <algorithm>
#include <functional>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

std::optional<double> numberOf(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    return parseDecimalText(*text);
}

// Zero, negative, absent and unparsable weights all give nothing, so a suggestion leaves the
// weight out instead of offering 0.
std::optional<QString> positiveWeightText(const std::optional<QString>& text)
{
    const auto w = numberOf(text);
    if (w && *w > 0)
        return formatDecimal(*w);
    return std::nullopt;
}

std::optional<QString> intText(std::optional<qint64> v)
{
    return v ? std::optional<QString>(QString::number(*v)) : std::nullopt;
}

} // namespace

namespace {

// A set without a number counts as 0 and so comes before the numbered ones from 1 up.
bool setBefore(const SetResult& a, const SetResult& b)
{
    return a.setNumber.value_or(0) < b.setNumber.value_or(0);
}

} // namespace

// Reads through const iterators, so asking about the order does not detach a shared list.
bool setsInOrder(const QList<SetResult>& sets)
{
    return std::is_sorted(sets.cbegin(), sets.cend(), setBefore);
}

void sortSetsBySetNumber(QList<SetResult>& sets)
{
    // Sets mostly come in order: a list shared with the session stays shared then.
    if (setsInOrder(sets))
        return;
    // Stable, so sets with equal or missing numbers keep the order they came in. The non-const
    // begin() detaches the list here, leaving other holders' order as it was.
    std::stable_sort(sets.begin(), sets.end(), setBefore);
}

// When the exercises are already in order, the result still shares the session's storage;
// changeSet detects that sharing by comparing data pointers.
QList<SessionExercise> sortedExercises(const Session& session)
{
    QList<SessionExercise> list = session.exercises.value_or(QList<SessionExercise>{});
    // Exercises mostly come in order too: sorting would copy every one of them.
    const auto before = [](const SessionExercise& a, const SessionExercise& b) {
        return a.exerciseOrder.value_or(0) < b.exerciseOrder.value_or(0);
    };
    if (!std::is_sorted(std::as_const(list).cbegin(), std::as_const(list).cend(), before))
        sortExercisesByOrder(list);
    return list;
}

QString targetSummary(const SetResult& set, const SessionExercise& ex)
{
    QStringList parts;
    const auto weight = numberOf(set.targetWeight);
    // A target weight on an exercise that doesn't use weight is ignored, and so does not hold back
    // the duration and distance below.
    const bool weightPart = weight && *weight > 0 && ex.hasWeight;
    if (weightPart)
        parts.append(formatDecimal(*weight) + u" kg");
    const bool repsPart = set.targetReps && *set.targetReps >= 1;
    if (repsPart)
        parts.append(u"× "_s + QString::number(*set.targetReps));
    // Duration and distance belong to the exercise, not the set, and stand in only when the set
    // has neither a usable weight nor at least one target rep.
    if (!repsPart && !weightPart) {
        if (ex.durationSeconds && *ex.durationSeconds > 0)
            parts.append(QString::number(*ex.durationSeconds) + u's');
        if (const auto d = numberOf(ex.distanceMeters); d && *d > 0)
            parts.append(formatDecimal(*d) + u" m");
    }
    if (parts.isEmpty())
        return localized(u"țintă —"_s);
    return localized(u"țintă"_s) + u' ' + parts.join(u' ');
}

QString actualSummary(const SetResult& set)
{
    QStringList parts;
    if (const auto w = numberOf(set.actualWeight); w && *w > 0)
        parts.append(formatDecimal(*w) + u" kg");
    // Recorded reps are shown whenever present, even 0, while a weight must be above zero. A set
    // with neither gets the plain word for finished.
    if (set.actualReps)
        parts.append(u"× "_s + QString::number(*set.actualReps));
    if (parts.isEmpty())
        return localized(u"finalizat"_s);
    return parts.join(u' ');
}

SetFields setFields(const SessionExercise& ex)
{
    SetFields f;
    f.weight = ex.hasWeight;
    // False just for an exercise with weight and none of reps, duration or distance. An exercise
    // with no flags at all still gets this field, so there is something to fill in.
    f.second = ex.hasReps || ex.hasDuration || !ex.hasWeight || ex.hasDistance;
    // One field serves three measures: reps win over duration, and duration over distance. With
    // both duration and distance but no reps, the unit is "sec".
    if (ex.hasDuration && !ex.hasReps)
        f.secondUnit = u"sec"_s;
    else if (ex.hasDistance && !ex.hasReps)
        f.secondUnit = u"m"_s;
    else
        f.secondUnit = u"rep"_s;
    return f;
}

namespace {

// The suggestion for a set whose neighbour above, in the screen's order, is `before`.
SetInput suggestionAfter(const SetResult& set, const SessionExercise& ex, const SetResult* before)
{
    // The first source that exists supplies both fields; they are not mixed. A completed neighbour
    // with no recorded weight therefore suggests no weight, even if the target has one. The order
    // is the set above, then the exercise's previous set, then the target.
    if (before && before->isCompleted())
        return {intText(before->actualReps), positiveWeightText(before->actualWeight)};
    if (const auto last = ex.previousSet(set.setNumber))
        return {intText(last->actualReps), positiveWeightText(last->actualWeight)};
    return {intText(set.targetReps), positiveWeightText(set.targetWeight)};
}

} // namespace

SetInput suggestedSetInput(const SetResult& set, const SessionExercise& ex)
{
    // Sorts a local copy, so the neighbour is the one above by set number whatever order the
    // exercise holds its sets in.
    QList<SetResult> sets = ex.setResults;
    sortSetsBySetNumber(sets);
    // Const iterators: a non-const begin() would copy a list still shared with the session.
    const auto it = std::find_if(sets.cbegin(), sets.cend(), [&](const SetResult& s) { return s.id == set.id; });
    // The first set and a set not found in the exercise both go without a neighbour; std::prev
    // would be invalid at cbegin().
    return suggestionAfter(set, ex, it != sets.cend() && it != sets.cbegin() ? &*std::prev(it) : nullptr);
}

std::optional<NextSet> nextOpenSet(const Session& session)
{
    for (const SessionExercise& ex : sortedExercises(session)) {
        QList<SetResult> sets = ex.setResults;
        sortSetsBySetNumber(sets);
        // The first exercise with an open set ends the search, so a skipped set in an early
        // exercise comes before anything later.
        const auto next = std::find_if(sets.cbegin(), sets.cend(), [](const SetResult& s) { return !s.isCompleted(); });
        if (next != sets.cend())
            return NextSet{ex, *next};
    }
    return std::nullopt;
}

std::optional<NextSet> nextOpenSet(const SessionDigest& digest)
{
    // A negative nextCard means every set is done or there are none. Otherwise both indexes point
    // into the digest's own order, not the session's, which may differ.
    if (digest.nextCard < 0)
        return std::nullopt;
    const SessionExercise& ex = digest.order[digest.nextCard];
    return NextSet{ex, ex.setResults[digest.nextSet]};
}

namespace {

// `suggest` gives the next set's suggestion, asked for only when a field was not typed.
std::optional<QString> nextSetText(const std::optional<NextSet>& found, const SetInputs& inputs,
                                   const std::function<SetInput(const NextSet&)>& suggest)
{
    if (found) {
        const SessionExercise& ex = found->exercise;
        const SetResult* next = &found->set;
        const SetInput typed = inputs.value(next->id);
        std::optional<SetInput> suggestion;
        // Computes the suggestion on first use and keeps it, so two untyped fields cost one call
        // and two typed fields cost none.
        auto suggested = [&]() -> const SetInput& {
            if (!suggestion)
                suggestion = suggest(*found);
            return *suggestion;
        };
        // Typed text wins even when it is empty: a cleared field drops out of the summary instead
        // of falling back to the suggestion.
        const QString reps = typed.reps ? *typed.reps : suggested().reps.value_or(QString());
        const QString weight = typed.weight ? *typed.weight : suggested().weight.value_or(QString());
        QStringList pieces{localized(u"Următoarea: "_s) + ex.name.value_or(localized(u"Exercițiu"_s)),
                           localized(u"seria"_s) + u' ' + QString::number(next->setNumber.value_or(0))};
        // With weight "60" and reps "8" the last piece reads "60 kg × 8"; with both empty the
        // piece is left out, separator included.
        QStringList values;
        if (!weight.isEmpty())
            values.append(weight + u" kg");
        if (!reps.isEmpty())
            values.append(u"× "_s + reps);
        if (!values.isEmpty())
            pieces.append(values.join(u' '));
        return pieces.join(u" · ");
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> nextSetSummary(const Session& session, const SetInputs& inputs)
{
    return nextSetText(nextOpenSet(session), inputs, [](const NextSet& n) { return suggestedSetInput(n.set, n.exercise); });
}

std::optional<QString> nextSetSummary(const SessionDigest& digest, const SetInputs& inputs)
{
    // The digest's sets are in order: the one above is known without a search.
    return nextSetText(nextOpenSet(digest), inputs, [&digest](const NextSet& n) {
        const QList<SetResult>& sets = digest.order[digest.nextCard].setResults;
        // The first set of a card has no neighbour; the exercise before it is not consulted. Runs
        // only after a next set was found, so nextCard is a valid index here.
        return suggestionAfter(n.set, n.exercise, digest.nextSet > 0 ? &sets[digest.nextSet - 1] : nullptr);
    });
}

SetInput inputFromRecorded(const SetResult& set)
{
    // Both fields end up holding a value, so nextSetText would treat them as typed and not ask for
    // a suggestion.
    SetInput in;
    in.reps = set.actualReps ? QString::number(*set.actualReps) : QString(u""_s);
    const auto weight = numberOf(set.actualWeight);
    in.weight = weight && *weight > 0 ? shortestDoubleText(*weight) : QString(u""_s);
    return in;
}

int restAfterTick(const SessionExercise& ex)
{
    if (!ex.hasRest || !ex.restSeconds || *ex.restSeconds < 1)
        return 0;
    // Limited while still 64-bit, since a larger value would not survive the cast to int. A result
    // of 0 stands for no rest.
    return int(std::min<qint64>(*ex.restSeconds, std::numeric_limits<int>::max()));
}

namespace {

HeaderCounts countsText(qint64 done, qint64 total, double volume, qsizetype exercises)
{
    HeaderCounts c;
    c.sets = QString::number(done) + u'/' + QString::number(total);
    c.volume = formatDecimal(volume);
    c.exercises = QString::number(exercises);
    // Guards the division for a session without sets. 3 done of 4 gives "3/4" and 0.75.
    c.progress = total > 0 ? double(done) / double(total) : 0;
    return c;
}

// One exercise's share of the header and its record mark, in one pass over its sets.
struct CardTally {
    double volume = 0;
    bool record = false;
};

// Only completed sets count. One with a weight but no reps adds nothing to the volume, yet its
// weight can still make a record.
CardTally tallyCard(const SessionExercise& ex)
{
    CardTally tally;
    std::optional<double> heaviest;
    for (const SetResult& set : ex.setResults) {
        if (!set.isCompleted())
            continue;
        const std::optional<double> weight = numberOf(set.actualWeight);
        // A hostile weight must not turn the whole total into "inf".
        const double added = tally.volume + weight.value_or(0) * static_cast<double>(set.actualReps.value_or(0));
        // A set that would push the sum to infinity or NaN is skipped and the volume so far is
        // kept.
        if (std::isfinite(added))
            tally.volume = added;
        if (weight && *weight > 0 && (!heaviest || *weight > *heaviest))
            heaviest = weight;
    }
    // Equalling the best is no record: with a best of 80, a heaviest set of 80 gives false and
    // 82.5 gives true. Without a best weight there is nothing to beat, so no mark.
    tally.record = heaviest && ex.bestWeight && *heaviest > *ex.bestWeight;
    return tally;
}

double totalVolume(const std::vector<double>& volumes)
{
    double total = 0;
    for (double volume : volumes) {
        // Each card's volume is finite, but their sum can still overflow; a card that would cause
        // it is left out.
        if (std::isfinite(total + volume))
            total += volume;
    }
    return total;
}

// Indexes into the list that was searched, both -1 when the set is not in it. They don't carry
// over to a list in another order.
struct SetPlace {
    qsizetype exercise = -1;
    qsizetype set = -1;
};

// Through const access only: nothing shared is copied by the search.
SetPlace findSet(const QList<SessionExercise>& exercises, qint64 setID)
{
    for (qsizetype e = 0; e < exercises.size(); ++e) {
        const QList<SetResult>& sets = exercises[e].setResults;
        for (qsizetype k = 0; k < sets.size(); ++k) {
            if (sets[k].id == setID)
                return {e, k};
        }
    }
    return {};
}

// The first set not done from (card, from) on, in the digest's order.
void findNextFrom(SessionDigest& d, qsizetype card, qsizetype from)
{
    // The starting offset applies to the first card only; from is reset to 0 so that later cards
    // are searched from their first set.
    for (; card < d.order.size(); ++card, from = 0) {
        const QList<SetResult>& sets = std::as_const(d.order)[card].setResults;
        for (qsizetype k = from; k < sets.size(); ++k) {
            if (!sets[k].isCompleted()) {
                d.nextCard = int(card);
                d.nextSet = k;
                return;
            }
        }
    }
    d.nextCard = -1;
    d.nextSet = -1;
}

} // namespace

HeaderCounts headerCounts(const Session& session)
{
    return countsText(session.completedSetCount(), session.totalSetCount(), session.completedVolume(),
                      session.exercises ? session.exercises->size() : 0);
}

SessionDigest digestSession(const Session& session)
{
    SessionDigest d;
    d.order = sortedExercises(session);
    d.setIDsHash.reserve(size_t(d.order.size()));
    d.records.reserve(size_t(d.order.size()));
    for (qsizetype card = 0; card < d.order.size(); ++card) {
        // Taken for writing only when its sets need sorting: that copies the exercise.
        if (!setsInOrder(std::as_const(d.order)[card].setResults))
            sortSetsBySetNumber(d.order[card].setResults);
        const QList<SetResult>& sets = std::as_const(d.order)[card].setResults;
        // Starts from the number of sets and mixes in each id in turn, so adding, removing or
        // reordering sets changes the value, while ticking one or editing its weight does not.
        quint64 hash = 1469598103934665603ull ^ quint64(sets.size());
        for (qsizetype k = 0; k < sets.size(); ++k) {
            const SetResult& set = sets[k];
            hash = (hash ^ quint64(set.id)) * 1099511628211ull;
            // Multiplication carries bits only upwards; the shift brings high bits back down so
            // they affect the low ones too.
            hash ^= hash >> 29;
            if (!set.isCompleted()) {
                // Takes the first open set in order and leaves it alone afterwards; relies on
                // nextCard starting negative.
                if (d.nextCard < 0) {
                    d.nextCard = int(card);
                    d.nextSet = k;
                }
            } else {
                ++d.completed;
            }
        }
        d.total += sets.size();
        // setIDsHash, records and volumes get one entry per card in the order of d.order, so a
        // card's index works for all of them.
        d.setIDsHash.push_back(hash);
        const CardTally tally = tallyCard(std::as_const(d.order)[card]);
        d.records.push_back(tally.record);
        d.volumes.push_back(tally.volume);
    }
    d.header = countsText(d.completed, d.total, totalVolume(d.volumes), d.order.size());
    return d;
}

// Returns false, without calling change, when the set is missing from either side. The change must
// leave the set's id and number alone: neither the hash nor the order is worked out again. It may
// run twice, once per copy, so it must give the same result each time.
bool changeSet(Session& session, SessionDigest& digest, qint64 setID, const std::function<void(SetResult&)>& change)
{
    const SetPlace inOrder = findSet(digest.order, setID);
    if (!session.exercises || inOrder.exercise < 0)
        return false;
    const qsizetype card = inOrder.exercise;
    // Read before the change, as the count and the next set depend on whether the completed state
    // flipped.
    const bool wasDone = std::as_const(digest.order)[card].setResults[inOrder.set].isCompleted();
    QList<SessionExercise>& exercises = *session.exercises;
    // A list written through while another holder shares it is copied first: with 100,000 sets
    // that copy was most of a tick. The session lets go of what it shares with the digest for the
    // change and takes the changed list back.
    if (exercises.constData() == digest.order.constData()) {
        // Dropping the session's reference first lets the digest write in place if no one else
        // holds the list. Assigning it back below restores the sharing for the next change.
        exercises = {};
        change(digest.order[card].setResults[inOrder.set]);
        exercises = digest.order;
    } else {
        // The session may hold its exercises in another order than the digest, so the place found
        // there can't be reused.
        const SetPlace inSession = findSet(exercises, setID);
        if (inSession.exercise < 0)
            return false;
        QList<SetResult>& ownSets = exercises[inSession.exercise].setResults;
        QList<SetResult>& orderSets = digest.order[card].setResults;
        // The outer lists can be separate while this exercise's sets are still shared; the same
        // release and take back is then done for that one list.
        if (ownSets.constData() == orderSets.constData()) {
            ownSets = {};
            change(orderSets[inOrder.set]);
            ownSets = orderSets;
        } else {
            // Nothing is shared here, so each copy gets the change itself; leaving one out would
            // let the session and the digest drift apart.
            change(ownSets[inSession.set]);
            change(orderSets[inOrder.set]);
        }
    }

    const bool done = std::as_const(digest.order)[card].setResults[inOrder.set].isCompleted();
    // Adds 1 when the set became done, takes 1 away when it was reopened, and adds 0 when only its
    // values changed.
    digest.completed += qint64(done) - qint64(wasDone);
    const CardTally tally = tallyCard(std::as_const(digest.order)[card]);
    digest.records[size_t(card)] = tally.record;
    digest.volumes[size_t(card)] = tally.volume;
    // Summed again from the volumes per card, not adjusted by a difference, so rounding errors
    // don't build up over many changes.
    digest.header = countsText(digest.completed, digest.total, totalVolume(digest.volumes), digest.order.size());
    // Pairs compare by card first, then by set: reopening (0, 2) while the next is (1, 0) moves
    // the next back to (0, 2).
    const auto place = std::pair(card, inOrder.set);
    // Everything before the next open set is done, so the search can go on from the set after it.
    // Completing a later set leaves the next one where it is.
    if (done && !wasDone && digest.nextCard == card && digest.nextSet == inOrder.set)
        findNextFrom(digest, card, inOrder.set + 1);
    else if (!done && (digest.nextCard < 0 || place < std::pair(qsizetype(digest.nextCard), digest.nextSet))) {
        digest.nextCard = int(card);
        digest.nextSet = inOrder.set;
    }
    return true;
}

PreparedSession PreparedSession::of(Session session)
{
    // The digest must be made before the session is moved from in the return below.
    SessionDigest digest = digestSession(session);
    return {std::move(session), std::move(digest)};
}

Decoded<PreparedSession> PreparedSession::fromBytes(const QByteArray& bytes)
{
    Decoded<Session> session = Session::fromBytes(bytes);
    // A decoding error is passed on as it came, and no digest is made.
    if (!session)
        return std::unexpected(std::move(session.error()));
    return of(std::move(*session));
}

Decoded<PreparedSession> PreparedSession::fromJson(const QJsonValue& v)
{
    Decoded<Session> session = Session::fromJson(v);
    if (!session)
        return std::unexpected(std::move(session.error()));
    return of(std::move(*session));
}

void nameAsLibrary(PreparedSession& prepared, const QList<LibraryExercise>& library)
{
    if (library.isEmpty())
        return;
    const QHash<qint64, QString> names = libraryNames(library);
    auto rename = [&names](QList<SessionExercise>& exercises) {
        // Iterating for writing detaches a shared exercise list, so session and digest hold
        // separate ones afterwards. That is why both are renamed, and why changeSet also checks
        // for sharing at the level of one exercise's sets.
        for (SessionExercise& ex : exercises)
            nameAsLibrary(ex.name, ex.exerciseID, names);
    };
    if (prepared.session.exercises)
        rename(*prepared.session.exercises);
    rename(prepared.digest.order);
}

QString coachNote(const std::optional<QString>& clientName)
{
    return localized(u"Coach Mode — seriile se înregistrează pentru "_s) + clientName.value_or(localized(u"client"_s));
}

SessionExercise withoutSets(const SessionExercise& ex)
{
    // The copy shares the set list until the next line lets go of it; the exercise passed in keeps
    // its sets.
    SessionExercise kept = ex;
    kept.setResults = {};
    return kept;
}

bool beatsBest(const SessionExercise& ex)
{
    return tallyCard(ex).record;
}

bool finishNeedsConfirmation(const std::optional<Session>& session)
{
    if (!session)
        return true;
    const qint64 total = session->totalSetCount();
    // Confirmation is skipped only when there is at least one set and all are completed. A session
    // with 0 of 0 still asks, as does a missing one.
    return !(total > 0 && session->completedSetCount() == total);
}

void exportSessionToHealth(HealthKitManager& health, const Clock& clock, const Session& session)
{
    if (!health.isHealthDataAvailable())
        return;
    // Read once, so a session with neither a readable start nor a duration gets the same instant
    // for start and end.
    const QDateTime now = clock.now();
    const QDateTime start = parseServerDate(session.startedAt).value_or(now);
    const QDateTime end = session.durationSeconds ? start.addSecs(*session.durationSeconds) : now;
    if (health.connection() != HealthKitManager::Connection::Connected)
        return;
    health.exportWorkout(start, end, session.completedVolume(), session.completedSetCount(), session.title);
}

QList<SummaryTile> summaryTiles(const std::optional<Session>& session, qint64 durationSeconds, qint64 pauseSeconds,
                                std::optional<qint64> avgHeartRate, std::optional<Calories> calories)
{
    // The first four tiles are present even without a session, with volume and sets at zero; heart
    // rate and calories follow only when there is a value.
    QList<SummaryTile> tiles{
        {u"timer"_s, formatDuration(durationSeconds), localized(u"durată"_s)},
        {u"scalemass.fill"_s, formatDecimal(session ? session->completedVolume() : 0) + u" kg", localized(u"volum ridicat"_s)},
        {u"checkmark.circle.fill"_s, QString::number(session ? session->completedSetCount() : 0), localized(u"serii completate"_s)},
        {u"pause.circle.fill"_s, formatDuration(pauseSeconds), localized(u"pauze"_s)},
    };
    if (avgHeartRate)
        tiles.append({u"heart.fill"_s, QString::number(*avgHeartRate) + u" bpm", u"puls mediu"_s});
    if (calories)
        tiles.append({u"flame.fill"_s, (calories->estimated ? u"≈ "_s : QString()) + QString::number(calories->value), u"calorii"_s});
    return tiles;
}

QList<RecordRow> recordRows(const Session& session)
{
    QList<RecordRow> rows;
    for (const SessionExercise& ex : session.newBestExercises()) {
        const double max = ex.maxCompletedWeight().value_or(0);
        RecordRow row{ex.name.value_or(localized(u"Exercițiu"_s)), StringsStore::text(u"%@ kg"_s, {formatDecimal(max)}), {}};
        // The gain needs an earlier best: 82.5 against 80 yields a gain of 2.5, and without a best
        // the row shows the weight alone.
        if (ex.bestWeight)
            row.gain = StringsStore::text(u"(+%@)"_s, {formatDecimal(max - *ex.bestWeight)});
        rows.append(row);
    }
    return rows;
}

// The returned pointer and *set point into the caller's session, so they last only until it is
// changed or destroyed. When the set isn't found, *set is left untouched; check the return value
// before using it.
const SessionExercise* exerciseOfSet(const std::optional<Session>& session, qint64 setID, const SetResult** set)
{
    if (!session || !session->exercises)
        return nullptr;
    for (const SessionExercise& ex : *session->exercises) {
        for (const SetResult& s : ex.setResults) {
            if (s.id == setID) {
                *set = &s;
                return &ex;
            }
        }
    }
    return nullptr;
}

} // namespace ztl
