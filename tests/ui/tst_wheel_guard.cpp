#include "support/wheel.h"
#include "ui/wheel_guard.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

using namespace ztl;

namespace {

using FieldMaker = std::function<QWidget*(QWidget*)>;

// The field's value as text, whatever kind of field it is.
QString valueOf(const QWidget& field)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(&field))
        return combo->currentText();
    return static_cast<const QAbstractSpinBox&>(field).text();
}

// A short scroll area over a tall form: a line edit holding the focus, then the field, then
// room to scroll. The field sits in a card of its own, as the forms' fields do.
struct Form {
    QScrollArea scroll;
    QLineEdit* other = nullptr;
    QWidget* field = nullptr;

    explicit Form(const FieldMaker& make)
    {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        other = new QLineEdit(content);
        column->addWidget(other);
        auto* card = new QWidget(content);
        auto* cardColumn = new QVBoxLayout(card);
        field = make(card);
        cardColumn->addWidget(field);
        column->addWidget(card);
        column->addSpacing(2000);
        scroll.setWidget(content);
        scroll.setWidgetResizable(true);
        scroll.resize(300, 200);
    }
    int scrolled() const { return scroll.verticalScrollBar()->value(); }
};

} // namespace

Q_DECLARE_METATYPE(FieldMaker)

class TestWheelGuard : public QObject {
    Q_OBJECT
private slots:
    void wheelScrollsUnlessFocused_data()
    {
        QTest::addColumn<FieldMaker>("make");
        QTest::addColumn<bool>("focused");
        const FieldMaker combo = [](QWidget* parent) {
            auto* field = new QComboBox(parent);
            field->addItems({QStringLiteral("Forță"), QStringLiteral("Greutatea corpului"), QStringLiteral("Cardio")});
            return field;
        };
        const FieldMaker spin = [](QWidget* parent) {
            auto* field = new QSpinBox(parent);
            field->setValue(50);
            return field;
        };
        const FieldMaker decimal = [](QWidget* parent) {
            auto* field = new QDoubleSpinBox(parent);
            field->setValue(50);
            return field;
        };
        const FieldMaker date = [](QWidget* parent) { return new QDateEdit(QDate(2026, 12, 15), parent); };
        const FieldMaker time = [](QWidget* parent) { return new QTimeEdit(QTime(10, 30), parent); };
        for (const auto& [name, make] : {std::pair{"combo", combo}, std::pair{"spin", spin},
                                         std::pair{"decimal", decimal}, std::pair{"date", date},
                                         std::pair{"time", time}}) {
            QTest::addRow("%s, unfocused", name) << make << false;
            QTest::addRow("%s, focused", name) << make << true;
        }
    }
    // Unfocused, the wheel scrolls the form and leaves the value and the focus alone; focused,
    // the field takes it.
    void wheelScrollsUnlessFocused()
    {
        QFETCH(FieldMaker, make);
        QFETCH(bool, focused);
        Form form(make);
        guardWheel(*form.scroll.widget());
        form.scroll.show();
        form.scroll.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form.scroll));
        (focused ? form.field : form.other)->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(focused ? form.field->hasFocus() : form.other->hasFocus());
        const QString before = valueOf(*form.field);

        test::turnWheel(*form.field);

        QCOMPARE(form.field->hasFocus(), focused);
        if (focused) {
            QVERIFY(valueOf(*form.field) != before);
            QCOMPARE(form.scrolled(), 0);
        } else {
            QCOMPARE(valueOf(*form.field), before);
            QVERIFY(form.scrolled() > 0);
        }
    }

    // Guarding again (a form that guards its cards as they are made) adds no second filter,
    // and a field in a popup window of the form is left alone.
    void guardsOnceAndOnlyItsWindow()
    {
        QWidget root;
        auto* combo = new QComboBox(&root);
        auto* popup = new QWidget(&root, Qt::Popup);
        auto* popupSpin = new QSpinBox(popup);
        guardWheel(root);
        guardWheel(root);
        guardWheel(*combo);
        QCOMPARE(combo->findChildren<QObject*>(QStringLiteral("ztlWheelGuard"), Qt::FindDirectChildrenOnly).size(), 1);
        QCOMPARE(combo->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(popupSpin->focusPolicy(), Qt::WheelFocus);
        QVERIFY(!popupSpin->findChild<QObject*>(QStringLiteral("ztlWheelGuard")));
    }
};

QTEST_MAIN(TestWheelGuard)
#include "tst_wheel_guard.moc"
