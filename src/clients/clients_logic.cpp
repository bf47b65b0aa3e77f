/*
 * Turns the client records of the service's replies into display texts and choices, as plain
 * functions that keep no state between calls. Measurements arrive as text, so the row, header and
 * body functions pass them through measurementNumber and mostly drop what is missing, unreadable
 * or not positive before formatting. Missing fields end as a dash, a localized fallback or an
 * absent label. The current time comes in as a parameter where a relative date needs it.
 */
#include "clients/clients_logic.h"

#include "api/strings_store.h"
#include "core/formatters.h"
#include "core/interface_language.h"
#include "core/number_text.h"
#include "core/text.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ztl::clients {

// The last label is there for every client: the relative date of the last activity, or the text
// for none. Weight and scheduled count come before it when positive, so the list holds one to
// three labels.
ClientRowTexts clientRowTexts(const TrainerClient& client, const QDateTime& now)
{
    ClientRowTexts t;
    t.name = client.displayName();
    t.initial = t.name.left(1).toUpper();
    t.inactive = client.active == 0;
    t.email = client.email.value_or(u"—"_s);
    if (const auto weight = measurementNumber(client.latestWeight); weight && *weight > 0)
        t.labels.append({formatDecimal(*weight) + u" kg"_s, u"scalemass"_s});
    if (client.scheduledCount && *client.scheduledCount > 0)
        t.labels.append({StringsStore::text(u"%lld programate"_s, {*client.scheduledCount}), u"calendar"_s});
    // A date in 1970, the start of Unix time, counts as no activity, like a missing or unparsable
    // one; otherwise the row would show an age of decades.
    if (client.lastActivity && parseServerDate(client.lastActivity) && !client.lastActivity->startsWith(u"1970"))
        t.labels.append({relativeDateText(client.lastActivity, now), u"clock"_s});
    else
        t.labels.append({localized(u"fără activitate"_s), u"moon.zzz"_s});
    return t;
}

std::optional<QString> clientsCountLine(const ClientsResponse& reply)
{
    // A missing list counts as zero received. With 50 received and a total of 120 the line is
    // made; with 120 of 120, or without a total, there is nothing cut short to tell.
    const qint64 received = reply.clients ? reply.clients->size() : 0;
    if (!reply.total || received >= *reply.total)
        return std::nullopt;
    return StringsStore::text(u"%lld din %lld clienți — folosește căutarea pentru a filtra"_s, {received, *reply.total});
}

QString clientsFoundText(const ClientsResponse& reply, const QString& searchText)
{
    // The cut-short case goes first: 1 received out of 3 must read as the count line, not as "1
    // client".
    if (const auto line = clientsCountLine(reply))
        return *line;
    const qint64 found = reply.clients ? reply.clients->size() : 0;
    if (found == 0)
        return clientListEmptyTexts(searchText).title;
    return found == 1 ? localized(u"1 client"_s) : StringsStore::text(u"%lld clienți"_s, {found});
}

EmptyTexts clientListEmptyTexts(const QString& searchText)
{
    if (searchText.isEmpty())
        return {u"person.2"_s, localized(u"Niciun client"_s), localized(u"Clienții tăi vor apărea aici."_s)};
    return {u"person.2"_s, localized(u"Nicio potrivire"_s), localized(u"Încearcă alt termen de căutare."_s)};
}

// Zero and negative numbers pass; callers that want a positive value test for it themselves.
std::optional<double> measurementNumber(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    return parseDecimalText(*text);
}

namespace {

std::optional<QString> flexText(const ClientDetailResponse& d, const QString& key)
{
    const auto it = d.client.constFind(key);
    return it == d.client.cend() ? std::nullopt : it->text();
}

} // namespace

QList<SymbolText> headerItems(const ClientDetailResponse& d)
{
    QList<SymbolText> items;
    if (const auto it = d.client.constFind(u"height"_s); it != d.client.cend()) {
        if (const auto h = it->doubleValue(); h && std::isfinite(*h) && *h > 0)
            items.append({formatDecimal(*h) + u" cm"_s, u"ruler"_s});
    }
    if (d.weights && !d.weights->isEmpty()) {
        // The first entry is taken as the latest; nothing here sorts the list.
        if (const auto w = measurementNumber(d.weights->first().weight); w && *w > 0)
            items.append({formatDecimal(*w) + u" kg"_s, u"scalemass"_s});
    }
    if (const auto phone = flexText(d, u"phone"_s); phone && !phone->isEmpty())
        items.append({*phone, u"phone"_s});
    return items;
}

std::optional<QString> clientEmail(const ClientDetailResponse& d)
{
    return flexText(d, u"email"_s);
}

QString headerEmail(const ClientDetailResponse& d)
{
    return clientEmail(d).value_or(u"—"_s);
}

QString headerObjective(const ClientDetailResponse& d)
{
    return objectiveLabel(flexText(d, u"objective"_s));
}

bool isInProgress(const Workout& w)
{
    return w.status == u"IN_PROGRESS"_s;
}

std::optional<Workout> coachModeWorkout(const QList<Workout>& workouts)
{
    const auto running = std::find_if(workouts.cbegin(), workouts.cend(), isInProgress);
    if (running != workouts.cend())
        return *running;
    // Dates are compared as text, which follows the calendar when year, month and day are
    // zero-padded: month "09" sorts before "10", while an unpadded "9" would sort after it. A
    // missing date compares as an empty string and so comes first.
    std::optional<Workout> earliest;
    for (const Workout& w : workouts) {
        if (w.status != u"SCHEDULED"_s)
            continue;
        // Strictly earlier only: among equal dates the first in the reply stays.
        if (!earliest || w.workoutDate.value_or(QString()) < earliest->workoutDate.value_or(QString()))
            earliest = w;
    }
    return earliest;
}

QString workoutTitle(const Workout& w)
{
    return w.title && !w.title->isEmpty() ? *w.title : localized(u"Antrenament"_s);
}

QList<Workout> existingWorkouts(const QList<Workout>& workouts)
{
    QList<Workout> out;
    for (const Workout& w : workouts) {
        if (w.status != u"COMPLETED"_s)
            out.append(w);
    }
    return out;
}

WeightRowTexts weightRowTexts(const WeightMeasurement& e)
{
    WeightRowTexts t;
    t.date = displayDate(e.measuredAt);
    // Body fat needs a positive value, while the weight below is shown for whatever number was
    // parsed, zero included.
    if (const auto fat = measurementNumber(e.bodyFat); fat && *fat > 0)
        t.bodyFat = localized(u"grăsime"_s) + u' ' + formatDecimal(*fat) + u'%';
    if (const auto w = measurementNumber(e.weight))
        t.weight = formatDecimal(*w) + u" kg"_s;
    return t;
}

namespace {

// "Piept 104", with `unit` after each figure.
QStringList bodyMeasurementParts(const BodyMeasurement& e, const QString& unit)
{
    // The table's order is the order of the shown parts. It holds pointers into `e`, which
    // outlives the loop, and the labels are localized during the call, not stored in translated
    // form.
    const std::pair<const char16_t*, const std::optional<QString>*> parts[] = {
        {u"Piept", &e.chest},        {u"Talie", &e.waist},         {u"Șolduri", &e.hips},
        {u"Braț L", &e.leftArm},     {u"Braț R", &e.rightArm},     {u"Femural L", &e.leftThigh},
        {u"Femural R", &e.rightThigh}, {u"Gât", &e.neck},
    };
    QStringList shown;
    for (const auto& [label, value] : parts) {
        if (const auto v = measurementNumber(*value); v && *v > 0)
            shown.append(localized(QString::fromUtf16(label)) + u' ' + formatDecimal(*v) + unit);
    }
    return shown;
}

} // namespace

QString bodyMeasurementSummary(const BodyMeasurement& e)
{
    const QStringList shown = bodyMeasurementParts(e, {});
    return shown.isEmpty() ? localized(u"fără valori"_s) : shown.join(u" · "_s);
}

QString spokenBodyMeasurement(const BodyMeasurement& e)
{
    const QStringList said = bodyMeasurementParts(e, u" cm"_s);
    return said.isEmpty() ? localized(u"fără valori"_s) : said.join(u", "_s);
}

SessionRowTexts sessionRowTexts(const ClientSession& s)
{
    SessionRowTexts t;
    t.day = s.dayName.value_or(localized(u"Antrenament"_s));
    // The first ten characters are the date part of a timestamp written as year-month-day; the
    // time of day is dropped.
    t.date = s.startedAt ? displayDate(s.startedAt->left(10)) : u"—"_s;
    t.completed = s.completedAt.has_value();
    t.status = t.completed ? formatDuration(s.durationSeconds) : localized(u"în desfășurare"_s);
    return t;
}

bool canCreateClient(const QString& firstName, const QString& lastName, const QString& email)
{
    // A plausibility test: "@" and "." may stand anywhere, so a text with "@" but no "." is
    // refused and their order is not looked at. The names are trimmed for the test alone; the
    // caller's texts stay as they are.
    return !trimmedBlanks(firstName).isEmpty() && !trimmedBlanks(lastName).isEmpty() && email.contains(u'@')
        && email.contains(u'.');
}

QString trimmedNote(const QString& content)
{
    return content.trimmed();
}

} // namespace ztl::clients
