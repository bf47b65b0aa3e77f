/*
 * Supplies the registration form's option lists, its submit condition, the JSON body and the
 * filter for legal links. The functions keep no state of their own and work only on what they are
 * given. A choice's value is what the form stores and the request sends, while its label is for
 * display.
 */
#include "app/register_logic.h"

#include "core/interface_language.h"
#include "core/text.h"
#include "platform_gui/external_links.h"

#include <QJsonArray>
#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

namespace ztl::registration {

QList<Choice> accountTypes()
{
    return {
        {u"CLIENT"_s, u"Client (cu antrenor)"_s},
        {u"SOLO"_s, u"Fitness Solo"_s},
        {u"ADMIN"_s, u"Zizazaze"_s},
    };
}

QList<Choice> genders()
{
    return {
        {u"MALE"_s, u"Masculin"_s},
        {u"FEMALE"_s, u"Feminin"_s},
        {u"OTHER"_s, u"Altul"_s},
    };
}

QString accountTypeDescription(const QString& accountType)
{
    if (accountType == u"SOLO")
        return localized(u"Antrenează-te independent, fără antrenor."_s);
    if (accountType == u"ADMIN")
        return localized(u"Gestionează clienți și antrenamente."_s);
    return localized(u"Alege-ți antrenorul și începe."_s);
}

qsizetype perceivedLength(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // Each step moves to the end of one cluster and -1 means there is none left, so empty text
    // counts 0. Twelve emoji of two UTF-16 units each count 12, not 24.
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

bool canSubmit(const Form& form, bool loading)
{
    return !loading && !form.firstName.isEmpty() && !form.lastName.isEmpty() && !form.email.isEmpty()
        && perceivedLength(form.password) >= minimumPasswordLength && form.acceptTerms && form.ackPrivacy;
}

QJsonObject requestBody(const Form& form, const std::optional<LegalVersionsResponse>& legal)
{
    const auto trimmed = [](const QString& text) { return trimmedBlanks(text).toString(); };
    // A gender chosen earlier may still be in the form: picking "FEMALE" as "CLIENT" and then
    // switching to "ADMIN" sends an empty gender.
    const QString gender = form.accountType == u"ADMIN" ? QString() : form.gender.value_or(QString());
    // The two versions fall back separately: a reply naming only terms "2.0" sends "2.0" and
    // "1.0".
    const QString termsVersion = legal && legal->termsVersion ? *legal->termsVersion : u"1.0"_s;
    const QString privacyVersion = legal && legal->privacyVersion ? *legal->privacyVersion : u"1.0"_s;
    // The password is sent exactly as typed, since blanks can be part of it. With no trainer
    // chosen, `trainer_id` is 0.
    return {
        {u"first_name"_s, trimmed(form.firstName)},
        {u"last_name"_s, trimmed(form.lastName)},
        {u"email"_s, trimmed(form.email)},
        {u"password"_s, form.password},
        {u"phone"_s, trimmed(form.phone)},
        {u"account_type"_s, form.accountType},
        {u"gender"_s, gender},
        {u"trainer_id"_s, form.trainerID.value_or(0)},
        {u"terms_accepted"_s, form.acceptTerms},
        {u"terms_version"_s, termsVersion},
        {u"privacy_acknowledged"_s, form.ackPrivacy},
        {u"privacy_version"_s, privacyVersion},
    };
}

std::optional<QUrl> legalPageURL(const std::optional<QString>& address)
{
    if (!address)
        return std::nullopt;
    // Strict parsing makes a malformed address an invalid URL instead of repairing it.
    const QUrl url(*address, QUrl::StrictMode);
    if (!ExternalLinks::isOpenable(url))
        return std::nullopt;
    return url;
}

} // namespace ztl::registration
