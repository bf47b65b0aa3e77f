/*
 * Turns stored weight and body records into per-metric series and the texts shown for them, and
 * turns the measurement form's typed texts into a save request. On the reading side,
 * measurementMetrics filters, dates and sorts the samples; the value, change, detail and chart
 * functions then work from the resulting series, relying on its earliest-first order and checking
 * for empty ones. On the form side, formMode decides between adding and changing, and the title,
 * the save request and the health value all follow its answer. Numbers typed by the user go
 * through readTyped, stored ones through readDecimal, and the functions keep no state between
 * calls.
 */
#include "progress/measurement_logic.h"

#include "api/strings_store.h"
#include "core/formatters.h"
#include "core/interface_language.h"
#include "core/number_text.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ztl::progress {

namespace {

// The typographic minus, U+2212. Texts that use it format the absolute value, so the number does
// not bring a second sign of its own.
constexpr QChar kMinus = QChar(0x2212);
const QString kDash = u"—"_s;

// The measured moments, each text read once for every metric (a record's metrics share its
// date, and each local-time read is costly): a day through the reader of days, a moment with
// its time of day as parseServerDate reads it.
class MeasuredDates {
public:
    std::optional<QDateTime> operator()(const QString& text)
    {
        // Ten characters is the length of a plain day such as 2024-05-01; a longer or shorter text
        // goes to the moment parser below.
        if (text.size() == 10) {
            const auto day = m_days(text);
            return day ? std::optional(day->start) : std::nullopt;
        }
        // Failed parses are stored too, as an empty optional, so an unreadable text repeated
        // across metrics is also parsed only once.
        auto known = m_moments.constFind(text);
        if (known == m_moments.cend())
            known = m_moments.insert(text, parseServerDate(text));
        return *known;
    }

private:
    DayReader m_days;
    QHash<QString, std::optional<QDateTime>> m_moments;
};

// Builds one metric from the records' member that field points to, and appends it to out only if
// at least one sample survives. Record picks which optional of the entry receives the whole source
// record. The same dates object must be passed for every metric for its cache to be of use.
template <typename Record>
void appendMetric(QList<MeasurementMetric>& out, MeasuredDates& dates, const QString& id, const QString& name,
                  const QString& unit, bool lowerIsBetter, const QList<Record>& records, std::optional<QString> Record::*field)
{
    MeasurementMetric m{id, localized(name), unit, lowerIsBetter, {}};
    for (const Record& r : records) {
        const auto value = readDecimal(r.*field);
        // Written as !(value > 0) rather than value <= 0, so a NaN would be dropped as well. Zero
        // counts as not measured, which keeps every entry's value above 0.
        if (!value || !(*value > 0) || !r.measuredAt)
            continue;
        const std::optional<QDateTime> date = dates(*r.measuredAt);
        if (!date)
            continue;
        MeasurementEntry e{*date, *value, {}, {}};
        if constexpr (std::is_same_v<Record, WeightMeasurement>)
            e.weight = r;
        else
            e.body = r;
        m.entries.append(std::move(e));
    }
    if (m.entries.isEmpty())
        return;
    // Sorted on instants read once; comparing local date-times converts at every comparison.
    QList<std::pair<qint64, qsizetype>> order;
    // Pairs each entry's instant with its index, so the sort moves small pairs instead of whole
    // records. Instants 300, 100, 200 give (300,0), (100,1), (200,2), which sort to the indices 1,
    // 2, 0.
    order.reserve(m.entries.size());
    for (qsizetype i = 0; i < m.entries.size(); ++i)
        order.append({m.entries.at(i).date.toMSecsSinceEpoch(), i});
    // Stable, so entries with the same instant keep the order of the incoming records; this
    // decides which of them counts as the latest.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<MeasurementEntry> sorted;
    sorted.reserve(order.size());
    // Each index occurs exactly once in order, so no entry is moved from twice.
    for (const auto& [at, i] : std::as_const(order))
        sorted.append(std::move(m.entries[i]));
    m.entries = std::move(sorted);
    out.append(std::move(m));
}

QString withUnit(double value, const QString& unit)
{
    return formatDecimal(value) + u' ' + unit;
}

QString storedText(const std::optional<QString>& stored)
{
    const auto v = readDecimal(stored);
    return v ? formatDecimal(*v) : QString();
}

double typedOrZero(const QString& text)
{
    return readTyped(text).value_or(0);
}

} // namespace

std::optional<MetricChange> MeasurementMetric::lastChange() const
{
    // The subtraction below reads the last two entries, so two are the minimum. Values 80, 84, 82
    // give 82 - 84 = -2 and a down arrow; the 80 plays no part.
    if (entries.size() < 2)
        return std::nullopt;
    const double d = entries.last().value - entries.at(entries.size() - 2).value;
    if (d == 0)
        return std::nullopt;
    return MetricChange{d, d > 0 ? u"↑"_s : d < 0 ? u"↓"_s : u"→"_s};
}

QList<MeasurementMetric> measurementMetrics(const QList<WeightMeasurement>& weights, const QList<BodyMeasurement>& bodies)
{
    QList<MeasurementMetric> out;
    using W = WeightMeasurement;
    using B = BodyMeasurement;
    // Shared by all the calls below, so the date text of a body record is read once and not once
    // per body metric.
    MeasuredDates dates;
    // The order of these calls is the order of the result. The flag after the unit is
    // lowerIsBetter, which metricChangeColor uses to tell an improvement from a setback.
    appendMetric(out, dates, u"weight"_s, u"Greutate"_s, u"kg"_s, true, weights, &W::weight);
    appendMetric(out, dates, u"body_fat"_s, u"Grăsime corporală"_s, u"%"_s, true, weights, &W::bodyFat);
    appendMetric(out, dates, u"chest"_s, u"Piept"_s, u"cm"_s, false, bodies, &B::chest);
    appendMetric(out, dates, u"waist"_s, u"Talie"_s, u"cm"_s, true, bodies, &B::waist);
    appendMetric(out, dates, u"hips"_s, u"Șolduri"_s, u"cm"_s, true, bodies, &B::hips);
    appendMetric(out, dates, u"neck"_s, u"Gât"_s, u"cm"_s, true, bodies, &B::neck);
    appendMetric(out, dates, u"left_arm"_s, u"Braț stâng"_s, u"cm"_s, false, bodies, &B::leftArm);
    appendMetric(out, dates, u"right_arm"_s, u"Braț drept"_s, u"cm"_s, false, bodies, &B::rightArm);
    appendMetric(out, dates, u"left_thigh"_s, u"Femural stâng"_s, u"cm"_s, false, bodies, &B::leftThigh);
    appendMetric(out, dates, u"right_thigh"_s, u"Femural drept"_s, u"cm"_s, false, bodies, &B::rightThigh);
    return out;
}

std::optional<QString> metricValueText(const MeasurementMetric& metric)
{
    if (metric.entries.isEmpty())
        return std::nullopt;
    return withUnit(metric.entries.last().value, metric.unit);
}

std::optional<QString> metricChangeText(const MeasurementMetric& metric)
{
    const auto change = metric.lastChange();
    if (!change)
        return std::nullopt;
    const QString sign = change->difference < 0 ? QString(kMinus) : u"+"_s;
    return change->arrow + u' ' + sign + withUnit(std::abs(change->difference), metric.unit);
}

ThemeColor metricChangeColor(const MeasurementMetric& metric)
{
    const auto change = metric.lastChange();
    // The sign that counts as better depends on the metric: a difference of -2 is an improvement
    // for waist, but not for chest.
    const bool better = change && (metric.lowerIsBetter ? change->difference < 0 : change->difference > 0);
    return better ? ThemeColor::Success : ThemeColor::Danger;
}

MetricDetailTexts metricDetailTexts(const MeasurementMetric& metric)
{
    if (metric.entries.isEmpty())
        return {kDash, kDash, kDash, kDash};
    // Both iterators can be dereferenced below only because the empty series has already returned.
    const auto [lo, hi] = std::minmax_element(metric.entries.cbegin(), metric.entries.cend(),
                                              [](const MeasurementEntry& a, const MeasurementEntry& b) { return a.value < b.value; });
    // Measured over the whole series, unlike lastChange, which compares the last two entries.
    // Values 80, 84, 82 give a current of 82, a maximum of 84, a minimum of 80 and a difference of
    // +2. A total of zero takes the plus sign.
    const double total = metric.entries.last().value - metric.entries.first().value;
    // The braces fill MetricDetailTexts by position: current, maximum, minimum, difference.
    // Reordering its fields would silently swap the texts.
    return {withUnit(metric.entries.last().value, metric.unit), withUnit(hi->value, metric.unit),
            withUnit(lo->value, metric.unit),
            (total < 0 ? QString(kMinus) : u"+"_s) + withUnit(std::abs(total), metric.unit)};
}

QList<ChartPoint> metricChartPoints(const MeasurementMetric& metric)
{
    QList<ChartPoint> out;
    out.reserve(metric.entries.size());
    for (const MeasurementEntry& e : metric.entries)
        out.append(ChartPoint{e.date, e.value});
    return out;
}

QString weightRowDate(const WeightMeasurement& w)
{
    return displayDate(w.measuredAt);
}

std::optional<QString> weightRowValue(const WeightMeasurement& w)
{
    const auto v = readDecimal(w.weight);
    return v ? std::optional(formatDecimal(*v) + u" kg"_s) : std::nullopt;
}

std::optional<QString> weightRowBodyFat(const WeightMeasurement& w)
{
    const auto v = readDecimal(w.bodyFat);
    return v && *v > 0 ? std::optional(localized(u"grăsime"_s) + u' ' + formatDecimal(*v) + u'%') : std::nullopt;
}

void appendMeasurementPart(QStringList& parts, const QString& label, const std::optional<QString>& value)
{
    // Missing, unreadable and zero values leave no part behind, so the summary lists only what was
    // measured.
    const auto v = readDecimal(value);
    if (v && *v > 0)
        parts.append(label + u' ' + formatDecimal(*v));
}

QString bodyMeasurementSummary(const BodyMeasurement& b)
{
    QStringList parts;
    appendMeasurementPart(parts, localized(u"Piept"_s), b.chest);
    appendMeasurementPart(parts, localized(u"Talie"_s), b.waist);
    appendMeasurementPart(parts, localized(u"Șolduri"_s), b.hips);
    appendMeasurementPart(parts, localized(u"Brahial L"_s), b.leftArm);
    appendMeasurementPart(parts, localized(u"Brahial R"_s), b.rightArm);
    appendMeasurementPart(parts, localized(u"Femural L"_s), b.leftThigh);
    appendMeasurementPart(parts, localized(u"Femural R"_s), b.rightThigh);
    appendMeasurementPart(parts, localized(u"Gât"_s), b.neck);
    return parts.isEmpty() ? u"fără valori"_s : parts.join(u" · "_s);
}

QString deleteQuestion(const QString& label)
{
    return StringsStore::text(u"Ștergi înregistrarea „%@”?"_s, {label});
}

QString weightDeleteLabel(const WeightMeasurement& w)
{
    // Uses the weight text as stored, neither parsed nor given a unit; without a weight, the label
    // ends after the separator.
    return weightRowDate(w) + u" · "_s + w.weight.value_or(QString());
}

QString bodyDeleteLabel(const BodyMeasurement& b)
{
    return displayDate(b.measuredAt);
}

FormMode formMode(const MeasurementFormInputs& inputs)
{
    // A weight entry takes precedence when both are set. saveRequest dereferences the matching
    // optional on the strength of this answer, so the two must change together.
    if (inputs.editWeight)
        return FormMode::ChangeWeight;
    return inputs.editBody ? FormMode::ChangeBody : FormMode::Add;
}

QString formTitle(FormMode mode)
{
    switch (mode) {
    case FormMode::Add: return localized(u"Măsurători noi"_s);
    case FormMode::ChangeWeight: return localized(u"Modifică greutatea"_s);
    case FormMode::ChangeBody: break;
    }
    // Reached for ChangeBody, whose case breaks out of the switch; this way every path returns a
    // title.
    return localized(u"Modifică măsurătorile"_s);
}

std::optional<double> readTyped(const QString& text)
{
    // Works on a copy, so the caller's text stays as typed. A comma is always the decimal mark,
    // never a thousands separator: "82,5" reads as 82.5 and "1,200" as 1.2.
    QString t = text;
    t.replace(u',', u'.');
    return parseDecimalText(t);
}

bool canSave(const MeasurementTexts& t)
{
    // One listed text that reads above 0 is enough; the others may be blank or unreadable.
    for (const QString* s : {&t.weight, &t.chest, &t.waist, &t.hips, &t.leftArm, &t.rightArm, &t.leftThigh, &t.rightThigh, &t.neck}) {
        const auto v = readTyped(*s);
        if (v && *v > 0)
            return true;
    }
    return false;
}

Prefill prefill(const MeasurementFormInputs& inputs)
{
    Prefill p;
    if (inputs.editWeight) {
        p.texts.weight = storedText(inputs.editWeight->weight);
        p.texts.bodyFat = storedText(inputs.editWeight->bodyFat);
        // An unreadable date leaves p.date empty rather than failing the whole prefill.
        if (const auto d = parseServerDate(inputs.editWeight->measuredAt))
            p.date = d->date();
    }
    if (inputs.editBody) {
        const BodyMeasurement& b = *inputs.editBody;
        p.texts.chest = storedText(b.chest);
        p.texts.waist = storedText(b.waist);
        p.texts.hips = storedText(b.hips);
        p.texts.neck = storedText(b.neck);
        p.texts.leftArm = storedText(b.leftArm);
        p.texts.rightArm = storedText(b.rightArm);
        p.texts.leftThigh = storedText(b.leftThigh);
        p.texts.rightThigh = storedText(b.rightThigh);
        if (const auto d = parseServerDate(b.measuredAt))
            p.date = d->date();
    }
    return p;
}

MeasurementSave saveRequest(const MeasurementFormInputs& inputs, const MeasurementTexts& t, QDate day)
{
    MeasurementSave s;
    // Only the two change modes set editID, taken from the entry being edited.
    switch (formMode(inputs)) {
    case FormMode::Add: s.kind = MeasurementSave::Kind::Add; break;
    case FormMode::ChangeWeight:
        s.kind = MeasurementSave::Kind::ChangeWeight;
        s.editID = inputs.editWeight->id;
        break;
    case FormMode::ChangeBody:
        s.kind = MeasurementSave::Kind::ChangeBody;
        s.editID = inputs.editBody->id;
        break;
    }
    s.clientID = inputs.clientID;
    s.measuredAt = day;
    // Every number is filled in whatever the mode. A blank or unreadable text becomes 0, so the
    // request alone cannot tell it from a typed 0.
    s.weight = typedOrZero(t.weight);
    s.bodyFat = typedOrZero(t.bodyFat);
    s.chest = typedOrZero(t.chest);
    s.waist = typedOrZero(t.waist);
    s.hips = typedOrZero(t.hips);
    s.leftArm = typedOrZero(t.leftArm);
    s.rightArm = typedOrZero(t.rightArm);
    s.leftThigh = typedOrZero(t.leftThigh);
    s.rightThigh = typedOrZero(t.rightThigh);
    s.neck = typedOrZero(t.neck);
    return s;
}

std::optional<double> healthWeight(const MeasurementFormInputs& inputs, const MeasurementTexts& texts)
{
    // A set clientID means the measurement belongs to a client, whatever the id's value, and
    // changing an existing entry is not a new weight; neither yields a value.
    if (inputs.clientID || formMode(inputs) != FormMode::Add)
        return std::nullopt;
    const auto w = readTyped(texts.weight);
    return w && *w > 0 ? w : std::nullopt;
}

} // namespace ztl::progress
