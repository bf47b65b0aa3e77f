// The progress screens against the local web service, as the sample trainer in personal mode:
// the tab's load sequence and states, its reloads, the charts library arriving with the first
// chart, the form's request, the list's delete and the advanced analytics' states.
#include "api/auth_store.h"
#include "platform/broadcasts.h"
#include "platform/health_kit_manager.h"
#include "platform/preference_keys.h"
#include "progress/progress_screens.h"
#include "progress/progress_tab_view.h"
#include "progress/progress_views.h"
#include "services/services.h"
#include "support/app_fixture.h"
#include "support/past_the_edge.h"
#include "support/refresh_check.h"
#include "support/test_support.h"
#include "ui/alerts.h"
#include "ui/empty_state_view.h"
#include "ui/mac_scaled.h"
#include "ui/navigation_stack.h"
#include "ui/theme.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

using namespace ztl;
using namespace ztl::progress;
using namespace Qt::StringLiterals;
using test::openDialog;

Q_DECLARE_METATYPE(ztl::Appearance)

namespace {

bool mapped(const QString& library)
{
    QFile maps(u"/proc/self/maps"_s);
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library.toUtf8());
}

QString tileValue(QWidget& root, int tile)
{
    auto* t = root.findChild<QWidget*>(u"summaryTile%1"_s.arg(tile));
    return t ? t->findChild<QLabel*>(u"tileValue"_s)->text() : QString();
}


// A chart's value axis, through its properties and signals: the test links no Qt Charts.
QObject* valueAxisOf(QWidget& chart)
{
    auto* view = qobject_cast<QGraphicsView*>(&chart);
    if (!view || !view->scene())
        return nullptr;
    for (QGraphicsItem* item : view->scene()->items()) {
        QGraphicsObject* object = item->toGraphicsObject();
        if (!object || !object->inherits("QChart"))
            continue;
        for (QObject* child : object->findChildren<QObject*>()) {
            if (child->inherits("QValueAxis"))
                return child;
        }
    }
    return nullptr;
}

// How many ticks the axis steps through over its range as it is: Qt lays an axis out the
// moment its range changes, by the interval it holds then.
double ticksLaidOut(const QObject& axis)
{
    constexpr int fixed = 1; // QValueAxis::TicksFixed
    if (axis.property("tickType").toInt() == fixed)
        return axis.property("tickCount").toInt();
    const double interval = axis.property("tickInterval").toDouble();
    const double span = axis.property("max").toDouble() - axis.property("min").toDouble();
    return interval > 0 ? span / interval + 1 : qInf();
}

// Looks at an axis at each of its changes. A state laying out more ticks than an axis shows
// is noted, and made harmless (fixed ticks) before Qt lays it out: the one that led here
// stepped through 2e11 ticks and took all memory.
class AxisWatch final : public QObject {
    Q_OBJECT
public:
    static constexpr double kMostTicks = 12;
    explicit AxisWatch(QObject* axis) : m_axis(axis)
    {
        for (const char* signal : {SIGNAL(minChanged(qreal)), SIGNAL(maxChanged(qreal)), SIGNAL(tickIntervalChanged(qreal)),
                                   SIGNAL(tickAnchorChanged(qreal)), SIGNAL(tickTypeChanged(QValueAxis::TickType)),
                                   SIGNAL(tickCountChanged(int))})
            QVERIFY(connect(axis, signal, this, SLOT(look())));
    }
    QStringList faults;

private slots:
    void look()
    {
        const double ticks = ticksLaidOut(*m_axis);
        if (ticks <= kMostTicks)
            return;
        faults.append(u"[%1, %2] by %3: %4 ticks"_s.arg(m_axis->property("min").toDouble())
                          .arg(m_axis->property("max").toDouble())
                          .arg(m_axis->property("tickInterval").toDouble())
                          .arg(ticks));
        m_axis->setProperty("tickType", 1);
    }

private:
    QObject* m_axis;
};

// A weight and a body measurement, each under its own title in the list.
std::pair<WeightMeasurement, BodyMeasurement> oneOfEach()
{
    WeightMeasurement w{60001, 101, u"2026-01-02"_s, u"82.50"_s, std::nullopt, std::nullopt};
    BodyMeasurement b;
    b.id = 60002;
    b.chest = u"100"_s;
    return {w, b};
}

} // namespace

class TestProgressScreens : public test::AppTestCase {
    Q_OBJECT

    std::unique_ptr<ProgressTabView> shownTab()
    {
        auto tab = std::make_unique<ProgressTabView>(*context);
        tab->resize(420, 900);
        tab->show();
        return tab;
    }

    QStackedWidget& area(ProgressTabView& tab) { return *tab.content().findChild<QStackedWidget*>(); }

private slots:
    // The application's style sheet, so the screens wear their theme colours.
    void initTestCase() { Theme::applyTo(*qobject_cast<QApplication*>(QCoreApplication::instance())); }

    void init()
    {
        startApp();
        prefs->set(prefs::appLanguage, u"ro"_s);
        QVERIFY(fixture->signIn());
        bool done = false;
        auth->setPersonalMode(true, this, [&](auto&&...) { done = true; });
        QTRY_VERIFY(done);
        QVERIFY(auth->isClientSide());
    }
    void cleanup()
    {
        Alerts::setResponder({});
        stopApp();
    }

    // The first chart brings Qt Charts; the library is asked for until a list came, once.
    void loadsContentAndTheLibraryOnce()
    {
        const bool chartsBefore = mapped(u"libQt6Charts.so"_s);
        auto tab = shownTab();
        QCOMPARE(area(*tab).currentIndex(), 0); // "Se încarcă…" from the first frame
        QTRY_COMPARE(area(*tab).currentIndex(), 2);
        QTRY_COMPARE(server->requests(u"exercises_list"_s).size(), 1);
        QVERIFY(tileValue(tab->content(), 0) != u"—"_s);
        QVERIFY(tileValue(tab->content(), 2) != u"—"_s);
        QVERIFY(tab->findChild<QWidget*>(u"progressChart"_s));
        if (!chartsBefore)
            QVERIFY(mapped(u"libQt6Charts.so"_s));
        QVERIFY(tab->findChild<QWidget*>(u"metricRow_weight"_s));
        QVERIFY(tab->findChild<QWidget*>(u"growthCard"_s)->findChildren<QWidget*>().size() > 4);

        // A weight import reloads without the loading state; the library is not asked again.
        context->broadcasts.post(broadcast::weightsImported);
        QTRY_COMPARE(server->requests(u"progress_data"_s).size(), 2);
        QCOMPARE(area(*tab).currentIndex(), 2);
        tab->content().controller().load();
        QTRY_COMPARE(server->requests(u"progress_data"_s).size(), 3);
        QTest::qWait(50);
        QCOMPARE(server->requests(u"exercises_list"_s).size(), 1);
    }

    void reloadsByItsButtonAndF5()
    {
        auto tab = shownTab();
        QTRY_COMPARE(area(*tab).currentIndex(), 2);
        test::checkRefresh(*tab, *server, u"progress_data"_s);
        QCOMPARE(area(*tab).currentIndex(), 2); // the content stays while it reloads
    }

    // Years of history give a growth per exercise: they are rows of one view, largest first,
    // not a widget tree per row (which stalled the tab when the figures landed).
    void growthsAreRowsOfOneView()
    {
        auto tab = shownTab();
        QTRY_COMPARE(area(*tab).currentIndex(), 2);
        ProgressData data;
        data.exerciseHistory.emplace();
        const QDate today = context->clock.now().date();
        for (int e = 1; e <= 150; ++e) {
            // Ids beyond the sample library, so each row is named "—".
            const qint64 id = 900000 + e;
            data.exerciseHistory->append({id, today.addDays(-20).toString(u"yyyy-MM-dd"), u"50"_s});
            data.exerciseHistory->append({id, today.addDays(-2).toString(u"yyyy-MM-dd"), QString::number(50 + e % 40)});
        }
        tab->content().controller().adopt(data);
        auto* growth = tab->findChild<QWidget*>(u"growthCard"_s);
        auto* list = growth->findChild<QListView*>(u"growthList"_s);
        QVERIFY(list);
        QCOMPARE(list->model()->rowCount(), 150);
        QVERIFY(growth->findChildren<QWidget*>().size() < 20);
        const QModelIndex first = list->model()->index(0, 0);
        QCOMPARE(list->model()->data(first, Qt::AccessibleTextRole).toString(), u"—, De la 50 kg la 89 kg, +39 kg, +78%"_s);
        // Every row is laid out at its full height, so the tab's scroll area reaches the last.
        QVERIFY(list->visualRect(list->model()->index(149, 0)).bottom() < list->height());
    }

    void firstFailureShowsTheErrorThenRetry()
    {
        (*server)->failNext(u"progress_data"_s, 500, R"({"error":"Serverul e ocupat."})");
        auto tab = shownTab();
        QTRY_COMPARE(area(*tab).currentIndex(), 1);
        auto* error = tab->findChild<EmptyStateView*>(u"progressError"_s);
        QVERIFY(error);
        QCOMPARE(error->message(), std::optional(u"Serverul e ocupat."_s));
        QCOMPARE(server->requests(u"exercises_list"_s).size(), 0);
        error->actionButton()->click();
        QTRY_COMPARE(area(*tab).currentIndex(), 2);
        // A later failure keeps the content and shows nothing.
        (*server)->failNext(u"progress_data"_s, 500, R"({"error":"x"})");
        tab->content().controller().load();
        QTRY_VERIFY(tab->content().controller().state().error.has_value());
        QCOMPARE(area(*tab).currentIndex(), 2);
    }

    // The period changes "Evoluție" and "Calorii", not "Recorduri" and "Măsurători".
    void periodChangesTheTiles()
    {
        auto tab = shownTab();
        QTRY_COMPARE(area(*tab).currentIndex(), 2);
        const QStringList before{tileValue(tab->content(), 0), tileValue(tab->content(), 1), tileValue(tab->content(), 2),
                                 tileValue(tab->content(), 3)};
        tab->findChild<QPushButton*>(u"periodPicker4"_s)->click();
        QCOMPARE(tileValue(tab->content(), 0), before.at(0));
        QCOMPARE(tileValue(tab->content(), 2), before.at(2));
        QVERIFY(tileValue(tab->content(), 1) != before.at(1) || tileValue(tab->content(), 3) != before.at(3));
    }

    // Tab walks the tab's controls from top to bottom, in the window the application uses:
    // every stop is a control (not the scroll, which shows no ring), and the chart does not keep
    // the keyboard.
    void tabWalksThroughTheControls()
    {
        auto* tab = new ProgressTabView(*context);
        MacScaled window(tab);
        window.resize(420, 760);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_COMPARE(area(*tab).currentIndex(), 2);
        // Everything landed: the exercises' names rebuild the records' rows.
        QTRY_COMPARE(server->requests(u"exercises_list"_s).size(), 1);
        QTRY_VERIFY(tab->findChild<QWidget*>(u"progressChart"_s) && tab->findChild<QWidget*>(u"metricRow_weight"_s));
        QTest::qWait(100);
        auto* first = tab->findChild<QWidget*>(u"advancedProgressCard"_s);
        first->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(tab->focusWidget(), first);
        QStringList stops{first->objectName()};
        for (int i = 0; i < 12; ++i) {
            QWidget* before = tab->focusWidget();
            QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
            QWidget* now = tab->focusWidget();
            QVERIFY2(now && now != before, qPrintable(stops.join(u", "_s)));
            QVERIFY2(!qobject_cast<QScrollArea*>(now), qPrintable(stops.join(u", "_s)));
            stops.append(now->objectName());
        }
        // A segmented choice is one stop, at its chosen segment (the second period is chosen).
        QVERIFY2(stops.contains(u"periodPicker1"_s) && stops.contains(u"chartPicker0"_s) && stops.contains(u"seeAll"_s),
                 qPrintable(stops.join(u", "_s)));
    }

    // The add sheet: closed without saving, the tab reloads; saved, the request is exact.
    void addSheetSavesAndReloads()
    {
        auto tab = shownTab();
        QTRY_COMPARE(area(*tab).currentIndex(), 2);
        const qsizetype loads = server->requests(u"progress_data"_s).size();
        tab->findChild<QToolButton*>(u"addMeasurements"_s)->click();
        MeasurementFormSheet* form = nullptr;
        QTRY_VERIFY((form = openDialog<MeasurementFormSheet>()));
        QTRY_COMPARE(form->focusWidget(), form->findChild<QLineEdit*>(u"weight"_s));
        auto* save = form->findChild<QPushButton*>(u"saveButton"_s);
        form->findChild<QLineEdit*>(u"bodyFat"_s)->setText(u"18"_s);
        QVERIFY(!save->isEnabled());
        form->findChild<QLineEdit*>(u"waist"_s)->setText(u"81,5"_s);
        QVERIFY(save->isEnabled());
        form->findChild<QDateEdit*>(u"measuredAt"_s)->setDate(QDate(2026, 3, 5));
        save->click();
        QTRY_COMPARE(server->requests(u"my_measurements_add"_s).size(), 1);
        const QJsonObject sent = server->requests(u"my_measurements_add"_s).first().json();
        QCOMPARE(sent.value(u"waist"_s).toDouble(), 81.5);
        QCOMPARE(sent.value(u"body_fat"_s).toDouble(), 18.0);
        QCOMPARE(sent.value(u"weight"_s).toDouble(), 0.0);
        QCOMPARE(sent.value(u"measured_at"_s).toString(), u"2026-03-05"_s);
        QVERIFY(!sent.contains(u"client_id"_s));
        QTRY_COMPARE(server->requests(u"progress_data"_s).size(), loads + 1);

        tab->findChild<QToolButton*>(u"addMeasurements"_s)->click();
        QTRY_VERIFY((form = openDialog<MeasurementFormSheet>()));
        form->reject();
        QTRY_COMPARE(server->requests(u"progress_data"_s).size(), loads + 2);
    }

    // Enter in a field saves, and only saves: the sheet stays until the server has the entry
    // (it was taken by "Anulează", the dialog's first button, and reloaded before the save).
    void enterInAFieldSaves()
    {
        auto tab = shownTab();
        QTRY_COMPARE(area(*tab).currentIndex(), 2);
        tab->findChild<QToolButton*>(u"addMeasurements"_s)->click();
        MeasurementFormSheet* form = nullptr;
        QTRY_VERIFY((form = openDialog<MeasurementFormSheet>()));
        QPointer<MeasurementFormSheet> guard(form);
        auto* waist = form->findChild<QLineEdit*>(u"waist"_s);
        waist->setText(u"84"_s);
        waist->setFocus();
        QTest::keyClick(waist, Qt::Key_Return);
        QVERIFY(form->isVisible());
        QTRY_COMPARE(server->requests(u"my_measurements_add"_s).size(), 1);
        QTRY_VERIFY(!guard || !guard->isVisible());
        if (guard)
            QCOMPARE(guard->result(), int(QDialog::Accepted));
    }

    void formFailureStaysOpen()
    {
        auto* form = new MeasurementFormSheet(*context, MeasurementFormSheetInputs{});
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        (*server)->failNext(u"my_measurements_add"_s, 400, R"({"error":"Data este invalidă."})");
        form->findChild<QLineEdit*>(u"weight"_s)->setText(u"80.4"_s);
        form->save();
        auto* error = form->findChild<QLabel*>(u"formError"_s);
        QTRY_VERIFY(error->isVisible());
        QCOMPARE(error->text(), u"Data este invalidă."_s);
        QVERIFY(form->isVisible());
        QCOMPARE(form->findChild<QLineEdit*>(u"weight"_s)->text(), u"80.4"_s);
        // A changed form asks before it closes: close() left it open over the next tests.
        delete form;
    }

    // A new weight for oneself reaches the health store once the server has it, with its day;
    // a refused save writes nothing there.
    void weightReachesTheHealthStore_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("saved") << false;
        QTest::newRow("refused") << true;
    }
    void weightReachesTheHealthStore()
    {
        QFETCH(bool, refused);
        FakeHealthKitManager health;
        Services services = test::withSwapped(*context, {.health = &health});
        auto* form = new MeasurementFormSheet(services, MeasurementFormSheetInputs{});
        form->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<MeasurementFormSheet> guard(form);
        form->show();
        if (refused)
            (*server)->failNext(u"my_measurements_add"_s, 400, R"({"error":"Data este invalidă."})");
        form->findChild<QDateEdit*>(u"measuredAt"_s)->setDate(QDate(2024, 3, 5));
        form->findChild<QLineEdit*>(u"weight"_s)->setText(u"80,4"_s);
        form->save();
        QVERIFY(server->waitForRequests(u"my_measurements_add"_s));
        if (refused) {
            QTRY_VERIFY(form->findChild<QLabel*>(u"formError"_s)->isVisible());
            QCOMPARE(health.bodyMasses.size(), 0);
            delete form; // a changed form asks before it closes
        } else {
            QTRY_COMPARE(health.bodyMasses.size(), 1);
            QCOMPARE(health.bodyMasses.first(), (std::pair<QString, double>{u"2024-03-05"_s, 80.4}));
        }
        QTRY_VERIFY(!guard);
    }

    // The date field names its months in the interface language.
    void dateFieldFollowsTheInterfaceLanguage()
    {
        MeasurementFormSheet form(*context, MeasurementFormSheetInputs{});
        auto* date = form.findChild<QDateEdit*>(u"measuredAt"_s);
        QCOMPARE(date->locale().language(), QLocale::Romanian);
        prefs->set(prefs::appLanguage, u"en"_s);
        QTRY_COMPARE(date->locale().language(), QLocale::English);
    }

    // A delete asks, sends {id, type}, drops the row and tells the tab.
    void listDeletesAnEntry()
    {
        const auto [w, b] = oneOfEach();
        AllMeasurementsView list(*context, {w}, {b});
        QCOMPARE(list.model().rowCount(), 4); // two titles, two entries
        QString asked;
        Alerts::setResponder([&](const QString& title, const QString&, const QList<AlertButton>&) {
            asked = title;
            return 0;
        });
        QSignalSpy changed(&list, &AllMeasurementsView::changed);
        list.askDelete(1);
        QCOMPARE(asked, u"Ștergi înregistrarea „2 ian. 2026 · 82.50”?"_s);
        QTRY_COMPARE(changed.size(), 1);
        QCOMPARE(server->requests(u"my_measurements_delete"_s).first().json(),
                 (QJsonObject{{u"id"_s, 60001}, {u"type"_s, u"weight"_s}}));
        QCOMPARE(list.model().rowCount(), 2);
    }

    // A screen reader counts the list's entries, not its section titles.
    void listItemsAreItsEntries()
    {
        const auto [w, b] = oneOfEach();
        AllMeasurementsView list(*context, {w}, {b});
        QCOMPARE(list.model().rowCount(), 4); // two titles, two entries
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&list.list());
        QVERIFY(read);
        QCOMPARE(read->childCount(), 2);
        QCOMPARE(read->child(0)->text(QAccessible::Name), list.model().index(1, 0).data(Qt::AccessibleTextRole).toString());
    }

    // A change saved from the tab's list shows in the list: the tab's reload reaches it.
    void listShowsAChangedEntry()
    {
        auto tab = shownTab();
        QTRY_COMPARE(area(*tab).currentIndex(), 2);
        tab->findChild<QWidget*>(u"measurementsCard"_s)->findChild<QPushButton*>(u"seeAll"_s)->click();
        AllMeasurementsView* list = nullptr;
        QTRY_VERIFY((list = tab->findChild<AllMeasurementsView*>()));
        const QModelIndex first = list->model().index(1, 0);
        QVERIFY(list->model().row(1).weight);
        list->list().setCurrentIndex(first);
        list->editRow(1);
        MeasurementFormSheet* form = nullptr;
        QTRY_VERIFY((form = openDialog<MeasurementFormSheet>()));
        form->findChild<QLineEdit*>(u"weight"_s)->setText(u"77,7"_s);
        form->findChild<QPushButton*>(u"saveButton"_s)->click();
        QTRY_COMPARE(first.data(MeasurementListModel::ValueRole).toString(), u"77.7 kg"_s);
        QCOMPARE(list->model().row(1).weight->weight, std::optional<QString>(u"77.70"_s));
        QCOMPARE(list->list().currentIndex().row(), 1); // the keyboard's row stays
    }

    // Values a double apart draw in every chart, at 0, negative, huge and tiny magnitudes: an
    // axis whose step added nothing to them spun the main thread and never drew.
    void narrowRangesDraw_data()
    {
        QTest::addColumn<QString>("chart");
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("second");
        const std::pair<const char*, std::pair<double, double>> ranges[] = {
            {"20 and one double more", {20, 20.000000000000004}},
            {"1e20 and one double more", {1e20, 1.0000000000000002e20}},
            {"-20 and one double less", {-20, std::nextafter(-20.0, -qInf())}},
            {"0 and the least double", {0, std::numeric_limits<double>::denorm_min()}},
            {"1e-300 and one double more", {1e-300, std::nextafter(1e-300, 1.0)}},
        };
        for (const char* chart : {"body fat", "weight", "measurement", "exercise detail"})
            for (const auto& [name, values] : ranges)
                QTest::addRow("%s, %s", chart, name) << QString::fromLatin1(chart) << values.first << values.second;
    }
    void narrowRangesDraw()
    {
        QFETCH(QString, chart);
        QFETCH(double, first);
        QFETCH(double, second);
        const QDateTime day(QDate(2024, 4, 2), QTime(0, 0));
        const QList<ChartPoint> points{{day.addDays(-1), first}, {day, second}};
        std::unique_ptr<QWidget> screen;
        if (chart == u"body fat"_s || chart == u"weight"_s) {
            auto host = std::make_unique<ChartHost>();
            if (chart == u"body fat"_s)
                host->showLinePoints(points, ThemeColor::Warning);
            else
                host->showLine(points, u"kg"_s);
            screen = std::move(host);
        } else if (chart == u"measurement"_s) {
            MeasurementMetric metric{u"chest"_s, u"Piept"_s, u"cm"_s, false, {}};
            for (const ChartPoint& p : points)
                metric.entries.append({p.date, p.value, std::nullopt, std::nullopt});
            screen = std::make_unique<MeasurementDetailView>(*context, metric);
        } else {
            const PersonalRecord pr{7, u"Genuflexiuni"_s, QString::number(second, 'g', 17), {}, {}};
            screen = std::make_unique<ExerciseDetailView>(*context, pr, std::nullopt, points, Period::All, day);
        }
        const test::HangGuard guard("drawing the chart", std::chrono::seconds(10));
        QElapsedTimer drawing;
        drawing.start();
        screen->resize(420, 900);
        screen->show();
        test::settleLayouts();
        auto* drawn = screen->findChild<QWidget*>(u"progressChart"_s);
        QVERIFY(drawn);
        QVERIFY(!drawn->grab().isNull());
        QVERIFY2(drawing.elapsed() < 5000, qPrintable(QString::number(drawing.elapsed())));
    }

    // A chart on screen handed another range, far wider or far narrower, updates at once and
    // never lays out more ticks than it shows on the way (a weight of 99999999999 kg after
    // 81-83 kg ate all memory).
    void redrawnRangeKeepsItsTicks_data()
    {
        QTest::addColumn<QString>("chart");
        QTest::addColumn<QList<double>>("before");
        QTest::addColumn<QList<double>>("after");
        const QList<double> usual{81, 82.5, 83}, huge{81, 82.5, 99999999999}, tiny{0.001, 0.0012};
        for (const char* chart : {"weight", "volume"}) {
            QTest::addRow("%s, 81-83 then up to 1e11", chart) << QString::fromLatin1(chart) << usual << huge;
            QTest::addRow("%s, up to 1e11 then 81-83", chart) << QString::fromLatin1(chart) << huge << usual;
        }
        QTest::addRow("weight, thousandths then up to 1e11") << u"weight"_s << tiny << huge;
        QTest::addRow("weight, up to 1e11 then thousandths") << u"weight"_s << huge << tiny;
    }
    void redrawnRangeKeepsItsTicks()
    {
        QFETCH(QString, chart);
        QFETCH(QList<double>, before);
        QFETCH(QList<double>, after);
        const QDateTime day(QDate(2024, 4, 2), QTime(0, 0));
        const auto points = [&](const QList<double>& values) {
            QList<ChartPoint> out;
            for (qsizetype i = 0; i < values.size(); ++i)
                out.append({day.addDays(i), values.at(i)});
            return out;
        };
        ChartHost host;
        const auto draw = [&](const QList<double>& values) {
            if (chart == u"weight"_s)
                host.showLine(points(values), u"kg"_s);
            else
                host.showBars(points(values), ThemeColor::Accent);
        };
        const test::HangGuard guard("redrawing the chart", std::chrono::seconds(20));
        host.resize(420, 300);
        draw(before);
        host.show();
        test::settleLayouts();
        QVERIFY(host.chart());
        QObject* axis = valueAxisOf(*host.chart());
        QVERIFY(axis);
        AxisWatch watch(axis);
        draw(after);
        test::settleLayouts();
        QVERIFY(!host.grab().isNull());
        QVERIFY2(watch.faults.isEmpty(), qPrintable(watch.faults.join(u'\n')));
        // The new range is on the axis, in a few round ticks.
        const auto [lowest, highest] = std::ranges::minmax(after);
        QVERIFY2(axis->property("min").toDouble() <= std::max(lowest, 0.0) && axis->property("max").toDouble() >= highest,
                 qPrintable(u"%1 to %2"_s.arg(axis->property("min").toDouble()).arg(axis->property("max").toDouble())));
        QVERIFY2(ticksLaidOut(*axis) <= AxisWatch::kMostTicks, qPrintable(QString::number(ticksLaidOut(*axis))));
    }

    // Exercise names as long as people write them (45 characters, one word of 60 letters) wrap
    // or elide inside a 420 px window: on the records card, in all the records, and atop the
    // exercise's own screen. None widens its screen or loses its end without an ellipsis.
    void longNamesStayInside_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("name");
        const QString words = u"Împins la piept cu gantere pe bancă înclinată"_s;
        const QString oneWord = u"Fandărilateraleînclinatecugantere"_s.repeated(2).left(60);
        for (const char* screen : {"records card", "all records", "exercise detail"}) {
            QTest::addRow("%s, 45 characters", screen) << QString::fromLatin1(screen) << words;
            QTest::addRow("%s, one word of 60 letters", screen) << QString::fromLatin1(screen) << oneWord;
        }
    }
    void longNamesStayInside()
    {
        QFETCH(QString, screen);
        QFETCH(QString, name);
        // An exercise the library does not hold: the record's own name is the one shown.
        const PersonalRecord pr{90007, name, u"112.5"_s, {}, {}};
        std::unique_ptr<QWidget> shown;
        if (screen == u"records card"_s) {
            const QJsonObject record{{u"id"_s, 90007}, {u"name"_s, name}, {u"max_w"_s, u"112.5"_s}};
            (*server)->failNext(u"progress_data"_s, 200, QJsonDocument(QJsonObject{{u"prs"_s, QJsonArray{record}}}).toJson());
            auto tab = shownTab();
            QTRY_COMPARE(area(*tab).currentIndex(), 2);
            // Everything landed: the exercises' names rebuild the records' rows.
            QTRY_COMPARE(server->requests(u"exercises_list"_s).size(), 1);
            shown = std::move(tab);
        } else if (screen == u"all records"_s) {
            shown = std::make_unique<AllRecordsView>(*context, QList<RecordGroup>{{u"Piept"_s, {pr}}},
                                                     QHash<qint64, LibraryExercise>{}, HistoryByExercise{}, Period::All,
                                                     QDateTime::currentDateTime());
        } else {
            shown = std::make_unique<ExerciseDetailView>(*context, pr, std::nullopt, QList<ChartPoint>{}, Period::All,
                                                         QDateTime::currentDateTime());
        }
        shown->resize(420, 900);
        shown->show();
        // The whole name stays for the screen reader and the tooltip.
        const auto named = [&] {
            for (auto* label : shown->findChildren<QLabel*>()) {
                if (label->isVisible() && label->accessibleName() == name && label->toolTip().contains(name.left(20)))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY(named());
        test::settleLayouts();
        const QStringList faults = test::pastTheEdge(*shown);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // A reply without records or measurements keeps the tab within a 420 px window: the cards'
    // empty texts wrap rather than widen the column past it.
    void emptyReplyFitsTheWidth()
    {
        (*server)->failNext(u"progress_data"_s, 200, "{}");
        auto tab = shownTab();
        QTRY_COMPARE(area(*tab).currentIndex(), 2);
        test::settleLayouts();
        auto* scroll = tab->findChild<QScrollArea*>(u"progressContent"_s);
        QVERIFY(scroll && scroll->widget());
        QVERIFY2(scroll->widget()->width() <= scroll->viewport()->width(),
                 qPrintable(u"%1 in %2"_s.arg(scroll->widget()->width()).arg(scroll->viewport()->width())));
    }

    // The freezing reply through the tab: its body-fat chart draws, and so does its weight.
    void tabDrawsValuesADoubleApart()
    {
        (*server)->failNext(u"progress_data"_s, 200,
                            R"({"chart_fat":[{"d":"2024-04-01","f":"20"},{"d":"2024-04-02","f":"20.000000000000004"}],)"
                            R"("chart_weights":[{"d":"2024-04-01","w":"1e20"},{"d":"2024-04-02","w":"1.0000000000000002e20"}]})");
        const test::HangGuard guard("the progress tab's charts", std::chrono::seconds(15));
        auto tab = shownTab();
        QTRY_COMPARE(area(*tab).currentIndex(), 2);
        tab->findChild<QPushButton*>(u"periodPicker4"_s)->click();
        for (int chart : {3, 0}) {
            tab->findChild<QPushButton*>(u"chartPicker%1"_s.arg(chart))->click();
            test::settleLayouts();
            auto* drawn = tab->findChild<QWidget*>(u"progressChart"_s);
            QTRY_VERIFY(drawn && drawn->isVisible());
            QVERIFY(!tab->grab().isNull());
        }
    }

    // Pictures of the screens for reviewing them, light and dark.
    void gallery_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::newRow("light") << Appearance::Light;
        QTest::newRow("dark") << Appearance::Dark;
    }
    void gallery()
    {
        QFETCH(Appearance, appearance);
        Theme::setForcedAppearance(appearance);
        QVERIFY(QDir().mkpath(ZTL_GALLERY_DIR));
        const QString suffix = appearance == Appearance::Dark ? u"-dark.png"_s : u"-light.png"_s;
        const auto save = [&](QWidget& w, const QString& name) {
            QTest::qWait(150);
            QVERIFY(w.grab().toImage().save(QDir(ZTL_GALLERY_DIR).filePath(name + suffix)));
        };
        auto tab = shownTab();
        QTRY_COMPARE(area(*tab).currentIndex(), 2);
        save(*tab, u"progress-tab"_s);
        tab->findChild<QPushButton*>(u"recordRow"_s + QString::number(tab->content().controller().figures().topRecords.first().items.first().id))
            ->click();
        QTRY_VERIFY(tab->findChild<ExerciseDetailView*>());
        save(*tab, u"exercise-detail"_s);
        tab->stack().pop();
        tab->findChild<QPushButton*>(u"metricRow_weight"_s)->click();
        save(*tab, u"measurement-detail"_s);
        tab->stack().pop();
        tab->findChild<QWidget*>(u"measurementsCard"_s)->findChild<QPushButton*>(u"seeAll"_s)->click();
        save(*tab, u"measurements-list"_s);
        tab->stack().pop();
        tab->findChild<QPushButton*>(u"advancedProgressCard"_s)->click();
        QTRY_VERIFY(tab->findChild<QWidget*>(u"advancedContent"_s));
        tab->resize(420, 1800);
        save(*tab, u"advanced-progress"_s);
        MeasurementFormSheetInputs in;
        in.clientID = 203;
        in.clientName = u"Andreea Ionescu"_s;
        MeasurementFormSheet form(*context, in);
        form.show();
        save(form, u"measurement-form"_s);
        Theme::setForcedAppearance(std::nullopt);
    }

    // The advanced analytics reload by the bar's button and F5, and each time they come on
    // screen again (back from a screen pushed over them).
    void advancedReloads()
    {
        NavigationStack stack(new QWidget);
        auto* view = new AdvancedProgressView(*context);
        stack.push(view, u"Progres avansat"_s);
        stack.resize(420, 800);
        stack.show();
        const auto loaded = [view] { return view->findChild<QWidget*>(u"advancedContent"_s) != nullptr; };
        QTRY_VERIFY(loaded());
        QCOMPARE(server->requests(u"progress_advanced"_s).size(), 1);
        test::checkRefresh(stack, *server, u"progress_advanced"_s);
        const qsizetype before = server->requests(u"progress_advanced"_s).size();
        stack.push(new QWidget, u"Alt ecran"_s);
        QTest::qWait(20);
        QCOMPARE(server->requests(u"progress_advanced"_s).size(), before);
        stack.pop();
        QTRY_COMPARE(server->requests(u"progress_advanced"_s).size(), before + 1);
        QVERIFY(loaded()); // the analytics stay while they reload
    }

    // The strength estimates and the plateaus name each exercise as the library does, in the
    // interface's language, though the service names it in Romanian.
    void advancedNamesAsTheLibrary_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("ro") << u"ro"_s;
        QTest::newRow("en") << u"en"_s;
    }
    void advancedNamesAsTheLibrary()
    {
        QFETCH(QString, language);
        prefs->set(prefs::appLanguage, language);
        AdvancedProgressView view(*context);
        view.show();
        QTRY_VERIFY(view.findChild<QWidget*>(u"advancedContent"_s));
        QHash<qint64, LibraryExercise> library;
        for (const LibraryExercise& e : context->exerciseLibrary.exercises())
            library.insert(e.id, e);
        const AdvancedProgress& data = *view.controller().state().data;
        QVERIFY(!data.strength.isEmpty());
        QStringList shown;
        for (auto* label : view.findChild<QWidget*>(u"strengthSection"_s)->findChildren<QLabel*>())
            shown.append(label->text());
        for (const auto& s : data.strength) {
            QVERIFY(library.contains(s.id));
            const LibraryExercise& e = library.value(s.id);
            QCOMPARE(s.name, language == u"en"_s ? *e.nameEn : *e.name);
            QVERIFY2(shown.contains(s.name), qPrintable(s.name));
        }
        for (const auto& p : data.plateaus)
            QCOMPARE(p.name, library.value(p.id).displayName());
    }

    void advancedStates()
    {
        {
            AdvancedProgressView view(*context);
            view.show();
            auto* area = view.findChild<QStackedWidget*>();
            QCOMPARE(area->currentIndex(), 0);
            QTRY_VERIFY(view.findChild<QWidget*>(u"advancedContent"_s));
            auto* heatmap = view.findChild<ActivityHeatmap*>();
            QVERIFY(heatmap);
            QVERIFY(view.findChild<QWidget*>(u"plateausSection"_s));
        }
        (*server)->failNext(u"progress_advanced"_s, 200, R"({"has_data":false})");
        AdvancedProgressView view(*context);
        view.show();
        EmptyStateView* error = nullptr;
        QTRY_VERIFY((error = view.findChild<EmptyStateView*>(u"advancedError"_s)));
        QCOMPARE(error->message(), std::optional(u"Răspuns invalid de la server."_s));
        error->actionButton()->click();
        QTRY_VERIFY(view.findChild<QWidget*>(u"advancedContent"_s));
    }
};

QTEST_MAIN(TestProgressScreens)
#include "tst_progress_screens.moc"
