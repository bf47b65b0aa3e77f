#pragma once

#include <QList>
#include <QString>

#include <functional>

class QUrl;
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

    // A message that is to be copied (an address) can be selected, by mouse and keyboard.
    enum class Message { Plain, Selectable };

    static void show(QWidget* screen, const QString& title, const QString& message, const QList<AlertButton>& buttons,
                     Done done = {}, Message kind = Message::Plain);
    static void setResponder(Responder responder);
};

// Opens `url` in the desktop's browser; when nothing could open it (no opener, or one that ended
// in failure: no browser behind it), an alert of `screen` says the page could not be opened and
// shows its address, selectable, to copy. An address ExternalLinks refuses is neither opened nor
// told.
void openExternalLink(QWidget* screen, const QUrl& url);

} // namespace ztl
