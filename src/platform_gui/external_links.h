#pragma once

#include <QUrl>

#include <functional>

namespace ztl {

// Opens addresses in the desktop's browser. Only http and https are opened: addresses come
// from the web service, and another scheme could start any program.
class ExternalLinks {
public:
    static bool isOpenable(const QUrl& url);
    // False when the address was refused or could not be handed to the desktop.
    static bool open(const QUrl& url);
    // Tests see what would be opened instead of a browser starting.
    static void setOpener(std::function<bool(const QUrl&)> opener);
};

} // namespace ztl
