#include "ui/busy_indicator.h"

#include "core/interface_language.h"
#include "ui/shared_views.h"
#include "ui/theme.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace ztl {

BusyIndicator::BusyIndicator(int diameter, QWidget* parent) : QWidget(parent), m_diameter(diameter)
{
    setFixedSize(diameter, diameter);
    m_timer.setInterval(16);
    connect(&m_timer, &QTimer::timeout, this, [this] {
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

void BusyIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal pen = m_diameter / 10.0;
    const QRectF r = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    QColor track = Color::ztlTextSecondary();
    track.setAlphaF(0.2);
    p.setPen(QPen(track, pen, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(r);
    p.setPen(QPen(Color::ztlTextSecondary(), pen, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(r, -m_angle * 16, 100 * 16);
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
