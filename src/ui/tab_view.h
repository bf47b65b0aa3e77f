#pragma once

#include <QWidget>

class QButtonGroup;
class QHBoxLayout;
class QStackedWidget;
class QToolButton;

namespace ztl {

// A bottom tab bar in the manner of a phone's: equal-width items with the symbol above the
// title, the selected one in the accent colour, over a stack of screens.
class TabView : public QWidget {
    Q_OBJECT
public:
    explicit TabView(QWidget* parent = nullptr);

    int addTab(QWidget* screen, const QString& title, const QString& symbol);
    int count() const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    QString tabText(int index) const;
    QWidget* widget(int index) const;
    QToolButton* tabButton(int index) const;
    // A count over the tab's symbol (an unread count); an empty text removes it.
    void setBadge(int index, const QString& text);
    QString badge(int index) const;

signals:
    void currentChanged(int index);

protected:
    // Left/Right (and Home/End) on a focused tab select the next one, as in a desktop tab bar:
    // the bar is one Tab stop.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab inside the chosen screen goes through its controls in reading order, then to the bar.
    bool focusNextPrevChild(bool next) override;

private:
    void tint();
    // The first (or last) control of the chosen screen that takes Tab focus.
    QWidget* screenFocusTarget(bool first) const;
    // A full-screen screen on top of the current tab's navigation stack (a running session)
    // covers the bar too, as it did when it lay over the whole window.
    void updateBar();

    QStackedWidget* m_stack;
    QWidget* m_bar;
    QHBoxLayout* m_barLayout;
    QButtonGroup* m_group;
    QStringList m_symbols;
};

} // namespace ztl
