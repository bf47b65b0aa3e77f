#pragma once

#include <QUrl>

#include <functional>

class QObject;

namespace ztl {

// Opens addresses in the desktop's browser. Only https (and http to this machine) is opened:
// addresses come from the web service, another scheme could start any program, and a plain
// http page of another host could be read or changed on the way.
class ExternalLinks {
public:
    static bool isOpenable(const QUrl& url);
    // Hands the address to the desktop's opener, `xdg-open`, as a child process of its own (no
    // shell, the window keeps running meanwhile). `done` gets whether it opened, once, with
    // `context` alive: false when the address was refused, the opener could not start, or it
    // ended with a failure (it exits 3 or 4 when there is no browser behind it, and says so
    // only on standard error). Without `xdg-open` the desktop services are asked instead.
    static void open(const QUrl& url, QObject* context, std::function<void(bool opened)> done);
    // Tests see what would be opened instead of a browser starting; `done` is then answered at once.
    static void setOpener(std::function<bool(const QUrl&)> opener);
};

} // namespace ztl
