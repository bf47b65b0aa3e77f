// Sign-in, session and registration: auth_login, auth_me, auth_logout, auth_register,
// resend_verification, legal_versions, trainers_public.
#include "handlers.h"

#include <QJsonArray>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace ztl::dev {

namespace {

// Takes the session id as stored and names no lifetime, so the cookie lasts as long as the
// client's own session. HttpOnly keeps it from page scripts, and SameSite=Lax holds it back from
// cross-site POSTs.
QByteArray sessionCookie(const QByteArray& id)
{
    return QByteArray(DevServer::sessionCookieName.data(), DevServer::sessionCookieName.size())
        + '=' + id + "; Path=/; HttpOnly; SameSite=Lax";
}

QByteArray clearedSessionCookie()
{
    // Path has to match the one sessionCookie sets, or the client would treat this as another
    // cookie and keep the old one. The past date and Max-Age=0 both mean "drop it now".
    return QByteArray(DevServer::sessionCookieName.data(), DevServer::sessionCookieName.size())
        + "=deleted; Expires=Thu, 01 Jan 1970 00:00:01 GMT; Max-Age=0; Path=/; HttpOnly";
}

// The AuthResponse of auth_login and auth_me.
QJsonObject authResponse(const QJsonObject& legal, const Account& account, const Session& session,
                         bool personal)
{
    // In personal mode the role is answered as SOLO whatever the account holds; the stored role is
    // not changed.
    const QJsonObject user{
        {u"id"_s, account.id},
        {u"email"_s, account.email},
        {u"role"_s, personal ? u"SOLO"_s : account.role},
        {u"is_demo"_s, account.isDemo},
    };
    // Consent is answered as not required, whichever versions the account accepted; the two
    // version values come from the legal sample data as they stand.
    const QJsonObject consent{
        {u"required"_s, false},
        {u"terms_version"_s, legal.value(u"terms_version"_s)},
        {u"privacy_version"_s, legal.value(u"privacy_version"_s)},
    };
    // The CSRF token travels in the body, while the session id goes only into the cookie that
    // login sets.
    return {
        {u"success"_s, true},
        {u"user"_s, user},
        {u"profile"_s, account.profile},
        {u"csrf_token"_s, QString::fromLatin1(session.csrfToken)},
        {u"consent"_s, consent},
        {u"can_personal"_s, account.canPersonal},
        {u"personal_mode"_s, personal},
    };
}

// Checks run from the shape of the request to the password to the verified flag, and the session
// changes only after all of them pass, so a refused sign-in leaves the current session open.
Reply login(RequestContext& ctx)
{
    const QJsonValue email = ctx.body.value(u"email"_s);
    const QJsonValue password = ctx.body.value(u"password"_s);
    if (!email.isString() || !password.isString() || email.toString().isEmpty()
        || password.toString().isEmpty())
        return Reply::error(400, u"Emailul și parola sunt obligatorii."_s);

    // The client trims the address; the service compares it as sent, letter case aside.
    Account* account = ctx.server.data().accountByEmail(email.toString());
    // An unknown address and a wrong password share one answer, so the reply does not tell which
    // of them failed.
    if (!account || account->password != password.toString())
        return Reply::error(401, u"Email sau parolă incorectă."_s);
    // Not 401 or 403: the client reads the code only from other statuses.
    if (!account->emailVerified) {
        // Reached only with the right password, so a stranger cannot learn from it that an address
        // is waiting for verification.
        return Reply::json({{u"error"_s, u"Emailul nu este verificat."_s},
                            {u"code"_s, u"EMAIL_NOT_VERIFIED"_s},
                            {u"email"_s, account->email}},
                           400);
    }

    // A new sign-in replaces the session the cookie named, as session_regenerate_id does.
    if (ctx.session)
        ctx.server.endSession(ctx.session->id);
    // The old session has ended by now, so ctx.session must not be read from here on; the reply is
    // built from this new one.
    const Session& session =
        ctx.server.createSession(*account, ctx.body.value(u"access_type"_s).toString());
    // Worked out for the account that has just signed in, where auth_me takes the value already in
    // the context.
    const bool personal = DevServer::personalModeFor(ctx.request, *account);
    Reply reply = Reply::json(authResponse(ctx.server.data().legal, *account, session, personal));
    reply.headers.emplaceBack("Set-Cookie", sessionCookie(session.id));
    return reply;
}

// Account and session are dereferenced without a test because the operation is registered with
// Access::Session. The answer has the same form as login's, but no cookie is set again.
Reply me(RequestContext& ctx)
{
    return Reply::json(authResponse(ctx.server.data().legal, *ctx.account, *ctx.session, ctx.personal));
}

// Idempotent: with no valid session there is nothing to end. With one, the token is checked
// so that a forged request cannot sign the trainer out.
Reply logout(RequestContext& ctx)
{
    // The operation is registered as public so that an expired session still gets a success and a
    // cleared cookie; that is why the token is tested here by hand.
    if (ctx.session) {
        if (!ctx.csrfValid())
            return Reply::csrfInvalid();
        ctx.server.endSession(ctx.session->id);
    }
    Reply reply = Reply::success();
    // Sent even when no session was found, so that a stale cookie disappears from the client too.
    reply.headers.emplaceBack("Set-Cookie", clearedSessionCookie());
    return reply;
}

bool isInteger(const QJsonValue& v)
{
    // toInteger gives 0 for a number that is not whole, so 2.5 compares 2.5 with 0 and fails,
    // while 3.0 compares equal to 3 and passes. Text such as "3" already fails isDouble.
    return v.isDouble() && v.toDouble() == double(v.toInteger());
}

// Checks JSON types first, then the values, then the stored accounts. Nothing is stored until
// every check has passed, so a refused registration leaves the data as it was. It opens no
// session: the new account has to sign in.
Reply registerAccount(RequestContext& ctx)
{
    const QJsonObject& b = ctx.body;
    // The registration screen always sends all twelve keys with these JSON types.
    static const QStringList textKeys{u"first_name"_s, u"last_name"_s,     u"email"_s,
                                      u"password"_s,   u"phone"_s,         u"account_type"_s,
                                      u"gender"_s,     u"terms_version"_s, u"privacy_version"_s};
    // A missing key reads as Undefined and fails like a wrong type; the reply names the first key
    // that fails, in list order.
    for (const QString& key : textKeys) {
        if (!b.value(key).isString())
            return Reply::error(400, u"Cerere invalidă: "_s + key + u"."_s);
    }
    if (!isInteger(b.value(u"trainer_id"_s)))
        return Reply::error(400, u"Cerere invalidă: trainer_id."_s);
    // Only the JSON type is tested here. Whether both are true is decided further down, with its
    // own message.
    for (const QString& key : {u"terms_accepted"_s, u"privacy_acknowledged"_s}) {
        if (!b.value(key).isBool())
            return Reply::error(400, u"Cerere invalidă: "_s + key + u"."_s);
    }

    const QString firstName = b.value(u"first_name"_s).toString();
    const QString lastName = b.value(u"last_name"_s).toString();
    const QString email = b.value(u"email"_s).toString();
    const QString password = b.value(u"password"_s).toString();
    const QString accountType = b.value(u"account_type"_s).toString();
    const QString gender = b.value(u"gender"_s).toString();
    const qint64 trainerId = b.value(u"trainer_id"_s).toInteger();

    if (firstName.isEmpty() || lastName.isEmpty() || email.isEmpty())
        return Reply::error(400, u"Completează prenumele, numele și emailul."_s);
    if (!email.contains(u'@'))
        return Reply::error(400, u"Adresa de email este invalidă."_s);
    // Counts code points, not UTF-16 units: six emoji outside the basic plane take 12 units in a
    // QString but count as 6 here, and are refused.
    if (password.toUcs4().size() < 12)
        return Reply::error(400, u"Parola trebuie să aibă minim 12 caractere."_s);
    if (!QStringList{u"CLIENT"_s, u"SOLO"_s, u"ADMIN"_s}.contains(accountType))
        return Reply::error(400, u"Tip de cont invalid."_s);
    // The empty text stands for "not stated" and passes; the profile then gets no gender key.
    if (!QStringList{QString(), u"MALE"_s, u"FEMALE"_s, u"OTHER"_s}.contains(gender))
        return Reply::error(400, u"Gen invalid."_s);
    if (!b.value(u"terms_accepted"_s).toBool() || !b.value(u"privacy_acknowledged"_s).toBool())
        return Reply::error(
            400, u"Trebuie să accepți Termenii și condițiile și Politica de confidențialitate."_s);

    SampleData& data = ctx.server.data();
    // Zero means that no trainer was chosen. Any other id must belong to an account marked as a
    // public trainer.
    if (trainerId != 0) {
        const Account* trainer = data.accountById(trainerId);
        if (!trainer || !trainer->publicTrainer)
            return Reply::error(400, u"Antrenorul ales nu există."_s);
    }
    // Runs after the field checks, so a malformed request gets a 400 even when its address is
    // already taken.
    if (data.accountByEmail(email))
        return Reply::error(409, u"Există deja un cont cu acest email."_s);

    Account account;
    account.id = data.nextAccountId();
    account.email = email;
    account.password = password;
    account.role = accountType;
    // Until this turns true, login refuses the account with EMAIL_NOT_VERIFIED.
    account.emailVerified = false;
    account.canPersonal = accountType == u"ADMIN";
    // Counts the email that the reply below speaks of; resendVerification adds to the same
    // counter.
    account.verificationEmailsSent = 1;
    // The profile has an id of its own, apart from the account's: account 7 gets profile 107.
    // Client records and trainer requests refer to the profile id, so the two must not be mixed.
    account.profile = {
        {u"id"_s, 100 + account.id},
        {u"first_name"_s, firstName},
        {u"last_name"_s, lastName},
        {u"phone"_s, b.value(u"phone"_s)},
        {u"audio_rest"_s, 1},
    };
    if (!gender.isEmpty())
        account.profile.insert(u"gender"_s, gender);
    if (trainerId != 0)
        account.profile.insert(u"trainer_id"_s, trainerId);
    // Appending may move the accounts in memory, so no Account pointer found earlier may be used
    // after this line.
    data.accounts.append(account);

    return Reply::json({
        {u"success"_s, true},
        {u"message"_s, QString(u"Cont creat. Ți-am trimis un email la "_s + email
                                   + u" ca să-ți verifici adresa."_s)},
    });
}

// The same answer whether or not the address exists, so that it reveals no account.
Reply resendVerification(RequestContext& ctx)
{
    const QJsonValue email = ctx.body.value(u"email"_s);
    if (!email.isString() || email.toString().isEmpty())
        return Reply::error(400, u"Emailul este obligatoriu."_s);
    // Only an unverified account has its counter raised; a verified or unknown address changes
    // nothing and falls through to the same reply.
    if (Account* account = ctx.server.data().accountByEmail(email.toString());
        account && !account->emailVerified)
        ++account->verificationEmailsSent;
    // Every value is text: the client decodes this reply as a map of texts.
    return Reply::json({
        {u"status"_s, u"ok"_s},
        {u"message"_s, u"Dacă adresa este asociată unui cont neverificat, vei primi un nou email "
                       u"de verificare."_s},
    });
}

Reply legalVersions(RequestContext& ctx)
{
    // The legal data goes through expand before it is sent, unlike in authResponse, which takes
    // just the two version values from it.
    return Reply::json(ctx.expand(ctx.server.data().legal));
}

// Lists the accounts that are both public trainers and verified, with their id and name alone; the
// address and the rest of the profile stay out of this public answer.
Reply trainersPublic(RequestContext& ctx)
{
    QJsonArray trainers;
    for (const Account& account : ctx.server.data().accounts) {
        if (!account.publicTrainer || !account.emailVerified)
            continue;
        QJsonObject trainer{{u"id"_s, account.id}};
        for (const QString& key : {u"first_name"_s, u"last_name"_s}) {
            // A name that is missing or not text is left out of the object instead of being sent
            // as null.
            if (account.profile.value(key).isString())
                trainer.insert(key, account.profile.value(key));
        }
        trainers.append(trainer);
    }
    return Reply::json({{u"trainers"_s, trainers}});
}

} // namespace

// Access::Public handlers do their own checks, as logout does with the token; auth_me is the only
// one here that relies on a session being present.
void registerAuthHandlers(DevServer& server)
{
    server.addHandler(u"auth_login"_s, Method::Post, Access::Public, login);
    server.addHandler(u"auth_me"_s, Method::Get, Access::Session, me);
    server.addHandler(u"auth_logout"_s, Method::Post, Access::Public, logout);
    server.addHandler(u"auth_register"_s, Method::Post, Access::Public, registerAccount);
    server.addHandler(u"resend_verification"_s, Method::Post, Access::Public, resendVerification);
    server.addHandler(u"legal_versions"_s, Method::Get, Access::Public, legalVersions);
    server.addHandler(u"trainers_public"_s, Method::Get, Access::Public, trainersPublic);
}

} // namespace ztl::dev
