/*
 * Turns the service's date strings, durations and code words into display text in English or
 * Romanian. Dates are parsed strictly by position, and text that does not fit yields nullopt,
 * which the display functions show as a dash. Calendar dates go through DisplayDateFormat, a
 * wrapper around an ICU formatter; the display functions share instances from a locked cache,
 * keyed by format and language. Relative times build an ICU formatter for each call instead. Code
 * words are looked up in constant tables, and the language is asked for anew each time, so a
 * switch takes effect with the next text.
 */
#include "core/formatters.h"

#include "core/interface_language.h"

#include <QMutex>
#include <QTime>

#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <map>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

const QString kNoValue = u"—"_s;

// Qt and ICU both hold UTF-16, so the units are copied as they are.
icu::UnicodeString toIcu(QStringView text)
{
    return icu::UnicodeString(text.utf16(), static_cast<int32_t>(text.size()));
}

QString fromIcu(const icu::UnicodeString& text)
{
    return QString::fromUtf16(text.getBuffer(), text.length());
}

bool isEnglish()
{
    return StringsStore::interfaceLanguageCode() == u"en";
}

QString currentLocaleName()
{
    // Every language code other than "en" ends up as Romanian.
    return isEnglish() ? u"en_US"_s : u"ro_RO"_s;
}

icu::Locale icuLocale(const QString& name)
{
    // The temporary byte array lives until the end of the full expression, long enough for Locale
    // to read the name.
    return icu::Locale(name.toLatin1().constData());
}

// Exactly `count` ASCII digits from `pos`.
std::optional<int> asciiDigits(QStringView text, qsizetype pos, qsizetype count)
{
    // Signs, spaces and digits of other scripts are refused, which QString::toInt() would not do
    // for all of them. The text is indexed unchecked, so pos + count must not exceed its size. For
    // "07" the value goes 0, then 0 * 10 + 7 = 7.
    int value = 0;
    for (qsizetype i = pos; i < pos + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// "yyyy-MM-dd" at the start of the text; the caller checks the length.
std::optional<QDate> wireDatePrefix(QStringView text)
{
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    const auto y = asciiDigits(text, 0, 4);
    const auto m = asciiDigits(text, 5, 2);
    const auto d = asciiDigits(text, 8, 2);
    if (!y || !m || !d)
        return std::nullopt;
    const QDate date(*y, *m, *d); // no year 0, no 31 April
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// Exactly ten characters are required, so "2024-03-05 10:00:00" is refused here and its time is
// not silently dropped.
std::optional<QDate> wireDate(QStringView text)
{
    if (text.size() != 10)
        return std::nullopt;
    return wireDatePrefix(text);
}

QDateTime localMoment(QDate date, QTime time)
{
    const QDateTime local(date, time, Qt::LocalTime);
    if (local.isValid())
        return local;
    // Qt calls a wall time inside a gap invalid. Read it with the offset in force before the
    // gap, which lands as far past the gap's end as the time was past its start.
    const QDateTime asUtc(date, time, Qt::UTC);
    // Example: clocks jump from 02:00 to 03:00 as the offset goes from +1 h to +2 h, and the time
    // is 02:30. A day earlier the offset is 3600 s, so the moment is 01:30 UTC, which reads 03:30
    // local time, 30 minutes past the gap's end.
    const int offsetBefore = asUtc.addSecs(-86400).toLocalTime().offsetFromUtc();
    return asUtc.addSecs(-offsetBefore).toLocalTime();
}

// Nothing here removes entries, and each formatter sits behind its own pointer, so a reference
// handed out stays valid while the map grows.
struct DisplayCache {
    QMutex mutex;
    std::map<QString, std::unique_ptr<DisplayDateFormat>> entries;
};

// Created on first use; the language guarantees that a local static is initialised once even when
// several threads arrive together.
DisplayCache& displayCache()
{
    static DisplayCache cache;
    return cache;
}

} // namespace

// Cached instances can be used from several threads, and an ICU formatter sets its own calendar
// while formatting, so the mutex guards that step. The locale name and the pattern are written
// only during construction and are read without it.
struct DisplayDateFormat::Impl {
    QMutex mutex;
    QString localeName;
    QString pattern;
    std::unique_ptr<icu::SimpleDateFormat> format; // null when ICU could not build it
};

// The template only names the wanted fields; ICU picks their order and punctuation for the locale.
// On failure the formatter stays null and format() falls back to ISO text.
DisplayDateFormat::DisplayDateFormat(const QString& dateTemplate, const QString& localeName)
    : d(std::make_unique<Impl>())
{
    d->localeName = localeName;
    const icu::Locale locale = icuLocale(localeName);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status))
        return;
    const icu::UnicodeString pattern = generator->getBestPattern(toIcu(dateTemplate), status);
    if (U_FAILURE(status))
        return;
    adoptPattern(fromIcu(pattern));
}

// The pattern is used as given in either language; only the names within it, such as those of
// months, follow the locale.
DisplayDateFormat::DisplayDateFormat(FixedPattern pattern, const QString& localeName) : d(std::make_unique<Impl>())
{
    d->localeName = localeName;
    adoptPattern(pattern.pattern);
}

void DisplayDateFormat::adoptPattern(const QString& pattern)
{
    const icu::Locale locale = icuLocale(d->localeName);
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(toIcu(pattern), locale, status);
    // Days are formatted as noon UTC of the day, so no zone or DST shift can move them. The
    // calendar is proleptic Gregorian like QDate's (ICU switches to Julian before 1582).
    auto calendar = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::getGMT()->clone(),
                                                             locale, status);
    // The switch from Julian is moved to 8.64e15 ms before 1970, which at 86,400,000 ms a day is
    // 100 million days, far earlier than any date parsed here.
    calendar->setGregorianChange(-8.64e15, status);
    // ICU calls do nothing once the status holds a failure, so one test covers the three steps
    // above. Returning here leaves both pattern and formatter unset.
    if (U_FAILURE(status))
        return;
    // adoptCalendar() takes ownership, hence the release().
    format->adoptCalendar(calendar.release());
    d->pattern = pattern;
    d->format = std::move(format);
}

// Defined here because deleting Impl needs its complete type.
DisplayDateFormat::~DisplayDateFormat() = default;

// An invalid date gives an empty string, not a dash. Without a formatter the result is ISO text
// such as 2024-03-05.
QString DisplayDateFormat::format(QDate date) const
{
    if (!date.isValid())
        return {};
    if (!d->format)
        return date.toString(Qt::ISODate);
    const double noonUtc =
        static_cast<double>(QDateTime(date, QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
    icu::UnicodeString out;
    {
        QMutexLocker lock(&d->mutex);
        d->format->format(noonUtc, out);
    }
    return fromIcu(out);
}

QString DisplayDateFormat::pattern() const
{
    return d->pattern;
}

QString DisplayDateFormat::localeName() const
{
    return d->localeName;
}

namespace Formatters {

// Gives local midnight, or a later time where a clock change skips midnight, as localMoment()
// resolves it.
std::optional<QDateTime> day(QStringView text)
{
    const auto date = wireDate(text);
    if (!date)
        return std::nullopt;
    return localMoment(*date, QTime(0, 0));
}

std::optional<QDate> dayDate(QStringView text)
{
    return wireDate(text);
}

std::optional<QDateTime> dateTime(QStringView text)
{
    // The length is tested first, which makes the fixed positions below safe to index. The text is
    // read as local wall time.
    if (text.size() != 19 || text[10] != u' ' || text[13] != u':' || text[16] != u':')
        return std::nullopt;
    const auto date = wireDatePrefix(text);
    const auto h = asciiDigits(text, 11, 2);
    const auto m = asciiDigits(text, 14, 2);
    const auto s = asciiDigits(text, 17, 2);
    if (!date || !h || !m || !s)
        return std::nullopt;
    // The digits alone would allow 24:00:00 or a 60th second; QTime rejects both.
    const QTime time(*h, *m, *s);
    if (!time.isValid())
        return std::nullopt;
    return localMoment(*date, time);
}

namespace {

// The key joins format and language, for example displayDate_en, so switching back to a language
// reuses its formatter. On a hit make is not called, so one formatKey must always go with the same
// template: the first caller decides what is built.
template <typename Make>
const DisplayDateFormat& cachedDisplay(const QString& formatKey, Make make)
{
    const QString language = StringsStore::interfaceLanguageCode();
    const QString key = formatKey + u'_' + language;
    DisplayCache& cache = displayCache();
    // Held across creation too, so two callers never build two formatters for one key.
    QMutexLocker lock(&cache.mutex);
    // operator[] inserts a null pointer for a new key, and that null marks a formatter still to be
    // built.
    auto& entry = cache.entries[key];
    if (!entry)
        entry = make(language == u"en" ? u"en_US"_s : u"ro_RO"_s);
    return *entry;
}

} // namespace

const DisplayDateFormat& display(const QString& formatKey, const QString& dateTemplate)
{
    return cachedDisplay(formatKey, [&](const QString& locale) {
        return std::make_unique<DisplayDateFormat>(dateTemplate, locale);
    });
}

// Shares its cache with display(), so a key used there must not be reused here for another
// pattern.
const DisplayDateFormat& displayPattern(const QString& formatKey, const QString& pattern)
{
    return cachedDisplay(formatKey, [&](const QString& locale) {
        return std::make_unique<DisplayDateFormat>(DisplayDateFormat::FixedPattern{pattern}, locale);
    });
}

// The keys come out sorted, as std::map iterates in key order.
QStringList displayCacheKeys()
{
    DisplayCache& cache = displayCache();
    QMutexLocker lock(&cache.mutex);
    QStringList keys;
    for (const auto& [key, format] : cache.entries)
        keys << key;
    return keys;
}

} // namespace Formatters

// Tries date and time first, then the first ten characters as a day. "2024-03-05T10:20:30" fails
// the first test on its T and is read as the start of 5 March; a valid date with an impossible
// time ends the same way.
std::optional<QDateTime> parseServerDate(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    if (auto moment = Formatters::dateTime(*text))
        return moment;
    return Formatters::day(QStringView(*text).left(10));
}

namespace {

struct RelativeOffset {
    qint64 value; // negative in the past
    URelativeDateTimeUnit unit;
};

// The largest unit that fits, as a desktop user reads it. Days and longer follow the local
// wall clock, so the same time yesterday is a day ago across a DST change and months have
// their own lengths.
RelativeOffset relativeOffset(const QDateTime& date, const QDateTime& now)
{
    // The sign is split off and put back at the end, so 90 seconds ago becomes -(90 / 60) = -1
    // minute.
    const qint64 secs = now.secsTo(date);
    const qint64 sign = secs < 0 ? -1 : 1;
    const qint64 span = secs < 0 ? -secs : secs;
    if (span < 60)
        return {sign * span, UDAT_REL_UNIT_SECOND};
    if (span < 3600)
        return {sign * (span / 60), UDAT_REL_UNIT_MINUTE};

    // The local reading is relabelled as UTC, where every day has 86,400 seconds, so differences
    // follow the clock on the wall and not the time elapsed.
    const auto wallClock = [](const QDateTime& t) {
        const QDateTime local = t.toLocalTime();
        return QDateTime(local.date(), local.time(), Qt::UTC);
    };
    const QDateTime from = wallClock(secs < 0 ? date : now);
    const QDateTime to = wallClock(secs < 0 ? now : date);
    // From 10:00 to 10:00 the next day across a spring change only 23 hours elapse, but the wall
    // clock moves 86,400 seconds, so this test fails and the result is one day. Below that, the
    // hours shown are elapsed ones.
    if (from.secsTo(to) < 86400)
        return {sign * (span / 3600), UDAT_REL_UNIT_HOUR};
    int months = (to.date().year() - from.date().year()) * 12 + to.date().month()
        - from.date().month();
    // The last month counts only when complete. From 31 January to 1 March the difference is 2,
    // but two months on is 31 March, past the end, so 1 remains.
    if (months > 0 && from.addMonths(months) > to)
        --months;
    if (months >= 12)
        return {sign * (months / 12), UDAT_REL_UNIT_YEAR};
    if (months >= 1)
        return {sign * months, UDAT_REL_UNIT_MONTH};
    // At least 1 here, since anything under a day has already returned. Twenty days give 20 / 7 =
    // 2 weeks, the remainder being dropped.
    const qint64 days = from.secsTo(to) / 86400;
    if (days >= 7)
        return {sign * (days / 7), UDAT_REL_UNIT_WEEK};
    return {sign * days, UDAT_REL_UNIT_DAY};
}

} // namespace

QString relativeDateText(const std::optional<QString>& text, const QDateTime& now)
{
    const auto date = parseServerDate(text);
    if (!date)
        return kNoValue;
    UErrorCode status = U_ZERO_ERROR;
    icu::RelativeDateTimeFormatter formatter(icuLocale(currentLocaleName()), nullptr,
                                             UDAT_STYLE_SHORT, UDISPCTX_CAPITALIZATION_NONE,
                                             status);
    if (U_FAILURE(status))
        return kNoValue;
    icu::UnicodeString out;
    // The service's clock may run a little ahead of ours: a moment just written reads "now",
    // never "in 0 sec." or "in 1 sec.".
    if (const qint64 ahead = now.secsTo(*date); ahead >= 0 && ahead < 60) {
        // Covers 0 to 59 seconds ahead; a moment even one second in the past goes on to the
        // counted form below.
        formatter.format(UDAT_DIRECTION_PLAIN, UDAT_ABSOLUTE_NOW, out, status);
        return U_FAILURE(status) ? kNoValue : fromIcu(out);
    }
    const RelativeOffset offset = relativeOffset(*date, now);
    // formatNumeric() keeps the number where format() might say "yesterday", and the sign selects
    // past or future wording.
    formatter.formatNumeric(static_cast<double>(offset.value), offset.unit, out, status);
    if (U_FAILURE(status))
        return kNoValue;
    return fromIcu(out);
}

QString relativeDateText(const std::optional<QString>& text)
{
    return relativeDateText(text, QDateTime::currentDateTime());
}

// Raises the first character after whitespace and lowers the rest, so "joi, 5 MAR" becomes "Joi, 5
// Mar". Other punctuation does not start a word: "a-b" becomes "A-b".
QString capitalizedWords(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool wordStart = true;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is taken whole, because half of one has no case mapping; an unpaired
        // surrogate passes through as a single unit.
        const qsizetype len = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QString c = text.mid(i, len);
        const bool blank = c.size() == 1 && (c.at(0).isSpace());
        out += blank ? c : wordStart ? c.toUpper() : c.toLower();
        wordStart = blank;
        i += len;
    }
    return out;
}

namespace {

// Accepts a bare day only, so text that also carries a time gives a dash. Each caller passes its
// own key, as the cache requires for differing templates.
QString displayWith(const std::optional<QString>& text, const QString& formatKey,
                    const QString& dateTemplate, bool capitalised)
{
    if (!text)
        return kNoValue;
    const auto date = wireDate(*text);
    if (!date)
        return kNoValue;
    const QString out = Formatters::display(formatKey, dateTemplate).format(*date);
    return capitalised ? capitalizedWords(out) : out;
}

} // namespace

QString displayDate(const std::optional<QString>& text)
{
    return displayWith(text, u"displayDate"_s, u"d MMM yyyy"_s, false);
}

QString displayWeekdayDate(const std::optional<QString>& text)
{
    return displayWith(text, u"displayDay"_s, u"EEEE d MMM"_s, true);
}

QString displayFullDate(const std::optional<QString>& text)
{
    return displayWith(text, u"displayDayFull"_s, u"EEEE, d MMMM yyyy"_s, true);
}

// Leftover seconds are dropped, not rounded: 3725 s gives "1h 2min" and 59 s gives "0min". Hours
// are not split into days, so 90,000 s reads "25h 0min". Zero and negative values count as no
// value.
QString formatDuration(std::optional<qint64> seconds)
{
    if (!seconds || *seconds < 1)
        return kNoValue;
    const qint64 minutes = (*seconds % 3600) / 60;
    if (*seconds < 3600)
        return QString::number(minutes) + u"min"_s;
    return QString::number(*seconds / 3600) + u"h "_s + QString::number(minutes) + u"min"_s;
}

namespace {

// The views point at string literals, which last for the whole program, so the tables can be
// constexpr.
struct Label {
    QStringView code;
    QStringView english;
    QStringView romanian;
};

// Several codes may share a label, as CVADRICEPS and LEGS do, so a label cannot be turned back
// into its code.
constexpr Label kMuscleGroups[] = {
    {u"CHEST", u"Chest", u"Piept"},
    {u"BACK", u"Back", u"Spate"},
    {u"SHOULDERS", u"Shoulders", u"Umeri"},
    {u"BICEPS", u"Biceps", u"Biceps"},
    {u"TRICEPS", u"Triceps", u"Triceps"},
    {u"CVADRICEPS", u"Legs", u"Picioare"},
    {u"LEGS", u"Legs", u"Picioare"},
    {u"FEMURALI", u"Hamstrings", u"Femurali"},
    {u"GLUTES", u"Glutes", u"Fesieri"},
    {u"FESIERI", u"Glutes", u"Fesieri"},
    {u"CALVES", u"Calves", u"Gambe"},
    {u"GAMBE", u"Calves", u"Gambe"},
    {u"ABS", u"Abs", u"Abdomen"},
    {u"ABDOMEN", u"Abs", u"Abdomen"},
    {u"TRAPEZ", u"Traps", u"Trapez"},
    {u"ANTEBRATE", u"Forearms", u"Antebrațe"},
    {u"FULL_BODY", u"Full body", u"Corp întreg"},
};

constexpr Label kGenders[] = {
    {u"MALE", u"Male", u"Masculin"},
    {u"FEMALE", u"Female", u"Feminin"},
    {u"OTHER", u"Other", u"Altul"},
};

constexpr Label kObjectives[] = {
    {u"MUSCLE_GAIN", u"Muscle gain", u"Masă musculară"},
    {u"FAT_LOSS", u"Fat loss", u"Slăbire"},
    {u"MAINTENANCE", u"Maintenance", u"Menținere"},
    {u"STRENGTH", u"Strength", u"Forță"},
    {u"GENERAL_FITNESS", u"General fitness", u"Fitness general"},
};

constexpr Label kWorkoutStatuses[] = {
    {u"DRAFT", u"Draft", u"Ciornă"},
    {u"SCHEDULED", u"Scheduled", u"Programat"},
    {u"IN_PROGRESS", u"In progress", u"În desfășurare"},
    {u"COMPLETED", u"Completed", u"Finalizat"},
    {u"CANCELLED", u"Cancelled", u"Anulat"},
};

// The comparison is exact, case included, and nullopt leaves it to each caller how an unknown code
// appears.
template <std::size_t N>
std::optional<QString> lookUp(const Label (&table)[N], const QString& code)
{
    for (const Label& label : table) {
        if (label.code == code)
            return (isEnglish() ? label.english : label.romanian).toString();
    }
    return std::nullopt;
}

} // namespace

// No code gives an empty string, while an unknown one is shown as it came.
QString muscleGroupName(const std::optional<QString>& code)
{
    if (!code)
        return {};
    return lookUp(kMuscleGroups, *code).value_or(*code);
}

// An unknown code gives a dash here, whereas the other label functions show the code itself.
QString genderLabel(const std::optional<QString>& code)
{
    if (!code)
        return kNoValue;
    return lookUp(kGenders, *code).value_or(kNoValue);
}

// A missing objective gives a dash, but an unknown code is shown unchanged.
QString objectiveLabel(const std::optional<QString>& code)
{
    if (!code)
        return kNoValue;
    return lookUp(kObjectives, *code).value_or(*code);
}

// Treats missing and unknown codes as muscleGroupName() does: empty text for the one, the raw code
// for the other.
QString workoutStatusLabel(const std::optional<QString>& code)
{
    if (!code)
        return {};
    return lookUp(kWorkoutStatuses, *code).value_or(*code);
}

} // namespace ztl
