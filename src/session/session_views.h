#pragma once

#include "session/session_logic.h"
#include "models/session.h"

#include <QPixmap>
#include <QPushButton>
#include <QStaticText>
#include <QFont>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QGridLayout;
class QLabel;
class QPainter;
class QLineEdit;

class QTimer;
class QToolButton;
class QVBoxLayout;

namespace ztl {

enum class ThemeColor;
class APIClient;
class Clock;
class RestTimer;

// The card at the top of a session screen: badge, live clock, progress, counts, note.
class SessionHeaderCard : public QWidget {
    Q_OBJECT
public:
    explicit SessionHeaderCard(QWidget* parent = nullptr);
    void setSession(const Session& session, const QString& badge, const std::optional<QString>& note);
    // With the counts already worked out (a long session's, on the worker that decoded it).
    void setSession(const Session& session, HeaderCounts counts, const QString& badge, const std::optional<QString>& note);
    QString clockText() const;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    // The note wraps: a long client name in Coach Mode stays whole.
    int heightForWidth(int width) const override;

    // What the card says to a screen reader: badge, time, counts and note in one name.
    QString spokenText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The time in its name is the one of the moment the keyboard reaches it.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QRect noteTextRect(int width) const;
    void nameForReader();

    std::optional<QString> m_startedAt;
    // A session that ended shows its length: its clock stands.
    std::optional<QString> m_completedAt;
    HeaderCounts m_counts;
    QString m_badge;
    std::optional<QString> m_note;
    QTimer* m_clock;
    bool m_shown = false;
};

// A block of a session screen (one exercise with its sets): the card surface with its border.
class SessionCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The title of a session's top bar: gives way to the finish button, shortened with an ellipsis.
class SessionBarTitle : public QLabel {
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// "Termină antrenamentul" on the session's fixed green, hidden until a set is done.
class SessionFinishToolbarButton : public QPushButton {
    Q_OBJECT
public:
    explicit SessionFinishToolbarButton(QWidget* parent = nullptr);
    void setState(bool visible, bool disabled);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The exercise's name as its card shows it ("Exercițiu" when it has none).
QString exerciseName(const SessionExercise& ex);

// One set: badge, target or recorded values, the typed fields and the tick/untick button.
// Typed text goes to `inputChanged` exactly as typed; Tab moves weight -> reps -> tick.
class SessionSetRow : public QWidget {
    Q_OBJECT
public:
    SessionSetRow(const SetResult& set, const SessionExercise& ex, const SetInput& input, QWidget* parent = nullptr);
    void update(const SetResult& set, const SessionExercise& ex, const SetInput& input, bool busy);
    qint64 setID() const { return m_set.id; }
    // The exercise the set belongs to, without its sets.
    const SessionExercise& exercise() const { return m_ex; }
    QLineEdit* weightField() const { return m_weight; }
    QLineEdit* repsField() const { return m_reps; }
    QPushButton* tickButton() const { return m_tick; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    // Offers "Șterge seria" in the context menu while the set is not completed; none without.
    void setDeleteAction(std::function<void()> action) { m_deleteAction = std::move(action); }
    bool offersDelete() const { return m_deleteAction && !m_set.isCompleted(); }

signals:
    void inputChanged(qint64 setID, const ztl::SetInput& input);
    void completeRequested(qint64 setID);
    void uncompleteRequested(qint64 setID);
    // The keyboard came to one of the row's fields or its tick, before a screen reader is told.
    void keyboardEntered(QWidget* control);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyColors();
    void place();
    // Each field as wide as its text asks (58 at least), as far as the row has room for it.
    std::pair<int, int> fieldWidths(int width) const;
    int trailingWidth(int width) const;
    void measureFields();
    void fitFont(QLineEdit* edit, int width);
    int fieldHeight() const;
    int textHeight(int width) const;
    int targetHeight(int textWidth) const;

    // A text the row paints where a plain label would stand: a row is built for every set that
    // comes into view, and a label each was most of its cost.
    struct Text {
        Text() = default;
        Text(const QFont& f, int fl, ThemeColor c, const QString& t = {}) : text(t), font(f), flags(fl), color(c) {}
        QString text;
        QFont font;
        int flags = 0;
        ThemeColor color{};
        QRect rect;
        bool shown = true;
        // What a label of this text would ask for.
        int height() const;
        void paint(QPainter& p) const;
    };

    std::function<void()> m_deleteAction;
    SetResult m_set;
    SessionExercise m_ex;
    SetInput m_input;
    bool m_busy = false;
    bool m_shown = false;
    bool m_hasFields = false;
    Text m_primary;
    Text m_secondary;
    QLineEdit* m_weight;
    Text m_weightUnit;
    QLineEdit* m_reps;
    Text m_repsUnit;
    QPushButton* m_tick;
    // What the fields' texts ask for.
    QFont m_fieldFont;
    int m_fieldFrame = 0;
    int m_weightWanted = 0;
    int m_repsWanted = 0;
    mutable QString m_targetText;
    mutable QFont m_targetFont;
    mutable QHash<int, int> m_targetHeights;
};

// The head of one exercise card: position, thumbnail, name with the record mark, tags, last
// time's sets. The name wraps to two lines, then elides; the whole name is its tooltip.
class SessionExerciseHeader : public QWidget {
    Q_OBJECT
public:
    SessionExerciseHeader(int index, const SessionExercise& ex, APIClient& api, QWidget* parent = nullptr);
    // `record`: whether the record mark shows, when it is known already (beatsBest goes over
    // every completed set).
    SessionExerciseHeader(int index, const SessionExercise& ex, std::optional<bool> record, APIClient& api,
                          QWidget* parent = nullptr);
    void setExercise(const SessionExercise& ex, std::optional<bool> record = std::nullopt);
    // The exercise's place in the session, shown in its badge.
    void setIndex(int index);
    qint64 exerciseID() const { return m_ex.id; }
    QString lastTimeText() const;
    bool showsRecord() const { return m_record; }
    // The name as shown at the header's width: one or two lines.
    QStringList nameLines() const { return nameLinesFor(width()); }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void photoRequested(const QUrl& url, const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect thumbRect() const;
    int textLeft() const;
    QStringList nameLinesFor(int width) const;
    int m_index;
    mutable int m_linesWidth = -1;
    mutable QStringList m_lines;
    SessionExercise m_ex;
    bool m_record = false;
    APIClient& m_api;
    std::optional<QUrl> m_thumb;
    QWidget* m_image = nullptr;
    bool m_shown = false;
};

// A joint workout's wide button: the partners' symbol and a text in white on the joint
// workout's gradient (the same in both appearances), with a chevron when it opens a screen.
class PartnerGradientButton : public QPushButton {
    Q_OBJECT
public:
    PartnerGradientButton(const QString& text, bool chevron, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_chevron;
};

// The finished session: seal, title, tiles, records, "Gata".
class SessionSummaryView : public QWidget {
    Q_OBJECT
public:
    SessionSummaryView(std::optional<Session> session, qint64 durationSeconds, qint64 pauseSeconds,
                       std::optional<qint64> sharedID, QWidget* parent = nullptr);
    const QList<SummaryTile>& tiles() const { return m_tiles; }
    // The heart rate and the calories of the session, from its start to a second ago: measured
    // when the store has them, else the estimate with the latest weight. Once per appearance.
    void loadHealth(HealthKitManager& health, const Clock& clock);

    // Saves the typed name and tells, through `saved`, whether it was saved; `saved` may be
    // called after the summary is gone.
    using SaveName = std::function<void(const QString& name, std::function<void(bool saved)> saved)>;
    // Adds the name section above "Gata"; `suggestion` fills the empty field each time the
    // summary comes on screen.
    void showNameSection(const std::optional<QString>& suggestion, SaveName save);
    QLineEdit* nameField() const { return m_nameField; }
    QPushButton* saveNameButton() const { return m_saveNameButton; }
    bool nameSaved() const { return m_nameSaved; }
    bool savingName() const { return m_savingName; }

signals:
    void doneRequested();
    // "Compară cu partenerul" of a joint workout: the host opens the comparison.
    void compareRequested(qint64 sharedID);

protected:
    void showEvent(QShowEvent* event) override;
    // Tab stays on the summary: the finished screen's controls lie under it.
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The title is heard once the summary's window is active: what a screen reader hears from a
    // window still waiting for the activation back from a closing alert, it drops.
    void announceArrival();
    void saveName();
    void renderNameSection();
    void renderTiles(std::optional<qint64> heartRate, std::optional<Calories> calories);

    std::optional<Session> m_session;
    qint64 m_durationSeconds = 0;
    qint64 m_pauseSeconds = 0;
    QList<SummaryTile> m_tiles;
    QWidget* m_figures = nullptr;
    QGridLayout* m_grid = nullptr;
    QPointer<QObject> m_healthRun;
    QWidget* m_content = nullptr; // inside the scroll
    QVBoxLayout* m_column = nullptr;
    QPushButton* m_done = nullptr;
    std::optional<QString> m_suggestion;
    SaveName m_saveName;
    QLineEdit* m_nameField = nullptr;
    QPushButton* m_saveNameButton = nullptr;
    QWidget* m_saveNameBusy = nullptr;
    bool m_nameSaved = false;
    bool m_savingName = false;
    bool m_announced = false;
};

// Lays `overlay` over the whole of its parent screen, on top, following the screen's size, and
// puts the keyboard on its first control (on the overlay itself when it has none), so that no
// key reaches the covered screen's controls.
void coverScreen(QWidget& overlay);

// An exercise photo over the whole window on black; a click anywhere closes it, and so do
// Escape, Enter and Space. To a screen reader it is an image named `name` ("Fotografie" when
// none is given), which holds the keyboard while it shows.
class FullScreenPhoto : public QWidget {
    Q_OBJECT
public:
    FullScreenPhoto(const QUrl& url, const QString& name = {}, QWidget* parent = nullptr);
    // The photo over the whole of `screen`, with the keyboard on it, closed (and deleted) by a
    // click or a key; the keyboard goes back where it was.
    static FullScreenPhoto* showOver(QWidget& screen, const QUrl& url, const QString& name = {});

signals:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
};

} // namespace ztl
