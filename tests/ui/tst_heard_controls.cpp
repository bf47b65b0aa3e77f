// What a screen reader hears of the shared controls as a person works them by the keyboard:
// menus that open on an item and give the opener back, the context menu keys, a choice or a
// date changed, a number field's dash, cards of facts, a pushed screen's title.
#include "support/screen_reader.h"
#include "ui/accessible_parts.h"
#include "ui/date_locale.h"
#include "ui/labeled_number_field.h"
#include "ui/navigation_stack.h"
#include "ui/sheets.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace ztl;
using namespace Qt::StringLiterals;

namespace {

// A row with a context menu of its own and a button inside it.
class MenuRow final : public QWidget {
public:
    explicit MenuRow(QWidget* parent) : QWidget(parent)
    {
        setFocusPolicy(Qt::StrongFocus);
        inner = new QPushButton(u"Modifică"_s, this);
        (new QVBoxLayout(this))->addWidget(inner);
    }
    QPushButton* inner;
    QList<QContextMenuEvent::Reason> opened;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override { opened.append(event->reason()); }
};

} // namespace

class TestHeardControls : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::startScreenReader(); }

    // A menu opens with its first item active (a disabled one or a separator passed over), so
    // the screen reader says it at once; closed with Escape, the opener is heard again.
    void menuOpensOnItsFirstItemAndGivesTheOpenerBack_data()
    {
        QTest::addColumn<bool>("atPointer");
        QTest::addColumn<bool>("firstDisabled");
        QTest::newRow("button's menu") << false << false;
        QTest::newRow("context menu") << true << false;
        QTest::newRow("context menu, first item disabled") << true << true;
    }
    void menuOpensOnItsFirstItemAndGivesTheOpenerBack()
    {
        QFETCH(bool, atPointer);
        QFETCH(bool, firstDisabled);
        QWidget window;
        auto* opener = new QPushButton(u"Antrenament"_s, &window);
        window.resize(420, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        opener->setFocus();
        auto* menu = new QMenu(opener);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(u"Mută mai sus"_s)->setEnabled(!firstDisabled);
        menu->addSeparator();
        QAction* next = menu->addAction(u"Antrenament nou"_s);
        menu->addAction(u"Antrenament existent"_s);
        QAction* first = firstDisabled ? next : menu->actions().first();
        test::heardEvents().clear();
        if (atPointer)
            popupMenuAt(menu, opener, opener->mapToGlobal(opener->rect().center()));
        else
            popupMenu(menu, opener);
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->activeAction(), first);
        QTRY_COMPARE(test::lastFocusHeard(), static_cast<QObject*>(menu));

        test::heardEvents().clear();
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_COMPARE(test::lastFocusHeard(), static_cast<QObject*>(opener));
        QCOMPARE(window.focusWidget(), opener);
    }

    // The Menu key and Shift+F10 open a row's context menu, on the row and on a control inside
    // it, as a keyboard request at its middle; other keys do not.
    void contextMenuKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("onInner");
        QTest::addColumn<bool>("opens");
        QTest::newRow("Menu on the row") << int(Qt::Key_Menu) << int(Qt::NoModifier) << false << true;
        QTest::newRow("Shift+F10 on the row") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << false << true;
        QTest::newRow("Menu on its button") << int(Qt::Key_Menu) << int(Qt::NoModifier) << true << true;
        QTest::newRow("Shift+F10 on its button") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << true << true;
        QTest::newRow("F10 alone") << int(Qt::Key_F10) << int(Qt::NoModifier) << false << false;
        QTest::newRow("Ctrl+F10") << int(Qt::Key_F10) << int(Qt::ControlModifier) << false << false;
    }
    void contextMenuKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, onInner);
        QFETCH(bool, opens);
        QWidget window;
        auto* row = new MenuRow(&window);
        openContextMenuByKeys(*row);
        openContextMenuByKeys(*row); // a second call changes nothing
        window.resize(300, 200);
        row->setGeometry(0, 0, 300, 80);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWidget* target = onInner ? static_cast<QWidget*>(row->inner) : row;
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(row->opened, opens ? QList<QContextMenuEvent::Reason>{QContextMenuEvent::Keyboard}
                                    : QList<QContextMenuEvent::Reason>{});
    }

    // A drop-down named by its form row's label keeps that name and its choice as its value;
    // a choice the person makes is announced once, a choice made by code is not.
    void choiceIsAnnouncedOnlyWhenThePersonMakesIt()
    {
        QWidget window;
        auto* form = new QFormLayout(&window);
        auto* gender = new QComboBox(&window);
        readAsNamedComboBox(*gender);
        form->addRow(u"Gen"_s, gender);
        auto* muscle = new QComboBox(&window); // not marked: a buddy label alone
        auto* label = new QLabel(u"Grupa musculară"_s, &window);
        label->setBuddy(muscle);
        form->addRow(label, muscle);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        test::heardEvents().clear();
        gender->addItems({u"Masculin"_s, u"Feminin"_s, u"Altul"_s});
        gender->setCurrentIndex(1);
        muscle->addItems({u"Piept"_s, u"Spate"_s});
        QCOMPARE(test::announcements(), QStringList());
        for (auto [combo, name, value] : {std::tuple{gender, u"Gen"_s, u"Feminin"_s}, std::tuple{muscle, u"Grupa musculară"_s, u"Piept"_s}}) {
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(combo);
            QCOMPARE(read->text(QAccessible::Name), name);
            QCOMPARE(read->text(QAccessible::Value), value);
        }
        gender->setFocus();
        QTest::keyClick(gender, Qt::Key_Down);
        QCOMPARE(gender->currentText(), u"Altul"_s);
        QCOMPARE(test::announcements(), QStringList{u"Altul"_s});
    }

    // A date field's value is the date it shows, not a number; a date the person changes by
    // the keys is announced as shown, one set by the program is not.
    void dateFieldSaysItsDate()
    {
        QWidget window;
        auto* date = new DateField(QDate(2026, 3, 14), &window);
        date->setDisplayFormat(u"d MMM yyyy"_s);
        date->setLocale(QLocale(QLocale::Romanian, QLocale::Romania));
        date->setAccessibleName(u"Data"_s);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(date);
        QCOMPARE(read->text(QAccessible::Value), date->text());
        QVERIFY(!read->valueInterface());
        QVERIFY(read->textInterface());
        QCOMPARE(read->textInterface()->text(0, -1), date->text());
        date->setFocus();
        test::heardEvents().clear();
        date->setDate(QDate(2026, 3, 20)); // by the program, with the field focused
        QCOMPARE(test::announcements(), QStringList());
        date->setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClick(date, Qt::Key_Up);
        QCOMPARE(date->date(), QDate(2026, 3, 21));
        QCOMPARE(read->text(QAccessible::Value), date->text());
        QCOMPARE(test::announcements(), QStringList{date->text()});
        QVERIFY(date->text().startsWith(u"21 "_s));
    }

    // A number field is read by its label alone: its dash is painted, not a hint read after it.
    void numberFieldIsReadByItsLabelAlone()
    {
        LabeledNumberField field(u"Greutate (kg)"_s);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(field.field());
        QCOMPARE(read->text(QAccessible::Name), u"Greutate (kg)"_s);
        QCOMPARE(read->text(QAccessible::Description), QString());
        QVERIFY(field.field()->placeholderText().isEmpty());
    }

    // A card of facts is one element Tab reaches, named by its title, its facts said after.
    void factsAreOneElementTabReaches()
    {
        QWidget window;
        auto* before = new QLineEdit(&window);
        auto* card = new QFrame(&window);
        readAsFacts(*card, u"Date personale"_s, {u"Nume: Ion Pop"_s, QString(), u"↑ 2 kg"_s, u"Gata."_s});
        auto* l = new QVBoxLayout(&window);
        l->addWidget(before);
        l->addWidget(card);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        QCOMPARE(window.focusWidget(), card);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(card);
        QCOMPARE(read->role(), QAccessible::Grouping);
        QCOMPARE(read->text(QAccessible::Name), u"Date personale"_s);
        QCOMPARE(read->text(QAccessible::Description), u"Nume: Ion Pop. în creștere, 2 kg. Gata."_s);
        QCOMPARE(test::lastFocusHeard(), static_cast<QObject*>(card));
    }

    // A pushed screen says its title as it arrives, with or without its bar.
    void pushedScreenAnnouncesItsTitle_data()
    {
        QTest::addColumn<bool>("barHidden");
        QTest::newRow("with its bar") << false;
        QTest::newRow("drawing its own top") << true;
    }
    void pushedScreenAnnouncesItsTitle()
    {
        QFETCH(bool, barHidden);
        auto* root = new QWidget;
        NavigationStack stack(root);
        stack.resize(420, 600);
        stack.show();
        QVERIFY(QTest::qWaitForWindowActive(&stack));
        test::heardEvents().clear();
        auto* screen = new QWidget;
        auto* first = new QLineEdit(screen);
        (new QVBoxLayout(screen))->addWidget(first);
        stack.push(screen, u"Parteneri de antrenament"_s, barHidden);
        QCOMPARE(test::announcements(), QStringList{u"Parteneri de antrenament"_s});
        QCOMPARE(stack.focusWidget(), first);
    }
};

QTEST_MAIN(TestHeardControls)
#include "tst_heard_controls.moc"
