/*
 * Builds the volume and calorie screens, each laid out once in its constructor from the records it
 * is handed. The records become week bars through the functions of solo_logic.h, and the same bars
 * go to the header and to the chart, so the large figure is the value of the last bar. Below them
 * comes one row per workout or day, or a single line of text when there is none. scrollColumn must
 * run first: it creates the content widget that widget() returns and that the later parts take as
 * their parent.
 */
#include "home/solo_screens.h"

#include "core/formatters.h"
#include "core/interface_language.h"
#include "home/home_charts.h"
#include "home/solo_logic.h"
#include "ui/accessible_parts.h"
#include "ui/focus_ring.h"
#include "ui/icons.h"
#include "ui/shared_views.h"
#include "ui/theme.h"
#include "ui/wheel_guard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl::home {

namespace {

// The screen scrolls as a whole and takes the focus: it is read by its title.
QVBoxLayout* scrollColumn(QScrollArea* area, const QString& name, const QString& title)
{
    area->setObjectName(name);
    // The content follows the viewport's width; with the horizontal bar off, anything wider would
    // be cut off with no way to reach it.
    area->setWidgetResizable(true);
    area->setAccessibleName(title);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(area);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);
    // The layout is set before the content is handed over, as QScrollArea requires for the content
    // to show.
    area->setWidget(content);
    return column;
}

void addHeader(QVBoxLayout* column, const QList<WeekBar>& bars, QString (*valueText)(double))
{
    auto* parent = column->parentWidget();
    auto* header = new QVBoxLayout;
    header->setSpacing(4);
    auto* title = plainTextLabel(localized(u"SĂPTĂMÂNA ASTA"_s), TextStyle::Caption, parent, QFont::Bold);
    Theme::setStyleRole(*title, StyleRole::Secondary);
    header->addWidget(title);
    // The bars end with the current week, so the last one is this week's. last() must not be
    // called on an empty list, which shows as 0 instead.
    auto* value = plainTextLabel(valueText(bars.isEmpty() ? 0 : bars.last().value), TextStyle::LargeTitle, parent, QFont::Bold);
    value->setObjectName(u"thisWeekValue"_s);
    header->addWidget(value);
    if (const auto change = thisWeekChange(bars)) {
        auto* line = plainTextLabel(*change, TextStyle::Subheadline, parent);
        line->setObjectName(u"thisWeekChange"_s);
        line->setAccessibleName(spokenText(*change));
        Theme::setStyleRole(*line, StyleRole::Secondary);
        header->addWidget(line);
    }
    column->addLayout(header);
}

void addChart(QVBoxLayout* column, const QList<WeekBar>& bars, ThemeColor color, QString (*valueText)(double))
{
    auto* card = new QFrame(column->parentWidget());
    Theme::setStyleRole(*card, StyleRole::Card);
    auto* inner = new QVBoxLayout(card);
    inner->setContentsMargins(14, 14, 14, 14);
    inner->setSpacing(8);
    // The twelve is fixed text, not a count of the bars: a change to the number of weeks has to be
    // made here too.
    inner->addWidget(plainTextLabel(localized(u"Ultimele 12 săptămâni"_s), TextStyle::Headline, card));
    auto* chart = new WeekBarsChart(bars, color, valueText, card);
    chart->setObjectName(u"weekBars"_s);
    inner->addWidget(chart);
    column->addWidget(card);
}

// Takes the untranslated text and localizes it here, unlike figureRow, whose texts arrive ready to
// show.
QLabel* emptyLine(const QString& text, QWidget* parent)
{
    auto* l = plainTextLabel(localized(text), TextStyle::Subheadline, parent);
    l->setObjectName(u"emptyList"_s);
    Theme::setStyleRole(*l, StyleRole::Secondary);
    return l;
}

// A card row: two lines at the leading edge, the value and a symbol at the trailing one.
QWidget* figureRow(QWidget* row, const QString& title, const QString& subtitle, const QString& value, const QString& symbol,
                   ThemeColor symbolColor)
{
    row->setAttribute(Qt::WA_StyledBackground);
    Theme::setStyleRole(*row, StyleRole::Card);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 12, 12, 12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* t = plainTextLabel(title, TextStyle::Subheadline, row, QFont::DemiBold);
    // The title's own width is ignored in the layout, so a long one cannot push the row wider than
    // the screen.
    t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(t);
    auto* s = plainTextLabel(subtitle, TextStyle::Caption, row);
    Theme::setStyleRole(*s, StyleRole::Secondary);
    texts->addWidget(s);
    // The stretch gives the texts all spare width, which holds the value and the symbol at the
    // trailing edge.
    line->addLayout(texts, 1);
    line->addWidget(plainTextLabel(value, TextStyle::Subheadline, row, QFont::Bold));
    auto* icon = new QLabel(row);
    icon->setPixmap(Icons::pixmap(symbol, themeColor(symbolColor), 14, row->devicePixelRatioF()));
    line->addWidget(icon);
    return row;
}

} // namespace

SoloVolumeView::SoloVolumeView(QList<Workout> history, QDate today, QWidget* parent) : QScrollArea(parent)
{
    QVBoxLayout* column = scrollColumn(this, u"SoloVolumeView"_s, localized(u"Volum"_s));
    const auto bars = volumeWeekBars(history, today);
    addHeader(column, bars, &volumeText);
    addChart(column, bars, ThemeColor::Accent, &volumeText);
    column->addWidget(plainTextLabel(localized(u"Pe antrenament"_s), TextStyle::Headline, widget()));
    const auto workouts = volumeWorkouts(history);
    if (workouts.isEmpty())
        column->addWidget(emptyLine(u"Niciun antrenament cu volum încă."_s, widget()));
    for (const Workout& w : workouts) {
        auto* row = new QPushButton(widget());
        row->setObjectName(u"volumeWorkout"_s);
        readAsOneButton(*row);
        row->setFlat(true);
        row->setFocusPolicy(Qt::StrongFocus);
        const QString title = w.title && !w.title->isEmpty() ? *w.title : localized(u"Antrenament"_s);
        // The volume is read without a check because volumeWorkouts keeps only workouts that have
        // one above 0.
        figureRow(row, title, displayDate(w.workoutDate), volumeText(*w.volume), u"chevron.right"_s, ThemeColor::TextSecondary);
        // A push button's size hint does not count a layout placed inside it, so the height is
        // taken from the layout, once figureRow has filled it.
        row->setMinimumHeight(row->layout()->sizeHint().height());
        ringWhenFocused(*row, 10);
        // The click handler holds its own copy of the workout: the list is local and gone by the
        // time of a click.
        connect(row, &QPushButton::clicked, this, [this, w] { emit workoutChosen(w); });
        column->addWidget(row);
    }
    column->addStretch(1);
}

SoloKcalView::SoloKcalView(const QList<KcalPoint>& points, QDate today, QWidget* parent) : QScrollArea(parent)
{
    QVBoxLayout* column = scrollColumn(this, u"SoloKcalView"_s, localized(u"Calorii"_s));
    const auto days = kcalDayPoints(points);
    // The bars are made from the filtered days, not from the raw points, so a point dropped there
    // is missing from the chart and the list alike.
    const auto bars = kcalWeekBars(days, today);
    addHeader(column, bars, &kcalText);
    addChart(column, bars, ThemeColor::Warning, &kcalText);
    column->addWidget(plainTextLabel(localized(u"Pe zile (ultimele 30)"_s), TextStyle::Headline, widget()));
    if (days.isEmpty())
        column->addWidget(emptyLine(u"Niciun antrenament finalizat încă."_s, widget()));
    // Days run earliest first, so the walk goes backwards from the end. With 45 days i runs from
    // 44 down to 15, which is 30 rows; with 3 it runs from 2 to 0; with none it starts at -1 and
    // the loop is skipped, which needs the signed type.
    for (qsizetype i = days.size() - 1; i >= std::max<qsizetype>(0, days.size() - 30); --i) {
        auto* row = figureRow(new QWidget(widget()), dayTitle(days[i].date), dayDate(days[i].date), kcalText(days[i].kcal),
                              u"flame.fill"_s, ThemeColor::Warning);
        row->setObjectName(u"kcalDay"_s);
        column->addWidget(row);
    }
    column->addStretch(1);
}

} // namespace ztl::home
