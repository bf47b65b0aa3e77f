#pragma once

#include "exercises/exercise_picker_logic.h"
#include "models/library_exercise.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QWidget>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

namespace ztl {

struct Services;
class ExerciseRowV2;

// The rows of the list: a title row before each section, then its exercises.
class ExercisePickerListModel : public QAbstractListModel {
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
        int section;
        int item; // -1 for the title row
    };
    QList<PickerSection> m_sections;
    QList<Row> m_rows;
    FavoriteOverrides m_overrides;
};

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

// The searchable, sectioned exercise list of the picker: pick, star, preview, create, edit
// and delete personal exercises. Picks go out through `added`, server-side changes through
// `changed` (the holder then reloads and calls setExercises).
class ExercisePickerListV2 : public QWidget {
    Q_OBJECT
public:
    ExercisePickerListV2(Services& context, PickerListInputs inputs, QWidget* parent = nullptr);
    ~ExercisePickerListV2() override;

    const PickerListInputs& inputs() const { return m_inputs; }
    QString groupTitle() const { return m_inputs.groupTitle; }
    void setExercises(const QList<LibraryExercise>& exercises);
    void setExternalSearch(const QString& text);

    ExercisePickerListModel& model() const { return *m_model; }
    QListView& view() const { return *m_view; }
    std::optional<QString> personalWarning() const { return m_personalWarning; }
    const FavoriteOverrides& favoriteOverrides() const { return m_favOverride; }
    // The preview or form this list opened, while it is open.
    QWidget* openSheet() const { return m_sheet; }

    // The actions of a row and of the list, also reachable from tests.
    void toggleFavorite(const LibraryExercise& exercise);
    void startPersonalExercise();
    void openPreview(const LibraryExercise& exercise);
    void confirmDelete(const LibraryExercise& exercise);
    void openForm(const std::optional<LibraryExercise>& exercise);

signals:
    void added(const ztl::LibraryExercise& exercise);
    void changed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void deleteExercise(const LibraryExercise& exercise);
    void showError(const QString& text);
    void showContextMenu(const QPoint& pos);

    Services& m_context;
    PickerListInputs m_inputs;
    QList<SearchHaystack> m_haystacks;
    QString m_search;
    bool m_hideUnused = false;
    FavoriteOverrides m_favOverride;
    std::optional<QString> m_personalWarning;

    ExercisePickerListModel* m_model = nullptr;
    ExerciseRowV2* m_delegate = nullptr;
    QListView* m_view = nullptr;
    QLineEdit* m_searchField = nullptr;
    QCheckBox* m_hideSwitch = nullptr;
    QLabel* m_warning = nullptr;
    QPointer<QWidget> m_sheet;
};

} // namespace ztl
