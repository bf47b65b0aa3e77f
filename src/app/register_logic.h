#pragma once

#include "models/account.h"
#include "models/decode.h"
#include "models/registration.h"

#include <QHashFunctions>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The decisions of the registration screen, without widgets.
namespace ztl::registration {

// What the person has entered, as typed.
struct Form {
    QString accountType; // "CLIENT", "SOLO" or "ADMIN"
    QString firstName;
    QString lastName;
    QString email;
    QString phone;
    std::optional<QString> gender; // "MALE", "FEMALE" or "OTHER" once chosen
    QString password;
    std::optional<qint64> trainerID;
    bool acceptTerms = false;
    bool ackPrivacy = false;
};

// The account types in the picker's order, with their labels' keys.
struct Choice {
    QString value;
    QString label;
};
QList<Choice> accountTypes();
QList<Choice> genders();

// The line under the account-type picker; any unknown type reads as "CLIENT".
QString accountTypeDescription(const QString& accountType);

// Characters as a person counts them (grapheme clusters): "ă" written as "a" plus a combining
// breve is one, and so is an emoji made of two UTF-16 units.
qsizetype perceivedLength(const QString& text);

inline constexpr qsizetype minimumPasswordLength = 12;

// The submit button: not while a submission runs; first name, last name and e-mail filled as
// typed (blanks count); a password of at least 12 perceived characters; both legal toggles on.
bool canSubmit(const Form& form, bool loading);

// The auth_register body: its twelve members with their JSON types. Names, e-mail and phone
// lose their blanks at both ends (line breaks stay); the gender is empty for "ADMIN"; absent
// legal versions are "1.0".
QJsonObject requestBody(const Form& form, const std::optional<LegalVersionsResponse>& legal);

// A legal page's address when there is one the desktop's browser may open (http or https).
std::optional<QUrl> legalPageURL(const std::optional<QString>& address);

} // namespace ztl::registration
