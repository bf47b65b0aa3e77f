#pragma once

#include <QFont>
#include <QPixmap>
#include <QStaticText>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QPainter;
class QPushButton;
class QTimer;

namespace ztl {

class RestTimer;

// While a rest runs: the ring with the time, -15s / +15s, "Sari peste" and the next set,
// drawn over the whole window. Escape skips the rest as the platform's dismissal.
class RestPopupView : public QWidget {
    Q_OBJECT
public:
    RestPopupView(RestTimer& rest, QWidget* parent = nullptr);
    void setNextHint(const std::optional<QString>& hint);
    // Shown exactly while the rest runs.
    void follow();
    QPushButton* skipButton() const { return m_skip; }
    // The ring has eased to the rest's value.
    bool ringSettled() const;
    // What the screen reader hears of the cover: "Pauză, 1:29" (its name; the time alone is
    // its value).
    QString spokenTime() const;
    // What "Sari peste" says: what the tick recorded, then the next set ("Următoarea: ...").
    QString spokenNext() const;
    // What a tick recorded ("Seria 1, 40 kg × 10"): said with the rest it starts, or alone when
    // none follows.
    void tellRecorded(const QString& said);
    // Where the exercise's name is drawn (its lines, at most two, the second elided) and the
    // "PAUZĂ" under it.
    QStringList nameLines() const;
    QRect nameRect() const;
    QRect captionRect() const;

signals:
    // The rest is over and the cover gone: the keyboard's focus, which was on "Sari peste",
    // is for the screen to place.
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab stays on the pop-up's buttons: the set rows lie under it.
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The next set's hint as the cover shows it, and the cover's description made of it.
    QString hintText() const;
    void describe();
    void place();
    // Tells the screen reader the time now: after -15s / +15s, at ten seconds left and at the
    // end, not at every tick; the start is told by the keyboard landing on "Sari peste".
    void announce(bool starting = false);
    void adjust(int by);
    QString stillKey() const;
    void paintStill(QPainter& p) const;
    QRectF ringSquare() const;
    RestTimer& m_rest;
    std::optional<QString> m_hint;
    QPushButton* m_minus;
    QPushButton* m_plus;
    QPushButton* m_skip;
    QString m_recorded;
    int m_lastRemaining = 0;
    bool m_adjusting = false;
    double m_shownProgress = 0;
    double m_fromProgress = 0;
    double m_targetProgress = 0;
    qint64 m_animStartMs = 0;
    QTimer* m_animation;
    QPixmap m_still;
    QString m_stillKey;
    QPixmap m_ring;
    QString m_ringKey;
    QStaticText m_time;
    QFont m_timeFont;
};

} // namespace ztl
