/*
 * Shows a workout session as one long lazily built column: a header, then for each exercise a
 * head, its set rows and an optional footer, then an optional column footer. render() lays the
 * store's digest out as numbered pieces, compares them with the previous layout and splices in the
 * difference, after which updateBuilt() refreshes the widgets that exist. The base column asks
 * create() for a piece's widget and hands it back to dropped(); the two keep the lookups by set id
 * and exercise id in step. Edits and ticks go from the rows straight to the store, which holds the
 * typed values. The layout shares the store's list of exercises, so the two signals around a tick
 * must arrive as a pair.
 */
#include "session/session_column.h"

#include "api/api_client.h"
#include "core/interface_language.h"
#include "session/session_logic.h"
#include "session/session_paint.h"
#include "session/session_views.h"
#include "session/set_store.h"
#include "ui/accessible_parts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

// The column's margins, the space between cards and a card's padding and spacing.
constexpr int kMargin = 16;
constexpr int kCardSpacing = 14;
constexpr int kCardPad = session_paint::kPad;
constexpr int kPieceSpacing = 10;
// What building may take of one event, with the screen's own work and a paint beside it.
constexpr qint64 kBuildBudgetNs = 3'000'000;

} // namespace

SessionColumn::SessionColumn(APIClient& api, SetStore& sets, QWidget* parent)
    : LazyColumn(parent), m_api(api), m_sets(sets)
{
    setObjectName(u"sessionScroll"_s);
    viewport()->setObjectName(u"sessionContent"_s);
    // Focusable for the arrow keys' scrolling; the sets inside name themselves.
    setAccessibleName(localized(u"Serii"_s));
    setBuilder([this](int index, QWidget* parent) { return create(index, parent); },
               [this](int, QWidget* widget) { dropped(widget); });
    // A screen of rows is built in a few events, its top first, each short of a frame.
    setBuildBudget(kBuildBudgetNs);
    // The shape lets go of the store's order while a tick changes it in place, so that the change
    // copies none of its sets, and takes it back at once: the shape is the same.
    connect(&m_sets, &SetStore::aboutToMarkSet, this, [this] {
        // Lends only when both lists are the same shared data; two empty lists could compare equal
        // too, so they are ruled out first. Until sessionMarked the cards and their piece numbers
        // stay valid but the order is empty, so nothing may look up an exercise or a set through
        // m_shape.order in between.
        m_orderLent = !m_shape.order.isEmpty() && m_shape.order.constData() == m_sets.digest().order.constData();
        if (m_orderLent)
            m_shape.order = {};
    });
    // The exchange clears the flag, so a mark that lent nothing leaves the shape on the list it
    // had; the next render() brings it up to date.
    connect(&m_sets, &SetStore::sessionMarked, this, [this] {
        if (std::exchange(m_orderLent, false))
            m_shape.order = m_sets.digest().order;
    });
}

// Finds the piece by binary search over the cards' first indexes. Example with a card footer: card
// 0 starts at 1 and has 3 sets, card 1 starts at 6. Index 4 falls in card 0 at offset 3, its third
// set (part.set 2); index 5 is offset 4, one past the sets, so it is the footer.
SessionColumn::Part SessionColumn::partIn(const Shape& shape, int index) const
{
    if (index == 0)
        return {Piece::Header};
    const auto after = std::upper_bound(shape.cards.begin(), shape.cards.end(), index,
                                        [](int i, const Card& card) { return i < card.first; });
    if (after == shape.cards.begin())
        return {Piece::ColumnFooter};
    const int card = int(after - shape.cards.begin()) - 1;
    const Card& c = shape.cards[size_t(card)];
    const int at = index - c.first;
    if (at == 0)
        return {Piece::Head, card};
    if (at <= c.sets)
        return {Piece::Set, card, at - 1};
    // The footer counts as a piece only while its hook is installed, so the hooks have to be in
    // place before the shape is made and stay as they are while it is in use.
    if (at == c.sets + 1 && m_hooks.cardFooter)
        return {Piece::Footer, card};
    return {Piece::ColumnFooter};
}

// What makes a piece the same one in two shapes: its kind plus the exercise's or set's id, 0 for
// the two pieces that exist once. Values such as reps or a tick are not part of it, so changing
// them keeps the widget.
std::pair<SessionColumn::Piece, qint64> SessionColumn::keyIn(const Shape& shape, int index) const
{
    const Part part = partIn(shape, index);
    switch (part.kind) {
    case Piece::Head:
    case Piece::Footer:
        return {part.kind, shape.cards[size_t(part.card)].id};
    case Piece::Set:
        return {part.kind, shape.order[part.card].setResults[part.set].id};
    default:
        return {part.kind, 0};
    }
}

LazyColumn::Item SessionColumn::itemFor(int index) const
{
    return itemOf(partAt(index).kind, index == 1);
}

// The first number is the space above the piece. Cards are not widgets, so a head's gap holds the
// bottom padding of the card above, the spacing between cards and its own top padding; right after
// the header there is no card above and the first part falls away. paintUnder() paints into these
// same gaps, so the two must change together.
LazyColumn::Item SessionColumn::itemOf(Piece kind, bool afterHeader)
{
    switch (kind) {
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

// The digest's records are matched to cards by position, which holds only while the shape still
// shares the digest's list. With another list, or no record for the card, the answer is none
// rather than another exercise's record.
std::optional<bool> SessionColumn::recordOf(int card) const
{
    const SessionDigest& digest = m_sets.digest();
    if (digest.order.constData() != m_shape.order.constData() || size_t(card) >= digest.records.size())
        return std::nullopt;
    return bool(digest.records[size_t(card)]);
}

// Describes n pieces from `from` as runs. With 3 sets in a card starting at 1, a footer, and the
// next card at 6, itemsFor(3, 4) gives a run of 2 sets (3 and 4), the footer (5) and the next head
// (6).
QList<LazyColumn::Run> SessionColumn::itemsFor(int from, int n) const
{
    QList<Run> runs;
    const int end = from + n;
    int i = from;
    if (i == 0 && i < end) {
        runs.append({itemOf(Piece::Header, false)});
        ++i;
    }
    // Card by card from the first one concerned, a card's sets in one run (they all have the
    // same item), without a lookup per piece.
    const Part first = i < end ? partAt(i) : Part{Piece::Header};
    // A start on the column footer, or nothing left after the header, belongs to no card: the loop
    // over the cards is then skipped and the subtraction below gives 0 instead of wrapping around.
    const size_t firstCard = first.card < 0 ? m_shape.cards.size() : size_t(first.card);
    runs.reserve(qsizetype(std::min<size_t>(size_t(n), (m_shape.cards.size() - firstCard) * 3 + 2)));
    for (size_t card = firstCard; card < m_shape.cards.size() && i < end; ++card) {
        const Card& c = m_shape.cards[card];
        if (i == c.first) {
            runs.append({itemOf(Piece::Head, i == 1)});
            ++i;
        }
        const int sets = std::min(end, c.first + 1 + c.sets) - i;
        if (sets > 0) {
            runs.append({itemOf(Piece::Set, false), sets});
            i += sets;
        }
        if (i < end && m_hooks.cardFooter && i == c.first + 1 + c.sets) {
            runs.append({itemOf(Piece::Footer, false)});
            ++i;
        }
    }
    // What is left after the last card is the column footer.
    for (; i < end; ++i)
        runs.append({itemFor(i)});
    return runs;
}

// Uses the wait for the session to draw sample pieces, so that the first real ones find their
// fonts loaded. The timer is kept after it stops, so a second call does nothing.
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
    // One piece per timer event, so input and paints get their turn in between; the fifth event
    // finds nothing left and stops the timer.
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
    // The viewport may not have its final size yet, so the width has a floor of 360.
    const int w = std::max(360, viewport()->width() - 2 * (kMargin + kCardPad));
    piece->resize(w, piece->heightForWidth(w));
    QImage image(piece->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    piece->render(&image);
}

// Does nothing without a session, leaving the column as it is. Otherwise it can be called after
// any change: when no piece came, went or moved, the splice is skipped and the built widgets just
// take the new values.
void SessionColumn::render(const QString& badge, const std::optional<QString>& note)
{
    const std::optional<Session>& session = m_sets.session();
    if (!session)
        return;
    if (m_prepare)
        m_prepare->stop();
    m_badge = badge;
    m_note = note;
    // The order and the hashes of the sets come with the store's digest: the shape is made per
    // exercise, never per set.
    const SessionDigest& digest = m_sets.digest();
    Shape shape;
    shape.order = digest.order;
    shape.cards.reserve(size_t(shape.order.size()));
    // Index 0 is the header, so the first card starts at 1 and each next one after all pieces of
    // the card before it.
    int index = 1;
    for (qsizetype card = 0; card < shape.order.size(); ++card) {
        const SessionExercise& ex = std::as_const(shape.order)[card];
        const Card c{ex.id, index, int(ex.setResults.size()), digest.setIDsHash[size_t(card)]};
        shape.cards.push_back(c);
        index += piecesOf(c);
    }
    shape.count = index + (m_hooks.columnFooter ? 1 : 0);
    Shape old = std::exchange(m_shape, std::move(shape));
    const Shape& now = m_shape;
    // Only the pieces between the unchanged start and end are replaced; whole cards whose sets
    // are the same are passed over at once.
    const int shorter = std::min(now.count, old.count);
    // The length of the unchanged start. On the first render the old shape is empty and it stays
    // 0; otherwise the header is in both shapes, so it starts at 1. Whole cards are stepped over
    // first, then single pieces inside the first card that differs.
    int same = 0;
    if (shorter > 0) {
        same = 1;
        for (size_t c = 0; c < std::min(now.cards.size(), old.cards.size()); ++c) {
            const Card &a = now.cards[c], &b = old.cards[c];
            if (a.id != b.id || a.sets != b.sets || a.setIDsHash != b.setIDsHash)
                break;
            same = a.first + piecesOf(a);
        }
    }
    while (same < shorter && keyIn(now, same) == keyIn(old, same))
        ++same;
    // The unchanged end, counted backwards and kept within what the start left of the shorter
    // shape. Without that limit a piece could be counted at both ends and the removed or added
    // count would go negative.
    int sameEnd = 0;
    if (shorter - same > 0 && m_hooks.columnFooter)
        sameEnd = 1;
    for (size_t c = 1; c <= std::min(now.cards.size(), old.cards.size()); ++c) {
        const Card &a = now.cards[now.cards.size() - c], &b = old.cards[old.cards.size() - c];
        if (a.id != b.id || a.sets != b.sets || a.setIDsHash != b.setIDsHash || sameEnd + piecesOf(a) > shorter - same)
            break;
        sameEnd += piecesOf(a);
    }
    while (sameEnd < shorter - same && keyIn(now, now.count - 1 - sameEnd) == keyIn(old, old.count - 1 - sameEnd))
        ++sameEnd;
    if (same < now.count || now.count != old.count) {
        // Example: two cards of 3 and 2 sets with footers make 10 pieces. Adding a fourth set to
        // the first makes 11; the start matches 5 pieces and the end 5 (the first card's footer
        // and the second card), so 0 are removed and 1 is added at index 5.
        const int removed = old.count - same - sameEnd;
        const int added = now.count - same - sameEnd;
        const QList<Run> runs = itemsFor(same, added);
        const Piece last = partAt(now.count - 1).kind;
        // When a card's piece comes last, the card's bottom padding has to fit below it as well,
        // as there is no next piece whose gap could hold it.
        setBottomMargin(kMargin + (last == Piece::Header || last == Piece::ColumnFooter ? 0 : kCardPad));
        splice(same, removed, runs);
        // The piece after the change has a new neighbour above it.
        if (same + added < count())
            setItem(same + added, itemFor(same + added));
    }
    // A long session's pieces go on a worker, not in this event.
    if (old.count >= 2000)
        disposeInBackground(std::move(old));
    // Needed after a splice too: pieces that stayed in place keep their widgets, which still show
    // the old values and exercise numbers.
    updateBuilt();
}

std::function<void()> SessionColumn::deleteActionFor(const SetResult& set, qsizetype setCount) const
{
    return m_hooks.deleteSet ? m_hooks.deleteSet(set, setCount) : std::function<void()>{};
}

// Expects a session in the store whenever the header card is built, as it is read without a check
// here; render() makes sure of it.
void SessionColumn::updateBuilt()
{
    const std::optional<Session>& session = m_sets.session();
    if (m_header)
        m_header->setSession(*session, m_sets.digest().header, m_badge, m_note);
    const std::optional<qint64> busy = m_sets.busySetID();
    // Only the built pieces: far from the viewport nothing is built.
    for (const int i : builtItems()) {
        const Part part = partAt(i);
        if (part.kind != Piece::Head && part.kind != Piece::Set)
            continue;
        const SessionExercise& ex = std::as_const(m_shape.order)[part.card];
        if (part.kind == Piece::Head) {
            if (SessionExerciseHeader* h = m_heads.value(ex.id)) {
                h->setIndex(part.card + 1);
                h->setExercise(ex, recordOf(part.card));
            }
            continue;
        }
        const SetResult& set = ex.setResults[part.set];
        if (SessionSetRow* row = m_rows.value(set.id)) {
            row->setDeleteAction(deleteActionFor(set, ex.setResults.size()));
            row->update(set, ex, m_sets.input(set.id), busy == set.id);
        }
    }
}

// Makes the widget for one piece from the current shape and registers heads and rows, so that
// updateBuilt() and scrollToSet() can find them by id.
QWidget* SessionColumn::create(int index, QWidget* parent)
{
    const Part part = partAt(index);
    switch (part.kind) {
    case Piece::Header: {
        // In a holder: the column's Tab goes through the controls inside its pieces, and the
        // card is one (its figures read as its name).
        auto* holder = new QWidget(parent);
        holder->setObjectName(u"sessionHeader"_s);
        auto* box = new QVBoxLayout(holder);
        box->setContentsMargins(0, 0, 0, 0);
        m_header = new SessionHeaderCard(holder);
        box->addWidget(m_header);
        if (const std::optional<Session>& session = m_sets.session())
            m_header->setSession(*session, m_sets.digest().header, m_badge, m_note);
        return holder;
    }
    case Piece::Head: {
        const SessionExercise& ex = std::as_const(m_shape.order)[part.card];
        auto* head = new SessionExerciseHeader(part.card + 1, ex, recordOf(part.card), m_api, parent);
        connect(head, &SessionExerciseHeader::photoRequested, this, &SessionColumn::photoRequested);
        m_heads.insert(ex.id, head);
        QWidget* holder = new QWidget(parent);
        holder->setObjectName(u"exerciseCard_"_s + QString::number(ex.id));
        // The corner is made inside the holder. Without one, the holder goes and the head itself
        // is the piece; dropped() therefore has to recognise a head both alone and as a holder's
        // direct child.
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
        const SessionExercise& ex = std::as_const(m_shape.order)[part.card];
        const SetResult& set = ex.setResults[part.set];
        // The input comes from the store, where inputChanged put it, so a row that was scrolled
        // away and built again shows what was typed.
        auto* row = new SessionSetRow(set, ex, m_sets.input(set.id), parent);
        connect(row, &SessionSetRow::inputChanged, &m_sets, &SetStore::setInput);
        connect(row, &SessionSetRow::completeRequested, &m_sets, &SetStore::completeSet);
        connect(row, &SessionSetRow::uncompleteRequested, &m_sets, &SetStore::uncompleteSet);
        connect(row, &SessionSetRow::keyboardEntered, this, [this, row](QWidget* control) { tellExerciseEntered(*row, *control); });
        row->setDeleteAction(deleteActionFor(set, ex.setResults.size()));
        row->update(set, ex, m_sets.input(set.id), m_sets.busySetID() == set.id);
        m_rows.insert(set.id, row);
        return row;
    }
    // partIn() names this kind only when the hook is set, so it can be called directly.
    case Piece::Footer:
        return m_hooks.cardFooter(std::as_const(m_shape.order)[part.card], parent);
    // The shape counts this piece only when its hook is set, so no valid index leads here without
    // one.
    case Piece::ColumnFooter:
        return m_hooks.columnFooter(parent);
    }
    return nullptr;
}

// Takes the widget out of the lookups before deleting it, so none of them keeps a dangling
// pointer. An entry is removed only if it still points to this widget: another one built for the
// same id keeps its place.
void SessionColumn::dropped(QWidget* widget)
{
    if (m_header && widget->isAncestorOf(m_header))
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

// Returns null for an unknown set, and also when the row is not built after scrolling. The row is
// looked up after the scroll, since one far from the viewport may not exist before it. For a card
// starting at 6, its third set (k = 2) is piece 9.
SessionSetRow* SessionColumn::scrollToSet(qint64 setID)
{
    for (qsizetype card = 0; card < m_shape.order.size(); ++card) {
        const QList<SetResult>& sets = std::as_const(m_shape.order)[card].setResults;
        for (qsizetype k = 0; k < sets.size(); ++k) {
            if (sets[k].id == setID) {
                scrollToItem(m_shape.cards[size_t(card)].first + 1 + int(k));
                return m_rows.value(setID);
            }
        }
    }
    return nullptr;
}

// False without a session, with no open set left, or when the set's row could not be reached.
bool SessionColumn::focusNextOpenSet()
{
    const std::optional<Session>& session = m_sets.session();
    const std::optional<NextSet> next = session ? nextOpenSet(m_sets.digest()) : std::nullopt;
    return next && focusSet(next->set.id);
}

// Prefers the weight field, then the reps field, and falls back to the row itself when neither can
// take input. Visibility is asked relative to the row, so a row not yet on screen does not count
// its fields as hidden.
bool SessionColumn::focusSet(qint64 setID)
{
    SessionSetRow* row = scrollToSet(setID);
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

void SessionColumn::tellExerciseEntered(const SessionSetRow& row, QWidget& control)
{
    // Every exercise's rows lie in the one column, in no card a screen reader could name: the
    // control where the keyboard comes into an exercise's sets says which exercise it is, the
    // exercise's other controls do not repeat it.
    const qint64 id = row.exercise().id;
    // Remembers the last exercise entered: moving between two sets of one exercise stays silent,
    // going to another exercise names it, and coming back names the first again.
    if (std::exchange(m_keyboardExercise, id) == id)
        return;
    const QString own = control.accessibleDescription();
    const QString name = exerciseName(row.exercise());
    sayWithFocus(control, own.isEmpty() ? name : name + u", "_s + own, &control);
}

// Paints the card backgrounds beneath the pieces, since no widget spans a whole card.
void SessionColumn::paintUnder(QPainter& painter, int first, int last)
{
    if (m_shape.cards.empty())
        return;
    // The cards whose pieces are on screen, from the first one's to the last one's.
    const int cards = int(m_shape.cards.size());
    // The header and the column footer belong to no card, so each end takes the nearest card
    // inward. With 3 cards, header to column footer gives 0 to 2; if only the header is visible it
    // gives 0 to -1, if only the column footer 3 to 2, and the loop paints nothing.
    const auto cardNear = [this, cards](int index, bool forward) {
        const Part part = partAt(index);
        if (part.card >= 0)
            return part.card;
        return part.kind == Piece::Header ? (forward ? 0 : -1) : (forward ? cards : cards - 1);
    };
    const int from = cardNear(first, true), to = cardNear(last, false);
    const int h = viewport()->height();
    for (int card = from; card <= to; ++card) {
        const Card& c = m_shape.cards[size_t(card)];
        // A card reaches from its head to its last piece, widened by the padding that itemOf()
        // left free. In a view 800 high, a card from -3000 to 2000 is painted from -40 to 840.
        const QRect head = itemRect(c.first);
        const QRect end = itemRect(c.first + piecesOf(c) - 1);
        // A card far taller than the screen is painted for its part on screen (the corners out of it).
        const int top = std::max(head.top() - kCardPad, -40), bottom = std::min(end.bottom() + 1 + kCardPad, h + 40);
        if (bottom <= top)
            continue;
        session_paint::paintCard(painter, QRectF(kMargin, top, viewport()->width() - 2 * kMargin, bottom - top));
    }
}

} // namespace ztl
