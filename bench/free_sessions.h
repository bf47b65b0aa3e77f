/*
 * Writes a workout session as JSON in memory and has Session::fromJson turn it into the object, so
 * a benchmark gets one of the size and shape it asks for without a server or a file.
 */
#pragma once

// A session for the benchmarks: by default the free workout's as its screen's benchmarks store
// it for its local copy (the first exercise half done).

#include "models/session.h"

#include <QJsonArray>
#include <QJsonObject>

#include <limits>

namespace ztl::bench {

struct SessionShape {
    bool everyExerciseHalfDone = false; // else the first one only
    QString namePrefix = QStringLiteral("Flotări cu genunchii pe sol ");
    // Must not be 0, as the exercise index is taken modulo this number; with 40, the 41st exercise
    // (i = 40) gets id 1 again.
    int exerciseIDs = 40; // the exercise ids cycle through 1…exerciseIDs
    bool withPicture = false;
};

inline Session freeSession(int exerciseCount, int setCount, const SessionShape& shape = {})
{
    QJsonArray exercises;
    // Counts on across the exercises, so set ids stay unique within the session: the first set is
    // 5001 and, with 4 sets each, the second exercise starts at 5005.
    qint64 setID = 5000;
    for (int i = 0; i < exerciseCount; ++i) {
        QJsonArray sets;
        for (int n = 1; n <= setCount; ++n) {
            // The half is rounded down: of 5 sets, 1 and 2 are done, and a single set stays
            // pending.
            const bool done = n <= setCount / 2 && (shape.everyExerciseHalfDone || i == 0);
            // A pending set carries null for its actual figures and its completion time.
            sets.append(QJsonObject{{"id", ++setID},
                                    {"set_number", n},
                                    {"target_reps", 10},
                                    {"target_weight", "60.00"},
                                    {"actual_reps", done ? QJsonValue(10) : QJsonValue()},
                                    {"actual_weight", done ? QJsonValue("62.5") : QJsonValue()},
                                    {"status", done ? "COMPLETED" : "PENDING"},
                                    {"completed_at", done ? QJsonValue("2024-05-01 12:10:00") : QJsonValue()}});
        }
        QJsonObject exercise{{"id", 90001 + i},
                             {"exercise_id", 1 + i % shape.exerciseIDs},
                             {"exercise_order", i + 1},
                             {"name", shape.namePrefix + QString::number(i)},
                             {"muscle_group", "CHEST"},
                             {"rest_seconds", 90},
                             {"has_reps", 1},
                             {"has_weight", 1},
                             {"has_rest", 1},
                             {"sets", sets}};
        if (shape.withPicture)
            exercise.insert(QStringLiteral("image_url"), QStringLiteral("uploads/exercises/ex_1.jpg"));
        exercises.append(exercise);
    }
    const QJsonObject o{{"id", 7001}, {"workout_id", 12}, {"started_at", "2024-05-01 12:00:00"}, {"exercises", exercises}};
    return *Session::fromJson(o);
}

} // namespace ztl::bench
