/*
 * Checks how the progress reply is decoded, from single chart points up to histories of many
 * thousand entries. Small cases hand parsed JSON to ProgressData::fromJson, while the defect and
 * slicing cases start from raw bytes through decodeReply. The slicing cases decode the same bytes
 * by both routes and demand equal records or equal errors. Slots ending in _data fill the rows for
 * the slot they are named after, and the slots share no state.
 */
#include "models/progress.h"
#include "support/test_support.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace ztl;
using namespace Qt::StringLiterals;

class TestProgress : public QObject {
    Q_OBJECT
private slots:
    void everyKeyLandsInItsField()
    {
        // Measured values arrive as JSON text and stay text in the record; only ids and session
        // counts are numbers. The unknown key "stray" must be ignored, whatever it holds.
        const auto p = ProgressData::fromJson(test::json(R"({
            "chart_weights":[{"d":"2024-05-01","w":"80.5"},{"d":"2024-05-08"}],
            "chart_volume":[{"d":"2024-05-02","vol":"5400","sessions":3,"maxw":"120"}],
            "chart_fat":[{"d":"2024-05-03","f":"18.5"}],
            "chart_kcal":[{"d":"2024-05-04","kcal":"450"}],
            "prs":[{"id":12,"name":"Genuflexiuni","max_w":"140","min_value":"60","max_value":"140"}],
            "weights":[{"id":1,"client_id":2,"measured_at":"2024-05-01","weight":"80.5","body_fat":"18","notes":"n"}],
            "body_measurements":[{"id":3,"measured_at":"2024-05-01","chest":"100","waist":"85","hips":"98",
                "left_arm":"35","right_arm":"36","left_thigh":"55","right_thigh":"56","neck":"40","body_fat":"17"}],
            "exercise_history":[{"exercise_id":12,"date":"2024-05-02","max_weight":"135"}],
            "stray":[1,2,3]})"));
        QVERIFY(p.has_value());
        // The second point was sent without "w", so its weight is an empty optional and not an
        // empty text. The parentheses around the expected list are needed, since the preprocessor
        // would otherwise split the braces at their commas into more macro arguments.
        QCOMPARE(*p->chartWeights, (QList<WeightPoint>{{u"2024-05-01"_s, u"80.5"_s}, {u"2024-05-08"_s, {}}}));
        QCOMPARE(*p->chartVolume, (QList<VolumePoint>{{u"2024-05-02"_s, u"5400"_s, 3, u"120"_s}}));
        QCOMPARE(*p->chartFat, (QList<FatPoint>{{u"2024-05-03"_s, u"18.5"_s}}));
        QCOMPARE(*p->chartKcal, (QList<KcalPoint>{{u"2024-05-04"_s, u"450"_s}}));
        // These records are built by position, so the expected values follow the order in which
        // the struct declares its fields. Reordering the fields means reordering them here too.
        QCOMPARE(*p->prs, (QList<PersonalRecord>{{12, u"Genuflexiuni"_s, u"140"_s, u"60"_s, u"140"_s}}));
        QCOMPARE(*p->weights,
                 (QList<WeightMeasurement>{{1, 2, u"2024-05-01"_s, u"80.5"_s, u"18"_s, u"n"_s}}));
        QCOMPARE(*p->bodyMeasurements,
                 (QList<BodyMeasurement>{{3, u"2024-05-01"_s, u"100"_s, u"85"_s, u"98"_s, u"35"_s, u"36"_s,
                                          u"55"_s, u"56"_s, u"40"_s, u"17"_s}}));
        QCOMPARE(*p->exerciseHistory, (QList<ExerciseHistoryPoint>{{12, u"2024-05-02"_s, u"135"_s}}));
    }

    void emptyReplyHasNoLists()
    {
        // A reply without keys equals a default ProgressData: its lists are absent, which is a
        // different state from present and empty.
        const auto p = ProgressData::fromJson(test::json("{}"));
        QVERIFY(p.has_value());
        QCOMPARE(*p, ProgressData{});
    }

    // Each same-shaped point reads its own value key and no other.
    void pointsReadTheirOwnValueKey()
    {
        // All four value keys are present with different digits, so a point type that read a
        // neighbour's key would return the wrong digit instead of nothing.
        const QJsonValue point = test::json(R"({"d":"2024-01-01","w":"1","f":"2","kcal":"3","vol":"4"})");
        QCOMPARE(WeightPoint::fromJson(point)->w, std::optional<QString>(u"1"_s));
        QCOMPARE(FatPoint::fromJson(point)->f, std::optional<QString>(u"2"_s));
        QCOMPARE(KcalPoint::fromJson(point)->kcal, std::optional<QString>(u"3"_s));
    }

    // The `ok` column states the rules: a list may be null or empty, a point needs its day, an
    // entry needs its id, and an optional value may be missing but not have the wrong type.
    void oneDefectFailsTheReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("ok");

        // Null for a whole list is accepted like an absent key. Null for an element, or for a
        // required day, is refused in the rows below.
        QTest::newRow("lists null") << QByteArray(R"({"prs":null,"chart_weights":null,"weights":null})") << true;
        QTest::newRow("empty lists") << QByteArray(R"({"prs":[],"chart_kcal":[]})") << true;
        QTest::newRow("weight point without day") << QByteArray(R"({"chart_weights":[{"w":"80"}]})") << false;
        QTest::newRow("weight point with null day") << QByteArray(R"({"chart_weights":[{"d":null}]})") << false;
        QTest::newRow("weight point day as a number") << QByteArray(R"({"chart_weights":[{"d":20240501}]})") << false;
        QTest::newRow("weight point without weight") << QByteArray(R"({"chart_weights":[{"d":"2024-05-01"}]})") << true;
        // The first entry is good and the second is not. The bad one isn't dropped from the list;
        // it takes the whole reply with it.
        QTest::newRow("weight as a number")
            << QByteArray(R"({"chart_weights":[{"d":"2024-05-01","w":"80"},{"d":"2024-05-02","w":72.5}]})") << false;
        QTest::newRow("fat as a number") << QByteArray(R"({"chart_fat":[{"d":"2024-05-01","f":18}]})") << false;
        QTest::newRow("kcal as a number") << QByteArray(R"({"chart_kcal":[{"d":"2024-05-01","kcal":450}]})") << false;
        // Decoding checks that the value is text, not that the text is a number. An empty text and
        // "nan" pass, so code that charts these values has to cope with them.
        QTest::newRow("kcal not a number text") << QByteArray(R"({"chart_kcal":[{"d":"x","kcal":""},{"d":"y","kcal":"nan"}]})")
                                                << true;
        QTest::newRow("sessions as text") << QByteArray(R"({"chart_volume":[{"d":"2024-05-01","sessions":"3"}]})")
                                          << false;
        QTest::newRow("sessions as a number") << QByteArray(R"({"chart_volume":[{"d":"2024-05-01","sessions":3}]})")
                                              << true;
        // A JSON number is accepted as a count when it is whole: 3 passes in the row above, while
        // 2.5 is refused and not rounded.
        QTest::newRow("fractional sessions") << QByteArray(R"({"chart_volume":[{"d":"2024-05-01","sessions":2.5}]})")
                                             << false;
        QTest::newRow("volume as a number") << QByteArray(R"({"chart_volume":[{"d":"2024-05-01","vol":5400}]})") << false;
        QTest::newRow("heaviest as a number") << QByteArray(R"({"chart_volume":[{"d":"2024-05-01","maxw":120}]})")
                                              << false;
        QTest::newRow("record with id only") << QByteArray(R"({"prs":[{"id":5}]})") << true;
        QTest::newRow("record id as text") << QByteArray(R"({"prs":[{"id":"5"}]})") << false;
        // This is 2^63, one more than the largest qint64, 9223372036854775807. It must be refused
        // rather than wrapped or rounded to a neighbouring id.
        QTest::newRow("record id beyond 64 bits") << QByteArray(R"({"prs":[{"id":9223372036854775808}]})") << false;
        QTest::newRow("record name as a number") << QByteArray(R"({"prs":[{"id":5,"name":7}]})") << false;
        QTest::newRow("record best as a number") << QByteArray(R"({"prs":[{"id":5,"max_w":140}]})") << false;
        QTest::newRow("history without exercise")
            << QByteArray(R"({"exercise_history":[{"date":"2024-05-01","max_weight":"100"}]})") << false;
        QTest::newRow("history without date") << QByteArray(R"({"exercise_history":[{"exercise_id":1}]})") << false;
        QTest::newRow("history with both") << QByteArray(R"({"exercise_history":[{"exercise_id":1,"date":"d"}]})")
                                           << true;
        QTest::newRow("history weight as a number")
            << QByteArray(R"({"exercise_history":[{"exercise_id":1,"date":"d","max_weight":100}]})") << false;
        QTest::newRow("weight entry without id") << QByteArray(R"({"weights":[{"weight":"80"}]})") << false;
        QTest::newRow("weight entry value as a number") << QByteArray(R"({"weights":[{"id":1,"weight":80}]})") << false;
        QTest::newRow("measurement as a number") << QByteArray(R"({"body_measurements":[{"id":1,"waist":85}]})")
                                                 << false;
        // A present list of the wrong type is an error, unlike a null one, which reads as absent.
        QTest::newRow("list as an object") << QByteArray(R"({"prs":{"id":5}})") << false;
        QTest::newRow("list as text") << QByteArray(R"({"chart_fat":"[]"})") << false;
        QTest::newRow("null element") << QByteArray(R"({"chart_kcal":[null]})") << false;
        QTest::newRow("nested list element") << QByteArray(R"({"chart_weights":[[{"d":"x"}]]})") << false;
        // The fat point carries "w" as a number, which would be a defect in a weight point. A fat
        // point doesn't read that key, so its type doesn't matter.
        QTest::newRow("unknown keys inside records")
            << QByteArray(R"({"prs":[{"id":5,"extra":{"x":[1]}}],"chart_fat":[{"d":"x","w":5}]})") << true;
    }
    void oneDefectFailsTheReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, ok);
        QCOMPARE(decodeReply<ProgressData>(reply).has_value(), ok);
    }

    // Years of history decode in slices: the entries keep the order sent, and one bad entry in
    // any slice, the last one too, fails the reply.
    void longHistoryDecodesWhole_data()
    {
        // `bad` is the index of the entry given a wrong type, or -1 for none.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("bad");
        QTest::newRow("all good") << 20001 << -1;
        QTest::newRow("first bad") << 20001 << 0;
        QTest::newRow("middle bad") << 20001 << 12345;
        QTest::newRow("last bad") << 20001 << 20000;
        // 8192 good entries come first and the bad one stands alone after them, at index 8192, so
        // a short final slice has to be checked as well.
        QTest::newRow("just above one slice") << 8193 << 8192;
    }
    void longHistoryDecodesWhole()
    {
        QFETCH(int, count);
        QFETCH(int, bad);
        QJsonArray history;
        for (int i = 0; i < count; ++i) {
            // The weight text repeats the entry's index, which lets the check below recognise a
            // misplaced entry. Exercise ids cycle through 1 to 200: entry 12345 gets 12345 % 200 +
            // 1 = 146.
            QJsonObject entry{{u"exercise_id"_s, i % 200 + 1}, {u"date"_s, u"2024-05-01"_s},
                              {u"max_weight"_s, QString::number(i)}};
            // insert() overwrites the value under an existing key, so the text "12345" becomes the
            // number 12345, which the history refuses.
            if (i == bad)
                entry.insert(u"max_weight"_s, i);
            history.append(entry);
        }
        const auto p = ProgressData::fromJson(QJsonObject{{u"exercise_history"_s, history}});
        // `bad` is negative in the "all good" row alone, so a single bad entry at any tested place
        // has to fail the decode.
        QCOMPARE(p.has_value(), bad < 0);
        if (!p)
            return;
        QCOMPARE(p->exerciseHistory->size(), count);
        for (int i = 0; i < count; ++i) {
            // Compared by hand so that a failure names the index of the misplaced entry.
            if (p->exerciseHistory->at(i).maxWeight != QString::number(i))
                QFAIL(qPrintable(u"entry %1 out of order"_s.arg(i)));
        }
    }

    // A long history is parsed in slices cut from the reply's text: whatever the text, the
    // result is the one of parsing it whole (the same record, or a failure at the same entry).
    // (JSON written with ' for ".)
    void slicedTextReadsAsTheWholeText_data()
    {
        // Replaces each ' with ", so the texts can't contain a real apostrophe. A quote inside a
        // JSON text is written \\' here and becomes the JSON escape \".
        const auto q = [](const char* text) { return QByteArray(text).replace('\'', '"'); };
        QTest::addColumn<QByteArray>("reply");
        QByteArray entries;
        // Entries are separated by a bare comma, or by space, comma and newline when i is a
        // multiple of 3, so a cut between entries has to cope with both.
        for (int i = 0; i < 6000; ++i) {
            if (i > 0)
                entries += i % 3 ? "," : " ,\n ";
            // The unknown "note" holds brackets, braces, a comma and an escaped quote within its
            // text. Code that looked for the end of an entry by counting brackets without tracking
            // texts would cut in the wrong place.
            entries += q("{'exercise_id':") + QByteArray::number(i % 200 + 1) + q(",'date':'2024-05-01','max_weight':'")
                     + QByteArray::number(i) + q("','note':'a ] } , [ \\' { text'}");
        }
        // The record's name is the text 'exercise_history' and comes before the real key, which
        // has a space before its colon. A plain search for the name would stop at the wrong one.
        const QByteArray head = q("{'prs':[{'id':5,'name':'exercise_history'}],'exercise_history' : [");
        const QByteArray tail = q("],'chart_kcal':[{'d':'2024-05-04','kcal':'450'}]}");
        const auto with = [&](const QByteArray& middle) { return head + middle + tail; };
        QByteArray badEntry = entries;
        badEntry.replace(q("'max_weight':'4321'"), q("'max_weight':4321"));
        QByteArray doubleComma = entries;
        // replace() changes every match: the entries with exercise id 1 that follow a bare comma.
        // The first is entry 200, since entry 0 has nothing before it and entry 600 follows the
        // spaced separator.
        doubleComma.replace(q("},{'exercise_id':1,"), q("},,{'exercise_id':1,"));

        QTest::newRow("good") << with(entries);
        QTest::newRow("bad entry in a middle slice") << with(badEntry);
        QTest::newRow("comma before the first entry") << with("," + entries);
        QTest::newRow("comma after the last entry") << with(entries + ",");
        QTest::newRow("two commas between entries") << with(doubleComma);
        // Drops the last entry's closing brace, so the list ends while that entry is still open.
        QTest::newRow("unclosed entry") << with(entries.chopped(1));
        QTest::newRow("text after the reply") << with(entries) + "x";
        // An empty history comes before the full one. Whichever of the two the whole parse keeps,
        // the sliced route has to keep as well.
        QTest::newRow("key twice") << with(entries).replace(q("{'prs'"), q("{'exercise_history':[],'prs'"));
        QTest::newRow("key in escapes") << with(entries).replace(q("'exercise_history' :"), q("'\\u0065xercise_history' :"));
        // The list is moved into an object under "x". The second replacement adds the matching
        // brace, so the text stays valid JSON and the wrong type is the one defect.
        QTest::newRow("history not a list") << with(entries)
                                                   .replace(q("'exercise_history' : ["), q("'exercise_history' : {'x':["))
                                                   .replace(q("],'chart_kcal'"), q("]},'chart_kcal'"));
        QTest::newRow("reply is a list") << "[" + with(entries) + "]";
        // Two defects in one reply: both routes have to report the same one, so slicing must not
        // change which is met first.
        QTest::newRow("bad entry and a later list wrong") << with(badEntry).replace(q("'kcal':'450'"), q("'kcal':450"));
        // Qt's JSON parser stops at 1024 levels. In the whole text the reply, the list and the
        // entry add 3 to these 1022, making 1025 and a failure. A slice that left out the outer
        // object would reach 1024 and pass, so depth has to be counted from the reply's start.
        QTest::newRow("entry nested too deep")
            << with(entries).replace(q("'max_weight':'4321'"), q("'max_weight':'4321','x':") + QByteArray(1022, '[') + QByteArray(1022, ']'));
    }
    void slicedTextReadsAsTheWholeText()
    {
        QFETCH(QByteArray, reply);
        // Keeps the generated texts above 524,288 bytes. With short replies the comparison would
        // say nothing about slicing, so a change that shortens the entries has to raise their
        // number.
        QVERIFY(reply.size() > 512 * 1024);
        const auto sliced = decodeReply<ProgressData>(reply);
        const auto root = parseReply(reply);
        // A parse error is wrapped in the same result type as a decode error, so both kinds of
        // failure can be compared with the sliced route in one way.
        const auto whole = root ? ProgressData::fromJson(*root) : Decoded<ProgressData>(std::unexpected(root.error()));
        QCOMPARE(sliced.has_value(), whole.has_value());
        // For a failure the error texts must match too, so slicing may not report another place or
        // reason.
        if (whole)
            QCOMPARE(*sliced, *whole);
        else
            QCOMPARE(sliced.error().toString(), whole.error().toString());
    }

    void onlyObjectsDecode_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("list") << QByteArray("[]");
        QTest::newRow("text") << QByteArray(R"("x")");
        QTest::newRow("number") << QByteArray("0");
        QTest::newRow("null") << QByteArray("null");
    }
    void onlyObjectsDecode()
    {
        QFETCH(QByteArray, text);
        // The rows are complete JSON texts whose top value isn't an object, so parsing succeeds
        // and the refusal has to come from each type's fromJson.
        const QJsonValue v = test::json(text.constData());
        QVERIFY(!ProgressData::fromJson(v));
        QVERIFY(!WeightPoint::fromJson(v));
        QVERIFY(!VolumePoint::fromJson(v));
        QVERIFY(!FatPoint::fromJson(v));
        QVERIFY(!KcalPoint::fromJson(v));
        QVERIFY(!PersonalRecord::fromJson(v));
        QVERIFY(!ExerciseHistoryPoint::fromJson(v));
    }
};

QTEST_GUILESS_MAIN(TestProgress)
#include "tst_progress.moc"
