#include "planning/workout_builder_view.h"

#include "planning/builder_line_card.h"
#include "ui/layout_hold.h"

#include <QElapsedTimer>
#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

// The builder's line cards: one per line, following its line, made in steps (what is in view
// first, the rest in slices of the loop while the sheet is shown).

namespace ztl {

void WorkoutBuilderView::rebuildLines()
{
    const auto& items = m_controller->state().items;
    // Cards follow their lines: a line added, removed or moved changes only its own card, so
    // the focus and the text typed elsewhere stay where they are.
    QHash<QUuid, BuilderLineCard*> byLine;
    for (BuilderLineCard* card : std::as_const(m_cards))
        byLine.insert(card->lineID(), card);
    QList<BuilderLineCard*> cards;
    cards.reserve(items.size());
    QList<BuilderLineCard*> fresh;
    bool reordered = false;
    for (qsizetype i = 0; i < items.size(); ++i) {
        BuilderLineCard* card = byLine.take(items.at(i).id);
        if (!card) {
            card = new BuilderLineCard(*m_controller, int(i), m_scroll->widget());
            connect(card, &BuilderLineCard::chooseExercise, this, &WorkoutBuilderView::openChooser);
            fresh.append(card);
        } else if (card->index() != i) {
            card->setIndex(int(i));
        }
        if (const int at = m_lines->indexOf(card); at != i) {
            m_lines->removeWidget(card);
            m_lines->insertWidget(int(i), card);
            reordered = reordered || at >= 0;
        }
        cards.append(card);
    }
    for (BuilderLineCard* gone : std::as_const(byLine))
        delete gone;
    m_cards = std::move(cards);
    for (BuilderLineCard* card : std::as_const(m_cards))
        card->renderShown();
    if (reordered)
        placeCardsInTabChain();
    // A stored workout's lines all arrive at once: the first frame shows the bases of the cards
    // in view, their advanced options and per-set fields follow in the slices.
    const bool built = buildVisibleCards(false);
    showCards(fresh);
    scheduleBuildSlice(built);
}

void WorkoutBuilderView::showCards(const QList<BuilderLineCard*>& cards)
{
    QWidget* form = m_scroll->widget();
    if (cards.isEmpty() || !form->isVisible())
        return;
    // Left to the layout, each new card would be shown by a queued call of its own, the form
    // laid out again at each (30 cards: 14 ms). Shown here, built as far as they are, with the
    // form's layout held.
    const LayoutHold hold(form);
    for (BuilderLineCard* card : cards)
        card->show();
}

bool WorkoutBuilderView::buildVisibleCards(bool whole)
{
    bool built = false;
    // The cards' own or estimated heights from the top of the form: about what shows (what an
    // estimate misses follows in the next slice). Cards above the visible part are skipped.
    const int top = m_scroll->verticalScrollBar()->value();
    const int bottom = top + std::max(m_scroll->viewport()->height(), height());
    // The lines start below the details and their header.
    int y = m_details->sizeHint().height() + m_linesHeader->sizeHint().height();
    for (BuilderLineCard* card : std::as_const(m_cards)) {
        if (y > bottom)
            break;
        const int h = std::max(card->sizeHint().height(), card->minimumHeight());
        if (y + h >= top && !card->isBuilt()) {
            // A card reaching below the visible part gets only what shows of it; the slices
            // make its rest.
            const bool fresh = card->focusChain().isEmpty();
            if (whole)
                card->buildShowing(bottom - y);
            else
                card->buildBase();
            if (fresh)
                placeInTabChain(card);
            built = true;
        }
        y += std::max(card->sizeHint().height(), card->minimumHeight()) + m_lines->spacing();
    }
    return built;
}

void WorkoutBuilderView::scheduleBuildSlice(bool afterFrame)
{
    if (!isVisible())
        return;
    const bool rest = std::any_of(m_cards.cbegin(), m_cards.cend(), [](BuilderLineCard* c) { return !c->isBuilt(); });
    if (!rest)
        return;
    // A zero timer would run the slice in the same pass of the loop as the pending paint:
    // the frame, and every event waiting behind it, would wait for both. Past a frame's
    // length the paint has gone first.
    constexpr int frameMs = 20;
    const int delay = afterFrame ? frameMs : 0;
    if (!m_buildSlice.isActive() || m_buildSlice.interval() < delay)
        m_buildSlice.start(delay);
}

void WorkoutBuilderView::buildSlice()
{
    // Each slice keeps the main thread for less than a frame's share; the next one follows
    // the events (a paint, a key) that came meanwhile.
    // A step is not cut short: the next one starts only if one as long as the last still fits.
    constexpr qint64 budgetNs = 4'000'000;
    QElapsedTimer clock;
    clock.start();
    qint64 lastStep = 0;
    for (BuilderLineCard* card : std::as_const(m_cards)) {
        while (!card->isBuilt()) {
            const qint64 before = clock.nsecsElapsed();
            if (before > 0 && before + lastStep > budgetNs) {
                scheduleBuildSlice();
                return;
            }
            const bool fresh = card->focusChain().isEmpty();
            card->buildStep();
            if (fresh)
                placeInTabChain(card);
            lastStep = clock.nsecsElapsed() - before;
        }
    }
}

void WorkoutBuilderView::placeInTabChain(BuilderLineCard* card)
{
    const QList<QWidget*> chain = card->focusChain();
    if (chain.isEmpty())
        return;
    // After the nearest built card above, else after the details; the card's own order follows.
    QWidget* anchor = m_notes;
    for (BuilderLineCard* other : std::as_const(m_cards)) {
        if (other == card)
            break;
        if (const QList<QWidget*> before = other->focusChain(); !before.isEmpty())
            anchor = before.last();
    }
    setTabOrder(anchor, chain.first());
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain.at(i - 1), chain.at(i));
}

void WorkoutBuilderView::placeCardsInTabChain()
{
    for (BuilderLineCard* card : std::as_const(m_cards))
        placeInTabChain(card);
}

} // namespace ztl
