// The rest cover as a screen reader gets it, with the reader running before the cover is built.
#include "platform/clock.h"
#include "services/rest_timer.h"
#include "session/rest_popup_view.h"
#include "support/screen_reader.h"

#include <QPushButton>
#include <QtTest>

using namespace ztl;
using namespace Qt::StringLiterals;

namespace {

struct Rig {
    FakeClock clock;
    RestTimer rest;
    QWidget screen;
    RestPopupView* cover;

    Rig()
    {
        rest.setClock(clock);
        screen.resize(420, 800);
        cover = new RestPopupView(rest, &screen);
        screen.show();
        screen.activateWindow();
    }
    void passSeconds(int s)
    {
        for (int i = 0; i < s; ++i) {
            clock.advance(1000);
            rest.tick();
        }
    }
    // What the reader was told of the cover's time since the last call: the cover's name as
    // each change of it was sent, and the same spoken by the window's notification.
    QStringList announced()
    {
        QStringList names;
        for (const test::HeardEvent& e : std::as_const(test::heardEvents())) {
            if (e.type == QAccessible::NameChanged && e.object == cover)
                names.append(e.name);
        }
        const QStringList spoken = test::announcements();
        test::heardEvents().clear();
        if (spoken != names)
            qWarning() << "spoken" << spoken << "named" << names;
        return spoken == names ? names : QStringList{u"spoken differs"_s};
    }
    // The descriptions the focused button was heard with since the last call.
    QStringList toldToTheFocused()
    {
        QStringList texts;
        for (const test::HeardEvent& e : std::as_const(test::heardEvents())) {
            if (e.type == QAccessible::DescriptionChanged && e.object && cover->isAncestorOf(qobject_cast<QWidget*>(e.object)))
                texts.append(e.description);
        }
        return texts;
    }
};

} // namespace

class TestRestCover : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { test::startScreenReader(); }
    void init() { test::heardEvents().clear(); }

    // The time left is the cover's value and in its name, as it counts down; its buttons keep
    // their names, -15s and +15s say the time as their description, "Sari peste" the next set.
    void readsItsTime()
    {
        Rig r;
        r.cover->setNextHint(u"Următoarea: Genuflexiuni · seria 2 · 60 kg × 8"_s);
        r.rest.start(90, u"Genuflexiuni"_s, false);
        QVERIFY(r.cover->isVisible());
        QAccessibleInterface* cover = QAccessible::queryAccessibleInterface(r.cover);
        QCOMPARE(cover->text(QAccessible::Name), u"Pauză, 1:30"_s);
        QCOMPARE(cover->text(QAccessible::Value), u"1:30"_s);
        QVERIFY(cover->text(QAccessible::Description).startsWith(u"Genuflexiuni"_s));
        r.passSeconds(1);
        QCOMPARE(cover->text(QAccessible::Name), u"Pauză, 1:29"_s);
        QCOMPARE(cover->text(QAccessible::Value), u"1:29"_s);
        QAccessibleInterface* skip = QAccessible::queryAccessibleInterface(r.cover->skipButton());
        QCOMPARE(skip->role(), QAccessible::Button);
        QCOMPARE(skip->text(QAccessible::Name), u"Sari peste"_s);
        QCOMPARE(skip->text(QAccessible::Description), u"Următoarea: Genuflexiuni · seria 2 · 60 kg × 8"_s);
        QAccessibleInterface* minus = QAccessible::queryAccessibleInterface(r.cover->findChild<QPushButton*>(u"restMinus"_s));
        QCOMPARE(minus->text(QAccessible::Description), u"Pauză, 1:29"_s);
    }

    // The start is heard once, whole: the keyboard lands on "Sari peste" inside the cover, read
    // after the cover's name (the time) and saying what the tick recorded and the next set;
    // nothing more is said in passing. Without a rest, the tick's record is said alone.
    void startHeardOnce_data()
    {
        QTest::addColumn<int>("rest");
        QTest::addColumn<QStringList>("announced");
        QTest::addColumn<QString>("skipSays");
        QTest::newRow("a rest follows") << 30 << QStringList() << u"Seria 1, 40 kg × 10. Următoarea: Flotări · seria 2 · 40 kg × 10"_s;
        QTest::newRow("no rest") << 0 << QStringList{u"Seria 1, 40 kg × 10"_s} << QString();
    }
    void startHeardOnce()
    {
        QFETCH(int, rest);
        QFETCH(QStringList, announced);
        QFETCH(QString, skipSays);
        Rig r;
        QVERIFY(QTest::qWaitForWindowActive(&r.screen));
        auto* tick = new QPushButton(u"Bifează seria 1"_s, &r.screen);
        tick->show();
        tick->setFocus();
        test::heardEvents().clear();
        // As the screens do on a tick's answer: the record, the next set, then the rest.
        r.cover->tellRecorded(u"Seria 1, 40 kg × 10"_s);
        r.cover->setNextHint(u"Următoarea: Flotări · seria 2 · 40 kg × 10"_s);
        if (rest > 0)
            r.rest.start(rest, u"Flotări"_s, false);
        QTest::qWait(20);
        QCOMPARE(test::announcements(), announced);
        if (skipSays.isEmpty())
            return;
        QCOMPARE(test::lastFocusHeard(), r.cover->skipButton());
        QString said;
        for (const test::HeardEvent& e : std::as_const(test::heardEvents())) {
            if (e.type == QAccessible::Focus && e.object == r.cover->skipButton())
                said = e.description;
        }
        QCOMPARE(said, skipSays);
        QCOMPARE(QAccessible::queryAccessibleInterface(r.cover)->text(QAccessible::Name), u"Pauză, 0:30"_s);
        // The tick's record goes with its rest.
        r.passSeconds(31);
        QVERIFY(!r.cover->isVisible());
        QVERIFY(!r.cover->spokenNext().contains(u"Seria 1"_s));
    }

    // Told after each -15s and +15s, at ten seconds left and at the end, and at no other tick
    // (the start is told by the keyboard's landing); each time to the button holding the
    // keyboard as well.
    void toldAtItsMoments()
    {
        Rig r;
        QVERIFY(QTest::qWaitForWindowActive(&r.screen));
        r.rest.start(30, u"Flotări"_s, false);
        QCOMPARE(r.announced(), QStringList());
        r.passSeconds(5);
        QCOMPARE(r.announced(), QStringList());
        auto* plus = r.cover->findChild<QPushButton*>(u"restPlus"_s);
        auto* minus = r.cover->findChild<QPushButton*>(u"restMinus"_s);
        plus->setFocus();
        test::heardEvents().clear();
        plus->click();
        QCOMPARE(r.toldToTheFocused(), QStringList{u"Pauză, 0:40"_s});
        QCOMPARE(r.announced(), QStringList{u"Pauză, 0:40"_s});
        minus->click();
        QCOMPARE(r.announced(), QStringList{u"Pauză, 0:25"_s});
        r.passSeconds(14);
        QCOMPARE(r.announced(), QStringList());
        r.passSeconds(1);
        QCOMPARE(r.announced(), QStringList{u"Pauză, 0:10"_s});
        r.passSeconds(9);
        QCOMPARE(r.announced(), QStringList());
        r.passSeconds(2);
        QVERIFY(!r.rest.isRunning());
        QVERIFY(!r.cover->isVisible());
        QCOMPARE(r.announced(), QStringList{u"Pauză, 0:00"_s});
    }

    // Going, the cover hands the keyboard to the screen under it, never to a button of its own
    // that is hidden with it.
    void closingFocusesNoHiddenButton()
    {
        Rig r;
        QVERIFY(QTest::qWaitForWindowActive(&r.screen));
        auto* under = new QPushButton(u"Bifează seria 2"_s, &r.screen);
        under->show();
        r.rest.start(30, u"Flotări"_s, false);
        QTRY_VERIFY(r.cover->skipButton()->hasFocus());
        test::heardEvents().clear();
        r.cover->skipButton()->click();
        QVERIFY(!r.cover->isVisible());
        for (const test::HeardEvent& e : std::as_const(test::heardEvents())) {
            auto* w = qobject_cast<QWidget*>(e.object);
            QVERIFY2(e.type != QAccessible::Focus || (w && w->isVisible()),
                     qPrintable(u"focus heard on the hidden "_s + (w ? w->objectName() : u"nothing"_s)));
        }
    }
};

QTEST_MAIN(TestRestCover)
#include "tst_rest_cover.moc"
