// The home tab on screen against the local web service: the solo home's pieces, the bell and
// the progress link's broadcasts, the key figures' destinations, the week card's steps, the
// repeat that opens the copy's execution and the alert of a failed one, and the client home
// with its timeline toggle. A gallery keeps pictures of the screens, light and dark.
#include "api/auth_store.h"
#include "execution/execution_inputs.h"
#include "home/dashboard_view.h"
#include "home/home_pieces.h"
#include "home/solo_screens.h"
#include "home/solo_week_card.h"
#include "platform/broadcasts.h"
#include "platform/clock.h"
#include "platform/preference_keys.h"
#include "progress/progress_inputs.h"
#include "support/app_fixture.h"
#include "support/fake_destination.h"
#include "support/past_the_edge.h"
#include "support/refresh_check.h"
#include "support/screen_reader.h"
#include "ui/alerts.h"
#include "ui/busy_indicator.h"
#include "ui/cached_image.h"
#include "ui/icons.h"
#include "ui/navigation_stack.h"
#include "ui/refresh_button.h"
#include "ui/theme.h"
#include "ui/two_lines.h"
#include "workouts/workouts_inputs.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace ztl;
using namespace Qt::StringLiterals;

// A finished workout of today, "Spate".
static Workout doneToday()
{
    Workout done;
    done.id = 42;
    done.title = u"Spate"_s;
    done.status = u"COMPLETED"_s;
    done.workoutDate = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
    return done;
}

class TestDashboardView : public test::AppTestCase {
    Q_OBJECT

    std::unique_ptr<DashboardView> shownHome()
    {
        auto home = std::make_unique<DashboardView>(*context);
        home->resize(420, 900);
        home->show();
        return home;
    }
    // The next dashboard reply is the service's with its first finished workout renamed.
    void renameNextCompleted()
    {
        std::optional<Result<QByteArray>> reply;
        api->request(Method::Get, u"dashboard"_s, {}, std::nullopt, this, [&](Result<QByteArray> r) { reply = r; });
        QTRY_VERIFY(reply);
        QVERIFY(reply->has_value());
        QJsonObject dashboard = QJsonDocument::fromJson(**reply).object();
        QJsonArray completed = dashboard.value(u"completed"_s).toArray();
        QVERIFY(!completed.isEmpty());
        QJsonObject first = completed.first().toObject();
        first.insert(u"title"_s, first.value(u"title"_s).toString() + u" (nou)"_s);
        completed.replace(0, first);
        dashboard.insert(u"completed"_s, completed);
        (*server)->failNext(u"dashboard"_s, 200, QJsonDocument(dashboard).toJson(QJsonDocument::Compact));
    }
    static bool loaded(DashboardView& home)
    {
        return home.controller().state().phase != LoadPhase::Loading && home.findChild<QWidget*>(u"homeContent"_s);
    }
    void personal(bool on)
    {
        bool done = false;
        auth->setPersonalMode(on, this, [&](auto&&...) { done = true; });
        QVERIFY(QTest::qWaitFor([&] { return done; }, 5000));
    }

private slots:
    void initTestCase()
    {
        Theme::applyTo(*qobject_cast<QApplication*>(QCoreApplication::instance()));
        test::startScreenReader();
    }
    void init()
    {
        startApp();
        prefs->set(prefs::appLanguage, u"ro"_s);
        QVERIFY(fixture->signIn());
    }
    void cleanup()
    {
        Alerts::setResponder({});
        stopApp();
    }

    // One request of each kind per appearance; the solo home's pieces; the bell and the link
    // post their broadcasts.
    void soloHome()
    {
        personal(true);
        server->clearRequests();
        auto home = shownHome();
        QSignalSpy ended(&home->controller(), &ztl::home::DashboardController::loadEnded);
        QTRY_VERIFY(loaded(*home));
        QTRY_COMPARE(ended.size(), 1);
        QTest::qWait(300);
        QCOMPARE(ended.size(), 1);
        for (const QString& action : {u"dashboard"_s, u"progress_data"_s, u"workouts_list"_s, u"notifications_list"_s})
            QVERIFY2(server->requests(action).size() == 1, qPrintable(action + u": "_s + QString::number(server->requests(action).size())));
        QVERIFY(home->findChild<QWidget*>(u"soloBanner"_s));
        QVERIFY(home->findChild<QWidget*>(u"soloSection"_s));
        QVERIFY(home->findChild<home::SoloWeekCard*>());
        QCOMPARE(home->findChild<QWidget*>(u"kpiRow"_s)->findChildren<QLabel*>(u"kpiValue"_s).size(), 4);
        auto* bell = home->findChild<QToolButton*>(u"bell"_s);
        QTRY_COMPARE(bell->accessibleName(), u"Notificări, 5 necitite"_s);

        QStringList posted;
        context->broadcasts.observe(broadcast::goToNotifications, this, [&] { posted.append(u"bell"_s); });
        context->broadcasts.observe(broadcast::goToProgress, this, [&] { posted.append(u"progress"_s); });
        bell->click();
        home->findChild<QPushButton*>(u"seeProgress"_s)->click();
        QCOMPARE(posted, (QStringList{u"bell"_s, u"progress"_s}));

        // Tab walks from the bell into the rebuilt content, top to bottom.
        home->activateWindow();
        bell->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(bell->hasFocus());
        QTest::keyClick(bell, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), home->findChild<QWidget*>(u"startFreeWorkout"_s));
    }

    void soloDestinations()
    {
        personal(true);
        test::FakeDestination<MeasurementDetailInputs> weight(context->navigator);
        test::FakeDestination<WorkoutsListInputs> history(context->navigator);
        auto home = shownHome();
        QTRY_VERIFY(loaded(*home));
        home->openSoloDestination(SoloHomeDest::Weight);
        QCOMPARE(weight.asked.size(), 1);
        QCOMPARE(weight.asked.first().metric.id, u"weight"_s);
        QVERIFY(!weight.asked.first().metric.entries.isEmpty());
        // Each change of the weight screen loads the home again.
        const qsizetype loads = server->requests(u"dashboard"_s).size();
        weight.asked.first().changed();
        QTRY_COMPARE(server->requests(u"dashboard"_s).size(), loads + 1);

        home->openSoloDestination(SoloHomeDest::History);
        QCOMPARE(history.asked.size(), 1);
        QVERIFY(history.asked.first().flags.historyOnly && !history.asked.first().flags.trainerOnly);

        home->openSoloDestination(SoloHomeDest::Volume);
        QVERIFY(qobject_cast<home::SoloVolumeView*>(home->stack().top()));
        QVERIFY(!home->stack().top()->findChildren<QPushButton*>(u"volumeWorkout"_s).isEmpty());
        home->stack().pop();
        home->openSoloDestination(SoloHomeDest::Kcal);
        QVERIFY(qobject_cast<home::SoloKcalView*>(home->stack().top()));
        QVERIFY(!home->stack().top()->findChildren<QWidget*>(u"kcalDay"_s).isEmpty());
    }

    // A key figure with room beside its unit is shown whole, at its own font, in a tile of a
    // 420 px window; only a figure wider than the tile shrinks and then ends in "…".
    void figureWithRoomShowsWhole_data()
    {
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("whole");
        QTest::newRow("weight") << u"81.3"_s << u"kg"_s << true;
        QTest::newRow("tonnes") << u"10.5"_s << u"t"_s << true;
        QTest::newRow("eleven digits") << u"99999999999"_s << u"kg"_s << false;
    }
    void figureWithRoomShowsWhole()
    {
        QFETCH(QString, figure);
        QFETCH(QString, unit);
        QFETCH(bool, whole);
        QWidget tile;
        tile.setFixedWidth(89);
        auto* v = new QVBoxLayout(&tile);
        v->setContentsMargins(9, 9, 9, 9);
        auto* row = new QHBoxLayout;
        row->setSpacing(2);
        auto* value = new home::FittedFigure(figure, Theme::font(TextStyle::Headline, QFont::Bold), &tile);
        row->addWidget(value);
        row->addWidget(new QLabel(unit, &tile), 0, Qt::AlignBottom);
        row->addStretch(1);
        v->addLayout(row);
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        test::settleLayouts();
        QCOMPARE(value->text() == figure, whole);
        QCOMPARE(value->font().pixelSize() == Theme::font(TextStyle::Headline, QFont::Bold).pixelSize(), whole);
        QVERIFY(value->fontMetrics().horizontalAdvance(value->text()) <= value->contentsRect().width());
    }

    // A weight of 99999999999 kg after 80 kg, or back: each key figure and its change stay
    // inside their tile at 420 px, shrunk or elided, never over the neighbour's; a screen reader
    // still gets them whole.
    void keyFiguresFitTheirTiles_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("figure");
        QTest::newRow("usual") << u"80"_s << u"81.5"_s << u"81.5"_s;
        QTest::newRow("up to 1e11") << u"80"_s << u"99999999999"_s << u"99999999999"_s;
        QTest::newRow("down from 1e11") << u"99999999999"_s << u"80"_s << u"80"_s;
    }
    void keyFiguresFitTheirTiles()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, figure);
        personal(true);
        (*server)->failNext(u"progress_data"_s, 200,
                            u"{\"chart_weights\":[{\"d\":\"2024-04-01\",\"w\":\"%1\"},{\"d\":\"2024-04-08\",\"w\":\"%2\"}]}"_s
                                .arg(before, after)
                                .toUtf8());
        auto home = shownHome();
        QTRY_VERIFY(loaded(*home));
        QWidget* weight = nullptr;
        QTRY_VERIFY((weight = home->findChild<QWidget*>(u"weightTile"_s)));
        test::settleLayouts();
        for (auto* tile : home->findChild<QWidget*>(u"kpiRow"_s)->findChildren<QWidget*>(QRegularExpression(u"Tile$"_s))) {
            const QStringList faults = test::pastTheEdge(*tile);
            QVERIFY2(faults.isEmpty(), qPrintable(tile->objectName() + u":\n"_s + faults.join(u'\n')));
        }
        const QString read = QAccessible::queryAccessibleInterface(weight)->text(QAccessible::Name);
        QVERIFY2(read.startsWith(u"Greutate, "_s + figure + u", kg"_s), qPrintable(read));
    }

    // "Repetă azi" copies the workout and opens the copy's execution; a failed copy says so.
    void repeatFromTheWeekCard()
    {
        personal(true);
        test::FakeDestination<ExecutionInputs> execution(context->navigator);
        auto home = shownHome();
        QTRY_VERIFY(loaded(*home));
        auto* card = home->findChild<home::SoloWeekCard*>();
        // Back to a week with a finished workout.
        for (int i = 0; i < 60 && card->findChildren<QPushButton*>(u"repeatToday"_s).isEmpty(); ++i)
            card->showPreviousWeek();
        auto repeats = card->findChildren<QPushButton*>(u"repeatToday"_s);
        QVERIFY(!repeats.isEmpty());
        // Beside the button in a narrow window the workout's texts are elided, not cut at the edge.
        home->resize(330, 900);
        QTest::qWait(20);
        for (auto* link : card->findChildren<QPushButton*>(u"weekWorkout"_s)) {
            for (auto* label : link->findChildren<QLabel*>())
                QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), qPrintable(label->text()));
        }
        // The wait may have let the card build its rows again.
        repeats = card->findChildren<QPushButton*>(u"repeatToday"_s);
        QVERIFY(!repeats.isEmpty());
        repeats.first()->click();
        QTRY_COMPARE(execution.asked.size(), 1);
        const auto copies = server->requests(u"workout_duplicate"_s);
        QCOMPARE(copies.size(), 1);
        QVERIFY(execution.asked.first().workoutID != copies.first().json().value(u"workout_id"_s).toInteger());
        QVERIFY(!execution.asked.first().coachClientID);

        QStringList alerts;
        Alerts::setResponder([&](const QString& title, const QString& message, const QList<AlertButton>&) {
            alerts.append(title + u": "_s + message);
            return 0;
        });
        (*server)->failNext(u"workout_duplicate"_s, 500, R"({"error":"Nu merge."})");
        QTRY_VERIFY(!card->findChildren<QPushButton*>(u"repeatToday"_s).isEmpty());
        QTRY_VERIFY(card->findChildren<QPushButton*>(u"repeatToday"_s).first()->isEnabled());
        card->findChildren<QPushButton*>(u"repeatToday"_s).first()->click();
        QTRY_COMPARE(alerts, QStringList{u"Eroare: Nu merge."_s});
        QCOMPARE(execution.asked.size(), 1);
        QTRY_VERIFY(!home->controller().state().repeatError);
    }

    // Back on the home from a screen its own stack pushed is an appearance: the home loads.
    void backAtTheHomeLoadsIt()
    {
        auto home = shownHome();
        QTRY_VERIFY(loaded(*home));
        auto* pushed = new QLabel(u"pushed"_s);
        home->stack().push(pushed, u"Ecran"_s);
        QTRY_VERIFY(home->controller().state().phase != LoadPhase::Loading);
        server->clearRequests();
        home->stack().pop();
        QVERIFY(server->waitForRequests(u"dashboard"_s));
    }

    // The home's second load hands the card the same workouts between the press and the
    // release of a click, and the click's own handler hands them again with the copy in
    // flight: the row and its button stay, the click lands once.
    void aClickSurvivesTheCardsNewInputs()
    {
        home::SoloWeekCard card(Clock::system());
        const Workout done = doneToday();
        card.setInputs({done}, std::nullopt, true);
        card.resize(420, 300);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QPointer<QPushButton> repeat = card.findChild<QPushButton*>(u"repeatToday"_s);
        QVERIFY(repeat);
        int asked = 0;
        connect(&card, &home::SoloWeekCard::repeatRequested, this, [&](const Workout& w) {
            ++asked;
            QCOMPARE(w.id, 42);
            card.setInputs({done}, w.id, true); // the controller's busy mark, inside the click
        });
        QTest::mousePress(repeat, Qt::LeftButton);
        card.setInputs({done}, std::nullopt, true);
        QVERIFY(repeat);
        QTest::mouseRelease(repeat, Qt::LeftButton);
        QCOMPARE(asked, 1);
        QVERIFY(repeat);
        QVERIFY(!repeat->isEnabled());
        // The repeated workout's button spins where its icon was, beside the same text.
        QCOMPARE(repeat->text(), u"Repetă azi"_s);
        QVERIFY(repeat->findChild<ButtonSpinner*>()->isBusy());
        const QImage frame = repeat->icon().pixmap(16).toImage();
        QTRY_VERIFY(repeat->icon().pixmap(16).toImage() != frame);
        // Other workouts do build new rows; the old ones go after the event that asked.
        Workout other = done;
        other.id = 43;
        card.setInputs({other}, std::nullopt, true);
        QCOMPARE(card.findChildren<QPushButton*>(u"repeatToday"_s).size(), 2);
        QTRY_COMPARE(card.findChildren<QPushButton*>(u"repeatToday"_s).size(), 1);
        QVERIFY(!repeat);
    }

    // A day pressed in the week says that it is shown and what shows below: its workouts, or
    // that it has none. (On a Monday both are today.)
    void aDayPressedSaysWhatItShows()
    {
        const QDate today = QDate::currentDate();
        home::SoloWeekCard card(Clock::system());
        card.setInputs({doneToday()}, std::nullopt, true);
        card.resize(420, 400);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        // The empty day first: the day with the workout then builds its rows anew.
        for (const int day : {0, today.dayOfWeek() - 1, 0, today.dayOfWeek() - 1}) {
            auto* cell = card.findChild<QAbstractButton*>(u"day"_s + QString::number(day));
            QVERIFY(cell && cell->isEnabled());
            const qsizetype from = test::heardEvents().size();
            cell->click();
            const QString expected = day == today.dayOfWeek() - 1 ? u"Ziua afișată. Spate"_s
                                                                  : u"Ziua afișată. Niciun antrenament în această zi."_s;
            const QStringList said = test::announcements(from);
            QCOMPARE(said.size(), 1);
            QVERIFY2(said.first().startsWith(expected), qPrintable(said.first()));
        }
    }

    // The home reloaded (its button, F5) after finished workouts were renamed: the week card
    // draws the titles of the new reply.
    void reloadedHomeDrawsNewTitles()
    {
        personal(true);
        auto home = shownHome();
        QTRY_VERIFY(loaded(*home));
        auto* card = home->findChild<home::SoloWeekCard*>();
        QVERIFY(card);
        const auto shown = [&card] {
            QStringList texts;
            for (auto* link : card->findChildren<QPushButton*>(u"weekWorkout"_s)) {
                for (auto* label : link->findChildren<TwoLineLabel*>())
                    texts.append(label->fullText());
            }
            return texts;
        };
        for (int i = 0; i < 60 && shown().isEmpty(); ++i)
            card->showPreviousWeek();
        QVERIFY(!shown().isEmpty());
        const QString before = shown().first();

        std::optional<Result<QByteArray>> list;
        api->request(Method::Get, u"workouts_list"_s, {}, std::nullopt, this, [&](Result<QByteArray> r) { list = r; });
        QTRY_VERIFY(list);
        QVERIFY(list->has_value());
        QJsonArray renamed;
        for (const QJsonValue& v : QJsonDocument::fromJson(**list).array()) {
            QJsonObject w = v.toObject();
            w.insert(u"title"_s, w.value(u"title"_s).toString() + u" (nou)"_s);
            renamed.append(w);
        }
        (*server)->failNext(u"workouts_list"_s, 200, QJsonDocument(renamed).toJson(QJsonDocument::Compact));
        const qsizetype loads = server->requests(u"workouts_list"_s).size();
        home->findChild<RefreshButton*>(u"refreshButton"_s)->click();
        QVERIFY(server->waitForRequests(u"workouts_list"_s, int(loads) + 1));
        QTRY_VERIFY2(!shown().isEmpty() && shown().first() == before + u" (nou)"_s, qPrintable(shown().join(u'|')));
    }

    // A finished workout renamed since the last load: the next load's title is drawn, though
    // under Workout's own equality (id, status, duration, volume, lines) it is the same.
    void weekCardDrawsTheNewTitle()
    {
        home::SoloWeekCard card(Clock::system());
        Workout done;
        done.id = 42;
        done.title = u"Antrenament liber"_s;
        done.status = u"COMPLETED"_s;
        done.isFree = true;
        done.workoutDate = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
        card.setInputs({done}, std::nullopt, true);
        card.resize(420, 300);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        const auto shown = [&card] {
            QStringList texts;
            for (auto* link : card.findChildren<QPushButton*>(u"weekWorkout"_s)) {
                for (auto* label : link->findChildren<TwoLineLabel*>())
                    texts.append(label->fullText());
            }
            return texts.join(u'|');
        };
        QVERIFY2(shown().contains(u"Antrenament liber"_s), qPrintable(shown()));
        done.title = u"Spate și umeri"_s;
        card.setInputs({done}, std::nullopt, true);
        QTRY_VERIFY2(shown().contains(u"Spate și umeri"_s) && !shown().contains(u"Antrenament liber"_s), qPrintable(shown()));
    }

    // The week and today are the clock's at each draw: past midnight the new day can be
    // picked, past Sunday the new week shows, without last week's workout.
    void weekCardFollowsTheClock()
    {
        FakeClock clock(QDateTime(QDate(2024, 5, 1), QTime(23, 59))); // a Wednesday
        home::SoloWeekCard card(clock);
        Workout done;
        done.id = 7;
        done.status = u"COMPLETED"_s;
        done.workoutDate = u"2024-05-05"_s; // that week's Sunday
        card.setInputs({done}, std::nullopt, true);
        card.resize(420, 300);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        const auto enabledDays = [&card] {
            QList<bool> on;
            for (int i = 0; i < 7; ++i)
                on.append(card.findChild<QToolButton*>(u"day"_s + QString::number(i))->isEnabled());
            return on;
        };
        const auto summary = [&card] { return card.findChild<QLabel*>(u"weekSummary"_s)->text(); };
        QCOMPARE(enabledDays(), (QList<bool>{true, true, true, false, false, false, false}));

        clock.setNow(QDateTime(QDate(2024, 5, 2), QTime(0, 1)));
        card.update();
        QTRY_COMPARE(enabledDays(), (QList<bool>{true, true, true, true, false, false, false}));
        QCOMPARE(summary(), u"1 antrenament finalizat"_s);

        clock.setNow(QDateTime(QDate(2024, 5, 6), QTime(0, 1)));
        card.update();
        QTRY_COMPARE(enabledDays(), (QList<bool>{true, false, false, false, false, false, false}));
        QCOMPARE(summary(), u"Niciun antrenament în această săptămână."_s);
        QCOMPARE(card.findChild<QLabel*>(u"weekTitle"_s)->text(), u"Săptămâna asta"_s);
        card.showPreviousWeek();
        QCOMPARE(summary(), u"1 antrenament finalizat"_s);
        QCOMPARE(card.findChild<QLabel*>(u"weekTitle"_s)->text(), u"Săptămâna trecută"_s);
    }

    // A reply that comes between the press and the release of a click on the home waits for
    // the release: the pressed button is still there and takes the click, and the home is
    // built anew after it. A rebuild keeps the keyboard on the same control.
    void aReplyDuringAClickWaitsForItsRelease()
    {
        auto home = shownHome();
        QTRY_VERIFY(loaded(*home));
        QTRY_VERIFY(home->controller().state().phase != LoadPhase::Loading);
        QPointer<QPushButton> toggle = home->findChild<QPushButton*>(u"completedToggle"_s);
        QVERIFY(toggle);
        QPointer<QWidget> content = home->findChild<QWidget*>(u"homeContent"_s);
        QTest::mousePress(toggle, Qt::LeftButton);
        QVERIFY(QGuiApplication::mouseButtons() & Qt::LeftButton);
        server->clearRequests();
        home->controller().load();
        QVERIFY(server->waitForRequests(u"dashboard"_s));
        QTRY_VERIFY(!server->requests(u"progress_data"_s).isEmpty());
        QTest::qWait(100);
        QVERIFY(toggle);
        QCOMPARE(home->findChild<QWidget*>(u"homeContent"_s), content.data());
        QTest::mouseRelease(toggle, Qt::LeftButton);
        QTRY_VERIFY(!content);
        QTRY_VERIFY(home->findChild<QPushButton*>(u"completedToggle"_s)->text().endsWith(u"▲"_s));

        toggle = home->findChild<QPushButton*>(u"completedToggle"_s);
        toggle->setFocus(Qt::TabFocusReason);
        content = home->findChild<QWidget*>(u"homeContent"_s);
        // A load that brings something new: a finished workout renamed.
        renameNextCompleted();
        home->controller().load();
        QTRY_VERIFY(!content);
        auto* now = qobject_cast<QPushButton*>(QApplication::focusWidget());
        QVERIFY(now);
        QCOMPARE(now->objectName(), u"completedToggle"_s);
        QVERIFY(home->isAncestorOf(now));
    }

    // A load is built once, as its last reply came, and only when it brought something new:
    // every widget built tells a screen reader of itself, every one replaced of its going.
    void aLoadBuildsOnceWhatChanged()
    {
        auto home = shownHome();
        QTRY_VERIFY(loaded(*home));
        QPointer<QWidget> content = home->findChild<QWidget*>(u"homeContent"_s);
        QVERIFY(content);
        int built = 0;
        const auto count = [&] {
            if (QWidget* now = home->findChild<QWidget*>(u"homeContent"_s); now && now != content) {
                ++built;
                content = now;
            }
        };
        QSignalSpy ended(&home->controller(), &ztl::home::DashboardController::loadEnded);
        connect(&home->controller(), &ztl::home::DashboardController::changed, this, count);
        home->controller().load();
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(built, 0);
        renameNextCompleted();
        home->controller().load();
        QTRY_COMPARE(ended.size(), 2);
        count();
        QCOMPARE(built, 1);
    }

    // A trainer outside personal mode sees the client home: no bell, the summary, the
    // timeline whose completed section opens with its toggle.
    void clientHome()
    {
        auto home = shownHome();
        QTRY_VERIFY(loaded(*home));
        QVERIFY(!home->findChild<QToolButton*>(u"bell"_s)->isVisible());
        QVERIFY(home->findChild<QWidget*>(u"greetingHero"_s));
        QVERIFY(home->findChild<QWidget*>(u"progressSummary"_s));
        QVERIFY(server->requests(u"notifications_list"_s).isEmpty());
        auto* toggle = home->findChild<QPushButton*>(u"completedToggle"_s);
        QVERIFY(toggle);
        QVERIFY(toggle->text().endsWith(u"▼"_s));
        const qsizetype sections = home->findChildren<QWidget*>(u"timelineSection"_s).size();
        toggle->click();
        QTRY_VERIFY(home->findChild<QPushButton*>(u"completedToggle"_s)->text().endsWith(u"▲"_s));
        QCOMPARE(home->findChildren<QWidget*>(u"timelineSection"_s).size(), sections + 1);
    }

    // The trainer's message comes under its label, which carries its symbol; its date is the
    // faintest line of the card.
    void coachNoteHasItsSymbol()
    {
        (*server)->failNext(u"dashboard"_s, 200, R"({"coach_note":{"content":"Pauze scurte azi.","created_at":"2024-05-01 10:00:00"}})");
        auto home = shownHome();
        QTRY_VERIFY(loaded(*home));
        QTRY_VERIFY(home->findChild<QWidget*>(u"coachNote"_s));
        auto* symbol = home->findChild<QWidget*>(u"coachNote"_s)->findChild<QLabel*>(u"coachNoteSymbol"_s);
        QVERIFY(symbol);
        const QPixmap expected = Icons::pixmap(u"bubble.left.fill", themeColor(ThemeColor::TextSecondary), 12, symbol->devicePixelRatioF());
        QCOMPARE(symbol->pixmap().toImage(), expected.toImage());
        auto* date = home->findChild<QWidget*>(u"coachNote"_s)->findChild<QLabel*>(u"coachNoteDate"_s);
        QVERIFY(date);
        // The secondary colour, fainter.
        const QColor shown = date->palette().color(date->foregroundRole());
        QCOMPARE(shown.rgb(), Color::ztlTextSecondary().rgb());
        QVERIFY2(shown.alphaF() < 0.9f, qPrintable(shown.name(QColor::HexArgb)));
    }

    void reloadsByItsButtonAndF5()
    {
        auto home = shownHome();
        QTRY_VERIFY(loaded(*home));
        test::checkRefresh(*home, *server, u"dashboard"_s);
        QVERIFY(loaded(*home));
    }

    // The greeting's block shows the service's picture once it has loaded, and keeps the
    // gradient while it loads and when it cannot.
    void heroPicture_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("loaded") << false;
        QTest::newRow("not found") << true;
    }
    void heroPicture()
    {
        QFETCH(bool, fails);
        if (fails)
            (*server)->failNext(u"/uploads/hero/home.jpg"_s, 404, {}, 100);
        auto home = shownHome();
        QTRY_VERIFY(loaded(*home));
        // The home is built anew for each of its loads: the block on screen at the end.
        const auto hero = [&home] { return home->findChild<home::HeroBackdrop*>(u"greetingHero"_s); };
        QVERIFY(hero() && hero()->picture());
        QCOMPARE(hero()->picture()->url(), std::optional<QUrl>(api->baseURL() + u"/uploads/hero/home.jpg"_s));
        QTRY_VERIFY_WITH_TIMEOUT(!server->requests(u"/uploads/hero/home.jpg"_s).isEmpty() && !hero()->picture()->isLoading()
                                     && hero()->picture()->currentImage().isNull() == fails,
                                 5000);
        const QColor top = hero()->grab().toImage().pixelColor(hero()->width() / 2, 12);
        QCOMPARE(top.red() > top.blue(), !fails);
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
        Theme::setForcedAppearance(appearance);
        QVERIFY(QDir().mkpath(ZTL_GALLERY_DIR));
        const QString suffix = appearance == Appearance::Dark ? u"-dark.png"_s : u"-light.png"_s;
        const auto save = [&](QWidget& w, const QString& name) {
            QTest::qWait(150);
            QVERIFY(w.grab().toImage().save(QDir(ZTL_GALLERY_DIR).filePath(name + suffix)));
        };
        {
            auto home = shownHome();
            QTRY_VERIFY(loaded(*home));
            home->resize(420, 1500);
            save(*home, u"client-home"_s);
        }
        personal(true);
        auto home = shownHome();
        QTRY_VERIFY(loaded(*home));
        home->resize(420, 1300);
        save(*home, u"solo-home"_s);
        home->resize(420, 900);
        home->openSoloDestination(SoloHomeDest::Volume);
        save(*home, u"solo-volume"_s);
        home->stack().pop();
        home->openSoloDestination(SoloHomeDest::Kcal);
        save(*home, u"solo-kcal"_s);
        Theme::setForcedAppearance(std::nullopt);
    }
};

QTEST_MAIN(TestDashboardView)
#include "tst_dashboard_view.moc"
