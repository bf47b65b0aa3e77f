// The lazy column keeps the widget that holds the keyboard when it scrolls far away, also inside
// the scaled window, where the application's focus is the host's view; its items stay stacked
// by their gaps and measured heights (estimates until built) through splices and long scrolls.
#include "ui/lazy_column.h"
#include "ui/mac_scaled.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QPointer>
#include <QScrollBar>
#include <QtTest>

#include <memory>
#include <vector>

using namespace ztl;

class TestLazyColumn : public QObject {
    Q_OBJECT

private slots:
    void focusedItemOutlivesItsScroll_data()
    {
        QTest::addColumn<bool>("scaled");
        QTest::newRow("plain window") << false;
        QTest::newRow("scaled window") << true;
    }
    void focusedItemOutlivesItsScroll()
    {
        QFETCH(bool, scaled);
        auto* column = new LazyColumn;
        column->setBuilder([](int index, QWidget* parent) {
            auto* field = new QLineEdit(QString::number(index), parent);
            field->setObjectName(QStringLiteral("item%1").arg(index));
            return field;
        });
        column->splice(0, 0, QList<LazyColumn::Item>(500, LazyColumn::Item{4, 8, 32}));
        std::unique_ptr<QWidget> top(scaled ? static_cast<QWidget*>(new MacScaled(column)) : column);
        top->resize(420, 600);
        top->show();
        QVERIFY(QTest::qWaitForWindowExposed(top.get()));
        QTRY_VERIFY(column->widget(0));
        QPointer<QWidget> first = column->widget(0);
        first->setFocus(Qt::TabFocusReason);
        QCOMPARE(column->window()->focusWidget(), first.data());

        column->verticalScrollBar()->setValue(column->verticalScrollBar()->maximum());
        QTest::qWait(50);
        QTRY_VERIFY(column->builtCount() < 100); // the items left behind went
        QVERIFY(first);
        QCOMPARE(column->widget(0), first.data());
        QCOMPARE(column->window()->focusWidget(), first.data());
    }

    // Tab on the column itself goes to its first control from the top, whatever the order in
    // which the items were built (here the bottom ones first); Backtab leaves it backwards.
    void tabFromTheColumnGoesToItsFirstControl()
    {
        QWidget window;
        auto* before = new QLineEdit(&window);
        before->setObjectName(QStringLiteral("before"));
        auto* column = new LazyColumn(&window);
        column->setBuilder([](int index, QWidget* parent) {
            auto* row = new QWidget(parent);
            auto* field = new QLineEdit(QString::number(index), row);
            field->setObjectName(QStringLiteral("item%1").arg(index));
            (new QVBoxLayout(row))->addWidget(field);
            return row;
        });
        column->splice(0, 0, QList<LazyColumn::Item>(200, LazyColumn::Item{4, 8, 32}));
        window.resize(420, 600);
        before->setGeometry(0, 0, 420, 30);
        column->setGeometry(0, 40, 420, 560);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Built from item 120 down, then the ones above it.
        column->verticalScrollBar()->setValue(column->itemRect(120).top() + column->verticalScrollBar()->value());
        QTRY_VERIFY(column->widget(125));
        QTRY_VERIFY(!column->widget(0));
        column->verticalScrollBar()->setValue(column->verticalScrollBar()->value() - 300);
        QTRY_VERIFY(column->widget(113));
        column->setFocus(Qt::MouseFocusReason);
        QCOMPARE(window.focusWidget(), column);
        QTest::keyClick(column, Qt::Key_Tab);
        QVERIFY(column->widget(0));
        QCOMPARE(window.focusWidget(), column->widget(0)->findChild<QLineEdit*>());
        column->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(column, Qt::Key_Backtab);
        QCOMPARE(window.focusWidget(), before);
    }

    // A column the program gives the keyboard to before its items came (a screen landing on it
    // while it loads) hands it to its first control in view once it has one; one the person
    // clicked keeps it.
    void columnGivenTheKeyboardHandsItOn_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("handedOn");
        QTest::newRow("by the program") << int(Qt::OtherFocusReason) << true;
        QTest::newRow("by a click") << int(Qt::MouseFocusReason) << false;
    }
    void columnGivenTheKeyboardHandsItOn()
    {
        QFETCH(int, reason);
        QFETCH(bool, handedOn);
        QWidget window;
        auto* other = new QLineEdit(&window);
        auto* column = new LazyColumn(&window);
        column->setBuilder([](int index, QWidget* parent) -> QWidget* {
            // A title without a control first, then fields.
            if (index == 0)
                return new QWidget(parent);
            auto* field = new QLineEdit(QString::number(index), parent);
            field->setObjectName(QStringLiteral("item%1").arg(index));
            return field;
        });
        window.resize(420, 600);
        other->setGeometry(0, 0, 420, 30);
        column->setGeometry(0, 40, 420, 560);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        column->setFocus(Qt::FocusReason(reason));
        QCOMPARE(window.focusWidget(), column);
        column->splice(0, 0, QList<LazyColumn::Item>(20, LazyColumn::Item{4, 8, 32}));
        QTRY_VERIFY(column->widget(1));
        QTest::qWait(20);
        QCOMPARE(window.focusWidget(), handedOn ? column->widget(1) : static_cast<QWidget*>(column));
    }

    // What is painted under the items (a card's surface and outline, in the gaps between its
    // rows) follows a scroll: the whole viewport is painted again, not only where a widget was
    // or is, which in a window of its own left old pixels in the gaps.
    void scrollPaintsTheGapsAgain()
    {
        struct Painted : QObject {
            QRegion region;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Paint)
                    region += static_cast<QPaintEvent*>(event)->region();
                return false;
            }
        } painted;
        LazyColumn column;
        column.setBuilder([](int, QWidget* parent) {
            auto* w = new QWidget(parent);
            w->setFixedHeight(30);
            return w;
        });
        column.splice(0, 0, QList<LazyColumn::Item>(200, LazyColumn::Item{12, 16, 30}));
        column.resize(400, 500);
        column.show();
        QVERIFY(QTest::qWaitForWindowExposed(&column));
        QTest::qWait(50);
        column.viewport()->installEventFilter(&painted);
        for (const int by : {7, 42, -20}) {
            painted.region = QRegion();
            column.verticalScrollBar()->setValue(column.verticalScrollBar()->value() + by);
            QTRY_VERIFY(!painted.region.isEmpty());
            QTest::qWait(20);
            QCOMPARE(painted.region.boundingRect(), column.viewport()->rect());
            QVERIFY((QRegion(column.viewport()->rect()) - painted.region).isEmpty());
        }
    }

    // Items of heights that vary with their index, replaced in the middle, scrolled to places
    // far apart: every item's rect follows from the ones above it, built or estimated.
    void itemsStackByTheirHeights_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("spliceAt");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("added");
        QTest::addColumn<bool>("asRuns");   // the new items passed as runs of equal ones
        QTest::addColumn<bool>("distinct"); // nearly every item of its own kind
        QTest::newRow("few, grown in the middle") << 40 << 10 << 2 << 7 << false << false;
        QTest::newRow("many, shrunk near the top") << 20'000 << 3 << 500 << 1 << false << false;
        QTest::newRow("many, appended") << 20'000 << 20'000 << 0 << 300 << false << false;
        QTest::newRow("emptied and refilled") << 1'000 << 0 << 1'000 << 999 << false << false;
        QTest::newRow("runs in the middle") << 2'000 << 700 << 40 << 900 << true << false;
        QTest::newRow("runs appended") << 20'000 << 20'000 << 0 << 3'000 << true << false;
        QTest::newRow("kinds of the removed forgotten") << 1'000 << 5 << 990 << 6 << false << true;
        QTest::newRow("kinds forgotten, runs added") << 1'000 << 2 << 995 << 40 << true << true;
    }
    void itemsStackByTheirHeights()
    {
        QFETCH(int, items);
        QFETCH(int, spliceAt);
        QFETCH(int, removed);
        QFETCH(int, added);
        QFETCH(bool, asRuns);
        QFETCH(bool, distinct);
        LazyColumn column;
        // Measured heights differ from the estimates, so built and unbuilt items mix.
        column.setBuilder([](int index, QWidget* parent) {
            auto* w = new QWidget(parent);
            w->setFixedHeight(20 + index % 7 * 9);
            return w;
        });
        const auto item = [distinct](int i) {
            // Runs: the new items come four alike at a time.
            const int k = i >= 1000 && !distinct ? 1000 + (i - 1000) / 4 : i;
            return LazyColumn::Item{k % 3 * 5, 8 + k % 2, 30 + (distinct ? k % 700 : k % 5)};
        };
        QList<LazyColumn::Item> list;
        for (int i = 0; i < items; ++i)
            list.append(item(i));
        column.splice(0, 0, list);
        column.setBottomMargin(12);
        column.resize(400, 500);
        column.show();
        QVERIFY(QTest::qWaitForWindowExposed(&column));
        QList<LazyColumn::Item> more;
        for (int i = 0; i < added; ++i)
            more.append(item(1000 + i));
        if (asRuns) {
            QList<LazyColumn::Run> runs;
            for (const LazyColumn::Item& it : more) {
                const bool same = !runs.isEmpty() && runs.last().item.gap == it.gap && runs.last().item.inset == it.inset
                               && runs.last().item.estimate == it.estimate;
                if (same)
                    ++runs.last().count;
                else
                    runs.append({it});
            }
            QVERIFY(runs.size() < more.size() || distinct);
            column.splice(spliceAt, removed, runs);
        } else {
            column.splice(spliceAt, removed, more);
        }
        QCOMPARE(column.count(), items - removed + added);
        // The item each place was given, in the order after the splice.
        std::vector<int> gaps;
        std::vector<LazyColumn::Item> given;
        for (int i = 0; i < column.count(); ++i) {
            const int source = i < spliceAt ? i : i < spliceAt + added ? 1000 + i - spliceAt : i - added + removed;
            given.push_back(item(source));
            gaps.push_back(item(source).gap);
        }
        // The new items have their own estimates until built.
        for (int i = spliceAt; i < spliceAt + added; ++i) {
            if (!column.widget(i))
                QCOMPARE(column.itemRect(i).height(), given[size_t(i)].estimate);
        }
        QScrollBar* bar = column.verticalScrollBar();
        for (const double at : {0.0, 0.5, 1.0, 0.25}) {
            bar->setValue(int(bar->maximum() * at));
            QTest::qWait(20);
            QCOMPARE(column.itemRect(0).top(), gaps[0] - bar->value());
            for (int i = 0; i + 1 < column.count(); ++i)
                QCOMPARE(column.itemRect(i + 1).top(), column.itemRect(i).bottom() + 1 + gaps[size_t(i) + 1]);
            const QRect last = column.itemRect(column.count() - 1);
            QCOMPARE(bar->maximum() + column.viewport()->height(), last.bottom() + 1 + bar->value() + 12);
            // What the viewport shows is built, where its rect says, at its measured height.
            const auto [first, lastShown] = column.visibleItems();
            QVERIFY(first <= lastShown);
            QVERIFY(column.itemRect(first).top() - gaps[size_t(first)] <= 0);
            QVERIFY(column.itemRect(first).bottom() >= 0 || first == column.count() - 1);
            QVERIFY(column.itemRect(lastShown).top() - gaps[size_t(lastShown)] <= column.viewport()->height());
            for (int i = first; i <= lastShown; ++i) {
                QWidget* w = column.widget(i);
                QVERIFY(w);
                QCOMPARE(w->geometry(), column.itemRect(i));
            }
            // Every item keeps its own inset.
            for (int i = 0; i < column.count(); ++i)
                QCOMPARE(column.itemRect(i).left(), given[size_t(i)].inset);
        }
    }
};

QTEST_MAIN(TestLazyColumn)
#include "tst_lazy_column.moc"
