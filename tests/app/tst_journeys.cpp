// The user's journeys through the assembled application (the real root view, every screen
// registered as the application registers them) against the local web service, driven only
// through the window: a click on what can be seen, a key to the focused widget. After each step
// the screen on top, its texts, the keyboard's place and what the web service received are
// checked; each journey runs by mouse and by keyboard alone, at 420 px and at a full screen.
#include "api/language_bundle.h"
#include "api/stored_credentials.h"
#include "app/root_view.h"
#include "app/zentrel_app.h"
#include "journey_driver.h"
#include "models/workout.h"
#include "platform/preference_keys.h"
#include "platform/secret_store.h"
#include "session/session_views.h"
#include "support/server/test_server.h"
#include "support/test_support.h"
#include "ui/alerts.h"
#include "ui/navigation_stack.h"
#include "ui/workout_list_model.h"
#include "ui/tab_view.h"
#include "ui/theme.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

#include <limits>
#include <memory>

using namespace ztl;
using namespace Qt::StringLiterals;
namespace sample = ztl::test::sample;

using test::Input;

class TestJourneys : public QObject {
    Q_OBJECT

    std::unique_ptr<test::AssembledApp> m_run;
    Input m_input = Input::Mouse;
    QSize m_size;
    QStringList m_alerts;
    int m_shots = 0;

    test::JourneyDriver& d() const { return *m_run->driver; }
    test::TestServer& server() const { return *m_run->server; }
    ZentrelApp& app() const { return *m_run->app; }

    // The application as main() builds it, at the journey's window size.
    void launch()
    {
        m_run->start();
        // The window opens at its design width and may be widened a moment later.
        QTRY_VERIFY_WITH_TIMEOUT(app().window()->maximumWidth() >= m_size.width(), 3000);
        app().window()->resize(m_size);
        QTRY_COMPARE(app().window()->size(), m_size);
        m_run->waitPastSplash();
    }

    void quit() { m_run->quit(); }

    // A step by the journey's input: a click, or Tab to the control and Space on it.
    bool press(const QString& text, bool prefix = false)
    {
        if (m_input == Input::Mouse || prefix)
            return d().click(text, prefix);
        return d().activate(text);
    }

    // After every step: the keyboard is on a widget the person can see, inside the window or
    // the sheet on top.
    void focusSeen(const char* step)
    {
        shot(step);
        QVERIFY2(QTest::qWaitFor([&] { return d().focusIsSeen(); }, 3000),
                 qPrintable(u"no visible focus after: "_s + QString::fromUtf8(step) + u" (focus on "_s
                            + (d().focus() ? QString::fromLatin1(d().focus()->metaObject()->className()) + u' '
                                                 + d().focus()->objectName()
                                           : u"nothing"_s)
                            + u')'));
    }

    // With ZTL_JOURNEY_SHOTS set to a folder, each step's window (and sheet) is kept there as
    // a picture, to look at the walk afterwards.
    void shot(const char* step)
    {
        const QString dir = qEnvironmentVariable("ZTL_JOURNEY_SHOTS");
        if (dir.isEmpty())
            return;
        test::settleLayouts();
        QString name = QString::fromLatin1(QTest::currentTestFunction()) + u'-' + QString::fromLatin1(QTest::currentDataTag())
                       + u'-' + QString::number(++m_shots).rightJustified(2, u'0') + u'-' + QString::fromUtf8(step);
        name.replace(QRegularExpression(u"[^A-Za-z0-9-]+"_s), u"_"_s);
        QDir().mkpath(dir);
        app().window()->grab().save(dir + u'/' + name + u".png"_s);
        if (QDialog* sheet = d().sheet())
            sheet->grab().save(dir + u'/' + name + u"-sheet.png"_s);
    }

    void noCuts(QWidget* screen, const char* step)
    {
        test::settleLayouts();
        const QStringList cuts = test::JourneyDriver::cuts(screen);
        if (!cuts.isEmpty())
            shot(step);
        QVERIFY2(cuts.isEmpty(), qPrintable(QString::fromUtf8(step) + u": "_s + cuts.join(u"; "_s)));
    }

    void signIn(const sample::Credentials& account)
    {
        QTRY_COMPARE_WITH_TIMEOUT(d().content()->objectName(), u"LoginView"_s, 8000);
        // The sign-in screen opens with the keyboard in the e-mail field.
        QTRY_VERIFY(qobject_cast<QLineEdit*>(d().focus()));
        d().type(QString::fromUtf8(account.email));
        d().key(Qt::Key_Tab);
        QTRY_VERIFY(qobject_cast<QLineEdit*>(d().focus()));
        d().type(QString::fromUtf8(account.password));
        if (m_input == Input::Keyboard)
            d().key(Qt::Key_Return);
        else
            QVERIFY(d().click(u"Intră în cont"_s, true));
        QTRY_COMPARE_WITH_TIMEOUT(d().content()->objectName(), u"MainTabView"_s, 8000);
        STEP(focusSeen("sign-in"));
    }

    TabView* tabs() const { return d().tabs(); }

    // The screen on top of the current tab's navigation stack.
    QWidget* screenOnTop() const
    {
        QWidget* tab = tabs()->widget(tabs()->currentIndex());
        auto stacks = tab->findChildren<NavigationStack*>();
        if (auto* own = qobject_cast<NavigationStack*>(tab))
            stacks.prepend(own);
        for (auto* stack : stacks) {
            if (stack->isVisible() && stack->depth() > 1)
                return stack->top();
        }
        return tab;
    }

    // From this week back a week at a time, each trained day in turn, until the week card shows
    // a workout titled `title` with its "Repetă azi"; that button.
    QAbstractButton* repeatUnder(const QString& title)
    {
        const auto chevron = [](QWidget* card, const QString& name) -> QAbstractButton* {
            for (QToolButton* b : card->findChildren<QToolButton*>()) {
                if (b->accessibleName() == name)
                    return b;
            }
            return nullptr;
        };
        QWidget* card = d().content()->findChild<QWidget*>(u"soloWeekCard"_s);
        if (!card) {
            for (QWidget* w : d().content()->findChildren<QWidget*>()) {
                if (QString::fromLatin1(w->metaObject()->className()) == u"ztl::home::SoloWeekCard"_s && w->isVisible())
                    card = w;
            }
        }
        if (!card)
            return nullptr;
        for (QAbstractButton* next; (next = chevron(card, u"Săptămâna următoare"_s)) && next->isEnabled();)
            test::JourneyDriver::clickOn(next);
        for (int week = 0; week < 6; ++week) {
            const auto days = card->findChildren<QToolButton*>();
            for (QToolButton* day : days) {
                if (!day->accessibleName().endsWith(u": antrenat"_s) || !day->isEnabled())
                    continue;
                test::JourneyDriver::clickOn(day);
                QCoreApplication::processEvents(); // the day's new rows are shown after the event
                for (QLabel* l : card->findChildren<QLabel*>()) {
                    if (!l->isVisible() || l->text() != title)
                        continue;
                    for (QWidget* row = l->parentWidget(); row && row != card; row = row->parentWidget()) {
                        for (auto* b : row->findChildren<QPushButton*>(u"repeatToday"_s))
                            return b;
                    }
                }
            }
            QAbstractButton* previous = chevron(card, u"Săptămâna anterioară"_s);
            if (!previous)
                return nullptr;
            test::JourneyDriver::clickOn(previous);
        }
        return nullptr;
    }

    // "Repetă azi" under the workout titled `title`: its copy opens in the execution screen,
    // `ticks` sets are ticked, and back on Acasă the home shows it in progress with `counts`.
    void repeatToday(const QString& title, int ticks, const QString& counts)
    {
        server().clearRequests();
        QAbstractButton* repeat = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((repeat = repeatUnder(title)) != nullptr, 8000);
        QTRY_VERIFY(repeat->isEnabled());
        test::JourneyDriver::clickOn(repeat);
        QVERIFY(server().waitForRequests(u"workout_duplicate"_s));
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromLatin1(screenOnTop()->metaObject()->className()),
                                  u"ztl::WorkoutExecutionView"_s, 8000);
        QTRY_VERIFY_WITH_TIMEOUT(d().button(u"Bifează seria"_s, true), 8000);
        STEP(focusSeen("the copy's screen"));
        STEP(noCuts(screenOnTop(), "the copy's screen"));
        STEP(tickSets(ticks));

        server().clearRequests();
        QVERIFY(press(u"Înapoi"_s));
        QVERIFY(server().waitForRequests(u"dashboard"_s));
        QTRY_VERIFY_WITH_TIMEOUT(d().button(u"CONTINUĂ ANTRENAMENTUL"_s), 8000);
        QTRY_VERIFY(d().label(counts));
        STEP(focusSeen("back on Acasă"));
    }

    // Where a workout runs: Coach Mode's sheet from a client's page, else the screen on top.
    QWidget* executionScreen() const { return d().sheet() ? static_cast<QWidget*>(d().sheet()) : screenOnTop(); }

    // The first open set of the execution screen on top, or of the exercise named `exercise`.
    QAbstractButton* openSet(const QString& exercise) const
    {
        QWidget* screen = executionScreen();
        const auto y = [screen](QWidget* w) { return w->mapTo(screen, QPoint()).y(); };
        int below = std::numeric_limits<int>::min();
        if (!exercise.isEmpty()) {
            for (auto* header : screen->findChildren<SessionExerciseHeader*>()) {
                if (header->isVisible() && header->nameLines().join(u' ') == exercise)
                    below = y(header);
            }
            if (below == std::numeric_limits<int>::min())
                return nullptr; // not shown yet
        }
        QAbstractButton* first = nullptr;
        for (QAbstractButton* tick : d().buttons(u"Bifează seria"_s, true)) {
            if (y(tick) > below && (!first || y(tick) < y(first)))
                first = tick;
        }
        return first;
    }

    // Ticks `count` sets of the execution screen on top (of `exercise` when named), each rest
    // skipped, dismissed with Escape, extended by "+15s" then skipped, in turn; the column
    // scrolls like a person's.
    void tickSets(int count, const QString& exercise = {})
    {
        for (int i = 0; i < count; ++i) {
            QAbstractButton* tick = nullptr;
            for (int page = 0; page < 30 && !(tick = openSet(exercise)); ++page) {
                if (auto* area = executionScreen()->findChild<QAbstractScrollArea*>(u"sessionScroll"_s))
                    area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + area->viewport()->height() / 2);
                QTest::qWait(20);
            }
            QVERIFY2(tick, "no set left to tick");
            const qsizetype logs = server().requests(u"set_complete"_s).size();
            test::JourneyDriver::clickOn(tick);
            QVERIFY(server().waitForRequests(u"set_complete"_s, int(logs) + 1));
            if (!QTest::qWaitFor([&] { return d().button(u"Sari peste"_s) != nullptr; }, 2000))
                continue; // no rest for this exercise
            const qsizetype rests = server().requests(u"rest_log"_s).size();
            QTest::qWait(1100); // a second of rest, so that its seconds are above 0
            switch (i % 3) {
            case 0:
                QVERIFY(d().click(u"Sari peste"_s));
                break;
            case 1:
                d().key(Qt::Key_Escape);
                break;
            default:
                QVERIFY(d().click(u"+15s"_s));
                QVERIFY(d().click(u"Sari peste"_s));
                break;
            }
            QTRY_VERIFY(!d().button(u"Sari peste"_s));
            QVERIFY2(server().waitForRequests(u"rest_log"_s, int(rests) + 1), "a rest was not logged");
            const QJsonObject log = server().requests(u"rest_log"_s).last().json();
            QVERIFY2(log.value(u"seconds"_s).toInteger() >= 1,
                     qPrintable(QJsonDocument(log).toJson(QJsonDocument::Compact)));
        }
    }

    // In the exercise picker on top: searches for `name` and takes its row, by the journey's
    // input; then "ADAUGĂ ȘI EXECUTĂ" in the sheet that follows.
    void pickExercise(const QString& name, bool thenAddSheet = true)
    {
        QTRY_VERIFY_WITH_TIMEOUT(d().sheet() && d().sheet()->windowTitle() == u"Alege exercițiu"_s, 8000);
        STEP(focusSeen("the picker"));
        // The search has the keyboard from the first key.
        QVERIFY(qobject_cast<QLineEdit*>(d().focus()));
        d().type(name);
        QListView* list = nullptr;
        QModelIndex row;
        (void)QTest::qWaitFor(([&] {
            for (auto* v : d().sheet()->findChildren<QListView*>(u"exerciseList"_s)) {
                if (!v->isVisible() || !v->model())
                    continue;
                for (int r = 0; r < v->model()->rowCount(); ++r) {
                    const QModelIndex i = v->model()->index(r, 0);
                    if (i.data().toString() == name) {
                        list = v;
                        row = i;
                        return true;
                    }
                }
            }
            return false;
        }), 8000);
        QVERIFY2(list, qPrintable(name));
        if (m_input == Input::Mouse) {
            list->scrollTo(row);
            const QRect r = list->visualRect(row);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 120, r.center().y()));
        } else {
            for (int i = 0; i < 10 && d().focus() != list; ++i)
                d().key(Qt::Key_Tab);
            QCOMPARE(d().focus(), static_cast<QWidget*>(list));
            while (list->currentIndex() != row)
                d().key(Qt::Key_Down);
            d().key(Qt::Key_Return);
        }
        if (!thenAddSheet)
            return;
        QTRY_VERIFY_WITH_TIMEOUT(d().sheet() && d().sheet()->windowTitle() == u"Adaugă exercițiu"_s, 8000);
        STEP(focusSeen("the add-exercise sheet"));
        STEP(noCuts(d().sheet(), "the add-exercise sheet"));
        QVERIFY(press(u"ADAUGĂ ȘI EXECUTĂ"_s));
        QTRY_VERIFY_WITH_TIMEOUT(!d().sheet(), 8000);
        QVERIFY(server().waitForRequests(u"free_add_exercise"_s));
    }

    void toPersonalMode()
    {
        QVERIFY(press(u"Antrenamente"_s));
        QVERIFY(press(u"Mod personal"_s));
        QTRY_VERIFY_WITH_TIMEOUT(d().content()->findChild<TabView*>(u"clientTabs"_s), 8000);
        STEP(focusSeen("personal mode"));
        QTRY_VERIFY_WITH_TIMEOUT(d().content()->findChild<QWidget*>(u"homeContent"_s), 8000);
    }

    // The row's input and window size; the application started and the trainer signed in.
    void startJourney()
    {
        QFETCH(Input, input);
        QFETCH(QSize, size);
        m_input = input;
        m_size = size;
        STEP(launch());
        STEP(signIn(sample::trainer));
    }

    // "Termină antrenamentul" on the execution screen on top, its summary, then "Gata".
    void finishWorkout()
    {
        QVERIFY(press(u"Termină antrenamentul"_s));
        QVERIFY(server().waitForRequests(u"session_complete"_s));
        QTRY_VERIFY_WITH_TIMEOUT(d().label(u"Antrenament finalizat!"_s), 8000);
        STEP(focusSeen("the summary"));
        STEP(noCuts(screenOnTop(), "the summary"));
        QVERIFY(press(u"Gata"_s));
        QTRY_VERIFY(!d().label(u"Antrenament finalizat!"_s));
        STEP(focusSeen("Gata"));
    }

    // Clienți: the search, then the client's row; the client's page on top.
    void openClientPage(const QString& name)
    {
        const bool keys = m_input == Input::Keyboard;
        QLineEdit* search = nullptr;
        for (auto* field : d().content()->findChildren<QLineEdit*>()) {
            if (field->isVisible() && field->placeholderText().startsWith(u"Caută client"_s))
                search = field;
        }
        QVERIFY(search);
        QVERIFY(d().fill(search, name, keys));
        auto* list = d().content()->findChild<QListView*>(u"clientsList"_s);
        QVERIFY(list);
        QTRY_VERIFY_WITH_TIMEOUT(list->model()->rowCount() == 1
                                     && list->model()->index(0, 0).data().toString().contains(name), 8000);
        if (keys) {
            QVERIFY(d().tabToWidget(list));
            if (!list->currentIndex().isValid())
                d().key(Qt::Key_Down);
            d().key(Qt::Key_Return);
        } else {
            const QRect r = list->visualRect(list->model()->index(0, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        }
        QTRY_COMPARE_WITH_TIMEOUT(screenOnTop()->objectName(), u"ClientDetailView"_s, 8000);
        QTRY_VERIFY_WITH_TIMEOUT(d().button(u"Antrenament"_s), 8000);
    }

    // A create the service carries out at once and answers only after the client's time-out;
    // the look that follows is slow, or (`lookFails`) fails until the next press.
    void answerCreatesLate(const QString& create, const QString& list, bool lookFails)
    {
        app().context().api.setTimeouts(1000, 1000);
        dev::Fault late;
        late.delayMs = 2500;
        late.actsAtOnce = true;
        server()->addFault(create, late);
        if (lookFails)
            server()->failNext(list, 500, {}, dev::Fault::Always);
        else
            server()->delayNext(list, 500, dev::Fault::Always);
    }

    // After a create went unanswered: the sheet's message line says that it looks, `button`
    // gone meanwhile; or, when the look fails, that the service did not answer, and `button`
    // is pressed again once the service answers.
    void looksThenTells(const char* lineName, const QString& looking, bool lookFails, const QString& button)
    {
        QDialog* sheet = d().sheet();
        QVERIFY(sheet);
        auto* line = sheet->findChild<QLabel*>(QString::fromLatin1(lineName));
        QVERIFY(line);
        const QString timedOut = u"Serverul nu a răspuns la timp. Verifică conexiunea și încearcă din nou."_s;
        if (!lookFails) {
            QTRY_VERIFY_WITH_TIMEOUT(line->isVisible() && line->text() == looking, 5000);
            QVERIFY(!d().button(button));
            return;
        }
        // No answer to the look either: it says so, and the button is back.
        QTRY_VERIFY_WITH_TIMEOUT(line->isVisible() && line->text() == timedOut, 8000);
        QTRY_VERIFY(d().button(button) && d().button(button)->isEnabled());
        STEP(focusSeen("the look failed"));
        server()->clearFaults();
        QVERIFY(press(button));
    }

    int ticked() const { return int(d().buttons(u"Debifează seria"_s, true).size()); }

    // The ticked sets under the exercise named `exercise` (the last exercise's, for the last).
    int tickedUnder(const QString& exercise) const
    {
        QWidget* screen = screenOnTop();
        const auto y = [screen](QWidget* w) { return w->mapTo(screen, QPoint()).y(); };
        std::optional<int> top;
        for (auto* header : screen->findChildren<SessionExerciseHeader*>()) {
            if (header->isVisible() && header->nameLines().join(u' ') == exercise)
                top = y(header);
        }
        int count = 0;
        for (QAbstractButton* b : d().buttons(u"Debifează seria"_s, true))
            count += top && y(b) > *top;
        return count;
    }

private slots:
    void initTestCase()
    {
        Theme::applyTo(*qApp);
        LanguageBundle::install();
        qRegisterMetaType<Input>();
    }

    void init()
    {
        m_run = std::make_unique<test::AssembledApp>();
        // The person finishes a workout with sets left and turns down anything else (the
        // update's download among them); every alert is kept to be checked.
        m_alerts.clear();
        Alerts::setResponder([this](const QString& title, const QString& message, const QList<AlertButton>& buttons) {
            m_alerts.append(title + u": "_s + message);
            return test::finishOrTurnDown(buttons);
        });
    }

    void cleanup()
    {
        m_run.reset();
        Alerts::setResponder({});
    }

    void trainersDay_data() { personalMode_data(); }
    // The trainer's day: a client found by search, a note on their page, a new workout with a
    // weight progression run at once in Coach Mode, a rest ended each way, the summary, and back
    // on the page one workout more, completed.
    void trainersDay()
    {
        STEP(startJourney());
        const bool keys = m_input == Input::Keyboard;

        STEP(openClientPage(u"Ana-Maria"_s));
        QWidget* detail = screenOnTop();
        STEP(focusSeen("the client's page"));
        STEP(noCuts(detail, "the client's page"));

        // A note.
        QVERIFY(press(u"Adaugă"_s));
        QVERIFY(d().chooseFromMenu(u"Adaugă notă"_s, keys));
        QTRY_VERIFY_WITH_TIMEOUT(d().sheet() && d().sheet()->objectName() == u"AddNoteSheet"_s, 8000);
        STEP(focusSeen("the note"));
        d().type(u"Genunchiul stâng e mai bine."_s);
        QVERIFY(press(u"Salvează"_s));
        QVERIFY(server().waitForRequests(u"client_add_note"_s));
        QTRY_VERIFY_WITH_TIMEOUT(!d().sheet(), 8000);
        QTRY_VERIFY_WITH_TIMEOUT(d().label(u"Genunchiul stâng e mai bine."_s), 8000);
        STEP(focusSeen("the note saved"));

        // "+ Antrenament" → "Antrenament nou": the builder, with a weight progression.
        server().clearRequests();
        QVERIFY(press(u"Antrenament"_s));
        QVERIFY(d().chooseFromMenu(u"Antrenament nou"_s, keys));
        QTRY_VERIFY_WITH_TIMEOUT(d().sheet() && d().sheet()->findChild<QLineEdit*>(u"titleField"_s), 8000);
        QDialog* sheet = d().sheet();
        STEP(focusSeen("the builder"));
        QVERIFY(d().fill(sheet->findChild<QLineEdit*>(u"titleField"_s), u"Forță"_s, keys));
        // The builder opens with one line, waiting for its exercise.
        QVERIFY(press(u"ALEGE EXERCIȚIUL"_s));
        STEP(pickExercise(u"Împins la piept"_s, false));
        QTRY_VERIFY_WITH_TIMEOUT(d().sheet() == sheet && sheet->findChild<QWidget*>(u"builderLine0"_s), 8000);
        QWidget* line = sheet->findChild<QWidget*>(u"builderLine0"_s);
        const auto field = [line](const char* name) {
            auto* cell = line->findChild<QWidget*>(QString::fromLatin1(name));
            return cell ? cell->findChild<QLineEdit*>() : nullptr;
        };
        QVERIFY(d().fill(field("sets"), u"5"_s, keys));
        QVERIFY(d().fill(field("reps"), u"8"_s, keys));
        QVERIFY(d().fill(field("rest"), u"3"_s, keys));
        QVERIFY(press(u"⚙ Opțiuni avansate"_s));
        QTRY_VERIFY(d().button(u"Creștere pe serii"_s));
        QVERIFY(press(u"Creștere pe serii"_s));
        const QStringList weights{u"40"_s, u"42.5"_s, u"45"_s, u"47.5"_s, u"50"_s};
        for (int k = 0; k < weights.size(); ++k) {
            QLineEdit* cell = nullptr;
            QTRY_VERIFY((cell = field(qPrintable(u"setWeight%1"_s.arg(k + 1)))));
            QVERIFY(d().fill(cell, weights[k], keys));
        }
        STEP(noCuts(sheet, "the builder"));
        if (keys)
            d().key(Qt::Key_Return); // Enter in a field saves
        else
            QVERIFY(press(u"Salvează"_s));

        // Coach Mode takes the builder's place in the same sheet: one workout, one session.
        QTRY_VERIFY_WITH_TIMEOUT(d().button(u"Bifează seria"_s, true), 8000);
        QCOMPARE(d().sheet(), sheet);
        QVERIFY(!sheet->findChild<QLineEdit*>(u"titleField"_s) || !sheet->findChild<QLineEdit*>(u"titleField"_s)->isVisible());
        STEP(focusSeen("Coach Mode"));
        QCOMPARE(server().requests(u"workout_create"_s).size(), 1);
        const QJsonObject created = server().requests(u"workout_create"_s).first().json();
        QVERIFY2(QJsonDocument(created).toJson().contains("42.5"), QJsonDocument(created).toJson().constData());
        STEP(tickSets(3));
        // The fourth rest runs out.
        const qsizetype rests = server().requests(u"rest_log"_s).size();
        QAbstractButton* tick = openSet({});
        QVERIFY(tick);
        test::JourneyDriver::clickOn(tick);
        QTRY_VERIFY_WITH_TIMEOUT(d().button(u"Sari peste"_s), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(!d().button(u"Sari peste"_s), 8000);
        QVERIFY(server().waitForRequests(u"rest_log"_s, int(rests) + 1));
        QCOMPARE(server().requests(u"rest_log"_s).last().json().value(u"seconds"_s).toInteger(), 3);
        QCOMPARE(server().requests(u"rest_log"_s).size(), 4);
        STEP(tickSets(1));
        STEP(noCuts(sheet, "Coach Mode"));

        STEP(finishWorkout());
        QTRY_VERIFY_WITH_TIMEOUT(!d().sheet(), 8000);
        QCOMPARE(server().requests(u"workout_create"_s).size(), 1);
        QCOMPARE(server().requests(u"session_start"_s).size(), 1);
        QCOMPARE(server().requests(u"session_complete"_s).size(), 1);
        QVERIFY(server().waitForRequests(u"client_detail"_s));
        // The page lists it, completed, among the client's workouts.
        const auto listed = [&]() -> QString {
            auto* workouts = screenOnTop()->findChild<QListView*>(u"clientWorkouts"_s);
            for (int r = 0; workouts && r < workouts->model()->rowCount(); ++r) {
                const QModelIndex row = workouts->model()->index(r, 0);
                if (row.data().toString() == u"Forță"_s)
                    return row.data(WorkoutListModel::WorkoutRole).value<Workout>().status.value_or(QString());
            }
            return {};
        };
        QTRY_COMPARE_WITH_TIMEOUT(listed(), u"COMPLETED"_s, 8000);
        STEP(focusSeen("back on the client's page"));
        STEP(noCuts(screenOnTop(), "back on the client's page"));
    }

    void personalMode_data()
    {
        QTest::addColumn<Input>("input");
        QTest::addColumn<QSize>("size");
        QTest::newRow("mouse, 420 px") << Input::Mouse << QSize(420, 860);
        QTest::newRow("keyboard, 420 px") << Input::Keyboard << QSize(420, 860);
        QTest::newRow("mouse, full screen") << Input::Mouse << QSize(1600, 1000);
        QTest::newRow("keyboard, full screen") << Input::Keyboard << QSize(1600, 1000);
    }
    // Personal mode: "Repetă azi" under a past free workout runs the copy as a planned workout;
    // back on Acasă the home loads again and shows it in progress with its own counts;
    // "CONTINUĂ ANTRENAMENTUL" continues it and it can be finished; then the copy of a planned
    // workout the same way; back to trainer mode.
    void personalMode()
    {
        STEP(startJourney());

        STEP(toPersonalMode());
        STEP(noCuts(tabs()->widget(0), "Acasă"));

        // The copy of a past free workout runs in the execution screen; "Înapoi": the home
        // loads again and shows the copy in progress, 2 of its 6 sets done.
        STEP(repeatToday(u"Antrenament liber"_s, 2, u"2 / 6 serii"_s));

        // It continues in the execution screen, not the free workout's start.
        QVERIFY(press(u"CONTINUĂ ANTRENAMENTUL"_s));
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromLatin1(screenOnTop()->metaObject()->className()),
                                  u"ztl::WorkoutExecutionView"_s, 8000);
        QVERIFY(!d().label(u"Niciun antrenament liber activ"_s));
        QTRY_VERIFY_WITH_TIMEOUT(d().button(u"Bifează seria"_s, true), 8000);
        STEP(tickSets(4));

        STEP(finishWorkout());
        QTRY_VERIFY_WITH_TIMEOUT(!d().button(u"CONTINUĂ ANTRENAMENTUL"_s), 8000);

        // The copy of a planned workout the same way.
        STEP(repeatToday(u"Push acasă"_s, 1, u"1 / 10 serii"_s));

        // Back to trainer mode from the profile.
        QVERIFY(press(u"Profil"_s));
        QVERIFY(press(u"Înapoi la modul antrenor"_s));
        QTRY_VERIFY_WITH_TIMEOUT(d().content()->findChild<TabView*>(u"trainerTabs"_s), 8000);
        STEP(focusSeen("trainer mode"));
    }

    void lateCreate_data()
    {
        QTest::addColumn<Input>("input");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("lookFails");
        QTest::newRow("mouse, found by the look") << Input::Mouse << QSize(420, 860) << false;
        QTest::newRow("keyboard, found by the look") << Input::Keyboard << QSize(420, 860) << false;
        QTest::newRow("mouse, found at the next press") << Input::Mouse << QSize(420, 860) << true;
        QTest::newRow("keyboard, found at the next press") << Input::Keyboard << QSize(420, 860) << true;
    }

    void lateWorkoutCreateIsMadeOnce_data() { lateCreate_data(); }
    // A new workout the service stored but answered after the time-out: the builder looks for
    // it and goes on as after an answer, Coach Mode on that workout. When the look gets no
    // answer either, "Salvează" looks again before it sends anything: one create in all.
    void lateWorkoutCreateIsMadeOnce()
    {
        STEP(startJourney());
        QFETCH(bool, lookFails);
        const bool keys = m_input == Input::Keyboard;
        STEP(openClientPage(u"Ana-Maria"_s));
        QVERIFY(press(u"Antrenament"_s));
        QVERIFY(d().chooseFromMenu(u"Antrenament nou"_s, keys));
        QTRY_VERIFY_WITH_TIMEOUT(d().sheet() && d().sheet()->findChild<QLineEdit*>(u"titleField"_s), 8000);
        QDialog* sheet = d().sheet();
        QVERIFY(d().fill(sheet->findChild<QLineEdit*>(u"titleField"_s), u"Forță lentă"_s, keys));
        QVERIFY(press(u"ALEGE EXERCIȚIUL"_s));
        STEP(pickExercise(u"Împins la piept"_s, false));
        QTRY_VERIFY_WITH_TIMEOUT(d().sheet() == sheet && sheet->findChild<QWidget*>(u"builderLine0"_s), 8000);

        server().clearRequests();
        answerCreatesLate(u"workout_create"_s, u"workouts_list"_s, lookFails);
        QVERIFY(press(u"Salvează"_s));
        STEP(looksThenTells("builderError", u"Se verifică dacă antrenamentul a fost salvat…"_s, lookFails, u"Salvează"_s));

        QTRY_VERIFY_WITH_TIMEOUT(d().button(u"Bifează seria"_s, true), 8000);
        QCOMPARE(d().sheet(), sheet);
        STEP(focusSeen("Coach Mode on the workout found"));
        QCOMPARE(server().requests(u"workout_create"_s).size(), 1);
        // The session runs the workout the create made, the one the service holds.
        std::optional<QList<Workout>> stored;
        app().context().api.get<QList<Workout>>(u"workouts_list"_s, {}, this, [&](Result<QList<Workout>> r) {
            stored = r.value_or(QList<Workout>());
        });
        QTRY_VERIFY(stored.has_value());
        QList<qint64> made;
        for (const Workout& w : std::as_const(*stored)) {
            if (w.title == u"Forță lentă"_s)
                made.append(w.id);
        }
        QCOMPARE(made.size(), 1);
        QCOMPARE(server().requests(u"session_start"_s).last().json().value(u"workout_id"_s).toInteger(), made.first());
    }

    void lateNewClientIsMadeOnce_data() { lateCreate_data(); }
    // A new client the service made but answered after the time-out: the sheet looks for the
    // e-mail among the clients and tells the creation as after an answer; the list shows the
    // client. When the look gets no answer, "Creează" looks again first: one create in all.
    void lateNewClientIsMadeOnce()
    {
        STEP(startJourney());
        QFETCH(bool, lookFails);
        const bool keys = m_input == Input::Keyboard;
        QVERIFY(press(u"Client nou"_s));
        QTRY_VERIFY_WITH_TIMEOUT(d().sheet() && d().sheet()->objectName() == u"CreateClientFormView"_s, 8000);
        QDialog* sheet = d().sheet();
        STEP(focusSeen("the new client's sheet"));
        QVERIFY(d().fill(sheet->findChild<QLineEdit*>(u"firstNameField"_s), u"Maria"_s, keys));
        QVERIFY(d().fill(sheet->findChild<QLineEdit*>(u"lastNameField"_s), u"Enache"_s, keys));
        QVERIFY(d().fill(sheet->findChild<QLineEdit*>(u"emailField"_s), u"maria.enache@zentrel.example"_s, keys));

        server().clearRequests();
        answerCreatesLate(u"trainer_client_create"_s, u"trainer_clients"_s, lookFails);
        QVERIFY(press(u"Creează"_s));
        STEP(looksThenTells("formMessage", u"Se verifică dacă clientul a fost creat…"_s, lookFails, u"Creează"_s));

        QTRY_VERIFY_WITH_TIMEOUT(d().label(u"Client creat. Emailul de validare a plecat spre el."_s), 8000);
        QTRY_VERIFY_WITH_TIMEOUT(!d().sheet(), 8000);
        QCOMPARE(server().requests(u"trainer_client_create"_s).size(), 1);
        auto* list = d().content()->findChild<QListView*>(u"clientsList"_s);
        QVERIFY(list);
        STEP(openClientPage(u"Enache"_s));
    }

    void startWhileTheServiceIsDown_data() { personalMode_data(); }
    // Signed in before, the next start meets a service that answers nothing: the sign-in says
    // why and shows the stored sign-in's e-mail; once the service is back one press signs in
    // with the stored sign-in.
    void startWhileTheServiceIsDown()
    {
        STEP(startJourney());
        quit();
        server()->dropNext(u"auth_me"_s, dev::Fault::Always);
        server()->dropNext(u"auth_login"_s, dev::Fault::Always);
        STEP(launch());
        QTRY_COMPARE_WITH_TIMEOUT(d().content()->objectName(), u"LoginView"_s, 15000);
        QTRY_VERIFY(d().label(u"Nu m-am putut conecta la server"_s));
        STEP(noCuts(d().content(), "the sign-in after a start without the service"));
        std::optional<std::optional<StoredCredentials>> stored;
        StoredCredentials::load(*m_run->secrets, this, [&](std::optional<StoredCredentials> c) { stored = std::move(c); });
        QTRY_VERIFY(stored.has_value());
        QVERIFY(stored->has_value());
        QCOMPARE(QString::fromUtf8(sample::trainer.email), (*stored)->email);
        // The sign-in shows whose it is, and once the service answers one press uses it.
        auto* email = d().content()->findChild<QLineEdit*>(u"email"_s);
        QVERIFY(email);
        QCOMPARE(email->text(), QString::fromUtf8(sample::trainer.email));
        STEP(focusSeen("the stored e-mail shown"));

        server()->clearFaults();
        const qsizetype logins = server().requests(u"auth_login"_s).size();
        QVERIFY(press(u"Intră în cont"_s));
        QTRY_COMPARE_WITH_TIMEOUT(d().content()->objectName(), u"MainTabView"_s, 8000);
        QCOMPARE(server().requests(u"auth_login"_s).size(), logins + 1);
        QCOMPARE(server().requests(u"auth_login"_s).last().json().value(u"password"_s).toString(),
                 QString::fromUtf8(sample::trainer.password));
        STEP(focusSeen("signed in with the stored sign-in"));
    }

    void silentKeyring_data() { personalMode_data(); }
    // Signed in before, the next start meets a keyring that never answers: the wait for it is
    // bounded, then the sign-in says why it asks, and a typed sign-in goes in.
    void silentKeyring()
    {
        STEP(startJourney());
        quit();
        // Reads that never end, as a hung keyring's.
        struct Silent final : SecretStore {
            void read(const QString&, QObject*, ReadDone) override {}
            void write(const QString&, const QByteArray&) override {}
            void remove(const QString&) override {}
        };
        m_run->secrets = SecretStore::bounded(std::make_unique<Silent>(), 1000);
        const qsizetype logins = server().requests(u"auth_login"_s).size();
        STEP(launch());
        QTRY_COMPARE_WITH_TIMEOUT(d().content()->objectName(), u"LoginView"_s, 8000);
        QTRY_VERIFY(d().label(u"Portofelul de chei nu a răspuns. Intră în cont cu parola."_s));
        QCOMPARE(server().requests(u"auth_login"_s).size(), logins);
        STEP(noCuts(d().content(), "the sign-in after a silent keyring"));
        STEP(signIn(sample::trainer));
    }

    void freeWorkoutLostWhileClosed_data() { personalMode_data(); }
    // The service restarts while a free workout with a ticked set runs, and it is left with
    // "Înapoi" (clicked: the relogin that follows remakes the screen under a keyboard's walk):
    // Acasă tells the loss before "ÎNCEPE ANTRENAMENT LIBER" is of any use, once; the free
    // workout's page then starts afresh without telling it again.
    void freeWorkoutLostWhileClosed()
    {
        STEP(startJourney());
        STEP(toPersonalMode());
        QVERIFY(press(u"ÎNCEPE ANTRENAMENT LIBER"_s));
        QTRY_VERIFY_WITH_TIMEOUT(d().label(u"Niciun antrenament liber activ"_s), 8000);
        QVERIFY(press(u"ÎNCEPE ANTRENAMENTUL LIBER"_s));
        STEP(pickExercise(u"Împins la piept"_s));
        QTRY_VERIFY_WITH_TIMEOUT(d().button(u"Bifează seria"_s, true), 8000);
        STEP(tickSets(1));

        QVERIFY(server()->loadSampleData()); // restarted: its sessions and free workouts gone
        m_alerts.clear();
        QVERIFY(d().click(u"Înapoi"_s));
        QTRY_VERIFY_WITH_TIMEOUT(d().button(u"ÎNCEPE ANTRENAMENT LIBER"_s), 8000);
        const QString told = u"Antrenamentul s-a pierdut pe server: "_s;
        QTRY_VERIFY_WITH_TIMEOUT(m_alerts.size() == 1 && m_alerts.first().startsWith(told), 8000);
        STEP(focusSeen("the loss told on Acasă"));

        QVERIFY(press(u"ÎNCEPE ANTRENAMENT LIBER"_s));
        QTRY_VERIFY_WITH_TIMEOUT(d().label(u"Niciun antrenament liber activ"_s), 8000);
        QVERIFY(server().waitForRequests(u"free_active"_s));
        QTest::qWait(300);
        QCOMPARE(m_alerts.size(), 1);
    }

    void freeWorkoutAcrossARestart_data() { personalMode_data(); }
    // A free workout with two exercises, sets ticked in each; the application ends and starts
    // again: every ticked set is back, and the workout is finished from where it was left.
    void freeWorkoutAcrossARestart()
    {
        STEP(startJourney());
        STEP(toPersonalMode());

        QVERIFY(press(u"ÎNCEPE ANTRENAMENT LIBER"_s));
        QTRY_VERIFY_WITH_TIMEOUT(d().label(u"Niciun antrenament liber activ"_s), 8000);
        STEP(focusSeen("the free workout's start"));
        STEP(noCuts(screenOnTop(), "the free workout's start"));
        QVERIFY(press(u"ÎNCEPE ANTRENAMENTUL LIBER"_s));
        STEP(pickExercise(u"Împins la piept"_s));
        QTRY_VERIFY_WITH_TIMEOUT(d().button(u"Bifează seria"_s, true), 8000);
        STEP(focusSeen("the first exercise added"));
        STEP(tickSets(2));
        QVERIFY(press(u"Adaugă exercițiu"_s));
        STEP(pickExercise(u"Genuflexiuni"_s));
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromLatin1(screenOnTop()->metaObject()->className()), u"ztl::FreeWorkoutView"_s, 8000);
        STEP(tickSets(1, u"Genuflexiuni"_s));
        QTRY_COMPARE(ticked(), 3);
        QCOMPARE(tickedUnder(u"Genuflexiuni"_s), 1);
        STEP(noCuts(screenOnTop(), "the free workout"));

        // Ended and started again: the session comes back with its three ticked sets.
        quit();
        STEP(launch());
        QTRY_COMPARE_WITH_TIMEOUT(d().content()->objectName(), u"MainTabView"_s, 8000);
        QTRY_VERIFY_WITH_TIMEOUT(d().content()->findChild<TabView*>(u"clientTabs"_s), 8000);
        STEP(focusSeen("the start again"));
        QVERIFY(press(u"CONTINUĂ ANTRENAMENTUL"_s));
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromLatin1(screenOnTop()->metaObject()->className()), u"ztl::FreeWorkoutView"_s, 8000);
        QTRY_COMPARE_WITH_TIMEOUT(ticked(), 3, 8000);
        shot("the workout again");
        QStringList names;
        const auto headers = screenOnTop()->findChildren<SessionExerciseHeader*>();
        for (auto* header : headers)
            names.append(header->nameLines().join(u' '));
        QCOMPARE(names, (QStringList{u"Împins la piept"_s, u"Genuflexiuni"_s}));
        QCOMPARE(tickedUnder(u"Genuflexiuni"_s), 1);

        STEP(finishWorkout());
        QTRY_VERIFY_WITH_TIMEOUT(!d().button(u"CONTINUĂ ANTRENAMENTUL"_s), 8000);
    }
};

QTEST_MAIN(TestJourneys)
#include "tst_journeys.moc"
