/*
 * Checks the trainer's exercises tab on two levels: the grouping, counting and search functions
 * and their models directly, then the whole view against a local web service. The service's
 * handlers read `served`, `deleteReply` and `deleteStatus` when a request comes in, so a test
 * changes these members to decide what the next load or delete gets. Alerts never reach the
 * screen: a responder records them in `alerts` and presses the buttons queued in `answers`. init()
 * sets this up, signs in and then clears the request log, so request counts in the tests start
 * with the view's own first load.
 */
#include "api/auth_store.h"
#include "services/rest_timer.h"
#include "exercises/custom_exercise_form_view.h"
#include "exercises/exercise_preview_view.h"
#include "exercises/trainer_exercise_groups.h"
#include "exercises/trainer_exercises_view.h"
#include "platform/preference_keys.h"
#include "platform/secret_store.h"
#include "support/app_fixture.h"
#include "support/refresh_check.h"
#include "support/server/test_server.h"
#include "support/test_support.h"
#include "ui/alerts.h"
#include "ui/empty_state_view.h"
#include "ui/theme.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

using namespace ztl;
namespace sample = ztl::test::sample;

Q_DECLARE_METATYPE(ztl::Appearance)

namespace {

// One library row as the web service sends it; a negative owner leaves userId out.
QJsonObject exerciseJson(qint64 id, const char* name, const char* muscle = nullptr, qint64 owner = -1,
                         const char* description = nullptr)
{
    QJsonObject o{{"id", id}, {"name", QString::fromUtf8(name)}};
    if (muscle)
        o.insert("muscle_group", QString::fromUtf8(muscle));
    // Zero counts as an owner and is written out; just a negative value leaves the field away. The
    // library's exercise 11 depends on this difference.
    if (owner >= 0)
        o.insert("user_id", owner);
    if (description)
        o.insert("description", QString::fromUtf8(description));
    return o;
}

LibraryExercise exercise(qint64 id, const char* name, const char* muscle = nullptr, qint64 owner = -1)
{
    // Goes through the JSON decoder instead of filling the fields, so the rule tests see exercises
    // as a reply would produce them. A row that does not decode becomes an empty exercise.
    auto decoded = LibraryExercise::fromJson(exerciseJson(id, name, muscle, owner));
    return decoded ? *decoded : LibraryExercise{};
}

// Keeps the order, so comparing the result with a list of ids checks the order of the exercises as
// well.
QList<qint64> ids(const QList<LibraryExercise>& list)
{
    QList<qint64> out;
    for (const auto& e : list)
        out.append(e.id);
    return out;
}

// A small library: base exercises of several groups, two own ones (one with userId 0).
QJsonArray library()
{
    // Tests address these rows by position: index 7 is id 10, the only own BICEPS exercise, and
    // index 8 is id 11, the own CHEST one. Insert new rows after them, or adjust every at(7),
    // at(8) and removeAt(7).
    return {exerciseJson(1, "Împins piept cu haltera", "CHEST", -1, "Culcat pe bancă, coboară bara la piept."),
            exerciseJson(2, "Fluturări", "CHEST"),
            exerciseJson(3, "Hip thrust", "FESIERI"),
            exerciseJson(4, "Pod fesier", "GLUTES"),
            exerciseJson(5, "Genuflexiuni", "CVADRICEPS"),
            exerciseJson(6, "Plank", nullptr),
            exerciseJson(7, "Ridicări pe vârfuri", "GAMBE"),
            exerciseJson(10, "Flexii cu banda", "BICEPS", 1, "Banda prinsă sub tălpi."),
            exerciseJson(11, "Împins la aparat", "CHEST", 0)};
}

// The keys in card order, so comparisons with it fix the order of the cards too.
QStringList keys(const TrainerGroupModel& model)
{
    QStringList out;
    for (const auto& g : model.groups())
        out.append(g.key);
    return out;
}

} // namespace

// The trainer's exercises tab: its grouping and search rules as tables, then the screen
// against the local web service (loading, tabs, search, deletes) and its screenshots.
class TestTrainerExercises : public test::AppTestCase {
    Q_OBJECT

    QJsonArray served;
    QByteArray deleteReply;
    int deleteStatus = 200;
    QList<std::pair<QString, QString>> alerts; // title, message
    QList<int> answers;                        // pressed button per alert, in order; none: cancel

    void signIn() { QVERIFY(fixture->signIn()); }

    // The caller owns the view and holds it in a local variable, so it is gone before cleanup()
    // stops the application whose services it uses.
    std::unique_ptr<TrainerExercisesView> shownView()
    {
        auto view = std::make_unique<TrainerExercisesView>(*context);
        view->resize(420, 760);
        view->show();
        return view;
    }

    static TrainerGroupModel& gridModel(TrainerExercisesView& view)
    {
        // The cast expects the grid to use the group model directly; with a proxy model in between
        // it would give null here.
        return *qobject_cast<TrainerGroupModel*>(view.findChild<QListView*>("groupGrid")->model());
    }
    static TrainerExerciseListModel& listModel(TrainerExercisesView& view, const char* name)
    {
        return *qobject_cast<TrainerExerciseListModel*>(view.findChild<QListView*>(name)->model());
    }
    // The name of the page now shown: "loadingState", "errorState" or "exerciseSections" in these
    // tests.
    static QString statePage(TrainerExercisesView& view)
    {
        return view.findChild<QStackedWidget*>("stateContent")->currentWidget()->objectName();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(ZTL_GALLERY_DIR));
        Theme::applyTo(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    }

    void init()
    {
        // Creates the server, preferences and services used below, so it has to come before the
        // handlers and the sign-in.
        startApp();
        prefs->set(prefs::appLanguage, QStringLiteral("ro"));
        // Every test starts from the full sample and a delete that succeeds; tests that need
        // something else change the members afterwards.
        served = library();
        deleteReply = "{\"success\":true}";
        deleteStatus = 200;
        alerts.clear();
        answers.clear();
        (*server)->addHandler("exercises_list", dev::Method::Get, dev::Access::Session,
                              [this](dev::RequestContext&) {
                                  dev::Reply reply;
                                  reply.body = QJsonDocument(served).toJson(QJsonDocument::Compact);
                                  return reply;
                              });
        (*server)->addHandler("custom_exercise_delete", dev::Method::Post, dev::Access::Session,
                              [this](dev::RequestContext&) {
                                  dev::Reply reply;
                                  // Read when the request arrives, so a test can still set the
                                  // status and body after init() has registered the handler.
                                  reply.status = deleteStatus;
                                  reply.body = deleteReply;
                                  return reply;
                              });
        Alerts::setResponder([this](const QString& title, const QString& message, const QList<AlertButton>& buttons) {
            alerts.append({title, message});
            // With no answer queued the last button is pressed: index 1 of two, the cancelling
            // one, or index 0 of an alert with a single button. A forgotten answer thus never
            // confirms a delete.
            return answers.isEmpty() ? int(buttons.size()) - 1 : answers.takeFirst();
        });
        signIn();
        // Drops what signing in has sent, so that the first "exercises_list" a test counts is the
        // one from its own view.
        server->clearRequests();
    }

    void cleanup()
    {
        // The responder captures this test object, so it is taken out before anything else is
        // stopped.
        Alerts::setResponder({});
        stopApp();
        Theme::setForcedAppearance(std::nullopt);
    }

    // --- Rules without drawing ---

    void groupKey_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("key");
        // Aliases map to one target key, and a target key maps to itself, so exercises under
        // either code share a card.
        QTest::newRow("FESIERI joins GLUTES") << "FESIERI" << true << "GLUTES";
        QTest::newRow("GAMBE joins CALVES") << "GAMBE" << true << "CALVES";
        QTest::newRow("CVADRICEPS joins LEGS") << "CVADRICEPS" << true << "LEGS";
        QTest::newRow("ABS joins ABDOMEN") << "ABS" << true << "ABDOMEN";
        QTest::newRow("target keys stay") << "LEGS" << true << "LEGS";
        // Aliases match exactly, by case and by blanks. Anything else passes through unchanged and
        // becomes a group of its own.
        QTest::newRow("lower-case alias is not one") << "fesieri" << true << "fesieri";
        QTest::newRow("blank-padded alias is not one") << " ABS" << true << " ABS";
        // A missing code and an empty one give the same key "", so both land on the card for
        // exercises without a muscle.
        QTest::newRow("no group") << "" << false << "";
        QTest::newRow("empty group") << "" << true << "";
    }
    void groupKey()
    {
        QFETCH(QString, code);
        QFETCH(bool, present);
        QFETCH(QString, key);
        // A string column cannot hold an absent value, so the separate flag tells "no group" from
        // "empty group".
        QCOMPARE(trainerGroupKey(present ? std::optional<QString>(code) : std::nullopt), key);
    }

    void gridCards_data()
    {
        QTest::addColumn<QStringList>("codes"); // "-" is an exercise without a group
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QList<int>>("counts");
        // Eight codes become four cards of two. The cards come in the model's fixed order, ABDOMEN
        // first, although GLUTES is first in the input.
        QTest::newRow("aliases merge into one card each")
            << QStringList{"GLUTES", "FESIERI", "CALVES", "GAMBE", "LEGS", "CVADRICEPS", "ABS", "ABDOMEN"}
            << QStringList{"ABDOMEN", "GLUTES", "CALVES", "LEGS"} << QList<int>{2, 2, 2, 2};
        // CHEST and FULL_BODY are known groups and keep their fixed order. The rest follow sorted
        // by code, where "" comes before "ZZZ", "chest" and "zzz". "-" and "" share the empty key,
        // hence the count of 2.
        QTest::newRow("unlisted after listed, empty first of them")
            << QStringList{"zzz", "-", "FULL_BODY", "chest", "ZZZ", "", "CHEST"}
            << QStringList{"CHEST", "FULL_BODY", "", "ZZZ", "chest", "zzz"} << QList<int>{1, 1, 2, 1, 1, 1};
        QTest::newRow("nothing") << QStringList{} << QStringList{} << QList<int>{};
    }
    void gridCards()
    {
        QFETCH(QStringList, codes);
        QFETCH(QStringList, cards);
        QFETCH(QList<int>, counts);
        QList<LibraryExercise> list;
        // Ids are handed out as 1, 2, 3 in input order. The last check of the test uses that: ids
        // ascending within a card mean that list order was kept.
        for (const QString& c : codes)
            list.append(exercise(list.size() + 1, "x", c == "-" ? nullptr : c.toUtf8().constData()));
        TrainerGroupModel model;
        // Attached before the first change, so it also watches the signals sent while
        // setExercises() goes from an empty model to a filled one.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setExercises(list);
        QCOMPARE(keys(model), cards);
        QList<int> got;
        for (const auto& g : model.groups())
            got.append(int(g.exercises.size()));
        QCOMPARE(got, counts);
        // Every card has a label; the group without a muscle has its own.
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row, 0);
            const QString label = index.data().toString();
            // On failure the message is the group's key, since the label is just what is missing.
            QVERIFY2(!label.isEmpty(), qPrintable(index.data(TrainerGroupModel::KeyRole).toString()));
            if (index.data(TrainerGroupModel::KeyRole).toString().isEmpty())
                QCOMPARE(label, QStringLiteral("Alte exerciții"));
        }
        // Each card keeps the exercises in list order.
        for (const auto& g : model.groups())
            QVERIFY(std::is_sorted(g.exercises.begin(), g.exercises.end(),
                                   [](const auto& a, const auto& b) { return a.id < b.id; }));
    }

    void countText_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("text");
        // One takes the singular "exercițiu"; two and eleven take the plural.
        QTest::newRow("one") << qint64(1) << QString::fromUtf8("1 exercițiu");
        QTest::newRow("two") << qint64(2) << QString::fromUtf8("2 exerciții");
        QTest::newRow("eleven") << qint64(11) << QString::fromUtf8("11 exerciții");
    }
    void countText()
    {
        QFETCH(qint64, count);
        QFETCH(QString, text);
        QCOMPARE(trainerExerciseCountText(count), text);
    }

    void search_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QList<qint64>>("found");
        const auto s = [](const char* t) { return QString::fromUtf8(t); };
        QTest::newRow("capitals fold") << s("PIEPT") << true << QList<qint64>{1};
        // Case is folded but diacritics are not: "impins" finds nothing, while "împins" finds both
        // names that start with "Împins".
        QTest::newRow("diacritics count") << s("impins") << true << QList<qint64>{};
        QTest::newRow("with diacritics") << s("împins") << true << QList<qint64>{1, 11};
        // Spaces and tabs alone do not count as a search. The empty result list in this row is not
        // compared, because an inactive search shows no results.
        QTest::newRow("blanks only keep the grid") << s("  \t ") << false << QList<qint64>{};
        // Once a search is active its blanks are part of it. No name has a blank before "Împins",
        // so nothing matches, while " piept" in the next row matches inside "Împins piept cu
        // haltera".
        QTest::newRow("leading blank is searched") << s(" Împins") << true << QList<qint64>{};
        QTest::newRow("inner match with blank") << s(" piept") << true << QList<qint64>{1};
        // A line break is not one of the blanks that leave a search inactive, so this is an active
        // search without a match.
        QTest::newRow("line break is not trimmed") << s("\n") << true << QList<qint64>{};
    }
    void search()
    {
        QFETCH(QString, search);
        QFETCH(bool, active);
        QFETCH(QList<qint64>, found);
        QList<LibraryExercise> all;
        for (const auto v : library())
            all.append(*LibraryExercise::fromJson(v));
        QCOMPARE(trainerSearchActive(search), active);
        // Results matter just for an active search; with an inactive one the screen stays on the
        // grid.
        if (active)
            QCOMPARE(ids(trainerSearchResults(all, search)), found);
    }

    void tabLists()
    {
        QList<LibraryExercise> all;
        for (const auto v : library())
            all.append(*LibraryExercise::fromJson(v));
        // userId 0 still marks an own exercise; isBase is not consulted.
        QCOMPARE(ids(trainerOwnExercises(all)), (QList<qint64>{10, 11}));
        // The two lists share no exercise and together hold all nine, each in the library's order.
        QCOMPARE(ids(trainerAppExercises(all)), (QList<qint64>{1, 2, 3, 4, 5, 6, 7}));
    }

    void exerciseListModel()
    {
        TrainerExerciseListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // No exercises: one inert row "Niciun exercițiu.".
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.index(0).data().toString(), QString::fromUtf8("Niciun exercițiu."));
        // Without any flags the row can be neither selected nor activated, and exerciseAt() gives
        // nothing for it.
        QCOMPARE(model.flags(model.index(0)), Qt::NoItemFlags);
        QVERIFY(!model.exerciseAt(model.index(0)));
        model.setExercises({exercise(1, "A", "CHEST"), exercise(2, "B", "")});
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.index(0).data(TrainerExerciseListModel::MuscleLabelRole).toString(), "Piept");
        // In a row an empty group has an empty label; the name "Alte exerciții" belongs to the
        // card in the grid.
        QCOMPARE(model.index(1).data(TrainerExerciseListModel::MuscleLabelRole).toString(), "");
        QCOMPARE(model.exerciseAt(model.index(1))->id, 2);
        // Going back to an empty list must bring the placeholder row back, with the model tester
        // watching the change.
        model.setExercises({});
        QCOMPARE(model.rowCount(), 1);
    }

    // --- The screen against the local web service ---

    void loadShowsTheTabs()
    {
        auto view = shownView();
        // Read before the event loop has run again, so no reply can have been handled yet and the
        // loading page is certain to be up.
        QCOMPARE(statePage(*view), "loadingState");
        QVERIFY(server->waitForRequests("exercises_list"));
        QTRY_COMPARE(statePage(*view), "exerciseSections");
        QCOMPARE(server->requests("exercises_list").first().method, "GET");
        // From the application's seven exercises: 1 and 2 give CHEST, 3 and 4 share GLUTES, GAMBE
        // becomes CALVES, CVADRICEPS becomes LEGS, and "Plank" without a group comes last.
        QCOMPARE(keys(gridModel(*view)), (QStringList{"CHEST", "GLUTES", "CALVES", "LEGS", ""}));
        auto* add = view->findChild<QToolButton*>("addExerciseButton");
        QVERIFY(!add->isVisible());

        QTest::mouseClick(view->findChild<QPushButton*>("tabOwnButton"), Qt::LeftButton);
        QCOMPARE(view->tab(), 1);
        QVERIFY(add->isVisible());
        // The grid now groups exercises 10 and 11 alone; the same model is filled again when the
        // tab changes.
        QCOMPARE(keys(gridModel(*view)), (QStringList{"BICEPS", "CHEST"}));

        // An empty own tab: no cards and the tab's own message.
        served = QJsonArray{exerciseJson(1, "Împins", "CHEST")};
        QTest::mouseClick(view->findChild<QToolButton*>("refreshButton"), Qt::LeftButton);
        QTRY_COMPARE(view->exercises().size(), 1);
        QVERIFY(keys(gridModel(*view)).isEmpty());
        QVERIFY(view->findChild<QWidget*>("emptyLibraryMessage")->isVisible());
        QCOMPARE(view->findChild<QLabel*>("emptyLibraryText")->text(),
                 QString::fromUtf8("Niciun exercițiu personal încă. Apasă + pentru a adăuga."));
    }

    void reloadsByItsButtonAndF5()
    {
        auto view = shownView();
        QTRY_COMPARE(statePage(*view), "exerciseSections");
        // Leaves the refresh button and F5 to the shared check; afterwards the tab must show its
        // sections again, not the loading or error page.
        test::checkRefresh(*view, *server, "exercises_list");
        QCOMPARE(statePage(*view), "exerciseSections");
    }

    void failedLoadAndRetry()
    {
        (*server)->failNext("exercises_list", 500, "{\"error\":\"Baza de date nu răspunde.\"}");
        // Built after the failure is armed, because the view's first load is the request that has
        // to hit it.
        auto view = shownView();
        QTRY_COMPARE(statePage(*view), "errorState");
        auto* error = view->findChild<EmptyStateView*>("errorView");
        // The text comes from the "error" field of the reply and is shown as the service worded
        // it.
        QCOMPARE(error->message().value_or(QString()), QString::fromUtf8("Baza de date nu răspunde."));

        // The retry clears the error at once; the spinner does not come back meanwhile.
        (*server)->delayNext("exercises_list", 400);
        QTest::mouseClick(error->actionButton(), Qt::LeftButton);
        // These checks run at once after the click, and the reply is held back for 400 ms, so they
        // see the state between the retry and its answer: no error, no exercises yet, the empty
        // message showing.
        QVERIFY(!view->error());
        QCOMPARE(statePage(*view), "exerciseSections");
        QVERIFY(view->findChild<QWidget*>("emptyLibraryMessage")->isVisible());
        QTRY_COMPARE(view->exercises().size(), library().size());

        // A failed refresh keeps the list on screen.
        (*server)->failNext("exercises_list", 500, "{\"error\":\"x\"}");
        view->load();
        // The error is recorded even though no page shows it: with exercises loaded the sections
        // stay, whereas the first load of this test failed with nothing to show.
        QTRY_VERIFY(view->error());
        QCOMPARE(statePage(*view), "exerciseSections");
        QCOMPARE(view->exercises().size(), library().size());
    }

    void searchFollowsTyping()
    {
        auto view = shownView();
        QTRY_COMPARE(view->exercises().size(), library().size());
        auto* field = view->findChild<QLineEdit*>("searchField");
        // From here on `library` is the stacked widget and hides the function of that name, so the
        // sample's size is compared before this line. Page 0 is the grid, page 1 the results.
        auto* library = view->findChild<QStackedWidget*>("libraryArea");
        auto* clear = view->findChild<QToolButton*>("clearSearchButton");
        QVERIFY(!clear->isVisible());
        QTest::keyClicks(field, "   ");
        QCOMPARE(library->currentIndex(), 0); // blanks only: still the grid
        // The clear button follows the text in the field, not whether the search is active: three
        // blanks show it although the grid stays.
        QVERIFY(clear->isVisible());
        field->clear();
        QTest::keyClicks(field, QString::fromUtf8("ÎMPINS"));
        QCOMPARE(library->currentIndex(), 1);
        // Exercise 11 matches too, but it is an own one and this is the application's tab.
        QCOMPARE(ids(listModel(*view, "searchResults").exercises()), (QList<qint64>{1}));

        // Another tab, the same search.
        view->setTab(1);
        QCOMPARE(field->text(), QString::fromUtf8("ÎMPINS"));
        // The search is applied again to the other tab's exercises, so the same text now finds 11
        // and no longer 1.
        QCOMPARE(ids(listModel(*view, "searchResults").exercises()), (QList<qint64>{11}));

        field->setText("nimic de acest fel");
        auto& results = listModel(*view, "searchResults");
        // No match shows as the placeholder row, hence one row and not zero.
        QCOMPARE(results.rowCount(), 1);
        QCOMPARE(results.index(0).data().toString(), QString::fromUtf8("Niciun exercițiu."));

        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(view->search(), "");
        QCOMPARE(library->currentIndex(), 0);
    }

    void ownerAffordancesOnlyOnTheOwnTab()
    {
        auto view = shownView();
        QTRY_COMPARE(view->exercises().size(), library().size());
        const LibraryExercise own = view->exercises().at(7);
        // The tab decides, not the exercise: this one is the user's own, yet on the application's
        // tab there is no menu for it.
        std::unique_ptr<QMenu> none(view->buildExerciseMenu(own, view.get()));
        QVERIFY(!none);
        view->setTab(1);
        // The caller owns the menu although the view is its parent. Declared after the view, it is
        // deleted first and leaves the parent's children by itself.
        std::unique_ptr<QMenu> menu(view->buildExerciseMenu(own, view.get()));
        QVERIFY(menu);
        QStringList texts;
        for (auto* a : menu->actions())
            texts.append(a->text());
        QCOMPARE(texts, (QStringList{QString::fromUtf8("Editează"), QString::fromUtf8("Șterge")}));

        // The menu's "Șterge" asks first; "Anulează" sends nothing.
        answers = {1};
        menu->findChild<QAction*>("deleteAction")->trigger();
        QTRY_COMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first().first, QString::fromUtf8("Ștergi definitiv acest exercițiu?"));
        // A request that should not be sent cannot be waited for, so a short pause gives a wrong
        // one time to arrive.
        QTest::qWait(50);
        QVERIFY(server->requests("custom_exercise_delete").isEmpty());
        QCOMPARE(view->exercises().size(), library().size());
    }

    void deleteFollowsTheReply_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QString>("errorText");
        QTest::newRow("success") << 200 << QByteArray("{\"success\":true}") << true << "";
        // A reply without "success" counts as done. A status of 200 means failure just when the
        // field is there and false, as in the next row.
        QTest::newRow("no success field") << 200 << QByteArray("{}") << true << "";
        QTest::newRow("refused") << 200 << QByteArray("{\"success\":false,\"error\":\"Exercițiul e folosit.\"}")
                                 << false << QString::fromUtf8("Exercițiul e folosit.");
        QTest::newRow("server error") << 404 << QByteArray("{\"error\":\"Exercițiul nu există.\"}") << false
                                      << QString::fromUtf8("Exercițiul nu există.");
    }
    void deleteFollowsTheReply()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(bool, removed);
        QFETCH(QString, errorText);
        deleteStatus = status;
        deleteReply = reply;
        auto view = shownView();
        QTRY_COMPARE(view->exercises().size(), library().size());
        view->setTab(1);
        QCOMPARE(keys(gridModel(*view)), (QStringList{"BICEPS", "CHEST"}));

        // On success the second answer stays unused, as there is no error to confirm; the count of
        // alerts below verifies that.
        answers = {0, 0}; // "Șterge", then OK on any error
        view->requestDelete(view->exercises().at(7)); // id 10, the only BICEPS one
        QVERIFY(server->waitForRequests("custom_exercise_delete"));
        const auto sent = server->requests("custom_exercise_delete").first();
        QCOMPARE(sent.method, "POST");
        // The id must travel as a JSON number; a string "10" would fail here before its value is
        // looked at.
        QVERIFY(sent.json().value("id").isDouble());
        QCOMPARE(sent.json().value("id").toInteger(), 10);
        if (removed) {
            QTRY_COMPARE(view->exercises().size(), library().size() - 1);
            // The group's card goes at once, without a reload.
            QCOMPARE(keys(gridModel(*view)), (QStringList{"CHEST"}));
            // One list request in total, the first load: the view takes the deleted exercise out
            // of its own list.
            QCOMPARE(server->requests("exercises_list").size(), 1);
            QCOMPARE(alerts.size(), 1);
        } else {
            // The first alert is the question, the second the error. Waiting for the second means
            // the refusal has been handled before the list is checked for being unchanged.
            QTRY_COMPARE(alerts.size(), 2);
            QCOMPARE(alerts.at(1).first, "Eroare");
            QCOMPARE(alerts.at(1).second, errorText);
            QCOMPARE(view->exercises().size(), library().size());
            QCOMPARE(keys(gridModel(*view)), (QStringList{"BICEPS", "CHEST"}));
        }
    }

    void groupListFollowsDeletes()
    {
        auto view = shownView();
        QTRY_COMPARE(view->exercises().size(), library().size());
        view->setTab(1);
        auto* grid = view->findChild<QListView*>("groupGrid");
        // The cards have no valid rectangle until the grid is laid out, and a click computed from
        // an empty one would miss. Row 1 is CHEST, as the own tab holds BICEPS and CHEST.
        QTRY_VERIFY(grid->visualRect(grid->model()->index(1, 0)).isValid());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
        QCOMPARE(view->openGroupKey().value_or(QString()), "CHEST");
        QCOMPARE(view->findChild<QLabel*>("groupTitle")->text(), "Piept");
        QCOMPARE(ids(listModel(*view, "groupList").exercises()), (QList<qint64>{11}));

        answers = {0};
        // Index 8 is exercise 11, the only one in the open group.
        view->requestDelete(view->exercises().at(8));
        // One row stands here before the delete, for exercise 11, and after it, for the
        // placeholder. The next line is what waits for the exercise to go.
        QTRY_COMPARE(listModel(*view, "groupList").rowCount(), 1);
        QTRY_VERIFY(listModel(*view, "groupList").exercises().isEmpty());
        // The emptied group stays open until the user goes back; it does not close by itself.
        QTest::mouseClick(view->findChild<QToolButton*>("navigationBack"), Qt::LeftButton);
        QVERIFY(!view->openGroupKey());
    }

    // The group list is on the tab's navigation stack: Escape and Alt+Left go back as the back
    // button does, and the keyboard lands on the grid again; on the library, typing goes to the
    // search from the first key.
    void keysGoBackFromAGroup_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers(Qt::NoModifier);
        QTest::newRow("Alt+Left") << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::AltModifier);
    }

    void keysGoBackFromAGroup()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        auto view = shownView();
        // Focus and key handling need an active window, not just an exposed one.
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
        QTRY_COMPARE(view->exercises().size(), library().size());
        auto* search = view->findChild<QLineEdit*>("searchField");
        // Nothing has been clicked so far: the search field must have taken the focus by itself.
        QTRY_COMPARE(QApplication::focusWidget(), search);
        QTest::keyClicks(QApplication::focusWidget(), "pl");
        QCOMPARE(view->search(), "pl");
        // An active search shows results instead of the grid, so it has to go before a card can be
        // clicked.
        search->clear();

        auto* grid = view->findChild<QListView*>("groupGrid");
        QTRY_VERIFY(grid->visualRect(grid->model()->index(1, 0)).isValid());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
        QVERIFY(view->openGroupKey());
        auto* list = view->findChild<QListView*>("groupList");
        QVERIFY(list && list->isVisible());
        // Opening the group moves the focus to its list, so the key below is sent to where a
        // user's key would go.
        QTRY_COMPARE(QApplication::focusWidget(), list);
        QTest::keyClick(list, Qt::Key(key), modifiers);
        QVERIFY(!view->openGroupKey());
        QVERIFY(grid->isVisible());
        // Checked without waiting: by the time the key is handled, the focus must be back on the
        // grid.
        QCOMPARE(QApplication::focusWidget(), grid);
        // Nothing is left to go back to: the tab stays.
        QTest::keyClick(grid, Qt::Key(key), modifiers);
        QVERIFY(grid->isVisible());
    }

    // A search that narrows and a delete leave the current row and the scroll position.
    void currentRowAndScrollSurvive()
    {
        served = {};
        // Exercises 1 to 30 are called "Alfa", 31 to 40 "Beta", all in one group and all the
        // user's own. "a" finds all forty, "al" just the first thirty.
        for (int id = 1; id <= 40; ++id)
            served.append(exerciseJson(id, qPrintable(QString("%1 %2").arg(id <= 30 ? "Alfa" : "Beta").arg(id)),
                                       "CHEST", 1));
        auto view = shownView();
        QTRY_COMPARE(view->exercises().size(), 40);
        view->setTab(1);
        auto* field = view->findChild<QLineEdit*>("searchField");
        auto* results = view->findChild<QListView*>("searchResults");
        auto& model = listModel(*view, "searchResults");
        // Looks a row up by exercise id, because row numbers may change when the list is narrowed.
        const auto rowOf = [&](qint64 id) {
            for (int row = 0; row < model.rowCount(); ++row) {
                if (const auto e = model.exerciseAt(model.index(row)); e && e->id == id)
                    return model.index(row);
            }
            return QModelIndex();
        };
        const auto currentId = [&] {
            const auto e = model.exerciseAt(results->currentIndex());
            // With no current row, or the placeholder as the current one, the answer is -1, which
            // no exercise here has as its id.
            return e ? e->id : -1;
        };
        QTest::keyClicks(field, "a");
        QTRY_VERIFY(results->isVisible());
        results->setCurrentIndex(rowOf(20));
        results->verticalScrollBar()->setValue(600);
        // A scroll bar limits values to its range, so this proves that the list is long enough for
        // 600 before the position is expected to survive.
        QCOMPARE(results->verticalScrollBar()->value(), 600);

        QTest::keyClicks(field, "l"); // "al": the Beta rows below go
        // Exercise 20 and the rows above it stay, so neither the current row nor the position has
        // a reason to move. A model that is simply reset would lose the current row.
        QCOMPARE(model.exercises().size(), 30);
        QCOMPARE(currentId(), 20);
        QCOMPARE(results->verticalScrollBar()->value(), 600);

        answers = {0};
        // Index 24 is exercise 25, which comes after the current 20 and is one of the thirty
        // shown, so 29 are left.
        view->requestDelete(view->exercises().at(24));
        QTRY_COMPARE(model.exercises().size(), 29);
        QCOMPARE(currentId(), 20);
        QCOMPARE(results->verticalScrollBar()->value(), 600);
    }

    void rowsOpenPreviewAndForms()
    {
        auto view = shownView();
        QTRY_COMPARE(view->exercises().size(), library().size());
        auto* results = view->findChild<QListView*>("searchResults");
        view->findChild<QLineEdit*>("searchField")->setText("flexii");
        view->setTab(1);
        // The model answers at once but the view lays out its rows later, so the row's rectangle
        // is waited for; both clicks below are computed from it.
        QTRY_VERIFY(results->visualRect(results->model()->index(0, 0)).isValid());
        const QRect row = results->visualRect(results->model()->index(0, 0));

        // The round edit button opens the edit form, not the preview.
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {},
                          TrainerExerciseDelegate::editButtonRect(row).center());
        auto* form = view->findChild<CustomExerciseFormView*>();
        QVERIFY(form);
        QVERIFY(form->isEditing());
        QVERIFY(!view->findChild<ExercisePreviewView*>());
        // A save reloads the library.
        emit form->saved();
        // The first request was the view's own load; the second must come from the form's saved()
        // signal, sent by hand above.
        QVERIFY(server->waitForRequests("exercises_list", 2));
        form->reject();
        // The form is looked up again by type further down, so this one must be really deleted and
        // not just hidden.
        QTRY_VERIFY(!view->findChild<CustomExerciseFormView*>());

        // Elsewhere on the row: the preview, with the owner's actions on this tab.
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 20, row.center().y()));
        auto* preview = view->findChild<ExercisePreviewView*>();
        QVERIFY(preview);
        QCOMPARE(preview->exercise().id, 10);
        QVERIFY(preview->actions().isOwner);
        // The add button is for the picker; opened from this tab the preview offers the owner's
        // actions alone.
        QVERIFY(!preview->actions().showsAddButton);
        answers = {1};
        // Called directly, as the preview's delete button would. The preview goes away although
        // the question is answered with "Anulează".
        preview->actions().onDelete();
        QTRY_VERIFY(!view->findChild<ExercisePreviewView*>());
        QTRY_COMPARE(alerts.size(), 1);

        // The new-exercise form from the toolbar.
        QTest::mouseClick(view->findChild<QToolButton*>("addExerciseButton"), Qt::LeftButton);
        form = view->findChild<CustomExerciseFormView*>();
        QVERIFY(form);
        QVERIFY(!form->isEditing());
        form->reject();
        QTRY_VERIFY(!view->findChild<CustomExerciseFormView*>());

        // On the application's tab the preview offers nothing of the owner's.
        view->setTab(0);
        view->findChild<QLineEdit*>("searchField")->setText("plank");
        // Clicks where the edit button sits on the own tab. On the application's tab that spot is
        // part of the row and opens the preview.
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {},
                          TrainerExerciseDelegate::editButtonRect(results->visualRect(results->model()->index(0, 0))).center());
        QTRY_VERIFY(view->findChild<ExercisePreviewView*>());
        preview = view->findChild<ExercisePreviewView*>();
        QVERIFY(!preview->actions().isOwner);
        QVERIFY(!preview->actions().onEdit && !preview->actions().onDelete);
        QVERIFY(!view->findChild<CustomExerciseFormView*>());
    }

    // "Anulează" while the form's delete runs: the form closes, the delete goes on and the tab
    // reloads when it is done.
    void formDeleteOutlivesTheForm()
    {
        auto view = shownView();
        QTRY_COMPARE(view->exercises().size(), library().size());
        view->setTab(1);
        (*server)->delayNext("custom_exercise_delete", 300);
        view->requestEdit(view->exercises().at(7)); // id 10
        QPointer<CustomExerciseFormView> form = view->findChild<CustomExerciseFormView*>();
        QVERIFY(form);
        QVERIFY(QTest::qWaitForWindowExposed(form));
        answers = {0}; // "Șterge"
        QTest::mouseClick(form->findChild<QPushButton*>("delete"), Qt::LeftButton);
        // The request has reached the service but its reply is held for 300 ms, so the form is
        // cancelled while the delete is under way.
        QVERIFY(server->waitForRequests("custom_exercise_delete"));
        // The handler answers without touching `served`, so the test removes the exercise itself;
        // otherwise the reload would bring it back.
        served.removeAt(7); // what the service keeps
        QTest::mouseClick(form->findChild<QPushButton*>("cancel"), Qt::LeftButton);
        QTRY_VERIFY(!form);
        // The second list request proves that the tab still hears of the finished delete although
        // the form is gone.
        QVERIFY(server->waitForRequests("exercises_list", 2));
        QTRY_VERIFY(!ids(view->exercises()).contains(10));
    }

    // Escape or closing the form's window during a save closes the form; the save goes on (only
    // "Anulează" cancels it) and the tab reloads when it is done.
    void formSaveOutlivesItsWindow_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("window closed") << false;
    }
    void formSaveOutlivesItsWindow()
    {
        QFETCH(bool, escape);
        auto view = shownView();
        QTRY_COMPARE(view->exercises().size(), library().size());
        view->setTab(1);
        (*server)->delayNext("custom_exercise_create", 300);
        view->requestNew();
        QPointer<CustomExerciseFormView> form = view->findChild<CustomExerciseFormView*>();
        QVERIFY(form);
        QVERIFY(QTest::qWaitForWindowExposed(form));
        // The field is kept for the Escape row too, where the key goes to it as it would from a
        // user still typing the name.
        auto* name = form->findChild<QLineEdit*>("name");
        name->setText("Ramat cu banda");
        QTest::mouseClick(form->findChild<QPushButton*>("save"), Qt::LeftButton);
        QVERIFY(server->waitForRequests("custom_exercise_create"));
        // Appended once the create request is in and before the reload, so exercise 12 can appear
        // just through a new load.
        served.append(exerciseJson(12, "Ramat cu banda", "BACK", 1)); // what the service keeps
        if (escape)
            QTest::keyClick(name, Qt::Key_Escape);
        else
            form->close();
        // Closing must delete the form and not just hide it, even with the save still running.
        QTRY_VERIFY(!form);
        QVERIFY(server->waitForRequests("exercises_list", 2));
        QTRY_VERIFY(ids(view->exercises()).contains(12));
    }

    // --- Screenshots ---

    void gallery_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("file");
        QTest::newRow("light grid") << Appearance::Light << 0 << "" << "trainer-exercises-light.png";
        QTest::newRow("dark grid") << Appearance::Dark << 0 << "" << "trainer-exercises-dark.png";
        // On the own tab "f" finds "Flexii cu banda" and not "Împins la aparat", so the picture
        // shows a list of results with one row.
        QTest::newRow("light own search") << Appearance::Light << 1 << "f" << "trainer-exercises-search-light.png";
        QTest::newRow("dark own search") << Appearance::Dark << 1 << "f" << "trainer-exercises-search-dark.png";
    }
    void gallery()
    {
        QFETCH(Appearance, appearance);
        QFETCH(int, tab);
        QFETCH(QString, search);
        QFETCH(QString, file);
        // Set before the view is built, as the view should be drawn in this appearance from the
        // beginning.
        Theme::setForcedAppearance(appearance);
        auto view = shownView();
        QTRY_COMPARE(view->exercises().size(), library().size());
        view->setTab(tab);
        view->findChild<QLineEdit*>("searchField")->setText(search);
        // Lets pending layouts and repaints run after the tab and the search have changed, so the
        // picture shows the final state.
        QTest::qWait(30);
        const QImage image = view->grab().toImage();
        const QString path = QDir(ZTL_GALLERY_DIR).filePath(file);
        QVERIFY(image.save(path));
        qInfo("%s", qPrintable(path));
        // For a view 760 high this is the point (4, 756), where the window's background has to
        // show in both appearances.
        QCOMPARE(image.pixelColor(4, image.height() - 4), Color::ztlBackground(appearance));
    }
};

QTEST_MAIN(TestTrainerExercises)
#include "tst_trainer_exercises.moc"
