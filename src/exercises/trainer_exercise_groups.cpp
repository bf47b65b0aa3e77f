/*
 * Turns a flat exercise list into the content of two list views: tiles of muscle groups with their
 * counts, and rows of single exercises. The free functions split the list by owner, fold muscle
 * codes into group keys, sort and search. The two models hold the lists and pass changes on as row
 * updates, and the delegates paint from the models' roles. An exercise row's height is worked out
 * in both sizeHint and paint, so a change to the layout of one has to be made in the other.
 * Thumbnails may arrive after a row was painted and then cause a repaint.
 */
#include "exercises/trainer_exercise_groups.h"

#include "api/api_client.h"
#include "api/strings_store.h"
#include "core/formatters.h"
#include "core/interface_language.h"
#include "core/muscle_codes.h"
#include "exercises/muscle_art.h"
#include "ui/focus_ring.h"
#include "ui/icons.h"
#include "ui/image_cache.h"
#include "ui/workout_row_texts.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ztl {

// --- Logic ---

QList<LibraryExercise> trainerAppExercises(const QList<LibraryExercise>& all)
{
    QList<LibraryExercise> out;
    std::copy_if(all.begin(), all.end(), std::back_inserter(out), [](const auto& e) { return !e.userId; });
    return out;
}

// Only the presence of userId is tested, not its value. This filter and trainerAppExercises
// therefore split a list with no overlap and nothing left out, both keeping the list's order.
QList<LibraryExercise> trainerOwnExercises(const QList<LibraryExercise>& all)
{
    QList<LibraryExercise> out;
    std::copy_if(all.begin(), all.end(), std::back_inserter(out), [](const auto& e) { return e.userId.has_value(); });
    return out;
}

// Tab 0 is the app's list; any other number gives the own exercises.
QList<LibraryExercise> trainerTabExercises(const QList<LibraryExercise>& all, int tab)
{
    return tab == 0 ? trainerAppExercises(all) : trainerOwnExercises(all);
}

// Folds codes for the same group into one key, so exercises coded "GAMBE" and "CALVES" share a
// tile. A missing group and an empty one both give the empty key, which trainerGroupLabel titles
// "Alte exerciții". Other codes pass through unchanged, and the comparison is case-sensitive.
QString trainerGroupKey(const std::optional<QString>& muscleGroup)
{
    const QString code = muscleGroup.value_or(QString());
    if (code == "FESIERI"_L1)
        return u"GLUTES"_s;
    if (code == "GAMBE"_L1)
        return u"CALVES"_s;
    if (code == "CVADRICEPS"_L1)
        return u"LEGS"_s;
    if (code == "ABS"_L1)
        return u"ABDOMEN"_s;
    return code;
}

// Exercises keep the order of the input within their group. A group exists only once an exercise
// falls into it, so none is empty.
QHash<QString, QList<LibraryExercise>> trainerGroupByMuscle(const QList<LibraryExercise>& exercises)
{
    QHash<QString, QList<LibraryExercise>> groups;
    for (const auto& e : exercises)
        groups[trainerGroupKey(e.muscleGroup)].append(e);
    return groups;
}

QString trainerGroupLabel(const QString& key)
{
    return key.isEmpty() ? localized(u"Alte exerciții"_s) : muscleGroupName(key);
}

// A QHash hands out its keys in no dependable order, so this sort is what gives the tiles a fixed
// sequence.
QStringList trainerGroupOrder(const QHash<QString, QList<LibraryExercise>>& groups)
{
    QStringList keys = groups.keys();
    const QStringList& order = muscleGroupOrder();
    std::sort(keys.begin(), keys.end(), [&](const QString& a, const QString& b) { return groupOrderLess(a, b, order); });
    return keys;
}

// One has a text of its own; every other count, 0 included, takes the plural text with the number
// filled in.
QString trainerExerciseCountText(qint64 count)
{
    if (count == 1)
        return localized(u"1 exercițiu"_s);
    return StringsStore::text(u"%lld exerciții"_s, {count});
}

// Only spaces and tabs count as blank: an empty text or "  " is no search, while a single letter
// starts one.
bool trainerSearchActive(const QString& search)
{
    return std::any_of(search.begin(), search.end(), [](QChar c) { return c != u' ' && c != u'\t'; });
}

// The text is matched as typed, spaces included, anywhere in the display name. An empty text is
// contained in every name and so returns the whole list.
QList<LibraryExercise> trainerSearchResults(const QList<LibraryExercise>& tabList, const QString& search)
{
    QList<LibraryExercise> out;
    for (const auto& e : tabList) {
        if (e.displayName().contains(search, Qt::CaseInsensitive))
            out.append(e);
    }
    return out;
}

QString trainerEmptyLibraryMessage(int tab)
{
    return tab == 0 ? localized(u"Niciun exercițiu."_s)
                    : localized(u"Niciun exercițiu personal încă. Apasă + pentru a adăuga."_s);
}

// --- Drawing helpers ---

namespace {

QPainterPath rounded(const QRectF& r, qreal radius)
{
    QPainterPath p;
    p.addRoundedRect(r, radius, radius);
    return p;
}

QColor withAlpha(QColor c, float alpha)
{
    c.setAlphaF(alpha);
    return c;
}

// Text elided to one line of the rect's width.
void drawLine(QPainter& p, const QRectF& r, const QFont& font, const QColor& color, const QString& text,
              Qt::Alignment align = Qt::AlignLeft)
{
    p.setFont(font);
    p.setPen(color);
    // The width is cut to whole pixels, so a fractional width elides slightly early and does not
    // run over the rectangle.
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, int(r.width()));
    p.drawText(r, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
}

// Up to `maxLines` wrapped lines, the last one elided; returns the height used.
qreal drawWrapped(QPainter* p, const QRectF& r, const QFont& font, const QColor& color, const QString& text,
                  int maxLines)
{
    // With a null painter the same loop runs without drawing, which is how the exercise row learns
    // the height of its description before painting it. Only the rectangle's width limits the
    // text; its height is not read.
    const QFontMetricsF fm(font);
    QTextLayout layout(text, font);
    layout.beginLayout();
    qreal y = 0;
    int lines = 0;
    QString last;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width decides how many characters the line takes, so it has to be set before
        // textLength is read.
        line.setLineWidth(r.width());
        ++lines;
        // The last allowed line takes all the remaining text, not just its own share, so that
        // drawLine can tell whether anything has to be elided. With maxLines 2, a text of five
        // lines gives one line drawn here and the rest as one elided line, for a height of two
        // lines.
        if (lines == maxLines) {
            last = text.mid(line.textStart());
            break;
        }
        if (p) {
            // drawText with a point places the baseline there, so the ascent is added to get from
            // the line's top to its baseline.
            p->setFont(font);
            p->setPen(color);
            p->drawText(QPointF(r.left(), r.top() + y + fm.ascent()), text.mid(line.textStart(), line.textLength()));
        }
        y += fm.height();
    }
    layout.endLayout();
    if (lines == maxLines) {
        // simplified turns line breaks and runs of whitespace into single spaces, as the rest is
        // now painted on a single line.
        if (p)
            drawLine(*p, QRectF(r.left(), r.top() + y, r.width(), fm.height()), font, color, last.simplified());
        y += fm.height();
    }
    return y;
}

// These measures are shared by painting, size hint and edit button. kRowGap is part of a row's
// rectangle: the strip below the card that stays unpainted and separates it from the next one.
constexpr int kRowPadding = 12;
constexpr int kRowGap = 6;
constexpr int kThumb = 46;
constexpr int kEditButton = 34;

QFont nameFont() { return Theme::font(TextStyle::Headline); }
QFont captionFont() { return Theme::font(TextStyle::Caption); }

} // namespace

// --- Group model and delegate ---

TrainerGroupModel::TrainerGroupModel(QObject* parent) : RangedListModel(parent) {}

void TrainerGroupModel::setExercises(const QList<LibraryExercise>& tabList)
{
    const auto grouped = trainerGroupByMuscle(tabList);
    QList<TrainerGroup> groups;
    for (const QString& key : trainerGroupOrder(grouped))
        groups.append({key, grouped.value(key)});
    // Groups are matched by key, and two versions of a group count as alike when their sizes
    // agree, because a tile shows nothing else of its exercises. If a tile comes to show more,
    // this comparison has to cover it.
    updateRows(m_groups, std::move(groups), [](const TrainerGroup& g) { return g.key; },
               [](const TrainerGroup& a, const TrainerGroup& b) { return a.exercises.size() == b.exercises.size(); });
}

// Gives a copy, which stays usable after the model's rows change. There is none once the last
// exercise of the group is gone.
std::optional<TrainerGroup> TrainerGroupModel::group(const QString& key) const
{
    for (const auto& g : m_groups) {
        if (g.key == key)
            return g;
    }
    return std::nullopt;
}

int TrainerGroupModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_groups.size());
}

QVariant TrainerGroupModel::data(const QModelIndex& index, int role) const
{
    // Turns away indexes of another model, such as a proxy, and rows past the end, before the list
    // is accessed.
    if (!index.isValid() || index.model() != this || index.row() >= m_groups.size())
        return {};
    const TrainerGroup& g = m_groups.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return trainerGroupLabel(g.key);
    // The tile's count, as it shows it.
    case Qt::AccessibleDescriptionRole:
        return trainerExerciseCountText(g.exercises.size());
    case KeyRole:
        return g.key;
    case CountRole:
        return qint64(g.exercises.size());
    case CountTextRole:
        return trainerExerciseCountText(g.exercises.size());
    default:
        return {};
    }
}

void TrainerGroupDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Appearance a = Theme::appearance();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Half the gap on either side, so neighbouring cards sit 12 points apart.
    const QRectF card = QRectF(option.rect).adjusted(spacing / 2.0 + 0.5, 0.5, -spacing / 2.0 - 0.5, -spacing - 0.5);
    const QPainterPath shape = rounded(card, 14);
    QColor fill = Color::ztlCard(a);
    // A factor below 100 makes darker() lighten. In dark mode 80 raises the brightness to 1.25
    // times, and in light mode 104 lowers it to about 96 percent.
    if (option.state & QStyle::State_MouseOver)
        fill = fill.darker(a == Appearance::Dark ? 80 : 104);
    painter->fillPath(shape, fill);
    // The card's insets of 0.5 put this 1-wide line in the middle of whole pixels at a device
    // ratio of 1, which keeps it sharp.
    painter->setPen(QPen(withAlpha(Color::ztlBorder(a), 0.6f), 1));
    painter->drawPath(shape);
    if (option.state & QStyle::State_HasFocus)
        paintFocusRing(*painter, card, 14);

    const QRectF inner = card.adjusted(4, 10, -4, -10);
    const QRectF frame(inner.left(), inner.top(), inner.width(), 70);
    const QString iconName = muscleIconName(index.data(TrainerGroupModel::KeyRole).toString());
    // The clip must hold for the picture only. Without this inner save and restore it would also
    // cut off the title and the count, which lie below the frame.
    painter->save();
    painter->setClipPath(rounded(frame, 10));
    const bool drawn = MuscleArt::has(iconName) && MuscleArt::draw(*painter, frame, iconName, a);
    painter->restore();
    if (!drawn) {
        const int px = 34; // 26 pt, centred in a 56-point frame
        const QPixmap glyph =
            Icons::pixmap(u"dumbbell.fill", Color::ztlTextSecondary(a), px, painter->device()->devicePixelRatioF());
        painter->drawPixmap(QPointF(frame.center().x() - px / 2.0, frame.center().y() - px / 2.0), glyph);
    }

    // Counted from the card's top, the content is 10 inset, 70 picture, 6 gap, 20 title, 6 gap and
    // 16 count, 128 in all. cardHeight has to leave room for that and the inset at the bottom.
    qreal y = frame.bottom() + 6;
    QFont label = Theme::font(TextStyle::Subheadline, QFont::Bold);
    const QString text = index.data(Qt::DisplayRole).toString();
    // Shrinks down to 0.7 of the size before cutting, as the card allows.
    const qreal base = label.pointSizeF() > 0 ? label.pointSizeF() : label.pixelSize();
    // Each step takes off 5 percent of the base size: a 20-point title tries 20, then 19, then
    // about 18. The label keeps the last size tried, so a text that is still too wide is drawn at
    // that size and elided by drawLine.
    for (qreal f = 1.0; f >= 0.7; f -= 0.05) {
        QFont tried = label;
        // A font set in pixels reports a point size of -1, so it is scaled by its pixel size
        // instead.
        if (label.pointSizeF() > 0)
            tried.setPointSizeF(base * f);
        else
            tried.setPixelSize(int(base * f));
        label = tried;
        if (QFontMetrics(tried).horizontalAdvance(text) <= inner.width())
            break;
    }
    drawLine(*painter, QRectF(inner.left(), y, inner.width(), 20), label, Color::ztlText(a), text, Qt::AlignHCenter);
    y += 20 + 6;
    drawLine(*painter, QRectF(inner.left(), y, inner.width(), 16), captionFont(), Color::ztlTextSecondary(a),
             index.data(TrainerGroupModel::CountTextRole).toString(), Qt::AlignHCenter);
    painter->restore();
}

// The spacing belongs to the item: paint leaves half of it free on each side and all of it below
// the card. The lower bound keeps the card from collapsing in a view that has no width yet.
QSize TrainerGroupDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {std::max(option.rect.width(), 10 + spacing), cardHeight + spacing};
}

// --- Exercise model and delegate ---

TrainerExerciseListModel::TrainerExerciseListModel(QObject* parent) : RangedListModel(parent) {}

void TrainerExerciseListModel::setExercises(const QList<LibraryExercise>& exercises)
{
    // The placeholder row comes and goes with a reset.
    if (m_exercises.isEmpty() || exercises.isEmpty()) {
        // An empty list still reports one row, so list size and row count differ here. Going from
        // no exercise to 3 takes rowCount from 1 to 3, and the first row changes its meaning as
        // well.
        beginResetModel();
        m_exercises = exercises;
        endResetModel();
        return;
    }
    updateRows(m_exercises, exercises, [](const LibraryExercise& e) { return e.id; },
               [](const LibraryExercise& a, const LibraryExercise& b) {
                   // These fields decide whether a row counts as changed. A field that the row
                   // starts to show has to be added, or an edit to it would go unnoticed.
                   return a.name == b.name && a.nameEn == b.nameEn && a.muscleGroup == b.muscleGroup &&
                          a.description == b.description && a.imageURL == b.imageURL;
               });
}

// Gives a copy. The placeholder row yields none, since its row 0 is already past the end of an
// empty list.
std::optional<LibraryExercise> TrainerExerciseListModel::exerciseAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this || index.row() >= m_exercises.size())
        return std::nullopt;
    return m_exercises.at(index.row());
}

int TrainerExerciseListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(std::max<qsizetype>(m_exercises.size(), 1));
}

QVariant TrainerExerciseListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.model() != this || index.row() >= rowCount())
        return {};
    // The placeholder is answered first, because there is no exercise behind it to read below.
    if (m_exercises.isEmpty()) {
        if (role == Qt::DisplayRole)
            return localized(u"Niciun exercițiu."_s);
        if (role == PlaceholderRole)
            return true;
        return {};
    }
    const LibraryExercise& e = m_exercises.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return e.displayName();
    // What the row shows under the name: the group, then the description.
    case Qt::AccessibleDescriptionRole: {
        QStringList parts;
        // Reads the model's own roles, so the description follows the texts the row gets. Each
        // part is clipped on its own and empty ones are left out, which avoids a stray comma.
        for (int r : {int(MuscleLabelRole), int(DescriptionRole)}) {
            if (const QString t = data(index, r).toString(); !t.isEmpty())
                parts.append(clippedText(t, kRowTextChars));
        }
        return parts.join(u", "_s);
    }
    case PlaceholderRole:
        return false;
    case ExerciseRole:
        return e.id;
    case MuscleLabelRole:
        // The label comes from the exercise's own code, not from the folded key of
        // trainerGroupKey.
        return e.muscleGroup && !e.muscleGroup->isEmpty() ? muscleGroupName(e.muscleGroup) : QString();
    case DescriptionRole:
        return e.description.value_or(QString());
    default:
        return {};
    }
}

// Without flags the placeholder can be neither selected nor activated, so it acts as plain text.
Qt::ItemFlags TrainerExerciseListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || m_exercises.isEmpty())
        return Qt::NoItemFlags;
    return QAbstractListModel::flags(index);
}

TrainerExerciseDelegate::TrainerExerciseDelegate(APIClient& api, MemoryImageCache& images, QObject* parent)
    : QStyledItemDelegate(parent), m_api(api), m_images(images)
{
}

// Takes the whole row's rectangle, gap included. For a row of 400 x 82 at the origin the card is
// 76 high and the button starts at x 354 and y 20. The + 1 is there because QRect::right() is the
// last pixel inside, so exactly 12 pixels stay free on the right.
QRect TrainerExerciseDelegate::editButtonRect(const QRect& row)
{
    const QRect card = row.adjusted(0, 0, 0, -kRowGap);
    return {card.right() - kRowPadding - kEditButton + 1, card.center().y() - kEditButton / 2, kEditButton, kEditButton};
}

std::optional<QUrl> TrainerExerciseDelegate::thumbnailURL(const LibraryExercise& exercise) const
{
    return m_api.mediaURL(exercise.imageURL, 240);
}

void TrainerExerciseDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Appearance a = Theme::appearance();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect card = option.rect.adjusted(0, 0, 0, -kRowGap);

    if (index.data(TrainerExerciseListModel::PlaceholderRole).toBool()) {
        drawLine(*painter, QRectF(card.adjusted(kRowPadding, 0, -kRowPadding, 0)), Theme::font(TextStyle::Subheadline),
                 Color::ztlTextSecondary(a), index.data().toString());
        painter->restore();
        return;
    }

    const QPainterPath shape = rounded(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 12);
    QColor fill = Color::ztlCard(a);
    if (option.state & QStyle::State_MouseOver)
        fill = fill.darker(a == Appearance::Dark ? 80 : 104);
    painter->fillPath(shape, fill);
    if (option.state & QStyle::State_HasFocus)
        paintFocusRing(*painter, QRectF(card), 12);

    // With another model in between, such as a proxy, the cast gives null: the row still paints
    // its texts from the roles, but without a thumbnail.
    const auto* model = qobject_cast<const TrainerExerciseListModel*>(index.model());
    const auto exercise = model ? model->exerciseAt(index) : std::nullopt;

    // Thumbnail.
    const QRectF thumb(card.left() + kRowPadding, card.center().y() - kThumb / 2.0 + 0.5, kThumb, kThumb);
    const QPainterPath thumbShape = rounded(thumb, 10);
    painter->fillPath(thumbShape, withAlpha(Color::ztlAccent(a), 0.10f));
    QImage image;
    if (exercise) {
        if (const auto url = thumbnailURL(*exercise)) {
            // The picture can arrive after the view is gone, hence the guarded pointer. The view
            // is expected to be the delegate's parent; without one there is no repaint. The whole
            // viewport is updated, as the row may have moved by then, and painting asks for the
            // image again.
            QPointer<QAbstractItemView> view = qobject_cast<QAbstractItemView*>(parent());
            image = m_images.requestImage(*url, const_cast<TrainerExerciseDelegate*>(this),
                                                            [view](const QImage& loaded) {
                                                                if (view && !loaded.isNull())
                                                                    view->viewport()->update();
                                                            });
        }
    }
    if (!image.isNull()) {
        painter->save();
        // Fill can make the image larger than the square, so the clip cuts it to the rounded
        // shape.
        painter->setClipPath(thumbShape);
        drawImage(*painter, thumb, image, ContentMode::Fill);
        painter->restore();
    } else {
        const int px = 26; // 20 pt
        QColor tertiary = Color::ztlTextSecondary(a);
        tertiary.setAlphaF(0.6f);
        painter->drawPixmap(QPointF(thumb.center().x() - px / 2.0, thumb.center().y() - px / 2.0),
                            Icons::pixmap(u"photo", tertiary, px, painter->device()->devicePixelRatioF()));
    }

    // Text column.
    const qreal left = thumb.right() + 12;
    // An owner's row gives up 34 for the edit button and 8 for the gap before it, so long texts
    // end short of the button. Other rows give up only 8.
    const qreal right = card.right() - kRowPadding - (m_owner ? kEditButton + 8 : 8);
    const qreal width = std::max<qreal>(10, right - left);
    const QString muscle = index.data(TrainerExerciseListModel::MuscleLabelRole).toString();
    const QString description = index.data(TrainerExerciseListModel::DescriptionRole).toString();
    const QFontMetricsF nameMetrics(nameFont());
    const QFontMetricsF captionMetrics(captionFont());
    // The text block is measured in full before anything is drawn, so that it can be centred on
    // the card. The parts and gaps added here have to match those drawn below.
    qreal height = nameMetrics.height();
    if (!muscle.isEmpty())
        height += 2 + captionMetrics.height();
    if (!description.isEmpty())
        height += 2 + drawWrapped(nullptr, QRectF(0, 0, width, 0), captionFont(), {}, description, 2);
    qreal y = card.center().y() - height / 2;
    drawLine(*painter, QRectF(left, y, width, nameMetrics.height()), nameFont(), Color::ztlText(a), index.data().toString());
    y += nameMetrics.height();
    if (!muscle.isEmpty()) {
        y += 2;
        drawLine(*painter, QRectF(left, y, width, captionMetrics.height()), captionFont(), Color::ztlTextSecondary(a), muscle);
        y += captionMetrics.height();
    }
    if (!description.isEmpty())
        drawWrapped(painter, QRectF(left, y + 2, width, 0), captionFont(), Color::ztlTextSecondary(a), description, 2);

    if (m_owner) {
        // editorEvent tests clicks against this same rectangle, so the painted circle and the
        // clickable area stay together.
        const QRectF button = editButtonRect(option.rect);
        QPainterPath circle;
        circle.addEllipse(button);
        painter->fillPath(circle, withAlpha(Color::ztlAccent(a), 0.12f));
        const int px = 20;
        painter->drawPixmap(QPointF(button.center().x() - px / 2.0, button.center().y() - px / 2.0),
                            Icons::pixmap(u"square.and.pencil", Color::ztlAccent(a), px, painter->device()->devicePixelRatioF()));
    }
    painter->restore();
}

QSize TrainerExerciseDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.data(TrainerExerciseListModel::PlaceholderRole).toBool())
        return {option.rect.width(), 44 + kRowGap};
    // The width left for text decides how the description wraps, and with it the height. An
    // owner's row of 400 leaves 400 - 24 - 46 - 12 - 42 = 276.
    const qreal width = std::max(10, option.rect.width() - 2 * kRowPadding - kThumb - 12 - (m_owner ? kEditButton + 8 : 8));
    qreal height = QFontMetricsF(nameFont()).height();
    if (!index.data(TrainerExerciseListModel::MuscleLabelRole).toString().isEmpty())
        height += 2 + QFontMetricsF(captionFont()).height();
    const QString description = index.data(TrainerExerciseListModel::DescriptionRole).toString();
    if (!description.isEmpty())
        height += 2 + drawWrapped(nullptr, QRectF(0, 0, width, 0), captionFont(), {}, description, 2);
    // The card is never lower than its thumbnail: short texts give 46 + 20 + 6 = 72. Rounding up
    // keeps a fractional text height from being cut, so 60.2 counts as 61 and gives 87.
    const int content = std::max<int>(kThumb, int(std::ceil(height)));
    return {option.rect.width(), content + 2 * 10 + kRowGap};
}

bool TrainerExerciseDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                          const QModelIndex& index)
{
    // Press and double click on the button are taken as well as the release, so the base class
    // does not get to see part of a click. Only the release reports the edit. Rows without an
    // owner leave all events to the base class.
    if (m_owner && (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonPress ||
                    event->type() == QEvent::MouseButtonDblClick)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && editButtonRect(option.rect).contains(mouse->position().toPoint())) {
            const auto* list = qobject_cast<const TrainerExerciseListModel*>(model);
            if (event->type() == QEvent::MouseButtonRelease && list) {
                if (const auto exercise = list->exerciseAt(index)) {
                    // The flag is raised before the signal, so it is already set while connected
                    // slots run. The exercise is a local copy and outlasts a change of the model
                    // made by such a slot.
                    m_buttonTookClick = true;
                    emit editClicked(*exercise);
                }
            }
            return true; // the button takes the click: the row does not open
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace ztl
