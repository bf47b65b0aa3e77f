/*
 * Checks a workout session from its JSON to the figures shown from it: tolerant decoding of
 * exercises, set counts, volume, personal bests, summaries and the marking of sets. Short helpers
 * build sessions and sets for these cases. The last test generates sessions above 512 KiB and
 * compares Session::fromBytes, which works on the text in slices, with a parse of the whole text.
 * A shortcut in the slicing is acceptable only if no row can tell the two apart.
 */
#include "models/session.h"
#include "support/test_support.h"

#include <QtTest>

using namespace ztl;

// Makes the optional types known to Qt's meta-type system, through which test columns are stored
// and fetched. The macro belongs outside any namespace and before the first use of the types.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// For JSON that the test itself supplies and expects to decode. A failure ends the whole run at
// once, since there would be no session to go on with.
Session session(const char* text)
{
    auto s = Session::fromJson(test::json(text));
    if (!s)
        qFatal("session did not decode: %s (%s)", text, qPrintable(s.error().toString()));
    return *s;
}

SessionExercise exercise(const char* text)
{
    auto e = SessionExercise::fromJson(test::json(text));
    if (!e)
        qFatal("exercise did not decode: %s", text);
    return *e;
}

// A null `status` leaves the field untouched, giving a set without a status. The weight is passed
// as text, as the record holds it.
SetResult set(qint64 id, const char* status, std::optional<qint64> reps, std::optional<QString> weight)
{
    SetResult s;
    s.id = id;
    if (status)
        s.status = QString::fromUtf8(status);
    s.actualReps = reps;
    s.actualWeight = std::move(weight);
    return s;
}

SessionExercise::LastSet lastSet(std::optional<qint64> number, std::optional<qint64> reps, std::optional<QString> weight)
{
    return {number, reps, std::move(weight)};
}

} // namespace

class TestSession : public QObject {
    Q_OBJECT
private slots:
    // A session is strict about its own fields and the kinds of its list elements, but tolerant
    // about what an exercise contains.
    void sessionDecoding_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("id only") << R"({"id":1})" << true;
        QTest::newRow("no id") << R"({"title":"x"})" << false;
        // An id has to be above zero. The next row uses the smallest qint64, which fits the type
        // and so must be refused for its sign.
        QTest::newRow("id 0") << R"({"id":0})" << false;
        QTest::newRow("id -2^63") << R"({"id":-9223372036854775808})" << false;
        QTest::newRow("title as number") << R"({"id":1,"title":5})" << false;
        // An element that isn't an object fails the session, even after a good one.
        QTest::newRow("exercise not an object") << R"({"id":1,"exercises":[{"id":1},3]})" << false;
        QTest::newRow("exercises not a list") << R"({"id":1,"exercises":{}})" << false;
        // Inside an exercise the same kinds of mistake are absorbed: the bad id, sets and flag
        // fall back to defaults and the session decodes.
        QTest::newRow("odd exercise contents") << R"({"id":1,"exercises":[{"id":"x","sets":5,"has_sets":true}]})" << true;
        QTest::newRow("unknown keys") << R"({"id":1,"whatever":{"deep":[1,2]}})" << true;
    }
    void sessionDecoding()
    {
        QFETCH(QString, json);
        QFETCH(bool, decodes);
        QCOMPARE(Session::fromJson(test::json(json.toUtf8().constData())).has_value(), decodes);
    }

    void noExercises()
    {
        // Without a list of exercises the figures are zero and marking a set changes nothing, so
        // callers needn't test for the list first.
        const Session s = session(R"({"id":1})");
        QVERIFY(!s.exercises);
        QCOMPARE(s.completedSetCount(), 0);
        QCOMPARE(s.totalSetCount(), 0);
        QCOMPARE(s.completedVolume(), 0.0);
        QVERIFY(s.newBestExercises().isEmpty());
        QCOMPARE(s.markSetCompleted(1, 10, 80.0), s);
    }

    // A flag is a number, set when it is not zero. The boolean true and the text "1" read as not
    // set, without an error.
    void flags_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("hasWeight");
        QTest::newRow("one") << "1" << true;
        QTest::newRow("two") << "2" << true;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("null") << "null" << false;
        QTest::newRow("true") << "true" << false;
        QTest::newRow("text one") << "\"1\"" << false;
    }
    void flags()
    {
        QFETCH(QString, value);
        QFETCH(bool, hasWeight);
        // The value is inserted as raw JSON, so a text has to bring its own quotes.
        const QByteArray text = "{\"id\":1,\"has_weight\":" + value.toUtf8() + "}";
        const SessionExercise e = exercise(text.constData());
        QCOMPARE(e.hasWeight, hasWeight);
        // The flag has to survive encoding, so toJson must write it in a form that reads as set
        // again; JSON true would come back as false.
        QCOMPARE(SessionExercise::fromJson(e.toJson())->hasWeight, hasWeight);
        QCOMPARE(exercise("{\"id\":1}").hasWeight, false);
    }

    void exerciseFields()
    {
        // A wrong type never fails the exercise: the id becomes 0 and optional fields become
        // empty. An id of 0 therefore means that no usable one was sent.
        QCOMPARE(exercise(R"({"id":"7"})").id, 0);
        QCOMPARE(exercise(R"({"id":7,"target_reps":"8"})").targetReps, std::nullopt);
        QCOMPARE(exercise(R"({"id":7,"target_weight":20})").targetWeight, std::nullopt);
        // One set with a wrong type empties the exercise's sets, never the exercise.
        QCOMPARE(exercise(R"({"id":7,"sets":[{"id":1,"actual_weight":80}]})").setResults.size(), 0);
        QCOMPARE(exercise(R"({"id":7,"sets":[{"id":1,"actual_weight":"80"}]})").setResults.size(), 1);
        // The second set has no id, which drops the good first one too. The list is kept whole or
        // not at all, so a partial list is never taken for the full workout.
        QCOMPARE(exercise(R"({"id":7,"sets":[{"id":1},{"status":"PENDING"}]})").setResults.size(), 0);
        QCOMPARE(exercise(R"({"id":7,"sets":[{"id":1},{"id":0}]})").setResults.size(), 0);
        QCOMPARE(exercise(R"({"id":7,"last_sets":[{"actual_reps":"10"}]})").lastSets.size(), 0);
        QCOMPARE(exercise(R"({"id":7,"last_sets":"x"})").lastSets.size(), 0);
    }

    // The best weight may be sent as a number or as text. The text must be a finite number from
    // start to end: "100.0" gives 100, while "100kg" and "nan" give nothing.
    void bestWeight_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<std::optional<double>>("best");
        using D = std::optional<double>;
        QTest::newRow("number") << "100" << D(100);
        QTest::newRow("text") << "\"100.0\"" << D(100);
        QTest::newRow("text with unit") << "\"100kg\"" << D();
        QTest::newRow("nan text") << "\"nan\"" << D();
        QTest::newRow("boolean") << "true" << D();
    }
    void bestWeight()
    {
        QFETCH(QString, value);
        QFETCH(std::optional<double>, best);
        const QByteArray text = "{\"id\":1,\"best_weight\":" + value.toUtf8() + "}";
        QCOMPARE(exercise(text.constData()).bestWeight, best);
    }

    void startResponse()
    {
        // Lenient reading: `success` needs a real boolean, so 1 counts as false, while the session
        // id is also accepted as text, "42" giving 42.
        auto r = SessionStartResponse::fromJson(test::json(R"({"success":1,"session_id":"42","resumed":true})"));
        QVERIFY(r);
        QCOMPARE(r->success, false);
        QCOMPARE(r->sessionID, 42);
        QCOMPARE(r->resumed, true);
        // A fractional id is dropped and the reply still decodes, so a successful start can come
        // without an id and callers have to check for it.
        r = SessionStartResponse::fromJson(test::json(R"({"success":true,"session_id":42.5})"));
        QVERIFY(r);
        QCOMPARE(r->success, true);
        QCOMPARE(r->sessionID, std::nullopt);
        // Zero and negative ids are dropped as well, whether sent as a number or as text.
        for (const char* none : {R"({"success":true,"session_id":0})", R"({"success":true,"session_id":"-42"})"}) {
            r = SessionStartResponse::fromJson(test::json(none));
            QVERIFY(r);
            QCOMPARE(r->sessionID, std::nullopt);
        }
        QVERIFY(!SessionStartResponse::fromJson(test::json("[]")));

        QVERIFY(SessionCompleteResponse::fromJson(test::json(R"({"pause_seconds":5,"duration_seconds":60})")));
        // Unlike the start reply, this one refuses a number sent as text.
        QVERIFY(!SessionCompleteResponse::fromJson(test::json(R"({"pause_seconds":"5"})")));
    }

    void countsAndVolume()
    {
        // Set 3 has a weight that can't be read as a number, so it counts as completed but adds no
        // volume.
        SessionExercise a;
        a.setResults = {set(1, "COMPLETED", 10, "80"), set(2, "COMPLETED", 8, "80.5"), set(3, "COMPLETED", 12, "abc")};
        SessionExercise b;
        // Set 4 counts but has no reps to multiply. The other three don't count: the status must
        // be exactly "COMPLETED", so "completed" and a missing status are left out.
        b.setResults = {set(4, "COMPLETED", std::nullopt, "100"), set(5, "PENDING", 10, "100"),
                        set(6, "completed", 10, "100"), set(7, nullptr, 10, "100")};
        Session s;
        s.exercises = QList<SessionExercise>{a, b};
        // Completed are sets 1 to 4, of 7 in all. The volume is 10 × 80 + 8 × 80.5 = 800 + 644 =
        // 1444.
        QCOMPARE(s.completedSetCount(), 4);
        QCOMPARE(s.totalSetCount(), 7);
        QCOMPARE(s.completedVolume(), 1444.0);

        // A set whose weight times reps no double holds is left out, so the total stays a number.
        SessionExercise huge;
        // The largest double is about 1.8e308, and these products would be 1e309 and 2e308. Adding
        // either would turn the whole total into infinity.
        huge.setResults = {set(8, "COMPLETED", 10, "1e308"), set(9, "COMPLETED", 2, "1e308")};
        s.exercises = QList<SessionExercise>{a, b, huge};
        QCOMPARE(s.completedVolume(), 1444.0);
    }

    void personalBests()
    {
        SessionExercise low;
        // Zero, negative and missing weights don't count, so an exercise done without weight has
        // no maximum instead of one of 0.
        low.setResults = {set(1, "COMPLETED", 5, "0"), set(2, "COMPLETED", 5, "-5"), set(3, "COMPLETED", 5, std::nullopt)};
        QCOMPARE(low.maxCompletedWeight(), std::nullopt);

        SessionExercise heavy;
        // The pending set is the heaviest, but 90 was only planned; the best completed one is
        // 62.5.
        heavy.setResults = {set(1, "COMPLETED", 5, "60"), set(2, "COMPLETED", 5, "62.5"), set(3, "PENDING", 5, "90")};
        QCOMPARE(heavy.maxCompletedWeight(), 62.5);

        // A new best has to beat the old one: 60 against 60 doesn't, 60.5 against 60 does. With no
        // earlier best there is nothing to beat, so the third exercise isn't reported either.
        SessionExercise equal;
        equal.id = 1;
        equal.bestWeight = 60;
        equal.setResults = {set(1, "COMPLETED", 5, "60")};
        SessionExercise better = equal;
        better.id = 2;
        better.setResults = {set(1, "COMPLETED", 5, "60.5")};
        SessionExercise noPrevious = better;
        noPrevious.id = 3;
        noPrevious.bestWeight.reset();

        Session s;
        s.exercises = QList<SessionExercise>{equal, better, noPrevious};
        const auto best = s.newBestExercises();
        QCOMPARE(best.size(), 1);
        QCOMPARE(best.first().id, 2);
    }

    // The text shows what is known: weight × reps, reps alone when the weight is zero or
    // unreadable, the weight alone without reps, and a tick when both are missing.
    void summaryText_data()
    {
        QTest::addColumn<std::optional<qint64>>("reps");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("text");
        using I = std::optional<qint64>;
        QTest::newRow("weight and reps") << I(10) << "80" << "80×10";
        QTest::newRow("fractional weight") << I(12) << "22.5" << "22.5×12";
        QTest::newRow("zero weight") << I(8) << "0" << "8 rep";
        QTest::newRow("unreadable weight") << I(8) << "abc" << "8 rep";
        QTest::newRow("weight only") << I() << "20" << "20 kg";
        QTest::newRow("nothing") << I() << "" << "✓";
    }
    void summaryText()
    {
        QFETCH(std::optional<qint64>, reps);
        QFETCH(QString, weight);
        QFETCH(QString, text);
        // An empty text in the weight column stands for no weight at all.
        const auto w = weight.isEmpty() ? std::nullopt : std::optional<QString>(weight);
        QCOMPARE(lastSet(1, reps, w).summaryText(), text);
    }

    void lastSetsLine()
    {
        SessionExercise e;
        QCOMPARE(e.lastSetsSummary(), std::nullopt);
        QCOMPARE(e.previousSet(1), std::nullopt);
        // Seven sets go in and the line shows the first five. The fourth has neither reps nor
        // weight and still takes its place as a tick.
        e.lastSets = {lastSet(1, 10, "80"), lastSet(2, 8, "0"), lastSet(3, std::nullopt, "20"),
                      lastSet(4, std::nullopt, std::nullopt), lastSet(5, 5, "100"), lastSet(6, 1, "1"),
                      lastSet(7, 1, "1")};
        QCOMPARE(*e.lastSetsSummary(), u"80×10 · 8 rep · 20 kg · ✓ · 100×5");

        e.lastSets = {lastSet(1, 10, "80"), lastSet(2, 8, "85")};
        // A set is matched by its number. Number 3 wasn't done last time and falls back to the
        // last set, 2, as does a missing number.
        QCOMPARE(e.previousSet(3)->setNumber, 2);
        QCOMPARE(e.previousSet(1)->setNumber, 1);
        QCOMPARE(e.previousSet(std::nullopt)->setNumber, 2);
    }

    void marks()
    {
        // Two exercises with one set each, so the test can show that marking set 55 leaves the
        // other exercise alone. The first set carries target fields that marking must keep.
        const Session before = session(R"({"id":1,"exercises":[
            {"id":10,"sets":[{"id":55,"workout_session_id":1,"workout_exercise_id":10,"set_number":2,
                              "target_reps":10,"target_weight":"75","status":"PENDING"}]},
            {"id":11,"sets":[{"id":56,"status":"PENDING"}]}]})");

        const Session done = before.markSetCompleted(55, 10, 80.0);
        // These references point into `done`, which has to outlive them; that is why the result is
        // kept in a variable.
        const SetResult& s = done.exercises->at(0).setResults.at(0);
        QCOMPARE(s.actualReps, 10);
        // The number becomes text with a decimal: 80.0 gives "80.0" and 22.5 gives "22.5".
        QCOMPARE(s.actualWeight, "80.0");
        QCOMPARE(s.status, "COMPLETED");
        // The completion time is the literal text "now", not a clock reading, so code that reads
        // it can't assume a date.
        QCOMPARE(s.completedAt, "now");
        QCOMPARE(s.setNumber, 2);
        QCOMPARE(s.targetWeight, "75");
        QCOMPARE(done.exercises->at(1), before.exercises->at(1));
        QCOMPARE(before.exercises->at(0).setResults.at(0).status, "PENDING"); // input unchanged

        QCOMPARE(before.markSetCompleted(55, std::nullopt, 22.5).exercises->at(0).setResults.at(0).actualWeight, "22.5");
        // Completing a set without a weight leaves the weight absent; neither the target "75" nor
        // a zero is put in its place.
        QCOMPARE(before.markSetCompleted(55, std::nullopt, std::nullopt).exercises->at(0).setResults.at(0).actualWeight,
                 std::nullopt);
        // An unknown set id is no error: the result equals the session it was called on.
        QCOMPARE(before.markSetCompleted(999, 1, 1.0), before);

        // Going back to pending clears what was done, the reps, weight and time, and keeps what
        // was planned.
        const Session pending = done.markSetPending(55);
        const SetResult& p = pending.exercises->at(0).setResults.at(0);
        QCOMPARE(p.actualReps, std::nullopt);
        QCOMPARE(p.actualWeight, std::nullopt);
        QCOMPARE(p.completedAt, std::nullopt);
        QCOMPARE(p.status, "PENDING");
        QCOMPARE(p.targetReps, 10);
    }

    // The free workout keeps the session encoded and must read back the same values.
    void encodingReadsBack()
    {
        // The first exercise fills almost all fields and the second has just an id, so both
        // written and omitted values are covered.
        const Session original = session(R"({"id":9,"workout_id":3,"client_id":4,"started_at":"2024-05-01 10:00:00",
            "duration_seconds":100,"notes":"n","entry_mode":"FREE","title":"T","workout_date":"2024-05-01",
            "workout_status":"IN_PROGRESS","exercises":[{"id":1,"exercise_id":2,"exercise_order":1,"target_reps":10,
            "target_weight":"50","duration_seconds":30,"distance_meters":"5","rest_seconds":60,"tempo":"2-0-2",
            "notes":"x","name":"Împins","instructions":"i","muscle_group":"CHEST","image_url":"u","type_name":"Forță",
            "type_code":"STRENGTH","has_sets":1,"has_reps":1,"has_weight":1,"has_rest":1,
            "sets":[{"id":5,"set_number":1,"actual_reps":10,"actual_weight":"50","status":"COMPLETED","completed_at":"now"}],
            "last_sets":[{"set_number":1,"actual_reps":8,"actual_weight":"45"}],"last_date":"2024-04-20","best_weight":47.5},
            {"id":2}]})");
        const auto again = Session::fromJson(original.toJson());
        QVERIFY(again);
        QCOMPARE(*again, original);
        // "has_duration" was not sent although a duration was. The flag is not derived from the
        // value, before or after the round trip.
        QCOMPARE(again->exercises->at(0).hasDuration, false);
        // An exercise without sets still writes "sets" as a list, so readers of the stored JSON
        // find the key in both exercises.
        QVERIFY(original.toJson().value("exercises").toArray().at(1).toObject().value("sets").isArray());
    }

    // A long session is parsed in slices cut from its text, its exercises and the sets of an
    // exercise that holds most of them: whatever the text, the result is the one of parsing it
    // whole (the same record, or the same failure). (JSON written with ' for ".)
    void slicedTextReadsAsTheWholeText_data()
    {
        const auto q = [](QByteArray text) { return text.replace('\'', '"'); };
        const QByteArray note = q("'notes':'a ] } , [ \\' { text'");
        QByteArray exercises; // many exercises, some sets each
        // Exercises are numbered 1 to 6000 and their sets from 100001, so a replacement aimed at
        // `{'id':2345,` hits one exercise and no set.
        for (int i = 1; i <= 6000; ++i) {
            exercises += (i > 1 ? (i % 3 ? "," : " ,\n ") : "") + q("{'id':") + QByteArray::number(i) + q(",'name':'E',")
                       + note + q(",'sets':[{'id':") + QByteArray::number(100000 + i) + q(",'status':'PENDING'}]}");
        }
        QByteArray sets; // one exercise's many sets
        for (int i = 1; i <= 12000; ++i) {
            sets += (i > 1 ? (i % 3 ? "," : " ,\n ") : "") + q("{'id':") + QByteArray::number(i)
                  + q(",'set_number':1,'status':'PENDING',") + note + "}";
        }
        // The title is the text 'exercises', placed before the real key, to mislead a plain search
        // for the name. Within this slot the lambda hides the helper function session().
        const auto session = [&](const QByteArray& list) {
            return q("{'id':7,'title':'exercises','exercises' : [") + list + q("],'workout_status':'IN_PROGRESS'}");
        };
        // Puts the long list into the second of three exercises, whose name is the text 'sets'.
        // `after` goes behind the list, still inside that exercise, where a repeated key can be
        // added.
        const auto longOne = [&](const QByteArray& list, const QByteArray& after = {}) {
            return session(q("{'id':1},{'id':2,'name':'sets','sets' : [") + list + "]" + after + q("},{'id':3}"));
        };
        const auto replaced = [](QByteArray text, const QByteArray& what, const QByteArray& with) {
            return text.replace(what, with);
        };
        // Nesting that only a slice, less deep than its place in the whole text, would parse.
        const QByteArray deep = QByteArray(1022, '[') + QByteArray(1022, ']');

        QTest::addColumn<QByteArray>("text");
        QTest::newRow("exercises") << session(exercises);
        // Puts the number 17 into the list of exercises, which fails the session at that element.
        QTest::newRow("exercise not an object") << session(replaced(exercises, q("{'id':2345,"), "17,{'id':2345,"));
        // A bad set fails no session; it empties the sets of exercise 2345. The row checks that
        // slicing loses the same sets and nothing else.
        QTest::newRow("a bad set of an exercise") << session(replaced(exercises, q("{'id':102345,"), q("{'id':'x',")));
        QTest::newRow("a field of the session wrong") << replaced(session(exercises), q("'id':7,"), q("'id':'7',"));
        QTest::newRow("comma before the first exercise") << session("," + exercises);
        QTest::newRow("comma after the last exercise") << session(exercises + ",");
        QTest::newRow("two commas between exercises") << session(replaced(exercises, q("{'id':2345,"), q(",{'id':2345,")));
        QTest::newRow("unclosed exercise") << session(exercises.chopped(1));
        QTest::newRow("text after the session") << session(exercises) + "x";
        QTest::newRow("exercises twice") << replaced(session(exercises), q("{'id':7,"), q("{'exercises':[],'id':7,"));
        QTest::newRow("exercises again in escapes") << session(exercises).chopped(1) + q(",'\\u0065xercises':[]}");
        QTest::newRow("exercises not a list") << replaced(replaced(session(exercises), q("'exercises' : ["), q("'exercises' : {'x':[")),
                                                          q("],'workout_status'"), q("]},'workout_status'"));
        QTest::newRow("session is a list") << "[" + session(exercises) + "]";
        QTest::newRow("an exercise nested too deep") << session(replaced(exercises, q("'id':2345,"), q("'id':2345,'x':") + deep + ","));
        QTest::newRow("long exercise") << longOne(sets);
        // One wrong id in the middle must empty the whole exercise's sets, including those already
        // read from earlier slices.
        QTest::newRow("a bad set in a middle slice") << longOne(replaced(sets, q("{'id':7000,"), q("{'id':0,")));
        QTest::newRow("a bad last set") << longOne(replaced(sets, q("{'id':12000,"), q("{'id':true,")));
        QTest::newRow("two commas between sets") << longOne(replaced(sets, q("{'id':7000,"), q(",{'id':7000,")));
        QTest::newRow("comma after the last set") << longOne(sets + ",");
        // Here the long exercise ends the list, so the stray comma follows directly on the end of
        // its sets.
        QTest::newRow("comma after a long last exercise") << session(q("{'id':1},{'id':2,'sets':[") + sets + "]},");
        QTest::newRow("sets twice") << longOne(sets, q(",'sets':[]"));
        QTest::newRow("sets again in escapes") << longOne(sets, q(",'\\u0073ets':[]"));
        // A set lies deeper than an exercise: session, exercises, exercise, sets and set make 5
        // levels, and with the 1022 added ones 1027, above the 1024 that Qt's parser allows.
        QTest::newRow("a set nested too deep") << longOne(replaced(sets, q("{'id':7000,"), q("{'id':7000,'x':") + deep + ","));

        // Records as the copy and the web service write them (no escapes), read from their text
        // where that gives what the parse gives: every value that reads otherwise, or that the
        // parser refuses, is put into one of them.
        QByteArray plainExercises;
        // Even-numbered exercises have a best weight and odd ones don't. Exercise 777, used by the
        // rows below, is odd, so adding 'best_weight' to it doesn't make the key appear twice. The
        // other keys those rows add to it or its first set are missing from this template for the
        // same reason.
        for (int i = 1; i <= 1300; ++i) {
            const QByteArray n = QByteArray::number(i);
            plainExercises += (i > 1 ? "," : "") + q("{'id':" + n + ",'exercise_id':3,'exercise_order':" + n
                                                     + ",'name':'Împins cu gantere " + n + "','muscle_group':'CHEST',"
                                                     "'target_weight':'50','rest_seconds':90,'has_reps':1,'has_weight':1,"
                                                     "'has_sets':0," + (i % 2 ? "" : "'best_weight':'47.5',")
                                                     + "'last_date':'2024-04-20','last_sets':[{'set_number':1,"
                                                     "'actual_reps':8,'actual_weight':'45'}],'sets':[{'id':" + QByteArray::number(100000 + i)
                                                     + ",'set_number':1,'target_reps':10,'target_weight':'50','status':'PENDING',"
                                                     "'actual_reps':null},{'id':" + QByteArray::number(200000 + i)
                                                     + ",'set_number':2,'actual_reps':10,'actual_weight':'52.5','status':"
                                                     "'COMPLETED','completed_at':'2024-05-01 10:00:00'}]}");
        }
        QByteArray plainSets;
        // The sets of one long exercise, without 'workout_session_id' and 'completed_at', so that
        // rows can add these to set 2500 without repeating a key.
        for (int i = 1; i <= 4000; ++i) {
            plainSets += (i > 1 ? "," : "") + q("{'id':" + QByteArray::number(i) + ",'workout_exercise_id':2,'set_number':"
                                                + QByteArray::number(i) + ",'target_reps':10,'target_weight':'60.00',"
                                                "'actual_reps':null,'status':'PENDING'}");
        }
        QTest::newRow("plain exercises") << session(plainExercises);
        QTest::newRow("plain long exercise") << longOne(plainSets);
        // Spaces, a tab and a newline around key, colon and value are valid JSON and must not
        // change the result.
        QTest::newRow("plain, spaced") << session(replaced(plainExercises, q("{'id':777,"), q(" {\t'id' :\n777 , ")));
        QTest::newRow("plain, a key twice") << session(replaced(plainExercises, q("{'id':777,"), q("{'id':777,'id':778,")));
        QTest::newRow("plain, a key unknown") << longOne(replaced(plainSets, q("{'id':2500,"), q("{'id':2500,'x':1,")));
        QTest::newRow("plain, a comma too many") << longOne(replaced(plainSets, q("{'id':2500,"), q("{'id':2500,,")));
        // The same place with ids in other forms: 2500.0 and 25e2 are numbers equal to 2500, while
        // 0, -1, null, a text and a boolean are no usable ids.
        for (const char* id : {"0", "-1", "null", "'2500'", "2500.0", "25e2", "true"})
            QTest::addRow("plain, set id %s", id) << longOne(replaced(plainSets, q("{'id':2500,"), q("{'id':") + id + ","));
        // The forms at which reading digits by hand can part from the parser: signs, a negative
        // zero, fractions and exponents, a leading zero that JSON forbids, and values of 18 and 19
        // digits up to 2^63 - 1 and one beyond it.
        const char* integers[] = {"7", "0", "-5", "-0", "1.0", "1e2", "1.5", "01", "123456789012345678",
                                  "1234567890123456789", "9223372036854775807", "9223372036854775808", "true", "'1'",
                                  "null", "[]", "{}", "[1]"};
        // Each value is tried in five places, since a number, a flag, a best weight and the sets
        // of short and long exercises may be read by different rules: 18 values give 90 rows.
        for (const char* v : integers) {
            const QByteArray value = q(v);
            QTest::addRow("plain, exercise number %s", v)
                << session(replaced(plainExercises, q("{'id':777,"), q("{'id':777,'duration_seconds':") + value + ","));
            QTest::addRow("plain, exercise flag %s", v)
                << session(replaced(plainExercises, q("{'id':777,"), q("{'id':777,'has_tempo':") + value + ","));
            QTest::addRow("plain, best weight %s", v)
                << session(replaced(plainExercises, q("{'id':777,"), q("{'id':777,'best_weight':") + value + ","));
            QTest::addRow("plain, number of an exercise's set %s", v)
                << session(replaced(plainExercises, q("{'id':100777,"), q("{'id':100777,'workout_session_id':") + value + ","));
            QTest::addRow("plain, number of a long exercise's set %s", v)
                << longOne(replaced(plainSets, q("{'id':2500,"), q("{'id':2500,'workout_session_id':") + value + ","));
        }
        // Plain, empty, escaped and non-ASCII texts, raw bytes, control characters that JSON
        // doesn't allow unescaped, and values that aren't text at all. The text read directly must
        // match what the parser makes of it, or be refused where the parser refuses it.
        const char* texts[] = {"'x'", "''", "'47,5'", "'PEN\\u0044ING'", "'a\\nb'", "'Ștefan 💪'", "'\xc3\x28'",
                               "'\xc0\xaf'", "'\xed\xa0\x80'", "'\xef\xbf\xbf'", "'\xef\xb7\x90'", "'\xf4\x90\x80\x80'",
                               "'\xe2\x82'", "'\x01'", "'\x7f'", "'tab\there'", "5", "false", "null", "{'a':1}"};
        for (const char* v : texts) {
            const QByteArray value = q(v);
            // The row is named by the value's bytes in hex, because the values contain quotes and
            // bytes that can't be shown in a test name.
            const QByteArray name = QByteArray(v).toHex();
            QTest::addRow("plain, exercise text %s", name.constData())
                << session(replaced(plainExercises, q("{'id':777,"), q("{'id':777,'tempo':") + value + ","));
            QTest::addRow("plain, best weight text %s", name.constData())
                << session(replaced(plainExercises, q("{'id':777,"), q("{'id':777,'best_weight':") + value + ","));
            QTest::addRow("plain, text of an exercise's set %s", name.constData())
                << session(replaced(plainExercises, q("{'id':100777,"), q("{'id':100777,'completed_at':") + value + ","));
            // The weight '45' occurs in all 1300 exercises. Including the start of the following
            // sets, with id 100777, limits the replacement to exercise 777, and the new text has
            // to put that start back.
            QTest::addRow("plain, text of a last set %s", name.constData())
                << session(replaced(plainExercises, q("'actual_weight':'45'}],'sets':[{'id':100777,"),
                                    q("'actual_weight':") + value + q("}],'sets':[{'id':100777,")));
            QTest::addRow("plain, text of a long exercise's set %s", name.constData())
                << longOne(replaced(plainSets, q("{'id':2500,"), q("{'id':2500,'completed_at':") + value + ","));
        }
        // A text in place of the last sets is tolerated and leaves them empty, so the sets that
        // follow must still be read.
        QTest::newRow("plain, last sets not a list")
            << session(replaced(plainExercises, q("'last_sets':[{'set_number':1,'actual_reps':8,'actual_weight':'45'}],'sets':[{'id':100777,"),
                                q("'last_sets':'none','sets':[{'id':100777,")));
    }
    void slicedTextReadsAsTheWholeText()
    {
        QFETCH(QByteArray, text);
        // A guard on the generated texts: each has to be above 524,288 bytes, so fewer exercises
        // or shorter records above would stop the test here.
        QVERIFY(text.size() > 512 * 1024);
        const auto sliced = Session::fromBytes(text);
        // The reference result: the text is parsed in one piece and handed to Session::fromJson.
        // No row states an expected outcome, so a change in the decoding rules needs no change
        // here as long as both routes follow it.
        const auto whole = decodeParsed(text, &Session::fromJson);
        QCOMPARE(sliced.has_value(), whole.has_value());
        if (whole) {
            QCOMPARE(*sliced, *whole);
        } else {
            // Path and message are compared separately, so both routes have to blame the same
            // place for the same reason.
            QCOMPARE(sliced.error().path, whole.error().path);
            QCOMPARE(sliced.error().message, whole.error().message);
        }
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
