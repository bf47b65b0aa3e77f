#pragma once

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace ztl {

class RefreshButton;
struct Services;

namespace clients {
class ClientListController;
class ClientListModel;
} // namespace clients

// The trainer's client list, the root of the "Clienți" tab's stack: the search sent to the web
// service, the segments with the approvals, the count line and the rows; a row opens the
// client's detail, "+" the new-client form.
class TrainerClientsView : public QWidget {
    Q_OBJECT
public:
    explicit TrainerClientsView(Services& services, QWidget* parent = nullptr);

    clients::ClientListController& controller() const { return *m_controller; }
    QListView& list() const { return *m_list; }
    void openNewClientForm();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildListPage(QWidget* page);
    void refresh();
    // Says what the search found once the typing has paused and its reply is in.
    void tellFound();
    void openClient(int row);

    Services& m_services;
    clients::ClientListController* m_controller;
    clients::ClientListModel* m_model;
    RefreshButton* m_reload = nullptr;
    QToolButton* m_add = nullptr;
    QLineEdit* m_search = nullptr;
    QToolButton* m_clearSearch = nullptr;
    QStackedWidget* m_area = nullptr;
    QWidget* m_errorHolder = nullptr;
    QWidget* m_emptyHolder = nullptr;
    QList<QPushButton*> m_segments;
    QLabel* m_approvals = nullptr;
    QLabel* m_countLine = nullptr;
    QListView* m_list = nullptr;
    std::optional<QString> m_shownError;
    QString m_shownEmpty;
    QTimer* m_typingPause = nullptr;
    bool m_foundAsked = false; // typed since the count was last said
};

} // namespace ztl
