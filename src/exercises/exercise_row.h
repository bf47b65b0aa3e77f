#pragma once

#include "models/library_exercise.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <QStyledItemDelegate>
#include <QUrl>

namespace ztl {

class APIClient;
class MemoryImageCache;

// The data a row of the exercise list reads from its model.
namespace ExerciseRowRole {
enum : int {
    Exercise = Qt::UserRole + 1, // LibraryExercise
    Starred,                     // bool
    Subtitle,                    // QString
    IsHeader,                    // bool: a section title row
    SectionKey,                  // QString: the untranslated section title
};
}

// Paints one row of the exercise list: thumbnail, name with the "al tău" badge for own
// exercises, subtitle, info button and star; section title rows in between. Decides nothing:
// each click area reports through a signal.
class ExerciseRowV2 : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 76;
    static constexpr int headerHeight = 34;

    enum class Hit { Pick, Preview, Favorite };

    ExerciseRowV2(APIClient& api, MemoryImageCache& images, QObject* parent = nullptr);

    // Where the parts sit inside a row's rectangle.
    static QRect cardRect(const QRect& row);
    static QRect thumbnailRect(const QRect& row);
    static QRect infoRect(const QRect& row);
    static QRect starRect(const QRect& row);
    static Hit hitTest(const QRect& row, const QPoint& pos);

    // The name as the row shows it: one line when it fits beside `trailing` (the badge), else
    // wrapped at a word onto a second line, which alone is elided, so that variants that differ
    // only at the end ("Genuflexiuni bulgărești" / "… cu gantere") can be told apart.
    static QStringList nameLines(const QString& name, const QFont& font, int width, int trailing);

    // The star's text and its accessible name.
    static QString starText(bool starred);
    static QString starAccessibleName(bool starred);

    // The thumbnail's address (the width-240 picture); none without a path.
    std::optional<QUrl> thumbnailURL(const LibraryExercise& exercise) const;

    // The keyboard's place in the row of `index`: its ⓘ (Preview) or its star (Favorite), which
    // get the ring instead of the card; none is the row itself.
    void setKeyPart(const QModelIndex& index, std::optional<Hit> part);
    std::optional<Hit> keyPart(const QModelIndex& index) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void picked(const QModelIndex& index);
    void previewRequested(const QModelIndex& index);
    void favoriteToggled(const QModelIndex& index);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    void paintThumbnail(QPainter& painter, const QRect& rect, const LibraryExercise& e,
                        const QStyleOptionViewItem& option) const;

    APIClient& m_api;
    MemoryImageCache& m_images;
    mutable QSet<QUrl> m_failed; // not asked again for this delegate's life
    QPersistentModelIndex m_keyIndex;
    std::optional<Hit> m_keyPart;
};

} // namespace ztl
