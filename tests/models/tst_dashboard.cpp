/*
 * Checks how the dashboard and notification replies decode, and the arithmetic on a goal. The
 * dashboard forgives: a key that does not decode is left empty while the rest of the reply stands.
 * Stats, goals, notes and notifications are strict, so one wrong type fails the whole record, and
 * a notifications reply fails as a whole with any bad element. Tables filled by the _data
 * functions feed the slots of the same name, mostly by way of test::json and a type's fromJson.
 * The helpers at the top list what decoded, compare strict records and build goals.
 */
#include "models/dashboard.h"
#include "support/test_support.h"

#include <QtTest>

#include <limits>

using namespace ztl;
using namespace Qt::StringLiterals;

// Needed for the optional types to serve as QTest columns; a further optional column type is added
// here.
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<DashboardStats>)
Q_DECLARE_METATYPE(std::optional<DashboardGoal>)
Q_DECLARE_METATYPE(std::optional<AppNotification>)

namespace {

// The dashboard fields that decoded, in declaration order.
QStringList present(const DashboardResponse& d)
{
    // The names come out in the order of the calls below, not in that of the JSON keys. Expected
    // lists are compared in order, so "inProgress" goes before "today" in them.
    QStringList names;
    auto note = [&](bool has, const char* name) {
        if (has)
            names << QString::fromLatin1(name);
    };
    note(d.inProgress.has_value(), "inProgress");
    note(d.today.has_value(), "today");
    note(d.upcoming.has_value(), "upcoming");
    note(d.completed.has_value(), "completed");
    note(d.activeWorkout.has_value(), "activeWorkout");
    note(d.activeProgress.has_value(), "activeProgress");
    note(d.plan.has_value(), "plan");
    note(d.stats.has_value(), "stats");
    note(d.goal.has_value(), "goal");
    note(d.coachNote.has_value(), "coachNote");
    note(d.heroBg.has_value(), "heroBg");
    return names;
}

// A strict record decodes to `expected`, or fails when that is empty.
template <typename T>
void checkStrict(const QByteArray& text, const std::optional<T>& expected)
{
    // An empty `expected` stands for a record that must be refused, which lets one table hold both
    // the accepted and the refused texts.
    const Decoded<T> got = T::fromJson(test::json(text.constData()));
    // On a mismatch QCOMPARE returns from this helper only, not from the calling slot. That keeps
    // the dereference below from being reached without a value; callers should have nothing after
    // the call that relies on its success.
    QCOMPARE(got.has_value(), expected.has_value());
    if (expected)
        QCOMPARE(*got, *expected);
}

// The arguments run start, target, current, while the fields of DashboardGoal run start, current,
// target. Setting the fields by name keeps the two orders from being mixed up.
DashboardGoal goal(std::optional<QString> start, std::optional<QString> target, std::optional<QString> current)
{
    DashboardGoal g;
    g.id = 1;
    g.startValue = std::move(start);
    g.targetValue = std::move(target);
    g.currentValue = std::move(current);
    return g;
}

} // namespace

class TestDashboard : public QObject {
    Q_OBJECT
private slots:
    // Each row is a whole reply and the fields that must survive it. What is missing from the list
    // must have been left empty without harming its neighbours.
    void dashboardKeysFailAlone_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("present");

        QTest::newRow("empty object") << QByteArray("{}") << QStringList{};
        // Empty lists, empty objects and an empty text all count as present; only a missing, null
        // or unreadable key leaves a field empty.
        QTest::newRow("every key")
            << QByteArray(R"({"today":[],"upcoming":[],"completed":[],"stats":{},"goal":{"id":1},
                "in_progress":[],"active_workout":{},"active_progress":{},"plan":{},"coach_note":{},
                "hero_bg":""})")
            << QStringList{"inProgress", "today", "upcoming", "completed", "activeWorkout", "activeProgress",
                           "plan", "stats", "goal", "coachNote", "heroBg"};
        QTest::newRow("every key null")
            << QByteArray(R"({"today":null,"upcoming":null,"completed":null,"stats":null,"goal":null,
                "in_progress":null,"active_workout":null,"active_progress":null,"plan":null,
                "coach_note":null,"hero_bg":null})")
            << QStringList{};
        // The 5 is no workout, so the whole "today" list is dropped, including its good first
        // element. No shortened list is handed on, and the other keys stay.
        QTest::newRow("one bad workout loses its list only")
            << QByteArray(R"({"today":[{"id":1},5],"upcoming":[{"id":2}],"stats":{"weight":72.5},"hero_bg":"bg"})")
            << QStringList{"upcoming", "stats", "heroBg"};
        // A null element spoils its list just as a wrong type does; it is not skipped.
        QTest::newRow("null workout in a list") << QByteArray(R"({"completed":[{"id":1},null]})") << QStringList{};
        QTest::newRow("lists of the wrong type")
            << QByteArray(R"({"today":{"id":1},"upcoming":"x","completed":3,"in_progress":true,"plan":{}})")
            << QStringList{"plan"};
        QTest::newRow("workouts that are no objects")
            << QByteArray(R"({"active_workout":[],"plan":"p","today":[[]]})") << QStringList{};
        // Workouts themselves are lenient: an id as text, a numeric title or a text in place of
        // the exercises does not lose the workout, nor the list around it.
        QTest::newRow("loosely typed workouts stay")
            << QByteArray(R"({"active_workout":{"id":"7","title":5,"exercises":"x"},"in_progress":[{"volume":"x"}]})")
            << QStringList{"inProgress", "activeWorkout"};
        // Stats are strict, so a weight in quotes costs the whole stats field, but not the goal
        // next to it.
        QTest::newRow("stats weight as text") << QByteArray(R"({"stats":{"weight":"72.5"},"goal":{"id":1}})")
                                              << QStringList{"goal"};
        QTest::newRow("stats as a list") << QByteArray(R"({"stats":[],"hero_bg":"bg"})") << QStringList{"heroBg"};
        QTest::newRow("goal without id") << QByteArray(R"({"goal":{"title":"Slăbire"},"plan":{}})")
                                         << QStringList{"plan"};
        QTest::newRow("goal start as a number") << QByteArray(R"({"goal":{"id":1,"start_value":80}})")
                                                << QStringList{};
        // One above the largest qint64. The id is required, so the goal goes with it.
        QTest::newRow("goal id beyond 64 bits") << QByteArray(R"({"goal":{"id":9223372036854775808}})")
                                                << QStringList{};
        QTest::newRow("coach note content as a number") << QByteArray(R"({"coach_note":{"content":5},"today":[]})")
                                                        << QStringList{"today"};
        // The content is readable, but the date is an object, and the note is dropped as a whole.
        QTest::newRow("coach note with nested garbage")
            << QByteArray(R"({"coach_note":{"content":"x","created_at":{"a":[1,{"b":null}]}}})") << QStringList{};
        QTest::newRow("hero background as a number") << QByteArray(R"({"hero_bg":3,"coach_note":{}})")
                                                     << QStringList{"coachNote"};
        QTest::newRow("active progress as a list") << QByteArray(R"({"active_progress":[1,2],"stats":{}})")
                                                   << QStringList{"stats"};
        // Compare the row above: a list in place of the object loses the field, whereas an object
        // with unreadable counts is kept, with the counts left empty.
        QTest::newRow("active progress with garbage counts")
            << QByteArray(R"({"active_progress":{"total":[1],"done":{"a":1}}})") << QStringList{"activeProgress"};
        // Keys are matched with their case, so "Today" is just another unknown key and its 5 does
        // not disturb "today".
        QTest::newRow("unknown keys ignored") << QByteArray(R"({"feed":[1,2],"today":[],"Today":5})")
                                              << QStringList{"today"};
    }
    void dashboardKeysFailAlone()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, present);
        const auto d = DashboardResponse::fromJson(test::json(reply.constData()));
        // The reply itself decodes in every row; only fields may go missing.
        QVERIFY(d.has_value());
        // The fetched column hides the helper of the same name, hence the leading colons to reach
        // the function.
        QCOMPARE(::present(*d), present);
    }

    // The ids differ from list to list, so a value that landed in a neighbouring field of the same
    // type would show up.
    void dashboardValuesLandInTheirFields()
    {
        const auto d = DashboardResponse::fromJson(test::json(R"({
            "today":[{"id":1},{"id":11}], "upcoming":[{"id":2}], "completed":[{"id":3}],
            "in_progress":[{"id":4}], "active_workout":{"id":5}, "plan":{"id":6},
            "active_progress":{"total":9,"done":"4"},
            "stats":{"weight":79.5,"weight_delta":-0.5,"month_done":3,"month_prev":5,"pr_count":2},
            "goal":{"id":8,"title":"Slăbire","start_value":"80","current_value":"75","target_value":"70",
                    "unit":"kg","deadline":"2024-12-31"},
            "coach_note":{"content":"Bravo","created_at":"2024-05-01 10:00:00"},
            "hero_bg":"hero/1.jpg"})"));
        QVERIFY(d.has_value());
        // A list that did not decode gives no ids, so the comparison fails with a readable
        // difference instead of dereferencing an empty optional.
        auto ids = [](const std::optional<QList<Workout>>& list) {
            QList<qint64> out;
            for (const Workout& w : list.value_or(QList<Workout>{}))
                out << w.id;
            return out;
        };
        QCOMPARE(ids(d->today), (QList<qint64>{1, 11}));
        QCOMPARE(ids(d->upcoming), QList<qint64>{2});
        QCOMPARE(ids(d->completed), QList<qint64>{3});
        QCOMPARE(ids(d->inProgress), QList<qint64>{4});
        QCOMPARE(d->activeWorkout->id, 5);
        QCOMPARE(d->plan->id, 6);
        // Total comes first, then done, which was sent as the text "4" and must arrive as a
        // number.
        QCOMPARE(*d->activeProgress, (ActiveProgress{9, 4}));
        // In order: weight, its change, this month's count, the previous one's, and the records.
        // Positional values depend on the field order, so reordering the struct breaks this line.
        QCOMPARE(*d->stats, (DashboardStats{79.5, -0.5, 3, 5, 2}));
        // The three values stand as start 80, current 75, target 70; all are texts, so a swap
        // would compile unnoticed.
        QCOMPARE(*d->goal, (DashboardGoal{8, u"Slăbire"_s, u"80"_s, u"75"_s, u"70"_s, u"kg"_s, u"2024-12-31"_s}));
        QCOMPARE(*d->coachNote, (CoachNote{u"Bravo"_s, u"2024-05-01 10:00:00"_s}));
        QCOMPARE(d->heroBg, std::optional<QString>(u"hero/1.jpg"_s));
    }

    // The counts take a number or a text. What cannot be read as a whole number within 64 bits
    // becomes empty rather than an error.
    void activeProgressCounts_data()
    {
        QTest::addColumn<QByteArray>("total"); // JSON of the value; empty leaves the key out
        QTest::addColumn<std::optional<qint64>>("expected");
        const std::optional<qint64> none;

        QTest::newRow("absent") << QByteArray() << none;
        QTest::newRow("number") << QByteArray("12") << std::optional<qint64>(12);
        // A JSON number may be written with a point as long as its value is whole; 12.5 further
        // down is not.
        QTest::newRow("whole number with a point") << QByteArray("12.0") << std::optional<qint64>(12);
        QTest::newRow("text") << QByteArray(R"("12")") << std::optional<qint64>(12);
        QTest::newRow("text with plus") << QByteArray(R"("+7")") << std::optional<qint64>(7);
        QTest::newRow("negative text") << QByteArray(R"("-3")") << std::optional<qint64>(-3);
        // The lowest qint64 fits, and its positive counterpart in the next row is one too large.
        // Parsing the digits first and negating afterwards would lose this value.
        QTest::newRow("lowest text") << QByteArray(R"("-9223372036854775808")")
                                     << std::optional<qint64>(std::numeric_limits<qint64>::min());
        QTest::newRow("text beyond 64 bits") << QByteArray(R"("9223372036854775808")") << none;
        // Text must be a plain integer, so "12.0" is refused although the number 12.0 is accepted.
        // This is stricter than the integer view of Flex, which reads "12.7" as 12.
        QTest::newRow("decimal text") << QByteArray(R"("12.0")") << none;
        QTest::newRow("text with a leading blank") << QByteArray(R"(" 12")") << none;
        QTest::newRow("text with a trailing blank") << QByteArray(R"("12 ")") << none;
        QTest::newRow("empty text") << QByteArray(R"("")") << none;
        QTest::newRow("nan text") << QByteArray(R"("nan")") << none;
        QTest::newRow("fractional number") << QByteArray("12.5") << none;
        QTest::newRow("huge number") << QByteArray("1e300") << none;
        // Booleans are not turned into 0 or 1 here.
        QTest::newRow("boolean") << QByteArray("true") << none;
        QTest::newRow("null") << QByteArray("null") << none;
        QTest::newRow("list") << QByteArray("[12]") << none;
        QTest::newRow("object") << QByteArray(R"({"v":12})") << none;
    }
    void activeProgressCounts()
    {
        QFETCH(QByteArray, total);
        QFETCH(std::optional<qint64>, expected);
        // The cell is pasted in as raw JSON, which is why the text rows bring their own quotes. An
        // empty cell leaves out the key; the empty text is written as a pair of quotes.
        const QByteArray reply = total.isEmpty() ? QByteArray(R"({"active_progress":{"done":3}})")
                                                 : R"({"active_progress":{"total":)" + total + R"(,"done":3}})";
        const auto d = DashboardResponse::fromJson(test::json(reply.constData()));
        QVERIFY(d.has_value());
        QVERIFY(d->activeProgress.has_value());
        QCOMPARE(d->activeProgress->total, expected);
        QCOMPARE(d->activeProgress->done, std::optional<qint64>(3)); // never affected by total
    }

    // Missing and null figures are both empty, but any figure of the wrong type refuses the
    // record. Unlike the active progress counts, numbers sent as text are not accepted.
    void stats_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<std::optional<DashboardStats>>("expected");
        const std::optional<DashboardStats> fails;

        QTest::newRow("weight and records only")
            << QByteArray(R"({"weight":72.5,"pr_count":3})")
            << std::optional(DashboardStats{72.5, std::nullopt, std::nullopt, std::nullopt, 3});
        // A whole number is fine for a double field, and a change of 0 is a value, not an absent
        // one.
        QTest::newRow("whole weight") << QByteArray(R"({"weight":80,"weight_delta":0})")
                                      << std::optional(DashboardStats{80.0, 0.0, {}, {}, {}});
        QTest::newRow("nulls are absent")
            << QByteArray(R"({"weight":null,"weight_delta":null,"month_done":null,"month_prev":null,"pr_count":null})")
            << std::optional(DashboardStats{});
        QTest::newRow("weight as text") << QByteArray(R"({"weight":"72.5"})") << fails;
        QTest::newRow("count as text") << QByteArray(R"({"month_done":"4"})") << fails;
        QTest::newRow("fractional count") << QByteArray(R"({"month_prev":4.5})") << fails;
        // 1e19 is whole but above the qint64 limit of about 9.22e18, so the count cannot hold it.
        QTest::newRow("count beyond 64 bits") << QByteArray(R"({"pr_count":1e19})") << fails;
        QTest::newRow("boolean delta") << QByteArray(R"({"weight_delta":false})") << fails;
    }
    void stats()
    {
        QFETCH(QByteArray, text);
        QFETCH(std::optional<DashboardStats>, expected);
        checkStrict(text, expected);
    }

    // Only the id is required. The start, current and target values are texts, so a bare number
    // such as 80 is refused for them.
    void goalDecoding_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<std::optional<DashboardGoal>>("expected");
        const std::optional<DashboardGoal> fails;

        QTest::newRow("id only") << QByteArray(R"({"id":4})") << std::optional(DashboardGoal{4, {}, {}, {}, {}, {}, {}});
        // Decoding checks the JSON type only and keeps the texts as they came. Whether they can be
        // read as numbers matters later, in progressPercent() and remaining().
        QTest::newRow("unreadable value texts still decode")
            << QByteArray(R"({"id":4,"start_value":"80,5","current_value":"","target_value":"nan"})")
            << std::optional(DashboardGoal{4, {}, u"80,5"_s, u""_s, u"nan"_s, {}, {}});
        QTest::newRow("no id") << QByteArray(R"({"title":"t"})") << fails;
        QTest::newRow("null id") << QByteArray(R"({"id":null})") << fails;
        QTest::newRow("id as text") << QByteArray(R"({"id":"4"})") << fails;
        QTest::newRow("fractional id") << QByteArray(R"({"id":4.5})") << fails;
        QTest::newRow("start as a number") << QByteArray(R"({"id":4,"start_value":80})") << fails;
        QTest::newRow("target as a boolean") << QByteArray(R"({"id":4,"target_value":true})") << fails;
        QTest::newRow("unit as a list") << QByteArray(R"({"id":4,"unit":["kg"]})") << fails;
        QTest::newRow("deadline as an object") << QByteArray(R"({"id":4,"deadline":{}})") << fails;
    }
    void goalDecoding()
    {
        QFETCH(QByteArray, text);
        QFETCH(std::optional<DashboardGoal>, expected);
        checkStrict(text, expected);
    }

    // The percentage is (current - start) / (target - start) * 100, held within 0 to 100, and 0
    // when it cannot be worked out. What remains is target - current, with its sign, and needs no
    // start.
    void goalProgress_data()
    {
        QTest::addColumn<std::optional<QString>>("start");
        QTest::addColumn<std::optional<QString>>("target");
        QTest::addColumn<std::optional<QString>>("current");
        QTest::addColumn<double>("percent");
        QTest::addColumn<std::optional<double>>("remaining");
        using T = std::optional<QString>;
        using R = std::optional<double>;

        // (75 - 80) / (70 - 80) is 0.5, so 50 percent; 70 - 75 leaves -5. Both differences are
        // negative for a falling goal, so the same formula serves both directions.
        QTest::newRow("falling, halfway") << T("80") << T("70") << T("75") << 50.0 << R(-5);
        // -15 / -10 would be 150 percent and is capped at 100, but the remainder is not capped: 70
        // - 65 gives 5.
        QTest::newRow("falling, passed") << T("80") << T("70") << T("65") << 100.0 << R(5);
        // 5 / -10 would be -50 percent and is raised to 0, while the remainder grows to -15.
        QTest::newRow("falling, wrong way") << T("80") << T("70") << T("85") << 0.0 << R(-15);
        QTest::newRow("rising, halfway") << T("10") << T("20") << T("15") << 50.0 << R(5);
        QTest::newRow("rising, passed") << T("10") << T("20") << T("25") << 100.0 << R(-5);
        QTest::newRow("rising, not started") << T("10") << T("20") << T("10") << 0.0 << R(10);
        QTest::newRow("decimals") << T("72.5") << T("70") << T("71.25") << 50.0 << R(-1.25);
        QTest::newRow("exponent and sign") << T("1e1") << T("+2E1") << T("15") << 50.0 << R(5);
        // The span is zero, so there is nothing to divide by: the percentage is 0 although current
        // has moved, and the remainder is still 10 - 15.
        QTest::newRow("start equals target") << T("10") << T("10") << T("15") << 0.0 << R(-5);
        // An unreadable start costs the percentage only. In the next row it is current that cannot
        // be read, which takes the remainder too.
        QTest::newRow("decimal comma in start") << T("80,5") << T("70") << T("75") << 0.0 << R(-5);
        QTest::newRow("decimal comma in current") << T("80") << T("70") << T("75,5") << 0.0 << R();
        QTest::newRow("no current") << T("10") << T("20") << T() << 0.0 << R();
        QTest::newRow("no start") << T() << T("20") << T("15") << 0.0 << R(5);
        QTest::newRow("no target") << T("10") << T() << T("15") << 0.0 << R();
        QTest::newRow("unit in the text") << T("80") << T("70") << T("75kg") << 0.0 << R();
        QTest::newRow("leading blank") << T("80") << T(" 70") << T("75") << 0.0 << R();
        QTest::newRow("leading line break") << T("80") << T("70") << T("\n75") << 0.0 << R();
        QTest::newRow("trailing blank") << T("80") << T("70") << T("75 ") << 0.0 << R();
        QTest::newRow("empty text") << T("") << T("70") << T("75") << 0.0 << R(-5);
        QTest::newRow("nan") << T("80") << T("nan") << T("75") << 0.0 << R();
        // Infinite and nan texts count as unreadable, so they cannot spread into the results.
        QTest::newRow("infinity") << T("80") << T("70") << T("-inf") << 0.0 << R();
        QTest::newRow("beyond the double range") << T("80") << T("1e999") << T("75") << 0.0 << R();
        // The span of 2e308 is more than a double holds (about 1.8e308). Subtracting directly
        // would give infinity over infinity, which is nan, instead of 100.
        QTest::newRow("span beyond the double range") << T("-1e308") << T("1e308") << T("1e308") << 100.0 << R(0);
        // With an overflowing span, 1e308 / infinity would come out as 0 percent instead of 50.
        // These two rows guard whatever keeps the division in range.
        QTest::newRow("halfway across the double range") << T("-1e308") << T("1e308") << T("0") << 50.0 << R(1e308);
    }
    void goalProgress()
    {
        QFETCH(std::optional<QString>, start);
        QFETCH(std::optional<QString>, target);
        QFETCH(std::optional<QString>, current);
        QFETCH(double, percent);
        QFETCH(std::optional<double>, remaining);
        const DashboardGoal g = goal(start, target, current);
        // QCOMPARE allows a tiny relative difference between plain doubles, but the optionals on
        // the next line are compared exactly.
        QCOMPARE(g.progressPercent(), percent);
        QCOMPARE(g.remaining(), remaining);
    }

    // Only the id is required, and a wrong type in any key shown here refuses the notification.
    void notification_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<std::optional<AppNotification>>("expected");
        const std::optional<AppNotification> fails;

        QTest::newRow("every key")
            << QByteArray(R"({"id":7,"user_id":3,"type":"NEW_WORKOUT","title":"T","message":"M","link":"workout:5",
                "is_read":1,"created_at":"2024-05-01","read_at":"2024-05-02"})")
            << std::optional(AppNotification{7, 3, u"NEW_WORKOUT"_s, u"T"_s, u"M"_s, u"workout:5"_s, 1,
                                             u"2024-05-01"_s, u"2024-05-02"_s});
        QTest::newRow("id only") << QByteArray(R"({"id":7})") << std::optional(AppNotification{7, {}, {}, {}, {}, {}, {}, {}, {}});
        QTest::newRow("id as text") << QByteArray(R"({"id":"7"})") << fails;
        // The read flag is a whole number. A real JSON boolean is refused, which is easy to
        // overlook when writing test replies.
        QTest::newRow("read flag as a boolean") << QByteArray(R"({"id":7,"is_read":true})") << fails;
        QTest::newRow("read flag as text") << QByteArray(R"({"id":7,"is_read":"1"})") << fails;
        QTest::newRow("fractional user") << QByteArray(R"({"id":7,"user_id":1.5})") << fails;
        QTest::newRow("message as a number") << QByteArray(R"({"id":7,"message":404})") << fails;
    }
    void notification()
    {
        QFETCH(QByteArray, text);
        QFETCH(std::optional<AppNotification>, expected);
        checkStrict(text, expected);
    }

    // Any number other than zero means read, including 2 and -1; a missing or null flag means
    // unread.
    void notificationRead_data()
    {
        QTest::addColumn<QByteArray>("flag"); // JSON of is_read; empty leaves the key out
        QTest::addColumn<bool>("read");
        QTest::newRow("absent") << QByteArray() << false;
        QTest::newRow("null") << QByteArray("null") << false;
        QTest::newRow("zero") << QByteArray("0") << false;
        QTest::newRow("one") << QByteArray("1") << true;
        QTest::newRow("two") << QByteArray("2") << true;
        QTest::newRow("negative") << QByteArray("-1") << true;
    }
    void notificationRead()
    {
        QFETCH(QByteArray, flag);
        QFETCH(bool, read);
        // The flag is inserted as raw JSON, so an empty cell can leave out the key while "null"
        // writes it.
        const QByteArray text = flag.isEmpty() ? QByteArray(R"({"id":1})") : R"({"id":1,"is_read":)" + flag + "}";
        const auto n = AppNotification::fromJson(test::json(text.constData()));
        QVERIFY(n.has_value());
        QCOMPARE(n->wasRead(), read);
    }

    // Unlike the dashboard, this reply does not drop a bad key on its own: one faulty element or a
    // wrong type for "unread" fails all of it. For rows with ok false the remaining cells are
    // placeholders and are not compared.
    void notificationsReply_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QList<qint64>>("ids"); // of the list, in order
        // Kept apart from the ids because an absent list and an empty one both give no ids, yet
        // must be told apart.
        QTest::addColumn<bool>("hasList");
        QTest::addColumn<std::optional<qint64>>("unread");
        const std::optional<qint64> none;

        QTest::newRow("empty object") << QByteArray("{}") << true << QList<qint64>{} << false << none;
        QTest::newRow("unread without a list") << QByteArray(R"({"unread":4})") << true << QList<qint64>{} << false
                                               << std::optional<qint64>(4);
        // The ids are neither rising nor falling, so sorting in either direction would be noticed.
        QTest::newRow("order kept") << QByteArray(R"({"notifications":[{"id":9},{"id":3},{"id":5}],"unread":0})")
                                    << true << QList<qint64>{9, 3, 5} << true << std::optional<qint64>(0);
        QTest::newRow("empty list") << QByteArray(R"({"notifications":[]})") << true << QList<qint64>{} << true << none;
        QTest::newRow("second id as text") << QByteArray(R"({"notifications":[{"id":1},{"id":"2"}],"unread":1})")
                                           << false << QList<qint64>{} << false << none;
        QTest::newRow("null element") << QByteArray(R"({"notifications":[{"id":1},null]})") << false
                                      << QList<qint64>{} << false << none;
        QTest::newRow("list as an object") << QByteArray(R"({"notifications":{"id":1}})") << false
                                           << QList<qint64>{} << false << none;
        QTest::newRow("unread as text") << QByteArray(R"({"unread":"4"})") << false << QList<qint64>{} << false
                                        << none;
    }
    void notificationsReply()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, ok);
        QFETCH(QList<qint64>, ids);
        QFETCH(bool, hasList);
        QFETCH(std::optional<qint64>, unread);
        // Starts from the bytes, so parsing and decoding are checked together here.
        const auto r = decodeReply<NotificationsResponse>(text);
        QCOMPARE(r.has_value(), ok);
        // A refused reply has no value, and everything below dereferences it.
        if (!ok)
            return;
        QCOMPARE(r->notifications.has_value(), hasList);
        QList<qint64> got;
        // value_or returns a temporary list, which the range-for keeps alive until the loop ends.
        for (const AppNotification& n : r->notifications.value_or(QList<AppNotification>{}))
            got << n.id;
        QCOMPARE(got, ids);
        QCOMPARE(r->unread, unread);
    }

    void onlyObjectsDecode_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("list") << QByteArray("[{}]");
        // A JSON text whose content looks like an object; it must not be parsed a second time.
        QTest::newRow("text") << QByteArray(R"("{}")");
        QTest::newRow("number") << QByteArray("1");
        QTest::newRow("boolean") << QByteArray("true");
        QTest::newRow("null") << QByteArray("null");
    }
    // Leniency ends at the outermost value: even DashboardResponse and ActiveProgress, which put
    // up with unreadable keys, refuse anything but an object. Otherwise a reply of null would pass
    // for an empty dashboard.
    void onlyObjectsDecode()
    {
        QFETCH(QByteArray, text);
        const QJsonValue v = test::json(text.constData());
        QVERIFY(!DashboardResponse::fromJson(v));
        QVERIFY(!ActiveProgress::fromJson(v));
        QVERIFY(!DashboardStats::fromJson(v));
        QVERIFY(!DashboardGoal::fromJson(v));
        QVERIFY(!CoachNote::fromJson(v));
        QVERIFY(!AppNotification::fromJson(v));
        QVERIFY(!NotificationsResponse::fromJson(v));
    }
};

// Decoding and arithmetic need no display, so the tests run on a core application.
QTEST_GUILESS_MAIN(TestDashboard)
#include "tst_dashboard.moc"
