#include "planning/workout_builder_view.h"

#include "core/interface_language.h"
#include "planning/builder_line_card.h"
#include "planning/workout_builder_controller.h"
#include "ui/accessible_parts.h"
#include "ui/layout_hold.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

// The builder's line cards: one per line, following its line, made and built in steps (what is
// in view first, the rest in slices of the loop while the sheet is shown).

namespace ztl {

QList<BuilderLineCard*> WorkoutBuilderView::lineCards() const
{
    QList<BuilderLineCard*> made;
    for (BuilderLineCard* card : m_cards) {
        if (card)
            made.append(card);
    }
    return made;
}

BuilderLineCard* WorkoutBuilderView::lineCard(int index)
{
    if (index < 0 || index >= m_cards.size())
        return nullptr;
    if (!m_cards.at(index)) {
        BuilderLineCard* card = makeCard(index);
        showCards({card});
    }
    return m_cards.at(index);
}

bool WorkoutBuilderView::linesBuilt() const
{
    return std::all_of(m_cards.cbegin(), m_cards.cend(), [](BuilderLineCard* c) { return c && c->isBuilt(); });
}

void WorkoutBuilderView::rebuildLines()
{
    const auto& items = m_controller->state().items;
    // Cards follow their lines: a line added, removed or moved changes only its own card, so
    // the focus and the text typed elsewhere stay where they are.
    QHash<QUuid, BuilderLineCard*> byLine;
    for (BuilderLineCard* card : std::as_const(m_cards)) {
        if (card)
            byLine.insert(card->lineID(), card);
    }
    QList<BuilderLineCard*> cards(items.size(), nullptr);
    for (qsizetype i = 0; i < items.size(); ++i)
        cards[i] = byLine.take(items.at(i).id);
    // The kept cards' order, to know whether the Tab chain follows a move.
    QList<BuilderLineCard*> before;
    for (BuilderLineCard* card : std::as_const(m_cards)) {
        if (card && !byLine.contains(card->lineID()))
            before.append(card);
    }
    // Gone first, so that the form holds only the lines' own places while they are moved; out
    // of the form at once, deleted later (a card goes from inside its own button's signal).
    for (BuilderLineCard* gone : std::as_const(byLine)) {
        gone->hide();
        gone->setParent(nullptr);
        gone->deleteLater();
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        BuilderLineCard* card = cards.at(i);
        if (!card) {
            holdPlace(int(i), BuilderLineCard::estimatedHeight(items.at(i)));
            continue;
        }
        card->setIndex(int(i));
        if (m_lines->indexOf(card) != i) {
            m_lines->removeWidget(card);
            m_lines->insertWidget(int(i), card);
        }
    }
    // What is left past the lines holds the places of lines removed.
    while (m_lines->count() > items.size())
        delete m_lines->takeAt(m_lines->count() - 1);
    m_cards = std::move(cards);
    for (BuilderLineCard* card : std::as_const(m_cards)) {
        if (card)
            card->renderShown();
    }
    if (lineCards() != before)
        placeCardsInTabChain();
    // A stored workout's lines all arrive at once: the first frame shows the bases of the cards
    // in view; the other cards, and the advanced options and per-set fields, follow in slices.
    scheduleBuildSlice(buildVisibleCards(false));
}

void WorkoutBuilderView::removeLine(int index)
{
    if (index < 0 || index >= m_cards.size())
        return;
    BuilderLineCard* card = m_cards.at(index);
    QWidget* focused = focusWidget();
    // The keyboard goes to the line that takes the removed one's place (the one above after the
    // last, "Adaugă exercițiu" after the only one) before the card goes, which would leave it on
    // nothing.
    if (card && focused && card->isAncestorOf(focused)) {
        const int neighbour = index + 1 < m_cards.size() ? index + 1 : index - 1;
        QWidget* next = firstControlOf(neighbour);
        if (!next)
            next = m_addExercise;
        next->setFocus(Qt::OtherFocusReason);
        m_scroll->ensureWidgetVisible(next);
    }
    m_controller->removeLine(index);
    announce(*this, localized(u"Exercițiu șters"_s));
}

QWidget* WorkoutBuilderView::firstControlOf(int index)
{
    BuilderLineCard* card = index >= 0 ? lineCard(index) : nullptr;
    if (!card)
        return nullptr;
    const bool unchained = card->focusChain().isEmpty();
    card->buildBase();
    if (unchained)
        placeInTabChain(card);
    // A line with its exercise keeps the chooser it had hidden.
    for (QWidget* control : card->focusChain()) {
        if (!control->isHidden())
            return control;
    }
    return nullptr;
}

void WorkoutBuilderView::holdPlace(int index, int height)
{
    // The layout leaves no spacing beside an empty item: the place takes it.
    height += m_lines->spacing();
    if (QSpacerItem* place = m_lines->itemAt(index) ? m_lines->itemAt(index)->spacerItem() : nullptr) {
        if (place->sizeHint().height() != height) {
            place->changeSize(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
            m_lines->invalidate();
        }
        return;
    }
    m_lines->insertItem(index, new QSpacerItem(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed));
}

BuilderLineCard* WorkoutBuilderView::makeCard(int index)
{
    // A card is a frame of a few dozen styled widgets once built: a long workout's cards are
    // made as they come into view or in the slices, not all in the pass that reads the lines.
    auto* card = new BuilderLineCard(*m_controller, index, m_scroll->widget());
    connect(card, &BuilderLineCard::chooseExercise, this, &WorkoutBuilderView::openChooser);
    connect(card, &BuilderLineCard::removeRequested, this, &WorkoutBuilderView::removeLine);
    if (QLayoutItem* place = m_lines->itemAt(index); place && place->spacerItem())
        delete m_lines->takeAt(index);
    m_lines->insertWidget(index, card);
    m_cards[index] = card;
    return card;
}

void WorkoutBuilderView::showCards(const QList<BuilderLineCard*>& cards)
{
    QWidget* form = m_scroll->widget();
    if (cards.isEmpty() || !form->isVisible())
        return;
    // Left to the layout, each new card would be shown by a queued call of its own, the form
    // laid out again at each. Shown here, built as far as they are, with the form's layout
    // held.
    const LayoutHold hold(form);
    for (BuilderLineCard* card : cards)
        card->show();
}

bool WorkoutBuilderView::buildVisibleCards(bool whole)
{
    const auto& items = m_controller->state().items;
    bool built = false;
    QList<BuilderLineCard*> made;
    // The cards' own or estimated heights from the top of the form: about what shows (what an
    // estimate misses follows in the next slice). Cards above the visible part are skipped.
    const int top = m_scroll->verticalScrollBar()->value();
    const int bottom = top + std::max(m_scroll->viewport()->height(), height());
    // The lines start below the details and their header.
    int y = m_details->sizeHint().height() + m_linesHeader->sizeHint().height();
    for (qsizetype i = 0; i < m_cards.size() && y <= bottom; ++i) {
        BuilderLineCard* card = m_cards.at(i);
        // Taken before the build: a card just built would lay itself out to answer.
        const int h = card ? std::max(card->sizeHint().height(), card->minimumHeight())
                           : BuilderLineCard::estimatedHeight(items.at(i));
        if (y + h >= top && !(card && card->isBuilt())) {
            if (!card) {
                card = makeCard(int(i));
                made.append(card);
            }
            // A card reaching below the visible part gets only what shows of it; the slices
            // make its rest.
            const bool unchained = card->focusChain().isEmpty();
            if (whole)
                card->buildShowing(bottom - y);
            else
                card->buildBase();
            if (unchained)
                placeInTabChain(card);
            built = true;
        }
        y += h + m_lines->spacing();
    }
    showCards(made);
    return built;
}

void WorkoutBuilderView::scheduleBuildSlice(bool afterFrame)
{
    if (!isVisible())
        return;
    if (linesBuilt())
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
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        while (!m_cards.at(i) || !m_cards.at(i)->isBuilt()) {
            const qint64 before = clock.nsecsElapsed();
            if (before > 0 && before + lastStep > budgetNs) {
                scheduleBuildSlice();
                return;
            }
            if (BuilderLineCard* card = m_cards.at(i)) {
                const bool unchained = card->focusChain().isEmpty();
                card->buildStep();
                if (unchained)
                    placeInTabChain(card);
            } else {
                // Shown before it is built: its fields are shown as they are made.
                makeCard(int(i))->setVisible(m_scroll->widget()->isVisible());
            }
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
        if (const QList<QWidget*> before = other ? other->focusChain() : QList<QWidget*>(); !before.isEmpty())
            anchor = before.last();
    }
    setTabOrder(anchor, chain.first());
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain.at(i - 1), chain.at(i));
}

void WorkoutBuilderView::placeCardsInTabChain()
{
    for (BuilderLineCard* card : std::as_const(m_cards)) {
        if (card)
            placeInTabChain(card);
    }
}

} // namespace ztl
