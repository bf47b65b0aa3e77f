/*
 * Holds the profile screen's rules as functions that keep no state: which sections show, how
 * profile values are turned into text, and how the edit form is filled and sent back. A typed
 * server address first goes through normalizedServerURL(), then checkServerURL() classifies the
 * result and serverRefusalText() gives the words for a refusal. Profile values arrive as loosely
 * typed Flex values, so the functions that read them decide what a missing, null or unusable one
 * becomes.
 */
#include "profile/profile_logic.h"

#include "api/stored_credentials.h"
#include "core/formatters.h"
#include "core/interface_language.h"
#include "core/number_text.h"
#include "core/secure_address.h"
#include "core/text.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace ztl::profile {

// The order of the appends is the order of the returned list. A CLIENT with clientSide and
// profilePresent set but not canPersonal gets Header, Health, MyTrainer, Partners, PersonalData,
// Language, Feedback, Account, DataPrivacy and AppInfo.
QList<Section> visibleSections(const SectionRules& r)
{
    QList<Section> out;
    if (r.canPersonal)
        out.append(Section::ModeCard);
    out.append(Section::Header);
    if (r.clientSide)
        out.append(Section::Health);
    if (r.clientSide && r.profilePresent) {
        if (r.role == u"CLIENT"_s)
            out.append(Section::MyTrainer);
        out.append(Section::Partners);
        out.append(Section::PersonalData);
    }
    out.append(Section::Language);
    out.append(Section::Feedback);
    if (r.role == u"SUPERADMIN"_s)
        out.append(Section::Server);
    out.append({Section::Account, Section::DataPrivacy, Section::AppInfo});
    return out;
}

ModeCardTexts modeCardTexts(bool personalMode)
{
    if (personalMode) {
        return {localized(u"Mod personal activ"_s),
                localized(u"Folosești aplicația ca un cont Solo: antrenamente libere, progres și parteneri. Clienții tăi rămân în modul antrenor."_s),
                localized(u"Înapoi la modul antrenor"_s)};
    }
    return {localized(u"Antrenează-te pentru tine"_s),
            localized(u"Fă-ți propriile antrenamente, ca un cont Solo: antrenament liber, progres și parteneri. Clienții tăi nu sunt afectați."_s),
            localized(u"Pornește modul personal"_s)};
}

QString measurementText(const std::optional<Flex>& value, const QString& unit)
{
    const QString none = u"—"_s;
    if (!value)
        return none;
    std::optional<double> number;
    switch (value->kind()) {
    case Flex::Kind::Int:
    case Flex::Kind::Double:
        number = value->doubleValue();
        break;
    case Flex::Kind::String:
        number = parseDecimalText(*value->text());
        break;
    // A true value counts as the number 1; false leaves the number unset and ends as the dash.
    case Flex::Kind::Bool:
        if (value->intValue() == 1)
            number = 1;
        break;
    case Flex::Kind::Null:
        break;
    }
    // Written as a negated comparison so that NaN, which compares false with everything, gives the
    // dash along with zero and negative numbers.
    if (!number || !(*number > 0))
        return none;
    // A whole number is printed without decimals: 180.0 with the unit cm becomes "180 cm".
    const auto whole = wholeInt64(*number);
    return (whole ? QString::number(*whole) : shortestDoubleText(*number)) + u' ' + unit;
}

// Takes the first letter of each name that is present, so "ana" and "pop" give "AP" and a single
// name gives one letter. With no profile or no usable name the figure stands in.
QString initials(const std::optional<FlexMap>& profile)
{
    QString out;
    for (const auto& key : {u"first_name"_s, u"last_name"_s}) {
        if (!profile)
            break;
        const auto it = profile->constFind(key);
        if (it == profile->cend())
            continue;
        const QString text = it->text().value_or(QString());
        if (text.isEmpty())
            continue;
        // One user-perceived letter: a surrogate pair stays whole.
        out += text.left(text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1);
    }
    out = out.toUpper();
    return out.isEmpty() ? u"👤"_s : out;
}

// With both parts missing the text is "— (1)".
QString appVersionText(const std::optional<QString>& shortVersion, const std::optional<QString>& build)
{
    return shortVersion.value_or(u"—"_s) + u" ("_s + build.value_or(u"1"_s) + u')';
}

// Height, gender, objective and the rest sound have a row whatever the profile holds; date of
// birth and phone get one only when they have text. An absent height is passed on as no value and
// shows as a dash.
QList<LabeledValue> personalDataRows(const FlexMap& profile, bool audioRest)
{
    const auto text = [&](const QString& key) -> std::optional<QString> {
        const auto it = profile.constFind(key);
        return it == profile.cend() ? std::nullopt : it->text();
    };
    const auto height = profile.constFind(u"height"_s);
    QList<LabeledValue> rows{
        {localized(u"Înălțime"_s), measurementText(height == profile.cend() ? std::nullopt : std::optional<Flex>(*height), u"cm"_s)},
        {localized(u"Gen"_s), genderLabel(text(u"gender"_s))},
        {localized(u"Obiectiv"_s), objectiveLabel(text(u"objective"_s))},
    };
    if (const auto dob = text(u"date_of_birth"_s); dob && !dob->isEmpty())
        rows.append({localized(u"Data nașterii"_s), displayDate(dob)});
    if (const auto phone = text(u"phone"_s); phone && !phone->isEmpty())
        rows.append({localized(u"Telefon"_s), *phone});
    rows.append({localized(u"Sunet pauză"_s), audioRest ? localized(u"Activat"_s) : localized(u"Dezactivat"_s)});
    return rows;
}

// Cuts spaces and tabs at both ends and one trailing slash, so a text ending in two slashes keeps
// one. A usable http or https address comes back as QUrl writes it; anything else comes back as
// trimmed text, so that checkServerURL() can still say what is wrong with it.
QString normalizedServerURL(const QString& typed)
{
    qsizetype begin = 0;
    qsizetype end = typed.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(typed.at(begin)))
        ++begin;
    while (end > begin && blank(typed.at(end - 1)))
        --end;
    QString out = typed.mid(begin, end - begin);
    if (out.endsWith(u'/'))
        out.chop(1);
    const QUrl url(out, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (url.isValid() && !url.host().isEmpty() && (scheme == u"http"_s || scheme == u"https"_s))
        return url.toString();
    return out;
}

namespace {

// Whether the address names a port outside 1-65535 (QUrl only says it is invalid).
bool hasPortOutOfRange(QStringView address)
{
    // The port is read from the text itself. Only the part between "://" and the first slash,
    // question mark or hash counts, as a colon further on belongs to the path or query.
    const qsizetype schemeEnd = address.indexOf(u"://");
    if (schemeEnd < 0)
        return false;
    QStringView authority = address.mid(schemeEnd + 3);
    for (qsizetype i = 0; i < authority.size(); ++i) {
        if (authority[i] == u'/' || authority[i] == u'?' || authority[i] == u'#') {
            authority = authority.first(i);
            break;
        }
    }
    // User information may contain a colon of its own, so everything up to the last @ is dropped
    // before the port is searched.
    authority = authority.mid(authority.lastIndexOf(u'@') + 1);
    const qsizetype bracket = authority.lastIndexOf(u']');
    const qsizetype colon = authority.lastIndexOf(u':');
    // Colons inside brackets belong to an IPv6 address: "[::1]" has no port, while "[::1]:70000"
    // has its last colon after the bracket and gives 70000. An opening bracket that is not closed
    // is not read as having a port either.
    if (colon < 0 || colon < bracket || (bracket < 0 && authority.startsWith(u'[')))
        return false;
    QStringView port = authority.mid(colon + 1);
    if (port.isEmpty())
        return false;
    // A port that is not all digits is no range error; false leaves it to the validity check in
    // checkServerURL().
    for (QChar c : port)
        if (c < u'0' || c > u'9')
            return false;
    // Leading zeros do not count towards the length: "00080" becomes "80", and "000" becomes "0",
    // which is out of range. The length test comes first, so toInt() sees five digits at most and
    // cannot overflow.
    while (port.size() > 1 && port.front() == u'0')
        port = port.mid(1);
    return port.size() > 5 || port.toInt() < 1 || port.toInt() > 65535;
}

} // namespace

// The order of the tests decides which answer an address with several problems gets. The port
// comes before validity because QUrl rejects a port that is too large, and the user would
// otherwise read the general text for an invalid address. Credentials are refused for https as
// well, before encryption is considered.
ServerURLCheck checkServerURL(const QString& normalized)
{
    if (normalized.isEmpty())
        return ServerURLCheck::Empty;
    const QUrl url(normalized, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if ((scheme == u"http"_s || scheme == u"https"_s) && hasPortOutOfRange(normalized))
        return ServerURLCheck::BadPort;
    if (!url.isValid() || (scheme != u"http"_s && scheme != u"https"_s) || url.host().isEmpty())
        return ServerURLCheck::Invalid;
    if (!url.userInfo().isEmpty())
        return ServerURLCheck::Credentials;
    // Plain http to this machine passes without a question. For another host isSecureAddress()
    // decides between asking for confirmation and refusing.
    if (scheme == u"http"_s && !isLoopbackHost(url.host()))
        return isSecureAddress(url) ? ServerURLCheck::NeedsConfirmation : ServerURLCheck::Unencrypted;
    return ServerURLCheck::Accepted;
}

bool originChanges(const QString& from, const QString& to)
{
    return !sameServer(from, to);
}

QString insecureServerQuestion()
{
    return localized(u"Adresa folosește http fără criptare: parola și datele tale ar circula necriptate până la server. Continui?"_s);
}

QString unencryptedServerText()
{
    return localized(u"Adresa trebuie să folosească https: pe http, parola și datele tale ar circula necriptate."_s);
}

QString invalidServerText()
{
    return localized(u"Adresa trebuie să înceapă cu http:// sau https:// și să conțină un server."_s);
}

QString badPortText()
{
    return localized(u"Portul trebuie să fie un număr între 1 și 65535."_s);
}

QString credentialsInAddressText()
{
    return localized(u"Adresa nu poate conține un nume de utilizator sau o parolă."_s);
}

// Empty, NeedsConfirmation and Accepted are not refusals and give an empty text. They are listed
// instead of a default, so a compiler that warns about unhandled enum values points here when one
// is added.
QString serverRefusalText(ServerURLCheck check)
{
    switch (check) {
    case ServerURLCheck::Invalid:
        return invalidServerText();
    case ServerURLCheck::BadPort:
        return badPortText();
    case ServerURLCheck::Credentials:
        return credentialsInAddressText();
    case ServerURLCheck::Unencrypted:
        return unencryptedServerText();
    case ServerURLCheck::Empty:
    case ServerURLCheck::NeedsConfirmation:
    case ServerURLCheck::Accepted:
        break;
    }
    return {};
}

// The two parts are joined as they are, so the slash between them has to come from one of them.
std::optional<QUrl> legalPageURL(const QString& baseURL, const QString& page)
{
    const QUrl url(baseURL + page, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http"_s && scheme != u"https"_s))
        return std::nullopt;
    return url;
}

QString exportFileName(const QDate& day)
{
    // Gregorian ASCII digits whatever the locale.
    return u"zentrel-date-export-"_s + day.toString(u"yyyy-MM-dd"_s) + u".json"_s;
}

// Only names the folder; the caller has to create it before writing.
QString exportDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + u"/exports"_s;
}

// Fields that the profile lacks keep the defaults of ProfileForm, apart from the names and the
// phone, which become empty. A height that is zero, negative or not a number is left out, so the
// field does not show a 0.
ProfileForm prefilledForm(const std::optional<FlexMap>& profile, bool audioRest)
{
    ProfileForm f;
    f.audioRest = audioRest;
    if (!profile)
        return f;
    const auto text = [&](const QString& key) -> std::optional<QString> {
        const auto it = profile->constFind(key);
        return it == profile->cend() ? std::nullopt : it->text();
    };
    f.firstName = text(u"first_name"_s).value_or(QString());
    f.lastName = text(u"last_name"_s).value_or(QString());
    f.phone = text(u"phone"_s).value_or(QString());
    if (const auto h = profile->constFind(u"height"_s); h != profile->cend()) {
        if (const auto cm = h->doubleValue(); cm && *cm > 0)
            f.height = formatDecimal(*cm);
    }
    // An empty text is the service's value too: only a missing or null one takes the default.
    if (const auto g = text(u"gender"_s))
        f.gender = *g;
    if (const auto o = text(u"objective"_s))
        f.objective = *o;
    // A value that is present but has no integer reading counts as 0 and turns the switch off;
    // only a missing key keeps the default.
    if (const auto v = profile->constFind(u"solo_visible_to_trainer"_s); v != profile->cend())
        f.soloVisible = v->intValue().value_or(0) != 0;
    // A date that cannot be parsed leaves dateOfBirth as it was.
    if (const auto dob = text(u"date_of_birth"_s)) {
        if (const auto d = Formatters::dayDate(*dob))
            f.dateOfBirth = d;
    }
    return f;
}

// An empty field means 0, which measurementText() shows as a dash and prefilledForm() leaves out
// again. A comma is taken as the decimal separator, so "180,5" is parsed as "180.5"; no value
// means the text is not a number.
std::optional<double> heightValue(const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return 0.0;
    QString dotted = text;
    dotted.replace(u',', u'.');
    return parseDecimalText(dotted);
}

// A height that cannot be read holds back the whole update, not just that field. Otherwise each
// field is sent, changed or not: a cleared text or an unset date goes as an empty string, and the
// two switches go as 1 or 0.
std::optional<QJsonObject> profileUpdateBody(const ProfileForm& f)
{
    const auto height = heightValue(f.height);
    if (!height)
        return std::nullopt;
    return QJsonObject{
        {u"first_name"_s, trimmedBlanks(f.firstName).toString()},
        {u"last_name"_s, trimmedBlanks(f.lastName).toString()},
        {u"phone"_s, trimmedBlanks(f.phone).toString()},
        {u"height"_s, *height},
        {u"gender"_s, f.gender},
        {u"objective"_s, f.objective},
        {u"audio_rest"_s, f.audioRest ? 1 : 0},
        {u"date_of_birth"_s, f.dateOfBirth ? f.dateOfBirth->toString(u"yyyy-MM-dd"_s) : QString()},
        {u"solo_visible_to_trainer"_s, f.soloVisible ? 1 : 0},
    };
}

// In each option the first text is the value that the form holds and profileUpdateBody() sends,
// the second the label in the interface language. Changing the first changes what is sent.
QList<Option> genderOptions()
{
    return {{u"MALE"_s, localized(u"Masculin"_s)}, {u"FEMALE"_s, localized(u"Feminin"_s)}, {u"OTHER"_s, localized(u"Altul"_s)}};
}

QList<Option> objectiveOptions()
{
    return {{u"MUSCLE_GAIN"_s, localized(u"Masă musculară"_s)},
            {u"FAT_LOSS"_s, localized(u"Slăbire"_s)},
            {u"MAINTENANCE"_s, localized(u"Menținere"_s)},
            {u"STRENGTH"_s, localized(u"Forță"_s)},
            {u"GENERAL_FITNESS"_s, localized(u"Fitness general"_s)}};
}

// These labels do not go through localized(), so they read the same in each interface language.
QList<Option> feedbackCategories()
{
    return {{u"SUGESTIE"_s, u"Sugestie"_s}, {u"PROBLEMA"_s, u"Problemă"_s}, {u"BUG"_s, u"Bug"_s}, {u"ALTELEVA"_s, u"Altceva"_s}};
}

} // namespace ztl::profile
