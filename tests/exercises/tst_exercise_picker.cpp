// The exercise picker, its list and rows: sections, search, strips and groups as plain
// functions; favourites and deletes against the local web service; picks through the widgets.
#include "api/api_client.h"
#include "api/auth_store.h"
#include "services/services.h"
#include "core/muscle_codes.h"
#include "services/rest_timer.h"
#include "exercises/exercise_picker_list.h"
#include "exercises/exercise_picker_view.h"
#include "exercises/exercise_row.h"
#include "exercises/muscle_art.h"
#include "platform/preference_keys.h"
#include "platform/secret_store.h"
#include "support/app_fixture.h"
#include "support/screen_reader.h"
#include "support/server/test_server.h"
#include "support/test_support.h"
#include "ui/alerts.h"
#include "ui/button_keys.h"
#include "ui/theme.h"
#include "ui/two_lines.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QScrollBar>
#include <QTextDocument>
#include <QAccessible>

#include <QtTest>

using namespace ztl;
using namespace Qt::StringLiterals;

// The gallery test uses Appearance as a column type, and test data travels by meta type. The macro
// has to stand at global scope, outside any namespace, and ahead of that use.
Q_DECLARE_METATYPE(ztl::Appearance)

namespace {

// A compact fixture: "id:field=value;field=value".
LibraryExercise ex(qint64 id, const QString& fields = {})
{
    // An exercise without a name field is called "Ex" and its id, so a search for "ex" finds it
    // and one for "2" finds exercise 2. "name=" replaces that with an empty name.
    LibraryExercise e;
    e.id = id;
    e.name = QString("Ex %1").arg(id);
    // Fields are cut at semicolons, so a value cannot contain one. Only the first equals sign
    // separates key from value. "used=" still assigns an empty value, which the section tests tell
    // apart from a field left out: the first counts as recent, the second does not.
    for (const QString& f : fields.split(';', Qt::SkipEmptyParts)) {
        const QString key = f.section('=', 0, 0), value = f.section('=', 1);
        if (key == "name") e.name = value;
        else if (key == "nameEn") e.nameEn = value;
        else if (key == "muscle") e.muscleGroup = value;
        else if (key == "user") e.userId = value.toLongLong();
        else if (key == "base") e.isBase = value.toLongLong();
        else if (key == "fav") e.isFavorite = value.toLongLong();
        else if (key == "used") e.lastUsedAt = value;
        else if (key == "count") e.usageCount = value.toLongLong();
        else if (key == "equip") e.equipmentName = value;
        else if (key == "equipText") e.equipmentText = value;
        else if (key == "image") e.imageURL = value;
        else qFatal("unknown fixture field %s", qPrintable(key));
    }
    return e;
}

// Each spec is cut at its first colon only, so times and web addresses survive: "2:used=2024-01-01
// 00:00:00" gives id 2 and keeps the whole time. A spec such as "3" has no fields and takes the
// defaults.
QList<LibraryExercise> list(const QStringList& specs)
{
    QList<LibraryExercise> out;
    for (const QString& s : specs)
        out.append(ex(s.section(':', 0, 0).toLongLong(), s.section(':', 1)));
    return out;
}

// The order of the list is kept, so comparing this text checks the sorting as well as the
// contents.
QString ids(const QList<LibraryExercise>& l)
{
    QStringList out;
    for (const auto& e : l)
        out.append(QString::number(e.id));
    return out.join(',');
}

// "Key:1,2|Key:3" of the sections by their untranslated title.
QString describe(const QList<PickerSection>& sections)
{
    // An empty section still appears, as its key and a colon with nothing after it, while a list
    // without sections gives an empty string. The two cases can therefore be told apart in an
    // expected value.
    QStringList out;
    for (const auto& s : sections)
        out.append(s.key + ':' + ids(s.items));
    return out.join('|');
}

} // namespace

// QtTest calls init and cleanup around every data row and not just around every test function, so
// each row starts the app anew and begins with an empty list of alerts.
class TestExercisePicker : public test::AppTestCase {
    Q_OBJECT

    QStringList alerts;

    // The body is captured by value because the handler runs later, when this function has
    // returned. The same reply is given to each request, so a test that needs a failure or a delay
    // asks the server for it separately.
    void handle(const QString& action, QByteArray body)
    {
        (*server)->addHandler(action, dev::Method::Post, dev::Access::Public, [body](dev::RequestContext&) {
            dev::Reply r;
            r.body = body;
            return r;
        });
    }

private slots:
    // Runs once, ahead of all tests. The gallery folder is made here because saving a picture does
    // not create folders; mkpath also succeeds when the folder is already there.
    void initTestCase()
    {
        test::startScreenReader();
        Theme::applyTo(*qobject_cast<QApplication*>(QCoreApplication::instance()));
        QVERIFY(QDir().mkpath(ZTL_GALLERY_DIR));
    }

    // The app has to be started first, since the preferences written next belong to it. The
    // language is fixed to Romanian because the expected texts are Romanian. The responder takes
    // the place of the person at an alert: it notes the title and answers 0, which confirms a
    // delete.
    void init()
    {
        startApp();
        prefs->set(prefs::appLanguage, QStringLiteral("ro"));
        alerts.clear();
        Alerts::setResponder([this](const QString& title, const QString&, const QList<AlertButton>&) {
            alerts.append(title);
            return 0;
        });
    }

    // The responder captures this object, so it is taken out before the app stops. QtTest calls
    // cleanup after a failed test too, so a forced appearance cannot leak into the next one.
    void cleanup()
    {
        Alerts::setResponder({});
        Theme::setForcedAppearance(std::nullopt);
        stopApp();
    }

    // --- Search ---

    void search_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("matches");
        // The rows from here cover folding on both sides: accents may be missing in the query or
        // in the stored name. Romanian s with a mark exists in Unicode with a comma below and with
        // a cedilla, and both must fold to a plain s.
        QTest::newRow("diacritics folded") << "name=Fandări" << "fandari" << true;
        QTest::newRow("query diacritics folded") << "name=Fandari" << "FANDĂRI" << true;
        QTest::newRow("comma-below s") << "name=Împins șezând" << "impins sezand" << true;
        QTest::newRow("cedilla s") << "name=Împins şezând" << "sezand" << true;
        QTest::newRow("muscle label") << "muscle=BACK" << "SPATE" << true;
        QTest::newRow("alias label") << "muscle=LEGS" << "picioare" << true;
        // Equipment is found by its translated label as well as by the stored English text. For
        // "Dumbbell, Bench" both "dumbbell, b" and the displayed "gantere + banca" match.
        QTest::newRow("equipment display") << "equip=Barbell" << "bara" << true;
        QTest::newRow("equipment as stored") << "equipText=Dumbbell, Bench" << "dumbbell, b" << true;
        QTest::newRow("equipment text display") << "equipText=Dumbbell, Bench" << "gantere + banca" << true;
        // The empty name replaces the default "Ex 1", so nothing is left that could match "ex".
        QTest::newRow("stored name not display name") << "name=" << "ex" << false;
        // A lone space is searched for as it stands and is not trimmed away: it misses "Fandari"
        // and finds "Fandari laterale".
        QTest::newRow("single space needs a space") << "name=Fandari" << " " << false;
        QTest::newRow("single space in name") << "name=Fandari laterale" << " " << true;
        // The end of one field and the start of the next must not form a match. If the name and
        // the equipment were simply run together, "fandaribench" would be found.
        QTest::newRow("no match across fields") << "name=Fandari;equip=Bench" << "fandaribench" << false;
        QTest::newRow("empty query") << "name=" << "" << true;
        // A row shows either name, by the language of the server's names: both are found.
        QTest::newRow("English name") << "name=Împins cu priză îngustă;nameEn=Close-Grip Press" << "press" << true;
        QTest::newRow("Romanian name beside it") << "name=Împins cu priză îngustă;nameEn=Close-Grip Press" << "împins" << true;
    }

    void search()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, query);
        QFETCH(bool, matches);
        const LibraryExercise e = ex(1, fixture);
        // The direct form and the prepared haystack have to agree on every row, so a list may use
        // either. Both expect a query already passed through searchFold; capitals and accents in
        // the query are dealt with there.
        QCOMPARE(matchesSearch(e, searchFold(query)), matches);
        QCOMPARE(matchesSearch(SearchHaystack::of(e), searchFold(query)), matches);
    }

    // The first argument is the search handed in from outside, the second the list's own field.
    // The outer one is used unless it is empty, and the result comes back folded, "Spate" as
    // "spate".
    void externalSearchWins()
    {
        QCOMPARE(activeQuery("Spate", "piept"), QString("spate"));
        QCOMPARE(activeQuery("", "Piept"), QString("piept"));
    }

    // --- Sections ---

    void sections_data()
    {
        QTest::addColumn<QStringList>("exercises");
        QTest::addColumn<QString>("overrides"); // "id=0,id=1"
        QTest::addColumn<bool>("personalOnly");
        QTest::addColumn<bool>("hideUnused");
        QTest::addColumn<QString>("expected");

        // Never used comes first, then the older date: 3 has none, 2 was used in May, 1 in June.
        QTest::newRow("favourites oldest use first, never used before all")
            << QStringList{"1:fav=1;used=2024-06-02 10:00:00", "2:fav=1;used=2024-05-02 10:00:00", "3:fav=1"}
            << "" << false << false << "★ Favorite:3,2,1";
        // Without dates the usage count decides, lowest first: 3 has no count and precedes 2 with
        // 2 uses and 1 with 9.
        QTest::newRow("favourites equal use by usage ascending")
            << QStringList{"1:fav=1;count=9", "2:fav=1;count=2", "3:fav=1"} << "" << false << false
            << "★ Favorite:3,2,1";
        // Exercise 1 qualifies twice, by its star and by its date, yet it is listed only once.
        // Favourites take an exercise before the recents do.
        QTest::newRow("starred and recent only under favourites")
            << QStringList{"1:fav=1;used=2024-06-01 10:00:00", "2:used=2024-05-01 10:00:00"} << "" << false << false
            << "★ Favorite:1|Recente:2";
        // An override beats the stored star in both directions. Exercise 1 is stored as starred
        // but "1=0" sends it to the defaults, and "2=1" lifts the unstarred 2 into the favourites.
        QTest::newRow("override false leaves favourites, override true joins")
            << QStringList{"1:fav=1;base=1", "2:fav=0;base=1"} << "1=0,2=1" << false << false
            << "★ Favorite:2|Implicite:1";
        // A last use that is present but empty still makes the exercise recent; it sorts behind
        // every real date.
        QTest::newRow("empty last use counts as recent, last")
            << QStringList{"1:used=", "2:used=2024-01-01 00:00:00"} << "" << false << false << "Recente:2,1";
        // Own exercises go by id, 4 before 9. Among the defaults the base ones lead, by falling
        // usage: 7 with 3 uses, then 6 with 1. The others follow in the same way, 8 with 9 uses
        // and 5 with 7. Usage thus sorts downwards here, opposite to the favourites.
        QTest::newRow("own by id, defaults base first then usage")
            << QStringList{"9:user=1", "4:user=1", "5:count=7", "6:base=1;count=1", "7:base=1;count=3", "8:count=9"}
            << "" << false << false << "Al tău:4,9|Implicite:7,6,8,5";
        // The switch affects the defaults alone. Exercise 1 has no uses and goes, 2 stays with its
        // two uses, while the star of 3 and the owner of 4 keep them although neither was ever
        // used.
        QTest::newRow("hide unused keeps used defaults only")
            << QStringList{"1:base=1", "2:base=1;count=2", "3:fav=1", "4:user=1"} << "" << false << true
            << "★ Favorite:3|Al tău:4|Implicite:2";
        // A count of 0 is treated like a missing count, so no default is left and the section's
        // title goes with them.
        QTest::newRow("hide unused without used defaults drops the section")
            << QStringList{"1:base=1", "2:base=1;count=0", "3:used=2024-01-01 00:00:00"} << "" << false << true
            << "Recente:3";
        // The personal list ignores star, date and the hide switch: 5 is starred and 3 was used,
        // but the order is simply 2, 3, 5 in one section.
        QTest::newRow("personal only by id ascending, switch ignored")
            << QStringList{"5:user=1;fav=1", "2:user=1", "3:user=1;used=2024-01-01 00:00:00"} << "" << true << true
            << "Exercițiile mele:2,3,5";
        QTest::newRow("personal only without exercises shows nothing")
            << QStringList{} << "" << true << false << "";
    }

    void sections()
    {
        QFETCH(QStringList, exercises);
        QFETCH(QString, overrides);
        QFETCH(bool, personalOnly);
        QFETCH(bool, hideUnused);
        QFETCH(QString, expected);
        FavoriteOverrides map;
        // Each pair is "id=0" or "id=1". An empty text leaves the map empty, and then the stored
        // stars decide.
        for (const QString& o : overrides.split(',', Qt::SkipEmptyParts))
            map.insert(o.section('=', 0, 0).toLongLong(), o.section('=', 1) == "1");
        // The work has two stages: the first sorts the exercises into sections, some of them
        // possibly empty, and the second drops what should not be shown. No query is passed here,
        // so the search plays no part in these rows.
        const auto sections = visiblePickerSections(pickerSections(list(exercises), personalOnly, {}, map), hideUnused);
        QCOMPARE(describe(sections), expected);
    }

    // Thirteen exercises have a last use but the recents hold ten. The newest ten, 12 down to 3,
    // stay there. The other three are not lost: 13 belongs to a user and goes to the own section,
    // 1 and 2 go to the defaults.
    void recentsBeyondTenGoToLaterSections()
    {
        QStringList specs;
        // The day is padded to two digits, so that the dates are well formed and sort correctly
        // even as text; unpadded, "2" would come after "10".
        for (int i = 1; i <= 12; ++i)
            specs.append(QString("%1:base=1;used=2024-01-%2 08:00:00").arg(i).arg(i, 2, 10, QChar('0')));
        specs.append("13:user=1;used=2023-12-01 08:00:00");
        const auto sections = pickerSections(list(specs), false, {}, {});
        QCOMPARE(describe(visiblePickerSections(sections, false)),
                 QString("Recente:12,11,10,9,8,7,6,5,4,3|Al tău:13|Implicite:1,2"));
    }

    void sectionsFilterBeforeSorting()
    {
        // Exercise 2 is starred but does not match, so the favourites must not show it. Exercise 3
        // matches without a star and lands in the defaults.
        const auto all = list({"1:name=Fandări;fav=1", "2:name=Genuflexiuni;fav=1", "3:name=Fandări laterale"});
        QCOMPARE(describe(visiblePickerSections(pickerSections(all, false, searchFold("FANDARI"), {}), false)),
                 QString("★ Favorite:1|Implicite:3"));
    }

    // --- The picker's derived lists ---

    void visibleAndGroups()
    {
        // An exercise is visible when it is a base exercise or has a user. That removes 2, with
        // base 0, and 3, with neither field. Exercise 10 stays although its user id is 0: having
        // the field is what counts, not its value.
        const auto all = list({"1:base=1;muscle=CHEST", "2:base=0;muscle=CHEST", "3:muscle=ABS", "4:base=1",
                               "5:base=1;muscle=ZZZ", "6:user=3;muscle=CHEST", "7:base=1;muscle=LEGS",
                               "8:base=1;muscle=CVADRICEPS", "9:base=1;muscle=CHEST", "10:user=0"});
        const auto visible = pickerVisibleExercises(all);
        QCOMPARE(ids(visible), QString("1,4,5,6,7,8,9,10"));
        QCOMPARE(ids(pickerVisibleExercises(visible)), ids(visible)); // all pass: the same list
        QCOMPARE(ids(pickerPersonalExercises(visible)), QString("6,10"));
        // The counts leave out personal exercises, so CHEST is 2 for 1 and 9, and the empty code
        // is 1 for exercise 4 alone. The unknown code ZZZ comes behind even the empty one.
        QStringList groups;
        for (const auto& [code, count] : pickerLibraryGroups(visible))
            groups.append(code + '=' + QString::number(count));
        // Personal exercises are not counted; the empty code after every listed one.
        QCOMPARE(groups, QStringList({"CHEST=2", "LEGS=1", "CVADRICEPS=1", "=1", "ZZZ=1"}));
        // The group's own list does include personal exercises. CHEST is counted as 2, yet opening
        // it shows three: 1, 6 and 9.
        QCOMPARE(ids(pickerGroupExercises(visible, "CHEST")), QString("1,6,9"));
        QCOMPARE(ids(pickerGroupExercises(visible, "")), QString("4,10"));
        // Sorting needs a strict order, so a code must not come before itself; the second check
        // holds this for the empty code.
        QVERIFY(ExercisePickerViewV2::groupOrderLess("LEGS", "CVADRICEPS", muscleGroupOrder()));
        QVERIFY(!ExercisePickerViewV2::groupOrderLess("", "", muscleGroupOrder()));
    }

    void strips()
    {
        // Thirteen starred exercises get one date each in February, one more than the favourites'
        // strip holds, so that the spill into the recents can be seen.
        QStringList specs;
        for (int i = 1; i <= 13; ++i)
            specs.append(QString("%1:base=1;fav=1;used=2024-02-%2 08:00:00").arg(i).arg(i, 2, 10, QChar('0')));
        specs.append("19:base=1;used=2024-03-01 08:00:00"); // the same date as 22, before it
        specs.append("20:base=1;fav=1");
        specs.append("21:base=1;used=");
        specs.append("22:base=1;used=2024-03-01 08:00:00");
        specs.append("23:fav=1;used=2025-01-01 00:00:00"); // not visible
        const auto visible = pickerVisibleExercises(list(specs));
        // The strip runs from the newest use to the oldest, opposite to the favourites' section,
        // and stops at 12. Exercise 1 with the oldest date falls off, and so does 20, starred but
        // never used. Exercise 23 has the newest date but was already filtered out as not visible.
        const auto favorites = pickerFavoriteStrip(visible);
        QCOMPARE(ids(favorites), QString("13,12,11,10,9,8,7,6,5,4,3,2"));
        // The 13th favourite shows among the recents; an empty date comes last; equal dates keep
        // the list's order.
        QCOMPARE(ids(pickerRecentStrip(visible, favorites)), QString("19,22,1,21"));
    }

    void searchActiveAndTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("active");
        QTest::newRow("empty") << "" << false;
        // Spaces and tabs do not make a search active, so the library stays on screen. A line
        // break does count, and blanks around a word do not matter.
        QTest::newRow("blanks and tabs") << " \t " << false;
        QTest::newRow("line break counts") << "\n" << true;
        QTest::newRow("word") << " a " << true;
    }

    void searchActiveAndTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, active);
        QCOMPARE(pickerSearchActive(text), active);
    }

    void rowTexts_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("subtitle");
        // Equipment is split at the commas, each part translated, and the parts joined with a
        // plus. A dash separates them from the muscle.
        QTest::newRow("muscle and equipment") << "muscle=CHEST;equip=Barbell, Bench" << "Piept – Bară + Bancă";
        QTest::newRow("equipment text when no name") << "muscle=BACK;equipText=Towel" << "Spate – Prosop";
        QTest::newRow("name wins over text") << "equip=Tire;equipText=Towel" << " – Anvelopă";
        // The dash stays even when there is no muscle before it, so the subtitle begins with a
        // blank.
        QTest::newRow("equipment only") << "equip=Sandbag" << " – Sandbag";
        QTest::newRow("neither") << "" << "";
        // The value consists of blank parts only, which must leave neither a plus nor a dash
        // behind the muscle.
        QTest::newRow("blank equipment") << "muscle=ABS;equip= , " << "Abdomen";
    }

    void rowTexts()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, subtitle);
        QCOMPARE(exerciseRowSubtitle(ex(1, fixture)), subtitle);
    }

    // A name too long for one line wraps at a word onto a second line before anything is cut,
    // so the variants' endings show; only the second line is elided, and beside the badge.
    void rowNameLines_data()
    {
        // The badge column is the width in pixels taken from the last line only. A name that fits
        // on one line has that line as its last, so "Plank" is measured against 200 - 40 = 160 in
        // the badge row.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("badge");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("lastEnds"); // how the last line ends
        QTest::newRow("fits") << "Plank" << 0 << 1 << "Plank";
        QTest::newRow("fits beside the badge") << "Plank" << 40 << 1 << "Plank";
        QTest::newRow("variant on the second line") << "Genuflexiuni bulgărești cu gantere" << 0 << 2 << "cu gantere";
        QTest::newRow("other variant") << "Genuflexiuni bulgărești cu haltera" << 0 << 2 << "cu haltera";
        QTest::newRow("longer than two lines")
            << "Genuflexiuni bulgărești cu gantere ținute lateral și piciorul din spate pe bancă" << 0 << 2 << "…";
        QTest::newRow("one word longer than a line") << "Supercalifragilisticexpialidociousnessandmore" << 0 << 2
                                                     << "more";
    }
    void rowNameLines()
    {
        QFETCH(QString, name);
        QFETCH(int, badge);
        QFETCH(int, lines);
        QFETCH(QString, lastEnds);
        const QFont font = Theme::font(TextStyle::Body, QFont::Medium);
        // The width is small enough for the long names to need two lines in the row's real font
        // and large enough for "Plank" to fit beside the badge.
        const int width = 200;
        const QStringList shown = ExerciseRowV2::nameLines(name, font, width, badge);
        QCOMPARE(shown.size(), lines);
        QVERIFY2(shown.constLast().endsWith(lastEnds), qPrintable(shown.join('|')));
        const QFontMetrics metrics(font);
        // The first of two lines may use the full width; the last one has to leave room for the
        // badge. The row passes only if the measured text fits, whatever the number of characters.
        for (qsizetype i = 0; i < shown.size(); ++i)
            QVERIFY(metrics.horizontalAdvance(shown[i]) <= (i + 1 == shown.size() ? width - badge : width));
        // When no ellipsis is expected, the lines together must hold the complete name. Blanks are
        // removed from both sides because the one at the line break is not kept in either line.
        if (!lastEnds.startsWith(u'…'))
            QCOMPARE(shown.join(QString()).remove(' '), QString(name).remove(' '));
        // The row's tooltip holds the whole name as text, whatever it looks like.
        ExercisePickerListModel model;
        // Row 0 is the section's title, so the exercise is at row 1. The name gets a literal "<b>"
        // to show that markup in a name is escaped: Qt must take the tooltip for rich text, and
        // its plain text must still end in "<b>".
        model.setSections({{"k", "T", {ex(1, "name=" + name + " <b>")}}}, {});
        const QString tip = model.index(1).data(Qt::ToolTipRole).toString();
        QVERIFY(Qt::mightBeRichText(tip));
        QTextDocument document;
        document.setHtml(tip);
        QCOMPARE(document.toPlainText(), name + " <b>");
    }

    void countTexts()
    {
        // One exercise takes the singular, twelve the plural.
        QCOMPARE(pickerCountText(1), QString("1 exercițiu"));
        QCOMPARE(pickerCountText(12), QString("12 exerciții"));
        QCOMPARE(pickerGroupTitle("BACK"), QString("Exerciții – Spate"));
    }

    void personalWarning()
    {
        // Only exercises without a user can raise the warning, so 2 is left out although it
        // matches. Four others match "fandari" but the text names the first three, in list order,
        // and leaves out 5. An empty query or one without matches gives no warning at all.
        const auto all = list({"1:name=Fandări", "2:name=Fandări laterale;user=1", "3:name=Fandări bulgărești",
                               "4:name=Fandări inverse", "5:name=Fandări cu săritură", "6:name=Genuflexiuni"});
        QCOMPARE(personalExerciseWarning(all, {}), std::nullopt);
        QCOMPARE(personalExerciseWarning(all, searchFold("zzz")), std::nullopt);
        QCOMPARE(personalExerciseWarning(all, searchFold("fandari")),
                 QString("Există exerciții implicite cu nume apropiat: Fandări, Fandări bulgărești, Fandări inverse. "
                         "Poți continua dacă e intenționat."));
    }

    void warmAddresses()
    {
        // The results keep the exercises' positions, with an empty entry where there is no
        // picture. "HTTP.jpg" merely begins like a web address; it is a relative path and gets the
        // host in front.
        QList<LibraryExercise> all = list({"1:image=uploads/exercises/a.jpg", "2:image=", "3", "4:image=https://cdn.example/b.png",
                                           "5:image=HTTP.jpg"});
        for (int i = 6; i <= 70; ++i)
            all.append(ex(i));
        // Seventy exercises go in and sixty entries come out. Entries without a picture use up
        // places too: 2 and 3 are among the sixty.
        const auto urls = warmImageAddresses(all, "http://h");
        QCOMPARE(urls.size(), 60);
        QCOMPARE(urls[0], std::optional<QUrl>(QUrl("http://h/uploads/exercises/a.jpg")));
        QCOMPARE(urls[1], std::nullopt);
        QCOMPARE(urls[2], std::nullopt);
        QCOMPARE(urls[3], std::optional<QUrl>(QUrl("https://cdn.example/b.png")));
        QCOMPARE(urls[4], std::optional<QUrl>(QUrl("http://h/HTTP.jpg")));
    }

    void rowHitAreasAndStar()
    {
        // The hit areas are computed from the row's rectangle alone, so no widget has to be shown.
        // A point outside the thumbnail, the info sign and the star, such as (120, 20), picks the
        // exercise; the click test further down relies on that same x.
        const QRect row(0, 0, 400, ExerciseRowV2::rowHeight);
        QCOMPARE(ExerciseRowV2::hitTest(row, ExerciseRowV2::thumbnailRect(row).center()), ExerciseRowV2::Hit::Preview);
        QCOMPARE(ExerciseRowV2::hitTest(row, ExerciseRowV2::infoRect(row).center()), ExerciseRowV2::Hit::Preview);
        QCOMPARE(ExerciseRowV2::hitTest(row, ExerciseRowV2::starRect(row).center()), ExerciseRowV2::Hit::Favorite);
        QCOMPARE(ExerciseRowV2::hitTest(row, QPoint(120, 20)), ExerciseRowV2::Hit::Pick);
        // If the two areas overlapped, a click in the common part could only mean one of them.
        QVERIFY(!ExerciseRowV2::infoRect(row).intersects(ExerciseRowV2::starRect(row)));
        QCOMPARE(ExerciseRowV2::starText(true), QString("★"));
        QCOMPARE(ExerciseRowV2::starAccessibleName(false), QString("Adaugă la favorite"));
        ExerciseRowV2 delegate(*api, context->images);
        // An exercise without a picture has no thumbnail address, while an uploaded one is asked
        // for through the server's thumbnail script, here with a blank in its file name.
        QCOMPARE(delegate.thumbnailURL(ex(1)), std::nullopt);
        QVERIFY(delegate.thumbnailURL(ex(1, "image=uploads/exercises/a b.jpg"))->toString().contains("thumb.php"));
    }

    void muscleArtCoversEveryIconName()
    {
        // A muscle group may have no icon, in which case the name is empty and no art may exist
        // for it. Every icon that is named needs art that really draws, so a new muscle code with
        // an icon fails here until its picture exists.
        for (const auto& m : muscleGroupOrder()) {
            const QString icon = muscleIconName(m);
            QCOMPARE(MuscleArt::has(icon), !icon.isEmpty());
            if (!icon.isEmpty())
                QVERIFY(!MuscleArt::pixmap(icon, QSize(40, 40)).isNull());
        }
        QVERIFY(MuscleArt::pixmap("", QSize(40, 40)).isNull());
        // Kept pictures are per appearance, size and scale.
        const QString icon = muscleIconName(QStringLiteral("CHEST"));
        // The same request is made again after the dark one, so a picture kept under too narrow a
        // key would come back wrong. At scale 2 the 40 by 40 size gives 80 by 80 pixels.
        const QImage light = MuscleArt::pixmap(icon, QSize(40, 40), 1.0, Appearance::Light).toImage();
        QVERIFY(MuscleArt::pixmap(icon, QSize(40, 40), 1.0, Appearance::Dark).toImage() != light);
        QCOMPARE(MuscleArt::pixmap(icon, QSize(40, 40), 1.0, Appearance::Light).toImage(), light);
        QCOMPARE(MuscleArt::pixmap(icon, QSize(40, 40), 2.0, Appearance::Light).size(), QSize(80, 80));
        QCOMPARE(MuscleArt::pixmap(icon, QSize(30, 30), 1.0, Appearance::Light).size(), QSize(30, 30));
    }

    // --- The list against the web service ---

    void modelPassesTheTester()
    {
        ExercisePickerListModel model;
        // The tester is attached before the first change because it follows the model's signals
        // and checks their consistency with the rows from then on.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setSections(pickerSections(list({"1:fav=1", "2:user=1", "3:base=1"}), false, {}, {}), {});
        QCOMPARE(model.rowCount(), 7); // four titles (one of an empty section) and three rows
        // With the empty sections dropped, one title and one exercise remain, 2 rows in place of
        // 7. Row 0 is a title and yields no exercise, which callers have to check before using the
        // value.
        model.setSections(visiblePickerSections(pickerSections(list({"1:fav=1"}), false, {}, {}), false), {});
        QCOMPARE(model.rowCount(), 2);
        QVERIFY(model.index(0).data(ExerciseRowRole::IsHeader).toBool());
        QVERIFY(!model.exerciseAt(model.index(0)));
        QCOMPARE(model.exerciseAt(model.index(1))->id, 1);
    }

    // A new set of sections moves row by row: what the view holds on to stays.
    void modelMovesInRanges_data()
    {
        // The first word of the change selects what happens and the rest is its argument. Only the
        // first blank separates them, so "search ex 1" looks for "ex 1".
        QTest::addColumn<QString>("after");      // the state's change, as the list applies it
        QTest::addColumn<int>("removed");        // rows removed
        QTest::addColumn<int>("inserted");       // rows inserted
        QTest::addColumn<QList<int>>("changed"); // rows reported changed, after the moves
        // The personal list has one section sorted by id, so a star moves nothing and only
        // redraws. Row 0 is the title, which puts exercise 3 at row 3.
        QTest::newRow("star in place") << "star 3" << 0 << 0 << QList<int>{3};
        // The query matches "Ex 1" and also "Ex 10", so just the two rows between them go.
        QTest::newRow("search narrows") << "search ex 1" << 2 << 0 << QList<int>{};
        QTest::newRow("delete") << "drop 2" << 1 << 0 << QList<int>{};
        QTest::newRow("new exercise") << "add 9" << 0 << 1 << QList<int>{};
    }
    void modelMovesInRanges()
    {
        QFETCH(QString, after);
        QFETCH(int, removed);
        QFETCH(int, inserted);
        QFETCH(QList<int>, changed);
        QList<LibraryExercise> exercises = list({"1:user=1", "2:user=1", "3:user=1", "10:user=1"});
        FavoriteOverrides overrides;
        QString query;
        ExercisePickerListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The lambda reads the exercises, query and overrides by reference, so each call builds
        // the sections from their current values. The test changes one of the three and calls it
        // again, as the list itself does.
        const auto apply = [&] { model.setSections(pickerSections(exercises, true, query, overrides), overrides); };
        apply();
        QCOMPARE(model.rowCount(), 5);
        // The spies start after the first filling, so they count just the change under test. A
        // reset would pass the count of rows but make a view drop its current row and scroll
        // position, hence it is expected not to happen.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy insertions(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        const QString verb = after.section(' ', 0, 0), argument = after.section(' ', 1);
        if (verb == "star")
            overrides.insert(argument.toLongLong(), true);
        else if (verb == "search")
            query = searchFold(argument);
        else if (verb == "drop")
            exercises.removeIf([&](const LibraryExercise& e) { return e.id == argument.toLongLong(); });
        else
            exercises.append(ex(argument.toLongLong(), "user=1"));
        apply();
        QCOMPARE(resets.size(), 0);
        // The signals carry the parent, the first and the last row, the last one included, so rows
        // 2 to 3 make 3 - 2 + 1 = 2. The sum over all signals leaves the model free to report one
        // range or several.
        int removedRows = 0, insertedRows = 0;
        for (const auto& r : removals)
            removedRows += r.at(2).toInt() - r.at(1).toInt() + 1;
        for (const auto& r : insertions)
            insertedRows += r.at(2).toInt() - r.at(1).toInt() + 1;
        QCOMPARE(removedRows, removed);
        QCOMPARE(insertedRows, inserted);
        QList<int> changedRows;
        // The changed rows are listed one by one, whether they were reported singly or as a range.
        // They are numbered as they stand after the removals and insertions.
        for (const auto& c : changes) {
            for (int row = c.at(0).toModelIndex().row(); row <= c.at(1).toModelIndex().row(); ++row)
                changedRows.append(row);
        }
        QCOMPARE(changedRows, changed);
    }

    // The current row and the scroll position survive a search, a star and a delete.
    void currentRowAndScrollSurvive()
    {
        handle("exercise_favorite_toggle", "{\"success\":true}");
        QStringList specs;
        // The first thirty are named "Alfa" and the last ten "Beta". Both names contain "a", but
        // only the first contains "al", so the second key typed removes the rows at the end and
        // none above the current one.
        for (int id = 1; id <= 40; ++id)
            specs.append(QString("%1:base=1;name=%2 %1").arg(id).arg(id <= 30 ? "Alfa" : "Beta"));
        PickerListInputs in;
        in.exercises = list(specs);
        in.showSearchField = true;
        ExercisePickerListV2 list(*context, in);
        // A fixed, low window keeps most of the forty rows out of sight, so there is enough to
        // scroll.
        list.resize(420, 500);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QListView& view = list.view();
        // Titles have no exercise and are passed over. An id that is not shown gives an invalid
        // index, which is how the test sees that a row has gone.
        const auto rowOf = [&](qint64 id) {
            for (int row = 0; row < list.model().rowCount(); ++row) {
                if (const auto e = list.model().exerciseAt(list.model().index(row)); e && e->id == id)
                    return list.model().index(row);
            }
            return QModelIndex();
        };
        // Gives -1 when there is no current row or the current row is a title, so a lost selection
        // fails the comparison with 20.
        const auto currentId = [&] {
            const auto e = list.model().exerciseAt(view.currentIndex());
            return e ? e->id : -1;
        };
        auto* search = list.findChild<QLineEdit*>("listSearch");
        QTest::keyClicks(search, "a");
        view.setCurrentIndex(rowOf(20));
        QScrollBar* bar = view.verticalScrollBar();
        bar->setValue(600);
        // A scroll bar clamps what it is given. Checking the value here shows that 600 was in
        // range, so the later checks really test that it is kept.
        QCOMPARE(bar->value(), 600);

        QTest::keyClicks(search, "l"); // "al": the Beta rows below go
        QVERIFY(!rowOf(35).isValid());
        QCOMPARE(currentId(), 20);
        QCOMPARE(bar->value(), 600);

        // Index 24 is exercise 25, which sits below the current row and moves above it. The
        // current exercise therefore changes its row number, and it must still be exercise 20 with
        // the bar at 600.
        list.toggleFavorite(in.exercises[24]); // into the favourites above
        QVERIFY(server->waitForRequests("exercise_favorite_toggle"));
        QCOMPARE(currentId(), 20);
        QCOMPARE(bar->value(), 600);

        // The first 28 exercises are kept, so 29 goes while 20 stays.
        list.setExercises(in.exercises.mid(0, 28)); // the holder reloaded after a delete
        QVERIFY(!rowOf(29).isValid());
        QCOMPARE(currentId(), 20);
        QCOMPARE(bar->value(), 600);
    }

    // The picker's surfaces take the colours of the appearance shown, also after a switch.
    void surfacesFollowTheAppearance()
    {
        Theme::setForcedAppearance(Appearance::Light);
        ExercisePickerViewV2 picker(*context, list({"1:base=1;muscle=CHEST", "2:base=1;fav=1"}));
        picker.show();
        QTRY_VERIFY(picker.libraryComplete()); // made a few at a time
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        // The colour is taken in the middle of the width and a few pixels below the upper edge,
        // where the widget's own background should show. The whole widget is drawn into a picture
        // for this, so it follows the current appearance.
        const auto colourAt = [&](const char* name, int y) {
            auto* widget = picker.findChild<QWidget*>(name);
            const QImage image = widget->grab().toImage();
            return image.pixelColor(image.width() / 2, y);
        };
        // The picker was built in light, so the first pass checks the colours it started with. The
        // second switches while it is on screen, and the same widgets have to take the new colours
        // without being built again.
        for (const Appearance a : {Appearance::Light, Appearance::Dark}) {
            Theme::setForcedAppearance(a);
            QCOMPARE(colourAt("myExercisesCard", 3), Color::ztlCard(a));
            QCOMPARE(colourAt("pickerTabs", 2), Color::ztlCard2(a));
            QCOMPARE(colourAt("pickerSearch", 2), Color::ztlCard2(a));
        }
    }

    void favouriteSendsTextIdAndRevertsOnFailure_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("kept");
        // A reply counts as a failure in two ways: by its HTTP status or by a false success field
        // in a 200 reply. Either one has to take the star back.
        QTest::newRow("success") << 200 << QByteArray("{\"success\":true,\"is_favorite\":1}") << true;
        QTest::newRow("server error") << 500 << QByteArray("{\"error\":\"Eroare\"}") << false;
        QTest::newRow("success false") << 200 << QByteArray("{\"success\":false,\"error\":\"Nu\"}") << false;
    }

    void favouriteSendsTextIdAndRevertsOnFailure()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(bool, kept);
        // The handler is there in every row; for a status other than 200 the server is told to
        // fail the next request in its place.
        handle("exercise_favorite_toggle", reply);
        if (status != 200)
            (*server)->failNext("exercise_favorite_toggle", status, reply);
        PickerListInputs in;
        in.exercises = list({"42:base=1", "7:base=1;fav=1"});
        ExercisePickerListV2 list(*context, in);
        QSignalSpy changed(&list, &ExercisePickerListV2::changed);
        list.toggleFavorite(in.exercises[0]);
        // The star is shown at once, before any reply: this line runs before the test waits for
        // the request. Neither exercise has a date or a count, so they keep their list order, 42
        // before 7.
        QCOMPARE(describe(list.model().sections()), QString("★ Favorite:42,7"));
        QVERIFY(server->waitForRequests("exercise_favorite_toggle"));
        // The favourites' address gets the id as text, "42" in quotes, whereas deleting sends a
        // number. The type is checked first because a number would turn into an empty string here.
        const QJsonValue sent = server->requests("exercise_favorite_toggle").first().json().value("exercise_id");
        QVERIFY(sent.isString());
        QCOMPARE(sent.toString(), QString("42"));
        if (kept) {
            // Nothing is expected to happen, so there is no condition to wait for; the pause gives
            // a wrong alert time to appear.
            QTest::qWait(100);
            QVERIFY(alerts.isEmpty());
            QCOMPARE(list.favoriteOverrides().value(42), true);
        } else {
            QTRY_COMPARE(alerts.size(), 1);
            // The map also answers false for an id it does not hold, so this accepts an override
            // that was removed as well as one set back. The sections below confirm what is shown:
            // 42 is among the defaults again.
            QCOMPARE(list.favoriteOverrides().value(42), false);
            QCOMPARE(describe(list.model().sections()), QString("★ Favorite:7|Implicite:42"));
        }
        // A star does not ask the holder to reload, whatever the reply was; that signal comes with
        // a delete.
        QCOMPARE(changed.count(), 0);
    }

    void deleteSendsNumberId_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("alertsShown");
        QTest::newRow("success") << QByteArray("{\"success\":true}") << 0;
        // A reply without a success field is taken as success. Only an explicit false brings up
        // the server's message.
        QTest::newRow("object without success") << QByteArray("{\"message\":\"ok\"}") << 0;
        QTest::newRow("success false") << QByteArray("{\"success\":false,\"error\":\"Exercițiu folosit\"}") << 1;
    }

    void deleteSendsNumberId()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, alertsShown);
        handle("custom_exercise_delete", reply);
        PickerListInputs in;
        in.exercises = list({"77:user=1;name=Al meu"});
        ExercisePickerListV2 list(*context, in);
        QSignalSpy changed(&list, &ExercisePickerListV2::changed);
        // The responder answers 0, so this call goes straight through its question to the request.
        // The question is the first alert and names the exercise.
        list.confirmDelete(in.exercises[0]);
        QCOMPARE(alerts.value(0), QString("Ștergi definitiv \"Al meu\"?"));
        QVERIFY(server->waitForRequests("custom_exercise_delete"));
        const QJsonValue id = server->requests("custom_exercise_delete").first().json().value("id");
        QVERIFY(id.isDouble());
        QCOMPARE(id.toInteger(), 77);
        // The holder is told once in every row, even when the server refused the delete, so that
        // it can load what is really there.
        QTRY_COMPARE(changed.count(), 1);
        // One alert is the question itself; a refusal adds a second one with the server's text.
        QCOMPARE(alerts.size(), 1 + alertsShown);
        if (alertsShown)
            QCOMPARE(alerts.last(), QString("Exercițiu folosit"));
    }

    void deleteCancelledSendsNothing()
    {
        // This takes the place of the responder from init, and cleanup removes it again. The
        // answer 1 picks the second button, which cancels.
        Alerts::setResponder([](const QString&, const QString&, const QList<AlertButton>&) { return 1; });
        PickerListInputs in;
        in.exercises = list({"77:user=1"});
        ExercisePickerListV2 list(*context, in);
        list.confirmDelete(in.exercises[0]);
        QTest::qWait(100);
        QVERIFY(server->requests("custom_exercise_delete").isEmpty());
    }

    // One exercise in a shown list, its star's toggle answered.
    std::unique_ptr<ExercisePickerListV2> shownListOfOne()
    {
        // The caller owns the list and has to keep it while using references to its view or model.
        // Row 0 is the section's title and row 1 the exercise. Waiting for the window is left to
        // the callers, because some need it only exposed and the keyboard tests need it active.
        handle("exercise_favorite_toggle", "{\"success\":true}");
        PickerListInputs in;
        in.exercises = list({"5:base=1;name=Fandări"});
        auto shown = std::make_unique<ExercisePickerListV2>(*context, in);
        shown->resize(420, 500);
        shown->show();
        return shown;
    }

    void rowClicksPickPreviewAndStar()
    {
        const auto shown = shownListOfOne();
        ExercisePickerListV2& list = *shown;
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy added(&list, &ExercisePickerListV2::added);
        QListView& view = list.view();
        // The row's rectangle is in the viewport's coordinates, so the clicks go to the viewport
        // and not to the view around it.
        const QRect row = view.visualRect(list.model().index(1, 0));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, ExerciseRowV2::thumbnailRect(row).center());
        QTRY_VERIFY(list.openSheet());
        QCOMPARE(added.count(), 0);
        QCOMPARE(list.openSheet()->objectName(), QString("ExercisePreviewView"));
        // The preview is closed before the next click, which is meant for the row beneath it.
        list.openSheet()->close();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(row.left() + 120, row.center().y()));
        QCOMPARE(added.count(), 1);
        // The star must not pick as well: the count of picks stays at the one made by the click
        // before.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, ExerciseRowV2::starRect(row).center());
        QVERIFY(server->waitForRequests("exercise_favorite_toggle"));
        QCOMPARE(added.count(), 1);
    }

    // The keyboard reaches a row's ⓘ and ☆: Right walks from the row to them, Left and Escape
    // back; Space or Enter presses the one it is on, and on the row itself picks.
    void rowKeysReachPreviewAndStar_data()
    {
        // Each row is one walk from the exercise's row. Right leads to the info sign and then to
        // the star, where a further Right has no effect; Left goes back one step, and Escape
        // leaves the parts altogether.
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("right, space: preview") << QList<int>{Qt::Key_Right, Qt::Key_Space} << "preview";
        QTest::newRow("right, enter: preview") << QList<int>{Qt::Key_Right, Qt::Key_Return} << "preview";
        QTest::newRow("right twice, space: star") << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Space} << "star";
        QTest::newRow("past the star stays on it") << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return} << "star";
        QTest::newRow("right, left, enter: pick") << QList<int>{Qt::Key_Right, Qt::Key_Left, Qt::Key_Return} << "pick";
        QTest::newRow("right twice, left: preview") << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Space} << "preview";
        QTest::newRow("escape leaves the star") << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Escape, Qt::Key_Return} << "pick";
    }
    void rowKeysReachPreviewAndStar()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, outcome);
        const auto shown = shownListOfOne();
        ExercisePickerListV2& list = *shown;
        // Keyboard focus needs an active window; being exposed is enough for the mouse tests only.
        QVERIFY(QTest::qWaitForWindowActive(&list));
        QSignalSpy added(&list, &ExercisePickerListV2::added);
        QListView& view = list.view();
        view.setFocus(Qt::TabFocusReason);
        view.setCurrentIndex(list.model().index(1, 0));
        QVERIFY(list.model().exerciseAt(view.currentIndex()));
        // Every key is sent to the view itself, wherever the focus may be by then, so the view has
        // to act for the part that was reached. The tests after this one send keys to the focused
        // widget.
        for (int key : keys)
            QTest::keyClick(&view, Qt::Key(key));
        QTest::qWait(50);
        // Each check also covers the two other outcomes: a walk that ends on the star must open no
        // preview and pick nothing.
        QCOMPARE(bool(list.openSheet()), outcome == "preview");
        QCOMPARE(added.count(), outcome == "pick" ? 1 : 0);
        QCOMPARE(server->requests("exercise_favorite_toggle").size(), outcome == "star" ? 1 : 0);
        if (list.openSheet())
            list.openSheet()->close();
    }

    // A star from the keyboard moves its row into "Favorite" (and out again): the keyboard goes
    // with the exercise, still on its star, and Enter back on the row picks that exercise.
    void starredRowKeepsTheKeyboard_data()
    {
        QTest::addColumn<bool>("starredBefore");
        QTest::newRow("starred") << false;
        QTest::newRow("unstarred") << true;
    }
    void starredRowKeepsTheKeyboard()
    {
        QFETCH(bool, starredBefore);
        handle("exercise_favorite_toggle", "{\"success\":true}");
        PickerListInputs in;
        // The exercise under test stands between two others, so a row number that stayed put after
        // the move would point to a different exercise and be noticed.
        in.exercises = list({"1:base=1;name=Fandări", QString("2:base=1;name=Genuflexiuni;fav=%1").arg(int(starredBefore)),
                             "3:base=1;name=Îndreptări"});
        ExercisePickerListV2 list(*context, in);
        list.resize(420, 500);
        list.show();
        QVERIFY(QTest::qWaitForWindowActive(&list));
        QSignalSpy added(&list, &ExercisePickerListV2::added);
        QListView& view = list.view();
        const auto currentId = [&] {
            const auto e = list.model().exerciseAt(view.currentIndex());
            return e ? e->id : -1;
        };
        view.setFocus(Qt::TabFocusReason);
        // Walks down from the title until exercise 2 is current, because its row depends on
        // whether it starts out starred. Starred, it is at row 1, right below the favourites'
        // title.
        for (int row = 0; row < list.model().rowCount() && currentId() != 2; ++row)
            view.setCurrentIndex(list.model().index(row));
        QCOMPARE(currentId(), 2);
        const int rowBefore = view.currentIndex().row();
        // The first Right goes to the view, which hands the focus to the info button. From then on
        // the keys go to whichever widget has the focus, as real key presses would.
        QTest::keyClick(&view, Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(server->waitForRequests("exercise_favorite_toggle"));
        QTest::qWait(50);
        QVERIFY(view.currentIndex().row() != rowBefore); // the row moved
        QCOMPARE(currentId(), 2);
        QCOMPARE(view.currentIndex().data(ExerciseRowRole::Starred).toBool(), !starredBefore);
        // Same button, new row: the focus may not fall back to the view or stay with the place the
        // exercise has left.
        QCOMPARE(QApplication::focusWidget(), list.findChild<QAbstractButton*>("rowStar"));
        // Escape gives the keyboard back to the row and Enter picks. The picked id shows that the
        // view's current row really moved along and does not merely look right.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keyClick(&view, Qt::Key_Return);
        QCOMPARE(added.count(), 1);
        QCOMPARE(added.first().first().value<LibraryExercise>().id, 2);
    }

    // A screen reader gets the row's painted parts as buttons of the current row, named as the
    // row shows them; the keyboard's walk along the row takes the focus with it, and a press of
    // the star through the screen reader toggles it and renames it.
    void rowPartsAreNamedButtons()
    {
        const auto shown = shownListOfOne();
        ExercisePickerListV2& list = *shown;
        QVERIFY(QTest::qWaitForWindowActive(&list));
        QListView& view = list.view();
        view.setFocus(Qt::TabFocusReason);
        view.setCurrentIndex(list.model().index(1, 0));
        const QRect row = view.visualRect(view.currentIndex());

        // The list's first item: the section's title above it is none.
        QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(&view)->child(0);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), u"Fandări"_s);
        QCOMPARE(cell->text(QAccessible::Description), exerciseRowSubtitle(list.model().exerciseAt(view.currentIndex()).value()));

        const auto part = [&](const char* name) { return list.findChild<QAbstractButton*>(name); };
        // Where a part is painted, in the coordinates of the buttons' parent.
        const auto painted = [&](QAbstractButton* b, const QRect& r) {
            return QRect(view.viewport()->mapTo(b->parentWidget(), r.topLeft()), r.size());
        };
        const std::pair<const char*, QString> parts[] = {
            {"rowThumbnail", u"Detalii Fandări"_s}, {"rowInfo", u"Detalii exercițiu"_s}, {"rowStar", u"Adaugă la favorite"_s}};
        for (const auto& [name, spoken] : parts) {
            QAbstractButton* b = part(name);
            QVERIFY2(b && b->isVisible(), name);
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(b);
            QCOMPARE(read->role(), QAccessible::Button);
            QCOMPARE(read->text(QAccessible::Name), spoken);
            // Every part has to lie inside its row. For the thumbnail and the star the rectangle
            // must in addition be the painted one exactly, so that a screen reader's highlight and
            // a touch both meet what is drawn.
            QVERIFY2(painted(b, row).contains(b->geometry()), name);
        }
        QCOMPARE(part("rowThumbnail")->geometry(), painted(part("rowThumbnail"), ExerciseRowV2::thumbnailRect(row)));
        QCOMPARE(part("rowStar")->geometry(), painted(part("rowStar"), ExerciseRowV2::starRect(row)));

        // Right walks the ⓘ and the ☆ with the focus; Left and Escape bring it back to the row.
        QTest::keyClick(&view, Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), part("rowInfo"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), part("rowStar"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), part("rowInfo"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), &view);
        // Tab goes from the row to its ⓘ and ☆ (the thumbnail opens the same details as ⓘ).
        QTest::keyClick(&view, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), part("rowInfo"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), part("rowStar"));

        // The interface is fetched once and used again after the press. That works because the
        // button is kept and moved to the new row, not made anew.
        QAccessibleInterface* star = QAccessible::queryAccessibleInterface(part("rowStar"));
        star->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(server->waitForRequests("exercise_favorite_toggle"));
        // A star moves the row into the favourites' section: the buttons follow the row made current.
        const QModelIndexList found = list.model().match(list.model().index(0, 0), Qt::DisplayRole, u"Fandări"_s);
        // By default match stops at its first hit, so this says that the row is still there, not
        // that its name is unique.
        QCOMPARE(found.size(), 1);
        view.setCurrentIndex(found.first());
        // The name tells what the next press will do, so after starring it offers to remove the
        // star. The row's description tells the present state.
        QCOMPARE(star->text(QAccessible::Name), u"Scoate din favorite"_s);
        QVERIFY(found.first().data(Qt::AccessibleDescriptionRole).toString().endsWith(u"favorit"_s));
    }

    // The star's change is heard where its new name is not (it keeps the keyboard): each press
    // says what it did.
    void starChangeAnnounced()
    {
        const auto shown = shownListOfOne();
        ExercisePickerListV2& list = *shown;
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // The same copy is passed to both calls, and its own star field does not change in
        // between. The second call still takes the star away, so the toggle goes by what the list
        // shows now and not by the value it is given.
        const LibraryExercise e = list.model().exerciseAt(list.model().index(1, 0)).value();
        // Earlier speech, such as that for showing the window, is dropped so that the final
        // comparison sees only the two toggles.
        test::heardEvents().clear();
        list.toggleFavorite(e);
        QVERIFY(server->waitForRequests("exercise_favorite_toggle"));
        list.toggleFavorite(e);
        QCOMPARE(test::announcements(), (QStringList{u"Adăugat la favorite"_s, u"Scos din favorite"_s}));
    }

    // Typing in the picker's search says nothing on the console, and once the typing pauses
    // the screen reader hears how many exercises were found; Down goes from the search into
    // the results, on the first exercise. The same in a pushed group's own search.
    void searchCountedAndDownEntersResults_data()
    {
        QTest::addColumn<bool>("pushed");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("heard");
        QTest::addColumn<qint64>("first"); // the exercise Down lands on; 0: Down stays
        // All three names contain "ex", in the third one at the end. The pushed CHEST group holds
        // only the first two, hence 2 results there. One match needs the singular, and none has
        // its own sentence.
        QTest::newRow("picker, many") << false << "ex" << "3 rezultate" << qint64(1);
        QTest::newRow("picker, one") << false << "fand" << "1 rezultat" << qint64(3);
        QTest::newRow("picker, none") << false << "zzz" << "Niciun rezultat" << qint64(0);
        QTest::newRow("group, many") << true << "ex" << "2 rezultate" << qint64(1);
        QTest::newRow("group, none") << true << "zzz" << "Niciun rezultat" << qint64(0);
    }
    void searchCountedAndDownEntersResults()
    {
        QFETCH(bool, pushed);
        QFETCH(QString, typed);
        QFETCH(QString, heard);
        QFETCH(qint64, first);
        // Qt reports a wrong model index only as a warning, which would pass unnoticed. This turns
        // such warnings into failures for the current test.
        QTest::failOnWarning(QRegularExpression(u"checkIndex|is not valid"_s));
        ExercisePickerViewV2 picker(*context, list({"1:base=1;muscle=CHEST;name=Ex piept", "2:base=1;muscle=CHEST;name=Ex doi",
                                                    "3:base=1;muscle=LEGS;name=Fandări ex"}));
        picker.resize(420, 700);
        picker.show();
        QTRY_VERIFY(picker.libraryComplete());
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        QLineEdit* search = picker.findChild<QLineEdit*>("pickerSearch");
        // A pushed group has a search field of its own, so the typing and the focus checks switch
        // to that field. The picker's search is used only while no group is open.
        if (pushed) {
            picker.pushGroup(u"CHEST"_s);
            search = picker.shownList()->findChild<QLineEdit*>("listSearch");
        }
        QTRY_COMPARE(QApplication::focusWidget(), search);
        test::heardEvents().clear();
        QTest::keyClicks(search, typed);
        // The count is spoken after a pause in the typing, so the test waits for it. Comparing the
        // complete list also shows that the keys before the last one were not announced
        // separately.
        QTRY_COMPARE(test::announcements(), QStringList{heard});
        // Nothing found is drawn too, where the rows would be.
        auto* none = picker.shownList()->findChild<QLabel*>("noResults");
        QVERIFY(none);
        QCOMPARE(none->isVisible(), first == 0);
        if (!first) {
            QCOMPARE(none->text(), heard);
            // The label may wrap, so its height is compared with what the text needs at the
            // present width; less would cut it off.
            QVERIFY(none->height() >= none->heightForWidth(none->width()));
        }
        QTest::keyClick(search, Qt::Key_Down);
        QListView& view = picker.shownList()->view();
        // Without results there is no row to enter, so the focus has to stay in the search, where
        // the text can be corrected.
        if (!first) {
            QCOMPARE(QApplication::focusWidget(), search);
            return;
        }
        QCOMPARE(QApplication::focusWidget(), &view);
        const auto current = picker.shownList()->model().exerciseAt(view.currentIndex());
        QVERIFY(current);
        QCOMPARE(current->id, first);
    }

    // --- The picker ---

    void pickerContentFollowsTabAndSearch()
    {
        ExercisePickerViewV2 picker(*context, list({"1:base=1;muscle=CHEST;name=Împins", "2:user=1;name=Al meu"}));
        auto* search = picker.findChild<QLineEdit*>("pickerSearch");
        // No list means that the library with its strips and group cards is on show. The picker is
        // never shown in this test, since the contents follow the tab and the text without a
        // window.
        QCOMPARE(picker.shownList(), nullptr);
        search->setText("   ");
        QCOMPARE(picker.shownList(), nullptr); // blanks keep the library
        search->setText("impins");
        QVERIFY(picker.shownList());
        QCOMPARE(picker.shownList()->groupTitle(), QString("Rezultate"));
        QCOMPARE(describe(picker.shownList()->model().sections()), QString("Implicite:1"));
        picker.findChild<QPushButton*>("tabMine")->click();
        // The search text stays when the tab changes. "impins" matches no own exercise, so the
        // list is there but has no sections.
        QCOMPARE(picker.tab(), SocialTab::Mine);
        QCOMPARE(describe(picker.shownList()->model().sections()), QString(""));
        search->setText("");
        // On the own tab there is a list even without a search, unlike the library tab, where
        // clearing the text brings the library back.
        QCOMPARE(describe(picker.shownList()->model().sections()), QString("Exercițiile mele:2"));
        picker.findChild<QPushButton*>("tabLibrary")->click();
        QCOMPARE(picker.shownList(), nullptr);
    }

    // The picker opens with the focus in its search: the first key typed searches.
    void pickerOpensWithTheFocusInTheSearch()
    {
        ExercisePickerViewV2 picker(*context, list({"1:base=1;muscle=CHEST;name=Împins", "2:user=1;name=Al meu"}));
        picker.show();
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        auto* search = picker.findChild<QLineEdit*>("pickerSearch");
        QTRY_COMPARE(QApplication::focusWidget(), search);
        // The keys go to the widget that has the focus and not directly to the search, so results
        // appear only if the focus really was there.
        QTest::keyClicks(QApplication::focusWidget(), "impins");
        QVERIFY(picker.shownList());
    }

    // Tab follows reading order and reaches every control once: the title row, the tab switch,
    // the search, each chip strip as one stop, the own-exercises card, the group cards, the bottom
    // button. Inside a strip the arrows move; Tab comes back to the chip last focused, and
    // Enter there picks it.
    void pickerTabOrder()
    {
        installButtonKeys(*qApp);
        ExercisePickerViewV2 picker(*context,
                                    list({"1:base=1;fav=1;muscle=CHEST", "2:base=1;fav=1;muscle=BACK",
                                          "3:base=1;fav=1;muscle=CHEST", "4:base=1;used=2024-01-01 00:00:00;muscle=CHEST",
                                          "5:base=1;used=2024-01-02 00:00:00;muscle=BACK"}));
        picker.show();
        QTRY_VERIFY(picker.libraryComplete()); // made a few at a time
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        QSignalSpy selected(&picker, &ExercisePickerViewV2::selected);
        auto* search = picker.findChild<QLineEdit*>("pickerSearch");
        QTRY_COMPARE(QApplication::focusWidget(), search);
        // Collects the names of a strip's chips, so that the expected stops come from the picker
        // itself and need not repeat its sorting.
        const auto chips = [&](const char* strip) {
            QStringList names;
            for (auto* chip : picker.findChild<QWidget*>(strip)->findChildren<QPushButton*>())
                names.append(chip->objectName());
            return names;
        };
        const QStringList favorites = chips("favoriteStrip"), recents = chips("recentStrip");
        QCOMPARE(favorites.size(), 3);
        QCOMPARE(recents.size(), 2);

        picker.findChild<QPushButton*>("pickerClose")->setFocus(Qt::TabFocusReason);
        QStringList walked;
        // The picker has nine stops. Twelve steps go once round and three stops further, which
        // shows that Tab returns to the close button and that the second round is the same.
        for (int i = 0; i < 12; ++i) {
            walked.append(QApplication::focusWidget()->objectName());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // The tab switch is one stop too, at its checked segment (the arrows move between them).
        QCOMPARE(walked, (QStringList{"pickerClose", "tabLibrary", "pickerSearch", favorites.first(), recents.first(),
                                      "myExercisesCard", "groupCard_BACK", "groupCard_CHEST", "pickerPersonalButton",
                                      "pickerClose", "tabLibrary", "pickerSearch"}));

        // A pushed group's list opens with the keyboard in its search; back, in the picker's.
        auto* card = picker.findChild<QPushButton*>("groupCard_BACK");
        card->setFocus(Qt::TabFocusReason);
        QTest::keyClick(card, Qt::Key_Space);
        QVERIFY(picker.shownList());
        QCOMPARE(QApplication::focusWidget(), picker.shownList()->findChild<QLineEdit*>("listSearch"));
        // Back from the group's search lies its back button. Pressing Enter there closes the group
        // and has to return the keyboard to the picker's own search.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), "pushedBack");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), search);

        // Into the favourites, two steps right, out and back: the stop moved with the arrows.
        search->setFocus(Qt::TabFocusReason);
        QTest::keyClick(search, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), favorites.first());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right); // past the end: stays
        QCOMPARE(QApplication::focusWidget()->objectName(), favorites.last());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), recents.first());
        // Coming back with Shift+Tab lands on the last chip, where the arrows had left the strip,
        // and not on its first.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), favorites.last());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        QCOMPARE(QApplication::focusWidget()->objectName(), favorites.first());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(selected.count(), 1);
        // A chip's name ends in its exercise's id, so the picked exercise can be checked against
        // the chip that had the focus.
        QCOMPARE(QString("chip_") + QString::number(selected.first().first().value<LibraryExercise>().id), favorites.first());
    }

    // With results under the search, Tab goes to them, not past them to the bottom button.
    void tabFromTheSearchReachesTheResults()
    {
        ExercisePickerViewV2 picker(*context, list({"1:base=1;muscle=CHEST", "2:base=1;muscle=BACK"}));
        picker.show();
        QTRY_VERIFY(picker.libraryComplete());
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        auto* search = picker.findChild<QLineEdit*>("pickerSearch");
        QTRY_COMPARE(QApplication::focusWidget(), search);
        // Neither exercise is given a name, so they are "Ex 1" and "Ex 2" and the digit finds just
        // the second.
        QTest::keyClicks(search, "2");
        QTRY_VERIFY(picker.shownList());
        QSignalSpy selected(&picker, &ExercisePickerViewV2::selected);
        QTest::keyClick(search, Qt::Key_Tab);
        QListView& view = picker.shownList()->view();
        QCOMPARE(QApplication::focusWidget(), &view);
        // The current row is the first exercise, not a section's title, so Enter picks it.
        QVERIFY(picker.shownList()->model().exerciseAt(view.currentIndex()));
        QTest::keyClick(&view, Qt::Key_Return);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.first().first().value<LibraryExercise>().id, 2);
    }

    // Four tiles to a row in the sheet of a 420 px window: a muscle group's name shrinks, then
    // takes two lines between its words, before any of it is cut, so tiles can be told apart.
    void groupTilesShowTheirNamesWhole()
    {
        QStringList specs;
        // The codes mix short and long labels, among them some that are too long for a tile in one
        // line at full size.
        const QStringList codes{"ABS", "ANTEBRATE", "FULL_BODY", "CVADRICEPS", "FEMURALI", "CHEST", "TRAPEZ", "GLUTES"};
        for (qsizetype i = 0; i < codes.size(); ++i)
            specs.append(QString("%1:base=1;muscle=%2").arg(i + 1).arg(codes[i]));
        ExercisePickerViewV2 picker(*context, list(specs));
        picker.resize(380, 760);
        picker.show();
        QTRY_VERIFY(picker.libraryComplete());
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QTest::qWait(20);
        QStringList shown;
        for (const QString& code : codes) {
            auto* card = picker.findChild<QPushButton*>("groupCard_" + code);
            QVERIFY2(card, qPrintable(code));
            auto* name = card->findChild<TwoLineLabel*>();
            QVERIFY(name);
            const QString text = name->text();
            QVERIFY2(!text.contains(u'…'), qPrintable(text));
            // Blanks and line breaks are ignored on both sides; all other characters of the full
            // name have to be shown.
            QCOMPARE(QString(text).remove(u'\n').remove(u' '), name->fullText().remove(u' '));
            const int lines = int(text.count(u'\n')) + 1;
            QVERIFY(lines <= 2);
            // Having no ellipsis is not enough, since text can also be clipped by its box. The box
            // must be high enough for the lines, and each line is measured against its width
            // further down.
            QVERIFY(name->contentsRect().height() >= lines * name->fontMetrics().lineSpacing());
            for (const QString& line : text.split(u'\n'))
                QVERIFY2(name->fontMetrics().horizontalAdvance(line) <= name->contentsRect().width(), qPrintable(line));
            QVERIFY(card->rect().contains(name->geometry()));
            // The name may shrink to 0.7 of the normal size at most, rounded down: a 15 pixel font
            // could go to 10.
            QVERIFY(name->font().pixelSize() >= int(Theme::font(TextStyle::Subheadline).pixelSize() * 0.7));
            shown.append(text);
        }
        shown.removeDuplicates();
        // Names that had been cut to the same beginning would collapse into one here.
        QCOMPARE(shown.size(), codes.size());
    }

    void pickInPushedGroupClosesPicker()
    {
        ExercisePickerViewV2 picker(*context,
                                    list({"1:base=1;muscle=CHEST", "2:user=1;muscle=CHEST", "3:base=1;muscle=BACK"}));
        picker.show();
        QTRY_VERIFY(picker.libraryComplete()); // made a few at a time
        QSignalSpy selected(&picker, &ExercisePickerViewV2::selected);
        QSignalSpy changed(&picker, &ExercisePickerViewV2::changed);
        // A blank is no search, so the cards stay and one can be clicked. The text itself is still
        // handed on to the pushed list as it is.
        picker.findChild<QLineEdit*>("pickerSearch")->setText(" ");
        auto* card = picker.findChild<QPushButton*>("groupCard_CHEST");
        QVERIFY(card);
        // The card counts one exercise because the personal one is left out, but the list it opens
        // shows both.
        QCOMPARE(card->findChild<QLabel*>("groupCount")->text(), QString("1 exercițiu"));
        card->click();
        ExercisePickerListV2* pushed = picker.shownList();
        QVERIFY(pushed);
        QCOMPARE(pushed->groupTitle(), QString("Exerciții – Piept"));
        QCOMPARE(pushed->inputs().externalSearch, QString(" ")); // untrimmed
        QCOMPARE(ids(pushed->inputs().exercises), QString("1,2"));
        // The list's signal is sent directly, in place of a click on a row, so the test covers
        // only what the picker does with it: pass the exercise on once, close and report
        // acceptance, without asking for a reload.
        emit pushed->added(pushed->inputs().exercises[1]);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.first().first().value<LibraryExercise>().id, 2);
        QVERIFY(!picker.isVisible());
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        QCOMPARE(changed.count(), 0);
    }

    void chipPicksAndCloseButtonCallsNothing()
    {
        ExercisePickerViewV2 picker(*context, list({"1:base=1;fav=1", "2:base=1;used=2024-01-01 00:00:00"}));
        picker.show();
        QTRY_VERIFY(picker.libraryComplete()); // made a few at a time
        QSignalSpy selected(&picker, &ExercisePickerViewV2::selected);
        QSignalSpy changed(&picker, &ExercisePickerViewV2::changed);
        QVERIFY(picker.findChild<QWidget*>("favoriteStrip"));
        QVERIFY(picker.findChild<QWidget*>("recentStrip"));
        // Exercise 2 has a last use but no star, so its chip comes from the recents' strip.
        picker.findChild<QPushButton*>("chip_2")->click();
        QCOMPARE(selected.count(), 1);
        QVERIFY(!picker.isVisible());

        // The only exercise has base 0 and no user, so it is not visible. There are then no strips
        // and not even a card for the empty muscle code, but the card of own exercises remains, as
        // that is the way to the own tab.
        ExercisePickerViewV2 other(*context, list({"1:base=0"}));
        other.show();
        QTRY_VERIFY(other.libraryComplete()); // made a few at a time
        QVERIFY(!other.findChild<QWidget*>("favoriteStrip"));
        QVERIFY(!other.findChild<QPushButton*>("groupCard_"));
        QVERIFY(other.findChild<QPushButton*>("myExercisesCard"));
        QSignalSpy otherSelected(&other, &ExercisePickerViewV2::selected);
        QSignalSpy otherChanged(&other, &ExercisePickerViewV2::changed);
        // Closing is neither a pick nor a change, so the holder has nothing to do.
        other.findChild<QPushButton*>("pickerClose")->click();
        QVERIFY(!other.isVisible());
        QCOMPARE(otherSelected.count() + otherChanged.count(), 0);
    }

    // A delete confirmed in a pushed list, then "Înapoi" before the reply: the list is gone,
    // the delete still reaches the picker, whose holder reloads without the exercise.
    void deleteInAPushedListOutlivesTheList()
    {
        const QList<LibraryExercise> all = list({"1:base=1;muscle=CHEST", "2:user=1;muscle=CHEST;name=Al meu"});
        bool deleted = false;
        (*server)->addHandler("custom_exercise_delete", dev::Method::Post, dev::Access::Public,
                              [&deleted](dev::RequestContext&) {
                                  // The flag is a local captured by reference; the test waits for
                                  // the reply before it ends, so the handler does not run after
                                  // the flag is gone. The holder below reads it to decide what a
                                  // reload returns.
                                  deleted = true;
                                  dev::Reply r;
                                  r.body = "{\"success\":true}";
                                  return r;
                              });
        (*server)->delayNext("custom_exercise_delete", 300);
        ExercisePickerViewV2 picker(*context, all);
        // The holder: a change reloads what the service keeps.
        connect(&picker, &ExercisePickerViewV2::changed, &picker,
                [&] { picker.setExercises(deleted ? all.mid(0, 1) : all); });
        QSignalSpy changed(&picker, &ExercisePickerViewV2::changed);
        picker.show();
        picker.pushGroup(QString("CHEST"));
        // The guarded pointer turns null when the list is destroyed, which is what the test waits
        // for after going back. A plain pointer would just dangle.
        QPointer<ExercisePickerListV2> pushed = picker.shownList();
        QVERIFY(pushed);
        QCOMPARE(ids(pushed->inputs().exercises), QString("1,2"));
        pushed->confirmDelete(all[1]);
        QVERIFY(server->waitForRequests("custom_exercise_delete"));
        // The reply is held back for 300 ms, so the way back is taken while the delete is still
        // under way. If the list alone handled the reply, the news would be lost with it.
        QTest::mouseClick(picker.findChild<QPushButton*>("pushedBack"), Qt::LeftButton);
        QTRY_VERIFY(!pushed);
        QTRY_COMPARE(changed.count(), 1);
        QVERIFY(deleted);
        // A group opened afterwards is built from the reloaded exercises, so 2 is missing from
        // CHEST and, after going back, from the own tab as well.
        picker.pushGroup(QString("CHEST"));
        QCOMPARE(ids(picker.shownList()->inputs().exercises), QString("1"));
        picker.setTab(SocialTab::Mine);
        picker.popList();
        QCOMPARE(describe(picker.shownList()->model().sections()), QString(""));
    }

    void newListKeepsViewState()
    {
        ExercisePickerViewV2 picker(*context, list({"1:base=1;muscle=CHEST"}));
        picker.findChild<QPushButton*>("tabMine")->click();
        picker.findChild<QLineEdit*>("pickerSearch")->setText("meu");
        // Replacing the exercises is what a holder does after a change. The tab and the typed
        // "meu" have to survive, and the new exercise shows at once because it matches both.
        picker.setExercises(list({"1:base=1;muscle=CHEST", "2:user=1;name=Al meu"}));
        QCOMPARE(picker.tab(), SocialTab::Mine);
        QCOMPARE(describe(picker.shownList()->model().sections()), QString("Exercițiile mele:2"));
    }

    // --- Pictures ---

    void gallery_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("light") << Appearance::Light << "light";
        QTest::newRow("dark") << Appearance::Dark << "dark";
    }

    void gallery()
    {
        QFETCH(Appearance, appearance);
        QFETCH(QString, suffix);
        Theme::setForcedAppearance(appearance);
        // The palette is applied again after the switch, since initTestCase applied it before any
        // appearance was forced.
        Theme::applyTo(*qobject_cast<QApplication*>(QCoreApplication::instance()));
        // One default exercise for each of twelve muscle groups fills the cards, and the dates and
        // stars fill both strips. The personal one also appears in the CHEST list, so both
        // pictures show every kind of row.
        const auto all = list({"1:base=1;muscle=CHEST;name=Împins la piept;fav=1;used=2024-05-01 10:00:00;equip=Barbell",
                               "2:base=1;muscle=BACK;name=Ramat cu bara;used=2024-05-03 10:00:00",
                               "3:base=1;muscle=ABS;name=Abdomene", "4:base=1;muscle=LEGS;name=Genuflexiuni",
                               "5:base=1;muscle=SHOULDERS;name=Presă umeri", "6:base=1;muscle=BICEPS;name=Flexii",
                               "7:base=1;muscle=TRICEPS;name=Extensii", "8:base=1;muscle=GLUTES;name=Hip thrust",
                               "9:base=1;muscle=GAMBE;name=Ridicări pe vârfuri", "10:base=1;muscle=TRAPEZ;name=Ridicări umeri",
                               "11:base=1;muscle=ANTEBRATE;name=Flexii încheietură", "12:base=1;muscle=FEMURALI;name=Curl",
                               "13:user=1;muscle=CHEST;name=Fluturări la cablu;equip=Cable Machine;fav=1"});
        ExercisePickerViewV2 picker(*context, all);
        picker.resize(460, 900);
        picker.show();
        QTRY_VERIFY(picker.libraryComplete()); // made a few at a time
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        const QString dir = ZTL_GALLERY_DIR;
        const QString rootPath = QDir(dir).filePath("exercise-picker-" + suffix + ".png");
        QVERIFY(picker.grab().save(rootPath));
        // A point 4 pixels from the left edge at half height lies in the margin beside the
        // content, so it must have the plain background colour. This is the only automatic check
        // of the look; the saved pictures are for the eye.
        QCOMPARE(picker.grab().toImage().pixelColor(4, picker.height() / 2),
                 Color::ztlBackground(appearance));
        picker.findChild<QPushButton*>("groupCard_CHEST")->click();
        QTRY_VERIFY(picker.shownList());
        const QString listPath = QDir(dir).filePath("exercise-picker-list-" + suffix + ".png");
        QVERIFY(picker.grab().save(listPath));
        // Prints both paths so that the pictures can be opened from the test's output.
        qInfo("%s\n%s", qPrintable(rootPath), qPrintable(listPath));
    }
};

// The class is declared in a source file and not in a header, so its generated meta-object code
// has to be included at the end; without it the test would not link.
QTEST_MAIN(TestExercisePicker)
#include "tst_exercise_picker.moc"
