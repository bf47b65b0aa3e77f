#include "ui/navigation_stack.h"

#include "core/interface_language.h"
#include "ui/accessible_parts.h"
#include "ui/focus_scope.h"
#include "ui/icons.h"
#include "ui/theme.h"
#include "ui/two_lines.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {
const QString kBarItemsName = u"navigationBarItems"_s;
}

QWidget* NavigationStack::barItems(QWidget& screen)
{
    if (auto* items = screen.findChild<QWidget*>(kBarItemsName, Qt::FindDirectChildrenOnly))
        return items;
    auto* items = new QWidget(&screen);
    items->setObjectName(kBarItemsName);
    auto* row = new QHBoxLayout(items);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    return items;
}

NavigationStack::NavigationStack(QWidget* root, QWidget* parent)
    : QWidget(parent), m_stack(new QStackedWidget(this)), m_root(root)
{
    setObjectName(u"NavigationStack"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    m_stack->addWidget(root);
}

// The pages go with the stack: their screens' ends must not reach a half-destroyed stack.
NavigationStack::~NavigationStack()
{
    for (const auto& entry : std::as_const(m_pages)) {
        if (entry.screen)
            disconnect(entry.screen, nullptr, this, nullptr);
    }
}

QWidget* NavigationStack::top() const
{
    return m_pages.isEmpty() ? m_root : m_pages.last().screen.data();
}

int NavigationStack::depth() const
{
    return int(m_pages.size()) + 1;
}

bool NavigationStack::topIsFullScreen() const
{
    return !m_pages.isEmpty() && m_pages.last().fullScreen;
}

void NavigationStack::push(QWidget* screen, const QString& title, bool barHidden)
{
    auto* page = new QWidget(m_stack);
    page->setObjectName(u"navigationPage"_s);
    // Entered, the screen is announced by its title.
    readAsPage(*page);
    page->setAccessibleName(title);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // A screen that takes the focus itself (a scrolling column) is read by its title.
    if (screen->accessibleName().isEmpty())
        screen->setAccessibleName(title);
    Page entry{page, screen, nullptr, barHidden, {}};
    if (QWidget* focused = window()->focusWidget(); focused && m_stack->currentWidget()
                                                    && m_stack->currentWidget()->isAncestorOf(focused))
        entry.returnFocus = focused;
    if (!barHidden) {
        auto* bar = new QWidget(page);
        bar->setObjectName(u"navigationBar"_s);
        auto* row = new QHBoxLayout(bar);
        row->setContentsMargins(8, 6, 16, 6);
        auto* back = new QToolButton(bar);
        back->setObjectName(u"navigationBack"_s);
        back->setText(localized(u"Înapoi"_s));
        back->setIcon(Icons::icon(u"chevron.left", ThemeColor::Accent, 22));
        back->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        back->setAutoRaise(true);
        back->setCursor(Qt::PointingHandCursor);
        back->setFont(Theme::font(TextStyle::Body));
        Theme::setStyleRole(*back, StyleRole::Plain);
        connect(back, &QToolButton::clicked, this, &NavigationStack::pop);
        // A title from the service (a client's name) has no bound: two lines, then elided, at
        // the bar's width, never widening the window.
        auto* label = new TwoLineLabel(bar);
        label->setObjectName(u"navigationTitle"_s);
        label->setFont(Theme::font(TextStyle::Headline, QFont::DemiBold));
        label->setAlignment(Qt::AlignCenter);
        label->setFullText(title);
        row->addWidget(back);
        row->addWidget(label, 1);
        // The trailing slot is as wide as the back button at least, which keeps the title centred.
        auto* trailing = new QWidget(bar);
        trailing->setObjectName(u"navigationTrailing"_s);
        trailing->setMinimumWidth(back->sizeHint().width());
        auto* trailingRow = new QHBoxLayout(trailing);
        trailingRow->setContentsMargins(0, 0, 0, 0);
        trailingRow->addStretch(1);
        if (auto* items = screen->findChild<QWidget*>(kBarItemsName, Qt::FindDirectChildrenOnly)) {
            items->setParent(trailing); // leaves the screen's own layout
            trailingRow->addWidget(items);
            items->show();
        }
        row->addWidget(trailing);
        column->addWidget(bar);
        entry.title = label;
    }
    screen->setParent(page);
    column->addWidget(screen, 1);
    // A screen that deletes itself leaves the stack with it.
    connect(screen, &QObject::destroyed, this, [this, page] {
        for (int i = 0; i < m_pages.size(); ++i) {
            if (m_pages[i].page == page) {
                removePage(i);
                return;
            }
        }
    });
    m_pages.append(entry);
    m_stack->addWidget(page);
    m_stack->setCurrentWidget(page);
    // The keyboard on the screen's first control: the screen widget itself takes no focus, and
    // keys given to it went nowhere to be seen.
    const QList<QWidget*> stops = tabStops(*screen);
    if (!stops.isEmpty())
        stops.first()->setFocus(Qt::OtherFocusReason);
    else
        screen->setFocus();
    // Said as the screen arrives: the focus may land on a control deep inside it (or on one the
    // screen reader names by itself), and a screen that draws its own top has no bar to read.
    announce(*page, title);
    emit depthChanged(depth());
}

void NavigationStack::setTitle(QWidget* screen, const QString& title)
{
    for (auto& entry : m_pages) {
        if (entry.screen != screen)
            continue;
        entry.page->setAccessibleName(title);
        if (entry.title)
            entry.title->setFullText(title);
    }
}

void NavigationStack::pop()
{
    if (!m_pages.isEmpty())
        removePage(int(m_pages.size()) - 1);
}

void NavigationStack::popToRoot()
{
    while (!m_pages.isEmpty())
        removePage(int(m_pages.size()) - 1);
}

void NavigationStack::removePage(int index)
{
    Page entry = m_pages.takeAt(index);
    // The page is deleted later, possibly with the stack itself: its screen's end must not
    // come back here.
    if (entry.screen)
        disconnect(entry.screen, nullptr, this, nullptr);
    if (entry.page) {
        if (index == int(m_pages.size()))
            emit aboutToReveal(m_pages.isEmpty() ? m_root : m_pages.last().page.data(), &entry.returnFocus);
        m_stack->removeWidget(entry.page);
        entry.page->hide();
        entry.page->deleteLater();
    }
    m_stack->setCurrentWidget(m_pages.isEmpty() ? m_root : m_pages.last().page.data());
    if (entry.returnFocus && entry.returnFocus->isVisible() && index == int(m_pages.size()))
        entry.returnFocus->setFocus(Qt::OtherFocusReason); // back where the user left it
    else if (QWidget* now = top(); now && !focusFirstStop(*now))
        now->setFocus();
    emit depthChanged(depth());
}

NavigationStack* NavigationStack::of(const QWidget* widget)
{
    for (auto* w = widget; w; w = w->parentWidget()) {
        if (auto* stack = qobject_cast<NavigationStack*>(const_cast<QWidget*>(w)))
            return stack;
    }
    return nullptr;
}

void NavigationStack::keyPressEvent(QKeyEvent* event)
{
    const bool back = (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        || (event->key() == Qt::Key_Left && event->modifiers() == Qt::AltModifier);
    if (back && !m_pages.isEmpty()) {
        pop();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace ztl
