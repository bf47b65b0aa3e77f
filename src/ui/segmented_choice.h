#pragma once

#include <QWidget>

class QButtonGroup;
class QHBoxLayout;
class QPushButton;

namespace ztl {

// A row of checkable segments of which one is chosen (a segmented picker), as a radio group:
// Tab enters at the chosen segment (the first one while none is) and leaves the row, the arrow
// keys move to the next or previous segment and choose it (around the ends), and each segment
// reads as a radio button with its checked state, in a grouping named `name`. A choice made by
// the keys is a click on the segment, as one made with the pointer.
class SegmentedChoice : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedChoice(const QString& name, QWidget* parent = nullptr);

    // A segment at the end of the row; `id` is its id in group() (its index when -1).
    QPushButton* addSegment(const QString& text, int id = -1);
    QButtonGroup* group() const { return m_group; }
    // The row the segments are laid out on (its margins and spacing are the caller's).
    QHBoxLayout* row() const { return m_row; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeTabStop();
    void move(QPushButton* from, int step);

    QButtonGroup* m_group;
    QHBoxLayout* m_row;
};

} // namespace ztl
