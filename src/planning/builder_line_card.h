#pragma once

#include "planning/builder_lines.h"

#include <QFrame>
#include <QUuid>

#include <array>

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace ztl {

class TwoLineLabel;

class LabeledNumberField;
class WorkoutBuilderController;

// The card of one builder line: its exercise, type, numbers and advanced options. Edits go to
// the controller; refresh() shows the line as the controller holds it, touching only what
// differs, so typing repaints this card alone.
//
// A card starts empty, holding the place of its estimated height; build() makes its fields,
// in short steps (buildStep) when idle or at once when it is scrolled to (or asked for its
// fields). The advanced options and the per-set fields are made only once the line shows them.
class BuilderLineCard : public QFrame {
    Q_OBJECT
public:
    BuilderLineCard(WorkoutBuilderController& controller, int index, QWidget* parent = nullptr);

    int index() const { return m_index; }
    // The card follows its line when lines above it are removed or moved.
    void setIndex(int index);
    QUuid lineID() const { return m_lineID; }
    // Everything the line shows has been made.
    bool isBuilt() const;
    // The exercise, type and number rows and the advanced toggle have been made.
    bool isBaseBuilt() const { return m_built; }
    void build();
    // The exercise, type and number rows and the advanced toggle only.
    void buildBase();
    // One bounded piece of the build (the base, the advanced options, a few per-set fields);
    // false once nothing is left.
    bool buildStep();
    // Builds what shows in the card's top `height` pixels (the per-set rows by estimate).
    void buildShowing(int height);
    void refresh();
    // As refresh(), without making the advanced options or per-set fields it lacks.
    void renderShown();
    // The card's controls in reading order, for the form's Tab chain.
    QList<QWidget*> focusChain() const;
    // The height of a line's built card, guessed from its open progressions.
    static int estimatedHeight(const BuilderItem& line);

    QLineEdit* setsField() const;
    QLineEdit* perSetField(Progression which, int k) const;

signals:
    void chooseExercise(int index);
    // "Șterge", from its button or the card's menu.
    void removeRequested(int index);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    enum NumberCell { Sets, Reps, Weight, Rest, Duration, Distance, NumberCellCount };
    struct NumberCellSpec;
    static const NumberCellSpec numberCells[NumberCellCount];
    static QString numberCellLabel(NumberCell which);
    // Leaves a field being typed in alone when it already shows the text.
    static void setTextKeepingCursor(QLineEdit* field, const QString& text);

    struct ModeGroup {
        QWidget* box = nullptr;
        QPushButton* same = nullptr;
        QPushButton* perSet = nullptr;
        QWidget* fields = nullptr;
        QGridLayout* grid = nullptr;
        QList<LabeledNumberField*> cells;
    };

    int estimatedHeight() const;
    // A whole card takes its own height, not the estimate it held; true when whole.
    bool dropEstimateWhenWhole();
    // The base in two steps: the exercise and type rows, then the numbers and the toggle.
    void buildTop();
    void buildFields();
    void buildAdvanced();
    // Into the card's column, above its trailing stretch.
    void addToColumn(QLayout* layout);
    void addToColumn(QWidget* widget);
    // Makes at most `budget` missing per-set cells of the shown progressions; the count made.
    int addPerSetCells(int budget);
    bool perSetCellsMissing() const;
    const BuilderItem& item() const;
    void edit(const std::function<void(BuilderItem&)>& change);
    // Made the first time the line shows it.
    QPushButton* chooserButton(bool chosen);
    LabeledNumberField* numberCell(NumberCell which);
    void buildModeGroup(ModeGroup& group, Progression which, const QString& label, const QString& sameText);
    // `complete` makes what the line shows and is missing; otherwise only what exists is shown
    // (the rest follows in build steps).
    void renderState(bool complete);
    void renderChooser();
    // The move and remove buttons say which line they act on.
    void nameLineButtons();
    // The move buttons enabled as far as the line can move, the keyboard kept on one of them.
    void enableMoves();
    // Moves the line and says where it went.
    void moveTo(int index);
    void renderModeGroup(ModeGroup& group, Progression which, bool on, bool shown, bool complete);
    void fixTabOrder();

    WorkoutBuilderController& m_controller;
    int m_index;
    QUuid m_lineID;
    QPushButton* m_choose = nullptr;
    QPushButton* m_chosen = nullptr;
    TwoLineLabel* m_name = nullptr;
    QLabel* m_muscle = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    QToolButton* m_remove = nullptr;
    QComboBox* m_type = nullptr;
    QHBoxLayout* m_topRow = nullptr;
    QGridLayout* m_numbersGrid = nullptr;
    std::array<LabeledNumberField*, NumberCellCount> m_numbers{};
    QVBoxLayout* m_column = nullptr;
    QToolButton* m_advanced = nullptr;
    QWidget* m_advancedBox = nullptr;
    ModeGroup m_weights;
    ModeGroup m_repsGroup;
    LabeledNumberField* m_tempo = nullptr;
    QList<ExerciseTypeModel> m_shownTypes;
    bool m_rendering = false;
    bool m_built = false;
};

} // namespace ztl
