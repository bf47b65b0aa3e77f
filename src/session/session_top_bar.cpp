/*
 * Places three child widgets by hand, without a QLayout. One width test decides whether the title
 * shares the buttons' row or drops to a line below, and both the height calculation and the
 * placing ask it, so the height reported to the parent agrees with what is laid out. Placing runs
 * on a resize and when the back button is shown or hidden. A hidden back button gives up its
 * width, while the finish button's width stays reserved even when it is hidden.
 */
#include "session/session_top_bar.h"

#include "core/interface_language.h"
#include "session/session_views.h"
#include "ui/icons.h"

#include <QEvent>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

constexpr QMargins kBarMargins{12, 8, 12, 8};
constexpr int kSpacing = 6;
constexpr int kLineSpacing = 2;

} // namespace

SessionTopBar::SessionTopBar(const QString& title, const QFont& titleFont, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"sessionTopBar"_s);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_back = new QToolButton(this);
    m_back->setObjectName(u"backButton"_s);
    m_back->setIcon(Icons::icon(u"chevron.left", ThemeColor::Accent, 20));
    m_back->setText(localized(u"Înapoi"_s));
    m_back->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_title = new SessionBarTitle(title, this);
    m_title->setObjectName(u"sessionTitle"_s);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(titleFont);
    m_title->setAlignment(Qt::AlignCenter);
    m_finish = new SessionFinishToolbarButton(this);
    m_finish->hide();
    // The back button goes with the summary: the title may take its room.
    m_back->installEventFilter(this);
    setTabOrder(m_back, m_finish);
}

int SessionTopBar::rowHeight() const
{
    return std::max(m_back->sizeHint().height(), m_finish->height());
}

int SessionTopBar::leadingWidth() const
{
    return m_back->isHidden() ? 0 : m_back->sizeHint().width() + kSpacing;
}

int SessionTopBar::titleWidth() const
{
    // Two pixels of slack over the measured text, so a title counted as fitting is not elided in
    // the row.
    return m_title->fontMetrics().horizontalAdvance(m_title->text()) + 2;
}

bool SessionTopBar::titleBelow(int width) const
{
    // leadingWidth() already holds the gap after the back button. At width 400, with a leading
    // width of 80 and a finish button of 180, 400 - 24 - 80 - 6 - 180 leaves 110, so a title of
    // 111 goes below.
    const int between = width - kBarMargins.left() - kBarMargins.right() - leadingWidth() - kSpacing - m_finish->width();
    return titleWidth() > between;
}

int SessionTopBar::heightForWidth(int width) const
{
    int h = kBarMargins.top() + rowHeight() + kBarMargins.bottom();
    if (titleBelow(width))
        h += kLineSpacing + m_title->fontMetrics().height();
    return h;
}

QSize SessionTopBar::sizeHint() const
{
    const int w = kBarMargins.left() + leadingWidth() + titleWidth() + kSpacing + m_finish->width() + kBarMargins.right();
    return {w, heightForWidth(w)};
}

QSize SessionTopBar::minimumSizeHint() const
{
    // The title is left out because it can move below and be elided there. At this width the room
    // between the buttons is negative, so the height includes the title's line.
    const int w = kBarMargins.left() + leadingWidth() + m_finish->width() + kBarMargins.right();
    return {w, heightForWidth(w)};
}

void SessionTopBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

bool SessionTopBar::eventFilter(QObject* watched, QEvent* event)
{
    // The ToParent events follow the button's own hidden flag, which leadingWidth() reads, even
    // while the bar itself is not on screen. place() is called directly because the new hints may
    // leave the bar's size unchanged, and then no resize event comes.
    if (watched == m_back && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        updateGeometry();
        place();
    }
    return QWidget::eventFilter(watched, event);
}

void SessionTopBar::place()
{
    const QRect inner = rect().marginsRemoved(kBarMargins);
    const int row = rowHeight();
    const QSize back = m_back->sizeHint();
    m_back->setGeometry(inner.left(), inner.top() + (row - back.height()) / 2, back.width(), back.height());
    // QRect::right() is left + width - 1, hence the added pixel.
    m_finish->move(inner.right() + 1 - m_finish->width(), inner.top() + (row - m_finish->height()) / 2);
    if (titleBelow(width())) {
        m_title->setGeometry(inner.left(), inner.top() + row + kLineSpacing, inner.width(), m_title->fontMetrics().height());
    } else {
        const int left = inner.left() + leadingWidth();
        m_title->setGeometry(left, inner.top(), inner.right() + 1 - kSpacing - m_finish->width() - left, row);
    }
}

} // namespace ztl
