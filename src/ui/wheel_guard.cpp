#include "ui/wheel_guard.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QWidget>

namespace ztl {

namespace {

// A child of the field it watches, so it goes with it.
class WheelGuard final : public QObject {
public:
    explicit WheelGuard(QWidget& field)
        : QObject(&field)
        , m_field(field)
    {
        setObjectName(QStringLiteral("ztlWheelGuard"));
        field.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_field || event->type() != QEvent::Wheel || m_field.hasFocus())
            return false;
        // Handled here and ignored: the application passes it on to the parents, up to the
        // scroll area.
        event->ignore();
        return true;
    }

private:
    QWidget& m_field;
};

bool takesWheel(const QWidget& widget)
{
    return qobject_cast<const QComboBox*>(&widget) || qobject_cast<const QAbstractSpinBox*>(&widget);
}

void guard(QWidget& field)
{
    if (field.findChild<WheelGuard*>(QStringLiteral("ztlWheelGuard"), Qt::FindDirectChildrenOnly))
        return;
    // Wheel focus would hand the field the focus on the first turn, and the turn with it.
    if (field.focusPolicy() == Qt::WheelFocus)
        field.setFocusPolicy(Qt::StrongFocus);
    new WheelGuard(field);
}

} // namespace

void guardWheel(QWidget& root)
{
    if (takesWheel(root))
        guard(root);
    for (QWidget* child : root.findChildren<QWidget*>()) {
        // A popup's fields (the calendar's year) belong to a window of their own.
        if (takesWheel(*child) && child->window() == root.window())
            guard(*child);
    }
}

} // namespace ztl
