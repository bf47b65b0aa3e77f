/*
 * Builds a scrolling profile page from section cards and keeps it in step with the session, the
 * server address and the controller's state. The constructor makes the fixed frame once. build()
 * then empties and refills the column whenever the session or the base URL changes, while update()
 * only writes the controller's state into widgets that already exist. Raw member pointers link the
 * two: build() clears them, the section builders set those they create, and update() tests them
 * before use. Longer tasks such as editing, feedback or deletion open in sheets, and the data
 * export is saved or revealed from an alert.
 */
#include "profile/profile_view.h"

#include "api/auth_store.h"
#include "clients/clients_inputs.h"
#include "core/interface_language.h"
#include "health/health_inputs.h"
#include "partners/partners_inputs.h"
#include "platform/preference_keys.h"
#include "platform/private_files.h"
#include "profile/profile_controller.h"
#include "profile/profile_sheets.h"
#include "services/services.h"
#include "ui/accessible_parts.h"
#include "ui/alerts.h"
#include "ui/busy_indicator.h"
#include "ui/content_swap.h"
#include "ui/focus_ring.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/sheets.h"
#include "ui/shared_views.h"
#include "ui/theme.h"
#include "ui/wheel_guard.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

// A full-width row button: a symbol and a text at the leading edge.
QPushButton* rowButton(const QString& name, const QString& text, const QString& symbol, ThemeColor color, StyleRole role,
                       QWidget* parent)
{
    // The row's text doubles as the button's own text, so the export row can later change it with
    // setText() without touching the layout.
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setIcon(Icons::icon(symbol, color, 18));
    // Without this, a push button inside a dialog would become a candidate for the Enter key.
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    // A push button centres its icon and text by default; this is what lines the rows of a card up
    // on one edge.
    b->setStyleSheet(u"text-align: left;"_s);
    Theme::setStyleRole(*b, role);
    ringWhenFocused(*b, 8);
    return b;
}

// The accent at 15 % behind the initials, in the information colour; painted, so that it follows
// the appearance without a style sheet of its own.
class InitialsAvatar : public QLabel {
public:
    InitialsAvatar(const QString& initials, QWidget* parent) : QLabel(initials, parent)
    {
        // Width and height are equal so that the ellipse filling rect() comes out as a circle.
        setFixedSize(64, 64);
        setAlignment(Qt::AlignCenter);
        setFont(Theme::font(TextStyle::Title2, QFont::Bold));
    }

protected:
    // Replaces the label's own painting entirely, so the text is drawn here too. Both colours are
    // resolved on each paint and not stored, so a repaint is enough to pick up another appearance.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = themeColor(ThemeColor::Accent).resolve();
        fill.setAlphaF(0.15f);
        // The disc is filled without a pen, or it would get an outline; the pen is set again below
        // because drawText() uses it for the letters.
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(rect());
        p.setPen(themeColor(ThemeColor::Info).resolve());
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

// An empty card with a vertical layout already installed. Several builders cast layout() to
// QVBoxLayout to nest a line in it, so another layout type here would break those casts. Callers
// pass a null parent, and addSection() gives the finished card its owner.
QFrame* card(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    Theme::setStyleRole(*frame, StyleRole::Card);
    auto* l = new QVBoxLayout(frame);
    l->setContentsMargins(14, 10, 14, 10);
    l->setSpacing(8);
    return frame;
}

} // namespace

// --- LabeledRow ---

LabeledRow::LabeledRow(const QString& label, const QString& value, bool accent, QWidget* parent)
    : QWidget(parent), m_fullValue(value)
{
    setObjectName(u"LabeledRow"_s);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 2, 0, 2);
    m_label = plainTextLabel(label, TextStyle::Subheadline, this);
    m_value = plainTextLabel(value, TextStyle::Subheadline, this);
    m_value->setObjectName(u"labeledValue"_s);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_value->setMinimumWidth(40);
    // Its width is what the label leaves, never what its last elided text asked for: a text
    // elided once at a narrow width would keep it narrow.
    m_value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The tooltip carries the full value, which stays readable when the visible text is shortened.
    m_value->setToolTip(value);
    Theme::setStyleRole(*m_value, accent ? StyleRole::AccentText : StyleRole::Secondary);
    line->addWidget(m_label);
    // The stretch gives the value the remaining width; with its Ignored size policy it has no
    // width of its own to ask for.
    line->addWidget(m_value, 1);
}

QString LabeledRow::label() const
{
    return m_label->text();
}

// Returns the value as given to the constructor, not the text on screen, which may contain an
// ellipsis after fit().
QString LabeledRow::value() const
{
    return m_fullValue;
}

// Qt lets the row's layout handle a resize before this handler runs, so the value label already
// has its new width when fit() measures it.
void LabeledRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fit();
}

// Shortens from m_fullValue each time, not from the text shown, so a row that grows again gets its
// missing characters back. Eliding in the middle keeps both ends visible: a long server address
// still shows how it starts and how it ends.
void LabeledRow::fit()
{
    m_value->setText(m_value->fontMetrics().elidedText(m_fullValue, Qt::ElideMiddle, std::max(0, m_value->width())));
}

// --- ProfileView ---

ProfileView::ProfileView(Services& services, QWidget* parent) : QWidget(parent), m_services(services)
{
    setObjectName(u"ProfileView"_s);
    // A child of the page, so it outlives each rebuild of the sections: a running export or mode
    // switch keeps its state while the widgets showing it are replaced.
    m_controller = new ProfileController(services, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* title = plainTextLabel(localized(u"Profil"_s), TextStyle::LargeTitle, this, QFont::Bold);
    title->setContentsMargins(20, 14, 20, 4);
    outer->addWidget(title);
    auto* scroll = columnScroll(this);
    scroll->setObjectName(u"profileScroll"_s);
    outer->addWidget(scroll, 1);
    m_content = new QWidget(scroll);
    m_content->setObjectName(u"profileContent"_s);
    m_sections = new QVBoxLayout(m_content);
    m_sections->setContentsMargins(16, 8, 16, 24);
    m_sections->setSpacing(18);
    scroll->setWidget(m_content);
    // A new session or address can change which sections exist and what they say, so both rebuild
    // the page. The controller's own changes only need update(), which leaves widgets, focus and
    // scroll position alone.
    connect(&m_services.auth, &AuthStore::sessionChanged, this, &ProfileView::build);
    connect(&m_services.api, &APIClient::baseURLChanged, this, &ProfileView::build);
    connect(m_controller, &ProfileController::changed, this, &ProfileView::update);
    // Comes last because build() needs m_controller, m_content and m_sections.
    build();
}

void ProfileView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The partners row comes into view again: its badge is read again.
    if (m_badge)
        m_controller->loadPartnerInvites();
}

// The object names of the sections from top to bottom, as addSection() set them.
QStringList ProfileView::sectionNames() const
{
    QStringList names;
    for (int i = 0; i < m_sections->count(); ++i) {
        // The stretch that build() puts at the end is a layout item without a widget and is
        // skipped.
        if (QWidget* w = m_sections->itemAt(i)->widget())
            names.append(w->objectName());
    }
    return names;
}

// Wraps a body with an optional heading above and an optional footnote below; an empty text adds
// no label, so no gap is left for it. The section takes ownership of the body, which is why the
// builders may return parentless widgets and why build() can free everything by deleting the
// section.
void ProfileView::addSection(const QString& name, const QString& header, QWidget* body, const QString& footer)
{
    auto* section = new QWidget(m_content);
    section->setObjectName(name);
    auto* l = new QVBoxLayout(section);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    if (!header.isEmpty())
        l->addWidget(wrappedTextLabel(header, TextStyle::Footnote, StyleRole::Secondary, section, QFont::DemiBold));
    body->setParent(section);
    l->addWidget(body);
    if (!footer.isEmpty())
        l->addWidget(wrappedTextLabel(footer, TextStyle::Caption, StyleRole::Secondary, section));
    m_sections->addWidget(section);
}

// Rebuilds the whole column from the current session. The order matters: remember the focus,
// delete the old sections, clear the pointers into them, add the new sections, then restore focus
// and state.
void ProfileView::build()
{
    using profile::Section;
    // The keyboard stays on the same control of the page built again (the saved profile's).
    const auto focus = focusMarkIn(this);
    // takeAt() hands over the layout item but not its widget, so both are deleted. For the closing
    // stretch widget() is null, and deleting null does nothing.
    while (QLayoutItem* item = m_sections->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // These pointed into the widgets just deleted. A section that is not built this time leaves
    // its pointers null, which is how update() and showEvent() know to pass over it.
    m_personalError = nullptr;
    m_modeButton = nullptr;
    m_modeBusy = nullptr;
    m_badge = nullptr;
    m_exportButton = nullptr;
    m_exportSpinner = nullptr;
    m_exportError = nullptr;
    m_exportFileButton = nullptr;
    const AuthStore& auth = m_services.auth;
    const auto& user = auth.user();
    // This list decides both which sections appear and their order; the switch below only maps
    // each entry to its content.
    const QList<Section> sections = profile::visibleSections(
        {user ? user->role : std::nullopt, auth.isClientSide(), auth.profile().has_value(), auth.canPersonal()});
    for (Section s : sections) {
        switch (s) {
        case Section::ModeCard:
            addSection(u"modeSection"_s, profile::modeCardTexts(auth.personalMode()).header, modeCard());
            break;
        case Section::Header:
            addSection(u"headerSection"_s, {}, header());
            break;
        case Section::Health:
            // When the navigator returns no widget the section is left out altogether, so no empty
            // wrapper takes up spacing.
            if (QWidget* health = m_services.navigator.make(*this, HealthSectionInputs{}))
                addSection(u"healthSection"_s, {}, health);
            break;
        case Section::MyTrainer:
            // Its own header and rows: the trainers' subsystem draws it.
            if (QWidget* trainer = m_services.navigator.make(*this, MyTrainerSectionInputs{}))
                addSection(u"myTrainerSection"_s, {}, trainer);
            break;
        case Section::Partners:
            addSection(u"partnersSection"_s, {}, partnersRow());
            break;
        case Section::PersonalData:
            addSection(u"personalDataSection"_s, localized(u"Date personale"_s), personalData());
            break;
        case Section::Language:
            addSection(u"languageSection"_s, localized(u"Limbă"_s), languagePicker(),
                       localized(u"Schimbarea se aplică imediat. Fără selector la telefon: Setări → Zentrel → Language."_s));
            break;
        case Section::Feedback:
            addSection(u"feedbackSection"_s, localized(u"Feedback"_s), feedbackRow());
            break;
        case Section::Server:
            addSection(u"serverSection"_s, localized(u"Server"_s), serverRow());
            break;
        case Section::Account:
            addSection(u"accountSection"_s, {}, accountActions());
            break;
        case Section::DataPrivacy:
            addSection(u"dataPrivacySection"_s, localized(u"Date și confidențialitate"_s), dataPrivacy(),
                       localized(u"Poți descărca o copie a datelor asociate contului tău Zentrel. Ștergerea contului este permanentă."_s));
            break;
        case Section::AppInfo:
            addSection(u"appSection"_s, localized(u"Aplicație"_s), appInfo(),
                       localized(u"Aplicația folosește același server și aceleași date ca site-ul Zentrel."_s));
            break;
        }
    }
    // Takes up the spare height, so a short page keeps its sections at the top instead of
    // spreading them out.
    m_sections->addStretch(1);
    // Possible only now that the new controls exist. Nothing happens if the page had no focus
    // before or if the marked control is no longer among the sections.
    if (QWidget* again = focus ? findMarked(*this, *focus) : nullptr)
        again->setFocus(Qt::OtherFocusReason);
    // Repeated on each build, since the controls inside the content are new ones.
    guardWheel(*m_content);
    // Fresh widgets know nothing of the controller yet: this hides empty error labels and a zero
    // badge, and shows again an export that was already running or finished.
    update();
    if (m_badge)
        m_controller->loadPartnerInvites();
}

// Copies the controller's state into the widgets and can be called at any time, as it only sets
// values. One pointer is tested for each group because its builder creates the group together:
// m_modeButton stands for the mode card's three widgets, m_exportButton for the four of the
// export.
void ProfileView::update()
{
    const ProfileController::State& s = m_controller->state();
    if (m_modeButton) {
        m_modeButton->setEnabled(!s.switchingMode);
        // Visible only during the switch, while the button beside it is disabled so that a second
        // click cannot start another one.
        m_modeBusy->setVisible(s.switchingMode);
        m_personalError->setText(s.personalError.value_or(QString()));
        m_personalError->setVisible(s.personalError.has_value());
    }
    if (m_badge) {
        // With 3 invitations the badge reads "3"; with 0 it is hidden and never shows a zero.
        m_badge->setText(QString::number(s.partnerInvites));
        m_badge->setVisible(s.partnerInvites > 0);
    }
    if (m_exportButton) {
        m_exportButton->setText(s.exporting ? localized(u"Se generează…"_s) : localized(u"Descarcă datele mele"_s));
        m_exportSpinner->setBusy(s.exporting);
        m_exportError->setText(s.exportError.value_or(QString()));
        m_exportError->setVisible(s.exportError.has_value());
        // The row for saving the export appears only once there is a file to offer; offerExport()
        // still checks for it on the click.
        m_exportFileButton->setVisible(s.exportFile.has_value());
    }
}

// The button and explanation come from the texts for the current mode. The error label and the
// busy indicator are created without content and get their state from update() at the end of
// build().
QWidget* ProfileView::modeCard()
{
    const profile::ModeCardTexts texts = profile::modeCardTexts(m_services.auth.personalMode());
    QFrame* box = card(nullptr);
    box->setObjectName(u"modeCard"_s);
    auto* l = static_cast<QVBoxLayout*>(box->layout());
    l->addWidget(wrappedTextLabel(texts.explanation, TextStyle::Footnote, StyleRole::Secondary, box));
    m_personalError = wrappedTextLabel({}, TextStyle::Footnote, StyleRole::Error, box);
    m_personalError->setObjectName(u"personalError"_s);
    l->addWidget(m_personalError);
    auto* line = new QHBoxLayout;
    m_modeButton = new QPushButton(texts.button, box);
    m_modeButton->setObjectName(u"modeButton"_s);
    m_modeButton->setAutoDefault(false);
    Theme::setStyleRole(*m_modeButton, StyleRole::Plain);
    ringWhenFocused(*m_modeButton, 8);
    connect(m_modeButton, &QPushButton::clicked, m_controller, &ProfileController::switchMode);
    m_modeBusy = new BusyIndicator(18, box);
    line->addWidget(m_modeButton);
    line->addStretch(1);
    line->addWidget(m_modeBusy);
    l->addLayout(line);
    return box;
}

QWidget* ProfileView::header()
{
    const AuthStore& auth = m_services.auth;
    QFrame* box = card(nullptr);
    auto* line = new QHBoxLayout;
    line->setSpacing(14);
    auto* avatar = new InitialsAvatar(profile::initials(auth.profile()), box);
    avatar->setObjectName(u"avatar"_s);
    line->addWidget(avatar);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    QLabel* name = wrappedTextLabel(auth.displayName(), TextStyle::Headline, StyleRole::None, box, QFont::DemiBold);
    name->setObjectName(u"profileName"_s);
    texts->addWidget(name);
    QLabel* role = wrappedTextLabel(auth.roleSubtitle(), TextStyle::Subheadline, StyleRole::Secondary, box);
    role->setObjectName(u"profileRole"_s);
    texts->addWidget(role);
    // A missing user or a missing flag both count as not being a demo account.
    if (auth.user() && auth.user()->isDemo.value_or(false)) {
        auto* badge = plainTextLabel(localized(u"Cont demo"_s), TextStyle::Caption, box, QFont::DemiBold);
        badge->setObjectName(u"demoBadge"_s);
        Theme::setStyleRole(*badge, StyleRole::Warning);
        badge->setContentsMargins(8, 2, 8, 2);
        // The alignment keeps the badge as wide as its text; without it the layout would stretch
        // its background across the column.
        texts->addWidget(badge, 0, Qt::AlignLeft);
    }
    line->addLayout(texts, 1);
    static_cast<QVBoxLayout*>(box->layout())->addLayout(line);
    return box;
}

QWidget* ProfileView::partnersRow()
{
    QFrame* box = card(nullptr);
    auto* line = new QHBoxLayout;
    QPushButton* open = rowButton(u"partnersButton"_s, localized(u"Parteneri de antrenament"_s), u"person.2"_s, ThemeColor::Accent,
                                  StyleRole::Plain, box);
    connect(open, &QPushButton::clicked, this, [this] { m_services.navigator.open(*this, PartnersInputs{}); });
    // Starts empty; update() gives it a number or hides it.
    m_badge = plainTextLabel({}, TextStyle::Caption, box, QFont::Bold);
    m_badge->setObjectName(u"partnersBadge"_s);
    Theme::setStyleRole(*m_badge, StyleRole::Capsule);
    m_badge->setContentsMargins(7, 1, 7, 1);
    line->addWidget(open, 1);
    line->addWidget(m_badge);
    static_cast<QVBoxLayout*>(box->layout())->addLayout(line);
    return box;
}

// Dereferences the profile without a check, so a profile must be present. build() passes its
// presence to visibleSections(), and this section must stay out of the list when there is none.
QWidget* ProfileView::personalData()
{
    QFrame* box = card(nullptr);
    QStringList facts;
    for (const profile::LabeledValue& row : profile::personalDataRows(*m_services.auth.profile(), m_services.auth.audioRestEnabled())) {
        box->layout()->addWidget(new LabeledRow(row.label, row.value, false, box));
        // The same rows are collected as text for assistive technology: label "A" with value "B"
        // becomes "A: B".
        facts.append(row.label + u": "_s + row.value);
    }
    readAsFacts(*box, localized(u"Date personale"_s), facts);
    ringWhenFocused(*box, 12);
    return box;
}

QWidget* ProfileView::languagePicker()
{
    QFrame* box = card(nullptr);
    auto* line = new QHBoxLayout;
    line->addWidget(plainTextLabel(localized(u"Limbă"_s), TextStyle::Subheadline, box));
    auto* picker = new QComboBox(box);
    picker->setObjectName(u"languagePicker"_s);
    readAsNamedComboBox(*picker);
    picker->setAccessibleName(localized(u"Limbă"_s));
    const QString stored = m_services.prefs.get(prefs::appLanguage);
    for (const LanguageOption& o : languageOptions()) {
        picker->addItem(localized(o.label), o.value);
        // A combo box selects its first entry when it is filled, so a stored value that matches no
        // option leaves the first one showing, without writing it to the preferences.
        if (o.value == stored)
            picker->setCurrentIndex(picker->count() - 1);
    }
    // Stored at once; the shell builds its content again in the chosen language.
    connect(picker, &QComboBox::activated, this, [this, picker](int index) {
        // The activated signal comes from the user's choice alone, so the selection made while
        // filling the list does not store anything. The item's data is stored, not its translated
        // label.
        m_services.prefs.set(prefs::appLanguage, picker->itemData(index).toString());
    });
    line->addStretch(1);
    line->addWidget(picker);
    static_cast<QVBoxLayout*>(box->layout())->addLayout(line);
    return box;
}

QWidget* ProfileView::feedbackRow()
{
    QFrame* box = card(nullptr);
    QPushButton* send = rowButton(u"feedbackButton"_s, localized(u"Trimite feedback"_s), u"bubble.left.and.text.bubble.right"_s,
                                  ThemeColor::Accent, StyleRole::Plain, box);
    connect(send, &QPushButton::clicked, this, [this] { presentSheet(this, new FeedbackFormView(m_services)); });
    box->layout()->addWidget(send);
    box->layout()->addWidget(wrappedTextLabel(
        localized(u"Spune-ne ce funcționează bine și ce ar trebui îmbunătățit. Mesajul ajunge direct la echipa Zentrel."_s),
        TextStyle::Caption, StyleRole::Secondary, box));
    return box;
}

QWidget* ProfileView::serverRow()
{
    QFrame* box = card(nullptr);
    // The button has no text of its own: a row laid out inside it shows the label and the address,
    // elided to fit like the other rows.
    auto* open = new QPushButton(box);
    open->setObjectName(u"serverButton"_s);
    // Named by the address it shows, as its label reads.
    readAsOneButton(*open);
    open->setAutoDefault(false);
    open->setFlat(true);
    open->setCursor(Qt::PointingHandCursor);
    ringWhenFocused(*open, 8);
    auto* inside = new QHBoxLayout(open);
    inside->setContentsMargins(4, 2, 4, 2);
    inside->addWidget(new LabeledRow(localized(u"Adresă"_s), m_services.api.baseURL(), true, open));
    // A push button computes its size hint from its own text and icon and ignores the layout
    // inside, so the height for the row has to be set here.
    open->setMinimumHeight(32);
    connect(open, &QPushButton::clicked, this, [this] {
        // The address is read at the click and not captured earlier. A saved change comes back
        // through baseURLChanged, which rebuilds the page with the new address in this row.
        presentSheet(this, new ServerAddressSheet(*m_controller, m_services.api.baseURL()));
    });
    box->layout()->addWidget(open);
    return box;
}

QWidget* ProfileView::accountActions()
{
    QFrame* box = card(nullptr);
    // Editing is offered on the client side only, while signing out is there for everyone.
    if (m_services.auth.isClientSide()) {
        QPushButton* edit = rowButton(u"editProfileButton"_s, localized(u"Editează profilul"_s), u"pencil"_s, ThemeColor::Accent,
                                      StyleRole::Plain, box);
        connect(edit, &QPushButton::clicked, this, [this] {
            auto* sheet = new EditProfileSheet(m_services);
            // Said with the control the keyboard comes back to, which the closing would speak over.
            connect(sheet, &EditProfileSheet::saved, this, [this] { sayWithFocus(*this, localized(u"Profil salvat"_s)); });
            presentSheet(this, sheet);
        });
        box->layout()->addWidget(edit);
    }
    QPushButton* logout = rowButton(u"logoutButton"_s, localized(u"Deconectare"_s), u"rectangle.portrait.and.arrow.right"_s,
                                    ThemeColor::Danger, StyleRole::Destructive, box);
    connect(logout, &QPushButton::clicked, this, &ProfileView::confirmLogout);
    box->layout()->addWidget(logout);
    return box;
}

void ProfileView::confirmLogout()
{
    Alerts::show(this, localized(u"Sigur vrei să te deconectezi?"_s), QString(),
                 {{localized(u"Deconectare"_s), AlertButton::Role::Destructive}, {localized(u"Anulează"_s), AlertButton::Role::Cancel}},
                 [this](int choice) {
                     // The choice is the button's position in the list above: 0 signs out, 1 is
                     // cancel. Reordering the buttons means changing this test as well.
                     if (choice == 0)
                         m_services.auth.logout();
                 });
}

QWidget* ProfileView::dataPrivacy()
{
    QFrame* box = card(nullptr);
    const QString base = m_services.api.baseURL();
    const std::pair<const char16_t*, std::pair<QString, QString>> links[] = {
        {u"/terms.php", {localized(u"Termeni și condiții"_s), u"doc.text"_s}},
        {u"/privacy.php", {localized(u"Politica de confidențialitate"_s), u"lock.shield"_s}},
    };
    for (const auto& [page, label] : links) {
        // When no valid address can be formed from the server's base address and the page, that
        // link is left out and the rest of the card is still built.
        const auto url = profile::legalPageURL(base, QString::fromUtf16(page));
        if (!url)
            continue;
        // This compares pointers, not characters. It works because page refers to the array's own
        // element, so the first entry is recognised by its address; a copy of the same text
        // elsewhere would not match.
        QPushButton* b = rowButton(page == links[0].first ? u"termsLink"_s : u"privacyLink"_s, label.first, label.second,
                                   ThemeColor::Accent, StyleRole::Plain, box);
        b->setToolTip(url->toString());
        // The address is for the eye; the screen reader hears where the link goes.
        b->setAccessibleDescription(localized(u"Se deschide în browser"_s));
        // Only http and https addresses with a host, as every external link of the application.
        connect(b, &QPushButton::clicked, this, [this, url = *url] { openExternalLink(this, url); });
        box->layout()->addWidget(b);
    }
    m_exportButton = rowButton(u"exportButton"_s, localized(u"Descarcă datele mele"_s), u"square.and.arrow.down"_s, ThemeColor::Accent,
                               StyleRole::Plain, box);
    // Made after the row button because it is handed the icon that rowButton() has set on it.
    m_exportSpinner = new ButtonSpinner(*m_exportButton, m_exportButton->icon());
    connect(m_exportButton, &QPushButton::clicked, m_controller, &ProfileController::exportData);
    box->layout()->addWidget(m_exportButton);
    m_exportError = wrappedTextLabel({}, TextStyle::Caption, StyleRole::Error, box);
    m_exportError->setObjectName(u"exportError"_s);
    box->layout()->addWidget(m_exportError);
    m_exportFileButton = rowButton(u"exportFileButton"_s, localized(u"Salvează / trimite exportul"_s), u"square.and.arrow.up"_s,
                                   ThemeColor::Accent, StyleRole::Plain, box);
    connect(m_exportFileButton, &QPushButton::clicked, this, &ProfileView::offerExport);
    box->layout()->addWidget(m_exportFileButton);
    QPushButton* remove = rowButton(u"deleteAccountButton"_s, localized(u"Șterge contul"_s), u"trash"_s, ThemeColor::Danger,
                                    StyleRole::Destructive, box);
    connect(remove, &QPushButton::clicked, this, [this] { presentSheet(this, new DeleteAccountSheet(m_services)); });
    box->layout()->addWidget(remove);
    return box;
}

// On a desktop the export is a file in a private folder: open that folder, or save a copy where
// the user wants it.
void ProfileView::offerExport()
{
    // The path is copied here and again into the callback, so the choice acts on the file that was
    // announced even if the controller's state changes while the alert is open.
    const auto file = m_controller->state().exportFile;
    if (!file)
        return;
    Alerts::show(this, localized(u"Exportul este gata"_s), QFileInfo(*file).fileName(),
                 {{localized(u"Deschide dosarul"_s), AlertButton::Role::Default},
                  {localized(u"Salvează o copie…"_s), AlertButton::Role::Default},
                  {localized(u"Anulează"_s), AlertButton::Role::Cancel}},
                 [this, path = *file](int choice) {
                     // Choices follow the button order: 0 opens the folder, 1 saves a copy, and 2,
                     // cancel, falls through without effect.
                     if (choice == 0) {
                         // Opens the directory that holds the file, not the file itself: for
                         // /a/b/data.json that is /a/b.
                         QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
                     } else if (choice == 1) {
                         saveExportCopy(path);
                     }
                 });
}

// The copy replaces a file at the place chosen only once it is whole; a failure is said.
void ProfileView::saveExportCopy(const QString& path)
{
    // Proposes the export's own file name in the user's documents folder, so data.json is
    // suggested there whatever folder it lies in now.
    const QString suggested =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QFileInfo(path).fileName());
    chooseSaveFile(this, localized(u"Salvează o copie…"_s), suggested, u"JSON (*.json)"_s, [this, path](const QString& target) {
        // The result is empty on success and otherwise holds the reason, which the alert shows on
        // its own line under the target path.
        if (const auto failure = copyPrivateFile(path, target))
            Alerts::show(this, localized(u"Copia nu a putut fi salvată."_s), QDir::toNativeSeparators(target) + u'\n' + *failure,
                         {alertOKButton()});
    });
}

QWidget* ProfileView::appInfo()
{
    QFrame* box = card(nullptr);
    // Qt returns an empty string when no version was set. It is turned into an absent value, so
    // that appVersionText() can tell it from a real version.
    const QString version = QCoreApplication::applicationVersion();
    box->layout()->addWidget(new LabeledRow(localized(u"Versiune aplicație"_s),
                                            profile::appVersionText(version.isEmpty() ? std::nullopt : std::optional<QString>(version),
                                                                    std::nullopt),
                                            false, box));
    // The address is fixed at compile time and must be a string literal for QStringLiteral; the
    // row shows only its host name, without scheme or path.
    box->layout()->addWidget(new LabeledRow(localized(u"Site"_s), QUrl(QStringLiteral(ZTL_SITE_URL)).host(), false, box));
    return box;
}

} // namespace ztl
