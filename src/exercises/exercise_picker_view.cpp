/*
 * Shows a modal dialog for choosing an exercise, built from two nested stacks. The outer one,
 * m_nav, holds the root page and at most one pushed list over it; the inner one, m_content,
 * switches between the library, the search results and the personal list. Typing and tab clicks
 * both end in refreshContent(), which picks the inner page and makes its list on first use. The
 * lists work on m_visible, so setExercises() renews that first and then hands each existing list
 * its part. A choice in any list leads to pick(), which reports it and closes the dialog.
 */
#include "exercises/exercise_picker_view.h"

#include "services/services.h"
#include "core/interface_language.h"
#include "core/muscle_codes.h"
#include "exercises/custom_exercise_form_view.h"
#include "exercises/exercise_picker_list.h"
#include "exercises/exercise_row.h"
#include "exercises/exercise_picker_parts.h"
#include "ui/segmented_choice.h"
#include "ui/sheets.h"
#include "ui/icons.h"
#include "ui/shared_views.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

using picker_parts::label;
using picker_parts::Tone;

// The ztl:: is needed: without it the name would find this member again and the call would never
// end.
bool ExercisePickerViewV2::groupOrderLess(const QString& a, const QString& b, const QStringList& order)
{
    return ztl::groupOrderLess(a, b, order);
}

// buildRoot() has to run before refreshContent() and the focus call, which use the m_content and
// m_search it creates. m_visible is filled before either, since a list made by refreshContent()
// takes its exercises from there.
ExercisePickerViewV2::ExercisePickerViewV2(Services& context, QList<LibraryExercise> exercises,
                                           std::optional<qint64> clientID, QWidget* parent)
    : QDialog(parent), m_context(context), m_exercises(std::move(exercises)), m_clientID(clientID)
{
    setObjectName(u"ExercisePickerViewV2"_s);
    setModal(true);
    setAutoFillBackground(true);
    m_visible = pickerVisibleExercises(m_exercises);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_nav = new QStackedWidget(this);
    m_nav->setObjectName(u"pickerNavigation"_s);
    outer->addWidget(m_nav);
    // The root must stay at index 0: popList() returns to that index, and shownList() takes any
    // other current page for a pushed one.
    m_nav->addWidget(buildRoot());
    // With an interval of 0 the jobs run from the event loop, not inside the code that starts the
    // timer. Being single shot, it needs a new start for each run.
    m_libraryTimer = new QTimer(this);
    m_libraryTimer->setSingleShot(true);
    m_libraryTimer->setInterval(0);
    connect(m_libraryTimer, &QTimer::timeout, this, &ExercisePickerViewV2::runLibraryJobs);
    rebuildLibrary();
    refreshContent();
    // QDialog makes its push buttons auto-default, so Enter in a search field could press one.
    // Called again wherever a list or page is added later, as those may bring new buttons.
    clearDefaultButtons(this);
    // Typing goes to the search from the first key.
    m_search->setFocus(Qt::OtherFocusReason);
}

ExercisePickerViewV2::~ExercisePickerViewV2() = default;

QSize ExercisePickerViewV2::sizeHint() const
{
    return {460, 780};
}

// Builds the page from top to bottom: title, tabs, search, content, bottom bar. Called once, by
// the constructor, whose m_nav takes ownership of the parentless widget returned.
QWidget* ExercisePickerViewV2::buildRoot()
{
    auto* root = new QWidget;
    root->setObjectName(u"pickerRoot"_s);
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Title row, the title centred between the close button and an empty box.
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(16, 6, 16, 14);
    auto* close = m_close = new QPushButton(root);
    close->setObjectName(u"pickerClose"_s);
    close->setFixedSize(42, 42);
    close->setIcon(Icons::icon(u"xmark", ThemeColor::Text, 18));
    close->setAccessibleName(localized(u"Închide"_s));
    Theme::setStyleRole(*close, StyleRole::CircleButton);
    auto* title = label(localized(u"Alege exercițiu"_s), TextStyle::Title3, QFont::Bold, Tone::Primary, root);
    setWindowTitle(title->text()); // the window's own, not the application's name
    title->setAlignment(Qt::AlignCenter);
    titleRow->addWidget(close);
    titleRow->addWidget(title, 1);
    // As wide as the close button on the other side; if the two differ, the title moves off
    // centre.
    titleRow->addSpacing(42);
    column->addLayout(titleRow);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // Tab switch.
    auto* tabs = new SegmentedChoice(QString(), root);
    tabs->setObjectName(u"pickerTabs"_s);
    tabs->setAttribute(Qt::WA_StyledBackground);
    Theme::setStyleRole(*tabs, StyleRole::Segments);
    tabs->row()->setContentsMargins(4, 4, 4, 4);
    tabs->row()->setSpacing(4);
    m_tabLibrary = tabs->addSegment(localized(u"Bibliotecă"_s));
    m_tabLibrary->setObjectName(u"tabLibrary"_s);
    m_tabMine = tabs->addSegment(localized(u"Exercițiile mele"_s));
    m_tabMine->setObjectName(u"tabMine"_s);
    for (auto* b : {m_tabLibrary, m_tabMine}) {
        b->setMinimumHeight(40);
        Theme::setStyleRole(*b, StyleRole::Segment);
    }
    m_tabLibrary->setChecked(true);
    // Connected to clicked, which setChecked() does not emit, so the setChecked() in setTab() does
    // not lead back here.
    connect(m_tabLibrary, &QPushButton::clicked, this, [this] { setTab(SocialTab::Biblioteca); });
    connect(m_tabMine, &QPushButton::clicked, this, [this] { setTab(SocialTab::Mine); });
    auto* tabsRow = new QHBoxLayout;
    tabsRow->setContentsMargins(16, 0, 16, 12);
    tabsRow->addWidget(tabs);
    column->addLayout(tabsRow);

    // Search field.
    m_search = new QLineEdit(root);
    m_search->setObjectName(u"pickerSearch"_s);
    m_search->setPlaceholderText(localized(u"Caută exercițiu..."_s));
    m_search->setAccessibleName(m_search->placeholderText());
    m_search->setFixedHeight(46);
    m_search->addAction(Icons::icon(u"magnifyingglass", ThemeColor::TextSecondary, 18), QLineEdit::LeadingPosition);
    Theme::setStyleRole(*m_search, StyleRole::Search);
    // The order matters: refreshContent() reads m_searchText and may make or switch the list, and
    // only after that does shownList() name the one that should hear of the typing.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_searchText = text;
        refreshContent();
        if (ExercisePickerListV2* list = shownList())
            list->searchTyped();
    });
    // Lets eventFilter() see the Down key before the field handles it.
    m_search->installEventFilter(this);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(16, 0, 16, 14);
    searchRow->addWidget(m_search);
    column->addLayout(searchRow);

    // Content: the library, the results list, the own list.
    m_content = new QStackedWidget(root);
    m_content->setObjectName(u"pickerContent"_s);
    auto* scroll = columnScroll(m_content);
    scroll->setObjectName(u"pickerLibrary"_s);
    m_library = new QWidget;
    m_library->setAutoFillBackground(true);
    m_libraryColumn = new QVBoxLayout(m_library);
    m_libraryColumn->setContentsMargins(16, 0, 16, 24);
    m_libraryColumn->setSpacing(14);
    scroll->setWidget(m_library);
    // Added first, so the library is index 0 of m_content, the index refreshContent() falls back
    // to.
    m_content->addWidget(scroll);
    // The results and the own list are made when first shown: with a large library each is
    // a long list the opening would otherwise wait for.
    column->addWidget(m_content, 1);

    // Bottom bar.
    auto* bar = new QWidget(root);
    bar->setObjectName(u"pickerBottomBar"_s);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(16, 8, 16, 8);
    auto* personal = new QPushButton(localized(u"Exercițiu personal"_s), bar);
    personal->setObjectName(u"pickerPersonalButton"_s);
    personal->setIcon(Icons::icon(u"plus", QColor(Qt::white), 18));
    personal->setFont(Theme::font(TextStyle::Headline));
    personal->setMinimumHeight(50);
    Theme::setStyleRole(*personal, StyleRole::Capsule);
    barLayout->addWidget(personal);
    column->addWidget(bar);
    connect(personal, &QPushButton::clicked, this, &ExercisePickerViewV2::startPersonalExercise);
    return root;
}

// Makes a list for any of the three places: results, personal or pushed. The list has no parent
// yet; the caller must put it into a stack or page, which then owns it.
ExercisePickerListV2* ExercisePickerViewV2::makeList(const QList<LibraryExercise>& exercises, const QString& title,
                                                     const std::optional<QString>& code, bool personalOnly, bool pushed)
{
    PickerListInputs in;
    in.exercises = exercises;
    in.groupTitle = title;
    in.groupCode = code;
    in.personalOnly = personalOnly;
    // Lists are made late, so one created in the middle of a search has to start with the text
    // typed so far.
    in.externalSearch = m_searchText;
    // The two lists inside the root have the bottom bar's button below them. A pushed page covers
    // that bar, so a group list brings its own.
    in.showsPersonalButton = pushed && !personalOnly;
    in.showSearchField = pushed;
    auto* list = new ExercisePickerListV2(m_context, std::move(in));
    // A pushed list goes with "Înapoi"; a delete confirmed in it still reports here.
    list->setOpener({this, [this] { emit changed(); }});
    connect(list, &ExercisePickerListV2::added, this, &ExercisePickerViewV2::pick);
    // One signal connected to another: a change in any list leaves the dialog as its own
    // changed().
    connect(list, &ExercisePickerListV2::changed, this, &ExercisePickerViewV2::changed);
    return list;
}

void ExercisePickerViewV2::setTab(SocialTab tab)
{
    m_tab = tab;
    (tab == SocialTab::Biblioteca ? m_tabLibrary : m_tabMine)->setChecked(true);
    refreshContent();
}

void ExercisePickerViewV2::refreshContent()
{
    // The hidden list gets the text too, so it is up to date when the tab changes. Either pointer
    // is null until its list is first shown.
    for (ExercisePickerListV2* list : {m_results, m_mine}) {
        if (list)
            list->setExternalSearch(m_searchText);
    }
    // Takes the pointer by reference, so that the new list is stored in m_results or m_mine and
    // found there the next time.
    const auto shown = [this](ExercisePickerListV2*& list, bool personal) {
        if (!list) {
            list = personal ? makeList(pickerPersonalExercises(m_visible), localized(u"Exercițiile mele"_s),
                                       std::nullopt, true, false)
                            : makeList(m_visible, u"Rezultate"_s, std::nullopt, false, false);
            m_content->addWidget(list);
            // After the search in the chain, before the bottom button. The list takes the Tab
            // focus through its proxy (its rows): Qt moves only the widget named, not its children.
            QWidget::setTabOrder(m_search, list->focusProxy() ? list->focusProxy() : list);
            clearDefaultButtons(this);
        }
        m_content->setCurrentWidget(list);
    };
    // In the library tab "fl" brings up the results, while empty text or three blanks leave the
    // library in place. The personal tab shows the same list whatever the text, and the list does
    // the filtering.
    if (m_tab == SocialTab::Biblioteca && pickerSearchActive(m_searchText))
        shown(m_results, false);
    else if (m_tab == SocialTab::Mine)
        shown(m_mine, true);
    else
        m_content->setCurrentIndex(0);
}

// Returning true keeps the key from the search field, so enterRows() decides whether it is used
// up. On the library page there is no list, and the key takes its normal way.
bool ExercisePickerViewV2::eventFilter(QObject* watched, QEvent* event)
{
    // Down goes from the search into the results under it.
    if (watched == m_search && event->type() == QEvent::KeyPress
        && static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Down) {
        if (ExercisePickerListV2* list = shownList())
            return list->enterRows();
    }
    return QDialog::eventFilter(watched, event);
}

// The list the user has in front of them, or null when that is the library: its page is a scroll
// area, so the cast fails. Callers have to test the result.
ExercisePickerListV2* ExercisePickerViewV2::shownList() const
{
    if (m_pushed && m_nav->currentWidget() != m_nav->widget(0))
        return m_pushed;
    return qobject_cast<ExercisePickerListV2*>(m_content->currentWidget());
}

void ExercisePickerViewV2::pushGroup(const std::optional<QString>& code)
{
    // Takes away an earlier page first, so that no more than one is ever pushed and m_pushed
    // cannot refer to a covered list.
    popList();
    // Kept so that setExercises() can filter the pushed list anew. No code means the personal
    // list, while an empty code is a real group, the exercises without a muscleGroup.
    m_pushedCode = code;
    m_pushedPersonal = !code;
    auto* page = new QWidget;
    page->setObjectName(u"pushedPage"_s);
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(8, 8, 16, 8);
    auto* back = new QPushButton(page);
    back->setObjectName(u"pushedBack"_s);
    back->setFlat(true);
    back->setIcon(Icons::icon(u"chevron.left", ThemeColor::Accent, 22));
    back->setAccessibleName(localized(u"Înapoi"_s));
    connect(back, &QPushButton::clicked, this, &ExercisePickerViewV2::popList);
    const QString title = code ? pickerGroupTitle(*code) : localized(u"Exercițiile mele"_s);
    auto* titleLabel = label(title, TextStyle::Headline, QFont::DemiBold, Tone::Primary, page);
    titleLabel->setAlignment(Qt::AlignCenter);
    bar->addWidget(back);
    bar->addWidget(titleLabel, 1);
    // Balances the back button's width, so that the title stays centred.
    bar->addSpacing(back->sizeHint().width());
    col->addLayout(bar);
    m_pushed = code ? makeList(pickerGroupExercises(m_visible, *code), title, code, false, true)
                    : makeList(pickerPersonalExercises(m_visible), title, std::nullopt, true, true);
    // Makes the page the owner, so the list is deleted with it in popList().
    m_pushed->setParent(page);
    col->addWidget(m_pushed, 1);
    m_nav->addWidget(page);
    m_nav->setCurrentWidget(page);
    // The pushed list opens with the keyboard in its search, as the picker does.
    m_pushed->setFocus(Qt::OtherFocusReason);
    clearDefaultButtons(this);
}

void ExercisePickerViewV2::popList()
{
    // removeWidget() only takes the page out of the stack; it still has to be deleted. That waits
    // for the event loop, because this can run from the clicked signal of the back button on that
    // very page.
    while (m_nav->count() > 1) {
        QWidget* page = m_nav->widget(m_nav->count() - 1);
        m_nav->removeWidget(page);
        page->deleteLater();
    }
    // Read before m_pushed is cleared. The focus moves to the search only when a list was really
    // closed; otherwise a call here leaves it where it is.
    const bool wasPushed = !m_pushed.isNull();
    m_pushed = nullptr;
    m_nav->setCurrentIndex(0);
    if (wasPushed)
        m_search->setFocus(Qt::OtherFocusReason);
}

void ExercisePickerViewV2::setExercises(const QList<LibraryExercise>& exercises)
{
    // Each list gets the same selection it was made with. A list not made yet needs nothing here,
    // as it will start from the new m_visible.
    m_exercises = exercises;
    m_visible = pickerVisibleExercises(m_exercises);
    rebuildLibrary();
    if (m_results)
        m_results->setExercises(m_visible);
    if (m_mine)
        m_mine->setExercises(pickerPersonalExercises(m_visible));
    if (m_pushed) {
        // The code is set whenever m_pushedPersonal is false, as pushGroup() writes the two
        // together.
        m_pushed->setExercises(m_pushedPersonal ? pickerPersonalExercises(m_visible)
                                                : pickerGroupExercises(m_visible, m_pushedCode.value_or(QString())));
    }
}

void ExercisePickerViewV2::pick(const LibraryExercise& exercise)
{
    // Sent before accept(), so a directly connected receiver has the exercise by the time the
    // dialog reports that it finished.
    emit selected(exercise);
    accept();
}

void ExercisePickerViewV2::startPersonalExercise()
{
    // Made without a parent: presentSheet makes it a window of the desktop window (created
    // inside the scaled content it would be embedded in the scene for good).
    auto* form = new CustomExerciseFormView(m_context, std::nullopt);
    form->setOpener({this, [this] { emit changed(); }});
    // Whatever closed the form, the library may have changed.
    connect(form, &CustomExerciseFormView::dismissed, this, [this, form] {
        // The form is the sender of this signal, so it must outlive the handler; deleteLater()
        // waits until control is back in the event loop.
        form->deleteLater();
        emit changed();
    });
    m_form = form;
    presentSheet(this, form);
}

} // namespace ztl
