#include "exercises/exercise_picker_list.h"

#include "api/api_client.h"
#include "api/strings_store.h"
#include "services/services.h"
#include "exercises/custom_exercise_form_view.h"
#include "exercises/exercise_preview_view.h"
#include "exercises/exercise_row.h"
#include "ui/alerts.h"
#include "ui/icons.h"
#include "ui/image_cache.h"
#include "ui/shared_views.h"
#include "ui/theme.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

// --- The model ---

ExercisePickerListModel::ExercisePickerListModel(QObject* parent) : QAbstractListModel(parent) {}

void ExercisePickerListModel::setSections(const QList<PickerSection>& sections, const FavoriteOverrides& overrides)
{
    beginResetModel();
    m_sections = sections;
    m_overrides = overrides;
    m_rows.clear();
    for (int s = 0; s < m_sections.size(); ++s) {
        m_rows.append({s, -1});
        for (int i = 0; i < m_sections[s].items.size(); ++i)
            m_rows.append({s, i});
    }
    endResetModel();
}

std::optional<LibraryExercise> ExercisePickerListModel::exerciseAt(const QModelIndex& index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return std::nullopt;
    const Row r = m_rows[index.row()];
    if (r.item < 0)
        return std::nullopt;
    return m_sections[r.section].items[r.item];
}

int ExercisePickerListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ExercisePickerListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Row r = m_rows[index.row()];
    const PickerSection& section = m_sections[r.section];
    if (role == ExerciseRowRole::IsHeader)
        return r.item < 0;
    if (role == ExerciseRowRole::SectionKey)
        return section.key;
    if (r.item < 0)
        return role == Qt::DisplayRole || role == Qt::AccessibleTextRole ? QVariant(section.title) : QVariant();
    const LibraryExercise& e = section.items[r.item];
    switch (role) {
    case Qt::DisplayRole: return e.displayName();
    case Qt::AccessibleTextRole: return QString(e.displayName() + u", "_s + exerciseRowSubtitle(e));
    case ExerciseRowRole::Exercise: return QVariant::fromValue(e);
    case ExerciseRowRole::Starred: return isStarred(e, m_overrides);
    case ExerciseRowRole::Subtitle: return exerciseRowSubtitle(e);
    default: return {};
    }
}

Qt::ItemFlags ExercisePickerListModel::flags(const QModelIndex& index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    return m_rows[index.row()].item < 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// --- The list ---

ExercisePickerListV2::ExercisePickerListV2(Services& context, PickerListInputs inputs, QWidget* parent)
    : QWidget(parent), m_context(context), m_inputs(std::move(inputs))
{
    setObjectName(u"ExercisePickerListV2"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto* top = new QVBoxLayout;
    top->setContentsMargins(16, 0, 16, 0);
    top->setSpacing(8);
    if (m_inputs.showSearchField) {
        m_searchField = new QLineEdit(this);
        m_searchField->setObjectName(u"listSearch"_s);
        m_searchField->setPlaceholderText(localized(u"Caută exercițiu sau echipament"_s));
        m_searchField->setMinimumHeight(40);
        top->addWidget(m_searchField);
        connect(m_searchField, &QLineEdit::textChanged, this, [this](const QString& t) {
            m_search = t;
            refresh();
        });
        if (!m_inputs.personalOnly) {
            m_hideSwitch = new QCheckBox(localized(u"Ascunde nefolosite"_s), this);
            m_hideSwitch->setObjectName(u"hideUnused"_s);
            m_hideSwitch->setFont(Theme::font(TextStyle::Footnote));
            top->addWidget(m_hideSwitch);
            connect(m_hideSwitch, &QCheckBox::toggled, this, [this](bool on) {
                m_hideUnused = on;
                refresh();
            });
        }
    }
    m_warning = new QLabel(this);
    m_warning->setObjectName(u"personalWarning"_s);
    m_warning->setTextFormat(Qt::PlainText);
    m_warning->setWordWrap(true);
    m_warning->setStyleSheet(u"color: %1;"_s.arg(Color::ztlWarning().name()));
    m_warning->hide();
    top->addWidget(m_warning);
    layout->addLayout(top);

    m_model = new ExercisePickerListModel(this);
    m_delegate = new ExerciseRowV2(m_context.api, this);
    m_view = new QListView(this);
    m_view->setObjectName(u"exerciseList"_s);
    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setMouseTracking(true);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->setStyleSheet(u"QListView { background: %1; }"_s.arg(Color::ztlBackground().name()));
    auto* viewRow = new QHBoxLayout;
    viewRow->setContentsMargins(16, 0, 16, 0);
    viewRow->addWidget(m_view);
    layout->addLayout(viewRow, 1);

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
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            return;
        if (auto e = exerciseOf(index))
            emit added(*e);
    });
    connect(m_view, &QListView::customContextMenuRequested, this, &ExercisePickerListV2::showContextMenu);

    if (m_inputs.showsPersonalButton) {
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

    setExercises(m_inputs.exercises);
}

ExercisePickerListV2::~ExercisePickerListV2() = default;

void ExercisePickerListV2::setExercises(const QList<LibraryExercise>& exercises)
{
    m_inputs.exercises = exercises;
    m_haystacks.clear(); // built on the first search, not before the first paint
    refresh();
}

void ExercisePickerListV2::setExternalSearch(const QString& text)
{
    if (m_inputs.externalSearch == text)
        return;
    m_inputs.externalSearch = text;
    refresh();
}

void ExercisePickerListV2::refresh()
{
    const QString query = activeQuery(m_inputs.externalSearch, m_search);
    if (!query.isEmpty() && m_haystacks.size() != m_inputs.exercises.size()) {
        m_haystacks.reserve(m_inputs.exercises.size());
        for (const auto& e : m_inputs.exercises)
            m_haystacks.append(SearchHaystack::of(e));
    }
    m_model->setSections(visiblePickerSections(pickerSections(m_inputs.exercises, m_inputs.personalOnly, query,
                                                              m_favOverride, &m_haystacks),
                                               m_hideUnused),
                         m_favOverride);
}

void ExercisePickerListV2::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_context.images.prefetch(warmImageAddresses(m_inputs.exercises, m_context.api.baseURL()));
}

void ExercisePickerListV2::showError(const QString& text)
{
    Alerts::show(this, text, {}, {alertOKButton()});
}

void ExercisePickerListV2::toggleFavorite(const LibraryExercise& exercise)
{
    const bool now = !isStarred(exercise, m_favOverride);
    m_favOverride.insert(exercise.id, now);
    refresh();
    const qint64 id = exercise.id;
    m_context.api.request(Method::Post, u"exercise_favorite_toggle"_s, {},
                          QJsonObject{{u"exercise_id"_s, QString::number(id)}}, this,
                          [this, id](Result<QByteArray> r) {
                              std::optional<QString> error;
                              if (!r)
                                  error = r.error().errorDescription();
                              else
                                  error = changeReplyError(*r, false);
                              if (!error)
                                  return;
                              // The server kept its flag: the star goes back.
                              m_favOverride.insert(id, !m_favOverride.value(id));
                              refresh();
                              showError(*error);
                          });
}

void ExercisePickerListV2::startPersonalExercise()
{
    if (auto warning = personalExerciseWarning(m_inputs.exercises, activeQuery(m_inputs.externalSearch, m_search))) {
        m_personalWarning = warning;
        m_warning->setText(*warning);
        m_warning->show();
    }
    openForm(std::nullopt);
}

void ExercisePickerListV2::openForm(const std::optional<LibraryExercise>& exercise)
{
    auto* form = new CustomExerciseFormView(m_context, exercise, this);
    if (!exercise)
        form->setInitialMuscleGroup(m_inputs.groupCode);
    // A save reports a change, and so does every close, whatever closed the form.
    connect(form, &CustomExerciseFormView::saved, this, &ExercisePickerListV2::changed);
    connect(form, &CustomExerciseFormView::dismissed, this, [this, form] {
        form->deleteLater();
        emit changed();
    });
    m_sheet = form;
    form->open();
}

void ExercisePickerListV2::openPreview(const LibraryExercise& exercise)
{
    auto* preview = new ExercisePreviewView(m_context, exercise, this);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<ExercisePreviewView> guard(preview);
    PreviewActions actions;
    actions.isOwner = exercise.userId.has_value();
    actions.showsAddButton = true;
    actions.onAdd = [this, exercise] { emit added(exercise); };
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
    preview->open();
}

void ExercisePickerListV2::confirmDelete(const LibraryExercise& exercise)
{
    const QString title = StringsStore::text(u"Ștergi definitiv \"%@\"?"_s, {exercise.displayName()});
    Alerts::show(this, title, {},
                 {{localized(u"Șterge"_s), AlertButton::Role::Destructive},
                  {localized(u"Anulează"_s), AlertButton::Role::Cancel}},
                 [this, exercise](int button) {
                     if (button == 0)
                         deleteExercise(exercise);
                 });
}

void ExercisePickerListV2::deleteExercise(const LibraryExercise& exercise)
{
    m_context.api.request(Method::Post, u"custom_exercise_delete"_s, {}, QJsonObject{{u"id"_s, exercise.id}}, this,
                          [this](Result<QByteArray> r) {
                              std::optional<QString> error;
                              if (!r)
                                  error = r.error().errorDescription();
                              else
                                  error = changeReplyError(*r, true);
                              if (error)
                                  showError(*error);
                              // Reload either way: the holder shows what the server kept.
                              emit changed();
                          });
}

void ExercisePickerListV2::showContextMenu(const QPoint& pos)
{
    const auto e = m_model->exerciseAt(m_view->indexAt(pos));
    if (!e)
        return;
    QMenu menu(this);
    menu.setObjectName(u"exerciseRowMenu"_s);
    QAction* add = menu.addAction(Icons::icon(u"plus", Color::ztlText(), 18), localized(u"Adaugă"_s));
    QAction* details = menu.addAction(Icons::icon(u"info.circle", Color::ztlText(), 18), localized(u"Detalii"_s));
    QAction* chosen = menu.exec(m_view->viewport()->mapToGlobal(pos));
    if (chosen == add)
        emit added(*e);
    else if (chosen == details)
        openPreview(*e);
}

} // namespace ztl
