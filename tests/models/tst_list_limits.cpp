// The sizes a reply may have: lists far longer than any screen must show still decode, and a
// list beyond kMaxListEntries fails the reply, even inside the records that tolerate bad values.
#include "models/dashboard.h"
#include "models/session.h"
#include "models/shared_workouts.h"
#include "models/workout.h"

#include <QtTest>

#include <functional>

using namespace ztl;

namespace {

// A reply decoded, answering the size of the part under test.
using Measure = std::function<Decoded<qsizetype>(const QByteArray&)>;

// Turns a size function into a Measure. The body is decoded as T, a decode error is passed on
// unchanged so that sizes() can inspect its flags, and `size` runs only on a record that decoded.
// T can't be deduced and has to be named by the caller; F comes from the lambda.
template <typename T, typename F>
Measure measure(F size)
{
    // `size` is captured by value because the returned function outlives this call's parameter.
    return [size](const QByteArray& body) -> Decoded<qsizetype> {
        auto decoded = decodeReply<T>(body);
        if (!decoded)
            return std::unexpected(decoded.error());
        return size(*decoded);
    };
}

// The table that turns a row's record name into the code that decodes and measures it. It is built
// on the first call and shared by all later rows.
const QHash<QString, Measure>& measures()
{
    // An absent list counts as 0 and an absent plan or partner count as -1, values no row expects,
    // so a field lost in decoding fails its row. "session last sets" reads the first exercise
    // directly, so a shape used with it must hold at least one.
    static const QHash<QString, Measure> all{
        {"workouts_list",
         [](const QByteArray& body) -> Decoded<qsizetype> {
             // This reply is a bare JSON list with no record around it, so it goes through
             // decodeListReply and can't be built with measure().
             auto list = decodeListReply<Workout>(body);
             if (!list)
                 return std::unexpected(list.error());
             return list->size();
         }},
        {"workout lines", measure<Workout>([](const Workout& w) { return w.exercises.value_or(QList<WorkoutExercise>()).size(); })},
        {"workout title", measure<Workout>([](const Workout& w) { return w.title.value_or(QString()).size(); })},
        {"session exercises", measure<Session>([](const Session& s) { return s.exercises.value_or(QList<SessionExercise>()).size(); })},
        {"session sets", measure<Session>([](const Session& s) { return qsizetype(s.totalSetCount()); })},
        {"session last sets", measure<Session>([](const Session& s) { return s.exercises->first().lastSets.size(); })},
        {"dashboard today", measure<DashboardResponse>([](const DashboardResponse& d) { return d.today.value_or(QList<Workout>()).size(); })},
        {"dashboard plan lines",
         measure<DashboardResponse>([](const DashboardResponse& d) { return d.plan ? d.plan->exercises->size() : -1; })},
        {"notifications",
         measure<NotificationsResponse>([](const NotificationsResponse& n) { return n.notifications.value_or(QList<AppNotification>()).size(); })},
        {"shared received", measure<SharedOverview>([](const SharedOverview& o) { return o.received.value_or(QList<SharedItem>()).size(); })},
        {"partners received", measure<PartnersOverview>([](const PartnersOverview& o) { return qsizetype(o.receivedCount.value_or(-1)); })},
    };
    return all;
}

// `shape` with "%" replaced by `count` copies of `element`, comma-separated inside a JSON list
// (or, for a text, joined as they are).
QByteArray body(const QByteArray& shape, const QByteArray& element, qsizetype count)
{
    // Quotes around the "%" mark a text. `{"title":"%"}` with three "a" gives `{"title":"aaa"}`,
    // while `{"exercises":%}` with two `{}` gives `{"exercises":[{},{}]}`.
    const bool text = shape.contains("\"%\"");
    QByteArray filling;
    // Room for the elements, a comma each and the two brackets, so that a very long list is filled
    // without growing step by step: two `{}` reserve 2 × 3 + 2 = 8 bytes and use 7.
    filling.reserve(count * (element.size() + 1) + 2);
    if (!text)
        filling += '[';
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0 && !text)
            filling += ',';
        filling += element;
    }
    if (!text)
        filling += ']';
    // The replacement works on a copy, as `shape` is const. It fills all "%" in the shape, so a
    // shape should carry exactly one.
    QByteArray out = shape;
    return out.replace("%", filling);
}

} // namespace

// Qt Test calls sizes_data() first to fill the table, then sizes() once per row.
class TestListLimits : public QObject {
    Q_OBJECT
private slots:
    void sizes_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("shape");
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<qsizetype>("count");
        QTest::addColumn<bool>("decodes");
        // The smallest refused size. The row "last sets at the limit" holds the other side of the
        // boundary: exactly kMaxListEntries still decodes.
        const qsizetype over = kMaxListEntries + 1;
        // What must work, whatever a screen makes of it.
        QTest::newRow("100,000 workouts") << "workouts_list" << QByteArray("%") << QByteArray(R"({"id":1})") << qsizetype(100'000) << true;
        QTest::newRow("a workout of 100,000 lines")
            << "workout lines" << QByteArray(R"({"id":1,"exercises":%})") << QByteArray(R"({"id":1})") << qsizetype(100'000) << true;
        QTest::newRow("a session of 100,000 sets") << "session sets" << QByteArray(R"({"id":1,"exercises":[{"id":1,"sets":%}]})")
                                                   << QByteArray(R"({"id":1})") << qsizetype(100'000) << true;
        // The limit counts list entries, not characters. The letter is one UTF-16 unit, so the
        // decoded title's size equals the count, 10 × 1024 × 1024 = 10,485,760.
        QTest::newRow("a 10 MB title") << "workout title" << QByteArray(R"({"id":1,"title":"%"})") << QByteArray("a")
                                       << qsizetype(10 * 1024 * 1024) << true;
        // A last set has no required key, so `{}` is enough in a row that must decode. A session's
        // set needs an id, which is why the row above uses `{"id":1}`.
        QTest::newRow("last sets at the limit") << "session last sets" << QByteArray(R"({"id":1,"exercises":[{"id":1,"last_sets":%}]})")
                                                << QByteArray("{}") << kMaxListEntries << true;
        // One entry more, in strict lists, tolerant records and lenient keys alike (the size is
        // refused before any entry is read, so the smallest will do).
        QTest::newRow("workouts beyond the limit") << "workouts_list" << QByteArray("%") << QByteArray("{}") << over << false;
        // The outer list holds a single workout, so the refusal has to come from the nested list
        // and reach the whole reply.
        QTest::newRow("a listed workout's lines beyond the limit")
            << "workouts_list" << QByteArray(R"([{"id":1,"exercises":%}])") << QByteArray("{}") << over << false;
        QTest::newRow("a workout's lines beyond the limit")
            << "workout lines" << QByteArray(R"({"id":1,"exercises":%})") << QByteArray("{}") << over << false;
        QTest::newRow("session exercises beyond the limit")
            << "session exercises" << QByteArray(R"({"id":1,"exercises":%})") << QByteArray("{}") << over << false;
        // An exercise normally answers a bad set by dropping its sets and keeping the session. An
        // oversized list has to get past that tolerance and fail the session.
        QTest::newRow("a session's sets beyond the limit") << "session sets" << QByteArray(R"({"id":1,"exercises":[{"id":1,"sets":%}]})")
                                                           << QByteArray("{}") << over << false;
        QTest::newRow("last sets beyond the limit") << "session last sets" << QByteArray(R"({"id":1,"exercises":[{"id":1,"last_sets":%}]})")
                                                    << QByteArray("{}") << over << false;
        QTest::newRow("the dashboard's today beyond the limit")
            << "dashboard today" << QByteArray(R"({"today":%})") << QByteArray("{}") << over << false;
        QTest::newRow("the dashboard plan's lines beyond the limit")
            << "dashboard plan lines" << QByteArray(R"({"plan":{"id":1,"exercises":%}})") << QByteArray("{}") << over << false;
        QTest::newRow("notifications beyond the limit")
            << "notifications" << QByteArray(R"({"notifications":%})") << QByteArray("{}") << over << false;
        QTest::newRow("shared invitations beyond the limit")
            << "shared received" << QByteArray(R"({"received":%})") << QByteArray("{}") << over << false;
        QTest::newRow("partner invitations beyond the limit")
            << "partners received" << QByteArray(R"({"received":%})") << QByteArray("{}") << over << false;
    }
    void sizes()
    {
        QFETCH(QString, record);
        QFETCH(QByteArray, shape);
        QFETCH(QByteArray, element);
        QFETCH(qsizetype, count);
        QFETCH(bool, decodes);
        // Checked before the lookup: value() answers an empty function for an unknown name, and
        // calling that throws.
        QVERIFY(measures().contains(record));
        const auto size = measures().value(record)(body(shape, element, count));
        // QCOMPARE leaves the slot on a mismatch, so below this line a present size also means
        // that the row expected one.
        QCOMPARE(size.has_value(), decodes);
        // Failing is not enough. Many refused rows are filled with `{}`, which could be rejected
        // for lacking an id, so the error must carry the `oversized` flag to prove that the size
        // was the reason.
        if (size)
            QCOMPARE(*size, count);
        else
            QVERIFY2(size.error().oversized, qPrintable(size.error().toString()));
    }
};

// Runs the slots under a core application, without a GUI. The .moc include below is needed because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestListLimits)
#include "tst_list_limits.moc"
