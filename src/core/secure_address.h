#pragma once

#include <QUrl>

namespace ztl {

// Whether an address may carry the user's data: https to any host, plain http only to this
// machine (the local web service), or to any host when ZTL_ALLOW_INSECURE_HTTP=1 is set in the
// environment (a test server on the network). A password never travels unencrypted by mistake.
bool isSecureAddress(const QUrl& url);

// localhost, 127.0.0.0/8 and ::1.
bool isLoopbackHost(const QString& host);

} // namespace ztl
