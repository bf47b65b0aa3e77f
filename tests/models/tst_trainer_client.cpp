/*
 * Checks how JSON replies about a trainer's clients, the open approvals and a client's own trainer
 * decode into typed values, and what those values answer afterwards. Most cases are tables: a slot
 * ending in _data fills the rows, then Qt Test runs the slot of the same name once per row, which
 * fetches its cells by column name. Input enters in two ways: fromJson takes a value that
 * test::json has already parsed, while decodeReply takes the raw bytes of a reply. The cases share
 * no state, so each can run alone.
 */
#include "models/trainer_client.h"
#include "support/test_support.h"

#include <QSet>
#include <QtTest>

using namespace ztl;
using namespace Qt::StringLiterals;

// Qt Test keeps table cells as QVariant, which needs these optionals known as metatypes. The macro
// specialises a Qt template, so it has to stay at global scope and ahead of the first addColumn
// that uses the type.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// Builds a client without going through JSON, so the name and identity cases don't depend on the
// decoder. Fields other than these three keep their defaults.
TrainerClient named(qint64 id, std::optional<QString> first, std::optional<QString> last)
{
    TrainerClient c;
    c.id = id;
    c.firstName = std::move(first);
    c.lastName = std::move(last);
    return c;
}

} // namespace

// Qt Test finds the cases through the meta-object: a function moved out of the private slots
// section would still compile but no longer run.
class TestTrainerClient : public QObject {
    Q_OBJECT
private slots:
    void clientKeysLandInTheirFields()
    {
        // Within one object no two keys carry the same value, so a decoder that swapped two fields
        // of the same type would be caught.
        const auto r = ClientsResponse::fromJson(test::json(R"({
            "clients":[{"id":7,"first_name":"Ana","last_name":"Pop","phone":"0700","gender":"FEMALE",
                "objective":"FAT_LOSS","active":1,"trainer_id":2,"photo":"p.jpg","email":"a@b.ro",
                "created_at":"2024-01-01","latest_weight":"62.5","scheduled_count":3,"last_activity":"2024-05-01"}],
            "total":41,"page":2,"per":20,"total_pages":3})"));
        // QVERIFY returns from the slot when it fails, which keeps the dereferences below from
        // touching an empty result.
        QVERIFY(r.has_value());
        QCOMPARE(r->total, std::optional<qint64>(41));
        QCOMPARE(r->page, std::optional<qint64>(2));
        QCOMPARE(r->per, std::optional<qint64>(20));
        QCOMPARE(r->totalPages, std::optional<qint64>(3));
        // Has to come before at(0), which requires an element to be there.
        QCOMPARE(r->clients->size(), 1);
        const TrainerClient& c = r->clients->at(0);
        // Equality looks at id only, so compare the fields themselves.
        const std::optional<QString> texts[] = {c.firstName, c.lastName, c.phone, c.gender, c.objective, c.photo,
                                                c.email, c.createdAt, c.latestWeight, c.lastActivity};
        const QStringList expected{"Ana", "Pop", "0700", "FEMALE", "FAT_LOSS", "p.jpg",
                                   "a@b.ro", "2024-01-01", "62.5", "2024-05-01"};
        // Pairs the two lists by index, with the length taken from expected. A new text field
        // therefore has to be added to both, at the same position.
        for (qsizetype i = 0; i < expected.size(); ++i)
            QCOMPARE(texts[i], std::optional<QString>(expected.at(i)));
        QCOMPARE(c.id, 7);
        QCOMPARE(c.active, std::optional<qint64>(1));
        QCOMPARE(c.trainerID, std::optional<qint64>(2));
        QCOMPARE(c.scheduledCount, std::optional<qint64>(3));
    }

    void clientsReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("ok");

        // No key of the reply is required, not even the list itself; a client needs nothing but
        // its id.
        QTest::newRow("empty object") << QByteArray("{}") << true;
        QTest::newRow("client with id only") << QByteArray(R"({"clients":[{"id":1}]})") << true;
        // One bad record costs the whole reply: the first client is fine, but the text "1" in the
        // second leaves no result at all.
        QTest::newRow("active as text") << QByteArray(R"({"clients":[{"id":1,"active":0},{"id":2,"active":"1"}]})")
                                        << false;
        QTest::newRow("active as a boolean") << QByteArray(R"({"clients":[{"id":1,"active":true}]})") << false;
        QTest::newRow("latest weight as text") << QByteArray(R"({"clients":[{"id":1,"latest_weight":"72.5"}]})") << true;
        // Weights travel as text in this reply, so 72.5 without quotes is refused although "72.5"
        // in the row above passes.
        QTest::newRow("latest weight as a number") << QByteArray(R"({"clients":[{"id":1,"latest_weight":72.5}]})")
                                                   << false;
        QTest::newRow("client without id") << QByteArray(R"({"clients":[{"first_name":"Ana"}]})") << false;
        // 1e19 is a valid JSON number but lies above the qint64 maximum of about 9.22e18. It has
        // to fail rather than wrap or be cut to the limit.
        QTest::newRow("id beyond 64 bits") << QByteArray(R"({"clients":[{"id":1e19}]})") << false;
        QTest::newRow("name as a number") << QByteArray(R"({"clients":[{"id":1,"first_name":5}]})") << false;
        QTest::newRow("count as text") << QByteArray(R"({"clients":[{"id":1,"scheduled_count":"2"}]})") << false;
        QTest::newRow("total as text") << QByteArray(R"({"total":"41"})") << false;
        // A fraction is not rounded: 1.5 becomes neither page 1 nor page 2, the reply fails.
        QTest::newRow("fractional page") << QByteArray(R"({"page":1.5})") << false;
        QTest::newRow("clients as an object") << QByteArray(R"({"clients":{"id":1}})") << false;
        // A null entry is not skipped, it fails the list like any other entry that is no object.
        QTest::newRow("null client") << QByteArray(R"({"clients":[null]})") << false;
        QTest::newRow("not an object") << QByteArray("[]") << false;
    }
    void clientsReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, ok);
        QCOMPARE(decodeReply<ClientsResponse>(reply).has_value(), ok);
    }

    void activeFlag_data()
    {
        QTest::addColumn<QByteArray>("client");
        QTest::addColumn<bool>("active");
        // A client counts as active unless the reply says 0. Absent and null both leave the field
        // unset and give true, and so does an odd value such as -1.
        QTest::newRow("absent") << QByteArray(R"({"id":1})") << true;
        QTest::newRow("null") << QByteArray(R"({"id":1,"active":null})") << true;
        QTest::newRow("zero") << QByteArray(R"({"id":1,"active":0})") << false;
        QTest::newRow("one") << QByteArray(R"({"id":1,"active":1})") << true;
        QTest::newRow("other value") << QByteArray(R"({"id":1,"active":-1})") << true;
    }
    void activeFlag()
    {
        QFETCH(QByteArray, client);
        QFETCH(bool, active);
        const auto c = TrainerClient::fromJson(test::json(client.constData()));
        QVERIFY(c.has_value());
        QCOMPARE(c->isActive(), active);
    }

    void displayName_data()
    {
        // The columns are optionals because a missing name and an empty one are different inputs:
        // T() is unset, T("") is set to an empty text.
        QTest::addColumn<std::optional<QString>>("first");
        QTest::addColumn<std::optional<QString>>("last");
        QTest::addColumn<QString>("expected");
        using T = std::optional<QString>;

        QTest::newRow("both") << T("Ana") << T("Pop") << "Ana Pop";
        QTest::newRow("first only") << T("Ana") << T() << "Ana";
        QTest::newRow("last only") << T() << T("Pop") << "Pop";
        QTest::newRow("neither") << T() << T() << "Client";
        // An empty name counts as missing, so two of them lead to the fallback "Client" and not to
        // the single blank that would join them.
        QTest::newRow("both empty") << T("") << T("") << "Client";
        // Names are stripped before the test for emptiness: three blanks become nothing, and the
        // fallback applies.
        QTest::newRow("blank first name") << T("   ") << T() << "Client";
        // Stripping covers more than the plain blank: the tab and U+00A0 before "Ana" and U+3000
        // after "Pop" all go, then one ordinary blank joins the names.
        QTest::newRow("tabs and no-break spaces") << T("\t\u00a0Ana") << T("Pop\u3000") << "Ana Pop";
        QTest::newRow("inner blanks kept") << T("Ana  Maria") << T("Pop") << "Ana  Maria Pop";
        // Line breaks are not among the stripped characters. QString::trimmed() would remove them,
        // so it can't stand in for the stripping used here.
        QTest::newRow("line breaks kept") << T("Ana\n") << T() << "Ana\n";
        // Follows from the row above: a lone line break survives stripping, counts as a name and
        // keeps the fallback away.
        QTest::newRow("only a line break") << T("\n") << T() << "\n";
    }
    void displayName()
    {
        QFETCH(std::optional<QString>, first);
        QFETCH(std::optional<QString>, last);
        QFETCH(QString, expected);
        QCOMPARE(named(1, first, last).displayName(), expected);
    }

    void identityIsTheId()
    {
        // a and b share the id but not the names, a and c share the names but not the id. Together
        // they show that names play no part in equality.
        const TrainerClient a = named(5, u"Ana"_s, {});
        const TrainerClient b = named(5, u"Maria"_s, u"Pop"_s);
        const TrainerClient c = named(6, u"Ana"_s, {});
        QVERIFY(a == b);
        QVERIFY(a != c);
        // Equal values must hash alike or QSet would keep both. The seed has to be the same on
        // both sides, since it takes part in the hash.
        QCOMPARE(qHash(a, 17), qHash(b, 17));
        // Three clients go in, ids 5, 5 and 6, and two stay. The parentheses keep the commas in
        // the braces from splitting the macro's arguments.
        QCOMPARE((QSet<TrainerClient>{a, b, c}).size(), 2);
    }

    void detailValuesLandInTheirFields()
    {
        // The reply mixes two styles: "client" is an open map from key to loosely typed value,
        // while weights, measurements, notes and sessions are records with fixed fields.
        const auto d = ClientDetailResponse::fromJson(test::json(R"({
            "client":{"email":"a@b.ro","height":"172","age":30,"flags":[1],"extra":{"x":1},"nothing":null},
            "workouts":[{"id":"9","title":5,"volume":"1.5e3"}],
            "weights":[{"id":1,"client_id":7,"measured_at":"2024-05-01","weight":"80.5","body_fat":"20","notes":"dim."}],
            "body_measurements":[{"id":2,"chest":"100"}],
            "notes":[{"id":3,"client_id":7,"author_id":4,"content":"Bine","read_at":"r","created_at":"c",
                      "author_email":"t@b.ro"}],
            "sessions":[{"id":5,"workout_id":9,"client_id":7,"started_at":"2024-05-01 10:00:00",
                         "completed_at":"2024-05-01 11:00:00","duration_seconds":3600,"day_name":"Ziua A"}]})"));
        QVERIFY(d.has_value());
        // All six keys stay in the map, including those whose value is a list, an object or null.
        QCOMPARE(d->client.size(), 6);
        QCOMPARE(d->client.value(u"email"_s).text(), std::optional<QString>(u"a@b.ro"_s));
        // A loose value converts on request: the text "172" reads as the integer 172.
        QCOMPARE(d->client.value(u"height"_s).intValue(), std::optional<qint64>(172));
        // A list has no loose form, so it is held as Null; its key is still there, as the size
        // above shows.
        QCOMPARE(d->client.value(u"flags"_s).kind(), Flex::Kind::Null);
        // The row survives a text id and a numeric title, because workouts are decoded leniently.
        QCOMPARE(d->workouts->size(), 1);
        // The records are filled by position, so these braces depend on the order in which the
        // struct declares its members.
        QCOMPARE(*d->weights, (QList<WeightMeasurement>{{1, 7, u"2024-05-01"_s, u"80.5"_s, u"20"_s, u"dim."_s}}));
        // Filled by name, since only two of the fields are set and the others have to compare as
        // unset.
        BodyMeasurement body;
        body.id = 2;
        body.chest = u"100"_s;
        QCOMPARE(*d->bodyMeasurements, QList<BodyMeasurement>{body});
        QCOMPARE(*d->notes, (QList<ClientNote>{{3, 7, 4, u"Bine"_s, u"r"_s, u"c"_s, u"t@b.ro"_s}}));
        QCOMPARE(*d->sessions, (QList<ClientSession>{{5, 9, 7, u"2024-05-01 10:00:00"_s, u"2024-05-01 11:00:00"_s,
                                                       3600, u"Ziua A"_s}}));
    }

    void detailReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("ok");

        // The client map is the one required key, and it may be empty; the lists may be missing.
        QTest::newRow("empty client") << QByteArray(R"({"client":{}})") << true;
        QTest::newRow("no client") << QByteArray(R"({"workouts":[]})") << false;
        QTest::newRow("null client") << QByteArray(R"({"client":null})") << false;
        QTest::newRow("client as a list") << QByteArray(R"({"client":[]})") << false;
        QTest::newRow("client as text") << QByteArray(R"({"client":"x"})") << false;
        // Inside a workout wrong types are tolerated, even a number for its exercises or an entry
        // with no keys. The next row marks the limit: each entry must still be an object.
        QTest::newRow("loosely typed workouts") << QByteArray(R"({"client":{},"workouts":[{"id":"x","exercises":5},{}]})")
                                                << true;
        QTest::newRow("workout that is no object") << QByteArray(R"({"client":{},"workouts":[{"id":1},5]})") << false;
        // Notes are strict where workouts are not: the first note is fine, yet the second, having
        // no id, fails the whole reply.
        QTest::newRow("note without id") << QByteArray(R"({"client":{},"notes":[{"id":1},{"content":"x"}]})") << false;
        QTest::newRow("note author as text") << QByteArray(R"({"client":{},"notes":[{"id":1,"author_id":"4"}]})")
                                             << false;
        QTest::newRow("weight as a number") << QByteArray(R"({"client":{},"weights":[{"id":1,"weight":80}]})") << false;
        QTest::newRow("body fat as a number")
            << QByteArray(R"({"client":{},"body_measurements":[{"id":1,"body_fat":17.5}]})") << false;
        QTest::newRow("duration as text") << QByteArray(R"({"client":{},"sessions":[{"id":1,"duration_seconds":"60"}]})")
                                          << false;
        // A null completed_at is read as absent, so a session without an end still decodes.
        QTest::newRow("running session") << QByteArray(R"({"client":{},"sessions":[{"id":1,"completed_at":null}]})")
                                         << true;
        QTest::newRow("sessions as an object") << QByteArray(R"({"client":{},"sessions":{}})") << false;
    }
    void detailReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, ok);
        QCOMPARE(decodeReply<ClientDetailResponse>(reply).has_value(), ok);
    }

    void onlyObjectsDecode_data()
    {
        QTest::addColumn<QByteArray>("text");
        // There is no column for the outcome because each row must fail for each type below. The
        // list wraps a valid client, to show that a decoder doesn't reach into it.
        QTest::newRow("list") << QByteArray(R"([{"id":1}])");
        QTest::newRow("number") << QByteArray("1");
        QTest::newRow("null") << QByteArray("null");
    }
    void onlyObjectsDecode()
    {
        QFETCH(QByteArray, text);
        const QJsonValue v = test::json(text.constData());
        QVERIFY(!TrainerClient::fromJson(v));
        QVERIFY(!ClientsResponse::fromJson(v));
        QVERIFY(!WeightMeasurement::fromJson(v));
        QVERIFY(!BodyMeasurement::fromJson(v));
        QVERIFY(!ClientNote::fromJson(v));
        QVERIFY(!ClientSession::fromJson(v));
        QVERIFY(!ClientDetailResponse::fromJson(v));
    }

    // Approvals: every key optional and typed; written back in the reply's order, set keys only.
    void approvalRowsDecodeAndWriteBack()
    {
        const auto r = ApprovalsResponse::fromJson(test::json(R"({"pending":[
            {"request_id":3,"client_profile_id":104,"id":4,"email":"a@b.ro","name":"Radu Stan","role":"SOLO","kind":"TRAINER_REQUEST"},
            {"name":null}]})"));
        QVERIFY(r.has_value());
        QCOMPARE(r->pending->size(), 2);
        const ApprovalRow& a = r->pending->at(0);
        QCOMPARE(a.requestID, std::optional<qint64>(3));
        QCOMPARE(a.clientProfileID, std::optional<qint64>(104));
        QCOMPARE(a.kind, std::optional<QString>(u"TRAINER_REQUEST"_s));
        // keys() hands the names out in alphabetical order, so this shows which keys were written
        // and not where they stood in the reply.
        QCOMPARE(a.toJson().keys(), (QStringList{u"client_profile_id"_s, u"email"_s, u"id"_s, u"kind"_s, u"name"_s,
                                                 u"request_id"_s, u"role"_s}));
        // A null name decodes to unset and is then left out, rather than written back as null.
        QVERIFY(r->pending->at(1).toJson().isEmpty());
        QVERIFY(!ApprovalsResponse::fromJson(test::json(R"({"pending":[{"id":"4"}]})")));
        // A missing list stays unset and is not turned into an empty one.
        QVERIFY(ApprovalsResponse::fromJson(test::json(R"({})"))->pending == std::nullopt);
    }

    // my_trainer: the trainer is strict, the open request lenient (a string or an object for
    // its trainer, defects swallowed).
    void myTrainerReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<std::optional<QString>>("trainerName");
        QTest::addColumn<bool>("hasPending");
        QTest::addColumn<std::optional<QString>>("pendingName");
        QTest::addColumn<std::optional<qint64>>("requestID");
        using S = std::optional<QString>;
        using I = std::optional<qint64>;
        // A plain text for the pending trainer is taken as the finished name.
        QTest::newRow("trainer and pending") << QByteArray(R"({"trainer":{"id":1,"firstName":"Andrei","lastName":"Popescu"},"pending":{"request_id":2,"trainer":"Ioana"}})")
                                             << true << S(u"Andrei Popescu"_s) << true << S(u"Ioana"_s) << I(2);
        QTest::newRow("only a last name") << QByteArray(R"({"trainer":{"id":1,"lastName":"Popescu"}})") << true << S(u"Popescu"_s)
                                          << false << S() << I();
        // The trainer's name is joined without dropping an empty part: "" and "Pop" give " Pop". A
        // missing first name, as in the row above, adds no blank. TrainerClient treats empty names
        // differently.
        QTest::newRow("an empty first name keeps its blank") << QByteArray(R"({"trainer":{"id":1,"firstName":"","lastName":"Pop"}})")
                                                             << true << S(u" Pop"_s) << false << S() << I();
        // An object for the pending trainer is reduced to one text, first and last name joined by
        // a blank.
        QTest::newRow("pending trainer object") << QByteArray(R"({"pending":{"trainer":{"id":6,"firstName":"Ioana","lastName":"M"}}})")
                                                << true << S() << true << S(u"Ioana M"_s) << I();
        // Both defects cost just their own field: the text request id and the numeric first name
        // end up unset, while the pending entry itself remains.
        QTest::newRow("pending trainer malformed") << QByteArray(R"({"pending":{"request_id":"x","trainer":{"firstName":3}}})")
                                                   << true << S() << true << S() << I();
        QTest::newRow("pending trainer null") << QByteArray(R"({"pending":{"trainer":null}})") << true << S() << true << S() << I();
        QTest::newRow("pending null") << QByteArray(R"({"trainer":null,"pending":null})") << true << S() << false << S() << I();
        // When ok is false the slot returns early, so the cells after it are fillers that are not
        // compared.
        QTest::newRow("trainer without id") << QByteArray(R"({"trainer":{"firstName":"A"}})") << false << S() << false << S() << I();
        QTest::newRow("numeric first name") << QByteArray(R"({"trainer":{"id":1,"firstName":3}})") << false << S() << false << S() << I();
        // The leniency covers what is inside the pending entry; the entry itself must be an object
        // or null.
        QTest::newRow("pending not an object") << QByteArray(R"({"pending":"x"})") << false << S() << false << S() << I();
    }
    void myTrainerReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, ok);
        QFETCH(std::optional<QString>, trainerName);
        QFETCH(bool, hasPending);
        QFETCH(std::optional<QString>, pendingName);
        QFETCH(std::optional<qint64>, requestID);
        const auto r = decodeReply<MyTrainerResponse>(reply);
        QCOMPARE(r.has_value(), ok);
        if (!ok)
            return;
        // Turns a missing trainer into an unset name, so that one column can cover both cases.
        QCOMPARE(r->trainer ? std::optional(r->trainer->displayName()) : std::nullopt, trainerName);
        QCOMPARE(r->pending.has_value(), hasPending);
        if (hasPending) {
            QCOMPARE(r->pending->trainerName, pendingName);
            QCOMPARE(r->pending->requestID, requestID);
        }
    }

    // Acknowledgements: only an explicit false refuses; any object decodes.
    void actionReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<std::optional<QString>>("error");
        QTest::newRow("success true") << QByteArray(R"({"success":true})") << true << false << std::optional<QString>();
        QTest::newRow("success absent") << QByteArray(R"({})") << true << false << std::optional<QString>();
        QTest::newRow("success false with text") << QByteArray(R"({"success":false,"error":"Există deja."})") << true << true
                                                 << std::optional<QString>(u"Există deja."_s);
        QTest::newRow("success false alone") << QByteArray(R"({"success":false})") << true << true << std::optional<QString>();
        // The text "0" is no JSON false, so it doesn't refuse; the wrong type doesn't fail the
        // decoding either.
        QTest::newRow("success of another type") << QByteArray(R"({"success":"0"})") << true << false << std::optional<QString>();
        QTest::newRow("not an object") << QByteArray(R"([true])") << false << false << std::optional<QString>();
    }
    void actionReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, ok);
        QFETCH(bool, refused);
        QFETCH(std::optional<QString>, error);
        const auto r = decodeReply<ActionReply>(reply);
        QCOMPARE(r.has_value(), ok);
        // A reply that didn't decode has no value to ask, so refused and error are compared for
        // decoded rows alone.
        if (ok) {
            QCOMPARE(r->refused(), refused);
            QCOMPARE(r->error, error);
        }
    }
};

// Supplies a main() with a QCoreApplication, as nothing here needs a GUI. The .moc include below
// it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestTrainerClient)
#include "tst_trainer_client.moc"
