#include "free_workout/free_active_view.h"

#include "core/interface_language.h"
#include "session/session_views.h"
#include "free_workout/free_workout_controller.h"
#include "free_workout/free_workout_logic.h"
#include "services/services.h"
#include "ui/busy_indicator.h"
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
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
        const QColor info = Color::ztlInfo();
        p.setPen(info);
        p.setFont(font());
        const QString label = text();
        const int w = fontMetrics().horizontalAdvance(label) + 26;
        const QRect box((width() - w) / 2, 0, w, height());
        if (!icon().isNull())
            icon().paint(&p, QRect(box.left(), (height() - 20) / 2, 20, 20));
        p.drawText(box.adjusted(26, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, label);
    }
};

QList<qint64> shapeOf(const Session& session)
{
    QList<qint64> ids;
    for (const SessionExercise& ex : free_workout::orderedExercises(session)) {
        ids.append(-ex.id - 1);
        QList<SetResult> sets = ex.setResults;
        sortSetsBySetNumber(sets);
        for (const SetResult& s : sets)
            ids.append(s.id);
    }
    return ids;
}

} // namespace

FreeActiveView::FreeActiveView(Services& services, FreeWorkoutController& controller, QWidget* parent)
    : QScrollArea(parent), m_services(services), m_controller(controller)
{
    setObjectName(u"FreeActiveView"_s);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void FreeActiveView::render()
{
    const FreeWorkoutState& s = m_controller.state();
    if (!s.session)
        return;
    const Session& session = *s.session;
    if (shapeOf(session) != m_shape || !m_content)
        rebuild(session);
    m_header->setSession(session, localized(u"În desfășurare"_s), std::nullopt);
    for (const SessionExercise& ex : session.exercises.value_or(QList<SessionExercise>{})) {
        if (auto* head = m_heads.value(ex.id))
            head->setExercise(ex);
        for (const SetResult& set : ex.setResults) {
            if (auto* row = m_rows.value(set.id))
                row->update(set, ex, m_controller.input(set.id), s.busySetID == set.id);
        }
    }
    m_addExercise->setEnabled(!s.adding);
    m_addExercise->setText(localized(s.adding ? u"Se adaugă…"_s : u"Adaugă exercițiu"_s));
    m_addExercise->setIcon(s.adding ? QIcon() : Icons::icon(u"plus.circle.fill", Color::ztlInfo(), 20));
    m_addSpinner->setVisible(s.adding);
}

void FreeActiveView::rebuild(const Session& session)
{
    m_shape = shapeOf(session);
    m_rows.clear();
    m_heads.clear();
    m_options.clear();
    m_content = new QWidget;
    m_content->setObjectName(u"freeContent"_s);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);
    m_header = new SessionHeaderCard(m_content);
    column->addWidget(m_header);
    int index = 0;
    for (const SessionExercise& ex : free_workout::orderedExercises(session)) {
        auto* card = new SessionCard(m_content);
        card->setObjectName(u"exerciseCard_"_s + QString::number(ex.id));
        auto* l = new QVBoxLayout(card);
        l->setContentsMargins(14, 14, 14, 14);
        l->setSpacing(10);
        auto* top = new QHBoxLayout;
        auto* head = new SessionExerciseHeader(++index, ex, m_services.api, card);
        connect(head, &SessionExerciseHeader::photoRequested, this, &FreeActiveView::photoRequested);
        m_heads.insert(ex.id, head);
        top->addWidget(head, 1);
        auto* options = new QToolButton(card);
        options->setObjectName(u"exerciseOptions"_s);
        options->setIcon(Icons::icon(u"ellipsis", Color::ztlTextSecondary(), 20));
        options->setAccessibleName(localized(u"Opțiuni exercițiu"_s));
        options->setAutoRaise(true);
        connect(options, &QToolButton::clicked, this, [this, ex] { openOptions(ex); });
        m_options.insert(ex.id, options);
        top->addWidget(options, 0, Qt::AlignTop);
        l->addLayout(top);
        QList<SetResult> sets = ex.setResults;
        sortSetsBySetNumber(sets);
        for (const SetResult& set : sets) {
            auto* row = new SessionSetRow(set, ex, m_controller.input(set.id), card);
            connect(row, &SessionSetRow::inputChanged, &m_controller, &FreeWorkoutController::setInput);
            connect(row, &SessionSetRow::completeRequested, &m_controller, &FreeWorkoutController::completeSet);
            connect(row, &SessionSetRow::uncompleteRequested, &m_controller, &FreeWorkoutController::uncompleteSet);
            // The last set of an exercise is removed with the exercise, never alone.
            if (sets.size() >= 2) {
                QPointer<FreeWorkoutController> controller(&m_controller);
                const qint64 id = set.id;
                row->setDeleteAction([controller, id] {
                    if (controller)
                        controller->removeSet(id);
                });
            }
            m_rows.insert(set.id, row);
            l->addWidget(row);
        }
        auto* serie = new QPushButton(Icons::icon(u"plus", Color::ztlAccent(), 16), localized(u"Serie"_s), card);
        serie->setObjectName(u"addSetButton"_s);
        serie->setMinimumHeight(36);
        Theme::setStyleRole(*serie, StyleRole::Tinted);
        const qint64 exerciseID = ex.id;
        connect(serie, &QPushButton::clicked, this, [this, exerciseID] { m_controller.addSet(exerciseID); });
        l->addWidget(serie);
        column->addWidget(card);
    }
    m_addExercise = new DashedButton(m_content);
    m_addExercise->setObjectName(u"addExerciseButton"_s);
    m_addExercise->setMinimumHeight(52);
    m_addExercise->setFont(Theme::font(TextStyle::Headline));
    m_addSpinner = new BusyIndicator(20, m_addExercise);
    m_addSpinner->move(16, 16);
    m_addSpinner->hide();
    connect(m_addExercise, &QPushButton::clicked, this, &FreeActiveView::pickerRequested);
    column->addWidget(m_addExercise);
    column->addStretch(1);
    setWidget(m_content);
}

void FreeActiveView::openOptions(const SessionExercise& exercise)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(u"exerciseMenu"_s);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const qint64 id = exercise.id;
    menu->addAction(Icons::icon(u"plus", Color::ztlText(), 18), localized(u"Adaugă o serie"_s), this,
                    [this, id] { m_controller.addSet(id); });
    menu->addAction(Icons::icon(u"trash", Color::ztlDanger(), 18), localized(u"Scoate exercițiul"_s), this,
                    [this, exercise] { emit removeRequested(exercise); });
    popupMenu(menu, m_options.value(id));
}

} // namespace ztl
