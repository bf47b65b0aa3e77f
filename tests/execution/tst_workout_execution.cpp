// The execution screen against the local web service: the start order in Coach Mode, a tick
// with typed text, the rest and its log, untick, finish with its confirmation and the
// completed workout in the list; a screen closed while a request runs; the readers that turn
// typed text into numbers; the screens for a look by eye, light and dark.
#include "ui/button_keys.h"
#include "execution/execution_operations.h"
#include "session/session_logic.h"
#include "session/rest_popup_view.h"
#include "session/session_column.h"
#include "session/session_views.h"
#include "execution/workout_execution_view.h"
#include "platform/broadcasts.h"
#include "platform/clock.h"
#include "platform/haptics.h"
#include "platform_gui/local_notifications.h"
#include "services/rest_beep.h"
#include "services/rest_timer.h"
#include "support/app_fixture.h"
#include "support/permission_check.h"
#include "ui/alerts.h"
#include "ui/empty_state_view.h"
#include "ui/theme.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <QtTest>

using namespace ztl;

Q_DECLARE_METATYPE(ztl::Appearance)

namespace {

class CountingBeep final : public BeepPlayer {
public:
    void playBeep() override { ++count; }
    int count = 0;
};


// A set's row, once made: the rows follow the cards over a few turns of the loop.
SessionSetRow* rowOf(const WorkoutExecutionView& view, qint64 setID)
{
    SessionSetRow* row = nullptr;
    return QTest::qWaitFor([&] { return (row = view.column()->setRow(setID)) != nullptr; }) ? row : nullptr;
}

} // namespace

class TestWorkoutExecution : public test::AppTestCase {
    Q_OBJECT
    FakeLocalNotifications notifications;
    CountingBeep beep;
    CountingVibration vibration;
    FakeClock clock;

    void rest30()
    {
        clock.advance(30'000);
        rest->tick();
    }

    std::unique_ptr<WorkoutExecutionView> open(std::optional<qint64> coach = 201)
    {
        auto view = std::make_unique<WorkoutExecutionView>(*context, ExecutionInputs{501, "Piept + Triceps", coach, std::nullopt});
        view->resize(420, 800);
        view->show();
        return view;
    }

private slots:
    void init()
    {
        startApp();
        rest->setNotifications(notifications);
        rest->setBeepPlayer(beep);
        rest->setVibration(vibration);
        rest->setClock(clock);
        QVERIFY(fixture->signIn());
        server->clearRequests();
        Alerts::setResponder({});
    }
    void cleanup()
    {
        rest->stop(true);
        stopApp();
    }

    // Every appearance asks for the notification permission, which the rest's end needs.
    void asksForNotificationsEachTimeShown()
    {
        FakeLocalNotifications asked;
        Services services = test::withSwapped(*context, {.localNotifications = &asked});
        WorkoutExecutionView view(services, ExecutionInputs{501, "Piept + Triceps", 201, std::nullopt});
        view.resize(420, 800);
        test::checkAsksAtEachAppearance(view, asked);
        QTRY_VERIFY(view.controller().sets().session().has_value());
    }

    void coachModeStartOrder()
    {
        auto view = open();
        QTRY_VERIFY(view->controller().sets().session().has_value());
        const auto all = server->requests();
        QStringList actions;
        QList<dev::RecordedRequest> session;
        for (const auto& r : all) {
            if (r.action.startsWith("session_") || r.action.startsWith("shared_")) {
                actions.append(r.action);
                session.append(r);
            }
        }
        QCOMPARE(actions, (QStringList{"session_start", "session_get"}));
        QCOMPARE(session[0].json(), (QJsonObject{{"workout_id", 501}, {"coach_client_id", 201}}));
        QCOMPARE(session[1].queryValue("workout_id"), QString("501"));
        QCOMPARE(session[1].queryValue("coach_client_id"), QString("201"));
        QVERIFY(!view->controller().state().justResumed);
        QCOMPARE(view->findChild<SessionFinishToolbarButton*>()->isVisible(), false);
        // A second screen on the same workout resumes the open session.
        auto again = open();
        QTRY_VERIFY(again->controller().sets().session().has_value());
        QVERIFY(again->controller().state().justResumed);
    }

    // The blocks below the fold come right after the first paint: in the end every set has its
    // row, and the exercises are numbered in their order.
    void everySetGetsItsRow()
    {
        auto view = open();
        view->resize(420, 500);
        QTRY_VERIFY(view->controller().sets().session().has_value());
        const Session& session = *view->controller().sets().session();
        QTRY_COMPARE(view->findChildren<SessionSetRow*>().size(), qsizetype(session.totalSetCount()));
        const QList<SessionExercise> exercises = sortedExercises(session);
        QVERIFY(exercises.size() > 1);
        const auto headers = view->findChildren<SessionExerciseHeader*>();
        QCOMPARE(headers.size(), exercises.size());
        for (const SessionExercise& ex : exercises) {
            for (const SetResult& set : ex.setResults)
                QVERIFY(view->findChild<SessionSetRow*>("setRow_" + QString::number(set.id)));
        }
        // The last exercise's rows answer a tick like the first's.
        const SetResult last = exercises.last().setResults.first();
        QTest::mouseClick(view->findChild<SessionSetRow*>("setRow_" + QString::number(last.id))->tickButton(), Qt::LeftButton);
        QVERIFY(server->waitForRequests("set_complete"));
        QCOMPARE(server->requests("set_complete").first().json().value("set_id").toInteger(), last.id);
    }

    // Ticking and unticking a set leaves the rows below where they were, so the next tick is
    // where the pointer is.
    void aTickMovesNothingBelow()
    {
        auto view = open();
        QTRY_VERIFY(view->controller().sets().session().has_value());
        const SessionExercise first = sortedExercises(*view->controller().sets().session()).first();
        SessionSetRow* row = rowOf(*view, first.setResults.at(0).id);
        SessionSetRow* next = rowOf(*view, first.setResults.at(1).id);
        QVERIFY(row && next);
        QTRY_VERIFY(next->isVisible());
        const QPoint before = next->mapTo(view.get(), QPoint());
        QTest::mouseClick(row->tickButton(), Qt::LeftButton);
        QTRY_COMPARE(view->controller().sets().session()->completedSetCount(), 1);
        rest->stop(true);
        // The layout settles first: then nothing below has moved.
        QTest::qWait(20);
        QVERIFY(!row->repsField()->isVisible());
        QCOMPARE(next->mapTo(view.get(), QPoint()), before);
        QTest::mouseClick(row->tickButton(), Qt::LeftButton);
        QTRY_COMPARE(view->controller().sets().session()->completedSetCount(), 0);
        QTest::qWait(20);
        QCOMPARE(next->mapTo(view.get(), QPoint()), before);
    }

    void withoutCoachTheServiceRefusesAClientsWorkout()
    {
        auto view = open(std::nullopt);
        QTRY_VERIFY(view->controller().state().error.has_value());
        QVERIFY(server->requests("session_get").isEmpty());
        QVERIFY(view->findChild<EmptyStateView*>("errorView"));
    }

    void tickRestSkipUntickFinish()
    {
        auto view = open();
        QTRY_VERIFY(view->controller().sets().session().has_value());
        ExecutionController& c = view->controller();
        const SessionExercise first = sortedExercises(*c.sets().session()).first();
        const SetResult set1 = first.setResults.first();
        // Typed as typed: a comma and blanks around the weight, reps with a blank (unreadable).
        SessionSetRow* row = rowOf(*view, set1.id);
        QVERIFY(row);
        QTest::keyClicks(row->weightField(), " 62,5 ");
        QTest::keyClicks(row->repsField(), " 8");
        QCOMPARE(c.sets().input(set1.id), (SetInput{QString(" 8"), QString(" 62,5 ")}));
        QTest::mouseClick(row->tickButton(), Qt::LeftButton);
        QVERIFY(server->waitForRequests("set_complete"));
        const QJsonObject body = server->requests("set_complete").first().json();
        QCOMPARE(body, (QJsonObject{{"set_id", set1.id}, {"coach_client_id", 201}, {"actual_reps", 8}, {"actual_weight", 62.5}}));
        QTRY_VERIFY(rest->isRunning());
        QCOMPARE(rest->total(), 120);
        QCOMPARE(rest->currentExercise(), first.name.value_or(QString()));
        QVERIFY(view->restPopup()->isVisible());
        QVERIFY(view->findChild<SessionFinishToolbarButton*>()->isVisible());
        QCOMPARE(c.sets().session()->completedSetCount(), 1);
        QVERIFY(!c.sets().inputs().contains(set1.id));
        // Skip: the rest is logged without the client, with a fresh upper-case id.
        rest30();
        QCOMPARE(rest->remaining(), 90);
        QTest::mouseClick(view->restPopup()->skipButton(), Qt::LeftButton);
        QVERIFY(!rest->isRunning());
        QVERIFY(!view->restPopup()->isVisible());
        // The keyboard goes on with the next set, not with the cover that went (nowhere to see).
        const std::optional<NextSet> next = nextOpenSet(*c.sets().session());
        QVERIFY(next && next->set.id != set1.id);
        SessionSetRow* nextRow = rowOf(*view, next->set.id);
        QVERIFY(nextRow);
        QTRY_COMPARE(view->window()->focusWidget(), static_cast<QWidget*>(nextRow->weightField()));
        // Escape on a new rest dismisses it too, and so does Enter on "Sari peste", which has the
        // focus from the start.
        c.sets().startRest(60, "x");
        rest30();
        QTest::keyClick(view->restPopup(), Qt::Key_Escape);
        QVERIFY(!rest->isRunning());
        c.sets().startRest(60, "x");
        QTRY_VERIFY(view->restPopup()->isVisible());
        QCOMPARE(view->restPopup()->skipButton()->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        QVERIFY(view->restPopup()->skipButton()->hasFocus() || view->window()->focusWidget() == view->restPopup()->skipButton());
        installButtonKeys(*qobject_cast<QApplication*>(QCoreApplication::instance())); // as the application does
        QTest::keyClick(view->window()->focusWidget(), Qt::Key_Return);
        QVERIFY(!rest->isRunning());
        QCOMPARE(beep.count, 0);

        // Untick: recorded values come back as typed text.
        QTest::mouseClick(row->tickButton(), Qt::LeftButton);
        QVERIFY(server->waitForRequests("set_uncomplete"));
        QCOMPARE(server->requests("set_uncomplete").first().json(), (QJsonObject{{"set_id", set1.id}, {"coach_client_id", 201}}));
        QTRY_COMPARE(c.sets().input(set1.id), (SetInput{QString("8"), QString("62.5")}));
        QCOMPARE(c.sets().session()->completedSetCount(), 0);

        // Tick again with the texts, then finish with open sets: asks first.
        QTest::mouseClick(row->tickButton(), Qt::LeftButton);
        QTRY_COMPARE(c.sets().session()->completedSetCount(), 1);
        QTRY_VERIFY(rest->isRunning());
        rest30();
        QList<QString> asked;
        Alerts::setResponder([&](const QString& title, const QString&, const QList<AlertButton>& buttons) {
            asked.append(title);
            return buttons.size() > 1 ? 0 : 0;
        });
        int changedBroadcasts = 0;
        QObject observer;
        context->broadcasts.observe(broadcast::workoutsChanged, &observer, [&] { ++changedBroadcasts; });
        c.requestFinish();
        QTRY_VERIFY(c.state().finished);
        QCOMPARE(asked, QList<QString>{"Mai ai serii necompletate. Finalizezi oricum?"});
        QCOMPARE(changedBroadcasts, 1);
        // The running rest was stopped silently at finish.
        QVERIFY(!rest->isRunning());
        QVERIFY(server->waitForRequests("rest_log", 3));
        const auto logs = server->requests("rest_log");
        QCOMPARE(logs.size(), 3);
        QCOMPARE(c.state().pauseAccum, 90);
        static const QRegularExpression uuid("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
        QSet<QString> ids;
        for (const auto& log : logs) {
            const QJsonObject b = log.json();
            QVERIFY(!b.contains("coach_client_id"));
            QCOMPARE(b.value("session_id").toInteger(), c.sets().session()->id);
            QVERIFY(uuid.match(b.value("rest_id").toString()).hasMatch());
            ids.insert(b.value("rest_id").toString());
        }
        QCOMPARE(ids.size(), logs.size());
        QCOMPARE(server->requests("session_complete").first().json(),
                 (QJsonObject{{"session_id", c.sets().session()->id}, {"coach_client_id", 201}}));
        QVERIFY(view->findChild<SessionSummaryView*>());
        // The keyboard is on the summary's "Gata", and Tab keeps it there: on the finished screen
        // under it, Enter pressed the finish again.
        auto* summary = view->findChild<SessionSummaryView*>();
        auto* done = summary->findChild<QPushButton*>("summaryDone");
        QTRY_COMPARE(view->window()->focusWidget(), static_cast<QWidget*>(done));
        QTest::keyClick(done, Qt::Key_Tab);
        QVERIFY(summary->isAncestorOf(view->window()->focusWidget()));
        QTest::keyClick(view->window()->focusWidget(), Qt::Key_Backtab);
        QCOMPARE(view->window()->focusWidget(), static_cast<QWidget*>(done));

        // The workouts list shows it completed, with its volume.
        api->get<QList<Workout>>("workouts_list", {}, this, [&](Result<QList<Workout>> r) {
            QVERIFY(r.has_value());
            for (const Workout& w : *r) {
                if (w.id == 501) {
                    QCOMPARE(w.status, std::optional<QString>("COMPLETED"));
                    QCOMPARE(w.volume, std::optional<double>(62.5 * 8));
                    QVERIFY(w.totalSeconds.has_value());
                }
            }
            changedBroadcasts = -1;
        });
        QTRY_COMPARE(changedBroadcasts, -1);
    }

    void aTickThatMayHaveLandedIsReadBack_data()
    {
        QTest::addColumn<bool>("stored"); // the service made the tick, its answer never came in time
        QTest::newRow("stored, no answer in time") << true;
        QTest::newRow("refused by the service") << false;
    }
    // A tick whose answer never came may have been made: the alert says the service did not
    // answer, and the session is read back, so the set shows as the service has it. A tick
    // the service refused changes nothing and reads nothing.
    void aTickThatMayHaveLandedIsReadBack()
    {
        QFETCH(bool, stored);
        QStringList alerts;
        Alerts::setResponder([&](const QString&, const QString& message, const QList<AlertButton>&) {
            alerts.append(message);
            return 0;
        });
        auto view = open();
        QTRY_VERIFY(view->controller().sets().session().has_value());
        ExecutionController& c = view->controller();
        const SetResult set1 = sortedExercises(*c.sets().session()).first().setResults.first();
        api->setTimeouts(300, 300);
        if (stored) {
            dev::Fault late;
            late.delayMs = 1500;
            late.actsAtOnce = true;
            (*server)->addFault("set_complete", late);
        } else {
            (*server)->failNext("set_complete", 500, R"({"error":"Nu merge."})");
        }
        const qsizetype reads = server->requests("session_get").size();
        SessionSetRow* row = rowOf(*view, set1.id);
        QVERIFY(row);
        QTest::mouseClick(row->tickButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(alerts.size(), 1, 5000);
        QCOMPARE(alerts.first(), stored ? QStringLiteral("Serverul nu a răspuns la timp. Verifică conexiunea și încearcă din nou.")
                                        : QStringLiteral("Nu merge."));
        if (stored) {
            QVERIFY(server->waitForRequests("session_get", int(reads) + 1));
            QTRY_COMPARE(c.sets().session()->completedSetCount(), 1);
        } else {
            QTest::qWait(300);
            QCOMPARE(server->requests("session_get").size(), reads);
            QCOMPARE(c.sets().session()->completedSetCount(), 0);
        }
        QCOMPARE(server->requests("set_complete").size(), 1);
    }

    void restLogOutlivesTheScreen()
    {
        auto view = open();
        QTRY_VERIFY(view->controller().sets().session().has_value());
        const SetResult set1 = sortedExercises(*view->controller().sets().session()).first().setResults.first();
        view->controller().sets().completeSet(set1.id);
        QTRY_VERIFY(rest->isRunning());
        view.reset();
        rest30();
        rest->stop(true);
        QVERIFY(server->waitForRequests("rest_log"));
        QCOMPARE(server->requests("rest_log").first().json().value("seconds").toInt(), 30);
    }

    void closingWhileARequestRunsDropsTheReply()
    {
        (*server)->delayNext("session_get", 300);
        auto view = open();
        QVERIFY(server->waitForRequests("session_get"));
        view.reset();
        QTest::qWait(500);
        // Nothing ran into the closed screen (a crash or a sanitizer report would say so).
        (*server)->delayNext("set_complete", 300);
        auto second = open();
        QTRY_VERIFY(second->controller().sets().session().has_value());
        second->controller().sets().completeSet(sortedExercises(*second->controller().sets().session()).first().setResults.first().id);
        QVERIFY(server->waitForRequests("set_complete"));
        second.reset();
        QTest::qWait(500);
        QVERIFY(!rest->isRunning());
    }

    // A screen closed right after the first frame of a large session, while the rows near the
    // viewport still come in slices: only a bounded number was made, and nothing runs into the
    // closed screen.
    void closingWhileTheColumnBuilds()
    {
        auto view = open();
        QTRY_VERIFY(view->controller().sets().session().has_value());
        Session big = *view->controller().sets().session();
        const SessionExercise model = big.exercises->first();
        for (int e = 0; e < 500; ++e) {
            SessionExercise ex = model;
            ex.id = 100'000 + e;
            ex.exerciseOrder = 100 + e;
            for (SetResult& set : ex.setResults)
                set.id += 100'000 + 10 * e;
            big.exercises->append(ex);
        }
        view->controller().showSession(big);
        // The screen's rows come over a few turns, the top first.
        QTRY_VERIFY(view->column()->setRow(model.setResults.first().id));
        const int rows = view->column()->builtRows();
        QVERIFY(rows > 0);
        QVERIFY2(rows < 100, qPrintable(QString::number(rows)));
        QPointer<SessionSetRow> row = view->column()->setRow(model.setResults.first().id);
        view.reset();
        QVERIFY(!row);
        QTest::qWait(100);
    }

    // Screens for a look by eye, with the application's style sheet, light and dark: the fresh
    // screen and mid-workout in Coach Mode, the rest cover at 90 s and at 3 s, the summary (also
    // with the name section, as the free workout shows it).
    void gallery_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("light") << Appearance::Light << "light";
        QTest::newRow("dark") << Appearance::Dark << "dark";
    }
    void gallery()
    {
        QFETCH(Appearance, appearance);
        QFETCH(QString, suffix);
        QVERIFY(QDir().mkpath(ZTL_GALLERY_DIR));
        Theme::setForcedAppearance(appearance);
        Theme::applyTo(*qApp);
        const auto save = [&](QWidget& w, const QString& name) {
            QVERIFY(w.grab().save(QDir(ZTL_GALLERY_DIR).filePath(name + "-" + suffix + ".png")));
        };
        auto view = open();
        QTRY_VERIFY(view->controller().sets().session().has_value());
        const QList<SessionExercise> exercises = sortedExercises(*view->controller().sets().session());
        QTRY_COMPARE(view->column()->builtCards(), int(exercises.size()));
        save(*view, "execution-fresh");
        SessionSetRow* row = rowOf(*view, exercises.first().setResults.at(1).id);
        QVERIFY(row);
        QTest::keyClicks(row->weightField(), "62,5");
        QTest::keyClicks(row->repsField(), "8");
        for (const SetResult& set : {exercises.first().setResults.first(), exercises.first().setResults.at(1)}) {
            const qint64 before = view->controller().sets().session()->completedSetCount();
            view->controller().sets().completeSet(set.id);
            QTRY_COMPARE(view->controller().sets().session()->completedSetCount(), before + 1);
            QTRY_VERIFY(rest->isRunning());
            rest->stop(true);
        }
        QTRY_VERIFY(!view->restPopup()->isVisible());
        save(*view, "execution-mid");
        rest->start(90, "Împins la piept", true);
        QTRY_VERIFY(view->restPopup()->isVisible() && view->restPopup()->ringSettled());
        save(*view, "rest-90");
        clock.advance(87'000);
        rest->tick();
        QTRY_VERIFY(view->restPopup()->ringSettled());
        save(*view, "rest-3");
        rest->stop(true);
        view->controller().finish();
        QTRY_VERIFY(view->controller().state().finished);
        QTRY_VERIFY(view->findChild<SessionSummaryView*>() && view->findChild<SessionSummaryView*>()->isVisible());
        save(*view, "summary");
        // The summary as the free workout shows it, with its name section.
        SessionSummaryView named(view->controller().sets().session(), 2700, 40, std::nullopt);
        named.showNameSection(QString("Antrenament liber"), [](const QString&, std::function<void(bool)>) {});
        named.resize(420, 800);
        named.show();
        QVERIFY(QTest::qWaitForWindowExposed(&named));
        save(named, "summary-named");
        Theme::setForcedAppearance(std::nullopt);
    }

    // --- Readers of typed text ---

    void completionFromText_data()
    {
        QTest::addColumn<QString>("reps");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QJsonObject>("body");
        const QJsonObject targets{{"set_id", 1}, {"actual_reps", 10}, {"actual_weight", 40}};
        QTest::newRow("nothing typed: targets") << QString() << QString() << targets;
        QTest::newRow("comma") << "8" << "62,5" << QJsonObject{{"set_id", 1}, {"actual_reps", 8}, {"actual_weight", 62.5}};
        QTest::newRow("blanks around weight") << "+8" << " 62.5\t" << QJsonObject{{"set_id", 1}, {"actual_reps", 8}, {"actual_weight", 62.5}};
        QTest::newRow("reps with a blank") << " 8" << "0" << QJsonObject{{"set_id", 1}, {"actual_reps", 10}, {"actual_weight", 0}};
        QTest::newRow("nan") << "nan" << "nan" << targets;
        QTest::newRow("inf") << "inf" << "inf" << targets;
        QTest::newRow("1e999") << "1e999" << "1e999" << targets;
    }
    void completionFromText()
    {
        QFETCH(QString, reps);
        QFETCH(QString, weight);
        QFETCH(QJsonObject, body);
        SetResult set;
        set.id = 1;
        set.targetReps = 10;
        set.targetWeight = QString("40.00");
        const auto c = execution::completionFor(set, reps.isNull() ? std::nullopt : std::optional<QString>(reps),
                                                weight.isNull() ? std::nullopt : std::optional<QString>(weight));
        QCOMPARE(execution::setCompleteBody(c, std::nullopt), body);
    }

    // The free workout's ticks ignore every Unicode space separator and tab around a typed
    // weight, guided execution only spaces and tabs; a line break is never a blank.
    void typedWeightBlanks_data()
    {
        QTest::addColumn<QString>("weight");
        QTest::addColumn<double>("spacesAndTabs"); // -1: the target's 40 is sent
        QTest::addColumn<double>("spaceSeparators");
        QTest::newRow("space and tab") << " 62,5\t" << 62.5 << 62.5;
        QTest::newRow("no-break space") << "\u00a062,5\u00a0" << -1.0 << 62.5;
        QTest::newRow("narrow no-break space") << "62.5\u202f" << -1.0 << 62.5;
        QTest::newRow("em and ideographic spaces") << "\u200362.5\u3000" << -1.0 << 62.5;
        QTest::newRow("line break") << "62.5\n" << -1.0 << -1.0;
        QTest::newRow("blank inside") << "62\u00a0.5" << -1.0 << -1.0;
        QTest::newRow("only blanks") << "\u00a0\t " << -1.0 << -1.0;
    }
    void typedWeightBlanks()
    {
        QFETCH(QString, weight);
        SetResult set;
        set.id = 1;
        set.targetWeight = QString("40");
        const auto sent = [&](Blanks blanks) {
            const auto w = execution::completionFor(set, std::nullopt, weight, blanks).weight;
            return w == 40.0 ? -1.0 : w.value_or(-2.0);
        };
        QTEST(sent(Blanks::SpacesAndTabs), "spacesAndTabs");
        QTEST(sent(Blanks::SpaceSeparators), "spaceSeparators");
    }

    void nonFiniteTargetIsNoValue()
    {
        SetResult set;
        set.id = 3;
        set.targetWeight = QString("inf");
        const auto c = execution::completionFor(set, std::nullopt, std::nullopt);
        QCOMPARE(execution::setCompleteBody(c, std::nullopt), (QJsonObject{{"set_id", 3}}));
        SessionExercise ex;
        ex.hasWeight = true;
        set.targetReps = 10;
        QCOMPARE(targetSummary(set, ex), QString("țintă × 10"));
    }
};

QTEST_MAIN(TestWorkoutExecution)
#include "tst_workout_execution.moc"
