/*
 * Shows one week of workouts and lets the user step between weeks, pick a day, and open or repeat
 * a workout. Every change of state ends in rebuild(), which reads the clock, sorts the workouts
 * into days, refreshes the title, the seven cells and the summary, and replaces the rows only when
 * their content differs. The arrows, a day click and setInputs call it directly; a timer and
 * paintEvent reach it through followToday when the date has moved. Clicks on a row leave as
 * signals, and the state of a running repeat comes back through setInputs.
 */
#include "home/solo_week_card.h"
#include "ui/accessible_parts.h"

#include "core/interface_language.h"
#include "home/home_logic.h"
#include "platform/clock.h"
#include "ui/busy_indicator.h"
#include "ui/focus_ring.h"
#include "ui/icons.h"
#include "ui/shared_views.h"
#include "ui/theme.h"
#include "ui/two_lines.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl::home {

namespace {

// A day mark: the circle (checked when trained), its ring, the letter under it.
class DayCell : public QToolButton {
public:
    using QToolButton::QToolButton;
    // Plain fields written by rebuild(), which must call update() afterwards, since setting them
    // repaints nothing.
    bool trained = false;
    bool inEffect = false;
    bool today = false;
    QString letter;

    // The height follows from the painting: the circle ends at 34 and the letter takes 40 to 56.
    QSize sizeHint() const override { return {40, 56}; }
    QSize minimumSizeHint() const override { return {28, 56}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Appearance a = Theme::appearance();
        // The button's own painting is replaced as a whole, so the disabled look has to be made
        // here.
        p.setOpacity(isEnabled() ? 1.0 : 0.45);
        // In a cell 40 wide the circle spans 4 to 36 across and 2 to 34 down, with its centre at
        // (20, 18).
        const QRectF circle(width() / 2.0 - 16, 2, 32, 32);
        p.setPen(Qt::NoPen);
        p.setBrush(trained ? Color::ztlSuccess(a) : Color::ztlCard2(a));
        p.drawEllipse(circle);
        // The symbol is 14 wide, so its corner goes 7 left of and above the centre: (13, 11) in a
        // cell 40 wide.
        if (trained)
            p.drawPixmap(circle.center() - QPointF(7, 7), Icons::pixmap(u"checkmark", QColor(Qt::white), 14, devicePixelRatioF()));
        // The day in effect outranks today: it gets the full colour at width 3, while today alone
        // gets a half-transparent ring at width 2.
        if (inEffect || today) {
            QColor ring = Color::ztlAccent(a);
            if (!inEffect)
                ring.setAlphaF(0.5f);
            p.setPen(QPen(ring, inEffect ? 3 : 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(circle.adjusted(-1, -1, 1, 1));
        }
        QFont f = Theme::font(TextStyle::Caption2, inEffect || today ? QFont::Bold : QFont::Normal);
        p.setFont(f);
        p.setPen(inEffect || today ? Color::ztlAccent(a) : Color::ztlTextSecondary(a));
        p.drawText(QRectF(0, 40, width(), 16), Qt::AlignHCenter | Qt::AlignTop, letter);
        // Growing the 32 circle by 3 on each side gives 38, so a corner radius of 19 makes the
        // focus ring round.
        paintFocusRingIfFocused(p, *this, circle.adjusted(-3, -3, 3, 3), 19);
    }
};

// A workout of the week card: its title over the subtitle of groups, volume and duration.
class WeekWorkoutLink : public QPushButton {
public:
    WeekWorkoutLink(const Workout& w, QWidget* parent) : QPushButton(parent)
    {
        setFlat(true);
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(4, 2, 4, 2);
        v->setSpacing(2);
        // Elided at the link's width, the whole text in the tooltip: beside "Repetă azi" at
        // 420 px the subtitle does not fit.
        const auto line = [this, v](const QString& text, TextStyle style, QFont::Weight weight) {
            auto* label = new TwoLineLabel(this);
            label->setSingleLine(true);
            label->setFont(Theme::font(style, weight));
            label->setFullText(text);
            // Without this the label would ask for its text's full width and would not shrink to
            // where eliding starts.
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            v->addWidget(label);
            return label;
        };
        line(workoutTitle(w), TextStyle::Subheadline, QFont::DemiBold);
        Theme::setStyleRole(*line(weekWorkoutSubtitle(w), TextStyle::Caption2, QFont::Normal), StyleRole::Secondary);
        // The button's size hint leaves out the labels inside it, so the height comes from the
        // layout, after both lines are in.
        setMinimumHeight(v->sizeHint().height());
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        ringWhenFocused(*this, 6);
    }
};

QToolButton* chevron(const QString& symbol, const QString& accessible, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setIcon(Icons::icon(symbol, ThemeColor::Info, 16));
    b->setFixedSize(36, 32);
    b->setAutoRaise(true);
    b->setAccessibleName(localized(accessible));
    b->setToolTip(localized(accessible));
    // A tool button takes the focus only from the Tab key by default; this lets a click give it
    // too.
    b->setFocusPolicy(Qt::StrongFocus);
    ringWhenFocused(*b, 8);
    return b;
}

} // namespace

// The clock is kept by reference and must outlive the card.
SoloWeekCard::SoloWeekCard(const Clock& clock, QWidget* parent) : QFrame(parent), m_clock(clock)
{
    // Only the interval is set here; showEvent starts the timer. A visible card thus notices a new
    // day within about a minute.
    m_dayCheck.setInterval(60'000);
    connect(&m_dayCheck, &QTimer::timeout, this, &SoloWeekCard::followToday);
    setObjectName(u"soloWeekCard"_s);
    Theme::setStyleRole(*this, StyleRole::Card);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(4);
    auto* label = plainTextLabel(localized(u"SĂPTĂMÂNA TA"_s), TextStyle::Caption, this, QFont::Bold);
    Theme::setStyleRole(*label, StyleRole::Secondary);
    header->addWidget(label);
    header->addStretch(1);
    auto* previous = chevron(u"chevron.left"_s, u"Săptămâna anterioară"_s, this);
    previous->setObjectName(u"previousWeek"_s);
    connect(previous, &QToolButton::clicked, this, &SoloWeekCard::showPreviousWeek);
    header->addWidget(previous);
    m_title = plainTextLabel(QString(), TextStyle::Caption, this, QFont::DemiBold);
    m_title->setObjectName(u"weekTitle"_s);
    m_title->setMinimumWidth(110);
    m_title->setAlignment(Qt::AlignCenter);
    header->addWidget(m_title);
    m_next = chevron(u"chevron.right"_s, u"Săptămâna următoare"_s, this);
    m_next->setObjectName(u"nextWeek"_s);
    connect(m_next, &QToolButton::clicked, this, &SoloWeekCard::showNextWeek);
    header->addWidget(m_next);
    column->addLayout(header);

    auto* strip = new QHBoxLayout;
    strip->setSpacing(0);
    // The position in m_days is the day's index, 0 for Monday, and rebuild() pairs it with the
    // same index of workoutsByDay.
    for (int i = 0; i < 7; ++i) {
        auto* cell = new DayCell(this);
        cell->setObjectName(u"day"_s + QString::number(i));
        cell->letter = dayLetter(i);
        cell->setFocusPolicy(Qt::StrongFocus);
        cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(cell, &QToolButton::clicked, this, [this, i] { selectDay(i); });
        strip->addWidget(cell, 1);
        m_days.append(cell);
    }
    column->addLayout(strip);
    m_summary = plainTextLabel(QString(), TextStyle::Caption, this);
    m_summary->setObjectName(u"weekSummary"_s);
    Theme::setStyleRole(*m_summary, StyleRole::Secondary);
    column->addWidget(m_summary);
    m_dayList = new QVBoxLayout;
    m_dayList->setSpacing(10);
    column->addLayout(m_dayList);
    // Comes last because rebuild() writes to the title, the next arrow, the cells, the summary and
    // the row layout, which must all exist.
    rebuild();
}

// repeatingID names the workout whose repeat is running. While it is set every repeat button is
// disabled, and the rows themselves stay if the shown day's workouts have not changed.
void SoloWeekCard::setInputs(QList<Workout> completed, std::optional<qint64> repeatingID, bool canRepeat)
{
    m_completed = std::move(completed);
    m_repeatingID = repeatingID;
    m_canRepeat = canRepeat;
    rebuild();
}

void SoloWeekCard::showPreviousWeek()
{
    --m_view.weekOffset;
    // Drops the pick, so the new week opens on its latest day with a workout. selectedDay keeps
    // its old value.
    m_view.userPicked = false;
    rebuild();
    tellWeek();
}

void SoloWeekCard::showNextWeek()
{
    // The arrow is disabled in the current week, but the method is public, so the limit is kept
    // here as well.
    if (m_view.weekOffset >= 0)
        return;
    ++m_view.weekOffset;
    m_view.userPicked = false;
    rebuild();
    tellWeek();
}

// Reads the texts back from the labels, so it must follow rebuild().
void SoloWeekCard::tellWeek()
{
    // The keyboard stays on the arrow it pressed.
    announce(*this, m_title->text() + u". "_s + m_summary->text());
}

// index runs from 0 for Monday to 6 for Sunday and is not checked here.
void SoloWeekCard::selectDay(int index)
{
    m_view.userPicked = true;
    m_view.selectedDay = index;
    rebuild();
    tellDay();
}

void SoloWeekCard::tellDay()
{
    // The keyboard stays on the day it pressed, whose description Orca does not speak as it
    // changes (Qt 6.4 hands it on without the text): what the day shows below is announced.
    // From the workouts the rows were built for: rows built just now are not shown yet.
    QStringList said{localized(u"Ziua afișată"_s)};
    for (const Workout& w : std::as_const(m_rowWorkouts))
        said.append(workoutTitle(w) + u", "_s + weekWorkoutSubtitle(w));
    // Only the opening phrase is in the list, so the day has no workouts.
    if (said.size() == 1)
        said.append(localized(u"Niciun antrenament în această zi."_s));
    announce(*this, said.join(u". "_s));
}

// Catches a date change that the timer missed, such as a midnight that passed while the card was
// hidden.
void SoloWeekCard::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    // Not inside the paint: the rebuild changes the children.
    if (m_clock.now().date() != m_today)
        QMetaObject::invokeMethod(this, &SoloWeekCard::followToday, Qt::QueuedConnection);
}

void SoloWeekCard::followToday()
{
    // Compared again because several paints can each queue a call before the first one runs: that
    // one's rebuild updates m_today and the others then do nothing.
    if (m_clock.now().date() != m_today)
        rebuild();
}

void SoloWeekCard::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    m_dayCheck.start();
}

void SoloWeekCard::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    m_dayCheck.stop();
}

void SoloWeekCard::rebuild()
{
    // The date is read once, so the week, the mark for today and the disabled days agree even at
    // midnight. The offset counts from this date: when Sunday turns to Monday, offset -1 comes to
    // mean the week that was current until then.
    m_today = m_clock.now().date();
    const QDate start = weekStart(m_today, m_view.weekOffset);
    const auto days = workoutsByDay(m_completed, start);
    const auto todayAt = todayIndex(m_today, m_view.weekOffset);
    const auto effect = dayInEffect(m_view, days);
    const QString title = weekTitle(start, m_view.weekOffset);
    m_title->setText(title);
    // The card says its week as the keyboard enters it.
    if (const QString name = localized(u"Săptămâna ta"_s) + u", "_s + title; accessibleName() != name)
        setAccessibleName(name);
    m_next->setEnabled(m_view.weekOffset < 0);
    qsizetype count = 0;
    for (int i = 0; i < 7; ++i) {
        // The cast holds because the constructor puts only DayCell objects into m_days.
        auto* cell = static_cast<DayCell*>(m_days[i]);
        cell->trained = !days[i].isEmpty();
        // An empty optional equals no index, so without a day in effect no cell is marked.
        cell->inEffect = effect == i;
        cell->today = todayAt == i;
        // Days after today cannot be picked: on a Wednesday, index 2, cells 3 to 6 are disabled.
        // When todayAt is empty all seven are enabled.
        cell->setEnabled(!(todayAt && *todayAt < i));
        const QString name = dayName(start.addDays(i)) + (cell->today ? u", "_s + localized(u"azi"_s) : QString()) + u": "_s
                             + localized(cell->trained ? u"antrenat"_s : u"fără antrenament"_s);
        // Only a change is told: the home hands the card its inputs at every build.
        if (cell->accessibleName() != name)
            cell->setAccessibleName(name);
        // The day whose workouts show below, in words: a checked or selected state would read as
        // the day's mark.
        if (const QString shown = cell->inEffect ? localized(u"Ziua afișată"_s) : QString(); cell->accessibleDescription() != shown)
            cell->setAccessibleDescription(shown);
        cell->update();
        count += days[i].size();
    }
    m_summary->setText(weekSummary(count));

    // The rows stay while they show the same workouts: a reload's reply can arrive between a
    // click's press and release (or inside the click of its own "Repetă azi").
    const QList<Workout> shown = effect ? days[*effect] : QList<Workout>();
    // An empty list alone is ambiguous: no day in effect shows nothing, while a picked day without
    // workouts shows a divider and a line of text. m_rowsHadDay tells them apart, and m_rowsBuilt
    // forces the first build.
    const bool sameRows = m_rowsBuilt && effect.has_value() == m_rowsHadDay && sameContent(shown, m_rowWorkouts);
    if (!sameRows) {
        m_rowsBuilt = true;
        m_rowsHadDay = effect.has_value();
        m_rowWorkouts = shown;
        // Cleared before the rows go, so that no pointer to a deleted button is left.
        m_repeatButtons.clear();
        while (auto* item = m_dayList->takeAt(0)) {
            if (QWidget* w = item->widget()) {
                // Deletion waits for the event loop, because this may run inside a click on one of
                // these rows. Hiding takes the old row off the screen at once.
                w->hide();
                w->deleteLater();
            }
            delete item;
        }
        if (effect)
            buildRows(shown);
    }
    // Runs for kept rows too, as the repeat state can change while the workouts do not. Button i
    // belongs to workout i because buildRows appends one per workout, in order.
    for (qsizetype i = 0; i < m_repeatButtons.size(); ++i)
        showRepeatState(*m_repeatButtons[i], m_rowWorkouts[i]);
}

// Expects an emptied m_dayList and m_repeatButtons. An empty list means a day in effect that has
// no workouts.
void SoloWeekCard::buildRows(const QList<Workout>& workouts)
{
    auto* divider = new QFrame(this);
    divider->setFixedHeight(1);
    divider->setAttribute(Qt::WA_StyledBackground);
    Theme::setStyleRole(*divider, StyleRole::Card2);
    m_dayList->addWidget(divider);
    if (workouts.isEmpty()) {
        auto* none = plainTextLabel(localized(u"Niciun antrenament în această zi."_s), TextStyle::Subheadline, this);
        none->setObjectName(u"noWorkoutThatDay"_s);
        Theme::setStyleRole(*none, StyleRole::Secondary);
        m_dayList->addWidget(none);
        return;
    }
    for (const Workout& w : workouts) {
        auto* row = new QWidget(this);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        auto* link = new WeekWorkoutLink(w, row);
        link->setObjectName(u"weekWorkout"_s);
        readAsOneButton(*link);
        connect(link, &QPushButton::clicked, this, [this, w] { emit workoutChosen(w); });
        line->addWidget(link, 1);
        auto* repeat = new QPushButton(localized(u"Repetă azi"_s), row);
        repeat->setObjectName(u"repeatToday"_s);
        // showRepeatState looks this up among the button's children and uses it unchecked, so each
        // repeat button needs one.
        new ButtonSpinner(*repeat, Icons::icon(u"arrow.clockwise", ThemeColor::Accent, 16));
        repeat->setFont(Theme::font(TextStyle::Subheadline, QFont::DemiBold));
        Theme::setStyleRole(*repeat, StyleRole::Tinted);
        ringWhenFocused(*repeat, 8);
        connect(repeat, &QPushButton::clicked, this, [this, w] { emit repeatRequested(w); });
        line->addWidget(repeat);
        m_repeatButtons.append(repeat);
        m_dayList->addWidget(row);
    }
}

void SoloWeekCard::showRepeatState(QPushButton& repeat, const Workout& w) const
{
    // An unset id equals no workout, so nothing spins. With id 7 running, only the button of
    // workout 7 spins, but the line below disables them all.
    repeat.findChild<ButtonSpinner*>()->setBusy(m_repeatingID == w.id);
    repeat.setEnabled(m_canRepeat && !m_repeatingID);
}

} // namespace ztl::home
