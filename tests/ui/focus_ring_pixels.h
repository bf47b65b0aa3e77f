#pragma once

#include <QColor>
#include <QImage>

namespace ztl::test {

inline bool nearColor(QColor a, QColor b, int tolerance = 60)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= tolerance;
}

// How many separate runs of `color` a scan from the left edge inwards crosses at mid height: a
// focus ring is a run of its own, also beside a border or a fill of the same colour.
inline int colorRunsFromLeft(const QImage& image, const QColor& color, int depth = 12)
{
    const int y = image.height() / 2;
    int runs = 0;
    bool inRun = false;
    for (int x = 0; x < std::min(depth, image.width()); ++x) {
        const bool hit = nearColor(image.pixelColor(x, y), color);
        if (hit && !inRun)
            ++runs;
        inRun = hit;
    }
    return runs;
}

} // namespace ztl::test
