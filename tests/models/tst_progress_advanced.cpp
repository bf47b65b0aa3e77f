/*
 * Checks the strict decoding of the advanced progress analysis: its sections and their fields must
 * be present with the right type, or the whole reply fails. The cases start from one complete
 * reply, fullReply(), and the defect rows are mostly copies of it with a single piece exchanged by
 * replaced(). Decoding runs through decodeReply, and one case sends the record through toJson and
 * back.
 */
#include "models/progress_advanced.h"
#include "support/test_support.h"

#include <QtTest>

using namespace ztl;
using namespace Qt::StringLiterals;

namespace {

// A whole reply with one of everything; the defect cases replace one piece of it.
QByteArray fullReply()
{
    // Neighbouring fields mostly hold different numbers, such as 120.5, 125 and 100 for one
    // exercise, so a value read into the wrong field shows up in the comparisons.
    return R"({"has_data":true,
        "strength":[{"id":7,"name":"Genuflexiuni","current":120.5,"best":125,"first":100,"change_pct":20.5,
                     "series":[{"date":"2026-10-01","e1rm":100},{"date":"2026-11-01","e1rm":120.5}]}],
        "muscles":{"groups":[{"group":"CHEST","sets_8w":30,"sets_4w":14,"status":"ok"},
                             {"group":"LEGS","sets_8w":0,"sets_4w":0,"status":"none"}]},
        "consistency":{"weeks":[{"week":"2026-W50","sessions":3}],"avg_per_week":2,"current_streak":4,
                       "best_streak":9,"days":[{"date":"2026-12-14","count":1}]},
        "plateaus":[{"id":9,"name":"Ramat","best":70,"weeks":6}],
        "compare":{"current":{"sessions":8,"volume":12500,"minutes":420,"new_records":2},
                   "previous":{"sessions":10,"volume":11800.5,"minutes":480,"new_records":1}}})";
}

// Exchanges the first match of `from` and leaves later ones alone, so a piece that occurs several
// times has to be given with enough around it. `from` must match byte for byte. The assertion
// stops a row whose piece is no longer in the reply, which would otherwise not test its defect.
QByteArray replaced(const char* from, const char* to)
{
    QByteArray r = fullReply();
    const qsizetype at = r.indexOf(from);
    Q_ASSERT(at >= 0);
    return r.replace(at, qstrlen(from), to);
}

} // namespace

class TestProgressAdvanced : public QObject {
    Q_OBJECT
private slots:
    void everyKeyLandsInItsField()
    {
        // Checks the keys one by one against fixed values, which is what gives the round trip
        // below its meaning.
        const auto a = decodeReply<AdvancedProgress>(fullReply());
        QVERIFY(a.has_value());
        QVERIFY(a->hasData);
        QCOMPARE(a->strength.size(), 1);
        const auto& s = a->strength.first();
        QCOMPARE(s.id, 7);
        QCOMPARE(s.name, u"Genuflexiuni"_s);
        QCOMPARE(s.current, 120.5);
        QCOMPARE(s.best, 125.0);
        QCOMPARE(s.first, 100.0);
        QCOMPARE(s.changePct, 20.5);
        // `e1rm` is sent as 100 in one point and 120.5 in the other; both have to arrive as the
        // same number type.
        QCOMPARE(s.series, (QList<AdvancedProgress::StrengthPoint>{{u"2026-10-01"_s, 100}, {u"2026-11-01"_s, 120.5}}));
        QCOMPARE(a->muscles.groups,
                 (QList<AdvancedProgress::Group>{{u"CHEST"_s, 30, 14, u"ok"_s}, {u"LEGS"_s, 0, 0, u"none"_s}}));
        QCOMPARE(a->consistency.weeks, (QList<AdvancedProgress::Week>{{u"2026-W50"_s, 3}}));
        QCOMPARE(a->consistency.avgPerWeek, 2.0); // a JSON integer where a number is expected
        QCOMPARE(a->consistency.currentStreak, 4);
        QCOMPARE(a->consistency.bestStreak, 9);
        QCOMPARE(a->consistency.days, (QList<AdvancedProgress::Day>{{u"2026-12-14"_s, 1}}));
        QCOMPARE(a->plateaus, (QList<AdvancedProgress::Plateau>{{9, u"Ramat"_s, 70, 6}}));
        QCOMPARE(a->compare.current, (AdvancedProgress::Period{8, 12500, 420, 2}));
        QCOMPARE(a->compare.previous, (AdvancedProgress::Period{10, 11800.5, 480, 1}));
    }

    // What is written reads back as the same record, with the same keys.
    void encodesWithTheSameKeys()
    {
        const auto a = decodeReply<AdvancedProgress>(fullReply());
        QVERIFY(a.has_value());
        // A missing key fails the decode instead of leaving a default, so a key that toJson left
        // out or spelled differently would show up here as a failure.
        const auto back = AdvancedProgress::fromJson(a->toJson());
        QVERIFY(back.has_value());
        QCOMPARE(*back, *a);
    }

    void emptyAnalysisDecodes()
    {
        // An analysis without data still sends its sections, with empty lists and zeros. has_data
        // being false excuses none of them, as the row "only has_data" confirms.
        const auto a = decodeReply<AdvancedProgress>(R"({"has_data":false,"strength":[],"muscles":{"groups":[]},
            "consistency":{"weeks":[],"avg_per_week":0,"current_streak":0,"best_streak":0,"days":[]},"plateaus":[],
            "compare":{"current":{"sessions":0,"volume":0,"minutes":0,"new_records":0},
                       "previous":{"sessions":0,"volume":0,"minutes":0,"new_records":0}}})");
        QVERIFY(a.has_value());
        QVERIFY(!a->hasData);
        QVERIFY(a->strength.isEmpty());
    }

    // Any defect anywhere fails the whole reply; extra keys do not.
    void oneDefectFailsTheReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("ok");
        QTest::newRow("whole") << fullReply() << true;
        // The closing brace and the value 1 select the previous period; the current one ends in
        // `"new_records":2`.
        QTest::newRow("unknown key in a period") << replaced(R"("new_records":1})", R"("new_records":1,"extra":5})")
                                                << true;
        // A series may be empty although its exercise is listed, so code drawing it can't count on
        // a first point.
        QTest::newRow("empty series") << replaced(R"("series":[{"date":"2026-10-01","e1rm":100},{"date":"2026-11-01","e1rm":120.5}])",
                                                  R"("series":[])")
                                      << true;
        QTest::newRow("only has_data") << QByteArray(R"({"has_data":false})") << false;
        QTest::newRow("sets as text") << replaced(R"("sets_4w":14)", R"("sets_4w":"5")") << false;
        // Null doesn't stand for zero or for an absent value here; the field needs a number.
        QTest::newRow("volume null") << replaced(R"("volume":12500)", R"("volume":null)") << false;
        QTest::newRow("number as text") << replaced(R"("current":120.5)", R"("current":"120.5")") << false;
        // The flag has to be a JSON boolean, so 1 is not read as true.
        QTest::newRow("flag as number") << replaced(R"("has_data":true)", R"("has_data":1)") << false;
        // 4.5 is refused for a whole-number field. The reverse is fine: avg_per_week is sent as 2
        // and read as 2.0.
        QTest::newRow("integer not whole") << replaced(R"("current_streak":4)", R"("current_streak":4.5)") << false;
        QTest::newRow("bad day element") << replaced(R"({"date":"2026-12-14","count":1})", R"({"date":"2026-12-14"})")
                                         << false;
        // The largest double is about 1.8e308, so 1e999 can't be held and must not turn into
        // infinity.
        QTest::newRow("number beyond a double") << replaced(R"("best":125)", R"("best":1e999)") << false;
        QTest::newRow("groups not a list") << replaced(R"("muscles":{"groups":[)", R"("muscles":{"groups":{"x":[)")
                                           << false;
        // Removes the name of the plateau, found by its value "Ramat"; the strength entry keeps
        // its own name.
        QTest::newRow("name missing") << replaced(R"("name":"Ramat",)", "") << false;
        // Text that doesn't parse comes back as an ordinary failed result, just like JSON of the
        // wrong shape.
        QTest::newRow("not JSON") << QByteArray("<html>") << false;
        QTest::newRow("a list") << QByteArray("[]") << false;
    }
    void oneDefectFailsTheReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, ok);
        const auto a = decodeReply<AdvancedProgress>(reply);
        QCOMPARE(a.has_value(), ok);
    }
};

QTEST_GUILESS_MAIN(TestProgressAdvanced)
#include "tst_progress_advanced.moc"
