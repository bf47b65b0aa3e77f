#include "core/secure_address.h"

#include <QStringList>

namespace ztl {

namespace {

// Four decimal parts of 0-255, the first 127. (No QHostAddress: core stays free of QtNetwork,
// which the start-up must not load.)
bool isIPv4Loopback(const QString& host)
{
    const QStringList parts = host.split(u'.');
    if (parts.size() != 4)
        return false;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part.isEmpty() || part.size() > 3)
            return false;
        for (QChar c : part)
            if (c < u'0' || c > u'9')
                return false;
        const int value = part.toInt();
        if (value > 255 || (i == 0 && value != 127))
            return false;
    }
    return true;
}

bool isIPv6Loopback(const QString& host)
{
    // QUrl gives the host without brackets and in its shortest form.
    return host == u"::1";
}

} // namespace

bool isLoopbackHost(const QString& host)
{
    return host.compare(u"localhost", Qt::CaseInsensitive) == 0 || isIPv4Loopback(host) || isIPv6Loopback(host);
}

bool isSecureAddress(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https")
        return true;
    if (scheme != u"http")
        return false;
    return isLoopbackHost(url.host()) || qEnvironmentVariable("ZTL_ALLOW_INSECURE_HTTP") == u"1";
}

} // namespace ztl
