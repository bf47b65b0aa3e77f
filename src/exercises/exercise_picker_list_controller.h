#pragma once

#include "exercises/exercise_operations.h"
#include "exercises/exercise_picker_logic.h"
#include "exercises/opener.h"
#include "models/library_exercise.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

namespace ztl {

class APIClient;

// What the holder of a list passes in.
struct PickerListInputs {
    QList<LibraryExercise> exercises;
    QString groupTitle;               // shown as passed
    std::optional<QString> groupCode; // preset muscle of a new personal exercise
    bool personalOnly = false;
    QString externalSearch;           // when not empty it replaces the list's own search
    bool showsPersonalButton = false;
    bool showSearchField = false;
};

struct PickerListState {
    PickerListInputs inputs;
    QString search; // the list's own field
    bool hideUnused = false;
    FavoriteOverrides favorites; // the stars as the user set them, by exercise id
    QSet<qint64> busyIds;        // favourite toggles and deletes on their way
    std::optional<QString> personalWarning;
};

// What the exercise list of the picker holds and does: the search, the stars (set at once,
// put back when the service refuses), the deletes of personal exercises. A child of its view,
// the context of its calls, except a delete: it goes on when the list is gone (it runs on the
// opener's context) and then reports to the opener's onChanged in place of libraryChanged().
class ExercisePickerListController : public QObject {
    Q_OBJECT
public:
    ExercisePickerListController(APIClient& api, PickerListInputs inputs, QObject* parent);

    const PickerListState& state() const { return m_state; }
    // The external search when there is one, else the list's own; folded.
    QString query() const;
    // The sections shown for the state now.
    QList<PickerSection> sections();

    void setExercises(const QList<LibraryExercise>& exercises);
    void setExternalSearch(const QString& text);
    void setSearch(const QString& text);
    void setHideUnused(bool on);
    // Where a delete runs and reports once the list is gone.
    void setOpener(Opener opener) { m_opener = std::move(opener); }

    void toggleFavorite(const LibraryExercise& exercise);
    // Before a new personal exercise: warns of library exercises with a similar name. The
    // warning stays once shown.
    void checkPersonalName();
    void deleteExercise(const LibraryExercise& exercise);

signals:
    void changed();
    // A star or a delete that failed, with the text to show.
    void failed(const QString& text);
    // The library on the server may have changed (a delete, whatever its outcome).
    void libraryChanged();

private:
    void deleteFinished(qint64 id, const ChangeResult& result);

    APIClient& m_api;
    Opener m_opener;
    PickerListState m_state;
    QList<SearchHaystack> m_haystacks; // built on the first search, not before the first paint
};

} // namespace ztl
