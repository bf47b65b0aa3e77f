#pragma once

#include <QTimer>
#include <QWidget>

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

// A screen's loading state: the indicator over "Se încarcă…", centred in all the space.
QWidget* loadingStateView(QWidget* parent);

} // namespace ztl
