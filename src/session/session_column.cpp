#include "session/session_column.h"

#include "session/session_logic.h"
#include "session/session_paint.h"
#include "session/session_views.h"
#include "session/set_store.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

// The column's margins, the space between cards and a card's padding and spacing.
constexpr int kMargin = 16;
constexpr int kCardSpacing = 14;
constexpr int kCardPad = session_paint::kPad;
constexpr int kPieceSpacing = 10;

} // namespace

SessionColumn::SessionColumn(APIClient& api, SetStore& sets, QWidget* parent)
    : LazyColumn(parent), m_api(api), m_sets(sets)
{
    setObjectName(u"sessionScroll"_s);
    viewport()->setObjectName(u"sessionContent"_s);
    setBuilder([this](int index, QWidget* parent) { return create(index, parent); },
               [this](int, QWidget* widget) { dropped(widget); });
}

LazyColumn::Item SessionColumn::itemFor(int index) const
{
    const Part& part = m_parts[size_t(index)];
    const bool afterHeader = index > 0 && m_parts[size_t(index) - 1].kind == Piece::Header;
    switch (part.kind) {
    case Piece::Header:
        return {kMargin, kMargin, 140};
    case Piece::Head:
        return {(afterHeader ? 0 : kCardPad) + kCardSpacing + kCardPad, kMargin + kCardPad, 60};
    case Piece::Set:
        return {kPieceSpacing, kMargin + kCardPad, 52};
    case Piece::Footer:
        return {kPieceSpacing, kMargin + kCardPad, 36};
    case Piece::ColumnFooter:
        return {(afterHeader ? 0 : kCardPad) + kCardSpacing, kMargin, 52};
    }
    return {};
}

void SessionColumn::prepareWhileWaiting()
{
    if (m_prepare || m_sets.session())
        return;
    m_prepare = new QTimer(this);
    m_prepare->setInterval(0);
    connect(m_prepare, &QTimer::timeout, this, &SessionColumn::prepareStep);
    m_prepare->start();
}

void SessionColumn::prepareStep()
{
    SessionExercise ex;
    ex.id = -1;
    // Any name: what is drawn ahead is the fonts, not these glyphs.
    ex.name = QString::number(1'234'567'890);
    ex.muscleGroup = u"CHEST"_s;
    ex.hasReps = ex.hasWeight = ex.hasRest = true;
    ex.restSeconds = 90;
    ex.lastDate = u"2024-05-07"_s;
    ex.lastSets = {{1, 10, u"57.50"_s}, {2, 8, u"60.00"_s}};
    SetResult pending;
    pending.setNumber = 1;
    pending.targetReps = 10;
    pending.targetWeight = u"62.50"_s;
    SetResult done = pending;
    done.status = u"COMPLETED"_s;
    done.actualReps = 9;
    done.actualWeight = u"60.0"_s;
    ex.setResults = {pending, done};
    std::unique_ptr<QWidget> piece;
    switch (m_prepared++) {
    case 0: {
        Session session;
        session.startedAt = u"2024-05-14 18:00:00"_s;
        session.exercises = QList<SessionExercise>{ex};
        auto* header = new SessionHeaderCard;
        header->setSession(session, u"Sesiune activă"_s, std::nullopt);
        piece.reset(header);
        break;
    }
    case 1:
        piece = std::make_unique<SessionExerciseHeader>(1, ex, m_api);
        break;
    case 2:
        piece = std::make_unique<SessionSetRow>(pending, ex, SetInput{});
        break;
    case 3:
        piece = std::make_unique<SessionSetRow>(done, ex, SetInput{});
        break;
    default:
        m_prepare->stop();
        return;
    }
    piece->setAttribute(Qt::WA_DontShowOnScreen);
    const int w = std::max(360, viewport()->width() - 2 * (kMargin + kCardPad));
    piece->resize(w, piece->heightForWidth(w));
    QImage image(piece->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    piece->render(&image);
}

void SessionColumn::render(const QString& badge, const std::optional<QString>& note)
{
    const std::optional<Session>& session = m_sets.session();
    if (!session)
        return;
    if (m_prepare)
        m_prepare->stop();
    m_badge = badge;
    m_note = note;
    QList<SessionExercise> order = sortedExercises(*session);
    std::vector<Part> parts;
    parts.reserve(size_t(m_parts.size()) + 8);
    parts.push_back({Piece::Header});
    for (int card = 0; card < order.size(); ++card) {
        // Taken for writing only when its sets need sorting: that copies the exercise.
        if (!setsInOrder(std::as_const(order)[card].setResults))
            sortSetsBySetNumber(order[card].setResults);
        const SessionExercise& ex = std::as_const(order)[card];
        parts.push_back({Piece::Head, ex.id, card});
        for (const SetResult& set : std::as_const(ex.setResults))
            parts.push_back({Piece::Set, set.id, card});
        if (m_hooks.cardFooter)
            parts.push_back({Piece::Footer, ex.id, card});
    }
    if (m_hooks.columnFooter)
        parts.push_back({Piece::ColumnFooter});
    m_order = std::move(order);
    if (parts != m_parts) {
        // Only the pieces between the unchanged start and end are replaced.
        const size_t shorter = std::min(parts.size(), m_parts.size());
        size_t same = 0;
        while (same < shorter && parts[same] == m_parts[same])
            ++same;
        size_t sameEnd = 0;
        while (sameEnd < shorter - same && parts[parts.size() - 1 - sameEnd] == m_parts[m_parts.size() - 1 - sameEnd])
            ++sameEnd;
        const int removed = int(m_parts.size() - same - sameEnd);
        const int added = int(parts.size() - same - sameEnd);
        m_parts = std::move(parts);
        m_cardFirst.assign(size_t(m_order.size()), 0);
        m_cardLast.assign(size_t(m_order.size()), 0);
        for (int i = int(m_parts.size()) - 1; i >= 0; --i) {
            const Part& part = m_parts[size_t(i)];
            if (part.card < 0)
                continue;
            if (part.kind == Piece::Head)
                m_cardFirst[size_t(part.card)] = i;
            if (m_cardLast[size_t(part.card)] == 0)
                m_cardLast[size_t(part.card)] = i;
        }
        QList<Item> items;
        items.reserve(added);
        for (int i = int(same); i < int(same) + added; ++i)
            items.append(itemFor(i));
        const Part& last = m_parts.back();
        setBottomMargin(kMargin + (last.kind == Piece::Header || last.kind == Piece::ColumnFooter ? 0 : kCardPad));
        splice(int(same), removed, items);
        // The piece after the change has a new neighbour above it.
        if (int(same) + added < count())
            setItem(int(same) + added, itemFor(int(same) + added));
    }
    updateBuilt();
}

std::function<void()> SessionColumn::deleteActionFor(const SetResult& set, qsizetype setCount) const
{
    return m_hooks.deleteSet ? m_hooks.deleteSet(set, setCount) : std::function<void()>{};
}

void SessionColumn::updateBuilt()
{
    const std::optional<Session>& session = m_sets.session();
    if (m_header)
        m_header->setSession(*session, m_badge, m_note);
    const std::optional<qint64> busy = m_sets.busySetID();
    // Only the built pieces: their places follow from the order of the cards.
    for (int card = 0; card < int(m_order.size()); ++card) {
        const SessionExercise& ex = std::as_const(m_order)[card];
        const int head = m_cardFirst[size_t(card)];
        if (widget(head)) {
            if (SessionExerciseHeader* h = m_heads.value(ex.id)) {
                h->setIndex(card + 1);
                h->setExercise(ex);
            }
        }
        const auto [first, last] = std::pair{head + 1, head + int(ex.setResults.size())};
        // Cards far from the viewport have nothing built; most of them are passed over here.
        if (m_rows.isEmpty())
            continue;
        for (int i = first; i <= last; ++i) {
            if (!widget(i))
                continue;
            const SetResult& set = ex.setResults[i - first];
            if (SessionSetRow* row = m_rows.value(set.id)) {
                row->setDeleteAction(deleteActionFor(set, ex.setResults.size()));
                row->update(set, ex, m_sets.input(set.id), busy == set.id);
            }
        }
    }
}

QWidget* SessionColumn::create(int index, QWidget* parent)
{
    const Part& part = m_parts[size_t(index)];
    switch (part.kind) {
    case Piece::Header: {
        m_header = new SessionHeaderCard(parent);
        if (const std::optional<Session>& session = m_sets.session())
            m_header->setSession(*session, m_badge, m_note);
        return m_header;
    }
    case Piece::Head: {
        const SessionExercise& ex = std::as_const(m_order)[part.card];
        auto* head = new SessionExerciseHeader(part.card + 1, ex, m_api, parent);
        connect(head, &SessionExerciseHeader::photoRequested, this, &SessionColumn::photoRequested);
        m_heads.insert(ex.id, head);
        QWidget* holder = new QWidget(parent);
        holder->setObjectName(u"exerciseCard_"_s + QString::number(ex.id));
        QWidget* corner = m_hooks.cardCorner ? m_hooks.cardCorner(ex, holder) : nullptr;
        if (!corner) {
            delete holder;
            return head;
        }
        auto* top = new QHBoxLayout(holder);
        top->setContentsMargins(0, 0, 0, 0);
        head->setParent(holder);
        top->addWidget(head, 1);
        top->addWidget(corner, 0, Qt::AlignTop);
        return holder;
    }
    case Piece::Set: {
        const SessionExercise& ex = std::as_const(m_order)[part.card];
        const SetResult& set = ex.setResults[index - m_cardFirst[size_t(part.card)] - 1];
        auto* row = new SessionSetRow(set, ex, m_sets.input(set.id), parent);
        connect(row, &SessionSetRow::inputChanged, &m_sets, &SetStore::setInput);
        connect(row, &SessionSetRow::completeRequested, &m_sets, &SetStore::completeSet);
        connect(row, &SessionSetRow::uncompleteRequested, &m_sets, &SetStore::uncompleteSet);
        row->setDeleteAction(deleteActionFor(set, ex.setResults.size()));
        row->update(set, ex, m_sets.input(set.id), m_sets.busySetID() == set.id);
        m_rows.insert(set.id, row);
        return row;
    }
    case Piece::Footer:
        return m_hooks.cardFooter(std::as_const(m_order)[part.card], parent);
    case Piece::ColumnFooter:
        return m_hooks.columnFooter(parent);
    }
    return nullptr;
}

void SessionColumn::dropped(QWidget* widget)
{
    if (widget == m_header)
        m_header = nullptr;
    if (auto* row = qobject_cast<SessionSetRow*>(widget); row && m_rows.value(row->setID()) == row)
        m_rows.remove(row->setID());
    auto* head = qobject_cast<SessionExerciseHeader*>(widget);
    if (!head)
        head = widget->findChild<SessionExerciseHeader*>(QString(), Qt::FindDirectChildrenOnly);
    if (head && m_heads.value(head->exerciseID()) == head)
        m_heads.remove(head->exerciseID());
    delete widget;
}

SessionSetRow* SessionColumn::scrollToSet(qint64 setID)
{
    for (int card = 0; card < int(m_order.size()); ++card) {
        const QList<SetResult>& sets = std::as_const(m_order)[card].setResults;
        for (qsizetype k = 0; k < sets.size(); ++k) {
            if (sets[k].id == setID) {
                scrollToItem(m_cardFirst[size_t(card)] + 1 + int(k));
                return m_rows.value(setID);
            }
        }
    }
    return nullptr;
}

bool SessionColumn::focusNextOpenSet()
{
    const std::optional<Session>& session = m_sets.session();
    const std::optional<NextSet> next = session ? nextOpenSet(*session) : std::nullopt;
    SessionSetRow* row = next ? scrollToSet(next->set.id) : nullptr;
    if (!row)
        return false;
    for (QLineEdit* field : {row->weightField(), row->repsField()}) {
        if (field && field->isVisibleTo(row) && field->isEnabled()) {
            field->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    row->setFocus(Qt::OtherFocusReason);
    return true;
}

void SessionColumn::paintUnder(QPainter& painter, int first, int last)
{
    if (m_cardFirst.empty())
        return;
    // The cards whose pieces are on screen, from the first one's to the last one's.
    const auto cardNear = [this](int index, bool forward) {
        const Part& part = m_parts[size_t(index)];
        if (part.card >= 0)
            return part.card;
        return part.kind == Piece::Header ? (forward ? 0 : -1) : (forward ? int(m_order.size()) : int(m_order.size()) - 1);
    };
    const int from = cardNear(first, true), to = cardNear(last, false);
    const int h = viewport()->height();
    for (int card = from; card <= to; ++card) {
        const QRect head = itemRect(m_cardFirst[size_t(card)]);
        const QRect end = itemRect(m_cardLast[size_t(card)]);
        // A card far taller than the screen is painted for its part on screen (the corners out of it).
        const int top = std::max(head.top() - kCardPad, -40), bottom = std::min(end.bottom() + 1 + kCardPad, h + 40);
        if (bottom <= top)
            continue;
        session_paint::paintCard(painter, QRectF(kMargin, top, viewport()->width() - 2 * kMargin, bottom - top));
    }
}

} // namespace ztl
