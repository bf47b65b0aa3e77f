#include "planning/planning_sheets.h"

#include "exercises/exercise_picker_view.h"
#include "ui/alerts.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

namespace ztl {

void openSheet(QWidget* screen, QDialog* sheet)
{
    // A dialog parented inside the scaled content would be embedded in its scene, tiny.
    sheet->setParent(desktopWindow(screen), Qt::Dialog);
    sheet->setWindowFlag(Qt::BypassGraphicsProxyWidget);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QSize size = sheet->sizeHint().expandedTo(sheet->minimumSizeHint()).expandedTo(QSize(420, 320));
    if (const QScreen* display = sheet->screen())
        size = size.boundedTo(display->availableSize() * 0.9);
    sheet->resize(size);
    if (screen)
        QObject::connect(screen, &QObject::destroyed, sheet, &QWidget::close);
    sheet->open();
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
