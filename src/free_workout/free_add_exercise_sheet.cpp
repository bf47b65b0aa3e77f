#include "free_workout/free_add_exercise_sheet.h"

#include "api/api_client.h"
#include "core/formatters.h"
#include "core/interface_language.h"
#include "ui/accessible_parts.h"
#include "ui/segmented_choice.h"
#include "ui/sheets.h"
#include "free_workout/free_workout_logic.h"
#include "ui/cached_image.h"
#include "ui/icons.h"
#include "ui/shared_views.h"
#include "ui/theme.h"
#include "ui/two_lines.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

QWidget* card(QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setAttribute(Qt::WA_StyledBackground);
    Theme::setStyleRole(*w, StyleRole::Card);
    return w;
}

QPushButton* stepButton(const QString& symbol, const QString& name, const QString& spoken, QWidget* parent)
{
    auto* b = new QPushButton(Icons::icon(symbol, ThemeColor::Accent, 16), QString(), parent);
    b->setObjectName(name);
    b->setAccessibleName(spoken);
    b->setFixedSize(40, 32);
    Theme::setStyleRole(*b, StyleRole::Chip);
    return b;
}

// A stepper row: its label part, then "−" and "+", read by the names given; both buttons go
// into `buttons`.
QHBoxLayout* stepperRow(QWidget* parent, const QString& name, QWidget* label, std::pair<QString, QString> spoken,
                        std::function<void(int)> step, QList<QPushButton*>& buttons)
{
    auto* row = new QHBoxLayout;
    row->addWidget(label, 1);
    auto* minus = stepButton(u"minus"_s, name + u"Minus"_s, spoken.first, parent);
    auto* plus = stepButton(u"plus"_s, name + u"Plus"_s, spoken.second, parent);
    QObject::connect(minus, &QPushButton::clicked, parent, [step] { step(-1); });
    QObject::connect(plus, &QPushButton::clicked, parent, [step] { step(1); });
    row->addWidget(minus);
    row->addWidget(plus);
    buttons = {minus, plus};
    return row;
}

// "Serii" ... 3: the label, a spacer and the value in bold.
QWidget* valueLabel(QWidget* parent, const QString& text, QLabel*& value)
{
    auto* w = new QWidget(parent);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 8, 0);
    row->addWidget(plainTextLabel(localized(text), TextStyle::Body, w));
    row->addStretch(1);
    value = plainTextLabel(QString(), TextStyle::Body, w, QFont::Bold);
    row->addWidget(value);
    return w;
}

QWidget* divider(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    Theme::setStyleRole(*line, StyleRole::Card2);
    return line;
}

} // namespace

FreeAddExerciseSheet::FreeAddExerciseSheet(const LibraryExercise& exercise, APIClient& api, QWidget* parent)
    : QDialog(parent), m_exercise(exercise)
{
    setObjectName(u"FreeAddExerciseSheet"_s);
    setWindowTitle(localized(u"Adaugă exercițiu"_s));
    // Arriving, the screen reader says the sheet by its name: the exercise just picked is in
    // it (Orca reads none of a dialog's labels of fewer than three words).
    setAccessibleName(windowTitle() + u", "_s + exercise.displayName());
    setAccessibleDescription(muscleGroupName(exercise.muscleGroup));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 10, 16, 4);
    auto* cancel = new QPushButton(localized(u"Anulează"_s), this);
    cancel->setObjectName(u"cancelButton"_s);
    Theme::setStyleRole(*cancel, StyleRole::Plain);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    bar->addWidget(cancel);
    auto* title = plainTextLabel(localized(u"Adaugă exercițiu"_s), TextStyle::Headline, this, QFont::DemiBold);
    title->setAlignment(Qt::AlignCenter);
    bar->addWidget(title, 1);
    bar->addSpacing(cancel->sizeHint().width());
    outer->addLayout(bar);

    auto* scroll = columnScroll(this);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(14);

    // The exercise: picture when it has one, name, muscle group.
    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    if (const auto url = api.absoluteURL(exercise.imageURL)) {
        auto* image = new CachedImage(url, ContentMode::Fill, nullptr, body);
        image->setObjectName(u"exercisePicture"_s);
        image->setPlaceholderColor(Color::ztlCard2());
        image->setFixedSize(56, 56);
        head->addWidget(image);
    }
    auto* names = new QVBoxLayout;
    // A long name wraps onto a second line and is elided there, never widening the sheet.
    auto* name = new TwoLineLabel(body);
    name->setObjectName(u"exerciseName"_s);
    // A screen reader reads the sheet's loose labels again with every announcement made in it:
    // the name is a heading, the labels say what they label.
    readAsHeading(*name);
    name->setFont(Theme::font(TextStyle::Headline, QFont::DemiBold));
    name->setFullText(exercise.displayName());
    names->addWidget(name);
    auto* group = plainTextLabel(muscleGroupName(exercise.muscleGroup), TextStyle::Subheadline, body);
    Theme::setStyleRole(*group, StyleRole::Secondary);
    names->addWidget(group);
    head->addLayout(names, 1);
    column->addLayout(head);

    // Rest: value, presets, the 15 s stepper.
    auto* restCard = card(body);
    auto* restColumn = new QVBoxLayout(restCard);
    restColumn->setContentsMargins(14, 14, 14, 14);
    restColumn->setSpacing(10);
    auto* restHead = new QHBoxLayout;
    auto* timer = new QLabel(restCard);
    timer->setPixmap(Icons::pixmap(u"timer", Color::ztlText(), 18, devicePixelRatioF()));
    restHead->addWidget(timer);
    auto* restTitle = plainTextLabel(localized(u"Pauză între serii"_s), TextStyle::Body, restCard, QFont::DemiBold);
    restHead->addWidget(restTitle);
    restHead->addStretch(1);
    m_restValue = plainTextLabel(QString(), TextStyle::Body, restCard, QFont::DemiBold);
    m_restValue->setObjectName(u"restValue"_s);
    Theme::setStyleRole(*m_restValue, StyleRole::Info);
    restHead->addWidget(m_restValue);
    restColumn->addLayout(restHead);
    // One of six: a radio group, Tab on the chosen chip and the arrows between them.
    m_chipGroup = new SegmentedChoice(localized(u"Pauză între serii"_s), restCard);
    m_chipGroup->setObjectName(u"restPresets"_s);
    m_chipGroup->row()->setSpacing(6);
    for (int i = 0; i < int(free_workout::restPresets.size()); ++i) {
        const int preset = free_workout::restPresets[i];
        QPushButton* chip = m_chipGroup->addSegment(free_workout::restChipText(preset), preset);
        chip->setObjectName(u"restChip_"_s + QString::number(preset));
        chip->setAccessibleName(free_workout::restChipSpoken(preset));
        chip->setFont(Theme::font(TextStyle::Subheadline, QFont::DemiBold));
        chip->setMinimumHeight(32);
        // Six equal columns whatever the texts' widths.
        chip->setMinimumWidth(44);
        chip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // The buttons' usual side padding would cut "90s" in a phone-wide sheet.
        chip->setStyleSheet(u"padding: 0px 2px;"_s);
        connect(chip, &QPushButton::clicked, this, [this, preset] { setRest(preset); });
        m_chips.append(chip);
    }
    restColumn->addWidget(m_chipGroup);
    restTitle->setBuddy(m_chipGroup);
    auto* adjust = plainTextLabel(localized(u"Ajustează (±15 sec)"_s), TextStyle::Subheadline, restCard);
    Theme::setStyleRole(*adjust, StyleRole::Secondary);
    restColumn->addLayout(stepperRow(restCard, u"rest"_s, adjust,
                                     {localized(u"Scade pauza cu 15 secunde"_s), localized(u"Crește pauza cu 15 secunde"_s)},
                                     [this](int d) { stepped(&FreeAddExerciseSheet::stepRest, d); }, m_restSteppers));
    if (!m_restSteppers.isEmpty())
        adjust->setBuddy(m_restSteppers.first());
    column->addWidget(restCard);

    // Sets, repetitions, weight.
    auto* setsCard = card(body);
    auto* setsColumn = new QVBoxLayout(setsCard);
    setsColumn->setContentsMargins(14, 14, 14, 14);
    setsColumn->setSpacing(10);
    setsColumn->addLayout(stepperRow(setsCard, u"sets"_s, valueLabel(setsCard, u"Serii"_s, m_setsValue),
                                     {localized(u"Mai puține serii"_s), localized(u"Mai multe serii"_s)},
                                     [this](int d) { stepped(&FreeAddExerciseSheet::stepSets, d); }, m_setsSteppers));
    setsColumn->addWidget(divider(setsCard));
    setsColumn->addLayout(stepperRow(setsCard, u"reps"_s, valueLabel(setsCard, u"Repetări țintă"_s, m_repsValue),
                                     {localized(u"Mai puține repetări"_s), localized(u"Mai multe repetări"_s)},
                                     [this](int d) { stepped(&FreeAddExerciseSheet::stepReps, d); }, m_repsSteppers));
    setsColumn->addWidget(divider(setsCard));
    auto* weightRow = new QHBoxLayout;
    weightRow->addWidget(plainTextLabel(localized(u"Greutate (opțional)"_s), TextStyle::Body, setsCard), 1);
    m_weight = new QLineEdit(setsCard);
    m_weight->setObjectName(u"weightField"_s);
    m_weight->setAccessibleName(localized(u"Greutate (opțional)"_s));
    m_weight->setPlaceholderText(u"kg"_s);
    m_weight->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_weight->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_weight->setFixedWidth(90);
    weightRow->addWidget(m_weight);
    // Enter in the field saves, as in every form that can be saved: this one always can.
    connect(m_weight, &QLineEdit::returnPressed, this, &FreeAddExerciseSheet::submit);
    setsColumn->addLayout(weightRow);
    column->addWidget(setsCard);

    auto* add = new QPushButton(localized(u"ADAUGĂ ȘI EXECUTĂ"_s), body);
    add->setObjectName(u"addButton"_s);
    add->setMinimumHeight(46);
    add->setFont(Theme::font(TextStyle::Headline));
    Theme::setStyleRole(*add, StyleRole::Prominent);
    connect(add, &QPushButton::clicked, this, &FreeAddExerciseSheet::submit);
    column->addWidget(add);
    column->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);
    // Enter in the weight field must not press the first button it finds (cancel).
    clearDefaultButtons(this);
    render();
}

// A phone sheet's size, bounded by the window it opens in (its body scrolls).
QSize FreeAddExerciseSheet::sizeHint() const
{
    return {460, 660};
}

QString FreeAddExerciseSheet::restText() const
{
    return m_restValue->text();
}

std::optional<int> FreeAddExerciseSheet::highlightedPreset() const
{
    for (int i = 0; i < m_chips.size(); ++i) {
        if (m_chips[i]->property("chosen").toBool())
            return free_workout::restPresets[i];
    }
    return std::nullopt;
}

void FreeAddExerciseSheet::setRest(int seconds)
{
    m_rest = std::clamp(seconds, 0, 600);
    render();
}

void FreeAddExerciseSheet::stepRest(int direction)
{
    setRest(m_rest + 15 * direction);
}

void FreeAddExerciseSheet::stepSets(int direction)
{
    m_sets = std::clamp(m_sets + direction, 1, 20);
    render();
}

void FreeAddExerciseSheet::stepReps(int direction)
{
    m_reps = std::clamp(m_reps + direction, 1, 100);
    render();
}

QString FreeAddExerciseSheet::restSpoken() const
{
    return localized(u"Pauză între serii"_s) + u": "_s + free_workout::restSpokenText(m_rest);
}

QString FreeAddExerciseSheet::setsSpoken() const
{
    return localized(u"Serii"_s) + u": "_s + QString::number(m_sets);
}

QString FreeAddExerciseSheet::repsSpoken() const
{
    return localized(u"Repetări țintă"_s) + u": "_s + QString::number(m_reps);
}

// A press of a stepper button is heard with the value it left, also at a bound.
void FreeAddExerciseSheet::stepped(void (FreeAddExerciseSheet::*step)(int), int direction)
{
    (this->*step)(direction);
    const QString said = step == &FreeAddExerciseSheet::stepRest   ? restSpoken()
                         : step == &FreeAddExerciseSheet::stepSets ? setsSpoken()
                                                                   : repsSpoken();
    announce(*this, said);
}

void FreeAddExerciseSheet::render()
{
    m_restValue->setText(localized(free_workout::restDurationText(m_rest)));
    m_setsValue->setText(QString::number(m_sets));
    m_repsValue->setText(QString::number(m_reps));
    // Each stepper button says the value it changes.
    for (const auto& [buttons, said] : {std::pair{&m_restSteppers, restSpoken()}, std::pair{&m_setsSteppers, setsSpoken()},
                                        std::pair{&m_repsSteppers, repsSpoken()}}) {
        for (QPushButton* b : *buttons) {
            if (b->accessibleDescription() != said)
                b->setAccessibleDescription(said);
        }
    }
    // A rest between the presets leaves none chosen, which an exclusive group does not allow.
    m_chipGroup->group()->setExclusive(false);
    for (int i = 0; i < m_chips.size(); ++i) {
        const bool on = free_workout::restPresets[i] == m_rest;
        m_chips[i]->setChecked(on);
        const QVariant was = m_chips[i]->property("chosen");
        if (!was.isNull() && was.toBool() == on)
            continue;
        m_chips[i]->setProperty("chosen", on);
        // The chosen chip in the accent with white text, the others on the second card surface.
        Theme::setStyleRole(*m_chips[i], on ? StyleRole::Prominent : StyleRole::Chip);
    }
    m_chipGroup->group()->setExclusive(true);
}

void FreeAddExerciseSheet::submit()
{
    emit addRequested(m_sets, m_reps, free_workout::typedWeight(m_weight->text()), m_rest);
    accept();
}

} // namespace ztl
