/*
 * Builds the four dialogs opened from the profile: the server address, the profile editor, the
 * account deletion and the feedback form. The last three share one pattern: a request sets a busy
 * flag, clears the old error and calls render(), and its reply sets the outcome and either renders
 * again or closes the dialog. Their render() functions derive button states, busy signs and error
 * texts from those members, so a handler changes the members first and renders after. The address
 * dialog has no busy state; it acts on the check its controller returns at once.
 */
#include "profile/profile_sheets.h"

#include "api/auth_store.h"
#include "core/interface_language.h"
#include "core/number_text.h"
#include "core/text.h"
#include "platform/health_kit_manager.h"
#include "profile/profile_controller.h"
#include "profile/profile_operations.h"
#include "services/services.h"
#include "ui/accessible_parts.h"
#include "ui/labeled_number_field.h"
#include "ui/alerts.h"
#include "ui/busy_indicator.h"
#include "ui/date_locale.h"
#include "ui/discard_guard.h"
#include "ui/focus_ring.h"
#include "ui/icons.h"
#include "ui/password_field.h"
#include "ui/shared_views.h"
#include "ui/sheets.h"
#include "ui/theme.h"
#include "ui/wheel_guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

// Wide enough for a phone-sized form and tall enough for its wrapped texts at that width (a
// dialog's own hint leaves them a line each).
QSize fittedHint(const QDialog& sheet, QSize hint)
{
    // The width is at least 380 and the height is what the layout needs at that width, but not
    // below the hint's own. A hint of 300 x 200 whose texts need 460 at width 380 gives 380 x 460;
    // if they need only 150, the height stays 200.
    const int width = std::max(hint.width(), 380);
    const QLayout* layout = sheet.layout();
    const int height = layout && layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : hint.height();
    return {width, std::max(height, hint.height())};
}

// Returns the card for the caller to place and hands its row layout out through `form`. A caller
// that reuses one pointer for several cards adds its rows to the card made last.
QFrame* formCard(QWidget* parent, QFormLayout** form)
{
    auto* card = new QFrame(parent);
    Theme::setStyleRole(*card, StyleRole::Card);
    *form = new QFormLayout(card);
    (*form)->setContentsMargins(12, 12, 12, 12);
    (*form)->setRowWrapPolicy(QFormLayout::WrapLongRows);
    return card;
}

QLabel* sectionHeader(const QString& text, QWidget* parent)
{
    return wrappedTextLabel(text, TextStyle::Footnote, StyleRole::Secondary, parent);
}

} // namespace

// --- Server address ---

ServerAddressSheet::ServerAddressSheet(ProfileController& controller, const QString& current, QWidget* parent)
    : QDialog(parent), m_controller(controller)
{
    setObjectName(u"ServerAddressSheet"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 16);
    column->setSpacing(10);
    const SheetBar bar = makeSheetBar(*this, localized(u"Adresă server"_s), localized(u"Salvează"_s));
    column->addLayout(bar.line);
    connect(bar.confirm, &QPushButton::clicked, this, &ServerAddressSheet::save);
    m_field = new QLineEdit(current, this);
    m_field->setObjectName(u"serverField"_s);
    m_field->setPlaceholderText(u"https://…"_s);
    // Its example address is no name.
    m_field->setAccessibleName(localized(u"Adresă server"_s));
    m_field->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    connect(m_field, &QLineEdit::returnPressed, this, &ServerAddressSheet::save);
    column->addWidget(m_field);
    m_error = wrappedTextLabel({}, TextStyle::Footnote, StyleRole::Error, this);
    m_error->setObjectName(u"serverError"_s);
    m_error->hide();
    column->addWidget(m_error);
    column->addWidget(wrappedTextLabel(localized(u"Adresa serverului Zentrel (inclusiv /zentrel). Schimbă doar dacă administratorul îți comunică alta."_s),
                              TextStyle::Footnote, StyleRole::Secondary, this));
    column->addStretch(1);
    // Compares with the text the sheet opened with, captured by value, so typing something and
    // then restoring it leaves nothing to discard.
    guardDiscard(*this, [this, current] { return m_field->text() != current; });
}

// Shows the label before growing the sheet, since a hidden widget takes no room in a layout. The
// announcement is made even when the text is the same as last time, so a second failed try is
// heard too.
void ServerAddressSheet::showError(const QString& text)
{
    m_error->setText(text);
    m_error->show();
    growToContent(*this);
    // Heard at once, wherever the keyboard is (the field's Return, "Salvează"), and again with
    // the field while it shows.
    if (m_field->accessibleDescription() != text)
        m_field->setAccessibleDescription(text);
    announce(*this, text);
}

// A label counts as visible only while its window is shown, so this is also empty before the sheet
// opens and after it closes.
QString ServerAddressSheet::errorText() const
{
    return m_error->isVisible() ? m_error->text() : QString();
}

// Runs the first, unconfirmed try. An empty field closes the sheet just as an accepted address
// does, a refusal keeps it open with its reason, and only NeedsConfirmation goes on to the
// question below.
void ServerAddressSheet::save()
{
    using profile::ServerURLCheck;
    const ServerURLCheck check = m_controller.saveServerURL(m_field->text(), false);
    switch (check) {
    case ServerURLCheck::Empty:
    case ServerURLCheck::Accepted:
        accept();
        return;
    case ServerURLCheck::Invalid:
    case ServerURLCheck::BadPort:
    case ServerURLCheck::Credentials:
    case ServerURLCheck::Unencrypted:
        showError(profile::serverRefusalText(check));
        return;
    case ServerURLCheck::NeedsConfirmation:
        break;
    }
    // The answer may come after the sheet is gone, so the callback holds a guarded pointer and
    // checks it first.
    QPointer<ServerAddressSheet> self(this);
    Alerts::show(this, localized(u"Adresă fără criptare"_s), profile::insecureServerQuestion(),
                 {{localized(u"Folosește adresa"_s), AlertButton::Role::Destructive}, {localized(u"Anulează"_s), AlertButton::Role::Cancel}},
                 [self](int choice) {
                     // The choice is the position in the button list above: 0 uses the address,
                     // anything else leaves the sheet open and the address unsaved. Reordering the
                     // buttons would swap these meanings.
                     if (!self || choice != 0)
                         return;
                     // The second try passes `confirmed` as true; with false it would end at the
                     // same question again.
                     self->m_controller.saveServerURL(self->m_field->text(), true);
                     self->accept();
                 });
}

// --- Edit profile ---

EditProfileSheet::EditProfileSheet(Services& services, QWidget* parent) : QDialog(parent), m_services(services)
{
    setObjectName(u"EditProfileSheet"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 16);
    column->setSpacing(8);
    m_bar = makeSheetBar(*this, localized(u"Editează profilul"_s), localized(u"Salvează"_s));
    column->addLayout(m_bar.line);
    connect(m_bar.confirm, &QPushButton::clicked, this, &EditProfileSheet::save);

    QFormLayout* rows = nullptr;
    column->addWidget(sectionHeader(localized(u"Nume"_s), this));
    column->addWidget(formCard(this, &rows));
    m_first = new QLineEdit(this);
    m_first->setObjectName(u"firstNameField"_s);
    m_first->setPlaceholderText(localized(u"Prenume *"_s));
    m_last = new QLineEdit(this);
    m_last->setObjectName(u"lastNameField"_s);
    m_last->setPlaceholderText(localized(u"Nume *"_s));
    m_phone = new QLineEdit(this);
    m_phone->setObjectName(u"phoneField"_s);
    m_phone->setPlaceholderText(localized(u"Telefon"_s));
    // Rows without a label: the hint is all that names them, and it goes as soon as one types.
    for (QLineEdit* f : {m_first, m_last, m_phone})
        f->setAccessibleName(f->placeholderText().remove(u" *"_s));
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    rows->addRow(m_first);
    rows->addRow(m_last);
    rows->addRow(m_phone);

    column->addWidget(sectionHeader(localized(u"Detalii"_s), this));
    // From here `rows` is the layout of the second card; the name fields stay in the first.
    column->addWidget(formCard(this, &rows));
    m_height = dashedField(this);
    m_height->setObjectName(u"heightField"_s);
    m_height->setAlignment(Qt::AlignRight);
    m_height->setMaximumWidth(110);
    m_height->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    rows->addRow(localized(u"Înălțime (cm)"_s), m_height);
    m_heightError = wrappedTextLabel(localized(u"Înălțimea trebuie să fie un număr, de exemplu 180."_s), TextStyle::Footnote, StyleRole::Error, this);
    m_heightError->setObjectName(u"heightError"_s);
    m_heightError->hide();
    // The message has a row of its own across the card and takes part in the layout only while
    // render() finds the height unreadable.
    rows->addRow(m_heightError);
    m_gender = new QComboBox(this);
    m_gender->setObjectName(u"genderPicker"_s);
    readAsNamedComboBox(*m_gender);
    rows->addRow(localized(u"Gen"_s), m_gender);
    m_objective = new QComboBox(this);
    m_objective->setObjectName(u"objectivePicker"_s);
    readAsNamedComboBox(*m_objective);
    rows->addRow(localized(u"Obiectiv"_s), m_objective);

    column->addWidget(sectionHeader(localized(u"Data nașterii"_s), this));
    column->addWidget(formCard(this, &rows));
    m_hasDOB = new QCheckBox(localized(u"Setează data nașterii"_s), this);
    m_hasDOB->setObjectName(u"dobSwitch"_s);
    // Starts at today by the services' clock, which is the date sent if the box is ticked and the
    // date left alone.
    m_dob = new DateField(m_services.clock.now().date(), this);
    m_dob->setObjectName(u"dobField"_s);
    m_dob->setCalendarPopup(true);
    m_dob->setDisplayFormat(u"d MMM yyyy"_s);
    // A Qt date field starts at 14 September 1752 by default; the lower bound lets it hold an
    // earlier stored date as it is.
    m_dob->setMinimumDate(QDate(1, 1, 1));
    followInterfaceLanguage(*m_dob, m_services.prefs);
    rows->addRow(m_hasDOB);
    rows->addRow(localized(u"Data"_s), m_dob);
    // Kept because `rows` moves on to other cards, while render() has to show and hide the date
    // row in this layout.
    m_dobRows = rows;
    connect(m_hasDOB, &QCheckBox::toggled, this, &EditProfileSheet::render);

    // Sent for every role; shown only to a trainer's client.
    m_solo = new QCheckBox(localized(u"Antrenorul vede antrenamentele mele solo"_s), this);
    m_solo->setObjectName(u"soloSwitch"_s);
    const auto& user = m_services.auth.user();
    if (user && user->role == u"CLIENT"_s) {
        column->addWidget(formCard(this, &rows));
        rows->addRow(m_solo);
        column->addWidget(wrappedTextLabel(localized(u"Antrenorul tău vede doar antrenamentele pe care ți le programează. Aici îi permiți să vadă și solo-urile tale finalizate, fără să le modifice."_s),
                                  TextStyle::Caption, StyleRole::Secondary, this));
    } else {
        // Here the box is in no layout; left visible, it would be drawn over the top left corner
        // of the sheet. It still holds the stored value, which form() reads back.
        m_solo->hide();
    }
    column->addWidget(formCard(this, &rows));
    m_audio = new QCheckBox(localized(u"Sunet pauză"_s), this);
    m_audio->setObjectName(u"audioSwitch"_s);
    rows->addRow(m_audio);
    column->addWidget(wrappedTextLabel(localized(u"Bipurile cronometrului de pauză în timpul antrenamentului."_s), TextStyle::Caption,
                              StyleRole::Secondary, this));
    m_errorLabel = wrappedTextLabel({}, TextStyle::Footnote, StyleRole::Error, this);
    m_errorLabel->setObjectName(u"saveError"_s);
    column->addWidget(m_errorLabel);
    column->addStretch(1);

    // Filled once for this presentation.
    m_initial = profile::prefilledForm(m_services.auth.profile(), m_services.auth.audioRestEnabled());
    // Fills a picker and selects the stored code. If "X" is stored and not on the list, findData
    // gives -1, so an entry with label and data "X" is added and selected. An empty code gets the
    // entry "—" with empty data, so an unset objective is read back as unset instead of as the
    // first option.
    const auto select = [](QComboBox* box, const QList<profile::Option>& options, const QString& code) {
        for (const profile::Option& o : options)
            box->addItem(o.label, o.code);
        // A code outside the list stays and goes back unchanged; none shows as none.
        if (box->findData(code) < 0)
            box->addItem(code.isEmpty() ? u"—"_s : code, code);
        box->setCurrentIndex(box->findData(code));
    };
    m_first->setText(m_initial.firstName);
    m_last->setText(m_initial.lastName);
    m_phone->setText(m_initial.phone);
    m_height->setText(m_initial.height);
    select(m_gender, profile::genderOptions(), m_initial.gender);
    select(m_objective, profile::objectiveOptions(), m_initial.objective);
    m_audio->setChecked(m_initial.audioRest);
    m_solo->setChecked(m_initial.soloVisible);
    // The box is already connected, so ticking it runs render() at once. This has to stay below
    // the creation of the error label and the other widgets render() uses.
    m_hasDOB->setChecked(m_initial.dateOfBirth.has_value());
    if (m_initial.dateOfBirth)
        m_dob->setDate(*m_initial.dateOfBirth);
    // The baseline is read back from the widgets, because a widget may hold a value in a slightly
    // different form than the profile. Compared with the raw profile, an untouched form could then
    // look edited.
    m_initial = form();
    // Asks the health source only when no height is stored. The value comes in after the baseline
    // was taken, so it counts as a change and is stored only if the user saves.
    if (m_initial.height.isEmpty() && m_services.health.connection() == HealthKitManager::Connection::Connected) {
        m_services.health.readHeight(this, [this](std::optional<double> cm) {
            // Only into a field still empty: what was typed meanwhile stays.
            if (cm && *cm > 0 && m_height->text().isEmpty())
                m_height->setText(formatDecimal(*cm));
        });
    }
    // Connected after the filling, so the first texts don't each trigger a render; the call at the
    // end of the constructor sets the first state.
    for (QLineEdit* f : {m_first, m_last, m_phone, m_height})
        connect(f, &QLineEdit::textChanged, this, &EditProfileSheet::render);
    for (QLineEdit* f : {m_first, m_last, m_phone, m_height})
        connect(f, &QLineEdit::returnPressed, this, [this] {
            // Return follows the button's state, because save() itself does not check the names.
            if (m_bar.confirm->isEnabled())
                save();
        });
    guardWheel(*this);
    guardDiscard(*this, [this] { return hasChanges(); });
    render();
}

// Snapshots the widgets, both for the baseline and for the request. The pickers give their codes
// and not the translated labels, and an unticked box leaves the date of birth out even though the
// date field still holds one.
profile::ProfileForm EditProfileSheet::form() const
{
    profile::ProfileForm f;
    f.firstName = m_first->text();
    f.lastName = m_last->text();
    f.phone = m_phone->text();
    f.height = m_height->text();
    f.gender = m_gender->currentData().toString();
    f.objective = m_objective->currentData().toString();
    f.audioRest = m_audio->isChecked();
    f.soloVisible = m_solo->isChecked();
    if (m_hasDOB->isChecked())
        f.dateOfBirth = m_dob->date();
    return f;
}

// Tells the discard guard whether closing would lose edits; during a save it says no. ProfileForm
// has no comparison of its own, so a field added to it must be added to this tuple too, or an edit
// to it alone would be dropped without a question.
bool EditProfileSheet::hasChanges() const
{
    const profile::ProfileForm f = form();
    const auto key = [](const profile::ProfileForm& x) {
        return std::tuple(x.firstName, x.lastName, x.phone, x.height, x.gender, x.objective, x.audioRest, x.soloVisible,
                          x.dateOfBirth);
    };
    return !m_saving && key(f) != key(m_initial);
}

// Brings the sheet in line with the fields and with m_saving and m_error. It runs on each edit of
// a text field, on the date box and around a save, and may be called at any time once the widgets
// exist.
void EditProfileSheet::render()
{
    // Both names are required, and one made of blanks alone counts as missing.
    const bool named = !trimmedBlanks(m_first->text()).isEmpty() && !trimmedBlanks(m_last->text()).isEmpty();
    // An empty height is valid and reads as 0, so the field may be left blank. "180,5" reads as
    // 180.5, while "abc" gives nothing, which shows the message and disables saving.
    const bool heightReads = profile::heightValue(m_height->text()).has_value();
    m_heightError->setVisible(!heightReads);
    m_bar.confirm->setEnabled(!m_saving && named && heightReads);
    // While saving, the busy sign replaces the button.
    m_bar.confirm->setVisible(!m_saving);
    m_bar.busy->setVisible(m_saving);
    // The date picker is there only while a date of birth is set.
    m_dobRows->setRowVisible(m_dob, m_hasDOB->isChecked());
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
}

void EditProfileSheet::save()
{
    if (m_saving)
        return;
    // There is no body when the height can't be read; rendering then shows why, and no request is
    // made.
    const auto body = profile::profileUpdateBody(form());
    if (!body) {
        render();
        return;
    }
    m_saving = true;
    m_error.reset();
    render();
    // The save ends on the session's store even when the sheet is gone meanwhile.
    QPointer<EditProfileSheet> self(this);
    // Taken as a reference of its own so that the callback reaches the store without going through
    // the sheet, which may be gone by then.
    AuthStore& auth = m_services.auth;
    profile::profileUpdate(m_services.api, *body, &auth, [self, &auth](Result<profile::ProfileUpdateResponse> r) {
        // A reply without a profile is still a success; the session then keeps the profile it had.
        // This comes before the check on the sheet, so a finished save reaches the session either
        // way.
        if (r && r->profile)
            auth.replaceProfile(*r->profile);
        if (!self)
            return;
        self->m_saving = false;
        if (r) {
            // Listeners hear of the save before the sheet closes, and a failed save doesn't emit
            // it.
            emit self->saved();
            self->accept();
            return;
        }
        // On failure the sheet stays open with the typed values and the button comes back, so the
        // user can try again.
        self->m_error = r.error().errorDescription();
        self->render();
        announce(*self, *self->m_error);
    });
}

// --- Account deletion ---

DeleteAccountSheet::DeleteAccountSheet(Services& services, QWidget* parent) : QDialog(parent), m_services(services)
{
    setObjectName(u"DeleteAccountSheet"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 16);
    column->setSpacing(10);
    m_bar = makeSheetBar(*this, localized(u"Șterge contul"_s));
    column->addLayout(m_bar.line);
    column->addWidget(wrappedTextLabel(localized(u"Ștergerea contului este permanentă.\n\nDatele asociate contului vor fi șterse în măsura în care nu există o obligație legală sau alt temei pentru păstrarea anumitor date."_s),
                              TextStyle::Callout, StyleRole::None, this));
    column->addWidget(sectionHeader(localized(u"Confirmă cu parola"_s), this));
    m_password = new QLineEdit(this);
    m_password->setObjectName(u"passwordField"_s);
    readAsSecret(*m_password);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(localized(u"Parola curentă"_s));
    m_password->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhSensitiveData | Qt::ImhHiddenText);
    column->addWidget(m_password);
    m_errorLabel = wrappedTextLabel({}, TextStyle::Caption, StyleRole::Error, this);
    m_errorLabel->setObjectName(u"deleteError"_s);
    column->addWidget(m_errorLabel);
    m_delete = new QPushButton(localized(u"Șterge definitiv contul"_s), this);
    m_delete->setObjectName(u"deleteButton"_s);
    // Buttons in a QDialog are auto-default, so Return in the password field could press this one.
    // Turning that off means the deletion takes a deliberate press.
    m_delete->setAutoDefault(false);
    m_delete->setMinimumHeight(40);
    Theme::setStyleRole(*m_delete, StyleRole::Destructive);
    ringWhenFocused(*m_delete, 8);
    column->addWidget(m_delete);
    column->addStretch(1);
    connect(m_delete, &QPushButton::clicked, this, &DeleteAccountSheet::deleteAccount);
    connect(m_password, &QLineEdit::textChanged, this, &DeleteAccountSheet::render);
    render();
}

// Once the deletion has started, the password, the delete button and cancel are all locked, so it
// can't be sent twice or appear to be cancelled. Without a password the delete button stays
// disabled.
void DeleteAccountSheet::render()
{
    m_delete->setEnabled(!m_deleting && !m_password->text().isEmpty());
    m_delete->setText(m_deleting ? localized(u"Se șterge…"_s) : localized(u"Șterge definitiv contul"_s));
    m_bar.cancel->setEnabled(!m_deleting);
    m_bar.busy->setVisible(m_deleting);
    m_password->setEnabled(!m_deleting);
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
}

// Only reject() is held back; accept() is not, and the successful path closes the sheet with it.
void DeleteAccountSheet::reject()
{
    // Neither "Anulează" nor Escape nor the window's close while the deletion runs.
    if (!m_deleting)
        QDialog::reject();
}

void DeleteAccountSheet::deleteAccount()
{
    if (m_deleting || m_password->text().isEmpty())
        return;
    // Set before the request goes out, so a second press returns at the check above.
    m_deleting = true;
    m_error.reset();
    render();
    QPointer<DeleteAccountSheet> self(this);
    profile::userAccountDelete(m_services.api, m_password->text(), this, [self](Result<Sent> r) {
        if (!self)
            return;
        if (!r) {
            // A failure keeps the session and the typed password; clearing the flag unlocks the
            // sheet for another try.
            self->m_error = r.error().errorDescription();
            self->m_deleting = false;
            self->render();
            return;
        }
        // The session ends only after the service has confirmed the deletion, and before the sheet
        // closes, so whoever waits for the sheet finds the user already signed out.
        self->m_services.auth.logout();
        self->m_deleting = false;
        self->accept();
    });
}

// --- Feedback ---

FeedbackFormView::FeedbackFormView(Services& services, QWidget* parent) : QDialog(parent), m_services(services)
{
    setObjectName(u"FeedbackFormView"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 16);
    column->setSpacing(10);
    m_bar = makeSheetBar(*this, localized(u"Feedback"_s), {}, localized(u"Închide"_s));
    column->addLayout(m_bar.line);
    m_pages = new QStackedWidget(this);
    column->addWidget(m_pages, 1);

    auto* formPage = new QWidget(m_pages);
    auto* f = new QVBoxLayout(formPage);
    f->setContentsMargins(0, 0, 0, 0);
    f->addWidget(sectionHeader(localized(u"Categorie"_s), formPage));
    m_category = new QComboBox(formPage);
    m_category->setObjectName(u"categoryPicker"_s);
    readAsNamedComboBox(*m_category);
    m_category->setAccessibleName(localized(u"Categorie"_s));
    for (const profile::Option& o : profile::feedbackCategories())
        m_category->addItem(o.label, o.code);
    f->addWidget(m_category);
    f->addWidget(sectionHeader(localized(u"Mesaj"_s), formPage));
    m_message = new QPlainTextEdit(formPage);
    m_message->setObjectName(u"messageField"_s);
    m_message->setAccessibleName(localized(u"Mesaj"_s));
    m_message->setMinimumHeight(120);
    // Tab moves on to the send button instead of putting a tab character into the message, so the
    // form can be left by keyboard.
    m_message->setTabChangesFocus(true);
    f->addWidget(m_message);
    m_errorLabel = wrappedTextLabel({}, TextStyle::Footnote, StyleRole::Error, formPage);
    m_errorLabel->setObjectName(u"feedbackError"_s);
    f->addWidget(m_errorLabel);
    m_send = new QPushButton(localized(u"Trimite feedback"_s), formPage);
    m_send->setObjectName(u"sendButton"_s);
    m_send->setAutoDefault(false);
    m_send->setMinimumHeight(40);
    m_send->setFont(Theme::font(TextStyle::Headline));
    Theme::setStyleRole(*m_send, StyleRole::Prominent);
    ringWhenFocused(*m_send, 10, true);
    f->addWidget(m_send);
    f->addStretch(1);
    connect(m_send, &QPushButton::clicked, this, &FeedbackFormView::send);
    m_pages->addWidget(formPage);

    auto* thanks = new QWidget(m_pages);
    thanks->setObjectName(u"feedbackThanks"_s);
    auto* t = new QVBoxLayout(thanks);
    t->setSpacing(8);
    auto* check = new QLabel(thanks);
    check->setPixmap(Icons::icon(u"checkmark.circle.fill", ThemeColor::Success, 42).pixmap(42, 42));
    check->setAlignment(Qt::AlignCenter);
    t->addWidget(check);
    QLabel* done = wrappedTextLabel(localized(u"Feedback-ul a fost trimis cu succes."_s), TextStyle::Headline, StyleRole::None, thanks);
    done->setAlignment(Qt::AlignCenter);
    t->addWidget(done);
    QLabel* thank = wrappedTextLabel(localized(u"Mulțumim pentru feedback!"_s), TextStyle::Subheadline, StyleRole::Secondary, thanks);
    thank->setAlignment(Qt::AlignCenter);
    t->addWidget(thank);
    t->addStretch(1);
    m_pages->addWidget(thanks);
    guardWheel(*this);
    // Asks before closing only when an unsent message would be lost: not for blanks alone, not
    // while sending, and not once the thanks page is up.
    guardDiscard(*this, [this] { return !m_sent && !m_busy && !m_message->toPlainText().trimmed().isEmpty(); });
    render();
}

// Sets the page, the button's text and state, the busy sign and the error from m_sent, m_busy and
// m_error. Nothing sets m_sent back to false, so after one message is sent the sheet stays on the
// thanks page.
void FeedbackFormView::render()
{
    m_pages->setCurrentIndex(m_sent ? 1 : 0);
    m_send->setEnabled(!m_busy);
    m_send->setText(m_busy ? localized(u"Se trimite…"_s) : localized(u"Trimite feedback"_s));
    m_bar.busy->setVisible(m_busy);
    m_bar.cancel->setEnabled(!m_busy);
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
}

// While a message is on its way, Escape and the window's close are ignored as well as the disabled
// close button, so its outcome is still shown here.
void FeedbackFormView::reject()
{
    if (!m_busy)
        QDialog::reject();
}

void FeedbackFormView::send()
{
    if (m_busy)
        return;
    // Trimmed at both ends, so "  Hello \n" is sent as "Hello" and a message of blanks alone is
    // answered with an error and no request. The send button stays enabled for an empty message so
    // that this error can explain what is missing.
    const QString message = m_message->toPlainText().trimmed();
    if (message.isEmpty()) {
        m_error = localized(u"Introdu un mesaj."_s);
        render();
        return;
    }
    m_busy = true;
    m_error.reset();
    render();
    profile::feedbackCreate(m_services.api, m_category->currentData().toString(), message, this,
                            [this](Result<profile::FeedbackResponse> r) {
                                // Cleared for either outcome. After a failure the form page stays
                                // with its message and category, ready to be sent again; after a
                                // success render() turns to the thanks.
                                m_busy = false;
                                // The reply's own fields are not looked at.
                                if (r)
                                    m_sent = true;
                                else
                                    m_error = r.error().errorDescription();
                                render();
                            });
}

// Passes the dialog's own hint to fittedHint(), as the other sheets do. It has to call QDialog's
// version by name, since a plain sizeHint() would call itself without end.
QSize ServerAddressSheet::sizeHint() const
{
    return fittedHint(*this, QDialog::sizeHint());
}

QSize EditProfileSheet::sizeHint() const
{
    return fittedHint(*this, QDialog::sizeHint());
}

QSize DeleteAccountSheet::sizeHint() const
{
    return fittedHint(*this, QDialog::sizeHint());
}

QSize FeedbackFormView::sizeHint() const
{
    return fittedHint(*this, QDialog::sizeHint());
}

} // namespace ztl
