/*
 * Looks a section id up in the stage's layout, the stopover first and then the sections, and names
 * what follows it.
 */
#include "reader/read_on.h"

namespace reader {

ReadOn readOnAfter(const StageLayout &layout, QStringView sectionId)
{
    if (layout.stopover && layout.stopover->id == sectionId)
        return {ReadOn::Kind::NextStage};
    for (qsizetype i = 0; i < layout.sections.size(); ++i) {
        if (layout.sections[i].id != sectionId)
            continue;
        if (i + 1 < layout.sections.size())
            return {ReadOn::Kind::Section, i + 1};
        return {layout.stopover ? ReadOn::Kind::Stopover : ReadOn::Kind::NextStage};
    }
    // An id found nowhere gives Kind::None with position -1.
    return {};
}

} // namespace reader
