// What a screen reader gets from the assembled application, in Romanian, with the local web
// service's sample data: the accessibility tree of every screen the navigator opens and of
// every tab, walked through Qt's accessible interfaces (what AT-SPI hands to Orca).
#include "api/language_bundle.h"
#include "app/root_view.h"
#include "app/zentrel_app.h"
#include "clients/clients_inputs.h"
#include "clients/trainer_clients_view.h"
#include "execution/execution_inputs.h"
#include "exercises/exercise_preview_view.h"
#include "exercises/exercises_inputs.h"
#include "free_workout/free_add_exercise_sheet.h"
#include "free_workout/free_workout_inputs.h"
#include "exercises/trainer_exercises_view.h"
#include "home/dashboard_view.h"
#include "journey_driver.h"
#include "notifications/notifications_controller.h"
#include "notifications/notifications_view.h"
#include "partners/partner_rows.h"
#include "partners/partners_inputs.h"
#include "partners/partners_view.h"
#include "planning/planning_inputs.h"
#include "profile/profile_logic.h"
#include "profile/profile_sheets.h"
#include "platform/preference_keys.h"
#include "platform/secret_store.h"
#include "progress/progress_inputs.h"
#include "progress/progress_screens.h"
#include "session/session_column.h"
#include "session/session_views.h"
#include "support/screen_reader.h"
#include "support/server/test_server.h"
#include "support/test_support.h"
#include "ui/accessible_parts.h"
#include "ui/alerts.h"
#include "ui/busy_indicator.h"
#include "ui/navigation_stack.h"
#include "ui/navigator.h"
#include "ui/refresh_button.h"
#include "ui/password_field.h"
#include "ui/sheets.h"
#include "ui/tab_view.h"
#include "ui/theme.h"
#include "ui/workout_list_model.h"
#include "workouts/workouts_inputs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QToolButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

using namespace ztl;
using namespace Qt::StringLiterals;
namespace sample = ztl::test::sample;

namespace {

// One element of a screen's tree as the screen reader gets it.
struct Node {
    QString path;       // class and object names from the screen down
    QString objectName; // of the widget, or of the view a painted row belongs to
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString description;
    QString value;
    QAccessible::State state;
    bool painted = false;     // an item of a view, not a widget
    bool checkable = false;   // the widget is a checkable button
    bool checked = false;
    bool progress = false;    // a busy indicator
    bool insideBorder = false; // under an element read as a window's border (AT-SPI's "frame")
};

// Something the screen reader can say: a letter or a digit, not only an icon font's glyph.
bool speakable(const QString& name)
{
    for (QChar c : name) {
        if (c.isLetterOrNumber() && !(c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF))
            return true;
    }
    return false;
}

// Qt's and the icon table's own English, as it leaks into a name when none was set.
bool english(const QString& name)
{
    static const QRegularExpression words(
        u"\\b(Cancel|Close|Back|Search|Settings|Save|Delete|Edit|Done|Next|Previous|Menu|Loading|Password|"
        "Show|Hide|Add|Remove|Open|Button|Skip|Reset|Yes|No|Filter|Clear|Favorite|Favorites|More|Options|Toggle|"
        "Week|Today|Notifications|Profile|Language|Workout|Exercise|Details)\\b"_s);
    return words.match(name).hasMatch();
}

void collect(QAccessibleInterface* iface, const QString& path, const QString& viewName, QList<Node>& out, int depth = 0,
             bool insideBorder = false)
{
    if (!iface || !iface->isValid() || depth > 60)
        return;
    const QAccessible::State state = iface->state();
    if (state.invisible)
        return;
    Node n;
    QObject* object = iface->object();
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget && !widget->isVisible())
        return;
    n.painted = !object;
    n.objectName = object ? object->objectName() : viewName;
    n.path = path + u" > "_s + (object ? QString::fromLatin1(object->metaObject()->className()) + u'#' + object->objectName()
                                       : u"item"_s);
    n.role = iface->role();
    n.name = iface->text(QAccessible::Name);
    n.description = iface->text(QAccessible::Description);
    n.value = iface->text(QAccessible::Value);
    n.state = state;
    if (auto* b = qobject_cast<QAbstractButton*>(object)) {
        n.checkable = b->isCheckable();
        n.checked = b->isChecked();
    }
    n.progress = qobject_cast<BusyIndicator*>(object) != nullptr;
    n.insideBorder = insideBorder;
    out.append(n);
    const bool view = qobject_cast<QAbstractItemView*>(object) != nullptr;
    // A long list's rows past the first screenfuls say nothing the first ones do not; a painted
    // item is known by the object name of the widget that paints it.
    const int children = view ? std::min(iface->childCount(), 40) : iface->childCount();
    for (int i = 0; i < children; ++i)
        collect(iface->child(i), n.path, n.objectName, out, depth + 1, insideBorder || n.role == QAccessible::Border);
}

// What is wrong with a node for a screen reader in the Romanian interface; empty when nothing.
QString fault(const Node& n)
{
    const bool reached = (n.state.focusable && !n.state.disabled) || n.painted;
    // Header cells of a list repeat the column's title, which a list of one column has none of.
    if (n.painted && (n.role == QAccessible::ColumnHeader || n.role == QAccessible::RowHeader))
        return {};
    if (reached && n.role != QAccessible::ScrollBar && !speakable(n.name))
        return u"no name"_s;
    // A button the keyboard does not reach (a field's own) is still one the screen reader
    // lists: it says what it does.
    if (n.role == QAccessible::Button && !speakable(n.name))
        return u"button without a name"_s;
    // A dialog is a window the screen reader names as the focus enters it.
    if (n.role == QAccessible::Dialog && !speakable(n.name))
        return u"dialog without a name"_s;
    if (n.progress && !speakable(n.name))
        return u"busy indicator says nothing"_s;
    // A page tab reports its choice as selected, a part that opens as expanded, the others as
    // checked.
    const bool stateShown = n.state.selectable   ? bool(n.state.selected) == n.checked
                            : n.state.expandable ? bool(n.state.expanded) == n.checked
                                                 : n.state.checkable && bool(n.state.checked) == n.checked;
    if (n.checkable && !stateShown)
        return u"checkable without its state"_s;
    if (reached && (english(n.name) || english(n.description)))
        return u"English: "_s + n.name + u" / "_s + n.description;
    return {};
}

// A control the screen reader lands on.
bool reached(const Node& n)
{
    return (n.state.focusable && !n.state.disabled) || n.painted;
}

// What is wrong, for a keyboard and a screen reader, with the segmented choices shown under
// `root`: every exclusive group of checkable buttons but a tab bar. Each is a radio group whose
// Tab stop is its chosen segment, and the Right arrow reaches every segment, choosing it. The
// screen's own choice is made again afterwards.
QStringList choiceFaults(QWidget* root, int& found)
{
    std::map<QObject*, QList<QPointer<QAbstractButton>>> groups;
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        if (!b->isCheckable() || !b->isEnabled() || !test::JourneyDriver::seen(b))
            continue;
        QObject* group = b->group() && b->group()->exclusive() ? b->group() : b->autoExclusive() ? b->parent() : nullptr;
        if (group && QAccessible::queryAccessibleInterface(b)->role() != QAccessible::PageTab)
            groups[group].append(b);
    }
    QStringList faults;
    for (auto& [group, segments] : groups) {
        if (segments.size() < 2)
            continue;
        ++found;
        QStringList texts;
        QPointer<QAbstractButton> chosen;
        for (const auto& b : segments) {
            texts.append(b->text());
            if (b->isChecked())
                chosen = b;
        }
        const QString name = texts.join(u'/');
        for (const auto& b : segments) {
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(b);
            if (read->role() != QAccessible::RadioButton)
                faults.append(name + u": "_s + b->text() + u" reads as role "_s + QString::number(read->role(), 16));
            if (bool(read->state().checked) != b->isChecked())
                faults.append(name + u": "_s + b->text() + u" without its checked state"_s);
            const bool stop = (b->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
            if (stop != (b == (chosen ? chosen.data() : segments.first().data())))
                faults.append(name + u": Tab "_s + (stop ? u"stops at "_s : u"misses "_s) + b->text());
        }
        QPointer<QAbstractButton> start = chosen ? chosen : segments.first();
        start->setFocus(Qt::TabFocusReason);
        QList<QAbstractButton*> seen{start.data()};
        for (qsizetype k = 0; k < segments.size() && start; ++k) {
            QPointer<QWidget> on = start->window()->focusWidget();
            if (!on)
                break;
            QTest::keyClick(on, Qt::Key_Right);
            auto* now = on ? qobject_cast<QAbstractButton*>(on->window()->focusWidget()) : nullptr;
            if (!now || !segments.contains(now))
                continue;
            if (!seen.contains(now))
                seen.append(now);
            if (!now->isChecked())
                faults.append(name + u": the arrow reaches "_s + now->text() + u" without choosing it"_s);
        }
        if (seen.size() < segments.size())
            faults.append(name + u": the arrows reach "_s + QString::number(seen.size()) + u" of "_s
                          + QString::number(segments.size()));
        if (chosen && !chosen->isChecked())
            chosen->click();
        test::settleLayouts();
    }
    return faults;
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

    std::unique_ptr<test::AssembledApp> m_run;
    std::map<QString, QList<Node>> m_screens; // in the order they were walked
    QStringList m_order;
    std::map<QString, QStringList> m_choiceFaults;
    std::map<QString, int> m_choices; // segmented choices seen on each screen
    // Where the keyboard went as the screen reader heard it, after each kind of close.
    std::map<QString, QString> m_focusAfter;
    qsizetype m_shownAt = 0; // the events heard before the window showed
    QStringList m_restHeard; // the rest cover's name changes: +15s
    // What the reader got as a tick started a rest: the notifications, the cover's name and
    // what the button the keyboard landed on said.
    struct {
        QStringList announced;
        QString coverName;
        QString landedOn;
        QString landedSays;
    } m_restStart;
    std::map<QString, QStringList> m_heard; // what was announced after each action, by its name
    std::map<QString, QStringList> m_withFocus; // of which what came with the focus
    // What the reader got as a person typed in the clients' search.
    struct {
        QStringList announced;
        QStringList fromTheList; // the list's own events of focus, selection and state
        bool kept = false;       // the field kept the keyboard
        bool enteredOnRow = false; // the list, entered after the search, said a row
        QString clearNamed;
    } m_clientsSearch;
    std::map<QString, QString> m_orderFaults; // by tab: how Shift+Tab strays from Tab's way back
    // What the keyboard's entry into a session's second exercise said, and its next control.
    struct {
        QString exercise;
        QStringList into;
        QStringList next;
        QString leftBehind; // the entered control's description once the keyboard left it
    } m_exerciseEntered;

    test::JourneyDriver& d() const { return *m_run->driver; }

    TabView* tabs() const { return d().tabs(); }

    // Waits for what a screen loads: no busy indicator left on it, and then neither a new
    // request nor a new widget for a quarter of a second (a section that loads on its own
    // shows no indicator); a while at most.
    void settle(QWidget* screen)
    {
        QTest::qWait(50);
        (void)QTest::qWaitFor([screen] {
            for (auto* b : screen->findChildren<BusyIndicator*>()) {
                if (b->isVisible())
                    return false;
            }
            return true;
        }, 5000);
        QDeadlineTimer deadline(5000);
        auto seen = std::pair(m_run->server->requests().size(), screen->findChildren<QWidget*>().size());
        while (!deadline.hasExpired()) {
            QTest::qWait(250);
            const auto now = std::pair(m_run->server->requests().size(), screen->findChildren<QWidget*>().size());
            if (now == seen)
                break;
            seen = now;
        }
        test::settleLayouts();
    }

    void walk(const QString& screen, QWidget* root)
    {
        QVERIFY2(root, qPrintable(screen));
        settle(root);
        QList<Node> nodes;
        collect(QAccessible::queryAccessibleInterface(root), QString::fromLatin1(root->metaObject()->className()), {},
                nodes);
        QVERIFY2(!nodes.isEmpty(), qPrintable(screen + u": nothing shown"_s));
        if (qEnvironmentVariableIsSet("ZTL_A11Y_DUMP")) {
            for (const Node& n : nodes)
                qInfo().noquote() << screen << "|" << n.path.section(u" > "_s, -2) << "|" << n.role << "|" << n.name << "|"
                                  << n.description << "|" << (n.state.focusable ? "focusable" : "") << fault(n);
        }
        if (!m_screens.contains(screen))
            m_order.append(screen);
        m_screens[screen] += nodes;
        m_choiceFaults[screen] += choiceFaults(root, m_choices[screen]);
    }

    // What is wrong with where the keyboard went as the screen reader heard it: on nothing, on
    // a hidden widget, on the scaling host's view or elsewhere than on `expected` (when given).
    QString focusFault(QWidget* expected = nullptr) const
    {
        QObject* heard = test::lastFocusHeard();
        auto* w = qobject_cast<QWidget*>(heard);
        if (!w)
            return u"on nothing"_s;
        const QString where = QString::fromLatin1(w->metaObject()->className()) + u'#' + w->objectName();
        if (!w->isVisible())
            return u"on the hidden "_s + where;
        if (qobject_cast<QGraphicsView*>(w))
            return u"on the window's view"_s;
        if (expected && w != expected)
            return u"on "_s + where;
        if (QWidget* f = d().focus(); f != w)
            return u"heard on "_s + where + u", held by "_s + (f ? f->objectName() : u"nothing"_s);
        return {};
    }

    void walkTabs(const QString& prefix)
    {
        walk(prefix + u" tab bar"_s, d().content());
        for (int i = 0; i < tabs()->count(); ++i) {
            tabs()->setCurrentIndex(i);
            walk(prefix + u" tab: "_s + tabs()->tabButton(i)->text(), tabs()->widget(i));
        }
    }

    // Opens a destination from the current tab: walks the sheet it opened or the screen it
    // pushed, then closes it again.
    void walkDestination(const QString& screen, const std::function<void(QWidget& opener)>& open,
                         const std::function<void(QWidget* shown)>& inside = {})
    {
        QWidget* opener = tabs()->widget(tabs()->currentIndex());
        auto* stack = qobject_cast<NavigationStack*>(opener);
        if (!stack)
            stack = opener->findChild<NavigationStack*>();
        QVERIFY2(stack, qPrintable(screen));
        const int depth = stack->depth();
        open(*stack->top());
        QWidget* shown = nullptr;
        QTRY_VERIFY2_WITH_TIMEOUT((shown = test::JourneyDriver::sheet()) || stack->depth() > depth, qPrintable(screen), 8000);
        // A pushed screen is read with the bar above it (its back and trailing buttons).
        walk(screen, shown ? shown : stack);
        if (!shown)
            shown = stack->top();
        if (inside)
            inside(shown);
        if (QDialog* sheet = test::JourneyDriver::sheet()) {
            sheet->reject();
            QTRY_VERIFY_WITH_TIMEOUT(!test::JourneyDriver::sheet(), 5000);
        }
        while (stack->depth() > depth)
            stack->pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    Navigator& navigator() { return m_run->app->context().navigator; }

    // The first row of `is` (not a section's title) becomes the current one.
    static void makeFirstRowCurrent(QListView& rows, const std::function<bool(const QModelIndex&)>& is)
    {
        for (int r = 0; r < rows.model()->rowCount(); ++r) {
            if (is(rows.model()->index(r, 0))) {
                rows.setCurrentIndex(rows.model()->index(r, 0));
                return;
            }
        }
    }

    void walkDestinations(const QString& prefix)
    {
        Navigator& n = navigator();
        Workout workout;
        workout.id = 501;
        workout.title = u"Piept + Triceps"_s;
        walkDestination(prefix + u"workout detail"_s, [&](QWidget& o) { n.open(o, WorkoutDetailInputs{workout}); });
        walkDestination(prefix + u"workouts list"_s, [&](QWidget& o) { n.open(o, WorkoutsListInputs{}); },
                        [&](QWidget* shown) {
            // A current row shows its buttons (a solo user's).
            auto* rows = shown->findChild<QListView*>(u"workoutsList"_s);
            QVERIFY(rows);
            QTRY_VERIFY_WITH_TIMEOUT(rows->model()->rowCount() > 1, 8000);
            makeFirstRowCurrent(*rows, [](const QModelIndex& i) { return WorkoutListModel::workoutAt(i).has_value(); });
            walk(prefix + u"workouts list"_s, shown);
        });
        walkDestination(prefix + u"client detail"_s, [&](QWidget& o) { n.open(o, ClientDetailInputs{201, u"Ana"_s}); });
        // A client without an e-mail, whose header shows a dash in its place.
        walkDestination(prefix + u"client detail, no e-mail"_s, [&](QWidget& o) { n.open(o, ClientDetailInputs{203, u"Ana-Maria"_s}); });
        walkDestination(prefix + u"builder"_s, [&](QWidget& o) { n.open(o, BuilderInputs{}); });
        walkDestination(prefix + u"builder, editing"_s, [&](QWidget& o) {
            BuilderInputs in;
            in.editWorkoutID = 501;
            in.clientID = 201;
            n.open(o, in);
        });
        if (prefix.startsWith(u"trainer"_s))
            walkDestination(prefix + u"Coach Mode"_s, [&](QWidget& o) {
            n.open(o, ExecutionInputs{501, u"Piept + Triceps"_s, 201, u"Ana"_s});
        }, [&](QWidget* shown) {
            hearExerciseEntered(shown);
            // The rest that follows a ticked set.
            QAbstractButton* tick = nullptr;
            for (auto* b : shown->findChildren<QAbstractButton*>()) {
                if (!tick && b->isVisible() && b->accessibleName().startsWith(u"Bifează seria"_s))
                    tick = b;
            }
            QVERIFY(tick);
            // The window in front, as the desktop has it: the keyboard's moves are heard there.
            QWidget* front = desktopWindowOf(tick);
            front->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(front));
            const qsizetype heardBefore = test::heardEvents().size();
            test::JourneyDriver::clickOn(tick);
            QTRY_VERIFY_WITH_TIMEOUT(d().button(u"Sari peste"_s), 8000);
            QTest::qWait(50);
            m_restStart.announced = test::announcements(heardBefore);
            for (qsizetype i = heardBefore; i < test::heardEvents().size(); ++i) {
                const test::HeardEvent& e = test::heardEvents().at(i);
                if (e.type == QAccessible::Focus && e.object) {
                    m_restStart.landedOn = e.object->objectName();
                    m_restStart.landedSays = e.name + u" / "_s + e.description;
                    if (auto* w = qobject_cast<QWidget*>(e.object); w && w->parentWidget())
                        m_restStart.coverName = QAccessible::queryAccessibleInterface(w->parentWidget())->text(QAccessible::Name);
                }
            }
            walk(prefix + u"Coach Mode, rest"_s, test::JourneyDriver::sheet() ? test::JourneyDriver::sheet() : shown);
            QVERIFY(d().click(u"+15s"_s));
            for (qsizetype i = heardBefore; i < test::heardEvents().size(); ++i) {
                const test::HeardEvent& e = test::heardEvents().at(i);
                if (e.type == QAccessible::NameChanged && e.object && e.object->objectName() == u"restCover"_s)
                    m_restHeard.append(e.name);
            }
            QVERIFY(d().click(u"Sari peste"_s));
            QVERIFY(d().click(u"Termină antrenamentul"_s));
            QTRY_VERIFY_WITH_TIMEOUT(d().label(u"Antrenament finalizat!"_s), 8000);
            walk(prefix + u"Coach Mode, summary"_s, shown);
        });
        walkDestination(prefix + u"free workout"_s, [&](QWidget& o) { n.open(o, FreeWorkoutInputs{}); });
        ExercisePickerInputs picker;
        for (const auto& [id, name, muscle] : {std::tuple{9001, u"Împins la piept"_s, u"CHEST"_s},
                                               std::tuple{9002, u"Fandări"_s, u"LEGS"_s}}) {
            LibraryExercise e;
            e.id = id;
            e.name = name;
            e.muscleGroup = muscle;
            e.isBase = 1;
            picker.exercises.append(e);
        }
        walkDestination(prefix + u"exercise picker"_s, [&](QWidget& o) { n.open(o, picker); },
                        [&](QWidget* shown) {
            // A search shows the rows, the first of them current.
            auto* search = shown->findChild<QLineEdit*>(u"pickerSearch"_s);
            QVERIFY(search);
            search->setText(u"a"_s);
            QListView* rows = nullptr;
            // The one shown: each tab the picker has shown keeps a list of its own.
            const auto shownList = [shown] {
                for (auto* list : shown->findChildren<QListView*>(u"exerciseList"_s)) {
                    if (list->isVisible())
                        return list;
                }
                return static_cast<QListView*>(nullptr);
            };
            QTRY_VERIFY_WITH_TIMEOUT((rows = shownList()) && rows->model()->rowCount() > 1, 8000);
            makeFirstRowCurrent(*rows, [&](const QModelIndex& i) { return bool(rows->model()->flags(i) & Qt::ItemIsSelectable); });
            walk(prefix + u"exercise picker, results"_s, shown);
        });
        walkDestination(prefix + u"exercise form"_s, [&](QWidget& o) { n.open(o, CustomExerciseFormInputs{}); });
        walkDestination(prefix + u"duplicate"_s, [&](QWidget& o) { n.open(o, DuplicateWorkoutInputs{workout}); });
        walkDestination(prefix + u"partners"_s, [&](QWidget& o) { n.open(o, PartnersInputs{}); });
        walkDestination(prefix + u"shared hub"_s, [&](QWidget& o) { n.open(o, SharedHubInputs{}); });
        walkDestination(prefix + u"share with a partner"_s, [&](QWidget& o) { n.open(o, SharePartnerInputs{501}); });
        walkDestination(prefix + u"measurement form"_s, [&](QWidget& o) { n.open(o, MeasurementFormSheetInputs{}); });
    }

    int tabNamed(const QString& text) const
    {
        for (int i = 0; i < tabs()->count(); ++i) {
            if (tabs()->tabButton(i)->text() == text)
                return i;
        }
        return -1;
    }

    // What the trainer's tabs open themselves: a new client's sheet, the exercises tab's own
    // exercises, and a client's new workout (the builder as the content of the client's sheet).
    void walkTrainerSheets()
    {
        tabs()->setCurrentIndex(tabNamed(u"Clienți"_s));
        QVERIFY(d().click(u"Client nou"_s));
        QDialog* sheet = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(sheet = test::JourneyDriver::sheet(), 5000);
        walk(u"trainer: new client"_s, sheet);
        sheet->reject();
        QTRY_VERIFY_WITH_TIMEOUT(!test::JourneyDriver::sheet(), 5000);

        const int exercises = tabNamed(u"Exerciții"_s);
        tabs()->setCurrentIndex(exercises);
        QVERIFY(d().click(u"Exercițiile antrenorului"_s));
        walk(u"trainer tab: Exerciții, own"_s, tabs()->widget(exercises));
        QVERIFY(d().click(u"Exercițiile aplicației"_s));

        tabs()->setCurrentIndex(tabNamed(u"Clienți"_s));
        walkDestination(u"trainer: client detail, new workout"_s,
                        [&](QWidget& o) { navigator().open(o, ClientDetailInputs{201, u"Ana"_s}); }, [&](QWidget*) {
            QTRY_VERIFY_WITH_TIMEOUT(d().button(u"Antrenament"_s), 8000);
            QVERIFY(d().click(u"Antrenament"_s));
            QVERIFY(d().chooseFromMenu(u"Antrenament nou"_s, false));
            QDialog* builder = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((builder = test::JourneyDriver::sheet()) && builder->findChild<QLineEdit*>(u"titleField"_s), 8000);
            walk(u"trainer: client's new workout"_s, builder);
        });
    }

    // In a session: Tab from the first exercise's last set into the next exercise's sets, then
    // on to that set's next control, as the screen reader hears them.
    void hearExerciseEntered(QWidget* shown)
    {
        auto* column = shown->findChild<SessionColumn*>();
        QVERIFY(column);
        QList<SessionSetRow*> rows = column->findChildren<SessionSetRow*>();
        std::ranges::sort(rows, [](SessionSetRow* a, SessionSetRow* b) { return a->y() < b->y(); });
        QVERIFY(!rows.isEmpty());
        const qint64 first = rows.first()->exercise().id;
        SessionSetRow* last = nullptr;
        for (SessionSetRow* row : rows) {
            if (row->exercise().id == first)
                last = row;
        }
        activate(shown);
        last->tickButton()->setFocus(Qt::TabFocusReason);
        // Tab by Tab, past what lies between the cards, into the next exercise's first set.
        qsizetype from = 0;
        SessionSetRow* entered = nullptr;
        for (int i = 0; i < 8 && !entered; ++i) {
            from = test::heardEvents().size();
            d().key(Qt::Key_Tab);
            for (auto* w = d().focus(); w && !entered; w = w->parentWidget()) {
                if (auto* row = qobject_cast<SessionSetRow*>(w); row && row->exercise().id != first)
                    entered = row;
            }
        }
        QVERIFY2(entered, qPrintable(d().focus() ? d().focus()->objectName() : u"nothing"_s));
        m_exerciseEntered.exercise = exerciseName(entered->exercise());
        m_exerciseEntered.into = test::saidWithFocus(from);
        QWidget* into = d().focus();
        from = test::heardEvents().size();
        d().key(Qt::Key_Tab);
        QCOMPARE(d().focus()->parentWidget(), entered);
        m_exerciseEntered.next = test::saidWithFocus(from);
        m_exerciseEntered.leftBehind = into->accessibleDescription();
    }

    // Each tab's controls walked by Tab from its entry in the bar back to the bar, then by
    // Shift+Tab: the second walk is the first one backwards. Kept as a fault by the tab's name.
    void walkTabOrders(const QString& prefix)
    {
        // At the design width, the tabs in the bar below the screens.
        QWidget* window = m_run->app->window();
        const QSize was = window->size();
        window->resize(420, 860);
        test::settleLayouts();
        const auto restore = qScopeGuard([&] {
            window->resize(was);
            test::settleLayouts();
        });
        for (int i = 0; i < tabs()->count(); ++i) {
            // Chosen by its key, from the entry of the tab before.
            activate(tabs());
            tabs()->tabButton(tabs()->currentIndex())->setFocus(Qt::TabFocusReason);
            d().key(Qt::Key(Qt::Key_1 + i), Qt::ControlModifier);
            QCOMPARE(tabs()->currentIndex(), i);
            QWidget* tab = tabs()->widget(i);
            settle(tab);
            QToolButton* entry = tabs()->tabButton(i);
            const auto walk = [&](Qt::Key key) {
                QStringList seen;
                entry->setFocus(Qt::TabFocusReason);
                for (int k = 0; k < 120; ++k) {
                    // As a keyboard sends it: Shift+Tab is Backtab with Shift held.
                    d().key(key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                    QWidget* on = d().focus();
                    if (!on || on == entry || !tab->isAncestorOf(on))
                        break;
                    seen.append(QString::fromLatin1(on->metaObject()->className()) + u'#' + on->objectName() + u' '
                                + QAccessible::queryAccessibleInterface(on)->text(QAccessible::Name));
                }
                return seen;
            };
            const QStringList forth = walk(Qt::Key_Tab);
            QStringList back = walk(Qt::Key_Backtab);
            std::ranges::reverse(back);
            const QString name = prefix + tabs()->tabButton(i)->text();
            m_orderFaults[name] = forth == back ? QString()
                                                : u"Tab: "_s + forth.join(u" > "_s) + u"\nShift+Tab, reversed: "_s + back.join(u" > "_s);
            if (forth.isEmpty())
                m_orderFaults[name] = u"no control reached"_s;
        }
    }

    // The screens the home's key-figure tiles open, each pressed as a screen reader presses it.
    void walkHomeTiles()
    {
        tabs()->setCurrentIndex(0);
        QWidget* home = tabs()->widget(0);
        for (const char* tile : {"weightTile", "workoutsTile", "volumeTile", "kcalTile"}) {
            QWidget* card = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((card = home->findChild<QWidget*>(QString::fromLatin1(tile))) && card->isVisible(), 8000);
            auto* stack = home->findChild<NavigationStack*>();
            QVERIFY(stack);
            const int depth = stack->depth();
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(card);
            QVERIFY2(read->actionInterface(), tile);
            read->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            QTRY_VERIFY2_WITH_TIMEOUT(stack->depth() > depth, tile, 8000);
            walk(u"personal: "_s + QString::fromLatin1(tile) + u" screen"_s, stack);
            while (stack->depth() > depth)
                stack->pop();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // The sign-in's language menu, opened from its button by the keyboard and closed with
    // Escape: the keyboard is back on the button.
    void closeMenuByEscape()
    {
        auto* button = d().content()->findChild<QAbstractButton*>(u"languageMenu"_s);
        QVERIFY(button);
        button->setFocus(Qt::TabFocusReason);
        d().key(Qt::Key_Space);
        QMenu* menu = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((menu = d().content()->findChild<QMenu*>(u"languageChoices"_s)) && menu->isVisible(), 3000);
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
        QTest::qWait(50);
        m_focusAfter[u"menu"_s] = focusFault(button);
    }

    // In the exercise picker on top: the row of `name`, taken by a click.
    void pickExercise(const QString& name)
    {
        QTRY_VERIFY_WITH_TIMEOUT(d().sheet() && d().sheet()->windowTitle() == u"Alege exercițiu"_s, 8000);
        d().type(name);
        QListView* list = nullptr;
        QModelIndex row;
        (void)QTest::qWaitFor([&] {
            for (auto* v : d().sheet()->findChildren<QListView*>(u"exerciseList"_s)) {
                for (int r = 0; v->isVisible() && r < v->model()->rowCount(); ++r) {
                    if (v->model()->index(r, 0).data().toString() == name) {
                        list = v;
                        row = v->model()->index(r, 0);
                        return true;
                    }
                }
            }
            return false;
        }, 8000);
        QVERIFY2(list, qPrintable(name));
        list->scrollTo(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
    }

    // Ticks the first open set of the screen on top and skips its rest.
    void tickOneSet()
    {
        QAbstractButton* tick = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(tick = d().button(u"Bifează seria"_s, true), 8000);
        test::JourneyDriver::clickOn(tick);
        if (QTest::qWaitFor([&] { return d().button(u"Sari peste"_s) != nullptr; }, 3000))
            QVERIFY(d().click(u"Sari peste"_s));
    }

    // On the free workout's start: a free workout of one exercise begun, one of its sets ticked.
    void startFreeWorkoutWithOneSet()
    {
        QVERIFY(d().click(u"ÎNCEPE ANTRENAMENTUL LIBER"_s));
        pickExercise(u"Împins la piept"_s);
        QTRY_VERIFY_WITH_TIMEOUT(d().sheet() && d().sheet()->windowTitle() == u"Adaugă exercițiu"_s, 8000);
        QVERIFY(d().click(u"ADAUGĂ ȘI EXECUTĂ"_s));
        QTRY_VERIFY_WITH_TIMEOUT(!d().sheet(), 8000);
        tickOneSet();
    }

    // From a client's page, a new workout saved in the builder runs at once in Coach Mode, in
    // the builder's place: what is said as its session starts is kept. Then it is finished.
    void saveIntoCoachMode()
    {
        walkDestination(u"trainer: client detail, a new workout"_s,
                        [&](QWidget& o) { navigator().open(o, ClientDetailInputs{201, u"Ana"_s}); }, [&](QWidget*) {
            QVERIFY(d().click(u"Antrenament"_s));
            QVERIFY(d().chooseFromMenu(u"Antrenament nou"_s, false));
            QDialog* sheet = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((sheet = test::JourneyDriver::sheet()) && sheet->findChild<QLineEdit*>(u"titleField"_s), 8000);
            QVERIFY(d().click(u"ALEGE EXERCIȚIUL"_s));
            pickExercise(u"Împins la piept"_s);
            QTRY_VERIFY_WITH_TIMEOUT(test::JourneyDriver::sheet() == sheet && d().button(u"Salvează"_s)
                                         && d().button(u"Salvează"_s)->isEnabled(), 8000);
            // The window manager makes the sheet active, as offscreen does not.
            sheet->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(sheet));
            const qsizetype from = test::heardEvents().size();
            QVERIFY(d().click(u"Salvează"_s));
            QTRY_VERIFY_WITH_TIMEOUT(d().button(u"Bifează seria"_s, true), 8000);
            QTest::qWait(100);
            m_withFocus[u"builder's save"_s] = test::saidWithFocus(from);
            m_heard[u"builder's save"_s] = test::announcements(from).mid(0, 1);
            tickOneSet();
            QVERIFY(d().click(u"Termină antrenamentul"_s));
            QTRY_VERIFY_WITH_TIMEOUT(d().label(u"Antrenament finalizat!"_s), 8000);
            QVERIFY(d().click(u"Gata"_s));
            QTRY_VERIFY_WITH_TIMEOUT(!test::JourneyDriver::sheet(), 8000);
        });
    }

    // Types into the clients' search as a person does, and keeps what the screen reader got
    // until the count was said; the search is emptied again.
    void typeInClientsSearch()
    {
        tabs()->setCurrentIndex(tabNamed(u"Clienți"_s));
        QWidget* tab = tabs()->widget(tabs()->currentIndex());
        QLineEdit* search = nullptr;
        QListView* list = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((search = tab->findChild<QLineEdit*>(u"searchField"_s)) && search->isVisible()
                                     && (list = tab->findChild<QListView*>(u"clientsList"_s)) && list->isVisible()
                                     && list->model()->rowCount() > 0, 8000);
        activate(search);
        search->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(search->hasFocus());
        const qsizetype from = test::heardEvents().size();
        d().type(u"an"_s);
        static const QRegularExpression count(u"^(\\d+ clienți|1 client|Nicio potrivire|\\d+ din \\d+ clienți.*)$"_s);
        (void)QTest::qWaitFor([&] { return !test::announcements(from).filter(count).isEmpty(); }, 5000);
        QTest::qWait(300);
        m_clientsSearch.announced = test::announcements(from);
        m_clientsSearch.kept = search->hasFocus();
        for (qsizetype i = from; i < test::heardEvents().size(); ++i) {
            const test::HeardEvent& e = test::heardEvents().at(i);
            if (e.object != list)
                continue;
            if (e.type == QAccessible::Focus || e.type == QAccessible::Selection || e.type == QAccessible::SelectionAdd
                || e.type == QAccessible::SelectionRemove || e.type == QAccessible::SelectionWithin
                || e.type == QAccessible::StateChanged || e.type == QAccessible::ActiveDescendantChanged)
                m_clientsSearch.fromTheList.append(QString::number(e.type, 16) + u" child "_s + QString::number(e.child));
        }
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(list);
        for (int i = 0; i < read->childCount(); ++i) {
            if (read->child(i)->state().focused)
                m_clientsSearch.fromTheList.append(u"focused row "_s + read->child(i)->text(QAccessible::Name));
        }
        // Entered by the keyboard after the search, the list is on a row and says it.
        const qsizetype entering = test::heardEvents().size();
        list->setFocus(Qt::TabFocusReason);
        (void)QTest::qWaitFor([&] {
            for (qsizetype i = entering; i < test::heardEvents().size(); ++i) {
                const test::HeardEvent& e = test::heardEvents().at(i);
                if (e.object == list && e.type == QAccessible::Focus && e.child >= 0)
                    return m_clientsSearch.enteredOnRow = true;
            }
            return false;
        }, 3000);
        search->setFocus(Qt::TabFocusReason);
        if (auto* clear = tab->findChild<QToolButton*>(u"clearSearchButton"_s); clear && clear->isVisible()) {
            m_clientsSearch.clearNamed = QAccessible::queryAccessibleInterface(clear)->text(QAccessible::Name);
            clear->click();
        }
        search->clear();
        QTRY_VERIFY_WITH_TIMEOUT(list->model()->rowCount() > 0, 8000);
    }

    // The window manager gives the window its activation, as offscreen does not by itself: the
    // keyboard's moves are heard only in an active window.
    static void activate(QWidget* inside)
    {
        QWidget* window = desktopWindowOf(inside);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    // The profile's feedback sheet, opened from its button by the keyboard and closed with
    // Escape: the keyboard is back on the button.
    void closeSheetByEscape()
    {
        tabs()->setCurrentIndex(tabs()->count() - 1);
        QAbstractButton* button = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((button = tabs()->widget(tabs()->currentIndex())->findChild<QAbstractButton*>(u"feedbackButton"_s))
                                     && button->isVisible(), 8000);
        test::JourneyDriver::reveal(button);
        button->setFocus(Qt::TabFocusReason);
        d().key(Qt::Key_Space);
        QDialog* sheet = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(sheet = test::JourneyDriver::sheet(), 3000);
        QTest::keyClick(sheet, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!test::JourneyDriver::sheet(), 3000);
        // The window manager gives the window back its activation, as offscreen does not.
        QWidget* window = desktopWindowOf(button);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::qWait(100);
        m_focusAfter[u"sheet"_s] = focusFault(button);
    }

    // The notifications tab chosen: its view, its list and the list's rows (null without).
    struct NotificationsShown {
        NotificationsView* view = nullptr;
        QListView* list = nullptr;
        notifications::NotificationsModel* rows = nullptr;
    };
    NotificationsShown showNotifications()
    {
        for (int i = 0; i < tabs()->count(); ++i) {
            if (auto* view = tabs()->widget(i)->findChild<NotificationsView*>()) {
                tabs()->setCurrentIndex(i);
                return {view, view->list(), qobject_cast<notifications::NotificationsModel*>(view->list()->model())};
            }
        }
        return {};
    }

    void launch()
    {
        m_run->start();
        m_run->app->window()->resize(1280, 900);
        m_run->waitPastSplash();
        QVERIFY(QTest::qWaitForWindowActive(m_run->app->window()));
        QTest::qWait(50);
        m_shownAt = test::heardEvents().size();
    }

    const QList<Node>& screen(const QString& name) const
    {
        static const QList<Node> none;
        const auto it = m_screens.find(name);
        return it == m_screens.end() ? none : it->second;
    }

private slots:
    void initTestCase()
    {
        Theme::applyTo(*qApp);
        LanguageBundle::install();
        // As with a reader running before the application: interfaces made as screens are built.
        test::startScreenReader();
        m_run = std::make_unique<test::AssembledApp>();
        // A workout is finished with sets left, for its summary; every other question is
        // turned down: the walk only looks.
        test::answerAlertsAsAPerson();
        launch();

        QTRY_COMPARE_WITH_TIMEOUT(d().content()->objectName(), u"LoginView"_s, 8000);
        walk(u"sign-in"_s, d().content());
        closeMenuByEscape();
        QVERIFY(d().click(u"Nu ai cont? Creează unul"_s));
        walk(u"registration"_s, d().content());
        // The gender's choice shows for an account of one's own.
        QVERIFY(d().click(u"Fitness Solo"_s));
        walk(u"registration, solo"_s, d().content());
        QVERIFY(d().click(u"Închide"_s));

        auto* email = d().content()->findChild<QLineEdit*>(u"email"_s);
        QTRY_VERIFY(email && email->isVisible());
        email->setFocus();
        d().type(QString::fromUtf8(sample::trainer.email));
        d().key(Qt::Key_Tab);
        // A refused sign-in first, then the eye pressed twice, then the right password.
        d().type(u"nu-e-parola"_s);
        qsizetype from = test::heardEvents().size();
        d().key(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(d().label(u"Email sau parolă incorectă."_s), 8000);
        QTest::qWait(50);
        m_heard[u"refused sign-in"_s] = test::announcements(from);
        auto* password = d().content()->findChild<PasswordFieldWithToggle*>();
        QVERIFY(password);
        password->toggleButton()->setFocus(Qt::TabFocusReason);
        from = test::heardEvents().size();
        d().key(Qt::Key_Space);
        d().key(Qt::Key_Space);
        m_heard[u"the eye"_s] = test::announcements(from);
        password->lineEdit()->clear();
        password->lineEdit()->setFocus(Qt::TabFocusReason);
        d().type(QString::fromUtf8(sample::trainer.password));
        d().key(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(d().content()->objectName(), u"MainTabView"_s, 8000);
        walkTabs(u"trainer"_s);
        walkDestinations(u"trainer: "_s);
        saveIntoCoachMode();
        walkTabOrders(u"trainer, after Coach Mode: "_s);
        walkTrainerSheets();
        typeInClientsSearch();

        closeSheetByEscape();
        tabs()->setCurrentIndex(0);
        QVERIFY(d().click(u"Antrenamente"_s));
        from = test::heardEvents().size();
        QVERIFY(d().click(u"Mod personal"_s));
        QTRY_VERIFY_WITH_TIMEOUT(d().content()->findChild<TabView*>(u"clientTabs"_s), 8000);
        QTest::qWait(100);
        m_focusAfter[u"mode switch"_s] = focusFault();
        m_withFocus[u"mode switch"_s] = test::saidWithFocus(from);
        m_heard[u"mode switch"_s] = test::announcements(from) + m_withFocus[u"mode switch"_s];
        walkTabs(u"personal"_s);
        walkTabOrders(u"personal: "_s);
        walkDestinations(u"personal: "_s);
        walkHomeTiles();
    }

    void cleanupTestCase()
    {
        m_run.reset();
        Alerts::setResponder({});
    }

    // Every element a screen reader can land on says what it is, in Romanian, with its state.
    void everyScreenReadsWhole_data()
    {
        QTest::addColumn<QString>("screen");
        for (const QString& s : m_order)
            QTest::newRow(qPrintable(s)) << s;
    }

    void everyScreenReadsWhole()
    {
        QFETCH(QString, screen);
        QStringList faults;
        for (const Node& n : this->screen(screen)) {
            if (const QString f = fault(n); !f.isEmpty())
                faults.append(f + u": "_s + n.path + u" (role "_s + QString::number(n.role, 16) + u')');
        }
        QVERIFY2(faults.isEmpty(), qPrintable(u"\n"_s + faults.join(u'\n')));
    }

    // No control sits inside an element read as a window's border: the screen reader takes it
    // for a window never active, and drops the focus of all it holds.
    void noControlInsideABorder_data()
    {
        QTest::addColumn<QString>("screen");
        for (const QString& s : m_order)
            QTest::newRow(qPrintable(s)) << s;
    }

    void noControlInsideABorder()
    {
        QFETCH(QString, screen);
        QStringList faults;
        for (const Node& n : this->screen(screen)) {
            if (reached(n) && n.insideBorder)
                faults.append(n.path);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(u"\n"_s + faults.join(u'\n')));
    }

    // Every segmented choice is a radio group the keys walk whole, entered at its choice; the
    // screens that show one have it found.
    void segmentedChoicesByKeys_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("hasChoice");
        const QStringList withChoice{u"registration"_s, u"registration, solo"_s, u"trainer tab: Clienți"_s,
                                     u"trainer tab: Exerciții"_s, u"trainer tab: Notificări"_s,
                                     u"trainer: exercise picker"_s, u"personal tab: Progres"_s,
                                     u"personal tab: Notificări"_s};
        for (const QString& s : m_order)
            QTest::newRow(qPrintable(s)) << s << withChoice.contains(s);
    }

    void segmentedChoicesByKeys()
    {
        QFETCH(QString, screen);
        QFETCH(bool, hasChoice);
        if (hasChoice)
            QVERIFY2(m_choices[screen] > 0, "no segmented choice found");
        const QStringList& faults = m_choiceFaults[screen];
        QVERIFY2(faults.isEmpty(), qPrintable(u"\n"_s + faults.join(u'\n')));
    }

    // After a menu, a sheet and a mode switch closes, the screen reader hears the keyboard on
    // a shown control (the one that opened the menu or the sheet), not on nothing.
    void focusComesBack_data()
    {
        QTest::addColumn<QString>("after");
        for (const char* after : {"menu", "sheet", "mode switch"})
            QTest::newRow(after) << QString::fromLatin1(after);
    }

    void focusComesBack()
    {
        QFETCH(QString, after);
        QVERIFY2(m_focusAfter.contains(after), "never closed");
        QVERIFY2(m_focusAfter[after].isEmpty(), qPrintable(m_focusAfter[after]));
    }

    // Over the whole walk, the screen reader never heard the keyboard land on a hidden widget
    // of a shown window (a closing sheet's farewell to its own field aside).
    void noFocusHeardOnHiddenWidgets()
    {
        QStringList faults;
        // From the window on screen: offscreen hands it the focus while it is still being shown.
        for (qsizetype at = m_shownAt; at < test::heardEvents().size(); ++at) {
            const test::HeardEvent& e = test::heardEvents().at(at);
            if (e.type == QAccessible::Focus && !e.shown && !e.inHiddenDialog && !faults.contains(e.what))
                faults.append(e.what);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u", "_s)));
    }

    // The rest cover says its time in its name and as its value, and tells it after +15s (its
    // start is told by the keyboard's landing, below).
    void restCoverTellsItsTime()
    {
        const QRegularExpression time(u"^\\d+:\\d\\d$"_s);
        bool found = false;
        for (const Node& n : screen(u"trainer: Coach Mode, rest"_s)) {
            if (n.objectName != u"restCover"_s)
                continue;
            found = true;
            QVERIFY2(time.match(n.value).hasMatch(), qPrintable(u"value "_s + n.value));
            QCOMPARE(n.name, u"Pauză, "_s + n.value);
        }
        QVERIFY2(found, "no rest cover read");
        QCOMPARE(m_restHeard.size(), 1);
        for (const QString& heard : std::as_const(m_restHeard))
            QVERIFY2(heard.startsWith(u"Pauză, "_s) && time.match(heard.mid(7)).hasMatch(), qPrintable(heard));
    }

    // A tick that starts a rest is heard once, whole: nothing said in passing, the keyboard on
    // "Sari peste" inside the cover named by its time, saying what the tick recorded and the
    // next set; the time once.
    void restStartHeardOnce()
    {
        QVERIFY2(m_restStart.announced.isEmpty(), qPrintable(m_restStart.announced.join(u" | "_s)));
        QCOMPARE(m_restStart.landedOn, u"restSkip"_s);
        QVERIFY2(QRegularExpression(u"^Pauză, \\d+:\\d\\d$"_s).match(m_restStart.coverName).hasMatch(),
                 qPrintable(m_restStart.coverName));
        QVERIFY2(QRegularExpression(u"^Sari peste / Seria 1, [^:]*\\d[^:]*\\. Următoarea: [^:]+ · seria 2( · [^:]+)?$"_s)
                     .match(m_restStart.landedSays).hasMatch(),
                 qPrintable(m_restStart.landedSays));
    }

    // The names the screens' controls are given, as they reach the screen reader; a name that
    // goes on with the data is a pattern.
    void givenLabelsAreNames_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("control"); // object name
        QTest::addColumn<QString>("name");    // the whole name, as a pattern
        const auto row = [](const char* screen, const char* control, const QString& name) {
            QTest::addRow("%s: %s", screen, qPrintable(name)) << QString::fromUtf8(screen) << QString::fromUtf8(control) << name;
        };
        row("sign-in", "languageMenu", u"Limbă"_s);
        row("sign-in", "toggleVisibility", u"Arată parola"_s);
        row("sign-in", "accessCard.trainer", u"Zizazaze"_s);
        row("registration, solo", "gender", u"Gen"_s);
        row("registration, solo", "toggleVisibility", u"Arată parola"_s);
        row("trainer tab bar", "tab.3", u"Notificări, 5 necitite"_s);
        // A list cut short says so as the keyboard enters it.
        row("trainer tab: Clienți", "clientsList", u"Clienți, \\d+ din \\d+ clienți — folosește căutarea pentru a filtra"_s);
        row("trainer tab: Notificări", "markAllRead", u"Marchează tot ca citit"_s);
        row("trainer tab: Notificări", "deleteRead", u"Șterge notificările citite"_s);
        row("trainer: Coach Mode", "tickButton", u"Bifează seria 1"_s);
        row("trainer: Coach Mode, rest", "tickButton", u"Debifează seria 1"_s);
        row("trainer: Coach Mode, rest", "finishButton", u"Finalizează antrenamentul"_s);
        row("trainer: exercise picker, results", "rowThumbnail", u"Detalii Împins la piept"_s);
        row("trainer: exercise picker, results", "rowInfo", u"Detalii exercițiu"_s);
        row("trainer: exercise picker, results", "rowStar", u"(Adaugă la|Scoate din) favorite"_s);
        row("personal tab: Acasă", "bell", u"Notificări(, \\d+ necitite)?"_s);
        row("personal tab: Acasă", "previousWeek", u"Săptămâna anterioară"_s);
        row("personal tab: Acasă", "nextWeek", u"Săptămâna următoare"_s);
        row("personal tab: Acasă", "day0", u"Luni, \\d+ \\S+(, azi)?: (antrenat|fără antrenament)"_s);
        row("personal tab: Antrenamente", "personalModeCard", u"Mod personal"_s);
        row("personal: workouts list", "newWorkoutMenu", u"Antrenament nou"_s);
        row("personal: workouts list", "rowDelete", u"Șterge, .+"_s);
        row("personal: workouts list", "rowCopy", u"Copiază, .+"_s);
        row("personal tab: Profil", "languagePicker", u"Limbă"_s);
        row("personal: volumeTile screen", "weekBars", u"Săptămâna din \\d+ \\S+: .+"_s);
        // The progress tab's pickers, each a group named by what it picks.
        row("personal tab: Progres", "periodPicker", u"Perioadă"_s);
        row("personal tab: Progres", "chartPicker", u"Grafic"_s);
        // Each card's "Vezi toate" says what it shows all of.
        row("personal tab: Progres", "seeAll", u"Vezi toate recordurile"_s);
        row("personal tab: Progres", "seeAll", u"Vezi toate măsurătorile"_s);
    }

    void givenLabelsAreNames()
    {
        QFETCH(QString, screen);
        QFETCH(QString, control);
        QFETCH(QString, name);
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(name));
        QStringList seen;
        for (const Node& n : this->screen(screen)) {
            if (n.objectName != control)
                continue;
            if (pattern.match(n.name).hasMatch())
                return;
            seen.append(n.name);
        }
        QFAIL(qPrintable(u"named "_s + seen.join(u", "_s)));
    }

    // Names and descriptions are words: no symbol a reader spells out (a gear, a star, a
    // chevron, an arrow), no markup, no web address, no dash that stands for nothing.
    void namesAreWords_data() { everyScreenReadsWhole_data(); }

    void namesAreWords()
    {
        QFETCH(QString, screen);
        static const QRegularExpression symbols(u"[⚙★☆›↑↓→←]"_s);
        static const QRegularExpression markup(u"<[a-z/][^>]*>|://"_s);
        static const QRegularExpression dash(u"^\\W*—\\W*$|^— *[,·]|[,·] *—$|[,·] *— *[,·]"_s);
        QStringList faults;
        for (const Node& n : this->screen(screen)) {
            const bool reached = (n.state.focusable && !n.state.disabled) || n.painted;
            if (!reached)
                continue;
            if (symbols.match(n.name).hasMatch() || symbols.match(n.description).hasMatch())
                faults.append(u"symbol: "_s + n.name + u" / "_s + n.description + u": "_s + n.path);
            if (markup.match(n.description).hasMatch())
                faults.append(u"markup or address: "_s + n.description + u": "_s + n.path);
            // A dash shown for what is missing (an empty field, a row without an e-mail) reads
            // as a value.
            for (const QString& said : {n.name, n.description}) {
                if (dash.match(said).hasMatch())
                    faults.append(u"a dash read: "_s + n.name + u" / "_s + n.description + u": "_s + n.path);
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(u"\n"_s + faults.join(u'\n')));
    }

    // Rows read what they show, a card or part its state, a screen and a sheet their title:
    // some element of the control (or a row of it) matches name, description and state.
    void readWhatTheyShow_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("control"); // object name (a painted row's: its view's)
        QTest::addColumn<QString>("name");    // patterns, whole
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("state"); // selected, unselected, collapsed, heading or empty
        const QString status = u"(Programat|Finalizat|În desfășurare|Ciornă|Anulat)"_s;
        const auto row = [](const char* screen, const char* control, const QString& name, const QString& description,
                            const char* state = "") {
            QTest::addRow("%s: %s %s", screen, control, state) << QString::fromUtf8(screen) << QString::fromUtf8(control)
                                                               << name << description << QString::fromUtf8(state);
        };
        row("trainer tab: Antrenamente", "workoutsList", u".+"_s, u".+ \\d{4}.*, \\S+ \\S+, "_s + status);
        row("personal: workouts list", "workoutsList", u".+"_s, u".+ \\d{4}.*, "_s + status + u"(, .+)?"_s);
        row("trainer tab: Notificări", "notificationsList", u".+"_s, u"necitită, .+, acum .+"_s);
        row("trainer tab: Notificări", "notificationsList", u".+"_s, u"(?!necitită).+, acum .+"_s);
        row("trainer tab: Exerciții", "groupGrid", u"Piept"_s, u"(\\d+ exerciții|1 exercițiu)"_s);
        row("personal tab: Progres", "metricRow_body_fat", u"Grăsime corporală .+"_s, u"în (creștere|scădere), .+"_s);
        row("personal tab: Progres", "growthList", u".+, De la .+ kg la .+ kg, .+"_s, u".*"_s);
        row("personal tab: Acasă", "workoutsTile", u"Antrenamente, \\d+, .+, (în creștere, |în scădere, )?.+"_s, u".+"_s);
        row("personal tab: Acasă", "seeProgress", u"Vezi progresul"_s, u".*"_s);
        row("trainer: Coach Mode, summary", "summaryTitle", u"Antrenament finalizat!"_s, u".*"_s, "heading");
        // Its figures are one element, the tiles' texts its description.
        row("trainer: Coach Mode, summary", "summaryFigures", u"Rezumat"_s, u".*\\S+( kg)? volum ridicat.*"_s);
        row("trainer: Coach Mode, summary", "summaryFigures", u"Rezumat"_s, u".*\\S+ serii completate.*"_s);
        row("trainer tab: Antrenamente", "trainerModeCard", u"Clienți"_s, u"Antrenamentele clienților"_s, "selected");
        row("trainer tab: Antrenamente", "personalModeCard", u"Mod personal"_s, u"Te antrenezi tu"_s, "unselected");
        row("personal tab: Antrenamente", "personalModeCard", u"Mod personal"_s, u"Te antrenezi tu"_s, "selected");
        row("personal tab: Antrenamente", "trainerModeCard", u"Clienți"_s, u".*"_s, "unselected");
        row("trainer: builder", "advancedToggle", u"Opțiuni avansate"_s, u".*"_s, "collapsed");
        row("trainer: builder, editing", "advancedToggle", u"Opțiuni avansate \\(activate\\)"_s, u".*"_s);
        row("trainer tab: Profil", "termsLink", u"Termeni și condiții"_s, u"Se deschide în browser"_s);
        row("trainer tab: Profil", "privacyLink", u"Politica de confidențialitate"_s, u"Se deschide în browser"_s);
        row("trainer: workouts list", "navigationPage", u"Antrenamente"_s, u".*"_s);
        row("trainer: client detail", "navigationPage", u"Ana"_s, u".*"_s);
        row("personal: volumeTile screen", "SoloVolumeView", u"Volum"_s, u".*"_s);
        row("trainer: measurement form", "MeasurementFormSheet", u"Măsurători noi"_s, u".*"_s);
        row("trainer: duplicate", "DuplicateSheet", u"Folosește antrenamentul"_s, u".*"_s);
        // The progress chart: its last value and its range, as the chart shows them.
        row("personal tab: Progres", "progressChart", u"Ultima valoare \\S+ kg, pe .+"_s,
            u"(Între \\S+ kg și \\S+ kg\\. )?De la \\S+ kg la \\S+ kg, .+"_s);
        // A button that opens a menu says so.
        row("sign-in", "languageMenu", u"Limbă"_s, u"Deschide un meniu"_s);
        row("trainer: client detail", "workoutMenuButton", u"Antrenament"_s, u"Deschide un meniu"_s);
        row("personal: workouts list", "newWorkoutMenu", u"Antrenament nou"_s, u"Deschide un meniu"_s);
        // The session's own parts: a ticked set says what was done, the header its figures.
        row("trainer: Coach Mode, rest", "tickButton", u"Debifează seria 1"_s, u".*\\d.*"_s);
        row("trainer: Coach Mode", "sessionHeaderCard", u".*durată \\d+:\\d\\d, \\d+/\\d+ serii, .+ kg volum, \\d+ exerciții.*"_s, u".*"_s);
        // A client's measurements: each card named by its title, each row its date and figures
        // with their unit, and what its press does.
        row("trainer: client detail", "weightsCard", u"Greutate"_s, u".*"_s);
        row("trainer: client detail", "bodyCard", u"Măsurători corp"_s, u".*"_s);
        row("trainer: client detail", "weightRow", u"\\d+ \\S+ \\d{4}, (.+, )?[\\d.,]+ kg"_s, u"Deschide înregistrarea"_s);
        row("trainer: client detail", "bodyRow", u"\\d+ \\S+ \\d{4}, [^,\\d]+ [\\d.,]+ cm(, [^,\\d]+ [\\d.,]+ cm)*"_s,
            u"Deschide înregistrarea"_s);
    }

    void readWhatTheyShow()
    {
        QFETCH(QString, screen);
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QString, state);
        const QRegularExpression namePattern(QRegularExpression::anchoredPattern(name));
        const QRegularExpression descriptionPattern(QRegularExpression::anchoredPattern(description));
        const auto stateHolds = [&](const Node& n) {
            if (state == u"selected"_s)
                return n.state.selectable && n.state.selected;
            if (state == u"unselected"_s)
                return n.state.selectable && !n.state.selected;
            if (state == u"collapsed"_s)
                return n.state.expandable && !n.state.expanded && !n.state.checkable;
            if (state == u"heading"_s)
                return n.role == QAccessible::Heading;
            return true;
        };
        QStringList seen;
        for (const Node& n : this->screen(screen)) {
            if (n.objectName != control)
                continue;
            if (namePattern.match(n.name).hasMatch() && descriptionPattern.match(n.description).hasMatch() && stateHolds(n))
                return;
            seen.append(n.name + u" / "_s + n.description);
        }
        QFAIL(qPrintable(u"read as:\n"_s + seen.join(u'\n')));
    }

    // The week card's days say their full name and date, today as today, and whether a workout
    // was done: told apart, plain buttons, with no "selected" or "checked" to read as a day's
    // mark. The day whose workouts show below says so, when the week has one; the card says its
    // week.
    void weekDaysSayTheirDay()
    {
        static const QStringList weekdays{u"Luni"_s, u"Marți"_s, u"Miercuri"_s, u"Joi"_s, u"Vineri"_s, u"Sâmbătă"_s, u"Duminică"_s};
        const QDate today = QDate::currentDate();
        QStringList names;
        int shownBelow = 0, trained = 0, todays = 0;
        bool cardNamed = false;
        for (const Node& n : screen(u"personal tab: Acasă"_s)) {
            if (n.objectName == u"soloWeekCard"_s)
                cardNamed = n.name == u"Săptămâna ta, Săptămâna asta"_s;
            const auto day = QRegularExpression(u"^day(\\d)$"_s).match(n.objectName);
            if (!day.hasMatch())
                continue;
            const int i = day.captured(1).toInt();
            names.append(n.name);
            QVERIFY2(n.role == QAccessible::Button && !n.state.selectable && !n.state.checkable, qPrintable(n.name));
            QVERIFY2(n.name.startsWith(weekdays.value(i) + u", "_s), qPrintable(n.name));
            const QDate date = today.addDays(i - (today.dayOfWeek() - 1));
            QVERIFY2(n.name.contains(u' ' + QString::number(date.day()) + u' '), qPrintable(n.name));
            QCOMPARE(n.name.contains(u", azi:"_s), date == today);
            todays += date == today ? 1 : 0;
            shownBelow += n.description == u"Ziua afișată"_s ? 1 : 0;
            trained += n.name.endsWith(u": antrenat"_s) ? 1 : 0;
        }
        QCOMPARE(names.size(), 7);
        QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), 7);
        QCOMPARE(todays, 1);
        QCOMPARE(shownBelow, trained > 0 ? 1 : 0);
        QVERIFY(cardNamed);
    }

    // A drop-down named by its label, its choice as its value and its text (what AT-SPI
    // hands on), on the screens that have one.
    void comboBoxesNamedByTheirLabel()
    {
        const auto check = [](QWidget* root, const char* objectName, const QString& label) {
            auto* combo = root->findChild<QComboBox*>(QString::fromUtf8(objectName));
            QVERIFY2(combo, objectName);
            QVERIFY2(!combo->currentText().isEmpty(), objectName);
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(combo);
            QCOMPARE(read->text(QAccessible::Name), label);
            QCOMPARE(read->text(QAccessible::Value), combo->currentText());
            QVERIFY2(read->textInterface(), objectName);
            QCOMPARE(read->textInterface()->text(0, read->textInterface()->characterCount()), combo->currentText());
        };
        walkDestination(u"personal: builder, its time and type"_s, [&](QWidget& o) { navigator().open(o, BuilderInputs{}); },
                        [&](QWidget* shown) {
            auto* withTime = shown->findChild<QCheckBox*>(u"includeTime"_s);
            QVERIFY(withTime);
            withTime->setChecked(true);
            QTRY_VERIFY(shown->findChild<QComboBox*>(u"timeSlot"_s)->isVisible());
            check(shown, "timeSlot", u"Ora"_s);
            check(shown, "lineType", u"Tip"_s);
        });
        FeedbackFormView feedback(m_run->app->context());
        feedback.show();
        check(&feedback, "categoryPicker", u"Categorie"_s);
        QCOMPARE(feedback.findChild<QComboBox*>(u"categoryPicker"_s)->currentText(), u"Sugestie"_s);
    }

    // The builder's advanced options: read as opening, the two "Creștere pe serii" told apart.
    void advancedOptionsOpen()
    {
        walkDestination(u"personal: builder, advanced"_s, [&](QWidget& o) { navigator().open(o, BuilderInputs{}); },
                        [&](QWidget* shown) {
            auto* toggle = shown->findChild<QAbstractButton*>(u"advancedToggle"_s);
            QVERIFY(toggle);
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(toggle);
            QVERIFY(read->state().expandable && !read->state().expanded);
            read->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            QVERIFY(read->state().expanded);
            QStringList names;
            for (const char* mode : {"weightModePerSet", "repsModePerSet"}) {
                auto* b = shown->findChild<QAbstractButton*>(QString::fromUtf8(mode));
                QVERIFY2(b, mode);
                names.append(QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name));
            }
            QCOMPARE(names, (QStringList{u"Creștere pe serii a greutății"_s, u"Creștere pe serii a repetărilor"_s}));
        });
    }

    // The free workout's add sheet: every stepper button and the weight named, the chosen rest
    // preset checked; the sheet, and the exercise's preview, say the exercise just picked as
    // they open (their names: Orca reads none of a dialog's labels of fewer than three words).
    void freeAddSheetNamed()
    {
        LibraryExercise e;
        e.id = 9001;
        e.name = u"Împins la piept"_s;
        e.muscleGroup = u"CHEST"_s;
        FreeAddExerciseSheet sheet(e, m_run->app->context().api);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&sheet);
        QCOMPARE(read->text(QAccessible::Name), u"Adaugă exercițiu, Împins la piept"_s);
        QCOMPARE(read->text(QAccessible::Description), u"Piept"_s);
        ExercisePreviewView preview(m_run->app->context(), e);
        QCOMPARE(QAccessible::queryAccessibleInterface(&preview)->text(QAccessible::Name), u"Previzualizare, Împins la piept"_s);
        sheet.show();
        QStringList names;
        for (const char* part : {"rest", "sets", "reps"}) {
            for (const char* side : {"Minus", "Plus"}) {
                auto* b = sheet.findChild<QAbstractButton*>(QString::fromUtf8(part) + QString::fromUtf8(side));
                QVERIFY2(b, part);
                names.append(QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name));
            }
        }
        QCOMPARE(names, (QStringList{u"Scade pauza cu 15 secunde"_s, u"Crește pauza cu 15 secunde"_s, u"Mai puține serii"_s,
                                     u"Mai multe serii"_s, u"Mai puține repetări"_s, u"Mai multe repetări"_s}));
        QCOMPARE(QAccessible::queryAccessibleInterface(sheet.findChild<QLineEdit*>(u"weightField"_s))->text(QAccessible::Name),
                 u"Greutate (opțional)"_s);
        const auto checkedChips = [&] {
            QStringList out;
            for (auto* chip : sheet.findChildren<QAbstractButton*>(QRegularExpression(u"^restChip_"_s))) {
                const QAccessible::State st = QAccessible::queryAccessibleInterface(chip)->state();
                if (!st.checkable)
                    out.append(u"not checkable: "_s + chip->objectName());
                else if (st.checked)
                    out.append(chip->objectName());
            }
            return out;
        };
        const auto preset = sheet.highlightedPreset();
        QVERIFY(preset);
        QCOMPARE(checkedChips(), QStringList{u"restChip_"_s + QString::number(*preset)});
        sheet.findChild<QAbstractButton*>(u"restPlus"_s)->click();
        if (!sheet.highlightedPreset())
            QCOMPARE(checkedChips(), QStringList());
        QAbstractButton* chosen = sheet.findChildren<QAbstractButton*>(QRegularExpression(u"^restChip_"_s)).first();
        chosen->click();
        QCOMPARE(checkedChips(), QStringList{chosen->objectName()});
        chosen->click();
        QCOMPARE(checkedChips(), QStringList{chosen->objectName()});
    }

    // A favourite's chip in the picker reads its name and group as plain words, under a strip
    // title without its star.
    void pickerChipsPlain()
    {
        ExercisePickerInputs picker;
        LibraryExercise e;
        e.id = 9001;
        e.name = u"Împins la piept"_s;
        e.muscleGroup = u"CHEST"_s;
        e.isBase = 1;
        e.isFavorite = 1;
        picker.exercises.append(e);
        walkDestination(u"personal: exercise picker, a favourite"_s, [&](QWidget& o) { navigator().open(o, picker); },
                        [&](QWidget* shown) {
            QWidget* chip = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((chip = shown->findChild<QWidget*>(u"chip_9001"_s)), 8000);
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(chip);
            QCOMPARE(read->text(QAccessible::Name), u"Împins la piept"_s);
            QCOMPARE(read->text(QAccessible::Description), u"Piept"_s);
            QStringList titles;
            for (auto* label : shown->findChild<QWidget*>(u"favoriteStrip"_s)->findChildren<QLabel*>())
                titles.append(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name));
            QVERIFY2(titles.contains(u"Favorite"_s), qPrintable(titles.join(u", "_s)));
        });
    }

    // Lists the walk does not open, named: every measurement, and a group's exercises, whose
    // rows say their group.
    void listsNamed()
    {
        WeightMeasurement w;
        w.id = 1;
        w.measuredAt = u"2026-12-20"_s;
        w.weight = u"80"_s;
        progress::AllMeasurementsView all(m_run->app->context(), {w}, {});
        all.show();
        QCOMPARE(QAccessible::queryAccessibleInterface(all.findChild<QListView*>(u"measurementsList"_s))->text(QAccessible::Name),
                 u"Toate măsurătorile"_s);

        TrainerExercisesView library(m_run->app->context());
        library.resize(420, 800);
        library.show();
        QListView* grid = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((grid = library.findChild<QListView*>(u"groupGrid"_s)) && grid->model()->rowCount() > 0, 8000);
        const QModelIndex first = grid->model()->index(0, 0);
        const QString group = first.data().toString();
        emit grid->activated(first);
        QListView* list = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((list = library.findChild<QListView*>(u"groupList"_s)) && list->isVisible(), 8000);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(list);
        QCOMPARE(read->text(QAccessible::Name), group);
        QTRY_VERIFY(read->childCount() > 0);
        QAccessibleInterface* item = nullptr;
        for (int i = 0; i < read->childCount() && !item; ++i) {
            if (read->child(i)->role() == QAccessible::ListItem)
                item = read->child(i);
        }
        QVERIFY(item);
        QVERIFY2(item->text(QAccessible::Description).startsWith(group), qPrintable(item->text(QAccessible::Description)));
    }

    // A workout's detail: each exercise card one element the keyboard reaches, named by what
    // it shows, its texts as its elements; a thumbnail a button named by its exercise.
    void workoutDetailCardsRead()
    {
        int cards = 0;
        QStringList faults;
        for (const Node& n : screen(u"trainer: workout detail"_s)) {
            if (n.objectName.startsWith(u"exerciseCard_"_s) && !n.painted) {
                ++cards;
                if (!n.state.focusable || !QRegularExpression(u"^\\d+\\. .+, .+ serii, .+"_s).match(n.name).hasMatch())
                    faults.append(n.name);
            }
            if (n.objectName == u"exerciseThumb"_s) {
                if (n.role != QAccessible::Button || !n.name.startsWith(u"Fotografie: "_s))
                    faults.append(n.name);
            }
        }
        QVERIFY(cards > 0);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // --- The session's and the free workout's screens ---

    // The session header's figures are one element Tab reaches.
    void sessionHeaderReached()
    {
        bool found = false;
        for (const Node& n : screen(u"trainer: Coach Mode"_s)) {
            if (n.objectName != u"sessionHeaderCard"_s)
                continue;
            found = true;
            QVERIFY2(n.state.focusable, qPrintable(n.name));
        }
        QVERIFY(found);
    }

    // On every tab, trainer's and personal, Shift+Tab from the bar goes back the way Tab came.
    void reverseOrderMirrorsTab_data()
    {
        QTest::addColumn<QString>("tab");
        for (const auto& [tab, fault] : m_orderFaults)
            QTest::newRow(qPrintable(tab)) << tab;
    }
    void reverseOrderMirrorsTab()
    {
        QFETCH(QString, tab);
        QVERIFY2(m_orderFaults[tab].isEmpty(), qPrintable(m_orderFaults[tab]));
    }

    // The keyboard come into an exercise's sets hears which exercise it is, once: the next
    // field of the same set does not say it again, nor does the first once the keyboard left it.
    void exerciseHeardWhereItsSetsBegin()
    {
        const QString& exercise = m_exerciseEntered.exercise;
        QVERIFY(!exercise.isEmpty());
        QVERIFY2(m_exerciseEntered.into.join(u" / "_s).contains(exercise), qPrintable(m_exerciseEntered.into.join(u" / "_s)));
        QVERIFY2(!m_exerciseEntered.next.join(u" / "_s).contains(exercise), qPrintable(m_exerciseEntered.next.join(u" / "_s)));
        QVERIFY2(!m_exerciseEntered.leftBehind.contains(exercise), qPrintable(m_exerciseEntered.leftBehind));
    }

    // The add sheet's steppers carry their value and are heard when pressed, at a bound too;
    // the rest presets are a radio group read in words, the chosen one checked.
    void freeAddSheetSaysItsValues()
    {
        LibraryExercise e;
        e.id = 9001;
        e.name = u"Împins la piept"_s;
        FreeAddExerciseSheet sheet(e, m_run->app->context().api);
        sheet.show();
        const auto button = [&](const char* name) { return sheet.findChild<QAbstractButton*>(QString::fromLatin1(name)); };
        const auto description = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description); };
        QCOMPARE(description(button("setsPlus")), u"Serii: 3"_s);
        QCOMPARE(description(button("setsMinus")), u"Serii: 3"_s);
        QCOMPARE(description(button("repsPlus")), u"Repetări țintă: 10"_s);
        QCOMPARE(description(button("restMinus")), u"Pauză între serii: 1 minut"_s);
        struct Press {
            const char* button;
            int times;
            QString heard;
        };
        for (const Press& p : {Press{"setsPlus", 1, u"Serii: 4"_s}, Press{"repsMinus", 1, u"Repetări țintă: 9"_s},
                               Press{"restPlus", 1, u"Pauză între serii: 1 minut și 15 secunde"_s},
                               Press{"setsMinus", 4, u"Serii: 1"_s}}) {
            QAbstractButton* b = button(p.button);
            for (int i = 0; i < p.times; ++i) {
                const qsizetype from = test::heardEvents().size();
                b->setFocus();
                QTest::keyClick(b, Qt::Key_Space);
                QVERIFY2(!test::announcements(from).isEmpty(), p.button);
                if (i + 1 == p.times)
                    QCOMPARE(test::announcements(from).last(), p.heard);
            }
            QCOMPARE(description(b), p.heard);
        }
        QStringList names;
        QStringList checked;
        for (auto* chip : sheet.findChildren<QAbstractButton*>(QRegularExpression(u"^restChip_"_s))) {
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(chip);
            QCOMPARE(read->role(), QAccessible::RadioButton);
            names.append(read->text(QAccessible::Name));
            if (read->state().checked)
                checked.append(read->text(QAccessible::Name));
        }
        QCOMPARE(names, (QStringList{u"30 de secunde"_s, u"45 de secunde"_s, u"1 minut"_s, u"90 de secunde"_s, u"2 minute"_s,
                                     u"3 minute"_s}));
        // 75 s is no preset: none checked; the arrows then choose as a radio group does.
        QCOMPARE(checked, QStringList());
        sheet.setRest(60);
        auto* oneMinute = button("restChip_60");
        QVERIFY(QAccessible::queryAccessibleInterface(oneMinute)->state().checked);
        oneMinute->setFocus();
        QTest::keyClick(oneMinute, Qt::Key_Right);
        QCOMPARE(sheet.rest(), 90);
        QVERIFY(QAccessible::queryAccessibleInterface(button("restChip_90"))->state().checked);
        QVERIFY(!QAccessible::queryAccessibleInterface(oneMinute)->state().checked);
        QVERIFY(!(oneMinute->focusPolicy() & Qt::TabFocus));
    }

    // The free workout's start, once loaded, has the keyboard on its button and says what it
    // shows.
    void freeWorkoutStartLands()
    {
        const qsizetype from = test::heardEvents().size();
        walkDestination(u"personal: free workout, landing"_s, [&](QWidget& o) { navigator().open(o, FreeWorkoutInputs{}); },
                        [&](QWidget* shown) {
            QWidget* start = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((start = shown->findChild<QWidget*>(u"startButton"_s)) && start->isVisible(), 8000);
            QTRY_COMPARE(d().focus(), start);
            QVERIFY2(test::announcements(from).contains(u"Niciun antrenament liber activ"_s), qPrintable(test::announcements(from).join(u", "_s)));
        });
    }

    // Partners, the joint hub, a client's page and the profile.

    // Every row button of the partners' screens tells its row (the person, the workout) in
    // its description: the same few names down a list say whom each one acts on.
    void rowButtonsTellTheirRow_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("atLeast"); // the sample's rows on that screen
        QTest::newRow("trainer: partners") << u"trainer: partners"_s << 0;
        QTest::newRow("trainer: shared hub") << u"trainer: shared hub"_s << 0;
        QTest::newRow("personal: partners") << u"personal: partners"_s << 15;
        QTest::newRow("personal: shared hub") << u"personal: shared hub"_s << 11;
    }
    void rowButtonsTellTheirRow()
    {
        QFETCH(QString, screen);
        QFETCH(int, atLeast);
        static const QStringList rowButtons{u"acceptButton"_s, u"declineButton"_s, u"blockButton"_s, u"reportButton"_s,
                                            u"removeButton"_s, u"cancelInviteButton"_s, u"unblockButton"_s,
                                            u"startButton"_s, u"compareButton"_s, u"shareButton"_s};
        int seen = 0;
        QStringList faults;
        for (const Node& n : this->screen(screen)) {
            if (n.role != QAccessible::Button || !rowButtons.contains(n.objectName))
                continue;
            ++seen;
            if (n.description.trimmed().isEmpty() || n.description == n.name)
                faults.append(n.path + u": "_s + n.name);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(u"\n"_s + faults.join(u'\n')));
        QVERIFY2(seen >= atLeast, qPrintable(QString::number(seen)));
    }

    // An action whose outcome shows away from the keyboard says it. One that builds a whole
    // screen says it with the focus too: the screen's events flood the reader, which then
    // drops a notification not read yet, never the focus.
    void outcomesSaid_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("heard");
        QTest::addColumn<bool>("withTheFocus");
        QTest::newRow("refused sign-in") << u"refused sign-in"_s << QStringList{u"Email sau parolă incorectă."_s} << false;
        QTest::newRow("the eye, twice") << u"the eye"_s << QStringList{u"Ascunde parola"_s, u"Arată parola"_s} << false;
        QTest::newRow("mode switch") << u"mode switch"_s << QStringList{u"Mod personal activ"_s} << true;
        QTest::newRow("builder's save into Coach Mode")
            << u"builder's save"_s
            << QStringList{u"Antrenamentul a fost salvat cu succes. Sesiune activă. Coach Mode — seriile se înregistrează pentru Ana."_s}
            << true;
    }
    void outcomesSaid()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, heard);
        QFETCH(bool, withTheFocus);
        QCOMPARE(m_heard[action], heard);
        if (withTheFocus)
            QCOMPARE(m_withFocus[action], heard);
    }

    // A client's header, notes and recent sessions, and the profile's personal data, are each
    // one element Tab reaches, named by the card and saying its facts.
    void factsTabReaches_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("card"); // its object name, or its name
        QTest::addColumn<QString>("fact"); // one of the facts it says
        QTest::newRow("client's header") << u"trainer: client detail"_s << u"headerCard"_s << u"0722000201"_s;
        QTest::newRow("client's notes") << u"trainer: client detail"_s << u"notesCard"_s << u"trainer@zentrel.example"_s;
        QTest::newRow("client's sessions") << u"trainer: client detail"_s << u"sessionsCard"_s << u"52min"_s;
        QTest::newRow("personal data") << u"personal tab: Profil"_s << u"Date personale"_s << u"Telefon: 0722000101"_s;
        // The progress tab's key figures and its chart, by its title.
        for (int i = 0; i < 4; ++i)
            QTest::addRow("progress key figure %d", i) << u"personal tab: Progres"_s << u"summaryTile%1"_s.arg(i) << u"."_s;
        QTest::newRow("progress chart") << u"personal tab: Progres"_s << u"chartCard"_s << u"Ultima valoare "_s;
        QTest::newRow("Coach Mode's summary") << u"trainer: Coach Mode, summary"_s << u"summaryFigures"_s
                                              << u"1 serii completate"_s;
    }
    void factsTabReaches()
    {
        QFETCH(QString, screen);
        QFETCH(QString, card);
        QFETCH(QString, fact);
        const Node* found = nullptr;
        for (const Node& n : this->screen(screen)) {
            if (!found && n.role == QAccessible::Grouping && (n.objectName == card || n.name == card))
                found = &n;
        }
        QVERIFY2(found, qPrintable(card));
        QVERIFY(found->state.focusable);
        QVERIFY(!found->name.isEmpty());
        if (card.startsWith(u"summaryTile"_s)) {
            static const QStringList figures{u"Recorduri"_s, u"Evoluție"_s, u"Măsurători"_s, u"Calorii"_s};
            QCOMPARE(found->name, figures.value(card.back().digitValue()));
        }
        if (card == u"chartCard"_s)
            QCOMPARE(found->name, u"Greutate (kg)"_s);
        QVERIFY2(found->description.contains(fact), qPrintable(found->description));
    }

    // The exercises tab's search says how many it found once the typing pauses.
    void exerciseSearchSaysItsCount()
    {
        TrainerExercisesView library(m_run->app->context());
        library.resize(420, 800);
        library.show();
        QLineEdit* search = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((search = library.findChild<QLineEdit*>(u"searchField"_s)) && search->isVisible(), 8000);
        const qsizetype from = test::heardEvents().size();
        QTest::keyClicks(search, u"a"_s);
        static const QRegularExpression count(u"^(\\d+ rezultate|1 rezultat|Niciun rezultat)$"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!test::announcements(from).filter(count).isEmpty(), 5000);
        QCOMPARE(test::announcements(from).size(), 1);
    }

    // Another chart or period chosen on the progress tab is told by the chart it brings: its
    // title, then what it shows.
    void progressChoiceTellsTheChart()
    {
        int progress = -1;
        for (int i = 0; i < tabs()->count(); ++i) {
            if (tabs()->tabButton(i)->text() == u"Progres"_s)
                progress = i;
        }
        QVERIFY(progress >= 0);
        tabs()->setCurrentIndex(progress);
        QWidget* tab = tabs()->widget(progress);
        QAbstractButton* volume = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((volume = tab->findChild<QAbstractButton*>(u"chartPicker1"_s)) && volume->isVisible(), 8000);
        const auto toldWith = [](qsizetype from, const QString& title) {
            for (const QString& said : test::announcements(from)) {
                if (said.startsWith(title + u". "_s) && said.size() > title.size() + 3)
                    return true;
            }
            return false;
        };
        qsizetype from = test::heardEvents().size();
        volume->click();
        QTRY_VERIFY2_WITH_TIMEOUT(toldWith(from, u"Volum antrenamente (kg)"_s), qPrintable(test::announcements(from).join(u" | "_s)), 5000);
        QAbstractButton* other = nullptr;
        for (auto* b : tab->findChildren<QAbstractButton*>(QRegularExpression(u"^periodPicker\\d$"_s))) {
            if (!other && !b->isChecked())
                other = b;
        }
        QVERIFY(other);
        from = test::heardEvents().size();
        other->click();
        QTRY_VERIFY2_WITH_TIMEOUT(toldWith(from, u"Volum antrenamente (kg)"_s), qPrintable(test::announcements(from).join(u" | "_s)), 5000);
        tab->findChild<QAbstractButton*>(u"chartPicker0"_s)->click();
    }

    // What a sheet says in passing comes alone: its notification lies outside the sheet, so
    // Orca does not read the sheet's name and its loose labels before it.
    void sheetAnnouncementStandsAlone()
    {
        tabs()->setCurrentIndex(tabs()->count() - 1);
        auto* sheet = new EditProfileSheet(m_run->app->context());
        presentSheet(tabs()->widget(tabs()->currentIndex()), sheet);
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        auto* gender = sheet->findChild<QComboBox*>(u"genderPicker"_s);
        QVERIFY(gender);
        gender->setFocus();
        const qsizetype from = test::heardEvents().size();
        const int was = gender->currentIndex();
        QTest::keyClick(gender, was + 1 < gender->count() ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(test::announcements(from), QStringList{gender->currentText()});
        for (qsizetype i = from; i < test::heardEvents().size(); ++i) {
            const test::HeardEvent& e = test::heardEvents().at(i);
            if (e.type != QAccessible::ObjectShow || !e.object)
                continue;
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(e.object);
            if (read->role() != QAccessible::Notification)
                continue;
            for (QAccessibleInterface* up = read->parent(); up; up = up->parent())
                QVERIFY2(up->role() != QAccessible::Dialog, qPrintable(up->text(QAccessible::Name)));
        }
        gender->setCurrentIndex(was);
        sheet->reject();
        QTRY_VERIFY_WITH_TIMEOUT(!sheet->isVisible(), 3000);
        delete sheet;
    }

    // On a pushed screen Tab goes from "Înapoi" to the bar's own buttons ("Reîncarcă"), as they
    // are read, before the screen's.
    void backBeforeTheBarButtons_data()
    {
        QTest::addColumn<int>("screen");
        QTest::newRow("workouts list") << 0;
        QTest::newRow("partners") << 1;
    }
    void backBeforeTheBarButtons()
    {
        QFETCH(int, screen);
        tabs()->setCurrentIndex(1);
        walkDestination(u"personal: bar order "_s + QString::number(screen), [&](QWidget& o) {
            if (screen == 0)
                navigator().open(o, WorkoutsListInputs{});
            else
                navigator().open(o, PartnersInputs{});
        }, [&](QWidget* shown) {
            QWidget* page = shown->parentWidget();
            auto* back = page->findChild<QAbstractButton*>(u"navigationBack"_s);
            auto* refresh = page->findChild<RefreshButton*>();
            QVERIFY(back && refresh);
            QTRY_VERIFY(refresh->isEnabled() && refresh->isVisible());
            back->setFocus(Qt::TabFocusReason);
            d().key(Qt::Key_Tab);
            QCOMPARE(d().focus(), refresh);
            d().key(Qt::Key_Backtab);
            QCOMPARE(d().focus(), back);
        });
    }

    // "Marchează ca citită" from a row's menu is said once the row shows it read.
    void markedReadSaid()
    {
        const auto [view, list, rows] = showNotifications();
        QVERIFY(view && rows);
        const auto unread = [rows] {
            for (int r = 0; r < rows->rowCount(); ++r) {
                if (!rows->at(r).wasRead())
                    return r;
            }
            return -1;
        };
        QTRY_VERIFY_WITH_TIMEOUT(unread() >= 0, 8000);
        const int row = unread();
        const qint64 id = rows->at(row).id;
        list->setCurrentIndex(rows->index(row, 0));
        list->setFocus(Qt::TabFocusReason);
        const qsizetype from = test::heardEvents().size();
        view->showRowMenu(row, list->viewport()->mapToGlobal(list->visualRect(rows->index(row, 0)).center()));
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = view->findChild<QMenu*>(u"notificationMenu"_s)) && menu->isVisible());
        QAction* read = menu->findChild<QAction*>(u"markRead"_s);
        QVERIFY(read);
        read->trigger();
        menu->close();
        QTRY_COMPARE_WITH_TIMEOUT(test::announcements(from), QStringList{u"Marcată ca citită"_s}, 8000);
        for (int r = 0; r < rows->rowCount(); ++r)
            QVERIFY(rows->at(r).id != id || rows->at(r).wasRead());
    }

    // An exercise added through "Adaugă exercițiu" and the picker is heard as the first line's
    // pick is: the keyboard lands on the line added, which says its exercise.
    void addedLineHeard()
    {
        tabs()->setCurrentIndex(0);
        // The lines added are let go as the builder closes.
        Alerts::setResponder([](const QString&, const QString&, const QList<AlertButton>& buttons) {
            for (int i = 0; i < buttons.size(); ++i) {
                if (buttons[i].text == u"Renunță"_s)
                    return i;
            }
            return test::finishOrTurnDown(buttons);
        });
        const auto turnDown = qScopeGuard([] {
            test::answerAlertsAsAPerson();
        });
        walkDestination(u"personal: builder, a line added"_s, [&](QWidget& o) { navigator().open(o, BuilderInputs{}); },
                        [&](QWidget*) {
            QDialog* builder = test::JourneyDriver::sheet();
            QVERIFY(builder);
            auto* add = builder->findChild<QAbstractButton*>(u"addExercise"_s);
            QVERIFY(add);
            activate(add);
            add->setFocus(Qt::TabFocusReason);
            d().key(Qt::Key_Space);
            pickExercise(u"Fluturări"_s);
            QTRY_VERIFY_WITH_TIMEOUT(test::JourneyDriver::sheet() == builder, 8000);
            activate(builder);
            QTest::qWait(100);
            auto* heard = qobject_cast<QWidget*>(test::lastFocusHeard());
            QVERIFY(heard);
            QCOMPARE(heard->objectName(), u"chosenExercise"_s);
            QVERIFY2(QAccessible::queryAccessibleInterface(heard)->text(QAccessible::Name).startsWith(u"Fluturări"_s),
                     qPrintable(QAccessible::queryAccessibleInterface(heard)->text(QAccessible::Name)));
            QCOMPARE(d().focus(), heard);
        });
    }

    // A notification's row says how its actions are reached (the row menu's key), those of its
    // state; Return on a row that opens nothing says it again.
    void notificationRowsSayTheirActions()
    {
        [[maybe_unused]] const auto [view, list, rows] = showNotifications();
        QVERIFY(view && rows);
        QTRY_VERIFY_WITH_TIMEOUT(rows->rowCount() > 1, 8000);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(list);
        int ordinary = -1, unread = 0;
        for (int r = 0; r < rows->rowCount(); ++r) {
            QAccessibleInterface* item = read->child(accessibleRowIndex(*list, rows->index(r, 0)));
            QVERIFY(item);
            const QString description = item->text(QAccessible::Description);
            QVERIFY2(description.contains(u"Shift+F10"_s) && description.contains(u"Șterge notificarea"_s), qPrintable(description));
            QCOMPARE(description.contains(u"Marchează ca citită"_s), !rows->at(r).wasRead());
            unread += rows->at(r).wasRead() ? 0 : 1;
            if (ordinary < 0 && !notifications::opensSharedHub(rows->at(r)))
                ordinary = r;
        }
        QVERIFY(unread > 0 && unread < rows->rowCount());
        QVERIFY(ordinary >= 0);
        activate(list);
        list->setCurrentIndex(rows->index(ordinary, 0));
        list->setFocus(Qt::TabFocusReason);
        const qsizetype from = test::heardEvents().size();
        d().key(Qt::Key_Return);
        QCOMPARE(test::announcements(from), QStringList{notifications::actionsHint(rows->at(ordinary))});
    }

    // What the reader got from event `from` on as the home appeared, by the keyboard or after a
    // screen over it closed: a fault, else nothing. The keyboard's place is heard first (the
    // tab's name on Ctrl+1), before anything the home says; no widget is built to be thrown away
    // (its showing or its name told, then gone), no day mark told twice, and little besides
    // the showings and the names of what is built unseen: Orca prunes a queue of more than 50.
    static QString homeArrivalFault(qsizetype from, QWidget* home, QWidget* focusFirst)
    {
        const QList<test::HeardEvent>& events = test::heardEvents();
        qsizetype firstFocus = -1, firstOfHome = -1;
        int told = 0, gone = 0;
        std::map<QString, int> byKind, dayStates;
        for (qsizetype i = from; i < events.size(); ++i) {
            const test::HeardEvent& e = events.at(i);
            if (e.type == QAccessible::LocationChanged)
                continue;
            auto* w = qobject_cast<QWidget*>(e.object.data());
            if (e.type == QAccessible::Focus && firstFocus < 0)
                firstFocus = i;
            // What the reader sets aside as it comes: showings, and the names of widgets built unseen.
            const bool unseen = (e.type == QAccessible::NameChanged || e.type == QAccessible::DescriptionChanged) && !e.shown;
            // What it says of the home, before the focus.
            const bool said = e.type != QAccessible::Focus && e.type != QAccessible::ObjectShow && e.type != QAccessible::ObjectHide
                              && !unseen;
            if (said && firstOfHome < 0 && w && home->isAncestorOf(w))
                firstOfHome = i;
            const bool shownOrNamed = e.type == QAccessible::ObjectShow || e.type == QAccessible::NameChanged;
            if (!e.object && shownOrNamed)
                ++gone;
            if (e.type == QAccessible::StateChanged && e.what.contains(u"#day"_s))
                ++dayStates[e.what];
            if (e.type != QAccessible::ObjectShow && e.type != QAccessible::ObjectHide && !unseen)
                ++told;
            ++byKind[QString::number(e.type, 16) + u' ' + e.what + (e.object ? QString() : u" (gone)"_s)];
        }
        QStringList faults;
        if (firstFocus < 0)
            faults.append(u"no focus heard"_s);
        else if (focusFirst && events.at(firstFocus).object != focusFirst)
            faults.append(u"first focus on "_s + events.at(firstFocus).what);
        if (firstOfHome >= 0 && (firstFocus < 0 || firstOfHome < firstFocus))
            faults.append(u"the home's "_s + events.at(firstOfHome).what + u" ("_s + QString::number(events.at(firstOfHome).type, 16)
                          + u") before the focus"_s);
        if (gone > 0)
            faults.append(QString::number(gone) + u" showings or names of widgets gone"_s);
        for (const auto& [day, n] : dayStates) {
            if (n > 1)
                faults.append(day + u": state told "_s + QString::number(n) + u" times"_s);
        }
        if (told > 50)
            faults.append(QString::number(told) + u" events"_s);
        if (faults.isEmpty())
            return {};
        QStringList kinds;
        for (const auto& [k, n] : byKind)
            kinds.append(QString::number(n) + u" × "_s + k);
        return faults.join(u"; "_s) + u"\n"_s + kinds.join(u'\n');
    }

    // Ctrl+1 from another tab, and "Gata" after a free workout run from the home.
    void homeArrivesHeard()
    {
        QWidget* home = tabs()->widget(0);
        auto* dashboard = qobject_cast<DashboardView*>(home);
        if (!dashboard)
            dashboard = home->findChild<DashboardView*>();
        QVERIFY(dashboard);
        const auto loadsEnd = [&](const std::function<void()>& act) {
            QSignalSpy ended(&dashboard->controller(), &home::DashboardController::loadEnded);
            act();
            QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), 8000);
            QTest::qWait(300);
        };
        tabs()->setCurrentIndex(1);
        settle(tabs()->widget(1));
        activate(tabs()->widget(1));
        tabs()->tabButton(1)->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(test::lastFocusHeard(), static_cast<QObject*>(tabs()->tabButton(1)));
        QTest::qWait(100);
        qsizetype from = test::heardEvents().size();
        loadsEnd([&] { d().key(Qt::Key_1, Qt::ControlModifier); });
        QCOMPARE(tabs()->currentIndex(), 0);
        QString fault = homeArrivalFault(from, home, tabs()->tabButton(0));
        QVERIFY2(fault.isEmpty(), qPrintable(u"Ctrl+1: "_s + fault));

        QVERIFY(d().click(u"ÎNCEPE ANTRENAMENT LIBER"_s));
        startFreeWorkoutWithOneSet();
        activate(home);
        QVERIFY(d().click(u"Termină antrenamentul"_s));
        QTRY_VERIFY_WITH_TIMEOUT(d().label(u"Antrenament finalizat!"_s), 8000);
        settle(home);
        from = test::heardEvents().size();
        loadsEnd([&] { QVERIFY(d().click(u"Gata"_s)); });
        fault = homeArrivalFault(from, home, nullptr);
        QVERIFY2(fault.isEmpty(), qPrintable(u"Gata: "_s + fault));
    }

    // The free workout's finish: its summary's figures are one element Tab reaches, and the
    // finish sends the screen reader no flood of events (Orca prunes a queue of more than 50,
    // and with it the summary's title).
    void freeWorkoutFinishHeard()
    {
        qsizetype during = 0;
        QStringList kinds;
        walkDestination(u"personal: free workout, finished"_s, [&](QWidget& o) { navigator().open(o, FreeWorkoutInputs{}); },
                        [&](QWidget* shown) {
            startFreeWorkoutWithOneSet();
            settle(shown);
            // The window manager gives the window back its activation after the sheets, as
            // offscreen does not.
            QWidget* window = desktopWindowOf(shown);
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window));
            const qsizetype from = test::heardEvents().size();
            QVERIFY(d().click(u"Termină antrenamentul"_s));
            QTRY_VERIFY_WITH_TIMEOUT(d().label(u"Antrenament finalizat!"_s), 8000);
            QTRY_VERIFY(test::announcements(from).contains(u"Antrenament finalizat!"_s));
            const QList<test::HeardEvent>& events = test::heardEvents();
            for (qsizetype i = from; i < events.size(); ++i) {
                // What the reader sets aside as it comes: where a widget moves, and a widget
                // shown or hidden (only a notification's showing is read, and it is the one
                // event wanted here).
                const QAccessible::Event type = events.at(i).type;
                if (type == QAccessible::LocationChanged || type == QAccessible::ObjectShow || type == QAccessible::ObjectHide)
                    continue;
                ++during;
                QString screen;
                for (auto* w = qobject_cast<QWidget*>(events.at(i).object.data()); w && screen.isEmpty(); w = w->parentWidget()) {
                    if (QString::fromLatin1(w->metaObject()->className()).endsWith(u"View"_s))
                        screen = QString::fromLatin1(w->metaObject()->className());
                }
                kinds.append(QString::number(events.at(i).type, 16) + u' ' + events.at(i).what + u" in "_s + screen);
            }
            walk(u"personal: free workout, summary"_s, shown);
        });
        std::map<QString, int> byKind;
        for (const QString& k : std::as_const(kinds))
            ++byKind[k];
        QStringList told;
        for (const auto& [k, n] : byKind)
            told.append(QString::number(n) + u" × "_s + k);
        if (during > 50)
            qInfo().noquote() << told.join(u'\n');
        // Fewer than the reader's queue holds before it prunes, however fast they come.
        QVERIFY2(during <= 50, qPrintable(QString::number(during) + u" events"_s));
        const Node* figures = nullptr;
        for (const Node& n : screen(u"personal: free workout, summary"_s)) {
            if (n.objectName == u"summaryFigures"_s)
                figures = &n;
        }
        QVERIFY(figures);
        QVERIFY(figures->state.focusable);
        QVERIFY2(figures->description.contains(u"1 serii completate"_s), qPrintable(figures->description));
    }

    // A screen's texts belong to its elements: no label or painted text lies loose outside a
    // list, a control or a card that says it (Orca reads a page's loose texts as it enters it,
    // and again each time a menu closes there). The page's title names the page.
    void noLooseTexts_data()
    {
        QTest::addColumn<QString>("screen");
        for (const char* screen : {"trainer: client detail", "trainer: workout detail", "personal: partners", "personal: shared hub"})
            QTest::newRow(screen) << QString::fromLatin1(screen);
    }
    void noLooseTexts()
    {
        QFETCH(QString, screen);
        const QList<Node>& nodes = this->screen(screen);
        QVERIFY(!nodes.isEmpty());
        QStringList loose;
        for (const Node& n : nodes) {
            if (n.role == QAccessible::StaticText && speakable(n.name) && n.objectName != u"navigationTitle"_s)
                loose.append(n.name + u": "_s + n.path.section(u" > "_s, -3));
        }
        QVERIFY2(loose.isEmpty(), qPrintable(u"\n"_s + loose.join(u'\n')));
    }

    // The last place the reader heard since `from`: the object and the child (-1: itself).
    static std::pair<QObject*, int> lastFocusSince(qsizetype from)
    {
        std::pair<QObject*, int> heard{nullptr, -2};
        for (qsizetype i = from; i < test::heardEvents().size(); ++i) {
            const test::HeardEvent& e = test::heardEvents().at(i);
            if (e.type == QAccessible::Focus)
                heard = {e.object.data(), e.child};
        }
        return heard;
    }

    // The model's rows a screen reader gets as the list's items: not its section titles, which
    // the keyboard passes over.
    static QList<int> itemRows(const QListView& rows)
    {
        QList<int> items;
        for (int row = 0; row < rows.model()->rowCount(); ++row) {
            if (rows.model()->flags(rows.model()->index(row, 0)) & Qt::ItemIsSelectable)
                items.append(row);
        }
        return items;
    }

    // From `field` into `rows` (by the Tab key, or by its reason where the list is not the next
    // stop): the reader hears the list, then its current row (`row`, or the one the list makes
    // current as it takes the keyboard), so the first Down reads the second row. The list's
    // items are its rows without its section titles, and the row is heard at its place among
    // them ("List with 6 items", not 9).
    void enterList(QLineEdit* field, QListView* rows, int row, bool byTab)
    {
        const QList<int> items = itemRows(*rows);
        QVERIFY(items.size() < rows->model()->rowCount()); // under section titles
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(rows);
        QCOMPARE(list->childCount(), items.size());
        const int item = int(items.indexOf(row));
        QVERIFY(item >= 0);
        activate(rows);
        field->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(field->hasFocus());
        const qsizetype from = test::heardEvents().size();
        if (byTab)
            d().key(Qt::Key_Tab);
        else
            rows->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(d().focus(), rows);
        QTRY_COMPARE(lastFocusSince(from), (std::pair<QObject*, int>(rows, item)));
        QCOMPARE(rows->currentIndex().row(), row);
        QAccessibleInterface* heard = list->child(item);
        QVERIFY(heard && heard->state().focused);
        QCOMPARE(heard->text(QAccessible::Name), rows->currentIndex().data(Qt::AccessibleTextRole).toString());
        QCOMPARE(list->indexOfChild(heard), item);
        // Down reads the next item, at its place among the items.
        QVERIFY(item + 1 < items.size());
        const qsizetype down = test::heardEvents().size();
        d().key(Qt::Key_Down);
        QTRY_COMPARE(rows->currentIndex().row(), items.at(item + 1));
        QTRY_COMPARE(lastFocusSince(down), (std::pair<QObject*, int>(rows, item + 1)));
        QCOMPARE(list->child(item + 1)->text(QAccessible::Name), rows->currentIndex().data(Qt::AccessibleTextRole).toString());
    }

    // A list the keyboard enters tells its current row, not the list alone: one whose row was
    // current already (the workouts, Tab from the search reaching the list before the buttons
    // over its row), and one whose first row becomes current as it takes the keyboard (the
    // picker's results, under a section title).
    void listEnteredAtItsCurrentRow()
    {
        walkDestination(u"personal: workouts list, entered"_s, [&](QWidget& o) { navigator().open(o, WorkoutsListInputs{}); },
                        [&](QWidget* shown) {
            auto* rows = shown->findChild<QListView*>(u"workoutsList"_s);
            auto* search = shown->findChild<QLineEdit*>(u"searchField"_s);
            QVERIFY(rows && search && search->isVisible());
            QTRY_VERIFY_WITH_TIMEOUT(rows->model()->rowCount() > 1, 8000);
            makeFirstRowCurrent(*rows, [](const QModelIndex& i) { return WorkoutListModel::workoutAt(i).has_value(); });
            enterList(search, rows, rows->currentIndex().row(), true);
        });
        ExercisePickerInputs picker;
        for (const auto& [id, name] : {std::pair{9001, u"Împins la piept"_s}, std::pair{9002, u"Împins înclinat"_s}}) {
            LibraryExercise e;
            e.id = id;
            e.name = name;
            e.muscleGroup = u"CHEST"_s;
            e.isBase = 1;
            picker.exercises.append(e);
        }
        walkDestination(u"personal: exercise picker, entered"_s, [&](QWidget& o) { navigator().open(o, picker); },
                        [&](QWidget* shown) {
            auto* search = shown->findChild<QLineEdit*>(u"pickerSearch"_s);
            QVERIFY(search);
            search->setText(u"mpins"_s);
            // The one shown: each tab the picker has shown keeps a list of its own.
            const auto shownList = [shown] {
                for (auto* list : shown->findChildren<QListView*>(u"exerciseList"_s)) {
                    if (list->isVisible())
                        return list;
                }
                return static_cast<QListView*>(nullptr);
            };
            QListView* rows = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((rows = shownList()) && rows->model()->rowCount() > 1, 8000);
            QVERIFY(!rows->currentIndex().isValid());
            int first = 0;
            while (first < rows->model()->rowCount() && !(rows->model()->flags(rows->model()->index(first, 0)) & Qt::ItemIsSelectable))
                ++first;
            QVERIFY(first > 0); // under its section's title
            enterList(search, rows, first, false);
        });
    }

    // A workout's photo, by the keyboard: Space on its button shows it, and the screen reader
    // hears it named by the button, and what closes it; Tab stays on it; Escape closes it and only it (the detail
    // stays), with the keyboard back on the button.
    void photoViewerByKeyboard()
    {
        Workout workout;
        workout.id = 501;
        workout.title = u"Piept + Triceps"_s;
        walkDestination(u"trainer: workout detail, photo"_s, [&](QWidget& o) { navigator().open(o, WorkoutDetailInputs{workout}); },
                        [&](QWidget* shown) {
            QWidget* thumb = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((thumb = shown->findChild<QWidget*>(u"exerciseThumb"_s)) && thumb->isVisible(), 8000);
            const QString name = thumb->accessibleName();
            QVERIFY(name.startsWith(u"Fotografie: "_s));
            test::JourneyDriver::reveal(thumb);
            activate(thumb);
            thumb->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(d().focus(), thumb);
            d().key(Qt::Key_Space);
            QWidget* photo = nullptr;
            QTRY_VERIFY((photo = d().content()->findChild<QWidget*>(u"FullScreenPhoto"_s)) && photo->isVisible());
            QTRY_COMPARE(test::lastFocusHeard(), photo);
            QCOMPARE(QAccessible::queryAccessibleInterface(photo)->text(QAccessible::Name), name);
            // Its hint tells a touch: what closes it is said.
            QCOMPARE(QAccessible::queryAccessibleInterface(photo)->text(QAccessible::Description),
                     u"Se închide cu Escape, Enter sau un clic"_s);
            QVERIFY(!thumb->isVisible());
            d().key(Qt::Key_Tab);
            QCOMPARE(d().focus(), photo);
            QPointer<QWidget> gone(photo);
            d().key(Qt::Key_Escape);
            QTRY_VERIFY(!gone);
            QVERIFY(shown->isVisible());
            QTRY_COMPARE(d().focus(), thumb);
            QTRY_COMPARE(test::lastFocusHeard(), thumb);
        });
    }

    // The progress tab's growth list is a Tab stop between the chart and the records, both
    // ways: the screen reader hears it at its current row, and the arrows read its rows, the
    // tab showing the row they reach.
    void growthListReachedByTab()
    {
        const int progress = tabNamed(u"Progres"_s);
        QVERIFY(progress >= 0);
        tabs()->setCurrentIndex(progress);
        QWidget* tab = tabs()->widget(progress);
        // Shown again, the tab loads and builds its cards anew.
        settle(tab);
        QPointer<QListView> growth;
        QPointer<QWidget> chart;
        QTRY_VERIFY_WITH_TIMEOUT((growth = tab->findChild<QListView*>(u"growthList"_s)) && growth->isVisible()
                                     && (chart = tab->findChild<QWidget*>(u"chartCard"_s)), 8000);
        QVERIFY(growth->model()->rowCount() > 1);
        test::JourneyDriver::reveal(chart);
        activate(chart);
        chart->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(d().focus(), chart.data());
        const qsizetype from = test::heardEvents().size();
        d().key(Qt::Key_Tab);
        QCOMPARE(d().focus(), growth.data());
        QTRY_COMPARE(lastFocusSince(from), (std::pair<QObject*, int>(growth, 0)));
        QVERIFY2(QRegularExpression(u"^.+, De la .+ la .+, .+$"_s)
                     .match(QAccessible::queryAccessibleInterface(growth)->child(0)->text(QAccessible::Name)).hasMatch(),
                 qPrintable(QAccessible::queryAccessibleInterface(growth)->child(0)->text(QAccessible::Name)));
        const qsizetype down = test::heardEvents().size();
        d().key(Qt::Key_Down);
        QTRY_COMPARE(lastFocusSince(down), (std::pair<QObject*, int>(growth, 1)));
        // The last row, shown in the tab as the keyboard reaches it.
        const int last = growth->model()->rowCount() - 1;
        for (int row = 1; row < last; ++row)
            d().key(Qt::Key_Down);
        QCOMPARE(growth->currentIndex().row(), last);
        QScrollArea* scroll = nullptr;
        for (QWidget* up = growth->parentWidget(); up && !scroll; up = up->parentWidget())
            scroll = qobject_cast<QScrollArea*>(up);
        QVERIFY(scroll);
        const QRect shown = growth->visualRect(growth->currentIndex());
        const QRect inView(growth->viewport()->mapTo(scroll->viewport(), shown.topLeft()), shown.size());
        QVERIFY2(scroll->viewport()->rect().contains(inView),
                 qPrintable(u"row at %1, %2 of a view %3 high"_s.arg(inView.top()).arg(inView.bottom()).arg(scroll->viewport()->height())));
        d().key(Qt::Key_Home);
        d().key(Qt::Key_Tab);
        QVERIFY(growth && d().focus() != growth);
        d().key(Qt::Key_Backtab);
        QCOMPARE(d().focus(), growth.data());
        d().key(Qt::Key_Backtab);
        QCOMPARE(d().focus(), chart.data());
    }

    // A partners list's row is one element Tab reaches, named by whom or what it shows and
    // saying the rest; the first one under a section title says that title first.
    void partnerRowsAreElements_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("row");         // object name
        QTest::addColumn<QString>("description"); // pattern, whole
        QTest::newRow("partner") << u"personal: partners"_s << u"partnerRow"_s << u"(Parteneri\\. )?Parteneri din .+\\."_s;
        QTest::newRow("received invitation") << u"personal: partners"_s << u"receivedRow"_s
                                             << u"(Invitații primite\\. )?Primită pe .+\\."_s;
        QTest::newRow("active shared workout") << u"personal: shared hub"_s << u"activeRow"_s
                                               << u"(Antrenamente comune active\\. )?.+ · .+\\."_s;
        QTest::newRow("workout to send") << u"personal: shared hub"_s << u"shareableRow"_s
                                         << u"(Trimite un antrenament\\. )?\\d+ .+\\."_s;
    }
    void partnerRowsAreElements()
    {
        QFETCH(QString, screen);
        QFETCH(QString, row);
        QFETCH(QString, description);
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(description));
        int found = 0;
        QStringList faults;
        for (const Node& n : this->screen(screen)) {
            if (n.objectName != row || n.painted)
                continue;
            ++found;
            if (n.role != QAccessible::Grouping || !n.state.focusable || !speakable(n.name) || !pattern.match(n.description).hasMatch())
                faults.append(u"role "_s + QString::number(n.role, 16) + (n.state.focusable ? u", Tab stop: "_s : u", no Tab stop: "_s)
                              + n.name + u" / "_s + n.description);
        }
        QVERIFY2(found > 0, "no row read");
        QVERIFY2(faults.isEmpty(), qPrintable(u"\n"_s + faults.join(u'\n')));
    }

    // Each section title of a partners list is said where the keyboard enters the section,
    // with its first stop.
    void sectionTitlesSaid_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("personal: partners") << u"personal: partners"_s;
        QTest::newRow("personal: shared hub") << u"personal: shared hub"_s;
    }
    void sectionTitlesSaid()
    {
        QFETCH(QString, screen);
        const QList<Node>& nodes = this->screen(screen);
        int titles = 0;
        QStringList unsaid;
        for (const Node& title : nodes) {
            if (title.role != QAccessible::Heading || title.objectName == u"navigationTitle"_s)
                continue;
            ++titles;
            const bool said = std::any_of(nodes.cbegin(), nodes.cend(), [&](const Node& n) {
                return reached(n) && n.description.startsWith(title.name + u'.');
            });
            if (!said)
                unsaid.append(title.name);
        }
        QVERIFY2(titles > 1, qPrintable(QString::number(titles)));
        QVERIFY2(unsaid.isEmpty(), qPrintable(unsaid.join(u", "_s)));
    }

    // On the partners screen Shift+Tab from a partner's first button lands on the partner's
    // row, which the screen reader hears, and Tab goes back to the button.
    void partnerRowBeforeItsButtons()
    {
        tabs()->setCurrentIndex(1);
        walkDestination(u"personal: partners, by the keyboard"_s, [&](QWidget& o) { navigator().open(o, PartnersInputs{}); },
                        [&](QWidget* shown) {
            auto* view = qobject_cast<partners::PartnersView*>(shown);
            if (!view)
                view = shown->findChild<partners::PartnersView*>();
            QVERIFY(view);
            QWidget* row = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((row = view->list().rowWidget(QStringLiteral("p\u001f"))) && row->isVisible(), 8000);
            auto* report = row->findChild<QAbstractButton*>(u"reportButton"_s);
            QVERIFY(report);
            activate(row);
            report->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(d().focus(), report);
            d().key(Qt::Key_Backtab);
            QCOMPARE(d().focus(), row);
            QTRY_COMPARE(test::lastFocusHeard(), row);
            d().key(Qt::Key_Tab);
            QCOMPARE(d().focus(), report);
        });
    }

    // Typing in the clients' search keeps the screen reader on the field: the list sends it no
    // focus, selection or focused state of its own, and the count of what was found is said
    // once, as an announcement, once the typing pauses; entered afterwards, the list says a row.
    // The clear button says what it clears.
    void clientsSearchStaysOnTheField()
    {
        static const QRegularExpression count(u"^(\\d+ clienți|1 client|Nicio potrivire|\\d+ din \\d+ clienți.*)$"_s);
        QVERIFY2(m_clientsSearch.kept, "the field lost the keyboard");
        QCOMPARE(m_clientsSearch.announced.filter(count).size(), 1);
        QVERIFY2(m_clientsSearch.fromTheList.isEmpty(), qPrintable(m_clientsSearch.fromTheList.join(u", "_s)));
        QVERIFY2(m_clientsSearch.enteredOnRow, "the list entered after the search said no row");
        QCOMPARE(m_clientsSearch.clearNamed, u"Șterge căutarea"_s);
    }

    // The profile editor's fields without a row label are named by their hint; its drop-downs
    // by their row's label, their choice their value.
    // The profile editor's save is said with the control the keyboard goes back to.
    void profileSaveSaid()
    {
        tabs()->setCurrentIndex(tabs()->count() - 1);
        QWidget* tab = tabs()->widget(tabs()->currentIndex());
        settle(tab);
        QPointer<QAbstractButton> edit;
        QTRY_VERIFY_WITH_TIMEOUT((edit = tab->findChild<QAbstractButton*>(u"editProfileButton"_s)) && edit->isVisible(), 8000);
        activate(tab);
        test::JourneyDriver::reveal(edit);
        QVERIFY(edit);
        edit->setFocus(Qt::TabFocusReason);
        d().key(Qt::Key_Space);
        QDialog* sheet = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((sheet = test::JourneyDriver::sheet()) && sheet->objectName() == u"EditProfileSheet"_s, 5000);
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        const qsizetype from = test::heardEvents().size();
        QVERIFY(d().click(u"Salvează"_s));
        QTRY_VERIFY_WITH_TIMEOUT(!test::JourneyDriver::sheet(), 8000);
        activate(tab);
        // The profile's page is built again with the saved data: its own button.
        QTRY_VERIFY((edit = tab->findChild<QAbstractButton*>(u"editProfileButton"_s)) && edit->isVisible());
        QTRY_COMPARE(test::lastFocusHeard(), static_cast<QObject*>(edit.data()));
        QCOMPARE(test::saidWithFocus(from), QStringList{u"Profil salvat"_s});
    }

    void profileEditorNamed()
    {
        EditProfileSheet sheet(m_run->app->context());
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        for (const auto& [objectName, name] : {std::pair{"firstNameField", u"Prenume"_s}, std::pair{"lastNameField", u"Nume"_s},
                                               std::pair{"phoneField", u"Telefon"_s}}) {
            auto* field = sheet.findChild<QLineEdit*>(QString::fromLatin1(objectName));
            QVERIFY2(field, objectName);
            QCOMPARE(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name), name);
        }
        // The height's dash is no description read after it.
        auto* height = sheet.findChild<QLineEdit*>(u"heightField"_s);
        QVERIFY(height);
        height->clear();
        QCOMPARE(QAccessible::queryAccessibleInterface(height)->text(QAccessible::Description), QString());
        for (const auto& [objectName, label] : {std::pair{"genderPicker", u"Gen"_s}, std::pair{"objectivePicker", u"Obiectiv"_s}}) {
            auto* combo = sheet.findChild<QComboBox*>(QString::fromLatin1(objectName));
            QVERIFY2(combo, objectName);
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(combo);
            QCOMPARE(read->text(QAccessible::Name), label);
            QCOMPARE(read->text(QAccessible::Value), combo->currentText());
            QVERIFY(!combo->currentText().isEmpty());
        }
    }

    // Last, as it signs in again: a super-administrator's profile names its "Server" row by the
    // address it shows, and the server form says a refused address at once, on Return and on
    // "Salvează", and with its field while the refusal shows.
    void serverRowAndRefusalHeard()
    {
        m_run->app->context().auth.logout();
        QTRY_COMPARE_WITH_TIMEOUT(d().content()->objectName(), u"LoginView"_s, 8000);
        auto* email = d().content()->findChild<QLineEdit*>(u"email"_s);
        QTRY_VERIFY(email && email->isVisible());
        email->setFocus();
        email->clear();
        d().type(QString::fromUtf8(sample::superadmin.email));
        d().key(Qt::Key_Tab);
        d().type(QString::fromUtf8(sample::superadmin.password));
        d().key(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(d().content()->objectName(), u"MainTabView"_s, 8000);
        tabs()->setCurrentIndex(tabs()->count() - 1);
        QAbstractButton* server = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((server = tabs()->widget(tabs()->currentIndex())->findChild<QAbstractButton*>(u"serverButton"_s))
                                     && server->isVisible(), 8000);
        const QString named = QAccessible::queryAccessibleInterface(server)->text(QAccessible::Name);
        test::JourneyDriver::reveal(server);
        activate(server);
        server->setFocus(Qt::TabFocusReason);
        d().key(Qt::Key_Space);
        QDialog* sheet = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((sheet = test::JourneyDriver::sheet()) && sheet->objectName() == u"ServerAddressSheet"_s, 5000);
        sheet->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        auto* field = sheet->findChild<QLineEdit*>(u"serverField"_s);
        QVERIFY(field);
        const QString address = field->text();
        QVERIFY(!address.isEmpty());
        QCOMPARE(named, u"Adresă, "_s + address);
        QCOMPARE(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name), u"Adresă server"_s);
        field->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(field->hasFocus());
        field->selectAll();
        d().type(u"http://192.168.1.20"_s);
        const QStringList refused{profile::unencryptedServerText()};
        qsizetype from = test::heardEvents().size();
        d().key(Qt::Key_Return);
        QCOMPARE(test::announcements(from), refused);
        QCOMPARE(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Description), refused.first());
        from = test::heardEvents().size();
        QVERIFY(d().click(u"Salvează"_s));
        QCOMPARE(test::announcements(from), refused);
        // Put back, the sheet closes without a question.
        field->setText(address);
        sheet->reject();
        QTRY_VERIFY_WITH_TIMEOUT(!test::JourneyDriver::sheet(), 5000);
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
