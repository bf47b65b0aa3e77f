/*
 * Checks what keys do on focused buttons and lists once installButtonKeys has run on the
 * application: which button a key press clicks, which list row gets its menu, and which row
 * becomes current when Tab arrives. The install happens in initTestCase, before the other tests,
 * and stays in force for them. The button tests mostly build a Sheet, whose competing Enter
 * handlers each count their own calls, so a key that reaches the wrong one shows in a counter.
 * Tests with a MacScaled host send keys to the host's window instead of the inner widget.
 */
#include "ui/button_keys.h"
#include "ui/mac_scaled.h"
#include "ui/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

using namespace ztl;

namespace {

// A card that paints itself, as the mode switch's and the hub's cards do.
class PaintedCard : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;
    // QAbstractButton leaves paintEvent pure virtual, so a body is needed to create the card at
    // all. It can stay empty because the tests look at clicks, not pixels.
    void paintEvent(QPaintEvent*) override {}
};

using Maker = std::function<QAbstractButton*(QWidget*)>;

// A sheet whose Enter would save: a default button, a window shortcut on Return, a field.
struct Sheet {
    // Parent of the widgets below, which are plain pointers owned by it and deleted with it.
    QDialog dialog;
    QLineEdit* field = nullptr;
    QPushButton* save = nullptr;
    QAbstractButton* button = nullptr;
    // One counter for each way a key can be answered: the default button, the window shortcut, the
    // field and the button under test. A test compares the ones that matter to it after a single
    // key press.
    int saves = 0;
    int shortcuts = 0;
    int fieldEnters = 0;
    int clicks = 0;

    // The connections capture this, so a Sheet has to stay where it was built; its QDialog member
    // already rules out copying. Pass false for enterShortcut when Return has to reach the focused
    // widget as an ordinary key.
    explicit Sheet(const Maker& make, bool enterShortcut = true)
    {
        auto* column = new QVBoxLayout(&dialog);
        field = new QLineEdit(&dialog);
        column->addWidget(field);
        button = make(&dialog);
        // Button classes differ in their default focus policy, a tool button for one taking focus
        // by Tab alone; a common policy keeps that difference out of the results.
        button->setFocusPolicy(Qt::StrongFocus);
        // As our sheets have them: no push button takes Enter as a dialog's auto-default.
        if (auto* push = qobject_cast<QPushButton*>(button))
            push->setAutoDefault(false);
        // PaintedCard has no size hint of its own, so without a minimum the layout could leave it
        // next to no room.
        button->setMinimumSize(80, 30);
        column->addWidget(button);
        save = new QPushButton(QStringLiteral("Salvează"), &dialog);
        // A dialog clicks its default button when Return or Enter comes up to it unhandled, so
        // saves grows if the focused button lets the key through.
        save->setDefault(true);
        column->addWidget(save);
        QObject::connect(save, &QPushButton::clicked, &dialog, [this] { ++saves; });
        QObject::connect(button, &QAbstractButton::clicked, &dialog, [this] { ++clicks; });
        QObject::connect(field, &QLineEdit::returnPressed, &dialog, [this] { ++fieldEnters; });
        if (enterShortcut) {
            // Qt matches shortcuts before it delivers the key press, so this would win over the
            // focused button unless the key is claimed earlier. It is bound to Key_Return alone;
            // the keypad's Key_Enter does not set it off.
            auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Return), &dialog);
            QObject::connect(shortcut, &QShortcut::activated, &dialog, [this] { ++shortcuts; });
        }
    }
};

} // namespace

// Lets a test table hold a Maker as a column value and QFETCH read it back.
Q_DECLARE_METATYPE(Maker)

class TestButtonKeys : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the other tests. If the second install did add a press, the rows expecting
    // 1 click would count 2.
    void initTestCase()
    {
        Theme::applyTo(*qApp);
        installButtonKeys(*qApp);
        installButtonKeys(*qApp); // a second call adds no second press
    }

    // Four kinds of button times four keys give 16 rows; the check box and the disabled button add
    // three more.
    void keysPressTheFocusedButton_data()
    {
        QTest::addColumn<Maker>("make");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("clicks");

        // Spelled as Maker instead of auto: each lambda has a type of its own, while the list
        // looped over below needs pairs of one type and the "make" column accepts a Maker only.
        const Maker push = [](QWidget* p) { return new QPushButton(QStringLiteral("Adaugă"), p); };
        const Maker chip = [](QWidget* p) {
            auto* b = new QPushButton(QStringLiteral("Genuflexiuni"), p);
            Theme::setStyleRole(*b, StyleRole::Chip);
            return b;
        };
        const Maker tool = [](QWidget* p) { return new QToolButton(p); };
        const Maker card = [](QWidget* p) { return new PaintedCard(p); };
        const Maker check = [](QWidget* p) { return new QCheckBox(QStringLiteral("Favorit"), p); };
        const Maker disabled = [](QWidget* p) {
            auto* b = new QPushButton(QStringLiteral("Adaugă"), p);
            b->setEnabled(false);
            return b;
        };
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        for (const auto& [name, make] : {std::pair{"push button", push}, std::pair{"chip", chip},
                                         std::pair{"tool button", tool}, std::pair{"painted card", card}}) {
            QTest::addRow("%s, Return", name) << make << int(Qt::Key_Return) << none << 1;
            // QTest compares the type of a streamed value with its column's type, so a single
            // modifier is wrapped into Qt::KeyboardModifiers, and keys are cast to int.
            QTest::addRow("%s, keypad Enter", name) << make << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 1;
            QTest::addRow("%s, Space", name) << make << int(Qt::Key_Space) << none << 1;
            // Ctrl+Return is someone else's shortcut, not a press.
            QTest::addRow("%s, Ctrl+Return", name) << make << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << 0;
        }
        // A check box stays on Space; Enter is not its key.
        QTest::addRow("check box, Return") << check << int(Qt::Key_Return) << none << 0;
        QTest::addRow("check box, Space") << check << int(Qt::Key_Space) << none << 1;
        QTest::addRow("disabled, Return") << disabled << int(Qt::Key_Return) << none << 0;
    }

    // Enter on a focused button presses that button and nothing else: not the sheet's default
    // button, not a window shortcut, and the sheet stays open.
    void keysPressTheFocusedButton()
    {
        QFETCH(Maker, make);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, clicks);
        Sheet sheet(make);
        sheet.dialog.show();
        // Until the dialog is the active window, QApplication::focusWidget() does not report its
        // widgets and the key would have no target.
        QVERIFY(QTest::qWaitForWindowActive(&sheet.dialog));
        if (sheet.button->isEnabled()) {
            sheet.button->setFocus(Qt::TabFocusReason);
            QCOMPARE(QApplication::focusWidget(), sheet.button);
        } else {
            // A disabled button cannot hold focus, so Return goes to the dialog itself. The
            // sheet's own Enter handlers may answer it there; the row asks only that the button is
            // not clicked.
            sheet.dialog.setFocus();
        }
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target, Qt::Key(key), modifiers);
        QCOMPARE(sheet.clicks, clicks);
        // Narrows the next two checks to a plain Return on an enabled button that is not a check
        // box. On a check box or with a disabled button, Enter is free to reach the sheet's
        // shortcut or default button.
        if (key != Qt::Key_Space && modifiers == Qt::NoModifier && sheet.button->isEnabled()
            && !qobject_cast<QCheckBox*>(sheet.button)) {
            QCOMPARE(sheet.saves, 0);
            QCOMPARE(sheet.shortcuts, 0);
        }
        // Both are checked because result() is 0 before any answer and after a reject alike: a
        // reject shows in the visibility, an accept in the result as well.
        QVERIFY(sheet.dialog.isVisible());
        QCOMPARE(sheet.dialog.result(), 0);
    }

    // A field's Enter is the field's: the rule presses no button for it.
    // Inside the scaled host the application's focus is the host's view, not the button.
    void pressesInsideTheScaledHost()
    {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        auto* field = new QLineEdit(content);
        auto* button = new QPushButton(QStringLiteral("Sari peste"), content);
        column->addWidget(field);
        column->addWidget(button);
        MacScaled host(content);
        host.resize(420, 820);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        host.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        button->setFocus(Qt::TabFocusReason);
        QVERIFY(button->hasFocus());
        QSignalSpy clicked(button, &QPushButton::clicked);
        // Sent to the window, the key travels as a real one does, through the host's view to the
        // embedded button. Sending it to the button directly would skip that path.
        QTest::keyClick(host.windowHandle(), Qt::Key_Return);
        // Exactly 1 also rules out a second press from the same key on its way from the host to
        // the button.
        QCOMPARE(clicked.count(), 1);
    }

    void fieldKeepsItsEnter()
    {
        // Built without the Return shortcut, which would take the key before the field saw it and
        // leave fieldEnters at 0. The saves counter is not checked, since a line edit lets Return
        // go on to the dialog's default button.
        Sheet sheet([](QWidget* p) { return new QPushButton(QStringLiteral("Adaugă"), p); }, false);
        sheet.dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&sheet.dialog));
        sheet.field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(sheet.field, Qt::Key_Return);
        QCOMPARE(sheet.fieldEnters, 1);
        QCOMPARE(sheet.clicks, 0);
    }

    // The menu key opens the current row's menu at that row, inside the scaled host as well;
    // without a row, or on a list without a menu, it does nothing.
    void menuKeyOpensTheRowMenu_data()
    {
        // Modifiers are plain ints in this table, so they need no flag wrapping here and are
        // turned back into flags where the key is sent.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("current"); // -1: no current row
        QTest::addColumn<bool>("menuPolicy");
        QTest::addColumn<int>("requests");
        QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier) << 2 << true << 1;
        QTest::newRow("shift F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << 3 << true << 1;
        QTest::newRow("plain F10") << int(Qt::Key_F10) << int(Qt::NoModifier) << 3 << true << 0;
        QTest::newRow("no current row") << int(Qt::Key_Menu) << int(Qt::NoModifier) << -1 << true << 0;
        QTest::newRow("list without a menu") << int(Qt::Key_Menu) << int(Qt::NoModifier) << 2 << false << 0;
    }
    void menuKeyOpensTheRowMenu()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, current);
        QFETCH(bool, menuPolicy);
        QFETCH(int, requests);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        auto* list = new QListWidget(content);
        for (int i = 0; i < 40; ++i)
            list->addItem(QStringLiteral("Antrenament %1").arg(i));
        // Qt turns a context menu event into customContextMenuRequested only under
        // CustomContextMenu; the default policy stands for a list that has no menu.
        list->setContextMenuPolicy(menuPolicy ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
        column->addWidget(list);
        MacScaled host(content);
        host.resize(420, 820);
        host.show();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        list->setFocus(Qt::TabFocusReason);
        // Comes after setFocus, because arriving by Tab with no current row can make one current.
        // A value of -1 clears it again, which the "no current row" case depends on.
        list->setCurrentRow(current);
        QList<QModelIndex> asked;
        // The signal of a scrolling view gives its point in viewport coordinates, which indexAt
        // expects too. Mapping the point back to a row proves the menu opens at the current row,
        // not just that it opens.
        connect(list, &QWidget::customContextMenuRequested, list,
                [&](const QPoint& at) { asked.append(list->indexAt(at)); });
        QTest::keyClick(host.windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Has to pass before first() is read below, as first() must not be called on an empty
        // list.
        QCOMPARE(asked.size(), requests);
        if (requests)
            QCOMPARE(asked.first().row(), current);
    }

    // A list Tab reaches with no current row shows its ring at once: the first selectable row in
    // view becomes current, passing a section title, without being selected.
    void tabMarksTheFirstRowInView_data()
    {
        // Titles sit at rows 0, 10, 20 and so on, which gives the expected rows: from the top, row
        // 0 is passed over for 1; scrolled to 20, the answer is 21.
        QTest::addColumn<int>("reason");
        QTest::addColumn<int>("scrolledTo"); // the row at the top of the view, -1: not scrolled
        QTest::addColumn<int>("current");    // already current, -1: none
        QTest::addColumn<int>("expected");   // -1: none
        QTest::newRow("tab, a title first") << int(Qt::TabFocusReason) << -1 << -1 << 1;
        QTest::newRow("backtab") << int(Qt::BacktabFocusReason) << -1 << -1 << 1;
        QTest::newRow("scrolled to a title") << int(Qt::TabFocusReason) << 20 << -1 << 21;
        QTest::newRow("a current row stays") << int(Qt::TabFocusReason) << -1 << 7 << 7;
        QTest::newRow("a click marks nothing") << int(Qt::MouseFocusReason) << -1 << -1 << -1;
    }
    void tabMarksTheFirstRowInView()
    {
        QFETCH(int, reason);
        QFETCH(int, scrolledTo);
        QFETCH(int, current);
        QFETCH(int, expected);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* before = new QPushButton(QStringLiteral("Caută"), &window);
        auto* list = new QListWidget(&window);
        for (int i = 0; i < 60; ++i) {
            auto* item = new QListWidgetItem(i % 10 == 0 ? QStringLiteral("Săptămâna %1").arg(i / 10) : QStringLiteral("Antrenament %1").arg(i), list);
            if (i % 10 == 0)
                item->setFlags(Qt::ItemIsEnabled); // a section title
        }
        column->addWidget(before);
        column->addWidget(list);
        window.resize(420, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // NoUpdate moves the current row without selecting it. It is set before the list gets
        // focus, so that the focus finds a current row already there.
        if (current >= 0)
            list->setCurrentRow(current, QItemSelectionModel::NoUpdate);
        if (scrolledTo >= 0)
            list->scrollToItem(list->item(scrolledTo), QAbstractItemView::PositionAtTop);
        // Focus starts elsewhere so that the next line is a real change: setFocus on a widget that
        // already has focus sends no focus event, and the reason under test would be lost.
        before->setFocus();
        list->setFocus(Qt::FocusReason(reason));
        QCOMPARE(list->currentRow(), expected);
        // Becoming current must not select the row; the case that starts with a current row is
        // exempt from this check.
        QVERIFY(list->selectedItems().isEmpty() || current >= 0);
    }
};

// Creates the QApplication that qApp refers to in initTestCase, then runs the slots. The moc
// include after it is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestButtonKeys)
#include "tst_button_keys.moc"
