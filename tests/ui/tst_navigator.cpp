// The navigator: destinations told apart by their inputs, a replaced destination handed back,
// nothing opened (and a warning) for an unknown one, the end of an opened screen; and every
// screen the application registers, opened on its opener's stack or as a sheet over it.
#include "app/screen_destinations.h"
#include "execution/execution_inputs.h"
#include "exercises/exercises_inputs.h"
#include "free_workout/free_workout_inputs.h"
#include "planning/planning_inputs.h"
#include "services/services.h"
#include "support/app_fixture.h"
#include "support/fake_destination.h"
#include "ui/navigation_stack.h"
#include "ui/navigator.h"
#include "workouts/workouts_inputs.h"

#include <QDialog>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QtTest>

#include <map>

using namespace ztl;
using namespace Qt::StringLiterals;

namespace {

// Count and Name exist only for these tests. Requests are told apart by the type of their inputs,
// so two distinct types make two destinations.
struct Count {
    int n = 0;
};
struct Name {
    QString text;
};

using Opening = std::function<QWidget*(Navigator&, QWidget& opener)>;

// One request per registered destination, with inputs a caller would give.
const std::map<QString, Opening>& openings()
{
    // Each lambda hides its own input type behind the common Opening signature, which lets one
    // data-driven test open them all. The keys must match the destination column of
    // everyScreenOpensWhereItsOpenerIs_data, since at() throws for a missing one.
    static const std::map<QString, Opening> all{
        {u"workout detail"_s, [](Navigator& n, QWidget& o) {
             Workout w;
             w.id = 501;
             w.title = u"Piept + Triceps"_s;
             return n.open(o, WorkoutDetailInputs{w});
         }},
        {u"workouts list"_s, [](Navigator& n, QWidget& o) { return n.open(o, WorkoutsListInputs{{.historyOnly = true}}); }},
        {u"execution"_s, [](Navigator& n, QWidget& o) { return n.open(o, ExecutionInputs{501, u"Piept + Triceps"_s, 201, u"Ioana Marin"_s}); }},
        {u"free workout"_s, [](Navigator& n, QWidget& o) { return n.open(o, FreeWorkoutInputs{}); }},
        {u"builder"_s, [](Navigator& n, QWidget& o) { return n.open(o, BuilderInputs{}); }},
        {u"duplicate"_s, [](Navigator& n, QWidget& o) {
             Workout w;
             w.id = 501;
             return n.open(o, DuplicateWorkoutInputs{w});
         }},
        {u"exercise picker"_s, [](Navigator& n, QWidget& o) { return n.open(o, ExercisePickerInputs{}); }},
        {u"exercise preview"_s, [](Navigator& n, QWidget& o) {
             LibraryExercise e;
             e.id = 1;
             return n.open(o, ExercisePreviewInputs{e, {}});
         }},
        {u"exercise form"_s, [](Navigator& n, QWidget& o) { return n.open(o, CustomExerciseFormInputs{}); }},
    };
    return all;
}

} // namespace

class TestNavigator : public test::AppTestCase {
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each test function, and for each data row of it,
    // so no row runs in the app started for another.
    void init() { startApp(); }
    void cleanup() { stopApp(); }

    void opensTheDestinationOfItsInputs()
    {
        // A navigator of its own, apart from the one in context, so it holds just the destinations
        // added here.
        Navigator navigator;
        QWidget opener;
        QWidget counted;
        QList<int> counts;
        QStringList names;
        QList<QWidget*> openers;
        // The return type is spelled out because a lambda returning only nullptr, like the next
        // one, would otherwise not yield a QWidget pointer.
        navigator.add<Count>([&](QWidget& from, const Count& c) -> QWidget* {
            openers << &from;
            counts << c.n;
            return &counted;
        });
        navigator.add<Name>([&](QWidget&, const Name& n) -> QWidget* {
            names << n.text;
            return nullptr;
        });
        QVERIFY(navigator.has<Count>());
        QCOMPARE(navigator.open(opener, Count{3}), &counted);
        // A null result from the destination itself is passed on as it is; the names list proves
        // that the destination did run.
        QCOMPARE(navigator.open(opener, Name{u"a"_s}), nullptr);
        QCOMPARE(counts, QList<int>{3});
        QCOMPARE(openers, QList<QWidget*>{&opener});
        QCOMPARE(names, QStringList{u"a"_s});

        // A replacement takes the requests; the one it replaced is handed back intact.
        QList<int> replaced;
        // Adding for a type already taken returns the earlier destination, which is kept here so
        // it can be put back.
        auto previous = navigator.add<Count>([&](QWidget&, const Count& c) -> QWidget* {
            replaced << c.n;
            return nullptr;
        });
        QCOMPARE(navigator.open(opener, Count{4}), nullptr);
        QCOMPARE(replaced, QList<int>{4});
        // Still only 3: the request with 4 went to the replacement alone.
        QCOMPARE(counts, QList<int>{3});
        QVERIFY(previous);
        // Once moved back, the first destination gets the request with 5, so its list reads 3, 5
        // while the replacement's stays at 4.
        navigator.add<Count>(std::move(previous));
        QCOMPARE(navigator.open(opener, Count{5}), &counted);
        QCOMPARE(counts, (QList<int>{3, 5}));
    }

    void anUnknownDestinationOpensNothing()
    {
        Navigator navigator;
        QWidget opener;
        QVERIFY(!navigator.has<Count>());
        // Must come before the call that warns. It covers one message and fails the test if that
        // message never arrives, so the second open further down needs its own.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"no screen is registered"_s));
        QCOMPARE(navigator.open(opener, Count{1}), nullptr);
        // An empty destination counts as none.
        navigator.add<Count>({});
        QVERIFY(!navigator.has<Count>());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"no screen is registered"_s));
        QCOMPARE(navigator.open(opener, Count{1}), nullptr);
    }

    // A fake stands in while it lives and gives the real destination back.
    void aFakeDestinationKeepsWhatWasAsked()
    {
        QWidget opener;
        {
            // The inner block limits the fake's life: its end has to put the app's own destination
            // back before the stack below is used.
            test::FakeDestination<FreeWorkoutInputs> free(context->navigator);
            QCOMPARE(context->navigator.open(opener, FreeWorkoutInputs{}), nullptr);
            QCOMPARE(free.asked.size(), 1);
            QCOMPARE(free.openers, QList<QPointer<QWidget>>{&opener});
        }
        NavigationStack stack(new QWidget);
        // Here the stack itself is the opener, and the real screen goes on top of the root, giving
        // depth 2.
        QVERIFY(context->navigator.open(stack, FreeWorkoutInputs{}));
        QCOMPARE(stack.depth(), 2);
    }

    void whenClosed_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("contextAlive");
        // The expected total once the widget has also been deleted, so a sheet that was counted on
        // closing must not be counted again.
        QTest::addColumn<int>("calls");
        QTest::newRow("sheet accepted") << u"sheet"_s << u"accept"_s << true << 1;
        QTest::newRow("sheet dismissed") << u"sheet"_s << u"reject"_s << true << 1;
        QTest::newRow("pushed screen deleted") << u"screen"_s << u"delete"_s << true << 1;
        QTest::newRow("context gone first") << u"sheet"_s << u"reject"_s << false << 0;
    }

    void whenClosed()
    {
        QFETCH(QString, screen);
        QFETCH(QString, end);
        QFETCH(bool, contextAlive);
        QFETCH(int, calls);
        // A QPointer, so the delete further down is harmless if the widget is already gone by
        // then.
        QPointer<QWidget> opened = screen == u"sheet"_s ? new QDialog : new QWidget;
        auto context = std::make_unique<QObject>();
        int closed = 0;
        // The qualifier is needed: inside this class the plain name means the test slot.
        ztl::whenClosed(opened, context.get(), [&closed] { ++closed; });
        // A null widget, as an open that failed returns, must never call back; the 100 would make
        // such a call stand out in the counts.
        ztl::whenClosed(nullptr, context.get(), [&closed] { closed += 100; });
        if (!contextAlive)
            context.reset();
        if (end == u"accept"_s)
            qobject_cast<QDialog*>(opened.data())->accept();
        else if (end == u"reject"_s)
            qobject_cast<QDialog*>(opened.data())->reject();
        // A sheet reports as soon as it is accepted or rejected, so its full count is due now. A
        // pushed screen has no such end and stays at 0 until it is deleted.
        QCOMPARE(closed, screen == u"sheet"_s ? calls : 0);
        delete opened.data();
        QCOMPARE(closed, calls);
    }

    void everyScreenOpensWhereItsOpenerIs_data()
    {
        QTest::addColumn<QString>("destination");
        QTest::addColumn<bool>("sheet");
        // The object name of the opened widget, or its class name where no object name is set.
        QTest::addColumn<QString>("screen");
        QTest::newRow("workout detail") << u"workout detail"_s << false << u"WorkoutDetailView"_s;
        QTest::newRow("workouts list") << u"workouts list"_s << false << u"WorkoutsListView"_s;
        QTest::newRow("execution") << u"execution"_s << false << u"WorkoutExecutionView"_s;
        QTest::newRow("free workout") << u"free workout"_s << false << u"FreeWorkoutView"_s;
        QTest::newRow("builder") << u"builder"_s << true << u"WorkoutBuilderView"_s;
        QTest::newRow("duplicate") << u"duplicate"_s << true << u"DuplicateSheet"_s;
        QTest::newRow("exercise picker") << u"exercise picker"_s << true << u"exercisePicker"_s;
        QTest::newRow("exercise preview") << u"exercise preview"_s << true << u"exercisePreview"_s;
        QTest::newRow("exercise form") << u"exercise form"_s << true << u"exerciseForm"_s;
    }

    void everyScreenOpensWhereItsOpenerIs()
    {
        QFETCH(QString, destination);
        QFETCH(bool, sheet);
        QFETCH(QString, screen);
        QVERIFY(fixture->signIn());
        const Opening& open = openings().at(destination);

        auto* root = new QWidget;
        // The opener is a child of the root, not the stack itself, so the stack has to be found
        // from a widget deeper inside it.
        auto* opener = new QWidget(root);
        new QVBoxLayout(root);
        root->layout()->addWidget(opener);
        NavigationStack stack(root);
        stack.resize(420, 800);
        stack.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stack));

        QPointer<QWidget> opened = open(context->navigator, *opener);
        QVERIFY(opened);
        const QString name = opened->objectName().isEmpty() ? QString::fromUtf8(opened->metaObject()->className()) : opened->objectName();
        QCOMPARE(name, screen);
        if (sheet) {
            auto* dialog = qobject_cast<QDialog*>(opened.data());
            QVERIFY(dialog);
            QTRY_VERIFY(dialog->isVisible());
            // A sheet lies over the opener and leaves the stack as it was.
            QCOMPARE(stack.depth(), 1);
            dialog->reject();
            QTRY_VERIFY(!opened); // deleted once closed
        } else {
            QCOMPARE(stack.depth(), 2);
            QCOMPARE(stack.top(), opened.data());
            stack.pop();
            QTRY_VERIFY(!opened);
        }

        // Away from any stack a screen that is pushed cannot open.
        QWidget alone;
        // Sheets are left out because they need no stack, and would open another dialog here.
        if (!sheet)
            QCOMPARE(open(context->navigator, alone), nullptr);
    }
};

QTEST_MAIN(TestNavigator)
#include "tst_navigator.moc"
