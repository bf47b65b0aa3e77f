#pragma once

#include "support/server/test_server.h"

#include <QBuffer>
#include <QColor>
#include <QImage>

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

// A picture of the given size as PNG bytes, as a file or a gallery hands it in.
inline QByteArray pngOf(int w, int h, QColor colour = QColor(200, 80, 40))
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace ztl::test
