#pragma once

#include "models/library_exercise.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <utility>

// What the exercise picker and its lists show, without drawing.
namespace ztl {

enum class SocialTab { Biblioteca, Mine };

// --- The picker ---

// Exercises with a userId, or whose isBase is 1; every other exercise shows nowhere.
QList<LibraryExercise> pickerVisibleExercises(const QList<LibraryExercise>& exercises);
// The visible exercises with a userId.
QList<LibraryExercise> pickerPersonalExercises(const QList<LibraryExercise>& visible);
// Base exercises (no userId) by muscle code with their count, in card order.
QList<std::pair<QString, qsizetype>> pickerLibraryGroups(const QList<LibraryExercise>& visible);
// Favourites by lastUsedAt descending (stable, absent last), at most 12.
QList<LibraryExercise> pickerFavoriteStrip(const QList<LibraryExercise>& visible);
// Exercises with a lastUsedAt (even empty) not in the favourite strip, newest first, at most 12.
QList<LibraryExercise> pickerRecentStrip(const QList<LibraryExercise>& visible,
                                         const QList<LibraryExercise>& favoriteStrip);
// The results list replaces the library content when the text trimmed of blanks and tabs
// (not line breaks) is not empty.
bool pickerSearchActive(const QString& searchText);
// The visible exercises of one group card (absent muscleGroup counts as ""), personal included.
QList<LibraryExercise> pickerGroupExercises(const QList<LibraryExercise>& visible, const QString& code);
// "Exerciții – Spate".
QString pickerGroupTitle(const QString& code);
// "1 exercițiu", else "%lld exerciții" filled through the string table.
QString pickerCountText(qsizetype count);
// How many exercises a search found, as a screen reader hears it: "12 rezultate".
QString pickerResultsText(qsizetype count);

// --- The list ---

// Case and diacritics folded away, then lower case ("Fandări" -> "fandari"). Nothing trimmed.
QString searchFold(const QString& text);
// The external search when it is not empty, else the list's own; folded.
QString activeQuery(const QString& externalSearch, const QString& search);

// The equipment text of rows and search: equipmentName, or equipmentText when it is absent.
QString exerciseEquipmentDisplay(const LibraryExercise& e);
// The muscle label, then " – " and the equipment text when there is one.
QString exerciseRowSubtitle(const LibraryExercise& e);

// The folded texts a query is looked for in: name, equipmentName, equipmentText, the
// equipment display text, the muscle label. Built once per exercise list.
struct SearchHaystack {
    QStringList texts;
    static SearchHaystack of(const LibraryExercise& e);
};
// An empty folded query matches everything; otherwise it must be inside one of the texts.
bool matchesSearch(const SearchHaystack& haystack, const QString& foldedQuery);
bool matchesSearch(const LibraryExercise& e, const QString& foldedQuery);

using FavoriteOverrides = QHash<qint64, bool>;
bool isStarred(const LibraryExercise& e, const FavoriteOverrides& overrides);

// A section of the list. `key` is the untranslated title, `title` what is shown.
struct PickerSection {
    QString key;
    QString title;
    QList<LibraryExercise> items;
};

inline const QString sectionFavorites = QStringLiteral("★ Favorite");
inline const QString sectionRecent = QStringLiteral("Recente");
inline const QString sectionOwn = QStringLiteral("Al tău");
inline const QString sectionDefaults = QStringLiteral("Implicite");
inline const QString sectionPersonal = QStringLiteral("Exercițiile mele");

// The four sections (or the single personal one) of the exercises that match. `haystacks`,
// when given, holds one entry per exercise in the same order.
QList<PickerSection> pickerSections(const QList<LibraryExercise>& exercises, bool personalOnly,
                                    const QString& foldedQuery, const FavoriteOverrides& overrides,
                                    const QList<SearchHaystack>* haystacks = nullptr);
// With hideUnused the defaults keep only used exercises; empty sections are dropped.
QList<PickerSection> visiblePickerSections(QList<PickerSection> sections, bool hideUnused);

// The warning shown before a personal exercise is created when library exercises with a
// similar name exist (first three named); nothing for an empty query or no match.
std::optional<QString> personalExerciseWarning(const QList<LibraryExercise>& exercises, const QString& foldedQuery);

// The addresses warmed on each appearance: the first 60 exercises' pictures.
QList<std::optional<QUrl>> warmImageAddresses(const QList<LibraryExercise>& exercises, const QString& baseURL);

} // namespace ztl
