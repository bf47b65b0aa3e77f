// The lazy column keeps the widget that holds the keyboard when it scrolls far away, also inside
// the scaled window, where the application's focus is the host's view; its items stay stacked
// by their gaps and measured heights (estimates until built) through splices and long scrolls.
#include "ui/lazy_column.h"
#include "ui/mac_scaled.h"

#include <QLineEdit>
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

    // Items of heights that vary with their index, replaced in the middle, scrolled to places
    // far apart: every item's rect follows from the ones above it, built or estimated.
    void itemsStackByTheirHeights_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("spliceAt");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("added");
        QTest::newRow("few, grown in the middle") << 40 << 10 << 2 << 7;
        QTest::newRow("many, shrunk near the top") << 20'000 << 3 << 500 << 1;
        QTest::newRow("many, appended") << 20'000 << 20'000 << 0 << 300;
        QTest::newRow("emptied and refilled") << 1'000 << 0 << 1'000 << 999;
    }
    void itemsStackByTheirHeights()
    {
        QFETCH(int, items);
        QFETCH(int, spliceAt);
        QFETCH(int, removed);
        QFETCH(int, added);
        LazyColumn column;
        // Measured heights differ from the estimates, so built and unbuilt items mix.
        column.setBuilder([](int index, QWidget* parent) {
            auto* w = new QWidget(parent);
            w->setFixedHeight(20 + index % 7 * 9);
            return w;
        });
        const auto item = [](int i) { return LazyColumn::Item{i % 3 * 5, 8, 30 + i % 5}; };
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
        column.splice(spliceAt, removed, more);
        QCOMPARE(column.count(), items - removed + added);
        // The gap each item was given, in the order after the splice.
        std::vector<int> gaps;
        for (int i = 0; i < column.count(); ++i) {
            const int source = i < spliceAt ? i : i < spliceAt + added ? 1000 + i - spliceAt : i - added + removed;
            gaps.push_back(item(source).gap);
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
        }
    }
};

QTEST_MAIN(TestLazyColumn)
#include "tst_lazy_column.moc"
