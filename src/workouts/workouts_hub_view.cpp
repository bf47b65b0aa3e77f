/*
 * Draws the hub's entry cards and keeps their scrolling column in step with the session. HubCard
 * measures its texts in heightForWidth with the same fonts, flags and width as in paintEvent, so
 * the height the layout gives fits what is drawn. PartnersPromoCard adds a controller that loads
 * when the card is shown and feeds setMessage. WorkoutsHubView::rebuild deletes the cards and
 * makes new ones from hubEntries: on construction, on sessionChanged and when setModeSwitch hands
 * over the mode widget, which is reused across rebuilds.
 */
#include "workouts/workouts_hub_view.h"

#include "api/auth_store.h"
#include "core/interface_language.h"
#include "services/services.h"
#include "ui/focus_ring.h"
#include "ui/icons.h"
#include "ui/shared_views.h"
#include "ui/theme.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

constexpr int kPadding = 16;
constexpr int kSpacing = 14;
constexpr int kTile = 52;
constexpr int kChevron = 12;
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// The width left to the texts: the tile, the chevron and the spaces between them.
int textWidth(int cardWidth)
{
    // A card 360 wide leaves 360 - 32 - 52 - 14 - 8 - 12 = 242 for the texts. From 158 down the
    // result stays at 40, so the texts are never measured in a zero or negative width.
    return std::max(40, cardWidth - 2 * kPadding - kTile - kSpacing - 8 - kChevron);
}

} // namespace

HubCard::HubCard(const QString& icon, const QString& title, const QString& message, QWidget* parent)
    : QAbstractButton(parent), m_icon(icon), m_message(message)
{
    setText(title);
    setAccessibleName(title);
    setAccessibleDescription(message);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Makes Qt repaint the card when the pointer enters or leaves, which the underMouse() test in
    // paintEvent relies on.
    setAttribute(Qt::WA_Hover);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The colours are read from Theme at paint time, so a repaint is enough after a change of
    // appearance.
    connect(&Theme::instance(), &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
}

void HubCard::setMessage(const QString& message)
{
    if (message == m_message)
        return;
    m_message = message;
    setAccessibleDescription(message);
    // A new message may wrap onto more or fewer lines, so the layout has to ask for the height
    // again; update() alone would repaint within the old one.
    updateGeometry();
    update();
}

int HubCard::heightForWidth(int width) const
{
    const int w = textWidth(width);
    const QFontMetrics title(Theme::font(TextStyle::Headline, QFont::DemiBold));
    const QFontMetrics message(Theme::font(TextStyle::Subheadline));
    // The height of 10000 just gives the wrapped text room to grow. The 4 is the gap between title
    // and message, which paintEvent leaves as well.
    const int texts = title.boundingRect(QRect(0, 0, w, 10000), kTextFlags, text()).height() + 4
                      + message.boundingRect(QRect(0, 0, w, 10000), kTextFlags, m_message).height();
    // Texts up to 52 high give 32 + 52 = 84, which the minimum raises to 92 on a plain card; texts
    // 70 high give 102 on either kind.
    return std::max(cardMinimumHeight(), 2 * kPadding + std::max(kTile, texts));
}

QSize HubCard::sizeHint() const
{
    return {360, heightForWidth(360)};
}

QSize HubCard::minimumSizeHint() const
{
    return {220, cardMinimumHeight()};
}

void HubCard::paintEvent(QPaintEvent*)
{
    const Appearance a = Theme::appearance();
    const bool gradient = onGradient();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown())
        painter.setOpacity(0.7);
    // Half a pixel in, so the border, 1 wide and centred on the path, is not cut off at the
    // widget's edge.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(card, 14, 14);
    if (gradient) {
        QLinearGradient fill(card.topLeft(), card.bottomRight());
        fill.setColorAt(0, Color::featuredLeading(a));
        fill.setColorAt(1, Color::featuredTrailing(a));
        painter.fillPath(shape, fill);
    } else {
        painter.fillPath(shape, Color::ztlCard(a));
        painter.setPen(QPen(Color::ztlBorder(a), 1));
        painter.drawPath(shape);
    }
    paintRowInteraction(painter, card, underMouse() && isEnabled(), false, a);
    // Inside the edge: on the featured gradient the ring still has the card's own colour around it.
    paintFocusRingIfFocused(painter, *this, card.adjusted(2, 2, -2, -2), 12);

    const QColor white = Color::onFill(a);
    auto withAlpha = [](QColor c, qreal alpha) {
        c.setAlphaF(float(alpha));
        return c;
    };
    const QRectF tile(kPadding, (height() - kTile) / 2.0, kTile, kTile);
    QPainterPath tileShape;
    tileShape.addRoundedRect(tile, 10, 10);
    painter.fillPath(tileShape, gradient ? withAlpha(white, 0.18) : withAlpha(Color::ztlAccent(a), 0.12));
    const int symbol = 26; // a 22-point semibold symbol's glyph box
    painter.drawPixmap(QPointF(tile.center().x() - symbol / 2.0, tile.center().y() - symbol / 2.0),
                       Icons::pixmap(m_icon, gradient ? white : Color::ztlInfo(a), symbol, devicePixelRatioF()));

    const int w = textWidth(width());
    const QFont titleFont = Theme::font(TextStyle::Headline, QFont::DemiBold);
    const QFont messageFont = Theme::font(TextStyle::Subheadline);
    const QRect titleBox = QFontMetrics(titleFont).boundingRect(QRect(0, 0, w, 10000), kTextFlags, text());
    const QRect messageBox = QFontMetrics(messageFont).boundingRect(QRect(0, 0, w, 10000), kTextFlags, m_message);
    const int left = kPadding + kTile + kSpacing;
    // Title, gap and message are centred as one block: in a card 92 high with a title of 20 and a
    // message of 18, top is (92 - 20 - 4 - 18) / 2 = 25 and the message starts at 25 + 20 + 4 =
    // 49.
    int top = (height() - titleBox.height() - 4 - messageBox.height()) / 2;
    painter.setFont(titleFont);
    painter.setPen(gradient ? white : Color::ztlText(a));
    painter.drawText(QRect(left, top, w, titleBox.height()), kTextFlags, text());
    top += titleBox.height() + 4;
    painter.setFont(messageFont);
    painter.setPen(gradient ? withAlpha(white, 0.9) : Color::ztlTextSecondary(a));
    painter.drawText(QRect(left, top, w, messageBox.height()), kTextFlags, m_message);

    const QColor chevron = gradient ? withAlpha(white, 0.8) : Color::ztlTextSecondary(a);
    // The pixmap is 16 wide but textWidth reserves 12, so it starts 2 further left: it spans width
    // - 30 to width - 14, centred on the reserved strip.
    painter.drawPixmap(QPointF(width() - kPadding - kChevron - 2, (height() - 16) / 2.0),
                       Icons::pixmap(u"chevron.right", chevron, 16, devicePixelRatioF()));
}

PartnersPromoCard::PartnersPromoCard(Services& services, QWidget* parent)
    : HubCard(u"person.2.fill"_s, localized(u"Antrenează-te cu un partener"_s), partnersPromoMessage(0), parent),
      m_controller(new PartnersPromoController(services, this))
{
    setObjectName(u"partnersPromoCard"_s);
    // setMessage ignores an unchanged text, so a load that ends with the same count causes no new
    // layout.
    connect(m_controller, &PartnersPromoController::changed, this,
            [this] { setMessage(partnersPromoMessage(m_controller->todo())); });
}

void PartnersPromoCard::showEvent(QShowEvent* event)
{
    HubCard::showEvent(event);
    m_controller->load();
}

// A cancelled load emits nothing, so the card keeps its last text until the next load completes.
void PartnersPromoCard::hideEvent(QHideEvent* event)
{
    HubCard::hideEvent(event);
    m_controller->cancel();
}

WorkoutsHubView::WorkoutsHubView(Services& services, QWidget* parent) : QWidget(parent), m_services(services)
{
    setObjectName(u"WorkoutsHubView"_s);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(u"hubScroll"_s);
    // Not a Tab stop of its own: it would hold the focus with nothing to show for it; the cards
    // it holds scroll into view as they take the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    // The content follows the viewport's width, so the cards wrap their texts to it and only the
    // height scrolls.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    content->setObjectName(u"hubContent"_s);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(16, 8, 16, 16);
    m_column->setSpacing(14);
    auto* heading = plainTextLabel(localized(u"Antrenamente"_s), TextStyle::LargeTitle, content, QFont::Bold);
    heading->setObjectName(u"screenTitle"_s);
    m_column->addWidget(heading);
    // Stays the last item, since rebuild inserts above it; it takes up the spare height, so a few
    // cards gather at the top.
    m_column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    rebuild();
    connect(&services.auth, &AuthStore::sessionChanged, this, &WorkoutsHubView::rebuild);
}

// The widget held before is deleted first and the new one is dereferenced, so each call needs a
// different, non-null widget. The content widget becomes its parent and thereby its owner.
void WorkoutsHubView::setModeSwitch(QWidget* cards)
{
    delete m_modeSwitch.data();
    m_modeSwitch = cards;
    // setParent hides the widget, which is why rebuild calls show() after inserting it.
    cards->setParent(m_column->parentWidget());
    rebuild();
}

void WorkoutsHubView::rebuild()
{
    qDeleteAll(m_cards);
    m_cards.clear();
    // The mode widget is not among m_cards, so it survives the deletion above; it leaves the
    // layout here and is inserted again if the entries still call for it.
    if (m_modeSwitch)
        m_column->removeWidget(m_modeSwitch);
    m_entries = hubEntries(m_services.auth);
    QWidget* content = m_column->parentWidget();
    int at = 1; // under the title
    for (const HubEntry& entry : std::as_const(m_entries)) {
        QWidget* card = nullptr;
        switch (entry.kind) {
        case HubEntry::ModeSwitch:
            if (m_modeSwitch) {
                m_column->insertWidget(at++, m_modeSwitch);
                m_modeSwitch->show();
            }
            // Skips the shared insert and append below: a mode widget listed in m_cards would be
            // deleted by the next rebuild.
            continue;
        case HubEntry::Partners: {
            auto* partners = new PartnersPromoCard(m_services, content);
            connect(partners, &QAbstractButton::clicked, this, &WorkoutsHubView::partnersRequested);
            card = partners;
            break;
        }
        case HubEntry::FreeWorkout: {
            auto* free = new HubCard(entry.icon, entry.title, entry.message, content);
            free->setObjectName(u"freeWorkoutCard"_s);
            connect(free, &QAbstractButton::clicked, this, &WorkoutsHubView::freeWorkoutRequested);
            card = free;
            break;
        }
        case HubEntry::WorkoutsList: {
            auto* list = new HubCard(entry.icon, entry.title, entry.message, content);
            list->setObjectName(entry.flags.historyOnly ? u"historyCard"_s
                                : entry.flags.trainerOnly ? u"trainerWorkoutsCard"_s
                                                          : u"scheduledCard"_s);
            // The flags are copied into the lambda because entry refers into m_entries, which the
            // next rebuild replaces.
            connect(list, &QAbstractButton::clicked, this, [this, flags = entry.flags] { emit listRequested(flags); });
            card = list;
            break;
        }
        }
        m_column->insertWidget(at++, card);
        m_cards.append(card);
    }
    // With no ModeSwitch entry the widget is out of the layout but still a child of the content,
    // so it would stay visible at its old place.
    if (m_modeSwitch && !m_services.auth.canPersonal())
        m_modeSwitch->hide();
}

} // namespace ztl
