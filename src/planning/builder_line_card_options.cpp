/*
 * Puts the part of a line card that opens below its numbers on screen: a choice for weight and for
 * reps between one value and a value per set, and a tempo field. Typed text and mode clicks go
 * through edit() to the controller, and rendering writes the line's values back into the widgets,
 * so the line stays the source. buildAdvanced() has to run before cells are added or groups
 * rendered, since both use the widgets it makes. A per-set cell is due only when the line's type
 * offers the mode and the line has that progression on.
 */
#include "planning/builder_line_card.h"

#include "api/strings_store.h"
#include "core/interface_language.h"
#include "planning/workout_builder_controller.h"
#include "ui/labeled_number_field.h"
#include "ui/segmented_choice.h"
#include "ui/shared_views.h"
#include "ui/theme.h"
#include "ui/wheel_guard.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

using namespace Qt::StringLiterals;

// A line card's advanced options: the weight and reps modes with their per-set cells, and the
// tempo. Made the first time the line opens them; the per-set cells a few at a time.

namespace ztl {

// Runs once per card, after buildTop() has made the column; the callers check m_advancedBox first.
// The mode buttons and the tempo text are left unset here, so a renderState() has to follow or
// carry on.
void BuilderLineCard::buildAdvanced()
{
    m_advancedBox = new QWidget(this);
    auto* advanced = new QVBoxLayout(m_advancedBox);
    advanced->setContentsMargins(0, 0, 0, 0);
    advanced->setSpacing(8);
    buildModeGroup(m_weights, Progression::Weights, localized(u"Mod greutate"_s), localized(u"Aceeași greutate"_s));
    buildModeGroup(m_repsGroup, Progression::Reps, localized(u"Mod repetări"_s), localized(u"Aceleași repetări"_s));
    advanced->addWidget(m_weights.box);
    advanced->addWidget(m_repsGroup.box);
    m_tempo = labeledNumberField(localized(u"Tempo (ex: 2-1-2)"_s), m_advancedBox);
    m_tempo->setObjectName(u"tempo"_s);
    // A tempo holds dashes: any text keyboard.
    m_tempo->field()->setInputMethodHints(Qt::ImhNone);
    // textEdited fires for typing but not for setText(), so rendering the tempo doesn't come back
    // as an edit.
    connect(m_tempo->field(), &QLineEdit::textEdited, this,
            [this](const QString& text) { edit([&text](BuilderItem& line) { line.tempo = text; }); });
    advanced->addWidget(m_tempo);
    addToColumn(m_advancedBox);
    guardWheel(*m_advancedBox);
    // Has to come after the tempo field is made: once m_advancedBox is set, focusChain() reads
    // both groups and m_tempo without null checks.
    fixTabOrder();
}

void BuilderLineCard::buildModeGroup(ModeGroup& group, Progression which, const QString& label, const QString& sameText)
{
    group.box = new QWidget(m_advancedBox);
    auto* column = new QVBoxLayout(group.box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(plainTextLabel(label, TextStyle::Caption, group.box));
    // The two modes on a row of their own, sharing its width: beside the label they would not
    // fit a narrow sheet.
    auto* row = new SegmentedChoice(label, group.box);
    row->row()->setSpacing(6);
    group.same = row->addSegment(sameText);
    group.perSet = row->addSegment(localized(u"Creștere pe serii"_s));
    const QString prefix = which == Progression::Weights ? u"weight"_s : u"reps"_s;
    group.same->setObjectName(prefix + u"ModeSame"_s);
    group.perSet->setObjectName(prefix + u"ModePerSet"_s);
    // Both modes show "Creștere pe serii": the name says which.
    group.perSet->setAccessibleName(localized(which == Progression::Weights ? u"Creștere pe serii a greutății"_s
                                                                            : u"Creștere pe serii a repetărilor"_s));
    for (QPushButton* b : {group.same, group.perSet}) {
        b->setFont(Theme::font(TextStyle::Footnote));
        // The names don't count towards the width, so a long one can be cut short; the tooltip
        // holds it in full.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        b->setToolTip(b->text());
    }
    column->addWidget(row);
    group.fields = new QWidget(group.box);
    group.grid = new QGridLayout(group.fields);
    group.grid->setContentsMargins(0, 0, 0, 0);
    group.grid->setHorizontalSpacing(10);
    group.grid->setVerticalSpacing(8);
    group.grid->setColumnStretch(0, 1);
    group.grid->setColumnStretch(1, 1);
    column->addWidget(group.fields);
    // clicked, not toggled: renderModeGroup() calls setChecked(), which would emit toggled and
    // write the rendered state back as an edit.
    connect(group.same, &QPushButton::clicked, this, [this, which] {
        edit([which](BuilderItem& line) { (which == Progression::Weights ? line.weightProg : line.repsProg) = false; });
    });
    connect(group.perSet, &QPushButton::clicked, this,
            [this, which] { edit([which](BuilderItem& line) { turnProgressionOn(line, which); }); });
}

// Builds the whole card first, so a caller needn't wait for the build steps. k counts from 0; null
// means no such cell was made. Cells outlive a progression that is turned off, so the field
// returned may be hidden.
QLineEdit* BuilderLineCard::perSetField(Progression which, int k) const
{
    const_cast<BuilderLineCard*>(this)->build();
    const ModeGroup& group = which == Progression::Weights ? m_weights : m_repsGroup;
    return k >= 0 && k < group.cells.size() ? group.cells.at(k)->field() : nullptr;
}

// Has to test the same conditions as addPerSetCells(): if this reported a cell the other would not
// make, buildStep() would keep asking for another step. Needs a valid index, which isBuilt()
// checks before calling.
bool BuilderLineCard::perSetCellsMissing() const
{
    const BuilderItem& line = item();
    const LineFields shown = lineFields(typeOf(m_controller.state().types, line.typeID));
    const int count = line.setCount();
    return (shown.weightMode && line.weightProg && m_weights.cells.size() < count)
        || (shown.repsMode && line.repsProg && m_repsGroup.cells.size() < count);
}

// The budget is shared, weights first. With 5 sets, both progressions on and 4 cells a step, the
// steps make weights 1-4, then weight 5 and reps 1-3, then reps 4-5.
int BuilderLineCard::addPerSetCells(int budget)
{
    const BuilderItem& line = item();
    const LineFields shown = lineFields(typeOf(m_controller.state().types, line.typeID));
    const int count = line.setCount();
    int made = 0;
    for (auto [group, which, on] : {std::tuple(&m_weights, Progression::Weights, line.weightProg && shown.weightMode),
                                    std::tuple(&m_repsGroup, Progression::Reps, line.repsProg && shown.repsMode)}) {
        if (!on)
            continue;
        while (group->cells.size() < count && made < budget) {
            const int k = int(group->cells.size());
            const QString format = which == Progression::Weights ? u"Seria %lld (kg)"_s : u"Seria %lld (repetări)"_s;
            auto* cell = labeledNumberField(StringsStore::text(format, {qint64(k + 1)}), group->fields);
            cell->setObjectName((which == Progression::Weights ? u"setWeight%1"_s : u"setReps%1"_s).arg(k + 1));
            // k can be captured by value because cells are only appended and removed at the end,
            // so a cell's position never changes.
            connect(cell->field(), &QLineEdit::textEdited, this, [this, which, k](const QString& text) {
                edit([&](BuilderItem& line) { setPerSetText(line, which, k, text); });
            });
            // Filled here because buildStep() doesn't render again after adding cells.
            cell->field()->setText(perSetText(line, which, k));
            group->grid->addWidget(cell, k / 2, k % 2);
            // After the cell before it (or the mode's button), not walking the card's whole chain
            // again for every few cells.
            setTabOrder(k > 0 ? group->cells.at(k - 1)->field() : static_cast<QWidget*>(group->perSet), cell->field());
            group->cells.append(cell);
            guardWheel(*cell);
            // Under a hidden parent the cell needs no call: it appears when the parent is shown.
            if (group->fields->isVisible())
                cell->show();
            ++made;
        }
    }
    return made;
}

// `shown` says whether the type offers the mode, `on` whether the line uses it. When either is
// false the existing cells stay as they are, to be trimmed and refilled once the mode is back.
void BuilderLineCard::renderModeGroup(ModeGroup& group, Progression which, bool on, bool shown, bool complete)
{
    group.box->setVisible(shown);
    group.same->setChecked(!on);
    group.perSet->setChecked(on);
    group.fields->setVisible(on);
    if (!shown || !on)
        return;
    const int count = item().setCount();
    // Going from 5 sets to 3 deletes cell 5, then cell 4; the rest keep their k. Deleting a widget
    // also takes it out of its grid.
    while (group.cells.size() > count)
        delete group.cells.takeLast();
    for (int k = 0; k < group.cells.size(); ++k)
        setTextKeepingCursor(group.cells.at(k)->field(), perSetText(item(), which, k));
    // Room for both groups at maxSets each, as one call fills both. Without `complete`, missing
    // cells wait for buildStep() or buildShowing().
    if (complete)
        addPerSetCells(BuilderItem::maxSets * 2);
}

} // namespace ztl
