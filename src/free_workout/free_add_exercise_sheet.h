#pragma once

#include "models/library_exercise.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ztl {

class APIClient;
class SegmentedChoice;

// Sets up an exercise just picked for the free workout: rest between sets (chips and a 15 s
// stepper), sets, target repetitions and an optional weight. Sends nothing itself: "ADAUGĂ ȘI
// EXECUTĂ" hands the values to `addRequested` and closes the sheet.
class FreeAddExerciseSheet : public QDialog {
    Q_OBJECT
public:
    FreeAddExerciseSheet(const LibraryExercise& exercise, APIClient& api, QWidget* parent = nullptr);
    QSize sizeHint() const override;

    int rest() const { return m_rest; }
    int sets() const { return m_sets; }
    int reps() const { return m_reps; }
    QString restText() const;
    // The chip of the current rest, when one matches.
    std::optional<int> highlightedPreset() const;

    void setRest(int seconds);
    // The stepper steps, within their bounds.
    void stepRest(int direction);
    void stepSets(int direction);
    void stepReps(int direction);
    void submit();
    // What the stepper buttons say of their value: "Serii: 3".
    QString restSpoken() const;
    QString setsSpoken() const;
    QString repsSpoken() const;

signals:
    void addRequested(qint64 sets, std::optional<qint64> reps, std::optional<double> weight, qint64 restSeconds);

private:
    void render();
    void stepped(void (FreeAddExerciseSheet::*step)(int), int direction);

    LibraryExercise m_exercise;
    int m_rest = 60;
    int m_sets = 3;
    int m_reps = 10;
    QLabel* m_restValue;
    QLabel* m_setsValue;
    QLabel* m_repsValue;
    QLineEdit* m_weight;
    QList<QPushButton*> m_chips;
    SegmentedChoice* m_chipGroup;
    QList<QPushButton*> m_restSteppers, m_setsSteppers, m_repsSteppers;
};

} // namespace ztl
