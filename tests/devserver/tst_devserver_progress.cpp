// What the progress screens read and write at the local web service, over plain HTTP: several
// months of history per person, figures computed from the sessions (also one finished while
// the service runs), the measurement changes and their refusals.
#include "devserver/wire_session.h"
#include "models/decode.h"
#include "models/progress.h"
#include "models/progress_advanced.h"

#include <QDate>

using namespace ztl;
using namespace Qt::StringLiterals;
using test::Session;

namespace {

// Gives the day `offset` days from now on the local clock, negative for the past. The zero-padded
// year-month-day text sorts in calendar order, so the tests compare days as plain strings.
QString today(int offset = 0)
{
    return QDate::currentDate().addDays(offset).toString(u"yyyy-MM-dd");
}

// A complete add body: every value key as a number, as the form sends them.
QJsonObject addBody(double weight, double bodyFat, double waist, const QString& day)
{
    // A zero stands for "not measured": the key still has to be sent, since a body without `neck`
    // is refused with 400, but the value reads back as null.
    QJsonObject b{{u"weight"_s, weight}, {u"body_fat"_s, bodyFat}, {u"measured_at"_s, day}};
    // The eight body keys are all inserted, and only `waist` takes the caller's number. A test
    // that needs another one set has to overwrite it afterwards.
    for (const char* k : {"chest", "waist", "hips", "neck", "left_arm", "right_arm", "left_thigh", "right_thigh"})
        b.insert(QLatin1StringView(k), QLatin1StringView(k) == "waist"_L1 ? waist : 0.0);
    return b;
}

// Finds an entry by its id, wherever it stands in the list. An absent id gives an empty object,
// which the delete test relies on as its proof that an entry is gone. An id sent as text would not
// match, because `toInteger` does not parse strings.
QJsonObject entryWithId(const QJsonArray& list, qint64 id)
{
    for (const QJsonValue& v : list) {
        if (v[u"id"_s].toInteger() == id)
            return v.toObject();
    }
    return {};
}

} // namespace

// Each test function, and each data row of one, gets its own server from `init`, so entries added
// or deleted by one test are not there for the next. Within a test, several sessions may talk to
// that same server.
class TestDevServerProgress : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestServer> m_server;

private slots:
    void init() { m_server = std::make_unique<test::TestServer>(); }
    void cleanup() { m_server.reset(); }

    // Each person has months of weights, body measurements and sessions, in the shapes the
    // application decodes strictly; nobody sees anyone else's entries.
    void historyOfSeveralMonths_data() { test::ownTrainingRows(); }
    // Runs once for each row of `ownTrainingRows`, which supplies the account, the flag for the
    // session and the profile id that the weights must carry.
    void historyOfSeveralMonths()
    {
        QFETCH(QString, account);
        QFETCH(bool, personal);
        QFETCH(qint64, profile);
        Session s(m_server->baseUrl(), test::credentialsOf(account), personal);
        const test::Reply r = s.get(u"progress_data"_s);
        QCOMPARE(r.status, 200);
        const auto data = decodeReply<ProgressData>(r.doc.toJson());
        QVERIFY(data.has_value());

        // Weights in day order over at least three months, ending before today.
        const QList<WeightPoint>& weights = *data->chartWeights;
        // 45 weights over at least 90 days come to about one every second day, enough to fill a
        // chart.
        QVERIFY(weights.size() >= 45);
        const QDate first = QDate::fromString(weights.first().d, u"yyyy-MM-dd");
        const QDate last = QDate::fromString(weights.last().d, u"yyyy-MM-dd");
        QVERIFY(first.daysTo(last) >= 90);
        // Today must stay free in the generated history. The import test counts on that when it
        // adds a weight for today and expects it to be taken as a new day.
        QVERIFY(last < QDate::currentDate());
        // Equal neighbours pass, so two weights on one day are allowed; only a step back in time
        // fails.
        for (qsizetype i = 1; i < weights.size(); ++i)
            QVERIFY(weights.at(i - 1).d <= weights.at(i).d);
        QVERIFY(!data->chartFat->isEmpty());
        QVERIFY(data->chartVolume->size() >= 20);
        QVERIFY(!data->chartKcal->isEmpty());
        QVERIFY(data->prs->size() >= 2);
        QVERIFY(data->exerciseHistory->size() >= 20);
        QVERIFY(!data->bodyMeasurements->isEmpty());

        // The raw entries are the person's own, newest first.
        QCOMPARE(data->weights->size(), weights.size());
        for (const WeightMeasurement& w : *data->weights)
            QCOMPARE(w.clientID, std::optional<qint64>(profile));
        // Compares only the two ends of the list. The raw entries run opposite to the chart, which
        // is why other tests take `first()` here and `last()` there for the newest.
        QVERIFY(data->weights->first().measuredAt >= data->weights->last().measuredAt);

        // A record is the heaviest of the exercise's history.
        const PersonalRecord& pr = data->prs->first();
        // Recomputes the record from the history points of the same exercise and compares it with
        // the reported one. Starting at 0 means that a record with no matching history fails,
        // unless the record is itself 0.
        double heaviest = 0;
        for (const ExerciseHistoryPoint& h : *data->exerciseHistory) {
            if (h.exerciseID == pr.id)
                heaviest = std::max(heaviest, h.maxWeight->toDouble());
        }
        QCOMPARE(pr.maxW->toDouble(), heaviest);

        const test::Reply a = s.get(u"progress_advanced"_s);
        QCOMPARE(a.status, 200);
        const auto advanced = decodeReply<AdvancedProgress>(a.doc.toJson());
        QVERIFY(advanced.has_value());
        QVERIFY(advanced->hasData);
        QVERIFY(!advanced->strength.isEmpty());
        // The number of weeks is fixed at 12, while `days` below only has a lower bound.
        QCOMPARE(advanced->consistency.weeks.size(), 12);
        // The current streak also counts as a candidate for the best one, so the best can equal it
        // but not fall below it.
        QVERIFY(advanced->consistency.bestStreak >= advanced->consistency.currentStreak);
        QVERIFY(advanced->consistency.days.size() >= 20);
        QVERIFY(advanced->compare.previous.sessions > 0);
        for (const AdvancedProgress::Day& d : advanced->consistency.days)
            QVERIFY(d.date <= today());
    }

    // The sample trainer's plateau and a group never trained are reported as such.
    void advancedFiguresOfTheSample()
    {
        Session s(m_server->baseUrl(), test::sample::trainer, true);
        const auto a = decodeReply<AdvancedProgress>(s.get(u"progress_advanced"_s).doc.toJson());
        QVERIFY(a.has_value());
        // Collects the ids so that one known exercise, 145, can be looked for after the loop. That
        // last check also fails on an empty list, which the loop alone would let through.
        QList<qint64> plateauIds;
        for (const auto& p : a->plateaus) {
            plateauIds.append(p.id);
            QVERIFY(p.weeks >= 4);
        }
        QVERIFY(plateauIds.contains(145));
        // Joins all groups into one text such as "CHEST=ok ", so that a failed check prints every
        // group with its status. CHEST is held to a given status, TRICEPS only to being listed.
        QString status;
        for (const auto& g : a->muscles.groups)
            status += g.group + u'=' + g.status + u' ';
        QVERIFY2(status.contains(u"CHEST=ok"_s), qPrintable(status));
        QVERIFY2(status.contains(u"TRICEPS="_s), qPrintable(status));
        for (const auto& st : a->strength) {
            // A strength line needs at least two points, and its current figure is the last of
            // them, so the series has to run from oldest to newest.
            QVERIFY(st.series.size() >= 2);
            QCOMPARE(st.current, st.series.last().e1rm);
        }
    }

    // A workout finished on the service moves the record, the history, the volume chart and the
    // 30-day comparison.
    void finishedSessionMovesTheFigures()
    {
        Session s(m_server->baseUrl(), test::sample::trainer, true);
        // Taken before the workout, because the comparison figures are checked as differences from
        // this state, not as fixed numbers.
        const auto before = decodeReply<AdvancedProgress>(s.get(u"progress_advanced"_s).doc.toJson());
        QVERIFY(before.has_value());

        // The calls have to come in this order: starting gives the session id, reading the session
        // gives the set ids, then one set is completed and finally the session. The session is
        // read by workout id but finished by session id.
        const test::Reply started = s.post(u"session_start"_s, {{u"workout_id"_s, 602}});
        QCOMPARE(started.status, 200);
        const qint64 sessionId = started.object().value(u"session_id"_s).toInteger();
        const QJsonArray exercises = s.get(u"session_get"_s, u"workout_id=602"_s)
                                         .object()
                                         .value(u"exercises"_s)
                                         .toArray();
        QVERIFY(!exercises.isEmpty());
        // Kept as a JSON value and sent back untouched, so the set id returns in the same JSON
        // type the service gave it.
        const QJsonValue setId = exercises.at(0)[u"sets"_s].toArray().at(0)[u"id"_s];
        // The one set behind all later figures: 5 repetitions at 210 make a volume of 1050 and a
        // heaviest weight of 210.
        QCOMPARE(s.post(u"set_complete"_s, {{u"set_id"_s, setId}, {u"actual_reps"_s, 5}, {u"actual_weight"_s, 210}}).status,
                 200);
        QCOMPARE(s.post(u"session_complete"_s, {{u"session_id"_s, sessionId}}).status, 200);

        const QJsonObject data = s.get(u"progress_data"_s).object();
        // The set completed above belongs to exercise 37, so its record becomes 210. Weights and
        // volumes travel as text with two decimals, hence "210.00".
        QCOMPARE(entryWithId(data.value(u"prs"_s).toArray(), 37).value(u"max_w"_s).toString(), u"210.00"_s);
        const QJsonArray volume = data.value(u"chart_volume"_s).toArray();
        QCOMPARE(volume.last()[u"d"_s].toString(), today());
        // Exactly the one set's 5 × 210, so no other volume of today may be part of this point.
        QCOMPARE(volume.last()[u"vol"_s].toString(), u"1050.00"_s);
        bool inHistory = false;
        for (const QJsonValue& h : data.value(u"exercise_history"_s).toArray())
            inHistory |= h[u"exercise_id"_s].toInteger() == 37 && h[u"date"_s].toString() == today();
        QVERIFY(inHistory);

        const auto after = decodeReply<AdvancedProgress>(s.get(u"progress_advanced"_s).doc.toJson());
        QVERIFY(after.has_value());
        // One more session and 1050 more volume than before. This holds only if nothing drops out
        // of the compared period between the two reads.
        QCOMPARE(after->compare.current.sessions, before->compare.current.sessions + 1);
        QCOMPARE(after->compare.current.volume, before->compare.current.volume + 1050);
        QCOMPARE(after->consistency.days.last().date, today());
    }

    // Add, change and delete a weight and a body measurement; each shows in the next read.
    void measurementsRoundTrip()
    {
        Session s(m_server->baseUrl(), test::sample::solo);
        // One request makes two entries: the weight with its body fat goes to `weights`, the waist
        // to `body_measurements`. Both are dated today and so come first in their lists.
        QCOMPARE(s.post(u"my_measurements_add"_s, addBody(80.4, 18, 81.5, today())).status, 200);
        QJsonObject data = s.get(u"progress_data"_s).object();
        const QJsonObject weight = data.value(u"weights"_s).toArray().first().toObject();
        const QJsonObject body = data.value(u"body_measurements"_s).toArray().first().toObject();
        QCOMPARE(weight.value(u"measured_at"_s).toString(), today());
        QCOMPARE(weight.value(u"weight"_s).toString(), u"80.40"_s);
        QCOMPARE(weight.value(u"body_fat"_s).toString(), u"18.00"_s);
        QCOMPARE(body.value(u"waist"_s).toString(), u"81.50"_s);
        // `addBody` sent 0 for the chest, which reads back as null and not as "0.00".
        QVERIFY(body.value(u"chest"_s).isNull());
        QCOMPARE(data.value(u"chart_weights"_s).toArray().last()[u"w"_s].toString(), u"80.40"_s);

        // A change uses the same action as an add, with `edit_id` and `type` on top, and again
        // carries the complete set of keys. The body fat of 0 clears the earlier 18, and the day
        // moves back to yesterday.
        QJsonObject change = addBody(79.9, 0, 0, today(-1));
        change.insert(u"edit_id"_s, weight.value(u"id"_s));
        change.insert(u"type"_s, u"weight"_s);
        QCOMPARE(s.post(u"my_measurements_add"_s, change).status, 200);
        // A weight of 0 is accepted here because the waist of 80 is positive; a body with neither
        // is refused.
        QJsonObject bodyChange = addBody(0, 0, 80, today());
        bodyChange.insert(u"edit_id"_s, body.value(u"id"_s));
        bodyChange.insert(u"type"_s, u"body"_s);
        QCOMPARE(s.post(u"my_measurements_add"_s, bodyChange).status, 200);
        data = s.get(u"progress_data"_s).object();
        // Looked up by id, since the entry now dated yesterday need not be first any more.
        const QJsonObject changed = entryWithId(data.value(u"weights"_s).toArray(), weight.value(u"id"_s).toInteger());
        QCOMPARE(changed.value(u"weight"_s).toString(), u"79.90"_s);
        QVERIFY(changed.value(u"body_fat"_s).isNull());
        QCOMPARE(changed.value(u"measured_at"_s).toString(), today(-1));
        QCOMPARE(entryWithId(data.value(u"body_measurements"_s).toArray(), body.value(u"id"_s).toInteger())
                     .value(u"waist"_s)
                     .toString(),
                 u"80.00"_s);

        // The id goes together with the type, which tells the service which of the two lists it
        // belongs to; without a type the request is refused with 400.
        QCOMPARE(s.post(u"my_measurements_delete"_s, {{u"id"_s, weight.value(u"id"_s)}, {u"type"_s, u"weight"_s}}).status, 200);
        QCOMPARE(s.post(u"my_measurements_delete"_s, {{u"id"_s, body.value(u"id"_s)}, {u"type"_s, u"body"_s}}).status, 200);
        data = s.get(u"progress_data"_s).object();
        QVERIFY(entryWithId(data.value(u"weights"_s).toArray(), weight.value(u"id"_s).toInteger()).isEmpty());
        QVERIFY(entryWithId(data.value(u"body_measurements"_s).toArray(), body.value(u"id"_s).toInteger()).isEmpty());
        // Gone once: a second delete finds nothing.
        QCOMPARE(s.post(u"my_measurements_delete"_s, {{u"id"_s, weight.value(u"id"_s)}, {u"type"_s, u"weight"_s}}).status, 404);
    }

    // A trainer adds for a client of theirs, which the client then sees; not for anyone else's.
    void trainerAddsForTheirClient()
    {
        Session trainer(m_server->baseUrl(), test::sample::trainer);
        // `client_id` directs the entry to that person's history instead of the sender's own. The
        // same body is sent by three different users below, so only the sender decides the
        // outcome.
        QJsonObject forClient = addBody(63.8, 0, 0, today());
        forClient.insert(u"client_id"_s, 103);
        QCOMPARE(trainer.post(u"my_measurements_add"_s, forClient).status, 200);
        Session client(m_server->baseUrl(), test::sample::client);
        QCOMPARE(client.get(u"progress_data"_s).object().value(u"weights"_s).toArray().first()[u"weight"_s].toString(),
                 u"63.80"_s);

        Session other(m_server->baseUrl(), test::sample::trainer2);
        QCOMPARE(other.post(u"my_measurements_add"_s, forClient).status, 403);
        // Even the client whose history the entry would join may not name a `client_id`; the field
        // is for their trainer.
        QCOMPARE(client.post(u"my_measurements_add"_s, forClient).status, 403);
    }

    // The health store's weights join the history: a new day once, a day already weighed not.
    void importedWeightsJoinTheHistory()
    {
        Session s(m_server->baseUrl(), test::sample::solo);
        QJsonObject data = s.get(u"progress_data"_s).object();
        const qsizetype before = data.value(u"weights"_s).toArray().size();
        // The newest day that already has a weight, used below for an item that must be skipped.
        const QString weighed = data.value(u"weights"_s).toArray().first()[u"measured_at"_s].toString();
        // Of these three items only the first is taken: 81.2 claims today, 81.6 finds today
        // already filled, and 99.0 falls on a day weighed before. That gives an `imported` count
        // of 1 and keeps the earlier weight.
        const QJsonArray items{QJsonObject{{u"date"_s, today()}, {u"weight"_s, 81.2}},
                               QJsonObject{{u"date"_s, today()}, {u"weight"_s, 81.6}},
                               QJsonObject{{u"date"_s, weighed}, {u"weight"_s, 99.0}}};
        test::Reply r = s.post(u"my_measurements_import"_s, {{u"items"_s, items}});
        QCOMPARE(r.status, 200);
        QCOMPARE(r.object().value(u"imported"_s).toInteger(), 1);
        data = s.get(u"progress_data"_s).object();
        QCOMPARE(data.value(u"weights"_s).toArray().size(), before + 1);
        QCOMPARE(data.value(u"weights"_s).toArray().first()[u"weight"_s].toString(), u"81.20"_s);
        // Compares the whole object, so a chart point may have no keys besides `d` and `w`. The
        // extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(data.value(u"chart_weights"_s).toArray().last().toObject(),
                 (QJsonObject{{u"d"_s, today()}, {u"w"_s, u"81.20"_s}}));
        QVERIFY(decodeReply<ProgressData>(QJsonDocument(data).toJson()).has_value());
        // Sending the same items again adds nothing, because today now has a weight too. An import
        // can therefore be repeated without making duplicates.
        r = s.post(u"my_measurements_import"_s, {{u"items"_s, items}});
        QCOMPARE(r.object().value(u"imported"_s).toInteger(), 0);
        QCOMPARE(s.get(u"progress_data"_s).object().value(u"weights"_s).toArray().size(), before + 1);
    }

    // Each row names an action, a body and the status it must be refused with. 400 is for a
    // malformed request, 404 for a well-formed one whose entry is not found for this user.
    void refusedRequests_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        const QString add = u"my_measurements_add"_s;
        // Both helpers take the body by value and return the altered copy, so `ok` stays intact
        // for the next row.
        auto without = [](QJsonObject b, const QString& key) {
            b.remove(key);
            return b;
        };
        auto with = [](QJsonObject b, const QString& key, const QJsonValue& v) {
            b.insert(key, v);
            return b;
        };
        // Acceptable as it stands, with a weight of 80 and today's date, so the one alteration in
        // a row is what gets it refused.
        const QJsonObject ok = addBody(80, 0, 0, today());
        QTest::newRow("a value key missing") << add << without(ok, u"neck"_s) << 400;
        QTest::newRow("a value as text") << add << with(ok, u"weight"_s, u"80"_s) << 400;
        QTest::newRow("a negative value") << add << with(ok, u"waist"_s, -2) << 400;
        // Body fat alone is not enough: with weight and all eight body values at 0, the 18 leaves
        // no entry to make.
        QTest::newRow("nothing positive") << add << addBody(0, 18, 0, today()) << 400;
        QTest::newRow("day not a day") << add << with(ok, u"measured_at"_s, u"2024-13-01"_s) << 400;
        QTest::newRow("day in another order") << add << with(ok, u"measured_at"_s, u"05.03.2024"_s) << 400;
        QTest::newRow("day in Arabic digits") << add << with(ok, u"measured_at"_s, u"٢٠٢٤-٠٣-٠٥"_s) << 400;
        QTest::newRow("day with a time") << add << with(ok, u"measured_at"_s, u"2024-03-05 10:00:00"_s) << 400;
        QTest::newRow("change of an unknown entry") << add << with(with(ok, u"edit_id"_s, 999999), u"type"_s, u"weight"_s)
                                                    << 404;
        QTest::newRow("change of an unknown type") << add << with(with(ok, u"edit_id"_s, 1), u"type"_s, u"fat"_s) << 400;
        QTest::newRow("delete without a type") << u"my_measurements_delete"_s << QJsonObject{{u"id"_s, 60001}} << 400;
        QTest::newRow("delete with the id as text") << u"my_measurements_delete"_s
                                                    << QJsonObject{{u"id"_s, u"60001"_s}, {u"type"_s, u"weight"_s}} << 400;
        const QString import = u"my_measurements_import"_s;
        // Puts a valid item for today before the one under test. As the number of weights must not
        // change, a single bad item has to refuse the whole import, including the good item ahead
        // of it.
        const auto importing = [](const QJsonValue& date, const QJsonValue& weight) {
            return QJsonObject{{u"items"_s, QJsonArray{QJsonObject{{u"date"_s, today()}, {u"weight"_s, 80}},
                                                      QJsonObject{{u"date"_s, date}, {u"weight"_s, weight}}}}};
        };
        QTest::newRow("import without items") << import << QJsonObject{{u"items"_s, u"[]"_s}} << 400;
        QTest::newRow("import of a weight as text") << import << importing(today(-1), u"80"_s) << 400;
        QTest::newRow("import of no weight") << import << importing(today(-1), 0) << 400;
        QTest::newRow("import of a day with a time") << import << importing(u"2024-03-05 10:00:00"_s, 80) << 400;
        // Answered with 404 just like an id that does not exist, so the reply does not tell that
        // the entry belongs to another person.
        QTest::newRow("delete of someone else's entry")
            << u"my_measurements_delete"_s << QJsonObject{{u"id"_s, 60001}, {u"type"_s, u"weight"_s}} << 404;
    }
    void refusedRequests()
    {
        QFETCH(QString, action);
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        // The solo user: the first generated entries (60001 on) are the trainer's.
        Session s(m_server->baseUrl(), test::sample::solo);
        // Counted before and after the request: a refusal must carry an error text and also leave
        // the number of weights as it was.
        const qsizetype entries = s.get(u"progress_data"_s).object().value(u"weights"_s).toArray().size();
        const test::Reply r = s.post(action, body);
        QCOMPARE(r.status, status);
        QVERIFY(!r.error().isEmpty());
        QCOMPARE(s.get(u"progress_data"_s).object().value(u"weights"_s).toArray().size(), entries);
    }

    void readsNeedASession()
    {
        // A bare network manager that never logs in, in place of the `Session` the other tests
        // use.
        QNetworkAccessManager nam;
        for (const char* action : {"progress_data", "progress_advanced"}) {
            QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(m_server->baseUrl().toString() + u"/api.php?action="_s
                                                                + QLatin1StringView(action))));
            // Waits up to 10 seconds while events keep running, which the reply needs in order to
            // progress. An HTTP error also counts as finished, so a 401 gets through to the status
            // check.
            QVERIFY(QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000));
            QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 401);
            reply->deleteLater();
        }
    }
};

// Supplies `main` and runs the private slots as tests. The generated moc file has to be included
// after it because the `Q_OBJECT` class is declared in this source file and not in a header.
QTEST_MAIN(TestDevServerProgress)
#include "tst_devserver_progress.moc"
