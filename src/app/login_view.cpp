/*
 * Builds the sign-in screen once and afterwards updates it from the controller's state. The form
 * and the verification notice share one scrolling column and take turns being visible;
 * registration is a separate page of the stack, made on demand and deleted when dismissed. Input
 * goes from the widgets to the controller, whose `changed` signal brings refresh; that rewrites
 * labels, visibility and enabled state but never the two input fields, so typing is not disturbed.
 */
#include "app/login_view.h"

#include "api/api_client.h"
#include "api/auth_store.h"
#include "app/login_art.h"
#include "app/login_controller.h"
#include "app/login_logic.h"
#include "app/register_view.h"
#include "core/interface_language.h"
#include "platform/preference_keys.h"
#include "ui/accessible_parts.h"
#include "ui/alerts.h"
#include "ui/icons.h"
#include "ui/password_field.h"
#include "ui/shared_views.h"
#include "ui/sheets.h"
#include "ui/theme.h"

#include <QActionGroup>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

// Beyond this width the column stops growing and the stretches on both sides share the rest:
// content 1000 wide leaves 220 on each side.
constexpr int kColumnMaxWidth = 560;
constexpr int kLanguageInset = 10;

const AccessCard::Look kTrainerLook{
    QColor::fromRgbF(0.22f, 0.74f, 0.95f),
    QColor::fromRgbF(0.09f, 0.14f, 0.23f),
    QColor::fromRgbF(0.12f, 0.18f, 0.29f),
};

QLabel* textLabel(const QString& text, TextStyle style, QWidget* parent)
{
    QLabel* label = plainTextLabel(text, style, parent);
    label->setWordWrap(true);
    return label;
}

QPushButton* linkButton(const QString& text, const QFont& font, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFont(font);
    button->setCursor(Qt::PointingHandCursor);
    Theme::setStyleRole(*button, StyleRole::Plain);
    return button;
}

// Keeps the language button in the page's top trailing corner, above the scrolling content.
class CornerKeeper : public QObject {
public:
    CornerKeeper(QWidget* page, QWidget* corner) : QObject(page), m_corner(corner) { page->installEventFilter(this); }

protected:
    // The button is in no layout, so its place is set at each resize of the page: at 420 wide, 420
    // - 66 - 10 = 344 from the left. Raising it keeps the scroll area from covering it, and
    // returning false lets the page handle the resize as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            auto* page = static_cast<QWidget*>(watched);
            m_corner->move(page->width() - m_corner->width() - kLanguageInset, kLanguageInset);
            m_corner->raise();
        }
        return false;
    }

private:
    QWidget* m_corner;
};

} // namespace

// The widgets must exist before the signals are connected, since refresh and applyIcons write to
// them without checks. The controller may already hold an e-mail and an error from its
// constructor, before anyone listened, so both are also called once by hand.
LoginView::LoginView(Services& context, QWidget* parent)
    : QWidget(parent), m_ctx(context), m_controller(new LoginController(context.auth, context.api, this))
{
    setObjectName(u"LoginView"_s);
    build();
    connect(m_controller, &LoginController::changed, this, &LoginView::refresh);
    // The reset link depends on the server address, and the controller reports an address change
    // just when it had an error to clear.
    connect(&m_ctx.api, &APIClient::baseURLChanged, this, &LoginView::refresh);
    connect(&Theme::instance(), &Theme::appearanceChanged, this, &LoginView::applyIcons);
    applyIcons();
    refresh();
}

LoginView::~LoginView() = default;

void LoginView::build()
{
    setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack);

    m_page = new QWidget(m_stack);
    auto* pageLayout = new QVBoxLayout(m_page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = columnScroll(m_page);
    scroll->setObjectName(u"scroll"_s);
    pageLayout->addWidget(scroll);

    auto* content = new QWidget(scroll);
    auto* centring = new QHBoxLayout(content);
    centring->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget(content);
    column->setMaximumWidth(kColumnMaxWidth);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(24, 24, 24, 24);
    columnLayout->setSpacing(24);
    // Both are made with this view as parent; adding them to the column's layout moves them into
    // the column. refresh then shows one of the two.
    m_form = buildForm();
    m_pending = buildPending();
    columnLayout->addWidget(m_form);
    columnLayout->addWidget(m_pending);
    columnLayout->addStretch();
    centring->addStretch();
    centring->addWidget(column, 1);
    centring->addStretch();
    scroll->setWidget(content);

    buildLanguageMenu();
    new CornerKeeper(m_page, m_languageButton);
    m_stack->addWidget(m_page);
}

QWidget* LoginView::buildForm()
{
    auto* form = new QWidget(this);
    form->setObjectName(u"form"_s);
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(24);

    // Header.
    auto* header = new QVBoxLayout;
    header->setSpacing(10);
    header->setContentsMargins(0, 24, 0, 0);
    header->addWidget(new BrandMark(u"dumbbell.fill"_s, 84, 38, form), 0, Qt::AlignHCenter);
    auto* brand = textLabel(localized(u"Zentrel"_s), TextStyle::LargeTitle, form);
    brand->setFont(Theme::font(TextStyle::LargeTitle, QFont::Bold));
    brand->setAlignment(Qt::AlignHCenter);
    header->addWidget(brand);
    auto* tagline = textLabel(localized(u"Antrenamentele tale, mereu cu tine"_s), TextStyle::Subheadline, form);
    tagline->setAlignment(Qt::AlignHCenter);
    Theme::setStyleRole(*tagline, StyleRole::Secondary);
    header->addWidget(tagline);
    layout->addLayout(header);

    // Access type: the trainer is the one choice of this edition.
    m_card = new AccessCard(localized(u"Zizazaze"_s), localized(u"Gestionează clienți, programe și progres"_s),
                            kTrainerLook, form);
    m_card->setObjectName(u"accessCard.trainer"_s);
    // The card does not select itself: the click goes to the controller, whose `changed` leads
    // through refresh to setSelected.
    connect(m_card, &AccessCard::clicked, m_controller, [this] { m_controller->chooseAccessType(u"trainer"_s); });
    layout->addWidget(m_card);

    // Credentials.
    auto* credentials = new QVBoxLayout;
    credentials->setSpacing(12);
    m_email = new QLineEdit(form);
    m_email->setObjectName(u"email"_s);
    m_email->setPlaceholderText(localized(u"Email"_s));
    m_email->setAccessibleName(m_email->placeholderText());
    m_email->setFont(Theme::font(TextStyle::Body));
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    m_email->setStyleSheet(u"QLineEdit { padding: 13px; }"_s);
    // The stored sign-in's e-mail, after a start that could not use it.
    m_email->setText(m_controller->state().email);
    credentials->addWidget(m_email);
    m_password = new PasswordFieldWithToggle(u"Parolă"_s, u"password"_s, false, form);
    m_password->setObjectName(u"password"_s);
    credentials->addWidget(m_password);
    m_forgot = linkButton(buttonText(u"Ai uitat parola?"_s), Theme::font(TextStyle::Subheadline), form);
    m_forgot->setObjectName(u"forgotPassword"_s);
    // Built at the tap: the server address may have changed since the screen was made.
    connect(m_forgot, &QPushButton::clicked, this, [this] {
        if (const auto url = m_controller->passwordResetURL())
            openExternalLink(this, *url);
    });
    credentials->addWidget(m_forgot, 0, Qt::AlignHCenter);
    layout->addLayout(credentials);

    // Connected after the stored e-mail was put in the field, so that first text is not sent back
    // to the controller it came from.
    connect(m_email, &QLineEdit::textChanged, m_controller, &LoginController::setEmail);
    connect(m_password, &PasswordFieldWithToggle::textChanged, m_controller, &LoginController::setPassword);
    // Submitting from the password field signs in without asking whether the button is enabled;
    // Return in the e-mail field merely moves on to the password.
    connect(m_password, &PasswordFieldWithToggle::submitted, this, &LoginView::signIn);
    connect(m_email, &QLineEdit::returnPressed, m_password, [this] { m_password->setFocus(); });

    // Failure text.
    m_errorBox = new QFrame(form);
    m_errorBox->setObjectName(u"error"_s);
    Theme::setStyleRole(*m_errorBox, StyleRole::ErrorBox);
    auto* errorRow = new QHBoxLayout(m_errorBox);
    errorRow->setContentsMargins(12, 12, 12, 12);
    errorRow->setSpacing(8);
    m_errorIcon = new QLabel(m_errorBox);
    errorRow->addWidget(m_errorIcon, 0, Qt::AlignTop);
    m_errorText = textLabel(QString(), TextStyle::Footnote, m_errorBox);
    m_errorText->setObjectName(u"errorText"_s);
    m_errorText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    errorRow->addWidget(m_errorText, 1);
    layout->addWidget(m_errorBox);

    // Sign-in button; a white spinner takes the label's place while a sign-in runs.
    m_signIn = new QPushButton(form);
    m_signIn->setObjectName(u"signIn"_s);
    m_signIn->setFont(Theme::font(TextStyle::Headline));
    // Measured from the font, with 14 above and below the line, so the button keeps its height
    // while its text is blank during a sign-in.
    m_signIn->setMinimumHeight(m_signIn->fontMetrics().height() + 28);
    m_signIn->setCursor(Qt::PointingHandCursor);
    Theme::setStyleRole(*m_signIn, StyleRole::Prominent);
    auto* spinnerRow = new QHBoxLayout(m_signIn);
    spinnerRow->setContentsMargins(0, 0, 0, 0);
    m_signInSpinner = new Spinner(20, Qt::white, m_signIn);
    m_signInSpinner->setObjectName(u"signInSpinner"_s);
    spinnerRow->addWidget(m_signInSpinner, 0, Qt::AlignCenter);
    connect(m_signIn, &QPushButton::clicked, this, &LoginView::signIn);
    layout->addWidget(m_signIn);

    auto* registerLink = linkButton(buttonText(u"Nu ai cont? Creează unul"_s),
                                    Theme::font(TextStyle::Subheadline, QFont::Medium), form);
    registerLink->setObjectName(u"register"_s);
    connect(registerLink, &QPushButton::clicked, this, &LoginView::openRegistration);
    layout->addWidget(registerLink, 0, Qt::AlignHCenter);
    return form;
}

// The spinner and the resend button are neighbours in the layout and shown in turn, so the button
// cannot be pressed again while a resend runs. The explanation and the outcome line stay empty
// until refresh fills them.
QWidget* LoginView::buildPending()
{
    auto* pending = new QWidget(this);
    pending->setObjectName(u"pending"_s);
    auto* layout = new QVBoxLayout(pending);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);

    m_pendingIcon = new QLabel(pending);
    m_pendingIcon->setAlignment(Qt::AlignHCenter);
    layout->addWidget(m_pendingIcon);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    auto* headline = textLabel(localized(u"Verifică adresa de email pentru a continua."_s), TextStyle::Headline, pending);
    headline->setAlignment(Qt::AlignHCenter);
    texts->addWidget(headline);
    m_pendingText = textLabel(QString(), TextStyle::Subheadline, pending);
    m_pendingText->setObjectName(u"pendingText"_s);
    m_pendingText->setAlignment(Qt::AlignHCenter);
    Theme::setStyleRole(*m_pendingText, StyleRole::Secondary);
    texts->addWidget(m_pendingText);
    layout->addLayout(texts);

    m_resendSpinner = new Spinner(22, QColor(), pending);
    m_resendSpinner->setObjectName(u"resendSpinner"_s);
    layout->addWidget(m_resendSpinner, 0, Qt::AlignHCenter);
    m_resend = new QPushButton(buttonText(u"Retrimite emailul de verificare"_s), pending);
    m_resend->setObjectName(u"resend"_s);
    m_resend->setFont(Theme::font(TextStyle::Subheadline, QFont::DemiBold));
    m_resend->setCursor(Qt::PointingHandCursor);
    Theme::setStyleRole(*m_resend, StyleRole::Tinted);
    connect(m_resend, &QPushButton::clicked, this, &LoginView::resendVerification);
    layout->addWidget(m_resend);
    m_resendMessageLabel = textLabel(QString(), TextStyle::Footnote, pending);
    m_resendMessageLabel->setObjectName(u"resendMessage"_s);
    m_resendMessageLabel->setAlignment(Qt::AlignHCenter);
    Theme::setStyleRole(*m_resendMessageLabel, StyleRole::Secondary);
    layout->addWidget(m_resendMessageLabel);

    auto* back = linkButton(buttonText(u"Înapoi la autentificare"_s), Theme::font(TextStyle::Subheadline), pending);
    back->setObjectName(u"backToSignIn"_s);
    connect(back, &QPushButton::clicked, m_controller, &LoginController::backToSignIn);
    layout->addWidget(back, 0, Qt::AlignHCenter);
    return pending;
}

void LoginView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    focusFirstField();
}

// Puts the cursor where typing goes on: in the e-mail field when that is blank, otherwise in the
// password field, as with a restored address. Called at each show of the view; it does nothing
// while registration or the pending notice is up, or when a widget in the view already has the
// keyboard.
void LoginView::focusFirstField()
{
    if (m_stack->currentWidget() != m_page || !m_form->isVisibleTo(this))
        return;
    if (QWidget* focused = focusWidget(); focused && isAncestorOf(focused) && focused->hasFocus())
        return;
    if (m_email->text().trimmed().isEmpty())
        m_email->setFocus(Qt::OtherFocusReason);
    else
        m_password->setFocus(Qt::OtherFocusReason);
}

// The menu holds a disabled heading, a separator and one tickable action per language, each
// carrying its value as data. Choosing one writes the preference and does nothing else here.
void LoginView::buildLanguageMenu()
{
    m_languageButton = new RoundMenuButton(u"globe"_s, m_page);
    m_languageButton->setObjectName(u"languageMenu"_s);
    m_languageButton->setAccessibleName(localized(u"Limbă"_s));
    m_languageButton->setToolTip(localized(u"Limbă"_s));
    m_languageMenu = new QMenu(m_languageButton);
    m_languageMenu->setObjectName(u"languageChoices"_s);
    QAction* title = m_languageMenu->addAction(buttonText(u"Limbă"_s));
    title->setIcon(Icons::icon(u"globe", ThemeColor::Info, 18));
    title->setEnabled(false);
    m_languageMenu->addSeparator();
    auto* group = new QActionGroup(m_languageMenu);
    group->setExclusive(true);
    for (const login::LanguageChoice& choice : login::languageChoices()) {
        QAction* action = m_languageMenu->addAction(buttonText(choice.label));
        action->setObjectName(u"language."_s + choice.value);
        action->setCheckable(true);
        action->setData(choice.value);
        group->addAction(action);
        // The value is captured as a copy, because `choice` refers to a list element that is gone
        // once the loop ends.
        connect(action, &QAction::triggered, this, [this, value = choice.value] {
            m_ctx.prefs.set(prefs::appLanguage, value);
        });
    }
    // The stored choice may have changed elsewhere (the profile) since the last opening.
    const auto markStored = [this, group] {
        // Ticks by comparing each action's value with the stored one, so the menu shows the
        // preference and not the last click. Called once now and again before each opening.
        const QString stored = m_ctx.prefs.get(prefs::appLanguage);
        for (QAction* action : group->actions())
            action->setChecked(action->data().toString() == stored);
    };
    connect(m_languageMenu, &QMenu::aboutToShow, this, markStored);
    markStored();
    // Opened without a nested event loop; the menu closes with the button that owns it.
    describeAsMenuButton(*m_languageButton);
    connect(m_languageButton, &QToolButton::clicked, m_languageMenu, [this] {
        popupMenu(m_languageMenu, m_languageButton);
    });
}

// A pixmap keeps the colour it was made with, so these two are made again when the appearance
// changes. The resend spinner needs no such step, as it reads its colour while painting.
void LoginView::applyIcons()
{
    m_errorIcon->setPixmap(Icons::pixmap(u"exclamationmark.triangle.fill", Color::ztlDanger(), 16, devicePixelRatioF()));
    m_pendingIcon->setPixmap(Icons::pixmap(u"envelope.badge", Color::ztlInfo(), 44, devicePixelRatioF()));
}

// Writes the whole state to the widgets whatever changed, so an extra call does no harm. It runs
// at each typed character too; the announcements, which must not repeat, are therefore guarded by
// the texts last told.
void LoginView::refresh()
{
    const LoginState& state = m_controller->state();
    m_card->setSelected(state.accessType == u"trainer");
    m_form->setVisible(!state.awaitingVerification);
    m_pending->setVisible(state.awaitingVerification);

    // Without an address that the browser may open, the link is hidden rather than left without
    // effect.
    m_forgot->setVisible(m_controller->passwordResetURL().has_value());
    m_errorBox->setVisible(state.error.has_value());
    m_errorText->setText(state.error.value_or(QString()));
    // A refused sign-in and a resent e-mail's outcome show away from the keyboard: each is said
    // as it appears.
    if (state.error && state.error != m_toldError)
        announce(*this, *state.error);
    // The absence of an error is remembered too: signIn clears the error and emits first, so the
    // same refusal met twice is announced twice, while a refresh from typing finds the same text
    // and stays silent.
    m_toldError = state.error;

    m_signIn->setEnabled(m_controller->canSignIn());
    const bool signingIn = state.phase == LoadPhase::Loading;
    m_signIn->setText(signingIn ? QString() : buttonText(u"Intră în cont"_s));
    m_signInSpinner->setVisible(signingIn);

    m_pendingText->setText(login::pendingVerificationText(state.pendingEmail));
    m_resendSpinner->setVisible(state.resendBusy);
    m_resend->setVisible(!state.resendBusy);
    m_resendMessageLabel->setVisible(!state.resendBusy && state.resendMessage.has_value());
    m_resendMessageLabel->setText(state.resendMessage.value_or(QString()));
    if (state.resendMessage && state.resendMessage != m_toldResend)
        announce(*this, *state.resendMessage);
    m_toldResend = state.resendMessage;
}

void LoginView::signIn()
{
    m_controller->signIn();
}

void LoginView::resendVerification()
{
    m_controller->resendVerification();
}

// One registration page at a time: while one is open, a second call returns. The account type is
// read now, from the access type chosen, so "trainer" opens the page with "ADMIN". The sign-in
// page stays in the stack with what was typed.
void LoginView::openRegistration()
{
    if (m_registration)
        return;
    m_registration = new RegisterView(m_ctx, m_controller->registrationAccountType(), m_stack);
    connect(m_registration, &RegisterView::dismissed, this, &LoginView::closeRegistration);
    m_stack->addWidget(m_registration);
    m_stack->setCurrentWidget(m_registration);
}

// Runs inside a signal of the registration page itself, so that page is deleted later, after the
// signal has returned. The sign-in page is made current first, so the stack need not pick a page
// by itself. removeWidget takes the page out of the stack's layout but leaves it a child, so the
// parent is cleared as well.
void LoginView::closeRegistration()
{
    if (!m_registration)
        return;
    m_stack->setCurrentWidget(m_page);
    m_stack->removeWidget(m_registration);
    // Out of the tree at once: its children must not answer lookups while it waits for deletion.
    m_registration->setParent(nullptr);
    m_registration->deleteLater();
    m_registration = nullptr;
}

// Null while no registration page is open. A caller must not hold on to the pointer, as closing
// deletes the page.
RegisterView* LoginView::registration() const
{
    return m_registration;
}

} // namespace ztl
