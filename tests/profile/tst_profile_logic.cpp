/*
 * Checks the rules behind the profile screen without a window or a server: which sections show,
 * how stored values read as text, and how typed text becomes what is saved. Profiles are written
 * as JSON, turned into a FlexMap by one helper and handed to the functions under test. Table tests
 * come in pairs, a data slot filling rows and the slot of the same name reading one row per run.
 * The preferences object is shared by the whole class and gets Romanian as its language before the
 * first test, because the expected texts are Romanian.
 */
#include "platform/preference_keys.h"
#include "profile/profile_logic.h"
#include "profile/profile_operations.h"
#include "support/test_support.h"

#include <QJsonDocument>
#include <QtTest>

using namespace ztl;
using namespace ztl::profile;
using namespace Qt::StringLiterals;

// QTest keeps each table cell in a QVariant, so a type used as a column must be known to the
// meta-type system. Without these declarations the addColumn and QFETCH calls for these types do
// not compile.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<QDate>)
Q_DECLARE_METATYPE(std::optional<ztl::Flex>)
Q_DECLARE_METATYPE(ztl::profile::ServerURLCheck)

namespace {

// Parses the text, takes its top-level object and decodes that. The decoded result is dereferenced
// without a check, so pass only a JSON object that decodes. Text that is no object reaches the
// decoder as an empty object, since QJsonDocument::object() returns one then.
FlexMap flexMap(const char* json)
{
    return *decodeFlexMap(QJsonDocument::fromJson(json).object());
}

// Joins one word per section with blanks, so a whole list, order included, is compared as a single
// string that reads well when a test fails.
QString names(const QList<Section>& sections)
{
    // Indexed by the numeric value of Section, so the words must stand in the order of that enum.
    // A section added or moved there needs the same change here; a value past "app" would read
    // outside the array.
    static const char* const n[] = {"mode", "header", "health", "trainer", "partners", "data", "language",
                                    "feedback", "server", "account", "privacy", "app"};
    QStringList out;
    for (Section s : sections)
        out.append(QString::fromLatin1(n[int(s)]));
    return out.join(u' ');
}

} // namespace

// QTest runs each private slot as a test, except initTestCase, which runs once at the start, and
// the slots ending in _data, which run before their namesake and fill its table.
class TestProfileLogic : public QObject {
    Q_OBJECT

    test::ScopedPreferences prefs;

private slots:
    // The labels of the tables (gender, objective, dates) in Romanian under either locale.
    void initTestCase() { prefs->set(prefs::appLanguage, u"ro"_s); }

    // Each row gives the four facts that decide the list and the sections expected from them, in
    // the order they appear on the screen.
    void sections_data()
    {
        QTest::addColumn<std::optional<QString>>("role");
        QTest::addColumn<bool>("clientSide");
        QTest::addColumn<bool>("profilePresent");
        QTest::addColumn<bool>("canPersonal");
        QTest::addColumn<QString>("sections");
        QTest::newRow("ADMIN") << std::optional<QString>(u"ADMIN"_s) << false << true << false
                               << u"header language feedback account privacy app"_s;
        // Differs from the row above in canPersonal alone, and gains exactly one section, the mode
        // card at the top.
        QTest::newRow("ADMIN who may train for himself") << std::optional<QString>(u"ADMIN"_s) << false << true << true
                                                         << u"mode header language feedback account privacy app"_s;
        // Of all the rows, this is the one that shows the server section; the ADMIN rows go
        // without it.
        QTest::newRow("SUPERADMIN") << std::optional<QString>(u"SUPERADMIN"_s) << false << true << false
                                    << u"header language feedback server account privacy app"_s;
        QTest::newRow("CLIENT") << std::optional<QString>(u"CLIENT"_s) << true << true << false
                                << u"header health trainer partners data language feedback account privacy app"_s;
        // A client-side role that is not CLIENT loses the trainer section but keeps partners and
        // data. The mode card comes from canPersonal here too.
        QTest::newRow("SOLO (personal mode)") << std::optional<QString>(u"SOLO"_s) << true << true << true
                                              << u"mode header health partners data language feedback account privacy app"_s;
        // With no profile, partners and data disappear while health stays, so health depends on
        // being client-side and not on the profile.
        QTest::newRow("client-side without a profile") << std::optional<QString>(u"SOLO"_s) << true << false << false
                                                       << u"header health language feedback account privacy app"_s;
        // A missing role gives the same list as a plain ADMIN, with nothing client-side in it.
        QTest::newRow("no role") << std::optional<QString>() << false << false << false
                                 << u"header language feedback account privacy app"_s;
    }
    void sections()
    {
        QFETCH(std::optional<QString>, role);
        QFETCH(bool, clientSide);
        QFETCH(bool, profilePresent);
        QFETCH(bool, canPersonal);
        QFETCH(QString, sections);
        // The braces fill the argument by position. Three of the four members are flags, so two of
        // them swapped would still compile and only some rows would notice.
        QCOMPARE(names(visibleSections({role, clientSide, profilePresent, canPersonal})), sections);
    }

    // The argument says whether personal mode is on. The header names the current state and the
    // button the switch away from it.
    void modeCard()
    {
        QCOMPARE(modeCardTexts(false).header, u"Antrenează-te pentru tine"_s);
        QCOMPARE(modeCardTexts(false).button, u"Pornește modul personal"_s);
        QCOMPARE(modeCardTexts(true).header, u"Mod personal activ"_s);
        QCOMPARE(modeCardTexts(true).button, u"Înapoi la modul antrenor"_s);
    }

    void measurement_data()
    {
        QTest::addColumn<QByteArray>("json"); // {"h": ...}; "-" for a missing key
        QTest::addColumn<QString>("text");
        QTest::newRow("180") << QByteArray(R"({"h":180})") << u"180 cm"_s;
        QTest::newRow("175.5") << QByteArray(R"({"h":175.5})") << u"175.5 cm"_s;
        QTest::newRow("text 180") << QByteArray(R"({"h":"180"})") << u"180 cm"_s;
        // A measurement read from the profile takes a point as its decimal mark, not a comma. The
        // form is more lenient: heightValue further down reads "1,5" as 1.5.
        QTest::newRow("text with a comma") << QByteArray(R"({"h":"180,5"})") << u"—"_s;
        QTest::newRow("text with a blank") << QByteArray(R"({"h":" 180"})") << u"—"_s;
        // A boolean is read as a number: true becomes 1 and shows as a measurement, while false in
        // the next row becomes 0 and shows the dash like the number 0.
        QTest::newRow("true") << QByteArray(R"({"h":true})") << u"1 cm"_s;
        QTest::newRow("false") << QByteArray(R"({"h":false})") << u"—"_s;
        QTest::newRow("0") << QByteArray(R"({"h":0})") << u"—"_s;
        QTest::newRow("negative") << QByteArray(R"({"h":-4})") << u"—"_s;
        QTest::newRow("null") << QByteArray(R"({"h":null})") << u"—"_s;
        QTest::newRow("missing") << QByteArray("-") << u"—"_s;
    }
    void measurement()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        // Stays without a value for "-", so an absent key is tested apart from a key that holds
        // null. Both end as the dash.
        std::optional<Flex> value;
        if (json != "-")
            value = flexMap(json.constData()).value(u"h"_s);
        QCOMPARE(measurementText(value, u"cm"_s), text);
    }

    void initials_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("letters");
        QTest::newRow("ana pop") << QByteArray(R"({"first_name":"ana","last_name":"pop"})") << u"AP"_s;
        // The letter is made a capital beyond ASCII too, and a missing last name leaves one letter
        // instead of a gap.
        QTest::newRow("first only") << QByteArray(R"({"first_name":"ștefan"})") << u"Ș"_s;
        // An empty text and a null both count as no name; with neither name left, the figure
        // stands in for the letters.
        QTest::newRow("both empty") << QByteArray(R"({"first_name":"","last_name":null})") << u"👤"_s;
        QTest::newRow("none") << QByteArray("{}") << u"👤"_s;
    }
    void initials()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, letters);
        // The namespace must be written out: inside this class the plain name means the test slot,
        // which hides the function.
        QCOMPARE(profile::initials(flexMap(json.constData())), letters);
        QCOMPARE(profile::initials(std::nullopt), u"👤"_s);
    }

    // The two parts fall back separately: a missing build number reads as 1, a missing version as
    // a dash.
    void appVersion()
    {
        QCOMPARE(appVersionText(u"2.3"_s, u"41"_s), u"2.3 (41)"_s);
        QCOMPARE(appVersionText(u"2.3"_s, std::nullopt), u"2.3 (1)"_s);
        QCOMPARE(appVersionText(std::nullopt, std::nullopt), u"— (1)"_s);
    }

    void personalData_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("audio");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("everything")
            << QByteArray(R"({"height":"181","gender":"FEMALE","objective":"STRENGTH","date_of_birth":"1990-05-17","phone":"0722 000 111"})")
            << true << QStringList{u"Înălțime=181 cm"_s, u"Gen=Feminin"_s, u"Obiectiv=Forță"_s, u"Data nașterii=17 mai 1990"_s,
                                   u"Telefon=0722 000 111"_s, u"Sunet pauză=Activat"_s};
        // An empty birth date or phone drops its row, while a missing height, gender or objective
        // keeps its row with a dash. The result has four rows instead of six.
        QTest::newRow("empty day of birth and phone: no rows")
            << QByteArray(R"({"date_of_birth":"","phone":""})") << false
            << QStringList{u"Înălțime=—"_s, u"Gen=—"_s, u"Obiectiv=—"_s, u"Sunet pauză=Dezactivat"_s};
        // The text is not empty, so the row stays, but it is no date, so the value is a dash.
        // Compare the row above, where the empty text removes the row.
        QTest::newRow("an unreadable day of birth shows —")
            << QByteArray(R"({"date_of_birth":"ieri"})") << true
            << QStringList{u"Înălțime=—"_s, u"Gen=—"_s, u"Obiectiv=—"_s, u"Data nașterii=—"_s, u"Sunet pauză=Activat"_s};
    }
    void personalData()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, audio);
        QFETCH(QStringList, rows);
        QStringList shown;
        // Each row is flattened to "label=value", so one comparison covers labels, values, order
        // and the number of rows.
        for (const LabeledValue& r : personalDataRows(flexMap(json.constData()), audio))
            shown.append(r.label + u'=' + r.value);
        QCOMPARE(shown, rows);
    }

    // "saved" is what the typed text must become, and "check" is the verdict on that saved form,
    // not on the raw text.
    void serverURL_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<ServerURLCheck>("check");
        // The blanks must go first: the slash counts as the trailing one only after the blank and
        // tab behind it are removed.
        QTest::newRow("blanks, tabs and one slash") << u" \thttps://api.zentrel.ro/zentrel/ \t"_s << u"https://api.zentrel.ro/zentrel"_s
                                                    << ServerURLCheck::Accepted;
        // Only one slash is removed, so two typed at the end leave one.
        QTest::newRow("two slashes keep one") << u"https://api.zentrel.ro//"_s << u"https://api.zentrel.ro/"_s << ServerURLCheck::Accepted;
        QTest::newRow("blanks only") << u"   "_s << QString() << ServerURLCheck::Empty;
        QTest::newRow("loopback over http") << u"http://127.0.0.1:8765"_s << u"http://127.0.0.1:8765"_s << ServerURLCheck::Accepted;
        QTest::newRow("another host over http") << u"http://192.168.1.20/zentrel"_s << u"http://192.168.1.20/zentrel"_s
                                                << ServerURLCheck::Unencrypted;
        // The part after the bar is not address text. The test below cuts it off and takes it as
        // the sign to allow plain http for this row, which turns the refusal of the row above into
        // a question.
        QTest::newRow("another host over http, a test server allowed")
            << u"http://192.168.1.20/zentrel|insecure"_s << u"http://192.168.1.20/zentrel"_s << ServerURLCheck::NeedsConfirmation;
        QTest::newRow("no scheme") << u"api.zentrel.ro"_s << u"api.zentrel.ro"_s << ServerURLCheck::Invalid;
        QTest::newRow("another scheme") << u"ftp://api.zentrel.ro"_s << u"ftp://api.zentrel.ro"_s << ServerURLCheck::Invalid;
        QTest::newRow("no host") << u"https:///zentrel"_s << u"https:///zentrel"_s << ServerURLCheck::Invalid;
        // Trimming works on the ends only. A line break inside the text survives normalization,
        // and the check then refuses it.
        QTest::newRow("inner newline kept") << u"https://a\n.ro"_s << u"https://a\n.ro"_s << ServerURLCheck::Invalid;
        // Scheme and host are put in small letters, since case does not matter there. The path
        // keeps its capitals, because a server may tell "Zentrel" and "zentrel" apart.
        QTest::newRow("scheme and host in capitals") << u"HTTPS://Api.Zentrel.RO/Zentrel/"_s << u"https://api.zentrel.ro/Zentrel"_s
                                                     << ServerURLCheck::Accepted;
        QTest::newRow("loopback in capitals") << u"HTTP://LocalHost:8765"_s << u"http://localhost:8765"_s << ServerURLCheck::Accepted;
        // A bad port is left as typed by the normalization, so the check can name it by its own
        // verdict instead of calling the whole address invalid. The range accepted ends at 65535,
        // and 0 is outside it.
        QTest::newRow("port past 65535") << u"https://api.zentrel.ro:99999/zentrel"_s << u"https://api.zentrel.ro:99999/zentrel"_s
                                         << ServerURLCheck::BadPort;
        QTest::newRow("port 0") << u"https://api.zentrel.ro:0"_s << u"https://api.zentrel.ro:0"_s << ServerURLCheck::BadPort;
        // The host itself holds colons here, so the port has to be found after the closing
        // bracket.
        QTest::newRow("port past 65535 on an IPv6 host") << u"https://[::1]:70000"_s << u"https://[::1]:70000"_s
                                                         << ServerURLCheck::BadPort;
        QTest::newRow("highest port") << u"https://api.zentrel.ro:65535"_s << u"https://api.zentrel.ro:65535"_s
                                      << ServerURLCheck::Accepted;
        QTest::newRow("port of letters") << u"https://api.zentrel.ro:abc"_s << u"https://api.zentrel.ro:abc"_s << ServerURLCheck::Invalid;
        QTest::newRow("user and password") << u"https://user:pw@api.zentrel.ro"_s << u"https://user:pw@api.zentrel.ro"_s
                                           << ServerURLCheck::Credentials;
        QTest::newRow("user alone") << u"https://user@api.zentrel.ro"_s << u"https://user@api.zentrel.ro"_s << ServerURLCheck::Credentials;
        // An @ after the host belongs to the path and is no sign of a user name.
        QTest::newRow("an @ in the path") << u"https://api.zentrel.ro/a@b"_s << u"https://api.zentrel.ro/a@b"_s << ServerURLCheck::Accepted;
    }
    void serverURL()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QFETCH(ServerURLCheck, check);
        // "|insecure": typed while the web client may send plain http anywhere.
        const bool allowed = typed.endsWith(u"|insecure"_s);
        if (allowed) {
            // The marker "|insecure" is 9 characters long: the bar and eight letters. It has to go
            // before the address is normalized.
            typed.chop(9);
            qputenv("ZTL_ALLOW_INSECURE_HTTP", "1");
        }
        QCOMPARE(normalizedServerURL(typed), saved);
        // The expected text is passed on, and the line above has already shown it equals the
        // normalized one. The variable must be set by now, since the verdict depends on it.
        QCOMPARE(checkServerURL(saved), check);
        qunsetenv("ZTL_ALLOW_INSECURE_HTTP");
    }

    // Two addresses share an origin when scheme, host and port agree. The path has no part in it.
    void origins_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("changes");
        QTest::newRow("another path") << u"https://a.ro/zentrel"_s << u"https://a.ro/v2"_s << false;
        // A port left out counts as the scheme's default, so https with no port and https with 443
        // are the same origin.
        QTest::newRow("explicit default port") << u"https://a.ro"_s << u"https://a.ro:443/x"_s << false;
        QTest::newRow("host letter case") << u"https://A.ro"_s << u"https://a.ro"_s << false;
        QTest::newRow("another host") << u"https://a.ro"_s << u"https://b.ro"_s << true;
        QTest::newRow("another port") << u"http://127.0.0.1:8765"_s << u"http://127.0.0.1:8766"_s << true;
        QTest::newRow("another scheme") << u"http://a.ro"_s << u"https://a.ro"_s << true;
    }
    void origins()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, changes);
        QCOMPARE(originChanges(from, to), changes);
    }

    void legalPages()
    {
        // The page is added behind the path of the server address; that path is not replaced by
        // it.
        QCOMPARE(legalPageURL(u"https://api.zentrel.ro/zentrel"_s, u"/terms.php"_s),
                 std::optional<QUrl>(QUrl(u"https://api.zentrel.ro/zentrel/terms.php"_s)));
        QCOMPARE(legalPageURL(u"https://api.zentrel.ro/zentrel"_s, u"/privacy.php"_s)->toString(),
                 u"https://api.zentrel.ro/zentrel/privacy.php"_s);
        // An address that is not a web address gives no page at all, and neither does an empty
        // one, so there is nothing to hand to a browser.
        QVERIFY(!legalPageURL(u"javascript:alert(1)//"_s, u"/terms.php"_s));
        QVERIFY(!legalPageURL(u"file:///etc"_s, u"/terms.php"_s));
        QVERIFY(!legalPageURL(QString(), u"/terms.php"_s));
    }

    // Month and day are padded to two digits, so 3 March 2025 gives 2025-03-03 and the names sort
    // by day.
    void exportName()
    {
        QCOMPARE(exportFileName(QDate(2025, 3, 3)), u"zentrel-date-export-2025-03-03.json"_s);
    }

    // Trimmed, then read; a text that is no number is refused instead of sending 0.
    void height_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<double>>("value");
        // An empty field is a valid answer and means 0. This differs from text that cannot be
        // read, which gives no value.
        QTest::newRow("empty: 0") << QString() << std::optional<double>(0);
        QTest::newRow("180") << u"180"_s << std::optional<double>(180);
        QTest::newRow("a stray blank") << u"180 "_s << std::optional<double>(180);
        QTest::newRow("decimal comma") << u"1,5"_s << std::optional<double>(1.5);
        QTest::newRow("with the unit") << u"180cm"_s << std::optional<double>();
        QTest::newRow("letters") << u"înalt"_s << std::optional<double>();
    }
    void height()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<double>, value);
        QCOMPARE(heightValue(typed), value);
        ProfileForm form;
        form.height = typed;
        // A form with an unreadable height yields no body at all, so the refusal reaches the
        // request and does not stop at the field.
        QCOMPARE(profileUpdateBody(form).has_value(), value.has_value());
    }

    void updateBody()
    {
        ProfileForm form;
        form.firstName = u"  Ana\t"_s;
        // The line break at the end is kept in the expected body below, whereas the blanks and the
        // tab around the first name go: trimming here takes blanks and tabs, not line breaks.
        form.lastName = u"Pop\n"_s;
        form.phone = u" 0722 "_s;
        form.height = u"168,5"_s;
        // A gender code that is none of the usual ones goes out unchanged, so saving does not
        // replace it with another.
        form.gender = u"ALTCEVA"_s;
        form.objective = u"STRENGTH"_s;
        form.audioRest = false;
        form.soloVisible = true;
        form.dateOfBirth = QDate(1990, 5, 17);
        const QJsonObject body = *profileUpdateBody(form);
        QCOMPARE(body.size(), 9);
        // QJsonObject keeps its keys sorted, so the compact text is the same on each run and can
        // be compared byte for byte. It also pins the types: both switches go out as 0 or 1, and
        // "168,5" as the number 168.5.
        QCOMPARE(QJsonDocument(body).toJson(QJsonDocument::Compact),
                 QByteArray(R"({"audio_rest":0,"date_of_birth":"1990-05-17","first_name":"Ana","gender":"ALTCEVA","height":168.5,)"
                            R"("last_name":"Pop\n","objective":"STRENGTH","phone":"0722","solo_visible_to_trainer":1})"));
        // Without a birth date the key is still sent, holding an empty text, so the body keeps its
        // nine keys.
        form.dateOfBirth.reset();
        QCOMPARE(profileUpdateBody(form)->value(u"date_of_birth"_s), QJsonValue(u""_s));
    }

    void prefill()
    {
        // The two switches come in different types on purpose, a number 0 and a text "1"; both
        // must be read.
        const FlexMap p = flexMap(R"({"first_name":"Ana","height":168,"gender":"FEMALE","objective":"STRENGTH","audio_rest":0,)"
                                  R"("solo_visible_to_trainer":"1","date_of_birth":"1990-05-17"})");
        const ProfileForm f = prefilledForm(p, false);
        QCOMPARE(f.firstName, u"Ana"_s);
        QCOMPARE(f.height, u"168"_s);
        QCOMPARE(f.gender, u"FEMALE"_s);
        QCOMPARE(f.objective, u"STRENGTH"_s);
        QCOMPARE(f.audioRest, false);
        QCOMPARE(f.soloVisible, true);
        QCOMPARE(f.dateOfBirth, std::optional<QDate>(QDate(1990, 5, 17)));
        // A stored height of 0 opens as an empty field, and an empty field is read back as 0. An
        // unreadable date gives none. A missing gender opens as MALE, but a missing objective
        // stays empty.
        const ProfileForm empty = prefilledForm(flexMap(R"({"height":0,"date_of_birth":"mai"})"), true);
        QCOMPARE(empty.height, QString());
        QCOMPARE(empty.gender, u"MALE"_s);
        QCOMPARE(empty.objective, QString());
        QVERIFY(!empty.dateOfBirth);
    }

    // Each reading of the service's value: the switch on for any whole number but 0, an empty
    // code kept, a birth date only when the whole text is a day.
    void prefillReadings_data()
    {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<bool>("soloVisible");
        QTest::addColumn<QString>("gender");
        QTest::addColumn<QString>("objective");
        QTest::addColumn<std::optional<QDate>>("dateOfBirth");
        using D = std::optional<QDate>;
        const D may17(QDate(1990, 5, 17));
        // The plain literals are stored as QString by QTest's overload for char pointers, which is
        // what the gender and objective columns need.
        QTest::newRow("solo 1") << QByteArray(R"({"solo_visible_to_trainer":1})") << true << "MALE" << "" << D();
        QTest::newRow("solo 2") << QByteArray(R"({"solo_visible_to_trainer":2})") << true << "MALE" << "" << D();
        QTest::newRow("solo -1") << QByteArray(R"({"solo_visible_to_trainer":-1})") << true << "MALE" << "" << D();
        QTest::newRow("solo text 3") << QByteArray(R"({"solo_visible_to_trainer":"3"})") << true << "MALE" << "" << D();
        QTest::newRow("solo true") << QByteArray(R"({"solo_visible_to_trainer":true})") << true << "MALE" << "" << D();
        QTest::newRow("solo 0") << QByteArray(R"({"solo_visible_to_trainer":0})") << false << "MALE" << "" << D();
        QTest::newRow("solo text 0") << QByteArray(R"({"solo_visible_to_trainer":"0"})") << false << "MALE" << "" << D();
        // Text that holds no number leaves the switch off, although the text is not empty.
        QTest::newRow("solo letters") << QByteArray(R"({"solo_visible_to_trainer":"da"})") << false << "MALE" << "" << D();
        QTest::newRow("solo null") << QByteArray(R"({"solo_visible_to_trainer":null})") << false << "MALE" << "" << D();
        // An empty gender is kept as it is, while the null in the next row falls back to MALE. For
        // the objective both end empty.
        QTest::newRow("empty codes kept") << QByteArray(R"({"gender":"","objective":""})") << false << "" << "" << D();
        QTest::newRow("null codes") << QByteArray(R"({"gender":null,"objective":null})") << false << "MALE" << "" << D();
        QTest::newRow("day") << QByteArray(R"({"date_of_birth":"1990-05-17"})") << false << "MALE" << "" << may17;
        // Only the ten characters of a day are accepted. A time behind it, or the single blank two
        // rows below, makes the date unset; no part of the text is cut off and used.
        QTest::newRow("date-time") << QByteArray(R"({"date_of_birth":"1990-05-17T08:00:00"})") << false << "MALE" << "" << D();
        QTest::newRow("day and time") << QByteArray(R"({"date_of_birth":"1990-05-17 08:00:00"})") << false << "MALE" << "" << D();
        QTest::newRow("day and blank") << QByteArray(R"({"date_of_birth":"1990-05-17 "})") << false << "MALE" << "" << D();
        // The form of the text is right but February has no 30th, so no date results and the day
        // is not moved into March.
        QTest::newRow("impossible day") << QByteArray(R"({"date_of_birth":"1990-02-30"})") << false << "MALE" << "" << D();
    }
    void prefillReadings()
    {
        QFETCH(QByteArray, profile);
        // The keys a row leaves out take their defaults, which is why most rows expect "MALE" and
        // an empty objective.
        const ProfileForm f = prefilledForm(flexMap(profile.constData()), true);
        QTEST(f.soloVisible, "soloVisible");
        QTEST(f.gender, "gender");
        QTEST(f.objective, "objective");
        QTEST(f.dateOfBirth, "dateOfBirth");
    }

    // The badge's count: the received invitations as the partners' screen decodes them.
    void receivedInvites_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<qint64>("count"); // -1: the reply fails
        QTest::newRow("empty reply") << QByteArray("{}") << qint64(0);
        QTest::newRow("null list") << QByteArray(R"({"received":null})") << qint64(0);
        QTest::newRow("two, other keys ignored")
            << QByteArray(R"({"received":[{"id":1,"from":"Ana"},{"id":2}],"remaining_today":3,"sent":"x"})") << qint64(2);
        // One bad entry fails the whole reply; the good one beside it is not counted alone.
        QTest::newRow("an invitation without id") << QByteArray(R"({"received":[{"id":1},{"from":"Ana"}]})") << qint64(-1);
        // The id must be a JSON number. A text that holds digits is not converted here, unlike the
        // profile's values.
        QTest::newRow("a text id") << QByteArray(R"({"received":[{"id":"7"}]})") << qint64(-1);
        QTest::newRow("not a list") << QByteArray(R"({"received":{"id":1}})") << qint64(-1);
        QTest::newRow("not an object") << QByteArray("[]") << qint64(-1);
    }
    void receivedInvites()
    {
        QFETCH(QByteArray, reply);
        QFETCH(qint64, count);
        // The decoder takes a QJsonValue, and a document holds either an object or an array, so
        // the right one is wrapped by hand. For "[]" that is an array value, which lets the
        // decoder itself refuse it.
        const auto decoded = ReceivedInvites::fromJson(QJsonDocument::fromJson(reply).isObject()
                                                           ? QJsonValue(QJsonDocument::fromJson(reply).object())
                                                           : QJsonValue(QJsonDocument::fromJson(reply).array()));
        QCOMPARE(decoded.has_value(), count >= 0);
        if (decoded)
            QCOMPARE(decoded->count, count);
    }
};

// Starts a QCoreApplication only, so the tests run without a display and must not create widgets.
// The moc output is included below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestProfileLogic)
#include "tst_profile_logic.moc"
