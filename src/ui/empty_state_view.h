#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace ztl {

// The placeholder of an empty or failed list: a large faint symbol, the title, an optional
// message and, when both an action title and an action are given, a prominent button.
// Title and message are shown verbatim as plain text; the action title is looked up.
class EmptyStateView : public QWidget {
    Q_OBJECT
public:
    EmptyStateView(QString icon, QString title, std::optional<QString> message = std::nullopt,
                   std::optional<QString> actionTitle = std::nullopt, std::function<void()> action = {},
                   QWidget* parent = nullptr);

    QString icon() const { return m_icon; }
    QString title() const;
    std::optional<QString> message() const;
    // The button, "emptyStateAction"; nullptr when there is none.
    QPushButton* actionButton() const { return m_button; }

    static bool showsAction(const std::optional<QString>& actionTitle, const std::function<void()>& action)
    {
        return actionTitle.has_value() && bool(action);
    }

private:
    void refreshIcon();

    QString m_icon;
    QLabel* m_symbol = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_button = nullptr;
    std::function<void()> m_action;
};

// The failed load's placeholder every screen shows: "Eroare", the service's message and
// "Încearcă din nou" running `retry`.
EmptyStateView* errorStateView(const QString& message, std::function<void()> retry, QWidget* parent = nullptr);

} // namespace ztl
