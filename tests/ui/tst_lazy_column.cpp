// The lazy column keeps the widget that holds the keyboard when it scrolls far away, also inside
// the scaled window, where the application's focus is the host's view.
#include "ui/lazy_column.h"
#include "ui/mac_scaled.h"

#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QtTest>

#include <memory>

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
};

QTEST_MAIN(TestLazyColumn)
#include "tst_lazy_column.moc"
