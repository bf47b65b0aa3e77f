// The partners screen and its report sheet against the local web service, as the sample trainer
// in personal mode: a partner or two, invitations both ways, a blocked user.
#include "partners/partners_view.h"
#include "partners_test_support.h"
#include "platform/preference_keys.h"
#include "support/refresh_check.h"
#include "support/screen_reader.h"
#include "ui/navigation_stack.h"
#include "ui/alerts.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace ztl;
using namespace ztl::partners;
using namespace Qt::StringLiterals;

class TestPartnersScreen : public test::PersonalTestCase {
    Q_OBJECT

    struct Asked {
        QString title;
        QString message;
        QStringList buttons;
    };
    QList<Asked> asked;

    // Alerts answer with `button`; what they asked is kept.
    void answerAlerts(int button)
    {
        Alerts::setResponder([this, button](const QString& title, const QString& message, const QList<AlertButton>& buttons) {
            Asked a{title, message, {}};
            for (const AlertButton& b : buttons)
                a.buttons.append(b.text);
            asked.append(a);
            return button;
        });
    }

    std::unique_ptr<PartnersView> shownScreen()
    {
        auto view = std::make_unique<PartnersView>(*context);
        view->resize(420, 800);
        view->show();
        return view;
    }

    static bool loaded(PartnersView& view)
    {
        return QTest::qWaitFor([&] { return view.controller().state().phase != LoadPhase::Loading && view.controller().state().overview; }, 5000);
    }

    QJsonObject lastBody(const QString& action) const { return server->requests(action).last().json(); }

private slots:
    // The screen reader's announcements are heard.
    void initTestCase() { test::startScreenReader(); }
    void init()
    {
        QVERIFY(startPersonal());
        asked.clear();
    }
    void cleanup()
    {
        Alerts::setResponder({});
        stopApp();
    }

    // On its stack, as the app pushes it: the bar's reload by mouse and by F5.
    void reloadFromTheBar()
    {
        auto* view = new PartnersView(*context);
        test::checkRefreshOnAStack(view, *server, u"partners_overview"_s, [view] { return loaded(*view); });
    }

    // The first frame shows the spinner alone; then the five sections from the one reply.
    void sectionsOfTheSample()
    {
        auto view = shownScreen();
        QVERIFY(view->list().rowWidget(u"spinner"_s));
        QVERIFY(loaded(*view));
        RowListView& list = view->list();
        QVERIFY(!list.rowWidget(u"spinner"_s));
        QStringList headers;
        for (const RowSpec& r : list.rows()) {
            if (r.signature.startsWith(u"header|"_s))
                headers.append(r.signature.mid(7));
        }
        QCOMPARE(headers, (QStringList{u"Invită un prieten"_s, u"Invitații primite"_s, u"Invitații trimise"_s,
                                       u"Parteneri"_s, u"Blocați"_s}));
        QCOMPARE(list.rowWidget(u"count"_s)->findChild<QLabel*>()->text(), u"7/10 invitații rămase azi"_s);
        // Only the pending invitation can be cancelled; the others show their status.
        QVERIFY(test::buttonIn(test::rowOf(list, {u"s"_s, u"51"_s}), u"cancelInviteButton"_s));
        QWidget* declined = test::rowOf(list, {u"s"_s, u"52"_s});
        QVERIFY(!test::buttonIn(declined, u"cancelInviteButton"_s));
        QVERIFY(declined->findChildren<QLabel*>().last()->text().startsWith(u"Respinsă · "_s));
        QStringList received;
        for (QAbstractButton* b : test::rowOf(list, {u"r"_s, u"41"_s})->findChildren<QAbstractButton*>())
            received.append(b->text());
        QCOMPARE(received, (QStringList{u"Acceptă"_s, u"Respinge"_s, u"Blochează"_s, u"Raportează"_s}));
        QVERIFY(test::buttonIn(test::rowOf(list, {u"b"_s, u"61"_s}), u"unblockButton"_s));
        QVERIFY(view->controller().state().message == std::nullopt);
    }

    // Every row button tells its row: the person (or the address) its row shows and what it
    // says of them (a date, a status), as its description after its own name; the row's texts
    // are heard there, not as loose labels.
    void rowButtonsTellTheirRow()
    {
        auto view = shownScreen();
        QVERIFY(loaded(*view));
        int buttons = 0;
        for (const auto& [kind, id] : {std::pair{u"r"_s, u"41"_s}, std::pair{u"s"_s, u"51"_s}, std::pair{u"p"_s, QString()},
                                       std::pair{u"b"_s, u"61"_s}}) {
            QWidget* row = id.isEmpty() ? test::rowOf(view->list(), {kind}) : test::rowOf(view->list(), {kind, id});
            QVERIFY2(row, qPrintable(kind));
            QStringList texts;
            for (QLabel* label : row->findChildren<QLabel*>())
                texts.append(label->text());
            QVERIFY(texts.size() == 2 && !texts.first().isEmpty());
            const QString shown = texts.join(u", "_s);
            for (QPushButton* b : row->findChildren<QPushButton*>()) {
                QAccessibleInterface* read = QAccessible::queryAccessibleInterface(b);
                QCOMPARE(read->text(QAccessible::Name), b->text());
                QCOMPARE(read->text(QAccessible::Description), shown);
                ++buttons;
            }
        }
        QCOMPARE(buttons, 4 + 1 + 3 + 1);
    }

    // Pushed, the screen says its title and, once loaded, lands on its first control (the
    // invitation's field), not on its list; Tab from the list itself goes there too.
    void landsOnItsFirstControl()
    {
        auto* root = new QWidget;
        NavigationStack stack(root);
        stack.resize(420, 800);
        stack.show();
        QVERIFY(QTest::qWaitForWindowActive(&stack));
        auto* view = new PartnersView(*context);
        test::heardEvents().clear();
        stack.push(view, u"Parteneri de antrenament"_s);
        QVERIFY(test::announcements().contains(u"Parteneri de antrenament"_s));
        QVERIFY(loaded(*view));
        QTRY_COMPARE(stack.focusWidget(), view->list().rowWidget(u"form"_s)->findChild<QLineEdit*>(u"emailField"_s));
        view->list().setFocus(Qt::MouseFocusReason);
        QTest::keyClick(&view->list(), Qt::Key_Tab);
        QCOMPARE(stack.focusWidget(), view->list().rowWidget(u"form"_s)->findChild<QLineEdit*>(u"emailField"_s));
    }

    // A reply that breaks one rule fails whole: the first load shows only the error row.
    void invalidReplyShowsOnlyTheError()
    {
        (*server)->failNext(u"partners_overview"_s, 200, R"({"eligible":true,"remaining_today":"3"})");
        auto view = shownScreen();
        QTRY_VERIFY(view->controller().state().phase != LoadPhase::Loading);
        QCOMPARE(test::statusLine(view->list()), u"Răspuns invalid de la server."_s);
        QVERIFY(test::statusIsError(view->list()));
        QCOMPARE(view->list().count(), 1);
        // F5 loads again; its success brings the sections and takes the error away.
        QTest::keyClick(view.get(), Qt::Key_F5);
        QVERIFY(loaded(*view));
        QVERIFY(view->list().rowWidget(u"header|Parteneri"_s));
        QCOMPARE(test::statusLine(view->list()), QString());
    }

    // The e-mail travels trimmed; the success text survives the reload that follows; an
    // address the rule refuses sends nothing, neither by the button nor by Enter.
    void inviteByEmail()
    {
        auto view = shownScreen();
        QVERIFY(loaded(*view));
        auto* field = view->list().rowWidget(u"form"_s)->findChild<QLineEdit*>(u"emailField"_s);
        auto* invite = view->list().rowWidget(u"form"_s)->findChild<QPushButton*>(u"inviteButton"_s);
        QTest::keyClicks(field, u"nou.exemplu.ro"_s);
        QVERIFY(!invite->isEnabled());
        QTest::keyClick(field, Qt::Key_Return);
        QTest::qWait(50);
        QVERIFY(server->requests(u"partner_invite"_s).isEmpty());
        field->setText(u"  nou@exemplu.ro\t"_s);
        QVERIFY(invite->isEnabled());
        const qsizetype loads = server->requests(u"partners_overview"_s).size();
        (*server)->delayNext(u"partner_invite"_s, 200);
        test::heardEvents().clear();
        QTest::mouseClick(invite, Qt::LeftButton);
        QVERIFY(view->controller().state().sending);
        QTRY_VERIFY(view->list().rowWidget(u"form"_s)->findChild<QWidget*>(u"rowSpinner"_s));
        QTRY_VERIFY(!view->controller().state().sending);
        QCOMPARE(lastBody(u"partner_invite"_s), (QJsonObject{{u"email"_s, u"nou@exemplu.ro"_s}}));
        QCOMPARE(server->requests(u"partners_overview"_s).size(), loads + 1);
        QCOMPARE(test::statusLine(view->list()), u"Invitația a fost trimisă."_s);
        // Said too: the status line may lie far below the form.
        QCOMPARE(test::announcements(), QStringList{u"Invitația a fost trimisă."_s});
        QVERIFY(!test::statusIsError(view->list()));
        QVERIFY(view->list().rowWidget(u"form"_s)->findChild<QLineEdit*>(u"emailField"_s)->text().isEmpty());
        QCOMPARE(view->list().rowWidget(u"count"_s)->findChild<QLabel*>()->text(), u"6/10 invitații rămase azi"_s);
        QVERIFY(test::rowOf(view->list(), {u"s"_s})->findChildren<QLabel*>().first()->text() == u"nou@exemplu.ro"_s);
        // Enter in the field sends as the button does; the form it rebuilds keeps the keyboard.
        field = view->list().rowWidget(u"form"_s)->findChild<QLineEdit*>(u"emailField"_s);
        field->setFocus();
        QTest::keyClicks(field, u"altul@exemplu.ro"_s);
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(server->waitForRequests(u"partner_invite"_s, 2));
        QTRY_VERIFY(!view->controller().state().sending);
        QCOMPARE(lastBody(u"partner_invite"_s), (QJsonObject{{u"email"_s, u"altul@exemplu.ro"_s}}));
        QTRY_COMPARE(QApplication::focusWidget(), view->list().rowWidget(u"form"_s)->findChild<QLineEdit*>(u"emailField"_s));
    }

    // Each change: the row's busy key while it runs (the keyboard on the row), its request, its
    // text after the reload.
    void changes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("alertButton"); // -1: no dialog
        QTest::addColumn<QString>("action");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("busy");
        QTest::addColumn<QString>("text");
        QTest::newRow("accept") << u"r"_s << u"41"_s << u"acceptButton"_s << -1 << u"partner_invite_respond"_s
                                << QJsonObject{{u"id"_s, 41}, {u"action"_s, u"accept"_s}} << u"r-41"_s
                                << u"Acum sunteți parteneri de antrenament."_s;
        QTest::newRow("decline") << u"r"_s << u"41"_s << u"declineButton"_s << -1 << u"partner_invite_respond"_s
                                 << QJsonObject{{u"id"_s, 41}, {u"action"_s, u"decline"_s}} << u"r-41"_s
                                 << u"Invitația a fost respinsă."_s;
        QTest::newRow("decline and block") << u"r"_s << u"41"_s << u"blockButton"_s << 1 << u"partner_invite_respond"_s
                                           << QJsonObject{{u"id"_s, 41}, {u"action"_s, u"decline_block"_s}} << u"r-41"_s
                                           << u"Utilizatorul a fost blocat."_s;
        QTest::newRow("cancel") << u"s"_s << u"51"_s << u"cancelInviteButton"_s << -1 << u"partner_invite_cancel"_s
                                << QJsonObject{{u"id"_s, 51}} << u"s-51"_s << u"Invitația a fost anulată."_s;
        QTest::newRow("block") << u"p"_s << u"31"_s << u"blockButton"_s << 1 << u"partner_block"_s
                               << QJsonObject{{u"id"_s, 31}} << u"p-31"_s << u"Utilizatorul a fost blocat."_s;
        QTest::newRow("remove") << u"p"_s << u"31"_s << u"removeButton"_s << 1 << u"partner_remove"_s
                                << QJsonObject{{u"id"_s, 31}} << u"p-31"_s << u"Partenerul a fost eliminat."_s;
        QTest::newRow("unblock") << u"b"_s << u"61"_s << u"unblockButton"_s << -1 << u"partner_unblock"_s
                                 << QJsonObject{{u"id"_s, 61}} << u"b-61"_s << u"Utilizatorul a fost deblocat."_s;
    }
    void changes()
    {
        QFETCH(QString, kind);
        QFETCH(QString, id);
        QFETCH(QString, button);
        QFETCH(int, alertButton);
        QFETCH(QString, action);
        QFETCH(QJsonObject, body);
        QFETCH(QString, busy);
        QFETCH(QString, text);
        answerAlerts(alertButton);
        auto view = shownScreen();
        QVERIFY(loaded(*view));
        (*server)->delayNext(action, 200);
        test::heardEvents().clear();
        QTest::mouseClick(test::buttonIn(test::rowOf(view->list(), {kind, id}), button), Qt::LeftButton);
        QTRY_COMPARE(view->controller().state().busy, std::optional<QString>(busy));
        QCOMPARE(asked.size(), alertButton < 0 ? 0 : 1);
        QWidget* row = test::rowOf(view->list(), {kind, id});
        QVERIFY(row->findChild<QWidget*>(u"rowSpinner"_s));
        QVERIFY(row->findChildren<QAbstractButton*>().isEmpty());
        // The keyboard stays on the row while it works.
        QTRY_COMPARE(QApplication::focusWidget(), row);
        QVERIFY(server->waitForRequests(action));
        QCOMPARE(lastBody(action), body);
        QTRY_VERIFY(!view->controller().state().busy);
        QCOMPARE(test::statusLine(view->list()), text);
        QCOMPARE(test::announcements(), QStringList{text});
        QVERIFY(!test::statusIsError(view->list()));
        // The reload shows the change: the row went, or changed its status.
        if (kind == u"s"_s)
            QVERIFY(!test::buttonIn(test::rowOf(view->list(), {kind, id}), button));
        else
            QVERIFY(!test::rowOf(view->list(), {kind, id}));
    }

    // The dialogs' titles and buttons; "Anulează" sends nothing.
    void dialogs()
    {
        answerAlerts(2);
        auto view = shownScreen();
        QVERIFY(loaded(*view));
        QTest::mouseClick(test::buttonIn(test::rowOf(view->list(), {u"p"_s, u"31"_s}), u"blockButton"_s), Qt::LeftButton);
        QTest::mouseClick(test::buttonIn(test::rowOf(view->list(), {u"p"_s, u"31"_s}), u"removeButton"_s), Qt::LeftButton);
        QTest::mouseClick(test::buttonIn(test::rowOf(view->list(), {u"r"_s, u"42"_s}), u"blockButton"_s), Qt::LeftButton);
        QTRY_COMPARE(asked.size(), 3);
        QCOMPARE(asked[0].title, u"Blochezi pe Maria Ionescu?"_s);
        QCOMPARE(asked[0].message, u"Vrei să raportezi și acest utilizator?"_s);
        QCOMPARE(asked[0].buttons, (QStringList{u"Raportează și blochează"_s, u"Doar blochează"_s, u"Anulează"_s}));
        QCOMPARE(asked[1].title, u"Elimini partenerul Maria Ionescu?"_s);
        QCOMPARE(asked[1].buttons, (QStringList{u"Raportează și elimină"_s, u"Doar elimină"_s, u"Anulează"_s}));
        QCOMPARE(asked[2].title, u"Blochezi pe Dana Rusu?"_s);
        QVERIFY(asked[2].message.startsWith(u"Invitația va fi respinsă"_s));
        QTest::qWait(50);
        for (const QString& a : {u"partner_block"_s, u"partner_remove"_s, u"partner_invite_respond"_s, u"partner_report"_s})
            QVERIFY2(server->requests(a).isEmpty(), qPrintable(a));
        QVERIFY(!view->controller().state().busy);
    }

    // Reports from a dialog: the report goes first, the follow-up after it, the sheet closes
    // once both (and the reload) have ended; the row is busy only during the follow-up.
    void reportThenFollowUp_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("alertButton");
        QTest::addColumn<QString>("followUp");
        QTest::addColumn<QJsonObject>("followUpBody");
        QTest::addColumn<QString>("busy");
        QTest::addColumn<QString>("text");
        QTest::newRow("report only, partner") << u"p"_s << u"31"_s << u"reportButton"_s << -1 << QString() << QJsonObject()
                                              << QString() << u"Raportul a fost trimis."_s;
        QTest::newRow("report and block") << u"p"_s << u"31"_s << u"blockButton"_s << 0 << u"partner_block"_s
                                          << QJsonObject{{u"id"_s, 31}} << u"p-31"_s
                                          << u"Raportul a fost trimis, iar utilizatorul a fost blocat."_s;
        QTest::newRow("report and remove") << u"p"_s << u"31"_s << u"removeButton"_s << 0 << u"partner_remove"_s
                                           << QJsonObject{{u"id"_s, 31}} << u"p-31"_s
                                           << u"Raportul a fost trimis, iar partenerul a fost eliminat."_s;
        QTest::newRow("report and decline-block") << u"r"_s << u"42"_s << u"blockButton"_s << 0 << u"partner_invite_respond"_s
                                                  << QJsonObject{{u"id"_s, 42}, {u"action"_s, u"decline_block"_s}} << u"r-42"_s
                                                  << u"Raportul a fost trimis, iar utilizatorul a fost blocat."_s;
    }
    void reportThenFollowUp()
    {
        QFETCH(QString, kind);
        QFETCH(QString, id);
        QFETCH(QString, button);
        QFETCH(int, alertButton);
        QFETCH(QString, followUp);
        QFETCH(QJsonObject, followUpBody);
        QFETCH(QString, busy);
        QFETCH(QString, text);
        answerAlerts(alertButton);
        auto view = shownScreen();
        QVERIFY(loaded(*view));
        const qsizetype loads = server->requests(u"partners_overview"_s).size();
        QTest::mouseClick(test::buttonIn(test::rowOf(view->list(), {kind, id}), button), Qt::LeftButton);
        QTRY_VERIFY(view->reportSheet());
        auto* sheet = qobject_cast<PartnerReportSheet*>(view->reportSheet());
        QVERIFY(sheet);
        QCOMPARE(sheet->target().targetId, id.toLongLong());
        QCOMPARE(sheet->findChild<QLabel*>(u"targetName"_s)->text(), kind == u"p"_s ? u"Maria Ionescu"_s : u"Dana Rusu"_s);
        QCOMPARE(sheet->findChild<QLabel*>(u"detailsCounter"_s)->text(), u"0/500 caractere"_s);
        if (!followUp.isEmpty())
            (*server)->delayNext(followUp, 200);
        // Untouched, the form sends "spam" and empty details.
        QTest::mouseClick(sheet->findChild<QPushButton*>(u"sendButton"_s), Qt::LeftButton);
        QVERIFY(sheet->sending());
        QVERIFY(!sheet->findChild<QPushButton*>(u"cancelButton"_s)->isEnabled());
        QVERIFY(server->waitForRequests(u"partner_report"_s));
        QCOMPARE(lastBody(u"partner_report"_s),
                 (QJsonObject{{u"kind"_s, kind == u"p"_s ? u"partnership"_s : u"invitation"_s},
                              {u"id"_s, id.toLongLong()}, {u"reason"_s, u"spam"_s}, {u"details"_s, u""_s}}));
        if (!followUp.isEmpty()) {
            QVERIFY(server->waitForRequests(followUp));
            QCOMPARE(view->controller().state().busy, std::optional<QString>(busy));
            QCOMPARE(lastBody(followUp), followUpBody);
            QVERIFY(view->reportSheet()); // waits for the follow-up
        }
        QTRY_VERIFY(!view->reportSheet());
        QVERIFY(!view->controller().state().busy);
        QCOMPARE(test::statusLine(view->list()), text);
        // Only a follow-up reloads.
        QCOMPARE(server->requests(u"partners_overview"_s).size(), loads + (followUp.isEmpty() ? 0 : 1));
    }

    // The typed details: a reason chosen, blanks trimmed for the wire, 500 characters at most.
    void reportDetails()
    {
        auto view = shownScreen();
        QVERIFY(loaded(*view));
        QTest::mouseClick(test::buttonIn(test::rowOf(view->list(), {u"p"_s, u"31"_s}), u"reportButton"_s), Qt::LeftButton);
        auto* sheet = qobject_cast<PartnerReportSheet*>(view->reportSheet());
        QVERIFY(sheet);
        sheet->findChild<QRadioButton*>(u"reason_abuse"_s)->setChecked(true);
        auto* details = sheet->findChild<QPlainTextEdit*>(u"detailsField"_s);
        details->setPlainText(QString(600, u'ș'));
        QCOMPARE(details->toPlainText().size(), 500);
        QCOMPARE(sheet->findChild<QLabel*>(u"detailsCounter"_s)->text(), u"500/500 caractere"_s);
        details->setPlainText(u"  \n mesaje repetate \n\n"_s);
        QCOMPARE(sheet->findChild<QLabel*>(u"detailsCounter"_s)->text(), u"22/500 caractere"_s);
        // A failed report keeps the sheet open with its text, the form as it was, no row busy.
        (*server)->failNext(u"partner_report"_s, 500, R"({"error":"Raportul nu a putut fi trimis."})");
        QTest::mouseClick(sheet->findChild<QPushButton*>(u"sendButton"_s), Qt::LeftButton);
        QTRY_VERIFY(!sheet->sending());
        QVERIFY(view->reportSheet());
        QCOMPARE(sheet->findChild<QLabel*>(u"reportError"_s)->text(), u"Raportul nu a putut fi trimis."_s);
        QVERIFY(!view->controller().state().busy);
        QCOMPARE(test::statusLine(view->list()), QString());
        QCOMPARE(lastBody(u"partner_report"_s)[u"reason"_s], QJsonValue(u"abuse"_s));
        QCOMPARE(lastBody(u"partner_report"_s)[u"details"_s], QJsonValue(u"mesaje repetate"_s));
        QCOMPARE(details->toPlainText(), u"  \n mesaje repetate \n\n"_s);
        // Closing without a new send leaves the partner alone.
        sheet->reject();
        QTRY_VERIFY(!view->reportSheet());
        QVERIFY(server->requests(u"partner_block"_s).isEmpty());
    }

    // The report accepted and its follow-up failed: the sheet closes, the failure shows, no reload.
    void followUpFails()
    {
        answerAlerts(0);
        auto view = shownScreen();
        QVERIFY(loaded(*view));
        const qsizetype loads = server->requests(u"partners_overview"_s).size();
        (*server)->failNext(u"partner_block"_s, 500, R"({"error":"Blocarea a eșuat."})");
        QTest::mouseClick(test::buttonIn(test::rowOf(view->list(), {u"p"_s, u"31"_s}), u"blockButton"_s), Qt::LeftButton);
        QTRY_VERIFY(view->reportSheet());
        QTest::mouseClick(view->reportSheet()->findChild<QPushButton*>(u"sendButton"_s), Qt::LeftButton);
        QTRY_VERIFY(!view->reportSheet());
        QCOMPARE(test::statusLine(view->list()), u"Blocarea a eșuat."_s);
        QVERIFY(test::statusIsError(view->list()));
        QVERIFY(!view->controller().state().busy);
        QVERIFY(test::buttonIn(test::rowOf(view->list(), {u"p"_s, u"31"_s}), u"blockButton"_s));
        QCOMPARE(server->requests(u"partners_overview"_s).size(), loads);
        // The next load that succeeds removes the error (F5 once the window is back in front, as
        // the window manager brings it when the sheet closes).
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
        QTest::keyClick(view.get(), Qt::Key_F5);
        QTRY_COMPARE(server->requests(u"partners_overview"_s).size(), loads + 1);
        QTRY_COMPARE(test::statusLine(view->list()), QString());
    }

    // A change started on the screen runs to its end after the screen has closed.
    void changeOutlivesTheScreen()
    {
        auto view = shownScreen();
        QVERIFY(loaded(*view));
        (*server)->delayNext(u"partner_unblock"_s, 200);
        QTest::mouseClick(test::buttonIn(test::rowOf(view->list(), {u"b"_s, u"61"_s}), u"unblockButton"_s), Qt::LeftButton);
        QVERIFY(server->waitForRequests(u"partner_unblock"_s));
        view.reset();
        QTest::qWait(400);
        auto again = shownScreen();
        QVERIFY(loaded(*again));
        QVERIFY(!again->list().rowWidget(u"header|Blocați"_s));
    }
};

QTEST_MAIN(TestPartnersScreen)
#include "tst_partners_screen.moc"
