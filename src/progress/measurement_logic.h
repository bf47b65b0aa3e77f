#pragma once

#include "models/trainer_client.h"
#include "progress/progress_logic.h"
#include "progress/progress_operations.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Body measurements: the ten metric series, the texts of the card, detail and list, and the
// measurement form's rules (what may be saved, what it shows of an entry, what it sends).
namespace ztl::progress {

struct MeasurementEntry {
    QDateTime date;
    double value = 0; // always above 0
    std::optional<WeightMeasurement> weight;
    std::optional<BodyMeasurement> body;
    bool operator==(const MeasurementEntry&) const = default;
};

struct MetricChange {
    double difference = 0;
    QString arrow; // "↑", "↓"
};

struct MeasurementMetric {
    QString id;   // "weight", "body_fat", "chest", ...
    QString name; // looked up
    QString unit; // "kg", "%", "cm"
    bool lowerIsBetter = false;
    QList<MeasurementEntry> entries; // by date, earliest first

    // Latest minus previous; none with fewer than two entries or no difference.
    std::optional<MetricChange> lastChange() const;
    bool operator==(const MeasurementMetric&) const = default;
};

// The metrics with at least one readable sample, in their fixed order.
QList<MeasurementMetric> measurementMetrics(const QList<WeightMeasurement>& weights, const QList<BodyMeasurement>& bodies);

// "82.5 kg"; none without entries.
std::optional<QString> metricValueText(const MeasurementMetric& metric);
// "↓ −0.8 kg"; none without a change.
std::optional<QString> metricChangeText(const MeasurementMetric& metric);
// Success for an improvement, danger for any other change.
ThemeColor metricChangeColor(const MeasurementMetric& metric);

// The detail's figures: "—" alone when there are no entries, else the number and the unit.
struct MetricDetailTexts {
    QString current, maximum, minimum, difference;
};
MetricDetailTexts metricDetailTexts(const MeasurementMetric& metric);
QList<ChartPoint> metricChartPoints(const MeasurementMetric& metric);

// The all-measurements list.
QString weightRowDate(const WeightMeasurement& w);
std::optional<QString> weightRowValue(const WeightMeasurement& w);   // "82.5 kg" whenever it reads
std::optional<QString> weightRowBodyFat(const WeightMeasurement& w); // "grăsime 18%" when above 0
// Appends "label value" when the value reads as a number above 0.
void appendMeasurementPart(QStringList& parts, const QString& label, const std::optional<QString>& value);
QString bodyMeasurementSummary(const BodyMeasurement& b);
// The delete confirmation's title, through the server strings' checked substitution.
QString deleteQuestion(const QString& label);
QString weightDeleteLabel(const WeightMeasurement& w);
QString bodyDeleteLabel(const BodyMeasurement& b);

// What the form is opened with.
struct MeasurementFormInputs {
    std::optional<qint64> clientID;
    std::optional<QString> clientName;
    std::optional<WeightMeasurement> editWeight;
    std::optional<BodyMeasurement> editBody;
};
enum class FormMode { Add, ChangeWeight, ChangeBody };
FormMode formMode(const MeasurementFormInputs& inputs);
QString formTitle(FormMode mode);

// The texts as typed.
struct MeasurementTexts {
    QString weight, bodyFat, chest, waist, hips, leftArm, rightArm, leftThigh, rightThigh, neck;
    bool operator==(const MeasurementTexts&) const = default;
};
// "," read as "."; the whole text a finite number.
std::optional<double> readTyped(const QString& text);
bool canSave(const MeasurementTexts& texts);

struct Prefill {
    MeasurementTexts texts;
    std::optional<QDate> date; // none keeps today
};
Prefill prefill(const MeasurementFormInputs& inputs);

MeasurementSave saveRequest(const MeasurementFormInputs& inputs, const MeasurementTexts& texts, QDate day);
// The kilograms to write to the health store after a save: a new weight for oneself only.
std::optional<double> healthWeight(const MeasurementFormInputs& inputs, const MeasurementTexts& texts);

} // namespace ztl::progress
