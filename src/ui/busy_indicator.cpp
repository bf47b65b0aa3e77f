/*
 * Animates a turning arc, both as a widget of its own and as the icon of a button. Each of the two
 * keeps an angle that its timer advances, and the repaint that follows hands the angle to the same
 * arc painter. The widget's timer runs from its show event to its hide event, the button's while
 * it is busy. The button's icon engine shares the angle with the spinner, so a turn needs a
 * repaint but no new icon.
 */
#include "ui/busy_indicator.h"

#include "core/interface_language.h"
#include "ui/shared_views.h"
#include "ui/theme.h"

#include <QAbstractButton>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace ztl {

BusyIndicator::BusyIndicator(int diameter, QWidget* parent) : QWidget(parent), m_diameter(diameter)
{
    setFixedSize(diameter, diameter);
    m_timer.setInterval(16);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Eight degrees every 16 ms make a full turn in 45 ticks, about 0.72 s; the remainder
        // takes 352 to 0, so the angle stays in 0..359.
        m_angle = (m_angle + 8) % 360;
        update();
    });
}

void BusyIndicator::showEvent(QShowEvent*)
{
    m_timer.start();
}

void BusyIndicator::hideEvent(QHideEvent*)
{
    m_timer.stop();
}

void paintBusyArc(QPainter& p, const QRectF& square, int angle)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal pen = square.width() / 10.0;
    // For a 36-wide square the pen is 3.6 and the inset leaves 28.8, so the stroke, half of it
    // outside the outline, stays inside the square.
    const QRectF r = square.adjusted(pen, pen, -pen, -pen);
    QColor track = Color::ztlTextSecondary();
    track.setAlphaF(0.2);
    p.setPen(QPen(track, pen, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r);
    p.setPen(QPen(Color::ztlTextSecondary(), pen, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arcs in sixteenths of a degree, counter-clockwise: the negated start makes the arc
    // turn clockwise, and an angle of 8 starts it at -128 with a span of 1600.
    p.drawArc(r, -angle * 16, 100 * 16);
    p.restore();
}

void BusyIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintBusyArc(p, QRectF(rect()), m_angle);
}

namespace {

// The indicator as an icon: drawn at the angle of the moment at each paint, so the button only
// repaints and its size hint (and the layout around it) stays as it was.
class SpinnerIconEngine final : public QIconEngine {
public:
    explicit SpinnerIconEngine(std::shared_ptr<int> angle) : m_angle(std::move(angle)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        const QRectF r(rect);
        QRectF square(0, 0, std::min(r.width(), r.height()), std::min(r.width(), r.height()));
        square.moveCenter(r.center());
        paintBusyArc(*painter, square, *m_angle);
    }
    // The clone holds the same angle, not a copy of its value, so it keeps turning with the
    // spinner.
    QIconEngine* clone() const override { return new SpinnerIconEngine(m_angle); }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap pm(size * scale);
        pm.setDevicePixelRatio(scale);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

private:
    std::shared_ptr<int> m_angle;
};

} // namespace

ButtonSpinner::ButtonSpinner(QAbstractButton& button, QIcon idleIcon)
    : QObject(&button), m_button(&button), m_idle(std::move(idleIcon))
{
    m_timer.setInterval(16);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        *m_angle = (*m_angle + 8) % 360;
        if (m_button && m_button->isVisible())
            m_button->update();
    });
    button.setIcon(m_idle);
}

void ButtonSpinner::setBusy(bool busy)
{
    // A repeated call neither builds another icon nor restarts the timer.
    if (busy == m_busy || !m_button)
        return;
    m_busy = busy;
    m_button->setIcon(busy ? QIcon(new SpinnerIconEngine(m_angle)) : m_idle);
    if (busy)
        m_timer.start();
    else
        m_timer.stop();
}

QWidget* loadingStateView(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    column->addStretch(1);
    column->addWidget(new BusyIndicator(36, page), 0, Qt::AlignHCenter);
    auto* text = plainTextLabel(localized(QStringLiteral("Se încarcă…")), TextStyle::Subheadline, page);
    Theme::setStyleRole(*text, StyleRole::Secondary);
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

} // namespace ztl
