// The session summary as a screen reader gets it, with the reader running before it is built:
// its arrival heard by its title once the keyboard is on its first control, and its name field
// and save button named.
#include "session/session_views.h"
#include "support/screen_reader.h"
#include "ui/focus_scope.h"
#include "ui/theme.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace ztl;
using namespace Qt::StringLiterals;

class TestSessionReader : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        test::startScreenReader();
        Theme::applyTo(*qApp);
    }
    void init() { test::heardEvents().clear(); }

    void summaryArrivesByItsTitle_data()
    {
        QTest::addColumn<bool>("nameSection"); // the free workout's; Coach Mode has none
        QTest::newRow("Coach Mode") << false;
        QTest::newRow("free workout") << true;
    }
    void summaryArrivesByItsTitle()
    {
        QFETCH(bool, nameSection);
        QWidget screen;
        screen.resize(420, 760);
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        auto* summary = new SessionSummaryView(std::nullopt, 1800, 120, std::nullopt, &screen);
        std::function<void(bool)> answer;
        if (nameSection)
            summary->showNameSection(u"Piept"_s, [&](const QString&, std::function<void(bool)> saved) { answer = std::move(saved); });
        test::heardEvents().clear();
        coverScreen(*summary);
        QTRY_COMPARE(test::announcements(), QStringList{u"Antrenament finalizat!"_s});
        // The keyboard is on the first control, and was heard there before the title.
        const QList<QWidget*> stops = tabStops(*summary);
        QVERIFY(!stops.isEmpty());
        QCOMPARE(QApplication::focusWidget(), stops.first());
        QCOMPARE(test::lastFocusHeard(), stops.first());
        qsizetype focusAt = -1, titleAt = -1;
        for (qsizetype i = 0; i < test::heardEvents().size(); ++i) {
            const test::HeardEvent& e = test::heardEvents().at(i);
            if (e.type == QAccessible::Focus)
                focusAt = i;
            if (e.type == QAccessible::ObjectShow && e.name == u"Antrenament finalizat!"_s)
                titleAt = i;
        }
        QVERIFY2(focusAt >= 0 && focusAt < titleAt, qPrintable(u"%1 %2"_s.arg(focusAt).arg(titleAt)));
        // Shown again (the covered screen back and forth), it is not told again.
        summary->hide();
        summary->show();
        QTest::qWait(20);
        QCOMPARE(test::announcements().size(), 1);
        if (!nameSection)
            return;
        const auto nameOf = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
        QCOMPARE(nameOf(summary->nameField()), u"Denumește antrenamentul"_s);
        QCOMPARE(nameOf(summary->saveNameButton()), u"Salvează denumirea"_s);
        QTest::mouseClick(summary->saveNameButton(), Qt::LeftButton);
        QVERIFY(answer);
        answer(true);
        QCOMPARE(nameOf(summary->saveNameButton()), u"Denumire salvată"_s);
    }

    // A summary that comes while another window is active (the finish's alert closing) is
    // heard once its own window is active again.
    void summaryWaitsForItsWindow()
    {
        QWidget screen;
        screen.resize(420, 760);
        screen.show();
        QWidget alert;
        alert.resize(200, 100);
        alert.show();
        alert.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&alert));
        auto* summary = new SessionSummaryView(std::nullopt, 1800, 120, std::nullopt, &screen);
        test::heardEvents().clear();
        coverScreen(*summary);
        QTest::qWait(50);
        QCOMPARE(test::announcements(), QStringList());
        alert.hide();
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QTRY_COMPARE(test::announcements(), QStringList{u"Antrenament finalizat!"_s});
    }
};

QTEST_MAIN(TestSessionReader)
#include "tst_session_reader.moc"
