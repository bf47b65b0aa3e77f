#pragma once

#include "support/server/test_server.h"

namespace ztl::test {

// Answers every POST of `action` with the given status and body, signed in or not.
inline void replyWith(TestServer& server, const QString& action, int status, QByteArray body)
{
    server->addHandler(action, dev::Method::Post, dev::Access::Public, [status, body](dev::RequestContext&) {
        dev::Reply r;
        r.status = status;
        r.body = body;
        return r;
    });
}

} // namespace ztl::test
