/*
 * Checks how an exercise list is filtered, grouped and turned into rows, first through the free
 * functions in chooser, then through ExercisePickerController and ExercisePickerView. All tests
 * but the wrapping one start from the nine items of library(), so the ids in the expectations
 * point at its entries. init() starts the app afresh for each data row and sets Romanian, which
 * the searches and expected texts depend on; cleanup() takes it down again. The early tests
 * compare plain lists of ids or keys. The later ones drive real widgets with keys and clicks and
 * use the QTRY macros where a result may arrive after the event loop has run.
 */
#include "core/formatters.h"
#include "exercises/exercise_preview_view.h"
#include "planning/filtered_exercise_picker.h"
#include "platform/preference_keys.h"
#include "support/app_fixture.h"
#include "support/test_support.h"
#include "ui/alerts.h"
#include "ui/theme.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

using namespace ztl;
using namespace Qt::StringLiterals;

namespace {

// A userId makes the exercise an own one: the two entries below that pass it, 6 and 8, are what
// ownExercises() must return. Name, muscle and nameEn keep nullopt and the empty string apart, and
// the tests expect different results for the two.
LibraryExercise exercise(qint64 id, std::optional<QString> name, std::optional<QString> muscle,
                         std::optional<qint64> userId = std::nullopt, std::optional<QString> nameEn = std::nullopt)
{
    LibraryExercise e;
    e.id = id;
    e.name = std::move(name);
    e.muscleGroup = std::move(muscle);
    e.userId = userId;
    e.nameEn = std::move(nameEn);
    return e;
}

// Own and library exercises, muscle codes out of order, one without a group, one with an
// empty group, one without a name, one with an empty English name.
QList<LibraryExercise> library()
{
    // Ids follow the list order, so index n holds id n + 1 and at(7) in the tests is exercise 8.
    // Inserting or reordering entries shifts both those lookups and the expected id lists.
    return {
        exercise(1, u"Împins la piept"_s, u"CHEST"_s, std::nullopt, u"Chest Press"_s),
        exercise(2, u"Ramat cu bara"_s, u"BACK"_s, std::nullopt, u"Barbell Row"_s),
        exercise(3, u"Fandări"_s, u"LEGS"_s, std::nullopt, u""_s),
        exercise(4, u"Crunch"_s, u"ABS"_s),
        exercise(5, u"Plimbarea fermierului"_s, std::nullopt),
        exercise(6, u"Împins cu gantere"_s, u"CHEST"_s, qint64(1), u"Dumbbell Press"_s),
        exercise(7, std::nullopt, u"BACK"_s),
        exercise(8, u"Fandări laterale"_s, std::nullopt, qint64(1)),
        exercise(9, u"Săritura"_s, u""_s),
    };
}

// Keeps the order of the input, so comparing its result checks the sequence as well as the
// selection.
QList<qint64> ids(const QList<LibraryExercise>& exercises)
{
    QList<qint64> out;
    for (const LibraryExercise& e : exercises)
        out.append(e.id);
    return out;
}

} // namespace

class TestExerciseChooser : public test::AppTestCase {
    Q_OBJECT

private slots:
    // Runs once, before the first init(), so the theme is on the application object before a test
    // creates its first widget.
    void initTestCase() { Theme::applyTo(*qobject_cast<QApplication*>(QCoreApplication::instance())); }

    void init()
    {
        startApp();
        // filter() overwrites this for its English rows. Elsewhere texts such as "Nicio
        // potrivire." and the alert title of the delete are matched literally and need Romanian.
        prefs->set(prefs::appLanguage, u"ro"_s);
    }

    void cleanup()
    {
        // Qt Test calls cleanup() even when a check made the test return early, so the responder
        // of the delete test can't answer alerts in a later one.
        Alerts::setResponder({});
        stopApp();
    }

    void filter_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("muscle"); // "*": every group
        QTest::addColumn<QString>("search");
        QTest::addColumn<QList<qint64>>("expected");
        using L = QList<qint64>;
        QTest::newRow("everything") << "ro" << "*" << "" << L{1, 2, 3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("chip hides other groups, own ones too") << "ro" << "CHEST" << "" << L{1, 6};
        // The empty code is a group of its own: it matches exercise 9, whose group is "", but not
        // 5 and 8, which have no group at all.
        QTest::newRow("chip of the empty code") << "ro" << "" << "" << L{9};
        QTest::newRow("capitals find lower case") << "ro" << "*" << "FANDĂRI" << L{3, 8};
        // Case is folded, accents are not: "a" doesn't match "ă", so the same word that finds 3
        // and 8 above finds nothing here.
        QTest::newRow("diacritics count") << "ro" << "*" << "fandari" << L{};
        // Trimming the search would bring exercise 3 back: its name ends right after "Fandări",
        // while 8 goes on with a blank and "laterale".
        QTest::newRow("trailing blank is searched") << "ro" << "*" << "Fandări " << L{8};
        QTest::newRow("chip and search together") << "ro" << "CHEST" << "gantere" << L{6};
        QTest::newRow("a nameless exercise is found as Exercițiu") << "ro" << "*" << "exerc" << L{7};
        QTest::newRow("ro never searches the English name") << "ro" << "*" << "press" << L{};
        QTest::newRow("en searches the English name") << "en" << "*" << "press" << L{1, 6};
        // Exercise 3 has an empty English name and 8 has none; both count as missing, so the
        // Romanian name is searched for each.
        QTest::newRow("en falls back to an empty English name's Romanian") << "en" << "*" << "fand" << L{3, 8};
        // Exercises 1 and 6 both start with "Împins" in Romanian but carry English names, and one
        // name per exercise is searched, not both.
        QTest::newRow("en hides the Romanian name behind the English") << "en" << "*" << "împins" << L{};
    }
    void filter()
    {
        QFETCH(QString, language);
        QFETCH(QString, muscle);
        QFETCH(QString, search);
        QFETCH(QList<qint64>, expected);
        // filtered() takes no language argument, so the preference has to be in place before the
        // call.
        prefs->set(prefs::appLanguage, language);
        // "*" is this table's own sign for no chip. The empty string must stay a real code, or the
        // row for the empty group would return all nine exercises instead of 9 alone.
        const std::optional<QString> code = muscle == u"*" ? std::nullopt : std::optional<QString>(muscle);
        QCOMPARE(ids(chooser::filtered(library(), search, code)), expected);
    }

    void grouping()
    {
        const QList<LibraryExercise> all = library();
        // Chips: every code of the library, the empty one too, by plain text order.
        QCOMPARE(chooser::muscleCodes(all), (QStringList{u""_s, u"ABS"_s, u"BACK"_s, u"CHEST"_s, u"LEGS"_s}));
        // The codes come from the list passed in: once the search leaves just Crunch, one chip
        // remains.
        QCOMPARE(chooser::muscleCodes(chooser::filtered(all, u"Crunch"_s, std::nullopt)), QStringList{u"ABS"_s});
        QCOMPARE(ids(chooser::ownExercises(all)), (QList<qint64>{6, 8}));

        // Library groups: own exercises left out, "ALTELE" in its alphabetical place.
        const auto groups = chooser::libraryGroups(all);
        // The groups are ordered pairs, so their keys are gathered in sequence and the order is
        // compared too. Exercises without a group go under "ALTELE", while the empty code keeps
        // its own key in front.
        QStringList keys;
        for (const auto& [key, items] : groups)
            keys.append(key);
        QCOMPARE(keys, (QStringList{u""_s, u"ABS"_s, u"ALTELE"_s, u"BACK"_s, u"CHEST"_s, u"LEGS"_s}));
        QCOMPARE(ids(groups.at(3).second), (QList<qint64>{2, 7}));
        // Exercise 8 has no group either, but it is an own one and so is missing here.
        QCOMPARE(ids(groups.at(2).second), QList<qint64>{5});
        // "ALTELE" and the empty code are titles as they stand; a known code is replaced by its
        // localized name in capitals.
        QCOMPARE(chooser::groupTitle(u"ALTELE"_s), u"ALTELE"_s);
        QCOMPARE(chooser::groupTitle(u""_s), u""_s);
        QCOMPARE(chooser::groupTitle(u"BACK"_s), muscleGroupName(u"BACK"_s).toUpper());
        // Exercise 8 has no muscle group, so nothing follows the separator and its trailing blank
        // stays.
        QCOMPARE(chooser::ownSubtitle(all.at(7)), u"al tău · "_s);
    }

    void rows_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("keys");
        // Keys tell the row kinds apart: "own" is the header of the own exercises, "o:" and "l:"
        // stand before the id of an own or library exercise, "g:" before a group code, and "none"
        // is the no-match row.
        QTest::newRow("own then groups")
            << "Fandări" << QStringList{u"own"_s, u"o:8"_s, u"g:LEGS"_s, u"l:3"_s};
        // The no-match row depends on the library part alone: it appears although exercise 8 was
        // found above it.
        QTest::newRow("only own: no-match below") << "laterale" << QStringList{u"own"_s, u"o:8"_s, u"none"_s};
        QTest::newRow("nothing") << "xyz" << QStringList{u"none"_s};
    }
    void rows()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, keys);
        QStringList got;
        for (const ChooserRow& row : chooser::rows(chooser::filtered(library(), search, std::nullopt)))
            got.append(row.key);
        QCOMPARE(got, keys);
    }

    // The model follows search and chip changes in ranges and stays consistent.
    void modelUpdates()
    {
        ExercisePickerController controller(*context, library());
        // Checks the model's signals and indexes on each change from here on and reports an
        // inconsistency as a test failure.
        QAbstractItemModelTester tester(&controller.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const int all = controller.model().rowCount();
        QCOMPARE(all, 9 + 1 + 6); // nine exercises, the own header, six group headers
        // Starts after the controller has been filled, so it counts resets caused by the search
        // and chip changes below and not those of the setup.
        QSignalSpy resets(&controller.model(), &QAbstractItemModel::modelReset);
        controller.setSearch(u"Fand"_s);
        // With "Fand" still set, this narrows the list to exercise 3, since 8 has no group. The
        // next two calls lift the chip and then the search, which must lead back to all 16 rows.
        controller.setMuscle(u"LEGS"_s);
        controller.setMuscle(std::nullopt);
        controller.setSearch({});
        QCOMPARE(resets.size(), 0);
        QCOMPARE(controller.model().rowCount(), all);
        // An empty library still gives one row, the no-match text, but no chips.
        controller.setExercises({});
        QCOMPARE(controller.model().rowCount(), 1);
        QCOMPARE(controller.model().rowAt(0).text, u"Nicio potrivire."_s);
        QVERIFY(controller.state().muscleCodes.isEmpty());
    }

    // The delete sends the id as decimal text and reports a change also when it fails.
    void deleteReportsEveryOutcome_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("done") << 200;
        QTest::newRow("failed") << 500;
    }
    void deleteReportsEveryOutcome()
    {
        QFETCH(int, status);
        QVERIFY(fixture->signIn());
        if (status != 200)
            (*server)->failNext(u"custom_exercise_delete"_s, status, R"({"error":"boom"})");
        ExercisePickerView picker(*context, library());
        QSignalSpy changed(&picker, &ExercisePickerView::changed);
        // The returned number is the index of the chosen button. Answer 0 lets the delete go
        // ahead; an alert with another title gets 1, so a wrong question would leave the wait for
        // changed to time out.
        Alerts::setResponder([](const QString& title, const QString&, const QList<AlertButton>&) {
            return title == u"Ștergi definitiv „Fandări laterale”?"_s ? 0 : 1;
        });
        picker.confirmDelete(library().at(7));
        QTRY_COMPARE(changed.size(), 1);
        const auto sent = server->requests(u"custom_exercise_delete"_s);
        QCOMPARE(sent.size(), 1);
        // Comparing QJsonValue objects checks the type too: a numeric 8 would fail.
        QCOMPARE(sent.first().json().value(u"id"_s), QJsonValue(u"8"_s));
    }

    // By keyboard: the search holds the first focus; Tab reaches the chip row once (the
    // selected chip) and goes on to the next control; the arrows walk the chips and Enter or
    // Space picks the focused one, which then is the row's Tab stop.
    void keyboardOverTheChips()
    {
        ExercisePickerView picker(*context, library());
        picker.show();
        // Waits for an active window, not just a visible one, because keyboard focus is given in
        // the active window.
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        auto* search = picker.findChild<QLineEdit*>(u"searchField"_s);
        QTRY_COMPARE(QApplication::focusWidget(), search);
        auto* all = picker.findChild<FilterChip*>(u"muscleChipAll"_s);
        auto* abs = picker.findChild<FilterChip*>(u"muscleChip_ABS"_s);
        auto* back = picker.findChild<FilterChip*>(u"muscleChip_BACK"_s);
        QTest::keyClick(search, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), all);
        QTest::keyClick(all, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), picker.findChild<QWidget*>(u"newPersonalExercise"_s));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), all);
        // The chips stand in the order All, empty code, ABS, BACK, so two steps to the right from
        // All reach ABS.
        QTest::keyClick(all, Qt::Key_Right); // the empty code's chip
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), abs);
        QTest::keyClick(abs, Qt::Key_Return);
        QTRY_COMPARE(picker.controller().state().muscle, std::optional<QString>(u"ABS"_s));
        QTest::keyClick(abs, Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), back);
        QTest::keyClick(back, Qt::Key_Space);
        QCOMPARE(picker.controller().state().muscle, std::optional<QString>(u"BACK"_s));
        // Leaving and coming back proves that the Tab stop has moved with the choice: Backtab
        // lands on BACK, where it landed on All before.
        QTest::keyClick(back, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), back);
    }

    // A name too long for one line takes a second before it is cut, the whole name as tooltip.
    void longNamesWrap()
    {
        const QString longName = u"Genuflexiuni bulgărești cu gantere, piciorul din spate pe bancă"_s;
        QList<LibraryExercise> exercises{exercise(1, longName, u"LEGS"_s), exercise(2, u"Fandări"_s, u"LEGS"_s)};
        ExercisePickerView picker(*context, exercises);
        picker.resize(380, 600);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QListView* list = picker.list();
        // The list also holds header rows, so positions are looked up by the displayed text. A
        // missing name gives an invalid index, which the check below catches.
        const auto rowOf = [&](const QString& name) {
            for (int r = 0; r < list->model()->rowCount(); ++r) {
                if (list->model()->index(r, 0).data().toString() == name)
                    return list->model()->index(r, 0);
            }
            return QModelIndex();
        };
        const QModelIndex longRow = rowOf(longName);
        const QModelIndex shortRow = rowOf(u"Fandări"_s);
        QVERIFY(longRow.isValid() && shortRow.isValid());
        // The short name in the same list is the measure, which keeps the test free of font sizes
        // in pixels.
        QTRY_VERIFY(list->visualRect(longRow).height() > list->visualRect(shortRow).height());
        const QPoint at = list->visualRect(longRow).center();
        // visualRect() works in viewport coordinates, so the event takes that point as its local
        // position and is sent to the viewport.
        QHelpEvent tip(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &tip);
        QTRY_COMPARE(QToolTip::text(), longName);
        // At a width that holds it, the long name takes one line like the others.
        picker.resize(1400, 600);
        QTRY_COMPARE(list->visualRect(longRow).height(), list->visualRect(shortRow).height());
    }

    // A tap opens the preview (owner buttons only for own exercises); its add hands the
    // exercise over once and closes the preview and the picker.
    void tapPreviewAdd()
    {
        // Owns the picker as its parent, so the picker is still deleted if a check ends the test
        // before it closes itself.
        QWidget caller;
        auto* picker = new ExercisePickerView(*context, library(), &caller);
        picker->setAttribute(Qt::WA_DeleteOnClose);
        // Turns null when the picker is deleted, which is how the end of the test sees that it has
        // closed.
        QPointer<ExercisePickerView> alive(picker);
        QList<qint64> picked;
        connect(picker, &ExercisePickerView::selected, &caller,
                [&](const LibraryExercise& e) { picked.append(e.id); });
        picker->show();
        QVERIFY(QTest::qWaitForWindowExposed(picker));
        picker->findChild<QLineEdit*>(u"searchField"_s)->setText(u"Împins"_s);
        QListView* list = picker->list();
        // Waits for the last of the four expected rows to be laid out, since the clicks below need
        // real positions.
        QTRY_VERIFY(list->visualRect(list->model()->index(3, 0)).isValid());
        // Own header, the own row (6), the CHEST header, the library row (1).
        QCOMPARE(list->model()->rowCount(), 4);

        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
        auto* preview = picker->findChild<ExercisePreviewView*>();
        QVERIFY(preview);
        QCOMPARE(preview->exercise().id, 6);
        QVERIFY(preview->actions().isOwner);
        preview->reject();
        // The old preview must be gone before the next click, or findChild() could return it
        // instead of the new one.
        QTRY_VERIFY(!picker->findChild<ExercisePreviewView*>());

        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(3, 0)).center());
        preview = picker->findChild<ExercisePreviewView*>();
        QVERIFY(preview);
        QCOMPARE(preview->exercise().id, 1);
        QVERIFY(!preview->actions().isOwner);
        auto* add = preview->findChild<QPushButton*>(u"previewAdd"_s);
        QVERIFY(add);
        QTest::mouseClick(add, Qt::LeftButton);
        // Read right after the click, so the exercise has to be handed over within it; a second
        // emission by then would show as a second entry.
        QCOMPARE(picked, QList<qint64>{1});
        QTRY_VERIFY(!alive);
    }
};

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// below, after the class.
QTEST_MAIN(TestExerciseChooser)
#include "tst_exercise_chooser.moc"
