// Alerts as real message boxes of the desktop window, their answers tied to the screen that
// asked.
#include "ui/alerts.h"
#include "ui/mac_scaled.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace ztl;

class TestAlerts : public QObject {
    Q_OBJECT

private slots:
    // A screen inside the scaled content asks; the box opens as a window-modal child of the
    // desktop window, outside the scene. The answer reaches the screen while it lives; once
    // it is gone the box is closed and a click on it runs nothing.
    void answerBelongsToTheScreen_data()
    {
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<bool>("screenGone");
        QTest::addColumn<int>("answer"); // -1: none
        QTest::newRow("destructive") << "Șterge" << false << 0;
        QTest::newRow("cancel") << "Anulează" << false << 1;
        QTest::newRow("screen gone") << "Șterge" << true << -1;
    }
    void answerBelongsToTheScreen()
    {
        QFETCH(QString, pressed);
        QFETCH(bool, screenGone);
        QFETCH(int, answer);
        auto* content = new QWidget;
        auto* screen = new QWidget(content);
        (new QVBoxLayout(content))->addWidget(screen);
        MacScaled window(content);
        window.resize(400, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QList<int> answers;
        Alerts::show(screen, "Ștergi?", "Mesaj",
                     {{"Șterge", AlertButton::Role::Destructive}, {"Anulează", AlertButton::Role::Cancel}},
                     [screen, &answers](int button) {
                         screen->setProperty("answer", button); // what a screen's answer does: use the screen
                         answers.append(button);
                     });
        const QPointer<QMessageBox> box = window.findChild<QMessageBox*>();
        QVERIFY(box);
        QTRY_VERIFY(box->isVisible());
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        QVERIFY(!box->graphicsProxyWidget());
        QPointer<QAbstractButton> button;
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == pressed)
                button = b;
        }
        QVERIFY(button);

        if (screenGone) {
            delete screen;
            QVERIFY(!box->isVisible());
        }
        if (button)
            button->click();
        QCOMPARE(answers, answer < 0 ? QList<int>() : QList<int>{answer});
        QTRY_VERIFY(!box);
    }
};

QTEST_MAIN(TestAlerts)
#include "tst_alerts.moc"
