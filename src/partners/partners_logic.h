#pragma once

#include "models/shared_workouts.h"
#include "models/workout.h"

#include <QList>
#include <QString>

#include <optional>

// The rules of the partners' screens that hold without widgets: texts built from records,
// predicates, the report's limits, the banner's revision rule and the comparison's cells.
namespace ztl::partners {

// Spaces and tabs removed from both ends (line breaks stay).
QString trimBlanks(const QString& text);
// The trimmed address holds "@" and "."; nothing else is checked.
bool isEmailValid(const QString& email);

// The day of a wire date-time (its first ten characters) for display; "—" when absent, shorter
// or no date.
QString rowDateText(const std::optional<QString>& dateTime);
// A sent invitation's status (exact text); an unknown value is shown as it came.
QString sentInvitationStatusLabel(const std::optional<QString>& status);
// A name of a record, or "—".
QString nameOrDash(const std::optional<QString>& name);

bool isSuspended(const PartnersOverview& overview);
bool canInvite(const PartnersOverview& overview);
// The invite section's single line when the form is not offered (the suspension notice or why
// partners are not available); empty when the form is offered.
QString inviteNotice(const PartnersOverview& overview);
// "%d/10 invitații rămase azi" with the remaining count (0 when absent).
QString remainingText(const PartnersOverview& overview);
// The success text of an answer to a partner invitation on the partners screen.
QString respondSuccessText(const QString& action);

// What follows an accepted report.
enum class FollowUp { None, BlockPartner, RemovePartner, DeclineBlock };

// What the report sheet reports, fixed when it opens.
struct ReportTarget {
    QString kind; // "partnership" or "invitation"
    qint64 targetId = 0;
    QString name;
    FollowUp followUp = FollowUp::None;
    // "partnership-17".
    QString identity() const { return kind + u'-' + QString::number(targetId); }
    bool operator==(const ReportTarget&) const = default;
};
ReportTarget reportPartner(const Partner& partner, FollowUp followUp);
ReportTarget reportInvitation(const ReceivedInvite& invite, FollowUp followUp);
// The success text once the report and its follow-up were accepted.
QString reportSuccessText(FollowUp followUp);

inline constexpr qsizetype kReportDetailsLimit = 500;
// Characters as the user sees them (an accented letter or an emoji is one).
qsizetype visibleLength(const QString& text);
// The first 500 visible characters of a longer text; a shorter one unchanged.
QString clampDetails(const QString& text);

// The hub: the user's own workouts that may be sent (not "COMPLETED", exactly; no trainer).
QList<Workout> shareableWorkouts(const QList<Workout>& workouts);
QString sharedStateLabel(const std::optional<QString>& state);
// An invitation row's headline: the joint-workout wording when a non-empty title comes with it.
QString invitationHeadline(const QString& name, const std::optional<QString>& workoutTitle);
// "Acceptă și începe" when the invitation carries a workout (an empty title too), else "Acceptă".
QString acceptLabel(const std::optional<QString>& workoutTitle);
// The buttons of an active joint workout besides "Compară" (which every row has).
enum class StartButton { None, Start, Continue };
StartButton startButtonOf(const SharedItem& item);

// The banner's line from the last status that decoded ("—" before the first).
QString bannerStatusText(const std::optional<SharedStatus>& status);
// A change of the plan's revision: only a present revision that differs from the last present
// one of the same run counts; the first one is only recorded.
class RevisionWatch {
public:
    bool changed(const std::optional<QString>& revision);

private:
    std::optional<QString> m_last;
};

// One row of the comparison: a label, the user's cell and the partner's.
struct CompareRow {
    QString label;
    QString mine;
    QString partner;
    bool operator==(const CompareRow&) const = default;
};
QString partnerDisplayName(const SharedCompare& compare);
// Shown first while the partner has not finished; empty otherwise.
QString waitingText(const SharedCompare& compare);
QList<CompareRow> totalsRows(const SharedCompare& compare);
QList<CompareRow> exerciseRows(const SharedCompare& compare, const SharedCompare::Ex& exercise);

} // namespace ztl::partners
