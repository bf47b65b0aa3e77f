#pragma once

#include "ui/ranged_list_model.h"
#include "models/library_exercise.h"

#include <QObject>

#include <optional>
#include <utility>

namespace ztl {

struct Services;

// One row of the filtered picker's list: a section title, an exercise, or the library's
// "Nicio potrivire.".
struct ChooserRow {
    enum class Kind { Header, Own, Library, NoMatch };
    Kind kind = Kind::NoMatch;
    QString text;     // header title, exercise name, or the no-match text
    QString subtitle; // own rows: "al tău · <muscle>"
    std::optional<LibraryExercise> exercise;

    // Unique within one list: headers by their title key, exercises by section and id.
    QString key;
    bool operator==(const ChooserRow& other) const
    {
        return kind == other.kind && text == other.text && subtitle == other.subtitle && key == other.key;
    }
};

// What the filtered picker shows, without drawing.
namespace chooser {

// The exercises of the chosen muscle code (none: every one) whose name in the interface
// language contains `search` as typed, letter case ignored, diacritics counted; input order.
QList<LibraryExercise> filtered(const QList<LibraryExercise>& exercises, const QString& search,
                                const std::optional<QString>& muscle);
// Those with a userId, in order.
QList<LibraryExercise> ownExercises(const QList<LibraryExercise>& filtered);
// Those without a userId by muscleGroup (none: "ALTELE"), groups by plain key order, each
// keeping the input order.
QList<std::pair<QString, QList<LibraryExercise>>> libraryGroups(const QList<LibraryExercise>& filtered);
// Every muscleGroup of the whole library (an empty one too), once, by plain text order.
QStringList muscleCodes(const QList<LibraryExercise>& exercises);
// The group's muscle label in capitals; an unknown key as it is.
QString groupTitle(const QString& key);
// "al tău · <muscle label>".
QString ownSubtitle(const LibraryExercise& e);
// The list: own exercises under "Exercițiile mele" when there are any, then the library's
// groups, or "Nicio potrivire." when the library has no match.
QList<ChooserRow> rows(const QList<LibraryExercise>& filtered);

} // namespace chooser

class ChooserListModel : public RangedListModel {
    Q_OBJECT
public:
    enum Role { KindRole = Qt::UserRole + 1, SubtitleRole };
    using RangedListModel::RangedListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void setRows(QList<ChooserRow> rows);
    const ChooserRow& rowAt(int row) const { return m_rows.at(row); }

private:
    QList<ChooserRow> m_rows;
};

struct ChooserState {
    QList<LibraryExercise> exercises;
    QString search;
    std::optional<QString> muscle;
    QStringList muscleCodes;
};

// The filtered picker's state and list; deletes of own exercises report through
// libraryChanged, whatever their outcome.
class ExercisePickerController : public QObject {
    Q_OBJECT
public:
    ExercisePickerController(Services& services, QList<LibraryExercise> exercises, QObject* parent = nullptr);

    const ChooserState& state() const { return m_state; }
    ChooserListModel& model() { return m_model; }

    void setExercises(QList<LibraryExercise> exercises);
    void setSearch(const QString& search);
    void setMuscle(const std::optional<QString>& code);
    void deleteExercise(const LibraryExercise& exercise);

signals:
    void changed();
    void libraryChanged();

private:
    void update();

    Services& m_services;
    ChooserState m_state;
    ChooserListModel m_model;
};

} // namespace ztl
