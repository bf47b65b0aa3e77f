// What a screen reader that already runs gets from containers and segmented choices: their
// interfaces are made while the widgets are built, before their names and states are set.
#include "support/screen_reader.h"
#include "ui/accessible_parts.h"
#include "ui/segmented_choice.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtTest>

using namespace ztl;
using namespace Qt::StringLiterals;

namespace {

// A card of a screen: a frame subclass of its own, as several screens have.
class Card final : public QFrame {
public:
    explicit Card(QWidget* parent) : QFrame(parent) { setAccessibleName(u"Antrenor"_s); }
};

QAccessibleInterface* read(QWidget* w)
{
    return QAccessible::queryAccessibleInterface(w);
}

} // namespace

class TestAccessibleRoles : public QObject {
    Q_OBJECT

    // A field, the choice of "Toate", "Necitite" and "Arhivate" ("Necitite" chosen), a field.
    struct Form {
        QWidget window;
        QLineEdit* before;
        SegmentedChoice* choice;
        QList<QPushButton*> segments;
        QLineEdit* after;
        QList<int> clicked;

        Form()
        {
            auto* column = new QVBoxLayout(&window);
            before = new QLineEdit(&window);
            column->addWidget(before);
            choice = new SegmentedChoice(u"Filtru"_s, &window);
            for (const QString& text : {u"Toate"_s, u"Necitite"_s, u"Arhivate"_s})
                segments.append(choice->addSegment(text));
            segments.at(1)->setChecked(true);
            column->addWidget(choice);
            after = new QLineEdit(&window);
            column->addWidget(after);
            QObject::connect(choice->group(), &QButtonGroup::idClicked, &window, [this](int id) { clicked.append(id); });
            window.show();
            window.activateWindow();
        }
        QWidget* focused() const { return QApplication::focusWidget(); }
        void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
        {
            QTest::keyClick(focused(), Qt::Key(key), modifiers);
        }
    };

private slots:
    void initTestCase()
    {
        test::startScreenReader();
        installAccessibleRoles();
        QVERIFY(QAccessible::isActive());
    }

    // A frame is a grouping the reader walks through, never a window's border, also one named
    // while it is built; what Qt reads otherwise keeps its own role.
    void framesAreGroupings()
    {
        QWidget window;
        auto* plain = new QFrame(&window);
        plain->setAccessibleName(u"Date"_s);
        auto* card = new Card(&window);
        auto* label = new QLabel(u"Greutate"_s, card);
        window.show();
        QCOMPARE(read(plain)->role(), QAccessible::Grouping);
        QCOMPARE(read(plain)->text(QAccessible::Name), u"Date"_s);
        QCOMPARE(read(card)->role(), QAccessible::Grouping);
        QCOMPARE(read(card)->text(QAccessible::Name), u"Antrenor"_s);
        QCOMPARE(read(label)->role(), QAccessible::StaticText);
        // A stack of screens, named nothing, is passed over as a grouping, its pages inside it.
        auto* stack = new QStackedWidget(&window);
        auto* page = new QWidget(stack);
        page->setAccessibleName(u"Clienți"_s);
        stack->addWidget(page);
        QCOMPARE(read(stack)->role(), QAccessible::Grouping);
        QVERIFY(read(stack)->text(QAccessible::Name).isEmpty());
        QCOMPARE(read(stack)->indexOfChild(read(page)), 0);
    }

    // The row is a named grouping of radio buttons, each with its checked state as it changes.
    void choiceReadsAsRadioGroup()
    {
        Form f;
        QCOMPARE(read(f.choice)->role(), QAccessible::Grouping);
        QCOMPARE(read(f.choice)->text(QAccessible::Name), u"Filtru"_s);
        for (int i = 0; i < 3; ++i) {
            QAccessibleInterface* segment = read(f.segments.at(i));
            QCOMPARE(segment->role(), QAccessible::RadioButton);
            QCOMPARE(segment->text(QAccessible::Name), f.segments.at(i)->text());
            QVERIFY(segment->state().checkable);
            QCOMPARE(bool(segment->state().checked), i == 1);
        }
        read(f.segments.at(2))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(f.clicked, QList<int>{2});
        QVERIFY(read(f.segments.at(2))->state().checked);
        QVERIFY(!read(f.segments.at(1))->state().checked);
    }

    // Tab enters at the chosen segment and leaves the row; the arrows move around the row,
    // choosing as they go, past a segment that cannot be chosen.
    void keysMoveAndChoose()
    {
        Form f;
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.before->setFocus(Qt::TabFocusReason);
        f.key(Qt::Key_Tab);
        QCOMPARE(f.focused(), f.segments.at(1));
        f.key(Qt::Key_Right);
        QCOMPARE(f.focused(), f.segments.at(2));
        QVERIFY(f.segments.at(2)->isChecked());
        f.key(Qt::Key_Right);
        QCOMPARE(f.focused(), f.segments.at(0));
        f.key(Qt::Key_Left);
        QCOMPARE(f.focused(), f.segments.at(2));
        f.segments.at(0)->setEnabled(false);
        f.key(Qt::Key_Down);
        QCOMPARE(f.focused(), f.segments.at(1));
        f.key(Qt::Key_Up);
        QCOMPARE(f.focused(), f.segments.at(2));
        QCOMPARE(f.clicked, (QList<int>{2, 0, 2, 1, 2}));
        f.key(Qt::Key_Tab);
        QCOMPARE(f.focused(), f.after);
        f.key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(f.focused(), f.segments.at(2));
    }

    // A choice the screen makes itself moves the row's Tab stop with it; with none made, Tab
    // enters at the first segment.
    void tabStopFollowsTheChoice()
    {
        Form f;
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.segments.at(0)->setChecked(true);
        f.before->setFocus(Qt::TabFocusReason);
        f.key(Qt::Key_Tab);
        QCOMPARE(f.focused(), f.segments.at(0));

        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* field = new QLineEdit(&window);
        column->addWidget(field);
        auto* none = new SegmentedChoice(u"Gen"_s, &window);
        QPushButton* first = none->addSegment(u"Masculin"_s);
        none->addSegment(u"Feminin"_s);
        column->addWidget(none);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), first);
    }
};

QTEST_MAIN(TestAccessibleRoles)
#include "tst_accessible_roles.moc"
