#pragma once

#include <QtGlobal>

// How the home page lays out its stage cards in the area below the app bar.
struct StageGridGeometry
{
    static constexpr qreal kSpacing = 6;

    int columns = 3;
    qreal sideMargin = 12;   // left and right of the whole page body
    int rows = 0;
    qreal cardWidth = 0;     // the nominal card that sets the shape
    qreal cardHeight = 0;
    qreal aspectRatio = 1;   // width / height, 1.0 to 1.9
    qreal tileWidth = 0;     // the cards as drawn: the column between the margins
    qreal tileHeight = 0;    // split into `columns`, every card of shape `aspectRatio`

    static StageGridGeometry compute(qreal width, qreal height, int stageCount);
    static int columnsFor(qreal width);
    static qreal sideMarginFor(qreal width);
};
