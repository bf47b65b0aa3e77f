/*
 * Builds one exercise's page as a modal dialog: a title bar above a scrolling column of photo,
 * name, muscle chip, description card and buttons. The constructor makes everything but the
 * buttons once, from the exercise held in m_exercise. The buttons live in m_buttons, and
 * rebuildButtons throws them away and makes them again, first at the end of the constructor and
 * then at each setActions. Their clicks use the callbacks in m_actions, and accept and reject both
 * end in done, which emits dismissed.
 */
#include "exercises/exercise_preview_view.h"

#include "api/api_client.h"
#include "services/services.h"
#include "core/formatters.h"
#include "core/interface_language.h"
#include "ui/sheets.h"
#include "ui/cached_image.h"
#include "ui/icons.h"
#include "ui/shared_views.h"
#include "ui/theme.h"
#include "ui/two_lines.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

// The muscle chip: a capsule of the accent colour, faint, painted with the colour of the
// appearance shown; the text in the info colour of the style sheet.
class CapsuleLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // The capsule is filled first so that it lies under the text. The painter must end before
    // QLabel::paintEvent opens its own, since a widget takes one painter at a time. The radius is
    // half the height in whole pixels: 12 for a chip 25 high.
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = Color::ztlAccent();
        fill.setAlphaF(0.12f);
        const qreal radius = height() / 2;
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), radius, radius);
        p.end();
        QLabel::paintEvent(event);
    }
};

// Absent and blank values are passed over alike: with "  " and then " Lift ", the first trims to
// nothing and the second comes back as "Lift". The pointers spare copies of the optionals, which
// must outlive the call.
std::optional<QString> firstFilled(std::initializer_list<const std::optional<QString>*> candidates)
{
    for (const auto* c : candidates) {
        if (!*c)
            continue;
        const QString t = (*c)->trimmed();
        if (!t.isEmpty())
            return t;
    }
    return std::nullopt;
}

QWidget* placeholder(QWidget* parent, int symbolSize)
{
    auto* box = new QLabel(parent);
    box->setAlignment(Qt::AlignCenter);
    Theme::setStyleRole(*box, StyleRole::PhotoFrame);
    QColor tertiary = Color::ztlTextSecondary();
    tertiary.setAlphaF(0.6f);
    box->setPixmap(Icons::pixmap(u"dumbbell.fill", tertiary, symbolSize, box->devicePixelRatioF()));
    return box;
}

QPushButton* button(const QString& text, const QString& symbol, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(localized(text), parent);
    b->setObjectName(name);
    if (!symbol.isEmpty())
        b->setIcon(Icons::icon(symbol, ThemeColor::Accent, 18));
    b->setMinimumHeight(40);
    return b;
}

} // namespace

std::optional<QString> previewDescriptionText(const LibraryExercise& e, const QString& languageCode)
{
    // Just the exact code "en" reads the English fields. When both are absent or blank the
    // function falls through, so the other fields still fill the card.
    if (languageCode == u"en"_s) {
        if (auto t = firstFilled({&e.descriptionEn, &e.instructionsEn}))
            return t;
    }
    return firstFilled({&e.description, &e.instructions});
}

QString previewDescriptionHeading(const LibraryExercise& e)
{
    return e.description && !e.description->isEmpty() ? localized(u"Descriere"_s) : localized(u"Instrucțiuni"_s);
}

ExercisePreviewView::ExercisePreviewView(Services& context, LibraryExercise exercise, QWidget* parent)
    : QDialog(parent), m_context(context), m_exercise(std::move(exercise))
{
    setObjectName(u"ExercisePreviewView"_s);
    setWindowTitle(localized(u"Previzualizare"_s));
    // Said as it opens: Orca reads none of a dialog's labels of fewer than three words.
    setAccessibleName(windowTitle() + u", "_s + m_exercise.displayName());
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Color::ztlBackground());
    setPalette(pal);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Title bar: "Închide" in the cancellation place, the title centred.
    auto* bar = new QWidget(this);
    m_bar = bar;
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(12, 8, 12, 8);
    auto* close = new QPushButton(localized(u"Închide"_s), bar);
    close->setObjectName(u"previewCloseBar"_s);
    // Told apart from the close button under the actions.
    close->setAccessibleName(localized(u"Închide previzualizarea"_s));
    close->setFlat(true);
    Theme::setStyleRole(*close, StyleRole::Plain);
    auto* title = new QLabel(localized(u"Previzualizare"_s), bar);
    title->setFont(Theme::font(TextStyle::Headline));
    title->setAlignment(Qt::AlignCenter);
    barLayout->addWidget(close);
    barLayout->addWidget(title, 1);
    // Empty space as wide as the close button balances it, so the title centres on the bar and not
    // on what the button leaves.
    barLayout->addSpacing(close->sizeHint().width());
    outer->addWidget(bar);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* scroll = columnScroll(this);
    m_scroll = scroll;
    scroll->setObjectName(u"previewScroll"_s);
    outer->addWidget(scroll, 1);
    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // it.
    auto* content = new QWidget;
    content->setAutoFillBackground(true);
    content->setPalette(pal);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    scroll->setWidget(content);

    // Photo area.
    const auto url = m_context.api.absoluteURL(m_exercise.imageURL);
    // Points at either widget, so name, height and place in the column are set once for both.
    // Without a URL the dumbbell stands alone; with one it serves as the image's placeholder.
    QWidget* photo = nullptr;
    if (url) {
        auto* image = new CachedImage(m_context.images, url, ContentMode::Fill, placeholder(nullptr, 40), content);
        image->setPlaceholderColor(Color::ztlCard2());
        photo = image;
    } else {
        photo = placeholder(content, 40);
    }
    photo->setObjectName(u"previewPhoto"_s);
    photo->setFixedHeight(220);
    column->addWidget(photo);

    // A long name wraps onto a second line and is elided there, never widening the page.
    auto* name = new TwoLineLabel(content);
    name->setObjectName(u"previewName"_s);
    name->setFont(Theme::font(TextStyle::Title2, QFont::Bold));
    name->setFullText(m_exercise.displayName());
    column->addWidget(name);

    // The chip is always there, an empty capsule without a muscle group.
    auto* chipRow = new QHBoxLayout;
    auto* chip = new CapsuleLabel(muscleGroupName(m_exercise.muscleGroup), content);
    chip->setObjectName(u"previewMuscle"_s);
    chip->setTextFormat(Qt::PlainText);
    chip->setFont(Theme::font(TextStyle::Caption, QFont::DemiBold));
    // Measured after setFont, since the height follows the font. A font 17 high gives a chip 25
    // high and at least 25 wide, so an empty one is still round.
    const int chipHeight = QFontMetrics(chip->font()).height() + 8;
    chip->setFixedHeight(chipHeight);
    chip->setMinimumWidth(chipHeight);
    chip->setContentsMargins(10, 0, 10, 0);
    Theme::setStyleRole(*chip, StyleRole::Info);
    chipRow->addWidget(chip);
    chipRow->addStretch(1);
    column->addLayout(chipRow);

    if (const auto text = previewDescriptionText(m_exercise, StringsStore::languageCode())) {
        auto* card = new QWidget(content);
        card->setObjectName(u"previewDescriptionCard"_s);
        card->setAttribute(Qt::WA_StyledBackground);
        Theme::setStyleRole(*card, StyleRole::Card);
        auto* cardLayout = new QVBoxLayout(card);
        cardLayout->setContentsMargins(14, 14, 14, 14);
        cardLayout->setSpacing(6);
        auto* heading = new QLabel(previewDescriptionHeading(m_exercise), card);
        heading->setObjectName(u"previewDescriptionHeading"_s);
        heading->setFont(Theme::font(TextStyle::Subheadline, QFont::DemiBold));
        Theme::setStyleRole(*heading, StyleRole::Secondary);
        auto* body = new QLabel(*text, card);
        body->setObjectName(u"previewDescription"_s);
        body->setTextFormat(Qt::PlainText);
        body->setWordWrap(true);
        body->setFont(Theme::font(TextStyle::Subheadline));
        cardLayout->addWidget(heading);
        cardLayout->addWidget(body);
        column->addWidget(card);
    }

    // The layout must join the column before rebuildButtons runs: the buttons take their parent
    // from m_buttons->parentWidget(), which is the content widget once the layout hangs from the
    // column.
    m_buttons = new QVBoxLayout;
    m_buttons->setSpacing(10);
    column->addLayout(m_buttons);
    column->addStretch(1);
    rebuildButtons();
}

QSize ExercisePreviewView::sizeHint() const
{
    // The whole page at once where the window has room; it scrolls inside a smaller window.
    const int whole = m_bar->sizeHint().height() + m_scroll->widget()->sizeHint().height();
    // A bar of 50 and a page of 600 give 650; with a page of 400 the sum of 450 is raised to 560.
    return {460, std::max(560, whole)};
}

void ExercisePreviewView::setActions(PreviewActions actions)
{
    m_actions = std::move(actions);
    rebuildButtons();
}

void ExercisePreviewView::rebuildButtons()
{
    // Deleting a layout item does not delete its widget, so both are deleted here. The edit and
    // delete row is a layout inside this one and is emptied first; one level of nesting is
    // handled, which is as deep as this method builds. The old buttons go at once, so no pointer
    // to one may be kept across a call.
    while (auto* item = m_buttons->takeAt(0)) {
        if (auto* layout = item->layout()) {
            while (auto* inner = layout->takeAt(0)) {
                delete inner->widget();
                delete inner;
            }
        }
        delete item->widget();
        delete item;
    }
    QWidget* host = m_buttons->parentWidget();
    if (m_actions.showsAddButton) {
        auto* add = button(u"Adaugă exercițiul"_s, u"plus"_s, u"previewAdd"_s, host);
        add->setIcon(Icons::icon(u"plus", QColor(Qt::white), 18));
        add->setFont(Theme::font(TextStyle::Headline));
        Theme::setStyleRole(*add, StyleRole::Prominent);
        m_buttons->addWidget(add);
        // The callback runs while the page is still open, then accept closes it, even when no
        // onAdd is set. m_actions is read at the click, not copied into the lambda.
        connect(add, &QPushButton::clicked, this, [this] {
            if (m_actions.onAdd)
                m_actions.onAdd();
            accept();
        });
    }
    if (m_actions.isOwner && (m_actions.onEdit || m_actions.onDelete)) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        if (m_actions.onEdit) {
            auto* edit = button(u"Editează"_s, u"pencil"_s, u"previewEdit"_s, host);
            row->addWidget(edit);
            // Needs no null check: the button is made only when its callback is set, and
            // setActions replaces callbacks and buttons together. Unlike adding, the edit and
            // delete clicks do not close the page themselves.
            connect(edit, &QPushButton::clicked, this, [this] { m_actions.onEdit(); });
        }
        if (m_actions.onDelete) {
            auto* del = button(u"Șterge"_s, u"trash"_s, u"previewDelete"_s, host);
            del->setIcon(Icons::icon(u"trash", ThemeColor::Danger, 18));
            Theme::setStyleRole(*del, StyleRole::Destructive);
            row->addWidget(del);
            connect(del, &QPushButton::clicked, this, [this] { m_actions.onDelete(); });
        }
        m_buttons->addLayout(row);
    }
    auto* close = button(u"Închide"_s, {}, u"previewClose"_s, host);
    m_buttons->addWidget(close);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Push buttons in a dialog are auto-default when made, so this follows the last of them and is
    // repeated at every rebuild.
    clearDefaultButtons(this);
}

// accept, reject, Escape and the window's own close button all come through here. The base call
// goes first, so the dialog is hidden and its finished signal sent before dismissed goes out.
void ExercisePreviewView::done(int result)
{
    QDialog::done(result);
    emit dismissed();
}

} // namespace ztl
