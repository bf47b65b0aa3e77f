#include "ui/mac_scaled.h"
#include "ui/navigation_stack.h"
#include "ui/shared_views.h"
#include "ui/tab_view.h"
#include "ui/theme.h"

#include <QAccessible>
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

namespace {

// The trainer's five tabs, each screen with a field and a button; the third a navigation stack.
QList<QWidget*> addFiveTabs(TabView& tabs)
{
    QList<QWidget*> screens;
    for (const char* title : {"Clienți", "Antrenamente", "Exerciții", "Notificări", "Profil"}) {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->addWidget(new QLineEdit(page));
        column->addWidget(new QPushButton(QString::fromUtf8(title), page));
        QWidget* screen = screens.size() == 2 ? new NavigationStack(page) : page;
        tabs.addTab(screen, QString::fromUtf8(title), u"person.fill"_qs);
        screens.append(screen);
    }
    return screens;
}

// The tab view as the application shows it: the scaled window's content, given the whole
// width from the sidebar's threshold on.
struct ScaledTabs {
    TabView* tabs = new TabView;
    QList<QWidget*> screens = addFiveTabs(*tabs);
    MacScaled mac{tabs};

    explicit ScaledTabs(QSize window)
    {
        tabs->setSidebarAdaptable(true);
        MacScaled::setWideFrom(*tabs, TabView::sidebarFrom);
        mac.resize(window);
    }
    // The width the content is given in a window of that size.
    static int contentWidth(QSize window)
    {
        return qRound(macScaledGeometry(QSizeF(window), TabView::sidebarFrom).contentSize.width());
    }
};

// Shown as a window in the sidebar's form or the bar's; false when it did not come up so.
[[nodiscard]] bool shownInForm(TabView& tabs, bool sidebar)
{
    tabs.setSidebarAdaptable(true);
    tabs.resize(sidebar ? TabView::sidebarFrom : 420, 700);
    tabs.show();
    return QTest::qWaitForWindowActive(&tabs) && tabs.showsSidebar() == sidebar;
}

QWidget* badgeOf(QToolButton* entry)
{
    return entry->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

// The bar is one Tab stop: the arrows walk it, and the ring follows the chosen tab. A wide
// sidebar-adaptable view shows the same entries as a sidebar.
class TestTabView : public QObject {
    Q_OBJECT
private slots:
    void arrowsChooseTheNextTab_data()
    {
        QTest::addColumn<bool>("sidebar");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("right") << false << 1 << int(Qt::Key_Right) << 2;
        QTest::newRow("left") << false << 1 << int(Qt::Key_Left) << 0;
        QTest::newRow("left at the first stays") << false << 0 << int(Qt::Key_Left) << 0;
        QTest::newRow("right at the last stays") << false << 3 << int(Qt::Key_Right) << 3;
        QTest::newRow("home") << false << 2 << int(Qt::Key_Home) << 0;
        QTest::newRow("end") << false << 0 << int(Qt::Key_End) << 3;
        QTest::newRow("down in the bar stays") << false << 1 << int(Qt::Key_Down) << 1;
        QTest::newRow("sidebar: down") << true << 1 << int(Qt::Key_Down) << 2;
        QTest::newRow("sidebar: up") << true << 1 << int(Qt::Key_Up) << 0;
        QTest::newRow("sidebar: up at the first stays") << true << 0 << int(Qt::Key_Up) << 0;
        QTest::newRow("sidebar: down at the last stays") << true << 3 << int(Qt::Key_Down) << 3;
        QTest::newRow("sidebar: home") << true << 2 << int(Qt::Key_Home) << 0;
        QTest::newRow("sidebar: end") << true << 0 << int(Qt::Key_End) << 3;
        QTest::newRow("sidebar: right stays") << true << 1 << int(Qt::Key_Right) << 1;
    }

    void arrowsChooseTheNextTab()
    {
        QFETCH(bool, sidebar);
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        TabView tabs;
        for (const char* title : {"Clienți", "Antrenamente", "Exerciții", "Profil"})
            tabs.addTab(new QLabel(title), QString::fromUtf8(title), u"person"_qs);
        QVERIFY(shownInForm(tabs, sidebar));
        tabs.setCurrentIndex(from);
        tabs.tabButton(from)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tabs.tabButton(from), Qt::Key(key));
        QCOMPARE(tabs.currentIndex(), to);
        QCOMPARE(QApplication::focusWidget(), tabs.tabButton(to));
    }

    // Tab and Shift+Tab leave the bar (or the sidebar) for the chosen screen's first and last
    // controls, and past them come back to the chosen tab.
    void tabLeavesTheBarForTheChosenScreen_data()
    {
        QTest::addColumn<bool>("sidebar");
        QTest::newRow("bar") << false;
        QTest::newRow("sidebar") << true;
    }
    void tabLeavesTheBarForTheChosenScreen()
    {
        QFETCH(bool, sidebar);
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
        QVERIFY(shownInForm(tabs, sidebar));
        tabs.setCurrentIndex(1);
        tabs.tabButton(1)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tabs.tabButton(1), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), first);
        QTest::keyClick(first, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), tabs.tabButton(1));
        QTest::keyClick(tabs.tabButton(1), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), last);
        QTest::keyClick(last, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), tabs.tabButton(1));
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
    void formFollowsTheWidth_data()
    {
        QTest::addColumn<bool>("adaptable");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("sidebar");
        QTest::newRow("420 px: the bar") << true << QSize(420, 860) << false;
        QTest::newRow("full screen: the sidebar") << true << QSize(1600, 1000) << true;
        QTest::newRow("just wide enough") << true << QSize(TabView::sidebarFrom, 860) << true;
        QTest::newRow("a pixel short") << true << QSize(TabView::sidebarFrom - 1, 860) << false;
        QTest::newRow("full screen, not adaptable") << false << QSize(1600, 1000) << false;
    }
    // The sidebar on the left over the whole height, the entries down it and the screens in a
    // column of the design width centred beside it; else the bar across the bottom.
    void formFollowsTheWidth()
    {
        QFETCH(bool, adaptable);
        QFETCH(QSize, window);
        QFETCH(bool, sidebar);
        ScaledTabs host(window);
        TabView& tabs = *host.tabs;
        tabs.setSidebarAdaptable(adaptable);
        host.mac.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host.mac));
        QTRY_COMPARE(tabs.width(), ScaledTabs::contentWidth(window));
        QCOMPARE(tabs.showsSidebar(), sidebar);
        const QWidget* bar = tabs.findChild<QWidget*>(u"tabBar"_qs);
        const QRect column = host.screens.first()->parentWidget()->geometry();
        const QRect first = tabs.tabButton(0)->geometry();
        const QRect second = tabs.tabButton(1)->geometry();
        if (sidebar) {
            QCOMPARE(bar->geometry(), QRect(0, 0, TabView::sidebarWidth, tabs.height()));
            QCOMPARE(column.width(), std::min(int(macMaxContentWidth), tabs.width() - TabView::sidebarWidth));
            QVERIFY(std::abs((column.left() - TabView::sidebarWidth) - (tabs.width() - 1 - column.right())) <= 1);
            QCOMPARE(second.left(), first.left());
            QVERIFY(second.top() > first.bottom());
        } else {
            QCOMPARE(bar->geometry().bottom(), tabs.height() - 1);
            QCOMPARE(bar->width(), tabs.width());
            QCOMPARE(column.width(), tabs.width());
            QCOMPARE(second.top(), first.top());
            QVERIFY(second.left() > first.right());
        }
    }

    // Resized across the threshold and back, the view keeps the chosen tab, every screen and
    // what was pushed over one, what was typed, and the keyboard where it was.
    void formSwitchKeepsTheTabItsScreensAndTheFocus_data()
    {
        QTest::addColumn<bool>("onEntry");
        QTest::newRow("keyboard on the tab") << true;
        QTest::newRow("keyboard in the screen") << false;
    }
    void formSwitchKeepsTheTabItsScreensAndTheFocus()
    {
        QFETCH(bool, onEntry);
        const QSize narrow(420, 860);
        const QSize wide(1600, 1000);
        ScaledTabs host(narrow);
        TabView& tabs = *host.tabs;
        host.mac.show();
        host.mac.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&host.mac));
        tabs.setCurrentIndex(2);
        auto* stack = static_cast<NavigationStack*>(host.screens.at(2));
        auto* detail = new QWidget;
        auto* field = new QLineEdit(detail);
        (new QVBoxLayout(detail))->addWidget(field);
        stack->push(detail, u"Împins la piept"_qs);
        QTRY_VERIFY(field->isVisible());
        field->setText(u"80"_qs);
        QWidget* focus = onEntry ? static_cast<QWidget*>(tabs.tabButton(2)) : field;
        focus->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(tabs.focusWidget(), focus);

        for (const QSize& size : {wide, narrow, wide}) {
            host.mac.resize(size);
            QTRY_COMPARE(tabs.width(), ScaledTabs::contentWidth(size));
            QCOMPARE(tabs.showsSidebar(), size == wide);
            QCOMPARE(tabs.currentIndex(), 2);
            for (int i = 0; i < tabs.count(); ++i)
                QCOMPARE(tabs.widget(i), host.screens.at(i));
            QCOMPARE(stack->depth(), 2);
            QCOMPARE(stack->top(), detail);
            QCOMPARE(field->text(), u"80"_qs);
            QVERIFY(field->isVisible());
            QCOMPARE(tabs.focusWidget(), focus);
            QVERIFY(tabs.tabButton(2)->isChecked());
        }
    }

    // Ctrl+1..Ctrl+5 choose a tab in either form; from inside a screen the keyboard goes to the
    // chosen tab. A running session covering the bar keeps its tab.
    void ctrlDigitChoosesATab_data()
    {
        QTest::addColumn<bool>("sidebar");
        QTest::addColumn<bool>("fromScreen");
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<int>("digit");
        QTest::addColumn<int>("chosen");
        QTest::newRow("bar, Ctrl+4") << false << false << false << 4 << 3;
        QTest::newRow("bar, Ctrl+1 from a field") << false << true << false << 1 << 0;
        QTest::newRow("sidebar, Ctrl+5") << true << false << false << 5 << 4;
        QTest::newRow("sidebar, Ctrl+2 from a field") << true << true << false << 2 << 1;
        QTest::newRow("sidebar, under a running session") << true << true << true << 1 << 2;
    }
    void ctrlDigitChoosesATab()
    {
        QFETCH(bool, sidebar);
        QFETCH(bool, fromScreen);
        QFETCH(bool, fullScreen);
        QFETCH(int, digit);
        QFETCH(int, chosen);
        TabView tabs;
        const QList<QWidget*> screens = addFiveTabs(tabs);
        QVERIFY(shownInForm(tabs, sidebar));
        tabs.setCurrentIndex(2);
        QWidget* focus = tabs.tabButton(2);
        if (fullScreen) {
            auto* session = new QLineEdit;
            static_cast<NavigationStack*>(screens.at(2))->push(session, u"Antrenament"_qs, true);
            QTRY_VERIFY(session->isVisible());
            focus = session;
        } else if (fromScreen) {
            focus = screens.at(2)->findChild<QLineEdit*>();
        }
        focus->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), focus);
        QTest::keyClick(focus, Qt::Key(Qt::Key_1 + digit - 1), Qt::ControlModifier);
        QCOMPARE(tabs.currentIndex(), chosen);
        QCOMPARE(QApplication::focusWidget(), fullScreen ? focus : tabs.tabButton(chosen));
    }

    // The unread count shows on the entry in either form, where the form puts it, and follows
    // the entry through a switch and a resize. A screen reader reads every entry as a page tab
    // of a tab list: its name (the count's spoken name while it shows), and which is selected.
    void badgeAndWhatAScreenReaderReads_data()
    {
        QTest::addColumn<bool>("sidebar");
        QTest::newRow("bar, then the sidebar") << false;
        QTest::newRow("sidebar, then the bar") << true;
    }
    void badgeAndWhatAScreenReaderReads()
    {
        QFETCH(bool, sidebar);
        Theme::applyTo(*qApp);
        TabView tabs;
        for (const char* title : {"Clienți", "Antrenamente", "Exerciții", "Notificări", "Profil"})
            tabs.addTab(new QLabel(title), QString::fromUtf8(title), u"bell.fill"_qs);
        QVERIFY(shownInForm(tabs, sidebar));
        const int narrow = 420;
        const int wide = TabView::sidebarFrom + 100;
        tabs.setBadge(3, u"5"_qs, u"Notificări, 5 necitite"_qs);
        QToolButton* entry = tabs.tabButton(3);
        const auto badgeIsWhereTheFormPutsIt = [&] {
            QCoreApplication::processEvents();
            const QWidget* badge = badgeOf(entry);
            QVERIFY(badge && badge->isVisible());
            QVERIFY(entry->rect().contains(badge->geometry()));
            if (tabs.showsSidebar()) {
                QVERIFY(entry->width() - 1 - badge->geometry().right() <= 16); // at the entry's end
                QVERIFY(std::abs(badge->geometry().center().y() - entry->rect().center().y()) <= 1);
            } else {
                QVERIFY(badge->x() > entry->width() / 2); // over the symbol's upper right
                QVERIFY(badge->x() <= entry->width() / 2 + 8);
                QVERIFY(badge->y() < entry->height() / 3);
            }
            const QImage shot = entry->grab().toImage();
            int danger = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    danger += shot.pixelColor(x, y) == Color::ztlDanger();
            QVERIFY2(danger > 20, qPrintable(QString::number(danger)));
        };
        badgeIsWhereTheFormPutsIt();
        tabs.resize(tabs.width() + 60, 700);
        badgeIsWhereTheFormPutsIt();
        tabs.resize(sidebar ? narrow : wide, 700);
        QTRY_COMPARE(tabs.showsSidebar(), !sidebar);
        badgeIsWhereTheFormPutsIt();

        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(entry);
        QVERIFY(read);
        QCOMPARE(read->role(), QAccessible::PageTab);
        QCOMPARE(read->text(QAccessible::Name), u"Notificări, 5 necitite"_qs);
        QCOMPARE(read->parent()->role(), QAccessible::PageTabList);
        const auto selected = [&] {
            QList<int> out;
            for (int i = 0; i < tabs.count(); ++i) {
                if (QAccessible::queryAccessibleInterface(tabs.tabButton(i))->state().selected)
                    out.append(i);
            }
            return out;
        };
        QCOMPARE(selected(), QList<int>{0});
        QCOMPARE(QAccessible::queryAccessibleInterface(tabs.tabButton(0))->text(QAccessible::Name), u"Clienți"_qs);
        read->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(tabs.currentIndex(), 3);
        QCOMPARE(selected(), QList<int>{3});

        // A count without a spoken name is read as the description; none, and the title is back.
        tabs.setBadge(3, u"7"_qs);
        QCOMPARE(read->text(QAccessible::Name), u"Notificări"_qs);
        QCOMPARE(read->text(QAccessible::Description), u"7"_qs);
        tabs.setBadge(3, QString());
        QVERIFY(!badgeOf(entry));
        QCOMPARE(tabs.badge(3), QString());
        QCOMPARE(read->text(QAccessible::Name), u"Notificări"_qs);
        QCOMPARE(read->text(QAccessible::Description), QString());
    }
};

QTEST_MAIN(TestTabView)
#include "tst_tab_view.moc"
