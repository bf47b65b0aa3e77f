/*
 * Builds the health section, the permission sheet and the steps banner on a fake health store and
 * checks the rows, texts and accessible names they show. Tests set the fake's fields, then press
 * buttons or emit its signal, and look at the widgets. Some effects must be there at once and are
 * compared directly; others arrive through the event loop and are waited for with the QTRY macros.
 * The consent text and the step format are checked as plain functions, under more than one
 * language.
 */
#include "api/language_bundle.h"
#include "health/health_views.h"
#include "health/phone_watch_sync.h"
#include "platform/clock.h"
#include "platform/health_kit_manager.h"
#include "platform/preference_keys.h"
#include "support/app_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace ztl;
using namespace Qt::StringLiterals;

// Lets the enum be a column of a QTest table. The macro has to stand at global scope, hence the
// full name.
Q_DECLARE_METATYPE(ztl::HealthKitManager::Connection)

namespace {

using Connection = HealthKitManager::Connection;

// Spelled out here instead of being taken from the view, so a change of wording makes the tests
// fail.
const QString kNotConnectedFooter =
    u"Citim greutatea, pulsul, energia și pașii din Apple Health; salvăm acolo antrenamentele finalizate și greutatea introdusă în Zentrel."_s;

// Finds a row's text by object name: "healthStatusRow" leads to the label "healthStatusRowDetail".
// A missing label gives an empty string, so comparing it with a real text fails instead of
// crashing.
QString rowDetail(const QWidget& section, const QString& row)
{
    auto* label = section.findChild<QLabel*>(row + u"Detail"_s);
    return label ? label->text() : QString();
}

// The sheet is a window of its own, so it is looked for among the top-level widgets. That list
// also holds hidden ones, and a closed sheet must not count as open.
HealthPermissionView* openSheet()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* sheet = qobject_cast<HealthPermissionView*>(w); sheet && sheet->isVisible())
            return sheet;
    }
    return nullptr;
}

} // namespace

class TestHealthViews : public test::AppTestCase {
    Q_OBJECT

private slots:
    void init()
    {
        startApp();
        // The expected texts are Romanian. The preferences belong to the running app, so this
        // follows startApp.
        prefs->set(prefs::appLanguage, u"ro"_s);
    }
    void cleanup()
    {
        // A test that stops early can leave its sheet behind, and openSheet would then find it in
        // the next test. The sheets go before the app does.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<HealthPermissionView*>(w))
                delete w;
        }
        stopApp();
    }

    void sectionRows_data()
    {
        QTest::addColumn<Connection>("connection");
        QTest::addColumn<bool>("watchActive");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("connectedFooter");
        // An unavailable store hides even the watch notice, although a workout is active. The
        // status column stays empty because this state has no status row; its text is checked in
        // sectionRows.
        QTest::newRow("unavailable, watch active: no notice, no button")
            << Connection::Unavailable << true << QStringList{u"healthUnavailableRow"_s} << QString() << false;
        QTest::newRow("not connected, watch active")
            << Connection::NotConnected << true
            << QStringList{u"watchNoticeRow"_s, u"healthStatusRow"_s, u"healthConnectButton"_s} << u"Neconectat"_s << false;
        QTest::newRow("connected") << Connection::Connected << false
                                   << QStringList{u"healthStatusRow"_s, u"healthDisconnectButton"_s} << u"Apple Health conectat"_s
                                   << true;
    }
    void sectionRows()
    {
        QFETCH(Connection, connection);
        QFETCH(bool, watchActive);
        QFETCH(QStringList, rows);
        QFETCH(QString, status);
        QFETCH(bool, connectedFooter);
        FakeHealthKitManager health;
        health.connectionState = connection;
        FakeClock clock;
        PhoneWatchSync watch(clock);
        if (watchActive)
            watch.applyEvent(u"workout_started"_s);
        // Built after the watch event, so the first rows have to come from the current state and
        // not from a change signal.
        HealthSectionView section(health, watch);
        QCOMPARE(section.rowNames(), rows);
        if (connection == Connection::Unavailable)
            QCOMPARE(rowDetail(section, u"healthUnavailableRow"_s), u"Indisponibil pe acest dispozitiv"_s);
        else
            QCOMPARE(rowDetail(section, u"healthStatusRow"_s), status);
        // Compared with the flag in both directions: the text about automatic saving must appear
        // when connected and be absent otherwise.
        QCOMPARE(section.footerText().startsWith(u"Antrenamentele finalizate se salvează automat"_s), connectedFooter);
        // No store: no promise to read from it or save to it.
        if (connection == Connection::Unavailable)
            QVERIFY(section.footerText().isEmpty());
        else if (!connectedFooter)
            QCOMPARE(section.footerText(), kNotConnectedFooter);
        // The watch notice follows the link.
        watch.applyEvent(u"workout_finished"_s);
        // This proves a removal only in the row that starts with the notice; in the other two it
        // was never there. applyEvent works directly, so no wait is needed.
        QVERIFY(!section.rowNames().contains(u"watchNoticeRow"_s));
    }

    // One press disconnects, without a question; the section follows at once.
    void disconnectIsOnePress()
    {
        // Used as it is created: the test relies on the fake starting out connected, since
        // otherwise there is no disconnect button to press.
        FakeHealthKitManager health;
        FakeClock clock;
        PhoneWatchSync watch(clock);
        HealthSectionView section(health, watch);
        section.show();
        QTest::mouseClick(section.findChild<QPushButton*>(u"healthDisconnectButton"_s), Qt::LeftButton);
        QCOMPARE(health.connection(), Connection::NotConnected);
        QCOMPARE(section.rowNames(), (QStringList{u"healthStatusRow"_s, u"healthConnectButton"_s}));
        QCOMPARE(section.footerText(), kNotConnectedFooter);
        // No modal window is open, so the press did not end in a question.
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The sheet: a failure shows its text and stays, the next attempt clears it; a success
    // closes the sheet and the section shows the store connected.
    void permissionSheet()
    {
        FakeHealthKitManager health;
        health.connectionState = Connection::NotConnected;
        // As long as this holds a text, the fake refuses the authorization with it.
        health.authorizationError = u"Accesul la Apple Health a fost refuzat. Îl poți activa din Setări > Health > Acces date."_s;
        FakeClock clock;
        PhoneWatchSync watch(clock);
        // Declared after health and watch, so that the window and the section it owns are
        // destroyed before the objects they use.
        QWidget window;
        auto* section = new HealthSectionView(health, watch, &window);
        window.resize(420, 700);
        window.show();
        QTest::mouseClick(section->findChild<QPushButton*>(u"healthConnectButton"_s), Qt::LeftButton);
        QTRY_VERIFY(openSheet());
        HealthPermissionView* sheet = openSheet();
        // The window was made 420 wide; the sheet must fit a narrow one.
        QVERIFY(sheet->width() <= 420);
        // The labels share one object name, and the text about the data is the last of them.
        QCOMPARE(sheet->findChildren<QLabel*>(u"explanation"_s).last()->text(), healthConsentDataText());
        auto* go = sheet->findChild<QPushButton*>(u"continueButton"_s);
        QTest::mouseClick(go, Qt::LeftButton);
        // The state changes within the click, before any answer. The disabled button keeps a
        // second press from starting a second request.
        QVERIFY(sheet->requesting());
        QVERIFY(!go->isEnabled());
        // The answer comes through the event loop, so it has to be waited for.
        QTRY_VERIFY(!sheet->requesting());
        QCOMPARE(sheet->errorMessage(), health.authorizationError);
        QCOMPARE(sheet->findChild<QLabel*>(u"permissionError"_s)->text(), *health.authorizationError);
        QVERIFY(sheet->isVisible());
        QVERIFY(go->isEnabled());
        // With no error set, the next attempt succeeds.
        health.authorizationError.reset();
        QTest::mouseClick(go, Qt::LeftButton);
        // Checked right after the press: the old error goes when the attempt starts, not when it
        // succeeds.
        QVERIFY(!sheet->errorMessage());
        // Asked through openSheet and not through the sheet pointer, so it holds whether closing
        // hides the sheet or deletes it.
        QTRY_VERIFY(!openSheet());
        QCOMPARE(section->rowNames(), (QStringList{u"healthStatusRow"_s, u"healthDisconnectButton"_s}));
    }

    // The key says the data stays on the device; the imports send weights and workouts to the
    // web service, so neither language may say so.
    void consentTextIsTruthful_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("mustNotSay");
        QTest::newRow("ro") << u"ro"_s << u"nu sunt trimise"_s;
        QTest::newRow("en") << u"en"_s << u"not sent"_s;
    }
    void consentTextIsTruthful()
    {
        QFETCH(QString, language);
        QFETCH(QString, mustNotSay);
        QVERIFY(LanguageBundle::install());
        prefs->set(prefs::appLanguage, language);
        const QString text = healthConsentDataText();
        QVERIFY2(!text.contains(mustNotSay, Qt::CaseInsensitive), qPrintable(text));
        // The text has to name the service, not only avoid the false promise.
        QVERIFY2(text.contains(u"Zentrel"_s), qPrintable(text));
        // In the English row the first check looks only for "not sent". Comparing with the whole
        // Romanian sentence makes the test fail there too if that sentence is shown instead of a
        // translation.
        QVERIFY(text != u"Datele rămân pe dispozitiv și nu sunt trimise către serverul Zentrel."_s);
    }

    void formatStepCount_data()
    {
        QTest::addColumn<qint64>("steps");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << u"0"_s;
        QTest::newRow("999") << qint64(999) << u"999"_s;
        // Digits are grouped in threes from the right with a dot, so 10000 gives "10.000"; 999
        // above has nothing to group.
        QTest::newRow("10000") << qint64(10000) << u"10.000"_s;
        QTest::newRow("1234567") << qint64(1234567) << u"1.234.567"_s;
    }
    void formatStepCount()
    {
        QFETCH(qint64, steps);
        QFETCH(QString, text);
        // The slot has the same name and would hide the function, so the namespace is needed.
        QCOMPARE(ztl::formatStepCount(steps), text);
        // The grouping of "ro_RO" also in English.
        prefs->set(prefs::appLanguage, u"en"_s);
        QCOMPARE(ztl::formatStepCount(steps), text);
    }

    // Not connected: nothing shown, nothing read; connecting while on screen shows the card
    // and reads today's steps, from midnight to now; no value keeps "…".
    void stepsBanner()
    {
        FakeHealthKitManager health;
        health.connectionState = Connection::NotConnected;
        // The fraction is cut off, not rounded: 12345 is expected below, not 12346.
        health.steps = 12345.7;
        FakeClock clock(QDateTime(QDate(2024, 5, 14), QTime(15, 20)));
        Services services = test::withSwapped(*context, {.clock = &clock, .health = &health});
        QWidget home;
        auto* banner = new HealthStepsBanner(services, &home);
        home.show();
        // Gives a read started late the time to show up, so that the empty list below means
        // something.
        QTest::qWait(20);
        QVERIFY(!banner->isVisible());
        QVERIFY(health.stepPeriods.isEmpty());
        health.connectionState = Connection::Connected;
        // Setting the fake's field tells nobody; the signal has to be emitted by hand.
        emit health.connectionChanged();
        // The card appears within the signal, while the number follows later.
        QVERIFY(banner->isVisible());
        QTRY_COMPARE(banner->steps(), std::optional<qint64>(12345));
        QCOMPARE(banner->findChild<QLabel*>(u"stepsValue"_s)->text(), u"12.345"_s);
        // Exactly one read, from 00:00 to 15:20, although the banner was already on screen before
        // the connection.
        QCOMPARE(health.stepPeriods,
                 (QList<std::pair<QDateTime, QDateTime>>{{QDateTime(QDate(2024, 5, 14), QTime(0, 0)), clock.now()}}));
        QCOMPARE(banner->findChild<QWidget*>(u"stepsCard"_s)->accessibleName(), u"Pași azi din Apple Health: 12.345"_s);
        // Shown again on a day without samples: nothing, not 0.
        health.steps.reset();
        banner->hide();
        banner->show();
        QTRY_COMPARE(health.stepPeriods.size(), 2);
        QTRY_COMPARE(banner->steps(), std::optional<qint64>());
        QCOMPARE(banner->valueText(), u"…"_s);
        QCOMPARE(banner->findChild<QWidget*>(u"stepsCard"_s)->accessibleName(), u"Pași azi din Apple Health: în încărcare"_s);
    }
};

// The tests create widgets, so they need an application with a GUI.
QTEST_MAIN(TestHealthViews)
#include "tst_health_views.moc"
