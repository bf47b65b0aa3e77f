/*
 * Turns the JSON of the dashboard and notification replies into records, and computes goal
 * progress and the equality of two dashboards. Two policies meet here: DashboardResponse reads its
 * keys through LenientKeys, so a bad part vanishes alone, while the parts themselves, except
 * ActiveProgress and the hero_bg text, go through decoders that give up at their first defect. A
 * defect deep in one part therefore costs that part and leaves its neighbours standing. The
 * notification replies have no lenient layer, so there the same kind of defect fails the whole
 * reply.
 */
#include "models/dashboard.h"

#include "core/number_text.h"

#include <algorithm>
#include <cmath>

namespace ztl {

using namespace Qt::StringLiterals;

namespace {

// The keys of the dashboard: absent, null or a value that fails its decoder all leave the
// field absent, without touching the others; only a size refused fails the whole reply.
class LenientKeys {
public:
    // Only a reference is kept, so the object must be a named one that outlives the reader; a
    // temporary would leave it dangling.
    explicit LenientKeys(const QJsonObject& o) : m_object(o) {}

    template <typename T, typename F>
    std::optional<T> read(QLatin1StringView key, F decode)
    {
        const QJsonValue v = m_object.value(key);
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        Decoded<T> decoded = decode(v);
        if (!decoded) {
            // Other errors are dropped here, message included. The first refused size is kept with
            // its key as the path, such as "today: more than 1000000 entries", and later ones do
            // not replace it.
            if (decoded.error().oversized && !refused)
                refused = nested(key, std::move(decoded.error()));
            return std::nullopt;
        }
        return std::move(*decoded);
    }

    std::optional<DecodeError> refused;

private:
    const QJsonObject& m_object;
};

// One workout that does not decode fails the list, so its key ends up absent rather than
// shortened.
Decoded<QList<Workout>> workoutList(const QJsonValue& v)
{
    if (!v.isArray())
        return std::unexpected(DecodeError{QString(), QStringLiteral("expected a list")});
    return StrictReader::decodeList<Workout>(v.toArray());
}

Decoded<QString> text(const QJsonValue& v)
{
    if (!v.isString())
        return std::unexpected(DecodeError{QString(), QStringLiteral("expected a text")});
    return v.toString();
}

// Folds an absent text and an unreadable one into the same empty result, so callers test once.
std::optional<double> goalNumber(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    return parseDecimalText(*text);
}

} // namespace

Decoded<ActiveProgress> ActiveProgress::fromJson(const QJsonValue& v)
{
    if (!v.isObject())
        return std::unexpected(notAnObject());
    const QJsonObject o = v.toObject();
    ActiveProgress p;
    p.total = json::intOrText(o, "total"_L1);
    p.done = json::intOrText(o, "done"_L1);
    return p;
}

// Stricter than ActiveProgress: a weight sent as the text "80.5" is a wrong type and fails the
// record, which makes the dashboard lose all its stats, not just the weight.
Decoded<DashboardStats> DashboardStats::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    DashboardStats s;
    r.optional("weight"_L1, s.weight);
    r.optional("weight_delta"_L1, s.weightDelta);
    r.optional("month_done"_L1, s.monthDone);
    r.optional("month_prev"_L1, s.monthPrev);
    r.optional("pr_count"_L1, s.prCount);
    return std::move(r).finish(std::move(s));
}

// The three values must arrive as JSON strings; a bare number fails the goal. Whether the text is
// a readable number is not checked here but when progressPercent or remaining parses it.
Decoded<DashboardGoal> DashboardGoal::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    DashboardGoal g;
    r.requiredId("id"_L1, g.id);
    r.optional("title"_L1, g.title);
    r.optional("unit"_L1, g.unit);
    r.optional("deadline"_L1, g.deadline);
    r.optional("start_value"_L1, g.startValue);
    r.optional("current_value"_L1, g.currentValue);
    r.optional("target_value"_L1, g.targetValue);
    return std::move(r).finish(std::move(g));
}

double DashboardGoal::progressPercent() const
{
    const auto start = goalNumber(startValue);
    const auto target = goalNumber(targetValue);
    const auto current = goalNumber(currentValue);
    // With start equal to target the span would be 0, so the division is skipped and the answer is
    // 0 wherever current stands.
    if (!start || !target || !current || *target == *start)
        return 0;
    // Both differences carry the goal's direction, so the signs cancel for a falling goal: start
    // 90, target 80, current 85 gives -5 / -10, or 50 percent.
    double moved = *current - *start;
    double span = *target - *start;
    // Finite texts near the double range can overflow the differences; halved they cannot,
    // and the ratio stays the same.
    if (!std::isfinite(moved) || !std::isfinite(span)) {
        // Both are halved even if only one overflowed, or the ratio would change. Start -1e308,
        // target 1e308, current 0: the span overflows to infinity, while the halves give 0.5e308 /
        // 1e308, or 50 percent.
        moved = *current / 2 - *start / 2;
        span = *target / 2 - *start / 2;
    }
    const double percent = moved / span * 100;
    // Must come before the clamp: NaN compares false with both bounds, so std::clamp would hand it
    // back unchanged.
    if (std::isnan(percent))
        return 0;
    // Moving away from the target gives a negative percent, shown as 0; passing the target stays
    // at 100.
    return std::clamp(percent, 0.0, 100.0);
}

// Start plays no part. A falling goal with target 80 and current 85 gives -5, so the sign tells
// the direction still to go.
std::optional<double> DashboardGoal::remaining() const
{
    const auto target = goalNumber(targetValue);
    const auto current = goalNumber(currentValue);
    if (!target || !current)
        return std::nullopt;
    return *target - *current;
}

Decoded<CoachNote> CoachNote::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    CoachNote n;
    r.optional("content"_L1, n.content);
    r.optional("created_at"_L1, n.createdAt);
    return std::move(r).finish(std::move(n));
}

Decoded<DashboardResponse> DashboardResponse::fromJson(const QJsonValue& v)
{
    if (!v.isObject())
        return std::unexpected(notAnObject());
    const QJsonObject o = v.toObject();
    // Refers to the local object above, which has to stay declared before it.
    LenientKeys keys(o);
    DashboardResponse d;
    d.today = keys.read<QList<Workout>>("today"_L1, workoutList);
    d.upcoming = keys.read<QList<Workout>>("upcoming"_L1, workoutList);
    d.completed = keys.read<QList<Workout>>("completed"_L1, workoutList);
    d.stats = keys.read<DashboardStats>("stats"_L1, &DashboardStats::fromJson);
    d.goal = keys.read<DashboardGoal>("goal"_L1, &DashboardGoal::fromJson);
    d.inProgress = keys.read<QList<Workout>>("in_progress"_L1, workoutList);
    d.activeWorkout = keys.read<Workout>("active_workout"_L1, &Workout::fromJson);
    d.activeProgress = keys.read<ActiveProgress>("active_progress"_L1, &ActiveProgress::fromJson);
    d.plan = keys.read<Workout>("plan"_L1, &Workout::fromJson);
    d.coachNote = keys.read<CoachNote>("coach_note"_L1, &CoachNote::fromJson);
    d.heroBg = keys.read<QString>("hero_bg"_L1, text);
    // Checked once after the reads, since a refusal does not stop the later keys. It discards
    // everything decoded so far, so besides a non-object a refused size also fails the reply.
    if (keys.refused)
        return std::unexpected(std::move(*keys.refused));
    return d;
}

// Strict: is_read has to be a whole number, so a JSON true fails the notification.
Decoded<AppNotification> AppNotification::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    AppNotification n;
    r.requiredId("id"_L1, n.id);
    r.optional("type"_L1, n.type);
    r.optional("title"_L1, n.title);
    r.optional("message"_L1, n.message);
    r.optional("link"_L1, n.link);
    r.optional("user_id"_L1, n.userID);
    r.optional("is_read"_L1, n.isRead);
    r.optional("created_at"_L1, n.createdAt);
    r.optional("read_at"_L1, n.readAt);
    return std::move(r).finish(std::move(n));
}

// One bad entry fails the reply, and the error names it, as in "notifications[3].id: expected an
// id above 0".
Decoded<NotificationsResponse> NotificationsResponse::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    NotificationsResponse n;
    r.optionalList("notifications"_L1, n.notifications);
    r.optional("unread"_L1, n.unread);
    return std::move(r).finish(std::move(n));
}

// An absent success or a false one still decodes; a number in its place does not.
Decoded<NotificationWriteReply> NotificationWriteReply::fromJson(const QJsonValue& v)
{
    StrictReader r(v);
    NotificationWriteReply n;
    r.optional("success"_L1, n.success);
    return std::move(r).finish(std::move(n));
}

// DashboardResponse has no operator==, so a field added to it must be added here by hand, or
// changes to it go unnoticed.
bool sameContent(const DashboardResponse& a, const DashboardResponse& b)
{
    // Two absent values are the same, and one absent against one present is not. Only when both
    // are present are they passed on to the sameContent overload for their type.
    const auto same = [](const auto& x, const auto& y) { return x.has_value() == y.has_value() && (!x || sameContent(*x, *y)); };
    return same(a.inProgress, b.inProgress) && same(a.today, b.today) && same(a.upcoming, b.upcoming)
        && same(a.completed, b.completed) && same(a.activeWorkout, b.activeWorkout) && a.activeProgress == b.activeProgress
        && same(a.plan, b.plan) && a.stats == b.stats && a.goal == b.goal && a.coachNote == b.coachNote && a.heroBg == b.heroBg;
}

} // namespace ztl
