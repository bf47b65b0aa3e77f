#pragma once

#include "planning/builder_lines.h"

#include <QFrame>

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ztl {

class LabeledNumberField;
class WorkoutBuilderController;

// The card of one builder line: its exercise, type, numbers and advanced options. Edits go to
// the controller; refresh() shows the line as the controller holds it, touching only what
// differs, so typing repaints this card alone.
//
// A card starts empty, holding the place of its estimated height; build() makes its fields.
// So a long workout opens with only the cards on screen built, the others following when idle
// or when they are scrolled to (or asked for their fields).
class BuilderLineCard : public QFrame {
    Q_OBJECT
public:
    BuilderLineCard(WorkoutBuilderController& controller, int index, QWidget* parent = nullptr);

    int index() const { return m_index; }
    bool isBuilt() const { return m_built; }
    void build();
    void refresh();

    QLineEdit* setsField() const;
    QLineEdit* perSetField(Progression which, int k) const;

signals:
    void chooseExercise(int index);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct ModeGroup {
        QWidget* box = nullptr;
        QPushButton* same = nullptr;
        QPushButton* perSet = nullptr;
        QWidget* fields = nullptr;
        QGridLayout* grid = nullptr;
        QList<LabeledNumberField*> cells;
    };

    // The height of the built card, guessed from the line's open progressions.
    int estimatedHeight() const;
    const BuilderItem& item() const;
    void edit(const std::function<void(BuilderItem&)>& change);
    LabeledNumberField* numberCell(const QString& label, QString BuilderItem::*field);
    void buildModeGroup(ModeGroup& group, Progression which, const QString& label, const QString& sameText);
    void renderChooser();
    void renderModeGroup(ModeGroup& group, Progression which, bool on, bool shown);
    void fixTabOrder();

    WorkoutBuilderController& m_controller;
    int m_index;
    QPushButton* m_choose = nullptr;
    QPushButton* m_chosen = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_muscle = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    QToolButton* m_remove = nullptr;
    QComboBox* m_type = nullptr;
    LabeledNumberField* m_sets = nullptr;
    LabeledNumberField* m_reps = nullptr;
    LabeledNumberField* m_weight = nullptr;
    LabeledNumberField* m_rest = nullptr;
    LabeledNumberField* m_duration = nullptr;
    LabeledNumberField* m_distance = nullptr;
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
