/*
 * Draws a workout status as a tinted, rounded label. The widget stores just the status; measuring
 * and painting each build a fresh capsule from it, so a repaint alone picks up new theme colours.
 * A changed status also has to refresh the layout and accessible name.
 */
#include "ui/status_badge.h"

#include "core/formatters.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace ztl {

QSizeF Capsule::size() const
{
    const QFontMetricsF metrics(font);
    // Rounding up leaves room for fractional text: an advance of 40.2 with padding 8 gives 56.2,
    // hence 57.
    return {std::ceil(metrics.horizontalAdvance(text) + 2 * paddingX), std::ceil(metrics.height() + 2 * paddingY)};
}

void Capsule::paint(QPainter& painter, const QPointF& topLeft) const
{
    const QRectF box(topLeft, size());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    const qreal radius = box.height() / 2;
    painter.drawRoundedRect(box, radius, radius);
    painter.setPen(foreground);
    painter.setFont(font);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
    painter.restore();
}

Capsule statusBadgeCapsule(const std::optional<QString>& status, Appearance appearance)
{
    const QColor color = workoutStatusColor(status, appearance);
    QColor soft = color;
    // Only the copy turns translucent; the text keeps the full colour.
    soft.setAlphaF(0.15f);
    return {workoutStatusLabel(status), Theme::font(TextStyle::Caption2, QFont::DemiBold), color, soft, 8, 3};
}

StatusBadge::StatusBadge(std::optional<QString> status, QWidget* parent) : QWidget(parent), m_status(std::move(status))
{
    setObjectName(QStringLiteral("statusBadge"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text());
    connect(&Theme::instance(), &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
}

void StatusBadge::setStatus(std::optional<QString> status)
{
    if (status == m_status)
        return;
    m_status = std::move(status);
    setAccessibleName(text());
    // With a fixed size policy, a longer label gets room only after the layout rereads sizeHint.
    updateGeometry();
    update();
}

QString StatusBadge::text() const
{
    return workoutStatusLabel(m_status);
}

QSize StatusBadge::sizeHint() const
{
    return statusBadgeCapsule(m_status).size().toSize();
}

void StatusBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const Capsule capsule = statusBadgeCapsule(m_status);
    // Spare height is split evenly: an 18 pixel capsule in 24 starts at 3.
    capsule.paint(painter, QPointF(0, (height() - capsule.size().height()) / 2));
}

} // namespace ztl
