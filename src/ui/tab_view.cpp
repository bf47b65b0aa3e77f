#include "ui/tab_view.h"

#include "ui/focus_scope.h"

#include "ui/icons.h"
#include "ui/navigation_stack.h"
#include "ui/theme.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {
constexpr int kIconSize = 24;
}

TabView::TabView(QWidget* parent)
    : QWidget(parent), m_stack(new QStackedWidget(this)), m_bar(new QWidget(this)),
      m_barLayout(new QHBoxLayout(m_bar)), m_group(new QButtonGroup(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_stack, 1);
    layout->addWidget(m_bar);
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
    auto* button = new QToolButton(m_bar);
    button->setObjectName(u"tab."_s + QString::number(index));
    button->setText(title);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize({kIconSize, kIconSize});
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFont(Theme::font(TextStyle::Caption2, QFont::Medium));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    button->setCursor(Qt::PointingHandCursor);
    Theme::setStyleRole(*button, StyleRole::Tab);
    m_group->addButton(button, index);
    button->installEventFilter(this);
    m_barLayout->addWidget(button);
    m_symbols.append(symbol);
    if (index == 0)
        button->setChecked(true);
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

namespace {

// The badge: white digits on a danger-coloured capsule, over the symbol's upper right.
class TabBadge : public QWidget {
public:
    explicit TabBadge(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    QString text;

    void place()
    {
        const QFont f = Theme::font(TextStyle::Caption2, QFont::Bold);
        const int w = std::max(16, QFontMetrics(f).horizontalAdvance(text) + 8);
        setGeometry(parentWidget()->width() / 2 + 4, 2, w, 16);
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

} // namespace

void TabView::setBadge(int index, const QString& text)
{
    QToolButton* button = tabButton(index);
    if (!button)
        return;
    auto* badge = button->findChild<TabBadge*>(QString(), Qt::FindDirectChildrenOnly);
    if (text.isEmpty()) {
        delete badge;
        button->setAccessibleDescription(QString());
        return;
    }
    if (!badge)
        badge = new TabBadge(button);
    badge->text = text;
    badge->place();
    badge->show();
    badge->update();
    button->setAccessibleDescription(text);
}

QString TabView::badge(int index) const
{
    QToolButton* button = tabButton(index);
    auto* badge = button ? button->findChild<TabBadge*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return badge ? badge->text : QString();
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
    if (key->modifiers() & ~Qt::KeypadModifier)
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
    int to = -1;
    switch (key->key()) {
    case Qt::Key_Left: to = from - 1; break;
    case Qt::Key_Right: to = from + 1; break;
    case Qt::Key_Home: to = 0; break;
    case Qt::Key_End: to = count() - 1; break;
    default: return QWidget::eventFilter(watched, event);
    }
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
