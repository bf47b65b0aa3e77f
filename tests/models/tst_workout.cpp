/*
 * Checks that workouts and their exercise lines are read from JSON tolerantly, compared and hashed
 * by a few fields, and written back unchanged. The small tables go through the helpers workout()
 * and line(), which turn a JSON text into a value; the reply and list cases call the decoders on
 * raw bytes instead. A wrong field type normally costs just that field, while a single workout's
 * reply also needs a usable id. The last and largest case builds lists of 3000 workouts and holds
 * the slicing decoder against the one that parses the text whole.
 */
#include "models/workout.h"
#include "support/test_support.h"

#include <QJsonArray>
#include <QtTest>

#include <cmath>

using namespace ztl;
using namespace Qt::StringLiterals;

// Needed for the optional columns below. QFETCH has to name exactly the type given to addColumn,
// so a cell declared as an optional can't be fetched as the bare value.
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {
// For input that must decode: it hands back the workout itself, so callers can read a field at
// once. Texts that are expected to fail have to call fromJson directly.
Workout workout(const char* text)
{
    auto w = Workout::fromJson(test::json(text));
    // QVERIFY can't be used here, since it expands to a return without a value. qFatal ends the
    // whole test program, and its message shows the text at fault.
    if (!w)
        qFatal("workout did not decode: %s", text);
    return *w;
}
// fromObject gives a line back with no failure to check. toObject() turns anything but an object
// into an empty one, so a mistyped text would yield a line of defaults instead of an error.
WorkoutExercise line(const char* text)
{
    return WorkoutExercise::fromObject(test::json(text).toObject());
}
} // namespace

class TestWorkout : public QObject {
    Q_OBJECT
private slots:
    void workoutId_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<qint64>("id");
        QTest::newRow("number") << R"({"id":12})" << qint64(12);
        // A workout without a usable id still decodes and gets id 0. Text, fractions and numbers
        // outside qint64 end the same way.
        QTest::newRow("absent") << R"({})" << qint64(0);
        QTest::newRow("text") << R"({"id":"12"})" << qint64(0);
        QTest::newRow("fraction") << R"({"id":1.5})" << qint64(0);
        QTest::newRow("huge") << R"({"id":1e300})" << qint64(0);
    }
    void workoutId()
    {
        QFETCH(QString, json);
        QFETCH(qint64, id);
        // The buffer made by toUtf8() lives until the end of the full expression, so the pointer
        // stays valid for the whole call.
        QCOMPARE(workout(json.toUtf8().constData()).id, id);
    }

    void lineIntegers_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<std::optional<qint64>>("sets");
        using I = std::optional<qint64>;
        QTest::newRow("numbers") << R"({"id":3,"sets":4})" << qint64(3) << I(4);
        // Unlike a workout's own id, the integers of a line may come as text: "12" gives 12 here
        // but 0 in the table above.
        QTest::newRow("texts") << R"({"id":"12","sets":"4"})" << qint64(12) << I(4);
        QTest::newRow("signed text") << R"({"id":"+12","sets":"-1"})" << qint64(12) << I(-1);
        // The whole text has to be an integer. "12a" doesn't yield 12, and "4.0" is refused
        // although its value is whole. An unusable id falls back to 0, unusable sets become unset.
        QTest::newRow("id 12a, sets 4.0") << R"({"id":"12a","sets":"4.0"})" << qint64(0) << I();
        QTest::newRow("id 1.5, blank before digit") << R"({"id":"1.5","sets":" 4"})" << qint64(0) << I();
        QTest::newRow("boolean sets") << R"({"sets":true})" << qint64(0) << I();
        // Twenty digits exceed qint64; the result is unset, not the largest value.
        QTest::newRow("text beyond int64") << R"({"sets":"99999999999999999999"})" << qint64(0) << I();
    }
    void lineIntegers()
    {
        QFETCH(QString, json);
        QFETCH(qint64, id);
        QFETCH(std::optional<qint64>, sets);
        const WorkoutExercise e = line(json.toUtf8().constData());
        QCOMPARE(e.id, id);
        QCOMPARE(e.sets, sets);
    }

    void lineTexts()
    {
        // Text fields don't convert numbers: 20 without quotes leaves the weight unset.
        QCOMPARE(line(R"({"target_weight":20})").targetWeight, std::nullopt);
        QCOMPARE(line(R"({"target_weight":"20"})").targetWeight, "20");
        // The values for the single sets stay one comma-separated text; decoding doesn't split
        // them.
        QCOMPARE(line(R"({"set_weights":"60,62.5,65","set_reps":"10,8,6"})").setReps, "10,8,6");
    }

    void volume_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<std::optional<double>>("volume");
        using D = std::optional<double>;
        QTest::newRow("number") << R"({"volume":1250.5})" << D(1250.5);
        QTest::newRow("text") << R"({"volume":"1250.5"})" << D(1250.5);
        // Just the dot works as the decimal sign, and grouping is refused: "1.250,5" is read
        // neither as 1250.5 nor as 1.25.
        QTest::newRow("grouped text") << R"({"volume":"1.250,5"})" << D();
        QTest::newRow("inf text") << R"({"volume":"inf"})" << D();
        QTest::newRow("nan text") << R"({"volume":"nan"})" << D();
        QTest::newRow("boolean") << R"({"volume":true})" << D();
    }
    void volume()
    {
        QFETCH(QString, json);
        QFETCH(std::optional<double>, volume);
        QCOMPARE(workout(json.toUtf8().constData()).volume, volume);
    }

    void isFree_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<std::optional<bool>>("isFree");
        using B = std::optional<bool>;
        QTest::newRow("true") << R"({"is_free":true})" << B(true);
        // The flag may come as a number or as a boolean, but not as text: "1" leaves it unset,
        // which differs from false.
        QTest::newRow("one") << R"({"is_free":1})" << B(true);
        QTest::newRow("zero") << R"({"is_free":0})" << B(false);
        QTest::newRow("text one") << R"({"is_free":"1"})" << B();
        QTest::newRow("absent") << R"({})" << B();
    }
    void isFree()
    {
        QFETCH(QString, json);
        QFETCH(std::optional<bool>, isFree);
        QCOMPARE(workout(json.toUtf8().constData()).isFree, isFree);
    }

    void lines_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("count");
        // The second line has a text id and unreadable sets, and it still counts.
        QTest::newRow("two lines") << R"({"id":1,"title":"A","exercises":[{"id":1},{"id":"2","sets":"x"}]})" << 2;
        QTest::newRow("empty") << R"({"id":1,"title":"A","exercises":[]})" << 0;
        QTest::newRow("absent") << R"({"id":1,"title":"A"})" << -1;
        QTest::newRow("null") << R"({"id":1,"title":"A","exercises":null})" << -1;
        // A value of the wrong type gives an empty list, whereas absent and null give no list.
        QTest::newRow("object") << R"({"id":1,"title":"A","exercises":{"id":1}})" << 0;
        // One entry that is no object empties the whole list: the good line before the 5 is lost
        // too, so the count is 0 and not 1.
        QTest::newRow("a number among lines") << R"({"id":1,"title":"A","exercises":[{"id":1},5]})" << 0;
    }
    // Odd lines never cost the workout its other fields; -1: no list at all.
    void lines()
    {
        QFETCH(QString, json);
        QFETCH(int, count);
        const Workout w = workout(json.toUtf8().constData());
        QCOMPARE(w.exercises.has_value(), count >= 0);
        if (w.exercises)
            QCOMPARE(w.exercises->size(), count);
        QCOMPARE(w.title, "A");
        QCOMPARE(w.id, 1);
    }

    // workout_get: a reply that names no workout fails as a whole, where a list's row is kept.
    void replyNamesItsWorkout_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("decodes");
        // The numeric title is dropped without harm, so the id alone decides whether the reply is
        // accepted.
        QTest::newRow("id") << R"({"id":501,"title":5})" << true;
        QTest::newRow("id as text") << R"({"id":"501","title":"A"})" << false;
        QTest::newRow("id as object") << R"({"id":{},"title":"A"})" << false;
        QTest::newRow("no id") << R"({"title":"A","exercises":[]})" << false;
        // Decoding puts 0 where an id is missing or unusable, so a literal 0 is treated the same
        // way and fails.
        QTest::newRow("id 0") << R"({"id":0})" << false;
        // The lowest qint64 is a whole number that fits the type, yet it names no workout here.
        QTest::newRow("id -2^63") << R"({"id":-9223372036854775808})" << false;
        QTest::newRow("a list") << R"([{"id":501}])" << false;
    }
    void replyNamesItsWorkout()
    {
        QFETCH(QString, json);
        QFETCH(bool, decodes);
        const QByteArray body = json.toUtf8();
        const auto reply = decodeReply<Workout>(body);
        QCOMPARE(reply.has_value(), decodes);
        // The first row is the only one that decodes, so its values are written out. Another
        // decoding row would need the same id and no usable title, or columns of its own.
        if (reply) {
            QCOMPARE(reply->id, 501);
            QCOMPARE(reply->title, std::nullopt);
        }
        // Wraps the same object in brackets and expects one workout: {"id":0} fails as a reply,
        // but [{"id":0}] is a list with one row. The body that is a list already is left out,
        // because wrapping it would put a list inside a list.
        if (body.startsWith('{')) {
            const auto list = decodeListReply<Workout>('[' + body + ']');
            QVERIFY(list);
            QCOMPARE(list->size(), 1);
        }
    }

    void notAnObjectFails()
    {
        QVERIFY(!Workout::fromJson(test::json("[]")));
        QVERIFY(!Workout::fromJson(test::json("\"x\"")));
        // Here a number is refused, while fromObject, used by line(), has no way to fail.
        QVERIFY(!WorkoutExercise::fromJson(test::json("5")));
    }

    void equality_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("equal");
        // Title and the content of the lines don't count for equality: both sides have one line,
        // {} against {"id":9}. The volumes 10 and "10" are the same once decoded.
        QTest::newRow("titles differ")
            << R"({"id":1,"status":"SCHEDULED","total_seconds":60,"volume":10,"title":"A","exercises":[{}]})"
            << R"({"id":1,"status":"SCHEDULED","total_seconds":60,"volume":"10","title":"B","exercises":[{"id":9}]})"
            << true;
        QTest::newRow("status changes") << R"({"id":1,"status":"SCHEDULED"})" << R"({"id":1,"status":"COMPLETED"})"
                                        << false;
        QTest::newRow("status absent vs present") << R"({"id":1})" << R"({"id":1,"status":""})" << false;
        QTest::newRow("ids differ") << R"({"id":1})" << R"({"id":2})" << false;
        QTest::newRow("durations differ") << R"({"id":1,"total_seconds":1})" << R"({"id":1})" << false;
        QTest::newRow("volumes differ") << R"({"id":1,"volume":1})" << R"({"id":1,"volume":2})" << false;
        // 0 and -0.0 compare equal but differ in their bits, so a hash over the raw bits would
        // fail the check on equal rows below.
        QTest::newRow("zero and negative zero volume") << R"({"id":1,"volume":0})" << R"({"id":1,"volume":-0.0})" << true;
        QTest::newRow("line counts differ") << R"({"id":1,"exercises":[{}]})" << R"({"id":1,"exercises":[]})" << false;
        QTest::newRow("no line list vs an empty one") << R"({"id":1})" << R"({"id":1,"exercises":[]})" << false;
    }
    void equality()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, equal);
        const Workout wa = workout(a.toUtf8().constData());
        const Workout wb = workout(b.toUtf8().constData());
        QCOMPARE(wa == wb, equal);
        // Just one direction can be tested: equal workouts must share a hash, but different ones
        // may collide.
        if (equal)
            QCOMPARE(qHash(wa), qHash(wb));
    }

    void absentListDiffersFromEmpty()
    {
        Workout a;
        Workout b;
        b.exercises = QList<WorkoutExercise>{};
        QVERIFY(!(a == b));
        // Set by hand, because the decoder turns the text "nan" into an unset volume.
        a.volume = std::nan("");
        // Copying makes every other field agree, so the volume alone can decide the next check.
        b = a;
        QVERIFY(!(a == b)); // not-a-number never equals anything
    }

    void encodingReadsBack()
    {
        // Each value is in the form the encoder writes, for instance the volume as a number. With
        // "1250.5" as text, decoding would work but the comparison with the original would fail.
        const char* text = R"({"id":7,"client_id":3,"trainer_id":2,"workout_date":"2024-05-01","workout_time":"18:00",
            "title":"Picioare","notes":"n","status":"COMPLETED","visibility":"PRIVATE","first_name":"Ana",
            "last_name":"Pop","worked_groups":"LEGS","exercise_names":"Genuflexiuni","session_start":"2024-05-01 18:00:00",
            "session_finish":"2024-05-01 19:00:00","total_seconds":3600,"pause_seconds":60,"volume":1250.5,"is_free":true,
            "exercises":[{"id":1,"workout_id":7,"exercise_id":40,"exercise_type_id":1,"exercise_order":1,"sets":4,
            "target_reps":10,"target_weight":"60","duration_seconds":30,"distance_meters":"100","rest_seconds":90,
            "tempo":"3-1-1","notes":"x","set_weights":"60,65","set_reps":"10,8","name":"Genuflexiuni",
            "instructions":"i","muscle_group":"LEGS","image_url":"uploads/exercises/a.jpg","type_name":"Forță",
            "type_code":"STRENGTH"}]})";
        const QJsonObject original = test::json(text).toObject();
        const Workout w = workout(text);
        // Compares the complete objects, lines included, so a key the decoder dropped or the
        // encoder forgot would show.
        QCOMPARE(w.toJson(), original);
        QCOMPARE(w.exercises->first().toJson(), original.value("exercises").toArray().first().toObject());

        const QJsonObject minimal = Workout().toJson();
        // An unset field is left out instead of being written as null; the id is written even at
        // its default.
        QCOMPARE(minimal.keys(), QStringList{"id"});
    }

    // A long list is read from its text in slices: whatever the text, the result is the one of
    // parsing it whole, every field of every record, or the same failure. (JSON written with '
    // for ".)
    void slicedListReadsAsTheWholeList_data()
    {
        // Replaces every apostrophe, so the texts passed to it can't contain one as data.
        const auto q = [](QByteArray text) { return text.replace('\'', '"'); };
        QByteArray entries;
        // The remainders vary the records: every seventh has blanks and a line break around its
        // comma, every third a null trainer, every fifth an empty exercise list. Titles and names
        // hold characters of several bytes, which a cut at a fixed offset could split.
        for (int i = 1; i <= 3000; ++i) {
            const QByteArray n = QByteArray::number(i);
            entries += (i > 1 ? (i % 7 ? "," : " ,\n ") : "")
                     + q("{'id':" + n + ",'client_id':4,'trainer_id':" + (i % 3 ? "2" : "null")
                         + ",'workout_date':'2026-12-18','title':'Piept și triceps " + n + "','status':'"
                         + (i % 2 ? "COMPLETED" : "SCHEDULED") + "','worked_groups':'CHEST,TRICEPS',"
                         "'total_seconds':3569,'volume':'8450.5','is_free':0,'exercises':" + (i % 5 ? "[{'id':" + n
                         + ",'sets':'4','target_weight':'62.5','name':'Împins 💪','rest_seconds':90}]" : "[]") + "}");
        }
        const auto list = [&](const QByteArray& inner) { return "[" + inner + "]"; };
        // Takes the text by value, because replace() works in place and entries is needed
        // unchanged for the other rows.
        const auto replaced = [](QByteArray text, const QByteArray& what, const QByteArray& with) {
            return text.replace(what, with);
        };
        // Puts a field right after the id of record 1777, well inside the text. The line of that
        // record begins with the same characters, so the field lands in the workout and in its
        // line.
        const auto atWorkout = [&](const QByteArray& field) {
            return list(replaced(entries, q("{'id':1777,"), q("{'id':1777,") + field + ","));
        };
        // The leading bracket limits the match to the line. Record 1777 has one since 1777 % 5 is
        // 2; with a multiple of 5 nothing would match, and the row would repeat the plain one.
        const auto atLine = [&](const QByteArray& field) {
            return list(replaced(entries, q("[{'id':1777,"), q("[{'id':1777,") + field + ","));
        };

        QTest::addColumn<QByteArray>("text");
        QTest::newRow("plain") << list(entries);
        QTest::newRow("spaced") << " \n" + list(replaced(entries, q("{'id':1777,"), q(" {\t'id' :\n1777 , "))) + "\n ";
        // The added title stands before the record's own, so both decoders must settle on the same
        // one of the two.
        QTest::newRow("a key twice") << atWorkout(q("'title':'again'"));
        QTest::newRow("a key in escapes") << atWorkout(q("'t\\u0069tle':'x'"));
        QTest::newRow("unknown keys") << atWorkout(q("'x':1,'y':'z','w':null")) ;
        QTest::newRow("an unknown key holding a list") << atWorkout(q("'x':[1,{'a':2}]"));
        QTest::newRow("an entry not an object") << list(replaced(entries, q("{'id':1777,"), q("17,{'id':1777,")));
        QTest::newRow("two commas") << list(replaced(entries, q("{'id':1777,"), q(",{'id':1777,")));
        QTest::newRow("comma after the last") << list(entries + ",");
        QTest::newRow("unclosed") << list(entries).chopped(1);
        QTest::newRow("text after the list") << list(entries) + "x";
        QTest::newRow("an object, not a list") << q("{'list':") + list(entries) + "}";
        // The brackets open 1022 levels on top of the list and the workout, 1024 in all, and 1026
        // within the line, which has four levels above them.
        QTest::newRow("nested too deep") << atWorkout(q("'x':") + QByteArray(1022, '[') + QByteArray(1022, ']'));
        // Covers number forms, both sides of a limit (9223372036854775808 is one more than qint64
        // holds), text that is invalid JSON such as 01, bytes that are no valid UTF-8, a raw
        // control character, and nested values. The 28 values with seven keys make 196 rows.
        const char* values[] = {"7", "0", "-5", "-0", "1.0", "1e2", "1.5", "01", "123456789012345678",
                                "1234567890123456789", "9223372036854775808", "true", "false", "null", "'1'", "'12.5'",
                                "'x'", "''", "'a\\nb'", "'Ștefan'", "'\xc3\x28'", "'\xed\xa0\x80'", "'\x01'", "[]",
                                "{}", "[1]", "[{}]", "{'id':2}"};
        for (const char* v : values) {
            const QByteArray value = q(v);
            // Some values hold raw bytes or quotes, so the row is named by their hex form: the
            // value 7 under client_id becomes "client_id 37".
            const QByteArray name = QByteArray(v).toHex();
            // The workout has these keys already, so the value under test comes first and the
            // record's own follows later.
            for (const char* key : {"client_id", "title", "volume", "is_free", "exercises"})
                QTest::addRow("%s %s", key, name.constData()) << atWorkout(q("'") + key + q("':") + value);
            for (const char* key : {"sets", "name"})
                QTest::addRow("line %s %s", key, name.constData()) << atLine(q("'") + key + q("':") + value);
        }
        QTest::newRow("the id not a number") << list(replaced(entries, q("{'id':1777,"), q("{'id':'1777',")));
    }
    void slicedListReadsAsTheWholeList()
    {
        QFETCH(QByteArray, text);
        // Guards the premise of the case: shorter records or fewer of them fail here, instead of
        // comparing decoders on a text that is no longer long.
        QVERIFY(text.size() > 512 * 1024);
        const auto sliced = decodeListReply<Workout>(text);
        // The reference: it parses the text in one go, so the expected result needs no column and
        // new rows need just a text.
        const auto whole = decodeParsedListReply<Workout>(text);
        QCOMPARE(sliced.has_value(), whole.has_value());
        // On failure the path and the message must agree as well, so a caller can't tell which
        // decoder ran.
        if (!whole) {
            QCOMPARE(sliced.error().path, whole.error().path);
            QCOMPARE(sliced.error().message, whole.error().message);
            return;
        }
        // Equality looks at a few fields: the records' every field, through their JSON.
        QCOMPARE(sliced->size(), whole->size());
        for (qsizetype i = 0; i < whole->size(); ++i) {
            // Stops at the first difference and names its index, since comparing the lists in one
            // step would not say which workout is off.
            if (sliced->at(i).toJson() != whole->at(i).toJson())
                QFAIL(qPrintable(u"workout %1 differs"_s.arg(i)));
        }
    }
};

// Each of these test files gets its own main() here, so they are built as separate programs.
QTEST_GUILESS_MAIN(TestWorkout)
#include "tst_workout.moc"
