#pragma once

#include "core/interface_language.h"

#include <QString>
#include <QUrl>

#include <optional>

// The decisions of the sign-in screen, without widgets.
namespace ztl::login {

// The e-mail as sent: blanks (every space separator and tab) off both ends, line breaks kept.
QString trimmedEmail(const QString& typed);

// The sign-in button: off while a sign-in runs or while either field is empty as typed.
bool canSignIn(const QString& email, const QString& password, bool loading);

// The account type the registration screen opens with: "trainer" gives "ADMIN", "solo"
// gives "SOLO", anything else "CLIENT".
QString registrationAccountType(const QString& accessType);

// The password-reset page: the base address followed by "/forgot-password.php", when that
// forms an address the desktop's browser may open (http or https with a host).
std::optional<QUrl> passwordResetURL(const QString& baseURL);

// The explanation of the verification-pending view, with " (address)" in it when the address
// is not empty. Looked up as one text with "%@".
QString pendingVerificationText(const QString& pendingEmail);

// The outcome shown after a resend that the web service accepted.
QString resendSentText();

// The interface values of the language menu, in its order, and their labels' keys.
using LanguageChoice = LanguageOption;
inline QList<LanguageChoice> languageChoices()
{
    return languageOptions();
}

} // namespace ztl::login

namespace ztl {

// An interface text looked up for a button or a menu entry, its "&" doubled: a translated or
// server-provided "&" then shows as itself instead of turning into a keyboard mnemonic.
QString buttonText(const QString& key);

} // namespace ztl
