#pragma once

#include <QFont>
#include <QWidget>

class QToolButton;

namespace ztl {

class SessionBarTitle;
class SessionFinishToolbarButton;

// The top bar of a session screen: "Înapoi" at the leading edge, the finish button (hidden until
// a set is done) at the trailing one and the title between them when it fits there beside the
// finish button, shown or not, so the first tick moves nothing; otherwise the title takes a line
// of its own under them, shortened only when longer than the whole bar.
class SessionTopBar : public QWidget {
    Q_OBJECT
public:
    SessionTopBar(const QString& title, const QFont& titleFont, QWidget* parent = nullptr);

    QToolButton* back() const { return m_back; }
    SessionBarTitle* title() const { return m_title; }
    SessionFinishToolbarButton* finish() const { return m_finish; }
    // The title has its own line at the bar's width.
    bool titleBelow() const { return titleBelow(width()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int rowHeight() const;
    int leadingWidth() const;
    int titleWidth() const;
    bool titleBelow(int width) const;
    void place();

    QToolButton* m_back;
    SessionBarTitle* m_title;
    SessionFinishToolbarButton* m_finish;
};

} // namespace ztl
