#pragma once

#include "ui/mac_scaled.h"

#include <QWidget>

class QBoxLayout;
class QButtonGroup;
class QStackedWidget;
class QToolButton;

namespace ztl {

// A bottom tab bar in the manner of a phone's: equal-width items with the symbol above the
// title, the selected one in the accent colour, over a stack of screens. A sidebar-adaptable
// view shows the same items as a sidebar on the left while it is wide enough, the screens in
// the design column beside it. Ctrl+1..Ctrl+9 choose a tab in either form.
class TabView : public QWidget {
    Q_OBJECT
public:
    static constexpr int sidebarWidth = 220;
    // The narrowest view that shows the sidebar: the widest design column still fits beside it.
    static constexpr int sidebarFrom = int(macMaxContentWidth) + sidebarWidth;

    explicit TabView(QWidget* parent = nullptr);

    void setSidebarAdaptable(bool adaptable);
    bool showsSidebar() const { return m_sidebar; }

    int addTab(QWidget* screen, const QString& title, const QString& symbol);
    int count() const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    QString tabText(int index) const;
    QWidget* widget(int index) const;
    QToolButton* tabButton(int index) const;
    // A count over the tab's symbol (an unread count); an empty text removes it. `spokenName`
    // is what a screen reader reads for the tab while the badge shows ("Notificări, 5
    // necitite"); without one it reads the title, and the count as the description.
    void setBadge(int index, const QString& text, const QString& spokenName = {});
    QString badge(int index) const;

signals:
    void currentChanged(int index);

protected:
    // Left/Right (and Home/End) on a focused tab select the next one, as in a desktop tab bar:
    // the bar is one Tab stop.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab inside the chosen screen goes through its controls in reading order, then to the bar.
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void tint();
    // The bar or the sidebar, for the width now; the same items, moved, so the focus and every
    // screen stay as they are.
    void applyForm();
    void styleEntry(QToolButton& entry) const;
    // The screens' column beside the sidebar: the design width at most, centred.
    void placeColumn();
    void chooseByKey(int index);
    // The first (or last) control of the chosen screen that takes Tab focus.
    QWidget* screenFocusTarget(bool first) const;
    // A full-screen screen on top of the current tab's navigation stack (a running session)
    // covers the bar too, as it did when it lay over the whole window.
    void updateBar();

    QBoxLayout* m_layout;
    QBoxLayout* m_column;
    QStackedWidget* m_stack;
    QWidget* m_bar;
    QBoxLayout* m_barLayout;
    QButtonGroup* m_group;
    QStringList m_symbols;
    bool m_sidebarAdaptable = false;
    bool m_sidebar = false;
};

} // namespace ztl
