#include "ui/mac_scaled.h"

#include "ui/focus_scope.h"
#include "ui/theme.h"

#include <QAccessible>
#include <QApplication>
#include <QTimer>

#include <QFocusEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <functional>
#include <utility>

namespace ztl {

namespace {

constexpr char kWideFromProperty[] = "ztlWideFrom";

// Calls back once the scene has taken the view's focus, so that an empty scene focus can be
// given to the content.
class ContentView final : public QGraphicsView {
public:
    ContentView(QGraphicsScene* scene, QWidget* parent, std::function<void()> focusedIn)
        : QGraphicsView(scene, parent), m_focusedIn(std::move(focusedIn))
    {
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QGraphicsView::focusInEvent(event);
        m_focusedIn();
    }

private:
    std::function<void()> m_focusedIn;
};

// Qt embeds a window child of the content (a dialog) as a panel beside it, scaled in place,
// but leaves it modeless: a modal one must block the content as it would block a window.
class ContentProxy final : public QGraphicsProxyWidget {
protected:
    // Past the content's last control Qt hands Tab to the scene, whose one item is this proxy,
    // focused already: the keyboard would stay on that control. It goes round instead.
    bool focusNextPrevChild(bool next) override
    {
        QWidget* content = widget();
        QWidget* before = content ? content->focusWidget() : nullptr;
        const bool moved = QGraphicsProxyWidget::focusNextPrevChild(next);
        if (content && before && content->focusWidget() == before)
            return cycleFocusWithin(*content, next) || moved;
        return moved;
    }

    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override
    {
        if (change == ItemChildAddedChange) {
            // The child is still being constructed: only its QObject part can be used now.
            if (QGraphicsObject* child = value.value<QGraphicsItem*>()->toGraphicsObject()) {
                const auto follow = [child] {
                    auto* sub = qgraphicsitem_cast<QGraphicsProxyWidget*>(child);
                    if (!sub)
                        return;
                    const QWidget* w = sub->widget();
                    sub->setPanelModality(w && w->isModal() ? SceneModal : NonModal);
                };
                // It gets its widget only after it is added, and is shown with it.
                QObject::connect(child, &QGraphicsObject::visibleChanged, child, follow);
            }
        }
        return QGraphicsProxyWidget::itemChange(change, value);
    }
};

} // namespace

ScaledGeometry macScaledGeometry(QSizeF window, qreal wideFrom)
{
    const qreal w = std::max<qreal>(window.width(), 0);
    const qreal h = std::max<qreal>(window.height(), 0);
    const qreal s = std::clamp(h / macDesignHeight, qreal(1), macMaxScale);
    const bool wide = wideFrom > 0 && w / s >= wideFrom;
    const QSizeF content(wide ? w / s : std::min(w / s, macMaxContentWidth), h / s);
    return {s, content, QPointF((w - content.width() * s) / 2, 0)};
}

MacScaled::MacScaled(QWidget* content, QWidget* parent)
    : QWidget(parent), m_scene(new QGraphicsScene(this))
{
    m_view = new ContentView(m_scene, this, [this] {
        focusContentIfNone();
        // Qt tells of the view's own focus after its focus-in event: this comes after that.
        QTimer::singleShot(0, this, &MacScaled::tellReaderOfContentFocus);
    });
    // Named as the window, for a screen reader that lands on it before the content's control.
    m_view->setAccessibleName(QGuiApplication::applicationDisplayName());
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scene coordinates are the view's pixels: no anchoring, no centring of a small scene.
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view->setTransformationAnchor(QGraphicsView::NoAnchor);
    m_view->setResizeAnchor(QGraphicsView::NoAnchor);
    m_view->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    setFocusProxy(m_view);
    // Inside the scene Qt does not move the keyboard on when its control goes: it stays on a
    // hidden control or on none, and only the view holds the window's focus.
    qApp->installEventFilter(this);

    applyBackground();
    connect(&Theme::instance(), &Theme::appearanceChanged, this, &MacScaled::applyBackground);
    setContent(content);
}

MacScaled::~MacScaled()
{
    // The scene owns the proxy and the proxy the content: end them before the view goes.
    m_view->setScene(nullptr);
    delete m_scene;
}

void MacScaled::setContent(QWidget* content)
{
    const bool hadFocus = m_view->hasFocus();
    delete m_proxy; // and with it the previous content
    m_proxy = nullptr;
    m_content = content;
    if (!content)
        return;
    if (content->parentWidget()) // only top-level widgets can be embedded
        content->setParent(nullptr);
    m_proxy = new ContentProxy;
    m_proxy->setWidget(content);
    m_scene->addItem(m_proxy);
    relayout();
    if (hadFocus)
        focusContentIfNone();
}

QPointF MacScaled::mapFromContent(const QWidget* widget, QPointF point) const
{
    if (!widget)
        return point;
    // The content and the dialogs embedded beside it each have a proxy of their own.
    const QWidget* top = widget->window();
    const QGraphicsProxyWidget* proxy = top->graphicsProxyWidget();
    if (!proxy || proxy->scene() != m_scene)
        return point;
    const QPointF scenePoint = proxy->mapToScene(widget->mapTo(top, point));
    return m_view->viewport()->mapTo(this, m_view->viewportTransform().map(scenePoint));
}

QImage MacScaled::grabContent() const
{
    return m_content ? m_content->grab().toImage() : QImage();
}

void MacScaled::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void MacScaled::setWideFrom(QWidget& content, qreal width)
{
    content.setProperty(kWideFromProperty, width);
}

void MacScaled::relayout()
{
    const qreal wideFrom = m_content ? m_content->property(kWideFromProperty).toReal() : 0;
    m_geometry = macScaledGeometry(QSizeF(size()), wideFrom);
    const QRectF frame(QPointF(0, 0), QSizeF(size()));
    m_view->setGeometry(rect());
    m_scene->setSceneRect(frame);
    m_view->setSceneRect(frame);
    m_view->horizontalScrollBar()->setValue(0);
    m_view->verticalScrollBar()->setValue(0);
    if (!m_proxy)
        return;
    m_proxy->setScale(m_geometry.scale);
    m_proxy->setPos(m_geometry.offset);
    m_proxy->resize(m_geometry.contentSize);
    // A content whose form follows its width (the trainer's sidebar) asks for less room only
    // once it has taken the new width and its layout has settled: it is given the frame again.
    if (m_proxy->size() != m_geometry.contentSize) {
        QMetaObject::invokeMethod(this, [this] {
            if (m_proxy)
                m_proxy->resize(m_geometry.contentSize);
        }, Qt::QueuedConnection);
    }
}

void MacScaled::applyBackground()
{
    const QColor background = Color::ztlBackground();
    m_view->setBackgroundBrush(background);
    QPalette p = palette();
    p.setColor(QPalette::Window, background);
    setPalette(p);
    setAutoFillBackground(true);
}

bool MacScaled::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::DynamicPropertyChange && watched == m_content
        && static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == kWideFromProperty) {
        relayout();
        return false;
    }
    if ((type != QEvent::FocusIn && type != QEvent::Hide) || !watched->isWidgetType() || !m_content)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (type == QEvent::FocusIn && m_content->isAncestorOf(widget)) {
        if (m_focused != widget) {
            if (m_focused)
                disconnect(m_focused, &QObject::destroyed, this, nullptr);
            m_focused = widget;
            m_focusScopes.clear();
            for (QWidget* up = widget->parentWidget(); up && up != m_content; up = up->parentWidget())
                m_focusScopes.append(up);
            connect(widget, &QObject::destroyed, this, &MacScaled::keepKeyboardInContent);
        }
    } else if (type == QEvent::Hide && m_focused && (widget == m_focused || widget->isAncestorOf(m_focused))) {
        keepKeyboardInContent();
    }
    return false;
}

void MacScaled::keepKeyboardInContent()
{
    // After the event loop: whoever removed the control may hand the keyboard on itself.
    QTimer::singleShot(0, this, [this] {
        if (!m_proxy || !m_content || !m_view->hasFocus())
            return;
        QWidget* now = m_content->focusWidget();
        if (!now || now == m_content || !now->isVisible() || !(now->focusPolicy() & Qt::TabFocus)) {
            // The first control where the keyboard was: the nearest part still shown.
            now = nullptr;
            QList<QPointer<QWidget>> scopes = m_focusScopes;
            scopes.append(m_content);
            for (const QPointer<QWidget>& scope : std::as_const(scopes)) {
                if (!scope || !scope->isVisible())
                    continue;
                if (const QList<QWidget*> stops = tabStopsInReadingOrder(*scope); !stops.isEmpty()) {
                    now = stops.first();
                    break;
                }
            }
        }
        if (!now)
            return;
        now->setFocus(Qt::OtherFocusReason);
        if (!m_proxy->hasFocus())
            m_proxy->setFocus(Qt::OtherFocusReason);
    });
}

// The window coming back (a sheet or an alert closed) focuses the view, and the screen reader
// hears only that: the control of the content that holds the keyboard did not change, so Qt
// tells it nothing of that control.
void MacScaled::tellReaderOfContentFocus()
{
    if (!m_content || !QAccessible::isActive() || !m_view->hasFocus())
        return;
    QWidget* now = m_content->focusWidget();
    if (!now || !now->isVisible())
        return;
    QAccessibleEvent focus(now, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void MacScaled::focusContentIfNone()
{
    if (!m_proxy || m_scene->focusItem())
        return;
    if (QWidget* last = m_content->focusWidget())
        last->setFocus(Qt::OtherFocusReason);
    else
        m_proxy->setFocus(Qt::TabFocusReason); // the first widget of the content's tab chain
}

} // namespace ztl
