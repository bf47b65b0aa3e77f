#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QAbstractButton;
class QAbstractItemView;
class QModelIndex;
class QRect;

namespace ztl {

// The buttons a delegate paints in a row (ⓘ, ☆, delete, copy), made real for the keyboard and
// the screen reader on the current row only: one invisible button per part, kept over where the
// part is painted, named for that row. A list of 100,000 rows still has these few widgets, and
// the delegate keeps painting and taking the mouse (the buttons let it through).
//
// The view's own keys walk the parts (its key handler calls `follow`), and the focus goes with
// them, so that the screen reader says the part's name; the keys a part button gets go back to
// the view. Tab reaches the focusable parts after the list.
class RowPartButtons : public QObject {
    Q_OBJECT
public:
    struct Part {
        QString objectName;
        std::function<QRect(const QRect& row)> rect; // where it is painted in the row's rectangle
        std::function<QString(const QModelIndex&)> name; // empty: the row has no such part
        bool tabStop = true; // false for a second way to the same action (a thumbnail)
    };

    RowPartButtons(QAbstractItemView& view, QList<Part> parts);

    // The part the view's keys moved to: it takes the focus; none gives it back to the view
    // when a part had it.
    void follow(std::optional<int> part);
    QAbstractButton* button(int part) const;

signals:
    // A part button pressed (Space, or the screen reader's press), for the current row.
    void pressed(int part, const QModelIndex& index);
    // A part button took the focus (Tab): the delegate rings that part; -1 when the focus left
    // the parts.
    void focused(int part);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QPointer<QAbstractItemView> m_view;
    QList<Part> m_parts;
    QList<QAbstractButton*> m_buttons;
};

} // namespace ztl
