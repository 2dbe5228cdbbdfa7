#pragma once

// Where reading goes on after a section: the next section of the stage in grid
// order (walker notes included, as the grid places them), then the stage's
// stopover, then the next stage.

#include "reader/stage_layout.h"

#include <QStringView>

namespace reader {

struct ReadOn
{
    enum class Kind {
        None,      // the section is not part of the stage
        Section,   // layout.sections[position]
        Stopover,  // layout.stopover
        NextStage, // the stage after this one
    };
    Kind kind = Kind::None;
    qsizetype position = -1;

    friend bool operator==(const ReadOn &, const ReadOn &) = default;
};

ReadOn readOnAfter(const StageLayout &layout, QStringView sectionId);

} // namespace reader
