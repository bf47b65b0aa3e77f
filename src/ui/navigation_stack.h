#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QStackedWidget;
class QToolButton;

namespace ztl {

class TwoLineLabel;

// A root screen with screens pushed over it, as a phone's navigation stack: each pushed screen
// sits under a bar with a back button and its title. The back button, Escape and Alt+Left go
// back one screen; a popped screen is deleted.
class NavigationStack : public QWidget {
    Q_OBJECT
public:
    explicit NavigationStack(QWidget* root, QWidget* parent = nullptr);
    ~NavigationStack() override;

    QWidget* root() const { return m_root; }
    // The screen on top (the root when nothing is pushed).
    QWidget* top() const;
    // 1 with only the root.
    int depth() const;
    // The screen on top draws the whole area itself (pushed with barHidden).
    bool topIsFullScreen() const;

    // Takes ownership of the screen. With barHidden the screen draws its own top (a full-screen
    // session, a photo): it closes itself through pop() or by being deleted.
    void push(QWidget* screen, const QString& title, bool barHidden = false);
    void setTitle(QWidget* screen, const QString& title);
    void pop();
    void popToRoot();

    // The stack that holds the widget (the widget itself included), if any.
    static NavigationStack* of(const QWidget* widget);

    // A screen's own buttons for the trailing end of the bar (a reload, a menu), made once: the
    // screen puts them in this row and lays the row out on its own top, where it stays while the
    // screen has no bar; push() moves it into the bar.
    static QWidget* barItems(QWidget& screen);

signals:
    void depthChanged(int depth);
    // A page closes and `page` below it is about to show, still unseen: the moment to bring it up
    // to date. A page that builds the control the keyboard goes back to (`returnFocus`) anew
    // puts the new one there.
    void aboutToReveal(QWidget* page, QPointer<QWidget>* returnFocus);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Page {
        QPointer<QWidget> page;
        QPointer<QWidget> screen;
        TwoLineLabel* title = nullptr;
        bool fullScreen = false;
        // Where the keyboard was on the screen below, given back when this one goes.
        QPointer<QWidget> returnFocus;
    };
    void removePage(int index);

    QStackedWidget* m_stack;
    QWidget* m_root;
    QList<Page> m_pages;
};

} // namespace ztl
