// What a screen reader hears from the progress screens as they change, with a reader running
// from the start: a saved measurement is told without the keyboard moving, a refused one is not.
#include "platform/preference_keys.h"
#include "progress/progress_screens.h"
#include "support/app_fixture.h"
#include "support/screen_reader.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>

using namespace ztl;
using namespace ztl::progress;
using namespace Qt::StringLiterals;

class TestProgressReading : public test::AppTestCase {
    Q_OBJECT
private slots:
    void initTestCase() { test::startScreenReader(); }
    void init()
    {
        startApp();
        prefs->set(prefs::appLanguage, u"ro"_s);
        QVERIFY(fixture->signIn());
        test::heardEvents().clear();
    }
    void cleanup() { stopApp(); }

    // "Măsurători noi" saved: the window it goes back to says so, once; refused: the sheet
    // stays with the server's reason and nothing is told.
    void savedMeasurementTold_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("saved") << false;
        QTest::newRow("refused") << true;
    }
    void savedMeasurementTold()
    {
        QFETCH(bool, refused);
        QWidget opener;
        opener.resize(420, 700);
        opener.show();
        QPointer form = new MeasurementFormSheet(*context, MeasurementFormSheetInputs{}, &opener);
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        if (refused)
            (*server)->failNext(u"my_measurements_add"_s, 400, R"({"error":"Data este invalidă."})");
        form->findChild<QLineEdit*>(u"weight"_s)->setText(u"80.4"_s);
        test::heardEvents().clear();
        form->save();
        QTRY_COMPARE(server->requests(u"my_measurements_add"_s).size(), 1);
        if (refused) {
            QTRY_VERIFY(form->findChild<QLabel*>(u"formError"_s)->isVisible());
            QTest::qWait(50);
            QCOMPARE(test::announcements(), QStringList());
            delete form;
            return;
        }
        QTRY_VERIFY(!form || !form->isVisible());
        QCOMPARE(test::announcements(), QStringList{u"Măsurătoare salvată"_s});
        for (const test::HeardEvent& e : std::as_const(test::heardEvents())) {
            if (e.type == QAccessible::ObjectShow && e.name == u"Măsurătoare salvată"_s)
                QCOMPARE(qobject_cast<QWidget*>(e.object.data())->window(), &opener);
        }
    }
};

QTEST_MAIN(TestProgressReading)
#include "tst_progress_reading.moc"
