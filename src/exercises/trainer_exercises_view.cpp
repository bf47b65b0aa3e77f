#include "exercises/trainer_exercises_view.h"

#include "api/api_client.h"
#include "core/formatters.h"
#include "core/interface_language.h"
#include "exercises/custom_exercise_form_view.h"
#include "exercises/exercise_preview_view.h"
#include "exercises/trainer_exercise_groups.h"
#include "ui/busy_indicator.h"
#include "ui/empty_state_view.h"
#include "ui/icons.h"
#include "ui/shared_views.h"
#include "ui/theme.h"

#include <QAction>
#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

std::optional<QString> trainerDeleteFailure(const Result<QByteArray>& reply)
{
    if (!reply)
        return reply.error().errorDescription();
    const QJsonDocument doc = QJsonDocument::fromJson(*reply);
    if (!doc.isObject())
        return APIError::server(QString::fromUtf16(errorText::invalidServerReply)).errorDescription();
    const QJsonObject o = doc.object();
    const QJsonValue success = o.value("success"_L1);
    if (!success.isBool() || success.toBool())
        return std::nullopt;
    // A refusal: the service's own words when it gives them.
    for (const auto key : {"error"_L1, "message"_L1}) {
        const QString text = o.value(key).toString();
        if (!text.trimmed().isEmpty())
            return APIError::server(text).errorDescription();
    }
    return localized(u"Exercițiul nu a putut fi șters."_s);
}

namespace {

QLabel* textLabel(const QString& text, TextStyle style, QWidget* parent, QFont::Weight weight = QFont::Normal)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setFont(Theme::font(style, weight));
    return l;
}

QToolButton* symbolButton(const QString& name, const QString& symbol, const QColor& color, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(Icons::icon(symbol, color, 22));
    b->setIconSize(QSize(22, 22));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

TrainerExercisesView::TrainerExercisesView(AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(u"TrainerExercisesView"_s);
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Color::ztlBackground());
    setPalette(pal);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_nav = new QStackedWidget(this);
    m_nav->setObjectName(u"navigationStack"_s);
    outer->addWidget(m_nav);

    // Root page: title bar and the state content.
    auto* root = new QWidget(m_nav);
    auto* rootLayout = new QVBoxLayout(root);
    rootLayout->setContentsMargins(0, 16, 0, 0);
    rootLayout->setSpacing(0);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(16, 0, 12, 4);
    auto* title = textLabel(localized(u"Exerciții"_s), TextStyle::LargeTitle, root, QFont::Bold);
    title->setObjectName(u"screenTitle"_s);
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    m_addButton = symbolButton(u"addExerciseButton"_s, u"plus"_s, Color::ztlAccent(), root);
    m_addButton->setToolTip(localized(u"Exercițiu nou"_s));
    connect(m_addButton, &QToolButton::clicked, this, &TrainerExercisesView::requestNew);
    titleRow->addWidget(m_addButton);
    rootLayout->addLayout(titleRow);

    m_state = new QStackedWidget(root);
    m_state->setObjectName(u"stateContent"_s);
    auto* spinnerPage = new QWidget(m_state);
    spinnerPage->setObjectName(u"loadingState"_s);
    auto* spinnerLayout = new QVBoxLayout(spinnerPage);
    spinnerLayout->addStretch(1);
    spinnerLayout->addWidget(new BusyIndicator(36, spinnerPage), 0, Qt::AlignHCenter);
    auto* loadingText = textLabel(localized(u"Se încarcă…"_s), TextStyle::Subheadline, spinnerPage);
    Theme::setStyleRole(*loadingText, StyleRole::Secondary);
    spinnerLayout->addWidget(loadingText, 0, Qt::AlignHCenter);
    spinnerLayout->addStretch(1);
    m_state->addWidget(spinnerPage);

    m_errorHolder = new QWidget(m_state);
    m_errorHolder->setObjectName(u"errorState"_s);
    m_errorLayout = new QVBoxLayout(m_errorHolder);
    m_state->addWidget(m_errorHolder);
    m_state->addWidget(buildSections());
    rootLayout->addWidget(m_state, 1);
    m_nav->addWidget(root);

    // The pushed list of one group.
    auto* groupPage = new QWidget(m_nav);
    groupPage->setObjectName(u"groupListPage"_s);
    auto* groupLayout = new QVBoxLayout(groupPage);
    groupLayout->setContentsMargins(16, 10, 16, 0);
    groupLayout->setSpacing(8);
    auto* back = new QPushButton(Icons::icon(u"chevron.left", Color::ztlAccent(), 18), localized(u"Înapoi"_s), groupPage);
    back->setObjectName(u"groupBackButton"_s);
    Theme::setStyleRole(*back, StyleRole::Plain);
    connect(back, &QPushButton::clicked, this, &TrainerExercisesView::closeGroup);
    groupLayout->addWidget(back, 0, Qt::AlignLeft);
    m_groupTitle = textLabel(QString(), TextStyle::Footnote, groupPage, QFont::DemiBold);
    m_groupTitle->setObjectName(u"groupTitle"_s);
    Theme::setStyleRole(*m_groupTitle, StyleRole::Secondary);
    groupLayout->addWidget(m_groupTitle);
    m_groupList = buildExerciseList(u"groupList"_s, m_groupListModel, m_groupListDelegate);
    groupLayout->addWidget(m_groupList, 1);
    m_nav->addWidget(groupPage);

    m_previewHolder = new QWidget(m_nav);
    m_previewHolder->setObjectName(u"previewPage"_s);
    m_previewLayout = new QVBoxLayout(m_previewHolder);
    m_previewLayout->setContentsMargins(0, 0, 0, 0);
    m_nav->addWidget(m_previewHolder);

    m_refresh = new QAction(localized(u"Reîncarcă"_s), this);
    m_refresh->setObjectName(u"refreshAction"_s);
    m_refresh->setShortcut(QKeySequence::Refresh);
    m_refresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(m_refresh, &QAction::triggered, this, &TrainerExercisesView::load);
    addAction(m_refresh);

    refresh();
}

TrainerExercisesView::~TrainerExercisesView() = default;

QWidget* TrainerExercisesView::buildSections()
{
    auto* page = new QWidget(m_state);
    page->setObjectName(u"exerciseSections"_s);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Segmented picker.
    auto* picker = new QWidget(page);
    picker->setObjectName(u"tabPicker"_s);
    picker->setAccessibleName(localized(u"Secțiune"_s));
    auto* pickerLayout = new QHBoxLayout(picker);
    pickerLayout->setContentsMargins(16, 8, 16, 10);
    pickerLayout->setSpacing(6);
    m_tabs = new QButtonGroup(this);
    m_tabs->setExclusive(true);
    const std::pair<const char16_t*, const char16_t*> segments[] = {
        {u"tabAppButton", u"Exercițiile aplicației"}, {u"tabOwnButton", u"Exercițiile antrenorului"}};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(localized(QString::fromUtf16(segments[i].second)), picker);
        b->setObjectName(QString::fromUtf16(segments[i].first));
        b->setCheckable(true);
        b->setChecked(i == 0);
        b->setFont(Theme::font(TextStyle::Subheadline, QFont::DemiBold));
        m_tabs->addButton(b, i);
        pickerLayout->addWidget(b, 1);
    }
    connect(m_tabs, &QButtonGroup::idClicked, this, &TrainerExercisesView::setTab);
    layout->addWidget(picker);

    // Search field.
    auto* searchRow = new QWidget(page);
    auto* searchRowLayout = new QHBoxLayout(searchRow);
    searchRowLayout->setContentsMargins(16, 0, 16, 12);
    auto* box = new QWidget(searchRow);
    box->setObjectName(u"searchBox"_s);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(u"#searchBox { background-color: %1; border-radius: 10px; }"
                       " QLineEdit { background: transparent; border: none; padding: 0; }"_s.arg(
                           Color::ztlCard2().name()));
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(10, 10, 10, 10);
    boxLayout->setSpacing(8);
    auto* glass = new QLabel(box);
    glass->setPixmap(Icons::pixmap(u"magnifyingglass", Color::ztlTextSecondary(), 18, devicePixelRatioF()));
    boxLayout->addWidget(glass);
    m_searchField = new QLineEdit(box);
    m_searchField->setObjectName(u"searchField"_s);
    m_searchField->setPlaceholderText(localized(u"Caută exercițiu…"_s));
    m_searchField->setFont(Theme::font(TextStyle::Body));
    connect(m_searchField, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_search = text;
        refresh();
    });
    boxLayout->addWidget(m_searchField, 1);
    m_clearSearch = symbolButton(u"clearSearchButton"_s, u"xmark.circle.fill"_s, Color::ztlTextSecondary(), box);
    m_clearSearch->setIconSize(QSize(18, 18));
    m_clearSearch->setStyleSheet(u"QToolButton { padding: 0; }"_s);
    connect(m_clearSearch, &QToolButton::clicked, m_searchField, &QLineEdit::clear);
    boxLayout->addWidget(m_clearSearch);
    searchRowLayout->addWidget(box);
    layout->addWidget(searchRow);

    // Library area: the group grid, or the search results.
    m_library = new QStackedWidget(page);
    m_library->setObjectName(u"libraryArea"_s);
    auto* gridPage = new QWidget(m_library);
    auto* gridLayout = new QVBoxLayout(gridPage);
    gridLayout->setContentsMargins(16 - TrainerGroupDelegate::spacing / 2, 0, 16 - TrainerGroupDelegate::spacing / 2, 0);
    gridLayout->setSpacing(14);
    m_grid = new QListView(gridPage);
    m_grid->setObjectName(u"groupGrid"_s);
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setFlow(QListView::LeftToRight);
    m_grid->setWrapping(true);
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setMovement(QListView::Static);
    m_grid->setUniformItemSizes(true);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->setMouseTracking(true);
    m_grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_groupModel = new TrainerGroupModel(this);
    m_grid->setModel(m_groupModel);
    m_grid->setItemDelegate(new TrainerGroupDelegate(m_grid));
    m_grid->viewport()->installEventFilter(this);
    const auto openIndex = [this](const QModelIndex& index) {
        if (index.isValid())
            openGroup(index.data(TrainerGroupModel::KeyRole).toString());
    };
    connect(m_grid, &QListView::clicked, this, openIndex);
    connect(m_grid, &QListView::activated, this, openIndex);
    gridLayout->addWidget(m_grid, 1);

    m_emptyMessage = new QWidget(gridPage);
    m_emptyMessage->setObjectName(u"emptyLibraryMessage"_s);
    auto* emptyLayout = new QVBoxLayout(m_emptyMessage);
    emptyLayout->setContentsMargins(0, 40, 0, 40);
    emptyLayout->setSpacing(8);
    auto* dumbbell = new QLabel(m_emptyMessage);
    QColor tertiary = Color::ztlTextSecondary();
    tertiary.setAlphaF(0.6f);
    dumbbell->setPixmap(Icons::pixmap(u"dumbbell", tertiary, 52, devicePixelRatioF()));
    emptyLayout->addWidget(dumbbell, 0, Qt::AlignHCenter);
    m_emptyText = textLabel(QString(), TextStyle::Subheadline, m_emptyMessage);
    m_emptyText->setObjectName(u"emptyLibraryText"_s);
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    Theme::setStyleRole(*m_emptyText, StyleRole::Secondary);
    emptyLayout->addWidget(m_emptyText);
    gridLayout->addWidget(m_emptyMessage);
    gridLayout->addStretch(0);
    m_library->addWidget(gridPage);

    auto* resultsPage = new QWidget(m_library);
    auto* resultsLayout = new QVBoxLayout(resultsPage);
    resultsLayout->setContentsMargins(16, 0, 16, 0);
    resultsLayout->setSpacing(8);
    auto* resultsTitle = textLabel(localized(u"Rezultate"_s), TextStyle::Footnote, resultsPage, QFont::DemiBold);
    resultsTitle->setObjectName(u"resultsTitle"_s);
    Theme::setStyleRole(*resultsTitle, StyleRole::Secondary);
    resultsLayout->addWidget(resultsTitle);
    m_results = buildExerciseList(u"searchResults"_s, m_resultsModel, m_resultsDelegate);
    resultsLayout->addWidget(m_results, 1);
    m_library->addWidget(resultsPage);
    layout->addWidget(m_library, 1);
    return page;
}

QListView* TrainerExercisesView::buildExerciseList(const QString& name, TrainerExerciseListModel*& model,
                                                   TrainerExerciseDelegate*& delegate)
{
    auto* view = new QListView(this);
    view->setObjectName(name);
    view->setFrameShape(QFrame::NoFrame);
    view->setMouseTracking(true);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    model = new TrainerExerciseListModel(this);
    view->setModel(model);
    delegate = new TrainerExerciseDelegate(m_context.api, view);
    view->setItemDelegate(delegate);
    connect(delegate, &TrainerExerciseDelegate::editClicked, this, &TrainerExercisesView::requestEdit);
    connect(view, &QListView::clicked, this, [this, delegate](const QModelIndex& index) { rowClicked(index, delegate); });
    connect(view, &QListView::activated, this, [this](const QModelIndex& index) {
        const auto* m = qobject_cast<const TrainerExerciseListModel*>(index.model());
        if (const auto e = m ? m->exerciseAt(index) : std::nullopt)
            openPreview(*e);
    });
    connect(view, &QListView::customContextMenuRequested, this, [this, view](const QPoint& pos) { showMenuAt(view, pos); });
    return view;
}

void TrainerExercisesView::rowClicked(const QModelIndex& index, TrainerExerciseDelegate* delegate)
{
    if (delegate->takeButtonClick())
        return;
    const auto* m = qobject_cast<const TrainerExerciseListModel*>(index.model());
    if (const auto e = m ? m->exerciseAt(index) : std::nullopt)
        openPreview(*e);
}

void TrainerExercisesView::showMenuAt(QListView* view, const QPoint& pos)
{
    const QModelIndex index = view->indexAt(pos);
    const auto* m = qobject_cast<const TrainerExerciseListModel*>(index.model());
    const auto e = m ? m->exerciseAt(index) : std::nullopt;
    if (!e)
        return;
    if (QMenu* menu = buildExerciseMenu(*e, view)) {
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(view->viewport()->mapToGlobal(pos));
    }
}

QMenu* TrainerExercisesView::buildExerciseMenu(const LibraryExercise& exercise, QWidget* parent)
{
    if (m_tab != 1)
        return nullptr;
    auto* menu = new QMenu(parent);
    menu->setObjectName(u"exerciseMenu"_s);
    auto* edit = menu->addAction(Icons::icon(u"pencil", Color::ztlText(), 18), localized(u"Editează"_s));
    edit->setObjectName(u"editAction"_s);
    connect(edit, &QAction::triggered, this, [this, exercise] { requestEdit(exercise); });
    auto* remove = menu->addAction(Icons::icon(u"trash", Color::ztlDanger(), 18), localized(u"Șterge"_s));
    remove->setObjectName(u"deleteAction"_s);
    connect(remove, &QAction::triggered, this, [this, exercise] { requestDelete(exercise); });
    return menu;
}

void TrainerExercisesView::setTab(int tab)
{
    m_tab = tab == 1 ? 1 : 0;
    if (auto* b = m_tabs->button(m_tab); b && !b->isChecked())
        b->setChecked(true);
    refresh();
}

void TrainerExercisesView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    load();
}

bool TrainerExercisesView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        updateGridSize();
    return QWidget::eventFilter(watched, event);
}

void TrainerExercisesView::updateGridSize()
{
    // Three flexible columns: each cell carries half the gap on both sides and the row gap below.
    // The view lays out wrapping rows as if its scroll bar were there.
    const int bar = m_grid->verticalScrollBar()->isVisible()
                        ? 0
                        : m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_grid->verticalScrollBar());
    const int width = m_grid->viewport()->width() - bar;
    const int cell = std::max(10 + TrainerGroupDelegate::spacing, (width - 1) / 3);
    m_grid->setGridSize(QSize(cell, TrainerGroupDelegate::cardHeight + TrainerGroupDelegate::spacing));
}

void TrainerExercisesView::load()
{
    m_error.reset();
    refresh();
    m_context.api.get<QList<LibraryExercise>>(u"exercises_list"_s, {}, this, [this](Result<QList<LibraryExercise>> r) {
        if (r)
            m_exercises = std::move(*r);
        else
            m_error = r.error().errorDescription();
        m_loading = false;
        refresh();
    });
}

void TrainerExercisesView::requestDelete(const LibraryExercise& exercise)
{
    m_deleteTarget = exercise;
    Alerts::show(this, localized(u"Ștergi definitiv acest exercițiu?"_s),
                 localized(u"Ștergerea este definitivă. Exercițiile deja puse în antrenamente rămân în istoric."_s),
                 {{localized(u"Șterge"_s), AlertButton::Role::Destructive},
                  {localized(u"Anulează"_s), AlertButton::Role::Cancel}},
                 [this](int choice) {
                     // The delete keeps its own copy: the target is cleared whichever button.
                     const auto target = std::exchange(m_deleteTarget, std::nullopt);
                     if (choice == 0 && target)
                         deleteExercise(*target);
                 });
}

void TrainerExercisesView::deleteExercise(const LibraryExercise& exercise)
{
    const qint64 id = exercise.id;
    m_context.api.request(u"POST"_s, u"custom_exercise_delete"_s, {}, QJsonObject{{u"id"_s, id}}, this,
                          [this, id](Result<QByteArray> reply) {
                              if (const auto failure = trainerDeleteFailure(reply)) {
                                  m_deleteError = *failure;
                                  Alerts::show(this, localized(u"Eroare"_s), m_deleteError.value_or(QString()),
                                               {alertOKButton()}, [this](int) { m_deleteError.reset(); });
                                  return;
                              }
                              m_exercises.removeIf([id](const LibraryExercise& e) { return e.id == id; });
                              refresh();
                          });
}

void TrainerExercisesView::requestEdit(const LibraryExercise& exercise)
{
    openForm(exercise);
}

void TrainerExercisesView::requestNew()
{
    openForm(std::nullopt);
}

void TrainerExercisesView::openForm(const std::optional<LibraryExercise>& exercise)
{
    auto* form = new CustomExerciseFormView(m_context, exercise, this);
    form->setObjectName(u"exerciseForm"_s);
    connect(form, &QDialog::finished, form, &QObject::deleteLater);
    // A save reloads the library; the form closes itself either way.
    connect(form, &CustomExerciseFormView::saved, this, &TrainerExercisesView::load);
    form->open();
}

void TrainerExercisesView::openGroup(const QString& key)
{
    m_openGroup = key;
    m_groupTitle->setText(muscleGroupName(key));
    refresh();
    m_nav->setCurrentIndex(1);
}

void TrainerExercisesView::closeGroup()
{
    m_openGroup.reset();
    m_nav->setCurrentIndex(0);
}

void TrainerExercisesView::openPreview(const LibraryExercise& exercise)
{
    auto* preview = new ExercisePreviewView(m_context, exercise, this);
    preview->setObjectName(u"exercisePreview"_s);
    connect(preview, &QDialog::finished, preview, &QObject::deleteLater);
    PreviewActions actions;
    actions.isOwner = m_tab == 1;
    if (actions.isOwner) {
        // The preview stays open after its owner buttons; the form or the confirmation replaces it.
        QPointer<ExercisePreviewView> guard(preview);
        actions.onEdit = [this, guard, exercise] {
            if (guard)
                guard->close();
            requestEdit(exercise);
        };
        actions.onDelete = [this, guard, exercise] {
            if (guard)
                guard->close();
            requestDelete(exercise);
        };
    }
    actions.onAdd = [] {};
    preview->setActions(std::move(actions));
    preview->open();
}

void TrainerExercisesView::showError()
{
    if (m_shownError == m_error.value_or(QString()) && m_errorLayout->count() > 0)
        return;
    m_shownError = m_error.value_or(QString());
    while (auto* item = m_errorLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto* view = new EmptyStateView(u"wifi.exclamationmark"_s, localized(u"Eroare"_s), m_shownError,
                                    u"Încearcă din nou"_s, [this] { load(); }, m_errorHolder);
    view->setObjectName(u"errorView"_s);
    m_errorLayout->addWidget(view);
}

void TrainerExercisesView::refresh()
{
    const bool owner = m_tab == 1;
    m_addButton->setVisible(owner);
    if (m_loading && m_exercises.isEmpty()) {
        m_state->setCurrentIndex(0);
    } else if (m_error && m_exercises.isEmpty()) {
        showError();
        m_state->setCurrentIndex(1);
    } else {
        m_state->setCurrentIndex(2);
    }

    const QList<LibraryExercise> tabList = trainerTabExercises(m_exercises, m_tab);
    m_clearSearch->setVisible(!m_search.isEmpty());
    m_resultsDelegate->setOwnerMode(owner);
    m_groupListDelegate->setOwnerMode(owner);
    if (trainerSearchActive(m_search)) {
        m_resultsModel->setExercises(trainerSearchResults(tabList, m_search));
        m_library->setCurrentIndex(1);
    } else {
        m_groupModel->setExercises(tabList);
        m_grid->setVisible(!tabList.isEmpty());
        m_emptyMessage->setVisible(tabList.isEmpty());
        m_emptyText->setText(trainerEmptyLibraryMessage(m_tab));
        m_library->setCurrentIndex(0);
    }
    if (m_openGroup)
        m_groupListModel->setExercises(trainerGroupByMuscle(tabList).value(*m_openGroup));
    m_results->viewport()->update();
    m_groupList->viewport()->update();
}

} // namespace ztl
