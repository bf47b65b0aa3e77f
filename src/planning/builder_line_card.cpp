#include "planning/builder_line_card.h"
#include "ui/accessible_parts.h"

#include "api/strings_store.h"
#include "core/formatters.h"
#include "core/interface_language.h"
#include "ui/focus_ring.h"
#include "planning/workout_builder_controller.h"
#include "ui/icons.h"
#include "ui/sheets.h"
#include "ui/labeled_number_field.h"
#include "ui/shared_views.h"
#include "ui/theme.h"
#include "ui/two_lines.h"
#include "ui/wheel_guard.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

QToolButton* iconButton(const QString& symbol, const QString& tip, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(Icons::icon(symbol, ThemeColor::TextSecondary, 18));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    // Tab reaches them; a click leaves the focus in the field being typed in.
    button->setFocusPolicy(Qt::TabFocus);
    ringWhenFocused(*button, 6);
    return button;
}

// Widgets made inside a shown parent would be shown, and polished, by a queued call after the
// step that made them; showing them here keeps that cost inside the step.
void showNewChildren(QWidget* parent)
{
    if (!parent->isVisible())
        return;
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide))
            child->show();
    }
}

// Estimated heights of a card's parts before they are built.
constexpr int baseHeight = 300;
constexpr int advancedHeight = 140;
constexpr int rowHeight = 48;

// Per-set cells made in one step: each is a label, a field and their polish.
constexpr int cellsPerStep = 4;

} // namespace

// The number cells, in the order of the card's grid (two to a row) and of its Tab chain.
struct BuilderLineCard::NumberCellSpec {
    QString BuilderItem::*field;
    QStringView name;
};

const BuilderLineCard::NumberCellSpec BuilderLineCard::numberCells[BuilderLineCard::NumberCellCount] = {
    {&BuilderItem::sets, u"sets"},         {&BuilderItem::reps, u"reps"}, {&BuilderItem::weight, u"weight"},
    {&BuilderItem::rest, u"rest"},         {&BuilderItem::duration, u"duration"},
    {&BuilderItem::distance, u"distance"},
};

void BuilderLineCard::setTextKeepingCursor(QLineEdit* field, const QString& text)
{
    if (field->text() != text)
        field->setText(text);
}

QString BuilderLineCard::numberCellLabel(NumberCell which)
{
    switch (which) {
    case Sets: return localized(u"Serii"_s);
    case Reps: return localized(u"Repetări"_s);
    case Weight: return localized(u"Greutate (kg)"_s);
    case Rest: return localized(u"Pauză (sec)"_s);
    case Duration: return localized(u"Durata (sec)"_s);
    case Distance:
    case NumberCellCount: break;
    }
    return localized(u"Distanța (m)"_s);
}

BuilderLineCard::BuilderLineCard(WorkoutBuilderController& controller, int index, QWidget* parent)
    : QFrame(parent), m_controller(controller), m_index(index)
{
    setObjectName(u"builderLine%1"_s.arg(index));
    Theme::setStyleRole(*this, StyleRole::Card);
    // Never laid out below its size (see the form's size constraint).
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    if (index >= 0 && index < controller.state().items.size())
        m_lineID = item().id;
    setMinimumHeight(estimatedHeight());
    openContextMenuByKeys(*this);
}

void BuilderLineCard::setIndex(int index)
{
    if (m_index == index)
        return;
    m_index = index;
    setObjectName(u"builderLine%1"_s.arg(index));
}

bool BuilderLineCard::isBuilt() const
{
    if (!m_built)
        return false;
    if (m_index < 0 || m_index >= m_controller.state().items.size() || !item().advOpen)
        return true;
    return m_advancedBox && !perSetCellsMissing();
}

bool BuilderLineCard::buildStep()
{
    if (m_index < 0 || m_index >= m_controller.state().items.size())
        return false;
    if (!m_column) {
        buildTop();
        showNewChildren(this);
    } else if (!m_built) {
        buildFields();
    } else if (item().advOpen && !m_advancedBox) {
        buildAdvanced();
        renderState(false);
    } else if (item().advOpen) {
        addPerSetCells(cellsPerStep);
    }
    return !dropEstimateWhenWhole();
}

bool BuilderLineCard::dropEstimateWhenWhole()
{
    if (!isBuilt())
        return false;
    setMinimumHeight(0);
    return true;
}

void BuilderLineCard::build()
{
    if (m_index < 0 || m_index >= m_controller.state().items.size())
        return;
    buildBase();
    refresh();
}

void BuilderLineCard::buildBase()
{
    if (m_index < 0 || m_index >= m_controller.state().items.size())
        return;
    if (!m_column)
        buildTop();
    if (!m_built)
        buildFields();
    // A line without advanced options is whole now: its estimate would only add blank space.
    dropEstimateWhenWhole();
}

void BuilderLineCard::buildShowing(int height)
{
    if (m_index < 0 || m_index >= m_controller.state().items.size())
        return;
    if (height >= estimatedHeight()) {
        build();
        return;
    }
    buildBase();
    if (!item().advOpen)
        return;
    if (!m_advancedBox) {
        buildAdvanced();
        renderState(false);
    }
    const int rows = std::max(0, (height - baseHeight - advancedHeight) / rowHeight) + 1;
    addPerSetCells(2 * rows);
}

int BuilderLineCard::estimatedHeight() const
{
    if (m_index < 0 || m_index >= m_controller.state().items.size())
        return 0;
    return estimatedHeight(item());
}

int BuilderLineCard::estimatedHeight(const BuilderItem& line)
{
    int height = baseHeight;
    if (line.advOpen) {
        const int rows = (std::min(line.setCount(), 100) + 1) / 2;
        height += advancedHeight + (int(line.weightProg) + int(line.repsProg)) * rows * rowHeight;
    }
    return height;
}

void BuilderLineCard::buildTop()
{
    auto* column = new QVBoxLayout(this);
    m_column = column;
    column->setContentsMargins(12, 4 + 8, 12, 4 + 8);
    column->setSpacing(8);

    // Exercise chooser, with the line's move and remove buttons beside it. Of the two chooser
    // buttons only the one the line shows is made; the other once the line needs it.
    m_topRow = new QHBoxLayout;
    m_topRow->setSpacing(4);
    QHBoxLayout* top = m_topRow;
    m_up = iconButton(u"chevron.up"_s, localized(u"Mută mai sus"_s), u"moveUp"_s, this);
    m_down = iconButton(u"chevron.down"_s, localized(u"Mută mai jos"_s), u"moveDown"_s, this);
    m_remove = iconButton(deleteButtonLabel().symbol, deleteButtonLabel().text, u"removeLine"_s, this);
    top->addWidget(m_up);
    top->addWidget(m_down);
    top->addWidget(m_remove);
    column->addLayout(top);
    chooserButton(item().exercise.has_value());
    connect(m_up, &QToolButton::clicked, this, [this] { moveTo(m_index - 1); });
    connect(m_down, &QToolButton::clicked, this, [this] { moveTo(m_index + 1); });
    nameLineButtons();
    connect(m_remove, &QToolButton::clicked, this, [this] { emit removeRequested(m_index); });

    // Type menu.
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(plainTextLabel(localized(u"Tip"_s), TextStyle::Subheadline, this));
    m_type = new QComboBox(this);
    m_type->setObjectName(u"lineType"_s);
    readAsNamedComboBox(*m_type);
    m_type->setAccessibleName(localized(u"Tip"_s));
    // A long type name must not widen the card past a narrow sheet: the box takes the row's
    // width, whatever its names. (A size-adjust policy would make the box's popup with every
    // card, a sixth of its build.)
    m_type->setSizePolicy(QSizePolicy::Ignored, m_type->sizePolicy().verticalPolicy());
    typeRow->addWidget(m_type, 1);
    column->addLayout(typeRow);
    // Takes what the estimated height holds beyond the parts made so far; what is made later
    // goes above it.
    column->addStretch(1);
    connect(m_type, &QComboBox::activated, this, [this](int i) {
        const qint64 id = m_type->itemData(i).toLongLong();
        edit([id](BuilderItem& line) { line.typeID = id; });
    });

}

QPushButton* BuilderLineCard::chooserButton(bool chosen)
{
    QPushButton*& slot = chosen ? m_chosen : m_choose;
    if (slot)
        return slot;
    if (!chosen) {
        slot = new QPushButton(Icons::icon(u"plus.circle.fill", Qt::white, 18), localized(u"ALEGE EXERCIȚIUL"_s), this);
        slot->setObjectName(u"chooseExercise"_s);
        slot->setFont(Theme::font(TextStyle::Subheadline, QFont::Bold));
        Theme::setStyleRole(*slot, StyleRole::Prominent);
        slot->setMinimumHeight(40);
        ringWhenFocused(*slot, 10, true);
    } else {
        slot = new QPushButton(this);
        slot->setObjectName(u"chosenExercise"_s);
        readAsOneButton(*slot);
        Theme::setStyleRole(*slot, StyleRole::Plain);
        ringWhenFocused(*slot, 8);
        auto* chosenRow = new QHBoxLayout(slot);
        chosenRow->setContentsMargins(4, 4, 4, 4);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        // A long name takes two lines, then elides, rather than widening the card.
        m_name = new TwoLineLabel(slot);
        m_name->setFont(Theme::font(TextStyle::Headline));
        m_muscle = plainTextLabel({}, TextStyle::Caption, slot);
        Theme::setStyleRole(*m_muscle, StyleRole::Secondary);
        auto* hint = plainTextLabel(localized(u"Atinge pentru a schimba"_s), TextStyle::Caption2, slot);
        Theme::setStyleRole(*hint, StyleRole::Info);
        texts->addWidget(m_name);
        texts->addWidget(m_muscle);
        texts->addWidget(hint);
        chosenRow->addLayout(texts, 1);
        auto* chevron = new QLabel(slot);
        chevron->setPixmap(Icons::pixmap(u"chevron.right", Color::ztlTextSecondary(), 14, devicePixelRatioF()));
        chosenRow->addWidget(chevron);
        // A push button's own size hint knows nothing of the layout inside it: the layout sets
        // its minimum, which grows when the name takes its second line.
        chosenRow->setSizeConstraint(QLayout::SetMinimumSize);
    }
    m_topRow->insertWidget(chosen && m_choose ? 1 : 0, slot, 1);
    connect(slot, &QPushButton::clicked, this, [this] { emit chooseExercise(m_index); });
    // The chosen button made once an exercise is picked follows the hidden chooser in the Tab
    // chain. (A line never loses its exercise.)
    fixTabOrder();
    return slot;
}

LabeledNumberField* BuilderLineCard::numberCell(NumberCell which)
{
    LabeledNumberField*& slot = m_numbers.at(which);
    if (slot)
        return slot;
    const NumberCellSpec& spec = numberCells[which];
    slot = labeledNumberField(numberCellLabel(which), this);
    slot->setObjectName(spec.name.toString());
    connect(slot->field(), &QLineEdit::textEdited, this, [this, field = spec.field](const QString& text) {
        edit([&](BuilderItem& line) { line.*field = text; });
    });
    m_numbersGrid->addWidget(slot, which / 2, which % 2);
    guardWheel(*slot);
    return slot;
}

void BuilderLineCard::addToColumn(QLayout* layout)
{
    m_column->insertLayout(m_column->count() - 1, layout);
}

void BuilderLineCard::addToColumn(QWidget* widget)
{
    m_column->insertWidget(m_column->count() - 1, widget);
}

void BuilderLineCard::buildFields()
{
    m_built = true;
    // The number cells are made as the line's type shows them (see renderState).
    auto* grid = new QGridLayout;
    m_numbersGrid = grid;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    addToColumn(grid);

    auto* divider = new QFrame(this);
    divider->setFixedHeight(1);
    Theme::setStyleRole(*divider, StyleRole::Card); // a hairline in the border colour
    addToColumn(divider);

    // Advanced options.
    m_advanced = new QToolButton(this);
    // Read as a part that opens and closes, named by its text without the gear.
    readAsDisclosure(*m_advanced);
    m_advanced->setObjectName(u"advancedToggle"_s);
    m_advanced->setCheckable(true);
    m_advanced->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_advanced->setFont(Theme::font(TextStyle::Caption, QFont::Bold));
    m_advanced->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ringWhenFocused(*m_advanced, 6);
    addToColumn(m_advanced);
    connect(m_advanced, &QToolButton::toggled, this, [this](bool open) {
        if (m_rendering)
            return;
        edit([open](BuilderItem& line) { line.advOpen = open; });
        // The options appear below the button, away from the keyboard.
        announce(*this, localized(open ? u"Opțiuni avansate afișate"_s : u"Opțiuni avansate ascunse"_s));
    });
    guardWheel(*this);
    renderShown();
    showNewChildren(this);
}

const BuilderItem& BuilderLineCard::item() const
{
    return m_controller.state().items.at(m_index);
}

void BuilderLineCard::edit(const std::function<void(BuilderItem&)>& change)
{
    m_controller.editLine(m_index, change);
}

QLineEdit* BuilderLineCard::setsField() const
{
    const_cast<BuilderLineCard*>(this)->build();
    return m_numbers.at(Sets) ? m_numbers.at(Sets)->field() : nullptr;
}

void BuilderLineCard::refresh()
{
    renderState(true);
}

void BuilderLineCard::renderShown()
{
    renderState(false);
}

void BuilderLineCard::renderState(bool complete)
{
    if (m_index < 0 || m_index >= m_controller.state().items.size())
        return;
    if (!m_built) {
        setMinimumHeight(estimatedHeight());
        return;
    }
    m_rendering = true;
    const BuilderItem& line = item();
    const auto& types = m_controller.state().types;
    renderChooser();
    nameLineButtons();
    enableMoves();

    if (m_shownTypes != types) {
        m_type->clear();
        for (const ExerciseTypeModel& t : types)
            m_type->addItem(t.label(), t.id);
        m_shownTypes = types;
    }
    m_type->setCurrentIndex(m_type->findData(line.typeID));

    const LineFields shown = lineFields(typeOf(types, line.typeID));
    const bool cellShown[NumberCellCount] = {shown.setsRow,   shown.setsRow && shown.reps,
                                             shown.weightRow, shown.weightRow && shown.rest,
                                             shown.durationRow, shown.durationRow && shown.distance};
    bool madeCell = false;
    for (int k = 0; k < NumberCellCount; ++k) {
        const auto which = NumberCell(k);
        if (!m_numbers.at(which) && !cellShown[k])
            continue;
        madeCell = madeCell || !m_numbers.at(which);
        LabeledNumberField* cell = numberCell(which);
        setTextKeepingCursor(cell->field(), line.*numberCells[k].field);
        cell->setVisible(cellShown[k]);
    }
    if (madeCell)
        fixTabOrder();

    const bool active = line.advancedInUse();
    m_advanced->setText(localized(active ? u"⚙ Opțiuni avansate (activate)"_s : u"⚙ Opțiuni avansate"_s));
    Theme::setStyleRole(*m_advanced, active ? StyleRole::Plain : StyleRole::Secondary);
    m_advanced->setArrowType(line.advOpen ? Qt::DownArrow : Qt::RightArrow);
    m_advanced->setChecked(line.advOpen);
    // The options are made the first time they are opened.
    if (line.advOpen && !m_advancedBox && complete)
        buildAdvanced();
    if (m_advancedBox) {
        setTextKeepingCursor(m_tempo->field(), line.tempo);
        if (line.advOpen) {
            renderModeGroup(m_weights, Progression::Weights, line.weightProg, shown.weightMode, complete);
            renderModeGroup(m_repsGroup, Progression::Reps, line.repsProg, shown.repsMode, complete);
        }
        m_advancedBox->setVisible(line.advOpen);
    }
    m_rendering = false;
    if (complete)
        setMinimumHeight(0);
}

void BuilderLineCard::renderChooser()
{
    const auto& exercise = item().exercise;
    // The focus moves from one button to the other: hidden with it, it would go to whatever the
    // chain offers (the date field, scrolling the form back to the top).
    QWidget* focused = window()->focusWidget();
    const bool carryFocus = focused && (focused == m_choose || focused == m_chosen);
    QPushButton* shown = chooserButton(exercise.has_value());
    QPushButton* hidden = exercise ? m_choose : m_chosen;
    shown->setVisible(true);
    if (carryFocus)
        shown->setFocus(Qt::OtherFocusReason);
    if (hidden)
        hidden->setVisible(false);
    if (exercise) {
        m_name->setFullText(exercise->displayName());
        m_muscle->setText(muscleGroupName(exercise->muscleGroup));
        m_muscle->setVisible(exercise->muscleGroup.has_value());
    }
}

void BuilderLineCard::nameLineButtons()
{
    if (!m_up || m_index < 0 || m_index >= m_controller.state().items.size())
        return;
    const auto& exercise = item().exercise;
    const QString line = exercise ? StringsStore::text(u"Exercițiul %lld: %@"_s, {qint64(m_index + 1), exercise->displayName()})
                                  : StringsStore::text(u"Exercițiul %lld"_s, {qint64(m_index + 1)});
    for (QToolButton* b : {m_up, m_down, m_remove}) {
        if (b->accessibleDescription() != line)
            b->setAccessibleDescription(line);
    }
}

void BuilderLineCard::enableMoves()
{
    const bool up = m_index > 0;
    const bool down = m_index + 1 < m_controller.state().items.size();
    // A move button that can go no further hands the keyboard to the other one: Qt would give
    // it to the next in the chain, "Șterge", where the next Space deletes the line. The other
    // one is enabled first (of two lines it was not): a disabled button takes no focus.
    if (up)
        m_up->setEnabled(true);
    if (down)
        m_down->setEnabled(true);
    if (!up && window()->focusWidget() == m_up && down)
        m_down->setFocus(Qt::OtherFocusReason);
    else if (!down && window()->focusWidget() == m_down && up)
        m_up->setFocus(Qt::OtherFocusReason);
    m_up->setEnabled(up);
    m_down->setEnabled(down);
}

void BuilderLineCard::moveTo(int index)
{
    const qsizetype count = m_controller.state().items.size();
    if (index < 0 || index >= count)
        return;
    m_controller.moveLine(m_index, index);
    announce(*this, StringsStore::text(u"Mutat pe poziția %lld din %lld"_s, {qint64(index + 1), qint64(count)}));
}

QList<QWidget*> BuilderLineCard::focusChain() const
{
    if (!m_built)
        return {};
    QList<QWidget*> chain;
    for (QWidget* chooser : {m_choose, m_chosen}) {
        if (chooser)
            chain.append(chooser);
    }
    chain << m_up << m_down << m_remove << m_type;
    for (LabeledNumberField* cell : m_numbers) {
        if (cell)
            chain.append(cell->field());
    }
    chain.append(m_advanced);
    if (!m_advancedBox)
        return chain;
    for (const ModeGroup* group : {&m_weights, &m_repsGroup}) {
        chain << group->same << group->perSet;
        for (LabeledNumberField* cell : group->cells)
            chain.append(cell->field());
    }
    chain.append(m_tempo->field());
    return chain;
}

// Fields made later (the advanced options, per-set cells) would come last in the focus chain;
// put them in place, after the card's first control.
void BuilderLineCard::fixTabOrder()
{
    const QList<QWidget*> chain = focusChain();
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain.at(i - 1), chain.at(i));
}

void BuilderLineCard::contextMenuEvent(QContextMenuEvent* event)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(localized(u"Mută mai sus"_s), this, [this] { moveTo(m_index - 1); })
        ->setEnabled(m_index > 0);
    menu->addAction(localized(u"Mută mai jos"_s), this, [this] { moveTo(m_index + 1); })
        ->setEnabled(m_index + 1 < m_controller.state().items.size());
    menu->addSeparator();
    const ButtonLabel remove = deleteButtonLabel();
    menu->addAction(Icons::icon(remove.symbol, ThemeColor::Danger, 18), remove.text, this,
                    [this] { emit removeRequested(m_index); });
    popupMenuAt(menu, this, event->globalPos());
}

} // namespace ztl
