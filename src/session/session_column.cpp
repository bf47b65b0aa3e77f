#include "session/session_column.h"

#include "session/session_views.h"
#include "session/set_store.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

// Exercise ids (negated, so they never meet a set id) and set ids in the order shown.
QList<qint64> shapeOf(const QList<SessionExercise>& exercises)
{
    QList<qint64> ids;
    for (const SessionExercise& ex : exercises) {
        ids.append(-ex.id - 1);
        QList<SetResult> sets = ex.setResults;
        sortSetsBySetNumber(sets);
        for (const SetResult& s : sets)
            ids.append(s.id);
    }
    return ids;
}

} // namespace

SessionColumn::SessionColumn(APIClient& api, SetStore& sets, QWidget* parent)
    : QScrollArea(parent), m_api(api), m_sets(sets)
{
    setObjectName(u"sessionScroll"_s);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
}

void SessionColumn::render(const QString& badge, const std::optional<QString>& note)
{
    const std::optional<Session>& session = m_sets.session();
    if (!session)
        return;
    QList<SessionExercise> order = sortedExercises(*session);
    QList<qint64> shape = shapeOf(order);
    if (shape != m_shape || !m_content) {
        m_shape = std::move(shape);
        m_order = std::move(order);
        rebuild();
    }
    m_header->setSession(*session, badge, note);
    for (const SessionExercise& ex : session->exercises.value_or(QList<SessionExercise>{})) {
        if (auto* head = m_heads.value(ex.id))
            head->setExercise(ex);
        for (const SetResult& set : ex.setResults) {
            if (auto* row = m_rows.value(set.id))
                row->update(set, ex, m_sets.input(set.id), m_sets.busySetID() == set.id);
        }
    }
}

void SessionColumn::rebuild()
{
    m_rows.clear();
    m_heads.clear();
    m_content = new QWidget;
    m_content->setObjectName(u"sessionContent"_s);
    m_content->installEventFilter(this);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(14);
    m_header = new SessionHeaderCard(m_content);
    m_column->addWidget(m_header);
    m_tail = 1;
    if (m_hooks.columnFooter) {
        if (QWidget* footer = m_hooks.columnFooter(m_content)) {
            m_column->addWidget(footer);
            ++m_tail;
        }
    }
    m_column->addStretch(1);
    m_built = 0;
    // The cards on screen come before the first paint, the rest right after it; the first
    // one always, also while the column is not laid out yet. Counted against the window's
    // height, so the first cards already overflow the viewport and the scroll bar that comes
    // with the rest narrows nothing.
    const int bottom = std::max(viewport()->height(), window()->height());
    int y = m_column->contentsMargins().top() + m_header->sizeHint().height();
    while (m_built < m_order.size() && (m_built == 0 || y <= bottom))
        y += m_column->spacing() + buildCard(m_order[m_built])->sizeHint().height();
    m_restPending = m_built < m_order.size();
    setWidget(m_content);
}

QWidget* SessionColumn::buildCard(const SessionExercise& ex)
{
    auto* card = new SessionCard(m_content);
    card->setObjectName(u"exerciseCard_"_s + QString::number(ex.id));
    auto* l = new QVBoxLayout(card);
    l->setContentsMargins(14, 14, 14, 14);
    l->setSpacing(10);
    auto* head = new SessionExerciseHeader(++m_built, ex, m_api, card);
    connect(head, &SessionExerciseHeader::photoRequested, this, &SessionColumn::photoRequested);
    m_heads.insert(ex.id, head);
    if (QWidget* corner = m_hooks.cardCorner ? m_hooks.cardCorner(ex, card) : nullptr) {
        auto* top = new QHBoxLayout;
        top->addWidget(head, 1);
        top->addWidget(corner, 0, Qt::AlignTop);
        l->addLayout(top);
    } else {
        l->addWidget(head);
    }
    QList<SetResult> sets = ex.setResults;
    sortSetsBySetNumber(sets);
    for (const SetResult& set : sets) {
        auto* row = new SessionSetRow(set, ex, m_sets.input(set.id), card);
        connect(row, &SessionSetRow::inputChanged, &m_sets, &SetStore::setInput);
        connect(row, &SessionSetRow::completeRequested, &m_sets, &SetStore::completeSet);
        connect(row, &SessionSetRow::uncompleteRequested, &m_sets, &SetStore::uncompleteSet);
        if (m_hooks.deleteSet)
            row->setDeleteAction(m_hooks.deleteSet(set, sets.size()));
        m_rows.insert(set.id, row);
        l->addWidget(row);
    }
    if (QWidget* footer = m_hooks.cardFooter ? m_hooks.cardFooter(ex, card) : nullptr)
        l->addWidget(footer);
    m_column->insertWidget(m_column->count() - m_tail, card);
    return card;
}

void SessionColumn::buildRest()
{
    const std::optional<Session>& session = m_sets.session();
    if (!session)
        return;
    // The same shape, maybe newer values.
    m_order = sortedExercises(*session);
    // In one pass: card by card, each would lay the whole column out again.
    m_content->setUpdatesEnabled(false);
    while (m_built < m_order.size())
        buildCard(m_order[m_built]);
    m_content->setUpdatesEnabled(true);
}

bool SessionColumn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && watched == m_content && m_restPending) {
        m_restPending = false;
        QPointer<QWidget> content = m_content;
        QTimer::singleShot(0, content, [this, content] {
            // A newer build replaced this one: it builds its own rest.
            if (content == m_content)
                buildRest();
        });
    }
    return QScrollArea::eventFilter(watched, event);
}

} // namespace ztl
