#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

class QGraphicsProxyWidget;
class QGraphicsScene;
class QGraphicsView;

namespace ztl {

// Where the content goes in a window of a given size: laid out at contentSize, scaled by
// `scale` about its top-left corner, then placed at `offset` (window coordinates).
struct ScaledGeometry {
    qreal scale = 1;
    QSizeF contentSize;
    QPointF offset;

    friend bool operator==(const ScaledGeometry&, const ScaledGeometry&) = default;
};

inline constexpr qreal macDesignHeight = 860;
inline constexpr qreal macMaxScale = 1.5;
inline constexpr qreal macMaxContentWidth = 820;

// s = H / 860 clamped to [1, 1.5]; frame min(W / s, 820) x H / s; scaled frame top-aligned and
// centred horizontally. A content that lays itself out for wide frames (`wideFrom` > 0) takes
// the whole W / s once that is at least `wideFrom`. Empty or invalid sizes count as 0 x 0.
ScaledGeometry macScaledGeometry(QSizeF window, qreal wideFrom = 0);

// Hosts one content widget at the design size and scales it up in tall windows, with
// Color::ztlBackground (following the theme's appearance) beside and behind it.
//
// The content lives in a QGraphicsProxyWidget: its own coordinates, size() and grab() stay
// those of the unscaled frame. Its window() is the content itself, not the desktop window.
// A dialog parented inside the content is embedded beside it, scaled in place, and blocks the
// content while modal (QApplication::activeModalWidget() does not see it); a dialog parented
// to the desktop window, or flagged Qt::BypassGraphicsProxyWidget, is a separate window,
// not scaled.
class MacScaled : public QWidget {
    Q_OBJECT

public:
    // Takes ownership of `content`.
    explicit MacScaled(QWidget* content, QWidget* parent = nullptr);
    ~MacScaled() override;

    QWidget* content() const { return m_content; }
    // Deletes the current content and shows `content` in its place (a language change
    // rebuilds the whole content).
    void setContent(QWidget* content);

    // Said by a content that has a form of its own for wide windows (the trainer's tabs with
    // their sidebar): the unscaled width from which it takes the window's whole width; 0 for
    // none. It may change while shown.
    static void setWideFrom(QWidget& content, qreal width);

    // The geometry in effect for the current size.
    ScaledGeometry scaledGeometry() const { return m_geometry; }

    // A point in the coordinates of `widget` (the content, a dialog embedded with it, or a
    // descendant of either) in this widget's coordinates, as it shows on screen.
    QPointF mapFromContent(const QWidget* widget, QPointF point) const;
    // The content alone at its logical size, unscaled.
    QImage grabContent() const;

    QGraphicsView* view() const { return m_view; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relayout();
    // The control holding the keyboard went (deleted, or hidden): the keyboard goes to a shown
    // control of the content, the first one near where it was.
    void keepKeyboardInContent();
    void applyBackground();
    void focusContentIfNone();
    void tellReaderOfContentFocus();

    QGraphicsScene* m_scene = nullptr;
    QGraphicsView* m_view = nullptr;
    QGraphicsProxyWidget* m_proxy = nullptr;
    QPointer<QWidget> m_content;
    ScaledGeometry m_geometry;
    QPointer<QWidget> m_focused;
    QList<QPointer<QWidget>> m_focusScopes;
};

} // namespace ztl
