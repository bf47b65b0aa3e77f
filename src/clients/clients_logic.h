#pragma once

#include "models/trainer_client.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// What the clients' screens decide from their records: texts, choices and payloads, without
// widgets.
namespace ztl::clients {

// A secondary label: its text and symbol.
struct SymbolText {
    QString text;
    QString symbol;
    bool operator==(const SymbolText&) const = default;
};

// One row of the client list.
struct ClientRowTexts {
    QString name;
    QString initial; // the name's first character in upper case
    bool inactive = false;
    QString email;
    QList<SymbolText> labels; // weight, scheduled count, last activity
};
ClientRowTexts clientRowTexts(const TrainerClient& client, const QDateTime& now);

// "N din T clienți — folosește căutarea pentru a filtra" when fewer clients came than `total`.
std::optional<QString> clientsCountLine(const ClientsResponse& reply);
// What a search found, as a screen reader hears it once the typing pauses: the count line when
// the list is cut short, else "N clienți", "1 client" or the empty list's title.
QString clientsFoundText(const ClientsResponse& reply, const QString& searchText);

struct EmptyTexts {
    QString icon;
    QString title;
    QString message;
};
EmptyTexts clientListEmptyTexts(const QString& searchText);

// A measurement value as a number: the whole text, C syntax, finite.
std::optional<double> measurementNumber(const std::optional<QString>& text);

// The header card's line: height, latest weight, phone (those that are there).
QList<SymbolText> headerItems(const ClientDetailResponse& detail);
// The client's e-mail when the reply has one; the header shows "—" for none.
std::optional<QString> clientEmail(const ClientDetailResponse& detail);
QString headerEmail(const ClientDetailResponse& detail);
QString headerObjective(const ClientDetailResponse& detail);

// The workout Coach Mode offers: the first in progress, else the earliest scheduled by date
// text (a missing date first, ties in reply order); none when there is neither.
std::optional<Workout> coachModeWorkout(const QList<Workout>& workouts);
bool isInProgress(const Workout& workout);
// The title as shown: "Antrenament" for a missing or empty one.
QString workoutTitle(const Workout& workout);

// The workouts offered for Coach Mode from the workout menu: all but the completed ones.
QList<Workout> existingWorkouts(const QList<Workout>& workouts);

// A weight row: the date, "grăsime N%" when positive, "N kg" when a number.
struct WeightRowTexts {
    QString date;
    std::optional<QString> bodyFat;
    std::optional<QString> weight;
};
WeightRowTexts weightRowTexts(const WeightMeasurement& entry);

// "Piept 104 · Talie 86.5 ..." of the positive values, or "fără valori".
QString bodyMeasurementSummary(const BodyMeasurement& entry);
// The same as a screen reader says it, each figure with its unit: "Piept 104 cm, Talie 86.5 cm".
QString spokenBodyMeasurement(const BodyMeasurement& entry);

// A recent-session row.
struct SessionRowTexts {
    QString day;
    QString date;
    bool completed = false;
    QString status; // the duration when completed, "în desfășurare" otherwise
};
SessionRowTexts sessionRowTexts(const ClientSession& session);

// The card limits.
inline constexpr int kWeightRows = 6;
inline constexpr int kBodyRows = 5;
inline constexpr int kNoteCards = 10;
inline constexpr int kSessionRows = 5;

// The new-client form's rule: both names not blank, the e-mail (as typed) with "@" and ".".
bool canCreateClient(const QString& firstName, const QString& lastName, const QString& email);

// A note as sent: whitespace and line breaks gone at both ends, the inner ones kept.
QString trimmedNote(const QString& content);

} // namespace ztl::clients
