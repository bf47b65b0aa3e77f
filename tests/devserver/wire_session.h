#pragma once

// Speaking to the local web service over plain HTTP, so that it is checked against the wire and
// not against the application's client.
#include "support/server/test_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

#include <memory>

namespace ztl::test {

using namespace Qt::StringLiterals;

struct Reply {
    int status = 0;
    QJsonDocument doc;
    QJsonObject object() const { return doc.object(); }
    QJsonArray array() const { return doc.array(); }
    QString error() const { return object().value(u"error"_s).toString(); }
};

// One signed-in session: the cookie jar of its own manager and the CSRF token of the sign-in.
class Session {
public:
    // `personal`: every request in personal mode, as an account that may switch sends them.
    Session(const QUrl& base, const test::sample::Credentials& account, bool personal = false)
        : m_base(base), m_personal(personal)
    {
        const Reply r = post(u"auth_login"_s, {{u"email"_s, QString::fromLatin1(account.email)},
                                               {u"password"_s, QString::fromLatin1(account.password)},
                                               {u"access_type"_s, u"trainer"_s}});
        m_csrf = r.object().value(u"csrf_token"_s).toString().toLatin1();
        if (r.status != 200)
            qFatal("sign-in failed");
    }

    Reply get(const QString& action, const QString& query = {})
    {
        return send("GET", action + (query.isEmpty() ? QString() : u"&"_s + query), {});
    }
    Reply post(const QString& action, const QJsonObject& body)
    {
        return send("POST", action, QJsonDocument(body).toJson(QJsonDocument::Compact));
    }
    // A multipart form of text fields, as the personal exercise form sends one.
    Reply postForm(const QString& action, const QList<std::pair<QString, QString>>& fields)
    {
        const QByteArray boundary = "ZTLFORM";
        QByteArray body;
        for (const auto& [name, value] : fields)
            body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name.toUtf8() + "\"\r\n\r\n"
                + value.toUtf8() + "\r\n";
        body += "--" + boundary + "--\r\n";
        return send("POST", action, body, "multipart/form-data; boundary=" + boundary);
    }

private:
    Reply send(const QByteArray& method, const QString& target, const QByteArray& body,
               const QByteArray& contentType = "application/json")
    {
        QNetworkRequest request(QUrl(m_base.toString() + u"/api.php?action="_s + target));
        request.setTransferTimeout(10000);
        if (!m_csrf.isEmpty())
            request.setRawHeader("X-CSRF-Token", m_csrf);
        if (m_personal)
            request.setRawHeader("X-Ztl-Mode", "personal");
        if (method == "POST")
            request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        QNetworkReply* reply = m_nam->sendCustomRequest(request, method, body);
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 15000))
            reply->abort();
        Reply out{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                  QJsonDocument::fromJson(reply->readAll())};
        reply->deleteLater();
        return out;
    }

    QUrl m_base;
    bool m_personal = false;
    QByteArray m_csrf;
    std::unique_ptr<QNetworkAccessManager> m_nam = std::make_unique<QNetworkAccessManager>();
};

inline QList<qint64> idsOf(const QJsonArray& list)
{
    QList<qint64> out;
    for (const QJsonValue& v : list)
        out.append(v[u"id"_s].toInteger());
    return out;
}

// The people with their own training: columns account, personal, profile (their profile id).
inline void ownTrainingRows()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<bool>("personal");
    QTest::addColumn<qint64>("profile");
    QTest::newRow("client") << u"client"_s << false << qint64(103);
    QTest::newRow("solo") << u"solo"_s << false << qint64(104);
    QTest::newRow("trainer in personal mode") << u"trainer"_s << true << qint64(101);
}

inline const sample::Credentials& credentialsOf(const QString& account)
{
    return account == u"client"_s ? sample::client : account == u"solo"_s ? sample::solo : sample::trainer;
}

} // namespace ztl::test
