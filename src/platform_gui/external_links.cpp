#include "platform_gui/external_links.h"

#include "core/secure_address.h"

#include <QDesktopServices>

namespace ztl {

namespace {
std::function<bool(const QUrl&)>& opener()
{
    static std::function<bool(const QUrl&)> o;
    return o;
}
} // namespace

bool ExternalLinks::isOpenable(const QUrl& url)
{
    return isSecureAddress(url);
}

bool ExternalLinks::open(const QUrl& url)
{
    if (!isOpenable(url))
        return false;
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

void ExternalLinks::setOpener(std::function<bool(const QUrl&)> o)
{
    opener() = std::move(o);
}

} // namespace ztl
