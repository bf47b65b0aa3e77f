/*
 * Drives a NavigationStack under Qt Test: screens go on top of a root widget and leave by a back
 * button, a key or their own deletion, after which depth, top screen, visibility or keyboard focus
 * are read back. The root counts as the first level, so one push gives depth 2. Tests of
 * visibility first wait for an exposed window, and tests of focus for an active one, because
 * hasFocus stays false in an inactive window. Results that need the event loop, such as deferred
 * deletion or moved focus, are polled with QTRY_VERIFY.
 */
#include "ui/navigation_stack.h"
#include "ui/tab_view.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace ztl;

class TestNavigationStack : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once per row.
    void backWays_data();
    void backWays();
    void selfDeletingScreenLeavesTheStack();
    void barlessScreenHasNoBackButton();
    void fullScreenScreenCoversTheTabBar();
    void keyboardFollowsTheScreens();
    void barItemsMoveIntoTheBar_data();
    void barItemsMoveIntoTheBar();
};

void TestNavigationStack::backWays_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("button") << u"button"_s;
    QTest::newRow("escape") << u"escape"_s;
    QTest::newRow("alt+left") << u"alt+left"_s;
}

// Each way back removes exactly the top screen, deletes it and shows the one under it.
void TestNavigationStack::backWays()
{
    QFETCH(QString, way);
    auto* root = new QLabel(u"root"_s);
    NavigationStack stack(root);
    stack.resize(400, 600);
    stack.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stack));

    auto* first = new QLabel(u"first"_s);
    auto* second = new QLabel(u"second"_s);
    stack.push(first, u"Unu"_s);
    stack.push(second, u"Doi"_s);
    QCOMPARE(stack.depth(), 3);
    QCOMPARE(stack.top(), second);
    // Taken while the screen still lives: the pointer clears itself on deletion, whereas second
    // would dangle.
    QPointer<QLabel> gone = second;

    if (way == u"button") {
        QToolButton* back = nullptr;
        // The screen underneath has a bar of its own, and findChildren returns hidden buttons too,
        // so only the visible one belongs to the top screen.
        for (auto* b : stack.findChildren<QToolButton*>(u"navigationBack"_s)) {
            if (b->isVisible())
                back = b;
        }
        QVERIFY(back);
        back->click();
    } else if (way == u"escape") {
        QTest::keyClick(&stack, Qt::Key_Escape);
    } else {
        QTest::keyClick(&stack, Qt::Key_Left, Qt::AltModifier);
    }
    QCOMPARE(stack.depth(), 2);
    QCOMPARE(stack.top(), first);
    QVERIFY(first->isVisible());
    // The deletion may be deferred to the event loop, so it is polled rather than checked at once.
    QTRY_VERIFY(gone.isNull());

    // Escape on the root does nothing.
    stack.pop();
    QCOMPARE(stack.top(), root);
    QTest::keyClick(&stack, Qt::Key_Escape);
    QCOMPARE(stack.depth(), 1);
    QVERIFY(root->isVisible());
}

void TestNavigationStack::selfDeletingScreenLeavesTheStack()
{
    auto* root = new QLabel(u"root"_s);
    NavigationStack stack(root);
    auto* a = new QLabel(u"a"_s);
    auto* b = new QLabel(u"b"_s);
    stack.push(a, u"A"_s);
    stack.push(b, u"B"_s);
    // Created after the pushes, so the count holds only what the deletion emits: one change, from
    // 3 to 2.
    QSignalSpy depth(&stack, &NavigationStack::depthChanged);
    // The middle screen goes away by itself (a finished session closing).
    delete a;
    QCOMPARE(stack.depth(), 2);
    QCOMPARE(stack.top(), b);
    QCOMPARE(depth.count(), 1);
    QCOMPARE(NavigationStack::of(b), &stack);
    QCOMPARE(NavigationStack::of(root), &stack);
}

void TestNavigationStack::barlessScreenHasNoBackButton()
{
    NavigationStack stack(new QLabel(u"root"_s));
    auto* full = new QLabel(u"full"_s);
    stack.push(full, u"Sesiune"_s, true);
    // Searched from the screen's parent, because a bar would sit beside the screen and not inside
    // it.
    QVERIFY(full->parentWidget()->findChildren<QToolButton*>(u"navigationBack"_s).isEmpty());
    stack.push(new QLabel(u"x"_s), u"Titlu"_s);
    stack.setTitle(stack.top(), u"Alt titlu"_s);
    const auto titles = stack.findChildren<QLabel*>(u"navigationTitle"_s);
    // Neither the root nor the full screen one has a title label, so the single match belongs to
    // the last push.
    QCOMPARE(titles.size(), 1);
    QCOMPARE(titles.first()->text(), u"Alt titlu"_s);
}

// A session pushed full screen hides the tab bar of its tab only while it is on top.
void TestNavigationStack::fullScreenScreenCoversTheTabBar()
{
    TabView tabs;
    // The stack sits inside the tab's page, not directly in the TabView, so hiding the bar has to
    // work through a widget in between.
    auto* holder = new QWidget;
    auto* stack = new NavigationStack(new QLabel(u"root"_s), holder);
    tabs.addTab(holder, u"Unu"_s, u"house.fill"_s);
    tabs.addTab(new QLabel(u"doi"_s), u"Doi"_s, u"bell.fill"_s);
    tabs.resize(400, 600);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    QToolButton* tab = tabs.tabButton(0);
    QVERIFY(tab->isVisible());
    stack->push(new QLabel(u"detaliu"_s), u"Detaliu"_s);
    QVERIFY(tab->isVisible());
    auto* session = new QLabel(u"sesiune"_s);
    stack->push(session, u"Sesiune"_s, true);
    QVERIFY(!tab->isVisible());
    // A plain delete, not a pop: the tab bar must be back as soon as it returns, with no event
    // loop in between.
    delete session; // the session closes itself
    QVERIFY(tab->isVisible());
}

// The macro needs only the class declaration, so the slots defined further down run as well.
QTEST_MAIN(TestNavigationStack)
// A pushed screen has the keyboard on its first control (the screen widget itself takes none:
// keys went nowhere to be seen); going back gives it to the control it was on before.
void TestNavigationStack::keyboardFollowsTheScreens()
{
    auto* root = new QWidget;
    auto* rootColumn = new QVBoxLayout(root);
    auto* rowA = new QPushButton(u"Antrenament liber"_s, root);
    auto* rowB = new QPushButton(u"Istoric"_s, root);
    rootColumn->addWidget(rowA);
    rootColumn->addWidget(rowB);
    NavigationStack stack(root);
    stack.resize(400, 600);
    stack.show();
    QVERIFY(QTest::qWaitForWindowActive(&stack));
    // The second button, not the first: focus returning here later proves it was remembered and
    // not just given to the first control again.
    rowB->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(rowB->hasFocus());

    auto* screen = new QWidget;
    auto* column = new QVBoxLayout(screen);
    // The label comes first in the column but takes no focus, so the keyboard has to skip it and
    // land on the button.
    column->addWidget(new QLabel(u"Niciun antrenament liber activ"_s, screen));
    auto* start = new QPushButton(u"Începe"_s, screen);
    column->addWidget(start);
    stack.push(screen, u"Antrenament liber"_s);
    QTRY_VERIFY(start->hasFocus());

    QTest::keyClick(&stack, Qt::Key_Escape);
    QCOMPARE(stack.top(), root);
    QTRY_VERIFY(rowB->hasFocus());
}

void TestNavigationStack::barItemsMoveIntoTheBar_data()
{
    QTest::addColumn<bool>("withItem");
    QTest::newRow("a reload in the bar") << true;
    QTest::newRow("no items") << false;
}

// A screen's bar items sit at the bar's trailing end once pushed, reachable by Tab, while the
// keyboard starts on the screen's own first control and the title stays centred.
void TestNavigationStack::barItemsMoveIntoTheBar()
{
    QFETCH(bool, withItem);
    NavigationStack stack(new QWidget);
    stack.resize(420, 600);
    stack.show();
    QVERIFY(QTest::qWaitForWindowActive(&stack));

    auto* screen = new QWidget;
    auto* column = new QVBoxLayout(screen);
    QToolButton* reload = nullptr;
    if (withItem) {
        QWidget* items = NavigationStack::barItems(*screen);
        QCOMPARE(NavigationStack::barItems(*screen), items); // made once
        reload = new QToolButton(items);
        reload->setText(u"Reîncarcă"_s);
        items->layout()->addWidget(reload);
        // Until the push the items are ordinary content of the screen's column; pushing takes them
        // out of it and into the bar.
        column->addWidget(items, 0, Qt::AlignRight);
        QVERIFY(screen->isAncestorOf(reload));
    }
    auto* start = new QPushButton(u"Începe"_s, screen);
    column->addWidget(start);
    stack.push(screen, u"Parteneri"_s);
    QTRY_VERIFY(start->hasFocus());

    auto* bar = stack.findChild<QWidget*>(u"navigationBar"_s);
    auto* title = bar->findChild<QLabel*>(u"navigationTitle"_s);
    QTRY_VERIFY(title->isVisible());
    // The bar's margins differ by 8 px, as before the items.
    QVERIFY2(qAbs(title->geometry().center().x() - bar->width() / 2) <= 5,
             qPrintable(QString::number(title->geometry().center().x()) + u" of "_s + QString::number(bar->width())));
    if (!withItem)
        return;
    QVERIFY(bar->isAncestorOf(reload));
    QVERIFY(!screen->isAncestorOf(reload));
    QVERIFY(reload->isVisible());
    // The button is nested in the items widget, so its position is mapped to the bar before it is
    // compared with the title's.
    QVERIFY(reload->mapTo(bar, QPoint()).x() > title->geometry().right());
    // Tab goes to whichever widget has focus at that moment; four presses are the limit, and the
    // loop stops early once the button is reached.
    for (int i = 0; i < 4 && !reload->hasFocus(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(reload->hasFocus());
}

#include "tst_navigation_stack.moc"
