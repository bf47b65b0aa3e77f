#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <optional>

// Wire dates and display texts shared by every screen. Texts that depend on the interface
// language read StringsStore::interfaceLanguageCode() at each call: "en" gives English and en_US,
// anything else Romanian and ro_RO.
namespace ztl {

// A date format built from a template ("d MMM yyyy") for one ICU locale ("ro_RO"): the
// template names the fields, the locale orders and punctuates them. ICU formatters are not
// thread-safe, so each use takes the formatter's own lock.
class DisplayDateFormat {
public:
    DisplayDateFormat(const QString& dateTemplate, const QString& localeName);
    // A fixed ICU pattern instead of a template: the fields stay in this order in every locale.
    struct FixedPattern {
        QString pattern;
    };
    DisplayDateFormat(FixedPattern pattern, const QString& localeName);
    ~DisplayDateFormat();
    DisplayDateFormat(const DisplayDateFormat&) = delete;
    DisplayDateFormat& operator=(const DisplayDateFormat&) = delete;

    // The calendar day as the locale writes it; the time zone plays no part.
    QString format(QDate date) const;
    // The ICU pattern the template resolved to ("MMM d, yyyy" for en_US).
    QString pattern() const;
    QString localeName() const;

private:
    void adoptPattern(const QString& pattern);

    struct Impl;
    std::unique_ptr<Impl> d;
};

namespace Formatters {

// "yyyy-MM-dd" (ASCII digits, the whole text) as the first moment of that local day:
// midnight, or the end of a daylight-saving gap that swallows midnight.
std::optional<QDateTime> day(QStringView text);

// The calendar day of a "yyyy-MM-dd" text (the whole text), without the local moment.
std::optional<QDate> dayDate(QStringView text);

// "yyyy-MM-dd HH:mm:ss" (the whole text) in local time. A wall time inside a
// daylight-saving gap moves forward by the gap.
std::optional<QDateTime> dateTime(QStringView text);

// The display format cached under formatKey + "_" + language ("displayDate_ro"), created on
// first use from the template; later calls with that key get the same object.
const DisplayDateFormat& display(const QString& formatKey, const QString& dateTemplate);
// The same cache for a fixed pattern ("d MMM yyyy" gives "5 May 2025" in English too).
const DisplayDateFormat& displayPattern(const QString& formatKey, const QString& pattern);

// The keys the display cache holds, sorted. For tests.
QStringList displayCacheKeys();

} // namespace Formatters

// A wire date-time, else the day of its first ten characters (so "2024-05-01T18:30:00Z"
// gives local midnight of that day).
std::optional<QDateTime> parseServerDate(const std::optional<QString>& text);

// "3 min. ago" / "acum 3 min." relative to now, "—" when the text is no date.
QString relativeDateText(const std::optional<QString>& text);
QString relativeDateText(const std::optional<QString>& text, const QDateTime& now);

// A bare wire date ("yyyy-MM-dd") for display; anything else gives "—".
QString displayDate(const std::optional<QString>& text);        // 1 mai 2024 / May 1, 2024
// Every word capitalised.
QString displayWeekdayDate(const std::optional<QString>& text); // Miercuri, 1 Mai / Wednesday, May 1
QString displayFullDate(const std::optional<QString>& text);    // Miercuri, 1 Mai 2024

// Each word (between blanks and line breaks) with its first character upper case and the rest
// lower case: "sâmbătă, 19 dec." gives "Sâmbătă, 19 Dec.".
QString capitalizedWords(const QString& text);

// "2h 2min", "59min"; "—" for no value or less than one second.
QString formatDuration(std::optional<qint64> seconds);

// Label of a code in the current language. Without a code: muscleGroupName and
// workoutStatusLabel give the empty text, the others "—". A code outside the table comes
// back unchanged, except for genderLabel, which gives "—".
QString muscleGroupName(const std::optional<QString>& code);
QString genderLabel(const std::optional<QString>& code);
QString objectiveLabel(const std::optional<QString>& code);
QString workoutStatusLabel(const std::optional<QString>& code);

} // namespace ztl
