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
    auto follow = [cards, &auth = context.auth] { cards->setVisible(auth.canPersonal()); };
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

NotificationsView::NotificationsView(Services&, QWidget* parent) : PlaceholderScreen(u"Notificări"_s, parent)
{
    setObjectName(u"NotificationsView"_s);
}

DashboardView::DashboardView(Services&, QWidget* parent) : PlaceholderScreen(u"Acasă"_s, parent)
{
    setObjectName(u"DashboardView"_s);
}

} // namespace ztl
