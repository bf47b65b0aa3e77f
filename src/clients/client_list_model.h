#pragma once

#include "models/trainer_client.h"
#include "ui/ranged_list_model.h"

#include <QStyledItemDelegate>

#include <functional>

class QDateTime;

namespace ztl {

class APIClient;
class MemoryImageCache;

namespace clients {

// The clients of the last reply, one row each, in the reply's order; rows are known by id.
class ClientListModel : public RangedListModel {
    Q_OBJECT
public:
    using RangedListModel::RangedListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void setClients(QList<TrainerClient> clients);
    const TrainerClient* clientAt(int row) const;
    // The clock of the rows' relative dates, which the screen reader reads as the row shows them.
    void setNow(std::function<QDateTime()> now) { m_now = std::move(now); }

private:
    QList<TrainerClient> m_rows;
    std::function<QDateTime()> m_now = [] { return QDateTime::currentDateTime(); };
};

// Paints a client row: the avatar (the photo through the image cache, else the initial), the
// name with the "inactiv" badge, the e-mail and the labels. The texts are made when a row is
// painted, so a list of any length costs only what is on screen.
class ClientRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 78;
    static constexpr int kAvatar = 44;

    ClientRowDelegate(APIClient& api, MemoryImageCache& images, std::function<QDateTime()> now, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    APIClient& m_api;
    MemoryImageCache& m_images;
    std::function<QDateTime()> m_now;
};

} // namespace clients
} // namespace ztl
