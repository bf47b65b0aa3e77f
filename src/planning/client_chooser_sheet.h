#pragma once

#include "models/trainer_client.h"
#include "ui/ranged_list_model.h"

#include <QDialog>

class QLineEdit;
class QListView;

namespace ztl {

// The clients whose name holds `search`, letter case and diacritics aside ("stef" finds
// "Ștefania"), in their order; all of them for a blank search.
QList<TrainerClient> clientsMatching(const QList<TrainerClient>& clients, const QString& search);

// The chooser's rows: one client each, by name; a search removes and inserts rows.
class ClientChoiceModel : public RangedListModel {
    Q_OBJECT
public:
    using RangedListModel::RangedListModel;

    void setClients(QList<TrainerClient> clients);
    std::optional<qint64> clientIDAt(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<TrainerClient> m_rows;
};

// The builder's client chooser: a search above the trainer's clients. The keyboard starts in
// the search and Down moves into the list; a click or Enter on a row emits `picked` and closes
// the sheet, Escape closes it with nothing chosen.
class ClientChooserSheet : public QDialog {
    Q_OBJECT
public:
    explicit ClientChooserSheet(QList<TrainerClient> clients, QWidget* parent = nullptr);

    QSize sizeHint() const override;

signals:
    void picked(qint64 clientID);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pick(const QModelIndex& index);

    QList<TrainerClient> m_clients;
    ClientChoiceModel* m_model = nullptr;
    QLineEdit* m_search = nullptr;
    QListView* m_list = nullptr;
};

} // namespace ztl
