#include "ui/sheet_bar.h"

#include "core/interface_language.h"
#include "ui/busy_indicator.h"
#include "ui/focus_ring.h"
#include "ui/shared_views.h"
#include "ui/theme.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

// The space after a title that has no button on its right: as wide as the button on its left,
// for a centred title, but given to the title where that would break it onto a second line.
class TitleBalance : public QObject {
public:
    TitleBalance(QLabel* title, QWidget* leading, QBoxLayout* line, QSpacerItem* spacer)
        : QObject(title), m_title(title), m_leading(leading), m_line(line), m_spacer(spacer)
    {
        title->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            // The room the title and the space share stays the same: one step settles it.
            const int room = m_title->width() + m_spacer->geometry().width();
            const int needed = m_title->fontMetrics().horizontalAdvance(m_title->text()) + 2 * m_title->margin() + 2;
            // A spacer gets no spacing of its own: it stands for the button and the spacing.
            const int wanted = std::clamp(room - needed, 0, m_leading->width() + std::max(0, m_line->spacing()));
            if (wanted != m_spacer->sizeHint().width()) {
                m_spacer->changeSize(wanted, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
                m_line->invalidate();
            }
        }
        return false;
    }

private:
    QLabel* m_title;
    QWidget* m_leading;
    QBoxLayout* m_line;
    QSpacerItem* m_spacer;
};

} // namespace

SheetBar makeSheetBar(QDialog& sheet, const QString& title, const QString& confirmText, const QString& cancelText)
{
    SheetBar bar;
    sheet.setWindowTitle(title);
    bar.line = new QHBoxLayout;
    // Found by that name when the sheet's body is made to scroll below it.
    bar.line->setObjectName(u"sheetBar"_s);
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
        // Keeps the title in the middle of the sheet while it fits there on one line.
        auto* balance = new QSpacerItem(bar.cancel->sizeHint().width(), 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        bar.line->addSpacerItem(balance);
        new TitleBalance(bar.title, bar.cancel, bar.line, balance);
    }
    QObject::connect(bar.cancel, &QPushButton::clicked, &sheet, &QDialog::reject);
    return bar;
}

} // namespace ztl
