/*
 * Checks how exercises and exercise types decode from list replies, which text they show, how they
 * compare and hash, and how exercises are grouped by muscle. Replies go through decodeListReply,
 * which gives either the whole list or nothing. The two types differ in identity: LibraryExercise
 * compares by id alone, ExerciseTypeModel by every field, and this decides how each test compares
 * its results. Display tests set the app language in scoped preferences before asking for the
 * text.
 */
#include "models/library_exercise.h"
#include "platform/preference_keys.h"
#include "support/test_support.h"

#include <QSet>
#include <QtTest>

using namespace ztl;
using namespace Qt::StringLiterals;

// Lets the tables below hold optional texts, so a row can tell an absent text from an empty one.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Sets only the id and the muscle group, which is enough for grouping and identity. Passing {} as
// the muscle gives an exercise with no code, unlike an empty string.
LibraryExercise exercise(qint64 id, std::optional<QString> muscle)
{
    LibraryExercise e;
    e.id = id;
    e.muscleGroup = std::move(muscle);
    return e;
}

// Reduces a group to its ids in list order, so one comparison checks both membership and order.
QList<qint64> ids(const QList<LibraryExercise>& list)
{
    QList<qint64> out;
    for (const LibraryExercise& e : list)
        out << e.id;
    return out;
}

} // namespace

class TestLibraryExercise : public QObject {
    Q_OBJECT
private slots:
    void exerciseKeysLandInTheirFields()
    {
        // The values mostly differ from key to key, so that one read into the wrong field shows
        // up, such as user_id 8 against usage_count 12.
        const auto list = decodeListReply<LibraryExercise>(R"([{
            "id":3,"name":"Genuflexiuni","muscle_group":"CVADRICEPS","equipment_id":4,"instructions":"i",
            "image_url":"img/3.jpg","video_url":"v","is_system":1,"description":"d","user_id":8,
            "equipment_text":"Barbell, Rack","usage_count":12,"last_used_at":"2024-05-01","is_favorite":0,
            "equipment_name":"Bară","is_base":1,"name_en":"Squat","instructions_en":"ie","description_en":"de"}])");
        // Stops the test when decoding failed, since the lines below dereference the result.
        QVERIFY(list.has_value());
        QCOMPARE(list->size(), 1);
        const LibraryExercise& e = list->at(0);
        // Equality looks at id only, so compare the fields themselves.
        QCOMPARE(e.id, 3);
        // Pairs by position with expectedTexts. A new text field must be added at the same place
        // in both, because the loop takes its length from the expected list and indexes this array
        // with it.
        const std::optional<QString> texts[] = {e.name, e.muscleGroup, e.instructions, e.imageURL, e.videoURL,
                                                e.description, e.equipmentText, e.lastUsedAt, e.equipmentName,
                                                e.nameEn, e.instructionsEn, e.descriptionEn};
        const QStringList expectedTexts{"Genuflexiuni", "CVADRICEPS", "i", "img/3.jpg", "v", "d", "Barbell, Rack",
                                        "2024-05-01", "Bară", "Squat", "ie", "de"};
        for (qsizetype i = 0; i < expectedTexts.size(); ++i)
            QCOMPARE(texts[i], std::optional<QString>(expectedTexts.at(i)));
        // Same pairing by position for the numbers. The 0 from is_favorite must arrive as a
        // present zero, not as an absent value.
        const std::optional<qint64> numbers[] = {e.equipmentID, e.isSystem, e.userId, e.usageCount, e.isFavorite,
                                                 e.isBase};
        const QList<qint64> expectedNumbers{4, 1, 8, 12, 0, 1};
        for (qsizetype i = 0; i < expectedNumbers.size(); ++i)
            QCOMPARE(numbers[i], std::optional<qint64>(expectedNumbers.at(i)));
    }

    void exercisesReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("ok");

        // An empty list is a successful reply, distinct from a failed decode.
        QTest::newRow("empty list") << QByteArray("[]") << true;
        QTest::newRow("id only") << QByteArray(R"([{"id":1}])") << true;
        QTest::newRow("nulls are absent") << QByteArray(R"([{"id":1,"name":null,"user_id":null,"is_favorite":null}])")
                                          << true;
        QTest::newRow("favourite as a number") << QByteArray(R"([{"id":1,"is_favorite":1}])") << true;
        // The first element is valid, yet one bad element rejects the entire list.
        QTest::newRow("favourite as a boolean") << QByteArray(R"([{"id":1},{"id":2,"is_favorite":true}])") << false;
        QTest::newRow("flag as text") << QByteArray(R"([{"id":1,"is_base":"1"}])") << false;
        QTest::newRow("no id") << QByteArray(R"([{"name":"x"}])") << false;
        QTest::newRow("id as text") << QByteArray(R"([{"id":"1"}])") << false;
        // The id is 2^63, one more than the largest qint64, and is refused instead of being
        // wrapped or rounded.
        QTest::newRow("id beyond 64 bits") << QByteArray(R"([{"id":9223372036854775808}])") << false;
        QTest::newRow("name as a number") << QByteArray(R"([{"id":1,"name":5}])") << false;
        // A count with a fraction is rejected, not truncated to 1.
        QTest::newRow("fractional usage") << QByteArray(R"([{"id":1,"usage_count":1.5}])") << false;
        QTest::newRow("nested garbage") << QByteArray(R"([{"id":1,"muscle_group":{"a":[[]]}}])") << false;
        QTest::newRow("element not an object") << QByteArray(R"([{"id":1},[]])") << false;
        // A single object is not treated as a list of one.
        QTest::newRow("reply not a list") << QByteArray(R"({"id":1})") << false;
    }
    void exercisesReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, ok);
        QCOMPARE(decodeListReply<LibraryExercise>(reply).has_value(), ok);
    }

    void displayName_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<std::optional<QString>>("nameEn");
        QTest::addColumn<QString>("expected");
        using T = std::optional<QString>;

        QTest::newRow("en, English name") << "en" << T("Genuflexiuni") << T("Squat") << "Squat";
        // In English an empty English name counts as missing, so the plain name is used.
        QTest::newRow("en, empty English name") << "en" << T("Genuflexiuni") << T("") << "Genuflexiuni";
        QTest::newRow("en, no English name") << "en" << T("Genuflexiuni") << T() << "Genuflexiuni";
        QTest::newRow("en, English name only") << "en" << T() << T("Squat") << "Squat";
        QTest::newRow("ro, English name unused") << "ro" << T("Genuflexiuni") << T("Squat") << "Genuflexiuni";
        // In Romanian the English name is never a fallback: with no plain name the default word
        // appears.
        QTest::newRow("ro, English name only") << "ro" << T() << T("Squat") << "Exercițiu";
        // An empty plain name is present and is shown as it is. Only an absent one leads to the
        // default word.
        QTest::newRow("ro, empty name") << "ro" << T("") << T() << "";
        QTest::newRow("en, nothing") << "en" << T() << T("") << "Exercițiu";
    }
    void displayName()
    {
        QFETCH(QString, language);
        QFETCH(std::optional<QString>, name);
        QFETCH(std::optional<QString>, nameEn);
        QFETCH(QString, expected);
        test::ScopedPreferences prefs;
        // displayName takes no language argument, so the preference has to be set before the call.
        prefs->set(prefs::appLanguage, language);
        LibraryExercise e;
        e.name = name;
        e.nameEn = nameEn;
        QCOMPARE(e.displayName(), expected);
    }

    void typeKeysLandInTheirFields()
    {
        // The flags run from 1 to 7, so that two swapped fields cannot go unnoticed. The second
        // element has only an id and must leave all other fields as a newly made model has them.
        const auto types = decodeListReply<ExerciseTypeModel>(R"([{"id":2,"code":"TIME","name":"Timp",
            "has_sets":1,"has_reps":2,"has_weight":3,"has_duration":4,"has_distance":5,"has_rest":6,"has_tempo":7},
            {"id":3}])");
        QVERIFY(types.has_value());
        ExerciseTypeModel bare;
        bare.id = 3;
        // Whole lists can be compared here because type equality covers every field. The braces
        // follow the member order: id, code, name, then the flags from sets to tempo.
        QCOMPARE(*types, (QList<ExerciseTypeModel>{{2, u"TIME"_s, u"Timp"_s, 1, 2, 3, 4, 5, 6, 7}, bare}));
    }

    void typesReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("ok");
        // Flags are numbers in the reply, and a boolean is not converted to 1.
        QTest::newRow("flag as a boolean") << QByteArray(R"([{"id":1,"has_sets":true}])") << false;
        QTest::newRow("flag as text") << QByteArray(R"([{"id":1,"has_rest":"0"}])") << false;
        QTest::newRow("code as a number") << QByteArray(R"([{"id":1,"code":1}])") << false;
        QTest::newRow("no id") << QByteArray(R"([{"code":"TIME"}])") << false;
        QTest::newRow("null element") << QByteArray(R"([{"id":1},null])") << false;
    }
    void typesReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, ok);
        QCOMPARE(decodeListReply<ExerciseTypeModel>(reply).has_value(), ok);
    }

    void typeLabel_data()
    {
        QTest::addColumn<std::optional<QString>>("code");
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<QString>("expected");
        using T = std::optional<QString>;

        // A known code wins over the name: "Strength" is ignored and the code's own label is
        // shown.
        QTest::newRow("STRENGTH") << T("STRENGTH") << T("Strength") << "Forță";
        QTest::newRow("REPETITIONS") << T("REPETITIONS") << T() << "Repetări";
        QTest::newRow("TIME") << T("TIME") << T() << "Timp";
        QTest::newRow("DISTANCE") << T("DISTANCE") << T() << "Distanță";
        QTest::newRow("CARDIO") << T("CARDIO") << T() << "Cardio";
        QTest::newRow("BODYWEIGHT") << T("BODYWEIGHT") << T() << "Greutatea corpului";
        QTest::newRow("STRETCHING") << T("STRETCHING") << T() << "Întinderi";
        // Codes match exactly, so a different case or a trailing blank makes the code unknown and
        // the name takes over.
        QTest::newRow("lower-case code uses the name") << T("strength") << T("Putere") << "Putere";
        QTest::newRow("code with a blank uses the name") << T("CARDIO ") << T("Aerobic") << "Aerobic";
        QTest::newRow("unknown code with name") << T("MOBILITY") << T("Mobilitate") << "Mobilitate";
        // With no name to use, the unknown code itself is the label.
        QTest::newRow("unknown code alone") << T("MOBILITY") << T() << "MOBILITY";
        // An empty code still counts as present and gives an empty label. The default "Tip" needs
        // both code and name to be absent.
        QTest::newRow("empty code alone") << T("") << T() << "";
        QTest::newRow("name alone") << T() << T("Altceva") << "Altceva";
        QTest::newRow("nothing") << T() << T() << "Tip";
    }
    void typeLabel()
    {
        QFETCH(std::optional<QString>, code);
        QFETCH(std::optional<QString>, name);
        QFETCH(QString, expected);
        test::ScopedPreferences prefs;
        prefs->set(prefs::appLanguage, QStringLiteral("en")); // Romanian in every language
        ExerciseTypeModel t;
        t.code = code;
        t.name = name;
        QCOMPARE(t.label(), expected);
    }

    void exerciseIdentityIsTheId()
    {
        // a and b share id 4 but differ in name and muscle group, while c shares a's group under
        // another id.
        LibraryExercise a = exercise(4, u"CHEST"_s);
        a.name = u"Flotări"_s;
        LibraryExercise b = exercise(4, u"BACK"_s);
        const LibraryExercise c = exercise(5, u"CHEST"_s);
        QVERIFY(a == b);
        QVERIFY(a != c);
        // Equal values must hash alike under the same seed, or a QSet could keep both.
        QCOMPARE(qHash(a, 3), qHash(b, 3));
        // Three exercises go in and two remain, for ids 4 and 5.
        QCOMPARE((QSet<LibraryExercise>{a, b, c}).size(), 2);
    }

    void typeEqualityUsesEveryField_data()
    {
        QTest::addColumn<int>("field"); // which field of the copy changes
        // The bound must match the cases of the switch below: a new field needs one more row and
        // one more case. A row without a case would leave the copy unchanged and fail.
        for (int i = 0; i < 10; ++i)
            QTest::addRow("field %d", i) << i;
    }
    void typeEqualityUsesEveryField()
    {
        QFETCH(int, field);
        const ExerciseTypeModel base{1, u"TIME"_s, u"Timp"_s, 1, 0, 0, 1, 0, 1, 0};
        ExerciseTypeModel other = base;
        QCOMPARE(other, base);
        // Before anything changes, the copy must equal the base and hash alike, so a later
        // difference can come only from the one changed field.
        QCOMPARE(qHash(other, 9), qHash(base, 9));
        switch (field) {
        case 0: other.id = 2; break;
        case 1: other.code = u"CARDIO"_s; break;
        case 2: other.name.reset(); break;
        case 3: other.hasSets = 0; break;
        case 4: other.hasReps = 1; break;
        // Weight goes from 0 to absent, so a present zero and no value must count as different.
        case 5: other.hasWeight.reset(); break;
        case 6: other.hasDuration = 2; break;
        case 7: other.hasDistance = 1; break;
        case 8: other.hasRest = 0; break;
        case 9: other.hasTempo = 1; break;
        }
        QVERIFY(other != base);
        // Unequal values may share a hash in general. Demanding a difference here checks that the
        // changed field takes part in the hash.
        QVERIFY(qHash(other, 9) != qHash(base, 9));
    }

    void groupsByStoredCode()
    {
        // Mixes a repeated code, an absent one, an empty one and two spellings of the same word,
        // with ids in input order.
        const QList<LibraryExercise> input{exercise(1, u"CHEST"_s), exercise(2, {}), exercise(3, u"CHEST"_s),
                                           exercise(4, u"LEGS"_s), exercise(5, u""_s), exercise(6, u"CVADRICEPS"_s),
                                           exercise(7, u"chest"_s)};
        const auto groups = groupExercisesByMuscle(input);
        // The groups are CHEST, LEGS, CVADRICEPS, chest and the one without a code. Codes are kept
        // as stored, so the lower-case spelling stays separate.
        QCOMPARE(groups.size(), 5);
        QCOMPARE(ids(groups.value(u"CHEST"_s)), (QList<qint64>{1, 3}));
        QCOMPARE(ids(groups.value(QString())), (QList<qint64>{2, 5})); // none and empty share a group
        QCOMPARE(ids(groups.value(u"LEGS"_s)), QList<qint64>{4});
        QCOMPARE(ids(groups.value(u"CVADRICEPS"_s)), QList<qint64>{6});
        QCOMPARE(ids(groups.value(u"chest"_s)), QList<qint64>{7});
        // No exercises give no groups, not one empty group.
        QVERIFY(groupExercisesByMuscle({}).isEmpty());
    }

    void groupsWithoutCodeUnderOther()
    {
        const QList<LibraryExercise> input{exercise(1, u"CHEST"_s), exercise(2, {}), exercise(3, u""_s),
                                           exercise(4, u"ALTELE"_s), exercise(5, {})};
        // Unlike groupExercisesByMuscle, this one puts exercises with no code under ALTELE,
        // together with those that carry that code themselves.
        const auto groups = groupExercisesByMuscleOrOther(input);
        QCOMPARE(groups.size(), 3);
        QCOMPARE(ids(groups.value(u"ALTELE"_s)), (QList<qint64>{2, 4, 5})); // input order kept
        QCOMPARE(ids(groups.value(QString())), QList<qint64>{3});           // an empty code stays its own
        QCOMPARE(ids(groups.value(u"CHEST"_s)), QList<qint64>{1});
    }

    void onlyObjectsDecode_data()
    {
        QTest::addColumn<QByteArray>("text");
        // The element inside is a valid exercise, but fromJson does not unwrap a list around it.
        QTest::newRow("list") << QByteArray(R"([{"id":1}])");
        QTest::newRow("text") << QByteArray(R"("x")");
        QTest::newRow("null") << QByteArray("null");
    }
    void onlyObjectsDecode()
    {
        QFETCH(QByteArray, text);
        const QJsonValue v = test::json(text.constData());
        // Both types must answer a value that is not an object with an empty result, not with a
        // model of default fields.
        QVERIFY(!LibraryExercise::fromJson(v));
        QVERIFY(!ExerciseTypeModel::fromJson(v));
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestLibraryExercise)
#include "tst_library_exercise.moc"
