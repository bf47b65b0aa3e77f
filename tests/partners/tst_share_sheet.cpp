// The share-with-partner sheet against the local web service, as the sample trainer in
// personal mode (two partners).
#include "partners/share_partner_sheet.h"
#include "partners_test_support.h"
#include "platform/preference_keys.h"

#include <QLineEdit>
#include <QPushButton>

using namespace ztl;
using namespace ztl::partners;
using namespace Qt::StringLiterals;

// Rows are found by signature. For a partner the last part is its send state: 0 at rest, 1 while
// its own send runs, 2 while another partner's does. A row whose state changes must therefore be
// looked up again under its new signature.
class TestShareSheet : public test::PersonalTestCase {
    Q_OBJECT

    std::unique_ptr<SharePartnerSheet> shownSheet(std::optional<qint64> workout = 621)
    {
        // The sheet borrows the test's context. Tests hold it in a local variable, so it is
        // destroyed before cleanup() stops the app.
        auto sheet = std::make_unique<SharePartnerSheet>(*context, workout);
        sheet->resize(420, 600);
        sheet->show();
        return sheet;
    }

    static QString inviteHeader(SharePartnerSheet& sheet)
    {
        // The first header row wins. mid(7) cuts the seven characters of "header|"; with no such
        // row the result is an empty string.
        for (const RowSpec& r : sheet.list().rows()) {
            if (r.signature.startsWith(u"header|"_s))
                return r.signature.mid(7);
        }
        return {};
    }

private slots:
    void init() { QVERIFY(startPersonal()); }
    void cleanup() { stopApp(); }

    // While one send runs, its row spins and every other "Trimite" is disabled; the sent text
    // names the partner and the sheet stays open.
    void sendToPartner()
    {
        auto sheet = shownSheet();
        QTRY_VERIFY(sheet->controller().state().phase != LoadPhase::Loading);
        // With partners listed, the header offers the e-mail invitation as an alternative;
        // failedLoad() expects the other wording.
        QCOMPARE(inviteHeader(*sheet), u"Sau invită un prieten nou"_s);
        (*server)->delayNext(u"shared_invite"_s, 200);
        // The 200 ms delay set above holds the reply back, so the checks below can see the state
        // in between.
        QTest::mouseClick(sheet->list().rowWidget(u"p|31|Maria Ionescu|0"_s)->findChild<QPushButton*>(u"sendButton"_s),
                          Qt::LeftButton);
        QVERIFY(sheet->list().rowWidget(u"p|31|Maria Ionescu|1"_s)->findChild<QWidget*>(u"rowSpinner"_s));
        QVERIFY(!sheet->list().rowWidget(u"p|32|Tudor Vlad|2"_s)->findChild<QPushButton*>(u"sendButton"_s)->isEnabled());
        // The request must have reached the server before last() is read, because last() needs a
        // non-empty list.
        QVERIFY(server->waitForRequests(u"shared_invite"_s));
        QCOMPARE(server->requests(u"shared_invite"_s).last().json(),
                 (QJsonObject{{u"workout_id"_s, 621}, {u"partner_id"_s, 31}}));
        QTRY_VERIFY(!sheet->controller().state().sending);
        QCOMPARE(test::statusLine(sheet->list()), u"Invitația a fost trimisă lui Maria Ionescu."_s);
        QVERIFY(sheet->list().rowWidget(u"p|32|Tudor Vlad|0"_s)->findChild<QPushButton*>(u"sendButton"_s)->isEnabled());
        QVERIFY(sheet->isVisible());
        // The count still includes the load made on opening, so 1 means the send caused no second
        // one.
        QCOMPARE(server->requests(u"partners_overview"_s).size(), 1); // no reload
    }

    // A reply whose flag says false still counts; a nameless partner is "—".
    void flagAndName()
    {
        (*server)->failNext(u"partners_overview"_s, 200, R"({"partners":[{"id":31}]})");
        (*server)->failNext(u"shared_invite"_s, 200, R"({"success":false})");
        // Both replies are scripted before the sheet exists, because opening it starts the
        // overview load. With status 200, failNext just supplies the body.
        auto sheet = shownSheet();
        QTRY_VERIFY(sheet->controller().state().phase != LoadPhase::Loading);
        QTest::mouseClick(sheet->list().rowWidget(u"p|31|—|0"_s)->findChild<QPushButton*>(u"sendButton"_s), Qt::LeftButton);
        QTRY_COMPARE(test::statusLine(sheet->list()), u"Invitația a fost trimisă lui —."_s);
        QVERIFY(!test::statusIsError(sheet->list()));
    }

    // The invitation by e-mail carries the workout; a failure keeps the address, a success
    // empties the field.
    void inviteByEmail()
    {
        auto sheet = shownSheet();
        QTRY_VERIFY(sheet->controller().state().phase != LoadPhase::Loading);
        auto* field = sheet->list().rowWidget(u"invite|"_s)->findChild<QLineEdit*>(u"emailField"_s);
        auto* invite = sheet->list().rowWidget(u"invite|"_s)->findChild<QPushButton*>(u"inviteButton"_s);
        // The first text has no dot after the at sign, the second has no at sign.
        for (const QString& refused : {u"ana@exro"_s, u"ana.ex.ro"_s}) {
            field->setText(refused);
            QVERIFY(!invite->isEnabled());
        }
        field->setText(u" ana@ex.ro "_s);
        QVERIFY(invite->isEnabled());
        (*server)->failNext(u"partner_invite"_s, 409, R"({"error":"Ai trimis deja o invitație."})");
        QTest::mouseClick(invite, Qt::LeftButton);
        QTRY_COMPARE(test::statusLine(sheet->list()), u"Ai trimis deja o invitație."_s);
        QVERIFY(test::statusIsError(sheet->list()));
        // The row may have been rebuilt when the status changed, so the old field pointer must not
        // be used again.
        field = sheet->list().rowWidget(u"invite|"_s)->findChild<QLineEdit*>(u"emailField"_s);
        QCOMPARE(field->text(), u" ana@ex.ro "_s);
        // The 409 was scripted for one request, so this second click gets the server's regular
        // answer.
        QTest::mouseClick(sheet->list().rowWidget(u"invite|"_s)->findChild<QPushButton*>(u"inviteButton"_s), Qt::LeftButton);
        QTRY_COMPARE(test::statusLine(sheet->list()), u"Invitația a fost trimisă. Când acceptă, primește antrenamentul."_s);
        QCOMPARE(server->requests(u"partner_invite"_s).last().json(),
                 (QJsonObject{{u"email"_s, u"ana@ex.ro"_s}, {u"workout_id"_s, 621}}));
        QVERIFY(sheet->list().rowWidget(u"invite|"_s)->findChild<QLineEdit*>(u"emailField"_s)->text().isEmpty());
    }

    // A failed load: no partners, no message, the invitation usable, headed for a first friend.
    void failedLoad()
    {
        (*server)->failNext(u"partners_overview"_s, 500, R"({"error":"x"})");
        auto sheet = shownSheet();
        QTRY_VERIFY(sheet->controller().state().phase != LoadPhase::Loading);
        QVERIFY(!sheet->list().rowWidget(u"p|"_s));
        QCOMPARE(test::statusLine(sheet->list()), QString());
        QCOMPARE(inviteHeader(*sheet), u"Invită un prieten"_s);
        QVERIFY(sheet->list().rowWidget(u"footer|Partenerul primește"_s));
    }

    // A free workout without its id yet: an empty sheet that asks for nothing.
    void withoutAWorkout()
    {
        auto sheet = shownSheet(std::nullopt);
        // A request that must not happen can't be waited for, so the test allows 50 ms for a stray
        // one to show up.
        QTest::qWait(50);
        QCOMPARE(sheet->list().count(), 0);
        QVERIFY(server->requests(u"partners_overview"_s).isEmpty());
    }
};

QTEST_MAIN(TestShareSheet)
#include "tst_share_sheet.moc"
