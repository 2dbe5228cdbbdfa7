#include "ui/pages/stage_grid_geometry.h"

#include <algorithm>

int StageGridGeometry::columnsFor(qreal width)
{
    if (width > 900)
        return 5;
    return width > 600 ? 4 : 3;
}

qreal StageGridGeometry::sideMarginFor(qreal width)
{
    // Wide windows centre a 760-wide column. Between 700 and 760 the margin eases from
    // 12 down to 0, where the centred column takes over, so it never goes negative.
    if (width >= 760)
        return (width - 760) / 2;
    if (width > 700)
        return 12 * (760 - width) / 60;
    return 12;
}

StageGridGeometry StageGridGeometry::compute(qreal width, qreal height, int stageCount)
{
    StageGridGeometry g;
    g.columns = columnsFor(width);
    g.sideMargin = sideMarginFor(width);
    g.rows = std::max(0, (stageCount + g.columns - 1) / g.columns);
    g.cardWidth = (width - 2 * g.sideMargin - 32 - kSpacing * (g.columns - 1)) / g.columns;
    g.cardHeight = g.rows == 0 ? 130 : (height - 400) / g.rows;
    const qreal ratio = g.cardWidth / g.cardHeight;
    // A tiny or short window gives a negative, infinite or undefined (NaN) ratio; all clamp.
    g.aspectRatio = ratio >= 1.0 ? std::min(ratio, 1.9) : 1.0;
    g.tileWidth = std::max<qreal>(0, (width - 2 * g.sideMargin - kSpacing * (g.columns - 1)) / g.columns);
    g.tileHeight = g.tileWidth / g.aspectRatio;
    return g;
}
