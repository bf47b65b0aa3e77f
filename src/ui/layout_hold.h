#pragma once

#include <QLayout>
#include <QWidget>

namespace ztl {

// Holds a widget's layout while many of its children (or theirs) are shown, hidden or made,
// and lays it out once at the end. Qt lays a shown parent out again at every child's show, so
// 30 children shown one by one lay it out 30 times.
// A hold inside another hold of the same layout leaves it to the outer one.
class LayoutHold {
public:
    explicit LayoutHold(QWidget* widget) : m_widget(widget)
    {
        QLayout* layout = widget ? widget->layout() : nullptr;
        if (layout && layout->isEnabled()) {
            m_layout = layout;
            layout->setEnabled(false);
        }
    }
    ~LayoutHold()
    {
        if (!m_layout)
            return;
        m_layout->setEnabled(true);
        m_layout->invalidate();
        // At once, as Qt does at a child's show: a paint already queued behind the caller would
        // show the children where they were made.
        if (m_widget->isVisible())
            m_layout->activate();
    }
    LayoutHold(const LayoutHold&) = delete;
    LayoutHold& operator=(const LayoutHold&) = delete;

private:
    QWidget* m_widget;
    QLayout* m_layout = nullptr;
};

} // namespace ztl
