#pragma once

#include <QIcon>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

class QAbstractButton;
class QPainter;

namespace ztl {

// An indeterminate progress indicator: a rotating arc in the secondary text colour.
class BusyIndicator : public QWidget {
    Q_OBJECT
public:
    explicit BusyIndicator(int diameter = 36, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_diameter;
    int m_angle = 0;
    QTimer m_timer;
};

// The indicator's track and arc inside `square`, the arc starting at `angle` degrees.
void paintBusyArc(QPainter& p, const QRectF& square, int angle);

// Shows the indicator in place of a button's icon while busy, the text where it was; the
// button's own icon again when idle. A child of the button.
class ButtonSpinner : public QObject {
    Q_OBJECT
public:
    ButtonSpinner(QAbstractButton& button, QIcon idleIcon);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

private:
    QPointer<QAbstractButton> m_button;
    QIcon m_idle;
    bool m_busy = false;
    std::shared_ptr<int> m_angle = std::make_shared<int>(0);
    QTimer m_timer;
};

// A screen's loading state: the indicator over "Se încarcă…", centred in all the space.
QWidget* loadingStateView(QWidget* parent);

} // namespace ztl
