#include "ui/tab_view.h"

#include "ui/focus_scope.h"

#include "ui/icons.h"
#include "ui/navigation_stack.h"
#include "ui/theme.h"

#include <QAccessibleWidget>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

constexpr int kIconSize = 24;
// The keys Ctrl+1..Ctrl+9 choose the first nine tabs.
constexpr int kKeyedTabs = 9;

// The badge: white digits on a danger-coloured capsule, over the symbol's upper right in the
// bar, at the entry's end in the sidebar.
class TabBadge : public QWidget {
public:
    explicit TabBadge(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    QString text;

    void place(bool besideIcon)
    {
        const QFont f = Theme::font(TextStyle::Caption2, QFont::Bold);
        const int w = std::max(16, QFontMetrics(f).horizontalAdvance(text) + 8);
        const QWidget& entry = *parentWidget();
        if (besideIcon)
            setGeometry(entry.width() - w - 12, (entry.height() - 16) / 2, w, 16);
        else
            setGeometry(entry.width() / 2 + 4, 2, w, 16);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Color::ztlDanger());
        p.drawRoundedRect(QRectF(rect()), 8, 8);
        p.setPen(Qt::white);
        p.setFont(Theme::font(TextStyle::Caption2, QFont::Bold));
        p.drawText(rect(), Qt::AlignCenter, text);
    }
};

// One tab's entry, in the bar or in the sidebar; its badge follows its size.
class TabButton final : public QToolButton {
public:
    explicit TabButton(QWidget* parent) : QToolButton(parent)
    {
        connect(this, &QAbstractButton::toggled, this, [this] {
            QAccessible::State changed;
            changed.selected = true;
            QAccessibleStateChangeEvent event(this, changed);
            QAccessible::updateAccessibility(&event);
        });
    }

    TabBadge* badge = nullptr;

    void placeBadge()
    {
        if (badge)
            badge->place(toolButtonStyle() == Qt::ToolButtonTextBesideIcon);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QToolButton::resizeEvent(event);
        placeBadge();
    }
};

// The entries' row or column, a tab list to a screen reader.
class TabStrip final : public QWidget {
public:
    using QWidget::QWidget;
};

// A page tab, as a screen reader knows one: its name (the title, or the badge's spoken name),
// the badge's count as its description, and whether it is the selected one.
class TabEntryAccessible final : public QAccessibleWidget {
public:
    explicit TabEntryAccessible(QToolButton* entry) : QAccessibleWidget(entry, QAccessible::PageTab) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = entry()->isChecked();
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && entry()->accessibleName().isEmpty())
            return entry()->text();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& action) override
    {
        if (action == pressAction())
            entry()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QToolButton* entry() const { return static_cast<QToolButton*>(widget()); }
};

QAccessibleInterface* tabAccessible(const QString& className, QObject* object)
{
    if (className == u"QToolButton"_s) {
        if (auto* entry = dynamic_cast<TabButton*>(object))
            return new TabEntryAccessible(entry);
    } else if (className == u"QWidget"_s) {
        if (auto* strip = dynamic_cast<TabStrip*>(object))
            return new QAccessibleWidget(strip, QAccessible::PageTabList);
    }
    return nullptr;
}

} // namespace

TabView::TabView(QWidget* parent)
    : QWidget(parent), m_layout(new QBoxLayout(QBoxLayout::BottomToTop, this)), m_column(new QHBoxLayout),
      m_stack(new QStackedWidget(this)), m_bar(new TabStrip(this)),
      m_barLayout(new QBoxLayout(QBoxLayout::LeftToRight, m_bar)), m_group(new QButtonGroup(this))
{
    [[maybe_unused]] static const bool accessible = (QAccessible::installFactory(tabAccessible), true);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_bar);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->addWidget(m_stack);
    m_layout->addLayout(m_column, 1);
    m_bar->setObjectName(u"tabBar"_s);
    Theme::setStyleRole(*m_bar, StyleRole::Card);
    m_barLayout->setContentsMargins(4, 4, 4, 6);
    m_barLayout->setSpacing(0);
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int index) {
        setCurrentIndex(index);
        // The keyboard's focus follows a click inside the bar, so the ring never marks a tab
        // other than the chosen one. The window's own focus: inside the scaled content the
        // application's is the host's view.
        if (QWidget* focused = window()->focusWidget(); focused && m_bar->isAncestorOf(focused))
            tabButton(index)->setFocus(Qt::TabFocusReason);
    });
    connect(&Theme::instance(), &Theme::appearanceChanged, this, &TabView::tint);
}

int TabView::addTab(QWidget* screen, const QString& title, const QString& symbol)
{
    const int index = m_stack->addWidget(screen);
    auto* button = new TabButton(m_bar);
    button->setObjectName(u"tab."_s + QString::number(index));
    button->setText(title);
    button->setIconSize({kIconSize, kIconSize});
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // The bar's; the sidebar's larger text is its style role's, so that a repolish (an
    // appearance change) cannot put back the font the entry had when first polished.
    button->setFont(Theme::font(TextStyle::Caption2, QFont::Medium));
    styleEntry(*button);
    m_group->addButton(button, index);
    button->installEventFilter(this);
    m_barLayout->addWidget(button);
    m_symbols.append(symbol);
    if (index == 0)
        button->setChecked(true);
    if (index < kKeyedTabs) {
        auto* key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + index)), this);
        connect(key, &QShortcut::activated, this, [this, index] { chooseByKey(index); });
    }
    QList<NavigationStack*> stacks = screen->findChildren<NavigationStack*>();
    if (auto* own = qobject_cast<NavigationStack*>(screen))
        stacks.append(own);
    for (NavigationStack* stack : std::as_const(stacks))
        connect(stack, &NavigationStack::depthChanged, this, &TabView::updateBar);
    tint();
    return index;
}

int TabView::count() const
{
    return m_stack->count();
}

int TabView::currentIndex() const
{
    return m_stack->currentIndex();
}

void TabView::setCurrentIndex(int index)
{
    if (index < 0 || index >= count() || index == currentIndex())
        return;
    m_stack->setCurrentIndex(index);
    m_group->button(index)->setChecked(true);
    tint();
    updateBar();
    emit currentChanged(index);
}

QString TabView::tabText(int index) const
{
    const QAbstractButton* button = m_group->button(index);
    return button ? button->text() : QString();
}

QWidget* TabView::widget(int index) const
{
    return m_stack->widget(index);
}

void TabView::setBadge(int index, const QString& text, const QString& spokenName)
{
    auto* button = static_cast<TabButton*>(tabButton(index));
    if (!button)
        return;
    if (text.isEmpty()) {
        delete std::exchange(button->badge, nullptr);
        button->setAccessibleName(QString());
        button->setAccessibleDescription(QString());
        return;
    }
    if (!button->badge)
        button->badge = new TabBadge(button);
    button->badge->text = text;
    button->placeBadge();
    button->badge->show();
    button->badge->update();
    button->setAccessibleName(spokenName);
    button->setAccessibleDescription(spokenName.isEmpty() ? text : QString());
}

QString TabView::badge(int index) const
{
    auto* button = static_cast<TabButton*>(tabButton(index));
    return button && button->badge ? button->badge->text : QString();
}

QToolButton* TabView::tabButton(int index) const
{
    return qobject_cast<QToolButton*>(m_group->button(index));
}

bool TabView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int from = m_group->id(qobject_cast<QAbstractButton*>(watched));
    if (from < 0)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // A keyboard's Shift+Tab comes as Backtab with Shift held.
    const Qt::KeyboardModifiers plain = key->key() == Qt::Key_Backtab ? Qt::KeypadModifier | Qt::ShiftModifier : Qt::KeypadModifier;
    if (key->modifiers() & ~plain)
        return QWidget::eventFilter(watched, event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        // Out of the bar into the chosen screen: Qt's own walk leaves an exclusive group only for
        // its other, hidden, members' screens when the bar sits in the scaled host.
        if (QWidget* target = screenFocusTarget(key->key() == Qt::Key_Tab)) {
            focusAndReveal(*target, key->key() == Qt::Key_Tab ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    // Along the bar's row, or down the sidebar's column.
    const int back = m_sidebar ? Qt::Key_Up : Qt::Key_Left;
    const int forth = m_sidebar ? Qt::Key_Down : Qt::Key_Right;
    int to = -1;
    if (key->key() == back)
        to = from - 1;
    else if (key->key() == forth)
        to = from + 1;
    else if (key->key() == Qt::Key_Home)
        to = 0;
    else if (key->key() == Qt::Key_End)
        to = count() - 1;
    else
        return QWidget::eventFilter(watched, event);
    if (to >= 0 && to < count()) {
        tabButton(to)->setFocus(Qt::TabFocusReason);
        tabButton(to)->click();
    }
    return true;
}

bool TabView::focusNextPrevChild(bool next)
{
    QWidget* screen = m_stack->currentWidget();
    QWidget* focused = window()->focusWidget();
    if (!screen || !focused || !screen->isAncestorOf(focused))
        return QWidget::focusNextPrevChild(next);
    const QList<QWidget*> stops = tabStopsInReadingOrder(*screen);
    const qsizetype at = stops.indexOf(focused);
    if (at < 0)
        return QWidget::focusNextPrevChild(next);
    const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    const qsizetype to = at + (next ? 1 : -1);
    if (to >= 0 && to < stops.size()) {
        focusAndReveal(*stops[to], reason);
        return true;
    }
    // Past the screen's first or last control: the bar, on the chosen tab.
    if (QToolButton* tab = tabButton(currentIndex()); tab && !m_bar->isHidden()) {
        tab->setFocus(reason);
        return true;
    }
    // A full screen hides the bar: round its own controls. Qt's walk, inside the scaled host,
    // passed over tool buttons (a screen's "Înapoi").
    focusAndReveal(*stops[next ? 0 : stops.size() - 1], reason);
    return true;
}

QWidget* TabView::screenFocusTarget(bool first) const
{
    QWidget* screen = m_stack->currentWidget();
    if (!screen)
        return nullptr;
    const QList<QWidget*> stops = tabStopsInReadingOrder(*screen);
    if (stops.isEmpty())
        return nullptr;
    return first ? stops.first() : stops.last();
}

void TabView::updateBar()
{
    bool fullScreen = false;
    if (QWidget* current = m_stack->currentWidget()) {
        QList<NavigationStack*> stacks = current->findChildren<NavigationStack*>();
        if (auto* own = qobject_cast<NavigationStack*>(current))
            stacks.append(own);
        for (const NavigationStack* stack : std::as_const(stacks))
            fullScreen = fullScreen || stack->topIsFullScreen();
    }
    m_bar->setVisible(!fullScreen);
    placeColumn();
}

void TabView::setSidebarAdaptable(bool adaptable)
{
    m_sidebarAdaptable = adaptable;
    applyForm();
}

void TabView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyForm();
    placeColumn();
}

void TabView::applyForm()
{
    const bool sidebar = m_sidebarAdaptable && width() >= sidebarFrom;
    if (sidebar == m_sidebar)
        return;
    m_sidebar = sidebar;
    // The bar below the screens, or the sidebar before them; the entries in a row, or from the
    // top down.
    m_layout->setDirection(sidebar ? QBoxLayout::LeftToRight : QBoxLayout::BottomToTop);
    m_barLayout->setDirection(sidebar ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_barLayout->setAlignment(sidebar ? Qt::AlignTop : Qt::Alignment());
    if (sidebar) {
        m_barLayout->setContentsMargins(10, 14, 10, 14);
        m_barLayout->setSpacing(4);
        m_bar->setFixedWidth(sidebarWidth);
    } else {
        m_barLayout->setContentsMargins(4, 4, 4, 6);
        m_barLayout->setSpacing(0);
        m_bar->setMinimumWidth(0);
        m_bar->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    for (int i = 0; i < count(); ++i)
        styleEntry(*tabButton(i));
    placeColumn();
    m_barLayout->activate();
    for (int i = 0; i < count(); ++i)
        static_cast<TabButton*>(tabButton(i))->placeBadge();
}

void TabView::styleEntry(QToolButton& entry) const
{
    entry.setToolButtonStyle(m_sidebar ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon);
    entry.setSizePolicy(QSizePolicy::Expanding, m_sidebar ? QSizePolicy::Fixed : QSizePolicy::Preferred);
    Theme::setStyleRole(entry, m_sidebar ? StyleRole::SidebarTab : StyleRole::Tab);
}

void TabView::placeColumn()
{
    int side = 0;
    if (m_sidebar) {
        const int room = width() - (m_bar->isHidden() ? 0 : sidebarWidth);
        side = std::max(0, (room - int(macMaxContentWidth)) / 2);
    }
    m_column->setContentsMargins(side, 0, side, 0);
    m_layout->activate();
}

void TabView::chooseByKey(int index)
{
    // A running session covers the bar: its tab stays until it is closed.
    if (m_bar->isHidden())
        return;
    QWidget* focused = window()->focusWidget();
    const bool inside = focused && isAncestorOf(focused);
    // The keyboard leaves the screen that goes for the chosen tab's entry, where Tab goes on into
    // its screen: there before the screen shows, so that a screen reader says the tab before
    // whatever the screen tells as it appears.
    if (inside)
        tabButton(index)->setFocus(Qt::ShortcutFocusReason);
    setCurrentIndex(index);
}

void TabView::tint()
{
    for (int i = 0; i < m_symbols.size(); ++i) {
        QToolButton* button = tabButton(i);
        const QColor color = i == currentIndex() ? Color::ztlAccent() : Color::ztlTextSecondary();
        button->setIcon(Icons::icon(m_symbols.at(i), color, kIconSize));
    }
}

} // namespace ztl
