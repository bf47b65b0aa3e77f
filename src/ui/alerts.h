#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace ztl {

struct AlertButton {
    enum class Role { Default, Cancel, Destructive };
    QString text;
    Role role = Role::Default;
};

// Modal alerts of a screen, shown without a nested event loop as a real window of the desktop
// window. The choice arrives through `done` with the index of the pressed button, with the
// screen as its context: nothing runs once the screen is gone, and the box closes with it.
// Texts are plain. Tests install a responder that answers instead of a person.
class Alerts {
public:
    using Done = std::function<void(int button)>;
    using Responder = std::function<int(const QString& title, const QString& message, const QList<AlertButton>& buttons)>;

    static void show(QWidget* screen, const QString& title, const QString& message, const QList<AlertButton>& buttons,
                     Done done = {});
    static void setResponder(Responder responder);
};

} // namespace ztl
