/*
 * Builds the running workout's column by handing the base class a set of callbacks, which make the
 * corner button and footer of an exercise card, the delete action of a set and the footer of the
 * column. Adding or removing a set goes straight to the controller, while picking an exercise,
 * sharing and removing an exercise leave as signals for the owner to handle. The footer's look
 * follows the controller's state and is refreshed both when the footer is made and on every
 * render. Widgets made by the callbacks belong to the parents passed in, so the view keeps guarded
 * pointers that turn null when those widgets are destroyed.
 */
#include "free_workout/free_active_view.h"

#include "core/interface_language.h"
#include "session/set_store.h"
#include "free_workout/free_workout_controller.h"
#include "services/services.h"
#include "session/session_views.h"
#include "ui/accessible_parts.h"
#include "ui/busy_indicator.h"
#include "ui/focus_ring.h"
#include "ui/icons.h"
#include "ui/sheets.h"
#include "ui/theme.h"

#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

// The add-exercise button: accent at 10 % with a dashed accent edge at 50 %.
class DashedButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    // Paints the whole button without the base implementation, so the label, icon and focus ring
    // all have to be drawn here.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = Color::ztlAccent(), edge = Color::ztlAccent();
        fill.setAlphaF(0.10f);
        edge.setAlphaF(0.50f);
        QPen pen(edge, 1.5, Qt::DashLine);
        p.setPen(pen);
        p.setBrush(fill);
        // The 1 px inset keeps the outer half of the 1.5 px pen, 0.75 px, inside the widget
        // instead of being clipped.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
        const QColor info = Color::ztlInfo();
        p.setPen(info);
        p.setFont(font());
        const QString label = text();
        // The 26 px are a 20 px icon and a 6 px gap, centred together with the text. With a width
        // of 300 and a label of 124, the box is 150 wide and starts at 75, and the text starts at
        // 101. The space stays reserved when there is no icon.
        const int w = fontMetrics().horizontalAdvance(label) + 26;
        const QRect box((width() - w) / 2, 0, w, height());
        if (!icon().isNull())
            icon().paint(&p, QRect(box.left(), (height() - 20) / 2, 20, 20));
        p.drawText(box.adjusted(26, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, label);
        paintFocusRingIfFocused(p, *this, rect(), 14);
    }
};


} // namespace

FreeActiveView::FreeActiveView(Services& services, FreeWorkoutController& controller, QWidget* parent)
    : SessionColumn(services.api, controller.sets(), parent), m_controller(controller)
{
    setObjectName(u"FreeActiveView"_s);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Hooks hooks;
    hooks.cardCorner = [this](const SessionExercise& ex, QWidget* parent) -> QWidget* {
        auto* options = new QToolButton(parent);
        ringWhenFocused(*options, 8);
        options->setObjectName(u"exerciseOptions"_s);
        options->setIcon(Icons::icon(u"ellipsis", ThemeColor::TextSecondary, 20));
        // The same button on every card: its exercise tells them apart.
        const QString exercise = ex.name.value_or(QString()).trimmed();
        options->setAccessibleName(localized(u"Opțiuni exercițiu"_s) + (exercise.isEmpty() ? QString() : u", "_s + exercise));
        describeAsMenuButton(*options);
        options->setAutoRaise(true);
        // The exercise is captured by value because the click comes long after the reference
        // passed to this callback.
        connect(options, &QToolButton::clicked, this, [this, ex] { openOptions(ex); });
        // A card built again for the same exercise replaces its earlier entry, so the menu opens
        // at the newest button.
        m_options.insert(ex.id, options);
        return options;
    };
    hooks.cardFooter = [this](const SessionExercise& ex, QWidget* parent) -> QWidget* {
        auto* serie = new QPushButton(Icons::icon(u"plus", ThemeColor::Accent, 16), localized(u"Serie"_s), parent);
        serie->setObjectName(u"addSetButton"_s);
        serie->setMinimumHeight(36);
        Theme::setStyleRole(*serie, StyleRole::Tinted);
        const qint64 exerciseID = ex.id;
        connect(serie, &QPushButton::clicked, this, [this, exerciseID] { m_controller.addSet(exerciseID); });
        return serie;
    };
    hooks.deleteSet = [this](const SetResult& set, qsizetype setCount) -> std::function<void()> {
        // The last set of an exercise is removed with the exercise, never alone.
        if (setCount < 2)
            return {};
        // The returned function is not tied to this view by a connection, so it holds a guarded
        // pointer and the set's id, and does nothing once the controller is gone.
        QPointer<FreeWorkoutController> controller(&m_controller);
        const qint64 id = set.id;
        return [controller, id] {
            if (controller)
                controller->removeSet(id);
        };
    };
    hooks.columnFooter = [this](QWidget* parent) -> QWidget* {
        auto* footer = new QWidget(parent);
        auto* stack = new QVBoxLayout(footer);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(12);
        m_addExercise = new DashedButton(footer);
        m_addExercise->setObjectName(u"addExerciseButton"_s);
        m_addExercise->setMinimumHeight(52);
        m_addExercise->setFont(Theme::font(TextStyle::Headline));
        m_addSpinner = new BusyIndicator(20, m_addExercise);
        m_addSpinner->move(16, 16);
        m_addSpinner->hide();
        connect(m_addExercise, &QPushButton::clicked, this, &FreeActiveView::pickerRequested);
        stack->addWidget(m_addExercise);
        // Only once the workout has its id on the web service.
        m_share = new PartnerGradientButton(localized(u"Trimite partenerului"_s), false, footer);
        m_share->setObjectName(u"shareButton"_s);
        connect(m_share, &QPushButton::clicked, this, &FreeActiveView::shareRequested);
        stack->addWidget(m_share);
        // Made again whenever it comes near the viewport: it shows the state of the moment.
        showAdding();
        return footer;
    };
    setHooks(std::move(hooks));
}

void FreeActiveView::render()
{
    SessionColumn::render(localized(u"În desfășurare"_s), std::nullopt);
    showAdding();
}

// Returns early while the column has no footer, either not yet built or already destroyed; the
// next footer picks up the state when it is made.
void FreeActiveView::showAdding()
{
    if (!m_addExercise)
        return;
    const bool adding = m_controller.state().adding;
    // Disabled while an exercise is being added, so a second click cannot ask for the picker
    // again.
    m_addExercise->setEnabled(!adding);
    m_addExercise->setText(localized(adding ? u"Se adaugă…"_s : u"Adaugă exercițiu"_s));
    m_addExercise->setIcon(adding ? QIcon() : Icons::icon(u"plus.circle.fill", ThemeColor::Info, 20));
    m_addSpinner->setVisible(adding);
    if (m_share)
        m_share->setVisible(m_controller.state().workoutId.has_value());
}

void FreeActiveView::openOptions(const SessionExercise& exercise)
{
    // Each opening makes a new menu, which deletes itself on closing; without that, they would
    // pile up as children of the view.
    auto* menu = new QMenu(this);
    menu->setObjectName(u"exerciseMenu"_s);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const qint64 id = exercise.id;
    menu->addAction(Icons::icon(u"plus", ThemeColor::Text, 18), localized(u"Adaugă o serie"_s), this,
                    [this, id] { m_controller.addSet(id); });
    menu->addAction(Icons::icon(u"trash", ThemeColor::Danger, 18), localized(u"Scoate exercițiul"_s), this,
                    [this, exercise] { emit removeRequested(exercise); });
    popupMenu(menu, m_options.value(id));
}

} // namespace ztl
