#include "planning/planning_sheets.h"

#include "exercises/exercise_picker_view.h"
#include "ui/sheets.h"

#include <QDialog>

namespace ztl {

void openSheet(QWidget* screen, QDialog* sheet)
{
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    presentSheet(screen, sheet);
}

QDialog* openExerciseChooser(Services& services, QWidget* screen, const QList<LibraryExercise>& exercises,
                             std::optional<qint64> clientID, std::function<void(const LibraryExercise&)> onSelect,
                             std::function<void()> onChanged)
{
    auto* picker = new ExercisePickerViewV2(services, exercises, clientID);
    picker->setObjectName(QStringLiteral("exercisePicker"));
    QObject::connect(picker, &ExercisePickerViewV2::selected, screen,
                     [onSelect = std::move(onSelect)](const LibraryExercise& e) { onSelect(e); });
    QObject::connect(picker, &ExercisePickerViewV2::changed, screen, [onChanged = std::move(onChanged)] { onChanged(); });
    openSheet(screen, picker);
    return picker;
}

void setChooserExercises(QDialog* chooser, const QList<LibraryExercise>& exercises)
{
    if (auto* picker = qobject_cast<ExercisePickerViewV2*>(chooser))
        picker->setExercises(exercises);
}

} // namespace ztl
