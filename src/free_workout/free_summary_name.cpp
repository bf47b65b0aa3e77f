/*
 * Lets the user name the workout and shows how the saving goes. The button's look is derived in
 * render() alone, from the field's text and the two flags, so whatever changes one of these calls
 * it afterwards. saveName() raises the saving flag and hands the name to the callback given at
 * construction, whose answer lowers the flag again.
 */
#include "free_workout/free_summary_name.h"

#include "core/interface_language.h"
#include "core/text.h"
#include "ui/busy_indicator.h"
#include "ui/icons.h"
#include "ui/shared_views.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

FreeSummaryName::FreeSummaryName(const QString& suggestion, Save save, QWidget* parent)
    : QWidget(parent), m_save(std::move(save))
{
    setObjectName(u"summaryName"_s);
    setAttribute(Qt::WA_StyledBackground);
    Theme::setStyleRole(*this, StyleRole::Card);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);
    column->addWidget(plainTextLabel(localized(u"Denumește antrenamentul"_s), TextStyle::Subheadline, this, QFont::DemiBold));
    auto* hint = plainTextLabel(localized(u"Apare așa în istoric și îl poți repeta oricând cu „Repetă azi”."_s),
                                TextStyle::Caption, this);
    hint->setWordWrap(true);
    Theme::setStyleRole(*hint, StyleRole::Secondary);
    column->addWidget(hint);
    auto* row = new QHBoxLayout;
    m_field = new QLineEdit(this);
    m_field->setObjectName(u"nameField"_s);
    m_field->setPlaceholderText(localized(u"ex: Piept + Triceps"_s));
    m_field->setText(suggestion);
    row->addWidget(m_field, 1);
    m_button = new QPushButton(this);
    m_button->setObjectName(u"saveNameButton"_s);
    m_button->setFixedSize(44, 34);
    Theme::setStyleRole(*m_button, StyleRole::Chip);
    m_spinner = new BusyIndicator(18, m_button);
    // Centres 18 pixels in the 44 by 34 button: (44 - 18) / 2 = 13 and (34 - 18) / 2 = 8.
    m_spinner->move(13, 8);
    m_spinner->hide();
    row->addWidget(m_button);
    column->addLayout(row);
    connect(m_field, &QLineEdit::textChanged, this, &FreeSummaryName::render);
    connect(m_button, &QPushButton::clicked, this, &FreeSummaryName::saveName);
    // The suggestion was set before textChanged was connected, so the first state has to be drawn
    // here.
    render();
}

void FreeSummaryName::saveName()
{
    const QString name = trimmedBlanks(m_field->text()).toString();
    // Checked here as well as by the disabled button, since saveName() is public and can be called
    // without a click.
    if (m_saving || name.isEmpty())
        return;
    // Raised before the call: the answer may come before m_save returns, and a flag raised
    // afterwards would then stay up.
    m_saving = true;
    render();
    // The answer may come after the widget has been deleted; the guarded pointer is then null and
    // the answer is dropped.
    QPointer<FreeSummaryName> self(this);
    m_save(name, [self](bool ok) {
        if (!self)
            return;
        // A failed save also takes back the checkmark of an earlier successful one.
        self->m_saved = ok;
        self->m_saving = false;
        self->render();
    });
}

void FreeSummaryName::render()
{
    m_button->setEnabled(!m_saving && !trimmedBlanks(m_field->text()).toString().isEmpty());
    m_button->setIcon(m_saving ? QIcon()
                               : Icons::icon(m_saved ? u"checkmark" : u"square.and.arrow.down", Color::ztlAccent(), 18));
    m_spinner->setVisible(m_saving);
}

} // namespace ztl
