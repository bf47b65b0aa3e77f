/*
 * Supplies the client list to a Qt view and paints each row as a card with avatar, name, e-mail
 * and small labelled icons. The model keeps the clients in order and answers the text and
 * accessibility roles; the delegate skips those roles and fetches the whole client through
 * clientAt(). Both build their texts with clientRowTexts() and a supplied clock, so that what is
 * read aloud follows what is painted.
 */
#include "clients/client_list_model.h"

#include "api/api_client.h"
#include "clients/clients_logic.h"
#include "core/interface_language.h"
#include "ui/focus_ring.h"
#include "ui/icons.h"
#include "ui/image_cache.h"
#include "ui/theme.h"

#include <QAbstractItemView>
#include <QDateTime>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace ztl::clients {

int ClientListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ClientListModel::data(const QModelIndex& index, int role) const
{
    // An invalid index has row -1, for which clientAt() returns null, so looking up before the
    // validity test does no harm.
    const TrainerClient* c = clientAt(index.row());
    if (!c || !index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return c->displayName();
    if (role == Qt::AccessibleDescriptionRole) {
        // What the row paints under the name.
        const ClientRowTexts t = clientRowTexts(*c, m_now());
        QStringList parts;
        if (t.inactive)
            parts.append(localized(u"inactiv"_s));
        // The dash the row shows for a missing e-mail is no part to read.
        if (c->email && !c->email->isEmpty())
            parts.append(t.email);
        for (const SymbolText& label : t.labels)
            parts.append(label.text);
        return parts.join(u", "_s);
    }
    return {};
}

void ClientListModel::setClients(QList<TrainerClient> clients)
{
    // Decides whether a client with the same id counts as unchanged. A field newly shown in the
    // row must be added here, or two clients that differ only in it compare equal.
    const auto same = [](const TrainerClient& a, const TrainerClient& b) {
        return a.firstName == b.firstName && a.lastName == b.lastName && a.email == b.email && a.active == b.active
            && a.latestWeight == b.latestWeight && a.scheduledCount == b.scheduledCount
            && a.lastActivity == b.lastActivity && a.photo == b.photo;
    };
    // Ids are unique in a reply; a reply that repeats one is shown as sent, rebuilt whole.
    QSet<qint64> ids;
    ids.reserve(clients.size());
    for (const TrainerClient& c : std::as_const(clients))
        ids.insert(c.id);
    // Matching rows by id needs unique ids. Ids 4, 7, 4 give a set of two for three clients, and
    // the model is then reset, which costs the view its selection and current row.
    if (ids.size() != clients.size()) {
        beginResetModel();
        m_rows = std::move(clients);
        endResetModel();
        return;
    }
    updateRows(m_rows, std::move(clients), [](const TrainerClient& c) { return c.id; }, same);
}

// The pointer leads into m_rows and holds only until the next setClients(); a row out of range
// gives null.
const TrainerClient* ClientListModel::clientAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? &m_rows[row] : nullptr;
}

ClientRowDelegate::ClientRowDelegate(APIClient& api, MemoryImageCache& images, std::function<QDateTime()> now, QObject* parent)
    : QStyledItemDelegate(parent), m_api(api), m_images(images), m_now(std::move(now))
{
}

QSize ClientRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // Before the view has given the option a width, 360 stands in for it.
    return {option.rect.width() > 0 ? option.rect.width() : 360, kRowHeight};
}

void ClientRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The cast fails for any other model, a proxy included, and the row is then left blank. This
    // return comes before painter->save(), so save and restore stay paired.
    const auto* model = qobject_cast<const ClientListModel*>(index.model());
    const TrainerClient* client = model ? model->clientAt(index.row()) : nullptr;
    if (!client)
        return;
    const ClientRowTexts t = clientRowTexts(*client, m_now());
    const Appearance a = Theme::appearance();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The insets leave 16 at each side and 4 above and below, which makes a gap of 8 between the
    // cards of adjoining rows.
    const QRectF card = QRectF(option.rect).adjusted(16, 4, -16, -4);
    QPainterPath shape;
    shape.addRoundedRect(card, 10, 10);
    QColor fill = Color::ztlCard(a);
    if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver))
        fill = Color::ztlCard2(a);
    painter->fillPath(shape, fill);
    painter->setPen(QPen(Color::ztlBorder(a), 1));
    painter->drawPath(shape);
    if (option.state & QStyle::State_HasFocus)
        paintFocusRing(*painter, card, 10);

    // Avatar.
    const QRectF avatar(card.left() + 12, card.center().y() - kAvatar / 2.0, kAvatar, kAvatar);
    QPainterPath circle;
    circle.addEllipse(avatar);
    QColor tint = Color::ztlAccent(a);
    tint.setAlphaF(0.15f);
    painter->fillPath(circle, tint);
    QImage photo;
    if (const auto url = m_api.mediaURL(client->photo, 2 * kAvatar)) {
        // The delegate's parent is expected to be the view; with another parent the pointer is
        // null and no repaint follows a loaded photo. QPointer also covers a view destroyed before
        // the photo arrives.
        QPointer<QAbstractItemView> view = qobject_cast<QAbstractItemView*>(parent());
        // An image available at once is drawn in this pass. Otherwise the initial is painted, and
        // the callback updates the viewport, which leads back here to ask for the photo again. The
        // const_cast is needed because paint() is const while the request takes a non-const
        // object.
        photo = m_images.requestImage(*url, const_cast<ClientRowDelegate*>(this), [view](const QImage& loaded) {
            if (view && !loaded.isNull())
                view->viewport()->update();
        });
    }
    if (!photo.isNull()) {
        painter->setClipPath(circle);
        drawImage(*painter, avatar, photo, ContentMode::Fill);
        painter->setClipping(false);
    } else {
        painter->setPen(Color::ztlAccent(a));
        painter->setFont(Theme::font(TextStyle::Headline, QFont::DemiBold));
        painter->drawText(avatar, Qt::AlignCenter, t.initial);
    }

    // The three lines.
    const qreal left = avatar.right() + 12;
    const qreal width = card.right() - 12 - left;
    const QFont nameFont = Theme::font(TextStyle::Headline, QFont::DemiBold);
    const QFont small = Theme::font(TextStyle::Footnote);
    const QFontMetricsF nameMetrics(nameFont), smallMetrics(small);
    qreal y = card.top() + 10;
    const QString badge = localized(u"inactiv"_s);
    const qreal badgeWidth = t.inactive ? smallMetrics.horizontalAdvance(badge) + 14 : 0;
    painter->setFont(nameFont);
    painter->setPen(Color::ztlText(a));
    // The name gives up the badge's width and a gap of 6, so the badge stays inside the card. With
    // a width of 200 and a badge of 54 the name gets 140, and the badge runs from 146 to 200. The
    // lower bound of 0 covers a card too narrow for both.
    const QString name = nameMetrics.elidedText(t.name, Qt::ElideRight, std::max<qreal>(0, width - badgeWidth - (t.inactive ? 6 : 0)));
    painter->drawText(QRectF(left, y, width, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, name);
    if (t.inactive) {
        // The pill is 2 taller than the small text and centred on the name line: with heights 22
        // and 16 it starts 2 below the top of the line and is 18 high.
        const QRectF pill(left + nameMetrics.horizontalAdvance(name) + 6, y + (nameMetrics.height() - smallMetrics.height() - 2) / 2,
                          badgeWidth, smallMetrics.height() + 2);
        QPainterPath capsule;
        capsule.addRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        QColor gray = Color::systemGray(a);
        gray.setAlphaF(0.2f);
        painter->fillPath(capsule, gray);
        painter->setFont(small);
        painter->setPen(Color::systemGray(a));
        painter->drawText(pill, Qt::AlignCenter, badge);
    }
    y += nameMetrics.height() + 1;
    painter->setFont(small);
    painter->setPen(Color::ztlTextSecondary(a));
    painter->drawText(QRectF(left, y, width, smallMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      smallMetrics.elidedText(t.email, Qt::ElideRight, width));
    y += smallMetrics.height() + 3;
    qreal x = left;
    const int iconSize = 13;
    for (const SymbolText& label : t.labels) {
        const qreal textWidth = smallMetrics.horizontalAdvance(label.text);
        // Space left for the text after the icon and its gap of 3. With the right limit at 300 and
        // x at 100 the room is 184; a text of 60 is drawn at 116 and the next label starts at 188.
        // An elided label uses up all its room, which puts x past the limit, so the following
        // label ends the loop.
        const qreal room = card.right() - 12 - x - iconSize - 3;
        if (room <= 12)
            break;
        // The pixmap is made for the device's pixel ratio, so that the icon stays sharp on
        // high-density screens.
        const QPixmap icon = Icons::pixmap(label.symbol, Color::ztlTextSecondary(a), iconSize, painter->device()->devicePixelRatioF());
        painter->drawPixmap(QPointF(x, y + (smallMetrics.height() - iconSize) / 2), icon);
        x += iconSize + 3;
        const QString text = textWidth <= room ? label.text : smallMetrics.elidedText(label.text, Qt::ElideRight, room);
        painter->drawText(QRectF(x, y, room, smallMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
        x += std::min(textWidth, room) + 12;
    }
    painter->restore();
}

} // namespace ztl::clients
