/*
 * Turns what the sign-in screen holds into trimmed values, yes-or-no answers, an address and
 * texts. No state is kept here: the results follow from the arguments and, for the texts, from the
 * language lookup.
 */
#include "app/login_logic.h"

#include "api/strings_store.h"
#include "core/interface_language.h"
#include "core/text.h"
#include "platform_gui/external_links.h"

#include <QList>

using namespace Qt::StringLiterals;

namespace ztl::login {

QString trimmedEmail(const QString& typed)
{
    return trimmedBlanks(typed).toString();
}

bool canSignIn(const QString& email, const QString& password, bool loading)
{
    return !loading && !email.isEmpty() && !password.isEmpty();
}

QString registrationAccountType(const QString& accessType)
{
    if (accessType == u"trainer")
        return u"ADMIN"_s;
    if (accessType == u"solo")
        return u"SOLO"_s;
    return u"CLIENT"_s;
}

std::optional<QUrl> passwordResetURL(const QString& baseURL)
{
    const QUrl url(baseURL + u"/forgot-password.php", QUrl::StrictMode);
    if (!ExternalLinks::isOpenable(url))
        return std::nullopt;
    return url;
}

QString pendingVerificationText(const QString& pendingEmail)
{
    // The space and the brackets belong to the argument, so with no address the sentence closes up
    // as "email." without a gap.
    const QString argument = pendingEmail.isEmpty() ? QString() : u" ("_s + pendingEmail + u')';
    return StringsStore::text(u"Te-am trimis să-ți verifici adresa de email%@. Deschide linkul primit pe email "
                              u"pentru a-ți activa contul."_s,
                              {argument});
}

QString resendSentText()
{
    return localized(u"Dacă adresa este asociată unui cont neverificat, vei primi un nou email de verificare."_s);
}

} // namespace ztl::login

namespace ztl {

QString buttonText(const QString& key)
{
    // Doubled after the lookup, since the key must match as written: "A & B" becomes "A && B",
    // which Qt draws as "A & B".
    return localized(key).replace(u'&', u"&&"_s);
}

} // namespace ztl
