/*
 * Turns partner, invitation and joint-workout records into the texts, choices and table cells that
 * the screens show. The functions work on their arguments and keep no state between calls;
 * RevisionWatch is the exception and remembers the last revision it was given. Absent values
 * mostly become a dash or the most cautious choice, and unknown codes have a defined fallback.
 * Texts pass through the language lookup when they are asked for, and several functions build on
 * the same name, date and number helpers.
 */
#include "partners/partners_logic.h"

#include "api/strings_store.h"
#include "core/formatters.h"
#include "core/interface_language.h"
#include "core/number_text.h"

#include <QTextBoundaryFinder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ztl::partners {

namespace {
const QString dash = u"—"_s;
}

QString trimBlanks(const QString& text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    // For a text of blanks only, this loop runs up to the end, the second one never starts and the
    // result is empty.
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

bool isEmailValid(const QString& email)
{
    const QString trimmed = trimBlanks(email);
    return trimmed.contains(u'@') && trimmed.contains(u'.');
}

QString rowDateText(const std::optional<QString>& dateTime)
{
    if (!dateTime || dateTime->size() < 10)
        return dash;
    // The time part is cut off before formatting: "2026-12-25 18:30:00" is passed on as
    // "2026-12-25".
    return displayDate(dateTime->left(10));
}

QString sentInvitationStatusLabel(const std::optional<QString>& status)
{
    if (!status)
        return dash;
    // The list is built once and holds the untranslated labels; the lookup happens at each return,
    // so the first call does not fix the language.
    static const QList<std::pair<QString, QString>> labels{
        {u"pending"_s, u"În așteptare"_s}, {u"expired"_s, u"Expirată"_s},  {u"accepted"_s, u"Acceptată"_s},
        {u"declined"_s, u"Respinsă"_s},    {u"cancelled"_s, u"Anulată"_s},
    };
    for (const auto& [code, label] : labels) {
        if (*status == code)
            return localized(label);
    }
    return *status;
}

// Only an absent name gives the dash; a present but empty one is returned empty.
QString nameOrDash(const std::optional<QString>& name)
{
    return name.value_or(dash);
}

bool isSuspended(const PartnersOverview& o)
{
    // Either sign is enough: the flag, or the reason when the flag is absent or false.
    return o.suspended.value_or(false) || o.reason == u"SUSPENDED"_s;
}

bool canInvite(const PartnersOverview& o)
{
    // An absent eligibility counts as no, and a suspension outweighs a granted one.
    return o.eligible.value_or(false) && !isSuspended(o);
}

QString inviteNotice(const PartnersOverview& o)
{
    // Suspension is tested first because canInvite is false for it too, and the notice would
    // otherwise fall through to the eligibility reasons.
    if (isSuspended(o))
        // The text is looked up as written; the address in it is the product's, a build setting.
        return localized(u"Funcția a fost suspendată — contactează suport@zentrel.ro"_s)
            .replace(u"suport@zentrel.ro"_s, QStringLiteral(ZTL_SUPPORT_EMAIL));
    if (canInvite(o))
        return {};
    if (o.reason == u"NO_SOLO_WORKOUT"_s)
        return localized(u"Fă un antrenament liber ca să activezi partenerii"_s);
    return localized(u"Partenerii de antrenament sunt disponibili pentru conturile Solo și pentru clienții care au "
                     "făcut cel puțin un antrenament liber."_s);
}

QString remainingText(const PartnersOverview& o)
{
    // The 10 is part of the text and only the count is filled in: 3 remaining reads "3/10
    // invitații rămase azi".
    return StringsStore::text(u"%d/10 invitații rămase azi"_s, {o.remainingToday.value_or(0)});
}

QString respondSuccessText(const QString& action)
{
    if (action == u"accept"_s)
        return localized(u"Acum sunteți parteneri de antrenament."_s);
    if (action == u"decline"_s)
        return localized(u"Invitația a fost respinsă."_s);
    // Any other action lands here, which covers "decline_block".
    return localized(u"Utilizatorul a fost blocat."_s);
}

ReportTarget reportPartner(const Partner& partner, FollowUp followUp)
{
    // The kind tells which sort of record the id belongs to, so the two must be set together; here
    // it is the partner record's id.
    return {u"partnership"_s, partner.id, nameOrDash(partner.name), followUp};
}

ReportTarget reportInvitation(const ReceivedInvite& invite, FollowUp followUp)
{
    return {u"invitation"_s, invite.id, nameOrDash(invite.from), followUp};
}

QString reportSuccessText(FollowUp followUp)
{
    switch (followUp) {
    case FollowUp::None:
        break;
    case FollowUp::BlockPartner:
    case FollowUp::DeclineBlock:
        return localized(u"Raportul a fost trimis, iar utilizatorul a fost blocat."_s);
    case FollowUp::RemovePartner:
        return localized(u"Raportul a fost trimis, iar partenerul a fost eliminat."_s);
    }
    return localized(u"Raportul a fost trimis."_s);
}

qsizetype visibleLength(const QString& text)
{
    // The end of the text is itself a boundary, so "ab" yields 1, 2 and then -1, which counts two;
    // an empty text yields -1 at once and counts zero.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString clampDetails(const QString& text)
{
    // Each visible character takes at least one UTF-16 unit: a shorter text needs no walk.
    if (text.size() <= kReportDetailsLimit)
        return text;
    // Cutting at a grapheme boundary never splits a surrogate pair or a letter from its accent.
    // With 499 plain letters followed by three two-unit emoji, the 500th character ends at unit
    // 501, so 501 units are kept.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    qsizetype end = 0;
    while (count < kReportDetailsLimit) {
        const qsizetype next = finder.toNextBoundary();
        // The text can run out before the limit although it has more than 500 units: 300 emoji of
        // two units each take 600 units but are only 300 characters.
        if (next < 0)
            return text;
        end = next;
        ++count;
    }
    return end >= text.size() ? text : text.left(end);
}

QList<Workout> shareableWorkouts(const QList<Workout>& workouts)
{
    QList<Workout> out;
    std::copy_if(workouts.begin(), workouts.end(), std::back_inserter(out),
                 [](const Workout& w) { return w.status != u"COMPLETED"_s && !w.trainerID; });
    return out;
}

QString sharedStateLabel(const std::optional<QString>& state)
{
    if (state == u"finished"_s)
        return localized(u"terminat"_s);
    if (state == u"in_progress"_s)
        return localized(u"în desfășurare"_s);
    // An absent or unknown state also reads as not started.
    return localized(u"nepornit"_s);
}

QString invitationHeadline(const QString& name, const std::optional<QString>& workoutTitle)
{
    if (workoutTitle && !workoutTitle->isEmpty())
        return StringsStore::text(u"%@ te invită să te antrenezi împreună: „%@”"_s, {name, *workoutTitle});
    return StringsStore::text(u"%@ vrea să fie partenerul tău de antrenament"_s, {name});
}

QString acceptLabel(const std::optional<QString>& workoutTitle)
{
    return localized(workoutTitle ? u"Acceptă și începe"_s : u"Acceptă"_s);
}

StartButton startButtonOf(const SharedItem& item)
{
    // Without a workout id there is nothing to start, whatever the state; an absent or unknown
    // state with an id offers Start.
    if (!item.workoutId || item.myState == u"finished"_s)
        return StartButton::None;
    return item.myState == u"in_progress"_s ? StartButton::Continue : StartButton::Start;
}

QString bannerStatusText(const std::optional<SharedStatus>& status)
{
    if (!status)
        return dash;
    const QString name = nameOrDash(status->partnerName);
    const SharedPart& p = status->partner;
    if (p.state == u"finished"_s)
        return StringsStore::text(u"%@ · a terminat"_s, {name});
    if (p.state == u"in_progress"_s) {
        // The number shown is the exercise under way, one past those done: 2 done of 5 gives 3 of
        // 5, and 5 of 5 stays at 5. A total of zero is raised to 1 and a negative done count to 0,
        // giving 1 of 1 at the least.
        const qint64 m = std::max<qint64>(p.total, 1);
        // done + 1 without overflowing on a hostile count.
        const qint64 n = p.done >= m ? m : std::max<qint64>(p.done, 0) + 1;
        return StringsStore::text(u"%@ · exercițiul %d din %d"_s, {name, n, m});
    }
    return StringsStore::text(u"%@ · nu a început încă"_s, {name});
}

bool RevisionWatch::changed(const std::optional<QString>& revision)
{
    if (!revision)
        return false;
    // The comparison must come before the new value is stored. The run "a", absent, "b", "b" gives
    // false, false, true, false: the absent one leaves "a" as the value to compare with.
    const bool differs = m_last && *m_last != *revision;
    m_last = revision;
    return differs;
}

QString partnerDisplayName(const SharedCompare& compare)
{
    return nameOrDash(compare.partnerName);
}

QString waitingText(const SharedCompare& compare)
{
    if (compare.partnerFinished)
        return {};
    return StringsStore::text(u"%@ nu a terminat încă. Te anunțăm când termină."_s, {partnerDisplayName(compare)});
}

namespace {

QString kg(double value)
{
    return formatDecimal(value) + u" kg"_s;
}

QString bestSet(const SharedCompare::ExSide& side)
{
    return formatDecimal(side.bestWeight) + u" kg × "_s + QString::number(side.bestReps);
}

} // namespace

// The three rows are there in every case; absent partner totals put a dash in the whole partner
// column.
QList<CompareRow> totalsRows(const SharedCompare& c)
{
    const auto& p = c.partner;
    return {
        {localized(u"Volum"_s), kg(c.me.volume), p ? kg(p->volume) : dash},
        {localized(u"Serii"_s), QString::number(c.me.sets), p ? QString::number(p->sets) : dash},
        {localized(u"Durată"_s), formatDuration(c.me.durationSeconds), p ? formatDuration(p->durationSeconds) : dash},
    };
}

QList<CompareRow> exerciseRows(const SharedCompare& c, const SharedCompare::Ex& ex)
{
    // The partner's results stay hidden until the partner has finished.
    const std::optional<SharedCompare::ExSide> partner = c.partnerFinished ? ex.partner : std::nullopt;
    // Either side may lack the exercise on its own, so each cell falls back to the dash
    // separately.
    return {
        {localized(u"Cea mai bună serie"_s), ex.me ? bestSet(*ex.me) : dash, partner ? bestSet(*partner) : dash},
        {localized(u"Volum"_s), ex.me ? kg(ex.me->volume) : dash, partner ? kg(partner->volume) : dash},
    };
}

} // namespace ztl::partners
