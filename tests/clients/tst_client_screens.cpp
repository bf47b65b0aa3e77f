// The clients' screens against the local web service, as the sample trainer: the list's rows,
// count line, search and segments, the detail's cards in their order with what they open, the
// sheets' reloads, and the forms at a narrow window.
#include "clients/client_detail_controller.h"
#include "clients/client_detail_view.h"
#include "clients/client_forms_view.h"
#include "clients/client_list_controller.h"
#include "clients/client_workout_sheet.h"
#include "clients/clients_operations.h"
#include "clients/clients_inputs.h"
#include "execution/workout_execution_view.h"
#include "planning/workout_builder_view.h"
#include "session/session_views.h"
#include "clients/trainer_clients_view.h"
#include "execution/execution_inputs.h"
#include "planning/planning_inputs.h"
#include "planning/planning_operations.h"
#include "progress/progress_inputs.h"
#include "support/app_fixture.h"
#include "support/past_the_edge.h"
#include "support/refresh_check.h"
#include "support/screen_reader.h"
#include "support/fake_destination.h"
#include "ui/alerts.h"
#include "ui/empty_state_view.h"
#include "ui/navigation_stack.h"
#include "ui/navigator.h"
#include "ui/theme.h"
#include "ui/two_lines.h"

#include <QAccessible>
#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QtTest>

#include <algorithm>

using namespace ztl;
using namespace ztl::clients;
using namespace Qt::StringLiterals;
using test::openDialog;

namespace {


// Collects the object names of the column's direct children that end in "Card" and are not hidden.
// The order is that of children(), the order in which the widgets were added, not their position
// on screen. A missing column gives an empty list, so a comparison fails with a readable
// difference where a null pointer would have crashed.
QStringList cardOrder(QWidget& detail)
{
    QStringList names;
    auto* column = detail.findChild<QWidget*>(u"cardColumn"_s);
    if (!column)
        return names;
    // children() also returns non-widgets such as the column's layout, for which the cast gives
    // null. isHidden() asks about the widget's own hidden state, so a card counts even where it is
    // scrolled out of sight or its window is not shown yet.
    for (QObject* child : column->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && w->objectName().endsWith(u"Card"_s) && !w->isHidden())
            names.append(w->objectName());
    }
    return names;
}

} // namespace

// Each test builds its screen with shownList() or shownDetail(), waits with a QTRY macro until the
// service's answer has reached the model or the controller, then acts on widgets found by their
// object names. Reloads are measured from outside, as the number of requests the server has
// recorded for an endpoint. The private slots are the tests, and a slot ending in _data supplies
// the rows for the one of the same name.
class TestClientScreens : public test::AppTestCase {
    Q_OBJECT

    // The alerts' titles, each answered with its first button.
    QStringList asked;

    // Makes the list the first page of a 420 x 820 stack and hands it back through the reference.
    // The first load is still under way on return, so callers wait for rows before touching the
    // model. They also hold the returned stack in a local for the whole test, since it is the
    // window the list lives in.
    std::unique_ptr<NavigationStack> shownList(TrainerClientsView*& list)
    {
        list = new TrainerClientsView(*context);
        auto stack = std::make_unique<NavigationStack>(list);
        stack->resize(420, 820);
        stack->show();
        return stack;
    }

    // The detail is pushed over a plain widget, which puts it at depth 2 as a page reached from
    // another one. The name goes into the inputs and the stack's title and need not be the one the
    // service knows: the header's address test passes "Client" for each id. Data arrives later, so
    // callers wait for the controller's state.
    std::unique_ptr<NavigationStack> shownDetail(qint64 id, const QString& name, ClientDetailView*& detail, int width = 420)
    {
        auto stack = std::make_unique<NavigationStack>(new QWidget);
        stack->resize(width, 820);
        stack->show();
        detail = new ClientDetailView(*context, ClientDetailInputs{id, name});
        stack->push(detail, name);
        return stack;
    }

private slots:
    // Runs once, before the first test. The theme has to be on the application before a widget
    // exists, because the tests below measure widths, heights and line breaks that depend on its
    // fonts. The screen reader starts here so that announcements can be read back later.
    void initTestCase()
    {
        Theme::applyTo(*qobject_cast<QApplication*>(QCoreApplication::instance()));
        test::startScreenReader();
    }
    // Runs before each test and again before each data row, so each of them gets a newly started
    // app, a new sign-in and an empty list of alert titles. If the sign-in fails here, Qt Test
    // does not run the test that follows.
    void init()
    {
        asked.clear();
        // The responder stands in for the person at the dialog: it notes the title and returns
        // index 0. With it set before the app starts, an alert cannot leave a test waiting for a
        // click, and a test can state exactly which questions were asked.
        Alerts::setResponder([this](const QString& title, const QString&, const QList<AlertButton>&) {
            asked.append(title);
            return 0;
        });
        startApp();
        QVERIFY(fixture->signIn());
    }
    // The responder captures this test object, so it is replaced before the app is taken down. The
    // test's locals, its stack and fake destinations among them, are already destroyed by now, as
    // the test function has returned.
    void cleanup()
    {
        Alerts::setResponder({});
        stopApp();
    }

    // Rows, the count line, a search that finds nothing, the segments and the row that opens.
    void listScreen()
    {
        // Takes the place of the client's page in the navigator: opening a client adds the inputs
        // to detail.asked, where the end of the test compares them. It is set up before the list
        // so that it is there when the row is clicked.
        test::FakeDestination<ClientDetailInputs> detail(context->navigator);
        TrainerClientsView* list = nullptr;
        auto stack = shownList(list);
        // The first page holds 50 rows while the service knows 65 clients, and these are the two
        // numbers the count line must show.
        QTRY_COMPARE(list->list().model()->rowCount(), 50);
        auto* count = list->findChild<QLabel*>(u"countLine"_s);
        QVERIFY(count->isVisibleTo(list));
        QCOMPARE(count->text(), u"50 din 65 clienți — folosește căutarea pentru a filtra"_s);

        auto* add = list->findChild<QToolButton*>(u"newClientButton"_s);
        QVERIFY(add->isVisibleTo(list));
        // The second segment hides the add button at once, with no wait in between, whereas its
        // content has to come from the service. Hence the plain check for the button and the
        // waiting ones for the request and the text.
        list->findChild<QPushButton*>(u"viewMode1"_s)->click();
        QVERIFY(!add->isVisibleTo(list));
        QTRY_COMPARE(server->requests(u"approvals_list"_s).size(), 1);
        QTRY_VERIFY(list->findChild<QLabel*>(u"approvalsLine"_s)->text().contains(u"Radu Stan"_s));

        auto* search = list->findChild<QLineEdit*>(u"searchField"_s);
        QTest::keyClicks(search, u"zzz"_s);
        // The view is waited for by itself first, because the next line calls title() on what
        // findChild returns and that is null until the empty answer has arrived.
        QTRY_VERIFY(list->findChild<EmptyStateView*>(u"emptyView"_s));
        QTRY_COMPARE(list->findChild<EmptyStateView*>(u"emptyView"_s)->title(), u"Nicio potrivire"_s);
        QVERIFY(!add->isVisibleTo(list)); // "Aprobări" is still chosen
        search->clear();
        QTRY_COMPARE(list->list().model()->rowCount(), 50);
        // isNull() is stricter than isEmpty(): after clearing the field the request must leave the
        // "q" parameter out altogether, not send it with an empty value.
        QVERIFY(server->requests(u"trainer_clients"_s).last().queryValue(u"q"_s).isNull());

        QTest::keyClicks(search, u"marin"_s);
        QTRY_COMPARE(list->list().model()->rowCount(), 1);
        QVERIFY(!count->isVisibleTo(list));
        // visualRect() is in the coordinates of the viewport, so the click goes to viewport() and
        // not to the list view itself, where a frame or margin would shift the point.
        const QRect row = list->list().visualRect(list->list().model()->index(0, 0));
        QTest::mouseClick(list->list().viewport(), Qt::LeftButton, {}, row.center());
        // Comparing the whole list checks three things together: one click opened one page, with
        // the right id, and with the name taken from the row.
        QCOMPARE(detail.asked, (QList<ClientDetailInputs>{{201, u"Ioana Marin"_s}}));
    }

    void listReloadsByItsButtonAndF5()
    {
        TrainerClientsView* list = nullptr;
        auto stack = shownList(list);
        QTRY_COMPARE(list->list().model()->rowCount(), 50);
        // The rows are waited for beforehand so that the request of the first load is not taken
        // for one of the reloads. The count afterwards is again 50, which shows that a reload
        // replaces the rows and does not append to them.
        test::checkRefresh(*list, *server, u"trainer_clients"_s);
        QCOMPARE(list->list().model()->rowCount(), 50);
    }

    // The new-client sheet: "Creează" follows the rule; a success closes it and reloads the list.
    void newClientSheet()
    {
        TrainerClientsView* list = nullptr;
        auto stack = shownList(list);
        QTRY_COMPARE(list->list().model()->rowCount(), 50);
        // Counted after the first load has shown its rows. The loads + 1 at the end of the test is
        // therefore the reload that the successful creation caused.
        const qsizetype loads = server->requests(u"trainer_clients"_s).size();
        list->openNewClientForm();
        auto* form = openDialog<CreateClientFormView>();
        QVERIFY(form);
        QVERIFY(form->width() <= stack->window()->width() || form->width() <= 420);
        auto* create = form->findChild<QPushButton*>(u"confirmButton"_s);
        QVERIFY(!create->isEnabled());
        // The focus arrives through the event loop once the sheet's window becomes active, so it
        // is waited for. It must land on the first field, ready for typing.
        QTRY_COMPARE(QApplication::focusWidget(), form->findChild<QLineEdit*>(u"firstNameField"_s));
        QTest::keyClicks(form->findChild<QLineEdit*>(u"firstNameField"_s), u"Maria"_s);
        QTest::keyClicks(form->findChild<QLineEdit*>(u"lastNameField"_s), u"Enache"_s);
        QTest::keyClicks(form->findChild<QLineEdit*>(u"emailField"_s), u"maria@zentrel"_s);
        // At this point the domain has no dot, and that alone keeps the button disabled. The next
        // keys continue the text already in the field, and the completed address enables it.
        QVERIFY(!create->isEnabled());
        QTest::keyClicks(form->findChild<QLineEdit*>(u"emailField"_s), u".example"_s); // maria@zentrel.example
        QVERIFY(create->isEnabled());
        create->click();
        QTRY_COMPARE(form->findChild<QLabel*>(u"formMessage"_s)->text(), u"Client creat. Emailul de validare a plecat spre el."_s);
        // The sheet stays open for a moment with its success message, so the message is read
        // first, while the form still exists, and the closing is waited for after it.
        QTRY_VERIFY_WITH_TIMEOUT(!openDialog<CreateClientFormView>(), 4000);
        QTRY_COMPARE(server->requests(u"trainer_clients"_s).size(), loads + 1);
    }

    void newClientMessageGrowsTheSheet_data()
    {
        QTest::addColumn<QByteArray>("refusal"); // the service's answer; empty: the address is taken
        QTest::newRow("one line") << QByteArray();
        QTest::newRow("several lines")
            << QByteArray(R"({"success":false,"error":"Clientul nu poate fi creat acum: serviciul de email nu răspunde, )"
                          R"(iar contul ar rămâne fără link de validare. Încearcă din nou peste câteva minute."})");
    }
    // The message under the form comes after the sheet was sized: the sheet grows by it, no
    // field is squeezed below its own height and the first is whole inside its card. A screen
    // reader hears it as it comes.
    void newClientMessageGrowsTheSheet()
    {
        QFETCH(QByteArray, refusal);
        TrainerClientsView* list = nullptr;
        auto stack = shownList(list);
        QTRY_COMPARE(list->list().model()->rowCount(), 50);
        list->openNewClientForm();
        auto* form = openDialog<CreateClientFormView>();
        QVERIFY(form);
        // The sheet must be on screen at its settled size before its height is noted, otherwise
        // the growth measured later could come from the first layout and not from the message.
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QTest::keyClicks(form->findChild<QLineEdit*>(u"firstNameField"_s), u"Maria"_s);
        QTest::keyClicks(form->findChild<QLineEdit*>(u"lastNameField"_s), u"Enache"_s);
        QTest::keyClicks(form->findChild<QLineEdit*>(u"emailField"_s), QString::fromUtf8(test::sample::client.email));
        // The refusal is sent with status 200: the failure is told by "success": false in the
        // body. It is set up just before the click and applies to the next creation request.
        // Without it the request reaches the service, which refuses the sample client's own
        // address.
        if (!refusal.isEmpty())
            (*server)->failNext(u"trainer_client_create"_s, 200, refusal);
        // Both values are taken right before the click. Anything heard from index `heard` on
        // belongs to this attempt, and the height is that of the sheet with its message still
        // hidden.
        const int before = form->height();
        const qsizetype heard = test::heardEvents().size();
        form->findChild<QPushButton*>(u"confirmButton"_s)->click();
        auto* message = form->findChild<QLabel*>(u"formMessage"_s);
        QTRY_VERIFY(message->isVisible());
        // Heard as it shows, the keyboard left where it was.
        QCOMPARE(test::announcements(heard), QStringList{message->text()});
        // Showing the label only asks for a new layout. The sizes below are meaningful once the
        // pending layout work has run.
        test::settleLayouts();
        QVERIFY2(form->height() > before, qPrintable(u"%1 -> %2"_s.arg(before).arg(form->height())));
        // A wrapped label needs more height the narrower it is. heightForWidth() gives what the
        // text takes at the label's present width, so a smaller height would mean lines cut off.
        QVERIFY(message->height() >= message->heightForWidth(message->width()));
        // Checks each field in two ways: it is at least as tall as its own size hint, and it lies
        // wholly inside its parent. geometry() is in the parent's coordinates, as is
        // contentsRect(), so the two can be compared without mapping. The field's name and height
        // go into the failure message.
        for (auto* field : form->findChildren<QLineEdit*>()) {
            const QString where = field->objectName() + u": "_s + QString::number(field->height());
            QVERIFY2(field->height() >= field->sizeHint().height(), qPrintable(where));
            QVERIFY2(field->parentWidget()->contentsRect().contains(field->geometry()), qPrintable(where));
        }
    }

    // Every card in its order for a client with everything; a client with nothing shows the
    // header, the workouts and the weights with their empty texts.
    void detailCards()
    {
        ClientDetailView* detail = nullptr;
        auto stack = shownDetail(201, u"Ioana Marin"_s, detail);
        // The cards depend on the loaded data, so nothing is counted before the controller has it.
        // The same wait follows for each of the three pages in this test, as each has a controller
        // and a load of its own.
        QTRY_VERIFY(detail->controller().state().data.has_value());
        QCOMPARE(cardOrder(*detail), (QStringList{u"headerCard"_s, u"coachModeCard"_s, u"workoutsCard"_s, u"weightsCard"_s,
                                                  u"bodyCard"_s, u"notesCard"_s, u"sessionsCard"_s}));
        // The weights show exactly six rows and the sessions exactly five, while for the body
        // measurements just the upper limit of five is checked.
        QCOMPARE(detail->findChildren<QWidget*>(u"weightRow"_s).size(), 6);
        QVERIFY(detail->findChildren<QWidget*>(u"bodyRow"_s).size() <= 5);
        QCOMPARE(detail->findChildren<QWidget*>(u"sessionRow"_s).size(), 5);
        QCOMPARE(detail->findChild<TwoLineLabel*>(u"clientEmail"_s)->fullText(), u"ioana.marin@zentrel.example"_s);
        QCOMPARE(detail->findChild<QPushButton*>(u"coachModeButton"_s)->text(), u"ÎNCEPE (Coach Mode)"_s);

        // A long address at a narrow window: the column keeps to the window's width.
        ClientDetailView* narrow = nullptr;
        auto small = shownDetail(339, u"Ștefania Tănase"_s, narrow);
        QTRY_VERIFY(narrow->controller().state().data.has_value());
        test::settleLayouts();
        auto* column = narrow->findChild<QWidget*>(u"cardColumn"_s);
        // Compared with the viewport and not the scroll area, because a vertical scroll bar can
        // take part of the area's width. A wider column would have content cut off at the right.
        QVERIFY(column->width() <= narrow->findChild<QScrollArea*>(u"detailScroll"_s)->viewport()->width());
        auto* menu = narrow->findChild<QPushButton*>(u"workoutMenuButton"_s);
        // The point (width, 0) is the button's right edge, one past its last pixel. Mapped into
        // the column it may at most equal the column's width, for instance 380 in a column 380
        // wide.
        QVERIFY(menu->mapTo(column, QPoint(menu->width(), 0)).x() <= column->width());

        ClientDetailView* empty = nullptr;
        auto other = shownDetail(302, u"Adrian"_s, empty);
        QTRY_VERIFY(empty->controller().state().data.has_value());
        // cardOrder() leaves out hidden cards as well as absent ones, so this holds whichever way
        // the page omits the cards that have nothing to show.
        QCOMPARE(cardOrder(*empty), (QStringList{u"headerCard"_s, u"workoutsCard"_s, u"weightsCard"_s}));
        QVERIFY(empty->findChild<QLabel*>(u"noWorkouts"_s));
        QVERIFY(empty->findChild<QLabel*>(u"noWeights"_s));
    }

    // A weight or body row's menu ("Modifică", "Șterge") opens by the Menu key and by
    // Shift+F10 as by a right click, on its first item; Enter on it edits that row.
    void measurementMenuByKeys_data()
    {
        // The key and its modifiers are stored as int and turned back into their Qt types at the
        // key click. The first column is the object name of the row to use, which also decides
        // below which list of data is consulted.
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("weight, Menu") << u"weightRow"_s << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("weight, Shift+F10") << u"weightRow"_s << int(Qt::Key_F10) << int(Qt::ShiftModifier);
        QTest::newRow("body, Menu") << u"bodyRow"_s << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("body, Shift+F10") << u"bodyRow"_s << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }
    void measurementMenuByKeys()
    {
        QFETCH(QString, row);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        // The edit form is replaced by a recorder, so that choosing the menu's item can be judged
        // by the measurement it was asked to edit, without a second sheet opening.
        test::FakeDestination<MeasurementFormSheetInputs> form(context->navigator);
        ClientDetailView* detail = nullptr;
        auto stack = shownDetail(201, u"Ioana Marin"_s, detail);
        QTRY_VERIFY(detail->controller().state().data.has_value());
        // A widget gains the keyboard focus only in an active window, so the window is waited for
        // before setFocus() is called on the row.
        QVERIFY(QTest::qWaitForWindowActive(stack.get()));
        // The second row is taken on purpose: a menu that edited the first row whatever was
        // selected would go unnoticed on row 0. value(1) gives null when there are fewer than two
        // rows, and the next line reports that.
        auto* target = detail->findChildren<QPushButton*>(row).value(1);
        QVERIFY(target);
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QMenu* menu = nullptr;
        // The assignment sits inside the condition so that the lookup is repeated on each try: the
        // menu becomes a child of the row when it is opened and is not there to be found before.
        QTRY_VERIFY((menu = target->findChild<QMenu*>(u"measurementMenu"_s)) && menu->isVisible());
        // An item must be active without an arrow key being pressed, otherwise the Return below
        // would have nothing to trigger.
        QVERIFY(menu->activeAction());
        QCOMPARE(menu->activeAction()->objectName(), u"editMeasurement"_s);
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_COMPARE(form.asked.size(), 1);
        const ClientDetailResponse& data = *detail->controller().state().data;
        // Exactly one of the two edit inputs is of interest for each data row, so the row's name
        // selects which to read. Index 1 here matches value(1) above: rows are shown in the order
        // of the loaded data.
        if (row == u"weightRow"_s)
            QCOMPARE(form.asked.first().editWeight->id, data.weights->at(1).id);
        else
            QCOMPARE(form.asked.first().editBody->id, data.bodyMeasurements->at(1).id);
    }

    // The header's address is shown whole where two lines can hold it: on one line where it
    // fits, else broken after its "@" or a ".", never inside a word of it; the whole address in
    // its tooltip and its accessible name.
    void headerEmailBreaksAtItsMarks_data()
    {
        // "broken" tells whether the address takes two lines and "whole" whether these hold all of
        // it. The long address shows both sides: two lines and possibly elided at 420 px, one line
        // and complete at 1600 px. A client without an address has a dash, which counts as a whole
        // single line.
        QTest::addColumn<int>("width");
        QTest::addColumn<qint64>("client");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("broken");
        QTest::addColumn<bool>("whole");
        QTest::newRow("at 420 px") << 420 << qint64(201) << u"ioana.marin@zentrel.example"_s << true << true;
        QTest::newRow("long at 420 px") << 420 << qint64(339) << u"stefania.tanase339@zentrel.example"_s << true << false;
        QTest::newRow("none at 420 px") << 420 << qint64(202) << u"—"_s << false << true;
        QTest::newRow("long at 1600 px") << 1600 << qint64(339) << u"stefania.tanase339@zentrel.example"_s << false << true;
    }
    void headerEmailBreaksAtItsMarks()
    {
        QFETCH(int, width);
        QFETCH(qint64, client);
        QFETCH(QString, address);
        QFETCH(bool, broken);
        QFETCH(bool, whole);
        ClientDetailView* detail = nullptr;
        auto stack = shownDetail(client, u"Client"_s, detail, width);
        QTRY_VERIFY(detail->controller().state().data.has_value());
        test::settleLayouts();
        auto* email = detail->findChild<TwoLineLabel*>(u"clientEmail"_s);
        // text() is what the label shows, with a line feed where it broke the address and possibly
        // an ellipsis. The unbroken original is compared through the tooltip and the accessible
        // name further down.
        const QStringList lines = email->text().split(u'\n');
        QCOMPARE(lines.size(), broken ? 2 : 1);
        if (broken) {
            // Too long for two lines, the second is elided at its end.
            const QString first = lines.first();
            // The mark stays at the end of the first line, so the second starts with a new part of
            // the address. An ellipsis is taken off before comparing: lines "abc@" and "def…" give
            // "abc@def", which must be how the address begins. This catches lost or repeated
            // characters at the break.
            QVERIFY2(first.endsWith(u'@') || first.endsWith(u'.'), qPrintable(first));
            QString second = lines.last();
            if (second.endsWith(u'…'))
                second.chop(1);
            QVERIFY2(address.startsWith(first + second), qPrintable(lines.join(u" | "_s)));
            if (whole)
                QCOMPARE(first + lines.last(), address); // the font gave way first
        } else {
            QCOMPARE(lines.first(), address);
        }
        // The width is measured with the label's own font metrics, which also holds if the label
        // has chosen a smaller font to fit. The height check after it makes sure that two lines
        // have room for two lines.
        for (const QString& line : lines)
            QVERIFY(email->fontMetrics().horizontalAdvance(line) <= email->contentsRect().width());
        QVERIFY(email->height() >= lines.size() * email->fontMetrics().height());
        QCOMPARE(email->toolTip(), address);
        QCOMPARE(email->accessibleName(), address);
    }

    // Coach Mode, the builder with the client fixed and its created workout, the picker of
    // existing workouts, the measurement form: each opens with this client, each close
    // reloads once.
    void detailOpensOtherScreens()
    {
        // The execution is faked under two types: plain ExecutionInputs for a page of its own, and
        // SheetContent<ExecutionInputs> for content inside the workout sheet. Counting them apart
        // lets the test show that a workout begun in the sheet does not also open a page.
        test::FakeDestination<ExecutionInputs> execution(context->navigator);
        test::FakeDestination<SheetContent<BuilderInputs>> builder(context->navigator);
        test::FakeDestination<SheetContent<ExecutionInputs>> sheetExecution(context->navigator);
        test::FakeDestination<MeasurementFormSheetInputs> form(context->navigator);
        ClientDetailView* detail = nullptr;
        auto stack = shownDetail(203, u"Ana-Maria Ștefănescu"_s, detail);
        QTRY_VERIFY(detail->controller().state().data.has_value());
        QCOMPARE(detail->findChild<QLabel*>(u"coachBadge"_s)->text(), u"SESIUNE ACTIVĂ"_s);
        detail->findChild<QPushButton*>(u"coachModeButton"_s)->click();
        QCOMPARE(execution.asked.size(), 1);
        QCOMPARE(execution.asked.first().coachClientID, std::optional<qint64>(203));
        QCOMPARE(execution.asked.first().coachClientName, std::optional<QString>(u"Ana-Maria Ștefănescu"_s));

        // The builder and the execution are the content of one workout sheet, not screens of
        // their own.
        detail->newWorkout();
        QCOMPARE(builder.asked.size(), 1);
        QCOMPARE(builder.asked.first().inputs.clientID, std::optional<qint64>(203));
        QVERIFY(!builder.asked.first().inputs.editWorkoutID);
        QVERIFY(detail->openWorkoutSheet());
        // The test plays the builder's part here: it reports workout 777 as created, with an empty
        // title. The sheet must answer by asking for the execution of that same workout, with the
        // client carried over from the page.
        builder.asked.first().inputs.onCreated(777, u""_s);
        QCOMPARE(sheetExecution.asked.size(), 1);
        // Its session's start says the workout was saved.
        QCOMPARE(sheetExecution.asked.last().inputs, (ExecutionInputs{777, u""_s, 203, u"Ana-Maria Ștefănescu"_s,
                                                                      u"Antrenamentul a fost salvat cu succes."_s}));
        QCOMPARE(execution.asked.size(), 1);
        QCOMPARE(detail->openWorkoutSheet()->mode(), ClientWorkoutSheet::Mode::CoachMode);
        qsizetype loads = server->requests(u"client_detail"_s).size();
        // Calling closed() is what the real execution would do when it is left. The sheet has to
        // go and the page has to load its data once more.
        sheetExecution.asked.last().closed();
        QTRY_VERIFY(!detail->openWorkoutSheet());
        QTRY_COMPARE(server->requests(u"client_detail"_s).size(), loads + 1);

        // From here the base stays fixed and the reloads add up: closing the measurement form
        // makes 1, opening the existing workouts 2, cancelling the sheet 3, opening it again 4 and
        // the second cancel 5. Each is waited for before the next step, so that a late one cannot
        // be credited to the wrong action.
        loads = server->requests(u"client_detail"_s).size();
        detail->addMeasurement();
        QCOMPARE(form.asked.size(), 1);
        QCOMPARE(form.asked.first().clientID, std::optional<qint64>(203));
        form.asked.first().closed();
        QTRY_COMPARE(server->requests(u"client_detail"_s).size(), loads + 1);

        // "Antrenament existent" reloads first; a row runs its workout in the same sheet, a
        // cancel reloads.
        detail->existingWorkout();
        QTRY_COMPARE(server->requests(u"client_detail"_s).size(), loads + 2);
        auto* sheet = detail->openWorkoutSheet();
        QVERIFY(sheet && sheet->isVisible());
        const auto rows = sheet->findChildren<QPushButton*>(u"existingWorkout"_s);
        QVERIFY(!rows.isEmpty());
        rows.first()->click();
        QCOMPARE(sheetExecution.asked.size(), 2);
        QCOMPARE(sheetExecution.asked.last().inputs.coachClientID, std::optional<qint64>(203));
        QCOMPARE(execution.asked.size(), 1);
        // The short wait gives an unwanted reload the time to reach the server. Going from the
        // list to the execution inside the open sheet must leave the count at loads + 2.
        QTest::qWait(50);
        QVERIFY(sheet->isVisible());
        QCOMPARE(server->requests(u"client_detail"_s).size(), loads + 2);
        sheet->reject();
        QTRY_COMPARE(server->requests(u"client_detail"_s).size(), loads + 3);
        detail->existingWorkout();
        QTRY_VERIFY(detail->openWorkoutSheet());
        // Its own reload has reached the service before the cancel asks for the next one: on a
        // loaded machine the count otherwise came one short.
        QTRY_COMPARE(server->requests(u"client_detail"_s).size(), loads + 4);
        // The second cancel is given to the list inside the sheet, where the first went to the
        // sheet itself. Both ways must end alike: one reload and no open sheet.
        detail->openWorkoutSheet()->findChild<ExistingWorkoutsSheet*>()->reject();
        QTRY_COMPARE(server->requests(u"client_detail"_s).size(), loads + 5);
        QTRY_VERIFY(!detail->openWorkoutSheet());
    }

    // A workout scheduled elsewhere after the page loaded: the open list of existing workouts
    // lacks it until the reload that "Antrenament existent" started arrives, then shows it once.
    void existingListFollowsTheReload()
    {
        ClientDetailView* detail = nullptr;
        auto stack = shownDetail(203, u"Andreea Ionescu"_s, detail);
        QTRY_VERIFY(detail->controller().state().data);
        // Empty until the answer arrives, then true or false. Waiting for has_value() and checking
        // the value afterwards tells a missing answer from a refused one.
        std::optional<bool> created;
        const QJsonObject workout{{u"client_id"_s, 203},
                                  {u"title"_s, u"Forță de joi"_s},
                                  {u"notes"_s, u""_s},
                                  {u"workout_date"_s, QDate::currentDate().addDays(1).toString(u"yyyy-MM-dd")},
                                  {u"status"_s, u"SCHEDULED"_s},
                                  {u"exercises"_s, QJsonArray{}}};
        // The workout is created straight through the API, behind the page's back, so the data the
        // page has loaded does not contain it. It is dated tomorrow, which makes it an upcoming
        // one.
        planning::workoutCreate(*api, workout, this, [&](const auto& r) { created = r.has_value(); });
        QTRY_VERIFY(created.has_value());
        QVERIFY(*created);

        // The next answer is held back for 600 ms. That leaves time to see the sheet with the old
        // list and to place the focus before the new data comes in.
        const qsizetype loads = server->requests(u"client_detail"_s).size();
        (*server)->delayNext(u"client_detail"_s, 600);
        detail->existingWorkout();
        auto* sheet = detail->openWorkoutSheet();
        QVERIFY(sheet);
        auto* list = sheet->findChild<ExistingWorkoutsSheet*>();
        QVERIFY(list);
        // Lists what a user can see now: rows hidden within the list are left out. The accessible
        // name is read because the visible title may be broken into lines or elided.
        const auto listed = [list] {
            QStringList titles;
            for (QPushButton* row : list->findChildren<QPushButton*>(u"existingWorkout"_s))
                if (row->isVisibleTo(list))
                    titles.append(row->accessibleName());
            return titles;
        };
        QVERIFY(!listed().isEmpty());
        QVERIFY(!listed().contains(u"Forță de joi"_s));
        // The keyboard on a workout of the first list stays on it in the next.
        QPointer<QPushButton> first = list->findChild<QPushButton*>(u"existingWorkout"_s);
        const QString kept = first->accessibleName();
        first->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(listed().contains(u"Forță de joi"_s));
        QCOMPARE(listed().count(u"Forță de joi"_s), 1);
        // Both must hold together: the old row deleted and some widget focused again. Only then do
        // the next two lines compare which row has the focus, by its kind and by the workout's
        // title.
        QTRY_VERIFY(!first && QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), u"existingWorkout"_s);
        QCOMPARE(QApplication::focusWidget()->accessibleName(), kept);
        QCOMPARE(server->requests(u"client_detail"_s).size(), loads + 1);
        // The list changed in place: the sheet still shows it, and its new row runs the workout.
        QCOMPARE(sheet->mode(), ClientWorkoutSheet::Mode::ExistingWorkouts);
        QCOMPARE(sheet->findChild<ExistingWorkoutsSheet*>(), list);
        sheet->reject();
        QTRY_VERIFY(!detail->openWorkoutSheet());
    }

    // With the real builder and execution: one save is one workout and one session, shown in
    // the same sheet in place of the builder; the summary's "Gata" closes the sheet and the
    // page reloads once.
    void workoutSheetRunsTheNewWorkout()
    {
        ClientDetailView* detail = nullptr;
        auto stack = shownDetail(203, u"Ana-Maria Ștefănescu"_s, detail);
        QTRY_VERIFY(detail->controller().state().data.has_value());
        detail->newWorkout();
        ClientWorkoutSheet* sheet = detail->openWorkoutSheet();
        QVERIFY(sheet && sheet->isVisible());
        auto* builder = sheet->findChild<WorkoutBuilderView*>();
        QVERIFY(builder && builder->isVisible());
        // Inside the sheet the builder has to be an ordinary child. As a window of its own it
        // would appear beside the sheet and not in it.
        QVERIFY(!builder->isWindow());
        // A ready phase alone is not enough, since first() is called on the exercises a few lines
        // below and needs a list that is not empty.
        QTRY_VERIFY(builder->controller().state().phase == LoadPhase::Ready && !builder->controller().state().exercises.isEmpty());
        auto* title = builder->findChild<QLineEdit*>(u"titleField"_s);
        // The sheet's own focusWidget() is asked, which is valid even if the sheet is not the
        // active window. The cast gives both sides of the comparison the same pointer type, as
        // QTRY_COMPARE requires.
        QTRY_COMPARE(sheet->focusWidget(), static_cast<QWidget*>(title));
        QTest::keyClicks(title, u"Spate"_s);
        // The exercise is added through the controller, which skips the picker. With a title and
        // one line the workout can be saved, and the button is waited for as the sign of it.
        builder->controller().addExercise(builder->controller().state().exercises.first(), PickerTarget::newLine);
        auto* save = builder->findChild<QPushButton*>(u"saveButton"_s);
        QTRY_VERIFY(save->isEnabled());
        const qsizetype loads = server->requests(u"client_detail"_s).size();
        QTest::mouseClick(save, Qt::LeftButton);

        QTRY_VERIFY(sheet->findChild<WorkoutExecutionView*>());
        auto* execution = sheet->findChild<WorkoutExecutionView*>();
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->mode(), ClientWorkoutSheet::Mode::CoachMode);
        // The builder may outlive the switch by a turn of the event loop, so its disappearance is
        // waited for. The focus must then be inside the execution and not left on something that
        // was removed.
        QTRY_VERIFY(!sheet->findChild<WorkoutBuilderView*>());
        QCOMPARE(execution->controller().inputs().title, u"Spate"_s);
        QCOMPARE(execution->controller().inputs().coachClientID, std::optional<qint64>(203));
        QVERIFY(execution->isAncestorOf(sheet->focusWidget()));
        QTRY_VERIFY(execution->controller().sets().session().has_value());
        // Time for a repeated request to show itself. One press of the save button must have led
        // to one creation and one session, and the page behind must not have reloaded while the
        // sheet is open.
        QTest::qWait(100);
        QCOMPARE(server->requests(u"workout_create"_s).size(), 1);
        QCOMPARE(server->requests(u"session_start"_s).size(), 1);
        QCOMPARE(server->requests(u"client_detail"_s).size(), loads);
        QCOMPARE(stack->depth(), 2); // nothing pushed behind the sheet

        // No set was done, so finishing raises the question checked at the end of the test. The
        // responder accepts it with the first button, and the summary follows in the same sheet.
        execution->controller().requestFinish();
        QTRY_VERIFY(execution->findChild<SessionSummaryView*>());
        auto* done = execution->findChild<SessionSummaryView*>()->findChild<QPushButton*>(u"summaryDone"_s);
        QTRY_COMPARE(sheet->focusWidget(), static_cast<QWidget*>(done));
        QTest::keyClick(done, Qt::Key_Space);
        QTRY_VERIFY(!detail->openWorkoutSheet());
        QTRY_VERIFY(!openDialog<ClientWorkoutSheet>());
        QTRY_COMPARE(server->requests(u"client_detail"_s).size(), loads + 1);
        // The wait above ends as soon as the count reaches loads + 1, so a second reload would
        // slip past it. Checking again after 100 ms is what proves there was one.
        QTest::qWait(100);
        QCOMPARE(server->requests(u"client_detail"_s).size(), loads + 1);
        QCOMPARE(server->requests(u"workout_create"_s).size(), 1);
        QCOMPARE(asked, QStringList{u"Mai ai serii necompletate. Finalizezi oricum?"_s});
    }

    // A client's name of any length keeps the list, the client's page and the builder inside a
    // 420 px window: the name wraps or is elided, every control stays in the window, and the
    // list is as wide as the window again after going back.
    void longNameKeepsTheWindow_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("61 characters") << u"Maria-Magdalena-Alexandra"_s << u"Constantinescu-Vasilescu-Dumitrescu"_s;
        // The long first name is 26 characters eight times less the last hyphen, 207. The last
        // name is 36 characters seven times, 252, cut to 248. With the space between them that is
        // 207 + 1 + 248 = 456. The shorter row gives 25 + 1 + 35 = 61.
        QTest::newRow("456 characters") << u"Maria-Magdalena-Alexandra-"_s.repeated(8).chopped(1)
                                        << u"Constantinescu-Vasilescu-Dumitrescu-"_s.repeated(7).left(248);
    }
    void longNameKeepsTheWindow()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        const QString name = first + u' ' + last;
        // Guards the data itself: if a name above is edited, this stops the test before it claims
        // to have covered a length it no longer has.
        QVERIFY(name.size() == 61 || name.size() == 456);
        std::optional<bool> created;
        QObject calls;
        // The client is created before the list is built, so the list can find it by search from
        // its first load on.
        trainerClientCreate(context->api, NewClient{first, last, u"nume.lung@zentrel.example"_s, {}}, &calls,
                            [&](Result<Sent> r) { created = r.has_value(); });
        QTRY_VERIFY(created.has_value());
        QVERIFY(*created);

        test::FakeDestination<ClientDetailInputs> asked(context->navigator);
        TrainerClientsView* list = nullptr;
        auto stack = shownList(list);
        QTRY_VERIFY(list->list().model()->rowCount() > 0);
        // The first 20 characters, "Maria-Magdalena-Alex", are the same in both data rows and are
        // enough to leave a single match, the client just created.
        QTest::keyClicks(list->findChild<QLineEdit*>(u"searchField"_s), first.left(20));
        QTRY_COMPARE(list->list().model()->rowCount(), 1);
        test::settleLayouts();
        QCOMPARE(test::pastTheEdge(*stack), QStringList());
        QTest::mouseClick(list->list().viewport(), Qt::LeftButton, {},
                          list->list().visualRect(list->list().model()->index(0, 0)).center());
        QCOMPARE(asked.asked.size(), 1);
        QCOMPARE(asked.asked.first().clientName, name);

        // The navigator's destination is a recorder here, so the page is built by hand from the
        // inputs it recorded. It goes on the list's own stack, which lets the pop() below return
        // to that same list.
        auto* detail = new ClientDetailView(*context, asked.asked.first());
        stack->push(detail, name);
        QTRY_VERIFY(detail->controller().state().data.has_value());
        test::settleLayouts();
        QCOMPARE(stack->width(), 420);
        // The width alone could still be right while the content demands more. The minimum size
        // hint shows whether the page would push the window wider than 420 px at its next layout.
        QVERIFY(stack->minimumSizeHint().width() <= 420);
        QCOMPARE(test::pastTheEdge(*stack), QStringList());

        detail->newWorkout();
        ClientWorkoutSheet* sheet = detail->openWorkoutSheet();
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->findChild<WorkoutBuilderView*>());
        auto* builder = sheet->findChild<WorkoutBuilderView*>();
        QTRY_VERIFY(builder->controller().state().phase == LoadPhase::Ready);
        test::settleLayouts();
        QVERIFY(sheet->width() <= 420);
        QCOMPARE(test::pastTheEdge(*sheet), QStringList());
        sheet->reject();
        QTRY_VERIFY(!detail->openWorkoutSheet());

        // Going back is measured too: the list must take the full width of the window again, and
        // the long name must leave no larger minimum behind in the stack.
        stack->pop();
        test::settleLayouts();
        QCOMPARE(stack->width(), 420);
        QCOMPARE(list->width(), 420);
        QVERIFY(stack->minimumSizeHint().width() <= 420);
        QCOMPARE(test::pastTheEdge(*stack), QStringList());
    }

    // The existing-workout rows keep a long title inside the sheet of a 420 px window: it takes
    // two lines and is then elided, and the running workout's "În curs" stays in sight.
    void existingWorkoutRowsKeepTheSheet_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("45 characters") << u"Împins la piept cu gantere pe bancă înclinată"_s;
        // The word has 54 letters and is filled up with "a" to 60. Without a space in it there is
        // no natural place to break. In the next row, 46 characters seven times make 322, cut to
        // 300.
        QTest::newRow("one word of 60 letters") << u"Antrenamentdeforțăpentrupicioareșispatecugantereșibară"_s.leftJustified(60, u'a');
        QTest::newRow("300 characters") << u"Împins la piept cu gantere pe bancă înclinată "_s.repeated(7).left(300);
    }
    void existingWorkoutRowsKeepTheSheet()
    {
        QFETCH(QString, title);
        // The two workouts are made here and given straight to the sheet, so no service data is
        // involved. The second is copied from the first before its id and status change, so both
        // have the title under test and differ in whether they are running.
        Workout running;
        running.id = 1;
        running.title = title;
        running.status = u"IN_PROGRESS"_s;
        running.workoutDate = u"2026-12-20"_s;
        Workout planned = running;
        planned.id = 2;
        planned.status = u"SCHEDULED"_s;
        ClientWorkoutSheet sheet(*context, ClientDetailInputs{201, u"Ioana Marin"_s});
        sheet.resize(420, 600);
        sheet.show();
        sheet.showExistingWorkouts({running, planned});
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        test::settleLayouts();
        QCOMPARE(sheet.width(), 420);
        QCOMPARE(test::pastTheEdge(sheet), QStringList());
        const auto rows = sheet.findChildren<QPushButton*>(u"existingWorkout"_s);
        QCOMPARE(rows.size(), 2);
        QLabel* badge = rows.first()->findChild<QLabel*>(u"inProgressBadge"_s);
        QVERIFY(badge && badge->isVisible());
        // The badge may sit deeper inside the row, so its corner is mapped into the row's
        // coordinates before the rectangles are compared. The width check after it makes sure that
        // the long title has not squeezed the badge below what its text needs.
        QVERIFY(QRect(QPoint(0, 0), rows.first()->size()).contains(QRect(badge->mapTo(rows.first(), QPoint(0, 0)), badge->size())));
        QCOMPARE(badge->width(), badge->sizeHint().width());
        for (QPushButton* row : rows) {
            auto* shown = row->findChild<TwoLineLabel*>(u"workoutTitle"_s);
            QVERIFY(shown);
            const QString text = shown->text();
            QVERIFY2(text.count(u'\n') <= 1, qPrintable(text));
            // A break inside a word adds a line feed, while a break at a space puts it in the
            // space's place. So "ab\ncd" may stand for "abcd" or "ab cd", and both are tried. Each
            // works on a copy, since remove() and replace() change the string they are called on.
            const bool whole = QString(text).remove(u'\n') == title || QString(text).replace(u'\n', u' ') == title;
            QVERIFY2(whole || text.endsWith(u"…"_s), qPrintable(text));
            // What is elided on screen must still be available in full to a screen reader, here
            // through the name of the row's button.
            QCOMPARE(QAccessible::queryAccessibleInterface(row)->text(QAccessible::Name), title);
        }
    }

    // Enter in a set's field ticks that set alone: the tick clicked before, the last focused
    // button of the sheet, is not pressed with it.
    void enterInCoachModeTicksOnlyItsSet()
    {
        ClientDetailView* detail = nullptr;
        auto stack = shownDetail(103, u"Elena Dumitrescu"_s, detail);
        QTRY_VERIFY(detail->controller().state().data.has_value());
        detail->existingWorkout();
        ClientWorkoutSheet* sheet = detail->openWorkoutSheet();
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->findChild<QPushButton*>(u"existingWorkout"_s));
        sheet->findChild<QPushButton*>(u"existingWorkout"_s)->click();
        QTRY_VERIFY(sheet->findChild<WorkoutExecutionView*>());
        auto* execution = sheet->findChild<WorkoutExecutionView*>();
        QTRY_VERIFY(execution->controller().sets().session().has_value());
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        // Two pending sets with fields, one after the other.
        QList<SessionSetRow*> rows;
        QTRY_VERIFY(!(rows = sheet->findChildren<SessionSetRow*>()).isEmpty());
        // findChildren() returns the rows in the order of the object tree. Sorting by their height
        // in the window gives the order a user sees, which the choice of a first and a second set
        // relies on.
        std::ranges::sort(rows, [](auto* a, auto* b) { return a->mapTo(b->window(), QPoint()).y() < b->mapTo(b->window(), QPoint()).y(); });
        SessionSetRow* first = nullptr;
        SessionSetRow* second = nullptr;
        // Takes the first two rows that can still be ticked and have a field for repetitions: the
        // first match fills `first`, the next fills `second`, and the loop ends. Rows already done
        // or without the field are passed over.
        for (SessionSetRow* row : rows) {
            if (!row->tickButton()->isEnabled() || row->repsField()->isHidden())
                continue;
            (first ? second : first) = row;
            if (second)
                break;
        }
        QVERIFY(first && second);
        // The names are kept because a row's widget may be replaced when its set changes. The
        // checks after the tick look the rows up again by name and do not trust the first pointer.
        const QString firstName = first->objectName(), secondName = second->objectName();
        QTest::mouseClick(first->tickButton(), Qt::LeftButton);
        QVERIFY(server->waitForRequests("set_complete"));
        QTRY_VERIFY(!sheet->findChild<SessionSetRow*>(firstName)->repsField()->isVisible());
        // The rest is ended before the second set is used, and the next line waits until that
        // set's field can be seen and clicked.
        context->rest.stop(true);
        QTRY_VERIFY(second->repsField()->isVisible());
        QTest::mouseClick(second->repsField(), Qt::LeftButton);
        QTRY_COMPARE(sheet->focusWidget(), static_cast<QWidget*>(second->repsField()));
        QTest::keyClicks(second->repsField(), u"12"_s);
        QTest::keyClick(second->repsField(), Qt::Key_Return);
        QTRY_COMPARE(server->requests("set_complete").size(), 2);
        // A wrong second press would come as a separate request, so it gets 200 ms to arrive.
        // Pressing the first tick again would undo that set, which the server would record as
        // set_uncomplete.
        QTest::qWait(200);
        QCOMPARE(server->requests("set_uncomplete").size(), 0);
        QCOMPARE(server->requests("set_complete").last().json().value("actual_reps").toInteger(), 12);
        QVERIFY(sheet->findChild<SessionSetRow*>(firstName)->repsField()->isHidden());
        QVERIFY(sheet->findChild<SessionSetRow*>(secondName)->repsField()->isHidden());
        // In a dialog, Return presses the default button. With no button marked as default, the
        // key stays with the field that has the focus.
        for (QPushButton* button : sheet->findChildren<QPushButton*>())
            QVERIFY2(!button->isDefault(), qPrintable(button->objectName()));
    }

    // Every way out of the sheet, from each of its contents, closes it with one reload and no
    // question.
    void workoutSheetCloses_data()
    {
        // An empty closer stands for the Escape key, otherwise it is the object name of the button
        // to click. Coach Mode is reached through the list of existing workouts, so its rows have
        // both flags set.
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("coachMode");
        QTest::addColumn<QString>("closer");
        QTest::newRow("builder, Escape") << false << false << QString();
        QTest::newRow("builder, Anulează") << false << false << u"cancelButton"_s;
        QTest::newRow("existing, Escape") << true << false << QString();
        QTest::newRow("existing, Anulează") << true << false << u"cancelButton"_s;
        QTest::newRow("Coach Mode, Escape") << true << true << QString();
        QTest::newRow("Coach Mode, Înapoi") << true << true << u"backButton"_s;
    }
    void workoutSheetCloses()
    {
        QFETCH(bool, existing);
        QFETCH(bool, coachMode);
        QFETCH(QString, closer);
        ClientDetailView* detail = nullptr;
        auto stack = shownDetail(203, u"Ana-Maria Ștefănescu"_s, detail);
        QTRY_VERIFY(detail->controller().state().data.has_value());
        // The base for the final count. Opening the existing workouts reloads the page by itself,
        // so that request is added in advance, and the wait below lets it arrive before the sheet
        // is closed.
        qsizetype loads = server->requests(u"client_detail"_s).size();
        if (existing) {
            detail->existingWorkout();
            ++loads;
        } else {
            detail->newWorkout();
        }
        ClientWorkoutSheet* sheet = detail->openWorkoutSheet();
        QVERIFY(sheet);
        QTRY_COMPARE(server->requests(u"client_detail"_s).size(), loads);
        if (coachMode) {
            QPushButton* row = sheet->findChild<QPushButton*>(u"existingWorkout"_s);
            QVERIFY(row);
            QTest::keyClick(row, Qt::Key_Space);
            QTRY_VERIFY(sheet->findChild<WorkoutExecutionView*>());
            // The list has to be gone and the session started before the sheet is closed.
            // Otherwise the way out would be tried halfway through the change of content.
            QTRY_VERIFY(!sheet->findChild<ExistingWorkoutsSheet*>());
            QTRY_VERIFY(sheet->findChild<WorkoutExecutionView*>()->controller().sets().session().has_value());
        } else if (!existing) {
            QTRY_VERIFY(sheet->findChild<WorkoutBuilderView*>()->controller().state().phase == LoadPhase::Ready);
        }
        // The Escape key is sent to the widget that has the focus, as a keyboard would do, so the
        // focus must be inside the current content for that row to mean anything.
        QVERIFY(sheet->content()->isAncestorOf(sheet->focusWidget()));
        // The button is looked for inside the present content, as the same name is used by more
        // than one of them. QAbstractButton covers push buttons and tool buttons alike.
        if (closer.isEmpty())
            QTest::keyClick(sheet->focusWidget(), Qt::Key_Escape);
        else
            QTest::mouseClick(sheet->content()->findChild<QAbstractButton*>(closer), Qt::LeftButton);
        QTRY_VERIFY(!detail->openWorkoutSheet());
        QTRY_VERIFY(!openDialog<ClientWorkoutSheet>());
        QTRY_COMPARE(server->requests(u"client_detail"_s).size(), loads + 1);
        QTest::qWait(100);
        QCOMPARE(server->requests(u"client_detail"_s).size(), loads + 1);
        // Nothing was entered in any of these contents, so leaving them must not raise a question.
        // An alert would have been answered silently by the responder and would show up here.
        QCOMPARE(asked, QStringList());
    }

    // The note sheet: blank text cannot be saved; a save closes it and the detail reloads.
    void noteSheetReloads()
    {
        ClientDetailView* detail = nullptr;
        auto stack = shownDetail(201, u"Ioana Marin"_s, detail);
        QTRY_VERIFY(detail->controller().state().data.has_value());
        const qsizetype loads = server->requests(u"client_detail"_s).size();
        detail->addNote();
        auto* sheet = openDialog<AddNoteSheet>();
        QVERIFY(sheet);
        auto* save = sheet->findChild<QPushButton*>(u"saveButton"_s);
        auto* editor = sheet->findChild<QPlainTextEdit*>(u"noteEditor"_s);
        QTRY_COMPARE(QApplication::focusWidget(), editor); // typing goes to the note, not to "Anulează"
        // Spaces and a line feed are text to the editor but blank to the rule, so the button has
        // to stay disabled.
        editor->setPlainText(u"   \n"_s);
        QVERIFY(!save->isEnabled());
        // The line feeds around the note are there to be trimmed and the one between its two
        // sentences to be kept, as the text compared at the end shows.
        editor->setPlainText(u"\nSerie grea azi.\nFără dureri.\n\n"_s);
        QVERIFY(save->isEnabled());
        save->click();
        QTRY_VERIFY(!openDialog<AddNoteSheet>());
        QTRY_COMPARE(server->requests(u"client_detail"_s).size(), loads + 1);
        // The request being counted does not mean its answer is on the page yet, so the label is
        // waited for as well. The first noteContent found must be the note just saved.
        QTRY_COMPARE(detail->findChild<QLabel*>(u"noteContent"_s)->text(), u"Serie grea azi.\nFără dureri."_s);
    }
};

// Creates the application object that initTestCase() casts to QApplication, then runs the slots.
// The .moc file is included after it because the class with Q_OBJECT is defined in this source
// file and not in a header.
QTEST_MAIN(TestClientScreens)
#include "tst_client_screens.moc"
