#include "execution/workout_execution_view.h"

#include "core/interface_language.h"
#include "session/rest_popup_view.h"
#include "session/session_views.h"
#include "services/rest_timer.h"
#include "services/services.h"
#include "ui/alerts.h"
#include "ui/empty_state_view.h"
#include "ui/icons.h"
#include "ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

QList<qint64> shapeOf(const std::optional<Session>& session)
{
    QList<qint64> ids;
    if (!session)
        return ids;
    for (const SessionExercise& ex : sortedExercises(*session)) {
        ids.append(-ex.id - 1);
        QList<SetResult> sets = ex.setResults;
        sortSetsBySetNumber(sets);
        for (const SetResult& s : sets)
            ids.append(s.id);
    }
    return ids;
}

} // namespace

WorkoutExecutionView::WorkoutExecutionView(Services& services, ExecutionInputs inputs, QWidget* parent)
    : QWidget(parent), m_services(services), m_controller(new ExecutionController(services, std::move(inputs), this))
{
    setObjectName(u"WorkoutExecutionView"_s);
    setAttribute(Qt::WA_StyledBackground);
    // Laid over the tabs (tab bar included): nothing of them may show through.
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 8, 12, 8);
    m_back = new QToolButton(this);
    m_back->setObjectName(u"backButton"_s);
    m_back->setIcon(Icons::icon(u"chevron.left", Color::ztlAccent(), 20));
    m_back->setText(localized(u"Înapoi"_s));
    m_back->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_title = new SessionBarTitle(m_controller->inputs().title, this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(Theme::font(TextStyle::Headline));
    m_title->setAlignment(Qt::AlignCenter);
    m_finish = new SessionFinishToolbarButton(this);
    m_finish->hide();
    // The bar keeps its height when the finish button comes, so the session does not shift.
    m_title->setMinimumHeight(m_finish->height());
    bar->addWidget(m_back);
    bar->addWidget(m_title, 1);
    bar->addWidget(m_finish);
    column->addLayout(bar);

    m_area = new QStackedWidget(this);
    m_loading = new QWidget(m_area);
    auto* loadingColumn = new QVBoxLayout(m_loading);
    auto* loadingText = new QLabel(localized(u"Se pregătește sesiunea…"_s), m_loading);
    loadingText->setObjectName(u"loadingText"_s);
    Theme::setStyleRole(*loadingText, StyleRole::Secondary);
    loadingText->setAlignment(Qt::AlignCenter);
    loadingColumn->addWidget(loadingText);
    m_area->addWidget(m_loading);
    m_errorHolder = new QWidget(m_area);
    new QVBoxLayout(m_errorHolder);
    m_area->addWidget(m_errorHolder);
    m_area->addWidget(new QWidget(m_area)); // no session: nothing
    m_scroll = new QScrollArea(m_area);
    m_scroll->setObjectName(u"sessionScroll"_s);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_area->addWidget(m_scroll);
    column->addWidget(m_area, 1);

    m_restPopup = new RestPopupView(m_services.rest, this);

    connect(m_back, &QToolButton::clicked, this, &WorkoutExecutionView::closeRequested);
    connect(m_finish, &QPushButton::clicked, m_controller, &ExecutionController::requestFinish);
    connect(m_controller, &ExecutionController::changed, this, &WorkoutExecutionView::render);
    connect(m_controller, &ExecutionController::closeRequested, this, &WorkoutExecutionView::closeRequested);
    connect(m_controller, &ExecutionController::actionFailed, this, [this](const QString& text) {
        Alerts::show(this, localized(u"Eroare"_s), text, {{u"OK"_s, AlertButton::Role::Cancel}},
                     [this](int) { m_controller->clearActionError(); });
    });
    connect(m_controller, &ExecutionController::finishConfirmationRequested, this, [this] {
        Alerts::show(this, localized(u"Mai ai serii necompletate. Finalizezi oricum?"_s), QString(),
                     {{localized(u"Finalizează oricum"_s), AlertButton::Role::Destructive},
                      {localized(u"Renunță"_s), AlertButton::Role::Cancel}},
                     [this](int button) {
                         if (button == 0)
                             m_controller->finish();
                     });
    });
    render();
}

void WorkoutExecutionView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_started) {
        m_started = true;
        m_controller->start();
    }
    m_restPopup->follow();
}

void WorkoutExecutionView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (QWidget* overlay : {static_cast<QWidget*>(m_photo.data()), static_cast<QWidget*>(m_summary.data())}) {
        if (overlay)
            overlay->setGeometry(rect());
    }
}

void WorkoutExecutionView::render()
{
    const ExecutionState& s = m_controller->state();
    if (s.loading && !s.session) {
        m_area->setCurrentIndex(0);
    } else if (s.error && !s.session) {
        if (!m_errorView || m_errorView->message() != s.error) {
            delete m_errorView;
            m_errorView = new EmptyStateView(u"wifi.exclamationmark"_s, localized(u"Eroare"_s), s.error,
                                             localized(u"Încearcă din nou"_s), [this] { m_controller->start(); });
            m_errorView->setObjectName(u"errorView"_s);
            m_errorHolder->layout()->addWidget(m_errorView);
        }
        m_area->setCurrentIndex(1);
    } else if (!s.session) {
        m_area->setCurrentIndex(2);
    } else {
        rebuildSession();
        m_area->setCurrentIndex(3);
    }
    m_finish->setState(s.session && s.session->completedSetCount() > 0, false);
    m_back->setVisible(!s.finished);
    m_restPopup->setNextHint(m_controller->nextHint());
    if (s.finished && !m_summary) {
        m_summary = new SessionSummaryView(s.session, s.summaryDuration, s.pauseAccum, s.sharedID, this);
        m_summary->setGeometry(rect());
        connect(m_summary, &SessionSummaryView::doneRequested, m_controller, &ExecutionController::done);
        m_summary->show();
        m_summary->raise();
    }
}

void WorkoutExecutionView::rebuildSession()
{
    const ExecutionState& s = m_controller->state();
    const Session& session = *s.session;
    const QList<qint64> shape = shapeOf(s.session);
    const QString badge = localized(s.justResumed ? u"Sesiune reluată"_s : u"Sesiune activă"_s);
    const std::optional<QString> note = m_controller->coachMode()
                                            ? std::optional<QString>(coachNote(m_controller->inputs().coachClientName))
                                            : std::nullopt;
    if (shape != m_shape || !m_content) {
        // The blocks are built once per shape of the session; later changes update the rows
        // in place, so focus and typed text stay. The blocks on screen come before the first
        // paint, the rest right after it.
        m_shape = shape;
        m_rows.clear();
        m_exerciseHeaders.clear();
        m_content = new QWidget;
        m_content->setObjectName(u"sessionContent"_s);
        m_content->installEventFilter(this);
        m_column = new QVBoxLayout(m_content);
        m_column->setContentsMargins(16, 16, 16, 16);
        m_column->setSpacing(14);
        m_header = new SessionHeaderCard(m_content);
        m_column->addWidget(m_header);
        m_column->addStretch(1);
        m_builtBlocks = 0;
        const int bottom = std::max(m_scroll->viewport()->height(), height());
        int y = m_column->contentsMargins().top() + m_header->sizeHint().height();
        const QList<SessionExercise> exercises = sortedExercises(session);
        while (m_builtBlocks < exercises.size() && y <= bottom)
            y += m_column->spacing() + buildBlock(exercises[m_builtBlocks])->sizeHint().height();
        m_restPending = m_builtBlocks < exercises.size();
        m_scroll->setWidget(m_content);
    }
    m_header->setSession(session, badge, note);
    for (const SessionExercise& ex : session.exercises.value_or(QList<SessionExercise>{})) {
        if (auto* head = m_exerciseHeaders.value(ex.id))
            head->setExercise(ex);
        for (const SetResult& set : ex.setResults) {
            if (auto* row = m_rows.value(set.id))
                row->update(set, ex, m_controller->input(set.id), s.busySetID == set.id);
        }
    }
}

QWidget* WorkoutExecutionView::buildBlock(const SessionExercise& ex)
{
    auto* block = new SessionCard(m_content);
    block->setObjectName(u"exerciseBlock"_s);
    auto* l = new QVBoxLayout(block);
    l->setContentsMargins(14, 14, 14, 14);
    l->setSpacing(10);
    auto* head = new SessionExerciseHeader(++m_builtBlocks, ex, m_services.api, block);
    connect(head, &SessionExerciseHeader::photoRequested, this, &WorkoutExecutionView::openPhoto);
    m_exerciseHeaders.insert(ex.id, head);
    l->addWidget(head);
    QList<SetResult> sets = ex.setResults;
    sortSetsBySetNumber(sets);
    for (const SetResult& set : sets) {
        auto* row = new SessionSetRow(set, ex, m_controller->input(set.id), block);
        connect(row, &SessionSetRow::inputChanged, m_controller, &ExecutionController::setInput);
        connect(row, &SessionSetRow::completeRequested, m_controller, &ExecutionController::completeSet);
        connect(row, &SessionSetRow::uncompleteRequested, m_controller, &ExecutionController::uncompleteSet);
        m_rows.insert(set.id, row);
        l->addWidget(row);
    }
    // Before the closing stretch.
    m_column->insertWidget(m_column->count() - 1, block);
    return block;
}

bool WorkoutExecutionView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && watched == m_content && m_restPending) {
        m_restPending = false;
        QTimer::singleShot(0, m_content, [this] {
            const ExecutionState& s = m_controller->state();
            if (!s.session)
                return;
            // In one pass: block by block, each would lay the whole column out again.
            m_content->setUpdatesEnabled(false);
            const QList<SessionExercise> exercises = sortedExercises(*s.session);
            while (m_builtBlocks < exercises.size())
                buildBlock(exercises[m_builtBlocks]);
            m_content->setUpdatesEnabled(true);
        });
    }
    return QWidget::eventFilter(watched, event);
}

void WorkoutExecutionView::openPhoto(const QUrl& url)
{
    delete m_photo;
    m_photo = new FullScreenPhoto(url, this);
    m_photo->setGeometry(rect());
    connect(m_photo, &FullScreenPhoto::closeRequested, m_photo, &QObject::deleteLater);
    m_photo->show();
    m_photo->raise();
}

} // namespace ztl
