/*
 * Shows exercises in titled sections and turns clicks, keys and menu choices on the rows into
 * picks, stars, previews, edits and deletions. Search text, filters and new exercise lists go down
 * to the controller; its changed signal leads to refresh(), which hands the controller's sections
 * and favorites to the model, and the model flattens them into rows. The delegate, the part
 * buttons and the key handler share one notion of which part of the current row the keyboard is
 * on. A change of current row clears that part, so code that moves the row and wants to keep the
 * part must set the part afterwards.
 */
#include "exercises/exercise_picker_list.h"

#include "api/api_client.h"
#include "api/strings_store.h"
#include "services/services.h"
#include "exercises/custom_exercise_form_view.h"
#include "exercises/exercise_preview_view.h"
#include "exercises/exercise_row.h"
#include "ui/accessible_parts.h"
#include "ui/alerts.h"
#include "ui/list_parts.h"
#include "ui/icons.h"
#include "ui/image_cache.h"
#include "ui/row_part_buttons.h"
#include "ui/shared_views.h"
#include "ui/sheets.h"
#include "ui/theme.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {
// The row's parts, in the order the keyboard walks them.
constexpr int kInfoPart = 1, kStarPart = 2;
} // namespace

// --- The model ---

ExercisePickerListModel::ExercisePickerListModel(QObject* parent) : RangedListModel(parent) {}

// Tells whether two rows with the same key would look the same. The section key and the exercise
// id are not compared here, as they form the key in setSections(). A field newly shown by data()
// must join this comparison, or rows differing only in that field count as equal.
bool ExercisePickerListModel::sameRow(const Row& a, const Row& b)
{
    // Presence is compared before the exercises are read, so past the next check both optionals
    // hold a value and can be dereferenced.
    if (a.title != b.title || a.starred != b.starred || a.exercise.has_value() != b.exercise.has_value())
        return false;
    if (!a.exercise)
        return true;
    const LibraryExercise& x = *a.exercise;
    const LibraryExercise& y = *b.exercise;
    // The fields the row's texts and picture come from.
    return x.name == y.name && x.nameEn == y.nameEn && x.muscleGroup == y.muscleGroup &&
           x.equipmentName == y.equipmentName && x.equipmentText == y.equipmentText && x.imageURL == y.imageURL &&
           x.userId == y.userId;
}

// Flattens the sections into one list. Sections with 2 and 1 exercises become 5 rows: titles at 0
// and 3, exercises at 1, 2 and 4. A section without items still gets its title row.
void ExercisePickerListModel::setSections(const QList<PickerSection>& sections, const FavoriteOverrides& overrides)
{
    QList<Row> rows;
    // The old row count is just a guess at the new size; a wrong guess costs memory or a
    // reallocation, not correctness.
    rows.reserve(m_rows.size());
    for (const PickerSection& section : sections) {
        rows.append({section.title, section.key, std::nullopt, false});
        for (const LibraryExercise& e : section.items)
            rows.append({section.title, section.key, e, isStarred(e, overrides)});
    }
    // Stored before the rows are updated, so a slot that runs on a row signal and reads sections()
    // gets the new ones.
    m_sections = sections;
    // A row is its section and its exercise (none for the title row).
    const auto key = [](const Row& r) { return std::pair(r.sectionKey, r.exercise ? r.exercise->id : qint64(-1)); };
    // With the section key in the identity, exercise 7 listed under two sections is two distinct
    // rows, and one that changes section counts as a different row. The -1 stands for the title
    // row, so it relies on no exercise having that id.
    updateRows(m_rows, std::move(rows), key, &ExercisePickerListModel::sameRow);
}

std::optional<LibraryExercise> ExercisePickerListModel::exerciseAt(const QModelIndex& index) const
{
    // Rejects indexes of another model and indexes kept from a longer list, whose row now lies
    // past the end. The exercise is returned as a copy, so callers can hold it across a later
    // setSections().
    if (!index.isValid() || index.model() != this || index.row() >= m_rows.size())
        return std::nullopt;
    return m_rows[index.row()].exercise;
}

int ExercisePickerListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ExercisePickerListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.model() != this || index.row() >= m_rows.size())
        return {};
    const Row& r = m_rows[index.row()];
    // This role and the section key are answered before title rows are split off, because both
    // kinds of row have them.
    if (role == ExerciseRowRole::IsHeader)
        return !r.exercise;
    if (role == ExerciseRowRole::SectionKey)
        return r.sectionKey;
    // A title row gives its text for display and for the screen reader, and an empty value for
    // other roles. Below this point the row is known to hold an exercise.
    if (!r.exercise)
        return role == Qt::DisplayRole || role == Qt::AccessibleTextRole ? QVariant(r.title) : QVariant();
    const LibraryExercise& e = *r.exercise;
    switch (role) {
    case Qt::DisplayRole: return e.displayName();
    // The whole name, however the row had to shorten it; escaped, as a tooltip reads markup.
    case Qt::ToolTipRole: return QString(u"<p>"_s + e.displayName().toHtmlEscaped() + u"</p>"_s);
    case Qt::AccessibleTextRole: return e.displayName();
    case Qt::AccessibleDescriptionRole: {
        QString d = exerciseRowSubtitle(e);
        // The comma is added just when there is a subtitle to separate: "A" becomes "A, favorit",
        // while an empty subtitle gives plain "favorit".
        if (r.starred)
            d += (d.isEmpty() ? QString() : u", "_s) + localized(u"favorit"_s);
        return d;
    }
    case ExerciseRowRole::Exercise: return QVariant::fromValue(e);
    case ExerciseRowRole::Starred: return r.starred;
    case ExerciseRowRole::Subtitle: return exerciseRowSubtitle(e);
    default: return {};
    }
}

Qt::ItemFlags ExercisePickerListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this || index.row() >= m_rows.size())
        return Qt::NoItemFlags;
    // A section's title is inert, so the keyboard's current row skips it: Tab into the list lands on
    // the first exercise, the arrows pass over titles, and Enter always has a row to pick.
    return m_rows[index.row()].exercise ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// --- The list ---

ExercisePickerListV2::ExercisePickerListV2(Services& context, PickerListInputs inputs, QWidget* parent)
    : QWidget(parent), m_context(context),
      m_controller(new ExercisePickerListController(context.api, std::move(inputs), this))
{
    // Read back from the controller because the constructor's own inputs argument was moved into
    // it and must not be used any more.
    const PickerListInputs& in = m_controller->state().inputs;
    setObjectName(u"ExercisePickerListV2"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto* top = new QVBoxLayout;
    top->setContentsMargins(16, 0, 16, 0);
    top->setSpacing(8);
    // Without this option both the field and the switch inside this block stay null, so later code
    // has to allow for that. The focus proxy falls back to the view, and the event filter's
    // comparison with a null field matches no object.
    if (in.showSearchField) {
        m_searchField = new QLineEdit(this);
        m_searchField->setObjectName(u"listSearch"_s);
        m_searchField->setPlaceholderText(localized(u"Caută exercițiu sau echipament"_s));
        m_searchField->setAccessibleName(m_searchField->placeholderText());
        m_searchField->setMinimumHeight(40);
        top->addWidget(m_searchField);
        connect(m_searchField, &QLineEdit::textChanged, m_controller, &ExercisePickerListController::setSearch);
        connect(m_searchField, &QLineEdit::textChanged, this, &ExercisePickerListV2::searchTyped);
        m_searchField->installEventFilter(this);
        if (!in.personalOnly) {
            m_hideSwitch = new QCheckBox(localized(u"Ascunde nefolosite"_s), this);
            m_hideSwitch->setObjectName(u"hideUnused"_s);
            m_hideSwitch->setFont(Theme::font(TextStyle::Footnote));
            top->addWidget(m_hideSwitch);
            connect(m_hideSwitch, &QCheckBox::toggled, m_controller, &ExercisePickerListController::setHideUnused);
        }
    }
    m_warning = new QLabel(this);
    m_warning->setObjectName(u"personalWarning"_s);
    // Plain text keeps characters such as < in the message from being read as markup.
    m_warning->setTextFormat(Qt::PlainText);
    m_warning->setWordWrap(true);
    Theme::setStyleRole(*m_warning, StyleRole::Warning);
    m_warning->hide();
    top->addWidget(m_warning);
    layout->addLayout(top);

    m_model = new ExercisePickerListModel(this);
    m_delegate = new ExerciseRowV2(m_context.api, m_context.images, this);
    m_view = new SectionedListView(this);
    m_view->setObjectName(u"exerciseList"_s);
    m_view->setAccessibleName(localized(u"Exerciții"_s));
    // setModel() also creates the selection model, so the currentChanged connection further down
    // has to come after this line.
    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setMouseTracking(true);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Makes the view emit customContextMenuRequested, which showContextMenu() answers, instead of
    // handling the request itself.
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    // A search that finds nothing says so where the rows would be, not only to a reader.
    m_noResults = wrappedTextLabel(pickerResultsText(0), TextStyle::Body, StyleRole::Secondary, this);
    m_noResults->setObjectName(u"noResults"_s);
    m_noResults->setAlignment(Qt::AlignHCenter);
    m_noResults->hide();
    layout->addWidget(m_noResults);
    auto* viewRow = new QHBoxLayout;
    viewRow->setContentsMargins(16, 0, 16, 0);
    viewRow->addWidget(m_view);
    layout->addLayout(viewRow, 1);
    // Focusing the list puts the keyboard in its first field.
    setFocusProxy(m_searchField ? static_cast<QWidget*>(m_searchField) : m_view);

    // Gives nothing for a title row or a stale index, so the handlers below ignore those. It hands
    // out a copy, which stays valid if the handler causes a refresh that replaces the rows.
    const auto exerciseOf = [this](const QModelIndex& index) { return m_model->exerciseAt(index); };
    connect(m_delegate, &ExerciseRowV2::picked, this, [this, exerciseOf](const QModelIndex& index) {
        if (auto e = exerciseOf(index))
            emit added(*e);
    });
    connect(m_delegate, &ExerciseRowV2::previewRequested, this, [this, exerciseOf](const QModelIndex& index) {
        if (auto e = exerciseOf(index))
            openPreview(*e);
    });
    connect(m_delegate, &ExerciseRowV2::favoriteToggled, this, [this, exerciseOf](const QModelIndex& index) {
        if (auto e = exerciseOf(index))
            toggleFavorite(*e);
    });
    // Enter on the keyboard picks, as a click does.
    connect(m_view, &QListView::activated, this, [this, exerciseOf](const QModelIndex& index) {
        // A double click also emits activated, while the button is still down. Mouse picks come
        // through the delegate's picked signal, so letting this through could add the exercise a
        // second time.
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            return;
        if (auto e = exerciseOf(index))
            emit added(*e);
    });
    connect(m_view, &QListView::customContextMenuRequested, this, &ExercisePickerListV2::showContextMenu);
    m_view->installEventFilter(this);
    // The part belongs to one row, so moving to another row drops it. refresh() depends on knowing
    // this: it restores the part after it has set the current index.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        m_delegate->setKeyPart({}, std::nullopt);
    });

    // The row's painted thumbnail, ⓘ and ☆, for the keyboard and the screen reader.
    using Hit = ExerciseRowV2::Hit;
    // Wraps a label function so that it runs just for rows with an exercise; other rows get an
    // empty name.
    const auto named = [this](const QModelIndex& index, auto text) {
        const auto e = m_model->exerciseAt(index);
        return e ? text(*e, index) : QString();
    };
    // The order of these entries gives the part numbers: thumbnail 0, info 1, star 2. kInfoPart
    // and kStarPart must be changed together with it.
    m_parts = new RowPartButtons(*m_view, {
        {u"rowThumbnail"_s, &ExerciseRowV2::thumbnailRect,
         [named](const QModelIndex& i) {
             return named(i, [](const LibraryExercise& e, const QModelIndex&) {
                 return StringsStore::text(u"Detalii %@"_s, {e.displayName()});
             });
         },
         false},
        {u"rowInfo"_s, &ExerciseRowV2::infoRect,
         [named](const QModelIndex& i) {
             return named(i, [](const LibraryExercise&, const QModelIndex&) { return localized(u"Detalii exercițiu"_s); });
         }},
        {u"rowStar"_s, &ExerciseRowV2::starRect,
         [named](const QModelIndex& i) {
             return named(i, [](const LibraryExercise&, const QModelIndex& index) {
                 return ExerciseRowV2::starAccessibleName(index.data(ExerciseRowRole::Starred).toBool());
             });
         }},
    });
    connect(m_parts, &RowPartButtons::pressed, this, [this](int part, const QModelIndex& index) {
        const auto e = m_model->exerciseAt(index);
        if (!e)
            return;
        // The thumbnail and the info part both end up in the preview; the star is the one
        // exception.
        if (part == kStarPart)
            toggleFavorite(*e);
        else
            openPreview(*e);
    });
    connect(m_parts, &RowPartButtons::focused, this, [this](int part) {
        const QModelIndex current = m_view->currentIndex();
        // Mirrors the focused button into the delegate. The thumbnail has no keyboard part of its
        // own here, so it maps to none, as does losing the part altogether.
        m_delegate->setKeyPart(current, part == kStarPart ? std::optional(Hit::Favorite)
                                        : part == kInfoPart ? std::optional(Hit::Preview)
                                                            : std::nullopt);
        // The parts are painted rather than being widgets in the row, so the row needs a repaint
        // to show the new state.
        m_view->viewport()->update(m_view->visualRect(current));
    });

    if (in.showsPersonalButton) {
        auto* bar = new QWidget(this);
        auto* barLayout = new QHBoxLayout(bar);
        barLayout->setContentsMargins(16, 0, 16, 8);
        auto* personal = new QPushButton(localized(u"Exercițiu personal"_s), bar);
        personal->setObjectName(u"listPersonalButton"_s);
        personal->setIcon(Icons::icon(u"plus.circle.fill", QColor(Qt::white), 18));
        personal->setMinimumHeight(44);
        Theme::setStyleRole(*personal, StyleRole::Prominent);
        barLayout->addWidget(personal);
        layout->addWidget(bar);
        connect(personal, &QPushButton::clicked, this, &ExercisePickerListV2::startPersonalExercise);
    }

    connect(m_controller, &ExercisePickerListController::changed, this, &ExercisePickerListV2::refresh);
    connect(m_controller, &ExercisePickerListController::failed, this, &ExercisePickerListV2::showError);
    connect(m_controller, &ExercisePickerListController::libraryChanged, this, &ExercisePickerListV2::changed);
    // The controller was built before its signals were connected, so the first fill is done by
    // hand.
    refresh();
}

ExercisePickerListV2::~ExercisePickerListV2() = default;

void ExercisePickerListV2::setExercises(const QList<LibraryExercise>& exercises)
{
    // The rows are not touched here; they follow when the controller emits changed and refresh()
    // runs.
    m_controller->setExercises(exercises);
}

void ExercisePickerListV2::setExternalSearch(const QString& text)
{
    m_controller->setExternalSearch(text);
}

// The result doubles as the event filter's answer: true means the key was used, false leaves it to
// the search field.
bool ExercisePickerListV2::enterRows()
{
    if (exerciseCount() == 0)
        return false;
    // Tab's way in: the view makes the first exercise current when none is.
    m_view->setFocus(Qt::TabFocusReason);
    // Checked after the focus change, since taking the focus may already have set a current row.
    // If not, the loop skips titles: with a title at row 0, row 1 becomes current.
    if (!m_model->exerciseAt(m_view->currentIndex())) {
        for (int row = 0; row < m_model->rowCount(); ++row) {
            if (m_model->exerciseAt(m_model->index(row))) {
                m_view->setCurrentIndex(m_model->index(row));
                break;
            }
        }
    }
    return true;
}

// Counts rows, not distinct exercises, so one shown in two sections counts twice.
int ExercisePickerListV2::exerciseCount() const
{
    int count = 0;
    for (int row = 0; row < m_model->rowCount(); ++row)
        count += m_model->exerciseAt(m_model->index(row)) ? 1 : 0;
    return count;
}

void ExercisePickerListV2::searchTyped()
{
    if (!m_countTimer) {
        // Said once the typing pauses, not over every key's echo.
        m_countTimer = new QTimer(this);
        m_countTimer->setSingleShot(true);
        m_countTimer->setInterval(700);
        // The count is taken when the timer fires, so it describes the list as it is then, not as
        // it was at the last key. A list hidden in the meantime stays silent.
        connect(m_countTimer, &QTimer::timeout, this, [this] {
            if (isVisible())
                announce(*this, pickerResultsText(exerciseCount()));
        });
    }
    // Starting a running timer restarts it. Keys at 0, 300 and 600 ms lead to a single
    // announcement at about 1300 ms.
    m_countTimer->start();
}

void ExercisePickerListV2::refresh()
{
    // The keyboard stays on its exercise, and on the part of it it was on, when the exercise
    // changes section (a star moves it into "Favorite" and out): left to the view, the current
    // row went to the next exercise in the old place.
    const QModelIndex before = m_view->currentIndex();
    const auto exercise = m_model->exerciseAt(before);
    // Must be read before the rows are updated: if the update moves the current row,
    // currentChanged clears the part.
    const auto part = m_delegate->keyPart(before);
    m_model->setSections(m_controller->sections(), m_controller->state().favorites);
    const auto now = m_model->exerciseAt(m_view->currentIndex());
    // Nothing to do when the same exercise is still current. Otherwise the first row from the top
    // with its id is taken; if a search or a deletion removed it, no row matches and the view's
    // own choice stands.
    if (exercise && (!now || now->id != exercise->id)) {
        for (int row = 0; row < m_model->rowCount(); ++row) {
            const QModelIndex index = m_model->index(row);
            if (const auto e = m_model->exerciseAt(index); e && e->id == exercise->id) {
                m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
                m_view->scrollTo(index);
                if (part) {
                    // Comes after setCurrentIndex(), whose currentChanged signal has just cleared
                    // the part. The focus then follows to the matching button.
                    m_delegate->setKeyPart(index, part);
                    m_parts->follow(*part == ExerciseRowV2::Hit::Favorite ? kStarPart : kInfoPart);
                }
                break;
            }
        }
    }
    // An empty list with no search text shows no message, as nothing was searched for.
    m_noResults->setVisible(!m_controller->query().isEmpty() && exerciseCount() == 0);
    const auto& warning = m_controller->state().personalWarning;
    m_warning->setText(warning.value_or(QString()));
    m_warning->setVisible(warning.has_value());
}

void ExercisePickerListV2::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Asked for on show, so a list that is built but not shown requests no images here. It works
    // from the full input list, not from the rows left by a search.
    m_context.images.prefetch(warmImageAddresses(inputs().exercises, m_context.api.baseURL()));
}

void ExercisePickerListV2::showError(const QString& text)
{
    Alerts::show(this, text, {}, {alertOKButton()});
}

void ExercisePickerListV2::toggleFavorite(const LibraryExercise& exercise)
{
    // Read before the toggle, because the toggle may change the favorites. The message below
    // therefore names the opposite state: an exercise that was starred is announced as removed.
    const bool starred = isStarred(exercise, m_controller->state().favorites);
    m_controller->toggleFavorite(exercise);
    // The star's new name is not spoken while it keeps the keyboard.
    announce(*this, localized(starred ? u"Scos din favorite"_s : u"Adăugat la favorite"_s));
}

void ExercisePickerListV2::startPersonalExercise()
{
    m_controller->checkPersonalName();
    // An empty optional asks for a new exercise; passing one opens the form to edit it.
    openForm(std::nullopt);
}

void ExercisePickerListV2::openForm(const std::optional<LibraryExercise>& exercise)
{
    // Made without a parent: presentSheet makes it a window of the desktop window (created
    // inside the scaled content it would be embedded in the scene for good).
    auto* form = new CustomExerciseFormView(m_context, exercise);
    // Preselects the list's group for a new exercise alone, so an edited one is not given the
    // group being browsed.
    if (!exercise)
        form->setInitialMuscleGroup(inputs().groupCode);
    // A save reports a change, and so does every close, whatever closed the form.
    form->setOpener({this, [this] { emit changed(); }});
    // The form is still emitting dismissed when this runs, so it is deleted later rather than
    // destroyed inside its own signal. Whoever listens to changed must cope with several in a row,
    // one for a save and one for the close.
    connect(form, &CustomExerciseFormView::dismissed, this, [this, form] {
        form->deleteLater();
        emit changed();
    });
    // A QPointer, so it turns null by itself once the form is deleted. It tracks the sheet opened
    // last.
    m_sheet = form;
    presentSheet(this, form);
}

void ExercisePickerListV2::openPreview(const LibraryExercise& exercise)
{
    auto* preview = new ExercisePreviewView(m_context, exercise);
    // The preview frees itself on closing, which is why the callbacks below reach it through a
    // guarded pointer and test it first.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<ExercisePreviewView> guard(preview);
    PreviewActions actions;
    // An exercise with a user id counts as personal, and that is what marks the viewer as its
    // owner here.
    actions.isOwner = exercise.userId.has_value();
    actions.showsAddButton = true;
    // The callbacks run long after this method has returned, so they hold the exercise by value;
    // the reference passed in may be gone by then.
    actions.onAdd = [this, exercise] { emit added(exercise); };
    // The preview is closed before the form opens, so the two sheets do not stack. With
    // WA_DeleteOnClose the deletion is deferred to the event loop, so closing does not destroy the
    // preview while its callback is running.
    actions.onEdit = [this, guard, exercise] {
        if (guard)
            guard->close();
        openForm(exercise);
    };
    actions.onDelete = [this, guard, exercise] {
        if (guard)
            guard->close();
        confirmDelete(exercise);
    };
    preview->setActions(std::move(actions));
    m_sheet = preview;
    presentSheet(this, preview);
}

void ExercisePickerListV2::confirmDelete(const LibraryExercise& exercise)
{
    const QString title = StringsStore::text(u"Ștergi definitiv \"%@\"?"_s, {exercise.displayName()});
    Alerts::show(this, title, {},
                 {{localized(u"Șterge"_s), AlertButton::Role::Destructive},
                  {localized(u"Anulează"_s), AlertButton::Role::Cancel}},
                 [this, exercise](int button) {
                     // Button 0 is the destructive one because it comes first in the list above;
                     // reordering the buttons means changing this test. Any other answer leaves
                     // the exercise alone.
                     if (button == 0)
                         m_controller->deleteExercise(exercise);
                 });
}

// Returning true swallows the key, false lets the watched widget handle it. So Down in the search
// field moves into the rows when there are some, and otherwise stays with the field.
bool ExercisePickerListV2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress)
        return onListKey(static_cast<const QKeyEvent&>(*event));
    if (watched == m_searchField && event->type() == QEvent::KeyPress
        && static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Down)
        return enterRows();
    return QWidget::eventFilter(watched, event);
}

bool ExercisePickerListV2::onListKey(const QKeyEvent& key)
{
    using Hit = ExerciseRowV2::Hit;
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid())
        return false;
    const auto exercise = m_model->exerciseAt(current);
    // Keys with modifiers are left to the view. The keypad flag is masked out because the numeric
    // pad's Enter carries it and should work like the main one.
    if (!exercise || key.modifiers() & ~Qt::KeypadModifier)
        return false;
    const std::optional<Hit> on = m_delegate->keyPart(current);
    // Sets the part, repaints the row and moves the focus in one step. It returns true, so a key
    // handled through it does not also reach the view.
    const auto moveTo = [&](std::optional<Hit> part) {
        m_delegate->setKeyPart(current, part);
        m_view->viewport()->update(m_view->visualRect(current));
        // The focus goes with it, for the screen reader to say the part's name.
        m_parts->follow(part ? std::optional(*part == Hit::Favorite ? kStarPart : kInfoPart) : std::nullopt);
        return true;
    };
    switch (key.key()) {
    // From the row, Right goes to the info part, then to the star, and stays there on further
    // presses. Left goes star, info, row; with no part left it returns false and the view gets the
    // key.
    case Qt::Key_Right: return moveTo(on ? Hit::Favorite : Hit::Preview);
    case Qt::Key_Left: return on ? moveTo(*on == Hit::Favorite ? std::optional(Hit::Preview) : std::nullopt) : false;
    case Qt::Key_Escape: return on ? moveTo(std::nullopt) : false;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With the keyboard on the row itself, the key goes on to the view, and Enter then picks
        // through its activated signal.
        if (!on)
            return false;
        if (*on == Hit::Preview)
            openPreview(*exercise);
        else
            toggleFavorite(*exercise);
        return true;
    default: return false;
    }
}

void ExercisePickerListV2::showContextMenu(const QPoint& pos)
{
    // The position is in viewport coordinates, which is what indexAt() expects and why the menu is
    // placed through the viewport's mapToGlobal(). A title row or empty space gives no exercise
    // and so no menu.
    const auto e = m_model->exerciseAt(m_view->indexAt(pos));
    if (!e)
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName(u"exerciseRowMenu"_s);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* add = menu->addAction(Icons::icon(u"plus", ThemeColor::Text, 18), localized(u"Adaugă"_s));
    QAction* details = menu->addAction(Icons::icon(u"info.circle", ThemeColor::Text, 18), localized(u"Detalii"_s));
    // Copied into the actions, so they act on the exercise that was clicked even if the rows
    // change while the menu is open.
    const LibraryExercise exercise = *e;
    connect(add, &QAction::triggered, this, [this, exercise] { emit added(exercise); });
    connect(details, &QAction::triggered, this, [this, exercise] { openPreview(exercise); });
    popupMenuAt(menu, m_view, m_view->viewport()->mapToGlobal(pos));
}

} // namespace ztl
