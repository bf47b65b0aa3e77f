#include "ui/accessible_parts.h"
#include "ui/labeled_number_field.h"
#include "ui/password_field.h"

#include "support/screen_reader.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>


using namespace ztl;
using namespace Qt::StringLiterals;

// How the widgets Qt would read as plain containers reach the screen reader.
class TestAccessibleParts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        test::startScreenReader();
        // As the start-up does.
        installAccessibleRoles();
    }

    // What is said with the focus lasts while the keyboard stays: the control's own description
    // comes back as the keyboard leaves, and is never taken for what was said there, also for a
    // control with children of its own (a field).
    void saidWithFocusLastsWhileFocused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("field") << u"field"_s;
        QTest::newRow("button") << u"button"_s;
    }
    void saidWithFocusLastsWhileFocused()
    {
        QFETCH(QString, kind);
        const QString own = u"țintă 50 kg × 8"_s, said = u"Chest Press, țintă 50 kg × 8"_s;
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        QWidget* control = kind == u"field"_s ? static_cast<QWidget*>(new QLineEdit(&window))
                                              : new QPushButton(u"Bifează seria 1"_s, &window);
        auto* after = new QPushButton(u"După"_s, &window);
        column->addWidget(control);
        column->addWidget(after);
        control->setAccessibleDescription(own);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        for (int visit = 0; visit < 2; ++visit) {
            control->setFocus(Qt::TabFocusReason);
            QVERIFY(control->hasFocus());
            sayWithFocus(*control, said, control);
            sayWithFocus(*control, said, control);
            QCOMPARE(control->accessibleDescription(), said);
            after->setFocus(Qt::TabFocusReason);
            QCOMPARE(control->accessibleDescription(), own);
        }
    }

    // A card is a button named by its labels as they read now; its own name wins.
    void cardReadsItsLabels()
    {
        QWidget window;
        auto* card = new QPushButton(&window);
        readAsOneButton(*card);
        auto* row = new QHBoxLayout(card);
        auto* title = new QLabel(u"Greutate"_s, card);
        auto* value = new QLabel(u"71.2 kg"_s, card);
        auto* hidden = new QLabel(u"ascuns"_s, card);
        row->addWidget(title);
        row->addWidget(value);
        row->addWidget(hidden);
        hidden->hide();
        window.show();
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(card);
        QCOMPARE(read->role(), QAccessible::Button);
        QCOMPARE(read->text(QAccessible::Name), u"Greutate, 71.2 kg"_s);
        value->setText(u"70 kg"_s);
        QCOMPARE(read->text(QAccessible::Name), u"Greutate, 70 kg"_s);
        QSignalSpy clicked(card, &QPushButton::clicked);
        read->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicked.count(), 1);
        card->setAccessibleName(u"Greutatea ta"_s);
        QCOMPARE(read->text(QAccessible::Name), u"Greutatea ta"_s);
    }

    // The labels that name a card are not its children too (a screen reader would read them
    // again beside it); a control inside stays one, and a card inside still lends its labels.
    void oneButtonHidesItsLabels()
    {
        QWidget window;
        auto* card = new QPushButton(&window);
        readAsOneButton(*card);
        auto* row = new QHBoxLayout(card);
        row->addWidget(new QLabel(u"22 dec. 2026"_s, card));
        auto* inner = new QWidget(card);
        readAsOneButton(*inner);
        auto* innerRow = new QHBoxLayout(inner);
        innerRow->addWidget(new QLabel(u"64.6 kg"_s, inner));
        row->addWidget(inner);
        auto* menu = new QToolButton(card);
        menu->setText(u"Modifică"_s);
        row->addWidget(menu);
        window.show();
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(card);
        QCOMPARE(read->text(QAccessible::Name), u"22 dec. 2026, 64.6 kg"_s);
        QStringList children;
        for (int i = 0; i < read->childCount(); ++i) {
            QAccessibleInterface* child = read->child(i);
            QVERIFY(child);
            QCOMPARE(read->indexOfChild(child), i);
            QCOMPARE(child->parent()->object(), card);
            children.append(child->text(QAccessible::Name));
        }
        QCOMPARE(children, (QStringList{u"64.6 kg"_s, u"Modifică"_s}));
        QCOMPARE(QAccessible::queryAccessibleInterface(inner)->childCount(), 0);
    }

    // A hidden password gives a screen reader no character of it: no text to read and no text
    // interface, without which Qt's bridge sends no text-changed event (Qt's own would carry each
    // typed character, and Orca speaks those). Shown, it reads as any field, a plain one.
    void secretKeepsItsText()
    {
        QWidget window;
        auto* field = new PasswordFieldWithToggle(u"Parolă"_s, u"password"_s, false, &window);
        window.show();
        auto* edit = field->findChild<QLineEdit*>(u"input"_s);
        QVERIFY(edit);
        edit->setFocus();
        QTest::keyClicks(edit, u"Ab1!"_s);
        QCOMPARE(field->text(), u"Ab1!"_s);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(edit);
        QCOMPARE(read->role(), QAccessible::EditableText);
        QCOMPARE(read->text(QAccessible::Name), u"Parolă"_s);
        QVERIFY(read->state().passwordEdit);
        QVERIFY(read->state().editable);
        QVERIFY(!read->textInterface());
        for (QAccessible::Text t : {QAccessible::Name, QAccessible::Value, QAccessible::Description})
            QVERIFY(!read->text(t).contains(u"Ab1"_s));

        // Shown or hidden again, it is a new element: the screen reader keeps the role it first
        // read of one, and would go on saying "password text" of a readable text.
        const QAccessible::Id hidden = QAccessible::uniqueId(read);
        field->setTextVisible(true);
        read = QAccessible::queryAccessibleInterface(edit);
        const QAccessible::Id shown = QAccessible::uniqueId(read);
        QVERIFY(shown != hidden);
        QVERIFY(!read->state().passwordEdit);
        QVERIFY(read->textInterface());
        QCOMPARE(read->textInterface()->text(0, -1), u"Ab1!"_s);
        QCOMPARE(read->textInterface()->cursorPosition(), 4);
        field->setTextVisible(false);
        read = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(QAccessible::uniqueId(read) != shown);
        QVERIFY(read->state().passwordEdit);
        QVERIFY(!read->textInterface());
    }

    // Every kind of field, empty and filled, reached by Tab and by Shift+Tab: the screen reader
    // hears its focus before anything of its caret or its selection (Orca moves to a field in
    // silence with an earlier caret event and then takes the focus for one it has), and the
    // selection Tab gives a filled field is its whole value.
    void fieldFocusBeforeCaret_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("forward");
        for (const char* kind : {"field", "number cell", "dashed field", "password"}) {
            for (const QString& value : {QString(), u"90"_s}) {
                for (bool forward : {true, false}) {
                    QTest::addRow("%s, %s, %s", kind, value.isEmpty() ? "empty" : "filled", forward ? "Tab" : "Shift+Tab")
                        << QString::fromLatin1(kind) << value << forward;
                }
            }
        }
    }

    void fieldFocusBeforeCaret()
    {
        QFETCH(QString, kind);
        QFETCH(QString, value);
        QFETCH(bool, forward);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* before = new QPushButton(u"Înainte"_s, &window);
        column->addWidget(before);
        QLineEdit* field = nullptr;
        if (kind == u"number cell"_s) {
            LabeledNumberField* cell = labeledNumberField(u"Pauză (sec)"_s, &window);
            column->addWidget(cell);
            field = cell->field();
        } else if (kind == u"dashed field"_s) {
            field = dashedField(&window);
            field->setAccessibleName(u"Seria 1, kg"_s);
            column->addWidget(field);
        } else if (kind == u"password"_s) {
            auto* password = new PasswordFieldWithToggle(u"Parolă"_s, u"password"_s, false, &window);
            column->addWidget(password);
            field = password->lineEdit();
        } else {
            field = new QLineEdit(&window);
            field->setAccessibleName(u"Nume"_s);
            column->addWidget(field);
        }
        field->setText(value);
        auto* after = new QPushButton(u"După"_s, &window);
        column->addWidget(after);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWidget* from = forward ? before : after;
        if (!forward) {
            // The password's eye lies between the field and the button after it.
            after->setFocus(Qt::OtherFocusReason);
            if (kind == u"password"_s)
                window.findChild<QToolButton*>(u"toggleVisibility"_s)->setFocus(Qt::OtherFocusReason);
            from = window.focusWidget();
        } else {
            before->setFocus(Qt::OtherFocusReason);
        }
        QCOMPARE(window.focusWidget(), from);
        test::heardEvents().clear();
        QTest::keyClick(from, forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        QCOMPARE(window.focusWidget(), field);
        // Typed over, as Tab leaves a field.
        QTRY_COMPARE(field->selectedText(), value);
        QStringList heard;
        QString selected;
        for (const test::HeardEvent& e : std::as_const(test::heardEvents())) {
            if (e.object != field)
                continue;
            if (e.type == QAccessible::Focus)
                heard.append(u"focus"_s);
            else if (e.type == QAccessible::TextCaretMoved)
                heard.append(u"caret"_s);
            else if (e.type == QAccessible::TextSelectionChanged) {
                heard.append(u"selection"_s);
                selected = e.selected;
            }
        }
        QVERIFY2(!heard.isEmpty() && heard.first() == u"focus"_s, qPrintable(heard.join(u", "_s)));
        QCOMPARE(heard.count(u"focus"_s), 1);
        if (kind != u"password"_s && !value.isEmpty())
            QCOMPARE(selected, value);
    }

    // A filled field's value reaches the screen reader whole also as it reads the text run by
    // run of its attributes (Orca splits a line so, by language): Qt's own runs are empty and
    // the last character went missing ("90" read "9", "Spate" "Spat").
    void fieldValueReadWhole_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("rest") << u"90"_s;
        QTest::newRow("name") << u"Spate"_s;
        QTest::newRow("phone") << u"0722000101"_s;
    }

    void fieldValueReadWhole()
    {
        QFETCH(QString, value);
        QWidget window;
        auto* field = dashedField(&window);
        field->setAccessibleName(u"Pauză (sec)"_s);
        field->setText(value);
        window.show();
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(field);
        QCOMPARE(read->text(QAccessible::Value), value);
        QAccessibleTextInterface* text = read->textInterface();
        QVERIFY(text);
        QString byRuns;
        for (int offset = 0; offset < text->characterCount();) {
            int start = -1, end = -1;
            text->attributes(offset, &start, &end);
            QVERIFY2(start <= offset && end > offset, qPrintable(u"run %1-%2 at %3"_s.arg(start).arg(end).arg(offset)));
            byRuns += text->text(offset, end);
            offset = end;
        }
        QCOMPARE(byRuns, value);
        int start = -1, end = -1;
        QCOMPARE(text->textAtOffset(int(value.size()) - 1, QAccessible::LineBoundary, &start, &end), value);
        field->selectAll();
        QCOMPARE(text->selectionCount(), 1);
        text->selection(0, &start, &end);
        QCOMPARE(text->text(start, end), value);
    }

    // A field is named by what it is given, else by its placeholder (a form of bare fields),
    // which describes it only while it shows (a dash never); its own clear button says what it
    // clears and a decorating icon is no button; a dialog shown inside a sheet is a part of it,
    // not a second, nameless dialog; a card that hands its focus to its field does not say it
    // holds the focus.
    void partsNamedAndPlaced()
    {
        QDialog sheet;
        sheet.setWindowTitle(u"Client nou"_s);
        auto* column = new QVBoxLayout(&sheet);
        auto* bare = new QLineEdit(&sheet);
        bare->setPlaceholderText(u"Prenume"_s);
        auto* named = new QLineEdit(&sheet);
        named->setPlaceholderText(u"—"_s);
        named->setAccessibleName(u"Greutate (kg)"_s);
        auto* content = new QDialog(&sheet);
        QAccessibleInterface* inner = QAccessible::queryAccessibleInterface(content);
        QCOMPARE(inner->role(), QAccessible::Dialog);
        content->setWindowFlags(Qt::Widget);
        auto* password = new PasswordFieldWithToggle(u"Parolă"_s, u"password"_s, false, content);
        (new QVBoxLayout(content))->addWidget(password);
        auto* search = new QLineEdit(u"fandări"_s, &sheet);
        search->setAccessibleName(u"Caută exercițiu…"_s);
        search->addAction(QIcon(), QLineEdit::LeadingPosition);
        search->setClearButtonEnabled(true);
        for (QWidget* w : std::initializer_list<QWidget*>{bare, named, search, content})
            column->addWidget(w);
        sheet.show();
        sheet.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&sheet));
        QCOMPARE(QAccessible::queryAccessibleInterface(bare)->text(QAccessible::Name), u"Prenume"_s);
        QCOMPARE(QAccessible::queryAccessibleInterface(named)->text(QAccessible::Name), u"Greutate (kg)"_s);
        // Its dash only marks it empty: no description that sounds like a value.
        QCOMPARE(QAccessible::queryAccessibleInterface(named)->text(QAccessible::Description), QString());
        // Its placeholder describes it while it shows, in the empty field.
        auto* labelled = new QLineEdit(u"Popescu"_s, &sheet);
        labelled->setAccessibleName(u"Nume"_s);
        labelled->setPlaceholderText(u"Nume *"_s);
        QCOMPARE(QAccessible::queryAccessibleInterface(labelled)->text(QAccessible::Description), QString());
        labelled->clear();
        QCOMPARE(QAccessible::queryAccessibleInterface(labelled)->text(QAccessible::Description), u"Nume *"_s);
        QCOMPARE(QAccessible::queryAccessibleInterface(&sheet)->role(), QAccessible::Dialog);
        QCOMPARE(QAccessible::queryAccessibleInterface(&sheet)->text(QAccessible::Name), u"Client nou"_s);
        QCOMPARE(inner->role(), QAccessible::Grouping);
        QAccessibleInterface* searched = QAccessible::queryAccessibleInterface(search);
        QStringList buttons;
        for (int i = 0; i < searched->childCount(); ++i) {
            QAccessibleInterface* child = searched->child(i);
            QCOMPARE(searched->indexOfChild(child), i);
            if (child->role() == QAccessible::Button && !child->state().invisible)
                buttons.append(child->text(QAccessible::Name));
        }
        QCOMPARE(buttons, QStringList{u"Șterge căutarea"_s});
        password->lineEdit()->setFocus(Qt::OtherFocusReason);
        QVERIFY(password->lineEdit()->hasFocus());
        QVERIFY(QAccessible::queryAccessibleInterface(password->lineEdit())->state().focused);
        QVERIFY(!QAccessible::queryAccessibleInterface(password)->state().focused);
    }

    // A drop-down keeps its label for its name and its choice for its value.
    void namedComboBox()
    {
        QComboBox combo;
        readAsNamedComboBox(combo);
        combo.setAccessibleName(u"Limbă"_s);
        combo.addItems({u"Română"_s, u"English"_s});
        combo.show();
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&combo);
        QCOMPARE(read->role(), QAccessible::ComboBox);
        QCOMPARE(read->text(QAccessible::Name), u"Limbă"_s);
        QCOMPARE(read->text(QAccessible::Value), u"Română"_s);
        // Its text is the value too: what AT-SPI hands the screen reader.
        QVERIFY(read->textInterface());
        QCOMPARE(read->textInterface()->text(0, read->textInterface()->characterCount()), u"Română"_s);
        combo.setCurrentIndex(1);
        QCOMPARE(read->text(QAccessible::Value), u"English"_s);
        QCOMPARE(read->textInterface()->text(0, -1), u"English"_s);
        QCOMPARE(read->childCount(), 1);
        QCOMPARE(read->child(0)->object(), static_cast<QObject*>(combo.view()));
    }

    // Painted elements are children with their names and places, as long as the widget lives.
    void paintedElements()
    {
        auto widget = std::make_unique<QWidget>();
        widget->resize(200, 100);
        QStringList names{u"Săptămâna din 1 dec.: 3 t"_s, u"Săptămâna din 8 dec.: 5 t"_s};
        readPaintedElements(*widget, QAccessible::Chart, [&] {
            QList<PaintedElement> out;
            for (int i = 0; i < names.size(); ++i)
                out.append({names[i], QRect(i * 100, 0, 100, 100)});
            return out;
        });
        widget->show();
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(widget.get());
        QCOMPARE(read->role(), QAccessible::Chart);
        QCOMPARE(read->childCount(), 2);
        QAccessibleInterface* second = read->child(1);
        QCOMPARE(second->text(QAccessible::Name), names[1]);
        QCOMPARE(second->rect(), QRect(widget->mapToGlobal(QPoint(100, 0)), QSize(100, 100)));
        QCOMPARE(read->child(1), second);
        QCOMPARE(read->indexOfChild(second), 1);
        QCOMPARE(second->parent(), read);
        names[1] = u"Săptămâna din 8 dec.: 6 t"_s;
        QCOMPARE(second->text(QAccessible::Name), names[1]);
        const QAccessible::Id id = QAccessible::uniqueId(second);
        widget.reset();
        QVERIFY(!QAccessible::accessibleInterface(id));
    }

    void trend_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QString>("text");
        QTest::newRow("rising") << QList<double>{70, 68, 72.5} << u"De la 70 la 72.5, în creștere"_s;
        QTest::newRow("falling") << QList<double>{80, 78.5} << u"De la 80 la 78.5, în scădere"_s;
        QTest::newRow("steady") << QList<double>{3, 9, 3} << u"De la 3 la 3, constant"_s;
        QTest::newRow("one value") << QList<double>{5} << u"De la 5 la 5, constant"_s;
        QTest::newRow("none") << QList<double>{} << QString();
    }

    void trend()
    {
        QFETCH(QList<double>, values);
        QFETCH(QString, text);
        QCOMPARE(trendText(values, [](double v) { return QString::number(v); }), text);
    }

    void spokenWords_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("up") << u"↑ 4 vs. nov."_s << u"în creștere, 4 vs. nov."_s;
        QTest::newRow("down") << u"↓ −0.1 %"_s << u"în scădere, −0.1 %"_s;
        QTest::newRow("same") << u"→ ca săpt. trecută"_s << u"ca săpt. trecută"_s;
        QTest::newRow("arrow alone") << u"↑"_s << u"în creștere"_s;
        QTest::newRow("gear") << u"⚙ Opțiuni avansate (activate)"_s << u"Opțiuni avansate (activate)"_s;
        QTest::newRow("star") << u"★ Favorite"_s << u"Favorite"_s;
        QTest::newRow("chevron") << u"Vezi progresul ›"_s << u"Vezi progresul"_s;
        QTest::newRow("arrow inside kept") << u"Setări → Zentrel"_s << u"Setări → Zentrel"_s;
        QTest::newRow("plain") << u"Greutate"_s << u"Greutate"_s;
        QTest::newRow("symbols only") << u" ★ "_s << QString();
    }

    // Arrows and decorations are read as words or not at all.
    void spokenWords()
    {
        QFETCH(QString, shown);
        QFETCH(QString, spoken);
        QCOMPARE(spokenText(shown), spoken);
    }

    // A card of labels says the arrows of its change line in words.
    void cardSpeaksItsArrows()
    {
        QWidget window;
        auto* card = new QPushButton(&window);
        readAsOneButton(*card);
        auto* row = new QHBoxLayout(card);
        row->addWidget(new QLabel(u"Antrenamente"_s, card));
        row->addWidget(new QLabel(u"↑ 4 vs. nov."_s, card));
        window.show();
        QCOMPARE(QAccessible::queryAccessibleInterface(card)->text(QAccessible::Name), u"Antrenamente, în creștere, 4 vs. nov."_s);
    }

    // A button that opens a part reads as expanded or collapsed, not as a checked check box;
    // its name leaves out the gear.
    void disclosure()
    {
        QToolButton button;
        readAsDisclosure(button);
        button.setCheckable(true);
        button.setText(u"⚙ Opțiuni avansate"_s);
        button.show();
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&button);
        QCOMPARE(read->role(), QAccessible::Button);
        QCOMPARE(read->text(QAccessible::Name), u"Opțiuni avansate"_s);
        QVERIFY(read->state().expandable);
        QVERIFY(!read->state().expanded);
        QVERIFY(!read->state().checkable);
        read->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(button.isChecked());
        QVERIFY(read->state().expanded);
    }

    // The chosen card reports the selected state, the other only that it can be chosen; both
    // are pressed as buttons.
    void selectedCard()
    {
        QWidget window;
        auto* chosen = new QPushButton(&window);
        auto* other = new QPushButton(&window);
        for (QPushButton* b : {chosen, other})
            readAsOneChoice(*b);
        chosen->setText(u"Clienți"_s);
        other->setText(u"Mod personal"_s);
        setReadSelected(*chosen, true);
        setReadSelected(*other, false);
        window.show();
        QAccessibleInterface* first = QAccessible::queryAccessibleInterface(chosen);
        QAccessibleInterface* second = QAccessible::queryAccessibleInterface(other);
        QCOMPARE(first->role(), QAccessible::RadioButton);
        QCOMPARE(first->text(QAccessible::Name), u"Clienți"_s);
        QVERIFY(first->state().selectable && first->state().selected && first->state().checked);
        QVERIFY(second->state().selectable && !second->state().selected && !second->state().checked);
        QSignalSpy clicked(other, &QPushButton::clicked);
        second->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicked.count(), 1);
        setReadSelected(*chosen, false);
        setReadSelected(*other, true);
        QVERIFY(!first->state().selected);
        QVERIFY(second->state().selected);
    }

    // What a screen tells in passing is a notification of its window, spoken as it shows, by
    // one announcer per window that neither the keyboard nor the mouse reach; an empty text
    // says nothing.
    void announcesAsNotifications()
    {
        test::heardEvents().clear();
        QWidget window;
        auto* form = new QWidget(&window);
        auto* field = new QWidget(form);
        window.resize(300, 200);
        window.show();
        announce(*field, u"Măsurătoare salvată"_s);
        announce(window, QString());
        announce(*form, u"Invitație trimisă"_s);
        QCOMPARE(test::announcements(), (QStringList{u"Măsurătoare salvată"_s, u"Invitație trimisă"_s}));
        QList<QObject*> announcers;
        for (const test::HeardEvent& e : std::as_const(test::heardEvents())) {
            if (e.type == QAccessible::ObjectShow && e.object && e.object->objectName() == u"ztlAnnouncer"_s)
                announcers.append(e.object);
        }
        QCOMPARE(announcers.size(), 2);
        QCOMPARE(announcers.at(0), announcers.at(1));
        test::heardEvents().clear();
        announce(*field, u"Invitație trimisă"_s);
        QCOMPARE(test::announcements(), QStringList{u"Invitație trimisă"_s});
        auto* announcer = qobject_cast<QWidget*>(announcers.at(0));
        QVERIFY(announcer);
        QCOMPARE(announcer->parentWidget(), &window);
        QVERIFY(announcer->isVisible());
        QCOMPARE(announcer->focusPolicy(), Qt::NoFocus);
        QVERIFY(announcer->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
};

QTEST_MAIN(TestAccessibleParts)
#include "tst_accessible_parts.moc"
