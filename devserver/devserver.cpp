/*
 * Serves an HTTP API and plain paths from sample data in memory, and can be scripted to fail,
 * delay or drop answers. handleRequest() copies each request into the log, answer() applies a
 * scripted fault if one waits for that route, serve() finds the handler and checks session, CSRF
 * token and body, and write() sends the reply. Handlers are registered in the constructor and
 * looked up by action name or path. Sessions, faults and the request log live in the server object
 * between requests; loading data drops the sessions but leaves the faults and the log.
 */
#include "devserver.h"
#include "handlers.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>
#include <QtDebug>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ztl::dev {

namespace {

const QString apiPath = u"/api.php"_s;

// Upper case because serve() compares the result with "GET" and "POST".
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
        // The plus signs must go first: "a%2Bb+c" becomes "a+b c", while decoding first would turn
        // the encoded plus into a blank too.
        auto decode = [](QByteArray part) {
            part.replace('+', ' ');
            return QString::fromUtf8(QByteArray::fromPercentEncoding(part));
        };
        // A key without "=" gets a null value; queryValue() hands it out as an empty string, so it
        // still differs from a missing key.
        if (eq < 0)
            items.append({decode(piece), QString()});
        else
            items.append({decode(piece.left(eq)), decode(piece.mid(eq + 1))});
    }
    return items;
}

// The first cookie of that name wins, and only the first "=" splits the pair, so "a=b=c" gives
// "b=c" for a. Empty when there is none.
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

// Each byte becomes two digits, so the 32 bytes of a CSRF token give 64 characters.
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
    // Outside the API path the action stays null, even if the query has an item of that name.
    r.action = r.path == apiPath ? r.queryValue(u"action"_s) : QString();
    r.headers = request.headers();
    r.body = request.body();
    r.sessionCookie = cookieValue(r.headers, QByteArrayView(DevServer::sessionCookieName));
    // Reading the Host header as a URL splits name and port: "localhost:8080" gives localhost and
    // 8080. Without a usable header the request's own URL fills in, and port 80 is the last
    // resort.
    const QUrl hostUrl(u"http://"_s + QString::fromLatin1(r.header("Host")));
    r.host = (hostUrl.isValid() && !hostUrl.host().isEmpty() ? hostUrl.host() : url.host()).toLower();
    r.port = quint16(hostUrl.port(url.port(80)));
    return r;
}

} // namespace

// --- RecordedRequest --------------------------------------------------------------------------

QString RecordedRequest::route() const
{
    // The one name used for finding a handler, scripting faults and filtering the request log.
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

// The first item of that name counts. A null result means the name is absent, an empty one that it
// came without a value.
QString RecordedRequest::queryValue(const QString& name) const
{
    for (const auto& [key, value] : query) {
        if (key == name)
            return value.isNull() ? u""_s : value;
    }
    return {};
}

// Gives an empty object when the body is not JSON or holds an array, so callers cannot tell those
// cases from "{}".
QJsonObject RecordedRequest::json() const
{
    return QJsonDocument::fromJson(body).object();
}

// Splits the body at the boundary named in Content-Type. Gives nullopt when the request is no
// multipart form, when a part has no name, or when the body ends without the closing delimiter, so
// a form cut short is not taken for a complete one.
std::optional<QList<FormPart>> RecordedRequest::formParts() const
{
    // A quoted boundary may hold ";" and blanks.
    static const QRegularExpression boundaryRe(uR"re(^\s*multipart/form-data\s*;.*\bboundary=(?:"([^"]+)"|([^;\s]+)))re"_s,
                                               QRegularExpression::CaseInsensitiveOption);
    // The word boundary keeps "name" from matching inside "filename".
    static const QRegularExpression paramRe(uR"re(\b(name|filename)="([^"]*)")re"_s);
    const QRegularExpressionMatch boundary = boundaryRe.match(QString::fromUtf8(header("Content-Type")));
    if (!boundary.hasMatch())
        return std::nullopt;
    // Every delimiter but a first one at the very start follows a line break of the part before.
    const QByteArray delimiter = "\r\n--" + (boundary.captured(1) + boundary.captured(2)).toUtf8();
    // The added line break lets a delimiter at the very start of the body match like the later
    // ones.
    const QByteArray data = "\r\n" + body;
    QList<FormPart> parts;
    for (qsizetype pos = data.indexOf(delimiter); pos >= 0;) {
        pos += delimiter.size();
        // Two dashes right after a delimiter mark the end of the form; this is the only way out
        // with a result.
        if (data.mid(pos, 2) == "--")
            return parts;
        const qsizetype headersEnd = data.indexOf("\r\n\r\n", pos);
        const qsizetype next = headersEnd < 0 ? -1 : data.indexOf(delimiter, headersEnd);
        // A delimiter must end its line, and its part needs both a blank line after the headers
        // and another delimiter behind it.
        if (data.mid(pos, 2) != "\r\n" || next < 0)
            return std::nullopt;
        FormPart part;
        auto params = paramRe.globalMatch(QString::fromUtf8(data.mid(pos, headersEnd - pos)));
        while (params.hasNext()) {
            const QRegularExpressionMatch m = params.next();
            // An empty file name still marks a file part.
            (m.captured(1) == u"name" ? part.name : part.fileName) = m.captured(2).isNull() ? u""_s : m.captured(2);
        }
        if (part.name.isEmpty())
            return std::nullopt;
        // Skips the 4 bytes of the blank line. The line break before the next delimiter belongs to
        // the delimiter, so a file's bytes come out unchanged: with headersEnd 50 and next 64, the
        // data is the 10 bytes from 54 on.
        part.data = data.mid(headersEnd + 4, next - headersEnd - 4);
        parts.append(part);
        // Stays on the delimiter just found, as it also opens the next part or closes the form.
        pos = next;
    }
    return std::nullopt;
}

// --- Reply ------------------------------------------------------------------------------------

Reply Reply::json(const QJsonObject& object, int status)
{
    Reply reply;
    reply.status = status;
    reply.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return reply;
}

Reply Reply::jsonArray(const QJsonArray& array)
{
    return bytes(QJsonDocument(array).toJson(QJsonDocument::Compact), "application/json");
}

Reply Reply::success()
{
    return json(QJsonObject{{u"success"_s, true}});
}

Reply Reply::bytes(const QByteArray& body, const QByteArray& contentType)
{
    Reply reply;
    reply.body = body;
    reply.contentType = contentType;
    return reply;
}

Reply Reply::error(int status, const QString& message, const QString& code)
{
    // The code is left out when empty, so a client sees no blank "code" field.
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
    // The check for an empty token matters: a missing header reads as empty too and would
    // otherwise match it.
    return session && !session->csrfToken.isEmpty()
        && request.header("X-CSRF-Token") == session->csrfToken;
}

QString RequestContext::baseUrl() const
{
    // Built from the host and port the client itself used, so links in a reply lead back the way
    // it came; DevServer::baseUrl() gives the listening address instead.
    QUrl url;
    url.setScheme(u"http"_s);
    url.setHost(request.host);
    url.setPort(request.port);
    return url.toString();
}

QString RequestContext::role() const
{
    // Empty without an account; personal mode hides the account's own role behind "SOLO".
    if (!account)
        return {};
    return personal ? u"SOLO"_s : account->role;
}

QString RequestContext::expand(QString text) const
{
    return text.replace(u"{base}"_s, baseUrl()).replace(u"{host}"_s, request.host);
}

QJsonObject RequestContext::expand(const QJsonObject& object) const
{
    // Walks arrays and objects to any depth and replaces the placeholders in string values; keys,
    // numbers, booleans and nulls stay as they are. It is a std::function so that it can call
    // itself.
    const std::function<QJsonValue(const QJsonValue&)> walk = [&](const QJsonValue& value) -> QJsonValue {
        if (value.isString())
            return expand(value.toString());
        if (value.isArray()) {
            QJsonArray out;
            for (const QJsonValue& item : value.toArray())
                out.append(walk(item));
            return out;
        }
        if (value.isObject()) {
            QJsonObject out = value.toObject();
            for (auto it = out.begin(); it != out.end(); ++it)
                *it = walk(*it);
            return out;
        }
        return value;
    };
    return walk(object).toObject();
}

// Takes an id as a number or as text: 7 and "7" both give 7. A fraction such as 7.5, text such as
// "7a", zero, negative numbers and other types give nullopt.
std::optional<qint64> readId(const QJsonValue& value)
{
    qint64 id = 0;
    if (value.isDouble() && value.toDouble() == double(value.toInteger())) {
        id = value.toInteger();
    } else if (value.isString()) {
        bool ok = false;
        id = value.toString().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    return id > 0 ? std::optional<qint64>(id) : std::nullopt;
}

// --- DevServer --------------------------------------------------------------------------------

DevServer::DevServer(QObject* parent) : QAbstractHttpServer(parent)
{
    // The order matters: several calls return state that later ones take, such as the exercise
    // library for planning and the planned workouts for execution.
    registerAuthHandlers(*this);
    registerAppHandlers(*this);
    const auto library = registerExerciseHandlers(*this);
    const auto planned = registerPlanningHandlers(*this, library);
    const auto sessions = registerExecutionHandlers(*this, planned, library);
    registerFreeHandlers(*this, planned, sessions);
    const auto measurements = registerProgressHandlers(*this, sessions, planned, library);
    // Planning is registered before the measurements exist, and the measurements need it, so this
    // link can only be made afterwards.
    planned->readWeightsFrom(measurements);
    registerClientHandlers(*this, planned, sessions, measurements);
    registerPartnersHandlers(*this, planned, sessions);
    registerProfileHandlers(*this);
    registerHomeHandlers(*this, planned, sessions);
}

DevServer::~DevServer() = default;

std::expected<void, QString> DevServer::loadData(const QString& source)
{
    // Loaded aside first: if it fails, the current data and sessions stay as they were.
    auto loaded = SampleData::load(source);
    if (!loaded)
        return std::unexpected(loaded.error());
    m_data = std::move(*loaded);
    // The sessions hold account ids of the replaced data. The hooks run last, when the new data is
    // in place and nobody is logged in.
    m_sessions.clear();
    for (const auto& hook : m_resetHooks)
        hook();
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
    // Port 0 lets the system pick a free one, so callers should use the returned port. A return of
    // 0 means that listening failed, and baseUrl() then stays empty.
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
    // A second registration for the same action and method replaces the first.
    m_routes[{action, method}] = Entry{access, std::move(handler)};
}

void DevServer::addPathHandler(const QString& path, Method method, Handler handler)
{
    // Public means that serve() asks for neither a session nor a CSRF token; the handler still
    // finds the session in its context if the cookie names one.
    m_routes[{path, method}] = Entry{Access::Public, std::move(handler)};
}

void DevServer::addPrefixHandler(const QString& prefix, Method method, Handler handler)
{
    m_prefixes[{prefix, method}] = Entry{Access::Public, std::move(handler)};
}

void DevServer::addResetHook(std::function<void()> hook)
{
    // Called at each later successful loadData(), not now.
    m_resetHooks.append(std::move(hook));
}

// The reference points into m_sessions, so changes through it count for later requests; it must
// not be kept past the session's end. The login count only goes up, also when sessions end.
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
    // The header alone is not enough: an account without personal access stays in its normal mode.
    return account.canPersonal && request.header("X-Ztl-Mode") == "personal";
}

void DevServer::expireSessions()
{
    // Clients keep their cookies, but the next request to a route that needs a session gets 401.
    m_sessions.clear();
}

void DevServer::invalidateCsrfTokens()
{
    // The sessions stay alive: reading goes on, while a POST with the old token to a route that
    // needs a session gets 403.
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
    // A count of 0 has to be dropped here, since takeFault() counts down only after handing a
    // fault out and would apply it once.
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

// Faults of a route are used in the order they were added. One with times 2 is handed out, drops
// to 1, is handed out again and leaves the queue. One marked Always is not counted down, so those
// queued behind it wait until clearFaults().
std::optional<Fault> DevServer::takeFault(const QString& route)
{
    const auto it = m_faults.find(route);
    if (it == m_faults.end() || it->empty())
        return std::nullopt;
    Fault& front = it->front();
    // Copied before the pop below, which destroys the queue's own entry.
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
    // A copy as well, so the answer does not depend on the log, which a receiver of the signal
    // could clear.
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
    // Taken on arrival, not when the answer goes out, so a second request during the delay gets
    // the next fault.
    const std::optional<Fault> fault = takeFault(request.route());
    const int delay = fault ? fault->delayMs : 0;
    if (fault && m_verbose) {
        qInfo().noquote() << QString::fromLatin1(request.method) << request.route() << "-> scripted fault, answer in"
                          << delay << "ms" << (fault->actsAtOnce ? "(carried out at once)" : "");
    }
    // Here the handler runs before the delay and only its answer is held back. Together with a
    // dropped connection this plays a request that was carried out although the client never hears
    // of it.
    std::optional<Reply> early;
    if (fault && fault->actsAtOnce && fault->status == 0)
        early = dispatch(request);
    // The socket is the timers' context: a client that goes away cancels its pending answer.
    if (fault && fault->dropConnection) {
        // A drop wins over a scripted status. Even without a delay the abort waits for the event
        // loop, so the socket is not closed while its request is still being handled.
        QTimer::singleShot(delay, socket, [socket] { socket->abort(); });
        return;
    }
    // Captures copies, as it may run long after answer() has returned. An early answer comes
    // first, then a scripted status, then the handler, which sees the data as it is once the delay
    // is over.
    auto respond = [this, request, socket, fault, early] {
        Reply reply;
        if (early) {
            reply = *early;
        } else if (fault && fault->status != 0) {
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

// An exact name wins over prefixes, and among prefixes the longest: with "/a/" and "/a/b/"
// registered, "/a/b/c" goes to the second. An empty prefix never matches. Null when nothing fits.
const DevServer::Entry* DevServer::route(const QString& route, Method method) const
{
    if (const auto it = m_routes.find({route, method}); it != m_routes.end())
        return &it->second;
    const Entry* best = nullptr;
    qsizetype bestLength = 0;
    for (const auto& [key, entry] : m_prefixes) {
        if (key.second == method && key.first.size() > bestLength && route.startsWith(key.first)) {
            best = &entry;
            bestLength = key.first.size();
        }
    }
    return best;
}

Reply DevServer::dispatch(const RecordedRequest& request)
{
    Reply reply = serve(request);
    if (request.path == apiPath) // what PHP sends once a session is started: never cache an API answer
        reply.headers.emplaceBack("Cache-Control", "no-store, no-cache, must-revalidate");
    return reply;
}

// Runs the handler of another action with the caller's context. The session, CSRF and body checks
// of serve() are not repeated, so the context must already be filled in.
Reply DevServer::answerAs(const QString& action, Method method, RequestContext& ctx) const
{
    const Entry* entry = route(action, method);
    return entry ? entry->handler(ctx) : Reply::error(404, u"Acțiune necunoscută."_s);
}

Reply DevServer::serve(const RecordedRequest& request)
{
    const bool api = request.path == apiPath;
    if (api && request.action.isEmpty())
        return Reply::error(400, u"Acțiune lipsă."_s);
    const QString name = request.route();
    const bool isPost = request.method == "POST";
    // Methods other than GET and POST find no entry and end in the 405 or 404 below.
    const Entry* entry = isPost || request.method == "GET" ? route(name, isPost ? Method::Post : Method::Get) : nullptr;
    if (!entry) {
        // The name exists under some method, so the method is at fault, not the address.
        if (route(name, Method::Get) || route(name, Method::Post))
            return Reply::error(405, u"Metodă nepermisă."_s);
        return api ? Reply::error(404, u"Acțiune necunoscută: "_s + name) : Reply::error(404, u"Pagina nu există."_s);
    }

    RequestContext ctx{request, *this};
    ctx.session = findSession(request.sessionCookie);
    ctx.account = ctx.session ? m_data.accountById(ctx.session->accountId) : nullptr;
    if (!ctx.account)
        ctx.session = nullptr; // a session whose account is gone is no session
    ctx.personal = ctx.account && personalModeFor(request, *ctx.account);

    // Done before the body is read, so a request without a session gets 401 even if its JSON is
    // broken. Only a POST needs the token.
    if (entry->access == Access::Session) {
        if (!ctx.session)
            return Reply::unauthenticated();
        if (isPost && !ctx.csrfValid())
            return Reply::csrfInvalid();
    }
    // Uploads arrive as multipart forms (read by formParts()); every other POST body must be a
    // JSON object.
    const bool multipart = request.header("Content-Type").trimmed().toLower().startsWith("multipart/form-data");
    // An empty POST body is allowed and leaves ctx.body empty.
    if (isPost && !multipart && !request.body.isEmpty()) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(request.body, &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            return Reply::error(400, u"Cerere invalidă."_s);
        ctx.body = doc.object();
    }
    return entry->handler(ctx);
}

void DevServer::write(QTcpSocket* socket, const RecordedRequest& request, const Reply& reply)
{
    // Written by hand rather than through QHttpServerResponder so that a delayed answer needs
    // nothing of the request object, which Qt reuses for the connection's next request.
    const char* reason =
        QMetaEnum::fromType<QHttpServerResponder::StatusCode>().valueToKey(reply.status);
    // The enum's key serves as the reason phrase, as in "404 NotFound"; a status the enum does not
    // know gets "Status".
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' '
        + (reason ? QByteArray(reason) : QByteArrayLiteral("Status")) + "\r\n";
    // These statuses carry no body; bytes sent anyway would be read as the next answer.
    const bool bodyless = reply.status < 200 || reply.status == 204 || reply.status == 304;
    if (!reply.contentType.isEmpty() && !bodyless)
        out += "Content-Type: " + reply.contentType + "\r\n";
    // The length tells the client where this answer ends when the connection stays open for more.
    if (!bodyless)
        out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    for (const auto& [key, value] : reply.headers)
        out += key + ": " + value + "\r\n";
    out += "\r\n";
    socket->write(out);
    // Apart from the head: the socket keeps the body's bytes shared, not a copy of tens of MB.
    if (!bodyless)
        socket->write(reply.body);
    if (m_verbose) {
        qInfo().noquote() << QString::fromLatin1(request.method) << request.route() << "->"
                          << reply.status;
    }
}

} // namespace ztl::dev
