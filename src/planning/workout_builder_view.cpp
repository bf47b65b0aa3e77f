#include "planning/workout_builder_view.h"
#include "ui/accessible_parts.h"

#include "api/strings_store.h"
#include "core/interface_language.h"
#include "planning/builder_line_card.h"
#include "planning/client_chooser_sheet.h"
#include "planning/planning_sheets.h"
#include "ui/focus_ring.h"
#include "exercises/exercises_inputs.h"
#include "services/services.h"
#include "ui/alerts.h"
#include "ui/sheets.h"
#include "ui/busy_indicator.h"
#include "services/services.h"
#include "ui/date_locale.h"
#include "ui/discard_guard.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/shared_views.h"
#include "ui/theme.h"
#include "ui/two_lines.h"
#include "ui/wheel_guard.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

QLabel* sectionHeader(const QString& text, QWidget* parent)
{
    auto* label = plainTextLabel(text, TextStyle::Footnote, parent);
    Theme::setStyleRole(*label, StyleRole::Secondary);
    return label;
}

// A button that never becomes the dialog's default.
QPushButton* sheetButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

WorkoutBuilderView::WorkoutBuilderView(Services& services, BuilderInputs inputs, QWidget* parent)
    : QDialog(parent), m_services(services), m_controller(new WorkoutBuilderController(services, std::move(inputs), this))
{
    setObjectName(u"WorkoutBuilderView"_s);
    const QString title = localized(m_controller->isEditing() ? u"Editează antrenament"_s : u"Antrenament nou"_s);
    setWindowTitle(title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 8, 12, 8);
    m_cancel = sheetButton(localized(u"Anulează"_s), u"cancelButton"_s, this);
    Theme::setStyleRole(*m_cancel, StyleRole::Plain);
    m_save = sheetButton(localized(u"Salvează"_s), u"saveButton"_s, this);
    Theme::setStyleRole(*m_save, StyleRole::Plain);
    m_save->setFont(Theme::font(TextStyle::Body, QFont::DemiBold));
    m_saving = new BusyIndicator(18, this);
    m_saving->setObjectName(u"savingIndicator"_s);
    auto* heading = plainTextLabel(title, TextStyle::Headline, this);
    heading->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_cancel);
    bar->addWidget(heading, 1);
    bar->addWidget(m_saving);
    bar->addWidget(m_save);
    column->addLayout(bar);
    // Under the bar, beside "Salvează": a failed save is told where the person is looking,
    // not at the foot of a long form.
    m_error = plainTextLabel({}, TextStyle::Footnote, this);
    m_error->setObjectName(u"builderError"_s);
    m_error->setWordWrap(true);
    m_error->setContentsMargins(16, 0, 16, 8);
    m_error->hide();
    Theme::setStyleRole(*m_error, StyleRole::Error);
    column->addWidget(m_error);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    guardDiscard(*this, [this] { return m_controller->hasChanges(); });
    connect(m_save, &QPushButton::clicked, m_controller, &WorkoutBuilderController::save);

    m_pages = new QStackedWidget(this);
    auto* loading = new QWidget(m_pages);
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(new BusyIndicator(36, loading), 0, Qt::AlignHCenter);
    auto* loadingText = plainTextLabel(localized(u"Se încarcă…"_s), TextStyle::Subheadline, loading);
    Theme::setStyleRole(*loadingText, StyleRole::Secondary);
    loadingColumn->addWidget(loadingText, 0, Qt::AlignHCenter);
    loadingColumn->addStretch(1);
    m_pages->addWidget(loading);

    auto* scroll = columnScroll(m_pages);
    m_scroll = scroll;
    scroll->setObjectName(u"builderForm"_s);
    auto* form = new QWidget(scroll);
    // The form grows as the cards below the screen are built: only what a resize uncovers is
    // painted again, not the whole screen at every slice.
    form->setAttribute(Qt::WA_StaticContents);
    auto* formColumn = new QVBoxLayout(form);
    formColumn->setContentsMargins(16, 8, 16, 16);
    // A card below the screen that grows makes the form as tall at once: laid out at its old
    // height first, every card on screen would shrink and grow back, painted twice a slice.
    formColumn->setSizeConstraint(QLayout::SetMinimumSize);
    formColumn->setSpacing(8);
    formColumn->addWidget(sectionHeader(localized(u"Detalii"_s), form));
    m_details = buildDetails();
    formColumn->addWidget(m_details);
    m_linesHeader = sectionHeader({}, form);
    m_linesHeader->setObjectName(u"linesHeader"_s);
    formColumn->addSpacing(8);
    formColumn->addWidget(m_linesHeader);
    m_lines = new QVBoxLayout;
    m_lines->setSpacing(10);
    formColumn->addLayout(m_lines);
    auto* add = sheetButton(localized(u"Adaugă exercițiu"_s), u"addExercise"_s, form);
    m_addExercise = add;
    add->setIcon(Icons::icon(u"plus.circle.fill", ThemeColor::Accent, 18));
    Theme::setStyleRole(*add, StyleRole::Plain);
    ringWhenFocused(*add, 8);
    formColumn->addWidget(add, 0, Qt::AlignLeft);
    connect(add, &QPushButton::clicked, this, [this] { openChooser(PickerTarget::newLine); });
    formColumn->addStretch(1);
    // The line cards guard their own fields as they are built.
    guardWheel(*form);
    scroll->setWidget(form);
    m_pages->addWidget(scroll);
    column->addWidget(m_pages, 1);

    connect(m_controller, &WorkoutBuilderController::changed, this, &WorkoutBuilderView::refresh);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { buildVisibleCards(true); });
    m_buildSlice.setSingleShot(true);
    connect(&m_buildSlice, &QTimer::timeout, this, &WorkoutBuilderView::buildSlice);
    connect(m_controller, &WorkoutBuilderController::lineChanged, this, &WorkoutBuilderView::renderLine);
    connect(m_controller, &WorkoutBuilderController::savedAlertRequested, this, &WorkoutBuilderView::showSavedAlert);
    refresh();
}

QSize WorkoutBuilderView::sizeHint() const
{
    return {460, 860};
}

QWidget* WorkoutBuilderView::buildDetails()
{
    auto* card = new QFrame(this);
    Theme::setStyleRole(*card, StyleRole::Card);
    // Never below its size, as the line cards: while a card below the screen grows, the form
    // is laid out once at its old height, and details free to shrink would take the lack,
    // moving every card on screen up and back (the whole form painted again at each slice).
    card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(12, 12, 12, 12);
    rows->setSpacing(10);

    m_title = new QLineEdit(card);
    m_title->setObjectName(u"titleField"_s);
    m_title->setPlaceholderText(localized(u"Titlu (ex: Piept + Triceps)"_s));
    m_title->setAccessibleName(m_title->placeholderText());
    rows->addWidget(m_title);
    connect(m_title, &QLineEdit::textEdited, m_controller, &WorkoutBuilderController::setTitle);

    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(plainTextLabel(localized(u"Data"_s), TextStyle::Body, card));
    m_date = new DateField(card);
    m_date->setObjectName(u"dateField"_s);
    m_date->setAccessibleName(localized(u"Data"_s));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(u"d MMM yyyy"_s);
    m_date->setMinimumDate(QDate(1900, 1, 1));
    followInterfaceLanguage(*m_date, m_services.prefs);
    dateRow->addStretch(1);
    dateRow->addWidget(m_date);
    rows->addLayout(dateRow);
    connect(m_date, &QDateEdit::dateChanged, m_controller, &WorkoutBuilderController::setDate);

    m_includeTime = new QCheckBox(localized(u"Ora programării"_s), card);
    m_includeTime->setObjectName(u"includeTime"_s);
    rows->addWidget(m_includeTime);
    connect(m_includeTime, &QCheckBox::toggled, m_controller, &WorkoutBuilderController::setIncludeTime);

    m_timeRow = new QWidget(card);
    auto* timeRow = new QHBoxLayout(m_timeRow);
    timeRow->setContentsMargins(0, 0, 0, 0);
    timeRow->addWidget(plainTextLabel(localized(u"Ora"_s), TextStyle::Body, m_timeRow));
    m_timeSlot = new QComboBox(m_timeRow);
    m_timeSlot->setObjectName(u"timeSlot"_s);
    // Read as "Ora" with the hour as its value, not named by the hour.
    readAsNamedComboBox(*m_timeSlot);
    m_timeSlot->setAccessibleName(localized(u"Ora"_s));
    m_timeSlot->addItems(timeSlots());
    timeRow->addStretch(1);
    timeRow->addWidget(m_timeSlot);
    rows->addWidget(m_timeRow);
    connect(m_timeSlot, &QComboBox::activated, this,
            [this](int i) { m_controller->setTimeSlot(m_timeSlot->itemText(i)); });

    m_fixedClient = new QWidget(card);
    auto* fixed = new QHBoxLayout(m_fixedClient);
    fixed->setContentsMargins(0, 0, 0, 0);
    fixed->addWidget(plainTextLabel(localized(u"Client"_s), TextStyle::Subheadline, m_fixedClient));
    // A name of any length: elided at the room the row leaves it, never widening the sheet.
    m_fixedClientValue = new TwoLineLabel(m_fixedClient);
    m_fixedClientValue->setFont(Theme::font(TextStyle::Subheadline));
    m_fixedClientValue->setSingleLine(true);
    m_fixedClientValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_fixedClientValue->setObjectName(u"fixedClient"_s);
    Theme::setStyleRole(*m_fixedClientValue, StyleRole::Secondary);
    fixed->addWidget(m_fixedClientValue, 1);
    rows->addWidget(m_fixedClient);

    m_clientMenu = sheetButton({}, u"clientMenu"_s, card);
    Theme::setStyleRole(*m_clientMenu, StyleRole::Plain);
    readAsOneButton(*m_clientMenu);
    auto* face = new QHBoxLayout(m_clientMenu);
    face->setContentsMargins(0, 4, 0, 4);
    // The question above the choice: side by side, a chosen name left neither room at 420 px.
    auto* faceTexts = new QVBoxLayout;
    faceTexts->setSpacing(2);
    auto* faceText = plainTextLabel(localized(u"Programare pentru client"_s), TextStyle::Subheadline, m_clientMenu);
    faceTexts->addWidget(faceText);
    m_clientChoice = plainTextLabel({}, TextStyle::Subheadline, m_clientMenu);
    m_clientChoice->setObjectName(u"clientChoice"_s);
    faceTexts->addWidget(m_clientChoice);
    face->addLayout(faceTexts, 1);
    auto* chevron = new QLabel(m_clientMenu);
    chevron->setPixmap(Icons::pixmap(u"chevron.up.chevron.down", Color::ztlTextSecondary(), 12, devicePixelRatioF()));
    face->addWidget(chevron);
    m_clientMenu->setMinimumHeight(face->sizeHint().height());
    rows->addWidget(m_clientMenu);
    connect(m_clientMenu, &QPushButton::clicked, this, &WorkoutBuilderView::openClientChooser);

    m_notes = new QPlainTextEdit(card);
    m_notes->setObjectName(u"notesField"_s);
    m_notes->setPlaceholderText(localized(u"Note (opțional)"_s));
    m_notes->setAccessibleName(m_notes->placeholderText());
    m_notes->setTabChangesFocus(true);
    const int line = m_notes->fontMetrics().lineSpacing();
    const int chrome = 2 * int(m_notes->document()->documentMargin()) + 20;
    m_notes->setMinimumHeight(2 * line + chrome);
    m_notes->setMaximumHeight(4 * line + chrome);
    rows->addWidget(m_notes);
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] { m_controller->setNotes(m_notes->toPlainText()); });
    return card;
}

void WorkoutBuilderView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    scheduleBuildSlice(true);
    if (!m_loadStarted) {
        m_loadStarted = true;
        m_controller->load();
    }
}

void WorkoutBuilderView::keyPressEvent(QKeyEvent* event)
{
    // Enter on a focused button or box presses that one; in a field it saves the form when
    // the form can be saved, and never reaches a button of the sheet.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget())) {
            if (button->isEnabled())
                button->animateClick();
        } else if (m_save->isVisible() && m_controller->canSave()) {
            m_controller->save();
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

bool WorkoutBuilderView::focusNextPrevChild(bool next)
{
    // From the bar into the form Qt's walk passes by the scroll area, which follows the focus
    // only for a walk that starts inside it.
    if (!QDialog::focusNextPrevChild(next))
        return false;
    if (QWidget* now = focusWidget(); now && m_scroll->widget()->isAncestorOf(now))
        m_scroll->ensureWidgetVisible(now);
    return true;
}

void WorkoutBuilderView::refresh()
{
    const BuilderState& s = m_controller->state();
    m_pages->setCurrentIndex(s.phase == LoadPhase::Loading ? 0 : 1);
    // Typing starts in the title as soon as the form is there.
    if (s.phase != LoadPhase::Loading && !m_focusedTitle) {
        m_focusedTitle = true;
        m_title->setFocus(Qt::OtherFocusReason);
    }
    m_save->setVisible(!s.saving);
    m_saving->setVisible(s.saving);
    m_save->setEnabled(m_controller->canSave());

    if (m_title->text() != s.title)
        m_title->setText(s.title);
    if (m_date->date() != s.date)
        m_date->setDate(s.date);
    m_includeTime->setChecked(s.includeTime);
    m_timeRow->setVisible(s.includeTime);
    m_timeSlot->setCurrentIndex(m_timeSlot->findText(s.timeSlot));
    if (m_notes->toPlainText() != s.notes)
        m_notes->setPlainText(s.notes);
    renderClientRow();

    m_linesHeader->setText(StringsStore::text(u"Exerciții (%lld)"_s, {qint64(s.items.size())}));
    // While a create that went unanswered is looked for, the line says so (no error yet).
    const std::optional<QString> message =
        s.checking ? std::optional(localized(u"Se verifică dacă antrenamentul a fost salvat…"_s)) : s.error;
    // Heard as it comes, where the keyboard stays (on "Salvează", or the line it was on).
    if (message && (!m_error->isVisibleTo(this) || m_error->text() != *message))
        announce(*this, *message);
    m_error->setVisible(message.has_value());
    m_error->setText(message.value_or(QString()));
    Theme::setStyleRole(*m_error, s.checking ? StyleRole::Secondary : StyleRole::Error);
    rebuildLines();

    // Every reload is a list of its own: an edited exercise changes the library as much as a new
    // one. Other changes of the form keep the list the picker already has.
    if (m_chooser && !m_shownLibrary.isSharedWith(s.exercises)) {
        m_shownLibrary = s.exercises;
        m_chooserFeed->setExercises(s.exercises);
    }
}

void WorkoutBuilderView::renderLine(int index)
{
    if (index >= 0 && index < m_cards.size() && m_cards.at(index))
        m_cards.at(index)->refresh();
    m_save->setEnabled(m_controller->canSave());
}

void WorkoutBuilderView::hideEvent(QHideEvent* event)
{
    // A closed sheet builds nothing more.
    m_buildSlice.stop();
    QDialog::hideEvent(event);
}

void WorkoutBuilderView::renderClientRow()
{
    const BuilderState& s = m_controller->state();
    const auto& inputs = m_controller->inputs();
    const bool solo = m_controller->isSolo();
    const bool menu = !solo && !inputs.clientID;
    m_fixedClient->setVisible(!menu);
    m_clientMenu->setVisible(menu);
    if (!menu) {
        m_fixedClientValue->setFullText(solo ? m_controller->soloName() : inputs.clientName.value_or(u"—"_s));
        return;
    }
    m_clientMenu->setEnabled(!s.clients.isEmpty());
    const auto name = m_controller->pickedClientName();
    m_clientChoice->setText(name ? *name : s.clients.isEmpty() ? localized(u"Se încarcă…"_s) : localized(u"Alege clientul"_s));
    Theme::setStyleRole(*m_clientChoice, name ? StyleRole::AccentText : StyleRole::Secondary);
}

void WorkoutBuilderView::openClientChooser()
{
    if (m_clientChooser)
        return;
    // Made without a parent: openSheet makes it a window of the sheet's own window.
    auto* sheet = new ClientChooserSheet(m_controller->state().clients);
    connect(sheet, &ClientChooserSheet::picked, m_controller, &WorkoutBuilderController::pickClient);
    m_clientChooser = sheet;
    openSheet(this, sheet);
}

void WorkoutBuilderView::openChooser(int targetID)
{
    if (m_chooser)
        return;
    m_chooserTarget = targetID;
    const BuilderState& s = m_controller->state();
    m_shownLibrary = s.exercises;
    m_chooserFeed = std::make_shared<ExercisePickerFeed>();
    ExercisePickerInputs inputs;
    inputs.exercises = s.exercises;
    inputs.clientID = m_controller->client();
    inputs.onSelect = [this](const LibraryExercise& e) {
        m_controller->addExercise(e, m_chooserTarget);
        // The keyboard goes to the line added, which says its exercise, as a line's own chooser
        // does once its exercise is picked; the picker's close leaves it there.
        if (m_chooserTarget != PickerTarget::newLine)
            return;
        if (QWidget* added = firstControlOf(int(m_controller->state().items.size()) - 1)) {
            added->setFocus(Qt::OtherFocusReason);
            m_scroll->ensureWidgetVisible(added);
        }
    };
    inputs.onChanged = [this] { m_controller->refreshLibrary(); };
    inputs.feed = m_chooserFeed;
    m_chooser = qobject_cast<QDialog*>(m_services.navigator.open(*this, inputs));
}

void WorkoutBuilderView::showSavedAlert()
{
    Alerts::show(this, localized(u"Succes"_s), localized(u"Antrenamentul a fost salvat cu succes."_s),
                 {{localized(u"OK"_s), AlertButton::Role::Cancel}}, [this](int) { accept(); });
}

} // namespace ztl
