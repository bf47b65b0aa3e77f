/*
 * Works out what the exercise picker shows, as free functions over lists of exercises that keep no
 * state between calls. One group serves the library page: the visible exercises are filtered
 * first, and the personal list, group cards and strips are derived from that result. The other
 * serves the searchable list: the query is folded, matched against equally folded texts, and the
 * hits are dealt into sections, from which visiblePickerSections() then drops the empty ones.
 * Queries must go through searchFold() before they reach the matching functions, which compare the
 * text as given.
 */
#include "exercises/exercise_picker_logic.h"

#include "api/strings_store.h"
#include "core/formatters.h"
#include "core/interface_language.h"
#include "core/muscle_codes.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

bool isBlankOrTab(QChar c) { return c == u' ' || c == u'\t'; }

// A library's exercises are large records and there can be thousands: when all of them pass,
// the list is shared, and otherwise copied once at its final size.
template <typename Pred>
QList<LibraryExercise> filtered(const QList<LibraryExercise>& list, Pred pred)
{
    // pred runs once here and, unless all records pass, again in the loop below, so it must give
    // the same answer for a record both times.
    const qsizetype kept = std::count_if(list.cbegin(), list.cend(), pred);
    if (kept == list.size())
        return list;
    QList<LibraryExercise> out;
    out.reserve(kept);
    for (const auto& e : list)
        if (pred(e))
            out.append(e);
    return out;
}

} // namespace

QList<LibraryExercise> pickerVisibleExercises(const QList<LibraryExercise>& exercises)
{
    return filtered(exercises, [](const LibraryExercise& e) { return e.userId.has_value() || e.isBase == 1; });
}

QList<LibraryExercise> pickerPersonalExercises(const QList<LibraryExercise>& visible)
{
    return filtered(visible, [](const LibraryExercise& e) { return e.userId.has_value(); });
}

QList<std::pair<QString, qsizetype>> pickerLibraryGroups(const QList<LibraryExercise>& visible)
{
    // Counted in place: the groups' exercises are not needed here.
    QHash<QString, qsizetype> groups;
    // An absent muscleGroup is counted under the empty string, the same code by which
    // pickerGroupExercises() finds those records.
    for (const LibraryExercise& e : visible) {
        if (!e.userId.has_value())
            ++groups[e.muscleGroup.value_or(QString())];
    }
    // QHash gives its keys in no fixed order; without the sort the cards could change places from
    // run to run.
    QStringList keys = groups.keys();
    std::sort(keys.begin(), keys.end(),
              [](const QString& a, const QString& b) { return groupOrderLess(a, b, muscleGroupOrder()); });
    QList<std::pair<QString, qsizetype>> out;
    for (const auto& k : keys)
        out.append({k, groups.value(k)});
    return out;
}

namespace {
// The `limit` most recently used of those `pred` keeps, ties in the list's order: sorted by
// reference, so that only those kept are copied.
template <typename Pred>
QList<LibraryExercise> newestFirst(const QList<LibraryExercise>& list, Pred pred, qsizetype limit)
{
    // The pointers reach into `list`, which must stay unchanged until the records are copied out
    // below.
    std::vector<const LibraryExercise*> kept;
    for (const auto& e : list)
        if (pred(e))
            kept.push_back(&e);
    // An absent date becomes a null view, which compares equal to empty text and below any other,
    // so it ends up last. Dates are compared as text: "newest" holds as long as text order is time
    // order, as with "2024-05-02" after "2024-05-01".
    const auto usedAt = [](const LibraryExercise* e) {
        return e->lastUsedAt ? QStringView(*e->lastUsedAt) : QStringView();
    };
    // The records lie in the list's order in memory: their addresses break ties as a stable sort would.
    const auto newer = [&](const LibraryExercise* a, const LibraryExercise* b) {
        const int order = usedAt(a).compare(usedAt(b));
        return order != 0 ? order > 0 : a < b;
    };
    // With a limit of 12, 30 kept records give 12 and 5 give 5; a negative limit counts as 0. The
    // clamp keeps `end` inside the vector.
    const auto end = kept.begin() + qsizetype(std::min(kept.size(), size_t(std::max<qsizetype>(limit, 0))));
    // Only the part before `end` is sorted. What lies behind it is in no particular order and is
    // not read.
    std::partial_sort(kept.begin(), end, kept.end(), newer);
    QList<LibraryExercise> out;
    out.reserve(end - kept.begin());
    for (auto it = kept.begin(); it != end; ++it)
        out.append(**it);
    return out;
}
} // namespace

QList<LibraryExercise> pickerFavoriteStrip(const QList<LibraryExercise>& visible)
{
    return newestFirst(visible, [](const LibraryExercise& e) { return e.isFavorite == 1; }, 12);
}

QList<LibraryExercise> pickerRecentStrip(const QList<LibraryExercise>& visible,
                                         const QList<LibraryExercise>& favoriteStrip)
{
    // Only favourites that made it into the strip are left out. With 15 favourites, the 3 beyond
    // its 12 can still appear among the recent ones.
    QSet<qint64> taken;
    for (const auto& f : favoriteStrip)
        taken.insert(f.id);
    return newestFirst(
        visible, [&](const LibraryExercise& e) { return e.lastUsedAt.has_value() && !taken.contains(e.id); }, 12);
}

bool pickerSearchActive(const QString& searchText)
{
    // One character other than a blank or tab is enough, which gives the same answer as trimming
    // without a copy. Empty text gives false.
    return std::any_of(searchText.begin(), searchText.end(), [](QChar c) { return !isBlankOrTab(c); });
}

QList<LibraryExercise> pickerGroupExercises(const QList<LibraryExercise>& visible, const QString& code)
{
    return filtered(visible, [&](const LibraryExercise& e) { return e.muscleGroup.value_or(QString()) == code; });
}

QString pickerGroupTitle(const QString& code)
{
    return localized(u"Exerciții"_s) + u" – "_s + muscleGroupName(code);
}

QString pickerCountText(qsizetype count)
{
    if (count == 1)
        return localized(u"1 exercițiu"_s);
    return StringsStore::text(u"%lld exerciții"_s, {qint64(count)});
}

QString pickerResultsText(qsizetype count)
{
    if (count == 0)
        return localized(u"Niciun rezultat"_s);
    if (count == 1)
        return localized(u"1 rezultat"_s);
    return StringsStore::text(u"%lld rezultate"_s, {qint64(count)});
}

QString searchFold(const QString& text)
{
    // ASCII text has no marks to strip, so the common case skips the decomposition.
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii)
        return text.toLower();
    // Decomposing splits a letter from its marks: "Împins" becomes "I", a combining circumflex and
    // "mpins"; the loop drops the mark and "impins" is left. A letter with no decomposition, such
    // as "ł", stays as it is.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed) {
        const auto cat = c.category();
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing)
            continue;
        out.append(c);
    }
    return out.toCaseFolded().toLower();
}

QString activeQuery(const QString& externalSearch, const QString& search)
{
    // The test is for empty, not blank: an external search of one space still replaces the list's
    // own.
    return searchFold(externalSearch.isEmpty() ? search : externalSearch);
}

QString exerciseEquipmentDisplay(const LibraryExercise& e)
{
    // Presence decides, not content: an equipmentName that is there but empty still wins over
    // equipmentText.
    return equipmentDisplayText(e.equipmentName ? e.equipmentName : e.equipmentText);
}

QString exerciseRowSubtitle(const LibraryExercise& e)
{
    const QString equipment = exerciseEquipmentDisplay(e);
    QString out = muscleGroupName(e.muscleGroup);
    if (!equipment.isEmpty())
        out += u" – "_s + equipment;
    return out;
}

// Each text stays a separate entry, so a query cannot match across the end of one and the start of
// the next. Absent fields become empty texts, which no query with content can match.
SearchHaystack SearchHaystack::of(const LibraryExercise& e)
{
    // Both names: the one a row shows is the English one under some interface languages.
    return {{searchFold(e.name.value_or(QString())), searchFold(e.nameEn.value_or(QString())),
             searchFold(e.equipmentName.value_or(QString())),
             searchFold(e.equipmentText.value_or(QString())), searchFold(exerciseEquipmentDisplay(e)),
             searchFold(muscleGroupName(e.muscleGroup))}};
}

bool matchesSearch(const SearchHaystack& haystack, const QString& foldedQuery)
{
    if (foldedQuery.isEmpty())
        return true;
    return std::any_of(haystack.texts.begin(), haystack.texts.end(),
                       [&](const QString& t) { return t.contains(foldedQuery); });
}

bool matchesSearch(const LibraryExercise& e, const QString& foldedQuery)
{
    // Folds all the texts of the exercise on every call with a query; for repeated searches over a
    // list, prepared haystacks save that work.
    return foldedQuery.isEmpty() || matchesSearch(SearchHaystack::of(e), foldedQuery);
}

bool isStarred(const LibraryExercise& e, const FavoriteOverrides& overrides)
{
    // A lookup rather than value(): an override of false has to win over isFavorite 1, while a
    // missing one leaves the record's flag in force.
    const auto it = overrides.constFind(e.id);
    return it != overrides.constEnd() ? *it : e.isFavorite == 1;
}

// Each matching exercise lands in exactly one section, decided in this order: starred, among the
// ten most recent, personal, and the rest.
QList<PickerSection> pickerSections(const QList<LibraryExercise>& exercises, bool personalOnly,
                                    const QString& foldedQuery, const FavoriteOverrides& overrides,
                                    const QList<SearchHaystack>* haystacks)
{
    // Indices into `exercises` until the end: the records are copied once, into their section.
    using Index = qsizetype;
    // Gives used() something lasting to return by reference when an exercise has no date.
    static const QString none;
    const auto used = [&](Index i) -> const QString& {
        const auto& v = exercises[i].lastUsedAt;
        return v ? *v : none;
    };
    const auto usage = [&](Index i) { return exercises[i].usageCount.value_or(0); };
    const auto byId = [&](Index a, Index b) { return exercises[a].id < exercises[b].id; };
    const auto take = [&](const QList<Index>& indices) {
        QList<LibraryExercise> out;
        out.reserve(indices.size());
        for (Index i : indices)
            out.append(exercises[i]);
        return out;
    };

    QList<Index> matching;
    matching.reserve(exercises.size());
    for (Index i = 0; i < exercises.size(); ++i) {
        // A haystack is used only where one exists at this index; past its end, or without the
        // list, the record is folded on the spot. Entries in another order than `exercises` would
        // give wrong hits.
        const bool hit = foldedQuery.isEmpty() ? true
                         : haystacks && i < haystacks->size() ? matchesSearch((*haystacks)[i], foldedQuery)
                                                              : matchesSearch(exercises[i], foldedQuery);
        if (hit)
            matching.append(i);
    }

    // userId is not tested here: the caller passes a list that already holds personal exercises
    // only. Stars and use play no part, and the order is by id.
    if (personalOnly) {
        std::stable_sort(matching.begin(), matching.end(), byId);
        return {{sectionPersonal, sectionPersonal, take(matching)}};
    }

    QList<Index> favorites, remaining, recentCandidates;
    for (Index i : matching) {
        if (isStarred(exercises[i], overrides))
            favorites.append(i);
        else
            remaining.append(i);
    }
    std::stable_sort(favorites.begin(), favorites.end(), [&](Index a, Index b) {
        const int c = QString::compare(used(a), used(b));
        return c != 0 ? c < 0 : usage(a) < usage(b);
    });
    for (Index i : remaining)
        if (exercises[i].lastUsedAt)
            recentCandidates.append(i);
    // The sort is stable, so equal dates keep the order of `exercises`, which also settles who
    // gets the tenth place.
    std::stable_sort(recentCandidates.begin(), recentCandidates.end(),
                     [&](Index a, Index b) { return QString::compare(used(a), used(b)) > 0; });
    // Only the ten shown are taken; the rest go on to the later sections.
    if (recentCandidates.size() > 10)
        recentCandidates.resize(10);
    // Holds positions, not exercise ids. Of 14 candidates, the 4 that were cut are missing here
    // and so go on to `own` or `rest`.
    QSet<Index> recentTaken(recentCandidates.begin(), recentCandidates.end());
    QList<Index> own, rest;
    for (Index i : remaining) {
        if (recentTaken.contains(i))
            continue;
        (exercises[i].userId ? own : rest).append(i);
    }
    std::stable_sort(own.begin(), own.end(), byId);
    // Base exercises come first, then the more used: base with 2 uses, base with 9 and non-base
    // with 50 end up as 9, 2, 50.
    std::stable_sort(rest.begin(), rest.end(), [&](Index a, Index b) {
        const bool baseA = exercises[a].isBase == 1, baseB = exercises[b].isBase == 1;
        return baseA != baseB ? baseA : usage(a) > usage(b);
    });
    return {{sectionFavorites, localized(sectionFavorites), take(favorites)},
            {sectionRecent, localized(sectionRecent), take(recentCandidates)},
            {sectionOwn, localized(sectionOwn), take(own)},
            {sectionDefaults, localized(sectionDefaults), take(rest)}};
}

QList<PickerSection> visiblePickerSections(QList<PickerSection> sections, bool hideUnused)
{
    QList<PickerSection> out;
    for (auto& s : sections) {
        // Compared by key, since the title changes with the interface language. An absent
        // usageCount counts as unused.
        if (hideUnused && s.key == sectionDefaults)
            s.items = filtered(s.items, [](const LibraryExercise& e) { return e.usageCount.value_or(0) > 0; });
        if (!s.items.isEmpty())
            out.append(std::move(s));
    }
    return out;
}

std::optional<QString> personalExerciseWarning(const QList<LibraryExercise>& exercises, const QString& foldedQuery)
{
    if (foldedQuery.isEmpty())
        return std::nullopt;
    QStringList names;
    for (const auto& e : exercises) {
        // Only `name` is searched while displayName() is what gets listed, so a listed name need
        // not contain the query. Personal exercises are passed over.
        if (!e.userId && searchFold(e.name.value_or(QString())).contains(foldedQuery))
            names.append(e.displayName());
        if (names.size() == 3)
            break;
    }
    if (names.isEmpty())
        return std::nullopt;
    return localized(u"Există exerciții implicite cu nume apropiat: "_s) + names.join(u", "_s) +
           localized(u". Poți continua dacă e intenționat."_s);
}

QList<std::optional<QUrl>> warmImageAddresses(const QList<LibraryExercise>& exercises, const QString& baseURL)
{
    QList<std::optional<QUrl>> out;
    for (qsizetype i = 0; i < exercises.size() && i < 60; ++i) {
        // An exercise without a picture still adds an empty entry, so entry i belongs to exercise
        // i. The "http" test also covers "https"; other paths are put behind baseURL and a slash.
        const QString path = exercises[i].imageURL.value_or(QString());
        if (path.isEmpty())
            out.append(std::nullopt);
        else if (path.startsWith(u"http"_s))
            out.append(QUrl(path));
        else
            out.append(QUrl(baseURL + u'/' + path));
    }
    return out;
}

} // namespace ztl
