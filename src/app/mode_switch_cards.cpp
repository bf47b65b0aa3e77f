/*
 * Draws the two cards that switch between training clients and personal mode, and the header
 * widget that shows them only while AuthStore::canPersonal() is true. A click does not select a
 * card: it goes to switchMode(), which asks AuthStore for the change. refresh() then copies the
 * store's mode, the pending flag and the last error onto the widgets. It runs at construction, at
 * both ends of a request and on sessionChanged, so the selection follows the store and not the
 * click.
 */
#include "app/mode_switch_cards.h"

#include "api/auth_store.h"
#include "core/interface_language.h"
#include "services/services.h"
#include "ui/accessible_parts.h"
#include "ui/focus_ring.h"
#include "ui/icons.h"
#include "ui/theme.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {
constexpr int kPadding = 14;
constexpr int kSymbolSize = 20;
constexpr int kSpacing = 6;
} // namespace

ModeCard::ModeCard(const QString& symbol, const QString& title, const QString& subtitle, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol), m_title(title), m_subtitle(subtitle)
{
    // Before the name: the chosen card reports the selected state.
    readAsOneChoice(*this);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(title);
    setAccessibleDescription(subtitle);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Set from refresh() and not from the click, so a card keeps showing the stored mode while a
// request is pending or after it fails.
void ModeCard::setSelected(bool selected)
{
    m_selected = selected;
    setReadSelected(*this, selected);
    update();
}

void ModeCard::setDimmed(bool dimmed)
{
    m_dimmed = dimmed;
    update();
}

// Must add up the same parts paintEvent() stacks, with two caption lines for a wrapped subtitle.
// With a title 20 high and a caption 15 high: 28 + 20 + 20 + 30 + 12 = 110. The vertical policy is
// Fixed, so this is the card's height.
QSize ModeCard::sizeHint() const
{
    const QFontMetrics title(Theme::font(TextStyle::Headline));
    const QFontMetrics caption(Theme::font(TextStyle::Caption));
    const int textWidth = qMax(title.horizontalAdvance(m_title), caption.horizontalAdvance(m_subtitle));
    return {textWidth + 2 * kPadding,
            2 * kPadding + kSymbolSize + title.height() + caption.height() * 2 + 2 * kSpacing};
}

void ModeCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The opacity applies to everything painted after it. Both cards are dimmed during a switch,
    // but the selected one stays at full strength.
    if (m_dimmed && !m_selected)
        p.setOpacity(0.6);

    // Inset by 1 because the pen is centred on the path: the 2 pixel border of a selected card
    // then covers 0 to 2 and is not clipped.
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath shape;
    shape.addRoundedRect(frame, 14, 14);
    QColor fill = m_selected ? Color::ztlAccent() : Color::ztlCard();
    if (m_selected)
        fill.setAlphaF(0.14);
    p.fillPath(shape, fill);
    p.setPen(QPen(m_selected ? Color::ztlAccent() : Color::ztlBorder(), m_selected ? 2 : 1));
    p.drawPath(shape);
    // Inside the border with a gap: a selected card's accent border would hide a ring on it.
    if (hasFocus() && m_keyboardFocus)
        paintFocusRing(p, frame.adjusted(3, 3, -3, -3), 11);

    int y = kPadding;
    const QColor symbolColor = m_selected ? Color::ztlInfo() : Color::ztlTextSecondary();
    p.drawPixmap(kPadding, y, Icons::pixmap(m_symbol, symbolColor, kSymbolSize, devicePixelRatioF()));
    y += kSymbolSize + kSpacing;

    const int width = this->width() - 2 * kPadding;
    p.setPen(Color::ztlText());
    p.setFont(Theme::font(TextStyle::Headline));
    const QFontMetrics title(p.font());
    p.drawText(QRect(kPadding, y, width, title.height()), Qt::AlignLeft | Qt::AlignVCenter,
               title.elidedText(m_title, Qt::ElideRight, width));
    y += title.height() + kSpacing;

    p.setPen(Color::ztlTextSecondary());
    p.setFont(Theme::font(TextStyle::Caption));
    // At the hinted height exactly two caption lines remain here, since y has passed the padding,
    // the symbol, the title and two gaps.
    p.drawText(QRect(kPadding, y, width, this->height() - y - kPadding), Qt::AlignLeft | Qt::TextWordWrap, m_subtitle);
}

void ModeCard::focusInEvent(QFocusEvent* event)
{
    // The ring is for the keyboard: a click on a card shows its choice, not a ring. Coming back
    // to the window keeps what the focus had.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
                          || event->reason() == Qt::ShortcutFocusReason;
    // The flag is not reset on focus out: paintEvent() also asks hasFocus(), so an old value draws
    // nothing.
    QAbstractButton::focusInEvent(event);
}

ModeSwitchCards::ModeSwitchCards(AuthStore& auth, QWidget* parent)
    : QWidget(parent), m_auth(auth),
      m_trainer(new ModeCard(u"person.2.fill"_s, localized(u"Clienți"_s), localized(u"Antrenamentele clienților"_s), this)),
      m_personal(new ModeCard(u"figure.strengthtraining.traditional"_s, localized(u"Mod personal"_s),
                              localized(u"Te antrenezi tu"_s), this)),
      m_errorLabel(new QLabel(this))
{
    setObjectName(u"ModeSwitchCards"_s);
    m_trainer->setObjectName(u"trainerModeCard"_s);
    m_personal->setObjectName(u"personalModeCard"_s);
    m_errorLabel->setObjectName(u"modeSwitchError"_s);
    // Keeps markup in an error message literal; by default a QLabel guesses whether its text is
    // rich.
    m_errorLabel->setTextFormat(Qt::PlainText);
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setFont(Theme::font(TextStyle::Footnote));
    Theme::setStyleRole(*m_errorLabel, StyleRole::Error);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(m_trainer);
    row->addWidget(m_personal);
    column->addLayout(row);
    column->addWidget(m_errorLabel);

    connect(m_trainer, &QAbstractButton::clicked, this, [this] { switchMode(m_trainer->isSelected(), false); });
    connect(m_personal, &QAbstractButton::clicked, this, [this] { switchMode(m_personal->isSelected(), true); });
    connect(&m_auth, &AuthStore::sessionChanged, this, &ModeSwitchCards::refresh);
    refresh();
}

void ModeSwitchCards::switchMode(bool tappedIsSelected, bool toPersonal)
{
    // Dimming does not disable the cards, so clicks still arrive during a request; this drops
    // them. A click on the selected card also ends here and leaves an earlier error showing.
    if (tappedIsSelected || m_switching)
        return;
    m_switching = true;
    m_error.reset();
    refresh();
    m_auth.setPersonalMode(toPersonal, this, [this](std::optional<APIError> failure) {
        if (failure)
            m_error = failure->errorDescription();
        // Cleared before refresh(), which would otherwise leave both cards dimmed.
        m_switching = false;
        refresh();
        // Shown under the cards, away from the keyboard.
        if (m_error)
            announce(*this, *m_error);
    });
}

void ModeSwitchCards::refresh()
{
    // A sessionChanged during a request may move the selection, but the cards stay dimmed until
    // the reply clears m_switching.
    const bool personal = m_auth.personalMode();
    m_trainer->setSelected(!personal);
    m_personal->setSelected(personal);
    m_trainer->setDimmed(m_switching);
    m_personal->setDimmed(m_switching);
    m_errorLabel->setVisible(m_error.has_value());
    m_errorLabel->setText(m_error.value_or(QString()));
}

QWidget* modeSwitchHeader(Services& context, QWidget* parent)
{
    auto* cards = new ModeSwitchCards(context.auth, parent);
    // Called once by hand for the initial state, then on each session change; the connection ends
    // with the cards. Pass a parent: setVisible(true) on a widget without one opens it as a
    // window.
    auto follow = [cards, &auth = context.auth] { cards->setVisible(auth.canPersonal()); };
    follow();
    QObject::connect(&context.auth, &AuthStore::sessionChanged, cards, follow);
    return cards;
}

} // namespace ztl
