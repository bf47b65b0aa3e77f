#pragma once

#include "home/solo_logic.h"
#include "ui/theme.h"

#include <QList>
#include <QWidget>

// The solo home's small charts and the 12-week bars, painted in the theme's colours.
namespace ztl::home {

// The series as a line with a dot on its last point; a flat capsule with fewer than two
// values. Non-finite values are left out.
class Sparkline : public QWidget {
public:
    explicit Sparkline(QList<double> values, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {80, 26}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<double> m_values;
};

// One bar per value, the last one full and the others faint; a zero is a 3-point stub.
class MiniBars : public QWidget {
public:
    explicit MiniBars(QList<double> values, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {80, 26}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<double> m_values;
};

// Twelve week bars with their labels under them, the current week full.
class WeekBarsChart : public QWidget {
public:
    WeekBarsChart(QList<WeekBar> bars, ThemeColor color, QString (*valueText)(double), QWidget* parent = nullptr);
    QSize sizeHint() const override { return {320, 170}; }
    QSize minimumSizeHint() const override { return {200, 170}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<WeekBar> m_bars;
    ThemeColor m_color;
};

} // namespace ztl::home
