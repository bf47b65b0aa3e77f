/*
 * Tests the workouts list from its plain functions (filtering, week grouping, texts) through the
 * row models and the controller to the screen driven by mouse and keyboard. init() starts the app,
 * signs in as a SOLO user and fixes a fake clock at noon on 1 May 2024; cleanup() takes it down
 * again. Network tests queue a reply with failNext() before the action that asks for it, then wait
 * for the request count or lastLoaded to change. Loads are throttled for 60 s of the fake clock,
 * so a test that wants a reload moves the clock first. The describe() and edges() helpers turn
 * groups and models into short texts, so expected and real rows compare as strings.
 */
#include "core/formatters.h"
#include "planning/duplicate_sheet.h"
#include "planning/workout_builder_view.h"
#include "platform/broadcasts.h"
#include "platform/clock.h"
#include "platform/preference_keys.h"
#include "support/refresh_check.h"
#include "ui/alerts.h"
#include "ui/empty_state_view.h"
#include "ui/navigation_stack.h"
#include "ui/workout_row.h"
#include "ui/workout_list_model.h"
#include "ui/workout_row_texts.h"
#include "workouts/workouts_list_filter.h"
#include "workouts/workouts_list_view.h"
#include "workouts_test_support.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QAccessible>
#include <QScrollBar>
#include <QtTest>

#include <algorithm>

#include <ctime>
#include <numeric>

using namespace ztl;
using namespace Qt::StringLiterals;

namespace {

// The fields a test case sets, in the order of positional initialisation: {3, date, title, status,
// 1} reaches as far as trainer. Reordering the members would change the meaning of the cases
// below.
struct W {
    qint64 id;
    std::optional<QString> date;
    std::optional<QString> title = std::nullopt;
    std::optional<QString> status = std::nullopt;
    std::optional<qint64> trainer = std::nullopt;
    std::optional<QString> names = std::nullopt;
    std::optional<QString> groups = std::nullopt;
};

// Builds workouts in the order given, so a case can hand them over unsorted and check the order
// that comes out.
QList<Workout> workouts(std::initializer_list<W> list)
{
    QList<Workout> out;
    for (const W& w : list) {
        Workout x;
        x.id = w.id;
        x.workoutDate = w.date;
        x.title = w.title;
        x.status = w.status;
        x.trainerID = w.trainer;
        x.exerciseNames = w.names;
        x.workedGroups = w.groups;
        // A list that is present but empty, which differs from no list at all: the equality
        // checked in anEmptyLineListWhereNoneWasReplacesTheRow() tells the two apart.
        x.exercises = QList<WorkoutExercise>{};
        out.append(x);
    }
    return out;
}

// The rows are indices into entries, not ids, and the result follows their order. Comparing it
// therefore checks the sorting as well as the selection. An index outside entries breaks the
// precondition of at().
QList<qint64> ids(const QList<WorkoutsListEntry>& entries, const QList<int>& rows)
{
    QList<qint64> out;
    for (const int i : rows)
        out << entries.at(i).workout.id;
    return out;
}

// Keeps order and duplicates, so a comparison also notices a row that occurs twice.
QList<qint64> ids(const QList<Workout>& list)
{
    QList<qint64> out;
    for (const Workout& w : list)
        out << w.id;
    return out;
}

// "Title: id id id | Title: id" for the groups.
QString describe(const QList<WorkoutsListEntry>& entries, const QList<WeekGroup>& groups)
{
    QStringList parts;
    for (const WeekGroup& g : groups) {
        QStringList idTexts;
        for (const qint64 id : ids(entries, g.rows))
            idTexts << QString::number(id);
        parts << g.title + u": "_s + idTexts.join(u' ');
    }
    return parts.join(u" | "_s);
}

// The model's rows as the same text.
QString describe(const QAbstractItemModel& model)
{
    // Walks the flat rows, where a title row is followed by the workouts of its week, and rebuilds
    // the text the groups give. For weeks A with 1 and 2 and B with 3 the parts are "A:", " 1", "
    // 2", " | B:" and " 3".
    QStringList parts;
    for (int r = 0; r < model.rowCount(); ++r) {
        const QModelIndex i = model.index(r, 0);
        // The list of parts is empty just at the first row, so the separator goes before each
        // title but the first. Rows without the title flag must hold a workout, as the pointer
        // from workoutAt() is dereferenced.
        if (i.data(WorkoutListModel::IsSectionTitleRole).toBool())
            parts << (parts.isEmpty() ? QString() : u" | "_s) + i.data().toString() + u":"_s;
        else
            parts << u" "_s + QString::number(WorkoutListModel::workoutAt(i)->id);
    }
    // Joined with nothing, because each part already carries its own blank or separator.
    return parts.join(QString());
}

// Where each row's card starts and ends: "|" for a title row, "<" first, ">" last, "-" between.
QString edges(const QAbstractItemModel& model)
{
    // A week of three workouts followed by a week of one reads "|<->|<>": the single row is first
    // and last at once and writes both signs.
    QString out;
    for (int r = 0; r < model.rowCount(); ++r) {
        const QModelIndex i = model.index(r, 0);
        if (i.data(WorkoutListModel::IsSectionTitleRole).toBool()) {
            out += u'|';
            continue;
        }
        // The role holds bit flags, so the two ends are tested separately, and zero means a row
        // with neighbours on both sides in its card.
        const int position = i.data(WorkoutListModel::PositionRole).toInt();
        out += position & WorkoutListModel::FirstInSection ? u"<"_s : QString();
        out += position & WorkoutListModel::LastInSection ? u">"_s : QString();
        out += position == 0 ? u"-"_s : QString();
    }
    return out;
}

// The rows have no "exercises" key, which leaves their line lists unset. "Forță", 2024-04-30 and
// 1200.00 occur once each, so the replace() calls in the tests change one row and leave the others
// alone.
const QByteArray listReply = R"([
  {"id": 30, "client_id": 101, "workout_date": "2024-04-30", "title": "Forță", "status": "COMPLETED", "total_seconds": 3000, "volume": "1200.00"},
  {"id": 31, "client_id": 101, "workout_date": "2024-05-02", "title": "Spate", "status": "SCHEDULED"},
  {"id": 32, "client_id": 101, "workout_date": "2024-05-02", "title": "Spate", "status": "SCHEDULED"}
])";

// `count` workouts from id `first` on, one a day back from 2024-05-01, as a reply.
QByteArray manyWorkouts(qint64 first, int count)
{
    // The id rises while the date falls, so `first` is the newest workout and belongs at the top
    // of the list. With one workout a day a full week holds seven rows, and 25,000 of them reach
    // back about 68 years, which gives thousands of week titles.
    QJsonArray array;
    for (int i = 0; i < count; ++i) {
        const QDate day = QDate(2024, 5, 1).addDays(-i);
        array.append(QJsonObject{{u"id"_s, first + i},
                                 {u"client_id"_s, 101},
                                 {u"workout_date"_s, day.toString(u"yyyy-MM-dd"_s)},
                                 {u"title"_s, u"Antrenamentul "_s + QString::number(first + i)},
                                 {u"status"_s, u"SCHEDULED"_s}});
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Finds an open sheet by its type among the top-level windows. Hidden ones are skipped, so a
// closed sheet that still exists is not taken for an open one; with none showing the result is
// null, which callers check first.
template <typename T>
T* shownSheet()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* sheet = qobject_cast<T*>(w); sheet && sheet->isVisible())
            return sheet;
    }
    return nullptr;
}

} // namespace

class TestWorkoutsList : public test::AppTestCase {
    Q_OBJECT

    FakeClock clock{QDateTime(QDate(2024, 5, 1), QTime(12, 0))};
    // Optional because it is built from *context, which is there only between startApp() and
    // stopApp(). init() fills it after the start and cleanup() empties it before the stop.
    std::optional<Services> timed;
    // Title and message of the alerts in the order they were asked, which lets a test check both
    // the wording and how many there were.
    QList<std::pair<QString, QString>> alerts;
    // Button indices for the coming alerts, used up from the front. With none left the responder
    // picks the last button.
    QList<int> answers;

    // A controller without a view, loaded once. The first load has finished on return, in success
    // or failure, so tests can count requests from there.
    std::unique_ptr<WorkoutsListController> loaded(WorkoutsListFlags flags = {})
    {
        auto c = std::make_unique<WorkoutsListController>(*timed, flags);
        c->load();
        // QTRY_VERIFY leaves its function with a plain return when it fails, which does not
        // compile in a function that returns a value. The lambda gives it a void function; after a
        // timeout the failure is recorded and the controller is still returned.
        [&] { QTRY_VERIFY(c->state().phase != LoadPhase::Loading); }();
        return c;
    }

    // A list screen pushed on a stack, as the hub pushes it.
    struct Screen {
        std::unique_ptr<NavigationStack> stack;
        // A plain pointer beside the owning stack. Tests bind both with auto [stack, view], which
        // keeps the stack alive until the test ends.
        WorkoutsListView* view;
    };
    Screen shown(WorkoutsListFlags flags = {})
    {
        // The stack gets an empty root widget, so the list sits at depth 2 and a screen opened
        // from it makes 3. The depth checks below count on this.
        auto stack = std::make_unique<NavigationStack>(new QWidget);
        // Built here with the test's clock, as the navigator's list would be with the real one.
        auto* view = new WorkoutsListView(*timed, flags);
        stack->push(view, view->title());
        // A fixed size, set before showing, gives the rows a real geometry: the mouse tests click
        // at points taken from visualRect().
        stack->resize(420, 760);
        stack->show();
        // Waits for any end of the loading phase, not for success, so contentOrder() can use this
        // helper with a queued error.
        [&] { QTRY_VERIFY(view->controller().state().phase != LoadPhase::Loading); }();
        return {std::move(stack), view};
    }

private slots:
    void initTestCase()
    {
        // A zone with daylight-saving time, for the week titles around a change of the clocks.
        qputenv("TZ", "Europe/Bucharest");
        // Makes the C library read TZ again; changing the variable alone need not affect a zone
        // that has already been loaded.
        tzset();
    }

    // Runs before each test and each data row. The order matters: prefs, context, auth and server
    // are used only after startApp(), and the language is set before any view builds its texts.
    void init()
    {
        startApp();
        prefs->set(prefs::appLanguage, u"ro"_s);
        // The clock is a member and outlives a single test, so the minutes a test has advanced it
        // must be taken back here.
        clock.setNow(QDateTime(QDate(2024, 5, 1), QTime(12, 0)));
        timed.emplace(test::withClock(*context, clock));
        alerts.clear();
        answers.clear();
        Alerts::setResponder([this](const QString& title, const QString& message, const QList<AlertButton>& buttons) {
            alerts.append({title, message});
            // Without a queued answer the last button is pressed. For the delete question with its
            // two buttons that is index 1, "Anulează", so a test that forgets to queue an answer
            // deletes nothing.
            return answers.isEmpty() ? int(buttons.size()) - 1 : answers.takeFirst();
        });
        QVERIFY(fixture->signIn());
        QVERIFY(test::switchToRole(*auth, *server, u"SOLO"_s));
        // Signing in and switching roles talk to the server too. Clearing the log lets the tests
        // count from zero.
        server->clearRequests();
    }

    void cleanup()
    {
        // The responder captures this test object, so it is taken out before the rest is torn
        // down.
        Alerts::setResponder({});
        timed.reset();
        stopApp();
    }

    // --- Filters ---

    void filters_data()
    {
        QTest::addColumn<bool>("history");
        QTest::addColumn<bool>("trainerOnly");
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QList<qint64>>("kept");
        // 1 untitled, 2 titled with names and groups, 3 completed from a trainer, 4 without a
        // status, 5 cancelled from a trainer, 6 completed solo.
        QTest::newRow("all open ones, in order") << false << false << 0 << u""_s << QList<qint64>{1, 2, 4, 5};
        // Row 1 has an empty title, and the search matches the word shown in its place.
        QTest::newRow("untitled reads Antrenament") << false << false << 0 << u"antren"_s << QList<qint64>{1};
        // Matches "Genuflexiuni" among the exercise names although the case differs.
        QTest::newRow("an exercise name") << false << false << 0 << u"GENUFLEX"_s << QList<qint64>{2};
        // "legs" is found only in the group codes "LEGS,GLUTES", not in the title or the exercise
        // names.
        QTest::newRow("a muscle group only") << false << false << 0 << u"legs"_s << QList<qint64>{2};
        QTest::newRow("diacritics count") << false << false << 0 << u"forta"_s << QList<qint64>{};
        // Row 2 is the open workout with blanks in its texts. Trimming the search would make it
        // empty and keep 1, 2, 4 and 5 instead.
        QTest::newRow("blanks searched as typed") << false << false << 0 << u" "_s << QList<qint64>{2};
        // Row 4 has no status: it counts as open in the plain list and is left out of the history.
        QTest::newRow("history: completed only, no status left out") << true << false << 0 << u""_s << QList<qint64>{3, 6};
        // The upper-case search finds the lower-case "ță" in "Forță", so ignoring case must work
        // beyond ASCII.
        QTest::newRow("history searched") << true << false << 0 << u"ȚĂ"_s << QList<qint64>{3};
        // Of the two workouts with a trainer, 3 is completed and so falls out of the open list,
        // which leaves 5.
        QTest::newRow("from a trainer") << false << false << 1 << u""_s << QList<qint64>{5};
        QTest::newRow("solo") << true << false << 2 << u""_s << QList<qint64>{6};
        // Source 2 alone would keep the open workouts without a trainer, 1, 2 and 4, and both
        // conditions together would keep nothing. Getting 5 shows that the picker is ignored here.
        QTest::newRow("trainer only wins over the picker") << false << true << 2 << u""_s << QList<qint64>{5};
        QTest::newRow("any other picker value keeps all") << false << false << 7 << u""_s << QList<qint64>{1, 2, 4, 5};
    }
    void filters()
    {
        QFETCH(bool, history);
        QFETCH(bool, trainerOnly);
        QFETCH(int, source);
        QFETCH(QString, search);
        QFETCH(QList<qint64>, kept);
        const auto entries = workoutsListEntries(workouts({
            {1, u"2024-05-01"_s, u""_s, u"SCHEDULED"_s},
            {2, u"2024-05-01"_s, u"Picioare grele"_s, u"DRAFT"_s, std::nullopt, u"Genuflexiuni, Îndreptări"_s, u"LEGS,GLUTES"_s},
            {3, u"2024-04-20"_s, u"Forță"_s, u"COMPLETED"_s, 1},
            {4, std::nullopt, u"Cardio"_s},
            {5, u"2024-04-22"_s, u"Umeri"_s, u"CANCELLED"_s, 1},
            {6, u"2024-04-21"_s, u"Mobilitate"_s, u"COMPLETED"_s},
        }));
        // The flags come first as a nested pair, then the picker value, then the search text.
        const WorkoutsListQuery query{{history, trainerOnly}, source, search};
        // The filter returns row indices into entries, and ids() turns them into the workout ids
        // the data rows name.
        QCOMPARE(ids(entries, filterWorkoutsList(entries, query)), kept);
    }

    // --- Week groups ---

    void weeks_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QList<Workout>>("list");
        QTest::addColumn<QString>("groups");
        // 15 May 2024 is a Wednesday, so this week runs from Monday the 13th (id 2) to Sunday the
        // 19th (id 4), and the 20th already opens a later week. Weeks and the rows inside them go
        // from newest to oldest, whatever the order of the input.
        QTest::newRow("this week, last week, later and earlier weeks")
            << QDateTime(QDate(2024, 5, 15), QTime(9, 0))
            << workouts({{1, u"2024-05-08"_s}, {2, u"2024-05-13"_s}, {3, u"2024-05-20"_s}, {4, u"2024-05-19"_s},
                         {5, u"2024-04-29"_s}})
            << u"Săptămâna din 20 mai 2024: 3 | Săptămâna asta: 4 2 | Săptămâna trecută: 1 | Săptămâna din 29 apr. 2024: 5"_s;
        // Workouts without a usable date land in the current week. "ieri" comes first, where a
        // descending comparison of the raw texts puts it, and the missing date comes last. Of the
        // two on 14 May, 4 stands before 2.
        QTest::newRow("no date, unreadable date and equal dates in this week")
            << QDateTime(QDate(2024, 5, 15), QTime(9, 0))
            << workouts({{1, std::nullopt}, {2, u"2024-05-14"_s}, {3, u"ieri"_s}, {4, u"2024-05-14"_s}, {5, u"2024-05-16"_s}})
            << u"Săptămâna asta: 3 5 4 2 1"_s;
        // The week that starts on Monday 30 December 2024 ends on Sunday 5 January 2025, so ids 1
        // and 2 share a group although their years differ. 29 December is the Sunday before and
        // belongs to the week of the 23rd.
        QTest::newRow("ISO weeks across the new year")
            << QDateTime(QDate(2025, 2, 5), QTime(9, 0))
            << workouts({{1, u"2024-12-30"_s}, {2, u"2025-01-05"_s}, {3, u"2024-12-29"_s}})
            << u"Săptămâna din 30 dec. 2024: 2 1 | Săptămâna din 23 dec. 2024: 3"_s;
        // The clocks went forward on 31 March: the Monday before is 604,800 s minus an hour back.
        QTest::newRow("the week after a clock change")
            << QDateTime(QDate(2024, 4, 3), QTime(12, 0)) << workouts({{1, u"2024-03-27"_s}, {2, u"2024-04-01"_s}})
            << u"Săptămâna asta: 2 | Săptămâna din 25 mar. 2024: 1"_s;
        // Half past midnight on Monday in Bucharest is still Sunday evening in UTC. The week has
        // to come from the local date, or the 12th would count as this week.
        QTest::newRow("Sunday night and Monday morning")
            << QDateTime(QDate(2024, 5, 13), QTime(0, 30)) << workouts({{1, u"2024-05-12"_s}, {2, u"2024-05-13"_s}})
            << u"Săptămâna asta: 2 | Săptămâna trecută: 1"_s;
    }
    // Checks one grouping in three forms: the groups themselves, the model that is given ready
    // sections, and the filter model that is given the weeks and the rows to keep. All three must
    // give the same text.
    void weeks()
    {
        QFETCH(QDateTime, now);
        QFETCH(QList<Workout>, list);
        QFETCH(QString, groups);
        const auto entries = workoutsListEntries(list);
        // The indices of all entries, that is, a list nothing has been filtered from.
        QList<int> all;
        for (int i = 0; i < entries.size(); ++i)
            all << i;
        const auto built = weekGroups(entries, all, now);
        QCOMPARE(describe(entries, built), groups);

        WorkoutListModel model;
        // The tester listens to the model's signals and checks its contract at every change. In
        // QtTest mode a breach fails the running test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setSections(workoutSections(entries, built));
        QCOMPARE(describe(model), groups);
        // The list's filter over every workout's week shows the same rows.
        WorkoutsListFilter shown;
        QAbstractItemModelTester shownTester(&shown, QAbstractItemModelTester::FailureReportingMode::QtTest);
        shown.setWeeks(entries, built, all);
        QCOMPARE(describe(shown), groups);
        // The card edges are compared as well, because describe() says nothing about the position
        // flags.
        QCOMPARE(edges(shown), edges(model));
    }

    void weekTitlesKeepTheirPatternInEnglish()
    {
        // Replaces the Romanian set by init(), which puts it back before the next test.
        prefs->set(prefs::appLanguage, u"en"_s);
        // A template would give "Apr 8, 2024" here.
        QCOMPARE(Formatters::displayPattern(u"weekSection"_s, u"d MMM yyyy"_s).format(QDate(2024, 4, 8)), u"8 Apr 2024"_s);
    }

    // Typing narrows and widens the weeks in one layout change each: the rows that stay keep
    // their indices' identity, nothing resets, and the shown rows are the weeks of the kept
    // workouts with their cards' edges.
    void searchChangesTheLayoutInPlace()
    {
        // With the clock on 1 May the weeks are 2 and 1, then 3, then the two of 17 April: five
        // workouts and three titles, the 8 rows counted at the end.
        const auto entries = workoutsListEntries(workouts({
            {1, u"2024-05-01"_s, u"Piept"_s},
            {2, u"2024-05-02"_s, u"Spate"_s},
            {3, u"2024-04-24"_s, u"Picioare"_s},
            {4, u"2024-04-17"_s, u"Spate și umeri"_s},
            {5, u"2024-04-17"_s, u"Cardio"_s},
        }));
        const QDateTime now(QDate(2024, 5, 1), QTime(12, 0));
        QList<int> all(entries.size());
        std::iota(all.begin(), all.end(), 0);
        WorkoutsListFilter model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setWeeks(entries, weekGroups(entries, all, now), all);
        // The model is only told which rows to keep, while the expected side is grouped afresh
        // from the same rows. A failed comparison leaves just this lambda, so the searches after
        // it still run.
        auto apply = [&](const QString& search) {
            const auto kept = filterWorkoutsList(entries, {{}, 0, search});
            const auto groups = weekGroups(entries, kept, now);
            model.setKept(kept);
            QCOMPARE(describe(model), describe(entries, groups));
            WorkoutListModel grouped;
            grouped.setSections(workoutSections(entries, groups));
            QCOMPARE(edges(model), edges(grouped));
        };
        // Settles the whole list before the spies are attached, so that this layout change is not
        // counted.
        apply({});
        // Row 0 is the week's title, so row 1 is its first workout. A persistent index is followed
        // by the model through layout changes, which makes it the witness that the row stayed the
        // same row.
        const QPersistentModelIndex spate = model.index(1, 0); // "Săptămâna asta: 2 1"
        QCOMPARE(WorkoutListModel::workoutAt(spate)->id, 2);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
        const QPersistentModelIndex picioare = model.index(4, 0); // "Săptămâna trecută: 3"
        QCOMPARE(WorkoutListModel::workoutAt(picioare)->id, 3);
        // "s", "sp" and "spate" all match the titles of workouts 2 and 4, so several steps keep
        // the same rows. A layout change is expected for each step nonetheless.
        const QList<QString> searches{u"s"_s, u"sp"_s, u"spate"_s, u"sp"_s, u""_s};
        for (const QString& search : searches) {
            apply(search);
            QVERIFY(spate.isValid());
            QCOMPARE(WorkoutListModel::workoutAt(spate)->id, 2);
        }
        QCOMPARE(resets.size(), 0);
        QCOMPARE(layouts.size(), searches.size());
        // A row filtered out is gone for good: its index does not come back with the row.
        QVERIFY(!picioare.isValid());
        // Nothing left, and back.
        apply(u"xyz"_s);
        QCOMPARE(model.rowCount(), 0);
        apply({});
        // Five workouts and their three week titles are back.
        QCOMPARE(model.rowCount(), 8);
    }

    // --- Load ---

    void throttle()
    {
        auto c = loaded();
        QCOMPARE(server->requests(u"workouts_list"_s).size(), 1);
        QVERIFY(server->requests(u"workouts_list"_s).first().query.size() == 1); // the action alone
        QVERIFY(!c->workouts().isEmpty());
        // One second short of the limit.
        clock.advance(59'000);
        (*server)->failNext(u"workouts_list"_s, 500, R"({"error":"Serverul nu răspunde."})");
        // Sends nothing, so the queued failure is not used up here and waits for the load at 60 s.
        c->load();
        // That a request does not come cannot be polled for, so the test gives one some time to
        // arrive and then counts.
        QTest::qWait(50);
        QCOMPARE(server->requests(u"workouts_list"_s).size(), 1);
        // Exactly 60 s since the first load: the limit itself already lets a load through.
        clock.advance(1'000);
        c->load(); // 60 s: loads, and this one fails
        QTRY_COMPARE(c->state().error, std::optional<QString>(u"Serverul nu răspunde."_s));
        QVERIFY(!c->workouts().isEmpty());
        // A failed reload does not hide workouts already loaded: the error is kept in the state
        // while the content stays the list.
        QCOMPARE(c->content(), WorkoutsListContent::List);
        // The failure left the last success's time in place: the next trigger loads again, and
        // the error goes as it starts.
        const auto failedAt = c->state().lastLoaded;
        // Passes without moving the clock, since the 60 s are counted from the last success. The
        // error is checked straight after the call, before the reply is awaited.
        c->load();
        QVERIFY(!c->state().error);
        QTRY_COMPARE(server->requests(u"workouts_list"_s).size(), 3);
        // Its answer, not only its request: until then the list is not fresh.
        QTRY_VERIFY(c->state().lastLoaded != failedAt);
        // The success has just renewed lastLoaded, so this one is held back and the count stays at
        // 3.
        c->load();
        QTest::qWait(50);
        QCOMPARE(server->requests(u"workouts_list"_s).size(), 3);
    }

    void anEmptyListIsNeverThrottled()
    {
        (*server)->failNext(u"workouts_list"_s, 200, "[]");
        auto c = loaded();
        QCOMPARE(c->content(), WorkoutsListContent::Empty);
        // No time has passed on the fake clock, yet the second request goes out because there is
        // nothing to show. The queued reply is used up by now, so the server's sample workouts
        // answer.
        c->load();
        QTRY_COMPARE(server->requests(u"workouts_list"_s).size(), 2);
        QTRY_VERIFY(!c->workouts().isEmpty());
    }

    // The same reply again keeps the list as it is; other titles and dates under the same ids,
    // statuses, durations, volumes and line counts (Workout's own equality) are drawn.
    void anEqualReloadKeepsTheList()
    {
        (*server)->failNext(u"workouts_list"_s, 200, listReply);
        auto c = loaded();
        // Attached after the first load, whose own signal must not count.
        QSignalSpy rebuilt(c.get(), &WorkoutsListController::groupsChanged);
        (*server)->failNext(u"workouts_list"_s, 200, listReply);
        clock.advance(60'000);
        c->load();
        QTRY_COMPARE(server->requests(u"workouts_list"_s).size(), 2);
        // Shows that the second reply has been taken in. Without this wait the zero below could
        // merely mean that the reply had not been handled yet.
        QTRY_VERIFY(c->state().lastLoaded == clock.now());
        QCOMPARE(rebuilt.size(), 0);
        QByteArray retitled = listReply;
        // Changes the title and the date of id 30 and nothing else. Status, duration and volume
        // stay equal, so the controller has to look at more than Workout's own equality to notice.
        retitled.replace("\"Forță\"", "\"Altul\"").replace("2024-04-30", "2024-04-01");
        (*server)->failNext(u"workouts_list"_s, 200, retitled);
        clock.advance(60'000);
        c->load();
        QTRY_COMPARE(rebuilt.size(), 1);
        const QList<Workout> shown = c->workouts();
        QVERIFY(std::ranges::any_of(shown, [](const Workout& w) { return w.title == std::optional<QString>(u"Altul"_s); }));
        QVERIFY(std::ranges::none_of(shown, [](const Workout& w) { return w.title == std::optional<QString>(u"Forță"_s); }));
        // A changed volume is a change.
        QByteArray heavier = retitled;
        heavier.replace("1200.00", "1250.00");
        (*server)->failNext(u"workouts_list"_s, 200, heavier);
        clock.advance(60'000);
        c->load();
        QTRY_COMPARE(rebuilt.size(), 2);
        // The reply carries the volume as the text "1250.00", and it is compared here as the
        // number 1250.
        QVERIFY(std::ranges::any_of(c->workouts(), [](const Workout& w) { return w.volume == std::optional<double>(1250); }));
    }

    // A row that had no line list and now has an empty one is a change: the list takes it.
    void anEmptyLineListWhereNoneWasReplacesTheRow()
    {
        (*server)->failNext(u"workouts_list"_s, 200, listReply);
        auto c = loaded();
        // In this reply index 1 is the workout with id 31, the row changed below.
        QVERIFY(!c->workouts().at(1).exercises.has_value());
        QSignalSpy rebuilt(c.get(), &WorkoutsListController::groupsChanged);
        QByteArray withLines = listReply;
        withLines.replace(R"("id": 31, "client_id": 101, "workout_date": "2024-05-02", "title": "Spate")",
                          R"("id": 31, "client_id": 101, "workout_date": "2024-05-02", "title": "Spate nou", "exercises": [])");
        // replace() does nothing without an exact match. This catches a change to listReply that
        // no longer fits the pattern, which would leave both replies equal.
        QVERIFY(withLines != listReply);
        (*server)->failNext(u"workouts_list"_s, 200, withLines);
        clock.advance(60'000);
        c->load();
        QTRY_COMPARE(rebuilt.size(), 1);
        const Workout row = c->workouts().at(1);
        QCOMPARE(row.title, std::optional<QString>(u"Spate nou"_s));
        // Two conditions, as the list has to be present and also empty.
        QVERIFY(row.exercises && row.exercises->isEmpty());
    }

    void contentOrder()
    {
        (*server)->failNext(u"workouts_list"_s, 500, R"({"error":"Serverul nu răspunde."})");
        // The failure is queued before the screen is built, since its first load is the request
        // that takes it.
        auto [stack, view] = shown();
        QCOMPARE(view->controller().content(), WorkoutsListContent::Error);
        QCOMPARE(view->controller().state().phase, LoadPhase::Failed);
        auto* error = view->findChild<EmptyStateView*>(u"errorView"_s);
        QVERIFY(error && error->isVisible());
        QCOMPARE(error->title(), u"Eroare"_s);
        QCOMPARE(error->message(), std::optional<QString>(u"Serverul nu răspunde."_s));
        // The retry clears the error at once and never shows the loading state again.
        (*server)->failNext(u"workouts_list"_s, 200, "[]");
        QTest::mouseClick(error->actionButton(), Qt::LeftButton);
        // This and the next check run before the test waits for the second reply, so they see what
        // the click itself did: an empty list that counts as ready.
        QCOMPARE(view->controller().state().phase, LoadPhase::Ready);
        QCOMPARE(view->controller().content(), WorkoutsListContent::Empty);
        QTRY_COMPARE(server->requests(u"workouts_list"_s).size(), 2);
        auto* empty = view->findChild<EmptyStateView*>(u"emptyView"_s);
        QTRY_VERIFY(empty && empty->isVisible());
        QCOMPARE(empty->title(), u"Niciun rezultat"_s);
        QCOMPARE(empty->message(), std::optional<QString>(u"Nu ai antrenamente încă."_s));
    }

    void emptyTexts_data()
    {
        QTest::addColumn<bool>("history");
        QTest::addColumn<bool>("trainerOnly");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        // The quoted search goes in as typed. The case " 50%" has a leading blank and a percent
        // sign, so trimming it or treating it as a placeholder would show.
        const QString noMatch = u"Nicio potrivire pentru „%1”."_s;
        // History decides the icon and the title and wins over trainerOnly, while the search
        // decides the message.
        QTest::newRow("history, search") << true << true << u" 50%"_s << u"clock.arrow.circlepath"_s
                                         << u"Nicio finalizare încă"_s << noMatch.arg(u" 50%"_s);
        QTest::newRow("history") << true << false << u""_s << u"clock.arrow.circlepath"_s << u"Nicio finalizare încă"_s
                                 << u"Antrenamentele finalizate vor apărea aici."_s;
        QTest::newRow("search") << false << true << u"x"_s << u"magnifyingglass"_s << u"Niciun rezultat"_s << noMatch.arg(u"x"_s);
        QTest::newRow("trainer's") << false << true << u""_s << u"magnifyingglass"_s << u"Niciun rezultat"_s
                                   << u"Antrenorul tău nu ți-a programat încă niciun antrenament."_s;
        QTest::newRow("own") << false << false << u""_s << u"magnifyingglass"_s << u"Niciun rezultat"_s
                             << u"Nu ai antrenamente încă."_s;
    }
    void emptyTexts()
    {
        QFETCH(bool, history);
        QFETCH(bool, trainerOnly);
        QFETCH(QString, search);
        const auto text = workoutsListEmptyText({history, trainerOnly}, search);
        // QTEST compares with the column of that name in the current data row, so the expected
        // texts need no QFETCH.
        QTEST(text.icon, "icon");
        QTEST(text.title, "title");
        QTEST(text.message, "message");
    }

    // A search with no match replaces the list and quotes the search; the search row stays, so
    // the search can be changed back.
    void searchWithoutMatchShowsTheEmptyState()
    {
        auto [stack, view] = shown();
        QCOMPARE(view->title(), u"Antrenamente"_s);
        auto* field = view->findChild<QLineEdit*>(u"searchField"_s);
        QVERIFY(field->isVisible());
        field->setText(u"forță"_s); // typed through the keyboard's composition

        // Read right after the text was set, with no waiting: filtering a list of this size is
        // done within the call.
        QCOMPARE(ids(view->controller().filteredWorkouts()), QList<qint64>{621});
        // setText() leaves the cursor at the end, so the keys extend the word to "forțăxyz".
        QTest::keyClicks(field, u"xyz"_s);
        QVERIFY(field->isVisible());
        QVERIFY(!view->list()->isVisible());
        auto* empty = view->findChild<EmptyStateView*>(u"emptyView"_s);
        QVERIFY(empty && empty->isVisible());
        QCOMPARE(empty->message(), std::optional<QString>(u"Nicio potrivire pentru „forțăxyz”."_s));
        // Takes back the three typed letters and leaves "forță", which has a match again.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(field, Qt::Key_Backspace);
        QVERIFY(view->list()->isVisible());
        // Looks at every view of that name, as findChild() would return a single one and could
        // miss another that still shows.
        for (auto* left : view->findChildren<EmptyStateView*>(u"emptyView"_s))
            QVERIFY(!left->isVisible());
    }

    // The sample trainer in personal mode: their own workouts, open ones by week.
    void personalModeListsOwnWorkoutsByWeek()
    {
        // Moves from the fixed day of init() to the real one. It has to come before shown(),
        // because loading and grouping read this clock.
        clock.setNow(QDateTime::currentDateTime());
        auto [stack, view] = shown();
        QAbstractItemModelTester tester(&view->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto& all = view->controller().workouts();
        QVERIFY(!all.isEmpty());
        for (const Workout& w : all)
            QCOMPARE(w.clientID, std::optional<qint64>(101));
        QCOMPARE(ids(view->controller().filteredWorkouts()), (QList<qint64>{621, 602, 625}));
        // Row 0 is a title row, so it must show the title of the first group.
        QCOMPARE(view->model().index(0, 0).data().toString(),
                 view->controller().weekGroups().first().title);
        QVERIFY(view->findChild<QWidget*>(u"soloHint"_s)->isVisible());
        QVERIFY(stack->findChild<QToolButton*>(u"newWorkoutMenu"_s)->isVisible());
        QVERIFY(!view->findChild<QWidget*>(u"sourcePicker"_s));
        // The detail opens on the list's stack.
        const QModelIndex row = view->model().index(1, 0);
        // An item view takes its mouse input on the viewport, and visualRect() is in viewport
        // coordinates, so the two fit together.
        QTest::mouseClick(view->list()->viewport(), Qt::LeftButton, {}, view->list()->visualRect(row).center());
        // The three are the empty root, the list and the detail.
        QTRY_COMPARE(stack->depth(), 3);
        QCOMPARE(stack->top()->objectName(), u"WorkoutDetailView"_s);
        // Back on the list within 60 s: shown again, not reloaded.
        stack->pop();
        QTest::qWait(50);
        QCOMPARE(server->requests(u"workouts_list"_s).size(), 1);
    }

    void titlesAndVisibility_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("history");
        QTest::addColumn<bool>("trainerOnly");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("hint");
        QTest::addColumn<bool>("menu");
        QTest::addColumn<bool>("picker");
        QTest::newRow("solo") << u"SOLO"_s << false << false << u"Antrenamente"_s << true << true << false;
        QTest::newRow("solo history") << u"SOLO"_s << true << false << u"Istoric"_s << true << false << false;
        QTest::newRow("client's trainer list") << u"CLIENT"_s << false << true << u"De la antrenor"_s << false << false << false;
        QTest::newRow("client history") << u"CLIENT"_s << true << false << u"Istoric"_s << false << false << true;
    }
    void titlesAndVisibility()
    {
        QFETCH(QString, role);
        QFETCH(bool, history);
        QFETCH(bool, trainerOnly);
        QVERIFY(test::switchToRole(*auth, *server, role));
        auto [stack, view] = shown({history, trainerOnly});
        QTEST(view->title(), "title");
        QTEST(stack->findChild<QLabel*>(u"navigationTitle"_s)->text(), "title");
        // Counts a widget that does not exist like a hidden one, since a role may lack it
        // altogether. isVisibleTo() asks about the widget within the view and not about the window
        // on the screen.
        auto visible = [&](const QString& name) {
            auto* w = view->findChild<QWidget*>(name);
            return w && w->isVisibleTo(view);
        };
        // The hint and the picker are compared only while there are rows to show; the title, menu
        // and reload checks run in every case.
        if (view->controller().content() == WorkoutsListContent::List) {
            QTEST(visible(u"soloHint"_s), "hint");
            QTEST(visible(u"sourcePicker"_s), "picker");
        }
        // The bar holds the menu and, for everybody, the reload.
        auto* bar = stack->findChild<QWidget*>(u"navigationBar"_s);
        auto* menu = bar->findChild<QWidget*>(u"newWorkoutMenu"_s);
        // The menu may be missing or hidden; both count as not offered.
        QTEST(menu != nullptr && menu->isVisibleTo(stack.get()), "menu");
        QVERIFY(bar->findChild<RefreshButton*>()->isVisibleTo(stack.get()));
        // The row menu depends on the role alone: a solo user has it in the history too, a client
        // in neither list.
        QCOMPARE(view->list()->contextMenuPolicy() == Qt::CustomContextMenu, role == u"SOLO"_s);
    }

    // A client in history mode picks "Solo" when every finished workout has a trainer.
    void sourcePickerFilters()
    {
        QVERIFY(test::switchToRole(*auth, *server, u"CLIENT"_s));
        (*server)->failNext(u"workouts_list"_s, 200, R"([
          {"id": 1, "trainer_id": 1, "workout_date": "2024-04-30", "status": "COMPLETED"},
          {"id": 2, "trainer_id": 1, "workout_date": "2024-04-29", "status": "COMPLETED"}])");
        auto [stack, view] = shown({true, false});
        // 29 and 30 April 2024 fall in the same week, so there are one title and two workouts.
        QCOMPARE(view->model().rowCount(), 3);
        // The button's number is the picker value the filter takes: 2 for solo workouts and 0 for
        // all of them. Both rows have a trainer, so nothing is left.
        QTest::mouseClick(view->findChild<QPushButton*>(u"source2"_s), Qt::LeftButton);
        QCOMPARE(view->controller().content(), WorkoutsListContent::Empty);
        QVERIFY(view->findChild<QWidget*>(u"sourcePicker"_s)->isVisible());
        QCOMPARE(view->findChild<EmptyStateView*>(u"emptyView"_s)->message(),
                 std::optional<QString>(u"Antrenamentele finalizate vor apărea aici."_s));
        // The picker stays, so the choice can be undone.
        QTest::mouseClick(view->findChild<QPushButton*>(u"source0"_s), Qt::LeftButton);
        QCOMPARE(view->controller().content(), WorkoutsListContent::List);
        QVERIFY(view->list()->isVisible());
    }

    // --- Delete ---

    void deleteWithoutReload()
    {
        (*server)->failNext(u"workouts_list"_s, 200, R"([
          {"id": 621, "client_id": 101, "workout_date": "2024-05-02", "status": "SCHEDULED"},
          {"id": 622, "client_id": 101, "workout_date": "2024-04-30", "title": "Forță", "status": "SCHEDULED"},
          {"id": 621, "client_id": 101, "workout_date": "2024-04-29", "status": "SCHEDULED"}])");
        auto [stack, view] = shown();
        // The dates of all three rows lie between Monday 29 April and Sunday 5 May, which makes
        // one title and three workouts. Id 621 occurs twice on purpose.
        QCOMPARE(view->model().rowCount(), 4);
        // A copy of the time, to compare with after the deletion.
        const QDateTime loadedAt = *view->controller().state().lastLoaded;
        answers = {0}; // "Șterge"
        view->confirmDelete(view->controller().workouts().first());
        // Removal goes by id and takes both rows with 621, leaving one workout.
        QTRY_COMPARE(ids(view->controller().workouts()), QList<qint64>{622});
        // The deleted row has no title, so the question uses the word shown for untitled workouts.
        QCOMPARE(alerts.first().first, u"Ștergi definitiv „Antrenament”?"_s);
        const auto sent = server->requests(u"workout_delete"_s);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json(), (QJsonObject{{u"id"_s, 621}}));
        // The service gets the id as a JSON number and not as text.
        QVERIFY(sent.first().json().value(u"id"_s).isDouble());
        QCOMPARE(server->requests(u"workouts_list"_s).size(), 1);
        // Deleting changes the list locally and does not count as a load, so the throttle still
        // runs from the original time.
        QCOMPARE(view->controller().state().lastLoaded, std::optional<QDateTime>(loadedAt));
        QCOMPARE(describe(view->model()), u"Săptămâna asta: 622"_s);
        // "Anulează" sends nothing.
        answers = {1};
        view->confirmDelete(view->controller().workouts().first());
        QTest::qWait(50);
        QCOMPARE(server->requests(u"workout_delete"_s).size(), 1);
    }

    void failedDeleteShowsTheError()
    {
        auto [stack, view] = shown();
        // A copy taken before the attempt, since the controller's own list is what must turn out
        // unchanged.
        const auto before = view->controller().workouts();
        (*server)->failNext(u"workout_delete"_s, 500, R"({"error":"Nu se poate șterge."})");
        // The first 0 confirms the deletion, the second closes the error alert. Without the first,
        // the default answer would cancel and no request would be sent.
        answers = {0, 0};
        view->confirmDelete(before.first());
        QTRY_COMPARE(alerts.size(), 2);
        QCOMPARE(alerts.at(1), std::pair(u"Eroare"_s, u"Nu se poate șterge."_s));
        // The error leaves the state once its alert has been answered, so the same failure is not
        // shown twice.
        QTRY_VERIFY(!view->controller().state().actionError);
        QCOMPARE(view->controller().workouts(), before);
    }

    // --- Reload triggers ---

    void reloadTriggersPassTheThrottle()
    {
        auto [stack, view] = shown();
        // The broadcast arrives right after the first load and is held back like any other
        // trigger; the same one a minute later gets through.
        context->broadcasts.post(broadcast::workoutsChanged);
        QTest::qWait(50);
        QCOMPARE(server->requests(u"workouts_list"_s).size(), 1);
        clock.advance(60'000);
        context->broadcasts.post(broadcast::workoutsChanged);
        QTRY_COMPARE(server->requests(u"workouts_list"_s).size(), 2);
    }

    // The bar's reload by mouse and by F5, each through the throttle.
    void reloadButton()
    {
        auto [stack, view] = shown();
        // The helper gets a way to move the clock, because a press within 60 s of the last load
        // would send no request for it to see.
        test::checkRefresh(*stack, *server, u"workouts_list"_s, [this] { clock.advance(60'000); });
        // Within the throttle the button sends nothing and does not stay busy.
        const qsizetype before = server->requests(u"workouts_list"_s).size();
        QTest::mouseClick(stack->findChild<RefreshButton*>(), Qt::LeftButton);
        QTest::qWait(50);
        QCOMPARE(server->requests(u"workouts_list"_s).size(), before);
        QVERIFY(!stack->findChild<RefreshButton*>()->isRefreshing());
    }

    // The solo user's new-workout menu: the free workout on the list's stack, the builder for
    // the user themself; a closed builder or copy sheet reloads, through the throttle.
    void newWorkoutMenuAndSheets()
    {
        auto [stack, view] = shown();
        auto* menu = stack->findChild<QMenu*>(u"newWorkoutChoices"_s);
        QVERIFY(menu);
        QStringList texts;
        for (QAction* a : menu->actions())
            texts << a->text();
        // The order matters beyond the texts: the two actions are triggered by position below.
        QCOMPARE(texts, (QStringList{u"Antrenament liber — începe acum"_s, u"Antrenament programat — planifică"_s}));
        menu->actions().at(0)->trigger();
        QCOMPARE(stack->top()->objectName(), u"FreeWorkoutView"_s);
        stack->pop();

        menu->actions().at(1)->trigger();
        auto* builder = shownSheet<WorkoutBuilderView>();
        QVERIFY(builder);
        QCOMPARE(builder->controller().inputs().clientID, std::optional<qint64>(101));
        QCOMPARE(builder->controller().inputs().clientName, std::optional<QString>(u"Andrei Popescu"_s));
        // No id to edit means that the builder starts a new workout.
        QVERIFY(!builder->controller().inputs().editWorkoutID);
        // Closing it asks for a reload, but no time has passed since the first load, so the
        // request count stays at 1.
        builder->reject();
        QTest::qWait(50);
        QCOMPARE(server->requests(u"workouts_list"_s).size(), 1);

        // Moved before the sheet closes, as the throttle is judged at the moment of the reload
        // that closing sets off.
        clock.advance(60'000);
        view->openDuplicate(view->controller().workouts().first());
        auto* copy = shownSheet<DuplicateSheet>();
        QVERIFY(copy);
        copy->reject();
        QTRY_COMPARE(server->requests(u"workouts_list"_s).size(), 2);
    }

    // A row's description ends with the muscle groups in the words its chips show, not in the
    // service's codes.
    void descriptionNamesMuscleGroups_data()
    {
        QTest::addColumn<QString>("groups");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("two") << u"BACK,LEGS"_s << u", Spate, Picioare"_s;
        QTest::newRow("one") << u"CHEST"_s << u", Piept"_s;
    }
    void descriptionNamesMuscleGroups()
    {
        QFETCH(QString, groups);
        QFETCH(QString, spoken);
        Workout w;
        w.id = 1;
        w.workoutDate = u"2024-05-01"_s;
        w.status = u"SCHEDULED"_s;
        w.workedGroups = groups;
        // Only the end of the text is checked, and the expected part starts with its comma, so the
        // groups must come as an item of their own, in the order of the codes.
        const QString description = workoutRowDescription(w);
        QVERIFY2(description.endsWith(spoken), qPrintable(description));
    }

    // The row's trailing buttons act on the row without opening it.
    void rowButtonsDeleteAndCopy()
    {
        auto [stack, view] = shown();
        const QModelIndex first = view->model().index(1, 0);
        const QRect row = view->list()->visualRect(first);
        // Takes a point in viewport coordinates, the system visualRect() and the button rectangles
        // share.
        auto click = [&](const QPoint& at) { QTest::mouseClick(view->list()->viewport(), Qt::LeftButton, {}, at); };
        answers = {1}; // "Anulează"
        // The place comes from the delegate's own calculation, so the test follows the buttons
        // when their layout changes. They are painted by the delegate and cannot be looked up as
        // child widgets.
        click(WorkoutsListDelegate::actionRect(row, WorkoutsListDelegate::Action::Delete).center());
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first().first, u"Ștergi definitiv „%1”?"_s.arg(*WorkoutListModel::workoutAt(first)->title));
        click(WorkoutsListDelegate::actionRect(row, WorkoutsListDelegate::Action::Copy).center());
        auto* copy = shownSheet<DuplicateSheet>();
        QVERIFY(copy);
        copy->reject();
        QTest::qWait(20);
        // Still the root and the list: neither button has opened the detail.
        QCOMPARE(stack->depth(), 2);
        // A point near the left edge, well away from the buttons at the row's end, opens the
        // workout.
        click(row.topLeft() + QPoint(40, 20));
        QTRY_COMPARE(stack->depth(), 3);
    }

    // The list opens other screens through the navigator: a row its detail, the menu's free
    // workout, a row's copy button its sheet; the closed sheet reloads, through the throttle.
    void opensScreensThroughTheNavigator()
    {
        // Takes the place of the real screen in the navigator and records what was asked for and
        // from which widget, so no detail is pushed and the depth stays 2.
        test::FakeDestination<WorkoutDetailInputs> detail(context->navigator);
        test::FakeDestination<FreeWorkoutInputs> free(context->navigator);
        // Turns null by itself when the dialog is deleted elsewhere, which makes the delete at the
        // end harmless in either case.
        QPointer<QDialog> sheet;
        test::FakeDestination<DuplicateWorkoutInputs> duplicate(context->navigator, [&](QWidget&, const DuplicateWorkoutInputs&) {
            sheet = new QDialog;
            return sheet.data();
        });
        auto [stack, view] = shown();
        const QModelIndex first = view->model().index(1, 0);
        // A copy, because the reload at the end may replace what workoutAt() points to.
        const Workout row = *WorkoutListModel::workoutAt(first);
        const QRect rect = view->list()->visualRect(first);
        QTest::mouseClick(view->list()->viewport(), Qt::LeftButton, {}, rect.topLeft() + QPoint(40, 20));
        QCOMPARE(detail.asked.size(), 1);
        QCOMPARE(detail.asked.first().workout, row);
        QCOMPARE(detail.openers.first().data(), static_cast<QWidget*>(view));

        stack->findChild<QMenu*>(u"newWorkoutChoices"_s)->actions().at(0)->trigger();
        QCOMPARE(free.asked.size(), 1);
        QCOMPARE(free.openers.first().data(), static_cast<QWidget*>(view));

        QTest::mouseClick(view->list()->viewport(), Qt::LeftButton, {},
                          WorkoutsListDelegate::actionRect(rect, WorkoutsListDelegate::Action::Copy).center());
        QCOMPARE(duplicate.asked.size(), 1);
        QCOMPARE(duplicate.asked.first().workout, row);
        QCOMPARE(detail.asked.size(), 1); // the button does not open the row
        QCOMPARE(stack->depth(), 2);
        QVERIFY(sheet);
        clock.advance(60'000);
        // Closing the sheet is what sets off the reload, and the minute just added lets it through
        // the throttle.
        sheet->reject();
        QTRY_COMPARE(server->requests(u"workouts_list"_s).size(), 2);
        delete sheet.data();
    }

    // The keyboard reaches a row's buttons: Right from the row to "Șterge" and on to
    // "Copiază", Left back, each ringed in the accent colour; Space or Enter presses the one it
    // is on, Space on the row itself opens the row.
    void rowButtonsByKeyboard()
    {
        test::FakeDestination<WorkoutDetailInputs> detail(context->navigator);
        QPointer<QDialog> sheet;
        test::FakeDestination<DuplicateWorkoutInputs> duplicate(context->navigator, [&](QWidget&, const DuplicateWorkoutInputs&) {
            sheet = new QDialog;
            return sheet.data();
        });
        auto [stack, view] = shown();
        QListView* list = view->list();
        auto* delegate = qobject_cast<WorkoutsListDelegate*>(list->itemDelegate());
        const QModelIndex first = view->model().index(1, 0);
        list->setFocus();
        list->setCurrentIndex(first);
        // Taken once for the Delete button and used as the place where the focus ring is looked
        // for.
        const QRect del = WorkoutsListDelegate::actionRect(list->visualRect(first), WorkoutsListDelegate::Action::Delete);
        // Counts accent-coloured pixels in a strip 3 wide at the button's left edge, around half
        // its height. For a height of 40 it covers offsets 18 to 21, four pixels, which avoids the
        // corners and the label.
        const auto ringed = [&] {
            return test::pixelsNear(list->viewport()->grab().toImage(), del.adjusted(0, del.height() / 2 - 2, -del.width() + 3,
                                                                                -del.height() / 2 + 2), Color::ztlAccent());
        };
        // The count without a ring is the baseline, as the strip may hold similar pixels already.
        const int before = ringed();
        using Action = WorkoutsListDelegate::Action;
        // Left on the row itself has no button to go to and must not wrap around to the last one.
        QTest::keyClick(list, Qt::Key_Left);
        QCOMPARE(delegate->keyAction(first), std::nullopt);
        QTest::keyClick(list, Qt::Key_Right);
        QCOMPARE(delegate->keyAction(first), std::optional(Action::Delete));
        QVERIFY(ringed() > before);
        QTest::keyClick(list, Qt::Key_Right);
        QCOMPARE(delegate->keyAction(first), std::optional(Action::Copy));
        // The focus goes along, to a button the screen reader names.
        const auto spoken = [] {
            QWidget* f = QApplication::focusWidget();
            return f->objectName() + u": "_s + QAccessible::queryAccessibleInterface(f)->text(QAccessible::Name);
        };
        // Each with the row's title, so that the screen reader says which workout it acts on.
        const QString title = first.data(Qt::DisplayRole).toString();
        QVERIFY(!title.isEmpty());
        QCOMPARE(spoken(), u"rowCopy: Copiază, "_s + title);
        QTest::keyClick(list, Qt::Key_Left);
        QCOMPARE(delegate->keyAction(first), std::optional(Action::Delete));
        QCOMPARE(spoken(), u"rowDelete: Șterge, "_s + title);
        // The button hands its keys to the list: Right from it walks on, Left comes back.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(spoken(), u"rowCopy: Copiază, "_s + title);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QCOMPARE(delegate->keyAction(first), std::optional(Action::Delete));

        answers = {1}; // "Anulează"
        // Acts on Delete, where the last Left had stopped. After the cancelled question the keys
        // are back on the row and the focus is back on the list.
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first().first, u"Ștergi definitiv „%1”?"_s.arg(*WorkoutListModel::workoutAt(first)->title));
        QCOMPARE(delegate->keyAction(first), std::nullopt);
        QCOMPARE(detail.asked.size(), 0);
        QCOMPARE(QApplication::focusWidget(), list);

        // The walk starts again from the row, so it takes two steps to reach Copy.
        QTest::keyClick(list, Qt::Key_Right);
        QTest::keyClick(list, Qt::Key_Right);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(duplicate.asked.size(), 1);
        QCOMPARE(duplicate.asked.first().workout, *WorkoutListModel::workoutAt(first));
        QCOMPARE(detail.asked.size(), 0);
        delete sheet.data();

        // Another row leaves the buttons behind.
        QTest::keyClick(list, Qt::Key_Right);
        // Moving to another row drops the chosen button, and the new row starts with none, so
        // Space opens that workout instead of deleting or copying.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(delegate->keyAction(first), std::nullopt);
        QCOMPARE(delegate->keyAction(list->currentIndex()), std::nullopt);
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(detail.asked.size(), 1);
        QCOMPARE(detail.asked.first().workout, *WorkoutListModel::workoutAt(list->currentIndex()));
    }

    // Long lists are made ready off the main thread and swapped in: every reload, larger or
    // smaller, leaves the rows those of the last reply, in their weeks.
    void largeListsReplaced()
    {
        auto [stack, view] = shown();
        QAbstractItemModelTester tester(&view->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // view comes from a structured binding, so it is captured under a name of its own; such
        // bindings cannot be captured by every compiler.
        const auto reload = [&, view = view](const QByteArray& reply) {
            (*server)->failNext(u"workouts_list"_s, 200, reply);
            clock.advance(60'000);
            // Remembered before load() so that the wait ends with this reply. The clock has moved
            // by a minute, so a successful load must give a different time.
            const auto loadedBefore = view->controller().state().lastLoaded;
            view->controller().load();
            QTRY_VERIFY_WITH_TIMEOUT(view->controller().state().lastLoaded != loadedBefore, 20000);
        };
        const auto expected = [&, view = view] {
            const auto& c = view->controller();
            return describe(c.entries(), c.weekGroups());
        };
        // Goes from large to large with overlapping ids, down to three rows, up again, and finally
        // to a list that differs from the one before by a single workout.
        for (const auto& [first, count] : {std::pair(1000, 25'000), std::pair(500, 22'000), std::pair(7, 3), std::pair(1, 2'000),
                                           std::pair(1, 2'001)}) {
            reload(manyWorkouts(first, count));
            QCOMPARE(view->controller().entries().size(), count);
            // The filter model keeps all the workouts of the weeks, not just the shown ones, so
            // this count must match the reply too.
            QCOMPARE(view->model().weeks().workouts().size(), count);
            QCOMPARE(describe(view->model()), expected());
            // manyWorkouts() dates its first id 1 May, the newest day, so that id follows the
            // first title. The few minutes added to the clock do not leave that day.
            QCOMPARE(WorkoutListModel::workoutAt(view->model().index(1, 0))->id, first);
        }
        reload("[]");
        QCOMPARE(view->model().rowCount(), 0);
        QCOMPARE(view->controller().content(), WorkoutsListContent::Empty);
    }

    // A long list is filtered on the worker with the search of the moment it arrived; a search
    // typed before, or while the worker is at it, is what the rows and the content follow.
    void aLongListFollowsTheSearchTypedAroundIt_data()
    {
        QTest::addColumn<bool>("typedWhilePrepared");
        QTest::addColumn<int>("count");
        QTest::newRow("typed before, swapped in whole") << false << 25'000;
        QTest::newRow("typed while prepared, swapped in whole") << true << 25'000;
        QTest::newRow("typed while prepared, moved to in ranges") << true << 3'000;
    }

    void aLongListFollowsTheSearchTypedAroundIt()
    {
        QFETCH(bool, typedWhilePrepared);
        QFETCH(int, count);
        auto [stack, view] = shown();
        QAbstractItemModelTester tester(&view->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // "Antrenamentul 1..." and "...1": 1, 10-19, 100-199, ... of the ids from 1.
        const QString search = u"ntul 1"_s;
        // Set before the load, so the search is already in place when the long reply arrives.
        if (!typedWhilePrepared)
            view->controller().setSearchText(search);
        (*server)->failNext(u"workouts_list"_s, 200, manyWorkouts(1, count));
        clock.advance(60'000);
        const auto loadedBefore = view->controller().state().lastLoaded;
        view->controller().load();
        if (typedWhilePrepared) {
            // The watcher appears as a child of the controller once the worker has been started.
            // Events are handled in short slices until then, so that the search is typed while the
            // worker is busy and not before or after.
            QElapsedTimer waited;
            waited.start();
            while (!view->controller().findChild<QFutureWatcherBase*>() && waited.elapsed() < 20000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            // If no watcher showed up in 20 s the case would not test what its name says, so it
            // fails here.
            QVERIFY(view->controller().findChild<QFutureWatcherBase*>());
            view->controller().setSearchText(search);
        }
        QTRY_VERIFY_WITH_TIMEOUT(view->controller().state().lastLoaded != loadedBefore, 20000);
        const auto& entries = view->controller().entries();
        QCOMPARE(entries.size(), count);
        // The expected rows come straight from the filter with the typed search, independent of
        // what the worker was started with.
        const QList<int> kept = filterWorkoutsList(entries, {{}, AllSources, search});
        QCOMPARE(ids(entries, view->controller().kept()), ids(entries, kept));
        QCOMPARE(describe(view->model()), describe(entries, weekGroups(entries, kept, clock.now())));
        QCOMPARE(view->controller().content(), WorkoutsListContent::List);
        // No title contains this text, so the rows have to go within the call, without another
        // load.
        view->controller().setSearchText(u"ntul 1xyz"_s);
        QCOMPARE(view->model().rowCount(), 0);
        QCOMPARE(view->controller().content(), WorkoutsListContent::Empty);
    }

    // A new search, typed or cleared, shows its matches from the top, wherever the list was
    // scrolled before it.
    void aNewSearchStartsAtTheTop_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::newRow("typed over the whole list") << QString() << u"ntul 2"_s;
        QTest::newRow("another search") << u"ntul 1"_s << u"ntul 2"_s;
        QTest::newRow("a search cleared") << u"ntul 1"_s << QString();
    }
    void aNewSearchStartsAtTheTop()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        auto [stack, view] = shown();
        auto* field = view->findChild<QLineEdit*>(u"searchField"_s);
        field->setText(before);
        (*server)->failNext(u"workouts_list"_s, 200, manyWorkouts(1, 400));
        clock.advance(60'000);
        const auto loadedBefore = view->controller().state().lastLoaded;
        view->controller().load();
        QTRY_VERIFY_WITH_TIMEOUT(view->controller().state().lastLoaded != loadedBefore, 20000);
        QScrollBar* bar = view->list()->verticalScrollBar();
        // The view may lay out its rows later than the reply arrives, and until then there is
        // nothing to scroll.
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        field->setFocus();
        // Selects the old text, so that the first typed letter replaces it and Backspace clears it
        // in one step.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        if (typed.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, typed);
        QCOMPARE(view->controller().state().searchText, typed);
        // The result must be long enough to scroll, or a value of 0 would say nothing.
        QTRY_VERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), 0);
        QListView* list = view->list();
        // Checks where the first row really lies, in addition to the value of the scroll bar.
        QVERIFY(list->viewport()->rect().intersects(list->visualRect(list->model()->index(0, 0))));
    }

    void rowMenuOffersDeleteAndCopy()
    {
        auto [stack, view] = shown();
        const QRect row = view->list()->visualRect(view->model().index(1, 0));
        // Sends the view's signal directly instead of a right click, with the position in viewport
        // coordinates as the row lookup needs it.
        QMetaObject::invokeMethod(view->list(), "customContextMenuRequested", Q_ARG(QPoint, row.center()));
        auto* menu = view->findChild<QMenu*>(u"rowMenu"_s);
        QVERIFY(menu);
        QStringList texts;
        for (QAction* a : menu->actions())
            texts << a->text();
        QCOMPARE(texts, (QStringList{u"Șterge"_s, u"Copiază"_s}));
        // Closes the popup so that it does not stay open into the next test.
        menu->close();
    }
};

// Creates a QApplication, which the widgets need, and runs the private slots. The .moc file is
// included after it because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestWorkoutsList)
#include "tst_workouts_list.moc"
