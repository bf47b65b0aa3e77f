#include "exercises/exercise_picker_view.h"

#include "services/services.h"
#include "core/formatters.h"
#include "core/interface_language.h"
#include "core/muscle_codes.h"
#include "exercises/custom_exercise_form_view.h"
#include "exercises/exercise_picker_list.h"
#include "exercises/exercise_row.h"
#include "exercises/muscle_art.h"
#include "ui/sheets.h"
#include "ui/icons.h"
#include "ui/shared_views.h"
#include "ui/theme.h"
#include "ui/two_lines.h"

#include <QElapsedTimer>
#include <QGridLayout>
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

namespace {

// Text labels in the primary or the secondary text colour of the theme.
enum class Tone { Primary, Secondary };

QLabel* label(const QString& text, TextStyle style, QFont::Weight weight, Tone tone, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setFont(Theme::font(style, weight));
    if (tone == Tone::Secondary)
        Theme::setStyleRole(*l, StyleRole::Secondary);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

// A plain button whose face is the layout of labels inside it: a tile, or a chip with small corners.
QPushButton* cardButton(const QString& name, StyleRole role, QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    // Made after the sheet cleared its default buttons: none of a sheet's buttons is one.
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    Theme::setStyleRole(*b, role);
    return b;
}

// A strip of chips is one Tab stop, so that Tab does not walk every favourite: it enters at the
// chip last focused (the first at the start), and Left, Right, Home and End move along the strip.
class ChipRow final : public QObject {
public:
    explicit ChipRow(QScrollArea& scroll) : QObject(&scroll), m_scroll(scroll) {}

    void add(QPushButton* chip)
    {
        chip->installEventFilter(this);
        m_chips.append(chip);
        chip->setFocusPolicy(m_chips.size() == 1 ? Qt::StrongFocus : Qt::ClickFocus);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto index = m_chips.indexOf(static_cast<QPushButton*>(watched));
        if (index < 0)
            return false;
        if (event->type() == QEvent::FocusIn) {
            makeStop(index);
            m_scroll.ensureWidgetVisible(m_chips[index], 8, 0);
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        qsizetype to = index;
        switch (key->key()) {
        case Qt::Key_Left: to = index - 1; break;
        case Qt::Key_Right: to = index + 1; break;
        case Qt::Key_Home: to = 0; break;
        case Qt::Key_End: to = m_chips.size() - 1; break;
        default: return false;
        }
        if (to >= 0 && to < m_chips.size())
            m_chips[to]->setFocus(Qt::TabFocusReason);
        return true;
    }

private:
    void makeStop(qsizetype index)
    {
        for (qsizetype i = 0; i < m_chips.size(); ++i)
            m_chips[i]->setFocusPolicy(i == index ? Qt::StrongFocus : Qt::ClickFocus);
    }

    QScrollArea& m_scroll;
    QList<QPushButton*> m_chips;
};

} // namespace

bool ExercisePickerViewV2::groupOrderLess(const QString& a, const QString& b, const QStringList& order)
{
    return ztl::groupOrderLess(a, b, order);
}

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
    m_nav->addWidget(buildRoot());
    m_libraryTimer = new QTimer(this);
    m_libraryTimer->setSingleShot(true);
    m_libraryTimer->setInterval(0);
    connect(m_libraryTimer, &QTimer::timeout, this, &ExercisePickerViewV2::runLibraryJobs);
    rebuildLibrary();
    refreshContent();
    clearDefaultButtons(this);
    // Typing goes to the search from the first key.
    m_search->setFocus(Qt::OtherFocusReason);
}

ExercisePickerViewV2::~ExercisePickerViewV2() = default;

QSize ExercisePickerViewV2::sizeHint() const
{
    return {460, 780};
}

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
    title->setAlignment(Qt::AlignCenter);
    titleRow->addWidget(close);
    titleRow->addWidget(title, 1);
    titleRow->addSpacing(42);
    column->addLayout(titleRow);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // Tab switch.
    auto* tabs = new QWidget(root);
    tabs->setObjectName(u"pickerTabs"_s);
    tabs->setAttribute(Qt::WA_StyledBackground);
    Theme::setStyleRole(*tabs, StyleRole::Segments);
    auto* tabsLayout = new QHBoxLayout(tabs);
    tabsLayout->setContentsMargins(4, 4, 4, 4);
    tabsLayout->setSpacing(4);
    m_tabLibrary = new QPushButton(localized(u"Bibliotecă"_s), tabs);
    m_tabLibrary->setObjectName(u"tabLibrary"_s);
    m_tabMine = new QPushButton(localized(u"Exercițiile mele"_s), tabs);
    m_tabMine->setObjectName(u"tabMine"_s);
    for (auto* b : {m_tabLibrary, m_tabMine}) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setMinimumHeight(40);
        Theme::setStyleRole(*b, StyleRole::Segment);
        tabsLayout->addWidget(b, 1);
    }
    m_tabLibrary->setChecked(true);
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
    m_search->setFixedHeight(46);
    m_search->addAction(Icons::icon(u"magnifyingglass", ThemeColor::TextSecondary, 18), QLineEdit::LeadingPosition);
    Theme::setStyleRole(*m_search, StyleRole::Search);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_searchText = text;
        refreshContent();
    });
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

ExercisePickerListV2* ExercisePickerViewV2::makeList(const QList<LibraryExercise>& exercises, const QString& title,
                                                     const std::optional<QString>& code, bool personalOnly, bool pushed)
{
    PickerListInputs in;
    in.exercises = exercises;
    in.groupTitle = title;
    in.groupCode = code;
    in.personalOnly = personalOnly;
    in.externalSearch = m_searchText;
    in.showsPersonalButton = pushed && !personalOnly;
    in.showSearchField = pushed;
    auto* list = new ExercisePickerListV2(m_context, std::move(in));
    // A pushed list goes with "Înapoi"; a delete confirmed in it still reports here.
    list->setOpener({this, [this] { emit changed(); }});
    connect(list, &ExercisePickerListV2::added, this, &ExercisePickerViewV2::pick);
    connect(list, &ExercisePickerListV2::changed, this, &ExercisePickerViewV2::changed);
    return list;
}

void ExercisePickerViewV2::rebuildLibrary()
{
    m_libraryJobs.clear();
    m_libraryTimer->stop();
    while (auto* item = m_libraryColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Even the sections' frames wait for the first frame; their chips and cards follow a few
    // at a time (see runLibraryJobs).
    m_libraryJobs.append([this]() -> QWidget* {
        const auto favorites = pickerFavoriteStrip(m_visible);
        const auto recents = pickerRecentStrip(m_visible, favorites);
        const auto groups = pickerLibraryGroups(m_visible);
        // Reading order: the title row, the tabs, the search, then the library from top to bottom;
        // the chips and cards take their places as they are made.
        m_libraryOrder = {m_close, m_tabLibrary, m_tabMine, m_search};
        m_libraryOrder.resize(m_libraryOrder.size() + favorites.size() + recents.size() + 1 + groups.size());
        qsizetype slot = 4;

        const auto strip = [this, &slot](const QString& title, const QList<LibraryExercise>& items, const QString& name) {
            auto* box = new QWidget(m_library);
            box->setObjectName(name);
            auto* col = new QVBoxLayout(box);
            col->setContentsMargins(0, 0, 0, 0);
            col->setSpacing(8);
            col->addWidget(label(title, TextStyle::Subheadline, QFont::Bold, Tone::Primary, box));
            auto* scroll = new QScrollArea(box);
            scroll->setFocusPolicy(Qt::NoFocus);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            scroll->setWidgetResizable(true);
            auto* chips = new QWidget;
            chips->setAutoFillBackground(true);
            auto* row = new QHBoxLayout(chips);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(8);
            row->addStretch(1);
            scroll->setWidget(chips);
            scroll->setFixedHeight(0);
            col->addWidget(scroll);
            m_libraryColumn->addWidget(box);
            auto* keys = new ChipRow(*scroll);
            for (const auto& e : items) {
                m_libraryJobs.append([this, e, chips, row, scroll, keys, at = slot++]() -> QWidget* {
                    auto* chip = cardButton(u"chip_%1"_s.arg(e.id), StyleRole::Chip, chips);
                    auto* face = new QVBoxLayout(chip);
                    face->setContentsMargins(12, 8, 12, 8);
                    face->setSpacing(2);
                    auto* name = label(QString(), TextStyle::Subheadline, QFont::DemiBold, Tone::Primary, chip);
                    auto* muscle = label(muscleGroupName(e.muscleGroup), TextStyle::Caption2, QFont::Normal,
                                         Tone::Secondary, chip);
                    // Two lines before the name is cut, the whole of it in the tooltip.
                    name->setText(ExerciseRowV2::nameLines(e.displayName(), name->font(), 176, 0).join(u'\n'));
                    chip->setToolTip(u"<p>"_s + e.displayName().toHtmlEscaped() + u"</p>"_s);
                    face->addWidget(name);
                    face->addWidget(muscle);
                    chip->setMaximumWidth(200);
                    chip->setMinimumSize(chip->layout()->sizeHint());
                    scroll->setFixedHeight(std::max(scroll->height(), chip->minimumHeight() + 2));
                    row->insertWidget(row->count() - 1, chip);
                    keys->add(chip);
                    m_libraryOrder[at] = chip;
                    connect(chip, &QPushButton::clicked, this, [this, e] { pick(e); });
                    return chip;
                });
            }
        };
        if (!favorites.isEmpty())
            strip(localized(u"★ Favorite"_s), favorites, u"favoriteStrip"_s);
        if (!recents.isEmpty())
            strip(localized(u"Recente"_s), recents, u"recentStrip"_s);
        showSections();
        // The card and the grid's frame in a turn of their own, after the strips' chips.
        m_libraryJobs.append([this, groups, slot]() mutable -> QWidget* {
            // The own-exercises card.
            auto* mine = cardButton(u"myExercisesCard"_s, StyleRole::Tile, m_library);
            auto* mineRow = new QHBoxLayout(mine);
            mineRow->setContentsMargins(14, 14, 14, 14);
            mineRow->setSpacing(14);
            auto* tile = new QLabel(mine);
            tile->setFixedSize(48, 48);
            tile->setAlignment(Qt::AlignCenter);
            tile->setAttribute(Qt::WA_TransparentForMouseEvents);
            Theme::setStyleRole(*tile, StyleRole::IconTile);
            tile->setPixmap(Icons::pixmap(u"dumbbell.fill", QColor(Qt::white), 24, devicePixelRatioF()));
            auto* texts = new QVBoxLayout;
            texts->setSpacing(3);
            texts->addWidget(label(localized(u"Exercițiile mele"_s), TextStyle::Title3, QFont::Bold, Tone::Primary, mine));
            texts->addWidget(label(localized(u"Exercițiile tale personale"_s), TextStyle::Subheadline, QFont::Normal,
                                   Tone::Secondary, mine));
            auto* chevron = new QLabel(mine);
            chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
            chevron->setPixmap(Icons::pixmap(u"chevron.right", Color::ztlTextSecondary(), 16, devicePixelRatioF()));
            mineRow->addWidget(tile);
            mineRow->addLayout(texts);
            mineRow->addStretch(1);
            mineRow->addWidget(chevron);
            mine->setMinimumHeight(48 + 28);
            m_libraryColumn->addWidget(mine);
            m_libraryOrder[slot++] = mine;
            connect(mine, &QPushButton::clicked, this, [this] { pushGroup(std::nullopt); });

            // The group grid.
            auto* grid = new QWidget(m_library);
            grid->setObjectName(u"groupGrid"_s);
            auto* gridLayout = new QGridLayout(grid);
            gridLayout->setContentsMargins(0, 0, 0, 0);
            gridLayout->setSpacing(12);
            for (qsizetype i = 0; i < groups.size(); ++i) {
                m_libraryJobs.append([this, group = groups[i], i, grid, gridLayout, at = slot++]() -> QWidget* {
                    const auto& [code, count] = group;
                    auto* card = cardButton(u"groupCard_%1"_s.arg(code), StyleRole::Tile, grid);
                    auto* face = new QVBoxLayout(card);
                    face->setContentsMargins(4, 10, 4, 10);
                    face->setSpacing(6);
                    auto* picture = new QLabel(card);
                    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
                    picture->setAlignment(Qt::AlignCenter);
                    picture->setFixedHeight(88);
                    Theme::setStyleRole(*picture, StyleRole::ArtFrame);
                    const QString icon = muscleIconName(code);
                    if (MuscleArt::has(icon))
                        picture->setPixmap(MuscleArt::pixmap(icon, QSize(80, 80), devicePixelRatioF()));
                    else
                        picture->setPixmap(Icons::pixmap(u"dumbbell.fill", Color::ztlTextSecondary(), 30, devicePixelRatioF()));
                    // Elided at the tile's own width, which a narrow window makes smaller than the name.
                    auto* name = new TwoLineLabel(card);
                    name->setFont(Theme::font(TextStyle::Subheadline, QFont::Bold));
                    name->setAlignment(Qt::AlignCenter);
                    name->setAttribute(Qt::WA_TransparentForMouseEvents);
                    name->setSingleLine(true);
                    name->setFullText(muscleGroupName(code));
                    auto* countLabel = label(pickerCountText(count), TextStyle::Caption, QFont::Normal, Tone::Secondary, card);
                    countLabel->setObjectName(u"groupCount"_s);
                    countLabel->setAlignment(Qt::AlignCenter);
                    face->addWidget(picture);
                    face->addWidget(name);
                    face->addWidget(countLabel);
                    card->setMinimumHeight(face->sizeHint().height());
                    card->setMinimumWidth(10);
                    card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
                    gridLayout->addWidget(card, int(i / 4), int(i % 4));
                    m_libraryOrder[at] = card;
                    const QString c = code;
                    connect(card, &QPushButton::clicked, this, [this, c] { pushGroup(c); });
                    return card;
                });
            }
            for (int c = 0; c < 4; ++c)
                gridLayout->setColumnStretch(c, 1);
            m_libraryColumn->addWidget(grid);
            m_libraryColumn->addStretch(1);
            showSections();
            return nullptr;
        });
        return nullptr;
    });
    // The first frame does not wait for them.
    m_libraryTimer->start();
}

void ExercisePickerViewV2::showSections()
{
    // Shown now, so that the chips and cards to come show (and are polished) as they are made.
    for (int i = 0; m_library->isVisible() && i < m_libraryColumn->count(); ++i) {
        if (QWidget* section = m_libraryColumn->itemAt(i)->widget())
            section->show();
    }
}

void ExercisePickerViewV2::runLibraryJobs()
{
    // Each widget made costs its style sheet's polish: a large library's strips and cards are
    // made over several turns of the event loop, so that none of them holds it for a frame.
    // Within 3 ms, so that a job that runs over and the paint of what was made still fit a frame.
    QElapsedTimer spent;
    spent.start();
    while (!m_libraryJobs.isEmpty() && spent.nsecsElapsed() < 3'000'000) {
        const std::function<QWidget*()> job = m_libraryJobs.takeFirst();
        QWidget* made = job();
        // Polished now, inside this turn's share, not all together when the layout shows them.
        if (made && made->parentWidget()->isVisible())
            made->show();
    }
    if (!m_libraryJobs.isEmpty()) {
        m_libraryTimer->start();
        return;
    }
    // Rebuilt cards would come last in the chain, after the bottom button.
    for (qsizetype i = 1; i < m_libraryOrder.size(); ++i)
        QWidget::setTabOrder(m_libraryOrder[i - 1], m_libraryOrder[i]);
    clearDefaultButtons(this);
}

bool ExercisePickerViewV2::libraryComplete() const
{
    return m_libraryJobs.isEmpty();
}

void ExercisePickerViewV2::setTab(SocialTab tab)
{
    m_tab = tab;
    (tab == SocialTab::Biblioteca ? m_tabLibrary : m_tabMine)->setChecked(true);
    refreshContent();
}

void ExercisePickerViewV2::refreshContent()
{
    for (ExercisePickerListV2* list : {m_results, m_mine}) {
        if (list)
            list->setExternalSearch(m_searchText);
    }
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
    if (m_tab == SocialTab::Biblioteca && pickerSearchActive(m_searchText))
        shown(m_results, false);
    else if (m_tab == SocialTab::Mine)
        shown(m_mine, true);
    else
        m_content->setCurrentIndex(0);
}

ExercisePickerListV2* ExercisePickerViewV2::shownList() const
{
    if (m_pushed && m_nav->currentWidget() != m_nav->widget(0))
        return m_pushed;
    return qobject_cast<ExercisePickerListV2*>(m_content->currentWidget());
}

void ExercisePickerViewV2::pushGroup(const std::optional<QString>& code)
{
    popList();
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
    bar->addSpacing(back->sizeHint().width());
    col->addLayout(bar);
    m_pushed = code ? makeList(pickerGroupExercises(m_visible, *code), title, code, false, true)
                    : makeList(pickerPersonalExercises(m_visible), title, std::nullopt, true, true);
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
    while (m_nav->count() > 1) {
        QWidget* page = m_nav->widget(m_nav->count() - 1);
        m_nav->removeWidget(page);
        page->deleteLater();
    }
    const bool wasPushed = !m_pushed.isNull();
    m_pushed = nullptr;
    m_nav->setCurrentIndex(0);
    if (wasPushed)
        m_search->setFocus(Qt::OtherFocusReason);
}

void ExercisePickerViewV2::setExercises(const QList<LibraryExercise>& exercises)
{
    m_exercises = exercises;
    m_visible = pickerVisibleExercises(m_exercises);
    rebuildLibrary();
    if (m_results)
        m_results->setExercises(m_visible);
    if (m_mine)
        m_mine->setExercises(pickerPersonalExercises(m_visible));
    if (m_pushed) {
        m_pushed->setExercises(m_pushedPersonal ? pickerPersonalExercises(m_visible)
                                                : pickerGroupExercises(m_visible, m_pushedCode.value_or(QString())));
    }
}

void ExercisePickerViewV2::pick(const LibraryExercise& exercise)
{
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
        form->deleteLater();
        emit changed();
    });
    m_form = form;
    presentSheet(this, form);
}

} // namespace ztl
