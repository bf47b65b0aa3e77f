/*
 * Builds a centred column of symbol, title and, if given, message and button. The optional parts
 * are made only when asked for, so a null pointer stands for a missing part, and message() reads
 * it that way. The symbol is a pixmap with its colour painted in, so it is drawn once in the
 * constructor and again at each appearance change. errorStateView() fills the same view for a
 * failed load.
 */
#include "ui/empty_state_view.h"

#include "core/interface_language.h"
#include "ui/icons.h"
#include "ui/theme.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

constexpr int kSymbolSize = 44;
constexpr int kSpacing = 12;
constexpr int kPaddingY = 40;
constexpr int kMessagePaddingX = 32;

QLabel* plainLabel(const QString& text, TextStyle style, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Left to itself, QLabel guesses the format, and a text such as "<b>5</b>" would lose its tags
    // and turn bold.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(Theme::font(style));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

} // namespace

EmptyStateView::EmptyStateView(QString icon, QString title, std::optional<QString> message,
                               std::optional<QString> actionTitle, std::function<void()> action, QWidget* parent)
    : QWidget(parent), m_icon(std::move(icon))
{
    setObjectName(QStringLiteral("emptyState"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, kPaddingY, 0, kPaddingY);
    column->setSpacing(kSpacing);
    // This stretch and the equal one at the end share the spare height, so the content stays in
    // the middle.
    column->addStretch(1);

    m_symbol = new QLabel(this);
    m_symbol->setObjectName(QStringLiteral("emptyStateIcon"));
    m_symbol->setAlignment(Qt::AlignCenter);
    m_symbol->setFixedHeight(kSymbolSize);
    column->addWidget(m_symbol);

    m_title = plainLabel(title, TextStyle::Headline, QStringLiteral("emptyStateTitle"), this);
    column->addWidget(m_title);

    // An empty string still counts as a message and makes a label; only nullopt leaves it out.
    if (message) {
        m_message = plainLabel(*message, TextStyle::Subheadline, QStringLiteral("emptyStateMessage"), this);
        m_message->setContentsMargins(kMessagePaddingX, 0, kMessagePaddingX, 0);
        Theme::setStyleRole(*m_message, StyleRole::Secondary);
        column->addWidget(m_message);
    }

    if (showsAction(actionTitle, action)) {
        m_action = std::move(action);
        m_button = new QPushButton(this);
        m_button->setObjectName(QStringLiteral("emptyStateAction"));
        m_button->setText(localized(*actionTitle));
        m_button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        Theme::setStyleRole(*m_button, StyleRole::Prominent);
        connect(m_button, &QPushButton::clicked, this, [this] {
            if (m_action)
                m_action();
        });
        // Comes on top of the column's spacing of 12, which puts the button 16 px below the label
        // above it.
        column->addSpacing(4);
        column->addWidget(m_button, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);

    refreshIcon();
    connect(&Theme::instance(), &Theme::appearanceChanged, this, &EmptyStateView::refreshIcon);
}

QString EmptyStateView::title() const
{
    return m_title->text();
}

std::optional<QString> EmptyStateView::message() const
{
    return m_message ? std::optional(m_message->text()) : std::nullopt;
}

void EmptyStateView::refreshIcon()
{
    // The tertiary text level: the primary colour at 30 %.
    QColor faint = Color::ztlText();
    faint.setAlphaF(0.3f);
    // The ratio is read at each redraw: at 1.5 the 44 px symbol becomes a 66 px image.
    m_symbol->setPixmap(Icons::pixmap(m_icon, faint, kSymbolSize, devicePixelRatioF()));
}

EmptyStateView* errorStateView(const QString& message, std::function<void()> retry, QWidget* parent)
{
    return new EmptyStateView(u"wifi.exclamationmark"_s, localized(u"Eroare"_s), message, u"Încearcă din nou"_s,
                              std::move(retry), parent);
}

} // namespace ztl
