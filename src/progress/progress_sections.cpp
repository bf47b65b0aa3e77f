// The progress tab's growth, records and measurements cards, the exercise detail and the list
// of all records.
#include "core/formatters.h"
#include "core/interface_language.h"
#include "progress/progress_screens.h"
#include "progress/progress_views.h"
#include "services/services.h"
#include "ui/accessible_parts.h"
#include "ui/cached_image.h"
#include "ui/icons.h"
#include "ui/navigation_stack.h"
#include "ui/shared_views.h"
#include "ui/two_lines.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QWheelEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl::progress {

namespace {

// A scrolling screen of cards: the column the cards go into.
QVBoxLayout* scrollingColumn(QWidget* screen)
{
    // The screen's layout holds only the scroll area, without margins, so the scroll bar sits at
    // the window's edge; the 16 px margin belongs to the column inside the scrolled widget.
    // Callers add their cards to the returned column afterwards and end it with a stretch, which
    // takes the spare height so that short content stays at the top.
    auto* outer = new QVBoxLayout(screen);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = columnScroll(screen);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    return column;
}

// A name a person wrote (an exercise's), on two lines at most and elided after: a long one
// never widens its screen past the window.
TwoLineLabel* nameLabel(const QString& name, TextStyle style, QFont::Weight weight, QWidget* parent)
{
    auto* label = new TwoLineLabel(parent);
    label->setFont(Theme::font(style, weight));
    label->setFullText(name);
    return label;
}

// A flat button as tall as the labels laid out in it (a name on two lines), at least `least`.
class LinkRowButton final : public QPushButton {
public:
    // QPushButton works out its size from its own text and icon, and this button has neither: its
    // texts are child labels. Both hints therefore come from the layout once there is one,
    // otherwise a name wrapped on two lines would be cut.
    LinkRowButton(int least, QWidget* parent) : QPushButton(parent), m_least(least) {}
    QSize sizeHint() const override { return fitted(layout() ? layout()->sizeHint() : QPushButton::sizeHint()); }
    QSize minimumSizeHint() const override
    {
        return fitted(layout() ? layout()->minimumSize() : QPushButton::minimumSizeHint());
    }

private:
    // Only the height is raised, since expandedTo() with a width of 0 leaves the width alone. With
    // a least height of 44, a layout of 120 x 28 becomes 120 x 44, while one of 120 x 60 stays as
    // it is.
    QSize fitted(QSize size) const { return size.expandedTo(QSize(0, m_least)); }
    int m_least;
};

// A row that opens something: a flat button whose label is a name on the left and a value on
// the right, with a trailing chevron or pencil.
QPushButton* linkRow(const QString& name, const std::optional<QString>& detail, ThemeColor detailColor,
                     const QString& value, const QString& symbol, QWidget* parent)
{
    // A second line asks for the taller minimum: a measurement with a change text gets at least
    // 44, a record row, which passes no detail, at least 32.
    auto* b = new LinkRowButton(detail ? 44 : 32, parent);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    // The button has no text of its own for a screen reader to find, so the name and value are
    // joined here. The detail is left out; measurementsSection() gives it as the description.
    b->setAccessibleName(name + u' ' + value);
    auto* row = new QHBoxLayout(b);
    // Inside the button's outline, clear of its edge.
    row->setContentsMargins(10, 6, 6, 6);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(nameLabel(name, TextStyle::Subheadline, QFont::Normal, b));
    if (detail) {
        QLabel* line = coloredLabel(*detail, TextStyle::Caption, detailColor, b);
        line->setAccessibleName(spokenText(*detail));
        texts->addWidget(line);
    }
    // The texts take all the stretch, which pushes the value and the symbol to the right edge and
    // leaves the name whatever width those two do not need.
    row->addLayout(texts, 1);
    row->addWidget(coloredLabel(value, TextStyle::Subheadline, ThemeColor::Info, b, QFont::DemiBold));
    auto* chevron = new QLabel(b);
    chevron->setPixmap(Icons::pixmap(symbol, Color::ztlTextSecondary(), 12, b->devicePixelRatioF()));
    row->addWidget(chevron);
    // This has to come after every label is added, because it works on the children present at
    // this moment. The labels cover most of the button, and letting the mouse through them makes a
    // press anywhere on the row reach the button.
    for (QLabel* l : b->findChildren<QLabel*>())
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return b;
}

// Builds a one-line row for both the records card and the list of all records; what a click does
// is up to the `open` each of them passes. A record without a name shows a dash instead.
QWidget* recordRow(const PersonalRecord& r, QWidget* parent, const std::function<void(const PersonalRecord&)>& open)
{
    auto* b = linkRow(r.name.value_or(u"—"_s), std::nullopt, ThemeColor::Text, recordWeightText(r.maxW),
                      u"chevron.right"_s, parent);
    b->setObjectName(u"recordRow%1"_s.arg(r.id));
    // The handler keeps its own copies of the record and of `open`, since the click comes long
    // after the caller's list and arguments may be gone.
    QObject::connect(b, &QPushButton::clicked, parent, [open, r] { open(r); });
    return b;
}

} // namespace

namespace {

// The growths as rows of an item view: years of history give a row per exercise (hundreds),
// which as widgets took the main thread a fifth of a second to build.
class GrowthModel final : public QAbstractListModel {
public:
    // Roles of our own start above Qt::UserRole, where they cannot collide with the ones Qt
    // defines. The two colours travel as int inside the QVariant and GrowthDelegate casts them
    // back to ThemeColor.
    enum Role { RangeRole = Qt::UserRole + 1, GrowthRole, PercentRole, GrowthColorRole, PercentColorRole };

    // The texts are formatted once, here, so painting a row only reads finished strings. The rows
    // do not change afterwards and the model emits no change signals: new figures need a new
    // model, which growthSection() gets by building a new list.
    GrowthModel(const QList<GrowthItem>& items, QObject* parent) : QAbstractListModel(parent)
    {
        m_rows.reserve(items.size());
        for (const GrowthItem& item : items)
            m_rows.append({item.name, growthTexts(item)});
    }
    // A list is flat, so a valid parent, meaning a row, has no children and must answer 0.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_rows.size())
            return {};
        const auto& [name, t] = m_rows.at(index.row());
        switch (role) {
        case Qt::DisplayRole: return name;
        // A screen reader hears the row as one sentence of name, range, growth and per cent. It
        // gets the range in its spoken form, while RangeRole returns the one that is drawn.
        case Qt::AccessibleTextRole: return QString(name + u", "_s + t.spokenRange + u", "_s + t.growth + u", "_s + t.percent);
        case RangeRole: return t.range;
        case GrowthRole: return t.growth;
        case PercentRole: return t.percent;
        case GrowthColorRole: return int(t.growthColor);
        case PercentColorRole: return int(t.percentColor);
        default: return {};
        }
    }

private:
    QList<std::pair<QString, GrowthTexts>> m_rows;
};

// A growth row: the name, under it the range on the left and the growth and per cent on the
// right; the range gives way first in a narrow window.
class GrowthDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The one source of the row's height: sizeHint() reports it and GrowthList multiplies it for
    // its own fixed height, so it must match what paint() lays out. With font heights of 18 and 15
    // it gives 6 + 18 + 2 + 15 + 6 = 47.
    static int rowHeight()
    {
        return kPad + QFontMetrics(Theme::font(TextStyle::Subheadline)).height() + kGap
             + QFontMetrics(Theme::font(TextStyle::Caption, QFont::DemiBold)).height() + kPad;
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return {option.rect.width(), rowHeight()};
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The view hands the same painter to row after row, so the pen, brush, font and hints set
        // here must be undone by the restore() at the end.
        p->save();
        // The keyboard's row, as the arrows move it: tinted under its texts, which reach the
        // row's edges (a ring would cross them).
        if (option.state & QStyle::State_HasFocus) {
            p->setRenderHint(QPainter::Antialiasing);
            p->setPen(Qt::NoPen);
            QColor tint = Color::ztlAccent();
            tint.setAlphaF(0.16f);
            p->setBrush(tint);
            p->drawRoundedRect(QRectF(option.rect), 6, 6);
        }
        const QRect r = option.rect.adjusted(0, kPad, 0, -kPad);
        const QFont nameFont = Theme::font(TextStyle::Subheadline);
        const int nameHeight = QFontMetrics(nameFont).height();
        p->setFont(nameFont);
        p->setPen(Color::ztlText());
        p->drawText(QRect(r.left(), r.top(), r.width(), nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
                    p->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, r.width()));
        // The second line takes what is left under the name. QRect::bottom() is top + height - 1,
        // hence the + 1: in a 47 px row at 0 with a name 18 high, r runs from 6 to 40 and the line
        // gets 40 - 6 - 18 - 2 + 1 = 15.
        const QRect line(r.left(), r.top() + nameHeight + kGap, r.width(), r.bottom() - r.top() - nameHeight - kGap + 1);
        int right = line.right();
        p->setFont(Theme::font(TextStyle::Caption, QFont::DemiBold));
        // Laid out from the right edge inwards, so the per cent comes first and the growth lands
        // to its left. On a line from 0 to 299, a per cent 40 wide covers 260 to 299 and moves
        // `right` to 251; a growth 50 wide then covers 202 to 251 and moves it to 193.
        for (const auto& [role, colorRole] : {std::pair(GrowthModel::PercentRole, GrowthModel::PercentColorRole),
                                              std::pair(GrowthModel::GrowthRole, GrowthModel::GrowthColorRole)}) {
            const QString text = index.data(role).toString();
            const int w = p->fontMetrics().horizontalAdvance(text);
            // The model holds the colour's role, not a finished colour, and it is resolved at each
            // paint.
            p->setPen(themeColor(ThemeColor(index.data(colorRole).toInt())).resolve());
            p->drawText(QRect(right - w + 1, line.top(), w, line.height()), Qt::AlignRight | Qt::AlignVCenter, text);
            right -= w + 8;
        }
        p->setFont(Theme::font(TextStyle::Caption));
        p->setPen(Color::ztlTextSecondary());
        // The range gets the rest, less a small gap: with `right` at 193 and the line starting at
        // 0, that is 189. When the two figures already fill the line the result would be negative,
        // so it stops at 0.
        const int rangeWidth = std::max(0, right - line.left() - 4);
        p->drawText(QRect(line.left(), line.top(), rangeWidth, line.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    p->fontMetrics().elidedText(index.data(GrowthModel::RangeRole).toString(), Qt::ElideRight, rangeWidth));
        p->restore();
    }

private:
    static constexpr int kPad = 6;
    static constexpr int kGap = 2;
};

// The rows at their full height inside the card: the tab's scroll area scrolls them, and the
// view paints only the rows it shows.
class GrowthList final : public QListView {
public:
    GrowthList(const QList<GrowthItem>& items, QWidget* parent) : QListView(parent)
    {
        setObjectName(u"growthList"_s);
        setAccessibleName(localized(u"Cele mai mari creșteri"_s));
        // A view owns neither its model nor its delegate, so both are made children of the list
        // and go away with it.
        setModel(new GrowthModel(items, this));
        setItemDelegate(new GrowthDelegate(this));
        // Lets the view measure one row and assume the rest, which holds because the delegate's
        // height does not depend on the row.
        setUniformItemSizes(true);
        setSelectionMode(QAbstractItemView::NoSelection);
        // A Tab stop of its own: its rows are read one by one, by the arrows.
        setFocusPolicy(Qt::StrongFocus);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Ignored across, so the list takes the width the card gives it and its own hint never
        // widens the card; the height is the fixed one set below.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        viewport()->setAutoFillBackground(false);
        setStyleSheet(u"QListView { background: transparent; }"_s);
        // Room for every row at once: 10 rows of 47 make 470. This relies on there being no frame
        // and no scroll bars, which would take space from the rows. It is worked out once, from
        // the fonts in use at that moment.
        setFixedHeight(int(items.size()) * GrowthDelegate::rowHeight());
    }

protected:
    // The wheel scrolls the tab, never this list of fixed height.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
    // Nor do the arrows: the tab scrolls to the row they move to.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        // The base class goes first, since it does the view's own handling of the move, such as
        // repainting the old and the new row.
        QListView::currentChanged(current, previous);
        // Climbs from the list's parent to the nearest scroll area whose content holds the list;
        // mapTo() below requires exactly that ancestry. When no row is current, or no such area
        // exists, nothing scrolls.
        for (QWidget* up = parentWidget(); up && current.isValid(); up = up->parentWidget()) {
            auto* area = qobject_cast<QScrollArea*>(up);
            if (!area || !area->widget() || !area->widget()->isAncestorOf(this))
                continue;
            const QRect row = visualRect(current);
            const QPoint middle = viewport()->mapTo(area->widget(), row.center());
            // The target is the row's middle, so a vertical margin of half the row brings all of
            // it into view, with 8 px to spare. For a 47 px row that is 23 + 8 = 31 above and
            // below the middle.
            area->ensureVisible(middle.x(), middle.y(), 0, row.height() / 2 + 8);
            return;
        }
    }
};

} // namespace

// Returns a finished card in one of two shapes: the title with an explanation when there is
// nothing to compare, or the title with the list. The caller places it in a layout and builds
// another one when the figures change.
QWidget* growthSection(const QList<GrowthItem>& items, QWidget* parent)
{
    auto* c = card(parent);
    c->setObjectName(u"growthCard"_s);
    auto* column = cardLayout(c);
    column->addWidget(cardTitle(localized(u"Cele mai mari creșteri"_s), u"arrow.up.forward"_s, c));
    if (items.isEmpty()) {
        column->addWidget(new EmptyStateView(
            u"chart.xyaxis.line"_s, localized(u"Date insuficiente"_s),
            localized(u"Evoluția pe exerciții va apărea când vor există cel puțin două antrenamente în perioada selectată."_s),
            std::nullopt, {}, c));
        return c;
    }
    column->addWidget(new GrowthList(items, c));
    return c;
}

// Puts each group's name as a small heading over its rows. Without groups the card ends at the
// hint, so there is no button to an empty list of all records.
QWidget* recordsSection(const QList<RecordGroup>& topGroups, QWidget* parent,
                        std::function<void(const PersonalRecord&)> open, std::function<void()> seeAll)
{
    auto* c = card(parent);
    c->setObjectName(u"recordsCard"_s);
    auto* column = cardLayout(c);
    column->addWidget(cardTitle(localized(u"Recorduri personale"_s), u"trophy.fill"_s, c));
    if (topGroups.isEmpty()) {
        QLabel* none = coloredLabel(localized(u"Completează serii cu greutate reală pentru a-ți apărea recordurile."_s),
                                    TextStyle::Subheadline, ThemeColor::TextSecondary, c);
        // On one line it widened the whole tab past a narrow window.
        none->setWordWrap(true);
        column->addWidget(none);
        return c;
    }
    for (const RecordGroup& g : topGroups) {
        column->addWidget(coloredLabel(g.group, TextStyle::Caption, ThemeColor::TextSecondary, c, QFont::DemiBold));
        for (const PersonalRecord& r : g.items)
            column->addWidget(recordRow(r, c, open));
    }
    // `open` was copied into each row, but `seeAll` has a single user and can be moved.
    column->addWidget(seeAllButton(c, localized(u"Vezi toate recordurile"_s), std::move(seeAll)));
    return c;
}

// Shows at most the first four metrics, in the order given, each as a row with its change under
// the name. With no metrics it stops at a hint, without the button.
QWidget* measurementsSection(const QList<MeasurementMetric>& metrics, QWidget* parent,
                             std::function<void(const QString&)> open, std::function<void()> seeAll)
{
    auto* c = card(parent);
    c->setObjectName(u"measurementsCard"_s);
    auto* column = cardLayout(c);
    column->addWidget(cardTitle(localized(u"Măsurători"_s), u"ruler"_s, c));
    if (metrics.isEmpty()) {
        QLabel* none = coloredLabel(localized(u"Nicio măsurătoare încă. Apasă + pentru a adăuga greutate și măsurători."_s),
                                    TextStyle::Subheadline, ThemeColor::TextSecondary, c);
        none->setWordWrap(true);
        column->addWidget(none);
        return c;
    }
    // mid() copes with a shorter list: two metrics give two rows.
    for (const MeasurementMetric& m : metrics.mid(0, 4)) {
        // A metric without a value still gets its row, with an empty text on the right.
        auto* row = linkRow(m.name, metricChangeText(m), metricChangeColor(m), metricValueText(m).value_or(QString()),
                            u"chevron.right"_s, c);
        row->setObjectName(u"metricRow_"_s + m.id);
        // The change line under the name, its arrow in words.
        if (const auto change = metricChangeText(m))
            row->setAccessibleDescription(spokenText(*change));
        // The row remembers the id, not the metric, so the handler looks the metric up when
        // clicked and can find newer values than those drawn here.
        QObject::connect(row, &QPushButton::clicked, c, [open, id = m.id] { open(id); });
        column->addWidget(row);
    }
    column->addWidget(seeAllButton(c, localized(u"Vezi toate măsurătorile"_s), std::move(seeAll)));
    return c;
}

// Builds the whole screen once from what it is given: header, figures, chart and history. Nothing
// updates it later, so it keeps the period and the moment it was opened with.
ExerciseDetailView::ExerciseDetailView(Services& services, const PersonalRecord& pr, std::optional<LibraryExercise> exercise,
                                       QList<ChartPoint> history, Period period, const QDateTime& now, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"ExerciseDetailView"_s);
    QVBoxLayout* column = scrollingColumn(this);
    // The figures, the chart and the history list all read this one filtered series, which keeps
    // them in agreement about what the period contains.
    const QList<ChartPoint> filtered = inPeriod(history, period, now);
    const QString title = pr.name.value_or(u"Exercițiu"_s);

    auto* header = card(this);
    auto* headRow = new QHBoxLayout;
    headRow->setSpacing(14);
    // The photo needs both a known exercise and a usable address; lacking either, it is left out
    // and the names start at the card's edge.
    if (exercise) {
        if (const auto url = services.api.mediaURL(exercise->imageURL, 240)) {
            auto* photo = new CachedImage(services.images, *url, ContentMode::Fill, nullptr, header);
            photo->setObjectName(u"exercisePhoto"_s);
            photo->setFixedSize(84, 84);
            headRow->addWidget(photo);
        }
    }
    auto* names = new QVBoxLayout;
    names->setSpacing(4);
    names->addWidget(nameLabel(title, TextStyle::Headline, QFont::DemiBold, header));
    if (exercise && exercise->muscleGroup && !exercise->muscleGroup->isEmpty())
        names->addWidget(coloredLabel(muscleGroupName(exercise->muscleGroup), TextStyle::Subheadline, ThemeColor::Info, header));
    headRow->addLayout(names, 1);
    cardLayout(header)->addLayout(headRow);
    column->addWidget(header);

    // The figures take the record itself as well as the period's points.
    const ExerciseFigures f = exerciseFigures(pr, filtered);
    auto* figures = card(this);
    figures->setObjectName(u"figuresCard"_s);
    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    // The titles stay plain literals here and are translated one at a time in the loop below.
    const std::pair<const char16_t*, QString> tiles[] = {{u"Record personal", f.record}, {u"Maxim", f.maximum},
                                                         {u"Minim", f.minimum},          {u"Creștere totală", f.growth},
                                                         {u"Progres", f.percent}};
    int i = 0;
    for (const auto& [name, value] : tiles) {
        auto* tile = statTile(localized(QString::fromUtf16(name)), value, i == 0 ? ThemeColor::Accent : ThemeColor::Text, figures);
        tile->setObjectName(u"figure%1"_s.arg(i));
        // Two tiles to a row: the indices 0 to 4 land at (0,0), (0,1), (1,0), (1,1) and (2,0), so
        // the last one has its row to itself.
        grid->addWidget(tile, i / 2, i % 2);
        ++i;
    }
    cardLayout(figures)->addLayout(grid);
    column->addWidget(figures);

    auto* chartCard = card(this);
    chartCard->setObjectName(u"chartCard"_s);
    cardLayout(chartCard)->addWidget(plainTextLabel(localized(u"Evoluția greutății maxime"_s), TextStyle::Headline, chartCard, QFont::DemiBold));
    auto* chart = new ChartHost(chartCard);
    // A line needs two points to be drawn between, so a single session is shown as a point and
    // none at all as a text.
    if (filtered.isEmpty())
        chart->showEmpty({u"chart.xyaxis.line"_s, localized(u"Date insuficiente"_s),
                          localized(u"Nu există antrenamente cu greutăți reale în perioada selectată."_s)});
    else if (filtered.size() == 1)
        chart->showPoint(filtered.first(), ThemeColor::Info, u"kg"_s);
    else
        chart->showLine(filtered, u"kg"_s);
    cardLayout(chartCard)->addWidget(chart);
    column->addWidget(chartCard);

    auto* historyCard = card(this, 8);
    historyCard->setObjectName(u"historyCard"_s);
    cardLayout(historyCard)->addWidget(plainTextLabel(localized(u"Istoric antrenamente"_s), TextStyle::Headline, historyCard, QFont::DemiBold));
    if (filtered.isEmpty()) {
        QLabel* none = coloredLabel(localized(u"Nicio sesiune cu greutăți reale în perioada selectată."_s),
                                    TextStyle::Subheadline, ThemeColor::TextSecondary, historyCard);
        // On one line it widened the screen past a 420 px window.
        none->setWordWrap(true);
        cardLayout(historyCard)->addWidget(none);
    }
    // Walks the series backwards, so its last point is the top row. With an empty series the loop
    // adds nothing and only the hint above remains.
    for (auto it = filtered.crbegin(); it != filtered.crend(); ++it) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 5, 0, 5);
        row->addWidget(plainTextLabel(romanianDay(it->date), TextStyle::Subheadline, historyCard), 1);
        row->addWidget(coloredLabel(formatWeight(it->value) + u" kg"_s, TextStyle::Subheadline, ThemeColor::Info, historyCard,
                                    QFont::DemiBold));
        cardLayout(historyCard)->addLayout(row);
    }
    column->addWidget(historyCard);
    column->addStretch(1);
}

// Lists every group as a card of its own. A record's row opens its detail from the data passed in
// here, so the list and the screens opened from it describe the same state even if the tab loads
// again meanwhile.
AllRecordsView::AllRecordsView(Services& services, QList<RecordGroup> groups, QHash<qint64, LibraryExercise> exercises,
                               HistoryByExercise history, Period period, const QDateTime& now, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"AllRecordsView"_s);
    QVBoxLayout* column = scrollingColumn(this);
    if (groups.isEmpty()) {
        column->addWidget(new EmptyStateView(u"trophy"_s, localized(u"Fără recorduri"_s),
                                             localized(u"Completează serii cu greutate reală pentru a-ți apărea recordurile."_s),
                                             std::nullopt, {}, this));
    }
    // The rows call this long after the constructor has returned, so the lookups, the period and
    // the moment are captured by value; Qt's containers share their data, which keeps such copies
    // cheap. `services` is held by reference and must outlive the view.
    const auto open = [this, &services, exercises, history, period, now](const PersonalRecord& r) {
        const auto e = exercises.constFind(r.id);
        // An id missing from the library gives no exercise, hence no photo or muscle group, and
        // one missing from the history gives an empty series; the detail screen handles both.
        auto* screen = new ExerciseDetailView(services, r, e == exercises.cend() ? std::nullopt : std::optional(*e),
                                              history.value(r.id), period, now);
        if (auto* stack = NavigationStack::of(this))
            stack->push(screen, r.name.value_or(u"Exercițiu"_s));
    };
    for (const RecordGroup& g : groups) {
        auto* c = card(this, 2);
        cardLayout(c)->addWidget(plainTextLabel(g.group, TextStyle::Headline, c, QFont::DemiBold));
        for (const PersonalRecord& r : g.items)
            cardLayout(c)->addWidget(recordRow(r, c, open));
        column->addWidget(c);
    }
    column->addStretch(1);
}

} // namespace ztl::progress
