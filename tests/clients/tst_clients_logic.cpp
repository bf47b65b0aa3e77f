// What the clients' screens decide from their records: the row texts of the list, the count
// line, the Coach Mode choice, the card texts and the forms' rules.
#include "clients/clients_logic.h"
#include "clients/clients_operations.h"
#include "support/test_support.h"

#include <QtTest>

using namespace ztl;
using namespace ztl::clients;
using namespace Qt::StringLiterals;

using Text = std::optional<QString>;
// Text above is only an alias for this type, so the registration also serves addColumn<Text> and
// QFETCH(Text, …). It stands at global scope, outside the anonymous namespace, because the macro
// specialises a Qt template.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(ztl::Workout)

namespace {

// Builds a workout with just the fields that the choice and title rules look at. An empty status
// or date stands for a field absent from the record; the default title keeps title rules out of
// tests that don't concern them.
Workout workout(qint64 id, Text status, Text date, Text title = u"W"_s)
{
    Workout w;
    w.id = id;
    w.status = std::move(status);
    w.workoutDate = std::move(date);
    w.title = std::move(title);
    return w;
}

// Joins symbol and text, as in "scalemass:72.5 kg", so that one list comparison checks the icons,
// the texts, their order and their number.
QStringList labelTexts(const ClientRowTexts& t)
{
    QStringList out;
    for (const SymbolText& l : t.labels)
        out.append(l.symbol + u':' + l.text);
    return out;
}

} // namespace

// Each slot ending in _data fills a table, and Qt Test then runs the slot of the same name once
// per row. The fixed now is passed to the row functions, so the results don't depend on the day
// the tests run.
class TestClientsLogic : public QObject {
    Q_OBJECT

    const QDateTime now = QDateTime(QDate(2025, 3, 12), QTime(12, 0));

private slots:
    // The labels line: a plain decimal weight above 0, a positive planned count, and always
    // the last activity (none, unreadable or of 1970 read as "fără activitate").
    void rowLabels_data()
    {
        // The values streamed into a row must follow the order of these columns, and each QFETCH
        // must use the same name and type.
        QTest::addColumn<Text>("weight");
        QTest::addColumn<std::optional<qint64>>("scheduled");
        QTest::addColumn<Text>("activity");
        QTest::addColumn<QStringList>("labels");
        using I = std::optional<qint64>;
        // Ends the expected labels in every row of this table, which also pins the activity label
        // to the last place.
        const QString none = u"moon.zzz:fără activitate"_s;
        QTest::newRow("one decimal") << Text(u"72.5"_s) << I() << Text() << QStringList{u"scalemass:72.5 kg"_s, none};
        QTest::newRow("whole") << Text(u"80"_s) << I() << Text() << QStringList{u"scalemass:80 kg"_s, none};
        // A zero decimal is dropped, so "80.0" and "80" give the same label.
        QTest::newRow("whole with a decimal") << Text(u"80.0"_s) << I() << Text() << QStringList{u"scalemass:80 kg"_s, none};
        // A weight of 0 gives no label here, whereas weightRows expects "0 kg" for the same value.
        QTest::newRow("zero") << Text(u"0"_s) << I() << Text() << QStringList{none};
        // A decimal comma makes the whole text unreadable; it is not cut down to 72.
        QTest::newRow("comma") << Text(u"72,5"_s) << I() << Text() << QStringList{none};
        // The text is not trimmed before it is read as a number, so one leading blank is enough to
        // lose the label.
        QTest::newRow("blank around") << Text(u" 72.5"_s) << I() << Text() << QStringList{none};
        QTest::newRow("empty") << Text(u""_s) << I() << Text() << QStringList{none};
        QTest::newRow("three planned") << Text() << I(3) << Text() << QStringList{u"calendar:3 programate"_s, none};
        QTest::newRow("none planned") << Text() << I(0) << Text() << QStringList{none};
        // This date is well formed, but the start of the Unix epoch is taken as no activity at
        // all.
        QTest::newRow("1970") << Text() << I() << Text(u"1970-01-01 00:00:00"_s) << QStringList{none};
        QTest::newRow("unreadable") << Text() << I() << Text(u"ieri"_s) << QStringList{none};
    }
    void rowLabels()
    {
        QFETCH(Text, weight);
        QFETCH(std::optional<qint64>, scheduled);
        QFETCH(Text, activity);
        QFETCH(QStringList, labels);
        TrainerClient c;
        c.id = 1;
        c.latestWeight = weight;
        c.scheduledCount = scheduled;
        c.lastActivity = activity;
        QCOMPARE(labelTexts(clientRowTexts(c, now)), labels);
    }

    // Starts from a client without name or e-mail and changes that one record step by step, so
    // each check depends on the assignments above it.
    void rowNameBadgeAndActivity()
    {
        TrainerClient c;
        c.id = 1;
        c.active = 0;
        c.lastActivity = u"2025-03-10 12:00:00"_s;
        ClientRowTexts t = clientRowTexts(c, now);
        QCOMPARE(t.name, u"Client"_s);
        // The initial comes from the fallback name, not from an empty string.
        QCOMPARE(t.initial, u"C"_s);
        QVERIFY(t.inactive);
        QCOMPARE(t.email, u"—"_s);
        // A readable date swaps the moon symbol for the clock. The text is only checked not to be
        // the dash, which leaves the exact relative wording open.
        QCOMPARE(t.labels.last().symbol, u"clock"_s);
        QVERIFY(t.labels.last().text != u"—"_s);
        c.active = 1;
        c.firstName = u"ștefan"_s;
        QVERIFY(!clientRowTexts(c, now).inactive);
        // Upper-casing has to work beyond ASCII: "ștefan" gives "Ș".
        QCOMPARE(clientRowTexts(c, now).initial, u"Ș"_s);
        // A missing flag counts as active; the badge appeared above for an explicit 0.
        c.active.reset();
        QVERIFY(!clientRowTexts(c, now).inactive);
    }

    void countLine_data()
    {
        QTest::addColumn<int>("received");
        QTest::addColumn<std::optional<qint64>>("total");
        QTest::addColumn<Text>("line");
        using I = std::optional<qint64>;
        // The line appears because 50 received is less than 132 in total, which tells the user
        // that the list is cut off.
        QTest::newRow("fewer than the total") << 50 << I(132) << Text(u"50 din 132 clienți — folosește căutarea pentru a filtra"_s);
        QTest::newRow("all of them") << 50 << I(50) << Text();
        // Without a total there is nothing to compare with, so no line is made.
        QTest::newRow("no total") << 50 << I() << Text();
    }
    void countLine()
    {
        QFETCH(int, received);
        QFETCH(std::optional<qint64>, total);
        QFETCH(Text, line);
        ClientsResponse r;
        // Makes that many default clients; their contents don't matter, as the line needs their
        // number.
        r.clients = QList<TrainerClient>(received);
        r.total = total;
        QCOMPARE(clientsCountLine(r), line);
    }

    // A single blank already counts as a search and selects the "no match" texts, so the search
    // text is not trimmed before the choice. This agrees with listQuery, where blanks are sent
    // too.
    void emptyTexts()
    {
        QCOMPARE(clientListEmptyTexts({}).title, u"Niciun client"_s);
        QCOMPARE(clientListEmptyTexts({}).message, u"Clienții tăi vor apărea aici."_s);
        QCOMPARE(clientListEmptyTexts(u" "_s).title, u"Nicio potrivire"_s);
        QCOMPARE(clientListEmptyTexts(u"x"_s).message, u"Încearcă alt termen de căutare."_s);
        QCOMPARE(clientListEmptyTexts(u"x"_s).icon, u"person.2"_s);
    }

    // `per` always, `q` exactly as typed and only when there is text.
    void listQuery_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QueryItems>("query");
        QTest::newRow("empty") << QString() << QueryItems{{u"per"_s, u"50"_s}};
        QTest::newRow("blanks sent as typed") << u"  "_s << QueryItems{{u"per"_s, u"50"_s}, {u"q"_s, u"  "_s}};
        // The value is still unescaped at this point, so "&", "=", "+" and "#" must come back
        // unchanged and not split the query.
        QTest::newRow("reserved characters") << u"a&b=c+d#e"_s << QueryItems{{u"per"_s, u"50"_s}, {u"q"_s, u"a&b=c+d#e"_s}};
    }
    void listQuery()
    {
        QFETCH(QString, search);
        QFETCH(QueryItems, query);
        QCOMPARE(trainerClientsQuery(search), query);
    }

    // Coach Mode: the first running workout; else the earliest scheduled by date text (no date
    // first, ties in reply order); else none.
    void coachModeChoice_data()
    {
        QTest::addColumn<QList<Workout>>("workouts");
        QTest::addColumn<std::optional<qint64>>("chosen");
        using I = std::optional<qint64>;
        QTest::newRow("none") << QList<Workout>{} << I();
        QTest::newRow("only completed") << QList<Workout>{workout(1, u"COMPLETED"_s, u"2025-01-01"_s)} << I();
        // A running workout beats a scheduled one that stands before it in the list, and of the
        // two running ones id 2 comes first.
        QTest::newRow("two running: the first") << QList<Workout>{workout(1, u"SCHEDULED"_s, Text()), workout(2, u"IN_PROGRESS"_s, Text()),
                                                                  workout(3, u"IN_PROGRESS"_s, Text())} << I(2);
        // The missing date sorts ahead of "2025-02-01", so id 3 wins although it is last in the
        // list.
        QTest::newRow("undated scheduled first") << QList<Workout>{workout(1, u"SCHEDULED"_s, u"2025-03-10"_s),
                                                                   workout(2, u"SCHEDULED"_s, u"2025-02-01"_s),
                                                                   workout(3, u"SCHEDULED"_s, Text())} << I(3);
        // Comparing as text gives the right order because year, month and day are zero-padded:
        // "2025-02-01" sorts before "2025-03-10".
        QTest::newRow("earliest date") << QList<Workout>{workout(1, u"SCHEDULED"_s, u"2025-03-10"_s),
                                                         workout(2, u"SCHEDULED"_s, u"2025-02-01"_s)} << I(2);
        // A later workout must be strictly earlier in date to replace the choice; accepting equal
        // dates would give 5.
        QTest::newRow("equal dates: the first") << QList<Workout>{workout(4, u"SCHEDULED"_s, u"2025-02-01"_s),
                                                                  workout(5, u"SCHEDULED"_s, u"2025-02-01"_s)} << I(4);
    }
    void coachModeChoice()
    {
        QFETCH(QList<Workout>, workouts);
        QFETCH(std::optional<qint64>, chosen);
        const auto w = coachModeWorkout(workouts);
        // Maps the result to an optional id, so that "no workout" can be compared with an empty
        // expected value without dereferencing it.
        QCOMPARE(w ? std::optional(w->id) : std::nullopt, chosen);
    }

    void titlesAndExistingWorkouts()
    {
        QCOMPARE(workoutTitle(workout(1, Text(), Text(), u""_s)), u"Antrenament"_s);
        QCOMPARE(workoutTitle(workout(1, Text(), Text(), Text())), u"Antrenament"_s);
        // One workout for each status used here and one without any. Just the completed one is
        // filtered out; the cancelled one and the one without a status stay, in their original
        // order.
        const QList<Workout> all{workout(1, u"SCHEDULED"_s, Text()), workout(2, u"IN_PROGRESS"_s, Text()),
                                 workout(3, u"COMPLETED"_s, Text()), workout(4, u"CANCELLED"_s, Text()),
                                 workout(5, Text(), Text())};
        QList<qint64> ids;
        for (const Workout& w : existingWorkouts(all))
            ids.append(w.id);
        QCOMPARE(ids, (QList<qint64>{1, 2, 4, 5}));
    }

    void weightRows_data()
    {
        QTest::addColumn<Text>("weight");
        QTest::addColumn<Text>("bodyFat");
        QTest::addColumn<Text>("weightText");
        QTest::addColumn<Text>("fatText");
        // Body fat is rounded to one decimal, 18.26 to 18.3.
        QTest::newRow("both") << Text(u"72.5"_s) << Text(u"18.26"_s) << Text(u"72.5 kg"_s) << Text(u"grăsime 18.3%"_s);
        // Zero is treated differently in the two fields: the weight is a recorded value and stays,
        // the body fat gives no text.
        QTest::newRow("zero weight still shown") << Text(u"0"_s) << Text(u"0"_s) << Text(u"0 kg"_s) << Text();
        QTest::newRow("comma") << Text(u"72,5"_s) << Text() << Text() << Text();
        // Unreadable body fat drops its own text and leaves the weight alone.
        QTest::newRow("whole") << Text(u"80"_s) << Text(u"x"_s) << Text(u"80 kg"_s) << Text();
    }
    void weightRows()
    {
        QFETCH(Text, weight);
        QFETCH(Text, bodyFat);
        QFETCH(Text, weightText);
        QFETCH(Text, fatText);
        WeightMeasurement m;
        m.id = 1;
        m.weight = weight;
        m.bodyFat = bodyFat;
        const WeightRowTexts t = weightRowTexts(m);
        QCOMPARE(t.weight, weightText);
        QCOMPARE(t.bodyFat, fatText);
    }

    // The header: height and the first weight when positive numbers, the phone when not empty.
    void headerItems_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("items");
        // The items come as height, weight, phone, and the weight is that of the first entry, 71.5
        // and not 90.
        QTest::newRow("all three") << QByteArray(R"({"client":{"height":"168","phone":"0722"},"weights":[{"id":1,"weight":"71.5"},{"id":2,"weight":"90"}]})")
                                   << QStringList{u"168 cm"_s, u"71.5 kg"_s, u"0722"_s};
        // The height is a JSON number here and a string in the row above; both must decode, or the
        // has_value check fails before any item is compared.
        QTest::newRow("zero height, empty phone, comma weight")
            << QByteArray(R"({"client":{"height":0,"phone":""},"weights":[{"id":1,"weight":"72,5"}]})") << QStringList{};
        QTest::newRow("zero weight") << QByteArray(R"({"client":{},"weights":[{"id":1,"weight":"0"}]})") << QStringList{};
    }
    void headerItems()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, items);
        const auto d = decodeReply<ClientDetailResponse>(reply);
        QVERIFY(d.has_value());
        QStringList texts;
        // The namespace is needed because the slot of the same name hides the free function inside
        // this class.
        for (const SymbolText& i : clients::headerItems(*d))
            texts.append(i.text);
        QCOMPARE(texts, items);
        // None of the replies carries an e-mail, so the dash is expected in each row.
        QCOMPARE(headerEmail(*d), u"—"_s);
    }

    void bodySummary_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("summary");
        // The zero chest is skipped, and body fat is left out of the summary although it is
        // positive.
        QTest::newRow("neck only") << QByteArray(R"({"id":1,"neck":"38","chest":"0","body_fat":"20"})") << u"Gât 38"_s;
        // The order is that of the summary, not of the reply: the chest comes first although the
        // thigh is sent first. 104.26 is rounded to 104.3.
        QTest::newRow("order and decimals") << QByteArray(R"({"id":1,"right_thigh":"60","chest":"104.26","left_arm":"35"})")
                                            << u"Piept 104.3 · Braț L 35 · Femural R 60"_s;
        QTest::newRow("nothing positive") << QByteArray(R"({"id":1,"waist":"0","hips":"86,5"})") << u"fără valori"_s;
    }
    void bodySummary()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, summary);
        const auto b = decodeReply<BodyMeasurement>(entry);
        QVERIFY(b.has_value());
        QCOMPARE(bodyMeasurementSummary(*b), summary);
    }

    void sessionRows_data()
    {
        QTest::addColumn<Text>("completedAt");
        QTest::addColumn<std::optional<qint64>>("seconds");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<QString>("status");
        using I = std::optional<qint64>;
        // 3700 s is one hour and 100 s, which gives 1 whole minute; the other 40 s are dropped.
        QTest::newRow("an hour and a minute") << Text(u"x"_s) << I(3700) << true << u"1h 1min"_s;
        QTest::newRow("45 seconds") << Text(u"x"_s) << I(45) << true << u"0min"_s;
        QTest::newRow("no duration") << Text(u"x"_s) << I() << true << u"—"_s;
        // Without a completion time the 600 s are ignored and the session counts as running.
        QTest::newRow("running") << Text() << I(600) << false << u"în desfășurare"_s;
    }
    void sessionRows()
    {
        QFETCH(Text, completedAt);
        QFETCH(std::optional<qint64>, seconds);
        QFETCH(bool, completed);
        QFETCH(QString, status);
        ClientSession s;
        s.id = 1;
        // Presence alone decides completion, as "x" is no date and still gives a completed
        // session.
        s.completedAt = completedAt;
        s.durationSeconds = seconds;
        const SessionRowTexts t = sessionRowTexts(s);
        QCOMPARE(t.completed, completed);
        QCOMPARE(t.status, status);
        // The session has no day name and no start, so both texts fall back.
        QCOMPARE(t.day, u"Antrenament"_s);
        QCOMPARE(t.date, u"—"_s);
    }

    void canCreate_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("ok");
        QTest::newRow("complete") << u"Ana"_s << u"Pop"_s << u"ana@x.ro"_s << true;
        QTest::newRow("blank first name") << u" \t"_s << u"Pop"_s << u"ana@x.ro"_s << false;
        // A no-break space counts as blank, just like the space and tab above.
        QTest::newRow("blank last name") << u"Ana"_s << u"\u00a0"_s << u"ana@x.ro"_s << false;
        QTest::newRow("a line break is no blank") << u"\n"_s << u"Pop"_s << u"ana@x.ro"_s << true;
        // The e-mail rule asks for an "@" and a dot somewhere in the text; their order is not
        // checked.
        QTest::newRow("dot only before the at") << u"Ana"_s << u"Pop"_s << u"a.na@x"_s << true;
        QTest::newRow("blanks around the e-mail") << u"Ana"_s << u"Pop"_s << u" ana@x.ro "_s << true;
        QTest::newRow("no at") << u"Ana"_s << u"Pop"_s << u"ana.x.ro"_s << false;
        QTest::newRow("no dot") << u"Ana"_s << u"Pop"_s << u"ana@x"_s << false;
    }
    void canCreate()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, email);
        QFETCH(bool, ok);
        QCOMPARE(canCreateClient(first, last, email), ok);
    }

    void noteTrimming()
    {
        // The ends lose line breaks as well as blanks, unlike the names in canCreate, while the
        // empty line between paragraphs is kept.
        QCOMPARE(trimmedNote(u"\n\n  Prima\n\nA doua \n \n"_s), u"Prima\n\nA doua"_s);
        QVERIFY(trimmedNote(u"   \n"_s).isEmpty());
    }
};

// Supplies main with an application object. The moc file is included after it because a class with
// Q_OBJECT in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(TestClientsLogic)
#include "tst_clients_logic.moc"
