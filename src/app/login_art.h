#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QToolButton>
#include <QWidget>

class QLabel;
class QPainter;
class QTimer;

namespace ztl {

// The painted pieces of the sign-in screens: the trainer of the access card ("login_coach"),
// the card itself, the round brand mark, the round face of the language menu, and a spinner
// standing in for the platform's busy indicator.

// Width over height of the "login_coach" picture.
inline constexpr qreal loginCoachAspect = 0.92;

// A coach with a clipboard and a whistle, before a dumbbell, fitted into `rect` with its
// aspect kept. Made for the navy card it sits on in both appearances.
void paintLoginCoach(QPainter& painter, const QRectF& rect);

// The "login_coach" picture at a fixed height, its width following the aspect.
class LoginArt : public QWidget {
public:
    explicit LoginArt(int height, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A round mark in the accent colour holding a white symbol.
class BrandMark : public QWidget {
public:
    BrandMark(QString symbol, int diameter, int glyphPixels, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    int m_glyphPixels;
};

// A turning arc. Without a colour it takes the theme's secondary text colour when painted.
class Spinner : public QWidget {
public:
    explicit Spinner(int size, QColor color = {}, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor m_color;
    QTimer* m_timer = nullptr;
    int m_angle = 0;
};

// A selectable card: a picture, a title over a description, and a selection mark. Its
// selection is set by its owner; a click only reports the tap.
class AccessCard : public QAbstractButton {
public:
    struct Look {
        QColor accent;       // the mark and the border when selected
        QColor navyCard;     // background when not selected
        QColor navyCardSelected;
    };
    // `title` and `description` are shown as given (the owner looks them up).
    AccessCard(const QString& title, const QString& description, const Look& look, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return isChecked(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {}

private:
    Look m_look;
    QLabel* m_mark = nullptr;
};

// A round button 54 points across on the card colour with a border and a soft shadow, showing
// a symbol in the info colour. Only the circle takes clicks; its owner opens the menu.
class RoundMenuButton : public QToolButton {
public:
    explicit RoundMenuButton(QString symbol, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QRectF circle() const;
    QString m_symbol;
};

} // namespace ztl
