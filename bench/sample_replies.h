/*
 * Builds JSON text for benchmarks that need a long workout list; the two counts alone decide its
 * size, and the same counts give the same bytes again.
 */
#pragma once

// Reply bodies of the web service, built at the size a benchmark needs.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ztl::bench {

// A workouts_list reply: `workouts` workouts of `lines` exercise lines each (about 4.4 KB per
// workout with 6 lines).
inline QByteArray workoutsList(int workouts, int lines)
{
    using namespace Qt::StringLiterals;
    QJsonArray list;
    for (int i = 0; i < workouts; ++i) {
        QJsonArray exercises;
        for (int j = 0; j < lines; ++j) {
            // Line ids do not repeat across workouts: with 6 lines, workout 0 has ids 0 to 5 and
            // workout 1 has 6 to 11. The exercise id depends on j alone, so the workouts share the
            // same exercises. The four entries in set_weights and in set_reps agree with the sets
            // value.
            exercises.append(QJsonObject{
                {u"id"_s, i * lines + j}, {u"workout_id"_s, i}, {u"exercise_id"_s, 100 + j},
                {u"exercise_type_id"_s, 1}, {u"exercise_order"_s, j + 1}, {u"sets"_s, u"4"_s},
                {u"target_reps"_s, 10}, {u"target_weight"_s, u"62.5"_s}, {u"rest_seconds"_s, 90},
                {u"set_weights"_s, u"60,62.5,65,67.5"_s}, {u"set_reps"_s, u"12,10,8,6"_s},
                {u"name"_s, u"Împins cu haltera"_s}, {u"muscle_group"_s, u"CHEST"_s},
                {u"image_url"_s, u"uploads/exercises/bench.jpg"_s}, {u"type_name"_s, u"Forță"_s},
                {u"type_code"_s, u"STRENGTH"_s}});
        }
        // Client ids cycle through 40 to 64. The duration fits the two times: from 18:02:11 to
        // 19:01:40 is 59 min 29 s, so 3569 s.
        list.append(QJsonObject{
            {u"id"_s, i}, {u"client_id"_s, 40 + i % 25}, {u"trainer_id"_s, 2},
            {u"workout_date"_s, u"2026-12-18"_s}, {u"workout_time"_s, u"18:00:00"_s},
            {u"title"_s, u"Piept și triceps"_s}, {u"notes"_s, u"Atenție la umăr"_s},
            {u"status"_s, u"COMPLETED"_s}, {u"visibility"_s, u"CLIENT"_s}, {u"first_name"_s, u"Ana"_s},
            {u"last_name"_s, u"Popescu"_s}, {u"worked_groups"_s, u"CHEST,TRICEPS"_s},
            {u"exercise_names"_s, u"Împins cu haltera, Flotări"_s},
            {u"session_start"_s, u"2026-12-18 18:02:11"_s}, {u"session_finish"_s, u"2026-12-18 19:01:40"_s},
            {u"total_seconds"_s, 3569}, {u"pause_seconds"_s, 120}, {u"volume"_s, u"8450.5"_s},
            {u"is_free"_s, 0}, {u"exercises"_s, exercises}});
    }
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

} // namespace ztl::bench
