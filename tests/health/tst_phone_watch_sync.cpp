/*
 * Feeds watch messages to the phone's side of the link and checks the active flag, the last
 * event's text and time, and the change signal. A payload goes in through handlePayload and takes
 * effect only once the event loop runs, while applyEvent takes the event's name alone and acts at
 * once. The fake clock gives the times, so a test can tell an event that renewed the time from one
 * that was dropped.
 */
#include "health/phone_watch_sync.h"
#include "platform/clock.h"

#include <QSignalSpy>
#include <QtTest>

using namespace ztl;
using namespace Qt::StringLiterals;

// Lets an optional text be a column of a QTest table; empty means that no event was taken.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestPhoneWatchSync : public QObject {
    Q_OBJECT

private slots:
    // Only {"source": "zentrel_watch", "event": <known text>} changes anything; the rest is
    // dropped without a trace, letter case and stray blanks included.
    void payloads_data()
    {
        QTest::addColumn<QVariantMap>("payload");
        QTest::addColumn<bool>("active");
        QTest::addColumn<std::optional<QString>>("lastEvent");
        const QString source = u"zentrel_watch"_s;
        // Builds a payload with the right source. The event is a QVariant so that a row can also
        // pass a number.
        const auto event = [&](const QVariant& e) { return QVariantMap{{u"source"_s, source}, {u"event"_s, e}}; };
        QTest::newRow("started") << event(u"workout_started"_s) << true
                                 << std::optional<QString>(u"Antrenament pornit pe Apple Watch"_s);
        QTest::newRow("finished") << event(u"workout_finished"_s) << false
                                  << std::optional<QString>(u"Antrenament finalizat pe Apple Watch"_s);
        // A recovered session leaves a text and a time but does not start a workout, so the flag
        // stays false.
        QTest::newRow("recovered with nothing active")
            << event(u"workout_recovered"_s) << false
            << std::optional<QString>(u"Sesiune Watch recuperată și salvată în Apple Health"_s);
        // An additional key must neither block the event nor change its result.
        QVariantMap extra = event(u"workout_started"_s);
        extra.insert(u"heart_rate"_s, 130);
        QTest::newRow("other keys ignored") << extra << true << std::optional<QString>(u"Antrenament pornit pe Apple Watch"_s);
        QTest::newRow("empty") << QVariantMap{} << false << std::optional<QString>();
        QTest::newRow("no event") << QVariantMap{{u"source"_s, source}} << false << std::optional<QString>();
        QTest::newRow("event not text") << event(3) << false << std::optional<QString>();
        QTest::newRow("unknown event") << event(u"workout_paused"_s) << false << std::optional<QString>();
        QTest::newRow("event in other letter case") << event(u"Workout_Started"_s) << false << std::optional<QString>();
        QTest::newRow("source a number") << QVariantMap{{u"source"_s, 7}, {u"event"_s, u"workout_started"_s}} << false
                                         << std::optional<QString>();
        // The blank at the end of the source is on purpose: texts are compared as they are.
        QTest::newRow("source not trimmed") << QVariantMap{{u"source"_s, u"zentrel_watch "_s}, {u"event"_s, u"workout_started"_s}}
                                            << false << std::optional<QString>();
        QTest::newRow("source in other letter case")
            << QVariantMap{{u"source"_s, u"Zentrel_Watch"_s}, {u"event"_s, u"workout_started"_s}} << false << std::optional<QString>();
    }
    void payloads()
    {
        QFETCH(QVariantMap, payload);
        QFETCH(bool, active);
        QFETCH(std::optional<QString>, lastEvent);
        FakeClock clock;
        PhoneWatchSync watch(clock);
        QSignalSpy changed(&watch, &PhoneWatchSync::changed);
        watch.handlePayload(payload);
        QCOMPARE(changed.size(), 0); // applied later, on the link's thread
        // A fixed wait, because a dropped payload gives no signal to wait for. It lets the event
        // loop run what handlePayload has put off.
        QTest::qWait(10);
        // One signal for an accepted payload and none for a dropped one.
        QCOMPARE(changed.size(), lastEvent ? 1 : 0);
        QCOMPARE(watch.watchWorkoutActive(), active);
        QCOMPARE(watch.lastEvent(), lastEvent);
        // The clock is not moved in this test, so its current time is also the time of the event.
        QCOMPARE(watch.lastEventTime(), lastEvent ? std::optional<QDateTime>(clock.now()) : std::nullopt);
    }

    // The same context twice: applied twice, the second only renews the time; a finish ends
    // the active workout.
    void repeatedAndEnding()
    {
        FakeClock clock;
        PhoneWatchSync watch(clock);
        const QVariantMap started{{u"source"_s, u"zentrel_watch"_s}, {u"event"_s, u"workout_started"_s}};
        watch.handlePayload(started);
        QTRY_VERIFY(watch.watchWorkoutActive());
        const QDateTime first = clock.now();
        clock.advance(5000);
        watch.handlePayload(started);
        // The flag is true already and cannot show that the second message was applied; the time,
        // 5 s later, can.
        QTRY_COMPARE(watch.lastEventTime(), std::optional<QDateTime>(first.addSecs(5)));
        QVERIFY(watch.watchWorkoutActive());
        watch.applyEvent(u"workout_finished"_s);
        QVERIFY(!watch.watchWorkoutActive());
        clock.advance(1000);
        watch.applyEvent(u"nothing"_s);
        // The finish came at second 5 too, as the clock had not moved since the repeated start. An
        // unknown event that was not ignored would have made it second 6.
        QCOMPARE(watch.lastEventTime(), std::optional<QDateTime>(first.addSecs(5)));
    }
};

// No widgets are used, so an application without a GUI is enough; its event loop is still needed
// for the payloads.
QTEST_GUILESS_MAIN(TestPhoneWatchSync)
#include "tst_phone_watch_sync.moc"
