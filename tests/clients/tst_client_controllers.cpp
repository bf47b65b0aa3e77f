// The clients' controllers against the local web service: the list's requests and the newest
// load winning, the approvals rule, the detail's invalid reply and its measurement delete, the
// note and new-client forms, and the my-trainer section's states and messages.
#include "clients/client_detail_controller.h"
#include "clients/client_forms.h"
#include "clients/client_list_controller.h"
#include "clients/my_trainer_controller.h"
#include "support/app_fixture.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QtTest>

using namespace ztl;
using namespace ztl::clients;
using namespace Qt::StringLiterals;

class TestClientControllers : public test::AppTestCase {
    Q_OBJECT

    QList<QString> searchesSent()
    {
        QList<QString> out;
        for (const auto& r : server->requests(u"trainer_clients"_s))
            out.append(r.queryValue(u"q"_s));
        return out;
    }

    // The application refuses a client's sign-in; the section is for a client's session, made
    // here with the client itself (its cookie and CSRF token).
    bool signInAsClient(const test::sample::Credentials& account)
    {
        bool done = false;
        QObject context;
        api->request(Method::Post, u"auth_login"_s, {},
                     QJsonObject{{u"email"_s, QString::fromLatin1(account.email)},
                                 {u"password"_s, QString::fromLatin1(account.password)}, {u"access_type"_s, u"client"_s}},
                     &context, [&](Result<QByteArray> r) {
                         if (r)
                             api->setCsrfToken(QJsonDocument::fromJson(*r).object().value(u"csrf_token"_s).toString());
                         done = bool(r);
                     });
        return QTest::qWaitFor([&] { return done; }, 10000);
    }

private slots:
    void init() { startApp(); }
    void cleanup() { stopApp(); }

    // `per` always, `q` only with text, one request per change; reserved characters arrive whole.
    void listRequests()
    {
        QVERIFY(fixture->signIn());
        ClientListController c(*api);
        c.load();
        QTRY_VERIFY(c.state().phase != LoadPhase::Loading);
        QCOMPARE(c.content(), ClientListContent::List);
        QCOMPARE(c.clients().size(), 50);
        QCOMPARE(c.state().data->total, std::optional<qint64>(65));
        QSignalSpy replies(&c, &ClientListController::clientsChanged);
        for (const QString& text : {u"i"_s, u"io"_s, u"ioa"_s, u"a&b=c+d#e"_s, u" "_s, QString()}) {
            const qsizetype before = replies.size();
            c.setSearchText(text);
            QTRY_COMPARE(replies.size(), before + 1);
        }
        const auto sent = server->requests(u"trainer_clients"_s);
        for (const auto& r : sent)
            QCOMPARE(r.queryValue(u"per"_s), u"50"_s);
        QCOMPARE(searchesSent(), (QList<QString>{QString(), u"i"_s, u"io"_s, u"ioa"_s, u"a&b=c+d#e"_s, u" "_s, QString()}));
        QVERIFY(sent.at(4).rawQuery.contains("q=a%26b%3Dc%2Bd%23e"));
        c.setSearchText(QString()); // no change, no request
        QTest::qWait(50);
        QCOMPARE(server->requests(u"trainer_clients"_s).size(), sent.size());
    }

    // A slow reply of an earlier search never replaces the newer one.
    void newestLoadWins()
    {
        QVERIFY(fixture->signIn());
        ClientListController c(*api);
        (*server)->delayNext(u"trainer_clients"_s, 500);
        c.setSearchText(u"zzz-nimic"_s);
        QTRY_COMPARE(server->requests(u"trainer_clients"_s).size(), 1);
        c.setSearchText(u"marin"_s);
        QTRY_VERIFY(c.state().data.has_value());
        QCOMPARE(c.clients().size(), 1);
        QTest::qWait(700);
        QCOMPARE(c.clients().size(), 1);
        QCOMPARE(c.clients().first().id, qint64(201));
    }

    // Failures: the first shows the error state, a later one keeps the list; an empty search
    // result is the empty state.
    void listStates()
    {
        QVERIFY(fixture->signIn());
        ClientListController c(*api);
        QCOMPARE(c.content(), ClientListContent::Loading);
        (*server)->failNext(u"trainer_clients"_s, 500, R"({"error":"Serviciu indisponibil."})");
        c.load();
        QTRY_COMPARE(c.content(), ClientListContent::Error);
        QCOMPARE(c.state().error, std::optional<QString>(u"Serviciu indisponibil."_s));
        c.load();
        QTRY_COMPARE(c.content(), ClientListContent::List);
        (*server)->failNext(u"trainer_clients"_s, 200, R"({"clients":[{"first_name":"fără id"}]})");
        c.load();
        QTRY_VERIFY(c.state().error.has_value());
        QCOMPARE(*c.state().error, u"Răspuns invalid de la server."_s);
        QCOMPARE(c.content(), ClientListContent::List);
        c.setSearchText(u"zzz-nimic"_s);
        QTRY_COMPARE(c.content(), ClientListContent::Empty);
    }

    // "Aprobări" loads the approvals the first time and again only while none came.
    void approvalsLoadRule()
    {
        QVERIFY(fixture->signIn());
        ClientListController c(*api);
        (*server)->failNext(u"approvals_list"_s, 500, R"({"error":"x"})");
        c.setViewMode(1);
        QTRY_VERIFY(c.state().approvalsError);
        QCOMPARE(c.state().approvalsMessage, std::optional<QString>(u"x"_s));
        c.setViewMode(0);
        c.setViewMode(1);
        QTRY_COMPARE(c.state().approvals.size(), 1);
        QVERIFY(c.state().approvalsError); // a success does not clear an earlier failure
        QCOMPARE(server->requests(u"approvals_list"_s).size(), 2);
        c.setViewMode(0);
        c.setViewMode(1);
        QTest::qWait(50);
        QCOMPARE(server->requests(u"approvals_list"_s).size(), 2);
        QCOMPARE(c.state().approvals.first().email, std::optional<QString>(QString::fromLatin1(test::sample::solo.email)));
    }

    // A reply without `client` is invalid: the error state, then the cards after a retry.
    void detailInvalidReplyThenRetry()
    {
        QVERIFY(fixture->signIn());
        ClientDetailController c(*api, 201, u"Ioana Marin"_s);
        (*server)->failNext(u"client_detail"_s, 200, R"({"workouts":[]})");
        c.load();
        QTRY_COMPARE(c.content(), ClientDetailContent::Error);
        QCOMPARE(c.state().error, std::optional<QString>(u"Răspuns invalid de la server."_s));
        QCOMPARE(server->requests(u"client_detail"_s).first().queryValue(u"client_id"_s), u"201"_s);
        c.load();
        QCOMPARE(c.content(), ClientDetailContent::Cards); // the error is cleared at once
        QTRY_VERIFY(c.state().data.has_value());
        QVERIFY(c.state().phase != LoadPhase::Loading);
    }

    // The delete carries the client; a success reloads, a failure keeps the cards and says so.
    void detailMeasurementDelete()
    {
        QVERIFY(fixture->signIn());
        ClientDetailController c(*api, 201, u"Ioana Marin"_s);
        c.load();
        QTRY_VERIFY(c.state().data.has_value());
        const QList<WeightMeasurement> weights = *c.state().data->weights;
        const qint64 id = weights.first().id;

        (*server)->failNext(u"my_measurements_delete"_s, 500, R"({"error":"Nu s-a putut șterge."})");
        c.deleteMeasurement(id, MeasurementType::Weight);
        QTRY_VERIFY(c.state().deleteError.has_value());
        QCOMPARE(*c.state().deleteError, u"Nu s-a putut șterge."_s);
        QCOMPARE(c.content(), ClientDetailContent::Cards);
        QCOMPARE(c.state().data->weights->size(), weights.size());
        QCOMPARE(server->requests(u"client_detail"_s).size(), 1);

        c.deleteMeasurement(id, MeasurementType::Weight);
        QTRY_COMPARE(server->requests(u"client_detail"_s).size(), 2);
        QTRY_COMPARE(c.state().data->weights->size(), weights.size() - 1);
        QVERIFY(!c.state().deleteError);
        const QJsonObject body = server->requests(u"my_measurements_delete"_s).last().json();
        QCOMPARE(body, (QJsonObject{{u"id"_s, id}, {u"type"_s, u"weight"_s}, {u"client_id"_s, 201}}));
    }

    // The note is sent trimmed with its inner line breaks; failures stay until replaced.
    void noteSheet()
    {
        QVERIFY(fixture->signIn());
        QObject opener;
        NoteSheetController c(*api, 201, &opener);
        c.setContent(u"   \n "_s);
        QVERIFY(!c.canSave());
        c.setContent(u"\n\n  Prima\nA doua  \n\n"_s);
        QVERIFY(c.canSave());
        QSignalSpy saved(&c, &NoteSheetController::saved);
        (*server)->failNext(u"client_add_note"_s, 500, R"({"error":"Prima eroare"})");
        c.save();
        QVERIFY(!c.canSave()); // saving
        QTRY_VERIFY(!c.state().saving);
        QCOMPARE(c.state().error, std::optional<QString>(u"Prima eroare"_s));
        (*server)->failNext(u"client_add_note"_s, 500, R"({"error":"A doua eroare"})");
        c.save();
        QCOMPARE(c.state().error, std::optional<QString>(u"Prima eroare"_s)); // kept while it runs
        QTRY_COMPARE(c.state().error, std::optional<QString>(u"A doua eroare"_s));
        c.save();
        QTRY_COMPARE(saved.size(), 1);
        QCOMPARE(server->requests(u"client_add_note"_s).last().json(),
                 (QJsonObject{{u"client_id"_s, 201}, {u"content"_s, u"Prima\nA doua"_s}}));
    }

    // A refusal inside a 200 answer is a failure (no confirmation, no onCreated); a success
    // shows the confirmation and calls onCreated after the pause, trimmed values sent.
    void newClientForm()
    {
        QVERIFY(fixture->signIn());
        QObject opener;
        int created = 0;
        NewClientController c(*api, &opener, [&] { ++created; });
        c.setFirstName(u" Ana "_s);
        c.setLastName(u"\tPop"_s);
        c.setEmail(u" client@zentrel.example "_s); // already an account
        QVERIFY(c.canCreate());
        c.create();
        QTRY_VERIFY(!c.state().saving);
        QVERIFY(c.state().isError);
        QCOMPARE(c.state().message, std::optional<QString>(u"Există deja un cont cu acest email."_s));
        QTest::qWait(1600);
        QCOMPARE(created, 0);
        QCOMPARE(server->requests(u"trainer_client_create"_s).last().json(),
                 (QJsonObject{{u"email"_s, u"client@zentrel.example"_s}, {u"first_name"_s, u"Ana"_s},
                              {u"last_name"_s, u"Pop"_s}, {u"phone"_s, u""_s}}));

        c.setEmail(u"ana.pop@zentrel.example"_s);
        QElapsedTimer clock;
        clock.start();
        c.create();
        QTRY_VERIFY(!c.state().isError);
        QCOMPARE(c.state().message, std::optional<QString>(u"Client creat. Emailul de validare a plecat spre el."_s));
        QVERIFY(c.state().saving);
        QTRY_COMPARE_WITH_TIMEOUT(created, 1, 4000);
        QVERIFY(clock.elapsed() >= 1300);
        QVERIFY(!c.state().saving);
    }

    // The form may close while the creation runs: onCreated still comes.
    void newClientOutlivesItsForm()
    {
        QVERIFY(fixture->signIn());
        QObject opener;
        int created = 0;
        auto* c = new NewClientController(*api, &opener, [&] { ++created; });
        c->setFirstName(u"Dan"_s);
        c->setLastName(u"Ene"_s);
        c->setEmail(u"dan.ene@zentrel.example"_s);
        c->create();
        delete c;
        QTRY_COMPARE_WITH_TIMEOUT(created, 1, 4000);
    }

    // An open request (withdrawn, then a new one), the precedence of the states, the messages.
    void myTrainerFlow()
    {
        QVERIFY(signInAsClient(test::sample::solo));
        MyTrainerController c(*api);
        c.load();
        QCOMPARE(myTrainerContent(c.state()), MyTrainerContent::Loading);
        QTRY_VERIFY(c.state().phase != LoadPhase::Loading);
        QCOMPARE(myTrainerContent(c.state()), MyTrainerContent::Pending);
        QCOMPARE(c.state().pending->trainerName, std::optional<QString>(u"Andrei Popescu"_s));
        QVERIFY(server->requests(u"trainers_public"_s).isEmpty());

        QSignalSpy changes(&c, &MyTrainerController::changed);
        bool sawConfirmation = false;
        connect(&c, &MyTrainerController::changed, this, [&] {
            sawConfirmation |= c.state().phase == LoadPhase::Loading && c.state().message == u"Cererea a fost anulată."_s;
        });
        c.cancelRequest();
        QVERIFY(c.state().cancelling);
        QTRY_VERIFY(!c.state().cancelling && c.state().phase != LoadPhase::Loading);
        QVERIFY(sawConfirmation);
        QVERIFY(!c.state().message); // cleared by the reload's answer
        QCOMPARE(myTrainerContent(c.state()), MyTrainerContent::Trainers);
        QCOMPARE(server->requests(u"trainers_public"_s).size(), 1);

        // A refusal shows its own text; the data stays.
        (*server)->failNext(u"trainer_request_create"_s, 200, R"({"success":false,"error":"Antrenorul nu primește cereri."})");
        c.sendRequest(6);
        QCOMPARE(c.state().requesting, std::optional<qint64>(6));
        QTRY_VERIFY(!c.state().requesting);
        QVERIFY(c.state().isError);
        QCOMPARE(c.state().message, std::optional<QString>(u"Antrenorul nu primește cereri."_s));
        QCOMPARE(server->requests(u"my_trainer"_s).size(), 2);

        c.sendRequest(6);
        QTRY_VERIFY(!c.state().requesting && c.state().phase != LoadPhase::Loading);
        QCOMPARE(myTrainerContent(c.state()), MyTrainerContent::Pending);
        QCOMPARE(c.state().pending->trainerName, std::optional<QString>(u"Ioana Mărgărit"_s));
        QCOMPARE(server->requests(u"trainer_request_create"_s).last().json(), (QJsonObject{{u"trainer_id"_s, 6}}));
        QCOMPARE(server->requests(u"trainers_public"_s).size(), 1); // kept, not fetched again

        // An undecodable my_trainer keeps the data and shows the invalid-reply text.
        (*server)->failNext(u"my_trainer"_s, 200, R"({"trainer":{"firstName":"fără id"}})");
        c.load();
        QTRY_VERIFY(c.state().phase != LoadPhase::Loading);
        QVERIFY(c.state().isError);
        QCOMPARE(c.state().message, std::optional<QString>(u"Răspuns invalid de la server."_s));
        QCOMPARE(myTrainerContent(c.state()), MyTrainerContent::Pending);
    }

    void assignedTrainerWins()
    {
        QVERIFY(signInAsClient(test::sample::client));
        MyTrainerController c(*api);
        (*server)->failNext(u"my_trainer"_s, 200, R"({"trainer":{"id":1,"lastName":"Popescu"},"pending":{"trainer":"Ioana"}})");
        c.load();
        QTRY_VERIFY(c.state().phase != LoadPhase::Loading);
        QCOMPARE(myTrainerContent(c.state()), MyTrainerContent::Trainer);
        QCOMPARE(c.state().trainer->displayName(), u"Popescu"_s);
        QVERIFY(server->requests(u"trainers_public"_s).isEmpty());
    }
};

QTEST_MAIN(TestClientControllers)
#include "tst_client_controllers.moc"
