#pragma once

#include <QString>

class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace ztl {

class BusyIndicator;

// The top of a sheet: "Anulează" (or `cancelText`) at the leading edge, the title in the middle
// (on two lines between the buttons of a phone-wide window), and, when `confirmText` is given, a
// hidden spinner and the confirming button ("confirmButton") at the trailing edge. The cancel
// button rejects the sheet. Neither is a default button: Enter in a field never closes the sheet
// through the bar. The caller adds `line` to its layout.
struct SheetBar {
    QHBoxLayout* line = nullptr;
    QPushButton* cancel = nullptr;
    QLabel* title = nullptr;
    BusyIndicator* busy = nullptr;
    QPushButton* confirm = nullptr;
};
SheetBar makeSheetBar(QDialog& sheet, const QString& title, const QString& confirmText = {},
                      const QString& cancelText = {});

} // namespace ztl
