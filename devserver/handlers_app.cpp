// The application shell's operations: strings_get, crash_report, push_register, push_diag, and
// the desktop release manifest.
#include "handlers.h"

using namespace Qt::StringLiterals;

namespace ztl::dev {

namespace {

Reply stringsGet(RequestContext& ctx)
{
    // Romanian unless English is asked for, as the client asks for nothing else.
    const QString lang = ctx.query(u"lang"_s) == u"en" ? u"en"_s : u"ro"_s;
    return Reply::json({{u"strings"_s, ctx.server.data().strings.value(lang)}});
}

// Posted outside the request path: no session, no CSRF token. Kept only in the request record.
Reply crashReport(RequestContext& ctx)
{
    if (ctx.body.isEmpty())
        return Reply::error(400, u"Raport gol."_s);
    return Reply::success();
}

Reply pushRegister(RequestContext& ctx)
{
    const QJsonValue token = ctx.body.value(u"token"_s);
    const QJsonValue platform = ctx.body.value(u"platform"_s);
    if (!token.isString() || token.toString().isEmpty() || !platform.isString())
        return Reply::error(400, u"Token lipsă."_s);
    auto& tokens = ctx.account->pushTokens;
    tokens.removeIf([&](const auto& t) { return t.second == token.toString(); });
    tokens.append({platform.toString(), token.toString()});
    return Reply::success();
}

// Public: the application reports the notification settings at launch, before any sign-in.
Reply pushDiag(RequestContext& ctx)
{
    if (!ctx.body.value(u"state"_s).isString())
        return Reply::error(400, u"Cerere invalidă: state."_s);
    return Reply::success();
}

Reply releaseManifest(RequestContext& ctx)
{
    if (!ctx.server.announcesNewerRelease()) {
        const QString own = QStringLiteral(ZTL_APP_VERSION);
        return Reply::json(ctx.expand(QJsonObject{
            {u"version"_s, own}, {u"url"_s, u"https://{host}/downloads/mac/Zentrel-%1.tar.gz"_s.arg(own)}}));
    }
    const QJsonObject& release = ctx.server.data().release;
    if (release.isEmpty())
        return Reply::error(404, u"Nicio versiune publicată."_s);
    return Reply::json(ctx.expand(release));
}

} // namespace

void registerAppHandlers(DevServer& server)
{
    server.addHandler(u"strings_get"_s, Method::Get, Access::Public, stringsGet);
    server.addHandler(u"crash_report"_s, Method::Post, Access::Public, crashReport);
    server.addHandler(u"push_register"_s, Method::Post, Access::Session, pushRegister);
    server.addHandler(u"push_diag"_s, Method::Post, Access::Public, pushDiag);
    server.addPathHandler(u"/downloads/mac/latest.json"_s, Method::Get, releaseManifest);
}

} // namespace ztl::dev
