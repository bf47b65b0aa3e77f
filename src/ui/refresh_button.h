#pragma once

#include <QToolButton>

#include <functional>

namespace ztl {

class BusyIndicator;

// The desktop's form of a screen's "pull to refresh": a reload button for the screen's bar,
// and F5 anywhere on the screen. Both call `reload`, except while a reload runs: then the
// button shows the spinning indicator in place of its icon and says so to a screen reader.
class RefreshButton : public QToolButton {
    Q_OBJECT
public:
    // `screen` gets the F5 key; the button is made a child of `parent` (the screen by default).
    RefreshButton(QWidget* screen, std::function<void()> reload, QWidget* parent = nullptr);

    bool isRefreshing() const { return m_refreshing; }
    // The screen's controller says when its reload starts and ends.
    void setRefreshing(bool refreshing);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void trigger();

    std::function<void()> m_reload;
    BusyIndicator* m_busy = nullptr;
    bool m_refreshing = false;
};

} // namespace ztl
