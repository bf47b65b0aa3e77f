// Decoding cost of the two largest replies, against a QJsonDocument parse of the same bytes alone
// (the floor): the 25 MB workouts list within 1.3 times it, a session within 2 times.
#include "models/session.h"
#include "models/workout.h"
#include "sample_replies.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace ztl;
using namespace Qt::StringLiterals;

namespace {

// Compares the time to parse a reply with the time to parse and decode it, for a long list and for
// a deeply nested session. report() takes both medians over the same bytes, so their ratio says
// how much the decoder adds whatever the speed of the machine. A ratio over its target makes the
// program exit with 1. No network or file is involved: both replies are built in memory before the
// first measurement.
QByteArray sessionGet(int exercises, int sets)
{
    QJsonArray list;
    for (int i = 0; i < exercises; ++i) {
        QJsonArray setList;
        QJsonArray lastSets;
        for (int j = 0; j < sets; ++j) {
            // i * sets + j gives each set its own id: with 10 sets, exercise 2 and j = 3 make 23.
            // Weights are text here while best_weight below is a number, so the decoder meets both
            // forms.
            setList.append(QJsonObject{
                {u"id"_s, i * sets + j}, {u"workout_session_id"_s, 9}, {u"workout_exercise_id"_s, i},
                {u"set_number"_s, j + 1}, {u"target_reps"_s, 10}, {u"target_weight"_s, u"60"_s},
                {u"actual_reps"_s, 10}, {u"actual_weight"_s, u"60"_s}, {u"status"_s, u"COMPLETED"_s},
                {u"completed_at"_s, u"2026-12-18 18:10:00"_s}});
            lastSets.append(QJsonObject{{u"set_number"_s, j + 1}, {u"actual_reps"_s, 8}, {u"actual_weight"_s, u"57.5"_s}});
        }
        list.append(QJsonObject{
            {u"id"_s, i}, {u"exercise_id"_s, 100 + i}, {u"exercise_order"_s, i + 1}, {u"target_reps"_s, 10},
            {u"target_weight"_s, u"60"_s}, {u"rest_seconds"_s, 90}, {u"name"_s, u"Genuflexiuni"_s},
            {u"instructions"_s, u"Coboară controlat, spatele drept."_s}, {u"muscle_group"_s, u"LEGS"_s},
            {u"image_url"_s, u"uploads/exercises/squat.jpg"_s}, {u"type_name"_s, u"Forță"_s},
            {u"type_code"_s, u"STRENGTH"_s}, {u"has_sets"_s, 1}, {u"has_reps"_s, 1}, {u"has_weight"_s, 1},
            {u"has_duration"_s, 0}, {u"has_distance"_s, 0}, {u"has_rest"_s, 1}, {u"has_tempo"_s, 0},
            {u"sets"_s, setList}, {u"last_sets"_s, lastSets}, {u"last_date"_s, u"2026-12-11"_s},
            {u"best_weight"_s, 62.5}});
    }
    QJsonObject session{{u"id"_s, 9}, {u"workout_id"_s, 3}, {u"client_id"_s, 40},
                        {u"started_at"_s, u"2026-12-18 18:00:00"_s}, {u"title"_s, u"Picioare"_s},
                        {u"workout_date"_s, u"2026-12-18"_s}, {u"workout_status"_s, u"IN_PROGRESS"_s},
                        {u"exercises"_s, list}};
    return QJsonDocument(session).toJson(QJsonDocument::Compact);
}

// Times each run on its own with a monotonic clock and returns the middle value, which a few slow
// runs hardly move. runs must be at least 1; odd counts give a true middle, index 4 of 9 or 100 of
// 201.
template <typename F>
double medianMs(int runs, F&& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Volatile, so the compiler has to carry out the writes and cannot drop the parse or decode whose
// result goes into them.
volatile qsizetype g_sink = 0;

// decode gets the raw bytes and parses them itself, so the second median includes the parse and
// the ratio starts near 1. A parse of 100 ms and a full decode of 125 ms give 1.25, within a
// target of 1.3.
template <typename Decode>
bool report(const char* name, const QByteArray& bytes, int runs, double target, Decode&& decode)
{
    const double parse = medianMs(runs, [&] { g_sink = g_sink + QJsonDocument::fromJson(bytes).isNull(); });
    const double full = medianMs(runs, [&] { g_sink = g_sink + decode(bytes); });
    const double ratio = full / parse;
    std::printf("%-34s %8.1f KiB  parse %8.3f ms  parse+decode %8.3f ms  ratio %.2f  %s (target <= %.1f)\n", name,
                bytes.size() / 1024.0, parse, full, ratio, ratio <= target ? "ok" : "OVER TARGET", target);
    return ratio <= target;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QByteArray list = bench::workoutsList(10000, 6);
    const QByteArray session = sessionGet(30, 10);

    // Nine runs are enough for a list this large; the much smaller session gets 201 to steady its
    // median.
    bool ok = report("workouts_list 10000 x 6 lines", list, 9, 1.3, [](const QByteArray& b) {
        auto r = decodeListReply<Workout>(b);
        return r ? r->size() : qsizetype(-1);
    });
    // report() stands left of && so that the session is measured and printed even when the list
    // missed its target.
    ok = report("session_get 30 x 10 sets", session, 201, 2.0, [](const QByteArray& b) {
             auto r = decodeReply<Session>(b);
             return r ? r->totalSetCount() : qint64(-1);
         }) && ok;
    return ok ? 0 : 1;
}
