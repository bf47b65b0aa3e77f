/*
 * Shows a form for copying a workout to another day, with an optional new title, and sends the
 * copy. The constructor fills the date with tomorrow and remembers it, so hasChanges can tell an
 * edited form from an untouched one. Pressing the button runs duplicate, which sets m_saving, and
 * refresh turns that flag and m_error into what the sheet shows. The reply either closes the sheet
 * or puts the error text under the form. Separately, each resize of the title field makes
 * fitTitleHint choose between the placeholder and a label above it.
 */
#include "planning/duplicate_sheet.h"

#include "core/interface_language.h"
#include "planning/planning_operations.h"
#include "platform/clock.h"
#include "services/services.h"
#include "ui/busy_indicator.h"
#include "ui/date_locale.h"
#include "ui/discard_guard.h"
#include "ui/sheet_bar.h"
#include "ui/sheets.h"
#include "ui/theme.h"
#include "ui/wheel_guard.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

QLabel* footerLabel(const QString& text, StyleRole role, TextStyle style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Plain text keeps markup characters in a message, such as a failure text, from being read as
    // formatting.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(Theme::font(style));
    Theme::setStyleRole(*label, role);
    return label;
}

} // namespace

QDateTime duplicateDefaultDate(const QDateTime& now)
{
    const QDateTime tomorrow = now.addDays(1);
    // Falls back to the given moment if adding a day does not give a valid one.
    return tomorrow.isValid() ? tomorrow : now;
}

DuplicateSheet::DuplicateSheet(Services& services, Workout workout, QWidget* parent)
    : QDialog(parent), m_services(services), m_workout(std::move(workout))
{
    setObjectName(u"DuplicateSheet"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 16);
    column->setSpacing(10);

    const SheetBar bar = makeSheetBar(*this, localized(u"Folosește antrenamentul"_s), localized(u"Creează copia"_s));
    m_create = bar.confirm;
    m_create->setObjectName(u"createCopyButton"_s);
    m_busy = bar.busy;
    column->addLayout(bar.line);
    connect(m_create, &QPushButton::clicked, this, &DuplicateSheet::duplicate);

    auto* card = new QFrame(this);
    Theme::setStyleRole(*card, StyleRole::Card);
    auto* form = new QFormLayout(card);
    form->setContentsMargins(12, 12, 12, 12);
    m_date = new DateField(duplicateDefaultDate(services.clock.now()).date(), card);
    m_date->setObjectName(u"dateField"_s);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(u"d MMM yyyy"_s);
    m_date->setMinimumDate(QDate(1900, 1, 1));
    followInterfaceLanguage(*m_date, services.prefs);
    form->addRow(localized(u"Data nouă"_s), m_date);
    m_title = new QLineEdit(card);
    m_title->setObjectName(u"titleField"_s);
    m_titleHintText = localized(u"Titlu (opțional — se păstrează originalul)"_s);
    m_title->setPlaceholderText(m_titleHintText);
    // The accessible name is set apart from the placeholder because fitTitleHint blanks the
    // placeholder in a narrow field.
    m_title->setAccessibleName(m_titleHintText);
    // Where the field is too narrow for its placeholder, the same words stand above it.
    m_titleHint = footerLabel(m_titleHintText, StyleRole::Secondary, TextStyle::Footnote, card);
    m_titleHint->setObjectName(u"titleHint"_s);
    m_titleHint->hide();
    form->addRow(m_titleHint);
    form->addRow(m_title);
    // Resizes of the field reach fitTitleHint through this filter; without it the label would stay
    // hidden.
    m_title->installEventFilter(this);
    column->addWidget(card);

    column->addWidget(footerLabel(
        localized(u"Se creează o copie nouă ca „Programat”, cu aceleași exerciții. Originalul rămâne neschimbat."_s),
        StyleRole::Secondary, TextStyle::Footnote, this));
    column->addWidget(footerLabel(
        localized(u"Data vine pre-completată cu mâine — atinge câmpul de data pentru a alege altă zi."_s),
        StyleRole::AccentText, TextStyle::Footnote, this));
    m_errorLabel = footerLabel({}, StyleRole::Error, TextStyle::Footnote, this);
    m_errorLabel->setObjectName(u"duplicateError"_s);
    column->addWidget(m_errorLabel);
    column->addStretch(1);
    guardWheel(*this);
    // Read back from the field and not from the computed default, so an adjustment made by the
    // field itself does not count as an edit.
    m_shownDate = m_date->date();
    guardDiscard(*this, [this] { return hasChanges(); });
    refresh();
    m_date->setFocus(Qt::OtherFocusReason); // the sheet opens on its first field
}

bool DuplicateSheet::hasChanges() const
{
    // While a copy is being sent there is nothing to discard, so the answer is false even with a
    // title typed. A title of spaces counts as a change.
    return !m_saving && (!m_title->text().isEmpty() || m_date->date() != m_shownDate);
}

bool DuplicateSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_title && event->type() == QEvent::Resize)
        fitTitleHint();
    // The event is passed on, so the field still handles its own resize.
    return QDialog::eventFilter(watched, event);
}

// Starts from the area the style gives to a line edit's contents, takes off the field's text
// margins and then 2 pixels on each side. A contents area of 200 pixels without text margins
// leaves 196.
int placeholderRoom(const QLineEdit& field)
{
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.rect = field.rect();
    option.lineWidth = field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field);
    const QRect text = field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field)
                           .marginsRemoved(field.textMargins());
    return text.width() - 2 * 2; // QLineEdit's own margin on either side of its text
}

void DuplicateSheet::fitTitleHint()
{
    // With 196 pixels of room and a text 240 wide, the placeholder is emptied and the label takes
    // over.
    const bool fits = placeholderRoom(*m_title) >= m_title->fontMetrics().horizontalAdvance(m_titleHintText);
    m_title->setPlaceholderText(fits ? m_titleHintText : QString());
    // isVisibleTo answers for the label's own state even before the sheet is on screen, where
    // isVisible would be false. Returning when nothing changes also stops a resize caused by
    // showing the label from repeating the work.
    if (m_titleHint->isVisibleTo(this) == !fits)
        return;
    m_titleHint->setVisible(!fits);
    // The words above the field came after the sheet was sized for the form without them: it
    // grows by their height rather than squeezing the fields under them.
    if (!fits)
        growToContent(*this);
}

QSize DuplicateSheet::sizeHint() const
{
    // Wide enough for the whole title placeholder, where the window has the room.
    QSize hint = QDialog::sizeHint();
    const QFontMetrics fm(m_title->font());
    const QMargins around = contentsMargins() + layout()->contentsMargins();
    // For a placeholder 240 pixels wide this is 276; the column's 16-pixel side margins and the
    // card's 12-pixel ones bring the wanted width to 276 + 32 + 24 = 332, if the dialog has no
    // margins of its own. Once fitTitleHint has emptied the placeholder, its text adds nothing and
    // the sheet no longer asks for that width.
    const int field = fm.horizontalAdvance(m_title->placeholderText()) + 2 * 12 + 12;
    hint.setWidth(std::max(hint.width(), field + around.left() + around.right() + 2 * 12));
    return hint;
}

QDate DuplicateSheet::date() const
{
    return m_date->date();
}

void DuplicateSheet::duplicate()
{
    // A second call while a request is running would create a second copy.
    if (m_saving)
        return;
    m_saving = true;
    refresh();
    const planning::WorkoutCopy copy = planning::duplicateCopy(m_workout, m_date->date(), m_title->text());
    // The copy is made even when the sheet closes meanwhile: the client is the context.
    QPointer<DuplicateSheet> self(this);
    planning::workoutDuplicate(m_services.api, copy, &m_services.api, [self](Result<Sent> r) {
        // The pointer turns null when the sheet is destroyed, so a late reply touches nothing.
        if (!self)
            return;
        if (r) {
            // accept runs while m_saving is still set, so hasChanges answers false during the
            // close and the typed title does not count as unsaved.
            self->accept();
            self->m_saving = false;
            return;
        }
        // Both fields must be set before refresh, which reads them to bring the button back and
        // show the message. The date and title stay as typed for another try.
        self->m_error = planning::failureText(r.error());
        self->m_saving = false;
        self->refresh();
    });
}

void DuplicateSheet::keyPressEvent(QKeyEvent* event)
{
    // Enter in a field never sends the copy; only the button does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepting the event here also keeps QDialog from clicking a default button in answer to
        // Enter.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DuplicateSheet::refresh()
{
    // The button and the busy indicator take turns, so the button cannot be clicked while a copy
    // is being sent.
    m_create->setVisible(!m_saving);
    m_busy->setVisible(m_saving);
    m_errorLabel->setVisible(m_error.has_value());
    m_errorLabel->setText(m_error.value_or(QString()));
}

} // namespace ztl
