/*
 * Strips default status from the buttons a sheet holds when called, nested ones included.
 */
#include "exercises/sheet_buttons.h"

#include <QPushButton>

namespace ztl {

void clearDefaultButtons(QWidget* sheet)
{
    for (QPushButton* button : sheet->findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

} // namespace ztl
