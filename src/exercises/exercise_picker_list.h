#pragma once

#include "exercises/exercise_picker_list_controller.h"
#include "exercises/exercise_picker_logic.h"
#include "ui/ranged_list_model.h"
#include "models/library_exercise.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QCheckBox;
class QTimer;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

namespace ztl {

struct Services;
class ExerciseRowV2;
class RowPartButtons;

// The rows of the list: a title row before each section, then its exercises. A new set of
// sections moves row by row (a star changes its row, a search removes and inserts rows).
class ExercisePickerListModel : public RangedListModel {
    Q_OBJECT
public:
    explicit ExercisePickerListModel(QObject* parent = nullptr);

    void setSections(const QList<PickerSection>& sections, const FavoriteOverrides& overrides);
    const QList<PickerSection>& sections() const { return m_sections; }
    // The exercise of a row; nothing for a title row.
    std::optional<LibraryExercise> exerciseAt(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Row {
        QString title;
        QString sectionKey;
        std::optional<LibraryExercise> exercise; // none for the title row
        bool starred = false;
    };
    static bool sameRow(const Row& a, const Row& b);
    QList<PickerSection> m_sections;
    QList<Row> m_rows;
};

// The searchable, sectioned exercise list of the picker: pick, star, preview, create, edit
// and delete personal exercises. Picks go out through `added`, server-side changes through
// `changed` (the holder then reloads and calls setExercises).
class ExercisePickerListV2 : public QWidget {
    Q_OBJECT
public:
    ExercisePickerListV2(Services& context, PickerListInputs inputs, QWidget* parent = nullptr);
    ~ExercisePickerListV2() override;

    ExercisePickerListController& controller() const { return *m_controller; }
    const PickerListInputs& inputs() const { return m_controller->state().inputs; }
    QString groupTitle() const { return inputs().groupTitle; }
    void setExercises(const QList<LibraryExercise>& exercises);
    void setExternalSearch(const QString& text);
    // The holder's context and onChanged, for the deletes that finish after the list is gone.
    void setOpener(Opener opener) { m_controller->setOpener(std::move(opener)); }

    ExercisePickerListModel& model() const { return *m_model; }
    QListView& view() const { return *m_view; }
    std::optional<QString> personalWarning() const { return m_controller->state().personalWarning; }
    const FavoriteOverrides& favoriteOverrides() const { return m_controller->state().favorites; }
    // The preview or form this list opened, while it is open.
    QWidget* openSheet() const { return m_sheet; }

    // The actions of a row and of the list, also reachable from tests.
    void toggleFavorite(const LibraryExercise& exercise);
    void startPersonalExercise();
    void openPreview(const LibraryExercise& exercise);
    void confirmDelete(const LibraryExercise& exercise);
    void openForm(const std::optional<LibraryExercise>& exercise);

    // The keyboard goes from a search field above into the rows, on the first exercise when
    // none is current; false when the list shows none.
    bool enterRows();
    // The exercises the list shows now (its sections' titles not counted).
    int exerciseCount() const;
    // A search was typed: once the typing pauses, a screen reader hears how many exercises
    // the list shows.
    void searchTyped();

signals:
    void added(const ztl::LibraryExercise& exercise);
    void changed();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    // Right walks from the current row to its ⓘ and ☆, Left back; Space or Enter presses the
    // one the keyboard is on.
    bool onListKey(const QKeyEvent& key);
    void showError(const QString& text);
    void showContextMenu(const QPoint& pos);

    Services& m_context;
    ExercisePickerListController* m_controller = nullptr;

    ExercisePickerListModel* m_model = nullptr;
    ExerciseRowV2* m_delegate = nullptr;
    RowPartButtons* m_parts = nullptr;
    QListView* m_view = nullptr;
    QLineEdit* m_searchField = nullptr;
    QCheckBox* m_hideSwitch = nullptr;
    QLabel* m_warning = nullptr;
    QLabel* m_noResults = nullptr;
    QPointer<QWidget> m_sheet;
    QTimer* m_countTimer = nullptr;
};

} // namespace ztl
