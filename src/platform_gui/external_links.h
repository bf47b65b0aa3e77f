#pragma once

#include <QUrl>

#include <functional>

namespace ztl {

// Opens addresses in the desktop's browser. Only https (and http to this machine) is opened:
// addresses come from the web service, another scheme could start any program, and a plain
// http page of another host could be read or changed on the way.
class ExternalLinks {
public:
    static bool isOpenable(const QUrl& url);
    // False when the address was refused or could not be handed to the desktop.
    static bool open(const QUrl& url);
    // Tests see what would be opened instead of a browser starting.
    static void setOpener(std::function<bool(const QUrl&)> opener);
};

} // namespace ztl
