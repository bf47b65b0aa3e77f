/*
 * Paints the rows of an exercise list and turns clicks on them into signals. Painting and hit
 * testing take their rectangles from the same static functions, each worked out from the row's
 * rectangle alone, so what is drawn and what reacts stay in step; move a part there and nowhere
 * else. The row's content comes from the model's roles. The delegate itself remembers the image
 * addresses that failed and the one row part that has the keyboard, set by setKeyPart and drawn by
 * paint as a focus ring.
 */
#include "exercises/exercise_row.h"

#include "api/api_client.h"
#include "core/interface_language.h"
#include "ui/focus_ring.h"
#include "ui/icons.h"
#include "ui/image_cache.h"
#include "ui/theme.h"
#include "ui/two_lines.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {
constexpr int margin = 12;
constexpr int thumb = 52;
}

ExerciseRowV2::ExerciseRowV2(APIClient& api, MemoryImageCache& images, QObject* parent)
    : QStyledItemDelegate(parent), m_api(api), m_images(images)
{
}

QRect ExerciseRowV2::cardRect(const QRect& row) { return row.adjusted(0, 2, 0, -2); }

// QRect::center() rounds down for even heights, and the + 1 makes up for it. A row at 0,0 of 360
// by 72 has its card from y 2 to 69 and centre 35; the thumbnail then spans 10 to 61, with 8 free
// above and below.
QRect ExerciseRowV2::thumbnailRect(const QRect& row)
{
    const QRect card = cardRect(row);
    return QRect(card.left() + margin, card.center().y() - thumb / 2 + 1, thumb, thumb);
}

// In that row of 360 the star spans x 312 to 355, leaving 4 at the card's edge, and the info
// button takes 276 to 311, directly against it.
QRect ExerciseRowV2::starRect(const QRect& row)
{
    const QRect card = cardRect(row);
    return QRect(card.right() - 4 - 44 + 1, card.center().y() - 22 + 1, 44, 44);
}

QRect ExerciseRowV2::infoRect(const QRect& row)
{
    const QRect star = starRect(row);
    return QRect(star.left() - 36, star.top(), 36, 44);
}

// Whatever is not the thumbnail, info button or star counts as a pick, including the gaps around
// the card.
ExerciseRowV2::Hit ExerciseRowV2::hitTest(const QRect& row, const QPoint& pos)
{
    if (thumbnailRect(row).contains(pos) || infoRect(row).contains(pos))
        return Hit::Preview;
    if (starRect(row).contains(pos))
        return Hit::Favorite;
    return Hit::Pick;
}

// With width 200 and trailing 40 the last line has 160 left. A name 180 wide on one line gets an
// empty second line for the badge; one 150 wide keeps its single line.
QStringList ExerciseRowV2::nameLines(const QString& name, const QFont& font, int width, int trailing)
{
    const int last = std::max(0, width - trailing);
    QStringList lines = twoLines(name, font, width, last);
    // All of it fits the first line but not beside the badge: the badge goes on the second.
    if (lines.size() == 1 && trailing > 0 && QFontMetrics(font).horizontalAdvance(name) > last)
        lines.append(QString());
    return lines;
}

QString ExerciseRowV2::starText(bool starred) { return starred ? u"★"_s : u"☆"_s; }

// Names what a press will do, not the present state.
QString ExerciseRowV2::starAccessibleName(bool starred)
{
    return starred ? localized(u"Scoate din favorite"_s) : localized(u"Adaugă la favorite"_s);
}

std::optional<QUrl> ExerciseRowV2::thumbnailURL(const LibraryExercise& exercise) const
{
    return m_api.mediaURL(exercise.imageURL, 240);
}

QSize ExerciseRowV2::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int width = option.rect.width() > 0 ? option.rect.width() : 360;
    return QSize(width, index.data(ExerciseRowRole::IsHeader).toBool() ? headerHeight : rowHeight);
}

void ExerciseRowV2::paintThumbnail(QPainter& painter, const QRect& rect, const LibraryExercise& e,
                                   const QStyleOptionViewItem& option) const
{
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect), 10, 10);
    painter.save();
    painter.setClipPath(clip);
    painter.fillRect(rect, Color::ztlCard2());
    QImage image;
    if (const auto url = thumbnailURL(e); url && !m_failed.contains(*url)) {
        // The answer may come after the view is gone, hence the QPointer. The casts are needed
        // because paint is const, while the callback records failures and asks for a repaint.
        QPointer<QWidget> view = const_cast<QWidget*>(option.widget);
        const QUrl address = *url;
        auto* self = const_cast<ExerciseRowV2*>(this);
        image = m_images.requestImage(address, self, [self, view, address](const QImage& img) {
            // A failed address is not requested again. Without this, the repaint below would ask
            // once more, fail once more and could go on without end.
            if (img.isNull())
                self->m_failed.insert(address);
            if (view)
                view->update();
        });
    }
    if (!image.isNull()) {
        drawImage(painter, QRectF(rect), image, ContentMode::Fill);
    } else {
        QColor tertiary = Color::ztlTextSecondary();
        tertiary.setAlphaF(0.6f);
        const QPixmap symbol = Icons::pixmap(u"dumbbell.fill", tertiary, 24, painter.device()->devicePixelRatioF());
        painter.drawPixmap(QRect(rect.center() - QPoint(11, 11), QSize(24, 24)), symbol);
    }
    painter.restore();
}

void ExerciseRowV2::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect row = option.rect;

    if (index.data(ExerciseRowRole::IsHeader).toBool()) {
        painter->setFont(Theme::font(TextStyle::Footnote, QFont::DemiBold));
        painter->setPen(Color::ztlTextSecondary());
        painter->drawText(row.adjusted(margin, 8, -margin, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
        return;
    }

    const auto e = index.data(ExerciseRowRole::Exercise).value<LibraryExercise>();
    const bool starred = index.data(ExerciseRowRole::Starred).toBool();
    const QRect card = cardRect(row);
    QColor face = Color::ztlCard();
    // A factor under 100 makes darker() lighten: 80 raises the brightness by a quarter in the dark
    // theme, while 104 dims it slightly in the light one.
    if (option.state & QStyle::State_MouseOver)
        face = face.darker(Theme::isDark() ? 80 : 104);
    painter->setPen(Qt::NoPen);
    painter->setBrush(face);
    painter->drawRoundedRect(QRectF(card), 12, 12);
    const std::optional<Hit> keyOn = keyPart(index);
    if (option.state & QStyle::State_HasFocus && !keyOn)
        paintFocusRing(*painter, QRectF(card), 12);

    const QRect thumbRect = thumbnailRect(row);
    paintThumbnail(*painter, thumbRect, e, option);

    // Text column.
    const QRect info = infoRect(row);
    const int textLeft = thumbRect.right() + 1 + 10;
    const int textRight = info.left() - 8;
    const QFont nameFont = Theme::font(TextStyle::Body, QFont::Medium);
    const QFont badgeFont = Theme::font(TextStyle::Caption2, QFont::Bold);
    const QFont subFont = Theme::font(TextStyle::Caption);
    const QFontMetrics nameMetrics(nameFont), badgeMetrics(badgeFont), subMetrics(subFont);
    const int textHeight = nameMetrics.height() + 2 + subMetrics.height();
    int y = card.center().y() - textHeight / 2 + 1;

    const QString badge = e.userId ? localized(u"al tău"_s) : QString();
    const int badgeWidth = badge.isEmpty() ? 0 : badgeMetrics.horizontalAdvance(badge) + 6;
    const int textWidth = std::max(0, textRight - textLeft);
    const QStringList lines = nameLines(e.displayName(), nameFont, textWidth, badgeWidth);
    y -= (int(lines.size()) - 1) * nameMetrics.height() / 2;
    painter->setFont(nameFont);
    painter->setPen(Color::ztlText());
    for (const QString& line : lines) {
        painter->drawText(QRect(textLeft, y, textWidth, nameMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        y += nameMetrics.height();
    }
    if (!badge.isEmpty()) {
        painter->setFont(badgeFont);
        painter->setPen(Color::ztlInfo());
        // The loop left y below the last name line, so the badge steps back one line height. Its x
        // follows the width of that last line; when the line is empty, the badge starts 6 from the
        // text edge.
        const int x = textLeft + nameMetrics.horizontalAdvance(lines.constLast()) + 6;
        painter->drawText(QRect(x, y - nameMetrics.height(), badgeWidth, nameMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, badge);
    }
    y += 2;
    painter->setFont(subFont);
    painter->setPen(Color::ztlTextSecondary());
    painter->drawText(QRect(textLeft, y, textRight - textLeft, subMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      subMetrics.elidedText(index.data(ExerciseRowRole::Subtitle).toString(), Qt::ElideRight,
                                            std::max(0, textRight - textLeft)));

    // Info button and star.
    const qreal dpr = painter->device()->devicePixelRatioF();
    const QPixmap infoIcon = Icons::pixmap(u"info.circle", Color::ztlTextSecondary(), 20, dpr);
    painter->drawPixmap(QRect(info.center() - QPoint(9, 9), QSize(20, 20)), infoIcon);
    const QRect star = starRect(row);
    painter->setFont(Theme::font(TextStyle::Title3));
    painter->setPen(starred ? Color::ztlAccent() : Color::ztlTextSecondary());
    painter->drawText(star, Qt::AlignCenter, starText(starred));
    // The card's ring was left out above when a part has the keyboard, so one ring shows at a
    // time. For Preview it goes round the info button, not the thumbnail.
    if (keyOn && option.state & QStyle::State_HasFocus) {
        const QRect part = *keyOn == Hit::Favorite ? star : info;
        paintFocusRing(*painter, QRectF(part.adjusted(2, 4, -2, -4)), 8);
    }
    painter->restore();
}

// One row at a time can hold a key part. The persistent index follows its row when others are
// inserted or removed, and turns invalid if the row itself goes, after which keyPart returns
// nothing. No repaint is requested here.
void ExerciseRowV2::setKeyPart(const QModelIndex& index, std::optional<Hit> part)
{
    m_keyIndex = part ? QPersistentModelIndex(index) : QPersistentModelIndex();
    m_keyPart = part;
}

std::optional<ExerciseRowV2::Hit> ExerciseRowV2::keyPart(const QModelIndex& index) const
{
    return m_keyIndex.isValid() && m_keyIndex == index ? m_keyPart : std::nullopt;
}

bool ExerciseRowV2::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                const QModelIndex& index)
{
    // Acts on the release of the left button inside the row; headers and other events go to the
    // base class. It returns straight after the signal, so index is not read once a slot may have
    // changed the model.
    if (event->type() == QEvent::MouseButtonRelease && !index.data(ExerciseRowRole::IsHeader).toBool()) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint())) {
            switch (hitTest(option.rect, mouse->position().toPoint())) {
            case Hit::Pick: emit picked(index); break;
            case Hit::Preview: emit previewRequested(index); break;
            case Hit::Favorite: emit favoriteToggled(index); break;
            }
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace ztl
