/*
 * Turns a failure into the text a screen shows, with fixed sentences looked up in the interface
 * language and server or transport details worked in.
 */
#include "api/api_error.h"

#include "core/interface_language.h"

using namespace Qt::StringLiterals;

namespace ztl {

QString APIError::errorDescription() const
{
    switch (m_kind) {
    case Kind::Server:
        return localized(m_payload);
    case Kind::Network:
        // A timeout is also of kind Network, so the flag is tested first; its text leaves the
        // transport's description out.
        if (m_timedOut)
            return localized(QString::fromUtf16(errorText::timedOut));
        // Only the sentence is looked up; the transport's description follows it unchanged in
        // brackets.
        return localized(u"Nu m-am putut conecta la server. Verifică internetul."_s) + u" (" + m_payload + u')';
    case Kind::BadURL:
        return localized(u"Adresa serverului este invalidă."_s);
    case Kind::InsecureURL:
        return localized(u"Adresa serverului trebuie să înceapă cu https://."_s);
    case Kind::Unauthorized:
        return localized(u"Sesiunea a expirat. Autentifică-te din nou."_s);
    case Kind::EmailNotVerified:
        return localized(u"Emailul nu este verificat."_s);
    }
    return {};
}

QString errorText::serverStatus(int status)
{
    return u"Eroare server ("_s + QString::number(status) + u")."_s;
}

} // namespace ztl
