#include "devserver.h"
#include "handlers.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>
#include <QtDebug>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ztl::dev {

namespace {

const QString apiPath = u"/api.php"_s;

QByteArray methodName(QHttpServerRequest::Method method)
{
    const char* key = QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(method));
    return key ? QByteArray(key).toUpper() : QByteArrayLiteral("UNKNOWN");
}

// PHP's reading of a query: "+" is a blank, then percent-decoding. The client must therefore
// send a plus sign as "%2B"; reading it the lenient way would hide that fault.
QList<std::pair<QString, QString>> phpQueryItems(const QByteArray& raw)
{
    QList<std::pair<QString, QString>> items;
    for (const QByteArray& piece : raw.split('&')) {
        if (piece.isEmpty())
            continue;
        const qsizetype eq = piece.indexOf('=');
        auto decode = [](QByteArray part) {
            part.replace('+', ' ');
            return QString::fromUtf8(QByteArray::fromPercentEncoding(part));
        };
        if (eq < 0)
            items.append({decode(piece), QString()});
        else
            items.append({decode(piece.left(eq)), decode(piece.mid(eq + 1))});
    }
    return items;
}

QByteArray cookieValue(const QList<std::pair<QByteArray, QByteArray>>& headers, QByteArrayView name)
{
    for (const auto& [key, value] : headers) {
        if (key.compare("cookie", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray& pair : value.split(';')) {
            const QByteArray trimmed = pair.trimmed();
            const qsizetype eq = trimmed.indexOf('=');
            if (eq > 0 && QByteArrayView(trimmed).first(eq) == name)
                return trimmed.mid(eq + 1);
        }
    }
    return {};
}

QByteArray randomHex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    for (char& c : raw)
        c = char(QRandomGenerator::global()->bounded(256));
    return raw.toHex();
}

RecordedRequest record(const QHttpServerRequest& request)
{
    RecordedRequest r;
    r.method = methodName(request.method());
    const QUrl url = request.url();
    r.path = url.path();
    r.rawQuery = url.query(QUrl::FullyEncoded).toLatin1();
    r.query = phpQueryItems(r.rawQuery);
    r.action = r.path == apiPath ? r.queryValue(u"action"_s) : QString();
    r.headers = request.headers();
    r.body = request.body();
    r.sessionCookie = cookieValue(r.headers, QByteArrayView(DevServer::sessionCookieName));
    const QUrl hostUrl(u"http://"_s + QString::fromLatin1(r.header("Host")));
    r.host = (hostUrl.isValid() && !hostUrl.host().isEmpty() ? hostUrl.host() : url.host()).toLower();
    r.port = quint16(hostUrl.port(url.port(80)));
    return r;
}

} // namespace

// --- RecordedRequest --------------------------------------------------------------------------

QString RecordedRequest::route() const
{
    return path == apiPath ? action : path;
}

QByteArray RecordedRequest::header(QByteArrayView name) const
{
    for (const auto& [key, value] : headers) {
        if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool RecordedRequest::hasHeader(QByteArrayView name) const
{
    return std::any_of(headers.begin(), headers.end(), [name](const auto& h) {
        return QByteArrayView(h.first).compare(name, Qt::CaseInsensitive) == 0;
    });
}

QString RecordedRequest::queryValue(const QString& name) const
{
    for (const auto& [key, value] : query) {
        if (key == name)
            return value.isNull() ? u""_s : value;
    }
    return {};
}

QJsonObject RecordedRequest::json() const
{
    return QJsonDocument::fromJson(body).object();
}

// --- Reply ------------------------------------------------------------------------------------

Reply Reply::json(const QJsonObject& object, int status)
{
    Reply reply;
    reply.status = status;
    reply.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return reply;
}

Reply Reply::error(int status, const QString& message, const QString& code)
{
    QJsonObject body{{u"error"_s, message}};
    if (!code.isEmpty())
        body.insert(u"code"_s, code);
    return json(body, status);
}

Reply Reply::unauthenticated()
{
    return error(401, u"Autentificare necesară."_s);
}

Reply Reply::csrfInvalid()
{
    return error(403, u"CSRF token invalid."_s);
}

// --- RequestContext ---------------------------------------------------------------------------

bool RequestContext::csrfValid() const
{
    return session && !session->csrfToken.isEmpty()
        && request.header("X-CSRF-Token") == session->csrfToken;
}

QString RequestContext::baseUrl() const
{
    QUrl url;
    url.setScheme(u"http"_s);
    url.setHost(request.host);
    url.setPort(request.port);
    return url.toString();
}

QString RequestContext::role() const
{
    if (!account)
        return {};
    return personal ? u"SOLO"_s : account->role;
}

// --- DevServer --------------------------------------------------------------------------------

DevServer::DevServer(QObject* parent) : QAbstractHttpServer(parent)
{
    registerBuiltinHandlers(*this);
}

DevServer::~DevServer() = default;

std::expected<void, QString> DevServer::loadData(const QString& source)
{
    auto loaded = SampleData::load(source);
    if (!loaded)
        return std::unexpected(loaded.error());
    m_data = std::move(*loaded);
    m_sessions.clear();
    return {};
}

bool DevServer::loadSampleData()
{
    const auto loaded = loadData(u"sample"_s);
    if (!loaded)
        qWarning().noquote() << "devserver: sample data:" << loaded.error();
    return loaded.has_value();
}

quint16 DevServer::start(const QHostAddress& address, quint16 port)
{
    m_port = listen(address, port);
    m_address = m_port ? address : QHostAddress();
    return m_port;
}

QUrl DevServer::baseUrl() const
{
    if (!m_port)
        return {};
    QUrl url;
    url.setScheme(u"http"_s);
    url.setHost(m_address.toString());
    url.setPort(m_port);
    return url;
}

void DevServer::addHandler(const QString& action, Method method, Access access, Handler handler)
{
    m_handlers[{action, method}] = Entry{access, std::move(handler)};
}

void DevServer::addPathHandler(const QString& path, Method method, Handler handler)
{
    m_pathHandlers[{path, method}] = std::move(handler);
}

Session& DevServer::createSession(const Account& account, const QString& accessType)
{
    Session session{randomHex(16), randomHex(32), account.id, accessType};
    ++m_loginCount;
    return *m_sessions.insert(session.id, session);
}

Session* DevServer::findSession(QByteArrayView id)
{
    if (id.isEmpty())
        return nullptr;
    const auto it = m_sessions.find(id.toByteArray());
    return it == m_sessions.end() ? nullptr : &*it;
}

void DevServer::endSession(QByteArrayView id)
{
    m_sessions.remove(id.toByteArray());
}

QList<Session> DevServer::sessions() const
{
    return m_sessions.values();
}

bool DevServer::personalModeFor(const RecordedRequest& request, const Account& account)
{
    return account.canPersonal && request.header("X-Ztl-Mode") == "personal";
}

void DevServer::expireSessions()
{
    m_sessions.clear();
}

void DevServer::invalidateCsrfTokens()
{
    for (Session& session : m_sessions)
        session.csrfToken = randomHex(32);
}

QList<RecordedRequest> DevServer::requests(const QString& route) const
{
    if (route.isEmpty())
        return m_requests;
    QList<RecordedRequest> matching;
    for (const RecordedRequest& r : m_requests) {
        if (r.route() == route)
            matching.append(r);
    }
    return matching;
}

void DevServer::clearRequests()
{
    m_requests.clear();
}

void DevServer::addFault(const QString& route, const Fault& fault)
{
    if (fault.times != 0)
        m_faults[route].push_back(fault);
}

void DevServer::failNext(const QString& route, int status, const QByteArray& body, int times)
{
    Fault fault;
    fault.times = times;
    fault.status = status;
    fault.body = body;
    addFault(route, fault);
}

void DevServer::delayNext(const QString& route, int delayMs, int times)
{
    Fault fault;
    fault.times = times;
    fault.delayMs = delayMs;
    addFault(route, fault);
}

void DevServer::dropNext(const QString& route, int times)
{
    Fault fault;
    fault.times = times;
    fault.dropConnection = true;
    addFault(route, fault);
}

void DevServer::clearFaults()
{
    m_faults.clear();
}

std::optional<Fault> DevServer::takeFault(const QString& route)
{
    const auto it = m_faults.find(route);
    if (it == m_faults.end() || it->empty())
        return std::nullopt;
    Fault& front = it->front();
    const Fault taken = front;
    if (front.times != Fault::Always && --front.times <= 0)
        it->pop_front();
    if (it->empty())
        m_faults.erase(it);
    return taken;
}

bool DevServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    // Everything the answer needs is copied out: a delayed answer outlives `request`.
    m_requests.append(record(request));
    const RecordedRequest recorded = m_requests.constLast();
    emit requestReceived(recorded);
    answer(recorded, socket);
    return true;
}

void DevServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    // Not reached (handleRequest takes every request); answer plainly all the same.
    write(socket, record(request), Reply::error(404, u"Not found"_s));
}

void DevServer::answer(const RecordedRequest& request, QTcpSocket* socket)
{
    const std::optional<Fault> fault = takeFault(request.route());
    const int delay = fault ? fault->delayMs : 0;
    // The socket is the timers' context: a client that goes away cancels its pending answer.
    if (fault && fault->dropConnection) {
        QTimer::singleShot(delay, socket, [socket] { socket->abort(); });
        return;
    }
    auto respond = [this, request, socket, fault] {
        Reply reply;
        if (fault && fault->status != 0) {
            reply.status = fault->status;
            reply.body = fault->body;
        } else {
            reply = dispatch(request);
        }
        write(socket, request, reply);
    };
    if (delay > 0)
        QTimer::singleShot(delay, socket, respond);
    else
        respond();
}

Reply DevServer::dispatch(const RecordedRequest& request)
{
    if (request.path == apiPath) {
        Reply reply = dispatchApi(request);
        // What PHP sends once a session is started: never cache an API answer.
        reply.headers.emplaceBack("Cache-Control", "no-store, no-cache, must-revalidate");
        return reply;
    }
    const Method method = request.method == "POST" ? Method::Post : Method::Get;
    if (request.method == "GET" || request.method == "POST") {
        if (const auto it = m_pathHandlers.find({request.path, method}); it != m_pathHandlers.end()) {
            RequestContext ctx{request, *this};
            return it->second(ctx);
        }
    }
    for (const auto& [key, handler] : m_pathHandlers) {
        if (key.first == request.path)
            return Reply::error(405, u"Metodă nepermisă."_s);
    }
    return Reply::error(404, u"Pagina nu există."_s);
}

Reply DevServer::dispatchApi(const RecordedRequest& request)
{
    if (request.action.isEmpty())
        return Reply::error(400, u"Acțiune lipsă."_s);
    const bool isPost = request.method == "POST";
    const auto it = (isPost || request.method == "GET")
        ? m_handlers.find({request.action, isPost ? Method::Post : Method::Get})
        : m_handlers.end();
    if (it == m_handlers.end()) {
        const bool known = m_handlers.contains({request.action, Method::Get})
            || m_handlers.contains({request.action, Method::Post});
        return known ? Reply::error(405, u"Metodă nepermisă."_s)
                     : Reply::error(404, u"Acțiune necunoscută: "_s + request.action);
    }

    RequestContext ctx{request, *this};
    ctx.session = findSession(request.sessionCookie);
    ctx.account = ctx.session ? m_data.accountById(ctx.session->accountId) : nullptr;
    if (!ctx.account)
        ctx.session = nullptr; // a session whose account is gone is no session
    ctx.personal = ctx.account && personalModeFor(request, *ctx.account);

    if (it->second.access == Access::Session) {
        if (!ctx.session)
            return Reply::unauthenticated();
        if (isPost && !ctx.csrfValid())
            return Reply::csrfInvalid();
    }
    // Uploads arrive as multipart forms; every other POST body must be a JSON object.
    const bool multipart = request.header("Content-Type").trimmed().toLower().startsWith("multipart/form-data");
    if (isPost && !multipart && !request.body.isEmpty()) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(request.body, &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            return Reply::error(400, u"Cerere invalidă."_s);
        ctx.body = doc.object();
    }
    return it->second.handler(ctx);
}

void DevServer::write(QTcpSocket* socket, const RecordedRequest& request, const Reply& reply)
{
    // Written by hand rather than through QHttpServerResponder so that a delayed answer needs
    // nothing of the request object, which Qt reuses for the connection's next request.
    const char* reason =
        QMetaEnum::fromType<QHttpServerResponder::StatusCode>().valueToKey(reply.status);
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' '
        + (reason ? QByteArray(reason) : QByteArrayLiteral("Status")) + "\r\n";
    // These statuses carry no body; bytes sent anyway would be read as the next answer.
    const bool bodyless = reply.status < 200 || reply.status == 204 || reply.status == 304;
    if (!reply.contentType.isEmpty() && !bodyless)
        out += "Content-Type: " + reply.contentType + "\r\n";
    if (!bodyless)
        out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    for (const auto& [key, value] : reply.headers)
        out += key + ": " + value + "\r\n";
    out += "\r\n";
    if (!bodyless)
        out += reply.body;
    socket->write(out);
    if (m_verbose) {
        qInfo().noquote() << QString::fromLatin1(request.method) << request.route() << "->"
                          << reply.status;
    }
}

} // namespace ztl::dev
