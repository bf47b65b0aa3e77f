/*
 * Checks the conversions between the workout builder's lines, which hold what was typed as text,
 * and the JSON of a workout. In one direction BuilderItem::payload() parses a line's texts and
 * workoutPayload() gathers the lines under a draft; in the other readBackLine() turns a stored
 * exercise into editable texts. The remaining tests cover what surrounds this: set counts, per-set
 * lists, time slots, the default type and the fields a type shows. Nothing here needs a server or
 * a window. The tests are independent of one another, except that one swaps the process-wide
 * default locale and has to put it back.
 */
#include "models/exercise_order.h"
#include "core/number_text.h"
#include "planning/builder_lines.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace ztl;
using namespace Qt::StringLiterals;

namespace {

// The tests compare the id alone; the name just fills the field.
LibraryExercise exercise(qint64 id)
{
    LibraryExercise e;
    e.id = id;
    e.name = u"Exercițiu "_s + QString::number(id);
    return e;
}

// Malformed JSON gives an empty object and no error, so a typo in a literal shows up as missing
// fields in the test that uses it.
QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

// The has… flags stay at their defaults, because choosing a type looks at id and code;
// fieldsForType() builds its own types.
ExerciseTypeModel type(qint64 id, const QString& code)
{
    ExerciseTypeModel t;
    t.id = id;
    t.code = code;
    return t;
}

} // namespace

// Qt Test runs a slot once for each row of the function with the same name plus "_data". QFETCH
// finds a column by name and type, so a renamed column has to change in both places.
class TestBuilderLines : public QObject {
    Q_OBJECT
private slots:
    // The whole text must read as a positive integer, otherwise the count is 1. "2.5" is not cut
    // to 2 and " 3" is not trimmed to 3. Readable numbers are held at 100.
    void setCount_data()
    {
        QTest::addColumn<QString>("sets");
        QTest::addColumn<int>("count");
        QTest::newRow("typed") << u"4"_s << 4;
        QTest::newRow("plus sign") << u"+4"_s << 4;
        QTest::newRow("empty") << u""_s << 1;
        QTest::newRow("letters") << u"abc"_s << 1;
        QTest::newRow("zero") << u"0"_s << 1;
        QTest::newRow("negative") << u"-2"_s << 1;
        QTest::newRow("fraction") << u"2.5"_s << 1;
        QTest::newRow("blank before") << u" 3"_s << 1;
        QTest::newRow("at the bound") << u"100"_s << 100;
        QTest::newRow("above the bound") << u"101"_s << 100;
        QTest::newRow("huge") << u"100000000"_s << 100;
        // This text doesn't fit in 64 bits, so it counts as unreadable and gives 1, while the
        // readable 100000000 above gives the bound of 100.
        QTest::newRow("beyond 64 bits") << u"99999999999999999999"_s << 1;
    }
    void setCount()
    {
        QFETCH(QString, sets);
        QFETCH(int, count);
        // A new item starts with "3" sets, so an expected 1 can't come from the default.
        BuilderItem item;
        item.sets = sets;
        QCOMPARE(item.setCount(), count);
    }

    void newLineDefaults()
    {
        const BuilderItem a, b;
        QCOMPARE(a.sets, u"3"_s);
        QCOMPARE(a.reps, u"10"_s);
        QCOMPARE(a.rest, u"90"_s);
        QVERIFY(a.weight.isEmpty() && a.duration.isEmpty() && a.distance.isEmpty() && a.tempo.isEmpty());
        QVERIFY(!a.weightProg && !a.repsProg && !a.advOpen);
        // Lines with equal contents still differ by id, so the id and not the contents identifies
        // a line.
        QVERIFY(a.id != b.id);
        QVERIFY(!a.payload()); // no exercise: no line object
    }

    // A key is sent when its text can be read and is left out otherwise, without an error or a
    // zero in its place. The rows vary one thing at a time against "new line", whose sets, reps
    // and rest are the defaults of a new item.
    void payload_data()
    {
        QTest::addColumn<QString>("sets");
        QTest::addColumn<QString>("reps");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<bool>("weightProg");
        QTest::addColumn<QStringList>("setWeights");
        QTest::addColumn<bool>("repsProg");
        QTest::addColumn<QStringList>("setReps");
        QTest::addColumn<QString>("others"); // duration|distance|rest|tempo|notes
        QTest::addColumn<QByteArray>("expected");
        // Split at the bars this gives five parts: no duration, no distance, a rest of 90, no
        // tempo, no notes. Every value of this column needs its four bars, because payload() reads
        // parts 0 to 4.
        const QString defaults = u"||90||"_s;
        QTest::newRow("new line") << u"3"_s << u"10"_s << u""_s << false << QStringList() << false << QStringList()
                                  << defaults << QByteArray(R"({"exercise_id":12,"exercise_type_id":1,"sets":3,"target_reps":10,"rest_seconds":90})");
        // A decimal comma is accepted in a typed weight: "62,5" goes out as the number 62.5.
        QTest::newRow("comma weight") << u"3"_s << u"10"_s << u"62,5"_s << false << QStringList() << false << QStringList()
                                      << defaults << QByteArray(R"({"exercise_id":12,"exercise_type_id":1,"sets":3,"target_reps":10,"target_weight":62.5,"rest_seconds":90})");
        // A text that is only partly a number is dropped whole; the 62.5 before the unit is not
        // rescued.
        QTest::newRow("weight with unit") << u"3"_s << u"10"_s << u"62.5kg"_s << false << QStringList() << false << QStringList()
                                          << defaults << QByteArray(R"({"exercise_id":12,"exercise_type_id":1,"sets":3,"target_reps":10,"rest_seconds":90})");
        QTest::newRow("weight with blank") << u"3"_s << u"10"_s << u" 62"_s << false << QStringList() << false << QStringList()
                                           << defaults << QByteArray(R"({"exercise_id":12,"exercise_type_id":1,"sets":3,"target_reps":10,"rest_seconds":90})");
        QTest::newRow("exponent") << u"3"_s << u"10"_s << u"1e2"_s << false << QStringList() << false << QStringList()
                                  << defaults << QByteArray(R"({"exercise_id":12,"exercise_type_id":1,"sets":3,"target_reps":10,"target_weight":100,"rest_seconds":90})");
        // 1e999 overflows a double to infinity. JSON has no infinity or NaN, so the weight, the
        // duration "inf" and the distance "nan" are all left out while the rest of 90 stays.
        QTest::newRow("not finite") << u"3"_s << u"10"_s << u"1e999"_s << false << QStringList() << false << QStringList()
                                    << u"inf|nan|90||"_s << QByteArray(R"({"exercise_id":12,"exercise_type_id":1,"sets":3,"target_reps":10,"rest_seconds":90})");
        // An empty entry inside the list becomes null, so later values keep their set number. The
        // target is the last number of the list, 70.5, and the single weight of 50 is not used.
        QTest::newRow("per-set weights with a gap")
            << u"3"_s << u"10"_s << u"50"_s << true << QStringList{u"60"_s, u""_s, u"70,5"_s} << false << QStringList() << defaults
            << QByteArray(R"({"exercise_id":12,"exercise_type_id":1,"sets":3,"set_weights":[60,null,70.5],"target_weight":70.5,"target_reps":10,"rest_seconds":90})");
        // Positions missing at the end are filled from the single weight: one entry for three sets
        // gives 60, 50, 50, and so a target of 50. An empty entry that is present, as in the row
        // above, stays null.
        QTest::newRow("per-set weights filled") << u"3"_s << u"10"_s << u"50"_s << true << QStringList{u"60"_s} << false
                                                << QStringList() << defaults
                                                << QByteArray(R"({"exercise_id":12,"exercise_type_id":1,"sets":3,"set_weights":[60,50,50],"target_weight":50,"target_reps":10,"rest_seconds":90})");
        // The list is cut to the set count before the target is picked, so the target is 65 and
        // not the 70 of the third entry.
        QTest::newRow("per-set weights cut") << u"2"_s << u"10"_s << u""_s << true << QStringList{u"60"_s, u"65"_s, u"70"_s}
                                             << false << QStringList() << defaults
                                             << QByteArray(R"({"exercise_id":12,"exercise_type_id":1,"sets":2,"set_weights":[60,65],"target_weight":65,"target_reps":10,"rest_seconds":90})");
        // A list without any number is not sent, and neither is a target weight, although the
        // single weight holds 50.
        QTest::newRow("per-set weights all empty") << u"3"_s << u"10"_s << u"50"_s << true << QStringList{u""_s, u""_s, u""_s}
                                                   << false << QStringList() << defaults
                                                   << QByteArray(R"({"exercise_id":12,"exercise_type_id":1,"sets":3,"target_reps":10,"rest_seconds":90})");
        // An unreadable last entry becomes null, and the target is taken from the nearest number
        // before it, 65.
        QTest::newRow("last number is the target") << u"3"_s << u"10"_s << u""_s << true << QStringList{u"60"_s, u"65"_s, u"x"_s}
                                                   << false << QStringList() << defaults
                                                   << QByteArray(R"({"exercise_id":12,"exercise_type_id":1,"sets":3,"set_weights":[60,65,null],"target_weight":65,"target_reps":10,"rest_seconds":90})");
        // Reps are whole numbers, so "10,5" becomes null here where a weight would read 10.5. The
        // target reps are the last number, 8, and not the single value of 10.
        QTest::newRow("per-set reps, no comma rule")
            << u"3"_s << u"10"_s << u""_s << false << QStringList() << true << QStringList{u"12"_s, u"10,5"_s, u"8"_s} << defaults
            << QByteArray(R"({"exercise_id":12,"exercise_type_id":1,"sets":3,"set_reps":[12,null,8],"target_reps":8,"rest_seconds":90})");
        // The flags decide, not the lists: with both off the single values 40 and 10 go out
        // although both lists have entries.
        QTest::newRow("progression off ignores the list") << u"2"_s << u"10"_s << u"40"_s << false << QStringList{u"60"_s, u"65"_s}
                                                          << false << QStringList{u"1"_s} << defaults
                                                          << QByteArray(R"({"exercise_id":12,"exercise_type_id":1,"sets":2,"target_weight":40,"target_reps":10,"rest_seconds":90})");
        // Reps have no lower bound, so -5 is sent as it is. "90s" is not a number, so the rest
        // disappears.
        QTest::newRow("negative reps, rest with unit") << u"3"_s << u"-5"_s << u""_s << false << QStringList() << false << QStringList()
                                                       << u"||90s||"_s << QByteArray(R"({"exercise_id":12,"exercise_type_id":1,"sets":3,"target_reps":-5})");
        // Tempo and notes are texts and are left out when empty, not when blank: three spaces are
        // sent unchanged. The empty reps and rest leave no key behind.
        QTest::newRow("duration, distance, tempo of blanks, notes")
            << u"1"_s << u""_s << u""_s << false << QStringList() << false << QStringList() << u"600|5000,5||   |încet"_s
            << QByteArray(R"({"exercise_id":12,"exercise_type_id":1,"sets":1,"duration_seconds":600,"distance_meters":5000.5,"tempo":"   ","notes":"încet"})");
        // payload() uses the bounded set count. As per-set lists are filled up to that count, the
        // bound also limits how long they can get.
        QTest::newRow("huge set count held") << u"100000000"_s << u"10"_s << u"20"_s << false << QStringList() << false << QStringList()
                                             << u"||||"_s << QByteArray(R"({"exercise_id":12,"exercise_type_id":1,"sets":100,"target_weight":20,"target_reps":10})");
    }
    void payload()
    {
        QFETCH(QString, sets);
        QFETCH(QString, reps);
        QFETCH(QString, weight);
        QFETCH(bool, weightProg);
        QFETCH(QStringList, setWeights);
        QFETCH(bool, repsProg);
        QFETCH(QStringList, setReps);
        QFETCH(QString, others);
        QFETCH(QByteArray, expected);
        BuilderItem item;
        // Without an exercise payload() returns nothing, and dereferencing that result below would
        // be undefined.
        item.exercise = exercise(12);
        item.typeID = 1;
        item.sets = sets;
        item.reps = reps;
        item.weight = weight;
        item.weightProg = weightProg;
        item.setWeights = setWeights;
        item.repsProg = repsProg;
        item.setReps = setReps;
        // split() keeps empty parts, so the positions stay fixed even when nothing stands between
        // two bars.
        const QStringList o = others.split(u'|');
        item.duration = o[0];
        item.distance = o[1];
        item.rest = o[2];
        item.tempo = o[3];
        item.notes = o[4];
        // Comparing objects ignores the order of keys, but a key holding null is not equal to an
        // absent one.
        QCOMPARE(*item.payload(), QJsonDocument::fromJson(expected).object());
    }

    // The title keeps its outer blanks and the workout's empty notes are sent as "", unlike the
    // empty notes of a line. The time depends on includeTime, and the id appears when an existing
    // workout is edited.
    void workoutObject_data()
    {
        QTest::addColumn<bool>("includeTime");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QByteArray>("expected");
        // This shared fragment closes its own array, while each row adds the outer braces around
        // it. Both lines carry the defaults of a new item.
        const char* lines = R"("exercises":[{"exercise_id":1,"exercise_type_id":1,"sets":3,"target_reps":10,"rest_seconds":90},)"
                            R"({"exercise_id":3,"exercise_type_id":1,"sets":3,"target_reps":10,"rest_seconds":90}])";
        // The _ba suffix makes the first operand a QByteArray, so + joins the texts; two plain
        // literals can't be added.
        QTest::newRow("new, no time") << false << false
                                      << (R"({"client_id":201,"title":"  Piept  ","notes":"","workout_date":"2024-12-31","status":"SCHEDULED",)"_ba + lines + "}");
        QTest::newRow("new, with time") << true << false
                                        << (R"({"client_id":201,"title":"  Piept  ","notes":"","workout_date":"2024-12-31","status":"SCHEDULED","workout_time":"07:30",)"_ba + lines + "}");
        QTest::newRow("edit") << false << true
                              << (R"({"id":77,"client_id":201,"title":"  Piept  ","notes":"","workout_date":"2024-12-31","status":"SCHEDULED",)"_ba + lines + "}");
    }
    void workoutObject()
    {
        QFETCH(bool, includeTime);
        QFETCH(bool, editing);
        QFETCH(QByteArray, expected);
        WorkoutDraft draft;
        draft.clientID = 201;
        draft.title = u"  Piept  "_s;
        draft.date = QDate(2024, 12, 31);
        draft.includeTime = includeTime;
        // The slot is set in every row, so the rows without a time show that includeTime decides
        // and not an empty slot.
        draft.timeSlot = u"07:30"_s;
        if (editing)
            draft.editWorkoutID = 77;
        // All three lines get a type, which leaves the missing exercise as the one thing that sets
        // the middle line apart.
        QList<BuilderItem> items(3);
        for (BuilderItem& item : items)
            item.typeID = 1;
        items[0].exercise = exercise(1);
        items[2].exercise = exercise(3); // the middle line has no exercise and is left out
        QCOMPARE(workoutPayload(draft, items), QJsonDocument::fromJson(expected).object());
    }

    // The day goes out in ASCII Gregorian digits whatever the default locale prefers.
    void workoutDateIgnoresTheLocale_data()
    {
        // Qt's locale data gives Egypt and Iran their own digits, and Thailand a calendar in which
        // 2025 is 2568. A date formatted through the default locale could pick these up.
        QTest::addColumn<QString>("locale");
        QTest::newRow("ro_RO") << u"ro_RO"_s;
        QTest::newRow("ar_EG") << u"ar_EG"_s;
        QTest::newRow("fa_IR") << u"fa_IR"_s;
        QTest::newRow("th_TH") << u"th_TH"_s;
    }
    void workoutDateIgnoresTheLocale()
    {
        QFETCH(QString, locale);
        // A default-constructed QLocale is a copy of the current default, kept here for restoring
        // it.
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        WorkoutDraft draft;
        draft.date = QDate(2025, 1, 1);
        const QString sent = workoutPayload(draft, {}).value(u"workout_date"_s).toString();
        // Restored before the comparison, because a failing QCOMPARE leaves the function at once
        // and later tests would run with the foreign locale.
        QLocale::setDefault(before);
        QCOMPARE(sent, u"2025-01-01"_s);
    }

    // Stored numbers come back as the shortest text, and a per-set list that yields values turns
    // its progression on and opens the advanced part.
    void readBack_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QStringList>("texts"); // sets, reps, weight, duration, distance, rest, notes, tempo
        QTest::addColumn<QStringList>("setWeights");
        QTest::addColumn<QStringList>("setReps");
        QTest::addColumn<bool>("advOpen");
        QTest::addColumn<qint64>("typeID");
        QTest::addColumn<bool>("hasExercise");
        // "60.0" comes back as "60" and "62.50" as "62.5". The per-set weights are a JSON array
        // inside a string, with null as an empty text. The stored type 2 is kept although it is
        // not among the loaded types.
        QTest::newRow("full line")
            << QByteArray(R"({"exercise_id":5,"exercise_type_id":2,"sets":4,"target_reps":8,"target_weight":"60.0","duration_seconds":30,"distance_meters":"62.50","rest_seconds":120,"notes":"n","tempo":"2-1-2","set_weights":"[60,null,62.5]"})")
            << QStringList{u"4"_s, u"8"_s, u"60"_s, u"30"_s, u"62.5"_s, u"120"_s, u"n"_s, u"2-1-2"_s}
            << QStringList{u"60"_s, u""_s, u"62.5"_s} << QStringList() << true << qint64(2) << true;
        // An absent set count reads as "3", but absent reps and rest stay empty and don't take the
        // "10" and "90" of a new line. Exercise 99 is not in the library given below, so the line
        // has no exercise.
        QTest::newRow("defaults when absent") << QByteArray(R"({"exercise_id":99})")
                                              << QStringList{u"3"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s}
                                              << QStringList() << QStringList() << false << qint64(7) << false;
        // The comma is accepted when typed, as in payload_data(), but not in a stored value, where
        // the weight ends up empty.
        QTest::newRow("comma decimal is not read back") << QByteArray(R"({"exercise_id":5,"target_weight":"62,5"})")
                                                        << QStringList{u"3"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s}
                                                        << QStringList() << QStringList() << false << qint64(7) << true;
        // A list of nothing but nulls counts as no list; otherwise the line would open in per-set
        // mode with blank fields.
        QTest::newRow("only nulls: progression off") << QByteArray(R"({"exercise_id":5,"set_weights":"[null,null]","set_reps":""})")
                                                     << QStringList{u"3"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s}
                                                     << QStringList() << QStringList() << false << qint64(7) << true;
        QTest::newRow("not JSON: progression off") << QByteArray(R"({"exercise_id":5,"set_reps":"12,10"})")
                                                   << QStringList{u"3"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s}
                                                   << QStringList() << QStringList() << false << qint64(7) << true;
        // Reading back doesn't cut the list to two sets. Cutting belongs to payload(), so the
        // third value, 8, is still there if the set count is raised.
        QTest::newRow("reps list longer than sets kept") << QByteArray(R"({"exercise_id":5,"sets":2,"set_reps":"[12,null,8]"})")
                                                         << QStringList{u"2"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s}
                                                         << QStringList() << QStringList{u"12"_s, u""_s, u"8"_s} << true << qint64(7) << true;
        // advancedInUse() does report a tempo as in use, so the two must not be merged into one
        // rule.
        QTest::newRow("tempo alone leaves it closed") << QByteArray(R"({"exercise_id":5,"tempo":"3-0-1"})")
                                                      << QStringList{u"3"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"3-0-1"_s}
                                                      << QStringList() << QStringList() << false << qint64(7) << true;
    }
    void readBack()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, setWeights);
        QFETCH(QStringList, setReps);
        QFETCH(bool, advOpen);
        QFETCH(qint64, typeID);
        QFETCH(bool, hasExercise);
        // No type id stored: the first loaded type, even with STRENGTH further down.
        const QList<ExerciseTypeModel> types{type(7, u"TIME"_s), type(1, u"STRENGTH"_s)};
        const BuilderItem item = readBackLine(WorkoutExercise::fromObject(QJsonDocument::fromJson(stored).object()),
                                              {exercise(4), exercise(5)}, types);
        QCOMPARE((QStringList{item.sets, item.reps, item.weight, item.duration, item.distance, item.rest, item.notes, item.tempo}), texts);
        QCOMPARE(item.setWeights, setWeights);
        // The flag is not stored on its own; it follows from whether the list has entries.
        QCOMPARE(item.weightProg, !setWeights.isEmpty());
        QCOMPARE(item.setReps, setReps);
        QCOMPARE(item.repsProg, !setReps.isEmpty());
        QCOMPARE(item.advOpen, advOpen);
        QCOMPARE(item.typeID, typeID);
        QCOMPARE(item.exercise.has_value(), hasExercise);
        if (hasExercise)
            QCOMPARE(item.exercise->id, qint64(5));
    }

    void readBackWithoutTypes()
    {
        // With an empty library even a stored exercise id finds no exercise, and with no types the
        // type id falls back to 0.
        const BuilderItem item = readBackLine(WorkoutExercise::fromObject(object(R"({"exercise_id":5})")), {}, {});
        QCOMPARE(item.typeID, qint64(0));
        QVERIFY(!item.exercise);
        // A whole weight beyond 64 bits still comes back as a number text.
        const BuilderItem big = readBackLine(WorkoutExercise::fromObject(object(R"({"target_weight":"1e30"})")), {}, {});
        // Compared as a number, so the test doesn't fix how such a large value is written.
        QCOMPARE(parseDecimalText(big.weight), std::optional<double>(1e30));
    }

    void linesInStoredOrder()
    {
        QList<WorkoutExercise> lines;
        for (const char* json : {R"({"id":1,"exercise_order":2})", R"({"id":2})", R"({"id":3,"exercise_order":1})",
                                 R"({"id":4,"exercise_order":0})"})
            lines.append(WorkoutExercise::fromObject(object(json)));
        // Ids 2 and 4 both count as position 0, so the sort has to be stable or they could change
        // places.
        sortExercisesByOrder(lines);
        QList<qint64> ids;
        for (const auto& l : lines)
            ids << l.id;
        QCOMPARE(ids, (QList<qint64>{2, 4, 3, 1})); // absent counts as 0; ties keep the reply's order
    }

    void parseSetValueList_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("absent") << std::optional<QString>() << QStringList();
        // Every element yields one entry, so positions still match sets. Numbers are rounded to
        // one decimal, 1.26 to "1.3" and 72.34 to "72.3". True is "1" and null is empty. False,
        // arrays, objects and strings give "0", even the string "60".
        QTest::newRow("mixed") << std::optional<QString>(uR"(["60",70,true,1.26,null,false,[1],{"a":1},-2.5,72.34])"_s)
                               << QStringList{u"0"_s, u"70"_s, u"1"_s, u"1.3"_s, u""_s, u"0"_s, u"0"_s, u"0"_s, u"-2.5"_s, u"72.3"_s};
        QTest::newRow("object") << std::optional<QString>(uR"({"a":1})"_s) << QStringList();
        QTest::newRow("not JSON") << std::optional<QString>(u"60,70"_s) << QStringList();
        QTest::newRow("empty") << std::optional<QString>(u""_s) << QStringList();
        QTest::newRow("empty array") << std::optional<QString>(u"[]"_s) << QStringList();
    }
    void parseSetValueList()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(QStringList, values);
        // The prefix is needed: inside the class the plain name means this test slot, which hides
        // the function under test. The same goes for snapTimeSlot() below.
        QCOMPARE(ztl::parseSetValueList(text), values);
    }

    // Times are rounded down to the half hour, never to the nearest one: 18:45 gives 18:30, and
    // 18:29 gives 18:00.
    void snapTimeSlot_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("slot");
        QTest::newRow("18:45") << u"18:45"_s << u"18:30"_s;
        QTest::newRow("18:29") << u"18:29"_s << u"18:00"_s;
        QTest::newRow("00:15") << u"00:15"_s << u"00:00"_s;
        QTest::newRow("09:30") << u"09:30"_s << u"09:30"_s;
        QTest::newRow("07:10") << u"07:10"_s << u"07:00"_s;
        QTest::newRow("letters") << u"ab:cd"_s << u"00:00"_s;
        // Hour and minutes are read separately, so unreadable minutes count as 0 and the hour 18
        // survives.
        QTest::newRow("bad minutes") << u"18:5x"_s << u"18:00"_s;
        // The hour is not checked against the day: "24:00" comes out although timeSlots() ends at
        // 23:30, so a result need not be in that list.
        QTest::newRow("no wrap") << u"24:10"_s << u"24:00"_s;
    }
    void snapTimeSlot()
    {
        QFETCH(QString, text);
        QFETCH(QString, slot);
        QCOMPARE(ztl::snapTimeSlot(text), slot);
    }

    void halfHourSlots()
    {
        const QStringList& all = timeSlots();
        QCOMPARE(all.size(), 48);
        QCOMPARE(all.first(), u"00:00"_s);
        QCOMPARE(all.at(1), u"00:30"_s);
        // Two slots an hour put a full hour at twice its number: 18:00 is at 36.
        QCOMPARE(all.at(36), u"18:00"_s);
        QCOMPARE(all.last(), u"23:30"_s);
        // Equal addresses show that both calls return the same list, so a reference to it can be
        // kept.
        QCOMPARE(&timeSlots(), &all); // built once
    }

    void defaultType_data()
    {
        QTest::addColumn<QList<ExerciseTypeModel>>("types");
        QTest::addColumn<qint64>("id");
        // The first type with the code STRENGTH wins, here 9 before 2, wherever it stands in the
        // list.
        QTest::newRow("strength further down") << QList<ExerciseTypeModel>{type(4, u"TIME"_s), type(9, u"STRENGTH"_s), type(2, u"STRENGTH"_s)} << qint64(9);
        // Case matters: "strength" is no match, so the first type, 4, is taken. An empty list
        // gives 0.
        QTest::newRow("exact code only") << QList<ExerciseTypeModel>{type(4, u"TIME"_s), type(9, u"strength"_s)} << qint64(4);
        QTest::newRow("none") << QList<ExerciseTypeModel>{} << qint64(0);
    }
    void defaultType()
    {
        QFETCH(QList<ExerciseTypeModel>, types);
        QFETCH(qint64, id);
        QCOMPARE(defaultTypeID(types), id);
    }

    // Turning progression on makes sure there is a value for each set. A list that is long enough
    // is left alone, even when longer than the set count.
    void progressionOn_data()
    {
        QTest::addColumn<QString>("sets");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("empty list filled") << u"4"_s << QStringList() << QStringList(4, u"60"_s);
        // A list that is too short is rebuilt and not topped up: 50 and 55 are lost and all four
        // sets get 60. A write through setPerSetText() keeps existing values instead.
        QTest::newRow("short list replaced") << u"4"_s << QStringList{u"50"_s, u"55"_s} << QStringList(4, u"60"_s);
        QTest::newRow("longer list kept") << u"3"_s << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}
                                          << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s};
        QTest::newRow("unreadable sets count as one") << u"abc"_s << QStringList() << QStringList{u"60"_s};
    }
    void progressionOn()
    {
        QFETCH(QString, sets);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        BuilderItem item;
        item.sets = sets;
        item.weight = u"60"_s;
        item.setWeights = before;
        // This sets the flag and prepares the list in one step; setting weightProg by hand would
        // leave the list as it was.
        turnProgressionOn(item, Progression::Weights);
        QVERIFY(item.weightProg);
        QCOMPARE(item.setWeights, after);
        item.weightProg = false; // off keeps the list
        QCOMPARE(item.setWeights, after);
    }

    void perSetWriteFillsToTheSetCount()
    {
        BuilderItem item;
        item.sets = u"4"_s;
        item.weight = u"60"_s;
        turnProgressionOn(item, Progression::Weights);
        // Raising the set count doesn't touch the list, which still has four entries, so index 4
        // reads as empty until something is written.
        item.sets = u"6"_s;
        QCOMPARE(perSetText(item, Progression::Weights, 4), QString()); // shows the placeholder
        item.weight = u"65"_s;
        // The write first tops the list up to six entries with the current weight, 65, and then
        // puts 70 at index 1. The older 60s stay, because filling affects new positions only.
        setPerSetText(item, Progression::Weights, 1, u"70"_s);
        QCOMPARE(item.setWeights, (QStringList{u"60"_s, u"70"_s, u"60"_s, u"60"_s, u"65"_s, u"65"_s}));
        setPerSetText(item, Progression::Weights, 9, u"1"_s); // beyond the sets: dropped
        QCOMPARE(item.setWeights.size(), 6);
        item.reps = u"12"_s;
        // The reps list is still empty and its progression was never turned on, yet the write
        // fills all six sets with 12 before changing the first to 15.
        setPerSetText(item, Progression::Reps, 0, u"15"_s);
        QCOMPARE(item.setReps, (QStringList{u"15"_s, u"12"_s, u"12"_s, u"12"_s, u"12"_s, u"12"_s}));
    }

    // Any one of the two progressions or a tempo is enough.
    void advancedInUse_data()
    {
        QTest::addColumn<bool>("weightProg");
        QTest::addColumn<bool>("repsProg");
        QTest::addColumn<QString>("tempo");
        QTest::addColumn<bool>("inUse");
        QTest::newRow("nothing") << false << false << u""_s << false;
        QTest::newRow("tempo") << false << false << u"2-1-2"_s << true;
        QTest::newRow("weights") << true << false << u""_s << true;
        QTest::newRow("reps") << false << true << u""_s << true;
    }
    void advancedInUse()
    {
        QFETCH(bool, weightProg);
        QFETCH(bool, repsProg);
        QFETCH(QString, tempo);
        QFETCH(bool, inUse);
        BuilderItem item;
        item.weightProg = weightProg;
        item.repsProg = repsProg;
        item.tempo = tempo;
        QCOMPARE(item.advancedInUse(), inUse);
    }

    void fieldsForType_data()
    {
        QTest::addColumn<QList<int>>("flags"); // sets reps weight duration distance rest; -1 absent
        QTest::addColumn<QList<bool>>("shown"); // setsRow reps weightRow rest durationRow distance weightMode repsMode
        // With no flags known, sets, reps, weight and rest are shown, while duration and distance
        // are hidden.
        QTest::newRow("all absent") << QList<int>{-1, -1, -1, -1, -1, -1}
                                    << QList<bool>{true, true, true, true, false, false, true, true};
        // The two mode switches follow weight and reps and not the sets, so they stay when the
        // sets row goes.
        QTest::newRow("no sets, reps on") << QList<int>{0, 1, 1, 0, 0, 1}
                                          << QList<bool>{false, true, true, true, false, false, true, true};
        // Distance is shown without duration, so neither field depends on the other.
        QTest::newRow("distance without duration") << QList<int>{1, 1, 1, 0, 1, 1}
                                                   << QList<bool>{true, true, true, true, false, true, true, true};
        // The distance flag is 2 here and still counts as on: a flag is tested for being non-zero,
        // not for being 1.
        QTest::newRow("cardio") << QList<int>{0, 0, 0, 1, 2, 0}
                                << QList<bool>{false, false, false, false, true, true, false, false};
    }
    void fieldsForType()
    {
        QFETCH(QList<int>, flags);
        QFETCH(QList<bool>, shown);
        // Absent and 0 are different inputs: an absent sets flag shows the row and a 0 hides it. A
        // plain int can't be absent, so the table writes -1.
        const auto flag = [](int v) { return v < 0 ? std::optional<qint64>() : std::optional<qint64>(v); };
        ExerciseTypeModel t;
        t.hasSets = flag(flags[0]);
        t.hasReps = flag(flags[1]);
        t.hasWeight = flag(flags[2]);
        t.hasDuration = flag(flags[3]);
        t.hasDistance = flag(flags[4]);
        t.hasRest = flag(flags[5]);
        const LineFields f = lineFields(&t);
        QCOMPARE((QList<bool>{f.setsRow, f.reps, f.weightRow, f.rest, f.durationRow, f.distance, f.weightMode, f.repsMode}), shown);
        // A null type is allowed and gives the same six fields as a type with all flags absent, so
        // a line whose type is unknown can still be edited.
        const LineFields none = lineFields(nullptr);
        QCOMPARE((QList<bool>{none.setsRow, none.reps, none.weightRow, none.rest, none.durationRow, none.distance}),
                 (QList<bool>{true, true, true, true, false, false}));
    }
};

// The guiless main creates a QCoreApplication, which is enough as no widget is built, so the test
// runs without a display.
QTEST_GUILESS_MAIN(TestBuilderLines)
#include "tst_builder_lines.moc"
