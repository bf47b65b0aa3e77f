#pragma once

#include "ui/theme.h"

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <optional>

class QPainter;

namespace ztl {

// A text in a capsule: the shape of the status badge, the "SOLO" mark and the muscle chips.
// The text is drawn as plain text, on one line.
struct Capsule {
    QString text;
    QFont font;
    QColor foreground;
    QColor background;
    qreal paddingX = 8;
    qreal paddingY = 3;

    // Whole pixels, so capsules side by side stay crisp.
    QSizeF size() const;
    void paint(QPainter& painter, const QPointF& topLeft) const;
};

// A workout status as a capsule: workoutStatusLabel in caption2 semibold, in the colour of
// workoutStatusColor, on that colour at 15 %. An absent status gives an empty gray capsule.
Capsule statusBadgeCapsule(const std::optional<QString>& status, Appearance appearance = Theme::appearance());

class StatusBadge : public QWidget {
    Q_OBJECT
public:
    explicit StatusBadge(std::optional<QString> status = std::nullopt, QWidget* parent = nullptr);

    std::optional<QString> status() const { return m_status; }
    void setStatus(std::optional<QString> status);
    // The label shown, for tests and accessibility.
    QString text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> m_status;
};

} // namespace ztl
