/*
 * Shows the registration screen as a bar above two stacked pages, the form and the confirmation.
 * Edits, clicks and toggles call forwardForm, which copies the widgets into a Form and hands it to
 * the controller. The controller's `changed` signal then runs refresh, which derives texts,
 * visibility and the submit button from the controller's state. refresh does not write to the
 * entry fields, so the two directions cannot loop. Both pages must exist before the first refresh,
 * because it touches widgets on each. Showing and hiding the view starts and stops the
 * controller's loads.
 */
#include "app/register_view.h"

#include "app/login_art.h"
#include "app/login_logic.h"
#include "app/register_controller.h"
#include "core/interface_language.h"
#include "ui/alerts.h"
#include "ui/focus_ring.h"
#include "ui/icons.h"
#include "ui/password_field.h"
#include "ui/segmented_choice.h"
#include "ui/shared_views.h"
#include "ui/theme.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

// An on/off switch. Its label sits beside it, as the form rows of the original platform have.
class Switch : public QAbstractButton {
public:
    explicit Switch(QWidget* parent = nullptr) : QAbstractButton(parent)
    {
        // Checkable lets the base class flip the state on a click or the space key and emit
        // `toggled`, so only the painting is left to do here.
        setCheckable(true);
        setFixedSize(46, 28);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The track leaves room for the focus ring around it: on the accent track of an on switch
        // a ring on the track itself would not show.
        const QRectF track = QRectF(rect()).adjusted(3, 3, -3, -3);
        paintFocusRingIfFocused(p, *this, QRectF(rect()), height() / 2.0);
        p.setPen(QPen(Color::ztlBorder(), 1));
        p.setBrush(isChecked() ? Color::ztlAccent() : Color::ztlCard2());
        p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
        // With the fixed size of 46 by 28 the track is 40 by 22 and the knob 18 wide, 2 from the
        // track's edge. Off, the knob starts at 3 + 2 = 5; on, at 43 - 2 - 18 = 23.
        const qreal knob = track.height() - 4;
        const qreal x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    }
};

QLabel* textLabel(const QString& text, TextStyle style, QWidget* parent)
{
    QLabel* label = plainTextLabel(text, style, parent);
    // Wrapping lets a long translation grow downwards instead of forcing the column wider.
    label->setWordWrap(true);
    return label;
}

QLineEdit* textField(const QString& objectName, const QString& key, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setPlaceholderText(localized(key));
    // The placeholder disappears once something is typed, so the same text is also given to
    // assistive tools as the field's name.
    field->setAccessibleName(field->placeholderText());
    field->setFont(Theme::font(TextStyle::Body));
    // The same inner padding as the password field below them.
    field->setStyleSheet(u"QLineEdit { padding: 13px; }"_s);
    return field;
}

// A titled group of rows on a card, as a grouped form shows it.
QFrame* section(QVBoxLayout* column, const QString& titleKey, QWidget* parent)
{
    // With an empty key the card stands alone, without a heading or the gap above it.
    if (!titleKey.isEmpty()) {
        auto* title = textLabel(localized(titleKey).toUpper(), TextStyle::Footnote, parent);
        Theme::setStyleRole(*title, StyleRole::Secondary);
        title->setContentsMargins(12, 0, 0, 0);
        column->addSpacing(8);
        column->addWidget(title);
    }
    auto* card = new QFrame(parent);
    Theme::setStyleRole(*card, StyleRole::Card);
    // Callers reach this layout through the card's layout() and cast it back to QVBoxLayout, so
    // its type must stay the same.
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(12, 12, 12, 12);
    rows->setSpacing(10);
    column->addWidget(card);
    return card;
}

// A row of checkable buttons, one per choice; none is checked until the owner says so.
QWidget* segmented(const QList<registration::Choice>& choices, const QString& prefix, const QString& accessibleName,
                   QButtonGroup*& group, QWidget* parent)
{
    auto* row = new SegmentedChoice(localized(accessibleName), parent);
    row->row()->setSpacing(6);
    // Handed out through the reference parameter, so that the caller can connect to the group and
    // later read its checked button.
    group = row->group();
    for (const registration::Choice& choice : choices) {
        QPushButton* button = row->addSegment(buttonText(choice.label));
        button->setObjectName(prefix + choice.value);
        // The value is kept apart from the visible label: checkValue and forwardForm read this
        // property, so a translated label does not change what is sent.
        button->setProperty("value", choice.value);
        button->setFont(Theme::font(TextStyle::Footnote, QFont::Medium));
        button->setStyleSheet(u"QPushButton { padding: 7px 6px; }"_s);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    return row;
}

// Checks the button whose value matches; an absent or unknown value leaves the group as it was.
// Checking from code does not emit `buttonClicked`, so a preselection does not run forwardForm.
void checkValue(QButtonGroup* group, const std::optional<QString>& value)
{
    for (QAbstractButton* button : group->buttons()) {
        if (value && button->property("value").toString() == *value)
            button->setChecked(true);
    }
}

QAbstractButton* toggleRow(QLayout* rows, const QString& objectName, const QString& key, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* label = textLabel(localized(key), TextStyle::Subheadline, parent);
    // The label takes all the spare width, which lines the switches up at the right edge whatever
    // the length of their texts.
    row->addWidget(label, 1);
    auto* toggle = new Switch(parent);
    toggle->setObjectName(objectName);
    toggle->setAccessibleName(label->text());
    row->addWidget(toggle, 0, Qt::AlignVCenter);
    // QLayout itself cannot take a nested layout, hence the cast; `rows` must really be a
    // QVBoxLayout, as it is for the cards made by section.
    static_cast<QVBoxLayout*>(rows)->addLayout(row);
    return toggle;
}

QPushButton* linkButton(const QString& objectName, const QString& key, QWidget* parent)
{
    auto* link = new QPushButton(buttonText(key), parent);
    link->setObjectName(objectName);
    link->setFont(Theme::font(TextStyle::Subheadline));
    link->setCursor(Qt::PointingHandCursor);
    Theme::setStyleRole(*link, StyleRole::Plain);
    return link;
}

} // namespace

RegisterView::RegisterView(Services& context, const QString& accountType, QWidget* parent)
    : QWidget(parent), m_controller(new RegisterController(context.api, accountType, this))
{
    setObjectName(u"RegisterView"_s);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildBar());
    m_body = new QStackedWidget(this);
    // The order fixes the page numbers refresh uses: 0 is the form, 1 the confirmation.
    m_body->addWidget(buildForm());
    m_body->addWidget(buildSuccess());
    layout->addWidget(m_body, 1);
    connect(m_controller, &RegisterController::changed, this, &RegisterView::refresh);
    // A change of appearance runs the same refresh, because the confirmation's icon is a pixmap
    // drawn in a theme colour and does not recolour itself.
    connect(&Theme::instance(), &Theme::appearanceChanged, this, &RegisterView::refresh);
    // Fills the labels the builders left empty and sets the first visibility; nothing has emitted
    // `changed` yet.
    refresh();
}

RegisterView::~RegisterView() = default;

QWidget* RegisterView::buildBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(u"navBar"_s);
    bar->setFixedHeight(48);
    auto* grid = new QGridLayout(bar);
    grid->setContentsMargins(8, 4, 8, 4);
    auto* title = textLabel(localized(u"Cont nou"_s), TextStyle::Headline, bar);
    title->setWordWrap(false);
    title->setAlignment(Qt::AlignCenter);
    // The title spans all three columns of the row it shares with the close button, so it is
    // centred on the whole bar and not on the space beside the button.
    grid->addWidget(title, 0, 0, 1, 3);
    // Created after the title, so it lies above it and gets the clicks where the two overlap.
    auto* close = linkButton(u"close"_s, u"Închide"_s, bar);
    close->setFont(Theme::font(TextStyle::Body));
    // Escape triggers the button's click, so leaving by keyboard takes the same path through
    // `dismissed`.
    close->setShortcut(Qt::Key_Escape);
    connect(close, &QPushButton::clicked, this, &RegisterView::dismissed);
    grid->addWidget(close, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->setColumnStretch(1, 1);
    return bar;
}

QWidget* RegisterView::buildForm()
{
    auto* scroll = columnScroll(this);
    scroll->setObjectName(u"fields"_s);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 8, 16, 24);
    column->setSpacing(6);

    // Account type.
    QFrame* type = section(column, u"Tip de cont"_s, content);
    // This call sets m_accountTypes, so the lines that use the group have to come after it.
    type->layout()->addWidget(
        segmented(registration::accountTypes(), u"accountType."_s, u"Tip"_s, m_accountTypes, type));
    // The controller already holds the account type given to the constructor, so its segment shows
    // as checked from the start.
    checkValue(m_accountTypes, m_controller->state().form.accountType);
    connect(m_accountTypes, &QButtonGroup::buttonClicked, this, &RegisterView::forwardForm);
    m_description = textLabel(QString(), TextStyle::Caption, type);
    m_description->setObjectName(u"accountTypeDescription"_s);
    Theme::setStyleRole(*m_description, StyleRole::Secondary);
    type->layout()->addWidget(m_description);

    // The person's data.
    QFrame* data = section(column, u"Date"_s, content);
    m_firstName = textField(u"firstName"_s, u"Prenume *"_s, data);
    m_lastName = textField(u"lastName"_s, u"Nume *"_s, data);
    m_email = textField(u"email"_s, u"Email *"_s, data);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    m_phone = textField(u"phone"_s, u"Telefon (opțional)"_s, data);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    for (QLineEdit* field : {m_firstName, m_lastName, m_email, m_phone}) {
        data->layout()->addWidget(field);
        connect(field, &QLineEdit::textChanged, this, &RegisterView::forwardForm);
    }
    // No gender is preselected, so the form's gender stays empty until the person picks one.
    m_genderRow = segmented(registration::genders(), u"gender."_s, u"Gen"_s, m_genders, data);
    m_genderRow->setObjectName(u"gender"_s);
    data->layout()->addWidget(m_genderRow);
    connect(m_genders, &QButtonGroup::buttonClicked, this, &RegisterView::forwardForm);
    m_password = new PasswordFieldWithToggle(u"Parolă * (minim 12 caractere)"_s, u"password"_s, false, data);
    m_password->setObjectName(u"password"_s);
    connect(m_password, &PasswordFieldWithToggle::textChanged, this, &RegisterView::forwardForm);
    data->layout()->addWidget(m_password);

    // Legal documents; the links open what legal_versions names, http and https only.
    QFrame* legal = section(column, u"Documente legale"_s, content);
    m_acceptTerms = toggleRow(legal->layout(), u"acceptTerms"_s,
                              u"Am citit și accept Termenii și condițiile Zentrel"_s, legal);
    m_termsLink = linkButton(u"termsLink"_s, u"Vezi Termenii și condiții"_s, legal);
    legal->layout()->addWidget(m_termsLink);
    m_ackPrivacy = toggleRow(legal->layout(), u"ackPrivacy"_s,
                             u"Am luat la cunoștință Politica de confidențialitate"_s, legal);
    m_privacyLink = linkButton(u"privacyLink"_s, u"Vezi Politica de confidențialitate"_s, legal);
    legal->layout()->addWidget(m_privacyLink);
    // Without an alignment the layout would stretch each link across the card, and a click on the
    // empty space beside its text would open the page.
    for (QPushButton* link : {m_termsLink, m_privacyLink})
        static_cast<QVBoxLayout*>(legal->layout())->setAlignment(link, Qt::AlignLeft);
    connect(m_termsLink, &QPushButton::clicked, this, [this] {
        // The address is looked up at the click, because the legal versions arrive after the form
        // is built and a later load can replace them.
        if (const auto url = m_controller->termsURL())
            openExternalLink(this, *url);
    });
    connect(m_privacyLink, &QPushButton::clicked, this, [this] {
        if (const auto url = m_controller->privacyURL())
            openExternalLink(this, *url);
    });
    for (QAbstractButton* toggle : {m_acceptTerms, m_ackPrivacy})
        connect(toggle, &QAbstractButton::toggled, this, &RegisterView::forwardForm);

    // Submit, with the failure or the hint under it.
    column->addSpacing(14);
    m_submit = new QPushButton(content);
    m_submit->setObjectName(u"submit"_s);
    m_submit->setFont(Theme::font(TextStyle::Headline));
    // The height follows the font, so larger text gets a taller button: a font height of 20 gives
    // at least 44.
    m_submit->setMinimumHeight(m_submit->fontMetrics().height() + 24);
    m_submit->setCursor(Qt::PointingHandCursor);
    Theme::setStyleRole(*m_submit, StyleRole::Prominent);
    // A layout inside the button centres the spinner where the caption stands; refresh empties the
    // caption while the spinner shows.
    auto* spinnerRow = new QHBoxLayout(m_submit);
    spinnerRow->setContentsMargins(0, 0, 0, 0);
    m_submitSpinner = new Spinner(20, Qt::white, m_submit);
    m_submitSpinner->setObjectName(u"submitSpinner"_s);
    spinnerRow->addWidget(m_submitSpinner, 0, Qt::AlignCenter);
    connect(m_submit, &QPushButton::clicked, this, &RegisterView::submit);
    column->addWidget(m_submit);
    m_footer = textLabel(QString(), TextStyle::Footnote, content);
    m_footer->setObjectName(u"footer"_s);
    m_footer->setContentsMargins(12, 2, 12, 0);
    m_footer->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Theme::setStyleRole(*m_footer, StyleRole::Secondary);
    column->addWidget(m_footer);
    // Takes up the height left over in a tall window, so the sections stay together at the top.
    column->addStretch();

    // Handed over once its layout is in place, as QScrollArea needs in order to show the content;
    // the scroll area owns it from here on.
    scroll->setWidget(content);
    return scroll;
}

QWidget* RegisterView::buildSuccess()
{
    auto* page = new QWidget(this);
    page->setObjectName(u"success"_s);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // Together with the stretch at the end, this centres the icon, message and button vertically.
    layout->addStretch();
    m_successIcon = new QLabel(page);
    m_successIcon->setAlignment(Qt::AlignHCenter);
    layout->addWidget(m_successIcon);
    m_successText = textLabel(QString(), TextStyle::Headline, page);
    m_successText->setObjectName(u"successMessage"_s);
    m_successText->setAlignment(Qt::AlignHCenter);
    m_successText->setContentsMargins(24, 0, 24, 0);
    m_successText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_successText);
    auto* go = new QPushButton(buttonText(u"Mergi la autentificare"_s), page);
    go->setObjectName(u"goToSignIn"_s);
    go->setFont(Theme::font(TextStyle::Headline));
    go->setMinimumHeight(go->fontMetrics().height() + 24);
    go->setCursor(Qt::PointingHandCursor);
    Theme::setStyleRole(*go, StyleRole::Prominent);
    // The same signal as the close button, so whoever shows this view handles both ways out in one
    // place.
    connect(go, &QPushButton::clicked, this, &RegisterView::dismissed);
    auto* padded = new QHBoxLayout;
    padded->setContentsMargins(40, 0, 40, 0);
    padded->addWidget(go);
    layout->addLayout(padded);
    layout->addStretch();
    return page;
}

void RegisterView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window coming back from being minimised is no new appearance.
    if (!event->spontaneous())
        m_controller->startLoads();
}

void RegisterView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Mirrors showEvent: minimising must not stop the loads, since restoring the window would not
    // start them again.
    if (!event->spontaneous())
        m_controller->stopLoads();
}

const QList<PublicTrainer>& RegisterView::trainers() const
{
    // Refers into the controller's state, so a later load changes the list the caller sees.
    return m_controller->state().trainers;
}

void RegisterView::forwardForm()
{
    const auto checkedValue = [](QButtonGroup* group) -> std::optional<QString> {
        if (QAbstractButton* checked = group->checkedButton())
            return checked->property("value").toString();
        return std::nullopt;
    };
    // Starts from the current form, so that a member without a widget here, such as `trainerID`,
    // keeps its value.
    registration::Form f = m_controller->state().form;
    // With nothing checked the account type keeps its present value, while the gender below
    // becomes empty.
    f.accountType = checkedValue(m_accountTypes).value_or(f.accountType);
    f.firstName = m_firstName->text();
    f.lastName = m_lastName->text();
    f.email = m_email->text();
    f.phone = m_phone->text();
    f.gender = checkedValue(m_genders);
    f.password = m_password->text();
    f.acceptTerms = m_acceptTerms->isChecked();
    f.ackPrivacy = m_ackPrivacy->isChecked();
    // setForm emits `changed` before it returns, so refresh has already run at the end of this
    // call and the submit button follows each keystroke.
    m_controller->setForm(f);
}

void RegisterView::submit()
{
    // No fields are collected here, because each edit has already reached the controller.
    m_controller->submit();
}

void RegisterView::refresh()
{
    const RegisterState& state = m_controller->state();
    // The presence of a message alone picks the page; even an empty one would show the
    // confirmation.
    m_body->setCurrentIndex(state.successMessage ? 1 : 0);
    m_successText->setText(state.successMessage.value_or(QString()));
    // Drawn again on each refresh with the current colour and pixel ratio.
    m_successIcon->setPixmap(Icons::pixmap(u"envelope.badge.checkmark", Color::ztlSuccess(), 52, devicePixelRatioF()));

    m_description->setText(registration::accountTypeDescription(state.form.accountType));
    // Hiding the row does not uncheck it: the choice returns when the person goes back to another
    // account type, and requestBody leaves it out for "ADMIN".
    m_genderRow->setVisible(state.form.accountType != u"ADMIN");
    // Each link stays hidden until a load has brought an address that may be opened, so its click
    // handler normally finds one.
    m_termsLink->setVisible(m_controller->termsURL().has_value());
    m_privacyLink->setVisible(m_controller->privacyURL().has_value());

    // canSubmit also turns false while a request runs, which disables the button for as long as
    // the spinner shows.
    m_submit->setEnabled(m_controller->canSubmit());
    m_submit->setText(state.submitting ? QString() : buttonText(u"Creează cont"_s));
    m_submitSpinner->setVisible(state.submitting);

    // One label serves both texts. A new submission clears the error first, so the hint comes back
    // while the request runs.
    m_footer->setText(state.error ? *state.error
                                  : localized(u"După creare, îți verifici adresa de email și intri în cont."_s));
    // Set in both cases because the label is reused; otherwise the hint would keep the error's
    // look after a retry.
    Theme::setStyleRole(*m_footer, state.error ? StyleRole::Error : StyleRole::Secondary);
}

} // namespace ztl
