// What the free workout decides from values: the exercise line, the default type, the texts of
// failures and rests, typed weights, the refill of an unticked set and the name suggestion.
#include "free_workout/free_workout_logic.h"
#include "free_workout/free_workout_operations.h"
#include "platform/preference_keys.h"
#include "support/test_support.h"

#include <QtTest>

using namespace ztl;
using namespace ztl::free_workout;

// Values go straight into free functions and model structs, and the results are compared in place,
// so no window, server or waiting is involved. The `_data` slots fill tables whose rows QtTest
// passes one at a time to the slot of the same name, where QFETCH must name the type the column
// was added with. Optional values sit in such columns, which is what the metatype declarations
// serve. Sessions and types are built by hand with a few fields set. The language preference is
// the one state shared between the checks.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// Fills in the id and the code alone; the code is optional so that a row can describe a type that
// has none.
ExerciseTypeModel type(qint64 id, std::optional<QString> code)
{
    ExerciseTypeModel t;
    t.id = id;
    t.code = std::move(code);
    return t;
}

} // namespace

class TestFreeWorkoutLogic : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ScopedPreferences> m_prefs;

private slots:
    // The muscle-group labels of the suggestion are the Romanian interface's.
    void initTestCase()
    {
        // QtTest runs this slot once before the others, so the language is in place when the rows
        // of `suggestion` expect names such as "Piept"; the scope lasts until `cleanupTestCase`
        // resets it.
        m_prefs = std::make_unique<test::ScopedPreferences>();
        (*m_prefs)->set(prefs::appLanguage, QString("ro"));
    }
    void cleanupTestCase() { m_prefs.reset(); }

    void exerciseLineLeavesOutAbsentTargets()
    {
        // In order: exercise 7, type 1, 4 sets, 90 s of rest, 8 reps, no weight. An absent target
        // has to leave its key out altogether, since an object holding the key with null would
        // compare unequal.
        ExerciseLine line{7, 1, 4, 90, 8, std::nullopt};
        QCOMPARE(line.toJson(), (QJsonObject{{"exercise_id", 7}, {"exercise_type_id", 1}, {"sets", 4}, {"rest_seconds", 90}, {"target_reps", 8}}));
        line.targetReps.reset();
        line.targetWeight = 62.5;
        QCOMPARE(line.toJson(), (QJsonObject{{"exercise_id", 7}, {"exercise_type_id", 1}, {"sets", 4}, {"rest_seconds", 90}, {"target_weight", 62.5}}));
    }

    void defaultType_data()
    {
        QTest::addColumn<QList<ExerciseTypeModel>>("types");
        QTest::addColumn<qint64>("id");
        // Position in the list decides, not the smallest id: 9 and 2 are both "STRENGTH", and 9
        // stands first.
        QTest::newRow("strength not first") << QList{type(4, "TIME"), type(9, "STRENGTH"), type(2, "STRENGTH")} << qint64(9);
        QTest::newRow("no strength: first") << QList{type(4, "TIME"), type(5, "CARDIO")} << qint64(4);
        // The code is matched exactly, so "strength" at id 6 is passed over and the fallback, the
        // first type in the list, gives 4.
        QTest::newRow("lower case does not count") << QList{type(4, "TIME"), type(6, "strength")} << qint64(4);
        QTest::newRow("types without code skipped") << QList{type(3, std::nullopt), type(8, "STRENGTH")} << qint64(8);
        // With an empty list there is no first type to fall back on, and the result is the fixed
        // id 1.
        QTest::newRow("none loaded") << QList<ExerciseTypeModel>{} << qint64(1);
    }
    void defaultType()
    {
        QFETCH(QList<ExerciseTypeModel>, types);
        QFETCH(qint64, id);
        QCOMPARE(defaultTypeId(types), id);
    }

    void failureTexts_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("lost");
        // An unknown action is recognised by its opening words, whatever follows them, and is
        // replaced by a sentence that begins with the action label passed in.
        QTest::newRow("unknown action") << "Acțiune necunoscută: free_remove_set" << "Ștergerea seriei va fi disponibilă după actualizarea serverului." << false;
        // The capitals include Ț and Ă, so ignoring case has to work beyond ASCII.
        QTest::newRow("unknown action, other case") << "ACȚIUNE NECUNOSCUTĂ" << "Ștergerea seriei va fi disponibilă după actualizarea serverului." << false;
        // Shares "nu există" with the lost workout's text but speaks of a set, so it must not
        // count as a lost workout.
        QTest::newRow("other text unchanged") << "Seria nu există." << "Seria nu există." << false;
        QTest::newRow("lost workout") << "Antrenamentul liber nu există." << "Antrenamentul liber nu există." << true;
        QTest::newRow("lost workout in capitals") << "ANTRENAMENTUL LIBER NU EXISTĂ" << "ANTRENAMENTUL LIBER NU EXISTĂ" << true;
    }
    void failureTexts()
    {
        QFETCH(QString, message);
        QFETCH(QString, text);
        QFETCH(bool, lost);
        const APIError e = APIError::server(message);
        QCOMPARE(actionErrorText(e, "Ștergerea seriei"), text);
        QCOMPARE(isLostWorkout(e), lost);
    }

    void networkFailureIsNeverALostWorkout()
    {
        // The wording would count as a lost workout if it came from the server; the kind of the
        // error has to rule it out, and the text shown is the error's own description.
        const APIError e = APIError::network("Antrenamentul liber nu există");
        QVERIFY(!isLostWorkout(e));
        QCOMPARE(actionErrorText(e, "Scoaterea exercițiului"), e.errorDescription());
    }

    void restTexts_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("chip");
        // Zero has words of its own as a duration, while the chip shows "0s" although 0 divides by
        // 60.
        QTest::newRow("0") << 0 << "fără pauză" << "0s";
        QTest::newRow("45") << 45 << "45 sec" << "45s";
        QTest::newRow("60") << 60 << "1 min" << "1m";
        // The chip uses minutes just for whole ones: 60 gives "1m" and 180 gives "3m", but 75
        // stays "75s", where the duration splits it into 1 min 15 s.
        QTest::newRow("75") << 75 << "1 min 15 s" << "75s";
        QTest::newRow("90") << 90 << "1 min 30 s" << "90s";
        QTest::newRow("180") << 180 << "3 min" << "3m";
        QTest::newRow("600") << 600 << "10 min" << "10m";
    }
    void restTexts()
    {
        QFETCH(int, seconds);
        QFETCH(QString, duration);
        QFETCH(QString, chip);
        QCOMPARE(restDurationText(seconds), duration);
        QCOMPARE(restChipText(seconds), chip);
    }

    void typedWeights_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("weight");
        QTest::newRow("comma") << "62,5" << std::optional<double>(62.5);
        QTest::newRow("blanks and tab") << " 40\t" << std::optional<double>(40);
        QTest::newRow("empty") << "" << std::optional<double>();
        QTest::newRow("letters") << "abc" << std::optional<double>();
        // A comma is read as a decimal point, which would turn this into 1.000.5; that is no
        // number, so the result is no weight instead of a guess at thousands.
        QTest::newRow("two separators") << "1,000.5" << std::optional<double>();
        QTest::newRow("nan") << "nan" << std::optional<double>();
        QTest::newRow("inf") << "inf" << std::optional<double>();
        QTest::newRow("beyond a double") << "1e999" << std::optional<double>();
    }
    void typedWeights()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, weight);
        QCOMPARE(typedWeight(text), weight);
    }

    void suggestion_data()
    {
        QTest::addColumn<QList<std::optional<QString>>>("groups");
        QTest::addColumn<QList<qint64>>("orders");
        QTest::addColumn<QString>("name");
        // The second CHEST is dropped, which leaves four groups, and the name stops after three,
        // so SHOULDERS is missing.
        QTest::newRow("three of four, no repeats")
            << QList<std::optional<QString>>{"CHEST", "CHEST", "TRICEPS", "BACK", "SHOULDERS"} << QList<qint64>{1, 2, 3, 4, 5}
            << "Piept + Triceps + Spate";
        // The orders are 2 and 1, so CHEST comes first although BACK precedes it in the list.
        QTest::newRow("in exercise order")
            << QList<std::optional<QString>>{"BACK", "CHEST"} << QList<qint64>{2, 1} << "Piept + Spate";
        QTest::newRow("without group nothing")
            << QList<std::optional<QString>>{std::nullopt, "TRICEPS"} << QList<qint64>{1, 2} << "Triceps";
        QTest::newRow("no exercises") << QList<std::optional<QString>>{} << QList<qint64>{} << "";
    }
    void suggestion()
    {
        QFETCH(QList<std::optional<QString>>, groups);
        QFETCH(QList<qint64>, orders);
        QFETCH(QString, name);
        Session s;
        QList<SessionExercise> list;
        // `groups` and `orders` are read by the same index and must be equally long in each row;
        // the ids start at 1.
        for (qsizetype i = 0; i < groups.size(); ++i) {
            SessionExercise ex;
            ex.id = i + 1;
            ex.muscleGroup = groups[i];
            ex.exerciseOrder = orders[i];
            list.append(ex);
        }
        s.exercises = list;
        QCOMPARE(nameSuggestion(s), name);
        QCOMPARE(nameSuggestion(std::nullopt), QString());
    }

    void exerciseOrder()
    {
        Session s;
        QList<SessionExercise> list;
        // The pairs are id and order. Exercise 2 has no order and is expected ahead of exercise 4,
        // whose order is 0; then 3 with order 1 and 1 with order 2 follow.
        for (auto [id, order] : {std::pair<qint64, std::optional<qint64>>{1, 2}, {2, std::nullopt}, {3, 1}, {4, 0}}) {
            SessionExercise ex;
            ex.id = id;
            ex.exerciseOrder = order;
            list.append(ex);
        }
        s.exercises = list;
        QList<qint64> ids;
        for (const SessionExercise& ex : orderedExercises(s))
            ids.append(ex.id);
        QCOMPARE(ids, (QList<qint64>{2, 4, 3, 1}));
    }
};

QTEST_GUILESS_MAIN(TestFreeWorkoutLogic)
#include "tst_free_workout_logic.moc"
