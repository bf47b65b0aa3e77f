#pragma once

// The home's small building blocks, shared by the client home and the solo home.

#include "ui/theme.h"

#include <QFrame>
#include <QLabel>
#include <QUrl>

#include <functional>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace ztl {
class CachedImage;
class MemoryImageCache;
} // namespace ztl

namespace ztl::home {

// The standard horizontal inset of the home's column.
inline constexpr int kInset = 16;

void addInset(QVBoxLayout* column, QWidget* w);
QFrame* card(QWidget* parent, int padding, int spacing, QVBoxLayout** inner);
QLabel* label(const QString& text, TextStyle style, QWidget* parent, QFont::Weight weight = QFont::Normal,
              StyleRole role = StyleRole::None);
// A small card title: capitals, spaced, secondary.
QLabel* smallTitle(const QString& text, QWidget* parent);
QPushButton* prominent(const QString& text, const QString& symbol, QWidget* parent, int padding = 13);
QWidget* summaryRow(const QString& name, const QString& value, const std::optional<QString>& trend, QWidget* parent);

// A key figure on one line: it asks for its whole text at its font; narrowed by its tile, it
// shrinks down to `shrinkTo` of that font and only then ends in "…" (a weight of eleven
// digits), never reaching over its neighbour. A screen reader and the tooltip get it whole.
class FittedFigure : public QLabel {
public:
    FittedFigure(const QString& text, const QFont& font, QWidget* parent, qreal shrinkTo = 0.7);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();
    QString m_full;
    QFont m_base;
    qreal m_shrinkTo;
};

// A whole card that is one press target (the progress summary, a key-figure tile).
class PressArea : public QFrame {
public:
    std::function<void()> pressed;
    explicit PressArea(QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// The natural size of the bundle's banner picture `name`; empty when the bundle has none.
QSizeF heroPictureSize(const QString& name);

// The solo home's banner: the bundle's picture `imageName` covering it around its focus point
// (nothing where the bundle has no such picture), under a shade from the leading edge and one
// towards the bottom, for the texts laid out on it.
class SoloHomeBanner : public QFrame {
public:
    explicit SoloHomeBanner(const QString& imageName, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_imageName;
};

// The greeting's block: the brand gradient, or the picture at `picture` filling the block once
// it has loaded, under a shade that darkens towards the texts.
class HeroBackdrop : public QFrame {
public:
    explicit HeroBackdrop(QWidget* parent = nullptr, MemoryImageCache* cache = nullptr,
                          std::optional<QUrl> picture = std::nullopt);
    // The picture's view, under the shade; none without an address.
    CachedImage* picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CachedImage* m_picture = nullptr;
    QWidget* m_shade = nullptr;
};

} // namespace ztl::home
