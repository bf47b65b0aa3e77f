/*
 * Builds the trainer's workouts tab and paints its rows. What the user does goes to the controller
 * or opens a sheet; the controller's changed signal comes back to refresh, which picks one of four
 * stacked pages from the state. The list is fed by the controller's filter proxy, so refresh never
 * touches rows. Loads start when the tab is shown, on return to the foreground, on the workouts
 * broadcast, on the reload button and after a sheet finishes.
 */
#include "planning/trainer_workouts_view.h"

#include "api/strings_store.h"
#include "ui/focus_ring.h"
#include "core/interface_language.h"
#include "planning/duplicate_sheet.h"
#include "planning/planning_sheets.h"
#include "planning/workout_builder_view.h"
#include "platform/broadcasts.h"
#include "services/services.h"
#include "ui/busy_indicator.h"
#include "ui/sheets.h"
#include "ui/empty_state_view.h"
#include "ui/foreground_refresh.h"
#include "ui/icons.h"
#include "ui/list_parts.h"
#include "ui/navigator.h"
#include "ui/refresh_button.h"
#include "ui/shared_views.h"
#include "ui/status_badge.h"
#include "ui/theme.h"
#include "workouts/workouts_inputs.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

// paint and sizeHint both work from these two values, so a row's height keeps matching what is
// drawn in it.
constexpr int rowPadding = 12;
constexpr int rowGap = 8;

// The rows take the viewport's width: a narrower window lays them out again instead of
// scrolling sideways.
class WorkoutsList : public QListView {
public:
    using QListView::QListView;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QListView::resizeEvent(event);
        // Row widths depend on the viewport's width alone, so a change of height needs no new
        // layout.
        if (event->size().width() != event->oldSize().width())
            scheduleDelayedItemsLayout();
    }
};

} // namespace

void TrainerWorkoutDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Appearance appearance = Theme::appearance();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Half the gap goes above and half below: neighbouring cards stand 8 apart, the first one 4
    // from the top.
    const QRectF card = QRectF(option.rect).adjusted(0, rowGap / 2.0, 0, -rowGap / 2.0);
    QPainterPath shape;
    // Drawn in by half the pen's width, so the border of width 1 falls inside the card instead of
    // straddling its edge.
    shape.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter->fillPath(shape, Color::ztlCard(appearance));
    painter->setPen(QPen(Color::ztlBorder(appearance), 1));
    painter->drawPath(shape);
    paintRowInteraction(*painter, card, option.state & QStyle::State_MouseOver, option.state & QStyle::State_HasFocus,
                        appearance);

    // 12 at the sides but 10 above and below; sizeHint counts the same 10 twice.
    const QRectF content = card.adjusted(rowPadding, rowPadding - 2, -rowPadding, -(rowPadding - 2));
    // A missing status is passed as none, because toString() would turn it into an empty text and
    // the difference would be lost.
    const Capsule badge = statusBadgeCapsule(index.data(WorkoutListModel::StatusRole).isNull()
                                                 ? std::nullopt
                                                 : std::optional<QString>(index.data(WorkoutListModel::StatusRole).toString()),
                                             appearance);
    const QFont headline = Theme::font(TextStyle::Headline);
    const QFontMetricsF hm(headline);
    const QSizeF badgeSize = badge.size();
    badge.paint(*painter, QPointF(content.right() - badgeSize.width(), content.top() + (hm.height() - badgeSize.height()) / 2));
    painter->setFont(headline);
    painter->setPen(Color::ztlText(appearance));
    // The title gets what the badge leaves: with a content 300 wide and a badge of 70, that is 300
    // - 70 - 8 = 222, and a longer title ends in an ellipsis.
    const QRectF titleRect(content.left(), content.top(), content.width() - badgeSize.width() - 8, hm.height());
    painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                      hm.elidedText(index.data(WorkoutListModel::TitleRole).toString(), Qt::ElideRight, titleRect.width()));

    const QFont sub = Theme::font(TextStyle::Subheadline);
    const QFontMetricsF sm(sub);
    // The 4 between the two text lines is also counted in sizeHint.
    const qreal y = content.top() + hm.height() + 4;
    const int iconSize = 13;
    // Centred on the height of the text line, and requested at the device's pixel ratio so that it
    // stays sharp on a scaled screen.
    painter->drawPixmap(QPointF(content.left(), y + (sm.height() - iconSize) / 2),
                        Icons::pixmap(u"calendar", Color::ztlTextSecondary(appearance), iconSize, painter->device()->devicePixelRatioF()));
    QString line = index.data(WorkoutListModel::DateTextRole).toString();
    const QVariant client = index.data(WorkoutListModel::ClientNameRole);
    if (!client.isNull())
        line += u"   "_s + StringsStore::text(u"· %@"_s, {client.toString()});
    painter->setFont(sub);
    painter->setPen(Color::ztlTextSecondary(appearance));
    // The text starts past the icon, 13 + 6 = 19 in, and its width shrinks by the same 19 to end
    // at the content's right edge.
    const QRectF lineRect(content.left() + iconSize + 6, y, content.width() - iconSize - 6, sm.height());
    painter->drawText(lineRect, Qt::AlignLeft | Qt::AlignVCenter, sm.elidedText(line, Qt::ElideRight, lineRect.width()));
    painter->restore();
}

QSize TrainerWorkoutDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The view's viewport width replaces this value when there is a view; 320 stands only when
    // neither gives a width.
    int width = option.rect.width() > 0 ? option.rect.width() : 320;
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        width = view->viewport()->width();
    // Has to add up to what paint uses: the two font heights, 4 between them, 2 * 10 of padding
    // and the gap of 8, so 32 plus the fonts.
    const qreal h = QFontMetricsF(Theme::font(TextStyle::Headline)).height() + 4
                    + QFontMetricsF(Theme::font(TextStyle::Subheadline)).height() + 2 * (rowPadding - 2) + rowGap;
    // Rounded up, so that a fractional font height does not cut into the second line.
    return {width, int(std::ceil(h))};
}

TrainerWorkoutsView::TrainerWorkoutsView(Services& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_controller(new TrainerWorkoutsController(services, this))
{
    setObjectName(u"TrainerWorkoutsView"_s);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 16, 16, 0);
    m_column->setSpacing(8);

    auto* top = new QHBoxLayout;
    auto* heading = new QLabel(localized(u"Antrenamente"_s), this);
    heading->setObjectName(u"screenTitle"_s);
    heading->setFont(Theme::font(TextStyle::LargeTitle, QFont::Bold));
    top->addWidget(heading, 1);
    auto* add = new QToolButton(this);
    add->setObjectName(u"newWorkout"_s);
    add->setIcon(Icons::icon(u"plus", ThemeColor::Accent, 22));
    add->setIconSize(QSize(22, 22));
    add->setToolTip(localized(u"Antrenament nou"_s));
    add->setAccessibleName(add->toolTip());
    ringWhenFocused(*add, 8);
    m_reload = new RefreshButton(this, [this] { m_controller->load(); });
    top->addWidget(m_reload);
    top->addWidget(add);
    m_column->addLayout(top);
    connect(add, &QToolButton::clicked, this, [this] { openBuilder(); });

    m_search = new QLineEdit(this);
    m_search->setObjectName(u"searchField"_s);
    m_search->setPlaceholderText(localized(u"Caută titlu sau client…"_s));
    m_search->setAccessibleName(m_search->placeholderText());
    m_search->setClearButtonEnabled(true);
    m_column->addWidget(m_search);
    // Each edit filters the workouts already loaded; no request is sent.
    connect(m_search, &QLineEdit::textChanged, m_controller, &TrainerWorkoutsController::setSearchText);

    m_area = new QStackedWidget(this);
    // refresh picks pages by number, so the order of these addWidget calls is fixed: 0 loading, 1
    // error, 2 list, 3 empty.
    m_area->addWidget(loadingStateView(m_area));
    // The holder keeps its page number while refresh swaps the view inside it.
    m_errorHolder = new QWidget(m_area);
    new QVBoxLayout(m_errorHolder);
    m_area->addWidget(m_errorHolder);
    m_list = new WorkoutsList(m_area);
    m_list->setObjectName(u"workoutsList"_s);
    m_list->setAccessibleName(localized(u"Antrenamente"_s));
    m_list->setModel(&m_controller->filtered());
    m_list->setItemDelegate(new TrainerWorkoutDelegate(m_list));
    // Valid because sizeHint depends on the fonts and the width, never on the row; a row with a
    // height of its own would break it.
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setMouseTracking(true);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_area->addWidget(m_list);
    m_emptyHolder = new QWidget(m_area);
    new QVBoxLayout(m_emptyHolder);
    m_area->addWidget(m_emptyHolder);
    m_column->addWidget(m_area, 1);
    connect(m_list, &QListView::customContextMenuRequested, this, &TrainerWorkoutsView::showRowMenu);

    // Choosing a row opens the workout's detail on the stack the tab is placed in.
    onWorkoutChosen(*m_list, this, [this](const Workout& w) { m_services.navigator.open(*this, WorkoutDetailInputs{w}); });

    refreshOnForeground(*this, [this] { m_controller->load(); });
    m_services.broadcasts.observe(broadcast::workoutsChanged, this, [this] { m_controller->load(); });

    connect(m_controller, &TrainerWorkoutsController::changed, this, &TrainerWorkoutsView::refresh);
    connect(m_controller, &TrainerWorkoutsController::actionFailed, this, [this] {
        Alerts::show(this, localized(u"Eroare"_s), m_controller->state().actionError.value_or(QString()),
                     {alertOKButton()}, [this](int) { m_controller->clearActionError(); });
    });
    // No changed signal has come yet, so the first page is chosen here: loading, as the state
    // starts in that phase without workouts.
    refresh();
}

void TrainerWorkoutsView::setHeader(QWidget* header)
{
    header->setParent(this);
    // Place 0 is the title row, so the header lands between it and the search field.
    m_column->insertWidget(1, header);
    // A widget given a parent joins the end of the Tab chain; it sits above the search on screen,
    // so it comes before it.
    QList<QWidget*> controls;
    // Collected before any is moved, because setTabOrder rewires the chain this loop walks. The
    // walk stops at the first widget outside the header.
    for (QWidget* w = header->nextInFocusChain(); w != header && header->isAncestorOf(w); w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            controls.append(w);
    QWidget* previous = m_search->previousInFocusChain();
    // With controls A and B the chain becomes previous, A, B, search; with none, the search keeps
    // its predecessor.
    for (QWidget* w : std::as_const(controls)) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
    QWidget::setTabOrder(previous, m_search);
}

void TrainerWorkoutsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each show loads again; workouts already held stay on screen meanwhile, since the loading
    // page needs an empty list.
    m_controller->load();
}

void TrainerWorkoutsView::keyPressEvent(QKeyEvent* event)
{
    // With the list focused the key is consumed even when no row is current; otherwise it goes on
    // to the base class.
    if (event->key() == Qt::Key_Delete && m_list->hasFocus()) {
        if (const auto w = currentWorkout())
            confirmDelete(*w);
        return;
    }
    QWidget::keyPressEvent(event);
}

std::optional<Workout> TrainerWorkoutsView::currentWorkout() const
{
    const QModelIndex index = m_list->currentIndex();
    if (!index.isValid())
        return std::nullopt;
    // Returned by value, so the caller's workout outlives a reload that replaces the rows.
    return index.data(WorkoutListModel::WorkoutRole).value<Workout>();
}

void TrainerWorkoutsView::refresh()
{
    const TrainerWorkoutsState& s = m_controller->state();
    m_reload->setRefreshing(s.refreshing);
    const bool any = m_controller->filtered().rowCount() > 0;
    // Loading and error pages appear only while no workouts are held. After a failed reload with
    // 12 workouts both tests fail, and the list stays up if the search matches any of them.
    if (s.phase == LoadPhase::Loading && s.workouts.isEmpty()) {
        m_area->setCurrentIndex(0);
    } else if (s.error && s.workouts.isEmpty()) {
        // Rebuilt only for a new text; otherwise each changed signal would replace the view, and
        // the focus in it, with an identical one.
        if (m_shownError != s.error) {
            m_shownError = s.error;
            m_errorView = errorStateView(*s.error, [this] { m_controller->load(); });
            m_errorView->setObjectName(u"errorView"_s);
            replaceChild(m_errorHolder, m_errorView);
        }
        m_area->setCurrentIndex(1);
    } else if (any) {
        // Forgotten once another page shows, so the same error coming back later builds its view
        // anew.
        m_shownError.reset();
        m_area->setCurrentIndex(2);
    } else {
        m_shownError.reset();
        const QString message = s.searchText.isEmpty()
                                    ? localized(u"Apasă + pentru a crea primul antrenament."_s)
                                    : StringsStore::text(u"Nicio potrivire pentru „%@”."_s, {s.searchText});
        // Made on first need, then again only when the message differs: another letter typed
        // without a match changes it, a reload does not.
        if (!m_emptyView || m_shownEmptyMessage != message) {
            m_shownEmptyMessage = message;
            m_emptyView = new EmptyStateView(u"dumbbell"_s, localized(u"Niciun antrenament"_s), message);
            m_emptyView->setObjectName(u"emptyView"_s);
            replaceChild(m_emptyHolder, m_emptyView);
        }
        m_area->setCurrentIndex(3);
    }
}

void TrainerWorkoutsView::showRowMenu(const QPoint& position)
{
    // The position is in the viewport's coordinates, which is what indexAt takes and why the
    // viewport maps it to the screen below.
    const QModelIndex index = m_list->indexAt(position);
    // A click beside the rows opens no menu.
    if (!index.isValid())
        return;
    // Both actions hold their own copy, so a reload while the menu is open cannot change which
    // workout they act on.
    const Workout workout = index.data(WorkoutListModel::WorkoutRole).value<Workout>();
    auto* menu = new QMenu(this);
    menu->setObjectName(u"rowMenu"_s);
    // A new menu is made for each request; without this they would pile up as children of the
    // view.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(Icons::icon(u"doc.on.doc", ThemeColor::Accent, 18), localized(u"Folosește"_s), this,
                    [this, workout] { openDuplicate(workout); });
    menu->addSeparator();
    const ButtonLabel remove = deleteButtonLabel();
    menu->addAction(Icons::icon(remove.symbol, ThemeColor::Danger, 18), remove.text, this,
                    [this, workout] { confirmDelete(workout); });
    popupMenuAt(menu, m_list, m_list->viewport()->mapToGlobal(position));
}

void TrainerWorkoutsView::openBuilder()
{
    // Empty inputs: no workout to edit, no client fixed and no exercise filled in.
    auto* builder = new WorkoutBuilderView(m_services, BuilderInputs{});
    // Saved, cancelled or closed: the list reloads.
    connect(builder, &QDialog::finished, this, [this] { m_controller->load(); });
    // openSheet has the builder deleted when it closes, so no pointer to it is kept here.
    openSheet(this, builder);
}

void TrainerWorkoutsView::openDuplicate(const Workout& workout)
{
    auto* sheet = new DuplicateSheet(m_services, workout);
    // finished comes for accept and reject alike, so the list reloads after a cancel too. It is
    // connected before the sheet opens, so that no close is missed.
    connect(sheet, &QDialog::finished, this, [this] { m_controller->load(); });
    openSheet(this, sheet);
}

void TrainerWorkoutsView::confirmDelete(const Workout& workout)
{
    // The callback captures the workout by value: the reference may name a local of the caller, as
    // in keyPressEvent, that is gone by the time the answer comes.
    confirmWorkoutDelete(this, workout, [this, workout] { m_controller->deleteWorkout(workout); });
}

} // namespace ztl
