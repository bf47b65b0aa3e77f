/*
 * Marks a dialog for deletion on close, then presents it over its screen.
 */
#include "planning/planning_sheets.h"

#include "ui/sheets.h"

#include <QDialog>

namespace ztl {

void openSheet(QWidget* screen, QDialog* sheet)
{
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    presentSheet(screen, sheet);
}

} // namespace ztl
