/*
 * Builds three dialogs for a client: the new-client form, the note editor and a list of workouts
 * to choose from. In the first two, edits go to a controller owned by the dialog, which emits
 * changed, and refresh() then redraws buttons, busy indicator and message from the controller's
 * state; the widgets hold no state of their own beyond the typed text. The workout list has no
 * controller: setWorkouts() rebuilds its rows, and a click is passed on as chosen.
 */
#include "clients/client_forms_view.h"

#include "clients/client_forms.h"
#include "clients/clients_logic.h"
#include "core/formatters.h"
#include "core/interface_language.h"
#include "services/services.h"
#include "ui/accessible_parts.h"
#include "ui/busy_indicator.h"
#include "ui/discard_guard.h"
#include "ui/focus_ring.h"
#include "ui/shared_views.h"
#include "ui/sheet_bar.h"
#include "ui/sheets.h"
#include "ui/theme.h"
#include "ui/two_lines.h"
#include "ui/wheel_guard.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

using namespace clients;

namespace {

QLabel* sectionHeader(const QString& text, QWidget* parent)
{
    auto* label = plainTextLabel(text.toUpper(), TextStyle::Footnote, parent);
    Theme::setStyleRole(*label, StyleRole::Secondary);
    return label;
}

// A message under the form in its role (danger for an error, success, or plain while a
// create is looked for).
void showMessage(QLabel* label, const std::optional<QString>& message, StyleRole role)
{
    // Without a message the label is emptied as well as hidden, and a hidden widget takes no room
    // in the layout.
    label->setText(message.value_or(QString()));
    label->setVisible(message.has_value());
    Theme::setStyleRole(*label, role);
}

} // namespace

// The controller is a child of the dialog and dies with it, while the opener is handed through to
// carry the requests. onCreated starts empty and is filled in by setOnCreated().
CreateClientFormView::CreateClientFormView(Services& services, QObject* opener, QWidget* parent)
    : QDialog(parent), m_controller(new NewClientController(services.api, opener, {}, this))
{
    setObjectName(u"CreateClientFormView"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 16);
    column->setSpacing(10);
    const SheetBar bar = makeSheetBar(*this, localized(u"Client nou"_s), localized(u"Creează"_s));
    column->addLayout(bar.line);
    m_create = bar.confirm;
    m_busy = bar.busy;
    connect(m_create, &QPushButton::clicked, m_controller, &NewClientController::create);

    column->addWidget(sectionHeader(localized(u"Date client"_s), this));
    auto* card = new QFrame(this);
    Theme::setStyleRole(*card, StyleRole::Card);
    auto* fields = new QVBoxLayout(card);
    fields->setContentsMargins(12, 8, 12, 8);
    fields->setSpacing(6);
    using Setter = void (NewClientController::*)(const QString&);
    // The order of this table is also the order of m_fields: the input hints below take index 2
    // for the e-mail and 3 for the telephone, so a row added or moved here must be matched there.
    const std::tuple<const char16_t*, const char16_t*, Setter> specs[] = {
        {u"firstNameField", u"Prenume", &NewClientController::setFirstName},
        {u"lastNameField", u"Nume", &NewClientController::setLastName},
        {u"emailField", u"Email", &NewClientController::setEmail},
        {u"phoneField", u"Telefon (opțional)", &NewClientController::setPhone},
    };
    for (const auto& [name, placeholder, setter] : specs) {
        auto* field = new QLineEdit(card);
        field->setObjectName(QString::fromUtf16(name));
        field->setPlaceholderText(localized(QString::fromUtf16(placeholder)));
        field->setFont(Theme::font(TextStyle::Body));
        field->setMinimumHeight(34);
        // The setter is a member pointer of the controller, so each field writes straight into its
        // own part of the state. The setter drops unchanged text, and refresh() does not write to
        // the fields, so no loop arises.
        connect(field, &QLineEdit::textChanged, m_controller, setter);
        // Enter saves only when the form can be saved.
        connect(field, &QLineEdit::returnPressed, m_controller, &NewClientController::create);
        fields->addWidget(field);
        m_fields.append(field);
    }
    m_fields[2]->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    m_fields[3]->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    column->addWidget(card);

    auto* explanation = plainTextLabel(
        localized(u"Clientul primește un email cu link de setare a parolei și validare a contului."_s), TextStyle::Footnote, this);
    explanation->setWordWrap(true);
    Theme::setStyleRole(*explanation, StyleRole::Secondary);
    column->addWidget(explanation);
    m_message = plainTextLabel({}, TextStyle::Footnote, this);
    m_message->setObjectName(u"formMessage"_s);
    m_message->setWordWrap(true);
    column->addWidget(m_message);
    column->addStretch(1);

    // The keyboard starts in the first field, not on "Anulează" (where Enter would close it).
    m_fields.first()->setFocus(Qt::OtherFocusReason);
    connect(m_controller, &NewClientController::changed, this, &CreateClientFormView::refresh);
    guardWheel(*this);
    // The predicate is true while typed text would be lost. During a create it is false, because
    // the request runs on the opener and goes on after the form closes.
    guardDiscard(*this, [this] {
        const NewClientState& s = m_controller->state();
        return !s.saving && !QString(s.firstName + s.lastName + s.email + s.phone).isEmpty();
    });
    clearDefaultButtons(this);
    refresh();
}

void CreateClientFormView::setOnCreated(std::function<void()> onCreated)
{
    m_controller->setOnCreated(std::move(onCreated));
}

QSize CreateClientFormView::sizeHint() const
{
    // expandedTo takes the larger value of each dimension: a natural size of 300 by 350 becomes
    // 420 by 350, and the height of 0 sets no minimum.
    return QDialog::sizeHint().expandedTo(QSize(420, 0));
}

void CreateClientFormView::refresh()
{
    const NewClientState& s = m_controller->state();
    m_create->setVisible(!s.saving);
    m_busy->setVisible(s.saving);
    m_create->setEnabled(m_controller->canCreate());
    // Read before showMessage() overwrites the label, so that only a new line makes the sheet grow
    // and be announced; changed also comes with every edit, which would otherwise repeat the same
    // message. isVisibleTo() ignores that the dialog itself may not be shown yet, as during the
    // first refresh in the constructor, where isVisible() would be false for any label.
    const QString before = m_message->isVisibleTo(this) ? m_message->text() : QString();
    if (s.checking)
        showMessage(m_message, localized(u"Se verifică dacă clientul a fost creat…"_s), StyleRole::Secondary);
    else
        showMessage(m_message, s.message, s.isError ? StyleRole::Error : StyleRole::Success);
    // The line came after the sheet was sized for the form without it: the sheet grows by it
    // rather than squeezing the fields.
    if (m_message->isVisibleTo(this) && m_message->text() != before) {
        growToContent(*this);
        announce(*this, m_message->text());
    }
}

AddNoteSheet::AddNoteSheet(Services& services, qint64 clientID, QObject* opener, QWidget* parent)
    : QDialog(parent), m_controller(new NoteSheetController(services.api, clientID, opener, this))
{
    setObjectName(u"AddNoteSheet"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 16);
    column->setSpacing(10);
    const SheetBar bar = makeSheetBar(*this, localized(u"Notă nouă"_s), localized(u"Salvează"_s));
    column->addLayout(bar.line);
    m_save = bar.confirm;
    m_save->setObjectName(u"saveButton"_s);
    m_busy = bar.busy;
    connect(m_save, &QPushButton::clicked, m_controller, &NoteSheetController::save);

    m_editor = new QPlainTextEdit(this);
    m_editor->setObjectName(u"noteEditor"_s);
    m_editor->setFont(Theme::font(TextStyle::Body));
    // Tab moves on to the next control instead of typing a tab character, so the keyboard can
    // leave the editor.
    m_editor->setTabChangesFocus(true);
    m_editor->setMinimumHeight(140);
    // textChanged carries no text for this widget, so the whole content is read on each edit.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] { m_controller->setContent(m_editor->toPlainText()); });
    column->addWidget(m_editor, 1);
    m_error = plainTextLabel({}, TextStyle::Footnote, this);
    m_error->setObjectName(u"noteError"_s);
    m_error->setWordWrap(true);
    Theme::setStyleRole(*m_error, StyleRole::Error);
    column->addWidget(m_error);

    m_editor->setFocus(Qt::OtherFocusReason);
    connect(m_controller, &NoteSheetController::changed, this, &AddNoteSheet::refresh);
    connect(m_controller, &NoteSheetController::saved, this, &QDialog::accept);
    // The raw content is tested here, while canSave() tests the trimmed one: a note of blanks
    // alone cannot be saved but still counts as something typed.
    guardDiscard(*this, [this] { return !m_controller->state().saving && !m_controller->state().content.isEmpty(); });
    clearDefaultButtons(this);
    refresh();
}

QSize AddNoteSheet::sizeHint() const
{
    return QDialog::sizeHint().expandedTo(QSize(420, 280));
}

// The error line stays visible while a new attempt runs, because the controller keeps the last
// error in its state.
void AddNoteSheet::refresh()
{
    const NoteSheetState& s = m_controller->state();
    m_save->setVisible(!s.saving);
    m_busy->setVisible(s.saving);
    m_save->setEnabled(m_controller->canSave());
    m_error->setText(s.error.value_or(QString()));
    m_error->setVisible(s.error.has_value());
}

namespace {

// One existing workout: the title over its date, "În curs" for a running one.
class WorkoutChoice : public QPushButton {
public:
    // The button has no text or icon of its own; labels in a layout inside it make up the row.
    // That is why the mouse handling, minimum height, accessible name and size hint are all set by
    // hand here.
    WorkoutChoice(const Workout& w, QWidget* parent) : QPushButton(parent)
    {
        setObjectName(u"existingWorkout"_s);
        // A push button inside a QDialog is auto-default unless told otherwise, and Enter could
        // then trigger a row.
        setAutoDefault(false);
        setCursor(Qt::PointingHandCursor);
        Theme::setStyleRole(*this, StyleRole::Tile);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        // A title of any length takes two lines and is then elided, within the row: the row
        // never widens the sheet, and the badge keeps its place.
        auto* title = new TwoLineLabel(this);
        title->setFont(Theme::font(TextStyle::Body, QFont::DemiBold));
        title->setFullText(workoutTitle(w));
        title->setObjectName(u"workoutTitle"_s);
        texts->addWidget(title);
        auto* date = plainTextLabel(displayDate(w.workoutDate), TextStyle::Footnote, this);
        Theme::setStyleRole(*date, StyleRole::Secondary);
        texts->addWidget(date);
        row->addLayout(texts, 1);
        if (isInProgress(w)) {
            auto* badge = plainTextLabel(localized(u"În curs"_s), TextStyle::Footnote, this, QFont::DemiBold);
            badge->setObjectName(u"inProgressBadge"_s);
            // With a fixed width for the badge and stretch 1 for the texts, a narrow row takes
            // space from the title and not from the badge.
            badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
            Theme::setStyleRole(*badge, StyleRole::Warning);
            row->addWidget(badge);
        }
        // Labels lie over the button and would otherwise be the target of the pointer; letting
        // mouse events through makes the whole row clickable. This must come after the last label
        // is added.
        for (QLabel* l : findChildren<QLabel*>())
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
        setMinimumHeight(row->sizeHint().height());
        setAccessibleName(workoutTitle(w));
        ringWhenFocused(*this, 10);
    }
    // QPushButton measures its own text and icon and ignores a layout placed inside it, so the
    // hint is taken from the layout.
    QSize sizeHint() const override { return layout()->sizeHint(); }
};

} // namespace

ExistingWorkoutsSheet::ExistingWorkoutsSheet(const QList<Workout>& workouts, QWidget* parent) : QDialog(parent)
{
    setObjectName(u"ExistingWorkoutsSheet"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 16);
    column->setSpacing(10);
    column->addLayout(makeSheetBar(*this, localized(u"Antrenament existent"_s)).line);
    m_rows = new QWidget(this);
    auto* rowsColumn = new QVBoxLayout(m_rows);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_rows, 1);
    // Needs m_rows and its layout in place, since the rows are built straight into them.
    setWorkouts(workouts);
}

void ExistingWorkoutsSheet::setWorkouts(const QList<Workout>& workouts)
{
    // The count test lets the first call through even for an empty list. Without it an empty list
    // would equal the initial m_workouts, and the line saying there is none would not be built.
    if (m_rows->layout()->count() > 0 && sameContent(workouts, m_workouts))
        return;
    // The focused row's id is noted before the rows are taken down, because hiding a focused
    // widget moves the focus elsewhere. The id is what survives the rebuild; the row itself does
    // not.
    std::optional<qint64> focused;
    if (auto* row = qobject_cast<QPushButton*>(QApplication::focusWidget()); row && m_rows->isAncestorOf(row))
        focused = row->property("workoutID").toLongLong();
    m_workouts = workouts;
    // takeAt() hands over the layout item but not its widget, so the item is deleted here and the
    // widget separately. The widget is hidden at once to keep it from showing beside the new rows,
    // and deleted later so that a handler of an old row still running can finish.
    while (QLayoutItem* item = m_rows->layout()->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    if (workouts.isEmpty()) {
        auto* none = plainTextLabel(localized(u"Niciun antrenament în curs."_s), TextStyle::Body, m_rows);
        none->setObjectName(u"noExistingWorkouts"_s);
        Theme::setStyleRole(*none, StyleRole::Secondary);
        m_rows->layout()->addWidget(none);
        static_cast<QVBoxLayout*>(m_rows->layout())->addStretch(1);
    } else {
        auto* scroll = columnScroll(m_rows);
        auto* content = new QWidget(scroll);
        auto* rows = new QVBoxLayout(content);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(6);
        QWidget* keep = nullptr;
        for (const Workout& w : workouts) {
            auto* row = new WorkoutChoice(w, content);
            row->setProperty("workoutID", w.id);
            // The id and title are captured by value, so a click does not depend on the list that
            // built the row.
            connect(row, &QPushButton::clicked, this, [this, id = w.id, title = workoutTitle(w)] { emit chosen(id, title); });
            rows->addWidget(row);
            // An empty optional equals no id, so without a focused row keep stays null. The same
            // holds when the focused workout is missing from the new list; the focus is then left
            // where Qt put it.
            if (focused == w.id)
                keep = row;
        }
        rows->addStretch(1);
        // The content gets its layout and rows before it is handed to the scroll area, which takes
        // ownership of it.
        scroll->setWidget(content);
        m_rows->layout()->addWidget(scroll);
        // Shown now, so that the keyboard can stay on its workout.
        if (m_rows->isVisible())
            scroll->show();
        if (keep)
            keep->setFocus(Qt::OtherFocusReason);
    }
    // Repeated for each list because its rows are new buttons; the constructor gets this call
    // through setWorkouts().
    clearDefaultButtons(this);
}

QSize ExistingWorkoutsSheet::sizeHint() const
{
    return QDialog::sizeHint().expandedTo(QSize(420, 360));
}

} // namespace ztl
