#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QScrollArea;
class QWidget;

namespace ztl {

// The keyboard's control inside `content`, as a mark to find again in a rebuilt content.
struct FocusMark {
    QString className;
    QString objectName;
    QString text;
    int nth = 0; // among the controls of `content` with the same three
};
// None for no content.
std::optional<FocusMark> focusMarkIn(const QWidget* content);
// The mark of `control` inside `content`; none when it lies elsewhere.
std::optional<FocusMark> focusMarkOf(const QWidget& content, const QWidget& control);
// The control of `content` that `mark` names, if it has one.
QWidget* findMarked(const QWidget& content, const FocusMark& mark);

// A screen that builds its content anew for each reply swaps it through this: never while a
// mouse button is held (the pressed button must still be there for its release), the old
// content deleted after the event under way, and the keyboard kept on the same control of the
// new content (same object name and text, the same one of its kind).
class ContentSwap {
public:
    explicit ContentSwap(QWidget& owner) : m_owner(&owner) {}

    // Runs `rebuild` now, or after the release that ends the press under way; a request made
    // while one waits replaces it.
    void request(std::function<void()> rebuild);

    // Puts `content` in `area` in place of its old one, with the keyboard on the control `mark`
    // names (taken from the old content before the rebuild moved anything out of it).
    static void replace(QScrollArea& area, QWidget* content, const std::optional<FocusMark>& mark);

private:
    QPointer<QWidget> m_owner;
    QPointer<QObject> m_waiting;
    std::function<void()> m_rebuild;
};

} // namespace ztl
