/*
 * A click on the button and the platform's refresh key both end in one handler, which runs the
 * reload callback unless a refresh is marked as running. The handler does not set that mark: the
 * owner has to call setRefreshing(true) when loading starts and setRefreshing(false) when it ends,
 * or further presses start more reloads or stay ignored.
 */
#include "ui/refresh_button.h"

#include "core/interface_language.h"
#include "ui/busy_indicator.h"
#include "ui/icons.h"
#include "ui/theme.h"

#include <QShortcut>

using namespace Qt::StringLiterals;

namespace ztl {

RefreshButton::RefreshButton(QWidget* screen, std::function<void()> reload, QWidget* parent)
    : QToolButton(parent ? parent : screen), m_reload(std::move(reload))
{
    setObjectName(u"refreshButton"_s);
    setIcon(Icons::icon(u"arrow.clockwise", ThemeColor::Accent, 22));
    setIconSize(QSize(22, 22));
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    const QString name = localized(u"Reîncarcă"_s);
    setAccessibleName(name);
    setToolTip(name + u" (F5)"_s);
    m_busy = new BusyIndicator(20, this);
    m_busy->hide();
    connect(this, &QToolButton::clicked, this, &RefreshButton::trigger);
    // Owned by the screen, so it can outlive the button; the connection ends with the button.
    auto* key = new QShortcut(QKeySequence::Refresh, screen);
    connect(key, &QShortcut::activated, this, &RefreshButton::trigger);
}

void RefreshButton::trigger()
{
    if (!m_refreshing && m_reload)
        m_reload();
}

void RefreshButton::setRefreshing(bool refreshing)
{
    if (refreshing == m_refreshing)
        return;
    m_refreshing = refreshing;
    m_busy->setVisible(refreshing);
    setIcon(refreshing ? QIcon() : Icons::icon(u"arrow.clockwise", ThemeColor::Accent, 22));
    setAccessibleDescription(refreshing ? localized(u"Se încarcă…"_s) : QString());
}

void RefreshButton::resizeEvent(QResizeEvent* event)
{
    QToolButton::resizeEvent(event);
    m_busy->move((width() - m_busy->width()) / 2, (height() - m_busy->height()) / 2);
}

} // namespace ztl
