/*
 * Builds the dialog where one exercise is picked, and paints its chips and list rows. Typing and
 * chip clicks go straight to the controller, which filters the library, refills the list model and
 * emits changed; renderChips then brings the chip row in line with the controller's state. A click
 * on an exercise row opens a preview, whose callbacks add, edit or delete that exercise. After an
 * edit or delete the dialog only emits its own changed signal, and the list shows the result once
 * setExercises is called with the new library. The row delegate measures and paints names with the
 * same wrapping helper, so the two have to be changed together.
 */
#include "planning/filtered_exercise_picker.h"

#include "api/strings_store.h"
#include "core/formatters.h"
#include "core/interface_language.h"
#include "exercises/exercises_inputs.h"
#include "services/services.h"
#include "ui/alerts.h"
#include "ui/focus_ring.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/sheet_bar.h"
#include "ui/sheets.h"
#include "ui/theme.h"
#include "ui/workout_row.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QTextLayout>
#include <QToolTip>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

// Space left and right of the rows, search field, chips and button, so that their edges line up.
// rowContentWidth subtracts it too.
constexpr int rowInset = 16;

// Shared by the chips and by the constructor, which works out the height of the chip strip from
// this font.
QFont chipFont()
{
    return Theme::font(TextStyle::Footnote, QFont::Medium);
}

} // namespace

FilterChip::FilterChip(const QString& label, QWidget* parent) : QAbstractButton(parent)
{
    setText(label);
    // A click toggles the chip by itself before clicked is emitted. The lasting state comes from
    // renderChips, which sets every chip from the controller: a click on the selected chip
    // unchecks it for a moment, then setMuscle emits changed and it is checked again.
    setCheckable(true);
    setAutoExclusive(false);
    setFont(chipFont());
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Padding of 12 on each side and 6 above and below: a label 50 wide and 16 high gives a chip of 74
// by 28. The strip height in the constructor repeats the vertical padding.
QSize FilterChip::sizeHint() const
{
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(text()) + 2 * 12, fm.height() + 2 * 6};
}

void FilterChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side keeps the smoothed edge of the capsule inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath capsule;
    capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
    painter.fillPath(capsule, isChecked() ? Color::ztlAccent() : Color::ztlCard2());
    painter.setPen(isChecked() ? QColor(Qt::white) : Color::ztlText());
    painter.drawText(rect(), Qt::AlignCenter, text());
    if (hasFocus()) {
        paintFocusRing(painter, QRectF(rect()), r.height() / 2);
        // On the accent fill of a selected chip the ring needs a light edge inside it.
        if (isChecked()) {
            painter.setPen(QPen(QColor(Qt::white), 1.5));
            painter.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), r.height() / 2 - 3, r.height() / 2 - 3);
        }
    }
}

// The arrow, Home and End keys only emit a request, because a chip doesn't know its neighbours;
// stepChip finds the target. Space is left to the base class, which presses the button.
void FilterChip::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: animateClick(); return;
    case Qt::Key_Left: emit stepRequested(-1); return;
    case Qt::Key_Right: emit stepRequested(1); return;
    // Larger than the row could be long: stepChip clamps the target, so 1000 steps back or forward
    // end at the first or last chip.
    case Qt::Key_Home: emit stepRequested(-1000); return;
    case Qt::Key_End: emit stepRequested(1000); return;
    default: QAbstractButton::keyPressEvent(event);
    }
}

namespace {

// A name in at most two lines of `width`, the second elided.
QStringList twoLines(const QString& text, const QFont& font, qreal width)
{
    // The layout is used only to find where the first line breaks. Everything after that point
    // becomes one elided string, so the result never has more than two entries.
    QTextLayout layout(text, font);
    QTextOption option;
    // A single word wider than the row is broken inside instead of running past the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    QTextLine first = layout.createLine();
    if (first.isValid()) {
        first.setLineWidth(width);
        // Trimming drops the space at the break, which would otherwise shift the text.
        lines.append(text.mid(first.textStart(), first.textLength()).trimmed());
        if (first.textStart() + first.textLength() < text.size())
            lines.append(QFontMetricsF(font).elidedText(text.mid(first.textStart() + first.textLength()).trimmed(),
                                                        Qt::ElideRight, width));
    }
    layout.endLayout();
    return lines;
}

// The width a name has in paint: the row inset and the 12 of inner padding come off both sides, so
// a viewport of 460 leaves 460 - 32 - 24 = 404. If this differs from paint, a name may wrap to two
// lines in a row measured for one.
qreal rowContentWidth(const QStyleOptionViewItem& option)
{
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // The viewport comes first because its width leaves out the scroll bar. 320 is a fallback for
    // an option with neither a view nor a width.
    const int width = view ? view->viewport()->width() : option.rect.width() > 0 ? option.rect.width() : 320;
    return width - 2 * rowInset - 2 * 12;
}

} // namespace

// Paints a row from the model's roles alone; the kind picks the layout. Heights come from
// sizeHint, so a changed font, gap or padding here needs the same change there.
void ChooserRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Appearance appearance = Theme::appearance();
    const auto kind = ChooserRow::Kind(index.data(ChooserListModel::KindRole).toInt());
    const QRectF rect = QRectF(option.rect).adjusted(rowInset, 0, -rowInset, 0);
    const QString text = index.data(Qt::DisplayRole).toString();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    case ChooserRow::Kind::Header: {
        painter->setFont(Theme::font(TextStyle::Caption, QFont::Bold));
        painter->setPen(Color::ztlInfo(appearance));
        painter->drawText(rect.adjusted(0, 0, 0, -4), Qt::AlignLeft | Qt::AlignBottom, text);
        break;
    }
    case ChooserRow::Kind::NoMatch: {
        painter->fillRect(rect, Color::ztlCard(appearance));
        painter->setFont(Theme::font(TextStyle::Subheadline));
        painter->setPen(Color::ztlTextSecondary(appearance));
        painter->drawText(rect.adjusted(12, 0, -12, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        break;
    }
    case ChooserRow::Kind::Own:
    case ChooserRow::Kind::Library: {
        painter->fillRect(rect, Color::ztlCard(appearance));
        paintRowInteraction(*painter, rect, option.state & QStyle::State_MouseOver,
                            option.state & QStyle::State_HasFocus, appearance);
        const QRectF content = rect.adjusted(12, 0, -12, 0);
        const QFont body = Theme::font(TextStyle::Body);
        const QFontMetricsF bm(body);
        painter->setFont(body);
        painter->setPen(Color::ztlText(appearance));
        // Variants differ at the end of the name: it wraps to a second line before it is cut.
        const QStringList name = twoLines(text, body, content.width());
        // A library row has no subtitle, so its name is simply centred in the row.
        if (kind == ChooserRow::Kind::Library) {
            painter->drawText(content, Qt::AlignLeft | Qt::AlignVCenter, name.join(u'\n'));
            break;
        }
        const QFont caption = Theme::font(TextStyle::Caption);
        const QFontMetricsF cm(caption);
        const qreal nameHeight = bm.lineSpacing() * name.size();
        // Centres the name, a gap of 2 and the subtitle as one block. With a content height of 60,
        // a name of 20 and a caption of 16, the block starts (60 - 20 - 2 - 16) / 2 = 11 below the
        // top.
        const qreal top = content.top() + (content.height() - nameHeight - 2 - cm.height()) / 2;
        painter->drawText(QRectF(content.left(), top, content.width(), nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
                          name.join(u'\n'));
        painter->setFont(caption);
        painter->setPen(Color::ztlTextSecondary(appearance));
        painter->drawText(QRectF(content.left(), top + nameHeight + 2, content.width(), cm.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          cm.elidedText(index.data(ChooserListModel::SubtitleRole).toString(), Qt::ElideRight,
                                        content.width()));
        break;
    }
    }
    // A hairline between rows of one section.
    if (kind == ChooserRow::Kind::Own || kind == ChooserRow::Kind::Library) {
        painter->setPen(QPen(Color::ztlBorder(appearance), 1));
        painter->drawLine(QPointF(rect.left() + 12, rect.bottom() - 0.5), QPointF(rect.right(), rect.bottom() - 0.5));
    }
    painter->restore();
}

// Exercise rows grow with the number of lines their name takes at the present width. With a body
// height and line spacing of 20, a library name on two lines needs 20 + 20 + 22 = 62.
QSize ChooserRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int width = option.rect.width() > 0 ? option.rect.width() : 320;
    const auto kind = ChooserRow::Kind(index.data(ChooserListModel::KindRole).toInt());
    const QFont body = Theme::font(TextStyle::Body);
    const QFontMetricsF bm(body);
    const auto nameHeight = [&] {
        const auto lines = twoLines(index.data(Qt::DisplayRole).toString(), body, rowContentWidth(option)).size();
        return bm.height() + bm.lineSpacing() * std::max<qsizetype>(0, lines - 1);
    };
    switch (kind) {
    case ChooserRow::Kind::Header: return {width, int(QFontMetricsF(Theme::font(TextStyle::Caption)).height()) + 22};
    case ChooserRow::Kind::Own:
        // The 2 is the gap that paint leaves between name and subtitle, the 20 is the padding
        // around both.
        return {width, int(nameHeight() + QFontMetricsF(Theme::font(TextStyle::Caption)).height()) + 2 + 20};
    case ChooserRow::Kind::Library: return {width, int(nameHeight()) + 22};
    default: return {width, int(bm.height()) + 22};
    }
}

bool ChooserRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    const auto kind = ChooserRow::Kind(index.data(ChooserListModel::KindRole).toInt());
    if (event->type() != QEvent::ToolTip || (kind != ChooserRow::Kind::Own && kind != ChooserRow::Kind::Library))
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // Passing the row's rectangle makes the tooltip go away when the pointer leaves that row.
    QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view->viewport(), option.rect);
    return true;
}

ExercisePickerView::ExercisePickerView(Services& services, QList<LibraryExercise> exercises, QWidget* parent)
    : QDialog(parent), m_services(services),
      m_controller(new ExercisePickerController(services, std::move(exercises), this))
{
    setObjectName(u"ExercisePickerView"_s);
    resize(460, 680);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(8);

    const SheetBar bar = makeSheetBar(*this, localized(u"Alege exercițiu"_s));
    bar.line->setContentsMargins(rowInset, 0, rowInset, 0);
    column->addLayout(bar.line);

    m_search = new QLineEdit(this);
    m_search->setObjectName(u"searchField"_s);
    m_search->setPlaceholderText(localized(u"Caută exercițiu…"_s));
    m_search->setAccessibleName(m_search->placeholderText());
    m_search->setClearButtonEnabled(true);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(rowInset, 0, rowInset, 0);
    searchRow->addWidget(m_search);
    column->addLayout(searchRow);
    connect(m_search, &QLineEdit::textChanged, m_controller, &ExercisePickerController::setSearch);
    // The first typed key goes to the search, and Tab starts from there.
    m_search->setFocus(Qt::OtherFocusReason);

    auto* chips = new QScrollArea(this);
    chips->setObjectName(u"muscleChips"_s);
    chips->setFrameShape(QFrame::NoFrame);
    chips->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chips->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chips->setWidgetResizable(true);
    chips->setFocusPolicy(Qt::NoFocus); // its chips take the focus, not the strip
    auto* chipHost = new QWidget(chips);
    m_chipRow = new QHBoxLayout(chipHost);
    m_chipRow->setContentsMargins(rowInset, 8, rowInset, 8);
    m_chipRow->setSpacing(8);
    chips->setWidget(chipHost);
    // The height of a chip plus the row's margins of 8 above and below. The strip has no vertical
    // scroll bar, so the sum has to follow FilterChip::sizeHint and those margins.
    chips->setFixedHeight(QFontMetrics(chipFont()).height() + 2 * 6 + 2 * 8);
    column->addWidget(chips);

    auto* personal = new QPushButton(Icons::icon(u"plus.circle.fill", ThemeColor::Accent, 18),
                                     localized(u"Exercițiu personal"_s), this);
    personal->setObjectName(u"newPersonalExercise"_s);
    m_personal = personal;
    // Push buttons in a dialog are auto-default, so without this Return in the search field could
    // open the form.
    personal->setAutoDefault(false);
    Theme::setStyleRole(*personal, StyleRole::Card);
    personal->setMinimumHeight(40);
    auto* personalRow = new QHBoxLayout;
    personalRow->setContentsMargins(rowInset, 0, rowInset, 0);
    personalRow->addWidget(personal);
    column->addLayout(personalRow);
    connect(personal, &QPushButton::clicked, this, [this] { openForm(std::nullopt); });

    m_list = new QListView(this);
    m_list->setObjectName(u"exerciseList"_s);
    m_list->setAccessibleName(localized(u"Exerciții"_s));
    m_list->setModel(&m_controller->model());
    // A view doesn't own its delegate; making the list its parent frees it with the list.
    m_list->setItemDelegate(new ChooserRowDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Lets rows show the hover state while no mouse button is held.
    m_list->setMouseTracking(true);
    // Rows are measured again at a new width: a name takes one line or two.
    m_list->setResizeMode(QListView::Adjust);
    column->addWidget(m_list, 1);
    // Serves both signals below, which can both arrive for one user action. The check on m_preview
    // keeps a second preview from opening over the first.
    const auto choose = [this](const QModelIndex& index) {
        if (!index.isValid() || m_preview)
            return;
        // Headers and the no-match row carry no exercise, so choosing them does nothing.
        if (const auto& e = m_controller->model().rowAt(index.row()).exercise)
            openPreview(*e);
    };
    connect(m_list, &QListView::clicked, this, choose);
    connect(m_list, &QListView::activated, this, choose);

    connect(m_controller, &ExercisePickerController::changed, this, &ExercisePickerView::renderChips);
    connect(m_controller, &ExercisePickerController::libraryChanged, this, &ExercisePickerView::changed);
    // The controller emitted its first changed while it was being constructed, before the
    // connection above existed, so the chips have to be made here.
    renderChips();
}

// Search text and chosen muscle stay as they are; only the library and the muscle codes taken from
// it are replaced.
void ExercisePickerView::setExercises(QList<LibraryExercise> exercises)
{
    m_controller->setExercises(std::move(exercises));
}

// Deletes the chips at once, so it must not run from a chip's own signal. It doesn't: a click
// leads to setMuscle, which leaves muscleCodes unchanged, and renderChips rebuilds only when those
// differ.
void ExercisePickerView::rebuildChips()
{
    for (const auto& [code, chip] : std::as_const(m_chips))
        delete chip;
    m_chips.clear();
    // Deleting a chip already took its item out of the layout. This removes what remains, the
    // trailing stretch, which would otherwise pile up with each rebuild.
    while (auto* item = m_chipRow->takeAt(0))
        delete item;
    const auto add = [this](const std::optional<QString>& code, const QString& label) {
        auto* chip = new FilterChip(label, m_chipRow->parentWidget());
        chip->setObjectName(code ? u"muscleChip_"_s + *code : u"muscleChipAll"_s);
        connect(chip, &FilterChip::clicked, this, [this, code] { m_controller->setMuscle(code); });
        connect(chip, &FilterChip::stepRequested, this, [this, chip](int by) { stepChip(chip, by); });
        m_chipRow->addWidget(chip);
        m_chips.append({code, chip});
    };
    // No code means no muscle filter. Being first, this chip is also the one setChipTabStop falls
    // back on.
    add(std::nullopt, u"Toate"_s);
    for (const QString& code : m_controller->state().muscleCodes)
        add(code, muscleGroupName(code));
    m_chipRow->addStretch(1);
    m_shownCodes = m_controller->state().muscleCodes;
    // Made after the fields below them, the chips still come between the search and those.
    QWidget* previous = m_search;
    for (const auto& [code, chip] : std::as_const(m_chips)) {
        setTabOrder(previous, chip);
        previous = chip;
    }
    if (m_personal)
        setTabOrder(previous, m_personal);
}

void ExercisePickerView::renderChips()
{
    if (m_chips.isEmpty() || m_shownCodes != m_controller->state().muscleCodes)
        rebuildChips();
    FilterChip* selected = nullptr;
    FilterChip* focused = nullptr;
    for (const auto& [code, chip] : std::as_const(m_chips)) {
        // Both sides are optionals, so with no muscle chosen the chip without a code is the
        // checked one.
        chip->setChecked(code == m_controller->state().muscle);
        if (chip->isChecked())
            selected = chip;
        if (chip->hasFocus())
            focused = chip;
    }
    // The focused chip wins over the selected one, so a refresh doesn't move the Tab stop away
    // from the keyboard user.
    setChipTabStop(focused ? focused : selected);
}

void ExercisePickerView::setChipTabStop(FilterChip* stop)
{
    if (!stop && !m_chips.isEmpty())
        stop = m_chips.first().second;
    // Walking every chip one by one would put a dozen stops between the search and the list.
    for (const auto& [code, chip] : std::as_const(m_chips))
        chip->setFocusPolicy(chip == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

// Moves the focus only; the filter changes when the chip is pressed. Steps stop at the ends
// instead of wrapping: among 12 chips, 1000 steps on from index 4 give 11, and one step back from
// 0 stays at 0.
void ExercisePickerView::stepChip(FilterChip* from, int by)
{
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        if (m_chips.at(i).second == from)
            at = i;
    }
    if (at < 0)
        return;
    FilterChip* next = m_chips.at(std::clamp<qsizetype>(at + by, 0, m_chips.size() - 1)).second;
    setChipTabStop(next);
    next->setFocus(Qt::TabFocusReason);
    // The strip shows no scroll bars, so a chip reached by keyboard has to be scrolled into view
    // here.
    if (auto* scroll = findChild<QScrollArea*>(u"muscleChips"_s))
        scroll->ensureWidgetVisible(next);
}

// The callbacks capture the exercise by value: the reference may point into a model row, which the
// next refresh can replace while the preview is still open. Edit and delete are set only for an
// exercise with a userId.
void ExercisePickerView::openPreview(const LibraryExercise& exercise)
{
    ExercisePreviewInputs inputs{exercise, {}};
    PreviewActions& actions = inputs.actions;
    actions.isOwner = exercise.userId.has_value();
    if (actions.isOwner) {
        actions.onEdit = [this, exercise] {
            if (m_preview)
                m_preview->close();
            openForm(exercise);
        };
        actions.onDelete = [this, exercise] {
            if (m_preview)
                m_preview->close();
            confirmDelete(exercise);
        };
    }
    actions.showsAddButton = true;
    // The preview closes itself after the add; the chooser closes with it.
    actions.onAdd = [this, exercise] {
        // Emitted before accept, so a listener has the exercise by the time the dialog reports
        // that it finished.
        emit selected(exercise);
        accept();
    };
    m_preview = m_services.navigator.open(*this, inputs);
}

// Without an exercise the form starts a new one, otherwise it edits the one given. Its callback
// only passes the news on as changed; the list isn't touched here.
void ExercisePickerView::openForm(const std::optional<LibraryExercise>& exercise)
{
    m_services.navigator.open(*this, CustomExerciseFormInputs{exercise, [this] { emit changed(); }});
}

void ExercisePickerView::confirmDelete(const LibraryExercise& exercise)
{
    Alerts::show(this, StringsStore::text(u"Ștergi definitiv „%@”?"_s, {exercise.displayName()}), {},
                 {{localized(u"Șterge"_s), AlertButton::Role::Destructive},
                  {localized(u"Anulează"_s), AlertButton::Role::Cancel}},
                 [this, exercise](int choice) {
                     // The choice is the position in the button list above, so the delete button
                     // has to stay first.
                     if (choice == 0)
                         m_controller->deleteExercise(exercise);
                 });
}

} // namespace ztl
