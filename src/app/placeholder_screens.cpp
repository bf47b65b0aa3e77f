/*
 * Builds simple tab pages from one base: a column with a bold title, a secondary line and a
 * stretch that keeps the rows at the top. Derived pages set their own object name and may insert
 * rows by index, which works because the base constructor has already filled the column. The
 * profile page adds the account's name and a sign-out that waits for a confirmation. A free
 * function supplies the mode cards and ties their visibility to the session.
 */
#include "app/placeholder_screens.h"

#include "api/auth_store.h"
#include "app/mode_switch_cards.h"
#include "core/interface_language.h"
#include "ui/alerts.h"
#include "ui/theme.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

QLabel* label(const QString& text, TextStyle style, QWidget* parent)
{
    // Plain text format keeps markup characters in a name or translation from being rendered as
    // rich text.
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setFont(Theme::font(style));
    l->setWordWrap(true);
    return l;
}

} // namespace

QWidget* modeSwitchHeader(Services& context, QWidget* parent)
{
    auto* cards = new ModeSwitchCards(context.auth, parent);
    // The store is captured by reference and must outlive the cards. With the cards as the
    // connection's context, the updates end when they are destroyed.
    auto follow = [cards, &auth = context.auth] { cards->setVisible(auth.canPersonal()); };
    // Sets the initial visibility, since the signal reports only later changes.
    follow();
    QObject::connect(&context.auth, &AuthStore::sessionChanged, cards, follow);
    return cards;
}

PlaceholderScreen::PlaceholderScreen(const QString& title, QWidget* parent)
    : QWidget(parent), m_title(title), m_body(new QVBoxLayout(this))
{
    m_body->setContentsMargins(20, 24, 20, 24);
    m_body->setSpacing(12);
    auto* heading = label(localized(title), TextStyle::LargeTitle, this);
    heading->setFont(Theme::font(TextStyle::LargeTitle, QFont::Bold)); // a navigation title
    heading->setObjectName(u"screenTitle"_s);
    m_body->addWidget(heading);
    auto* note = label(localized(u"Această secțiune vine în curând."_s), TextStyle::Subheadline, this);
    Theme::setStyleRole(*note, StyleRole::Secondary);
    m_body->addWidget(note);
    m_body->addStretch(1);
}

TrainerClientsView::TrainerClientsView(Services&, QWidget* parent) : PlaceholderScreen(u"Clienți"_s, parent)
{
    setObjectName(u"TrainerClientsView"_s);
}

ProfileView::ProfileView(Services& context, QWidget* parent)
    : PlaceholderScreen(u"Profil"_s, parent), m_context(context)
{
    setObjectName(u"ProfileView"_s);
    auto* who = label(context.auth.displayName() + u" · " + context.auth.roleSubtitle(), TextStyle::Headline, this);
    who->setObjectName(u"profileName"_s);
    // The heading is at 0 and the note at 1, so the name goes to 2; the button then takes 3, still
    // above the stretch.
    body()->insertWidget(2, who);

    auto* logout = new QPushButton(localized(u"Deconectare"_s), this);
    logout->setObjectName(u"logoutButton"_s);
    Theme::setStyleRole(*logout, StyleRole::Destructive);
    body()->insertWidget(3, logout);
    connect(logout, &QPushButton::clicked, this, [this] {
        Alerts::show(this, localized(u"Sigur vrei să te deconectezi?"_s), QString(),
                     {{localized(u"Deconectare"_s), AlertButton::Role::Destructive},
                      {localized(u"Anulează"_s), AlertButton::Role::Cancel}},
                     [this](int choice) {
                         if (choice == 0)
                             m_context.auth.logout();
                     });
    });
}

} // namespace ztl
