#include "exercises/exercise_picker_view.h"
#include "ui/accessible_parts.h"

#include "core/formatters.h"
#include "core/interface_language.h"
#include "core/muscle_codes.h"
#include "exercises/exercise_picker_parts.h"
#include "exercises/exercise_row.h"
#include "exercises/muscle_art.h"
#include "ui/icons.h"
#include "ui/sheets.h"
#include "ui/two_lines.h"

#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

// The library page: the favourite and recent strips, the own-exercises card and the muscle
// groups' grid, made a few at a time after the sheet's first frame.

using picker_parts::label;
using picker_parts::Tone;

namespace {

// A plain button whose face is the layout of labels inside it: a tile, or a chip with small corners.
QPushButton* cardButton(const QString& name, StyleRole role, QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    // Made after the sheet cleared its default buttons: none of a sheet's buttons is one.
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    Theme::setStyleRole(*b, role);
    readAsOneButton(*b);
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
            QLabel* heading = label(title, TextStyle::Subheadline, QFont::Bold, Tone::Primary, box);
            heading->setAccessibleName(spokenText(title));
            col->addWidget(heading);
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
                    // Read as the name and its group in plain text, not the tooltip's markup.
                    chip->setAccessibleName(e.displayName());
                    chip->setAccessibleDescription(muscle->text());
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
            grid->setAccessibleName(localized(u"Grupe musculare"_s));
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
                    // A narrow window makes the tile narrower than the name: it shrinks, then takes
                    // two lines, before it is elided. Every tile keeps room for two, so a row's
                    // tiles stay alike.
                    auto* name = new TwoLineLabel(card);
                    name->setFont(Theme::font(TextStyle::Subheadline, QFont::Bold));
                    name->setAlignment(Qt::AlignCenter);
                    name->setAttribute(Qt::WA_TransparentForMouseEvents);
                    name->setObjectName(u"groupName"_s);
                    name->setShrinkTo(0.7);
                    name->setWholeWords(true);
                    name->setMinimumHeight(2 * name->fontMetrics().lineSpacing());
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

} // namespace ztl
