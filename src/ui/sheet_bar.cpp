#include "ui/sheet_bar.h"

#include "core/interface_language.h"
#include "ui/busy_indicator.h"
#include "ui/focus_ring.h"
#include "ui/shared_views.h"
#include "ui/theme.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace ztl {

SheetBar makeSheetBar(QDialog& sheet, const QString& title, const QString& confirmText, const QString& cancelText)
{
    SheetBar bar;
    sheet.setWindowTitle(title);
    bar.line = new QHBoxLayout;
    const auto button = [&sheet](const QString& text, const QString& name, QFont::Weight weight) {
        auto* b = new QPushButton(text, &sheet);
        b->setObjectName(name);
        b->setAutoDefault(false);
        b->setFont(Theme::font(TextStyle::Body, weight));
        Theme::setStyleRole(*b, StyleRole::Plain);
        ringWhenFocused(*b, 6);
        return b;
    };
    bar.cancel = button(cancelText.isEmpty() ? localized(u"Anulează"_s) : cancelText, u"cancelButton"_s, QFont::Normal);
    bar.title = plainTextLabel(title, TextStyle::Headline, &sheet, QFont::DemiBold);
    bar.title->setAlignment(Qt::AlignCenter);
    bar.title->setWordWrap(true);
    bar.line->addWidget(bar.cancel);
    bar.line->addWidget(bar.title, 1);
    bar.busy = new BusyIndicator(18, &sheet);
    bar.busy->hide();
    bar.line->addWidget(bar.busy);
    if (!confirmText.isEmpty()) {
        bar.confirm = button(confirmText, u"confirmButton"_s, QFont::DemiBold);
        bar.line->addWidget(bar.confirm);
    } else {
        // Keeps the title in the middle of the sheet.
        bar.line->addSpacing(bar.cancel->sizeHint().width());
    }
    QObject::connect(bar.cancel, &QPushButton::clicked, &sheet, &QDialog::reject);
    return bar;
}

} // namespace ztl
