/*
 * Runs the trainer's workouts tab and the duplicate sheet against a test server, covering the
 * list, search, delete, retry, copying, window sizes and pictures in both appearances. init()
 * gives each data row a started app, a signed-in user, an empty request log and a responder that
 * records alerts and answers them from a queue. Tests queue answers and server replies first, then
 * act, wait for the state to change, and read the alerts and the requests sent. shownTab() is the
 * usual start: it returns a visible tab whose first load has ended, with success or failure.
 */
#include "planning/duplicate_sheet.h"
#include "planning/workout_builder_view.h"
#include "planning/planning_operations.h"
#include "planning/trainer_workouts_view.h"
#include "platform/preference_keys.h"
#include "support/app_fixture.h"
#include "support/refresh_check.h"
#include "support/fake_destination.h"
#include "support/test_support.h"
#include "ui/alerts.h"
#include "ui/empty_state_view.h"
#include "ui/mac_scaled.h"
#include "ui/shared_views.h"
#include "ui/theme.h"
#include "workouts/workouts_inputs.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <QtTest>

using namespace ztl;
using namespace Qt::StringLiterals;

// Lets gallery_data() use Appearance as a column type. The macro specializes a Qt template, so it
// stands outside any namespace and spells the full type name.
Q_DECLARE_METATYPE(ztl::Appearance)

namespace {

// Leaves clientID unset, so a test that needs a client for the request has to fill it in itself.
Workout workout(qint64 id, std::optional<QString> title, std::optional<QString> first = std::nullopt,
                std::optional<QString> last = std::nullopt)
{
    Workout w;
    w.id = id;
    w.title = std::move(title);
    w.firstName = std::move(first);
    w.lastName = std::move(last);
    return w;
}

// Keeps the list order, so the search test checks the sequence as well as the matches.
QList<qint64> ids(const QList<Workout>& list)
{
    QList<qint64> out;
    for (const Workout& w : list)
        out << w.id;
    return out;
}

} // namespace

// alerts collects the title and message of each alert in the order shown, and answers feeds the
// replies. Both are filled or used by the responder from init() and emptied there, so counts such
// as alerts.size() start at zero for each data row.
class TestTrainerWorkouts : public test::AppTestCase {
    Q_OBJECT

    QList<std::pair<QString, QString>> alerts;
    // Button indexes for the coming alerts, taken from the front. In the delete and discard
    // questions 0 goes ahead. With the queue empty the responder picks the last button.
    QList<int> answers;

    // The wait ends on any phase but Loading, so a failed first load comes back too; a test that
    // needs data has to check for Ready or for the rows.
    std::unique_ptr<TrainerWorkoutsView> shownTab()
    {
        auto view = std::make_unique<TrainerWorkoutsView>(*context);
        view->resize(480, 760);
        view->show();
        // QTRY_VERIFY leaves the function with a plain return when it fails, which doesn't compile
        // in one that returns a pointer; the void lambda gives it a place to return from. After a
        // timeout the view is still handed back, with the failure recorded.
        [&] { QTRY_VERIFY(view->controller().state().phase != LoadPhase::Loading); }();
        return view;
    }

private slots:
    // The header given later (the mode cards) sits between "+" and the search, on screen and in
    // the Tab order.
    void headerComesBeforeTheSearchInTabOrder()
    {
        auto view = std::make_unique<TrainerWorkoutsView>(*context);
        auto* header = new QWidget;
        auto* row = new QHBoxLayout(header);
        auto* first = new QPushButton(u"Clienți"_s, header);
        auto* second = new QPushButton(u"Mod personal"_s, header);
        row->addWidget(first);
        row->addWidget(second);
        // Set after the view has been built, when "+" and the search are already in the focus
        // chain, so the header's buttons have to be put between them.
        view->setHeader(header);
        auto* add = view->findChild<QWidget*>(u"newWorkout"_s);
        auto* search = view->findChild<QWidget*>(u"searchField"_s);
        QVERIFY(add && search);
        QList<QWidget*> order;
        // The focus chain is a ring, so the walk stops on returning to "+" or after three hits.
        // Other widgets are passed over: the test fixes the relative order, not that these are
        // direct neighbours. A widget missing from the chain leaves the list short and fails the
        // comparison.
        for (QWidget* w = add->nextInFocusChain(); w != add && order.size() < 3; w = w->nextInFocusChain())
            if (w == first || w == second || w == search)
                order.append(w);
        QCOMPARE(order, (QList<QWidget*>{first, second, search}));
    }

    void initTestCase()
    {
        // Saving an image doesn't create directories, so the folder has to exist before gallery()
        // runs.
        QVERIFY(QDir().mkpath(ZTL_GALLERY_DIR));
        Theme::applyTo(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    }

    void init()
    {
        startApp();
        prefs->set(prefs::appLanguage, u"ro"_s);
        alerts.clear();
        answers.clear();
        // Falls back to the last button when no answer is queued, for example index 1 of two, so
        // an unexpected alert gets a reply and still shows up in alerts.
        Alerts::setResponder([this](const QString& title, const QString& message, const QList<AlertButton>& buttons) {
            alerts.append({title, message});
            return answers.isEmpty() ? int(buttons.size()) - 1 : answers.takeFirst();
        });
        QVERIFY(fixture->signIn());
        // Comes after signing in, so the counts and the first() lookups in the tests see just the
        // requests made by the test itself.
        server->clearRequests();
    }

    void cleanup()
    {
        // The responder holds a pointer to this object and writes into its lists, so it is removed
        // before the app is stopped.
        Alerts::setResponder({});
        stopApp();
        // The forced appearance is static state of Theme and would otherwise carry over from
        // gallery() into whatever runs next.
        Theme::setForcedAppearance(std::nullopt);
    }

    void search_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QList<qint64>>("found");
        QTest::newRow("empty: all, in order") << u""_s << QList<qint64>{1, 2, 3, 4, 5};
        QTest::newRow("case ignored") << u"FORȚĂ"_s << QList<qint64>{1};
        QTest::newRow("diacritics count") << u"forta"_s << QList<qint64>{};
        QTest::newRow("last name") << u"ștefă"_s << QList<qint64>{2};
        // Workout 3 has an empty title, not a missing one; it too is searched under the default
        // name.
        QTest::newRow("no title reads Antrenament") << u"antren"_s << QList<qint64>{3};
        // Workout 4 has a first name and no last name. A client name needs both parts, so "Radu"
        // is not searched at all.
        QTest::newRow("one name only is no client") << u"Radu"_s << QList<qint64>{};
        // Found in the client name of workout 5, where a blank stands before "Ion"; the search
        // text goes in with its leading blank.
        QTest::newRow("leading blank as typed") << u" ion"_s << QList<qint64>{5};
    }
    void search()
    {
        QFETCH(QString, search);
        QFETCH(QList<qint64>, found);
        const QList<Workout> all{workout(1, u"Forță"_s), workout(2, u"Spate"_s, u"Ana"_s, u"Ștefănescu"_s),
                                 workout(3, u""_s), workout(4, u"Umeri"_s, u"Radu"_s),
                                 workout(5, u"Picioare"_s, u"Maria"_s, u" Ion\t"_s)};
        // The same search is checked twice, through the plain function and through the filter over
        // the model, so that the two can't drift apart. For the filter just the number of rows is
        // compared.
        QCOMPARE(ids(filterWorkouts(all, search)), found);
        WorkoutListModel model;
        QAbstractItemModelTester tester(&model);
        TrainerWorkoutsFilter filter(model);
        // Filled after the tester and the filter are attached, so both have to follow the change
        // through the model's signals.
        model.setWorkouts(all);
        filter.setSearch(search);
        QCOMPARE(filter.rowCount(), int(found.size()));
    }

    void listsAndSearchesTheTrainersWorkouts()
    {
        auto view = shownTab();
        QAbstractItemModelTester tester(&view->controller().model());
        const auto& s = view->controller().state();
        QCOMPARE(s.workouts.size(), 8); // the sample trainer's, not another trainer's
        QVERIFY(server->requests(u"workouts_list"_s).first().query.size() == 1); // only the action
        QCOMPARE(view->list()->model()->rowCount(), 8);
        // A phone-wide window: the rows fit the list, nothing scrolls sideways.
        for (const int width : {420, 360, 520}) {
            // Goes narrower and then wider, so a row width kept from an earlier layout would show
            // as a mismatch with the viewport.
            view->resize(width, 760);
            QScrollBar* sideways = view->list()->horizontalScrollBar();
            const int viewport = view->list()->viewport()->width();
            QTRY_COMPARE(view->list()->visualRect(view->list()->model()->index(0, 0)).width(), viewport);
            QVERIFY(!sideways->isVisible());
            // A scroll bar can be hidden by policy and still have a range; a maximum of 0 proves
            // there is nothing to scroll to.
            QCOMPARE(sideways->maximum(), 0);
        }
        // Typed key by key here, while the next search replaces the whole text at once; the list
        // has to follow both ways.
        QTest::keyClicks(view->findChild<QLineEdit*>(u"searchField"_s), u"xyz"_s);
        auto* empty = view->findChild<EmptyStateView*>(u"emptyView"_s);
        QVERIFY(empty && empty->isVisible());
        QCOMPARE(empty->message(), std::optional<QString>(u"Nicio potrivire pentru „xyz”."_s));
        view->findChild<QLineEdit*>(u"searchField"_s)->setText(u"ioana"_s);
        QCOMPARE(view->list()->model()->rowCount(), 2);
    }

    void deleteWithoutReload()
    {
        auto view = shownTab();
        // Taken as a copy, because the delete removes this workout from the state it is read from,
        // and its title and id are needed afterwards.
        const Workout target = view->controller().state().workouts.first();
        answers = {0}; // "Șterge"
        view->confirmDelete(target);
        QTRY_COMPARE(view->controller().state().workouts.size(), 7);
        QCOMPARE(alerts.first().first, u"Ștergi definitiv „%1”?"_s.arg(target.title.value_or(u"Antrenament"_s)));
        QCOMPARE(server->requests(u"workout_delete"_s).first().json().value(u"id"_s).toInteger(), target.id);
        // This id goes out as a JSON number, unlike the custom exercise delete, which sends text.
        QVERIFY(server->requests(u"workout_delete"_s).first().json().value(u"id"_s).isDouble());
        // One list request is the first load, so the row went away without asking the server
        // again.
        QCOMPARE(server->requests(u"workouts_list"_s).size(), 1);
        QCOMPARE(view->list()->model()->rowCount(), 7);
    }

    void failedDeleteShowsTheError()
    {
        auto view = shownTab();
        (*server)->failNext(u"workout_delete"_s, 500, R"({"error":"Nu se poate șterge."})");
        // The first answer confirms the delete, the second closes the error alert that follows.
        answers = {0, 0};
        view->confirmDelete(view->controller().state().workouts.first());
        QTRY_COMPARE(alerts.size(), 2);
        QCOMPARE(alerts.at(1), std::pair(u"Eroare"_s, u"Nu se poate șterge."_s));
        // The error is cleared once its alert has been answered. The list still holds all eight
        // workouts, so nothing is removed ahead of the server's consent.
        QTRY_VERIFY(!view->controller().state().actionError);
        QCOMPARE(view->controller().state().workouts.size(), 8);
    }

    void failedFirstLoadOffersRetry()
    {
        (*server)->failNext(u"workouts_list"_s, 500, R"({"error":"Serverul nu răspunde."})");
        // The failure is queued before this call because the view loads by itself as it comes up.
        // shownTab() returns here with the phase Failed.
        auto view = shownTab();
        auto* error = view->findChild<EmptyStateView*>(u"errorView"_s);
        QVERIFY(error && error->isVisible());
        QCOMPARE(error->message(), std::optional<QString>(u"Serverul nu răspunde."_s));
        QCOMPARE(view->controller().state().phase, LoadPhase::Failed);
        // The queued failure was used up by the first load, so the retry gets the server's normal
        // answer.
        QTest::mouseClick(error->actionButton(), Qt::LeftButton);
        // The retry leaves the failure at once, without the first load's spinner.
        QCOMPARE(view->controller().state().phase, LoadPhase::Ready);
        QTRY_COMPARE(view->list()->model()->rowCount(), 8);
    }

    // --- The duplicate sheet ---

    void tomorrow_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDate>("day");
        QTest::newRow("ordinary") << QDateTime(QDate(2024, 5, 14), QTime(9, 30)) << QDate(2024, 5, 15);
        // Counts in calendar days: ten minutes before midnight, tomorrow is still the next date
        // and not one further on.
        QTest::newRow("year roll-over") << QDateTime(QDate(2024, 12, 31), QTime(23, 50)) << QDate(2025, 1, 1);
        QTest::newRow("leap day") << QDateTime(QDate(2024, 2, 28), QTime(12, 0)) << QDate(2024, 2, 29);
    }
    void tomorrow()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDate, day);
        QCOMPARE(duplicateDefaultDate(now).date(), day);
        Workout w;
        w.id = 7;
        // A workout without a client is sent with client_id 0, and a title of one blank goes out
        // as typed, not trimmed or dropped. The whole object is compared, so an extra key would
        // fail as well.
        QCOMPARE(planning::duplicateBody(planning::duplicateCopy(w, duplicateDefaultDate(now).date(), u" "_s)),
                 (QJsonObject{{u"workout_id"_s, 7}, {u"client_id"_s, 0}, {u"workout_date"_s, day.toString(u"yyyy-MM-dd")},
                              {u"title"_s, u" "_s}}));
    }

    // "Repetă azi" runs the copy: its id comes back with the title it runs under; a reply
    // without an id fails, and no client refuses before sending.
    void workoutRepeatReadsTheCopy_data()
    {
        QTest::addColumn<bool>("hasClient");
        QTest::addColumn<QByteArray>("reply"); // empty: the service's own answer
        QTest::addColumn<QString>("failure");  // empty: a copy
        QTest::newRow("copied") << true << QByteArray() << QString();
        QTest::newRow("no id in the reply") << true << QByteArray(R"({"success":true})") << u"Copia nu a putut fi creată."_s;
        // An id of the wrong type is told apart from a missing one: this reads as an invalid
        // reply, the row above as a copy that was not made.
        QTest::newRow("id as text") << true << QByteArray(R"({"success":true,"id":"9"})") << u"Răspuns invalid de la server."_s;
        QTest::newRow("no client") << false << QByteArray() << u"Profilul nu este încărcat. Încearcă din nou."_s;
    }
    void workoutRepeatReadsTheCopy()
    {
        QFETCH(bool, hasClient);
        QFETCH(QByteArray, reply);
        QFETCH(QString, failure);
        Workout source = workout(505, std::nullopt);
        if (hasClient)
            source.clientID = 201;
        // With status 200, failNext() serves as a way to put in a canned body: the request counts
        // as successful and just the content differs.
        if (!reply.isEmpty())
            (*server)->failNext(u"workout_duplicate"_s, 200, reply);
        // The optional separates "no callback yet" from a result that holds an error.
        std::optional<Result<RepeatTarget>> got;
        planning::workoutRepeat(context->api, planning::repeatCopy(source, std::nullopt, QDate(2031, 1, 1)), this,
                                [&got](Result<RepeatTarget> r) { got = std::move(r); });
        QTRY_VERIFY(got.has_value());
        // Without a client the error comes back and the server has seen no request.
        QCOMPARE(server->requests(u"workout_duplicate"_s).size(), hasClient ? 1 : 0);
        if (!failure.isEmpty()) {
            QVERIFY(!*got);
            QCOMPARE(got->error().errorDescription(), failure);
            return;
        }
        QVERIFY2(*got, qPrintable(got->error().errorDescription()));
        // The copy must have an id of its own; returning the source's 505 would make the repeat
        // run on the original workout.
        QVERIFY((*got)->id != 505);
        QCOMPARE((*got)->title, u"Antrenament"_s);
        // The source has no title, so the body carries no title key. "Antrenament" in the result
        // is the name to show, not something that was sent.
        QCOMPARE(server->requests(u"workout_duplicate"_s).first().json(),
                 (QJsonObject{{u"workout_id"_s, 505}, {u"client_id"_s, 201}, {u"workout_date"_s, u"2031-01-01"_s}}));
    }

    // A chosen row asks for the workout's detail and opens no builder; the row menu's
    // "Modifică" still edits it.
    void aChosenRowAsksForItsDetail()
    {
        auto view = shownTab();
        // Stands in for the detail screen on the navigator and records what was asked and by which
        // widget, so it has to exist before the row is chosen.
        test::FakeDestination<WorkoutDetailInputs> detail(context->navigator);
        const QModelIndex row = view->list()->model()->index(1, 0);
        // Read through the model's own role, because the row position belongs to the list's model
        // and not to the workouts in the state.
        const Workout chosen = row.data(WorkoutListModel::WorkoutRole).value<Workout>();
        view->list()->setFocus();
        view->list()->setCurrentIndex(row);
        QTest::keyClick(view->list(), Qt::Key_Return);
        QCOMPARE(detail.asked.size(), 1);
        QCOMPARE(detail.asked.first().workout, chosen);
        QCOMPARE(detail.openers.first().data(), static_cast<QWidget*>(view.get()));
        QVERIFY(!view->findChild<WorkoutBuilderView*>());

        // The row's menu copies or deletes; editing is the detail's (it knows the client).
        emit view->list()->customContextMenuRequested(view->list()->visualRect(row).center());
        // The menu can be looked up right after the signal, so opening it must not block; a menu
        // run with exec() would hold the test at the line above.
        auto* menu = view->findChild<QMenu*>(u"rowMenu"_s);
        QVERIFY(menu);
        QStringList entries;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                entries << action->text();
        }
        QCOMPARE(entries, (QStringList{u"Folosește"_s, u"Șterge"_s}));
        menu->close();
    }

    void reloadsByItsButtonAndF5()
    {
        auto view = shownTab();
        // shownTab() also accepts a failed load, and the row count taken next means something just
        // after a good one.
        QTRY_VERIFY(view->controller().state().phase == LoadPhase::Ready);
        const int rows = view->list()->model()->rowCount();
        test::checkRefresh(*view, *server, u"workouts_list"_s);
        // An equal count shows that the reload replaces the rows instead of adding to them.
        QCOMPARE(view->list()->model()->rowCount(), rows);
    }

    void duplicateCreatesTheCopy()
    {
        auto view = shownTab();
        // A copy, since the state is reloaded further down and the request body is compared with
        // this workout.
        Workout source = view->controller().state().workouts.first();
        DuplicateSheet sheet(*context, source);
        sheet.show();
        QCOMPARE(sheet.date(), QDate::currentDate().addDays(1));
        (*server)->failNext(u"workout_duplicate"_s, 500, R"({"error":"Încearcă mai târziu."})");
        // The failed attempt has to leave the sheet open with its error shown, so that the same
        // sheet can be sent again.
        QTest::mouseClick(sheet.findChild<QPushButton*>(u"createCopyButton"_s), Qt::LeftButton);
        QTRY_COMPARE(sheet.error(), std::optional<QString>(u"Încearcă mai târziu."_s));
        QVERIFY(sheet.isVisible());
        QTest::keyClicks(sheet.findChild<QLineEdit*>(u"titleField"_s), u"Copie"_s);
        QTest::keyClick(sheet.findChild<QLineEdit*>(u"titleField"_s), Qt::Key_Return); // never sends
        // Still the one request of the failed attempt: Return in the title field has added none.
        QCOMPARE(server->requests(u"workout_duplicate"_s).size(), 1);
        QTest::mouseClick(sheet.findChild<QPushButton*>(u"createCopyButton"_s), Qt::LeftButton);
        QTRY_VERIFY(!sheet.isVisible());
        const QJsonObject body = server->requests(u"workout_duplicate"_s).last().json();
        QCOMPARE(body.value(u"workout_id"_s).toInteger(), source.id);
        QCOMPARE(body.value(u"client_id"_s).toInteger(), *source.clientID);
        QCOMPARE(body.value(u"workout_date"_s).toString(), QDate::currentDate().addDays(1).toString(u"yyyy-MM-dd"));
        QCOMPARE(body.value(u"title"_s).toString(), u"Copie"_s);
        // This sheet was built by the test and not opened by the tab, so the tab doesn't learn of
        // the copy and is told to load.
        view->controller().load();
        // The eight sample workouts and the new copy.
        QTRY_COMPARE(view->controller().state().workouts.size(), 9);
        const auto& all = view->controller().state().workouts;
        // The list order isn't relied on: the newest workout is taken as the one with the highest
        // id.
        const auto copy = *std::max_element(all.begin(), all.end(), [](const Workout& a, const Workout& b) { return a.id < b.id; });
        QCOMPARE(copy.title, std::optional<QString>(u"Copie"_s));
        QCOMPARE(copy.workoutDate, std::optional<QString>(QDate::currentDate().addDays(1).toString(u"yyyy-MM-dd")));
        QCOMPARE(copy.status, std::optional<QString>(u"SCHEDULED"_s));
    }

    // The sheet does not read the reply: any successful answer closes it and the list reloads.
    void duplicateSheetTakesAnySuccess_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("success without id") << QByteArray(R"({"success":true})");
        QTest::newRow("empty object") << QByteArray("{}");
        QTest::newRow("id as text") << QByteArray(R"({"success":1,"id":"9"})");
    }
    void duplicateSheetTakesAnySuccess()
    {
        QFETCH(QByteArray, reply);
        auto view = shownTab();
        DuplicateSheet sheet(*context, view->controller().state().workouts.first());
        sheet.show();
        (*server)->failNext(u"workout_duplicate"_s, 200, reply);
        QTest::mouseClick(sheet.findChild<QPushButton*>(u"createCopyButton"_s), Qt::LeftButton);
        QTRY_VERIFY(!sheet.isVisible());
        // Accepted is how the caller of the sheet can tell a copy from a cancel, so a hidden sheet
        // alone is not enough.
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
        QCOMPARE(sheet.error(), std::nullopt);
    }

    // Escape on a changed copy asks before throwing it away; an untouched sheet closes at once.
    void duplicateEscapeAsksBeforeDiscarding_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
        QTest::newRow("untouched") << "none" << 0 << false << true;
        QTest::newRow("title typed, keep editing") << "title" << 1 << true << false;
        QTest::newRow("title typed, discard") << "title" << 0 << true << true;
        QTest::newRow("date changed, keep editing") << "date" << 1 << true << false;
    }
    void duplicateEscapeAsksBeforeDiscarding()
    {
        QFETCH(QString, change);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, closed);
        // 0 discards the changes and 1 keeps editing. In the untouched row the answer stays in the
        // queue, because no question is asked.
        answers = {answer};
        auto view = shownTab();
        DuplicateSheet sheet(*context, view->controller().state().workouts.first());
        sheet.show();
        // The Escape key below goes to the focused widget, which exists just while a window of the
        // application is active.
        QVERIFY(QTest::qWaitForWindowActive(&sheet));
        auto* title = sheet.findChild<QLineEdit*>(u"titleField"_s);
        if (change == u"title") {
            title->setFocus();
            QTest::keyClicks(title, u"Copie"_s);
        } else if (change == u"date") {
            auto* date = sheet.findChild<QDateEdit*>(u"dateField"_s);
            date->setFocus();
            // Three days on from the preset date, so the value differs from what the sheet opened
            // with.
            date->setDate(date->date().addDays(3));
        }
        // Sent to the focused field, as a real key press would be, so it has to travel up from
        // there to the sheet. The sheet itself takes it when nothing has the focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &sheet, Qt::Key_Escape);
        QTRY_COMPARE(sheet.isVisible(), !closed);
        QCOMPARE(alerts.size(), asked ? 1 : 0);
        if (asked)
            QCOMPARE(alerts.first().first, u"Renunți la modificări?"_s);
        // Neither closing nor staying open may send the copy.
        QVERIFY(server->requests(u"workout_duplicate"_s).isEmpty());
    }

    // Opened from the tab in a phone-sized desktop window whose content is scaled, as the
    // application's is: the builder takes the window's height, whatever its form holds at open.
    void sheetsOpenAsLargeAsTheWindowAllows_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<double>("heightShare");
        // For the window height of 760 this asks for at least 684. The duplicate row has a share
        // of 0, so its height is not tested from below; it still has to fit inside the window.
        QTest::newRow("new workout") << u"new"_s << 0.9;
        QTest::newRow("duplicate") << u"duplicate"_s << 0.0;
    }
    void sheetsOpenAsLargeAsTheWindowAllows()
    {
        QFETCH(QString, sheet);
        QFETCH(double, heightShare);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* tab = new TrainerWorkoutsView(*context);
        // The layout makes the wrapper a child of the window and the tab is shown through it, so
        // the sheet opens from scaled content.
        layout->addWidget(new MacScaled(tab));
        window.setGeometry(QRect(QPoint(40, 40), QSize(420, 760)));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(tab->controller().state().phase != LoadPhase::Loading);
        const Workout first = tab->controller().state().workouts.first();
        if (sheet == u"new"_s)
            tab->openBuilder();
        else
            tab->openDuplicate(first);
        // Found while the dialog is open, so both open calls have to return without waiting for it
        // to close.
        QDialog* dialog = window.findChild<QDialog*>();
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // Added to the failure messages, since a bare comparison would not tell how large the
        // dialog came out.
        const QString size = u"%1 x %2"_s.arg(dialog->width()).arg(dialog->height());
        QVERIFY2(dialog->height() >= heightShare * window.height(), qPrintable(size));
        QVERIFY2(dialog->width() >= 0.85 * window.width(), qPrintable(size)); // rows and fields at a phone's width
        // Both are top-level windows, so their geometries are in screen coordinates and can be
        // compared directly.
        QVERIFY2(window.geometry().contains(dialog->geometry()), qPrintable(size));
        // The copy's title hint is whole: in the field when it has the room, else above it.
        if (auto* title = dialog->findChild<QLineEdit*>(u"titleField"_s); sheet == u"duplicate"_s) {
            const QString hint = u"Titlu (opțional — se păstrează originalul)"_s;
            auto* above = dialog->findChild<QLabel*>(u"titleHint"_s);
            // An empty placeholder is the sign that the hint didn't fit and was moved to the label
            // above the field. Exactly one of the two may show it, and in either place it must not
            // be wider than the space there.
            if (title->placeholderText().isEmpty()) {
                QVERIFY(above->isVisible());
                QCOMPARE(above->text(), hint);
                QVERIFY(above->width() <= title->width());
            } else {
                QCOMPARE(title->placeholderText(), hint);
                QVERIFY(!above->isVisible());
                // Measured with the field's own font metrics, so the check holds whatever font and
                // scale are in use.
                QVERIFY(placeholderRoom(*title) >= title->fontMetrics().horizontalAdvance(hint));
            }
            // Whichever it is, no field is squeezed below its own height by it.
            QTRY_VERIFY2(title->height() >= title->sizeHint().height(), qPrintable(size));
            auto* date = dialog->findChild<QWidget*>(u"dateField"_s);
            QVERIFY2(date->height() >= date->sizeHint().height(), qPrintable(size));
            QCOMPARE(dialog->focusWidget(), date); // it opens on its first field
        }
        // Deleted while the tab that opened it still exists. Qt takes a deleted child off its
        // parent, so the window doesn't delete it a second time.
        delete dialog;
    }

    void gallery_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::newRow("light") << Appearance::Light;
        QTest::newRow("dark") << Appearance::Dark;
    }
    void gallery()
    {
        QFETCH(Appearance, appearance);
        // Set before the tab and the sheet are built, so both are created under the wanted
        // appearance; cleanup() lifts it again.
        Theme::setForcedAppearance(appearance);
        const QString suffix = appearance == Appearance::Dark ? u"dark"_s : u"light"_s;
        auto view = shownTab();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        // The pictures are for looking at: the test fails if one can't be saved, but compares it
        // with nothing. The suffix keeps the light and dark runs from overwriting each other.
        QVERIFY(view->grab().toImage().save(QDir(ZTL_GALLERY_DIR).filePath(u"workouts-tab-"_s + suffix + u".png"_s)));
        DuplicateSheet sheet(*context, view->controller().state().workouts.first());
        // expandedTo() takes the larger value per side: a hint of 400 x 350 would give 460 x 350.
        sheet.resize(sheet.sizeHint().expandedTo(QSize(460, 300)));
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        QVERIFY(sheet.grab().toImage().save(QDir(ZTL_GALLERY_DIR).filePath(u"duplicate-sheet-"_s + suffix + u".png"_s)));
    }
};

// Creates the application object that initTestCase() casts to QApplication and then runs the
// slots. The moc include after it is needed because the test class is declared in this source
// file.
QTEST_MAIN(TestTrainerWorkouts)
#include "tst_trainer_workouts.moc"
