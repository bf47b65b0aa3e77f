#pragma once

#include "progress/charts_module.h"
#include "progress/progress_logic.h"
#include "ui/theme.h"

#include <QFrame>
#include <QPointer>

#include <functional>

class QLabel;
class QVBoxLayout;
class QButtonGroup;

// The small pieces every progress screen is built of: cards, tiles, segmented pickers, texts in
// a theme colour and the host of one chart.
namespace ztl::progress {

// A rounded card surface with a vertical layout (padding 16, `spacing` between items).
QFrame* card(QWidget* parent, int spacing = 10);
QVBoxLayout* cardLayout(QFrame* card);
// A card's title: the symbol and the text (looked up by the caller) in the headline font.
QWidget* cardTitle(const QString& text, const QString& symbol, QWidget* parent);
// A plain-text label in a theme colour.
QLabel* coloredLabel(const QString& text, TextStyle style, ThemeColor color, QWidget* parent,
                     QFont::Weight weight = QFont::Normal);
void setTextColor(QLabel& label, ThemeColor color);
// A tile: a small caption above a value (second card surface).
QFrame* statTile(const QString& title, const QString& value, ThemeColor valueColor, QWidget* parent,
                 const QString& symbol = {});
// A row of checkable segments, a group the screen reader names `label`; `chosen` gets the
// index clicked.
QWidget* segmentedPicker(const QString& name, const QString& label, const QStringList& labels, int checked,
                         QWidget* parent, std::function<void(int)> chosen);
// "Vezi toate" on the second card surface; a screen reader hears `spoken`, what it shows all of
// ("Vezi toate recordurile"), as a card's button sounds like every other card's.
QWidget* seeAllButton(QWidget* parent, const QString& spoken, std::function<void()> clicked);
// Removes and deletes every item of a layout.
void clearLayout(QLayout* layout);

// The chart of a series, or its empty state. The chart itself comes from the charts module,
// created when the first series with points is shown.
class ChartHost : public QWidget {
    Q_OBJECT
public:
    explicit ChartHost(QWidget* parent = nullptr);
    // `unit` follows the values where the chart writes them and where a screen reader reads
    // them ("kg", "%"; none when empty).
    void showLine(const QList<ChartPoint>& points, const QString& unit, ThemeColor color = ThemeColor::Info);
    void showLinePoints(const QList<ChartPoint>& points, ThemeColor color, const QString& unit = {});
    void showBars(const QList<ChartPoint>& points, ThemeColor color, const QString& unit = {});
    void showPoint(const ChartPoint& point, ThemeColor color, const QString& unit = {});
    void showEmpty(const EmptyTexts& texts);
    QWidget* chart() const { return m_chart; }
    // What the chart shown says to a screen reader; empty without values.
    const ChartReading& reading() const { return m_reading; }

private:
    void showSpec(ChartSpec spec, const QList<ChartPoint>& points, const QString& unit);
    void redraw();
    QPointer<QWidget> m_chart;
    QPointer<QWidget> m_empty;
    std::optional<ChartSpec> m_spec;
    ChartReading m_reading;
    std::optional<ThemeColor> m_color;
    std::optional<ThemeColor> m_drawnColor;
};

} // namespace ztl::progress
