#pragma once

#include "models/session.h"
#include "ui/lazy_column.h"

#include <QHash>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

namespace ztl {

class APIClient;
class SessionExerciseHeader;
class SessionHeaderCard;
class SessionSetRow;
class SetStore;

// A session screen's column: the header card, one card per exercise with its set rows, and
// what a screen adds through its hooks. Its items are the pieces of the cards (an exercise's
// head, each set row, the card's footer), built only in and near the viewport, so a session of
// any size opens at once; the cards' surfaces are painted under them. A change of shape (a set
// or an exercise added or removed) replaces only the pieces concerned, any other change updates
// the built ones in place, so focus and typed text stay. The rows talk to the SetStore directly;
// a row made again shows the text typed in it.
class SessionColumn : public LazyColumn {
    Q_OBJECT
public:
    // What a screen adds to the column; every hook is optional and runs when a piece is built.
    struct Hooks {
        // Beside the exercise's head, at the top of its card.
        std::function<QWidget*(const SessionExercise& ex, QWidget* parent)> cardCorner;
        // Below the exercise's set rows.
        std::function<QWidget*(const SessionExercise& ex, QWidget* parent)> cardFooter;
        // The row's "Șterge seria", for the set of an exercise with `setCount` sets; none without.
        std::function<std::function<void()>(const SetResult& set, qsizetype setCount)> deleteSet;
        // Below the last card.
        std::function<QWidget*(QWidget* parent)> columnFooter;
    };

    SessionColumn(APIClient& api, SetStore& sets, QWidget* parent = nullptr);
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // Shows the store's session under a header with this badge and note.
    void render(const QString& badge, const std::optional<QString>& note);
    // While the screen waits for its session: draws a sample of each piece out of sight, one
    // per turn of the event loop, so that the fonts, glyphs and styles the first session shown
    // needs are ready before it comes (the first frame paid for them otherwise). Stops once a
    // session is shown.
    void prepareWhileWaiting();

    // The widgets built at the moment: null for a piece far from the viewport.
    SessionSetRow* setRow(qint64 setID) const { return m_rows.value(setID); }
    SessionExerciseHeader* exerciseHeader(qint64 exerciseID) const { return m_heads.value(exerciseID); }
    int builtRows() const { return int(m_rows.size()); }
    // The exercise cards the column holds, each built as it comes near the viewport.
    int builtCards() const { return int(m_shape.cards.size()); }
    // Brings the set's row into view, built.
    SessionSetRow* scrollToSet(qint64 setID);
    // The keyboard on the first set not yet done (its first field), in view; false when every
    // set is done.
    bool focusNextOpenSet();
    // The keyboard on the set's first field (on its row when it has none), in view; false when
    // the session has no such set.
    bool focusSet(qint64 setID);

signals:
    void photoRequested(const QUrl& url, const QString& name);

protected:
    void paintUnder(QPainter& painter, int first, int last) override;

private:
    enum class Piece : quint8 { Header, Head, Set, Footer, ColumnFooter };
    struct Part {
        Piece kind;
        int card = -1;     // the exercise's place in the order
        qsizetype set = 0; // the set's place in its exercise
    };
    // Per exercise card: its exercise, the index of its head, its sets.
    struct Card {
        qint64 id = 0;
        int first = 0;
        int sets = 0;
        quint64 setIDsHash = 0;
    };
    struct Shape {
        QList<SessionExercise> order;
        std::vector<Card> cards;
        int count = 0;
    };
    // Pieces are worked out from the cards: the column holds O(exercises), not one entry per set.
    Part partAt(int index) const { return partIn(m_shape, index); }
    Part partIn(const Shape& shape, int index) const;
    // What makes two pieces the same one: its kind and the exercise's or set's id.
    std::pair<Piece, qint64> keyIn(const Shape& shape, int index) const;
    int piecesOf(const Card& card) const { return 1 + card.sets + (m_hooks.cardFooter ? 1 : 0); }
    Item itemFor(int index) const;
    static Item itemOf(Piece kind, bool afterHeader);
    // The digest's record mark of the card, while the column shows the store's digest.
    std::optional<bool> recordOf(int card) const;
    QList<Run> itemsFor(int from, int n) const;
    QWidget* create(int index, QWidget* parent);
    void dropped(QWidget* widget);
    void updateBuilt();
    std::function<void()> deleteActionFor(const SetResult& set, qsizetype setCount) const;
    void prepareStep();
    void tellExerciseEntered(const SessionSetRow& row, QWidget& control);

    APIClient& m_api;
    SetStore& m_sets;
    Hooks m_hooks;
    QString m_badge;
    std::optional<QString> m_note;
    // The exercises in their order, each with its sets in order, and their cards.
    Shape m_shape;
    SessionHeaderCard* m_header = nullptr;
    QHash<qint64, SessionSetRow*> m_rows;
    QHash<qint64, SessionExerciseHeader*> m_heads;
    QTimer* m_prepare = nullptr;
    int m_prepared = 0;
    bool m_orderLent = false;
    // The exercise whose sets the keyboard was in last.
    std::optional<qint64> m_keyboardExercise;
};

} // namespace ztl
