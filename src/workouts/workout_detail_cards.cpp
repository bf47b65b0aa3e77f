#include "workouts/workout_detail_cards.h"

#include "api/api_client.h"
#include "api/strings_store.h"
#include "core/formatters.h"
#include "core/interface_language.h"
#include "ui/cached_image.h"
#include "ui/icons.h"
#include "ui/shared_views.h"
#include "ui/status_badge.h"
#include "ui/theme.h"
#include "workouts/workout_detail_logic.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

QLabel* iconLabel(const QString& symbol, const QColor& color, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(Icons::pixmap(symbol, color, size, parent->devicePixelRatioF()));
    label->setFixedSize(size, size);
    return label;
}

QLabel* wrappedLabel(const QString& text, TextStyle style, QWidget* parent, QFont::Weight weight = QFont::Normal)
{
    auto* label = plainTextLabel(text, style, parent, weight);
    label->setWordWrap(true);
    return label;
}

QLabel* secondaryLabel(const QString& text, TextStyle style, QWidget* parent)
{
    auto* label = wrappedLabel(text, style, parent);
    Theme::setStyleRole(*label, StyleRole::Secondary);
    return label;
}

// The 44-point thumbnail; a click asks for the photo.
class PhotoThumb : public QWidget {
public:
    PhotoThumb(const QUrl& thumb, std::function<void()> clicked, QWidget* parent)
        : QWidget(parent), m_clicked(std::move(clicked))
    {
        setObjectName(u"exerciseThumb"_s);
        setFixedSize(44, 44);
        setCursor(Qt::PointingHandCursor);
        auto* image = new CachedImage(thumb, ContentMode::Fill, nullptr, this);
        image->setPlaceholderColor(Color::ztlCard2());
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        image->setGeometry(rect());
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_clicked();
    }

private:
    std::function<void()> m_clicked;
};

} // namespace

DetailCard::DetailCard(QWidget* parent) : QFrame(parent)
{
    Theme::setStyleRole(*this, StyleRole::Card);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(8);
}

DetailHeaderCard::DetailHeaderCard(QWidget* parent) : DetailCard(parent)
{
    setObjectName(u"headerCard"_s);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* dates = new QVBoxLayout;
    dates->setSpacing(6);
    m_weekday = plainTextLabel(QString(), TextStyle::Headline, this, QFont::DemiBold);
    m_weekday->setObjectName(u"weekdayDate"_s);
    dates->addWidget(m_weekday);
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    m_date = plainTextLabel(QString(), TextStyle::Subheadline, this);
    m_date->setObjectName(u"date"_s);
    Theme::setStyleRole(*m_date, StyleRole::Secondary);
    m_time = plainTextLabel(QString(), TextStyle::Subheadline, this);
    m_time->setObjectName(u"time"_s);
    Theme::setStyleRole(*m_time, StyleRole::Secondary);
    line->addWidget(m_date);
    line->addWidget(m_time);
    line->addStretch(1);
    dates->addLayout(line);
    row->addLayout(dates, 1);
    m_badge = new StatusBadge(std::nullopt, this);
    m_badge->setObjectName(u"statusBadge"_s);
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
    column()->addLayout(row);
}

void DetailHeaderCard::setWorkout(const Workout& workout)
{
    m_weekday->setText(displayWeekdayDate(workout.workoutDate));
    m_date->setText(displayDate(workout.workoutDate));
    const auto time = headerTimeText(workout.workoutTime);
    m_time->setText(time.value_or(QString()));
    m_time->setVisible(time.has_value());
    m_badge->setStatus(workout.status);
}

DetailCaloriesCard::DetailCaloriesCard(QWidget* parent) : DetailCard(parent)
{
    setObjectName(u"caloriesCard"_s);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    m_flame = iconLabel(u"flame.fill"_s, Color::ztlWarning(), 22, this);
    row->addWidget(m_flame, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_figure = plainTextLabel(QString(), TextStyle::Headline, this, QFont::Bold);
    m_figure->setObjectName(u"kcalFigure"_s);
    texts->addWidget(m_figure);
    m_caption = secondaryLabel(QString(), TextStyle::Caption, this);
    m_caption->setObjectName(u"kcalCaption"_s);
    texts->addWidget(m_caption);
    row->addLayout(texts, 1);
    column()->addLayout(row);

    m_divider = new QFrame(this);
    m_divider->setObjectName(u"heartDivider"_s);
    m_divider->setFrameShape(QFrame::HLine);
    m_divider->setFixedHeight(1);
    Theme::setStyleRole(*m_divider, StyleRole::Card2);
    column()->addWidget(m_divider);
    m_heartRow = new QWidget(this);
    m_heartRow->setObjectName(u"heartRow"_s);
    auto* heart = new QHBoxLayout(m_heartRow);
    heart->setContentsMargins(0, 0, 0, 0);
    heart->setSpacing(10);
    m_heart = iconLabel(u"heart.fill"_s, Color::ztlDanger(), 22, m_heartRow);
    heart->addWidget(m_heart);
    m_heartText = plainTextLabel(QString(), TextStyle::Headline, m_heartRow, QFont::DemiBold);
    m_heartText->setObjectName(u"heartRate"_s);
    heart->addWidget(m_heartText, 1);
    column()->addWidget(m_heartRow);
}

void DetailCaloriesCard::setFigures(qint64 kcal, bool estimated, std::optional<qint64> heartRate)
{
    m_figure->setText((estimated ? u"≈ "_s : QString()) + QString::number(kcal) + u" kcal"_s);
    m_caption->setText(estimated ? localized(u"Calorii estimate — durata antrenamentului × greutatea ta (ca în Apple Health)."_s)
                                 : localized(u"Calorii măsurate de Apple Health pentru această sesiune."_s));
    m_divider->setVisible(heartRate.has_value());
    m_heartRow->setVisible(heartRate.has_value());
    if (heartRate)
        m_heartText->setText(StringsStore::text(u"Puls mediu: %lld bpm"_s, {*heartRate}));
}

DetailExerciseCard::DetailExerciseCard(int number, const WorkoutExercise& e, APIClient& api, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(u"exerciseCard_"_s + QString::number(e.id));
    Theme::setStyleRole(*this, StyleRole::Card);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    row->addWidget(new NumberBadge(number, this), 0, Qt::AlignTop);
    if (const auto thumb = api.mediaURL(e.imageURL, 240)) {
        const QUrl photo = api.absoluteURL(e.imageURL).value_or(*thumb);
        row->addWidget(new PhotoThumb(*thumb, [this, photo] { emit photoRequested(photo); }, this), 0, Qt::AlignTop);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    auto* name = wrappedLabel(e.name.value_or(localized(u"Exercițiu"_s)), TextStyle::Headline, this, QFont::DemiBold);
    name->setObjectName(u"exerciseName"_s);
    texts->addWidget(name);
    auto* target = secondaryLabel(exerciseTargetLine(e), TextStyle::Subheadline, this);
    target->setObjectName(u"targetLine"_s);
    texts->addWidget(target);
    QStringList chips;
    if (e.muscleGroup && !e.muscleGroup->isEmpty())
        chips.append(muscleGroupName(e.muscleGroup));
    if (e.typeName && !e.typeName->isEmpty())
        chips.append(*e.typeName);
    texts->addWidget(new ChipRow(chips, this));
    if (e.instructions && !e.instructions->isEmpty()) {
        auto* instructions = secondaryLabel(*e.instructions, TextStyle::Footnote, this);
        instructions->setObjectName(u"instructions"_s);
        instructions->setContentsMargins(0, 2, 0, 0);
        texts->addWidget(instructions);
    }
    if (e.notes && !e.notes->isEmpty()) {
        auto* notes = secondaryLabel(u"📌 "_s + *e.notes, TextStyle::Footnote, this);
        notes->setObjectName(u"exerciseNotes"_s);
        texts->addWidget(notes);
    }
    row->addLayout(texts, 1);
}

NumberBadge::NumberBadge(int number, QWidget* parent) : QWidget(parent), m_text(QString::number(number))
{
    setObjectName(u"exerciseNumber"_s);
    setFixedSize(30, 30);
}

void NumberBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = Color::ztlAccent();
    fill.setAlphaF(0.12);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(rect());
    p.setPen(Color::ztlInfo());
    p.setFont(Theme::font(TextStyle::Subheadline, QFont::Bold));
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

ChipRow::ChipRow(QStringList texts, QWidget* parent) : QWidget(parent), m_texts(std::move(texts))
{
    setObjectName(u"chips"_s);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

namespace {

Capsule chipCapsule(const QString& text)
{
    return Capsule{text, Theme::font(TextStyle::Caption2), Color::ztlText(), Color::ztlCard2(), 8, 3};
}

} // namespace

QSize ChipRow::sizeHint() const
{
    if (m_texts.isEmpty())
        return {0, 0};
    qreal width = 0;
    qreal height = 0;
    for (const QString& text : m_texts) {
        const QSizeF size = chipCapsule(text).size();
        width += size.width() + 6;
        height = std::max(height, size.height());
    }
    return {int(std::ceil(width - 6)), int(std::ceil(height))};
}

void ChipRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    qreal x = 0;
    for (const QString& text : m_texts) {
        const Capsule chip = chipCapsule(text);
        chip.paint(p, QPointF(x, 0));
        x += chip.size().width() + 6;
    }
}

} // namespace ztl
