#include "ui/mac_scaled.h"
#include "ui/navigation_stack.h"
#include "ui/shared_views.h"
#include "ui/tab_view.h"

#include <QApplication>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace ztl;

// The bar is one Tab stop: the arrows walk it, and the ring follows the chosen tab.
class TestTabView : public QObject {
    Q_OBJECT
private slots:
    void arrowsChooseTheNextTab_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("right") << 1 << int(Qt::Key_Right) << 2;
        QTest::newRow("left") << 1 << int(Qt::Key_Left) << 0;
        QTest::newRow("left at the first stays") << 0 << int(Qt::Key_Left) << 0;
        QTest::newRow("right at the last stays") << 3 << int(Qt::Key_Right) << 3;
        QTest::newRow("home") << 2 << int(Qt::Key_Home) << 0;
        QTest::newRow("end") << 0 << int(Qt::Key_End) << 3;
    }

    void arrowsChooseTheNextTab()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        TabView tabs;
        for (const char* title : {"Clienți", "Antrenamente", "Exerciții", "Profil"})
            tabs.addTab(new QLabel(title), QString::fromUtf8(title), u"person"_qs);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        tabs.setCurrentIndex(from);
        tabs.tabButton(from)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tabs.tabButton(from), Qt::Key(key));
        QCOMPARE(tabs.currentIndex(), to);
        QCOMPARE(QApplication::focusWidget(), tabs.tabButton(to));
    }

    void tabLeavesTheBarForTheChosenScreen()
    {
        TabView tabs;
        auto* second = new QWidget;
        auto* layout = new QVBoxLayout(second);
        auto* first = new QLineEdit(second);
        auto* last = new QPushButton(u"Salvează"_qs, second);
        layout->addWidget(first);
        layout->addWidget(last);
        tabs.addTab(new QLineEdit, u"Clienți"_qs, u"person"_qs);
        tabs.addTab(second, u"Antrenamente"_qs, u"person"_qs);
        tabs.addTab(new QLineEdit, u"Profil"_qs, u"person"_qs);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        tabs.setCurrentIndex(1);
        tabs.tabButton(1)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tabs.tabButton(1), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), first);
        tabs.tabButton(1)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tabs.tabButton(1), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), last);
    }

    // In the scaled host, as the application shows the bar: Shift+Tab, as a keyboard sends it
    // (Backtab with Shift held), leaves any tab for the last control of its screen, the last
    // tab ("Profil") included.
    void backtabLeavesEveryTabInTheScaledHost_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("first") << 0;
        QTest::newRow("middle") << 1;
        QTest::newRow("last") << 2;
    }
    void backtabLeavesEveryTabInTheScaledHost()
    {
        QFETCH(int, tab);
        auto* tabs = new TabView;
        QList<QPushButton*> lasts;
        for (const char* title : {"Clienți", "Antrenamente", "Profil"}) {
            auto* screen = new QWidget;
            auto* column = new QVBoxLayout(screen);
            column->addWidget(new QLineEdit(screen));
            lasts.append(new QPushButton(QString::fromUtf8(title), screen));
            column->addWidget(lasts.last());
            tabs->addTab(screen, QString::fromUtf8(title), u"person"_qs);
        }
        MacScaled mac(tabs);
        mac.resize(420, 800);
        mac.show();
        mac.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&mac));
        tabs->setCurrentIndex(tab);
        tabs->tabButton(tab)->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(tabs->focusWidget(), static_cast<QWidget*>(tabs->tabButton(tab)));
        QTest::keyClick(mac.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(tabs->focusWidget(), static_cast<QWidget*>(lasts.at(tab)));
        QTest::keyClick(mac.windowHandle(), Qt::Key_Tab);
        QCOMPARE(tabs->focusWidget(), static_cast<QWidget*>(tabs->tabButton(tab)));
    }

    // Controls a screen adds once the window exists (a home rebuilt after its load) join the
    // end of the window's chain, behind the bar: Tab still reaches them in reading order, and
    // leaves the screen for the bar only after the last one.
    void tabReachesControlsAddedLater()
    {
        TabView tabs;
        auto* screen = new QWidget;
        auto* layout = new QVBoxLayout(screen);
        auto* bell = new QPushButton(u"Notificări"_qs, screen);
        layout->addWidget(bell);
        tabs.addTab(screen, u"Acasă"_qs, u"house"_qs);
        tabs.addTab(new QLineEdit, u"Profil"_qs, u"person"_qs);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowActive(&tabs));
        auto* content = new QWidget; // built on its own, then placed, as a rebuilt content is
        auto* column = new QVBoxLayout(content);
        auto* start = new QPushButton(u"Începe"_qs, content);
        auto* repeat = new QPushButton(u"Repetă azi"_qs, content);
        column->addWidget(start);
        column->addWidget(repeat);
        layout->addWidget(content);
        content->show();
        QTRY_VERIFY(repeat->isVisible());

        bell->setFocus(Qt::TabFocusReason);
        QTest::keyClick(bell, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), start);
        QTest::keyClick(start, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), repeat);
        QTest::keyClick(repeat, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), tabs.tabButton(0));
        bell->setFocus(Qt::TabFocusReason);
        QTest::keyClick(bell, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), tabs.tabButton(0));
    }

    // A view's viewport takes the focus for its view (its focus proxy): it is not a stop of its
    // own, so a view that takes no focus (a chart) is passed over both ways.
    void tabPassesOverAViewThatTakesNoFocus()
    {
        TabView tabs;
        auto* screen = new QWidget;
        auto* layout = new QVBoxLayout(screen);
        auto* before = new QPushButton(u"Greutate"_qs, screen);
        auto* chart = new QGraphicsView(screen);
        chart->setFocusPolicy(Qt::NoFocus);
        auto* after = new QPushButton(u"Vezi tot"_qs, screen);
        for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(chart), static_cast<QWidget*>(after)})
            layout->addWidget(w);
        tabs.addTab(screen, u"Progres"_qs, u"chart"_qs);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowActive(&tabs));
        QVERIFY(chart->viewport()->focusPolicy() & Qt::TabFocus);

        before->setFocus(Qt::TabFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), after);
        QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), before);
    }

    // A screen scrolled down keeps its order: from the bar, Tab comes to the controls above the
    // scroll first, and a control Tab reaches in the scroll is scrolled into sight. A screen's
    // column scroll is no stop of its own.
    void tabKeepsItsOrderOnAScrolledScreen()
    {
        TabView tabs;
        auto* screen = new QWidget;
        auto* layout = new QVBoxLayout(screen);
        auto* back = new QPushButton(u"Înapoi"_qs, screen);
        QScrollArea* scroll = columnScroll(screen);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        QList<QPushButton*> rows;
        for (int i = 0; i < 30; ++i)
            rows.append(new QPushButton(u"Rând %1"_qs.arg(i), content)), column->addWidget(rows.last());
        scroll->setWidget(content);
        layout->addWidget(back);
        layout->addWidget(scroll);
        tabs.addTab(screen, u"Clienți"_qs, u"person"_qs);
        tabs.resize(420, 400);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowActive(&tabs));

        rows.last()->setFocus(Qt::TabFocusReason);
        scroll->ensureWidgetVisible(rows.last());
        QVERIFY(scroll->verticalScrollBar()->value() > 0);
        QTest::keyClick(rows.last(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), tabs.tabButton(0));
        QTest::keyClick(tabs.tabButton(0), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), back);
        QTest::keyClick(back, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), rows.first());
        QCOMPARE(scroll->verticalScrollBar()->value(), 0);
        // Row after row, the scroll itself never a stop, then the bar.
        for (int i = 1; i < rows.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), rows.at(i));
        }
        QTest::keyClick(rows.last(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), tabs.tabButton(0));
        rows.first()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(rows.first(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), back);
    }

    // A full screen hides the bar, and Tab goes round its own controls in reading order, back
    // to its "Înapoi", whatever order they were made in.
    void tabGoesRoundAFullScreen()
    {
        TabView tabs;
        auto* root = new QWidget;
        auto* stack = new NavigationStack(root);
        tabs.addTab(stack, u"Clienți"_qs, u"person"_qs);
        tabs.addTab(new QLineEdit, u"Profil"_qs, u"person"_qs);
        tabs.resize(420, 600);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowActive(&tabs));
        auto* screen = new QWidget;
        auto* back = new QToolButton(screen);
        back->setText(u"Înapoi"_qs);
        auto* second = new QPushButton(u"Finalizează"_qs, screen);
        auto* first = new QPushButton(u"Încearcă din nou"_qs, screen);
        auto* column = new QVBoxLayout(screen);
        column->addWidget(back);
        column->addWidget(first);
        column->addWidget(second);
        stack->push(screen, u"Antrenament"_qs, true);
        QTRY_VERIFY(second->isVisible());
        QVERIFY(!tabs.tabButton(0)->isVisible());

        second->setFocus(Qt::TabFocusReason);
        QTest::keyClick(second, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), back);
        QTest::keyClick(back, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), second);
    }

    // Also inside the scaled window, where the application's focus is the host's view and the
    // content's own focus is what the ring follows.
    void clickMovesTheFocusWithTheChoice_data()
    {
        QTest::addColumn<bool>("scaled");
        QTest::newRow("plain window") << false;
        QTest::newRow("scaled window") << true;
    }
    void clickMovesTheFocusWithTheChoice()
    {
        QFETCH(bool, scaled);
        auto* tabs = new TabView;
        for (const char* title : {"Clienți", "Antrenamente", "Exerciții"})
            tabs->addTab(new QLabel(title), QString::fromUtf8(title), u"person"_qs);
        std::unique_ptr<QWidget> top(scaled ? static_cast<QWidget*>(new MacScaled(tabs)) : tabs);
        top->resize(420, 300);
        top->show();
        QVERIFY(QTest::qWaitForWindowExposed(top.get()));
        tabs->tabButton(0)->setFocus(Qt::TabFocusReason);
        QWidget* target = tabs->tabButton(2);
        const QPoint middle = target->rect().center();
        if (scaled)
            QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                              static_cast<MacScaled*>(top.get())->mapFromContent(target, middle).toPoint());
        else
            QTest::mouseClick(target, Qt::LeftButton, {}, middle);
        QCOMPARE(tabs->currentIndex(), 2);
        QCOMPARE(tabs->window()->focusWidget(), target);
    }
};

QTEST_MAIN(TestTabView)
#include "tst_tab_view.moc"
