// Body measurements without widgets: the metric series, their change texts and colours, the
// list's texts, and the form's enabling rule, prefill and request object in each mode.
#include "core/interface_language.h"
#include "progress/measurement_logic.h"

#include <QJsonDocument>
#include <QtTest>

using namespace ztl;
using namespace ztl::progress;
using namespace Qt::StringLiterals;

// Feeds hand-built weight and body records to the measurement functions and compares the results
// with literal texts, numbers and JSON. Builders turn a few arguments into records, the functions
// under test turn those into series, list texts, a form prefill or a request, and the checks read
// the result. A slot ending in _data fills a table first; Qt Test then runs the slot of the same
// name once per row, which fetches the columns by name. The metatype declarations let those
// columns carry the optional text and colour types. The interface language is fixed before the
// first test, because the expected texts are Romanian.
Q_DECLARE_METATYPE(ztl::ThemeColor)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

using Text = std::optional<QString>;
// U+2212, the typographic minus. The expected texts are compared character by character, so an
// ASCII hyphen here would make every falling change fail.
const QString minus = QString(QChar(0x2212));

// An argument given as {} or left out becomes nullopt, a field that was not sent. That differs
// from u""_s, a field sent empty, and the tests use both.
WeightMeasurement weight(qint64 id, Text at, Text kg, Text fat = {})
{
    return WeightMeasurement{id, std::nullopt, std::move(at), std::move(kg), std::move(fat), std::nullopt};
}

// Sets its fields by name and leaves the other girths and the body fat at their defaults, so a
// test that needs hips or neck assigns them afterwards.
BodyMeasurement body(qint64 id, Text at, Text chest, Text waist = {})
{
    BodyMeasurement b;
    b.id = id;
    b.measuredAt = std::move(at);
    b.chest = std::move(chest);
    b.waist = std::move(waist);
    return b;
}

// Keeps the order of the series, so one comparison checks both which series exist and how they are
// sorted.
QStringList ids(const QList<MeasurementMetric>& metrics)
{
    QStringList out;
    for (const auto& m : metrics)
        out.append(m.id);
    return out;
}

QList<double> values(const MeasurementMetric& m)
{
    QList<double> out;
    for (const auto& e : m.entries)
        out.append(e.value);
    return out;
}

} // namespace

class TestMeasurementLogic : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Replaces the source of preferred languages, so the texts do not follow the desktop's
        // settings. It has to run before a test asks for a text such as "Grăsime corporală".
        StringsStore::setPreferredLocalizationsSource([] { return QStringList{u"ro_RO"_s}; });
    }

    void metricsInOrderAndOnlyWithSamples()
    {
        QVERIFY(measurementMetrics({}, {}).isEmpty());
        // One weight record feeds two series here, its weight 80 and its body fat 18.
        const QList<WeightMeasurement> w{weight(1, u"2024-03-01"_s, u"80"_s, u"18"_s)};
        QCOMPARE(ids(measurementMetrics(w, {})), (QStringList{u"weight"_s, u"body_fat"_s}));
        // A body record's body fat feeds no series.
        BodyMeasurement onlyFat = body(2, u"2024-03-01"_s, {});
        onlyFat.bodyFat = u"17"_s;
        QVERIFY(measurementMetrics({}, {onlyFat}).isEmpty());
        BodyMeasurement b = body(3, u"2024-03-01"_s, u"100"_s, u"80"_s);
        b.hips = u"98"_s;
        b.neck = u"38"_s;
        const auto metrics = measurementMetrics(w, {b});
        // The series of weight records come first, then the girths. Arms and thighs were not set
        // on the record, so they get no series at all rather than an empty one.
        QCOMPARE(ids(metrics), (QStringList{u"weight"_s, u"body_fat"_s, u"chest"_s, u"waist"_s, u"hips"_s, u"neck"_s}));
        QCOMPARE(metrics.at(1).name, u"Grăsime corporală"_s);
        // An entry leads back to the record it was read from through one of two fields, and the
        // other stays empty: weight for the weight series, body for the chest series.
        QVERIFY(metrics.at(0).entries.first().weight && !metrics.at(0).entries.first().body);
        QVERIFY(metrics.at(2).entries.first().body && !metrics.at(2).entries.first().weight);
    }

    // What a sample needs to count: a value above 0 in the strict reading and a date.
    void unreadableSamplesLeftOut_data()
    {
        QTest::addColumn<Text>("kg");
        QTest::addColumn<Text>("at");
        QTest::addColumn<bool>("kept");
        QTest::newRow("82.50") << Text(u"82.50"_s) << Text(u"2024-03-05"_s) << true;
        QTest::newRow("0") << Text(u"0"_s) << Text(u"2024-03-05"_s) << false;
        QTest::newRow("negative") << Text(u"-3"_s) << Text(u"2024-03-05"_s) << false;
        // A text that is present but empty, unlike the Text() of the "no date" row, which is
        // absent. Both kinds of gap drop the sample.
        QTest::newRow("empty") << Text(u""_s) << Text(u"2024-03-05"_s) << false;
        QTest::newRow("abc") << Text(u"abc"_s) << Text(u"2024-03-05"_s) << false;
        QTest::newRow("leading blank") << Text(u" 82"_s) << Text(u"2024-03-05"_s) << false;
        // Stored values are read with a decimal point, whereas the form accepts a typed "81,5"
        // (see canSave_data). The two readings must stay apart.
        QTest::newRow("comma") << Text(u"82,5"_s) << Text(u"2024-03-05"_s) << false;
        // Qt's own text-to-double conversion accepts "nan" and "inf", so a successful conversion
        // alone is not enough to keep a sample.
        QTest::newRow("nan") << Text(u"nan"_s) << Text(u"2024-03-05"_s) << false;
        QTest::newRow("inf") << Text(u"inf"_s) << Text(u"2024-03-05"_s) << false;
        QTest::newRow("no date") << Text(u"80"_s) << Text() << false;
        QTest::newRow("empty date") << Text(u"80"_s) << Text(u""_s) << false;
        QTest::newRow("dotted date") << Text(u"80"_s) << Text(u"05.03.2024"_s) << false;
        QTest::newRow("ISO with zone") << Text(u"80"_s) << Text(u"2024-03-05T07:30:00Z"_s) << true;
    }
    void unreadableSamplesLeftOut()
    {
        QFETCH(Text, kg);
        QFETCH(Text, at);
        QFETCH(bool, kept);
        // No body fat is given, so the result is either the weight series alone or nothing.
        // Dropping the single sample removes the series too, which makes the size 1 or 0.
        QCOMPARE(measurementMetrics({weight(1, at, kg)}, {}).size(), kept ? 1 : 0);
    }

    void datesKeepTimeAndSortStably()
    {
        // Records 1 and 3 share one moment and record 2 is older but sent second. Sorting by date
        // gives 80, 81, 82; a sort that is not stable could swap 81 and 82 and turn the change
        // into a loss of 1 kg.
        const QList<WeightMeasurement> w{weight(1, u"2024-03-05 07:30:00"_s, u"81"_s), weight(2, u"2024-03-01"_s, u"80"_s),
                                         weight(3, u"2024-03-05 07:30:00"_s, u"82"_s)};
        const MeasurementMetric m = measurementMetrics(w, {}).first();
        QCOMPARE(values(m), (QList<double>{80, 81, 82}));
        QCOMPARE(m.entries.at(1).date, QDateTime(QDate(2024, 3, 5), QTime(7, 30)));
        QCOMPARE(metricChangeText(m), Text(u"↑ +1 kg"_s)); // the later of the same moment counts as the latest
    }

    void changeTexts_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("samples");
        QTest::addColumn<Text>("value");
        QTest::addColumn<Text>("change");
        QTest::addColumn<ThemeColor>("color");
        // The colour depends on the metric as well as on the direction: the same loss of 2 cm is
        // Success for the waist and Danger for the chest.
        QTest::newRow("waist down") << u"waist"_s << QStringList{u"80"_s, u"78"_s} << Text(u"78 cm"_s)
                                    << Text(u"↓ "_s + minus + u"2 cm"_s) << ThemeColor::Success;
        QTest::newRow("chest down") << u"chest"_s << QStringList{u"100"_s, u"98"_s} << Text(u"98 cm"_s)
                                    << Text(u"↓ "_s + minus + u"2 cm"_s) << ThemeColor::Danger;
        QTest::newRow("fat up") << u"body_fat"_s << QStringList{u"18.4"_s, u"18.9"_s} << Text(u"18.9 %"_s)
                                << Text(u"↑ +0.5 %"_s) << ThemeColor::Danger;
        // 81.7 has no exact double, so 81.7 - 82.5 is not exactly -0.8. The text has to round the
        // difference instead of writing out its digits.
        QTest::newRow("weight down") << u"weight"_s << QStringList{u"82.5"_s, u"81.7"_s} << Text(u"81.7 kg"_s)
                                     << Text(u"↓ "_s + minus + u"0.8 kg"_s) << ThemeColor::Success;
        // With a single sample there is nothing to compare with, so the value is shown without a
        // change. The colour in this row is a filler, as changeTexts compares it only when a
        // change is expected.
        QTest::newRow("one sample") << u"weight"_s << QStringList{u"82.5"_s} << Text(u"82.5 kg"_s) << Text()
                                    << ThemeColor::Danger;
        // The change is taken from the last two samples. From 90, 80, 80 that is 80 against 80, so
        // there is no text, although the series began at 90.
        QTest::newRow("latest equal") << u"weight"_s << QStringList{u"90"_s, u"80"_s, u"80"_s} << Text(u"80 kg"_s) << Text()
                                      << ThemeColor::Danger;
    }
    void changeTexts()
    {
        QFETCH(QString, field);
        QFETCH(QStringList, samples);
        QFETCH(Text, value);
        QFETCH(Text, change);
        QFETCH(ThemeColor, color);
        QList<WeightMeasurement> w;
        QList<BodyMeasurement> b;
        // Sample i falls on 1 January 2024 plus i days, so list order is date order and the last
        // sample is the latest.
        for (qsizetype i = 0; i < samples.size(); ++i) {
            const QString day = QDate(2024, 1, 1).addDays(i).toString(u"yyyy-MM-dd");
            if (field == u"weight")
                w.append(weight(i + 1, day, samples.at(i)));
            else if (field == u"body_fat")
                w.append(weight(i + 1, day, {}, samples.at(i)));
            else
                b.append(field == u"chest" ? body(i + 1, day, samples.at(i)) : body(i + 1, day, {}, samples.at(i)));
        }
        // The records carry only the field under test, so its series is the only one and first()
        // finds it. A body fat row passes {} as the weight for this reason.
        const MeasurementMetric m = measurementMetrics(w, b).first();
        QCOMPARE(metricValueText(m), value);
        QCOMPARE(metricChangeText(m), change);
        if (change)
            QCOMPARE(metricChangeColor(m), color);
    }

    void detailFigures()
    {
        const auto m = measurementMetrics({weight(1, u"2024-01-01"_s, u"80"_s), weight(2, u"2024-01-02"_s, u"82"_s),
                                           weight(3, u"2024-01-03"_s, u"79"_s)},
                                          {})
                           .first();
        // From 80, 82, 79 the current value is the latest, 79, which is also the minimum. The
        // difference runs from the first sample to the latest, 79 - 80 = -1, not from the previous
        // one, which would give -3.
        const MetricDetailTexts t = metricDetailTexts(m);
        QCOMPARE(t.current, u"79 kg"_s);
        QCOMPARE(t.maximum, u"82 kg"_s);
        QCOMPARE(t.minimum, u"79 kg"_s);
        QCOMPARE(t.difference, minus + u"1 kg"_s);
        // 82.75 - 82.25 is exactly 0.5. Rounding the ends to one decimal beforehand, half to even,
        // would give 82.8 - 82.2 = 0.6.
        const auto fine = measurementMetrics({weight(1, u"2024-01-01"_s, u"82.25"_s), weight(2, u"2024-01-02"_s, u"82.75"_s)}, {});
        QCOMPARE(metricDetailTexts(fine.first()).difference, u"+0.5 kg"_s);
        // A lone sample is both first and latest, so the difference is +0 here, while
        // metricChangeText gives no text for the same series.
        const auto one = measurementMetrics({weight(1, u"2024-01-01"_s, u"70"_s)}, {}).first();
        QCOMPARE(metricDetailTexts(one).difference, u"+0 kg"_s);
        // Built by hand, because measurementMetrics leaves out a series without samples. The
        // figures must be dashes instead of reading an entry that is not there.
        const MetricDetailTexts empty = metricDetailTexts(MeasurementMetric{u"weight"_s, u"Greutate"_s, u"kg"_s, true, {}});
        QCOMPARE(empty.current, u"—"_s);
        QCOMPARE(empty.difference, u"—"_s);
    }

    void listTexts()
    {
        // The list shows a stored weight of 0, although such a sample starts no series. A body fat
        // of 0, checked below, counts as not given.
        QCOMPARE(weightRowValue(weight(1, {}, u"0"_s)), Text(u"0 kg"_s));
        QCOMPARE(weightRowValue(weight(1, {}, {})), Text());
        QCOMPARE(weightRowBodyFat(weight(1, {}, u"80"_s, u"0"_s)), Text());
        QCOMPARE(weightRowBodyFat(weight(1, {}, u"80"_s, u"18.5"_s)), Text(u"grăsime 18.5%"_s));
        QCOMPARE(weightRowDate(weight(1, {}, u"80"_s)), u"—"_s);
        // The label joins date and value with a separator. With both missing it is the dash, the
        // separator and an empty value, so the trailing blank is expected.
        QCOMPARE(weightDeleteLabel(weight(1, {}, {})), u"— · "_s);
        QCOMPARE(bodyMeasurementSummary(body(1, {}, u"100"_s, u"85.4"_s)), u"Piept 100 · Talie 85.4"_s);
        QCOMPARE(bodyMeasurementSummary(body(1, {}, u"0"_s)), u"fără valori"_s);
        QCOMPARE(deleteQuestion(u"—"_s), u"Ștergi înregistrarea „—”?"_s);
    }

    void canSave_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("can");
        QTest::newRow("nothing") << u"weight"_s << u""_s << false;
        // Body fat alone does not enable saving, while a waist or a neck value without a weight
        // does.
        QTest::newRow("body fat only") << u"bodyFat"_s << u"18"_s << false;
        QTest::newRow("waist with a comma") << u"waist"_s << u"81,5"_s << true;
        QTest::newRow("weight") << u"weight"_s << u"80.4"_s << true;
        QTest::newRow("weight 0") << u"weight"_s << u"0"_s << false;
        QTest::newRow("weight with unit") << u"weight"_s << u"80 kg"_s << false;
        QTest::newRow("weight nan") << u"weight"_s << u"nan"_s << false;
        QTest::newRow("weight inf") << u"weight"_s << u"inf"_s << false;
        // Well-formed as a number, but beyond a double's range (about 1.8e308), so it has to be
        // refused just like the typed "inf".
        QTest::newRow("weight beyond a double") << u"weight"_s << u"1e999"_s << false;
        QTest::newRow("neck") << u"neck"_s << u"38"_s << true;
    }
    void canSave()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(bool, can);
        // The conditional below picks the field that receives the text. A name other than weight,
        // bodyFat or waist ends up in neck, so a row for another field needs its own branch.
        MeasurementTexts t;
        (field == u"weight" ? t.weight : field == u"bodyFat" ? t.bodyFat : field == u"waist" ? t.waist : t.neck) = typed;
        // The qualifier is needed: inside the class the plain name finds this slot and not the
        // function under test.
        QCOMPARE(progress::canSave(t), can);
    }

    void prefillFromTheEntry()
    {
        MeasurementFormInputs in;
        // 72.46 is rounded to one decimal for the field, 72.5, and an unreadable body fat leaves
        // its field empty. The date keeps the day and drops the time.
        in.editWeight = weight(7, u"2024-03-05 07:30:00"_s, u"72.46"_s, u"abc"_s);
        Prefill p = prefill(in);
        QCOMPARE(p.texts.weight, u"72.5"_s);
        QCOMPARE(p.texts.bodyFat, u""_s);
        QCOMPARE(p.date, std::optional(QDate(2024, 3, 5)));
        // A date that cannot be read leaves the form's date unset but does not stop the weight
        // from being filled in.
        in.editWeight = weight(7, u"05.03.2024"_s, u"72.0"_s);
        p = prefill(in);
        QCOMPARE(p.texts.weight, u"72"_s);
        QCOMPARE(p.date, std::optional<QDate>());
        MeasurementFormInputs b;
        b.editBody = body(8, u"2024-02-01"_s, u"100.0"_s, u"81,5"_s);
        p = prefill(b);
        QCOMPARE(p.texts.chest, u"100"_s);
        QCOMPARE(p.texts.waist, u""_s); // stored values are read without the comma rule
        QCOMPARE(formTitle(formMode(b)), u"Modifică măsurătorile"_s);
    }

    // The exact request object of each mode.
    void requestObjects_data()
    {
        QTest::addColumn<int>("mode"); // 0 add, 1 add for a client, 2 change weight, 3 change body
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<bool>("health");
        // QJsonObject keeps its keys sorted, so the expected text lists them alphabetically.
        // Fields left empty are sent as 0 rather than omitted.
        QTest::newRow("add") << 0
                             << QByteArray(R"({"body_fat":0,"chest":0,"hips":0,"left_arm":0,"left_thigh":0,"measured_at":"2024-03-05","neck":0,"right_arm":0,"right_thigh":0,"waist":81.5,"weight":80.4})")
                             << true;
        QTest::newRow("add for a client") << 1
                                          << QByteArray(R"({"body_fat":0,"chest":0,"client_id":203,"hips":0,"left_arm":0,"left_thigh":0,"measured_at":"2024-03-05","neck":0,"right_arm":0,"right_thigh":0,"waist":81.5,"weight":80.4})")
                                          << false;
        QTest::newRow("change weight") << 2
                                       << QByteArray(R"({"body_fat":0,"chest":0,"edit_id":7,"hips":0,"left_arm":0,"left_thigh":0,"measured_at":"2024-03-05","neck":0,"right_arm":0,"right_thigh":0,"type":"weight","waist":81.5,"weight":80.4})")
                                       << false;
        // The typed weight of 80.4 is sent as 0 here: changing a body record carries no weight,
        // while changing a weight record still sends the typed waist.
        QTest::newRow("change body") << 3
                                     << QByteArray(R"({"body_fat":0,"chest":0,"edit_id":8,"hips":0,"left_arm":0,"left_thigh":0,"measured_at":"2024-03-05","neck":0,"right_arm":0,"right_thigh":0,"type":"body","waist":81.5,"weight":0})")
                                     << false;
    }
    void requestObjects()
    {
        QFETCH(int, mode);
        QFETCH(QByteArray, expected);
        QFETCH(bool, health);
        // Which optional is set decides the mode, so mode 0 leaves them all empty. The records
        // being changed hold 2024-01-01, which shows that measured_at comes from the date passed
        // to saveRequest.
        MeasurementFormInputs in;
        if (mode == 1)
            in.clientID = 203;
        if (mode == 2)
            in.editWeight = weight(7, u"2024-01-01"_s, u"70"_s);
        if (mode == 3)
            in.editBody = body(8, u"2024-01-01"_s, u"90"_s);
        MeasurementTexts t;
        t.weight = u"80,4"_s;
        t.waist = u"81,5"_s;
        t.chest = u"nan"_s; // never reaches the body
        const QJsonObject sent = measurementsAddBody(saveRequest(in, t, QDate(2024, 3, 5)));
        // Comparing the serialized bytes fails on a missing or surplus key as well as on a wrong
        // value.
        QCOMPARE(QJsonDocument(sent).toJson(QJsonDocument::Compact), expected);
        // A weight for the health store comes only from the plain add, not from an entry for a
        // client or from a change. It is read from the typed "80,4", hence 80.4.
        QCOMPARE(healthWeight(in, t).has_value(), health);
        if (health)
            QCOMPARE(*healthWeight(in, t), 80.4);
    }

    void deleteObjects()
    {
        QCOMPARE(measurementsDeleteBody(5, MeasurementKind::Weight), (QJsonObject{{u"id"_s, 5}, {u"type"_s, u"weight"_s}}));
        QCOMPARE(measurementsDeleteBody(6, MeasurementKind::Body), (QJsonObject{{u"id"_s, 6}, {u"type"_s, u"body"_s}}));
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestMeasurementLogic)
#include "tst_measurement_logic.moc"
