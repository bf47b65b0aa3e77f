#pragma once

#include "models/flex.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace ztl {

class AuthStore;

namespace profile {

// The sections of the profile, top to bottom, that a session shows.
enum class Section {
    ModeCard, Header, Health, MyTrainer, Partners, PersonalData, Language, Feedback, Server, Account, DataPrivacy, AppInfo,
};
struct SectionRules {
    std::optional<QString> role;
    bool clientSide = false;
    bool profilePresent = false;
    bool canPersonal = false;
};
QList<Section> visibleSections(const SectionRules& rules);

// The personal-mode card: header, explanation, button.
struct ModeCardTexts {
    QString header;
    QString explanation;
    QString button;
};
ModeCardTexts modeCardTexts(bool personalMode);

// "175 cm" from a number, a numeric text ("." only) or true; "—" for anything else or ≤ 0.
QString measurementText(const std::optional<Flex>& value, const QString& unit);
// The first letters of the first and last names, upper-cased; "👤" without either.
QString initials(const std::optional<FlexMap>& profile);
// "2.3 (41)"; "—" and "1" stand in for what is missing.
QString appVersionText(const std::optional<QString>& shortVersion, const std::optional<QString>& build);

struct LabeledValue {
    QString label; // looked up
    QString value; // verbatim
    bool operator==(const LabeledValue&) const = default;
};
// Height, gender, objective, the day of birth and phone when not empty, the rest sound.
QList<LabeledValue> personalDataRows(const FlexMap& profile, bool audioRest);

// The typed server address: blanks and tabs trimmed, then one trailing "/" dropped; an http or
// https address with a host in its normal form (scheme and host in lower case).
QString normalizedServerURL(const QString& typed);
// What saving a typed address does: nothing (empty), refuse it, ask first (plain http to
// another host: the password would travel unencrypted), or take it. Plain http to another host
// is refused outright unless the web client may send there at all (a test server allowed by
// ZTL_ALLOW_INSECURE_HTTP=1): saved, it would only make every request fail. A user name or
// password in the address is refused: it would be stored in the clear.
enum class ServerURLCheck { Empty, Invalid, BadPort, Credentials, Unencrypted, NeedsConfirmation, Accepted };
ServerURLCheck checkServerURL(const QString& normalized);
// Whether moving from one address to the other changes the origin (scheme, host, port).
bool originChanges(const QString& from, const QString& to);
QString insecureServerQuestion();
QString invalidServerText();
QString badPortText();
QString credentialsInAddressText();
QString unencryptedServerText();
// The refusal's text; empty for an address that is not refused.
QString serverRefusalText(ServerURLCheck check);

// The legal pages on the base address; nothing when the address makes no openable link.
std::optional<QUrl> legalPageURL(const QString& baseURL, const QString& page);

// "zentrel-date-export-2025-03-03.json".
QString exportFileName(const QDate& day);
// The per-user private folder of the exports.
QString exportDirectory();

// The edit form as typed.
struct ProfileForm {
    QString firstName;
    QString lastName;
    QString phone;
    QString height;
    QString gender = QStringLiteral("MALE");
    QString objective; // none chosen stays none
    bool audioRest = true;
    bool soloVisible = false;
    std::optional<QDate> dateOfBirth;
};
// The form filled from a session's profile.
ProfileForm prefilledForm(const std::optional<FlexMap>& profile, bool audioRest);
// The height field: trimmed first; empty gives 0, a number (with "," or ".") its value, any
// other text nothing (an inline error, not a stored 0).
std::optional<double> heightValue(const QString& typed);
// The nine keys of profile_update, each of its JSON type; nothing when the height is refused.
std::optional<QJsonObject> profileUpdateBody(const ProfileForm& form);

struct Option {
    QString code;
    QString label; // looked up
};
QList<Option> genderOptions();
QList<Option> objectiveOptions();
// The feedback categories; labels shown as they stand.
QList<Option> feedbackCategories();

} // namespace profile
} // namespace ztl
