/*
 * Lets the trainer pick one client from a searchable list. The sheet keeps the full client list,
 * clientsMatching narrows it on every change of the search text, and ClientChoiceModel receives
 * the result and shows it by name. A click, or Enter caught by the event filter, ends in pick,
 * which asks the model for the row's client id, emits it and closes the sheet.
 */
#include "planning/client_chooser_sheet.h"

#include "core/interface_language.h"
#include "exercises/exercise_picker_logic.h"
#include "ui/list_parts.h"
#include "ui/sheet_bar.h"
#include "ui/sheets.h"
#include "ui/theme.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

QList<TrainerClient> clientsMatching(const QList<TrainerClient>& clients, const QString& search)
{
    // Both sides go through searchFold, so they are compared in the same form. Spaces around the
    // query are dropped, which makes a search of spaces alone count as blank.
    const QString query = searchFold(search.trimmed());
    if (query.isEmpty())
        return clients;
    QList<TrainerClient> out;
    for (const TrainerClient& c : clients) {
        if (searchFold(c.displayName()).contains(query))
            out.append(c);
    }
    return out;
}

void ClientChoiceModel::setClients(QList<TrainerClient> clients)
{
    // Rows are matched by client id, and two versions of a client count as equal when their
    // displayed name is the same, since the name is all that data() shows.
    updateRows(m_rows, std::move(clients), [](const TrainerClient& c) { return c.id; },
               [](const TrainerClient& a, const TrainerClient& b) { return a.displayName() == b.displayName(); });
}

std::optional<qint64> ClientChoiceModel::clientIDAt(const QModelIndex& index) const
{
    // An invalid index is normal input here: pick passes on the list's current index, which may
    // not be set.
    if (!index.isValid() || index.model() != this || index.row() >= m_rows.size())
        return std::nullopt;
    return m_rows[index.row()].id;
}

int ClientChoiceModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows exist under the root and none under another row.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ClientChoiceModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.model() != this || index.row() >= m_rows.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return m_rows[index.row()].displayName();
    return {};
}

ClientChooserSheet::ClientChooserSheet(QList<TrainerClient> clients, QWidget* parent)
    : QDialog(parent), m_clients(std::move(clients))
{
    setObjectName(u"ClientChooserSheet"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 16);
    column->setSpacing(10);
    column->addLayout(makeSheetBar(*this, localized(u"Programare pentru client"_s)).line);

    const SearchBox search = makeSearchBox(localized(u"Caută client…"_s), this);
    m_search = search.field;
    m_search->installEventFilter(this);
    column->addWidget(search.box);

    m_model = new ClientChoiceModel(this);
    m_model->setClients(m_clients);
    m_list = new QListView(this);
    m_list->setObjectName(u"clientList"_s);
    m_list->setAccessibleName(localized(u"Clienți"_s));
    m_list->setModel(m_model);
    m_list->setFrameShape(QFrame::NoFrame);
    // Lets the view measure one row and reuse its size, which holds because rows differ only in
    // their name.
    m_list->setUniformItemSizes(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFont(Theme::font(TextStyle::Body));
    // Rows a finger's height, the name clear of the rounded highlight.
    m_list->setStyleSheet(u"QListView::item { padding: 10px 12px; }"_s);
    m_list->installEventFilter(this);
    column->addWidget(m_list, 1);

    // Filters from m_clients, not from the rows now shown, so deleting letters brings clients
    // back.
    connect(m_search, &QLineEdit::textChanged, this, [this, clear = search.clear](const QString& text) {
        clear->setVisible(!text.isEmpty());
        m_model->setClients(clientsMatching(m_clients, text));
    });
    // Enter comes through the event filter: `activated` also follows a click on some styles.
    connect(m_list, &QListView::clicked, this, &ClientChooserSheet::pick);
    clearDefaultButtons(this);
    m_search->setFocus(Qt::OtherFocusReason);
}

QSize ClientChooserSheet::sizeHint() const
{
    return {420, 640};
}

bool ClientChooserSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    // The cast is valid because other event types have already returned above.
    const int key = static_cast<QKeyEvent*>(event)->key();
    // With no matching rows, Down stays with the search field and the focus does not move into an
    // empty list.
    if (watched == m_search && key == Qt::Key_Down && m_model->rowCount() > 0) {
        m_list->setFocus(Qt::TabFocusReason);
        // Selected, not only current: the style draws no focus frame, the highlight shows the row.
        if (!m_list->currentIndex().isValid())
            m_list->setCurrentIndex(m_model->index(0));
        return true;
    }
    // Both Enter keys, main and keypad, are consumed even when no row is current; pick then does
    // nothing and the sheet stays open.
    if (watched == m_list && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        pick(m_list->currentIndex());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ClientChooserSheet::pick(const QModelIndex& index)
{
    const auto id = m_model->clientIDAt(index);
    if (!id)
        return;
    // The signal goes out before the sheet closes, so directly connected slots run while it is
    // still open.
    emit picked(*id);
    accept();
}

} // namespace ztl
