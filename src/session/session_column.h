#pragma once

#include "models/session.h"

#include <QHash>
#include <QScrollArea>
#include <QUrl>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace ztl {

class APIClient;
class SessionExerciseHeader;
class SessionHeaderCard;
class SessionSetRow;
class SetStore;

// A session screen's column: the header card, one card per exercise with its set rows, and
// what a screen adds through its hooks. The cards are built once per shape of the session (its
// exercises and sets in order): those on screen before the first paint, the rest right after
// it; any other change updates the rows in place, so focus and typed text stay. The rows talk
// to the SetStore directly.
class SessionColumn : public QScrollArea {
    Q_OBJECT
public:
    // What a screen adds to the column; every hook is optional and runs when a card is built.
    struct Hooks {
        // Beside the exercise's head, at the top of its card.
        std::function<QWidget*(const SessionExercise& ex, QWidget* card)> cardCorner;
        // Below the exercise's set rows.
        std::function<QWidget*(const SessionExercise& ex, QWidget* card)> cardFooter;
        // The row's "Șterge seria", for the set of an exercise with `setCount` sets; none without.
        std::function<std::function<void()>(const SetResult& set, qsizetype setCount)> deleteSet;
        // Below the last card.
        std::function<QWidget*(QWidget* content)> columnFooter;
    };

    SessionColumn(APIClient& api, SetStore& sets, QWidget* parent = nullptr);
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // Shows the store's session under a header with this badge and note.
    void render(const QString& badge, const std::optional<QString>& note);

    SessionSetRow* setRow(qint64 setID) const { return m_rows.value(setID); }
    SessionExerciseHeader* exerciseHeader(qint64 exerciseID) const { return m_heads.value(exerciseID); }
    // The cards built so far; all of them once the first frame is painted.
    int builtCards() const { return m_built; }

signals:
    void photoRequested(const QUrl& url);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    QWidget* buildCard(const SessionExercise& ex);
    void buildRest();

    APIClient& m_api;
    SetStore& m_sets;
    Hooks m_hooks;
    QList<qint64> m_shape;
    QList<SessionExercise> m_order;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_column = nullptr;
    // Layout items after the cards: the column footer (when any) and the closing stretch.
    int m_tail = 1;
    int m_built = 0;
    bool m_restPending = false;
    SessionHeaderCard* m_header = nullptr;
    QHash<qint64, SessionSetRow*> m_rows;
    QHash<qint64, SessionExerciseHeader*> m_heads;
};

} // namespace ztl
