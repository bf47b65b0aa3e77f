/*
 * Turns fetched workouts into a searchable list grouped by week and holds that list's state. Each
 * Workout becomes a WorkoutsListEntry with case-folded texts and its Monday; filter results and
 * week groups are indexes into those entries, so they are valid only with the entries they were
 * made from. load, showFetched and deleteWorkout pass a whole new list to prepareThen, which runs
 * prepare on this thread or a worker and hands the result to adopt. A change of search text or
 * source filter recomputes just the kept indexes.
 */
#include "workouts/workouts_list_controller.h"

#include "api/strings_store.h"
#include "core/formatters.h"
#include "core/interface_language.h"
#include "planning/planning_operations.h"
#include "platform/clock.h"
#include "services/services.h"
#include "api/api_client.h"
#include "ui/workout_row_texts.h"

#include <QFutureWatcher>
#include <QHash>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

// Until this much time has passed since the last completed load, load() makes do with the entries
// it holds.
constexpr qint64 kThrottleMs = 60'000;
// 7 days of 86,400 seconds. Across a one-hour clock change two Mondays lie 167 or 169 hours apart
// instead of 168, and WeekTitles::title then falls through to the date.
constexpr qint64 kWeekSeconds = 604'800;

// dayOfWeek runs from 1 for Monday to 7 for Sunday: a Thursday moves by 1 - 4 = -3 days, a Sunday
// by -6, a Monday not at all.
QDate mondayOf(QDate day)
{
    return day.addDays(1 - day.dayOfWeek());
}

} // namespace

namespace {

// The view points into the workout's own string, so it must not outlive w. Without a date it is
// empty and sorts as older than any dated workout.
QStringView dateText(const Workout& w)
{
    return w.workoutDate ? QStringView(*w.workoutDate) : QStringView();
}

// workoutIsNewer on the two fields it reads.
bool isNewer(QStringView dateA, qint64 idA, QStringView dateB, qint64 idB)
{
    // The dates are compared as text, which matches their order in time only if they are written
    // year first with padded fields: "09" sorts before "10", but "9" would sort after it. Equal
    // dates go by the higher id, and a workout is never newer than itself, as std::sort requires
    // of its comparison.
    if (const int order = dateA.compare(dateB); order != 0)
        return order > 0;
    return idA > idB;
}

} // namespace

bool workoutIsNewer(const Workout& a, const Workout& b)
{
    return isNewer(dateText(a), a.id, dateText(b), b.id);
}

WorkoutsListEntry WorkoutsListEntry::of(const Workout& workout)
{
    WorkoutsListEntry e;
    e.workout = workout;
    // Letter case ignored, diacritics kept: contains(..., Qt::CaseInsensitive) on folded texts.
    e.foldedTitle = workoutRowTitle(workout).toCaseFolded();
    e.foldedNames = workout.exerciseNames.value_or(QString()).toCaseFolded();
    e.foldedGroups = workout.workedGroups.value_or(QString()).toCaseFolded();
    // A missing or unreadable date leaves weekMonday unset; the current week is filled in by
    // weekGroups, not here, since it depends on the time of grouping.
    if (workout.workoutDate) {
        if (const auto day = Formatters::dayDate(*workout.workoutDate))
            e.weekMonday = mondayOf(*day);
    }
    e.completed = workout.status == u"COMPLETED"_s;
    e.fromTrainer = workout.trainerID.has_value();
    return e;
}

QList<WorkoutsListEntry> workoutsListEntries(const QList<Workout>& workouts)
{
    QList<WorkoutsListEntry> out;
    out.reserve(workouts.size());
    // The muscle groups and exercise names repeat across a long list: one folded text for each
    // (tens of megabytes fewer for 100,000 workouts).
    QSet<QString> folded;
    // Copies of a QString share one buffer, so assigning the equal text from the set lets go of
    // the duplicate just made. The entries keep the shared buffers alive after the set is gone.
    const auto shared = [&folded](QString& text) {
        if (const auto it = folded.constFind(text); it != folded.cend())
            text = *it;
        else
            folded.insert(text);
    };
    for (const Workout& w : workouts) {
        WorkoutsListEntry& e = out.emplace_back(WorkoutsListEntry::of(w));
        shared(e.foldedNames);
        shared(e.foldedGroups);
    }
    return out;
}

// Returns ascending indexes into entries. The folded search text has to occur in the title, the
// exercise names or the muscle groups; an empty one lets every entry through to the tests on flags
// and source.
QList<int> filterWorkoutsList(const QList<WorkoutsListEntry>& entries, const WorkoutsListQuery& query)
{
    const QString folded = query.searchText.toCaseFolded();
    QList<int> kept;
    kept.reserve(entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        const WorkoutsListEntry& e = entries.at(i);
        if (!folded.isEmpty() && !e.foldedTitle.contains(folded) && !e.foldedNames.contains(folded)
            && !e.foldedGroups.contains(folded))
            continue;
        // One test serves both kinds of list: the history keeps just the completed workouts, the
        // others just those not completed.
        if (e.completed != query.flags.historyOnly)
            continue;
        // trainerOnly overrides sourceFilter, so a trainer's workout is kept even with SoloOnly
        // set. Without it, a filter value other than FromTrainer and SoloOnly keeps both sources.
        if (query.flags.trainerOnly) {
            if (!e.fromTrainer)
                continue;
        } else if ((query.sourceFilter == FromTrainer && !e.fromTrainer) || (query.sourceFilter == SoloOnly && e.fromTrainer)) {
            continue;
        }
        kept.append(i);
    }
    return kept;
}

namespace {

// The section titles of one grouping: the language and the fixed texts are looked up once,
// and each Monday's date is formatted once per language (ICU takes about ten microseconds a
// date, and a list titles its weeks again at every keystroke).
class WeekTitles {
public:
    explicit WeekTitles(QDate thisMonday)
        : m_thisMonday(thisMonday), m_language(StringsStore::interfaceLanguageCode()),
          m_thisWeek(localized(u"Săptămâna asta"_s)), m_lastWeek(localized(u"Săptămâna trecută"_s)),
          m_weekOf(localized(u"Săptămâna din"_s) + u' ')
    {
    }

    QString title(QDate monday) const
    {
        if (monday == m_thisMonday)
            return m_thisWeek;
        // Fixed seconds, not calendar days: after a clock change the week before is titled by
        // its date. Only the Monday a week back can match.
        if (monday == m_thisMonday.addDays(-7)
            && monday.startOfDay() == m_thisMonday.startOfDay().addSecs(-kWeekSeconds))
            return m_lastWeek;
        return m_weekOf + dateText(monday);
    }

private:
    QString dateText(QDate monday) const
    {
        static QHash<std::pair<QString, qint64>, QString> texts;
        const auto key = std::pair(m_language, monday.toJulianDay());
        auto it = texts.constFind(key);
        if (it == texts.cend())
            it = texts.insert(key, Formatters::displayPattern(u"weekSection"_s, u"d MMM yyyy"_s).format(monday));
        return *it;
    }

    QDate m_thisMonday;
    QString m_language;
    QString m_thisWeek;
    QString m_lastWeek;
    QString m_weekOf;
};

} // namespace

QString weekSectionTitle(QDate monday, QDate thisMonday)
{
    return WeekTitles(thisMonday).title(monday);
}

// With entry 0 on this week's Tuesday, entry 1 on last week's Friday and entry 2 on this week's
// Thursday, the result is this week with rows [2, 0], then last week with rows [1]. The rows are
// indexes into entries, not positions in kept.
QList<WeekGroup> weekGroups(const QList<WorkoutsListEntry>& entries, const QList<int>& kept, const QDateTime& now)
{
    const QDate thisMonday = mondayOf(now.date());
    // Monday of each kept entry (a workout without a readable date is in this week), with
    // what workoutIsNewer compares beside it, so the sort does not reach into the workouts.
    struct Key {
        QDate monday;
        QStringView date;
        qint64 id;
        int index;
    };
    QList<Key> keyed;
    keyed.reserve(kept.size());
    for (const int i : kept) {
        const WorkoutsListEntry& e = entries.at(i);
        keyed.append({e.weekMonday.value_or(thisMonday), dateText(e.workout), e.workout.id, i});
    }
    // Newest week first; within a week newest workout first.
    std::sort(keyed.begin(), keyed.end(), [](const Key& a, const Key& b) {
        if (a.monday != b.monday)
            return a.monday > b.monday;
        return isNewer(a.date, a.id, b.date, b.id);
    });
    const WeekTitles titles(thisMonday);
    QList<WeekGroup> groups;
    for (const Key& k : std::as_const(keyed)) {
        // The sort has put equal Mondays side by side, so comparing with the last group is enough
        // to find where a new week starts.
        if (groups.isEmpty() || groups.last().monday != k.monday)
            groups.append({titles.title(k.monday), k.monday, {}});
        groups.last().rows.append(k.index);
    }
    return groups;
}

namespace {

WorkoutSection workoutSection(const QList<WorkoutsListEntry>& entries, const WeekGroup& g)
{
    WorkoutSection section{g.title, {}};
    section.workouts.reserve(g.rows.size());
    for (const int i : g.rows)
        section.workouts.append(entries.at(i).workout);
    return section;
}

} // namespace

QList<WorkoutSection> workoutSections(const QList<WorkoutsListEntry>& entries, const QList<WeekGroup>& groups)
{
    QList<WorkoutSection> sections;
    sections.reserve(groups.size());
    for (const WeekGroup& g : groups)
        sections.append(workoutSection(entries, g));
    return sections;
}

// The icon and title depend on historyOnly alone, while the message puts a search text before
// either flag.
WorkoutsListEmptyText workoutsListEmptyText(const WorkoutsListFlags& flags, const QString& searchText)
{
    WorkoutsListEmptyText text;
    if (flags.historyOnly) {
        text.icon = u"clock.arrow.circlepath"_s;
        text.title = localized(u"Nicio finalizare încă"_s);
    } else {
        text.icon = u"magnifyingglass"_s;
        text.title = localized(u"Niciun rezultat"_s);
    }
    if (!searchText.isEmpty())
        text.message = StringsStore::text(u"Nicio potrivire pentru „%@”."_s, {searchText});
    else if (flags.historyOnly)
        text.message = localized(u"Antrenamentele finalizate vor apărea aici."_s);
    else if (flags.trainerOnly)
        text.message = localized(u"Antrenorul tău nu ți-a programat încă niciun antrenament."_s);
    else
        text.message = localized(u"Nu ai antrenamente încă."_s);
    return text;
}

QString workoutsListTitle(const WorkoutsListFlags& flags)
{
    if (flags.historyOnly)
        return localized(u"Istoric"_s);
    if (flags.trainerOnly)
        return localized(u"De la antrenor"_s);
    return localized(u"Antrenamente"_s);
}

WorkoutsListController::WorkoutsListController(Services& services, WorkoutsListFlags flags, QObject* parent)
    : QObject(parent), m_services(services), m_flags(flags)
{
}

namespace {

// A field absent from the given record keeps the value already held instead of being cleared.
template <typename T>
void takeIfGiven(std::optional<T>& mine, const std::optional<T>& given)
{
    if (given)
        mine = given;
}

} // namespace

// Merges a fetched record into the row with the same id; a record whose workout is not in the list
// is ignored. Fields not named below, trainerID among them, keep the row's value.
void WorkoutsListController::showFetched(const Workout& record)
{
    const auto at = std::find_if(m_entries.cbegin(), m_entries.cend(), [&](const WorkoutsListEntry& e) { return e.workout.id == record.id; });
    if (at == m_entries.cend())
        return;
    Workout row = at->workout;
    using Text = std::optional<QString> Workout::*;
    for (const Text field : {&Workout::workoutDate, &Workout::workoutTime, &Workout::title, &Workout::notes, &Workout::status,
                             &Workout::visibility, &Workout::workedGroups, &Workout::exerciseNames})
        takeIfGiven(row.*field, record.*field);
    takeIfGiven(row.totalSeconds, record.totalSeconds);
    takeIfGiven(row.pauseSeconds, record.pauseSeconds);
    takeIfGiven(row.volume, record.volume);
    takeIfGiven(row.exercises, record.exercises);
    // Nothing new in the record: stopping here spares preparing the whole list again.
    if (row.toJson() == at->workout.toJson())
        return;
    QList<Workout> list = workouts();
    list[at - m_entries.cbegin()] = std::move(row);
    // keepEqual is false because the comparison behind it does not cover every field: a row with
    // just a new title could pass for the one already shown.
    prepareThen(std::move(list), false, [this](bool) { emit changed(); });
}

QList<Workout> WorkoutsListController::workouts() const
{
    QList<Workout> out;
    out.reserve(m_entries.size());
    for (const WorkoutsListEntry& e : m_entries)
        out.append(e.workout);
    return out;
}

// The workouts come in the order of m_entries, not week by week.
QList<Workout> WorkoutsListController::filteredWorkouts() const
{
    QList<Workout> out;
    out.reserve(m_kept.size());
    for (const int i : m_kept)
        out.append(m_entries.at(i).workout);
    return out;
}

// The member hides the free function of the same name, hence the ztl::. The clock is read at each
// call, so the titles move on when a new week begins.
QList<WeekGroup> WorkoutsListController::weekGroups() const
{
    return ztl::weekGroups(m_entries, m_kept, m_services.clock.now());
}

// What prepare hands back. When same is true only query is filled in beside it, so prepareThen
// must not pass such a result to adopt: it would empty the list.
struct WorkoutsListController::Loaded {
    QList<WorkoutsListEntry> entries;
    QList<WeekGroup> weeks;
    // The entries kept by the query the list was prepared for.
    QList<int> kept;
    WorkoutsListQuery query;
    WorkoutListModel::Prepared rows;
    // The list shown, field for field.
    bool same = false;
};

namespace {

// Order counts: the same workouts in another order are a different list. The size test comes first
// because std::equal would read past the end of a shorter entries list.
bool sameWorkouts(const QList<Workout>& workouts, const QList<WorkoutsListEntry>& entries)
{
    return workouts.size() == entries.size()
        && std::equal(workouts.cbegin(), workouts.cend(), entries.cbegin(),
                      [](const Workout& w, const WorkoutsListEntry& e) { return sameContent(w, e.workout); });
}

} // namespace

// The worker calls this without the controller, so the time, the query and the shown list come in
// as arguments. With a null shown the list is built even if it equals the one on screen.
WorkoutsListController::Loaded WorkoutsListController::prepare(QList<Workout> workouts, QDateTime now,
                                                               const WorkoutsListQuery& query,
                                                               const QList<WorkoutsListEntry>* shown)
{
    Loaded loaded;
    loaded.query = query;
    if (shown && sameWorkouts(workouts, *shown)) {
        loaded.same = true;
        return loaded;
    }
    loaded.entries = workoutsListEntries(workouts);
    // The decoded records are not kept beside the entries' copies.
    workouts = {};
    // Weeks and rows are made from all entries, not from the kept ones, so they stay valid when
    // the search or filter changes.
    QList<int> all(loaded.entries.size());
    std::iota(all.begin(), all.end(), 0);
    loaded.weeks = ztl::weekGroups(loaded.entries, all, now);
    loaded.kept = filterWorkoutsList(loaded.entries, query);
    // Week by week: the weeks' copies of 100,000 workouts are not held beside the rows made of them.
    qsizetype rowCount = 0;
    // One row for each week's title and one for each workout: weeks of 3 and 2 workouts give 4 + 3
    // = 7.
    for (const WeekGroup& g : std::as_const(loaded.weeks))
        rowCount += 1 + g.rows.size();
    loaded.rows = WorkoutListModel::prepareSections(loaded.weeks.size(), rowCount, [&loaded](qsizetype i) {
        return workoutSection(loaded.entries, loaded.weeks.at(i));
    });
    return loaded;
}

// The newest call wins: each takes a new generation, and a result returning with an older one is
// disposed of without reaching adopt or done. done receives true if the list was replaced and
// false if keepEqual found it equal. For short lists it runs before this method returns.
void WorkoutsListController::prepareThen(QList<Workout> workouts, bool keepEqual, std::function<void(bool)> done)
{
    const quint64 generation = ++m_generation;
    const QDateTime now = m_services.clock.now();
    const auto finish = [this, generation, done = std::move(done)](Loaded loaded) {
        if (generation != m_generation)
            return disposeInBackground(std::move(loaded));
        // adopt comes before done, so whoever reacts to a signal emitted in done reads the new
        // entries.
        const bool changed = !loaded.same;
        if (changed)
            adopt(std::move(loaded));
        else
            disposeInBackground(std::move(loaded));
        done(changed);
    };
    // Below this many the work takes under a frame on this thread.
    constexpr qsizetype kWorkerCount = 1000;
    // Both sizes count: deleting one of 1000 workouts leaves 999 to prepare but still goes to the
    // worker, as the shown list has reached the limit.
    if (workouts.size() < kWorkerCount && m_entries.size() < kWorkerCount) {
        finish(prepare(std::move(workouts), now, query(), keepEqual ? &m_entries : nullptr));
        return;
    }
    // The watcher is a child of the controller and the controller is the connection's context, so
    // no callback arrives after the controller is gone.
    auto* watcher = new QFutureWatcher<Loaded>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher, finish] {
        watcher->deleteLater();
        finish(watcher->future().takeResult());
    });
    // The worker reads its own copy of the shown list: this thread may replace it meanwhile.
    std::optional<QList<WorkoutsListEntry>> shown;
    if (keepEqual)
        shown = m_entries;
    // The future is set after the connection is made, so even a run that ends at once reports its
    // finish.
    watcher->setFuture(QtConcurrent::run([workouts = std::move(workouts), now, query = query(), shown = std::move(shown)]() mutable {
        return prepare(std::move(workouts), now, query, shown ? &*shown : nullptr);
    }));
}

// The signals come last: m_weeks and m_kept index into m_entries, and a slot called halfway
// through could pair old indexes with new entries.
void WorkoutsListController::adopt(Loaded loaded)
{
    // The list shown until now is freed on a worker: tens of milliseconds for a long one.
    disposeInBackground(std::exchange(m_entries, std::move(loaded.entries)));
    m_weeks = std::move(loaded.weeks);
    m_weekRows = std::move(loaded.rows);
    // A filter changed while the worker was at it: the kept entries are for the old one.
    const WorkoutsListQuery current = query();
    if (loaded.query.searchText == current.searchText && loaded.query.sourceFilter == current.sourceFilter)
        m_kept = std::move(loaded.kept);
    else
        m_kept = filterWorkoutsList(m_entries, current);
    emit entriesChanged();
    emit groupsChanged();
}

// Loading and Error apply only while there are no entries, so a failed refresh leaves the old list
// on screen. Entries that are all filtered out give Empty.
WorkoutsListContent WorkoutsListController::content() const
{
    if (m_state.phase == LoadPhase::Loading && m_entries.isEmpty())
        return WorkoutsListContent::Loading;
    if (m_state.error && m_entries.isEmpty())
        return WorkoutsListContent::Error;
    if (!m_kept.isEmpty())
        return WorkoutsListContent::List;
    return WorkoutsListContent::Empty;
}

void WorkoutsListController::load()
{
    m_state.error.reset();
    // Leaving Failed makes a retry count as refreshing below; a load begun in phase Loading does
    // not.
    if (m_state.phase == LoadPhase::Failed)
        m_state.phase = LoadPhase::Ready;
    const QDateTime now = m_services.clock.now();
    // At 59,999 ms after the last load no request goes out, at 60,000 ms one does. An empty list
    // is not throttled and asks each time.
    if (!m_entries.isEmpty() && m_state.lastLoaded && m_state.lastLoaded->msecsTo(now) < kThrottleMs) {
        m_state.phase = LoadPhase::Ready;
        emit changed();
        return;
    }
    m_state.refreshing = m_state.phase != LoadPhase::Loading;
    emit changed();
    planning::workoutsList(m_services.api, this, [this](Result<QList<Workout>> r) {
        m_state.refreshing = false;
        // A failure leaves the entries and lastLoaded alone, so it does not start a new throttle
        // period and the next load() may ask at once.
        if (!r) {
            m_state.error = planning::failureText(r.error());
            m_state.phase = LoadPhase::Failed;
            emit changed();
            return;
        }
        // An equal list (same ids, statuses, durations, volumes and line counts) is kept, so
        // the rows are not rebuilt.
        prepareThen(std::move(*r), true, [this](bool) {
            // Set for an equal list as well: the throttle counts from the last successful load,
            // whether or not it changed anything.
            m_state.lastLoaded = m_services.clock.now();
            m_state.phase = LoadPhase::Ready;
            emit changed();
        });
    });
}

// Setting the same text again emits nothing. The filter runs before the signals because
// weekGroups() and content() read m_kept.
void WorkoutsListController::setSearchText(const QString& text)
{
    if (text == m_state.searchText)
        return;
    m_state.searchText = text;
    refilter();
    emit groupsChanged();
    emit changed();
}

void WorkoutsListController::setSourceFilter(int filter)
{
    if (filter == m_state.sourceFilter)
        return;
    m_state.sourceFilter = filter;
    refilter();
    emit groupsChanged();
    emit changed();
}

// m_weeks and m_weekRows cover the whole list, so they need no update here.
void WorkoutsListController::refilter()
{
    m_kept = filterWorkoutsList(m_entries, query());
}

// The workout leaves the list only once the request has succeeded; until then the row stays.
void WorkoutsListController::deleteWorkout(const Workout& workout)
{
    const qint64 id = workout.id;
    planning::workoutDelete(m_services.api, id, this, [this, id](Result<planning::Sent> r) {
        if (!r) {
            // Kept apart from m_state.error, which content() reads, so a failed delete does not
            // turn the screen into an error. It is set before both signals, so their slots can
            // read the text.
            m_state.actionError = planning::failureText(r.error());
            emit changed();
            emit actionFailed();
            return;
        }
        // Taken from the entries held when the answer arrives, not when the request left, so a
        // list adopted in between is not undone.
        QList<Workout> kept = workouts();
        kept.removeIf([id](const Workout& w) { return w.id == id; });
        prepareThen(std::move(kept), false, [this](bool) { emit changed(); });
    });
}

// Emits changed even if there was no error to clear.
void WorkoutsListController::clearActionError()
{
    m_state.actionError.reset();
    emit changed();
}

} // namespace ztl
