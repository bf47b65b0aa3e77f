#include "ui/password_field.h"

#include "core/interface_language.h"
#include "ui/accessible_parts.h"
#include "ui/icons.h"
#include "ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QStyle>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {
constexpr int kPadding = 14;
constexpr int kIconSize = 20;
constexpr int kButtonPadding = 8;
} // namespace

PasswordFieldWithToggle::PasswordFieldWithToggle(const QString& title, const QString& contentType, bool showsHint,
                                                 QWidget* parent)
    : QFrame(parent), m_contentType(contentType), m_showsHint(showsHint)
{
    setAttribute(Qt::WA_StyledBackground);
    Theme::setStyleRole(*this, StyleRole::Field);
    auto* row = new QHBoxLayout(this);
    // One pixel of the padding is the border.
    row->setContentsMargins(kPadding - 1, kPadding - 1, kPadding - 1, kPadding - 1);
    row->setSpacing(0);

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(u"input"_s);
    readAsSecret(*m_edit);
    m_edit->setPlaceholderText(localized(title));
    m_edit->setAccessibleName(m_edit->placeholderText());
    m_edit->setFont(Theme::font(TextStyle::Body));
    m_edit->installEventFilter(this);
    row->addWidget(m_edit);
    setFocusProxy(m_edit);

    m_toggle = new QToolButton(this);
    m_toggle->setObjectName(u"toggleVisibility"_s);
    // Clicking the eye leaves the focus (and the cursor) in the field.
    m_toggle->setFocusPolicy(Qt::TabFocus);
    m_toggle->setCursor(Qt::PointingHandCursor);
    m_toggle->setIconSize(QSize(kIconSize, kIconSize));
    m_toggle->setFixedSize(kIconSize + 2 * kButtonPadding, kIconSize + 2 * kButtonPadding);
    // The button lies over the field's trailing end; typed text stops short of it.
    m_edit->setTextMargins(0, 0, kIconSize + kButtonPadding, 0);

    // The button's new name says what the press did, which the screen reader does not say of
    // itself.
    connect(m_toggle, &QToolButton::clicked, this, [this] {
        setTextVisible(!m_visible);
        announce(*m_toggle, m_toggle->accessibleName());
    });
    connect(m_edit, &QLineEdit::textChanged, this, &PasswordFieldWithToggle::textChanged);
    connect(m_edit, &QLineEdit::returnPressed, this, &PasswordFieldWithToggle::submitted);
    // The eye in the secondary colour of the appearance.
    connect(&Theme::instance(), &Theme::appearanceChanged, this, &PasswordFieldWithToggle::applyVisibility);
    applyVisibility();
}

QString PasswordFieldWithToggle::text() const
{
    return m_edit->text();
}

void PasswordFieldWithToggle::setText(const QString& text)
{
    m_edit->setText(text);
}

void PasswordFieldWithToggle::setTextVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    applyVisibility();
}

void PasswordFieldWithToggle::applyVisibility()
{
    const QLineEdit::EchoMode echo = m_visible ? QLineEdit::Normal : QLineEdit::Password;
    const bool changed = m_edit->echoMode() != echo;
    m_edit->setEchoMode(echo);
    // A password field to the screen reader while it hides its text, a plain one while it
    // shows it.
    if (changed)
        readAnew(*m_edit);
    // setEchoMode(Normal) clears these two hints; neither state capitalises or corrects.
    m_edit->setInputMethodHints(m_edit->inputMethodHints() | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    const QString label = localized(m_visible ? u"Ascunde parola"_s : u"Arată parola"_s);
    m_toggle->setAccessibleName(label);
    m_toggle->setToolTip(label);
    m_toggle->setIcon(Icons::icon(m_visible ? u"eye.slash" : u"eye", ThemeColor::TextSecondary, kIconSize));
}

void PasswordFieldWithToggle::placeToggle()
{
    // The icon's trailing edge lines up with the field's; its padding reaches into the card's.
    const int x = width() - kPadding + kButtonPadding - m_toggle->width();
    m_toggle->move(x, (height() - m_toggle->height()) / 2);
    m_toggle->raise();
}

void PasswordFieldWithToggle::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    placeToggle();
}

bool PasswordFieldWithToggle::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        setProperty("focused", event->type() == QEvent::FocusIn);
        style()->unpolish(this);
        style()->polish(this);
        update();
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace ztl
