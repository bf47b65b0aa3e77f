// The session column with sessions of any size: 100,000 sets make a bounded number of row
// widgets and the last set can be scrolled to and ticked; typed text survives its row being
// dropped and made again; a change of shape keeps the focused field and its text; Tab walks the
// rows in reading order past the viewport; Space and Enter tick the focused set; a column that
// goes while it still builds leaves nothing behind; the first frame is laid out once and the
// rows built out of sight repaint nothing on screen; a screen of rows comes from the top, a
// paint between its slices, and the slices stop with the column.
#include "session/session_column.h"
#include "session/session_views.h"
#include "session/set_store.h"
#include "support/app_fixture.h"
#include "ui/button_keys.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include <QAccessible>
#include <numeric>

using namespace ztl;

namespace {

constexpr qint64 kFirstSet = 100;

Session sessionOf(int exercises, int sets)
{
    Session s;
    s.id = 7;
    QList<SessionExercise> list;
    qint64 setID = kFirstSet;
    for (int e = 0; e < exercises; ++e) {
        SessionExercise ex;
        ex.id = 1 + e;
        ex.exerciseOrder = e + 1;
        ex.name = QString("Exercițiu %1").arg(e + 1);
        ex.hasReps = true;
        ex.hasWeight = true;
        for (int n = 1; n <= sets; ++n) {
            SetResult set;
            set.id = setID++;
            set.setNumber = n;
            set.targetReps = 10;
            set.status = QString("PENDING");
            ex.setResults.append(set);
        }
        list.append(ex);
    }
    s.exercises = list;
    return s;
}

qint64 lastSetOf(const Session& s)
{
    return s.exercises->last().setResults.last().id;
}

} // namespace

class TestSessionColumn : public test::AppTestCase {
    Q_OBJECT
    std::unique_ptr<SetStore> sets;
    std::unique_ptr<SessionColumn> column;

    SessionColumn& show(const Session& session)
    {
        sets->setSession(session);
        column = std::make_unique<SessionColumn>(*api, *sets);
        QObject::connect(sets.get(), &SetStore::changed, column.get(), [this] { column->render("Sesiune activă", std::nullopt); });
        column->resize(420, 800);
        column->show();
        column->render("Sesiune activă", std::nullopt);
        // The slices after the first frame.
        QTest::qWait(100);
        return *column;
    }

    static qint64 focusedSet()
    {
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
            if (auto* row = qobject_cast<SessionSetRow*>(w))
                return row->setID();
        }
        return -1;
    }

private slots:
    void init()
    {
        startApp();
        QVERIFY(fixture->signIn());
        server->clearRequests();
        sets = std::make_unique<SetStore>(*context);
    }
    void cleanup()
    {
        column.reset();
        sets.reset();
        rest->stop(true);
        stopApp();
    }

    void boundedRowsToTheLastSet_data()
    {
        QTest::addColumn<int>("exercises");
        QTest::addColumn<int>("setsEach");
        QTest::newRow("1 x 100,000") << 1 << 100'000;
        QTest::newRow("10,000 x 10") << 10'000 << 10;
    }
    void boundedRowsToTheLastSet()
    {
        QFETCH(int, exercises);
        QFETCH(int, setsEach);
        const Session session = sessionOf(exercises, setsEach);
        SessionColumn& c = show(session);
        const auto rowWidgets = [&] { return c.findChildren<SessionSetRow*>().size(); };
        QVERIFY(rowWidgets() > 0);
        QVERIFY2(rowWidgets() < 120, qPrintable(QString::number(rowWidgets())));
        QCOMPARE(c.builtRows(), int(rowWidgets()));
        QVERIFY(c.setRow(kFirstSet));

        const qint64 last = lastSetOf(session);
        SessionSetRow* row = c.scrollToSet(last);
        QVERIFY(row);
        QTest::qWait(100);
        QCOMPARE(c.setRow(last), row);
        QVERIFY(row->isVisible());
        QVERIFY(c.viewport()->rect().contains(row->geometry()));
        // Dropped, all but the one holding the focus.
        QVERIFY(!c.setRow(kFirstSet + 1));
        QVERIFY2(rowWidgets() < 120, qPrintable(QString::number(rowWidgets())));
        QTest::mouseClick(row->tickButton(), Qt::LeftButton);
        QVERIFY(server->waitForRequests("set_complete"));
        QCOMPARE(server->requests("set_complete").first().json().value("set_id").toInteger(), last);
    }

    void typedTextSurvivesScrolling()
    {
        const Session session = sessionOf(1, 2000);
        SessionColumn& c = show(session);
        // Not the first row: the focus, which keeps its row, is there.
        const qint64 typed = kFirstSet + 1;
        QTest::keyClicks(c.setRow(typed)->weightField(), "72,5");
        QTest::keyClicks(c.setRow(typed)->repsField(), "8");
        c.scrollToSet(lastSetOf(session));
        QTest::qWait(50);
        QVERIFY(!c.setRow(typed));
        SessionSetRow* again = c.scrollToSet(typed);
        QVERIFY(again);
        QCOMPARE(again->weightField()->text(), QString("72,5"));
        QCOMPARE(again->repsField()->text(), QString("8"));
    }

    // A set or an exercise added or removed around the focused row: the row is the same widget,
    // keeps the focus and what was typed.
    void changeOfShapeKeepsTheFocusedField_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("set added above") << "set added above";
        QTest::newRow("set removed above") << "set removed above";
        QTest::newRow("exercise added first") << "exercise added first";
        QTest::newRow("exercise removed first") << "exercise removed first";
        QTest::newRow("set added below") << "set added below";
    }
    void changeOfShapeKeepsTheFocusedField()
    {
        QFETCH(QString, change);
        Session session = sessionOf(3, 3);
        SessionColumn& c = show(session);
        QVERIFY(QTest::qWaitForWindowExposed(&c));
        const qint64 focusedID = session.exercises->at(1).setResults.at(1).id;
        SessionSetRow* row = c.setRow(focusedID);
        QVERIFY(row);
        row->repsField()->setFocus();
        QTest::keyClicks(row->repsField(), "12");
        QList<SessionExercise>& exercises = *session.exercises;
        if (change == "set added above" || change == "set added below") {
            SetResult added = exercises[change.endsWith("above") ? 0 : 1].setResults.last();
            added.id = 999;
            added.setNumber = 4;
            exercises[change.endsWith("above") ? 0 : 1].setResults.append(added);
        } else if (change == "set removed above") {
            exercises[0].setResults.removeLast();
        } else if (change == "exercise added first") {
            SessionExercise ex = exercises[2];
            ex.id = 50;
            ex.exerciseOrder = 0;
            for (SetResult& s : ex.setResults)
                s.id += 1000;
            exercises.prepend(ex);
        } else {
            exercises.removeFirst();
        }
        sets->setSession(session);
        c.render("Sesiune activă", std::nullopt);
        QCOMPARE(c.setRow(focusedID), row);
        QVERIFY(row->repsField()->hasFocus());
        QCOMPARE(row->repsField()->text(), QString("12"));
        if (change.startsWith("set added"))
            QTRY_VERIFY(c.setRow(999));
        // The exercises are numbered in their new order.
        QTRY_COMPARE(c.builtCards(), int(exercises.size()));
    }

    // A change of shape in a column of many cards, whose unchanged cards are passed over whole,
    // leaves every piece where a column made afresh for the new session puts it.
    void changeOfShapeMatchesAFreshColumn_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("set added in the middle") << "set added";
        QTest::newRow("set removed in the middle") << "set removed";
        QTest::newRow("exercise removed in the middle") << "exercise removed";
        QTest::newRow("sets renumbered in the middle") << "sets renumbered";
        QTest::newRow("last set removed") << "last set removed";
    }
    void changeOfShapeMatchesAFreshColumn()
    {
        QFETCH(QString, change);
        Session session = sessionOf(300, 3);
        SessionColumn& c = show(session);
        QList<SessionExercise>& exercises = *session.exercises;
        // The rows of the change are built when it comes.
        QVERIFY(c.scrollToSet(exercises[150].setResults[1].id));
        QTest::qWait(30);
        QList<SetResult>& middle = exercises[150].setResults;
        if (change == "set added") {
            SetResult added = middle.last();
            added.id = 99'999;
            added.setNumber = 4;
            middle.insert(1, added);
        } else if (change == "set removed") {
            middle.removeAt(1);
        } else if (change == "exercise removed") {
            exercises.removeAt(150);
        } else if (change == "sets renumbered") {
            middle[2].setNumber = 0;
        } else {
            exercises.last().setResults.removeLast();
        }
        sets->setSession(session);
        c.render("Sesiune activă", std::nullopt);
        SessionColumn fresh(*api, *sets);
        fresh.resize(c.size());
        fresh.show();
        fresh.render("Sesiune activă", std::nullopt);
        QCOMPARE(c.count(), fresh.count());
        const auto pieceOf = [](QWidget* w) -> QString {
            if (!w)
                return QString("-");
            if (auto* row = qobject_cast<SessionSetRow*>(w))
                return "set " + QString::number(row->setID());
            if (auto* head = w->findChild<SessionExerciseHeader*>(); head || qobject_cast<SessionExerciseHeader*>(w))
                return "head " + QString::number((head ? head : qobject_cast<SessionExerciseHeader*>(w))->exerciseID());
            return QString(w->metaObject()->className());
        };
        // Around the change, at the end and at the top: the same piece at every index (heights
        // measured earlier may differ from a fresh column's estimates, the pieces may not).
        const int middleAt = fresh.indexOf(fresh.scrollToSet(exercises[150].setResults[1].id));
        QVERIFY(middleAt > 0);
        for (const int at : {middleAt - 6, middleAt + 6, fresh.count() - 1, 0}) {
            for (SessionColumn* column : {&c, &fresh})
                column->scrollToItem(at);
            QTest::qWait(30);
            const auto [first, last] = fresh.visibleItems();
            QVERIFY(first <= at && at <= last);
            for (int i = first; i <= last; ++i)
                QCOMPARE(pieceOf(c.scrollToItem(i)), pieceOf(fresh.scrollToItem(i)));
        }
    }

    // Tab from the first row's tick goes through every following row in order, past the
    // viewport's bottom, each row coming into view; Backtab goes back the same way.
    void tabFollowsReadingOrder()
    {
        SessionColumn& c = show(sessionOf(2, 30));
        QVERIFY(QTest::qWaitForWindowExposed(&c));
        c.activateWindow();
        c.setRow(kFirstSet)->tickButton()->setFocus(Qt::TabFocusReason);
        QList<qint64> visited{kFirstSet};
        for (int i = 0; i < 3 * 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            const qint64 set = focusedSet();
            QVERIFY(set > 0);
            if (set != visited.last())
                visited.append(set);
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(c.viewport()->rect().contains(QRect(focus->mapTo(c.viewport(), QPoint()), focus->size())));
        }
        QCOMPARE(visited.size(), 41);
        for (qsizetype i = 0; i < visited.size(); ++i)
            QCOMPARE(visited[i], kFirstSet + i);
        QCOMPARE(QApplication::focusWidget(), c.setRow(visited.last())->tickButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), c.setRow(visited.last())->repsField());
        for (int i = 0; i < 2; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), c.setRow(visited.last() - 1)->tickButton());
    }

    // The header's figures are a stop of their own: Backtab from the first set's first field
    // lands on the card, which reads them (badge, counts) as its name.
    void headerIsATabStop()
    {
        SessionColumn& c = show(sessionOf(1, 3));
        QVERIFY(QTest::qWaitForWindowExposed(&c));
        c.activateWindow();
        c.setRow(kFirstSet)->weightField()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        auto* header = qobject_cast<SessionHeaderCard*>(QApplication::focusWidget());
        QVERIFY2(header, QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "nothing");
        const QString name = QAccessible::queryAccessibleInterface(header)->text(QAccessible::Name);
        QVERIFY2(name.startsWith(QString("Sesiune activă, ")) && name.contains(QString("/3 serii")), qPrintable(name));
        QTest::keyClick(header, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), c.setRow(kFirstSet)->weightField());
    }

    void keysPressTheFocusedTick_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("enter") << int(Qt::Key_Enter);
        QTest::newRow("return") << int(Qt::Key_Return);
    }
    void keysPressTheFocusedTick()
    {
        QFETCH(int, key);
        SessionColumn& c = show(sessionOf(1, 3));
        QVERIFY(QTest::qWaitForWindowExposed(&c));
        c.activateWindow();
        QPushButton* tick = c.setRow(kFirstSet + 1)->tickButton();
        tick->setFocus(Qt::TabFocusReason);
        installButtonKeys(*qApp); // Enter on a button, as the application has it
        QTest::keyClick(tick, Qt::Key(key));
        QVERIFY(server->waitForRequests("set_complete"));
        QCOMPARE(server->requests("set_complete").first().json().value("set_id").toInteger(), kFirstSet + 1);
    }

    // Closed right after its first frame, with slices still to come, and closed while hidden.
    void goingWhileBuildingLeavesNothing()
    {
        sets->setSession(sessionOf(10'000, 10));
        for (bool hideFirst : {false, true}) {
            auto c = std::make_unique<SessionColumn>(*api, *sets);
            c->resize(420, 800);
            c->show();
            c->render("Sesiune activă", std::nullopt);
            // The screen's first rows come over a few turns; the slices out of sight after them.
            QTRY_VERIFY(c->builtRows() > 0);
            QTRY_VERIFY(c->setRow(kFirstSet));
            if (hideFirst)
                c->hide();
            QPointer<SessionSetRow> row = c->setRow(kFirstSet);
            c.reset();
            QVERIFY(!row);
            QTest::qWait(50);
        }
    }

    // The first frame is laid out once, at its final width: the scroll bar a long session needs
    // is there before the rows are measured; the slices that then build rows out of sight
    // repaint nothing on screen.
    void firstFrameOnceAndSlicesOutOfSight()
    {
        Session session = sessionOf(12, 6);
        session.startedAt.reset(); // no running clock on the header
        sets->setSession(session);
        auto c = std::make_unique<SessionColumn>(*api, *sets);
        c->resize(420, 800);
        c->show();
        QVERIFY(QTest::qWaitForWindowExposed(c.get()));
        c->render("Sesiune activă", std::nullopt);
        QVERIFY(c->verticalScrollBar()->isVisible());
        QTRY_VERIFY(c->setRow(kFirstSet));
        SessionSetRow* row = c->setRow(kFirstSet);
        const int width = row->width();

        // Paints of the header after the first frame's: none of the whole card.
        struct Paints : QObject {
            SessionColumn* column = nullptr;
            int count = 0;
            int whole = 0;
            int builtAtFirst = -1;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                if (e->type() != QEvent::Paint)
                    return false;
                if (count++ == 0)
                    builtAtFirst = column->builtRows();
                else
                    whole += static_cast<QPaintEvent*>(e)->rect() == static_cast<QWidget*>(o)->rect();
                return false;
            }
        } paints;
        paints.column = c.get();
        QWidget* header = c->widget(0);
        QVERIFY(header);
        header->installEventFilter(&paints);
        QTRY_VERIFY(paints.count > 0);
        QTRY_VERIFY(c->builtRows() > paints.builtAtFirst);
        QTest::qWait(50);
        QCOMPARE(paints.whole, 0);
        QCOMPARE(row->width(), width);
    }

    // A screen of rows is built over several turns, one piece a turn with the budget this small:
    // each turn adds the next piece down from the top, painted before the next one; hidden, no
    // further piece is built until shown, and a column gone between slices is left alone.
    void screenBuiltFromTheTopInSlices()
    {
        sets->setSession(sessionOf(3, 6));
        auto c = std::make_unique<SessionColumn>(*api, *sets);
        c->setBuildBudget(1);
        c->resize(420, 800);
        c->show();
        QVERIFY(QTest::qWaitForWindowExposed(c.get()));
        c->render("Sesiune activă", std::nullopt);
        QCOMPARE(c->builtItems(), std::vector<int>{0});
        // Hidden, the slices stop, and do not come back on their own.
        c->hide();
        QTest::qWait(100);
        QCOMPARE(c->builtItems(), std::vector<int>{0});
        c->show();
        const auto [first, last] = c->visibleItems();
        QCOMPARE(first, 0);
        QVERIFY2(last > 8, qPrintable(QString::number(last)));
        // Each paint comes before the next piece: the built ones are always the top of the screen.
        struct Paints : QObject {
            LazyColumn* column = nullptr;
            int screen = 0;
            std::vector<int> builtAtPaint;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Paint && column->builtCount() <= screen)
                    builtAtPaint.push_back(column->builtCount());
                return false;
            }
        } paints;
        paints.column = c.get();
        paints.screen = last + 1;
        c->viewport()->installEventFilter(&paints);
        const auto fromTheTop = [&] {
            std::vector<int> top(c->builtItems().size());
            std::iota(top.begin(), top.end(), 0);
            return c->builtItems() == top;
        };
        while (c->builtCount() <= last) {
            const int built = c->builtCount();
            QTRY_VERIFY(c->builtCount() > built);
            QVERIFY(fromTheTop());
        }
        QVERIFY(c->setRow(kFirstSet));
        for (size_t k = 1; k < paints.builtAtPaint.size(); ++k)
            QVERIFY2(paints.builtAtPaint[k] - paints.builtAtPaint[k - 1] <= 1, qPrintable(QString::number(k)));
        QVERIFY2(paints.builtAtPaint.size() >= size_t(last), qPrintable(QString::number(paints.builtAtPaint.size())));
        // Gone between two slices: nothing runs into it.
        QPointer<SessionSetRow> row = c->setRow(kFirstSet);
        c.reset();
        QVERIFY(!row);
        QTest::qWait(50);
    }
};

QTEST_MAIN(TestSessionColumn)
#include "tst_session_column.moc"
