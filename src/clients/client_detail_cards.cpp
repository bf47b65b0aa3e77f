/*
 * Builds the cards of one client's detail page from a response and a set of callbacks.
 * clientDetailCards runs one builder per section in display order and leaves out those that return
 * null. Each builder turns its part of the response into labels and buttons once, and the buttons'
 * closures hold copies of what they need, so a card does not follow later changes and has to be
 * rebuilt. Several builders also collect the texts they show and pass them on for the screen
 * reader, so a change to the visible texts usually has a spoken counterpart.
 */
#include "clients/client_detail_cards.h"
#include "ui/accessible_parts.h"

#include "clients/clients_logic.h"
#include "core/formatters.h"
#include "core/interface_language.h"
#include "ui/focus_ring.h"
#include "ui/icons.h"
#include "ui/shared_views.h"
#include "ui/sheets.h"
#include "ui/theme.h"
#include "ui/two_lines.h"
#include "ui/workout_list_model.h"
#include "ui/workout_row.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl::clients {

namespace {

// The workouts card scrolls inside itself beyond this many rows.
constexpr int kWorkoutRowsShown = 8;

// The picture is rendered once, for the parent's pixel ratio at this moment and in a fixed colour,
// so the parent must not be null.
QLabel* iconLabel(const QString& symbol, const QColor& color, int size, QWidget* parent)
{
    auto* icon = new QLabel(parent);
    icon->setPixmap(Icons::pixmap(symbol, color, size, parent->devicePixelRatioF()));
    return icon;
}

QLabel* secondary(const QString& text, QWidget* parent, TextStyle style = TextStyle::Footnote)
{
    auto* label = plainTextLabel(text, style, parent);
    Theme::setStyleRole(*label, StyleRole::Secondary);
    return label;
}

// A line of symbol-and-text items in the secondary style.
QWidget* itemLine(const QList<SymbolText>& items, QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setObjectName(u"headerItems"_s);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (const SymbolText& item : items) {
        row->addWidget(iconLabel(item.symbol, Color::ztlTextSecondary(), 14, line));
        auto* text = secondary(item.text, line);
        text->setObjectName(u"headerItem"_s);
        row->addWidget(text);
        // Comes on top of the layout's own spacing of 4, so a symbol stands closer to its own text
        // than to the item before it.
        row->addSpacing(8);
    }
    row->addStretch(1);
    return line;
}

// What a measurement row's press does, as the screen reader says it after the row.
QString opensTheEntry()
{
    return localized(u"Deschide înregistrarea"_s);
}

// A measurement row: a flat button over the whole row (a click edits), its context menu and
// the Menu key offer "Modifică" and "Șterge".
class MeasurementRow : public QPushButton {
public:
    // The row is built in two steps: the constructor leaves an empty layout, the caller fills
    // row() with labels, and finish() completes it. Both functions are called without a test, and
    // an empty std::function throws when called.
    MeasurementRow(std::function<void()> edit, std::function<void()> remove, QWidget* parent)
        : QPushButton(parent), m_edit(std::move(edit)), m_remove(std::move(remove))
    {
        setObjectName(u"measurementRow"_s);
        // A push button inside a dialog is auto-default, so Enter pressed elsewhere in the dialog
        // could trigger it; this switches that off.
        setAutoDefault(false);
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(this, &QPushButton::clicked, this, [this] { m_edit(); });
        openContextMenuByKeys(*this);
        m_row = new QHBoxLayout(this);
        m_row->setContentsMargins(4, 6, 4, 6);
        ringWhenFocused(*this, 8);
    }
    QHBoxLayout* row() const { return m_row; }
    // QPushButton works out its size from its own text and icon, and this button has neither. Its
    // content sits in the layout, so both hints are taken from there.
    QSize sizeHint() const override { return m_row->sizeHint(); }
    QSize minimumSizeHint() const override { return m_row->minimumSize(); }
    // Call it once, after the last label is in row(). The pencil is added last and so stands at
    // the right end, and a label added later would miss the two steps below.
    void finish()
    {
        m_row->addWidget(iconLabel(u"pencil"_s, Color::ztlTextSecondary(), 14, this));
        // With the labels transparent to the mouse, a click on a text or on the pencil reaches the
        // button underneath. Only labels that are already children of the row are found.
        for (QLabel* l : findChildren<QLabel*>())
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The vertical size policy is fixed, so the height is settled here from the finished
        // content.
        setMinimumHeight(m_row->sizeHint().height());
    }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        auto* menu = new QMenu(this);
        menu->setObjectName(u"measurementMenu"_s);
        // Each request builds a new menu; without this attribute the closed ones would pile up as
        // children of the row until the row itself goes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        const ButtonLabel edit = editButtonLabel(), remove = deleteButtonLabel();
        auto* editAction = menu->addAction(Icons::icon(edit.symbol, ThemeColor::Text, 16), edit.text);
        editAction->setObjectName(u"editMeasurement"_s);
        auto* removeAction = menu->addAction(Icons::icon(remove.symbol, ThemeColor::Danger, 16), remove.text);
        removeAction->setObjectName(u"deleteMeasurement"_s);
        // The row may be gone when the menu answers (a reload rebuilt the cards): the actions
        // are copies.
        connect(editAction, &QAction::triggered, menu, [f = m_edit] { f(); });
        connect(removeAction, &QAction::triggered, menu, [f = m_remove] { f(); });
        // A menu asked for from the keyboard has no pointer position worth using, so it opens at
        // the centre of the row.
        const QPoint at = event->reason() == QContextMenuEvent::Mouse ? event->globalPos() : mapToGlobal(rect().center());
        popupMenuAt(menu, this, at);
    }

private:
    std::function<void()> m_edit;
    std::function<void()> m_remove;
    QHBoxLayout* m_row;
};

// The card has one row with the picture, the address over the objective and the menu button, and
// below it an optional line of items. It is built for every response, even one without an address.
QWidget* headerCard(const ClientDetailResponse& d, const CardActions& actions, QWidget* parent)
{
    auto* card = new ClientCard(u"headerCard"_s, parent);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(iconLabel(u"person.crop.circle.fill"_s, Color::ztlInfo(), 40, card));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // An address broken at any letter reads as two: on two lines it breaks after its "@" or a
    // ".", and only a second line still too long is elided, so a narrow window keeps the menu
    // button in view.
    auto* email = new TwoLineLabel(card);
    email->setObjectName(u"clientEmail"_s);
    email->setFont(Theme::font(TextStyle::Body, QFont::DemiBold));
    email->setBreakAfter(u"@."_s);
    email->setShrinkTo(0.8);
    email->setFullText(headerEmail(d));
    texts->addWidget(email);
    auto* objective = secondary(headerObjective(d), card, TextStyle::Subheadline);
    objective->setObjectName(u"clientObjective"_s);
    texts->addWidget(objective);
    // The stretch gives the texts all the spare width, which keeps the menu button at the right
    // edge.
    row->addLayout(texts, 1);
    auto* menuButton = new QPushButton(Icons::icon(u"plus", Color::onFill(), 16), localized(u"Antrenament"_s), card);
    menuButton->setObjectName(u"workoutMenuButton"_s);
    menuButton->setAutoDefault(false);
    Theme::setStyleRole(*menuButton, StyleRole::Prominent);
    ringWhenFocused(*menuButton, 8, true);
    describeAsMenuButton(*menuButton);
    // `actions` is captured by value because the parameter is a reference that may no longer be
    // valid at the time of a click. The menu is built anew on each click.
    QObject::connect(menuButton, &QPushButton::clicked, card, [menuButton, actions] {
        auto* menu = new QMenu(menuButton);
        menu->setObjectName(u"workoutMenu"_s);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        auto* fresh = menu->addAction(Icons::icon(u"plus", ThemeColor::Accent, 16), localized(u"Antrenament nou"_s));
        fresh->setObjectName(u"newWorkout"_s);
        auto* existing = menu->addAction(Icons::icon(u"list.bullet", ThemeColor::Accent, 16), localized(u"Antrenament existent"_s));
        existing->setObjectName(u"existingWorkout"_s);
        QObject::connect(fresh, &QAction::triggered, menu, [f = actions.newWorkout] { f(); });
        QObject::connect(existing, &QAction::triggered, menu, [f = actions.existingWorkout] { f(); });
        popupMenu(menu, menuButton);
    });
    row->addWidget(menuButton, 0, Qt::AlignTop);
    card->column()->addLayout(row);
    // Without items no line is added, since an empty one would still take up the column's spacing.
    const QList<SymbolText> items = headerItems(d);
    if (!items.isEmpty())
        card->column()->addWidget(itemLine(items, card));
    QStringList facts{headerObjective(d)};
    for (const SymbolText& item : items)
        facts.append(item.text);
    // Without an address the card shows a dash, which is no name: it is named by its first fact.
    const std::optional<QString> address = clientEmail(d);
    // The list starts with the objective, so takeFirst() has something to take. With two items
    // there are three facts: given an address, it is the title and all three follow; without one,
    // the objective becomes the title and the two items remain.
    const QString title = address && !address->isEmpty() ? *address : facts.takeFirst();
    readAsFacts(*card, title, facts);
    ringWhenFocused(*card, 12);
    return card;
}

// Returns null when coachModeWorkout picks nothing from the list, and a missing list counts as an
// empty one. The page then has no such card.
QWidget* coachModeCard(const ClientDetailResponse& d, const CardActions& actions, QWidget* parent)
{
    const auto workout = coachModeWorkout(d.workouts.value_or(QList<Workout>()));
    if (!workout)
        return nullptr;
    // This one flag chooses the icon, its colour, the badge's text and style and the button's
    // text, so they cannot disagree about whether the session is running.
    const bool running = isInProgress(*workout);
    auto* card = new ClientCard(u"coachModeCard"_s, parent);
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(iconLabel(running ? u"flame.fill"_s : u"calendar"_s, running ? Color::ztlWarning() : Color::ztlTextSecondary(), 14, card));
    auto* badge = plainTextLabel(localized(running ? u"SESIUNE ACTIVĂ"_s : u"ANTRENAMENT PROGRAMAT"_s), TextStyle::Caption, card, QFont::Bold);
    badge->setObjectName(u"coachBadge"_s);
    Theme::setStyleRole(*badge, running ? StyleRole::Warning : StyleRole::Secondary);
    top->addWidget(badge);
    top->addStretch(1);
    top->addWidget(secondary(displayDate(workout->workoutDate), card));
    card->column()->addLayout(top);
    const QString title = workoutTitle(*workout);
    auto* titleLabel = plainTextLabel(title, TextStyle::Title3, card, QFont::DemiBold);
    titleLabel->setObjectName(u"coachTitle"_s);
    titleLabel->setWordWrap(true);
    card->column()->addWidget(titleLabel);
    auto* start = new QPushButton(Icons::icon(u"play.fill", Color::onWarningPair(), 18),
                                  localized(running ? u"CONTINUĂ (Coach Mode)"_s : u"ÎNCEPE (Coach Mode)"_s), card);
    start->setObjectName(u"coachModeButton"_s);
    start->setAutoDefault(false);
    start->setMinimumHeight(44);
    start->setFont(Theme::font(TextStyle::Headline, QFont::DemiBold));
    Theme::setStyleRole(*start, StyleRole::ProminentWarning);
    ringWhenFocused(*start, 10, true);
    // The id and the title are copied, so the action receives the same title that the card shows,
    // even if the response is gone by then.
    QObject::connect(start, &QPushButton::clicked, card, [f = actions.coachMode, id = workout->id, title] { f(id, title); });
    card->column()->addWidget(start);
    // The badge, the date and the title say what the button starts.
    keepLabelsInControls(*card);
    // Takes the texts from the card itself, so it belongs after the labels have been added.
    start->setAccessibleDescription(shownTexts(*card));
    return card;
}

// The rows of the workouts card: an item view, so a client with years of workouts costs only
// the rows on screen.
class WorkoutsColumn : public QListView {
public:
    explicit WorkoutsColumn(QWidget* parent) : QListView(parent) {}
    // The height is the sum of the first rows, at most kWorkoutRowsShown of them. With rows of 50,
    // three workouts ask for 150, while twenty ask for 400, the same as eight, and the rest is
    // reached by scrolling. Without a model the sum is 0.
    QSize sizeHint() const override
    {
        const int rows = std::min(model() ? model()->rowCount() : 0, kWorkoutRowsShown);
        int height = 0;
        for (int r = 0; r < rows; ++r)
            height += sizeHintForRow(r);
        return {QListView::sizeHint().width(), height + 2 * frameWidth()};
    }
};

// Unlike the sections that return null, this one makes a card in every case. A missing response, a
// missing list and an empty list all end in the same sentence.
QWidget* workoutsSection(const std::optional<ClientDetailResponse>& d, const CardActions& actions, QWidget* parent)
{
    auto* card = new ClientCard(u"workoutsCard"_s, parent);
    card->addHeading(u"dumbbell.fill"_s, localized(u"Antrenamente"_s));
    const QList<Workout> workouts = d ? d->workouts.value_or(QList<Workout>()) : QList<Workout>();
    if (workouts.isEmpty()) {
        auto* none = secondary(localized(u"Niciun antrenament încă."_s), card, TextStyle::Subheadline);
        none->setObjectName(u"noWorkouts"_s);
        card->column()->addWidget(none);
        return card;
    }
    auto* list = new WorkoutsColumn(card);
    list->setObjectName(u"clientWorkouts"_s);
    list->setAccessibleName(localized(u"Antrenamente"_s));
    // A view does not take ownership of its model or its delegate, so both are made children of
    // the list and go with it.
    auto* model = new WorkoutListModel(list);
    model->setWorkouts(workouts);
    list->setModel(model);
    auto* delegate = new WorkoutRowDelegate(false, list);
    delegate->setInsets(QMargins(0, 4, 0, 4));
    list->setItemDelegate(delegate);
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setMouseTracking(true);
    // Neither the viewport nor the list paints a background of its own, so the card's shows
    // through behind the rows.
    list->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    // The fixed vertical policy makes the hint from WorkoutsColumn the real height; with an
    // expanding one the list could grow past its row limit.
    list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    onWorkoutChosen(*list, card, actions.openWorkout);
    card->column()->addWidget(list);
    return card;
}

// Always makes a card, even before there is a response, so the hint on how to add a measurement
// has a place to stand.
QWidget* weightsSection(const std::optional<ClientDetailResponse>& d, const CardActions& actions, QWidget* parent)
{
    auto* card = new ClientCard(u"weightsCard"_s, parent);
    card->addHeading(u"chart.line.uptrend.xyaxis"_s, localized(u"Greutate"_s));
    // Named by its title, which the screen reader says as the keyboard enters the card.
    card->setAccessibleName(localized(u"Greutate"_s));
    const QList<WeightMeasurement> weights = d ? d->weights.value_or(QList<WeightMeasurement>()) : QList<WeightMeasurement>();
    if (weights.isEmpty()) {
        auto* none = secondary(localized(u"Nicio măsurătoare. Apasă + pentru a adăuga greutate și măsurători."_s), card,
                               TextStyle::Subheadline);
        none->setObjectName(u"noWeights"_s);
        none->setWordWrap(true);
        card->column()->addWidget(none);
        return card;
    }
    // Takes the entries from the front in the order the response gives them, with no sorting here.
    // The min matters because first(n) must not be asked for more entries than the list has.
    for (const WeightMeasurement& w : weights.first(std::min<qsizetype>(weights.size(), kWeightRows))) {
        const WeightRowTexts t = weightRowTexts(w);
        // Editing needs the whole measurement, so a copy of it travels with the row. Removal needs
        // only the id, together with the type that tells weights from body measurements, as both
        // kinds share one callback.
        auto* row = new MeasurementRow([f = actions.editWeight, w] { f(w); },
                                       [f = actions.remove, id = w.id] { f(id, MeasurementType::Weight); }, card);
        row->setObjectName(u"weightRow"_s);
        readAsOneButton(*row);
        row->setAccessibleDescription(opensTheEntry());
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(plainTextLabel(t.date, TextStyle::Subheadline, row));
        // Body fat and weight are both optional: a missing value leaves its label out rather than
        // showing a placeholder, and the date is there in either case.
        if (t.bodyFat) {
            auto* fat = secondary(*t.bodyFat, row);
            fat->setObjectName(u"bodyFat"_s);
            texts->addWidget(fat);
        }
        row->row()->addLayout(texts, 1);
        if (t.weight) {
            auto* weight = plainTextLabel(*t.weight, TextStyle::Headline, row, QFont::DemiBold);
            weight->setObjectName(u"weightValue"_s);
            Theme::setStyleRole(*weight, StyleRole::Info);
            row->row()->addWidget(weight);
        }
        // Must follow the last label: it adds the pencil after the weight and fixes the height
        // from what the row holds by now.
        row->finish();
        card->column()->addWidget(row);
    }
    return card;
}

// Returns null when there are no measurements, unlike the weights card, which stays and shows a
// hint.
QWidget* bodySection(const ClientDetailResponse& d, const CardActions& actions, QWidget* parent)
{
    const QList<BodyMeasurement> bodies = d.bodyMeasurements.value_or(QList<BodyMeasurement>());
    if (bodies.isEmpty())
        return nullptr;
    auto* card = new ClientCard(u"bodyCard"_s, parent);
    card->addHeading(u"ruler"_s, localized(u"Măsurători corp"_s));
    card->setAccessibleName(localized(u"Măsurători corp"_s));
    for (const BodyMeasurement& b : bodies.first(std::min<qsizetype>(bodies.size(), kBodyRows))) {
        auto* row = new MeasurementRow([f = actions.editBody, b] { f(b); },
                                       [f = actions.remove, id = b.id] { f(id, MeasurementType::Body); }, card);
        row->setObjectName(u"bodyRow"_s);
        readAsOneButton(*row);
        // Its figures with their unit, which the row leaves to the card's title.
        row->setAccessibleName(displayDate(b.measuredAt) + u", "_s + spokenBodyMeasurement(b));
        row->setAccessibleDescription(opensTheEntry());
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(plainTextLabel(displayDate(b.measuredAt), TextStyle::Subheadline, row));
        // The summary packs the figures into one line for the eye, while the accessible name above
        // spells them out. A figure added to one needs adding to the other.
        auto* summary = secondary(bodyMeasurementSummary(b), row);
        summary->setObjectName(u"bodySummary"_s);
        // One line: elided at the row's width rather than wrapped.
        summary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(summary);
        row->row()->addLayout(texts, 1);
        row->finish();
        card->column()->addWidget(row);
    }
    return card;
}

// Fills two things in one pass: the visible note frames and `facts`, one spoken sentence per note.
// Both stop at kNoteCards, so a note that is not shown is not read out either.
QWidget* notesSection(const ClientDetailResponse& d, QWidget* parent)
{
    const QList<ClientNote> notes = d.notes.value_or(QList<ClientNote>());
    if (notes.isEmpty())
        return nullptr;
    auto* card = new ClientCard(u"notesCard"_s, parent);
    card->addHeading(u"note.text"_s, localized(u"Note"_s));
    QStringList facts;
    for (const ClientNote& n : notes.first(std::min<qsizetype>(notes.size(), kNoteCards))) {
        QStringList said{n.content.value_or(QString())};
        if (n.authorEmail && !n.authorEmail->isEmpty())
            said.append(*n.authorEmail);
        said.append(relativeDateText(n.createdAt));
        // A null QString equals an empty one, so this drops a missing or empty content and any
        // other blank part. A note with only a time is then read as that time, without a leading
        // comma.
        said.removeAll(QString());
        facts.append(said.join(u", "_s));
        auto* note = new QFrame(card);
        note->setObjectName(u"noteCard"_s);
        note->setAttribute(Qt::WA_StyledBackground);
        Theme::setStyleRole(*note, StyleRole::Card2);
        auto* column = new QVBoxLayout(note);
        column->setContentsMargins(10, 8, 10, 8);
        column->setSpacing(4);
        auto* content = plainTextLabel(n.content.value_or(QString()), TextStyle::Subheadline, note);
        content->setObjectName(u"noteContent"_s);
        content->setWordWrap(true);
        column->addWidget(content);
        auto* meta = new QHBoxLayout;
        // The dash stands in only for an author that is missing; an author that is present but
        // empty shows as an empty label. The spoken text leaves the author out in both cases.
        auto* author = secondary(n.authorEmail.value_or(u"—"_s), note, TextStyle::Caption);
        author->setObjectName(u"noteAuthor"_s);
        meta->addWidget(author, 1);
        meta->addWidget(secondary(relativeDateText(n.createdAt), note, TextStyle::Caption));
        column->addLayout(meta);
        card->column()->addWidget(note);
    }
    readAsFacts(*card, localized(u"Note"_s), facts);
    ringWhenFocused(*card, 12);
    return card;
}

// Each row's texts are worked out once and used both for the labels and for the spoken facts, so
// the two agree. Returns null when there are no sessions.
QWidget* sessionsSection(const ClientDetailResponse& d, QWidget* parent)
{
    const QList<ClientSession> sessions = d.sessions.value_or(QList<ClientSession>());
    if (sessions.isEmpty())
        return nullptr;
    auto* card = new ClientCard(u"sessionsCard"_s, parent);
    card->addHeading(u"clock.arrow.circlepath"_s, localized(u"Sesiuni recente"_s));
    QStringList facts;
    for (const ClientSession& s : sessions.first(std::min<qsizetype>(sessions.size(), kSessionRows))) {
        const SessionRowTexts t = sessionRowTexts(s);
        // All three parts are joined as they come; unlike in the notes, an empty one is not
        // removed and would leave a bare comma.
        facts.append(QStringList{t.day, t.date, t.status}.join(u", "_s));
        auto* rowWidget = new QWidget(card);
        rowWidget->setObjectName(u"sessionRow"_s);
        auto* row = new QHBoxLayout(rowWidget);
        row->setContentsMargins(4, 4, 4, 4);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(plainTextLabel(t.day, TextStyle::Subheadline, rowWidget, QFont::DemiBold));
        texts->addWidget(secondary(t.date, rowWidget));
        row->addLayout(texts, 1);
        // The tick and the status colour both follow `completed`, while the wording comes
        // ready-made in `t.status`. A session that is not completed gets the warning style and no
        // tick.
        if (t.completed)
            row->addWidget(iconLabel(u"checkmark.circle.fill"_s, Color::ztlSuccess(), 14, rowWidget));
        auto* status = plainTextLabel(t.status, TextStyle::Footnote, rowWidget, QFont::DemiBold);
        status->setObjectName(u"sessionStatus"_s);
        Theme::setStyleRole(*status, t.completed ? StyleRole::Success : StyleRole::Warning);
        row->addWidget(status);
        card->column()->addWidget(rowWidget);
    }
    readAsFacts(*card, localized(u"Sesiuni recente"_s), facts);
    ringWhenFocused(*card, 12);
    return card;
}

} // namespace

// Sets up the frame that the sections share: the style role, the margins and one vertical column.
// The builders add their content through column(), and the layout belongs to the card.
ClientCard::ClientCard(const QString& objectName, QWidget* parent) : QFrame(parent)
{
    setObjectName(objectName);
    Theme::setStyleRole(*this, StyleRole::Card);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 14, 16, 14);
    m_column->setSpacing(8);
}

void ClientCard::addHeading(const QString& symbol, const QString& title)
{
    auto* heading = new QHBoxLayout;
    heading->setSpacing(6);
    heading->addWidget(iconLabel(symbol, Color::ztlText(), 18, this));
    auto* label = plainTextLabel(QString(), TextStyle::Headline, this, QFont::DemiBold);
    readAsHeading(*label);
    label->setText(title);
    heading->addWidget(label);
    // Takes up the rest of the line, so the icon and the title stay together at the left.
    heading->addStretch(1);
    m_column->addLayout(heading);
}

// The cards are children of `parent` but are not placed in any layout here; the caller does that,
// in list order. The callbacks behind the buttons are copied and called without a test, so they
// must be set beforehand.
QList<QWidget*> clientDetailCards(const std::optional<ClientDetailResponse>& data, const CardActions& actions, QWidget* parent)
{
    QList<QWidget*> cards;
    // A null from a builder means that the section has nothing to show, and it is skipped here so
    // that callers get no null entries.
    const auto add = [&cards](QWidget* card) {
        if (card)
            cards.append(card);
    };
    if (data) {
        add(headerCard(*data, actions, parent));
        add(coachModeCard(*data, actions, parent));
    }
    // These two run with or without data. With none, the list holds just these two cards; with a
    // response it holds from three, the header and these two, up to seven.
    add(workoutsSection(data, actions, parent));
    add(weightsSection(data, actions, parent));
    if (data) {
        add(bodySection(*data, actions, parent));
        add(notesSection(*data, parent));
        add(sessionsSection(*data, parent));
    }
    return cards;
}

} // namespace ztl::clients
