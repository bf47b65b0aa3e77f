#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace ztl {

// The desktop window that shows `widget`, also when it sits inside the scaled content (whose
// own window() is the content itself).
QWidget* desktopWindow(QWidget* widget);

struct AlertButton {
    enum class Role { Default, Cancel, Destructive };
    QString text;
    Role role = Role::Default;
};

// Modal alerts, shown without a nested event loop: the choice arrives through `done` with the
// index of the pressed button (nothing when the parent went away first). Texts are plain.
// Tests install a responder that answers instead of a person.
class Alerts {
public:
    using Done = std::function<void(int button)>;
    using Responder = std::function<int(const QString& title, const QString& message, const QList<AlertButton>& buttons)>;

    static void show(QWidget* parent, const QString& title, const QString& message, const QList<AlertButton>& buttons,
                     Done done = {});
    static void setResponder(Responder responder);
};

} // namespace ztl
