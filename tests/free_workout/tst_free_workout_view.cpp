// The free workout's screens against the local web service: the start screen to the picker
// and the add-exercise sheet (defaults, chips, bounds, typed weight), the active view's buttons
// (finish, options menu, set deletion, "Serie", the add button while adding), finishing to the
// summary with its name; and the screens for a look by eye, light and dark.
#include "core/interface_language.h"
#include "session/rest_popup_view.h"
#include "session/session_views.h"
#include "exercises/exercise_picker_view.h"
#include "free_workout/free_active_view.h"
#include "free_workout/free_add_exercise_sheet.h"
#include "free_workout/free_session_copy.h"
#include "free_workout/free_start_screen.h"
#include "free_workout/free_workout_controller.h"
#include "free_workout/free_workout_logic.h"
#include "free_workout/free_workout_view.h"
#include "platform/clock.h"
#include "platform/preference_keys.h"
#include "platform_gui/local_notifications.h"
#include "services/rest_timer.h"
#include "support/app_fixture.h"
#include "support/permission_check.h"
#include "ui/alerts.h"
#include "ui/mac_scaled.h"
#include "ui/theme.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace ztl;

// The checks drive the real view and its controller: a pick opens the add sheet, submitting it
// sends a request, and the answer changes the session from which the cards are built. Those steps
// finish at different times, so the checks wait with QTRY for the state they need before touching
// the next widget. `init` starts the application and signs in before each row, and `cleanup`
// undoes that. Alerts are answered by a responder that notes the title in `alerts` and returns
// `answer`, so a check has to set `answer` before it causes the alert.
Q_DECLARE_METATYPE(ztl::Appearance)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// Stands in for a row of the picker, without a picture. Its id 1 is also found in the library
// loaded from the server, and its group CHEST is what later suggests "Piept" as the workout's
// name.
LibraryExercise chestPress()
{
    LibraryExercise e;
    e.id = 1;
    e.name = QString("Împins la piept");
    e.muscleGroup = QString("CHEST");
    return e;
}

} // namespace

class TestFreeWorkoutView : public test::AppTestCase {
    Q_OBJECT
    FakeLocalNotifications notifications;
    FakeClock clock;
    QStringList alerts;
    // Index of the button the responder presses: 0 is the first one offered, and 1 is "Anulează"
    // in the questions asked here.
    int answer = 0;

    // Gives back a visible view whose first load has ended, which may also mean that it failed:
    // the wait is for the phase to leave Loading, not for success.
    std::unique_ptr<FreeWorkoutView> open()
    {
        auto view = std::make_unique<FreeWorkoutView>(*context);
        view->resize(420, 820);
        view->show();
        // On failure QTRY_VERIFY executes a bare `return;`, which does not compile in a function
        // that returns a value, hence the lambda. A timeout is recorded as a failure, but the view
        // is still returned.
        [&] { QTRY_VERIFY(view->controller().state().phase != LoadPhase::Loading); }();
        return view;
    }

    // Start, pick, add with the sheet's values as they are set by `setUp`.
    void addThroughTheSheets(FreeWorkoutView& view, const std::function<void(FreeAddExerciseSheet&)>& setUp = {})
    {
        // The macros return from this helper, not from the slot that called it, so after a failure
        // here the caller goes on to its next line.
        view.openPicker();
        QVERIFY(view.picker());
        qobject_cast<ExercisePickerViewV2*>(view.picker())->pick(chestPress());
        QTRY_VERIFY(view.addSheet());
        if (setUp)
            setUp(*view.addSheet());
        // Counted before `submit` starts the request. Without a session the count is 0, as the
        // first exercise is the one that starts the workout.
        const qsizetype before = view.controller().sets().session() ? view.controller().sets().session()->exercises->size() : 0;
        view.addSheet()->submit();
        // Waits for the request to end and for the session to hold one exercise more; stopping at
        // `adding` alone could let a failed addition through.
        QTRY_VERIFY(!view.controller().state().adding && view.controller().sets().session()
                    && view.controller().sets().session()->exercises->size() == before + 1);
        // The cards may be built after the session has changed, so callers can use them only once
        // their number has caught up: with 1 exercise before, 2 cards.
        QTRY_COMPARE(view.activeView()->builtCards(), int(before + 1));
    }

    // Gives null when the exercise has no card. The menu is looked up by its object name right
    // after the click, so it has to open without blocking. Callers close it themselves before they
    // open another.
    QMenu* openMenu(FreeWorkoutView& view, qint64 exerciseId)
    {
        QToolButton* options = view.activeView()->optionsButton(exerciseId);
        if (!options)
            return nullptr;
        options->click();
        return view.findChild<QMenu*>("exerciseMenu");
    }

private slots:
    void init()
    {
        // Comes before everything else here, since the preferences, the rest timer, the fixture
        // and the server are all used from the next lines on.
        startApp();
        // The Romanian interface, whose texts the checks name.
        prefs->set(prefs::appLanguage, QString("ro"));
        rest->setNotifications(notifications);
        rest->setClock(clock);
        QVERIFY(fixture->signIn());
        // Drops what signing in sent, so that the recorded requests begin with those the check
        // causes.
        server->clearRequests();
        alerts.clear();
        answer = 0;
        // Reads `answer` when the alert appears, not when the responder is set, so one check can
        // decline a question and accept it the next time.
        Alerts::setResponder([this](const QString& title, const QString&, const QList<AlertButton>&) {
            alerts.append(title);
            return answer;
        });
    }
    void cleanup()
    {
        // The responder refers to this object and to the answers of one check, so it is taken away
        // before the rest and the application are stopped.
        Alerts::setResponder({});
        rest->stop(true);
        stopApp();
    }

    // An exercise reads one name on every screen: the one the picker's row gives it (the
    // library's, English under a system locale neither Romanian nor English), also on its card
    // and in its rest, though the session names it in Romanian.
    void oneNameAsThePicker_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("name");
        QTest::newRow("C") << "C" << "Chest Press";
        QTest::newRow("ro_RO") << "ro_RO" << "Împins la piept";
        QTest::newRow("en_US") << "en_US" << "Chest Press";
    }
    void oneNameAsThePicker()
    {
        QFETCH(QString, locale);
        QFETCH(QString, name);
        prefs->set(prefs::appLanguage, QString("system"));
        // With the language set to "system" the choice depends on the machine; this source
        // replaces the machine's list with the row's single locale.
        StringsStore::setPreferredLocalizationsSource([locale] { return QStringList{locale}; });
        // A failing check returns early from the slot, and the guard puts the source back on that
        // path too, so that the next row does not inherit this locale.
        const auto restore = qScopeGuard([] { StringsStore::setPreferredLocalizationsSource({}); });
        auto view = open();
        const auto& library = view->controller().state().exercises;
        const auto picked = std::find_if(library.cbegin(), library.cend(), [](const LibraryExercise& e) { return e.id == 1; });
        QVERIFY(picked != library.cend());
        QCOMPARE(picked->displayName(), name);
        addThroughTheSheets(*view);
        auto* header = view->activeView()->findChild<SessionExerciseHeader*>();
        QVERIFY(header);
        // The header may break the name over several lines; joining them with blanks gives back
        // the whole name wherever it was broken.
        QTRY_COMPARE(header->nameLines().join(' '), name);
        const auto ordered = free_workout::orderedExercises(view->controller().sets().session());
        QCOMPARE(ordered.first().name, std::optional(name));
        // Completing a set starts the rest, which takes its exercise name from the session; the
        // last comparison follows the name that far.
        view->controller().sets().completeSet(ordered.first().setResults.first().id);
        QTRY_VERIFY(rest->isRunning());
        QCOMPARE(rest->currentExercise(), name);
    }

    // Every appearance asks for the notification permission, which the rest's end needs.
    void asksForNotificationsEachTimeShown()
    {
        // Declared before the view, as are the services made from it, so both outlive the view
        // that refers to them. `open()` does not fit here because it uses the unchanged context
        // and shows the view at once.
        FakeLocalNotifications asked;
        Services services = test::withSwapped(*context, {.localNotifications = &asked});
        FreeWorkoutView view(services);
        view.resize(420, 820);
        test::checkAsksAtEachAppearance(view, asked);
        // Lets the load that showing the view began come to its end before the view is destroyed.
        QTRY_VERIFY(view.controller().state().phase != LoadPhase::Loading);
    }

    void startScreenToActiveView()
    {
        auto view = open();
        QVERIFY(view->startScreen()->isVisible());
        // Closing the picker without a choice opens nothing and sends nothing.
        QTest::mouseClick(view->startScreen()->startButton(), Qt::LeftButton);
        QTRY_VERIFY(view->picker());
        view->picker()->reject();
        // QTRY can wait for something to happen but not for its absence, so the event loop runs
        // for a moment to let a wrongly opened sheet or a request show up.
        QTest::qWait(50);
        QVERIFY(!view->addSheet());
        QVERIFY(server->requests("free_start").isEmpty());
        // The repeat link leaves the screen to its opener.
        QSignalSpy repeat(view.get(), &FreeWorkoutView::repeatRequested);
        QTest::mouseClick(view->startScreen()->repeatButton(), Qt::LeftButton);
        QCOMPARE(repeat.size(), 1);
        QVERIFY(server->requests("free_start").isEmpty());

        addThroughTheSheets(*view);
        // These are the sheet's untouched values: 3 sets, 60 s, 10 reps. The weight field was left
        // empty, so `target_weight` is missing from the object instead of being null or 0.
        QCOMPARE(server->requests("free_add_exercise").first().json().value("exercise").toObject(),
                 (QJsonObject{{"exercise_id", 1}, {"exercise_type_id", 1}, {"sets", 3}, {"rest_seconds", 60}, {"target_reps", 10}}));
        QTRY_VERIFY(view->activeView()->isVisible());
        // No set is ticked yet; the button is expected once the first one is, further down.
        QVERIFY(!view->finishButton()->isVisible());
        const SetResult first = free_workout::orderedExercises(view->controller().sets().session()).first().setResults.first();
        // Typed text survives the reload after another exercise is added.
        QTest::keyClicks(view->activeView()->setRow(first.id)->weightField(), "72,5");
        addThroughTheSheets(*view);
        // Looked up again by the set's id, since the pointer from before the second addition need
        // not be the row now on screen.
        SessionSetRow* row = view->activeView()->setRow(first.id);
        QVERIFY(row);
        QCOMPARE(row->weightField()->text(), QString("72,5"));
        QTest::mouseClick(row->tickButton(), Qt::LeftButton);
        QTRY_VERIFY(view->finishButton()->isVisible());
        QTRY_VERIFY(view->restPopup()->isVisible());
        // The 60 s that the sheet sent for the exercise come back as the length of the rest.
        QCOMPARE(rest->total(), 60);
    }

    // In the application's scaled content the picker and the add-exercise sheet are windows of
    // the desktop window, framed by the window manager, not embedded in the scene.
    void sheetsAreDesktopWindows()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = new FreeWorkoutView(*context);
        layout->addWidget(new MacScaled(view));
        window.resize(1280, 900);
        window.show();
        QTRY_VERIFY(view->controller().state().phase != LoadPhase::Loading);
        // Qt embeds a dialog into the scene when its parent widget is embedded there. The sheet
        // must therefore be parented to the outer window, and having no proxy widget shows that it
        // stayed outside the scene.
        const auto isDesktopWindow = [&](QDialog* sheet) {
            return sheet && sheet->isWindow() && !sheet->graphicsProxyWidget() && sheet->parentWidget() == &window;
        };
        view->openPicker();
        QVERIFY(isDesktopWindow(view->picker()));
        qobject_cast<ExercisePickerViewV2*>(view->picker())->pick(chestPress());
        QTRY_VERIFY(view->addSheet());
        QVERIFY(isDesktopWindow(view->addSheet()));
        view->addSheet()->reject();
    }

    void sheetDefaultsAndBounds_data()
    {
        QTest::addColumn<QString>("stepper");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("restText");
        QTest::addColumn<int>("chip"); // 0: none highlighted
        // No press at all, so the direction merely decides which of the two buttons is looked up.
        QTest::newRow("defaults") << "rest" << 1 << 0 << 60 << "1 min" << 60;
        QTest::newRow("rest down") << "rest" << -1 << 1 << 45 << "45 sec" << 45;
        // 75 s matches no chip, so none stays highlighted, and the table writes that as 0.
        QTest::newRow("rest up") << "rest" << 1 << 1 << 75 << "1 min 15 s" << 0;
        // At 15 s a press, 60 reaches 0 after four presses; the remaining two must leave it there
        // and not go negative.
        QTest::newRow("rest floor") << "rest" << -1 << 6 << 0 << "fără pauză" << 0;
        // From 60 to 600 takes 36 presses of 15 s, so the last four run against the upper bound.
        QTest::newRow("rest ceiling") << "rest" << 1 << 40 << 600 << "10 min" << 0;
        // From 3 sets the floor of 1 is two presses away. Changing sets or reps leaves the rest
        // alone, which is why these rows keep "1 min" and chip 60.
        QTest::newRow("sets floor") << "sets" << -1 << 5 << 1 << "1 min" << 60;
        QTest::newRow("sets ceiling") << "sets" << 1 << 30 << 20 << "1 min" << 60;
        QTest::newRow("reps floor") << "reps" << -1 << 12 << 1 << "1 min" << 60;
        // From 10 reps, 95 presses of one each would give 105; the bound holds the value at 100.
        QTest::newRow("reps ceiling") << "reps" << 1 << 95 << 100 << "1 min" << 60;
    }
    void sheetDefaultsAndBounds()
    {
        QFETCH(QString, stepper);
        QFETCH(int, direction);
        QFETCH(int, presses);
        QFETCH(int, value);
        QFETCH(QString, restText);
        QFETCH(int, chip);
        FreeAddExerciseSheet sheet(chestPress(), *api);
        // The object names are put together from the row, for example "restMinus" or "setsPlus".
        auto* button = sheet.findChild<QPushButton*>(stepper + (direction < 0 ? "Minus" : "Plus"));
        QVERIFY(button);
        for (int i = 0; i < presses; ++i)
            button->click();
        const int shown = stepper == "rest" ? sheet.rest() : stepper == "sets" ? sheet.sets() : sheet.reps();
        QCOMPARE(shown, value);
        QCOMPARE(sheet.restText(), restText);
        QCOMPARE(sheet.highlightedPreset().value_or(0), chip);
    }

    void sheetHandsOverItsValues_data()
    {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<int>("rest");
        QTest::addColumn<std::optional<double>>("sent");
        QTest::newRow("chip 90s, comma") << "restChip_90" << "62,5" << 90 << std::optional<double>(62.5);
        // No chip is pressed, so the rest stays at its default of 60 s; the blanks around the
        // number do not cost the weight.
        QTest::newRow("blanks around") << "" << " 40 " << 60 << std::optional<double>(40);
        QTest::newRow("empty") << "" << "" << 60 << std::optional<double>();
        // Text that is no number does not stop the addition: the sheet is accepted and hands over
        // no weight.
        QTest::newRow("two separators") << "restChip_180" << "1,000.5" << 180 << std::optional<double>();
    }
    void sheetHandsOverItsValues()
    {
        QFETCH(QString, chip);
        QFETCH(QString, weight);
        QFETCH(int, rest);
        QFETCH(std::optional<double>, sent);
        FreeAddExerciseSheet sheet(chestPress(), *api);
        // Without a picture the name starts the header.
        QVERIFY(!sheet.findChild<QWidget*>("exercisePicture"));
        if (!chip.isEmpty())
            sheet.findChild<QPushButton*>(chip)->click();
        // Typed key by key instead of set as text, so whatever the field does to keyboard input
        // takes part in the check.
        QTest::keyClicks(sheet.findChild<QLineEdit*>("weightField"), weight);
        QSignalSpy added(&sheet, &FreeAddExerciseSheet::addRequested);
        QTest::mouseClick(sheet.findChild<QPushButton*>("addButton"), Qt::LeftButton);
        QCOMPARE(added.size(), 1);
        // The signal carries sets, reps, weight and rest in that order. Its weight and reps are
        // optionals, so the types asked for here must match them.
        QCOMPARE(added.first().at(0).value<qint64>(), 3);
        QCOMPARE(added.first().at(1).value<std::optional<qint64>>(), std::optional<qint64>(10));
        QCOMPARE(added.first().at(2).value<std::optional<double>>(), sent);
        QCOMPARE(added.first().at(3).value<qint64>(), rest);
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
    }

    // Enter in the weight field adds once with what the sheet shows, as "ADAUGĂ ȘI EXECUTĂ"
    // does; it neither cancels nor picks a rest.
    void enterInTheSheetAdds_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }
    void enterInTheSheetAdds()
    {
        QFETCH(int, key);
        FreeAddExerciseSheet sheet(chestPress(), *api);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        // Moves the sets from 3 to 4, which tells the values on the sheet apart from its defaults
        // when Enter hands them over.
        sheet.stepSets(1);
        // Remembered before Enter is pressed. Push buttons in a QDialog are auto-default, so Enter
        // could press a rest chip or a stepper, and then the rest would differ.
        const int rest = sheet.rest();
        QSignalSpy added(&sheet, &FreeAddExerciseSheet::addRequested);
        auto* weight = sheet.findChild<QLineEdit*>("weightField");
        weight->setFocus();
        QTest::keyClicks(weight, "50");
        QTest::keyClick(weight, Qt::Key(key));
        // Exactly one: the key can reach both the field and the dialog's default button, and the
        // two together must not add the exercise twice.
        QCOMPARE(added.size(), 1);
        QCOMPARE(added.first().at(0).value<qint64>(), 4);
        QCOMPARE(added.first().at(2).value<std::optional<double>>(), std::optional<double>(50));
        QCOMPARE(added.first().at(3).value<qint64>(), rest);
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
        QVERIFY(!sheet.isVisible());
    }

    // Each card's options button says its exercise, and that it opens a menu.
    void optionsButtonSaysItsExercise()
    {
        auto view = open();
        addThroughTheSheets(*view);
        const SessionExercise ex = view->controller().sets().session()->exercises->first();
        QToolButton* options = view->activeView()->optionsButton(ex.id);
        QVERIFY(options);
        // Reads the texts through the accessibility interface, as a screen reader gets them.
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(options);
        QCOMPARE(read->text(QAccessible::Name), QString("Opțiuni exercițiu, ") + ex.name.value_or(QString()));
        // With the name missing, the comparison above would pass on the bare prefix, so the name
        // is required to be there.
        QVERIFY(ex.name && !ex.name->isEmpty());
        QCOMPARE(read->text(QAccessible::Description), QString("Deschide un meniu"));
    }

    void activeViewButtons()
    {
        auto view = open();
        // Two steps down from the default of 3 leave one set, the case in which deletion is not
        // offered.
        addThroughTheSheets(*view, [](FreeAddExerciseSheet& s) { s.stepSets(-2); });
        const SessionExercise ex = view->controller().sets().session()->exercises->first();
        QCOMPARE(ex.setResults.size(), 1);
        // One set: no deletion offered; "Serie" adds one, then both offer it while pending.
        QVERIFY(!view->activeView()->setRow(ex.setResults.first().id)->offersDelete());
        auto* serie = view->activeView()->findChild<QPushButton*>("addSetButton");
        QTest::mouseClick(serie, Qt::LeftButton);
        QTRY_COMPARE(view->controller().sets().session()->exercises->first().setResults.size(), 2);
        const QList<SetResult> sets = view->controller().sets().session()->exercises->first().setResults;
        // The session can be ahead of the card, so a row may still be null; the condition asks for
        // the row first and then for what it offers.
        for (const SetResult& s : sets)
            QTRY_VERIFY(view->activeView()->setRow(s.id) && view->activeView()->setRow(s.id)->offersDelete());
        view->controller().sets().completeSet(sets.first().id);
        QTRY_VERIFY(view->finishButton()->isVisible());
        // A ticked set cannot be deleted, while the open one still can, although it is now the
        // last one open: the limit concerns the number of sets in the exercise, not of unticked
        // ones.
        QVERIFY(!view->activeView()->setRow(sets.first().id)->offersDelete());
        QVERIFY(view->activeView()->setRow(sets.last().id)->offersDelete());
        rest->stop(true);

        // The options menu: "Adaugă o serie" and "Scoate exercițiul", which asks first.
        QMenu* menu = openMenu(*view, ex.id);
        QVERIFY(menu);
        const QList<QAction*> actions = menu->actions();
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions[0]->text(), QString("Adaugă o serie"));
        QCOMPARE(actions[1]->text(), QString("Scoate exercițiul"));
        // Set before the trigger, since the question is asked and answered inside it; the titles
        // are compared straight afterwards without waiting.
        answer = 1; // "Anulează"
        actions[1]->trigger();
        menu->close();
        QCOMPARE(alerts, QStringList{"Scoți „Împins la piept” din antrenament?"});
        QTest::qWait(50);
        QVERIFY(server->requests("free_remove_exercise").isEmpty());

        // While an exercise is being added the add button spins and does not react.
        (*server)->delayNext("free_add_exercise", 400);
        // Sent without the sheets: 1 set of 5 reps, no weight, 30 s of rest. The answer was
        // delayed by 400 ms just before, long enough to see the state while adding.
        view->controller().addExercise(chestPress(), 1, 5, std::nullopt, 30);
        QTRY_VERIFY(view->controller().state().adding);
        QPushButton* add = view->activeView()->addExerciseButton();
        QVERIFY(!add->isEnabled());
        QCOMPARE(add->text(), QString("Se adaugă…"));
        QVERIFY(view->activeView()->findChild<QPushButton*>("addSetButton")->isEnabled());
        QTRY_VERIFY(!view->controller().state().adding);
        QTRY_COMPARE(view->activeView()->addExerciseButton()->text(), QString("Adaugă exercițiu"));

        // Removing the only remaining exercises brings the start screen back.
        answer = 0;
        // A copy, because each removal changes the session's own list while the loop is still
        // going through the exercises.
        const QList<SessionExercise> all = view->controller().sets().session()->exercises.value();
        QCOMPARE(all.size(), 2);
        for (const SessionExercise& e : all) {
            const qsizetype before = view->controller().sets().session()->exercises->size();
            QMenu* m = openMenu(*view, e.id);
            QVERIFY(m);
            m->actions().at(1)->trigger();
            m->close();
            // After the last removal the list may be absent instead of empty, so both outcomes
            // count as removed.
            QTRY_VERIFY(!view->controller().sets().session()->exercises || view->controller().sets().session()->exercises->size() < before);
            // The card of a removed exercise loses its button, but after the last one the whole
            // view gives way to the start screen, and either ends the wait.
            QTRY_VERIFY(!view->activeView()->optionsButton(e.id) || view->startScreen()->isVisible());
        }
        QTRY_VERIFY(view->startScreen()->isVisible());
    }

    // A set added (as "Adaugă o serie" from the card's menu does) comes into the card in place:
    // the field being typed in keeps the focus and its text, and the new row is there.
    void addedSetKeepsTheFieldBeingTyped()
    {
        auto view = open();
        addThroughTheSheets(*view);
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        // QApplication::focusWidget reports a field just in the active window, so the focus
        // comparison below depends on this.
        view->activateWindow();
        const SessionExercise ex = free_workout::orderedExercises(view->controller().sets().session()).first();
        SessionSetRow* row = view->activeView()->setRow(ex.setResults.first().id);
        QVERIFY(row);
        row->weightField()->setFocus();
        QTest::keyClicks(row->weightField(), "57,5");
        // Called on the controller instead of through the menu, since opening a menu could move
        // the focus by itself.
        view->controller().addSet(ex.id);
        QTRY_COMPARE(free_workout::orderedExercises(view->controller().sets().session()).first().setResults.size(),
                     ex.setResults.size() + 1);
        // The same pointer, not merely an equal row: a rebuilt row would lose the focus, the
        // cursor and the typed text.
        QCOMPARE(view->activeView()->setRow(ex.setResults.first().id), row);
        QCOMPARE(QApplication::focusWidget(), row->weightField());
        QCOMPARE(row->weightField()->text(), QString("57,5"));
        const qint64 added = free_workout::orderedExercises(view->controller().sets().session()).first().setResults.last().id;
        QTRY_VERIFY(view->activeView()->setRow(added));
    }

    void finishToSummaryAndName()
    {
        auto view = open();
        addThroughTheSheets(*view);
        view->controller().sets().completeSet(free_workout::orderedExercises(view->controller().sets().session()).first().setResults.first().id);
        QTRY_VERIFY(view->finishButton()->isVisible());
        // The finish button does not widen the screen past a phone-wide window (its rest
        // cover was centred off the window).
        QVERIFY(view->minimumSizeHint().width() <= 420);
        // Declines the first question, so no `session_complete` may be sent; the second click is
        // answered with 0 and goes through.
        answer = 1;
        QTest::mouseClick(view->finishButton(), Qt::LeftButton);
        QCOMPARE(alerts.last(), QString("Finalizezi antrenamentul?"));
        QTest::qWait(50);
        QVERIFY(server->requests("session_complete").isEmpty());
        answer = 0;
        (*server)->delayNext("session_complete", 300);
        QTest::mouseClick(view->finishButton(), Qt::LeftButton);
        // Shown but disabled while the finish runs.
        QTRY_VERIFY(view->controller().state().finishing);
        QVERIFY(view->finishButton()->isVisible() && !view->finishButton()->isEnabled());
        QTRY_VERIFY(view->summary());
        QVERIFY(!view->findChild<QToolButton*>("backButton")->isVisible());
        SessionSummaryView* summary = view->summary();
        QVERIFY(summary->nameField());
        // The suggestion comes from the single exercise's group: CHEST reads "Piept" in Romanian.
        QCOMPARE(summary->nameField()->text(), QString("Piept"));
        summary->nameField()->setText(" \tPiept greu ");
        QTest::mouseClick(summary->saveNameButton(), Qt::LeftButton);
        QTRY_VERIFY(summary->nameSaved());
        // The blank, the tab and the trailing blank around the typed name are gone by the time it
        // is sent.
        QCOMPARE(server->requests("free_set_title").first().json().value("title").toString(), QString("Piept greu"));
        QSignalSpy closed(view.get(), &FreeWorkoutView::closeRequested);
        QTest::mouseClick(view->summary()->findChild<QPushButton*>("summaryDone"), Qt::LeftButton);
        QCOMPARE(closed.size(), 1);
    }

    // A tick the web service refuses because it lost the workout: the alert says so while the
    // workout is still on screen, and its "Începe unul nou" leads to the start screen, from
    // where the next exercise starts a new workout.
    void lostWorkoutToldOverTheScreen()
    {
        auto view = open();
        addThroughTheSheets(*view);
        // Makes the local server drop the workout behind the view's back. The answer itself is of
        // no interest, so the callback is empty and the next line waits for the request to arrive.
        api->request(Method::Post, "devserver_free_lose", {}, QJsonObject(), this, [](auto) {});
        QVERIFY(server->waitForRequests("devserver_free_lose"));
        (*server)->failNext("set_complete", 404, R"({"error":"Seria nu există."})");
        QString message;
        QStringList buttons;
        bool workoutShown = false;
        // Takes the place of the responder from `init` to keep the message and the buttons as
        // well. Whether the workout is shown has to be read in here, because the returned 0 picks
        // "Începe unul nou", which then leaves that screen.
        Alerts::setResponder([&](const QString& title, const QString& text, const QList<AlertButton>& offered) {
            alerts.append(title);
            message = text;
            for (const AlertButton& b : offered)
                buttons.append(b.text);
            workoutShown = view->activeView()->isVisible();
            return 0;
        });
        view->controller().sets().completeSet(free_workout::orderedExercises(view->controller().sets().session()).first().setResults.first().id);
        QTRY_COMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first(), QString("Antrenamentul s-a pierdut pe server"));
        QVERIFY2(message.contains(QString("s-au pierdut")) && message.endsWith(QString("Începi unul nou?")), qPrintable(message));
        QCOMPARE(buttons, (QStringList{"Începe unul nou", "Anulează"}));
        QVERIFY(workoutShown);
        QTRY_VERIFY(view->startScreen()->isVisible());
        // The workout's id must be gone as well, or the next exercise would be added to the lost
        // workout instead of starting a new one.
        QVERIFY(!view->controller().state().workoutId);
    }

    // Where the keyboard lands: on the start's button once the load shows it, and on the first
    // set of an exercise just added (not on the column that holds it), the first and a later one.
    void keyboardLandsOnWhatIsShown()
    {
        auto view = open();
        // The window must be active, not just visible, for QApplication to report a focus widget.
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
        QTRY_COMPARE(QApplication::focusWidget(), view->startScreen()->startButton());
        // The first round brings up the active view, the second adds a card to one already shown;
        // the focus has to reach the new exercise in both.
        for (int added = 1; added <= 2; ++added) {
            addThroughTheSheets(*view);
            // The picker and the sheet are windows of their own and may have taken the activation
            // with them.
            view->activateWindow();
            const SessionExercise last = free_workout::orderedExercises(view->controller().sets().session()).last();
            SessionSetRow* row = nullptr;
            // The assignment is part of the condition, so the row is looked up anew at each try
            // and `row` holds the one found at last.
            QTRY_VERIFY((row = view->activeView()->setRow(last.setResults.first().id)));
            QTRY_VERIFY2(row->isAncestorOf(QApplication::focusWidget()),
                         QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "nothing");
        }
    }

    // The screen closes while a tick or an added exercise is on its way: the call is not
    // cancelled, its answer lands in the local copy, and the controller goes after it.
    void closingLeavesTheCallToFinish_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("tick") << "set_complete";
        QTest::newRow("added exercise") << "free_add_exercise";
    }
    void closingLeavesTheCallToFinish()
    {
        QFETCH(QString, action);
        auto view = open();
        addThroughTheSheets(*view);
        const qint64 setID = free_workout::orderedExercises(view->controller().sets().session()).first().setResults.first().id;
        (*server)->delayNext(action, 400);
        // The delay is set after the first exercise has been added, since that addition uses
        // `free_add_exercise` too and would have used it up.
        if (action == "set_complete") {
            QTest::mouseClick(view->activeView()->setRow(setID)->tickButton(), Qt::LeftButton);
        } else {
            view->openPicker();
            qobject_cast<ExercisePickerViewV2*>(view->picker())->pick(chestPress());
            QTRY_VERIFY(view->addSheet());
            view->addSheet()->submit();
        }
        // Becomes null when the controller is destroyed. The view is reset on the next line, so a
        // plain pointer could not tell when the controller goes.
        QPointer<FreeWorkoutController> controller = &view->controller();
        view.reset();
        // Reads the copy kept in the preferences through a fresh object at each call, so nothing
        // remembered by the closed view can answer. For an added exercise it expects two, and for
        // a tick the one set as completed.
        const auto copied = [&] {
            const auto copy = FreeSessionCopy(*prefs).session();
            if (!copy)
                return false;
            const QList<SessionExercise> exercises = free_workout::orderedExercises(copy);
            if (action != "set_complete")
                return exercises.size() == 2;
            return exercises.size() == 1 && exercises.first().setResults.first().id == setID
                   && exercises.first().setResults.first().isCompleted();
        };
        // Without this the check would prove little: it shows that the answer had not been stored
        // when the view closed, so what appears later came from the call that was left running.
        QVERIFY(!copied());
        QTRY_VERIFY(copied());
        QTRY_VERIFY(!controller);
    }

    // Screens for a look by eye, with the application's style sheet, light and dark.
    void gallery_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("light") << Appearance::Light << "light";
        QTest::newRow("dark") << Appearance::Dark << "dark";
    }
    void gallery()
    {
        QFETCH(Appearance, appearance);
        QFETCH(QString, suffix);
        QVERIFY(QDir().mkpath(ZTL_GALLERY_DIR));
        // Forced and applied before the view is built, so that its widgets come up in the row's
        // appearance.
        Theme::setForcedAppearance(appearance);
        Theme::applyTo(*qApp);
        // Writes the widget's current picture as a file named after screen and row, such as
        // "free-start-light.png"; an existing picture of that name is replaced.
        const auto save = [&](QWidget& w, const QString& name) {
            QVERIFY(w.grab().save(QDir(ZTL_GALLERY_DIR).filePath(name + "-" + suffix + ".png")));
        };
        auto view = open();
        QTRY_VERIFY(view->startScreen()->isVisible());
        save(*view, "free-start");
        view->openPicker();
        qobject_cast<ExercisePickerViewV2*>(view->picker())->pick(chestPress());
        QTRY_VERIFY(view->addSheet());
        view->addSheet()->findChild<QPushButton*>("restChip_90")->click();
        QTest::keyClicks(view->addSheet()->findChild<QLineEdit*>("weightField"), "62,5");
        QVERIFY(QTest::qWaitForWindowExposed(view->addSheet()));
        save(*view->addSheet(), "free-add-exercise");
        view->addSheet()->submit();
        QTRY_VERIFY(view->activeView()->isVisible());
        addThroughTheSheets(*view);
        const SetResult first = free_workout::orderedExercises(view->controller().sets().session()).first().setResults.first();
        view->controller().sets().completeSet(first.id);
        // Waits for the ring to settle as well, so that the picture does not catch it in the
        // middle of its movement.
        QTRY_VERIFY(view->restPopup()->isVisible() && view->restPopup()->ringSettled());
        save(*view, "free-active-rest");
        rest->stop(true);
        QTRY_VERIFY(!view->restPopup()->isVisible());
        save(*view, "free-active");
        view->controller().finish();
        QTRY_VERIFY(view->summary() && view->summary()->isVisible());
        save(*view, "free-summary");
        // The forced appearance belongs to the theme and not to the view, so it would outlast this
        // row unless it is given up here.
        Theme::setForcedAppearance(std::nullopt);
    }
};

// Widgets need a QApplication, which this macro creates before the slots run.
QTEST_MAIN(TestFreeWorkoutView)
#include "tst_free_workout_view.moc"
