#include "ui/content_swap.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScrollArea>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

QString shownText(const QWidget& w)
{
    if (auto* b = qobject_cast<const QAbstractButton*>(&w))
        return b->text();
    return w.accessibleName();
}

bool matches(const QWidget& w, const FocusMark& mark)
{
    return QString::fromLatin1(w.metaObject()->className()) == mark.className && w.objectName() == mark.objectName
        && shownText(w) == mark.text;
}

// Waits for the release of every mouse button, then runs its task once.
class ReleaseWaiter : public QObject {
public:
    ReleaseWaiter(QObject* parent, std::function<void()> task) : QObject(parent), m_task(std::move(task))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && !m_done) {
            // After the release has reached its widget (and its click has run).
            QTimer::singleShot(0, this, [this] {
                if (m_done || QGuiApplication::mouseButtons() != Qt::NoButton)
                    return;
                m_done = true;
                auto task = std::move(m_task);
                deleteLater();
                task();
            });
        }
        return false;
    }

private:
    std::function<void()> m_task;
    bool m_done = false;
};

} // namespace

QWidget* findMarked(const QWidget& content, const FocusMark& mark)
{
    int seen = 0;
    for (QWidget* w : content.findChildren<QWidget*>()) {
        if (matches(*w, mark) && seen++ == mark.nth)
            return w;
    }
    return nullptr;
}

void ContentSwap::request(std::function<void()> rebuild)
{
    m_rebuild = std::move(rebuild);
    if (m_waiting)
        return;
    if (QGuiApplication::mouseButtons() == Qt::NoButton) {
        auto run = std::move(m_rebuild);
        run();
        return;
    }
    m_waiting = new ReleaseWaiter(m_owner, [this] {
        m_waiting = nullptr;
        auto run = std::move(m_rebuild);
        if (run)
            run();
    });
}

void ContentSwap::replace(QScrollArea& area, QWidget* content, const std::optional<FocusMark>& mark)
{
    // Taken out whole and deleted after the event under way, which may be one of its own.
    if (QWidget* old = area.takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    area.setWidget(content);
    if (mark) {
        if (QWidget* again = findMarked(*content, *mark))
            again->setFocus(Qt::OtherFocusReason);
        else
            content->setFocus(Qt::OtherFocusReason); // kept in the screen, for Tab to go on from
    }
}

std::optional<FocusMark> focusMarkIn(const QWidget* of)
{
    if (!of)
        return std::nullopt;
    const QWidget& content = *of;
    QWidget* focused = content.focusWidget();
    // The window's own focus control, also while a sheet over the window holds the keyboard:
    // it is where the keyboard comes back when the sheet closes. (A control the keyboard left
    // for another part of the window stays its subtree's focus child, and is not marked.)
    if (!focused || focused == &content || !content.isAncestorOf(focused) || content.window()->focusWidget() != focused)
        return std::nullopt;
    return focusMarkOf(content, *focused);
}

std::optional<FocusMark> focusMarkOf(const QWidget& content, const QWidget& control)
{
    if (!content.isAncestorOf(&control))
        return std::nullopt;
    FocusMark mark{QString::fromLatin1(control.metaObject()->className()), control.objectName(), shownText(control), 0};
    for (QWidget* w : content.findChildren<QWidget*>()) {
        if (w == &control)
            return mark;
        if (matches(*w, mark))
            ++mark.nth;
    }
    return mark;
}

} // namespace ztl
