#pragma once

// The free workout's session as the benchmarks of its screen store it for its local copy: the
// first exercise half done.

#include "models/session.h"

#include <QJsonArray>
#include <QJsonObject>

namespace ztl::bench {

inline Session freeSession(int exerciseCount, int setCount)
{
    QJsonArray exercises;
    qint64 setID = 5000;
    for (int i = 0; i < exerciseCount; ++i) {
        QJsonArray sets;
        for (int n = 1; n <= setCount; ++n) {
            const bool done = n <= setCount / 2 && i == 0;
            sets.append(QJsonObject{{"id", ++setID},
                                    {"set_number", n},
                                    {"target_reps", 10},
                                    {"target_weight", "60.00"},
                                    {"actual_reps", done ? QJsonValue(10) : QJsonValue()},
                                    {"actual_weight", done ? QJsonValue("62.5") : QJsonValue()},
                                    {"status", done ? "COMPLETED" : "PENDING"},
                                    {"completed_at", done ? QJsonValue("2024-05-01 12:10:00") : QJsonValue()}});
        }
        exercises.append(QJsonObject{{"id", 90001 + i},
                                     {"exercise_id", 1 + i % 40},
                                     {"exercise_order", i + 1},
                                     {"name", "Flotări cu genunchii pe sol " + QString::number(i)},
                                     {"muscle_group", "CHEST"},
                                     {"rest_seconds", 90},
                                     {"has_reps", 1},
                                     {"has_weight", 1},
                                     {"has_rest", 1},
                                     {"sets", sets}});
    }
    const QJsonObject o{{"id", 7001}, {"workout_id", 12}, {"started_at", "2024-05-01 12:00:00"}, {"exercises", exercises}};
    return *Session::fromJson(o);
}

} // namespace ztl::bench
